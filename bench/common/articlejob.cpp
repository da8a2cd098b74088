/*
 * Makes a test list of articles by arithmetic on the row number and writes it as an XML rowset job
 * file or as plain text. Both writers loop over the rows and get each article through one
 * generator, so they need no shared state. They collect the text in a buffer that goes to disk in
 * pieces, and the target file appears only on commit. The remaining functions turn a bench's
 * arguments into row counts and print the result table.
 */
#include "articlejob.h"

#include "childrun.h"

#include <QFile>
#include <QSaveFile>
#include <cstdio>

namespace {

// Leaves the root, the schema and its element type open; writeArticleJob adds the fields and then
// closes them.
const char* const kHeader = "<xml xmlns:s='uuid:BDC6E3F0-6DA3-11d1-A2A3-00AA00C14882'\n"
                            "\txmlns:dt='uuid:C2F41010-65B3-11d1-A29F-00AA00C14882'\n"
                            "\txmlns:rs='urn:schemas-microsoft-com:rowset'\n"
                            "\txmlns:z='#RowsetSchema'>\n"
                            "<s:Schema id='RowsetSchema'>\n"
                            "\t<s:ElementType name='row' content='eltOnly'>\n";

// The order here gives each field its rs:number, from 1. The names must match the attributes that
// row() writes.
const char* const kFields[][2] = {
    {"LayoutFile", "string"},   {"Groep", "string"},       {"Artikel", "string"},
    {"Omschrijving", "string"}, {"Eenheid", "string"},     {"Aantal", "int"},
    {"Bedrag", "fixed.14.4"},   {"Leverancier", "string"}, {"EAN", "string"},
};

const char* const kGroups[] = {"Kantoorartikelen", "Papierwaren", "Schrijfwaren", "Archivering",
                               "Verpakking",       "Catering",    "Schoonmaak",   "Computerbenodigdheden"};
const char* const kThings[] = {"Balpen",      "Potlood",     "Markeerstift",  "Ordner",
                               "Snelhechter", "Envelop",     "Kopieerpapier", "Notitieblok",
                               "Nietmachine", "Plakband",    "Koffiebeker",   "Printcartridge",
                               "Etiket",      "Archiefdoos", "Pennenbak",     "Schaar"};
const char* const kKinds[] = {"blauw", "zwart",      "rood",        "groen",     "A4",
                              "A5",    "gerecycled", "extra sterk", "navulbaar", "wit"};
const char* const kUnits[] = {"stuk", "doos", "pak", "rol", "set"};
// The ampersand is already escaped because row() pastes values into XML as they are. A bare & or a
// single quote in these tables would break the job file.
const char* const kSuppliers[] = {"Groothandel Noord B.V.", "Papier &amp; Co", "Kantoorgemak Zuid",
                                  "De Schrijfhoek"};

template <size_t N> const char* pick(const char* const (&list)[N], int i) {
    return list[size_t(i) % N];
}

// One generated article, the same for the job file and for the plain-text list.
struct Article {
    QByteArray group;
    QByteArray number;
    QByteArray description;
    const char* unit;
    int quantity;
    QByteArray amount; // two decimals
    const char* supplier;
    QByteArray ean;
};

// Row 120 falls in group 120 / 50 = 2, giving "00003 Schrijfwaren", article "ART-0000121",
// "Nietmachine blauw, verpakt per 5", unit "stuk" and quantity 4. Group names repeat after eight
// groups; the number in front keeps the groups distinct.
Article article(int i) {
    const int group = i / 50;
    return {QByteArray::number(group + 1).rightJustified(5, '0') + ' ' + pick(kGroups, group),
            "ART-" + QByteArray::number(i + 1).rightJustified(7, '0'),
            QByteArray(pick(kThings, i * 7)) + ' ' + pick(kKinds, i / 3) + ", verpakt per " +
                QByteArray::number(i % 12 * 5 + 5),
            pick(kUnits, i),
            i % 9 + 1,
            QByteArray::number((i * 7919) % 250000 / 100.0 + 0.5, 'f', 2),
            pick(kSuppliers, group),
            "87" + QByteArray::number(12345000000LL + i * 13LL)};
}

// The amount with four decimals, as stored.
QByteArray row(int i) {
    const Article a = article(i);
    return "\t<z:row LayoutFile='Artikelen' Groep='" + a.group + "' Artikel='" + a.number +
           "' Omschrijving='" + a.description + "' Eenheid='" + a.unit + "' Aantal='" +
           QByteArray::number(a.quantity) + "' Bedrag='" + a.amount + "00' Leverancier='" + a.supplier +
           "' EAN='" + a.ean + "'/>\n";
}

// The row as a line of the plain-text list, in columns.
QByteArray textLine(int i) {
    // Justifying pads but does not cut, so a description over 40 characters moves the rest of its
    // line to the right.
    const Article a = article(i);
    return a.number + "  " + a.description.leftJustified(40) + ' ' + QByteArray(a.unit).leftJustified(5) +
           ' ' + QByteArray::number(a.quantity).rightJustified(3) + ' ' + a.amount.rightJustified(10) + '\n';
}

} // namespace

