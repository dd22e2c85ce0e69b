// The statement windows driven under the offscreen platform: the insurer box, the layout editor's
// gesture, save and cancel, and a load through the window's file dialog seam.
#include "commission/import/itemdeletion.h"
#include "commission/import/itemlistfields.h"
#include "commission/import/itemlistpanel.h"
#include "commission/import/rowtablesort.h"
#include "commission/import/statementlayout.h"
#include "commission/import/statementwindow.h"
#include "commission/import/statementwindowfields.h"
#include "common/rules/changedrecord.h"
#include "common/rules/rights.h"
#include "common/rules/workstation.h"
#include "common/widgets/grid.h"
#include "common/widgets/keptvaluesdialog.h"
#include "common/widgets/messageboxes.h"
#include "common/widgets/modal.h"
#include "common/widgets/windowregistry.h"
#include "db/clock.h"
#include "db/rowversion.h"
#include "fieldtablecheck.h"
#include "scriptedprompter.h"
#include "statementfixture.h"
#include "workbookwriter.h"

#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>

namespace tst_statementwindow {

using namespace kelvora;
using namespace kelvora::commission::import;

class TstStatementWindow : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;

    void seed(db::Connection& c) {
        c.execute(
            QStringLiteral(
                "UPDATE \"főbiztosító\" SET FloppyLista = 1, \"BiztosítóNeve\" = ? WHERE \"RövidNév\" = ?"),
            {QStringLiteral("Generali Biztosító"), QStringLiteral("GEN")});
        c.execute(
            QStringLiteral(
                "UPDATE \"főbiztosító\" SET FloppyLista = 1, \"BiztosítóNeve\" = ? WHERE \"RövidNév\" = ?"),
            {QStringLiteral("Allianz Hungária"), QStringLiteral("AHB")});
        test::insertLayout(c, QStringLiteral("GEN"),
                           {{QStringLiteral("Ktvszam"), QStringLiteral("0")},
                            {QStringLiteral("UgNev"), QStringLiteral("1")},
                            {QStringLiteral("JutAlap"), QStringLiteral("2")},
                            {QStringLiteral("JutSzazal"), QStringLiteral("3")},
                            {QStringLiteral("JutOsszeg"), QStringLiteral("4")},
                            {QStringLiteral("FajlTipus"), QStringLiteral("txt")},
                            {QStringLiteral("KotesiKodok"), QStringLiteral("K")},
                            {QStringLiteral("Elvalaszto"), QStringLiteral("tab")},
                            {QStringLiteral("Elsosor"), QStringLiteral("-1")},
                            {QStringLiteral("MunkalapNev"), QVariant()},
                            {QStringLiteral("Feluljutalek"), QStringLiteral("N")}});
    }

  private Q_SLOTS:
    void initTestCase_data() { test::addBackendRows(); }
    void initTestCase() {
        qputenv("KELVORA_SETTINGS", (dir_.path() + QStringLiteral("/ws.conf")).toUtf8());
        test::freshDataFolder();
        test::registerStatementModules();
    }
    void init() { seed(test::statementSession()); }

    void bothWindowsAreRegistered() {
        for (const char* name : {"frmJutEll", "Floppysjutalékok"}) {
            std::unique_ptr<QWidget> w(WindowRegistry::create(QString::fromUtf8(name)));
            QVERIFY(w);
            QCOMPARE(w->objectName(), QString::fromUtf8(name));
            auto* box = w->findChild<QComboBox*>(QStringLiteral("FőBizt"));
            QVERIFY(box);
            QCOMPARE(box->count(), 2);
            QCOMPARE(box->itemText(0), QStringLiteral("Allianz Hungária"));  // by name
            QCOMPARE(box->itemData(1).toString(), QStringLiteral("GEN"));
            QCOMPARE(box->currentIndex(), -1);
            QVERIFY(!w->findChild<QGroupBox*>(QStringLiteral("Frame1"))->isVisibleTo(w.get()));
        }
        std::unique_ptr<QWidget> w(WindowRegistry::create(QStringLiteral("Floppysjutalékok")));
        QCOMPARE(w->windowTitle(), QStringLiteral("Floppys jutalékok"));
    }

