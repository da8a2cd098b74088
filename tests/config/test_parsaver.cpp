/*
 * Checks how a TzrParSaver writes the state of a dialog's controls to the registry store and reads
 * it back. Form builds a small dialog and maps its controls to sections and value names. The
 * helpers stored and store reach the same keys without the saver, so saving and loading can be
 * checked apart from each other. Before each test init empties the folder that holds the store, so
 * whatever a test wants loaded has to be stored before it calls Load. One test switches the
 * registry off and follows the values into an ini file instead.
 */
#include "config/parsaver.h"
#include "config/registrystore.h"
#include "config/widgets/checklistbox.h"
#include "config/widgets/directoryedit.h"
#include "config/widgets/widgetbindings.h"
#include "support/formatsettings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>

using namespace ordexa;

namespace {

// The closing backslash lets a section name be appended directly. With an empty section the path
// stands for the Ordexa key itself, which is where a control mapped without a section is looked
// up.
const QString kSetupKey = QStringLiteral("\\SOFTWARE\\Korvane\\Ordexa\\");

// A dialog like the setup dialog: its controls at their design-time values and a saver that maps them.
struct Form {
    // Has to stay the first member: the initialisers below pass its address as parent, and members
    // are initialised in the order of declaration. As parent it also deletes the controls and the
    // saver, so Form needs no destructor.
    QWidget widget;
    QLineEdit* path = new QLineEdit(&widget);
    QCheckBox* errors = new QCheckBox(&widget);
    QDoubleSpinBox* pica = new QDoubleSpinBox(&widget);
    QComboBox* duplex = new QComboBox(&widget);
    DirectoryEdit* layouts = new DirectoryEdit(&widget);
    CheckListBox* checks = new CheckListBox(&widget);
    QLabel* label = new QLabel(&widget);
    QPlainTextEdit* memo = new QPlainTextEdit(&widget);
    QLineEdit* unsectioned = new QLineEdit(&widget);
    QLineEdit* unmapped = new QLineEdit(&widget);
    TzrParSaver* saver = new TzrParSaver(&widget);
    QStringList errorsSeen;

