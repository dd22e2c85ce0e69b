// The commission look-up per contract: the view's events and the window driven under offscreen,
// on both backends.
#include "agenttestkit.h"
#include "common/widgets/grid.h"
#include "common/widgets/multicombo.h"
#include "fieldtablecheck.h"
#include "masterdata/commissionlookup.h"
#include "masterdata/commissionlookupfields.h"
#include "masterdata/commissionlookupwindow.h"
#include "scriptedprompter.h"
#include "windowwaits.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

using namespace kelvora;
using namespace kelvora::masterdata;

namespace {
// Decodes the statement as UTF-8 because the schema has accented column names such as "Sorszám".
// The values in p are bound to the question marks in order, so their count and order must match
// the statement.
void ex(const char* sql, const QVariantList& p = {}) {
    test::fo().execute(QString::fromUtf8(sql), p);
}

// Adds one received commission to contract szerz. The last four columns are fixed for every row,
// and osszeg is stored as given, not worked out from them. Both tipus and ok are variants, so a
// null can be stored too.
void received(int sorszam, int szerz, const QDate& dat, double osszeg, const QVariant& tipus,
              const QVariant& ok) {
    ex("INSERT INTO jutprinc (\"Sorszám\", \"SzerződésSorszáma\", SZAMFDAT, OSSZEG, JUTTIPUS, JutOka, "
       "JUTALAP, SZAZALEK, "
       "EVESDIJ, KOTOTTE) VALUES (?, ?, ?, ?, ?, ?, 10000, 10.5, 12000, 100)",
       {sorszam, szerz, dat, osszeg, tipus, ok});
}

// Adds one agent item. A valid jpri ties it to the received commission with that number; an
// invalid one is stored as a typed null, which leaves the item standing alone. The default kifdat
// is likewise a null date, so items 2 and 3 in init have none and only item 1 has one.
void agentItem(int sorszam, int szerz, const QVariant& jpri, const QDate& dat, double osszeg, int tipus,
               int uk, const QVariant& kifdat = QVariant(QMetaType::fromType<QDate>())) {
    ex("INSERT INTO Jutalek (\"Sorszám\", \"szerződéssorszáma\", \"JPriSorszám\", JuSzfDat, JuOssz, JuTipus, "
       "JuUkKod, "
       "JuAlap, JuSzazal, JuEvesDij, JuKifDat) VALUES (?, ?, ?, ?, ?, ?, ?, 1000, 40, 12000, ?)",
       {sorszam, szerz, jpri.isValid() ? jpri : QVariant(QMetaType::fromType<int>()), dat, osszeg, tipus, uk,
        kifdat});
}

// Takes the keyboard path: the number goes into the box and Return is sent to its line edit, since
// that is the widget that receives typing.
void chooseContract(JutKerKtvUj& w, const QString& ktv) {
    w.Keresendő->setText(ktv);
    QTest::keyClick(w.Keresendő->lineEdit(), Qt::Key_Return);
}
}  // namespace

// Each test starts from the data that init writes: contract 1 with four events and contract 2 with
// none. The expected rows, totals and agent names are all worked out from those few inserts, so a
// changed value there has to be followed through the tests.
class TestCommissionLookup : public QObject {
    Q_OBJECT

