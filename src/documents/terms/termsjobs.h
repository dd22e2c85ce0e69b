#pragma once

#include <QString>

namespace kelvora::documents {

// The job lock of the terms catalogue's download (db::JobTransaction), taken by each of its
// phases: a second workstation downloading at the same time waits for the phase and then stores
// none of its rows again.
inline const QString kTermsDownloadJob = QStringLiteral("terms-catalogue-download");

}  // namespace kelvora::documents
