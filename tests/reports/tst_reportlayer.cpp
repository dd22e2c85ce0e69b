// The report layer without a database: definitions, templates, layout and the PDF output read back.
#include "laidpages.h"
#include "pdftext.h"
#include "reports/reportchart.h"
#include "reports/reportdata.h"
#include "reports/reportdefinition.h"
#include "reports/reportlayout.h"
#include "reports/reportoutput.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <QTest>

using namespace kelvora;
using namespace kelvora::reports;

namespace {

// Shared by most tests below. The formula Darab has a default and listData never sets it, while
// Fejléc and Tól have no default and are set there. The declared sub-report Tételek has to be
// present in the data, or laying out throws.
const QByteArray kList = R"({
 "title": "{@Fejléc}", "subtitle": "Időszak: {@Tól}",
 "formulas": [{"name": "Fejléc"}, {"name": "Tól"}, {"name": "Darab", "type": "number", "default": "5"}],
 "groups": [{"field": "ugynok", "heading": "Üzletkötő: {ugynok}"}],
 "columns": [{"field": "ugyfel", "heading": "Ügyfél", "width": 60},
             {"field": "osszeg", "heading": "Összeg", "width": 30, "format": "#,##0 Ft", "total": true},
             {"field": "datum", "heading": "Dátum", "width": 25}],
 "footer": "Nyomtatta: {@Fejléc}",
 "subreports": [{"name": "Tételek", "title": "Tételek", "columns": [{"field": "t", "heading": "Tétel"}]}]
})";

// Amounts run 1000, 2000, ... so that n rows total 1000 * n * (n + 1) / 2: 10 000 for 4 rows, 45
// 150 000 for 300. Tests below compare against these sums, so a changed amount here changes their
// expected texts.
ReportData listData(int rows) {
    ReportData d;
    d.company = {{QStringLiteral("NEV"), QStringLiteral("Tükörfúrógép Bt.")},
                 {QStringLiteral("IRSZ"), QStringLiteral("6720")},
                 {QStringLiteral("VAROS"), QStringLiteral("Szeged")},
                 {QStringLiteral("CIM"), QStringLiteral("Őz utca 5.")},
                 {QStringLiteral("ADOSZAM"), QStringLiteral("11111111-1-11")}};
    d.setFormula(QStringLiteral("Fejléc"), QStringLiteral("Árvíztűrő lista"));
    d.setFormula(QStringLiteral("Tól"), QStringLiteral("2014.01.01"));
    QVector<QVector<QVariant>> r;
    // The first rows / 2 rows belong to one agent and the rest to the other, already in group
    // order. For 4 rows that is 2 and 2; for 1 row the integer division gives 0, so the single row
    // goes to Ügyes Ilona.
    for (int i = 0; i < rows; ++i)
        r.append({i < rows / 2 ? QStringLiteral("Éles Ödön") : QStringLiteral("Ügyes Ilona"),
                  QStringLiteral("Ügyfél %1").arg(i), 1000.0 * (i + 1), QDate(2014, 3, 1).addDays(i)});
    d.main = db::ResultSet({QStringLiteral("ugynok"), QStringLiteral("ugyfel"), QStringLiteral("osszeg"),
                            QStringLiteral("datum")},
                           r);
    // One item is set whatever the row count, so that a list of 0 rows still has the sub-report
    // its definition asks for.
    d.setSubreport(QStringLiteral("Tételek"),
                   db::ResultSet({QStringLiteral("t")}, {{QStringLiteral("űrlap")}}));
    return d;
}

// A form of a row's two fields and the items of a sub-report.
const QByteArray kForm = R"({"kind": "form",
 "fields": [{"x": 20, "y": 20, "text": "Csekk: {ugyfel}", "size": 12, "bold": true},
            {"x": 20, "y": 40, "text": "{osszeg|#,##0 Ft}", "size": 9}],
 "tables": [{"subreport": "Tételek", "y": 60, "columns": [{"field": "t", "heading": "Tétel"}]}],
 "subreports": [{"name": "Tételek"}]
})";

QStringList described(const ReportLayout& layout) {
    return test::describedPages(layout);
}