  private slots:
    // Rows added here are global test data in Qt Test: init and every test function run once for
    // each of them.
    void initTestCase_data() { test::addBackendRows(); }
    void initTestCase() {
        test::freshDataFolder();
        test::registerAgentTestSchema();
    }
    // Runs before every test function and data row, so a test may change contracts or session
    // settings without undoing it.
    void init() {
        test::freshAgentSession();
        test::addAgent(100, "Kovács Ödön", "K1");
        test::addAgent(101, "Nagy Éva", "N1");
        ex("INSERT INTO ugyfel (UGKOD, UGNEV, UGISZAM, UGVAROS, UGUTCA, torolt) VALUES (50, 'Kiss Anna', "
           "'9021', "
           "'Győr', 'Fő u. 1.', 0)");
        ex("INSERT INTO biztosit (BiztKod, BiztNeve) VALUES (5, 'Allianz')");
        ex("INSERT INTO modozat (ModKod, ModNeve) VALUES (10, 'Casco')");
        // Client 50 is the SZERZODO of contract 1 and the BIZTOTT of contract 2. contractsOfClient
        // needs both roles to show that either one finds the contract.
        ex("INSERT INTO szerzek (\"Szerződéssorszám\", KTVSZAM, MODOZAT, BIZTOSIT, SZERZODO, BIZTOTT, "
           "Kezdet, EDIJ) "
           "VALUES (1, 'KTV-1', 10, 5, 50, 60, ?, 12000)",
           {QDate(2023, 12, 1)});
        ex("INSERT INTO szerzek (\"Szerződéssorszám\", KTVSZAM, MODOZAT, BIZTOSIT, SZERZODO, BIZTOTT, "
           "Kezdet, EDIJ) "
           "VALUES (2, 'KTV-2', 10, 5, 70, 50, ?, 5000)",
           {QDate(2022, 1, 1)});
        // These five inserts make four view rows. Received 1 shares a row with item 1, item 2 gets
        // its own row, received 2 has no item, and item 3 has no received commission. The received
        // total is 1000 + 500 = 1500 and the agent total 400 + 100 + 50 = 550.
        received(1, 1, QDate(2024, 1, 10), 1000, 1, 0);
        agentItem(1, 1, 1, QDate(2024, 1, 15), 400, 3, 100, QDate(2024, 2, 1));
        agentItem(2, 1, 1, QDate(2024, 1, 20), 100, 9, 101);
        received(2, 1, QDate(2024, 3, 1), 500, 7, 201);
        agentItem(3, 1, QVariant(), QDate(2024, 4, 1), 50, 2, 101);
    }

    void viewEvents() {
        // The result counts from 0, while the grid has a heading in row 0, so record 0 here is
        // grid row 1 in lookUp.
        const db::ResultSet rs = jutalekKotvenyenkentLekerdez(test::fo(), 1);
        QCOMPARE(rs.recordCount(), 4);
        QCOMPARE(rs.at(0, "UgNev").toString(), QStringLiteral("Kiss Anna"));
        QCOMPARE(rs.at(0, "Ugyfelcime").toString(), QStringLiteral("9021 Győr, Fő u. 1."));
        QCOMPARE(rs.at(0, "Biztneve").toString(), QStringLiteral("Allianz"));
        QCOMPARE(rs.at(0, "Osszeg").toDouble(), 1000.0);
        QCOMPARE(rs.at(0, "JuOssz").toDouble(), 400.0);  // the first agent item shares the row
        QCOMPARE(rs.at(0, "UkNev").toString(), QStringLiteral("Kovács Ödön"));
        // Null instead of a repeated 1000 keeps the received total right: with the amount on both
        // rows of received 1, the sum would be 2500 and not 1500.
        QVERIFY(rs.at(1, "Osszeg").isNull());  // a further agent item: no received part again
        QCOMPARE(rs.at(1, "JuOssz").toDouble(), 100.0);
        QCOMPARE(rs.at(1, "OkKiadás").toInt(), 0);
        // Received 2 has no agent item, so its agent side is null rather than 0.
        QVERIFY(rs.at(2, "JuOssz").isNull());
        QCOMPARE(rs.at(2, "OkBevétel").toInt(), 201);
        // The mirror case: item 3 was stored with a null "JPriSorszám", so there is no received
        // amount to show.
        QVERIFY(rs.at(3, "Osszeg").isNull());
        // Contract 2 exists and has a known client, yet gives no row at all: rows come from
        // events, not from the contract itself.
        QCOMPARE(jutalekKotvenyenkentLekerdez(test::fo(), 2).recordCount(), 0);
    }

    // The window's fields come from its table, and the table is sound as data.
    void fieldTableIsSound() {
        const QStringList problems = test::fieldTableCheck(jutalekKeresesMezok());
        // The problems are joined into the failure message, so one run lists all of them.
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
    }

