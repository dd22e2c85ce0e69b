/*
 * Gives a typed null Int, not an invalid QVariant, for -1 over null.
 */
#include "common/rules/storedchoice.h"

namespace kelvora {

QVariant storedChoice(qint32 chosen, const QVariant& held) {
    if (chosen == -1 && held.isNull()) return QVariant(QMetaType(QMetaType::Int));
    return chosen;
}

}  // namespace kelvora