    // Both windows are built from their field table: every field made, named and tagged as the
    // rights engine reads it; the item lists and the layout's boxes follow the policy number in the
    // tab order, the layout's commands follow its boxes.
    void builtFromTheFieldTable() {
        const QStringList table = test::fieldTableCheck(statementWindowFields());
        QVERIFY2(table.isEmpty(), qPrintable(table.join(QLatin1Char('\n'))));
        const QStringList layoutTable = test::fieldTableCheck(layoutEditorFields());
        QVERIFY2(layoutTable.isEmpty(), qPrintable(layoutTable.join(QLatin1Char('\n'))));
        for (auto kind : {StatementWindow::Kind::Check, StatementWindow::Kind::Electronic}) {
            StatementWindow w(kind);
            const QStringList window = test::windowFieldProblems(&w, w.mezok());
            QVERIFY2(window.isEmpty(), qPrintable(window.join(QLatin1Char('\n'))));
            // the layout editor's boxes from their own table, each under its column's caption
            const QStringList layout = test::windowFieldProblems(w.Frame1, w.layoutForm());
            QVERIFY2(layout.isEmpty(), qPrintable(layout.join(QLatin1Char('\n'))));
            for (int i = 0; i < kLayoutColumnCount; ++i) {
                QCOMPARE(w.layoutForm().control(fieldKey("txtAdat", i)), w.txtAdat[i]);
                QCOMPARE(w.Label2[i]->text(), layoutColumns()[i].caption);
            }
            QCOMPARE(tagOf(w.Command5), QStringLiteral("[%1]").arg(itemDeletionRight()));
            QVERIFY(w.Frame1->isAncestorOf(w.cmdMegsem));
            QCOMPARE(test::inFocusOrder(&w, test::controlsInTableOrder(w.mezok())),
                     test::controlsInTableOrder(w.mezok()));
            // by their places in the Tab order: the policy number, the lists' fields, the boxes, the save
            QHash<QWidget*, int> at;
            QWidget* c = &w;
            do {
                if (c->focusPolicy() & Qt::TabFocus) at.insert(c, int(at.size()));
                c = c->nextInFocusChain();
            } while (c && c != &w);
            const QList<QLineEdit*> boxes = w.Frame1->findChildren<QLineEdit*>();
            const QList<QWidget*> listFields = w.lists->findChildren<QWidget*>();
            int listed = 0;
            for (QWidget* f : listFields) {
                if (!at.contains(f)) continue;
                ++listed;
                QVERIFY(at.value(f) > at.value(w.Text1));
                for (QLineEdit* b : boxes) QVERIFY(at.value(f) < at.value(b));
            }
            QVERIFY(listed > 0);
            for (QLineEdit* b : boxes) QVERIFY(at.value(b) < at.value(w.cmdRogzit));
            QCOMPARE(boxes.size(),
                     std::count_if(w.txtAdat.begin(), w.txtAdat.end(), [](QLineEdit* b) { return b; }));
        }
    }

    // The item lists are built from their own field table: each control made, named and tagged in
    // the panel, the grids and the error list's command as elements of their arrays, and Tab going
    // through the panel's fields in the table's order.
    void itemListsBuiltFromTheirFieldTable() {
        const QStringList table = test::fieldTableCheck(itemListFields());
        QVERIFY2(table.isEmpty(), qPrintable(table.join(QLatin1Char('\n'))));
        StatementWindow w(StatementWindow::Kind::Check);
        const QStringList panel = test::windowFieldProblems(w.lists, w.lists->mezok());
        QVERIFY2(panel.isEmpty(), qPrintable(panel.join(QLatin1Char('\n'))));
        QCOMPARE(test::inFocusOrder(&w, test::controlsInTableOrder(w.lists->mezok())),
                 test::controlsInTableOrder(w.lists->mezok()));
        QCOMPARE(w.lists->FGData[1]->objectName(), QStringLiteral("FGData"));
        QCOMPARE(w.lists->FGData[1]->property("index").toInt(), 1);
        QCOMPARE(w.lists->CmdB[0]->property("index").toInt(), 0);
        QCOMPARE(w.lists->CmdB[0]->text(), QStringLiteral("Hibalista"));
    }

