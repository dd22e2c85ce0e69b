// Premium notices without a screen: the payment id, the month distance of due instalments, the
// proposal view, entering a notice, issuing on a cheque or an invoice, cancelling a cheque,
// freeing a credited invoice's notices, and two workstations issuing at once.
#include "db/claim.h"
#include "db/dberror.h"
#include "db/procedures.h"
#include "db/rowversion.h"
#include "db/schema.h"
#include "invoicing/notices/batchlists.h"
#include "invoicing/notices/batchsave.h"
#include "invoicing/notices/dueinstalments.h"
#include "invoicing/notices/listsearch.h"
#include "invoicing/notices/noticestore.h"
#include "invoicing/notices/paymentid.h"
#include "noticefixture.h"
#include "together.h"

#include <QRandomGenerator>
#include <QTest>

using namespace kelvora;
using namespace kelvora::invoicing::notices;
using test::conn;
using test::ncount;
using test::nex;
using test::nval;

namespace {
// The day of issue handed to issueNotices and saveBatch. A notice starting 2014.10.01 has its
// start still ahead of it, one starting in July or August does not, and that decides between the
// start and today as a cheque's deadline. It also makes 2014 the year of the invoice numbers.
const QDate kToday(2014, 9, 1);

// The dates and the amount are text, as they would be typed, because reading them is part of what
// saveBatch is tested for. The start is fixed at 2014.10.01; a test that needs an earlier one
// overwrites the field afterwards.
BatchRow row(const char* policy, int contract, int client, const char* amount = "10000",
             const char* end = "2014.12.31") {
    return {QString::fromUtf8(policy),
            QStringLiteral("2014.10.01"),
            QString::fromUtf8(end),
            QString::fromUtf8(amount),
            contract,
            client};
}

// A table's rows as text, in the order the query gives them, without the row versions.
QStringList rowsOf(const QString& sql) {
    // Two runs are compared through this text, so the row version column is skipped by name,
    // whatever its letter case: it tells how often a row was written, not what it holds. NULL gets
    // its own word, so that it differs from an empty text.
    const db::ResultSet rs = conn().query(sql);
    QStringList out;
    for (const QVector<QVariant>& row : rs.rows()) {
        QStringList cells;
        for (int i = 0; i < row.size(); ++i)
            if (rs.fieldName(i).compare(db::rowVersionColumn(), Qt::CaseInsensitive) != 0)
                cells << (row[i].isNull() ? QStringLiteral("NULL") : row[i].toString());
        out << cells.join(QLatin1Char('|'));
    }
    return out;
}

// What a batch leaves: the notices, the invoices and their lines, the cheques and their lines
// (a cheque by its place among the cheques, as the database numbers them), the number blocks.
QStringList issuedRows() {
    QStringList all;
    // A key is replaced by the count of keys up to and including it. With headers 7, 9 and 12, key
    // 9 becomes 2, and so it does in a later run with headers 20, 21 and 30. A NULL key compares
    // with nothing and gives 0.
    const QString place = QStringLiteral("(SELECT COUNT(*) FROM CSEKK_FEJ X WHERE X.AZON <= %1)");
    const QString linePlace = QStringLiteral("(SELECT COUNT(*) FROM csekk_tetel X WHERE X.azon <= %1)");
    // linePlace is filled in first and its result put into the outer query, so DE_CSEKK appears as
    // a place among the cheque lines, while DE_SZLA is compared as the key it is.
    all << rowsOf(
        QStringLiteral("SELECT DE_ID, DE_SZERZID, DE_KEZD, DE_VEG, DE_OSSZEG, DE_TIPUS, %1, DE_SZLA, "
                       "de_storno FROM d_dijeloiras D ORDER BY DE_ID")
            .arg(linePlace.arg(QStringLiteral("D.DE_CSEKK"))));
    // Invoices and their lines are taken with their keys as stored: a run after the tables were
    // emptied has to give the same keys again, unlike the cheques, whose keys the database goes on
    // counting.
    all << rowsOf(QStringLiteral("SELECT * FROM SZLA ORDER BY AZON"));
    all << rowsOf(QStringLiteral("SELECT * FROM SZLASOR ORDER BY AZON"));
    all << rowsOf(
        QStringLiteral("SELECT %1, UGYFELKOD, OSSZEG, KIALLITAS, FIZHAT, storno FROM CSEKK_FEJ F ORDER "
                       "BY AZON")
            .arg(place.arg(QStringLiteral("F.AZON"))));
    all << rowsOf(QStringLiteral("SELECT %1, DIJELOIR_AZON, szerz_id, bizt, modozat, rendszam, datumtol, "
                                 "datumig, ertek, ktvszam FROM csekk_tetel T ORDER BY azon")
                      .arg(place.arg(QStringLiteral("T.fej_azon"))));
    all << rowsOf(QStringLiteral("SELECT EV, SZLATOMB, SZLASZAM FROM SZLATOMB ORDER BY EV, SZLATOMB"));
    // every cheque's payment id is its own key's
    const db::ResultSet ids =
        conn().query(QStringLiteral("SELECT AZON, CSEKK_AZON, (SELECT COUNT(*) FROM csekk_tetel T WHERE "
                                    "T.fej_azon = F.AZON) FROM CSEKK_FEJ F"));
    // CSEKK_AZON contains the header's key and so differs between two runs. It is left out of the
    // rows above and worked out again here from the header's own key and its number of lines.
    for (const QVector<QVariant>& r : ids.rows())
        if (r[1].toString() != chequePaymentId(r[0].toLongLong(), r[2].toInt()))
            all << QStringLiteral("bad id");
    return all;
}

// A request with payment method 0 and the other settings left at their defaults. The invoice tests
// start from it too and set payMethod to 1.
IssueRequest cheque(int client) {
    IssueRequest r;
    r.client = client;
    r.payMethod = 0;
    r.today = kToday;
    return r;
}
}  // namespace

// Qt Test calls init before and cleanup after every test row, so each database test starts from a
// newly opened database holding only what noticeOffice wrote. Tests may therefore reuse the same
// contract and notice numbers, and none may count on rows another one left.
class TestNotices : public QObject {
    Q_OBJECT

  private slots:
    // Rows added here are Qt Test's global data: every test function is repeated for each of them,
    // together with its own data rows.
    void initTestCase_data() { test::addBackendRows(); }
    // The registrations run once, ahead of every init, since openFresh in init is called with the
    // schema and the rules already in place.
    void initTestCase() { test::invoicingRegisztral(); }
    void init() {
        // the payment ids, the due instalments and the batch lists read no database: one backend
        static const QStringList adatbazisNelkul{
            QStringLiteral("paymentIds"), QStringLiteral("dueInstalments"),
            QStringLiteral("dueAmountWithViewShare"), QStringLiteral("listSearches"),
            QStringLiteral("batchListMoves")};
        // The names are compared as text with the running function. A test renamed without
        // changing the list no longer matches and gets a database opened for it on each backend.
        if (adatbazisNelkul.contains(QString::fromLatin1(QTest::currentTestFunction()))) {
            // A skip inside init keeps the test function itself from running, so on PostgreSQL
            // these tests are reported as skipped and the other backend runs them.
            if (test::currentBackend() == QLatin1String("postgresql")) QSKIP("no database needed");
            return resetMunkamenet();
        }
        // The order matters: the old session is dropped, the new connection is put into it, and
        // only then can noticeOffice write, because its statements go through conn(), which asks
        // the session for its connection.
        resetMunkamenet();
        munkamenet().FoKapcsolat = test::openFresh();
        test::noticeOffice();
    }
    void cleanup() { resetMunkamenet(); }

    // The id has 13 digits: 1999 for one line or 3999 for more, the header's key padded to eight
    // digits, and one closing digit. Header 1234 gives 1999, 00001234 and 6. The highest key that
    // fits is 99999999; one more, or a key of 0, gives an empty text that the caller has to check
    // for.
    void paymentIds() {
        QCOMPARE(chequePaymentId(1234, 1), QStringLiteral("1999000012346"));
        QCOMPARE(chequePaymentId(1, 2), QStringLiteral("3999000000018"));
        QCOMPARE(chequePaymentId(99999999, 1).size(), 13);
        QVERIFY(chequePaymentId(100000000, 1).isEmpty());
        QVERIFY(chequePaymentId(0, 1).isEmpty());
    }

