#pragma once

#include "data/packedcolumn.h"

#include <QDateTime>
#include <QString>
#include <QVariant>
#include <optional>
#include <vector>

namespace ordexa::data {

enum class FieldType {
    String,
    Integer,  // up to 32 bits
    LargeInt, // 64 bits
    Float,
    Currency, // fixed point with four decimals
    Boolean,
    DateTime,
    Date,
    Time,
    Binary,
};

struct FieldDef {
    QString name;
    FieldType type = FieldType::String;
    int size = 0; // characters or bytes; 0 when the type has no size
    bool nullable = true;
};

class Dataset;

// One field of a data set's current record.
class Field {
public:
    Field(const Dataset& dataset, int index) : m_dataset(&dataset), m_index(index) {}

    int index() const { return m_index; }
    const FieldDef& def() const;
    const QString& name() const { return def().name; }
    FieldType type() const { return def().type; }

    bool isNull() const;
    QVariant value() const;   // invalid QVariant for null
    QString asString() const; // null reads as an empty text
    qint32 asInteger() const; // EConvertError when the value is not a decimal integer
    double asFloat() const;   // EConvertError when the value is not a number
    QDateTime asDateTime() const;
    bool asBoolean() const;

private:
    const Dataset* m_dataset;
    int m_index;
};

// A table of records with a current record, read by the job handlers, the report engine and
// the layouts' data objects. Field names match without regard to case.
class Dataset {
public:
    virtual ~Dataset() = default;

    virtual int fieldCount() const = 0;
    virtual const FieldDef& fieldDef(int index) const = 0;
    // The current record's value of a field; an invalid QVariant for null. Only while !eof().
    virtual QVariant value(int index) const = 0;
    // value(index) while the field there is still named `name` (as its FieldDef spells it), else
    // nullopt: for a reader that keeps where a field is, one call for what would be three.
    virtual std::optional<QVariant> valueIfNamed(int index, const QString& name) const;

    virtual int recordCount() const = 0;
    // The current record's position, from 0; recordCount() past the last one (eof).
    virtual int recNo() const = 0;
    virtual void moveTo(int recNo) = 0;

    // A report build starts: back to the first record. A data set that fetches its rows on demand
    // may leave fetching and positioning to its next read.
    virtual void rewind() { first(); }

    void first() { moveTo(0); }
    void next() { moveTo(recNo() + 1); }
    void prior() { moveTo(recNo() - 1); }
    void last() { moveTo(recordCount() - 1); }
    bool eof() const { return recNo() >= recordCount(); }
    bool bof() const { return recNo() <= 0; }
    bool isEmpty() const { return recordCount() == 0; }

    int findFieldIndex(const QString& name) const; // -1 when there is none
    std::optional<Field> findField(const QString& name) const;
    Field fieldByName(const QString& name) const; // EDatabaseError naming the missing field
    Field field(int index) const { return Field(*this, index); }
};

// A data set held in memory: the form every reader produces. Its values are kept packed, column
// by column (PackedColumn), and read back exactly as they were given.
class MemoryDataset : public Dataset {
public:
    MemoryDataset() = default;
    explicit MemoryDataset(std::vector<FieldDef> fields);

    void addField(FieldDef def);
    // A record of one value per field (missing trailing values are null).
    void appendRecord(const std::vector<QVariant>& values);
    // A record of nulls, for the setters below to fill.
    void appendNullRecord();
    // Set a field of the last record; the text is the same as QVariant(text.toString()).
    void setLastValue(int index, const QVariant& value);
    void setLastText(int index, QStringView text);
    // Inline: called for most values of a job file.
    void setLastText(int index, QLatin1StringView text) { m_columns.at(size_t(index)).setLastText(text); }
    // The same as setLastValue(index, QVariant(number)).
    template <typename Number> void setLastNumber(int index, Number number) {
        m_columns.at(size_t(index)).setLastNumber(number);
    }
    // Gives back the room that growing left unused, once every record is in.
    void squeeze();

    int fieldCount() const override { return int(m_fields.size()); }
    const FieldDef& fieldDef(int index) const override { return m_fields.at(size_t(index)); }
    QVariant value(int index) const override;
    int recordCount() const override { return m_recordCount; }
    int recNo() const override { return m_recNo; }
    void moveTo(int recNo) override;

    // Any record's value of a field, without moving to it; an invalid QVariant for null.
    QVariant valueAt(int recNo, int index) const { return m_columns.at(size_t(index)).value(size_t(recNo)); }

private:
    std::vector<FieldDef> m_fields;
    std::vector<PackedColumn> m_columns;
    int m_recordCount = 0;
    int m_recNo = 0;
};

} // namespace ordexa::data
