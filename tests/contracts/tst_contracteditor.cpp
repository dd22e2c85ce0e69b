// The contract window opened from the main menu under the offscreen platform, on both backends:
// every mode type's layout, a new contract's parties, dates, premiums and payment schedule, agents
// with shares in the slots and in the agents list, fleet lines and a commission invoice, leaving;
// bad input refused with its message and nothing stored.
#include "common/invoicing/commissioninvoices.h"
#include "common/rules/changedrecord.h"
#include "common/rules/dateinput.h"
#include "common/rules/rights.h"
#include "common/widgets/formbuilder.h"
#include "common/widgets/grid.h"
#include "common/widgets/keptvaluesdialog.h"
#include "common/widgets/modal.h"
#include "common/widgets/multicombo.h"
#include "common/widgets/windowregistry.h"
#include "contractfixture.h"
#include "contracts/core/contractlayout.h"
#include "contracts/editor/contracteditor.h"
#include "contracts/editor/fleetlines.h"
#include "editorwindowfixture.h"
#include "fieldtablecheck.h"
#include "keptchoice.h"
#include "layoutcheck.h"
#include "reports/reportrunner.h"
#include "scriptedprompter.h"
#include "shell/mainwindow.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <climits>

using namespace kelvora;
using namespace kelvora::contracts;

namespace {

void valaszt(QComboBox* c, const QString& szoveg) {
    const int i = c->findText(szoveg, Qt::MatchStartsWith);
    QVERIFY2(i >= 0, qPrintable(szoveg));
    c->setCurrentIndex(i);
}

bool latszik(QWidget* w) {
    return w && !w->isHidden();
}

}  // namespace

