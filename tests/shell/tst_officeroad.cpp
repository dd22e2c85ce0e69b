// A new office's first day through the real windows, offscreen, on a fresh database, as the
// administrator the first start creates: the login, the master data (insurer, mode, agent), a
// client, a contract stored, changed and opened again, paper commission, a statement layout made
// in its window and a statement loaded, the posting and the closing, every agent statement and a
// holdings list as PDF, a Brokka file; then the second half: the documents page on a fresh
// database, the bank, account and company data, an invoice and its credit note printed, the first
// document type and a fax filed on the contract, a fleet, the in-force list loaded by a first
// profile made in its window, stationery defined, taken in and issued, cheque forms, a bank item
// broken down and forwarded to the insurer's file, the post office's file loaded, the holdings per
// agent of two agents, the chart, a new user with the contracts menu from the rights window, a
// backup, and the new user's own login. The windows are opened from the main window's menu and
// driven by their controls; no step writes a row of its own: each checks what the windows stored
// and what they show before the next one starts; the first step that fails ends the road.
#include "../reports/pdftext.h"
#include "admin/backupwindow.h"
#include "admin/folderchoice.h"
#include "admin/grantfields.h"
#include "admin/grantwindow.h"
#include "clients/clienteditor.h"
#include "commission/closing/closingwindow.h"
#include "commission/closing/statementspanel.h"
#include "commission/entry/entrywindow.h"
#include "commission/import/itemlistpanel.h"
#include "commission/import/itemlists.h"
#include "commission/import/statementlayout.h"
#include "commission/import/statementwindow.h"
#include "common/rules/listexport.h"
#include "common/rules/session.h"
#include "common/rules/workstation.h"
#include "common/widgets/amountfield.h"
#include "common/widgets/formbuilder.h"
#include "common/widgets/grid.h"
#include "common/widgets/modal.h"
#include "common/widgets/multicombo.h"
#include "common/widgets/windowclose.h"
#include "contracts/brokka/brokkawindow.h"
#include "contracts/documents/faxinbox.h"
#include "contracts/editor/contracteditor.h"
#include "contracts/editor/documentspage.h"
#include "db/connection.h"
#include "db/connectiontext.h"
#include "db/paths.h"
#include "db/schema.h"
#include "documents/types/typeswindow.h"
#include "fleets/fleetwindow.h"
#include "insurerlists/inforcewindow.h"
#include "invoicing/codetablewindow.h"
#include "invoicing/companywindow.h"
#include "invoicing/invoiceeditor.h"
#include "invoicing/invoicewindow.h"
#include "invoicing/register/registerwindow.h"
#include "layoutcheck.h"
#include "lists/statisticswindow.h"
#include "logintestkit.h"
#include "masterdata/agenteditor.h"
#include "masterdata/insurerwindow.h"
#include "masterdata/modewindow.h"
#include "payments/bank/bankwindow.h"
#include "payments/bank/newerbankwindow.h"
#include "payments/bank/statementpanel.h"
#include "payments/cheques/chequewindows.h"
#include "payments/cheques/pendinglistpanel.h"
#include "reports/holdingswindow.h"
#include "reports/reportoutput.h"
#include "reports/reportwindow.h"
#include "scriptedprompter.h"
#include "shell/firststart.h"
#include "shell/loginprofile.h"
#include "shell/loginwindow.h"
#include "shell/mainwindow.h"
#include "shell/menutable.h"
#include "shell/programexit.h"
#include "shell/registration.h"
#include "shell/secretstore.h"
#include "shell/startup.h"
#include "stationery/intakewindow.h"
#include "stationery/issuewindow.h"
#include "stationery/typewindow.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPainter>
#include <QPdfWriter>
#include <QPointer>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QStringEncoder>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

namespace tst_officeroad {

using namespace kelvora;
using namespace kelvora::masterdata;

namespace {

template <typename W>
W* opened(const QString& form) {
    QWidget* w = FoAblak::instance()->openForm(form);
    return dynamic_cast<W*>(w);
}

// A window opened by its main-menu entry, as the user does; nothing when the entry is out of reach.
template <typename W>
W* fromMenu(const char* entry, const QString& form) {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);  // the windows closed before
    FoAblak* main = FoAblak::instance();
    if (!main->isReachable(QString::fromUtf8(entry))) return nullptr;
    main->entry(QString::fromUtf8(entry))->trigger();
    QApplication::processEvents();
    return dynamic_cast<W*>(main->openWindow(form));
}

// Leaves a field as the user does with the Tab key: its focus-out handler runs.
void leave(QWidget* w) {
    QFocusEvent out(QEvent::FocusOut);
    QApplication::sendEvent(w, &out);
}

// The report window the last print opened, printing to a PDF file of `path`.
reports::Nyomtat* reportWindowTo(const QString& path) {
    auto* n = qobject_cast<reports::Nyomtat*>(FoAblak::instance()->openWindow(QStringLiteral("Nyomtat")));
    if (!n) return nullptr;
    n->printer()->setOutputFormat(QPrinter::PdfFormat);
    n->printer()->setOutputFileName(path);
    return n;
}

// Closes a feature window as the user does: its frame in the main window's working area.
void closeForm(QWidget* w) {
    for (QWidget* p = w; p; p = p->parentWidget())
        if (auto* sub = qobject_cast<QMdiSubWindow*>(p)) {
            sub->close();
            return;
        }
    w->close();
}

void choose(QComboBox* box, const QString& text) {
    const int i = box->findText(text, Qt::MatchStartsWith);
    QVERIFY2(i >= 0, qPrintable(text));
    box->setCurrentIndex(i);
    Q_EMIT box->activated(i);
}

void pick(TobboszlopKombo* box, const QString& text) {
    const int i = box->findText(text);
    QVERIFY2(i >= 0, qPrintable(text));
    box->setListIndex(i);
}

void press(QWidget* button) {
    auto* b = qobject_cast<QAbstractButton*>(button);
    QVERIFY(b);
    QVERIFY2(b->isVisible() && b->isEnabled(), qPrintable(b->objectName()));
    QTest::mouseClick(b, Qt::LeftButton);
}

// Types into a picker and fills it with Ctrl+Enter, as a user does.
void typeIntoPicker(TobboszlopKombo* box, const QString& text) {
    box->lineEdit()->setFocus();
    QApplication::processEvents();  // entering a picker may select its text: typing replaces it
    box->lineEdit()->insert(text);  // typed (keyClicks knows no accented letters)
    QTest::keyClick(box->lineEdit(), Qt::Key_Control, Qt::ControlModifier);
    QTest::keyClick(box->lineEdit(), Qt::Key_Return, Qt::ControlModifier);
}

}  // namespace

class TestOfficeRoad : public QObject {
    Q_OBJECT
    QTemporaryDir dir_;
    std::unique_ptr<db::Connection> db_;

