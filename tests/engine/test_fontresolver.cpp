/*
 * Checks which font file resolveFont picks for a FontSpec. Windows family names must lead to the
 * Liberation file of the same style, and a name without a match must still lead to a file that
 * exists. Qt Test runs a slot once per row of the function with the same name plus _data, so a new
 * case needs only a new row.
 */
#include "engine/output/fontresolver.h"

#include <QFileInfo>
#include <QTest>

using namespace ordexa::engine;

class TestFontResolver : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void windowsFamiliesGetTheirLiberationFace_data() {
        QTest::addColumn<QString>("family");
        QTest::addColumn<bool>("bold");
        QTest::addColumn<bool>("italic");
        QTest::addColumn<QString>("expectedFile");
        QTest::newRow("Arial") << "Arial" << false << false << "LiberationSans-Regular.ttf";
        QTest::newRow("Arial bold italic") << "Arial" << true << true << "LiberationSans-BoldItalic.ttf";
        // Family names match regardless of case: "arial" with bold set must end at the Sans bold
        // file.
        QTest::newRow("arial in lower case") << "arial" << true << false << "LiberationSans-Bold.ttf";
        QTest::newRow("MS Sans Serif") << "MS Sans Serif" << false << false << "LiberationSans-Regular.ttf";
        QTest::newRow("Times New Roman")
            << "Times New Roman" << false << false << "LiberationSerif-Regular.ttf";
        QTest::newRow("Times New Roman bold")
            << "Times New Roman" << true << false << "LiberationSerif-Bold.ttf";
        QTest::newRow("Courier New") << "Courier New" << false << false << "LiberationMono-Regular.ttf";
        QTest::newRow("Courier New italic") << "Courier New" << false << true << "LiberationMono-Italic.ttf";
    }

    void windowsFamiliesGetTheirLiberationFace() {
        QFETCH(QString, family);
        QFETCH(bool, bold);
        QFETCH(bool, italic);
        QFETCH(QString, expectedFile);
        FontSpec spec;
        spec.family = family;
        spec.bold = bold;
        spec.italic = italic;
        const ResolvedFont font = resolveFont(spec);
        QCOMPARE(QFileInfo(font.file).fileName(), expectedFile);
        // A plain .ttf holds a single face, so its index is 0; higher numbers make sense only in
        // font collections.
        QCOMPARE(font.index, 0);
    }

    void unknownFamilyStillGivesAnInstalledFont_data() {
        QTest::addColumn<QString>("family");
        QTest::newRow("unknown") << "No Such Family 123";
        QTest::newRow("empty") << "";
        // Fontconfig reads colons and equals signs as pattern syntax. The row asks only for an
        // existing file, not for a particular face.
        QTest::newRow("pattern syntax in the name") << "Arial:weight=200:slant=100";
    }

    void unknownFamilyStillGivesAnInstalledFont() {
        QFETCH(QString, family);
        FontSpec spec;
        spec.family = family;
        QVERIFY(QFileInfo::exists(resolveFont(spec).file));
    }
};

QTEST_GUILESS_MAIN(TestFontResolver)
#include "test_fontresolver.moc"
