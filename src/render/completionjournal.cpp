#include "render/completionjournal.h"

#include "printing/printjobtag.h"
#include "support/exceptions.h"
#include "support/mailrecord.h"
#include "support/safefile.h"
#include "support/statefolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <sys/stat.h>
#include <unistd.h>

namespace ordexa::render {

namespace {

// Which file the job file was: a new file of the same name is another job.
// Without the device number: the machines that share an import folder each number the share's
// device their own way (as one machine does after mounting it again), while its inode numbers,
// sizes and times are the file server's.
struct FileIdentity {
    quint64 inode = 0;
    // A file that cannot be examined keeps this size, which no existing file has, so it does not
    // equal the identity of one that exists.
    qint64 size = -1;
    qint64 modifiedNs = 0;

    static FileIdentity of(const QString& fileName) {
        struct stat st {};
        if (::stat(QFile::encodeName(fileName).constData(), &st) != 0)
            return {};
        return {quint64(st.st_ino), qint64(st.st_size),
                qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec};
    }
    bool operator==(const FileIdentity&) const = default;
};

// A temporary file of a record write that was cut short, or the spare record file of a process
// (see spareBeside); young ones may still be in use by another program of the same run mode.
bool isStaleTemporary(const QFileInfo& file) {
    // The name must go on after ".json", as in "x.json.abc"; finished records end there and are
    // not matched.
    return file.fileName().contains(QStringLiteral(".json.")) &&
           file.lastModified().secsTo(QDateTime::currentDateTime()) > 60;
}

// This process's spare record file in the record's folder (see writeFileThroughSpare): hidden, and
// swept up with the temporaries once its process is gone.
QString spareBeside(const QString& recordFile) {
    return QFileInfo(recordFile).path() + QStringLiteral("/.%1.json.spare").arg(::getpid());
}

QString mailRecordBeside(const QString& recordFile) {
    return recordFile.left(recordFile.size() - int(qstrlen(".json"))) + QStringLiteral(".mail");
}

} // namespace

struct CompletionJournal::Record {
    enum class Stage { Progress, Closing };

    Stage stage = Stage::Closing;
    ClosingSteps steps;
    JobProgress progress;
    FileIdentity job;
    QString file; // the record's own file; empty when none was written

    // A path below root as relative to it, and back.
    static QString stored(const QString& path, const QString& root) {
        return !root.isEmpty() && path.startsWith(root) ? path.mid(root.size()) : path;
    }
    static QString resolved(const QString& path, const QString& root) {
        return path.isEmpty() || QDir::isAbsolutePath(path) ? path : root + path;
    }

    QByteArray toJson(const QString& root) const {
        QJsonObject o;
        o[u"job"] = stored(steps.jobFile, root);
        o[u"inode"] = QString::number(job.inode);
        o[u"size"] = QString::number(job.size);
        o[u"modified"] = QString::number(job.modifiedNs);
        o[u"token"] = progress.token;
        o[u"started"] = progress.started.toString(Qt::ISODateWithMs);
        if (stage == Stage::Progress) {
            o[u"stage"] = QStringLiteral("progress");
            QJsonArray copies;
            for (const int copy : progress.copiesAccepted)
                copies.append(copy);
            o[u"copies"] = copies;
            o[u"intended"] = progress.copyIntended;
            return QJsonDocument(o).toJson();
        }
        o[u"archive"] = stored(steps.archivedName, root);
        o[u"jobInfo"] = stored(steps.jobInfoFile, root);
        o[u"jobInfoText"] = QString::fromUtf8(steps.jobInfoText);
        o[u"mailed"] = steps.mailed;
        return QJsonDocument(o).toJson();
    }

