#include "db/repeatable.h"

namespace kelvora::db {

bool isConflict(const DbError& failure) {
    const QString code = failure.nativeCode().trimmed();
    return code == QLatin1String("40001") || code == QLatin1String("40P01");
}

}  // namespace kelvora::db
