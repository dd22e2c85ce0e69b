// Every test program runs its transactions under the strict check of their form: a plain
// transaction that writes after it read rows fails with an internal fault (db/transactionform.h),
// so that the suite fails wherever a store is written that way. Linked into each test program
// (tests/CMakeLists.txt), so that it holds before the test's main runs.
#include "db/transactionform.h"

namespace {
// The stores still written in that form, each named by a fragment of its first read or its write,
// and being mended elsewhere: warned of, not failed. The list is to become empty.
const QStringList knownReadThenWrite = {
    // commission/structures/mlmstructures.cpp, mlmHelyMentes
    QStringLiteral("WITH RECURSIVE lanc(ukkod, felettes, bejart, melyseg)"),
    // masterdata/override.cpp, feluljutalekRogzites (not met by the suite's runs)
    // clients/clientmerge.cpp, ugyfelekOsszevonasa
    QStringLiteral("SELECT COALESCE(torolt, 0) FROM Ugyfel WHERE UGKOD = ?"),
    // documents/terms/termscatalogue.cpp, downloadTerms
    QStringLiteral("SELECT BiztKod FROM T_Biztosit"),
    QStringLiteral("SELECT ModKod FROM T_Modozat"),
    QStringLiteral("SELECT FeltKod FROM T_Feltetelek"),
    // admin/userstore.cpp, insertUser
    QStringLiteral("INSERT INTO felhaszn (FKODJA, UKKOD, FNEVE"),
    // common/invoicing/commissioninvoices.cpp, szamlaTorles
    QStringLiteral("DELETE FROM d_szerz_szlak WHERE id = ?"),
    // fleets/fleetgroups.cpp, saveFleetContracts
    QStringLiteral("SELECT szerz FROM d_flotta_szerz WHERE flotta = ?"),
    // contracts/editor/fleetlines.cpp, flottaMentes
    QStringLiteral("SELECT COALESCE(MAX(id), 0) + 1 FROM d_gepj_szerz"),
};

[[maybe_unused]] const bool strict = (kelvora::db::setStrictTransactionForms(true),
                                      kelvora::db::tolerateReadThenWrite(knownReadThenWrite), true);
}  // namespace
