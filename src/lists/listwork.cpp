/*
 * Holds the wait cursor for the life of a scope object that clears its caller's running flag at
 * the end, and closes the report window, found by object name.
 */
#include "lists/listwork.h"

#include <QApplication>
#include <QMdiSubWindow>

namespace kelvora::lists {

ListWork::ListWork(QWidget* window, bool* running) : window_(window), running_(running) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

// Runs on an exception too. Override cursors stack, so this takes off exactly the constructor's
// one; the flag is only cleared here, and setting it is the caller's part.
ListWork::~ListWork() {
    QApplication::restoreOverrideCursor();
    if (running_) *running_ = false;
}

void ListWork::repaint() const {
    if (window_) window_->repaint();
}

void closeReportWindow() {
    for (QWidget* w : QApplication::allWidgets()) {
        if (w->objectName() != QLatin1String("Nyomtat")) continue;
        if (auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget()))
            sub->close();
        else
            w->close();
        // The list is a snapshot and closing may delete widgets in it, so the search ends here.
        return;
    }
}

}  // namespace kelvora::lists
