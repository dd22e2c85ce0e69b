// The reconciliation on both backends: the comparisons of a list loaded for one insurer with its
// contracts, fleet vehicles and clients; the apply of ticked rows (archive copies only where a
// contract changes, stamps, cancellation reasons registered once, clients' texts extended), a
// failing run leaving everything as it was; the lists and the policy-number normalising.
#include "insurerlists/reconciliation.h"
#include "insurerlistsfixture.h"
#include "together.h"

#include <QTest>

using namespace kelvora;
using namespace kelvora::insurerlists;
using test::kInsurerA;
using test::kInsurerB;

namespace {

// The key column's name has accented letters, so it goes through the schema's quoting before it is
// spliced into the SQL below. Values are bound as parameters, and only this identifier is put into
// the text.
QString k() {
    return db::Schema::quoteIdent(QStringLiteral("Szerződéssorszám"));
}

// Stores a contract held by client 1 and returns its key. Fields absent from v take the defaults
// given here; flotta, storno and AJSZAM have none, so an invalid QVariant is bound and they are
// stored as NULL. The column list, the question marks and the bound values have to stay in the
// same order.
int contract(db::Connection& c, const QString& number, int insurer, const QVariantMap& v = {}) {
    c.execute(
        QStringLiteral(
            "INSERT INTO Szerzek (KTVSZAM, BIZTOSIT, SZERZODO, EDIJ, flotta, storno, RENDSZAM, FIZUTEM, "
            "FIZMOD, AJSZAM, KEZDET, BMbesorolas) VALUES (?, ?, 1, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        {number, insurer, v.value("EDIJ", 1000), v.value("flotta"), v.value("storno"),
         v.value("RENDSZAM", "ABC-123"), v.value("FIZUTEM", 1), v.value("FIZMOD", 2), v.value("AJSZAM"),
         QDate(2014, 1, 1), v.value("BM", "A00")});
    // The highest key belongs to the row just inserted as long as keys grow and nothing else
    // inserts in between, so call this only while a single connection is writing.
    return c.scalar(QStringLiteral("SELECT MAX(%1) FROM Szerzek").arg(k())).toInt();
}

// The differences as "policy|system|list|kind".
QStringList shown(db::Connection& c, int field, int insurer) {
    QStringList out;
    // Works on what differences() keeps of the compared rows, in the order it returns them, so the
    // expected lists in the tests depend on that order too. A missing value on either side shows
    // as an empty part between the bars.
    for (const Difference& d : differences(compareField(c, field, insurer)))
        out << QStringList{d.policy, differenceText(d.system), differenceText(d.list),
                           QString::number(d.kind)}
                   .join('|');
    return out;
}

// Counts the archive copies of one contract by its key, not by policy number, so the count still
// holds after the number has been changed.
int archived(db::Connection& c, int key) {
    return c.scalar(QStringLiteral("SELECT COUNT(*) FROM d_szerzek_archiv WHERE %1 = ?").arg(k()), {key})
        .toInt();
}

}  // namespace

// Qt Test calls init() before each test function and for each backend row, so the tests share the
// same starting data but not each other's changes. The keys set there are what the tests use to
// find the contracts again.
class TestReconciliation : public QObject {
    Q_OBJECT

    int k100 = 0, k200 = 0, k300 = 0, vehicle = 31;

