#include "common/widgets/typedahead.h"

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QWidget>
#include <utility>

namespace kelvora {

namespace {

// A key a clerk types into a field, which a dialog without fields has no use for.
bool typingKey(const QKeyEvent& e) {
    if (e.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
    switch (e.key()) {
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
        case Qt::Key_Backspace:
        case Qt::Key_Delete:
        case Qt::Key_Left:
        case Qt::Key_Right:
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Escape:
            return false;
        default:
            return !e.text().isEmpty() && e.text().at(0).isPrint();
    }
}

}  // namespace

TypedAhead::TypedAhead(QDialog* dialog) : QObject(dialog), dialog_(dialog) {
    qApp->installEventFilter(this);
}

TypedAhead::~TypedAhead() {
    qApp->removeEventFilter(this);
}

QWidget* TypedAhead::typingWindow() {
    if (QWidget* f = QApplication::focusWidget()) return f->window();
    return QApplication::activeWindow();
}

bool TypedAhead::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type t = event->type();
    if (t != QEvent::KeyPress && t != QEvent::KeyRelease) return false;
    auto* w = qobject_cast<QWidget*>(watched);
    if (!w || !dialog_ || w->window() != dialog_) return false;
    const auto* key = static_cast<const QKeyEvent*>(event);
    if (!typingKey(*key)) return false;
    if (t == QEvent::KeyPress) keys_.append({key->key(), int(key->modifiers()), key->text()});
    return true;
}

void TypedAhead::handTo(QWidget* window) {
    const QList<Key> keys = std::exchange(keys_, {});
    if (!window || keys.isEmpty()) return;
    // the window is in front again before the keys go to its fields, so that a field left by a
    // kept Tab is left as by the clerk's own (its handling of the leave runs)
    window->activateWindow();
    for (int turn = 0; turn < 4 && QApplication::activeWindow() != window; ++turn)
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    for (const Key& k : keys) {
        QWidget* target = window->focusWidget() ? window->focusWidget() : window;
        QKeyEvent press(QEvent::KeyPress, k.key, Qt::KeyboardModifiers(k.modifiers), k.text);
        QApplication::sendEvent(target, &press);
        QKeyEvent release(QEvent::KeyRelease, k.key, Qt::KeyboardModifiers(k.modifiers), k.text);
        QApplication::sendEvent(window->focusWidget() ? window->focusWidget() : window, &release);
    }
}

}  // namespace kelvora
