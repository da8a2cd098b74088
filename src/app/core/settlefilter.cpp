/*
 * Judges a file by comparing it with what the previous call recorded, so ask once per file and
 * scan: a second call at once would find the file unchanged and settled.
 */
#include "app/core/settlefilter.h"

namespace ordexa::app {

bool SettleFilter::settled(const QFileInfo& file, const QDateTime& now) {
    const Seen current{file.size(), file.lastModified().toUTC()};
    const auto previous = m_seen.constFind(file.absoluteFilePath());
    // A new file modified 400 ms ago is refused, then accepted at the next call if size and time
    // are the same.
    const bool settled = previous == m_seen.cend()
                             ? current.modified.msecsTo(now) >= 1000
                             : previous->size == current.size && previous->modified == current.modified;
    m_seen.insert(file.absoluteFilePath(), current);
    return settled;
}

void SettleFilter::forgetVanished() {
    for (auto it = m_seen.begin(); it != m_seen.end();)
        it = QFileInfo::exists(it.key()) ? std::next(it) : m_seen.erase(it);
}

} // namespace ordexa::app
