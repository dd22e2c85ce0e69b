/*
 * Registers the schema, procedures, console right and windows of the insurers' lists in one call.
 */
#include "insurerlists/insurerlistsregistration.h"

#include "common/rules/rights.h"
#include "insurerlists/arrearsitems.h"
#include "insurerlists/arrearswindow.h"
#include "insurerlists/inforcewindow.h"
#include "insurerlists/insurerlistsschema.h"
#include "insurerlists/reconciliationwindow.h"

namespace kelvora::insurerlists {

// The static flag lets only the first call register anything; later calls return at once, so
// nothing is entered twice.
void registerInsurerLists() {
    static bool done = false;
    if (done) return;
    done = true;
    registerInsurerListsSchema();
    registerArrearsProcedures();
    // the statement console of the in-force list window
    jogKodokRegisztral({QStringLiteral("640001")});
    registerInForceWindow();
    registerReconciliationWindow();
    registerArrearsWindow();
}

}  // namespace kelvora::insurerlists
