#pragma once

#include <QVariant>

namespace kelvora {

// When a value counts as "nothing". The old runtime's Empty is a value never given; the other rules
// widen it step by step, and each caller keeps the rule its field was written for:
//
//   rule                 never given  null  ""   "  "  "0"  0
//   isEmptyValue             yes       no   no   no    no   no
//   isNullValue              yes       yes  no   no    no   no
//   isEmptyTextValue         yes       yes  yes  no    no   no
//   isBlankValue             yes       yes  yes  yes   no   no
//   isBlankStringValue       yes       yes  yes  yes   no   no   (only a text can be blank)
//   isZeroOrBlankValue       yes       yes  yes  yes   yes  yes
//
// isBlankValue and isBlankStringValue part on a value that is not a text: the first reads its text
// (an invalid day has none), the second counts it as given whatever it holds.
bool isEmptyValue(const QVariant& v);
bool isNullValue(const QVariant& v);
bool isEmptyTextValue(const QVariant& v);
bool isBlankValue(const QVariant& v);
bool isBlankStringValue(const QVariant& v);
bool isZeroOrBlankValue(const QVariant& v);

}  // namespace kelvora
