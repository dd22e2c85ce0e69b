#pragma once

// The 13-digit payment id printed on a notice cheque.

#include <QString>

namespace kelvora::invoicing::notices {

// "1" for a cheque of one notice, "3" for more; "999"; the header's AZON in 8 digits with leading
// zeros; the Luhn check digit of those twelve. Empty for a header AZON that does not fit 8 digits
// (or is not positive): such a cheque gets no id (the issue refuses it).
QString chequePaymentId(qint64 headerId, int noticeCount);

// The refusal for a header AZON beyond 8 digits.
QString chequeIdFullText();

}  // namespace kelvora::invoicing::notices
