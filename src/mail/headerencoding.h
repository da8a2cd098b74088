#pragma once

#include <QByteArray>
#include <QString>

namespace ordexa::mail {

struct Mailbox;

// Raises an error naming `what` when the text holds a line break or another control character:
// such a text in a header could start a header of its own.
void requireSingleLine(const QString& text, const QString& what);

// The value of an unstructured header such as Subject, for a header whose name (with ": ")
// takes `nameLength` characters: the text itself when it is printable ASCII that fits on the
// line, else RFC 2047 encoded words in UTF-8, folded.
QByteArray encodeUnstructured(const QString& text, qsizetype nameLength);

// A mailbox for From, To and Cc, for a header whose name takes `nameLength` characters: the
// address alone, or the display name (quoted, or as encoded words when it is not ASCII or too
// long for the line) followed by the address in angle brackets.
QByteArray encodeMailbox(const Mailbox& mailbox, qsizetype nameLength);

// A MIME parameter that names a file: name="file" when the name is plain ASCII, else the RFC
// 2231 form name*=UTF-8''percent-encoded.
QByteArray fileNameParameter(const QByteArray& parameter, const QString& fileName);

} // namespace ordexa::mail
