// Manual commission booking onto a contract, on both backends: the proposed period, the
// recalculation of base and period end, the two procedures' positions, the save's checks and its
// one transaction, and the window driven as a user drives it.
#include "commission/booking/manualbooking.h"
#include "commission/booking/manualbookingfields.h"
#include "commission/booking/manualbookingprocedures.h"
#include "commission/booking/manualbookingwindow.h"
#include "commission/commissionregistration.h"
#include "commissionfixture.h"
#include "common/rules/datevalue.h"
#include "common/rules/legacy.h"
#include "common/widgets/formbuilder.h"
#include "common/widgets/multicombo.h"
#include "db/dberror.h"
#include "db/procedures.h"
#include "fieldtablecheck.h"
#include "procedurerecorder.h"
#include "scriptedprompter.h"
#include "windowwaits.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace tst_manualbooking {

using namespace kelvora;
using namespace kelvora::commission::booking;
using test::ex;

namespace {

// Checks manual commission booking from its pure calculations up to the window. Each test function
// starts from a freshly built session with contract 1, so it may count rows in absolute numbers.
// The lower tests call the recalculation, the proposed period, the parameter lists, the checks and
// the save directly, passing this fixed day as today so that expected dates don't move with the
// clock. The last window test types into real widgets and compares against the current date, then
// reads the saved rows back from the database.
const QDate kMa(2024, 5, 10);

// The id matters as much as the dates: the booking tests expect the closing with the highest id
// here to count as the latest, and its idoszakig to come back as the payment date of a commission
// settled in it.
void addClosing(int id, const QString& nev, const QDate& ig) {
    ex(QStringLiteral("INSERT INTO D_Zaras_idoszakok (Zaras_ID, IdoszakNev, idoszakig) VALUES (?, ?, ?)"),
       {id, nev, ig});
}

// A booking that passes every check, so a test can change one field and know what caused the
// result. The numbers stay in typed form, with a decimal comma and a grouping space, because
// parsing them is part of what is tested. They agree with each other: 12.5 % of 10000 is 1250.
// kotesi and zaras keep their defaults, which the booking test relies on as binding commission in
// the latest closing.
KeziKonyveles booking(const KonyvelendoSzerzodes& sz) {
    KeziKonyveles k;
    k.szerzodes = sz;
    k.kotvenyszam = sz.kotvenyszam;
    k.uzletkoto = QStringLiteral("100");
    k.szazalek = QStringLiteral("12,5");
    k.osszeg = QStringLiteral("1 250");
    k.terhKezd = QStringLiteral("2024.01.01");
    k.terhVege = QStringLiteral("2024.12.31");
    k.jutAlap = QStringLiteral("10000");
    k.felhasznalo = 7;
    k.ma = kMa;
    return k;
}

// Selecting everything first makes the typed text replace the old content instead of being added
// to it. Real key events are sent because QLineEdit::setText does not emit textEdited, so it would
// not act like a user typing.
void type(QLineEdit* field, const QString& text) {
    field->setFocus();
    field->selectAll();
    QTest::keyClicks(field, text);
}

}  // namespace

// Qt Test finds the private slots through the meta-object and runs them in order of declaration,
// calling init before each run. A slot whose name ends in _data only fills the table for the test
// of the same name.
class TestManualBooking : public QObject {
    Q_OBJECT

  private slots:
    // Rows added here form the global data table, so every test runs once for each of them, and a
    // test with its own table runs for each combination of the two.
    void initTestCase_data() { test::addBackendRows(); }
    void initTestCase() {
        test::registerCommissionTestModules();
        commission::registerCommission();
    }
    // Rebuilds the data before every run, so bookings saved by one test or row cannot disturb the
    // counts of the next. The default contract is the one the tests read back: number 1, policy
    // KTV-1, annual premium 12000, agent 100, insurer 5, mode 10.
    void init() {
        test::freshCommissionSession();
        test::addAgent(100, "Kovács Ödön", "K1");
        // The apostrophe is deliberate: the agent search is later run with the prefix O'B, which
        // would break an SQL text that had the prefix pasted in unescaped.
        test::addAgent(101, "O'Brien Kata", "K2");
        test::addAgent(102, "Kovács Béla", "K3", 0, QDate(2020, 1, 1));  // left: not offered
        test::addClient(50, "Kiss Anna");
        test::addInsurer(5, "Allianz");
        test::addMode(10, "Casco", 10.0, 4.0, 0, 0, 0);
        test::addContract({});
    }

