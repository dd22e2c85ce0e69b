// The older window's payer lists and the list exports of both bank windows, on both backends:
// the payer balance list of an item in each of its variants, the difference list by payer
// identifier and value date with the bank history, and the five exports.
#include "bankfixture.h"
#include "common/rules/listexport.h"
#include "common/rules/session.h"
#include "db/rowcursor.h"
#include "partsread.h"
#include "payments/bank/differences.h"
#include "payments/bank/insurernames.h"
#include "payments/bank/paymentlist.h"
#include "scriptedprompter.h"

#include <QDir>
#include <QFile>
#include <QStringDecoder>
#include <QTest>

using namespace kelvora;
using namespace kelvora::payments;
using test::count;
using test::ex;
using test::one;

namespace {

QStringList column(const db::ResultSet& rs, const QString& name) {
    QStringList out;
    for (int r = 0; r < rs.recordCount(); ++r) out << rs.at(r, name).toString();
    return out;
}

qint64 addPayer(const QString& id, const QString& name, const QVariant& insurer, const QVariant& in,
                const QVariant& out, const QVariant& fee, const QVariant& inItem, const QVariant& outItem) {
    return one("INSERT INTO D_BefizetokOsszevontLista (oszlop2, szerzodoneve, biztosito, dijeloleg, "
               "elutaltosszeg, UgyintezesiDij, BANKKIVONATID, FELAD, Tipus, befizetesdatum, ajanlatszam) "
               "VALUES "
               "(?, ?, ?, ?, ?, ?, ?, ?, 2, ?, ?) RETURNING ID",
               {id, name, insurer, in, out, fee, inItem, outItem, QDate(2014, 3, 1),
                id == QLatin1String("A") ? QVariant(QStringLiteral("AJ-1")) : QVariant()})
        .toLongLong();
}

const QVariant kNull;

QStringList fileLines(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    QStringDecoder dec("windows-1250");
    QString text = dec.decode(f.readAll());
    text.chop(2);
    return text.split(QStringLiteral("\r\n"));
}

}  // namespace

class TestBankDifferences : public QObject {
    Q_OBJECT

    qint64 in_ = 0, in2_ = 0, out_ = 0;
    QStringList opened_;

  private slots:
    void initTestCase_data() { test::addBackendRows(); }
    void initTestCase() {
        test::registerBankTestModules();
        setListaFajlMegnyito([this](const QString& path) { opened_ << path; });
    }
    void init() {
        test::freshDataFolder();
        test::freshBankSession();
        test::bankBasics();
        opened_.clear();
        ex("INSERT INTO szotar (AZON, TKOD, KOD, NEV, ERTEK) VALUES (24, '8', 'TU', 'Továbbutalás', 1)");
        ex("INSERT INTO szotar (AZON, TKOD, KOD, NEV, ERTEK) VALUES (60, '8', 'KI', 'Kifizetés', 4)");
        const qint64 st = test::addStatement(1, QStringLiteral("K1"), QDate(2014, 3, 3));
        in_ = test::addItem(st, 1, 1000, 26, QDate(2014, 3, 3));
        in2_ = test::addItem(st, 2, 400, 26, QDate(2014, 3, 20));
        out_ = test::addItem(st, 3, -600, 24, QDate(2014, 4, 2));
        // A: 1000 in, 600 of it forwarded, 100 handling fee; B: 500 waiting, not tied to an item;
        // C: 200 without an insurer; D: 400 in and forwarded whole; E: a handling fee of 50.
        addPayer("A", "Kiss Anna", "Allianz", 1000, kNull, 100, in_, kNull);
        addPayer("A", "Kiss Anna", "Allianz", kNull, 600, kNull, kNull, out_);
        addPayer("B", "Nagy Béla", "Allianz", 500, kNull, kNull, kNull, kNull);
        addPayer("C", "Szép Cecília", kNull, 200, kNull, kNull, kNull, kNull);
        addPayer("D", "Vass Dénes", "Generali", 400, kNull, kNull, in2_, kNull);
        addPayer("D", "Vass Dénes", "Generali", kNull, 400, kNull, kNull, out_);
        addPayer("E", "Elek Emma", "Allianz", kNull, kNull, 50, kNull, kNull);
    }

