// The reader framework: column references, the field conversions, the four readers (Windows-1250
// text cut at a separator or at fixed positions, .xls and .xlsx workbooks) and the import core's
// line rules and failures.
#include "imports/columnref.h"
#include "imports/conversions.h"
#include "imports/delimited.h"
#include "imports/importer.h"
#include "imports/source.h"
#include "imports/textlines.h"
#include "imports/workbook.h"
#include "workbookwriter.h"

#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>

using namespace kelvora;
using namespace kelvora::imports;

namespace {
// Turns a text into the bytes such a file holds, so the tests can write accented letters plainly.
QByteArray cp1250(const QString& s) {
    QStringEncoder enc("windows-1250");
    return enc.encode(s);
}
}  // namespace

class TstImportFramework : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    // Only builds the name and creates nothing, which also serves the test of a file that does not
    // exist.
    QString path(const QString& name) { return dir_.filePath(name); }

  private Q_SLOTS:
    // A text file read line by line gives each line as the code page's own decoder reads the
    // line's bytes, over lines of every length and every byte of the code page (in one block and
    // across the reader's blocks); a code page of one byte per character reads by its table, one
    // of several bytes by its decoder.
    void linesReadAsTheirDecoderReadsThem_data() {
        QTest::addColumn<QByteArray>("codePage");
        // Whether a table for the code page is expected, which also chooses the content written
        // below.
        QTest::addColumn<bool>("byTable");
        QTest::newRow("windows-1250") << QByteArray("windows-1250") << true;
        QTest::newRow("ISO-8859-2") << QByteArray("ISO-8859-2") << true;
        QTest::newRow("IBM852") << QByteArray("IBM852") << true;
        QTest::newRow("UTF-8") << QByteArray("UTF-8") << false;
    }
    void linesReadAsTheirDecoderReadsThem() {
        QFETCH(QByteArray, codePage);
        QFETCH(bool, byTable);
        // A null table means that the code page has characters of several bytes and lines must go
        // through its decoder.
        QCOMPARE(TextLines::singleByteTable(codePage) != nullptr, byTable);
        QByteArray bytes;
        if (byTable) {
            // every byte but the line break, in lines of 0 to 300 bytes (a few blocks' worth)
            int b = 0;
            for (int n = 0; n < 900; ++n) {
                // The byte counter runs on from line to line while the lengths go from 0 to 300,
                // so the same byte falls at ever other places in a line. Both line break bytes are
                // left out, or they would cut lines at unplanned places.
                for (int k = 0; k < n % 301; ++k, ++b)
                    if (b % 256 != '\n' && b % 256 != '\r') bytes += char(b % 256);
                // Each third line ends in a bare line feed and the others in a carriage return and
                // line feed, so both endings are mixed in one file.
                bytes += n % 3 ? "\r\n" : "\n";
            }
        } else {
            for (int n = 0; n < 900; ++n)
                bytes += QStringLiteral("%1 Árvíztűrő tükörfúrógép €\t%2\r\n")
                             .arg(n)
                             .arg(QString(n % 50, QChar(0x0151)))
                             .toUtf8();
        }
        // The lines before end with a break, so "\r\n" and "\n" add two empty lines, one of each
        // ending, before a last line that has no break.
        bytes += "\r\n\nlast line without a break";
        const QString file = path(QStringLiteral("lines_") + QString::fromLatin1(codePage) + ".txt");
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        f.close();

        QStringList expected;
        QStringDecoder decoder(codePage.constData());
        // This is the rule the reader is held to: cut at each line feed, then drop one carriage
        // return at the end. The piece after the last break counts as a line too.
        for (QByteArray line : bytes.split('\n')) {
            if (line.endsWith('\r')) line.chop(1);
            expected << decoder.decode(line);
        }
        TextLines lines(file, codePage);
        QVERIFY(lines.openError().isEmpty());
        QStringList read;
        QString line;
        while (lines.next(line)) read << line;
        // Compared first because the loop below indexes the expected lines by the count of those
        // read.
        QCOMPARE(read.size(), expected.size());
        for (int i = 0; i < read.size(); ++i) QCOMPARE(read[i], expected[i]);
        // After the last line the number equals the count of lines, so lines are numbered from 1.
        QCOMPARE(lines.lineNumber(), qint64(expected.size()));
        QCOMPARE(read.value(read.size() - 2), QString());  // an empty line is an empty text
    }

    void columnReferences() {
        // The number is read from the front up to the first character that does not belong to it:
        // "5R1,10" gives 5 and "3,4" gives 3, the comma being no decimal sign.
        QCOMPARE(layoutNumber(QStringLiteral("5R1,10")), 5.0);
        QCOMPARE(layoutNumber(QStringLiteral("3,4")), 3.0);
        QCOMPARE(layoutNumber(QString()), 0.0);
        QCOMPARE(layoutNumber(QStringLiteral("-1")), -1.0);
        QCOMPARE(wholeLayoutNumber(QStringLiteral("2.5")), 2);  // a half to the even neighbour
        QCOMPARE(wholeLayoutNumber(QStringLiteral("3.5")), 4);

        auto list = ColumnRef::parse(QStringLiteral("2,3"));
        // given() asks by position in the list, not by column number: the entries here are 2 and
        // 3, at positions 0 and 1.
        QVERIFY(list.given(0) && list.given(1));
        QCOMPARE(*list.columns(), (std::vector<int>{2, 3}));
        QVERIFY(!ColumnRef::parse(QStringLiteral("2,")).columns());  // an empty entry is no column
        QVERIFY(ColumnRef::parse(QString()).entries.isEmpty());      // an empty text is an empty list
        QVERIFY(ColumnRef::parse(QString()).given(0));               // ... read as column 0
        QVERIFY(!ColumnRef::parse(QString()).given(1));
        QVERIFY(!ColumnRef::absent().given(0));
        // A negative column is treated as not given, like an absent reference.
        QVERIFY(!ColumnRef::parse(QStringLiteral("-1")).given(0));

        // The same text form is read here as a start and a length; whether "5,10" is a span or two
        // columns depends on the method asked, not on the text.
        const auto span = ColumnRef::parse(QStringLiteral("5,10")).span();
        QVERIFY(span);
        QCOMPARE(span->start, 5);
        QCOMPARE(span->length, 10);
        QVERIFY(!ColumnRef::parse(QStringLiteral("5")).span());     // no length
        QVERIFY(!ColumnRef::parse(QStringLiteral("0,4")).span());   // start not above 0
        QVERIFY(!ColumnRef::parse(QStringLiteral("3,-1")).span());  // negative length
        // The separator can be chosen. With ";" the text "30;10" splits into start 30 and length
        // 10.
        QCOMPARE(ColumnRef::parse(QStringLiteral("30;10"), QLatin1Char(';')).span()->length, 10);

        // A part of a cell: what follows the R gives start 14 and length 10.
        const auto sub = ColumnRef::parse(QStringLiteral("5R14,10")).substring();
        QVERIFY(sub);
        QCOMPARE(sub->start, 14);
        QCOMPARE(sub->length, 10);
        QVERIFY(!ColumnRef::parse(QStringLiteral("5")).substring());
    }

    void numbers_data() {
        QTest::addColumn<QString>("text");
        // The two columns hold what pointNumber and commaNumber must give for the same text.
        QTest::addColumn<double>("point");
        QTest::addColumn<double>("comma");
        // The blank between the digits is passed over. pointNumber stops at the comma and gives
        // 1234, while commaNumber goes on to 1234.5.
        QTest::newRow("grouped comma") << "1 234,50" << 1234.0 << 1234.5;
        QTest::newRow("point") << "1234.56" << 1234.56 << 1234.56;
        QTest::newRow("empty") << "" << 0.0 << 0.0;
        // A text without a number gives 0 and not an empty result, so callers cannot tell "abc"
        // from "0" by the value.
        QTest::newRow("text") << "abc" << 0.0 << 0.0;
        QTest::newRow("sign") << "-12,5" << -12.0 << -12.5;
        // What follows the number is ignored, so "15%" is 15.
        QTest::newRow("percent") << "15%" << 15.0 << 15.0;
    }
    void numbers() {
        QFETCH(QString, text);
        QFETCH(double, point);
        QFETCH(double, comma);
        QCOMPARE(*pointNumber(text), point);
        QCOMPARE(*commaNumber(text), comma);
    }

    void localeNumbers() {
        QVERIFY(isLocaleNumber(QStringLiteral("10000,5")));
        QVERIFY(isLocaleNumber(QStringLiteral(" 12.5 ")));
        QVERIFY(!isLocaleNumber(QString()));
        // Stricter than the two readers above: the whole text must be a number, so a percent sign
        // rules it out, though blanks at the ends are allowed.
        QVERIFY(!isLocaleNumber(QStringLiteral("12 %")));
        QCOMPARE(*localeNumber(QStringLiteral("10000,5")), 10000.5);
        QVERIFY(!pointNumber(QStringLiteral("1e999")));  // beyond every range: no number
    }

    void dates_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDate>("date");
        QTest::newRow("dashes") << "2014-01-31" << QDate(2014, 1, 31);
        QTest::newRow("points") << "2014.01.31" << QDate(2014, 1, 31);
        QTest::newRow("trailing point") << "2014.01.31." << QDate(2014, 1, 31);
        QTest::newRow("compact") << "20140131" << QDate(2014, 1, 31);
        QTest::newRow("slashes") << "2014/01/31" << QDate(2014, 1, 31);
        QTest::newRow("blanks") << " 2014. 01. 31" << QDate(2014, 1, 31);
        // The time after the date is dropped.
        QTest::newRow("with time") << "2014.01.31 12:00" << QDate(2014, 1, 31);
        QTest::newRow("n/a") << "n/a" << QDate();
        // Filler such as "0", "n/a" or a text beginning with "Nincs" stands for no date.
        QTest::newRow("zero") << "0" << QDate();
        QTest::newRow("Nincs") << "Nincs adat" << QDate();
        QTest::newRow("empty") << "" << QDate();
        QTest::newRow("no such day") << "2014.02.30" << QDate();
    }
    void dates() {
        QFETCH(QString, text);
        QFETCH(QDate, date);
        const auto d = insurerDate(text);
        // A missing result is turned into an invalid QDate, so the rows without a date can give
        // QDate() as the expected value.
        QCOMPARE(d.value_or(QDate()), date);
    }

    void policyZeros_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("stripped");
        // The blank in front goes together with the zeros.
        QTest::newRow("zeros") << " 000123"
                               << "123";
        // The part up to the Y is dropped and then the zeros: "12Y00345" leaves "00345" and so
        // "345".
        QTest::newRow("Y rule") << " 12Y00345"
                                << "345";
        QTest::newRow("field then Y") << " ABY000345"
                                      << "345";
        // A Y at the very beginning is not cut off, so the text has no number at its front and the
        // result is "0".
        QTest::newRow("Y too early") << " Y0012"
                                     << "0";
        // After its zeros the number has ten digits, and the text comes back untouched, leading
        // blank included. The nine digits of a later row are still shortened.
        QTest::newRow("ten digits keep zeros") << " 0001234567890"
                                               << " 0001234567890";
        QTest::newRow("nine digits") << " 999999999"
                                     << "999999999";
        QTest::newRow("no number") << " ABC"
                                   << "0";
    }
    void policyZeros() {
        QFETCH(QString, text);
        QFETCH(QString, stripped);
        QCOMPARE(stripPolicyZeros(text), stripped);
    }

    void delimitedInWindows1250() {
        const QString file = path(QStringLiteral("t.txt"));
        // Four lines, the third one empty and the last without a line break.
        QVERIFY(test::writeFile(
            file, cp1250(QStringLiteral(
                      "Kötvény\tÜgyfél\r\n\"123\"\t\"Árvíztűrő Tükörfúrógép\"\r\n\r\nx;y\tŐrző"))));
        Profile p;
        p.delimiter = QStringLiteral("\t");
        auto src = openSource(p, file);
        Row r;
        // The source hands out the heading as well; skipping lines is the import's task and not
        // the reader's.
        QVERIFY(src->next(r));
        QCOMPARE(r.line, 1);
        QCOMPARE(r.cells.size(), 2);
        QCOMPARE(r.cells[1].text, QStringLiteral("Ügyfél"));
        QVERIFY(src->next(r));
        QCOMPARE(r.cells[0].text, QStringLiteral("123"));  // quotes dropped
        QCOMPARE(r.cells[1].text, QStringLiteral("Árvíztűrő Tükörfúrógép"));
        QVERIFY(src->next(r));
        QCOMPARE(r.cells.size(), 0);  // an empty line has no fields
        QVERIFY(src->next(r));
        // The position counts from 0 and includes the empty line, so the fourth line has count 3
        // while its line number would be 4.
        QCOMPARE(r.count, 3);
        QCOMPARE(r.cells[1].text, QStringLiteral("Őrző"));
        // A false result alone does not tell the end from an error, so failure() has to be asked
        // as well.
        QVERIFY(!src->next(r));
        QVERIFY(!src->failure());

        // A separator of several characters, and quotes kept.
        QCOMPARE(splitFields(QStringLiteral("a::b::"), QStringLiteral("::")).size(), 3);
        p.quotes = QuoteHandling::Keep;
        // The second line has no semicolon, so it must come back as one cell with its tab and
        // quotes in place.
        p.delimiter = QStringLiteral(";");
        auto kept = openSource(p, file);
        kept->next(r);
        kept->next(r);
        QCOMPARE(r.cells[0].text, QStringLiteral("\"123\"\t\"Árvíztűrő Tükörfúrógép\""));
    }

    void fixedWidth() {
        const QString file = path(QStringLiteral("f.txt"));
        // The first line holds 10 digits, a name padded to 13 characters and an amount of 4, which
        // gives the starts 1, 11 and 24.
        QVERIFY(test::writeFile(file, cp1250(QStringLiteral("0000012345Őszi Bálint  1200\nrövid\n"))));
        Profile p;
        p.kind = FileKind::FixedWidth;
        auto src = openSource(p, file);
        Row r;
        QVERIFY(src->next(r));
        QCOMPARE(r.slice({1, 10}), QStringLiteral("0000012345"));
        QCOMPARE(r.slice({11, 13}), QStringLiteral("Őszi Bálint  "));
        QCOMPARE(r.slice({24, 10}), QStringLiteral("1200"));  // shorter where the line ends
        QVERIFY(src->next(r));
        // "rövid" has 5 characters, so a span starting at 7 is empty rather than an error.
        QCOMPARE(r.slice({7, 3}), QString());  // the line is shorter than the start
        QVERIFY(r.cells.isEmpty());
    }

    void workbooks_data() {
        QTest::addColumn<bool>("xls");
        QTest::newRow("xls") << true;
        QTest::newRow("xlsx") << false;
    }
    void workbooks() {
        QFETCH(bool, xls);
        const QString file = path(xls ? QStringLiteral("w.xls") : QStringLiteral("w.xlsx"));
        // The data reaches further right than the heading, has a gap within a row and a row
        // without cells, so both file kinds are read over the same irregular content.
        const QList<test::Sheet> sheets{
            {QStringLiteral("Szerzési jutalék"),
             {{QStringLiteral("Kötvény"), QStringLiteral("Név"), QStringLiteral("Összeg")},
              {QStringLiteral("AB'12"), QStringLiteral("Kovács Ágnes"), 1500.5, QVariant(),
               QStringLiteral("x")},
              {},
              {345, QVariant(), -2}}},
            {QStringLiteral("Jutalék"), {{QStringLiteral("fej")}, {QStringLiteral("Őz")}}}};
        // The two formats have writers of their own, but every check below is the same for both.
        QVERIFY(xls ? test::writeFile(file, test::xlsBytes(sheets)) : test::writeXlsx(file, sheets));
        WorkbookSource w(file);
        QVERIFY2(!w.failure(), qPrintable(w.failure() ? w.failure()->text() : QString()));
        QCOMPARE(w.sheets(), (QStringList{QStringLiteral("Szerzési jutalék"), QStringLiteral("Jutalék")}));
        QVERIFY(w.selectSheet(QStringLiteral("Szerzési jutalék")));
        Row r;
        QVERIFY(w.next(r));  // the header row is never data
        // count numbers the rows of data from 0, while line is the row's number in the sheet,
        // where the heading is 1.
        QCOMPARE(r.count, 0);
        QCOMPARE(r.line, 2);
        QCOMPARE(r.cell(0)->text, QStringLiteral("AB'12"));
        QCOMPARE(r.cell(1)->text, QStringLiteral("Kovács Ágnes"));
        // A number cell gives both its number and its text, and the text has a decimal point.
        QCOMPARE(*r.cell(2)->number, 1500.5);
        QCOMPARE(r.cell(2)->text, QStringLiteral("1500.5"));
        // An empty cell may be left out or be present as null; callers must be ready for both.
        QVERIFY(!r.cell(3) || r.cell(3)->null);
        // The "x" is in column 4, beyond the three headings, so the width comes from the data and
        // not from the first row.
        QVERIFY(r.hasColumn(4));
        QVERIFY(!r.hasColumn(5));
        QVERIFY(w.next(r));  // an empty row still counts
        QCOMPARE(r.count, 1);
        QVERIFY(w.next(r));
        QCOMPARE(r.cell(0)->text, QStringLiteral("345"));
        QCOMPARE(*r.cell(2)->number, -2.0);
        QVERIFY(!w.next(r));
        QVERIFY(!w.failure());

        // Selecting a sheet starts it from its first row of data, even after another sheet was
        // read to its end.
        QVERIFY(w.selectSheet(QStringLiteral("Jutalék")));
        QVERIFY(w.next(r));
        QCOMPARE(r.cell(0)->text, QStringLiteral("Őz"));
        // An unknown sheet both returns false and leaves a failure that names it.
        QVERIFY(!w.selectSheet(QStringLiteral("Nincs ilyen")));
        QVERIFY(w.failure()->message.contains(QStringLiteral("Nincs ilyen")));
    }

    void notAWorkbook() {
        const QString file = path(QStringLiteral("plain.xls"));
        QVERIFY(test::writeFile(file, "a\tb\n"));
        // The constructor already tries the file, and what went wrong is kept in failure().
        WorkbookSource w(file);
        QVERIFY(w.failure());
        QVERIFY(!w.failure()->message.isEmpty());
        // The text begins with the bare file name, without the folder.
        QVERIFY(w.failure()->text().startsWith(QStringLiteral("plain.xls")));
    }

    void importerLineRules() {
        const QString file = path(QStringLiteral("rules.txt"));
        // One line for each rule: the heading, a skip value, the same letter in lower case, a skip
        // word, another skip value and a line too short to have the field.
        QVERIFY(test::writeFile(file, cp1250(QStringLiteral("fej\na;X;1\nb;x;2\nÖSSZESEN;;9\nc;Y\nd\n"))));
        Profile p;
        p.delimiter = QStringLiteral(";");
        p.lastSkippedLine = 0;
        p.skipIfContains = {QStringLiteral("Összesen")};
        p.skipColumn = 1;
        // These are compared with their case: "X" skips the line of a, while "x" lets b through.
        // The skip word above matches in any case.
        p.skipValues = {QStringLiteral("X"), QStringLiteral("Y")};
        QStringList taken;
        auto src = openSource(p, file);
        const auto o = importRows(*src, p, [&](const Row& r) -> MaybeFieldIssue {
            taken << r.cells[0].text;
            return std::nullopt;
        });
        QVERIFY(!o.failure);
        // Skipped lines count as read, so all six are here although only one was handled.
        QCOMPARE(o.linesRead, 6);
        QCOMPARE(taken, QStringList{QStringLiteral("b")});  // "d" has no skip field: skipped

        // No first line at all lets nothing through; a line without the skip field may fail instead.
        p.lastSkippedLine.reset();
        auto none = openSource(p, file);
        // An unset skip position differs from -1: the first handles no line, the second starts
        // with the very first.
        QCOMPARE(importRows(*none, p, [](const Row&) { return MaybeFieldIssue{}; }).linesHandled, 0);
        p.lastSkippedLine = -1;
        p.skipMissingFails = true;
        auto strict = openSource(p, file);
        const auto f = importRows(*strict, p, [](const Row&) { return MaybeFieldIssue{}; });
        QVERIFY(f.failure);
        QCOMPARE(f.failure->line, 1);  // "fej" has one field
    }

    // A line is skipped when it holds a skip word in any letter case, accented and other letters
    // folded as a case-insensitive search folds them.
    void skipWordsInAnyCase_data() {
        QTest::addColumn<QString>("word");
        QTest::addColumn<QString>("line");
        // In each row the word and the line differ in one way only. The expected result is not
        // given here but computed in the test by Qt's own search.
        QTest::newRow("accented capitals") << QStringLiteral("Összesen") << QStringLiteral("a;ÖSSZESEN;9");
        QTest::newRow("at the line's end") << QStringLiteral("sz") << QStringLiteral("1;2;SZ");
        QTest::newRow("at its start, mixed") << QStringLiteral("TOTAL") << QStringLiteral("ToTaL;1");
        QTest::newRow("absent") << QStringLiteral("Összesen") << QStringLiteral("Osszesen;1");
        QTest::newRow("a longer word than the line") << QStringLiteral("összesen") << QStringLiteral("össz");
        // U+212A folds to the letter k, so a fold limited to the basic letters would miss it.
        QTest::newRow("the Kelvin sign") << QStringLiteral("k") << QStringLiteral("1;\u212A;2");
        QTest::newRow("a word of it") << QStringLiteral("\u212A") << QStringLiteral("1;k;2");
        QTest::newRow("long s") << QStringLiteral("S") << QStringLiteral("a\u017Fb");
        // Capital sigma and the final form U+03C2 both fold to the same small sigma.
        QTest::newRow("Greek sigmas") << QStringLiteral("\u03A3") << QStringLiteral("x\u03C2y");
        // "@" and "`" differ only in the bit that separates capital from small letters, so a fold
        // that flips this bit without looking would wrongly match them.
        QTest::newRow("punctuation next to letters") << QStringLiteral("@") << QStringLiteral("a`b[c");
    }
    void skipWordsInAnyCase() {
        QFETCH(QString, word);
        QFETCH(QString, line);
        Profile p;
        // No line counts as a heading, so only the word can cause the line to be skipped.
        p.lastSkippedLine = -1;
        p.skipIfContains = {word};
        Row r;
        // Only the raw line is filled in: skip words are looked for there and not in the cells.
        r.raw = line;
        QCOMPARE(decideLine(p, r).take, !line.contains(word, Qt::CaseInsensitive));
    }

    void handlerIssueNamesFileLineField() {
        const QString file = path(QStringLiteral("bad.txt"));
        QVERIFY(test::writeFile(file, "1;2\n3\n"));
        Profile p;
        p.delimiter = QStringLiteral(";");
        auto src = openSource(p, file);
        // The handler names just the field and the problem. The import adds the file and the line,
        // which gives the full text checked below.
        const auto o = importRows(*src, p, [](const Row& r) -> MaybeFieldIssue {
            if (!r.cell(1))
                return FieldIssue{QStringLiteral("Jutalék összeg"), QStringLiteral("a sorban nincs 2. mező")};
            return std::nullopt;
        });
        QVERIFY(o.failure);
        QCOMPARE(o.failure->line, 2);
        QCOMPARE(o.failure->text(),
                 QStringLiteral("bad.txt, 2. sor, Jutalék összeg: a sorban nincs 2. mező"));

        // Opening a missing file still returns a source, and the failure comes out through the
        // import.
        auto missing = openSource(p, path(QStringLiteral("nincs.txt")));
        const auto m = importRows(*missing, p, [](const Row&) { return MaybeFieldIssue{}; });
        QVERIFY(m.failure);
        // A failure of the whole file has no line or field, so the message follows the file name
        // directly.
        QVERIFY(m.failure->text().startsWith(QStringLiteral("nincs.txt: a fájl nem nyitható meg")));
    }
};

QTEST_GUILESS_MAIN(TstImportFramework)
#include "tst_importframework.moc"