    void editorGesture() {
        StatementWindow w(StatementWindow::Kind::Electronic);
        w.show();
        // No insurer chosen: nothing opens.
        w.FőBizt_MouseUp(Qt::RightButton, Qt::ControlModifier);
        QVERIFY(!w.Frame1->isVisible());
        w.FőBizt->setCurrentIndex(w.FőBizt->findData(QStringLiteral("GEN")));
        w.FőBizt_MouseUp(Qt::LeftButton, Qt::ControlModifier);
        w.FőBizt_MouseUp(Qt::RightButton, Qt::NoModifier);
        w.FőBizt_MouseUp(Qt::RightButton, Qt::ShiftModifier);
        w.FőBizt_MouseUp(Qt::RightButton, Qt::ControlModifier | Qt::ShiftModifier);
        QVERIFY(!w.Frame1->isVisible());
        // The real mouse release over the box.
        QTest::mouseRelease(w.FőBizt, Qt::RightButton, Qt::ControlModifier);
        QVERIFY(w.Frame1->isVisible());
        QCOMPARE(w.txtAdat[14]->text(), QStringLiteral("tab"));
        QCOMPARE(w.txtAdat[13]->text(), QString());  // null shows empty
        QCOMPARE(w.Label2[27]->text(), QStringLiteral("Nullák levétele"));
        QLineEdit* key = w.layoutForm().as<QLineEdit>(fieldKey("txtAdat", 9));
        QVERIFY(key && key == w.txtAdat[9]);
        QCOMPARE(key->text(), QStringLiteral("GEN"));

        // Cancel keeps the texts and stores nothing; save stores and hides.
        w.txtAdat[15]->setText(QStringLiteral("3"));
        QTest::mouseClick(w.cmdMegsem, Qt::LeftButton);
        QVERIFY(!w.Frame1->isVisible());
        QCOMPARE(
            munkamenet().fo().scalar(QStringLiteral("SELECT Elsosor FROM D_BiztJutalek_Param")).toString(),
            QStringLiteral("-1"));
        QTest::mouseRelease(w.FőBizt, Qt::RightButton, Qt::ControlModifier);
        w.txtAdat[15]->setText(QStringLiteral("3"));
        test::ScriptedPrompter p;
        QTest::mouseClick(w.cmdRogzit, Qt::LeftButton);
        QVERIFY(!w.Frame1->isVisible());
        QVERIFY(p.requests().isEmpty());  // no upload question without an upload code
        QCOMPARE(
            munkamenet().fo().scalar(QStringLiteral("SELECT Elsosor FROM D_BiztJutalek_Param")).toString(),
            QStringLiteral("3"));

        // An insurer without a layout: the editor does not open.
        w.FőBizt->setCurrentIndex(w.FőBizt->findData(QStringLiteral("AHB")));
        w.FőBizt_MouseUp(Qt::RightButton, Qt::ControlModifier);
        QVERIFY(!w.Frame1->isVisible());
    }

