#pragma once

#include <QString>
#include <QVariant>
#include <optional>

namespace kelvora {

// The number of a version text of alap.DBVER: the text with every "." removed, from its second
// character on, as a whole number ("v2.2.6" gives 226). Blanks around the text are ignored.
// No value when the text (or a null) does not give a number by that rule.
std::optional<int> DbverSzam(const QVariant& dbver);

// The version text of a number: "v", the first digit, ".", the second digit, ".", the last digit
// (226 gives "v2.2.6").
QString DbverSzoveg(int verzio);

}  // namespace kelvora
