#pragma once

#include <QString>

namespace kelvora::stationery {

// The job locks of the stationery work (db::JobTransaction): every writing job of the register,
// and the issue of forms to an agent.
inline const QString kRegisterJob = QStringLiteral("stationery-register");
inline const QString kIssueJob = QStringLiteral("stationery-issue");

}  // namespace kelvora::stationery
