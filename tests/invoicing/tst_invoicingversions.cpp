// Two workstations change one record of the invoicing master data, on both backends: each read it
// as its window lists it; the later store, over the version it read, is refused naming the record
// and stores nothing; read again, it goes through. One table of the editors: code-table entries
// and kinds, articles, the company data and its bank accounts.
#include "common/invoicing/codetables.h"
#include "common/invoicing/companydata.h"
#include "invoicing/articlestore.h"
#include "invoicingfixture.h"
#include "versionedstore.h"

#include <QTest>

using namespace kelvora;
using namespace kelvora::invoicing;

namespace {

// Builds the table that drives laterStoreIsRefused, keyed by editor name. Each entry holds, in
// this order: a lambda that inserts the starting row, one that reads its row version the way the
// window's list does, one that stores a new name over a given version, the query that reads the
// stored name back, and the text naming the record, with %1 for its name.
QHash<QString, test::VersionedStore> editors() {
    QHash<QString, test::VersionedStore> e;
    e.insert(
        QStringLiteral("code entry"),
        {[](db::Connection& c) {
             // Id 9001 and kind 3 tie this entry together: the listing, the store and the closing
             // SELECT must use the same values, or they would look at another row.
             c.execute(
                 QStringLiteral("INSERT INTO szotar (AZON, TKOD, KOD, NEV) VALUES (9001, '3', 'R', 'Régi')"));
         },
         [](db::Connection& c) {
             return test::listedVersion(szotarTetelLista(c, 3), QStringLiteral("AZON"), 9001);
         },
         [](db::Connection& c, const QString& nev, qint64 v) {
             // The code stays 'R' as inserted, so the name is what differs between two stores.
             SzotarBevitel b{QStringLiteral("R"), nev, {}, 0, {}, {}};
             szotarTetelMent(c, 9001, 3, {b, v}, SzotarErtekek{});
         },
         QStringLiteral("SELECT NEV FROM szotar WHERE AZON = 9001"), QStringLiteral("„%1” szótártétel")});
    e.insert(QStringLiteral("code kind"),
             {[](db::Connection& c) {
                  c.execute(QStringLiteral("INSERT INTO szotartipus (AZON, NEV) VALUES (9001, 'Régi')"));
              },
              [](db::Connection& c) {
                  return test::listedVersion(szotarTipusLista(c), QStringLiteral("AZON"), 9001);
              },
              [](db::Connection& c, const QString& nev, qint64 v) {
                  // The version travels with the new name in one braced argument, so the store can
                  // compare it with the row's current one.
                  szotarTipusMent(c, 9001, {nev, v});
              },
              QStringLiteral("SELECT NEV FROM szotartipus WHERE AZON = 9001"),
              QStringLiteral("„%1” szótártípus")});
    e.insert(QStringLiteral("article"),
             {[](db::Connection& c) {
                  c.execute(
                      QStringLiteral(
                          "INSERT INTO d_cikk (AZON, MEGN, SZJ, AFA, AR) VALUES (1, 'Régi', '1', ?, 5)"),
                      {test::kAfa27});
              },
              [](db::Connection& c) { return test::listedVersion(articleList(c), QStringLiteral("AZON")); },
              [](db::Connection& c, const QString& nev, qint64 v) {
                  // The fields repeat the inserted row (SZJ '1', the same AFA, price 5) except for
                  // the name.
                  Article a;
                  a.azon = 1;
                  a.megn = nev;
                  a.szj = QStringLiteral("1");
                  a.afa = test::kAfa27;
                  a.ar = QStringLiteral("5");
                  int stored = 0;
                  // saveArticle reports a failure through its result, so a result that is not ok
                  // becomes an exception here; otherwise an article that was not stored would pass
                  // for a stored one.
                  if (!saveArticle(c, {a, v}, stored).ok()) throw db::DbError(QStringLiteral("not stored"));
              },
              QStringLiteral("SELECT MEGN FROM d_cikk WHERE AZON = 1"), QStringLiteral("„%1” cikk")});
    e.insert(
        QStringLiteral("bank account"),
        {[](db::Connection& c) {
             c.execute(QStringLiteral("INSERT INTO bankszla (AZON, BANK, BSZLASZ) VALUES (1, 40, 'Régi')"));
         },
         [](db::Connection& c) {
             // 40 is the BANK value of the inserted row; the list is asked for by it, and the
             // store below passes it again.
             return test::listedVersion(bankszamlaLista(c, 40), QStringLiteral("AZON"));
         },
         [](db::Connection& c, const QString& szam, qint64 v) {
             bankszamlaMent(c, 1, 40, szam, QStringLiteral("0"), v);
         },
         QStringLiteral("SELECT BSZLASZ FROM bankszla WHERE AZON = 1"), QStringLiteral("„%1” bankszámla")});
    e.insert(QStringLiteral("company"),
             {[](db::Connection& c) {
                  c.execute(
                      QStringLiteral("INSERT INTO CEG (NEV, IRSZ, VAROS, CIM, ADOSZAM) VALUES ('Régi', "
                                     "'1111', 'Budapest', 'Fő utca 1.', '12345678-2-41')"));
              },
              [](db::Connection& c) {
                  const db::ResultSet r = cegAdatok(c);
                  // -2 marks a missing row and stays distinct from -1, which companyMadeMeanwhile
                  // passes when no company row was found.
                  return r.recordCount() ? r.at(0, db::rowVersionColumn()).toLongLong() : -2;
              },
              [](db::Connection& c, const QString& nev, qint64 v) {
                  CegAdat a;
                  a.nev = nev;
                  a.irsz = QStringLiteral("1111");
                  a.varos = QStringLiteral("Budapest");
                  a.cim = QStringLiteral("Fő utca 1.");
                  a.adoszam = QStringLiteral("12345678-2-41");
                  cegMent(c, {a, v});
              },
              QStringLiteral("SELECT NEV FROM CEG"), QStringLiteral("„%1” cég")});
    return e;
}

}  // namespace

