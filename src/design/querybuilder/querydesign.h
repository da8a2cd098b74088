#pragma once

#include "design/querybuilder/querymodel.h"
#include "design/querybuilder/sqltext.h"

#include <QHash>
#include <QObject>
#include <QRect>
#include <functional>
#include <optional>

namespace ordexa::querybuilder {

// The query diagram without its drawing: the tables with the place and size of their boxes and
// their fields, the joins, the columns and conditions grids, and the SQL to and from them.
// Setting SQL that the diagram cannot show keeps the diagram as it was (one typo must not cost
// the boxes their places) and keeps the text: sql() gives it back unchanged until the diagram is
// edited or SQL that it can show is set.
class QueryDesign : public QObject {
    Q_OBJECT
public:
    // The fields of a table by name; may throw, which leaves the table without fields.
    using FieldSource = std::function<std::vector<ColumnInfo>(const QString& table)>;

    // Sizes of a new table box: a title and a line per field ("*" first), within bounds.
    static constexpr int kTitleHeight = 22;
    static constexpr int kLineHeight = 18;
    static constexpr int kBoxWidth = 200; // room for a field and its type
    static constexpr int kMinBoxHeight = kTitleHeight + 3 * kLineHeight;
    static constexpr int kMaxBoxHeight = kTitleHeight + 12 * kLineHeight;

    void setFieldSource(FieldSource source) { m_fieldSource = std::move(source); }
    // The dialect the diagram reads and writes; the SQL Server dialect until set. Set it before
    // the SQL: the diagram is not read again.
    void setDialect(const SqlDialect& dialect) { m_dialect = dialect; }
    const SqlDialect& dialect() const { return m_dialect; }

    // Rebuilds the diagram from `sql` (empty text: an empty diagram); a table that was in the
    // diagram already keeps its box's place and size. Returns and records whether the diagram
    // could read it; when not, parserError tells why.
    bool setSql(const QString& sql);
    QString sql() const;
    bool parsed() const { return m_parsed; }
    void clear() { setSql(QString()); }

    const QueryModel& model() const { return m_model; }
    int tableCount() const { return int(m_model.tables.size()); }
    const QueryTable& table(int index) const { return m_model.tables.at(size_t(index)); }
    QRect tableGeometry(int index) const { return m_boxes.at(size_t(index)).geometry; }
    void setTableGeometry(int index, const QRect& geometry);
    // A place for a box of `table` that the diagram does not show yet, kept until SQL reads
    // next: a new box of that table (in any letter case) gets it instead of one beside the
    // others; the last place given for a name counts.
    void rememberPlace(const QString& table, const QRect& geometry);
    QStringList tableFields(int index) const;
    const std::vector<ColumnInfo>& tableColumns(int index) const { return m_boxes.at(size_t(index)).columns; }

    // Adds a box for `name` with these fields, beside the boxes there are; an alias keeps a
    // second box of the same table apart. The new table's index, or -1 without a name.
    int addTable(const QString& name, std::vector<ColumnInfo> columns);
    void removeTable(int index);

    // Joins two fields of different tables (inner); the join's index, or -1 when it cannot be.
    int addJoin(const JoinEnd& a, const JoinEnd& b);
    void setJoinKind(int index, JoinKind kind);
    void removeJoin(int index);

    // The table a column of the grid belongs to, or -1 (a calculated column, an unknown table).
    int columnTable(const QueryColumn& column) const;
    bool isFieldOutput(int table, const QString& field) const;
    // Ticks or unticks a field of a box: adds its column, or removes it unless it sorts or groups.
    void setFieldOutput(int table, const QString& field, bool output);
    // The first aggregate in a statement without groups groups by every other shown column
    // that has none, as the statement then needs.
    void setColumn(int index, const QueryColumn& column);
    void removeColumn(int index);

    void setDistinct(bool distinct);
    void addCondition(const QueryCondition& condition, ConditionClause clause = ConditionClause::Where);
    void setCondition(int index, const QueryCondition& condition,
                      ConditionClause clause = ConditionClause::Where);
    void removeCondition(int index, ConditionClause clause = ConditionClause::Where);

Q_SIGNALS:
    // Anything of the diagram changed: redraw.
    void changed();
    // `position` is one past the offending token, from 1; see ESqlParseError.
    void parserError(const QString& message, int position, const QString& token);

private:
    struct Box {
        QRect geometry;
        std::vector<ColumnInfo> columns;
    };

    std::vector<ColumnInfo> columnsOf(const QString& table) const;
    QRect newBoxGeometry(int fieldCount) const;
    int findColumn(int table, const QString& field) const;
    // The diagram was edited: what comes out is the diagram's SQL from now on.
    void edited();

    FieldSource m_fieldSource;
    SqlDialect m_dialect = SqlDialect::sqlServer();
    QueryModel m_model;
    std::vector<Box> m_boxes;
    bool m_parsed = true;
    std::optional<QString> m_unreadText;      // SQL the diagram could not show
    QHash<QString, QRect> m_rememberedPlaces; // by lower-case table name
};

} // namespace ordexa::querybuilder
