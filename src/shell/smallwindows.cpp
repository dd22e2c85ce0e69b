/*
 * Registers a factory for three windows, each under a fixed name, and then the procedures. The
 * lambdas run only when a window is asked for, so no window is created here.
 */
#include "shell/smallwindows.h"

#include "common/widgets/windowregistry.h"
#include "shell/beallitasokfrm.h"
#include "shell/dbupdtmaintenance.h"
#include "shell/frmdbupdtsql.h"
#include "shell/jelszovaltfrm.h"

namespace kelvora {

void registerSmallWindows() {
    WindowRegistry::registerForm(QStringLiteral("JelszoValtFrm"), [] { return new JelszoValtFrm; });
    WindowRegistry::registerForm(QStringLiteral("Beállítások"), [] { return new BeallitasokFrm; });
    WindowRegistry::registerForm(QStringLiteral("frmDBUPDTsql"), [] { return new frmDBUPDTsql; });
    registerFrissitoSorEljarasok();
}

}  // namespace kelvora
