/*
 * Registers the schemas, contract reads, procedures and windows of commission entry with the
 * shared registries, in one call.
 */
#include "commission/entry/entryregistration.h"

#include "commission/entry/contractcommissionwindow.h"
#include "commission/entry/currentaccountwindow.h"
#include "commission/entry/entrywindow.h"
#include "commission/entry/listparameterswindow.h"
#include "commission/entry/receivedprocedures.h"
#include "commission/entry/receivedschema.h"
#include "common/widgets/windowregistry.h"

namespace kelvora::commission {

// No window is created here: the registry gets a function for each name, and the window comes into
// being when that function is called. The first name is also the object name its window sets.
void registerCommissionEntry() {
    // schemas:
    registerReceivedCommissionSchema();
    registerContractReads();
    // procedures:
    registerReceivedCommissionProcedures();
    // windows:
    WindowRegistry::registerForm(QStringLiteral("Jutalékrögzítés"), [] { return new Jutalekrogzites; });
    WindowRegistry::registerForm(QStringLiteral("Folyószámlamegtekintő"),
                                 [] { return new Folyoszamlamegtekinto; });
    WindowRegistry::registerForm(QStringLiteral("JutKerKtv"), [] { return new JutKerKtv; });
    WindowRegistry::registerForm(QStringLiteral("Állománylista"), [] { return new Allomanylista; });
}

}  // namespace kelvora::commission
