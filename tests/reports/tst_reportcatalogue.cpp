// Every report code rendered from the small fixture on both backends and read back from its PDF;
// the per-agent outputs; the paperwork states; invoices.
#include "common/rules/amountwords.h"
#include "common/rules/listexport.h"
#include "common/rules/session.h"
#include "db/connection.h"
#include "db/paths.h"
#include "pdftext.h"
#include "reportfixture.h"
#include "reports/holdingsoutputs.h"
#include "reports/invoiceprinting.h"
#include "reports/invoicerequests.h"
#include "reports/printconfirmation.h"
#include "reports/reportcatalogue.h"
#include "reports/reportdefinition.h"
#include "reports/reportoutput.h"
#include "reports/reportrunner.h"
#include "reports/sessionvalues.h"
#include "scriptedprompter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPrinter>
#include <QRegularExpression>
#include <QTest>

using namespace kelvora;
using namespace kelvora::reports;

namespace {

// One row of the table in everyCodeRenders: the request, the texts its PDF must and must not
// contain, and an optional hook that changes session members or database rows before the request
// is built. A code may have several rows with different fields or hooks, as 12 and 505 do.
struct Case {
    int code;
    QVariantMap fields;
    QStringList expected;
    QStringList absent;
    std::function<void(Munkamenet&)> session;
};

// Request fields of closing 7, March 2014, shared by the commission codes. JutListaTul 0 is the
// agents' list, headed "Üzletkötő"; code 2 sends 1 and gets "Márkakereskedő" headings. Text3 goes
// into the title and, in code 15, into folder and file names as well, so changing it here breaks
// those expected paths too.
QVariantMap closing() {
    return {{QStringLiteral("Text1"), QStringLiteral("2014.03.01")},
            {QStringLiteral("Text2"), QStringLiteral("2014.03.31")},
            {QStringLiteral("Text3"), QStringLiteral("2014.03 - március")},
            {QStringLiteral("cmbZarasIdMKER"), 7},
            {QStringLiteral("JutListaTul"), 0}};
}

// Codes the fault cases register for themselves (once per run, for every backend).
const QList<int> kFaultCodes = {9901, 9902};

// The report of the request with the session values its code reads, as the report window hands
// them over.
QString render(db::Connection& conn, ReportRequest r, const QString& folder, LoadedReport* keep = nullptr) {
    // Has to come before loadReport, which takes its values from the request. The request is
    // passed by value, so the caller's copy stays without the session's additions.
    addSessionValues(r, ReportSessionValues::munkamenetbol());
    LoadedReport rep = loadReport(conn, r);
    // The name depends on the code alone: a second case of the same code in the same folder
    // overwrites the first PDF. That does no harm because the text is read back before this
    // function returns.
    const QString path = QDir(folder).filePath(QStringLiteral("r%1.pdf").arg(r.code));
    writePdf(layoutReport(*rep.definition, rep.data), path);
    if (keep) *keep = rep;
    return test::readPdf(path).all();
}

}  // namespace

