/*
 * Runs a user's action inside a catch-all, so that an exception ends in a message box and a false
 * result instead of leaving the call. The guards differ in the wording: the general failure text,
 * a special notice for a vanished row, or boxes chosen by the caller.
 */
#include "common/rules/actionguard.h"

#include "db/dberror.h"
#include "db/error.h"

#include <QStringList>

namespace kelvora {

bool guardAction(const QString& work, const std::function<void()>& action, const QString& title, Icon icon) {
    try {
        action();
        return true;
    } catch (...) {
        showFailure(work, describeFailure(std::current_exception()), title, icon);
    }
    return false;
}

bool guardRowAction(const QString& work, const std::function<void()>& action,
                    const std::function<void()>& reread, const QString& title) {
    try {
        action();
        return true;
    } catch (const db::RowGone& gone) {
        showMessage(gone.description(), title, Icon::Warning);
        // The list is read again under a guard of its own, because an exception thrown in this
        // handler would escape to the caller; its failure gets a second box.
        guardAction(work, reread, title);
    } catch (...) {
        showFailure(work, describeFailure(std::current_exception()), title);
    }
    return false;
}

bool guardAction(const std::function<void()>& action, const FailureWording& wording, const QString& title) {
    try {
        action();
        return true;
    } catch (...) {
        for (const FailureMessage& m : wording(std::current_exception())) showMessage(m.text, title, m.icon);
    }
    return false;
}

QString unexpectedFailureWork() {
    return QStringLiteral("Váratlan hiba történt.");
}

// Empty parts are left out: the action "Mentés" without a window gives "Váratlan hiba történt
// (művelet: Mentés)."
QString unexpectedFailureWork(const QString& window, const QString& action) {
    QStringList where;
    if (!window.isEmpty()) where << QStringLiteral("ablak: %1").arg(window);
    if (!action.isEmpty()) where << QStringLiteral("művelet: %1").arg(action);
    if (where.isEmpty()) return unexpectedFailureWork();
    return QStringLiteral("Váratlan hiba történt (%1).").arg(where.join(QStringLiteral(", ")));
}

}  // namespace kelvora
