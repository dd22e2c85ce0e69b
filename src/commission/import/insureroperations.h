#pragma once

// The statement windows' insurer-specific operations: the insurers' server procedures. The
// procedures' bodies belong to the installation; an installation without one gets the
// procedure's error as the operation's failure.

#include <QDateTime>
#include <QString>

namespace kelvora::db {
class Connection;
}

namespace kelvora::commission::import {

// D_AHBAktualiz, then GeneraliAktualiz (not after a failure of the first); no message on success.
// Gives the failure text, empty on success.
QString runAhbGeneraliUpdate(db::Connection& conn);
// D_AHB_Jut_Aktualiz with its success or failure message.
void runAhbCommissionUpdate(db::Connection& conn, const QString& caption);
// The list-loading procedure of the chosen insurer, after the confirmation.
void runInsurerListLoad(db::Connection& conn, const QString& insurerCode, const QString& insurerText,
                        const QString& caption);
// The report code of the missing-policies list, and its second heading: the run's date, one blank
// and its time.
int missingPoliciesReport();
QString runStamp(const QDateTime& when);
// The insurer's list-loading procedure ("D" placeholder when it has none).
QString insurerListProcedure(const QString& insurerCode);

}  // namespace kelvora::commission::import
