/*
 * Keeps one ini file in memory behind a pointer for the whole process. Reads and writes need
 * openReportIni first and go through the reference that reportIni hands out.
 */
#include "runtime/functions/reportini.h"

#include "support/exceptions.h"
#include "support/formatsettings.h"

#include <QFileInfo>
#include <memory>

namespace ordexa::design {

namespace {
std::unique_ptr<MemIniFile> g_reportIni;
} // namespace

void openReportIni(const QString& fileName) {
    // A device or folder under that name would be read without end or never be written.
    const QFileInfo info(fileName);
    if (info.exists() && !info.isFile())
        throw EFOpenError(QStringLiteral("Cannot open file \"%1\": it is not a file").arg(fileName));
    // The new object is built before the old one is released, so a constructor that throws leaves
    // the previous file open.
    g_reportIni = std::make_unique<MemIniFile>(fileName);
}

void closeReportIni() {
    if (!g_reportIni)
        return;
    g_reportIni->UpdateFile();
    g_reportIni.reset();
}

MemIniFile& reportIni() {
    if (!g_reportIni)
        throw Exception(QStringLiteral("no ini file is open (zrINIFILE)"));
    // The reference holds only until the next openReportIni or closeReportIni.
    return *g_reportIni;
}

double readIniFloat(const MemIniFile& ini, const QString& section, const QString& key, double defaultValue) {
    return tryStrToFloat(ini.ReadString(section, key, QString())).value_or(defaultValue);
}

} // namespace ordexa::design
