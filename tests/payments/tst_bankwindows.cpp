// The road of a new office through the two bank windows, offscreen, on a fresh database: both
// windows opened from the main window's menu; in the newer window a statement recorded, an
// incoming item broken down into payments and closed, an outgoing item forwarding the open
// payment, the forward file and the ledger export written; in the older window a forwarding batch
// closed. Every step checks what was stored and what the window shows.
#include "../services/replyserver.h"
#include "bankfixture.h"
#include "common/rules/changedrecord.h"
#include "common/rules/legacy.h"
#include "common/rules/listexport.h"
#include "common/rules/session.h"
#include "common/widgets/amountfield.h"
#include "common/widgets/formbuilder.h"
#include "common/widgets/grid.h"
#include "common/widgets/gridparts.h"
#include "common/widgets/keptvaluesdialog.h"
#include "common/widgets/modal.h"
#include "common/widgets/multicombo.h"
#include "common/widgets/pickers.h"
#include "db/dberror.h"
#include "db/rowversion.h"
#include "payments/bank/bankwindow.h"
#include "payments/bank/breakdown.h"
#include "payments/bank/differences.h"
#include "payments/bank/items.h"
#include "payments/bank/newerbankwindow.h"
#include "payments/bank/olderbankwindow.h"
#include "payments/bank/statementpanel.h"
#include "payments/bank/statements.h"
#include "scriptedprompter.h"
#include "shell/mainwindow.h"
#include "shell/registration.h"
#include "testdb.h"
#include "windowwaits.h"

#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRandomGenerator>
#include <QScreen>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <tuple>

using namespace kelvora;
using namespace kelvora::payments;
using test::count;
using test::one;

namespace {

// An online sales database with the offer columns the cheque look-up reads.
std::unique_ptr<db::Connection> onlineSales() {
    std::unique_ptr<db::Connection> c;
    if (test::currentBackend() == QLatin1String("postgresql")) {
        c = std::make_unique<db::Connection>();
        c->open(test::lastConnectionText());
        c->execute(QStringLiteral("DROP SCHEMA IF EXISTS bankonline CASCADE"));
        c->execute(QStringLiteral("CREATE SCHEMA bankonline"));
        c->execute(QStringLiteral("SET search_path TO bankonline"));
    } else {
        c = test::openFresh(false);
    }
    QStringList columns = {QStringLiteral("ID INTEGER"), QStringLiteral("ftlid INTEGER"),
                           QStringLiteral("Rendszam VARCHAR(20)")};
    for (const char* p : {"k", "c"})
        for (const char* n : {"szerznev", "szerzcimirsz", "szerzcimvaros", "szerzcimkozternev",
                              "szerzcimkozterjelleg", "szerzcimkozterhsz", "Ajszam", "biztkod", "dijeloleg"})
            columns << QString::fromUtf8(p) + QString::fromUtf8(n) + QStringLiteral(" VARCHAR(100)");
    c->execute(QStringLiteral("CREATE TABLE L_Forg2 (%1)").arg(columns.join(QStringLiteral(", "))));
    return c;
}

// The form holding a field: the window's own, or its statement panel's.
FieldForm& formOf(BankWindow* w, const QString& key) {
    return w->form().control(key) ? w->form() : w->statementPanel().form();
}

void set(BankWindow* w, const char* field, const QString& text) {
    formOf(w, QString::fromUtf8(field)).setValue(QString::fromUtf8(field), text);
}

void choose(BankWindow* w, const char* combo, const QString& text) {
    auto* c = w->form().as<QComboBox>(QString::fromUtf8(combo));
    const int i = c->findText(text);
    QVERIFY2(i >= 0, qPrintable(text));
    c->setCurrentIndex(i);
}

// The client picker's one row, chosen: name, "postcode town, street", street, code.
void chooseClient(BankWindow* w, const QString& name = QStringLiteral("Kiss Anna")) {
    auto* k = w->form().as<TobboszlopKombo>(QStringLiteral("CmbUgyf"));
    k->setRows({{name, QStringLiteral("9021 Győr, Fő u. 1."), QStringLiteral("Fő u. 1."), 50}});
    k->setListIndex(0);
}

// Every cell of a grid, with a mark for each cell that shows a picture.
QVector<QStringList> cellsOf(const Racs* g) {
    QVector<QStringList> out;
    for (int r = 0; r < g->rows(); ++r) {
        QStringList row;
        for (int c = 0; c < g->cols(); ++c)
            row << g->textMatrix(r, c) + (g->cellHasPicture(r, c) ? QStringLiteral("[kép]") : QString());
        out << row;
    }
    return out;
}

void typeAmount(BankWindow* w, double value) {
    QWidget* field = w->form().control(QStringLiteral("txtOsszeg(1)"));
    if (auto* a = qobject_cast<OsszegMezo*>(field))
        a->setValue(value);
    else
        qobject_cast<QLineEdit*>(field)->setText(QString::number(value, 'g', 15));
}

}  // namespace

class TestBankWindows : public QObject {
    Q_OBJECT

    QTemporaryDir settings_;
    QStringList opened_;

  private slots:
    void initTestCase_data() { test::addBackendRows(); }
    void initTestCase() {
        qputenv("KELVORA_SETTINGS", (settings_.path() + QStringLiteral("/Kelvora.conf")).toUtf8());
        test::freshDataFolder();
        programRegisztracio();
        setModalHandler([](QDialog& d) { d.accept(); });
        setListaFajlMegnyito([this](const QString& path) { opened_ << path; });
    }
    void init() {
        test::freshDataFolder();
        test::freshBankSession();
        QVector<QVector<QVariant>> rights = {{QVariant(QStringLiteral("44"))},
                                             {QVariant(bankDeletionRight())}};
        munkamenet().JogLista = db::ResultSet({QStringLiteral("JOG")}, rights);
        test::bankBasics();
        opened_.clear();
    }
    void cleanup() { delete FoAblak::instance(); }

    // Each bank window's frame shows the window's caption, also when the window is opened again
    // after being closed, and when it is chosen again while open.
    void theCaptionStaysOnReopening() {
        FoAblak& main = FoAblak::peldany();
        main.resize(1280, 800);
        main.show();
        QVERIFY(test::waitExposed(&main));
        for (const BankWindowKind kind : {BankWindowKind::Newer, BankWindowKind::Older}) {
            const QString name = BankWindow::formName(kind);
            const auto frame = [&] {
                QWidget* w = main.openForm(name);
                QApplication::processEvents();
                for (QWidget* p = w; p; p = p->parentWidget())
                    if (auto* sub = qobject_cast<QMdiSubWindow*>(p)) return sub;
                return static_cast<QMdiSubWindow*>(nullptr);
            };
            for (int round = 0; round < 3; ++round) {
                QMdiSubWindow* sub = frame();
                QVERIFY(sub);
                QCOMPARE(sub->windowTitle(), BankWindow::caption(kind));
                QCOMPARE(frame(), sub);  // chosen again while open
                QCOMPARE(sub->windowTitle(), BankWindow::caption(kind));
                sub->close();
                QApplication::processEvents();
                QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            }
        }
    }

    // The partner field of an item, dropped down by its arrow before anything was searched, lists
    // the clients Ctrl+Enter would find for its text (the bank clients under "Ügyfél (2)"), none
    // chosen, and the list lies within the screen, also with the window moved partly off it; with
    // nothing typed no empty list drops down. The field says how its search starts.
    void thePartnerListDropsFilledWithinTheScreen() {
        ex("INSERT INTO Ugyfel (UGKOD, UGNEV, UGISZAM, UGVAROS, UGUTCA) VALUES (50, 'Kiss Anna', '9021', "
           "'Győr', 'Fő u. 1.'), (51, 'Kiss Béla', '9021', 'Győr', 'Fő u. 2.'), (52, 'Nagy Éva', '1011', "
           "'Budapest', 'Fő u. 3.')");
        FoAblak& main = FoAblak::peldany();
        main.resize(1280, 800);
        main.show();
        QVERIFY(test::waitExposed(&main));
        main.entry(QStringLiteral("mnuBankKezeles"))->trigger();
        auto* w =
            qobject_cast<NewerBankWindow*>(main.openWindow(BankWindow::formName(BankWindowKind::Newer)));
        QVERIFY(w);
        test::ScriptedPrompter prompts;
        w->CmdB_Click(10);
        set(w, "TxtKivonat", "K1");
        set(w, "TxtKDátum", "2014.03.03");
        set(w, "TxtNyitó", "0");
        set(w, "TxtZáró", "16000");
        w->CmdB_Click(14);
        w->CmdB_Click(5);
        choose(w, "CmbJogcím", QStringLiteral("Díjtovábbítás"));
        auto* k = w->form().as<TobboszlopKombo>(QStringLiteral("CmbUgyf"));
        QVERIFY(ctrlEnterKeresesJelolve(*k));
        auto* arrow = k->findChild<QToolButton*>();
        QVERIFY(arrow);
        const QRect screen = k->screen()->availableGeometry();
        for (const auto& [kind, typed, names] :
             {std::tuple{"Ügyfél", "Kiss", QStringList{"Kiss Anna ", "Kiss Béla "}},
              std::tuple{"Ügyfél (2)", "Nagy", QStringList{"Nagy Éva "}}}) {
            choose(w, "CmbPTípus", QString::fromUtf8(kind));
            w->CmbPTipus_Click();
            QVERIFY(k->isVisible());
            k->setRows({});
            k->setText(QString::fromUtf8(typed));
            QTest::mouseClick(arrow, Qt::LeftButton);
            QVERIFY(k->isPopupVisible());
            QStringList shown;
            for (int r = 0; r < k->listCount(); ++r) shown << k->listText(r, 0);
            QCOMPARE(shown, names);
            QCOMPARE(k->listIndex(), -1);
            const QRect list = k->view()->window()->geometry();
            QVERIFY2(screen.contains(list), qPrintable(QStringLiteral("%1,%2 %3x%4")
                                                           .arg(list.x())
                                                           .arg(list.y())
                                                           .arg(list.width())
                                                           .arg(list.height())));
            k->hidePopup();
        }
        QCOMPARE(prompts.texts(), QStringList());
        // nothing typed: nobody to list, and no empty list dropped
        k->setRows({});
        k->setText(QString());
        QTest::mouseClick(arrow, Qt::LeftButton);
        QVERIFY(!k->isPopupVisible());
        k->setText(QStringLiteral("Kiss"));
        // the window moved so that the field stands below and right of the screen
        QWidget* frame = w->parentWidget();
        frame->move(frame->pos() + QPoint(screen.width(), screen.height()));
        QApplication::processEvents();
        QTest::mouseClick(arrow, Qt::LeftButton);
        QVERIFY(k->isPopupVisible());
        QVERIFY(screen.contains(k->view()->window()->geometry()));
        k->hidePopup();
    }

