/*
 * Hands one agent's contracts, and on request clients, to another agent, and finds agents for the
 * picker. The window is expected to run holdingsCheck before transferHoldings, which does not test
 * the agents itself.
 */
#include "fleets/holdings.h"

#include "common/rules/emptyvalue.h"
#include "common/widgets/pickers.h"
#include "db/connection.h"
#include "db/rowversion.h"
#include "db/transaction.h"

namespace kelvora::fleets {

// Returns the first problem found, the giving agent before the receiving one, or nothing when both
// are given.
std::optional<QString> holdingsCheck(const HoldingsTransfer& t) {
    if (isEmptyTextValue(t.from)) return QStringLiteral("Nincs kiválasztva az örökhagyó üzletkötő!");
    if (isEmptyTextValue(t.to)) return QStringLiteral("Nincs kiválasztva az örökös üzletkötő!");
    return std::nullopt;
}

void transferHoldings(db::Connection& conn, const HoldingsTransfer& t) {
    static const char* contractColumns[] = {"UZKOTO1", "UZKOTO2", "UZKOTO3"};
    static const char* clientColumns[] = {"UGUZKOT", "UGUZKOT2", "UGUZKOT3"};
    db::Transaction tx(conn);
    // Each ticked position is matched on its own column: with 1 and 3 ticked, a contract naming
    // the agent only in UZKOTO2 stays as it is. The version bump lets an editor holding the old
    // version notice the change.
    for (int k = 0; k < 3; ++k)
        if (t.positions[k])
            conn.execute(QStringLiteral("UPDATE Szerzek SET %1 = ?, %2 WHERE %1 = ?")
                             .arg(QLatin1String(contractColumns[k]), db::rowVersionBump()),
                         {t.to, t.from});
    if (t.clients)
        for (int k = 0; k < 3; ++k)
            if (t.positions[k])
                conn.execute(QStringLiteral("UPDATE Ugyfel SET %1 = ?, %2 WHERE %1 = ?")
                                 .arg(QLatin1String(clientColumns[k]), db::rowVersionBump()),
                             {t.to, t.from});
    tx.commit();
}

QString holdingsDoneText() {
    return QStringLiteral("Az örökítés megtörtént!");
}

// The placeholders made by textPrefix are filled by prefixBounds, so the two must stay paired.
QVector<QVector<QVariant>> holdingsAgentRows(db::Connection& conn, const QString& typed, int beallitas1) {
    const QString column = beallitas1 == 1 ? QStringLiteral("UKNEV") : QStringLiteral("\"ÜkKódRégi\"");
    const db::ResultSet rs = conn.query(
        QStringLiteral("SELECT UKKOD, UKNEV AS UkNev, \"ÜkKódRégi\" FROM Uzkot WHERE ") +
            conn.dialect().textPrefix(
                db::IndexedColumn{beallitas1 == 1 ? QStringLiteral("UKNEV") : QStringLiteral("ÜkKódRégi")}) +
            QStringLiteral(" ORDER BY ") + conn.dialect().orderByText(column),
        db::Dialect::prefixBounds(typed));
    return uzletkotoSorok(rs, beallitas1);
}

}  // namespace kelvora::fleets
