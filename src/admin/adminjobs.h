#pragma once

#include <QString>

namespace kelvora::admin {

// The job lock of the rights groups' changes (db::JobTransaction).
inline const QString kGroupsJob = QStringLiteral("rights-groups");

}  // namespace kelvora::admin