    // The month distance and the instalments due before the cut-off day, quarterly.
    void dueInstalments_data() {
        // whole and rest are the month distance from the cut-off to the due date divided by the
        // three months of a period. They are negative when the due date lies in an earlier month.
        QTest::addColumn<QDate>("cutoff");
        QTest::addColumn<QDate>("due");
        QTest::addColumn<int>("whole");
        QTest::addColumn<int>("rest");
        QTest::addColumn<int>("periods");
        // July against September is -2 months, less than one whole period, so whole is 0 and rest
        // -2. The instalment due on 1 July still counts, as it falls before the cut-off, hence one
        // period.
        QTest::newRow("one period") << QDate(2014, 9, 30) << QDate(2014, 7, 1) << 0 << -2 << 1;
        // April against October is -6 months, exactly two periods with no rest. The instalments of
        // 1 April, 1 July and 1 October all fall before 15 October, so three are due.
        QTest::newRow("three periods") << QDate(2014, 10, 15) << QDate(2014, 4, 1) << -2 << 0 << 3;
        // With the cut-off on the first of the month, September is the last month that counts:
        // April against September is -5, that is one whole period and -2 left. The instalment of 1
        // October itself stays out, which leaves two.
        QTest::newRow("cut-off day not included") << QDate(2014, 10, 1) << QDate(2014, 4, 1) << -1 << -2 << 2;
        // A due date past the cut-off gives a positive rest and no period. The new end then equals
        // the due date and the amount is 0.
        QTest::newRow("due after the cut-off") << QDate(2014, 9, 30) << QDate(2014, 10, 1) << 0 << 1 << 0;
    }
    void dueInstalments() {
        QFETCH(QDate, cutoff);
        QFETCH(QDate, due);
        QFETCH(int, whole);
        QFETCH(int, rest);
        QFETCH(int, periods);
        const PeriodDistance d = periodDistance(cutoff, due, 3);
        QCOMPARE(d.whole, whole);
        QCOMPARE(d.rest, rest);
        DueProposal p;
        // Here 4 means four instalments a year, so 40000 gives 10000 a period. In the three-period
        // row the end moves from 2014.04.01 to 2015.01.01 and the amount is 30000.
        p.fizutem = 4;
        p.deKovdat = p.dKovdat = due;
        p.edij = 40000.0;
        const DueRow row = dueRow(p, cutoff);
        QCOMPARE(row.periods, periods);
        QCOMPARE(row.newEnd, due.addMonths(3 * periods));
        QCOMPARE(row.amount, qint64(10000 * periods));
        // a yearly contract takes the whole annual premium per period
        p.fizutem = 1;
        QCOMPARE(dueRow(p, QDate(2014, 9, 30)).view.fizutem, 1);
        // periodMonths turns the instalments per year into months per period: 1 gives 12. A 7 does
        // not divide the year into whole months and gives 12 as well, so a caller gets a usable
        // period length for it too.
        QCOMPARE(periodMonths(1), 12);
        QCOMPARE(periodMonths(7), 12);
    }

    // The view's dij rounded and added: 1234.5 and 10000 give 11235.
    void dueAmountWithViewShare() {
        DueProposal p;
        p.fizutem = 4;
        p.deKovdat = p.dKovdat = QDate(2014, 7, 1);
        p.edij = 40000.0;
        p.dij = 1234.5;
        // One quarter is due by the cut-off, so amount is 10000 and leaves the view's share out,
        // while notice has it added. The half is rounded up: rounding to the even number would
        // turn 1234.5 into 1234 and the sum into 11234.
        const DueRow row = dueRow(p, QDate(2014, 9, 30));
        QCOMPARE(row.amount, qint64(10000));
        QCOMPARE(row.notice, qint64(11235));
    }

    // The view: the open period starts where the last notice ends (a cancelled one does not count),
    // or at the contract's start; the due date one instalment on; the share of the annual premium.
    void proposalView() {
        // K100 is paid quarterly and has notices; K110 is paid twice a year and has none. Together
        // they cover both sources of the open period's start.
        test::contract(100, "K100", 5, 0, 4, 40000, QDate(2014, 1, 1));
        test::contract(110, "K110", 5, 0, 2, 50000, QDate(2014, 2, 15));
        test::notice(1, 100, QDate(2014, 1, 1), QDate(2014, 4, 1), 10000);
        test::notice(2, 100, QDate(2014, 4, 1), QDate(2014, 7, 1), 10000);
        test::notice(3, 100, QDate(2014, 7, 1), QDate(2014, 10, 1), 10000);
        // Without its cancellation the third notice would be the last one and the open period
        // would start on 2014.10.01. Cancelled, it leaves the second notice's end, 2014.07.01, as
        // the start, and the due date a quarter later.
        nex(QStringLiteral("UPDATE d_dijeloiras SET de_storno = 1 WHERE DE_ID = 3"));
        const auto a = proposalFor(conn(), QStringLiteral("K100"));
        QVERIFY(a);
        QCOMPARE(a->kezdes, QDate(2014, 7, 1));
        QCOMPARE(a->deKovdat, QDate(2014, 10, 1));
        QCOMPARE(a->dij.toDouble(), 10000.0);
        QCOMPARE(a->client, 5);
        // No notice yet, so the start is the contract's own, 2014.02.15. Two instalments a year
        // put the due date six months on, at 2014.08.15, and make the share half of 50000.
        const auto b = proposalFor(conn(), QStringLiteral("K110"));
        QVERIFY(b);
        QCOMPARE(b->kezdes, QDate(2014, 2, 15));
        QCOMPARE(b->deKovdat, QDate(2014, 8, 15));
        QCOMPARE(b->dij.toDouble(), 25000.0);
        // An unknown policy number gives an empty result, not a proposal with blank fields.
        QVERIFY(!proposalFor(conn(), QStringLiteral("NINCS")));
    }

    // The selection by cut-off day, payment method, insurer and mode.
    void selection() {
        // Each of the other contracts differs from K100 in one thing that should keep it out: K110
        // is cancelled below, K120 is paid by transfer, and K130 starts in 2015, so its first due
        // date lies after the cut-off.
        test::contract(100, "K100", 5, 0, 4, 40000, QDate(2014, 1, 1), 1);
        test::contract(110, "K110", 5, 0, 4, 40000, QDate(2014, 1, 1), 2);
        test::contract(120, "K120", 6, 1, 4, 40000, QDate(2014, 1, 1), 1);
        test::contract(130, "K130", 6, 0, 4, 40000, QDate(2015, 1, 1), 1);
        nex(QString::fromUtf8("UPDATE szerzek SET storno = ? WHERE \"Szerződéssorszám\" = 110"),
            {QDate(2014, 5, 1)});
        DueCriteria c;
        c.cutoff = QDate(2014, 9, 30);
        // The lambda holds c by reference, so each call selects by the criteria as they stand at
        // that moment. The steps below change one field at a time and call it again.
        auto policies = [&] {
            QStringList out;
            for (const DueRow& r : selectDueInstalments(conn(), c)) out << r.view.ktvszam;
            return out;
        };
        QCOMPARE(policies(), QStringList({QStringLiteral("K100")}));
        c.payMethod = 1;
        QCOMPARE(policies(), QStringList({QStringLiteral("K120")}));
        // With its cancellation date cleared K110 comes back. It is of mode 2 where K100 is of
        // mode 1, which gives the mode criterion something to tell apart.
        nex(QString::fromUtf8("UPDATE szerzek SET storno = NULL WHERE \"Szerződéssorszám\" = 110"));
        c.payMethod = 0;
        c.insurer = 7;
        QCOMPARE(policies(), QStringList({QStringLiteral("K100"), QStringLiteral("K110")}));
        c.mode = 2;
        QCOMPARE(policies(), QStringList({QStringLiteral("K110")}));
        c.insurer = 0;  // every insurer: the mode is not looked at
        // c.mode is still 2 here, yet K100 of mode 1 is back in the list.
        QCOMPARE(policies().size(), 2);
        const DueRow r = selectDueInstalments(conn(), c).first();
        // start 2014.01.01, due 2014.04.01, cut-off 2014.09.30: two more quarters, to 2014.10.01
        QCOMPARE(r.newEnd, QDate(2014, 10, 1));
        // The view's share for the period from January to April is 10000, and the two further
        // quarters up to the cut-off add 20000.
        QCOMPARE(r.notice, qint64(30000));
    }

