// The road of a new office through the online offers: the contract window opened from
// "&Szerződés kezelés", a GFB offer of the online-sales database loaded by its number through the
// window's own controls, completed, saved, and the same number refused afterwards.

#include "../editorwindowfixture.h"
#include "common/widgets/multicombo.h"
#include "contracts/editor/contracteditor.h"
#include "layoutcheck.h"
#include "onlinefixture.h"
#include "scriptedprompter.h"
#include "shell/mainwindow.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using namespace kelvora;
using namespace kelvora::contracts;

// Drives the contract window through one load, save and repeat cycle, checking the widgets after
// the load and the stored row after the save. The steps share the session from munkamenet():
// init() fills its main connection, the test writes the offer to its second one, and cleanup()
// takes the main window down again. The order inside the test matters, since the repeated request
// relies on the contract saved just before it.
class TestOnlineWindow : public QObject {
    Q_OBJECT

  private slots:
    // Rows added here are Qt Test global data, so init(), the test and cleanup() run once for each
    // of them.
    void initTestCase_data() { test::addBackendRows(); }
    void initTestCase() {
        qputenv("KELVORA_SETTINGS", (settings_.path() + QStringLiteral("/Kelvora.conf")).toUtf8());
        test::freshDataFolder();
        test::registerContractModules();
    }
    void init() {
        db::Connection& c = test::onlineMunkamenet();
        test::szerzodesAblakJogok(c);
        // Both modes belong to insurer 22 and differ in MODTIP (22 against 21), so the test can
        // tell filtering by type from filtering by insurer.
        c.execute(
            QStringLiteral("INSERT INTO Modozat (ModKod, MODNEVE, MODROVNEV, MODBIZT, MODTIP, EVFORD) VALUES "
                           "(520, 'KGFB', 'KGFB', 22, 22, 0), (521, 'Casco', 'CAS', 22, 21, 0)"));
        c.execute(
            QStringLiteral("INSERT INTO D_NyilatkozatTipusok (ID, Leiras) VALUES (1, 'Új'), (2, 'Megszűnt'), "
                           "(3, 'Érvényes'), (4, 'Egyéb')"));
    }
    void cleanup() {
        delete FoAblak::instance();
        // The session would otherwise keep a dangling pointer to the deleted window. Qt Test calls
        // cleanup() even when a check has failed and returned early.
        munkamenet().FoAblakPeldany = nullptr;
    }

    void gfbOfferLoadedAndSaved();

  private:
    frmSzerzModosito* megnyit() { return test::szerzodesAblakMenubol(); }

    // A member, so the directory that KELVORA_SETTINGS points into lasts for the whole run.
    QTemporaryDir settings_;
};

void TestOnlineWindow::gfbOfferLoadedAndSaved() {
    test::onlineSor(*munkamenet().MasodikKapcsolat, QStringLiteral("l_forg2"), test::gfbAjanlat(1000));
    test::ScriptedPrompter p;
    frmSzerzModosito* w = megnyit();
    QVERIFY(w);
    w->Cmm_Click(0);
    auto* sorszam = w->v<QLineEdit>(QStringLiteral("txtSorszam"));
    sorszam->setText(QStringLiteral("K61000"));
    // The text is already lower case right after setText(), and this form is the one expected in
    // the saved row.
    QCOMPARE(sorszam->text(), QStringLiteral("k61000"));
    // click() does nothing on a disabled button, so this also needs the button to be enabled.
    w->v<QPushButton>(QStringLiteral("cmbMegmutat"))->click();
    QVERIFY2(p.requests().isEmpty(), qPrintable(p.texts().join(" | ")));
    QVERIFY(!sorszam->isEnabled());
    // the insurer's GFB modes only, the agent, the policyholder created and chosen
    auto* modozat = w->v<QComboBox>(QStringLiteral("ModozatC"));
    QCOMPARE(w->v<QComboBox>(QStringLiteral("BiztositoCB"))->currentText(), QStringLiteral("Kobe"));
    QVERIFY(modozat->findData(520) >= 0);
    // findData() gives -1 for a key that is not in the list.
    QCOMPARE(modozat->findData(521), -1);
    QCOMPARE(w->v<TobboszlopKombo>(QStringLiteral("ÜK1"))->value().toInt(), 11);
    QCOMPARE(w->v<TobboszlopKombo>(QStringLiteral("Szerződő"))->value().toInt(), 4);
    QCOMPARE(w->v<QComboBox>(QStringLiteral("cmbFizMod"))->currentText(), QStringLiteral("Inkasszó"));
    QCOMPARE(w->v<QComboBox>(QStringLiteral("cmbFizUtem"))->currentText(), QStringLiteral("Negyedéves"));
    QCOMPARE(w->v<QLineEdit>(QStringLiteral("Kötvényszám"))->text(), QStringLiteral("123"));
    QCOMPARE(w->v<QLineEdit>(QStringLiteral("Rendszám"))->text(), QStringLiteral("XYZ987"));
    QCOMPARE(w->v<QLineEdit>(QStringLiteral("Kezdete"))->text(), QStringLiteral("2026.02.01"));
    QCOMPARE(w->v<TobboszlopKombo>(QStringLiteral("cmbNyiltkozat"))->listIndex(), 0);
    QCOMPARE(w->allapot.AjanlatBetoltes, 0);
    QVERIFY(w->allapot.ImportModozatTipus.isEmpty());
    // completed and saved: the contract keeps the offer number
    modozat->setCurrentIndex(modozat->findData(520));
    w->v<QLineEdit>(QStringLiteral("Lejár"))->setText(QStringLiteral("2027.01.31"));
    w->Rögzítés_Click();
    QVERIFY2(p.requests().isEmpty(), qPrintable(p.texts().join(" | ")));
    db::Connection& c = munkamenet().fo();
    QCOMPARE(c.scalar(QStringLiteral("SELECT Tarifaazonosito FROM szerzek WHERE KTVSZAM = '123'")).toString(),
             QStringLiteral("k61000"));
    QCOMPARE(c.scalar(QStringLiteral("SELECT SZERZODO FROM szerzek WHERE KTVSZAM = '123'")).toInt(), 4);
    // the same number again is refused with the stored contract's policy number
    w->Cmm_Click(0);
    sorszam->setText(QStringLiteral("k61000"));
    w->cmbMegmutat_Click();
    // Comparing the whole list demands exactly one message, with 123 taken from the saved
    // contract.
    QCOMPARE(p.texts(), QStringList{QStringLiteral("A kért szerződés már rögzítve van. Kötvényszám: 123")});
    w->close();
}

QTEST_MAIN(TestOnlineWindow)
#include "tst_onlinewindow.moc"
