/*
 * Builds the queries for the two lists of suspicious contracts and for the drop-down lists.
 * startRange turns two typed dates into the range that gapRows and noOrNegativeRows apply,
 * together with a main insurer's ID, to the same contract subquery C. Date differences and text
 * ordering are taken from the connection's dialect.
 */
#include "commission/checking/historylists.h"

#include "common/rules/legacy.h"
#include "db/connection.h"
#include "db/dialect.h"

namespace kelvora::commission::checking {

namespace {

// The contracts with their main insurer, in the columns the lists show.
const char* const kContracts =
    "(SELECT S.\"Szerződéssorszám\" AS \"Szerződéssorszám\", S.KTVSZAM AS k_ktvszam, S.KEZDET AS kezdet, "
    "S.storno AS \"STORNO\", F.ID AS fobiztosito FROM szerzek S"
    " LEFT JOIN Biztosit B ON B.BiztKod = S.BIZTOSIT"
    " LEFT JOIN \"főbiztosító\" F ON F.\"RövidNév\" = B.\"Főbiztosító\") C";

// Also used as the GROUP BY list in noOrNegativeRows, so it must stay free of column aliases.
const char* const kContractColumns =
    "C.\"Szerződéssorszám\", C.k_ktvszam, C.kezdet, C.\"STORNO\", C.fobiztosito";

}  // namespace

// The cut to ten characters drops a time after the date: "2024.01.05 00:00" is read as
// "2024.01.05". The order of the two dates is not checked; a reversed range matches no contract.
std::optional<StartRange> startRange(const QString& fromText, const QString& toText) {
    const auto from = legacy::parseDate(fromText.left(10).trimmed());
    const auto to = legacy::parseDate(toText.left(10).trimmed());
    if (!from || !to) return std::nullopt;
    return StartRange{*from, *to};
}

db::ResultSet gapRows(db::Connection& conn, const QVariant& mainInsurer, const StartRange& range) {
    conn.setCommandTimeout(0);
    const QString gap =
        conn.dialect().daysBetween(QStringLiteral("J.TERHVEGE"), QStringLiteral("N.TERHKEZD"));
    // With received periods 1-31 January and 1-31 March, the January row is listed because March
    // starts more than one day after its end. Had the second period started on 1 February, the
    // difference would be 1 and January would count as continued. The March row carries the
    // contract's latest end, so the MAX test leaves it out.
    return conn.query(
        QStringLiteral(
            "SELECT DISTINCT %1, J.TERHKEZD AS terhkezd, J.TERHVEGE AS terhvege FROM %2"
            " JOIN jutprinc J ON J.\"SzerződésSorszáma\" = C.\"Szerződéssorszám\""
            " WHERE C.fobiztosito = ? AND C.kezdet >= ? AND C.kezdet <= ?"
            " AND NOT EXISTS (SELECT 1 FROM jutprinc N WHERE N.\"SzerződésSorszáma\" = "
            "J.\"SzerződésSorszáma\" AND N.\"Sorszám\" <> J.\"Sorszám\" AND %3 <= 1 AND N.TERHVEGE > "
            "J.TERHVEGE)"
            " AND J.TERHVEGE < (SELECT MAX(L.TERHVEGE) FROM jutprinc L WHERE L.\"SzerződésSorszáma\" = "
            "J.\"SzerződésSorszáma\")")
            .arg(QString::fromUtf8(kContractColumns), QString::fromUtf8(kContracts), gap),
        {mainInsurer, range.from, range.to});
}

db::ResultSet noOrNegativeRows(db::Connection& conn, const QVariant& mainInsurer, const StartRange& range) {
    conn.setCommandTimeout(0);
    const QString apart =
        conn.dialect().daysBetween(QStringLiteral("C.\"STORNO\""), QStringLiteral("C.kezdet"));
    // The left join keeps contracts without received rows; their sum becomes 0 and passes the
    // HAVING test. Testing both signs makes the order of the two dates irrelevant: 10 days apart
    // is left out, 11 is listed.
    return conn.query(
        QStringLiteral("SELECT %1, COALESCE(SUM(J.OSSZEG), 0) AS \"KapottJutalék\" FROM %2"
                       " LEFT JOIN jutprinc J ON J.\"SzerződésSorszáma\" = C.\"Szerződéssorszám\""
                       " WHERE C.fobiztosito = ? AND C.kezdet >= ? AND C.kezdet <= ?"
                       " AND (C.\"STORNO\" IS NULL OR %3 < -10 OR %3 > 10)"
                       " GROUP BY %1 HAVING COALESCE(SUM(J.OSSZEG), 0) <= 0")
            .arg(QString::fromUtf8(kContractColumns), QString::fromUtf8(kContracts), apart),
        {mainInsurer, range.from, range.to});
}

db::ResultSet mainInsurerRows(db::Connection& conn) {
    return conn.query(
        QStringLiteral("SELECT ID, \"BiztosítóNeve\" AS \"BiztosítóNeve\" FROM \"főbiztosító\" ORDER BY ") +
        conn.dialect().orderByText(QStringLiteral("\"BiztosítóNeve\"")) + QStringLiteral(", ID"));
}

db::ResultSet gapListInsurerRows(db::Connection& conn) {
    // A main insurer without parameter rows gets NULL from both subqueries, and NULL <> '-1' is
    // not true in SQL, so the WHERE clause drops it without a separate test.
    return conn.query(
        QStringLiteral("SELECT F.ID, F.\"BiztosítóNeve\" AS \"BiztosítóNeve\" FROM \"főbiztosító\" F "
                       "WHERE (SELECT TRIM(MIN(P.ErvTol)) FROM D_BiztJutalek_Param P WHERE P.FoBiztKod = "
                       "F.\"RövidNév\") <> '-1' "
                       "AND (SELECT TRIM(MAX(P.ErvIg)) FROM D_BiztJutalek_Param P WHERE P.FoBiztKod = "
                       "F.\"RövidNév\") <> '-1' "
                       "ORDER BY ") +
        conn.dialect().orderByText(QStringLiteral("F.\"BiztosítóNeve\"")) + QStringLiteral(", F.ID"));
}

db::ResultSet cancellationReasonRows(db::Connection& conn) {
    return conn.query(QStringLiteral("SELECT ID, Megnevezes FROM D_TorlesOkok ORDER BY ID"));
}

}  // namespace kelvora::commission::checking
