/*
 * Gathers the registrations of the commission folders, so that start-up needs one call to make
 * their schemas, procedures, rights, reports and windows known. registerCommission runs the whole
 * sequence and includes registerCommissionReports, which can also be called alone. Windows are
 * registered as a name with a factory function, so none is created here.
 */
#include "commission/commissionregistration.h"

#include "commission/booking/manualbookingprocedures.h"
#include "commission/booking/manualbookingwindow.h"
#include "commission/checking/anniversary.h"
#include "commission/checking/anniversarywindow.h"
#include "commission/checking/bankinvoice.h"
#include "commission/checking/bankinvoicewindow.h"
#include "commission/checking/checkwindow.h"
#include "commission/checking/complaintreport.h"
#include "commission/checking/contractcheck.h"
#include "commission/checking/contractcheckwindow.h"
#include "commission/checking/historyschema.h"
#include "commission/closing/closingregistration.h"
#include "commission/closing/closingreports.h"
#include "commission/closing/commissionlists.h"
#include "commission/closing/statementspanel.h"
#include "commission/import/commissionschema.h"
#include "commission/import/europaload.h"
#include "commission/import/itemdeletion.h"
#include "commission/import/missingpoliciesreport.h"
#include "commission/import/statementlayout.h"
#include "commission/import/statementwindow.h"
#include "commission/structures/bindingreviewwindow.h"
#include "commission/structures/structuresregistration.h"
#include "common/rules/rights.h"
#include "common/widgets/windowregistry.h"

namespace kelvora::commission {

void registerCommissionReports() {
    static bool done = false;
    if (done) return;
    // Set before the registrations, so a second call, or one made while they are still running,
    // returns at once.
    done = true;
    closing::registerStatementReportProcedures();
    closing::registerCommissionListReports();
    closing::registerStatementReports();
    checking::registerComplaintReport();
    import::registerMissingPoliciesReports();
}

// Has no guard of its own: a second call would skip the reports but repeat everything else. An
// earlier separate call of registerCommissionReports does no harm, since its flag makes the call
// below return.
void registerCommission() {
    registerCommissionSchema();
    registerCommissionReports();
    closing::registerClosing();
    import::registerEuropaLoad();
    booking::registerManualBookingProcedures();
    checking::registerBankInvoiceSchema();
    // The text is the key the window is registered under, and each run of the lambda creates a new
    // window. Renaming the class does not affect the key, but changing the text does.
    WindowRegistry::registerForm(QStringLiteral("frmCRM"), [] { return new checking::frmCRM; });
    WindowRegistry::registerForm(QStringLiteral("JutKtvreTeljes"),
                                 [] { return new booking::JutKtvreTeljes; });
    jogKodokRegisztral({import::itemDeletionRight(), checking::bankInvoiceRight()});
    structures::registerStructures();
    closing::registerCommissionListProcedures();
    closing::registerStatementButtons();
    structures::registerBindingReviewWindow();
    checking::registerCommissionHistorySchema();
    using import::StatementWindow;
    WindowRegistry::registerForm(QStringLiteral("frmJutEll"),
                                 [] { return new checking::LoadedCommissionCheckWindow; });
    // The factory fixes the kind, so a window created under this name is always the Electronic
    // one.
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
