// The binding commission review on both backends: which loaded maintenance items look like binding
// ones (the start bounds, the insurer, holdings missing or twice), the chosen item's received
// commission and calculated binding commission (fleet lines, rounding), and turning items into
// binding ones: one by a double click, all by the bulk change, which touches only the listed items.
#include "commission/commissionregistration.h"
#include "commission/structures/bindingreview.h"
#include "commission/structures/bindingreviewfields.h"
#include "commission/structures/bindingreviewwindow.h"
#include "commissionfixture.h"
#include "common/rules/listexport.h"
#include "common/widgets/datefield.h"
#include "common/widgets/grid.h"
#include "common/widgets/multicombo.h"
#include "fieldtablecheck.h"
#include "scriptedprompter.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace tst_bindingreview {

using namespace kelvora;
using namespace kelvora::commission::structures;
using test::ex;
using test::ScriptedPrompter;

namespace {

// The new key is read as the highest id, which holds as long as nothing else inserts at the same
// time. Kind "2" is a maintenance item and "1" a binding one. The texts go through fromLatin1, so
// callers should keep to plain ASCII.
int item(const char* insurer, const char* policy, const char* kind, double amount = 100) {
    ex("INSERT INTO D_BiztJutalek (fobiztkod, ktvszam, juttipus, ugnev, jutalap, jutszazal, jutosszeg) "
       "VALUES "
       "(?, ?, ?, 'Ügyfél', 1000, 10, ?)",
       {QString::fromLatin1(insurer), QString::fromLatin1(policy), QString::fromLatin1(kind), amount});
    return test::fo().scalar(QStringLiteral("SELECT MAX(id) FROM D_BiztJutalek")).toInt();
}

// The defaults point to rows that brokerage() adds: insurer 10 belongs to ALL, and mode 30 pays 15
// percent. Agent 100 is fixed.
void contract(int serial, const char* policy, const QDate& start, int insurer = 10, double premium = 150000,
              int mode = 30) {
    ex("INSERT INTO szerzek (\"Szerződéssorszám\", KTVSZAM, KEZDET, BIZTOSIT, MODOZAT, EDIJ, UZKOTO1) VALUES "
       "(?, ?, ?, ?, ?, ?, 100)",
       {serial, QString::fromLatin1(policy), start, insurer, mode, premium});
}

// The starts are chosen around the bounds: P-OLD starts on the very day the tests give as "after",
// and P-2040 on the first day that is too late. Two contracts share the number P-TWICE, and P-GEN
// belongs to the other main insurer.
void brokerage() {
    ex("DELETE FROM \"főbiztosító\"");
    ex("INSERT INTO \"főbiztosító\" (ID, \"RövidNév\", \"BiztosítóNeve\", FloppyLista) VALUES (1, 'ALL', "
       "'Allianz', 1)");
    ex("INSERT INTO \"főbiztosító\" (ID, \"RövidNév\", \"BiztosítóNeve\", FloppyLista) VALUES (2, 'GEN', "
       "'Generali', 1)");
    ex("INSERT INTO biztosit (BiztKod, BiztNeve, \"Főbiztosító\") VALUES (10, 'Allianz Zrt.', 'ALL')");
    ex("INSERT INTO biztosit (BiztKod, BiztNeve, \"Főbiztosító\") VALUES (20, 'Generali Zrt.', 'GEN')");
    ex("INSERT INTO modozat (ModKod, MODNEVE, modjutkpri) VALUES (30, 'Casco', 15)");
    ex("INSERT INTO modozat (ModKod, MODNEVE, modjutkpri) VALUES (31, 'Lakás', 10)");
    ex("INSERT INTO Uzkot (UKKOD, UKNEV) VALUES (100, 'Kovács Éva')");
    contract(6001, "P-NEW", QDate(2014, 1, 1));
    contract(6002, "P-OLD", QDate(2013, 12, 31));
    contract(6003, "P-2040", QDate(2040, 1, 1));
    contract(6004, "P-TWICE", QDate(2014, 5, 1));
    contract(6005, "P-TWICE", QDate(2014, 6, 1));
    contract(6006, "P-GEN", QDate(2014, 2, 1), 20);
    // The fleet contract's own premium of 999 differs from its line's 25, so a calculation that
    // takes the wrong one shows at once in the label.
    contract(6007, "FLEET", QDate(2014, 3, 1), 10, 999);
    ex("INSERT INTO d_gepj_szerz (id, szerz, b_ktvszam, edij, kezdet) VALUES (1, 6007, 'FL-1', 25, ?)",
       {QDate(2014, 3, 1)});
    ex("INSERT INTO D_Zaras_idoszakok (Zaras_ID, IdoszakNev) VALUES (7, '2014.03')");
    // All three rows belong to contract 6007 and differ in fleet line and closing, so each of the
    // two filters has one row to leave out.
    auto received = [](const QVariant& fleet, double amount, const QVariant& closing) {
        ex("INSERT INTO jutprinc (\"SzerződésSorszáma\", FlottaID, OSSZEG, JUTALAP, SZAZALEK, JUTTIPUS, "
           "zaras_id) "
           "VALUES (6007, ?, ?, 1000, 10, 2, ?)",
           {fleet, amount, closing});
    };
    received(1, 300, 7);
    received(test::nullInt(), 999, 7);  // the contract's own row, not the line's
    received(1, 55, test::nullInt());   // not yet in a closing
}

// The order of the rows is kept and duplicates stay, because the tests check the sorting and the
// policies that are listed twice.
QStringList policies(const db::ResultSet& rows) {
    QStringList out;
    for (int i = 0; i < rows.recordCount(); ++i) out << rows.at(i, ColKotvenyszam).toString();
    return out;
}

// The value is trimmed so that a column padded with blanks compares alike on both backends.
QString kind(int id) {
    return test::fo()
        .scalar(QStringLiteral("SELECT juttipus FROM D_BiztJutalek WHERE id = ?"), {id})
        .toString()
        .trimmed();
}

}  // namespace

