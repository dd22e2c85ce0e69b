// The stationery windows offscreen: the kind lists they share, and a new office's road from the
// main menu through each window to the stored rows, the printed issue sheet and the list file.
#include "../reports/pdftext.h"
#include "common/rules/listexport.h"
#include "common/widgets/grid.h"
#include "common/widgets/modal.h"
#include "common/widgets/multicombo.h"
#include "common/widgets/widgetdefaults.h"
#include "fieldtablecheck.h"
#include "layoutcheck.h"
#include "reports/reportwindow.h"
#include "scriptedprompter.h"
#include "shell/mainwindow.h"
#include "stationery/greencardwindow.h"
#include "stationery/intakewindow.h"
#include "stationery/issuewindow.h"
#include "stationery/listwindow.h"
#include "stationery/proposalupload.h"
#include "stationery/statechangewindow.h"
#include "stationery/stationerycombos.h"
#include "stationery/stationeryfields.h"
#include "stationery/stationerykinds.h"
#include "stationery/stationeryregister.h"
#include "stationery/typewindow.h"
#include "stationeryfixture.h"
#include "windowwaits.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPrinter>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace kelvora;
using namespace kelvora::stationery;
using test::fo;

namespace {

void setRights(const QStringList& codes) {
    QVector<QVector<QVariant>> rows;
    for (const QString& c : codes) rows.append({QVariant(c)});
    munkamenet().JogLista = db::ResultSet({QStringLiteral("JOG")}, rows);
}

// Opens a window by its main-menu entry, as the user does.
template <typename W>
W* fromMenu(const char* entry) {
    FoAblak& main = FoAblak::peldany();
    QAction* a = main.entry(QString::fromUtf8(entry));
    if (!a || !main.isReachable(QString::fromUtf8(entry))) return nullptr;
    a->trigger();
    QApplication::processEvents();
    QMdiSubWindow* sub = main.mdiArea()->activeSubWindow();
    return sub ? qobject_cast<W*>(sub->widget()) : nullptr;
}

void pick(TobboszlopKombo* box, const QString& text) {
    const int i = box->findText(text);
    QVERIFY2(i >= 0, qPrintable(text));
    box->setListIndex(i);
}

void leave(QWidget* w) {
    QFocusEvent out(QEvent::FocusOut);
    QApplication::sendEvent(w, &out);
}

void press(QPushButton* b) {
    QVERIFY2(b->isEnabled(), qPrintable(b->objectName()));
    QTest::mouseClick(b, Qt::LeftButton);
}

QStringList kinds(const TobboszlopKombo& c) {
    QStringList out;
    for (int i = 0; i < c.listCount(); ++i) out << c.listText(i, 0) + QLatin1Char('=') + c.listText(i, 1);
    return out;
}

// Where each visible control of a window stands, in the window's own coordinates.
QHash<QWidget*, QRect> places(QWidget* window) {
    QHash<QWidget*, QRect> out;
    for (QWidget* c : window->findChildren<QWidget*>())
        if (c->isVisible()) out.insert(c, QRect(c->mapTo(window, QPoint(0, 0)), c->size()));
    return out;
}

// The controls (class and name) that stand elsewhere now than they stood before.
QStringList movedSince(const QHash<QWidget*, QRect>& before, const QHash<QWidget*, QRect>& now) {
    QStringList moved;
    for (auto it = before.begin(); it != before.end(); ++it)
        if (now.contains(it.key()) && now.value(it.key()) != it.value())
            moved << QStringLiteral("%1 %2").arg(QString::fromLatin1(it.key()->metaObject()->className()),
                                                 it.key()->objectName());
    return moved;
}

// Shows each message in the program's own message box, which takes the focus while it is shown,
// and closes the box as soon as it stands; keeps the texts.
class ClosedBoxes final : public Prompter {
  public:
    ClosedBoxes() { setPrompter(this); }
    ~ClosedBoxes() override { setPrompter(nullptr); }
    Answer ask(const PromptRequest& r) override {
        texts << r.text;
        QTimer::singleShot(0, [] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
                box->done(QMessageBox::Ok);
        });
        return widgetPrompter().ask(r);
    }
    QStringList texts;
};

}  // namespace

