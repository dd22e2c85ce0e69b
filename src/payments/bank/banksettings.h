#pragma once

// The installation settings the bank windows read (D_Set rows of their own).

#include <QString>

namespace kelvora::db {
class Connection;
}

namespace kelvora::payments {

enum class BankSetting {
    LedgerFirm = 1601,         // the "^firmname" of the general-ledger export
    LedgerUser = 1602,         // its "^user"
    ForwardFilePrefix = 1603,  // the five characters opening the forward file's breakdown-file name
};

// The setting's text; the empty text when the installation has none.
QString bankSetting(db::Connection& conn, BankSetting setting);

}  // namespace kelvora::payments
