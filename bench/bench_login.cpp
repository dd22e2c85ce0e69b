// Measures the road to the main window on the embedded database: process start to the login
// window shown, and OK pressed to the main window shown (less the password hash's deliberate
// work factor, measured apart). Prints the figures; not a test.
#include "common/rules/passwords.h"
#include "common/rules/prompt.h"
#include "shell/firststart.h"
#include "shell/loginwindow.h"
#include "shell/mainwindow.h"
#include "shell/registration.h"
#include "shell/secretstore.h"
#include "shell/startup.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

using namespace kelvora;

static QElapsedTimer processClock;

int main(int argc, char** argv) {
    processClock.start();
    QTemporaryDir dir;
    qputenv("KELVORA_DATA", (dir.path() + "/data").toUtf8());
    qputenv("KELVORA_SETTINGS", (dir.path() + "/ws.conf").toUtf8());
    qputenv("XDG_CONFIG_HOME", (dir.path() + "/config").toUtf8());
    qputenv("KELVORA_ADMIN_PASSWORD", "bench-jelszo");
    if (qEnvironmentVariable("QT_QPA_PLATFORM").isEmpty()) qputenv("QT_QPA_PLATFORM", "offscreen");
    SecretStore::setBackend({[](const QString&) { return std::optional<QString>(); },
                             [](const QString&, const QString&) { return false; }});
    QApplication app(argc, argv);
    programRegisztracio();
    // the first start (creating the database) is a one-time set-up, not part of a start
    QElapsedTimer setup;
    setup.start();
    elsoInditasEllenoriz();
    const double setupMs = setup.nsecsElapsed() / 1e6;

    QElapsedTimer t;
    t.start();
    Main(QString());
    frmLogin* login = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* l = qobject_cast<frmLogin*>(w)) login = l;
    QApplication::processEvents();
    const double toLogin = processClock.nsecsElapsed() / 1e6 - setupMs;

    const QString shots = qEnvironmentVariable("KELVORA_BENCH_SHOTS");  // a folder: pictures of both windows
    if (!shots.isEmpty()) login->grab().save(shots + QStringLiteral("/login.png"));
    login->txtPassword->setText(QStringLiteral("bench-jelszo"));
    // one verification of a stored hash, the quickest of five (its work factor varies with memory)
    const QString stored = JelszoTaroltForma(QStringLiteral("x"));
    double hashMs = 1e9;
    for (int i = 0; i < 5; ++i) {
        QElapsedTimer hash;
        hash.start();
        JelszoEgyezik(QStringLiteral("bench-jelszo"), stored);
        hashMs = std::min(hashMs, hash.nsecsElapsed() / 1e6);
    }
    QElapsedTimer ok;
    ok.start();
    const bool opened = login->cmdOK_Click();
    QApplication::processEvents();
    const double okMs = ok.nsecsElapsed() / 1e6;
    std::printf("start to login window: %.1f ms (from main(), less the one-time database creation)\n",
                toLogin);
    std::printf("OK to main window: %.1f ms in all, %.1f ms without the password hash (%.1f ms)\n", okMs,
                okMs - hashMs, hashMs);
    if (!shots.isEmpty()) {
        FoAblak::peldany().resize(1200, 800);
        QApplication::processEvents();
        FoAblak::peldany().grab().save(shots + QStringLiteral("/main.png"));
        for (const char* form : {"frmUjUgyfelModosito", "ÜkMódosít", "frmMódozatRögz"}) {
            QWidget* w = FoAblak::peldany().openForm(QString::fromUtf8(form));
            QApplication::processEvents();
            if (w)
                FoAblak::peldany().grab().save(shots +
                                               QStringLiteral("/%1.png").arg(QString::fromUtf8(form)));
        }
    }
    std::printf("main window shown: %s\n", opened && FoAblak::peldany().isVisible() ? "yes" : "NO");
    return opened ? 0 : 1;
}
