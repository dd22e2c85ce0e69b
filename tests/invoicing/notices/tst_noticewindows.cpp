// The premium-notice windows as an office uses them, from the main menu on a fresh database: one
// contract's notices proposed, checked, stored, issued, printed and cancelled; the batch window's
// selection, edit and save; the invoice and cheque search of the bank window.
#include "common/rules/changedrecord.h"
#include "common/widgets/datefield.h"
#include "common/widgets/documentpicker.h"
#include "common/widgets/grid.h"
#include "common/widgets/modal.h"
#include "fieldtablecheck.h"
#include "invoicing/notices/batchfields.h"
#include "invoicing/notices/batchwindow.h"
#include "invoicing/notices/noticestore.h"
#include "invoicing/notices/noticewindow.h"
#include "invoicing/notices/noticewindowfields.h"
#include "invoicing/notices/searchwindow.h"
#include "layoutcheck.h"
#include "noticefixture.h"
#include "reports/reportrunner.h"
#include "scriptedprompter.h"
#include "shell/mainwindow.h"
#include "shell/registration.h"
#include "textcontrastcheck.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

using namespace kelvora;
using namespace kelvora::invoicing::notices;
using test::ncount;
using test::nex;
using test::nval;

class TestNoticeWindows : public QObject {
    Q_OBJECT
    QTemporaryDir settings_;
    QList<int> printed_;
    reports::ReportRequest asked_;  // the last request a print made

    template <typename W>
    W* fromMenu(const char* entry) {
        FoAblak& main = FoAblak::peldany();
        QAction* a = main.entry(QString::fromUtf8(entry));
        if (!a || !a->isEnabled()) return nullptr;
        a->trigger();
        return qobject_cast<W*>(main.openWindow(W::formName()));
    }

  private slots:
    void initTestCase_data() { test::addBackendRows(); }
    void initTestCase() {
        qputenv("KELVORA_SETTINGS", (settings_.path() + QStringLiteral("/Kelvora.conf")).toUtf8());
        test::freshDataFolder();
        programRegisztracio();
        reports::setReportWindowOpener([this]() -> QWidget* {
            printed_ << munkamenet().NyomtatasTipus;
            asked_ = reports::pendingReportRequest();
            return nullptr;
        });
    }
    void init() {
        resetMunkamenet();
        printed_.clear();
        Munkamenet& m = munkamenet();
        m.FoKapcsolat = test::openFresh();
        m.JogLista = db::ResultSet({QStringLiteral("JOG")},
                                   {{QVariant(QStringLiteral("56"))}, {QVariant(QStringLiteral("57"))}});
        m.FelhasznaloKod = 1;
        test::noticeOffice();
        setModalHandler({});
    }
    void cleanup() { delete FoAblak::instance(); }

