/*
 * Enters the agent windows in WindowRegistry under their form names, each with a function that
 * makes the window when called, so registering creates none of them.
 */
#include "masterdata/agentregistration.h"

#include "common/rules/rights.h"
#include "common/widgets/windowregistry.h"
#include "masterdata/agenteditor.h"
#include "masterdata/agentrateswindow.h"
#include "masterdata/commissionlookupwindow.h"
#include "masterdata/overridewindow.h"

namespace kelvora::masterdata {

void registerAgentWindows() {
    // the agent editor's "Új" and "Módosít" buttons
    jogKodokRegisztral({QStringLiteral("220001"), QStringLiteral("220003")});
    WindowRegistry::registerForm(QStringLiteral("ÜkMódosít"), [] { return new UkModosit; });
    // The constructor already reads the rates of KivalasztottUkKod(), so the agent must be chosen
    // before this function runs.
    WindowRegistry::registerForm(
        QStringLiteral("frmBiztJutRogz"), [] { return new FrmBiztJutRogz; }, true);
    WindowRegistry::registerForm(QStringLiteral("frmFelüljutalék"), [] { return new FrmFeluljutalek; });
    WindowRegistry::registerForm(QStringLiteral("JutKerKtvUj"), [] { return new JutKerKtvUj; });
}

}  // namespace kelvora::masterdata
