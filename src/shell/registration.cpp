#include "shell/registration.h"

#include "clients/clientsregistration.h"
#include "commission/entry/entryregistration.h"
#include "common/procedures/commonregistration.h"
#include "db/coreschema.h"
#include "masterdata/masterdataregistration.h"
#include "services/httpkeres.h"
#include "services/servicesschema.h"
#include "shell/companydownload.h"
#include "shell/loginwindow.h"
#include "shell/mainwindow.h"
#include "shell/smallwindows.h"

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
    services::registerServicesSchema();
    masterdata::registerMasterdata();
    clients::registerClients();
    commission::registerCommissionEntry();
    // shell windows:
    registerSmallWindows();
    FoAblak::setDocumentDownloadHandler([](FoAblak& w) {
        MainWindowProgress progress(w);
        DokumentumokLetoltese(progress);
    });
    // the login asks the what-is-my-address page through the shared plain request
    frmLogin::setAddressLookup(
        [](const QString& cim) { return HttpKeresKuld(cim, QString(), QString(), QString(), QString()); });
}

}  // namespace kelvora