    static std::optional<Record> fromJson(const QByteArray& json, const QString& file, const QString& root) {
        const QJsonObject o = QJsonDocument::fromJson(json).object();
        if (!o.contains(u"job") || !o[u"job"].isString())
            return std::nullopt;
        Record r;
        r.file = file;
        r.steps.jobFile = resolved(o[u"job"].toString(), root);
        r.job.inode = o[u"inode"].toString().toULongLong();
        r.job.size = o[u"size"].toString().toLongLong();
        r.job.modifiedNs = o[u"modified"].toString().toLongLong();
        r.progress.token = o[u"token"].toString();
        r.progress.started = QDateTime::fromString(o[u"started"].toString(), Qt::ISODateWithMs);
        r.progress.file = file;
        const QString stage = o[u"stage"].toString();
        if (stage == u"progress" || stage == u"output") {
            r.stage = Stage::Progress;
            for (const QJsonValue copy : o[u"copies"].toArray())
                r.progress.copiesAccepted.append(copy.toInt());
            r.progress.copyIntended = o[u"intended"].toInt();
            // Written by an earlier version once all of the job's output was out.
            r.progress.outputWentOut = stage == u"output";
            return r;
        }
        r.steps.archivedName = resolved(o[u"archive"].toString(), root);
        r.steps.jobInfoFile = resolved(o[u"jobInfo"].toString(), root);
        r.steps.jobInfoText = o[u"jobInfoText"].toString().toUtf8();
        r.steps.mailed = o[u"mailed"].toBool();
        return r;
    }
};

CompletionJournal::CompletionJournal(QString folder) : m_folder(std::move(folder)) {}

QString CompletionJournal::folderFor(RunMode mode) {
    return stateFolder() +
           (mode == RunMode::Pdf ? QStringLiteral("/lumexa-journal") : QStringLiteral("/ordexa-journal"));
}

std::vector<CompletionJournal::Record> CompletionJournal::records() const {
    std::vector<Record> found;
    if (m_folder.isEmpty())
        return found;
    const QFileInfoList files =
        QDir(m_folder).entryInfoList({QStringLiteral("*.json")}, QDir::Files, QDir::Name);
    for (const QFileInfo& file : files) {
        QFile in(file.filePath());
        const std::optional<Record> record = in.open(QIODevice::ReadOnly)
                                                 ? Record::fromJson(in.readAll(), file.filePath(), m_root)
                                                 : std::nullopt;
        if (record)
            found.push_back(*record);
        else
            tell(QStringLiteral("The completion record \"%1\" cannot be read; it is left as it is")
                     .arg(file.filePath()));
    }
    return found;
}

JobProgress CompletionJournal::progressOf(const QString& jobFile) const {
    const FileIdentity job = FileIdentity::of(jobFile);
    for (const Record& record : records()) {
        if (record.stage != Record::Stage::Progress || record.steps.jobFile != jobFile ||
            !(record.job == job))
            continue;
        JobProgress progress = record.progress;
        // A job this process tried before (it waited for a folder, say) knows what went out.
        progress.resumed = !m_ownFiles.contains(record.file);
        if (progress.resumed)
            tell(QStringLiteral(
                     "\"%1\": taken again after an interruption; what went out then is not done again")
                     .arg(jobFile));
        return progress;
    }
    JobProgress first;
    first.token = printing::newJobToken();
    first.started = QDateTime::currentDateTimeUtc();
    return first;
}

void CompletionJournal::saveProgress(const QString& jobFile, JobProgress& progress) {
    if (m_folder.isEmpty())
        return;
    if (progress.file.isEmpty())
        progress.file = newFile(progress.started);
    m_ownFiles.insert(progress.file);
    Record record;
    record.stage = Record::Stage::Progress;
    record.steps.jobFile = jobFile;
    record.progress = progress;
    record.job = FileIdentity::of(jobFile);
    writeFileThroughSpare(progress.file, spareBeside(progress.file), record.toJson(m_root));
    passed(progress.handOverOpen() ? ClosingStep::CopyIntended : ClosingStep::Progress);
}

QString CompletionJournal::mailRecordOf(const JobProgress& progress) const {
    return progress.file.isEmpty() ? QString() : mailRecordBeside(progress.file);
}

QString CompletionJournal::newFile(const QDateTime& started) {
    QDir().mkpath(m_folder);
    // Named by time, so that jobs are finished in the order they were done.
    return QDir(m_folder).filePath(QStringLiteral("%1-%2-%3.json")
                                       .arg(started.toMSecsSinceEpoch(), 13, 10, QChar(u'0'))
                                       .arg(::getpid())
                                       .arg(++m_written));
}

void CompletionJournal::complete(const ClosingSteps& steps, const JobProgress& progress) {
    Record record;
    record.steps = steps;
    record.progress = progress;
    record.job = FileIdentity::of(steps.jobFile);
    if (!m_folder.isEmpty()) {
        try {
            record.file = progress.file.isEmpty() ? newFile(QDateTime::currentDateTimeUtc()) : progress.file;
            // In the place of the progress record: whatever happens, one or the other is there.
            writeFileThroughSpare(record.file, spareBeside(record.file), record.toJson(m_root));
        } catch (const Exception& error) {
            // The job is done; not recording it only loses the protection against a stop now.
            tell(QStringLiteral("The completion journal cannot be written: ") + error.message());
            record.file = progress.file;
        }
    }
    passed(ClosingStep::Recorded);
    run(record, false);
}

QStringList CompletionJournal::recordedJobs() const {
    QStringList jobs;
    for (const Record& record : records())
        jobs << record.steps.jobFile;
    return jobs;
}

bool CompletionJournal::hasRecordOf(const QString& jobFile) const {
    const FileIdentity job = FileIdentity::of(jobFile);
    const std::vector<Record> all = records();
    return std::any_of(all.cbegin(), all.cend(), [&](const Record& record) {
        return record.steps.jobFile == jobFile && record.job == job;
    });
}

void CompletionJournal::finishRecorded(const std::function<bool(const QString& jobFile)>& only) {
    if (m_folder.isEmpty())
        return;
    const QFileInfoList files = QDir(m_folder).entryInfoList(QDir::Files | QDir::Hidden, QDir::Name);
    for (const QFileInfo& file : files)
        if (isStaleTemporary(file))
            QFile::remove(file.filePath());
    std::vector<Record> progress;
    for (const Record& record : records()) {
        if (only && !only(record.steps.jobFile))
            continue;
        if (record.stage == Record::Stage::Progress)
            progress.push_back(record);
        else
            run(record, true);
    }
    // After the closing steps, which may have moved their job files away: a job file still there
    // is left to the scan, which goes on where its output stopped; any other record is done.
    for (const Record& record : progress)
        if (!(FileIdentity::of(record.steps.jobFile) == record.job))
            drop(record.file, false);
    // A mail record whose job record is gone, and no mail program at work on it.
    for (const QFileInfo& file : QDir(m_folder).entryInfoList({QStringLiteral("*.mail")}, QDir::Files))
        if (!QFileInfo::exists(file.path() + u'/' + file.completeBaseName() + QStringLiteral(".json")) &&
            !MailRecord::inUse(file.filePath()))
            QFile::remove(file.filePath());
}

void CompletionJournal::run(const Record& record, bool recovering) {
    const ClosingSteps& steps = record.steps;
    // Finishing after a stop, only the job file the record names is archived; when it has gone
    // already, the archive step was done.
    if (!recovering || FileIdentity::of(steps.jobFile) == record.job) {
        try {
            ArchiveJobFile(steps.jobFile, steps.archivedName);
        } catch (const Exception& error) {
            drop(record.file, !recovering);
            if (!recovering)
                throw;
            // Left under its name it would be taken, and printed, again.
            const QString aside = steps.jobFile + QStringLiteral(".err");
            const bool renamed = QFile::rename(steps.jobFile, aside);
            tell(error.message() + (renamed
                                        ? QStringLiteral("; its job was done before the interruption, so it "
                                                         "is put aside as \"%1\"")
                                              .arg(aside)
                                        : QStringLiteral("; its job was done before the interruption")));
            return;
        }
    }
    passed(ClosingStep::Archived);
    const bool archived = steps.archivedName.isEmpty() ? !(FileIdentity::of(steps.jobFile) == record.job)
                                                       : QFileInfo::exists(steps.archivedName);
    if (!steps.jobInfoFile.isEmpty() && archived) {
        QDir().mkpath(QFileInfo(steps.jobInfoFile).path());
        try {
            writeFileAtomically(steps.jobInfoFile, steps.jobInfoText);
        } catch (const Exception& error) {
            tell(QStringLiteral("The job info of \"%1\" cannot be written: %2")
                     .arg(steps.jobFile, error.message()));
        }
    }
    passed(ClosingStep::JobInfoWritten);
    drop(record.file, !recovering);
    passed(ClosingStep::Dropped);
    if (recovering)
        tell(QStringLiteral("\"%1\": the closing steps cut short by the previous stop were finished%2")
                 .arg(steps.jobFile, steps.mailed ? QStringLiteral(" (its mail had gone out)") : QString()));
}

void CompletionJournal::drop(const QString& recordFile, bool forNextRecord) {
    if (recordFile.isEmpty())
        return;
    m_ownFiles.remove(recordFile);
    // An earlier process's record, perhaps in another machine's claim folder, leaves no spare.
    if (forNextRecord)
        retireAsSpare(recordFile, spareBeside(recordFile));
    else
        QFile::remove(recordFile);
    QFile::remove(mailRecordBeside(recordFile));
}

void CompletionJournal::passed(ClosingStep done) const {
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
