/*
 * Holds a layout with its data sets and takes it from loading to printing. A layout is read into a
 * scratch Report first and then moved over, so a failed load changes nothing here. Both
 * PrepareReport() forms go through build(), where a ReportBuilder sends pages to a sink; the form
 * without a sink collects them in m_prepared, which PrintPreparedReport() hands to the printer.
 */
#include "engine/model/report.h"

#include "engine/builder/reportbuilder.h"
#include "engine/expressions/expression.h"
#include "engine/model/layoutfile.h"
#include "engine/model/ownedlist.h"
#include "engine/output/reportprinter.h"
#include "support/safefile.h"

#include <QFile>

namespace ordexa::engine {

namespace {
Report* g_currentReport = nullptr;
} // namespace

Report* currentReport() {
    return g_currentReport;
}

CurrentReportScope::CurrentReportScope(Report& report) : m_previous(g_currentReport) {
    g_currentReport = &report;
}

// Each scope puts back the pointer it found, so scopes have to end in the reverse order of their
// creation.
CurrentReportScope::~CurrentReportScope() {
    g_currentReport = m_previous;
}

Report::Report() = default;
Report::~Report() = default;

// The file name stays as well. The version goes up because the data sets are dropped.
void Report::Clear() {
    m_pages.clear();
    m_dictionary.clearVariables();
    m_datasets.clear();
    ++m_datasetsVersion;
    m_prepared = {};
    m_errors.clear();
    m_title.clear();
}

bool Report::LoadFromFile(const QString& fileName) {
    QFile file(fileName);
    if (!file.exists())
        return false;
    // A file that exists but cannot be opened throws, unlike a missing one, which returns false.
    // The file name changes only after a successful load.
    if (!file.open(QIODevice::ReadOnly))
        throw EFOpenError(QStringLiteral("Cannot open file \"%1\". %2").arg(fileName, file.errorString()));
    LoadFromBytes(file.readAll(), fileName);
    m_fileName = fileName;
    return true;
}

void Report::LoadFromBytes(const QByteArray& bytes, const QString& source) {
    Report loaded;
    layoutfile::read(loaded, bytes, source);
    // Only a layout that loaded completely replaces the current one.
    m_pages = std::move(loaded.m_pages);
    // The disabled data sets are not part of the layout file, so the loaded dictionary has none
    // and would wipe the current list.
    const QStringList disabled = m_dictionary.DisabledDatasets();
    m_dictionary = std::move(loaded.m_dictionary);
    m_dictionary.DisabledDatasets() = disabled;
    m_title = loaded.m_title;
    m_prepared = {};
    m_errors.clear();
    // Comes last so that objects see this report, not the scratch one, with its new pages,
    // variables and title in place.
    forEachObject([this](ReportObject& object) { object.finishLoading(*this); });
}

void Report::SaveToFile(const QString& fileName) {
    writeFileAtomically(fileName, layoutfile::write(*this));
    m_fileName = fileName;
}

ReportPage* Report::addPage(std::unique_ptr<ReportPage> page) {
    return insertPage(m_pages.size(), std::move(page));
}

ReportPage* Report::insertPage(size_t index, std::unique_ptr<ReportPage> page) {
    return insertOwned(m_pages, index, std::move(page));
}

std::unique_ptr<ReportPage> Report::takePage(const ReportPage* page) {
    return takeOwned(m_pages, page);
}

ReportPage* Report::findPage(const QString& name) const {
    for (const auto& page : m_pages)
        if (page->name().compare(name, Qt::CaseInsensitive) == 0)
            return page.get();
    return nullptr;
}

// Searches depth first, each page before its bands, and returns the first match. Loading does not
// check for duplicate names, so page order decides between them.
ReportComponent* Report::findComponent(const QString& name) const {
    for (const auto& page : m_pages) {
        if (page->name().compare(name, Qt::CaseInsensitive) == 0)
            return page.get();
        for (const auto& band : page->bands()) {
            if (band->name().compare(name, Qt::CaseInsensitive) == 0)
                return band.get();
            if (ReportObject* object = band->findObject(name))
                return object;
        }
        for (const auto& object : page->objects())
            if (object->name().compare(name, Qt::CaseInsensitive) == 0)
                return object.get();
    }
    return nullptr;
}

void Report::renameComponent(ReportComponent& component, const QString& name) {
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty())
        throw EExpressionError(QStringLiteral("%1 cannot take a blank name").arg(component.name()));
    // The search ignores case, so changing memo1 to Memo1 can find the component itself, which is
    // allowed.
    const ReportComponent* other = findComponent(trimmed);
    if (other && other != &component)
        throw EExpressionError(QStringLiteral("%1 cannot be renamed: a component named %2 already exists")
                                   .arg(component.name(), trimmed));
    component.setName(trimmed);
}

// The lower-case key makes Jobs and jobs one entry; adding the second replaces both the data set
// and the spelling that datasetNames() returns.
void Report::addDataset(const QString& name, std::shared_ptr<data::Dataset> dataset) {
    m_datasets[name.toLower()] = {name, std::move(dataset)};
    ++m_datasetsVersion;
}

void Report::removeDataset(const QString& name) {
    m_datasets.erase(name.toLower());
    ++m_datasetsVersion;
}

data::Dataset* Report::findDataset(const QString& name) const {
    if (m_dictionary.isDisabled(name))
        return nullptr;
    const auto it = m_datasets.find(name.toLower());
    return it == m_datasets.end() ? nullptr : it->second.second.get();
}

QStringList Report::datasetNames() const {
    QStringList names;
    for (const auto& [key, entry] : m_datasets)
        if (!m_dictionary.isDisabled(entry.first))
            names << entry.first;
    return names;
}

// Disabled data sets are rewound too. Entries are used without a null test, so a registered data
// set must not be null.
void Report::rewindDatasets() {
    for (const auto& [key, entry] : m_datasets)
        entry.second->rewind();
}

void Report::forEachObject(const std::function<void(ReportObject&)>& action) {
    for (const auto& page : m_pages) {
        for (const auto& object : page->objects())
            action(*object);
        for (const auto& band : page->bands())
            for (const auto& object : band->objects())
                action(*object);
    }
}

// Pages are collected in a local list, so if the build throws, the earlier prepared pages remain.
// The sink form below empties them first.
void Report::PrepareReport() {
    std::vector<PreparedPage> pages;
    PageCollector collector(pages);
    build(collector);
    m_prepared = {m_title, std::move(pages)};
}

void Report::PrepareReport(PageSink& sink) {
    m_prepared = {};
    build(sink);
}

void Report::build(PageSink& sink) {
    CurrentReportScope current(*this);
    m_errors.clear();
    ReportBuilder builder(*this);
    // Its destructor calls preparing() with a null builder on every object, even when the build
    // throws. It is created before the first preparing() call, so a failure halfway through that
    // loop is covered, and after the builder and the scope, so both still exist while it runs.
    struct Run {
        Report& report;
        ~Run() {
            report.forEachObject([this](ReportObject& object) { object.preparing(report, nullptr); });
        }
    } run{*this};
    forEachObject([&](ReportObject& object) { object.preparing(*this, &builder); });
    builder.build(sink);
}

void Report::PrintPreparedReport(ReportPrinter& printer, const PrintRequest& request) {
    // Runs before m_prepared is read, so if the handler prepares the report again, the new pages
    // are printed.
    if (OnPrintStart)
        OnPrintStart(*this);
    printer.print(m_prepared, request);
}

} // namespace ordexa::engine
