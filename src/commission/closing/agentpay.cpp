/*
 * Builds the SQL fragments that turn a received row P and one agent slot into an item to be paid.
 * agentPaySql supplies the joins, the filter, the rate and the whole base; a derived table is
 * expected to expose these as rate, alap and share, from which the item functions form percentage,
 * base and amount. A NULL rate is the signal between the two halves: it switches an item from
 * payment by rate to payment by share. A missing rate that should still count as a rate is
 * therefore turned into 0, not left NULL.
 */
#include "commission/closing/agentpay.h"

#include "commission/closing/distribution.h"
#include "db/connection.h"

namespace kelvora::commission::closing {

namespace {
// The rate of the row's line of business in the agent's rate row R: binding on an acquisition row,
// maintenance on a continuing one.
QString lineRate() {
    // An empty JUTTIPUS fails the comparison and so takes the maintenance column.
    const auto pick = [](const char* binding, const char* maintenance) {
        return QStringLiteral("(CASE WHEN P.JUTTIPUS = 1 THEN R.%1 ELSE R.%2 END)")
            .arg(QLatin1String(binding), QLatin1String(maintenance));
    };
    // A mode without a match in modozat leaves MODTIP NULL and ends in the last branch, the
    // EgyebSzazal pair.
    return QStringLiteral(
               "(CASE WHEN M.MODTIP = 21 THEN %1 WHEN M.MODTIP = 22 THEN %2 WHEN M.MODTIP = 32 "
               "THEN %3 ELSE %4 END)")
        .arg(pick("CascoSzazal", "CascoFentSz"), pick("KGFBSzazal", "KGFBFentSz"),
             pick("LakasSzazal", "LakasFentSz"), pick("EgyebSzazal", "EgyebFentSz"));
}

// The agents' rate rows per main insurer valid on a period start (the recording day for a row
// without one), for each agent, insurer and period start of the received rows `rows` keeps (P2):
// of two, the later start, then the later row.
QString ratesInForce(const QString& rows) {
    // Keeping n = 1 leaves one rate row per agent, insurer and day, so the left join on this table
    // cannot multiply received rows. A row whose ErvIg equals its ErvTol is passed over even on
    // that day, while an empty ErvIg means no end.
    return QStringLiteral(
               "(SELECT W.agent, W.insurer, W.day, W.id FROM (SELECT R2.UkKod AS agent, D.insurer, D.day, "
               "R2.ID AS id, ROW_NUMBER() OVER (PARTITION BY R2.UkKod, D.insurer, D.day ORDER BY R2.ErvTol "
               "DESC, R2.ID DESC) AS n FROM (SELECT DISTINCT P2.BIZTOSITO AS insurer, COALESCE(P2.TERHKEZD, "
               "P2.SZAMFDAT) AS day FROM jutprinc P2 WHERE %1) D JOIN Biztosit B ON B.BiztKod = D.insurer "
               "JOIN \"főbiztosító\" F ON B.\"Főbiztosító\" = F.\"RövidNév\" JOIN D_UzKotJutSzBizt R2 ON "
               "F.ID = R2.FoBiztosito WHERE R2.ErvTol <= D.day AND (R2.ErvIg IS NULL OR (R2.ErvIg >= D.day "
               "AND R2.ErvIg <> R2.ErvTol))) W WHERE W.n = 1)")
        .arg(rows);
}
}  // namespace

AgentPaySql agentPaySql(const QString& agent, const QString& share, const QString& rows) {
    AgentPaySql out;
    // An empty system, or an agent code without an Uzkot row, becomes -1, so the comparisons below
    // give true or false and not NULL.
    const QString system = QStringLiteral("COALESCE(U.UKJUTTAB, -1)");
    out.joins = QStringLiteral(
                    " LEFT JOIN Uzkot U ON U.UKKOD = %1 LEFT JOIN modozat M ON M.ModKod = P.MODKOD LEFT JOIN "
                    "%2 CR ON CR.agent = %1 AND CR.insurer = P.BIZTOSITO AND CR.day = COALESCE(P.TERHKEZD, "
                    "P.SZAMFDAT) LEFT JOIN D_UzKotJutSzBizt R ON R.ID = CR.id")
                    .arg(agent, ratesInForce(rows));
    out.paysNothing =
        QStringLiteral("(%1 = 5 OR COALESCE(%2, 0) = 0 OR (%1 = 4 AND COALESCE(P.JUTTIPUS, 0) <> 1))")
            .arg(system, share);
    // A rate row that is found but has an empty rate pays 0; it does not fall back to the agent's
    // own rate.
    const QString insurerRate = QStringLiteral("COALESCE(%1, 0)").arg(lineRate());
    const QString classicRate = QStringLiteral("COALESCE(P.SZAZALEK * U.UKJUTKA4 / 100.0, 0)");
    // The new rates from ÚjJutÉrv on, and when either day is empty.
    const QString dealerRate = QStringLiteral(
        "COALESCE(CASE WHEN M.MODTIP = 21 THEN (CASE WHEN P.TERHKEZD < U.\"ÚjJutÉrv\" THEN U.UKJutCasco "
        "ELSE U.\"UKJutCascoÚj\" END) ELSE (CASE WHEN P.TERHKEZD < U.\"ÚjJutÉrv\" THEN U.\"UKJutKöt\" "
        "ELSE U.\"UKJutKötÚj\" END) END, 0)");
    const QString fromContract = QStringLiteral("%1 = 4 AND S.\"JutalékSzázalék\" IS NOT NULL").arg(system);
    // The order of the branches decides: system 8 goes by share even with a rate row, and a
    // dealer's contract percentage wins over the rate row. System 3, for example, takes the
    // insurer rate if R matched and otherwise ends as NULL.
    out.rate =
        QStringLiteral(
            "(CASE WHEN %1 = 8 THEN NULL WHEN %2 THEN S.\"JutalékSzázalék\" WHEN R.ID IS NOT NULL THEN %3 "
            "WHEN %1 = 0 THEN %4 WHEN %1 = 4 THEN %5 ELSE NULL END)")
            .arg(system, fromContract, insurerRate, classicRate, dealerRate);
    // The conditions mirror the branch of the rate that reads R, so OSSZEG becomes the base just
    // where the rate comes from that row. An empty Jutalekalap counts as not 1 and selects OSSZEG.
    out.base = QStringLiteral(
                   "(CASE WHEN %1 <> 8 AND NOT (%2) AND R.ID IS NOT NULL AND COALESCE(R.Jutalekalap, 0) <> 1 "
                   "THEN P.OSSZEG ELSE P.JUTALAP END)")
                   .arg(system, fromContract);
    return out;
}

QString itemPercentSql(const QString& x) {
    // For an item by share, OSSZEG 3000 on JUTALAP 20000 gives 15 percent; a zero or empty JUTALAP
    // would make the division fail, so SZAZALEK stands in.
    return QStringLiteral(
               "COALESCE(%1.rate, CASE WHEN COALESCE(%1.JUTALAP, 0) <> 0 THEN %1.OSSZEG * 100.0 / %1.JUTALAP "
               "ELSE %1.SZAZALEK END)")
        .arg(x);
}

QString itemBaseSql(const db::Connection& conn, const QString& x) {
    return halfUpSql(conn, QStringLiteral("%1.alap * %1.share / 100.0").arg(x));
}

QString itemAmountSql(const db::Connection& conn, const QString& x) {
    // Rate and share are both percentages, hence 10000: rate 12.5 on 40000 with share 50 gives
    // 2500. The product uses the unrounded base, so rounding happens once.
    return QStringLiteral("(CASE WHEN %1.rate IS NULL THEN %2 ELSE %3 END)")
        .arg(x, halfUpSql(conn, QStringLiteral("%1.OSSZEG * %1.share / 100.0").arg(x)),
             halfUpSql(conn, QStringLiteral("%1.rate * %1.alap * %1.share / 10000.0").arg(x)));
}

bool waitsForTheClosing(int system, int kind, double share) {
    if (share == 0) return false;
    return system == 0 || (system == 4 && kind == 1);
}

}  // namespace kelvora::commission::closing
