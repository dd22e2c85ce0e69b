// The vehicles, fleets and transfers of an office walked from the main window, offscreen, on a fresh
// database of each backend: a vehicle recorded and found again (also from the contract window's
// "Gépj. kezelés"), a fleet created with a contract and deleted, a transfer entered, moved by a key,
// printed and confirmed, the transfer list file, a holdings transfer and the forwarding sheet of the
// first insurer. Each step checks what was stored before the next one starts.
#include "common/rules/listexport.h"
#include "common/widgets/grid.h"
#include "common/widgets/modal.h"
#include "common/widgets/multicombo.h"
#include "contracts/editor/contracteditor.h"
#include "fleets/fleetwindow.h"
#include "fleets/forwardingwindow.h"
#include "fleets/holdingswindow.h"
#include "fleets/transferentrywindow.h"
#include "fleets/transferlistwindow.h"
#include "fleets/transferstatewindow.h"
#include "fleets/vehiclewindow.h"
#include "fleetsfixture.h"
#include "reports/reportwindow.h"
#include "scriptedprompter.h"
#include "shell/mainwindow.h"
#include "shell/registration.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>

using namespace kelvora;
using namespace kelvora::fleets;

namespace {
QString u(const char* s) {
    return QString::fromUtf8(s);
}
// Drives a menu entry the way a user would: it checks that the entry can be reached, triggers it,
// then fetches the window opened under the form name. The result is null both when the entry is
// not reachable and when the window is of another class, so each caller verifies the pointer
// before using it.
template <typename W>
W* menu(const char* entry, const char* form) {
    FoAblak& f = FoAblak::peldany();
    if (!f.isReachable(u(entry))) return nullptr;
    f.entry(u(entry))->trigger();
    return qobject_cast<W*>(f.openWindow(u(form)));
}
// QVERIFY in a helper marks the test as failed but returns only from this helper, so the calling
// step goes on to its own checks. The null test also covers a control that is not a push button.
void press(QWidget* w) {
    auto* b = qobject_cast<QPushButton*>(w);
    QVERIFY(b && b->isEnabled());
    QTest::mouseClick(b, Qt::LeftButton);
}
template <typename W>
void pressKey(W& w, const QString& key) {
    press(w.mezok().control(key));
}
// Clears what an earlier search left, puts the text in the combo's own line edit, then sends
// Control and Ctrl+Return to make the choice. Callers use the controls that depend on the choice
// right after this returns.
void pickerSearch(TobboszlopKombo* k, const char* text) {
    k->lineEdit()->setFocus();
    k->lineEdit()->clear();
    k->lineEdit()->insert(u(text));
    QTest::keyClick(k->lineEdit(), Qt::Key_Control, Qt::ControlModifier);
    QTest::keyClick(k->lineEdit(), Qt::Key_Return, Qt::ControlModifier);
}
// Button 0 starts a new vehicle and button 3 stores it. The plate is typed key by key in lower
// case, and the callers look for it in capitals: "rd-100" has to be stored as RD-100. It works on
// the main window's vehicle window and on the modal one alike.
void recordVehicle(FrmGepj& w, const char* plate) {
    pressKey(w, fieldKey("CmdB", 0));
    auto* e = w.mezok().as<QLineEdit>(u("TxtRendszám"));
    e->setFocus();
    QTest::keyClicks(e, u(plate));
    pressKey(w, fieldKey("CmdB", 3));
}
reports::Nyomtat* reportWindow() {
    return qobject_cast<reports::Nyomtat*>(FoAblak::peldany().openWindow(u("Nyomtat")));
}
}  // namespace

// The road is one slot because its steps build on each other: the contract made for the fleet in
// step 3 is the duplicate number in step 4, the holding in step 7 and the forwarded contract in
// step 8. A failed check in the slot itself ends the road for that backend.
class TestFleetsRoad : public QObject {
    Q_OBJECT
    QStringList opened_;

    QVariant scalar(const char* sql) { return munkamenet().fo().scalar(u(sql)); }