    // "OK" refuses bad dates and amounts and stores nothing; a change of an issued notice is refused.
    void enterNotice_data() {
        // An empty message marks a row that has to be stored; with any other text the notice must
        // be refused with exactly that message.
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("message");
        // The decimal comma is read as a decimal point: the stored amount is 10000.5.
        QTest::newRow("ok") << "2014.01.01"
                            << "2014.04.01"
                            << "10000,5"
                            << "";
        // The end may equal the start; only an end before the start is refused.
        QTest::newRow("same day") << "2014.01.01"
                                  << "2014.01.01"
                                  << "1"
                                  << "";
        QTest::newRow("blank start") << ""
                                     << "2014.04.01"
                                     << "1"
                                     << "A díjelőírás kezdete nem jó dátum!";
        // Spaces alone count as a missing date, just as an empty box does.
        QTest::newRow("blank end") << "2014.01.01"
                                   << "  "
                                   << "1"
                                   << "A díjelőírás vége nem jó dátum!";
        QTest::newRow("end first") << "2014.04.01"
                                   << "2014.01.01"
                                   << "1"
                                   << "Időszak vége nem lehet kisebb időszak kezdeténél!";
        QTest::newRow("amount") << "2014.01.01"
                                << "2014.04.01"
                                << "tízezer"
                                << "A díjrészlet összege nem szám!";
        QTest::newRow("amount injected") << "2014.01.01"
                                         << "2014.04.01"
                                         << "1); DELETE FROM szerzek; --"
                                         << "A díjrészlet összege nem szám!";
    }
    void enterNotice() {
        QFETCH(QString, start);
        QFETCH(QString, end);
        QFETCH(QString, amount);
        QFETCH(QString, message);
        test::contract(100, "K100", 5, 0, 4, 40000, QDate(2014, 1, 1));
        int stored = 0;
        // The notice id 0 asks for a new notice, and the version -1 goes with it, as no listed row
        // is being changed. A refusal comes back as the return value; without one, stored receives
        // the id of the notice, here 1 in an empty table.
        const auto r = saveNotice(conn(), {{0, 100, start, end, amount}, -1}, stored);
        QCOMPARE(r ? r->message : QString(), message);
        QCOMPARE(ncount(QStringLiteral("d_dijeloiras")), message.isEmpty() ? 1 : 0);
        if (message.isEmpty()) {
            QCOMPARE(stored, 1);
            // Two rows are accepted, with the amounts 10000,5 and 1. The length check tells them
            // apart, as both begin with a 1.
            QCOMPARE(nval(QStringLiteral("SELECT DE_OSSZEG FROM d_dijeloiras")).toDouble(),
                     amount.startsWith(QLatin1Char('1')) && amount.size() > 1 ? 10000.5 : 1.0);
        }
    }

    void changeOnlyWhileUnissued() {
        test::contract(100, "K100", 5, 0, 4, 40000, QDate(2014, 1, 1));
        test::notice(1, 100, QDate(2014, 1, 1), QDate(2014, 4, 1), 10000);
        int stored = 0;
        // (as listed at the version a new notice starts at)
        QVERIFY(!saveNotice(
            conn(),
            {{1, 100, QStringLiteral("2014.01.01"), QStringLiteral("2014.04.01"), QStringLiteral("9000")}, 0},
            stored));
        QCOMPARE(nval(QStringLiteral("SELECT DE_OSSZEG FROM d_dijeloiras")).toDouble(), 9000.0);
        // The change to 9000 was free to go through while the notice stood on no document. From
        // here on it is on a cheque, whose total was taken from that amount.
        QVERIFY(issueNotices(conn(), cheque(5)).issued());
        // The refusal has to be a returned message: a RowChanged exception at this point would
        // fail the test. The amount 1 must not reach the table.
        QVERIFY(saveNotice(
            conn(),
            {{1, 100, QStringLiteral("2014.01.01"), QStringLiteral("2014.04.01"), QStringLiteral("1")}, 1},
            stored));
        QCOMPARE(nval(QStringLiteral("SELECT DE_OSSZEG FROM d_dijeloiras")).toDouble(), 9000.0);
    }

    // Two workstations list one notice and change it: the later change over the version it listed is
    // refused naming the notice and keeps the first one's values; listed again it goes through, and
    // the first one's next change over its old listing is refused in turn. Issuing moves the version.
    void laterChangeIsRefused() {
        test::contract(100, "K100", 5, 0, 4, 40000, QDate(2014, 1, 1));
        test::notice(1, 100, QDate(2014, 1, 1), QDate(2014, 4, 1), 10000);
        // Two connections of their own to the database conn() uses, so each sees what the other
        // has committed, as two workstations would.
        db::Connection first, second;
        first.open(conn().connectionText());
        second.open(conn().connectionText());
        // The version comes from the same listing the window reads, contractNotices; contract 100
        // has a single notice, so row 0 is the one.
        const auto listed = [](db::Connection& c) {
            return contractNotices(c, 100).at(0, db::rowVersionColumn()).toLongLong();
        };
        // Dates and contract stay the same and only the amount varies, so the amount tells whose
        // change was kept. An outdated version does not come back as a refusal here: saveNotice
        // throws RowChanged.
        const auto change = [](db::Connection& c, const char* amount, qint64 version) {
            int stored = 0;
            const NoticeEntry e{1, 100, QStringLiteral("2014.01.01"), QStringLiteral("2014.04.01"),
                                QString::fromLatin1(amount)};
            return saveNotice(c, {e, version}, stored);
        };
        const auto amount = [] {
            return nval(QStringLiteral("SELECT DE_OSSZEG FROM d_dijeloiras")).toDouble();
        };
        const qint64 readFirst = listed(first);
        const qint64 readSecond = listed(second);
        QCOMPARE(readSecond, readFirst);

        QVERIFY(!change(first, "9000", readFirst));
        QCOMPARE(amount(), 9000.0);
        // Written out instead of using the exception macro, because the record name carried by the
        // exception is checked too: the user has to learn which notice was changed by someone
        // else.
        try {
            change(second, "8000", readSecond);
            QFAIL("the later change went through");
        } catch (const db::RowChanged& x) {
            QCOMPARE(x.record(), QStringLiteral("„1” díjelőírás"));
        }
        QCOMPARE(amount(), 9000.0);
        // The refused save must have ended its transaction, since the same connection goes on to
        // list and save again below.
        QVERIFY(!second.inTransaction());

        // A fresh listing gives the version written by the first workstation's change. It has to
        // be higher than the one read before, and a save made over it goes through.
        const qint64 again = listed(second);
        QVERIFY(again > readSecond);
        QVERIFY(!change(second, "8000", again));
        QCOMPARE(amount(), 8000.0);
        // The second workstation's change has already moved the row past the version in again, so
        // again - 1 is older still and must be refused.
        QVERIFY_THROWS_EXCEPTION(db::RowChanged, change(first, "7000", again - 1));
        QCOMPARE(amount(), 8000.0);

        // issued and freed again by a cancelled cheque: a listing from before is refused
        const qint64 beforeIssue = listed(first);
        // Issue and cancellation run over a third connection, conn(). Afterwards the notice is
        // unissued with its old amount, so its values look the same as before and the version is
        // what shows that it was touched.
        QVERIFY(issueNotices(conn(), cheque(5)).issued());
        int freed = 0;
        QVERIFY(!cancelCheque(conn(), chequeLineOfNotice(conn(), 1), freed));
        QCOMPARE(freed, 1);
        QVERIFY_THROWS_EXCEPTION(db::RowChanged, change(first, "7000", beforeIssue));
        QCOMPARE(amount(), 8000.0);
        // Listed anew, the freed notice can be changed again, which shows that the refusal came
        // from the old version and not from the time it spent on a cheque.
        QVERIFY(!change(first, "7000", listed(first)));
        QCOMPARE(amount(), 7000.0);
    }

