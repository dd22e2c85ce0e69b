/*
 * Hands the program-wide registries the administration's schema, its controls' rights codes and,
 * under each window's name, a function that makes a new window, so no window is built while
 * registering.
 */
#include "admin/adminregistration.h"

#include "admin/adminschema.h"
#include "admin/backupwindow.h"
#include "admin/exportwindow.h"
#include "admin/grantwindow.h"
#include "admin/rightscatalogue.h"
#include "common/rules/rights.h"
#include "common/widgets/windowregistry.h"

namespace kelvora::admin {

void registerAdmin() {
    registerAdminSchema();
    jogKodokRegisztral(controlCatalogueEntries());
    WindowRegistry::registerForm(
        QStringLiteral("FrmGrant"), [] { return new FrmGrant; }, true);
    WindowRegistry::registerForm(
        QStringLiteral("frmBackup"), [] { return new FrmBackup; }, true);
    WindowRegistry::registerForm(QStringLiteral("frmAdatbazisExport"), [] { return new FrmAdatbazisExport; });
}

}  // namespace kelvora::admin