// The tests share no rows or session members on purpose: init starts each one from a fresh
// session, so a test may update tables freely without restoring them. The data folder is shared,
// however, unless a test sets a new one itself.
class TestReportCatalogue : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    // Rows added here form Qt Test's global data table, so each test function runs once per row,
    // with init before each run. Whatever is registered for the whole process, such as the fault
    // codes, must therefore tolerate a second run.
    void initTestCase_data() { test::addBackendRows(); }
    void initTestCase() {
        // The output paths that the tests check lie below this folder. The variable belongs to the
        // process: a test that sets it again changes it for the tests after it as well.
        qputenv("KELVORA_DATA", test::freshDataFolder().toUtf8());
        test::registerReportTestSchema();
    }
    // Called by Qt Test before each test function and each backend row, but not between the cases
    // of a loop inside one function; everyCodeRenders therefore repeats the call itself.
    void init() { test::freshReportSession(); }

    // Renders each case to a PDF file and searches the text read back from it, so a value that is
    // loaded but never laid out fails as well. The checks stop at the first failure, since the
    // QVERIFY macros return from the function.
    void everyCodeRenders() {
        // The expected words come from the program's own function, so codes 504 and 505 are
        // checked for printing the words of the right amount, not for the wording itself.
        const QString words = SzamBetuvelIr(1234);
        // The amounts tie the cases together. Kovács Éva's 15 000 Ft and Nagy Ödön's 8 000 Ft make
        // the 23 000 Ft of the commission lists. The invoices of 1 270 and 2 540 Ft are 1 000 and
        // 2 000 Ft net with 27% added, which gives code 502 its 3 000 Ft base and 810 Ft tax. The
        // absent texts prove the filters: code 503 ends on 5 March and must not show the 2 000 Ft.
        const QList<Case> cases = {
            {1,
             closing(),
             {"Jutaléklista, 2014.03 - március", "Időszak: 2014.03.01 - 2014.03.31", "Üzletkötő: Kovács Éva",
              "Üzletkötő: Nagy Ödön", "KTV-5000", "Szabó Ágnes", "15 000 Ft", "8 000 Ft", "23 000 Ft",
              "Előleg visszavonása", "Árvíztűrő O'Brien Alkusz Kft.", "1111 Budapest, Fő utca 1."},
             {}},
            {19, closing(), {"Jutaléklista, 2014.03 - március", "23 000 Ft"}, {}},
            {2,
             {{"Text1", "2014.03.11"}, {"Text2", "2014.03.31"}, {"Text3", "március"}, {"JutListaTul", 1}},
             {"Jutaléklista, március", "Márkakereskedő: Nagy Ödön", "8 000 Ft"},
             {"KTV-5000"}},
            {3,
             {{"Text1", "2014.01.01"}, {"Text2", "2014.12.31"}, {"RDatra", 0}, {"ÁllListTul", 0}},
             {"Alkuszi állománylista", "Szerződések kezdete: 2014.01.01-2014.12.31", "KTV-5000",
              "120 000 Ft"},
             {"KTV-5001"}},
            {4,
             {{"FőBizt", "ALL"}, {"FőBizt.text", "Allianz Hungária"}},
             {"Tisztelt Allianz Hungária!", "Szabó Ágnes", "Próba Péter", "Kelt: "},
             {}},
            {5,
             {{"FőBizt", "ALL"}},
             {"Allianz Hungária Zrt.", "KTV-5000", "18 000 Ft", "Nyomtatta: Próba Péter"},
             {}},
            {6, {{"j", 3}}, {"Nyomtatványkiadás", "100", "102", "Kovács Éva", "Allianz Hungária"}, {}},
            {7,
             {},
             {"Ajánlattovábbító", "Árvíztűrő O'Brien Alkusz Kft. (1111 Budapest, Fő utca 1.)", "Szabó Ágnes",
              "Tóth Gergő", "Casco"},
             {}},
            {22,
             {},
             {"Ajánlattovábbító", "Tóth Gergő", "Szeged"},
             {"Kert u."},
             [](Munkamenet& s) { s.JelentesSzuro = QStringLiteral("5001"); }},
            {8,
             {{"ÁllListTul", 0}},
             {"Ügyféllista: alkuszok", "Rögzítés dátuma: 1990.01.01-", "Szabó Ágnes", "Tóth Gergő",
              "Üzletkötő: Kovács Éva"},
             {}},
            {9,
             {{"txtNapok1", "60"}, {"txtNapok2", "400"}, {"cmbCsoportositas", 0}},
             {"Jutalék nélküli szerződések", "KTV-5001", "Tóth Gergő"},
             {"KTV-5000"}},
            {10,
             closing(),
             {"Kapott és kifizetett jutalékok", "2014.03.01 - 2014.03.31", "200 000 Ft", "23 000 Ft"},
             {}},
            // received: jutprinc by its recording date; paid: the agents' items by their payout date
            {11,
             {{"Text1", "2014.01.01"}, {"Text2", "2014.12.31"}, {"optJutOsszesites", 3}},
             {"2014.03", "18 000 Ft", "23 000 Ft"},
             {},
             [](Munkamenet& s) {
                 // The update has no WHERE, so all items get the payout day 20 March 2014. That
                 // lies within the requested year and puts the whole 23 000 Ft paid into the
                 // 2014.03 line, beside the 18 000 Ft received.
                 s.FoKapcsolat->execute(QStringLiteral("UPDATE Jutalek SET JuKifDat = ?"),
                                        {QDate(2014, 3, 20)});
             }},
            // the dealers' list: the contracts of car dealers (UKJUTTAB 4), on the anniversaries in the range
            {12,
             {{"Text1", "2015.01.15"}, {"Text2", "2015.02.15"}, {"RDatra", 0}},
             {"Évfordulós szerződések listája (dealer)", "KTV-5000", "Üzletkötő: Kovács Éva"},
             {"KTV-5001"},
             [](Munkamenet& s) { s.FoKapcsolat->execute(QStringLiteral("UPDATE Uzkot SET UKJUTTAB = 4")); }},
            {12,
             {{"Text1", "2014.01.15"}, {"Text2", "2014.02.15"}, {"RDatra", 0}, {"ÁllListTul", 0}},
             {"Évfordulós szerződések listája (alkusz)"},
             {"KTV-5000", "KTV-5001"}},
            {13,
             {{"Szerződő", 1000}, {"Text1", "2000.01.01"}, {"Text2", "2030.12.31"}, {"RDatra", 0}},
             {"Ügyfél szerződései: Szabó Ágnes", "Szerződés kezdete: 2000.01.01 - 2030.12.31", "KTV-5000"},
             {"KTV-5001"}},
            {14, {}, {"Nyomtatványlista", "103", "Allianz Hungária"}, {}},
            {17, {{"Keresendő", 5000}}, {"Tisztelt Szabó Ágnes!", "Kötvényszám: KTV-5000", "120 000 Ft"}, {}},
            {21,
             {},
             {"Díjhátralékos lista", "Árvíztűrő O'Brien Alkusz Kft., 1111, Budapest, Fő utca 1.", "5 000 Ft"},
             {}},
            {25, {}, {"Jutalékreklamációs lista", "KTV-5000", "999 Ft", "18 000 Ft"}, {}},
            {500,
             {{"TxtD0", "2014.03.01"}, {"TxtD1", "2014.03.31"}},
             {"Számlák kimutatása", "SZ/2014/00001", "1 270 Ft", "2 540 Ft", "Kelvora for Windows v",
              "Adószám: 12345678-2-41"},
             {}},
            {501,
             {{"TxtD0", "2014.03.01"}, {"TxtD1", "2014.03.31"}, {"cmbPartner", 10}},
             {"SZ/2014/00001", "1 270 Ft"},
             {"2 540 Ft"}},
            {502,
             {},
             {"ÁFA összesítő", "27%", "3 000 Ft", "810 Ft", "NEV"},
             {},
             [](Munkamenet& s) { s.SzamlaErtek3 = QStringLiteral("NEV"); }},
            {503,
             {{"TxtD0", "2014.03.01"}, {"TxtD1", "2014.03.05"}},
             {"ÁFA részletező lista", "SZ/2014/00001", "27%"},
             {"2 000 Ft"}},
            {504,
             {{"SzamlaErtek4", 5000}},
             {"Megbízási szerződés", "1 234 Ft", "azaz " + words + " forint"},
             {}},
            // the cheque goes to the client's address, or to its mailing address when it has one
            {505,
             {{"SzamlaErtek4", 11}},
             {"CS-1", "Szabó Ágnes", "1111 Budapest Kert u. 2.", "KTV-5000", "azaz " + words + " forint"},
             {}},
            {505,
             {{"SzamlaErtek4", 11}},
             {"Szabó Ágnes", "6000 Kecskemét Pf. 12."},
             {"Kert u. 2."},
             [](Munkamenet& s) {
                 // Gives client 1000 a mailing address for this case alone, since the next case
                 // starts from a fresh session. Together with the case before it this shows both
                 // branches: "Kert u. 2." without a mailing address, "Pf. 12." with one, and never
                 // both on the cheque.
                 s.FoKapcsolat->execute(
                     QStringLiteral("UPDATE Ugyfel SET LevCIrsz = '6000', LevCVaros = "
                                    "'Kecskemét', LevCUtca = 'Pf. 12.' WHERE UGKOD = 1000"));
             }},
            {508, {}, {"Jutalék hibalista", "KTV-9999", "Ismeretlen Ügyfél"}, {"KTV-5000"}},
            {517,
             {{"JelCím", "Lista a hiányzó kötvényekről"}, {"JelCím2", "2014.08.05 10:11:12"}},
             {"Lista a hiányzó kötvényekről", "2014.08.05 10:11:12", "KTV-9999", "Ismeretlen Ügyfél"},
             {"KTV-5000", "Jutalék hibalista"}},
            {509,
             {{"MLM_uzkot", 100}, {"cmbZarasID", 7}},
             {"MLM jutaléklista: Kovács Éva", "Közvetlen munkatársak", "Nagy Ödön", "8 000 Ft", "15 000 Ft"},
             {}},
            {516,
             {{"ÜK2", 100}, {"cmbZarasIdMKER", 7}},
             {"Jutaléklista: Kovács Éva", "Időszak: 2014.03.01 - 2014.03.31", "Előleg visszavonása",
              "15 000 Ft"},
             {},
             [](Munkamenet& s) { s.SzamlaMegjegyzes = QStringLiteral("100"); }},
            {512, {}, {"Jutalékszámla eltérések", "KTV-5000", "5 000 Ft"}, {"KTV-5001"}},
            {513,
             {{"cmbZarasIdMKER", 7}},
             {"Kovács Éva", "Nagy Ödön", "Kelt: ", "Próba Péter", "23 000 Ft"},
             {}},
            {514, closing(), {"Jutaléklista, 2014.03 - március", "23 000 Ft", "Előleg visszavonása"}, {}},
        };
        // Holds the PDF files of all cases and is deleted with its contents when the function
        // ends, also when a check returns early.
        QTemporaryDir dir;
        for (const Case& c : cases) {
            // Undoes what the previous case's hook did. Without it the dealer setting of the first
            // code 12 case would still hold in the second one, which expects the brokers' list.
            test::freshReportSession();
            // The hook runs after the fresh session, which would wipe out its changes, and before
            // render, which copies the session values into the request. Most cases have no hook,
            // and calling an empty std::function would throw.
            if (c.session) c.session(munkamenet());
            ReportRequest r;
            r.code = c.code;
            r.fields = c.fields;
            // The connection is taken from the session anew for each case, because
            // freshReportSession has run since the last one; a reference kept from before the loop
            // might belong to the earlier session.
            const QString text = render(*munkamenet().FoKapcsolat, r, dir.path());
            // The message carries the whole text read from the PDF. The expected text and the page
            // text go in through one arg call with two values, so a percent sign followed by a
            // digit in the report text is not taken for another placeholder.
            for (const QString& e : c.expected)
                QVERIFY2(text.contains(e),
                         qPrintable(QStringLiteral("%1: %2 in %3").arg(c.code).arg(e, text)));
            // These are the rows or headings that the request's filter has to keep out. They say
            // something only together with the expected texts above, since an empty page would
            // pass this loop.
            for (const QString& e : c.absent)
                QVERIFY2(!text.contains(e), qPrintable(QStringLiteral("%1: not %2").arg(c.code).arg(e)));
        }
    }

    // A print of several forms words each form's own amount with its currency: the invoices of a
    // collective print and the cheques of a batch, each page read back from the PDF file.
    void everyFormWordsItsOwnAmount() {
        db::Connection& conn = *munkamenet().FoKapcsolat;
        // A second cheque for the same client with a different amount. The batch of two then needs
        // two different wordings, 1234 on CS-1 and 4321 on CS-2; with equal amounts a page that
        // repeated the first form's words would go unnoticed.
        conn.execute(QStringLiteral(
            "INSERT INTO csekk_fej (azon, ugyfelkod, osszeg, csekk_azon) VALUES (2, 1000, 4321, "
            "'CS-2')"));
        QTemporaryDir dir;
        // One collective print. Pages are found by a text printed on them and not by their
        // position, so the check does not depend on the order of the forms or on how many pages
        // each one takes.
        struct Print {
            int code;
            QString list;
            // a page's mark, and the words it must carry
            QList<std::pair<QString, QString>> pages;
        };
        // Invoice 1 is found by its number, while invoice 2 has none yet and prints a dash in its
        // place. Their totals of 1270 and 2540 must each be worded on their own pages.
        const QList<Print> prints = {
            {kInvoiceCode,
             QStringLiteral("1,2"),
             {{QStringLiteral("Számlaszám: SZ/2014/00001"),
               amountInWordsWithCurrency(1270, QStringLiteral("HUF"))},
              {QStringLiteral("Számlaszám: -"), amountInWordsWithCurrency(2540, QStringLiteral("HUF"))}}},
            {505,
             QStringLiteral("1,2"),
             {{QStringLiteral("CS-1"),
               QStringLiteral("azaz ") + SzamBetuvelIr(1234) + QStringLiteral(" forint")},
              {QStringLiteral("CS-2"),
               QStringLiteral("azaz ") + SzamBetuvelIr(4321) + QStringLiteral(" forint")}}},
        };
        for (const Print& p : prints) {
            // The single key is -1 here and the forms to print travel as the list "1,2".
            ReportRequest r = keyedRequest(p.code, -1, p.list);
            addSessionValues(r, ReportSessionValues::munkamenetbol());
            const LoadedReport rep = loadReport(conn, r);
            const QString path = dir.filePath(QStringLiteral("f%1.pdf").arg(p.code));
            writePdf(layoutReport(*rep.definition, rep.data), path);
            const test::PdfText pdf = test::readPdf(path);
            // A lower bound, not an exact count: two forms need at least two pages, and the loop
            // below checks each further page that carries a mark as well.
            QVERIFY(pdf.pages >= 2);
            for (const auto& [mark, words] : p.pages) {
                // Counts the pages that carry the mark. Without it a form missing from the print
                // would pass, because each page would simply be skipped.
                int seen = 0;
                for (const QString& page : pdf.pageTexts) {
                    if (!page.contains(mark)) continue;
                    ++seen;
                    // Checked on the same page as the mark: the words somewhere in the document
                    // are not enough, since they could stand on the other form's page.
                    QVERIFY2(page.contains(words),
                             qPrintable(QStringLiteral("%1: %2 in %3").arg(p.code).arg(words, page)));
                }
                QVERIFY2(seen > 0, qPrintable(QStringLiteral("%1: no page of %2").arg(p.code).arg(mark)));
            }
        }
    }

    // The number patterns of every report file write the runtime's format: a comma groups thousands
    // ("#,##0"); the decimals follow a point ("#,##0.00"), never a comma.
    void numberPatternsOfEveryReportFile() {
        // Finds the placeholders with a pattern in the report texts and captures what follows the
        // bar: "{osszeg|#,##0.00}" gives "#,##0.00". Names containing a bar, question mark, at
        // sign or hash are not matched, and a placeholder without a bar has no pattern to check.
        const QRegularExpression field(QStringLiteral("\\{[^{}|?@#]+\\|([^{}]*)\\}"));
        // Matches a comma followed by one or two digit places and no more. "#.##0,00" is caught by
        // its ",00"; in "#,##0.00" three places follow the comma, so the lookahead rejects both
        // one and two of them and nothing matches.
        const QRegularExpression decimalComma(QStringLiteral(",[0#]{1,2}(?![0#])"));
        // Offending patterns are collected over all files and reported together with their file
        // names, so one run shows the full list.
        QStringList problems;
        const QDir folder(reportFolder());
        const QStringList files = folder.entryList({QStringLiteral("*.json")}, QDir::Files);
        // Guards against a wrong or empty report folder, where the loop would check nothing and
        // the test would still pass.
        QVERIFY(files.size() > 10);
        for (const QString& name : files) {
            QFile f(folder.filePath(name));
            QVERIFY(f.open(QIODevice::ReadOnly));
            const QString text = QString::fromUtf8(f.readAll());
            // Patterns come from two places, the placeholders inside texts and the "format"
            // properties. Both are searched in the raw file text, not in parsed JSON, so they are
            // found at whatever depth they stand.
            QStringList patterns;
            for (auto m = field.globalMatch(text); m.hasNext();) patterns << m.next().captured(1);
            // Allows blanks around the colon and captures up to the next quotation mark. An empty
            // format is captured too and passes, as it contains no comma.
            const QRegularExpression format(QStringLiteral("\"format\"\\s*:\\s*\"([^\"]*)\""));
            for (auto m = format.globalMatch(text); m.hasNext();) patterns << m.next().captured(1);
            for (const QString& p : patterns)
                if (decimalComma.match(p).hasMatch()) problems << name + QStringLiteral(": ") + p;
        }
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
    }

    // Forms print one page per row: the cheque forms of the issued serials.
    void chequeFormsOnePagePerSerial() {
        ReportRequest r;
        r.code = 16;
        // The two ends are given as 1007 and 1023, yet the range yields three forms and not
        // seventeen: the first page shows a serial beginning with 100, the last one with 102.
        r.NyomtSzamaTol = QStringLiteral("1007");
        r.NyomtSzamaIg = QStringLiteral("1023");
        LoadedReport rep = loadReport(*munkamenet().FoKapcsolat, r);
        QTemporaryDir dir;
        writePdf(layoutReport(*rep.definition, rep.data), dir.filePath(QStringLiteral("c.pdf")));
        const test::PdfText pdf = test::readPdf(dir.filePath(QStringLiteral("c.pdf")));
        // Must stand before the page texts are indexed: when the count differs the macro returns,
        // so pageTexts[2] is reached only if there are three pages. The same number is compared
        // with the record count below, which gives one page per row.
        QCOMPARE(pdf.pages, 3);
        QVERIFY(pdf.pageTexts[0].contains(QStringLiteral("Sorszám: 100")));
        QVERIFY(pdf.pageTexts[2].contains(QStringLiteral("Sorszám: 102")));
        QVERIFY(rep.work.shared);  // the rows the report window leaves in the shared result set
        QCOMPARE(rep.work.main.recordCount(), 3);
    }

    // Checks what loadReport decides before anything is drawn: formulas, procedure arguments, the
    // report file and the kind of output. The request r is changed step by step through the
    // function, so a later check depends on the fields that the earlier steps left in it or
    // removed.
    void formulasAndChoices() {
        db::Connection& conn = *munkamenet().FoKapcsolat;
        ReportRequest r;
        r.code = 1;
        r.fields = closing();
        // An apostrophe in the month text must reach the title as it is, neither doubled nor
        // ending the formula's string.
        r.fields.insert(QStringLiteral("Text3"), QStringLiteral("O'Brien"));
        LoadedReport rep = loadReport(conn, r);
        QCOMPARE(rep.data.formula(QStringLiteral("JelCím")), QStringLiteral("Jutaléklista, O'Brien"));
        QCOMPARE(rep.data.formula(QStringLiteral("Osszes")), QStringLiteral("0"));  // numeric and empty
        // no agent chosen: 0, every agent (agents' or dealers' list alike); agent 1 is that agent
        QCOMPARE(rep.work.arguments, (QVariantList{7, 0}));
        r.fields.insert(QStringLiteral("JutListaTul"), 1);
        QCOMPARE(loadReport(conn, r).work.arguments, (QVariantList{7, 0}));
        // Agent 1 is a real choice and must be passed on as 1. It must not be mistaken for the "no
        // choice" that becomes 0 in the two checks above.
        r.fields.insert(QStringLiteral("ÜK2"), 1);
        QCOMPARE(loadReport(conn, r).work.arguments, (QVariantList{7, 1}));
        // An agent without items is not an error: the report loads with an empty main record set.
        QCOMPARE(loadReport(conn, r).data.main.recordCount(), 0);  // agent 1 has no items of closing 7
        // Takes out the agent and the closing together. Without a closing the first argument
        // becomes -1 and the result is marked empty, where the earlier steps passed 7.
        r.fields.remove(QStringLiteral("ÜK2"));
        r.fields.remove(QStringLiteral("cmbZarasIdMKER"));
        rep = loadReport(conn, r);
        QCOMPARE(rep.work.arguments.first().toInt(), -1);
        QVERIFY(rep.work.empty);
        // code 3: cancelled contracts and leasing expiry give 6; no insurer and mode give 0 and 0
        ReportRequest h;
        h.code = 3;
        h.fields = {{QStringLiteral("RDatra"), 2}, {QStringLiteral("Törölt"), 1}};
        rep = loadReport(conn, h);
        QCOMPARE(rep.work.fileName, QStringLiteral("Állománylista2"));
        // Skips the first three arguments and compares the remaining ones, which have to be
        // exactly these three.
        QCOMPARE(rep.work.arguments.mid(3), (QVariantList{6, 0, 0}));
        // ÁllListTul is not in this request, and the title is the dealers' one; the code 3 case of
        // everyCodeRenders sends 0 and gets "Alkuszi állománylista".
        QCOMPARE(rep.data.formula(QStringLiteral("Fejléc")), QStringLiteral("Dealeri állománylista"));
        // the installation variants, by the key the request carries
        r.fields.insert(kInstallationKeyValue, QStringLiteral("quenbarr"));
        // The request still has JutListaTul 1 and no closing from the steps above. The key decides
        // both the report file and the procedure, so the two must change together.
        rep = loadReport(conn, r);
        QCOMPARE(rep.work.fileName, QStringLiteral("CRepJutListaFeulReszletezovel"));
        QCOMPARE(rep.work.procedure, QStringLiteral("Jutaléklista_IDvel1"));
        // The same request with the same key under code 19 gets the plain list file: the key's
        // choice of file for code 1 does not carry over to 19.
        r.code = 19;
        QCOMPARE(loadReport(conn, r).work.fileName, QStringLiteral("CRepJutLista"));
        // 502 applies no formula defaults
        ReportRequest v;
        v.code = 502;
        rep = loadReport(conn, v);
        // The value is empty text whether the parameter is missing or present but empty, since a
        // missing entry gives an invalid QVariant that converts to an empty string.
        QCOMPARE(rep.data.parameters.value(1).toString(), QString());
        // an unknown code is not in the catalogue
        v.code = 4242;
        QVERIFY_THROWS_EXCEPTION(ReportError, loadReport(conn, v));
        // 510 and 511 without an agent: nothing at all
        v.code = 510;
        // A missing agent is answered with the output kind None and not with an exception, so a
        // caller has to look at the output before it lays anything out.
        QCOMPARE(loadReport(conn, v).output, OutputKind::None);
    }

    // The catalogue as data: each code prints on report files that exist and parse, and is prepared
    // by something.
    void everyCodeHasItsFiles() {
        const QList<int> codes = reportCodes();
        // A lower bound, so new codes may be added without touching this test, while an empty or
        // half-filled catalogue cannot pass by giving the loop nothing to do.
        QVERIFY(codes.size() >= 42);
        for (int code : codes) {
            // The fault codes stay registered once their test has run and are built to fail, so
            // the checks of the real catalogue leave them out whatever the order of the tests.
            if (kFaultCodes.contains(code)) continue;
            const ReportCode& c = reportCode(code);
            QVERIFY2(c.fill || c.prepare, qPrintable(QString::number(code)));
            for (const QString& file : c.files) {
                try {
                    // Loading is the whole check: a file that cannot be loaded throws, and the
                    // handler turns that into a failure that names the code.
                    loadReportDefinition(file);
                } catch (const ReportError& e) {
                    QFAIL(qPrintable(QStringLiteral("%1: %2").arg(code).arg(e.description())));
                }
            }
        }
    }

    // Each code's declared fields are exactly those its filler, output and confirmation read: once
    // with every field given, once with only the text boxes.
    void everyDeclaredFieldIsRead() {
        db::Connection& conn = *munkamenet().FoKapcsolat;
        munkamenet().SzamlaMegjegyzes = QStringLiteral("100");  // the per-agent split statements run
        for (int code : reportCodes()) {
            const ReportCode& c = reportCode(code);
            // What is recorded here are the reads of the filler and the confirmation, so codes
            // prepared by their own function are left out. So are the fault codes, one of which
            // reads an undeclared field on purpose.
            if (c.prepare || kFaultCodes.contains(code)) continue;
            // One set collects the names over both requests and both calls. A field read on just
            // one branch still counts, and none of the four calls has to read them all.
            QSet<QString> reads;
            ReportRequest given, none;
            given.code = none.code = code;
            // The declared session values go into the full request alone, as text or as a number
            // according to their type. The other request lacks them, so the fillers also run the
            // way they do when such a value is missing.
            for (const ReportValue& v : c.values)
                given.fields.insert(
                    v.name, v.type == QMetaType::QString ? QVariant(QStringLiteral("1")) : QVariant(1));
            for (const QString& f : c.parameters) {
                // The two letters match "Text1", "TxtD0" and "txtNapok1" alike, whatever the case
                // of the first letter. The text boxes are filled in both requests, everything else
                // in the first one only.
                if (f.contains(QStringLiteral("xt"))) {  // text boxes: a date, as most of them hold
                    given.fields.insert(f, QStringLiteral("2014.03.01"));
                    none.fields.insert(f, QStringLiteral("2014.03.01"));
                } else {
                    given.fields.insert(f, 1);
                }
            }
            // The full request runs first, then the sparse one. Both must load without an error,
            // so this also shows that each filler copes with choices that were not made.
            for (const ReportRequest& r : {given, none}) {
                try {
                    loadReport(conn, r, &reads);
                    confirmationFor(r, &reads);
                } catch (const Error& e) {
                    QFAIL(qPrintable(QStringLiteral("%1: %2").arg(code).arg(e.description())));
                }
            }
            // A set has no order, so both lists are sorted before they are compared. Since the
            // names read are unique, a name standing twice among the declared ones would make the
            // lists differ as well.
            QStringList read = reads.values(), declared = declaredNames(c);
            read.sort();
            declared.sort();
            // Fails in both directions: a field that is read but not declared, and a declared one
            // that nothing reads. When a filler stops using a field, its declaration has to go
            // with it.
            QVERIFY2(read == declared,
                     qPrintable(QStringLiteral("%1 reads %2, declares %3")
                                    .arg(code)
                                    .arg(read.join(QLatin1Char(',')), declared.join(QLatin1Char(',')))));
        }
    }

    // Registering a code twice is an error, and registrations last for the whole run. Both fault
    // codes are therefore registered only if they are not there yet; otherwise the second backend
    // row would fail at that step.
    void unknownCodesAndFieldsFail() {
        db::Connection& conn = *munkamenet().FoKapcsolat;
        // Gives the error's text, or an empty string when the report loads, so a missing error
        // shows up as a failed comparison. Errors of other kinds are not caught here.
        auto failure = [&](const ReportRequest& r) {
            try {
                loadReport(conn, r);
            } catch (const ReportError& e) {
                return e.description();
            }
            return QString();
        };
        ReportRequest r;
        r.code = 4242;
        QCOMPARE(failure(r), QStringLiteral("Ismeretlen jelentéskód: 4242"));
        QVERIFY_THROWS_EXCEPTION(ReportError, confirmationFor(r));
        // a filler that reads a field its registration does not declare
        if (!isReportCode(9901))
            registerReportCode({.code = 9901,
                                .files = {QStringLiteral("CRepIntervencio")},
                                .parameters = {QStringLiteral("Text1")},
                                .fill = [](db::Connection&, const ReportParameters& p, ReportCase&) {
                                    // Only Text1 is declared, yet this read passes: the error
                                    // expected below names Text9. A declared field thus covers its
                                    // ".text" form too.
                                    p.text(QStringLiteral("Text1.text"));
                                    p.text(QStringLiteral("Text9"));
                                }});
        r.code = 9901;
        QCOMPARE(failure(r), QStringLiteral("A(z) 9901 jelentés nem ismeri a(z) Text9 paramétert."));
        // a handed-over value in a form its type does not take
        ReportRequest cheque;
        cheque.code = 505;
        // A number followed by a letter must be refused and not cut down to 11, which is the key
        // of an existing cheque in the catalogue cases.
        cheque.fields = {{QStringLiteral("SzamlaErtek4"), QStringLiteral("11a")}};
        QCOMPARE(failure(cheque),
                 QStringLiteral("A(z) 505 jelentés SzamlaErtek4 paramétere nem int típusú: 11a"));
        // a code registered twice
        QVERIFY_THROWS_EXCEPTION(ReportError,
                                 registerReportCode({.code = 9901, .files = {QStringLiteral("x")}}));
        // a filler that picks a report file its registration does not list
        if (!isReportCode(9902))
            registerReportCode({.code = 9902,
                                .files = {QStringLiteral("CRepIntervencio")},
                                .fill = [](db::Connection&, const ReportParameters&, ReportCase& w) {
                                    // The filler may choose among the files listed in the
                                    // registration and no others. The name is checked after the
                                    // filler has run, since the filler is what sets it.
                                    w.fileName = QStringLiteral("CRepbank");
                                }});
        r.code = 9902;
        QCOMPARE(failure(r), QStringLiteral("A(z) 9902 jelentés nem ismeri a(z) CRepbank jelentésfájlt."));
    }

    // Follows one request through codes 15 and 18, changing the agent between the steps. The
    // agent's key selects the rows; the two texts that go with it, name and code, are used for
    // naming the file.
    void commissionStatementsPerAgentPdf() {
        db::Connection& conn = *munkamenet().FoKapcsolat;
        ReportRequest r;
        r.code = 15;
        r.fields = closing();
        r.fields.insert(QStringLiteral("ÜK2"), 100);
        r.fields.insert(QStringLiteral("ÜK2.0"), QStringLiteral("Kovács Éva"));
        r.fields.insert(QStringLiteral("ÜK2.1"), QStringLiteral("K.1/a"));
        ProducedReport p = produceReport(conn, r);
        QVERIFY(p.written);
        // Shows how the path is made: the month text "2014.03 - március" becomes "201403-március"
        // for both folder and file, and the agent's code "K.1/a" becomes "K1a". A slash left in
        // the code would otherwise start a new folder.
        const QString expected = QDir(dataPath(QStringLiteral("JutalekListak/201403-március")))
                                     .filePath(QStringLiteral("K1a_201403-március_Jutalék.pdf"));
        QCOMPARE(p.report.pdfPath, expected);
        const QString text = test::readPdf(expected).all();
        QVERIFY(text.contains(QStringLiteral("KTV-5000")));
        QVERIFY(!text.contains(QStringLiteral("KTV-5001")));
        // an agent without rows gets no statement under code 15, and one under code 18
        r.fields.insert(QStringLiteral("ÜK2"), 300);
        r.fields.insert(QStringLiteral("ÜK2.1"), QStringLiteral("X3"));
        // Agent 300 has no items in this closing. The call succeeds but reports that nothing was
        // written, so a caller must test the flag before using the path.
        QVERIFY(!produceReport(conn, r).written);
        r.code = 18;
        QVERIFY(produceReport(conn, r).written);
        // Brisel names the file by the agent's name, without its points
        r.fields.insert(kInstallationKeyValue, QStringLiteral("Brisel"));
        r.code = 15;
        // Back to agent 100, who has rows: with 300 code 15 would write no file and there would be
        // no name to check. The blanks in the name stay and just the point is dropped.
        r.fields.insert(QStringLiteral("ÜK2"), 100);
        r.fields.insert(QStringLiteral("ÜK2.0"), QStringLiteral("Minta B. Ügynök"));
        QVERIFY(produceReport(conn, r).report.pdfPath.endsWith(
            QStringLiteral("/Minta B Ügynök_201403-március_Jutalék.pdf")));
    }

    void holdingsPdfPerAgent() {
        db::Connection& conn = *munkamenet().FoKapcsolat;
        ReportRequest window;
        // The last argument chooses the output, PDF reports here and list files when it is false.
        // The window's request is still empty, so no filter applies and both agents with contracts
        // get a file.
        const QStringList files = holdingsPerAgent(conn, ListWindowContext::munkamenetbol(), window, true);
        QCOMPARE(files.size(), 2);
        QVERIFY(
            files[0].contains(QStringLiteral("AllomanyListak") + QDate::currentDate().toString("yyyyMMdd")));
        QVERIFY(files[0].endsWith(QStringLiteral("/Kovács Éva dr.pdf")) ||
                files[0].endsWith(QStringLiteral("/Kovács Éva dr.pdf")));
        const QString first = test::readPdf(files[0]).all(), second = test::readPdf(files[1]).all();
        // Checked crosswise: each file has its own agent's contract and lacks the other's, so a
        // file holding the unfiltered list would fail.
        QVERIFY(first.contains(QStringLiteral("KTV-5000")) && !first.contains(QStringLiteral("KTV-5001")));
        QVERIFY(second.contains(QStringLiteral("KTV-5001")) && !second.contains(QStringLiteral("KTV-5000")));
        // the recording-date range of the window restricts the report
        window.fields = {{QStringLiteral("chkRogzitesDatuma"), 1},
                         {QStringLiteral("txtRogzDatTol"), QStringLiteral("2014.01.01")},
                         {QStringLiteral("txtRogzDatIg"), QStringLiteral("2014.12.31")}};
        // With the recording-date box ticked and the range set to 2014, one agent is left with
        // contracts, and an agent left without any gets no file.
        QCOMPARE(holdingsPerAgent(conn, ListWindowContext::munkamenetbol(), window, true).size(), 1);
        // a user who sees his own agent and those below him gets only their files
        munkamenet().SajatUkKod = 200;
        // Uses a new empty request, so the date range above plays no part and the drop from two
        // files to one comes from the session's agent alone.
        QCOMPARE(holdingsPerAgent(conn, ListWindowContext::munkamenetbol(), ReportRequest(), true).size(), 1);
    }

    // Two agents sharing one contract each get their own file, headed with that agent: the
    // second agent's file is not the first one's again.
    void holdingsPdfHeadedByItsAgent() {
        // Starts with an empty data folder, so the files written today by other tests or for the
        // other backend do not mix with this test's.
        qputenv("KELVORA_DATA", test::freshDataFolder().toUtf8());
        db::Connection& conn = *munkamenet().FoKapcsolat;
        conn.execute(
            QStringLiteral("INSERT INTO Uzkot (UKKOD, UKNEV, \"ÜkKódRégi\", UKTITULUS) VALUES (300, "
                           "'Szabó Péter', 'S3', '')"));
        // Contract 5000 now has two agents: its first one and agent 300 in the second agent
        // column. It must therefore appear in the files of both.
        conn.execute(QStringLiteral("UPDATE Szerzek SET UZKOTO2 = 300 WHERE \"Szerződéssorszám\" = 5000"));
        const QStringList files =
            holdingsPerAgent(conn, ListWindowContext::munkamenetbol(), ReportRequest(), true);
        QCOMPARE(files.size(), 3);
        // Expected in the order of the files returned: the loop pairs file i with agent i, and the
        // file name has to begin with that agent's name.
        const QStringList agents = {QStringLiteral("Kovács Éva"), QStringLiteral("Nagy Ödön"),
                                    QStringLiteral("Szabó Péter")};
        QStringList texts;
        for (int i = 0; i < files.size(); ++i) {
            QVERIFY2(QFileInfo(files[i]).fileName().startsWith(agents[i]), qPrintable(files[i]));
            texts << test::readPdf(files[i]).all();
            // Compares each file with all three names. The name must be there when file and agent
            // belong together and missing otherwise, so the shared contract's file may not mention
            // the other agent sharing it.
            for (int j = 0; j < agents.size(); ++j)
                QVERIFY2(texts[i].contains(agents[j]) == (i == j), qPrintable(files[i] + ": " + texts[i]));
        }
        QVERIFY(texts[2].contains(QStringLiteral("KTV-5000")) &&
                !texts[2].contains(QStringLiteral("KTV-5001")));
    }

    // Each agent's list file is named by the agent's display text (name, a blank, the title) and a
    // running number: an agent without a title keeps the blank before the number.
    void holdingsListFilesPerAgent() {
        // A fresh folder again: both agents are expected to get the running number 0, so no list
        // files of an earlier run should lie there.
        qputenv("KELVORA_DATA", test::freshDataFolder().toUtf8());
        db::Connection& conn = *munkamenet().FoKapcsolat;
        QStringList names;
        for (const QString& f :
             holdingsPerAgent(conn, ListWindowContext::munkamenetbol(), ReportRequest(), false))
            names << QFileInfo(f).fileName();
        QCOMPARE(names,
                 QStringList({QStringLiteral("Kovács Éva dr0.xls"), QStringLiteral("Nagy Ödön 0.xls")}));
    }

    void holdingsListFileAndAudit() {
        db::Connection& conn = *munkamenet().FoKapcsolat;
        QString opened;
        // Catches the path instead of opening the file in another program. The function refers to
        // a local variable, so it has to be taken out again before this test ends.
        setListaFajlMegnyito([&](const QString& p) { opened = p; });
        const QString file = holdingsListFile(conn, ListWindowContext::munkamenetbol(), ReportRequest());
        // Reset before the first check, because a failing macro returns at once and would leave
        // the opener pointing to a variable that no longer exists.
        setListaFajlMegnyito(nullptr);
        QVERIFY(!file.isEmpty());
        QCOMPARE(opened, file);
        const QString audit = conn.scalar(QStringLiteral("SELECT Esemeny FROM D_log")).toString();
        // The audit text lists the query's parameters by number; those for which the window gave
        // no choice are logged as -1.
        QVERIFY(audit.startsWith(QStringLiteral("Sikeres állománylekérdezés.@P1=>-1;@P2=>-1;")));
        // a user bound to an own agent must choose one
        test::ScriptedPrompter prompter;
        // From here on the session is bound to agent 100, while the request names no agent. The
        // query is refused with an empty path and a message, which the scripted prompter records.
        munkamenet().CsakSajatAdat = 100;
        QVERIFY(holdingsListFile(conn, ListWindowContext::munkamenetbol(), ReportRequest()).isEmpty());
        QCOMPARE(prompter.lastText(), QStringLiteral("Egy üzletkötőt ki kell választani!"));
        // Still the one entry of the first query: the refused one leaves no trace in the log.
        QCOMPARE(conn.scalar(QStringLiteral("SELECT COUNT(*) FROM D_log")).toInt(), 1);
    }

    // Each block loads a report as if it had been printed and then records the paperwork. The
    // blocks share one database, and their order matters: code 22 at the end counts on the
    // hand-over dates that code 7 has written.
    void paperworkMarksThePrintedRows() {
        db::Connection& conn = *munkamenet().FoKapcsolat;
        auto printed = [&](const ReportRequest& r) { return loadReport(conn, r); };
        // 21: every item still unhandled when the print is confirmed, also one loaded after the
        // report was prepared
        ReportRequest a;
        a.code = 21;
        LoadedReport rep = printed(a);
        // Inserted after the report was loaded and before it is recorded. The count of 3 includes
        // it, so the update goes by the state in the table and not by the printed rows.
        conn.execute(
            QStringLiteral("INSERT INTO d_intervencio (id, ktvszam, elintezesstatusz) VALUES (3, 'ÚJ', 0)"));
        QCOMPARE(recordPaperwork(conn, nullptr, rep, a).rows, 3);
        QCOMPARE(
            conn.scalar(QStringLiteral("SELECT elintezesstatusz FROM d_intervencio WHERE id = 3")).toInt(),
            1);
        QCOMPARE(conn.scalar(QStringLiteral("SELECT COUNT(*) FROM d_intervencio WHERE elintezesstatusz = 0"))
                     .toInt(),
                 0);
        // 6: every serial of the issue, with the agent
        ReportRequest s;
        s.code = 6;
        s.fields = {{QStringLiteral("j"), 3}};
        QCOMPARE(recordPaperwork(conn, nullptr, printed(s), s).rows, 3);
        // State, agent and issue are checked in one condition, so a serial with just some of them
        // written is not counted.
        QCOMPARE(
            conn.scalar(QStringLiteral("SELECT COUNT(*) FROM \"Nyomtatványok\" WHERE \"NyÁllapot\" = 2 AND "
                                       "\"NyÜzletkötő\" = 100 AND Kiad_ID = 3"))
                .toInt(),
            3);
        QCOMPARE(conn.scalar(QStringLiteral("SELECT \"Állapot\" FROM NyomtKiadasok WHERE ID = 3")).toInt(),
                 2);
        // There is no issue 99. Recording has to throw, as a silent count of zero would look like
        // a finished hand-over.
        s.fields = {{QStringLiteral("j"), 99}};
        QVERIFY_THROWS_EXCEPTION(ReportError, recordPaperwork(conn, nullptr, rep, s));
        // 7: asked only while the forwarding list shows the new hand-over; then the printed waiting
        // proposals, and the online offer of the "k6" one
        ReportRequest p;
        p.code = 7;
        QCOMPARE(confirmationFor(p), Confirmation::None);
        // The list period decides: neither a missing field nor -1 or 1 asks, and 0 does. The 0
        // comes last on purpose, as the fields it leaves in the request are used by the load that
        // follows.
        for (const auto& [period, asked] :
             {std::pair{-1, Confirmation::None}, std::pair{1, Confirmation::None},
              std::pair{0, Confirmation::Ask}}) {
            p.fields = {{QStringLiteral("cmbIdoszak"), period}};
            QCOMPARE(confirmationFor(p), asked);
        }
        rep = printed(p);
        // The online offer that belongs to the "k6" proposal. Recording has to set the second
        // character of its status and leave the others, turning 00000 into 01000.
        conn.execute(QStringLiteral("INSERT INTO L_Forg2 (ID, kstatus) VALUES (123, '00000')"));
        // A waiting proposal that arrives after the print was prepared. Unlike code 21, this code
        // may touch the printed rows only, so 5002 must still be in state 1 afterwards.
        conn.execute(
            QStringLiteral("INSERT INTO Szerzek (\"Szerződéssorszám\", \"Állapot\") VALUES (5002, 1)"));
        // The second connection is the one for the online offers; the other calls in this test
        // pass none. Here both are the same database.
        const PaperworkResult res = recordPaperwork(conn, &conn, rep, p);
        QCOMPARE(res.rows, 2);
        QCOMPARE(conn.scalar(QStringLiteral("SELECT kstatus FROM L_Forg2 WHERE ID = 123")).toString(),
                 QStringLiteral("01000"));
        QCOMPARE(
            conn.scalar(QStringLiteral("SELECT \"Állapot\" FROM Szerzek WHERE \"Szerződéssorszám\" = 5002"))
                .toInt(),
            1);
        QVERIFY(
            !conn.scalar(QStringLiteral("SELECT LeadasDatuma FROM Szerzek WHERE \"Szerződéssorszám\" = 5000"))
                 .isNull());
        p.fields = {{QStringLiteral("cmbIdoszak"), 1}};
        QCOMPARE(confirmationFor(p), Confirmation::None);
        // 22 keeps the first hand-over date
        ReportRequest l;
        l.code = 22;
        l.fields = {{QStringLiteral("JelentesSzuro"), QStringLiteral("5000,5002")}};
        QCOMPARE(confirmationFor(l), Confirmation::Ask);  // recorded only after a confirmed print
        // Two contracts are listed but one is counted: 5000 already got its hand-over date from
        // code 7 above and keeps it, so 5002 alone is written.
        QCOMPARE(recordPaperwork(conn, nullptr, printed(l), l).rows, 1);
        // 4: the listed transfers of the insurer
        ReportRequest t;
        t.code = 4;
        t.fields = {{QStringLiteral("FőBizt"), QStringLiteral("ALL")}};
        QCOMPARE(recordPaperwork(conn, nullptr, printed(t), t).rows, 1);
        // codes without paperwork change nothing
        QCOMPARE(confirmationFor(ReportRequest{1}), Confirmation::None);
    }

    // The installation key that picks a code's file, procedure, PDF name or numbering travels in its
    // request: every such code declares it, the window adds the session's, a key given wins.
    void installationKeyTravelsInTheRequest() {
        munkamenet().CegKulcs = QStringLiteral("Quenbarr");
        const ReportSessionValues session = ReportSessionValues::munkamenetbol();
        // The codes whose output depends on the installation. The key is added to a request only
        // if the code declares it, so a missing declaration shows up here under the code's number.
        for (int code : {1, 15, 18, 19, 510, 511, 514, 515, 516, kInvoiceCode}) {
            ReportRequest r;
            r.code = code;
            addSessionValues(r, session);
            QVERIFY2(r.text(kInstallationKeyValue) == QStringLiteral("Quenbarr"),
                     qPrintable(QString::number(code)));
        }
        ReportRequest given;
        given.code = 1;
        // The request already has a key, and adding the session's "Quenbarr" must not replace it.
        // The chosen file proves it, as its name ends in HARMULEK.
        given.fields.insert(kInstallationKeyValue, QStringLiteral("harmulek"));
        addSessionValues(given, session);
        const ReportCode& list = reportCode(1);
        // Calls the code's file choice directly with the request's parameters, so no rows have to
        // be loaded to test it.
        QCOMPARE(list.chooseFile(reportParameters(list, given)), QStringLiteral("CRepJutListaHARMULEK"));
    }

    // The session values a code reads travel in its request: the window adds those the caller left
    // out, keeps those the caller gave, and adds nothing the code does not declare; the invoice then
    // prints as its request names it, whatever another window left in the session.
    void sessionValuesTravelInTheRequest() {
        db::Connection& conn = *munkamenet().FoKapcsolat;
        Munkamenet& m = munkamenet();
        // Values such as another window might leave behind. If they reached an ordinary invoice,
        // it would print as a copy that credits invoice SZ/2099/00001.
        m.JelentesSzuro = QStringLiteral("5001");
        m.SzamlaPeldany = 1;
        m.SzamlaSzoveg2 = QStringLiteral("SZ/2099/00001");
        m.SzamlaErtek2 = 1;
        const ReportSessionValues session = ReportSessionValues::munkamenetbol();
        ReportRequest listed;
        listed.code = 22;
        addSessionValues(listed, session);
        // Compares the whole map: code 22 gets its filter and none of the invoice values, though
        // those are set in the session as well.
        QCOMPARE(listed.fields, (QVariantMap{{QStringLiteral("JelentesSzuro"), QStringLiteral("5001")}}));
        ReportRequest unknown;
        unknown.code = 4242;
        addSessionValues(unknown, session);
        // An unknown code adds nothing and does not throw at this point; the error comes when the
        // report is loaded.
        QVERIFY(unknown.fields.isEmpty());
        struct Print {
            const char* name;
            ReportRequest request;
            QString copyMark, credited;
        };
        // The first request lacks the invoice values, so the session's are filled in. The second
        // one carries them as empty, which counts as given and keeps the session's out. The third
        // brings its own credited number, which must win over the session's.
        const QList<Print> prints = {
            {"left out: the session's", keyedRequest(kInvoiceCode, 2), QStringLiteral("MÁSOLAT"),
             creditedInvoiceText(QStringLiteral("SZ/2099/00001"))},
            {"an ordinary first print", invoiceRequest(2, QString(), {}), QString(), QString()},
            {"a copy of a credit note",
             invoiceRequest(2, QString(), {true, QStringLiteral("SZ/2014/00007"), 1}),
             QStringLiteral("MÁSOLAT"), creditedInvoiceText(QStringLiteral("SZ/2014/00007"))},
        };
        for (const Print& p : prints) {
            ReportRequest r = p.request;
            addSessionValues(r, session);
            const LoadedReport rep = loadReport(conn, r);
            QVERIFY2(rep.data.parameters.value(kCopyMarkParameter).toString() == p.copyMark, p.name);
            QVERIFY2(rep.data.parameters.value(kCreditedInvoiceParameter).toString() == p.credited, p.name);
        }
    }

    // Follows invoice 2 from preview to print. The steps build on each other: the preview needs it
    // without a number, the first print gives it one, and the number is taken away again before
    // the copy is tried.
    void invoicePreviewAndNumbering() {
        db::Connection& conn = *munkamenet().FoKapcsolat;
        const InvoiceSelection invoice{2};
        LoadedReport rep = loadInvoice(conn, invoice);
        QTemporaryDir dir;
        writePdf(layoutReport(*rep.definition, rep.data), dir.filePath(QStringLiteral("i.pdf")));
        const test::PdfText pdf = test::readPdf(dir.filePath(QStringLiteral("i.pdf")));
        QVERIFY(pdf.pages >= 1);
        QVERIFY(pdf.pageTexts[0].contains(QStringLiteral("Számlaszám: -")));
        QVERIFY(pdf.pageTexts[0].contains(QStringLiteral("Díj")));
        // Loading and drawing the preview must not use up a number, so the column is still empty
        // although a PDF was made.
        QVERIFY(conn.scalar(QStringLiteral("SELECT SZLASZAM FROM SZLA WHERE AZON = 2")).isNull());
        // printing numbers it once; a reprint never does
        QPrinter printer;
        // With a file name ending in .pdf QPrinter writes a PDF instead of sending the job to a
        // device, so the print can be read back below.
        printer.setOutputFileName(dir.filePath(QStringLiteral("p.pdf")));
        QVariantMap run;
        // Collects the values of the print run in the map, as a caller would see them after
        // printing.
        printInvoice(conn, invoice, printer, {}, &run);
        const QString number =
            conn.scalar(QStringLiteral("SELECT SZLASZAM FROM SZLA WHERE AZON = 2")).toString();
        QVERIFY(!number.isEmpty());
        QCOMPARE(run.value(QStringLiteral("SzamlaModJelzo")).toInt(), 20);
        QCOMPARE(run.value(QStringLiteral("SzamlaErtek2")).toInt(), -1555);
        // The number must be on the paper as well as in the table, so it has to be assigned before
        // the invoice is laid out.
        QVERIFY(test::readPdf(dir.filePath(QStringLiteral("p.pdf"))).all().contains(number));
        printInvoice(conn, invoice, printer);
        QCOMPARE(conn.scalar(QStringLiteral("SELECT SZLASZAM FROM SZLA WHERE AZON = 2")).toString(), number);
        // Takes the number away again. With one still in place the next check would prove nothing,
        // as there would be no reason to assign another.
        conn.execute(QStringLiteral("UPDATE SZLA SET SZLASZAM = NULL WHERE AZON = 2"));
        InvoiceSelection copy = invoice;
        copy.kind.copy = true;
        // A copy gets no number even if the invoice has none: the kind of print decides and not
        // the empty column.
        QVERIFY(assignInvoiceNumber(conn, copy).isEmpty());
        // With this company setting an ordinary first print leaves SzamlaModJelzo at 0 instead of
        // 20, while SzamlaErtek2 is the same as before.
        conn.execute(QStringLiteral("UPDATE CEG SET LEPORELLO = 1"));
        printInvoice(conn, invoice, printer, {}, &run);
        QCOMPARE(run.value(QStringLiteral("SzamlaModJelzo")).toInt(), 0);
        QCOMPARE(run.value(QStringLiteral("SzamlaErtek2")).toInt(), -1555);
    }
};

// Supplies main with an application object, which printing and text layout in Qt need. The include
// after it is required because the class with Q_OBJECT is defined in this source file, not in a
// header.
QTEST_MAIN(TestReportCatalogue)
#include "tst_reportcatalogue.moc"