    // Header 1234, one notice: 1999000012346, one line, the notice on it, the deadline its start.
    void chequeOfOneNotice() {
        test::contract(100, "K100", 5, 0, 4, 40000, QDate(2014, 1, 1));
        test::notice(1, 100, QDate(2014, 10, 1), QDate(2015, 1, 1), 10000);
        // Must come before the issue, as the database gives the header its key. With the key
        // known, the payment id can be checked digit by digit.
        test::nextChequeHeader(1234);
        const IssueResult r = issueNotices(conn(), cheque(5));
        QVERIFY(!r.refusal);
        QCOMPARE(r.document, 1234);
        QCOMPARE(nval(QStringLiteral("SELECT CSEKK_AZON FROM CSEKK_FEJ WHERE AZON = 1234")).toString(),
                 QStringLiteral("1999000012346"));
        QCOMPARE(nval(QStringLiteral("SELECT OSSZEG FROM CSEKK_FEJ WHERE AZON = 1234")).toDouble(), 10000.0);
        // The notice starts on 2014.10.01, after the day of issue, so its start becomes the
        // deadline.
        QCOMPARE(nval(QStringLiteral("SELECT FIZHAT FROM CSEKK_FEJ WHERE AZON = 1234")).toDate(),
                 QDate(2014, 10, 1));
        QCOMPARE(nval(QStringLiteral("SELECT UGYFELKOD FROM CSEKK_FEJ WHERE AZON = 1234")).toInt(), 5);
        // DE_CSEKK holds the key of the cheque's line, not of its header: the notice leads to the
        // header through csekk_tetel. DE_TIPUS is 0 for a cheque, 1 for an invoice and NULL while
        // the notice is unissued.
        QCOMPARE(nval(QStringLiteral("SELECT DE_CSEKK FROM d_dijeloiras WHERE DE_ID = 1")).toInt(),
                 r.lastLine);
        QCOMPARE(nval(QStringLiteral("SELECT DE_TIPUS FROM d_dijeloiras WHERE DE_ID = 1")).toInt(), 0);
        QCOMPARE(
            nval(QStringLiteral("SELECT ktvszam FROM csekk_tetel WHERE azon = ?"), {r.lastLine}).toString(),
            QStringLiteral("K100"));
        QCOMPARE(chequeLineOfNotice(conn(), 1), r.lastLine);
        // nothing left: nothing written
        QCOMPARE(issueNotices(conn(), cheque(5)).document, 0);
        QCOMPARE(ncount(QStringLiteral("CSEKK_FEJ")), 1);
    }

    // Two contracts of one client: one 3999 cheque of both; a cancelled notice and a transfer
    // contract's notice stay out; a past start gives today as the deadline; a NULL amount is
    // left out of the total.
    void chequeOfTwoContracts() {
        test::contract(100, "K100", 5, 0, 4, 40000, QDate(2014, 1, 1));
        test::contract(110, "K110", 5, 0, 4, 40000, QDate(2014, 1, 1));
        test::contract(120, "K120", 5, 1, 4, 40000, QDate(2014, 1, 1));
        test::notice(1, 100, QDate(2014, 7, 1), QDate(2014, 10, 1), 10000);
        test::notice(2, 110, QDate(2014, 8, 1), QDate(2014, 11, 1), 2500.5);
        test::notice(3, 110, QDate(2014, 8, 1), QDate(2014, 11, 1), 999);
        test::notice(4, 120, QDate(2014, 8, 1), QDate(2014, 11, 1), 777);
        // A NULL that still carries the type Double, so the parameter is bound as a missing
        // number.
        test::notice(5, 110, QDate(2014, 8, 1), QDate(2014, 11, 1), QVariant(QMetaType(QMetaType::Double)));
        cancelNotice(conn(), 3);
        const IssueResult r = issueNotices(conn(), cheque(5));
        // Notices 1, 2 and 5 are issued. The one without an amount gets its line all the same and
        // adds nothing to the total, 10000 + 2500.5 = 12500.5.
        QCOMPARE(r.notices, 3);
        QVERIFY(nval(QStringLiteral("SELECT CSEKK_AZON FROM CSEKK_FEJ"))
                    .toString()
                    .startsWith(QStringLiteral("3999")));
        QCOMPARE(nval(QStringLiteral("SELECT OSSZEG FROM CSEKK_FEJ")).toDouble(), 12500.5);
        // The earliest start, 2014.07.01, is already past on the day of issue, so the deadline is
        // moved up to that day.
        QCOMPARE(nval(QStringLiteral("SELECT FIZHAT FROM CSEKK_FEJ")).toDate(), kToday);
        QCOMPARE(ncount(QStringLiteral("d_dijeloiras"), QStringLiteral("DE_TIPUS = 0")), 3);
        // The two left free are notice 3, which is cancelled, and notice 4, whose contract is paid
        // by transfer.
        QCOMPARE(ncount(QStringLiteral("d_dijeloiras"), QStringLiteral("DE_CSEKK IS NULL")), 2);
    }

    // Cancelling frees every notice still on the cheque; cancelling it again from a stale window
    // is refused and leaves the notices on their newer cheque.
    void cancelChequeOnce() {
        test::contract(100, "K100", 5, 0, 4, 40000, QDate(2014, 1, 1));
        test::contract(110, "K110", 5, 0, 4, 40000, QDate(2014, 1, 1));
        test::notice(1, 100, QDate(2014, 7, 1), QDate(2014, 10, 1), 10000);
        test::notice(2, 110, QDate(2014, 8, 1), QDate(2014, 11, 1), 10000);
        const IssueResult first = issueNotices(conn(), cheque(5));
        int freed = 0;
        // The cheque is named by one of its lines, here the last, yet both of its notices are
        // freed: the cancellation works on the whole header the line belongs to.
        QVERIFY(!cancelCheque(conn(), first.lastLine, freed));
        QCOMPARE(freed, 2);
        QCOMPARE(
            ncount(QStringLiteral("d_dijeloiras"), QStringLiteral("DE_CSEKK IS NULL AND DE_TIPUS IS NULL")),
            2);
        // The lines of a cancelled cheque stay as its record; only the notices let go of them.
        QCOMPARE(ncount(QStringLiteral("csekk_tetel")), 2);
        const IssueResult second = issueNotices(conn(), cheque(5));
        QVERIFY(second.document != first.document);
        // The notices now stand on the second cheque. Freeing them through the old line would
        // leave that cheque with lines whose notices could be issued once more, so the call has to
        // stop at the header's cancelled mark.
        const auto again = cancelCheque(conn(), first.lastLine, freed);
        QVERIFY(again);
        QCOMPARE(again->message, QStringLiteral("A csekket már stornózták!"));
        QCOMPARE(ncount(QStringLiteral("d_dijeloiras"), QStringLiteral("DE_CSEKK IS NOT NULL")), 2);
        QCOMPARE(ncount(QStringLiteral("CSEKK_FEJ"), QStringLiteral("storno = 1")), 1);
    }

    // A header beyond the payment id's eight digits: the message, and nothing written.
    void headerBeyondEightDigits() {
        test::contract(100, "K100", 5, 0, 4, 40000, QDate(2014, 1, 1));
        test::notice(1, 100, QDate(2014, 7, 1), QDate(2014, 10, 1), 10000);
        // The next header gets key 100000000, nine digits, for which chequePaymentId gives an
        // empty text. The issue has to end in the message with no header, line or mark on the
        // notice left behind.
        test::nextChequeHeader(100000000);
        const IssueResult r = issueNotices(conn(), cheque(5));
        QVERIFY(r.refusal);
        QCOMPARE(r.refusal->message, chequeIdFullText());
        QCOMPARE(ncount(QStringLiteral("CSEKK_FEJ")), 0);
        QCOMPARE(ncount(QStringLiteral("csekk_tetel")), 0);
        QCOMPARE(ncount(QStringLiteral("d_dijeloiras"), QStringLiteral("DE_CSEKK IS NULL")), 1);
    }

