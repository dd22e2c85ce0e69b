#pragma once

// Passing collected premiums on: the settled payments not yet forwarded, listed for a main insurer
// or a client with the commission the brokerage keeps, and the recording of one transfer. The
// recording is one job transaction: the transfer number under the job's lock, the payments claimed
// while still unprocessed (a payment another workstation forwarded meanwhile rolls everything
// back), and for an insurer the kept commission written into the received-commission ledger.

#include <QDate>
#include <QString>
#include <QVariant>
#include <QVector>

namespace kelvora::db {
class Connection;
}

namespace kelvora::payments {

enum class TransferPartner { Insurer = 0, Bank = 1, Client = 2 };

// The rate of a premium period: first-year while the period starts less than 365 days after the
// contract start, maintenance from then on.
bool firstYearPeriod(const QDate& periodStart, const QDate& contractStart);
// The commission kept of a payment: whole forints, halves away from zero.
double withheldCommission(double amount, double rate);

// One unprocessed payment as the forwarding lists it.
struct ForwardedPayment {
    qint64 id = 0;  // d_befizetesek.ID
    QString client;
    QString policyNumber;
    double amount = 0;      // the payment (commission base)
    double rate = 0;        // the mode's rate for the period
    double commission = 0;  // kept only when the contract's settlement kind is 1
    QDate periodStart, periodEnd;
    QVariant settlementKind;  // Sz_szJutTipus
    int commissionKind = 1;   // 1 first-year, 2 maintenance
    // The commission row's context.
    QVariant mode, annualPremium, agent, insurer, contract;
    QVariant fleetLine;   // the notice's fleet line; null: the whole contract
    QString fleetPolicy;  // the fleet line's own policy number
    bool fleetLineFound = false;
    bool selected = true;

    double toPass() const { return amount - commission; }
    bool withholds() const {
        return settlementKind.isValid() && !settlementKind.isNull() && settlementKind.toInt() == 1;
    }
};

// The unprocessed payments of a main insurer (its short name) or of a client (its code), in the
// order they were recorded. For a client everything is passed on whole.
QVector<ForwardedPayment> unprocessedPayments(db::Connection& conn, TransferPartner kind,
                                              const QVariant& partner);

// The amount a listed payment passes on for the partner kind (the grid's "Utalandó Ft").
double amountToPass(const ForwardedPayment& p, TransferPartner kind);

struct TransferRequest {
    TransferPartner kind = TransferPartner::Insurer;
    QString partnerCode;  // the main insurer's short name; empty for banks and clients
    QVariant date;        // the transfer date (null: not given)
    QString identifier;
    QVector<ForwardedPayment> payments;  // the listed rows; the selected ones are recorded
    QVariant user;
};

struct TransferOutcome {
    QString refusal;  // a check that failed; nothing was written
    int transfer = 0;
    int payments = 0;
    int commissionRows = 0;
    explicit operator bool() const { return refusal.isEmpty(); }
};

QString transferDateMissingText();
QString transferIdentifierMissingText();
QString transferAmountText();

// The total of the selected rows to pass on.
double transferTotal(const TransferRequest& r);
// Checks and records one transfer (see above). Throws the claim's failure when another workstation
// forwarded one of the payments first.
TransferOutcome recordTransfer(db::Connection& conn, const TransferRequest& r);

}  // namespace kelvora::payments
