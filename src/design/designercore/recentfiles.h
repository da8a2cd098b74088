#pragma once

#include <QStringList>
#include <functional>

namespace ordexa::designer {

// The layouts opened or saved last, the latest first, each once. Where the list is kept is the
// program's business: it hands in how to read and write it.
class RecentFiles {
public:
    using Load = std::function<QStringList()>;
    using Store = std::function<void(const QStringList&)>;
    static constexpr int kMaximum = 8;

    RecentFiles() = default; // kept in memory only
    RecentFiles(Load load, Store store) : m_load(std::move(load)), m_store(std::move(store)) {}

    QStringList files() const;
    void add(const QString& path);
    void remove(const QString& path);

private:
    void store(const QStringList& files);

    Load m_load;
    Store m_store;
    QStringList m_memory;
};

} // namespace ordexa::designer
