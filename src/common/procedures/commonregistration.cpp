/*
 * Declares the shared tables and then registers the procedures, once per process however often it
 * is called.
 */
#include "common/procedures/commonregistration.h"

#include "common/procedures/comboschema.h"
#include "common/procedures/documentstore.h"
#include "common/procedures/mlmstructure.h"
#include "common/procedures/pickerschema.h"
#include "common/procedures/searchprocedures.h"

namespace kelvora {

void registerCommon() {
    static bool done = false;
    if (done) return;
    // Set before the work starts, so a registration that throws is not tried again.
    done = true;
    // schemas:
    registerComboSchema();
    registerPickerSchema();
    registerMlmSchema();
    docstore::registerDocumentStoreSchema();
    // procedures:
    registerPickerProcedures();
}

}  // namespace kelvora
