/*
 * Runs one fixed query per list and returns its rows as they come. Column order is part of each
 * result: some lists give the code before the name and others the name first, so one cannot simply
 * replace another. Name ordering goes through the connection's dialect.
 */
#include "fleets/fleetlookups.h"

#include "db/connection.h"

namespace kelvora::fleets {

db::ResultSet insurerChoices(db::Connection& conn) {
    return conn.query(QStringLiteral("SELECT BiztKod, BiztNeve FROM Biztosit ORDER BY ") +
                      conn.dialect().orderByText(QStringLiteral("BiztNeve")));
}

db::ResultSet forwardingInsurers(db::Connection& conn) {
    return conn.query(QStringLiteral("SELECT BiztNeve, BiztKod FROM Biztosit WHERE BiztKod <> 0 ORDER BY ") +
                      conn.dialect().orderByText(QStringLiteral("BiztNeve")));
}

// COALESCE turns a missing short code into empty text, so the insurer stays in the list.
db::ResultSet transferInsurers(db::Connection& conn) {
    return conn.query(
        QStringLiteral("SELECT BiztNeve, BiztKod, COALESCE(\"Főbiztosító\", '') FROM Biztosit ORDER BY ") +
        conn.dialect().orderByText(QStringLiteral("BiztNeve")));
}

db::ResultSet mainModeChoices(db::Connection& conn) {
    return conn.query(
        QStringLiteral("SELECT \"Megnevezés\", \"FőModKod\" FROM \"Főmódozatok\" ORDER BY \"FőModKod\""));
}

db::ResultSet mainModesWithValidity(db::Connection& conn) {
    return conn.query(
        QStringLiteral("SELECT \"FőModKod\", \"Megnevezés\", Id, Ervdattol, Ervdatig FROM \"Főmódozatok\""));
}

db::ResultSet mainInsurersById(db::Connection& conn) {
    return conn.query(QStringLiteral("SELECT ID, \"BiztosítóNeve\" FROM \"főbiztosító\" ORDER BY ") +
                      conn.dialect().orderByText(QStringLiteral("\"BiztosítóNeve\"")));
}

// Reads the same table as mainInsurersById but identifies the insurer by its short code, which is
// also what a transfer row stores in Főbiztosító.
db::ResultSet mainInsurersByCode(db::Connection& conn) {
    return conn.query(
        QStringLiteral("SELECT \"RövidNév\", \"BiztosítóNeve\" FROM \"főbiztosító\" ORDER BY ") +
        conn.dialect().orderByText(QStringLiteral("\"BiztosítóNeve\"")));
}

}  // namespace kelvora::fleets
