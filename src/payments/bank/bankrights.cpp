/*
 * Keeps the name of the bank deletion right in one place.
 */
#include "payments/bank/bankrights.h"

namespace kelvora::payments {

QString bankDeletionRight() {
    return QStringLiteral("BANKTORLES");
}

}  // namespace kelvora::payments
