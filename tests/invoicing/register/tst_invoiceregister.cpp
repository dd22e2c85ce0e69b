// The invoice register on both backends: its list and summary by the filters, the settlement of
// one invoice, the copy print's numbering, the settlement from bank statement lines, the ledger
// export, and the register window driven as a user would.
#include "../invoicingfixture.h"
#include "common/invoicing/ledgerfile.h"
#include "common/rules/legacy.h"
#include "common/rules/listexport.h"
#include "common/widgets/datefield.h"
#include "common/widgets/grid.h"
#include "common/widgets/gridclick.h"
#include "common/widgets/gridfill.h"
#include "common/widgets/gridparts.h"
#include "common/widgets/modal.h"
#include "common/widgets/windowregistry.h"
#include "db/claim.h"
#include "db/connection.h"
#include "db/dberror.h"
#include "db/rowcursor.h"
#include "db/rowversion.h"
#include "fieldtablecheck.h"
#include "invoicing/register/banklinesettlement.h"
#include "invoicing/register/invoiceledger.h"
#include "invoicing/register/registerfields.h"
#include "invoicing/register/registerstore.h"
#include "invoicing/register/registerwindow.h"
#include "invoicing/register/reportparamsdialog.h"
#include "invoicing/register/settlementanswer.h"
#include "invoicing/register/settlementdialog.h"
#include "partsread.h"
#include "scriptedprompter.h"
#include "together.h"
#include "windowwaits.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRandomGenerator>
#include <QStringDecoder>
#include <QTabWidget>
#include <QTableWidget>
#include <memory>

using namespace kelvora;
using namespace kelvora::invoicing;

namespace {
using test::conn;

using test::kAfa27;
using test::kDb;
using test::kEur;
using test::kHuf;
using test::kUtalas;

// Runs a statement on the shared test connection, binding p to the question marks in order. The
// tests use it for rows and states that the code under test does not make itself, such as a NULL
// buyer name or a ready STATUSZ.
void ex(const QString& sql, const QVariantList& p = {}) {
    conn().execute(sql, p);
}
// Reads one value back with plain SQL, so a check looks at what the database holds and not at what
// a window or a returned structure claims.
QVariant val(const QString& sql, const QVariantList& p = {}) {
    return conn().scalar(sql, p);
}

// The version of invoice 1 as the register lists it.
qint64 listedVersion(db::Connection& c) {
    // The span of a hundred years takes in the fixtures' dates, from 2014 as well as around today,
    // so the date filter cannot hide the invoice. The version is read through registerList because
    // storeSettlement must be handed the value a user's list would have shown.
    RegisterFilter f;
    f.from = QDate(2000, 1, 1);
    f.to = QDate(2100, 1, 1);
    const db::ResultSet rs = registerList(c, f);
    for (int r = 0; r < rs.recordCount(); ++r)
        if (rs.at(r, QStringLiteral("AZON")).toInt() == 1)
            return rs.at(r, db::rowVersionColumn()).toLongLong();
    // Reached when the list holds no invoice 1, for instance while it is still unnumbered. No
    // exception is raised here, so the caller would pass -1 on as the version.
    return -1;
}

// Puts in the code rows and the one company row, whose VALUTA is the forint, so amounts in kHuf
// are home amounts and those in kEur need a rate. It inserts through the current connection, so it
// must run after init has opened the fresh database.
void office() {
    test::invoicingCodeRows();
    ex(QStringLiteral(
           "INSERT INTO CEG (NEV, VALUTA, PNZ, KEZDO, SZLPLD, FAFA, FME) VALUES ('Alkusz Kft.', ?, "
           "'Ft', 0, 0, ?, ?)"),
       {kHuf, kAfa27, kDb});
}

// An invoice to insert, with defaults for what a test does not care about. The tests fill it by
// position, as in {1, number, 0, QVariant(), name, date, 10000, 3}, so the order of the fields is
// part of its use: a new field belongs at the end, or the values of the existing calls shift.
struct Inv {
    int azon;
    QString number;  // empty: unfinished
    int tip = 0;
    // The key of the linked invoice, not a state code: invoice 2 stored with 3 is listed with the
    // number of invoice 3. An invalid QVariant is stored as NULL, and 0 is stored as zero; the
    // tests use both for an invoice without a pair.
    QVariant statusz;
    QString pnev = QStringLiteral("Biztos Zrt.");
    QDate telj = QDate::currentDate();
    double nert = 10000;  // one line of this net, 27% VAT
    int lines = 1;
    int partner = 7;
    int valuta = kHuf;
    // Stored as the rate, but not multiplied into the amounts here: a net of 100 with a rate of
    // 400 is inserted as 100. Home values are left for the code under test to work out.
    double rate = 1;
};

// Inserts the header and then its lines, with totals that agree. A net of 10000 and three lines
// give a header of 30000 net, 8100 VAT and 38100 gross. Without a number, SZLASZAM is NULL and GEP
// is "$0"; with one, GEP is "1", which the ledger views filter on. Issue and fulfilment take the
// same date and the due date is 8 days later, so a test that needs them apart updates the row
// afterwards.
void invoice(const Inv& i) {
    const double afa = i.nert * 0.27;
    ex(QStringLiteral(
           "INSERT INTO SZLA (AZON, SZLATIP, SZLASZAM, GEP, PARTNER, PNEV, FIZMOD, SZKELT, SZTELJ, "
           "FIZHAT, VALUTA, ARFOLYAM, NERT, AFA, BERT, STATUSZ) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
           "?, ?, ?, ?, ?, ?)"),
       {i.azon, i.tip, i.number.isEmpty() ? QVariant() : QVariant(i.number),
        i.number.isEmpty() ? QStringLiteral("$0") : QStringLiteral("1"), i.partner, i.pnev, kUtalas, i.telj,
        i.telj, i.telj.addDays(8), i.valuta, i.rate, i.nert * i.lines, afa * i.lines,
        (i.nert + afa) * i.lines, i.statusz});
    // Line keys are ten times the invoice key plus the line's index, so invoice 1 with three lines
    // gets 10, 11 and 12. More than ten lines would run into the keys of the next invoice: an
    // eleventh line of invoice 1 would be 20, the first of invoice 2.
    for (int l = 0; l < i.lines; ++l)
        ex(QStringLiteral(
               "INSERT INTO SZLASOR (AZON, SZLA, MEGN, ME, MENNY, AR, AFA, NERT, AERT, BERT) VALUES "
               "(?, ?, 'díj', ?, 1, ?, ?, ?, ?, ?)"),
           {i.azon * 10 + l, i.azon, kDb, i.nert, kAfa27, i.nert, afa, i.nert + afa});
}

// Takes the number column in list order, so one comparison checks both which invoices are listed
// and how they are sorted.
QStringList numbers(const db::ResultSet& rs) {
    QStringList out;
    for (int r = 0; r < rs.recordCount(); ++r) out << rs.at(r, QStringLiteral("SZSZLASZAM")).toString();
    return out;
}

// The views the ledger export reads, created by the tests that export because the database is new
// for each run. This one gives a row with the gross amount for each finished invoice.
// FOKKONYV_AZON carries the export's stamp, and kulcs the invoice key, which must not reach the
// file.
void ledgerViews() {
    ex(QStringLiteral(
        "CREATE VIEW D_BriselKonyvelesiFajl_szamlak AS SELECT S.SZLASZAM AS bizonylat, S.BERT AS "
        "osszeg, S.PNEV AS partnerneve, S.SZKELT AS Datum, S.FOKKONYV_AZON AS FOKKONYV_AZON, "
        "S.AZON AS kulcs FROM SZLA S WHERE S.GEP = '1'"));
    // The counter entries, with the net amount, are limited to keys below 3. The two kinds of
    // record therefore differ in number: three invoices give 3 + 2 = 5 records and thirty give 30
    // + 2 = 32, so a test can tell whether both views were read.
    ex(
        QStringLiteral("CREATE VIEW D_BriselKonyvelesiFajl_szamlak_ellentetel AS SELECT S.SZLASZAM AS "
                       "bizonylat, S.NERT AS osszeg, '' AS s35, S.SZKELT AS Datum, S.FOKKONYV_AZON AS "
                       "FOKKONYV_AZON, S.AZON AS kulcs FROM SZLA S WHERE S.GEP = '1' AND S.SZLATIP = 0 AND "
                       "S.AZON < 3"));
}

// Decodes the file as windows-1250, so a Hungarian letter written in another encoding fails the
// text comparisons. A file that cannot be opened gives an empty text.
QString fileText(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QStringDecoder("windows-1250").decode(f.readAll());
}

}  // namespace

// The tests share the session that munkamenet() returns, above all its main connection, and the
// modal handler. init sets both up before a test and cleanup takes them down after it, so a test
// can rely on an empty database with only the office rows and need not tidy up its own.
class TestInvoiceRegister : public QObject {
    Q_OBJECT