    // On an invoice: the client as buyer, one line per notice, the totals; the year of issue;
    // freeing the notices of the invoice when it is credited.
    void invoiceAndItsCredit() {
        test::contract(100, "K100", 5, 1, 4, 40000, QDate(2014, 1, 1));
        test::contract(110, "K110", 5, 1, 4, 40000, QDate(2014, 1, 1));
        test::notice(1, 100, QDate(2014, 10, 1), QDate(2015, 1, 1), 10000.4);
        test::notice(2, 110, QDate(2014, 11, 1), QDate(2015, 2, 1), 2500);
        IssueRequest rq = cheque(5);
        rq.payMethod = 1;
        const IssueResult r = issueNotices(conn(), rq);
        QVERIFY(!r.refusal);
        QCOMPARE(r.year, QStringLiteral("2014"));
        // The buyer is stored as the negative client number. The name has an apostrophe, which
        // must arrive unchanged both in the name and in the address block.
        const db::ResultSet s =
            conn().query(QStringLiteral("SELECT PARTNER, PNEV, GEP, SZTELJ, FIZHAT, KOVETEL, SZLASZAM, PCIM "
                                        "FROM SZLA WHERE AZON = ?"),
                         {r.document});
        QCOMPARE(s.at(0, 0).toInt(), -5);
        QCOMPARE(s.at(0, 1).toString(), QStringLiteral("O'Brien Anna"));
        QCOMPARE(s.at(0, 2).toString(), QStringLiteral("0"));
        // By default the fulfilment date is the latest end among the notices, 2015.02.01, and the
        // deadline is their earliest start, 2014.10.01, which is later than the day of issue.
        QCOMPARE(s.at(0, 3).toDate(), QDate(2015, 2, 1));
        QCOMPARE(s.at(0, 4).toDate(), QDate(2014, 10, 1));
        // The amounts add up to 12500.4. The forint's code row asks for 0 decimals, so the invoice
        // total is 12500.
        QCOMPARE(s.at(0, 5).toDouble(), 12500.0);  // whole forints by the currency
        // No number was asked for in the request, so the invoice stays unnumbered. A batch does
        // ask for one.
        QVERIFY(s.at(0, 6).toString().isEmpty());
        QCOMPARE(s.at(0, 7).toString(), QStringLiteral("O'Brien Anna\r\n 1111 Budapest, \r\nKő utca 2."));
        QCOMPARE(ncount(QStringLiteral("SZLASOR"), QStringLiteral("SZLA = ? AND CIKKSZ = ?"),
                        {r.document, test::kCikk}),
                 2);
        QCOMPARE(
            ncount(QStringLiteral("d_dijeloiras"), QStringLiteral("DE_TIPUS = 1 AND DE_SZLA IS NOT NULL")),
            2);
        // DE_SZLA holds the key of the invoice line, as DE_CSEKK does for a cheque; invoiceOfLine
        // leads from there to the invoice.
        const int line = nval(QStringLiteral("SELECT DE_SZLA FROM d_dijeloiras WHERE DE_ID = 1")).toInt();
        QCOMPARE(invoiceOfLine(conn(), line), r.document);
        // Called directly, without making a credit invoice. Both notices must lose their line and
        // their type, which makes them free to be issued again.
        QCOMPARE(freeNoticesOfInvoice(conn(), r.document), 2);
        QCOMPARE(
            ncount(QStringLiteral("d_dijeloiras"), QStringLiteral("DE_SZLA IS NULL AND DE_TIPUS IS NULL")),
            2);
    }

    void invoiceRefusals() {
        test::contract(100, "K100", 5, 1, 4, 40000, QDate(2014, 1, 1));
        test::notice(1, 100, QDate(2014, 10, 1), QDate(2015, 1, 1), 10000);
        IssueRequest rq = cheque(5);
        rq.payMethod = 1;
        // The invoice lines name the premium article, so without it there can be no invoice and
        // the issue is refused.
        nex(QStringLiteral("DELETE FROM d_cikk"));
        IssueResult r = issueNotices(conn(), rq);
        QVERIFY(r.refusal);
        QCOMPARE(ncount(QStringLiteral("SZLA")), 0);
        // The article is still missing here, and yet the message is the one about the company
        // data: the company is checked first.
        nex(QStringLiteral("DELETE FROM CEG"));
        r = issueNotices(conn(), rq);
        QCOMPARE(r.refusal->message, QStringLiteral("Cégadatok nincsenek megadva!"));
        QCOMPARE(ncount(QStringLiteral("SZLA")), 0);
        QCOMPARE(ncount(QStringLiteral("d_dijeloiras"), QStringLiteral("DE_SZLA IS NULL")), 1);
    }

    // An older database whose cheques were numbered by hand: the keys become the database's own,
    // going on after the highest, and a header without a key gets one.
    void olderChequesNumberedByDatabase() {
        // The session's connection is given up before another fresh database is opened. From here
        // on the test works through its own connection and may not use the helpers that go through
        // conn().
        munkamenet().FoKapcsolat.reset();
        // Opened without the current tables, so that the cheque tables can be created here in
        // their older form, with keys that are plain numbers and may be NULL.
        std::unique_ptr<db::Connection> old = test::openFresh(false);
        old->execute(QStringLiteral(
            "CREATE TABLE CSEKK_FEJ (AZON INTEGER, CSEKK_AZON VARCHAR(30), UGYFELKOD INTEGER)"));
        old->execute(QStringLiteral(
            "INSERT INTO CSEKK_FEJ (AZON, CSEKK_AZON, UGYFELKOD) VALUES (5, '1999000000052', 5)"));
        old->execute(
            QStringLiteral("INSERT INTO CSEKK_FEJ (AZON, CSEKK_AZON, UGYFELKOD) VALUES (NULL, 'x', 5)"));
        old->execute(QStringLiteral("CREATE TABLE csekk_tetel (azon INTEGER, fej_azon INTEGER)"));
        old->execute(QStringLiteral("INSERT INTO csekk_tetel (azon, fej_azon) VALUES (9, 5)"));
        // The highest key is 5, so the header without one becomes 6 and the next new header gets
        // 7. For the lines the highest is 9 and the next is 10. The existing header keeps its key,
        // since its line refers to it.
        db::Schema::ensure(*old);
        QCOMPARE(old->scalar(QStringLiteral("SELECT AZON FROM CSEKK_FEJ WHERE CSEKK_AZON = 'x'")).toInt(), 6);
        QCOMPARE(old->scalar(QStringLiteral("SELECT UGYFELKOD FROM CSEKK_FEJ WHERE AZON = 5")).toInt(), 5);
        // The parameters go by position, and the first result column is the new header's key. The
        // 7 shows that the database's counter was set past the keys it found or gave out while
        // converting.
        const db::ResultSet h = db::Procedures::call(
            *old, QStringLiteral("D_DIJELOIR_BEIR_FEJ"),
            QVariantList{0, QStringLiteral("9999"), 5, 10.0, QString(), QString(),
                         QStringLiteral("01/01/2006"), QStringLiteral("01/01/2006"), 1, 0});
        QCOMPARE(h.at(0, 0).toInt(), 7);
        QCOMPARE(old->scalar(QStringLiteral("INSERT INTO csekk_tetel (fej_azon) VALUES (7) RETURNING azon"))
                     .toInt(),
                 10);
        db::Schema::ensure(*old);  // a second pass changes nothing
        QCOMPARE(old->scalar(QStringLiteral("SELECT COUNT(*) FROM CSEKK_FEJ")).toInt(), 3);
    }

    // Typed values fuzzed (fixed seed, bounded): every entry is either refused with nothing
    // stored, or stored as one notice; the batch likewise, all or nothing.
    void typedValuesFuzzed() {
        test::contract(100, "K100", 5, 0, 4, 40000, QDate(2014, 1, 1));
        QRandomGenerator rng(20141001);
        // The characters are those of numbers and dates, with a piece of a date at the end, so
        // that some of the texts come out acceptable and others miss narrowly.
        const QString alphabet = QStringLiteral("0123456789.,-+ eE'\";()2014.01.3");
        const auto text = [&] {
            QString t;
            // bounded(12) gives 0 to 11, so empty texts occur as well.
            const int n = int(rng.bounded(12));
            for (int i = 0; i < n; ++i) t += alphabet.at(int(rng.bounded(alphabet.size())));
            return t;
        };
        int stored = 0, expected = 0;
        for (int i = 0; i < 300; ++i) {
            // Each date is random about half the time and otherwise valid, which lets entries get
            // as far as the check of the amount. That is random every time.
            const NoticeEntry e{0, 100, rng.bounded(2) ? text() : QStringLiteral("2014.01.01"),
                                rng.bounded(2) ? text() : QStringLiteral("2014.02.01"), text()};
            // The check alone and the save have to agree: what checkNoticeEntry passes must be
            // stored, and what it objects to must not. The running count catches a refused entry
            // that left a row.
            const bool good = !checkNoticeEntry(e);
            const auto r = saveNotice(conn(), {e, -1}, stored);
            QCOMPARE(!r, good);
            if (good) ++expected;
            QCOMPARE(ncount(QStringLiteral("d_dijeloiras")), expected);
        }
        for (int i = 0; i < 30; ++i) {
            BatchRow b = row("K100", 100, 5);
            b.amount = text();
            b.end = rng.bounded(2) ? text() : b.end;
            const int before = ncount(QStringLiteral("d_dijeloiras"));
            const BatchOutcome o = saveBatch(conn(), {b}, true, QStringLiteral("2014.10.10"), kToday);
            // A batch of one row adds one notice or, when refused, none. Contract 100 belongs to
            // client 5, as the row says, so an accepted row can be issued too.
            QCOMPARE(ncount(QStringLiteral("d_dijeloiras")), before + (o.refusal ? 0 : 1));
        }
    }

