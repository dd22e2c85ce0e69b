/*
 * Reads and stores the multi-level structures, their levels and the agents' places in Uzkot, and
 * builds the tree of a structure. The reads return plain record sets, and mlmFa turns the rows of
 * mlmFaSorok into nodes without going back to the database. The saves turn typed text into
 * numbers, refuse bad values with a message, and do the checks that depend on stored rows inside
 * the transaction that writes. The key they return lets the window find the row again after it
 * reloads.
 */
#include "commission/structures/mlmstructures.h"

#include "common/rules/legacy.h"
#include "common/rules/valuetext.h"
#include "db/connection.h"
#include "db/repeatable.h"
#include "db/rowversion.h"
#include "db/transaction.h"

#include <QSet>

namespace kelvora::commission::structures {

namespace {

// A number typed in a field: its leading number, a point the decimal separator (a comma ends it).
double beolvas(const QString& t) {
    try {
        return legacy::val(t);
    } catch (const legacy::RuntimeError&) {
        // A number that cannot be read counts as 0, which the saves refuse for the point value,
        // the level and the unit price but accept for own and total points.
        return 0;
    }
}

// Walks depth first, going through all rows again for each node. With 5 under 0, 7 under 5 and 30
// under 7 it nests 30 in 7 and 7 in 5. Agents 8 and 9 placed under each other are not reached from
// 0, so they do not appear.
void hozzaad(const db::ResultSet& sorok, const QVariant& felettes, MlmFaCsomopont& szulo,
             QSet<QString>& kulcsok) {
    for (int r = 0; r < sorok.recordCount(); ++r) {
        const QVariant f = sorok.at(r, QStringLiteral("ukmlm"));
        // A null superior has to be skipped by its own test, as toInt would turn it into 0, the
        // company.
        if (f.isNull() || f.toInt() != felettes.toInt()) continue;
        const QString kod = plainText(sorok.at(r, QStringLiteral("UKKOD")));
        MlmFaCsomopont cs;
        cs.kulcs = QStringLiteral("M") + kod;
        if (kulcsok.contains(cs.kulcs)) continue;  // shown already: skipped with its subordinates
        // Entered before the recursion, so that a code met again further down stops there.
        kulcsok.insert(cs.kulcs);
        cs.szoveg = QStringLiteral("[%1] %2 (%3.szint )")
                        .arg(plainText(sorok.at(r, QStringLiteral("ÜkKódRégi"))),
                             plainText(sorok.at(r, QStringLiteral("UKNEV"))),
                             plainText(sorok.at(r, QStringLiteral("ukmlm_szint"))));
        // The branch is completed first because append stores a copy of the node.
        hozzaad(sorok, sorok.at(r, QStringLiteral("UKKOD")), cs, kulcsok);
        szulo.gyerekek.append(cs);
    }
}

// With `kiveve` the structure's own row is left out, so saving it under its unchanged name is not
// refused. The placeholders are filled name first, then ID.
bool nevFoglalt(db::Connection& c, const QString& nev, const std::optional<qint32>& kiveve) {
    QString sql = QStringLiteral("SELECT COUNT(*) FROM mlm_alap WHERE %1")
                      .arg(c.dialect().textEquals(QStringLiteral("NEV")));
    QVariantList p{nev};
    if (kiveve) {
        sql += QStringLiteral(" AND ID <> ?");
        p << *kiveve;
    }
    return c.scalar(sql, p).toInt() > 0;
}

}  // namespace

db::ResultSet mlmRendszerek(db::Connection& conn) {
    return conn.query(QStringLiteral("SELECT ID, NEV, PONT FROM mlm_alap ORDER BY ") +
                      conn.dialect().orderByText(QStringLiteral("NEV")) + QStringLiteral(", ID"));
}

db::ResultSet mlmSzintek(db::Connection& conn, qint32 mlmId) {
    return conn.query(QStringLiteral("SELECT AZON, SZINT, SAJATPONT, TOTALPONT, EGYSEGAR FROM mlm_alap_sor "
                                     "WHERE MLM_AZON = ? ORDER BY SZINT"),
                      {mlmId});
}

// The LEFT JOIN keeps agents without a superior, whose felettes is then null. The company is code
// 0, and its name comes from the CASE.
db::ResultSet mlmUzletkotok(db::Connection& conn, qint32 mlmId, bool csakAktiv) {
    return conn.query(
        QStringLiteral(
            "SELECT U.UKKOD AS ukkod, U.UKNEV AS uknev, U.ukmlm AS ukmlm, U.ukmlm_szint AS ukmlm_szint, "
            "CASE WHEN U.ukmlm = 0 THEN 'Cég' ELSE F.UKNEV END AS felettes "
            "FROM Uzkot U LEFT JOIN Uzkot F ON F.UKKOD = U.ukmlm "
            "WHERE (U.ukmlm_tipus IS NULL OR U.ukmlm_tipus = ?)%1 ORDER BY %2, U.UKKOD")
            .arg(csakAktiv ? QStringLiteral(" AND U.UKKILEP IS NULL") : QString(),
                 conn.dialect().orderByText(QStringLiteral("U.UKNEV"))),
        {mlmId});
}

// The agent being placed and its own subordinates are offered too; mlmHelyMentes refuses them.
db::ResultSet mlmFelettesek(db::Connection& conn, qint32 mlmId) {
    return conn.query(
        QStringLiteral("SELECT UKKOD, UKNEV FROM Uzkot WHERE ukmlm_tipus = ? AND ukmlm IS NOT NULL "
                       "ORDER BY ") +
            conn.dialect().orderByText(QStringLiteral("UKNEV")) + QStringLiteral(", UKKOD"),
        {mlmId});
}

db::ResultSet mlmFaSorok(db::Connection& conn, qint32 mlmId) {
    return conn.query(QStringLiteral("SELECT \"ÜkKódRégi\", UKKOD, UKNEV, ukmlm, ukmlm_szint FROM Uzkot "
                                     "WHERE ukmlm IS NOT NULL AND ukmlm_tipus = ? ORDER BY UKKOD"),
                      {mlmId});
}

// M0 is in the key set from the start, so an agent with code 0 would not be shown below the
// company.
MlmFaCsomopont mlmFa(const db::ResultSet& sorok) {
    MlmFaCsomopont gyoker{QStringLiteral("M0"), QStringLiteral("Cég"), {}};
    QSet<QString> kulcsok{gyoker.kulcs};
    hozzaad(sorok, 0, gyoker, kulcsok);
    return gyoker;
}

MlmMentes mlmRendszerMentes(db::Connection& conn, bool uj, qint32 aktualisId, const QString& nev,
                            const QString& pont) {
    // Trimming serves only the test for an empty name; the name is stored as typed.
    if (nev.trimmed().isEmpty()) return {QStringLiteral("Érvénytelen név!"), {}};
    const double p = beolvas(pont);
    if (p <= 0) return {QStringLiteral("Érvénytelen pont összeg!"), {}};
    // the name is checked and stored in one repeatable transaction: two workstations storing one new
    // name at once store it once, and the second is told that it is taken
    return db::repeatable(conn, [&]() -> MlmMentes {
        // The lambda holds only database work and its result, as it may be run again.
        if (nevFoglalt(conn, nev, uj ? std::nullopt : std::optional<qint32>(aktualisId)))
            return {QStringLiteral("Már van ilyen nevű MLM rendszer!"), {}};
        if (uj)
            conn.execute(QStringLiteral("INSERT INTO mlm_alap (NEV, PONT) VALUES (?, ?)"), {nev, p});
        else
            conn.execute(QStringLiteral("UPDATE mlm_alap SET NEV = ?, PONT = ? WHERE ID = ?"),
                         {nev, p, aktualisId});
        return {{}, nev};
    });
}

MlmMentes mlmSzintMentes(db::Connection& conn, bool uj, qint32 mlmId, const QVariant& aktualisAzon,
                         const QString& szint, const QString& sajatPont, const QString& totalPont,
                         const QString& egysegar) {
    // a level number is whole: the leading number's whole part
    const double sz = beolvas(szint);
    // The cast drops the fraction: 2.9 is stored as level 2, and 0.7 becomes 0 and is refused.
    const qint32 szam = static_cast<qint32>(sz);
    if (szam == 0) return {QStringLiteral("Érvénytelen szint!"), {}};
    // the level is checked and stored in one repeatable transaction: two workstations storing one
    // level at once store it once
    return db::repeatable(conn, [&]() -> MlmMentes {
        // An edited level leaves its own row out of the count. As the count comes before the
        // points and the price are read, a taken level is reported first.
        QString sql = QStringLiteral("SELECT COUNT(*) FROM mlm_alap_sor WHERE MLM_AZON = ? AND SZINT = ?");
        QVariantList p{mlmId, szam};
        if (!uj) {
            sql += QStringLiteral(" AND AZON <> ?");
            p << aktualisAzon.toInt();
        }
        if (conn.scalar(sql, p).toInt() > 0)
            return {QStringLiteral("Már van ilyen szint ebben az MLM rendszerben!"), {}};
        const double sajat = beolvas(sajatPont);
        if (sajat < 0) return {QStringLiteral("Érvénytelen sajátpont!"), {}};
        const double total = beolvas(totalPont);
        if (total < 0) return {QStringLiteral("Érvénytelen összpont!"), {}};
        const double ar = beolvas(egysegar);
        if (ar == 0) return {QStringLiteral("Érvénytelen egységár!"), {}};
        if (uj)
            conn.execute(
                QStringLiteral("INSERT INTO mlm_alap_sor (MLM_AZON, SZINT, SAJATPONT, TOTALPONT, EGYSEGAR) "
                               "VALUES (?, ?, ?, ?, ?)"),
                {mlmId, szam, sajat, total, ar});
        else
            conn.execute(QStringLiteral(
                             "UPDATE mlm_alap_sor SET SZINT = ?, SAJATPONT = ?, TOTALPONT = ?, EGYSEGAR = ? "
                             "WHERE AZON = ?"),
                         {szam, sajat, total, ar, aktualisAzon.toInt()});
        return {{}, szam};
    });
}

QString sajatFelettesUzenet() {
    return QStringLiteral("Az üzletkötő nem lehet a saját felettese!");
}

QString korbeFelettesUzenet() {
    return QStringLiteral("A választott felettes az üzletkötő alá tartozik, így a felettesi lánc körbeérne!");
}

MlmMentes mlmHelyMentes(db::Connection& conn, qint32 mlmId, const MlmHely& hely) {
    // The level is required first, even when the agent is leaving its structure.
    if (!hely.szint) return {QStringLiteral("Szint nincs megadva!"), {}};
    if (!hely.felettes) {
        db::Transaction t(conn);
        conn.execute(
            QStringLiteral("UPDATE Uzkot SET ukmlm = NULL, ukmlm_szint = NULL, ukmlm_tipus = NULL, %1 "
                           "WHERE UKKOD = ?")
                .arg(db::rowVersionBump()),
            {hely.ukkod});
        // With 7 under 5 and 30 under 7, 30 comes under 5 once 7 leaves, keeping its own level and
        // structure; a former superior of 0 makes it a top agent. Without a former superior the
        // subordinates are left alone.
        if (!hely.korabbiFelettes.isNull() && hely.korabbiFelettes.isValid())
            conn.execute(QStringLiteral("UPDATE Uzkot SET ukmlm = ?, %1 WHERE ukmlm = ? AND UKKOD <> ?")
                             .arg(db::rowVersionBump()),
                         {hely.korabbiFelettes.toInt(), hely.ukkod, hely.ukkod});
        t.commit();
        return {{}, hely.ukkod};
    }
    const qint32 f = *hely.felettes;
    if (f == hely.ukkod) return {sajatFelettesUzenet(), {}};
    // The chain is checked in the transaction that stores the place, which the server refuses and
    // runs again when another workstation placed one of the chain's agents meanwhile: two agents
    // put below each other at once would otherwise both pass the check.
    return db::repeatable(conn, [&]() -> MlmMentes {
        // With 7 under 5 and 30 under 7, placing 7 below 30 walks 30, 7, 5, finds 7 and is
        // refused. The slashes round each code keep 12 from matching inside 112. The company needs
        // no walk, as nothing stands above it.
        if (f != 0) {
            // the chosen superior's own chain upwards (guarded against a loop already stored) must
            // not pass through the agent
            const int korben =
                conn.scalar(
                        QStringLiteral(
                            "WITH RECURSIVE lanc(ukkod, felettes, bejart, melyseg) AS ("
                            " SELECT UKKOD, ukmlm, CAST('/' || CAST(UKKOD AS VARCHAR(20)) || '/' AS TEXT), 0"
                            " FROM Uzkot WHERE UKKOD = ?"
                            " UNION ALL"
                            " SELECT U.UKKOD, U.ukmlm, lanc.bejart || CAST(U.UKKOD AS VARCHAR(20)) || '/',"
                            " lanc.melyseg + 1 FROM lanc JOIN Uzkot U ON U.UKKOD = lanc.felettes"
                            " WHERE lanc.felettes <> 0"
                            " AND lanc.bejart NOT LIKE '%/' || CAST(U.UKKOD AS VARCHAR(20)) || '/%'"
                            " AND lanc.melyseg < 10000)"
                            " SELECT COUNT(*) FROM lanc WHERE ukkod = ?"),
                        {f, hely.ukkod})
                    .toInt();
            if (korben > 0) return {korbeFelettesUzenet(), {}};
        }
        // Only the agent's own row changes, so its subordinates stay below it with their levels as
        // stored.
        conn.execute(
            QStringLiteral("UPDATE Uzkot SET ukmlm = ?, ukmlm_szint = ?, ukmlm_tipus = ?, %1 WHERE UKKOD = ?")
                .arg(db::rowVersionBump()),
            {f, *hely.szint, mlmId, hely.ukkod});
        return {{}, hely.ukkod};
    });
}

}  // namespace kelvora::commission::structures
