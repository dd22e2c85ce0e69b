// The commission look-up by contract on both backends: the received and the agents' rows of one
// contract, the client path, and the own-data limit.
#include "commission/entry/contractcommission.h"
#include "commission/entry/contractcommissionwindow.h"
#include "commissionfixture.h"
#include "common/widgets/grid.h"
#include "common/widgets/multicombo.h"
#include "scriptedprompter.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QTest>

namespace tst_contractcommission {

using namespace kelvora;
using namespace kelvora::commission;
using test::ex;

namespace {
// Replaces the search list with a single contract and selects it. The selection sets off the
// look-up that fills the grid and the captions, so the rows must be set first.
void choose(JutKerKtv& w, int sorszam) {
    w.Keresendő->setRows({{QStringLiteral("KTV "), QString::number(sorszam)}});
    w.Keresendő->setListIndex(0);
}
}  // namespace

// The tests drive the window through its widgets and read the grid back, where row 0 holds the
// headings. Contract 1 has two received and two agents' rows; contract 2 has none.
class TestContractCommission : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase_data() { test::addBackendRows(); }
    void initTestCase() { test::registerCommissionTestModules(); }
    void init() {
        test::freshCommissionSession();
        test::addAgent(100, "Kovács Ödön", "K1");
        test::addAgent(101, "Nagy Éva", "N1");
        test::addClient(50, "Kiss Anna");
        test::addClient(60, "Tóth Béla");
        test::addInsurer(5, "Allianz");
        test::addMode(10, "Casco", 10.0, 4.0, 0);
        test::addContract({});
        test::Szerzodes b;
        b.sorszam = 2;
        b.ktv = QStringLiteral("KTV-2");
        b.szerzodo = 60;
        // Client 50 is only the insured here but the policyholder of contract 1, so a search by
        // this client must find both.
        b.biztott = 50;
        b.uzkoto1 = 101;
        test::addContract(b);
        ex("INSERT INTO jutprinc (\"SzerződésSorszáma\", JUTTIPUS, EVESDIJ, JUTALAP, SZAZALEK, OSSZEG, "
           "TERHKEZD, "
           "TERHVEGE, KIFIZETVE, KIFIZDAT, KOTOTTE) VALUES (1, 1, 12000, 12000, 10.5, 1260, ?, ?, 0, NULL, "
           "100)",
           {QDate(2023, 3, 1), QDate(2024, 2, 29)});
        // KIFIZETVE and the concluding agent are null here on purpose, to show how empty fields
        // are listed.
        ex("INSERT INTO jutprinc (\"SzerződésSorszáma\", JUTTIPUS, OSSZEG, KIFIZETVE, KIFIZDAT, KOTOTTE) "
           "VALUES (1, 3, 50, NULL, ?, NULL)",
           {QDate(2024, 4, 2)});
        ex("INSERT INTO Jutalek (\"szerződéssorszáma\", JuTipus, JuOssz, JuUkKod, JuKifDat, JuTERHK) "
           "VALUES (1, 3, 400, 100, ?, ?)",
           {QDate(2024, 5, 1), QDate(2023, 3, 1)});
        ex("INSERT INTO Jutalek (\"szerződéssorszáma\", JuTipus, JuOssz, JuUkKod) VALUES (1, 5, 10, 101)");
    }

    void agentsCommissionAtOpening() {
        JutKerKtv w;
        QVERIFY(!w.Céges->isChecked());
        // isHidden() is used because the window is never shown: isVisible() would be false for
        // every widget in it.
        QVERIFY(w.KeresettÜgyfél->isHidden());
        QCOMPARE(w.Lista->cols(), 11);
        QCOMPARE(w.Lista->textMatrix(0, 9), QStringLiteral("Főüzletkötő"));
        choose(w, 1);
        Racs& g = *w.Lista;
        QCOMPARE(g.rows(), 3);
        // The row added last has neither a payment date nor a period start. It comes first and is
        // marked as unpaid.
        QCOMPARE(g.textMatrix(1, 0), QStringLiteral("Ez titok"));  // newest first
        QCOMPARE(g.textMatrix(1, 7), QStringLiteral("Nem"));
        QCOMPARE(g.textMatrix(1, 9), QStringLiteral("Nagy Éva"));
        QCOMPARE(g.textMatrix(2, 0), QStringLiteral("Kötési, számfejtve"));
        QCOMPARE(g.textMatrix(2, 4), QStringLiteral("400"));
        QCOMPARE(g.textMatrix(2, 5), QStringLiteral("2023.03.01"));
        QCOMPARE(g.textMatrix(2, 7), QStringLiteral("Igen"));
        QCOMPARE(g.textMatrix(2, 8), QStringLiteral("2024.05.01"));
        QCOMPARE(w.ÜgyfélNeve->text(), QStringLiteral("Kiss Anna - 9021 Győr, Fő u. 1."));
        QCOMPARE(w.SzerzKezd->text(), QStringLiteral("2023.03.01"));
        QCOMPARE(w.Módozat->text(), QStringLiteral("Allianz - Casco"));
    }

