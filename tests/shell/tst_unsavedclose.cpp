// An editor window with an edit not yet saved is not closed unasked, on both backends: its close
// box, the main window's closing and Escape ask "discard the edit?" and the window stays on No, and
// on Enter in the program's own message box, which answers it No;
// where the window's own rule says Escape drops the edit (the company data) it closes without a
// question, where Escape does nothing during an edit (the articles, the rights) it stays. Where
// closing deletes what the window holds (an unfinished invoice), No keeps it stored and Yes
// deletes it. Every editor of the program that asks is named, and so is each that does not ask yet.
#include "../contracts/contractfixture.h"
#include "admin/grantfields.h"
#include "admin/grantrules.h"
#include "admin/grantwindow.h"
#include "clients/clienteditor.h"
#include "commission/structures/mlmwindow.h"
#include "commission/structures/salesgroupswindow.h"
#include "common/rules/documentnames.h"
#include "common/rules/recordeditor.h"
#include "common/widgets/grid.h"
#include "common/widgets/widgetdefaults.h"
#include "common/widgets/windowclose.h"
#include "common/widgets/windowregistry.h"
#include "contracts/editor/contracteditor.h"
#include "documents/types/typeswindow.h"
#include "fleets/fleetwindow.h"
#include "fleets/vehiclewindow.h"
#include "invoicing/articlewindow.h"
#include "invoicing/codetablewindow.h"
#include "invoicing/companywindow.h"
#include "invoicing/invoicewindow.h"
#include "invoicing/notices/noticewindow.h"
#include "masterdata/agenteditor.h"
#include "masterdata/financierwindow.h"
#include "masterdata/modewindow.h"
#include "payments/bank/newerbankwindow.h"
#include "scriptedprompter.h"
#include "shell/mainwindow.h"
#include "shell/registration.h"

#include <QDialog>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>

using namespace kelvora;