  private slots:
    // These are global data rows: Qt Test runs the test functions once for each of them, and a
    // test with its own data function once for each pair of a backend and a row of its own.
    void initTestCase_data() { test::addBackendRows(); }
    // Runs once, before the tests. The data folder is pointed at a fresh place first, so that what
    // follows finds it set; the registrations let the tests create the register window by its form
    // name, as WindowRegistry::create needs.
    void initTestCase() {
        qputenv("KELVORA_DATA", test::freshDataFolder().toUtf8());
        test::invoicingRegisztral();
        registerInvoiceRegisterWindows();
    }
    void init() {
        // the settlement answers and the remark matching read no database: one backend
        static const QStringList adatbazisNelkul{QStringLiteral("settlementAnswers"),
                                                 QStringLiteral("remarkMatching")};
        // The match is by the name of the test function, so renaming one of the two tests means
        // changing the list as well; otherwise it would quietly get a database and run on both
        // backends.
        if (adatbazisNelkul.contains(QString::fromLatin1(QTest::currentTestFunction()))) {
            // A skip in init keeps the test function from running for this row. For the other
            // backend the early return leaves the session without a main connection, so these two
            // tests must not call conn().
            if (test::currentBackend() == QLatin1String("postgresql")) QSKIP("no database needed");
            return resetMunkamenet();
        }
        resetMunkamenet();
        // Order matters here: the session is emptied, then given a newly opened database, and only
        // then can office() insert its rows. Each data row of a test starts from this state, so
        // keys such as 1 and 2 can be reused freely.
        munkamenet().FoKapcsolat = test::openFresh();
        office();
        setModalHandler({});
    }
    // Qt Test calls this after a failed test too. The handler goes first because it can hold
    // references to local variables of the test that has just ended, as the one in
    // registerWindowRoad does with its prompter and counter.
    void cleanup() {
        setModalHandler({});
        resetMunkamenet();
    }

    // The register is built from its field table: every field made, named and tagged as the rights
    // engine reads it; Tab goes from the date kind through the filters, the grids and the tabs to
    // the commands; the date kind shows one frame of dates at a time.
    void windowBuiltFromItsFieldTable() {
        // The check returns the problems it finds as texts, so an empty list is success and a
        // failure prints the whole list at once. The table is checked by itself first, then the
        // window that was built from it.
        const QStringList table = test::fieldTableCheck(registerWindowFields());
        QVERIFY2(table.isEmpty(), qPrintable(table.join(QLatin1Char('\n'))));
        FrmSzla w;
        const QStringList window = test::windowFieldProblems(&w, w.mezok());
        QVERIFY2(window.isEmpty(), qPrintable(window.join(QLatin1Char('\n'))));
        // The expected focus order is put together from the field table, so a field added to the
        // table is expected in its place without a change here. Two things are added by hand: the
        // pair of date kind buttons at the front, and the tab bar just before TxtMegj.
        QList<QWidget*> order = {w.Option1[0], w.Option1[1]};
        order << test::controlsInTableOrder(w.mezok());
        order.insert(order.indexOf(w.TxtMegj), w.SSTab->tabBar());
        QCOMPARE(test::inFocusOrder(&w, order), order);
        QCOMPARE(w.Option1[1]->text(), QStringLiteral("Kiállítás"));
        QVERIFY(w.Option1[0]->isChecked());
        QCOMPARE(w.CmdB[5]->text(), QStringLiteral("Nyomtat"));
        // isVisible() is false for a child of a window that is not shown, so the frames can be
        // told apart only after show(). TxtD[0] stands for the first kind of date and TxtD[2] for
        // the second; the button must swap them.
        w.show();
        QVERIFY(w.TxtD[0]->isVisible() && !w.TxtD[2]->isVisible());
        w.Option1[1]->setChecked(true);
        QVERIFY(!w.TxtD[0]->isVisible() && w.TxtD[2]->isVisible());
    }

    // The five invoices differ in one respect each: invoice 1 is plain with three lines, 2 and 3
    // are an invoice and its credit note pointing at each other, 4 has no number and 5 lies 100
    // days back, outside the dates. The steps change one filter object further and further, so a
    // step depends on the fields set or cleared before it.
    void listFiltersAndSummary() {
        const QDate d = QDate::currentDate();
        invoice(
            {1, QStringLiteral("SZ/2026/00001"), 0, QVariant(), QStringLiteral("Biztos Zrt."), d, 10000, 3});
        invoice({2, QStringLiteral("SZ/2026/00002"), 0, 3, QStringLiteral("Kiss Anna"), d});
        invoice({3, QStringLiteral("ST/2026/00001"), 1, 2, QStringLiteral("Kiss Anna"), d, -10000});
        invoice({4, QString(), 0, QVariant(), QStringLiteral("Nagy Béla"), d});
        invoice({5, QStringLiteral("SZ/2026/00003"), 0, 0, QStringLiteral("Régi Kft."), d.addDays(-100)});
        RegisterFilter f;
        f.from = d.addDays(-45);
        f.to = d.addDays(11);
        db::ResultSet rs = registerList(conn(), f);
        // numbered only, highest number first; the linked invoice's number and STATUSZ
        QCOMPARE(numbers(rs), QStringList({QStringLiteral("SZ/2026/00002"), QStringLiteral("SZ/2026/00001"),
                                           QStringLiteral("ST/2026/00001")}));
        // Row 0 is invoice 2, whose own STATUSZ is 3. The list shows the number of invoice 3
        // beside it, and its STATUSZ column reads 2, the value stored in invoice 3, so the column
        // comes from the linked row.
        QCOMPARE(rs.at(0, QStringLiteral("SZLSZLASZAM")).toString(), QStringLiteral("ST/2026/00001"));
        QCOMPARE(rs.at(0, QStringLiteral("STATUSZ")).toInt(), 2);
        QVERIFY(rs.at(1, QStringLiteral("Egyenleg")).isNull());

        // the summary counts the editor's STATUSZ NULL as a valid invoice (its three lines) and, as
        // its filters say, reads the unfinished invoice too
        const TurnoverSummary s = turnoverSummary(conn(), f);
        // Four lines are the three of invoice 1 and the one of unfinished invoice 4; invoice 2 is
        // left out because it is linked to a credit note. The VAT follows: 4 times 2700 is 10800.
        // The credit side is invoice 3 alone, -10000 plus 27% making -12700.
        QCOMPARE(s.invoiceLines, 4);
        QCOMPARE(s.creditLines, 1);
        QCOMPARE(*s.invoiceVat, 10800.0);
        QCOMPARE(*s.creditGross, -12700.0);
        // One row, because the lines share one VAT rate. Its count of 6 takes in the linked
        // invoice 2 as well: 3 + 1 + 1 + 1 lines of invoices 1 to 4, where the totals above count
        // five.
        QCOMPARE(s.vat.recordCount(), 1);
        QCOMPARE(s.vat.at(0, QStringLiteral("AME")).toInt(), 6);

        // Of the invoices inside the dates, 2 and 3 are linked and 4 has no number, which leaves
        // invoice 1. The paired type then gives exactly the other two.
        f.type = RegisterType::Valid;
        QCOMPARE(numbers(registerList(conn(), f)), QStringList({QStringLiteral("SZ/2026/00001")}));
        f.type = RegisterType::Paired;
        QCOMPARE(registerList(conn(), f).recordCount(), 2);
        // a wanted number outside the dates is listed with the filtered ones
        f.type = RegisterType::All;
        f.partner = QStringLiteral("biztos");
        // The wanted invoice belongs to another buyer and lies outside the dates, so it gets past
        // both filters, while invoice 1 is there because "biztos" matches it. The two come in the
        // ordinary order, highest number first.
        f.wanted = QStringLiteral("SZ/2026/00003");
        QCOMPARE(numbers(registerList(conn(), f)),
                 QStringList({QStringLiteral("SZ/2026/00003"), QStringLiteral("SZ/2026/00001")}));
        // sorting by partner, then by number descending
        f.wanted.clear();
        f.partner.clear();
        f.sortColumn = 1;
        QCOMPARE(numbers(registerList(conn(), f)).first(), QStringLiteral("SZ/2026/00001"));
        // the drop-down at loading: strictly inside the dates
        invoice({6, QStringLiteral("SZ/2026/00004"), 0, QVariant(), QStringLiteral("Határ Kft."),
                 d.addDays(-45)});
        // Invoice 6 lies exactly on the first day of the filter, which the strict comparison
        // leaves out. The three buyers that remain are those of invoices 1, 4 and the pair 2 and
        // 3, who share one name and count once.
        const db::ResultSet partners = registerPartners(conn(), f, true);
        for (int r = 0; r < partners.recordCount(); ++r)
            QVERIFY(partners.at(r, 0).toString() != QStringLiteral("Határ Kft."));
        QCOMPARE(partners.recordCount(), 3);  // the unfinished invoice's buyer counts
    }