// ids leads from a policy number to the key of its loaded item and is filled again before each
// test, as the keys are given by the database.
class TestBindingReview : public QObject {
    Q_OBJECT
    QMap<QString, int> ids;

  private slots:
    void initTestCase_data() { test::addBackendRows(); }
    void initTestCase() {
        test::registerCommissionTestModules();
        commission::registerCommission();
    }
    void init() {
        test::freshDataFolder();
        test::freshCommissionSession();
        brokerage();
        ids.clear();
        // Nothing has the contract number P-NONE, so this item must never be listed. The fleet
        // item carries its line's number FL-1 and not the contract's FLEET.
        for (const char* p : {"P-NEW", "P-OLD", "P-2040", "P-TWICE", "P-NONE", "FL-1"})
            ids[QString::fromLatin1(p)] = item("ALL", p, "2");
        ids["P-GEN"] = item("GEN", "P-GEN", "2");
        // This item of the same policy is already a binding one: it must stay out of the lists,
        // and it is the single one that the refused bulk change expects to count.
        ids["P-NEW binding"] = item("ALL", "P-NEW", "1");
        setListaFajlMegnyito([this](const QString& p) { opened << p; });
        opened.clear();
    }
    // Qt Test calls this after a failed test too, so the opener, which holds a pointer to this
    // object, doesn't outlive it.
    void cleanup() { setListaFajlMegnyito(nullptr); }