    void receivedCommissionByTheBox() {
        JutKerKtv w;
        choose(w, 1);
        // The click switches from the agents' rows to the received ones and reloads the contract
        // already chosen; a second click below switches back.
        w.Céges->click();
        Racs& g = *w.Lista;
        QCOMPARE(g.rows(), 3);
        QCOMPARE(g.textMatrix(1, 0), QStringLiteral("Elvileg ilyen típusú jutalék nem létezik"));
        QCOMPARE(g.textMatrix(1, 7), QStringLiteral("Igen"));  // an empty KIFIZETVE
        QCOMPARE(g.textMatrix(1, 8), QStringLiteral("2024.04.02"));
        QCOMPARE(g.textMatrix(1, 9), QString());  // no concluding agent
        QCOMPARE(g.textMatrix(2, 0), QStringLiteral("Kötési"));
        QCOMPARE(g.textMatrix(2, 3), QStringLiteral("10,5"));
        QCOMPARE(g.textMatrix(2, 4), QStringLiteral("1260"));
        QCOMPARE(g.textMatrix(2, 6), QStringLiteral("2024.02.29"));
        QCOMPARE(g.textMatrix(2, 7), QStringLiteral("Nem"));
        QCOMPARE(g.textMatrix(2, 9), QStringLiteral("Kovács Ödön"));
        // Column 10 holds a number that grows with newer rows, so the larger one belongs on top.
        QVERIFY(g.textMatrix(2, 10).toInt() < g.textMatrix(1, 10).toInt());
        w.Céges->click();
        QCOMPARE(g.textMatrix(1, 0), QStringLiteral("Ez titok"));
        // a contract without rows: headings only
        choose(w, 2);
        // Only the headings remain, but the client caption still changes to that of the new
        // contract.
        QCOMPARE(g.rows(), 1);
        QCOMPARE(g.textMatrix(0, 0), QStringLiteral("Jutalék típusa"));
        QCOMPARE(w.ÜgyfélNeve->text(), QStringLiteral("Tóth Béla - 9021 Győr, Fő u. 1."));
    }

    void ownDataOnly() {
        // Set before the window is built. Agent 101 belongs to contract 2 and also has a
        // commission row on contract 1, yet that contract stays closed: the limit goes by the
        // contract, not by the single row.
        munkamenet().CsakSajatAdat = 101;
        JutKerKtv w;
        choose(w, 2);
        QCOMPARE(w.ÜgyfélNeve->text(), QStringLiteral("Tóth Béla - 9021 Győr, Fő u. 1."));
        choose(w, 1);  // another agent's contract: nothing listed, the captions stay
        QCOMPARE(w.Lista->rows(), 1);
        QCOMPARE(w.ÜgyfélNeve->text(), QStringLiteral("Tóth Béla - 9021 Győr, Fő u. 1."));
    }

    void contractsOfAClient() {
        JutKerKtv w;
        w.KerAdat->setCurrentIndex(4);
        QVERIFY(!w.KeresettÜgyfél->isHidden());
        // The client's ID, 50, stands in the fourth column of the row.
        w.KeresettÜgyfél->setRows({{"Kiss Anna ", "", "", "50", "0"}});
        w.KeresettÜgyfél->setListIndex(0);
        QCOMPARE(w.Keresendő->listCount(), 2);  // policyholder of one, insured of the other
        // Finding the contracts does not select one, so the grid keeps only its headings until the
        // user chooses.
        QCOMPARE(w.Keresendő->listIndex(), -1);
        QCOMPARE(w.Lista->rows(), 1);
        w.KerAdat->setCurrentIndex(0);
        QVERIFY(w.KeresettÜgyfél->isHidden());
        // Going back to another kind of search hides the client box but keeps the contracts
        // already found.
        QCOMPARE(w.Keresendő->listCount(), 2);
    }
};

}  // namespace tst_contractcommission

// The window under test is a widget, so the tests need the QApplication this macro creates.
QTEST_MAIN(tst_contractcommission::TestContractCommission)
#include "tst_contractcommission.moc"
