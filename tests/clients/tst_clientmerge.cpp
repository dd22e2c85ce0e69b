// Duplicate clients: collecting candidates and merging them, on both backends.

#include "clientfixture.h"
#include "clients/clientmerge.h"
#include "db/dberror.h"
#include "together.h"

#include <QTest>
#include <latch>

using namespace kelvora;
using namespace kelvora::clients;

namespace {
const QString kNev = QStringLiteral("Teszt Elek");  // the clerk of the merges below

// Stores a client with a fixed postal code and city, so that the tests differ in code, name and
// deleted mark alone; without the last argument the client is live.
void ugyfel(db::Connection& c, int kod, const QString& nev, int torolt = 0) {
    c.execute(
        QStringLiteral("INSERT INTO Ugyfel (UGKOD, UGNEV, UGISZAM, UGVAROS, torolt) VALUES (?, ?, '1111', "
                       "'Budapest', ?)"),
        {kod, nev, torolt});
}

// Returns the client codes in ascending order, so that a comparison tells which clients were found
// and not in which order the database gave them.
QList<int> kodok(const db::ResultSet& rs) {
    QList<int> out;
    for (int i = 0; i < rs.recordCount(); ++i) out << rs.at(i, QStringLiteral("UGKOD")).toInt();
    std::sort(out.begin(), out.end());
    return out;
}

// Reads a single number. A null also reads as 0, so an expected 0 does not tell a null from a
// stored zero.
int ertek(db::Connection& c, const QString& sql, const QVariantList& p = {}) {
    return c.scalar(sql, p).toInt();
}

}  // namespace

// Covers the way from candidate to merged client: jeloltek() and elokNevKezdettel() choose clients
// by name, ugyfelekOsszevonasa() then moves their contracts and files to the kept client, marks
// them deleted and writes one log line. All tests work on the ten clients that init() stores, so
// the expected code lists hold only as long as those rows stay as they are.
class TestClientMerge : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase_data() { test::addBackendRows(); }
    void initTestCase() { test::registerClientModules(); }
    void init();

    void collectingRules_data();
    void collectingRules();
    void upperListIsLiveAndLimited();
    void mergeMovesWhatFollowsTheClient();
    void mergeIsOneTransaction();
    void mergeIntoADeletedClientIsRefused();
    void crossingMergesAtOnce();
};

// The rows are chosen against each other: 2 differs from 1 by case, 3 by a longer name, 4 by its
// missing accents, 5 shares just the first letters, and 6 has the name of 1 but is deleted. 7 and
// 8 bring an apostrophe, 9 and 10 sound alike but are spelled differently.
void TestClientMerge::init() {
    db::Connection& c = test::ugyfelMunkamenet();
    ugyfel(c, 1, QStringLiteral("Kovács János"));
    ugyfel(c, 2, QStringLiteral("KOVÁCS JÁNOS"));
    ugyfel(c, 3, QStringLiteral("kovács jános Győr"));
    ugyfel(c, 4, QStringLiteral("Kovacs Janos"));
    ugyfel(c, 5, QStringLiteral("Kovach Béla"));
    ugyfel(c, 6, QStringLiteral("Kovács János"), 1);
    ugyfel(c, 7, QStringLiteral("O'Brien Ödön"));
    ugyfel(c, 8, QStringLiteral("o'brien ödön"));
    ugyfel(c, 9, QStringLiteral("Alfa Kft."));
    ugyfel(c, 10, QStringLiteral("Alpha Kft."));
}