namespace {

enum class Esc { Asks, Drops, Nothing };

struct Editor {
    QString form;
    std::function<void(QWidget&)> startEdit;  // from browsing into an edit not yet saved
    Esc esc;
    std::function<void(db::Connection&)> seed = {};  // what the edit needs stored before the window opens
    // What the window holds stored while it stays open; after a Yes its closing deletes it.
    std::function<bool(db::Connection&)> stillStored = {};
    // Whether what startEdit typed is still in the window.
    std::function<bool(QWidget&)> typingKept = {};
};

QMdiSubWindow* frameOf(QWidget* w) {
    for (QWidget* p = w; p; p = p->parentWidget())
        if (auto* f = qobject_cast<QMdiSubWindow*>(p)) return f;
    return nullptr;
}

template <typename W>
W& as(QWidget& w) {
    auto* t = qobject_cast<W*>(&w);
    if (!t) qFatal("unexpected window class %s", w.metaObject()->className());
    return *t;
}

void press(QWidget* b) {
    QVERIFY(b);
    QVERIFY2(b->isVisible() && b->isEnabled(), qPrintable(b->objectName()));
    QTest::mouseClick(b, Qt::LeftButton);
}

// The unfinished invoices of the database (closing the invoice window deletes its own).
bool anUnfinishedInvoice(db::Connection& c) {
    return c.query(QStringLiteral("SELECT AZON FROM SZLA WHERE SZLASZAM IS NULL")).recordCount() > 0;
}

QVector<Editor> editors() {
    return {
        {invoicing::FrmCeg::formName(),
         [](QWidget& w) {
             auto& f = as<invoicing::FrmCeg>(w);
             f.parancs(0);
             f.TxtNév->setText(QStringLiteral("Új Iroda Kft."));
         },
         Esc::Drops},
        {invoicing::FrmSzotar::formName(),
         [](QWidget& w) {
             auto& s = as<invoicing::FrmSzotar>(w);
             for (int grid : {0, 1}) {
                 Racs* g = s.FGAdat[size_t(grid)];
                 QVERIFY(g->rows() > g->fixedRows());
                 g->setRow(g->fixedRows());
                 s.racsKattintas(grid);
             }
             QTest::mouseClick(s.CmdB[1], Qt::LeftButton);
             QVERIFY(s.uzemmod() != 0);
         },
         Esc::Drops},
        {invoicing::FrmCikkSzolg::formName(), [](QWidget& w) { as<invoicing::FrmCikkSzolg>(w).parancs(3); },
         Esc::Nothing},
        {QStringLiteral("frmMódozatRögz"),
         [](QWidget& w) { as<masterdata::FrmModozatRogz>(w).CmdB_Click(masterdata::FrmModozatRogz::Uj); },
         Esc::Asks},
        {QStringLiteral("ÜkMódosít"),
         [](QWidget& w) {
             auto& a = as<masterdata::UkModosit>(w);
             a.CmdB_Click(1);
             QTest::keyClicks(a.ÜkNév, "Uj Ugynok");
         },
         Esc::Asks,
         {},
         {},
         [](QWidget& w) {
             return as<masterdata::UkModosit>(w).ÜkNév->text() == QStringLiteral("Uj Ugynok");
         }},
        {contracts::frmSzerzModosito::formName(),
         [](QWidget& w) {
             auto& e = as<contracts::frmSzerzModosito>(w);
             press(e.vezerlo(QStringLiteral("Cmm(0)")));
             QTest::keyClicks(e.v<QLineEdit>(QStringLiteral("Kötvényszám")), "UJ-1");
             QVERIFY(e.allapot.mod() > 0);
         },
         Esc::Asks,
         {},
         {},
         [](QWidget& w) {
             return as<contracts::frmSzerzModosito>(w).v<QLineEdit>(QStringLiteral("Kötvényszám"))->text() ==
                    QStringLiteral("UJ-1");
         }},
        {QStringLiteral("FrmGepj"),
         [](QWidget& w) {
             auto& v = as<fleets::FrmGepj>(w);
             v.CmdB_Click(0);
             QCOMPARE(v.SzerkesztesiAllapot, 1);
         },
         Esc::Asks},
        {QStringLiteral("FrmFlotta"),
         [](QWidget& w) {
             auto& f = as<fleets::FrmFlotta>(w);
             f.CmdB_Click(0);
             QCOMPARE(f.SzerkesztesiAllapot, 1);
         },
         Esc::Asks},
        {QStringLiteral("frmUjUgyfelModosito"),
         [](QWidget& w) {
             auto& u = as<clients::frmUjUgyfelModosito>(w);
             u.CmdB_Click(0);
             QCOMPARE(u.Uzemmod, qint16(1));
         },
         Esc::Asks},
        // the newer bank window: an item's amount typed over in a change of it
        {payments::BankWindow::formName(payments::BankWindowKind::Newer),
         [](QWidget& w) {
             auto& b = as<payments::NewerBankWindow>(w);
             b.FGData_RowColChange(0);
             b.FGData_RowColChange(1);
             press(b.button(6));
             QCOMPARE(b.state(), 1);
             auto* amount = b.form().as<QLineEdit>(QStringLiteral("txtOsszeg(1)"));
             // the field in its edit form as the clerk goes into it, typed over
             w.window()->activateWindow();
             QVERIFY(QTest::qWaitForWindowActive(w.window()));
             amount->setFocus(Qt::MouseFocusReason);
             QCoreApplication::processEvents();
             amount->selectAll();
             QTest::keyClicks(amount, "7000");
             QCOMPARE(amount->text(), QStringLiteral("7000"));
         },
         Esc::Nothing,
         [](db::Connection& c) {
             c.execute(
                 QStringLiteral("INSERT INTO szotar (AZON, TKOD, KOD, NEV, ERTEK) VALUES (500, '10', "
                                "'OTP', 'OTP Bank', 0)"));
             c.execute(
                 QStringLiteral("INSERT INTO bankszla (AZON, BANK, BSZLASZ) VALUES (1, 500, '11700000-1')"));
             const QVariant st =
                 c.scalar(QStringLiteral(
                              "INSERT INTO D_Bank_Kivonat (kivonat, datum, nyito, zaro, bankszla_id) VALUES "
                              "('K1', ?, 0, 6000, 1) RETURNING ID"),
                          {QDate(2014, 3, 3)});
             c.execute(
                 QStringLiteral("INSERT INTO D_BankSzamlaDijszedeshez (Szamlaszam, KivonatSzam, Sorszam, "
                                "Osszeg, UjEgyenleg, Rogzitette, Erteknap, Betoltve, Jogcim) VALUES (?, "
                                "'', 1, 6000, 0, 7, ?, 0, 26)"),
                 {st, QDate(2014, 3, 4)});
         },
         {},
         [](QWidget& w) {
             // the amount in its display form ("7 000,00") once the field is left
             const FieldForm& f = as<payments::NewerBankWindow>(w).form();
             const QString key = QStringLiteral("txtOsszeg(1)");
             return sameHeldValue(findField(f.table(), key), f.value(key), QStringLiteral("7000"));
         }},
        {invoicing::FrmInvoice::formName(),
         [](QWidget& w) {
             auto& f = as<invoicing::FrmInvoice>(w);
             f.parancs(5);
             QCOMPARE(f.editor().SzerkesztesiMod, 1);
             QVERIFY(anUnfinishedInvoice(munkamenet().fo()));
         },
         Esc::Asks,
         [](db::Connection& c) {
             if (c.query(QStringLiteral("SELECT COUNT(*) FROM CEG")).at(0, 0).toInt() == 0)
                 c.execute(QStringLiteral("INSERT INTO CEG (NEV, VALUTA, PNZ) VALUES ('Iroda', 1, 'HUF')"));
         },
         anUnfinishedInvoice},
        {invoicing::notices::FrmDijeloiras::formName(),
         [](QWidget& w) {
             auto& d = as<invoicing::notices::FrmDijeloiras>(w);
             Racs* contracts = d.FGData[0];
             QVERIFY(contracts->rows() > contracts->fixedRows());
             contracts->setRow(contracts->fixedRows());
             d.parancs(0);
             QCOMPARE(d.allapot(), 1);
         },
         Esc::Asks,
         [](db::Connection& c) {
             c.execute(
                 QString::fromUtf8("UPDATE szerzek SET \"Díjatszedjük\" = 1 WHERE \"Szerződéssorszám\" = ?"),
                 {test::taroltSzerzodes(c)});
         }},
        {QString::fromUtf8("FinanszRögz"),
         [](QWidget& w) {
             auto& f = as<masterdata::FinanszRogz>(w);
             f.listaBillentyu(Qt::Key_Insert);
             QVERIFY(!f.Lista->isEnabled());
         },
         Esc::Asks},
        {documents::frmDokumentumTipusok::formName(),
         [](QWidget& w) {
             auto& d = as<documents::frmDokumentumTipusok>(w);
             QCOMPARE(d.MSFlexGrid1->rows(), 2);
             d.MSFlexGrid1->setRow(1);
             d.toggleCurrentRow();
         },
         Esc::Asks,
         [](db::Connection& c) {
             c.execute(QString::fromUtf8("INSERT INTO D_DokumentumTipusok (Tipus, TipusKod, Leiras, Aktiv) "
                                         "VALUES (?, 1, 'Ajánlat', 1)"),
                       {docstore::kContractDocument});
         }},
        {QStringLiteral("FrmMLM"),
         [](QWidget& w) {
             auto& m = as<commission::structures::FrmMLM>(w);
             m.CmdB_Click(0);
             QCOMPARE(m.Allapot, 1);
         },
         Esc::Asks},
        {QStringLiteral("frmCsoportok"),
         [](QWidget& w) {
             auto& g = as<commission::structures::FrmCsoportok>(w);
             g.CmdB_Click(0);
             QCOMPARE(g.CsoportMuvelet, 0);
         },
         Esc::Asks},
    };
}

// Registered editors that store a record they opened and do not ask yet before an edit is lost.
const QStringList kNotAskingYet = {};

}  // namespace

