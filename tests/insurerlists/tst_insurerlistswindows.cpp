// The three windows of the in-force lists and the arrears on a fresh database, offscreen, opened
// from the main window's menu entries: every text in full; a profile edited and a list loaded in
// the in-force list window; a difference listed, ticked and applied in the reconciliation window;
// an arrears list loaded, an item handled and a wrongly loaded list deleted in the arrears window.
#include "common/rules/changedrecord.h"
#include "common/rules/session.h"
#include "common/widgets/grid.h"
#include "common/widgets/gridfill.h"
#include "common/widgets/gridparts.h"
#include "common/widgets/modal.h"
#include "common/widgets/multicombo.h"
#include "db/rowversion.h"
#include "fieldtablecheck.h"
#include "insurerlists/arrearsfields.h"
#include "insurerlists/arrearsitems.h"
#include "insurerlists/arrearswindow.h"
#include "insurerlists/inforcefields.h"
#include "insurerlists/inforceprofile.h"
#include "insurerlists/inforceupkeep.h"
#include "insurerlists/inforcewindow.h"
#include "insurerlists/inforcewindowfields.h"
#include "insurerlists/reconciliation.h"
#include "insurerlists/reconciliationfields.h"
#include "insurerlists/reconciliationwindow.h"
#include "insurerlistsfixture.h"
#include "layoutcheck.h"
#include "scriptedprompter.h"
#include "shell/mainwindow.h"
#include "shell/registration.h"
#include "windowwaits.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>
#include <algorithm>

using namespace kelvora;
using namespace kelvora::insurerlists;
using test::kInsurerA;

namespace {

template <typename W>
W* fromMenu(const QString& entry) {
    FoAblak::peldany().show();
    QAction* a = FoAblak::peldany().entry(entry);
    if (!a || !a->isEnabled()) return nullptr;
    a->trigger();
    return FoAblak::peldany().findChild<W*>();
}

void choose(QComboBox* box, int index) {
    box->setCurrentIndex(index);
    Q_EMIT box->activated(index);
}

}  // namespace

class TestInsurerListWindows : public QObject {
    Q_OBJECT
    QTemporaryDir dir;

  private slots:
    void initTestCase_data() { test::addBackendRows(); }
    void initTestCase() {
        QVERIFY(dir.isValid());
        qputenv("KELVORA_SETTINGS", (dir.path() + QStringLiteral("/Kelvora.conf")).toUtf8());
        programRegisztracio();
        setModalHandler([](QDialog& d) { d.accept(); });
    }
    void init() {
        test::insurerListSession();
        QVector<QVector<QVariant>> rights;
        for (const char* c : {"62", "64", "65", "640001"}) rights.append({QVariant(QString::fromLatin1(c))});
        munkamenet().JogLista = db::ResultSet({QStringLiteral("JOG")}, rights);
        munkamenet().Beallitas1 = 1;
    }
    void cleanup() { delete FoAblak::instance(); }

    // Both windows are built from their field tables: every field made, named and tagged as the
    // rights engine reads it. The in-force window's map boxes and date follow the fields before
    // them in the tab order, as they stand.
    void windowsBuiltFromTheirFieldTables() {
        for (const FieldTable* t : {&inForceWindowFields(), &arrearsWindowFields()}) {
            const QStringList table = test::fieldTableCheck(*t);
            QVERIFY2(table.isEmpty(), qPrintable(table.join(QLatin1Char('\n'))));
        }
        FrmAllomany allomany;
        QStringList window = test::windowFieldProblems(&allomany, allomany.mezok());
        QVERIFY2(window.isEmpty(), qPrintable(window.join(QLatin1Char('\n'))));
        QCOMPARE(test::inFocusOrder(&allomany, test::controlsInTableOrder(allomany.mezok())),
                 test::controlsInTableOrder(allomany.mezok()));
        QList<QWidget*> order = {allomany.Combo1};
        for (const InForceField& f : inForceFields()) order << allomany.txtAdat[f.box];
        order << allomany.Command1 << allomany.CmdB << allomany.DTPicker1 << allomany.cmdTorol;
        QCOMPARE(test::inFocusOrder(&allomany, order), order);
        FrmIntervencio intervencio;
        window = test::windowFieldProblems(&intervencio, intervencio.mezok());
        QVERIFY2(window.isEmpty(), qPrintable(window.join(QLatin1Char('\n'))));
        QCOMPARE(intervencio.Label7[13]->text(), QStringLiteral("Elsősor:"));
        QCOMPARE(intervencio.Label7[13]->objectName(), QStringLiteral("Label7_13"));
        QCOMPARE(test::inFocusOrder(&intervencio, test::controlsInTableOrder(intervencio.mezok())),
                 test::controlsInTableOrder(intervencio.mezok()));
    }

