#pragma once

#include <QByteArray>
#include <QString>

// Conversion between 8-bit texts in the files we exchange and QString. The process has one
// ANSI code page (Windows-1252 unless the settings say otherwise) and one OEM (DOS) code page
// (850 unless the settings say otherwise).
namespace ordexa::codepage {

bool isSupported(int codePage);
QList<int> supportedCodePages();

char16_t toUnicode(unsigned char byte, int codePage);
QString decode(QByteArrayView bytes, int codePage);
// Characters the code page lacks become the nearest look-alike the page has, else "?".
QByteArray encode(QStringView text, int codePage);

int ansiCodePage();
int oemCodePage();
// Throws EConvertError for a code page we have no table for.
void setAnsiCodePage(int codePage);
void setOemCodePage(int codePage);

QString fromAnsi(QByteArrayView bytes);
QByteArray toAnsi(QStringView text);
// The ANSI code of one character ("?" when the ANSI page lacks it).
unsigned char ansiCode(QChar c);

} // namespace ordexa::codepage