    // Two workstations issue the same client's notices at once: one cheque, each notice once.
    void twoWorkstations() {
        test::contract(100, "K100", 5, 0, 4, 40000, QDate(2014, 1, 1));
        test::contract(110, "K110", 5, 0, 4, 40000, QDate(2014, 1, 1));
        test::notice(1, 100, QDate(2014, 7, 1), QDate(2014, 10, 1), 10000);
        test::notice(2, 110, QDate(2014, 8, 1), QDate(2014, 11, 1), 10000);
        const QString text = test::lastConnectionText();
        QList<int> documents{0, 0};
        // Each thread opens its own connection. The index is copied into the inner function
        // because the outer call is over by the time it runs; text and documents live until
        // runTogether returns and can be shared by reference.
        auto workstation = [&](int i) {
            return [&, i] {
                db::Connection c;
                c.open(text);
                documents[i] = issueNotices(c, cheque(5)).document;
            };
        };
        const QStringList failures = test::runTogether({workstation(0), workstation(1)});
        // An empty text stands for a workstation that ran through without an exception. Coming
        // second is no failure: it finds nothing left to issue and returns document 0.
        QCOMPARE(failures, QStringList({QString(), QString()}));
        QCOMPARE(int(documents[0] > 0) + int(documents[1] > 0), 1);
        QCOMPARE(ncount(QStringLiteral("CSEKK_FEJ")), 1);
        QCOMPARE(ncount(QStringLiteral("csekk_tetel")), 2);
    }

    // The list searches: the closest smaller policy number, case folded or not; the cyclic name
    // search.
    void listSearches() {
        const QStringList numbers{QStringLiteral("100"), QStringLiteral("110"), QStringLiteral("130")};
        // No number begins with 12, so the search gives the last one sorting before it, 110 at
        // index 1. With nothing smaller, as for 05, it gives the first row, even though the search
        // began at row 2.
        QCOMPARE(sortedPrefixSearch(numbers, 0, QStringLiteral("12"), false), 1);
        QCOMPARE(sortedPrefixSearch(numbers, 0, QStringLiteral("125"), false), 1);
        QCOMPARE(sortedPrefixSearch(numbers, 2, QStringLiteral("05"), false), 0);
        const QStringList policies{QStringLiteral("A10"), QStringLiteral("B20"), QStringLiteral("B25"),
                                   QStringLiteral("C30")};
        // With case folded, b2 finds B20, the first that begins so. B3 has no match and falls back
        // to B25, and Z falls back to the last row.
        QCOMPARE(sortedPrefixSearch(policies, 0, QStringLiteral("b2"), true), 1);
        QCOMPARE(sortedPrefixSearch(policies, 0, QStringLiteral("B3"), true), 2);
        QCOMPARE(sortedPrefixSearch(policies, 0, QStringLiteral("Z"), true), 3);
        // Unfolded, a small b sorts after every capital letter, so the whole list counts as
        // smaller and the last row is the answer.
        QCOMPARE(sortedPrefixSearch(policies, 0, QStringLiteral("b2"), false), 3);  // by character code
        const QStringList names{QStringLiteral("Kiss"), QStringLiteral("Nagy"), QStringLiteral("Kovács")};
        // The last argument says whether to begin after the current row. From Kiss, k stays on
        // Kiss without it and moves on to Kovács with it; from Kovács it wraps round to Kiss.
        QCOMPARE(cyclicPrefixSearch(names, 0, QStringLiteral("k"), false), 0);
        QCOMPARE(cyclicPrefixSearch(names, 0, QStringLiteral("k"), true), 2);
        QCOMPARE(cyclicPrefixSearch(names, 2, QStringLiteral("k"), true), 0);
        // Beginning after row 1, the search goes full circle and comes back to row 1 itself, so a
        // sole match is still found. Without any match the result is -1.
        QCOMPARE(cyclicPrefixSearch(names, 1, QStringLiteral("nagy"), true), 1);
        QCOMPARE(cyclicPrefixSearch(names, 1, QStringLiteral("x"), false), -1);
    }

    // Moving rows keeps the policy-number order; the swap trades the lists.
    void batchListMoves() {
        // A row has to have all its kBatchColumns cells before any is set by index; the columns
        // the test does not look at stay empty.
        const auto cells = [](const char* policy) {
            BatchCells c;
            for (int i = 0; i < kBatchColumns; ++i) c << QString();
            c[kColPolicy] = QString::fromUtf8(policy);
            c[kColAmount] = QStringLiteral("1000");
            return c;
        };
        BatchLists l;
        l.lists[1] = {cells("A10"), cells("B20")};
        l.lists[0] = {cells("A50"), cells("C01")};
        // moveSorted takes the list to move from and the row, and returns the row's place in the
        // other list. A50 lands between A10 and B20, at 1. C01 has then moved up to row 0 and
        // lands at the end, at 3.
        QCOMPARE(l.moveSorted(0, 0), 1);
        QCOMPARE(l.moveSorted(0, 0), 3);
        QCOMPARE(l.lists[1].size(), 4);
        QCOMPARE(l.lists[1][1][kColPolicy], QStringLiteral("A50"));
        QCOMPARE(amountSum(l.lists[1]), 4000.0);
        // A10 goes back, so the lists hold one and three rows, and the swap can be told from their
        // sizes.
        l.moveSorted(1, 0);
        l.swap();
        QCOMPARE(l.lists[0].size(), 3);
        QCOMPARE(l.lists[1].size(), 1);
        QCOMPARE(l.lists[1][0][kColPolicy], QStringLiteral("A10"));
        l.lists[1].clear();
        l.swap();  // the chosen list empty: everything over
        QCOMPARE(l.lists[1].size(), 3);
        QCOMPARE(l.lists[0].size(), 0);
        l.swap();  // the candidates empty: everything back
        QCOMPARE(l.lists[0].size(), 3);
    }

    // One client's three rows: one 3999 cheque with three lines; the amount with a decimal comma
    // and the short date's trailing point are read as they are meant.
    void batchOneClientOnCheque() {
        test::contract(100, "K100", 5, 0, 4, 40000, QDate(2014, 1, 1));
        test::contract(110, "K110", 5, 0, 4, 40000, QDate(2014, 1, 1));
        test::contract(120, "K120", 5, 0, 4, 40000, QDate(2014, 1, 1));
        // The first row has a decimal comma and a trailing point after the date; the other two use
        // the default amount and end. The typed deadline, 2014.09.09, takes the place of the one
        // worked out from the starts.
        const BatchOutcome o = saveBatch(
            conn(), {row("K100", 100, 5, "12345,5", "2014.12.31."), row("K110", 110, 5), row("K120", 120, 5)},
            true, QStringLiteral("2014.09.09"), kToday);
        QVERIFY(!o.refusal);
        QCOMPARE(o.documents.size(), 1);
        QVERIFY(nval(QStringLiteral("SELECT CSEKK_AZON FROM CSEKK_FEJ"))
                    .toString()
                    .startsWith(QStringLiteral("3999")));
        QCOMPARE(nval(QStringLiteral("SELECT FIZHAT FROM CSEKK_FEJ")).toDate(), QDate(2014, 9, 9));
        QCOMPARE(ncount(QStringLiteral("csekk_tetel"), QStringLiteral("fej_azon = ?"), {o.documents[0]}), 3);
        QCOMPARE(ncount(QStringLiteral("d_dijeloiras"), QStringLiteral("DE_TIPUS = 0")), 3);
        // each notice stands on the line made for it
        QCOMPARE(
            ncount(QStringLiteral("d_dijeloiras D"),
                   QStringLiteral("D.DE_CSEKK = (SELECT T.azon FROM csekk_tetel T WHERE T.DIJELOIR_AZON = "
                                  "D.DE_ID)")),
            3);
        QCOMPARE(nval(QStringLiteral("SELECT DE_OSSZEG FROM d_dijeloiras WHERE DE_SZERZID = 100")).toDouble(),
                 12345.5);
        QCOMPARE(nval(QStringLiteral("SELECT DE_VEG FROM d_dijeloiras WHERE DE_SZERZID = 100")).toDate(),
                 QDate(2014, 12, 31));
    }