QString articleLayout() {
    return QStringLiteral(ORDEXA_SOURCE_DIR "/examples/artikelen/Artikelen.kvf");
}

bool writeArticleJob(const QString& fileName, int rows) {
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QByteArray text = kHeader;
    int number = 0;
    for (const auto& [name, type] : kFields)
        text += QByteArray("\t\t<s:AttributeType name='") + name + "' rs:number='" +
                QByteArray::number(++number) + "'><s:datatype dt:type='" + type + "'/></s:AttributeType>\n";
    text += "\t</s:ElementType>\n</s:Schema>\n<rs:data>\n";
    for (int i = 0; i < rows; ++i) {
        text += row(i);
        // Flushing above 1 MiB, roughly every 4,000 rows, keeps memory use independent of the row
        // count.
        if (text.size() > (1 << 20)) {
            file.write(text);
            text.clear();
        }
    }
    text += "</rs:data>\n</xml>\n";
    file.write(text);
    // The writes above go unchecked because QSaveFile remembers a failed one, and commit then
    // returns false without replacing the target.
    return file.commit();
}

bool writeArticleText(const QString& fileName, int rows) {
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QByteArray text;
    for (int i = 0; i < rows; ++i) {
        // The 50 must equal the group size in article(), or headings and articles drift apart.
        if (i % 50 == 0)
            text += (i > 0 ? "\n" : "") + QByteArray("Groep ") + article(i).group + "\n\n";
        text += textLine(i);
        if (text.size() > (1 << 20)) {
            file.write(text);
            text.clear();
        }
    }
    file.write(text);
    return file.commit();
}

QList<int> listSizes(const QStringList& arguments, const QList<int>& defaults) {
    QList<int> sizes;
    // Text that is no number becomes 0 and still counts as a size, so the defaults apply only
    // without arguments.
    for (const QString& argument : arguments)
        sizes << argument.toInt();
    return sizes.isEmpty() ? defaults : sizes;
}

void printListFiguresHeader() {
    std::printf("%9s %7s %8s %9s %8s %8s %8s %8s\n", "rows", "pages", "CPU s", "pages/s", "wall s", "KB/page",
                "peak MB", "threads");
}

// Callers must rule out zero pages first, since the size is divided by them. The widths follow the
// header line's.
void printListFigures(int rows, int pages, const ChildRun& run, qint64 pdfBytes) {
    std::printf("%9d %7d %8.3f %9.0f %8.3f %8.2f %8.1f %8d\n", rows, pages, run.cpuSeconds,
                pages / run.cpuSeconds, run.wallSeconds, pdfBytes / 1024.0 / pages, run.peakMegabytes,
                run.threads);
    // Shows each line as its run ends, even when output goes to a pipe or file.
    std::fflush(stdout);
}
