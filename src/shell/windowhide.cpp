/*
 * Hides a window by way of its direct parent when that is a QMdiSubWindow, since hiding the inner
 * widget alone would leave the frame standing.
 */
#include "shell/windowhide.h"

#include <QMdiSubWindow>
#include <QWidget>

namespace kelvora {

void ablakElrejt(QWidget* ablak) {
    if (auto* keret = qobject_cast<QMdiSubWindow*>(ablak->parentWidget()))
        keret->hide();
    else
        ablak->hide();
}

}  // namespace kelvora
