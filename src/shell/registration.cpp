#include "shell/registration.h"

#include "common/invoicingschema.h"
#include "db/coreschema.h"
#include "services/servicesschema.h"
#include "services/httpkeres.h"
#include "shell/loginwindow.h"

namespace kelvora {

void programRegisztracio() {
    static bool done = false;
    if (done) return;
    done = true;
    db::registerCoreSchema();
    registerInvoicingSchema();
    services::registerServicesSchema();
    // the login asks the what-is-my-address page through the shared plain request
    frmLogin::setAddressLookup(
        [](const QString& cim) { return HttpKeresKuld(cim, QString(), QString(), QString(), QString()); });
}

}  // namespace kelvora
