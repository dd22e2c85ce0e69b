// The first-premium cheque load on both backends: the splits of a payment by its source, the main
// insurer names, the load of the current list against its bank item (balanced or refused, all or
// nothing), unknown payers recorded whole, and two workstations loading the same item.
#include "bankfixture.h"
#include "db/claim.h"
#include "db/dberror.h"
#include "payments/cheques/chequebreakdown.h"
#include "payments/cheques/chequeload.h"
#include "payments/cheques/chequesources.h"
#include "payments/cheques/completion.h"
#include "payments/cheques/forwardlists.h"
#include "payments/cheques/insurername.h"
#include "together.h"

#include <QRandomGenerator>
#include <QTest>
#include <cmath>

namespace tst_chequeload {

using namespace kelvora;
using namespace kelvora::payments;
using test::count;
using test::ex;
using test::one;

namespace {

// Date of the statements and their items; the listed payments in BefizLista are dated two days
// later, 5 March.
const QDate kDay(2014, 3, 3);

// Builds a contract source; the split tests overwrite its kind to get the other sources with the
// same three amounts.
PaymentSource contractSource(double befdij, double mabisz, double fee) {
    PaymentSource s;
    s.kind = PaymentSource::Kind::Contract;
    s.insurerCode = QStringLiteral("AXA");
    s.premiumAdvance = befdij;
    s.mabiszFee = mabisz;
    s.handlingFee = fee;
    s.contract = 1;
    return s;
}

// Renders a booking as one text, rows in their booked order. A fee row of 3000 with its commission
// gives "J3000 C3000/1500.0"; the half after the slash is worked out here from the commission
// amount, and without a commission the C part is left out.
QString parts(const PaymentBooking& b) {
    QStringList out;
    for (const PaymentRow& r : b.rows) out << r.type + QString::number(r.amount, 'f', 0);
    if (b.commission)
        out << QStringLiteral("C%1/%2")
                   .arg(b.commission->amount, 0, 'f', 0)
                   .arg(b.commission->amount / 2, 0, 'f', 1);
    return out.join(QLatin1Char(' '));
}

// Takes the place of the insurer name lookup, so bookPayment can run without the insurer table.
QString noName(const QVariant&) {
    return QStringLiteral("N");
}

// The current list: one BefizLista file of the given payments.
void pendingList(const QList<QPair<QString, qint64>>& payments) {
    // Incremented before use, so the records are numbered 1, 2, 3 in the order of the given
    // payments.
    int record = 0;
    for (const auto& [payer, amount] : payments)
        ex("INSERT INTO BefizLista (RekordID, BefizAzon, BefizOsszeg, BefizetsDatuma, FileNeve) VALUES (?, "
           "?, ?, "
           "'20140305', 'l.pek')",
           {++record, payer, amount});
    // The setting holds the same file name as the rows above; the two texts must stay equal for
    // those rows to be the current list.
    ex("INSERT INTO D_Set (ID, megj2) VALUES (23, 'l.pek')");
}

// A contract of AXA, casco, whose first-premium cheque is the identifier.
void contractFor(const QString& cheque, double befdij, double mabisz, const QVariant& fee) {
    // The insurer, product and client go in once, so a test may call this for several cheques. All
    // its contracts then share client 92, and a change to that client shows on each of them.
    if (count("Biztosit", "BiztKod = 90") == 0) {
        ex("INSERT INTO Biztosit (BiztKod, BiztNeve, \"Főbiztosító\") VALUES (90, 'Axa', 'AXA')");
        ex("INSERT INTO Modozat (ModKod, MODTIP, MODBIZT) VALUES (91, 21, 90)");
        ex("INSERT INTO Ugyfel (UGKOD, UGNEV, UGISZAM, UGVAROS, UGUTCA) VALUES (92, 'Kiss Anna', '1111', "
           "'Budapest', 'Fő u. 1')");
    }
    ex("INSERT INTO szerzek (biztosit, modozat, SZERZODO, EDCsekk, BEFDIJ, MABISZdij, UgyintDij, KTVSZAM, "
       "AJSZAM, "
       "RENDSZAM) VALUES (90, 91, 92, ?, ?, ?, ?, 'K-1', 'A-1', 'ABC-123')",
       {cheque, befdij, mabisz, fee});
}

// Makes a new statement numbered "12" with a single item and returns the item's id. The amount has
// to equal the total of the pending list for a load to be accepted; load() also looks for the "12"
// on the written rows.
qint64 itemOf(double amount) {
    const qint64 s = test::addStatement(1, "12", kDay);
    return test::addItem(s, 1, amount, 26, kDay);
}

}  // namespace

// Qt Test runs the private slots in the order they are declared, once for each backend row. Nearly
// all tests follow one path: set up contracts and a pending list, make a bank item, call the
// loader, then read the tables back with count and one. The split tests work on the values alone.
// Each test starts from a fresh session, so counts over whole tables are exact.
class TestChequeLoad : public QObject {
    Q_OBJECT

