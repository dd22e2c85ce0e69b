// The mode editor "Módozat és jutalékkulcs kezelés" driven through its grids and buttons: opening,
// choosing rows, recording and changing modes, year rows and MLM bands, the checks, a refused save,
// the mode list and the mode-code check, on both backends.
#include "common/rules/changedrecord.h"
#include "common/rules/listexport.h"
#include "common/rules/prompt.h"
#include "common/rules/session.h"
#include "common/widgets/grid.h"
#include "common/widgets/windowregistry.h"
#include "db/rowversion.h"
#include "fieldtablecheck.h"
#include "masterdata/modewindow.h"
#include "masterdata/modewindowfields.h"
#include "masterdatafixture.h"
#include "scriptedprompter.h"
#include "testdb.h"
#include "windowwaits.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

namespace tst_modeeditor {

using namespace kelvora;
using namespace kelvora::masterdata;
using W = FrmModozatRogz;

namespace {
using test::conn;

void sql(const QString& s, const QVariantList& p = {}) {
    conn().execute(s, p);
}

// Replaces the whole rights list in the session with a one-column result set. The tests that use
// it call it before building the window, because they look at the MLM tab right after opening.
void setRights(const QStringList& codes) {
    QVector<QVector<QVariant>> rows;
    for (const QString& c : codes) rows.append({QVariant(c)});
    munkamenet().JogLista = db::ResultSet({QStringLiteral("JOG")}, rows);
}

// Reads the stored row straight from the database, so a test can tell what was saved from what the
// fields merely show. An unknown key gives an empty result, which is why
// recordNewModeThroughTheWindow checks recordCount() first.
db::ResultSet modozat(int kod) {
    return conn().query(QStringLiteral("SELECT * FROM Modozat WHERE ModKod = ?"), {kod});
}

// The table name is put into the statement text because a name cannot be bound as a parameter;
// callers pass fixed names. Comparing the count before and after a save shows whether a row was
// inserted, updated or refused.
int darab(const QString& tabla) {
    return conn().scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(tabla)).toInt();
}

// Chooses a grid row as the user would.
void sor(W& w, int racs, int sorszam) {
    // Row 0 of these grids holds the headings, so data starts at row 1 and rows() is one more than
    // the number of records. Setting the row is enough to make the window load that record.
    w.FGData[racs]->setRow(sorszam);
}
}  // namespace

// Each test starts from the small data set written by init(), builds its own window and usually a
// ScriptedPrompter ahead of it. The prompter records the questions and messages the window raises
// and hands back answers queued beforehand, so no dialog waits for a person. The checks then
// compare three things: the fields, the stored rows and the recorded prompts.
class TestModeEditor : public QObject {
    Q_OBJECT
    QStringList megnyitott_;

  private slots:
    // Rows added in initTestCase_data are global in Qt Test: every test function, with each of its
    // own data rows, runs once for each of them. That is how both backends are covered, and init()
    // runs again before each such pass.
    void initTestCase_data() { test::addBackendRows(); }
    void initTestCase() {
        test::masterdataRegisztral();
        // File opening is replaced by a recorder for the whole run, so the list test can read the
        // file name without starting another program. The lambda holds this, which stays valid as
        // long as the tests run.
        setListaFajlMegnyito([this](const QString& f) { megnyitott_ << f; });
    }
    // The order matters: session and data folder are reset first, then a new database is made, and
    // the inserts below fill that database. The recorded file names are cleared too, as
    // modeListAndCodeCheck expects exactly one.
    void init() {
        resetMunkamenet();
        test::freshDataFolder();
        megnyitott_.clear();
        // the tests bring their own main insurers in place of the catalogue a new database starts with
        test::frissAdatbazisFoBiztositokNelkul();
        // The last column, the kind, steers the window: for an insurer under GEN (0) the mode
        // types 11 and 12 are offered, for one under OTP (1) the types of kinds 1 and 2, with
        // several fields hidden.
        sql("INSERT INTO \"főbiztosító\" (ID, \"RövidNév\", \"BiztosítóNeve\", tipus) VALUES "
            "(1, 'GEN', 'Generali', 0), (2, 'OTP', 'OTP Bank', 1)");
        // Five insurers, of which the window lists three. By name they stand in rows 1 to 3 as
        // Generali Budapest, OTP Bank Nyrt. and Üres Biztosító, and only the first has modes.
        // Tests choose them by these row numbers, so a new insurer here can shift them.
        sql("INSERT INTO Biztosit (BiztKod, BiztNeve, \"Főbiztosító\") VALUES (1, 'Generali Budapest', "
            "'GEN'), "
            "(2, 'OTP Bank Nyrt.', 'OTP'), (3, 'Üres Biztosító', 'GEN'), (0, 'Nincs', 'GEN'), (4, 'Rejtett', "
            "'-1')");
        sql("INSERT INTO \"Főmódozatok\" (\"FőModKod\", \"Megnevezés\", TIPUS) VALUES (11, 'Lakás', 0), "
            "(12, 'Élet', 0), (21, 'Casco', 1), (22, 'Kgfb', 2)");
        // Mode 1 has nearly every column filled and depends on the year; mode 2 has many nulls and
        // does not. The grid sorts by name, so the row numbers are the reverse of the keys: row 1
        // is Alap lakás (key 2), row 2 is Casco Extra (key 1).
        sql("INSERT INTO Modozat (ModKod, MODBIZT, MODNEVE, MODROVNEV, MODTIP, EVFORD, MODEVFUGGO, MODEVF, "
            "MODJUTKPRI, MODFENPRI, MODJALPRI, ModKotUt, ModFentUt, LUHNkell, MODJKP2, Sztornotartalek, "
            "BiztositoKod, RESP, MODKIFSZ) VALUES "
            "(1, 1, 'Casco Extra', 'CE', 11, 1, 1, 1, 12.5, 5, 5, 2, 1, 1, 0, 3, 'C1;', 15, NULL), "
            "(2, 1, 'Alap lakás', 'AL', 12, 0, 0, 0, 10, 4, NULL, NULL, 0, 0, NULL, 0, NULL, 0, 9)");
        // Both year rows belong to mode 1. The highest key is 6, so the next row inserted is
        // expected to get 7, as yearRowsThroughTheWindow checks.
        sql("INSERT INTO D_MODJUT (AZON, MODOZAT, EV, KOTES, FENNTART, KKOTES, KFENNTART) VALUES "
            "(5, 1, 2, 10, 1, 8, 0.5), (6, 1, 3, 11, 2, 9, 1)");
        // The one band belongs to mode 1 and starts with frequency 3 and payment way 1, shown as
        // "Éves" and "Átutalás". A band recorded later gets id 2.
        sql("INSERT INTO d_mlm_modjutalek (id, ev, tartamtol, tartamig, evesdijtol, evesdijig, "
            "biztosszegtol, "
            "biztosszegig, gyakorisag, mod, faktor, faktorszaz, modozat) VALUES "
            "(1, 1, 0, 10, 0, 50000, 0, 0, 3, 1, 2, 50, 1)");
    }
    // Qt Test runs this even when a check in the test has failed, so a company key or right set by
    // one test does not stay in the session.
    void cleanup() { resetMunkamenet(); }

