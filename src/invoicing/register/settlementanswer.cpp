/*
 * Turns the dialog's raw input into a date and amount or a refusal; when settled, an invalid date
 * is refused with the same message as a bad amount.
 */
#include "invoicing/register/settlementanswer.h"

#include "common/rules/legacy.h"

namespace kelvora::invoicing {

SettlementAnswer settlementAnswer(bool settled, const QDate& date, const QString& amountText) {
    SettlementAnswer a;
    if (!settled) return a;
    const std::optional<double> amount = legacy::numericValue(amountText.trimmed());
    if (!amount || !date.isValid()) {
        a.refusal = QStringLiteral("A befizetett összeget meg kell adni!");
        return a;
    }
    a.date = date;
    a.amount = *amount;
    return a;
}

}  // namespace kelvora::invoicing