  private slots:
    // Rows added here are global test data: every test below is repeated for each of them.
    void initTestCase_data() { test::addBackendRows(); }
    void initTestCase() { test::registerBankTestModules(); }
    // Runs before each test and also before each data row, so no test may rely on rows left by an
    // earlier one.
    void init() {
        test::freshBankSession();
        test::bankBasics();
    }

    // The contract and offer rows start from a premium advance of 45 000, a MABISZ fee of 2000 and
    // a handling fee of 3000. The tariff rows use 40 000, 2000 and 3000.
    void splits_data() {
        QTest::addColumn<int>("source");  // 0 contract, 1 GFB offer, 2 casco offer, 3 tariff
        QTest::addColumn<double>("paid");
        QTest::addColumn<QString>("rows");
        // A contract's premium advance includes the MABISZ fee: 45 000 - 2000 leaves D43000, then
        // M2000 and J3000 make up the 48 000.
        QTest::newRow("contract 48 000") << 0 << 48000.0 << "D43000 M2000 J3000 C3000/1500.0";
        // A shortage falls on the handling fee first: 46 000 - 43 000 - 2000 leaves J1000, and the
        // commission follows the fee actually paid, not the full 3000.
        QTest::newRow("contract 46 000") << 0 << 46000.0 << "D43000 M2000 J1000 C1000/500.0";
        // After D43000 only 1000 is left for the MABISZ part, so there is neither a fee row nor a
        // commission.
        QTest::newRow("contract 44 000") << 0 << 44000.0 << "D43000 M1000";
        // A payment of exactly the handling fee is booked as the fee alone, not as a part of the
        // premium.
        QTest::newRow("contract 3 000") << 0 << 3000.0 << "J3000 C3000/1500.0";
        // 2000 above the full 48 000 is added to the premium row: 43 000 + 2000 = 45 000.
        QTest::newRow("contract 50 000") << 0 << 50000.0 << "D45000 M2000 J3000 C3000/1500.0";
        QTest::newRow("GFB offer 50 000: the excess to the premium")
            << 1 << 50000.0 << "D45000 M2000 J3000 C3000/1500.0";
        // Nothing is taken out of the 45 000 for MABISZ here, so the premium stays whole and 3000
        // remains for the fee; no C part means no commission.
        QTest::newRow("casco offer: no MABISZ row, no item") << 2 << 48000.0 << "D45000 J3000";
        // Unlike a contract, a tariff reply gives the premium without the MABISZ fee, so the three
        // amounts add up to 45 000 and not to 42 000 or 43 000.
        QTest::newRow("tariff 45 000") << 3 << 45000.0 << "D40000 M2000 J3000";
        QTest::newRow("tariff 41 000") << 3 << 41000.0 << "D40000 M1000";
        QTest::newRow("tariff 39 000") << 3 << 39000.0 << "D39000";
        // The excess goes to the premium here too: 47 000 - 45 000 = 2000, so D40000 becomes
        // D42000.
        QTest::newRow("tariff 47 000") << 3 << 47000.0 << "D42000 M2000 J3000";
        // The same 3000 that a contract books as its fee is premium here.
        QTest::newRow("tariff 3 000: no fee rule") << 3 << 3000.0 << "D3000";
    }
    void splits() {
        QFETCH(int, source);
        QFETCH(double, paid);
        QFETCH(QString, rows);
        PaymentSource s = contractSource(45000, 2000, 3000);
        if (source == 1) s.kind = PaymentSource::Kind::OnlineGfb;
        if (source == 2) s.kind = PaymentSource::Kind::OnlineCasco;
        // Replaces the whole source, not just its kind. The reply holds texts, and the postcode
        // "x" is unreadable on purpose: the last check expects "1000" for it.
        if (source == 3)
            s = tariffChequeSource(
                QStringLiteral("4020100000012"),
                {{"Elso_dij", "40000"}, {"Mabisz_dij", "2000"}, {"Ugyintezesi_dij", "3000"}, {"Irsz", "x"}});
        const PaymentBooking b = bookPayment(QStringLiteral("1020100000014"), s, paid, kDay, noName);
        QCOMPARE(parts(b), rows);
        // Only the rows are added up; the commission is calculated on the fee and is no part of
        // the money paid.
        double sum = 0;
        for (const PaymentRow& r : b.rows) sum += r.amount;
        QCOMPARE(sum, paid);
        if (source == 3) QCOMPARE(s.postcode, QStringLiteral("1000"));
    }

