/*
 * Keeps JSON records in a folder so that a job's closing steps can be finished after the program
 * was stopped. recordOutput notes that the output went out; complete replaces that note with a
 * full record, then run archives the job file, writes the job info and drops the record. After a
 * restart finishRecorded replays full records, and outputWentOut recognises a job whose output
 * must not be repeated. Records are matched to job files by name and FileIdentity. With an empty
 * folder name nothing is recorded, but complete still carries out the steps.
 */
#include "render/completionjournal.h"

#include "support/exceptions.h"
#include "support/safefile.h"
#include "support/statefolder.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <sys/stat.h>
#include <unistd.h>

namespace ordexa::render {

namespace {

// Which file the job file was: a new file of the same name is another job.
struct FileIdentity {
    quint64 device = 0;
    quint64 inode = 0;
    // A file that cannot be examined keeps this size, which no existing file has, so it does not
    // equal the identity of one that exists.
    qint64 size = -1;
    qint64 modifiedNs = 0;

    static FileIdentity of(const QString& fileName) {
        struct stat st {};
        if (::stat(QFile::encodeName(fileName).constData(), &st) != 0)
            return {};
        return {quint64(st.st_dev), quint64(st.st_ino), qint64(st.st_size),
                qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec};
    }
    bool operator==(const FileIdentity&) const = default;
};

// A temporary file of a record write that was cut short; young ones may still be in use by another
// program of the same run mode.
bool isStaleTemporary(const QFileInfo& file) {
    // The name must go on after ".json", as in "x.json.abc"; finished records end there and are
    // not matched.
    return file.fileName().contains(QStringLiteral(".json.")) &&
           file.lastModified().secsTo(QDateTime::currentDateTime()) > 60;
}

} // namespace

// One journal entry, in one of two kinds: a full record with the closing steps, or an output note
// that carries just the job file and its identity.
struct CompletionJournal::Record {
    ClosingSteps steps;
    FileIdentity job;
    QString file;        // the record's own file; empty when none was written
    bool output = false; // only that the output went out: the closing steps are not known yet

    QByteArray toJson() const {
        QJsonObject o;
        o[u"job"] = steps.jobFile;
        // The identity numbers are stored as strings because JSON numbers pass through doubles,
        // which are exact only up to 2^53; a modification time in nanoseconds is far beyond that.
        o[u"device"] = QString::number(job.device);
        o[u"inode"] = QString::number(job.inode);
        o[u"size"] = QString::number(job.size);
        o[u"modified"] = QString::number(job.modifiedNs);
        o[u"archive"] = steps.archivedName;
        o[u"jobInfo"] = steps.jobInfoFile;
        o[u"jobInfoText"] = QString::fromUtf8(steps.jobInfoText);
        o[u"mailed"] = steps.mailed;
        if (output)
            o[u"stage"] = QStringLiteral("output");
        return QJsonDocument(o).toJson();
    }