    // Browsing: the rows tied to the item, by the direction of its amount; the forwarded rows
    // marked, "Akt." the forwarded amount for class 1.
    void browseList() {
        PayerListRequest r;
        r.hasItems = true;
        r.item = in_;
        r.storedAmount = 1000;
        r.storedTitle = 26;
        r.storedClass = 3;
        db::ResultSet rs = payerBalanceList(test::fo(), r);
        QCOMPARE(column(rs, "oszlop2"), QStringList({"A"}));
        QCOMPARE(rs.at(0, "nulla").toDouble(), 1000.0);
        QCOMPARE(rs.at(0, "kulonbseg").toDouble(), 400.0);
        QCOMPARE(rs.at(0, "KIVALASZT").toString(), QString());
        r.item = out_;
        r.storedAmount = -600;
        r.storedTitle = 24;
        r.storedClass = 1;
        rs = payerBalanceList(test::fo(), r);
        QCOMPARE(column(rs, "oszlop2"), QStringList({"A", "D"}));
        QCOMPARE(column(rs, "KIVALASZT"), QStringList({"A", "A"}));
        QCOMPARE(rs.at(0, "nulla").toDouble(), 600.0);
        // no items: nothing tied, "-" for the amount
        r.hasItems = false;
        rs = payerBalanceList(test::fo(), r);
        QCOMPARE(rs.recordCount(), 0);
    }

    // Recording: the unbalanced rows of the insurer chosen, their open balance less the fee; an
    // existing item offers its own rows too; class 4 only rows without an insurer; the handling fee
    // title every fee not yet forwarded; titles 32 and 45 the client's rows with their keys.
    void editLists() {
        PayerListRequest r;
        r.editing = true;
        r.newItem = true;
        r.hasItems = true;
        r.chosenTitle = 24;
        r.chosenClass = 1;
        r.insurerShown = true;
        r.insurer = QStringLiteral("Allianz");
        db::ResultSet rs = payerBalanceList(test::fo(), r);
        // E's identifier is balanced (nothing in, nothing out): no candidate
        QCOMPARE(column(rs, "oszlop2"), QStringList({"A", "A", "B"}));
        QCOMPARE(column(rs, "SzerzodoNeve"), QStringList({"Kiss Anna", "Kiss Anna", "Nagy Béla"}));
        QCOMPARE(rs.at(0, "kulonbseg").toDouble(), 300.0);  // 1000 - 600 - 100
        QCOMPARE(rs.at(0, "pos").toDouble(), 900.0);
        QCOMPARE(rs.at(2, "kulonbseg").toDouble(), 500.0);
        QCOMPARE(column(rs, "KIVALASZT"), QStringList({"", "", ""}));
        QCOMPARE(rs.at(0, "nulla").toString(), QStringLiteral("-"));
        // changing the outgoing item: its balanced Generali row is offered too, marked
        r.newItem = false;
        r.item = out_;
        r.storedAmount = -600;
        r.storedTitle = 24;
        r.storedClass = 1;
        rs = payerBalanceList(test::fo(), r);
        QVERIFY(column(rs, "oszlop2").contains("D"));
        QCOMPARE(rs.at(column(rs, "oszlop2").indexOf("D"), "KIVALASZT").toString(), QStringLiteral("A"));
        // insurer hidden: only rows without one; a row without an identifier has no balance and is
        // offered with its own amounts alone
        r.newItem = true;
        r.insurerShown = false;
        rs = payerBalanceList(test::fo(), r);
        QCOMPARE(column(rs, "oszlop2"), QStringList({"C"}));
        ex("INSERT INTO D_BefizetokOsszevontLista (szerzodoneve, dijeloleg, UgyintezesiDij, Tipus) VALUES "
           "('Zárt Zoltán', 300, 20, 2)");
        rs = payerBalanceList(test::fo(), r);
        QCOMPARE(column(rs, "SzerzodoNeve"), QStringList({"Szép Cecília", "Zárt Zoltán"}));
        QVERIFY(rs.at(1, "neg").isNull());
        QCOMPARE(rs.at(1, "kulonbseg").toDouble(), -20.0);
        ex("DELETE FROM D_BefizetokOsszevontLista WHERE oszlop2 IS NULL");
        // class 4, whatever the insurer choice shows
        r.insurerShown = true;
        r.chosenTitle = 60;
        r.chosenClass = 4;
        rs = payerBalanceList(test::fo(), r);
        QCOMPARE(column(rs, "oszlop2"), QStringList({"C"}));
        // handling fees not yet forwarded
        r.chosenTitle = 52;
        r.chosenClass = 6;
        rs = payerBalanceList(test::fo(), r);
        QCOMPARE(column(rs, "oszlop2"), QStringList({"E", "A"}));
        QCOMPARE(rs.at(1, "kulonbseg").toDouble(), 100.0);
        ex("UPDATE D_BefizetokOsszevontLista SET JutalekElutalva = ? WHERE oszlop2 = 'E'",
           {QDateTime(QDate(2014, 5, 1), QTime(9, 0))});
        rs = payerBalanceList(test::fo(), r);
        QCOMPARE(column(rs, "oszlop2"), QStringList({"A"}));
        // titles 32 and 45: the rows of unbalanced identifiers tied to items, each with its key
        r.chosenTitle = 32;
        r.chosenClass = 1;
        r.client = QStringLiteral("Kiss Anna");
        rs = payerBalanceList(test::fo(), r);
        QCOMPARE(column(rs, "oszlop2"), QStringList({"A", "A"}));
        for (int i = 0; i < rs.recordCount(); ++i) QVERIFY(rs.at(i, "ID").toLongLong() > 0);
        r.client = QStringLiteral("Senki");
        QCOMPARE(payerBalanceList(test::fo(), r).recordCount(), 0);
    }