  private slots:
    void initTestCase_data() { test::addBackendRows(); }
    void initTestCase() { test::registerInsurerListModules(); }
    void init() {
        db::Connection& c = test::insurerListSession();
        // The keys of insurers, client and vehicle are fixed numbers, so this setup needs a
        // session in which those rows do not exist yet.
        c.execute(
            "INSERT INTO Biztosit (BiztKod, BiztNeve, \"Főbiztosító\") VALUES (1, 'Alfa', 'TA'), (2, 'Béta', "
            "'TB')");
        c.execute(
            "INSERT INTO Ugyfel (UGKOD, UGNEV, UGISZAM, UGVAROS, UGUTCA, Email, UGPRTEL, UGRTEL) VALUES "
            "(1, 'Kiss Anna', '1111', 'Budapest', 'Fő utca 1', 'a@x.hu; b@x.hu', '111', NULL)");
        // Three sorts of contract: 100 is an ordinary one, 200 is a fleet whose vehicle carries
        // its own policy number, 300R has a number ending in a letter. The offer numbers AJ1 and
        // AJ3 give the list a second way to find 100 and 300R.
        k100 = contract(c, "100", 1, {{"AJSZAM", "AJ1"}});
        k200 = contract(c, "200", 1, {{"EDIJ", 2000}, {"flotta", 1}});
        k300 = contract(c, "300R", 1, {{"AJSZAM", "AJ3"}});
        // The vehicle hangs on contract 200 but is listed under its own number 201, with premium
        // 500 against the list's 600.
        c.execute("INSERT INTO d_gepj_szerz (id, szerz, b_ktvszam, edij) VALUES (?, ?, '201', 500)",
                  {vehicle, k200});
        // Five rows for insurer A and one for B. The row of 100 differs from the contract in some
        // fields and only in spelling in others (plate, e-mail). The 9999 on fleet 200 must never
        // show as a difference, and X-NEW shares offer number AJ1 with contract 100.
        c.execute(
            "INSERT INTO allomany (fobiztkod, ktvszam, ajanlatszam, evesdij, rendszam, torlesdatum, "
            "torlesoka, "
            "fizutem, email, szerzodotelefonszama, mobilszam, szerzvaros) VALUES "
            "(?, '100', 'AJ1', 1500, 'ABC 123', ?, 'Eladás', '12', 'B@x.hu', '222', '111', 'Budapest'), "
            "(?, '201', NULL, 600, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL), "
            "(?, '200', NULL, 9999, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL), "
            "(?, 'X-NEW', 'AJ1', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL), "
            "(?, '300R', 'AJ3', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL), "
            "(?, '100', NULL, 7777, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL)",
            {kInsurerA, QDate(2014, 3, 1), kInsurerA, kInsurerA, kInsurerA, kInsurerA, kInsurerB});
    }

    void comparesOneFieldForOneInsurer() {
        db::Connection& c = munkamenet().fo();
        // 100 differs as a contract (kind 0) and 201 as a vehicle (kind 1). Fleet 200 stays out
        // despite 2000 against 9999, and so does 300R, because a list row without a premium is no
        // difference.
        QCOMPARE(shown(c, 0, kInsurerA), (QStringList{"100|1000|1500|0", "201|500|600|1"}));
        // The insurer picks the list rows, not the contracts: 100 is stored under insurer 1, yet
        // B's row for the same number is compared with it.
        QCOMPARE(shown(c, 0, kInsurerB), (QStringList{"100|1000|7777|0"}));
        QCOMPARE(shown(c, 1, kInsurerA), (QStringList{"100||2014.03.01|0"}));
        QCOMPARE(shown(c, 2, kInsurerA), QStringList{});  // the plates differ only in a hyphen
        QCOMPARE(shown(c, 3, kInsurerA), (QStringList{"100|1|12|-1"}));
        QCOMPARE(shown(c, 9, kInsurerA), QStringList{});                      // the same town
        // The pair is found through the offer number: X-NEW carries AJ1, which is contract 100's,
        // so the list proposes X-NEW in place of 100.
        QCOMPARE(shown(c, 12, kInsurerA), (QStringList{"100|100|X-NEW|0"}));  // 300R ends in R
        QCOMPARE(shown(c, 15, kInsurerA), QStringList{});                     // contained, letter case aside
        // The list row has 222 and 111. The client already has 111, so only 222 is reported; the
        // empty telephone fields leave bare semicolons on the system side.
        QCOMPARE(shown(c, 16, kInsurerA), (QStringList{"100|;;111|222|0"}));
        // a cancelled contract and an in-force row with the "no date" mark
        c.execute("UPDATE Szerzek SET storno = ? WHERE KTVSZAM = '100'", {QDate(2014, 2, 1)});
        // 1900.01.01 counts as no date, so the list side is empty and the difference runs the
        // other way round: cancelled in the system, in force on the list.
        c.execute("UPDATE allomany SET torlesdatum = ? WHERE ktvszam = '100'", {QDate(1900, 1, 1)});
        QCOMPARE(shown(c, 1, kInsurerA), (QStringList{"100|2014.02.01||0"}));
        c.execute("UPDATE Szerzek SET storno = NULL");
        QCOMPARE(shown(c, 1, kInsurerA), QStringList{});
        for (int f = 0; f < kComparedFields; ++f)
            compareField(c, f, -1);  // every statement runs on both backends
    }

