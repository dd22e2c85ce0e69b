#pragma once

#include <QString>

namespace kelvora::contracts {

// The job lock of the upload log's bulk run (db::JobTransaction): a second workstation starting it
// waits for the first and then finds the files it logged.
inline const QString kUploadLogJob = QStringLiteral("upload-log-bulk");

}  // namespace kelvora::contracts