void TestClientMerge::collectingRules_data() {
    QTest::addColumn<int>("kod");
    QTest::addColumn<QString>("nev");
    QTest::addColumn<int>("szabaly");
    QTest::addColumn<QString>("kezdet");
    QTest::addColumn<QList<int>>("talalat");
    // Client 3 counts as the same name though its name goes on after it, so the rule compares
    // beginnings. Client 4 drops out for its accents, 6 as deleted and 1 as the kept client
    // itself.
    QTest::newRow("same name whatever the case") << 1 << "Kovács János" << 0 << "" << QList<int>{2, 3};
    QTest::newRow("same name, apostrophe") << 7 << "O'Brien Ödön" << 0 << "" << QList<int>{8};
    QTest::newRow("same name: Alpha is not Alfa") << 9 << "Alfa Kft." << 0 << "" << QList<int>();
    QTest::newRow("similar name") << 1 << "Kovács János" << 1 << "" << QList<int>{2, 3, 4};
    QTest::newRow("similar name, apostrophe") << 8 << "o'brien ödön" << 1 << "" << QList<int>{7};
    QTest::newRow("similar name: Alfa sounds like Alpha") << 9 << "Alfa Kft." << 1 << "" << QList<int>{10};
    // The name handed in decides, not the one stored under the code: client 1 has namesakes, yet
    // 123 finds nobody.
    QTest::newRow("similar name: no letter, no candidate") << 1 << "123" << 1 << "" << QList<int>();
    // The typed text replaces the name: KOV brings in client 5 as well, while 1, the kept client,
    // stays out.
    QTest::newRow("typed beginning") << 1 << "Kovács János" << 2 << "KOV" << QList<int>{2, 3, 4, 5};
    QTest::newRow("typed beginning with apostrophe") << 1 << "Kovács János" << 2 << "O'B" << QList<int>{7, 8};
    // An empty beginning finds nobody instead of matching every client.
    QTest::newRow("typed beginning empty") << 1 << "Kovács János" << 2 << "" << QList<int>();
}

void TestClientMerge::collectingRules() {
    QFETCH(int, kod);
    QFETCH(QString, nev);
    QFETCH(int, szabaly);
    QFETCH(QString, kezdet);
    QFETCH(QList<int>, talalat);
    const db::ResultSet rs =
        jeloltek(munkamenet().fo(), kod, nev, static_cast<GyujtesiSzabaly>(szabaly), kezdet);
    QCOMPARE(kodok(rs), talalat);
    // DIFFERENCE scores from 0 to 4, so a score above 3 means the full 4. The conditions on
    // deleted clients and on the client's own code are repeated so that both lists draw on the
    // same rows.
    if (szabaly == int(GyujtesiSzabaly::HasonloNev)) {
        // the rule as SQL Server words it, through the database's own DIFFERENCE
        const db::ResultSet sql = munkamenet().fo().query(
            QStringLiteral("SELECT UGKOD FROM Ugyfel WHERE difference(UGNEV, CAST(? AS TEXT)) > 3 AND "
                           "COALESCE(torolt, 0) = 0 AND UGKOD <> ?"),
            {nev, kod});
        QCOMPARE(kodok(rs), kodok(sql));
    }
    // Some rules rightly find nobody, and then there is no first row to look at. Otherwise the
    // result has as many columns as the candidate list, and the first one starts out empty.
    if (rs.recordCount() > 0) {
        QCOMPARE(rs.fields().size(), jeloltListaMezok().size());
        QVERIFY(rs.at(0, 0).toString().isEmpty());
    }
}

// The upper list offers the clients to keep: it goes by the beginning of the name in either case,
// leaves out the deleted client 6, and stops at the row limit handed in.
void TestClientMerge::upperListIsLiveAndLimited() {
    db::Connection& c = munkamenet().fo();
    QCOMPARE(kodok(elokNevKezdettel(c, QStringLiteral("k"), 200)), (QList<int>{1, 2, 3, 4, 5}));
    // Five live names begin with K, so just the limit brings the count down to 2.
    QCOMPARE(elokNevKezdettel(c, QStringLiteral("K"), 2).recordCount(), 2);
    QCOMPARE(kodok(elokNevKezdettel(c, QStringLiteral("o'b"), 200)), (QList<int>{7, 8}));
    QCOMPARE(elokNevKezdettel(c, QStringLiteral("Q"), 200).recordCount(), 0);
    // An accented letter is a letter of its own here: Alfa and Alpha begin with a plain A and are
    // not found.
    QCOMPARE(elokNevKezdettel(c, QStringLiteral("Á"), 200).recordCount(), 0);
}

