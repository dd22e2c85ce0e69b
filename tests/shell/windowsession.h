#pragma once

// The session of the tests that open the program's registered windows: the workstation's settings
// file in a folder of the test's own and the program's registrations once, and before each test a
// fresh embedded database in a fresh data folder, logged in as a user of full rights; after each
// test no modal handler is left, the main window and the windows it holds are gone and the session
// is cleared.

#include "common/rules/session.h"
#include "common/widgets/modal.h"
#include "shell/mainwindow.h"
#include "shell/registration.h"
#include "testdb.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTemporaryDir>

namespace kelvora::test {

inline void beginWindowTests(const QTemporaryDir& settings) {
    qputenv("KELVORA_SETTINGS", (settings.path() + QStringLiteral("/ws.conf")).toUtf8());
    programRegisztracio();
}

inline void beginWindowTest() {
    resetMunkamenet();
    freshDataFolder();
    munkamenet().FoKapcsolat = openFresh();
    munkamenet().FelhasznaloKod = 5;
    munkamenet().JogSzint = 3;
}

inline void endWindowTest() {
    setModalHandler({});
    delete FoAblak::instance();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    resetMunkamenet();
}

}  // namespace kelvora::test
