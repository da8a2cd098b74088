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
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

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
        QStringList names;
        QVariantList values;
        for (const auto& [field, value] : fields) {
            names << field;
            values << value;
        }
        return recordset("import/" + name, names, QList<QVariantList>(rows, values));
    }

    // A recordset file of the given rows; whole numbers in the first row make integer fields.
    QString recordset(const QString& relative, const QStringList& fields,
                      const QList<QVariantList>& rows) const {
        data::MemoryDataset dataset;
        for (qsizetype i = 0; i < fields.size(); ++i) {
            const bool number = !rows.isEmpty() && rows.first().value(i).typeId() == QMetaType::Int;
            dataset.addField(
                {fields[i], number ? data::FieldType::Integer : data::FieldType::String, 0, true});
        }
        for (const QVariantList& row : rows)
            dataset.appendRecord(std::vector<QVariant>(row.begin(), row.end()));
        const QString file = path(relative);
        data::saveRecordsetFile(file, dataset);
        return file;
    }

    // A layout file as it stands.
    void layoutFile(const QString& name, const QString& text) const {
        QFile file(path("Layout/" + name + ".KVF"));
        if (file.open(QIODevice::WriteOnly))
            file.write(text.toUtf8());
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
    bool desktop = true; // whether a person sees what is opened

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
    bool showsDocuments() const override { return desktop; }
    void openDocument(const QString& path) override { opened << path; }
};

// A folder that takes no new file, for as long as this lives: a small file system mounted there
// and filled up (nearly: all but one block), or, not writable, the folder mounted on itself read-only (root
// writes wherever permissions say no) or with the write permission taken away (anyone else). `made` is false
// where this process can do neither.
class TroubledFolder {
public:
    enum class Trouble { Full, NotWritable, NearlyFull };

    TroubledFolder(const QString& path, Trouble trouble) : m_path(QFile::encodeName(path)) {
        QDir().mkpath(path);
        const char* at = m_path.constData();
        if (trouble == Trouble::NotWritable && ::geteuid() != 0) {
            made = m_chmodded = ::chmod(at, 0555) == 0;
        } else if (trouble == Trouble::NotWritable) {
            made = m_mounted = ::mount(at, at, nullptr, MS_BIND, nullptr) == 0;
            made = made && ::mount(nullptr, at, nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) == 0;
        } else {
            made = m_mounted = ::mount("tmpfs", at, "tmpfs", 0, "size=64k") == 0;
            const QString filler = path + "/filler";
            QFile file(filler);
            if (made && file.open(QIODevice::WriteOnly))
                while (file.write(QByteArray(4096, 'x')) > 0 && file.flush()) {
                }
            file.close(); // what did not fit is dropped
            if (made && trouble == Trouble::NearlyFull)
                made = QFile::resize(filler, QFileInfo(filler).size() - 4096);
        }
    }
    ~TroubledFolder() {
        if (m_mounted)
            ::umount2(m_path.constData(), MNT_DETACH);
        if (m_chmodded)
            ::chmod(m_path.constData(), 0755);
    }
    TroubledFolder(const TroubledFolder&) = delete;
    TroubledFolder& operator=(const TroubledFolder&) = delete;

    bool made = false;

private:
    QByteArray m_path;
    bool m_mounted = false;
    bool m_chmodded = false;
};

inline QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace jobfixture
