#include "shell/registration.h"

#include "common/commonregistration.h"
#include "clients/clientsregistration.h"
#include "db/coreschema.h"
#include "masterdata/masterdataregistration.h"
#include "services/httpkeres.h"
#include "services/servicesschema.h"
#include "shell/loginwindow.h"

namespace kelvora {

void programRegisztracio() {
    static bool done = false;
    if (done) return;
    done = true;
    db::registerCoreSchema();
    registerCommon();
    services::registerServicesSchema();
    masterdata::registerMasterdata();
    clients::registerClients();
    // shell windows:
    // the login asks the what-is-my-address page through the shared plain request
    frmLogin::setAddressLookup(
        [](const QString& cim) { return HttpKeresKuld(cim, QString(), QString(), QString(), QString()); });
}

}  // namespace kelvora