    // Two clients on invoices: two invoices numbered in this year, the client as buyer, the
    // earliest start as fulfilment date.
    void batchTwoClientsOnInvoices() {
        test::contract(100, "K100", 5, 1, 4, 40000, QDate(2014, 1, 1));
        test::contract(200, "K200", 6, 1, 4, 40000, QDate(2014, 1, 1));
        test::contract(210, "K210", 6, 1, 4, 40000, QDate(2014, 1, 1));
        BatchRow early = row("K210", 210, 6);
        // The other rows start on 2014.10.01. This one makes client 6's earliest start differ from
        // the start of that client's first row, so the fulfilment date below can tell the two
        // apart.
        early.start = QStringLiteral("2014.08.01");
        const BatchOutcome o = saveBatch(conn(), {row("K100", 100, 5), row("K200", 200, 6), early}, false,
                                         QStringLiteral("2014.09.09"), kToday);
        QVERIFY(!o.refusal);
        QCOMPARE(o.documents.size(), 2);
        const db::ResultSet s = conn().query(
            QStringLiteral("SELECT PARTNER, SZLASZAM, GEP, SZTELJ, FIZHAT FROM SZLA ORDER BY AZON"));
        QCOMPARE(s.recordCount(), 2);
        QCOMPARE(s.at(0, 0).toInt(), -5);
        QCOMPARE(s.at(1, 0).toInt(), -6);
        // Batch invoices are numbered at once: the year comes from the day of issue, and the
        // running number goes up in the order the clients appear in the rows.
        QCOMPARE(s.at(0, 1).toString(), QStringLiteral("SZ/2014/00001"));
        QCOMPARE(s.at(1, 1).toString(), QStringLiteral("SZ/2014/00002"));
        // A batch invoice has GEP 1, where one issued without a number has 0.
        QCOMPARE(s.at(1, 2).toString(), QStringLiteral("1"));
        QCOMPARE(s.at(1, 3).toDate(), QDate(2014, 8, 1));
        QCOMPARE(s.at(1, 4).toDate(), QDate(2014, 9, 9));
        QCOMPARE(ncount(QStringLiteral("SZLASOR"), QStringLiteral("SZLA = ?"), {o.documents[1]}), 2);
    }

    // A batch after an invoice issued on its own: the batch's notices are read at once and its
    // lines numbered on from the lines there are; a row under a client other than its contract's
    // holder is issued to nobody, as a client's own issue would leave it.
    void batchReadsItsNoticesOnce() {
        test::contract(100, "K100", 5, 1, 4, 40000, QDate(2014, 1, 1));
        test::contract(200, "K200", 6, 1, 4, 40000, QDate(2014, 1, 1));
        test::contract(210, "K210", 6, 1, 4, 40000, QDate(2014, 1, 1));
        // Leaves one numbered invoice with one line in the tables. The next batch has to number
        // its lines on from there, or the keys would meet.
        QVERIFY(
            !saveBatch(conn(), {row("K100", 100, 5)}, false, QStringLiteral("2014.09.09"), kToday).refusal);
        int sent = 0;
        // Counts the statements that read notices by their opening words. If that query is
        // rewritten to begin otherwise, the count stays 0 and the test fails, though the batch may
        // be right.
        conn().setStatementObserver([&](const QString& sql, const QVariantList&) {
            if (sql.startsWith(QLatin1String("SELECT D.DE_ID"))) ++sent;
        });
        const BatchOutcome o = saveBatch(
            conn(), {row("K200", 200, 6), row("K100", 100, 5), row("K210", 210, 6), row("K100", 100, 6)},
            false, QStringLiteral("2014.09.09"), kToday);
        // The observer refers to the local variable sent, so it is taken off before the queries
        // below and before the function ends.
        conn().setStatementObserver({});
        QVERIFY(!o.refusal);
        QCOMPARE(sent, 1);
        QCOMPARE(o.documents.size(), 2);
        // One line from the first batch, two for client 6 and one for client 5. The row under the
        // wrong client gets none and is the single free notice counted further down.
        QCOMPARE(ncount(QStringLiteral("SZLASOR")), 4);
        QCOMPARE(nval(QStringLiteral("SELECT COUNT(DISTINCT AZON) FROM SZLASOR")).toInt(), 4);
        // every issued notice on a line of its own that names it, on its client's invoice
        QCOMPARE(
            ncount(QStringLiteral("d_dijeloiras D JOIN SZLASOR L ON L.AZON = D.DE_SZLA JOIN SZLA Z ON "
                                  "Z.AZON = L.SZLA JOIN szerzek S ON S.\"Szerződéssorszám\" = D.DE_SZERZID"),
                   QStringLiteral("L.SZS_DIJELOLEG = D.DE_ID AND Z.PARTNER = -S.SZERZODO")),
            4);
        QCOMPARE(ncount(QStringLiteral("d_dijeloiras"), QStringLiteral("DE_SZLA IS NULL")), 1);
        // The documents come in the order the clients first appear in the rows: client 6 with two
        // lines, then client 5 with one.
        QCOMPARE(ncount(QStringLiteral("SZLASOR"), QStringLiteral("SZLA = ?"), {o.documents[0]}), 2);
        QCOMPARE(ncount(QStringLiteral("SZLASOR"), QStringLiteral("SZLA = ?"), {o.documents[1]}), 1);
        // every invoice, the batch's first as well, carries its lines' base amounts and totals
        QCOMPARE(ncount(QStringLiteral("SZLASOR"), QStringLiteral("ALAPNERT = NERT AND ALAPAERT = AERT")), 4);
        QCOMPARE(ncount(QStringLiteral("SZLA Z"),
                        QStringLiteral("Z.NERT = (SELECT SUM(NERT) FROM SZLASOR L WHERE L.SZLA = Z.AZON) AND "
                                       "Z.AFA = (SELECT SUM(AERT) FROM SZLASOR L WHERE L.SZLA = Z.AZON) AND "
                                       "Z.BERT = Z.NERT + Z.AFA AND Z.KOVETEL = Z.BERT AND Z.NERT > 0")),
                 3);
        // The default rows all have the same amount, so the invoice with two lines must come to
        // twice the net value of the one with a single line.
        QCOMPARE(
            nval(QStringLiteral("SELECT NERT FROM SZLA WHERE AZON = ?"), {o.documents[0]}).toDouble(),
            2 * nval(QStringLiteral("SELECT NERT FROM SZLA WHERE AZON = ?"), {o.documents[1]}).toDouble());
    }

