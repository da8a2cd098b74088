#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

namespace ordexa::engine {
class Report;
}

namespace ordexa::designer {

// Copies of a layout with unsaved changes, written while the designer runs (every minute), so a
// designer that ends without closing (a crash, a killed session) leaves the work behind. Each
// designer writes its own copy beside a lock it holds while it runs; a copy whose lock nobody
// holds is an orphan, offered at the next start. The folder is the user's own (0700).
class RecoveryCopies {
public:
    struct Copy {
        QString file;       // the recovered layout
        QString layoutFile; // the file it was opened from or saved as; empty when untitled
        QDateTime written;
    };

    explicit RecoveryCopies(QString folder);
    ~RecoveryCopies();
    RecoveryCopies(const RecoveryCopies&) = delete;
    RecoveryCopies& operator=(const RecoveryCopies&) = delete;

    QString folder() const { return m_folder; }
    // This designer's copy of the layout, replacing the one before; EFCreateError when the
    // folder cannot be written.
    void write(const engine::Report& report);
    // This designer's copy is no longer needed (saved, discarded, closed).
    void discard();
    // Copies of designers that ended without discarding theirs, the latest first.
    QList<Copy> orphans() const;
    // An orphan taken up or thrown away.
    static void remove(const Copy& copy);

private:
    void takeLock();

    QString m_folder;
    QString m_session;
    int m_lock = -1;
};

} // namespace ordexa::designer
