#pragma once

#include "db/resultset.h"

#include <QStringList>
#include <QVariantList>
#include <QVariantMap>
#include <functional>

namespace kelvora::db {

class Connection;

// The stored procedures of the system, as C++ functions registered by name with their parameter
// list ("@P1"-style names in position order). A caller passes values by position or by name;
// a body may write output values back into `args`. Names compare without regard to letter case.
using ProcedureBody = std::function<ResultSet(Connection& conn, QVariantList& args)>;
// A procedure's own body as a plain function.
using ProcedureFunction = ResultSet (*)(Connection& conn, QVariantList& args);
// How a procedure that writes one row per call writes many rows at once, with the same result.
using RowsBody = std::function<void(Connection& conn, const QList<QVariantList>& rows)>;

class Procedures {
  public:
    static void define(const QString& name, const QStringList& parameterNames, ProcedureBody body);
    static bool exists(const QString& name);
    static QStringList parameters(const QString& name);  // throws DbError for an unknown procedure

    // Replaces the body of a registered procedure and gives the one it replaced (tests wrap a
    // procedure to see its arguments and still run it). Throws DbError for an unknown procedure.
    static ProcedureBody replaceBody(const QString& name, ProcedureBody body);

    // A procedure that writes one row per call, with the way it writes many rows at once.
    static void defineWithRows(const QString& name, const QStringList& parameterNames, ProcedureFunction body,
                               RowsBody rows);
    // Calls the procedure once for each row, as call() would: through its many-rows form while its own
    // body is registered, else (a replaced body) row by row. Each row's count is checked first.
    static void callForRows(Connection& conn, const QString& name, const QList<QVariantList>& rows);

    // Positional call: exactly one value per parameter; any other count is an error (DbError),
    // in every build, before the body runs.
    static ResultSet call(Connection& conn, const QString& name, QVariantList& args);
    static ResultSet call(Connection& conn, const QString& name, const QVariantList& args = {});
    // Named call ("@P1" or "P1"); unnamed parameters are null.
    static ResultSet callNamed(Connection& conn, const QString& name, const QVariantMap& args);
};

}  // namespace kelvora::db