    void batchAsOneByOne_data() {
        QTest::addColumn<bool>("cheques");
        QTest::newRow("cheques") << true;
        QTest::newRow("invoices") << false;
    }
    // A batch leaves the same rows as its notices entered one by one and issued client after
    // client: the same keys, lines, totals, numbers and marks. Among the rows: fractions, a short
    // date's point, an earlier start, a client without a client record, a row under a client
    // other than its contract's holder (issued to nobody), and a cancelled notice before them.
    void batchAsOneByOne() {
        QFETCH(bool, cheques);
        test::contract(100, "K100", 5, 0, 4, 40000, QDate(2014, 1, 1));
        test::contract(110, "K110", 5, 1, 4, 40000, QDate(2014, 1, 1), 2);
        test::contract(200, "K200", 6, 1, 4, 40000, QDate(2014, 1, 1));
        test::contract(210, "K210", 6, 0, 4, 40000, QDate(2014, 1, 1));
        test::contract(300, "K300", 8, 0, 4, 40000, QDate(2014, 1, 1));
        nex(QStringLiteral("INSERT INTO SZLATOMB (EV, SZLATOMB, SZLASZAM) VALUES ('2014', 0, 99998)"));
        BatchRow early = row("K110", 110, 5, "2500.25");
        early.start = QStringLiteral("2014.08.01");
        // The clients appear in the order 6, 5, 8 and their rows are mixed, so the batch has to
        // gather them by client. Client 8 has a contract but no ugyfel row. The contracts' own
        // payment methods are mixed as well, and still every client must get a document in both
        // runs.
        const QList<BatchRow> rows{row("K200", 200, 6, "1234,56"),
                                   row("K100", 100, 5),
                                   row("K210", 210, 6, "333,333", "2015.03.31."),
                                   row("K100", 100, 6),
                                   row("K300", 300, 8, "99"),
                                   early};
        // Brings the tables to the same state before each of the two runs, with the lines deleted
        // before their headers and one cancelled notice already there.
        const auto fresh = [] {
            for (const char* t : {"d_dijeloiras", "SZLASOR", "SZLA", "csekk_tetel", "CSEKK_FEJ", "SZLATOMB"})
                nex(QStringLiteral("DELETE FROM %1").arg(QString::fromLatin1(t)));
            // The counter stands one below the highest five-digit number, so the three invoices of
            // a run have to cross from 99999 back to 1.
            nex(QStringLiteral("INSERT INTO SZLATOMB (EV, SZLATOMB, SZLASZAM) VALUES ('2014', 0, 99998)"));
            test::notice(1, 100, QDate(2014, 1, 1), QDate(2014, 3, 31), 5000);
            cancelNotice(conn(), 1);
        };
        fresh();
        const BatchOutcome o = saveBatch(conn(), rows, cheques, QStringLiteral("2014.09.09"), kToday);
        QVERIFY(!o.refusal);
        QCOMPARE(o.documents.size(), 3);
        // Must be taken before the second fresh(), which deletes what the batch left. The same
        // goes for the lowest cheque key read next.
        const QStringList batch = issuedRows();
        const QVariant firstCheque = nval(QStringLiteral("SELECT MIN(AZON) FROM CSEKK_FEJ"));

        fresh();
        // The hash keeps no order, so the clients are also listed by first appearance. Issuing in
        // that order is what makes keys and numbers comparable with the batch's.
        QHash<int, QList<int>> ofClient;
        QList<int> clients;
        for (const BatchRow& r : rows) {
            int id = 0;
            NoticeEntry e;
            e.contract = r.contract;
            e.start = r.start;
            // Cuts the trailing point, 2015.03.31. to 2015.03.31, which the batch has to do by
            // itself.
            e.end = r.end.left(10);
            e.amount = r.amount;
            QVERIFY(!saveNotice(conn(), {e, -1}, id));
            if (!ofClient.contains(r.client)) clients << r.client;
            ofClient[r.client] << id;
        }
        QList<int> documents;
        for (int client : clients) {
            IssueRequest rq;
            rq.client = client;
            rq.payMethod = cheques ? 0 : 1;
            // Limits the issue to the ids entered under this client. The K100 row listed under
            // client 6 is among them but belongs to client 5, so it is issued to neither.
            rq.only = ofClient[client];
            // These settings ask the single issue for what a batch does unasked: the typed
            // deadline, the earliest start as fulfilment date, and a number for invoices but not
            // for cheques.
            rq.deadline = QDate(2014, 9, 9);
            rq.fulfilledAtStart = true;
            rq.number = !cheques;
            rq.today = kToday;
            const IssueResult r = issueNotices(conn(), rq);
            QVERIFY(!r.refusal);
            if (r.issued()) documents << r.document;
        }
        // Compares everything the two ways left behind, with cheque keys as places and all other
        // keys as they are.
        QCOMPARE(issuedRows(), batch);
        if (!cheques) QCOMPARE(o.documents, documents);
        // the cheques in the same order, the database's keys going on
        if (cheques)
            for (int i = 0; i < documents.size(); ++i)
                QCOMPARE(documents[i] - o.documents[i], documents[0] - firstCheque.toInt());
        if (!cheques) QVERIFY(batch.contains(QStringLiteral("2014|0|2")));  // 99999, then 1 and 2
    }

    // A bad row, a bad deadline or a failure half-way store nothing at all.
    void batchAllOrNothing() {
        test::contract(100, "K100", 5, 0, 4, 40000, QDate(2014, 1, 1));
        test::contract(200, "K200", 6, 0, 4, 40000, QDate(2014, 1, 1));
        // The first row is good and the second is not. The message names the policy at fault, and
        // the good row must not be stored either.
        BatchOutcome o = saveBatch(conn(), {row("K100", 100, 5), row("K200", 200, 6, "sok")}, true,
                                   QStringLiteral("2014.09.09"), kToday);
        QCOMPARE(o.refusal->message, QStringLiteral("A(z) K200 kötvény díjelőírás összege nem szám!"));
        o = saveBatch(conn(), {row("K100", 100, 5)}, true, QStringLiteral("holnap"), kToday);
        QCOMPARE(o.refusal->message, QStringLiteral("A fizetési határidő nem jó dátum!"));
        QCOMPARE(ncount(QStringLiteral("d_dijeloiras")), 0);

        // the connection breaks when the cheques' lines are written, after their headers
        conn().setStatementObserver([](const QString& sql, const QVariantList&) {
            if (sql.startsWith(QLatin1String("INSERT INTO csekk_tetel")))
                throw db::DbError(QStringLiteral("a hálózat megszakadt"));
        });
        // A failed check leaves the function at once, and the guard takes the observer off on that
        // way out too. Until then it does not disturb the invoice batch below, which writes no
        // cheque lines.
        const auto restore = qScopeGuard([&] { conn().setStatementObserver({}); });
        bool threw = false;
        try {
            saveBatch(conn(), {row("K100", 100, 5), row("K200", 200, 6)}, true, QStringLiteral("2014.09.09"),
                      kToday);
        } catch (const db::DbError&) {
            threw = true;
        }
        // The error has to reach the caller rather than come back as a refusal, and the notices
        // and headers written before it must have been rolled back.
        QVERIFY(threw);
        QCOMPARE(ncount(QStringLiteral("d_dijeloiras")), 0);
        QCOMPARE(ncount(QStringLiteral("CSEKK_FEJ")), 0);
        QCOMPARE(ncount(QStringLiteral("csekk_tetel")), 0);

        nex(QStringLiteral("DELETE FROM CEG"));
        // The missing company stops the batch before any trace is left: no notice, and no number
        // block opened for the year either.
        o = saveBatch(conn(), {row("K100", 100, 5)}, false, QStringLiteral("2014.09.09"), kToday);
        QCOMPARE(o.refusal->message, QStringLiteral("Cégadatok nincsenek megadva!"));
        QCOMPARE(ncount(QStringLiteral("d_dijeloiras")), 0);
        QCOMPARE(ncount(QStringLiteral("SZLATOMB")), 0);
    }

    // Two workstations saving batches at once: every notice id and invoice number once.
    void batchTwoWorkstations() {
        test::contract(100, "K100", 5, 1, 4, 40000, QDate(2014, 1, 1));
        test::contract(200, "K200", 6, 1, 4, 40000, QDate(2014, 1, 1));
        const QString text = test::lastConnectionText();
        // Both workstations save the same two rows on purpose. A batch enters new notices, so this
        // is no conflict: the result has to be two notices from each.
        auto workstation = [&] {
            return [&] {
                db::Connection c;
                c.open(text);
                const BatchOutcome o = saveBatch(c, {row("K100", 100, 5), row("K200", 200, 6)}, false,
                                                 QStringLiteral("2014.09.09"), kToday);
                // A refusal is a return value and would pass unseen in the thread, so it is turned
                // into an exception for runTogether to report.
                if (o.refusal) throw db::DbError(o.refusal->message);
            };
        };
        QCOMPARE(test::runTogether({workstation(), workstation()}), QStringList({QString(), QString()}));
        QCOMPARE(ncount(QStringLiteral("d_dijeloiras")), 4);
        // The distinct ids are as many as the rows, so no id was given out twice. The four
        // distinct invoice numbers show the same for the counter both batches draw from.
        QCOMPARE(nval(QStringLiteral("SELECT COUNT(DISTINCT DE_ID) FROM d_dijeloiras")).toInt(), 4);
        QCOMPARE(nval(QStringLiteral("SELECT COUNT(DISTINCT SZLASZAM) FROM SZLA")).toInt(), 4);
        QCOMPARE(ncount(QStringLiteral("SZLASOR")), 4);
    }
};

QTEST_MAIN(TestNotices)
#include "tst_notices.moc"
