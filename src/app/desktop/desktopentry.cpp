/*
 * Builds desktop entry files as text and writes them out. An Exec value passes two layers of
 * escaping: execLine quotes the program first, then desktopEntryText escapes the whole value like
 * any other. A reader undoes them in reverse, so the order must stay.
 */
#include "app/desktop/desktopentry.h"

#include "support/safefile.h"

#include <QDir>
#include <QFileInfo>

namespace ordexa::desktop {

namespace {

QString escapedValue(const QString& value) {
    QString escaped;
    for (const QChar c : value) {
        if (c == u'\\')
            escaped += QStringLiteral("\\\\");
        else if (c == u'\n')
            escaped += QStringLiteral("\\n");
        else if (c == u'\r')
            escaped += QStringLiteral("\\r");
        else if (c == u'\t')
            escaped += QStringLiteral("\\t");
        else
            escaped += c;
    }
    // Readers skip blanks after the "=", so a leading blank is written as "\s"; this also protects
    // the blanks behind it.
    if (escaped.startsWith(u' '))
        escaped.replace(0, 1, QStringLiteral("\\s"));
    return escaped;
}

bool needsQuotes(const QString& argument) {
    static const QString reserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
    for (const QChar c : argument)
        if (reserved.contains(c))
            return true;
    // An empty argument would vanish from the command line without quotes.
    return argument.isEmpty();
}

// Percent signs are doubled with or without quotes, since a single one starts a field code. The
// path /opt/a$b becomes "/opt/a\$b" here, and escapedValue later doubles that backslash.
QString quotedArgument(const QString& argument) {
    QString text = argument;
    text.replace(u'%', QStringLiteral("%%"));
    if (!needsQuotes(argument))
        return text;
    QString quoted = QStringLiteral("\"");
    for (const QChar c : text) {
        if (c == u'"' || c == u'`' || c == u'$' || c == u'\\')
            quoted += u'\\';
        quoted += c;
    }
    return quoted + u'"';
}

} // namespace

QByteArray desktopEntryText(const QList<DesktopEntryGroup>& groups) {
    QString text;
    for (const DesktopEntryGroup& group : groups) {
        if (!text.isEmpty())
            text += u'\n';
        text += u'[' + group.name + QStringLiteral("]\n");
        for (const auto& [key, value] : group.values)
            text += key + u'=' + escapedValue(value) + u'\n';
    }
    return text.toUtf8();
}

QString execLine(const QString& program, const QStringList& arguments) {
    QStringList parts{quotedArgument(program)};
    parts += arguments;
    return parts.join(u' ');
}

QString programBaseName(const QString& executablePath) {
    const QString name = QFileInfo(executablePath).fileName();
    // Without a "." indexOf gives -1, for which left returns the whole name.
    const QString base = name.left(name.indexOf(u'.'));
    // A hidden file (".ordexa") would otherwise name itself with nothing at all.
    return base.isEmpty() ? name : base;
}

void writeDesktopFile(const QString& fileName, const QByteArray& contents) {
    QDir().mkpath(QFileInfo(fileName).absolutePath());
    writeFileAtomically(fileName, contents);
}

} // namespace ordexa::desktop