    // The steps build on each other: the archive count of contract 100 goes from 1 to 2 and stays
    // there while nothing in the contract changes. The policy number is changed last, because the
    // earlier comparisons find the contract as 100.
    void appliesTickedRows() {
        db::Connection& c = munkamenet().fo();
        const auto premium = differences(compareField(c, 0, kInsurerA));
        // The count covers both kinds of row: one contract and one vehicle make 2. The 7 is the
        // user who is stamped on the changed rows.
        QCOMPARE(applyDifferences(c, 0, kInsurerA, premium, 7), 2);
        QCOMPARE(
            c.scalar(QStringLiteral("SELECT EDIJ FROM Szerzek WHERE %1 = ?").arg(k()), {k100}).toDouble(),
            1500.0);
        QCOMPARE(
            c.scalar(QStringLiteral("SELECT UTMODUI FROM Szerzek WHERE %1 = ?").arg(k()), {k100}).toInt(), 7);
        QCOMPARE(archived(c, k100), 1);
        // No key is needed in this query because the table holds exactly one copy at this point.
        QCOMPARE(c.scalar("SELECT EDIJ FROM d_szerzek_archiv").toDouble(), 1000.0);  // the row as it was
        QCOMPARE(c.scalar("SELECT edij FROM d_gepj_szerz WHERE id = ?", {vehicle}).toDouble(), 600.0);
        QCOMPARE(archived(c, k200), 0);  // a vehicle keeps no contract version
        QCOMPARE(shown(c, 0, kInsurerA), QStringList{});

        // the cancellation with its reason, registered once for two rows; the second row finds the
        // contract cancelled already and changes nothing
        auto cancel = differences(compareField(c, 1, kInsurerA));
        QCOMPARE(applyDifferences(c, 1, kInsurerA, cancel + cancel, 7), 1);
        QCOMPARE(c.scalar("SELECT COUNT(*) FROM D_TorlesOkok WHERE Megnevezes = 'Eladás'").toInt(), 1);
        QCOMPARE(
            c.scalar(QStringLiteral("SELECT storno FROM Szerzek WHERE %1 = ?").arg(k()), {k100}).toDate(),
            QDate(2014, 3, 1));
        // The contract stores the ID of the registered reason, not its text.
        QCOMPARE(c.scalar(QStringLiteral("SELECT TorlesOka FROM Szerzek WHERE %1 = ?").arg(k()), {k100}),
                 c.scalar("SELECT ID FROM D_TorlesOkok WHERE Megnevezes = 'Eladás'"));
        QCOMPARE(archived(c, k100), 2);

        // the client's telephone goes in front, once; no contract version
        const auto phone = differences(compareField(c, 16, kInsurerA));
        QCOMPARE(applyDifferences(c, 16, kInsurerA, phone, 7), 1);
        // The same difference applied again finds 222 already among the client's numbers, so it
        // neither repeats the number nor counts as a change.
        QCOMPARE(applyDifferences(c, 16, kInsurerA, phone, 7), 0);
        QCOMPARE(c.scalar("SELECT UGPRTEL FROM Ugyfel WHERE UGKOD = 1").toString(), QString("222; 111"));
        QCOMPARE(c.scalar("SELECT UGUTMOD FROM Ugyfel WHERE UGKOD = 1").toInt(), 7);
        QCOMPARE(archived(c, k100), 2);

        // the address fields and a policy number another contract holds change nothing, copy nothing
        QCOMPARE(applyDifferences(c, 9, kInsurerA, {{"100", "x", "y", k100, 0}}, 7), 0);
        // The rows are built by hand in the order policy, system value, list value, key, kind.
        // Number 200 belongs to another contract, so 100 keeps its own.
        QCOMPARE(applyDifferences(c, 12, kInsurerA, {{"100", "100", "200", k100, 0}}, 7), 0);
        QCOMPARE(archived(c, k100), 2);
        QCOMPARE(applyDifferences(c, 12, kInsurerA, differences(compareField(c, 12, kInsurerA)), 7), 1);
        QCOMPARE(
            c.scalar(QStringLiteral("SELECT KTVSZAM FROM Szerzek WHERE %1 = ?").arg(k()), {k100}).toString(),
            QString("X-NEW"));
    }

    // Two workstations apply the same list, compared before either applied it: each contract is
    // changed and archived once, and the one that comes second finds nothing left to change.
    void aStaleListChangesNothing() {
        db::Connection& c = munkamenet().fo();
        // Compared once, before either run starts, so both runs work from the same old values.
        const auto premium = differences(compareField(c, 0, kInsurerA));
        const QString text = c.connectionText();
        // -1 marks a run that never stored its count: with one run lost the sum would be 1 at
        // most, not 2.
        int changed[2] = {-1, -1};
        auto workstation = [&](int n) {
            // n is copied because the returned function runs after workstation() has ended; the
            // rest is taken by reference and outlives both runs. Each run opens its own connection
            // and writes only its own element of changed.
            return [&, n] {
                db::Connection other;
                other.open(text);
                changed[n] = applyDifferences(other, 0, kInsurerA, premium, 7 + n);
            };
        };
        QCOMPARE(kelvora::test::runTogether({workstation(0), workstation(1)}),
                 (QStringList{QString(), QString()}));
        // Only the sum is fixed. One run may change both rows, or each may get one of them.
        QCOMPARE(changed[0] + changed[1], 2);
        QCOMPARE(archived(c, k100), 1);
        QCOMPARE(applyDifferences(c, 0, kInsurerA, premium, 9), 0);
        QCOMPARE(archived(c, k100), 1);
        QCOMPARE(c.scalar("SELECT edij FROM d_gepj_szerz WHERE id = ?", {vehicle}).toDouble(), 600.0);
    }

