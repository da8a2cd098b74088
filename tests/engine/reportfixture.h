/*
 * Builds a report in memory from the outside in: a page on the report, bands on the page, memos on
 * a band. Each of these helpers hands the new object to its parent and returns a plain pointer to
 * it, which the caller must not delete. Names come from counts at the time of the call, so the
 * order of calls decides them. The remaining helpers make a data set, and read the glyph runs of
 * prepared pages.
 */
#pragma once

#include "data/dataset.h"
#include "engine/model/report.h"
#include "engine/objects/standardobjects.h"

#include <QStringList>

// Small layouts built in code, and ways to read back what the builder put on the pages.
namespace fixture {

using namespace ordexa;
using namespace ordexa::engine;

// The name is set after the page is added, so the count includes it and the first page is Page1.
inline ReportPage* reportPage(Report& report, double paperHeight = 841.89) {
    auto* page = report.addPage(std::make_unique<ReportPage>(ReportPage::Kind::Report));
    page->setName(QStringLiteral("Page%1").arg(report.pages().size()));
    page->setProperty("PaperHeight", paperHeight);
    for (const char* margin : {"MarginLeft", "MarginTop", "MarginRight", "MarginBottom"})
        page->setProperty(QString::fromLatin1(margin), 20.0);
    return page;
}

// The number counts the page's bands of every type, this one included: a second band ends in 2
// even if it is the first of its type.
inline Band* band(ReportPage* page, BandType type, double height, const QString& dataset = QString()) {
    auto* band = page->addBand(std::make_unique<Band>(type));
    band->setName(bandTypeName(type) + QString::number(page->bands().size()));
    band->setProperty("Height", height);
    band->setProperty("DataSet", dataset);
    return band;
}

// The memo is counted before it is added, so the first on a band ends in _0. A height of 0 takes
// the band's height as it is now; changing the band later does not resize the memo.
inline MemoObject* memo(Band* band, const QString& text, double left = 0, double width = 200,
                        double height = 0) {
    auto object = std::make_unique<MemoObject>();
    object->setName(QStringLiteral("Memo_%1_%2").arg(band->name()).arg(band->objects().size()));
    object->setProperty("Text", text);
    object->setProperty("Left", left);
    object->setProperty("Width", width);
    object->setProperty("Height", height > 0 ? height : band->height());
    return static_cast<MemoObject*>(band->addObject(std::move(object)));
}

// A data set of text and number columns: each row a list of values.
inline std::shared_ptr<data::MemoryDataset> table(const QStringList& fields,
                                                  const QList<QVariantList>& rows) {
    // Fields are declared as String even where the rows hold numbers; the values are passed on as
    // the variants given, in field order.
    auto dataset = std::make_shared<data::MemoryDataset>();
    for (const QString& name : fields)
        dataset->addField({name, data::FieldType::String, 0, true});
    for (const QVariantList& row : rows)
        dataset->appendRecord(std::vector<QVariant>(row.begin(), row.end()));
    return dataset;
}

// The texts of a page's glyph runs, top to bottom, left to right.
inline QStringList pageTexts(const PreparedPage& page) {
    std::vector<const GlyphRun*> runs;
    for (const auto& item : page.items)
        if (const auto* run = std::get_if<GlyphRun>(&item.element))
            runs.push_back(run);
    // Runs at (50, 100), (10, 100) and (0, 80) come out as third, second, first. The fuzzy
    // comparison keeps runs on one line together when their baselines differ only by rounding.
    std::stable_sort(runs.begin(), runs.end(), [](const GlyphRun* a, const GlyphRun* b) {
        return qFuzzyCompare(a->origin.y(), b->origin.y()) ? a->origin.x() < b->origin.x()
                                                           : a->origin.y() < b->origin.y();
    });
    QStringList texts;
    for (const GlyphRun* run : runs)
        texts << run->text().toString();
    return texts;
}

// Sorting stays within a page, so the texts of a page all precede those of the next.
inline QStringList allTexts(const PreparedReport& report) {
    QStringList texts;
    for (const auto& page : report.pages)
        texts << pageTexts(page);
    return texts;
}

// Takes the first match in item order, not the topmost, and only when the whole text is equal;
// null when there is none. The pointer leads into the page, which must outlive it.
inline const GlyphRun* findRun(const PreparedPage& page, const QString& text) {
    for (const auto& item : page.items)
        if (const auto* run = std::get_if<GlyphRun>(&item.element); run && run->text() == text)
            return run;
    return nullptr;
}

} // namespace fixture