    Form() {
        widget.setObjectName(QStringLiteral("frmSetup"));
        // The mapping given to SetComps refers to controls by object name, so a name changed here
        // must change there too. edtFree appears there as EDTFREE, in another case and with
        // nothing after the equals sign.
        const std::pair<QWidget*, const char*> names[] = {
            {path, "edtPath"},          {errors, "cbToonFoutmeldingen"},
            {pica, "edtPica"},          {duplex, "cbDuplex"},
            {layouts, "edtLayoutPath"}, {checks, "clbChecks"},
            {label, "lblCaption"},      {memo, "mMemo"},
            {unsectioned, "edtLoose"},  {unmapped, "edtFree"}};
        for (auto [w, name] : names)
            w->setObjectName(QString::fromLatin1(name));
        errors->setChecked(true);
        // A spin box clamps what it is given to its range, so a test value outside 0 to 30 would
        // come back altered. The values used here, 10.5, 11 and 12.5, fit.
        pica->setRange(0, 30);
        pica->setValue(11);
        // The last item is empty on purpose: saving writes it as an empty value, while loading
        // takes an empty value for the end of the list.
        duplex->addItems({QStringLiteral("Enkelzijdig"), QStringLiteral("Dubbelzijdig  Verticaal"),
                          QStringLiteral("Dubbelzijdig  Horizontaal"), QString()});
        // A combo box selects its first item when items are added to an empty one. This takes the
        // selection back, so the design state has no choice and an index found after a load comes
        // from the store.
        duplex->setCurrentIndex(-1);
        checks->setItems({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
        label->setText(QStringLiteral("Caption"));
        // Together with the company Korvane this name leads the saver to the key in kSetupKey. If
        // the two drift apart, stored and store look at another key than the saver does.
        saver->SetFileName(QStringLiteral("Ordexa"));
        saver->SetUseRegistry(true);
        // An entry reads control=section|name, and the saver adds an ending that depends on the
        // control's class: edtPath=Setup|ImportPath becomes the value ImportPath_TEXT in Setup.
        // edtLoose has no bar and so no section.
        saver->SetComps({QStringLiteral("edtPath=Setup|ImportPath"),
                         QStringLiteral("cbToonFoutmeldingen=Setup|ToonFoutmeldingen"),
                         QStringLiteral("edtPica=Text|PicaSize"), QStringLiteral("cbDuplex=KVT|Duplex"),
                         QStringLiteral("edtLayoutPath=kvx|LayoutPath"),
                         QStringLiteral("clbChecks=Test|Checks"), QStringLiteral("lblCaption=Test|Label"),
                         QStringLiteral("mMemo=Test|Memo"), QStringLiteral("edtLoose=Loose"),
                         QStringLiteral("EDTFREE=")});
        // Collects the messages so that tests can count them. The callback holds this, so a Form
        // must stay where it was built while its saver is in use.
        saver->SetOnError([this](QObject*, const Exception& e) { errorsSeen << e.message(); });
    }
};

// Compares names exactly, case included, which also pins the spelling the saver writes. The
// fallback text tells a value that is missing from one that is stored empty, as Duplex_TEXT is
// after a save without a selection.
QString stored(const QString& section, const QString& name) {
    for (const auto& value : RegistryStore().readKey(kSetupKey + section).values)
        if (value.name == name)
            return value.data;
    return QStringLiteral("<absent>");
}

// Writes past the saver, so a test can place data as another program or a hand edit might leave
// it, such as a check state of 2 or a list with a gap.
void store(const QString& section, const QString& name, const QString& data) {
    RegistryStore().writeString(kSetupKey + section, name, data);
}

} // namespace

// Each test builds its own Form, and tests that load what was saved build a second one, so that a
// value found there comes from the store and not from a control that still holds it.
class TestParSaver : public QObject {
    Q_OBJECT

    QTemporaryDir m_config;

private Q_SLOTS:
    // Runs once before the first test. It registers the bindings for the widget classes that the
    // Form controls are made of.
    void initTestCase() { registerWidgetBindings(); }

    // The folder keeps its path through the whole run; its contents go before each test. Without
    // that, values saved by one test would turn up in the next, and emptyStoreKeepsDesignValues
    // would depend on the order of the tests.
    void init() {
        QDir(m_config.path()).removeRecursively();
        QDir().mkpath(m_config.path());
        qputenv("XDG_CONFIG_HOME", m_config.path().toUtf8());
    }