    void inForceWindow() {
        db::Connection& c = munkamenet().fo();
        test::insertInForceProfile(c, kInsurerA, QString(),
                                   {{"ktvszam", "0"},
                                    {"evesdij", "1"},
                                    {"FajlTipus_rsz", "txt"},
                                    {"Elvalaszto_rsz", ";"},
                                    {"elsosor_rsz", "0"}});
        auto* w = fromMenu<FrmAllomany>(QStringLiteral("mnuAllLoad"));
        QVERIFY(w);
        QCOMPARE(test::clippedTextsWhenShown(w), QStringList{});
        QCOMPARE(w->BiztositoCB->count(), 1);
        QCOMPARE(w->txtOszlopok[8]->text(), QString("--"));
        choose(w->BiztositoCB, 0);
        QCOMPARE(w->txtOszlopok[8]->text(), QString("0"));
        QVERIFY(!w->Combo1->isVisible());
        // the editor: Ctrl with the right button on the load button
        QTest::mouseClick(w->Command1, Qt::RightButton, Qt::ControlModifier);
        QVERIFY(w->cmbRogzit->isVisible());
        QCOMPARE(w->txtAdat[7]->text(), QString("0"));  // box 7 is the policy number
        w->txtAdat[0]->setText(QStringLiteral("2"));    // box 0 is the annual premium
        QTest::mouseClick(w->cmbRogzit, Qt::LeftButton);
        QVERIFY(!w->cmbRogzit->isVisible());
        QCOMPARE(w->txtOszlopok[0]->text(), QString("2"));
        // the load: a list of two lines
        const QString list = dir.filePath("allomany.txt");
        test::writeAnsiFile(list, "AHB 11;x;15000\n22;y;n.a.\n");
        w->fileChooser = [&](const QString&, const QString&) { return std::optional<QString>(list); };
        test::ScriptedPrompter prompter;
        QTest::mouseClick(w->Command1, Qt::LeftButton);
        QCOMPARE(prompter.lastText(), QString("Betöltés vége!"));
        QCOMPARE(c.scalar("SELECT evesdij FROM allomany WHERE ktvszam = '11'").toDouble(), 15000.0);
        QCOMPARE(w->Grid2->textMatrix(1, 0), QString("Alfa Teszt Biztosító"));
        QCOMPARE(w->Grid2->textMatrix(1, 1), QString("2"));
        QVERIFY(w->Text1->toPlainText().contains("Betöltve 2 record"));
        // the console: the in-force table only
        w->Text2->setText(QStringLiteral("select ktvszam from allomany order by ktvszam"));
        QTest::mouseClick(w->Command3, Qt::LeftButton);
        QCOMPARE(w->Grid1->textMatrix(2, 0), QString("22"));
        w->Text2->setText(QStringLiteral("delete from Szerzek"));
        QTest::mouseClick(w->Command3, Qt::LeftButton);
        QVERIFY(prompter.lastText().contains("csak az állománytábla"));
        // the insurer's rows go after the question
        prompter.answer(Answer::Yes);
        QTest::mouseClick(w->CmdB, Qt::LeftButton);
        QCOMPARE(c.scalar("SELECT COUNT(*) FROM allomany").toInt(), 0);
        QCOMPARE(w->Grid2->rows(), 1);
    }