    // The unbalanced identifiers tied to items; a typed identifier shown whatever its balance;
    // the value dates bound separately; the history inclusive of both dates.
    void differencesAndHistory() {
        db::ResultSet rs = differenceList(test::fo(), {});
        QCOMPARE(column(rs, "oszlop2"), QStringList({"A"}));
        QCOMPARE(rs.at(0, "egyenleg").toDouble(), 400.0);
        DifferenceFilter f;
        f.cheque = QStringLiteral(" D ");
        rs = differenceList(test::fo(), f);
        QCOMPARE(column(rs, "oszlop2"), QStringList({"D"}));
        f = {};
        f.from = QDate(2014, 4, 1);
        QCOMPARE(column(differenceList(test::fo(), f), "oszlop2"), QStringList({"A"}));
        f.to = QDate(2014, 4, 1);
        QCOMPARE(differenceList(test::fo(), f).recordCount(), 0);
        f = {};
        f.to = QDate(2014, 3, 3);
        QCOMPARE(column(differenceList(test::fo(), f), "oszlop2"), QStringList({"A"}));

        rs = payerHistory(test::fo(), QStringLiteral("A"), {});
        QCOMPARE(column(rs, "kiv"), QStringList({"K1/1", "K1/3"}));
        QCOMPARE(column(rs, "bnev"), QStringList({"OTP Bank", "OTP Bank"}));
        f = {};
        f.from = QDate(2014, 3, 3);
        f.to = QDate(2014, 4, 2);
        QCOMPARE(payerHistory(test::fo(), QStringLiteral("A"), f).recordCount(), 2);
        f.to = QDate(2014, 4, 1);
        QCOMPARE(column(payerHistory(test::fo(), QStringLiteral("A"), f), "kiv"), QStringList({"K1/1"}));
        QCOMPARE(payerHistory(test::fo(), QString(), {}).recordCount(), 0);
        QCOMPARE(differenceDateText({}), QString());
        QCOMPARE(differenceDateText(f), QStringLiteral(" and erteknap>=2014.03.03 and erteknap<=2014.04.01"));
    }

    // The older window's exports: the forwards whose identifier is no contract's cheque, and the
    // differences with the identifier and offer quoted for the spreadsheet.
    void olderExports() {
        ex("INSERT INTO Szerzek (\"Szerződéssorszám\", KTVSZAM, EDCsekk) VALUES (1, 'KTV-1', 'D')");
        db::ResultSet rs = exportRows(test::fo(), BankExport::WithoutOfferOlder);
        QCOMPARE(column(rs, "csekkszam"), QStringList({"A"}));
        QCOMPARE(rs.at(0, "erteknap").toDate(), QDate(2014, 4, 2));
        const QString path = runBankExport(test::fo(), BankExport::DifferencesOlder);
        QCOMPARE(QFileInfo(path).fileName(), QStringLiteral("Eltereslista0.xls"));
        QCOMPARE(opened_, QStringList({path}));
        const QStringList lines = fileLines(path);
        QCOMPARE(lines.size(), 2);
        QVERIFY2(lines[1].startsWith(QStringLiteral("'A\tKiss Anna\t")), qPrintable(lines[1]));
        QVERIFY2(lines[1].contains(QStringLiteral("\t'AJ-1\t2014.03.01")), qPrintable(lines[1]));
        // a typed identifier restricts the export as it restricts the list
        DifferenceFilter f;
        f.cheque = QStringLiteral("D");
        rs = exportRows(test::fo(), BankExport::DifferencesOlder, f);
        QCOMPARE(column(rs, "csekkszam"), QStringList({"'D"}));
        QVERIFY(rs.at(0, "ajszam").isNull());
    }

