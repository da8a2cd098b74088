/*
 * Works on the job files of one folder by the raw bytes of their names: it lists them with a
 * signature of their state, makes invalid names valid and moves failed files out of the way.
 * listJobFiles() and look() both go through entry(), so they judge a file alike. Moves go through
 * renameNoReplace(), so a taken name shows up as EEXIST and the caller tries another name or gives
 * a reason.
 */
#include "app/core/importfolder.h"

#include "support/codepage.h"
#include "support/kor.h"

#include <QFile>
#include <QStringDecoder>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ordexa::app {

namespace {

constexpr qsizetype kMaxNameBytes = 255;
const char* const kJobExtensions[] = {".kvt", ".kvx", ".kvc", ".ini"};

QString errorText(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

// The name with "_n" before its extension and ".err" after it, the part before the extension
// shortened (whole characters) to keep the result within 255 bytes.
QByteArray errorsName(const QString& name, int n) {
    // A dot at the start makes no extension: ".kvx" is all base, and with n = 1 it becomes
    // ".kvx_1.err".
    const qsizetype dot = name.lastIndexOf(u'.');
    const QString extension = dot > 0 ? name.mid(dot) : QString();
    const QByteArray suffix =
        (n > 0 ? '_' + QByteArray::number(n) : QByteArray()) + extension.toUtf8() + ".err";
    QString base = name.left(name.size() - extension.size());
    // Length is measured in UTF-8 bytes but cut in characters, a surrogate pair going as a whole.
    // With n = 1 and ".kvx" the suffix takes 10 bytes, so a base of 251 ASCII letters is cut to
    // 245.
    while (!base.isEmpty() && base.toUtf8().size() + suffix.size() > kMaxNameBytes)
        base.chop(base.size() >= 2 && base.at(base.size() - 1).isLowSurrogate() ? 2 : 1);
    return base.toUtf8() + suffix;
}

} // namespace

int renameNoReplace(const QByteArray& from, const QByteArray& to) {
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0)
        return 0;
    // EINVAL and ENOSYS mean that the file system or the kernel does not know the flag; other
    // errors, EEXIST among them, are the answer itself.
    if (errno != EINVAL && errno != ENOSYS)
        return -1;
    if (::access(to.constData(), F_OK) == 0) {
        errno = EEXIST;
        return -1;
    }
    return ::rename(from.constData(), to.constData());
}

const char* const ImportFolder::kErrorsFolder = "errors";

ImportFolder::ImportFolder(const QString& path)
    : m_path(path.isEmpty() ? QString() : Tkor::instance().AddBackslash(path)),
      m_rawPath(QFile::encodeName(m_path)) {}

bool ImportFolder::hasExtension(const QByteArray& rawName, const char* extension) {
    const qsizetype length = qsizetype(std::strlen(extension));
    return rawName.size() >= length &&
           qstrnicmp(rawName.constData() + rawName.size() - length, extension, length) == 0;
}

bool ImportFolder::isJobFileName(const QByteArray& rawName) {
    return std::any_of(std::begin(kJobExtensions), std::end(kJobExtensions),
                       [&](const char* extension) { return hasExtension(rawName, extension); });
}

QString ImportFolder::escapedName(const QByteArray& rawName) {
    QString out;
    for (const char c : rawName) {
        const auto byte = uchar(c);
        // "%" is escaped too, so that an escape can be told from a "%" in the name: "a%" followed
        // by the byte 0xE9 gives "a%25%E9".
        if (byte >= 0x20 && byte < 0x7f && byte != '%')
            out += QLatin1Char(char(byte));
        else
            out += QStringLiteral("%%1").arg(byte, 2, 16, QChar(u'0')).toUpper();
    }
    return out;
}