    frmLogin* loginWindow() {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* l = qobject_cast<frmLogin*>(w); l && l->isVisible()) return l;
        return nullptr;
    }
    QVariant scalar(const QString& sql, const QVariantList& values = {}) { return db_->scalar(sql, values); }
    int count(const QString& table) { return scalar("SELECT COUNT(*) FROM " + table).toInt(); }

    // The program's own first start (the embedded database) or a new server database, then the
    // login window with the administrator's first password.
    void firstStartAndLogin() {
        db_ = test::firstStartDatabase(QStringLiteral("Első jelszó"));
        QCOMPARE(count("Biztosit WHERE BiztKod > 0"), 0);
        QCOMPARE(count("szerzek"), 0);
        QVERIFY(Main(QString()));
        frmLogin* login = loginWindow();
        QVERIFY(login);
        QCOMPARE(login->txtUserName->text(), QStringLiteral("admin"));
        login->txtPassword->setText("Első jelszó");
        QTest::mouseClick(login->cmdOK, Qt::LeftButton);
        QVERIFY(!loginWindow());
        FoAblak* main = FoAblak::instance();
        QVERIFY(main && main->isVisible());
        test::lookWithoutDrawing(main);  // the road reads its windows, it never looks at a drawn one
        QCOMPARE(main->statusPanel(2), QStringLiteral("Bejelentkezett felhasználó: Rendszergazda"));
        QVERIFY(munkamenet().JogSzint > 2);
        for (const char* entry : {"BRögz", "ModRögz", "ÜkMódosítás", "ÜgyfMódosító", "Modosito", "JutRögz",
                                  "FloppJut", "Zaras", "mnuAllList"})
            QVERIFY2(main->isReachable(QString::fromUtf8(entry)), entry);
    }

    // The insurer "Generali Budapest" of the main insurer GEN.
    void insurer() {
        test::ScriptedPrompter p;
        p.answerAlways(kelvora::Answer::Yes);  // the road answers each question Yes
        auto* w = opened<BiztRogz>(QStringLiteral("BiztRögz"));
        QVERIFY(w);
        QTest::mouseClick(w->CmdB[BiztRogz::Uj], Qt::LeftButton);
        QVERIFY(w->szerkeszt());
        pick(w->FőBizt, QStringLiteral("Generali-Providencia Biztosító Zrt."));
        w->BNeve->setText(QStringLiteral("Generali Budapest"));
        w->BCíme->setText(QStringLiteral("1066 Budapest, Teréz krt. 42."));
        QTest::mouseClick(w->CmdB[BiztRogz::Rogzites], Qt::LeftButton);
        QVERIFY2(p.requests().isEmpty(), qPrintable(p.texts().join('|')));
        QVERIFY(!w->szerkeszt());
        const db::ResultSet r = db_->query("SELECT BiztKod, \"Főbiztosító\" FROM Biztosit WHERE BiztNeve = ?",
                                           {QStringLiteral("Generali Budapest")});
        QCOMPARE(r.recordCount(), 1);
        QCOMPARE(r.at(0, 1).toString(), QStringLiteral("GEN"));
        insurerKey_ = r.at(0, 0).toInt();
        closeForm(w);
    }

    // The mode "Lakásbiztosítás" of that insurer with 10 per cent commission.
    void mode() {
        test::ScriptedPrompter p;
        p.answerAlways(kelvora::Answer::Yes);  // the road answers each question Yes
        using W = FrmModozatRogz;
        auto* w = opened<W>(QStringLiteral("frmMódozatRögz"));
        QVERIFY(w);
        QVERIFY(w->FGData[W::BiztositoRacs]->rows() >= 1);
        QTest::mouseClick(w->CmdB[W::Uj], Qt::LeftButton);
        QVERIFY(w->ujRekord());
        w->Megnevezés->setText(QStringLiteral("Lakásbiztosítás"));
        w->RövidNév->setText(QStringLiteral("LAK"));
        w->CmbTípus->setCurrentIndex(0);
        w->CmbÉvford->setCurrentIndex(0);
        w->Text1[0]->setText(QStringLiteral("10"));
        w->Text1[1]->setText(QStringLiteral("5"));
        w->cmbJutalekAlap->setCurrentIndex(5);
        QTest::mouseClick(w->CmdB[W::Rogzites], Qt::LeftButton);
        QVERIFY2(p.requests().isEmpty(), qPrintable(p.texts().join('|')));
        QVERIFY(!w->ujRekord());
        const db::ResultSet r = db_->query("SELECT MODBIZT, MODJUTKPRI FROM Modozat WHERE MODNEVE = ?",
                                           {QStringLiteral("Lakásbiztosítás")});
        QCOMPARE(r.recordCount(), 1);
        QCOMPARE(r.at(0, 0).toInt(), insurerKey_);
        QCOMPARE(r.at(0, 1).toDouble(), 10.0);
        QCOMPARE(w->Megnevezés->text(), QStringLiteral("Lakásbiztosítás"));
        closeForm(w);
    }

    // An agent made in the agents' window: its key.
    int newAgent(const QString& name, const QString& code) {
        test::ScriptedPrompter p;
        p.answerAlways(kelvora::Answer::Yes);  // the road answers each question Yes
        auto* w = opened<UkModosit>(QStringLiteral("ÜkMódosít"));
        if (!w) return 0;
        QTest::mouseClick(w->CmdB[1], Qt::LeftButton);
        if (w->Allapot != 1 || !w->UjUzletkoto) return 0;
        w->ÜkNév->setText(name);
        w->ÜkKód->setText(code);
        // a classic agent (the window's first system) is paid its rate of the commission received
        w->ÁltJut->setText(QStringLiteral("100"));
        QTest::mouseClick(w->Rögz, Qt::LeftButton);
        const db::ResultSet r = db_->query("SELECT UKKOD, UKNEV FROM Uzkot WHERE \"ÜkKódRégi\" = ?", {code});
        const bool stored = p.requests().isEmpty() && w->Allapot == 0 && r.recordCount() == 1 &&
                            r.at(0, 1).toString().trimmed() == name &&
                            w->Kiválasztott->value().toInt() == r.at(0, 0).toInt();
        closeForm(w);
        return stored ? r.at(0, 0).toInt() : 0;
    }

    // The agent "Kovács Béla", code KB1, of the classic system at 100 per cent of the commission.
    void agent() {
        agentKey_ = newAgent(QStringLiteral("Kovács Béla"), QStringLiteral("KB1"));
        QVERIFY(agentKey_ > 0);
    }

    // A client made in the clients' window with an agent (found by `agentText`) at 100 per cent:
    // its key.
    int newClient(const QString& name, const QString& agentText, int agent) {
        test::ScriptedPrompter p;
        p.answerAlways(kelvora::Answer::Yes);  // the road answers each question Yes
        auto* w = opened<clients::frmUjUgyfelModosito>(QStringLiteral("frmUjUgyfelModosito"));
        if (!w) return 0;
        QTest::mouseClick(w->CmdB[0], Qt::LeftButton);
        if (w->Uzemmod != 1) return 0;
        w->Név->setText(name);
        w->CímIrSzám->setText(QStringLiteral("1111"));
        w->Üzletkötő[0]->setText(agentText);
        QTest::keyClick(w->Üzletkötő[0]->lineEdit(), Qt::Key_Return, Qt::ControlModifier);
        if (w->Üzletkötő[0]->value().toInt() != agent) return 0;
        w->Rész[0]->setText(QStringLiteral("100"));
        QTest::mouseClick(w->Command1, Qt::LeftButton);
        const db::ResultSet r = db_->query("SELECT UGKOD FROM Ugyfel WHERE UGNEV = ?", {name});
        const bool stored = p.texts().size() == 1 &&
                            p.lastText().startsWith(QStringLiteral("Az ügyfél kódja: ")) && w->Uzemmod == 0 &&
                            r.recordCount() == 1 && w->ÜgyfKód->text() == r.at(0, 0).toString();
        closeForm(w);
        return stored ? r.at(0, 0).toInt() : 0;
    }

    // The client "Ács Ádám" with the agent at 100 per cent.
    void client() {
        clientKey_ = newClient(QStringLiteral("Ács Ádám"), QStringLiteral("Kovács"), agentKey_);
        QVERIFY(clientKey_ > 0);
    }

    // A new home contract typed into the contract window from 2026.03.01: the client found by
    // `clientText`, its agent proposed for the first slot at 100 per cent; then stored.
    void enterContract(contracts::frmSzerzModosito* w, const QString& clientText, const QString& offer,
                       const QString& policy, const QString& premium, test::ScriptedPrompter& p) {
        press(w->vezerlo("Cmm(0)"));
        QVERIFY(w->allapot.UjSzerzodes);
        choose(w->v<QComboBox>("BiztositoCB"), QStringLiteral("Generali Budapest"));
        choose(w->v<QComboBox>("ModozatC"), QStringLiteral("LAK (Lakásbiztosítás)"));
        w->v<QLineEdit>("Kezdete")->setText(QStringLiteral("2026.03.01"));
        typeIntoPicker(w->v<TobboszlopKombo>("Szerződő"), clientText);
        QVERIFY(w->v<TobboszlopKombo>("ÜK1")->value().toInt() > 0);
        w->v<QLineEdit>("Jut1")->setText(QStringLiteral("100"));
        w->v<QLineEdit>("Ajánlatszám")->setText(offer);
        w->v<QLineEdit>("Kötvényszám")->setText(policy);
        w->v<QLineEdit>("ÉvesDíj")->setText(premium);
        press(w->vezerlo("Rögzítés"));  // a start this recent is not asked about as commission-free
        QVERIFY2(p.requests().isEmpty(), qPrintable(p.texts().join('|')));
    }

    // A new home contract of the client with the agent in the first slot at 100 per cent.
    void contractStored() {
        test::ScriptedPrompter p;
        p.answerAlways(kelvora::Answer::Yes);  // the road answers each question Yes
        auto* w = opened<contracts::frmSzerzModosito>(QStringLiteral("frmSzerzModosito"));
        QVERIFY(w);
        contract_ = w;
        enterContract(w, QStringLiteral("Ács"), QStringLiteral("900100"), QStringLiteral("K-900"),
                      QStringLiteral("120000"), p);
        QCOMPARE(w->v<TobboszlopKombo>("Szerződő")->value().toInt(), clientKey_);
        // the client's agent is proposed for the first slot
        QCOMPARE(w->v<TobboszlopKombo>("ÜK1")->value().toInt(), agentKey_);
        const db::ResultSet r = db_->query(
            "SELECT \"Szerződéssorszám\", SZERZODO, UZKOTO1, EDIJ, KEZDET FROM szerzek WHERE KTVSZAM = "
            "'K-900'");
        QVERIFY2(r.recordCount() == 1, qPrintable(p.texts().join('|')));
        contractKey_ = r.at(0, 0).toInt();
        QCOMPARE(r.at(0, 1).toInt(), clientKey_);
        QCOMPARE(r.at(0, 2).toInt(), agentKey_);
        QCOMPARE(r.at(0, 3).toDouble(), 120000.0);
        QCOMPARE(r.at(0, 4).toDate(), QDate(2026, 3, 1));
        QVERIFY(!w->allapot.UjSzerzodes);
        QCOMPARE(w->allapot.mod(), 0);
        QCOMPARE(w->allapot.szerzodesKulcs.toInt(), contractKey_);
        QCOMPARE(w->v<QLineEdit>("Kötvényszám")->text(), QStringLiteral("K-900"));
    }

    // The premium changed to 132000 as of the change date, stored with the earlier version kept.
    void contractChanged() {
        test::ScriptedPrompter p;
        p.answerAlways(kelvora::Answer::Yes);  // the road answers each question Yes
        auto* w = contract_.data();
        QVERIFY(w);
        press(w->vezerlo("Cmm(1)"));
        QCOMPARE(w->allapot.mod(), 1);
        w->v<QLineEdit>("ÉvesDíj")->setText(QStringLiteral("132000"));
        auto* changeDate = w->v<QLineEdit>("TxtModDat");
        QVERIFY(changeDate->isVisible());  // a change shows its change date
        changeDate->setText(QStringLiteral("2026.06.01"));
        press(w->vezerlo("Rögzítés"));
        QVERIFY2(p.requests().isEmpty(), qPrintable(p.texts().join('|')));
        QCOMPARE(w->allapot.mod(), 0);
        QCOMPARE(scalar("SELECT EDIJ FROM szerzek WHERE \"Szerződéssorszám\" = ?", {contractKey_}).toDouble(),
                 132000.0);
        QCOMPARE(scalar("SELECT EDIJ FROM d_szerzek_archiv WHERE \"Szerződéssorszám\" = ?", {contractKey_})
                     .toDouble(),
                 120000.0);
    }

    // The changed contract opened again in a new contract window from the menu: the stored premium,
    // and the version before the change in the version list, shown with its own premium.
    void contractReopened() {
        test::ScriptedPrompter p;
        p.answerAlways(kelvora::Answer::Yes);  // the road answers each question Yes
        closeForm(contract_.data());
        QApplication::processEvents();
        auto* w = opened<contracts::frmSzerzModosito>(QStringLiteral("frmSzerzModosito"));
        QVERIFY(w);
        contract_ = w;
        // searched by its policy number
        choose(w->v<QComboBox>("KerAdat"), QStringLiteral("Kötvényszám"));
        typeIntoPicker(w->v<TobboszlopKombo>("Keresendő"), QStringLiteral("K-900"));
        QVERIFY2(w->allapot.szerzodesKulcs.toInt() == contractKey_, qPrintable(p.texts().join('|')));
        QCOMPARE(w->v<QLineEdit>("Kötvényszám")->text(), QStringLiteral("K-900"));
        QCOMPARE(w->v<QLineEdit>("ÉvesDíj")->text(), QStringLiteral("132000"));
        auto* versions = w->v<QComboBox>("CmbPrev");
        QCOMPARE(versions->count(), 2);  // the live contract and the version before the change
        versions->setCurrentIndex(1);
        QCOMPARE(w->v<QLineEdit>("ÉvesDíj")->text(), QStringLiteral("120000"));
        versions->setCurrentIndex(0);
        QCOMPARE(w->v<QLineEdit>("ÉvesDíj")->text(), QStringLiteral("132000"));
        QCOMPARE(w->allapot.mod(), 0);
        QVERIFY2(p.requests().isEmpty(), qPrintable(p.texts().join('|')));
        closeForm(w);
    }

    // Commission from the insurer's paper note: 5000 on the contract for March.
    void paperCommission() {
        test::ScriptedPrompter p;
        p.answerAlways(kelvora::Answer::Yes);  // the road answers each question Yes
        auto* w = opened<commission::Jutalekrogzites>(QStringLiteral("Jutalékrögzítés"));
        QVERIFY(w);
        typeIntoPicker(w->Keresendő, QStringLiteral("K-900"));
        QVERIFY2(w->Ügyfélnév->text() == QStringLiteral("Ács Ádám"), qPrintable(p.texts().join('|')));
        w->JutalékAlap->setText(QStringLiteral("50000"));
        w->Jutalékkulcs->setText(QStringLiteral("10"));
        w->ÉrvényesTól->setText(QStringLiteral("2026.03.01"));
        w->ÉrvényesIg->setText(QStringLiteral("2026.03.31"));
        p.clear();
        QTest::mouseClick(w->Command1, Qt::LeftButton);
        QVERIFY2(p.requests().isEmpty(), qPrintable(p.texts().join('|')));
        const db::ResultSet r =
            db_->query("SELECT OSSZEG, KOTOTTE, \"SzerződésSorszáma\" FROM jutprinc WHERE KTVSZAM = 'K-900'");
        QCOMPARE(r.recordCount(), 1);
        QCOMPARE(r.at(0, 0).toDouble(), 5000.0);
        QCOMPARE(r.at(0, 1).toInt(), agentKey_);
        QCOMPARE(r.at(0, 2).toInt(), contractKey_);
        closeForm(w);
    }

    // The insurer's layout made in the statement window (tab-separated text: policy number, client,
    // base, rate, amount), then its statement of one item of 12000 loaded.
    void statementLayoutAndLoad() {
        using commission::import::StatementWindow;
        test::ScriptedPrompter p;
        p.answerAlways(kelvora::Answer::Yes);  // the road answers each question Yes
        auto* w = opened<StatementWindow>(QStringLiteral("Floppysjutalékok"));
        QVERIFY(w);
        QCOMPARE(w->FőBizt->count(), 0);
        w->insurerChooser = [](const QList<commission::import::StatementInsurer>&) -> std::optional<QString> {
            return QStringLiteral("GEN");
        };
        QTest::mouseClick(w->cmdUjLeiras, Qt::LeftButton);
        QCOMPARE(w->txtAdat[9]->text(), QStringLiteral("GEN"));
        const QStringList typed{"0",  "1",   "2",  "3",  "4",   "-1", "-1", "-1", "N",  "GEN",
                                "-1", "txt", "K",  "",   "tab", "-1", "-1", "-1", "-1", "",
                                "-1", "-1",  "-1", "-1", "N",   "-1", "-1", "N"};
        for (int i = 0; i < commission::import::kLayoutColumnCount; ++i) w->txtAdat[i]->setText(typed[i]);
        // closing the window with the layout typed and not stored asks first; No keeps both
        p.answer(Answer::No);
        closeForm(w);
        QCOMPARE(p.texts(), QStringList{elvetesKerdes()});
        QVERIFY(w->isVisible());
        QCOMPARE(w->txtAdat[11]->text(), QStringLiteral("txt"));
        p.clear();
        // a new office has no upload code for the shared layout server: the save offers no upload
        QTest::mouseClick(w->cmdRogzit, Qt::LeftButton);
        QCOMPARE(p.texts(), QStringList());
        p.clear();
        QCOMPARE(count("D_BiztJutalek_Param"), 1);
        QCOMPARE(w->FőBizt->currentData().toString(), QStringLiteral("GEN"));

        const QString path = dir_.filePath(QStringLiteral("gen.txt"));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("K-900\tAcs Adam\t120000\t10\t12000\r\n");
        f.close();
        w->fileChooser = [&](const QString&) -> std::optional<QString> { return path; };
        p.answer(Answer::No);
        QTest::mouseClick(w->Command4, Qt::LeftButton);
        QCOMPARE(count("D_BiztJutalek WHERE fobiztkod = 'GEN'"), 1);
        QCOMPARE(scalar("SELECT jutosszeg FROM D_BiztJutalek WHERE ktvszam = 'K-900'").toDouble(), 12000.0);
        // the summary of the loaded items: the insurer's one item, matched by the stored contract
        const Racs& summary = *w->lists->FGData[0];
        QCOMPARE(summary.rows(), 2);
        QCOMPARE(summary.textMatrix(1, 5).trimmed(), QStringLiteral("1"));
        QVERIFY2(summary.textMatrix(1, 3)
                     .remove(QRegularExpression(QStringLiteral("[^0-9]")))
                     .startsWith(QStringLiteral("12000")),
                 qPrintable(summary.textMatrix(1, 3)));
        QCOMPARE(summary.textMatrix(1, 4).remove(QRegularExpression(QStringLiteral("[^1-9]"))), QString());
        closeForm(w);
    }

    // The loaded item posted from the closing window: a received row of 12000 on the contract.
    void posting() {
        test::ScriptedPrompter p;
        p.answerAlways(kelvora::Answer::Yes);  // the road answers each question Yes
        auto* w = opened<commission::closing::ClosingWindow>(QStringLiteral("Zárás"));
        QVERIFY(w);
        closing_ = w;
        p.answer(Answer::Yes);
        press(w->Command4);
        QVERIFY2(p.texts().first().startsWith(QStringLiteral("Lekönyveli")), qPrintable(p.texts().join('|')));
        QCOMPARE(scalar("SELECT COUNT(*) FROM jutprinc WHERE KTVSZAM = 'K-900'").toInt(), 2);
        QCOMPARE(scalar("SELECT \"SzerződésSorszáma\" FROM jutprinc WHERE OSSZEG = 12000").toInt(),
                 contractKey_);
        // the posted item leaves the summary of the current items, and stays in the whole one
        QCOMPARE(commission::import::summaryRows(munkamenet().fo(), true).recordCount(), 0);
        QCOMPARE(commission::import::summaryRows(munkamenet().fo(), false).recordCount(), 1);
    }

    static QString period() { return QDate::currentDate().toString(QStringLiteral("yyyy.MM")); }

    // This month closed: the agent gets both commissions.
    void closing() {
        test::ScriptedPrompter p;
        p.answerAlways(kelvora::Answer::Yes);  // the road answers each question Yes
        auto* w = closing_.data();
        QVERIFY(w);
        // this month's closing: the commission was received today
        const QDate today = QDate::currentDate();
        const QDate monthEnd(today.year(), today.month(), today.daysInMonth());
        w->Text4->setText(
            monthEnd.toString(QStringLiteral("yyyy.MM.dd")));  // proposes a period: typed after it
        w->txtIdoszakEv->setText(QString::number(today.year()));
        w->txtIdoszakHo->setText(QString::number(today.month()));
        press(w->cmdJutSzamfejtes);
        QVERIFY2(
            !p.texts().isEmpty() && p.texts().first().startsWith(QStringLiteral("Lezárja a(z) ") + period()),
            qPrintable(p.texts().join('|')));
        QCOMPARE(p.lastText(), QStringLiteral("A zárás befejeződött..."));
        QCOMPARE(count("D_Zaras_idoszakok"), 1);
        QCOMPARE(scalar("SELECT SUM(JuOssz) FROM Jutalek WHERE JuUkKod = ?", {agentKey_}).toDouble(),
                 17000.0);
    }

    // The PDF files written under the data folder since the last call, by path.
    QStringList newPdfs() {
        QStringList out;
        QDirIterator it(dataFolder_, {QStringLiteral("*.pdf")}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString f = it.next();
            if (!seenPdfs_.contains(f)) out << f;
        }
        seenPdfs_ += out;
        out.sort();
        return out;
    }

    // Every agent statement of the closing written as PDF from the closing window: the agent's
    // file carries the agent and the contract.
    void agentStatementPdf() {
        test::ScriptedPrompter p;
        p.answerAlways(kelvora::Answer::Yes);  // the road answers each question Yes
        auto* w = closing_.data();
        QVERIFY(w);
        auto* panel = w->findChild<commission::closing::StatementsPanel*>();
        QVERIFY(panel);
        QCOMPARE(panel->cmbZarasIdMKER->currentText(), period());
        QTest::mouseClick(panel->cmdJutListPDF1, Qt::LeftButton);
        const QStringList files = newPdfs();
        QVERIFY2(files.size() == 1, qPrintable(p.texts().join('|') + " / " + files.join(',')));
        const QString text = test::readPdf(files.first()).all();
        QVERIFY2(text.contains(QStringLiteral("Kovács Béla")), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("K-900")), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("17")), qPrintable(text));
    }

    // The holdings list of the agent as PDF from its window.
    void listPdf() {
        test::ScriptedPrompter p;
        p.answerAlways(kelvora::Answer::Yes);  // the road answers each question Yes
        auto* w = opened<reports::frmAllListaParameterek_Uj>(QStringLiteral("frmAllListaParameterek_Uj"));
        QVERIFY(w);
        QTest::mouseClick(w->imgListaPDFbe, Qt::LeftButton);
        const QStringList files = newPdfs();
        QVERIFY2(files.size() == 1, qPrintable(p.texts().join('|') + " / " + files.join(',')));
        const QString text = test::readPdf(files.first()).all();
        QVERIFY2(text.contains(QStringLiteral("K-900")), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("Ács Ádám")), qPrintable(text));
    }

    // "&Egyebek" -> "Brokka fájl betöltése": a Brokka file of the office into D_brokka.
    void brokkaFile() {
        test::ScriptedPrompter p;
        p.answerAlways(kelvora::Answer::Yes);  // the road answers each question Yes
        FoAblak::instance()->entry(QStringLiteral("mnuBrokka"))->trigger();
        auto* w = FoAblak::instance()->findChild<contracts::frmBrokkaBetolt*>();
        QVERIFY(w);
        QTRY_VERIFY(w->isVisible());
        for (QPushButton* b : w->findChildren<QPushButton*>())
            QVERIFY2(b->width() >= b->fontMetrics().horizontalAdvance(b->text()), qPrintable(b->text()));
        QDir(dir_.path()).mkpath(QStringLiteral("brokka"));
        const QString folder = dir_.filePath(QStringLiteral("brokka"));
        QFile f(folder + QStringLiteral("/export.txt"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(
            "(AjanlatAzon)[R1](kajszam)[AHB9](neve)[\xc1"
            "cs \xc1"
            "d\xe1m](kbizt)[1]\r\n");
        f.close();
        QVERIFY(w->mappaBeallit(folder));
        auto* model = qobject_cast<QFileSystemModel*>(w->File1->model());
        QTRY_VERIFY(model->index(folder + QStringLiteral("/export.txt")).isValid());
        w->File1->setCurrentIndex(model->index(folder + QStringLiteral("/export.txt")));
        QTest::mouseClick(w->cmdBetolt, Qt::LeftButton);
        QCOMPARE(p.lastText(), QStringLiteral("A betöltés befejeződött"));
        QCOMPARE(scalar(QStringLiteral("SELECT neve FROM D_brokka WHERE kajszam = 'AHB9'")).toString(),
                 QStringLiteral("Ács Ádám"));
        QVERIFY(QFile::exists(folder + QStringLiteral("/proba.xml")));
        closeForm(w);
    }

    // The contract's documents page on a database as it comes: fax handling is off (no setting
    // 20), so the fax tab is hidden and the page says where the documents come from.
    void documentsPage() {
        test::ScriptedPrompter p;
        p.answerAlways(kelvora::Answer::Yes);  // the road answers each question Yes
        auto* w = opened<contracts::frmSzerzModosito>(QStringLiteral("frmSzerzModosito"));
        QVERIFY(w);
        w->SSTab1()->setCurrentIndex(2);
        QVERIFY(!w->findChild<QTabWidget*>(QStringLiteral("SSTab3"))->isTabVisible(0));
        QLabel* note = w->documentsPage()->sourceNote();
        QVERIFY(note && note->isVisible());
        QVERIFY(note->text().contains(QStringLiteral("Szkennelés")));
        QVERIFY2(p.requests().isEmpty(), qPrintable(p.texts().join('|')));
        closeForm(w);
    }

    // The office's bank in the code table, its account and the company's data in "Cég adatok".
    void companyData() {
        test::ScriptedPrompter p;
        p.answerAlways(kelvora::Answer::Yes);  // the road answers each question Yes
        auto* codes = fromMenu<invoicing::FrmSzotar>("mnuSzotar", invoicing::FrmSzotar::formName());
        QVERIFY(codes);
        int banks = -1;
        for (int r = codes->FGAdat[0]->fixedRows(); r < codes->FGAdat[0]->rows(); ++r)
            if (codes->FGAdat[0]->textMatrix(r, 1) == QStringLiteral("Bankok")) banks = r;
        QVERIFY(banks > 0);
        // the kind clicked in the left grid, then the right grid clicked to add an entry of it
        QTableWidget* kinds = codes->FGAdat[0]->table();
        const QModelIndex kind = kinds->model()->index(banks - codes->FGAdat[0]->fixedRows(), 1);
        QTest::mouseClick(kinds->viewport(), Qt::LeftButton, {}, kinds->visualRect(kind).center());
        QCOMPARE(codes->FGAdat[0]->row(), banks);
        QTest::mouseClick(codes->FGAdat[1]->table()->viewport(), Qt::LeftButton);
        QCOMPARE(codes->aktivRacs(), 1);
        press(codes->CmdB[0]);
        codes->TxtKód->setText(QStringLiteral("OTP"));
        codes->TxtNév->setText(QStringLiteral("OTP Bank"));
        codes->TxtÉrték->setText(QStringLiteral("OTPVHUHB"));
        // stored as a clerk who tabs to "Mentés" stores it: Enter on the focused button
        codes->CmdB[3]->setFocus();
        QTest::keyClick(codes->CmdB[3], Qt::Key_Return);
        QCOMPARE(codes->uzemmod(), 0);
        QCOMPARE(scalar("SELECT NEV FROM szotar WHERE KOD = 'OTP'").toString(), QStringLiteral("OTP Bank"));
        closeForm(codes);

        auto* w = fromMenu<invoicing::FrmCeg>("mnuCeg", invoicing::FrmCeg::formName());
        QVERIFY(w);
        w->Lapok->setCurrentIndex(1);
        press(w->CmdB[3]);
        w->TxtBszla->setText(QStringLiteral("11700000-1"));
        press(w->CmdB[1]);
        QCOMPARE(w->uzemmod(), 0);
        w->Lapok->setCurrentIndex(0);
        press(w->CmdB[0]);
        w->TxtNév->setText(QStringLiteral("Alkusz Kft."));
        w->TxtIrsz->setText(QStringLiteral("1111"));
        w->TxtVaros->setText(QStringLiteral("Budapest"));
        w->TxtCim->setText(QStringLiteral("Fő utca 1."));
        w->TxtAdosz->setText(QStringLiteral("12345678-2-41"));
        w->CmbValuta->setCurrentIndex(w->CmbValuta->findText(QStringLiteral("HUF")));
        w->CmbBankszla->setCurrentIndex(0);
        // the unit and the VAT rate a new invoice line starts with
        QVERIFY(w->CmbME->count() > 0 && w->CmbÁFA->count() > 0);
        w->CmbME->setCurrentIndex(w->CmbME->findText(QStringLiteral("db"), Qt::MatchStartsWith));
        w->CmbÁFA->setCurrentIndex(w->CmbÁFA->findText(QStringLiteral("27"), Qt::MatchStartsWith));
        QVERIFY2(w->CmbME->currentIndex() >= 0 && w->CmbÁFA->currentIndex() >= 0,
                 qPrintable(w->CmbME->itemText(0) + " / " + w->CmbÁFA->itemText(0)));
        press(w->CmdB[1]);
        QCOMPARE(w->uzemmod(), 0);
        QVERIFY2(p.requests().isEmpty(), qPrintable(p.texts().join('|')));
        QCOMPARE(scalar("SELECT NEV FROM CEG").toString(), QStringLiteral("Alkusz Kft."));
        QCOMPARE(count("bankszla"), 1);
        closeForm(w);
    }

    // The report window of an invoice print, printed to `pdf`: the text of the file.
    QString invoicePrinted(invoicing::FrmInvoice* f, const QString& pdf) {
        reports::Nyomtat* report = reportWindowTo(pdf);
        if (!report) return QString();
        QTest::mouseClick(report->findChild<QPushButton*>(QStringLiteral("Command1")), Qt::LeftButton);
        QApplication::processEvents();
        return f->isEnabled() && QFile::exists(pdf) ? test::readPdf(pdf).all() : QString();
    }

    // "&Számlázás": an invoice to the insurer with one line, printed, then its credit note printed.
    void invoiceAndCreditNote() {
        test::ScriptedPrompter p;
        p.answerAlways(kelvora::Answer::Yes);  // the road answers each question Yes
        auto* f = fromMenu<invoicing::FrmInvoice>("szamlazas", invoicing::FrmInvoice::formName());
        QVERIFY(f);
        press(f->CmdB[5]);
        QCOMPARE(f->editor().SzerkesztesiMod, 1);
        choose(f->cmbPartner, QStringLiteral("Generali Budapest"));
        f->CmbFizmód->setCurrentIndex(f->CmbFizmód->findText(QStringLiteral("Átutalás")));
        QVERIFY(f->CmbFizmód->currentIndex() >= 0);
        f->CmbBankSzla->setCurrentIndex(0);
        // the insurer names no currency of its own: the forint chosen
        f->CmbValuta->setCurrentIndex(f->CmbValuta->findText(QStringLiteral("HUF")));
        QVERIFY(f->CmbValuta->currentIndex() >= 0);
        press(f->CmdB[0]);
        f->TxtTétel->setText(QStringLiteral("Díj"));
        f->TxtMenny->setText(QStringLiteral("3"));
        f->TxtÁr->setText(QStringLiteral("10,5"));
        press(f->CmdB[3]);
        QVERIFY2(f->TxtBért->text() == QStringLiteral("42 HUF"),
                 qPrintable(f->TxtBért->text() + " / " + p.texts().join('|')));
        // the line's text changed after it was stored: the line keeps its amount
        f->FGSped->setRow(f->FGSped->fixedRows());
        press(f->CmdB[1]);
        QCOMPARE(f->editor().SzerkesztesiMod, 2);
        f->TxtTétel->setText(QStringLiteral("Díjbeszedés"));
        press(f->CmdB[3]);
        QCOMPARE(f->editor().SzerkesztesiMod, 1);
        QCOMPARE(scalar("SELECT COUNT(*) FROM SZLASOR WHERE SZLA = ?", {f->editor().SzamlaAzon}).toInt(), 1);
        QCOMPARE(scalar("SELECT MEGN FROM SZLASOR WHERE SZLA = ?", {f->editor().SzamlaAzon}).toString(),
                 QStringLiteral("Díjbeszedés"));
        QCOMPARE(f->TxtBért->text(), QStringLiteral("42 HUF"));
        p.clear();
        press(f->CmdB[7]);
        QVERIFY2(!f->isEnabled(), qPrintable(p.texts().join('|')));
        const QString year = QString::number(QDate::currentDate().year());
        const QString invoice =
            invoicePrinted(f, dir_.filePath(QStringLiteral("szamla_") + test::currentBackend() + ".pdf"));
        for (const QString& s :
             {QStringLiteral("SZ/%1/00001").arg(year), QStringLiteral("Alkusz Kft."),
              QStringLiteral("Generali Budapest"), QStringLiteral("Díjbeszedés"), QStringLiteral("42")})
            QVERIFY2(invoice.contains(s), qPrintable(s + " / " + p.texts().join('|') + " / " + invoice));
        QCOMPARE(f->editor().SzerkesztesiMod, 0);
        const int invoiceKey = f->editor().SzamlaAzon;

        press(f->CmdB[6]);
        QCOMPARE(f->editor().SzerkesztesiMod, 3);
        press(f->CmdB[7]);
        QVERIFY2(!f->isEnabled(), qPrintable(p.texts().join('|')));
        const QString credit =
            invoicePrinted(f, dir_.filePath(QStringLiteral("jovairas_") + test::currentBackend() + ".pdf"));
        for (const QString& s :
             {QStringLiteral("ST/%1/00001").arg(year),
              QStringLiteral("Stornózott számla: SZ/%1/00001").arg(year), QStringLiteral("-42")})
            QVERIFY2(credit.contains(s), qPrintable(s + " / " + p.texts().join('|') + " / " + credit));
        QCOMPARE(scalar("SELECT STATUSZ FROM SZLA WHERE AZON = ?", {invoiceKey}).toInt(),
                 f->editor().SzamlaAzon);
        closeForm(f);
    }

    // "Számlakarbantartás": the invoice and its credit note listed for the insurer, and the ledger
    // export of the invoices written to the output folder.
    void invoiceRegister() {
        test::ScriptedPrompter p;
        p.answerAlways(kelvora::Answer::Yes);  // the road answers each question Yes
        auto* w = fromMenu<invoicing::FrmSzla>("szlakarb", invoicing::FrmSzla::formName());
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), QStringLiteral("Számla karbantartás"));
        int listed = 0;
        for (int r = 1; r < w->FGSped[0]->rows(); ++r)
            if (w->FGSped[0]->textMatrix(r, 1) == QStringLiteral("Generali Budapest")) ++listed;
        QVERIFY2(listed >= 1, qPrintable(p.texts().join('|')));
        QDir().mkpath(KimenetiMappa());
        press(w->cmbFokonyvFelad);
        QVERIFY2(p.lastText().startsWith(QStringLiteral("Feldolgozás sikerült!")),
                 qPrintable(p.texts().join('|')));
        QVERIFY(QFile::exists(QDir(KimenetiMappa()).filePath(QStringLiteral("FokonyviFeladasSzamlak0.txt"))));
        closeForm(w);
    }

    // "Flottakezelés": a fleet of the client with its insurer, the contract put in it.
    void fleet() {
        test::ScriptedPrompter p;
        p.answerAlways(kelvora::Answer::Yes);  // the road answers each question Yes
        auto* w = fromMenu<fleets::FrmFlotta>("mnuFlotta", QStringLiteral("FrmFlotta"));
        QVERIFY(w);
        const auto key = [&](const char* control, int index) {
            return w->mezok().control(fieldKey(control, index));
        };
        typeIntoPicker(w->mezok().as<TobboszlopKombo>(QStringLiteral("CmbBoxÜgyfél")), QStringLiteral("Ács"));
        press(key("CmdB", 0));
        w->mezok().as<QLineEdit>(QStringLiteral("TxtNév"))->setText(QStringLiteral("Ács család"));
        choose(w->mezok().as<QComboBox>(QStringLiteral("CmbBiztosító")), QStringLiteral("Generali Budapest"));
        press(key("CmdB", 4));
        QVERIFY2(p.requests().isEmpty(), qPrintable(p.texts().join('|')));
        QCOMPARE(scalar("SELECT NEV FROM D_FLOTTA WHERE UGYFEL = ?", {clientKey_}).toString(),
                 QStringLiteral("Ács család"));
        press(key("CmdB", 5));
        auto* outside = w->mezok().as<Racs>(fieldKey("FGData", 2));
        QCOMPARE(outside->rows(), 2);  // the heading and the client's contract with the insurer
        outside->setRow(1);
        Q_EMIT outside->dblClick();
        press(key("CmdB", 6));
        QVERIFY2(p.requests().isEmpty(), qPrintable(p.texts().join('|')));
        QCOMPARE(scalar("SELECT szerz FROM d_flotta_szerz").toInt(), contractKey_);
        QCOMPARE(w->szerzodesSorok(0).size(), 1);
        closeForm(w);
    }

    // The office's set-up program (kelvora-setup --setting) writes an installation setting of the
    // road's database, as an office does for what no window writes.
    bool setUpSetting(int id, const QString& value, const QString& note) {
        QStringList args{QStringLiteral("--setting"), QString::number(id),
                         QStringLiteral("--value"),   value,
                         QStringLiteral("--note"),    note};
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        if (test::currentBackend() == QLatin1String("sqlite")) {
            args << QStringLiteral("--database") << db::Connection::embeddedPath(QStringLiteral("Kelvora"));
        } else {
            db::ConnectionText ct;
            QString error;
            if (!db::ConnectionText::parse(test::lastConnectionText(), &ct, &error)) return false;
            args << QStringLiteral("--server") << ct.value(QStringLiteral("Data Source"))
                 << QStringLiteral("--database") << ct.value(QStringLiteral("Initial Catalog"))
                 << QStringLiteral("--user") << ct.value(QStringLiteral("User ID"));
            env.insert(QStringLiteral("KELVORA_DB_PASSWORD"), ct.value(QStringLiteral("Password")));
        }
        QProcess setup;
        setup.setProcessEnvironment(env);
        setup.start(QStringLiteral(KELVORA_SETUP_PROGRAM), args);
        if (!setup.waitForFinished(-1) || setup.exitStatus() != QProcess::NormalExit ||
            setup.exitCode() != 0) {
            qWarning("%s", setup.readAllStandardError().constData());
            return false;
        }
        return true;
    }

    // "&Dokumentumtípusok karbantartása": the office's first contract document type, active as made.
    void documentType() {
        test::ScriptedPrompter p;
        p.answerAlways(kelvora::Answer::Yes);       // the road answers each question Yes
        QCOMPARE(count("D_DokumentumTipusok"), 0);  // a new database has none
        auto* w = fromMenu<documents::frmDokumentumTipusok>("mnuDokTipus",
                                                            documents::frmDokumentumTipusok::formName());
        QVERIFY(w);
        w->txtDokumentumTipusa->setText(QStringLiteral("Ajánlat"));
        press(w->cmbRogzites);
        QCOMPARE(w->MSFlexGrid1->rows(), 2);
        QCOMPARE(w->MSFlexGrid1->textMatrix(1, 2), QStringLiteral("A"));  // a new type is active
        QVERIFY2(p.requests().isEmpty(), qPrintable(p.texts().join('|')));
        QCOMPARE(count("D_DokumentumTipusok WHERE Tipus = 2 AND TipusKod = 1 AND Aktiv = 1"), 1);
        closeForm(w);
    }

    // Fax handling switched on by the office's set-up program (setting 20, the fax folder "faxok":
    // no window writes installation settings), a fax of two pages in the user's fax folder filed
    // under the contract as its first type, then listed on the contract's documents.
    void faxFiled() {
        test::ScriptedPrompter p;
        p.answerAlways(kelvora::Answer::Yes);  // the road answers each question Yes
        QVERIFY(setUpSetting(20, QStringLiteral("1"), QStringLiteral("faxok")));
        // the administrator is no dispatcher: the faxes come to the user's own folder
        const QString inbox =
            contracts::folderOfEntry(dataPath(QStringLiteral("faxok")), munkamenet().FelhasznaloNev);
        const QString fax = inbox + QStringLiteral("/ajanlat.pdf");
        QDir().mkpath(inbox);
        {
            QFile f(fax);
            QVERIFY(f.open(QIODevice::WriteOnly));
            QPdfWriter pdf(&f);
            QPainter painter(&pdf);
            painter.drawText(100, 100, QStringLiteral("1. oldal"));
            pdf.newPage();
            painter.drawText(100, 100, QStringLiteral("2. oldal"));
        }
        auto* w = fromMenu<contracts::frmSzerzModosito>("Modosito", QStringLiteral("frmSzerzModosito"));
        QVERIFY(w);
        choose(w->v<QComboBox>("KerAdat"), QStringLiteral("Kötvényszám"));
        typeIntoPicker(w->v<TobboszlopKombo>("Keresendő"), QStringLiteral("K-900"));
        QCOMPARE(w->allapot.szerzodesKulcs.toInt(), contractKey_);
        w->SSTab1()->setCurrentIndex(2);
        auto* sstab3 = w->findChild<QTabWidget*>(QStringLiteral("SSTab3"));
        QVERIFY(sstab3->isTabVisible(0));
        contracts::DocumentsPage* page = w->documentsPage();
        Racs* faxes = page->grid(0);
        QCOMPARE(faxes->rows(), 2);
        faxes->setRow(1);
        choose(w->findChild<QComboBox*>(QStringLiteral("cmbDokumentumTipus")), QStringLiteral("Ajánlat"));
        p.answer(Answer::Yes);
        press(w->findChild<QPushButton*>(QStringLiteral("Cmm(4)")));
        QCOMPARE(p.texts(), QStringList{QStringLiteral(
                                "A kiválasztott dokumentum törölve lesz a faxok közül! Biztos vagy benne?")});
        QVERIFY(!QFile::exists(fax));
        QCOMPARE(faxes->rows(), 1);
        sstab3->setCurrentIndex(1);
        Racs* docs = page->grid(1);
        QVERIFY2(docs->rows() >= 2, qPrintable(QString::number(docs->rows())));
        QCOMPARE(docs->textMatrix(1, 0), QStringLiteral("Ajánlat (1. oldal)"));
        closeForm(w);
    }

    // The insurer's in-force list: its first profile made in the window (tab-separated text with a
    // heading line: policy number, client, annual premium), then its list loaded.
    void inForceList() {
        test::ScriptedPrompter p;
        p.answerAlways(kelvora::Answer::Yes);  // the road answers each question Yes
        auto* w = opened<insurerlists::FrmAllomany>(QStringLiteral("FrmAllomany"));
        QVERIFY(w);
        QVERIFY2(p.requests().isEmpty(), qPrintable(p.texts().join('|')));
        w->insurerChooser = [](const QList<std::pair<int, QString>>& insurers) -> std::optional<int> {
            for (const auto& [id, name] : insurers)
                if (name == QStringLiteral("Generali-Providencia Biztosító Zrt.")) return id;
            return std::nullopt;
        };
        press(w->cmdUjLeiras);
        QCOMPARE(w->BiztositoCB->currentText(), QStringLiteral("Generali-Providencia Biztosító Zrt."));
        w->txtAdat[7]->setText(QStringLiteral("0"));   // policy number
        w->txtAdat[12]->setText(QStringLiteral("1"));  // policyholder
        w->txtAdat[0]->setText(QStringLiteral("2"));   // annual premium
        press(w->cmbRogzit);
        QVERIFY2(p.requests().isEmpty(), qPrintable(p.texts().join('|')));
        const QString path = dir_.filePath(QStringLiteral("allomany.txt"));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("Kotveny\tSzerzodo\tDij\r\nK-900\tAcs Adam\t132000\r\n");
        f.close();
        w->fileChooser = [&](const QString&, const QString&) -> std::optional<QString> { return path; };
        press(w->Command1);
        QCOMPARE(p.lastText(), QStringLiteral("Betöltés vége!"));
        QCOMPARE(scalar("SELECT evesdij FROM allomany WHERE ktvszam = 'K-900'").toDouble(), 132000.0);
        // the console's whole table (filled in parts) shows the loaded row
        press(w->Command4);
        const auto shown = [w] {
            for (int row = 1; row < w->Grid1->rows(); ++row)
                for (int col = 0; col < w->Grid1->cols(); ++col)
                    if (w->Grid1->textMatrix(row, col) == QLatin1String("K-900")) return true;
            return false;
        };
        QTRY_VERIFY(shown());
        closeForm(w);
    }

    // Stationery of the insurer: its first type defined, ten proposals taken in, five of them issued
    // to the agent on a printed issue sheet.
    void stationery() {
        test::ScriptedPrompter p;
        p.answerAlways(kelvora::Answer::Yes);  // the road answers each question Yes
        const QString insurer = QStringLiteral("Generali-Providencia Biztosító Zrt.");
        auto* types = fromMenu<stationery::NyomtTip>("NyomTipDef", QStringLiteral("NyomtTip"));
        QVERIFY(types);
        pick(types->FőBizt, insurer);
        pick(types->Módozat, QStringLiteral("Kötelező gépjármű-felelősségbiztosítás"));
        types->NyomtNév->setText(QStringLiteral("KGFB ajánlat"));
        press(types->Rögzít);
        QVERIFY2(p.requests().isEmpty(), qPrintable(p.texts().join('|')));
        QCOMPARE(count("\"Nyomtatványtipusok\" WHERE AjBiztosit = 'GEN'"), 1);
        closeForm(types);

        auto* intake = fromMenu<stationery::NyomtBevet>("NyomtBev", QStringLiteral("NyomtBevét"));
        QVERIFY(intake);
        intake->FőBizt->lineEdit()->setFocus();
        pick(intake->FőBizt, insurer);
        intake->NyomtTip->lineEdit()->setFocus();  // leaving the insurer lists its types
        pick(intake->NyomtTip, QStringLiteral("KGFB ajánlat"));
        intake->Sorszám1->setFocus();
        intake->Sorszám1->setText(QStringLiteral("1000"));
        intake->Sorszám2->setText(QStringLiteral("1009"));
        press(intake->findChild<QPushButton*>(QStringLiteral("Rögzít")));
        QCOMPARE(p.lastText(), QStringLiteral("A nyomtatványok bevételezése megtörtént."));
        QCOMPARE(count("\"Nyomtatványok\" WHERE NyBiztosit = 'GEN' AND \"NyÁllapot\" = 1"), 10);
        closeForm(intake);

        auto* issue = fromMenu<stationery::NyomtKiad>("NyKiad", QStringLiteral("NyomtKiad"));
        QVERIFY(issue);
        pick(issue->FőBizt, insurer);
        pick(issue->NyomtTip, QStringLiteral("KGFB ajánlat"));
        issue->Sorszám1->setText(QStringLiteral("1000"));
        issue->Sorszám2->setText(QStringLiteral("1004"));
        leave(issue->Sorszám2);
        typeIntoPicker(issue->ÜK1, QStringLiteral("Kov"));
        QCOMPARE(issue->ÜK1->text(), QStringLiteral("Kovács Béla"));
        leave(issue->ÜK1->lineEdit());
        p.clear();
        press(issue->Rögzít);
        QVERIFY2(p.requests().isEmpty(), qPrintable(p.texts().join('|')));
        QCOMPARE(issue->Kiadottak->rows(), 2);
        press(issue->Nyomtatas);
        const QString pdf = dir_.filePath(QStringLiteral("kiadas_") + test::currentBackend() + ".pdf");
        reports::Nyomtat* sheet = reportWindowTo(pdf);
        QVERIFY(sheet);
        sheet->printClicked();  // "Sikeres volt a nyomtatás?" answered Yes
        QCOMPARE(p.lastText(), QStringLiteral("Sikeres volt a nyomtatás?"));
        const QString printed = test::readPdf(pdf).all();
        QVERIFY2(printed.contains(QStringLiteral("Kovács Béla")) && printed.contains(QStringLiteral("1004")),
                 qPrintable(printed));
        QCOMPARE(count(QStringLiteral("\"Nyomtatványok\" WHERE \"NyÁllapot\" = 2 AND \"NyÜzletkötő\" = %1")
                           .arg(agentKey_)),
                 5);
        closeForm(issue);
    }

    // "Csekkek nyomtatása": two first-premium cheque forms of the insurer's motor liability for the
    // agent, numbered and handed to the report window.
    void cheques() {
        test::ScriptedPrompter p;
        p.answerAlways(kelvora::Answer::Yes);  // the road answers each question Yes
        auto* w = fromMenu<payments::ChequeFormIssue>("CsekNyomt", payments::ChequeFormIssue::formName());
        QVERIFY(w);
        w->insurer()->setCurrentIndex(w->insurer()->findText(QStringLiteral("GEN"), Qt::MatchEndsWith));
        QVERIFY(w->insurer()->currentIndex() >= 0);
        w->mode()->setCurrentIndex(w->mode()->findData(22));
        QVERIFY(w->mode()->currentIndex() >= 0);
        typeIntoPicker(w->agent(), QStringLiteral("Kov"));
        QCOMPARE(w->agent()->value().toInt(), agentKey_);
        w->count()->setText(QStringLiteral("2"));
        press(w->findChild<QPushButton*>(QStringLiteral("cmbNyomtat")));
        QVERIFY2(p.requests().isEmpty(), qPrintable(p.texts().join('|')));
        QCOMPARE(count(QStringLiteral("\"Nyomtatványok\" WHERE NyModozat = -3 AND NyBiztosit = 'GEN' AND "
                                      "\"NyÜzletkötő\" = %1")
                           .arg(agentKey_)),
                 2);
        const QString pdf = dir_.filePath(QStringLiteral("csekk_") + test::currentBackend() + ".pdf");
        reports::Nyomtat* n = reportWindowTo(pdf);
        QVERIFY(n && n->shown());
        QCOMPARE(n->shown()->report.data.main.recordCount(), 2);
        n->printClicked();
        QVERIFY(QFile::exists(pdf));
        closeForm(n);
        closeForm(w);
    }

    // The cheque forms the road issued, by number.
    QStringList chequeNumbers() {
        QStringList out;
        const db::ResultSet r =
            db_->query("SELECT \"NySzáma\" FROM \"Nyomtatványok\" WHERE NyModozat = -3 ORDER BY \"NySzáma\"");
        for (int i = 0; i < r.recordCount(); ++i) out << QString::number(r.at(i, 0).toLongLong());
        return out;
    }

    payments::NewerBankWindow* bank_ = nullptr;
    QWidget* bankButton(int index) { return bank_->button(index); }
    void bankField(const char* field, const QString& text) {
        const QString key = QString::fromUtf8(field);
        FieldForm& form = bank_->form().control(key) ? bank_->form() : bank_->statementPanel().form();
        form.setValue(key, text);
    }
    void bankChoice(const char* combo, const QString& text) {
        auto* c = bank_->form().as<QComboBox>(QString::fromUtf8(combo));
        QVERIFY(c);
        const int i = c->findText(text);
        QStringList items;
        for (int k = 0; k < c->count(); ++k) items << c->itemText(k);
        QVERIFY2(i >= 0, qPrintable(text + " / " + items.join('|')));
        c->setCurrentIndex(i);
    }
    // A new item of the current statement with its value date, amount and title.
    void bankItem(const QString& valueDate, double amount, const QString& title) {
        press(bankButton(5));
        QCOMPARE(bank_->state(), 1);
        bankField("txtErteknap", valueDate);
        bank_->form().as<OsszegMezo>(QStringLiteral("txtOsszeg(1)"))->setValue(amount);
        bankChoice("CmbJogcím", title);
    }

    // "Új bank kezelés": a statement of the office's account, a first premium of a K&H policy come
    // in by transfer, broken down and closed, then forwarded to the insurer by an outgoing item, and
    // the insurer's forward file written (the one insurer whose forward file the program writes).
    void bankItemForwarded() {
        test::ScriptedPrompter p;
        p.answerAlways(kelvora::Answer::Yes);  // the road answers each question Yes
        QStringList opened;
        setListaFajlMegnyito([&](const QString& path) { opened << path; });
        auto restore = qScopeGuard([] { setListaFajlMegnyito({}); });
        bank_ = fromMenu<payments::NewerBankWindow>(
            "mnuBankKezeles", payments::BankWindow::formName(payments::BankWindowKind::Newer));
        QVERIFY(bank_);
        QCOMPARE(bank_->grid(0)->rows(), 2);  // the account typed in "Cég adatok"
        const QString cheque = QStringLiteral("KH-100");

        press(bankButton(10));
        bankField("TxtKivonat", QStringLiteral("K1"));
        bankField("TxtKDátum", QStringLiteral("2014.03.03"));
        bankField("TxtNyitó", QStringLiteral("0"));
        bankField("TxtZáró", QStringLiteral("20000"));
        press(bankButton(14));
        QVERIFY2(p.requests().isEmpty(), qPrintable(p.texts().join('|')));
        QCOMPARE(count("D_Bank_Kivonat WHERE kivonat = 'K1'"), 1);

        bankItem(QStringLiteral("2014.03.04"), 12000, QStringLiteral("Első díj átutalással"));
        press(bankButton(8));
        QVERIFY2(p.requests().isEmpty(), qPrintable(p.texts().join('|')));
        QCOMPARE(bank_->state(), 0);
        QCOMPARE(count("D_BankSzamlaDijszedeshez WHERE Osszeg = 12000 AND Betoltve = 0"), 1);

        bank_->grid(1)->setRow(1);
        press(bankButton(24));
        QVERIFY(!bank_->breakdownFrame()->isHidden());
        bankField("txtBankR_csekkazon", cheque);
        bankField("cmbBankR_biztosito", QStringLiteral("K&H Biztosító Zrt."));
        bankField("txtBankR_Ktvszam", QStringLiteral("KH-100"));
        bankField("cmbBankR_szerzodo", QStringLiteral("Ács Ádám"));
        bankField("txtBankR_Osszeg", QStringLiteral("12000"));
        bankField("txtBankR_Datum", QStringLiteral("2014.03.02"));
        p.answer(Answer::Yes);  // the breakdown is the item's amount: closed
        press(bank_->form().control(QStringLiteral("cmbBankR_Rogzit")));
        QVERIFY2(bank_->breakdownFrame()->isHidden(), qPrintable(p.texts().join('|')));
        QCOMPARE(
            count(QStringLiteral("d_befizetesek WHERE CsekkAzon = '%1' AND Befizetett = 12000").arg(cheque)),
            1);
        QCOMPARE(count("D_BankSzamlaDijszedeshez WHERE Betoltve = 1"), 1);
        p.clear();

        bankItem(QStringLiteral("2014.03.05"), -12000, QStringLiteral("Díjtovábbutalás"));
        bankChoice("CmbPTípus", QStringLiteral("Csekkszám"));
        bankField("TxtCsekk", cheque);
        QTest::keyClick(bank_->form().as<QLineEdit>(QStringLiteral("TxtCsekk")), Qt::Key_Return);
        QCOMPARE(bank_->grid(4)->rows(), 2);
        bank_->grid(4)->setRow(1);
        Q_EMIT bank_->grid(4)->dblClick();
        QCOMPARE(bank_->markedTotal(), 12000.0);
        press(bankButton(8));
        QVERIFY2(p.requests().isEmpty(), qPrintable(p.texts().join('|')));
        QCOMPARE(count(QStringLiteral("D_tovabbutalasok WHERE CsekkAzon = '%1' AND elutaltosszeg = 12000")
                           .arg(cheque)),
                 1);

        bank_->grid(1)->setRow(2);
        press(bankButton(27));
        QVERIFY2(opened.size() == 1, qPrintable(p.texts().join('|')));
        QCOMPARE(QFileInfo(opened[0]).fileName(), QStringLiteral("KHfeladas0.xls"));
        QFile file(opened[0]);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray forwarded = file.readAll();
        QVERIFY2(forwarded.contains("KH-100") && forwarded.contains("000000001200000"),
                 forwarded.constData());
    }

    // The post office's payment file of the second cheque form, picked on the bank window's second
    // tab and loaded against a statement item of its amount.
    void postalFile() {
        test::ScriptedPrompter p;
        p.answerAlways(kelvora::Answer::Yes);  // the road answers each question Yes
        QVERIFY(bank_);
        const QString cheque = chequeNumbers().value(0);
        QCOMPARE(cheque.size(), 13);
        bankItem(QStringLiteral("2014.03.05"), 8000, QStringLiteral("Első díj postai csekken"));
        press(bankButton(8));
        QVERIFY2(p.requests().isEmpty(), qPrintable(p.texts().join('|')));
        bank_->grid(1)->setRow(bank_->grid(1)->rows() - 1);
        QVERIFY(bank_->chosenItem() > 0);
        const QString line = QStringLiteral("140305117000001234567800000000000001           ") + cheque +
                             QStringLiteral(
                                 "000000800010111403"
                                 "04120030000000101BELSO-AZON-123452014030520140305");
        const QString path = dir_.filePath(QStringLiteral("posta_") + test::currentBackend() + ".pek");
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QStringEncoder("windows-1250").encode(line + QStringLiteral("\r\n")));
        f.close();
        bank_->tabs()->setCurrentIndex(1);
        auto* panel = bank_->findChild<payments::PendingListPanel*>();
        QVERIFY(panel);
        bool shown = false;
        setModalHandler([&](QDialog& d) {
            auto* picker = d.findChild<payments::PekFilePicker*>();
            QVERIFY(picker);
            shown = true;
            picker->selectFile(path);
            picker->cmdKivalaszt_Click();
            d.accept();
        });
        press(panel->findChild<QPushButton*>(QStringLiteral("cmbPEKvalaszt")));
        setModalHandler({});
        QVERIFY(shown);
        QCOMPARE(panel->pendingTotal(), 8000.0);
        press(panel->findChild<QPushButton*>(QStringLiteral("cmdBetoltes")));
        QVERIFY2(
            count(QStringLiteral("d_befizetesek WHERE CsekkAzon = '%1' AND Befizetett = 8000").arg(cheque)) ==
                1,
            qPrintable(p.texts().join('|')));
        QCOMPARE(count("D_BankSzamlaDijszedeshez WHERE Osszeg = 8000 AND Betoltve = 1"), 1);
        closeForm(bank_);
        bank_ = nullptr;
    }

    // A second agent with a client and a contract of her own, then the holdings list per agent as
    // PDF: one file an agent, named after the agent, with the agent's contract and not the other's.
    void holdingsPerAgent() {
        const int second = newAgent(QStringLiteral("Nagy Éva"), QStringLiteral("NE1"));
        QVERIFY(second > 0);
        QVERIFY(newClient(QStringLiteral("Bor Béla"), QStringLiteral("Nagy"), second) > 0);
        test::ScriptedPrompter p;
        p.answerAlways(kelvora::Answer::Yes);  // the road answers each question Yes
        auto* c = fromMenu<contracts::frmSzerzModosito>("Modosito", QStringLiteral("frmSzerzModosito"));
        QVERIFY(c);
        enterContract(c, QStringLiteral("Bor"), QStringLiteral("900200"), QStringLiteral("K-901"),
                      QStringLiteral("50000"), p);
        QVERIFY2(scalar("SELECT UZKOTO1 FROM szerzek WHERE KTVSZAM = 'K-901'").toInt() == second,
                 qPrintable(p.texts().join('|')));
        closeForm(c);

        auto* w = fromMenu<reports::frmAllListaParameterek_Uj>("mnuAllList",
                                                               QStringLiteral("frmAllListaParameterek_Uj"));
        QVERIFY(w);
        press(w->imgListaPDFbe);
        QVERIFY2(
            p.requests().isEmpty() || p.texts() == QStringList{QStringLiteral("Sikeres volt a nyomtatás?")},
            qPrintable(p.texts().join('|')));
        QStringList files;
        QDirIterator it(dataFolder_, {QStringLiteral("*.pdf")}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString f = it.next();
            if (QFileInfo(f).dir().dirName().startsWith(QStringLiteral("AllomanyListak"))) files << f;
        }
        files.sort();
        QCOMPARE(files.size(), 2);
        const struct {
            QString agent, own, other;
        } expected[] = {{QStringLiteral("Kovács Béla"), QStringLiteral("K-900"), QStringLiteral("K-901")},
                        {QStringLiteral("Nagy Éva"), QStringLiteral("K-901"), QStringLiteral("K-900")}};
        for (int i = 0; i < 2; ++i) {
            QVERIFY2(QFileInfo(files[i]).fileName().startsWith(expected[i].agent), qPrintable(files[i]));
            const QString text = test::readPdf(files[i]).all();
            QVERIFY2(text.contains(expected[i].agent) && text.contains(expected[i].own) &&
                         !text.contains(expected[i].other),
                     qPrintable(files[i] + ": " + text));
        }
        closeForm(w);
    }

    // "Grafikonok": the company's chart of the contracts' start month.
    void chart() {
        test::ScriptedPrompter p;
        p.answerAlways(kelvora::Answer::Yes);  // the road answers each question Yes
        auto* w = fromMenu<lists::FrmStatisztika>("mnuGrafikonok", QStringLiteral("frmStatisztika"));
        QVERIFY(w);
        QTest::mouseClick(w->optSzint[0], Qt::LeftButton);
        const int from = w->cmbIdoszak[0]->findText(QStringLiteral("2026.03"));
        QVERIFY2(from >= 0, qPrintable(QString::number(w->cmbIdoszak[0]->count())));
        w->cmbIdoszak[0]->setCurrentIndex(from);
        QVERIFY(w->cmbIdoszak[1]->isVisible());
        w->cmbIdoszak[1]->setCurrentIndex(w->cmbIdoszak[1]->findText(QStringLiteral("2026.03")));
        press(w->cmbReportkeszit);
        QVERIFY2(p.requests().isEmpty(), qPrintable(p.texts().join('|')));
        QVERIFY(w->shownLayout());
        const auto& charts = w->shownLayout()->pages.at(0).charts;
        QCOMPARE(charts.size(), 1);
        QCOMPARE(charts.at(0).categories, QStringList{QStringLiteral("2026.03")});
        const QString pdf = dir_.filePath(QStringLiteral("grafikon_") + test::currentBackend() + ".pdf");
        reports::writePdf(*w->shownLayout(), pdf);
        QVERIFY(test::readPdf(pdf).all().contains(QStringLiteral("Termelési statisztika")));
        closeForm(w);
    }

    // A group with the whole contracts menu by the branch button, and a user of the agent in it.
    void newUserWithMenu() {
        test::ScriptedPrompter p;
        p.answerAlways(kelvora::Answer::Yes);  // the road answers each question Yes
        const MenuDef& contracts = foMenuk().at(0);
        bool shown = false;
        setModalHandler([&](QDialog& d) {
            auto* w = d.findChild<admin::FrmGrant*>();
            QVERIFY(w);
            shown = true;
            w->tabs()->setCurrentIndex(1);
            press(w->button(admin::kBtnNewGroup));
            w->form().as<QLineEdit>(QStringLiteral("TxtCsoportnév"))->setText(QStringLiteral("Üzletkötők"));
            w->rightsTree()->setCurrentItem(w->rightsNode(QString::number(contracts.jogKod)));
            press(w->branchButton(false));
            press(w->button(admin::kBtnOk));
            QCOMPARE(w->state(), 0);
            w->tabs()->setCurrentIndex(0);
            press(w->button(admin::kBtnNewUser));
            typeIntoPicker(w->form().as<TobboszlopKombo>(QStringLiteral("Kiválasztott")),
                           QStringLiteral("Kov"));
            w->form().as<QLineEdit>(QStringLiteral("TxtNév"))->setText(QStringLiteral("bela"));
            auto* group = w->form().as<QComboBox>(QStringLiteral("CmbJogosultság"));
            group->setCurrentIndex(group->findText(QStringLiteral("Üzletkötők")));
            w->form().as<QLineEdit>(QStringLiteral("TxtJelszó1"))->setText(QStringLiteral("Béla jelszava"));
            w->form().as<QLineEdit>(QStringLiteral("TxtJelszó2"))->setText(QStringLiteral("Béla jelszava"));
            press(w->button(admin::kBtnOk));
            QCOMPARE(w->state(), 0);
            d.close();
        });
        QVERIFY(FoAblak::instance()->isReachable(QStringLiteral("Grant")));
        FoAblak::instance()->openForm(QStringLiteral("FrmGrant"));
        setModalHandler({});
        QVERIFY(shown);
        QVERIFY2(p.requests().isEmpty(), qPrintable(p.texts().join('|')));
        // a user holds its group's number without the sign
        const int group = -scalar("SELECT UkJogSzint FROM felhaszn WHERE UkUserID = 'bela'").toInt();
        QVERIFY(group < 0);
        QCOMPARE(scalar("SELECT FNEVE FROM felhaszn WHERE UkJogSzint = ?", {group}).toString(),
                 QStringLiteral("Üzletkötők"));
        for (const MenuBejegyzes& e : contracts.bejegyzesek)
            QVERIFY2(scalar("SELECT COUNT(*) FROM JOGALAP WHERE CSOPORT = ? AND JOG = ?",
                            {group, QString::number(e.jogKod)})
                             .toInt() == 1,
                     qPrintable(e.felirat));
    }

    // A backup of the database into a folder chosen in the backup window.
    void backup() {
        test::ScriptedPrompter p;
        p.answerAlways(kelvora::Answer::Yes);  // the road answers each question Yes
        const QString folder = dir_.filePath(QStringLiteral("mentes_") + test::currentBackend());
        QDir(folder).removeRecursively();
        QDir().mkpath(folder);
        admin::setFolderChooser([&](QWidget*, const QString&) { return folder; });
        setModalHandler([&](QDialog& d) {
            auto* w = d.findChild<admin::FrmBackup*>();
            QVERIFY(w);
            press(w->cmdDir);
            p.answer(Answer::Yes);
            press(w->OKButton);
            d.close();
        });
        FoAblak::instance()->openForm(QStringLiteral("frmBackup"));
        setModalHandler({});
        admin::setFolderChooser({});
        QCOMPARE(p.lastText(), QStringLiteral("Az adatbázismentés megtörtént!"));
        QCOMPARE(QDir(folder).entryList(QDir::Files).size(), 1);
    }

    // The administrator leaves; the new user logs in with the password the rights window gave and
    // finds the contracts menu alone, whose contract window opens and finds the contract.
    void newUserLogsIn() {
        test::ScriptedPrompter p;
        p.answerAlways(kelvora::Answer::Yes);  // the road answers each question Yes
        FoAblak::instance()->kilepes();
        delete FoAblak::instance();
        for (QWidget* w : QApplication::topLevelWidgets()) w->close();
        QApplication::processEvents();
        resetMunkamenet();
        QVERIFY(Main(QString()));
        frmLogin* login = loginWindow();
        QVERIFY(login);
        login->txtUserName->setText(QStringLiteral("bela"));
        login->txtPassword->setText(QStringLiteral("Béla jelszava"));
        QTest::mouseClick(login->cmdOK, Qt::LeftButton);
        QVERIFY2(!loginWindow(), qPrintable(p.texts().join('|')));
        FoAblak* main = FoAblak::instance();
        QVERIFY(main && main->isVisible());
        test::lookWithoutDrawing(main);
        // the user of an agent carries the agent's name
        QCOMPARE(main->statusPanel(2).trimmed(), QStringLiteral("Bejelentkezett felhasználó: Kovács Béla"));
        QVERIFY(main->menu(QStringLiteral("Szerződések"))->menuAction()->isVisible());
        for (const MenuBejegyzes& e : foMenuk().at(0).bejegyzesek)
            QVERIFY2(main->isReachable(e.vezerlo), qPrintable(e.felirat));
        QVERIFY(!main->menu(QStringLiteral("Jutalékok"))->menuAction()->isVisible());
        QVERIFY(!main->isReachable(QStringLiteral("Grant")));
        auto* w = fromMenu<contracts::frmSzerzModosito>("Modosito", QStringLiteral("frmSzerzModosito"));
        QVERIFY(w);
        choose(w->v<QComboBox>("KerAdat"), QStringLiteral("Kötvényszám"));
        typeIntoPicker(w->v<TobboszlopKombo>("Keresendő"), QStringLiteral("K-900"));
        QVERIFY2(w->allapot.szerzodesKulcs.toInt() == contractKey_, qPrintable(p.texts().join('|')));
        QCOMPARE(w->v<QLineEdit>("ÉvesDíj")->text(), QStringLiteral("132000"));
    }

    QString dataFolder_;
    QStringList seenPdfs_;
    QPointer<commission::closing::ClosingWindow> closing_;
    QPointer<contracts::frmSzerzModosito> contract_;
    int contractKey_ = 0;
    int insurerKey_ = 0, agentKey_ = 0, clientKey_ = 0;

  private slots:
    void initTestCase_data() { test::addBackendRows(); }
    void initTestCase() {
        qputenv("KELVORA_SETTINGS", (dir_.path() + "/ws.conf").toUtf8());
        qputenv("XDG_CONFIG_HOME", (dir_.path() + "/config").toUtf8());
        SecretStore::setBackend({[](const QString&) { return std::optional<QString>(); },
                                 [](const QString&, const QString&) { return false; }});
        programRegisztracio();
        FoAblak::setExitHook([] {});
        setEndProgramHook([] {});
    }
    void init() {
        resetMunkamenet();
        dataFolder_ = test::freshDataFolder();
        seenPdfs_.clear();
    }
    void cleanup() {
        delete FoAblak::instance();
        for (QWidget* w : QApplication::topLevelWidgets()) w->close();
        QApplication::processEvents();
    }

    void newOfficeWalksItsRoad() {
        for (auto step : {&TestOfficeRoad::firstStartAndLogin,
                          &TestOfficeRoad::insurer,
                          &TestOfficeRoad::mode,
                          &TestOfficeRoad::agent,
                          &TestOfficeRoad::client,
                          &TestOfficeRoad::contractStored,
                          &TestOfficeRoad::contractChanged,
                          &TestOfficeRoad::contractReopened,
                          &TestOfficeRoad::paperCommission,
                          &TestOfficeRoad::statementLayoutAndLoad,
                          &TestOfficeRoad::posting,
                          &TestOfficeRoad::closing,
                          &TestOfficeRoad::agentStatementPdf,
                          &TestOfficeRoad::listPdf,
                          &TestOfficeRoad::brokkaFile,
                          &TestOfficeRoad::documentsPage,
                          &TestOfficeRoad::companyData,
                          &TestOfficeRoad::invoiceAndCreditNote,
                          &TestOfficeRoad::invoiceRegister,
                          &TestOfficeRoad::documentType,
                          &TestOfficeRoad::faxFiled,
                          &TestOfficeRoad::fleet,
                          &TestOfficeRoad::inForceList,
                          &TestOfficeRoad::stationery,
                          &TestOfficeRoad::cheques,
                          &TestOfficeRoad::bankItemForwarded,
                          &TestOfficeRoad::postalFile,
                          &TestOfficeRoad::holdingsPerAgent,
                          &TestOfficeRoad::chart,
                          &TestOfficeRoad::newUserWithMenu,
                          &TestOfficeRoad::backup,
                          &TestOfficeRoad::newUserLogsIn}) {
            (this->*step)();
            if (QTest::currentTestFailed()) return;
        }
    }
};

}  // namespace tst_officeroad

QTEST_MAIN(tst_officeroad::TestOfficeRoad)
#include "tst_officeroad.moc"
