#include "masterdata/masterdataregistration.h"

namespace kelvora::masterdata {

void registerMasterdata() {
    // schemas:
    // procedures:
    // windows:
}

}  // namespace kelvora::masterdata