    void aFailingRunAppliesNothing() {
        db::Connection& c = munkamenet().fo();
        // The good row comes first, so there is already a change to undo when "havi", which is no
        // number, fails on the second.
        const QVector<Difference> rows{{"100", 1, "3", k100, -1}, {"300R", 1, "havi", k300, -1}};
        QVERIFY_THROWS_EXCEPTION(db::DbError, applyDifferences(c, 3, kInsurerA, rows, 7));
        QCOMPARE(
            c.scalar(QStringLiteral("SELECT FIZUTEM FROM Szerzek WHERE %1 = ?").arg(k()), {k100}).toInt(), 1);
        QCOMPARE(c.scalar("SELECT COUNT(*) FROM d_szerzek_archiv").toInt(), 0);
        // a connection lost in the middle: the same
        int updates = 0;
        // The counter moves only on updates of Szerzek, so the error comes at the second contract,
        // after the first has had its update.
        c.setStatementObserver([&](const QString& sql, const QVariantList&) {
            if (sql.startsWith("UPDATE Szerzek") && ++updates == 2)
                throw db::DbError("megszakadt a kapcsolat");
        });
        QVERIFY_THROWS_EXCEPTION(
            db::DbError,
            applyDifferences(c, 0, kInsurerA, {{"100", 1, 5, k100, 0}, {"300R", 1, 6, k300, 0}}, 7));
        // The observer holds a reference to the local counter, so it must be removed before the
        // test ends.
        c.setStatementObserver({});
        QCOMPARE(
            c.scalar(QStringLiteral("SELECT EDIJ FROM Szerzek WHERE %1 = ?").arg(k()), {k100}).toDouble(),
            1000.0);
        QCOMPARE(c.scalar("SELECT COUNT(*) FROM d_szerzek_archiv").toInt(), 0);
    }

    void listsAndDetails() {
        db::Connection& c = munkamenet().fo();
        const auto missing = inForceRowsWithoutContract(c);
        QCOMPARE(missing.recordCount(), 1);  // 201 is a vehicle's own number
        QCOMPARE(missing.value("ktvszam").toString(), QString("X-NEW"));
        // The two contracts have no list row and differ in FIZMOD: the one with 3 is left out of
        // the result.
        c.execute(
            "INSERT INTO Szerzek (KTVSZAM, BIZTOSIT, FIZMOD) VALUES ('NINCS', 1, 1), ('KÉSZPÉNZ', 1, 3)");
        const auto notListed = contractsWithoutInForceRow(c);
        QCOMPARE(notListed.recordCount(), 1);
        QCOMPARE(notListed.value("ktvszam").toString(), QString("NINCS"));
        const auto d = contractDetails(c, "100");
        // Stops the test here if nothing was found, before d is dereferenced below.
        QVERIFY(d);
        QCOMPARE(d->numbers, QString("AJ1 / 100"));
        QCOMPARE(d->holder, QString("Kiss Anna"));
        QCOMPARE(d->address, QString("1111 Budapest, Fő utca 1"));
        QVERIFY(!contractDetails(c, "nincs ilyen"));
    }

    void normalisesPolicyNumbers() {
        db::Connection& c = munkamenet().fo();
        // 00123 becomes 123 and 000 keeps one zero, which makes the 2 changes. 0456 would become
        // 456, which is taken, so it stays and is the one collision. A0012 does not begin with a
        // zero and is left alone.
        for (const char* n : {"00123", "0456", "456", "A0012", "000"}) contract(c, QString::fromUtf8(n), 1);
        // Belongs to the other insurer, so it must keep its leading zero.
        contract(c, "0789", 2);
        const auto o = normalisePolicyNumbers(c, kInsurerA);
        QCOMPARE(o.changed, 2);
        QCOMPARE(o.collisions, 1);
        const auto rs = c.query("SELECT KTVSZAM FROM Szerzek ORDER BY KTVSZAM");
        QStringList numbers;
        for (const auto& r : rs.rows()) numbers << r.value(0).toString();
        QCOMPARE(numbers, (QStringList{"0", "0456", "0789", "100", "123", "200", "300R", "456", "A0012"}));
    }
};

QTEST_MAIN(TestReconciliation)
#include "tst_reconciliation.moc"