class TestStationeryWindows : public QObject {
    Q_OBJECT
    QTemporaryDir dir_;

  private Q_SLOTS:
    void initTestCase_data() { test::addBackendRows(); }

    void initTestCase() { qputenv("KELVORA_SETTINGS", (dir_.path() + QStringLiteral("/ws.conf")).toUtf8()); }

    void init() {
        test::freshStationerySession();
        setRights({QStringLiteral("1"), QStringLiteral("6"), QStringLiteral("14"), QStringLiteral("37"),
                   QStringLiteral("38"), QStringLiteral("39"), QStringLiteral("41"), QStringLiteral("42")});
    }

    void cleanup() {
        delete FoAblak::instance();
        QApplication::processEvents();
    }

    void theFieldTablesAreSound() {
        for (const FieldTable* t : {&typeFields(), &intakeFields(), &stateChangeFields(), &issueFields(),
                                    &listFields(), &greenCardFields()})
            QCOMPARE(test::fieldTableCheck(*t), QStringList());
    }

    void theKindListOfAMainInsurer() {
        const QString all = test::mainInsurer(0);
        test::addType(all, QStringLiteral("B ajánlat"));
        test::addType(all, QStringLiteral("A ajánlat"));
        TobboszlopKombo c;
        setUpTwoColumnCombo(c);
        c.setText(QStringLiteral("régi"));
        NyomtatvanyFajtaKomboTolt(c, typeRows(fo(), all), all, true);
        QCOMPARE(kinds(c).mid(0, 2), (QStringList{QStringLiteral("A ajánlat=%1").arg(c.listText(0, 1)),
                                                  QStringLiteral("B ajánlat=%1").arg(c.listText(1, 1))}));
        QCOMPARE(kinds(c).mid(2),
                 (QStringList{QStringLiteral("Zöldkártya=-1"), QStringLiteral("Elsődíjas csekk=-3")}));
        QCOMPARE(c.text(), QString());
        // the intake's list has the types alone
        NyomtatvanyFajtaKomboTolt(c, typeRows(fo(), all), all, false);
        QCOMPARE(c.listCount(), 2);
        // no types: nothing, the text kept; the brokerage: receipt books alone
        c.setText(QStringLiteral("régi"));
        const QString other = test::mainInsurer(1);
        NyomtatvanyFajtaKomboTolt(c, typeRows(fo(), other), other, true);
        QCOMPARE(c.listCount(), 0);
        QCOMPARE(c.text(), QStringLiteral("régi"));
        NyomtatvanyFajtaKomboTolt(c, {}, kBrokerCode, true);
        QCOMPARE(kinds(c), QStringList{QStringLiteral("Nyugtatömb=-2")});
        QCOMPARE(c.text(), QStringLiteral("régi"));
        NyomtatvanyFajtaKomboTolt(c, {}, kBrokerCode, true, true);
        QCOMPARE(c.text(), QString());
        NyomtatvanyFajtaKomboTolt(c, {}, kBrokerCode, false);
        QCOMPARE(c.listCount(), 0);
        // the main-insurer lists end with the brokerage only where receipt books are issued
        const KomboSorok plain = mainInsurerRows(fo());
        const KomboSorok broker = mainInsurerRows(fo(), true);
        QCOMPARE(broker.size(), plain.size() + 1);
        QCOMPARE(broker.last(), (QVector<QVariant>{kBrokerName, kBrokerCode}));
    }

