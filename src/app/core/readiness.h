#pragma once

#include "app/core/importfolder.h"
#include "app/core/importwatch.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <optional>

namespace ordexa::app {

// A moment on two clocks: the steady one for the program's own observations, the wall clock to
// read the file system's times against.
struct ScanTime {
    qint64 steadyMs = 0;
    qint64 wallMs = 0;
    static ScanTime now();
};

// Tells whether the writer of a job file is done with it. On a watched folder the kernel says so:
// a file written to and not yet closed waits, one closed after writing (or moved in whole) is
// ready. Without that word (a network folder, a file that was there before the watch began) the
// settle rule decides: the file is ready once the program has seen it unchanged for the settle
// time, or, when it was there at the first look and has not changed for the settle time, at once.
// A KVX job whose XML was found cut short waits while it changed recently.
class Readiness {
public:
    enum class Verdict { Ready, Writing, Settling, Unfinished };

    void setSettleTime(qint64 milliseconds) { m_settleMs = milliseconds; }
    qint64 settleTime() const { return m_settleMs; }

    // `atFirstLook`: the file was there when the folder was first listed.
    Verdict verdict(const FolderEntry& entry, ImportWatch::WriteState state, bool atFirstLook, ScanTime now);
    // A handed-over KVX job's XML ends before its root element closes: true when the file
    // changed recently, after which it waits until it changes again (or stops being recent).
    bool waitForRest(const FolderEntry& entry, ScanTime now);
    // The file was moved out of the folder and back (claimed and given back), which changed its
    // change time and nothing else: it is still the file that was seen.
    void follow(const FolderEntry& before, const FileSignature& now);
    // Forgets the files that are not listed, so a new file of the same name counts as new.
    void keepOnly(const QSet<QByteArray>& listed);

    static QString describe(Verdict verdict);

private:
    struct Seen {
        FileSignature signature;
        qint64 sinceMs = 0;                      // steady clock: when the program first saw this signature
        qint64 changedMs = 0;                    // steady clock: the last change, as far as the program knows
        std::optional<FileSignature> unfinished; // the signature whose XML was cut short
    };
    bool recent(const Seen& seen, ScanTime now) const;

    qint64 m_settleMs = 1000;
    QHash<QByteArray, Seen> m_seen;
};

// Whether the file holds XML that ends before its root element closes: a job file whose writer
// has not finished (or was cut off).
bool xmlEndsBeforeRootCloses(const QString& fileName);

} // namespace ordexa::app
