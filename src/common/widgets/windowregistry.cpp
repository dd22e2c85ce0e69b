/*
 * Maps form names to factories and builds windows from them on request. create runs the factory
 * and prepares the new window; showOnce goes through create as well, but remembers the window by
 * name and brings that one forward while it lives. The two tables are function-local statics built
 * on first use, so a registration made during static initialisation finds its table ready.
 */
#include "common/widgets/windowregistry.h"

#include "common/widgets/buttonenter.h"
#include "common/widgets/textroom.h"

#include <QHash>
#include <QPointer>
#include <QWidget>

namespace kelvora {

namespace {
struct Entry {
    WindowRegistry::Factory factory;
    bool modal = false;
};

QHash<QString, Entry>& entries() {
    static QHash<QString, Entry> e;
    return e;
}

// The QPointer turns null when its window is destroyed, which tells showOnce to create a new one;
// a window that is only hidden keeps its place and is shown again.
QHash<QString, QPointer<QWidget>>& shownOnce() {
    static QHash<QString, QPointer<QWidget>> w;
    return w;
}
}  // namespace

void WindowRegistry::registerForm(const QString& formName, Factory factory, bool modal) {
    // Calling an empty std::function throws, so it removes the form instead of being stored.
    if (!factory) {
        unregisterForm(formName);
        return;
    }
    entries().insert(formName, Entry{std::move(factory), modal});
}

void WindowRegistry::unregisterForm(const QString& formName) {
    entries().remove(formName);
}

// Only the factories go; windows remembered by showOnce stay remembered.
void WindowRegistry::clear() {
    entries().clear();
}

bool WindowRegistry::has(const QString& formName) {
    return !formName.isEmpty() && entries().contains(formName);
}

bool WindowRegistry::isModal(const QString& formName) {
    const auto it = entries().constFind(formName);
    return it != entries().constEnd() && it->modal;
}

QStringList WindowRegistry::formNames() {
    // A hash gives its keys in no fixed order, hence the sort.
    QStringList names = entries().keys();
    names.sort();
    return names;
}

QWidget* WindowRegistry::create(const QString& formName) {
    const auto it = entries().constFind(formName);
    if (it == entries().constEnd()) return nullptr;
    const Factory factory = it->factory;  // the factory may register further forms
    QWidget* window = factory();
    giveTextsTheirRoom(window);
    pressFocusedButtonOnEnter(window);
    return window;
}

QWidget* WindowRegistry::showOnce(const QString& formName) {
    QPointer<QWidget>& slot = shownOnce()[formName];
    if (!slot) slot = create(formName);
    if (!slot) return nullptr;
    slot->show();
    slot->raise();
    slot->activateWindow();
    return slot;
}

}  // namespace kelvora
