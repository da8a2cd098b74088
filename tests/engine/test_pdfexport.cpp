/*
 * Exports small prepared reports to PDF and judges the files by what other programs read in them:
 * text, fonts, pictures, word positions and the object structure. Helpers build pages of glyph
 * runs, lines, paths and pictures, run a command-line tool and hand back its output. The tests
 * write to files in one temporary folder, except where they check that a failed export leaves
 * nothing behind. A last group streams pages through a background thread, where the page sink has
 * to be finished before the PDF writer. The external tools have to be installed, since a missing
 * one yields empty output and so failed checks.
 */
#include "engine/output/backgroundpagesink.h"
#include "engine/output/fontresolver.h"
#include "engine/output/glyphmetrics.h"
#include "engine/output/pdf/pdfsyntax.h"
#include "engine/output/pdfexport.h"
#include "engine/output/textlayout.h"
#include "glyphrunfixture.h"
#include "pdfcheck.h"
#include "support/exceptions.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <cstring>
#include <limits>
#include <thread>

using namespace ordexa::engine;

namespace {

// Runs a program for at most 30 seconds and returns its standard output. A failure gives a warning
// with the error output and no exception: the caller then gets what was written, often nothing,
// and its own check fails.
QString tool(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        qWarning() << program << arguments << process.readAllStandardError();
    return QString::fromUtf8(process.readAllStandardOutput());
}

void addText(PreparedPage& page, const QString& text, const FontSpec& font, QPointF at) {
    TextBox box;
    box.width = 400;
    // Layout places the runs relative to the text box, so each is copied and moved to its place on
    // the page. A text may give more than one run, and each becomes an item of its own.
    for (GlyphRun run : layoutText(text, font, box).runs) {
        run.origin += at;
        page.items.push_back({run, "Memo1"});
    }
}

// The factors keep the colours in range: red reaches 39 * 6 = 234 and green 29 * 8 = 232. No two
// pixels are alike, so a swapped or lost row or column changes the picture.
QImage gradient() {
    QImage image(40, 30, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgb(x * 6, y * 8, 128));
    return image;
}

QByteArray jpegOf(const QImage& image, int quality) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "jpeg", quality);
    return buffer.data();
}

// Two pages: an A4 invoice-like page with text in three families, lines, a filled frame and a
// picture, and a small second page of its own size.
PreparedReport sampleReport(const ImageItem& picture) {
    PreparedReport report;
    // No size is set, so this page keeps the default, which documentInfoAndPageSizes expects to be
    // A4. The sample's three font specifications lead to three embedded fonts.
    PreparedPage first;
    FontSpec arial;
    arial.size = 12;
    arial.underline = true;
    addText(first, QString::fromUtf8("Prijs café 12,50 €"), arial, {50, 50});
    FontSpec times;
    times.family = "Times New Roman";
    times.bold = true;
    addText(first, "Factuur", times, {50, 100});
    FontSpec courier;
    courier.family = "Courier New";
    courier.italic = true;
    addText(first, "Artikel 0042", courier, {50, 150});
    first.items.push_back({LineItem{{50, 200}, {300, 200}, PenSpec{Qt::black, 1, Qt::DashLine}}, {}});
    QPainterPath frame;
    frame.addRect(50, 220, 200, 40);
    first.items.push_back({PathItem{frame, PenSpec{Qt::blue, 0.5, Qt::DotLine}, QColor(Qt::yellow)}, {}});
    first.items.push_back({picture, "Picture1"});
    report.pages.push_back(first);

    PreparedPage second;
    second.size = QSizeF(300, 200);
    // The second page uses the first page's font again, so fontsAreEmbeddedSubsets still counts
    // three fonts and not four.
    addText(second, "Pagina 2", arial, {20, 20});
    report.pages.push_back(second);
    return report;
}

// A picture whose left half fades out: pixels and transparency both.
QImage translucent() {
    QImage image = gradient().convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width() / 2; ++x)
            image.setPixel(x, y, (image.pixel(x, y) & 0xffffff) | (uint(x * 12) << 24));
    return image;
}

// A run of the glyphs a font file gives the text's characters, placed by their advances, and
// clusters as given (a character per entry: the index of its first glyph).
GlyphRun runOf(const QString& fontFile, const QString& text, QPointF at, QList<quint32> glyphs = {},
               QList<int> clusters = {}) {
    // The text is shaped even when glyphs are given, because the callback is where the advances
    // come from. Given glyphs are therefore spaced by the advances of the text's own shaping, not
    // by their own widths.
    QList<double> advances;
    const GlyphRun shaped = shapeText(text, GlyphTable::of(fontFile, 0), 12,
                                      [&](QPointF&, double advance) { advances.append(advance); });
    if (glyphs.isEmpty())
        glyphs = QList<quint32>(shaped.glyphs().begin(), shaped.glyphs().end());
    if (clusters.isEmpty())
        clusters = QList<int>(shaped.clusters().begin(), shaped.clusters().end());
    QList<QPointF> positions;
    double x = 0;
    for (qsizetype i = 0; i < glyphs.size(); ++i) {
        positions.append({x, 0});
        // Glyphs beyond the shaped ones get 6 points each, half the font size. After the loop x is
        // the sum of the advances, which becomes the width of the run.
        x += i < advances.size() ? advances[i] : 6;
    }
    GlyphRun run = fixture::glyphRun(glyphs, positions, text, clusters);
    run.fontFile = fontFile;
    run.font.size = 12;
    run.origin = at;
    run.width = x;
    return run;
}

// An unset font specification resolves to this family, so the tests need no path of their own to
// the file.
QString liberationSans() {
    return resolveFont(FontSpec()).file;
}

ImageItem pictureItem() {
    return ImageItem{QRectF(50, 300, 120, 90), gradient(), {}};
}

// The creator and title are the texts that the tests for document information and archive metadata
// look for, so a change here must be made there too.
PdfOptions options(PdfOptions::ImageFormat format = PdfOptions::ImageFormat::Jpeg, int quality = 70) {
    PdfOptions o;
    o.creator = "korvane Ordexa";
    o.title = "Factuur 2024";
    o.imageFormat = format;
    o.jpegQuality = quality;
    return o;
}

// The file's objects as qpdf reads them (streams' data inline, in base64), by "obj:n 0 R" and
// "trailer".
QJsonObject qpdfObjects(const QString& pdf) {
    // The JSON has an array under "qpdf" whose second element maps object names to objects. If the
    // tool fails, the result is an empty object, and lookups in it give empty values instead of an
    // error.
    return QJsonDocument::fromJson(
               tool("qpdf", {"--json", "--json-key=qpdf", "--json-stream-data=inline", pdf}).toUtf8())
        .object()["qpdf"]
        .toArray()[1]
        .toObject();
}