    // The rows fix two formulas. The end is the start plus base / annual premium × 365 days,
    // rounded down, and the new base is amount × 100 / percent. The end is worked out from the
    // base as it was typed, not from the new one.
    void recalculationFollowsTheTypedValues_data() {
        QTest::addColumn<QString>("kezd");
        QTest::addColumn<QString>("vege");
        QTest::addColumn<QString>("alap");
        QTest::addColumn<QString>("dij");
        QTest::addColumn<QString>("szazalek");
        QTest::addColumn<QString>("osszeg");
        QTest::addColumn<QString>("ujVege");
        QTest::addColumn<QString>("ujAlap");
        // 182.5 days are rounded down; no percent leaves the base
        QTest::newRow("half a year") << "2014.01.01"
                                     << ""
                                     << "100000"
                                     << "200000"
                                     << ""
                                     << ""
                                     << "2014.07.02"
                                     << "100000";
        // The typed base 0 gives 0 / 200000 × 365 = 0 days, so the unusable end "x" is replaced by
        // the start day. Only then does the base become 1250 × 100 / 12.5 = 10000.
        QTest::newRow("percent with a comma") << "2014.01.01"
                                              << "x"
                                              << "0"
                                              << "200000"
                                              << "12,5"
                                              << "1250"
                                              << "2014.01.01"
                                              << "10000";
        // Both divisors are 0 here, so neither formula applies: the base stays 5000 although an
        // amount is given, and the empty end stays empty.
        QTest::newRow("percent 0 keeps the base") << "2014.01.01"
                                                  << ""
                                                  << "5000"
                                                  << "0"
                                                  << "0"
                                                  << "1250"
                                                  << ""
                                                  << "5000";
        // a downward correction: -18.25 days rounded down is 19 days back
        QTest::newRow("downward correction") << "2014.01.01"
                                             << ""
                                             << "-10000"
                                             << "200000"
                                             << "12.5"
                                             << "-1250"
                                             << "2013.12.13"
                                             << "-10000";
        QTest::newRow("annual premium 0 leaves the end") << "2014.01.01"
                                                         << "2015.01.02"
                                                         << "100"
                                                         << "0"
                                                         << ""
                                                         << ""
                                                         << "2015.01.02"
                                                         << "100";
        // The space is dropped and the comma read as a decimal point: 1234.5 × 100 / 10 = 12345.
        QTest::newRow("amount with grouping and decimal comma") << "2014.01.01"
                                                                << ""
                                                                << "0"
                                                                << "0"
                                                                << "10"
                                                                << "1 234,50"
                                                                << ""
                                                                << "12345";
        // Base and premium are equal, so the period is 365 days from the day passed in: 2024.05.10
        // to 2025.05.10.
        QTest::newRow("empty start is today") << ""
                                              << ""
                                              << "365"
                                              << "365"
                                              << ""
                                              << ""
                                              << "2025.05.10"
                                              << "365";
    }
    void recalculationFollowsTheTypedValues() {
        QFETCH(QString, kezd);
        QFETCH(QString, vege);
        QFETCH(QString, alap);
        QFETCH(QString, dij);
        QFETCH(QString, szazalek);
        QFETCH(QString, osszeg);
        QFETCH(QString, ujVege);
        QFETCH(QString, ujAlap);
        const Szamolas sz = jutalekAlapIdoszakSzamol({kezd, vege, alap}, dij, szazalek, osszeg, kMa);
        // A typed start comes back unchanged; only an empty one is filled with today.
        QCOMPARE(sz.terhKezd, kezd.isEmpty() ? QStringLiteral("2024.05.10") : kezd);
        QCOMPARE(sz.terhVege, ujVege);
        QCOMPARE(sz.jutAlap, ujAlap);
    }