void TestClientMerge::mergeMovesWhatFollowsTheClient() {
    db::Connection& c = munkamenet().fo();
    const QString szerz =
        QStringLiteral("INSERT INTO szerzek (\"Szerződéssorszám\", SZERZODO, BIZTOTT) VALUES (?, ?, ?)");
    // The three contracts cover the cases of a move: client 2 in both roles, the kept client
    // beside client 3, and client 4, who is not merged, beside client 2.
    c.execute(szerz, {100, 2, 2});
    c.execute(szerz, {101, 1, 3});
    c.execute(szerz, {102, 4, 2});
    c.execute(QStringLiteral("INSERT INTO D_IKTAT (FNEV, UGYFELKOD) VALUES ('1', 2), ('2', 4)"));
    c.execute(QStringLiteral("INSERT INTO D_UgyfelUzkot (UgyfelID, UkKod, UzkotResz) VALUES (2, 11, 100)"));

    // the log line names the clerk handed in, whoever the session holds
    QCOMPARE(ugyfelekOsszevonasa(c, 1, {2, 3, 1, 2}, QStringLiteral("Minta Mária"), 42), 2);
    // The list handed in held the kept client 1 and client 2 twice. Neither counts: two clients
    // were merged, and client 1 must not end up deleted by its own merge.
    QCOMPARE(ertek(c, QStringLiteral("SELECT COUNT(*) FROM Ugyfel WHERE torolt = 1 AND UGKOD IN (2, 3)")), 2);
    QCOMPARE(ertek(c, QStringLiteral("SELECT COALESCE(torolt, 0) FROM Ugyfel WHERE UGKOD = 1")), 0);
    const db::ResultSet sz =
        c.query(QStringLiteral("SELECT SZERZODO, BIZTOTT FROM szerzek ORDER BY \"Szerződéssorszám\""));
    QCOMPARE(sz.at(0, 0).toInt(), 1);
    QCOMPARE(sz.at(0, 1).toInt(), 1);
    QCOMPARE(sz.at(1, 0).toInt(), 1);
    QCOMPARE(sz.at(1, 1).toInt(), 1);
    QCOMPARE(sz.at(2, 0).toInt(), 4);  // the policyholder not merged stays
    QCOMPARE(sz.at(2, 1).toInt(), 1);
    QCOMPARE(ertek(c, QStringLiteral("SELECT UGYFELKOD FROM D_IKTAT WHERE FNEV = '1'")), 1);
    QCOMPARE(ertek(c, QStringLiteral("SELECT UGYFELKOD FROM D_IKTAT WHERE FNEV = '2'")), 4);
    // the merged client keeps its own agent rows
    QCOMPARE(ertek(c, QStringLiteral("SELECT COUNT(*) FROM D_UgyfelUzkot WHERE UgyfelID = 2")), 1);

    const db::ResultSet log =
        c.query(QStringLiteral("SELECT Idopont, Felhasznalo, FelhID, Esemeny FROM D_log"));
    // One line stands for the whole merge, not one for each merged client.
    QCOMPARE(log.recordCount(), 1);
    QVERIFY(!log.at(0, 0).isNull());
    QCOMPARE(log.at(0, 1).toString(), QStringLiteral("Minta Mária"));
    QCOMPARE(log.at(0, 2).toInt(), 42);
    QVERIFY(log.at(0, 3).toString().contains(QStringLiteral("2, 3")));

    // The merged clients are no candidates any more, and a second run changes nothing.
    QCOMPARE(kodok(jeloltek(c, 1, QStringLiteral("Kovács János"), GyujtesiSzabaly::AzonosNev, QString())),
             QList<int>());
    // Clients 2 and 3 are deleted by now, so the count is 0, and a merge that moves nobody leaves
    // no log line.
    QCOMPARE(ugyfelekOsszevonasa(c, 1, {2, 3}, kNev, test::kFelhasznalo), 0);
    QCOMPARE(ertek(c, QStringLiteral("SELECT COUNT(*) FROM D_log")), 1);
}

void TestClientMerge::mergeIsOneTransaction() {
    db::Connection& c = munkamenet().fo();
    // A table that refuses the kept client's code makes the second statement set fail.
    if (!c.hasTable(QStringLiteral("CSEKK_FEJ")))
        c.execute(
            QStringLiteral("CREATE TABLE CSEKK_FEJ (ID INTEGER, UGYFELKOD INTEGER CHECK (UGYFELKOD <> 1))"));
    // This row belongs to client 3, so moving it to client 1 runs into the CHECK. The contract
    // below has 2 and 3 in its two roles, so a part of the merge that stayed behind would show in
    // either column.
    c.execute(QStringLiteral("INSERT INTO CSEKK_FEJ (ID, UGYFELKOD) VALUES (1, 3)"));
    c.execute(
        QStringLiteral("INSERT INTO szerzek (\"Szerződéssorszám\", SZERZODO, BIZTOTT) VALUES (100, 2, 3)"));
    QVERIFY_THROWS_EXCEPTION(db::DbError, ugyfelekOsszevonasa(c, 1, {2, 3}, kNev, test::kFelhasznalo));
    QCOMPARE(ertek(c, QStringLiteral("SELECT COUNT(*) FROM Ugyfel WHERE torolt = 1")), 1);  // client 6 only
    QCOMPARE(ertek(c, QStringLiteral("SELECT SZERZODO FROM szerzek")), 2);
    QCOMPARE(ertek(c, QStringLiteral("SELECT BIZTOTT FROM szerzek")), 3);
    QCOMPARE(ertek(c, QStringLiteral("SELECT COUNT(*) FROM D_log")), 0);
    // A transaction left open would take in whatever this connection does next.
    QVERIFY(!c.inTransaction());
}

