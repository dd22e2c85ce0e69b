#pragma once

#include <QString>

namespace kelvora::commission::structures {

// The job lock of the binding of commission items to their agents (db::JobTransaction).
inline const QString kBindingJob = QStringLiteral("commission-item-binding");

}  // namespace kelvora::commission::structures
