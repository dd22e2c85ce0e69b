#include "commission/closing/closingregistration.h"

#include "commission/closing/closingschema.h"

namespace kelvora::commission::closing {

void registerClosing() {
    registerClosingSchema();
}

}  // namespace kelvora::commission::closing
