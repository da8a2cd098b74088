/*
 * Lists what a layout's expressions can refer to and turns one such thing into text or drag bytes.
 * datasets() asks the report at each call and falls back on the sample job's file for an object
 * that reads the job; field() searches that same list, so both agree. Field lists of job files sit
 * in one cache shared by all dictionaries, while a dictionary holds only a reference to the
 * report, which must outlive it. Function entries come from cutting the registry's help texts
 * apart.
 */
#include "design/designercore/datadictionary.h"

#include "data/recordsetreader.h"
#include "engine/expressions/expression.h"
#include "engine/model/report.h"

#include <QDateTime>
#include <QFileInfo>
#include <QHash>

#include <QDataStream>
#include <QIODevice>
#include <algorithm>

namespace ordexa::designer {

namespace {

// Raise this when the order of the streamed values or of Kind changes, so that fromMime() refuses
// bytes in the old form instead of misreading them.
constexpr quint8 kMimeVersion = 1;

// Help without a "/" stays whole as the syntax and leaves the description empty.
FunctionEntry functionEntry(const engine::FunctionLibrary::Info& info) {
    FunctionEntry entry{info.name, info.help, info.help, QString(), false};
    const qsizetype slash = info.help.indexOf(u'/');
    if (slash >= 0) {
        entry.syntax = info.help.left(slash).trimmed();
        // "//" separates as well as "/".
        qsizetype start = slash + 1;
        while (start < info.help.size() && info.help[start] == u'/')
            ++start;
        entry.description = info.help.mid(start).trimmed();
    }
    const qsizetype open = entry.syntax.indexOf(u'(');
    const qsizetype close = entry.syntax.lastIndexOf(u')');
    // Looks between the first "(" and the last ")", so nested brackets count as arguments: "zrABS(
    // <val> )" leaves "<val>" and gives true, while "()" or "( )" gives false.
    entry.takesArguments =
        open >= 0 && close > open && !entry.syntax.mid(open + 1, close - open - 1).trimmed().isEmpty();
    return entry;
}

} // namespace

QString DataItem::expression() const {
    switch (kind) {
    case Kind::Dataset:
        return QString();
    case Kind::Field:
        // Both values go in with one arg() call, so a "%2" inside the data set's name is not taken
        // for a placeholder.
        return QStringLiteral("%1.\"%2\"").arg(dataset, name);
    case Kind::Variable:
        // Brackets hold any variable name, blanks and all.
        return u'[' + name + u']';
    case Kind::SystemValue:
        return name;
    case Kind::Function:
        return name + QStringLiteral("()");
    }
    return QString();
}

// A variable's expression already has its brackets; a second pair would change what the memo
// refers to.
QString DataItem::memoText() const {
    if (kind == Kind::Dataset)
        return QString();
    return kind == Kind::Variable ? expression() : u'[' + expression() + u']';
}

QByteArray DataItem::toMime() const {
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    stream << kMimeVersion << quint8(kind) << dataset << name;
    return bytes;
}

std::optional<DataItem> DataItem::fromMime(const QByteArray& bytes) {
    QDataStream stream(bytes);
    quint8 version = 0;
    quint8 kind = 0;
    DataItem item;
    stream >> version >> kind >> item.dataset >> item.name;
    // Truncated bytes show up in the stream's status. The kind is checked before the cast below,
    // which relies on Function being the last value of Kind.
    if (stream.status() != QDataStream::Ok || version != kMimeVersion || kind > quint8(Kind::Function) ||
        item.name.isEmpty())
        return std::nullopt;
    item.kind = Kind(kind);
    return item;
}

QList<DataDictionary::Dataset> DataDictionary::datasets() const {
    QList<Dataset> datasets;
    for (const QString& name : m_report.datasetNames()) {
        Dataset entry{name, {}};
        if (const data::Dataset* dataset = m_report.findDataset(name)) {
            // A data object may fail to say (a master it follows is gone): it then shows none.
            try {
                for (int i = 0; i < dataset->fieldCount(); ++i)
                    entry.fields.push_back(dataset->fieldDef(i));
            } catch (const Exception&) {
                // The loop may have failed halfway; without this a partial list would pass for the
                // whole one and keep the sample job from filling in.
                entry.fields.clear();
            }
        }
        // Real fields win: the sample job counts only when the data set itself gave none.
        if (entry.fields.empty() && !m_sampleJob.isEmpty() && readsTheJob(m_report, name)) {
            try {
                entry.fields = jobFields(m_sampleJob);
            } catch (const Exception&) {
                // a sample that cannot be read shows nothing; the layout check says why
            }
        }
        datasets << entry;
    }
    return datasets;
}

// A data set is named after its object with "_" in front: "_Orders" is looked up as the component
// "Orders". A name without "_" belongs to no object here and gives false.
bool DataDictionary::readsTheJob(const engine::Report& report, const QString& dataset) {
    const engine::ReportComponent* object =
        dataset.startsWith(u'_') ? report.findComponent(dataset.mid(1)) : nullptr;
    return object && readsTheJob(*object);
}

// The property's editor type tells a file object from others that also have a TableName, such as
// one naming a table. A path of blanks counts as no file.
bool DataDictionary::readsTheJob(const engine::ReportComponent& object) {
    const engine::ReportComponent::PropertyDef* path = object.propertyDef(QStringLiteral("TableName"));
    return path && path->type.editor == u"RecordsetFile" &&
           object.property(QStringLiteral("TableName")).toString().trimmed().isEmpty();
}

std::vector<data::FieldDef> DataDictionary::jobFields(const QString& file) {
    // Asked at every change of the layout: a file is read again only when it changed.
    struct Read {
        QDateTime modified;
        qint64 size = -1;
        std::vector<data::FieldDef> fields;
    };
    static QHash<QString, Read> cache;
    const QFileInfo info(file);
    // A new entry has size -1, which no file has, so the first call reads. When the read throws,
    // the old stamp stays and the next call tries again.
    Read& read = cache[info.absoluteFilePath()];
    if (read.modified != info.lastModified() || read.size != info.size() || read.size < 0) {
        const data::MemoryDataset rows = data::readRecordsetFile(file);
        read.fields.clear();
        for (int i = 0; i < rows.fieldCount(); ++i)
            read.fields.push_back(rows.fieldDef(i));
        read.modified = info.lastModified();
        read.size = info.size();
    }
    return read.fields;
}

// Builds the full list of data sets at each call, so a caller with many lookups does better to
// keep the result of datasets(). Names match without regard to case.
std::optional<data::FieldDef> DataDictionary::field(const QString& dataset, const QString& field) const {
    for (const Dataset& entry : datasets())
        if (entry.name.compare(dataset, Qt::CaseInsensitive) == 0)
            for (const data::FieldDef& def : entry.fields)
                if (def.name.compare(field, Qt::CaseInsensitive) == 0)
                    return def;
    return std::nullopt;
}

const std::vector<engine::Dictionary::Variable>& DataDictionary::variables() const {
    return m_report.dictionary().variables();
}

QStringList DataDictionary::systemValues() {
    return {QStringLiteral("DATE"), QStringLiteral("TIME"), QStringLiteral("PAGE#"),
            QStringLiteral("TOTALPAGES"), QStringLiteral("LINE#")};
}

QList<FunctionCategory> DataDictionary::functionCategories() {
    QList<FunctionCategory> categories;
    for (const engine::FunctionLibrary::Info& info : engine::registeredFunctions()) {
        auto category =
            std::find_if(categories.begin(), categories.end(),
                         [&](const FunctionCategory& known) { return known.name == info.category; });
        if (category == categories.end()) {
            categories << FunctionCategory{info.category, {}};
            // Appending may move the list's storage, so the iterator is taken afresh before it is
            // used below.
            category = categories.end() - 1;
        }
        category->functions << functionEntry(info);
    }
    return categories;
}

} // namespace ordexa::designer
