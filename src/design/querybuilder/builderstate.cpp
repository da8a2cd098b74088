/*
 * Converts a query diagram to a line-based text and back. Saving folds the SQL into one line and
 * adds a line with the box of each table; restoring sets the SQL first, because that is what
 * creates the boxes the other lines place. If the SQL cannot be read, the places are handed to the
 * diagram to remember instead.
 */
#include "design/querybuilder/builderstate.h"

#include "design/querybuilder/querydesign.h"
#include "support/exceptions.h"
#include "support/kor.h"

#include <QRegularExpression>

namespace ordexa::querybuilder {

namespace {

const QChar kLineBreakCode(1);
const QString kLineSeparator = QStringLiteral("\r\n");

// The value of the first line "name=value" whose name matches without regard to case.
QString lineValue(const QString& state, const QString& name) {
    // The pair stands first in the pattern, so CR LF counts as one break and not as two with an
    // empty line between.
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\n|\r"));
    for (const QString& line : state.split(lineBreak)) {
        // Only the first equals sign separates name and value, so "SQL=SELECT * FROM a WHERE x =
        // 1" keeps its condition whole.
        const qsizetype equals = line.indexOf(u'=');
        if (equals >= 0 && line.left(equals).compare(name, Qt::CaseInsensitive) == 0)
            return line.mid(equals + 1);
    }
    return {};
}

// Fields count from 0, the table name, so the numbers of a box are fields 1 to 4. Empty text is
// rejected like a word, since toInt accepts neither.
int integerField(const QString& line, int number) {
    const QString text = Tkor::instance().FieldAt(line, u',', number);
    bool ok = false;
    const int value = text.toInt(&ok);
    if (!ok)
        throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(text));
    return value;
}

// The box of a line "name,left,top,height,width".
QRect lineBox(const QString& line) {
    const int left = integerField(line, 1);
    const int top = integerField(line, 2);
    const int height = integerField(line, 3);
    const int width = integerField(line, 4);
    // The line stores height before width, while QRect takes width first: "orders,10,20,80,120" is
    // a box at 10,20 that is 120 wide and 80 high.
    return {left, top, width, height};
}

} // namespace

QString saveBuilderState(const QueryDesign& design) {
    QString sql = design.sql();
    // A raw break would end the SQL value at its first line when the state is read. CR LF is
    // replaced before its single characters, or one break would turn into two. The kind of break
    // is not kept: builderStateSql() returns each as a line feed.
    sql.replace(kLineSeparator, kLineBreakCode).replace(u'\n', kLineBreakCode).replace(u'\r', kLineBreakCode);
    QStringList lines{QStringLiteral("SQL=") + sql};
    for (int i = 0; i < design.tableCount(); ++i) {
        const QRect box = design.tableGeometry(i);
        const QStringList numbers{QString::number(box.left()), QString::number(box.top()),
                                  QString::number(box.height()), QString::number(box.width())};
        lines << QStringLiteral("TABLE_") + QString::number(i) + u'=' + design.table(i).fullName() + u',' +
                     numbers.join(u',');
    }
    return lines.join(kLineSeparator);
}

QString builderStateSql(const QString& state) {
    return lineValue(state, QStringLiteral("SQL")).replace(kLineBreakCode, u'\n');
}

void restoreBuilderState(QueryDesign& design, const QString& state) {
    if (!design.setSql(builderStateSql(state))) {
        // No boxes to place yet: the places wait for the SQL to be mended.
        for (int i = 0;; ++i) {
            const QString line = lineValue(state, QStringLiteral("TABLE_%1").arg(i));
            // Saved lines are numbered from 0 without gaps, so the first missing or empty one ends
            // the list.
            if (line.isEmpty())
                break;
            try {
                design.rememberPlace(Tkor::instance().FieldAt(line, u',', 0), lineBox(line));
            } catch (const EConvertError&) {
                continue; // a place that cannot be read is no place to wait for
            }
        }
        return;
    }
    for (int i = 0; i < design.tableCount(); ++i) {
        const QString line = lineValue(state, QStringLiteral("TABLE_%1").arg(i));
        const QString name = Tkor::instance().FieldAt(line, u',', 0);
        // Boxes are matched by name and not by number, because the diagram may order its tables
        // differently from the saved lines. The numbers are parsed only on a match, so a bad line
        // for a table not in the diagram does no harm; on a match, the EConvertError goes to the
        // caller, unlike above.
        for (int table = 0; table < design.tableCount(); ++table)
            if (design.table(table).fullName().compare(name, Qt::CaseInsensitive) == 0)
                design.setTableGeometry(table, lineBox(line));
    }
}

} // namespace ordexa::querybuilder
