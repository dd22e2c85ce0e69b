#include "db/procedurenames.h"

namespace kelvora::db {

QStringList positionalParameters(int count) {
    QStringList out;
    for (int i = 1; i <= count; ++i) out << QStringLiteral("@P%1").arg(i);
    return out;
}

QStringList parameterNames(std::initializer_list<const char*> utf8Names) {
    QStringList out;
    for (const char* n : utf8Names) out << QString::fromUtf8(n);
    return out;
}

}  // namespace kelvora::db