// Keeps the lines whose leading number is below the given page count. The lines are taken to start
// with a page index counted from 0, so 2 pages keep the lines that start with 0 and 1.
QStringList firstPagesOf(const QStringList& described, int pages) {
    QStringList out;
    for (const QString& line : described)
        if (line.section(QLatin1Char(' '), 0, 0).toInt() < pages) out << line;
    return out;
}

}  // namespace

// No state is shared between the slots: each builds its own data, definition and temporary folder,
// so they can run alone or in any order. Where the printed result matters, a test lays the report
// out, writes the PDF and searches the text read back from it.
class TestReportLayer : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void templates() {
        ReportData d = listData(2);
        // Keyed by the number that the template writes as {?5}.
        d.parameters.insert(5, QStringLiteral("azaz Ötezer"));
        // Row index 1 is the second row, hence 2 000 Ft and 2014.03.02. Names match whatever their
        // case: {@fejléc} finds Fejléc and {CEG.nev} finds NEV. The unknown {nincs} expands to
        // nothing instead of failing, which leaves the blank after the last slash.
        QCOMPARE(
            expandTemplate(
                QStringLiteral("{@fejléc} / {?5} / {CEG.nev} / {osszeg|#,##0 Ft} / {datum} / {nincs}"), d,
                &d.main, 1),
            QStringLiteral("Árvíztűrő lista / azaz Ötezer / Tükörfúrógép Bt. / 2 000 Ft / 2014.03.02 / "));
        // A variant that has the type QDate but holds no date, as an empty date column would give,
        // prints as nothing.
        QCOMPARE(reportValueText(QVariant(QMetaType::fromType<QDate>())), QString());
        QCOMPARE(reportValueText(true), QStringLiteral("Igen"));
    }

    void brokenDefinitionsFail() {
        // Three ways of not getting a definition, each reported as a ReportError: text that is not
        // JSON, a name that no report has, and an empty name.
        QVERIFY_THROWS_EXCEPTION(ReportError, parseReportDefinition("{ nem json", QStringLiteral("X")));
        QVERIFY_THROWS_EXCEPTION(ReportError, loadReportDefinition(QStringLiteral("NincsIlyenJelentes")));
        QVERIFY_THROWS_EXCEPTION(ReportError, loadReportDefinition(QString()));
        const ReportDefinition def = parseReportDefinition(kList, QStringLiteral("L"));
        ReportData d = listData(1);
        // The definition is valid here; only the data lacks the declared sub-report, so the error
        // has to come from the layout and not from the parser.
        d.subreports.clear();
        QVERIFY_THROWS_EXCEPTION(ReportError, layoutReport(def, d));
    }

    // Groups with their totals, the grand total, the company header, Hungarian letters and the
    // sub-report, read back from the PDF.
    void listReportToPdf() {
        const ReportDefinition def = parseReportDefinition(kList, QStringLiteral("L"));
        // The definition spells the name Darab, so the lookup has to ignore case; "type": "number"
        // is what sets the flag.
        QCOMPARE(def.formula(QStringLiteral("darab"))->number, true);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("lista.pdf"));
        // Four rows make two groups of two: 1000 + 2000 = 3 000 and 3000 + 4000 = 7 000, together
        // 10 000.
        const ReportLayout layout = layoutReport(def, listData(4));
        writePdf(layout, path);
        const test::PdfText pdf = test::readPdf(path);
        QCOMPARE(pdf.pages, 1);
        const QString t = pdf.all();
        // 3 000 Ft is both the third row's amount and the first group's total, while 7 000 Ft can
        // only be a total, as the largest row amount is 4 000. 2014.03.04 is the last row's date,
        // 1 March plus 3 days. The address line is put together from the separate company fields
        // IRSZ, VAROS and CIM.
        for (const char* s :
             {"Tükörfúrógép Bt.", "6720 Szeged, Őz utca 5.", "Adószám: 11111111-1-11", "Árvíztűrő lista",
              "Időszak: 2014.01.01", "Üzletkötő: Éles Ödön", "Üzletkötő: Ügyes Ilona", "Ügyfél 3", "3 000 Ft",
              "7 000 Ft", "10 000 Ft", "Mindösszesen:", "Nyomtatta: Árvíztűrő lista", "űrlap", "Oldal: 1 / 1",
              "2014.03.04"})
            QVERIFY2(t.contains(QString::fromUtf8(s)), s);
    }

    // A text repeated on many cells and pages is measured once in each style: a narrow cell still
    // shortens it, a wide one shows it whole, in either style and on every page.
    void repeatedTextsKeepTheirCellsWidths() {
        // Built by hand, without a definition, so that the cell widths and styles are exactly
        // those given here and only the PDF output is under test.
        ReportLayout layout;
        // Texts refer to a style by its index in this list, so the loop's 0 and 1 are these two
        // entries. Both have the same size; if the measured widths were kept by text alone, one
        // style would get the other's.
        layout.styles = {TextStyle{8, false}, TextStyle{8, true}};
        const QString text = QStringLiteral("Árvíztűrő Tükörfúrógép Zrt.");
        for (int p = 0; p < 3; ++p) {
            LaidPage page;
            for (int style = 0; style < 2; ++style) {
                // The first style's boxes start at 20, 26 and 32 and end by 37, the second's start
                // at 40, so no two texts overlap and each is read back separately.
                const double y = 20 + 20 * style;
                page.texts.append({QRectF(10, y, 120, 5), text, style, false});
                // At 12 mm wide the text cannot fit, whereas the 120 mm boxes before and after it
                // hold it whole. Placing the narrow one between them makes the same text be cut
                // and then printed whole again.
                page.texts.append({QRectF(10, y + 6, 12, 5), text, style, p == 1});
                page.texts.append({QRectF(10, y + 12, 120, 5), text, style, true});
            }
            layout.pages.append(page);
        }
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("ismetelt.pdf"));
        writePdf(layout, path);
        const test::PdfText pdf = test::readPdf(path);
        QCOMPARE(pdf.pages, 3);
        for (int p = 0; p < 3; ++p) {
            const QString t = pdf.pageTexts.value(p);
            // Each page has 2 styles with 2 wide boxes, so 4 whole texts, and 2 styles with 1
            // narrow box, so 2 ellipses. A shortened text does not count as whole, so both numbers
            // together account for all 6 boxes.
            QCOMPARE(t.count(text), 4);
            QCOMPARE(t.count(QStringLiteral("…")), 2);
        }
    }

    void longListsBreakPages() {
        const ReportDefinition def = parseReportDefinition(kList, QStringLiteral("L"));
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("hosszu.pdf"));
        const ReportLayout layout = layoutReport(def, listData(300));
        // Several page breaks are needed for the checks below to mean anything; a list that fitted
        // on one page would pass the heading check trivially.
        QVERIFY(layout.pageCount() > 4);
        writePdf(layout, path);
        const test::PdfText pdf = test::readPdf(path);
        QCOMPARE(pdf.pages, layout.pageCount());
        // every page repeats the headings; the last one carries the grand total
        for (const QString& p : pdf.pageTexts)
            QVERIFY2(p.contains(QStringLiteral("Ügyfél Összeg Dátum")), qPrintable(p.left(300)));
        // 1000 * 300 * 301 / 2 = 45 150 000, the sum over all pages and both groups, not just over
        // the rows of the last page.
        QVERIFY2(pdf.pageTexts.last().contains(QStringLiteral("45 150 000 Ft")),
                 qPrintable(pdf.pageTexts.last().right(400)));
        // QString::arg replaces both %1 marks with the same number, since the last page's number
        // equals the page count.
        QVERIFY(pdf.pageTexts.last().contains(QStringLiteral("Oldal: %1 / %1").arg(pdf.pages)));
    }

    // A group's heading takes a line above the group's first row, and a text wider than its column
    // goes on to further lines of its row instead of being cut.
    void groupHeadingsAndLongTextsKeepTheirPlace() {
        const ReportDefinition def = parseReportDefinition(kList, QStringLiteral("L"));
        ReportData d = listData(2);
        const QString longName =
            QStringLiteral("Casco Komfort Plusz gépjármű-biztosítás kiegészítő balesetbiztosítással");
        // Replaces only the main rows; the company, formulas and sub-report of listData stay, as
        // the definition still needs them. Both rows have the same agent, so there is one group
        // and one heading.
        d.main = db::ResultSet(
            {QStringLiteral("ugynok"), QStringLiteral("ugyfel"), QStringLiteral("osszeg"),
             QStringLiteral("datum")},
            {{QStringLiteral("Éles Ödön"), longName, 1000.0, QDate(2014, 3, 1)},
             {QStringLiteral("Éles Ödön"), QStringLiteral("Rövid"), 2000.0, QDate(2014, 3, 2)}});
        const ReportLayout layout = layoutReport(def, d);
        QCOMPARE(layout.pageCount(), 1);
        const auto& texts = layout.pages[0].texts;
        // Gives the box of the first laid text that starts with the given one, or a null rectangle
        // if there is none. Amounts are used to find the rows because the long name may be split
        // over several texts.
        auto find = [&](const QString& t) {
            for (const LaidText& x : texts)
                if (x.text.startsWith(t)) return x.box;
            return QRectF();
        };
        const QRectF heading = find(QStringLiteral("Üzletkötő: Éles Ödön"));
        const QRectF firstRow = find(QStringLiteral("1 000 Ft"));
        const QRectF secondRow = find(QStringLiteral("2 000 Ft"));
        // Has to come before the position checks: a heading that was not found would have its
        // bottom at 0 and so seem to lie above the first row.
        QVERIFY(!heading.isNull() && !firstRow.isNull() && !secondRow.isNull());
        QVERIFY2(heading.bottom() <= firstRow.top(), "the group heading lies over its first row");
        // Measured from the amount's box, since the amount itself needs one line only; the extra
        // distance can then come only from the name's further lines.
        QVERIFY(secondRow.top() >= firstRow.bottom() + 4);  // the long name took a second line
        QTemporaryDir dir;
        writePdf(layout, dir.filePath(QStringLiteral("hosszu.pdf")));
        const QString t = test::readPdf(dir.filePath(QStringLiteral("hosszu.pdf"))).all();
        // The wrapped name is searched for in one piece, so the line break must fall at a blank
        // and no word may be lost or cut at the column's edge.
        QVERIFY2(t.contains(longName), qPrintable(t));

        // the holdings list by agent: its mode name whole, its agent line above the first contract
        const ReportDefinition& holdings = loadReportDefinition(QStringLiteral("Állománylista2"));
        ReportData h;
        // The column names have to match the fields of the loaded definition. Company, formulas
        // and sub-reports are left unset, so the report has to lay out without them.
        h.main =
            db::ResultSet({QStringLiteral("Üzletkötő"), QStringLiteral("Kötvényszám"),
                           QStringLiteral("Szerződő"), QStringLiteral("Biztosító"), QStringLiteral("Módozat"),
                           QStringLiteral("Kezdet"), QStringLiteral("ÉvesDíj")},
                          {{QStringLiteral("Kovács Béla"), QStringLiteral("KTV-1"),
                            QStringLiteral("Szabó Ágnes"), QStringLiteral("Allianz"),
                            QStringLiteral("Lakásbiztosítás Prémium Plusz"), QDate(2014, 1, 1), 120000.0}});
        const ReportLayout hl = layoutReport(holdings, h);
        writePdf(hl, dir.filePath(QStringLiteral("allomany.pdf")));
        const QString ht = test::readPdf(dir.filePath(QStringLiteral("allomany.pdf"))).all();
        // The agent's line directly followed by the contract number shows the order in which the
        // two were printed, with nothing in between.
        QVERIFY2(ht.contains(QStringLiteral("Üzletkötő: Kovács Béla KTV-1")), qPrintable(ht));
        QVERIFY2(ht.contains(QStringLiteral("Lakásbiztosítás Prémium Plusz")), qPrintable(ht));
    }

    // A cell stays on one line exactly when its text measured whole fits its column: at the
    // column's edge, with kerned pairs, ligatures, marks, tabs, soft hyphens and letters beyond the
    // Latin ones.
    void cellsWrapExactlyWhereTheirTextStopsFitting() {
        // Has to be the font the layout gives a table cell by default; with another font or size
        // the widths computed below would no longer mark the column's edge.
        const QFontMetricsF fm(reportFont({8, false}));
        // Dots per millimetre, from dots per inch: a font resolution of 96 would give 96 / 25.4,
        // about 3.78. Dividing an advance by it turns the advance into the millimetres that column
        // widths are given in.
        const double perMm = fm.fontDpi() / 25.4;
        // Texts whose width is not simply the sum of their characters' widths. An e followed by
        // U+0301 is two characters shown as one letter, and U+1F600 takes two QChars, so adding up
        // widths one QChar at a time would give wrong results here.
        const char* texts[] = {"AVAVAVAV TeTeTeTe",
                               "Wavy Tyrol Yacht LTA",
                               "Árvíztűrő tükörfúrógép",
                               "office ffi ffl",
                               "e\u0301e\u0301e\u0301 o\u0308o\u0308",
                               "tab\there now",
                               "soft\u00adhyphen words",
                               "sor \U0001F600\U0001F600 vége",
                               "Привет мир"};
        for (const char* raw : texts) {
            const QString t = QString::fromUtf8(raw);
            const double whole = fm.horizontalAdvance(t) / perMm;
            // 0.999 and 1.001 stand close on both sides of the limit, so even a small measuring
            // error shows. 1.0 itself is left out, because there rounding alone would decide.
            for (double share : {0.85, 0.88, 0.9, 0.92, 0.95, 0.99, 0.999, 1.001, 1.01, 1.05, 1.12}) {
                ReportDefinition def;
                ColumnDef c;
                c.field = QStringLiteral("t");
                c.heading.clear();
                // For a text 30 mm wide, the share 0.999 gives a column of 30.97 mm, which leaves
                // 29.97 for the text, so it wraps; 1.001 gives 31.03 and leaves 30.03, so it fits.
                c.width = whole * share + 1;  // a cell keeps a millimetre to its neighbour
                def.columns = {c};
                ReportData d;
                d.main = db::ResultSet({QStringLiteral("t")}, {{t}});
                const ReportLayout layout = layoutReport(def, d);
                bool oneLine = false;
                // A wrapped cell is laid as several shorter texts, none equal to the whole, so a
                // single equal text means one line. It also means that tabs, marks and soft
                // hyphens reach the laid text unchanged.
                for (const LaidText& x : layout.pages[0].texts) oneLine = oneLine || x.text == t;
                QVERIFY2(oneLine == (share >= 1.0),
                         qPrintable(QStringLiteral("%1 at %2 of its width").arg(t).arg(share)));
            }
        }
    }

    void formReportOnePagePerRow() {
        // childField and parentField tie the table to the form's row: only the items whose fej
        // equals the row's ugyfel belong on that row's page.
        const ReportDefinition def = parseReportDefinition(R"({"kind": "form",
            "fields": [{"x": 20, "y": 20, "text": "Csekk: {ugyfel}", "size": 12, "bold": true}],
            "tables": [{"subreport": "Tételek", "childField": "fej", "parentField": "ugyfel", "y": 60,
                        "columns": [{"field": "t", "heading": "Tétel"}]}],
            "subreports": [{"name": "Tételek"}]})",
                                                           QStringLiteral("F"));
        ReportData d;
        d.main =
            db::ResultSet({QStringLiteral("ugyfel")}, {{QStringLiteral("Ábel")}, {QStringLiteral("Béla")}});
        d.setSubreport(QStringLiteral("Tételek"),
                       db::ResultSet({QStringLiteral("fej"), QStringLiteral("t")},
                                     {{QStringLiteral("Ábel"), QStringLiteral("első")},
                                      {QStringLiteral("Béla"), QStringLiteral("második")}}));
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("urlap.pdf"));
        writePdf(layoutReport(def, d), path);
        const test::PdfText pdf = test::readPdf(path);
        QCOMPARE(pdf.pages, 2);
        QVERIFY(pdf.pageTexts[0].contains(QStringLiteral("Csekk: Ábel")));
        QVERIFY(pdf.pageTexts[0].contains(QStringLiteral("első")));
        // Without the match of fej to ugyfel, both items would be printed on both pages.
        QVERIFY(!pdf.pageTexts[0].contains(QStringLiteral("második")));
        QVERIFY(pdf.pageTexts[1].contains(QStringLiteral("második")));
    }

    // A form field keeps the line breaks of its value (the invoice's buyer: name, CR LF, address):
    // each line under the one before, what lies lower on the form moved down by the added lines,
    // what starts beside it left in place; a break in a one-line table cell prints as a blank.
    void formFieldKeepsItsLineBreaks() {
        // The three fields cover the three cases: the field that grows (y 40), one that starts at
        // the same height beside it, and one below it at y 46. The table at y 70 lies below as
        // well.
        const ReportDefinition def = parseReportDefinition(R"({"kind": "form",
            "fields": [{"x": 15, "y": 40, "width": 110, "text": "Vevő: {PCIM}", "size": 10},
                       {"x": 130, "y": 40, "width": 60, "text": "Jobb", "size": 10},
                       {"x": 15, "y": 46, "width": 110, "text": "Adószám: {ADO}", "size": 9}],
            "tables": [{"subreport": "Tételek", "y": 70,
                        "columns": [{"field": "t", "heading": "Tétel", "width": 80}]}],
            "subreports": [{"name": "Tételek"}]})",
                                                           QStringLiteral("F"));
        ReportData d;
        // Contains CR LF and also LF CR; each pair has to count as one break. If the second
        // counted as two, III. emelet would be a line lower, at 53.5 instead of 49.
        d.main = db::ResultSet({QStringLiteral("PCIM"), QStringLiteral("ADO")},
                               {{QStringLiteral("Alfa Biztosító Zrt.\r\n1087 Budapest, Könyves Kálmán krt. "
                                                "1.\n\rIII. emelet"),
                                 QStringLiteral("12345678-2-41")}});
        d.setSubreport(QStringLiteral("Tételek"),
                       db::ResultSet({QStringLiteral("t")}, {{QStringLiteral("Díj\r\nbeszedés")}}));
        const ReportLayout layout = layoutReport(def, d);
        // Keyed by text, where a repeated text would overwrite the earlier position; this works
        // because the texts looked up below differ from each other.
        QHash<QString, double> top;
        for (const LaidText& t : layout.pages[0].texts) top.insert(t.text, t.box.top());
        // Lines of this size 10 field are 4.5 apart: 40, 44.5, 49. Two added lines move what lies
        // below by 9, so the tax number goes from 46 to 55 and the table from 70 to 79, while Jobb
        // stays at 40.
        const QList<std::pair<QString, double>> expected{
            {QStringLiteral("Vevő: Alfa Biztosító Zrt."), 40.0},
            {QStringLiteral("1087 Budapest, Könyves Kálmán krt. 1."), 44.5},
            {QStringLiteral("III. emelet"), 49.0},
            {QStringLiteral("Jobb"), 40.0},
            {QStringLiteral("Adószám: 12345678-2-41"), 55.0},
            {QStringLiteral("Tétel"), 79.0}};
        for (const auto& [text, y] : expected) {
            // Asked first because value() returns 0 for a missing text, which would read as a
            // wrong position rather than as a text that was never laid out.
            QVERIFY2(top.contains(text), qPrintable(text));
            QCOMPARE(top.value(text), y);
        }
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("vevo.pdf"));
        writePdf(layout, path);
        const QString pdf = test::readPdf(path).all();
        // The break must not simply vanish from the printed value and run the name into the
        // postcode.
        QVERIFY2(!pdf.contains(QStringLiteral("Zrt.1087")), qPrintable(pdf));
        QVERIFY2(pdf.contains(QStringLiteral("Díj beszedés")), qPrintable(pdf));
    }

    // A chart's value axis is marked at round values, 1, 2 or 5 times a power of ten apart, from 0
    // (or below the least value) to the first mark at or above the largest value.
    void chartAxisTakesRoundSteps_data() {
        QTest::addColumn<double>("least");
        QTest::addColumn<double>("largest");
        QTest::addColumn<double>("low");
        QTest::addColumn<double>("high");
        QTest::addColumn<double>("step");
        // 50000 gives three intervals up to 150000, the first mark at or above 112500. A finer
        // step of 20000 would need six to reach 120000.
        QTest::newRow("premiums") << 0.0 << 112500.0 << 0.0 << 150000.0 << 50000.0;
        QTest::newRow("smaller premiums") << 0.0 << 41250.0 << 0.0 << 50000.0 << 10000.0;
        QTest::newRow("a hundred") << 0.0 << 100.0 << 0.0 << 100.0 << 20.0;
        QTest::newRow("three contracts") << 0.0 << 3.0 << 0.0 << 3.0 << 1.0;
        // The step stays at 1 instead of going down to 0.5 or 0.2, so a count of one is not marked
        // with fractions.
        QTest::newRow("one contract") << 0.0 << 1.0 << 0.0 << 1.0 << 1.0;
        // With no value above 0 the scale still reaches 1, so its length is never zero when
        // positions are computed from it.
        QTest::newRow("nothing") << 0.0 << 0.0 << 0.0 << 1.0 << 1.0;
        // Below zero the scale starts at a mark too: with a step of 5000 the first mark at or
        // below -2000 is -5000, and the first at or above 9000 is 10000.
        QTest::newRow("a negative value") << -2000.0 << 9000.0 << -5000.0 << 10000.0 << 5000.0;
    }

    void chartAxisTakesRoundSteps() {
        QFETCH(double, least);
        QFETCH(double, largest);
        QFETCH(double, low);
        QFETCH(double, high);
        QFETCH(double, step);
        const ValueScale s = valueScale(least, largest);
        QCOMPARE(s.low, low);
        QCOMPARE(s.high, high);
        QCOMPARE(s.step, step);
        // Both ends carry a mark, hence one more than the intervals: 150000 / 50000 + 1 = 4.
        // Rounding keeps a quotient such as 2.9999 from losing one.
        QCOMPARE(s.ticks, qRound((high - low) / step) + 1);
    }

    // The chart as printed marks its axis at those round values.
    void chartPrintsRoundAxisValues() {
        ChartDef def;
        // Set by hand because the definition does not come from the parser here.
        def.present = true;
        def.category = QStringLiteral("idoszak");
        def.series = {{QStringLiteral("UjEvesDij"), QStringLiteral("Új díj")}};
        // The largest value is the one of the "premiums" case above, so the expected marks are
        // again 50000 apart up to 150000.
        const db::ResultSet rows(
            {QStringLiteral("idoszak"), QStringLiteral("UjEvesDij")},
            {{QStringLiteral("2026.11"), 41250.0}, {QStringLiteral("2026.12"), 112500.0}});
        const LaidChart chart = chartOf(def, rows, QStringLiteral("Termelés"), QRectF(10, 10, 180, 110));
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("chart.pdf"));
        {
            // The block ends the painter first and the writer after it, which completes the file;
            // reading it any earlier would find an unfinished PDF.
            QPdfWriter pdf(path);
            pdf.setResolution(300);
            QPainter painter(&pdf);
            // Dots per millimetre at the resolution set above, about 11.8. The two 300s have to
            // change together, or the chart is drawn at the wrong size.
            paintChart(painter, chart, 300 / 25.4);
        }
        const QString text = test::readPdf(path).all();
        for (const char* mark : {"50000", "100000", "150000"})
            QVERIFY2(text.contains(QLatin1String(mark)), qPrintable(text));
        // 123750 is the largest value plus a tenth, 61875 its half and 30938 its quarter, rounded:
        // marks of an axis that is not rounded. 41250 is its third and also the first row's value,
        // so the chart may not print that either.
        for (const char* odd : {"123750", "41250", "30938", "61875"})
            QVERIFY2(!text.contains(QLatin1String(odd)), qPrintable(text));
    }

    // A report laid out a few pages at a time gets the pages and styles it gets laid out at once;
    // until its end is laid out, its pages print their count as "…".
    void layingOutInPartsGivesThePagesOfOneRun() {
        const ReportDefinition list = parseReportDefinition(kList, QStringLiteral("L"));
        const ReportDefinition form = parseReportDefinition(kForm, QStringLiteral("F"));
        const ReportData forms = listData(7);
        ReportData empty = listData(0);
        struct Case {
            const char* name;
            const ReportDefinition* def;
            ReportData data;
            QList<int> steps;  // the pages asked for, one run each, before the rest
        };
        // Both forms of report are covered. With 110 rows the agent changes at row 55; the form
        // has 7 rows and so 7 pages, more than the 4 asked for last.
        const QList<Case> cases = {
            {"long list, its first page", &list, listData(300), {1}},
            {"long list, two pages, then five", &list, listData(300), {2, 5}},
            {"long list, a group changing over a page's end", &list, listData(110), {1, 2, 3}},
            {"list shorter than asked for", &list, listData(4), {2}},
            {"list without rows", &list, empty, {1}},
            {"form, two pages, then again two", &form, forms, {2, 2, 4}},
        };
        for (const Case& c : cases) {
            const ReportLayout whole = layoutReport(*c.def, c.data);
            const QStringList expected = described(whole);
            ReportLayout parts;
            // The layouter fills parts as it goes, so parts is declared before it and can be read
            // between the calls.
            ReportLayouter layouter(*c.def, c.data, parts);
            for (int pages : c.steps) {
                // The number is a total counted from the report's start, not pages to add: in the
                // steps 2, 2, 4 the second 2 asks for pages that are already there.
                const bool done = layouter.layOut(pages);
                QVERIFY2(done == parts.pagesKnown, c.name);
                if (done) break;
                // More pages than asked for may have been laid out, but never more than the whole
                // report has.
                QVERIFY2(parts.pageCount() >= pages && parts.pageCount() <= whole.pageCount(), c.name);
                // Only the pages asked for are compared; one laid out beyond them may still be
                // incomplete.
                QCOMPARE(firstPagesOf(described(parts), pages), firstPagesOf(expected, pages));
            }
            // Also reached when the steps already got to the end, so finishing a finished layout
            // must change nothing.
            layouter.finish();
            QVERIFY2(layouter.done() && parts.pagesKnown, c.name);
            QCOMPARE(described(parts), expected);
            // Texts refer to styles by index, so the lists have to agree in order as well as in
            // content.
            QCOMPARE(parts.styles, whole.styles);
            QCOMPARE(parts.pageSize, whole.pageSize);
        }

        // the first page of a report still being laid out, printed, and the whole report
        QTemporaryDir dir;
        ReportLayout parts;
        const ReportData data = listData(300);
        ReportLayouter layouter(list, data, parts);
        layouter.layOut(1);
        const QString first = dir.filePath(QStringLiteral("elso.pdf"));
        {
            // The writer goes out of scope before the file is read back, which closes it. Pages
            // are numbered from 1 here, so 1, 1 prints the first page only.
            QPdfWriter writer(first);
            paintReport(writer, parts, 1, 1);
        }
        QVERIFY2(test::readPdf(first).all().contains(QStringLiteral("Oldal: 1 / …")),
                 qPrintable(test::readPdf(first).all()));
        // The same layout is continued, so the page printed above with "…" has to print the real
        // count now.
        layouter.finish();
        writePdf(parts, dir.filePath(QStringLiteral("egesz.pdf")));
        const test::PdfText pdf = test::readPdf(dir.filePath(QStringLiteral("egesz.pdf")));
        QCOMPARE(pdf.pages, layoutReport(list, data).pageCount());
        QVERIFY(pdf.pageTexts.first().contains(QStringLiteral("Oldal: 1 / %1").arg(pdf.pages)));
    }

    // A missing sub-report fails before any page is laid out, for lists and forms alike.
    void missingSubreportFailsBeforeTheFirstPage() {
        const ReportDefinition list = parseReportDefinition(kList, QStringLiteral("L"));
        const ReportDefinition form = parseReportDefinition(kForm, QStringLiteral("F"));
        for (const ReportDefinition* def : {&list, &form}) {
            ReportData d = listData(300);
            d.subreports.clear();
            ReportLayout out;
            // The constructor itself has to throw, with no call to layOut, so that a caller never
            // gets some pages of a report that cannot be completed.
            QVERIFY_THROWS_EXCEPTION(ReportError, ReportLayouter(*def, d, out));
        }
    }

    void unwritablePdfFails() {
        const ReportDefinition def = parseReportDefinition(kList, QStringLiteral("L"));
        // The folder does not exist, and on Linux nobody can create files or folders there, not
        // even root, so the write fails whoever runs the test. The layout itself succeeds, which
        // leaves writePdf as the source of the error.
        QVERIFY_THROWS_EXCEPTION(
            ReportError, writePdf(layoutReport(def, listData(1)), QStringLiteral("/proc/nincs/lista.pdf")));
    }
};

// Sets up a Qt GUI application first; fonts, their metrics and painting need one.
QTEST_MAIN(TestReportLayer)
#include "tst_reportlayer.moc"