    // The in-force table's button shows the whole table in the console grid, however long: the
    // first screen first, the rest after the paint, every cell as the table read whole gives it
    // (dates, fractions and empty values as the console writes them, two insurers by policy); a
    // query shown before the rest has come drops the rest.
    void inForceTableInParts() {
        db::Connection& c = munkamenet().fo();
        const int count = 150;
        for (int i = 0; i < count; ++i)
            c.execute(
                "INSERT INTO allomany (fobiztkod, ktvszam, evesdij, szerzkezdet, szerzodoneve) VALUES (?, ?, "
                "?, ?, ?)",
                {i % 3 == 0 ? test::kInsurerB : kInsurerA,
                 QStringLiteral("K%1").arg(i * 37 % count, 3, 10, QLatin1Char('0')),
                 i % 5 == 0 ? QVariant(QMetaType::fromType<double>()) : QVariant(1000.5 + i),
                 i % 4 == 0 ? QVariant(QMetaType::fromType<QDate>()) : QVariant(QDate(2014, 1, 1).addDays(i)),
                 QStringLiteral("Ügyfél %1").arg(i % 7)});
        const db::ResultSet all = wholeInForceTable(c);
        QCOMPARE(all.recordCount(), count);
        auto* w = fromMenu<FrmAllomany>(QStringLiteral("mnuAllLoad"));
        QVERIFY(w);
        // the console grid on the screen: its rest comes once it is painted
        FoAblak::peldany().resize(1400, 1100);
        for (QWidget* p = w; p; p = p->parentWidget())
            if (auto* sub = qobject_cast<QMdiSubWindow*>(p)) sub->showMaximized();
        w->show();
        QVERIFY(test::waitExposed(w));
        QTRY_VERIFY(!w->Grid1->visibleRegion().isEmpty());
        QTest::mouseClick(w->Command4, Qt::LeftButton);
        QCOMPARE(w->Grid1->rows(), 1 + kRacsElsoKepernyo);
        QTRY_COMPARE(w->Grid1->rows(), 1 + count);
        QCOMPARE(w->Grid1->cols(), all.fieldCount());
        for (int col = 0; col < all.fieldCount(); ++col)
            QCOMPARE(w->Grid1->textMatrix(0, col), all.fields().at(col));
        for (int row = 0; row < count; ++row)
            for (int col = 0; col < all.fieldCount(); ++col)
                QCOMPARE(w->Grid1->textMatrix(row + 1, col), differenceText(all.at(row, col)));
        // the console's rows stand, the rest of the table does not come after them
        QTest::mouseClick(w->Command4, Qt::LeftButton);
        QCOMPARE(w->Grid1->rows(), 1 + kRacsElsoKepernyo);
        w->Text2->setText(QStringLiteral("select ktvszam from allomany where ktvszam = 'K001'"));
        QTest::mouseClick(w->Command3, Qt::LeftButton);
        QCOMPARE(w->Grid1->rows(), 2);
        QTest::qWait(50);
        QCOMPARE(w->Grid1->rows(), 2);
        QCOMPARE(w->Grid1->textMatrix(1, 0), QStringLiteral("K001"));
    }

    // A new office: no insurer has a profile yet. The window opens without a refusal, says how the
    // first profile is made, and makes it for the insurer chosen; the list then loads by it.
    void firstProfileFromTheWindow() {
        db::Connection& c = munkamenet().fo();
        test::ScriptedPrompter prompter;
        auto* w = fromMenu<FrmAllomany>(QStringLiteral("mnuAllLoad"));
        QVERIFY(w);
        QVERIFY2(prompter.texts().isEmpty(), qPrintable(prompter.texts().join('|')));
        QCOMPARE(w->BiztositoCB->count(), 0);
        QCOMPARE(w->DTPicker1->date(), QDate(2011, 4, 1));
        QVERIFY(w->lblUjLeiras->isVisible());
        QVERIFY(w->lblUjLeiras->text().contains(w->cmdUjLeiras->text()));
        QList<std::pair<int, QString>> offered;
        w->insurerChooser = [&](const QList<std::pair<int, QString>>& insurers) -> std::optional<int> {
            offered = insurers;
            return kInsurerA;
        };
        QTest::mouseClick(w->cmdUjLeiras, Qt::LeftButton);
        QVERIFY(std::any_of(offered.cbegin(), offered.cend(),
                            [](const auto& i) { return i.first == kInsurerA; }));
        QCOMPARE(w->BiztositoCB->currentText(), QStringLiteral("Alfa Teszt Biztosító"));
        QVERIFY(w->cmbRogzit->isVisible());
        QCOMPARE(w->txtAdat[26]->text(), QStringLiteral("txt"));
        QCOMPARE(w->txtAdat[27]->text(), QStringLiteral("tab"));
        QCOMPARE(w->txtAdat[28]->text(), QStringLiteral("1"));
        QCOMPARE(w->txtAdat[7]->text(), QString());
        w->txtAdat[7]->setText(QStringLiteral("0"));  // the policy number
        w->txtAdat[0]->setText(QStringLiteral("2"));  // the annual premium
        QTest::mouseClick(w->cmbRogzit, Qt::LeftButton);
        QVERIFY2(prompter.texts().isEmpty(), qPrintable(prompter.texts().join('|')));
        QVERIFY(!w->cmbRogzit->isVisible());
        QCOMPARE(c.scalar("SELECT COUNT(*) FROM allomany_param WHERE fobiztkod = ?", {kInsurerA}).toInt(), 1);
        QCOMPARE(w->txtOszlopok[8]->text(), QString("0"));
        const QString list = dir.filePath("elso.txt");
        test::writeAnsiFile(list, "Kötvény\tÜgyfél\tDíj\n77\tx\t9000\n");
        w->fileChooser = [&](const QString&, const QString&) { return std::optional<QString>(list); };
        QTest::mouseClick(w->Command1, Qt::LeftButton);
        QCOMPARE(prompter.lastText(), QString("Betöltés vége!"));
        QCOMPARE(c.scalar("SELECT evesdij FROM allomany WHERE ktvszam = '77'").toDouble(), 9000.0);
    }

