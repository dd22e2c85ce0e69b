// What the bank work writes out, on both backends: the insurer forward file, the general-ledger
// export with its numbers and stamps, and the handling-fee invoices.
#include "bankfixture.h"
#include "common/rules/listexport.h"
#include "common/rules/prompt.h"
#include "db/dberror.h"
#include "payments/bank/breakdown.h"
#include "payments/bank/feeinvoicing.h"
#include "payments/bank/forwardfile.h"
#include "payments/bank/items.h"
#include "payments/bank/ledgerexport.h"
#include "scriptedprompter.h"
#include "together.h"

#include <QDir>
#include <QFile>
#include <QStringDecoder>
#include <QTest>

namespace tst_bankfiles {

using namespace kelvora;
using namespace kelvora::payments;
using test::count;
using test::ex;
using test::one;

namespace {

// The day given to the test statements and to most items. It is fixed because it reappears in
// expected texts, such as "értéknap: 2014.03.03" in the message of forwardFile.
const QDate kDay(2014, 3, 3);

// Gives the lines of a written file, decoded from windows-1250. A file that can't be opened, an
// empty path included, gives an empty list. A file without a closing CR LF gives a single
// explaining text instead of its lines, so the comparison in the calling test fails and shows the
// reason. The last CR LF is cut off before the split, because otherwise the list would end with an
// empty line and the size checks would be one too high.
QStringList fileLines(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    QStringDecoder dec("windows-1250");
    QString text = dec.decode(f.readAll());
    if (!text.endsWith(QStringLiteral("\r\n"))) return {QStringLiteral("no CR LF at the end")};
    text.chop(2);
    return text.split(QStringLiteral("\r\n"));
}

// Puts an empty file into the output folder, so that its number counts as taken when the next
// export picks a name. The QVERIFY here marks the test as failed but returns only from this
// helper; the calling test runs on.
void touch(const QString& name) {
    QFile f(QDir(KimenetiMappa()).absoluteFilePath(name));
    QVERIFY(f.open(QIODevice::WriteOnly));
}

// The names are sorted, so two snapshots of an unchanged folder compare equal.
QStringList folder() {
    return QDir(KimenetiMappa()).entryList(QDir::Files, QDir::Name);
}

}  // namespace

// Qt Test runs the private slots by itself: init before each test and each of its data rows, and a
// slot ending in _data as the source of the rows of its namesake. A test can therefore count rows
// and files from a known start and does not depend on what another test left behind.
class TestBankFiles : public QObject {
    Q_OBJECT

  private slots:
    // Rows added here are global data, so the whole set of tests is repeated for each of them. For
    // forwardLine this multiplies with its own three rows.
    void initTestCase_data() { test::addBackendRows(); }
    void initTestCase() { test::registerBankTestModules(); }
    // The absolute counts and file numbers in the tests rest on this reset. The first ledger file
    // gets the number 0, for example, only while there are no stamps and no earlier files.
    void init() {
        test::freshDataFolder();
        test::freshBankSession();
        test::bankBasics();
    }

