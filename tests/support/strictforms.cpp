// Every test program runs its transactions under the strict check of their form: a plain
// transaction that writes after it read rows fails with an internal fault (db/transactionform.h),
// so that the suite fails wherever a store is written that way. Linked into each test program
// (tests/CMakeLists.txt), so that it holds before the test's main runs.
#include "db/transactionform.h"

namespace {
[[maybe_unused]] const bool strict = (kelvora::db::setStrictTransactionForms(true), true);
}  // namespace
