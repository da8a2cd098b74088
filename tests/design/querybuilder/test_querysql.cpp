/*
 * Tests QueryDesign in both directions, SQL text read into a diagram and diagram edits written as
 * SQL, together with the text form in which the builder's state is saved. Text enters through
 * setSql, which fills a model of tables, joins, columns and conditions, and sql() writes that
 * model out again. Text that cannot be read comes back from sql() unaltered while the diagram
 * keeps what it had. Where a test needs a field source or a dialect, it sets them before the first
 * setSql, because unqualified columns are matched to boxes and names are quoted by them. Each
 * design is local to its test function, so the tests can run in any order.
 */
#include "design/querybuilder/builderstate.h"
#include "design/querybuilder/conditionoperators.h"
#include "design/querybuilder/querydesign.h"
#include "design/querybuilder/sqlgenerator.h"
#include "design/querybuilder/sqlparser.h"

#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

using namespace ordexa;
using namespace ordexa::querybuilder;

namespace {

// Turns each run of white space into one space, so that expectations need not follow the line
// breaks of the generated SQL. It also does so inside quoted texts, so a difference in spacing
// there would go unnoticed. The argument is taken by value because replace() changes the string in
// place.
QString normalised(QString sql) {
    return sql.replace(QRegularExpression("\\s+"), " ").trimmed();
}

// Fields of the tables these tests name; other tables have none.
std::vector<ColumnInfo> fixtureFields(const QString& table) {
    // Only this name matches in any case; orders below must be spelled exactly so.
    if (table.compare("klanten", Qt::CaseInsensitive) == 0)
        return columnsNamed({"id", "naam", "plaats"});
    if (table == "orders")
        return columnsNamed({"klant_id", "nummer"});
    // An unknown table yields no fields, which is no error: its box can still be placed and
    // joined.
    return {};
}

} // namespace

