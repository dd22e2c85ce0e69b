#pragma once

// Waiting for a window to be on screen. Qt's QTest::qWaitForWindowExposed and qWaitForWindowActive
// sleep before they first look, even for a window that already is exposed or active; a test that
// looks at a hundred windows, page by page, would spend most of its time asleep. These look first,
// after the events already posted, and wait as Qt does only when the window is not there yet.

#include <QApplication>
#include <QTest>
#include <QWidget>
#include <QWindow>

namespace kelvora::test {

// A window shown is exposed once the events its showing posts are handled, a few turns later. A
// window that hid itself meanwhile (one that did its work as it opened) is never exposed: false at
// once, where Qt's wait would give false after five seconds.
inline bool waitExposed(QWidget* w) {
    for (int turn = 0; turn < 4; ++turn) {
        QApplication::processEvents();
        if (!w->window()->isVisible()) return false;
        const QWindow* handle = w->window()->windowHandle();
        if (handle && handle->isExposed()) return true;
    }
    return QTest::qWaitForWindowExposed(w);
}

inline bool waitActive(QWidget* w) {
    for (int turn = 0; turn < 4; ++turn) {
        QApplication::processEvents();
        if (!w->window()->isVisible()) return false;
        if (w->isActiveWindow()) return true;
    }
    return QTest::qWaitForWindowActive(w);
}

}  // namespace kelvora::test