    void everyFieldIsBuiltFromTheTable() {
        JutKerKtvUj w;
        // Compares the sizes first, so that a window built from a shorter or longer table fails
        // here before its widgets are checked.
        QCOMPARE(w.mezok().table().size(), jutalekKeresesMezok().size());
        const QStringList problems = test::windowFieldProblems(&w, w.mezok());
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
        // the client's caption is the label shown with the client picker
        QCOMPARE(w.lblKeresettUgyfel, w.mezok().caption(QStringLiteral("KeresettÜgyfél")));
    }

    void loadState() {
        JutKerKtvUj w;
        QCOMPARE(w.KerAdat->currentIndex(), 0);
        QCOMPARE(w.KerAdat->itemText(6), QStringLiteral("Szerződés azonosító"));
        // isHidden() reads the widget's own hidden state. isVisible() would be false for
        // everything here, because the window is never shown in this test.
        QVERIFY(w.KeresettÜgyfél->isHidden());
        // Before a look-up only the heading row exists; events are added from row 1 on.
        QCOMPARE(w.grdJutalékok->rows(), 1);
        QCOMPARE(w.grdJutalékok->cols(), 15);
        QCOMPARE(w.grdJutalékok->textMatrix(0, 14), QStringLiteral("Jutalék érték"));
        // Entry 4 is the search by client, the one contractsOfClient uses; choosing it brings up
        // the client picker and its label.
        w.KerAdat->setCurrentIndex(4);
        QVERIFY(!w.KeresettÜgyfél->isHidden());
        QVERIFY(!w.lblKeresettUgyfel->isHidden());
    }

    // The grid follows the window's size: it takes every change of the window's width and height,
    // and the two total frames stay just below it at their left positions.
    void gridFollowsTheWindowSize() {
        JutKerKtvUj w;
        w.show();
        // The start geometry is read only once the window is exposed, after the layout has been
        // applied; earlier values could still change and spoil the differences below.
        QVERIFY(test::waitExposed(&w));
        const QSize alap = w.size();
        // processEvents() lets the pending resize and layout work run before anything is measured.
        // The size check catches a window that its size limits kept from taking the requested
        // size.
        const auto meretez = [&w](const QSize& meret) {
            w.resize(meret);
            QApplication::processEvents();
            QCOMPARE(w.size(), meret);
        };
        const QRect racs0 = w.grdJutalékok->geometry();
        const QPoint bev0 = w.fraBevétel->pos();
        const QPoint kiad0 = w.fraKiadas->pos();
        // Each step is added to the start size, not to the step before. The sequence therefore
        // grows the window by 300 x 200, shrinks it to 40 x 10 over the start, and ends at the
        // start size, which tests both directions.
        for (const QSize& d : {QSize(300, 200), QSize(40, 10), QSize(0, 0)}) {
            meretez(alap + d);
            const QRect racs = w.grdJutalékok->geometry();
            QCOMPARE(racs.width() - racs0.width(), d.width());
            QCOMPARE(racs.height() - racs0.height(), d.height());
            QCOMPARE(racs.topLeft(), racs0.topLeft());
            // QRect::bottom() is the last row inside the rectangle (top + height - 1), so a frame
            // directly below the grid has a y greater than it.
            QVERIFY(w.fraBevétel->y() > racs.bottom());
            QCOMPARE(w.fraBevétel->y() - racs.bottom(), bev0.y() - racs0.bottom());
            QCOMPARE(w.fraBevétel->x(), bev0.x());
            QCOMPARE(w.fraKiadas->x(), kiad0.x());
            QCOMPARE(w.fraKiadas->y(), w.fraBevétel->y());
        }
    }

