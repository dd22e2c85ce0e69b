#pragma once

#include <QString>
#include <optional>

namespace kelvora::db {
class Connection;
}

namespace kelvora::contracts {

// One status report to the tariff service: the offer key and the offer number's prefix.
struct StatusRequest {
    QString kulcs;
    QString elotag;
};

// What the "Tarifa státusz" button reports: for a "k9", "c9" or "l9" number in the offer box, the
// key of the opened contract's offer number (the caption of Label46 after "Tarifa sorszám: ");
// otherwise, for a first-premium cheque number beginning with "4" whose 4th and 5th characters are
// "01", "02" or "03", that kind and the cheque's 6th to 12th characters; nothing otherwise.
std::optional<StatusRequest> tarifaStatuszKeres(const QString& sorszam, const QString& label46,
                                                const QString& edCsekk);

// Sends the report (status "2" commission-free, else "1") and gives what the user is shown: the
// service's Status, or why nothing was sent.
QString tarifaStatuszKuldes(db::Connection& fo, const QString& tarifaOldal,
                            const std::optional<StatusRequest>& keres, bool jutalekmentes);

}  // namespace kelvora::contracts
