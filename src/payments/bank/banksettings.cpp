/*
 * Looks up a bank setting's text by using its enum value as key.
 */
#include "payments/bank/banksettings.h"

#include "common/rules/installationsettings.h"

namespace kelvora::payments {

QString bankSetting(db::Connection& conn, BankSetting setting) {
    return InstallationSettings(conn).text(int(setting));
}

}  // namespace kelvora::payments
