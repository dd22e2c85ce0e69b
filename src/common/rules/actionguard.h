#pragma once

#include "common/rules/prompt.h"
#include "db/error.h"

#include <QList>
#include <QString>
#include <exception>
#include <functional>
#include <optional>

namespace kelvora {

// The one guard of a user action (a button, a menu entry, a key, a grid click): runs the action;
// when it fails, shows the failure pattern (the work, a line break, "A hiba leírása: ", the
// description) under the title through the shared message procedure and the program goes on.
// Gives whether the action ran to its end. The box shows the critical icon unless the action's
// own rule gives another (`icon`).
bool guardAction(const QString& work, const std::function<void()>& action,
                 const QString& title = programTitle(), Icon icon = Icon::Critical);

// The guard of an action on a row of a shown list (a change, a deletion): when the row is gone
// (db::RowGone: another workstation deleted it since the list was read), the user is told that the
// row is gone, not the failure pattern, and `reread` reads the list again; any other failure is
// shown as guardAction shows it. Gives whether the action ran to its end.
bool guardRowAction(const QString& work, const std::function<void()>& action,
                    const std::function<void()>& reread, const QString& title = programTitle());

// One box of a failure message worded by its window.
struct FailureMessage {
    QString text;
    Icon icon = Icon::None;
};
// The boxes to show for a failure, in order.
using FailureWording = std::function<QList<FailureMessage>(std::exception_ptr failure)>;

// The same guard for an action whose failure message is worded by its window, not the failure
// pattern (a step number, a server that cannot be reached): when the action fails, the boxes the
// wording gives are shown under the title. Gives whether the action ran to its end.
bool guardAction(const std::function<void()>& action, const FailureWording& wording,
                 const QString& title = programTitle());

// A copy of the failure when it is of the given type, for a wording that reads its own fields
// (describeFailure gives any failure's description).
template <typename E>
std::optional<E> failureAs(std::exception_ptr failure) {
    try {
        if (failure) std::rethrow_exception(failure);
    } catch (const E& e) {
        return e;
    } catch (...) {
        // another kind of failure: the caller words it in general terms
    }
    return std::nullopt;
}

// The work named when a failure escapes every handler and reaches the application.
QString unexpectedFailureWork();
// The same with the window it came from and the user's action there (either may be empty).
QString unexpectedFailureWork(const QString& window, const QString& action);

}  // namespace kelvora