    // The newer window's exports read the cheque balances, whatever its filter fields hold.
    void newerExports() {
        const QDate day(2014, 3, 3);
        test::addPayment(in_, QStringLiteral("CS-1"), 1000, QStringLiteral("D"), QStringLiteral("Kiss Anna"),
                         QStringLiteral("Allianz"), day);
        test::addForwarded(out_, QStringLiteral("CS-1"), 600, QStringLiteral("D"));
        test::addPayment(in2_, QStringLiteral("CS-2"), 400, QStringLiteral("D"));
        test::addForwarded(out_, QStringLiteral("CS-2"), 400, QStringLiteral("D"));
        test::addPayment(in2_, QStringLiteral("CS-3"), 300, QStringLiteral("D"));
        test::addForwarded(out_, QStringLiteral("CS-3"), 100, QStringLiteral("D"));
        ex("INSERT INTO Szerzek (\"Szerződéssorszám\", KTVSZAM, EDCsekk) VALUES (1, 'KTV-3', 'CS-3')");
        DifferenceFilter f;
        f.cheque = QStringLiteral("CS-2");
        db::ResultSet rs = exportRows(test::fo(), BankExport::DifferencesNewer, f);
        QCOMPARE(column(rs, "csekkazon"), QStringList({"CS-1", "CS-3"}));
        QCOMPARE(rs.at(0, "egyenleg").toDouble(), 400.0);
        rs = exportRows(test::fo(), BankExport::WithoutOfferNewer);
        QCOMPARE(column(rs, "csekkazon"), QStringList({"CS-1", "CS-2"}));
        QCOMPARE(column(rs, "ktvszam"), QStringList({"", ""}));
    }