    // The forward file's fields by the line layout.
    void forwardLine_data() {
        QTest::addColumn<QString>("policy");
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("holder");
        QTest::addColumn<qint64>("amount");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("product");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("last");
        // A policy number shorter than 8 characters is filled with zeros from the left: 12345
        // becomes 00012345 after "11/". The amount is written in hundredths on 15 digits, so 7
        // becomes 700 with twelve zeros before it.
        QTest::newRow("5 digits, GFB, 7 Ft")
            << "12345"
            << "GFB"
            << "Kiss Anna" << qint64(7) << "11/00012345"
            << "GFB" << QString("Kiss Anna").leftJustified(35) << "000000000000700";
        // Of a policy number longer than 8 characters the end is kept: AB12345678 gives 12345678.
        // A mode other than GFB becomes CSU, and a holder's name of 40 characters is cut to 35, so
        // that the fields after it keep their places.
        QTest::newRow("10 characters, other mode")
            << "AB12345678"
            << "CASCO" << QString(40, QChar('N')) << qint64(125000) << "11/12345678"
            << "CSU" << QString(35, QChar('N')) << "000000012500000";
        // Empty input still has to fill its fields: an empty mode also counts as CSU, an empty
        // name becomes 35 spaces, and a zero amount becomes 15 zeros.
        QTest::newRow("no mode, no name") << "1"
                                          << ""
                                          << "" << qint64(0) << "11/00000001"
                                          << "CSU" << QString(35, QChar(' ')) << "000000000000000";
    }
    void forwardLine() {
        QFETCH(QString, policy);
        QFETCH(QString, mode);
        QFETCH(QString, holder);
        QFETCH(qint64, amount);
        QFETCH(QString, first);
        QFETCH(QString, product);
        QFETCH(QString, name);
        QFETCH(QString, last);
        // The values are matched to the members by position, so a member added or moved among the
        // first eight would shift them into other fields.
        ForwardedPremium p{policy, mode, "abc-123", "C-1", holder, "9021", "Győr", "Fő u. 1."};
        p.paid = QDate(2014, 3, 2);
        p.amount = amount;
        const QVector<QVariant> c = forwardColumns(p, "BRISE");
        // Columns 1, 2 and 7 are not compared here; forwardFile covers their text by comparing a
        // whole line.
        QCOMPARE(c.size(), 12);
        QCOMPARE(c[0].toString(), first);
        QCOMPARE(c[3].toString(), product);
        // The registration number is given in lower case and expected in capitals. The hyphen
        // stays.
        QCOMPARE(c[4].toString(), QStringLiteral("ABC-123"));
        QCOMPARE(c[5].toString(), QString("C-1").leftJustified(17));
        QCOMPARE(c[6].toString(), QStringLiteral("99990101"));
        QCOMPARE(c[8].toString(), name);
        QCOMPARE(c[9].toString(), QString("9021 Győr, Fő u. 1.").leftJustified(35));
        QCOMPARE(c[10].toString(), QStringLiteral("20140302"));
        QCOMPARE(c[11].toString(), last);
    }

    // The file of an item: only its K&H premiums, the running and the file number in every line;
    // n = 10 and n = 1000 in the breakdown-file name; no premium writes nothing.
    void forwardFile() {
        // The item's amount is the negative sum of the two premiums tied to it below through
        // Felad, 7 and 10000.
        const qint64 s = test::addStatement(1, "1", kDay);
        const qint64 out = test::addItem(s, 1, -10007, 32, kDay);
        ex("INSERT INTO D_tovabbutalasok (KtvSzam, Modozat, Rendszam, CsekkAzon, SzerzodoNeve, "
           "SzerzCimIrszam, "
           "SzerzCimVaros, SzerzCimUtca, BefizetesDatum, elutaltosszeg, Biztosito, Felad) VALUES ('12345', "
           "'GFB', "
           "'abc123', '3010200012', 'Kiss Anna', 9021, 'Győr', 'Fő u. 1.', ?, 7, ?, ?)",
           {QDate(2014, 3, 2), kForwardInsurer, out});
        // Tied to the same item, but its insurer is the short "K&H" and not the value of
        // kForwardInsurer. The name has to match in full, so this row must stay out of the file
        // and only one line is expected.
        ex("INSERT INTO D_tovabbutalasok (KtvSzam, elutaltosszeg, Biztosito, Felad) VALUES ('999', 10000, "
           "'K&H', ?)",
           {out});
        test::ScriptedPrompter prompts;
        // Numbers 0 to 9 are taken, so the next file is number 10. The same number stands in the
        // line after BRISE as 010, on three digits.
        for (int n = 0; n < 10; ++n) touch(QStringLiteral("KHfeladas%1.xls").arg(n));
        const QString path = writeForwardFile(test::fo(), out, "BRISE");
        QCOMPARE(QFileInfo(path).fileName(), QStringLiteral("KHfeladas10.xls"));
        const QStringList lines = fileLines(path);
        QCOMPARE(lines.size(), 1);
        QCOMPARE(lines[0], QStringLiteral("11/00012345/00001/0GFBABC123") +
                               QString("3010200012").leftJustified(17) + "99990101BRISE010" +
                               QString("Kiss Anna").leftJustified(35) +
                               QString("9021 Győr, Fő u. 1.").leftJustified(35) + "20140302000000000000700");
        // Number 10 was written just above, so with 11 to 999 added the next file is number 1000.
        // The line has room for three digits only and carries the last three, 000. Position 53 is
        // where BRISE begins: 11 characters of policy, 6 of running number, 2 for "/0", 3 of
        // product, 6 of registration number, 17 of cheque and 8 of date come before it.
        for (int n = 11; n < 1000; ++n) touch(QStringLiteral("KHfeladas%1.xls").arg(n));
        QCOMPARE(fileLines(writeForwardFile(test::fo(), out, "BRISE"))[0].mid(53, 8),
                 QStringLiteral("BRISE000"));
        // Counted after the second write and before the refused one, so the later comparison shows
        // that the refused write left no file.
        const int files = int(folder().size());
        const qint64 other = test::addItem(s, 2, -5, 32, kDay);
        // No premium points to this item, so the result is an empty path and one message. The
        // comparison of the whole list of texts also shows that the two successful writes before
        // it said nothing.
        QVERIFY(writeForwardFile(test::fo(), other, "BRISE").isEmpty());
        // the message names the insurer looked for and the item looked at
        QCOMPARE(prompts.texts(), QStringList{QStringLiteral(
                                      "Nincs átadandó adat!\nBiztosító: K&H Biztosító Zrt.\nTétel: a(z) "
                                      "1 kivonat 2. tétele, értéknap: 2014.03.03")});
        QCOMPARE(int(folder().size()), files);
    }