    void saveWritesTheValueNamesOfTheClassTable() {
        // Floats are written with the current decimal separator, so this scope is what makes 10.5
        // come out as "10,5" below.
        DecimalSeparatorScope comma(u',');
        Form form;
        form.path->setText(QStringLiteral("/jobs"));
        form.pica->setValue(10.5);
        form.layouts->setText(QStringLiteral("/layouts"));
        form.checks->setStates({1, 0, -1});
        form.memo->setPlainText(QStringLiteral("one\ntwo"));
        form.unsectioned->setText(QStringLiteral("loose"));
        form.unmapped->setText(QStringLiteral("free"));
        form.saver->Save();

        QCOMPARE(stored("Setup", "ImportPath_TEXT"), QStringLiteral("/jobs"));
        QCOMPARE(stored("Setup", "ToonFoutmeldingen_CHECKED"), QStringLiteral("1"));
        QCOMPARE(stored("Text", "PicaSize_VALUE"), QStringLiteral("10,5"));
        QCOMPARE(stored("KVT", "Duplex_ITEMS_0"), QStringLiteral("Enkelzijdig"));
        // The fourth item is empty but stored: were it missing, the helper would return "<absent>"
        // and the comparison would fail. The same goes for the text of the combo box on the next
        // line.
        QCOMPARE(stored("KVT", "Duplex_ITEMS_3"), QString());
        QCOMPARE(stored("KVT", "Duplex_TEXT"), QString());
        QCOMPARE(stored("kvx", "LayoutPath_TEXT"), QStringLiteral("/layouts"));
        QCOMPARE(stored("Test", "Checks_ITEMS_2"), QStringLiteral("c"));
        QCOMPARE(stored("Test", "Checks_ITEMS_STATE_0"), QStringLiteral("1"));
        QCOMPARE(stored("Test", "Checks_ITEMS_STATE_2"), QStringLiteral("-1"));
        QCOMPARE(stored("Test", "Label_CAPTION"), QStringLiteral("Caption"));
        QCOMPARE(stored("Test", "Label_FONT_FontStyleBold"), QStringLiteral("0"));
        QCOMPARE(stored("Test", "Memo_LINES_1"), QStringLiteral("two"));
        QCOMPARE(stored("", "Loose_TEXT"), QStringLiteral("loose"));
        // An entry with nothing after the equals sign gives the control no value, although it
        // holds the text "free".
        QCOMPARE(stored("Setup", "Free_TEXT"), QStringLiteral("<absent>"));
        // This form's Strings were never filled, and a save must then leave no key named after the
        // form.
        QVERIFY(!RegistryStore().keyExists(kSetupKey + QStringLiteral("zrParSaver_frmSetup")));
    }

    void loadRestoresWhatWasSaved() {
        Form saved;
        saved.path->setText(QStringLiteral("/jobs"));
        // The opposite of the design value, so an unchecked box in the second form can only come
        // from the store.
        saved.errors->setChecked(false);
        saved.duplex->setCurrentIndex(2);
        saved.checks->setStates({0, 1, 0});
        saved.memo->setPlainText(QStringLiteral("one\ntwo"));
        saved.saver->Strings() = {QStringLiteral("s1"), QStringLiteral("s2")};
        saved.saver->Save();

        Form loaded;
        loaded.saver->Load();
        QCOMPARE(loaded.path->text(), QStringLiteral("/jobs"));
        QVERIFY(!loaded.errors->isChecked());
        QCOMPARE(loaded.pica->value(), 11.0);
        // The list's fourth item is empty: a reload restores the first three.
        QCOMPARE(loaded.duplex->count(), 3);
        QCOMPARE(loaded.duplex->currentIndex(), 2);
        QCOMPARE(loaded.checks->states(), QList<int>({0, 1, 0}));
        QCOMPARE(loaded.memo->toPlainText(), QStringLiteral("one\ntwo"));
        // Strings belong to the saver rather than to a control, yet they are saved and loaded
        // along with the controls.
        QCOMPARE(loaded.saver->Strings(), QStringList({QStringLiteral("s1"), QStringLiteral("s2")}));
        QVERIFY(loaded.errorsSeen.isEmpty());
    }

    void emptyStoreKeepsDesignValues() {
        Form form;
        // Strings follow another rule than the controls: with nothing stored, Load clears them,
        // while a control without stored values keeps what it has. The combo box keeps its four
        // items too, as a missing list is not read as an empty one.
        form.saver->Strings() = {QStringLiteral("old")};
        form.saver->Load();
        QVERIFY(form.errors->isChecked());
        QCOMPARE(form.pica->value(), 11.0);
        QCOMPARE(form.duplex->count(), 4);
        QCOMPARE(form.path->text(), QString());
        QVERIFY(form.saver->Strings().isEmpty());
        QCOMPARE(form.checks->states(), QList<int>({0, 0, 0}));
    }

    void listStopsAtItsFirstEmptyItem() {
        store("KVT", "Duplex_ITEMS_0", "first");
        store("KVT", "Duplex_ITEMS_1", "");
        store("KVT", "Duplex_ITEMS_2", "third");
        Form form;
        form.saver->Load();
        // Item 0 is read, the empty item 1 ends the list and "third" is not reached. The one item
        // found replaces the four of the design.
        QCOMPARE(form.duplex->count(), 1);
        QCOMPARE(form.duplex->itemText(0), QStringLiteral("first"));
    }