    // The proposal starts where the latest received period ended, or today if nothing was
    // received, and runs 366 days.
    void periodIsProposedFromTheReceivedCommission() {
        const Idoszak nincs = javasoltIdoszak(test::fo(), 1, kMa);
        QCOMPARE(nincs.kezdete, kMa);
        QCOMPARE(nincs.vege, kMa.addDays(366));
        // The later date is inserted first, so a proposal built from the last inserted row instead
        // of the latest TERHVEGE would fail. From 2014.03.31, 366 days lead to 2015.04.01.
        ex("INSERT INTO jutprinc (\"SzerződésSorszáma\", TERHVEGE) VALUES (1, ?), (1, ?)",
           {QDate(2014, 3, 31), QDate(2013, 3, 31)});
        const Idoszak van = javasoltIdoszak(test::fo(), 1, kMa);
        QCOMPARE(van.kezdete, QDate(2014, 3, 31));
        QCOMPARE(van.vege, QDate(2015, 4, 1));
    }

    // Parameters are passed to the procedures by position, so a value moved by one place would be
    // booked under another meaning. The test pins values to their indexes and each list's length
    // to the parameter count the procedure is registered with.
    void procedurePositionsCarryTheBooking() {
        const auto sz = szerzodesBetolt(test::fo(), 1);
        QVERIFY(sz);
        KeziKonyveles k = booking(*sz);
        // Both settings differ from the defaults of the helper, so the positions that carry them
        // (11 and 17 in the first list, 7 in the second) show that the choice gets through.
        k.kotesi = false;
        k.zaras = 1;
        const QVariantList p = keziJutKonyvelesParameterek(k);
        QCOMPARE(p.size(), 18);
        QCOMPARE(db::Procedures::parameters("KéziJutKönyvelés").size(), 18);
        QCOMPARE(p[0].toString(), QStringLiteral("100"));
        QCOMPARE(p[1].toInt(), 10);
        QCOMPARE(p[2].toString(), QStringLiteral("KTV-1"));
        QCOMPARE(p[3].toDouble(), 12000.0);
        QCOMPARE(p[4].toDouble(), 12.5);
        QCOMPARE(p[5].toDouble(), 1250.0);
        QCOMPARE(p[6].toDate(), QDate(2024, 1, 1));
        QCOMPARE(p[7].toDate(), QDate(2024, 12, 31));
        QCOMPARE(p[8].toDate(), kMa);
        QCOMPARE(p[9].toBool(), true);
        QCOMPARE(p[10].toInt(), 100);
        QCOMPARE(p[11].toInt(), 2);  // maintenance commission
        QCOMPARE(p[13].toDouble(), 10000.0);
        QCOMPARE(p[15].toInt(), 7);
        QCOMPARE(p[16].toInt(), 1);
        QCOMPARE(p[17].toInt(), 1);  // the next closing
        const QVariantList s = konyvelesSzamlaraParameterek(k);
        QCOMPARE(s.size(), 8);
        QCOMPARE(db::Procedures::parameters("KonyvelesSzamlara").size(), 8);
        QCOMPARE(s[1].toInt(), 5);
        QCOMPARE(s[2].toInt(), 3);
        QCOMPARE(s[3].toDouble(), 1250.0);
        QCOMPARE(s[4].toString(), QStringLiteral("A(z) KTV-1 kötvényszámú kötvényre kézi jutalékkönyvelés."));
        QCOMPARE(s[7].toInt(), 1);
    }

