/*
 * Registers the client module by running its schema, procedure and window registrations one after
 * the other.
 */
#include "clients/clientsregistration.h"

#include "clients/clientprocedures.h"
#include "clients/clientschema.h"
#include "clients/clientwindows.h"

namespace kelvora::clients {

void registerClients() {
    // schemas:
    registerClientSchema();
    // procedures:
    registerClientProcedures();
    // windows:
    registerClientWindows();
}

}  // namespace kelvora::clients