void TestClientMerge::mergeIntoADeletedClientIsRefused() {
    db::Connection& c = munkamenet().fo();
    c.execute(
        QStringLiteral("INSERT INTO szerzek (\"Szerződéssorszám\", SZERZODO, BIZTOTT) VALUES (100, 2, 2)"));
    // Client 6 is deleted and 999 does not exist. Both are refused as the client to keep, and the
    // contract of client 2 stays where it was.
    QVERIFY_THROWS_EXCEPTION(db::DbError, ugyfelekOsszevonasa(c, 6, {2}, kNev, test::kFelhasznalo));
    QVERIFY_THROWS_EXCEPTION(db::DbError, ugyfelekOsszevonasa(c, 999, {2}, kNev, test::kFelhasznalo));
    QCOMPARE(ertek(c, QStringLiteral("SELECT SZERZODO FROM szerzek")), 2);
    QCOMPARE(ertek(c, QStringLiteral("SELECT COALESCE(torolt, 0) FROM Ugyfel WHERE UGKOD = 2")), 0);
}

// Two clerks at once: one merges client 3 into client 1, the other client 1 into client 2, each
// having read its kept client before either writes (on the server). No contract ends on a deleted
// client: the merge into client 1 is refused when client 1 went first, or the second merge takes
// the contracts moved onto client 1 along.
void TestClientMerge::crossingMergesAtOnce() {
    db::Connection& c = munkamenet().fo();
    const QString szerz =
        QStringLiteral("INSERT INTO szerzek (\"Szerződéssorszám\", SZERZODO, BIZTOTT) VALUES (?, ?, ?)");
    c.execute(szerz, {100, 3, 3});
    c.execute(szerz, {101, 1, 1});
    const QString text = test::lastConnectionText();
    // One count for each of the two clerks, who share the latch.
    std::latch read(2);
    const auto clerk = [&](int kept, int merged) {
        // The two codes are captured by copy because they are parameters of the outer lambda,
        // which has returned by the time the job runs. The rest lives in the test function and can
        // be held by reference.
        return [&, kept, merged] {
            db::Connection w;
            w.open(text);
            test::meetBefore(w, read, QStringLiteral("UPDATE Ugyfel"));
            ugyfelekOsszevonasa(w, kept, {merged}, kNev, test::kFelhasznalo);
        };
    };
    QStringList failures = test::runTogether({clerk(1, 3), clerk(2, 1)});
    failures.removeAll(QString());
    // One merge may be refused, but not both: at least one clerk must get through.
    QVERIFY(failures.size() <= 1);
    if (!failures.isEmpty()) {
        QVERIFY2(
            failures.first().contains(QStringLiteral("(kódja: 1) már nem szerepel az élő ügyfelek között")),
            qPrintable(failures.first()));
        QCOMPARE(ertek(c, QStringLiteral("SELECT COALESCE(torolt, 0) FROM Ugyfel WHERE UGKOD = 3")), 0);
    }
    // Either role counts. If both merges succeed, contracts 100 and 101 end on client 2. If the
    // one into client 1 is refused, 100 stays with client 3, who is still live, and 101 goes to
    // client 2.
    QCOMPARE(
        ertek(c, QStringLiteral("SELECT COUNT(*) FROM szerzek S JOIN Ugyfel U ON U.UGKOD IN (S.SZERZODO, "
                                "S.BIZTOTT) WHERE U.torolt = 1")),
        0);
}

QTEST_MAIN(TestClientMerge)
#include "tst_clientmerge.moc"
