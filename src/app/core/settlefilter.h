#pragma once

#include <QDateTime>
#include <QFileInfo>
#include <QHash>

namespace ordexa::app {

// Tells whether a job file has been written completely. Linux lets a reader open a file that
// its writer is still writing, so a file is taken only when its size and modification time are
// what the previous scan saw, or, for a file not seen before, when it was last modified at least
// a second ago.
class SettleFilter {
public:
    bool settled(const QFileInfo& file, const QDateTime& now = QDateTime::currentDateTimeUtc());
    // Forgets the files that are gone, so a new file of the same name counts as new.
    void forgetVanished();

private:
    struct Seen {
        qint64 size = 0;
        QDateTime modified;
    };
    QHash<QString, Seen> m_seen;
};

} // namespace ordexa::app
