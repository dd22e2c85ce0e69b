#pragma once

#include <QString>

namespace kelvora {

// The check digit of a cheque identifier by the Luhn (modulus 10) scheme, for the digits of the
// identifier without its check digit: from the last digit leftwards every second digit is doubled
// (a product above 9 counts as its two digits), the others count as they are; the check digit is
// what brings the sum to the next multiple of ten ("0" when it already is one). A character that is
// not a digit throws legacy::RuntimeError (TypeMismatch) in a doubled position and counts as 0 in
// the others.
QString EllenorzoSzamjegy(const QString& szamjegyek);

}  // namespace kelvora
