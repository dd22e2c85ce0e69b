// Two workstations change one master-data record, on both backends: each read the record as its
// window lists it; the first one's store goes through, the second one's, over the version it read,
// is refused naming the record and stores nothing; read again, it goes through. One table of the
// editors that store a listed record back: agents, insurers, modes, financiers.
#include "agenttestkit.h"
#include "db/rowversion.h"
#include "masterdata/agenteditordata.h"
#include "masterdata/agentrates.h"
#include "masterdata/agentrecord.h"
#include "masterdata/financierrecord.h"
#include "masterdata/insurerrecord.h"
#include "masterdata/moderecord.h"
#include "masterdata/yearkey.h"
#include "versionedstore.h"

#include <QTest>

using namespace kelvora;
using namespace kelvora::masterdata;

namespace {

using Editor = test::VersionedStore;
using test::listedVersion;

// Each entry holds, in this order, a step that stores record 1, one that reads its version as the
// window lists it, one that stores a new name over a given version, a query for the stored name,
// and the text by which a refusal names the record, with %1 for the name.
QHash<QString, Editor> editors() {
    QHash<QString, Editor> e;
    e.insert(
        QStringLiteral("agent"),
        {[](db::Connection& c) {
             c.execute(
                 QStringLiteral("INSERT INTO Uzkot (UKKOD, UKNEV, \"ÜkKódRégi\") VALUES (1, 'Régi', 'R1')"));
         },
         [](db::Connection& c) { return listedVersion(uzletkotoCsoporttal(c, 1), QStringLiteral("UKKOD")); },
         [](db::Connection& c, const QString& nev, qint64 v) {
             // Reads the whole record again and changes only the name. The version passed on is
             // still the caller's, so an old one is refused although the data is fresh.
             UzletkotoMezok m = uzletkotoMezokRekordbol(uzletkotoCsoporttal(c, 1));
             m.ukNev = nev;
             // This store also reports failure through its result. Turning each result other than
             // Mentve into an exception keeps an unsaved agent from passing as stored.
             if (uzletkotoModositas(c, m, 1, v).allapot != MentesEredmeny::Mentve)
                 throw db::DbError(QStringLiteral("not stored"));
         },
         QStringLiteral("SELECT UKNEV FROM Uzkot WHERE UKKOD = 1"), QStringLiteral("„%1” üzletkötő")});
    e.insert(QStringLiteral("insurer"),
             {[](db::Connection& c) {
                  c.execute(QStringLiteral(
                      "INSERT INTO Biztosit (BiztKod, BiztNeve, LevCim) VALUES (1, 'Régi', 'Cím')"));
              },
              [](db::Connection& c) { return listedVersion(biztositoLista(c), QStringLiteral("BiztKod")); },
              [](db::Connection& c, const QString& nev, qint64 v) {
                  // Starts from an empty record, so each value the store needs is set here. The
                  // seeded row has no main insurer, and this supplies a code for it.
                  BiztositoAdat a;
                  a.nev = nev;
                  a.cim = QStringLiteral("Cím");
                  a.foBiztosito = QStringLiteral("X");
                  a.fizetesiHatarido = QStringLiteral("8");
                  biztositoModosit(c, 1, {a, v});
              },
              QStringLiteral("SELECT BiztNeve FROM Biztosit WHERE BiztKod = 1"),
              QStringLiteral("„%1” biztosító")});
    e.insert(
        QStringLiteral("mode"),
        {[](db::Connection& c) {
             c.execute(
                 QStringLiteral("INSERT INTO Modozat (ModKod, MODNEVE, MODBIZT) VALUES (1, 'Régi', 7)"));
         },
         [](db::Connection& c) { return listedVersion(biztositoModozatai(c, 7), QStringLiteral("ModKod")); },
         [](db::Connection& c, const QString& nev, qint64 v) {
             // The 7 passed to the store is the MODBIZT of the seeded row and the 1 its ModKod,
             // the same 7 the list is read by.
             ModozatAdat a;
             a.megnevezes = nev;
             a.evfordulo = 0;
             a.jutalek = {QStringLiteral("20"), QStringLiteral("10"), {}, {}, {}, {}};
             modozatMent(c, {a, v}, false, 7, 1);
         },
         QStringLiteral("SELECT MODNEVE FROM Modozat WHERE ModKod = 1"), QStringLiteral("„%1” módozat")});
    e.insert(
        QStringLiteral("financier"),
        {[](db::Connection& c) {
             // No ID is given, so the database assigns it. The store and the query count on it
             // being 1, which holds only in a fresh database.
             c.execute(QStringLiteral("INSERT INTO Finanszirozok (FinNeve, FinCime) VALUES ('Régi', 'Cím')"));
         },
         [](db::Connection& c) { return listedVersion(finanszirozoLista(c), QStringLiteral("ID")); },
         [](db::Connection& c, const QString& nev, qint64 v) {
             finanszirozoMent(c, 1, nev, QStringLiteral("Cím"), v);
         },
         QStringLiteral("SELECT FinNeve FROM Finanszirozok WHERE ID = 1"),
         QStringLiteral("„%1” finanszírozó")});
    return e;
}

// A sub-row an editor lists with its parent and stores back on its own: the value the store
// writes, and how the refusal names the row.
struct SubRowStore {
    std::function<void(db::Connection&)> seed;
    std::function<qint64(db::Connection&)> read;
    // Takes the new value and the version it was read with, and throws db::RowChanged when the row
    // has moved on since.
    std::function<void(db::Connection&, double, qint64)> store;
    QString valueQuery;
    // The full text of the refusal, compared as it stands. Unlike the editors' table it has no
    // placeholder, because the store changes a number and not the row's name.
    QString record;
};

// Keyed by the names of the data rows in laterSubRowStoreIsRefused_data. A key found on one side
// only would give an empty entry whose functions cannot be called.
QHash<QString, SubRowStore> subRows() {
    QHash<QString, SubRowStore> e;
    e.insert(
        QStringLiteral("mode term rate"),
        {[](db::Connection& c) {
             c.execute(
                 QStringLiteral("INSERT INTO D_MODJUT (AZON, MODOZAT, EV, KOTES, FENNTART, KKOTES, "
                                "KFENNTART) VALUES (1, 1, 10, 5, 0, 0, 0)"));
         },
         [](db::Connection& c) { return listedVersion(evKulcsok(c, 1), QStringLiteral("AZON")); },
         [](db::Connection& c, double kotes, qint64 v) {
             // The year stays 10 in both stores and only the rate changes, so the refusal can name
             // the row as the 10-year term.
             evKulcsMent(c, {{QStringLiteral("10"), QString::number(kotes), {}, {}, {}}, v}, false, 1, 1);
         },
         QStringLiteral("SELECT KOTES FROM D_MODJUT WHERE AZON = 1"),
         QStringLiteral("10 éves tartam jutalékkulcsa")});
    e.insert(QStringLiteral("mode MLM band"),
             {[](db::Connection& c) {
                  c.execute(QStringLiteral(
                      "INSERT INTO d_mlm_modjutalek (id, ev, faktor, modozat) VALUES (1, 3, 5, 1)"));
              },
              [](db::Connection& c) { return listedVersion(mlmSavok(c, 1), QStringLiteral("id")); },
              [](db::Connection& c, double faktor, qint64 v) {
                  // The year is kept at 3 for the same reason: it is what identifies the band in
                  // the refusal.
                  MlmSavAdat a;
                  a.ev = QStringLiteral("3");
                  a.faktor = QString::number(faktor);
                  mlmSavMent(c, {a, v}, false, 1, 1);
              },
              QStringLiteral("SELECT faktor FROM d_mlm_modjutalek WHERE id = 1"),
              QStringLiteral("3. évi MLM jutalékkulcs")});
    e.insert(QStringLiteral("agent rates"),
             {[](db::Connection& c) {
                  c.execute(QStringLiteral(
                      "INSERT INTO Uzkot (UKKOD, UKNEV, \"ÜkKódRégi\") VALUES (1, 'Régi', 'R1')"));
              },
              [](db::Connection& c) { return biztJutUzletkotoVerzio(c, 1); },
              [](db::Connection& c, double casco, qint64 v) {
                  BiztJutUjSor sor;
                  sor.foBiztosito = 1;
                  sor.cascoJut = QString::number(casco);
                  sor.ervTol = QStringLiteral("2026.01.01");
                  // A refusal reported through the result is raised as an exception here too, so
                  // it cannot be taken for a finished store.
                  if (biztJutRogzites(c, 1, {sor, v}).allapot != BiztJutMentes::Mentve)
                      throw db::DbError(QStringLiteral("not stored"));
              },
              QStringLiteral("SELECT MAX(CascoSzazal) FROM D_UzKotJutSzBizt WHERE UkKod = 1"),
              QStringLiteral("„Régi” üzletkötő jutalékkulcsai")});
    return e;
}

}  // namespace

