#pragma once

#include <QWidget>

namespace kelvora::lists {

// Long work of a list window: the hourglass, the start button's window off, and the running flag
// cleared at the end (a second start waits for the first to end).
class ListWork {
  public:
    ListWork(QWidget* window, bool* running);
    ~ListWork();
    ListWork(const ListWork&) = delete;
    ListWork& operator=(const ListWork&) = delete;
    // Lets the window show what changed while the work goes on.
    void repaint() const;

  private:
    QWidget* window_;
    bool* running_;
};

// Closes the report window when it is open.
void closeReportWindow();

}  // namespace kelvora::lists