    void lookUp() {
        test::ScriptedPrompter prompter;
        JutKerKtvUj w;
        // Typed in lower case on purpose: the stored number is KTV-1, so the search has to ignore
        // case.
        chooseContract(w, "ktv-1");
        QVERIFY(prompter.requests().isEmpty());
        Racs& g = *w.grdJutalékok;
        // One heading row plus the four events.
        QCOMPARE(g.rows(), 5);
        QCOMPARE(w.lblÜgyfélNeve->text(),
                 QStringLiteral("Ügyfél neve: Kiss Anna, lakcíme: 9021 Győr, Fő u. 1."));
        QCOMPARE(w.lblMódozat->text(), QStringLiteral("Biztosító és módozat megnevezése: Allianz - Casco"));
        QCOMPARE(w.lblSzerzKezd->text(), QStringLiteral("Szerződés kezdete: 2023.12.01"));
        // row 1: both parts
        QCOMPARE(g.textMatrix(1, 0), QStringLiteral("2024.01.10"));
        QCOMPARE(g.textMatrix(1, 1), QStringLiteral("12000"));
        QCOMPARE(g.textMatrix(1, 2), QStringLiteral("Kovács Ödön"));
        QCOMPARE(g.textMatrix(1, 4), QStringLiteral("Nem ismert"));
        QCOMPARE(g.textMatrix(1, 5), QStringLiteral("Kötési"));
        // The stored 10.5 is shown with a decimal comma.
        QCOMPARE(g.textMatrix(1, 7), QStringLiteral("10,5"));
        QCOMPARE(g.textMatrix(1, 8), QStringLiteral("1000"));
        QCOMPARE(g.textMatrix(1, 9), QStringLiteral("2024.02.01"));
        QCOMPARE(g.textMatrix(1, 11), QStringLiteral("Kötési, számfejtve"));
        QCOMPARE(g.textMatrix(1, 14), QStringLiteral("400"));
        // The colour marks which part of a row is filled: column 0, the received columns and the
        // agent columns each have their own. Row 2 has no received part, so its column 5 has no
        // valid colour.
        QCOMPARE(g.cellBackColor(1, 0), QColor(255, 255, 0));
        QCOMPARE(g.cellBackColor(1, 3), QColor(128, 255, 128));
        QCOMPARE(g.cellBackColor(1, 9), QColor(255, 128, 128));
        // row 2: the agent part only
        QCOMPARE(g.textMatrix(2, 3), QString());
        QCOMPARE(g.textMatrix(2, 8), QString());
        QVERIFY(!g.cellBackColor(2, 5).isValid());
        // Item 2 has JuTipus 9, outside the known kinds 1 to 4, and gets a fallback text instead
        // of an empty cell.
        QCOMPARE(g.textMatrix(2, 11), QStringLiteral("1, 2, 3, 4-től különböző"));
        QCOMPARE(g.textMatrix(2, 10), QStringLiteral("Nem ismert"));
        // row 3: the received part only, with an unknown kind and a reason
        QCOMPARE(g.textMatrix(3, 5), QStringLiteral("Nem 1 és nem 2"));
        QCOMPARE(g.textMatrix(3, 4), QStringLiteral("201"));
        QCOMPARE(g.textMatrix(3, 14), QString());
        QCOMPARE(g.textMatrix(4, 11), QStringLiteral("Folytatólagos, még nincs számfejtve"));
        QCOMPARE(w.lblBevSzam->text(), QStringLiteral("1500"));
        QCOMPARE(w.lblKiadSzam->text(), QStringLiteral("550"));
    }

    // A received commission without agent items names every agent of the contract; an agent
    // item names its own agent.
    void receivedRowNamesEveryAgentOfTheContract() {
        // The contract now names agents 100 and 101. Only the row without an agent item (record 2)
        // may list both; the other three keep the single agent stored in JuUkKod.
        ex("UPDATE szerzek SET UZKOTO1 = 100, UZKOTO2 = 101 WHERE \"Szerződéssorszám\" = 1");
        const db::ResultSet rs = jutalekKotvenyenkentLekerdez(test::fo(), 1);
        QCOMPARE(rs.recordCount(), 4);
        QCOMPARE(rs.at(0, "UkNev").toString(), QStringLiteral("Kovács Ödön"));
        QCOMPARE(rs.at(1, "UkNev").toString(), QStringLiteral("Nagy Éva"));
        QCOMPARE(rs.at(2, "UkNev").toString(), QStringLiteral("Kovács Ödön, Nagy Éva"));
        QCOMPARE(rs.at(3, "UkNev").toString(), QStringLiteral("Nagy Éva"));
    }

