#pragma once

// The checks a save runs before it writes anything: a list of named functions, each giving its
// message when the values fail it, run in list order until the first failure.

#include <QString>
#include <QVector>
#include <functional>
#include <optional>

namespace kelvora {

template <typename... Values>
struct NamedCheck {
    using Function = std::function<std::optional<QString>(const Values&...)>;
    QString name;
    Function check;
};

template <typename... Values>
using NamedChecks = QVector<NamedCheck<Values...>>;

// The message of the first check the values fail, or nothing when they pass them all.
template <typename... Values>
std::optional<QString> firstFailure(const NamedChecks<Values...>& checks, const Values&... values) {
    for (const NamedCheck<Values...>& c : checks)
        if (std::optional<QString> message = c.check(values...)) return message;
    return std::nullopt;
}

}  // namespace kelvora