    // One contract: the proposal (1234.5 proposes 1234, 1235.5 proposes 1236), a bad end refused
    // with nothing stored, the notice stored, issued on a cheque and printed, the cheque cancelled.
    void oneContractRoad() {
        test::contract(100, "K100", 5, 0, 4, 4938, QDate(2014, 1, 1));
        test::contract(110, "K110", 6, 0, 4, 4942, QDate(2014, 1, 1), 2);
        auto* w = fromMenu<FrmDijeloiras>("mnuDijElo");
        QVERIFY(w);
        QCOMPARE(test::clippedTextsWhenShown(w), QStringList());
        QCOMPARE(w->FGData[0]->rows(), 3);
        QCOMPARE(w->FGData[0]->textMatrix(1, 0), QStringLiteral("K100"));
        // no notices: empty dates, zero amounts, nothing to print or cancel
        QVERIFY(w->TxtDKezd->text().isEmpty());
        QCOMPARE(w->TxtÖsszeg->text(), QStringLiteral("0"));
        QCOMPARE(w->TxtÉvesDíj->text(), QStringLiteral("0"));
        for (int i : {1, 2, 6, 7}) QVERIFY(!w->CmdB[size_t(i)]->isEnabled());
        w->FGData[0]->setRow(2);
        w->CmdB[0]->click();
        QCOMPARE(w->TxtÖsszeg->text(), QStringLiteral("1236"));
        w->CmdB[4]->click();
        w->FGData[0]->setRow(1);
        w->CmdB[0]->click();
        QCOMPARE(w->allapot(), 1);
        QCOMPARE(w->TxtDKezd->text(), QStringLiteral("2014.01.01"));
        QCOMPARE(w->TxtVég->text(), QStringLiteral("2014.04.01"));
        QCOMPARE(w->TxtÖsszeg->text(), QStringLiteral("1234"));
        QVERIFY(!w->FGData[0]->isEnabled());
        QVERIFY(w->CmdB[3]->isEnabled());

        test::ScriptedPrompter prompts;
        w->TxtVég->setText(QStringLiteral("2013.12.31"));
        w->CmdB[3]->click();
        QCOMPARE(prompts.lastText(), QStringLiteral("Időszak vége nem lehet kisebb időszak kezdeténél!"));
        QCOMPARE(w->allapot(), 1);
        QCOMPARE(ncount(QStringLiteral("d_dijeloiras")), 0);
        w->TxtVég->setText(QStringLiteral("2014.04.01"));
        w->CmdB[3]->click();
        QCOMPARE(w->allapot(), 0);
        QCOMPARE(
            ncount(QStringLiteral("d_dijeloiras"), QStringLiteral("DE_SZERZID = 100 AND DE_OSSZEG = 1234")),
            1);
        QCOMPARE(w->FGData[1]->rows(), 2);
        QVERIFY(w->CmdB[1]->isEnabled());
        QVERIFY(w->CmdB[7]->isEnabled());
        QVERIFY(!w->CmdB[2]->isEnabled());
        QVERIFY(!w->CmdB[6]->isEnabled());

        w->CmdB[1]->click();  // issue and print
        QCOMPARE(printed_, QList<int>({505}));
        const int line = nval(QStringLiteral("SELECT DE_CSEKK FROM d_dijeloiras")).toInt();
        // the cheque's line travels in the request, not through the session
        QCOMPARE(asked_.value(QStringLiteral("SzamlaErtek4")).toInt(), line);
        QCOMPARE(munkamenet().SzamlaErtek4, 0);
        QVERIFY(w->FGData[1]->textMatrix(1, 3).startsWith(QStringLiteral("1999")));
        for (int i : {5, 1, 7}) QVERIFY(!w->CmdB[size_t(i)]->isEnabled());
        QVERIFY(w->CmdB[2]->isEnabled());
        QVERIFY(w->CmdB[6]->isEnabled());
        w->CmdB[2]->click();  // reprint
        QCOMPARE(printed_, QList<int>({505, 505}));
        QCOMPARE(asked_.value(QStringLiteral("SzamlaErtek4")).toInt(), line);

        prompts.answer(Answer::Yes);
        w->CmdB[6]->click();  // cancel the cheque
        QVERIFY(prompts.texts().last().contains(QStringLiteral("számú csekket?")));
        QCOMPARE(ncount(QStringLiteral("CSEKK_FEJ"), QStringLiteral("storno = 1")), 1);
        QCOMPARE(ncount(QStringLiteral("d_dijeloiras"), QStringLiteral("DE_CSEKK IS NULL")), 1);
        QVERIFY(w->FGData[1]->textMatrix(1, 3).isEmpty());

        prompts.answer(Answer::No);
        w->CmdB[7]->click();
        QCOMPARE(ncount(QStringLiteral("d_dijeloiras"), QStringLiteral("de_storno = 1")), 0);
        prompts.answer(Answer::Yes);
        w->CmdB[7]->click();
        QCOMPARE(ncount(QStringLiteral("d_dijeloiras"), QStringLiteral("de_storno = 1")), 1);
    }