// What the file's composite fonts break of the rules PDF/A sets for them: an encoding neither
// Identity-H nor an embedded CMap whose dictionary says the name and writing mode its program says
// and whose character collection is the CIDFont's (its Supplement no later than the CIDFont's); a
// TrueType CIDFont without the map of its CIDs to glyphs. Empty when nothing is.
QStringList compositeFontFaults(const QJsonObject& objects) {
    // References read "n 0 R" while the keys carry "obj:" in front. An unknown reference gives an
    // empty object, so what it should have pointed to counts as a fault below.
    const auto object = [&](const QJsonValue& reference) {
        return objects["obj:" + reference.toString()].toObject();
    };
    QStringList faults;
    for (auto it = objects.begin(); it != objects.end(); ++it) {
        const QJsonObject font = it.value().toObject()["value"].toObject();
        if (font["/Subtype"].toString() != "/Type0")
            continue;
        const QJsonObject cidFont = object(font["/DescendantFonts"].toArray()[0])["value"].toObject();
        const QJsonObject collection = cidFont["/CIDSystemInfo"].toObject();
        // The map may be the name /Identity or a reference to a stream. Anything else, an absent
        // entry included, fails the lookup and is reported.
        if (cidFont["/Subtype"] == "/CIDFontType2" && cidFont["/CIDToGIDMap"] != "/Identity" &&
            !object(cidFont["/CIDToGIDMap"]).contains("stream"))
            faults << it.key() + ": no CIDToGIDMap";
        // Identity-H is predefined in PDF, so such a font has no embedded CMap to compare.
        if (font["/Encoding"] == "/Identity-H")
            continue;
        const QJsonObject cmap = object(font["/Encoding"])["stream"].toObject();
        const QJsonObject dictionary = cmap["dict"].toObject();
        const QString program =
            QString::fromLatin1(QByteArray::fromBase64(cmap["data"].toString().toLatin1()));
        const QJsonObject cmapCollection = dictionary["/CIDSystemInfo"].toObject();
        // The name from the dictionary already begins with a slash, so a name /X is looked for as
        // "/CMapName/X def".
        const QString said = QString("/CMapName%1 def").arg(dictionary["/CMapName"].toString());
        if (dictionary["/Type"] != "/CMap" || !program.contains(said) ||
            !program.contains("begincodespacerange"))
            faults << it.key() + ": the CMap's name or codes";
        if (!dictionary.contains("/WMode") ||
            !program.contains(QString("/WMode %1 def").arg(dictionary["/WMode"].toInt())))
            faults << it.key() + ": the CMap's writing mode";
        // The JSON puts "u:" before a string, and mid(2) takes it off: "u:X" becomes X, as the
        // CMap program writes it between parentheses. Registry and ordering have to agree in three
        // places: the CMap's dictionary, its program and the CIDFont.
        if (cmapCollection["/Registry"] != collection["/Registry"] ||
            cmapCollection["/Ordering"] != collection["/Ordering"] ||
            !program.contains(QString("/Registry(%1)/Ordering(%2)")
                                  .arg(collection["/Registry"].toString().mid(2),
                                       collection["/Ordering"].toString().mid(2))) ||
            cmapCollection["/Supplement"].toInt() > collection["/Supplement"].toInt())
            faults << it.key() + ": the CMap's character collection";
    }
    return faults;
}

} // namespace

