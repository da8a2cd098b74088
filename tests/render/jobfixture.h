#pragma once

#include "config/setupvalues.h"
#include "data/dataset.h"
#include "data/recordsetwriter.h"
#include "engine/model/report.h"
#include "engine/objects/standardobjects.h"
#include "render/jobinteraction.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

// Folders, settings, job files and layouts for KVX job tests, and an interaction that answers
// and remembers every question.
namespace jobfixture {

using namespace ordexa;

struct Folders {
    QTemporaryDir root;
    SetupValues settings;

    Folders() {
        for (const char* name : {"import", "Layout", "Archief", "PDF", "JobInfo"})
            QDir(root.path()).mkpath(QString::fromLatin1(name));
        settings.importPath = path("import");
        settings.layoutPath = path("Layout");
        settings.archiefPath = path("Archief");
        settings.pdfPath = path("PDF");
        settings.jobInfoPath = path("JobInfo");
        settings.saveJobInfo = true;
    }
    QString path(const QString& relative) const { return root.filePath(relative); }

    // A job file whose every record carries the given fields (first record: the job's values).
    QString job(const QString& name, const QList<std::pair<QString, QVariant>>& fields, int rows = 1) const {
        data::MemoryDataset dataset;
        std::vector<QVariant> values;
        for (const auto& [field, value] : fields) {
            const bool number = value.typeId() == QMetaType::Int;
            dataset.addField({field, number ? data::FieldType::Integer : data::FieldType::String, 0, true});
            values.push_back(value);
        }
        for (int row = 0; row < rows; ++row)
            dataset.appendRecord(values);
        const QString file = path("import/" + name);
        data::saveRecordsetFile(file, dataset);
        return file;
    }

    // A layout of `pages` pages showing the copy number and the duplicate mark, with the given
    // variables; a variable "Fout" is shown too, so its expression can make a copy fail.
    void layout(const QString& name, const QList<std::pair<QString, QString>>& variables,
                int pages = 1) const {
        engine::Report report;
        for (const auto& [variable, expression] : variables)
            report.dictionary().Set(variable, expression);
        auto* page = report.addPage(std::make_unique<engine::ReportPage>(engine::ReportPage::Kind::Report));
        page->setName("Page1");
        auto* band = page->addBand(std::make_unique<engine::Band>(engine::BandType::MasterData));
        band->setName("Data");
        band->setProperty("DataSet", QString::number(pages));
        band->setProperty("StartNewPage", true);
        auto memo = std::make_unique<engine::MemoObject>();
        memo->setName("Inhoud");
        memo->setProperty("Width", 400.0);
        QString text = "Pagina [PAGE#]";
        if (report.dictionary().IndexOf("Exemplaar") >= 0)
            text += " exemplaar [Exemplaar]";
        if (report.dictionary().IndexOf("Duplicaat") >= 0)
            text += " [Duplicaat]";
        if (report.dictionary().IndexOf("Fout") >= 0)
            text += " [Fout]";
        memo->setProperty("Text", text);
        band->addObject(std::move(memo));
        report.SaveToFile(path("Layout/" + name + ".KVF"));
    }
};

class RecordingInteraction : public render::JobInteraction {
public:
    bool duplicateAnswer = false;
    int duplicateQuestions = 0;
    int previews = 0;
    QStringList previewTexts;
    QStringList errors;
    QStringList opened;
    QStringList status;

    bool askDuplicate() override {
        ++duplicateQuestions;
        return duplicateAnswer;
    }
    void showPreview(engine::Report& report) override {
        ++previews;
        previewTexts << report.Title();
    }
    void showError(const QString&, const QString& message) override { errors << message; }
    void setStatus(const QString& text) override { status << text; }
    void openDocument(const QString& path) override { opened << path; }
};

inline QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace jobfixture
