#pragma once

#include <QStringList>

namespace kelvora::db {
class Connection;
}

namespace kelvora::contracts {

// What opening a contract reads besides the contract register's own tables: the contract's
// versions (d_szerzek_archiv), its statements, the further contract columns it shows (last change,
// hand-in stamp, the loan amounts), the old system's records (a_szerzek), the staging rows of
// loaded Brokka files, and the money of a first-premium cheque.
void registerContractOpenSchema();

// The columns of the offer table l_forg2 that the contract window reads in the two online-sales
// databases. Those databases are not Kelvora's: an installation that hosts them, and the tests,
// create the table with createOnlineSalesTables().
QStringList onlineSalesOfferColumns();
void createOnlineSalesTables(db::Connection& conn);

}  // namespace kelvora::contracts
