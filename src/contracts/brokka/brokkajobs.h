#pragma once

#include <QString>

namespace kelvora::contracts {

// The job lock of the Brokka exports' loads, text or XML (db::JobTransaction).
inline const QString kBrokkaLoadJob = QStringLiteral("D_brokka");

}  // namespace kelvora::contracts