    // The reason of a received commission shows as its code; 0 is unknown.
    void reasonTexts_data() {
        QTest::addColumn<QVariant>("ok");
        QTest::addColumn<QString>("szoveg");
        // A null reason gives an empty text, unlike a stored 0, which gives "Nem ismert".
        QTest::newRow("none") << QVariant() << QString();
        QTest::newRow("unknown") << QVariant(0) << QStringLiteral("Nem ismert");
        QTest::newRow("paper") << QVariant(201) << QStringLiteral("201");
        QTest::newRow("forwarded") << QVariant(9100) << QStringLiteral("9100");
    }
    void reasonTexts() {
        QFETCH(QVariant, ok);
        QFETCH(QString, szoveg);
        QCOMPARE(bevetelOkSzoveg(ok), szoveg);
    }

    void ownDataOnly() {
        // Set before the window is created, so the window works under the restriction from its
        // start.
        munkamenet().CsakSajatAdat = 1;
        JutKerKtvUj w;
        // Fills the list by hand with the shown number and the contract key, then selects the row.
        // This reaches the look-up through a selection, without a typed search.
        w.Keresendő->setRows({{QStringLiteral("KTV-1 "), QStringLiteral("1")}});
        w.Keresendő->setListIndex(0);
        Racs& g = *w.grdJutalékok;
        // The rows all stay; only their received columns, 3 to 8, are blanked.
        QCOMPARE(g.rows(), 5);
        for (int r = 1; r < g.rows(); ++r)
            for (int c = 3; c <= 8; ++c) QCOMPARE(g.textMatrix(r, c), QString());
        // The received total is "0" here, while a contract without events leaves both totals
        // empty.
        QCOMPARE(w.lblBevSzam->text(), QStringLiteral("0"));
        QCOMPARE(w.lblKiadSzam->text(), QStringLiteral("550"));
    }

    void contractWithoutEvents() {
        JutKerKtvUj w;
        // Loads a contract with events first, so the empty grid and totals afterwards prove that
        // the old ones were cleared.
        chooseContract(w, "KTV-1");
        chooseContract(w, "KTV-2");
        QCOMPARE(w.grdJutalékok->rows(), 1);
        QCOMPARE(w.lblBevSzam->text(), QString());
        QCOMPARE(w.lblKiadSzam->text(), QString());
        QVERIFY(w.lblÜgyfélNeve->text().contains(QStringLiteral("Kiss Anna")));  // the captions stay
    }

    void contractsOfClient() {
        JutKerKtvUj w;
        w.KerAdat->setCurrentIndex(4);
        w.KeresettÜgyfél->setText("kiss");
        QTest::keyClick(w.KeresettÜgyfél->lineEdit(), Qt::Key_Return);
        QCOMPARE(w.KeresettÜgyfél->listCount(), 0);  // only Ctrl+Enter searches
        QTest::keyClick(w.KeresettÜgyfél->lineEdit(), Qt::Key_Return, Qt::ControlModifier);
        // Column 3 of the client list holds the client's key.
        QCOMPARE(w.KeresettÜgyfél->listText(0, 3), QStringLiteral("50"));
        QCOMPARE(w.Keresendő->listCount(), 2);  // policyholder of one, insured of the other
        QCOMPARE(w.Keresendő->listIndex(), -1);
        QCOMPARE(w.grdJutalékok->rows(), 1);  // nothing chosen yet
        // The two numbers are sorted before comparing, so the test does not depend on the order in
        // which the contracts are listed.
        QStringList ktv{w.Keresendő->listText(0, 0), w.Keresendő->listText(1, 0)};
        ktv.sort();
        QCOMPARE(ktv, (QStringList{"KTV-1 ", "KTV-2 "}));
        // Column 1 holds the contract key, so contract 1 is found at either position. Selecting it
        // runs the look-up and gives the heading plus four events.
        w.Keresendő->setListIndex(w.Keresendő->listText(0, 1) == "1" ? 0 : 1);
        QCOMPARE(w.grdJutalékok->rows(), 5);
    }
};

// Supplies main() with a QApplication, which widgets need. The .moc include below is required
// because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(TestCommissionLookup)
#include "tst_commissionlookup.moc"
