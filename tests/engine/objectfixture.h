#pragma once

#include "reportfixture.h"

#include <QProcess>

// One add-in object on the title band of a one-page report, and the outside tools that read
// what the engine wrote.
namespace fixture {

template <typename Object> Object* titleObject(Report& report, QRectF place) {
    Band* title = band(reportPage(report), BandType::ReportTitle, place.bottom() + 20);
    auto object = std::make_unique<Object>();
    object->setName(QStringLiteral("Object1"));
    object->setProperty("Left", place.left());
    object->setProperty("Top", place.top());
    object->setProperty("Width", place.width());
    object->setProperty("Height", place.height());
    return static_cast<Object*>(title->addObject(std::move(object)));
}

// The items an object put on a page.
inline std::vector<const DisplayItem*> itemsOf(const PreparedPage& page, const QString& object) {
    std::vector<const DisplayItem*> items;
    for (const DisplayItem& item : page.items)
        if (item.sourceObject == object)
            items.push_back(&item);
    return items;
}

// Standard output of a program, trimmed.
inline QString runTool(const QString& program, const QStringList& args) {
    QProcess process;
    process.start(program, args);
    process.waitForFinished(60000);
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

inline QStringList decodeBarcodes(const QString& png) {
    return runTool("zbarimg", {"--quiet", "--raw", png}).split('\n', Qt::SkipEmptyParts);
}

inline QString pdfText(const QString& pdf) {
    return runTool("pdftotext", {pdf, "-"}).simplified();
}

} // namespace fixture