    // On a database as it comes, with no code row typed: a first premium on an item of the title
    // "Első díj átutalással" chosen by its name, forwarded to the insurer by an item of the title
    // "Díjtovábbutalás", and the insurer's file carries it.
    void forwardingOnAFreshDatabase() {
        // Opens a new session once more, this time without the bankBasics call that init makes
        // after its own. The legal titles must then come from the database as it is created.
        db::Connection& c = test::freshBankSession();
        // Gives the key of a legal title by its name, or a null value if there is no such row. The
        // null check has to come before toInt, which would turn a missing title into 0.
        const auto title = [&](const char* name) {
            return c.scalar("SELECT AZON FROM szotar WHERE TKOD = '8' AND NEV = ?",
                            {QString::fromUtf8(name)});
        };
        QVERIFY(!title("Első díj átutalással").isNull());
        QVERIFY(!title("Díjtovábbutalás").isNull());
        const qint64 s = test::addStatement(1, "7", kDay);
        const int incoming = title("Első díj átutalással").toInt();
        const qint64 in = test::addItem(s, 1, 8000, incoming, kDay);
        BreakdownRow row;
        row.cheque = QStringLiteral("3010200012");
        row.insurer = kForwardInsurer;
        row.holder = QStringLiteral("Kiss Anna");
        row.amount = QStringLiteral("8000");
        row.policy = QStringLiteral("12345");
        row.date = QStringLiteral("2014.03.02");
        QVERIFY(!breakdownRefusal(row));
        // The payment is booked on the incoming item. Its Felad stays 0 until an outgoing item
        // takes it up, and the check below holds that state fast before openPayments is asked for
        // it.
        storeBreakdownRow(c, {row, -1}, {QStringLiteral("7"), kDay, in, incoming, 7}, 0);
        QCOMPARE(one("SELECT Felad FROM d_befizetesek WHERE CsekkAzon = '3010200012'").toInt(), 0);

        db::ResultSet open = openPayments(c, PartnerType::Insurer, kForwardInsurer);
        QCOMPARE(open.recordCount(), 1);
        ItemEntry out;
        out.statement = s;
        out.amount = QStringLiteral("-8000");
        out.valueDate = QStringLiteral("2014.03.04");
        out.legalTitle = title("Díjtovábbutalás").toInt();
        out.user = 7;
        // Marking the open payment by its ID is what ties it to the outgoing item. The marked
        // total of 8000 is the item's amount of -8000 with the sign turned.
        out.marked = {{open.at(0, QStringLiteral("ID")).toLongLong(), 8000, QStringLiteral("D")}};
        out.markedTotal = 8000;
        qint64 key = 0;
        // saveItem gives back a reason if it refuses, and the key of the new item through the
        // pointer. That key is then what writeForwardFile looks the premiums up by.
        const Refusal refused = saveItem(c, {out, -1}, &key);
        QVERIFY2(!refused, qPrintable(refused.value_or(QString())));
        test::ScriptedPrompter prompts;
        const QStringList lines = fileLines(writeForwardFile(c, key, "BRISE"));
        // A prompt here would be the "no data" message, meaning that the saved item and the
        // insurer's file do not find the same premium. The texts are printed on failure to show
        // which insurer and item were looked for.
        QVERIFY2(prompts.texts().isEmpty(), qPrintable(prompts.texts().join('|')));
        QCOMPARE(lines.size(), 1);
        // The breakdown row was given no mode, so the product is CSU. The amount of 8000 ends the
        // line as 800000 hundredths on 15 digits.
        QVERIFY2(lines[0].startsWith(QStringLiteral("11/00012345/00001/0CSU")), qPrintable(lines[0]));
        QVERIFY2(lines[0].endsWith(QStringLiteral("000000000800000")), qPrintable(lines[0]));
    }