class TestPdfExport : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // When this check fails Qt Test skips the tests, instead of letting each fail on a path that
    // does not exist.
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    // The writer's own rounding gives the library's bits, halves and signed zeros included, and
    // numbers are written with their places as before.
    void numbersRoundAndReadAsWritten_data() {
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<QByteArray>("written");
        QTest::newRow("half up") << 2.5 << 0 << QByteArray("3");
        QTest::newRow("half down") << -2.5 << 0 << QByteArray("-3");
        // This is the largest double below 0.5. Rounding by adding 0.5 and cutting off the
        // fraction would give 1, because the sum itself rounds up to 1.
        QTest::newRow("below a half") << 0.49999999999999994 << 0 << QByteArray("0");
        // A zero is written without a sign, although roundHalfAway has to keep it in the value.
        // The next row reaches the same text from a number that rounds to zero.
        QTest::newRow("negative zero") << -0.0 << 2 << QByteArray("0");
        QTest::newRow("small negative") << -0.00004 << 4 << QByteArray("0");
        QTest::newRow("places") << 1234.5678 << 2 << QByteArray("1234.57");
        QTest::newRow("trailing zeros") << 8.75 << 4 << QByteArray("8.75");
        QTest::newRow("a move") << -59.35740 << 4 << QByteArray("-59.3574");
        QTest::newRow("whole") << 12.0 << 3 << QByteArray("12");
        QTest::newRow("six places") << 0.0000005 << 6 << QByteArray("0.000001");
        // Doubles of this size still hold halves, so there is a real fraction to round up.
        QTest::newRow("large") << 1e15 + 0.5 << 0 << QByteArray("1000000000000001");
        // The literal is 2^53 + 1, which no double holds, and becomes ...992 before the writer
        // sees it. From there on doubles are whole numbers, so rounding must leave them alone.
        QTest::newRow("beyond whole doubles") << 9007199254740993.0 << 1 << QByteArray("9007199254740992");
        // PDF has no notation for infinity, so the writer puts 0 in its place.
        QTest::newRow("infinite") << std::numeric_limits<double>::infinity() << 3 << QByteArray("0");
    }
    void numbersRoundAndReadAsWritten() {
        QFETCH(double, value);
        QFETCH(int, decimals);
        QFETCH(QByteArray, written);
        // The scaled values try the rounding on more magnitudes than the row names. memcmp
        // compares bits, because == would treat -0.0 and 0.0 as equal, and 17 digits in the
        // message identify the double exactly.
        for (const double x : {value, value * 10, value / 10, value * 1000}) {
            const double ours = pdf::roundHalfAway(x);
            const double library = std::round(x);
            QVERIFY2(std::memcmp(&ours, &library, sizeof ours) == 0, qPrintable(QString::number(x, 'g', 17)));
        }
        char out[pdf::MaxNumberLength];
        // writeNumber returns the position after its last character, so the length is the
        // difference between the two pointers.
        QCOMPARE(QByteArray(out, pdf::writeNumber(out, value, decimals) - out), written);
    }

    // pdftotext finds characters through the fonts' maps from codes to Unicode, so the accented
    // letter and the euro sign show that these maps are right and not merely that the glyphs are
    // drawn.
    void textIsExtractable() {
        const QString pdf = m_dir.filePath("text.pdf");
        exportPdf(sampleReport(pictureItem()), pdf, options());
        const QString text = tool("pdftotext", {"-enc", "UTF-8", pdf, "-"});
        QVERIFY2(text.contains(QString::fromUtf8("Prijs café 12,50 €")), qPrintable(text));
        QVERIFY(text.contains("Factuur"));
        QVERIFY(text.contains("Artikel 0042"));
        QVERIFY(text.contains("Pagina 2"));
    }

    void fontsAreEmbeddedSubsets() {
        const QString pdf = m_dir.filePath("fonts.pdf");
        exportPdf(sampleReport(pictureItem()), pdf, options());
        // The two lines taken off are the heading and the rule below it.
        const QStringList lines = tool("pdffonts", {pdf}).split('\n', Qt::SkipEmptyParts).mid(2);
        QCOMPARE(lines.size(), 3);
        QStringList families;
        for (const QString& line : lines) {
            // The columns are counted from the end because the font type may itself contain
            // spaces, which shifts the positions counted from the start.
            const QStringList columns = line.split(' ', Qt::SkipEmptyParts);
            // name type... emb sub uni object ID
            QVERIFY2(columns.size() >= 7, qPrintable(line));
            QCOMPARE(columns.at(columns.size() - 5), QString("yes")); // embedded
            QCOMPARE(columns.at(columns.size() - 4), QString("yes")); // subset
            QCOMPARE(columns.at(columns.size() - 3), QString("yes")); // has a Unicode map
            const QString name = columns.first();
            // A subset's name begins with six capitals and a plus sign. These seven characters
            // differ between subsets, so they are cut off before the names are compared.
            QVERIFY2(name.contains(QRegularExpression("^[A-Z]{6}\\+Liberation")), qPrintable(name));
            families.append(name.mid(7));
        }
        families.sort();
        QCOMPARE(families, (QStringList{"LiberationMono-Italic", "LiberationSans", "LiberationSerif-Bold"}));
    }

    void documentInfoAndPageSizes() {
        const QString pdf = m_dir.filePath("info.pdf");
        exportPdf(sampleReport(pictureItem()), pdf, options());
        // The page range makes pdfinfo list a size for each page. Without it there would be one
        // size, for the first page.
        const QString info = tool("pdfinfo", {"-f", "1", "-l", "2", pdf});
        QVERIFY2(info.contains(QRegularExpression("Creator:\\s+korvane Ordexa\n")), qPrintable(info));
        QVERIFY(info.contains(QRegularExpression("Title:\\s+Factuur 2024\n")));
        QVERIFY(info.contains(QRegularExpression("Pages:\\s+2\n")));
        QVERIFY(info.contains(QRegularExpression("Page\\s+1 size:\\s+595.28 x 841.89 pts")));
        QVERIFY(info.contains(QRegularExpression("Page\\s+2 size:\\s+300 x 200 pts")));
    }

    void imagesFollowTheImageFormat_data() {
        QTest::addColumn<int>("format");
        QTest::addColumn<QString>("encoding");
        QTest::newRow("jpeg") << int(PdfOptions::ImageFormat::Jpeg) << "jpeg";
        QTest::newRow("bmp is lossless") << int(PdfOptions::ImageFormat::Bmp) << "image";
    }

    void imagesFollowTheImageFormat() {
        QFETCH(int, format);
        QFETCH(QString, encoding);
        const QString pdf = m_dir.filePath("image.pdf");
        exportPdf(sampleReport(pictureItem()), pdf, options(PdfOptions::ImageFormat(format)));
        // After two heading lines there is one row per picture. Counted from 0, its columns 3, 4
        // and 8 are the width, the height and the encoding.
        const QStringList rows = tool("pdfimages", {"-list", pdf}).split('\n', Qt::SkipEmptyParts).mid(2);
        QCOMPARE(rows.size(), 1);
        const QStringList columns = rows.first().split(' ', Qt::SkipEmptyParts);
        QCOMPARE(columns.at(3), QString("40")); // width
        QCOMPARE(columns.at(4), QString("30")); // height
        QCOMPARE(columns.at(8), encoding);
    }

    void jpegQualityDecidesOverThePicturesOwnBytes_data() {
        QTest::addColumn<int>("quality");
        QTest::addColumn<bool>("ownBytesKept");
        QTest::newRow("quality 100 keeps them") << 100 << true;
        QTest::newRow("lower quality encodes anew") << 20 << false;
    }

    void jpegQualityDecidesOverThePicturesOwnBytes() {
        QFETCH(int, quality);
        QFETCH(bool, ownBytesKept);
        ImageItem picture = pictureItem();
        // The picture carries JPEG bytes made at quality 60. Export at 100 puts those bytes in
        // unchanged, while export at 20 has to encode the pixels again and so gives different
        // bytes.
        picture.jpegData = jpegOf(picture.image, 60);
        const QString pdf = m_dir.filePath("own.pdf");
        exportPdf(sampleReport(picture), pdf, options(PdfOptions::ImageFormat::Jpeg, quality));
        const QString prefix = m_dir.filePath("extracted");
        // With -j pdfimages writes JPEG data as it stands in the PDF, which makes a comparison
        // byte by byte possible. The first picture is numbered 000.
        tool("pdfimages", {"-j", pdf, prefix});
        QFile extracted(prefix + "-000.jpg");
        QVERIFY(extracted.open(QIODevice::ReadOnly));
        QCOMPARE(extracted.readAll() == picture.jpegData, ownBytesKept);
    }

    // Each item here lacks something the writer normally counts on, and the export must still
    // finish with a file that opens. The checks look at the page count and size, not at what
    // became of the items.
    void malformedItemsDoNotSpoilTheFile() {
        PreparedReport report;
        PreparedPage page;
        // A page without area comes out as 1 x 1 point, as the last check expects.
        page.size = QSizeF(0, -5);
        GlyphRun missingFont = fixture::glyphRun({1, 2}, {{0, 0}, {5, 0}});
        missingFont.fontFile = m_dir.filePath("no-such-font.ttf");
        page.items.push_back({missingFont, {}});
        // Clusters that go back and a glyph id the font does not have.
        const GlyphRun bedrag = layoutText("Bedrag", FontSpec(), TextBox{400}).runs.front();
        QList<quint32> glyphs(bedrag.glyphs().begin(), bedrag.glyphs().end());
        glyphs.last() = 65000;
        // The six clusters belong to the six letters of Bedrag and normally rise. Here they start
        // at 3 and fall to 0, which leaves glyphs 2, 4 and 5 without a character of their own.
        GlyphRun inconsistent =
            fixture::glyphRun(glyphs, QList<QPointF>(bedrag.positions().begin(), bedrag.positions().end()),
                              "Bedrag", {3, 1, 0, 0, 0, 0});
        inconsistent.fontFile = bedrag.fontFile;
        inconsistent.font = bedrag.font;
        page.items.push_back({inconsistent, {}});
        // The rest are marks with nothing to draw: a pen of width 0, an empty path, a null picture
        // and a rectangle without width.
        page.items.push_back({LineItem{{0, 0}, {10, 10}, PenSpec{Qt::black, 0, Qt::SolidLine}}, {}});
        page.items.push_back({PathItem{QPainterPath(), PenSpec(), QColor(Qt::red)}, {}});
        page.items.push_back({ImageItem{QRectF(0, 0, 10, 10), QImage(), QByteArray("not a jpeg")}, {}});
        page.items.push_back({ImageItem{QRectF(0, 0, 0, 10), gradient(), {}}, {}});
        report.pages.push_back(page);
        const QString pdf = m_dir.filePath("malformed.pdf");
        // Quality 100 is the setting that keeps a picture's own JPEG bytes, so the bytes that are
        // no JPEG do reach that choice.
        exportPdf(report, pdf, options(PdfOptions::ImageFormat::Jpeg, 100));
        const QString info = tool("pdfinfo", {pdf});
        QVERIFY(info.contains(QRegularExpression("Pages:\\s+1\n")));
        QVERIFY2(info.contains(QRegularExpression("Page size:\\s+1 x 1 pts")), qPrintable(info));
    }

    // Every kind of mark and picture the writer makes, read by qpdf, pdffonts and mutool.
    void readersFindNoFault_data() {
        QTest::addColumn<int>("format");
        QTest::addColumn<int>("quality");
        QTest::addColumn<bool>("grouped");
        QTest::addColumn<bool>("translucentPicture");
        QTest::newRow("jpeg") << int(PdfOptions::ImageFormat::Jpeg) << 70 << false << false;
        QTest::newRow("jpeg of a translucent picture")
            << int(PdfOptions::ImageFormat::Jpeg) << 100 << false << true;
        // The quality is 0 because this format does not encode as JPEG. The same picture as in the
        // row before keeps its transparency here.
        QTest::newRow("lossless translucent picture")
            << int(PdfOptions::ImageFormat::Bmp) << 0 << false << true;
        QTest::newRow("print data") << int(PdfOptions::ImageFormat::Bmp) << 0 << true << false;
    }

    void readersFindNoFault() {
        QFETCH(int, format);
        QFETCH(int, quality);
        QFETCH(bool, grouped);
        QFETCH(bool, translucentPicture);
        ImageItem picture = pictureItem();
        if (translucentPicture)
            picture.image = translucent();
        PdfOptions o = options(PdfOptions::ImageFormat(format), quality);
        o.groupTextByFont = grouped;
        const QString pdf = m_dir.filePath("readers.pdf");
        exportPdf(sampleReport(picture), pdf, o);
        QCOMPARE(fixture::pdfFaults(pdf), QString());
        // pdfimages lists a soft mask as an image of its own.
        const QStringList rows = tool("pdfimages", {"-list", pdf}).split('\n', Qt::SkipEmptyParts).mid(2);
        // JPEG holds no transparency, so the translucent picture is a single image there. In the
        // lossless format its alpha becomes a second image, the soft mask, which accounts for the
        // two rows.
        const bool masked = translucentPicture && format == int(PdfOptions::ImageFormat::Bmp);
        QCOMPARE(rows.size(), masked ? 2 : 1);
        if (masked)
            QVERIFY2(rows.last().contains(" smask "), qPrintable(rows.last()));
    }

    // The text a reader copies is the runs' text: accented letters, the euro sign, a ligature
    // glyph standing for two letters, and a glyph that stands for other text in one run than in
    // another.
    void copiedTextFollowsTheClusters() {
        const QString font = liberationSans();
        // Gives the glyph ids of a text in this font, so that a run can be built from glyphs that
        // do not match its text.
        const auto glyphsOf = [&](const QString& text) {
            const GlyphRun run = shapeText(text, GlyphTable::of(font, 0), 12, [](QPointF&, double) {});
            return QList<quint32>(run.glyphs().begin(), run.glyphs().end());
        };
        const QList<quint32> fi = glyphsOf(QString(QChar(0xFB01)));
        const QList<quint32> jn = glyphsOf("jn");
        const QList<quint32> a = glyphsOf("a");
        PreparedReport report;
        PreparedPage page;
        page.items.push_back({runOf(font, QString::fromUtf8("Crème brûlée € 4,50"), {50, 50}), {}});
        // Three glyphs for four letters: the clusters 0, 0, 1, 2 let f and i share the ligature.
        // Copying must give the two letters back and not the ligature character.
        page.items.push_back({runOf(font, "fijn", {50, 80}, fi + jn, {0, 0, 1, 2}), {}});
        page.items.push_back({runOf(font, "a", {50, 110}), {}});
        // The text is b but the glyph drawn is that of a. The run before uses the same glyph for a
        // real a, so one fixed text per glyph would get one of these two lines wrong.
        page.items.push_back({runOf(font, "b", {50, 140}, a), {}});
        report.pages.push_back(page);
        const QString pdf = m_dir.filePath("clusters.pdf");
        exportPdf(report, pdf, options());
        QCOMPARE(fixture::pdfFaults(pdf), QString());
        const QStringList lines =
            tool("pdftotext", {"-enc", "UTF-8", pdf, "-"}).split('\n', Qt::SkipEmptyParts);
        QCOMPARE(lines.mid(0, 4), (QStringList{QString::fromUtf8("Crème brûlée € 4,50"), "fijn", "a", "b"}));
    }

    // A text job's characters stand at their pitch, not at the font's advances: the difference
    // is said once per line as character spacing instead of a shift at every glyph, and a line
    // after it that follows the advances goes back to none. Every word stays where it was placed.
    void aPitchIsSaidOncePerLine() {
        const QString courier = resolveFont(FontSpec{.family = "Courier New"}).file;
        const double pitch = 72.0 / 17; // 17 characters an inch, narrower than the font's 7.2 pt
        GlyphRun pitched = runOf(courier, "ABCDEF GHIJ", {50, 50});
        // The glyphs are moved to 72 / 17 = 4.235 points apart, about 2.965 less than the font's
        // advance. This difference is the same at each step, so one character spacing for the line
        // can express it.
        for (size_t i = 0; i < pitched.positions().size(); ++i)
            pitched.positions()[i].setX(double(i) * pitch);
        PreparedReport report;
        PreparedPage page;
        page.items.push_back({pitched, {}});
        const GlyphRun advanced = runOf(courier, "KLMNOP QRST", {50, 80});
        page.items.push_back({advanced, {}});
        report.pages.push_back(page);
        const QString pdf = m_dir.filePath("pitch.pdf");
        exportPdf(report, pdf, options());
        QCOMPARE(fixture::pdfFaults(pdf), QString());

        const QString plain = m_dir.filePath("pitch-plain.pdf");
        // qpdf rewrites the file with its page content uncompressed, so that the operators can be
        // searched as text.
        tool("qpdf", {"--qdf", "--object-streams=disable", pdf, plain});
        QFile file(plain);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray content = file.readAll();
        // Tc sets the character spacing, and the second search finds it set back to 0. TJ is the
        // operator that shifts within a string, so its absence shows that neither line needed such
        // shifts.
        QVERIFY2(content.contains(" Tc ") && content.contains("0 Tc "), content.constData());
        QVERIFY2(!content.contains("TJ"), content.constData());

        const QString boxes = tool("pdftotext", {"-bbox", pdf, "-"});
        // Gives the left edge of a word from its box, or -1 when the word is not found, which is
        // far enough off to fail the checks below.
        const auto left = [&](const QString& word) {
            const QRegularExpressionMatch m =
                QRegularExpression("xMin=\"([\\d.]+)\"[^>]*>" + word + "<").match(boxes);
            return m.hasMatch() ? m.captured(1).toDouble() : -1;
        };
        // G is character 7 of its line, counted from 0, so it belongs at 50 + 7 * 4.235 = 79.65. Q
        // has the same index in its line, but at the font's own advances it comes at about 100.4.
        QVERIFY(qAbs(left("GHIJ") - (50 + pitched.positions()[7].x())) < 0.002);
        QVERIFY(qAbs(left("QRST") - (50 + advanced.positions()[7].x())) < 0.002);
    }

    // Fonts with CFF outlines go in as OpenType, text and subset as with TrueType outlines.
    void cffFontsAreEmbeddedAsOpenType() {
        const QString font = "/usr/share/fonts/opentype/urw-base35/NimbusSans-Regular.otf";
        // A missing font package makes the test fail instead of being skipped, so a machine
        // without it does not pass unnoticed.
        QVERIFY2(QFile::exists(font), "fonts-urw-base35 is not installed");
        PreparedReport report;
        PreparedPage page;
        page.items.push_back({runOf(font, QString::fromUtf8("Geleverd: 3 dozen à € 12"), {50, 50}), {}});
        report.pages.push_back(page);
        const QString pdf = m_dir.filePath("cff.pdf");
        exportPdf(report, pdf, options());
        QCOMPARE(fixture::pdfFaults(pdf), QString());
        // This is how pdffonts names a composite font whose CFF outlines are embedded in an
        // OpenType file.
        QVERIFY(tool("pdffonts", {pdf}).contains("CID Type 0C (OT)"));
        QCOMPARE(tool("pdftotext", {"-enc", "UTF-8", pdf, "-"}).trimmed(),
                 QString::fromUtf8("Geleverd: 3 dozen à € 12"));
    }

    // A face that draws more glyphs than one code page holds (letters of Latin, Greek and Cyrillic
    // text, the signs a string escapes): its glyphs go into several fonts over the one font file,
    // lines switch between them in mid-word (the second page's placed off the advances, so their
    // strings are broken by shifts too), and the text reads back as it was written, with every
    // word where it was placed.
    void aFaceWithMoreGlyphsThanACodePageReadsBack() {
        const QString font = liberationSans();
        GlyphTable& table = GlyphTable::of(font, 0);
        QString letters;
        // Adds the characters of a range that the font draws with exactly one glyph. Glyph 0 is
        // the sign for a missing character, so such characters are left out, and the ranges may
        // contain unassigned codes.
        const auto add = [&](char16_t from, char16_t to) {
            for (char16_t c = from; c <= to; ++c) {
                const GlyphRun shaped = shapeText(QString(QChar(c)), table, 12, [](QPointF&, double) {});
                if (shaped.glyphs().size() == 1 && shaped.glyphs().front() != 0)
                    letters += QChar(c);
            }
        };
        add(0x21, 0x7E);
        add(0xC0, 0x17F);
        add(0x391, 0x3C9);
        add(0x410, 0x44F);
        // One-byte codes distinguish at most 256 glyphs, so more than 300 letters force the writer
        // to use a second font.
        QVERIFY(letters.size() > 300);
        // Words of seven, six a line: first the letters in order, then spread over them.
        QString spread;
        for (qsizetype i = 0; i < letters.size(); ++i)
            spread += letters[i * 37 % letters.size()];
        const auto lines = [](const QString& text) {
            QStringList out;
            // A line takes 42 letters, six words of seven. qMin ends the last line where the text
            // ends, so its words may be fewer and its last word shorter.
            for (qsizetype at = 0; at < text.size(); at += 42) {
                QStringList words;
                for (qsizetype word = at; word < qMin(at + 42, text.size()); word += 7)
                    words << text.mid(word, 7);
                out << words.join(' ');
            }
            return out;
        };
        const QList<QStringList> pages{lines(letters), lines(spread)};

        PreparedReport report;
        QStringList expectedWords;
        QList<QPointF> expectedStarts;
        for (int p = 0; p < pages.size(); ++p) {
            PreparedPage page;
            for (qsizetype l = 0; l < pages[p].size(); ++l) {
                GlyphRun run = runOf(font, pages[p][l], {40, 40 + 20.0 * double(l)});
                // The second page's positions are stretched by 7 percent, measured from the start
                // of the run. The glyphs then no longer follow the font's advances.
                if (p == 1)
                    for (QPointF& at : run.positions())
                        at.rx() *= 1.07;
                const QString& text = pages[p][l];
                // A word starts at a letter with a space or nothing before it. Its place goes from
                // the character through its cluster to the glyph's position, and a length of -1
                // takes the rest of the line for the last word.
                for (qsizetype i = 0; i < text.size(); ++i)
                    if (text[i] != ' ' && (i == 0 || text[i - 1] == ' ')) {
                        expectedWords
                            << text.mid(i, text.indexOf(' ', i) < 0 ? -1 : text.indexOf(' ', i) - i);
                        expectedStarts << run.origin + run.positions()[size_t(run.clusters()[size_t(i)])];
                    }
                page.items.push_back({run, {}});
            }
            report.pages.push_back(page);
        }
        const QString pdf = m_dir.filePath("manyglyphs.pdf");
        exportPdf(report, pdf, options());
        QCOMPARE(fixture::pdfFaults(pdf), QString());

        // Lines, and the pages between them.
        QCOMPARE(tool("pdftotext", {"-enc", "UTF-8", pdf, "-"})
                     .split(QRegularExpression("[\\n\\f]"), Qt::SkipEmptyParts),
                 pages[0] + pages[1]);
        // A second, unrelated reader must find the same words in the same order, which guards
        // against output that suits one reader alone.
        QCOMPARE(tool("mutool", {"draw", "-q", "-F", "txt", "-o", "-", pdf})
                     .split(QRegularExpression("\\s+"), Qt::SkipEmptyParts),
                 expectedWords);
        const QList<fixture::PdfWord> words = fixture::pdfWords(pdf);
        QCOMPARE(words.size(), expectedWords.size());
        for (qsizetype i = 0; i < words.size(); ++i) {
            // pdftotext writes the words' boxes as XML.
            QString text = words[i].text;
            // &amp; is replaced last. Done first, a written &amp;lt; would become &lt; and then be
            // decoded once more to <.
            for (const auto& [entity, character] :
                 {std::pair{"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&apos;", "'"}, {"&amp;", "&"}})
                text.replace(entity, character);
            QCOMPARE(text, expectedWords[i]);
            QVERIFY2(qAbs(words[i].box.left() - expectedStarts[i].x()) < 0.002, qPrintable(words[i].text));
        }

        // One font file and descriptor for the face, under more than one font.
        const QJsonObject objects = qpdfObjects(pdf);
        // The set gathers the descriptors that the composite fonts lead to through their CIDFonts.
        // More than one font but a single descriptor means that the face is embedded once and
        // shared.
        QSet<QString> descriptors;
        int fonts = 0;
        for (const QJsonValue& entry : objects) {
            const QJsonObject value = entry.toObject()["value"].toObject();
            if (value["/Subtype"] == "/Type0") {
                ++fonts;
                const QJsonValue cidFont = value["/DescendantFonts"].toArray()[0];
                descriptors << objects["obj:" + cidFont.toString()]
                                   .toObject()["value"]
                                   .toObject()["/FontDescriptor"]
                                   .toString();
            }
        }
        QVERIFY2(fonts > 1, qPrintable(QString::number(fonts)));
        QCOMPARE(descriptors.size(), 1);
        QCOMPARE(compositeFontFaults(objects), QStringList());
    }

    // An archive's PDF/A-2b: its level in XMP metadata beside the same title and creator as the
    // document information, an sRGB output intent, every font embedded, nothing transparent
    // (the translucent picture and fill come out opaque), nothing smoothed, nothing encrypted.
    void archivalFilesHaveThePdfAStructure() {
        ImageItem picture = pictureItem();
        picture.image = translucent();
        PreparedReport report = sampleReport(picture);
        QPainterPath veil;
        veil.addRect(40, 40, 100, 30);
        // The fill has an alpha of 100 out of 255 and no outline, so both a picture and a path
        // bring transparency that the archive file must lose.
        report.pages.front().items.push_back({PathItem{veil, std::nullopt, QColor(255, 0, 0, 100)}, {}});
        // This format would otherwise give the translucent picture a soft mask, as
        // readersFindNoFault shows, so the search for /SMask below has something to catch.
        PdfOptions o = options(PdfOptions::ImageFormat::Bmp);
        o.archival = true;
        const QString pdf = m_dir.filePath("archive.pdf");
        exportPdf(report, pdf, o);
        QCOMPARE(fixture::pdfFaults(pdf), QString());

        const QJsonObject objects = qpdfObjects(pdf);
        const auto object = [&](const QJsonValue& reference) {
            return objects["obj:" + reference.toString()].toObject();
        };
        const QJsonObject trailer = objects["trailer"].toObject()["value"].toObject();
        QVERIFY(!trailer.contains("/Encrypt"));
        // PDF/A asks for a file identifier, which is an array of two strings.
        QVERIFY(trailer["/ID"].toArray().size() == 2);
        const QJsonObject catalog = object(trailer["/Root"])["value"].toObject();

        const QJsonObject metadata = object(catalog["/Metadata"])["stream"].toObject();
        QCOMPARE(metadata["dict"].toObject()["/Subtype"].toString(), QString("/XML"));
        // The stream data comes as base64, and the metadata inside it is UTF-8 XML.
        const QString xmp = QString::fromUtf8(QByteArray::fromBase64(metadata["data"].toString().toLatin1()));
        QVERIFY2(xmp.contains("<pdfaid:part>2</pdfaid:part>") &&
                     xmp.contains("<pdfaid:conformance>B</pdfaid:conformance>"),
                 qPrintable(xmp));
        QVERIFY(xmp.contains("<xmp:CreatorTool>korvane Ordexa</xmp:CreatorTool>"));
        QVERIFY(xmp.contains(">Factuur 2024</rdf:li>"));

        const QJsonArray intents = catalog["/OutputIntents"].toArray();
        QCOMPARE(intents.size(), 1);
        const QJsonObject intent = intents[0].toObject();
        QCOMPARE(intent["/S"].toString(), QString("/GTS_PDFA1"));
        const QJsonObject profile = object(intent["/DestOutputProfile"])["stream"].toObject();
        // N is the number of colour components in the profile, three for RGB.
        QCOMPARE(profile["dict"].toObject()["/N"].toInt(), 3);

        // The fonts' codes: one byte each, through an embedded CMap (the euro sign's glyph through
        // the first code page's map of CIDs to glyphs).
        QCOMPARE(compositeFontFaults(objects), QStringList());

        // Nothing transparent or smoothed anywhere in the file.
        for (auto it = objects.begin(); it != objects.end(); ++it) {
            const QJsonObject entry = it.value().toObject();
            // A stream object keeps its dictionary under "stream", other objects keep theirs under
            // "value". The search covers dictionaries without stream data, since compressed bytes
            // could contain these letters by chance.
            const QByteArray text =
                QJsonDocument(entry.contains("stream") ? entry["stream"].toObject()["dict"].toObject()
                                                       : entry["value"].toObject())
                    .toJson(QJsonDocument::Compact);
            QVERIFY2(!text.contains("/SMask") && !text.contains("\"/Interpolate\":true") &&
                         !text.contains("/ca") && !text.contains("/CA"),
                     qPrintable(it.key() + ": " + text));
        }
    }

    // Embedded files make a PDF/A-3b file, whatever `archival` says: each file in the catalog's
    // associated files and, by a name of its own, in the embedded files' name tree, its bytes
    // whole and its name in /UF as it is.
    void embeddedFilesMakeAPdfA3File() {
        QTemporaryDir sources;
        // Writes a file to attach and returns its full path. The folder has to be made first for
        // names such as a/factuur.xml, and the file is closed on return, so its bytes are on disk
        // before the export reads them.
        const auto source = [&](const QString& name, const QByteArray& data) {
            QDir(sources.path()).mkpath(QFileInfo(name).path());
            QFile file(sources.filePath(name));
            file.open(QIODevice::WriteOnly);
            file.write(data);
            return file.fileName();
        };
        using Relationship = PdfAttachment::Relationship;
        PdfOptions o = options();
        // Two files share a name in different folders, so one of them needs another key. The
        // second has no MIME type, and the third has a name outside ASCII and starts with a byte
        // order mark that must be kept.
        o.attachments = {
            {source("a/factuur.xml", "<Factuur/>"), {}, "text/xml", Relationship::Alternative},
            {source("b/factuur.xml", QByteArray(3000, 'x')), {}, {}, Relationship::Source},
            {source("\u00dcberweisung.xml", "\xEF\xBB\xBF<\xC3\x9C/>"),
             {},
             "application/xml",
             Relationship::Alternative},
        };
        const QString pdf = m_dir.filePath("attachments.pdf");
        exportPdf(sampleReport(pictureItem()), pdf, o);
        QCOMPARE(fixture::pdfFaults(pdf), QString());
        // Every embedded file compressed (qpdf below gives the data decompressed).
        QFile written(pdf);
        QVERIFY(written.open(QIODevice::ReadOnly));
        const QString raw = QString::fromLatin1(written.readAll());
        // The dictionary must name Flate as its filter. The pattern is bound to the spacing and
        // order in which the writer puts the entries.
        QCOMPARE(raw.count(QRegularExpression("/Type/EmbeddedFile/Subtype[^\\n]*>>/Filter/FlateDecode/")), 3);

        const QJsonObject objects = qpdfObjects(pdf);
        const auto object = [&](const QJsonValue& reference) {
            return objects["obj:" + reference.toString()].toObject();
        };
        const QJsonObject catalog =
            object(objects["trailer"].toObject()["value"].toObject()["/Root"])["value"].toObject();
        const QString xmp = QString::fromUtf8(QByteArray::fromBase64(
            object(catalog["/Metadata"])["stream"].toObject()["data"].toString().toLatin1()));
        QVERIFY2(xmp.contains("<pdfaid:part>3</pdfaid:part>"), qPrintable(xmp));
        QVERIFY(catalog.contains("/OutputIntents"));

        const QJsonArray associated = catalog["/AF"].toArray();
        const QJsonArray tree = catalog["/Names"].toObject()["/EmbeddedFiles"].toObject()["/Names"].toArray();
        QCOMPARE(associated.size(), 3);
        QStringList keys;
        // A name tree lists keys and values in turn, so the keys are at the even places.
        for (qsizetype i = 0; i + 1 < tree.size(); i += 2)
            keys << tree[i].toString();
        // PDF wants these keys sorted, and the underscore comes before f. It replaces the letter
        // outside ASCII in the key, while /UF below keeps the real name. The second factuur.xml
        // gets (2) to stay distinct.
        QCOMPARE(keys, QStringList({"u:_berweisung.xml", "u:factuur.xml", "u:factuur.xml (2)"}));
        // The associated files come in the order of the options, so one index serves both lists.
        for (qsizetype i = 0; i < associated.size(); ++i) {
            const PdfAttachment& attachment = o.attachments[i];
            const QJsonObject specification = object(associated[i])["value"].toObject();
            QCOMPARE(specification["/Type"].toString(), QString("/Filespec"));
            QCOMPARE(specification["/UF"].toString(), "u:" + QFileInfo(attachment.path).fileName());
            QCOMPARE(specification["/AFRelationship"].toString(),
                     QString(attachment.relationship == Relationship::Source ? "/Source" : "/Alternative"));
            const QJsonObject stream = object(specification["/EF"].toObject()["/F"])["stream"].toObject();
            const QJsonObject dictionary = stream["dict"].toObject();
            QCOMPARE(dictionary["/Type"].toString(), QString("/EmbeddedFile"));
            QCOMPARE(dictionary["/Subtype"].toString(),
                     "/" + (attachment.mimeType.isEmpty() ? QString("application/octet-stream")
                                                          : attachment.mimeType));
            QFile file(attachment.path);
            QVERIFY(file.open(QIODevice::ReadOnly));
            const QByteArray bytes = file.readAll();
            QCOMPARE(QByteArray::fromBase64(stream["data"].toString().toLatin1()), bytes);
            const QJsonObject params = dictionary["/Params"].toObject();
            // Size and checksum describe the file before compression. The JSON marks a byte string
            // with "b:" and gives it in hex, which is why the MD5 is turned into hex too.
            QCOMPARE(params["/Size"].toInteger(), bytes.size());
            QCOMPARE(params["/CheckSum"].toString(),
                     "b:" + QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex());
            QVERIFY(params["/ModDate"].toString().startsWith("u:D:"));
        }
    }

    void existingFileIsReplacedWhole() {
        const QString pdf = m_dir.filePath("replace.pdf");
        QFile old(pdf);
        QVERIFY(old.open(QIODevice::WriteOnly));
        // The old file is far longer than the new one. Writing over it without replacing it would
        // leave a tail of x after the end mark.
        old.write(QByteArray(500000, 'x'));
        old.close();
        exportPdf(sampleReport(pictureItem()), pdf, options());
        QFile written(pdf);
        QVERIFY(written.open(QIODevice::ReadOnly));
        const QByteArray bytes = written.readAll();
        QVERIFY(bytes.startsWith("%PDF-"));
        QVERIFY(bytes.trimmed().endsWith("%%EOF"));
        QVERIFY(!bytes.contains("xxxxxxxx"));
    }

    void unwritableTargetRaisesAndLeavesNothing_data() {
        QTest::addColumn<QString>("relativeTarget");
        QTest::newRow("missing folder") << "missing/out.pdf";
        QTest::newRow("target is a folder") << "folder";
    }

    // The export fails with an error that names the target, whether its folder is missing or the
    // target is itself a folder. The listing includes hidden entries, so a temporary file left
    // beside the target would show.
    void unwritableTargetRaisesAndLeavesNothing() {
        QFETCH(QString, relativeTarget);
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir("folder"));
        const QString target = dir.filePath(relativeTarget);
        try {
            exportPdf(sampleReport(pictureItem()), target, options());
            QFAIL("no error raised");
        } catch (const ordexa::EFCreateError& e) {
            QVERIFY2(e.message().contains(target), qPrintable(e.message()));
        }
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                 QStringList{"folder"});
        QVERIFY(QDir(dir.filePath("folder")).isEmpty());
    }

    // Print data: text of one colour is drawn grouped by font and size, never across other marks,
    // so every word keeps its place and what covered text stays covered.
    void textGroupedByFontKeepsWordsAndCover() {
        PreparedPage page;
        FontSpec large;
        FontSpec small;
        small.size = 6;
        // The fonts alternate within each line, so grouping by font has to gather words from five
        // lines and still put each back where it was.
        for (int line = 0; line < 5; ++line) {
            const double y = 50 + 14 * line;
            addText(page, QString("Artikel %1").arg(line), large, {50, y});
            addText(page, "klein", small, {120, y});
            addText(page, "12,50", large, {200, y});
        }
        FontSpec red = large;
        red.size = 8;
        addText(page, "rood", red, {260, 50});
        // addText takes no colour, so it is changed on the item just added.
        std::get<GlyphRun>(page.items.back().element).color = Qt::red;
        // The order of these three items is the point: text, a white cover over it, then small
        // text on the cover. Drawing the first text later together with others of its font would
        // bring it out from under the cover.
        addText(page, "verborgen", large, {50, 150});
        QPainterPath cover;
        cover.addRect(40, 140, 120, 30);
        page.items.push_back({PathItem{cover, std::nullopt, QColor(Qt::white)}, {}});
        addText(page, "erboven", small, {60, 155});
        PreparedReport report;
        report.pages.push_back(page);

        const QString inOrder = m_dir.filePath("inorder.pdf");
        exportPdf(report, inOrder, options());
        PdfOptions grouping = options();
        grouping.groupTextByFont = true;
        const QString grouped = m_dir.filePath("grouped.pdf");
        exportPdf(report, grouped, grouping);

        // The readers' text is compared first: grouping may change the order in which the file
        // draws, but not what pdftotext makes of the page.
        QCOMPARE(tool("pdftotext", {grouped, "-"}), tool("pdftotext", {inOrder, "-"}));
        const auto words = [](const QString& pdf) {
            QMap<QString, QRectF> boxes;
            const QRegularExpression word(
                "xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">([^<]+)<");
            // The key is the word with its rounded top edge, for example klein@50. The word alone
            // would not do, since klein stands on five lines and the map keeps one entry per key.
            for (const QRegularExpressionMatch& m : word.globalMatch(tool("pdftotext", {"-bbox", pdf, "-"})))
                boxes.insert(m.captured(5) + "@" + QString::number(qRound(m.captured(2).toDouble())),
                             QRectF(QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()),
                                    QPointF(m.captured(3).toDouble(), m.captured(4).toDouble())));
            return boxes;
        };
        const QMap<QString, QRectF> expected = words(inOrder);
        const QMap<QString, QRectF> actual = words(grouped);
        QCOMPARE(actual.keys(), expected.keys());
        for (const QString& key : expected.keys()) {
            const QPointF moved = actual[key].topLeft() - expected[key].topLeft();
            QVERIFY2(qAbs(moved.x()) < 0.05 && qAbs(moved.y()) < 0.05, qPrintable(key));
        }

        // The covered text stays under the white frame; the text drawn after it shows.
        const auto darkUnderCover = [this](const QString& pdf) {
            // The stem is the path without ".pdf", and pdftoppm adds the page number to it. At 72
            // dots an inch a pixel is a point, so the loops cover the frame from 40 to 160 and 140
            // to 170 without its edge.
            const QString stem = pdf.chopped(4);
            tool("pdftoppm", {"-r", "72", "-gray", pdf, stem});
            const QImage picture(stem + "-1.pgm");
            int dark = 0;
            for (int y = 141; y < 169; ++y)
                for (int x = 41; x < 159; ++x)
                    dark += qGray(picture.pixel(x, y)) < 160 ? 1 : 0;
            return dark;
        };
        // The small text on the cover must show some dark pixels. Covered text coming through
        // would add many more, while three pixels leave room for differences in smoothing.
        const int shown = darkUnderCover(inOrder);
        QVERIFY(shown > 0);
        QVERIFY(qAbs(darkUnderCover(grouped) - shown) <= 3);
    }

    // Waiting room for one page, for two (the writer woken at each page), and the default, where
    // the writer is woken for a batch of pages.
    void pagesStreamedThroughTheWriterThreadGiveTheSameFile_data() { capacities(); }
    void aFailingWriterStopsThePagesAndLeavesNothing_data() { capacities(); }

    // What ordexa-tool does with a long list: each page goes to the file as soon as it is laid
    // out, on the writer's own thread. The file is the one the whole report gives.
    void pagesStreamedThroughTheWriterThreadGiveTheSameFile() {
        QFETCH(int, capacity);
        const PreparedReport report = sampleReport(pictureItem());
        const QString whole = m_dir.filePath("whole.pdf");
        const QString streamed = m_dir.filePath("streamed.pdf");
        PdfWriter writer(streamed, options());
        BackgroundPageSink background(writer, size_t(capacity));
        // Twenty copies of two pages make 40, more than the largest waiting room of 32, so the
        // pages cannot all be waiting at once.
        for (int copy = 0; copy < 20; ++copy)
            for (const PreparedPage& page : report.pages)
                background.addPage(page);
        // The background has to finish first, since that brings the last pages to the writer. The
        // writer can complete the file only after that.
        background.finish();
        writer.finish();
        QCOMPARE(writer.pageCount(), 40);
        PreparedReport copies;
        for (int copy = 0; copy < 20; ++copy)
            copies.pages.insert(copies.pages.end(), report.pages.begin(), report.pages.end());
        exportPdf(copies, whole, options());
        // The same but for the second each was made in, and the identifier made with it.
        const auto undated = [](const QString& fileName) {
            QFile file(fileName);
            return file.open(QIODevice::ReadOnly)
                       ? QString::fromLatin1(file.readAll())
                             .remove(QRegularExpression("/CreationDate ?\\(D:\\d+Z?\\)"))
                             .remove(QRegularExpression("/ID\\[<[0-9A-F]+><[0-9A-F]+>\\]"))
                       : QString();
        };
        // A file that cannot be opened gives an empty text, and two of those would be equal. The
        // second check shows that the patterns did remove the date and the identifier.
        QVERIFY(!undated(whole).isEmpty());
        QVERIFY(!undated(whole).contains("CreationDate") && !undated(whole).contains("/ID["));
        QCOMPARE(undated(streamed), undated(whole));
    }

    // A document of one page (an invoice job) is written on the caller's thread, without a
    // thread made for it; from the second page on the pages go to the writer's thread.
    void onlyLongerDocumentsGetAWriterThread() {
        // Records the thread on which each page arrives. The list is read only after finish, when
        // no more pages are being added to it.
        struct Threads : PageSink {
            std::vector<std::thread::id> ids;
            void addPage(PreparedPage) override { ids.push_back(std::this_thread::get_id()); }
        };
        for (const int pages : {1, 3}) {
            Threads threads;
            BackgroundPageSink background(threads);
            for (int page = 0; page < pages; ++page)
                background.addPage(PreparedPage());
            background.finish();
            QCOMPARE(int(threads.ids.size()), pages);
            // With three pages the first must also arrive on the other thread. The background
            // therefore cannot pass on a first page at once: it has to wait for a second page or
            // for finish.
            for (const std::thread::id id : threads.ids)
                QCOMPARE(id == std::this_thread::get_id(), pages == 1);
        }
    }

    // A writer that fails stops the pages coming; nothing of the file is left.
    void aFailingWriterStopsThePagesAndLeavesNothing() {
        QFETCH(int, capacity);
        // Accepts the first page and throws at the second. The count shows whether pages still
        // come after the failure.
        struct Failing : PageSink {
            int pages = 0;
            void addPage(PreparedPage) override {
                if (++pages == 2)
                    throw ordexa::EFCreateError("disk full");
            }
        } failing;
        BackgroundPageSink background(failing, size_t(capacity));
        int handed = 0;
        // The error arises on the writer's thread and has to surface in a later addPage or in
        // finish, with its type and message unchanged.
        try {
            for (; handed < 100; ++handed)
                background.addPage(PreparedPage());
            background.finish();
            QFAIL("no error raised");
        } catch (const ordexa::EFCreateError& e) {
            QCOMPARE(e.message(), QString("disk full"));
        }
        // The loop broke off, so the error came out of addPage. Otherwise a long list would be
        // laid out to its end for a file that is already lost. The count of 2 shows that the
        // failed sink got nothing more.
        QVERIFY(handed < 100);
        QCOMPARE(failing.pages, 2);

        QTemporaryDir dir;
        {
            // The inner block destroys the writer after a page but without finish, which must
            // leave no file, not even a partial one.
            PdfWriter writer(dir.filePath("left.pdf"), options());
            writer.write(sampleReport(pictureItem()).pages.front());
        }
        QVERIFY(QDir(dir.path()).isEmpty());
    }

private:
    // Both streaming tests use these rows. Qt Test looks for a data method per test by name, so
    // each has its own, which calls this one.
    static void capacities() {
        QTest::addColumn<int>("capacity");
        QTest::newRow("one") << 1;
        QTest::newRow("two") << 2;
        QTest::newRow("default") << 32;
    }

    QTemporaryDir m_dir;
};

// Without a GUI application object: job handlers write PDF files headless.
QTEST_GUILESS_MAIN(TestPdfExport)
#include "test_pdfexport.moc"
