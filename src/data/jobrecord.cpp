/*
 * Turns a recordset file into the settings that steer one job. Opening reads the whole file, then
 * the constructor copies the field definitions and the first record into the object's own data
 * set. The getters look their field up by name in that copy on each call and change nothing. A
 * missing or unreadable value either throws or gives a default, depending on the getter.
 */
#include "data/jobrecord.h"

#include "data/recordsetreader.h"
#include "support/exceptions.h"

namespace ordexa::data {

JobRecord JobRecord::open(const QString& jobFileName) {
    return JobRecord(readRecordsetFile(jobFileName));
}

namespace {

// The job's values are all in its first record; the rest are its layout's to read, and are not
// held twice while the job runs.
MemoryDataset firstRecordOf(const MemoryDataset& dataset) {
    // The fields are copied even when there is no record, so a lookup can still tell an undeclared
    // field from a job without records.
    MemoryDataset first;
    for (int i = 0; i < dataset.fieldCount(); ++i)
        first.addField(dataset.fieldDef(i));
    if (!dataset.isEmpty()) {
        // The new record must exist before values are set, as they go into the last one. Fields
        // were added in the same order, so index i means the same field in both sets.
        first.appendNullRecord();
        for (int i = 0; i < dataset.fieldCount(); ++i)
            first.setLastValue(i, dataset.valueAt(0, i));
    }
    return first;
}

} // namespace

JobRecord::JobRecord(const MemoryDataset& dataset) : m_dataset(firstRecordOf(dataset)) {}

QString JobRecord::layoutFile() const {
    // Looked up before the record check, so an absent field is reported first.
    const Field field = m_dataset.fieldByName(QStringLiteral("LayoutFile"));
    // Without a record every value would read as empty and the job would go looking for a
    // layout without a name.
    if (m_dataset.isEmpty())
        throw EDatabaseError(QStringLiteral("The job file holds no record"));
    return field.asString();
}

qint32 JobRecord::exemplaren(bool unattended) const {
    if (!unattended)
        return 1;
    try {
        return m_dataset.fieldByName(QStringLiteral("Exemplaren")).asInteger();
    } catch (const Exception&) {
        return 1;
    }
}

std::optional<qint32> JobRecord::jpgQuality() const {
    const std::optional<Field> field = m_dataset.findField(QStringLiteral("JPG"));
    if (!field)
        return std::nullopt;
    // Outside any try, so a conversion error reaches the caller.
    const qint32 quality = field->asInteger();
    // Tested before the range: 0 gives 100, while -1 and 101 throw.
    if (quality == 0)
        return 100;
    if (quality < 1 || quality > 100)
        throw ERangeError(QStringLiteral("JPG quality %1 is not within 0..100").arg(quality));
    return quality;
}

std::optional<QString> JobRecord::textOf(const QString& name) const {
    const std::optional<Field> field = m_dataset.findField(name);
    if (!field)
        return std::nullopt;
    try {
        return field->asString();
    } catch (const Exception&) {
        return std::nullopt;
    }
}

QString JobRecord::printer() const {
    const std::optional<Field> field = m_dataset.findField(QStringLiteral("PRINTER"));
    return field ? field->asString().trimmed().toUpper() : QString();
}

bool JobRecord::isOne(const QString& name) const {
    const std::optional<Field> field = m_dataset.findField(name);
    try {
        // The test of the optional comes first, so an absent field is never dereferenced.
        return field && field->asInteger() == 1;
    } catch (const Exception&) {
        return false;
    }
}

bool JobRecord::pdf() const {
    return isOne(QStringLiteral("PDF"));
}

QString JobRecord::archief() const {
    return textOf(QStringLiteral("Archief")).value_or(QString()).trimmed();
}

bool JobRecord::archiveer() const {
    const std::optional<QString> text = textOf(QStringLiteral("Archiveer"));
    // Compared untrimmed and case-sensitively: "j" or "J " gives false, while unreadable text
    // counts as absent and gives true.
    return !text || *text == u"J";
}

bool JobRecord::showPreview() const {
    return m_dataset.findField(QStringLiteral("ShowPreview")).has_value();
}

QString JobRecord::mailTo() const {
    return textOf(QStringLiteral("MailTo")).value_or(QString()).trimmed();
}

QString JobRecord::mailSubject() const {
    return textOf(QStringLiteral("MailSubject")).value_or(QString()).trimmed();
}

bool JobRecord::pdfBijlageJob() const {
    return isOne(QStringLiteral("PDFBijlageJob"));
}

QString JobRecord::pdfBijlage() const {
    return textOf(QStringLiteral("PDFBijlage")).value_or(QString()).trimmed();
}

} // namespace ordexa::data
