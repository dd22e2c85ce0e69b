/*
 * Hooks the agent structures into the program in one call: schema first, then the two sets of
 * settlement procedures, the closing controls and the windows. The windows are registered as
 * factories under their names, so neither is built until the registry calls its factory.
 */
#include "commission/structures/structuresregistration.h"

#include "commission/structures/groupcommission.h"
#include "commission/structures/mlmclosingpanel.h"
#include "commission/structures/mlmsettlement.h"
#include "commission/structures/mlmwindow.h"
#include "commission/structures/salesgroupswindow.h"
#include "commission/structures/structuresschema.h"
#include "common/widgets/windowregistry.h"

namespace kelvora::commission::structures {

void registerStructures() {
    registerStructuresSchema();
    registerGroupCommissionProcedures();
    registerMlmSettlementProcedures();
    installMlmClosingControls();
    WindowRegistry::registerForm(QStringLiteral("FrmMLM"), [] { return new FrmMLM; });
    WindowRegistry::registerForm(QStringLiteral("frmCsoportok"), [] { return new FrmCsoportok; });
}

}  // namespace kelvora::commission::structures
