#pragma once

#include <QString>

namespace kelvora::insurerlists {

// The job locks of the insurers' lists (db::JobTransaction): one load of an insurer's arrears list
// or in-force list at a time.
inline QString arrearsLoadJob(const QString& insurerCode) {
    return QStringLiteral("arrears-list-load ") + insurerCode;
}
inline QString inforceLoadJob(int insurer) {
    return QStringLiteral("inforce-list-load %1").arg(insurer);
}

}  // namespace kelvora::insurerlists