  private slots:
    // Data added for initTestCase is global in Qt Test, so init, road and cleanup run once for
    // each backend row, while initTestCase itself runs once.
    void initTestCase_data() { test::addBackendRows(); }
    void initTestCase() {
        test::freshDataFolder();
        programRegisztracio();
    }
    void init() {
        test::freshDataFolder();
        opened_.clear();
        test::fleetSession();
        QVector<QVector<QVariant>> jogok;
        for (const char* j : {"1", "5", "10", "11", "12", "16", "33", "34", "35", "36"}) jogok.append({u(j)});
        // The rights are in place before the road first asks for the main window, whose entries
        // are tested with isReachable.
        munkamenet().JogLista = db::ResultSet({u("JOG")}, jogok);
        // The list file's path is noted in opened_ instead of being handed to an outside program.
        // The lambda holds this object, so cleanup takes it out again.
        setListaFajlMegnyito([this](const QString& p) { opened_ << p; });
    }
    // Runs after a failed road too. The modal handler of step 2 refers to locals of road and must
    // not outlive it. The main window is deleted and the session's pointer to it cleared, so the
    // next backend does not meet a dangling window.
    void cleanup() {
        setListaFajlMegnyito({});
        setModalHandler({});
        delete FoAblak::instance();
        munkamenet().FoAblakPeldany = nullptr;
    }