    // Read a part at a time, the list has the rows, values and order of the list read at once, by
    // every sort column and by the filters that change which invoices the keys are read from: over
    // invoices that share a number, a buyer, a date or an amount, with no buyer's name, no
    // settlement, no linked invoice, a currency that is no currency, an unfinished one and two
    // payment modes in Hungarian order.
    void theListInPartsHasTheRowsOfTheListAtOnce_data() {
        QTest::addColumn<int>("sortColumn");
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("partner");
        QTest::addColumn<QString>("wanted");
        QTest::addColumn<bool>("byIssueDate");
        // One row for each of the grid's twelve columns, with the other filters at rest, so a
        // failure names the column whose order does not survive being read in parts.
        for (int column = 0; column <= 11; ++column)
            QTest::addRow("sort column %d", column) << column << 0 << QString() << QString() << false;
        QTest::addRow("valid, by partner")
            << 1 << int(RegisterType::Valid) << QString() << QString() << false;
        QTest::addRow("settled, by balance")
            << 11 << int(RegisterType::Settled) << QString() << QString() << false;
        QTest::addRow("a buyer's text") << 0 << 0 << QStringLiteral("ZRT") << QString() << false;
        QTest::addRow("a wanted number outside the dates")
            << 2 << 0 << QString() << QStringLiteral("SZ/2026/00007") << false;
        QTest::addRow("by issue date") << 3 << int(RegisterType::Unsettled) << QString() << QString() << true;
    }
    void theListInPartsHasTheRowsOfTheListAtOnce() {
        QFETCH(int, sortColumn);
        QFETCH(int, type);
        QFETCH(QString, partner);
        QFETCH(QString, wanted);
        QFETCH(bool, byIssueDate);
        // The keys of two extra code rows: a second payment mode, so that sorting by mode has
        // something to order, and a code that is no currency, which invoice 8 is given below as
        // its currency.
        const int kKeszpenz = 901, kNemPenznem = 902;
        test::szotarSor(kKeszpenz, 4, "K", "Készpénz", QStringLiteral("0"));
        test::szotarSor(kNemPenznem, 3, "X", "Nem pénznem", QStringLiteral("0"));
        const QDate d = QDate::currentDate();
        const QStringList buyers = {QStringLiteral("Ábel Zrt."), QStringLiteral("Abel Kft."),
                                    QStringLiteral("Zeta Zrt."), QStringLiteral("Éva Bt.")};
        // The remainders by different divisors spread the properties so that they overlap: type by
        // 3, link and buyer by 4, amount by 5, currency by 6, date by 9. Numbers repeat too:
        // invoices 1, 10 and 47 are all SZ/2026/00001, the first and last through the remainder by
        // 23 and the middle one through 10 / 10. Dates go back up to 24 days, so those of 21 and
        // 24 days fall outside the filter.
        for (int i = 1; i <= 70; ++i) {
            // numbers 1 to 23 three times over, in three blocks' prefixes; a credit note links back
            const QString number = i == 70 ? QString()
                                   : i % 10 == 0
                                       ? QStringLiteral("SZ/2026/%1").arg(i / 10, 5, 10, QLatin1Char('0'))
                                       : QStringLiteral("%1/2026/%2")
                                             .arg(i % 3 == 0 ? "ST" : "SZ")
                                             .arg(i % 23, 5, 10, QLatin1Char('0'));
            invoice({i, number, i % 3 == 0 ? 1 : 0,
                     i % 4 == 0   ? QVariant(i - 1)
                     : i % 4 == 1 ? QVariant()
                                  : QVariant(0),
                     buyers[i % 4], d.addDays(-(i % 9) * 3), 1000.0 * (i % 5), 1, 7, i % 6 == 0 ? kEur : kHuf,
                     i % 6 == 0 ? 400.0 : 1.0});
        }
        // The wanted number, 400 days back. Invoices 7 and 53 carry the same number and are 21 and
        // 24 days back, so the wanted number has to be found beyond the date filter, and among
        // invoices that share it.
        invoice({71, QStringLiteral("SZ/2026/00007"), 0, QVariant(), buyers[0], d.addDays(-400)});
        ex(QStringLiteral("UPDATE SZLA SET PNEV = NULL WHERE AZON IN (5, 17)"));
        ex(QStringLiteral("UPDATE SZLA SET FIZMOD = ? WHERE AZON % 5 = 2"), {kKeszpenz});
        ex(QStringLiteral("UPDATE SZLA SET VALUTA = ? WHERE AZON = 8"), {kNemPenznem});
        // Settles the invoices whose key leaves 0, 1 or 2 when divided by 7, paying the gross less
        // 0, 100 or 200. Balances therefore repeat among the settled invoices and are missing for
        // the rest, which makes sorting by balance meet both ties and NULLs.
        ex(QStringLiteral("UPDATE SZLA SET TELJ = 1, KIEGY = ?, BefizOsszeg = BERT - 100 * (AZON % 3) WHERE "
                          "AZON % 7 < 3"),
           {d.addDays(-2)});
        // Moves the issue date alone, to 60 days back, past the 30 days of the issue filter. The
        // two kinds of date now select different invoices, so a list that read the wrong one would
        // show it.
        ex(QStringLiteral("UPDATE SZLA SET SZKELT = ? WHERE AZON % 8 = 1"), {d.addDays(-60)});
        RegisterFilter f;
        f.from = d.addDays(-20);
        f.to = d.addDays(11);
        f.issueFrom = d.addDays(-30);
        f.issueTo = d;
        f.byIssueDate = byIssueDate;
        f.type = RegisterType(type);
        f.partner = partner;
        f.wanted = wanted;
        f.sortColumn = sortColumn;
        // The list read in one go is the reference. More than 8 rows are required so that reading
        // 7 at a time needs at least a second part.
        const db::ResultSet once = registerList(conn(), f);
        QVERIFY(once.recordCount() > 8);
        // invoices of one number: the highest key first
        int shared = 0;
        // The sort column stands in the loop's condition, so the loop runs for the order by number
        // alone. Where two neighbours share a number, the invoice key must fall, which makes the
        // order complete and lets a part continue exactly where the last one stopped.
        for (int r = 1; sortColumn == 0 && r < once.recordCount(); ++r)
            if (once.at(r, QStringLiteral("SZSZLASZAM")) == once.at(r - 1, QStringLiteral("SZSZLASZAM"))) {
                QVERIFY(once.at(r, QStringLiteral("AZON")).toInt() <
                        once.at(r - 1, QStringLiteral("AZON")).toInt());
                ++shared;
            }
        // Guards the loop above from passing without having checked anything: in the order by
        // number at least one pair with a shared number must have been met.
        QVERIFY(sortColumn != 0 || shared > 0);
        // A part of one row puts a boundary between each pair of neighbours, also between rows
        // equal in the sort column, where an incomplete order would lose or repeat a row. With 7
        // the boundaries fall elsewhere. A new row source is asked for each size, so no position
        // is carried over.
        for (const int part : {1, 7, 60, 0}) {
            const QString differ =
                test::rowsDiffer(once, test::readInParts(*registerListRows(conn(), f), part));
            QVERIFY2(differ.isEmpty(), qPrintable(QStringLiteral("part %1, %2").arg(part).arg(differ)));
        }
    }

    // The list with no partner text typed lists every buyer with a name, an empty name too, and
    // no invoice without one, as the folded match of the empty text does; a typed text matches
    // part of the name whatever its letter case.
    void thePartnerTextOfTheList() {
        invoice({1, QStringLiteral("SZ/2026/00001"), 0, QVariant(), QStringLiteral("Árvíztűrő Kft.")});
        invoice({2, QStringLiteral("SZ/2026/00002"), 0, QVariant(), QString()});
        invoice({3, QStringLiteral("SZ/2026/00003"), 0, QVariant(), QStringLiteral("Zeta Zrt.")});
        // The two columns are set by SQL so that the test does not depend on how an empty QString
        // is bound: row 3 surely holds NULL and row 2 surely an empty text, the difference the
        // list must keep.
        ex(QStringLiteral("UPDATE SZLA SET PNEV = NULL WHERE AZON = 3"));
        ex(QStringLiteral("UPDATE SZLA SET PNEV = '' WHERE AZON = 2"));
        RegisterFilter f;
        f.from = QDate::currentDate().addDays(-45);
        f.to = QDate::currentDate().addDays(11);
        QCOMPARE(numbers(registerList(conn(), f)),
                 QStringList({QStringLiteral("SZ/2026/00002"), QStringLiteral("SZ/2026/00001")}));
        f.partner = QStringLiteral("ÁRVÍZ");
        QCOMPARE(numbers(registerList(conn(), f)), QStringList({QStringLiteral("SZ/2026/00001")}));
        // Letter case is folded but accents are not: "ÁRVÍZ" finds the buyer above, while "arviz"
        // without its accents finds nobody.
        f.partner = QStringLiteral("arviz");
        QCOMPARE(registerList(conn(), f).recordCount(), 0);
    }

    // Cases for turning the dialog's fields into a settlement. The stored amount is 0 in the rows
    // where it is not compared, that is, where the answer is refused or the invoice is not
    // settled.
    void settlementAnswers_data() {
        QTest::addColumn<bool>("settled");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<bool>("refused");
        QTest::addColumn<double>("stored");
        QTest::newRow("not settled") << false << QString() << false << 0.0;
        QTest::newRow("empty amount") << true << QString() << true << 0.0;
        QTest::newRow("not a number") << true << QStringLiteral("12a") << true << 0.0;
        QTest::newRow("decimal comma") << true << QStringLiteral("1234,5") << false << 1234.5;
        QTest::newRow("whole") << true << QStringLiteral("12700") << false << 12700.0;
    }
    void settlementAnswers() {
        QFETCH(bool, settled);
        QFETCH(QString, amount);
        QFETCH(bool, refused);
        QFETCH(double, stored);
        const SettlementAnswer a = settlementAnswer(settled, QDate(2014, 8, 1), amount);
        QCOMPARE(!a.refusal.isEmpty(), refused);
        if (refused) QCOMPARE(a.refusal, QStringLiteral("A befizetett összeget meg kell adni!"));
        if (!refused && settled) QCOMPARE(a.amount, stored);
        // A date in the answer means a settlement to store. It is absent both for a refusal and
        // for "not settled", so a caller has to look at the refusal first to tell a mistake from a
        // wish to clear the settlement.
        QCOMPARE(bool(a.date), settled && !refused);
    }

