#pragma once

// The number an amount's text holds, as a clerk types or the program shows it: blanks (thousands
// separators, also the non-breaking ones) are ignored, the decimal separator is a comma or a point.

#include <QString>
#include <optional>

namespace kelvora {

// The text without its blanks.
QString amountBlanksRemoved(QString text);
// The number of the text; nothing for an empty text or one that is not a number.
std::optional<double> osszegSzovegbol(const QString& text);

}  // namespace kelvora