    void road() {
        test::ScriptedPrompter p;
        p.answerAlways(kelvora::Answer::Yes);  // each question on the way answered Yes
        FoAblak::peldany().show();
        db::Connection& c = munkamenet().fo();

        // 1. a vehicle recorded, found by its prefix, changed to another's plate after the question
        auto* g = menu<FrmGepj>("mnuGepjarmu", "FrmGepj");
        QVERIFY(g);
        recordVehicle(*g, "rd-100");
        // Only the plate was filled in, so -1 is what uzembentarto holds when nothing is chosen
        // for it.
        QCOMPARE(
            scalar("SELECT COUNT(*) FROM d_gepj WHERE rendszam = 'RD-100' AND uzembentarto = -1").toInt(), 1);
        auto* plates = g->mezok().as<TobboszlopKombo>(u("CmbBoxRendszám"));
        plates->setText(u("RD-1"));
        QTest::keyClick(plates->lineEdit(), Qt::Key_Return);
        QCOMPARE(g->mezok().as<QLineEdit>(u("TxtRendszám"))->text(), u("RD-100"));
        pressKey(*g, fieldKey("CmdB", 1));
        g->mezok().as<QLineEdit>(u("TxtRendszám"))->setText(u("ABC123"));
        pressKey(*g, fieldKey("CmdB", 3));
        QCOMPARE(p.lastText(),
                 u("A beírt rendszám már szerepel az adatbázisban.\nBiztosan újra be kell rögzíteni?"));
        // Two rows: the fixture's own ABC123 and the former RD-100, stored under the same plate
        // because the question was answered Yes.
        QCOMPARE(scalar("SELECT COUNT(*) FROM d_gepj WHERE rendszam = 'ABC123'").toInt(), 2);

        // 2. the same window from the contract window's "Gépj. kezelés", modally
        FoAblak::peldany().entry(u("Modosito"))->trigger();
        auto* editor = qobject_cast<contracts::frmSzerzModosito*>(
            FoAblak::peldany().openWindow(contracts::frmSzerzModosito::formName()));
        QVERIFY(editor);
        // WA_ForceDisabled is set only on a widget disabled by itself, not on one greyed through
        // its parent. isEnabled would be false here merely because the tab is waiting.
        QVERIFY(!editor->vezerlo(u("Cmm(11)"))
                     ->testAttribute(Qt::WA_ForceDisabled));  // its tab waits for a contract
        bool shown = false;
        // The handler has to be set before the click, as it acts in place of the user while the
        // dialog is up. A failed QVERIFY inside it leaves only the lambda, with shown still false,
        // so the check after the click fails as well.
        setModalHandler([&](QDialog& d) {
            auto* modal = d.findChild<FrmGepj*>();
            QVERIFY(modal);
            shown = true;
            recordVehicle(*modal, "md-7");
            d.reject();
        });
        // A mouse click would have no effect on a button inside a disabled tab, so the signal is
        // emitted directly.
        Q_EMIT editor->v<QPushButton>(u("Cmm(11)"))->clicked();  // its tab answers its own button
        setModalHandler({});
        QVERIFY(shown);
        QCOMPARE(scalar("SELECT COUNT(*) FROM d_gepj WHERE rendszam = 'MD-7'").toInt(), 1);

        // 3. a fleet of client 1 with insurer 1, one contract in it, then deleted
        const int k = test::addContract(c, "RF-1", 1, 1);
        auto* f = menu<FrmFlotta>("mnuFlotta", "FrmFlotta");
        QVERIFY(f);
        pickerSearch(f->mezok().as<TobboszlopKombo>(u("CmbBoxÜgyfél")), "Ács");
        pressKey(*f, fieldKey("CmdB", 0));
        f->mezok().as<QLineEdit>(u("TxtNév"))->setText(u("Céges autók"));
        auto* bc = f->mezok().as<QComboBox>(u("CmbBiztosító"));
        bc->setCurrentIndex(bc->findText(u("Alfa Biztosító")));
        pressKey(*f, fieldKey("CmdB", 4));
        QCOMPARE(scalar("SELECT ID FROM D_FLOTTA").toInt(), 1);
        pressKey(*f, fieldKey("CmdB", 5));
        auto* outside = f->mezok().as<Racs>(fieldKey("FGData", 2));
        // Row 0 is the heading, so row 1 is the first contract outside the fleet, RF-1. The double
        // click moves it only because button 5 has opened the contract edit; button 6 then stores
        // the list.
        outside->setRow(1);
        emit outside->dblClick();
        pressKey(*f, fieldKey("CmdB", 6));
        QCOMPARE(c.scalar(u("SELECT szerz FROM d_flotta_szerz WHERE flotta = 1")).toInt(), k);
        pressKey(*f, fieldKey("CmdB", 2));
        // Neither count can be negative, so a sum of 0 proves that both the fleet and its contract
        // link are gone.
        QCOMPARE(scalar("SELECT COUNT(*) FROM D_FLOTTA").toInt() +
                     scalar("SELECT COUNT(*) FROM d_flotta_szerz").toInt(),
                 0);

        // 4. a transfer entered, a second one with the same number refused
        auto* e = menu<OrokRogz>("Újörökítés", "ÖrökRögz");
        QVERIFY(e);
        pickerSearch(e->mezok().as<TobboszlopKombo>(u("Szerződő")), "Ács");
        e->mezok().as<TobboszlopKombo>(u("Főmódozat"))->setListIndex(1);
        e->mezok().as<QLineEdit>(u("KtvSzám"))->setText(u("ÖR-1"));
        e->mezok().as<QLineEdit>(u("LeadásDátuma"))->setText(u("2005.03.04"));
        e->mezok().as<TobboszlopKombo>(u("FőBizt"))->setListIndex(0);
        pressKey(*e, u("Command1"));
        QCOMPARE(scalar("SELECT \"Állapot\" FROM \"Örökítések\" WHERE ktvszam = 'ÖR-1'").toInt(), 0);
        // The mode and the insurer are chosen again after the stored entry. The attempt with RF-1
        // follows a refusal and changes only the number.
        e->mezok().as<TobboszlopKombo>(u("Főmódozat"))->setListIndex(1);
        e->mezok().as<TobboszlopKombo>(u("FőBizt"))->setListIndex(0);
        // Stored as ÖR-1 and typed as ör-1: the duplicate check has to ignore case, for the
        // accented letter too.
        e->mezok().as<QLineEdit>(u("KtvSzám"))->setText(u("ör-1"));
        pressKey(*e, u("Command1"));
        QCOMPARE(p.lastText(), u("Az örökítések között már szerepel a beírt kötvényszám!"));
        e->mezok().as<QLineEdit>(u("KtvSzám"))->setText(u("RF-1"));
        pressKey(*e, u("Command1"));
        QCOMPARE(p.lastText(), u("Az szerződések között már szerepel a beírt kötvényszám!"));
        QCOMPARE(scalar("SELECT COUNT(*) FROM \"Örökítések\"").toInt(), 1);

        // 5. moved by a key, back by another, printed as report 4 and confirmed
        auto* s = menu<OrokModosit>("ÖrökítésMódosítás", "ÖrökMódosít");
        QVERIFY(s);
        pickerSearch(s->mezok().as<TobboszlopKombo>(u("Keresett")), "Ács");
        auto* racs = s->mezok().as<Racs>(u("Rekordok"));
        QCOMPARE(racs->rows(), 2);
        racs->setRow(1);
        QTest::keyClick(racs->table(), Qt::Key_T);
        QCOMPARE(scalar("SELECT \"Állapot\" FROM \"Örökítések\"").toInt(), 3);
        racs->setRow(1);
        // The letter goes straight to the key handler as text with key code 0, so the handler must
        // recognise it by the text. The state has gone from 0 to 3 and is now back at 0.
        s->Rekordok_KeyDown(0, u("ú"));
        QCOMPARE(scalar("SELECT \"Állapot\" FROM \"Örökítések\"").toInt(), 0);
        auto* fb = s->mezok().as<QComboBox>(u("FőBizt"));
        // The insurer is found by the code kept as item data, read from the database, not by its
        // displayed name.
        fb->setCurrentIndex(fb->findData(scalar("SELECT \"Főbiztosító\" FROM Biztosit WHERE BiztKod = 1")));
        pressKey(*s, u("Command1"));
        reports::Nyomtat* n = reportWindow();
        QVERIFY(n && n->shown());
        QCOMPARE(n->shown()->report.data.main.recordCount(), 1);
        QTemporaryDir dir;
        // Output goes to a PDF in a temporary folder, so no printer is needed. The question after
        // printing is answered Yes, and that moves the transfer from state 0 to 1.
        n->printer()->setOutputFormat(QPrinter::PdfFormat);
        n->printer()->setOutputFileName(dir.filePath(u("orokites.pdf")));
        n->printClicked();
        QCOMPARE(p.lastText(), u("Sikeres volt a nyomtatás?"));
        QCOMPARE(scalar("SELECT \"Állapot\" FROM \"Örökítések\"").toInt(), 1);

        // 6. the list file with the opening defaults
        auto* l = menu<OrokLista>("ÖrökítésListázás", "ÖrökLista");
        QVERIFY(l);
        pressKey(*l, u("JutListNyom"));
        QCOMPARE(opened_.size(), 1);
        QVERIFY(opened_[0].endsWith(u("KelvoraAdatok0.xls")));

        // 7. the holdings of agent 11 in positions 1 and 3, with the clients
        c.execute(u("UPDATE szerzek SET UZKOTO1 = 11, UZKOTO3 = 11, UZKOTO2 = 11"));
        auto* h = menu<FrmOrokites>("mnuTeljesAllOrok", "frmOrokites");
        QVERIFY(h);
        pickerSearch(h->mezok().as<TobboszlopKombo>(fieldKey("ÜK1", 0)), "Kiss");
        pickerSearch(h->mezok().as<TobboszlopKombo>(fieldKey("ÜK1", 1)), "Nagy");
        h->mezok().as<QCheckBox>(fieldKey("chkUzletkoto", 1))->setChecked(true);
        h->mezok().as<QCheckBox>(fieldKey("chkUzletkoto", 3))->setChecked(true);
        h->mezok().as<QCheckBox>(u("chkUgyfelorokites"))->setChecked(true);
        pressKey(*h, u("cmbOrokites"));
        QCOMPARE(p.lastText(), u("Az örökítés megtörtént!"));
        QCOMPARE(scalar("SELECT COUNT(*) FROM szerzek WHERE UZKOTO1 = 12 AND UZKOTO2 = 11 AND UZKOTO3 = 12")
                     .toInt(),
                 1);
        QCOMPARE(scalar("SELECT UGUZKOT FROM Ugyfel WHERE UGKOD = 1").toInt(), 12);

        // 8. the forwarding sheet of the first insurer, from the toolbar
        c.execute(
            u("INSERT INTO CEG (NEV, IRSZ, VAROS, CIM) VALUES ('Alkusz Kft.', '1111', 'Budapest', 'Fő utca "
              "1.')"));
        c.execute(u("UPDATE szerzek SET \"Állapot\" = 1"));
        munkamenet().AjanlatTovabbitasMod = 1;
        QAction* button = nullptr;
        // The toolbar action is looked up by its caption; button stays null if no action carries
        // it.
        for (QAction* a : FoAblak::peldany().toolbar()->actions())
            if (a->text() == u("Ajánlattovábbítás")) button = a;
        QVERIFY(button);
        button->trigger();
        auto* a =
            qobject_cast<FrmBiztValasztAjTovhoz*>(FoAblak::peldany().openWindow(u("frmBiztValasztAjTovhoz")));
        QVERIFY(a);
        // The first insurer is already chosen when the window opens, so OK is pressed without
        // picking one.
        QCOMPARE(a->mezok().as<TobboszlopKombo>(u("BiztositoCB"))->text(), u("Alfa Biztosító"));
        pressKey(*a, u("cmbOK"));
        // The report window is fetched again, as the earlier pointer dates from the transfer
        // print. The one record is RF-1, the only contract in the database.
        n = reportWindow();
        QVERIFY(n && n->shown());
        QCOMPARE(n->shown()->report.data.main.recordCount(), 1);
    }
};

QTEST_MAIN(TestFleetsRoad)
#include "tst_fleetsroad.moc"
