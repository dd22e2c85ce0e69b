#include "commission/import/statementinsurers.h"

#include "db/connection.h"

namespace kelvora::commission::import {

QList<StatementInsurer> statementInsurers(db::Connection& conn) {
    QList<StatementInsurer> out;
    const auto rs =
        conn.query(QStringLiteral("SELECT \"RövidNév\", \"BiztosítóNeve\" FROM \"főbiztosító\" "
                                  "WHERE FloppyLista = 1 ORDER BY \"BiztosítóNeve\""));
    for (int i = 0; i < rs.recordCount(); ++i)
        out << StatementInsurer{rs.at(i, 0).toString(), rs.at(i, 1).toString()};
    return out;
}

}  // namespace kelvora::commission::import