    // Two workstations on one profile: the editor read it before the other stored the annual
    // premium's column; the editor's save is refused over the version it read and the other's value
    // kept (No keeps the editor open as typed); Yes shows the stored profile, and the editor's save
    // then goes through.
    void twoWorkstationsOnOneProfile() {
        db::Connection& c = munkamenet().fo();
        test::insertInForceProfile(c, kInsurerA, QString(),
                                   {{"ktvszam", "0"},
                                    {"evesdij", "1"},
                                    {"FajlTipus_rsz", "txt"},
                                    {"Elvalaszto_rsz", ";"},
                                    {"elsosor_rsz", "0"}});
        auto* w = fromMenu<FrmAllomany>(QStringLiteral("mnuAllLoad"));
        QVERIFY(w);
        choose(w->BiztositoCB, 0);
        QTest::mouseClick(w->Command1, Qt::RightButton, Qt::ControlModifier);
        QVERIFY(w->cmbRogzit->isVisible());
        QStringList theirs;
        for (QLineEdit* b : w->txtAdat) theirs << b->text();
        theirs[0] = QStringLiteral("3");  // box 0 is the annual premium
        db::Connection other;
        other.open(c.connectionText());
        ProfileTarget target{kInsurerA, false, QString()};
        target.readVersion = readProfileVersion(other, target);
        saveInForceProfile(other, target, theirs);
        const auto premium = [&] {
            return c.scalar("SELECT evesdij FROM allomany_param WHERE fobiztkod = ?", {kInsurerA}).toString();
        };
        const QString question = db::rowChangedReloadQuestion(
            QString::fromUtf8("„Alfa Teszt Biztosító” biztosító állományparaméterei"));
        test::ScriptedPrompter prompter;
        w->txtAdat[0]->setText(QStringLiteral("2"));
        prompter.answer(Answer::No);
        QTest::mouseClick(w->cmbRogzit, Qt::LeftButton);
        QCOMPARE(prompter.texts(), QStringList{question});
        QCOMPARE(premium(), QStringLiteral("3"));
        QVERIFY(w->cmbRogzit->isVisible());
        QCOMPARE(w->txtAdat[0]->text(), QStringLiteral("2"));
        prompter.clear();
        prompter.answer(Answer::Yes);
        QTest::mouseClick(w->cmbRogzit, Qt::LeftButton);
        QCOMPARE(prompter.texts(), QStringList{question});
        QVERIFY(!w->cmbRogzit->isVisible());
        QCOMPARE(w->txtOszlopok[0]->text(), QStringLiteral("3"));
        prompter.clear();
        QTest::mouseClick(w->Command1, Qt::RightButton, Qt::ControlModifier);
        w->txtAdat[0]->setText(QStringLiteral("2"));
        QTest::mouseClick(w->cmbRogzit, Qt::LeftButton);
        QCOMPARE(prompter.texts(), QStringList());
        QCOMPARE(premium(), QStringLiteral("2"));
    }

