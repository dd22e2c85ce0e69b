// The road of a new office through the cheque payments, offscreen, on a fresh database: cheque
// forms numbered from the stationery menu's window and handed to the report window; a postal
// payment file picked on the first-premium bank window's second tab and loaded against the
// statement item that brought its money; the payments then waiting for forwarding.
#include "bankfixture.h"
#include "common/rules/listexport.h"
#include "common/widgets/grid.h"
#include "common/widgets/modal.h"
#include "common/widgets/multicombo.h"
#include "db/procedures.h"
#include "payments/bank/bankwindow.h"
#include "payments/cheques/chequeissue.h"
#include "payments/cheques/chequewindows.h"
#include "payments/cheques/forwardpanel.h"
#include "payments/cheques/pendinglistpanel.h"
#include "reports/reportrunner.h"
#include "scriptedprompter.h"
#include "shell/mainwindow.h"
#include "shell/registration.h"

#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QLineEdit>
#include <QStringEncoder>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

using namespace kelvora;
using namespace kelvora::payments;
using test::count;
using test::ex;

class TestChequeRoad : public QObject {
    Q_OBJECT

    QTemporaryDir settings_;
    QTemporaryDir files_;

  private slots:
    void initTestCase_data() { test::addBackendRows(); }
    void initTestCase() {
        qputenv("KELVORA_SETTINGS", (settings_.path() + QStringLiteral("/Kelvora.conf")).toUtf8());
        test::freshDataFolder();
        programRegisztracio();
        setListaFajlMegnyito([](const QString&) {});
    }
    void init() {
        test::freshDataFolder();
        test::freshBankSession();
        munkamenet().JogLista = db::ResultSet({QStringLiteral("JOG")}, {{QVariant(QStringLiteral("40"))},
                                                                        {QVariant(QStringLiteral("44"))},
                                                                        {QVariant(bankDeletionRight())}});
        munkamenet().Beallitas1 = 1;
        test::bankBasics();
        ex("INSERT INTO Uzkot (UKKOD, UKNEV, \"ÜkKódRégi\", UKTITULUS) VALUES (5, 'Kovács Péter', 'K5', "
           "'úr')");
    }
    void cleanup() {
        setModalHandler({});
        delete FoAblak::instance();
    }

    void chequeForms() {
        test::ScriptedPrompter prompts;
        FoAblak& main = FoAblak::peldany();
        QAction* entry = main.entry(QStringLiteral("CsekNyomt"));
        QVERIFY(entry && entry->isEnabled());
        entry->trigger();
        auto* w = qobject_cast<ChequeFormIssue*>(main.openWindow(ChequeFormIssue::formName()));
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), QStringLiteral("Csekk kiadás"));
        w->insurer()->setCurrentIndex(w->insurer()->findText(QStringLiteral("AXA"), Qt::MatchEndsWith));
        w->mode()->setCurrentIndex(w->mode()->findData(21));
        w->agent()->setText(QStringLiteral("Kov"));
        w->agentSearch();
        w->count()->setText(QStringLiteral("2"));
        QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("cmbNyomtat")), Qt::LeftButton);
        QCOMPARE(count("\"Nyomtatványok\"",
                       "\"NySzáma\" IN (1020100000014, 1020100000022) AND NyModozat = -3 AND "
                       "\"NyÁllapot\" = 7 AND \"NyÜzletkötő\" = 5"),
                 2);
        const reports::ReportRequest r = reports::pendingReportRequest();
        QCOMPARE(r.code, 16);
        QCOMPARE(r.NyomtSzamaTol.toString(), QStringLiteral("1020100000014"));
        QCOMPARE(r.NyomtSzamaIg.toString(), QStringLiteral("1020100000022"));
        // the print reads the batch by its whole identifiers
        QVariantList range{r.NyomtSzamaTol, r.NyomtSzamaIg};
        const db::ResultSet printed =
            db::Procedures::call(test::fo(), QStringLiteral("D_CsekkKiadas"), range);
        QCOMPARE(printed.recordCount(), 2);
        QCOMPARE(printed.at(1, 0).toLongLong(), 1020100000022);
        QVERIFY(!printed.at(0, 1).toString().isEmpty());
    }

    void postalFileLoad() {
        // the item of the post office's transfer on statement 12 of account 1
        const qint64 s = test::addStatement(1, "12", QDate(2014, 3, 5));
        test::addItem(s, 1, 8000, 26, QDate(2014, 3, 5));
        QString line = QStringLiteral(
            "140305117000001234567800000000000001           1020100000014000000800010111403"
            "04120030000000101BELSO-AZON-123452014030520140305");
        const QString path = files_.filePath(QStringLiteral("posta.pek"));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QStringEncoder("windows-1250").encode(line + QStringLiteral("\r\n")));
        f.close();

        test::ScriptedPrompter prompts;
        FoAblak& main = FoAblak::peldany();
        main.entry(QStringLiteral("mnuBankKezeles"))->trigger();
        auto* w = qobject_cast<BankWindow*>(main.openWindow(BankWindow::formName(BankWindowKind::Newer)));
        QVERIFY(w);
        QVERIFY(w->chosenItem() > 0);
        w->tabs()->setCurrentIndex(1);
        auto* panel = w->findChild<PendingListPanel*>();
        setModalHandler([&](QDialog& d) {
            auto* picker = d.findChild<PekFilePicker*>();
            QVERIFY(picker);
            picker->selectFile(path);
            picker->cmdKivalaszt_Click();
            d.accept();
        });
        QTest::mouseClick(panel->findChild<QPushButton*>(QStringLiteral("cmbPEKvalaszt")), Qt::LeftButton);
        QCOMPARE(count("BefizLista", "FileNeve = 'posta.pek'"), 1);
        QCOMPARE(panel->pendingTotal(), 8000.0);
        QTest::mouseClick(panel->findChild<QPushButton*>(QStringLiteral("cmdBetoltes")), Qt::LeftButton);
        QCOMPARE(count("d_befizetesek", "CsekkAzon = '1020100000014' AND Befizetett = 8000 AND Lezart = -1"),
                 1);
        QCOMPARE(count("D_BankSzamlaDijszedeshez", "Betoltve = 1"), 1);
        QCOMPARE(w->tabs()->currentIndex(), 0);
        QCOMPARE(w->findChild<ForwardPanel*>()->premiums()->rows(), 2);
    }
};

QTEST_MAIN(TestChequeRoad)
#include "tst_chequeroad.moc"
