#pragma once

#include <QString>

namespace kelvora::db {
class Connection;
}

namespace kelvora::commission::closing {

// The distribution procedures of the period closing:
//   D_JutalekKiosztas(@ElolegDatum, @IdoszakNev): distributes the awaiting received commission and
//     creates the closing's D_Zaras_idoszakok row (rules in distribution.cpp).
//   D_JutalekKiosztUtan: the payable view, rows (name, amount).
void registerDistributionProcedures();

// SQL for floor(expr + 0.5) judged on six decimals, on the connection's backend.
QString halfUpSql(const db::Connection& conn, const QString& expr);

}  // namespace kelvora::commission::closing
