/*
 * Stores the designer's settings as short texts under fixed names, and each layout's sample job
 * under a name derived from the layout's path. Everything passes through read() and write(), which
 * use the program's functions or, without them, a table in memory. Stored texts are checked on the
 * way in, and an unusable one leaves that setting at its default without affecting the others.
 */
#include "design/designercore/designerpreferences.h"

#include <QCryptographicHash>
#include <QFileInfo>

namespace ordexa::designer {

namespace {

// These names are the keys of stored values; a renamed key no longer finds what was saved under
// the old one.
const QString kUnit = QStringLiteral("Unit");
const QString kGrid = QStringLiteral("GridSize");
const QString kSnap = QStringLiteral("SnapToGrid");
const QString kShowGrid = QStringLiteral("ShowGrid");

// One value per layout, named after its path (which may hold anything a name may not).
QString sampleJobName(const QString& layoutFile) {
    // The absolute path makes a relative and a full spelling of the same file share one name.
    const QByteArray path = QFileInfo(layoutFile).absoluteFilePath().toUtf8();
    return QStringLiteral("SampleJob_") +
           QString::fromLatin1(QCryptographicHash::hash(path, QCryptographicHash::Sha1).toHex().left(16));
}

} // namespace

// Hand in both functions or neither: with only one of them, values would be written to one place
// and read from another.
QString DesignerPreferences::read(const QString& name) const {
    return m_read ? m_read(name) : m_memory.value(name);
}

void DesignerPreferences::write(const QString& name, const QString& value) {
    if (m_write)
        m_write(name, value);
    else
        m_memory.insert(name, value);
}

DesignSettings DesignerPreferences::designSettings() const {
    DesignSettings settings;
    bool ok = false;
    const int unit = read(kUnit).toInt(&ok);
    // The unit is stored as its enum number, so the order of LengthUnit is part of the stored
    // form, with Millimetre first and Point last.
    if (ok && unit >= int(LengthUnit::Millimetre) && unit <= int(LengthUnit::Point))
        settings.unit = LengthUnit(unit);
    const double grid = read(kGrid).toDouble(&ok);
    // A grid of 0 or 75, or text that is no number, leaves the default.
    if (ok && grid >= 0.5 && grid <= 50)
        settings.gridMillimetres = grid;
    // Empty means never stored and keeps the default; otherwise anything but "1" means off.
    if (const QString snap = read(kSnap); !snap.isEmpty())
        settings.snapToGrid = snap == u"1";
    if (const QString show = read(kShowGrid); !show.isEmpty())
        settings.showGrid = show == u"1";
    return settings;
}

void DesignerPreferences::setDesignSettings(const DesignSettings& settings) {
    write(kUnit, QString::number(int(settings.unit)));
    write(kGrid, QString::number(settings.gridMillimetres));
    write(kSnap, settings.snapToGrid ? QStringLiteral("1") : QStringLiteral("0"));
    write(kShowGrid, settings.showGrid ? QStringLiteral("1") : QStringLiteral("0"));
}

QString DesignerPreferences::sampleJob(const QString& layoutFile) const {
    if (layoutFile.isEmpty())
        return {};
    // "layout path|job path": the name is a digest, so the value says whose it is.
    const QString value = read(sampleJobName(layoutFile));
    const qsizetype bar = value.indexOf(u'|');
    // Two paths could share the shortened digest, so a value that names another layout counts as
    // none.
    if (bar < 0 || value.left(bar) != QFileInfo(layoutFile).absoluteFilePath())
        return {};
    return value.mid(bar + 1);
}

void DesignerPreferences::setSampleJob(const QString& layoutFile, const QString& jobFile) {
    if (layoutFile.isEmpty())
        return;
    const QString absolute = QFileInfo(layoutFile).absoluteFilePath();
    // Without a job an empty value replaces the old one; it has no bar, so sampleJob() reads it as
    // none.
    write(sampleJobName(layoutFile),
          jobFile.isEmpty() ? QString() : absolute + u'|' + QFileInfo(jobFile).absoluteFilePath());
}

} // namespace ordexa::designer
