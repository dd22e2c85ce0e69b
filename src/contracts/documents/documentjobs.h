#pragma once

#include <QString>

namespace kelvora::contracts {

// The job lock of registering the store's files in bulk (db::JobTransaction), taken by each batch:
// a second workstation registering at the same time waits for the batch and then leaves out the
// files it registered.
inline const QString kStoreRegisterJob = QStringLiteral("document-store-register");

}  // namespace kelvora::contracts