    // The reconciliation window's insurer and commands come from its field table; Tab goes from
    // the insurer through the compared fields' options and the differences to the commands.
    void reconciliationWindowBuiltFromItsFieldTable() {
        const QStringList table = test::fieldTableCheck(reconciliationWindowFields());
        QVERIFY2(table.isEmpty(), qPrintable(table.join(QLatin1Char('\n'))));
        frmAllaktualiz w;
        const QStringList window = test::windowFieldProblems(&w, w.mezok());
        QVERIFY2(window.isEmpty(), qPrintable(window.join(QLatin1Char('\n'))));
        QList<QWidget*> order = {w.BiztositoCB};
        for (QRadioButton* o : std::as_const(w.optAdat)) order << o;
        order << w.ListBox1 << w.CommandButton4 << w.CommandButton5 << w.CommandButton6 << w.CommandButton7
              << w.CommandButton1 << w.CommandButton2 << w.cmdReszletesAdatok << w.CommandButton3;
        QCOMPARE(test::inFocusOrder(&w, order), order);
        QCOMPARE(w.mezok().caption(QStringLiteral("BiztositoCB"))->objectName(), QStringLiteral("Label8"));
    }

    void reconciliationWindow() {
        db::Connection& c = munkamenet().fo();
        c.execute("INSERT INTO Biztosit (BiztKod, BiztNeve, \"Főbiztosító\") VALUES (1, 'Alfa', 'TA')");
        c.execute("INSERT INTO Szerzek (KTVSZAM, BIZTOSIT, EDIJ) VALUES ('11', 1, 1000), ('12', 1, 2000)");
        c.execute(
            "INSERT INTO allomany (fobiztkod, ktvszam, evesdij) VALUES (?, '11', 1100), (?, '12', 2200)",
            {kInsurerA, kInsurerA});
        auto* w = fromMenu<frmAllaktualiz>(QStringLiteral("mnuAllAktu"));
        QVERIFY(w);
        QCOMPARE(test::clippedTextsWhenShown(w), QStringList{});
        QCOMPARE(w->BiztositoCB->currentText(), QString("Alfa Teszt Biztosító"));
        QCOMPARE(w->Label1[1]->text(), QString("Díj Kelvoraban"));
        QCOMPARE(w->ListBox1->topLevelItemCount(), 2);
        QCOMPARE(w->ListBox1->topLevelItem(0)->text(2), QString("1100"));
        w->setTicked(0, true);
        QTest::mouseClick(w->CommandButton3, Qt::LeftButton);
        QCOMPARE(c.scalar("SELECT EDIJ FROM Szerzek WHERE KTVSZAM = '11'").toDouble(), 1100.0);
        QCOMPARE(c.scalar("SELECT COUNT(*) FROM d_szerzek_archiv").toInt(), 1);
        QCOMPARE(w->ListBox1->topLevelItemCount(), 1);  // rebuilt: what is left
        // another field's headings
        w->optAdat[2]->click();
        QCOMPARE(w->Label1[1]->text(), QString("Rendszám K-ban"));
        QCOMPARE(w->ValasztottAdat, 2);
        // the details of a row's contract
        test::ScriptedPrompter prompter;
        w->ValasztottKtvszam = QStringLiteral("11");
        QTest::mouseClick(w->cmdReszletesAdatok, Qt::LeftButton);
        QVERIFY(w->fraSzerzAdatok->isVisible());
        w->ValasztottKtvszam = QStringLiteral("nincs");
        QTest::mouseClick(w->cmdReszletesAdatok, Qt::LeftButton);
        QCOMPARE(prompter.lastText(), QString("Nem találtam meg a szerződést."));
    }

