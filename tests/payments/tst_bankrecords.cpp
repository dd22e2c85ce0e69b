// The bank records on both backends: statements with their number check, items with their running
// numbers and the payments an outgoing item forwards, the open payments, the breakdown rows and
// the closing of an item, the older window's payer items, and forwarding batches.
#include "bankfixture.h"
#include "db/claim.h"
#include "db/dberror.h"
#include "db/procedures.h"
#include "db/rowcursor.h"
#include "partsread.h"
#include "payments/bank/batches.h"
#include "payments/bank/breakdown.h"
#include "payments/bank/items.h"
#include "payments/bank/payermatching.h"
#include "payments/bank/statements.h"
#include "payments/settlement/refunditem.h"
#include "together.h"

#include <QTest>

using namespace kelvora;
using namespace kelvora::payments;
using test::count;
using test::ex;
using test::one;

namespace {

const QDate kDay(2014, 3, 3);

ItemEntry itemEntry(qint64 statement, const QString& amount, int title) {
    ItemEntry e;
    e.statement = statement;
    e.amount = amount;
    e.valueDate = QStringLiteral("2014.03.04");
    e.legalTitle = title;
    e.user = 7;
    return e;
}

QList<int> numbersOf(qint64 statement) {
    QList<int> out;
    const db::ResultSet rs = test::fo().query(
        "SELECT Sorszam FROM D_BankSzamlaDijszedeshez WHERE Szamlaszam = ? ORDER BY Sorszam", {statement});
    for (const auto& r : rs.rows()) out << r[0].toInt();
    return out;
}

// The version and the values of `columns` of the listed row whose ID is `key`.
db::Versioned<db::LoadedValues> listedBase(const db::ResultSet& rs, qint64 key, const QStringList& columns) {
    for (int r = 0; r < rs.recordCount(); ++r)
        if (rs.at(r, QStringLiteral("ID")).toLongLong() == key)
            return {db::loadedValuesOf(rs, r, columns), db::rowVersionOf(rs, r)};
    return {};
}

int betoltve(qint64 item) {
    return one("SELECT Betoltve FROM D_BankSzamlaDijszedeshez WHERE ID = ?", {item}).toInt();
}

// The open-payment list of `type` read whole for the partner text `wholeText`, then in parts of
// each of `parts` rows for `partsText`: the reads, the whole one first.
QList<db::ResultSet> openPaymentReads(int type, const QString& wholeText, const QString& partsText,
                                      std::initializer_list<int> parts) {
    QList<db::ResultSet> reads = {openPayments(test::fo(), PartnerType(type), wholeText)};
    for (const int part : parts)
        reads << test::readInParts(*openPaymentRows(test::fo(), PartnerType(type), partsText), part);
    return reads;
}

// What the first of `reads` that differs from `expected` shows, or nothing.
QString firstDifference(const db::ResultSet& expected, const QList<db::ResultSet>& reads) {
    for (const db::ResultSet& rs : reads)
        if (const QString differ = test::rowsDiffer(expected, rs, true); !differ.isEmpty()) return differ;
    return QString();
}

}  // namespace

