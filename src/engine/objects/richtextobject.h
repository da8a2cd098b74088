#pragma once

#include "engine/model/reportobject.h"

namespace ordexa::engine {

// HTML text (what Qt's text document reads: paragraphs, headings, bold, italic, underline,
// colours, font faces and sizes, lists, line breaks) with [expressions] in it.
class RichTextObject : public ReportObject {
public:
    RichTextObject();
    QString className() const override { return QStringLiteral("RichText"); }
    PreparedContent prepare(RenderContext& context) const override;
    QStringList memoTexts() const override { return {text(QStringLiteral("Text"))}; }
};

} // namespace ordexa::engine