    // The window's fields come from its table, and the table is sound as data.
    void fieldsComeFromTheirTable() {
        // The table is checked on its own first and then against a built window. Both helpers
        // return a list of problems, empty when there are none, and the joined list becomes the
        // failure message.
        const QStringList problems = test::fieldTableCheck(modozatAblakMezok());
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
        test::ScriptedPrompter p;
        W w;
        const QStringList built = test::windowFieldProblems(&w, w.mezok());
        QVERIFY2(built.isEmpty(), qPrintable(built.join(QLatin1Char('\n'))));
        // the window's own members are the table's controls, in their groups' tabs
        QCOMPARE(w.Text1[6], w.mezok().as<QLineEdit>(QStringLiteral("Text1(6)")));
        QCOMPARE(w.LblÉvford->text(), QStringLiteral("Évforduló:"));
        QCOMPARE(w.RövidNév->maxLength(), 6);
        // isAncestorOf looks through any depth of nesting, so group boxes between the tab page and
        // the field do not disturb the check.
        QVERIFY(w.SSTab1->widget(1)->isAncestorOf(w.TxtMLMTartam[1]));
        QVERIFY(w.SSTab1->widget(0)->isAncestorOf(w.TxtKKFenn));
    }

    void opensOnFirstInsurerAndMode() {
        test::ScriptedPrompter p;
        QVERIFY(WindowRegistry::has(QStringLiteral("frmMódozatRögz")));
        W w;
        QCOMPARE(w.windowTitle(), QStringLiteral("Módozat és jutalékkulcs kezelés"));
        QCOMPARE(w.allapot(), qint16(0));
        // Key 0 and main insurer "-1" are left out; ordered by name.
        QCOMPARE(w.FGData[W::BiztositoRacs]->rows(), 4);
        // The four rows are the heading and three of the five stored insurers. Column 0 holds the
        // key and column 1 the name.
        QCOMPARE(w.FGData[W::BiztositoRacs]->textMatrix(0, 0), QStringLiteral("Bizt.Kód"));
        QCOMPARE(w.FGData[W::BiztositoRacs]->textMatrix(1, 1), QStringLiteral("Generali Budapest"));
        QCOMPARE(w.FGData[W::BiztositoRacs]->textMatrix(3, 1), QStringLiteral("Üres Biztosító"));
        QCOMPARE(w.FGData[W::ModozatRacs]->rows(), 3);
        QCOMPARE(w.FGData[W::ModozatRacs]->textMatrix(1, 1), QStringLiteral("Alap lakás"));
        for (int c = 0; c < 5; ++c)
            QVERIFY(!w.FGData[W::EvRacs]->textMatrix(0, c).isEmpty());  // year headings
        QCOMPARE(w.Megnevezés->text(), QStringLiteral("Alap lakás"));
        // MODTIP 12 of the stored mode is looked up among the main modes, which gives "Élet".
        QCOMPARE(w.CmbTípus->currentText(), QStringLiteral("Élet"));
        QCOMPARE(w.cmbJutalekAlap->currentIndex(), 0);  // a null commission base
        QCOMPARE(w.cmbKotUtem->currentIndex(), 0);      // a null rhythm
        // The stored stationery type 9 selects no entry here. The number must still survive a
        // save, which changeAndCancel checks at its end.
        QCOMPARE(w.CmbNyomtatvány->currentIndex(), -1);
        QVERIFY(w.chkMegjelenit->isChecked());
        // Not year-dependent: the year-row buttons are off; modify is on.
        QVERIFY(!w.CmdB[W::EvUj]->isEnabled());
        QVERIFY(w.CmdB[W::Modosit]->isEnabled());
        // isVisibleTo(&w) is asked instead of isVisible() because the window has not been shown:
        // isVisible() would be false for every control, while this tells whether the control would
        // appear along with the window.
        QVERIFY(!w.CmdB[W::Rogzites]->isVisibleTo(&w));
        QVERIFY(!w.Megnevezés->isEnabled());
        QVERIFY(w.FGData[W::BiztositoRacs]->isEnabled());
        QVERIFY(!w.SSTab1->isTabVisible(1));  // no right 66
        QVERIFY(w.CmbÉvford->isVisibleTo(&w));
        QVERIFY(!w.TxtResp->isVisibleTo(&w));
        QVERIFY(p.requests().isEmpty());
    }

