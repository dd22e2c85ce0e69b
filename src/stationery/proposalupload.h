#pragma once

// The proposal numbers handed to the online sales system: one D_AjSzamok row per serial, on the
// first online-sales connection.

#include <QString>
#include <optional>

namespace kelvora::db {
class Connection;
}

namespace kelvora::stationery {

struct ProposalUpload {
    QString insurerCode;  // empty: none chosen
    QString from, to;     // as typed
    bool casco = false;
    bool motorLiability = false;
    QString installationKey;
};

inline const QString kUploadDoneText = QStringLiteral("Az ajánlatszámok feltöltése sikeresen megtörtént.");

// What keeps an upload from writing anything (no main insurer, one without a number in the online
// sales system, no serial in the range), or nothing.
std::optional<QString> uploadRefusal(const ProposalUpload& u);
// Writes the range's rows in one transaction and gives how many it wrote.
int uploadProposalNumbers(db::Connection& online, const ProposalUpload& u);

}  // namespace kelvora::stationery