std::optional<FolderEntry> ImportFolder::entry(const QByteArray& rawName) const {
    struct stat st {};
    if (::stat(rawFile(rawName).constData(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_size <= 0)
        return std::nullopt;
    FolderEntry e;
    e.rawName = rawName;
    QStringDecoder utf8(QStringDecoder::Utf8);
    e.name = utf8.decode(rawName);
    e.validName = !utf8.hasError() && !rawName.contains('\0');
    if (!e.validName)
        e.name = escapedName(rawName);
    // Nanoseconds since the epoch in one number: 2 s and 5 ns give 2000000005.
    e.signature = {qint64(st.st_size), qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec,
                   qint64(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec, quint64(st.st_ino)};
    return e;
}

std::vector<FolderEntry> ImportFolder::listJobFiles() const {
    std::vector<FolderEntry> entries;
    DIR* dir = ::opendir(m_rawPath.constData());
    if (!dir)
        return entries;
    while (const dirent* d = ::readdir(dir)) {
        // Some file systems report DT_UNKNOWN; such entries pass here, and entry() sorts the
        // directories out with stat().
        if (d->d_type == DT_DIR)
            continue;
        const QByteArray name(d->d_name);
        if (!isJobFileName(name))
            continue;
        if (auto e = entry(name))
            entries.push_back(std::move(*e));
    }
    ::closedir(dir);
    return entries;
}

std::optional<FolderEntry> ImportFolder::look(const QByteArray& rawName) const {
    return entry(rawName);
}

QString ImportFolder::unreadableReason(const QByteArray& rawName) const {
    // Opened as the handler will open it: access(2) would judge root by rights it does not use.
    const int fd = ::open(rawFile(rawName).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return errorText(errno);
    ::close(fd);
    return {};
}

std::optional<FolderEntry> ImportFolder::giveValidName(const FolderEntry& entry) const {
    // The escaped name is tried only when the first rename fails, for instance because that name
    // is taken.
    for (const QString& name : {codepage::fromAnsi(entry.rawName), escapedName(entry.rawName)}) {
        const QByteArray rawName = name.toUtf8();
        if (renameNoReplace(rawFile(entry.rawName), rawFile(rawName)) == 0)
            return look(rawName);
    }
    return std::nullopt;
}

PutAside ImportFolder::putAside(const FolderEntry& entry, const QString& claimedPath) const {
    const QByteArray from = claimedPath.isEmpty() ? rawFile(entry.rawName) : QFile::encodeName(claimedPath);
    PutAside result;
    if (!entry.validName) {
        // No ".err" rename is tried for such a name; the file goes straight to "errors" under its
        // escaped name.
        result.reason = QStringLiteral("the name is not valid UTF-8");
    } else if (renameNoReplace(from, rawFile(entry.rawName) + ".err") == 0) {
        result.where = entry.name + QStringLiteral(".err");
        return result;
    } else {
        result.reason = errno == EEXIST ? QStringLiteral("that name is taken") : errorText(errno);
    }
    const QByteArray errors = m_rawPath + kErrorsFolder;
    // Set ahead of the attempts, so that each early return below reports a file that stayed; only
    // a successful move changes it.
    result.kind = PutAside::Kind::Kept;
    if (::mkdir(errors.constData(), 0777) != 0 && errno != EEXIST) {
        result.reason += QStringLiteral("; the \"errors\" folder cannot be made: ") + errorText(errno);
        return result;
    }
    for (int n = 0; n < 1000; ++n) {
        // "a.kvx" is tried as "a.kvx.err", then as "a_1.kvx.err", up to "a_999.kvx.err"; an error
        // other than a taken name ends the loop at once.
        const QByteArray name = errorsName(entry.name, n);
        if (renameNoReplace(from, errors + '/' + name) == 0) {
            result.kind = PutAside::Kind::MovedToErrors;
            result.where = QString::fromLatin1(kErrorsFolder) + u'/' + QString::fromUtf8(name);
            return result;
        }
        if (errno != EEXIST) {
            result.reason += QStringLiteral("; moving it into \"errors\" failed too: ") + errorText(errno);
            return result;
        }
    }
    result.reason += QStringLiteral("; \"errors\" has no free name for it");
    return result;
}

} // namespace ordexa::app
