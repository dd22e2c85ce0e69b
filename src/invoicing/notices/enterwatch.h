/*
 * Turns Return and keypad Enter presses into a callback.
 */
#pragma once

// Enter in a search box continues the search from the next row.

#include <QEvent>
#include <QKeyEvent>
#include <QObject>
#include <functional>

namespace kelvora::invoicing::notices {

// The owner still has to install it with installEventFilter; the parent only controls its
// lifetime. The callback must not be empty, as calling an empty std::function throws.
class EnterWatch : public QObject {
  public:
    EnterWatch(QObject* parent, std::function<void()> onEnter)
        : QObject(parent), onEnter_(std::move(onEnter)) {}
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::KeyPress) {
            const int k = static_cast<QKeyEvent*>(e)->key();
            if (k == Qt::Key_Return || k == Qt::Key_Enter) {
                onEnter_();
                // Consumes the key, so the watched widget does not see it.
                return true;
            }
        }
        return QObject::eventFilter(o, e);
    }

  private:
    std::function<void()> onEnter_;
};

}  // namespace kelvora::invoicing::notices