    // A notice changed by another workstation after the window listed it: the window's change is
    // refused with nothing stored; Yes lists the notice again with the other one's end and the
    // amount typed here kept over it, and stores both by that one store.
    void changeOverAnotherWorkstation() {
        test::contract(100, "K100", 5, 0, 4, 4938, QDate(2014, 1, 1));
        test::notice(1, 100, QDate(2014, 1, 1), QDate(2014, 4, 1), 1000);
        auto* w = fromMenu<FrmDijeloiras>("mnuDijElo");
        QVERIFY(w);
        w->FGData[0]->setRow(1);
        QCOMPARE(w->TxtÖsszeg->text(), QStringLiteral("1000"));
        w->CmdB[5]->click();
        QCOMPARE(w->allapot(), 1);

        db::Connection other;
        other.open(test::conn().connectionText());
        const NoticeEntry theirs{1, 100, QStringLiteral("2014.01.01"), QStringLiteral("2014.05.01"),
                                 QStringLiteral("1000")};
        int stored = 0;
        QVERIFY(!saveNotice(
            other, {theirs, contractNotices(other, 100).at(0, db::rowVersionColumn()).toLongLong()}, stored));

        test::ScriptedPrompter prompts;
        prompts.answer(Answer::No);
        w->TxtÖsszeg->setText(QStringLiteral("3000"));
        w->CmdB[3]->click();
        const QStringList question{reloadKeepingEditsQuestion(QStringLiteral("„1” díjelőírás"))};
        QCOMPARE(prompts.texts(), question);
        QCOMPARE(nval(QStringLiteral("SELECT DE_OSSZEG FROM d_dijeloiras")).toDouble(), 1000.0);
        QCOMPARE(w->allapot(), 1);  // No: the change stays as typed
        QCOMPARE(w->TxtÖsszeg->text(), QStringLiteral("3000"));
        prompts.clear();
        prompts.answer(Answer::Yes);
        w->CmdB[3]->click();
        QCOMPARE(prompts.texts(), question);
        QCOMPARE(nval(QStringLiteral("SELECT DE_OSSZEG FROM d_dijeloiras")).toDouble(), 3000.0);
        QCOMPARE(nval(QStringLiteral("SELECT DE_VEG FROM d_dijeloiras")).toDate(), QDate(2014, 5, 1));
        QCOMPARE(w->allapot(), 0);
        QCOMPARE(w->TxtÖsszeg->text(), QStringLiteral("3000"));
        QCOMPARE(w->TxtVég->text(), QStringLiteral("2014.05.01"));
    }

    // The policy-number search lands on the closest smaller number; the client search wraps.
    void contractSearch() {
        test::contract(1, "100", 5, 0, 4, 4000, QDate(2014, 1, 1));
        test::contract(2, "110", 6, 0, 4, 4000, QDate(2014, 1, 1));
        test::contract(3, "130", 5, 0, 4, 4000, QDate(2014, 1, 1));
        auto* w = fromMenu<FrmDijeloiras>("mnuDijElo");
        QVERIFY(w);
        const auto policy = [&](const char* text) {
            w->TxtKeres[0]->setText(QString());
            w->TxtKeres[0]->setText(QString::fromUtf8(text));
            return w->FGData[0]->textMatrix(w->FGData[0]->row(), 0);
        };
        QCOMPARE(policy("12"), QStringLiteral("110"));
        QCOMPARE(policy("125"), QStringLiteral("110"));
        QCOMPARE(policy("05"), QStringLiteral("100"));
        w->TxtKeres[1]->setText(QStringLiteral("nagy"));
        QCOMPARE(w->FGData[0]->row(), 2);
        QTest::keyClick(w->TxtKeres[1], Qt::Key_Return);
        QCOMPARE(w->FGData[0]->row(), 2);  // the only match: round the list and back
        w->TxtKeres[1]->setText(QStringLiteral("o'b"));
        QCOMPARE(w->FGData[0]->row(), 3);
        QTest::keyClick(w->TxtKeres[1], Qt::Key_Return);
        QCOMPARE(w->FGData[0]->row(), 1);
    }

