#include "contracts/contractsregistration.h"

#include "common/rules/rights.h"
#include "contracts/contractchange.h"
#include "contracts/contractchangeprocedure.h"
#include "contracts/contracteditor.h"
#include "contracts/contractopenschema.h"
#include "contracts/contractschema.h"
#include "contracts/contractstore.h"
#include "contracts/editorload.h"
#include "contracts/newcontractlookups.h"

namespace kelvora::contracts {

void registerContracts() {
    registerContractSchema();
    registerContractOpenSchema();
    registerNewContractSchema();
    registerContractProcedures();
    registerContractChangeSchema();
    registerContractChangeProcedure();
    registerContractAgentProcedure();
    registerContractStore();
    registerContractEditorWindow();
    // the contract window's menu entry carries code 10
    jogKodokRegisztral({QStringLiteral("10")});
}

}  // namespace kelvora::contracts
