/*
 * Sets up the Brokka loader by registering its table first and its window second.
 */
#include "contracts/brokka/brokkaregistration.h"

#include "contracts/brokka/brokkaschema.h"
#include "contracts/brokka/brokkawindow.h"

namespace kelvora::contracts {

void registerBrokka() {
    registerBrokkaSchema();
    registerBrokkaWindow();
}

}  // namespace kelvora::contracts