    // Random sources and amounts: the rows always add up to what was paid.
    void splitsAddUp() {
        // The fixed seed draws the same cases on every run, so a failure can be repeated.
        QRandomGenerator rng(1705);
        for (int i = 0; i < 2000; ++i) {
            // The MABISZ fee may come out larger than the premium advance, and the handling fee is
            // 0, 1000, 2000 or 3000, so sources with parts missing or out of proportion are
            // covered.
            PaymentSource s = contractSource(rng.bounded(60000), rng.bounded(5000), rng.bounded(4) * 1000);
            // Draws the kinds with values 0 to 3; a kind added with a higher value would not be
            // covered until this bound is raised.
            s.kind = PaymentSource::Kind(rng.bounded(4));
            const double paid = rng.bounded(70000);
            const PaymentParts p = splitPayment(s, paid);
            QCOMPARE(p.sum(), paid);
        }
        // reply values of any shape: amounts read as numbers or 0, a postcode or "1000"
        const QStringList names{"Elso_dij", "Mabisz_dij", "Ugyintezesi_dij", "Irsz", "Rendszam", "Nev"};
        for (int i = 0; i < 500; ++i) {
            TariffChequeData reply;
            for (const QString& n : names) {
                QString v;
                // Up to seven characters with codes 32 to 511, so empty texts, signs, stray digits
                // and accented letters all occur. The next line replaces about half of them with a
                // plain number.
                for (int k = int(rng.bounded(8)); k > 0; --k) v += QChar(ushort(rng.bounded(32, 0x200)));
                if (rng.bounded(2)) v = QString::number(rng.bounded(50000));
                reply.insert(n, v);
            }
            const PaymentSource s = tariffChequeSource(QStringLiteral("4020100000012"), reply);
            // One infinite or NaN amount makes the whole sum non-finite, so a single check covers
            // all three.
            QVERIFY(std::isfinite(s.premiumAdvance + s.mabiszFee + s.handlingFee));
            QVERIFY(!s.postcode.isEmpty());
            const double paid = rng.bounded(70000);
            QCOMPARE(splitPayment(s, paid).sum(), paid);
        }
    }

