#pragma once

#include "data/dataset.h"
#include "engine/model/dictionary.h"
#include "engine/model/reportpage.h"
#include "engine/output/pagesink.h"
#include "support/exceptions.h"

#include <QStringList>
#include <functional>
#include <map>
#include <memory>

namespace ordexa::engine {

class ReportPrinter;
struct PrintRequest;

// A damaged or foreign layout file: the message names the file and what is wrong.
class ELayoutError : public Exception {
public:
    using Exception::Exception;
    QString className() const override { return QStringLiteral("ELayoutError"); }
};

// A layout and, once prepared, its pages. The program, the designer and ordexa-tool all work
// through this one object.
class Report {
public:
    Report();
    ~Report();

    // Drops pages, variables, data sets and prepared pages; the disabled data sets stay.
    void Clear();
    // False (and nothing loaded) when the file does not exist; ELayoutError when it is damaged.
    bool LoadFromFile(const QString& fileName);
    // Replaces the content with a layout held in memory (a copy, the clipboard); the file name
    // stays. ELayoutError naming `source` when the bytes are no layout.
    void LoadFromBytes(const QByteArray& bytes, const QString& source);
    void SaveToFile(const QString& fileName);
    const QString& FileName() const { return m_fileName; }
    void SetFileName(const QString& fileName) { m_fileName = fileName; }

    QString Title() const { return m_title; }
    void SetTitle(const QString& title) { m_title = title; }

    Dictionary& dictionary() { return m_dictionary; }
    const Dictionary& dictionary() const { return m_dictionary; }

    const std::vector<std::unique_ptr<ReportPage>>& pages() const { return m_pages; }
    ReportPage* addPage(std::unique_ptr<ReportPage> page);
    ReportPage* insertPage(size_t index, std::unique_ptr<ReportPage> page);
    std::unique_ptr<ReportPage> takePage(const ReportPage* page); // nullptr when not here
    ReportPage* findPage(const QString& name) const;
    // Any named component: page, band or object.
    ReportComponent* findComponent(const QString& name) const;
    // EExpressionError when the name is blank or another component has it.
    void renameComponent(ReportComponent& component, const QString& name);

    // The data sets the layout's bands and expressions can use, by name.
    void addDataset(const QString& name, std::shared_ptr<data::Dataset> dataset);
    void removeDataset(const QString& name);
    data::Dataset* findDataset(const QString& name) const; // nullptr when unknown or disabled
    // Changes whenever a data set is added or removed.
    quint64 datasetsVersion() const { return m_datasetsVersion; }
    QStringList datasetNames() const;
    // Every data set back at its first record: each build, and each pass of one, starts there.
    void rewindDatasets();

    // Builds the prepared pages. EExpressionError (naming object and expression) or
    // EDatabaseError stop it; smaller problems end up in errors().
    void PrepareReport();
    // Builds the pages into `sink`, each as soon as it is finished, and keeps none: what a long
    // report written straight to a file needs. prepared() is empty afterwards.
    void PrepareReport(PageSink& sink);
    const PreparedReport& prepared() const { return m_prepared; }
    int PreparedPageCount() const { return int(m_prepared.pages.size()); }
    const QStringList& errors() const { return m_errors; }

    // Fired before the prepared pages go to a printer.
    std::function<void(Report&)> OnPrintStart;
    void PrintPreparedReport(ReportPrinter& printer, const PrintRequest& request);

private:
    friend class ReportBuilder;

    void build(PageSink& sink);
    void forEachObject(const std::function<void(ReportObject&)>& action);

    QString m_fileName;
    QString m_title;
    Dictionary m_dictionary;
    std::vector<std::unique_ptr<ReportPage>> m_pages;
    std::map<QString, std::pair<QString, std::shared_ptr<data::Dataset>>> m_datasets; // lower-case name
    quint64 m_datasetsVersion = 0;
    PreparedReport m_prepared;
    QStringList m_errors;
};

// The report being prepared or open in the designer, for expression functions that work on
// their own layout (its file name, saving it); nullptr when there is none.
Report* currentReport();

// Makes a report the current one for the scope's lifetime; scopes nest.
class CurrentReportScope {
public:
    explicit CurrentReportScope(Report& report);
    ~CurrentReportScope();
    CurrentReportScope(const CurrentReportScope&) = delete;
    CurrentReportScope& operator=(const CurrentReportScope&) = delete;

private:
    Report* m_previous;
};

} // namespace ordexa::engine