    void floatsLoadWithEitherSeparator_data() {
        // The row name gives the stored separator first and that of the system second. Both unlike
        // pairs are covered, so the text is not read by the system's separator alone.
        QTest::addColumn<QString>("systemSeparator");
        QTest::addColumn<QString>("storedText");
        QTest::newRow("comma on a point system") << "."
                                                 << "12,5";
        QTest::newRow("point on a comma system") << ","
                                                 << "12.5";
        QTest::newRow("same separator") << ","
                                        << "12,5";
    }

    void floatsLoadWithEitherSeparator() {
        QFETCH(QString, systemSeparator);
        QFETCH(QString, storedText);
        DecimalSeparatorScope system(systemSeparator.at(0));
        store("Text", "PicaSize_VALUE", storedText);
        Form form;
        form.saver->Load();
        QCOMPARE(form.pica->value(), 12.5);
        // The separator is shared by the program, so a load that accepts the other one must leave
        // the setting as it found it.
        QCOMPARE(formatSettings().decimalSeparator, systemSeparator.at(0));
        QVERIFY(form.errorsSeen.isEmpty());
    }

    void checkStatesOtherThanZeroOrOneLoadGreyed() {
        store("Test", "Checks_ITEMS_STATE_0", "2");
        store("Test", "Checks_ITEMS_STATE_1", "-1");
        Form form;
        form.checks->setStates({1, 1, 1});
        form.saver->Load();
        // The stored 2 and -1 both load as -1. The third item has no stored state and drops from 1
        // to 0, so a load does not keep the earlier state of an item it finds nothing for.
        QCOMPARE(form.checks->states(), QList<int>({-1, -1, 0}));
    }

    void fontBoldFalseKeepsEarlierStyle() {
        store("Test", "Label_FONT_FontName", "Courier New");
        store("Test", "Label_FONT_FontSize", "14");
        // The colour is a number whose lowest byte is red: 255 gives full red without green or
        // blue, which the test compares with Qt::red.
        store("Test", "Label_FONT_FontColor", "255");
        store("Test", "Label_FONT_FontStyleBold", "0");
        store("Test", "Label_FONT_FontStyleUnderline", "1");
        Form form;
        QFont italic = form.label->font();
        italic.setItalic(true);
        form.label->setFont(italic);
        form.saver->Load();
        QCOMPARE(form.label->font().family(), QStringLiteral("Courier New"));
        QCOMPARE(form.label->font().pointSize(), 14);
        QVERIFY(form.label->font().italic());
        QVERIFY(form.label->font().underline());
        QCOMPARE(form.label->palette().color(QPalette::WindowText), QColor(Qt::red));

        // Bold stored as 1 replaces the earlier style, so the italic set by hand is lost, whereas
        // 0 left it alone. Underline stays because its own stored 1 is applied as well.
        store("Test", "Label_FONT_FontStyleBold", "1");
        form.saver->Load();
        QVERIFY(form.label->font().bold());
        QVERIFY(!form.label->font().italic());
        QVERIFY(form.label->font().underline());
    }

    void savingAListRewritesItsSection() {
        store("KVT", "Duplex_ITEMS_7", "stale");
        store("KVT", "Other", "mentions Duplex_ITEMS_ in its text");
        store("KVT", "OEM_CHECKED", "1");
        RegistryStore().writeString(kSetupKey + QStringLiteral("KVT"), QStringLiteral("Keep"),
                                    QStringLiteral("x"));
        Form form;
        form.saver->Save();
        QCOMPARE(stored("KVT", "Duplex_ITEMS_7"), QStringLiteral("<absent>"));
        // Other disappears because its text contains Duplex_ITEMS_, although its name does not.
        // Values that mention the list in neither name nor text, here OEM_CHECKED and Keep,
        // survive.
        QCOMPARE(stored("KVT", "Other"), QStringLiteral("<absent>"));
        QCOMPARE(stored("KVT", "OEM_CHECKED"), QStringLiteral("1"));
        QCOMPARE(stored("KVT", "Keep"), QStringLiteral("x"));
    }

