#pragma once

#include <QString>

namespace kelvora::fleets {

// The job locks of the fleet work (db::JobTransaction): the entry of a policy transfer and the
// drawing of a new fleet's key.
inline const QString kTransferEntryJob = QStringLiteral("policy-transfer-entry");
inline const QString kNewFleetJob = QStringLiteral("fleet-new-id");

}  // namespace kelvora::fleets
