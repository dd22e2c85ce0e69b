#include "common/widgets/buttonenter.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QWidget>

namespace kelvora {

namespace {

const char* const kWatched = "kelvoraButtonEnter";

bool inWatchedWindow(const QWidget* w) {
    for (; w; w = w->parentWidget())
        if (w->property(kWatched).toBool()) return true;
    return false;
}

// Sees each key where it is sent, before the control's own handling: the key a focused button of
// a watched window is given (not one that reaches the window from a field, nor a key a test sends
// to a field while a button holds the focus).
class ButtonEnter final : public QObject {
  public:
    explicit ButtonEnter(QObject* owner) : QObject(owner) { qApp->installEventFilter(this); }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) return false;
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) return false;
        if ((key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) return false;
        auto* button = qobject_cast<QAbstractButton*>(watched);
        if (!button || !(qobject_cast<QPushButton*>(button) || qobject_cast<QToolButton*>(button)))
            return false;
        if (!button->hasFocus() || !inWatchedWindow(button)) return false;
        // the key is the button's, once: neither a dialog box's default button nor the button's own
        // handling of Enter (a dialog box's buttons) presses anything as well
        if (!key->isAutoRepeat() && button->isEnabled() && button->isVisible()) button->click();
        return true;
    }
};

}  // namespace

void pressFocusedButtonOnEnter(QWidget* window) {
    if (!window || window->property(kWatched).toBool()) return;
    static QPointer<ButtonEnter> keys;
    if (!keys) keys = new ButtonEnter(qApp);
    window->setProperty(kWatched, true);
}

bool pressesFocusedButtonOnEnter(const QWidget* window) {
    return window && window->property(kWatched).toBool();
}

}  // namespace kelvora