    // The first-premium window's cheque balances: only the cheques out of balance, narrowed by the
    // trimmed cheque and by the first payment's day, each bound inclusive.
    void chequeBalances() {
        test::addPayment(in_, QStringLiteral("CS-1"), 10000, QStringLiteral("D"), QStringLiteral("Kiss Anna"),
                         QStringLiteral("Allianz"), QDate(2014, 3, 3));
        test::addForwarded(out_, QStringLiteral("CS-1"), 10000, QStringLiteral("D"));
        test::addPayment(in_, QStringLiteral("CS-2"), 10000, QStringLiteral("D"), QStringLiteral("Kiss Anna"),
                         QStringLiteral("Allianz"), QDate(2014, 3, 10));
        test::addForwarded(out_, QStringLiteral("CS-2"), 9000, QStringLiteral("D"));
        test::addPayment(in_, QStringLiteral("CS-3"), 9000, QStringLiteral("J"), QStringLiteral("Kiss Anna"),
                         QStringLiteral("Allianz"), QDate(2014, 3, 20));
        test::addForwarded(out_, QStringLiteral("CS-3"), 10000, QStringLiteral("D"));
        ex("INSERT INTO ugyfel (UGKOD, UGNEV) VALUES (51, 'Béla Bálint')");
        ex("INSERT INTO Szerzek (\"Szerződéssorszám\", EDCsekk, SZERZODO, AJSZAM) VALUES (1, 'CS-3', 51, "
           "'AJ-3')");
        const auto list = [](const QString& cheque, const QDate& from, const QDate& to) {
            DifferenceFilter f;
            f.cheque = cheque;
            f.from = from;
            f.to = to;
            return chequeBalanceList(test::fo(), f);
        };
        db::ResultSet rs = list(QStringLiteral("   "), {}, {});
        QCOMPARE(column(rs, "csekkazon").size(), 2);
        QCOMPARE(rs.at(rs.recordCount() - 1, "csekkazon").toString(), QStringLiteral("CS-3"));
        QCOMPARE(rs.at(rs.recordCount() - 1, "ugnev").toString(), QStringLiteral("Béla Bálint"));
        QCOMPARE(rs.at(rs.recordCount() - 1, "egyenleg").toDouble(), -1000.0);
        for (int r = 0; r < rs.recordCount(); ++r)
            if (rs.at(r, "csekkazon").toString() == QLatin1String("CS-2")) {
                QCOMPARE(rs.at(r, "egyenleg").toDouble(), 1000.0);
                QVERIFY(rs.at(r, "ugnev").isNull());
                QVERIFY(rs.at(r, "ajszam").isNull());
            }
        QCOMPARE(column(list(QStringLiteral(" CS-2 "), {}, {}), "csekkazon"), QStringList{"CS-2"});
        QCOMPARE(column(list(QStringLiteral("CS-1"), {}, {}), "csekkazon"), QStringList());
        QCOMPARE(column(list({}, {}, QDate(2014, 3, 10)), "csekkazon"), QStringList{"CS-2"});
        QCOMPARE(column(list({}, QDate(2014, 3, 11), {}), "csekkazon"), QStringList{"CS-3"});
        QCOMPARE(column(list({}, QDate(2014, 3, 10), QDate(2014, 3, 20)), "csekkazon").size(), 2);
        // a narrowed list sums each cheque whole: a later payment in the range does not bring in a
        // cheque first paid before it, and adds to the balance of one first paid in it; a cheque only
        // forwarded is found by its number, never by a day
        test::addPayment(in_, QStringLiteral("CS-2"), 500, QStringLiteral("M"), QStringLiteral("Kiss Anna"),
                         QStringLiteral("Allianz"), QDate(2014, 3, 25));
        test::addPayment(in_, QStringLiteral("CS-3"), 400, QStringLiteral("D"), QStringLiteral("Kiss Anna"),
                         QStringLiteral("Allianz"), QDate(2014, 3, 26));
        test::addForwarded(out_, QStringLiteral("CS-9"), 700, QStringLiteral("D"));
        rs = list({}, QDate(2014, 3, 11), QDate(2014, 3, 31));
        QCOMPARE(column(rs, "csekkazon"), QStringList{"CS-3"});
        QCOMPARE(rs.at(0, "befiz").toDouble(), 9400.0);
        QCOMPARE(rs.at(0, "egyenleg").toDouble(), -600.0);
        QCOMPARE(rs.at(0, "ElsoBefizetes").toDate(), QDate(2014, 3, 20));
        rs = list(QStringLiteral("CS-2"), QDate(2014, 3, 1), {});
        QCOMPARE(column(rs, "egyenleg"), QStringList{"1500"});
        rs = list(QStringLiteral("CS-9"), {}, {});
        QCOMPARE(column(rs, "csekkazon"), QStringList{"CS-9"});
        QCOMPARE(rs.at(0, "befiz").toDouble(), 0.0);
        QCOMPARE(rs.at(0, "egyenleg").toDouble(), -700.0);
        QVERIFY(rs.at(0, "ElsoBefizetes").isNull());
        QVERIFY(!column(list({}, {}, QDate(2014, 12, 31)), "csekkazon").contains("CS-9"));
        QVERIFY(column(list({}, {}, {}), "csekkazon").contains("CS-9"));
    }

