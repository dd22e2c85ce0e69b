#pragma once

// An amount as typed in the notice windows: blanks dropped, a decimal comma read as a point.

#include <QString>
#include <cmath>
#include <optional>

namespace kelvora::invoicing::notices {

// Nothing for a text that is not a finite number.
inline std::optional<double> amountOf(const QString& text) {
    QString t = text.trimmed();
    t.remove(QLatin1Char(' '));
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (!ok || !std::isfinite(v)) return std::nullopt;
    return v;
}

}  // namespace kelvora::invoicing::notices
