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
#include "versionedstore.h"

#include <QTest>

using namespace kelvora;
using namespace kelvora::masterdata;

namespace {

using Editor = test::VersionedStore;
using test::listedVersion;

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
              [](db::Connection& c) { return listedVersion(biztositoLista(c), QStringLiteral("BiztKod")); },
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
         [](db::Connection& c) { return listedVersion(biztositoModozatai(c, 7), QStringLiteral("ModKod")); },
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
         [](db::Connection& c) { return listedVersion(finanszirozoLista(c), QStringLiteral("ID")); },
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
        test::checkTwoWorkstations(editors().value(editor), test::freshAgentSession());
    }
};

QTEST_MAIN(TestMasterdataVersions)
#include "tst_masterdataversions.moc"
