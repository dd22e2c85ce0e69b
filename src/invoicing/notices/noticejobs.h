#pragma once

#include <QString>

namespace kelvora::invoicing::notices {

// The job lock of the premium notices' writes (db::JobTransaction).
inline const QString kNoticeJob = QStringLiteral("premium-notices");

}  // namespace kelvora::invoicing::notices