    void itemsThatLookLikeBinding_data() {
        QTest::addColumn<QString>("insurer");
        QTest::addColumn<QDate>("after");
        QTest::addColumn<QStringList>("listed");
        // The insurer comes first in the order and the start second: P-GEN starts on 2014.02.01
        // but stands after all items of ALL. The single P-TWICE item gives a row for each of its
        // two contracts.
        QTest::newRow("after 2013.12.31")
            << "" << QDate(2013, 12, 31) << QStringList{"P-NEW", "FL-1", "P-TWICE", "P-TWICE", "P-GEN"};
        QTest::newRow("one insurer") << "GEN" << QDate(2013, 12, 31) << QStringList{"P-GEN"};
        // An invalid date drops only the lower bound, so P-OLD joins the list while P-2040 still
        // stays out.
        QTest::newRow("no date: every start before 2040")
            << "" << QDate() << QStringList{"P-OLD", "P-NEW", "FL-1", "P-TWICE", "P-TWICE", "P-GEN"};
        // The bound itself is excluded: of the two P-TWICE contracts the one starting on
        // 2014.05.01 falls out, and the one of 2014.06.01 remains.
        QTest::newRow("after 2014.05.01") << "ALL" << QDate(2014, 5, 1) << QStringList{"P-TWICE"};
    }
    void itemsThatLookLikeBinding() {
        QFETCH(QString, insurer);
        QFETCH(QDate, after);
        QFETCH(QStringList, listed);
        const db::ResultSet rows = bindingCandidates(test::fo(), {insurer, after});
        QCOMPARE(policies(rows), listed);
        QCOMPARE(rows.fieldCount(), 15);
    }

    void fleetLineShowsItsOwnCommission() {
        // This date leaves out P-NEW, so the fleet line, starting on 2014.03.01, becomes the first
        // row.
        const db::ResultSet rows = bindingCandidates(test::fo(), {"ALL", QDate(2014, 2, 28)});
        QCOMPARE(policies(rows).first(), QString("FL-1"));
        const QVariant contract = rows.at(0, ColSzerzodes), fleet = rows.at(0, ColFlotta);
        QCOMPARE(contract.toInt(), 6007);
        QCOMPARE(fleet.toInt(), 1);
        // Of the three received rows only the one of 300 fits: the 999 has no fleet line and the
        // 55 has no closing.
        const db::ResultSet received = receivedOnContract(test::fo(), contract, fleet);
        QCOMPARE(received.recordCount(), 1);
        QCOMPARE(received.value(QStringLiteral("idoszaknev")).toString(), QString("2014.03"));
        QCOMPARE(receivedLabel(received), QString("A szerződésre eddig befolyt jutalék: 300 Ft"));
        // Without a fleet line the rows aren't narrowed to one: the 300 and the 999 both count,
        // and the 55 is still left out for want of a closing.
        QCOMPARE(receivedOnContract(test::fo(), contract, QVariant()).recordCount(), 2);
        // the line's premium 25 with the mode's 15 percent: 3.75 gives 4
        QCOMPARE(calculatedBindingLabel(test::fo(), contract, fleet).value(),
                 QString("Kalkulált kötési jutalék: 25 * 15% = 4"));
        // A contract that doesn't exist gives no label at all, rather than one with zeros.
        QVERIFY(!calculatedBindingLabel(test::fo(), 9999, QVariant()).has_value());
    }

    void calculatedBindingCommission_data() {
        QTest::addColumn<double>("premium");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("label");
        QTest::newRow("150000 at 15") << 150000.0 << 30 << "Kalkulált kötési jutalék: 150000 * 15% = 22500";
        // The two halves fix the rounding together: rounding halves up would give 3 for 2.5, and
        // cutting off would give 3 for 3.5. Only rounding to the even neighbour gives 2 and 4.
        QTest::newRow("2.5 to the even 2") << 25.0 << 31 << "Kalkulált kötési jutalék: 25 * 10% = 2";
        QTest::newRow("3.5 to the even 4") << 35.0 << 31 << "Kalkulált kötési jutalék: 35 * 10% = 4";
    }
    void calculatedBindingCommission() {
        QFETCH(double, premium);
        QFETCH(int, mode);
        QFETCH(QString, label);
        // Key 7000 lies outside those of brokerage(), so each data row can add its own contract
        // with its own premium and mode.
        contract(7000, "CALC", QDate(2014, 1, 1), 10, premium, mode);
        QCOMPARE(calculatedBindingLabel(test::fo(), 7000, QVariant()).value(), label);
    }