// Qt Test runs each private slot as a test, and a slot with the same name plus _data supplies its
// rows. A helper added among these slots would therefore run as a test of its own.
class TestQuerySql : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void roundTrip_data() {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("generated");
        // For SQL already in the form the diagram writes: the text is both input and expected
        // output, so any rewording by the generator fails the row.
        const auto same = [](const char* name, const char* sql) { QTest::newRow(name) << sql << sql; };
        same("star", "SELECT * FROM klanten");
        same("columns and aliases", "SELECT k.naam AS klant, k.plaats, o.nummer AS [order nummer] "
                                    "FROM klanten k INNER JOIN orders o ON k.id = o.klant_id");
        same("three tables", "SELECT k.naam, o.nummer, r.bedrag FROM klanten k "
                             "INNER JOIN orders o ON k.id = o.klant_id "
                             "LEFT OUTER JOIN regels r ON o.nummer = r.order_nummer");
        // The new table stands left of the equals sign in the first ON and also in the second; the
        // sides must stay as written and not be swapped to put the earlier table first.
        same("outer joins written from the new table",
             "SELECT * FROM orders o RIGHT OUTER JOIN klanten k ON k.id = o.klant_id "
             "FULL OUTER JOIN regels r ON r.order_nummer = o.nummer");
        same("join on two fields", "SELECT * FROM a INNER JOIN b ON a.x = b.x AND a.y = b.y");
        same("self join",
             "SELECT a.naam, b.naam AS buur FROM klanten a INNER JOIN klanten b ON a.plaats = b.plaats");
        // An equality between two tables in WHERE stays a condition and does not become a join
        // line.
        same("tables without join", "SELECT * FROM klanten, orders WHERE klanten.id = orders.klant_id");
        same("qualified star and calculated columns",
             "SELECT k.*, o.nummer * 2 AS dubbel, UPPER(k.naam) AS naam, -1 AS min, "
             "CAST(o.nummer AS VARCHAR(10)) AS tekst FROM klanten k, orders o");
        same("brackets where needed", "SELECT [Order Details].[Unit Price], [order].[select] "
                                      "FROM [Order Details], dbo.[order]");
        same("distinct", "SELECT DISTINCT plaats FROM klanten ORDER BY plaats");
        // Parentheses belong to the conditions themselves: without the pair here, AND would bind
        // before OR and the query would select other rows.
        same("and, or and parentheses",
             "SELECT * FROM klanten WHERE (plaats = 'Gent' OR plaats = 'Brugge') AND id > 1");
        same("nested parentheses", "SELECT * FROM klanten WHERE ((id = 1 OR id = 2) AND (naam LIKE 'J%' OR "
                                   "naam IS NULL)) OR plaats <> 'Gent'");
        same("order by with desc", "SELECT naam, plaats FROM klanten ORDER BY plaats DESC, naam");
        same("order by a column not shown", "SELECT naam FROM klanten ORDER BY id DESC");
        same("order by an expression", "SELECT naam FROM klanten ORDER BY LEN(naam) DESC, naam");
        same("parameter", "SELECT * FROM klanten WHERE plaats = :plaats");
        same("texts with quotes", "SELECT * FROM klanten WHERE naam = 'D''Hondt' OR naam = N'Müller'");
        // One row for each operator the builder offers, so a new operator is tested without
        // editing this list. An operator with two operands gives, for example, plaats BETWEEN 'A'
        // AND 'M'. The last branch takes whatever kind is left, so a new kind of operands would
        // silently get that form too.
        for (const ConditionOperator& op : conditionOperators()) {
            const QString operands = op.operands == ConditionOperator::Operands::None  ? ""
                                     : op.operands == ConditionOperator::Operands::One ? " 'Gent'"
                                     : op.operands == ConditionOperator::Operands::List
                                         ? " ('Gent', 'Brugge')"
                                         : " 'A' AND 'M'";
            const QString sql = "SELECT naam FROM klanten WHERE plaats " + op.caption + operands;
            QTest::newRow(qPrintable("operator " + op.caption)) << sql << sql;
        }
        // For SQL that reads well but is written differently: the first text goes in, the second
        // must come out.
        const auto canonical = [](const char* name, const char* sql, const char* generated) {
            QTest::newRow(name) << sql << generated;
        };
        // The quotes around the table name go because the name can stand plain, while the
        // parentheses around a single condition remain although they change nothing.
        canonical("keywords and spacing", "select naam from \"klanten\" where plaats='Gent'and(id>=2)",
                  "SELECT naam FROM klanten WHERE plaats = 'Gent' AND (id >= 2)");
        // Parentheses around an ON condition are dropped, unlike those in WHERE, which are kept.
        canonical("plain join and parentheses", "SELECT * FROM a JOIN b ON (a.x = b.x)",
                  "SELECT * FROM a INNER JOIN b ON a.x = b.x");
        canonical("left join", "SELECT * FROM a LEFT JOIN b AS c ON c.x = a.x",
                  "SELECT * FROM a LEFT OUTER JOIN b c ON c.x = a.x");
        // The sort on alias n is traced back to the column behind it, so ORDER BY names naam. ASC
        // is the default direction and is left out, as is the closing semicolon.
        canonical("alias without AS, sort by alias", "SELECT naam n FROM klanten ORDER BY n ASC;",
                  "SELECT naam AS n FROM klanten ORDER BY naam");
        // The join needs only a and c, so it is written directly after a, and b, which takes no
        // part in it, moves behind it.
        canonical("join written before the table it needs", "SELECT * FROM a, b INNER JOIN c ON a.x = c.x",
                  "SELECT * FROM a INNER JOIN c ON a.x = c.x, b");
        // A quoted column keeps its quotes in the dialect's own form even where a plain name would
        // do: `naam` becomes [naam]. Table names lose quotes they do not need.
        canonical("double quotes and back-quotes", "SELECT `naam`, \"Unit Price\" FROM `Order Details`",
                  "SELECT [naam], [Unit Price] FROM [Order Details]");

