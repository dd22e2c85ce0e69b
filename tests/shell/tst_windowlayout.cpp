// Every built window opened offscreen at its opening size: no label, button, check box, tab or
// grid heading is narrower than its text needs, on every tab page, in two font sizes.
#include "common/rules/session.h"
#include "common/widgets/agentpickerwindow.h"
#include "common/widgets/duplicateclientdialog.h"
#include "common/widgets/emailrecipient.h"
#include "common/widgets/messageboxes.h"
#include "common/widgets/modal.h"
#include "common/widgets/multicombo.h"
#include "common/widgets/windowregistry.h"
#include "common/widgets/worksheetpicker.h"
#include "layoutcheck.h"
#include "scriptedprompter.h"
#include "shell/frmdbupd.h"
#include "shell/frmdbupdtsajat.h"
#include "shell/loginwindow.h"
#include "shell/messagewindow.h"
#include "shell/registration.h"
#include "testdb.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <memory>

using namespace kelvora;

namespace {

using Maker = std::function<QWidget*()>;

// The window on each of its tab pages; the problems of all pages.
QStringList problemsOf(QWidget* w) {
    QStringList out;
    const auto check = [&] {
        for (const QString& p : test::clippedTextsWhenShown(w)) out << p;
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
};

QTEST_MAIN(TstWindowLayout)
#include "tst_windowlayout.moc"
