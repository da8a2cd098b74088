/*
 * Checks the text layout on its own, without a report: where lines break, how they align and
 * stack, which glyph each character gets, and how glyph runs behave when copied, moved and shared
 * between threads. Most tests lay out a short text with layoutText() and compare the runs and
 * measures of the block. The line breaking and alignment tables count on a font with equal
 * advances, so that widths can be worked out by hand; mono() and scaled() supply these. Data
 * functions fill the rows that the test of the same name fetches by column name.
 */
#include "engine/output/textlayout.h"

#include <QTest>
#include <algorithm>
#include <thread>
#include <vector>

using namespace ordexa::engine;

namespace {

// Liberation Mono advances every character by the same 0.6 em (a hair more: 1229/2048), about
// 6 points at 10 points. Tables give lengths as if it were exactly 6; scaled() makes them exact.
FontSpec mono() {
    FontSpec font;
    font.family = "Courier New";
    font.size = 10;
    return font;
}

// One character at 10 points is 10 * 1229 / 2048 = 6.00098 points wide, so scaled(42) gives
// 42.0068, exactly seven characters. With a plain 42 the exact fit would fail by a hair.
double scaled(double sixPointLength) {
    return sixPointLength * textWidth("x", mono()) / 6;
}

// Fields not set here keep the defaults of TextBox; tests that need a line spacing or color set it
// afterwards.
TextBox box(double width, TextAlign align = TextAlign::Left, bool wordWrap = true) {
    TextBox b;
    b.width = width;
    b.align = align;
    b.wordWrap = wordWrap;
    return b;
}

// One text per run, not per line: an empty line has no run and shows only in lineCount.
QStringList runTexts(const TextBlock& block) {
    QStringList texts;
    for (const GlyphRun& run : block.runs)
        texts.append(run.text().toString());
    return texts;
}

} // namespace

