/*
 * Builds procedure parameter lists: positionalParameters(2) gives "@P1", "@P2", and a count below
 * 1 an empty list.
 */
#include "db/procedurenames.h"

#include "db/utf8list.h"

namespace kelvora::db {

QStringList positionalParameters(int count) {
    QStringList out;
    for (int i = 1; i <= count; ++i) out << QStringLiteral("@P%1").arg(i);
    return out;
}

QStringList parameterNames(std::initializer_list<const char*> utf8Names) {
    return utf8List(utf8Names);
}

}  // namespace kelvora::db
