#pragma once

#include <QApplication>

namespace kelvora::insurerlists {

// The hourglass while long work runs, back to the default pointer when the scope ends.
class WaitCursor {
  public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

}  // namespace kelvora::insurerlists