    // The ledger file: the header, one record per item with "^type  2" for account 1, the field
    // lines filled to 17 characters, values in their Hungarian form; the items stamped with the
    // number, which is above the highest stamp and every file present; written again by its number
    // without stamps, after the question.
    void ledgerExport() {
        // Of the three items only the first fits the request: the second has a value date after
        // 2014.03.05, and the third belongs to account 2.
        const qint64 s1 = test::addStatement(1, "K1", kDay);
        const qint64 s2 = test::addStatement(2, "K2", kDay);
        const qint64 a = test::addItem(s1, 1, 1234.5, 26, QDate(2014, 3, 4));
        test::addItem(s1, 2, -300, 40, QDate(2014, 3, 9));
        test::addItem(s2, 1, 999, 26, QDate(2014, 3, 4));
        // The highest stamp is now 4 and the highest file number, from the touch below, is 6. The
        // next number must be above both, hence 7; looking at the stamps alone would give 5.
        ex("UPDATE D_BankSzamlaDijszedeshez SET FOKKONYV_AZON = 4 WHERE Szamlaszam = ?", {s2});
        touch(QStringLiteral("FokonyviFeladas6.txt"));
        LedgerRequest r;
        r.from = "2014.03.01";
        r.to = "2014.03.05";
        r.account = 1;
        r.firm = "Brisel Kft.";
        r.user = "KONYV";
        const LedgerOutcome out = exportBankItems(test::fo(), r);
        QCOMPARE(out.number, 7);
        QCOMPARE(out.message, QStringLiteral("Feldolgozás sikerült! (FokonyviFeladas7.txt létrehozva)"));
        QCOMPARE(count("D_BankSzamlaDijszedeshez", "FOKKONYV_AZON = 7"), 1);
        QCOMPARE(one("SELECT FOKKONYV_AZON FROM D_BankSzamlaDijszedeshez WHERE ID = ?", {a}).toInt(), 7);
        const QStringList lines = fileLines(out.path);
        QCOMPARE(lines.mid(0, 3),
                 (QStringList{"^programname  Kontir 2000 Win32", "^version      2.0", "^codepage     W"}));
        // The date line is checked by its shape and not its value: 14 characters of label, then 11
        // of a date with a closing dot, 25 together. The line after it is checked by its length
        // alone.
        QVERIFY(lines[3].startsWith("^date         ") && lines[3].endsWith('.') && lines[3].size() == 25);
        QCOMPARE(lines[4].size(), 19);
        QCOMPARE(lines.mid(5),
                 (QStringList{"^firmname     Brisel Kft.", "^user         KONYV", "^startrecord", "^type  2",
                              "^field sorszam   1", "^field bizonylat K1/1", "^field kelte     2014.03.04.",
                              "^field tartozik  384", "^field kovetel   455", "^field osszeg    1234,5",
                              "^field szoveg    Első díj", "^endrecord"}));
        // an empty selection writes nothing and uses no number
        QCOMPARE(exportBankItems(test::fo(), r).message, QStringLiteral("Nincs feldolgozható adat!"));
        // again by number: asked first, no stamps
        test::ScriptedPrompter prompts;
        // Answers are used up in order, one for each question asked. The export of number 4 asks
        // nothing, so both are still waiting for number 7: the first call is refused and the
        // second writes the file.
        prompts.answer(Answer::No);
        prompts.answer(Answer::Yes);
        r.again = 4;  // another account, no file yet: written without a question
        QCOMPARE(QFileInfo(exportBankItems(test::fo(), r).path).fileName(),
                 QStringLiteral("FokonyviFeladas4.txt"));
        QVERIFY(prompts.texts().isEmpty());
        r.again = 7;
        QVERIFY(exportBankItems(test::fo(), r).path.isEmpty());  // "No"
        const LedgerOutcome again = exportBankItems(test::fo(), r);
        QCOMPARE(again.number, 7);
        QCOMPARE(prompts.texts().count(QStringLiteral("Már létezik az állomány felülírhatom?")), 2);
        // The one item without a stamp is the -300 of 2014.03.09, outside the period. The repeated
        // exports have stamped nothing further.
        QCOMPARE(count("D_BankSzamlaDijszedeshez", "FOKKONYV_AZON IS NULL"), 1);
        // Empty input means that nothing is to be run, while 0 is a valid file number; the
        // fallback of -1 keeps a missing number apart from it. Text that is not a number is
        // refused. Fractions are rounded and surrounding spaces ignored: 2.6 gives 3, but 2.5
        // gives 2, as rounding a half to the even neighbour does.
        QCOMPARE(againNumber("").run, false);
        QCOMPARE(againNumber("0").number.value_or(-1), 0);
        QVERIFY(againNumber("3a").refusal);
        QVERIFY(againNumber("abc").refusal);
        QCOMPARE(againNumber("2.6").number.value_or(-1), 3);
        QCOMPARE(againNumber(" 2.5 ").number.value_or(-1), 2);
    }