    // Saves the same booking twice, first with the default choice and then for the next closing,
    // and compares the two rows each save leaves: one commission and one account entry.
    void bookingGoesToTheChosenClosing() {
        addClosing(3, "2024.03", QDate(2024, 3, 31));
        addClosing(4, "2024.04", QDate(2024, 4, 30));
        const auto sz = szerzodesBetolt(test::fo(), 1);
        KeziKonyveles k = booking(*sz);
        keziKonyvelesRogzit(test::fo(), k);  // the latest closing
        k.zaras = 1;
        k.kotesi = false;
        keziKonyvelesRogzit(test::fo(), k);  // the next closing
        // Ordering by the serial number puts the first booking in row 0 and the second in row 1.
        const db::ResultSet j = test::fo().query(
            "SELECT JuUkKod, JuOssz, JuSzazal, JuAlap, JuTipus, zaras_id, JuKifDat, \"szerződéssorszáma\", "
            "\"Rögzítette\", JuKtvKod FROM Jutalek ORDER BY \"Sorszám\"");
        QCOMPARE(j.recordCount(), 2);
        QCOMPARE(j.at(0, 0).toInt(), 100);
        QCOMPARE(j.at(0, 1).toDouble(), 1250.0);
        QCOMPARE(j.at(0, 2).toDouble(), 12.5);
        QCOMPARE(j.at(0, 3).toDouble(), 10000.0);
        QCOMPARE(j.at(0, 4).toInt(), 3);  // binding, settled in closing 4
        QCOMPARE(j.at(0, 5).toInt(), 4);
        // The payment date is the end of closing 4, not the day of booking.
        QCOMPARE(datumErtekbol(j.at(0, 6)), QDate(2024, 4, 30));
        QCOMPARE(j.at(0, 7).toInt(), 1);
        QCOMPARE(j.at(0, 8).toInt(), 7);
        QCOMPARE(j.at(1, 4).toInt(), 2);  // maintenance, awaiting the next closing
        // With no closing to belong to yet, the commission has neither a closing id nor a payment
        // date.
        QVERIFY(j.at(1, 5).isNull());
        QVERIFY(j.at(1, 6).isNull());
        // the account entries: counted by the latest statement (stamped one lower) and the next one
        const db::ResultSet f = test::fo().query(
            "SELECT \"ÜkKódja\", \"Biztosító\", \"Jogcím\", \"Összeg\", \"Megjegyzés\", zaras_id, Tipus "
            "FROM \"ÜKFolyószla\" ORDER BY \"Sorszám\"");
        QCOMPARE(f.recordCount(), 2);
        QCOMPARE(f.at(0, 0).toInt(), 100);
        QCOMPARE(f.at(0, 1).toInt(), 5);
        QCOMPARE(f.at(0, 2).toString(), QStringLiteral("3"));
        QCOMPARE(f.at(0, 3).toDouble(), 1250.0);
        QCOMPARE(f.at(0, 4).toString(),
                 QStringLiteral("A(z) KTV-1 kötvényszámú kötvényre kézi jutalékkönyvelés."));
        // The latest closing is 4, so the first entry is stamped 4 − 1 = 3 and the one for the
        // next closing 4.
        QCOMPARE(f.at(0, 5).toInt(), 3);
        QCOMPARE(f.at(1, 5).toInt(), 4);
        QCOMPARE(f.at(0, 6).toString(), QStringLiteral("Kifizethető jutalék"));
    }

    // Makes the account procedure fail and expects the commission row to be gone too, which holds
    // only if both are written in one transaction.
    void bothBookingsOrNeither() {
        const auto sz = szerzodesBetolt(test::fo(), 1);
        const db::ProcedureBody eredeti = db::Procedures::replaceBody(
            "KonyvelesSzamlara", [](db::Connection&, QVariantList&) -> db::ResultSet {
                throw db::DbError(QStringLiteral("injected"));
            });
        bool hiba = false;
        try {
            keziKonyvelesRogzit(test::fo(), booking(*sz));
        } catch (const db::DbError&) {
            hiba = true;
        }
        // The real body goes back before any check, because a failing QVERIFY returns from the
        // function at once and would leave the throwing body in place for the tests that follow.
        db::Procedures::replaceBody("KonyvelesSzamlara", eredeti);
        QVERIFY(hiba);
        QCOMPARE(test::count("Jutalek"), 0);
        QCOMPARE(test::count("\"ÜKFolyószla\""), 0);
    }

