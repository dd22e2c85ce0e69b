// Two workstations change one master-data record, on both backends: each read the record as its
// window lists it; the first one's store goes through, the second one's, over the version it read,
// is refused naming the record and stores nothing; read again, it goes through. One table of the
// editors that store a listed record back: agents, insurers, modes, financiers.
#include "agenttestkit.h"
#include "db/rowversion.h"
#include "masterdata/agenteditordata.h"
#include "masterdata/agentrecord.h"
#include "masterdata/financierrecord.h"
#include "masterdata/insurerrecord.h"
#include "masterdata/moderecord.h"

#include <QTest>
#include <functional>

using namespace kelvora;
using namespace kelvora::masterdata;

namespace {

// One editor: the record it works on (key 1, stored as "Régi"), the version its window reads,
// its store of a new name over a version, the stored name, and how a refusal names the record.
struct Editor {
    std::function<void(db::Connection&)> seed;
    std::function<qint64(db::Connection&)> read;
    std::function<void(db::Connection&, const QString&, qint64)> store;
    QString nameQuery;
    QString record;  // with %1 for the name the store was given
};

// The version of the first row of a listed result set whose `key` column is 1.
qint64 listed(const db::ResultSet& rs, const QString& key) {
    for (int r = 0; r < rs.recordCount(); ++r)
        if (rs.at(r, key).toInt() == 1) return rs.at(r, QStringLiteral("row_version")).toLongLong();
    return -2;
}

QHash<QString, Editor> editors() {
    QHash<QString, Editor> e;
    e.insert(QStringLiteral("agent"),
             {[](db::Connection& c) {
                  c.execute(QStringLiteral(
                      "INSERT INTO Uzkot (UKKOD, UKNEV, \"ÜkKódRégi\") VALUES (1, 'Régi', 'R1')"));
              },
              [](db::Connection& c) { return listed(uzletkotoCsoporttal(c, 1), QStringLiteral("UKKOD")); },
              [](db::Connection& c, const QString& nev, qint64 v) {
                  UzletkotoMezok m = uzletkotoMezokRekordbol(uzletkotoCsoporttal(c, 1));
                  m.ukNev = nev;
                  if (uzletkotoModositas(c, m, 1, v).allapot != MentesEredmeny::Mentve)
                      throw db::DbError(QStringLiteral("not stored"));
              },
              QStringLiteral("SELECT UKNEV FROM Uzkot WHERE UKKOD = 1"), QStringLiteral("„%1” üzletkötő")});
    e.insert(QStringLiteral("insurer"),
             {[](db::Connection& c) {
                  c.execute(QStringLiteral(
                      "INSERT INTO Biztosit (BiztKod, BiztNeve, LevCim) VALUES (1, 'Régi', 'Cím')"));
              },
              [](db::Connection& c) { return listed(biztositoLista(c), QStringLiteral("BiztKod")); },
              [](db::Connection& c, const QString& nev, qint64 v) {
                  BiztositoAdat a;
                  a.nev = nev;
                  a.cim = QStringLiteral("Cím");
                  a.foBiztosito = QStringLiteral("X");
                  a.fizetesiHatarido = QStringLiteral("8");
                  a.rowVersion = v;
                  biztositoModosit(c, 1, a);
              },
              QStringLiteral("SELECT BiztNeve FROM Biztosit WHERE BiztKod = 1"),
              QStringLiteral("„%1” biztosító")});
    e.insert(
        QStringLiteral("mode"),
        {[](db::Connection& c) {
             c.execute(
                 QStringLiteral("INSERT INTO Modozat (ModKod, MODNEVE, MODBIZT) VALUES (1, 'Régi', 7)"));
         },
         [](db::Connection& c) { return listed(biztositoModozatai(c, 7), QStringLiteral("ModKod")); },
         [](db::Connection& c, const QString& nev, qint64 v) {
             ModozatAdat a;
             a.megnevezes = nev;
             a.evfordulo = 0;
             a.jutalek = {QStringLiteral("20"), QStringLiteral("10"), {}, {}, {}, {}};
             a.rowVersion = v;
             modozatMent(c, a, false, 7, 1);
         },
         QStringLiteral("SELECT MODNEVE FROM Modozat WHERE ModKod = 1"), QStringLiteral("„%1” módozat")});
    e.insert(
        QStringLiteral("financier"),
        {[](db::Connection& c) {
             c.execute(QStringLiteral("INSERT INTO Finanszirozok (FinNeve, FinCime) VALUES ('Régi', 'Cím')"));
         },
         [](db::Connection& c) { return listed(finanszirozoLista(c), QStringLiteral("ID")); },
         [](db::Connection& c, const QString& nev, qint64 v) {
             finanszirozoMent(c, 1, nev, QStringLiteral("Cím"), v);
         },
         QStringLiteral("SELECT FinNeve FROM Finanszirozok WHERE ID = 1"),
         QStringLiteral("„%1” finanszírozó")});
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
        for (const char* e : {"agent", "insurer", "mode", "financier"})
            QTest::newRow(e) << QString::fromUtf8(e);
    }
    void laterStoreIsRefused() {
        QFETCH(QString, editor);
        const Editor e = editors().value(editor);
        db::Connection& setup = test::freshAgentSession();
        e.seed(setup);
        db::Connection first, second;
        first.open(setup.connectionText());
        second.open(setup.connectionText());
        const qint64 readFirst = e.read(first);
        const qint64 readSecond = e.read(second);
        QCOMPARE(readFirst, 0);
        QCOMPARE(readSecond, 0);
        auto name = [&] { return setup.scalar(e.nameQuery).toString(); };

        e.store(first, QStringLiteral("Első"), readFirst);
        QCOMPARE(name(), QStringLiteral("Első"));
        try {
            e.store(second, QStringLiteral("Második"), readSecond);
            QFAIL("the later store went through");
        } catch (const db::RowChanged& x) {
            QCOMPARE(x.record(), e.record.arg(QStringLiteral("Második")));
        }
        QCOMPARE(name(), QStringLiteral("Első"));
        QVERIFY(!second.inTransaction());

        // read again, the second workstation's store goes through; the first one's next store,
        // over the version its own store left, is refused in turn
        const qint64 again = e.read(second);
        QVERIFY(again > readSecond);
        e.store(second, QStringLiteral("Második"), again);
        QCOMPARE(name(), QStringLiteral("Második"));
        QVERIFY_THROWS_EXCEPTION(db::RowChanged, e.store(first, QStringLiteral("Harmadik"), again));
        QCOMPARE(name(), QStringLiteral("Második"));
    }
};

QTEST_MAIN(TestMasterdataVersions)
#include "tst_masterdataversions.moc"
