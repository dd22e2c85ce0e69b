/*
 * Builds the SQL condition that matches attachment entries to a contract.
 */
#include "common/procedures/attachmentrule.h"

namespace kelvora {

QString attachmentApplies(const QString& e, const QString& insurer, const QString& mode) {
    // An entry with both columns empty matches only through MindenModozat. The outer parentheses
    // let callers add AND.
    return QStringLiteral(
               "(%1.MindenModozat = 1 OR (%1.FoBiztosito = %2 AND %1.FoModozat = %3) "
               "OR (%1.FoBiztosito IS NULL AND %1.FoModozat = %3) "
               "OR (%1.FoBiztosito = %2 AND %1.FoModozat IS NULL))")
        .arg(e, insurer, mode);
}

}  // namespace kelvora