    void arrearsWindow() {
        db::Connection& c = munkamenet().fo();
        c.execute(
            "INSERT INTO D_intervencio_param (KtvSzam, DijHatralek, SzerzNeve, FoBiztKod_rsz, FajlTipus_rsz, "
            "Elvalaszto_rsz, elsosor_rsz) VALUES ('0', '1', '2', 'TA', 'txt', ';', '0')");
        c.execute("INSERT INTO Uzkot (UKKOD, \"ÜkKódRégi\", UKNEV) VALUES (5, 'U5', 'Ügynök Öt')");
        auto* w = fromMenu<FrmIntervencio>(QStringLiteral("Intervencio"));
        QVERIFY(w);
        QCOMPARE(test::clippedTextsWhenShown(w), QStringList{});
        QCOMPARE(w->Kezdete->text(), QDate::currentDate().addDays(20).toString("yyyy.MM.dd"));
        QCOMPARE(w->CmbSzűrés->currentText(), QString("Betöltve"));
        QVERIFY(!w->fraTorles->isVisible());
        w->FőBizt->setListIndex(0);
        QVERIFY(w->fraTorles->isVisible());
        const QString list = dir.filePath("hatralek.txt");
        test::writeAnsiFile(list, "fej\n[1234];12,50;Kiss Anna\nÖsszesen;1;\n");
        w->fileChooser = [&](const QString&) { return std::optional<QString>(list); };
        test::ScriptedPrompter prompter;
        prompter.answerAlways(kelvora::Answer::Yes);  // each question on the way answered Yes
        QTest::mouseClick(w->cmdBetolt, Qt::LeftButton);
        QCOMPARE(prompter.lastText(), QString("Betöltés vége!"));
        QCOMPARE(w->FGData->rows(), 2);
        QCOMPARE(w->FGData->textMatrix(1, 0), QString("1234"));
        QCOMPARE(w->FGData->textMatrix(1, 3), QString("12"));
        // the handling: a handler picked with Ctrl+Enter, a date, a status
        w->Kiválasztott->lineEdit()->setText(QStringLiteral("Ügy"));
        w->searchAgents(*w->Kiválasztott);
        QCOMPARE(w->Kiválasztott->value().toInt(), 5);
        w->TxtEDátum->setText(QDate::currentDate().toString("yyyy.MM.dd"));
        w->CmbStatusz->setCurrentIndex(-1);
        QTest::mouseClick(w->CmdModosit, Qt::LeftButton);
        QCOMPARE(prompter.lastText(), QString("Státusz nincs megadva!"));
        w->CmbStatusz->setCurrentIndex(3);
        QTest::mouseClick(w->CmdModosit, Qt::LeftButton);
        QCOMPARE(c.scalar("SELECT ElintezesStatusz FROM d_intervencio").toInt(), 3);
        QCOMPARE(c.scalar("SELECT KiIntezte FROM d_intervencio").toInt(), 5);
        QCOMPARE(w->FGData->rows(), 1);  // no longer "Betöltve"
        // a wrongly loaded list: asked, counted, the list refilled
        QTest::mouseClick(w->cmdBetolt, Qt::LeftButton);
        prompter.answer(Answer::Yes);
        QTest::mouseClick(w->cmbTorles, Qt::LeftButton);
        QCOMPARE(prompter.lastText(), QString("1 tétel törölve."));
        QCOMPARE(c.scalar("SELECT COUNT(*) FROM d_intervencio").toInt(), 1);
        QCOMPARE(w->FGData->rows(), 1);
        // the deadline box keeps to its range
        w->Kezdete->setText(QDate::currentDate().addDays(31).toString("yyyy.MM.dd"));
        QVERIFY(!w->Kezdete_Validate());
        QCOMPARE(prompter.lastText(), QString("A beszámolási idő nem lehet 30 napnál későbbi!"));
    }

