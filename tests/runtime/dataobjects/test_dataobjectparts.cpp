/*
 * Tests the parts of the data objects that need no database: SQLite dates, connection strings,
 * record filters, SQL parameters, the text forms of parameter and field lists, the linking of
 * master and detail fields, and reading a value by place and name. The tests call these parts
 * directly on values in memory and share no state, so their order does not matter. Data-driven
 * tests compare the outcome with a column of their row; list formats are written to text, read
 * back and compared. Malformed lists, filters and parameter values must raise an exception rather
 * than give a default.
 */
#include "runtime/dataobjects/connectionstring.h"
#include "runtime/dataobjects/fieldlist.h"
#include "runtime/dataobjects/fieldslink.h"
#include "runtime/dataobjects/kvnrows.h"
#include "runtime/dataobjects/queryparameters.h"
#include "runtime/dataobjects/recordfilter.h"
#include "runtime/dataobjects/sqlitemoments.h"
#include "support/exceptions.h"

#include <QDateTime>
#include <QTest>

using namespace ordexa;
using namespace ordexa::dataobjects;

class TestDataObjectParts : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // What an SQLite column declared as a date or time gives for its text.
    void sqliteMomentsFromDeclaredTypes_data() {
        QTest::addColumn<QString>("declared");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QVariant>("value"); // invalid: the text stays text
        // The declared type counts in any case, and with blanks around it, as " DateTime " below
        // shows.
        QTest::newRow("date") << "date"
                              << "2024-09-03" << QVariant(QDate(2024, 9, 3));
        // A DATE column gives a plain date when the time is midnight or absent. Any other time is
        // kept by giving a date with a time, as in the next row.
        QTest::newRow("date at midnight") << "DATE"
                                          << "2024-09-03 00:00:00" << QVariant(QDate(2024, 9, 3));
        QTest::newRow("date with a time")
            << "DATE"
            << "2024-09-03T10:15" << QVariant(QDateTime(QDate(2024, 9, 3), QTime(10, 15)));
        // This could be 3 September or 9 March, so it is not converted.
        QTest::newRow("date in another form") << "DATE"
                                              << "03/09/2024" << QVariant();
        QTest::newRow("datetime") << " DateTime "
                                  << "2024-09-03 10:15:30"
                                  << QVariant(QDateTime(QDate(2024, 9, 3), QTime(10, 15, 30)));
        // The reverse of the midnight case: a DATETIME column with only a date still gives a date
        // with a time, the start of that day.
        QTest::newRow("datetime of a date") << "DATETIME"
                                            << "2024-09-03" << QVariant(QDate(2024, 9, 3).startOfDay());
        // The words after TIMESTAMP do not stop the type from being recognised, and they do not
        // shift the time. The fraction .250 becomes 250 milliseconds.
        QTest::newRow("timestamp with zone")
            << "TIMESTAMP WITH TIME ZONE"
            << "2024-09-03 10:15:30.250" << QVariant(QDateTime(QDate(2024, 9, 3), QTime(10, 15, 30, 250)));
        QTest::newRow("time") << "TIME"
                              << "10:15" << QVariant(QTime(10, 15));
        // The type is recognised but the text is no time, so the outcome is invalid and not
        // midnight.
        QTest::newRow("time that is none") << "TIME"
                                           << "kwart over tien" << QVariant();
        QTest::newRow("text column") << "VARCHAR(10)"
                                     << "2024-09-03" << QVariant();
        // Starts like DATE but is another word, so no type is found and the text is not looked at.
        QTest::newRow("date-like type name") << "DATES"
                                             << "2024-09-03" << QVariant();
    }
    void sqliteMomentsFromDeclaredTypes() {
        QFETCH(QString, declared);
        QFETCH(QString, text);
        QFETCH(QVariant, value);
        const auto type = SqliteMoments::declaredType(declared);
        // Rows whose type must not be recognised are named in this condition: VARCHAR(10) through
        // CHAR, and DATES. A new row with another such type has to be added here too.
        QCOMPARE(type.has_value(), !declared.contains("CHAR") && declared != "DATES");
        QCOMPARE(type ? SqliteMoments::moment(*type, text) : QVariant(), value);
    }

    void connectionSettings_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("driver");
        QTest::addColumn<QString>("databaseName");
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("password");
        // A blank inside a value is kept; pairs end at the semicolon.
        QTest::newRow("sqlite") << "Provider=SQLite;Data Source=/tmp/a b.db"
                                << "QSQLITE"
                                << "/tmp/a b.db"
                                << ""
                                << "";
        // Keys and the provider count in any case, and blanks after a semicolon are dropped.
        // Braces let a value hold a semicolon and are not part of the value.
        QTest::newRow("postgresql") << "provider=postgresql; Host=db; Port=5433; Database=erp; User ID=jan; "
                                       "Password={x;y}"
                                    << "QPSQL"
                                    << "erp"
                                    << "jan"
                                    << "x;y";
        // Without a Provider the string goes to ODBC. One that names a Driver is handed over whole
        // as the database name.
        QTest::newRow("odbc driver") << "Driver=SQLite3;Database=/tmp/x.db"
                                     << "QODBC"
                                     << "Driver=SQLite3;Database=/tmp/x.db"
                                     << ""
                                     << "";
        // One that names a DSN is taken apart instead: the data source, UID and PWD each go to a
        // setting of their own.
        QTest::newRow("odbc dsn") << "DSN=erp;UID=jan;PWD=geheim"
                                  << "QODBC"
                                  << "erp"
                                  << "jan"
                                  << "geheim";
    }
    void connectionSettings() {
        QFETCH(QString, text);
        const SqlConnectionSettings settings = sqlConnectionSettings(text);
        // QTEST compares with the column of that name in the current row.
        QTEST(settings.driver, "driver");
        QTEST(settings.databaseName, "databaseName");
        QTEST(settings.user, "user");
        QTEST(settings.password, "password");
    }

    void maskedHidesEveryPassword_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("masked");
        QTest::newRow("plain") << "Host=h;Password=abc;Port=1"
                               << "Host=h;Password=***;Port=1";
        // The semicolon inside the braces belongs to the password. Masking only up to the first
        // semicolon would leave its second half readable.
        QTest::newRow("braces") << "PWD={a;b};UID=u"
                                << "PWD=***;UID=u";
        // No semicolon follows the last pair, so the mask has to run to the end of the text.
        QTest::newRow("last, lower case") << "DSN=x;pwd=secret"
                                          << "DSN=x;pwd=***";
        // A string without a password comes back unchanged.
        QTest::newRow("none") << "Provider=SQLite;Data Source=x"
                              << "Provider=SQLite;Data Source=x";
    }
    void maskedHidesEveryPassword() {
        QFETCH(QString, text);
        QTEST(ConnectionString::masked(text), "masked");
    }

    void filter_data() {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<bool>("matches");
        // The record: Naam 'Jansen', Plaats 'Gent', Bedrag 150 (a number), Datum 2024-03-01, Leeg null.
        QTest::newRow("equal text, any case") << "Plaats = 'GENT'" << true;
        QTest::newRow("not equal") << "Plaats <> 'Gent'" << false;
        QTest::newRow("number") << "Bedrag > 100" << true;
        // A number in quotes still compares with the number field: 150 is not at most 100.
        QTest::newRow("number as text") << "Bedrag <= '100'" << false;
        QTest::newRow("and") << "Plaats = 'Gent' AND Bedrag < 100" << false;
        // The first part holds through 150 >= 150, as the limit itself counts.
        QTest::newRow("or with parentheses")
            << "(Plaats = 'Brugge' OR Bedrag >= 150) AND Naam = 'Jansen'" << true;
        // The star and the percent sign both stand for any run of characters, so 'Jan*' fits
        // Jansen and so does '%ns%' below.
        QTest::newRow("like star") << "Naam LIKE 'Jan*'" << true;
        QTest::newRow("like percent both ends") << "Naam LIKE '%ns%'" << true;
        QTest::newRow("like no match") << "Naam LIKE 'Pe%'" << false;
        // Dates stand between number signs, with the year first.
        QTest::newRow("date") << "Datum >= #2024-02-28#" << true;
        // Unlike in SQL, a comparison with NULL tests for a missing value by itself: = holds for a
        // null field and <> for a filled one.
        QTest::newRow("null") << "Leeg = NULL" << true;
        QTest::newRow("not null") << "Naam <> NULL" << true;
        QTest::newRow("bracketed name") << "[Plaats] = 'Gent'" << true;
        // Two quotes inside a text stand for one, so this compares with Jan'sen, which is not
        // Jansen.
        QTest::newRow("doubled quote") << "Naam = 'Jan''sen'" << false;
        // AND binds more tightly than OR. The left pair fails as 150 is not below 0, and the last
        // condition alone makes the whole true; grouping the OR first would give false.
        QTest::newRow("or after and") << "Bedrag < 0 AND Naam = 'x' OR Plaats = 'Gent'" << true;
        // Long chains and the deepest parentheses allowed: no stack overflow.
        QTest::newRow("300000 ands") << QStringList(300000, "Bedrag > 1").join(" AND ") << true;
        // Only the last of the 300001 conditions holds, so the chain has to be followed to its
        // end. The operator is in lower case here, which counts as well.
        QTest::newRow("300000 ors, one holds")
            << QStringList(300000, "Bedrag < 1").join(" or ") + " or Bedrag = 150" << true;
        // Exactly the limit; one more is refused in badFilterSaysWhat.
        QTest::newRow("100 parentheses") << QString(100, '(') + "Naam = 'Jansen'" + QString(100, ')') << true;
    }
    void filter() {
        QFETCH(QString, filter);
        const QVariantMap record{{"naam", "Jansen"},
                                 {"plaats", "Gent"},
                                 {"bedrag", 150},
                                 {"datum", QDate(2024, 3, 1)},
                                 {"leeg", QVariant()}};
        // The filter asks for a field as it is written there, such as Plaats. The record has lower
        // case keys, so the lookup lowers the name first.
        QTEST(RecordFilter::parse(filter).matches(
                  [&](const QString& field) { return record.value(field.toLower()); }),
              "matches");
    }

    void badFilterSaysWhat_data() {
        QTest::addColumn<QString>("filter");
        QTest::newRow("no value") << "Naam =";
        QTest::newRow("no operator") << "Naam 'x'";
        QTest::newRow("open parenthesis") << "(Naam = 'x'";
        QTest::newRow("open quote") << "Naam = 'x";
        QTest::newRow("bad date") << "Datum = #morgen#";
        // A complete condition is not enough: the parser has to reach the end of the text, and a
        // word left over is an error.
        QTest::newRow("trailing") << "Naam = 'x' Plaats";
        QTest::newRow("101 parentheses") << QString(101, '(') + "Naam = 'x'" + QString(101, ')');
        // The refusal has to come when the limit is passed, before 100000 levels of nesting could
        // fill the stack.
        QTest::newRow("100000 parentheses") << QString(100000, '(') + "Naam = 'x'" + QString(100000, ')');
    }
    void badFilterSaysWhat() {
        QFETCH(QString, filter);
        try {
            RecordFilter::parse(filter);
            QFAIL("the filter should be refused");
        } catch (const EDatabaseError& error) {
            // The message must hold the whole filter, even the longest one here, so that its
            // author can recognise it.
            QVERIFY(error.message().contains(filter));
        }
    }

    void sqlParameters() {
        // Has the three places where a colon starts no parameter: inside quotes, in a comment up
        // to the end of its line, and doubled as the type cast of PostgreSQL.
        const QString sql = "SELECT * FROM t WHERE a = :Klant AND b = ':niet' AND c = :klant -- :ook niet\n"
                            "AND d::text = :Datum";
        // Names are listed once, in order of appearance. Klant and klant are the same parameter,
        // and the first spelling stays.
        QCOMPARE(sqlParameterNames(sql), QStringList({"Klant", "Datum"}));
        const PositionalSql positional = positionalSql(sql);
        // Here a repeated parameter stays in the list, because the names go with the question
        // marks one for one: the third name belongs to the third mark.
        QCOMPARE(positional.names, QStringList({"Klant", "klant", "Datum"}));
        QCOMPARE(positional.sql,
                 QString("SELECT * FROM t WHERE a = ? AND b = ':niet' AND c = ? -- :ook niet\n"
                         "AND d::text = ?"));
    }

    void paramListRoundTripAndRange() {
        // The first expression holds a vertical bar itself, the sign that also separates the parts
        // of the text form, and must survive the round trip.
        const std::vector<QueryParam> params{
            {"Klant", ParamType::Integer, ParamKind::Expression, "[Job.\"Nr\"] | 1"},
            {"Stad", ParamType::String, ParamKind::MasterValue, ""}};
        QCOMPARE(parseParamList(paramListText(params)), params);
        // An impossible number in the second part is a range error, while one in the third part is
        // a conversion error.
        QVERIFY_THROWS_EXCEPTION(ERangeError, parseParamList("x|11|1|"));
        QVERIFY_THROWS_EXCEPTION(EConvertError, parseParamList("x|1|2|"));
        // Parameters follow the SQL: :stad finds Stad in any case and keeps its kind, Klant is not
        // in the SQL and drops out, and :nieuw is new and starts as a String.
        const auto merged = paramsForSql("SELECT :stad, :nieuw", params);
        QCOMPARE(merged.size(), size_t(2));
        QCOMPARE(merged[0].kind, ParamKind::MasterValue);
        QCOMPARE(merged[1].type, ParamType::String);
    }

    void paramValues_data() {
        // The type travels as an int and is cast back in the test, so the enum needs no
        // registration as a Qt meta type.
        QTest::addColumn<int>("type");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QVariant>("bound");
        // A placeholder has to convert like any other value of its type: the one for a date gives
        // 1 January 2001, the one for a time gives midnight.
        QTest::newRow("date placeholder")
            << int(ParamType::Date) << QVariant(designPlaceholder(ParamType::Date))
            << QVariant(QDate(2001, 1, 1));
        QTest::newRow("time placeholder")
            << int(ParamType::Time) << QVariant(designPlaceholder(ParamType::Time)) << QVariant(QTime(0, 0));
        // A blank before the number does no harm, and the outcome is a 64-bit integer although the
        // parameter is an Integer.
        QTest::newRow("integer text") << int(ParamType::Integer) << QVariant(" 42") << QVariant(qint64(42));
        // The highest number of 16 bits must still be accepted, also when it comes as a floating
        // point value.
        QTest::newRow("word from number")
            << int(ParamType::Word) << QVariant(65535.0) << QVariant(qint64(65535));
        QTest::newRow("boolean placeholder") << int(ParamType::Boolean) << QVariant("0") << QVariant(false);
        QTest::newRow("string from number") << int(ParamType::String) << QVariant(7) << QVariant("7");
    }
    void paramValues() {
        QFETCH(int, type);
        QFETCH(QVariant, value);
        QTEST(paramValue(ParamType(type), value), "bound");
    }

    void paramValueRefusesWhatIsNotOfItsType() {
        // A Smallint ends at 32767, so 40000 is refused and not wrapped round to a negative
        // number.
        QVERIFY_THROWS_EXCEPTION(EConvertError, paramValue(ParamType::Smallint, 40000));
        QVERIFY_THROWS_EXCEPTION(EConvertError, paramValue(ParamType::Date, "gisteren"));
        QVERIFY_THROWS_EXCEPTION(EConvertError, paramValue(ParamType::Float, "veel"));
    }

    void fieldListRoundTrip() {
        // One field leaves its last four parts empty and the other fills all eight, two of them
        // with semicolon lists, so both forms are read back.
        const std::vector<PersistentField> fields{
            {data::FieldType::Integer, "Nummer", false, 0, {}, {}, {}, {}},
            {data::FieldType::String, "Klant", true, 40, "KlantId;Land", "Klanten", "Id;Land", "Naam"}};
        QCOMPARE(parseFieldList(fieldListText(fields)), fields);
        // The first part must be a known field type.
        QVERIFY_THROWS_EXCEPTION(EConvertError, parseFieldList("Vreemd|X|0|0"));
        // The 1 in the third part asks for the four further parts, which are not there.
        QVERIFY_THROWS_EXCEPTION(EConvertError, parseFieldList("String|X|1|0"));
    }

    void fieldsLinkPairsByPosition() {
        // Starts with Id linked. Only the master field is given, so its partner is the first
        // detail field, KlantId.
        FieldsLink link("Id", {"KlantId", "Land", "Nummer"}, {"Id", "Land", "Naam"});
        QCOMPARE(link.joined().size(), size_t(1));
        QCOMPARE(link.joined()[0].detail, QString("KlantId"));
        // KlantId is taken, so the next detail field in the list has its turn.
        QCOMPARE(link.selectableDetailField(), QString("Land"));
        QCOMPARE(link.remainingMasterFields(), QStringList({"Land", "Naam"}));
        QVERIFY(!link.canAdd("Land", "Nummer")); // only the first remaining detail field
        QVERIFY(link.canAdd("Land", "Land"));
        // Takes only the master field; the detail field is the one whose turn it is. Now Id goes
        // with KlantId and Land with Land, which leaves Nummer.
        link.add("Land");
        QCOMPARE(link.masterFields(), QString("Id;Land"));
        QCOMPARE(link.remainingDetailFields(), QStringList({"Nummer"}));
        // Drops the link given to the constructor too, so the turn goes back to the first detail
        // field.
        link.clear();
        QCOMPARE(link.masterFields(), QString());
        QCOMPARE(link.selectableDetailField(), QString("KlantId"));
    }

    // A field's kept place reads its value only while the field there has that name, in the
    // rows as fetched and as a data object's persistent fields order them.
    void valueIfNamedChecksThePlace() {
        data::MemoryDataset rows({{"Nummer", data::FieldType::Integer}, {"Naam", data::FieldType::String}});
        rows.appendRecord({7, "Jansen"});
        QCOMPARE(rows.valueIfNamed(1, "Naam"), std::optional<QVariant>(QString("Jansen")));
        // Place 0 holds Nummer and place 2 lies past the last field. Both give no value at all,
        // which is not the same as a null value.
        QCOMPARE(rows.valueIfNamed(0, "Naam"), std::nullopt);
        QCOMPARE(rows.valueIfNamed(2, "Naam"), std::nullopt);
        KvnRows shown;
        // The persistent fields hold only Naam, so it moves from place 1 in the fetched rows to
        // place 0 here.
        shown.open(rows, {{data::FieldType::String, "Naam", false, 0, {}, {}, {}, {}}}, {});
        QCOMPARE(shown.valueIfNamed(0, "Naam"), std::optional<QVariant>(QString("Jansen")));
        QCOMPARE(shown.valueIfNamed(1, "Naam"), std::nullopt);
        // A negative place gives no value either, so a caller need not test for it first.
        QCOMPARE(shown.valueIfNamed(-1, "Naam"), std::nullopt);
        // Without persistent fields the fetched order shows through again, and Nummer is back at
        // place 0.
        shown.open(rows, {}, {});
        QCOMPARE(shown.valueIfNamed(0, "Naam"), std::nullopt);
        QCOMPARE(shown.valueIfNamed(0, "Nummer"), std::optional<QVariant>(7));
        // There is one record, at position 0, so this moves past the end. The name at place 0
        // still fits, so the answer is a null value and not a missing one.
        shown.moveTo(1);
        QCOMPARE(shown.valueIfNamed(0, "Nummer"), std::optional<QVariant>(QVariant()));
    }
};

QTEST_MAIN(TestDataObjectParts)
#include "test_dataobjectparts.moc"
