#pragma once

#include <QApplication>
#include <QWidget>

namespace kelvora::admin {

// Long work of a window: the hourglass, and the window's controls off, until it ends.
class BusyWindow {
  public:
    explicit BusyWindow(QWidget* window) : window_(window) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        if (window_) window_->setEnabled(false);
    }
    ~BusyWindow() {
        if (window_) window_->setEnabled(true);
        QApplication::restoreOverrideCursor();
    }
    BusyWindow(const BusyWindow&) = delete;
    BusyWindow& operator=(const BusyWindow&) = delete;

  private:
    QWidget* window_;
};

}  // namespace kelvora::admin
