/*
 * Lets Alt with a letter press a button of the inner window that has the focus, ahead of the
 * program's shortcuts. An application-wide event filter picks the button at ShortcutOverride,
 * queues its click and remembers the key in claimed_, then swallows the press and release of that
 * key.
 */
#include "shell/innerwindowkeys.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

namespace kelvora {

namespace {

// A marked mnemonic wins at once. Otherwise a push button without a mark fits by its first letter,
// but only if it is the sole one: with "Mentés" and "Mégse", Alt+M finds nothing.
QAbstractButton* buttonFor(QMdiSubWindow* sub, int key) {
    const QKeySequence alt(Qt::AltModifier | Qt::Key(key));
    QAbstractButton* byFirstLetter = nullptr;
    int firstLetterCount = 0;
    for (QAbstractButton* b : sub->findChildren<QAbstractButton*>()) {
        if (!b->isVisible() || !b->isEnabled() || !b->window()->isActiveWindow()) continue;
        const QString text = b->text();
        if (text.isEmpty()) continue;
        if (text.contains(QLatin1Char('&'))) {
            if (QKeySequence::mnemonic(text) == alt) return b;
            continue;
        }
        if (qobject_cast<QPushButton*>(b) && text.at(0).toUpper() == QChar(key)) {
            byFirstLetter = b;
            ++firstLetterCount;
        }
    }
    return firstLetterCount == 1 ? byFirstLetter : nullptr;
}

class InnerWindowKeys final : public QObject {
  public:
    explicit InnerWindowKeys(QObject* owner) : QObject(owner) { qApp->installEventFilter(this); }

    bool eventFilter(QObject* watched, QEvent* event) override {
        const QEvent::Type t = event->type();
        if (t != QEvent::ShortcutOverride && t != QEvent::KeyPress && t != QEvent::KeyRelease) return false;
        auto* ev = static_cast<QKeyEvent*>(event);
        // Alt must be the only modifier, so Alt+Shift+M passes through.
        if (ev->modifiers() != Qt::AltModifier || ev->key() < Qt::Key_A || ev->key() > Qt::Key_Z)
            return false;
        auto* w = qobject_cast<QWidget*>(watched);
        // The filter sees events for other objects too; only the focus widget counts, so one key
        // press is not handled repeatedly.
        if (!w || w != QApplication::focusWidget()) return false;
        if (t != QEvent::ShortcutOverride) return ev->key() == claimed_;  // the claimed key goes nowhere else
        // Reset at each new attempt, so that a letter without a button is not swallowed because of
        // an earlier claim.
        claimed_ = 0;
        QMdiSubWindow* sub = nullptr;
        for (QWidget* p = w; p && !sub; p = p->parentWidget()) sub = qobject_cast<QMdiSubWindow*>(p);
        if (!sub) return false;
        QAbstractButton* b = buttonFor(sub, ev->key());
        if (!b) return false;
        ev->accept();  // no shortcut: neither the main menu nor another button
        claimed_ = ev->key();
        // The click runs after the key event is done. The button may be gone, hidden or disabled
        // by then, hence the guarded pointer and the second check.
        QPointer<QAbstractButton> button(b);
        QTimer::singleShot(0, b, [button] {
            if (button && button->isVisible() && button->isEnabled()) button->click();
        });
        return true;
    }

  private:
    int claimed_ = 0;
};

}  // namespace

void installInnerWindowKeys(QObject* owner) {
    // The owner deletes the filter as its child, and Qt then stops calling it.
    new InnerWindowKeys(owner);
}

}  // namespace kelvora
