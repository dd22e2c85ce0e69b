// Every built window opened offscreen at its opening size: no label, button, check box, tab or
// grid heading is narrower than its text needs, on every tab page, in two font sizes.
#include "../contracts/openfixture.h"
#include "clients/clienteditor.h"
#include "clients/mergewindow.h"
#include "common/rules/session.h"
#include "common/widgets/agentpickerwindow.h"
#include "common/widgets/duplicateclientdialog.h"
#include "common/widgets/emailrecipient.h"
#include "common/widgets/grid.h"
#include "common/widgets/messageboxes.h"
#include "common/widgets/modal.h"
#include "common/widgets/multicombo.h"
#include "common/widgets/windowregistry.h"
#include "common/widgets/worksheetpicker.h"
#include "contracts/editor/contracteditor.h"
#include "layoutcheck.h"
#include "scriptedprompter.h"
#include "shell/frmdbupd.h"
#include "shell/frmdbupdtsajat.h"
#include "shell/loginwindow.h"
#include "shell/mainwindow.h"
#include "shell/messagewindow.h"
#include "shell/registration.h"
#include "testdb.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>
#include <functional>
#include <memory>

using namespace kelvora;

namespace {

using Maker = std::function<QWidget*()>;

// The window on each of its tab pages; the problems of all pages. A window on its own is shown at
// its opening size first; one inside the main window is looked at as it opened there.
QStringList problemsOf(QWidget* w, bool alone = true) {
    QStringList out;
    const auto check = [&] {
        if (alone)
            out << test::clippedTextsWhenShown(w);
        else {
            // the layouts settle as the event loop would let them (a grown label asks each layout
            // above it in turn)
            QTest::qWait(50);
            out << test::clippedTexts(w);
        }
    };
    check();
    for (QTabWidget* tabs : w->findChildren<QTabWidget*>()) {
        for (int i = 0; i < tabs->count(); ++i) {
            if (!tabs->isTabEnabled(i)) continue;
            tabs->setCurrentIndex(i);
            check();
        }
    }
    out.removeDuplicates();
    return out;
}

}  // namespace

