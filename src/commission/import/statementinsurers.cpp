/*
 * Reads main insurers from the register as code and name pairs; both public lists run the same
 * query and differ only in the condition they pass.
 */
#include "commission/import/statementinsurers.h"

#include "db/connection.h"

namespace kelvora::commission::import {

namespace {
// `where` becomes part of the SQL as it stands, so pass fixed text only; an empty one selects
// every row.
QList<StatementInsurer> insurers(db::Connection& conn, const QString& where) {
    QList<StatementInsurer> out;
    const auto rs = conn.query(
        QStringLiteral("SELECT \"RövidNév\", \"BiztosítóNeve\" FROM \"főbiztosító\" ") + where +
        QStringLiteral(" ORDER BY ") + conn.dialect().orderByText(QStringLiteral("\"BiztosítóNeve\"")));
    for (int i = 0; i < rs.recordCount(); ++i)
        out << StatementInsurer{rs.at(i, 0).toString(), rs.at(i, 1).toString()};
    return out;
}
}  // namespace

QList<StatementInsurer> statementInsurers(db::Connection& conn) {
    return insurers(conn, QStringLiteral("WHERE FloppyLista = 1"));
}

QList<StatementInsurer> registerInsurers(db::Connection& conn) {
    return insurers(conn, QString());
}

}  // namespace kelvora::commission::import
