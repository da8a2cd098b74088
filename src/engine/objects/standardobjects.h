#pragma once

#include "engine/model/reportobject.h"
#include "engine/output/textlayout.h"

namespace ordexa::engine {

// Text with embedded [expressions]: font, colour, alignment, word wrap, display format.
class MemoObject : public ReportObject {
public:
    MemoObject();
    QString className() const override { return QStringLiteral("Memo"); }
    PreparedContent prepare(RenderContext& context) const override;
    QStringList memoTexts() const override { return {text(QStringLiteral("Text"))}; }

    FontSpec font() const { return look().font; }

private:
    // What the memo's properties say of its text and how it is set.
    struct Look {
        QString text;
        QString displayFormat;
        bool hideZeros = false;
        double padding = 0;
        TextAlign align = TextAlign::Left;
        bool wordWrap = true;
        double lineSpacing = 0;
        QColor color;
        FontSpec font;
        Qt::Alignment vertical = Qt::AlignTop;
    };
    // Inline: the builder asks for it many times per record, and it is nearly always kept.
    const Look& look() const {
        return m_look.get(propertyVersion(), [this] { return makeLook(); });
    }
    Look makeLook() const;

    PropertyDerived<Look> m_look;
};

// A straight line from the object's top left to its bottom right (a zero width or height draws
// a vertical or horizontal line).
class LineObject : public ReportObject {
public:
    LineObject();
    QString className() const override { return QStringLiteral("Line"); }
    PreparedContent prepare(RenderContext& context) const override;
};

// Rectangle, rounded rectangle, ellipse or triangle.
class ShapeObject : public ReportObject {
public:
    ShapeObject();
    QString className() const override { return QStringLiteral("Shape"); }
    PreparedContent prepare(RenderContext& context) const override;
};

// A picture kept in the layout: PNG, JPEG, BMP or SVG bytes.
class PictureObject : public ReportObject {
public:
    PictureObject();
    QString className() const override { return QStringLiteral("Picture"); }
    PreparedContent prepare(RenderContext& context) const override;
};

// Prints the bands of another page of the layout in its place.
class SubReportObject : public ReportObject {
public:
    SubReportObject();
    QString className() const override { return QStringLiteral("SubReport"); }
    PreparedContent prepare(RenderContext& context) const override;
    QString pageName() const { return text(QStringLiteral("Page")); }
};

void registerStandardObjectClasses();

// Shared by the objects that draw outlines.
PenSpec framePen(const ReportComponent& object);
Qt::PenStyle penStyleFromName(const QString& name);

} // namespace ordexa::engine
