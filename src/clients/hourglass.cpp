/*
 * Shows the wait cursor on the main window if there is one, and takes it back once, however often
 * done() runs.
 */
#include "clients/hourglass.h"

#include "common/rules/session.h"

#include <QWidget>

namespace kelvora::clients {

Homokora::Homokora() {
    if (QWidget* w = munkamenet().FoAblakPeldany) {
        w->setCursor(Qt::WaitCursor);
        on_ = true;
    }
}

void Homokora::done() {
    if (!on_) return;
    on_ = false;
    if (QWidget* w = munkamenet().FoAblakPeldany) w->unsetCursor();
}

}  // namespace kelvora::clients