    void typedAmountsAndLedgerTextsFuzzed() {
        // The fixed seed gives the same texts in every run, so a failure can be repeated. The
        // alphabet holds what an amount may contain, such as digits, comma and sign, together with
        // letters, quotes and a tab that it may not.
        QRandomGenerator rng(20);
        const QString alphabet = QStringLiteral("0123456789,.- eE+%'\"ÁőűxX\t");
        for (int i = 0; i < 500; ++i) {
            QString typed;
            const int n = int(rng.bounded(14));
            for (int c = 0; c < n; ++c) typed += alphabet.at(int(rng.bounded(alphabet.size())));
            const SettlementAnswer a = settlementAnswer(true, QDate(2026, 1, 1), typed);
            // Whatever is typed, exactly one of the two must come back: a refusal or a date.
            // Neither would lose the settlement silently, and both would leave the caller with a
            // refused answer that looks ready to store.
            QVERIFY(a.refusal.isEmpty() == bool(a.date));
        }
        // buyer names of any text reach the ledger file as they are, one record each
        ledgerViews();
        QDir().mkpath(KimenetiMappa());
        QStringList names;
        for (int i = 1; i <= 30; ++i) {
            QString name;
            const int n = 1 + int(rng.bounded(20));
            // The bound is one less than the alphabet's size, which leaves out its last character,
            // the tab. A name has at least one character and may begin or end with a space, which
            // the file must keep.
            for (int c = 0; c < n; ++c) name += alphabet.at(int(rng.bounded(alphabet.size() - 1)));
            names << name;
            invoice({i, QStringLiteral("SZ/2026/%1").arg(i, 5, 10, QLatin1Char('0')), 0, QVariant(), name,
                     QDate(2026, 2, 1)});
        }
        // Invalid dates set no limits, so all thirty invoices are taken; the counter view adds the
        // two with keys below 3, hence 32 records. A name that broke its record would not be found
        // whole in the text below.
        const InvoiceLedgerOutcome o = exportInvoiceLedger(conn(), QDate(), QDate(), {}, {});
        QCOMPARE(o.records, 32);
        const QString text = fileText(o.path);
        for (const QString& name : names) QVERIFY(text.contains(QStringLiteral("^field partnerneve") + name));
    }

    // The version is listed anew before the second call because the first store changes the row;
    // the earlier version would be refused. Clearing passes no date, and the 0 given with it is
    // not stored: the amount goes back to NULL, as does the date.
    void settlementSetAndCleared() {
        invoice({1, QStringLiteral("SZ/2026/00001")});
        storeSettlement(conn(), 1, QDate(2014, 8, 1), 12700, listedVersion(conn()));
        QCOMPARE(val(QStringLiteral("SELECT KIEGY FROM SZLA WHERE AZON = 1")).toDate(), QDate(2014, 8, 1));
        QCOMPARE(val(QStringLiteral("SELECT TELJ FROM SZLA WHERE AZON = 1")).toInt(), 1);
        QCOMPARE(val(QStringLiteral("SELECT BefizOsszeg FROM SZLA WHERE AZON = 1")).toDouble(), 12700.0);
        storeSettlement(conn(), 1, std::nullopt, 0, listedVersion(conn()));
        QVERIFY(val(QStringLiteral("SELECT KIEGY FROM SZLA WHERE AZON = 1")).isNull());
        QVERIFY(val(QStringLiteral("SELECT BefizOsszeg FROM SZLA WHERE AZON = 1")).isNull());
        QCOMPARE(val(QStringLiteral("SELECT TELJ FROM SZLA WHERE AZON = 1")).toInt(), 0);
    }

    // Two workstations listed the invoice; the later settlement, over the version its list showed,
    // is refused naming the invoice and leaves the first one's settlement (or its clearing) standing.
    void laterSettlementOverAnOlderListIsRefused_data() {
        QTest::addColumn<bool>("firstClears");
        QTest::newRow("first settles") << false;
        QTest::newRow("first clears") << true;
    }
    void laterSettlementOverAnOlderListIsRefused() {
        QFETCH(bool, firstClears);
        invoice({1, QStringLiteral("SZ/2026/00001")});
        // The invoice starts out settled with 500, so that clearing it is a real change of the row
        // and the "first clears" case moves the version just as a new settlement does.
        ex(QStringLiteral("UPDATE SZLA SET KIEGY = ?, TELJ = 1, BefizOsszeg = 500 WHERE AZON = 1"),
           {QDate(2014, 7, 1)});
        db::Connection first, second;
        first.open(conn().connectionText());
        second.open(conn().connectionText());
        // Both versions are read before either side writes, which is what makes the second one
        // stale. That they are equal proves that the two workstations start from the same state of
        // the row.
        const qint64 readFirst = listedVersion(first);
        const qint64 readSecond = listedVersion(second);
        QCOMPARE(readSecond, readFirst);
        if (firstClears)
            storeSettlement(first, 1, std::nullopt, 0, readFirst);
        else
            storeSettlement(first, 1, QDate(2014, 8, 1), 12700, readFirst);
        // Read after the first workstation's store, this is 12700 or NULL. The refused call must
        // leave exactly this value, not the 500 from before.
        const QVariant paid = val(QStringLiteral("SELECT BefizOsszeg FROM SZLA WHERE AZON = 1"));
        try {
            storeSettlement(second, 1, QDate(2014, 9, 1), 999, readSecond);
            QFAIL("the later settlement was stored");
        } catch (const db::RowChanged& x) {
            QCOMPARE(x.record(), QStringLiteral("„SZ/2026/00001” számla"));
        }
        // The refused store must not leave its transaction open, since the same connection is used
        // again at the end of the test for a store that has to succeed.
        QVERIFY(!second.inTransaction());
        QCOMPARE(val(QStringLiteral("SELECT BefizOsszeg FROM SZLA WHERE AZON = 1")), paid);
        QCOMPARE(val(QStringLiteral("SELECT TELJ FROM SZLA WHERE AZON = 1")).toInt(), firstClears ? 0 : 1);
        // listed again, the second workstation's settlement goes through
        storeSettlement(second, 1, QDate(2014, 9, 1), 999, listedVersion(second));
        QCOMPARE(val(QStringLiteral("SELECT BefizOsszeg FROM SZLA WHERE AZON = 1")).toDouble(), 999.0);
    }

    // The call under test numbers an unnumbered invoice before its copy is printed and settles
    // what hangs on the number: home values, the link back from the credited invoice and the
    // notices its lines billed. An invoice that already has a number gives an empty optional.
    void copyPrintNumbersCreditNoteAndFreesNotices() {
        invoice({1, QStringLiteral("SZ/2026/00001"), 0, QVariant(), QStringLiteral("Euro Kft."),
                 QDate(2026, 3, 1), 100, 1, 7, kEur, 400});
        // the credit note, made by the editor: unnumbered, pointing at the invoice, its line billing a notice
        invoice({2, QString(), 1, 1, QStringLiteral("Euro Kft."), QDate(2026, 3, 5), -100, 1, 7, kEur, 400});
        // Notice 77 is held by invoice 1, and the next statement points the lines of both invoices
        // at it. The credit note's line therefore leads to a notice that another invoice holds,
        // which is the state the call has to release.
        ex(QStringLiteral("INSERT INTO d_dijeloiras (DE_ID, DE_TIPUS, DE_SZLA) VALUES (77, 2, 1)"));
        ex(QStringLiteral("UPDATE SZLASOR SET SZS_DIJELOLEG = 77"));
        const std::optional<QString> n = numberBeforeCopyPrint(conn(), 2, 0, false);
        // Checked before the value is read, since dereferencing an empty optional is undefined
        // behaviour.
        QVERIFY(n);
        QCOMPARE(*n, QStringLiteral("ST/2026/00001"));
        // the rate counts in the home values; the credited invoice points back; its notice is free
        QCOMPARE(val(QStringLiteral("SELECT ALAPNERT FROM SZLASOR WHERE SZLA = 2")).toDouble(), -40000.0);
        // The home values are the currency amounts times the rate of 400: the net of -100 makes
        // -40000 on the line, and the gross of -127 makes -50800 on the header.
        QCOMPARE(val(QStringLiteral("SELECT KOVETEL FROM SZLA WHERE AZON = 2")).toDouble(), -50800.0);
        QCOMPARE(val(QStringLiteral("SELECT STATUSZ FROM SZLA WHERE AZON = 1")).toInt(), 2);
        QVERIFY(val(QStringLiteral("SELECT DE_SZLA FROM d_dijeloiras WHERE DE_ID = 77")).isNull());
        // a numbered invoice keeps its number
        QVERIFY(!numberBeforeCopyPrint(conn(), 2, 0, false));
    }

    // The number must stand whole in the remark: a further digit after it makes it another number,
    // while a space, a full stop or the end of the text closes it. In "longer then the number" the
    // first hit is a false one, so the search has to go on past it.
    void remarkMatching_data() {
        QTest::addColumn<QString>("remark");
        QTest::addColumn<bool>("names");
        QTest::newRow("among words") << QStringLiteral("Díj SZ/2014/00012 szerint") << true;
        QTest::newRow("at the end") << QStringLiteral("szla: SZ/2014/00012") << true;
        QTest::newRow("letter case") << QStringLiteral("sz/2014/00012.") << true;
        QTest::newRow("longer number") << QStringLiteral("SZ/2014/000123") << false;
        QTest::newRow("longer then the number") << QStringLiteral("SZ/2014/000123, SZ/2014/00012") << true;
        QTest::newRow("absent") << QStringLiteral("SZ/2014/0001") << false;
    }
    void remarkMatching() {
        QFETCH(QString, remark);
        QFETCH(bool, names);
        QCOMPARE(remarkNamesInvoice(remark, QStringLiteral("SZ/2014/00012")), names);
    }

