/*
 * Reads and writes fleets and the links that tie contracts to them. The query functions supply the
 * lists to choose from, and the writing ones each run in a transaction of their own. A contract
 * list has no version itself: loadFleetContracts hands out the version of the fleet's row, and
 * saveFleetContracts must get that version back to store the edited list.
 */
#include "fleets/fleetgroups.h"

#include "db/claim.h"
#include "db/connection.h"
#include "db/keylist.h"
#include "db/rowversion.h"
#include "db/transaction.h"
#include "fleets/fleetjobs.h"

#include <QSet>

namespace kelvora::fleets {

namespace {
// Ends in a space and names the table S, so that a caller can append its own JOIN or WHERE.
const char* kContractColumns =
    "SELECT S.\"Szerződéssorszám\", S.KTVSZAM AS ktvszam, S.EDIJ AS edij, S.RENDSZAM AS rendszam, S.KEZDET "
    "AS "
    "kezdet, S.STORNO AS storno, S.MELLEKLET AS melleklet FROM Szerzek S ";

// Turns a missing key (null, invalid or empty text) into -1, so the query still gets a number to
// compare; 0 passes through as a real key.
QVariant orMinusOne(const QVariant& v) {
    return v.isNull() || !v.isValid() || v.toString().isEmpty() ? QVariant(-1) : v;
}
}  // namespace

db::ResultSet clientFleets(db::Connection& conn, const QVariant& client) {
    // The inner join leaves out a fleet whose insurer code is not in Biztosit.
    return conn.query(QStringLiteral("SELECT F.ID, F.UGYFEL, F.NEV, F.BIZTOSITO, B.BiztNeve, ") +
                          db::rowVersionSelected(QStringLiteral("F")) +
                          QStringLiteral(" FROM D_FLOTTA F JOIN Biztosit B ON F.BIZTOSITO = B.BiztKod WHERE "
                                         "F.UGYFEL = ? ORDER BY F.ID"),
                      {orMinusOne(client)});
}

db::ResultSet fleetContracts(db::Connection& conn, const QVariant& fleet) {
    return conn.query(
        QString::fromUtf8(kContractColumns) +
            QStringLiteral("JOIN d_flotta_szerz D ON D.szerz = S.\"Szerződéssorszám\" WHERE D.flotta "
                           "= ? ORDER BY S.\"Szerződéssorszám\""),
        {orMinusOne(fleet)});
}

db::ResultSet contractsOutsideFleet(db::Connection& conn, const QVariant& fleet, const QVariant& insurer,
                                    const QVariant& client) {
    // The values follow the placeholders (insurer, client, fleet), not the parameter order. With
    // no fleet yet, -1 normally matches no link, so all the client's contracts with the insurer
    // are listed.
    return conn.query(
        QString::fromUtf8(kContractColumns) +
            QStringLiteral("WHERE S.BIZTOSIT = ? AND S.SZERZODO = ? AND NOT EXISTS (SELECT 1 FROM "
                           "d_flotta_szerz D WHERE D.flotta = ? AND D.szerz = "
                           "S.\"Szerződéssorszám\") ORDER BY S.\"Szerződéssorszám\""),
        {orMinusOne(insurer), orMinusOne(client), orMinusOne(fleet)});
}

// Gives the first failing check's message, the name's before the insurer's, or nullopt when both
// pass. Insurer code 0 is accepted.
std::optional<QString> fleetHeaderCheck(const QString& name, const QVariant& insurer) {
    if (name.trimmed().isEmpty()) return QStringLiteral("Nincs megadva flotta megnevezése!");
    if (insurer.isNull() || !insurer.isValid() || insurer.toInt() < 0)
        return QStringLiteral("Nincs megadva Biztosító!");
    return std::nullopt;
}

int createFleet(db::Connection& conn, const QVariant& client, const QString& name, const QVariant& insurer) {
    // The job's lock keeps a second workstation's new fleet waiting until this one is stored.
    db::JobTransaction tx(conn, kNewFleetJob);
    // Reading the maximum and inserting must stay under the same lock: two workstations both
    // reading 41 would both try to insert 42. The number of a deleted highest fleet is given out
    // again.
    const int id = conn.scalar(QStringLiteral("SELECT COALESCE(MAX(ID), 0) + 1 FROM D_FLOTTA")).toInt();
    conn.execute(QStringLiteral("INSERT INTO D_FLOTTA (ID, UGYFEL, NEV, BIZTOSITO) VALUES (?, ?, ?, ?)"),
                 {id, client, name, insurer});
    tx.commit();
    return id;
}

db::VersionedRow fleetVersionRow(const QVariant& fleet, const QString& name) {
    return {
        QStringLiteral("D_FLOTTA"), {QStringLiteral("ID")}, {fleet}, QStringLiteral("„%1” flotta").arg(name)};
}

void renameFleet(db::Connection& conn, const QVariant& fleet, const db::Versioned<QString>& name,
                 const QString& readName) {
    db::Transaction tx(conn);
    // `readName` is the old name and serves the refusal's wording; `name.record` is the new one
    // being stored.
    db::updateOverVersion(conn, fleetVersionRow(fleet, readName), QStringLiteral("NEV = ?"), {name.record},
                          name.version);
    tx.commit();
}

void deleteFleet(db::Connection& conn, const QVariant& fleet) {
    db::Transaction tx(conn);
    // The links go first, so that no link points to a fleet already gone.
    conn.execute(QStringLiteral("DELETE FROM d_flotta_szerz WHERE flotta = ?"), {fleet});
    conn.execute(QStringLiteral("DELETE FROM D_FLOTTA WHERE ID = ?"), {fleet});
    tx.commit();
}

db::Versioned<db::ResultSet> loadFleetContracts(db::Connection& conn, const QVariant& fleet) {
    // the version first: a change stored between the two reads refuses the store, never hides in it
    const qint64 version = db::readRowVersion(conn, fleetVersionRow(orMinusOne(fleet), QString()));
    return {fleetContracts(conn, fleet), version};
}

qint64 saveFleetContracts(db::Connection& conn, const QVariant& fleet,
                          const db::Versioned<QVector<qint64>>& list) {
    const QVector<qint64>& contracts = list.record;
    // the fleet's name only words a refusal: read before the claim that holds the fleet's row
    const QString name =
        conn.scalar(QStringLiteral("SELECT NEV FROM D_FLOTTA WHERE ID = ?"), {orMinusOne(fleet)}).toString();
    db::Transaction tx(conn);
    // Claimed before the links are read, so the differences below are worked out against the list
    // that belongs to this version.
    const qint64 version = db::claimRowVersion(conn, fleetVersionRow(fleet, name), list.version);
    const db::ResultSet linked =
        conn.query(QStringLiteral("SELECT szerz FROM d_flotta_szerz WHERE flotta = ?"), {fleet});
    QSet<qint64> have;
    for (int i = 0; i < linked.recordCount(); ++i) have.insert(linked.at(i, 0).toLongLong());
    // Sets make a contract listed twice count once. With 1, 2, 3 linked and 2, 3, 5 wanted, 1 is
    // deleted, 5 is inserted, and the links of 2 and 3 are not touched.
    const QSet<qint64> want(contracts.begin(), contracts.end());
    QVector<qint64> gone, added;
    for (qint64 k : have)
        if (!want.contains(k)) gone << k;
    for (qint64 k : want)
        if (!have.contains(k)) added << k;
    if (!gone.isEmpty())
        db::executeForKeys(conn, QStringLiteral("DELETE FROM d_flotta_szerz WHERE flotta = ? AND %1"),
                           QStringLiteral("szerz"), gone, {fleet});
    // Selecting from Szerzek instead of inserting the numbers directly means a listed number with
    // no contract adds no link.
    if (!added.isEmpty())
        db::executeForKeys(conn,
                           QStringLiteral("INSERT INTO d_flotta_szerz (szerz, flotta) SELECT "
                                          "\"Szerződéssorszám\", ? FROM Szerzek WHERE %1"),
                           QStringLiteral("\"Szerződéssorszám\""), added, {fleet});
    tx.commit();
    return version;
}

QString deleteFleetQuestion() {
    return QStringLiteral("Biztos, hogy törölni akarja a flottát?");
}

}  // namespace kelvora::fleets