class TestTextLayout : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void breaksLines_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("width");
        QTest::addColumn<bool>("wordWrap");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<int>("lineCount");
        QTest::newRow("fits") << "aaa bbb" << 100.0 << true << QStringList{"aaa bbb"} << 1;
        // "aaa bbb" takes 42 of the 45 points; with " ccc" it would need 66.
        QTest::newRow("wraps at the last blank that fits")
            << "aaa bbb ccc" << 45.0 << true << QStringList{"aaa bbb", "ccc"} << 2;
        // Seven characters of 6 fill the 42 points completely, so a line as wide as the box must
        // still count as fitting.
        QTest::newRow("exact fit stays on the line")
            << "aaa bbb ccc" << 42.0 << true << QStringList{"aaa bbb", "ccc"} << 2;
        // The four blanks belong to neither line: they do not start the second one, nor stay in
        // the text of the first.
        QTest::newRow("blanks at the break vanish")
            << "aaa    bbb" << 30.0 << true << QStringList{"aaa", "bbb"} << 2;
        // Four characters fit in 24 points, so ten letters split as 4, 4 and 2.
        QTest::newRow("long word is broken")
            << "abcdefghij" << 24.0 << true << QStringList{"abcd", "efgh", "ij"} << 3;
        // One more character would fit after "ab ", yet the long word starts on a line of its own
        // before it is broken.
        QTest::newRow("long word after a short one")
            << "ab abcdefgh" << 24.0 << true << QStringList{"ab", "abcd", "efgh"} << 3;
        // Each line must take at least one character even if it sticks out, or the layout would
        // never get through the text.
        QTest::newRow("box narrower than a character keeps one per line")
            << "abc" << 2.0 << true << QStringList{"a", "b", "c"} << 3;
        // A carriage return with line feed is one break, and either of them alone is one too: four
        // lines, not five.
        QTest::newRow("explicit line breaks")
            << "ab\r\ncd\nef\rgh" << 100.0 << true << QStringList{"ab", "cd", "ef", "gh"} << 4;
        // Three lines but two runs, as the empty line in between has no glyphs.
        QTest::newRow("empty line takes room") << "a\n\nb" << 100.0 << true << QStringList{"a", "b"} << 3;
        QTest::newRow("final line break adds no line") << "a\r\n" << 100.0 << true << QStringList{"a"} << 1;
        QTest::newRow("leading blanks kept") << "  ab" << 100.0 << true << QStringList{"  ab"} << 1;
        QTest::newRow("tab counts as a blank")
            << "aaa\tbbb" << 30.0 << true << QStringList{"aaa", "bbb"} << 2;
        // Without word wrap the width of 10 does not limit the line.
        QTest::newRow("no wrap") << "aaa bbb ccc" << 10.0 << false << QStringList{"aaa bbb ccc"} << 1;
        QTest::newRow("no wrap still breaks at line ends")
            << "aaa bbb\nccc" << 10.0 << false << QStringList{"aaa bbb", "ccc"} << 2;
        QTest::newRow("empty text") << "" << 100.0 << true << QStringList{} << 0;
    }

    void breaksLines() {
        QFETCH(QString, text);
        QFETCH(double, width);
        QFETCH(bool, wordWrap);
        QFETCH(QStringList, lines);
        QFETCH(int, lineCount);
        const TextBlock block = layoutText(text, mono(), box(scaled(width), TextAlign::Left, wordWrap));
        QCOMPARE(runTexts(block), lines);
        QCOMPARE(block.lineCount, lineCount);
    }

    void alignsLines_data() {
        // The enum travels through the table as an int and is cast back in the test.
        QTest::addColumn<int>("align");
        QTest::addColumn<QList<double>>("lineStarts");
        QTest::addColumn<QList<double>>("lineWidths");
        // "aa bb cc" (48 pt) and "dd" (12 pt) in a 50 pt box.
        QTest::newRow("left") << int(TextAlign::Left) << QList<double>{0, 0} << QList<double>{48, 12};
        // Half of the space left over: (50 - 48) / 2 = 1 and (50 - 12) / 2 = 19.
        QTest::newRow("center") << int(TextAlign::Center) << QList<double>{1, 19} << QList<double>{48, 12};
        // All of the space left over: 50 - 48 = 2 and 50 - 12 = 38.
        QTest::newRow("right") << int(TextAlign::Right) << QList<double>{2, 38} << QList<double>{48, 12};
        QTest::newRow("justify stretches all but the last line")
            << int(TextAlign::Justify) << QList<double>{0, 0} << QList<double>{50, 12};
    }

    void alignsLines() {
        QFETCH(int, align);
        QFETCH(QList<double>, lineStarts);
        QFETCH(QList<double>, lineWidths);
        const TextBlock block = layoutText("aa bb cc dd", mono(), box(scaled(50), TextAlign(align)));
        QCOMPARE(block.runs.size(), 2);
        for (int i = 0; i < 2; ++i) {
            // QCOMPARE compares doubles with a relative tolerance, which is of no use around zero;
            // adding 1 to both sides moves the zero starts away from it.
            QCOMPARE(block.runs[i].origin.x() + 1, scaled(lineStarts[i]) + 1);
            QCOMPARE(block.runs[i].width, scaled(lineWidths[i]));
        }
    }

    void justifyWidensOnlyTheBlanks() {
        const GlyphRun run =
            layoutText("aa bb cc dd", mono(), box(scaled(50), TextAlign::Justify)).runs.front();
        // Two blanks share the 2 spare points: "bb" moves by 1, "cc" by 2.
        const QList<double> expected{0, 6, 12, 19, 25, 31, 38, 44};
        // One position for each character, blanks included. Unstretched, "bb" starts at 18 and
        // "cc" at 36; here they start at 19 and 38, while letters within a word stay 6 apart.
        QCOMPARE(qsizetype(run.positions().size()), expected.size());
        for (qsizetype i = 0; i < expected.size(); ++i)
            QCOMPARE(run.positions()[i].x() + 1, scaled(expected[i]) + 1);
    }

    void stacksLinesWithSpacing() {
        TextBox b = box(100);
        b.lineSpacing = 3;
        const TextBlock block = layoutText("a\nb\nc", mono(), b);
        QVERIFY(block.ascent > 0 && block.descent > 0);
        QCOMPARE(block.lineHeight, block.ascent + block.descent);
        // Spacing goes between lines only: three lines have two gaps of 3, with nothing added
        // below the last.
        QCOMPARE(block.height, 3 * block.lineHeight + 2 * 3);
        for (int i = 0; i < 3; ++i) {
            // The origin of a run lies on its baseline, so the first one is an ascent below the
            // top of the block.
            QCOMPARE(block.runs[i].origin.y(), block.ascent + i * (block.lineHeight + 3));
        }
    }

    void mapsCharactersToGlyphs_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QList<int>>("clusters");
        QTest::addColumn<int>("glyphCount");
        QTest::newRow("accents and euro") << QString::fromUtf8("é€x") << QList<int>{0, 1, 2} << 3;
        // U+1D11E takes two UTF-16 units, so the text has four characters but three glyphs; both
        // halves point to glyph 1.
        QTest::newRow("character outside the basic plane")
            << QString::fromUtf8("a\U0001D11Eb") << QList<int>{0, 1, 1, 2} << 3;
    }

    void mapsCharactersToGlyphs() {
        QFETCH(QString, text);
        QFETCH(QList<int>, clusters);
        QFETCH(int, glyphCount);
        FontSpec font;
        const GlyphRun run = layoutText(text, font, box(500)).runs.front();
        QCOMPARE(run.text(), text);
        QCOMPARE(QList<int>(run.clusters().begin(), run.clusters().end()), clusters);
        QCOMPARE(int(run.glyphs().size()), glyphCount);
        QCOMPARE(int(run.positions().size()), glyphCount);
        // Glyph 0 stands for a character the font lacks. It is accepted only where the text has
        // more characters than glyphs, as in the row with the surrogate pair.
        QVERIFY(!std::ranges::count(run.glyphs(), 0u) || text.size() > glyphCount);
        QVERIFY(run.fontFile.endsWith("LiberationSans-Regular.ttf"));
    }

    // A copied run keeps every glyph, position, character and cluster in a block of its own; a
    // run moved from keeps none.
    void copiesAndMovesRunsWhole() {
        // Five UTF-16 units on four glyphs, so that the character and glyph counts differ and a
        // mix-up of the two sizes shows.
        const GlyphRun laid =
            layoutText(QString::fromUtf8("a\U0001D11E b"), FontSpec(), box(500)).runs.front();
        const auto same = [](const GlyphRun& a, const GlyphRun& b) {
            return std::ranges::equal(a.glyphs(), b.glyphs()) &&
                   std::ranges::equal(a.positions(), b.positions()) && a.text() == b.text() &&
                   std::ranges::equal(a.clusters(), b.clusters());
        };
        GlyphRun copy = laid;
        QVERIFY(same(copy, laid));
        QCOMPARE(copy.clusters().size(), size_t(5));
        // Changes the copy alone: the original must stay at 0, and the 1 must turn up in the run
        // moved from the copy.
        copy.positions()[0].rx() += 1;
        QCOMPARE(laid.positions()[0].x(), 0.0);
        GlyphRun assigned;
        assigned = laid;
        QVERIFY(same(assigned, laid));
        GlyphRun moved = std::move(copy);
        QCOMPARE(moved.positions()[0].x(), 1.0);
        QVERIFY(copy.glyphs().empty() && copy.positions().empty() && copy.text().isEmpty() &&
                copy.clusters().empty());
        // Here the target already holds contents, which the move has to replace.
        moved = std::move(assigned);
        QVERIFY(same(moved, laid));
    }

    // Runs made one after another on a thread share memory: each keeps its own contents while
    // the others go, after the thread that made them ended, and long runs as well.
    void keepsRunsApartInSharedMemory() {
        // Multiples of 7 give long runs, from 400 characters for 0 up to 1600 for four-digit
        // numbers; the others have one to four characters.
        const auto textOf = [](int i) { return QString::number(i).repeated(i % 7 == 0 ? 400 : 1); };
        // Every value depends on the run's number or the place in it, so data written over by a
        // neighbour is noticed. Sizes are compared first, and the loop is skipped if they differ.
        const auto holds = [&](const GlyphRun& run, int i) {
            const QString text = textOf(i);
            bool same = run.text() == text && run.glyphs().size() == size_t(text.size()) &&
                        run.clusters().size() == size_t(text.size());
            for (size_t g = 0; same && g < run.glyphs().size(); ++g)
                same = run.glyphs()[g] == quint32(i) && run.positions()[g] == QPointF(i, double(g)) &&
                       run.clusters()[g] == int(g);
            return same;
        };
        std::vector<GlyphRun> runs(3000);
        std::thread maker([&] {
            for (int i = 0; i < int(runs.size()); ++i) {
                const QString text = textOf(i);
                // The loop below fills in every glyph, position and cluster before the run is
                // used.
                GlyphRun run(text.size(), text, RunGlyphs::Unzeroed{});
                for (size_t g = 0; g < run.glyphs().size(); ++g) {
                    run.glyphs()[g] = quint32(i);
                    run.positions()[g] = QPointF(i, double(g));
                    run.clusters()[g] = int(g);
                }
                runs[size_t(i)] = std::move(run);
            }
        });
        // After the join the vector can be read without a lock, and the thread that made the runs
        // is gone.
        maker.join();
        std::vector<GlyphRun> copies;
        // Lets go of the even runs and copies the odd ones in between; the even count of 3000
        // keeps i + 1 in range. Run 2k + 1 ends up in copies[k].
        for (size_t i = 0; i < runs.size(); i += 2) {
            runs[i] = GlyphRun();
            copies.push_back(runs[i + 1]);
        }
        for (size_t i = 1; i < runs.size(); i += 2) {
            QVERIFY2(holds(runs[i], int(i)), qPrintable(QString::number(i)));
            QVERIFY(holds(copies[i / 2], int(i)));
        }
        // Now the odd originals go as well, so the copies must stand on memory that is still held
        // for them.
        runs.clear();
        for (size_t i = 0; i < copies.size(); ++i)
            QVERIFY(holds(copies[i], int(2 * i + 1)));
    }

    // A one-line text of Latin-1 characters takes a shorter way than one with a line break; a
    // final break adds no line, so both must give the same block to the last bit.
    void laysOutOneLineLikeAParagraph_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("align");
        QTest::addColumn<bool>("wordWrap");
        QTest::newRow("left") << "Balpen blauw, verpakt per 5" << int(TextAlign::Left) << true;
        QTest::newRow("right, blanks at the end") << "1.234,50  " << int(TextAlign::Right) << true;
        QTest::newRow("center, accents")
            << QString::fromUtf8("Café à la carte") << int(TextAlign::Center) << true;
        QTest::newRow("justify") << "aa bb" << int(TextAlign::Justify) << true;
        QTest::newRow("blanks only") << "   " << int(TextAlign::Left) << true;
        QTest::newRow("a control character") << QString("a\u0001b ") << int(TextAlign::Left) << true;
        QTest::newRow("wider than the box, no wrap")
            << "Notitieblok blauw, verpakt per 10, gelinieerd" << int(TextAlign::Right) << false;
        QTest::newRow("wider than the box, wrapped")
            << "Notitieblok blauw, verpakt per 10, gelinieerd" << int(TextAlign::Left) << true;
    }

    void laysOutOneLineLikeAParagraph() {
        QFETCH(QString, text);
        QFETCH(int, align);
        QFETCH(bool, wordWrap);
        FontSpec font;
        font.size = 8;
        TextBox inBox = box(100, TextAlign(align), wordWrap);
        inBox.color = Qt::darkBlue;
        const TextBlock plain = layoutText(text, font, inBox);
        // The added break forces the longer way without adding a line, so the two blocks can be
        // compared field by field.
        const TextBlock paragraph = layoutText(text + u'\n', font, inBox);
        QCOMPARE(plain.lineCount, paragraph.lineCount);
        QCOMPARE(plain.height, paragraph.height);
        // Must come before the loop, which uses one index for both lists.
        QCOMPARE(plain.runs.size(), paragraph.runs.size());
        for (qsizetype i = 0; i < plain.runs.size(); ++i) {
            const GlyphRun& a = plain.runs[i];
            const GlyphRun& b = paragraph.runs[i];
            QCOMPARE(a.text(), b.text());
            QVERIFY(std::ranges::equal(a.glyphs(), b.glyphs()));
            QVERIFY(std::ranges::equal(a.positions(), b.positions()));
            QVERIFY(std::ranges::equal(a.clusters(), b.clusters()));
            QCOMPARE(a.origin, b.origin);
            QCOMPARE(a.width, b.width);
            QVERIFY(a.fontFile == b.fontFile && a.fontIndex == b.fontIndex && a.font == b.font &&
                    a.color == b.color);
        }
    }

    void measuresLikeTheLayout() {
        FontSpec font;
        font.size = 12;
        const QString text = "Totaal te betalen";
        // A box of 1000 keeps the text on one line, so the first run spans all of it.
        QCOMPARE(textWidth(text, font), layoutText(text, font, box(1000)).runs.front().width);
        // Three characters of 10 points at 1229/2048 em, about 18.003 points: the advance is not
        // rounded to whole units.
        QCOMPARE(textWidth("abc", mono()), 3 * 10 * 1229 / 2048.0);
        FontSpec bold = font;
        bold.bold = true;
        QVERIFY(textWidth(text, bold) > textWidth(text, font));
    }
};

// Without a GUI application object: job handlers lay text out headless.
QTEST_GUILESS_MAIN(TestTextLayout)
#include "test_textlayout.moc"