    // A contract whose "Saját díjszedés" is not ticked gives no notice: both windows say why their
    // list is empty; once it is ticked the lists fill and say nothing.
    void emptyListsSayWhy() {
        test::contract(100, "A10", 5, 0, 4, 40000, QDate(2014, 4, 1));
        test::nex(QStringLiteral("UPDATE szerzek SET \"Díjatszedjük\" = 0"));
        test::ScriptedPrompter prompts;
        auto* one = fromMenu<FrmDijeloiras>("mnuDijElo");
        QVERIFY(one);
        QVERIFY(!one->lblUres->isHidden());
        QCOMPARE(one->lblUres->text(), noCollectedContractText());
        QCOMPARE(test::clippedTextsWhenShown(one), QStringList());
        auto* batch = fromMenu<FrmKeziDijeloir>("mnuKeziDijeloir");
        QVERIFY(batch);
        batch->TxtDVizsg[0]->setText(QStringLiteral("2014.09.30"));
        batch->CmdB[0]->click();
        QCOMPARE(batch->listak().lists[0].size(), 0);
        QCOMPARE(prompts.texts(), QStringList{noCollectedContractText()});
        // ticked: the batch lists the contract; nothing due yet is an empty list without a word
        test::nex(QStringLiteral("UPDATE szerzek SET \"Díjatszedjük\" = 1"));
        prompts.clear();
        batch->CmdB[7]->click();
        batch->CmdB[0]->click();
        QCOMPARE(batch->listak().lists[0].size(), 1);
        batch->CmdB[7]->click();
        batch->TxtDVizsg[0]->setText(QStringLiteral("2014.01.01"));
        batch->CmdB[0]->click();
        QCOMPARE(batch->listak().lists[0].size(), 0);
        QCOMPARE(prompts.texts(), QStringList());
    }

    // The batch window is built from its field table: every field made, named and tagged as the
    // rights engine reads it, reached by Tab in the table's order; the cut-off day's caption
    // explains it as the field does.
    void batchWindowBuiltFromItsFieldTable() {
        const QStringList table = test::fieldTableCheck(batchWindowFields());
        QVERIFY2(table.isEmpty(), qPrintable(table.join(QLatin1Char('\n'))));
        auto* w = fromMenu<FrmKeziDijeloir>("mnuKeziDijeloir");
        QVERIFY(w);
        const QStringList window = test::windowFieldProblems(w, w->mezok());
        QVERIFY2(window.isEmpty(), qPrintable(window.join(QLatin1Char('\n'))));
        QCOMPARE(test::inFocusOrder(w, test::controlsInTableOrder(w->mezok())),
                 test::controlsInTableOrder(w->mezok()));
        for (int i = 0; i < int(w->CmdB.size()); ++i) QVERIFY(w->CmdB[size_t(i)]);
        QCOMPARE(w->CmdB[6]->text(), QStringLiteral("<"));
        QCOMPARE(w->mezok().caption(fieldKey("TxtDVizsg", 0))->toolTip(), w->TxtDVizsg[0]->toolTip());
        QCOMPARE(w->FGData[1]->textMatrix(0, 6), QStringLiteral("Módozat"));
    }

    // The manual notice window is built from its field table as the rights engine reads it,
    // reached by Tab in the table's order: the lists, their searches, the notice's fields, then
    // the commands in the order they stand at the right edge.
    void noticeWindowBuiltFromItsFieldTable() {
        const QStringList table = test::fieldTableCheck(noticeWindowFields());
        QVERIFY2(table.isEmpty(), qPrintable(table.join(QLatin1Char('\n'))));
        auto* w = fromMenu<FrmDijeloiras>("mnuDijElo");
        QVERIFY(w);
        const QStringList window = test::windowFieldProblems(w, w->mezok());
        QVERIFY2(window.isEmpty(), qPrintable(window.join(QLatin1Char('\n'))));
        QCOMPARE(test::inFocusOrder(w, test::controlsInTableOrder(w->mezok())),
                 test::controlsInTableOrder(w->mezok()));
        for (int i = 0; i < int(w->CmdB.size()); ++i)
            QCOMPARE(w->CmdB[size_t(i)]->property("index").toInt(), i);
        QCOMPARE(w->CmdB[7]->text(), QStringLiteral("Díjelőírás Stornó"));
        QCOMPARE(w->FGData[1]->textMatrix(0, 3), QStringLiteral("Csekk/Szla"));
        QCOMPARE(w->mezok().caption(fieldKey("TxtKeres", 1))->text(), QStringLiteral("Ügyfél"));
    }

