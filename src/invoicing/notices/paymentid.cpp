/*
 * Composes the payment id of a notice cheque and the text shown when header numbers run out.
 */
#include "invoicing/notices/paymentid.h"

#include "common/rules/checkdigit.h"

namespace kelvora::invoicing::notices {

// Header 123 with two notices gives 399900000123, followed by the check digit computed over those
// twelve digits.
QString chequePaymentId(qint64 headerId, int noticeCount) {
    if (headerId <= 0 || headerId > 99999999) return QString();
    const QString twelve = (noticeCount > 1 ? QStringLiteral("3999") : QStringLiteral("1999")) +
                           QStringLiteral("%1").arg(headerId, 8, 10, QLatin1Char('0'));
    return twelve + EllenorzoSzamjegy(twelve);
}

QString chequeIdFullText() {
    return QStringLiteral("A csekkek sorszáma elérte a 99 999 999-et, új csekk nem állítható ki.");
}

}  // namespace kelvora::invoicing::notices