class TestContractEditor : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase_data() { test::addBackendRows(); }
    void initTestCase() {
        qputenv("KELVORA_SETTINGS", (settings_.path() + QStringLiteral("/Kelvora.conf")).toUtf8());
        test::freshDataFolder();
        test::registerContractModules();
        setDatumUzenetHook([this](const QString& uzenet, const QString&) { datumUzenetek_ << uzenet; });
    }
    void init() {
        db::Connection& c = test::szerzodesMunkamenet();
        c.execute("INSERT INTO D_Set (ID, Ertek) VALUES (1, '1'), (33, '1')");
        munkamenet().JogLista =
            db::ResultSet({QStringLiteral("JOG")}, {{QVariant(QStringLiteral("1"))},
                                                    {QVariant(QStringLiteral("10"))},
                                                    {QVariant(QStringLiteral("100001"))},
                                                    {QVariant(QStringLiteral("100002"))}});
        datumUzenetek_.clear();
    }
    void cleanup() {
        delete FoAblak::instance();
        munkamenet().FoAblakPeldany = nullptr;
    }

    void opensFromTheMainMenu() {
        frmSzerzModosito* w = megnyit();
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), QString("Szerződés módosítás"));
        QCOMPARE(w->SSTab1()->count(), 10);
        // every field of the table made, named, tagged and captioned inside the window
        QCOMPARE(test::windowFieldProblems(w, w->form()), QStringList());
        QCOMPARE(w->SSTab1()->tabText(7), QString("Számlák"));
        // fleet, vehicle and invoice tabs wait for a contract; they are there but disabled
        for (int t : {4, 5, 7}) QVERIFY(!w->SSTab1()->isTabEnabled(t));
        QCOMPARE(w->allapot.mod(), 0);
        QVERIFY(!latszik(w->vezerlo("ÉvesDíj")));
        QVERIFY(latszik(w->cimke("Lbl(40)")));
        QCOMPARE(w->v<QComboBox>("cmbTorlesOka")->count(), 4);
        QCOMPARE(w->v<QComboBox>("cmbFizUtem")->currentText(), QString("Negyedéves"));
        QCOMPARE(w->v<QLineEdit>("Jut1")->text(), QString("100"));
        QCOMPARE(w->v<QLineEdit>("JutF1")->text(), QString("100"));
        // prints wait for the report window, the save for the contract store
        QVERIFY(!w->vezerlo("CmdCsekk")->isEnabled());
        QVERIFY(!w->vezerlo("cmdElsoLevel")->isEnabled());
        QVERIFY(!w->vezerlo("Rögzítés")->isEnabled());
        // no caption, field or heading is cut off, at rest and with a contract in work
        QCOMPARE(test::clippedTextsWhenShown(w), QStringList());
        {
            test::ScriptedPrompter p;
            w->Cmm_Click(0);
            QCOMPARE(test::clippedTextsWhenShown(w), QStringList());
            w->Kilép_Click();
        }
        // a second choice brings the same window
        FoAblak::instance()->entry("Modosito")->trigger();
        QCOMPARE(FoAblak::instance()->openWindow(frmSzerzModosito::formName()), static_cast<QWidget*>(w));
    }

    void everyModeTypeLaysTheTabOut() {
        test::ScriptedPrompter p;
        p.answerAlways(kelvora::Answer::Yes);  // each question on the way answered Yes
        frmSzerzModosito* w = megnyit();
        QTest::mouseClick(w->v<QPushButton>("Cmm(0)"), Qt::LeftButton);
        QCOMPARE(w->allapot.mod(), 1);
        QVERIFY(w->allapot.UjSzerzodes);
        auto* bizt = w->v<QComboBox>("BiztositoCB");
        QCOMPARE(bizt->count(), 2);  // insurers only
        QCOMPARE(w->cimke("Label36")->text(), QString("Biztosító:"));
        valaszt(bizt, "Alfa");
        auto* mod = w->v<QComboBox>("ModozatC");
        QCOMPARE(mod->count(), 3);
        valaszt(mod, "Casco");
        QCOMPARE(w->allapot.ModozatTipus, 22);
        QVERIFY(latszik(w->vezerlo("Rendszám")) && latszik(w->vezerlo("Alvázszám")));
        QVERIFY(!latszik(w->vezerlo("txtKockVisHelye")));
        QCOMPARE(w->cimke("Lbl(9)")->text(), QString("Rendszám:"));
        QVERIFY(latszik(w->vezerlo("ÜK1")));
        QCOMPARE(w->v<QComboBox>("Tartam")->itemText(0), QString("1"));
        QCOMPARE(w->v<QComboBox>("Tartam")->count(), 3);
        {
            // a mode whose row was deleted meanwhile still lists its own commission years
            const QVariant casco = mod->currentData();
            db::Connection& c = munkamenet().fo();
            c.execute(QStringLiteral("INSERT INTO D_MODJUT (AZON, MODOZAT, EV) VALUES (9001, ?, 3)"),
                      {casco});
            c.execute(QStringLiteral("DELETE FROM Modozat WHERE ModKod = ?"), {casco});
            w->ModozatC_Click();
            QCOMPARE(w->v<QComboBox>("Tartam")->count(), 4);
            QCOMPARE(w->v<QComboBox>("Tartam")->itemText(0), QString("1"));
        }
        valaszt(mod, "Lakás");
        QCOMPARE(w->allapot.ModozatTipus, 32);
        QVERIFY(!latszik(w->vezerlo("Rendszám")) && latszik(w->vezerlo("txtKockVisHelye")));
        QCOMPARE(w->cimke("Lbl(9)")->text(), QString("Kockázatviselés helye:"));
        QVERIFY(!w->SSTab1()->isTabEnabled(1));
        valaszt(mod, "Csoportos");
        QCOMPARE(w->allapot.ModozatTipus, 99);
        QVERIFY(!latszik(w->vezerlo("ÜK1")) && !latszik(w->vezerlo("Jut1")));
        QVERIFY(w->SSTab1()->isTabEnabled(1));  // the agents list takes the agents
        QTest::mouseClick(w->v<QPushButton>("Kilép"), Qt::LeftButton);
        QCOMPARE(w->allapot.mod(), 0);
        // loan and bank account
        QTest::mouseClick(w->v<QPushButton>("Cmm(17)"), Qt::LeftButton);
        QCOMPARE(w->allapot.mod(), 3);
        QCOMPARE(bizt->count(), 1);
        QCOMPARE(bizt->currentIndex(), 0);  // the first bank of the list is chosen
        QCOMPARE(w->cimke("Label36")->text(), QString("Bank:"));
        // the layout is the chosen mode's; the generic loan layout, without a mode, hides them
        QCOMPARE(latszik(w->vezerlo("CmbKamatTípus")), mod->currentText().startsWith(QString("Lakáshitel")));
        valaszt(bizt, "Első");
        valaszt(mod, "Lakáshitel");
        QVERIFY(latszik(w->vezerlo("CmbKamatTípus")) && !latszik(w->vezerlo("txtNyugtaSzam")));
        QCOMPARE(w->cimke("Label37")->text(), QString("Kamatozás típusa:"));
        QCOMPARE(w->v<QComboBox>("Tartam")->count(), 40);
        valaszt(mod, "Számla");
        QCOMPARE(w->cimke("Label33")->text(), QString("Folyószámla száma:"));
        QCOMPARE(w->cimke("Lbl(15)")->text(), QString("Számlatulajdonos:"));
        QVERIFY(!latszik(w->vezerlo("CmbKamatTípus")) && !latszik(w->vezerlo("Lejár")));
        // leaving a contract typed in asks only whether its edits may be lost
        QTest::mouseClick(w->v<QPushButton>("Kilép"), Qt::LeftButton);
        QVERIFY(!p.texts().isEmpty());
        for (const QString& t : p.texts()) QCOMPARE(t, frmSzerzModosito::rogzitetlenKerdes());
    }

    // Every insurance row of the layout table, chosen in the window through a mode of its type:
    // the window shows what the row's layout says, and its agents go where the row keeps them.
    void everyRowOfTheLayoutTableInTheWindow() {
        test::ScriptedPrompter p;
        p.answerAlways(kelvora::Answer::Yes);  // each question on the way answered Yes
        db::Connection& c = munkamenet().fo();
        QVector<QPair<int, int>> modok;  // mode key, mode type
        for (const ModeTypeRow& sor : modTipusTabla()) {
            if (sor.tol < 2 || sor.feliratok == CaptionSet::Hitel || sor.feliratok == CaptionSet::Bankszamla)
                continue;
            for (int t : {sor.tol, sor.ig == INT_MAX ? sor.tol + 1 : sor.ig}) {
                const int kod = 700 + int(modok.size());
                c.execute(
                    "INSERT INTO Modozat (ModKod, MODNEVE, MODROVNEV, MODBIZT, MODTIP) VALUES (?, ?, ?, 1, "
                    "?)",
                    {kod, QStringLiteral("Típus %1").arg(t), QStringLiteral("T%1").arg(kod), t});
                modok.append({kod, t});
            }
        }
        QVERIFY(modok.size() >= 12);
        frmSzerzModosito* w = megnyit();
        QTest::mouseClick(w->v<QPushButton>("Cmm(0)"), Qt::LeftButton);
        valaszt(w->v<QComboBox>("BiztositoCB"), "Alfa");
        auto* mod = w->v<QComboBox>("ModozatC");
        for (const auto& [kod, tipus] : modok) {
            const QString sor = QStringLiteral("mode type %1").arg(tipus);
            mod->setCurrentIndex(mod->findData(kod));
            QCOMPARE(w->allapot.ModozatTipus, tipus);
            const ModeLayout e = modozatValasztasElrendezes(tipus, true);
            QVERIFY(!e.lathato.isEmpty());
            for (auto it = e.lathato.cbegin(); it != e.lathato.cend(); ++it) {
                QWidget* x = w->vezerlo(it.key());
                if (!x) x = w->cimke(it.key());
                QVERIFY2(x, qPrintable(it.key()));
                QVERIFY2(latszik(x) == it.value(), qPrintable(sor + ": " + it.key()));
            }
            for (auto it = e.felirat.cbegin(); it != e.felirat.cend(); ++it)
                QVERIFY2(w->cimke(it.key())->text() == it.value(), qPrintable(sor + ": " + it.key()));
            QCOMPARE(latszik(w->vezerlo("Rendszám")), jarmuModTipus(tipus));
            QCOMPARE(latszik(w->vezerlo("ÜK1")), !uzletkotokRacsban(tipus));
            QCOMPARE(w->SSTab1()->isTabEnabled(1), uzletkotokRacsban(tipus));
            QCOMPARE(w->v<QComboBox>("Tartam")->itemText(0), QString("1"));
        }
        // leaving a contract typed in asks only whether its edits may be lost
        QTest::mouseClick(w->v<QPushButton>("Kilép"), Qt::LeftButton);
        QVERIFY(!p.texts().isEmpty());
        for (const QString& t : p.texts()) QCOMPARE(t, frmSzerzModosito::rogzitetlenKerdes());
    }

    void newContractIsTypedIn() {
        test::ScriptedPrompter p;
        p.answerAlways(kelvora::Answer::Yes);  // each question on the way answered Yes
        frmSzerzModosito* w = megnyit();
        db::Connection& c = munkamenet().fo();
        const int elotte = c.scalar("SELECT COUNT(*) FROM szerzek").toInt();
        QTest::mouseClick(w->v<QPushButton>("Cmm(0)"), Qt::LeftButton);
        valaszt(w->v<QComboBox>("BiztositoCB"), "Alfa");
        valaszt(w->v<QComboBox>("ModozatC"), "Lakás");
        // a missing party
        QVERIFY(!w->MentesEllenorzes());
        QCOMPARE(p.lastText(), QString("Nincs megadva a szerződő! A rögzítés nem sikerült!"));
        QVERIFY(w->allapot.MentesMegszakitva);
        // the policyholder: typed into its box, looked up with Ctrl+Enter
        auto* text2 = w->v<QLineEdit>("Text2");
        text2->setText(QStringLiteral("Ács"));  // typed; keyClicks takes plain ASCII only
        QCOMPARE(w->v<TobboszlopKombo>("Szerződő")->text(), QString("Ács"));
        QTest::keyClick(text2, Qt::Key_Return, Qt::ControlModifier);
        auto* szerzodo = w->v<TobboszlopKombo>("Szerződő");
        QCOMPARE(szerzodo->value().toString(), QString("1"));
        QCOMPARE(text2->text().trimmed(), QString("Ács Ádám"));
        QCOMPARE(w->cimke("Label20")->text(), QString("Címe: 1011 Budapest, Fő utca 1."));
        // its agents came into the slots with the client's shares
        QCOMPARE(w->v<TobboszlopKombo>("ÜK1")->value().toString(), QString("11"));
        QCOMPARE(w->v<QLineEdit>("Jut1")->text(), QString("70"));
        QCOMPARE(w->v<TobboszlopKombo>("ÜK2")->value().toString(), QString("12"));
        QCOMPARE(w->v<QLineEdit>("Jut2")->text(), QString("30"));
        // the insured
        auto* text3 = w->v<QLineEdit>("Text3");
        QTest::keyClicks(text3, "Cseh");
        QTest::keyClick(text3, Qt::Key_Return, Qt::ControlModifier);
        QCOMPARE(w->v<TobboszlopKombo>("Biztosított")->value().toString(), QString("3"));
        // a third agent picked by Ctrl+Enter gets the agent's own shares
        auto* uk3 = w->v<TobboszlopKombo>("ÜK3");
        QTest::keyClicks(uk3->lineEdit(), "T");
        QTest::keyClick(uk3->lineEdit(), Qt::Key_Return, Qt::ControlModifier);
        QCOMPARE(uk3->value().toString(), QString("14"));
        QCOMPARE(w->v<QLineEdit>("Jut3")->text(), QString("10"));
        w->v<QLineEdit>("ÉvesDíj")->setText("1");
        QVERIFY(!w->MentesEllenorzes());
        QCOMPARE(p.lastText(), QString("A kötési jutalék megosztásának összege maximum 100 lehet!"));
        w->v<QLineEdit>("Jut3")->clear();
        w->v<QLineEdit>("JutF3")->clear();
        // letters in the shares and premiums are dropped as they are typed
        auto* jut2 = w->v<QLineEdit>("Jut2");
        jut2->clear();
        QTest::keyClicks(jut2, "2x0,5");
        QCOMPARE(jut2->text(), QString("20.5"));
        auto* eves = w->v<QLineEdit>("ÉvesDíj");
        eves->clear();
        QTest::keyClicks(eves, "12a000");
        QCOMPARE(eves->text(), QString("12000"));
        QTest::keyClicks(w->v<QLineEdit>("BefDíj"), "3000");
        // dates: typed compact, normalised on leaving; an impossible one keeps the focus
        auto* kezdete = w->v<QLineEdit>("Kezdete");
        kezdete->setText("20240301");
        QTest::keyClick(kezdete, Qt::Key_Tab);
        QCOMPARE(kezdete->text(), QString("2024.03.01"));
        auto* leadas = w->v<QLineEdit>("LeadasDatum");
        leadas->setText("2024.02.31");
        QTest::keyClick(leadas, Qt::Key_Tab);
        QCOMPARE(datumUzenetek_.value(0), QString("Nem jó dátumot adott meg"));
        QVERIFY(!w->MentesEllenorzes());
        QCOMPARE(p.lastText(), QString("Nem jó dátumot adott meg"));
        leadas->setText("2024.02.29");
        // payment schedule
        valaszt(w->v<QComboBox>("cmbFizMod"), "Átutalás");
        valaszt(w->v<QComboBox>("cmbFizUtem"), "Éves");
        // the annual premium is asked at the save, the field does not hold the focus
        eves->clear();
        eves->setFocus();
        QTest::keyClick(eves, Qt::Key_Tab);
        QVERIFY(!eves->hasFocus() || !w->isActiveWindow());
        QVERIFY(!w->MentesEllenorzes());
        QCOMPARE(p.lastText(), QString("Az éves díj mező kitöltése kötelező!"));
        QTest::keyClicks(eves, "12000");
        QVERIFY(w->MentesEllenorzes());
        const ContractRecord r = w->rekord();
        QCOMPARE(r.szoveg("Kezdete"), QString("2024.03.01"));
        QCOMPARE(r.index("cmbFizUtem"), 3);
        QCOMPARE(r.ertek("Szerződő").toString(), QString("1"));
        QCOMPARE(r.szoveg("Jut2"), QString("20.5"));
        // leaving shows the values in the mirror labels and stores nothing
        QTest::mouseClick(w->v<QPushButton>("Kilép"), Qt::LeftButton);
        QCOMPARE(w->allapot.mod(), 0);
        QVERIFY(!latszik(eves));
        QCOMPARE(w->cimke("Lbl(40)")->text(), QString("12000"));
        QCOMPARE(w->cimke("Lbl(37)")->text().trimmed(), QString("Ács Ádám"));
        QCOMPARE(c.scalar("SELECT COUNT(*) FROM szerzek").toInt(), elotte);
    }

    void agentsListOfTheGridModeTypes() {
        test::ScriptedPrompter p;
        p.answerAlways(kelvora::Answer::Yes);  // each question on the way answered Yes
        frmSzerzModosito* w = megnyit();
        QTest::mouseClick(w->v<QPushButton>("Cmm(0)"), Qt::LeftButton);
        valaszt(w->v<QComboBox>("BiztositoCB"), "Alfa");
        valaszt(w->v<QComboBox>("ModozatC"), "Csoportos");
        w->SSTab1()->setCurrentIndex(1);
        auto* ki = w->v<TobboszlopKombo>("cmbUzletkotoListaba");
        auto* resz = w->v<QLineEdit>("txtSzazalek");
        auto* racs = w->v<Racs>("grdUzletkotok");
        auto hozzaad = [&](const char* nev, const char* szazalek) {
            ki->setText(QString());
            QTest::keyClicks(ki->lineEdit(), nev);
            QTest::keyClick(ki->lineEdit(), Qt::Key_Return, Qt::ControlModifier);
            resz->setText(szazalek);
            QTest::mouseClick(w->v<QPushButton>("cmdHozzaad"), Qt::LeftButton);
        };
        hozzaad("Kiss", "60");
        QCOMPARE(racs->rows(), 2);
        QCOMPARE(racs->textMatrix(1, 0), QString("Kiss Anna"));
        QCOMPARE(racs->textMatrix(1, 2), QString("Új"));
        QCOMPARE(racs->textMatrix(1, 5), QString("11"));
        hozzaad("Kiss", "10");
        QCOMPARE(p.lastText(), uzletkotoMarListaban());
        hozzaad("Nagy", "50");
        QCOMPARE(p.lastText(), QString("A jutalék %-ok összesenje nem lehet 100-nál nagyobb!"));
        QCOMPARE(racs->rows(), 2);
        hozzaad("Nagy", "40");
        QCOMPARE(racs->rows(), 3);
        QCOMPARE(w->cimke("lblJutSzazOssz")->text(), QString("A kiosztásra kerülő jutalék (alap): 100"));
        // choosing a row puts its agent and share into the editing fields; modify within 100
        racs->setRow(2);
        QCOMPARE(resz->text(), QString("40"));
        QCOMPARE(ki->value().toString(), QString("12"));
        resz->setText("30");
        QTest::mouseClick(w->v<QPushButton>("cmbModosit"), Qt::LeftButton);
        QCOMPARE(racs->textMatrix(2, 1), QString("30"));
        QCOMPARE(w->allapot.KiosztandoJutalek, 90);
        // removing a row of a new contract deletes it
        QTest::mouseClick(w->v<QPushButton>("cmbKilep"), Qt::LeftButton);
        QCOMPARE(racs->rows(), 2);
        QCOMPARE(w->allapot.KiosztandoJutalek, 60);
        // a new contract's defaults start the running share total again
        w->UjSzerzodesAlapertek();
        QCOMPARE(w->allapot.KiosztandoJutalek, 0);
        QTest::mouseClick(w->v<QPushButton>("Kilép"), Qt::LeftButton);
    }

    void fleetLinesAndCommissionInvoices() {
        test::ScriptedPrompter p;
        p.answerAlways(kelvora::Answer::Yes);  // each question on the way answered Yes
        frmSzerzModosito* w = megnyit();
        db::Connection& c = munkamenet().fo();
        const int k = test::taroltSzerzodes(c);
        w->SzerzodesMegnyitva(k);
        QVERIFY(w->SSTab1()->isTabEnabled(4) && w->SSTab1()->isTabEnabled(7));
        w->SSTab1()->setCurrentIndex(4);
        QVERIFY(w->vezerlo("Cmm(7)")->isEnabled());
        QVERIFY(!w->vezerlo("Cmm(8)")->isEnabled());
        QCOMPARE(w->v<QLineEdit>("TxtG_Díj")->text(), QString("0"));
        // a line without a vehicle is refused
        QTest::mouseClick(w->v<QPushButton>("Cmm(7)"), Qt::LeftButton);
        QCOMPARE(w->allapot.mod(), 2);
        QVERIFY(latszik(w->vezerlo("CmbBoxRendszám")));
        w->vezerlo("TxtG_Díj")->setFocus();
        QTest::mouseClick(w->v<QPushButton>("Cmm(9)"), Qt::LeftButton);
        QCOMPARE(p.lastText(), QString("Gépjármű nincs megadva!"));
        QCOMPARE(c.scalar("SELECT COUNT(*) FROM d_gepj_szerz").toInt(), 0);
        // the focus on the field the message names
        auto* rsz = w->v<TobboszlopKombo>("CmbBoxRendszám");
        QCOMPARE(w->window()->focusWidget(), rsz->lineEdit());
        // the plate looked up by its beginning
        QTest::keyClicks(rsz->lineEdit(), "AB");
        QTest::keyClick(rsz->lineEdit(), Qt::Key_Return);
        QCOMPARE(rsz->listCount(), 2);
        QCOMPARE(rsz->value().toString(), QString("1"));
        QCOMPARE(w->v<QLineEdit>("TxtG_Alvaz")->text(), QString("WVW111"));
        auto* kezd = w->v<QLineEdit>("TxtG_Kezd");
        kezd->setText("2024.03.01");
        auto* dij = w->v<QLineEdit>("TxtG_Díj");
        dij->clear();
        QTest::keyClicks(dij, "5k000");
        QTest::mouseClick(w->v<QPushButton>("Cmm(9)"), Qt::LeftButton);
        QCOMPARE(w->allapot.mod(), 0);
        QCOMPARE(c.scalar("SELECT edij FROM d_gepj_szerz WHERE szerz = ?", {k}).toDouble(), 5000.0);
        QCOMPARE(w->v<Racs>("FGData(1)")->rows(), 2);
        QVERIFY(w->vezerlo("Cmm(8)")->isEnabled());
        QCOMPARE(w->cimke("Lbl(82)")->text(), QString("5000"));

        // commission invoice
        w->SSTab1()->setCurrentIndex(7);
        QTest::mouseClick(w->v<QPushButton>("CmdB(1)"), Qt::LeftButton);
        QCOMPARE(w->allapot.mod(), 6);
        QVERIFY(!w->vezerlo("FGData(4)")->isEnabled());  // the row grid rests while a row is entered
        QCOMPARE(w->v<QLineEdit>("TxtJÁrfolyam")->text(), QString("1"));
        w->v<QLineEdit>("TxtSzlaszám")->setText("SZ-2024/1");
        auto* tol = w->v<QLineEdit>("TxtIdőszaktól");
        tol->setText("2024.02.30");
        QTest::keyClick(tol, Qt::Key_Tab);
        QCOMPARE(datumUzenetek_.value(0), QString("Nem jó dátumot adott meg"));
        tol->setText("2024.01.01");
        w->v<QLineEdit>("TxtIdőszakig")->setText("2024.12.31");
        auto* osszeg = w->v<QLineEdit>("TxtSzlaÖsszeg");
        osszeg->clear();
        QTest::keyClicks(osszeg, "abc");
        QCOMPARE(osszeg->text(), QString());
        valaszt(w->v<QComboBox>("CmbSzValuta"), "HUF");
        auto* szazalek = w->v<QLineEdit>("TxtSzlaJutalék");
        szazalek->clear();
        QTest::keyClicks(szazalek, "12,5");
        QCOMPARE(szazalek->text(), QString("12.5"));
        szazalek->setFocus();
        QTest::mouseClick(w->v<QPushButton>("CmdB(5)"), Qt::LeftButton);
        QCOMPARE(p.lastText(), QString("Számla összege 0!"));
        QCOMPARE(w->window()->focusWidget(), osszeg);  // the field the message names
        QCOMPARE(w->allapot.mod(), 6);
        QCOMPARE(c.scalar("SELECT COUNT(*) FROM d_szerz_szlak").toInt(), 0);
        QTest::keyClicks(osszeg, "1000");
        QCOMPARE(w->v<QLineEdit>("TxtSzlaJutalékösszeg")->text(), QString("125"));
        QTest::mouseClick(w->v<QPushButton>("CmdB(5)"), Qt::LeftButton);
        QCOMPARE(w->allapot.mod(), 0);
        QCOMPARE(c.scalar("SELECT jutosszeg FROM d_szerz_szlak WHERE szerzid = ?", {k}).toDouble(), 125.0);
        QCOMPARE(w->v<Racs>("FGData(4)")->rows(), 2);
        // storno of the row, once
        QVERIFY(w->vezerlo("CmdB(8)")->isEnabled());
        QTest::mouseClick(w->v<QPushButton>("CmdB(8)"), Qt::LeftButton);
        QCOMPARE(w->allapot.mod(), 6);
        w->v<QLineEdit>("TxtSzlaszám")->setText("ST-1");
        QTest::keyClicks(osszeg, "1000");
        QTest::mouseClick(w->v<QPushButton>("CmdB(5)"), Qt::LeftButton);
        QCOMPARE(c.scalar("SELECT jutszaz FROM d_szerz_szlak WHERE kszlaid > 0").toDouble(), -12.5);
        w->v<Racs>("FGData(4)")->setRow(1);
        QTest::mouseClick(w->v<QPushButton>("CmdB(8)"), Qt::LeftButton);
        QCOMPARE(p.lastText(), QString("A tétel már stornózva van!"));
        QCOMPARE(c.scalar("SELECT COUNT(*) FROM d_szerz_szlak").toInt(), 2);
        // a cancelled row is not deleted
        QTest::mouseClick(w->v<QPushButton>("CmdB(4)"), Qt::LeftButton);
        QCOMPARE(c.scalar("SELECT COUNT(*) FROM d_szerz_szlak").toInt(), 2);
        w->close();
    }

    // A fleet line and a commission invoice row that another workstation stored after the tab
    // listed them, changing another box than the one typed here: the tab's store is refused with
    // the question naming the row; No keeps what was typed, Yes reads the row as stored with the
    // typed box kept over it and stores both changes at once.
    void fleetLineAndInvoiceRowAnotherWorkstationStored() {
        test::ScriptedPrompter p;
        frmSzerzModosito* w = megnyit();
        db::Connection& c = munkamenet().fo();
        const int k = test::taroltSzerzodes(c);
        FleetLineFields line;
        line.jarmu = 1;
        line.kezdet = QStringLiteral("2024.03.01");
        line.edij = QStringLiteral("5000");
        line.megj = QStringLiteral("Régi");
        const QVariant lineId = flottaMentes(c, k, {line, -1}, QVariant());
        invoicing::InvoiceFields row;
        row.szlaszam = QStringLiteral("SZ-1");
        row.idoszaktol = QStringLiteral("2024.01.01");
        row.idoszakig = QStringLiteral("2024.12.31");
        row.osszeg = QStringLiteral("1000");
        row.jutszaz = QStringLiteral("10");
        row.jutosszeg = QStringLiteral("100");
        row.arfolyam = QStringLiteral("1");
        row.valuta = row.jvaluta =
            c.scalar("SELECT AZON FROM szotar WHERE TKOD = '5' AND KOD = 'HUF'").toInt();
        const QVariant rowId = invoicing::szamlaMentes(c, k, {row, -1}, QVariant(), 0);
        w->SzerzodesMegnyitva(k);
        db::Connection other;
        other.open(c.connectionText());
        const auto twice = [&](const QString& record, const char* button) {
            const QStringList question{reloadKeepingEditsQuestion(record)};
            p.clear();
            p.answer(Answer::No);
            QTest::mouseClick(w->v<QPushButton>(button), Qt::LeftButton);
            QCOMPARE(p.texts(), question);
            QVERIFY(w->allapot.mod() != 0);  // still editing what was typed
            p.clear();
            p.answer(Answer::Yes);
            QTest::mouseClick(w->v<QPushButton>(button), Qt::LeftButton);
            QCOMPARE(p.texts(), question);
            // the row as stored with the typing kept, stored by that store: out of her change
            QCOMPARE(w->allapot.mod(), 0);
        };

        w->SSTab1()->setCurrentIndex(4);
        QTest::mouseClick(w->v<QPushButton>("Cmm(8)"), Qt::LeftButton);
        w->v<QLineEdit>("TxtG_Díj")->setText("6000");
        line.megj = QStringLiteral("Másik");
        flottaMentes(other, k, {line, 0}, lineId);
        twice(QStringLiteral("%1 számú szerződéses gépjármű").arg(lineId.toInt()), "Cmm(9)");
        QCOMPARE(c.scalar("SELECT edij FROM d_gepj_szerz WHERE id = ?", {lineId}).toDouble(), 6000.0);
        QCOMPARE(c.scalar("SELECT megj FROM d_gepj_szerz WHERE id = ?", {lineId}).toString(),
                 QString("Másik"));
        QCOMPARE(w->v<QLineEdit>("TxtG_Díj")->text(), QString("6000"));
        QCOMPARE(w->v<QLineEdit>("TxtG_Megj")->text(), QString("Másik"));
        // a vehicle chosen here is kept too, over another workstation's change of the premium
        c.execute("INSERT INTO d_gepj (id, rendszam) VALUES (99, 'XYZ789')");
        QTest::mouseClick(w->v<QPushButton>("Cmm(8)"), Qt::LeftButton);
        {
            auto* rendszam = w->v<TobboszlopKombo>("CmbBoxRendszám");
            rendszam->setRows({{QStringLiteral("XYZ789"), 99}});
            rendszam->setListIndex(0);
        }
        line.edij = QStringLiteral("8000");
        flottaMentes(other, k, {line, db::readRowVersion(c, flottaSorVerzio(lineId))}, lineId);
        twice(QStringLiteral("%1 számú szerződéses gépjármű").arg(lineId.toInt()), "Cmm(9)");
        QCOMPARE(c.scalar("SELECT d_gepj FROM d_gepj_szerz WHERE id = ?", {lineId}).toInt(), 99);
        QCOMPARE(c.scalar("SELECT edij FROM d_gepj_szerz WHERE id = ?", {lineId}).toDouble(), 8000.0);
        // both changed the premium: the choice shows hers and the stored one, and hers is stored
        QTest::mouseClick(w->v<QPushButton>("Cmm(8)"), Qt::LeftButton);
        w->v<QLineEdit>("TxtG_Díj")->setText("9000");
        line.jarmu = 99;
        line.edij = QStringLiteral("8500");
        flottaMentes(other, k, {line, db::readRowVersion(c, flottaSorVerzio(lineId))}, lineId);
        QStringList choice;
        test::answerKeptValues(choice, true);
        const auto noHandler = qScopeGuard([] { setModalHandler({}); });
        p.clear();
        p.answer(Answer::Yes);
        QTest::mouseClick(w->v<QPushButton>("Cmm(9)"), Qt::LeftButton);
        QCOMPARE(p.texts(), QStringList{reloadKeepingEditsQuestion(
                                QStringLiteral("%1 számú szerződéses gépjármű").arg(lineId.toInt()))});
        QCOMPARE(choice, QStringList{"9000 / 8500"});
        QCOMPARE(w->v<QLineEdit>("TxtG_Díj")->text(), QString("9000"));
        QCOMPARE(w->allapot.mod(), 0);
        QCOMPARE(c.scalar("SELECT edij FROM d_gepj_szerz WHERE id = ?", {lineId}).toDouble(), 9000.0);

        w->SSTab1()->setCurrentIndex(7);
        QTest::mouseClick(w->v<QPushButton>("CmdB(2)"), Qt::LeftButton);
        w->v<QLineEdit>("TxtSzlaszám")->setText("SZ-2");
        row.idoszakig = QStringLiteral("2025.06.30");
        invoicing::szamlaMentes(other, k, {row, 0}, rowId, 0);
        twice(QStringLiteral("„SZ-2” jutalékszámla-tétel"), "CmdB(5)");
        QCOMPARE(c.scalar("SELECT szlaszam FROM d_szerz_szlak WHERE id = ?", {rowId}).toString(),
                 QString("SZ-2"));
        QCOMPARE(c.scalar("SELECT idoszakig FROM d_szerz_szlak WHERE id = ?", {rowId}).toDate(),
                 QDate(2025, 6, 30));
        w->close();
    }

    // The required-attachment checklist: each row's tick picture, its text empty; a double click
    // turns a missing one into an arrived one.
    void attachmentChecklistShowsItsPictures() {
        db::Connection& c = munkamenet().fo();
        c.execute("INSERT INTO D_Set (ID, Ertek) VALUES (5, '1')");
        c.execute(
            "INSERT INTO D_Mellekletek (ID, Megnevezes, FoBiztosito, FoModozat, Kotelezo, MindenModozat) "
            "VALUES (1, 'Ajánlat', NULL, NULL, 0, 1), (2, 'Személyi', NULL, NULL, 1, 1)");
        test::ScriptedPrompter p;
        frmSzerzModosito* w = megnyit();
        QTest::mouseClick(w->v<QPushButton>("Cmm(0)"), Qt::LeftButton);
        valaszt(w->v<QComboBox>("BiztositoCB"), "Alfa");
        valaszt(w->v<QComboBox>("ModozatC"), "Casco");
        auto* g = w->v<Racs>("FGMelléklet");
        QCOMPARE(g->rows(), 3);
        for (int sor : {1, 2}) {
            QVERIFY2(g->cellHasPicture(sor, 0), qPrintable(g->textMatrix(sor, 1)));
            QCOMPARE(g->textMatrix(sor, 0), QString());
            QCOMPARE(g->textMatrix(sor, 4), QString());
        }
        g->setRow(1);
        Q_EMIT g->dblClick();
        QCOMPARE(g->textMatrix(1, 4), QString("A"));
        QVERIFY(g->cellHasPicture(1, 0));
        QCOMPARE(g->textMatrix(1, 0), QString());
        QTest::mouseClick(w->v<QPushButton>("Kilép"), Qt::LeftButton);
    }

    // "Eltérés lista" asks the report layer for the invoice differences list, as every print does.
    void differencesListGoesThroughTheReportLayer() {
        frmSzerzModosito* w = megnyit();
        QVERIFY(w);
        int asked = 0;
        reports::setReportWindowOpener([&]() -> QWidget* {
            asked = reports::pendingReportRequest().code;
            return w;
        });
        auto dropOpener = qScopeGuard([] { reports::setReportWindowOpener(nullptr); });
        auto* b = w->v<QPushButton>("CmdB(9)");
        QVERIFY(b);
        Q_EMIT b->clicked();  // the invoices tab waits for a contract; its button does not
        QCOMPARE(asked, 512);
        QCOMPARE(munkamenet().NyomtatasTipus, 512);
    }

    // "Csekk" hands the contract's key to the mandate letter in the request; the session's invoice
    // hand-over value stays as it was.
    void chequePrintHandsTheContractInTheRequest() {
        frmSzerzModosito* w = megnyit();
        QVERIFY(w);
        reports::ReportRequest asked;
        reports::setReportWindowOpener([&]() -> QWidget* {
            asked = reports::pendingReportRequest();
            return w;
        });
        auto dropOpener = qScopeGuard([] { reports::setReportWindowOpener(nullptr); });
        munkamenet().SzamlaErtek4 = 77;
        w->v<TobboszlopKombo>("Keresendő")->setValue(QStringLiteral("5000"));
        auto* b = w->v<QPushButton>("CmdCsekk");
        QVERIFY(b);
        Q_EMIT b->clicked();  // shown only with the cheque setting; the print itself needs none
        QCOMPARE(asked.code, 504);
        QCOMPARE(asked.value(QStringLiteral("SzamlaErtek4")).toInt(), 5000);
        QCOMPARE(munkamenet().SzamlaErtek4, 77);
    }

  private:
    frmSzerzModosito* megnyit() { return test::szerzodesAblakMenubol(); }

    QTemporaryDir settings_;
    QStringList datumUzenetek_;
};

QTEST_MAIN(TestContractEditor)
#include "tst_contracteditor.moc"