    void choosingAModeLoadsIt() {
        test::ScriptedPrompter p;
        W w;
        sor(w, W::ModozatRacs, 2);
        QCOMPARE(w.Megnevezés->text(), QStringLiteral("Casco Extra"));
        QCOMPARE(w.RövidNév->text(), QStringLiteral("CE"));
        // The stored 12.5 is shown with a decimal comma in the mode's own fields.
        QCOMPARE(w.Text1[0]->text(), QStringLiteral("12,5"));
        QCOMPARE(w.Text1[1]->text(), QStringLiteral("5"));
        QCOMPARE(w.CmbÉvford->currentText(), QStringLiteral("Naptári"));
        QVERIFY(w.Évfüggő->isChecked());
        QCOMPARE(w.cmbJutalekAlap->currentIndex(), 3);  // an old code 5
        QCOMPARE(w.cmbKotUtem->currentIndex(), 2);
        QCOMPARE(w.cmbFentUtem->currentIndex(), 1);
        QVERIFY(w.chkLUHNkell->isChecked());
        // The mode has 0 stored in MODJKP2, yet the box is ticked: without setting 11 the stored
        // value does not show. settingElevenShowsTheFlag is the counterpart.
        QVERIFY(w.chkMegjelenit->isChecked());  // setting 11 is missing
        QCOMPARE(w.txtAllListKodok->text(), QStringLiteral("C1;"));
        // A null stationery type selects "(Mind)", unlike the 9 of the other mode, which selects
        // nothing.
        QCOMPARE(w.CmbNyomtatvány->currentText(), QStringLiteral("(Mind)"));
        // Its year rows and band.
        QCOMPARE(w.FGData[W::EvRacs]->rows(), 3);
        QCOMPARE(w.TxtÉv->text(), QStringLiteral("2"));
        QCOMPARE(w.TxtKKFenn->text(), QStringLiteral("0,5"));
        QCOMPARE(w.FGData[W::MlmRacs]->rows(), 2);
        QCOMPARE(w.CmbMLMGyak->currentText(), QStringLiteral("Éves"));
        QCOMPARE(w.CmbMLMMód->currentText(), QStringLiteral("Átutalás"));
        QVERIFY(w.CmdB[W::EvUj]->isEnabled());
        QVERIFY(w.CmdB[W::EvModosit]->isEnabled());
        // The year grid is ordered by term, so its row 2 is term 3. Choosing it refreshes the year
        // fields just as choosing a mode refreshes the mode's.
        sor(w, W::EvRacs, 2);
        QCOMPARE(w.TxtÉv->text(), QStringLiteral("3"));
    }

    void settingElevenShowsTheFlag() {
        // The setting is stored before the window is built. With it in place the flag follows the
        // mode: 0 clears the box for Casco Extra, and null counts as ticked for Alap lakás.
        sql("INSERT INTO D_Set (ID, Ertek) VALUES (11, '1')");
        W w;
        sor(w, W::ModozatRacs, 2);
        QVERIFY(!w.chkMegjelenit->isChecked());  // ModJKP2 = 0
        sor(w, W::ModozatRacs, 1);
        QVERIFY(w.chkMegjelenit->isChecked());  // ModJKP2 null
    }

    void bankInsurerAndInsurerWithoutModes() {
        test::ScriptedPrompter p;
        W w;
        // A mark to watch: the other fields are cleared when an insurer without modes is chosen,
        // but this one keeps what it shows, so the 7 must still be there afterwards.
        w.txtSztornotartalek->setText(QStringLiteral("7"));
        sor(w, W::BiztositoRacs, 2);  // OTP, main-insurer kind 1
        QVERIFY(!w.CmbÉvford->isVisibleTo(&w));
        QVERIFY(!w.Évfüggő->isVisibleTo(&w));
        QVERIFY(!w.Text1[1]->isVisibleTo(&w));
        QVERIFY(!w.Text1[3]->isVisibleTo(&w));
        // The type list is filled anew for the main insurer's kind. Kind 1 brings the main modes
        // 21 and 22, Casco first; going back to an insurer of kind 0 below brings 11 and 12 again.
        QCOMPARE(w.CmbTípus->count(), 2);
        QCOMPARE(w.CmbTípus->itemText(0), QStringLiteral("Casco"));
        // No modes: fields cleared as for a new mode, modify and the year buttons off.
        QCOMPARE(w.FGData[W::ModozatRacs]->rows(), 1);
        QCOMPARE(w.Megnevezés->text(), QString());
        QCOMPARE(w.TxtMLM->text(), QStringLiteral("0"));
        QCOMPARE(w.TxtResp->text(), QStringLiteral("0"));
        QVERIFY(w.chkMegjelenit->isChecked());
        QCOMPARE(w.txtSztornotartalek->text(), QStringLiteral("7"));
        // There is no mode to modify or to hang year rows on, but a first one can still be added,
        // so the button for a new mode stays on.
        QVERIFY(!w.CmdB[W::Modosit]->isEnabled());
        QVERIFY(!w.CmdB[W::EvUj]->isEnabled());
        QVERIFY(w.CmdB[W::Uj]->isEnabled());
        // Üres Biztosító has no modes either, but belongs to GEN. The hidden fields coming back
        // shows that their visibility follows the main insurer's kind and not the lack of modes.
        sor(w, W::BiztositoRacs, 3);
        QVERIFY(w.CmbÉvford->isVisibleTo(&w));
        QCOMPARE(w.CmbTípus->count(), 2);
        QCOMPARE(w.CmbTípus->itemText(0), QStringLiteral("Lakás"));
    }

    void lumbrexAndMlmRight() {
        // Both session values are set before the window is built, so the captions and the MLM tab
        // are checked as they stand right after opening. Without right 66 the tab is hidden, as
        // opensOnFirstInsurerAndMode finds.
        munkamenet().CegKulcs = QStringLiteral("LUMBREX");
        setRights({QStringLiteral("66")});
        W w;
        QCOMPARE(w.LblPublikus->text(), QStringLiteral("kezdő"));
        QCOMPARE(w.LblModozatonkenti->text(), QStringLiteral("haladó"));
        QCOMPARE(w.LblKifizetett->text(), QStringLiteral("kezdő / haladó"));
        QVERIFY(w.SSTab1->isTabVisible(1));
        QCOMPARE(w.FGData[W::MlmRacs]->textMatrix(0, 9), QStringLiteral("O faktor"));
    }