    void bankLinesSettleOneInvoiceEach() {
        const auto line = [](int azon, const char* remark, double amount, int done = 0) {
            ex(QStringLiteral(
                   "INSERT INTO d_bankkivonat (Azon, Erteknap, Osszeg, Kozlemeny, Feldolgozva) VALUES (?, "
                   "?, ?, ?, ?)"),
               {azon, QDate(2014, 8, azon), amount, QString::fromUtf8(remark), done});
        };
        invoice({1, QStringLiteral("SZ/2014/00012"), 0, QVariant(), QStringLiteral("A"), QDate(2014, 7, 1),
                 10000});
        invoice({2, QStringLiteral("SZ/2014/00013"), 0, QVariant(), QStringLiteral("B"), QDate(2014, 7, 1),
                 10000});
        invoice({3, QStringLiteral("SZ/2014/00014"), 0, QVariant(), QStringLiteral("C"), QDate(2014, 7, 1),
                 10000});
        // An unnumbered invoice with the right gross amount. An empty number would be found in
        // whatever remark there is, so the matching has to leave such an invoice out.
        invoice({4, QString(), 0, QVariant(), QStringLiteral("D"), QDate(2014, 7, 1), 10000});
        line(1, "SZ/2014/000123 befizetés", 12700);        // a longer number: nothing
        line(2, "Díj SZ/2014/00012 szerint", 12699);       // a fillér short: nothing
        line(3, "SZ/2014/00013 és SZ/2014/00012", 12700);  // two named: the lowest key only
        line(4, "SZ/2014/00013 SZ/2014/00012", 12700);     // the second: the other one
        line(5, "SZ/2014/00014", 12700, 1);                // processed already
        QCOMPARE(settleFromBankLines(conn()), 2);
        QCOMPARE(val(QStringLiteral("SELECT KIEGY FROM SZLA WHERE AZON = 1")).toDate(), QDate(2014, 8, 3));
        QCOMPARE(val(QStringLiteral("SELECT BefizOsszeg FROM SZLA WHERE AZON = 1")).toDouble(), 12700.0);
        QCOMPARE(val(QStringLiteral("SELECT TELJ FROM SZLA WHERE AZON = 1")).toInt(), 1);
        QCOMPARE(val(QStringLiteral("SELECT KIEGY FROM SZLA WHERE AZON = 2")).toDate(), QDate(2014, 8, 4));
        QVERIFY(val(QStringLiteral("SELECT KIEGY FROM SZLA WHERE AZON = 3")).isNull());
        QCOMPARE(val(QStringLiteral("SELECT COUNT(*) FROM d_bankkivonat WHERE Feldolgozva = 1")).toInt(), 3);
        QCOMPARE(val(QStringLiteral("SELECT Feldolgozva FROM d_bankkivonat WHERE Azon = 2")).toInt(), 0);
        // A second run over the same data finds nothing: the used lines are marked, their invoices
        // are settled, and the remaining lines still do not fit.
        QCOMPARE(settleFromBankLines(conn()), 0);
    }

    // Random remarks over an alphabet that holds the invoice number's characters as well as quotes
    // and the SQL wildcards % and _. A remark put into a query unbound or unescaped would raise an
    // error or match too much.
    void bankLineRemarksFuzzed() {
        invoice({1, QStringLiteral("SZ/2014/00012"), 0, QVariant(), QStringLiteral("A"), QDate(2014, 7, 1),
                 10000});
        QRandomGenerator rng(32);
        const QString alphabet = QStringLiteral("SZ/0123456789 %_'\";-őűÁ");
        for (int i = 1; i <= 200; ++i) {
            QString remark;
            const int n = int(rng.bounded(40));
            for (int c = 0; c < n; ++c) remark += alphabet.at(int(rng.bounded(alphabet.size())));
            ex(QStringLiteral(
                   "INSERT INTO d_bankkivonat (Azon, Erteknap, Osszeg, Kozlemeny, Feldolgozva) VALUES "
                   "(?, ?, ?, ?, 0)"),
               {i, QDate(2014, 8, 1), rng.bounded(2) ? 12700.0 : 5.0, remark});
        }
        const int settled = settleFromBankLines(conn());
        // There is one invoice, so at most one of the 200 lines can settle it, and whether one
        // does depends on the random texts. What must hold either way is that the returned count
        // equals the number of lines marked.
        QVERIFY(settled <= 1);
        QCOMPARE(val(QStringLiteral("SELECT COUNT(*) FROM d_bankkivonat WHERE Feldolgozva = 1")).toInt(),
                 settled);
    }

    // Two lines name each of the ten invoices with the right amount, so both runs have a line to
    // use for the same invoice. Without a claim on the invoice, each could settle it from its own
    // copy.
    void twoWorkstationsSettleEachInvoiceOnce() {
        for (int i = 1; i <= 10; ++i) {
            invoice({i, QStringLiteral("SZ/2014/%1").arg(i, 5, 10, QLatin1Char('0')), 0, QVariant(),
                     QStringLiteral("A"), QDate(2014, 7, 1), 10000});
            for (int copy = 0; copy < 2; ++copy)
                ex(QStringLiteral(
                       "INSERT INTO d_bankkivonat (Erteknap, Osszeg, Kozlemeny, Feldolgozva) VALUES (?, "
                       "12700, ?, 0)"),
                   {QDate(2014, 8, 1), QStringLiteral("SZ/2014/%1").arg(i, 5, 10, QLatin1Char('0'))});
        }
        const QString text = test::lastConnectionText();
        int counts[2] = {0, 0};
        std::vector<std::function<void()>> jobs;
        // Each job opens its own connection, as a separate workstation would. The index w is
        // captured by value because the loop variable is gone by the time a job runs; the counters
        // are separate elements, so the two threads do not write to the same one.
        for (int w = 0; w < 2; ++w)
            jobs.push_back([&, w] {
                db::Connection c;
                c.open(text);
                counts[w] = settleFromBankLines(c);
            });
        QCOMPARE(test::runTogether(jobs), QStringList({QString(), QString()}));
        // How the work is shared between the two is left open; 10 and 0 is as good as 5 and 5. The
        // sum shows that no invoice was counted twice, and the ten marked lines of twenty that the
        // spare copies stayed unused.
        QCOMPARE(counts[0] + counts[1], 10);
        QCOMPARE(val(QStringLiteral("SELECT COUNT(*) FROM d_bankkivonat WHERE Feldolgozva = 1")).toInt(), 10);
    }

    // The steps build on one another: the file number comes from what the folder holds, and the
    // stamp on the invoices decides what is still to be exported. The test therefore empties the
    // folder or blocks it at set points, and adds one new invoice for each later export.
    void ledgerExportStampsWhatTheFileHolds() {
        ledgerViews();
        const QDate d(2026, 3, 1);
        for (int i = 1; i <= 3; ++i)
            invoice({i, QStringLiteral("SZ/2026/%1").arg(i, 5, 10, QLatin1Char('0')), 0, QVariant(),
                     QStringLiteral("Ügyfél Kft."), d});
        QDir(KimenetiMappa()).removeRecursively();
        QDir().mkpath(KimenetiMappa());
        const InvoiceLedgerOutcome o =
            exportInvoiceLedger(conn(), QDate(), QDate(), QStringLiteral("Cég"), QStringLiteral("user"));
        QCOMPARE(o.number, 0);
        // Three records from the invoice view and two from the counter view, which leaves invoice
        // 3 out. They appear in the file in that order, type 3 before type 5, and the running
        // number goes on through both up to 5.
        QCOMPARE(o.records, 5);
        QCOMPARE(o.message, QStringLiteral("Feldolgozás sikerült! (FokonyviFeladasSzamlak0.txt létrehozva)"));
        const QStringList lines = fileText(o.path).split(QStringLiteral("\r\n"));
        QCOMPARE(lines.at(5), QStringLiteral("^firmname     Cég"));
        QStringList types;
        for (const QString& l : lines)
            if (l.startsWith(QLatin1String("^type"))) types << l;
        QCOMPARE(types, QStringList({QStringLiteral("^type  3"), QStringLiteral("^type  3"),
                                     QStringLiteral("^type  3"), QStringLiteral("^type  5"),
                                     QStringLiteral("^type  5")}));
        QVERIFY(lines.contains(QStringLiteral("^field sorszam   5")));
        // The field name is padded to ten characters before the value, and the view's empty s35 is
        // written as 0. The eleven letters of partnerneve leave no room for padding, so its value
        // follows directly.
        QVERIFY(lines.contains(QStringLiteral("^field s35       0")));
        QVERIFY(lines.contains(QStringLiteral("^field partnerneveÜgyfél Kft.")));
        QVERIFY(!fileText(o.path).contains(QStringLiteral("kulcs")));
        // The stamp is the file's number, and for the first file that is 0. A zero therefore means
        // exported, and only NULL means still to be exported; testing the column for a nonzero
        // value would export these again.
        QCOMPARE(val(QStringLiteral("SELECT COUNT(*) FROM SZLA WHERE FOKKONYV_AZON = 0")).toInt(), 3);
        // the next export finds nothing new: no file
        QCOMPARE(exportInvoiceLedger(conn(), QDate(), QDate(), {}, {}).message,
                 QStringLiteral("Nincs feldolgozható adat!"));
        QVERIFY(!QFile::exists(ledgerFilePath(QStringLiteral("FokonyviFeladasSzamlak"), 1)));
        // a file that cannot be written: neither file nor stamp
        invoice({4, QStringLiteral("SZ/2026/00004"), 0, QVariant(), QStringLiteral("X"), d});
        const QString folder = KimenetiMappa();
        QDir(folder).removeRecursively();
        {
            // A plain file under the folder's name makes it impossible to create anything inside,
            // on either backend and whatever the user's rights. It has to be removed before mkpath
            // can make the folder again.
            QFile blocker(folder);
            QVERIFY(blocker.open(QIODevice::WriteOnly));
        }
        bool failed = false;
        try {
            exportInvoiceLedger(conn(), QDate(), QDate(), {}, {});
        } catch (const std::exception&) {
            failed = true;
        }
        QVERIFY(failed);
        // The failed export must leave invoice 4 unstamped, or the later exports would pass it
        // over although no file holds it.
        QVERIFY(val(QStringLiteral("SELECT FOKKONYV_AZON FROM SZLA WHERE AZON = 4")).isNull());
        QFile::remove(folder);
        QDir().mkpath(folder);
        // the file takes the smallest number no file of the folder has (0 and 2 taken: 1), and holds
        // only the new invoice
        for (int n : {0, 2}) {
            QFile taken(ledgerFilePath(QStringLiteral("FokonyviFeladasSzamlak"), n));
            QVERIFY(taken.open(QIODevice::WriteOnly));
        }
        // Invoice 4 alone is new, and its key is not below 3, so it gives a single record without
        // a counter entry. Number 1 fills the gap between the two files taken.
        const InvoiceLedgerOutcome next = exportInvoiceLedger(conn(), QDate(), QDate(), {}, {});
        QCOMPARE(next.number, 1);
        QCOMPARE(next.message,
                 QStringLiteral("Feldolgozás sikerült! (FokonyviFeladasSzamlak1.txt létrehozva)"));
        QCOMPARE(next.records, 1);
        QCOMPARE(val(QStringLiteral("SELECT FOKKONYV_AZON FROM SZLA WHERE AZON = 4")).toInt(), 1);
        // into an emptied folder the next file is 0 again, whatever numbers the invoices were stamped with
        invoice({5, QStringLiteral("SZ/2026/00005"), 0, QVariant(), QStringLiteral("Y"), d});
        QDir(folder).removeRecursively();
        QDir().mkpath(folder);
        // The number is found from the folder and not from the highest stamp: invoice 4 carries 1,
        // yet the emptied folder starts from 0 again. The same number may thus stand on invoices
        // from different files.
        QCOMPARE(exportInvoiceLedger(conn(), QDate(), QDate(), {}, {}).number, 0);
    }