    // The window is built from its field table: every field made, named and tagged inside the
    // window, the two lists as elements 0 and 1 of FGData, the insurer's and the date's captions
    // before them, and Tab going through the fields in the table's order.
    void windowBuiltFromItsFieldTable() {
        const QStringList table = test::fieldTableCheck(bindingReviewWindowFields());
        QVERIFY2(table.isEmpty(), qPrintable(table.join(QLatin1Char('\n'))));
        fraKotesiJutalekok w;
        const QStringList window = test::windowFieldProblems(&w, w.mezok());
        QVERIFY2(window.isEmpty(), qPrintable(window.join(QLatin1Char('\n'))));
        QCOMPARE(test::inFocusOrder(&w, test::controlsInTableOrder(w.mezok())),
                 test::controlsInTableOrder(w.mezok()));
        // The object name is that of the group without the number; the index property tells its
        // elements apart.
        QCOMPARE(w.FGData1->objectName(), QStringLiteral("FGData"));
        QCOMPARE(w.FGData1->property("index").toInt(), 1);
        QCOMPARE(w.Label1_4->property("index").toInt(), 4);
        QCOMPARE(w.mezok().caption(QStringLiteral("Kezdete"))->text(),
                 QStringLiteral("Azon szerződéseket listázza, melyek kezdete nagyobb mint"));
        // Both buttons wait for the user: listing needs a date in Kezdete, and the bulk change
        // needs a list that has been made.
        QVERIFY(!w.cmdLekerdez->isEnabled() && !w.cmdAtallit->isEnabled());
    }

    void doubleClickTurnsOneItem() {
        ScriptedPrompter prompter;
        fraKotesiJutalekok w;
        w.Kezdete->setText("2013.12.31");
        QVERIFY(w.cmdLekerdez->isEnabled());
        QTest::mouseClick(w.cmdLekerdez, Qt::LeftButton);
        // The six rows are the header and the five items that start after 2013.12.31.
        QCOMPARE(w.FGData0->rows(), 6);
        QVERIFY(w.cmdAtallit->isEnabled());
        w.FGData0->setRow(1);
        prompter.answer(Answer::Yes);
        emit w.FGData0->dblClick();
        QCOMPARE(
            prompter.lastText(),
            QString(
                "Átállíthatom a következő jutaléktételt kötésire?\nKötvényszám: P-NEW jutalék összeg: 100"));
        QCOMPARE(kind(ids["P-NEW"]), QString("1"));
        // The turned row no longer carries the key of an item, and the grey colour shows it to the
        // user. The list isn't read again, so the other rows keep their places.
        QCOMPARE(w.FGData0->textMatrix(1, ColId), QString("-1"));
        QCOMPARE(w.FGData0->cellBackColor(1, 0), QColor(0x80, 0x80, 0x80));
        QCOMPARE(w.FGData0->rows(), 6);  // the row stays
        prompter.clear();
        emit w.FGData0->dblClick();
        QVERIFY(prompter.requests().isEmpty());  // a turned row asks nothing
        // No changes nothing
        w.FGData0->setRow(2);
        prompter.answer(Answer::No);
        emit w.FGData0->dblClick();
        QCOMPARE(kind(ids["FL-1"]), QString("2"));
    }