    // Each row spoils one field of the valid booking; mezo selects the field and uzenet is the
    // exact message expected.
    void checksKeepABadBookingOut_data() {
        QTest::addColumn<QString>("mezo");
        QTest::addColumn<QString>("ertek");
        QTest::addColumn<QString>("uzenet");
        QTest::newRow("no agent") << "uk"
                                  << ""
                                  << "Válassza ki az üzletkötőt!";
        QTest::newRow("no amount") << "osszeg"
                                   << ""
                                   << "Adja meg a jutalék összegét!";
        // The text is not empty, so the check has to look at the parsed number and not just at
        // whether something was typed.
        QTest::newRow("amount 0") << "osszeg"
                                  << "0,0"
                                  << "Adja meg a jutalék összegét!";
        QTest::newRow("no period end") << "vege"
                                       << ""
                                       << "Adja meg a jutalék időszakát!";
        // Well formed but not in the calendar, so it gets a different message from a missing date.
        QTest::newRow("no such day") << "kezd"
                                     << "2024.02.30"
                                     << "Nem jó dátumot adott meg";
    }
    void checksKeepABadBookingOut() {
        QFETCH(QString, mezo);
        QFETCH(QString, ertek);
        QFETCH(QString, uzenet);
        KeziKonyveles k = booking(*szerzodesBetolt(test::fo(), 1));
        // Proves the untouched booking passes, so the message compared below can only come from
        // the field changed next.
        QVERIFY(!keziKonyvelesHiba(k));
        if (mezo == "uk") k.uzletkoto = QVariant();
        if (mezo == "osszeg") k.osszeg = ertek;
        if (mezo == "vege") k.terhVege = ertek;
        if (mezo == "kezd") k.terhKezd = ertek;
        // If no error is reported, the empty fallback differs from every expected message, and the
        // test fails with a readable comparison.
        QCOMPARE(keziKonyvelesHiba(k).value_or(QString()), uzenet);
    }

    void fieldTableIsSound() {
        QVERIFY2(test::fieldTableCheck(keziKonyvelesMezok()).isEmpty(),
                 qPrintable(test::fieldTableCheck(keziKonyvelesMezok()).join('\n')));
        JutKtvreTeljes w;
        QVERIFY2(test::windowFieldProblems(&w, w.form()).isEmpty(),
                 qPrintable(test::windowFieldProblems(&w, w.form()).join('\n')));
        QCOMPARE(w.windowTitle(), QStringLiteral("Jutalékkönyvelés kötvényre"));
        QVERIFY(w.ChkKotesi->isChecked());
        QVERIFY(w.optZaras.buttons.at(0)->isChecked());
        QVERIFY(!w.txtJutAlap->isEnabled());
        QCOMPARE(w.KerAdat->count(), 8);
        QCOMPARE(w.KerAdat->itemText(7), QStringLiteral("Nyugtaszám"));
        // The window is never shown in this test, so isVisible would be false for every child.
        // isVisibleTo tells whether the field would appear if the window were shown.
        QVERIFY(!w.KeresettÜgyfél->isVisibleTo(&w));
        w.KerAdat->setCurrentIndex(4);
        QVERIFY(w.KeresettÜgyfél->isVisibleTo(&w));
    }