        same("group by with aggregates and having",
             "SELECT k.plaats, COUNT(*) AS aantal, SUM(o.nummer) AS totaal FROM klanten k "
             "INNER JOIN orders o ON k.id = o.klant_id GROUP BY k.plaats "
             "HAVING COUNT(*) > 1 AND SUM(o.nummer) < 1000 ORDER BY COUNT(*) DESC, k.plaats");
        // The grouping column must survive in the model although it is not in the SELECT list, or
        // the meaning of the query would change.
        same("group by a column not shown", "SELECT MAX(nummer) AS hoogste FROM orders GROUP BY klant_id");
        same("aggregates of expressions",
             "SELECT klant_id, AVG(nummer * 2) AS gemiddeld, MIN(nummer), MAX(UPPER(naam)) FROM orders "
             "GROUP BY klant_id HAVING (AVG(nummer * 2) >= 200 OR COUNT(nummer) = 1)");
        same("having without group by", "SELECT COUNT(*) FROM klanten HAVING COUNT(*) > 2");
        // SUM(id) * 2 is not a lone aggregate call and COUNT(DISTINCT naam) has more than a plain
        // argument; both must come back word for word.
        same("calculations over aggregates stay calculated columns",
             "SELECT plaats, COUNT(DISTINCT naam) AS namen, SUM(id) * 2 AS dubbel FROM klanten GROUP BY "
             "plaats");
        // Grouping is written in the order of the shown columns, so plaats, naam becomes naam,
        // plaats. The order in GROUP BY does not affect which groups are formed.
        canonical("group by in the columns' order, aggregates in any case",
                  "select naam, plaats, count(id) from klanten group by plaats, naam having count(id)>1",
                  "SELECT naam, plaats, COUNT(id) FROM klanten GROUP BY naam, plaats HAVING COUNT(id) > 1");
        // Both aliases are replaced by what they stand for: stad by plaats in GROUP BY, n by
        // COUNT(*) in ORDER BY.
        canonical("group by and order by an alias",
                  "SELECT plaats AS stad, COUNT(*) AS n FROM klanten GROUP BY stad ORDER BY n DESC",
                  "SELECT plaats AS stad, COUNT(*) AS n FROM klanten GROUP BY plaats ORDER BY COUNT(*) DESC");
    }
    void roundTrip() {
        // After a successful setSql, sql() gives text generated from the model and not the text
        // passed in. That is why the canonical rows can differ from their input.
        QFETCH(QString, sql);
        QFETCH(QString, generated);
        QueryDesign design;
        design.setFieldSource(fixtureFields);
        QVERIFY(design.setSql(sql));
        QCOMPARE(normalised(design.sql()), generated);
        // What the diagram writes it reads back the same.
        QVERIFY(design.setSql(design.sql()));
        QCOMPARE(normalised(design.sql()), generated);
    }

    void unreadableSqlIsKept_data() {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("token");
        QTest::newRow("union") << "SELECT plaats FROM klanten UNION SELECT plaats FROM orders"
                               << "UNION";
        QTest::newRow("comment") << "SELECT naam -- de naam\nFROM klanten"
                                 << "-- de naam";
        QTest::newRow("join not on equality") << "SELECT * FROM a INNER JOIN b ON a.x > b.x"
                                              << ">";
        // The second join compares a with b and never mentions c, so there is no line to draw to
        // the box of c.
        QTest::newRow("join not naming the new table")
            << "SELECT * FROM a INNER JOIN b ON a.x = b.x INNER JOIN c ON a.y = b.y"
            << "y";
        QTest::newRow("column number") << "SELECT naam FROM klanten ORDER BY 1"
                                       << "1";
        QTest::newRow("open parenthesis") << "SELECT * FROM klanten WHERE (id = 1"
                                          << "";
        QTest::newRow("open text") << "SELECT * FROM klanten WHERE naam = 'Jan"
                                   << "'Jan";
        QTest::newRow("subquery") << "SELECT * FROM (SELECT 1) x"
                                  << "(";
        QTest::newRow("not a select") << "DELETE FROM klanten"
                                      << "DELETE";
    }
    void unreadableSqlIsKept() {
        QFETCH(QString, sql);
        QFETCH(QString, token);
        QueryDesign design;
        design.setSql("SELECT * FROM klanten");
        // The spy is made after the first, readable text, so it counts only what the failing call
        // emits.
        QSignalSpy errors(&design, &QueryDesign::parserError);
        QVERIFY(!design.setSql(sql));
        QVERIFY(!design.parsed());
        QCOMPARE(design.sql(), sql);
        QCOMPARE(design.tableCount(), 1); // the diagram stays as it was
        QCOMPARE(errors.count(), 1);
        // The reported position is counted from 1 and lies just past the token. For DELETE at the
        // start of the text it is 7, and 7 - 6 - 1 gives index 0, where the token begins.
        const int position = errors[0][1].toInt();
        const QString reported = errors[0][2].toString();
        // Only the beginning is compared, so the reported text may run on beyond the token named
        // in the row.
        QCOMPARE(reported.left(token.size()), token);
        // Where the editor selects the token.
        QCOMPARE(sql.mid(position - reported.size() - 1, reported.size()), reported);
        QVERIFY(!errors[0][0].toString().isEmpty());
        // Editing the diagram afterwards writes the diagram's SQL again.
        design.addTable("orders", {});
        QVERIFY(design.parsed());
        QCOMPARE(normalised(design.sql()), QString("SELECT * FROM klanten, orders"));
    }

    void aTypoKeepsTheBoxes() {
        QueryDesign design;
        design.setFieldSource(fixtureFields);
        QVERIFY(
            design.setSql("SELECT k.naam, o.nummer FROM klanten k INNER JOIN orders o ON k.id = o.klant_id"));
        design.setTableGeometry(0, QRect(300, 200, 150, 90));
        design.setTableGeometry(1, QRect(40, 260, 160, 80));
        const QString typo =
            "SELECT k.naam, o.nummer FROM klanten k INNER JION orders o ON k.id = o.klant_id";
        // Text that fails to read still emits changed, since sql() now returns something else;
        // hence at least two signals for the two failing calls below.
        QSignalSpy changes(&design, &QueryDesign::changed);
        QVERIFY(!design.setSql(typo));
        QVERIFY(!design.setSql(typo + " WHERE")); // and another, before it is mended
        // While the text does not read, the diagram shows what it showed, and its state keeps it.
        QCOMPARE(design.tableCount(), 2);
        QCOMPARE(design.tableGeometry(0), QRect(300, 200, 150, 90));
        QCOMPARE(design.tableFields(1), QStringList({"klant_id", "nummer"}));
        QCOMPARE(design.model().joins.size(), size_t(1));
        QCOMPARE(design.sql(), typo + " WHERE");
        // A state line holds name, left, top, height and width. Height comes before width, the
        // reverse of QRect, so QRect(300, 200, 150, 90) is saved as 300,200,90,150.
        QVERIFY(saveBuilderState(design).endsWith(
            "TABLE_0=klanten,300,200,90,150\r\nTABLE_1=orders,40,260,80,160"));
        QVERIFY(changes.count() >= 2);
        // Kept so and opened again, the boxes wait for the mended text; a line that cannot be
        // read places nothing.
        QueryDesign reopened;
        reopened.setFieldSource(fixtureFields);
        // The text in this state does not read, so there are no boxes yet and the places are held
        // back. The bad number in the added line raises no exception here, and it must not
        // overwrite the good place of orders.
        restoreBuilderState(reopened, saveBuilderState(design) + "\r\nTABLE_2=orders,x,1,2,3");
        QVERIFY(!reopened.parsed());
        QVERIFY(
            reopened.setSql("SELECT * FROM orders o INNER JOIN klanten k ON k.id = o.klant_id, adressen"));
        // Places go by table name and not by number: orders was TABLE_1 in the state but is the
        // first box of this text.
        QCOMPARE(reopened.tableGeometry(0), QRect(40, 260, 160, 80));
        QCOMPARE(reopened.tableGeometry(1), QRect(300, 200, 150, 90));
        // No place was kept for adressen, so it is put in the top row like any new box.
        QCOMPARE(reopened.tableGeometry(2).top(), 16);
        reopened.clear(); // the places served once
        reopened.setSql("SELECT * FROM orders");
        // Had the kept places outlived clear(), orders would be back at 40, 260 instead of at the
        // starting corner.
        QCOMPARE(reopened.tableGeometry(0).topLeft(), QPoint(16, 16));
        // Mended, the tables still named keep their boxes; a new one gets a box beside them.
        QVERIFY(design.setSql("SELECT o.nummer FROM orders o INNER JOIN producten p ON p.id = o.nummer"));
        QVERIFY(design.parsed());
        QCOMPARE(design.tableCount(), 2);
        QCOMPARE(design.tableGeometry(0), QRect(40, 260, 160, 80));
        QCOMPARE(design.tableGeometry(1).top(), 16);
        QCOMPARE(normalised(design.sql()),
                 QString("SELECT o.nummer FROM orders o INNER JOIN producten p ON p.id = o.nummer"));
    }

    // How each database gets its names: plain where it reads them so, otherwise in its quotes.
    void dialects_data() {
        QTest::addColumn<QString>("dialect");
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("generated");
        const auto row = [](const char* name, const char* dialect, const char* sql, const char* generated) {
            QTest::newRow(name) << dialect << sql << generated;
        };
        row("PostgreSQL: mixed case, spaces and reserved words quoted", "PostgreSQL",
            "SELECT s.\"Naam\", [user], o.\"limit\" FROM \"Shippers\" s, [Order Details] o, dbo.[user]",
            "SELECT s.\"Naam\", \"user\", o.\"limit\" FROM \"Shippers\" s, \"Order Details\" o, "
            "dbo.\"user\"");
        // Unquoted names are folded to lower case, as PostgreSQL does itself, so K.Naam and k.naam
        // mean the same column. A quoted name is exact and is left as it is.
        row("PostgreSQL: plain names lower case as the database reads them", "PostgreSQL",
            "SELECT K.Naam, \"plaats\" FROM Klanten K ORDER BY K.Naam",
            "SELECT k.naam, \"plaats\" FROM klanten k ORDER BY k.naam");
        // É and ß are not folded, while the ASCII letters are: ÉCOLE becomes École and Straße
        // becomes straße. Both then need quotes because they hold letters outside a to z.
        row("PostgreSQL: only A to Z fold", "PostgreSQL", "SELECT ÉCOLE FROM Straße",
            "SELECT \"École\" FROM \"straße\"");
        row("PostgreSQL: a quoted name in a condition stays quoted", "PostgreSQL",
            "SELECT * FROM klanten WHERE \"plaats\" = 'Gent' OR [Naam] LIKE 'J%'",
            "SELECT * FROM klanten WHERE \"plaats\" = 'Gent' OR \"Naam\" LIKE 'J%'");
        // The closing quote of the target dialect is doubled inside a name, so a"b becomes "a""b".
        // A bracket needs no doubling here, as it does not end a name in double quotes.
        row("PostgreSQL: a quote inside a name", "PostgreSQL", "SELECT [a\"b], \"c]d\" FROM t",
            "SELECT \"a\"\"b\", \"c]d\" FROM t");
        row("PostgreSQL: group by", "PostgreSQL",
            "SELECT \"Land\", COUNT(\"Naam\") AS \"Aantal\" FROM \"Shippers\" GROUP BY \"Land\" "
            "HAVING COUNT(\"Naam\") > 1",
            "SELECT \"Land\", COUNT(\"Naam\") AS \"Aantal\" FROM \"Shippers\" GROUP BY \"Land\" "
            "HAVING COUNT(\"Naam\") > 1");
        row("SQLite: mixed case plain, brackets become double quotes", "SQLite",
            "SELECT Naam, [Order Details].[Unit Price] FROM Klanten, [Order Details]",
            "SELECT Naam, \"Order Details\".\"Unit Price\" FROM Klanten, \"Order Details\"");
        row("back-quotes", "MySQL", "SELECT [a b], `order` FROM [t]", "SELECT `a b`, `order` FROM t");
        // Here plain names fold to upper case, so "KLANTEN" equals its plain form and loses its
        // quotes, while "Naam" would become another name without them.
        row("upper case database", "Oracle", "SELECT naam, \"Naam\" FROM \"KLANTEN\", orders",
            "SELECT NAAM, \"Naam\" FROM KLANTEN, ORDERS");
        // In this dialect double quotes enclose a text, so "x" must not be rewritten as a name in
        // back-quotes.
        row("double quotes hold a text", "MySQL", "SELECT \"x\" AS a, `b c` FROM t WHERE naam = \"J\"\"s\"",
            "SELECT \"x\" AS a, `b c` FROM t WHERE naam = \"J\"\"s\"");
        // With brackets it is the closing bracket that is doubled: c]d becomes [c]]d], while the
        // double quote in a"b stands alone.
        row("SQL Server", "SQL Server", "SELECT \"a\"\"b\", `c]d` FROM \"Order Details\"",
            "SELECT [a\"b], [c]]d] FROM [Order Details]");
    }
    void dialects() {
        QFETCH(QString, dialect);
        QFETCH(QString, sql);
        QFETCH(QString, generated);
        // The keys must match the dialect column of the rows: value() returns a default-built
        // dialect for a name it does not find, without any warning. The last member of the two
        // written out here tells whether double quotes hold a text.
        const QMap<QString, SqlDialect> dialects{
            {"PostgreSQL", SqlDialect::postgreSql()},
            {"SQLite", SqlDialect::sqlite()},
            {"MySQL", {u'`', u'`', SqlDialect::PlainCase::AsWritten, true}},
            {"Oracle", {u'"', u'"', SqlDialect::PlainCase::Upper, false}},
            {"SQL Server", SqlDialect::sqlServer()},
        };
        QueryDesign design;
        design.setDialect(dialects.value(dialect));
        QVERIFY(design.setSql(sql));
        QCOMPARE(normalised(design.sql()), generated);
        QVERIFY(design.setSql(design.sql()));
        QCOMPARE(normalised(design.sql()), generated);
    }

    void groupingInTheDiagram() {
        QueryDesign design;
        const int klanten = design.addTable("klanten", fixtureFields("klanten"));
        const int orders = design.addTable("orders", fixtureFields("orders"));
        design.addJoin({klanten, "id"}, {orders, "klant_id"});
        design.setFieldOutput(klanten, "plaats", true);
        design.setFieldOutput(klanten, "naam", true);
        design.setFieldOutput(orders, "nummer", true);
        // The first aggregate groups by the other columns shown.
        QueryColumn nummer = design.model().columns[2];
        nummer.aggregate = Aggregate::Count;
        nummer.alias = "aantal";
        design.setColumn(2, nummer);
        QVERIFY(!design.isFieldOutput(orders, "nummer")); // an aggregate is no tick of the field
        QCOMPARE(normalised(design.sql()),
                 QString("SELECT klanten.plaats, klanten.naam, COUNT(orders.nummer) AS aantal FROM klanten "
                         "INNER JOIN orders ON klanten.id = orders.klant_id "
                         "GROUP BY klanten.plaats, klanten.naam"));
        // A grouped column that is no longer shown still groups; a second aggregate groups nothing more.
        design.setFieldOutput(klanten, "naam", false);
        design.setFieldOutput(orders, "klant_id", true);
        // The index is 3 and not 2, because the hidden naam still takes its place among the
        // columns for the sake of the grouping.
        QueryColumn klant = design.model().columns[3];
        klant.aggregate = Aggregate::Max;
        design.setColumn(3, klant);
        design.addCondition({0, "COUNT(orders.nummer)", findConditionOperator(">"), "1", "", 0},
                            ConditionClause::Having);
        design.addCondition({0, "klanten.plaats", findConditionOperator("<>"), "'Gent'", "", 0});
        const QString expected =
            "SELECT klanten.plaats, COUNT(orders.nummer) AS aantal, MAX(orders.klant_id) "
            "FROM klanten INNER JOIN orders ON klanten.id = orders.klant_id "
            "WHERE klanten.plaats <> 'Gent' GROUP BY klanten.plaats, klanten.naam "
            "HAVING COUNT(orders.nummer) > 1";
        QCOMPARE(normalised(design.sql()), expected);
        QVERIFY(design.setSql(design.sql()));
        QCOMPARE(normalised(design.sql()), expected);
        QCOMPARE(design.model().having.size(), size_t(1));
        // Conditions are numbered separately per clause: index 0 of HAVING goes, and the condition
        // at index 0 of WHERE stays.
        design.removeCondition(0, ConditionClause::Having);
        QVERIFY(!design.sql().contains("HAVING"));
        QCOMPARE(design.model().conditions.size(), size_t(1));
        // The name is matched in any case, and a function that is no aggregate gives None.
        QCOMPARE(aggregateNamed("avg"), Aggregate::Avg);
        QCOMPARE(aggregateNamed("upper"), Aggregate::None);
    }

    void diagramEditsMakeTheSql() {
        QueryDesign design;
        const int klanten = design.addTable("klanten", fixtureFields("klanten"));
        const int orders = design.addTable("orders", fixtureFields("orders"));
        QVERIFY(design.tableGeometry(orders).left() > design.tableGeometry(klanten).right());
        QCOMPARE(normalised(design.sql()), QString("SELECT * FROM klanten, orders"));

        const int join = design.addJoin({klanten, "id"}, {orders, "klant_id"});
        // A join has no direction for this check: the same two fields given the other way round
        // return the existing index instead of adding a second line.
        QCOMPARE(design.addJoin({orders, "klant_id"}, {klanten, "id"}), join); // the same line
        // Two fields of one box cannot be joined; -1 tells the caller that nothing was added.
        QCOMPARE(design.addJoin({klanten, "id"}, {klanten, "naam"}), -1);
        design.setJoinKind(join, JoinKind::RightOuter);
        design.setFieldOutput(klanten, "naam", true);
        design.setFieldOutput(orders, "nummer", true);
        QVERIFY(design.isFieldOutput(orders, "NUMMER"));
        QueryColumn nummer = design.model().columns[1];
        nummer.alias = "nr";
        nummer.sort = SortDirection::Descending;
        nummer.sortOrder = 1;
        design.setColumn(1, nummer);
        // The first number opens parentheses before the condition and the one after the operands
        // closes them behind it, so the 1 here and the 1 in the next condition enclose the pair.
        // The connective stands between this condition and the following one. The values for IN
        // are given without parentheses, which the generator adds.
        design.addCondition(
            {1, "klanten.plaats", findConditionOperator("IN"), "'Gent', 'Brugge'", "", 0, Connective::Or});
        design.addCondition({0, "orders.nummer", findConditionOperator("BETWEEN"), "100", "200", 1});
        design.addCondition({0, "", findConditionOperator("="), "1", "", 0}); // no field: left out
        const QString expected =
            "SELECT klanten.naam, orders.nummer AS nr FROM klanten "
            "RIGHT OUTER JOIN orders ON klanten.id = orders.klant_id "
            "WHERE (klanten.plaats IN ('Gent', 'Brugge') OR orders.nummer BETWEEN 100 AND 200) "
            "ORDER BY orders.nummer DESC";
        QCOMPARE(normalised(design.sql()), expected);

        // Unticking a sorted field keeps it for the sort; an unsorted one goes.
        design.setFieldOutput(orders, "nummer", false);
        design.setFieldOutput(klanten, "naam", false);
        QCOMPARE(design.model().columns.size(), size_t(1));
        QVERIFY(!design.isFieldOutput(orders, "nummer"));

        // Removing the first box shifts orders from index 1 to 0. The join goes with the box, and
        // the remaining column must point to the new index.
        design.removeTable(klanten);
        QCOMPARE(design.tableCount(), 1);
        QVERIFY(design.model().joins.empty());
        QCOMPARE(design.model().columns.size(), size_t(1));
        QCOMPARE(design.columnTable(design.model().columns[0]), 0);
    }

    void secondBoxOfATableGetsAnAlias() {
        QueryDesign design;
        design.addTable("klanten", columnsNamed({"id", "naam"}));
        // Without an alias, a column could not tell the two boxes apart. The generated name is the
        // table name with a number, and columns of this box are written with it.
        const int second = design.addTable("klanten", columnsNamed({"id", "naam"}));
        QCOMPARE(design.table(second).alias, QString("klanten_1"));
        design.setFieldOutput(second, "naam", true);
        QCOMPARE(normalised(design.sql()), QString("SELECT klanten_1.naam FROM klanten, klanten klanten_1"));
        // A name of blanks only adds no box.
        QCOMPARE(design.addTable("  ", {}), -1);
    }

    void columnsFindTheirBoxes() {
        QueryDesign design;
        design.setFieldSource(fixtureFields);
        // The unqualified names can be placed only because the field source knows which table has
        // them: naam occurs only in klanten and nummer only in orders.
        design.setSql("SELECT naam, nummer, k.id, plaats + naam AS x FROM klanten k, orders");
        QVERIFY(design.isFieldOutput(0, "naam")); // the one table with such a field
        QVERIFY(design.isFieldOutput(1, "nummer"));
        QVERIFY(design.isFieldOutput(0, "id"));      // by alias
        QVERIFY(!design.isFieldOutput(0, "plaats")); // only in a calculated column
        design.setSql("SELECT * FROM klanten");
        QVERIFY(design.isFieldOutput(0, "*"));
    }

    void builderStateIsSavedAsText() {
        QueryDesign design;
        design.setFieldSource(fixtureFields);
        design.setSql("SELECT k.naam FROM klanten k INNER JOIN orders o ON k.id = o.klant_id");
        design.setTableGeometry(1, QRect(250, 40, 180, 120));
        const QString sql = design.sql();
        // Makes sure the text has a line break, or the replacement tested below would prove
        // nothing.
        QVERIFY(sql.contains('\n'));
        const QString state = saveBuilderState(design);
        // The state has one entry per line, so line breaks inside the SQL are stored as character
        // 1 and turned back on reading.
        QCOMPARE(state, "SQL=" + QString(sql).replace('\n', QChar(1)) + "\r\n" +
                            "TABLE_0=klanten,16,16,98,200\r\n" + "TABLE_1=orders,250,40,120,180");
        QCOMPARE(builderStateSql(state), sql);

        QueryDesign restored;
        restored.setFieldSource(fixtureFields);
        restoreBuilderState(restored, state);
        QCOMPARE(restored.sql(), sql);
        QCOMPARE(restored.tableGeometry(1), QRect(250, 40, 180, 120));

        // The builder opened on the text again keeps the boxes it has; a new table goes beside them.
        restored.setSql("SELECT * FROM orders o, klanten k, klanten");
        // Boxes follow their tables by name when the order changes. The second klanten finds no
        // box left to take over and is placed 40 beyond the rightmost edge: 250 + 180 + 40 = 470.
        QCOMPARE(restored.tableGeometry(0), QRect(250, 40, 180, 120));
        QCOMPARE(restored.tableGeometry(1), QRect(16, 16, 200, 98));
        QCOMPARE(restored.tableGeometry(2).topLeft(), QPoint(470, 16));
    }

    void builderStateRestores_data() {
        QTest::addColumn<QString>("state");
        QTest::addColumn<QRect>("first");
        QTest::addColumn<QRect>("second");
        // Default places: the first box starts at 16, 16 and the next one 40 to the right of it,
        // 16 + 200 + 40 = 256. Klanten with three fields is 98 high and orders with two is 80, a
        // difference of 18 for one field.
        const QRect placedFirst(16, 16, 200, 98);
        const QRect placedSecond(256, 16, 200, 80);
        // The literal must be broken after \x01: a hexadecimal escape takes every hex digit that
        // follows, so the F of FROM would become part of the character.
        QTest::newRow("multi-line SQL, names in any case")
            << "SQL=SELECT *\x01"
               "FROM klanten\x01"
               "  INNER JOIN orders ON klanten.id = orders.klant_id\r\n"
               "TABLE_0=KLANTEN,5,6,70,80\r\nTABLE_1=orders,100,200,90,120"
            << QRect(5, 6, 80, 70) << QRect(100, 200, 120, 90);
        // Unlike reopening SQL in a live design, restoring matches by name alone, so both boxes
        // end up at the place in TABLE_1, one on top of the other.
        QTest::newRow("a table named twice: every box of that name, the last line wins")
            << "SQL=SELECT * FROM klanten a, klanten "
               "b\r\nTABLE_0=klanten,1,2,30,40\r\nTABLE_1=klanten,300,20,110,160"
            << QRect(300, 20, 160, 110) << QRect(300, 20, 160, 110);
        // Two boxes mean that only TABLE_0 and TABLE_1 count. TABLE_2 does name an existing table,
        // yet klanten keeps its default place.
        QTest::newRow("a table the SQL lacks is ignored, as are lines beyond the boxes")
            << "SQL=SELECT * FROM klanten, "
               "orders\r\nTABLE_0=leveranciers,9,9,9,9\r\nTABLE_1=orders,50,60,70,80\r\n"
               "TABLE_2=klanten,1,1,1,1"
            << placedFirst << QRect(50, 60, 80, 70);
        QTest::newRow("lines in another order and LF alone")
            << "TABLE_1=orders,50,60,70,80\nSQL=SELECT * FROM klanten, orders" << placedFirst
            << QRect(50, 60, 80, 70);
        QTest::newRow("no state lines for the boxes")
            << "SQL=SELECT * FROM klanten, orders" << placedFirst << placedSecond;
    }
    void builderStateRestores() {
        QFETCH(QString, state);
        QueryDesign design;
        design.setFieldSource(fixtureFields);
        restoreBuilderState(design, state);
        QVERIFY(design.parsed());
        QCOMPARE(design.tableCount(), 2);
        QTEST(design.tableGeometry(0), "first");
        QTEST(design.tableGeometry(1), "second");
    }

    void builderStateWithoutIntegersFails_data() {
        // The SQL in these states reads and has the box the line is for, so the numbers are really
        // needed. A fraction or a missing number then fails as much as a word does.
        QTest::addColumn<QString>("line");
        QTest::newRow("not a number") << "TABLE_0=klanten,10,abc,100,150";
        QTest::newRow("a fraction") << "TABLE_0=klanten,10,20,100.5,150";
        QTest::newRow("missing") << "TABLE_0=klanten,10,20";
    }
    void builderStateWithoutIntegersFails() {
        QFETCH(QString, line);
        QueryDesign design;
        QVERIFY_THROWS_EXCEPTION(EConvertError,
                                 restoreBuilderState(design, "SQL=SELECT * FROM klanten\r\n" + line));
    }
};

// The test class is defined in a source file, so the code moc generates for it has to be included
// here, after the class.
QTEST_MAIN(TestQuerySql)
#include "test_querysql.moc"
