#pragma once

#include "common/rules/prompt.h"

#include <QString>
#include <functional>

namespace kelvora {

// The one guard of a user action (a button, a menu entry, a key, a grid click): runs the action;
// when it fails, shows the failure pattern (the work, a line break, "A hiba leírása: ", the
// description) under the title through the shared message procedure and the program goes on.
// Gives whether the action ran to its end.
bool guardAction(const QString& work, const std::function<void()>& action,
                 const QString& title = programTitle());

// The work named when a failure escapes every handler and reaches the application.
QString unexpectedFailureWork();

}  // namespace kelvora
