/*
 * Only the window's direct parent is tested for being a QMdiSubWindow; without such a frame the
 * window alone is hidden or closed.
 */
#include "stationery/windowhide.h"

#include <QMdiSubWindow>
#include <QWidget>

namespace kelvora::stationery {

void hideWindow(QWidget* window) {
    if (auto* frame = qobject_cast<QMdiSubWindow*>(window->parentWidget())) frame->hide();
    window->hide();
}

void closeWindow(QWidget* window) {
    if (auto* frame = qobject_cast<QMdiSubWindow*>(window->parentWidget()))
        frame->close();
    else
        window->close();
}

}  // namespace kelvora::stationery