    void insurerNames() {
        MainInsurerNames names(test::fo());
        // The expected name is read from the table, so the test depends on the short name AXA and
        // not on the wording of the full name.
        const QString axa =
            one("SELECT \"BiztosítóNeve\" FROM \"főbiztosító\" WHERE \"RövidNév\" = 'AXA'").toString();
        QCOMPARE(names.name(QStringLiteral("AXA")), axa);
        // An insurer may be given by short name, by number or by number as text, with or without a
        // leading zero; all four must lead to the same name.
        QCOMPARE(names.name(QStringLiteral("2")), axa);
        QCOMPARE(names.name(2), axa);
        QCOMPARE(names.name(QStringLiteral("02")), axa);
        const QString other =
            one("SELECT \"BiztosítóNeve\" FROM \"főbiztosító\" WHERE \"RövidNév\" = 'PRAE'").toString();
        // Guards the next two checks: with no PRAE row the expected text would be empty, and an
        // empty answer would pass as the fallback name.
        QVERIFY(!other.isEmpty());
        QCOMPARE(names.name(QString()), other);
        QCOMPARE(names.name(QStringLiteral("zzz")), other);
        const QString otp =
            one("SELECT \"BiztosítóNeve\" FROM \"főbiztosító\" WHERE \"RövidNév\" = 'OTP'").toString();
        // Checked only where the table has an OTP row.
        if (!otp.isEmpty()) QCOMPARE(names.name(QStringLiteral("OTP")), otp);
    }

    // A balanced list loads: contract rows with their item, an unknown payer whole, an online mode
    // that does not exist recorded whole and named; the item is loaded. Loading again is refused.
    void load() {
        contractFor(QStringLiteral("1020100000014"), 45000, 2000, 3000);
        pendingList({{QStringLiteral("1020100000014"), 48000},
                     {QStringLiteral("2010100000018"), 7000},
                     {QStringLiteral("3010300000011"), 5000}});
        // 48 000 + 7000 + 5000 = 60 000, so the list balances.
        const qint64 item = itemOf(60000);
        // No online database and no tariff request function: none of the three cheques may need
        // them.
        PaymentSources sources(test::fo(), nullptr, {});
        // the rows name the clerk handed in, whoever the session holds
        const ChequeLoadOutcome out = loadChequePayments(test::fo(), item, sources, 9);
        QVERIFY2(bool(out), qPrintable(out.refusal));
        QCOMPARE(out.payments, 3);
        // The contract payment splits into three rows (D, M and J); the other two payments take
        // one row each.
        QCOMPARE(out.rows, 5);
        // Only the cheque with the non-existent mode is reported. The unknown payer 2010100000018
        // is recorded without a message.
        QCOMPARE(out.unresolved, QStringList({QStringLiteral("hiba\n3010300000011")}));
        // the unknown payer's texts are empty, not missing: the completion finds its proposal number ""
        QCOMPARE(
            count("d_befizetesek",
                  "CsekkAzon = '2010100000018' AND Ajanlatszam = '' AND SzerzodoNeve = '' AND Modozat = ''"),
            1);
        QCOMPARE(one("SELECT Betoltve FROM D_BankSzamlaDijszedeshez WHERE ID = ?", {item}).toInt(), 1);
        QCOMPARE(one("SELECT SUM(Befizetett) FROM d_befizetesek WHERE BankkivonatID = ?", {item}).toDouble(),
                 60000.0);
        QCOMPARE(count("d_befizetesek", "Lezart = -1 AND Tipus = 'D' AND Befizetett = DijElolegKelvoraban"),
                 2);
        // The fee row carries its own insurer text in place of the insurer's name, but still the
        // contract's MABISZ fee and the client's data. The 9 is the clerk passed to the load.
        QCOMPARE(count("d_befizetesek",
                       "Tipus = 'J' AND Biztosito = 'Brisel jutalék' AND MABISZdij = 2000 AND "
                       "SzerzodoNeve = 'Kiss Anna' AND SzerzCimIrszam = 1111 AND BankkivonatAzon = "
                       "'12' AND Rogzitette = 9"),
                 1);
        // Half of the 3000 fee is 1500. The contract link is filled because the payer was found
        // among the contracts.
        QCOMPARE(count("d_szerz_szlak",
                       "osszeg = 3000 AND jutszaz = 50 AND jutosszeg = 1500 AND szerzid IS NOT NULL"),
                 1);
        // The item now carries its full 60 000 in payments, and a repeat gets the same refusal as
        // an unbalanced list; the count below shows that no row was added.
        const ChequeLoadOutcome again = loadChequePayments(test::fo(), item, sources, 7);
        QCOMPARE(again.refusal, unbalancedText());
        QCOMPARE(count("d_befizetesek"), 5);
    }