    // Two workstations export the same account at once: one file number, every item stamped once;
    // the other finds nothing left to export.
    void ledgerTwoWorkstations() {
        const qint64 s1 = test::addStatement(1, "K1", kDay);
        test::addItem(s1, 1, 1234.5, 26, kDay);
        test::addItem(s1, 2, -300, 40, kDay);
        // The period is left empty, which puts no limit on the dates, so both items are up for
        // export.
        LedgerRequest r;
        r.account = 1;
        r.firm = "Brisel Kft.";
        r.user = "KONYV";
        const QString text = test::lastConnectionText();
        LedgerOutcome outs[2];
        // Builds the work of one workstation. Each opens its own connection and writes only its
        // own element of outs, so the two runs share no object that either of them changes. n is
        // captured by value because it is a parameter that is gone by the time the returned
        // function runs.
        auto workstation = [&](int n) {
            return [&, n] {
                db::Connection c;
                c.open(text);
                outs[n] = exportBankItems(c, r);
            };
        };
        // An empty text for each run means that neither ended in an error. The results are
        // compared only after this call, outside the parallel work.
        QCOMPARE(test::runTogether({workstation(0), workstation(1)}), (QStringList{QString(), QString()}));
        QCOMPARE(int(outs[0].number >= 0) + int(outs[1].number >= 0), 1);  // the first file is number 0
        QCOMPARE(QStringList({outs[0].message, outs[1].message})
                     .count(QStringLiteral("Nincs feldolgozható adat!")),
                 1);
        // The workstation that found nothing keeps a negative number, so the larger of the two is
        // the number really used. Both items must carry it.
        QCOMPARE(count("D_BankSzamlaDijszedeshez", "FOKKONYV_AZON = ?",
                       {std::max(outs[0].number, outs[1].number)}),
                 2);
        QCOMPARE(folder().size(), 1);
    }