    // Another workstation stores the item's handling, and the insurer's profile, after this window
    // read them: the window's store is refused with the shared question instead of storing over
    // it; No keeps what was typed here, Yes reads the item (the profile) as stored with the fields
    // typed here kept over it and stores both changes at once.
    void twoWorkstationsOnTheArrearsWindow() {
        db::Connection& c = munkamenet().fo();
        c.execute(
            "INSERT INTO D_intervencio_param (KtvSzam, DijHatralek, SzerzNeve, FoBiztKod_rsz, FajlTipus_rsz, "
            "Elvalaszto_rsz, elsosor_rsz) VALUES ('0', '1', '2', 'TA', 'txt', ';', '0')");
        c.execute("INSERT INTO Uzkot (UKKOD, \"ÜkKódRégi\", UKNEV) VALUES (5, 'U5', 'Ügynök Öt')");
        c.execute("INSERT INTO Uzkot (UKKOD, \"ÜkKódRégi\", UKNEV) VALUES (6, 'U6', 'Ügynök Hat')");
        c.execute(
            "INSERT INTO d_intervencio (KtvSzam, FoBiztKod, Betoltve, ElintezesStatusz, BeszamolasiHI, "
            "KiIntezte, "
            "ElintezesDatum) VALUES ('K-1', 'TA', ?, 0, ?, 5, ?)",
            {QDate::currentDate(), QDate::currentDate().addDays(25), QDate::currentDate().addDays(-2)});
        db::Connection other;
        other.open(c.connectionText());
        test::ScriptedPrompter prompter;
        auto* w = fromMenu<FrmIntervencio>(QStringLiteral("Intervencio"));
        QVERIFY(w);
        w->IntervencioRacsTolt();
        QCOMPARE(w->FGData->rows(), 2);
        ArrearsFilter listed;
        listed.passedToo = true;
        const db::ResultSet item = arrearsList(other, listed);
        // the other workstation changes the day of the handling; the agent is changed here
        const QString otherDay = QDate::currentDate().addDays(-1).toString("yyyy.MM.dd");
        QVERIFY(!storeHandling(
            other, {{item.at(0, "id"), 5, otherDay, 0, QStringLiteral("K-1")}, db::rowVersionOf(item, 0)}));

        const QString before = QDate::currentDate().addDays(-2).toString("yyyy.MM.dd");
        QCOMPARE(w->TxtEDátum->text(), before);
        QCOMPARE(w->Kiválasztott->value().toInt(), 5);
        w->Kiválasztott->lineEdit()->setText(QStringLiteral("Ügynök H"));
        w->searchAgents(*w->Kiválasztott);
        QCOMPARE(w->Kiválasztott->value().toInt(), 6);
        const QStringList itemQuestion{
            reloadKeepingEditsQuestion(QStringLiteral("„K-1” intervenciós tétel"))};
        prompter.answer(Answer::No);
        QTest::mouseClick(w->CmdModosit, Qt::LeftButton);
        QCOMPARE(prompter.texts(), itemQuestion);
        QCOMPARE(c.scalar("SELECT KiIntezte FROM d_intervencio").toInt(), 5);
        QCOMPARE(w->Kiválasztott->value().toInt(), 6);  // the handling stays as typed
        QCOMPARE(w->TxtEDátum->text(), before);
        prompter.clear();
        prompter.answer(Answer::Yes);
        QTest::mouseClick(w->CmdModosit, Qt::LeftButton);
        QCOMPARE(prompter.texts(), itemQuestion);
        // the item as stored, with the agent chosen here kept over it, stored by that store
        QCOMPARE(w->TxtEDátum->text(), otherDay);
        QCOMPARE(w->Kiválasztott->value().toInt(), 6);
        prompter.clear();
        QVERIFY(!w->handlingChanged());
        QCOMPARE(c.scalar("SELECT KiIntezte FROM d_intervencio").toInt(), 6);
        QCOMPARE(c.scalar("SELECT ElintezesDatum FROM d_intervencio").toDate(),
                 QDate::currentDate().addDays(-1));

        // the profile
        w->FőBizt->setListIndex(0);
        w->openProfileEditor();
        QVERIFY(!w->fraParameterek->isHidden());
        QCOMPARE(w->Text1[0]->text(), QStringLiteral("0"));
        const auto stored = readArrearsProfile(other, QStringLiteral("TA"));
        QVERIFY(stored);
        QStringList boxes = stored->record;
        boxes[4] = QStringLiteral("9");  // another box than the one typed here
        saveArrearsProfile(other, QStringLiteral("TA"), {boxes, stored->version});
        const auto column = [&](const char* name) {
            return c
                .scalar(QStringLiteral("SELECT %1 FROM D_intervencio_param WHERE FoBiztKod_rsz = 'TA'")
                            .arg(QLatin1String(name)))
                .toString();
        };
        const QStringList profileQuestion{
            reloadKeepingEditsQuestion(QStringLiteral("„TA” biztosító intervenciós paraméterei"))};
        w->Text1[0]->setText(QStringLiteral("7"));
        prompter.answer(Answer::No);
        QTest::mouseClick(w->Command1, Qt::LeftButton);
        QCOMPARE(prompter.texts(), profileQuestion);
        QCOMPARE(column("KtvSzam"), QStringLiteral("0"));
        QVERIFY(!w->fraParameterek->isHidden());
        QCOMPARE(w->Text1[0]->text(), QStringLiteral("7"));
        prompter.clear();
        prompter.answer(Answer::Yes);
        QTest::mouseClick(w->Command1, Qt::LeftButton);
        QCOMPARE(prompter.texts(), profileQuestion);
        QCOMPARE(w->Text1[0]->text(), QStringLiteral("7"));  // kept over the profile as stored
        QCOMPARE(w->Text1[4]->text(), QStringLiteral("9"));
        // stored by that store: the editor is closed
        QVERIFY(w->fraParameterek->isHidden());
        QCOMPARE(column("KtvSzam"), QStringLiteral("7"));
        QCOMPARE(column("DijHatralek"), QStringLiteral("9"));
    }

