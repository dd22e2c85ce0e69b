#pragma once

// Where a postal payment's identifier leads: the contract that names it as its first-premium
// cheque (never for the tariff-service family), an offer of the second online sales database, a
// tariff-service cheque, or nobody yet. A payment that cannot be resolved (an unknown online
// mode, an offer not found, a failed cheque-data request) becomes an unknown payer with the reason
// named, so that no payment is dropped.

#include "db/resultset.h"
#include "payments/cheques/chequebreakdown.h"

#include <QHash>
#include <QString>
#include <functional>
#include <optional>

namespace kelvora::db {
class Connection;
}

namespace kelvora::payments {

// The cheque-data reply's element texts by element name ("Elso_dij", "Mabisz_dij",
// "Ugyintezesi_dij", "Irsz", "Rendszam", "Nev", "Varos", "Cim", "Ajanlatszam").
using TariffChequeData = QHash<QString, QString>;
// Asks the tariff service for a cheque by mode code and serial; nothing when it failed.
using TariffChequeFetch =
    std::function<std::optional<TariffChequeData>(const QString& mode, const QString& serial)>;
// The tariff service's cheque-data operation at the tariff site `tarifaOldal`, with the
// installation's company user and password.
TariffChequeFetch tariffServiceCheques(db::Connection& conn, const QString& tarifaOldal);

// The tariff cheque's values read as the breakdown needs them: amounts as numbers (absent or not
// a number: 0), the postcode "1000" when it is not a number.
PaymentSource tariffChequeSource(const QString& identifier, const TariffChequeData& reply);

// The contracts (with their insurer, mode and client) whose first-premium cheque meets the
// condition (its "?" bound to `params`), by contract number, the cheque as the last column; with
// `tariffFamily` false, never a cheque of the tariff-service family.
db::ResultSet contractsByCheque(db::Connection& conn, const QString& condition, const QVariantList& params,
                                bool tariffFamily);
// Row i of such a result as a payment source.
PaymentSource contractSourceAt(const db::ResultSet& rs, int i);

struct ResolvedPayment {
    PaymentSource source;
    QString problem;  // why the payer stays unknown although the family should name it
};

class PaymentSources {
  public:
    // `secondOnline` may be null: offers are then not found.
    PaymentSources(db::Connection& main, db::Connection* secondOnline, TariffChequeFetch tariff);
    ResolvedPayment resolve(const QString& identifier);
    // Reads at once the contracts of every payment of the current list; resolve() then looks
    // contracts up there instead of one query per payment.
    void prefetchCurrentList();

  private:
    std::optional<PaymentSource> contract(const QString& identifier);
    std::optional<PaymentSource> offer(qint64 ftlid, bool gfb);
    db::Connection& main_;
    db::Connection* online_;
    TariffChequeFetch tariff_;
    bool prefetched_ = false;
    QHash<QString, PaymentSource> contracts_;  // by identifier, the first contract of each
};

// The offer columns the breakdown reads, added to the online sales offer table (tests and
// installations that host that database).
void createChequeOfferColumns(db::Connection& online);

}  // namespace kelvora::payments