    // The cheque balance list narrowed by a cheque or by days, read a few rows at a time, holds the
    // rows of the whole list (summed by the view) that the narrowing keeps, in the same order and
    // with the same values: cheques without a contract or without a client's name first, ties of a
    // name by cheque, a cheque of two contracts once for each, balanced cheques left out.
    void chequeBalancesNarrowedInParts_data() {
        QTest::addColumn<QString>("cheque");
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QDate>("to");
        QTest::addColumn<int>("rows");
        QTest::newRow("days") << QString() << QDate(2014, 3, 5) << QDate(2014, 3, 25) << 11;
        QTest::newRow("from a day") << QString() << QDate(2014, 3, 10) << QDate() << 9;
        QTest::newRow("up to a day") << QString() << QDate() << QDate(2014, 3, 12) << 9;
        QTest::newRow("one day") << QString() << QDate(2014, 3, 12) << QDate(2014, 3, 12) << 4;
        QTest::newRow("cheque of two contracts") << QStringLiteral("CS-30") << QDate() << QDate() << 2;
        QTest::newRow("cheque and days")
            << QStringLiteral(" CS-20 ") << QDate(2014, 3, 1) << QDate(2014, 3, 31) << 1;
        QTest::newRow("cheque only forwarded") << QStringLiteral("CS-90") << QDate() << QDate() << 1;
        QTest::newRow("cheque only forwarded, days")
            << QStringLiteral("CS-90") << QDate(2014, 3, 1) << QDate() << 0;
    }
    void chequeBalancesNarrowedInParts() {
        QFETCH(QString, cheque);
        QFETCH(QDate, from);
        QFETCH(QDate, to);
        QFETCH(int, rows);
        const auto pay = [this](const char* c, double amount, int day) {
            test::addPayment(in_, QString::fromUtf8(c), amount, QStringLiteral("D"),
                             QStringLiteral("Kiss Anna"), QStringLiteral("Allianz"), QDate(2014, 3, day));
        };
        const auto forward = [this](const char* c, double amount) {
            test::addForwarded(out_, QString::fromUtf8(c), amount, QStringLiteral("D"));
        };
        const auto contract = [](int key, const char* c, const QVariant& client) {
            ex("INSERT INTO Szerzek (\"Szerződéssorszám\", EDCsekk, SZERZODO, AJSZAM, RENDSZAM) VALUES (?, "
               "?, "
               "?, ?, ?)",
               {key, QString::fromUtf8(c), client, QStringLiteral("AJ-%1").arg(key),
                QStringLiteral("R-%1").arg(key)});
        };
        for (const auto& [key, name] : std::initializer_list<std::pair<int, const char*>>{{61, "Kiss Anna"},
                                                                                          {62, "Ábel Ágnes"},
                                                                                          {63, "Abel Ágnes"},
                                                                                          {64, "Zord Zoltán"},
                                                                                          {65, "Éva Éda"}})
            ex("INSERT INTO ugyfel (UGKOD, UGNEV) VALUES (?, ?)", {key, QString::fromUtf8(name)});
        // without a contract, in no order of their numbers
        pay("CS-05", 1000, 12);
        pay("CS-01", 700, 8);
        pay("CS-03", 300, 20);
        forward("CS-03", 100);
        // a contract whose client is missing: no name either
        pay("CS-40", 200, 12);
        contract(1, "CS-40", 999);
        // one name on two cheques, the later cheque entered first
        pay("CS-21", 500, 14);
        pay("CS-20", 400, 9);
        pay("CS-20", 50, 26);
        contract(2, "CS-21", 61);
        contract(3, "CS-20", 61);
        pay("CS-10", 800, 12);
        contract(4, "CS-10", 62);
        pay("CS-11", 900, 12);
        contract(5, "CS-11", 63);
        pay("CS-12", 100, 16);
        contract(6, "CS-12", 65);
        // one cheque of two contracts of two clients
        pay("CS-30", 600, 11);
        contract(7, "CS-30", 64);
        contract(8, "CS-30", 62);
        // balanced: left out
        pay("CS-50", 500, 12);
        forward("CS-50", 500);
        // first paid before the range, again in it
        pay("CS-60", 100, 2);
        pay("CS-60", 100, 12);
        // only forwarded: found by its number, never by a day
        forward("CS-90", 700);

        DifferenceFilter f;
        f.cheque = cheque;
        f.from = from;
        f.to = to;
        const db::ResultSet all = chequeBalanceList(test::fo(), {});
        db::ResultSet expected(all.fields(), {});
        for (int r = 0; r < all.recordCount(); ++r) {
            const QDate first = all.at(r, "ElsoBefizetes").toDate();
            if (!cheque.trimmed().isEmpty() && all.at(r, "csekkazon").toString() != cheque.trimmed())
                continue;
            if (from.isValid() && (all.at(r, "ElsoBefizetes").isNull() || first < from)) continue;
            if (to.isValid() && (all.at(r, "ElsoBefizetes").isNull() || first > to)) continue;
            expected.appendRow(all.rows().at(r));
        }
        QCOMPARE(expected.recordCount(), rows);
        const QString inParts =
            test::rowsDiffer(expected, test::readInParts(*chequeBalanceRows(test::fo(), f), 2), true);
        QVERIFY2(inParts.isEmpty(), qPrintable(inParts));
        const QString whole = test::rowsDiffer(expected, chequeBalanceList(test::fo(), f), true);
        QVERIFY2(whole.isEmpty(), qPrintable(whole));
    }