    void clickShowsTheChosenContract() {
        fraKotesiJutalekok w;
        w.Kezdete->setText("2014.02.28");
        w.FőBizt->setValue("ALL");
        QTest::mouseClick(w.cmdLekerdez, Qt::LeftButton);
        QCOMPARE(w.FGData0->textMatrix(1, ColKotvenyszam), QString("FL-1"));
        QVERIFY(w.Label1_3->text().isEmpty());  // listing chooses no contract
        // Going to row 2 first makes the next step a real change of row, whichever row was current
        // after the listing.
        w.FGData0->setRow(2);
        w.FGData0->setRow(1);
        // The header and one received row: the fleet line's own 300, as only its row is in a
        // closing.
        QCOMPARE(w.FGData1->rows(), 2);
        QCOMPARE(w.Label1_3->text(), QString("A szerződésre eddig befolyt jutalék: 300 Ft"));
        QCOMPARE(w.Label1_4->text(), QString("Kalkulált kötési jutalék: 25 * 15% = 4"));
    }

    // The bulk change turns the maintenance items the list shows, and nothing else: not an item of a
    // contract started in 2040, not one loaded after the list was made, not one of another date the
    // field was changed to without listing again.
    void bulkChangeTouchesOnlyTheListedItems() {
        ScriptedPrompter prompter;
        fraKotesiJutalekok w;
        w.Kezdete->setText("2014.02.28");
        QTest::mouseClick(w.cmdLekerdez, Qt::LeftButton);
        QCOMPARE(w.FGData0->rows(), 4);  // FL-1 and P-TWICE twice
        // This item would fit the list's conditions but isn't in it. A change that ran the
        // conditions again instead of using the listed keys would turn it too.
        const int late = item("ALL", "P-TWICE", "2");
        w.Kezdete->setText("2013.01.01");
        prompter.answer(Answer::Yes);
        QTest::mouseClick(w.cmdAtallit, Qt::LeftButton);
        // The question names the date the list was made with, not the 2013.01.01 now standing in
        // the field.
        QCOMPARE(prompter.texts().first(),
                 QString("Átállítható a 2014.02.28-nél későbbi szerződések jutaléka kötésire?"));
        QCOMPARE(prompter.lastText(), QString("Az átállítás megtörtént"));
        QCOMPARE(kind(ids["FL-1"]), QString("1"));
        QCOMPARE(kind(ids["P-TWICE"]), QString("1"));
        // P-NEW, P-OLD and P-GEN start on or before 2014.02.28, P-2040 starts too late, and P-NONE
        // has no contract. The first three would be turned if the changed date counted.
        for (const char* untouched : {"P-NEW", "P-OLD", "P-2040", "P-NONE", "P-GEN"})
            QCOMPARE(kind(ids[QString::fromLatin1(untouched)]), QString("2"));
        QCOMPARE(kind(late), QString("2"));
        // the list is made again with the field's date
        QCOMPARE(w.FGData0->rows(), 1 + 5);  // P-OLD, P-NEW, the late P-TWICE twice and P-GEN
    }

    void bulkChangeAnsweredNoChangesNothing() {
        ScriptedPrompter prompter;
        fraKotesiJutalekok w;
        w.Kezdete->setText("2013.12.31");
        QTest::mouseClick(w.cmdLekerdez, Qt::LeftButton);
        prompter.answer(Answer::No);
        QTest::mouseClick(w.cmdAtallit, Qt::LeftButton);
        // The one binding item is the one that init() loaded as such.
        QCOMPARE(test::fo().scalar("SELECT COUNT(*) FROM D_BiztJutalek WHERE juttipus = '1'").toInt(), 1);
    }

    void exportWritesTheListAndOpensIt() {
        fraKotesiJutalekok w;
        w.Kezdete->setText("2013.12.31");
        // The list hasn't been made with cmdLekerdez here, so the export has to work from the date
        // alone.
        QTest::mouseClick(w.cmdExcelÁtadás, Qt::LeftButton);
        QCOMPARE(opened.size(), 1);
        QCOMPARE(QFileInfo(opened[0]).fileName(), QString("KötésiJutalékok0.xls"));
    }

  private:
    // The opener set in init() adds the exported paths here, and init() empties the list for each
    // test.
    QStringList opened;
};

}  // namespace tst_bindingreview

QTEST_MAIN(tst_bindingreview::TestBindingReview)
#include "tst_bindingreview.moc"
