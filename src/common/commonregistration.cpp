/*
 * Registers the shared schemas and then the picker procedures, once per process.
 */
#include "common/commonregistration.h"

#include "common/comboschema.h"
#include "common/invoicingschema.h"
#include "common/mlmstructure.h"
#include "common/pickerschema.h"
#include "common/searchprocedures.h"

namespace kelvora {

void registerCommon() {
    static bool done = false;
    if (done) return;
    // Set before the work starts, so a call made from within a registration returns at once too.
    done = true;
    // schemas:
    registerComboSchema();
    registerPickerSchema();
    registerMlmSchema();
    registerInvoicingSchema();
    // procedures:
    registerPickerProcedures();
}

}  // namespace kelvora
