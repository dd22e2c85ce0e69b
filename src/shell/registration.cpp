#include "shell/registration.h"

#include "db/coreschema.h"

namespace kelvora {

void programRegisztracio() {
    static bool done = false;
    if (done) return;
    done = true;
    db::registerCoreSchema();
}

}  // namespace kelvora