    // The arrears list comes in parts in the shown window: its first screen at once, the rest
    // once it is painted; then the grid and the list behind it are those of the list filled at
    // once, and the item chosen meanwhile stays chosen with its handling shown.
    void arrearsListInParts() {
        db::Connection& c = munkamenet().fo();
        c.execute(
            "INSERT INTO D_intervencio_param (KtvSzam, DijHatralek, SzerzNeve, FoBiztKod_rsz, FajlTipus_rsz, "
            "Elvalaszto_rsz, elsosor_rsz) VALUES ('0', '1', '2', 'TA', 'txt', ';', '0')");
        c.execute("INSERT INTO Uzkot (UKKOD, \"ÜkKódRégi\", UKNEV) VALUES (5, 'U5', 'Ügynök Öt')");
        const int count = 250;
        for (int i = 0; i < count; ++i)
            c.execute(
                "INSERT INTO d_intervencio (KtvSzam, DijHatralek, SzerzNeve, FoBiztKod, Betoltve, "
                "ElintezesStatusz, ElintezesDatum, KiIntezte, BeszamolasiHI) VALUES (?, ?, ?, 'TA', ?, 0, ?, "
                "?, ?)",
                {QStringLiteral("K%1").arg(i * 7919 % 1000, 4, 10, QLatin1Char('0')), 100 + i,
                 QStringLiteral("Ügyfél %1").arg(i % 13), QDate::currentDate(),
                 i % 4 == 0 ? QVariant(QDate::currentDate().addDays(-i))
                            : QVariant(QMetaType::fromType<QDate>()),
                 i % 4 == 0 ? QVariant(5) : QVariant(QMetaType::fromType<int>()),
                 QDate::currentDate().addDays(25)});
        auto* w = fromMenu<FrmIntervencio>(QStringLiteral("Intervencio"));
        QVERIFY(w);
        w->show();
        QVERIFY(test::waitExposed(w));
        ArrearsFilter f;
        f.status = 0;
        f.filterButton = true;
        f.deadlineFrom = QDate::currentDate().addDays(20);
        db::ResultSet all = arrearsList(c, f);
        QCOMPARE(all.recordCount(), count);
        Racs once;
        once.setCols(14);
        once.setRows(1);
        RacsToltesRekordbol(4, once, all, arrearsGridFields());

        QTest::mouseClick(w->cmdSzures, Qt::LeftButton);
        QCOMPARE(w->FGData->rows(), 1 + kRacsElsoKepernyo);
        w->FGData->setRow(9);
        QTRY_COMPARE(w->FGData->rows(), 1 + count);
        for (int row = 1; row <= count; ++row)
            for (int col = 0; col < 14; ++col) {
                QCOMPARE(w->FGData->textMatrix(row, col), once.textMatrix(row, col));
                QCOMPARE(w->FGData->cellBackColor(row, col), once.cellBackColor(row, col));
            }
        QCOMPARE(w->listRows().rows(), all.rows());
        QCOMPARE(w->FGData->row(), 9);
        QCOMPARE(w->listRows().value("id"), all.at(8, "id"));
        const QVariant handled = all.at(8, "elintezesdatum");
        QCOMPARE(w->TxtEDátum->text(),
                 handled.isNull() ? QString() : handled.toDate().toString("yyyy.MM.dd"));
    }
};

QTEST_MAIN(TestInsurerListWindows)
#include "tst_insurerlistswindows.moc"