    void recordNewModeThroughTheWindow() {
        test::ScriptedPrompter p;
        W w;
        w.txtSztornotartalek->setText(QStringLiteral("1,5"));
        w.CmdB_Click(W::Uj);
        // State 0 is viewing and 1 is editing a mode, new or stored, with ujRekord() telling the
        // two apart. Later tests meet 2 for a year row and 3 for an MLM band.
        QCOMPARE(w.allapot(), qint16(1));
        QVERIFY(w.ujRekord());
        QVERIFY(w.Megnevezés->isEnabled());
        // The insurer list is locked during the entry, so the new mode goes to the insurer that
        // was current when it was begun, here key 1.
        QVERIFY(!w.FGData[W::BiztositoRacs]->isEnabled());
        QVERIFY(w.CmdB[W::Rogzites]->isVisibleTo(&w));
        QVERIFY(!w.CmdB[W::Uj]->isVisibleTo(&w));
        QCOMPARE(w.Megnevezés->text(), QString());
        QCOMPARE(w.txtSztornotartalek->text(), QStringLiteral("1,5"));  // kept from the mode shown

        // The leading and trailing space, the apostrophe and the double quotes must all arrive in
        // the table as typed. Trimming the name, or pasting it unescaped into the SQL text, would
        // make the comparison below fail.
        const QString nev = QStringLiteral(" Ödön's \"Őszi\" csomag ");
        w.Megnevezés->setText(nev);
        w.RövidNév->setText(QStringLiteral("ŐSZI"));
        w.CmbTípus->setCurrentIndex(0);
        w.CmbÉvford->setCurrentIndex(0);
        w.Évfüggő->setChecked(true);
        w.Text1[0]->setText(QStringLiteral("15,5"));
        w.Text1[1]->setText(QStringLiteral("2"));
        w.Text1[6]->setText(QStringLiteral("K'"));
        // The position in this list is not the stored code: entry 5 is saved as 7, which the
        // MODJALPRI check below expects. Entry 0 stands for null.
        w.cmbJutalekAlap->setCurrentIndex(5);
        w.CmdB_Click(W::Rogzites);
        QVERIFY2(p.requests().isEmpty(), qPrintable(p.texts().join('|')));
        QCOMPARE(w.allapot(), qint16(0));
        QVERIFY(!w.ujRekord());

        // The new key is one above the highest stored one, 2, so the row is looked for under 3.
        const db::ResultSet r = modozat(3);
        QCOMPARE(r.recordCount(), 1);
        QCOMPARE(r.value("MODNEVE").toString(), nev);
        QCOMPARE(r.value("MODROVNEV").toString(), QStringLiteral("ŐSZI"));
        QCOMPARE(r.value("MODBIZT").toInt(), 1);
        QCOMPARE(r.value("MODTIP").toInt(), 11);
        // For a new mode the year-dependent box goes into MODEVFUGGO and MODEVF stays null.
        // Changing a stored mode writes MODEVF instead and leaves MODEVFUGGO alone, as
        // changeAndCancel shows.
        QCOMPARE(r.value("MODEVFUGGO").toInt(), 1);
        QVERIFY(r.value("MODEVF").isNull());
        QVERIFY(r.value("MODJKP2").isNull());
        QCOMPARE(r.value("MODJUTKPRI").toDouble(), 15.5);
        QCOMPARE(r.value("MODJALPRI").toInt(), 7);
        QCOMPARE(r.value("Sztornotartalek").toDouble(), 1.5);
        QCOMPARE(r.value("MODktvszelotag").toString(), QStringLiteral("K'"));
        QCOMPARE(r.value("MLMOssz").toDouble(), 0.0);

        // The mode list is re-read and positioned on the new mode, which the fields show.
        QCOMPARE(w.FGData[W::ModozatRacs]->rows(), 4);
        // The row is taken from the grid and checked by the key in column 2, so the test does not
        // rely on where a name beginning with a space is sorted.
        const int sorszam = w.FGData[W::ModozatRacs]->row();
        QCOMPARE(w.FGData[W::ModozatRacs]->textMatrix(sorszam, 2), QStringLiteral("3"));
        QCOMPARE(w.Megnevezés->text(), nev);
        QCOMPARE(w.Text1[0]->text(), QStringLiteral("15,5"));
        QVERIFY(w.CmdB[W::EvUj]->isEnabled());        // year-dependent
        QVERIFY(!w.CmdB[W::EvModosit]->isEnabled());  // no year rows yet
    }

    // Escape that closes an open drop-down list closes the list only, not the window.
    void escapeClosesAnOpenListOnly() {
        test::ScriptedPrompter p;
        // The window lives on the heap behind a QPointer because an Escape reaching it might close
        // and delete it. The pointer would then turn null and the check in the loop fail cleanly,
        // and deleting a null pointer at the end does nothing.
        auto* w = new W;
        QPointer<W> alive(w);
        w->show();
        QVERIFY(test::waitExposed(w));
        sor(*w, W::ModozatRacs, 2);
        // The mode is opened for change first, since the two lists can be used only while their
        // fields are enabled.
        w->CmdB_Click(W::Modosit);
        for (QComboBox* c : {w->CmbTípus, w->cmbKotUtem}) {
            c->setFocus();
            c->showPopup();
            QTRY_VERIFY(QApplication::activePopupWidget());
            // through the window system, as a real key comes: shortcuts see it first
            QWidget* list = QApplication::activePopupWidget();
            QVERIFY(list->windowHandle());
            QTest::keyClick(list->windowHandle(), Qt::Key_Escape);
            QTRY_VERIFY(!QApplication::activePopupWidget());
            // Events are processed a little longer after the list has gone, so that a late close
            // of the window or a question about leaving it would still be caught by the next two
            // checks.
            QTest::qWait(20);
            QVERIFY(alive && w->isVisible());
            QVERIFY2(p.requests().isEmpty(), qPrintable(p.texts().join('|')));
        }
        delete alive.data();
    }

