#pragma once

#include <QString>

namespace kelvora::commission::structures {

// The job lock of the binding of commission items to their agents (db::JobTransaction).
inline const QString kBindingJob = QStringLiteral("commission-item-binding");
// The job lock of a closing's MLM settlement: one workstation at a time freezes the closing's
// structure and settles its contracts.
inline const QString kMlmJob = QStringLiteral("mlm-settlement");

}  // namespace kelvora::commission::structures
