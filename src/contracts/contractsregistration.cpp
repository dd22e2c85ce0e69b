/*
 * Gathers the registration calls of the contract register behind one function, so that a caller
 * needs to know none of its parts.
 */
#include "contracts/contractsregistration.h"

#include "common/rules/rights.h"
#include "contracts/brokka/brokkaregistration.h"
#include "contracts/brokkarow/brokkarowoffer.h"
#include "contracts/core/contractfields.h"
#include "contracts/core/contractschema.h"
#include "contracts/core/editorload.h"
#include "contracts/documents/filing.h"
#include "contracts/editor/contracteditor.h"
#include "contracts/inforcerow/inforcerowoffer.h"
#include "contracts/onlineoffers/onlineregistration.h"
#include "contracts/opening/contractopenschema.h"
#include "contracts/saving/contractchange.h"
#include "contracts/saving/contractchangeprocedure.h"
#include "contracts/saving/contractstore.h"
#include "contracts/saving/newcontractlookups.h"
#include "contracts/tariffimport/tariffimportregistration.h"

namespace kelvora::contracts {

// Runs the calls one after another on the caller's thread. No result is checked, and an exception
// from one call leaves the later ones undone, the right codes at the end included. A new part of
// the register is joined by adding its call here.
void registerContracts() {
    registerContractSchema();
    registerContractOpenSchema();
    registerNewContractSchema();
    registerContractChangeSchema();
    registerContractChangeProcedure();
    registerContractAgentProcedure();
    registerContractStore();
    registerTariffImport();
    registerFilingSchema();
    registerBrokka();
    registerBrokkaRowLoaders();
    registerInForceRowLoader();
    registerOnlineOffers();
    registerContractEditorWindow();
    // the contract window's menu entry carries code 10
    jogKodokRegisztral({QStringLiteral("10")});
    // new contracts and modifying one
    jogKodokRegisztral(contractRightCodes());
}

}  // namespace kelvora::contracts
