/*
 * Makes the closing known to the program in one call: its schema, its distribution and posting
 * procedures, its right, and the form Zárás, for which the registered function builds a new window
 * each time.
 */
#include "commission/closing/closingregistration.h"

#include "commission/closing/closingschema.h"
#include "commission/closing/closingwindow.h"
#include "commission/closing/distribution.h"
#include "commission/closing/periodclosing.h"
#include "commission/closing/posting.h"
#include "common/rules/rights.h"
#include "common/widgets/windowregistry.h"

namespace kelvora::commission::closing {

void registerClosing() {
    registerClosingSchema();
    registerDistributionProcedures();
    registerPostingProcedures();
    jogKodokRegisztral({closingRight()});
    WindowRegistry::registerForm(QStringLiteral("Zárás"), [] { return new ClosingWindow; });
}

}  // namespace kelvora::commission::closing
