#pragma once

#include <QString>

namespace kelvora {

// One plain request: POSTs `torzs` to `cim` (a full address with any query) and returns the
// answer's text whatever its HTTP status. The three texts between are not used. A failure (no
// connection, no answer within the time-out, a bad address) shows its description in a message
// box titled with the program's title and gives an empty text; there is no retry question.
QString HttpKeresKuld(const QString& cim, const QString& nemHasznalt1, const QString& nemHasznalt2,
                      const QString& nemHasznalt3, const QString& torzs);

}  // namespace kelvora