    // 120 000 against a list of 120 000 with 5 000 recorded: refused, nothing written. No item: refused.
    void refusedLoads() {
        pendingList({{QStringLiteral("1020100000014"), 120000}});
        const qint64 item = itemOf(120000);
        // List and item agree at 120 000 until this row is recorded; with it, only 115 000 of the
        // item is open.
        test::addPayment(item, QStringLiteral("X"), 5000, QStringLiteral("D"));
        PaymentSources sources(test::fo(), nullptr, {});
        QCOMPARE(loadChequePayments(test::fo(), item, sources, 7).refusal, unbalancedText());
        QCOMPARE(loadChequePayments(test::fo(), 0, sources, 7).refusal, unbalancedText());
        // The one row is the payment added by hand above.
        QCOMPARE(count("d_befizetesek"), 1);
        QCOMPARE(one("SELECT Betoltve FROM D_BankSzamlaDijszedeshez WHERE ID = ?", {item}).toInt(), 0);
    }

    // A failure in the middle of the writing leaves no row and the item not loaded.
    void faultMidLoad() {
        contractFor(QStringLiteral("1020100000014"), 45000, 2000, 3000);
        pendingList({{QStringLiteral("1020100000014"), 48000}});
        const qint64 item = itemOf(48000);
        PaymentSources sources(test::fo(), nullptr, {});
        // Throws at the commission insert. The cheque must therefore be paid in full with its fee,
        // as 48 000 is, or no commission would be written and the fault would never occur.
        test::fo().setStatementObserver([](const QString& sql, const QVariantList&) {
            if (sql.contains(QStringLiteral("d_szerz_szlak"), Qt::CaseInsensitive) &&
                sql.startsWith(QStringLiteral("INSERT")))
                throw db::DbError(QStringLiteral("injected"));
        });
        // The error has to reach the caller as an exception, not come back as a refusal.
        QVERIFY_THROWS_EXCEPTION(db::DbError, loadChequePayments(test::fo(), item, sources, 7));
        test::fo().setStatementObserver({});
        QCOMPARE(count("d_befizetesek"), 0);
        QCOMPARE(count("d_szerz_szlak"), 0);
        QCOMPARE(one("SELECT Betoltve FROM D_BankSzamlaDijszedeshez WHERE ID = ?", {item}).toInt(), 0);
    }

    // A tariff cheque whose request fails and an online offer of the second database.
    void servicesAndOffers() {
        // Qt Test would not show the text of an escaping DbError, so it is caught here and its
        // description becomes the failure message.
        try {
            servicesAndOffersBody();
        } catch (const db::DbError& e) {
            QFAIL(qPrintable(e.description()));
        }
    }

