#include "common/rules/session.h"

#include "common/rules/installationsettings.h"
#include "common/rules/legacy.h"
#include "db/dberror.h"

namespace kelvora {

namespace {
// Never destroyed at exit: its connections must not outlive the database drivers' own teardown.
Munkamenet*& instance() {
    static Munkamenet* m = new Munkamenet;
    return m;
}
}  // namespace

Munkamenet& munkamenet() {
    return *instance();
}

void resetMunkamenet() {
    InstallationSettings::forgetLogin();
    delete instance();
    instance() = new Munkamenet;
}

db::Connection& Munkamenet::fo() {
    if (!FoKapcsolat) FoKapcsolat = std::make_unique<db::Connection>();
    return *FoKapcsolat;
}

bool untypedEquals(const QVariant& v, double number) {
    if (!v.isValid()) return number == 0;
    if (v.isNull()) return false;
    const auto d = legacy::numericValue(v.toString());
    return d && *d == number;
}

}  // namespace kelvora
