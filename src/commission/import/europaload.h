#pragma once

// The Europa insurer's commission sheet ("B 340", which arrives in the database as the table
// 'B 340$') loaded into EuropaJut: one call of EuropaXLSBetolt per sheet row with the row's 17
// columns and its commission type, rate, amount, base and covered period (europarow).

#include <QDate>
#include <QString>

namespace kelvora::db {
class Connection;
}

namespace kelvora::commission::import {

// The sheet table's name as it stands in the database.
QString europaSheetTable();

// The table EuropaJut and the procedure EuropaXLSBetolt (23 positional values) that stores a row.
void registerEuropaLoad();

struct EuropaOutcome {
    int rows = 0;   // sheet rows stored
    QString error;  // empty on success; a missing or too narrow sheet, or the failing statement
};

// Empties EuropaJut and stores every sheet row, in one job's transaction: a failing row stores
// nothing, and a second workstation loading the sheet meanwhile waits and then replaces the rows.
EuropaOutcome loadEuropaSheet(db::Connection& conn, const QDate& today);

}  // namespace kelvora::commission::import
