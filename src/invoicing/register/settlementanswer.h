#pragma once

// What the settlement date dialog hands back to the register.

#include <QDate>
#include <QString>
#include <optional>

namespace kelvora::invoicing {

struct SettlementAnswer {
    std::optional<QDate> date;  // nothing: not settled ("----")
    double amount = 0;
    QString refusal;  // a message for the user; the dialog stays open and nothing is stored
};

// "----": not settled. "Teljesítve": the date (already checked by its field) and the paid amount,
// which must be a number: an empty or non-numeric amount gives "A befizetett összeget meg kell adni!".
SettlementAnswer settlementAnswer(bool settled, const QDate& date, const QString& amountText);

}  // namespace kelvora::invoicing