    void aFailingControlIsReportedAndTheRestLoads() {
        // A word where a colour number is expected. The failure reaches the error callback once,
        // with the offending text in it, and does not keep the import path from loading.
        store("Test", "Label_COLOR", "red");
        store("Setup", "ImportPath_TEXT", "/jobs");
        Form form;
        form.saver->Load();
        QCOMPARE(form.errorsSeen.size(), 1);
        QVERIFY(form.errorsSeen[0].contains(QStringLiteral("red")));
        QCOMPARE(form.path->text(), QStringLiteral("/jobs"));
    }

    void handEditedErrorsAreReported() {
        RegistryStore registry;
        const QString file = registry.keyFile(kSetupKey + QStringLiteral("Setup"));
        QDir().mkpath(QFileInfo(file).path());
        QFile broken(file);
        QVERIFY(broken.open(QIODevice::WriteOnly));
        broken.write("\"ImportPath_TEXT\"=\"/jobs\"\n\"ToonFoutmeldingen_CHECKED\"=\"0\n");
        broken.close();
        Form form;
        form.saver->Load();
        QCOMPARE(form.path->text(), QStringLiteral("/jobs"));
        QVERIFY(form.errors->isChecked());
        QCOMPARE(form.errorsSeen.size(), 1);
        QVERIFY(form.errorsSeen[0].contains(QStringLiteral("line 2")));
    }

    void iniFormBesideTheExecutable() {
        Form form;
        form.saver->SetUseRegistry(false);
        // With an empty file name the saver falls back on the name of the executable, here
        // test_parsaver, and FileName returns that name after the save.
        form.saver->SetFileName(QString());
        const QString expected =
            QCoreApplication::applicationDirPath() + QStringLiteral("/test_parsaver.ini");
        QCOMPARE(form.saver->IniFilePath(), expected);
        form.path->setText(QStringLiteral("/ini-jobs"));
        form.saver->Save();
        QCOMPARE(form.saver->FileName(), QStringLiteral("test_parsaver"));
        Form loaded;
        loaded.saver->SetUseRegistry(false);
        loaded.saver->SetFileName(QString());
        loaded.saver->Load();
        QCOMPARE(loaded.path->text(), QStringLiteral("/ini-jobs"));
        QFile ini(expected);
        QVERIFY(ini.open(QIODevice::ReadOnly));
        QVERIFY(ini.readAll().contains("[Setup]\nImportPath_TEXT=/ini-jobs\n"));
        // The ini file lies beside the executable, outside the folder that init empties, so the
        // test has to remove it itself.
        QFile::remove(expected);
    }

    void propertiesOfTheSaver() {
        Form form;
        QCOMPARE(form.saver->Version(), QStringLiteral("0.36"));
        QCOMPARE(form.saver->Company(), QStringLiteral("Korvane"));
        form.saver->SetRoot(TzrRegRootType::LOCAL_MACHINE);
        QCOMPARE(form.saver->Root(), TzrRegRootType::LOCAL_MACHINE);
        form.saver->SetUseRegistry(false);
        form.saver->SetRoot(TzrRegRootType::LOCAL_MACHINE);
        // Without the registry the root reads CURRENT_USER, even right after LOCAL_MACHINE was
        // asked for.
        QCOMPARE(form.saver->Root(), TzrRegRootType::CURRENT_USER);
    }
};

// Creates a QApplication, which the widgets in Form cannot do without. The moc file is included
// below because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(TestParSaver)
#include "test_parsaver.moc"