class TestBankRecords : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase_data() { test::addBackendRows(); }
    void initTestCase() { test::registerBankTestModules(); }
    void init() {
        test::freshBankSession();
        test::bankBasics();
    }

    // The number check of a statement: per account, blanks around the typed number ignored, the
    // statement being changed left out; then the two other checks in their order.
    void statementChecks_data() {
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("date");
        QTest::addColumn<qint64>("account");
        QTest::addColumn<bool>("changeOwn");
        QTest::addColumn<QString>("message");
        const QString dup = QStringLiteral("Már van ehhez a bankhoz ilyen kivonatszám hozzárendelve!");
        QTest::newRow("same account") << "12"
                                      << "2014.03.01" << qint64(1) << false << dup;
        QTest::newRow("blanks around") << " 12 "
                                       << "2014.03.01" << qint64(1) << false << dup;
        QTest::newRow("other account") << "12"
                                       << "2014.03.01" << qint64(2) << false << "";
        QTest::newRow("itself changed") << "12"
                                        << "2014.03.05" << qint64(1) << true << "";
        QTest::newRow("no number") << ""
                                   << "2014.03.01" << qint64(1) << false
                                   << "Kivonat azonosító nincs megadva!";
        QTest::newRow("no date") << "13"
                                 << "" << qint64(1) << false << "Dátum nincs megadva!";
        QTest::newRow("no account") << "13"
                                    << "2014.03.01" << qint64(-1) << false
                                    << "Nincs kiválasztott bankszámla, a kivonat nem rögzíthető!";
    }
    void statementChecks() {
        QFETCH(QString, number);
        QFETCH(QString, date);
        QFETCH(qint64, account);
        QFETCH(bool, changeOwn);
        QFETCH(QString, message);
        const qint64 existing = test::addStatement(1, "12", kDay);
        StatementEntry e{number, date, "1 000", "3000", changeOwn ? existing : 0, account};
        const Refusal r = saveStatement(test::fo(), {e, 0});
        QCOMPARE(r.value_or(QString()), message);
        const int expected = message.isEmpty() && !changeOwn ? 2 : 1;
        QCOMPARE(count("D_Bank_Kivonat"), expected);
        if (message.isEmpty()) {
            const db::ResultSet rs = test::fo().query(
                "SELECT kivonat, nyito, zaro FROM D_Bank_Kivonat WHERE bankszla_id = ? ORDER BY ID DESC",
                {account});
            QCOMPARE(rs.at(0, 0).toString(), number);  // stored with its blanks
            QCOMPARE(rs.at(0, 1).toDouble(), 1000.0);
            QCOMPARE(rs.at(0, 2).toDouble(), 3000.0);
        }
    }

    // The statement list's order: the first account by number, any other newest first.
    void statementOrder() {
        test::addStatement(1, "1", QDate(2014, 1, 5));
        test::addStatement(1, "2", QDate(2014, 1, 1));
        test::addStatement(2, "1", QDate(2014, 1, 5));
        test::addStatement(2, "2", QDate(2014, 1, 1));
        auto numbers = [](const db::ResultSet& rs) {
            QStringList out;
            for (const auto& r : rs.rows()) out << r[1].toString();
            return out;
        };
        QCOMPARE(numbers(statementList(test::fo(), 1, true, BankWindowKind::Older)), (QStringList{"1", "2"}));
        QCOMPARE(numbers(statementList(test::fo(), 1, true, BankWindowKind::Newer)), (QStringList{"2", "1"}));
        QCOMPARE(numbers(statementList(test::fo(), 2, false, BankWindowKind::Newer)),
                 (QStringList{"1", "2"}));
        QCOMPARE(statementList(test::fo(), -1, false, BankWindowKind::Newer).recordCount(), 0);
    }

    // The newer window keeps a statement that has items; the older one keeps one with a closed
    // item, and otherwise deletes its items, their incoming payer rows, and releases the rest.
    void statementDeletion() {
        const qint64 s = test::addStatement(1, "1", kDay);
        const qint64 item = test::addItem(s, 1, 5000, 40, kDay);
        QCOMPARE(deleteEmptyStatement(test::fo(), s).value_or(QString()),
                 QStringLiteral("A tétel nem törölhető, amíg vannak hozzá sorok rendelve."));
        ex("INSERT INTO D_BefizetokOsszevontLista (oszlop2, BANKKIVONATID) VALUES ('P1', ?)", {item});
        ex("INSERT INTO D_BefizetokOsszevontLista (oszlop2, FELAD, Jbankkivonatid) VALUES ('P2', ?, ?)",
           {item, item});
        ex("UPDATE D_BankSzamlaDijszedeshez SET Betoltve = 1 WHERE ID = ?", {item});
        QCOMPARE(deleteStatementWithItems(test::fo(), s).value_or(QString()),
                 QStringLiteral("Már van lezárt tétel a kivonatban!"));
        QCOMPARE(count("D_BefizetokOsszevontLista"), 2);
        ex("UPDATE D_BankSzamlaDijszedeshez SET Betoltve = 0 WHERE ID = ?", {item});
        QVERIFY(!deleteStatementWithItems(test::fo(), s));
        QCOMPARE(count("D_Bank_Kivonat"), 0);
        QCOMPARE(count("D_BankSzamlaDijszedeshez"), 0);
        QCOMPARE(count("D_BefizetokOsszevontLista"), 1);
        QCOMPARE(count("D_BefizetokOsszevontLista", "FELAD IS NULL AND Jbankkivonatid IS NULL"), 1);
        const qint64 empty = test::addStatement(1, "2", kDay);
        QVERIFY(!deleteEmptyStatement(test::fo(), empty));
        QCOMPARE(count("D_Bank_Kivonat"), 0);
    }

    // Running numbers come from the statement's items; a deleted number is not reused. The item
    // procedure gives back the key it stored; a changed item keeps its number.
    void runningNumbers() {
        const qint64 s = test::addStatement(1, "1", kDay);
        qint64 keys[3];
        for (qint64& k : keys) QVERIFY(!saveItem(test::fo(), {itemEntry(s, "1000", 40), -1}, &k));
        QCOMPARE(numbersOf(s), (QList<int>{1, 2, 3}));
        deleteItem(test::fo(), keys[1]);
        qint64 fourth = 0;
        QVERIFY(!saveItem(test::fo(), {itemEntry(s, "1000", 40), -1}, &fourth));
        QCOMPARE(numbersOf(s), (QList<int>{1, 3, 4}));
        ItemEntry change = itemEntry(s, "2500", 40);
        change.key = keys[0];
        QVERIFY(!saveItem(test::fo(), {change, 0}));  // over the version listed
        QCOMPARE(one("SELECT Sorszam FROM D_BankSzamlaDijszedeshez WHERE ID = ?", {keys[0]}).toInt(), 1);
        QCOMPARE(one("SELECT Osszeg FROM D_BankSzamlaDijszedeshez WHERE ID = ?", {keys[0]}).toDouble(),
                 2500.0);
        const db::ResultSet stored = db::Procedures::call(
            test::fo(), "D_BankSzamlaInsert", QVariantList{s, "T-9", 0, -300, 0, 7, kDay, 0, 0, 40});
        const qint64 key = stored.at(0, 0).toLongLong();
        QCOMPARE(one("SELECT KivonatSzam || '/' || CAST(Sorszam AS VARCHAR(9)) FROM D_BankSzamlaDijszedeshez "
                     "WHERE "
                     "ID = ?",
                     {key})
                     .toString(),
                 QStringLiteral("T-9/5"));
        QCOMPARE(itemTotalCaption(itemTotal(test::fo(), s)), QStringLiteral("Összesen: 4 200"));
        QCOMPARE(itemTotalCaption(0), QStringLiteral("Összesen: 0"));
    }

    // The checks of an item's save, in their order.
    void itemChecks_data() {
        QTest::addColumn<QString>("amount");
        QTest::addColumn<int>("title");
        QTest::addColumn<double>("marked");
        QTest::addColumn<QString>("message");
        const QString sum = QStringLiteral(
            "A részletezőn kiválasztott tételek összege nem egyezik a folyószámlán szereplő összeggel!");
        QTest::newRow("zero") << "0" << -1 << 0.0 << "Érvénytelen összeg!";
        QTest::newRow("blank") << " " << 40 << 0.0 << "Érvénytelen összeg!";
        QTest::newRow("letters") << "abc" << 40 << 0.0 << "Érvénytelen összeg!";
        QTest::newRow("no title") << "100" << -1 << 0.0 << "Jogcím nincs megadva!";
        QTest::newRow("marks differ") << "-12500" << 32 << 12000.0 << sum;
        QTest::newRow("other title, no marks") << "-12500" << 40 << 0.0 << "";
    }
    void itemChecks() {
        QFETCH(QString, amount);
        QFETCH(int, title);
        QFETCH(double, marked);
        QFETCH(QString, message);
        const qint64 s = test::addStatement(1, "1", kDay);
        ItemEntry e = itemEntry(s, amount, title);
        e.markedTotal = marked;
        QCOMPARE(saveItem(test::fo(), {e, -1}).value_or(QString()), message);
        QCOMPARE(count("D_BankSzamlaDijszedeshez"), message.isEmpty() ? 1 : 0);
        if (message.isEmpty()) QCOMPARE(count("D_BankSzamlaDijszedeshez", "Betoltve = 0"), 1);
    }

    // An outgoing item of a forwarding title is recorded closed with one forwarded row per chosen
    // payment, each of what is still open on its cheque and type.
    void forwardingItem() {
        const qint64 s = test::addStatement(1, "1", kDay);
        const qint64 in = test::addItem(s, 1, 15000, 26, kDay);
        const qint64 p1 = test::addPayment(in, "C-1", 10000, "D");
        const qint64 p2 = test::addPayment(in, "C-2", 5000, "D");
        test::addForwarded(test::addItem(s, 2, -2500, 32, kDay), "C-2", 2500, "D");
        const db::ResultSet open = openPayments(test::fo(), PartnerType::Insurer, "allianz");
        QCOMPARE(open.recordCount(), 2);
        QCOMPARE(open.at(1, "Egyenleg").toDouble(), 2500.0);  // only the open part
        ItemEntry e = itemEntry(s, "-12500", 32);
        e.partnerType = 1;
        e.partnerName = "Allianz";
        e.markedTotal = 12500;
        e.marked = {{p1, 10000, "D"}, {p2, 2500, "D"}};
        qint64 key = 0;
        QVERIFY(!saveItem(test::fo(), {e, -1}, &key));
        QCOMPARE(betoltve(key), 1);
        QCOMPARE(count("D_tovabbutalasok", "Felad = ? AND tovabbutal = ? AND Lezart = 1 AND Feldolgozas = 1",
                       {key, key}),
                 2);
        QCOMPARE(one("SELECT Pneve || '/' || CAST(Ptipus AS VARCHAR(3)) FROM D_BankSzamlaDijszedeshez WHERE "
                     "ID = ?",
                     {key})
                     .toString(),
                 QStringLiteral("Allianz/1"));
        QCOMPARE(openPayments(test::fo(), PartnerType::Insurer, "Allianz").recordCount(), 0);
        // forwarding the same payment again finds nothing open: the whole item is refused
        ItemEntry again = itemEntry(s, "-10000", 32);
        again.markedTotal = 10000;
        again.marked = {{p1, 10000, "D"}};
        QVERIFY_THROWS_EXCEPTION(db::DbError, saveItem(test::fo(), {again, -1}));
        QCOMPARE(count("D_BankSzamlaDijszedeshez"), 3);
        QCOMPARE(count("D_tovabbutalasok"), 3);
    }

    // The open-payment list balances each cheque and type on its own and filters by the partner.
    void openPaymentList_data() {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("listed");
        QTest::newRow("insurer: no J") << 1 << "Allianz" << QStringList{"C-3 D 2000", "C-4 M 100"};
        QTest::newRow("other: with J")
            << 2 << "Allianz" << QStringList{"C-1 J 800", "C-3 D 2000", "C-4 M 100"};
        QTest::newRow("commission") << 3 << "" << QStringList{"C-1 J 800"};
        QTest::newRow("cheque") << 4 << "C-3" << QStringList{"C-3 D 2000"};
        QTest::newRow("client, blanks") << 0 << "Nagy Éva" << QStringList{"C-4 M 100"};
        QTest::newRow("client exact") << 5 << "Nagy Éva" << QStringList{};
        QTest::newRow("client exact, as stored") << 5 << "Nagy  Éva" << QStringList{"C-4 M 100"};
    }
    void openPaymentList() {
        QFETCH(int, type);
        QFETCH(QString, text);
        QFETCH(QStringList, listed);
        const qint64 s = test::addStatement(1, "1", kDay);
        const qint64 in = test::addItem(s, 1, 20000, 26, kDay);
        const qint64 out = test::addItem(s, 2, -20000, 32, kDay);
        test::addPayment(in, "C-1", 5000, "D", "Kiss Anna");
        test::addPayment(in, "C-1", 800, "J", "Kiss Anna");
        test::addForwarded(out, "C-1", 5000, "D");  // passed on in full: only its J stays open
        test::addPayment(in, "C-3", 5000, "D", "Kiss Anna");
        test::addForwarded(out, "C-3", 3000, "D");
        test::addPayment(in, "C-4", 100, "M", "Nagy  Éva");
        test::addPayment(in, "C-5", 0, "D", "Kiss Anna");  // nothing received
        const db::ResultSet rs = openPayments(test::fo(), PartnerType(type), text);
        QStringList got;
        for (int r = 0; r < rs.recordCount(); ++r)
            got << rs.at(r, "csekkazon").toString() + " " + rs.at(r, "Tipus").toString() + " " +
                       QString::number(rs.at(r, "Egyenleg").toDouble());
        got.sort();
        QCOMPARE(got, listed);
    }

    // The list balances a cheque over all its payments and forwards, also those booked under
    // another partner, and lists the groups in the Hungarian order of the holder, then by cheque
    // and type.
    void openPaymentTotalsAndOrder() {
        const qint64 s = test::addStatement(1, "1", kDay);
        const qint64 in = test::addItem(s, 1, 20000, 26, kDay);
        const qint64 out = test::addItem(s, 2, -20000, 32, kDay);
        test::addPayment(in, "C-7", 1000, "D", "Zoltán Béla");
        test::addPayment(in, "C-7", 400, "D", "Zoltán Béla", "Generali");  // same cheque, other insurer
        test::addForwarded(out, "C-7", 300, "D");
        test::addForwarded(out, "C-7", 200, "D");
        test::addPayment(in, "C-2", 700, "D", "Éva Kft");
        test::addPayment(in, "C-2", 50, "M", "Éva Kft");
        test::addPayment(in, "C-9", 900, "D", "Ábel Ede");
        test::addPayment(in, "C-8", 600, "D", "Ábel Ede");
        test::addForwarded(out, "C-8", 600, "D");  // balanced: not listed
        const db::ResultSet rs = openPayments(test::fo(), PartnerType::Insurer, "Allianz");
        QStringList got;
        for (int r = 0; r < rs.recordCount(); ++r)
            got << rs.at(r, "SzerzodoNeve").toString() + " " + rs.at(r, "csekkazon").toString() + " " +
                       rs.at(r, "Tipus").toString() + " " + QString::number(rs.at(r, "pos").toDouble()) +
                       " " + QString::number(rs.at(r, "Egyenleg").toDouble());
        QCOMPARE(got, (QStringList{"Ábel Ede C-9 D 900 900", "Éva Kft C-2 D 700 700", "Éva Kft C-2 M 50 50",
                                   "Zoltán Béla C-7 D 900 900"}));
    }

    // A long list, read whole or a part at a time, gives the rows, open amounts and order of the
    // list balanced set by set: every cheque's payments summed, its forwards summed, the balanced
    // ones left out, the holders in their Hungarian order (ties by cheque and type). A cheque's
    // payments name different holders, or none, or one holder more than once; a cheque is listed
    // once, by its highest holder and key, also where that holder's payment is not its latest.
    void openPaymentsInPartsEqualTheListBalancedAtOnce_data() {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("text");
        QTest::newRow("insurer") << 1 << "Allianz";
        QTest::newRow("other") << 2 << "Allianz";
        QTest::newRow("client") << 0 << "Ödön Ürge";
    }
    void openPaymentsInPartsEqualTheListBalancedAtOnce() {
        QFETCH(int, type);
        QFETCH(QString, text);
        const qint64 s = test::addStatement(1, "1", kDay);
        const qint64 in = test::addItem(s, 1, 20000, 26, kDay);
        const qint64 out = test::addItem(s, 2, -20000, 32, kDay);
        const QStringList holders = {"Zoltán Béla", "Ábel Ede", "Ödön Ürge",
                                     "Oszkár Ugor", "Éva Kft",  "Eva Kft"};
        const QStringList types = {"D", "M", "J"};
        for (int i = 0; i < 400; ++i) {
            const QString cheque = QStringLiteral("C-%1").arg(i % 170);
            const QString kind = types[i % 7 == 0 ? 2 : i % 3 == 0 ? 1 : 0];
            test::addPayment(in, cheque, 100 + i % 9 * 50, kind, holders[(i * 7) % holders.size()],
                             i % 11 == 0 ? QStringLiteral("Generali") : QStringLiteral("Allianz"));
            if (i % 4 == 0) test::addForwarded(out, cheque, i % 8 == 0 ? 100 + i % 9 * 50 : 30, kind);
        }
        // no holder on some payments: on all of a cheque's payments, and beside named ones
        test::fo().execute(
            QStringLiteral("UPDATE d_befizetesek SET SzerzodoNeve = NULL WHERE CsekkAzon IN "
                           "('C-5', 'C-6', 'C-7') OR ID % 13 = 0"));
        // the highest holder on the cheque's first payment, the latest payment of another holder
        const qint64 first = test::addPayment(in, "C-900", 300, "D", "Zsuzsa Zord");
        test::addPayment(in, "C-900", 200, "D", "Anna Alma");
        test::addPayment(in, "C-900", 100, "D", "Zsuzsa Zord", "Generali");
        // the list as it was balanced before it was read in parts: each total by a set of its own
        const db::Dialect& d = test::fo().dialect();
        const QString filter =
            type == 0 ? d.derivedColumn(QStringLiteral("SzerzodoNeve_blankless_fold"), QStringLiteral("B")) +
                            QStringLiteral(" = hu_fold(CAST(? AS TEXT))")
                      : d.textEquals(db::IndexedColumn{QStringLiteral("Biztosito"), QStringLiteral("B")}) +
                            (type == 1 ? QStringLiteral(" AND B.Tipus <> 'J'") : QString());
        const db::ResultSet once = test::fo().query(
            QStringLiteral(
                "WITH G AS (SELECT MAX(B.ID) AS ID, B.CsekkAzon AS csekkazon, MAX(B.Biztosito) AS "
                "Biztosito, MAX(B.SzerzodoNeve) AS SzerzodoNeve, B.Tipus AS Tipus FROM d_befizetesek "
                "B WHERE B.Befizetett <> 0 AND B.CsekkAzon IS NOT NULL AND B.Tipus IS NOT NULL AND ") +
                filter +
                QStringLiteral(
                    " GROUP BY B.CsekkAzon, B.Tipus), P AS (SELECT X.CsekkAzon AS csekkazon, X.Tipus AS "
                    "Tipus, "
                    "SUM(X.Befizetett) AS befiz FROM d_befizetesek X GROUP BY X.CsekkAzon, X.Tipus), T AS "
                    "(SELECT U.CsekkAzon AS csekkazon, U.Tipus AS Tipus, SUM(U.elutaltosszeg) AS elutalt "
                    "FROM "
                    "D_tovabbutalasok U GROUP BY U.CsekkAzon, U.Tipus) SELECT ID, '' AS SEMMI, csekkazon, "
                    "Biztosito, SzerzodoNeve, nyitott AS pos, 0 AS neg, '' AS kivalaszt, nyitott AS "
                    "Egyenleg, "
                    "Tipus FROM (SELECT G.ID AS ID, G.csekkazon AS csekkazon, G.Biztosito AS Biztosito, "
                    "G.SzerzodoNeve AS SzerzodoNeve, G.Tipus AS Tipus, COALESCE(P.befiz, 0) - "
                    "COALESCE(T.elutalt, 0) AS nyitott FROM G LEFT JOIN P ON P.csekkazon = G.csekkazon AND "
                    "P.Tipus = G.Tipus LEFT JOIN T ON T.csekkazon = G.csekkazon AND T.Tipus = G.Tipus) O "
                    "WHERE ABS(nyitott) >= 0.005 ORDER BY ") +
                d.orderByText(QStringLiteral("SzerzodoNeve")) + QStringLiteral(", csekkazon, Tipus"),
            {type == 0 ? QString(text).remove(QLatin1Char(' ')) : text});
        QVERIFY(once.recordCount() > 5);
        if (type != 0) {
            const int c900 = [&] {
                for (int r = 0; r < once.recordCount(); ++r)
                    if (once.at(r, "csekkazon").toString() == QLatin1String("C-900")) return r;
                return -1;
            }();
            QVERIFY(c900 >= 0);
            QCOMPARE(once.at(c900, "SzerzodoNeve").toString(), QStringLiteral("Zsuzsa Zord"));
            QVERIFY(once.at(c900, "ID").toLongLong() > first);
            QCOMPARE(once.at(c900, "Egyenleg").toDouble(), 600.0);
        }
        const QString differ = firstDifference(once, openPaymentReads(type, text, text, {1, 7, 60, 0}));
        QVERIFY2(differ.isEmpty(), qPrintable(differ));
    }

    // Holders that order alike but for letter case or accents stand in the order their texts
    // give; a cheque whose payments name such holders is listed once, by the higher name; a holder
    // left empty comes first; a cheque balanced to the last fraction of a forint, or forwarded under
    // a type none of its payments has, lists nothing of that. Read whole and in parts alike.
    void openPaymentsOfNamesAlikeInOrder_data() {
        QTest::addColumn<int>("type");
        QTest::addColumn<QStringList>("listed");
        const QStringList common = {" C-4 D 400", "Ábel Ede C-6 D 400", "Éva Kft C-2 D 300",
                                    "éva kft C-1 D 500", "éva kft C-3 D 300"};
        QTest::newRow("insurer") << 1 << common;
        QStringList other = common;
        other.insert(2, "Ábel Ede C-8 J 150");
        QTest::newRow("other, with the commissions") << 2 << other;
    }
    void openPaymentsOfNamesAlikeInOrder() {
        QFETCH(int, type);
        QFETCH(QStringList, listed);
        const qint64 s = test::addStatement(1, "1", kDay);
        const qint64 in = test::addItem(s, 1, 20000, 26, kDay);
        const qint64 out = test::addItem(s, 2, -20000, 32, kDay);
        test::addPayment(in, "C-1", 500, "D", "éva kft");
        test::addPayment(in, "C-2", 300, "D", "Éva Kft");
        test::addPayment(in, "C-3", 200, "D", "Éva Kft");
        test::addPayment(in, "C-3", 100, "D", "éva kft");
        test::addPayment(in, "C-3", 0, "D", "Zoltán");  // nothing received: names nothing
        test::addPayment(in, "C-4", 400, "D", QString());
        test::fo().execute(
            QStringLiteral("UPDATE d_befizetesek SET SzerzodoNeve = NULL WHERE CsekkAzon = 'C-4'"));
        test::addPayment(in, "C-5", 0.3, "D", "Aladár");
        test::addForwarded(out, "C-5", 0.1, "D");
        test::addForwarded(out, "C-5", 0.2, "D");
        test::addPayment(in, "C-6", 700, "D", "Ábel Ede");
        test::addForwarded(out, "C-6", 300, "D");
        test::addForwarded(out, "C-6", 200, "T");
        test::addPayment(in, "C-8", 150, "J", "Ábel Ede");
        const QList<db::ResultSet> lists = openPaymentReads(type, "allianz", "ALLIANZ", {1, 2, 0});
        QStringList got;
        const db::ResultSet& rs = lists.first();
        for (int r = 0; r < rs.recordCount(); ++r)
            got << rs.at(r, "SzerzodoNeve").toString() + " " + rs.at(r, "csekkazon").toString() + " " +
                       rs.at(r, "Tipus").toString() + " " + QString::number(rs.at(r, "Egyenleg").toDouble());
        QCOMPARE(got, listed);
        const QString differ = firstDifference(rs, lists);
        QVERIFY2(differ.isEmpty(), qPrintable(differ));
    }

    // An insurer's list finds the insurer however its name is written: a cheque shows the highest
    // writing of its payments' insurer, its highest key and the holder of the insurer's own
    // payments (another insurer's payment of a higher holder counts in the open amount only); a
    // commission is a set of its own, listed by its own holder. Read whole and in parts alike.
    void openPaymentsOfAnInsurerWrittenTwoWays_data() {
        QTest::addColumn<int>("type");
        QTest::addColumn<QStringList>("listed");
        QTest::newRow("insurer") << 1
                                 << QStringList{"Allianz Anna C-3 D 100", "allianz Béla C-2 D 500",
                                                "Allianz Kiss Anna C-1 D 500"};
        QTest::newRow("other, with the commissions")
            << 2
            << QStringList{"Allianz Anna C-3 D 100", "allianz Béla C-2 D 500", "Allianz Béla C-3 J 100",
                           "Allianz Kiss Anna C-1 D 500"};
    }
    void openPaymentsOfAnInsurerWrittenTwoWays() {
        QFETCH(int, type);
        QFETCH(QStringList, listed);
        const qint64 s = test::addStatement(1, "1", kDay);
        const qint64 in = test::addItem(s, 1, 20000, 26, kDay);
        test::addPayment(in, "C-1", 300, "D", "Kiss Anna", "ALLIANZ");
        const qint64 latest = test::addPayment(in, "C-1", 200, "D", "Kiss Anna", "Allianz");
        test::addPayment(in, "C-2", 100, "D", "Zoltán", "union");
        test::addPayment(in, "C-2", 400, "D", "Béla", "allianz");
        test::addPayment(in, "C-3", 100, "J", "Béla", "Allianz");
        test::addPayment(in, "C-3", 100, "D", "Anna", "Allianz");
        const QList<db::ResultSet> lists = openPaymentReads(type, "ALLIANZ", "allianz", {1, 2, 0});
        const db::ResultSet& rs = lists.first();
        QStringList got;
        for (int r = 0; r < rs.recordCount(); ++r) {
            got << rs.at(r, "Biztosito").toString() + " " + rs.at(r, "SzerzodoNeve").toString() + " " +
                       rs.at(r, "csekkazon").toString() + " " + rs.at(r, "Tipus").toString() + " " +
                       QString::number(rs.at(r, "Egyenleg").toDouble());
            if (rs.at(r, "csekkazon").toString() == QLatin1String("C-1"))
                QCOMPARE(rs.at(r, "ID").toLongLong(), latest);
        }
        QCOMPARE(got, listed);
        const QString differ = firstDifference(rs, lists);
        QVERIFY2(differ.isEmpty(), qPrintable(differ));
    }

    // Breakdown rows: a payment on a first-premium item waits for the hand-over, on any other item
    // never; a debit row goes to the forwarded amounts; a change keeps the row's table; a delete
    // removes only its own row; the item is reopened when it no longer balances.
    void breakdownRows() {
        const qint64 s = test::addStatement(1, "K7", kDay);
        const qint64 in = test::addItem(s, 1, 16000, 26, kDay);
        BreakdownPlace place{"K7", kDay, in, 26, 7};
        BreakdownRow row;
        row.cheque = "C-9";
        row.amount = "10000";
        row.date = "2014.03.02";
        storeBreakdownRow(test::fo(), {row, -1}, place, 0);
        QVERIFY(!breakdownBalances(netBreakdown(test::fo(), in), 16000));
        row.type = "M";
        row.amount = "6000";
        storeBreakdownRow(test::fo(), {row, -1}, place, 0);
        QVERIFY(breakdownBalances(netBreakdown(test::fo(), in), 16000));
        // a row changed on another workstation after the closing question: the item stays open
        ex("UPDATE d_befizetesek SET Befizetett = 5000 WHERE Tipus = 'M' AND BankkivonatID = ?", {in});
        QVERIFY_THROWS_EXCEPTION(db::DbError, closeItem(test::fo(), in));
        QCOMPARE(count("D_BankSzamlaDijszedeshez", "ID = ? AND Betoltve = 1", {in}), 0);
        ex("UPDATE d_befizetesek SET Befizetett = 6000 WHERE Tipus = 'M' AND BankkivonatID = ?", {in});
        closeItem(test::fo(), in);
        QCOMPARE(count("D_BankSzamlaDijszedeshez", "ID = ? AND Betoltve = 1", {in}), 1);
        QCOMPARE(
            count("d_befizetesek",
                  "Tipus = 'M' AND Befizetett = 6000 AND Felad = 0 AND Lezart = 0 AND MABISZdij IS NULL AND "
                  "BankkivonatID = ? AND BankkivonatAzon = 'K7' AND BankkivonatDatum = ?",
                  {in, kDay}),
            1);
        const qint64 other = test::addItem(s, 2, 500, 40, kDay);
        storeBreakdownRow(test::fo(), {row, -1}, {"K7", kDay, other, 40, 7}, 0);
        QCOMPARE(count("d_befizetesek", "BankkivonatID = ? AND Felad = -1", {other}), 1);

        const qint64 out = test::addItem(s, 3, -10000, 32, kDay);
        BreakdownRow debit = row;
        debit.debit = true;
        debit.type = "D";
        debit.amount = "10000";
        storeBreakdownRow(test::fo(), {debit, -1}, {"K7", kDay, out, 32, 7}, 0);
        const qint64 fwd = one("SELECT ID FROM D_tovabbutalasok WHERE Felad = ?", {out}).toLongLong();
        QCOMPARE(one("SELECT tovabbutal FROM D_tovabbutalasok WHERE ID = ?", {fwd}).toLongLong(), out);
        QCOMPARE(one("SELECT tovabbutaldatum FROM D_tovabbutalasok WHERE ID = ?", {fwd}).toDate(), kDay);
        QVERIFY(breakdownBalances(netBreakdown(test::fo(), out), -10000));

        db::Versioned<BreakdownRow> loaded;
        QVERIFY(loadBreakdownRow(test::fo(), -fwd, loaded));
        QVERIFY(loaded.record.debit);
        QCOMPARE(loaded.record.amount, QStringLiteral("10000"));
        loaded.record.date = "2014.03.09";
        loaded.record.debit = false;  // the direction chosen does not move the row
        storeBreakdownRow(test::fo(), loaded, place, -fwd);
        QCOMPARE(one("SELECT tovabbutaldatum FROM D_tovabbutalasok WHERE ID = ?", {fwd}).toDate(),
                 QDate(2014, 3, 9));
        QCOMPARE(count("d_befizetesek"), 3);

        // a changed amount that no longer balances reopens the closed item
        const qint64 m =
            one("SELECT ID FROM d_befizetesek WHERE BankkivonatID = ? AND Tipus = 'M'", {in}).toLongLong();
        QVERIFY(loadBreakdownRow(test::fo(), m, loaded));
        QCOMPARE(loaded.record.type, QStringLiteral("M"));
        loaded.record.amount = "5000";
        storeBreakdownRow(test::fo(), loaded, place, m);
        QCOMPARE(betoltve(in), 0);
        deleteBreakdownRow(test::fo(), -fwd);
        QCOMPARE(count("D_tovabbutalasok"), 0);
        QCOMPARE(count("d_befizetesek"), 3);
        QCOMPARE(breakdownRefusal(BreakdownRow{}).value_or(QString()),
                 QStringLiteral("A csekkszámot kötelező kitölteni!"));
        BreakdownRow noAmount;
        noAmount.cheque = "C";
        for (const char* a : {"", "0", "abc", "-5"}) {
            noAmount.amount = QString::fromLatin1(a);
            QCOMPARE(breakdownRefusal(noAmount).value_or(QString()),
                     QStringLiteral("A befizetett összeget kötelező kitölteni!"));
        }
        // an item with breakdown rows is not deleted
        QCOMPARE(itemDeleteRefusal(test::fo(), in).value_or(QString()),
                 QStringLiteral("Nem lehet törölni, amíg a részletező tartalmaz sorokat!"));
    }

    // One workstation forwards a payment through an item while another deletes that item: either
    // the item stays with its forwarded row or both are gone, never a forwarded row without its
    // item; the workstation that came second is told.
    void deletionTwoWorkstations() {
        const qint64 s = test::addStatement(1, "1", kDay);
        const qint64 in = test::addItem(s, 1, 10000, 26, kDay);
        const qint64 p = test::addPayment(in, "C-1", 10000, "D");
        const qint64 out = test::addItem(s, 2, -10000, 32, kDay);
        ItemEntry e = itemEntry(s, "-10000", 32);
        e.key = out;
        e.markedTotal = 10000;
        e.marked = {{p, 10000, "D"}};
        const QString text = test::lastConnectionText();
        auto saver = [&] {
            db::Connection c;
            c.open(text);
            if (Refusal r = saveItem(c, {e, 0})) throw db::DbError(*r);
        };
        auto remover = [&] {
            db::Connection c;
            c.open(text);
            deleteItem(c, out);
        };
        const QStringList failures = test::runTogether({saver, remover});
        QCOMPARE(failures.count(QString()), 1);
        QVERIFY(failures.contains(QStringLiteral("A tételt közben egy másik munkaállomás törölte.")) ||
                failures.contains(QStringLiteral("Nem lehet törölni, amíg a részletező tartalmaz sorokat!")));
        QCOMPARE(count("D_tovabbutalasok", "Felad = ?", {out}),
                 count("D_BankSzamlaDijszedeshez", "ID = ?", {out}));
    }

    // One workstation closes an item while another deletes one of its breakdown rows: the item never
    // ends closed with a breakdown that differs from its amount.
    void closingTwoWorkstations() {
        const qint64 s = test::addStatement(1, "K7", kDay);
        const qint64 in = test::addItem(s, 1, 16000, 26, kDay);
        const qint64 premium = test::addPayment(in, "C-9", 10000, "D");
        test::addPayment(in, "C-9", 6000, "M");
        const QString text = test::lastConnectionText();
        auto closer = [&] {
            db::Connection c;
            c.open(text);
            closeItem(c, in);
        };
        auto remover = [&] {
            db::Connection c;
            c.open(text);
            deleteBreakdownRow(c, premium);
        };
        const QStringList failures = test::runTogether({closer, remover});
        QCOMPARE(failures.at(1), QString());
        QVERIFY(failures.at(0).isEmpty() || failures.at(0) == db::claimLostText());
        QCOMPARE(count("D_BankSzamlaDijszedeshez", "ID = ? AND Betoltve = 1", {in}), 0);
        QCOMPARE(count("d_befizetesek", "BankkivonatID = ?", {in}), 1);
    }

    // The older window: classes 1 and 4 store a debit and tie copies (class 4 with the typed payee);
    // a copy of a row that is gone refuses the whole item; deleting an item deletes what it brought
    // in and releases the rest; class 6 stamps the fees.
    void payerItems() {
        const qint64 s = test::addStatement(1, "1", kDay);
        const qint64 a =
            one("INSERT INTO D_BefizetokOsszevontLista (oszlop2, szerzodoneve, dijeloleg, Tipus) VALUES "
                "('P-1', 'Kiss Anna', 5000, 3) RETURNING ID")
                .toLongLong();
        PayerItem p;
        p.item = {s, "T-1", 5000, 7, kDay, 0, 32};
        p.titleClass = 4;
        p.marked = {{a, "P-1", "Szabó Béla", 5000, "9021", "Győr", "Fő u. 2."}};
        const qint64 key = savePayerItem(test::fo(), {p, -1});
        QCOMPARE(one("SELECT Osszeg FROM D_BankSzamlaDijszedeshez WHERE ID = ?", {key}).toDouble(), -5000.0);
        QCOMPARE(
            one("SELECT szerzodoneve || '|' || szerzcimvaros FROM D_BefizetokOsszevontLista WHERE FELAD = ?",
                {key})
                .toString(),
            QStringLiteral("Szabó Béla|Győr"));
        p.marked = {{a + 1000, "P-X", "", 100, "", "", ""}};
        QVERIFY_THROWS_EXCEPTION(db::DbError, savePayerItem(test::fo(), {p, -1}));
        QCOMPARE(count("D_BankSzamlaDijszedeshez"), 1);

        PayerItem fees;
        fees.item = {s, "T-2", 300, 7, kDay, 0, 52};
        fees.titleClass = 6;
        fees.marked = {{a, "P-1", "", 300, "", "", ""}};
        const qint64 feeItem = savePayerItem(test::fo(), {fees, -1});
        QCOMPARE(count("D_BefizetokOsszevontLista", "Jbankkivonatid = ? AND JutalekElutalva IS NOT NULL",
                       {feeItem}),
                 1);
        deletePayerItem(test::fo(), feeItem);
        QCOMPARE(count("D_BefizetokOsszevontLista", "Jbankkivonatid IS NOT NULL"), 0);
        deletePayerItem(test::fo(), key);
        QCOMPARE(count("D_BefizetokOsszevontLista"), 2);
        QCOMPARE(count("D_BefizetokOsszevontLista", "FELAD IS NOT NULL"), 0);
        QCOMPARE(payerItemAmount(1, 700), -700.0);
        QCOMPARE(payerItemAmount(2, -700), -700.0);
        QCOMPARE(handedOverStatus("00000").toString(), QStringLiteral("01000"));
        QCOMPARE(handedOverStatus("11000").toString(), QStringLiteral("11000"));
        QVERIFY(handedOverStatus(QVariant(QMetaType::fromType<QString>())).isNull());
    }

    // The sign an item stores, in both windows: what pays money out is a debit whatever was typed.
    void storedSigns_data() {
        QTest::addColumn<bool>("newerWindow");
        QTest::addColumn<int>("titleOrClass");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<double>("stored");
        for (int title : {24, 32, 52}) {
            QTest::addRow("newer: forwarding %d, typed plain", title) << true << title << "33000" << -33000.0;
            QTest::addRow("newer: forwarding %d, typed negative", title)
                << true << title << "-33000" << -33000.0;
        }
        QTest::newRow("newer: first premium") << true << 26 << "33000" << 33000.0;
        QTest::newRow("newer: other title, typed negative") << true << 45 << "-120" << -120.0;
        for (int klass : {1, 4}) QTest::addRow("older: class %d", klass) << false << klass << "700" << -700.0;
        QTest::newRow("older: class 2 as typed") << false << 2 << "-700" << -700.0;
        QTest::newRow("older: class 3 as typed") << false << 3 << "700" << 700.0;
    }
    void storedSigns() {
        QFETCH(bool, newerWindow);
        QFETCH(int, titleOrClass);
        QFETCH(QString, typed);
        QFETCH(double, stored);
        QCOMPARE(newerWindow ? storedItemAmount(titleOrClass, typed)
                             : payerItemAmount(titleOrClass, itemAmount(typed)),
                 stored);
    }

    // The checks of the older window's "Rögzít", in their order, before anything is stored.
    void payerItemChecks_data() {
        QTest::addColumn<QString>("amount");
        QTest::addColumn<int>("title");
        QTest::addColumn<int>("titleClass");
        QTest::addColumn<int>("cheque");
        QTest::addColumn<QString>("label");
        QTest::addColumn<bool>("client");
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("message");
        const QString day = QStringLiteral("2014.03.04");
        QTest::newRow("blanks") << "  " << -1 << 3 << 0 << "" << false << day << "Érvénytelen összeg!";
        QTest::newRow("zero") << "0" << 61 << 3 << 0 << "" << false << day << "Érvénytelen összeg!";
        QTest::newRow("no title") << "100" << -1 << 0 << 0 << "" << false << day << "Jogcím nincs megadva!";
        QTest::newRow("class 3, no cheque")
            << "100" << 61 << 3 << -1 << "" << true << day << "Hibás csekkszám nincs kiválasztva!";
        QTest::newRow("class 3, cheque chosen") << "100" << 61 << 3 << 5 << "" << false << day << "";
        QTest::newRow("class 2, unknown cheque")
            << "-100" << 62 << 2 << 0 << "" << true << day << "Érvénytelen csekkszám!";
        QTest::newRow("class 2, known cheque")
            << "-100" << 62 << 2 << 0 << "Kiss Anna GFB" << false << day << "";
        QTest::newRow("32 without client")
            << "100" << 32 << 1 << 0 << "" << false << day << "Az ügyfelet ki kell választani!";
        QTest::newRow("45 without client")
            << "100" << 45 << 5 << 0 << "" << false << day << "Az ügyfelet ki kell választani!";
        QTest::newRow("32 with client") << "100" << 32 << 1 << 0 << "" << true << day << "";
        QTest::newRow("bad value date") << "100" << 40 << 0 << 0 << "" << false << "2014.13.04"
                                        << "Érvénytelen értéknap!";
    }
    void payerItemChecks() {
        QFETCH(QString, amount);
        QFETCH(int, title);
        QFETCH(int, titleClass);
        QFETCH(int, cheque);
        QFETCH(QString, label);
        QFETCH(bool, client);
        QFETCH(QString, date);
        QFETCH(QString, message);
        PayerItemEntry e;
        e.statement = 1;
        e.amount = amount;
        e.valueDate = date;
        e.legalTitle = title;
        e.titleClass = titleClass;
        e.chosenCheque = cheque;
        e.payerLabel = label;
        e.clientChosen = client;
        QCOMPARE(payerItemRefusal(e).value_or(QString()), message);
    }

    // Titles 32 and 45 give the marked payers' money back to the chosen client: every payer row of a
    // marked identifier carries the client and "(nincs)" as insurer, mode and plate, the copy too;
    // other identifiers keep theirs. "Átír" writes the typed payee's name only for class 4.
    void clientRewrite() {
        const qint64 s = test::addStatement(1, "1", kDay);
        const auto payer = [](const char* id, const char* name, double amount) {
            return one("INSERT INTO D_BefizetokOsszevontLista (oszlop2, biztosito, modozat, rendszam, "
                       "szerzodoneve, dijeloleg) VALUES (?, 'Allianz', 'GFB', 'ABC-123', ?, ?) RETURNING ID",
                       {QString::fromUtf8(id), QString::fromUtf8(name), amount})
                .toLongLong();
        };
        const qint64 a = payer("P-1", "Nagy Béla", 3000);
        payer("P-1", "Nagy Béla", 2000);
        payer("P-2", "Tóth Ede", 1000);
        PayerItem p;
        p.item = {s, "T-1", 5000, 7, kDay, 0, 32};
        p.titleClass = 1;
        p.marked = {{a, "P-1", "Nagy Béla", 5000, "", "", ""}};
        p.rewriteTo = PayerClient{QStringLiteral("Kiss Anna"), QStringLiteral("9021 Győr, Fő u. 1."),
                                  QStringLiteral("Fő u. 1.")};
        const qint64 key = savePayerItem(test::fo(), {p, -1});
        QCOMPARE(
            count("D_BefizetokOsszevontLista",
                  "oszlop2 = 'P-1' AND biztosito = '(nincs)' AND modozat = '(nincs)' AND rendszam = "
                  "'(nincs)' AND szerzodoneve = 'Kiss Anna' AND SzerzCimIrszam = 9021 AND SzerzCimVaros = "
                  "'Győr, Fő u. 1.' AND SzerzCimUtca = 'Fő u. 1.'"),
            3);
        QCOMPARE(count("D_BefizetokOsszevontLista", "FELAD = ? AND szerzodoneve = 'Kiss Anna'", {key}), 1);
        QCOMPARE(count("D_BefizetokOsszevontLista", "oszlop2 = 'P-2' AND biztosito = 'Allianz'"), 1);

        QCOMPARE(payerRowRewrite(true, 4, "300", "Szabó Béla").name.value_or(QString()),
                 QStringLiteral("Szabó Béla"));
        QVERIFY(!payerRowRewrite(true, 1, "300", "Szabó Béla").name);
        QCOMPARE(payerRowRewrite(true, 1, "300", "").amount.value_or(QString()), QStringLiteral("300"));
        QVERIFY(!payerRowRewrite(true, 4, "", "Szabó Béla").amount);
        QVERIFY(!payerRowRewrite(true, 4, "", "Szabó Béla").name);
        QCOMPARE(payerRowRewrite(false, 4, "", "Szabó Béla").amount.value_or(QStringLiteral("x")), QString());
        QVERIFY(!payerRowRewrite(false, 4, "300", "Szabó Béla").name);
    }

    // The older window's items by value date with the cheque number of each: a class-2 item the
    // identifier it forwarded, class 3 the one it brought back, class 1 "-", none linked NULL; and the
    // cheques a class-3 item may bring back: forwarded under class 2 and not brought back yet.
    void olderItemsAndCheques() {
        ex("INSERT INTO szotar (AZON, TKOD, KOD, NEV, ERTEK) VALUES (62, '8', 'CST', 'Csekk továbbítás', 2)");
        const qint64 s = test::addStatement(1, "1", kDay);
        const qint64 out = test::addItem(s, 1, -5000, 62, QDate(2014, 3, 9));
        const qint64 back = test::addItem(s, 2, 5000, 26, QDate(2014, 3, 5));
        test::addItem(s, 3, -700, 32, QDate(2014, 3, 7));
        test::addItem(s, 4, -900, 62, QDate(2014, 3, 8));
        const auto payer = [](const char* id, const char* link, qint64 item) {
            return one(QStringLiteral(
                           "INSERT INTO D_BefizetokOsszevontLista (oszlop2, szerzodoneve, modozat, "
                           "elutaltosszeg, %1) VALUES (?, 'Kiss Anna', 'GFB', 5000, ?) RETURNING ID")
                           .arg(QString::fromLatin1(link)),
                       {QString::fromUtf8(id), item})
                .toLongLong();
        };
        const qint64 forwarded = payer("3123456789012", "FELAD", out);
        payer("4000000000017", "BANKKIVONATID", back);
        const db::ResultSet rs = olderItemList(test::fo(), s);
        QStringList numbers, cheques;
        for (int r = 0; r < rs.recordCount(); ++r) {
            numbers << rs.at(r, "Sorszam").toString();
            cheques << (rs.at(r, "CSEKKSZAM").isNull() ? QStringLiteral("NULL")
                                                       : rs.at(r, "CSEKKSZAM").toString());
        }
        QCOMPARE(numbers, (QStringList{"2", "3", "4", "1"}));
        QCOMPARE(cheques, (QStringList{"4000000000017", "-", "NULL", "3123456789012"}));
        QCOMPARE(rs.at(0, "nev").toString(), QStringLiteral("Első díj"));

        const auto choices = chequeChoices(test::fo());
        QCOMPARE(choices.size(), 1);
        QCOMPARE(choices.value(0).first, QStringLiteral("3123456789012 - 5000"));
        QCOMPARE(choices.value(0).second, int(forwarded));
        QCOMPARE(chosenChequeLabel(test::fo(), forwarded), QStringLiteral("Kiss Anna GFB"));
        ex("UPDATE D_BefizetokOsszevontLista SET BANKKIVONATID = ? WHERE ID = ?", {back, forwarded});
        QCOMPARE(chequeChoices(test::fo()).size(), 0);
    }

    // Two workstations record items of the older window that take the same payer row, marked in one
    // list read before either stored: the row's premium (or handling fee) is forwarded once; the
    // other workstation is told and keeps no item. A changed item may take its own rows again.
    void payerItemTwoWorkstations_data() {
        QTest::addColumn<int>("titleClass");
        QTest::addColumn<int>("title");
        QTest::newRow("class 1 forwarding") << 1 << 32;
        QTest::newRow("class 4 payee") << 4 << 32;
        QTest::newRow("class 6 handling fee") << 6 << 52;
    }
    void payerItemTwoWorkstations() {
        QFETCH(int, titleClass);
        QFETCH(int, title);
        const qint64 s = test::addStatement(1, "1", kDay);
        const qint64 row =
            one("INSERT INTO D_BefizetokOsszevontLista (oszlop2, szerzodoneve, dijeloleg, "
                "UgyintezesiDij, Tipus) VALUES ('P-1', 'Kiss Anna', 5000, 300, 3) RETURNING ID")
                .toLongLong();
        const double amount = titleClass == 6 ? 300 : 5000;
        PayerItem p;
        p.item = {s, "T-1", amount, 7, kDay, 0, title};
        p.titleClass = titleClass;
        p.marked = {{row, "P-1", "Szabó Béla", amount, "9021", "Győr", "Fő u. 2."}};
        const QString text = test::lastConnectionText();
        auto workstation = [&] {
            return [&] {
                db::Connection c;
                c.open(text);
                savePayerItem(c, {p, -1});
            };
        };
        const QStringList failures = test::runTogether({workstation(), workstation()});
        QCOMPARE(failures.count(QString()), 1);
        QCOMPARE(failures.count(db::claimLostText()), 1);
        QCOMPARE(count("D_BankSzamlaDijszedeshez"), 1);
        const qint64 item = one("SELECT ID FROM D_BankSzamlaDijszedeshez").toLongLong();
        if (titleClass == 6) {
            QCOMPARE(count("D_BefizetokOsszevontLista", "Jbankkivonatid = ?", {item}), 1);
            return;
        }
        QCOMPARE(count("D_BefizetokOsszevontLista", "FELAD = ? AND elutaltosszeg = 5000", {item}), 1);
        QCOMPARE(count("D_BefizetokOsszevontLista", "FELAD IS NOT NULL"), 1);
        // the item changed with the same row marked again: its earlier copy is released first
        p.item.key = item;
        QCOMPARE(savePayerItem(test::fo(), {p, 0}), item);  // over the version listed
        QCOMPARE(count("D_BefizetokOsszevontLista", "FELAD = ?", {item}), 1);
        // a new item from the same stale list is refused
        p.item.key = 0;
        QVERIFY_THROWS_EXCEPTION(db::DbError, savePayerItem(test::fo(), {p, -1}));
        QCOMPARE(count("D_BankSzamlaDijszedeshez"), 1);
    }

    // Batches: the first is 1, the next the highest plus one; nothing open uses no number; rows of
    // kind 1 or lower never take one.
    void batches() {
        QCOMPARE(closeForwardingBatch(test::fo()), 0);
        ex("INSERT INTO D_BefizetokOsszevontLista (oszlop2, Tipus, dijeloleg) VALUES ('A', 2, 100), ('B', 3, "
           "200), "
           "('C', 1, 300)");
        QCOMPARE(closeForwardingBatch(test::fo()), 1);
        QCOMPARE(closeForwardingBatch(test::fo()), 0);
        ex("INSERT INTO D_BefizetokOsszevontLista (oszlop2, Tipus, dijeloleg) VALUES ('D', 2, 400)");
        QCOMPARE(closeForwardingBatch(test::fo()), 2);
        QCOMPARE(count("D_BefizetokOsszevontLista", "tovabbutal IS NULL"), 1);
        const db::ResultSet list = batchList(test::fo());
        QCOMPARE(list.recordCount(), 2);
        QCOMPARE(list.at(0, 0).toInt(), 2);
        QCOMPARE(batchItems(test::fo(), 1).recordCount(), 2);
        QCOMPARE(batchItems(test::fo(), 0).recordCount(), 0);
    }

    // Two workstations at once: forwarding the same payment, closing batches and recording the same
    // statement number each happen once; the other workstation is told.
    void twoWorkstations() {
        const qint64 s = test::addStatement(1, "1", kDay);
        const qint64 in = test::addItem(s, 1, 10000, 26, kDay);
        const qint64 p = test::addPayment(in, "C-1", 10000, "D");
        ex("INSERT INTO D_BefizetokOsszevontLista (oszlop2, Tipus, dijeloleg) VALUES ('A', 2, 100), ('B', 3, "
           "200)");
        const QString text = test::lastConnectionText();
        int batchesMade[2] = {0, 0};
        Refusal statements[2];
        auto workstation = [&](int n) {
            return [&, n] {
                db::Connection c;
                c.open(text);
                ItemEntry e = itemEntry(s, "-10000", 32);
                e.markedTotal = 10000;
                e.marked = {{p, 10000, "D"}};
                QString failure;
                try {
                    saveItem(c, {e, -1});
                } catch (const db::DbError& err) {
                    failure = err.description();
                }
                batchesMade[n] = closeForwardingBatch(c);
                statements[n] = saveStatement(c, {{"77", "2014.03.05", "0", "0", 0, 2}, -1});
                if (!failure.isEmpty()) throw db::DbError(failure);
            };
        };
        const QStringList failures = test::runTogether({workstation(0), workstation(1)});
        QCOMPARE(failures.count(QString()), 1);
        QCOMPARE(failures.count(db::claimLostText()), 1);
        QCOMPARE(count("D_tovabbutalasok"), 1);
        QCOMPARE(count("D_BankSzamlaDijszedeshez", "Jogcim = 32"), 1);
        QCOMPARE(batchesMade[0] + batchesMade[1], 1);
        QCOMPARE(count("D_BefizetokOsszevontLista", "tovabbutal = 1"), 2);
        QCOMPARE(count("D_Bank_Kivonat", "kivonat = '77'"), 1);
        QCOMPARE(int(bool(statements[0])) + int(bool(statements[1])), 1);
    }

    // A clerk's item or breakdown row editor stands open on the second workstation while a job
    // moves the row's version over columns her store does not write (a ledger export's stamp, her
    // own breakdown store reopening the item): her store goes through. A change of a column her
    // store writes, meanwhile: refused, nothing of hers stored, the other's change kept.
    void storeOverAJob_data() {
        QTest::addColumn<QString>("editor");
        QTest::addColumn<QString>("between");
        for (const char* editor : {"newer window's item", "older window's item", "refunds window's item"})
            for (const char* between : {"ledger stamp", "own breakdown store", "other clerk's change"})
                QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(editor, between))) << editor << between;
        for (const char* editor : {"payment row", "forwarded row"})
            for (const char* between : {"ledger stamp", "other clerk's change"})
                QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(editor, between))) << editor << between;
    }
    void storeOverAJob() {
        QFETCH(QString, editor);
        QFETCH(QString, between);
        const qint64 s = test::addStatement(1, "1", kDay);
        const qint64 item = test::addItem(s, 1, 1000, 40, kDay, 1);
        const bool itemEditor = editor.endsWith(QLatin1String("item"));
        const bool forwarded = editor == QLatin1String("forwarded row");
        const qint64 key = itemEditor  ? item
                           : forwarded ? -test::addForwarded(item, "C-1", 1000, "D")
                                       : test::addPayment(item, "C-1", 1000, "D");
        const QString table = itemEditor  ? QStringLiteral("D_BankSzamlaDijszedeshez")
                              : forwarded ? QStringLiteral("D_tovabbutalasok")
                                          : QStringLiteral("d_befizetesek");
        const BreakdownPlace place{QStringLiteral("1"), kDay, item, 40, 7};
        // the column the other clerk changes, one her store writes
        const QString otherColumn = itemEditor ? QStringLiteral("Erteknap") : QStringLiteral("Biztosito");
        const QVariant otherValue =
            itemEditor ? QVariant(QDate(2014, 3, 10)) : QVariant(QStringLiteral("Generali"));
        db::Connection other, mine;
        other.open(test::lastConnectionText());
        mine.open(test::lastConnectionText());

        // the second workstation loads, as its window does
        db::Versioned<db::LoadedValues> listed;
        db::Versioned<BreakdownRow> row;
        if (editor.startsWith(QLatin1String("newer")))
            listed = listedBase(itemList(mine, s), item, itemStoredColumns());
        else if (editor.startsWith(QLatin1String("older")))
            listed = listedBase(olderItemList(mine, s), item, payerItemStoredColumns());
        else if (editor.startsWith(QLatin1String("refunds")))
            listed = listedBase(refundItemList(mine, s), item, payerItemStoredColumns());
        else
            QVERIFY(loadBreakdownRow(mine, key, row));
        QVERIFY(itemEditor ? listed.version >= 0 : row.version >= 0);

        if (between == QLatin1String("ledger stamp"))
            ex(QStringLiteral("UPDATE %1 SET %2, %3 WHERE ID = ?")
                   .arg(table, db::rowVersionBump(),
                        itemEditor ? QStringLiteral("FOKKONYV_AZON = 5") : QStringLiteral("Lezart = 1")),
               {std::abs(key)});
        else if (between == QLatin1String("own breakdown store"))
            storeBreakdownRow(mine, {BreakdownRow{"C-2", {}, {}, {}, "Nagy Éva", {}, {}, {}, "400"}, -1},
                              place, 0);
        else
            other.execute(QStringLiteral("UPDATE %1 SET %2, %3 = ? WHERE ID = ?")
                              .arg(table, db::rowVersionBump(), otherColumn),
                          {otherValue, std::abs(key)});
        const bool refused = between == QLatin1String("other clerk's change");
        if (itemEditor && between == QLatin1String("own breakdown store")) QCOMPARE(betoltve(item), 0);

        // the second workstation stores a new amount (an item) or holder (a breakdown row)
        auto store = [&] {
            if (editor.startsWith(QLatin1String("newer"))) {
                ItemEntry e = itemEntry(s, "2000", 40);
                e.key = item;
                e.valueDate = QStringLiteral("2014.03.03");
                e.stored = listed.record;
                QVERIFY(!saveItem(mine, {e, listed.version}));
            } else if (editor.startsWith(QLatin1String("older"))) {
                PayerItem p;
                p.item = {s, "", 2000, 7, kDay, item, 40};
                p.stored = listed.record;
                QCOMPARE(savePayerItem(mine, {p, listed.version}), item);
            } else if (editor.startsWith(QLatin1String("refunds"))) {
                RefundItem r;
                r.item = {s, "", 2000, 7, kDay, item, 40};
                r.amountText = QStringLiteral("2000");
                r.titleChosen = true;
                r.stored = listed.record;
                QVERIFY(bool(saveRefundItem(mine, {r, listed.version})));
            } else {
                row.record.holder = QStringLiteral("Szabó Béla");
                row.record.debit = forwarded;
                storeBreakdownRow(mine, row, place, key);
            }
        };
        const QString stored =
            itemEditor ? QStringLiteral("SELECT Osszeg FROM D_BankSzamlaDijszedeshez WHERE ID = ?")
                       : QStringLiteral("SELECT SzerzodoNeve FROM %1 WHERE ID = ?").arg(table);
        if (refused) {
            QVERIFY_THROWS_EXCEPTION(db::RowChanged, store());
            QVERIFY(!mine.inTransaction());
            const QVariant kept = one(stored, {std::abs(key)});
            if (itemEditor)
                QCOMPARE(kept.toDouble(), 1000.0);
            else
                QCOMPARE(kept.toString(), forwarded ? QString() : QStringLiteral("Kiss Anna"));
            QCOMPARE(
                count(table, otherColumn + QStringLiteral(" = ? AND ID = ?"), {otherValue, std::abs(key)}),
                1);
            return;
        }
        store();
        const QVariant now = one(stored, {std::abs(key)});
        if (itemEditor)
            QCOMPARE(now.toDouble(), 2000.0);
        else
            QCOMPARE(now.toString(), QStringLiteral("Szabó Béla"));
    }
};

QTEST_MAIN(TestBankRecords)
#include "tst_bankrecords.moc"
