/*
 * Holds the one session object of the process, made on first use, and compares loosely typed
 * values.
 */
#include "common/session.h"

#include "db/dberror.h"

namespace kelvora {

namespace {
std::unique_ptr<Munkamenet>& instance() {
    static std::unique_ptr<Munkamenet> m = std::make_unique<Munkamenet>();
    return m;
}
}  // namespace

Munkamenet& munkamenet() {
    return *instance();
}

void resetMunkamenet() {
    // Destroys the previous session, so a reference kept from munkamenet() dangles afterwards.
    instance() = std::make_unique<Munkamenet>();
}

db::Connection& Munkamenet::fo() {
    if (!FoKapcsolat) FoKapcsolat = std::make_unique<db::Connection>();
    return *FoKapcsolat;
}

bool isEmptyValue(const QVariant& v) {
    return !v.isValid();
}

bool untypedEquals(const QVariant& v, double number) {
    // An invalid QVariant also counts as null, so this test comes first: invalid equals 0, null
    // equals no number.
    if (!v.isValid()) return number == 0;
    if (v.isNull()) return false;
    bool ok = false;
    const double d = v.toString().trimmed().replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
    return ok && d == number;
}

}  // namespace kelvora