    // Two workstations invoice the same handling fees at once: each fee gets one invoice; the other
    // workstation skips what was invoiced meanwhile.
    void feeInvoicesTwoWorkstations() {
        const qint64 s = test::addStatement(1, "1", kDay);
        const qint64 in = test::addItem(s, 1, 9000, 26, kDay);
        const qint64 f1 = test::addPayment(in, "C-1", 5000, "J", "Kiss Anna", "Allianz", QDate(2012, 6, 1));
        const qint64 f2 = test::addPayment(in, "C-2", 4000, "J", "Nagy Éva", "Allianz", QDate(2012, 6, 2));
        // The article's AFA refers to this code row by its key 90, and its ERTEK of 0 is the tax
        // rate. Without the article or the CEG row invoiceFees refuses, as feeInvoices shows.
        ex("INSERT INTO szotar (AZON, TKOD, KOD, NEV, ERTEK) VALUES (90, '1', 'AM', 'Adómentes', 0)");
        ex("INSERT INTO d_cikk (AZON, MEGN, me, AFA, tipus) VALUES (3, 'Ügyintézési díj', 1, 90, 3)");
        ex("INSERT INTO CEG (NEV, VALUTA, DEF_BANKSZLA) VALUES ('Brisel', NULL, 1)");
        const QString text = test::lastConnectionText();
        FeeInvoicing outs[2];
        auto workstation = [&](int n) {
            return [&, n] {
                db::Connection c;
                c.open(text);
                outs[n] = invoiceFees(c, QString(), {f1, f2});
            };
        };
        QCOMPARE(test::runTogether({workstation(0), workstation(1)}), (QStringList{QString(), QString()}));
        // Two workstations with two fees each make four attempts. Who wins which fee is left to
        // chance, so only the sums are fixed: two invoices and two skipped.
        QCOMPARE(outs[0].invoices.size() + outs[1].invoices.size(), 2);
        QCOMPARE(outs[0].skipped + outs[1].skipped, 2);
        QCOMPARE(count("SZLA"), 2);
        QCOMPARE(count("d_befizetesek", "SzlaAzon IS NOT NULL"), 2);
        QCOMPARE(count("SZLA", "SZLASZAM IS NOT NULL"), 2);
        // COUNT(DISTINCT) passes over nulls, so together with the line above this shows that both
        // invoices have a number and that the numbers differ.
        QCOMPARE(one("SELECT COUNT(DISTINCT SZLASZAM) FROM SZLA").toInt(), 2);
    }

    // A failure inside the export (the stamps refused) leaves neither a file nor a stamp.
    void ledgerFailureLeavesNothing() {
        const qint64 s1 = test::addStatement(1, "K1", kDay);
        test::addItem(s1, 1, 100, 26, kDay);
        const QStringList before = folder();
        test::fo().execute(QStringLiteral("DROP VIEW D_BriselKonyvelesiFajl"));
        // The replaced view still offers the item for export, but under the id -1, which no item
        // has. The failure therefore comes at the stamping, after the selection has succeeded, and
        // has to undo what was done up to then.
        test::fo().execute(
            QStringLiteral("CREATE VIEW D_BriselKonyvelesiFajl AS SELECT 'x' AS a, -1 AS id, 1 AS "
                           "Bankszla_id, Erteknap AS datum, "
                           "FOKKONYV_AZON FROM D_BankSzamlaDijszedeshez"));
        LedgerRequest r;
        r.account = 1;
        QVERIFY_THROWS_EXCEPTION(db::DbError, exportBankItems(test::fo(), r));
        QCOMPARE(folder(), before);
        QCOMPARE(count("D_BankSzamlaDijszedeshez", "FOKKONYV_AZON IS NOT NULL"), 0);
    }