class TstWindowLayout : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    QVariant maxUzId_ = 0;
    EmailAtadas email_;
    TobboszlopKombo kombo_;

    QList<QPair<QString, Maker>> windows() {
        QList<QPair<QString, Maker>> out;
        for (const QString& name : WindowRegistry::formNames())
            out.append({name, [name] { return WindowRegistry::create(name); }});
        out.append({QStringLiteral("frmUzenet"), [this] { return new frmUzenet(&maxUzId_); }});
        out.append({QStringLiteral("FrmDBUpd"), [] { return new FrmDBUpd; }});
        out.append({QStringLiteral("frmDBUPDTsajat"), [] { return new frmDBUPDTsajat; }});
        out.append({QStringLiteral("frmLogin"), [] { return new frmLogin(QString()); }});
        out.append({QStringLiteral("LetezoUgyfelAblak"), [] { return new LetezoUgyfelAblak; }});
        out.append({QStringLiteral("frmEmailCimzettje"), [this] { return new frmEmailCimzettje(email_); }});
        out.append(
            {QStringLiteral("frmUzletkotoValaszt"), [this] { return new frmUzletkotoValaszt(&kombo_); }});
        out.append({QStringLiteral("FrmValaszt"), [] { return new FrmValaszt; }});
        out.append({QStringLiteral("FrmMsgbox"), [] {
                        auto* m = new FrmMsgbox;
                        m->Fejlec->setText(QStringLiteral("ŐRZÖTT ŰRLAP"));
                        m->Info->setText(QStringLiteral("Az adatok mentése nem sikerült."));
                        return m;
                    }});
        out.append({QStringLiteral("FrmMsgboxGomb"), [] {
                        auto* m = new FrmMsgboxGomb;
                        m->Fejlec->setText(QStringLiteral("Kérdés"));
                        m->cmbGomb1->setText(QStringLiteral("Őrizze meg"));
                        m->cmbGomb2->setText(QStringLiteral("Űrlap törlése"));
                        return m;
                    }});
        return out;
    }

  private Q_SLOTS:
    void initTestCase_data() { test::addBackendRows(); }

    void initTestCase() {
        qputenv("KELVORA_SETTINGS", (dir_.path() + QStringLiteral("/ws.conf")).toUtf8());
        programRegisztracio();
    }

    void init() {
        resetMunkamenet();
        test::freshDataFolder();
        munkamenet().FoKapcsolat = test::openFresh();
        munkamenet().FelhasznaloKod = 5;
        munkamenet().JogSzint = 3;
    }

    void everyWindowShowsItsTextsInFull() {
        test::ScriptedPrompter prompter;  // messages a window shows while it loads
        setModalHandler([](QDialog& d) { d.reject(); });
        QVERIFY(WindowRegistry::formNames().size() >= 10);
        QStringList all;
        for (int pointSize : {9, 14}) {
            QFont f = QApplication::font();
            f.setPointSize(pointSize);
            QApplication::setFont(f);
            for (const auto& [name, make] : windows()) {
                std::unique_ptr<QWidget> w(make());
                QVERIFY2(w, qPrintable(name));
                for (const QString& p : problemsOf(w.get()))
                    all << QStringLiteral("%1 at %2 pt: %3").arg(name).arg(pointSize).arg(p);
                w->hide();
            }
        }
        setModalHandler({});
        QVERIFY2(all.isEmpty(), qPrintable(all.join(QLatin1Char('\n'))));
    }

    // In a main window of 1280 x 800 every feature window opens inside the working area with
    // every button in view, also those of a window that scrolls part of itself (or, for a window
    // too big for the area at its smallest, inside the frame's scroll area), and with every text
    // and value in full.
    void everyWindowOpensWithinTheWorkingArea() {
        test::ScriptedPrompter prompter;
        setModalHandler([](QDialog& d) { d.reject(); });
        QFont f = QApplication::font();
        f.setPointSize(9);
        QApplication::setFont(f);
        QStringList all;
        {
            FoAblak& main = FoAblak::peldany();
            main.resize(1280, 800);
            main.show();
            QVERIFY(QTest::qWaitForWindowExposed(&main));
            QMdiArea* area = main.mdiArea();
            const QRect working(QPoint(0, 0), area->viewport()->size());
            for (const QString& name : WindowRegistry::formNames()) {
                if (WindowRegistry::isModal(name)) continue;
                QWidget* w = main.openForm(name, true);
                if (!w) continue;
                QApplication::processEvents();
                QMdiSubWindow* sub = area->activeSubWindow();
                if (!sub) continue;
                if (!working.contains(sub->geometry()))
                    all << QStringLiteral("%1: frame %2,%3 %4x%5 outside %6x%7")
                               .arg(name)
                               .arg(sub->x())
                               .arg(sub->y())
                               .arg(sub->width())
                               .arg(sub->height())
                               .arg(working.width())
                               .arg(working.height());
                // a window too big for the working area even at its smallest scrolls inside a frame
                // that fills it; any other shows its buttons whole, none of them scrolled away inside
                // the window's own scroll areas
                const bool scrolls = qobject_cast<QScrollArea*>(sub->widget()) != nullptr;
                for (QPushButton* b : w->findChildren<QPushButton*>()) {
                    if (!b->isVisibleTo(w) || scrolls) continue;
                    if (b->visibleRegion().boundingRect().size() != b->size())
                        all << QStringLiteral(
                                   "%1: button %2 \"%3\" not in view in a frame of %4x%5 (area %6x%7)")
                                   .arg(name, b->objectName(), b->text())
                                   .arg(sub->width())
                                   .arg(sub->height())
                                   .arg(working.width())
                                   .arg(working.height());
                }
                // and shows every text in full at that size, on each of its tab pages
                for (const QString& p : problemsOf(w, false))
                    all << QStringLiteral("%1 in the working area: %2").arg(name, p);
                sub->close();
                QApplication::processEvents();
            }
            delete FoAblak::instance();
        }
        setModalHandler({});
        QVERIFY2(all.isEmpty(), qPrintable(all.join(QLatin1Char('\n'))));
    }

    // The windows a new office fills first, opened in a main window of 1280 x 800 with values in
    // them (a mode of an insurer, an opened contract, a client, a merge's pairs): every text, value,
    // list item and heading in full, on each of their tab pages.
    void filledWindowsShowTheirValuesInFull() {
        test::ScriptedPrompter prompter;
        setModalHandler([](QDialog& d) { d.reject(); });
        QFont f = QApplication::font();
        f.setPointSize(9);
        QApplication::setFont(f);
        db::Connection& c = test::szerzodesMunkamenet();
        const test::NyitasKulcsok k = test::nyitasAdatok(c);
        munkamenet().JogLista = db::ResultSet({QStringLiteral("JOG")}, {{QVariant(QStringLiteral("66"))}});
        const QList<QPair<QString, std::function<void(QWidget*)>>> windows = {
            {QStringLiteral("frmMódozatRögz"), [](QWidget*) {}},  // its insurers and their modes at once
            {QStringLiteral("frmSzerzModosito"),
             [&k](QWidget* w) {
                 auto* kk = static_cast<contracts::frmSzerzModosito*>(w)->v<TobboszlopKombo>("Keresendő");
                 kk->setRows(
                     {{QString::number(k.biztositas), k.biztositas, QString(), QString(), QString()}});
                 kk->setListIndex(0);
                 QCOMPARE(static_cast<contracts::frmSzerzModosito*>(w)->v<QLineEdit>("Kötvényszám")->text(),
                          QStringLiteral("K-100"));
             }},
            {clients::frmUjUgyfelModosito::formName(),
             [](QWidget* w) {
                 auto* u = static_cast<clients::frmUjUgyfelModosito*>(w);
                 u->Text2->setText(QStringLiteral("Cseh"));
                 u->Text2_KeyDown(13, 2);
                 QCOMPARE(u->Név->text(), QStringLiteral("Cseh Cecília"));
             }},
            {clients::frmUgyfelPartalanito::formName(),
             [](QWidget* w) {
                 auto* m = static_cast<clients::frmUgyfelPartalanito*>(w);
                 m->LabelA_Click(int(clients::frmUgyfelPartalanito::betuk().indexOf(QStringLiteral("C"))));
                 m->grdParok->setRow(1);
                 m->grdParok_Click();
                 QVERIFY(m->grdParok->rows() > 1);
             }},
        };
        QStringList all;
        FoAblak& main = FoAblak::peldany();
        main.resize(1280, 800);
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        for (const auto& [name, fill] : windows) {
            QWidget* w = main.openForm(name, true);
            QVERIFY2(w, qPrintable(name));
            QApplication::processEvents();
            fill(w);
            for (const QString& p : problemsOf(w, false)) all << QStringLiteral("%1: %2").arg(name, p);
            main.mdiArea()->activeSubWindow()->close();
            QApplication::processEvents();
        }
        delete FoAblak::instance();
        setModalHandler({});
        QVERIFY2(all.isEmpty(), qPrintable(all.join(QLatin1Char('\n'))));
    }

    // Alt with the first letter of an inner window's button presses it; the main menu stays shut.
    void altLetterPressesTheInnerWindowsButton() {
        FoAblak& main = FoAblak::peldany();
        main.resize(1280, 800);
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        auto* inner = new QWidget;
        inner->setObjectName(QStringLiteral("inner"));
        auto* l = new QVBoxLayout(inner);
        auto* edit = new QLineEdit(inner);
        auto* save = new QPushButton(QStringLiteral("Rögzítés"), inner);
        auto* cancel = new QPushButton(QStringLiteral("Mégsem"), inner);
        l->addWidget(edit);
        l->addWidget(save);
        l->addWidget(cancel);
        int saved = 0, cancelled = 0;
        connect(save, &QPushButton::clicked, [&] { ++saved; });
        connect(cancel, &QPushButton::clicked, [&] { ++cancelled; });
        QMdiSubWindow* sub = main.mdiArea()->addSubWindow(inner);
        sub->show();
        main.mdiArea()->setActiveSubWindow(sub);
        QApplication::setActiveWindow(&main);
        edit->setFocus();
        QTRY_VERIFY(edit->hasFocus());
        QTest::keyClick(edit, Qt::Key_R, Qt::AltModifier);
        QTRY_COMPARE(saved, 1);
        QTest::keyClick(edit, Qt::Key_M, Qt::AltModifier);
        QTRY_COMPARE(cancelled, 1);
        QVERIFY(!QApplication::activePopupWidget());
        QCOMPARE(edit->text(), QString());
        delete FoAblak::instance();
    }
};

QTEST_MAIN(TstWindowLayout)
#include "tst_windowlayout.moc"