    // The upload to the central store is offered only where the installation has an upload code
    // and the code is typed into the window's box, in any letter case: with no code set nothing
    // typed offers it (an empty box neither), nor does a wrong code; the right one asks, and No
    // leaves the layout stored here only.
    void uploadOnlyWithTheUploadCode_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("asked");
        QTest::newRow("no code, nothing typed") << ""
                                                << "" << false;
        QTest::newRow("no code, a text typed") << ""
                                               << "TMVKOP" << false;
        QTest::newRow("the code typed") << "TMVKOP"
                                        << "TMVKOP" << true;
        QTest::newRow("the code in small letters") << "TMVKOP"
                                                   << "tmvkop" << true;
        QTest::newRow("another text") << "TMVKOP"
                                      << "TMVKO" << false;
        QTest::newRow("a code, nothing typed") << "TMVKOP"
                                               << "" << false;
    }
    void uploadOnlyWithTheUploadCode() {
        QFETCH(QString, code);
        QFETCH(QString, typed);
        QFETCH(bool, asked);
        Workstation::setValue(kLayoutUploadCodeSetting, code);
        auto restore = qScopeGuard([] { Workstation::setValue(kLayoutUploadCodeSetting, QString()); });
        StatementWindow w(StatementWindow::Kind::Electronic);
        w.show();
        w.FőBizt->setCurrentIndex(w.FőBizt->findData(QStringLiteral("GEN")));
        QTest::mouseRelease(w.FőBizt, Qt::RightButton, Qt::ControlModifier);
        QVERIFY(w.Frame1->isVisible());
        w.Text1->setText(typed);
        w.txtAdat[15]->setText(QStringLiteral("4"));
        test::ScriptedPrompter p;
        if (asked) p.answer(Answer::No);
        QTest::mouseClick(w.cmdRogzit, Qt::LeftButton);
        QCOMPARE(p.texts(), asked ? QStringList{QStringLiteral("Feltölthetem a most beírt paramétereket?")}
                                  : QStringList());
        QVERIFY(!w.Frame1->isVisible());
        QCOMPARE(
            munkamenet().fo().scalar(QStringLiteral("SELECT Elsosor FROM D_BiztJutalek_Param")).toString(),
            QStringLiteral("4"));
    }

    // Another insurer chosen while the editor is open: the save writes the fields shown into that
    // insurer's row, and the first insurer's row stays as it was.
    void saveIntoTheInsurerChosenMeanwhile() {
        db::Connection& c = munkamenet().fo();
        test::insertLayout(c, QStringLiteral("AHB"), {{QStringLiteral("Elsosor"), QStringLiteral("1")}});
        StatementWindow w(StatementWindow::Kind::Electronic);
        w.show();
        w.FőBizt->setCurrentIndex(w.FőBizt->findData(QStringLiteral("GEN")));
        w.FőBizt_MouseUp(Qt::RightButton, Qt::ControlModifier);
        QVERIFY(w.Frame1->isVisible());
        w.FőBizt->setCurrentIndex(w.FőBizt->findData(QStringLiteral("AHB")));
        w.txtAdat[15]->setText(QStringLiteral("7"));
        test::ScriptedPrompter p;
        QTest::mouseClick(w.cmdRogzit, Qt::LeftButton);
        QCOMPARE(p.texts(), QStringList());
        QVERIFY(!w.Frame1->isVisible());
        auto elsosor = [&](const char* kod) {
            return c
                .scalar(QStringLiteral("SELECT Elsosor FROM D_BiztJutalek_Param WHERE FoBiztKod = ?"),
                        {QString::fromUtf8(kod)})
                .toString();
        };
        QCOMPARE(elsosor("AHB"), QStringLiteral("7"));
        QCOMPARE(elsosor("GEN"), QStringLiteral("-1"));
        QCOMPARE(c.scalar(QStringLiteral("SELECT UgNev FROM D_BiztJutalek_Param WHERE FoBiztKod = 'AHB'"))
                     .toString(),
                 QStringLiteral("1"));
        // a key the user typed still moves the layout
        QCOMPARE(layoutTextsForSave(newLayoutTexts(QStringLiteral("GEN")), QStringLiteral("GEN"),
                                    QStringLiteral("AHB"))[kLayoutKeyIndex],
                 QStringLiteral("AHB"));
        auto typed = newLayoutTexts(QStringLiteral("XYZ"));
        QCOMPARE(layoutTextsForSave(typed, QStringLiteral("GEN"), QStringLiteral("AHB"))[kLayoutKeyIndex],
                 QStringLiteral("XYZ"));
    }

    // Two workstations on one layout: the editor read the layout before the other stored a first
    // line and a separator of its own; the editor's save (a first line of hers) is refused over the
    // version it read (No keeps the editor open as typed, the other's values stored). Yes reads the
    // layout again: the separator only the other changed stays as stored, the first line both
    // changed is offered alone, by its caption, and the answer is stored at once. A layout another
    // workstation added for an insurer the editor opened without one is refused and merged the same way.
    void twoWorkstationsOnOneLayout_data() {
        QTest::addColumn<QString>("insurer");
        QTest::addColumn<bool>("mine");
        QTest::newRow("changed meanwhile, hers kept") << "GEN" << true;
        QTest::newRow("changed meanwhile, the stored one kept") << "GEN" << false;
        QTest::newRow("added meanwhile, hers kept") << "AHB" << true;
    }
    void twoWorkstationsOnOneLayout() {
        QFETCH(QString, insurer);
        QFETCH(bool, mine);
        db::Connection& c = munkamenet().fo();
        StatementWindow w(StatementWindow::Kind::Electronic);
        w.show();
        if (insurer == QLatin1String("GEN")) {
            w.FőBizt->setCurrentIndex(w.FőBizt->findData(insurer));
            w.FőBizt_MouseUp(Qt::RightButton, Qt::ControlModifier);
        } else {
            w.insurerChooser = [&](const QList<StatementInsurer>&) {
                return std::optional<QString>(insurer);
            };
            QTest::mouseClick(w.cmdUjLeiras, Qt::LeftButton);
        }
        QVERIFY(w.Frame1->isVisible());
        db::Connection other;
        other.open(c.connectionText());
        auto theirs = newLayoutTexts(insurer);
        if (const auto read = readLayout(other, insurer)) theirs = layoutTexts(read->record);
        theirs[15] = QStringLiteral("5");
        theirs[14] = QStringLiteral(";");
        saveOrAddLayout(other, insurer, theirs, std::nullopt);
        const auto column = [&](const char* name) {
            return c
                .scalar(QStringLiteral("SELECT %1 FROM D_BiztJutalek_Param WHERE FoBiztKod = ?")
                            .arg(QString::fromLatin1(name)),
                        {insurer})
                .toString();
        };
        QStringList offered;
        setModalHandler([&](QDialog& dlg) {
            if (auto* k = qobject_cast<KeptValuesDialog*>(&dlg)) {
                for (int i = 0; k->mineButton(i); ++i)
                    offered << k->findChild<QLabel*>(QStringLiteral("field%1").arg(i))->text();
                (mine ? k->mineButton(0) : k->storedButton(0))->setChecked(true);
            }
            dlg.accept();
        });
        auto noHandler = qScopeGuard([] { setModalHandler({}); });
        w.txtAdat[15]->setText(QStringLiteral("9"));
        test::ScriptedPrompter p;
        p.answer(Answer::No);
        QTest::mouseClick(w.cmdRogzit, Qt::LeftButton);
        const QStringList question{reloadKeepingEditsQuestion(layoutVersionRow(insurer).record)};
        QCOMPARE(p.texts(), question);
        QCOMPARE(column("Elsosor"), QStringLiteral("5"));
        QVERIFY(w.Frame1->isVisible());
        QCOMPARE(w.txtAdat[15]->text(), QStringLiteral("9"));
        QCOMPARE(offered, QStringList());
        p.clear();
        p.answer(Answer::Yes);
        QTest::mouseClick(w.cmdRogzit, Qt::LeftButton);
        QCOMPARE(p.texts(), question);
        QCOMPARE(offered, QStringList{QStringLiteral("Elsősor")});
        QVERIFY(!w.Frame1->isVisible());
        QCOMPARE(column("Elsosor"), mine ? QStringLiteral("9") : QStringLiteral("5"));
        QCOMPARE(column("Elvalaszto"), QStringLiteral(";"));
        QCOMPARE(c.scalar(QStringLiteral("SELECT COUNT(*) FROM D_BiztJutalek_Param WHERE FoBiztKod = ?"),
                          {insurer})
                     .toInt(),
                 1);
    }

    // A fresh database lists no insurer; the new-layout button opens the editor for any insurer of
    // the register, the save adds its layout row, and the insurer is then offered for loading.
    void newOfficeMakesALayoutInTheWindow() {
        auto& c = test::statementSession();
        StatementWindow w(StatementWindow::Kind::Check);
        w.show();
        QCOMPARE(w.FőBizt->count(), 0);
        QStringList offered;
        w.insurerChooser = [&](const QList<StatementInsurer>& insurers) -> std::optional<QString> {
            for (const auto& i : insurers) offered << i.code;
            return QStringLiteral("GEN");
        };
        QTest::mouseClick(w.cmdUjLeiras, Qt::LeftButton);
        QVERIFY(offered.contains(QStringLiteral("GEN")) && offered.contains(QStringLiteral("AHB")));
        QVERIFY(w.Frame1->isVisible());
        QCOMPARE(w.txtAdat[9]->text(), QStringLiteral("GEN"));
        QCOMPARE(w.txtAdat[0]->text(), QString());
        const QStringList typed{QStringLiteral("0"),   QStringLiteral("1"),
                                QStringLiteral("2"),   QStringLiteral("3"),
                                QStringLiteral("4"),   QStringLiteral("-1"),
                                QStringLiteral("-1"),  QStringLiteral("-1"),
                                QStringLiteral("N"),   QStringLiteral("GEN"),
                                QStringLiteral("-1"),  QStringLiteral("txt"),
                                QStringLiteral("K"),   QString(),
                                QStringLiteral("tab"), QStringLiteral("-1"),
                                QStringLiteral("-1"),  QStringLiteral("-1"),
                                QStringLiteral("-1"),  QString(),
                                QStringLiteral("-1"),  QStringLiteral("-1"),
                                QStringLiteral("-1"),  QStringLiteral("-1"),
                                QStringLiteral("N"),   QStringLiteral("-1"),
                                QStringLiteral("-1"),  QStringLiteral("N")};
        for (int i = 0; i < kLayoutColumnCount; ++i) w.txtAdat[i]->setText(typed[i]);
        test::ScriptedPrompter p;
        QTest::mouseClick(w.cmdRogzit, Qt::LeftButton);
        QVERIFY2(p.requests().isEmpty(), qPrintable(p.lastText()));
        QVERIFY(!w.Frame1->isVisible());
        QCOMPARE(
            c.scalar(QStringLiteral("SELECT FloppyLista FROM \"főbiztosító\" WHERE \"RövidNév\" = 'GEN'"))
                .toInt(),
            1);
        QCOMPARE(c.scalar(QStringLiteral("SELECT COUNT(*) FROM D_BiztJutalek_Param")).toInt(), 1);
        QCOMPARE(w.FőBizt->count(), 1);
        QCOMPARE(w.FőBizt->currentData().toString(), QStringLiteral("GEN"));
        // Made again for the same insurer: the row is updated, not doubled; an emptied key is refused.
        QTest::mouseClick(w.cmdUjLeiras, Qt::LeftButton);
        QCOMPARE(w.txtAdat[11]->text(), QStringLiteral("txt"));
        w.txtAdat[9]->clear();
        QTest::mouseClick(w.cmdRogzit, Qt::LeftButton);
        QCOMPARE(p.lastText(), QStringLiteral("A főbiztosító kód nincs megadva!"));
        QVERIFY(w.Frame1->isVisible());
        w.txtAdat[9]->setText(QStringLiteral("GEN"));
        QTest::mouseClick(w.cmdRogzit, Qt::LeftButton);
        QCOMPARE(c.scalar(QStringLiteral("SELECT COUNT(*) FROM D_BiztJutalek_Param")).toInt(), 1);

        // The new layout loads a statement through the window.
        const QString path = dir_.filePath(QStringLiteral("new.txt"));
        QVERIFY(test::writeFile(path, test::cp1250(QStringLiteral("111\tŐsz Ödön\t1000\t10\t100\n"))));
        w.fileChooser = [&](const QString&) -> std::optional<QString> { return path; };
        p.clear();
        p.answer(Answer::No);
        QTest::mouseClick(w.Command4, Qt::LeftButton);
        QCOMPARE(
            c.scalar(QStringLiteral("SELECT COUNT(*) FROM D_BiztJutalek WHERE fobiztkod = 'GEN'")).toInt(),
            1);
    }

    // Items deleted in one statement window are not listed on in the other, and a window chosen
    // again from its menu lists the items as they stand (another workstation deleted or loaded
    // some), keeping the summary row chosen while it is listed.
    void deletedItemsLeaveEveryList() {
        munkamenet().JogLista = db::ResultSet({QStringLiteral("JOG")}, {{QVariant(itemDeletionRight())}});
        db::Connection& c = munkamenet().fo();
        StatementWindow floppy(StatementWindow::Kind::Electronic);
        floppy.show();
        StatementWindow check(StatementWindow::Kind::Check);
        check.show();
        const auto load = [&](StatementWindow& w, const char* insurer, const QString& lines) {
            w.FőBizt->setCurrentIndex(w.FőBizt->findData(QString::fromLatin1(insurer)));
            const QString path = dir_.filePath(QStringLiteral("%1.txt").arg(QString::fromLatin1(insurer)));
            QVERIFY(test::writeFile(path, test::cp1250(lines)));
            w.fileChooser = [path](const QString&) -> std::optional<QString> { return path; };
            test::ScriptedPrompter p;
            p.answerAlways(Answer::No);
            QTest::mouseClick(w.Command4, Qt::LeftButton);
        };
        const auto summary = [](StatementWindow& w) {
            QStringList out;
            const Racs& g = *w.lists->FGData[0];
            for (int r = 1; r < g.rows(); ++r)
                out << g.textMatrix(r, 0) + QLatin1Char('/') + g.textMatrix(r, 5);
            return out;
        };
        load(floppy, "GEN", QStringLiteral("111\tŐsz Ödön\t1000\t10\t100\n222\tÚr Ábel\t2000\t10\t200\n"));
        QCOMPARE(summary(floppy), QStringList{QStringLiteral("Generali Biztosító/2")});
        QCOMPARE(summary(check), QStringList{QStringLiteral("Generali Biztosító/2")});  // loaded in the other

        // deleted in the check window: gone from the electronic one too
        test::ScriptedPrompter p;
        p.answer(Answer::Yes);
        setModalHandler([](QDialog& d) {
            if (auto* g = qobject_cast<FrmMsgboxGomb*>(&d)) g->cmbGomb1->click();  // "csak az újakat"
        });
        QTest::mouseClick(check.Command5, Qt::LeftButton);
        setModalHandler({});
        QCOMPARE(p.texts(), QStringList{QStringLiteral("Valóban kitöröljem az összes jutaléktételt?")});
        QCOMPARE(c.scalar(QStringLiteral("SELECT COUNT(*) FROM D_BiztJutalek")).toInt(), 0);
        QCOMPARE(summary(check), QStringList());
        QCOMPARE(summary(floppy), QStringList());
        QCOMPARE(floppy.lists->FGData[1]->rows(), 1);

        // another workstation's load and deletion: shown when the window is chosen again
        c.execute(QStringLiteral("INSERT INTO D_BiztJutalek (fobiztkod, ktvszam, ugnev, jutalap, jutszazal, "
                                 "jutosszeg, betoltes) VALUES ('AHB', '444', 'Úr Ábel', 2000, 10, 200, ?)"),
                  {clock::today()});
        load(floppy, "GEN", QStringLiteral("333\tŐsz Ödön\t1000\t10\t100\n"));
        floppy.lists->FGData[0]->setRow(2);  // the Generali items chosen
        QCOMPARE(floppy.lists->FGData[1]->textMatrix(1, 0), QStringLiteral("333"));
        db::Connection other;
        other.open(c.connectionText());
        other.execute(QStringLiteral(
            "INSERT INTO D_BiztJutalek (fobiztkod, ktvszam, ugnev, jutalap, jutszazal, jutosszeg, betoltes) "
            "SELECT fobiztkod, '555', ugnev, jutalap, jutszazal, jutosszeg, betoltes FROM D_BiztJutalek "
            "WHERE ktvszam = '333'"));
        QVERIFY(QMetaObject::invokeMethod(&floppy, "shownAgain"));  // as the main window does
        QCOMPARE(summary(floppy),
                 (QStringList{QStringLiteral("Allianz Hungária/1"), QStringLiteral("Generali Biztosító/2")}));
        QCOMPARE(floppy.lists->FGData[0]->row(), 2);
        QCOMPARE(floppy.lists->FGData[1]->rows(), 3);
        other.execute(QStringLiteral("DELETE FROM D_BiztJutalek WHERE ktvszam = '444'"));
        QVERIFY(QMetaObject::invokeMethod(&floppy, "shownAgain"));
        QCOMPARE(summary(floppy), QStringList{QStringLiteral("Generali Biztosító/2")});
        QCOMPARE(floppy.lists->FGData[0]->row(), 1);
        QCOMPARE(floppy.lists->FGData[1]->rows(), 3);
    }

    void loadThroughTheWindow() {
        StatementWindow w(StatementWindow::Kind::Check);
        w.show();
        w.FőBizt->setCurrentIndex(w.FőBizt->findData(QStringLiteral("GEN")));
        const QString path = dir_.filePath(QStringLiteral("gen.txt"));
        QVERIFY(test::writeFile(path, test::cp1250(QStringLiteral(
                                          "111\tŐsz Ödön\t1000\t10\t100\n222\tÚr Ábel\t2000\t10\t200\n"))));
        QStringList titles;
        bool buttonEnabledDuringLoad = true;
        w.fileChooser = [&](const QString& title) -> std::optional<QString> {
            titles << title;
            buttonEnabledDuringLoad = w.Command4->isEnabled() || !w.loading();
            return path;
        };
        test::ScriptedPrompter p;
        p.answer(Answer::No);
        QTest::mouseClick(w.Command4, Qt::LeftButton);
        QCOMPARE(titles, QStringList{QStringLiteral("Jutalékfájl kiválasztása")});
        QVERIFY2(!buttonEnabledDuringLoad, "the load cannot be started twice");
        QVERIFY(w.Command4->isEnabled());
        QVERIFY(!w.LblFRec->isVisible());
        QCOMPARE(munkamenet()
                     .fo()
                     .scalar(QStringLiteral("SELECT COUNT(*) FROM D_BiztJutalek WHERE fobiztkod = 'GEN'"))
                     .toInt(),
                 2);
        QCOMPARE(p.requests().last().title, QStringLiteral("Jutalék betöltés és ellenőrzés"));

        // The same statement again in the second window: asked, and No stores nothing.
        StatementWindow second(StatementWindow::Kind::Electronic);
        second.show();
        second.FőBizt->setCurrentIndex(second.FőBizt->findData(QStringLiteral("GEN")));
        second.fileChooser = [&](const QString&) -> std::optional<QString> { return path; };
        p.clear();
        p.answer(Answer::No);  // keep the earlier items
        p.answer(Answer::No);  // not again
        QTest::mouseClick(second.Command4, Qt::LeftButton);
        QCOMPARE(p.requests().size(), 2);
        QCOMPARE(p.requests().last().text, loadedTodayQuestion(path));
        QCOMPARE(p.requests().last().title, second.windowTitle());
        QVERIFY(second.Command4->isEnabled());
        QVERIFY(!second.LblFRec->isVisible());
        QCOMPARE(munkamenet()
                     .fo()
                     .scalar(QStringLiteral("SELECT COUNT(*) FROM D_BiztJutalek WHERE fobiztkod = 'GEN'"))
                     .toInt(),
                 2);
    }

    void rowTableIntoTheGrid() {
        RowTable t(4, QVector<QVariant>(18));
        t[1] = {QStringLiteral("x"),
                QStringLiteral("b"),
                1,
                QStringLiteral("2,5"),
                0,
                0,
                QStringLiteral("1,5"),
                0,
                0,
                0x0000FF};
        t[2] = {QStringLiteral("y"), QStringLiteral("a"), 2, QStringLiteral("3"), 0, 0, 0, 0, 0, 0x00FF00};
        t[1].resize(18);
        t[2].resize(18);
        QTableWidget grid(4, 17);
        QProgressBar bar;
        grid.setCurrentCell(2, 1);
        sortGridByColumn(&grid, &bar, t, 3);  // not on line 1: only the bar is hidden
        QVERIFY(!grid.item(1, 1));
        QVERIFY(bar.isHidden());
        grid.setCurrentCell(1, 1);
        sortGridByColumn(&grid, &bar, t, 3);
        QCOMPARE(grid.item(1, 1)->text(), QStringLiteral("a"));
        QCOMPARE(grid.item(2, 1)->text(), QStringLiteral("b"));
        QCOMPARE(grid.item(2, 3)->text(), QStringLiteral("2.5"));
        QCOMPARE(grid.item(2, 6)->text(), QStringLiteral("1,5"));
        QCOMPARE(grid.item(2, 8)->background().color(), QColor(255, 0, 0));  // colour 0x0000FF is red
        QCOMPARE(grid.item(1, 0)->background().color(), QColor(0, 255, 0));
        QCOMPARE(grid.item(2, 9)->background().style(), Qt::NoBrush);
        QCOMPARE(grid.currentRow(), 2);
        QCOMPARE(grid.currentColumn(), 8);
        QVERIFY(bar.isHidden());
    }
};

}  // namespace tst_statementwindow

QTEST_MAIN(tst_statementwindow::TstStatementWindow)
#include "tst_statementwindow.moc"