class TestUnsavedClose : public QObject {
    Q_OBJECT
    QTemporaryDir settings_;

  private slots:
    void initTestCase_data() { test::addBackendRows(); }
    void initTestCase() {
        qputenv("KELVORA_SETTINGS", QFile::encodeName(settings_.path() + QStringLiteral("/Kelvora.conf")));
        test::freshDataFolder();
        programRegisztracio();
    }
    void init() {
        test::szerzodesMunkamenet();
        QVector<QVector<QVariant>> rights;
        for (const char* r :
             {"1", "10", "100001", "100002", "62", "64", "65", "640001", "220001", "220003", "410501"})
            rights.append({QString::fromLatin1(r)});
        munkamenet().JogLista = db::ResultSet({QStringLiteral("JOG")}, rights);
    }
    void cleanup() {
        FoAblak::setExitHook({});
        delete FoAblak::instance();
    }

    void anUnsavedEditIsNotLostUnasked_data() {
        QTest::addColumn<int>("editor");
        const QVector<Editor> all = editors();
        for (int i = 0; i < all.size(); ++i) QTest::newRow(qPrintable(all[i].form)) << i;
    }
    void anUnsavedEditIsNotLostUnasked() {
        QFETCH(int, editor);
        const Editor e = editors()[editor];
        if (e.seed) e.seed(munkamenet().fo());
        bool ended = false;
        FoAblak::setExitHook([&] { ended = true; });
        FoAblak& main = FoAblak::peldany();
        main.show();
        QWidget* w = main.openForm(e.form);
        QVERIFY2(w, qPrintable(e.form));
        QPointer<QMdiSubWindow> frame = frameOf(w);
        QVERIFY(frame);
        QVERIFY(kerdezBezaraskor(w));
        test::ScriptedPrompter p;
        // browsing: it closes without a question
        frame->close();
        QCOMPARE(p.texts(), QStringList());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!main.openWindow(e.form));
        w = main.openForm(e.form);
        frame = frameOf(w);
        e.startEdit(*w);
        // the close box: asked, kept on No
        p.answer(Answer::No);
        frame->close();
        QCOMPARE(p.texts(), QStringList{elvetesKerdes()});
        QVERIFY(frame && !frame->isHidden());
        if (e.stillStored) QVERIFY(e.stillStored(munkamenet().fo()));
        // the program's end: asked, the program goes on on No
        p.answer(Answer::No);
        main.close();
        QCOMPARE(p.texts().size(), 2);
        QVERIFY(!ended);
        QVERIFY(frame && !frame->isHidden());
        // Escape, by the window's rule: every editor has one
        {
            if (e.esc == Esc::Asks) p.answer(Answer::No);  // the other rules ask nothing
            main.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&main));
            frame->mdiArea()->setActiveSubWindow(frame);
            if (!w->isAncestorOf(QApplication::focusWidget())) w->setFocus();
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : w, Qt::Key_Escape);
            QCoreApplication::processEvents();
            switch (e.esc) {
                case Esc::Asks:
                    QCOMPARE(p.texts().size(), 3);
                    QVERIFY(frame && !frame->isHidden());
                    break;
                case Esc::Drops:
                    QCOMPARE(p.texts().size(), 2);
                    QVERIFY(!frame || frame->isHidden() || !main.openWindow(e.form));
                    return;
                case Esc::Nothing:
                    QCOMPARE(p.texts().size(), 2);
                    QVERIFY(frame && !frame->isHidden());
                    break;
            }
            p.clear();
        }
        // the program's own message box: Enter answers No, the window keeps the edit
        {
            setPrompter(&widgetPrompter());
            QString asked;
            QTimer::singleShot(0, &main, [&asked] {
                auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                if (!box) return;
                asked = box->text();
                QWidget* key = box->focusWidget() ? box->focusWidget() : box;
                QTest::keyClick(key, Qt::Key_Return);
                if (box->isVisible()) box->reject();  // Enter answered nothing
            });
            frame->close();
            setPrompter(&p);
            QCOMPARE(asked, elvetesKerdes());
            QVERIFY(frame && !frame->isHidden());
            if (e.typingKept) QVERIFY(e.typingKept(*w));
            if (e.stillStored) QVERIFY(e.stillStored(munkamenet().fo()));
        }
        // Yes discards the edit and closes
        p.clear();
        p.answer(Answer::Yes);
        frame->close();
        QCOMPARE(p.texts(), QStringList{elvetesKerdes()});
        QVERIFY(!frame || frame->isHidden() || !main.openWindow(e.form));
        if (e.stillStored) QVERIFY(!e.stillStored(munkamenet().fo()));
    }

    // The rights window, shown modally in a dialog of its own: the dialog's close box asks during an
    // edit and the window stays on No; Escape does nothing during an edit and closes the dialog
    // unasked once the edit is cancelled; Yes closes it with the edit dropped.
    void theModalRightsWindowAsksToo() {
        FoAblak& main = FoAblak::peldany();
        main.show();
        test::ScriptedPrompter p;
        QPointer<QDialog> dialog;
        QPointer<admin::FrmGrant> grant;
        const auto shown = [&] {
            dialog = main.findChild<QDialog*>(QStringLiteral("FrmGrant_frame"));
            grant = dialog ? dialog->findChild<admin::FrmGrant*>() : nullptr;
            return dialog && grant && QTest::qWaitForWindowActive(dialog);
        };
        const auto escape = [&] {
            if (!grant->isAncestorOf(QApplication::focusWidget())) grant->setFocus();
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : grant.data(),
                            Qt::Key_Escape);
            QCoreApplication::processEvents();
        };
        // runs a step while the dialog is shown; a step that fails does not leave the dialog open
        const auto whileShown = [&](const std::function<void()>& step) {
            QTimer::singleShot(0, &main, [&, step] {
                step();
                if (dialog && dialog->isVisible()) dialog->reject();
            });
        };
        bool round1 = false;
        whileShown([&] {
            QVERIFY(shown());
            QVERIFY(kerdezBezaraskor(grant));
            press(grant->button(admin::kBtnNewUser));
            QCOMPARE(grant->state(), int(admin::kUserEdit));
            p.answer(Answer::No);
            dialog->close();
            QCOMPARE(p.texts(), QStringList{elvetesKerdes()});
            QVERIFY(dialog->isVisible());
            escape();
            QCOMPARE(p.texts().size(), 1);
            QVERIFY(dialog && dialog->isVisible());
            press(grant->button(admin::kBtnCancel));
            QCOMPARE(grant->state(), int(admin::kBrowsing));
            escape();
            QCOMPARE(p.texts().size(), 1);
            round1 = true;
        });
        main.openForm(QStringLiteral("FrmGrant"));
        QVERIFY(round1);
        QVERIFY(!dialog || !dialog->isVisible());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        p.clear();
        bool round2 = false;
        whileShown([&] {
            QVERIFY(shown());
            press(grant->button(admin::kBtnNewUser));
            p.answer(Answer::Yes);
            dialog->close();
            QCOMPARE(p.texts(), QStringList{elvetesKerdes()});
            round2 = true;
        });
        main.openForm(QStringLiteral("FrmGrant"));
        QVERIFY(round2);
        QVERIFY(!dialog || !dialog->isVisible());
    }

    // The editors that do not ask yet are named by the names they are registered under.
    void theEditorsNotAskingYetAreRegistered() {
        for (const QString& f : kNotAskingYet) QVERIFY2(WindowRegistry::has(f), qPrintable(f));
    }
};

QTEST_MAIN(TestUnsavedClose)
#include "tst_unsavedclose.moc"
