#pragma once

// The two amounts of the chosen bank item that the bank lists window's load compares with the
// pending postal list: the item's amount and what its working payer rows already record.

namespace kelvora::db {
class Connection;
}

namespace kelvora::payments {

struct BankItemTotals {
    double item = 0;      // osszeg of the item
    double recorded = 0;  // DijEloleg of the payer rows tied to the item (0 when there are none)
};

BankItemTotals bankItemTotals(db::Connection& conn, long long item);

}  // namespace kelvora::payments