  private:
    // Not a slot, so Qt Test does not run it by itself; it is reached only through the wrapper
    // above.
    void servicesAndOffersBody() {
        // the online-sales database of another system
        const std::unique_ptr<db::Connection> outside = test::openOutside();
        db::Connection& online = *outside;
        // The order matters: the offer table must be there before it is emptied and given its
        // single row.
        createChequeOfferColumns(online);
        online.execute(QStringLiteral("DELETE FROM l_forg2"));
        // The cheque 3020200005007 reaches this row by its serial digits: 0000500 is FTLID 500.
        online.execute(
            QStringLiteral("INSERT INTO l_forg2 (FTLID, kbiztkod, Rendszam, kszerznev, kszerzcimirsz, "
                           "kdijeloleg, MabiszDij, megbizasidij, kAjszam) VALUES (500, '2', 'XYZ-1', "
                           "'Nagy Béla', '2000', '45000', '2000', '3000', 'AJ-9')"));
        pendingList({{QStringLiteral("3020200005007"), 50000}, {QStringLiteral("4020100000012"), 1000}});
        const qint64 item = itemOf(51000);
        QStringList asked;
        // The request function notes what it was asked and returns nothing, which stands for a
        // failed request. For 4020100000012 it gets mode 01 and serial 0000001; the last digit is
        // not passed on.
        PaymentSources sources(
            test::fo(), &online,
            [&](const QString& mode, const QString& serial) -> std::optional<TariffChequeData> {
                asked << mode + QLatin1Char('/') + serial;
                return std::nullopt;
            });
        const ChequeLoadOutcome out = loadChequePayments(test::fo(), item, sources, 7);
        // A failed request does not refuse the load; the payment is still loaded and the cheque is
        // named in unresolved.
        QVERIFY2(bool(out), qPrintable(out.refusal));
        QCOMPARE(asked, QStringList({QStringLiteral("01/0000001")}));
        QCOMPARE(out.unresolved,
                 QStringList({QStringLiteral("sikertelen lekérés\nA hibás csekksorszám: 4020100000012")}));
        QCOMPARE(
            count("d_befizetesek", "CsekkAzon = '3020200005007' AND Modozat = 'GFB' AND KtvSzam = 'AJ-9'"),
            3);
        // 50 000 is 2000 above the offer's 48 000, so the premium row is 43 000 + 2000 = 45 000.
        QCOMPARE(one("SELECT Befizetett FROM d_befizetesek WHERE CsekkAzon = '3020200005007' AND Tipus = 'D'")
                     .toDouble(),
                 45000.0);
        // An offer has no contract yet, so the commission is written with an empty contract link.
        QCOMPARE(count("d_szerz_szlak", "szerzid IS NULL AND osszeg = 3000"), 1);
        online.execute(QStringLiteral("DROP TABLE l_forg2"));
    }

  private slots:
    // Two workstations load the same item at once: its payments are written once; the other is told.
    void twoWorkstations() {
        contractFor(QStringLiteral("1020100000014"), 45000, 2000, 3000);
        pendingList({{QStringLiteral("1020100000014"), 48000}});
        const qint64 item = itemOf(48000);
        const QString text = test::lastConnectionText();
        QString refusals[2];
        // Each workstation opens its own connection inside the function that runs. The number is
        // captured by value because the parameter is gone by then, and each run writes only its
        // own element of refusals.
        auto workstation = [&](int n) {
            return [&, n] {
                db::Connection c;
                c.open(text);
                PaymentSources sources(c, nullptr, {});
                refusals[n] = loadChequePayments(c, item, sources, 7).refusal;
            };
        };
        const QStringList failures = test::runTogether({workstation(0), workstation(1)});
        // The loser may learn of it in two ways: it loses the claim and throws, or it comes after
        // the winner's rows are in and finds the item unbalanced. Which one happens depends on
        // timing, so the sum is checked.
        const int told = failures.count(db::claimLostText()) + int(refusals[0] == unbalancedText()) +
                         int(refusals[1] == unbalancedText());
        QCOMPARE(told, 1);
        QCOMPARE(count("d_befizetesek"), 3);
        QCOMPARE(count("d_szerz_szlak"), 1);
    }