    // The end of an export, all or nothing: a stamp that fails (the rows taken meanwhile) leaves no
    // file and no temporary one, and an export written again keeps its earlier file; a stamp that
    // holds gives the file its name and commits the marks.
    void ledgerFileStoredAllOrNothing_data() {
        QTest::addColumn<bool>("replacing");
        QTest::addColumn<bool>("stampFails");
        QTest::newRow("new file") << false << false;
        QTest::newRow("new file, stamp lost") << false << true;
        QTest::newRow("written again") << true << false;
        QTest::newRow("written again, stamp lost") << true << true;
    }
    void ledgerFileStoredAllOrNothing() {
        QFETCH(bool, replacing);
        QFETCH(bool, stampFails);
        // A small table of the test's own with a single row, so the storing of a file can be tried
        // without invoices. The row's stamp shows whether the transaction was committed.
        conn().execute(QStringLiteral("CREATE TABLE t_export (id INTEGER PRIMARY KEY, stamp INTEGER)"));
        conn().execute(QStringLiteral("INSERT INTO t_export (id) VALUES (1)"));
        const QString folder = KimenetiMappa();
        QDir(folder).removeRecursively();
        QDir().mkpath(folder);
        const QString path = ledgerFilePath(QStringLiteral("Proba"), 7);
        if (replacing) {
            QFile earlier(path);
            QVERIFY(earlier.open(QIODevice::WriteOnly));
            earlier.write("earlier");
        }
        bool failed = false;
        try {
            // The job lives inside the try block, so when the stamp throws it is destroyed on the
            // way out and its work is undone before the checks below read the table.
            db::JobTransaction job(conn(), QStringLiteral("test-ledger"));
            storeLedgerFile(
                job, path, QByteArrayLiteral("new"),
                [&] {
                    // This update succeeds even in the failing case, and the claim after it fails
                    // because no row has the id 2. The stamp of row 1 must then be gone, which
                    // shows a rollback and not merely a statement that did nothing.
                    conn().execute(QStringLiteral("UPDATE t_export SET stamp = 7 WHERE id = 1"));
                    if (stampFails)
                        db::claimOne(conn(), QStringLiteral("UPDATE t_export SET stamp = 8 WHERE id = 2"));
                },
                replacing);
        } catch (const db::DbError& e) {
            QCOMPARE(e.description(), db::claimLostText());
            failed = true;
        }
        QCOMPARE(failed, stampFails);
        // Listing the whole folder also catches a temporary file left behind. A file is expected
        // in three of the four cases; it is missing only when a new file loses its stamp.
        QCOMPARE(QDir(folder).entryList(QDir::Files),
                 stampFails && !replacing ? QStringList() : QStringList{QFileInfo(path).fileName()});
        if (replacing || !stampFails) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::ReadOnly));
            QCOMPARE(f.readAll(), stampFails ? QByteArray("earlier") : QByteArray("new"));
        }
        const QVariant stamp = val(QStringLiteral("SELECT stamp FROM t_export WHERE id = 1"));
        if (stampFails)
            QVERIFY(stamp.isNull());
        else
            QCOMPARE(stamp.toInt(), 7);
    }

    // The grid hit test: the column whose running width reaches X (-1 beyond), whole heading-high
    // rows moved on by the top row (-1 beyond); with mode 1 a heading click marks the sort column.
    void gridHitTest_data() {
        // Coordinates are in twips from the grid's corner. The widths add up to 3500, so 3501 is
        // past the last column, and five rows of 240 end at 1200, so 1201 is below the last. With
        // y at 300 the hit is one row under the heading: row 1 with top row 1, row 3 with top row
        // 3.
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("y");
        QTest::addColumn<int>("top");
        QTest::addColumn<int>("shift");
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("button");
        QTest::addColumn<int>("sortBefore");
        QTest::addColumn<int>("col");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("sortAfter");
        // columns 1000, 2000, 500 twips wide; rows 240 high; 5 rows with the heading
        QTest::newRow("first cell") << 500.0 << 300.0 << 1 << 0 << 0 << 1 << 0 << 0 << 1 << 0 << 0;
        QTest::newRow("on the column's edge") << 1000.0 << 300.0 << 1 << 0 << 0 << 1 << 0 << 0 << 1 << 0 << 0;
        QTest::newRow("past the edge") << 1001.0 << 300.0 << 1 << 0 << 0 << 1 << 0 << 1 << 1 << 0 << 0;
        QTest::newRow("right of the last column")
            << 3501.0 << 300.0 << 1 << 0 << 0 << 1 << 0 << -1 << 1 << 0 << 0;
        QTest::newRow("below the last row") << 500.0 << 1201.0 << 1 << 0 << 0 << 1 << 0 << 0 << -1 << 0 << 0;
        QTest::newRow("scrolled to row 3") << 500.0 << 300.0 << 3 << 0 << 0 << 1 << 0 << 0 << 3 << 0 << 0;
        QTest::newRow("heading, scrolled") << 500.0 << 100.0 << 3 << 0 << 0 << 1 << 0 << 0 << 0 << 0 << 0;
        QTest::newRow("heading, mode 0") << 1500.0 << 100.0 << 1 << 0 << 0 << 2 << 0 << 1 << 0 << 0 << 0;
        // The sort column is counted from 1 and its sign gives the direction: column 1 becomes 2
        // with the left button and -2 with the right. Code 1 reports a changed sort. Code 2 is a
        // heading click in mode 1 that leaves it as it was, either because it is the same column
        // and direction or because of shift 2; the remaining clicks give 0.
        QTest::newRow("heading, left button") << 1500.0 << 100.0 << 1 << 0 << 1 << 1 << 0 << 1 << 0 << 1 << 2;
        QTest::newRow("heading, right button")
            << 1500.0 << 100.0 << 1 << 0 << 1 << 2 << 1 << 1 << 0 << 1 << -2;
        QTest::newRow("heading, same again") << 1500.0 << 100.0 << 1 << 0 << 1 << 1 << 2 << 1 << 0 << 2 << 2;
        QTest::newRow("heading, shift 2") << 1500.0 << 100.0 << 1 << 2 << 1 << 1 << 0 << 1 << 0 << 2 << 0;
        QTest::newRow("data row, mode 1") << 1500.0 << 300.0 << 1 << 0 << 1 << 1 << 0 << 1 << 1 << 0 << 0;
    }
    void gridHitTest() {
        QFETCH(double, x);
        QFETCH(double, y);
        QFETCH(int, top);
        QFETCH(int, shift);
        QFETCH(int, mode);
        QFETCH(int, button);
        QFETCH(int, sortBefore);
        QFETCH(int, col);
        QFETCH(int, row);
        QFETCH(int, code);
        QFETCH(int, sortAfter);
        RacsGeometria g;
        g.oszlopSzelessegek = {1000, 2000, 500};
        g.sorMagassag = 240;
        g.felsoSor = top;
        g.sorok = 5;
        Racs racs;
        racs.setCols(3);
        racs.setRows(5);
        // A colour on heading 0 that the grid would not give by itself, so that its removal can be
        // seen. It must go when column 0 was the old sort column and stay in the other cases.
        racs.setCellBackColor(0, 0, Qt::green);
        int sort = sortBefore;
        const RacsKattintas k = RacsKattintasCella(&racs, g, x, y, shift, mode, button, sort);
        QCOMPARE(k.oszlop, col);
        QCOMPARE(k.sor, row);
        QCOMPARE(k.kod, code);
        QCOMPARE(sort, sortAfter);
        // Unless the sort changed, the clicked heading must not be coloured. The colour is checked
        // for column 1 because the heading rows that use mode 1 all click that one.
        if (code != 1) {
            QCOMPARE(racs.cellBackColor(0, 1), QColor());
            return;
        }
        // the old sort heading gets the grid's colour back, the new one its colour by direction
        QCOMPARE(racs.cellBackColor(0, 0), sortBefore == 1 ? QColor() : QColor(Qt::green));
        QCOMPARE(racs.cellBackColor(0, 1),
                 sortAfter > 0 ? QColor(0x80, 0x80, 0xFF) : QColor(0xFF, 0xC0, 0x80));
    }

    // A list longer than a screen comes in parts in the shown register: its first screen at once,
    // the rest once it is painted; then the grid and the list behind it are those of the list
    // filled at once, the totals are the filter's, the row chosen meanwhile stays and its lines
    // come once the rest is in; a search by number finds an invoice of the rest at once.
    void theListInPartsEqualsTheListAtOnce() {
        const QDate d = QDate::currentDate();
        // Far more rows than the first screen takes. The day offsets run up to 39, so the whole
        // set falls within the 45 days of the window's starting filter, and the numbers are
        // unique, which makes the order of the rows certain.
        const int count = 150;
        for (int i = 1; i <= count; ++i)
            invoice({i, QStringLiteral("SZ/2026/%1").arg(i, 5, 10, QLatin1Char('0')), i % 9 == 0 ? 1 : 0,
                     i % 5 == 0 ? QVariant(i - 1) : QVariant(), QStringLiteral("Partner %1").arg(i % 7),
                     d.addDays(-(i % 40)), 1000.0 + i, 1 + i % 3});
        test::ScriptedPrompter prompter;
        std::unique_ptr<QWidget> w(WindowRegistry::create(FrmSzla::formName()));
        auto* r = qobject_cast<FrmSzla*>(w.get());
        QVERIFY(r);
        r->show();
        QVERIFY(test::waitExposed(r));
        RegisterFilter f;
        f.from = d.addDays(-45);
        f.to = d.addDays(11);
        // The reference for the comparison: the same filter as the window's starting one, read at
        // once and filled into a grid that belongs to no window.
        db::ResultSet all = registerList(conn(), f);
        QCOMPARE(all.recordCount(), count);
        Racs once;
        once.setCols(12);
        once.setRows(1);
        RacsToltesRekordbol(7, once, all, registerGridFields());

        // Loading is called directly, and the row count is checked before the event loop runs
        // again. At that moment only the first screen can be in; row 5 is then chosen while the
        // rest is still to come.
        r->SzamlaListaTolt();
        r->SzamlaTetelekTolt();
        QCOMPARE(r->FGSped[0]->rows(), 1 + kRacsElsoKepernyo);
        r->FGSped[0]->setRow(5);
        // This macro keeps the event loop running while it waits, which is what lets the rest of
        // the list arrive. The plain comparison used above would not.
        QTRY_COMPARE(r->FGSped[0]->rows(), 1 + count);
        for (int row = 1; row <= count; ++row)
            for (int c = 0; c < 12; ++c) {
                QCOMPARE(r->FGSped[0]->textMatrix(row, c), once.textMatrix(row, c));
                QCOMPARE(r->FGSped[0]->cellBackColor(row, c), once.cellBackColor(row, c));
            }
        QCOMPARE(r->szamlak().rows(), all.rows());
        const TurnoverSummary s = turnoverSummary(conn(), f);
        QCOMPARE(r->osszesito[0]->text(), QString::number(s.invoiceLines));
        QCOMPARE(r->osszesito[3]->text(), QString::number(s.creditLines));
        QCOMPARE(r->FGSped[0]->row(), 5);
        // Grid rows count the heading, so row 5 is record 4 of the list. The lines grid then has
        // one heading row and the 1 + i % 3 lines the invoice was given, i being its key.
        const int chosen = all.at(4, QStringLiteral("AZON")).toInt();
        QCOMPARE(r->szamlak().value(QStringLiteral("AZON")).toInt(), chosen);
        QCOMPARE(r->FGSped[1]->rows(), 1 + 1 + chosen % 3);

        r->SzamlaListaTolt();
        QCOMPARE(r->FGSped[0]->rows(), 1 + kRacsElsoKepernyo);
        const QString wanted = all.at(140, QStringLiteral("SZSZLASZAM")).toString();
        r->MskKeres->setText(wanted);
        // QLineEdit sends textEdited for a user's typing and not for setText, so the signal is
        // sent by hand. The checks after it do not wait: the search itself must have brought in
        // the rest of the list before it returns, and record 140 stands in row 141.
        emit r->MskKeres->textEdited(wanted);
        QCOMPARE(r->FGSped[0]->rows(), 1 + count);
        QCOMPARE(r->FGSped[0]->row(), 141);
        QCOMPARE(r->szamlak().value(QStringLiteral("SZSZLASZAM")).toString(), wanted);
    }

    // Dates changed one after the other faster than a long list is read: the grid shows the list
    // of the dates last chosen, never a part of an earlier list that came in after it.
    void quickDateChangesShowTheLastList() {
        const QDate d = QDate::currentDate();
        for (int i = 1; i <= 150; ++i)
            invoice({i, QStringLiteral("SZ/2026/%1").arg(i, 5, 10, QLatin1Char('0')), 0, QVariant(),
                     QStringLiteral("Sok Kft."), d.addDays(-10)});
        for (int i = 151; i <= 153; ++i)
            invoice({i, QStringLiteral("RG/2026/%1").arg(i, 5, 10, QLatin1Char('0')), 0, QVariant(),
                     QStringLiteral("Régi Kft."), d.addDays(-100)});
        test::ScriptedPrompter prompter;
        std::unique_ptr<QWidget> w(WindowRegistry::create(FrmSzla::formName()));
        auto* r = qobject_cast<FrmSzla*>(w.get());
        QVERIFY(r);
        r->show();
        QVERIFY(test::waitExposed(r));
        // the long list, then at once the three old invoices alone
        r->TxtD[0]->setFocus();
        r->TxtD[0]->selectAll();
        // The first date alone would list all 153 invoices. The last date, typed straight after,
        // cuts the list to the three from 100 days back while parts of the long list may still be
        // waiting.
        QTest::keyClicks(r->TxtD[0], legacy::dateText(d.addDays(-120)).remove(QLatin1Char('.')));
        QTest::keyClick(r->TxtD[0], Qt::Key_Tab);
        r->TxtD[1]->setFocus();
        r->TxtD[1]->selectAll();
        QTest::keyClicks(r->TxtD[1], legacy::dateText(d.addDays(-90)).remove(QLatin1Char('.')));
        QTest::keyClick(r->TxtD[1], Qt::Key_Tab);
        QCOMPARE(r->FGSped[0]->rows(), 1 + 3);
        // whatever was still to come of the earlier lists has had its time
        for (int i = 0; i < 5; ++i) {
            // Gives late events a chance to do harm: timers and queued parts run during the wait,
            // and objects marked for deferred deletion are deleted. The count of three is then
            // checked a second time, along with the list behind the grid.
            QTest::qWait(20);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        QCOMPARE(r->FGSped[0]->rows(), 1 + 3);
        QCOMPARE(r->szamlak().recordCount(), 3);
        for (int row = 1; row <= 3; ++row)
            QVERIFY(r->FGSped[0]->textMatrix(row, 0).startsWith(QStringLiteral("RG/")));
        QCOMPARE(prompter.texts(), QStringList());
    }

    // The register's grid: a right click on a heading colours it and sorts by it, the previous sort
    // heading loses its colour; a right click on a row makes it current. The report menu's dialog
    // exists once. A list longer than the grid takes is refused and the grid and its list stay.
    void registerGridHeadingsDialogAndLongLists() {
        invoice({1, QStringLiteral("SZ/2026/00001"), 0, QVariant(), QStringLiteral("Alfa Zrt.")});
        invoice({2, QStringLiteral("SZ/2026/00002"), 0, QVariant(), QStringLiteral("Zeta Zrt.")});
        test::ScriptedPrompter prompter;
        std::unique_ptr<QWidget> w(WindowRegistry::create(FrmSzla::formName()));
        auto* r = qobject_cast<FrmSzla*>(w.get());
        QVERIFY(r);
        r->show();
        QCOMPARE(r->FGSped[0]->textMatrix(1, 1), QStringLiteral("Zeta Zrt."));
        QHeaderView* h = r->FGSped[0]->table()->horizontalHeader();
        // A point in the middle of a heading, in the header's own coordinates. The right click is
        // imitated by sending the context menu signal with such a point, so the window finds the
        // column just as it would for a user.
        const auto headingAt = [&](int col) {
            return QPoint(h->sectionViewportPosition(col) + h->sectionSize(col) / 2, h->height() / 2);
        };
        emit h->customContextMenuRequested(headingAt(1));
        QCOMPARE(r->FGSped[0]->cellBackColor(0, 1), QColor(0x80, 0x80, 0xFF));
        QCOMPARE(r->FGSped[0]->textMatrix(1, 1), QStringLiteral("Alfa Zrt."));
        emit h->customContextMenuRequested(headingAt(2));
        QCOMPARE(r->FGSped[0]->cellBackColor(0, 1), QColor());
        QCOMPARE(r->FGSped[0]->cellBackColor(0, 2), QColor(0x80, 0x80, 0xFF));
        QTableWidget* t = r->FGSped[0]->table();
        // The table keeps the heading outside its model, so model row 1 is row 2 of the grid, the
        // number that row() and textMatrix() use.
        emit t->customContextMenuRequested(t->visualRect(t->model()->index(1, 3)).center());
        QCOMPARE(r->FGSped[0]->row(), 2);
        QCOMPARE(r->szamlak().value(QStringLiteral("SZSZLASZAM")).toString(), r->FGSped[0]->textMatrix(2, 0));
        r->mnuPrint1->hide();

        // the report menu twice: one dialog, the second report's code
        r->mnuSzla_Click(0);
        r->mnuSzla_Click(4);
        int dialogs = 0;
        for (QWidget* t : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<FrmNymtPar*>(t); d && t->isVisible()) {
                ++dialogs;
                QCOMPARE(d->reportCode, 501);
            }
        QCOMPARE(dialogs, 1);
        WindowRegistry::showOnce(FrmNymtPar::formName())->close();
        // Deferred deletions are carried out at once, so that a dialog on its way out is not still
        // there in the steps that follow.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        // more than the grid takes
        ex(QStringLiteral("INSERT INTO SZLA (AZON, SZLATIP, SZLASZAM, GEP, PARTNER, PNEV, FIZMOD, SZKELT, "
                          "SZTELJ, FIZHAT, VALUTA, ARFOLYAM, NERT, AFA, BERT) WITH RECURSIVE n(i) AS (SELECT "
                          "1 UNION ALL SELECT i + 1 FROM n WHERE i < 10001) SELECT 100 + i, 0, 'SX/' || "
                          "CAST(i AS VARCHAR(10)), '1', 7, 'Sok', ?, ?, ?, ?, ?, 1, 100, 27, 127 FROM n"),
           {kUtalas, QDate::currentDate(), QDate::currentDate(), QDate::currentDate(), kHuf});
        // Kept before the reload, because the first screen of the long list takes the place of
        // these rows for a while. After the refusal the grid and the list behind it must both be
        // back at exactly these two.
        const QStringList shown = {r->FGSped[0]->textMatrix(1, 0), r->FGSped[0]->textMatrix(2, 0)};
        r->SzamlaListaTolt();
        // the refusal comes once the rest of the list is read, after the first screen
        QTRY_COMPARE(prompter.lastText(),
                     QStringLiteral("Túl sok adatot válogatott le, nem sikerült betölteni a táblázatba!"));
        QCOMPARE(r->FGSped[0]->rows(), 3);
        QCOMPARE(r->szamlak().recordCount(), 2);
        for (int i = 0; i < 2; ++i)
            QCOMPARE(r->szamlak().at(i, QStringLiteral("SZSZLASZAM")).toString(), shown[i]);
        // Moving to a row once more shows that the grid and the restored list still go together,
        // and that the numbers on screen do not merely look right.
        r->FGSped[0]->setRow(2);
        QCOMPARE(r->szamlak().value(QStringLiteral("SZSZLASZAM")).toString(), shown[1]);
        r->close();
        // release() gives up the pointer without deleting the window, so leaving the test does not
        // destroy it a second time through w.
        w.release();
    }

    // The register's number column shows every invoice number whole, a credit note's as well, in
    // the font the grid is shown in.
    void theNumberColumnShowsEveryNumberWhole() {
        invoice({1, QStringLiteral("SZ/2026/00001")});
        invoice({2, QStringLiteral("ST/2026/00001"), 1});
        invoice({3, QStringLiteral("SZ/2026/000123456")});
        test::ScriptedPrompter prompter;
        std::unique_ptr<QWidget> w(WindowRegistry::create(FrmSzla::formName()));
        auto* r = qobject_cast<FrmSzla*>(w.get());
        QVERIFY(r);
        r->show();
        QApplication::processEvents();
        QTableWidget* t = r->FGSped[0]->table();
        QCOMPARE(r->FGSped[0]->rows(), 4);
        const QFontMetrics fm(t->font());
        for (int row = 1; row < r->FGSped[0]->rows(); ++row) {
            const QString number = r->FGSped[0]->textMatrix(row, 0);
            // The text is measured in the table's own font, since the width needed depends on it,
            // and 4 pixels are added for the space around the text in the cell. The third number,
            // with nine digits at its end, is the widest case.
            QVERIFY2(fm.horizontalAdvance(number) + 4 <= t->columnWidth(0),
                     qPrintable(QStringLiteral("%1 in %2 px").arg(number).arg(t->columnWidth(0))));
        }
    }

    // One user's way through the window from opening to closing, where each step starts from the
    // state the last one left. Invoice 1 is in row 2 throughout, because the list begins with the
    // highest number.
    void registerWindowRoad() {
        invoice({1, QStringLiteral("SZ/2026/00001"), 0, QVariant(), QStringLiteral("Biztos Zrt."),
                 QDate::currentDate(), 10000, 3});
        invoice({2, QStringLiteral("SZ/2026/00002"), 0, QVariant(), QStringLiteral("Kiss Anna"),
                 QDate::currentDate().addDays(-2)});
        test::ScriptedPrompter prompter;
        QWidget* w = WindowRegistry::create(FrmSzla::formName());
        QVERIFY(w);
        auto* r = qobject_cast<FrmSzla*>(w);
        QVERIFY(r);
        r->show();
        QCOMPARE(r->mod(), 0);
        QCOMPARE(r->TxtD[0]->value().toDate(), QDate::currentDate().addDays(-45));
        QCOMPARE(r->TxtD[3]->value().toDate(), QDate::currentDate().addDays(11));
        QCOMPARE(r->CmbSzlatipus->currentText(), QStringLiteral("(Mind)"));
        QCOMPARE(r->cmbPartner->currentText(), QStringLiteral("(Mind)"));
        QCOMPARE(r->FGSped[0]->rows(), 3);
        QCOMPARE(r->FGSped[0]->textMatrix(1, 0), QStringLiteral("SZ/2026/00002"));
        QCOMPARE(r->osszesito[0]->text(), QStringLiteral("4"));
        QVERIFY(!r->cmbFSzlaTetFeldolg->isVisible());
        // the second row: its three lines
        r->FGSped[0]->setRow(2);
        QCOMPARE(r->FGSped[1]->rows(), 4);
        QVERIFY(r->CmdB[1]->isEnabled());

        // settlement through the dialog: an empty amount is refused, then a typed one is stored
        int shown = 0;
        // The handler plays the user at the modal dialog, which would otherwise wait for input. It
        // presses OK twice within one showing: the refusal of the empty amount has to leave the
        // dialog open, which the count of 1 below confirms.
        setModalHandler([&](QDialog& d) {
            auto* dlg = qobject_cast<FrmDatumbe*>(&d);
            QVERIFY(dlg);
            ++shown;
            QCOMPARE(dlg->CmbTelj->currentIndex(), 0);
            QVERIFY(dlg->TxtD->isHidden());
            dlg->CmbTelj->setCurrentIndex(1);
            QVERIFY(!dlg->TxtD->isHidden());
            dlg->CmdB[0]->click();
            QCOMPARE(prompter.lastText(), QStringLiteral("A befizetett összeget meg kell adni!"));
            dlg->TxtD->setValue(QDate(2026, 1, 5));
            dlg->txtOsszeg->setText(QStringLiteral("38100"));
            dlg->CmdB[0]->click();
        });
        r->mnuPr1_Click(0);
        QCOMPARE(shown, 1);
        QCOMPARE(val(QStringLiteral("SELECT KIEGY FROM SZLA WHERE AZON = 1")).toDate(), QDate(2026, 1, 5));
        QCOMPARE(val(QStringLiteral("SELECT BefizOsszeg FROM SZLA WHERE AZON = 1")).toDouble(), 38100.0);
        // cancelled: nothing changes
        setModalHandler([](QDialog& d) { d.reject(); });
        r->FGSped[0]->setRow(2);
        r->mnuPr1_Click(0);
        QCOMPARE(val(QStringLiteral("SELECT TELJ FROM SZLA WHERE AZON = 1")).toInt(), 1);
        // a credited pair: "Stornó" disabled, the popup names the pair and brings it into view
        ex(QStringLiteral("UPDATE SZLA SET STATUSZ = 3 WHERE AZON = 1"));
        // The credit note is dated 200 days back, outside the window's dates, so reloading does
        // not list it. Its number can be seen only in the linked column of invoice 1, and the
        // popup's command has to bring the row in from outside the filter.
        invoice({3, QStringLiteral("ST/2026/00001"), 1, 1, QStringLiteral("Biztos Zrt."),
                 QDate::currentDate().addDays(-200), -10000});
        r->SzamlaListaTolt();
        r->FGSped[0]->setRow(2);
        QCOMPARE(r->FGSped[0]->textMatrix(2, 9), QStringLiteral("ST/2026/00001"));
        QVERIFY(!r->CmdB[1]->isEnabled());
        // Sets the popup's items for the current row without opening it. For a credited invoice
        // the settlement item is hidden and the one leading to its pair is shown.
        r->popupPrepare();
        QVERIFY(!r->mnuPr1[0]->isVisible());
        QVERIFY(r->mnuPr1[7]->isVisible());
        r->mnuPr1_Click(7);
        QCOMPARE(r->szamlak().value(QStringLiteral("SZSZLASZAM")).toString(),
                 QStringLiteral("ST/2026/00001"));
        // the installation switch
        munkamenet().CegKulcs = QStringLiteral("quorvant");
        r->hide();
        // Hidden and shown again so that the window takes in the changed session key; the same
        // control was checked to be invisible at the first showing.
        r->show();
        QVERIFY(r->cmbFSzlaTetFeldolg->isVisible());
        r->close();
    }
};

// Makes the application object the windows need and runs the tests. The generated file is included
// after it because a class with Q_OBJECT defined in a source file needs its meta-object code in
// the same translation unit.
QTEST_MAIN(TestInvoiceRegister)
#include "tst_invoiceregister.moc"
