#include "app/core/importscanner.h"

#include "app/core/jobhandlers.h"
#include "app/core/shellinteraction.h"
#include "app/core/shellsettings.h"
#include "support/kor.h"
#include "support/log.h"
#include "support/trimblanks.h"

#include <QCollator>
#include <QDir>
#include <QFile>

namespace ordexa::app {

namespace {

const QString kIgnoredKinds = QStringLiteral("EFOPENERROR-EINOUTERROR-EFCREATEERROR-EPRINTER");

// Clears the busy flag however the scan ends.
class BusyScope {
public:
    explicit BusyScope(bool& busy) : m_busy(busy) { m_busy = true; }
    ~BusyScope() { m_busy = false; }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

private:
    bool& m_busy;
};

} // namespace

ImportScanner::ImportScanner(render::RunMode mode, ShellSettings& settings, JobHandlers& handlers,
                             ShellInteraction& interaction, TzrLog& log)
    : m_mode(mode), m_settings(settings), m_handlers(handlers), m_interaction(interaction), m_log(log) {}

bool ImportScanner::isIgnoredKind(const Exception& error) {
    return kIgnoredKinds.contains(error.className().toUpper());
}

QString ImportScanner::failureText(const QString& message, const QString& fileName) {
    const QString crlf = QStringLiteral("\r\n");
    return QStringLiteral("Fout: ") + message + crlf + crlf +
           QStringLiteral("bij het verwerken van het bestand:") + fileName + crlf +
           QStringLiteral("Dit bestand werd hernoemd naar: ") + fileName +
           QStringLiteral(".err   en wordt niet verder ") + crlf + QStringLiteral("verwerkt.") + crlf +
           QStringLiteral("Druk op Abort om Ordexa volledig te stoppen.");
}

void ImportScanner::scan() {
    if (busy || trimBlanks(m_settings.folderText(WorkFolder::Import)).isEmpty())
        return;
    BusyScope scope(busy);
    m_interaction.setJobStatus(QString());
    const QString folder = Tkor::instance().AddBackslash(m_settings.folderText(WorkFolder::Import));
    m_settle.forgetVanished();
    try {
        runScan(folder);
    } catch (const Exception& error) {
        handleFailure(error, folder);
    }
}

void ImportScanner::runScan(const QString& folder) {
    struct Kind {
        const char16_t* pattern;
        bool formsModeOnly;
        bool sorted; // all names listed first and taken in name order
        std::function<void(const QString&)> handler;
    };
    const Kind kinds[] = {
        {u"*.kvt", true, false, [this](const QString& path) { m_handlers.printTextJob(path); }},
        {u"*.kvx", false, true, [this](const QString& path) { m_handlers.processKvxJob(path, true, false); }},
        {u"*.kvc", false, false, [this](const QString& path) { m_handlers.convertKvcJob(path); }},
        {u"*.ini", true, false, [this](const QString& path) { m_handlers.convertIniJob(path); }},
    };
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    for (const Kind& kind : kinds) {
        if (kind.formsModeOnly && m_mode != render::RunMode::Forms)
            continue;
        QStringList names = list(folder, QString::fromUtf16(kind.pattern));
        if (kind.sorted)
            std::stable_sort(names.begin(), names.end(),
                             [&](const QString& a, const QString& b) { return collator.compare(a, b) < 0; });
        for (const QString& name : names)
            if (!take(folder, name, kind.handler))
                return;
    }
}

QStringList ImportScanner::list(const QString& folder, const QString& pattern) const {
    QStringList names;
    const QFileInfoList entries =
        QDir(folder).entryInfoList({pattern}, QDir::Files | QDir::Hidden | QDir::System, QDir::NoSort);
    for (const QFileInfo& entry : entries)
        if (entry.size() > 0)
            names << entry.fileName();
    return names;
}

bool ImportScanner::take(const QString& folder, const QString& name,
                         const std::function<void(const QString&)>& handler) {
    const QFileInfo file(folder + name);
    if (!file.exists())
        return true; // handled away by an earlier job of this scan
    if (!m_settle.settled(file))
        return false;
    m_currentFileName = name;
    handler(folder + name);
    return true;
}

void ImportScanner::handleFailure(const Exception& error, const QString& folder) {
    ++failures;
    if (isIgnoredKind(error))
        return;
    m_log.AddException(error);
    QFile::rename(folder + m_currentFileName, folder + m_currentFileName + QStringLiteral(".err"));
    if (m_settings.showErrors() &&
        m_interaction.abortAfterFailure(failureText(error.message(), m_currentFileName)) && abort)
        abort();
}

} // namespace ordexa::app
