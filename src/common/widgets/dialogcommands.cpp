/*
 * Gives a window one button for Enter and one for Esc. setDialogCommands() keeps both as
 * properties of the window and puts a key filter on it, which looks the button up and clicks it
 * when the key arrives. giveDialogCommands() serves windows that declared nothing: it tries a
 * button box, then captions, then a sole push button, and hands the result to setDialogCommands().
 */
#include "common/widgets/dialogcommands.h"

#include "common/widgets/buttonenter.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QEvent>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QTextEdit>
#include <QWidget>

namespace kelvora {

namespace {

const char* const kDefault = "kelvoraDefaultCommand";
const char* const kCancel = "kelvoraCancelCommand";

QAbstractButton* command(const QWidget* window, const char* which) {
    if (!window) return nullptr;
    return qobject_cast<QAbstractButton*>(window->property(which).value<QObject*>());
}

// A button on a hidden page or in a hidden frame does not count, even if the button itself was
// never hidden.
bool usable(const QAbstractButton* b, const QWidget* window) {
    return b && b->isEnabled() && b->isVisibleTo(const_cast<QWidget*>(window)) && b->window()->isVisible();
}

// A focused button takes Enter for itself and a writable text box needs it for a new line; a
// read-only one does not, so there the default button is pressed.
bool keepsEnter(const QWidget* focus) {
    if (qobject_cast<const QAbstractButton*>(focus)) return true;
    if (const auto* t = qobject_cast<const QTextEdit*>(focus); t && !t->isReadOnly()) return true;
    if (const auto* t = qobject_cast<const QPlainTextEdit*>(focus); t && !t->isReadOnly()) return true;
    return false;
}

// Watches the keys that reach the window unused by its fields.
class CommandKeys final : public QObject {
  public:
    explicit CommandKeys(QWidget* window) : QObject(window), window_(window) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != window_ || event->type() != QEvent::KeyPress) return false;
        auto* key = static_cast<QKeyEvent*>(event);
        // Enter on the number pad carries the keypad modifier, so that one is masked out;
        // Ctrl+Enter and the like still pass on.
        const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
        if (mods != Qt::NoModifier) return false;
        const char* which = nullptr;
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            if (keepsEnter(QApplication::focusWidget())) return false;
            which = kDefault;
        } else if (key->key() == Qt::Key_Escape) {
            which = kCancel;
        } else {
            return false;
        }
        QAbstractButton* b = command(window_, which);
        if (!b) return false;  // a dialog box closes on Esc as it would without us
        // The key is swallowed even when the button is disabled or hidden, so Esc does not close a
        // dialog whose cancel button is unavailable at the moment.
        if (usable(b, window_)) b->click();
        return true;
    }

  private:
    QWidget* window_;
};

QString plainText(QString t) {
    // Drops the shortcut mark and keeps a written ampersand: "&Mentés" gives "Mentés", and "A &&
    // B" gives "A & B".
    t.remove(QRegularExpression(QStringLiteral("&(?!&)")));
    return t.trimmed();
}

bool named(const QAbstractButton* b, std::initializer_list<const char*> words) {
    const QString t = plainText(b->text());
    for (const char* w : words)
        if (t.compare(QString::fromUtf8(w), Qt::CaseInsensitive) == 0) return true;
    return false;
}

// The only button of the window named by one of the words; nullptr for none or several.
QAbstractButton* onlyNamed(QWidget* window, std::initializer_list<const char*> words) {
    QAbstractButton* found = nullptr;
    for (QAbstractButton* b : window->findChildren<QAbstractButton*>()) {
        if (!qobject_cast<QPushButton*>(b) || !named(b, words)) continue;
        // An "OK" and a "Mentés" in one window count as two matches, so neither is guessed.
        if (found) return nullptr;
        found = b;
    }
    return found;
}

}  // namespace

void setDialogCommands(QWidget* window, QAbstractButton* defaultCommand, QAbstractButton* cancelCommand) {
    if (!window) return;
    // The properties show whether the filter is already there, so this test must come before they
    // are set; a later call adds no second filter. A null button still makes a valid property,
    // which marks the window as declared.
    if (!window->property(kDefault).isValid() && !window->property(kCancel).isValid())
        window->installEventFilter(new CommandKeys(window));
    pressFocusedButtonOnEnter(window);  // a window with commands of its own, however it is shown
    window->setProperty(kDefault, QVariant::fromValue<QObject*>(defaultCommand));
    window->setProperty(kCancel, QVariant::fromValue<QObject*>(cancelCommand));
    // a dialog box's own Enter key must not press a second button first
    if (auto* p = qobject_cast<QPushButton*>(defaultCommand)) p->setDefault(true);
}

QAbstractButton* dialogDefaultCommand(const QWidget* window) {
    return command(window, kDefault);
}

QAbstractButton* dialogCancelCommand(const QWidget* window) {
    return command(window, kCancel);
}

void giveDialogCommands(QWidget* window) {
    if (!window || window->property(kDefault).isValid()) return;
    // a window shown inside the dialog's frame may have declared its own
    for (const QWidget* w : window->findChildren<QWidget*>())
        if (w->property(kDefault).isValid()) return;
    QAbstractButton* ok = nullptr;
    QAbstractButton* cancel = nullptr;
    if (auto* box = window->findChild<QDialogButtonBox*>()) {
        for (QAbstractButton* b : box->buttons()) {
            const auto role = box->buttonRole(b);
            if (!ok && (role == QDialogButtonBox::AcceptRole || role == QDialogButtonBox::YesRole)) ok = b;
            if (!cancel && (role == QDialogButtonBox::RejectRole || role == QDialogButtonBox::NoRole))
                cancel = b;
        }
    }
    if (!ok)
        ok = onlyNamed(window, {"OK", "Rendben", "Kiválaszt", "Kiválasztás", "Választ", "Rögzít", "Rögzítés",
                                "Mentés", "Megnyitás", "Betöltés", "Igen"});
    if (!cancel)
        cancel = onlyNamed(
            window, {"Mégsem", "Mégse", "Cancel", "Kilép", "Kilépés", "Bezár", "Bezárás", "Vissza", "Nem"});
    // a window of one button runs it on either key
    const QList<QPushButton*> buttons = window->findChildren<QPushButton*>();
    // With a sole "Bezár" the caption search has already found the cancel button, and this makes
    // it the Enter button too.
    if (buttons.size() == 1) {
        if (!ok) ok = buttons.first();
        if (!cancel) cancel = buttons.first();
    }
    // Called even when nothing was found: the window then counts as declared and is not searched
    // again.
    setDialogCommands(window, ok, cancel);
}

}  // namespace kelvora
