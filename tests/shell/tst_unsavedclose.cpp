// An editor window with an edit not yet saved is not closed unasked, on both backends: its close
// box, the main window's closing and Escape ask "discard the edit?" and the window stays on No;
// where the window's own rule says Escape drops the edit (the company data) it closes without a
// question, where Escape does nothing during an edit (the articles) it stays. Every editor of the
// program that asks is named, and so is each that does not ask yet.
#include "../contracts/contractfixture.h"
#include "common/widgets/grid.h"
#include "common/widgets/windowclose.h"
#include "common/widgets/windowregistry.h"
#include "invoicing/articlewindow.h"
#include "invoicing/codetablewindow.h"
#include "invoicing/companywindow.h"
#include "masterdata/agenteditor.h"
#include "masterdata/modewindow.h"
#include "scriptedprompter.h"
#include "shell/mainwindow.h"
#include "shell/registration.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <functional>

using namespace kelvora;

namespace {

enum class Esc { Asks, Drops, Nothing, None };

struct Editor {
    QString form;
    std::function<void(QWidget&)> startEdit;  // from browsing into an edit not yet saved
    Esc esc;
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
        {QStringLiteral("ÜkMódosít"), [](QWidget& w) { as<masterdata::UkModosit>(w).CmdB_Click(1); },
         Esc::None},
    };
}

// Registered editors that store a record they opened and do not ask yet before an edit is lost.
const QStringList kNotAskingYet = {
    QStringLiteral("frmSzerzModosito"),
    QStringLiteral("FrmGrant"),
    QStringLiteral("FrmGepj"),
    QStringLiteral("FrmFlotta"),
    QStringLiteral("frmUjUgyfelModosito"),
    QStringLiteral("FrmInvoice"),
    QStringLiteral("FrmDijeloiras"),
    QStringLiteral("FinanszRögz"),
    QStringLiteral("frmDokumentumTipusok"),
    QStringLiteral("FrmMLM"),
    QStringLiteral("frmCsoportok"),
};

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
        for (const char* r : {"1", "10", "100001", "100002", "62", "64", "65", "640001", "220001", "220003"})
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
        // the program's end: asked, the program goes on on No
        p.answer(Answer::No);
        main.close();
        QCOMPARE(p.texts().size(), 2);
        QVERIFY(!ended);
        QVERIFY(frame && !frame->isHidden());
        // Escape, by the window's rule
        if (e.esc != Esc::None) {
            p.answer(Answer::No);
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
                case Esc::None:
                    break;
            }
            p.clear();
        }
        // Yes discards the edit and closes
        p.clear();
        p.answer(Answer::Yes);
        frame->close();
        QCOMPARE(p.texts(), QStringList{elvetesKerdes()});
        QVERIFY(!frame || frame->isHidden() || !main.openWindow(e.form));
    }

    // The editors that do not ask yet are named by the names they are registered under.
    void theEditorsNotAskingYetAreRegistered() {
        for (const QString& f : kNotAskingYet) QVERIFY2(WindowRegistry::has(f), qPrintable(f));
    }
};

QTEST_MAIN(TestUnsavedClose)
#include "tst_unsavedclose.moc"