    void changeAndCancel() {
        test::ScriptedPrompter p;
        W w;
        sor(w, W::ModozatRacs, 2);  // Casco Extra
        w.CmdB_Click(W::Modosit);
        QCOMPARE(w.allapot(), qint16(1));
        QVERIFY(!w.ujRekord());
        // Cancelling must undo the typed name in two places: the field shows the stored name
        // again, and the row in the database was never touched.
        w.Megnevezés->setText(QStringLiteral("Eldobott"));
        w.CmdB_Click(W::Megsem);
        QCOMPARE(w.allapot(), qint16(0));
        QCOMPARE(w.Megnevezés->text(), QStringLiteral("Casco Extra"));
        QCOMPARE(modozat(1).value("MODNEVE").toString(), QStringLiteral("Casco Extra"));

        w.CmdB_Click(W::Modosit);
        w.Megnevezés->setText(QStringLiteral("Casco Prémium"));
        w.Évfüggő->setChecked(false);
        // The box is already ticked, though 0 is stored, because setting 11 is missing. Saving
        // stores what the box shows, so MODJKP2 goes from 0 to 1.
        w.chkMegjelenit->setChecked(true);
        w.CmdB_Click(W::Rogzites);
        QVERIFY2(p.requests().isEmpty(), qPrintable(p.texts().join('|')));
        const db::ResultSet r = modozat(1);
        QCOMPARE(r.value("MODNEVE").toString(), QStringLiteral("Casco Prémium"));
        QCOMPARE(r.value("MODEVF").toInt(), 0);
        QCOMPARE(r.value("MODEVFUGGO").toInt(), 1);
        QCOMPARE(r.value("MODJKP2").toInt(), 1);
        QCOMPARE(r.value("MODJALPRI").toInt(), 3);  // the entry shown for the old code 5
        QCOMPARE(r.value("MODKIFSZ").toInt(), 0);   // a null stationery type showed "(Mind)"
        // Neither of these two was edited, and RESP is in a field the clerk does not see here.
        // They are checked because saving must not lose or round such values.
        QCOMPARE(r.value("RESP").toDouble(), 15.0);
        QCOMPARE(r.value("MODJUTKPRI").toDouble(), 12.5);
        QCOMPARE(w.Megnevezés->text(), QStringLiteral("Casco Prémium"));

        // The stationery type loaded with a mode is written back unchanged.
        sor(w, W::ModozatRacs, 1);
        QCOMPARE(w.Megnevezés->text(), QStringLiteral("Alap lakás"));
        // Saved without touching a field. No stationery entry is selected for this mode, so taking
        // the value from the list would lose the 9.
        w.CmdB_Click(W::Modosit);
        w.CmdB_Click(W::Rogzites);
        QCOMPARE(modozat(2).value("MODKIFSZ").toInt(), 9);
    }

    // Another workstation changes the mode while the window changes its name: its short name (a
    // field the window stores) refuses the change, and Yes reads the mode as stored with the typed
    // name kept, and both end stored; a column the window does not store refuses nothing.
    void changedMeanwhile_data() {
        QTest::addColumn<QString>("meanwhile");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<QString>("shortName");  // stored in the end
        // The first column is the piece of SQL the other workstation runs. In this row nobody
        // typed a short name in the window, so the other's CX is what remains; in the next one the
        // short name stays CE.
        QTest::newRow("the short name") << "MODROVNEV = 'CX'" << true << "CX";
        QTest::newRow("another column") << "MODEVFUGGO = 0" << false << "CE";
    }
    void changedMeanwhile() {
        QFETCH(QString, meanwhile);
        QFETCH(bool, asked);
        QFETCH(QString, shortName);
        test::ScriptedPrompter p;
        W w;
        sor(w, W::ModozatRacs, 2);  // Casco Extra
        w.CmdB_Click(W::Modosit);
        w.Megnevezés->setText(QStringLiteral("Casco Prémium"));
        {
            // A second connection to the same database plays the other workstation. The block ends
            // its life before the window saves, so it holds nothing open by then.
            db::Connection masik;
            masik.open(conn().connectionText());
            // The row version is raised in both cases, so the second one shows that a newer
            // version alone does not refuse the save: what counts is whether a column the window
            // stores has changed.
            masik.execute(QStringLiteral("UPDATE Modozat SET %1, %2 WHERE ModKod = 1")
                              .arg(meanwhile, db::rowVersionBump()));
        }
        // The answer has to be queued before the click, because the question is raised and
        // answered while the save is running. In the other case none is queued, as no question may
        // come.
        if (asked) p.answer(Answer::Yes);
        w.CmdB_Click(W::Rogzites);
        QCOMPARE(p.requests().size(), asked ? 1 : 0);
        if (asked) {
            // The expected text is made by the rule function itself. It names the mode by the
            // typed name, not by the stored one.
            QCOMPARE(p.lastText(), reloadKeepingEditsQuestion(QStringLiteral("„Casco Prémium” módozat")));
        }
        // read again with the typed name kept, stored by that store
        QCOMPARE(w.allapot(), qint16(0));
        const db::ResultSet r = modozat(1);
        QCOMPARE(r.value("MODNEVE").toString(), QStringLiteral("Casco Prémium"));
        QCOMPARE(r.value("MODROVNEV").toString(), shortName);
    }

    void modeChecks_data() {
        QTest::addColumn<int>("evford");
        QTest::addColumn<QString>("kotesi");
        QTest::addColumn<QString>("uzenet");
        QTest::addColumn<QString>("cim");
        // The text expected in the MLM field afterwards, which shows how far the save got. The
        // test empties the field first: the missing anniversary stops the save while it is still
        // empty, the missing binding key only after it has been filled with 0.
        QTest::addColumn<QString>("mlm");
        QTest::newRow("anniversary") << -1 << "0"
                                     << "Évforduló nincs megadva!"
                                     << "Módozat és jutalékkulcs kezelés"
                                     << "";
        QTest::newRow("binding key") << 0 << ""
                                     << "A jutalékkulcs kitöltése kötelező!" << programTitle() << "0";
    }
    void modeChecks() {
        QFETCH(int, evford);
        QFETCH(QString, kotesi);
        QFETCH(QString, uzenet);
        QFETCH(QString, cim);
        QFETCH(QString, mlm);
        test::ScriptedPrompter p;
        W w;
        w.CmdB_Click(W::Uj);
        w.Megnevezés->setText(QStringLiteral("Próba"));
        w.CmbÉvford->setCurrentIndex(evford);
        w.Text1[0]->setText(kotesi);
        w.TxtMLM->clear();
        w.CmdB_Click(W::Rogzites);
        // Exactly one message: the first check that fails ends the save. State, typed name and row
        // count below show that the clerk can go on with the same entry and nothing was stored.
        QCOMPARE(p.requests().size(), 1);
        QCOMPARE(p.lastText(), uzenet);
        QCOMPARE(p.requests().at(0).title, cim);
        QCOMPARE(darab(QStringLiteral("Modozat")), 2);
        QCOMPARE(w.allapot(), qint16(1));
        QCOMPARE(w.Megnevezés->text(), QStringLiteral("Próba"));
        QCOMPARE(w.TxtMLM->text(), mlm);
    }