    // The fee invoices: dates by the statement date, the year of numbering never before the switch
    // date's; one batch per run; the fee row carries its line; without an article nothing is made.
    void feeInvoices() {
        // The invoice is issued 14 days after the statement date, and the numbering year follows
        // the day of issue: 2013-12-20 gives 2014-01-03 and so 2014. A day of issue in 2011 is
        // numbered in 2012, the earliest year.
        QCOMPARE(feeIssueDate(QDate(2012, 3, 1)), QDate(2012, 3, 15));
        QCOMPARE(feeNumberingYear(QDate(2012, 3, 1)), 2012);
        QCOMPARE(feeNumberingYear(QDate(2011, 6, 1)), 2012);
        QCOMPARE(feeIssueDate(QDate(2013, 12, 20)), QDate(2014, 1, 3));
        QCOMPARE(feeNumberingYear(QDate(2013, 12, 20)), 2014);

        const qint64 s = test::addStatement(1, "1", kDay);
        const qint64 in = test::addItem(s, 1, 9000, 26, kDay);
        const qint64 f1 = test::addPayment(in, "C-1", 5000, "J", "Kiss Anna", "Allianz", QDate(2011, 6, 1));
        const qint64 f2 = test::addPayment(in, "C-2", 4000, "J", "Nagy Éva", "Allianz", QDate(2011, 1, 2));
        // Dated one day before the fee of C-2, which is listed; the limit lies between 1 and 2
        // January 2011.
        test::addPayment(in, "C-3", 3000, "J", "Tóth Ede", "Allianz", QDate(2011, 1, 1));  // not listed
        QCOMPARE(feeRowsToInvoice(test::fo()).recordCount(), 2);
        // The setup rows are added one at a time from here on, so each missing piece is met alone:
        // first the article, then the company data. After each refusal SZLA must still be empty.
        FeeInvoicing none = invoiceFees(test::fo(), QString(), {f1});
        QVERIFY(none.refusal.contains("cikk"));
        QCOMPARE(count("SZLA"), 0);
        ex("INSERT INTO szotar (AZON, TKOD, KOD, NEV, ERTEK) VALUES (90, '1', 'AM', 'Adómentes', 0)");
        ex("INSERT INTO d_cikk (AZON, MEGN, me, AFA, tipus) VALUES (3, 'Ügyintézési díj', 1, 90, 3)");
        QCOMPARE(invoiceFees(test::fo(), QString(), {f1}).refusal,
                 QStringLiteral("Cégadatok nincsenek megadva!"));
        QCOMPARE(count("SZLA"), 0);
        ex("INSERT INTO CEG (NEV, VALUTA, DEF_BANKSZLA) VALUES ('Brisel', NULL, 1)");
        // f1 is given twice. Its second turn finds the fee already invoiced and counts as skipped,
        // so three ids make two invoices.
        const FeeInvoicing made = invoiceFees(test::fo(), QString(), {f1, f2, f1});
        QCOMPARE(made.invoices.size(), 2);
        QCOMPARE(made.skipped, 1);
        QCOMPARE(count("SZLA", "ugyint_batch = ?", {made.batch}), 2);
        const db::ResultSet inv = test::fo().query(
            "SELECT SZLASZAM, SZKELT, SZTELJ, NERT, AFA, BERT, KOVETEL, PARTNER, GEP FROM SZLA WHERE AZON = "
            "?",
            {made.invoices[0]});
        // The number carries the year 2012 although the invoice is dated 2011-06-15, because of
        // the earliest numbering year.
        QCOMPARE(inv.at(0, 0).toString(), QStringLiteral("SZ/2012/00001"));
        QCOMPARE(inv.at(0, 1).toDate(), QDate(2011, 6, 15));
        QCOMPARE(inv.at(0, 2).toDate(), QDate(2011, 6, 1));
        // With a tax rate of 0 the net and the gross amount are both the 5000 of the payment.
        QCOMPARE(inv.at(0, 3).toDouble(), 5000.0);
        QCOMPARE(inv.at(0, 4).toDouble(), 0.0);
        QCOMPARE(inv.at(0, 5).toDouble(), 5000.0);
        QCOMPARE(inv.at(0, 6).toDouble(), 5000.0);
        // PARTNER holds the payment's ID with the sign turned, which leads from the invoice back
        // to the fee it bills.
        QCOMPARE(inv.at(0, 7).toLongLong(), -f1);
        QCOMPARE(inv.at(0, 8).toString(), QStringLiteral("1"));
        // Follows the link in both directions: the payment's SzlaAzon finds the invoice line, and
        // the line's ugyint_tetel must name the same payment.
        QCOMPARE(one("SELECT ugyint_tetel FROM SZLASOR WHERE AZON = (SELECT SzlaAzon FROM d_befizetesek "
                     "WHERE ID = ?)",
                     {f1})
                     .toLongLong(),
                 f1);
        QCOMPARE(feeRowsToInvoice(test::fo()).recordCount(), 0);
        QCOMPARE(invoiceFees(test::fo(), QString(), {f1}).invoices.size(), 0);  // billed once
    }
};

}  // namespace tst_bankfiles

// The test class is declared in a .cpp, so its moc output has to be included by hand below;
// without it the Q_OBJECT parts would be undefined at link time.
QTEST_MAIN(tst_bankfiles::TestBankFiles)
#include "tst_bankfiles.moc"