class TestMasterdataVersions : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase_data() { test::addBackendRows(); }
    void initTestCase() {
        test::freshDataFolder();
        test::registerAgentTestSchema();
    }

    void laterStoreIsRefused_data() {
        QTest::addColumn<QString>("editor");
        // The same text names the data row and looks up the entry in editors(), so a new editor
        // has to be added in both places.
        for (const char* e : {"agent", "insurer", "mode", "financier"})
            QTest::newRow(e) << QString::fromUtf8(e);
    }
    void laterStoreIsRefused() {
        QFETCH(QString, editor);
        test::checkTwoWorkstations(editors().value(editor), test::freshAgentSession());
    }

    // Two workstations listed one sub-row; the later store over that list is refused naming the row
    // and keeps the first one's value; listed again, it goes through.
    void laterSubRowStoreIsRefused_data() {
        QTest::addColumn<QString>("row");
        for (const char* e : {"mode term rate", "mode MLM band", "agent rates"})
            QTest::newRow(e) << QString::fromUtf8(e);
    }
    void laterSubRowStoreIsRefused() {
        QFETCH(QString, row);
        const SubRowStore e = subRows().value(row);
        // The setup connection fills the fresh database, and the two workstations then open that
        // same database through its connection text.
        db::Connection& setup = test::freshAgentSession();
        e.seed(setup);
        db::Connection first, second;
        first.open(setup.connectionText());
        second.open(setup.connectionText());
        // Both versions are read before either side stores. Read after the first store, the second
        // version would be current and nothing would be refused.
        const qint64 readFirst = e.read(first);
        const qint64 readSecond = e.read(second);
        QVERIFY(readFirst >= 0);
        // Reads through the setup connection and not through either workstation, so it shows what
        // the database holds for others.
        auto value = [&] { return setup.scalar(e.valueQuery).toDouble(); };
        e.store(first, 7, readFirst);
        QCOMPARE(value(), 7.0);
        try {
            // The value 8 differs from the first store's 7, so the check after the refusal can
            // tell whose value is in the row.
            e.store(second, 8, readSecond);
            QFAIL("the later store went through");
        } catch (const db::RowChanged& x) {
            QCOMPARE(x.record(), e.record);
        }
        // The refused store must have ended its transaction. One left open would take in the next
        // store on this connection.
        QVERIFY(!second.inTransaction());
        QCOMPARE(value(), 7.0);
        // Reading again fetches the version left by the first store, and over that the same value
        // is accepted.
        e.store(second, 8, e.read(second));
        QCOMPARE(value(), 8.0);
    }
};

QTEST_MAIN(TestMasterdataVersions)
#include "tst_masterdataversions.moc"