    // The batch: selection to the cut-off day, all moved over, an end before the start refused,
    // an edited amount, the save issuing one cheque per client and printing them together.
    void batchRoad() {
        test::contract(100, "A10", 5, 0, 4, 40000, QDate(2014, 4, 1));
        test::contract(110, "B20", 5, 0, 4, 40000, QDate(2014, 7, 1));
        test::contract(200, "C30", 6, 0, 12, 12000, QDate(2014, 8, 1));
        test::contract(300, "D40", 6, 1, 4, 40000, QDate(2014, 4, 1));
        auto* w = fromMenu<FrmKeziDijeloir>("mnuKeziDijeloir");
        QVERIFY(w);
        QCOMPARE(test::clippedTextsWhenShown(w), QStringList());
        QVERIFY(!w->CmdB[1]->isEnabled());
        w->TxtDVizsg[0]->setText(QStringLiteral("2014.09.30"));
        w->CmdB[0]->click();
        QCOMPARE(w->allapot(), 1);
        QCOMPARE(w->listak().lists[0].size(), 3);
        QCOMPARE(w->aktivRacs(), 0);
        QCOMPARE(w->LblOsszesDb->text(), QStringLiteral("3"));
        // A10: due 2014.07.01, one more quarter to 2014.10.01: 10000 + 10000
        QCOMPARE(w->FGData[0]->textMatrix(1, 3), QStringLiteral("2014.10.01"));
        QCOMPARE(w->FGData[0]->textMatrix(1, 4), QStringLiteral("20000"));
        QVERIFY(!w->CmdB[1]->isEnabled());
        w->CmdB[4]->click();
        QCOMPARE(w->listak().lists[1].size(), 3);
        QCOMPARE(w->LblKivalasztottDb->text(), QStringLiteral("3"));
        QVERIFY(w->CmdB[1]->isEnabled());
        // the active list's heading is orange, the other list's heading as it was at load
        const QColor orange(255, 128, 0);
        QCOMPARE(w->FGData[0]->cellBackColor(0, 2), orange);
        QVERIFY(test::headingTextContrast(*w->FGData[0], 0) >= 4.2);
        QTest::mousePress(w->FGData[1]->table()->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
        QCOMPARE(w->aktivRacs(), 1);
        QCOMPARE(w->FGData[1]->cellBackColor(0, 2), orange);
        QCOMPARE(w->FGData[0]->cellBackColor(0, 2), QColor());

        test::ScriptedPrompter prompts;
        w->FGData[1]->setRow(1);
        w->CmdB[8]->click();
        QCOMPARE(w->allapot(), 2);
        QVERIFY(!w->CmdB[1]->isEnabled());
        QVERIFY(!w->FGData[1]->isEnabled());
        // the active list's orange heading stays readable while the lists are disabled
        for (int c : {0, 1, 6}) {
            const double orangeHeading = test::headingTextContrast(*w->FGData[1], c);
            QVERIFY2(orangeHeading >= 4.2, qPrintable(QString::number(orangeHeading)));
        }
        QCOMPARE(w->LblKivalasztottDb->text(), QStringLiteral("0"));
        w->TxtIdVég->setText(QStringLiteral("2014.03.31"));
        w->CmdB[9]->click();
        QCOMPARE(prompts.lastText(), QStringLiteral("Időszak vége nem lehet kisebb időszak kezdeténél!"));
        QCOMPARE(w->allapot(), 2);
        w->TxtIdVég->setText(QStringLiteral("2014.04.01"));
        w->TxtDíj->setText(QStringLiteral("12345,5"));
        w->CmdB[9]->click();
        QCOMPARE(w->allapot(), 1);
        // 12345,5 read by its leading number, with B20's 10000 and C30's 2000
        QCOMPARE(w->LblEloirt->text(), QStringLiteral("24345"));

        w->CmdB[1]->click();
        QCOMPARE(printed_, QList<int>({505}));
        QCOMPARE(ncount(QStringLiteral("CSEKK_FEJ")), 2);
        QCOMPARE(ncount(QStringLiteral("d_dijeloiras"), QStringLiteral("DE_TIPUS = 0")), 3);
        QCOMPARE(nval(QStringLiteral("SELECT DE_OSSZEG FROM d_dijeloiras WHERE DE_SZERZID = 100")).toDouble(),
                 12345.5);
        QCOMPARE(asked_.value(QStringLiteral("SzamlaErtek4")).toInt(), -1);
        QCOMPARE(asked_.text(QStringLiteral("SzamlaSzuroSzoveg")).split(QLatin1Char(',')).size(), 2);
        QVERIFY(munkamenet().SzamlaSzuroSzoveg.isEmpty());
        QCOMPARE(w->allapot(), 0);
        QCOMPARE(w->listak().lists[1].size(), 0);
    }

    // The search: only the client's open invoice; every cheque; the third row's number, key and
    // amount handed back; the close box hands nothing back.
    void invoiceAndChequeSearch() {
        nex(QStringLiteral(
            "INSERT INTO szotar (AZON, TKOD, KOD, NEV, ERTEK) VALUES (30, '4', 'U', 'Átutalás', '0')"));
        const auto invoice = [](int azon, const char* number, const char* gep, const QVariant& statusz,
                                const QVariant& telj) {
            nex(QStringLiteral(
                    "INSERT INTO SZLA (AZON, SZLASZAM, GEP, PARTNER, PNEV, VALUTA, FIZMOD, STATUSZ, TELJ, "
                    "KOVETEL) VALUES (?, ?, ?, -5, 'O''Brien Anna', ?, 30, ?, ?, ?)"),
                {azon, QString::fromUtf8(number), QString::fromUtf8(gep), test::kHuf, statusz, telj,
                 azon * 1000});
        };
        invoice(1, "SZ/2014/00001", "1", QVariant(), 1);
        invoice(2, "SZ/2014/00002", "1", 9, QVariant());
        invoice(3, "", "$0", QVariant(), QVariant());
        invoice(4, "SZ/2014/00004", "1", 0, 0);
        const auto cheque = [](const char* id, double total, int storno) {
            nex(QStringLiteral(
                    "INSERT INTO CSEKK_FEJ (CSEKK_AZON, UGYFELKOD, OSSZEG, storno) VALUES (?, 5, ?, ?)"),
                {QString::fromUtf8(id), total, storno});
        };
        cheque("1999000000011", 100, 0);
        cheque("1999000000029", 200, 1);
        cheque("1999000000037", 300, 0);

        int listed = -1;
        setModalHandler([&](QDialog& d) {
            auto* s = qobject_cast<FrmKivalaszt*>(&d);
            QVERIFY(s);
            listed = s->FGData->rows() - 1;
            if (listed > 0) {
                s->FGData->setRow(listed);
                s->CmdB->click();
            } else {
                d.reject();
            }
        });
        auto got = pickInvoiceOrCheque(2, 5.2, nullptr);
        QCOMPARE(listed, 1);
        QVERIFY(got);
        QCOMPARE(got->number, QStringLiteral("SZ/2014/00004"));
        QCOMPARE(got->azon, 4);
        QCOMPARE(got->amount.value_or(0), 4000.0);
        got = pickInvoiceOrCheque(3, 5, nullptr);
        QCOMPARE(listed, 3);
        QCOMPARE(got->number, QStringLiteral("1999000000037"));
        QCOMPARE(got->amount.value_or(0), 300.0);
        QVERIFY(!pickInvoiceOrCheque(1, 5, nullptr));
        setModalHandler([](QDialog& d) { d.reject(); });
        QVERIFY(!pickInvoiceOrCheque(3, 5, nullptr));
        setModalHandler([&](QDialog& d) {
            QCOMPARE(test::clippedTextsWhenShown(&d), QStringList());
            d.reject();
        });
        QVERIFY(!pickInvoiceOrCheque(3, 5, nullptr));
    }
};

QTEST_MAIN(TestNoticeWindows)
#include "tst_noticewindows.moc"