    // The outgoing item is a debit whichever sign the clerk types.
    void newerWindowRoad_data() {
        QTest::addColumn<double>("typedOutgoing");
        QTest::newRow("typed as a debit") << -10000.0;
        QTest::newRow("typed without its sign") << 10000.0;
    }
    void newerWindowRoad() {
        QFETCH(double, typedOutgoing);
        FoAblak& main = FoAblak::peldany();
        main.entry(QStringLiteral("mnuBankKezeles"))->trigger();
        auto* w =
            qobject_cast<NewerBankWindow*>(main.openWindow(BankWindow::formName(BankWindowKind::Newer)));
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), QStringLiteral("Első díjak banki kezelése"));
        QCOMPARE(w->tabs()->count(), 5);  // the batches belong to the older window
        QCOMPARE(w->grid(0)->rows(), 3);  // two accounts
        // the money search's lists laid out empty, its labels blank
        auto* forwarded = w->findChild<Racs*>(QStringLiteral("grdTovabbutalasok"));
        QVERIFY(forwarded);
        QCOMPARE(forwarded->cols(), 8);
        QCOMPARE(forwarded->textMatrix(0, 7), QStringLiteral("Kivonat száma"));
        QCOMPARE(w->findChild<Racs*>(QStringLiteral("grdBefizetesek"))->cols(), 5);
        QCOMPARE(w->form().value(QStringLiteral("lblOsszBefiz")).toString(), QString());
        test::ScriptedPrompter prompts;

        // the statement
        w->CmdB_Click(10);
        QVERIFY(formOf(w, QStringLiteral("TxtKivonat")).control(QStringLiteral("TxtKivonat"))->isEnabled());
        set(w, "TxtKivonat", "K1");
        set(w, "TxtKDátum", "2014.03.03");
        set(w, "TxtNyitó", "0");
        set(w, "TxtZáró", "16000");
        w->CmdB_Click(14);
        QCOMPARE(prompts.texts(), QStringList());
        QCOMPARE(count("D_Bank_Kivonat", "kivonat = 'K1' AND bankszla_id = 1 AND zaro = 16000"), 1);
        QCOMPARE(w->grid(3)->rows(), 2);
        QVERIFY(!formOf(w, QStringLiteral("TxtKivonat")).control(QStringLiteral("TxtKivonat"))->isEnabled());

        // an incoming item of the first-premium title
        w->CmdB_Click(5);
        QCOMPARE(w->state(), 1);
        set(w, "txtErteknap", "2014.03.04");
        typeAmount(w, 16000);
        choose(w, "CmbJogcím", QStringLiteral("Első díj"));
        w->CmdB_Click(8);
        QCOMPARE(prompts.texts(), QStringList());
        QCOMPARE(w->state(), 0);
        QCOMPARE(count("D_BankSzamlaDijszedeshez",
                       "Jogcim = 26 AND Osszeg = 16000 AND Betoltve = 0 AND Sorszam = 1"),
                 1);
        QCOMPARE(w->grid(1)->rows(), 2);
        QCOMPARE(w->form().as<QLabel>(QStringLiteral("LblÖsszeg"))->text(),
                 QStringLiteral("Összesen: 16 000"));

        // its breakdown: two payments of one cheque; the second closes the item
        w->grid(1)->setRow(1);
        w->CmdB_Click(24);
        QVERIFY(!w->breakdownFrame()->isHidden());
        QVERIFY(!w->tabs()->isEnabled());
        set(w, "txtBankR_csekkazon", "C-9");
        set(w, "cmbBankR_biztosito", "K&H Biztosító Zrt.");
        set(w, "txtBankR_Ktvszam", "12345");
        set(w, "cmbBankR_szerzodo", "Kiss Anna");
        set(w, "txtBankR_Osszeg", "10000");
        set(w, "txtBankR_Datum", "2014.03.02");
        w->cmbBankR_Rogzit_Click();
        QCOMPARE(prompts.texts(), QStringList());
        QVERIFY(w->breakdownFrame()->isHidden());
        QCOMPARE(w->grid(4)->rows(), 2);
        w->CmdB_Click(24);
        w->findChildren<QWidget*>();
        for (QObject* o : w->breakdownFrame()->findChildren<QObject*>())
            if (o->property("text").toString() == QStringLiteral("MABISZ díj (M)"))
                o->setProperty("checked", true);
        set(w, "txtBankR_Osszeg", "6000");
        prompts.answer(Answer::Yes);
        w->cmbBankR_Rogzit_Click();
        QCOMPARE(prompts.lastText(),
                 QStringLiteral("A részletező összege azonos a bankkivonaton szereplő tétel "
                                "összegével. Lezárhatom a banktételt?"));
        QCOMPARE(count("d_befizetesek", "CsekkAzon = 'C-9' AND Felad = 0 AND BankkivonatAzon = 'K1'"), 2);
        QCOMPARE(count("d_befizetesek", "Tipus = 'M' AND Befizetett = 6000"), 1);
        QCOMPARE(count("D_BankSzamlaDijszedeshez", "Betoltve = 1"), 1);
        prompts.clear();

        // an outgoing item forwarding what is open on the cheque
        w->CmdB_Click(5);
        set(w, "txtErteknap", "2014.03.05");
        typeAmount(w, typedOutgoing);
        choose(w, "CmbJogcím", QStringLiteral("Díjtovábbítás"));
        choose(w, "CmbPTípus", QStringLiteral("Csekkszám"));
        set(w, "TxtCsekk", "C-9");
        w->CmbPTipus_Click();
        QCOMPARE(w->grid(4)->rows(), 3);  // D and M open
        int dRow = w->grid(4)->textMatrix(1, 9) == QStringLiteral("D") ? 1 : 2;
        w->grid(4)->setRow(dRow);
        w->FGData_DblClick(4);
        QCOMPARE(w->markedTotal(), 10000.0);
        w->CmdB_Click(8);
        QCOMPARE(prompts.texts(), QStringList());
        QCOMPARE(count("D_BankSzamlaDijszedeshez",
                       "Jogcim = 32 AND Osszeg = -10000 AND Betoltve = 1 AND Sorszam = 2"),
                 1);
        QCOMPARE(count("D_tovabbutalasok", "CsekkAzon = 'C-9' AND Tipus = 'D' AND elutaltosszeg = 10000"), 1);
        QCOMPARE(w->form().as<QLabel>(QStringLiteral("LblÖsszeg"))->text(),
                 QStringLiteral("Összesen: 6 000"));

        // the forward file of the outgoing item
        w->grid(1)->setRow(2);
        w->CmdB_Click(27);
        QCOMPARE(opened_.size(), 1);
        QCOMPARE(QFileInfo(opened_[0]).fileName(), QStringLiteral("KHfeladas0.xls"));
        // the incoming item forwarded nothing: the message says what was looked for
        w->grid(1)->setRow(1);
        w->CmdB_Click(27);
        QCOMPARE(opened_.size(), 1);
        QCOMPARE(prompts.lastText(),
                 QStringLiteral("Nincs átadandó adat!\nBiztosító: K&H Biztosító Zrt.\n"
                                "Tétel: a(z) K1 kivonat 1. tétele, értéknap: 2014.03.04"));
        prompts.clear();

        // the ledger export of the account
        set(w, "TxtFokKezd", "2014.03.01");
        set(w, "TxtFokVeg", "2014.03.31");
        w->CmdFokFelad_Click();
        QCOMPARE(prompts.lastText(),
                 QStringLiteral("Feldolgozás sikerült! (FokonyviFeladas0.txt létrehozva)"));
        QCOMPARE(count("D_BankSzamlaDijszedeshez", "FOKKONYV_AZON = 0"), 2);
        QVERIFY(QFileInfo::exists(
            QDir(KimenetiMappa()).absoluteFilePath(QStringLiteral("FokonyviFeladas0.txt"))));
        QCOMPARE(w->grid(1)->textMatrix(1, 4), QStringLiteral("0"));

        // a statement with items is not deleted
        w->CmdB_Click(12);
        QCOMPARE(prompts.lastText(),
                 QStringLiteral("A tétel nem törölhető, amíg vannak hozzá sorok rendelve."));
        QCOMPARE(count("D_Bank_Kivonat"), 1);
    }

    // A breakdown row that another clerk deleted while the window showed it: its change and its
    // deletion are refused with a message saying the row is gone, and the breakdown is read again.
    void aRowAnotherClerkDeleted() {
        const qint64 statement = test::addStatement(1, QStringLiteral("K1"), QDate(2014, 3, 3));
        const qint64 item = test::addItem(statement, 1, 16000, 26, QDate(2014, 3, 4));
        const qint64 first = test::addPayment(item, QStringLiteral("C-1"), 10000, QStringLiteral("D"));
        const qint64 second = test::addPayment(item, QStringLiteral("C-2"), 6000, QStringLiteral("D"));
        FoAblak& main = FoAblak::peldany();
        main.entry(QStringLiteral("mnuBankKezeles"))->trigger();
        auto* w =
            qobject_cast<NewerBankWindow*>(main.openWindow(BankWindow::formName(BankWindowKind::Newer)));
        QVERIFY(w);
        w->FGData_RowColChange(0);
        w->FGData_RowColChange(1);
        QCOMPARE(w->grid(4)->rows(), 3);
        test::ScriptedPrompter prompts;
        auto rowOf = [&](qint64 key) {
            for (int r = 1; r < w->grid(4)->rows(); ++r)
                if (w->grid(4)->textMatrix(r, 8) == QString::number(key)) return r;
            return -1;
        };
        const auto restore = [&] {
            test::ex(
                "INSERT INTO d_befizetesek (ID, CsekkAzon, Befizetett, Tipus, BankkivonatID, Felad, Lezart) "
                "VALUES (?, 'C-2', 6000, 'D', ?, 0, 0)",
                {second, item});
            w->FGData_RowColChange(1);
        };
        for (const QString what : {"change", "delete", "store a change"}) {
            QVERIFY(rowOf(second) > 0);
            w->grid(4)->setRow(rowOf(second));
            if (what == "store a change") {
                w->CmdB_Click(26);
                QVERIFY(!w->breakdownFrame()->isHidden());
            }
            test::ex("DELETE FROM d_befizetesek WHERE ID = ?", {second});
            prompts.clear();
            if (what == "change") w->CmdB_Click(26);
            if (what == "delete") {
                prompts.answer(Answer::Yes);
                w->CmdB_Click(25);
            }
            if (what == "store a change") w->cmbBankR_Rogzit_Click();
            QVERIFY2(prompts.texts().contains(db::RowGone::rowGoneText()),
                     qPrintable(prompts.texts().join('|')));
            QVERIFY2(w->breakdownFrame()->isHidden(), qPrintable(what));
            QCOMPARE(w->grid(4)->rows(), 2);  // read again: the deleted row is gone from the list
            QCOMPARE(count("d_befizetesek"), 1);
            QCOMPARE(count("d_befizetesek", "ID = ?", {first}), 1);
            restore();
        }

        // an item and a statement of the shown lists that another clerk deleted: the same
        const qint64 empty = test::addItem(statement, 2, 500, 40, QDate(2014, 3, 5));
        test::addStatement(1, QStringLiteral("K2"), QDate(2014, 3, 6));
        w->FGData_RowColChange(0);
        const int statements = w->grid(3)->rows();
        for (int r = 1; r < statements; ++r)
            if (w->grid(3)->textMatrix(r, 0) == QStringLiteral("K1")) w->grid(3)->setRow(r);
        w->FGData_RowColChange(3);
        QCOMPARE(w->grid(1)->rows(), 3);
        for (int r = 1; r < 3 && w->chosenItem() != empty; ++r) w->grid(1)->setRow(r);
        QCOMPARE(w->chosenItem(), empty);
        test::ex("DELETE FROM D_BankSzamlaDijszedeshez WHERE ID = ?", {empty});
        prompts.clear();
        prompts.answer(Answer::Yes);
        w->CmdB_Click(7);
        QVERIFY2(prompts.texts().contains(db::RowGone::rowGoneText()), qPrintable(prompts.texts().join('|')));
        for (int r = 1; r < w->grid(1)->rows(); ++r) {  // read again: the item is no longer listed
            w->grid(1)->setRow(r);
            QVERIFY(w->chosenItem() != empty);
        }
        for (int r = 1; r < statements; ++r)
            if (w->grid(3)->textMatrix(r, 0) == QStringLiteral("K2")) w->grid(3)->setRow(r);
        w->FGData_RowColChange(3);
        test::ex("DELETE FROM D_Bank_Kivonat WHERE kivonat = 'K2'");
        prompts.clear();
        prompts.answer(Answer::Yes);
        w->CmdB_Click(12);
        QVERIFY2(prompts.texts().contains(db::RowGone::rowGoneText()), qPrintable(prompts.texts().join('|')));
        QCOMPARE(w->grid(3)->rows(), statements - 1);
    }

    // The statement's header, an item and a breakdown row that another clerk stored after the
    // window read them: the window's store is refused with the shared question naming the record,
    // and the other clerk's values stay. No keeps what was typed. On Yes the header, the item and
    // the breakdown row are read again, the fields typed here kept over them (the other clerk's
    // field as stored; where both changed one the clerk chooses, hers ticked), and both changes
    // are stored.
    void aRecordAnotherClerkChanged() {
        const qint64 statement = test::addStatement(1, QStringLiteral("K1"), QDate(2014, 3, 3), 0, 16000);
        const qint64 item = test::addItem(statement, 1, 16000, 26, QDate(2014, 3, 4));
        const qint64 payment = test::addPayment(item, QStringLiteral("C-1"), 10000, QStringLiteral("D"));
        FoAblak& main = FoAblak::peldany();
        main.entry(QStringLiteral("mnuBankKezeles"))->trigger();
        auto* w =
            qobject_cast<NewerBankWindow*>(main.openWindow(BankWindow::formName(BankWindowKind::Newer)));
        QVERIFY(w);
        w->FGData_RowColChange(0);
        w->FGData_RowColChange(1);
        QCOMPARE(w->chosenItem(), item);
        db::Connection other;
        other.open(test::fo().connectionText());
        test::ScriptedPrompter prompts;
        const auto refusedTwice = [&](const QString& question, const std::function<void()>& store) {
            prompts.clear();
            prompts.answer(Answer::No);
            store();
            QCOMPARE(prompts.texts(), QStringList{question});
            prompts.clear();
            prompts.answer(Answer::Yes);
            store();
            QCOMPARE(prompts.texts(), QStringList{question});
            prompts.clear();
        };
        QStringList choices;  // the titles of the choice dialogs shown
        setModalHandler([&](QDialog& d) {
            if (qobject_cast<KeptValuesDialog*>(&d)) choices << d.windowTitle();
            d.accept();
        });
        const struct AcceptAgain {
            ~AcceptAgain() {
                setModalHandler([](QDialog& d) { d.accept(); });
            }
        } acceptAgain;
        const auto statementField = [&](const char* field) {
            return formOf(w, QString::fromUtf8(field)).value(QString::fromUtf8(field)).toString();
        };
        // the statement stored with what was typed here, the entry over
        const auto typedStatementStored = [&](const char* field, const QString& typed) {
            QCOMPARE(statementField(field), typed);
            QVERIFY(
                !formOf(w, QStringLiteral("TxtKivonat")).control(QStringLiteral("TxtKivonat"))->isEnabled());
        };
        const QString statementQuestion = reloadKeepingEditsQuestion(QStringLiteral("„K1” bankkivonat"));

        // the statement's closing balance typed here, its opening balance stored by the other clerk
        w->CmdB_Click(11);
        set(w, "TxtZáró", "20000");
        StatementEntry theirs{QStringLiteral("K1"),
                              QStringLiteral("2014.03.03"),
                              QStringLiteral("500"),
                              QStringLiteral("16000"),
                              statement,
                              1};
        QVERIFY(!saveStatement(other, {theirs, 0}));
        refusedTwice(statementQuestion, [&] { w->CmdB_Click(14); });
        QCOMPARE(choices, QStringList());
        typedStatementStored("TxtZáró", QStringLiteral("20000"));
        QCOMPARE(one("SELECT nyito FROM D_Bank_Kivonat WHERE ID = ?", {statement}).toDouble(), 500.0);
        QCOMPARE(one("SELECT zaro FROM D_Bank_Kivonat WHERE ID = ?", {statement}).toDouble(), 20000.0);

        // both changed the closing balance: she chooses, and hers (ticked to start with) is stored
        w->CmdB_Click(11);
        set(w, "TxtZáró", "25000");
        theirs.closing = QStringLiteral("30000");
        QVERIFY(!saveStatement(
            other,
            {theirs, db::readRowVersion(other, statementVersionRow(statement, QStringLiteral("K1")))}));
        prompts.answer(Answer::Yes);
        w->CmdB_Click(14);
        QCOMPARE(prompts.texts(), QStringList{statementQuestion});
        prompts.clear();
        QCOMPARE(choices.size(), 1);
        typedStatementStored("TxtZáró", QStringLiteral("25000"));
        QCOMPARE(one("SELECT zaro FROM D_Bank_Kivonat WHERE ID = ?", {statement}).toDouble(), 25000.0);
        choices.clear();

        // the item's amount typed here, its value date stored by the other clerk
        w->FGData_RowColChange(3);
        w->grid(1)->setRow(1);
        w->CmdB_Click(6);
        typeAmount(w, 17000);
        ItemEntry theirItem;
        theirItem.statement = statement;
        theirItem.amount = QStringLiteral("16000");
        theirItem.valueDate = QStringLiteral("2014.03.05");
        theirItem.legalTitle = 26;
        theirItem.user = 7;
        theirItem.key = item;
        QVERIFY(!saveItem(other, {theirItem, 0}));
        refusedTwice(reloadKeepingEditsQuestion(QStringLiteral("%1 számú banktétel").arg(item)),
                     [&] { w->CmdB_Click(8); });
        // Yes: read again, her amount kept over it and stored with the other clerk's value date
        QCOMPARE(choices, QStringList());
        QCOMPARE(w->state(), 0);
        QCOMPARE(w->chosenItem(), item);
        QCOMPARE(itemAmount(w->form().value(QStringLiteral("txtOsszeg(1)")).toString()), 17000.0);
        QCOMPARE(w->form().value(QStringLiteral("txtErteknap")).toString(), QStringLiteral("2014.03.05"));
        QCOMPARE(one("SELECT Osszeg FROM D_BankSzamlaDijszedeshez WHERE ID = ?", {item}).toDouble(), 17000.0);
        QCOMPARE(one("SELECT Erteknap FROM D_BankSzamlaDijszedeshez WHERE ID = ?", {item}).toDate(),
                 QDate(2014, 3, 5));

        // the breakdown row's amount typed here, its holder stored by the other clerk
        w->grid(1)->setRow(1);
        w->FGData_RowColChange(1);
        const auto choosePayment = [&] {
            for (int r = 1; r < w->grid(4)->rows(); ++r)
                if (w->grid(4)->textMatrix(r, 8) == QString::number(payment)) w->grid(4)->setRow(r);
        };
        choosePayment();
        w->CmdB_Click(26);
        QVERIFY(!w->breakdownFrame()->isHidden());
        db::Versioned<BreakdownRow> row;
        QVERIFY(loadBreakdownRow(other, payment, row));
        row.record.holder = QStringLiteral("Nagy Béla");
        storeBreakdownRow(other, row, {QStringLiteral("K1"), QDate(2014, 3, 3), item, 26, 7}, payment);
        set(w, "txtBankR_Osszeg", "8000");
        const QString question = reloadKeepingEditsQuestion(QStringLiteral("„C-1” részletező sor"));
        prompts.clear();
        prompts.answer(Answer::No);
        w->cmbBankR_Rogzit_Click();
        QCOMPARE(prompts.texts(), QStringList{question});
        QVERIFY(!w->breakdownFrame()->isHidden());  // the row stays as typed
        prompts.clear();
        prompts.answer(Answer::Yes);
        w->cmbBankR_Rogzit_Click();
        QCOMPARE(prompts.texts().first(), question);
        QCOMPARE(prompts.texts().count(question), 1);
        QCOMPARE(choices, QStringList());
        QVERIFY(w->breakdownFrame()->isHidden());  // read again, hers kept over it, and stored
        QCOMPARE(one("SELECT Befizetett FROM d_befizetesek WHERE ID = ?", {payment}).toDouble(), 8000.0);
        QCOMPARE(one("SELECT SzerzodoNeve FROM d_befizetesek WHERE ID = ?", {payment}).toString(),
                 QStringLiteral("Nagy Béla"));
    }

    // The item fields show one item at a time, as a clerk goes through the window: the clicked row,
    // the item just stored (a change or a new one) with its own number, amount and legal title,
    // the row again after a change given up; a new item starts without a number.
    void theItemFieldsShowOneItem() {
        const qint64 statement = test::addStatement(1, QStringLiteral("K1"), QDate(2014, 3, 3), 0, 16500);
        const qint64 first = test::addItem(statement, 1, 16000, 26, QDate(2014, 3, 4));
        const qint64 second = test::addItem(statement, 2, 500, 40, QDate(2014, 3, 5));
        FoAblak& main = FoAblak::peldany();
        main.resize(1280, 800);
        main.show();
        QVERIFY(test::waitExposed(&main));
        main.entry(QStringLiteral("mnuBankKezeles"))->trigger();
        auto* w =
            qobject_cast<NewerBankWindow*>(main.openWindow(BankWindow::formName(BankWindowKind::Newer)));
        QVERIFY(w);
        for (QWidget* p = w; p; p = p->parentWidget())
            if (auto* sub = qobject_cast<QMdiSubWindow*>(p)) sub->showMaximized();
        QApplication::processEvents();
        test::ScriptedPrompter prompts;
        Racs* items = w->grid(1);
        QTableWidget* t = items->table();
        const auto clickRow = [&](int row) {
            t->scrollTo(t->model()->index(row - items->fixedRows(), 0));
            QTest::mouseClick(t->viewport(), Qt::LeftButton, {},
                              t->visualRect(t->model()->index(row - items->fixedRows(), 0)).center());
        };
        const auto rowOf = [&](qint64 key) {
            for (int r = items->fixedRows(); r < items->rows(); ++r)
                if (items->textMatrix(r, 5).toLongLong() == key) return r;
            return -1;
        };
        auto* amount = qobject_cast<QLineEdit*>(w->form().control(QStringLiteral("txtOsszeg(1)")));
        QVERIFY(amount);
        // a field typed over as a clerk does: clicked into, all of it chosen, the new text typed
        const auto retype = [](QLineEdit* field, const QString& text) {
            QTest::mouseClick(field, Qt::LeftButton);
            QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(field, text);
        };
        // the fields as the clerk sees them: number, value date, amount, legal title
        const auto shown = [&] {
            return QStringList{w->form().value(QStringLiteral("txtKivonatszam")).toString(),
                               w->form().value(QStringLiteral("txtErteknap")).toString(),
                               QString::number(itemAmount(amount->text()), 'f', 0),
                               w->form().as<QComboBox>(QStringLiteral("CmbJogcím"))->currentText()};
        };
        const auto item = [](qint64 key, const char* day, const char* sum, const char* title) {
            return QStringList{QString::number(key), QString::fromUtf8(day), QString::fromUtf8(sum),
                               QString::fromUtf8(title)};
        };
        QCOMPARE(items->rows(), 3);
        clickRow(rowOf(second));
        QCOMPARE(w->chosenItem(), second);
        QCOMPARE(shown(), item(second, "2014.03.05", "500", "Egyéb"));
        clickRow(rowOf(first));
        QCOMPARE(shown(), item(first, "2014.03.04", "16000", "Első díj"));

        // the second item changed: stored, it stays the current one and is shown whole
        clickRow(rowOf(second));
        QTest::mouseClick(w->button(6), Qt::LeftButton);
        retype(amount, QStringLiteral("750"));
        QTest::mouseClick(w->button(8), Qt::LeftButton);
        QCOMPARE(prompts.texts(), QStringList());
        QCOMPARE(w->state(), 0);
        QCOMPARE(one("SELECT Osszeg FROM D_BankSzamlaDijszedeshez WHERE ID = ?", {second}).toDouble(), 750.0);
        QCOMPARE(w->chosenItem(), second);
        QCOMPARE(shown(), item(second, "2014.03.05", "750", "Egyéb"));

        // a change given up: the item as it is stored again, not what was typed over it
        QTest::mouseClick(w->button(6), Qt::LeftButton);
        retype(amount, QStringLiteral("999"));
        QTest::mouseClick(w->button(4), Qt::LeftButton);
        QCOMPARE(shown(), item(second, "2014.03.05", "750", "Egyéb"));

        // a new item: no number while it is typed; stored, it is the current one with its own key
        clickRow(rowOf(first));
        QTest::mouseClick(w->button(5), Qt::LeftButton);
        QCOMPARE(w->form().value(QStringLiteral("txtKivonatszam")).toString(), QString());
        auto* day = qobject_cast<QLineEdit*>(w->form().control(QStringLiteral("txtErteknap")));
        retype(day, QStringLiteral("2014.03.06"));
        retype(amount, QStringLiteral("250"));
        choose(w, "CmbJogcím", QStringLiteral("Egyéb"));
        QTest::mouseClick(w->button(8), Qt::LeftButton);
        QCOMPARE(prompts.texts(), QStringList());
        const qint64 third =
            one("SELECT MAX(ID) FROM D_BankSzamlaDijszedeshez WHERE Szamlaszam = ?", {statement})
                .toLongLong();
        QVERIFY(third != first && third != second);
        QCOMPARE(items->rows(), 4);
        QCOMPARE(w->chosenItem(), third);
        QCOMPARE(shown(), item(third, "2014.03.06", "250", "Egyéb"));
    }

    // A new statement stays new when the item editing is given up in between: what is typed is
    // stored as a statement of its own, and the chosen statement keeps its number and balances.
    void newStatementOutlastsCancelledItem_data() {
        QTest::addColumn<int>("kind");
        QTest::newRow("newer") << int(BankWindowKind::Newer);
        QTest::newRow("older") << int(BankWindowKind::Older);
    }
    void newStatementOutlastsCancelledItem() {
        QFETCH(int, kind);
        const qint64 first = test::addStatement(1, QStringLiteral("K1"), QDate(2014, 3, 1), 0, 100);
        FoAblak& main = FoAblak::peldany();
        main.entry(BankWindowKind(kind) == BankWindowKind::Newer ? QStringLiteral("mnuBankKezeles")
                                                                 : QStringLiteral("BankiOsszevezetes"))
            ->trigger();
        auto* w = qobject_cast<BankWindow*>(main.openWindow(BankWindow::formName(BankWindowKind(kind))));
        QVERIFY(w);
        QCOMPARE(w->chosenStatementNumber(), QStringLiteral("K1"));
        test::ScriptedPrompter prompts;
        w->CmdB_Click(10);  // a new statement
        w->CmdB_Click(4);   // the item frame's "Mégsem"
        set(w, "TxtKivonat", "K2");
        set(w, "TxtKDátum", "2014.03.02");
        set(w, "TxtNyitó", "100");
        set(w, "TxtZáró", "250");
        w->CmdB_Click(14);
        QCOMPARE(prompts.texts(), QStringList());
        QCOMPARE(count("D_Bank_Kivonat"), 2);
        QCOMPARE(count("D_Bank_Kivonat", "ID = ? AND kivonat = 'K1' AND zaro = 100", {first}), 1);
        QCOMPARE(count("D_Bank_Kivonat", "kivonat = 'K2' AND nyito = 100 AND zaro = 250"), 1);
    }

    void olderWindowRoad() {
        test::ex(
            "INSERT INTO D_BefizetokOsszevontLista (oszlop2, Tipus, dijeloleg, biztosito, lezart) VALUES "
            "('A', 2, 1000, 'Allianz', 1)");
        test::ex(
            "INSERT INTO szotar (AZON, TKOD, KOD, NEV, ERTEK) VALUES (24, '8', 'TU', 'Továbbutalás', 1)");
        FoAblak& main = FoAblak::peldany();
        main.entry(QStringLiteral("BankiOsszevezetes"))->trigger();
        auto* w =
            qobject_cast<OlderBankWindow*>(main.openWindow(BankWindow::formName(BankWindowKind::Older)));
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), QStringLiteral("Banki listák feldolgozása"));
        QCOMPARE(w->tabs()->count(), 4);
        QCOMPARE(w->form().as<QComboBox>(QStringLiteral("CmbBiztosítók"))->count(), 1);
        // no manual payment yet: a new one can begin, none can be changed or deleted
        QVERIFY(w->button(0)->isEnabled());
        QVERIFY(!w->button(1)->isEnabled());
        QVERIFY(!w->button(2)->isEnabled());
        test::ScriptedPrompter prompts;
        w->Label3_Click();
        QCOMPARE(w->grid(8)->rows(), 2);
        w->CmdB_Click(20);
        QCOMPARE(count("D_BefizetokOsszevontLista", "tovabbutal = 1"), 1);
        QCOMPARE(w->grid(7)->rows(), 2);
        QCOMPARE(w->grid(8)->rows(), 1);
        w->grid(7)->setRow(1);
        w->FGData_RowColChange(7);
        QCOMPARE(w->chosenBatch(), 1);
        QCOMPARE(w->grid(8)->rows(), 2);
        // a statement recorded and an item stored through the item procedure, as a debit
        w->CmdB_Click(10);
        set(w, "TxtKivonat", "7");
        set(w, "TxtKDátum", "2014.04.01");
        w->CmdB_Click(14);
        QCOMPARE(prompts.texts(), QStringList());
        w->CmdB_Click(5);
        set(w, "txtKivonatszam", "T1");
        set(w, "txtErteknap", "2014.04.02");
        typeAmount(w, 500);
        choose(w, "CmbJogcím", QStringLiteral("Díjtovábbítás"));
        // the money of title 32 goes back to a client: without one chosen nothing is stored
        w->CmdB_Click(8);
        QCOMPARE(prompts.texts(), QStringList({QStringLiteral("Az ügyfelet ki kell választani!")}));
        QCOMPARE(w->state(), 1);
        QCOMPARE(count("D_BankSzamlaDijszedeshez"), 0);
        prompts.clear();
        chooseClient(w);
        w->CmdB_Click(8);
        QCOMPARE(prompts.texts(), QStringList());
        QCOMPARE(count("D_BankSzamlaDijszedeshez", "KivonatSzam = 'T1' AND Osszeg = -500 AND Sorszam = 1"),
                 1);
        QCOMPARE(w->state(), 0);
        // an outgoing item forwarding the payer's money: the insurer's unbalanced payers offered with
        // their open balance, marked, and copied as forwarded
        w->CmdB_Click(5);
        set(w, "txtKivonatszam", "T2");
        set(w, "txtErteknap", "2014.04.03");
        choose(w, "CmbJogcím", QStringLiteral("Továbbutalás"));
        choose(w, "CmbBiztosítók", QStringLiteral("Allianz"));
        QCOMPARE(w->grid(4)->rows(), 2);
        QCOMPARE(w->grid(4)->textMatrix(1, 2), QStringLiteral("A"));
        QCOMPARE(legacy::val(w->grid(4)->textMatrix(1, 7)), 1000.0);
        w->CmdB_Click(15);
        QCOMPARE(w->markedTotal(), 1000.0);
        typeAmount(w, 1000);
        w->CmdB_Click(8);
        QCOMPARE(prompts.texts(), QStringList());
        const qint64 t2 =
            one("SELECT ID FROM D_BankSzamlaDijszedeshez WHERE KivonatSzam = 'T2'").toLongLong();
        QCOMPARE(
            count("D_BefizetokOsszevontLista", "FELAD = ? AND elutaltosszeg = 1000 AND oszlop2 = 'A'", {t2}),
            1);
        // browsing the stored item: its fields, its payment list, its payer rows each ticked
        w->grid(1)->setRow(2);
        w->FGData_RowColChange(1);
        QCOMPARE(w->form().value(QStringLiteral("txtKivonatszam")).toString(), QStringLiteral("T2"));
        QCOMPARE(w->form().value(QStringLiteral("txtErteknap")).toString(), QStringLiteral("2014.04.03"));
        QCOMPARE(w->form().as<QLabel>(QStringLiteral("Lbl(7)"))->text(),
                 QStringLiteral("7/2 - 2014.04.03[Továbbutalás]"));
        QCOMPARE(w->grid(2)->rows(), 2);
        QCOMPARE(w->grid(2)->textMatrix(1, 0), QStringLiteral("A"));
        QCOMPARE(legacy::val(w->grid(2)->textMatrix(1, 2)), 1000.0);
        QCOMPARE(w->grid(4)->rows(), 2);
        // the tick picture of the installation's icons, its text empty
        QVERIFY(w->grid(4)->cellHasPicture(1, 1));
        QCOMPARE(w->grid(4)->textMatrix(1, 1), QString());
        QVERIFY(w->button(1)->isEnabled());
        // a new item starts from empty fields
        w->CmdB_Click(5);
        QCOMPARE(w->form().value(QStringLiteral("txtKivonatszam")).toString(), QString());
        QCOMPARE(w->form().as<QLabel>(QStringLiteral("Lbl(7)"))->text(), QString());
        w->CmdB_Click(4);
        QCOMPARE(w->form().value(QStringLiteral("txtKivonatszam")).toString(), QStringLiteral("T2"));
        // the browsed item shows its payer area; a title of kind 3 chosen while entering hides it when
        // the amount is left, and the item can be stored without payers
        const auto payerArea = [w] {
            return !w->grid(4)->isHidden() && !w->button(15)->isHidden() &&
                   !w->form().control(QStringLiteral("TxtKimenő"))->isHidden();
        };
        QVERIFY(payerArea());
        test::ex("INSERT INTO szotar (AZON, TKOD, KOD, NEV, ERTEK) VALUES (61, '8', 'CS', 'Csekk', 3)");
        test::ex("INSERT INTO szotar (AZON, TKOD, KOD, NEV, ERTEK) VALUES (62, '8', 'BV', 'Befizető', 4)");
        w->Form_Load();
        w->CmdB_Click(5);
        choose(w, "CmbJogcím", QStringLiteral("Csekk"));
        emit w->form().as<QLineEdit>(QStringLiteral("txtOsszeg(1)"))->editingFinished();
        QVERIFY(w->grid(4)->isHidden());
        QVERIFY(w->button(8)->isEnabled());
        w->CmdB_Click(4);
        QVERIFY(payerArea());
        // an item of kind 4 shows the payer of its (here empty) cheque number in the client picker,
        // where a save reads it
        test::ex("UPDATE D_BankSzamlaDijszedeshez SET Jogcim = 62 WHERE ID = ?", {t2});
        test::ex(
            "INSERT INTO D_BefizetokOsszevontLista (oszlop2, szerzodoneve, modozat) VALUES ('', 'Nagy Béla', "
            "'GFB')");
        w->FGData_RowColChange(0);
        w->grid(1)->setRow(2);
        w->FGData_RowColChange(1);
        const QString payer = w->form().as<QLabel>(QStringLiteral("Lbl(17)"))->text();
        QCOMPARE(payer, QStringLiteral("Nagy Béla GFB"));
        QCOMPARE(w->form().as<TobboszlopKombo>(QStringLiteral("CmbUgyf"))->text(), payer);
        test::ex("UPDATE D_BankSzamlaDijszedeshez SET Jogcim = 24 WHERE ID = ?", {t2});
        w->FGData_RowColChange(0);
        // the difference tab: the balanced identifier only when typed, with its history
        w->tabs()->setCurrentIndex(2);
        w->Command2_Click();
        QCOMPARE(w->grid(5)->rows(), 1);
        set(w, "TxtCsk", "A");
        w->Command2_Click();
        QCOMPARE(w->grid(5)->rows(), 2);
        QCOMPARE(w->grid(6)->rows(), 3);  // the forward, then the payer row tied to no item
        QCOMPARE(w->grid(6)->textMatrix(1, 1), QStringLiteral("7/2"));
        QCOMPARE(w->grid(6)->textMatrix(2, 1), QString());
        w->CmdB_Click(22);
        QCOMPARE(QFileInfo(opened_.value(0)).fileName(), QStringLiteral("Eltereslista0.xls"));
        w->Command5_Click();
        QCOMPARE(QFileInfo(opened_.value(1)).fileName(), QStringLiteral("BankiKivonatLista0.xls"));
        QCOMPARE(prompts.texts(), QStringList());
        // the client box finds clients on Ctrl+Enter
        test::ex(
            "INSERT INTO ugyfel (UGKOD, UGNEV, UGISZAM, UGVAROS, UGUTCA, torolt) VALUES (50, 'Kiss Anna', "
            "'9021', 'Győr', 'Fő u. 1.', 0)");
        auto* client = w->form().as<TobboszlopKombo>(QStringLiteral("CmbBoxÜT"));
        QVERIFY(client);
        client->setText(QStringLiteral("kiss"));
        qint16 key = 13, shift = 2;
        emit client->keyDown(key, shift);
        QCOMPARE(client->listCount(), 1);
        QCOMPARE(client->list(0, 3).toInt(), 50);
        // "Bizt nevek": the payer list's insurer names made uniform, the progress bar gone after
        test::ex("UPDATE D_BefizetokOsszevontLista SET biztosito = '1', kitoltesdatuma = ?",
                 {QDate(2014, 4, 1)});
        w->CmdB_Click(23);
        QCOMPARE(prompts.texts(), QStringList({"A feldolgozás elkészült!"}));
        QCOMPARE(count("D_BefizetokOsszevontLista", "biztosito = 'Allianz Hungária Biztosító Zrt.'"),
                 count("D_BefizetokOsszevontLista"));
        QVERIFY(!w->findChild<QWidget*>(QStringLiteral("prbJelzo"))->isVisible());
    }

    // The older window's items by value date, each showing its cheque number; a class-3 item brings
    // back the money of a cheque chosen from those forwarded, a class-2 item needs a known cheque
    // number; a payer row's name comes into the payee field and, for class 4, "Átír" writes the
    // typed payee back into the row.
    // Each window's button indices: the older window's end at 23, a higher one runs nothing there;
    // the newer window has "Bizt nevek javítása" (23), with no action.
    void buttonIndicesOfEachWindow() {
        test::ScriptedPrompter prompts;
        FoAblak& main = FoAblak::peldany();
        main.entry(QStringLiteral("BankiOsszevezetes"))->trigger();
        auto* older = qobject_cast<BankWindow*>(main.openWindow(BankWindow::formName(BankWindowKind::Older)));
        QVERIFY(older);
        for (int index = 24; index <= 30; ++index) older->CmdB_Click(index);
        QCOMPARE(prompts.texts(), QStringList());
        main.entry(QStringLiteral("mnuBankKezeles"))->trigger();
        auto* newer = qobject_cast<BankWindow*>(main.openWindow(BankWindow::formName(BankWindowKind::Newer)));
        QVERIFY(newer);
        QPushButton* names = newer->button(23);
        QVERIFY(names);
        QCOMPARE(names->text(), QStringLiteral("Bizt nevek javítása"));
        const QStringList before = prompts.texts();
        newer->CmdB_Click(23);
        QCOMPARE(prompts.texts(), before);
    }

    // The older window: showing the forwarding tab reads the batch list again; its amount field
    // filters what is typed as a number field does.
    void olderWindowBatchTabAndAmountTyping() {
        FoAblak& main = FoAblak::peldany();
        main.entry(QStringLiteral("BankiOsszevezetes"))->trigger();
        auto* w = qobject_cast<BankWindow*>(main.openWindow(BankWindow::formName(BankWindowKind::Older)));
        QVERIFY(w);
        QCOMPARE(w->grid(7)->rows(), 1);
        test::ex(
            "INSERT INTO D_BefizetokOsszevontLista (oszlop2, Tipus, dijeloleg, tovabbutal, tovabbutaldatum) "
            "VALUES ('A', 2, 1000, 4, ?)",
            {QDate(2014, 4, 1)});
        w->tabs()->setCurrentIndex(3);
        QCOMPARE(w->grid(7)->rows(), 2);
        QCOMPARE(w->grid(7)->textMatrix(1, 0), QStringLiteral("4"));
        w->tabs()->setCurrentIndex(0);
        test::ScriptedPrompter prompts;  // a dropped character is said so
        auto* field = w->form().as<QLineEdit>(QStringLiteral("txtOsszeg(1)"));
        QVERIFY(field);
        for (const auto& [typed, kept] :
             {std::pair{"12,5", "12.5"}, std::pair{"1.2.", "1.2"}, std::pair{"5-", "5"}}) {
            field->clear();
            QTest::keyClicks(field, QString::fromUtf8(typed));
            QCOMPARE(field->text(), QString::fromUtf8(kept));
        }
    }

    void olderWindowItems() {
        test::ex(
            "INSERT INTO szotar (AZON, TKOD, KOD, NEV, ERTEK) VALUES (62, '8', 'CST', 'Csekk továbbítás', "
            "2)");
        test::ex(
            "INSERT INTO szotar (AZON, TKOD, KOD, NEV, ERTEK) VALUES (61, '8', 'CSV', 'Csekk vissza', 3)");
        test::ex("INSERT INTO szotar (AZON, TKOD, KOD, NEV, ERTEK) VALUES (64, '8', 'KIF', 'Kifizetés', 4)");
        const qint64 s = test::addStatement(1, QStringLiteral("7"), QDate(2014, 4, 1));
        const qint64 out = test::addItem(s, 1, -5000, 62, QDate(2014, 4, 9));
        test::addItem(s, 2, 100, 40, QDate(2014, 4, 2));
        test::ex(
            "INSERT INTO D_BefizetokOsszevontLista (oszlop2, szerzodoneve, modozat, elutaltosszeg, FELAD) "
            "VALUES ('3123456789012', 'Kiss Anna', 'GFB', 5000, ?)",
            {out});
        test::ex(
            "INSERT INTO D_BefizetokOsszevontLista (oszlop2, szerzodoneve, dijeloleg) VALUES ('P-9', "
            "'Tóth Ede', 800)");
        FoAblak& main = FoAblak::peldany();
        main.entry(QStringLiteral("BankiOsszevezetes"))->trigger();
        auto* w = qobject_cast<BankWindow*>(main.openWindow(BankWindow::formName(BankWindowKind::Older)));
        QVERIFY(w);
        QCOMPARE(w->grid(1)->rows(), 3);
        QCOMPARE(w->grid(1)->textMatrix(1, 1), QStringLiteral("2"));
        QCOMPARE(w->grid(1)->textMatrix(2, 1), QStringLiteral("1"));
        w->grid(1)->setRow(2);
        w->FGData_RowColChange(1);
        QCOMPARE(w->form().value(QStringLiteral("TxtCsekk")).toString(), QStringLiteral("3123456789012"));
        w->grid(1)->setRow(1);
        w->FGData_RowColChange(1);
        QCOMPARE(w->form().value(QStringLiteral("TxtCsekk")).toString(), QStringLiteral("-"));

        test::ScriptedPrompter prompts;
        // class 3: the cheque forwarded before is offered; without a choice nothing is stored
        w->CmdB_Click(5);
        set(w, "txtErteknap", "2014.04.10");
        typeAmount(w, 5000);
        choose(w, "CmbJogcím", QStringLiteral("Csekk vissza"));
        auto* cheques = w->form().as<QComboBox>(QStringLiteral("CmbCsekk"));
        QCOMPARE(cheques->count(), 1);
        QCOMPARE(cheques->itemText(0), QStringLiteral("3123456789012 - 5000"));
        QVERIFY(!cheques->isHidden());
        w->CmdB_Click(8);
        QCOMPARE(prompts.texts(), QStringList({QStringLiteral("Hibás csekkszám nincs kiválasztva!")}));
        QCOMPARE(count("D_BankSzamlaDijszedeshez"), 2);
        cheques->setCurrentIndex(0);
        QCOMPARE(w->form().as<QLabel>(QStringLiteral("Lbl(17)"))->text(), QStringLiteral("Kiss Anna GFB"));
        prompts.clear();
        w->CmdB_Click(8);
        QCOMPARE(prompts.texts(), QStringList());
        const qint64 back = one("SELECT MAX(ID) FROM D_BankSzamlaDijszedeshez").toLongLong();
        QCOMPARE(count("D_BefizetokOsszevontLista",
                       "BANKKIVONATID = ? AND dijeloleg = 5000 AND oszlop2 = '3123456789012'", {back}),
                 1);
        // class 2 with a cheque number no payer has
        w->CmdB_Click(5);
        set(w, "txtErteknap", "2014.04.10");
        typeAmount(w, -300);
        choose(w, "CmbJogcím", QStringLiteral("Csekk továbbítás"));
        set(w, "TxtCsekk", "9999999999999");
        emit w->form().as<QLineEdit>(QStringLiteral("TxtCsekk"))->editingFinished();
        w->CmdB_Click(8);
        QCOMPARE(prompts.texts(), QStringList({QStringLiteral("Érvénytelen csekkszám!")}));
        QCOMPARE(count("D_BankSzamlaDijszedeshez"), 3);
        w->CmdB_Click(4);
        // class 4: the clicked payer row's name and amount in the fields, the typed payee written back
        w->CmdB_Click(5);
        choose(w, "CmbJogcím", QStringLiteral("Kifizetés"));
        Racs* payers = w->grid(4);
        int ede = 1;
        while (ede < payers->rows() && payers->textMatrix(ede, 3) != QStringLiteral("Tóth Ede")) ++ede;
        QVERIFY(ede < payers->rows());
        payers->setRow(ede);
        w->FGData_RowColChange(4);
        QCOMPARE(w->form().value(QStringLiteral("TxtNév")).toString(), QStringLiteral("Tóth Ede"));
        QCOMPARE(w->form().value(QStringLiteral("TxtKimenő")).toString(), payers->textMatrix(ede, 7));
        set(w, "TxtNév", "Szabó Béla");
        set(w, "TxtKimenő", "300");
        w->CmdB_Click(18);
        QCOMPARE(payers->textMatrix(ede, 3), QStringLiteral("Szabó Béla"));
        QCOMPARE(payers->textMatrix(ede, 7), QStringLiteral("300"));
    }

    // The older window's item changed here while another clerk stored its value date: the store is
    // refused with the question that keeps the typing; Yes reads the item again, keeps the typed
    // amount over it and stores both.
    void olderWindowItemChangedMeanwhile() {
        const qint64 s = test::addStatement(1, QStringLiteral("7"), QDate(2014, 4, 1));
        const qint64 item = test::addItem(s, 1, 100, 40, QDate(2014, 4, 2));
        FoAblak& main = FoAblak::peldany();
        main.entry(QStringLiteral("BankiOsszevezetes"))->trigger();
        auto* w = qobject_cast<BankWindow*>(main.openWindow(BankWindow::formName(BankWindowKind::Older)));
        QVERIFY(w);
        w->grid(1)->setRow(1);
        w->FGData_RowColChange(1);
        QCOMPARE(w->chosenItem(), item);
        test::ScriptedPrompter prompts;
        w->CmdB_Click(6);
        typeAmount(w, 150);
        {
            db::Connection other;
            other.open(test::fo().connectionText());
            other.execute(QStringLiteral("UPDATE D_BankSzamlaDijszedeshez SET Erteknap = ?, %1 WHERE ID = ?")
                              .arg(db::rowVersionBump()),
                          {QDate(2014, 4, 5), item});
        }
        prompts.answer(Answer::Yes);
        w->CmdB_Click(8);
        QCOMPARE(prompts.texts(),
                 QStringList{reloadKeepingEditsQuestion(QStringLiteral("%1 számú banktétel").arg(item))});
        QCOMPARE(w->state(), 0);
        QCOMPARE(one("SELECT Osszeg FROM D_BankSzamlaDijszedeshez WHERE ID = ?", {item}).toDouble(), 150.0);
        QCOMPARE(one("SELECT Erteknap FROM D_BankSzamlaDijszedeshez WHERE ID = ?", {item}).toDate(),
                 QDate(2014, 4, 5));
    }

    // The older window's payer list of an item forwarding more payers than a screen shows: in a
    // shown window its first screen comes first and the rest after the paint, each rest row marked
    // and ticked as the first ones, the row chosen meanwhile kept, the marked total summed over all
    // of them; the same as the list filled at once in a window that is not on the screen.
    void olderPayerListInParts() {
        constexpr int kPayers = 150;
        test::ex(
            "INSERT INTO szotar (AZON, TKOD, KOD, NEV, ERTEK) VALUES (24, '8', 'TU', 'Továbbutalás', 1)");
        const qint64 s = test::addStatement(1, QStringLiteral("7"), QDate(2014, 4, 1));
        const qint64 out = test::addItem(s, 1, -1, 24, QDate(2014, 4, 9));
        double forwarded = 0;
        for (int i = 0; i < kPayers; ++i) {
            // names that repeat, so that the rows of one name keep the order of their keys
            test::ex(
                "INSERT INTO D_BefizetokOsszevontLista (oszlop2, szerzodoneve, biztosito, elutaltosszeg, "
                "FELAD, Tipus) VALUES (?, ?, 'Allianz', ?, ?, 2)",
                {QStringLiteral("P%1").arg(i, 3, 10, QLatin1Char('0')),
                 QStringLiteral("Ügyfél %1").arg((i * 7) % 40), 100 + i, out});
            forwarded += 100 + i;
        }
        FoAblak& main = FoAblak::peldany();
        main.entry(QStringLiteral("BankiOsszevezetes"))->trigger();
        auto* w = qobject_cast<BankWindow*>(main.openWindow(BankWindow::formName(BankWindowKind::Older)));
        QVERIFY(w);
        main.show();
        QVERIFY(test::waitExposed(w));
        const auto browse = [w] {
            w->grid(1)->setRow(1);
            w->FGData_RowColChange(1);
        };
        browse();  // shows the payer area
        Racs* payers = w->grid(4);
        QTRY_VERIFY(payers->isVisible());
        browse();
        QCOMPARE(payers->rows(), payers->fixedRows() + kRacsElsoKepernyo);
        const QString outgoing = w->form().value(QStringLiteral("TxtKimenő")).toString();
        payers->setRow(5);
        QTRY_COMPARE(payers->rows(), payers->fixedRows() + kPayers);
        QCOMPARE(payers->row(), 5);
        QVERIFY(payers->cellHasPicture(kPayers, 1));
        QCOMPARE(payers->textMatrix(kPayers, 6), QStringLiteral("A"));
        QCOMPARE(w->markedTotal(), forwarded);
        const QVector<QStringList> inParts = cellsOf(payers);
        main.hide();
        browse();
        QCOMPARE(payers->rows(), payers->fixedRows() + kPayers);
        QCOMPARE(cellsOf(payers), inParts);
        QCOMPARE(w->markedTotal(), forwarded);
        QCOMPARE(w->form().value(QStringLiteral("TxtKimenő")).toString(), outgoing);
    }

    // The first-premium window's cheque balance list of more cheques than a screen shows: the
    // first screen first, the rest after the paint, in the list's order; the shared result set
    // holds the whole list once it is in; the same as the list filled at once.
    void chequeBalanceListInParts() {
        constexpr int kCheques = 130;
        const qint64 s = test::addStatement(1, QStringLiteral("K1"), QDate(2014, 3, 3));
        const qint64 in = test::addItem(s, 1, 1000, 26, QDate(2014, 3, 3));
        for (int i = 0; i < kCheques; ++i) {
            const QString cheque = QStringLiteral("CS-%1").arg(i, 3, 10, QLatin1Char('0'));
            test::addPayment(in, cheque, 1000 + i, QStringLiteral("D"));
            // a third of them with a contract: those come after the cheques without one, by name
            if (i % 3 == 0) {
                test::ex("INSERT INTO ugyfel (UGKOD, UGNEV) VALUES (?, ?)",
                         {1000 + i, QStringLiteral("Ügyfél %1").arg((i * 7) % 20)});
                test::ex("INSERT INTO Szerzek (\"Szerződéssorszám\", EDCsekk, SZERZODO) VALUES (?, ?, ?)",
                         {1000 + i, cheque, 1000 + i});
            }
        }
        FoAblak& main = FoAblak::peldany();
        main.entry(QStringLiteral("mnuBankKezeles"))->trigger();
        auto* w =
            qobject_cast<NewerBankWindow*>(main.openWindow(BankWindow::formName(BankWindowKind::Newer)));
        QVERIFY(w);
        main.show();
        QVERIFY(test::waitExposed(w));
        w->tabs()->setCurrentIndex(2);
        Racs* list = w->grid(5);
        QTRY_VERIFY(list->isVisible());
        w->Command2_Click();
        QCOMPARE(list->rows(), list->fixedRows() + kRacsElsoKepernyo);
        list->setRow(3);
        QTRY_COMPARE(list->rows(), list->fixedRows() + kCheques);
        QCOMPARE(list->row(), 3);
        QCOMPARE(munkamenet().MegosztottRekordhalmaz.recordCount(), kCheques);
        const QVector<QStringList> inParts = cellsOf(list);
        main.hide();
        w->Command2_Click();
        QCOMPARE(cellsOf(list), inParts);
        const db::ResultSet whole = chequeBalanceList(test::fo(), {});
        QCOMPARE(whole.recordCount(), kCheques);
        for (int r = 0; r < kCheques; ++r)
            QCOMPARE(list->textMatrix(r + 1, 4), whole.at(r, QStringLiteral("csekkazon")).toString());
        QCOMPARE(munkamenet().MegosztottRekordhalmaz.recordCount(), kCheques);
    }

    // Leaving the breakdown's cheque field: an online sale's offer, a tariff-service cheque (on
    // the loopback server), damaged replies of the service (a clear message, no field changed, no
    // crash), and leaving the policy field.
    void chequeLookUps() {
        FoAblak& main = FoAblak::peldany();
        main.entry(QStringLiteral("mnuBankKezeles"))->trigger();
        auto* w =
            qobject_cast<NewerBankWindow*>(main.openWindow(BankWindow::formName(BankWindowKind::Newer)));
        QVERIFY(w);
        test::ScriptedPrompter prompts;
        auto field = [w](const char* n) { return w->form().value(QString::fromUtf8(n)).toString(); };
        auto leave = [&](const char* cheque) {
            set(w, "txtBankR_csekkazon", QString::fromUtf8(cheque));
            w->txtBankR_csekkazon_LostFocus();
        };
        const QString gar =
            one("SELECT \"BiztosítóNeve\" FROM \"főbiztosító\" WHERE \"RövidNév\" = 'GAR'").toString();
        QVERIFY(!gar.isEmpty());

        munkamenet().HarmadikKapcsolat = onlineSales();
        db::Connection& online = *munkamenet().HarmadikKapcsolat;
        const char* insert =
            "INSERT INTO L_Forg2 (ID, ftlid, Rendszam, kszerznev, kszerzcimirsz, kszerzcimvaros, "
            "kszerzcimkozternev, kszerzcimkozterjelleg, kszerzcimkozterhsz, kAjszam, kbiztkod, kdijeloleg, "
            "cszerznev) VALUES (?, ?, 'ABC-123', 'Tóth Ede', '9021', 'Győr', 'Fő', 'utca', '2.', 'AJ-9', "
            "'24', "
            "'15000', 'Casco Cili')";
        online.execute(QString::fromUtf8(insert), {1, 1234567});
        online.execute(QString::fromUtf8(insert), {2, 400});
        leave("3AA021234567");
        QCOMPARE(field("txtBankR_rendszam"), QStringLiteral("ABC-123"));
        QCOMPARE(field("txtBankR_Utca"), QStringLiteral("Fő utca 2."));
        QCOMPARE(field("cmbBankR_szerzodo"), QStringLiteral("Tóth Ede"));
        QCOMPARE(field("cmbBankR_biztosito"), gar);
        QCOMPARE(field("cmbBankR_modozat"), QStringLiteral("kötelező"));
        QCOMPARE(field("txtBankR_Ajanlatszam"), QStringLiteral("AJ-9"));
        QCOMPARE(field("txtBankR_Osszeg"), QStringLiteral("15000"));
        leave("3AA011234567");
        QCOMPARE(field("cmbBankR_szerzodo"), QStringLiteral("Casco Cili"));
        QCOMPARE(field("cmbBankR_modozat"), QStringLiteral("casco"));
        set(w, "txtBankR_rendszam", QStringLiteral("X"));
        for (const char* none : {"3AA031234567", "3AA020000400", "3AA02abcdefg"}) {
            leave(none);
            QCOMPARE(field("txtBankR_rendszam"), QStringLiteral("X"));
        }
        munkamenet().HarmadikKapcsolat.reset();

        test::ReplyServer server;
        munkamenet().TarifaOldalUrl = server.url(QStringLiteral("/tarifa/index.php?"));
        const QByteArray reply = QByteArrayLiteral(
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?><SOAP-ENV:Envelope "
            "xmlns:SOAP-ENV=\"http://schemas.xmlsoap.org/soap/envelope/"
            "\"><SOAP-ENV:Body><ns1:getCsekk_AdatResponse "
            "xmlns:ns1=\"urn:QVTarifa_Doc_DownloadControllerwsdl\"><return><Status>Sikeres csekk adat "
            "lekérés!</Status><Status_code>0</Status_code><Nev>Kovács "
            "Anna</Nev><Irsz>1111</Irsz><Varos>Budapest"
            "</Varos><Cim>Fő utca "
            "1.</Cim><Rendszam>XYZ-987</Rendszam><Ajanlatszam>K123</Ajanlatszam><Elso_dij>"
            "12000</Elso_dij></return></ns1:getCsekk_AdatResponse></SOAP-ENV:Body></SOAP-ENV:Envelope>");
        server.answer(reply);
        leave("4240312345678");
        QVERIFY(server.lastRequest().body.contains("1234567"));
        QCOMPARE(prompts.texts(), QStringList());
        QCOMPARE(field("txtBankR_rendszam"), QStringLiteral("XYZ-987"));
        QCOMPARE(field("cmbBankR_szerzodo"), QStringLiteral("Kovács Anna"));
        QCOMPARE(field("cmbBankR_biztosito"), gar);
        QCOMPARE(field("cmbBankR_modozat"), QStringLiteral("lakás"));
        QCOMPARE(field("txtBankR_Osszeg"), QStringLiteral("12000"));
        server.answer(reply);
        leave("4249912345678");
        QCOMPARE(field("cmbBankR_modozat"), QStringLiteral("egyéb"));

        // damaged replies, by a fixed seed: each either fills the fields or leaves them as they
        // were with a message
        QRandomGenerator random(28);
        prompts.answerAlways(Answer::No);  // a damaged reply's retry question, if one asks
        for (int round = 0; round < 25; ++round) {
            QByteArray bad = reply;
            if (round % 3 == 0) bad.truncate(int(random.bounded(reply.size())));
            for (int k = 0; k < 1 + round % 6; ++k)
                bad[int(random.bounded(bad.size() > 0 ? bad.size() : 1))] = char(random.bounded(256));
            set(w, "txtBankR_rendszam", QStringLiteral("X"));
            prompts.clear();
            server.answer(bad);
            leave("4240312345678");
            if (field("txtBankR_rendszam") == QLatin1String("X")) QVERIFY(!prompts.texts().isEmpty());
        }
        server.reset();
        prompts.clear();

        // leaving the policy field: a recorded contract's holdings, the insurer's own name
        test::ex("INSERT INTO biztosit (BiztKod, BiztNeve) VALUES (5, 'Allianz')");
        test::ex(
            "INSERT INTO ugyfel (UGKOD, UGNEV, UGISZAM, UGVAROS, UGUTCA, torolt) VALUES (50, 'Kiss Anna', "
            "'9021', 'Győr', 'Fő u. 1.', 0)");
        test::ex(
            "INSERT INTO szerzek (\"Szerződéssorszám\", KTVSZAM, BIZTOSIT, SZERZODO, RENDSZAM) VALUES "
            "(1, 'KTV-1', 5, 50, 'QQQ-111')");
        set(w, "txtBankR_Ktvszam", QStringLiteral("KTV-1"));
        w->contractNumberLookUp(true);
        QCOMPARE(field("txtBankR_rendszam"), QStringLiteral("QQQ-111"));
        QCOMPARE(field("cmbBankR_biztosito"), QStringLiteral("Allianz"));
        QCOMPARE(field("cmbBankR_szerzodo"), QStringLiteral("Kiss Anna"));
        QCOMPARE(prompts.texts(), QStringList());
    }
};

QTEST_MAIN(TestBankWindows)
#include "tst_bankwindows.moc"