    // A new office receives, issues, prints, counts, changes and lists its stationery.
    // The intake window is laid out once, when it opens: an insurer typed, its types listed on
    // leaving the box, a click into the serial box and the serials typed at once leave every control
    // where it stood, and the serials stand in their box.
    void theIntakeIsLaidOutOnceWhenShown() {
        test::ScriptedPrompter prompter;
        const QString insurer = test::mainInsurer();
        test::addType(
            insurer,
            QStringLiteral("Kötelező gépjármű-felelősségbiztosítási ajánlat, új forgalomba helyezés"));
        const QString name =
            fo().scalar(
                    QStringLiteral("SELECT \"BiztosítóNeve\" FROM \"főbiztosító\" WHERE \"RövidNév\" = ?"),
                    {insurer})
                .toString();
        FoAblak& main = FoAblak::peldany();
        main.resize(1280, 800);
        main.show();
        QVERIFY(test::waitExposed(&main));
        QApplication::setActiveWindow(&main);
        auto* intake = fromMenu<NyomtBevet>("NyomtBev");
        QVERIFY(intake);
        const QHash<QWidget*, QRect> opened = places(intake);
        QTest::mouseClick(intake->FőBizt->lineEdit(), Qt::LeftButton);
        QTest::keyClicks(QApplication::focusWidget(), name.left(3));
        QCOMPARE(intake->FőBizt->text(), name);
        QTest::mouseClick(intake->Sorszám1, Qt::LeftButton, {}, intake->Sorszám1->rect().center());
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("1000"));
        QApplication::processEvents();
        QCOMPARE(intake->NyomtTip->listCount(), 1);
        QCOMPARE(intake->Sorszám1->text(), QStringLiteral("1000"));
        QCOMPARE(intake->FőBizt->text(), name);
        const QStringList moved = movedSince(opened, places(intake));
        QVERIFY2(moved.isEmpty(), qPrintable(moved.join(QStringLiteral(", "))));
    }

    // In the windows with the insurer, type and agent drop-downs, a long name in each of them moves
    // no control: each window is laid out once, when it opens.
    void longNamesMoveNoField_data() {
        QTest::addColumn<QString>("entry");
        QTest::newRow("intake") << QStringLiteral("NyomtBev");
        QTest::newRow("issue") << QStringLiteral("NyKiad");
        QTest::newRow("types") << QStringLiteral("NyomTipDef");
    }

    void longNamesMoveNoField() {
        QFETCH(QString, entry);
        test::ScriptedPrompter prompter;
        FoAblak& main = FoAblak::peldany();
        main.resize(1280, 800);
        main.show();
        QVERIFY(test::waitExposed(&main));
        QWidget* w = fromMenu<QWidget>(qPrintable(entry));
        QVERIFY(w);
        const QHash<QWidget*, QRect> opened = places(w);
        for (TobboszlopKombo* box : w->findChildren<TobboszlopKombo*>())
            if (box->isVisible())
                box->lineEdit()->setText(
                    QStringLiteral("Hosszú Név Általános Biztosító Zártkörűen Működő Rt."));
        QApplication::processEvents();
        const QStringList moved = movedSince(opened, places(w));
        QVERIFY2(moved.isEmpty(), qPrintable(moved.join(QStringLiteral(", "))));
    }

    // In the issue window both serials left empty: leaving either one, by Tab, Shift+Tab or a click
    // into the other, says once that it must be filled and puts the focus back into the serial
    // left; the other's own check does not answer, though the focus passed it on its way back. So
    // too with the program's own message box, which takes the focus while it is shown.
    void anEmptySerialIsRefusedOnce_data() {
        QTest::addColumn<bool>("first");
        QTest::addColumn<int>("how");  // 0 Tab, 1 Shift+Tab, 2 a click into the other serial
        QTest::addColumn<bool>("boxes");
        QTest::newRow("first by Tab") << true << 0 << false;
        QTest::newRow("first by a click") << true << 2 << false;
        QTest::newRow("last by Shift+Tab") << false << 1 << false;
        QTest::newRow("last by a click") << false << 2 << false;
        QTest::newRow("first by Tab, message box") << true << 0 << true;
        QTest::newRow("last by a click, message box") << false << 2 << true;
    }

    void anEmptySerialIsRefusedOnce() {
        QFETCH(bool, first);
        QFETCH(int, how);
        QFETCH(bool, boxes);
        test::ScriptedPrompter scripted;
        ClosedBoxes shown;
        if (!boxes) setPrompter(&scripted);
        const auto said = [&] { return boxes ? shown.texts : scripted.texts(); };
        const auto forget = [&] {
            scripted.clear();
            shown.texts.clear();
        };
        FoAblak& main = FoAblak::peldany();
        main.resize(1280, 800);
        main.show();
        QVERIFY(test::waitExposed(&main));
        QApplication::setActiveWindow(&main);
        QVERIFY(test::waitActive(&main));
        // where the focus is once the main window is in front again, as it is when a box closes
        const auto focused = [&main] {
            QApplication::processEvents();
            QApplication::setActiveWindow(&main);
            return test::waitActive(&main) ? QApplication::focusWidget() : nullptr;
        };
        auto* issue = fromMenu<NyomtKiad>("NyKiad");
        QVERIFY(issue);
        QLineEdit* left = first ? issue->Sorszám1 : issue->Sorszám2;
        QLineEdit* other = first ? issue->Sorszám2 : issue->Sorszám1;
        QTest::mouseClick(left, Qt::LeftButton);
        QCOMPARE(QApplication::focusWidget(), left);
        forget();
        if (how == 2)
            QTest::mouseClick(other, Qt::LeftButton);
        else
            QTest::keyClick(left, how == 0 ? Qt::Key_Tab : Qt::Key_Backtab);
        QCOMPARE(focused(), left);
        QCOMPARE(said(), QStringList{kRequiredText});
        // and again: the serial still empty is refused again, once
        forget();
        QTest::keyClick(left, first ? Qt::Key_Tab : Qt::Key_Backtab);
        QCOMPARE(focused(), left);
        QCOMPARE(said(), QStringList{kRequiredText});
        // a serial typed into the first (the last takes it too) lets the focus go
        forget();
        QTest::keyClicks(issue->Sorszám1, QStringLiteral("1000"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QVERIFY(focused() != left);
        QCOMPARE(said(), QStringList());
    }

    void theRoadOfTheStationery() {
        test::ScriptedPrompter prompter;
        prompter.answerAlways(kelvora::Answer::Yes);  // each question on the way answered Yes
        test::addAgent(100, QStringLiteral("Kiss Anna"), QStringLiteral("K1"));
        const db::ResultSet first =
            fo().query(QStringLiteral("SELECT \"RövidNév\", \"BiztosítóNeve\" FROM \"főbiztosító\" ORDER BY "
                                      "\"BiztosítóNeve\" LIMIT 1"));
        const QString code = first.at(0, 0).toString();
        const QString name = first.at(0, 1).toString();
        FoAblak& main = FoAblak::peldany();
        main.resize(1400, 900);
        main.show();
        QApplication::setActiveWindow(&main);

        // the type
        auto* types = fromMenu<NyomtTip>("NyomTipDef");
        QVERIFY(types);
        QVERIFY(test::clippedTexts(types).isEmpty());
        pick(types->FőBizt, name);
        pick(types->Módozat, QStringLiteral("Kötelező gépjármű-felelősségbiztosítás"));
        types->NyomtNév->setText(QStringLiteral("KGFB ajánlat"));
        // long names chosen still leave every caption whole
        QApplication::processEvents();
        QVERIFY2(test::clippedTexts(types).isEmpty(),
                 qPrintable(test::clippedTexts(types).join(QLatin1Char('\n'))));
        press(types->Rögzít);
        QCOMPARE(prompter.texts(), QStringList());
        QCOMPARE(
            fo().scalar(QStringLiteral("SELECT COUNT(*) FROM \"Nyomtatványtipusok\" WHERE AjBiztosit = ? AND "
                                       "AjTipus = 22 AND AjNeve = 'KGFB ajánlat'"),
                        {code})
                .toInt(),
            1);
        QCOMPARE(types->NyomtNév->text(), QString());
        QCOMPARE(types->FőBizt->listIndex(), -1);
        const int kind = fo().scalar(QStringLiteral("SELECT \"AjKód\" FROM \"Nyomtatványtipusok\"")).toInt();

        // the intake, from the toolbar's entry too
        auto* intake = fromMenu<NyomtBevet>("NyomtBev");
        QVERIFY(intake);
        QVERIFY(test::clippedTexts(intake).isEmpty());
        intake->FőBizt->lineEdit()->setFocus();
        pick(intake->FőBizt, name);
        intake->NyomtTip->lineEdit()->setFocus();  // leaving the insurer lists its types
        pick(intake->NyomtTip, QStringLiteral("KGFB ajánlat"));
        intake->Sorszám1->setFocus();
        intake->Sorszám1->setText(QStringLiteral("1000"));
        intake->Sorszám2->setText(QStringLiteral("10x9"));
        press(intake->findChild<QPushButton*>(QStringLiteral("Rögzít")));
        QCOMPARE(prompter.lastText(), kNotANumberText);
        QCOMPARE(test::rowCount(), 0);
        intake->Sorszám2->setText(QStringLiteral("1009"));
        press(intake->findChild<QPushButton*>(QStringLiteral("Rögzít")));
        QCOMPARE(prompter.lastText(), QStringLiteral("A nyomtatványok bevételezése megtörtént."));
        QCOMPARE(test::rowCount("NyModozat = ? AND \"NyÁllapot\" = 1", {kind}), 10);
        // a range of more than 10,000 serials is asked first; No stores nothing
        intake->txtNyugtaTol->setText(QStringLiteral("1"));
        intake->txtNyugtaIg->setText(QStringLiteral("10001"));
        prompter.answer(Answer::No);
        press(intake->findChild<QPushButton*>(QStringLiteral("cmdNyugta")));
        QCOMPARE(prompter.lastText(), largeIntakeQuestion(10001));
        QCOMPARE(test::rowCount("NyModozat = -2"), 0);
        intake->txtNyugtaTol->setText(QStringLiteral("1"));
        intake->txtNyugtaIg->setText(QStringLiteral("5"));
        press(intake->findChild<QPushButton*>(QStringLiteral("cmdNyugta")));
        QCOMPARE(test::rowCount("NyBiztosit = '0' AND NyModozat = -2"), 5);
        pick(intake->cmbFobiztZK, name);
        intake->txtZoldkTol->setText(QStringLiteral("5000"));
        intake->txtZoldkIg->setText(QStringLiteral("5001"));
        press(intake->findChild<QPushButton*>(QStringLiteral("cmdZoldKartya")));
        QCOMPARE(test::rowCount("NyBiztosit = ? AND NyModozat = -1", {code}), 2);

        // the issue: two ranges reserved, one removed again, the sheet printed and confirmed
        auto* issue = fromMenu<NyomtKiad>("NyKiad");
        QVERIFY(issue);
        QVERIFY(test::clippedTexts(issue).isEmpty());
        pick(issue->FőBizt, name);
        QCOMPARE(issue->NyomtTip->listCount(), 3);
        auto addRange = [&](const QString& from, const QString& to) {
            pick(issue->NyomtTip, QStringLiteral("KGFB ajánlat"));
            issue->Sorszám1->setText(from);
            QCOMPARE(issue->Sorszám2->text(), from);
            issue->Sorszám2->setText(to);
            leave(issue->Sorszám2);
            issue->ÜK1->setText(QString());
            issue->ÜK1->lineEdit()->setFocus();
            issue->ÜK1->lineEdit()->insert(QStringLiteral("Kis"));
            QTest::keyClick(issue->ÜK1->lineEdit(), Qt::Key_Return, Qt::ControlModifier);
            QCOMPARE(issue->ÜK1->text(), QStringLiteral("Kiss Anna"));
            leave(issue->ÜK1->lineEdit());
            press(issue->Rögzít);
        };
        addRange(QStringLiteral("1000"), QStringLiteral("1004"));
        QCOMPARE(issue->Sor, 2);
        QCOMPARE(test::rowCount("\"NyÁllapot\" = 5"), 5);
        addRange(QStringLiteral("1004"), QStringLiteral("1006"));  // overlaps the first
        QCOMPARE(prompter.lastText(), kNotIssuableText);
        QCOMPARE(issue->Sor, 2);
        issue->Sorszám1->clear();
        addRange(QStringLiteral("1005"), QStringLiteral("1007"));
        QCOMPARE(issue->Sor, 3);
        QCOMPARE(issue->Kiadottak->textMatrix(2, 4), QStringLiteral("Kiss Anna"));
        issue->Kiadottak->setRow(2);
        QTest::keyClick(issue->Kiadottak->table(), Qt::Key_Delete);  // asked, answered Yes
        QCOMPARE(issue->Sor, 2);
        QCOMPARE(test::rowCount("\"NyÁllapot\" = 5"), 5);
        // a refused print leaves the ranges reserved and its issue rows unconfirmed
        press(issue->Nyomtatas);
        QCOMPARE(issue->j, 1);
        auto* sheet = qobject_cast<reports::Nyomtat*>(main.openWindow(QStringLiteral("Nyomtat")));
        QVERIFY(sheet);
        const QString pdf = dir_.filePath(QStringLiteral("kiadas.pdf"));
        sheet->printer()->setOutputFormat(QPrinter::PdfFormat);
        sheet->printer()->setOutputFileName(pdf);
        prompter.answer(Answer::No);
        sheet->printClicked();
        QCOMPARE(prompter.lastText(), QStringLiteral("Sikeres volt a nyomtatás?"));
        QCOMPARE(test::rowCount("\"NyÁllapot\" = 5"), 5);
        QCOMPARE(issue->Sor, 2);
        // printed again and confirmed: a new issue
        press(issue->Nyomtatas);
        QCOMPARE(issue->j, 2);
        sheet = qobject_cast<reports::Nyomtat*>(main.openWindow(QStringLiteral("Nyomtat")));
        QVERIFY(sheet);
        sheet->printer()->setOutputFormat(QPrinter::PdfFormat);
        sheet->printer()->setOutputFileName(pdf);
        sheet->printClicked();  // "Sikeres volt a nyomtatás?" answered Yes
        const QString printed = test::readPdf(pdf).all();
        QVERIFY2(printed.contains(QStringLiteral("Kiss Anna")) && printed.contains(QStringLiteral("1004")) &&
                     printed.contains(QStringLiteral("KGFB")),
                 qPrintable(printed));
        QCOMPARE(test::rowCount("\"NyÁllapot\" = 2 AND \"NyÜzletkötő\" = 100 AND Kiad_ID = 2"), 5);
        QCOMPARE(
            fo().scalar(QStringLiteral("SELECT COUNT(*) FROM NyomtKiadasok WHERE ID = 1 AND \"Állapot\" = 1"))
                .toInt(),
            1);
        QCOMPARE(
            fo().scalar(QStringLiteral("SELECT COUNT(*) FROM NyomtKiadasok WHERE ID = 2 AND \"Állapot\" = 2"))
                .toInt(),
            1);
        QCOMPARE(issue->Sor, 1);
        QCOMPARE(issue->Kiadottak->rows(), 1);
        // the upload frame: an insurer without a number writes nothing and keeps the fields
        pick(issue->cmbFobiztkodWEB, name);
        issue->txtWEBsorszamtol->setText(QStringLiteral("1"));
        issue->txtWEBsorszamIg->setText(QStringLiteral("3"));
        if (onlineInsurerNumber(code).isEmpty()) {
            press(issue->cmdFeltolt);
            QVERIFY(prompter.lastText() != kUploadDoneText);
            QCOMPARE(issue->txtWEBsorszamtol->text(), QStringLiteral("1"));
        }

        // a range left in the grid goes back to stock when the window closes
        addRange(QStringLiteral("1008"), QStringLiteral("1009"));
        QCOMPARE(test::rowCount("\"NyÁllapot\" = 5"), 2);
        for (QMdiSubWindow* sub : main.mdiArea()->subWindowList())
            if (sub->widget() == issue) sub->close();
        QApplication::processEvents();
        QCOMPARE(test::rowCount("\"NyÁllapot\" = 5"), 0);
        QCOMPARE(test::rowCount("NyModozat = ? AND \"NyÁllapot\" = 1", {kind}), 5);

        // the counts: the issued ones of the agent, a take-back
        auto* list = fromMenu<NyomtListazas>("NyomtList");
        QVERIFY(list);
        QVERIFY(test::clippedTexts(list).isEmpty());
        QVERIFY(!list->ÜK1->isVisibleTo(list));
        QCOMPARE(list->Darabszámok->textMatrix(1, 2), QStringLiteral("5"));  // 1005-1009 in stock
        list->Állapotok->setCurrentIndex(1);
        QVERIFY(list->ÜK1->isVisibleTo(list));
        QCOMPARE(list->Darabszámok->textMatrix(1, 1), QStringLiteral("KGFB ajánlat"));
        QCOMPARE(list->Darabszámok->textMatrix(1, 2), QStringLiteral("5"));
        list->DrillDown(1);
        QCOMPARE(list->Nyomt->textMatrix(1, 0), QStringLiteral("1000"));
        QCOMPARE(list->Nyomt->textMatrix(1, 2), QStringLiteral("Kiss Anna"));
        list->Nyomt->setRow(1);
        QTest::keyClick(list->Nyomt->table(), Qt::Key_Delete);
        QCOMPARE(prompter.lastText(), takeBackQuestion(QStringLiteral("1000")));
        QCOMPARE(test::stateOf(code, kind, 1000), 1);
        QCOMPARE(list->Darabszámok->textMatrix(1, 2), QStringLiteral("4"));
        QString written;
        setListaFajlMegnyito([&](const QString& path) { written = path; });
        pick(list->FőBizt, name);
        press(list->Picture1);
        setListaFajlMegnyito(nullptr);
        QVERIFY2(written.contains(QStringLiteral("Nyomtatványlista ") + code + QStringLiteral("0")),
                 qPrintable(written));
        QVERIFY(QFile::exists(written));
        press(list->cmdListaNyomtat);  // report 14 of the issued ones
        QVERIFY(main.openWindow(QStringLiteral("Nyomtat")));
        QCOMPARE(munkamenet().NyomtatasTipus, 14);

        // the state change: two issued serials spoilt, the listing shows them
        auto* change = fromMenu<NyomtAllModosit>("NyAllMod");
        QVERIFY(change);
        QVERIFY(test::clippedTexts(change).isEmpty());
        pick(change->FőBizt, name);
        pick(change->NyomtTip, QStringLiteral("KGFB ajánlat"));
        change->Sorszám1->setText(QStringLiteral("1001"));
        QCOMPARE(change->Sorszám2->text(), QStringLiteral("1001"));
        change->Sorszám2->setText(QStringLiteral("1002"));
        change->RegiAllapot->setCurrentIndex(1);
        leave(change->RegiAllapot);
        QCOMPARE(change->Nyomt->textMatrix(1, 1), QStringLiteral("Kiadva"));
        QCOMPARE(change->Nyomt->textMatrix(2, 2), QStringLiteral("Kiss Anna"));
        press(change->Rögzít);
        QCOMPARE(prompter.lastText(), kChooseNewStateText);
        change->UjAllapot->setCurrentIndex(2);
        press(change->Rögzít);
        QCOMPARE(prompter.lastText(), kStateChangedText);
        QCOMPARE(test::stateOf(code, kind, 1002), 3);
        press(change->Rögzít);
        QCOMPARE(prompter.lastText(), kNoStateChangedText);
        // receipt books through "Alkuszcég"
        pick(change->FőBizt, kBrokerName);
        QCOMPARE(kinds(*change->NyomtTip), QStringList{QStringLiteral("Nyugtatömb=-2")});

        // the green card window opens on its plate search
        auto* card = fromMenu<FrmZoldKartyaKiad>("ZoldkKiad");
        QVERIFY(card);
        QVERIFY2(test::clippedTexts(card).isEmpty(),
                 qPrintable(test::clippedTexts(card).join(QLatin1Char('\n'))));
        QCOMPARE(card->KerAdat->currentIndex(), 1);
        QVERIFY(!card->KeresettÜgyfél->isVisibleTo(card));
        card->KerAdat->setCurrentIndex(4);
        QVERIFY(card->KeresettÜgyfél->isVisibleTo(card));
        card->txtZoldkartyaSorszama->setText(QStringLiteral("5000"));
        press(card->cmdRogzit);  // no contract loaded: refused
        QCOMPARE(prompter.lastText(), kCardRefusedText);
        QCOMPARE(test::stateOf(code, kGreenCard, 5000), 1);
        // a motor liability contract loads; a casco one chosen after it clears the details
        fo().execute(
            QStringLiteral("INSERT INTO Biztosit (BiztKod, BiztNeve, \"Főbiztosító\") VALUES (5, 'Alfa', ?)"),
            {code});
        fo().execute(
            QStringLiteral("INSERT INTO Modozat (ModKod, MODNEVE, MODTIP) VALUES (22, 'KGFB', 22), (21, "
                           "'Casco', 21)"));
        fo().execute(
            QStringLiteral("INSERT INTO Ugyfel (UGKOD, UGNEV, UGISZAM, UGVAROS, UGUTCA, torolt) VALUES (50, "
                           "'Szabó Ágnes', '9021', 'Győr', 'Fő u. 1.', 0)"));
        fo().execute(QStringLiteral(
            "INSERT INTO szerzek (\"Szerződéssorszám\", KTVSZAM, szerzodo, BIZTOTT, biztosit, "
            "modozat, Rendszam) VALUES (1, 'KGFB-1', 50, 50, 5, 22, 'ABC-123'), (2, 'CAS-2', 50, "
            "50, 5, 21, 'XYZ-987')"));
        fo().execute(QStringLiteral("INSERT INTO jutprinc (\"SzerződésSorszáma\", TERHVEGE) VALUES (1, ?)"),
                     {QDate(2024, 3, 31)});
        card->KerAdat->setCurrentIndex(1);
        card->Keresendő->setRows({{QStringLiteral("KGFB-1"), 1}, {QStringLiteral("CAS-2"), 2}});
        card->Keresendő->setListIndex(0);
        QCOMPARE(card->txtKtvSzam->text(), QStringLiteral("KGFB-1"));
        QCOMPARE(card->txtUgyfelCimeVaros->text(), QStringLiteral("Győr"));
        QCOMPARE(card->txtErvenyesIg->text(), QStringLiteral("2024.04.30"));
        QCOMPARE(card->lblBiztNeve->text(), name);
        card->Keresendő->setListIndex(1);
        QCOMPARE(card->txtKtvSzam->text(), QString());
        QVERIFY(!card->loaded());
        card->Keresendő->setListIndex(0);
        card->txtZoldkartyaSorszama->setText(QStringLiteral("5000"));
        press(card->cmdRogzit);
        QCOMPARE(prompter.lastText(), kCardRefusedText);  // no message after the record: the last one stays
        QCOMPARE(test::stateOf(code, kGreenCard, 5000), 6);
        QCOMPARE(
            fo().scalar(QStringLiteral("SELECT COUNT(*) FROM D_Zoldkartya WHERE SzerzID = 1 AND ErvIg = ?"),
                        {QDate(2024, 4, 30)})
                .toInt(),
            1);
        QCOMPARE(card->txtKtvSzam->text(), QString());
        QCOMPARE(card->txtZoldkartyaSorszama->text(), QString());
        QVERIFY(card->loaded());
    }
};

QTEST_MAIN(TestStationeryWindows)
#include "tst_stationerywindows.moc"
