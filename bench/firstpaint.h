#pragma once

// What the benches that time a first screen share: milliseconds on a bench's clock, and the
// application that notes when a watched widget's first paint has ended.

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>

namespace kelvora::bench {

inline double ms(const QElapsedTimer& t) {
    return t.nsecsElapsed() / 1e6;
}

class FirstPaintApp final : public QApplication {
  public:
    using QApplication::QApplication;
    QObject* watched = nullptr;
    const QElapsedTimer* clock = nullptr;
    double paintedAt = -1;  // milliseconds on the clock; below 0 before the paint
    bool notify(QObject* receiver, QEvent* event) override {
        const bool done = QApplication::notify(receiver, event);
        if (receiver == watched && event->type() == QEvent::Paint && paintedAt < 0) paintedAt = ms(*clock);
        return done;
    }
};

}  // namespace kelvora::bench