    // Broken JSON yields an empty object, which has no "job" and so gives nothing. Other missing
    // fields become empty, zero or false, and a record without "stage" counts as a full one.
    static std::optional<Record> fromJson(const QByteArray& json, const QString& file) {
        const QJsonDocument document = QJsonDocument::fromJson(json);
        const QJsonObject o = document.object();
        if (!o.contains(u"job") || !o[u"job"].isString())
            return std::nullopt;
        Record r;
        r.steps.jobFile = o[u"job"].toString();
        r.job.device = o[u"device"].toString().toULongLong();
        r.job.inode = o[u"inode"].toString().toULongLong();
        r.job.size = o[u"size"].toString().toLongLong();
        r.job.modifiedNs = o[u"modified"].toString().toLongLong();
        r.steps.archivedName = o[u"archive"].toString();
        r.steps.jobInfoFile = o[u"jobInfo"].toString();
        r.steps.jobInfoText = o[u"jobInfoText"].toString().toUtf8();
        r.steps.mailed = o[u"mailed"].toBool();
        r.output = o[u"stage"].toString() == u"output";
        r.file = file;
        return r;
    }
};

CompletionJournal::CompletionJournal(QString folder) : m_folder(std::move(folder)) {}

QString CompletionJournal::folderFor(RunMode mode) {
    return stateFolder() +
           (mode == RunMode::Pdf ? QStringLiteral("/lumexa-journal") : QStringLiteral("/ordexa-journal"));
}

// The order matters: the identity is taken while the job file is still in place, the full record
// is written before the output notes are removed, and the steps run last. A failure to archive is
// thrown to the caller.
void CompletionJournal::complete(const ClosingSteps& steps) {
    Record record{steps, FileIdentity::of(steps.jobFile), {}};
    if (!m_folder.isEmpty()) {
        try {
            record.file = write(record);
        } catch (const Exception& error) {
            // The job is done; not recording it only loses the protection against a stop now.
            tell(QStringLiteral("The completion journal cannot be written: ") + error.message());
        }
    }
    // Only now: whatever happens, one record or the other says the output went out.
    for (const QString& output : outputRecordsOf(steps.jobFile))
        QFile::remove(output);
    step(ClosingStep::Recorded);
    run(record, false);
}

// Meant for the time between the output and complete. A write failure is reported and not thrown,
// so the job goes on.
void CompletionJournal::recordOutput(const QString& jobFile) {
    if (m_folder.isEmpty())
        return;
    Record record{{jobFile, {}, {}, {}, false}, FileIdentity::of(jobFile), {}, true};
    try {
        write(record);
    } catch (const Exception& error) {
        tell(QStringLiteral("The completion journal cannot be written: ") + error.message());
    }
    step(ClosingStep::OutputRecorded);
}

bool CompletionJournal::outputWentOut(const QString& jobFile) const {
    if (outputRecordsOf(jobFile).isEmpty())
        return false;
    tell(QStringLiteral("\"%1\": its output went out before an interruption; the job is finished without it")
             .arg(jobFile));
    return true;
}

// Both name and identity must match, so a new job file under an old name finds no note. Records
// that cannot be opened or parsed are passed over.
QStringList CompletionJournal::outputRecordsOf(const QString& jobFile) const {
    QStringList files;
    if (m_folder.isEmpty())
        return files;
    const FileIdentity job = FileIdentity::of(jobFile);
    const QFileInfoList entries = QDir(m_folder).entryInfoList({QStringLiteral("*.json")}, QDir::Files);
    for (const QFileInfo& entry : entries) {
        QFile in(entry.filePath());
        if (!in.open(QIODevice::ReadOnly))
            continue;
        const std::optional<Record> record = Record::fromJson(in.readAll(), entry.filePath());
        if (record && record->output && record->steps.jobFile == jobFile && record->job == job)
            files << entry.filePath();
    }
    return files;
}

QString CompletionJournal::write(const Record& record) {
    QDir().mkpath(m_folder);
    // The time is padded to 13 digits so that sorting by name sorts by time; the process id and
    // the counter keep records of the same millisecond apart.
    const QString file =
        QDir(m_folder).filePath(QStringLiteral("%1-%2-%3.json")
                                    .arg(QDateTime::currentMSecsSinceEpoch(), 13, 10, QChar(u'0'))
                                    .arg(::getpid())
                                    .arg(++m_written));
    writeFileAtomically(file, record.toJson());
    return file;
}

void CompletionJournal::finishRecorded() {
    if (m_folder.isEmpty())
        return;
    // Sorted by name, so older records are finished first.
    const QFileInfoList files = QDir(m_folder).entryInfoList(QDir::Files, QDir::Name);
    std::vector<Record> outputs;
    for (const QFileInfo& file : files) {
        if (isStaleTemporary(file)) {
            QFile::remove(file.filePath());
            continue;
        }
        if (file.suffix() != u"json")
            continue;
        QFile in(file.filePath());
        const std::optional<Record> record =
            in.open(QIODevice::ReadOnly) ? Record::fromJson(in.readAll(), file.filePath()) : std::nullopt;
        // An unreadable record is reported and kept, and the others are still handled.
        if (!record) {
            tell(QStringLiteral("The completion record \"%1\" cannot be read; it is left as it is")
                     .arg(file.filePath()));
            continue;
        }
        if (record->output)
            outputs.push_back(*record);
        else
            run(*record, true);
    }
    // After the closing steps, which may have moved their job files away: a job file still there
    // is left to the scan, which finishes its job without the output; any other record is done.
    for (const Record& output : outputs)
        if (!(FileIdentity::of(output.steps.jobFile) == output.job))
            QFile::remove(output.file);
}

// Carries out the closing steps for complete and, with recovering set, for finishRecorded. The
// record is removed last, so a stop in between leaves it for the next start, where steps already
// done are recognised.
void CompletionJournal::run(const Record& record, bool recovering) {
    const ClosingSteps& steps = record.steps;
    // Finishing after a stop, only the job file the record names is archived; when it has gone
    // already, the archive step was done.
    if (!recovering || FileIdentity::of(steps.jobFile) == record.job) {
        try {
            ArchiveJobFile(steps.jobFile, steps.archivedName);
        } catch (const Exception& error) {
            // The record goes before the error is passed on, so a later start does not repeat an
            // archive step that failed.
            QFile::remove(record.file);
            if (!recovering)
                throw;
            // Left under its name it would be taken, and printed, again.
            const QString aside = steps.jobFile + QStringLiteral(".err");
            QFile::rename(steps.jobFile, aside);
            tell(error.message() + QStringLiteral("; its job was done before the interruption, so it is put "
                                                  "aside as \"%1\"")
                                       .arg(aside));
            return;
        }
    }
    step(ClosingStep::Archived);
    // Without an archive name the job file was to be deleted, so it counts as archived once the
    // recorded file is gone from its name; otherwise the archived file must exist. Job info is
    // written only for a job archived in this sense.
    const bool archived = steps.archivedName.isEmpty() ? !(FileIdentity::of(steps.jobFile) == record.job)
                                                       : QFileInfo::exists(steps.archivedName);
    if (!steps.jobInfoFile.isEmpty() && archived) {
        QDir().mkpath(QFileInfo(steps.jobInfoFile).path());
        try {
            writeFileAtomically(steps.jobInfoFile, steps.jobInfoText);
        } catch (const Exception& error) {
            // The failure is reported only; the record is still dropped below, so the job info is
            // not tried again.
            tell(QStringLiteral("The job info of \"%1\" cannot be written: %2")
                     .arg(steps.jobFile, error.message()));
        }
    }
    step(ClosingStep::JobInfoWritten);
    if (!record.file.isEmpty())
        QFile::remove(record.file);
    step(ClosingStep::Dropped);
    if (recovering)
        tell(QStringLiteral("\"%1\": the closing steps cut short by the previous stop were finished%2")
                 .arg(steps.jobFile, steps.mailed ? QStringLiteral(" (its mail had gone out)") : QString()));
}

void CompletionJournal::step(ClosingStep done) const {
    if (afterStep)
        afterStep(done);
}

void CompletionJournal::tell(const QString& line) const {
    if (report)
        report(line);
}

// An empty archive name means delete. Throws when the file cannot be deleted or moved.
void ArchiveJobFile(const QString& fileName, const QString& archivedName) {
    QFile file(fileName);
    if (archivedName.isEmpty()) {
        // A file that is already gone counts as deleted; the error is for one that is still there.
        if (!file.remove() && file.exists())
            throw Exception(QStringLiteral("Cannot delete the finished job file \"%1\". %2")
                                .arg(fileName, file.errorString()));
        return;
    }
    // QFile::rename does not overwrite, so an existing file under the archive name makes this
    // fail.
    if (!file.rename(archivedName))
        throw Exception(QStringLiteral("Cannot move the finished job file \"%1\" to \"%2\". %3")
                            .arg(fileName, archivedName, file.errorString()));
}

} // namespace ordexa::render
