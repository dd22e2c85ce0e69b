// Every test program runs its transactions under the strict check of their form: a plain
// transaction that writes after it read rows fails with an internal fault (db/transactionform.h),
// so that the suite fails wherever a store is written that way. Linked into each test program
// (tests/CMakeLists.txt), so that it holds before the test's main runs.
#include "db/transactionform.h"

namespace {
// The stores still written in that form, each named by a fragment of its first read or its write,
// and being mended elsewhere: warned of, not failed. The list is to become empty.
const QStringList knownReadThenWrite = {
    // fleets/fleetgroups.cpp, saveFleetContracts
    QStringLiteral("SELECT szerz FROM d_flotta_szerz WHERE flotta = ?"),
    // contracts/editor/fleetlines.cpp, flottaMentes
    QStringLiteral("SELECT COALESCE(MAX(id), 0) + 1 FROM d_gepj_szerz"),
};

[[maybe_unused]] const bool strict = (kelvora::db::setStrictTransactionForms(true),
                                      kelvora::db::tolerateReadThenWrite(knownReadThenWrite), true);
}  // namespace
