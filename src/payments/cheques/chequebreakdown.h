#pragma once

// What one postal payment was for and how it splits: the source a payer identifier leads to (a
// contract, an online offer, a tariff-service cheque, or nobody yet), the premium, MABISZ-fee and
// handling-fee parts of the amount paid, and the payment rows and commission item they become.
// Plain values; the look-ups are chequesources.h, the writing chequeload.h.

#include <QDate>
#include <QString>
#include <QVariant>
#include <QVector>
#include <functional>
#include <optional>

namespace kelvora::payments {

struct PaymentSource {
    enum class Kind { Contract, OnlineGfb, OnlineCasco, TariffCheque, UnknownPayer };
    Kind kind = Kind::UnknownPayer;
    QVariant insurerCode;  // short code, offer insurer code; the identifier's digits for tariff cheques
    QString mode;          // the mode name the rows carry
    QString plate, name, postcode, town, street;
    double premiumAdvance = 0;  // befdij; the tariff cheque's first premium
    double mabiszFee = 0;
    double handlingFee = 0;  // an empty fee counts 0
    QString policyNumber, proposalNumber;
    std::optional<qint64> contract;  // the contract whose first-premium cheque the identifier is
};

struct PaymentParts {
    double premium = 0;  // 'D'
    double mabisz = 0;   // 'M'
    double fee = 0;      // 'J'
    double sum() const { return premium + mabisz + fee; }
};

// The split of the amount paid; the parts always add up to it (the unknown payer's whole amount
// is its premium part).
PaymentParts splitPayment(const PaymentSource& source, double paid);

struct BankItemRef {
    QString statementNumber;
    QVariant statementDate;
    qint64 item = 0;
};

// One d_befizetesek row of the load.
struct PaymentRow {
    QString cheque, insurer, mode, plate, name;
    QVariant postcode;
    QString town, street;
    double amount = 0, advance = 0, mabisz = 0;
    QString policyNumber, proposalNumber;
    QVariant paymentDate;
    int closed = 0;  // Lezart: -1 payer not identified
    QString type;    // "D", "M", "J"
};

// The commission item of a handling fee (d_szerz_szlak); contract null when no contract names the
// identifier.
struct CommissionItem {
    std::optional<qint64> contract;
    QVariant day;
    double amount = 0;
};

struct PaymentBooking {
    QVector<PaymentRow> rows;
    std::optional<CommissionItem> commission;
};

inline QString handlingFeeInsurer() {
    return QStringLiteral("Brisel jutalék");
}

// The rows of one payment; `insurerName` turns an insurer code into the main insurer's name.
PaymentBooking bookPayment(const QString& cheque, const PaymentSource& source, double paid, const QDate& day,
                           const std::function<QString(const QVariant&)>& insurerName);

}  // namespace kelvora::payments
