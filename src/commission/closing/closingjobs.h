#pragma once

#include <QString>

namespace kelvora::commission::closing {

// The job locks of the closing (db::JobTransaction): the distribution of the received rows, the
// period closing and the distribution on the workstation (one at a time), and the posting of
// received commission.
inline const QString kClosingJob = QStringLiteral("commission-distribution");
inline const QString kPostingJob = QStringLiteral("commission-posting");

}  // namespace kelvora::commission::closing