    // Follows one booking through the window: choose a contract, check the proposals, type percent
    // and amount, save, then look at the rows and at what the form keeps.
    void windowBooksWhatTheUserTyped() {
        test::ScriptedPrompter p;
        addClosing(4, "2024.04", QDate(2024, 4, 30));
        JutKtvreTeljes w;
        w.show();
        // Focus changes drive the recalculation, and they reach the fields only in an active
        // window.
        QVERIFY(test::waitActive(&w));
        // Fills the result list directly instead of running a search; selecting the row on the
        // next line is what loads the contract.
        w.Keresendő->setRows(
            {{QStringLiteral("KTV-1"), QStringLiteral("1"), QString(), QString(), QString()}});
        w.Keresendő->setListIndex(0);
        QCOMPARE(w.Kötvényszám->text(), QStringLiteral("KTV-1"));
        QCOMPARE(w.ÉvesDíj->text(), QStringLiteral("12000"));
        QCOMPARE(w.ÜK1->value().toString(), QStringLiteral("100"));
        QCOMPARE(w.ÜK1->text(), QStringLiteral("Kovács Ödön"));  // the name first (Beallitas1 = 1)
        // The window takes today from the clock, so kMa cannot be used here. Nothing has been
        // received on the contract, hence the proposed end is 366 days away.
        const QDate ma = QDate::currentDate();
        QCOMPARE(w.TerhKezd->text(), legacy::dateText(ma));
        QCOMPARE(w.TerhVege->text(), legacy::dateText(ma.addDays(366)));
        QCOMPARE(w.txtJutAlap->text(), QStringLiteral("12000"));
        type(w.txtJutSzaz, QStringLiteral("12,5"));
        type(w.JutalékÖsszeg, QStringLiteral("1250"));
        w.txtJutSzaz->setFocus();  // leaving the amount recalculates
        // the end from the proposed base (a whole year of premium: 365 days), then the base
        QCOMPARE(w.TerhVege->text(), legacy::dateText(ma.addDays(365)));
        // 1250 × 100 / 12.5 = 10000. Had this base been used for the end, the period would be
        // 10000 / 12000 × 365, or 304 days, instead of 365.
        QCOMPARE(w.txtJutAlap->text(), QStringLiteral("10000"));
        // Chooses the next closing, which is why the saved commission has no closing id while its
        // account entry carries 4.
        w.optZaras.buttons.at(1)->setChecked(true);
        QTest::mouseClick(w.Rögzít, Qt::LeftButton);
        // The prompter records every message, so an empty list means no check objected; otherwise
        // the last text is printed as the reason.
        QVERIFY2(p.requests().isEmpty(), qPrintable(p.lastText()));
        QCOMPARE(test::count("Jutalek", "zaras_id IS NULL AND JuOssz = 1250"), 1);
        QCOMPARE(test::count("\"ÜKFolyószla\"", "zaras_id = 4"), 1);
        // the contract fields are emptied; base, percent and the closing choice stay
        QVERIFY(w.Kötvényszám->text().isEmpty());
        QVERIFY(w.JutalékÖsszeg->text().isEmpty());
        QVERIFY(w.TerhKezd->text().isEmpty());
        QCOMPARE(w.ÜK1->listCount(), 0);
        QCOMPARE(w.txtJutAlap->text(), QStringLiteral("10000"));
        QCOMPARE(w.txtJutSzaz->text(), QStringLiteral("12,5"));
        QVERIFY(w.optZaras.buttons.at(1)->isChecked());
        // nothing chosen: the save does nothing
        QTest::mouseClick(w.Rögzít, Qt::LeftButton);
        QCOMPARE(test::count("Jutalek"), 1);
    }

    // The flag selects the searched column, true for the name and false for the code, and that
    // column also comes first in the rows returned. "Kov" fits two agents, but only the active one
    // is offered.
    void agentSearchOffersActiveAgentsByPrefix() {
        const auto kov = uzletkotoSorok(test::fo(), QStringLiteral("Kov"), true);
        QCOMPARE(kov.size(), 1);  // Kovács Béla has left
        QCOMPARE(kov[0][0].toString(), QStringLiteral("Kovács Ödön"));
        QCOMPARE(kov[0][1].toString(), QStringLiteral("K1"));
        QCOMPARE(kov[0][2].toString(), QStringLiteral("100"));
        const auto apo = uzletkotoSorok(test::fo(), QStringLiteral("O'B"), true);
        QCOMPARE(apo.size(), 1);
        const auto kod = uzletkotoSorok(test::fo(), QStringLiteral("K2"), false);
        QCOMPARE(kod.size(), 1);
        QCOMPARE(kod[0][0].toString(), QStringLiteral("K2"));
        QCOMPARE(kod[0][1].toString(), QStringLiteral("O'Brien Kata"));
    }
};

}  // namespace tst_manualbooking

// Supplies main with the application object that the widgets of the window tests need.
QTEST_MAIN(tst_manualbooking::TestManualBooking)
#include "tst_manualbooking.moc"
