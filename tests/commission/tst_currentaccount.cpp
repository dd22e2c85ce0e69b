// The agents' current accounts on both backends: the booking procedure, the window's agent and
// type choice, the booking's checks and the balances export.
#include "commission/entry/currentaccount.h"
#include "commission/entry/currentaccountfields.h"
#include "commission/entry/currentaccountwindow.h"
#include "commissionfixture.h"
#include "common/rules/listexport.h"
#include "common/widgets/grid.h"
#include "common/widgets/gridfill.h"
#include "common/widgets/multicombo.h"
#include "db/procedures.h"
#include "db/schema.h"
#include "fieldtablecheck.h"
#include "scriptedprompter.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace tst_currentaccount {

using namespace kelvora;
using namespace kelvora::commission;
using test::ex;

namespace {
// Writes an entry straight into the table, past the booking procedure. All entries get the same
// time, so a test that expects the newest first relies on the order of insertion. An invalid bizt
// is stored as a typed null.
void entry(int uk, const QVariant& bizt, const char* jogcim, double osszeg, const char* tipus,
           const char* megj = "") {
    ex("INSERT INTO \"ÜKFolyószla\" (\"ÜkKódja\", \"Biztosító\", \"Jogcím\", \"Összeg\", Tipus, "
       "\"Megjegyzés\", "
       "\"Rögzítve\", \"UtolsóMódosító\") VALUES (?, ?, ?, ?, ?, ?, ?, 'zaras')",
       {uk, bizt.isValid() ? bizt : test::nullInt(), jogcim, osszeg, QString::fromUtf8(tipus),
        QString::fromUtf8(megj), QDateTime(QDate(2024, 1, 31), QTime(10, 0))});
}

// Gives the agent list a single row, with the number in the third column, and selects it. The
// selection makes the window load the agent's types and entries.
void chooseAgent(Folyoszamlamegtekinto& w, int uk, const QString& nev) {
    w.ÜkVálaszt->setRows({{nev, QString(), QString::number(uk), nev}});
    w.ÜkVálaszt->setListIndex(0);
}
}  // namespace