    // The forward lists by their conditions; a batch numbers exactly the listed rows; old waiting
    // rows are closed into batch 1; two workstations numbering at once give each row one batch.
    void forwardLists() {
        const qint64 s = test::addStatement(1, "1", kDay);
        const qint64 in = test::addItem(s, 1, 10000, 26, kDay);
        const qint64 other = test::addItem(s, 2, 10000, 40, kDay);
        // Adds a payment of 1000 and then sets its proposal number and a lower-case plate, which
        // the premium list is expected to show in capitals.
        auto pay = [&](qint64 item, const QString& cheque, const QString& type, const QString& insurer,
                       const QString& proposal, const QDate& day = QDate(2014, 3, 5)) {
            const qint64 id =
                test::addPayment(item, cheque, 1000, type, QStringLiteral("Kiss Anna"), insurer, day);
            ex("UPDATE d_befizetesek SET Ajanlatszam = ?, Rendszam = 'abc-1' WHERE id = ?", {proposal, id});
            return id;
        };
        // Only this payment meets every condition of the premium list; each of the others misses
        // it by one or more: no proposal number, no insurer, an item of another title, a fee row,
        // or an old date.
        const qint64 premium = pay(in, "1020100000014", "D", "Axa", "A-1");
        const qint64 tariffNoProposal = pay(in, "4020100000012", "D", "Axa", "");
        const qint64 noInsurer = pay(in, "1020100000022", "M", "", "A-2");
        const qint64 otherTitle = pay(other, "1020100000030", "D", "Axa", "A-3");
        const qint64 fee = pay(in, "1020100000014", "J", "", "");
        const qint64 old = pay(in, "1020100000048", "D", "Axa", "A-4", QDate(2008, 12, 31));
        // Must come before the lists are read, or the payment of 2008 would still be waiting. It
        // also uses up batch 1, so the next batch is 2.
        QCOMPARE(closeOldWaitingPayments(test::fo()), 1);
        QCOMPARE(one("SELECT Felad FROM d_befizetesek WHERE id = ?", {old}).toInt(), 1);

        // Five of the six payments still wait after the old one is closed: four in this list and
        // one in the next.
        QCOMPARE(waitingPayments(test::fo(), false).recordCount(), 4);
        QCOMPARE(waitingPayments(test::fo(), true).recordCount(), 1);
        const db::ResultSet premiums = forwardList(test::fo(), ForwardList::Premiums);
        QCOMPARE(listKeys(premiums), QVector<qint64>({premium}));
        // The list puts an apostrophe before the cheque number, so the expected text has one too.
        QCOMPARE(premiums.at(0, QStringLiteral("Csekkazonosító")).toString(),
                 QStringLiteral("'1020100000014"));
        QCOMPARE(premiums.at(0, QStringLiteral("rendszam")).toString(), QStringLiteral("ABC-1"));
        // The fee row is listed although it has neither an insurer nor a proposal number.
        QCOMPARE(listKeys(forwardList(test::fo(), ForwardList::Commission)), QVector<qint64>({fee}));
        const db::ResultSet without = forwardList(test::fo(), ForwardList::WithoutProposal);
        QCOMPARE(without.recordCount(), 1);
        QCOMPARE(without.at(0, 1).toString(), QStringLiteral("'4020100000012"));

        QCOMPARE(numberForwardBatch(test::fo(), listKeys(premiums)), 2);
        QCOMPARE(one("SELECT Felad FROM d_befizetesek WHERE id = ?", {premium}).toInt(), 2);
        for (qint64 k : {tariffNoProposal, noInsurer, otherTitle, fee})
            QCOMPARE(one("SELECT COALESCE(Felad, 0) FROM d_befizetesek WHERE id = ?", {k}).toInt(), 0);
        QCOMPARE(batchList(test::fo(), 2).recordCount(), 1);
        QCOMPARE(paymentsWithoutContract(test::fo()).recordCount(), 6);  // no contract names any of them
        // An empty list gives 0 and uses no number: the next batch below is still 3.
        QCOMPARE(numberForwardBatch(test::fo(), {}), 0);

        // the same list numbered on two workstations at once
        const QVector<qint64> keys = listKeys(forwardList(test::fo(), ForwardList::Commission));
        const QString text = test::lastConnectionText();
        auto workstation = [&] {
            db::Connection c;
            c.open(text);
            numberForwardBatch(c, keys);
        };
        const QStringList failures = test::runTogether({workstation, workstation});
        QCOMPARE(failures.count(db::claimLostText()), 1);
        QCOMPARE(one("SELECT Felad FROM d_befizetesek WHERE id = ?", {fee}).toInt(), 3);
        // The losing workstation leaves no batch 4 behind.
        QCOMPARE(one("SELECT MAX(Felad) FROM d_befizetesek").toInt(), 3);
    }

