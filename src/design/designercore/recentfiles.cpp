/*
 * Keeps a list of paths through the load and store functions, using m_memory in place of one that
 * is not set.
 */
#include "design/designercore/recentfiles.h"

#include <QFileInfo>

namespace ordexa::designer {

QStringList RecentFiles::files() const {
    return (m_load ? m_load() : m_memory).mid(0, kMaximum);
}

void RecentFiles::add(const QString& path) {
    const QString absolute = QFileInfo(path).absoluteFilePath();
    QStringList list = files();
    // Removing the path before prepending it moves a reopened file to the front instead of listing
    // it twice.
    list.removeAll(absolute);
    list.prepend(absolute);
    store(list.mid(0, kMaximum));
}

void RecentFiles::remove(const QString& path) {
    QStringList list = files();
    if (list.removeAll(QFileInfo(path).absoluteFilePath()) > 0)
        store(list);
}

void RecentFiles::store(const QStringList& files) {
    if (m_store)
        m_store(files);
    else
        m_memory = files;
}

} // namespace ordexa::designer
