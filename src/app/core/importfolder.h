#pragma once

#include <QByteArray>
#include <QString>
#include <optional>
#include <vector>

namespace ordexa::app {

// What tells one state of a file from another: a writer that changes the file changes one of these.
struct FileSignature {
    qint64 size = 0;
    qint64 modifiedNs = 0;
    qint64 changedNs = 0; // set by the file system, whatever the writer does to the modification time
    quint64 inode = 0;
    bool operator==(const FileSignature&) const = default;
};

// A job file of the import folder. Linux names are bytes: a name that is not valid UTF-8 cannot be
// handed to a handler, and is shown and put aside in an escaped form.
struct FolderEntry {
    QByteArray rawName;
    QString name;
    bool validName = true;
    FileSignature signature;
};

// rename(2) that refuses a name that is taken, also on file systems without RENAME_NOREPLACE: 0 or
// -1 with errno.
int renameNoReplace(const QByteArray& from, const QByteArray& to);

// How a failed job file was put out of the scan's way.
struct PutAside {
    enum class Kind { Renamed, MovedToErrors, Kept } kind = Kind::Renamed;
    QString where;  // the name it has now, relative to the import folder
    QString reason; // why the ".err" name could not be used
};

// The import folder as the scan works on it, by raw names: listing the job files, looking at one,
// and putting a failed one aside.
class ImportFolder {
public:
    explicit ImportFolder(const QString& path = {});

    QString path() const { return m_path; }
    QByteArray rawPath() const { return m_rawPath; }

    // The non-empty files (links followed) whose names end in ".kvt", ".kvx", ".kvc" or ".ini",
    // letter case aside.
    std::vector<FolderEntry> listJobFiles() const;
    // The file as it is now; nothing when it is gone, empty or no file.
    std::optional<FolderEntry> look(const QByteArray& rawName) const;
    // Empty when the program may read the file, else the reason it may not.
    QString unreadableReason(const QByteArray& rawName) const;

    // Renames a file whose name is not valid UTF-8 to the name its bytes have in the ANSI code page
    // (else to its escaped name), so that it can be handed to a handler: the file under its new
    // name, or nothing when neither name can be given.
    std::optional<FolderEntry> giveValidName(const FolderEntry& entry) const;

    // Renames the file to its name plus ".err"; when that cannot be (the name is taken or too long,
    // the name is not valid UTF-8, no permission), moves it into the "errors" sub-folder under a
    // name of its own; when that fails too, leaves it where it is. A file that a service claimed
    // comes back from `claimedPath` into the import folder so.
    PutAside putAside(const FolderEntry& entry, const QString& claimedPath = {}) const;

    // The name with every byte outside printable ASCII, and "%", written as "%XX".
    static QString escapedName(const QByteArray& rawName);
    // Whether the name ends in the extension (".kvx"), letter case aside.
    static bool hasExtension(const QByteArray& rawName, const char* extension);
    // Whether it ends in one of the four job extensions.
    static bool isJobFileName(const QByteArray& rawName);

    static const char* const kErrorsFolder;

private:
    QByteArray rawFile(const QByteArray& rawName) const { return m_rawPath + rawName; }
    std::optional<FolderEntry> entry(const QByteArray& rawName) const;

    QString m_path;       // with a trailing "/"
    QByteArray m_rawPath; // the same, as the file system names it
};

} // namespace ordexa::app
