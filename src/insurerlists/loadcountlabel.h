#pragma once

// The running line count of a load on the window's label, written at most every 50 ms so that a fast
// load is not slowed by repainting.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLabel>

namespace kelvora::insurerlists {

class LoadCountLabel {
  public:
    LoadCountLabel() { timer_.start(); }
    void show(QLabel* label, qint64 count) {
        if (timer_.elapsed() < 50) return;
        timer_.restart();
        label->setText(QString::number(count));
        QCoreApplication::processEvents();
    }

  private:
    QElapsedTimer timer_;
};

}  // namespace kelvora::insurerlists
