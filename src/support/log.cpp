/*
 * Composes stamped lines and appends each one in its own cycle of opening, writing and closing.
 */
#include "support/log.h"

#include "support/formatsettings.h"

#include <QDateTime>

namespace ordexa {

TzrLog::TzrLog(QObject* owner) : TzrTextFile(owner) {}

bool TzrLog::Open() {
    if (OpenAppend())
        return true;
    // When appending fails, a new file is started and closed, then opened again for appending;
    // that second attempt decides the result.
    OpenNew();
    CloseFile();
    return OpenAppend();
}

QString TzrLog::FormatLine(const QString& message) const {
    QString stamp;
    if (m_whatToStore.testFlag(TToStore::Datum))
        stamp += formatShortDate(QDate::currentDate()) + u' ';
    if (m_whatToStore.testFlag(TToStore::Tijd))
        stamp += formatLongTime(QTime::currentTime()) + u' ';
    // The gap belongs to the stamp: with neither flag set, the line begins directly with the extra
    // text.
    if (!stamp.isEmpty())
        stamp += QStringLiteral("  ");
    return stamp + m_extraText + QStringLiteral(" - ") + message;
}

void TzrLog::AddLine(const QString& message) {
    Open();
    WriteLine(FormatLine(message));
    CloseFile();
}

void TzrLog::AddException(const Exception& error) {
    AddLine(error.className() + QStringLiteral(" : ") + error.message());
}

} // namespace ordexa