    // The same check as a clerk meets it: the empty binding key left by clicking the save button.
    void bindingKeyCheckedThroughTheButtons() {
        test::ScriptedPrompter p;
        W w;
        // The window must be on the screen for real mouse clicks. Unlike a direct call of
        // CmdB_Click, a click can first take the focus out of the key field, so whatever happens
        // on leaving it runs before the save.
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QTest::mouseClick(w.CmdB[W::Uj], Qt::LeftButton);
        w.Megnevezés->setText(QStringLiteral("Próba"));
        w.CmbÉvford->setCurrentIndex(0);
        w.Text1[0]->setFocus();
        w.Text1[0]->clear();
        QTest::mouseClick(w.CmdB[W::Rogzites], Qt::LeftButton);
        QCOMPARE(p.texts(), QStringList{QStringLiteral("A jutalékkulcs kitöltése kötelező!")});
        QCOMPARE(darab(QStringLiteral("Modozat")), 2);
        QCOMPARE(w.allapot(), qint16(1));
    }

    // The binding key typed and then emptied, in a new mode and in a stored one whose key had a
    // value, the save started with the mouse or from the keyboard (the button reached with Tab and
    // pressed with Space): each time the message is given, the focus is on the key and nothing is
    // stored.
    void bindingKeyEmptiedAfterAValue_data() {
        QTest::addColumn<bool>("newMode");
        QTest::addColumn<bool>("keyboard");
        QTest::newRow("new mode, mouse") << true << false;
        QTest::newRow("new mode, keyboard") << true << true;
        QTest::newRow("changed mode, mouse") << false << false;
        QTest::newRow("changed mode, keyboard") << false << true;
    }
    void bindingKeyEmptiedAfterAValue() {
        QFETCH(bool, newMode);
        QFETCH(bool, keyboard);
        test::ScriptedPrompter p;
        W w;
        w.show();
        // Being exposed is not enough here: focusWidget() and moving with Tab need the window to
        // be the active one.
        QVERIFY(QTest::qWaitForWindowActive(&w));
        // Mode 2 is the one shown on opening, so it is the one changed in the two cases without a
        // new mode. Its key, 10, is read before anything is clicked and compared at the end.
        const QVariant stored = modozat(2).value("MODJUTKPRI");
        QTest::mouseClick(w.CmdB[newMode ? W::Uj : W::Modosit], Qt::LeftButton);
        if (newMode) {
            w.Megnevezés->setText(QStringLiteral("Próba"));
            // The anniversary is given so that the emptied binding key is the only thing left to
            // complain about; the stored mode already has one.
            w.CmbÉvford->setCurrentIndex(0);
            w.Text1[0]->setFocus();
            QTest::keyClicks(w.Text1[0], "12");
        }
        QVERIFY(!w.Text1[0]->text().isEmpty());
        w.Text1[0]->setFocus();
        w.Text1[0]->selectAll();
        // Selecting and pressing Backspace goes through the field's key handling and counts as an
        // edit by the user, which clear() does not.
        QTest::keyClick(w.Text1[0], Qt::Key_Backspace);
        QCOMPARE(w.Text1[0]->text(), QString());
        if (keyboard) {
            // The number of Tab presses to the save button is left open, so changes in the tab
            // order do not break the test. The limit of 40 ends the loop if the button cannot be
            // reached, and the comparison after it then fails.
            for (int i = 0; i < 40 && QApplication::focusWidget() != w.CmdB[W::Rogzites]; ++i)
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), w.CmdB[W::Rogzites]);
            QTest::keyClick(w.CmdB[W::Rogzites], Qt::Key_Space);
        } else {
            QTest::mouseClick(w.CmdB[W::Rogzites], Qt::LeftButton);
        }
        QCOMPARE(p.texts(), QStringList{QStringLiteral("A jutalékkulcs kitöltése kötelező!")});
        QCOMPARE(QApplication::focusWidget(), w.Text1[0]);
        QCOMPARE(w.allapot(), qint16(1));
        QCOMPARE(darab(QStringLiteral("Modozat")), 2);
        QCOMPARE(modozat(2).value("MODJUTKPRI"), stored);
    }

    void refusedSaveKeepsTheEntry() {
        test::ScriptedPrompter p;
        W w;
        // The column is dropped after the window has loaded its data, so reading works and only
        // the save fails in the database. The next test gets a new database from init(), so the
        // damage does not last.
        sql("ALTER TABLE Modozat DROP COLUMN Sztornotartalek");
        w.CmdB_Click(W::Modosit);
        w.Megnevezés->setText(QStringLiteral("Nem menthető"));
        w.CmdB_Click(W::Rogzites);
        QCOMPARE(p.requests().size(), 1);
        // Only the beginning is compared, because the rest is the database's own error text and
        // differs between the backends.
        QVERIFY(p.lastText().startsWith(
            QStringLiteral("A módozat mentése közben hiba történt.\nA hiba leírása: ")));
        QCOMPARE(w.allapot(), qint16(1));
        QCOMPARE(w.Megnevezés->text(), QStringLiteral("Nem menthető"));
        QCOMPARE(modozat(2).value("MODNEVE").toString(), QStringLiteral("Alap lakás"));
    }

    void yearRowsThroughTheWindow() {
        test::ScriptedPrompter p;
        W w;
        sor(w, W::ModozatRacs, 2);  // Casco Extra, rows for terms 2 and 3
        // Year rows need a year-dependent mode, hence Casco Extra. Only the year fields are opened
        // for entry: the name stays locked in state 2.
        w.CmdB_Click(W::EvUj);
        QCOMPARE(w.allapot(), qint16(2));
        QCOMPARE(w.TxtÉv->text(), QString());
        QCOMPARE(w.TxtKjut->text(), QStringLiteral("0"));
        QVERIFY(w.TxtÉv->isEnabled());
        QVERIFY(!w.Megnevezés->isEnabled());
        // Term 1 is the boundary: it is refused and 2 is the lowest allowed. The state stays 2, so
        // the next step corrects the same entry without pressing the button for a new row again.
        w.TxtÉv->setText(QStringLiteral("1"));
        w.CmdB_Click(W::Rogzites);
        QCOMPARE(p.lastText(), QStringLiteral("Évnek 1-nél nagyobbnak kell lennie!"));
        QCOMPARE(p.requests().at(0).icon, Icon::Critical);
        QCOMPARE(darab(QStringLiteral("D_MODJUT")), 2);
        QCOMPARE(w.allapot(), qint16(2));

        // A new term: inserted with the next key, and the list moves to it.
        w.TxtÉv->setText(QStringLiteral("5"));
        // Typed with a decimal point here and with a comma in the change further down; both must
        // be stored as the same kind of number, 7.5 and 1.25.
        w.TxtKjut->setText(QStringLiteral("7.5"));
        w.CmdB_Click(W::Rogzites);
        QCOMPARE(w.allapot(), qint16(0));
        QCOMPARE(
            conn().scalar("SELECT KOTES FROM D_MODJUT WHERE AZON = 7 AND MODOZAT = 1 AND EV = 5").toDouble(),
            7.5);
        QCOMPARE(w.FGData[W::EvRacs]->rows(), 4);
        // The terms are now 2, 3 and 5, so the new one is in row 3, which is made current.
        QCOMPARE(w.FGData[W::EvRacs]->row(), 3);
        QCOMPARE(w.TxtÉv->text(), QStringLiteral("5"));

        // A new row for a term the mode has updates it; the list stays on the row current before.
        w.CmdB_Click(W::EvUj);
        // Term 2 is already stored under key 5, so its rate becomes 99 and the count stays at 3.
        // Afterwards the current row is still the third, term 5, and the next steps act on that
        // one.
        w.TxtÉv->setText(QStringLiteral("2"));
        w.TxtKjut->setText(QStringLiteral("99"));
        w.CmdB_Click(W::Rogzites);
        QCOMPARE(darab(QStringLiteral("D_MODJUT")), 3);
        QCOMPARE(conn().scalar("SELECT KOTES FROM D_MODJUT WHERE AZON = 5").toDouble(), 99.0);
        QCOMPARE(w.FGData[W::EvRacs]->row(), 3);
        QCOMPARE(w.TxtÉv->text(), QStringLiteral("5"));

        // Modify the current row, then delete it after the question.
        w.CmdB_Click(W::EvModosit);
        w.TxtKFenn->setText(QStringLiteral("1,25"));
        w.CmdB_Click(W::Rogzites);
        QCOMPARE(conn().scalar("SELECT FENNTART FROM D_MODJUT WHERE AZON = 7").toDouble(), 1.25);
        // Deleting asks first, so the Yes is queued before the click. The question names the term
        // of the current row, and only that row goes: 3 rows become 2.
        p.answer(Answer::Yes);
        w.CmdB_Click(W::EvTorles);
        QCOMPARE(p.lastText(), QStringLiteral("Valóban törölni kell a(z) 5 éves tartam jutalékkulcsait?"));
        QCOMPARE(darab(QStringLiteral("D_MODJUT")), 2);
        QCOMPARE(w.FGData[W::EvRacs]->rows(), 3);
    }

    void mlmBandsThroughTheWindow() {
        test::ScriptedPrompter p;
        setRights({QStringLiteral("66")});
        W w;
        sor(w, W::ModozatRacs, 2);  // Casco Extra
        // The open tab decides what the new and modify buttons act on. On the first tab they begin
        // a mode (state 1), here an MLM band (state 3).
        w.SSTab1->setCurrentIndex(1);
        w.CmdB_Click(W::Uj);
        QCOMPARE(w.allapot(), qint16(3));
        QCOMPARE(w.CmbMLMGyak->currentText(), QStringLiteral("(Mind)"));
        QCOMPARE(w.CmbMLMMód->currentText(), QStringLiteral("Egyszeri"));
        QCOMPARE(w.TxOFaktor->text(), QStringLiteral("0"));
        QVERIFY(w.TxtMLMÉv->isEnabled());
        QVERIFY(!w.Megnevezés->isEnabled());
        QVERIFY(w.FGData[W::MlmRacs]->isEnabled());  // the band list stays usable
        w.TxtMLMÉv->setText(QStringLiteral("2"));
        w.TxtMLMÉvesdíj[1]->setText(QStringLiteral("120000.5"));
        w.TxtMLmFaktor->setText(QStringLiteral("12,5"));
        // Switching tabs does not change what is saved.
        w.SSTab1->setCurrentIndex(0);
        w.CmdB_Click(W::Rogzites);
        QVERIFY2(p.requests().isEmpty(), qPrintable(p.texts().join('|')));
        // The first band has id 1, so the new one is expected under 2.
        const db::ResultSet r = conn().query("SELECT * FROM d_mlm_modjutalek WHERE id = 2");
        QCOMPARE(r.recordCount(), 1);
        QCOMPARE(r.value("ev").toDouble(), 2.0);
        QCOMPARE(r.value("evesdijig").toDouble(), 120000.5);
        QCOMPARE(r.value("faktorszaz").toDouble(), 12.5);
        // The stored codes are not list positions: "(Mind)" is saved as 5, while the first entry,
        // chosen in the change below, is saved as 0. "Egyszeri" is saved as 3.
        QCOMPARE(r.value("gyakorisag").toInt(), 5);
        QCOMPARE(r.value("mod").toInt(), 3);
        QCOMPARE(r.value("modozat").toInt(), 1);
        QCOMPARE(w.FGData[W::MlmRacs]->rows(), 3);
        // The new band is the current one after the save, which is why the following change
        // reaches id 2 and not the first band.
        QCOMPARE(w.TxtMLMÉv->text(), QStringLiteral("2"));

        // Modify the band that is current.
        w.SSTab1->setCurrentIndex(1);
        w.CmdB_Click(W::Modosit);
        w.CmbMLMGyak->setCurrentIndex(0);
        w.CmdB_Click(W::Rogzites);
        QCOMPARE(conn().scalar("SELECT gyakorisag FROM d_mlm_modjutalek WHERE id = 2").toInt(), 0);
        QCOMPARE(darab(QStringLiteral("d_mlm_modjutalek")), 2);
    }

    // Another workstation changes the MLM band while the window changes it and the clerk has gone
    // back to the mode's tab: her store is refused, Yes reads the band again with her divisor kept
    // over the other's frequency and stores both, the band's change and not the mode's taken up
    // again whichever tab is shown; the mode stays as it was.
    void mlmBandChangedMeanwhileFromTheModeTab() {
        test::ScriptedPrompter p;
        setRights({QStringLiteral("66")});
        W w;
        sor(w, W::ModozatRacs, 2);  // Casco Extra
        w.SSTab1->setCurrentIndex(1);
        w.CmdB_Click(W::Modosit);
        QCOMPARE(w.allapot(), qint16(3));
        w.TxOFaktor->setText(QStringLiteral("7"));
        w.SSTab1->setCurrentIndex(0);
        {
            db::Connection masik;
            masik.open(conn().connectionText());
            // The other workstation turns the frequency from 3 to 0, a column the window stores
            // too, so the save below is refused and the question comes.
            masik.execute(QStringLiteral("UPDATE d_mlm_modjutalek SET gyakorisag = 0, %1 WHERE id = 1")
                              .arg(db::rowVersionBump()));
        }
        p.answer(Answer::Yes);
        w.CmdB_Click(W::Rogzites);
        // Comparing the whole list proves that there was one question and that it spoke of the
        // band, named by its year 1, and not of the mode whose tab is open.
        QCOMPARE(p.texts(),
                 QStringList{reloadKeepingEditsQuestion(QStringLiteral("1. évi MLM jutalékkulcs"))});
        QCOMPARE(w.allapot(), qint16(0));
        const db::ResultSet r = conn().query("SELECT * FROM d_mlm_modjutalek WHERE id = 1");
        // The result is a merge: 7 was typed in the window, 0 came from the other workstation. The
        // count below shows that the band was updated and not added a second time.
        QCOMPARE(r.value("faktor").toDouble(), 7.0);
        QCOMPARE(r.value("gyakorisag").toInt(), 0);
        QCOMPARE(modozat(1).value("MODNEVE").toString(), QStringLiteral("Casco Extra"));
        QCOMPARE(darab(QStringLiteral("d_mlm_modjutalek")), 1);
    }

    void numericFieldFilters() {
        W w;
        w.CmdB_Click(W::Uj);
        w.Text1[0]->setFocus();
        // Traced key by key: 1 is taken, a is dropped, 2 is taken, the first point becomes a
        // comma, 5 is taken, the second point is dropped and 3 is taken, which gives 12,53.
        QTest::keyClicks(w.Text1[0], QStringLiteral("1a2.5.3"));
        QCOMPARE(w.Text1[0]->text(), QStringLiteral("12,53"));
        // Text1[6] is in the same array but holds text, so letters and the hyphen must pass: the
        // number filter may not be put on the whole array.
        QTest::keyClicks(w.Text1[6], QStringLiteral("AB-"));
        QCOMPARE(w.Text1[6]->text(), QStringLiteral("AB-"));
        w.CmdB_Click(W::Megsem);
        sor(w, W::ModozatRacs, 2);
        w.CmdB_Click(W::EvUj);
        // The field selects its whole text when it gets the focus, so typing replaces the 0.
        QFocusEvent be(QEvent::FocusIn, Qt::TabFocusReason);
        // The window is not shown, so the focus event is sent by hand. processEvents() then lets a
        // selection that is made with a delay take place before it is checked.
        QCoreApplication::sendEvent(w.TxtKjut, &be);
        QCoreApplication::processEvents();
        QCOMPARE(w.TxtKjut->selectedText(), QStringLiteral("0"));
        // The year fields turn the separator the other way: x is dropped and the comma becomes a
        // point, giving 12.5. The selected 0 is overwritten by the first digit; otherwise it would
        // remain in the text.
        QTest::keyClicks(w.TxtKjut, QStringLiteral("1x2,5"));
        QCOMPARE(w.TxtKjut->text(), QStringLiteral("12.5"));
    }

    void withoutInsurers() {
        test::ScriptedPrompter p;
        // The insurers are removed before the window is built, so it has to open with nothing to
        // select. The two modes stay in the table, as the count at the end confirms.
        sql("DELETE FROM Biztosit");
        W w;
        QCOMPARE(w.FGData[W::BiztositoRacs]->rows(), 1);
        QCOMPARE(w.FGData[W::ModozatRacs]->rows(), 1);
        QVERIFY(!w.CmdB[W::Modosit]->isEnabled());
        // The slot is called directly, so it runs whether or not the button is enabled and has to
        // notice the missing insurer itself. It reports that and stays in state 0.
        w.CmdB_Click(W::Uj);
        QCOMPARE(p.lastText(), QStringLiteral("Nincs kiválasztott biztosító!"));
        QCOMPARE(w.allapot(), qint16(0));
        w.CommandButton1->click();
        QCOMPARE(p.lastText(), QStringLiteral("Nincs ilyen módozatkód."));
        QCOMPARE(darab(QStringLiteral("Modozat")), 2);
    }

    void modeListAndCodeCheck() {
        test::ScriptedPrompter p;
        W w;
        w.cmdListakeszit->click();
        QCOMPARE(megnyitott_.size(), 1);
        // Only the end of the path is compared, since the data folder is made anew for each test.
        QVERIFY(megnyitott_.at(0).endsWith(QStringLiteral("Modozatlista0.xls")));

        // Of these codes C1 is already in the code list of Casco Extra ("C1;") and E5 belongs to
        // the other main insurer, so D4 alone is left to offer.
        sql("INSERT INTO allomany (fobiztkod, modozatkod) VALUES (1, 'C1'), (1, 'D4'), (2, 'E5')");
        w.CommandButton1->click();
        QCOMPARE(p.lastText(), QStringLiteral("A használható módozatkódok: \r\nD4;"));
        // This insurer has no mode using C1, yet C1 is still left out: the codes in use are not
        // looked up for the chosen insurer alone.
        sor(w, W::BiztositoRacs, 3);  // Üres Biztosító, also of GEN
        w.CommandButton1->click();
        QCOMPARE(p.lastText(), QStringLiteral("A használható módozatkódok: \r\nD4;"));
        // With no codes left to compare, the check gives its other message instead of an empty
        // list.
        sql("DELETE FROM allomany");
        w.CommandButton1->click();
        QCOMPARE(p.lastText(), QStringLiteral("Nincs ilyen módozatkód."));
    }
};

}  // namespace tst_modeeditor

// Supplies main() with the QApplication that widgets need and runs the class. The moc include
// after it is required because a class with Q_OBJECT is defined in this source file and not in a
// header.
QTEST_MAIN(tst_modeeditor::TestModeEditor)
#include "tst_modeeditor.moc"
