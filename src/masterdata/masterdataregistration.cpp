/*
 * Registers the agent and insurer parts of the module in three passes: schemas first, then stored
 * procedures, then windows, so both parts finish one kind before the next begins.
 */
#include "masterdata/masterdataregistration.h"

#include "masterdata/agentprocedures.h"
#include "masterdata/agentregistration.h"
#include "masterdata/agentschema.h"
#include "masterdata/insurerregistration.h"
#include "masterdata/insurerschema.h"

namespace kelvora::masterdata {

void registerMasterdata() {
    // schemas:
    registerAgentSchema();
    registerInsurerModeSchemas();
    // procedures:
    registerAgentProcedures();
    registerInsurerModeProcedures();
    // windows:
    registerAgentWindows();
    registerInsurerModeWindows();
}

}  // namespace kelvora::masterdata
