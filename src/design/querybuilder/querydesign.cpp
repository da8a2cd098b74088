/*
 * Holds the state behind the query diagram and turns SQL into boxes and back. Two vectors run in
 * parallel: m_boxes[i] is the box of m_model.tables[i], so code that adds, drops or reorders one
 * must do the same to the other. setSql() replaces both from parsed text. The other methods change
 * the model in place and finish in edited(), which drops any unread text so that sql() generates
 * from the model again. Joins refer to tables by index, columns by qualifier.
 */
#include "design/querybuilder/querydesign.h"

#include "design/querybuilder/sqlgenerator.h"
#include "design/querybuilder/sqlparser.h"

#include <algorithm>

namespace ordexa::querybuilder {

namespace {

constexpr int kMargin = 16;
constexpr int kGap = 40;

bool sameName(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

} // namespace

bool QueryDesign::setSql(const QString& sql) {
    QueryModel model;
    try {
        if (!sql.trimmed().isEmpty())
            model = parseQuery(sql, m_dialect);
    } catch (const ESqlParseError& error) {
        // The boxes stay as they are until the text reads again.
        m_unreadText = sql;
        m_parsed = false;
        Q_EMIT changed();
        Q_EMIT parserError(error.message(), error.position(), error.token());
        return false;
    }
    // Tables and boxes are taken out as a pair, since an old box is found through its table's
    // index. With m_boxes emptied, newBoxGeometry() counts just the boxes placed so far in this
    // pass.
    const std::vector<QueryTable> oldTables = std::move(m_model.tables);
    std::vector<Box> oldBoxes = std::move(m_boxes);
    m_boxes.clear();
    m_unreadText.reset();
    for (const QueryTable& table : model.tables) {
        std::vector<ColumnInfo> columns = columnsOf(table.fullName());
        // A table the diagram showed already keeps its box where the user left it.
        const auto kept = std::find_if(oldTables.begin(), oldTables.end(), [&](const QueryTable& old) {
            // A null geometry marks an old box as taken, so two tables with the same name and
            // alias cannot claim the same box. `old` must stay a reference: its address gives the
            // index.
            return !oldBoxes[size_t(&old - oldTables.data())].geometry.isNull() &&
                   sameName(old.fullName(), table.fullName()) && sameName(old.alias, table.alias);
        });
        if (kept == oldTables.end()) {
            // The lower-case key matches what rememberPlace() stores.
            const QRect geometry =
                m_rememberedPlaces.value(table.fullName().toLower(), newBoxGeometry(int(columns.size())));
            m_boxes.push_back({geometry, std::move(columns)});
            continue;
        }
        Box& old = oldBoxes[size_t(kept - oldTables.begin())];
        // Only the geometry carries over; the fields are those just fetched from the field source.
        m_boxes.push_back({old.geometry, std::move(columns)});
        old.geometry = QRect(); // taken
    }
    // A failed parse returns before this, so remembered places survive until some text reads.
    m_rememberedPlaces.clear();
    m_model = std::move(model);
    m_parsed = true;
    Q_EMIT changed();
    return true;
}

QString QueryDesign::sql() const {
    return m_unreadText ? *m_unreadText : generateSql(m_model, m_dialect);
}

QStringList QueryDesign::tableFields(int index) const {
    QStringList names;
    for (const ColumnInfo& column : m_boxes.at(size_t(index)).columns)
        names << column.name;
    return names;
}

std::vector<ColumnInfo> QueryDesign::columnsOf(const QString& table) const {
    if (!m_fieldSource)
        return {};
    try {
        return m_fieldSource(table);
    } catch (const Exception&) {
        return {}; // a table the database lacks still shows, without fields
    }
}

// Places a box to the right of the rightmost one, in a single row. With no boxes the left edge is
// 16; after a box at 16 that is 200 wide, it is 16 + 200 + 40 = 256.
QRect QueryDesign::newBoxGeometry(int fieldCount) const {
    int left = kMargin;
    for (const Box& box : m_boxes)
        left = std::max(left, box.geometry.right() + 1 + kGap);
    // The extra line is for "*". Five fields give 22 + 6 * 18 + 4 = 134; no fields give 44, raised
    // to 76; twelve give 260, cut to 238.
    const int height =
        std::clamp(kTitleHeight + (fieldCount + 1) * kLineHeight + 4, kMinBoxHeight, kMaxBoxHeight);
    return {left, kMargin, kBoxWidth, height};
}

void QueryDesign::edited() {
    m_unreadText.reset();
    m_parsed = true; // the diagram's own SQL reads
    Q_EMIT changed();
}

void QueryDesign::setTableGeometry(int index, const QRect& geometry) {
    Box& box = m_boxes.at(size_t(index));
    if (box.geometry == geometry)
        return;
    // This does not go through edited(): a box's place is not part of the SQL, so moving one must
    // not discard unread text or mark it as parsed.
    box.geometry = geometry;
    Q_EMIT changed();
}

void QueryDesign::rememberPlace(const QString& table, const QRect& geometry) {
    m_rememberedPlaces.insert(table.toLower(), geometry);
}

// Splits `name` at its dots into the parts of a qualified name, and picks an alias when the last
// part would already refer to another table.
int QueryDesign::addTable(const QString& name, std::vector<ColumnInfo> columns) {
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty())
        return -1;
    QueryTable table;
    table.name = trimmed.split(u'.');
    // A table with an alias answers to that alias alone. So "orders" is free while the only other
    // orders table is called "o", but taken when "dbo.orders" has no alias, even for a new
    // "sales.orders".
    const auto taken = [this](const QString& reference) {
        return std::any_of(m_model.tables.begin(), m_model.tables.end(),
                           [&](const QueryTable& other) { return other.answersTo({reference}); });
    };
    if (taken(table.name.last())) {
        // Counts up to the first free suffix: a second "orders" becomes orders_1, a third
        // orders_2.
        int number = 1;
        while (taken(table.name.last() + u'_' + QString::number(number)))
            ++number;
        table.alias = table.name.last() + u'_' + QString::number(number);
    }
    // The geometry needs the number of fields, so it is computed before `columns` is moved away.
    const QRect geometry = newBoxGeometry(int(columns.size()));
    m_model.tables.push_back(table);
    m_boxes.push_back({geometry, std::move(columns)});
    edited();
    return tableCount() - 1;
}

// Removes the table with its columns and joins. The columns go first, because columnTable()
// resolves them against the tables and boxes as they are before the erase. Calculated columns and
// those whose table is unknown resolve to -1 and stay. `index` must be valid, as erase() does not
// check it.
void QueryDesign::removeTable(int index) {
    std::vector<QueryColumn> columns;
    for (const QueryColumn& column : m_model.columns)
        if (columnTable(column) != index)
            columns.push_back(column);
    m_model.columns = std::move(columns);
    std::erase_if(m_model.joins, [index](const QueryJoin& join) {
        return join.left.table == index || join.right.table == index;
    });
    // Later tables move down by one, and the joins must follow: with table 1 removed, a join
    // between 0 and 2 becomes one between 0 and 1.
    for (QueryJoin& join : m_model.joins) {
        join.left.table -= join.left.table > index ? 1 : 0;
        join.right.table -= join.right.table > index ? 1 : 0;
    }
    m_model.tables.erase(m_model.tables.begin() + index);
    m_boxes.erase(m_boxes.begin() + index);
    edited();
}

int QueryDesign::addJoin(const JoinEnd& a, const JoinEnd& b) {
    if (a.table == b.table || a.table < 0 || b.table < 0 || a.table >= tableCount() ||
        b.table >= tableCount())
        return -1;
    const auto same = [](const JoinEnd& x, const JoinEnd& y) {
        return x.table == y.table && sameName(x.field, y.field);
    };
    // The same pair of fields in either direction counts as the same join. Its index is returned,
    // its kind stays as it is, and changed() is not emitted.
    for (size_t i = 0; i < m_model.joins.size(); ++i) {
        const QueryJoin& join = m_model.joins[i];
        if ((same(join.left, a) && same(join.right, b)) || (same(join.left, b) && same(join.right, a)))
            return int(i);
    }
    m_model.joins.push_back({a, b, JoinKind::Inner});
    edited();
    return int(m_model.joins.size()) - 1;
}

void QueryDesign::setJoinKind(int index, JoinKind kind) {
    m_model.joins.at(size_t(index)).kind = kind;
    edited();
}

void QueryDesign::removeJoin(int index) {
    m_model.joins.erase(m_model.joins.begin() + index);
    edited();
}

// Resolves a column by its qualifier if it has one, otherwise by looking for its field in the
// boxes. The result follows the current tables, so it must not be kept across edits.
int QueryDesign::columnTable(const QueryColumn& column) const {
    if (!column.isField())
        return -1;
    if (!column.qualifier.isEmpty())
        return m_model.findTable(column.qualifier);
    // With a single table there is no ambiguity, so the field is not looked up; this also works
    // when the box has no fields.
    if (tableCount() == 1)
        return 0;
    // Unqualified: the one table that has such a field.
    int found = -1;
    for (int i = 0; i < tableCount(); ++i) {
        const std::vector<ColumnInfo>& fields = m_boxes[size_t(i)].columns;
        if (std::none_of(fields.begin(), fields.end(),
                         [&](const ColumnInfo& field) { return sameName(field.name, column.field); }))
            continue;
        // A second table with the same field makes the name ambiguous, which counts as unknown.
        if (found >= 0)
            return -1;
        found = i;
    }
    return found;
}

// Finds the first plain column of a field. Columns with an aggregate are passed over, so ticking
// "total" in a box does not touch an existing SUM(total).
int QueryDesign::findColumn(int table, const QString& field) const {
    for (size_t i = 0; i < m_model.columns.size(); ++i) {
        const QueryColumn& column = m_model.columns[i];
        if (column.isField() && column.aggregate == Aggregate::None && sameName(column.field, field) &&
            columnTable(column) == table)
            return int(i);
    }
    return -1;
}

bool QueryDesign::isFieldOutput(int table, const QString& field) const {
    const int column = findColumn(table, field);
    return column >= 0 && m_model.columns[size_t(column)].output;
}

void QueryDesign::setFieldOutput(int table, const QString& field, bool output) {
    const int index = findColumn(table, field);
    if (output) {
        if (index >= 0) {
            m_model.columns[size_t(index)].output = true;
        } else {
            QueryColumn column;
            // Qualified with the alias if there is one, so that columnTable() finds the table
            // again even when other boxes have a field of this name.
            column.qualifier = m_model.tables.at(size_t(table)).reference();
            column.field = field;
            m_model.columns.push_back(column);
        }
    } else if (index >= 0) {
        QueryColumn& column = m_model.columns[size_t(index)];
        column.output = false;
        // A column that still sorts or groups stays in the grid, just hidden.
        if (!column.isUsed())
            m_model.columns.erase(m_model.columns.begin() + index);
    }
    edited();
}

void QueryDesign::setColumn(int index, const QueryColumn& column) {
    std::vector<QueryColumn>& columns = m_model.columns;
    // Must be worked out before the row is overwritten, since it compares the new column with the
    // old rows. An existing group or aggregate means the grouping is already set up and is left
    // alone.
    const bool firstAggregate = column.aggregate != Aggregate::None &&
                                columns.at(size_t(index)).aggregate == Aggregate::None &&
                                std::none_of(columns.begin(), columns.end(), [](const QueryColumn& each) {
                                    return each.groupBy || each.aggregate != Aggregate::None;
                                });
    columns.at(size_t(index)) = column;
    // Example: with customer and total shown, setting Sum on total turns on groupBy for customer.
    // Hidden columns and "*" are not made group keys.
    if (firstAggregate)
        for (QueryColumn& other : columns)
            if (&other != &columns[size_t(index)] && other.output && other.aggregate == Aggregate::None &&
                other.field != u"*")
                other.groupBy = true;
    edited();
}

void QueryDesign::removeColumn(int index) {
    m_model.columns.erase(m_model.columns.begin() + index);
    edited();
}

void QueryDesign::setDistinct(bool distinct) {
    m_model.distinct = distinct;
    edited();
}

void QueryDesign::addCondition(const QueryCondition& condition, ConditionClause clause) {
    m_model.conditionsOf(clause).push_back(condition);
    edited();
}

void QueryDesign::setCondition(int index, const QueryCondition& condition, ConditionClause clause) {
    m_model.conditionsOf(clause).at(size_t(index)) = condition;
    edited();
}

// `index` counts within the list of the given clause, so the same number means different rows for
// WHERE and HAVING.
void QueryDesign::removeCondition(int index, ConditionClause clause) {
    std::vector<QueryCondition>& conditions = m_model.conditionsOf(clause);
    conditions.erase(conditions.begin() + index);
    edited();
}

} // namespace ordexa::querybuilder
