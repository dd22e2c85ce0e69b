#include "shell/registration.h"

#include "admin/adminregistration.h"
#include "clients/clientsregistration.h"
#include "commission/commissionregistration.h"
#include "commission/entry/entryregistration.h"
#include "commission/entry/listparameterswindow.h"
#include "common/invoicing/invoicingrules.h"
#include "common/procedures/commonregistration.h"
#include "common/rules/prompt.h"
#include "common/rules/session.h"
#include "contracts/contractsregistration.h"
#include "db/coreschema.h"
#include "db/reconnect.h"
#include "documents/documentsregistration.h"
#include "fleets/fleetsregistration.h"
#include "insurerlists/insurerlistsregistration.h"
#include "invoicing/invoicingregistration.h"
#include "invoicing/register/registerregistration.h"
#include "lists/listsregistration.h"
#include "masterdata/masterdataregistration.h"
#include "payments/paymentsregistration.h"
#include "reports/reportrunner.h"
#include "reports/reportsregistration.h"
#include "services/httpkeres.h"
#include "services/servicesschema.h"
#include "shell/companydownload.h"
#include "shell/loginwindow.h"
#include "shell/mainwindow.h"
#include "shell/menutable.h"
#include "shell/smallwindows.h"
#include "stationery/stationeryregistration.h"

#include <QProgressBar>

namespace kelvora {

namespace {
// The company document download shows its progress on the main window's progress bar and pointer.
class MainWindowProgress final : public ProgressSink {
  public:
    explicit MainWindowProgress(FoAblak& w) : w_(w) {}
    void showProgress() override { w_.progressBar()->show(); }
    void hideProgress() override { w_.progressBar()->hide(); }
    void setProgressRange(int minimum, int maximum) override { w_.progressBar()->setRange(minimum, maximum); }
    void setProgressValue(int value) override { w_.progressBar()->setValue(value); }
    void setHourglass(bool on) override { w_.setHourglass(on); }

  private:
    FoAblak& w_;
};
}  // namespace

void programRegisztracio() {
    static bool done = false;
    if (done) return;
    done = true;
    db::registerCoreSchema();
    registerCommon();
    invoicing::registerInvoicingRules();
    services::registerServicesSchema();
    masterdata::registerMasterdata();
    clients::registerClients();
    invoicing::registerInvoicing();
    commission::registerCommission();
    contracts::registerContracts();
    documents::registerDocuments();
    commission::registerCommissionEntry();
    // the rights catalogue's entries of the menu bar, then the administration's windows and codes
    jogKodokRegisztral(menuJogBejegyzesek());
    admin::registerAdmin();
    // After the commission entry: the list procedures both define serve the report definitions with
    // the report layer's bodies.
    reports::registerReports();
    // After the reports: the transfer list view replaces the reports' stand-in.
    fleets::registerFleets();
    // After the reports: the arrears follow-up's arrears list replaces the report layer's stand-in.
    insurerlists::registerInsurerLists();
    stationery::registerStationery();
    lists::registerLists();
    payments::registerPayments();
    invoicing::registerInvoiceRegister();
    // the report window opens inside the main window when there is one
    reports::setReportWindowOpener([]() -> QWidget* {
        auto* w = qobject_cast<FoAblak*>(munkamenet().FoAblakPeldany);
        return w ? w->openForm(QStringLiteral("Nyomtat"), reports::pendingReportRequest().toFront) : nullptr;
    });
    // the list parameters window prints its lists through the report window
    commission::setJelentesMegnyito([](int kod, const QVariantMap& mezok) {
        reports::ReportRequest r;
        r.code = kod;
        r.fields = mezok;
        reports::openReport(r);
    });
    // shell windows:
    registerSmallWindows();
    // a main connection reopened after the server restarted tells the user once
    db::setReconnectNotice([](const QString& text) { showMessage(text); });
    FoAblak::setDocumentDownloadHandler([](FoAblak& w) {
        MainWindowProgress progress(w);
        DokumentumokLetoltese(progress, CompanyDownloadContext::munkamenetbol());
    });
    // the login asks the what-is-my-address page through the shared plain request
    frmLogin::setAddressLookup(
        [](const QString& cim) { return HttpKeresKuld(cim, QString(), QString(), QString(), QString()); });
}

}  // namespace kelvora