    // A new outgoing item's payer list of an insurer, read a few rows at a time, holds the rows the
    // list of an item that forwarded none of them holds (the distinct list, sorted whole): ties of
    // a name by row, rows without a name first, rows without an identifier with their own amounts,
    // balanced identifiers and other insurers' rows left out.
    void insurerPayerListInParts() {
        addPayer("F", "Kiss Anna", "Allianz", 300, kNull, 10, kNull, kNull);
        addPayer("G", "Ábel Ágnes", "Allianz", 200, kNull, kNull, kNull, kNull);
        addPayer("H", "Abel Ágnes", "Allianz", 200, 50, kNull, kNull, kNull);
        addPayer("I", "-", "Allianz", 100, kNull, kNull, kNull, kNull);
        addPayer("J", "-", "Allianz", 100, kNull, kNull, kNull, kNull);
        addPayer(kNull.toString(), "Zárt Zoltán", "Allianz", 300, kNull, 20, kNull, kNull);
        addPayer("K", "Kiss Anna", "Allianz", 100, 100, kNull, kNull, kNull);
        addPayer("L", "Kiss Anna", "Generali", 100, kNull, kNull, kNull, kNull);
        ex("UPDATE D_BefizetokOsszevontLista SET oszlop2 = NULL WHERE oszlop2 = ''");
        ex("UPDATE D_BefizetokOsszevontLista SET szerzodoneve = NULL WHERE szerzodoneve = '-'");
        PayerListRequest r;
        r.editing = true;
        r.hasItems = true;
        r.chosenTitle = 24;
        r.chosenClass = 1;
        r.insurerShown = true;
        r.insurer = QStringLiteral("Allianz");
        r.item = in2_;
        const db::ResultSet expected = payerBalanceList(test::fo(), r);
        QCOMPARE(column(expected, "oszlop2"), QStringList({"I", "J", "H", "G", "A", "A", "F", "B", ""}));
        r.newItem = true;
        const QString inParts =
            test::rowsDiffer(expected, test::readInParts(*payerBalanceRows(test::fo(), r), 2), true);
        QVERIFY2(inParts.isEmpty(), qPrintable(inParts));
        const QString whole = test::rowsDiffer(expected, payerBalanceList(test::fo(), r), true);
        QVERIFY2(whole.isEmpty(), qPrintable(whole));
    }

    // Every statement's items, whatever the statement's year; no rows write nothing.
    void statementItemsAndEmptyExports() {
        const qint64 late = test::addStatement(2, QStringLiteral("K9"), QDate(2021, 2, 1));
        test::addItem(late, 1, 50, 40, QDate(2021, 2, 1));
        db::ResultSet rs = exportRows(test::fo(), BankExport::StatementItems);
        QCOMPARE(rs.recordCount(), 4);
        QCOMPARE(rs.at(3, "Kivonat száma").toString(), QStringLiteral("K9"));
        QCOMPARE(rs.at(0, "Jogcím megnevezés").toString(), QStringLiteral("Első díj"));
        QCOMPARE(rs.at(0, "Tartozik").toString(), QStringLiteral("384"));
        const QString path = runBankExport(test::fo(), BankExport::StatementItems);
        QCOMPARE(fileLines(path).size(), 5);
        // the headings as the list names them, on both backends
        QCOMPARE(fileLines(path).value(0).section(QLatin1Char('\t'), 0, 1),
                 QStringLiteral("SzlaAzon\tKivonat száma"));

        ex("DELETE FROM D_BefizetokOsszevontLista");
        test::ScriptedPrompter prompts;
        opened_.clear();
        QCOMPARE(runBankExport(test::fo(), BankExport::WithoutOfferOlder), QString());
        QCOMPARE(prompts.texts(), QStringList({"Nincs átadandó adat!"}));
        QCOMPARE(opened_, QStringList());
        QVERIFY(!QFile::exists(QDir(KimenetiMappa()).filePath(QStringLiteral("AjanlatNelkuli0.xls"))));
    }