// Agent 100 has entries of two types, 101 has none and 102 has one entry but an empty code. The
// tests lean on these differences, so a change to the entries in init() alters the sums and counts
// expected in several of them.
class TestCurrentAccount : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase_data() { test::addBackendRows(); }
    void initTestCase() { test::registerCommissionTestModules(); }
    void init() {
        test::freshCommissionSession();
        RacsSzinekBeallit();
        test::addAgent(100, "Kovács Ödön", "K1");
        test::addAgent(101, "Nagy Éva", "N1");
        test::addAgent(102, "Új Elek", "");
        test::addInsurer(5, "Allianz");
        // This flag is what makes the window speak of gross commission in the sum's label for
        // agent 101; agent 100 keeps the plain wording.
        ex("UPDATE Uzkot SET afa = 'I' WHERE UKKOD = 101");
        entry(100, 5, "0", 5000, "Kifizethető jutalék", "Kifizethető jutalék");
        entry(100, 5, "1", -300, "Kifizethető jutalék", "Sztornótartalék");
        entry(100, 99, "0", 700, "Kifizethető jutalék");  // an insurer that does not exist
        entry(100, 5, "0", 100, "Felüljutalék", "Felüljutalék");
        entry(102, 5, "0", 40, "Kifizethető jutalék");
    }

    void schemaCompletesAnExistingDatabase() {
        // The name is asked for in lower case, the accented first letter included, though the
        // table is written ÜKFolyószla, so the lookup must not depend on case.
        QCOMPARE(test::fo().columns(QStringLiteral("ükfolyószla")).size(), 10);
        db::Schema::ensure(test::fo());  // what the login does to a database it finds
        // Running the schema step again on a filled database must leave the five entries of init()
        // in place.
        QCOMPARE(test::count("\"ÜKFolyószla\""), 5);
    }

    void bookingProcedure() {
        QCOMPARE(db::Procedures::parameters("FolyószalKönyvelés").size(), 6);
        // The arguments are agent, kind of booking, amount, note, user and account type. The
        // insurer is not among them: the procedure fills it in itself, and here it has to be 5,
        // not the 99 that also stands among this agent's entries.
        db::Procedures::call(test::fo(), "FolyószalKönyvelés",
                             {100, "2", -1500.0, "kifizetés", 7, "Kifizethető jutalék"});
        // The highest Sorszám is the row just booked.
        const db::ResultSet rs = test::fo().query(
            "SELECT * FROM \"ÜKFolyószla\" WHERE \"ÜkKódja\" = 100 ORDER BY \"Sorszám\" DESC LIMIT 1");
        QCOMPARE(rs.at(0, "Jogcím").toString(), QStringLiteral("2"));
        QCOMPARE(rs.at(0, "Összeg").toDouble(), -1500.0);
        QCOMPARE(rs.at(0, "Tipus").toString(), QStringLiteral("Kifizethető jutalék"));
        QCOMPARE(rs.at(0, "Megjegyzés").toString(), QStringLiteral("kifizetés"));
        // The user's number 7 is kept as text, as the column also takes names such as the zaras of
        // the entries above.
        QCOMPARE(rs.at(0, "UtolsóMódosító").toString(), QStringLiteral("7"));
        QCOMPARE(rs.at(0, "Biztosító").toInt(), 5);  // beside the agent's latest entry of that type
        QVERIFY(rs.at(0, "Rögzítve").toDateTime().isValid());
    }

    // The window is built from its field table: every field made, named and tagged inside the
    // window, the booking's fields in their frame, and Tab going through them in the table's order.
    void windowBuiltFromItsFieldTable() {
        // The table is checked by itself before the window built from it, so a mistake in the
        // table is reported as such. Both checks return a list of problems that becomes the
        // failure message.
        const QStringList table = test::fieldTableCheck(currentAccountWindowFields());
        QVERIFY2(table.isEmpty(), qPrintable(table.join(QLatin1Char('\n'))));
        Folyoszamlamegtekinto w;
        const QStringList window = test::windowFieldProblems(&w, w.mezok());
        QVERIFY2(window.isEmpty(), qPrintable(window.join(QLatin1Char('\n'))));
        // Both sides hold the same controls, once in the order Tab reaches them and once in the
        // order of the table.
        QCOMPARE(test::inFocusOrder(&w, test::controlsInTableOrder(w.mezok())),
                 test::controlsInTableOrder(w.mezok()));
        // The casts give the different widget classes one common type, which the braced list
        // needs.
        for (QWidget* c : {static_cast<QWidget*>(w.Jogcím), static_cast<QWidget*>(w.Összeg),
                           static_cast<QWidget*>(w.Megj), static_cast<QWidget*>(w.KönyvelésSzlara)})
            QVERIFY2(w.Könyvelés->isAncestorOf(c), qPrintable(c->objectName()));
        // Editable, because an agent without entries has no types to pick from and the first one
        // must be typed in.
        QVERIFY(w.cmdSzamlaTipus->isEditable());
        QCOMPARE(w.Label1->text(), QStringLiteral("A táblázatban szereplő jutalékok összege:"));
    }

    void agentTypesEntriesAndSum() {
        test::ScriptedPrompter p;
        Folyoszamlamegtekinto w;
        QCOMPARE(w.FSzlaLista->textMatrix(0, 3), QStringLiteral("Könyvelés dátuma"));
        // Nothing can be booked before an agent is chosen.
        QVERIFY(!w.Könyvelés->isEnabled());
        QVERIFY(w.cmbFolyoszlaegyenlegek->isHidden());
        chooseAgent(w, 100, "Kovács Ödön");
        // One item for each type found among the agent's entries. The first is selected at once,
        // so the grid already shows its single entry below the captions.
        QCOMPARE(w.cmdSzamlaTipus->count(), 2);
        QCOMPARE(w.cmdSzamlaTipus->currentText(), QStringLiteral("Felüljutalék"));
        QCOMPARE(w.FSzlaLista->rows(), 2);
        w.cmdSzamlaTipus->setCurrentIndex(1);
        Racs& g = *w.FSzlaLista;
        QCOMPARE(g.rows(), 3);  // the entry without an existing insurer is not listed...
        // 5000 - 300 + 700: the sum takes in the entry of insurer 99 that the grid leaves out, so
        // it can differ from the total of the rows on screen.
        QCOMPARE(w.Össz->text(), QStringLiteral("5400"));  // ...but counted
        QCOMPARE(g.textMatrix(1, 0), QStringLiteral("Allianz"));
        QCOMPARE(g.textMatrix(1, 2), QStringLiteral("-300"));  // newest first
        QCOMPARE(g.textMatrix(2, 5), QStringLiteral("Kifizethető jutalék"));
        // Both rows have the same account type, so the colours cannot come from that; the entries
        // differ in their note and in the parity of their row.
        QCOMPARE(g.cellBackColor(1, 0), QColor(0xFF, 0xC0, 0xC0));  // Sztornótartalék, odd row
        QCOMPARE(g.cellBackColor(2, 0), QColor(0xE0, 0xF0, 0xFF));  // Kifizethető jutalék, even row
        QCOMPARE(w.Label1->text(), QStringLiteral("A táblázatban szereplő jutalékok összege:"));
        QVERIFY(w.Könyvelés->isEnabled());
        // Choosing an agent and a type must not raise a message.
        QVERIFY(p.requests().isEmpty());
    }

    void agentWithoutEntriesBooksUnderTheTypeChosen() {
        test::ScriptedPrompter p;
        Folyoszamlamegtekinto w;
        // Agent 100 is loaded first so that leftovers of its types or entries would be noticed
        // after the switch.
        chooseAgent(w, 100, "Kovács Ödön");
        chooseAgent(w, 101, "Nagy Éva");
        QCOMPARE(w.FSzlaLista->rows(), 1);
        QCOMPARE(w.FSzlaLista->textMatrix(0, 0), QStringLiteral("Biztosító"));  // the headings stay
        QCOMPARE(w.cmdSzamlaTipus->count(), 0);  // not the previous agent's types
        QCOMPARE(w.cmdSzamlaTipus->currentText(), QString());
        QVERIFY(w.Könyvelés->isEnabled());
        w.Összeg->setText("-200");
        w.KönyvelésSzlara->click();
        // An amount alone is not enough: the booking is refused and, as the count shows, nothing
        // is written.
        QCOMPARE(p.lastText(), QStringLiteral("Adja meg a számla típusát!"));
        QCOMPARE(test::count("\"ÜKFolyószla\"", "\"ÜkKódja\" = 101"), 0);
        w.cmdSzamlaTipus->setEditText("Előleg");
        // Entered again so that the second attempt does not depend on what the refused one left in
        // the field.
        w.Összeg->setText("-200");
        w.KönyvelésSzlara->click();
        // The kind is 3 although the amount is negative: it follows from the box being unticked,
        // not from the sign.
        QCOMPARE(
            test::count("\"ÜKFolyószla\"", "\"ÜkKódja\" = 101 AND Tipus = 'Előleg' AND \"Jogcím\" = '3'"), 1);
        // After the booking the window keeps the new type selected and empties the amount, ready
        // for the next entry.
        QCOMPARE(w.cmdSzamlaTipus->currentText(), QStringLiteral("Előleg"));
        QCOMPARE(w.Label1->text(), QStringLiteral("A táblázatban szereplő bruttó jutalékok összege:"));
        QVERIFY(w.Összeg->text().isEmpty());
    }

    void bookingChecksItsValues() {
        test::ScriptedPrompter p;
        Folyoszamlamegtekinto w;
        // Called directly because click() does nothing on a button inside a disabled panel.
        w.KonyvelesSzlara_Click();  // the panel is disabled until an agent is chosen; the booking checks
                                    // anyway
        QCOMPARE(p.lastText(), QStringLiteral("Válassza ki a folyószámla tulajdonosát!"));
        chooseAgent(w, 100, "Kovács Ödön");
        w.Összeg->setText("");
        w.KönyvelésSzlara->click();
        QCOMPARE(p.lastText(), QStringLiteral("Adja meg a könyvelendő összeget!"));
        w.Jogcím->click();  // ticked with an empty amount: passes
        QCOMPARE(p.requests().size(), 2);
        w.Összeg->setText("1500");
        // The box is still ticked from before, so this click unticks it and the next one ticks it
        // again, now with a positive amount that brings up the message.
        w.Jogcím->click();
        w.Jogcím->click();
        QCOMPARE(p.lastText(), QStringLiteral("Jutalékkifizetéskor csak negatív összeget lehet könyvelni!"));
        // The refused amount is left selected, so that typing replaces it.
        QCOMPARE(w.Összeg->selectedText(), QStringLiteral("1500"));
        const int elotte = test::count("\"ÜKFolyószla\"");
        // The box is still ticked, so the booking has to refuse the positive amount by itself and
        // leave the number of entries unchanged.
        w.KönyvelésSzlara->click();
        QCOMPARE(test::count("\"ÜKFolyószla\""), elotte);
        w.Összeg->setText("-1500");
        w.Megj->setText("januári kifizetés");
        w.KönyvelésSzlara->click();
        // Kind 2 is the payout, booked when the box is ticked; kind 3 further down is the manual
        // booking.
        QCOMPARE(test::count("\"ÜKFolyószla\"", "\"Jogcím\" = '2' AND \"Összeg\" = -1500"), 1);
        // The box and the note are reset after a booking, so the next one does not become a payout
        // by accident.
        QVERIFY(!w.Jogcím->isChecked());
        QVERIFY(w.Megj->text().isEmpty());
        // unticked, a positive amount is a manual booking
        w.cmdSzamlaTipus->setCurrentIndex(1);
        w.Összeg->setText("250");
        w.KönyvelésSzlara->click();
        QCOMPARE(test::count("\"ÜKFolyószla\"", "\"Jogcím\" = '3' AND \"Összeg\" = 250"), 1);
    }

    void balancesExport() {
        // Set before the window is built, since the export button is expected to be visible right
        // after construction; in agentTypesEntriesAndSum(), without this key, it is hidden.
        munkamenet().CegKulcs = QStringLiteral("Dravocentis");
        QStringList megnyitott;
        // Takes the place of opening the exported file, so the test only records its name.
        setListaFajlMegnyito([&](const QString& f) { megnyitott << f; });
        Folyoszamlamegtekinto w;
        QVERIFY(!w.cmbFolyoszlaegyenlegek->isHidden());
        w.cmbFolyoszlaegyenlegek->click();
        QCOMPARE(megnyitott.size(), 1);
        QVERIFY(megnyitott[0].contains("FolyószlaEgyenlegek") && megnyitott[0].endsWith(".xls"));
        const db::ResultSet rs = folyoszlaEgyenlegek(test::fo());
        QCOMPARE(rs.recordCount(), 2);  // K1 and the agent without a visible code
        // Agent 100 still has its Felüljutalék entry of 100 after this, yet the export finds
        // nothing: only entries of the deleted type count towards the balances.
        ex("DELETE FROM \"ÜKFolyószla\" WHERE Tipus = 'Kifizethető jutalék'");
        test::ScriptedPrompter p;
        w.cmbFolyoszlaegyenlegek->click();
        QCOMPARE(p.lastText(), QStringLiteral("Nincs átadandó adat!"));
        // Still the one file from the first export; the empty one must not open another.
        QCOMPARE(megnyitott.size(), 1);
        // The opener refers to the local list above, so it has to be removed before that list goes
        // out of scope.
        setListaFajlMegnyito(nullptr);
    }
};

}  // namespace tst_currentaccount

// An application object is needed for the windows, so the macro that creates one is used.
QTEST_MAIN(tst_currentaccount::TestCurrentAccount)
#include "tst_currentaccount.moc"
