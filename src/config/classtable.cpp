/*
 * Holds the table that tells which properties of a control class are saved and as what kind of
 * value. It starts with a built-in set of rows, and RegisterCompInfo appends to the same table;
 * CompInfoFor hands the rows of one class to the code that saves and loads controls. Class and
 * property names are upper-cased on the way in and class names again on lookup, so case does not
 * matter to callers.
 */
#include "config/classtable.h"

#include <QHash>
#include <initializer_list>

namespace ordexa {

namespace {

using Table = QHash<QString, QList<TzrCompInfo>>; // upper-cased class name -> rows

// Appends without looking for an existing row, so registering the same property twice gives two
// rows, and it is then handled twice. The first row for a class creates its list.
void add(Table& table, const QString& className, const QString& propName, ValueKind kind) {
    table[className.toUpper()].append({propName.toUpper(), kind});
}

void addForEach(Table& table, std::initializer_list<const char*> classes, const char* prop, ValueKind kind) {
    for (const char* className : classes)
        add(table, QString::fromLatin1(className), QString::fromLatin1(prop), kind);
}

Table standardTable() {
    using K = ValueKind;
    Table t;
    // The order of these two rows matters: loading the check states goes by the number of items
    // the control has, so the items must be filled in first.
    addForEach(t, {"TCHECKLISTBOX"}, "ITEMS", K::StringList);
    addForEach(t, {"TCHECKLISTBOX"}, "ITEMS", K::CheckStates);
    addForEach(t, {"TUPDOWN"}, "POSITION", K::Integer);
    addForEach(t, {"TLABEL"}, "CAPTION", K::String);
    addForEach(t, {"TLABEL"}, "COLOR", K::Integer);
    addForEach(t, {"TLABEL"}, "FONT", K::Font);
    addForEach(t, {"TEDIT", "TMASKEDIT"}, "TEXT", K::String);
    addForEach(t, {"TMEMO"}, "LINES", K::StringList);
    addForEach(t, {"TCHECKBOX", "TRADIOBUTTON"}, "CHECKED", K::Boolean);
    addForEach(t, {"TRADIOGROUP"}, "ITEMINDEX", K::Integer);
    addForEach(t, {"TFONTDIALOG"}, "FONT", K::Font);
    addForEach(t, {"TCOLORDIALOG"}, "COLOR", K::Integer);
    addForEach(t, {"TDATETIMEPICKER"}, "DATE", K::Float);
    addForEach(t, {"TDATETIMEPICKER"}, "TIME", K::Float);
    // Mixed case is fine here, since add() upper-cases the names.
    for (const char* list : {"TLISTBOX", "TciaLISTBOX", "TCOMBOBOX"}) {
        addForEach(t, {list}, "ITEMS", K::StringList);
        addForEach(t, {list}, "TEXT", K::String);
    }
    addForEach(t, {"TFILENAMEEDIT", "TDIRECTORYEDIT", "TDATEEDIT"}, "TEXT", K::String);
    addForEach(t, {"TRXSPINEDIT", "TCURRENCYEDIT"}, "VALUE", K::Float);
    addForEach(t, {"TFONTCOMBOBOX"}, "FONT", K::Font);
    addForEach(t, {"TCOLORCOMBOBOX"}, "COLORVALUE", K::Integer);
    addForEach(t, {"TRXCHECKLISTBOX"}, "ITEMS", K::StringList);
    addForEach(t, {"TCOMBOEDIT", "TadvDirectoryEdit", "TadvFileNameEdit", "TadvEditBtn"}, "TEXT", K::String);
    addForEach(t, {"TZRNUMINTEDIT"}, "VALUE", K::Integer);
    addForEach(t, {"TZRNUMCURREDIT", "TZRNUMSINGLE"}, "VALUE", K::Float);
    addForEach(t, {"TZRLISTNAMESBOX"}, "ITEMS", K::StringList);
    addForEach(t, {"TZRPRINTERCOMBOBOX"}, "TEXT", K::String);
    addForEach(t, {"TzrDirectoryListBox"}, "DIRECTORY", K::String);
    addForEach(t, {"TJVCOMBOEDIT", "TJVFILENAMEDIT", "TJVDIRECTORYEDIT", "TJVDATEEDIT"}, "TEXT", K::String);
    addForEach(t, {"TJVCALCEDIT"}, "VALUE", K::Float);
    addForEach(t, {"TJVEDIT"}, "TEXT", K::String);
    return t;
}

Table& table() {
    // Built at first use, so a registration made during static initialisation already finds the
    // built-in rows and lands after them.
    static Table t = standardTable();
    return t;
}

} // namespace

void RegisterCompInfo(const QString& className, const QString& propName, ValueKind kind) {
    add(table(), className, propName, kind);
}

QList<TzrCompInfo> CompInfoFor(const QString& className) {
    // A class without rows gives an empty list, and callers then store nothing for it. The list is
    // a copy, so later registrations do not change it.
    return table().value(className.toUpper());
}

} // namespace ordexa
