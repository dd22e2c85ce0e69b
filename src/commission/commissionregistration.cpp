#include "commission/commissionregistration.h"

#include "commission/checking/anniversary.h"
#include "commission/checking/anniversarywindow.h"
#include "commission/checking/checkwindow.h"
#include "commission/checking/contractcheck.h"
#include "commission/checking/contractcheckwindow.h"
#include "commission/checking/historyschema.h"
#include "commission/commissionschema.h"
#include "commission/import/europaload.h"
#include "commission/import/itemdeletion.h"
#include "commission/import/statementlayout.h"
#include "commission/import/statementwindow.h"
#include "common/rules/rights.h"
#include "common/widgets/windowregistry.h"

namespace kelvora::commission {

void registerCommission() {
    registerCommissionSchema();
    import::registerEuropaLoad();
    checking::registerCommissionHistorySchema();
    jogKodokRegisztral({import::itemDeletionRight(), import::layoutUploadRight()});
    using import::StatementWindow;
    WindowRegistry::registerForm(QStringLiteral("frmJutEll"),
                                 [] { return new checking::LoadedCommissionCheckWindow; });
    WindowRegistry::registerForm(QStringLiteral("Floppysjutalékok"),
                                 [] { return new StatementWindow(StatementWindow::Kind::Electronic); });
    // The per-contract and the anniversary commission checks.
    checking::registerContractCheckSchema();
    checking::registerAnniversarySchema();
    WindowRegistry::registerForm(QStringLiteral("frmJutalekEllenorzes"),
                                 [] { return new checking::JutalekEllenorzes(); });
    WindowRegistry::registerForm(QStringLiteral("frmJutEllTavrin"),
                                 [] { return new checking::JutEllTavrin(); });
}

}  // namespace kelvora::commission