    // The payments of an unknown payer are completed from the contract that names them later; the
    // tariff-service payments get their proposal number or the service's risk start.
    void completion() {
        contractFor(QStringLiteral("1020100000014"), 45000, 2000, 3000);
        // Both contracts share this client. The apostrophe is expected to come back as a backtick
        // in the payment's contractor name.
        ex("UPDATE Ugyfel SET UGNEV = 'O''Brien Anna' WHERE UGKOD = 92");
        // a contract without a proposal number (nor plate) leaves the empty text on its payment
        contractFor(QStringLiteral("1020100000022"), 45000, 2000, 3000);
        ex("UPDATE szerzek SET AJSZAM = NULL, RENDSZAM = NULL WHERE EDCsekk = '1020100000022'");
        // The amount does not matter here; the item only gives the payments something to belong
        // to.
        const qint64 item = itemOf(0);
        for (const char* type : {"D", "M"})
            test::addPayment(item, QStringLiteral("1020100000014"), 1000, QString::fromLatin1(type),
                             QString(), QString());
        test::addPayment(item, QStringLiteral("1020100000022"), 1000, QStringLiteral("D"), QString(),
                         QString());
        for (const char* cheque : {"4020100000012", "4020100000020", "4020100000038"})
            test::addPayment(item, QString::fromLatin1(cheque), 1000, QStringLiteral("D"),
                             QStringLiteral("X"), QStringLiteral("Axa"));
        // Puts every payment back to the unprocessed state the completion looks for. The next line
        // also clears Felad on one cheque, which the completion must set to 0.
        ex("UPDATE d_befizetesek SET Ajanlatszam = '', Feldolgozas = NULL");
        ex("UPDATE d_befizetesek SET Lezart = -1, Felad = NULL WHERE CsekkAzon = '1020100000014'");
        const CompletionOutcome out = completeFirstPremiumPayments(
            test::fo(), [](const QString&, const QString& serial) -> std::optional<TariffChequeData> {
                // The serial selects the reply: the first has a proposal number, the second only a
                // risk start and a group name, and the third cheque gets no reply and must be
                // listed as failed.
                if (serial == QLatin1String("0000001")) return TariffChequeData{{"Ajanlatszam", "AJ-7"}};
                if (serial == QLatin1String("0000002"))
                    return TariffChequeData{{"Kockkezdet", "2014-03-01"}, {"Csoportnev", "Kereskedő Kft."}};
                return std::nullopt;
            });
        // The contract cheques are two but have three rows (D and M of one, D of the other), so
        // the count does not go by rows; the tariff payments are not in it.
        QCOMPARE(out.completed, 2);
        QCOMPARE(out.failed, QStringList({QStringLiteral("4020100000038")}));
        // The missing proposal number and plate become empty texts, and the row still counts as
        // processed, so a later run does not take it up again.
        QCOMPARE(count("d_befizetesek",
                       "CsekkAzon = '1020100000022' AND Ajanlatszam = '' AND Rendszam = '' AND "
                       "Feldolgozas IS NOT NULL"),
                 1);
        QCOMPARE(count("d_befizetesek",
                       "CsekkAzon = '1020100000014' AND SzerzodoNeve = 'O`Brien Anna' AND "
                       "Feldolgozas IS NOT NULL AND Felad = 0 AND Ajanlatszam = 'A-1' AND "
                       "SzerzCimIrszam = 1111 AND Biztosito <> ''"),
                 2);
        QCOMPARE(one("SELECT Ajanlatszam FROM d_befizetesek WHERE CsekkAzon = '4020100000012'").toString(),
                 QStringLiteral("AJ-7"));
        QCOMPARE(one("SELECT KockKezd FROM d_befizetesek WHERE CsekkAzon = '4020100000020'").toDate(),
                 QDate(2014, 3, 1));
        // The group name of the reply is stored as the dealer.
        QCOMPARE(one("SELECT Kereskedo FROM d_befizetesek WHERE CsekkAzon = '4020100000020'").toString(),
                 QStringLiteral("Kereskedő Kft."));
        // a second run finds nothing left from contracts
        QCOMPARE(completeFirstPremiumPayments(test::fo(), {}).completed, 0);
    }
};

}  // namespace tst_chequeload

QTEST_MAIN(tst_chequeload::TestChequeLoad)
#include "tst_chequeload.moc"
