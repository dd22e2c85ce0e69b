#pragma once

#include <QString>

namespace kelvora::commission {

// The job lock of the travel insurer's commission batch (db::JobTransaction): a second workstation
// starting it waits for the first and then finds the contracts it recorded.
inline const QString kTravelCommissionJob = QStringLiteral("travel-commission-batch");

}  // namespace kelvora::commission
