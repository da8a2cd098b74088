#include "app/core/readiness.h"

#include "data/xmltext.h"
#include "support/exceptions.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QXmlStreamReader>

namespace ordexa::app {

namespace {

// How long a job file whose XML was found cut short is waited for after its last change: thirty
// settle times, and a second at least.
constexpr qint64 kUnfinishedWaitInSettleTimes = 30;
constexpr qint64 kUnfinishedWaitMinMs = 1000;

} // namespace

ScanTime ScanTime::now() {
    QElapsedTimer steady;
    steady.start();
    return {steady.msecsSinceReference(), QDateTime::currentMSecsSinceEpoch()};
}

Readiness::Verdict Readiness::verdict(const FolderEntry& entry, ImportWatch::WriteState state,
                                      bool atFirstLook, ScanTime now) {
    auto seen = m_seen.find(entry.rawName);
    const bool firstSight = seen == m_seen.end();
    if (firstSight) {
        // For a file that was there before the program looked, the file system's change time is
        // the best word on its last change; a later arrival changed when the program saw it.
        const qint64 age = atFirstLook ? now.wallMs - entry.signature.changedNs / 1000000 : 0;
        seen = m_seen.insert(entry.rawName,
                             {entry.signature, now.steadyMs, now.steadyMs - qMax<qint64>(age, 0), {}});
    } else if (!(seen->signature == entry.signature)) {
        *seen = {entry.signature, now.steadyMs, now.steadyMs, {}};
    }
    if (seen->unfinished && *seen->unfinished == entry.signature && recent(*seen, now))
        return Verdict::Unfinished;
    switch (state) {
    case ImportWatch::WriteState::Writing:
        return Verdict::Writing;
    case ImportWatch::WriteState::Closed:
        return Verdict::Ready;
    case ImportWatch::WriteState::Unknown:
        break;
    }
    const qint64 unchangedFor = now.steadyMs - (firstSight ? seen->changedMs : seen->sinceMs);
    return unchangedFor >= m_settleMs ? Verdict::Ready : Verdict::Settling;
}

bool Readiness::waitForRest(const FolderEntry& entry, ScanTime now) {
    const auto seen = m_seen.find(entry.rawName);
    if (seen == m_seen.end() || !recent(*seen, now))
        return false;
    seen->unfinished = entry.signature;
    return true;
}

void Readiness::follow(const FolderEntry& before, const FileSignature& now) {
    const auto seen = m_seen.find(before.rawName);
    if (seen == m_seen.end() || !(seen->signature == before.signature))
        return;
    if (seen->unfinished == seen->signature)
        seen->unfinished = now;
    seen->signature = now;
}

bool Readiness::recent(const Seen& seen, ScanTime now) const {
    return now.steadyMs - seen.changedMs <
           qMax(kUnfinishedWaitInSettleTimes * m_settleMs, kUnfinishedWaitMinMs);
}

void Readiness::keepOnly(const QSet<QByteArray>& listed) {
    m_seen.removeIf([&](const auto& it) { return !listed.contains(it.key()); });
}

QString Readiness::describe(Verdict verdict) {
    switch (verdict) {
    case Verdict::Writing:
        return QStringLiteral("still being written");
    case Verdict::Settling:
        return QStringLiteral("changed too recently to be taken yet");
    case Verdict::Unfinished:
        return QStringLiteral("its XML is not complete yet");
    case Verdict::Ready:
        break;
    }
    return QStringLiteral("ready");
}

bool xmlEndsBeforeRootCloses(const QString& fileName) {
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.readAll();
    // The cut may fall inside a character of several bytes.
    for (qsizetype cut = 0; cut < 4 && cut <= bytes.size(); ++cut) {
        QString text;
        try {
            text = data::decodeXmlText(bytes.chopped(cut));
        } catch (const Exception&) {
            continue;
        }
        QXmlStreamReader xml(text);
        xml.setNamespaceProcessing(false); // the namespaces may be declared in the part not yet written
        while (!xml.atEnd())
            xml.readNext();
        return xml.error() == QXmlStreamReader::PrematureEndOfDocumentError;
    }
    return false;
}

} // namespace ordexa::app