    // The payment list of an item: what it brought in (the premium advance) or forwarded (the
    // forwarded amount), the handling fees of title 52, the cheque identifier of a type-3 row and
    // the linked client's name for a row without one; while collecting, the rows no item brought
    // in whose bank date is not later than the item's value date.
    void paymentLists() {
        ex("INSERT INTO ugyfel (UGKOD, UGNEV, UGISZAM, UGVAROS, UGUTCA, torolt) VALUES (50, 'Kiss Anna', "
           "'9021', 'Győr', 'Fő u. 1.', 0)");
        ex("INSERT INTO CSEKK_FEJ (AZON, CSEKK_AZON) VALUES (7, 'CS-7')");
        ex("UPDATE D_BefizetokOsszevontLista SET Tipus = 3, AZONOSITO = 7 WHERE oszlop2 = 'A' AND dijeloleg "
           "= 1000");
        ex("INSERT INTO D_BefizetokOsszevontLista (oszlop2, ugyfelid, dijeloleg, BANKKIVONATID, Tipus) "
           "VALUES "
           "('F', 50, 300, ?, 2)",
           {in_});
        ex("UPDATE D_BefizetokOsszevontLista SET Jbankkivonatid = ? WHERE oszlop2 = 'E'", {in_});
        ex("UPDATE D_BefizetokOsszevontLista SET BANKDATUM = ? WHERE oszlop2 = 'B'", {QDate(2014, 3, 3)});
        ex("UPDATE D_BefizetokOsszevontLista SET BANKDATUM = ? WHERE oszlop2 = 'C'", {QDate(2014, 3, 4)});

        PaymentListRequest r;
        r.item = in_;
        db::ResultSet rs = paymentList(test::fo(), r);
        QCOMPARE(column(rs, "oszlop2"), QStringList({"F", "A"}));
        QCOMPARE(column(rs, "ugyfNev"), QStringList({"Kiss Anna", "Kiss Anna"}));
        QCOMPARE(rs.at(0, "osszeg").toDouble(), 300.0);
        QCOMPARE(column(rs, "AZONSZOVEG"), QStringList({"", "CS-7"}));
        r.item = out_;
        rs = paymentList(test::fo(), r);
        QCOMPARE(column(rs, "oszlop2"), QStringList({"A", "D"}));
        QCOMPARE(rs.at(0, "osszeg").toDouble(), 600.0);
        r.item = in_;
        r.legalTitle = 52;
        QCOMPARE(column(paymentList(test::fo(), r), "oszlop2"), QStringList({"E"}));
        r.item = -1;
        QCOMPARE(paymentList(test::fo(), r).recordCount(), 0);
        r.collecting = true;
        r.valueDate = QDate(2014, 3, 3);
        rs = paymentList(test::fo(), r);
        QCOMPARE(column(rs, "oszlop2"), QStringList({"B"}));
        QCOMPARE(rs.at(0, "osszeg").toDouble(), 500.0);
        QVERIFY(rs.at(0, "AZONSZOVEG").isNull());

        ex("UPDATE D_BefizetokOsszevontLista SET modozat = 'Casco' WHERE oszlop2 = 'D'");
        QCOMPARE(payerLabel(test::fo(), QStringLiteral("D")), QStringLiteral("Vass Dénes Casco"));
        QCOMPARE(payerLabel(test::fo(), QStringLiteral("Z")), QString());
    }

    // The insurer-name clean-up: a spelling that holds a fragment in any case, or a digit code,
    // takes the insurer's full name; Groupama only on rows filled in after 2009.05.01; other names
    // stay as they are.
    void insurerNames_data() {
        QTest::addColumn<QString>("written");
        QTest::addColumn<QDate>("filled");
        QTest::addColumn<QString>("after");
        const QDate late(2012, 1, 1);
        QTest::newRow("fragment") << "ALLIANZ Hung." << late << "Allianz Hungária Biztosító Zrt.";
        QTest::newRow("accented fragment") << "KÖZLEKEDÉSI BE" << late << "Közlekedési Biztosító Egyesület";
        QTest::newRow("digit code") << "14" << late << "Genertel Biztosító Zrt.";
        QTest::newRow("code inside a text") << "314" << late << "314";
        QTest::newRow("Groupama late") << "24" << late << "Groupama Garancia Biztosító Zrt.";
        QTest::newRow("Groupama early") << "garancia" << QDate(2009, 5, 1) << "garancia";
        QTest::newRow("unknown") << "Valami Bt." << late << "Valami Bt.";
    }
    void insurerNames() {
        QFETCH(QString, written);
        QFETCH(QDate, filled);
        QFETCH(QString, after);
        ex("DELETE FROM D_BefizetokOsszevontLista");
        ex("INSERT INTO D_BefizetokOsszevontLista (oszlop2, biztosito, kitoltesdatuma) VALUES ('X', ?, ?)",
           {written, filled});
        QVector<int> steps;
        unifyInsurerNames(test::fo(), [&](int done) { steps << done; });
        QCOMPARE(one("SELECT biztosito FROM D_BefizetokOsszevontLista").toString(), after);
        QCOMPARE(steps.size(), 14);
        QCOMPARE(steps.last(), 14);
        // run again: nothing more to rewrite
        QCOMPARE(unifyInsurerNames(test::fo()), 0);
    }
};

QTEST_MAIN(TestBankDifferences)
#include "tst_bankdifferences.moc"
