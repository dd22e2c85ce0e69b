#include "clients/clientsregistration.h"

namespace kelvora::clients {

void registerClients() {
    // schemas:
    // procedures:
    // windows:
}

}  // namespace kelvora::clients