class TestInvoicingVersions : public QObject {
    Q_OBJECT

  private slots:
    // Rows added here are global test data: Qt Test runs every test function once per row, so
    // laterStoreIsRefused runs once for each pairing of such a row with an editor.
    void initTestCase_data() { test::addBackendRows(); }
    void initTestCase() { test::invoicingRegisztral(); }

    void laterStoreIsRefused_data() {
        QTest::addColumn<QString>("editor");
        // These names must match the keys in editors(): QHash::value returns a default-constructed
        // entry for an unknown key instead of failing.
        for (const char* e : {"code entry", "code kind", "article", "company", "bank account"})
            QTest::newRow(e) << QString::fromUtf8(e);
    }
    void laterStoreIsRefused() {
        QFETCH(QString, editor);
        resetMunkamenet();
        munkamenet().FoKapcsolat = test::openFresh();
        test::checkTwoWorkstations(editors().value(editor), test::conn());
    }

    // A company row made by another workstation after this one found none is not stored over.
    void companyMadeMeanwhile() {
        resetMunkamenet();
        munkamenet().FoKapcsolat = test::openFresh();
        db::Connection& c = test::conn();
        QCOMPARE(cegAdatok(c).recordCount(), 0);
        // A second connection to the same database, opened from the first one's connection text,
        // plays the other workstation.
        db::Connection other;
        other.open(c.connectionText());
        CegAdat a;
        a.nev = QStringLiteral("Másik");
        // Version -1 says that no row was read. That still holds for this first store, so it
        // creates the company.
        cegMent(other, {a, -1});
        a.nev = QStringLiteral("Ez");
        // The same -1 is now out of date, because a row exists, so the store must throw
        // RowChanged.
        QVERIFY_THROWS_EXCEPTION(db::RowChanged, cegMent(c, {a, -1}));
        // The name shows that the first row was not overwritten, and the count below that no
        // second row was added beside it.
        QCOMPARE(c.scalar(QStringLiteral("SELECT NEV FROM CEG")).toString(), QStringLiteral("Másik"));
        QCOMPARE(c.scalar(QStringLiteral("SELECT COUNT(*) FROM CEG")).toInt(), 1);
    }
};

// The moc include that follows is needed because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TestInvoicingVersions)
#include "tst_invoicingversions.moc"
