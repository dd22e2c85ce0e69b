#include "db/error.h"

namespace kelvora {

QString describeFailure(std::exception_ptr failure) {
    try {
        if (failure) std::rethrow_exception(failure);
    } catch (const Error& e) {
        return e.description();
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        // not one of ours and no standard exception: the general text below
    }
    return QStringLiteral("Ismeretlen hiba.");
}

}  // namespace kelvora
