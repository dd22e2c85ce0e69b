/*
 * Registers the schema of the fleet area and then its windows, each under the name it is looked up
 * by. The factories only run when a window is asked for, so registering creates none.
 */
#include "fleets/fleetsregistration.h"

#include "common/widgets/windowregistry.h"
#include "fleets/fleetsschema.h"
#include "fleets/fleetwindow.h"
#include "fleets/forwardingwindow.h"
#include "fleets/holdingswindow.h"
#include "fleets/transferentrywindow.h"
#include "fleets/transferlistwindow.h"
#include "fleets/transferstatewindow.h"
#include "fleets/vehiclewindow.h"

namespace kelvora::fleets {

void registerFleets() {
    registerFleetsSchema();
    WindowRegistry::registerForm(QStringLiteral("FrmGepj"), [] { return new FrmGepj; });
    WindowRegistry::registerForm(QStringLiteral("FrmFlotta"), [] { return new FrmFlotta; });
    // The registered names here are accented while the class names are not; a lookup has to use
    // the accented form.
    WindowRegistry::registerForm(QString::fromUtf8("ÖrökRögz"), [] { return new OrokRogz; });
    WindowRegistry::registerForm(QString::fromUtf8("ÖrökMódosít"), [] { return new OrokModosit; });
    WindowRegistry::registerForm(QString::fromUtf8("ÖrökLista"), [] { return new OrokLista; });
    WindowRegistry::registerForm(QStringLiteral("frmOrokites"), [] { return new FrmOrokites; });
    WindowRegistry::registerForm(QStringLiteral("frmBiztValasztAjTovhoz"),
                                 [] { return new FrmBiztValasztAjTovhoz; });
}

}  // namespace kelvora::fleets
