#include "commission/import/itemlists.h"

#include "commission/calculation/commissioncalc.h"
#include "commission/import/itemtotalsschema.h"
#include "db/connection.h"
#include "db/rowcursor.h"
#include "db/schema.h"

namespace kelvora::commission::import {

namespace {

// The items with their insurer, their non-fleet contract, any vehicle line with their policy
// number, that line's contract and the non-fleet contract's mode.
const char* const kDetailFrom =
    " FROM D_BiztJutalek D JOIN \"főbiztosító\" F ON D.fobiztkod = F.\"RövidNév\""
    " LEFT JOIN szerzek S ON S.KTVSZAM = D.ktvszam AND COALESCE(S.flotta, 0) = 0"
    " LEFT JOIN d_gepj_szerz G ON G.b_ktvszam = D.ktvszam"
    " LEFT JOIN szerzek FS ON FS.\"Szerződéssorszám\" = G.szerz"
    " LEFT JOIN Modozat M ON M.ModKod = S.MODOZAT";

// The calculated base, rate and amount of an item of kDetailFrom: the annual premium (the vehicle
// line's when there is one) for the period's whole 30-day months, the mode's rate by type.
calculation::CalculatedSql calculated(const db::Connection& conn) {
    return calculation::calculatedSql(
        conn.dialect(), QStringLiteral("D.ervtol"), QStringLiteral("D.ervig"),
        QStringLiteral("CASE WHEN G.b_ktvszam IS NOT NULL THEN G.edij ELSE S.EDIJ END"),
        QStringLiteral("D.juttipus"), QStringLiteral("M.MODJUTKPRI"), QStringLiteral("M.MODFENPRI"));
}

// The detail list's grouping and order: the order's columns first, then the rest of the grouping,
// which orders items that the list's columns do not tell apart. The server groups the items as
// they come in the order, the embedded database sorts them once for the grouping and the order.
const char* const kDetailRest =
    "D.jutszazal, D.ervig, D.juttipus, D.feluljutalek, D.fobiztkod, D.uzletkotokod, M.MODJUTKPRI, "
    "M.MODFENPRI, F.\"BiztosítóNeve\", S.KTVSZAM, S.EDIJ, S.FIZUTEM, D.rendszam, D.modozat, G.edij, "
    "G.b_ktvszam";
QString detailListGroupingAndOrder(const db::Connection& conn) {
    const QString name = conn.backend() == db::Backend::PostgreSQL
                             ? QStringLiteral("D.ugnev")
                             : conn.dialect().orderByText(QStringLiteral("D.ugnev"));
    return QStringLiteral(" GROUP BY D.ktvszam, D.ervtol, %1, %2 ORDER BY D.ktvszam, D.ervtol, %3, %2")
        .arg(name, QString::fromUtf8(kDetailRest), conn.dialect().orderByText(QStringLiteral("D.ugnev")));
}

// The comparison list's grouping (without the contract's instalments, which it does not show).
QString differenceGrouping() {
    return QStringLiteral(
        " GROUP BY D.ktvszam, D.ugnev, D.jutszazal, D.ervtol, D.ervig, D.juttipus, D.feluljutalek, "
        "D.fobiztkod, D.uzletkotokod, M.MODJUTKPRI, M.MODFENPRI, F.\"BiztosítóNeve\", S.KTVSZAM, "
        "S.EDIJ, D.rendszam, D.modozat, G.edij, G.b_ktvszam");
}

}  // namespace

const std::array<ListColumn, 6>& summaryColumns() {
    static const std::array<ListColumn, 6> cols{{{"Biztosító", 3000, "biztosítóneve"},
                                                 {"Ügynökkód", 2000, "uzletkotokod"},
                                                 {"Betöltés dátum", 1300, "betoltes"},
                                                 {"Jutalék", 1000, "osszeg"},
                                                 {"Beazonosítatlan", 1000, "osszeg1"},
                                                 {"Db", 600, "szam"}}};
    return cols;
}

const std::array<ListColumn, 10>& detailColumns() {
    static const std::array<ListColumn, 10> cols{{{"Kötvényszám", 1800, "ktvszam"},
                                                  {"Ügyfél", 2000, "ugnev"},
                                                  {"Jutalék alap", 1000, "jutalap"},
                                                  {"Jutalék %", 800, "jutszazal"},
                                                  {"Jutalékösszeg", 1000, "jutosszeg"},
                                                  {"Kalkulált jut. alap", 1200, "JutAlapKalk"},
                                                  {"Kalkulált jut. %", 1200, "JutSzazalKalk"},
                                                  {"Kalkulált jut. összeg", 1200, "JutOsszegKalk"},
                                                  {"Rendszám", 900, "rendszam"},
                                                  {"Módozat", 700, "DBmod"}}};
    return cols;
}

const std::array<ListColumn, 9>& candidateColumns() {
    static const std::array<ListColumn, 9> cols{{{"Ajánlatszám", 1000, "ajszam"},
                                                 {"Kötvényszám", 1600, "ktvszam"},
                                                 {"Szerződő neve", 2500, "ugnev"},
                                                 {"Módozat", 2500, "modozat"},
                                                 {"Rendszám", 800, "rendszam"},
                                                 {"Biztosító", 2500, "biztnev"},
                                                 {"SzerzID", 0, "szerzid"},
                                                 {"Kezdet", 800, "kezdet"},
                                                 {"FlottaSor", 0, "flottasor"}}};
    return cols;
}

db::ResultSet summaryRows(db::Connection& conn, bool onlyCurrent) {
    conn.setCommandTimeout(0);
    // the totals kept as the items, contracts and vehicle lines are written; an older database
    // that a login who may not change the schema opened does not keep them yet
    if (db::Schema::triggerSetInPlace(conn, itemTotalsTriggerSet()) && !itemBatchStands(conn))
        return conn.query(keptSummarySql(conn, onlyCurrent));
    return summaryRowsFromItems(conn, onlyCurrent);
}

db::ResultSet summaryRowsFromItems(db::Connection& conn, bool onlyCurrent) {
    conn.setCommandTimeout(0);
    return conn.query(
        QStringLiteral(
            "SELECT F.\"BiztosítóNeve\" AS \"biztosítóneve\", D.uzletkotokod, D.betoltes, D.fobiztkod, "
            "SUM(D.jutosszeg) AS osszeg, "
            "SUM(CASE WHEN S.KTVSZAM IS NULL AND V.b_ktvszam IS NULL THEN D.jutosszeg ELSE 0 END) AS "
            "osszeg1, "
            "COUNT(*) AS szam"
            " FROM D_BiztJutalek D JOIN \"főbiztosító\" F ON D.fobiztkod = F.\"RövidNév\""
            " LEFT JOIN szerzek S ON S.KTVSZAM = D.ktvszam AND COALESCE(S.flotta, 0) = 0"
            " LEFT JOIN (SELECT G.b_ktvszam FROM d_gepj_szerz G JOIN szerzek FS ON "
            "FS.\"Szerződéssorszám\" = G.szerz WHERE FS.flotta = 1 AND G.b_ktvszam <> '') V"
            " ON V.b_ktvszam = D.ktvszam"
            " WHERE D.jutosszeg <> 0") +
        (onlyCurrent ? QStringLiteral(" AND COALESCE(D.betoltve, 0) = 0") : QString()) +
        QStringLiteral(" GROUP BY D.betoltes, F.\"BiztosítóNeve\", D.fobiztkod, D.uzletkotokod"
                       " ORDER BY ") +
        conn.dialect().orderByText(QStringLiteral("F.\"BiztosítóNeve\"")) +
        QStringLiteral(", D.uzletkotokod, D.betoltes"));
}

namespace {

struct DetailStatement {
    QString sql;
    QVariantList values;
};

// The items of one summary row grouped as they are listed. With `shortName` the items are sought
// by the one short name the insurer's name has as well, which lets the database read them from
// the index of load date, agent code and short name in the list's order.
DetailStatement detailStatement(const db::Connection& conn, const QString& insurerName,
                                const QVariant& agentCode, const QVariant& loadDate, bool onlyUnidentified,
                                const QVariant& shortName = {}) {
    const calculation::CalculatedSql c = calculated(conn);
    const bool noAgent = !agentCode.isValid() || agentCode.isNull();
    DetailStatement s;
    s.values << insurerName;
    if (!noAgent) s.values << agentCode.toString();
    s.values << (loadDate.isNull() || !loadDate.toDate().isValid() ? QVariant(QMetaType::fromType<QDate>())
                                                                   : QVariant(loadDate.toDate()));
    if (shortName.isValid()) s.values << shortName;
    s.sql =
        QStringLiteral(
            "SELECT D.ktvszam, D.ugnev, SUM(D.jutalap) AS jutalap, D.jutszazal, "
            "SUM(D.jutosszeg) AS jutosszeg, %1 AS \"JutAlapKalk\", %2 AS \"JutSzazalKalk\", "
            "%3 AS \"JutOsszegKalk\", D.ervtol, D.ervig, D.juttipus, D.feluljutalek, D.fobiztkod, "
            "D.uzletkotokod, F.\"BiztosítóNeve\" AS \"biztosítóneve\", "
            "COALESCE(S.KTVSZAM, G.b_ktvszam) AS ttt, D.rendszam, D.modozat AS \"DBmod\"")
            .arg(c.base, c.rate, c.amount) +
        QString::fromUtf8(kDetailFrom) + QStringLiteral(" WHERE F.\"BiztosítóNeve\" = ? AND ") +
        (noAgent ? QStringLiteral("D.uzletkotokod IS NULL") : QStringLiteral("D.uzletkotokod = ?")) +
        QStringLiteral(" AND D.betoltes = ?") +
        (shortName.isValid() ? QStringLiteral(" AND D.fobiztkod = ?") : QString()) +
        (onlyUnidentified
             ? QStringLiteral(" AND (CASE WHEN FS.flotta = 1 THEN G.b_ktvszam ELSE S.KTVSZAM END) IS NULL")
             : QString()) +
        detailListGroupingAndOrder(conn);
    return s;
}

// The embedded database groups by sorting every row first, so for the list read in parts it
// gets a statement without a grouping. The items of the one short name come from the index in
// the list's order of policy number and period start; each such run of items is sorted on its
// own for the rest of the order, so the first rows leave before the rest are read. Of the rows
// a group would fold together the first alone is listed, carrying its group's sums:
// - the items of one group: the runs of more than one item, found once from the index alone,
//   tell an item alone in its run, whose sums are its own; otherwise the first item by key takes
//   the sums of its group's items;
// - the contract with its mode, and the vehicle line with its contract: an item is listed with
//   each that has other values, and as many times over as the matches of equal values (the
//   first of them stands for the rest).
// Equal here is as the grouping compares: IS, which takes two nulls as equal.
DetailStatement embeddedDetailStatement(const db::Connection& conn, const QString& insurerName,
                                        const QVariant& agentCode, const QVariant& loadDate,
                                        bool onlyUnidentified, const QVariant& shortName) {
    const calculation::CalculatedSql c = calculated(conn);
    const bool noAgent = !agentCode.isValid() || agentCode.isNull();
    auto agentIs = [noAgent](const QString& items) {
        return items +
               (noAgent ? QStringLiteral(".uzletkotokod IS NULL") : QStringLiteral(".uzletkotokod = ?"));
    };
    const QVariant date = loadDate.isNull() || !loadDate.toDate().isValid()
                              ? QVariant(QMetaType::fromType<QDate>())
                              : QVariant(loadDate.toDate());
    DetailStatement s;
    // the runs of more than one item, then the items
    for (const bool withName : {false, true}) {
        if (!noAgent) s.values << agentCode.toString();
        s.values << date << shortName;
        if (withName) s.values << insurerName;
    }
    // the items of X's item's group (E's run in the index, then the rest of the grouping)
    const QString group = QStringLiteral(
        "E.betoltes = X.betoltes AND E.uzletkotokod IS X.uzletkotokod AND E.fobiztkod = X.fobiztkod AND "
        "E.ktvszam IS X.ktvszam AND E.ervtol IS X.ervtol AND E.ugnev IS X.ugnev AND E.jutszazal IS "
        "X.jutszazal AND E.ervig IS X.ervig AND E.juttipus IS X.juttipus AND E.feluljutalek IS "
        "X.feluljutalek AND E.rendszam IS X.rendszam AND E.modozat IS X.modozat");
    // the item's contracts and their modes with the values of X's (S2, M2)
    auto sameContract = [](const QString& item, const QString& premium, const QString& instalments,
                           const QString& firstYearRate, const QString& maintenanceRate) {
        return QStringLiteral(
                   " FROM szerzek S2 LEFT JOIN Modozat M2 ON M2.ModKod = S2.MODOZAT WHERE S2.KTVSZAM = "
                   "%1.ktvszam AND COALESCE(S2.flotta, 0) = 0 AND S2.EDIJ IS %2 AND S2.FIZUTEM IS %3 AND "
                   "M2.MODJUTKPRI IS %4 AND M2.MODFENPRI IS %5")
            .arg(item, premium, instalments, firstYearRate, maintenanceRate);
    };
    // the item's vehicle lines and their contracts with the values of X's that the list keeps (G2, FS2)
    auto sameLine = [onlyUnidentified](const QString& item, const QString& premium, const QString& contract) {
        return QStringLiteral(
                   " FROM d_gepj_szerz G2 LEFT JOIN szerzek FS2 ON FS2.\"Szerződéssorszám\" = "
                   "G2.szerz WHERE G2.b_ktvszam = %1.ktvszam AND G2.edij IS %2")
                   .arg(item, premium) +
               (onlyUnidentified
                    ? QStringLiteral(" AND (CASE WHEN FS2.flotta = 1 THEN G2.b_ktvszam ELSE %1 END) IS NULL")
                          .arg(contract)
                    : QString());
    };
    const QString items =
        QStringLiteral(
            "SELECT D.id, D.betoltes, D.ktvszam, D.ugnev, D.jutalap, D.jutszazal, D.jutosszeg, D.ervtol, "
            "D.ervig, D.juttipus, D.feluljutalek, D.fobiztkod, D.uzletkotokod, D.rendszam, D.modozat, "
            "%1 AS \"JutAlapKalk\", %2 AS \"JutSzazalKalk\", %3 AS \"JutOsszegKalk\", F.\"BiztosítóNeve\" AS "
            "\"biztosítóneve\", COALESCE(S.KTVSZAM, G.b_ktvszam) AS ttt, S.KTVSZAM AS s_ktvszam, S.EDIJ AS "
            "s_edij, S.FIZUTEM AS s_fizutem, M.MODJUTKPRI AS m_jut, M.MODFENPRI AS m_fen, G.edij AS g_edij, "
            "S.rowid AS s_row, M.rowid AS m_row, G.rowid AS g_row, FS.rowid AS fs_row, "
            "CASE WHEN MR.many IS NULL THEN 1 ELSE 0 END AS alone, "
            "CASE WHEN S.rowid IS NULL THEN 1 ELSE (SELECT COUNT(*)%4) END AS contracts, "
            "CASE WHEN G.rowid IS NULL THEN 1 ELSE (SELECT COUNT(*)%5) END AS lines")
            .arg(c.base, c.rate, c.amount,
                 sameContract(QStringLiteral("D"), QStringLiteral("S.EDIJ"), QStringLiteral("S.FIZUTEM"),
                              QStringLiteral("M.MODJUTKPRI"), QStringLiteral("M.MODFENPRI")),
                 sameLine(QStringLiteral("D"), QStringLiteral("G.edij"), QStringLiteral("S.KTVSZAM"))) +
        QStringLiteral(
            " FROM D_BiztJutalek D CROSS JOIN \"főbiztosító\" F ON D.fobiztkod = F.\"RövidNév\""
            " LEFT JOIN (SELECT R.ktvszam, R.ervtol, 1 AS many FROM D_BiztJutalek R WHERE ") +
        agentIs(QStringLiteral("R")) +
        QStringLiteral(
            " AND R.betoltes = ? AND R.fobiztkod = ? GROUP BY R.ktvszam, R.ervtol HAVING COUNT(*) > 1) MR"
            " ON MR.ktvszam IS D.ktvszam AND MR.ervtol IS D.ervtol"
            " LEFT JOIN szerzek S INDEXED BY ix_szerzek_ktvszam_lists ON S.KTVSZAM = D.ktvszam AND "
            "COALESCE(S.flotta, 0) = 0"
            " LEFT JOIN d_gepj_szerz G ON G.b_ktvszam = D.ktvszam"
            " LEFT JOIN szerzek FS ON FS.\"Szerződéssorszám\" = G.szerz"
            " LEFT JOIN Modozat M ON M.ModKod = S.MODOZAT WHERE ") +
        agentIs(QStringLiteral("D")) +
        QStringLiteral(" AND D.betoltes = ? AND D.fobiztkod = ? AND F.\"BiztosítóNeve\" = ?") +
        (onlyUnidentified
             ? QStringLiteral(" AND (CASE WHEN FS.flotta = 1 THEN G.b_ktvszam ELSE S.KTVSZAM END) IS NULL")
             : QString()) +
        QStringLiteral(" ORDER BY D.ktvszam, D.ervtol, %1, %2")
            .arg(conn.dialect().orderByText(QStringLiteral("D.ugnev")), QString::fromUtf8(kDetailRest)) +
        // the rows leave the sorted runs in this order: the outer query keeps it
        QStringLiteral(" LIMIT -1");
    const QString times = QStringLiteral(" * X.contracts * X.lines");
    s.sql =
        QStringLiteral(
            "SELECT X.ktvszam, X.ugnev, (CASE WHEN X.alone = 1 THEN X.jutalap ELSE (SELECT SUM(E.jutalap) "
            "FROM "
            "D_BiztJutalek E WHERE %1) END)%2 AS jutalap, X.jutszazal, (CASE WHEN X.alone = 1 THEN "
            "X.jutosszeg "
            "ELSE (SELECT SUM(E.jutosszeg) FROM D_BiztJutalek E WHERE %1) END)%2 AS jutosszeg, "
            "X.\"JutAlapKalk\", X.\"JutSzazalKalk\", X.\"JutOsszegKalk\", X.ervtol, X.ervig, X.juttipus, "
            "X.feluljutalek, X.fobiztkod, X.uzletkotokod, X.\"biztosítóneve\", X.ttt, X.rendszam, "
            "X.modozat AS \"DBmod\" FROM (")
            .arg(group, times) +
        items +
        QStringLiteral(
            ") X WHERE (X.alone = 1 OR NOT EXISTS (SELECT 1 FROM D_BiztJutalek E WHERE %1 AND E.id < X.id))"
            " AND (X.contracts = 1 OR NOT EXISTS (SELECT 1%2 AND (S2.rowid < X.s_row OR (S2.rowid = X.s_row "
            "AND COALESCE(M2.rowid, 0) < COALESCE(X.m_row, 0)))))"
            " AND (X.lines = 1 OR NOT EXISTS (SELECT 1%3 AND (G2.rowid < X.g_row OR (G2.rowid = X.g_row AND "
            "COALESCE(FS2.rowid, 0) < COALESCE(X.fs_row, 0)))))")
            .arg(group,
                 sameContract(QStringLiteral("X"), QStringLiteral("X.s_edij"), QStringLiteral("X.s_fizutem"),
                              QStringLiteral("X.m_jut"), QStringLiteral("X.m_fen")),
                 sameLine(QStringLiteral("X"), QStringLiteral("X.g_edij"), QStringLiteral("X.s_ktvszam")));
    return s;
}

}  // namespace

// Read a part at a time, the items are sought by the insurer's short name too where its name has
// one only (and one insurer row): they come from the index in the list's order, the server groups
// them as they come and hands out the first rows before it has read the rest; the embedded
// database reads them by a statement of its own. The rows equal detailRows()'s.
std::shared_ptr<db::RowCursor> detailItemRows(db::Connection& conn, const QString& insurerName,
                                              const QVariant& agentCode, const QVariant& loadDate,
                                              bool onlyUnidentified) {
    const db::ResultSet names = conn.query(
        QStringLiteral("SELECT \"RövidNév\", COUNT(*) FROM \"főbiztosító\" WHERE \"BiztosítóNeve\" = ? AND "
                       "\"RövidNév\" IS NOT NULL GROUP BY \"RövidNév\""),
        {insurerName});
    const QVariant shortName = names.recordCount() == 1 ? names.at(0, 0) : QVariant();
    const DetailStatement s =
        conn.backend() == db::Backend::SQLite && shortName.isValid() && names.at(0, 1).toInt() == 1
            ? embeddedDetailStatement(conn, insurerName, agentCode, loadDate, onlyUnidentified, shortName)
            : detailStatement(conn, insurerName, agentCode, loadDate, onlyUnidentified, shortName);
    return std::make_shared<db::RowCursor>(conn, s.sql, s.values);
}

db::ResultSet detailRows(db::Connection& conn, const QString& insurerName, const QVariant& agentCode,
                         const QVariant& loadDate, bool onlyUnidentified) {
    const DetailStatement s = detailStatement(conn, insurerName, agentCode, loadDate, onlyUnidentified);
    return conn.query(s.sql, s.values);
}

db::ResultSet differenceRows(db::Connection& conn) {
    const calculation::CalculatedSql c = calculated(conn);
    auto mark = [](const QString& calc, const QString& loaded) {
        return QStringLiteral("CASE WHEN COALESCE(%1, 0) <> %2 THEN '*' ELSE '' END").arg(calc, loaded);
    };
    conn.setCommandTimeout(0);
    return conn.query(
        QStringLiteral("SELECT D.ktvszam, D.ugnev, SUM(D.jutalap) AS jutalap, %1 AS \"JutAlapKalk\", "
                       "%4 AS \"JutAlapElter\", D.jutszazal, %2 AS \"JutSzazalKalk\", %5 AS "
                       "\"JutSzazalekElter\", SUM(D.jutosszeg) AS jutosszeg, %3 AS \"JutOsszegKalk\", "
                       "%6 AS \"JutOsszegKalk\", D.ervtol, D.ervig, CASE WHEN D.juttipus = '1' THEN "
                       "'kötési' WHEN D.juttipus = '2' THEN 'fenntartási' ELSE 'egyéb' END AS "
                       "\"jutaléktípus\", D.uzletkotokod, F.\"BiztosítóNeve\" AS \"biztosítóneve\", "
                       "COALESCE(S.KTVSZAM, G.b_ktvszam) AS \"Kötvényszám\", D.rendszam, D.modozat AS "
                       "\"DBmod\", D.juttipus")
            .arg(c.base, c.rate, c.amount, mark(c.base, QStringLiteral("SUM(D.jutalap)")),
                 mark(c.rate, QStringLiteral("D.jutszazal")),
                 mark(c.amount, QStringLiteral("SUM(D.jutosszeg)"))) +
        QString::fromUtf8(kDetailFrom) + QStringLiteral(" WHERE D.ktvszam <> ''") + differenceGrouping());
}

QString policyHeldNowhere(const QString& column) {
    return QStringLiteral(
               "NOT EXISTS (SELECT 1 FROM szerzek HS WHERE HS.KTVSZAM = %1) AND NOT EXISTS (SELECT 1 FROM "
               "d_gepj_szerz HG JOIN szerzek HF ON HF.\"Szerződéssorszám\" = HG.szerz WHERE HG.b_ktvszam = "
               "%1)")
        .arg(column);
}

db::ResultSet missingPolicyRows(db::Connection& conn) {
    return conn.query(
        QStringLiteral(
            "SELECT F.\"BiztosítóNeve\" AS \"biztosítóneve\", D.ktvszam, D.ugnev, D.jutalap, D.jutszazal, "
            "D.jutosszeg, D.ervtol, D.ervig, CAST(NULL AS VARCHAR(50)) AS ttt, D.uzletkotokod, "
            "D.betoltes AS \"Betoltes\", D.modozat AS \"Modozat\", D.rendszam"
            " FROM D_BiztJutalek D JOIN \"főbiztosító\" F ON D.fobiztkod = F.\"RövidNév\""
            " WHERE ") +
        policyHeldNowhere(QStringLiteral("D.ktvszam")) + QStringLiteral(" ORDER BY ") +
        conn.dialect().orderByText(QStringLiteral("D.ugnev")) + QStringLiteral(", D.id"));
}

db::ResultSet duplicateRows(db::Connection& conn) {
    conn.setCommandTimeout(0);
    // The policy numbers of the items that more than one contract and vehicle line carry, counted
    // once over the contracts and lines whose number an item has. Each item is then sought among
    // those numbers (a set the database makes once), not the other way round: no index of the
    // items starts with the policy number, so a search for each number would read the items
    // again for each, and the number compared as an expression keeps the embedded database from
    // taking an index that merely holds it further on.
    return conn.query(QStringLiteral(
        "SELECT DISTINCT F.\"BiztosítóNeve\", D.ktvszam, D.ugnev"
        " FROM D_BiztJutalek D JOIN \"főbiztosító\" F ON D.fobiztkod = F.\"RövidNév\""
        " WHERE D.ktvszam || '' IN (SELECT A.k FROM (SELECT S.KTVSZAM AS k FROM szerzek S WHERE"
        " COALESCE(S.flotta, 0) = 0 AND S.KTVSZAM IN (SELECT I.ktvszam FROM D_BiztJutalek I)"
        " UNION ALL SELECT G.b_ktvszam FROM d_gepj_szerz G WHERE G.b_ktvszam IN (SELECT I.ktvszam FROM"
        " D_BiztJutalek I)) A GROUP BY A.k HAVING COUNT(*) > 1)"
        " ORDER BY D.ktvszam"));
}

}  // namespace kelvora::commission::import
