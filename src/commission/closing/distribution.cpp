#include "commission/closing/distribution.h"

#include "commission/closing/agentpay.h"
#include "commission/closing/closingdata.h"
#include "commission/closing/closingjobs.h"
#include "commission/closing/closingschema.h"
#include "commission/closing/periodname.h"
#include "common/rules/legacy.h"
#include "db/claim.h"
#include "db/clock.h"
#include "db/connection.h"
#include "db/dberror.h"
#include "db/procedures.h"
#include "db/rowversion.h"
#include "db/transaction.h"

#include <QDate>

namespace kelvora::commission::closing {

QString halfUpSql(const db::Connection& conn, const QString& expr) {
    if (conn.dialect().isPostgres())
        return QStringLiteral("FLOOR(ROUND(CAST(%1 AS NUMERIC), 6) + 0.5)").arg(expr);
    return conn.dialect().floor(QStringLiteral("ROUND(%1, 6) + 0.5").arg(expr));
}

namespace {

// Whether the contract of a received row has a row in the agents view (D_UzkotJutSzaz_V): an
// agents list in force, or an agent in one of its three slots. Asked of the tables themselves, so
// that the database walks their indexes: the view is a union it cannot search by contract.
const char kHasAgents[] =
    "(EXISTS (SELECT 1 FROM d_szerzuzkot L WHERE L.SzerzID = P.\"SzerződésSorszáma\" AND "
    "COALESCE(L.Allapot, 1) = 1) OR EXISTS (SELECT 1 FROM szerzek S WHERE S.\"Szerződéssorszám\" = "
    "P.\"SzerződésSorszáma\" AND (COALESCE(S.UZKOTO1, 0) <> 0 OR COALESCE(S.UZKOTO2, 0) <> 0 OR "
    "COALESCE(S.UZKOTO3, 0) <> 0)))";

QDate dateArg(const QVariant& v) {
    if (v.metaType().id() == QMetaType::QDate) return v.toDate();
    if (v.metaType().id() == QMetaType::QDateTime) return v.toDateTime().date();
    const std::optional<QDate> d = legacy::parseDate(v.toString());
    if (!d) throw db::DbError(QStringLiteral("Nem jó dátumot adott meg"));
    return *d;
}

// The columns every insert into Jutalek below names, in this order.
const char kItemColumns[] =
    "JuUkKod, JuModKod, JuKtvKod, JuEvesDij, JuSzazal, JuOssz, JuTerhK, JuTerhV, JuSzfDat, JuFizheto, "
    "JuKototte, JuTipus, JuAlap, \"JPriSorszám\", JuKifDat, \"szerződéssorszáma\", zaras_id";

// Who rule 4 pays of a received row P: the joins after "jutprinc P" that give the payees (the
// contract S first), the payee and its share, which rows of the joins are payees, and the order of
// one row's payees.
struct Payees {
    QString joins;
    QString agent;
    QString share;
    QString where;
    QStringList order;  // after the row's number
};

const char kContractOfRow[] = " LEFT JOIN szerzek S ON S.\"Szerződéssorszám\" = P.\"SzerződésSorszáma\"";

// The contract's agents as the agents view gives them (D_UzkotJutSzaz_V), found from the row's
// own contract S and agents list L by their keys (the view would be made whole over every contract
// first on the embedded database): each row of the agents list in force (L, by agent, one agent's
// rows in the order written), else each agent slot H of the contract with an agent, by number. The
// embedded database reads them in that order already.
Payees contractAgents() {
    QString agent = QStringLiteral("CASE WHEN L.SzerzID IS NOT NULL THEN L.UkKod");
    QString acquisition = QStringLiteral("CASE WHEN L.SzerzID IS NOT NULL THEN COALESCE(L.UkResz, 0)");
    QString maintenance = acquisition;
    QString slotAgent = QStringLiteral("CASE");
    for (int n = 1; n <= 3; ++n) {
        const AgentSlotSql slot = agentSlotSql(n, QStringLiteral("S"));
        const QString when = QStringLiteral(" WHEN H.slot = %1 THEN ").arg(n);
        agent += when + slot.agent;
        acquisition += when + slot.acquisition;
        maintenance += when + slot.maintenance;
        slotAgent += when + slot.agent;
    }
    Payees p;
    p.joins = QString::fromUtf8(kContractOfRow) +
              QStringLiteral(
                  " LEFT JOIN d_szerzuzkot L ON L.SzerzID = P.\"SzerződésSorszáma\" AND COALESCE(L.Allapot, "
                  "1) = 1 LEFT JOIN %1 H ON L.SzerzID IS NULL AND COALESCE(%2 END, 0) <> 0")
                  .arg(QString::fromLatin1(kAgentSlotsTable), slotAgent);
    p.agent = agent + QStringLiteral(" END");
    p.share = QStringLiteral("(CASE WHEN P.JUTTIPUS = 1 THEN %1 END ELSE %2 END END)")
                  .arg(acquisition, maintenance);
    p.where = QStringLiteral("(L.SzerzID IS NOT NULL OR H.slot IS NOT NULL)");
    p.order = QStringList{QStringLiteral("L.UkKod"), QStringLiteral("L.Sorszam"), QStringLiteral("H.slot")};
    return p;
}

// The concluding agent of a row whose contract has no agent, at a share of 100.
Payees concludingAgent() {
    Payees p;
    p.joins = QString::fromUtf8(kContractOfRow);
    p.agent = QStringLiteral("P.KOTOTTE");
    p.share = QStringLiteral("100");
    p.where = QStringLiteral(
        "NOT EXISTS (SELECT 1 FROM d_szerzuzkot L WHERE L.SzerzID = P.\"SzerződésSorszáma\" AND "
        "COALESCE(L.Allapot, 1) = 1) AND (S.\"Szerződéssorszám\" IS NULL OR (COALESCE(S.UZKOTO1, 0) = 0 AND "
        "COALESCE(S.UZKOTO2, 0) = 0 AND COALESCE(S.UZKOTO3, 0) = 0))");
    return p;
}

// The agent items that name received rows of the closing `rows` keeps (P2): the rows' items
// written before the closing (the posting of loaded commission, a manual booking).
QString itemsOfRows(const QString& rows) {
    return QStringLiteral(
               "SELECT J.\"JPriSorszám\" AS sorszam, J.JuUkKod AS agent FROM Jutalek J WHERE "
               "J.\"JPriSorszám\" IN "
               "(SELECT P2.\"Sorszám\" FROM jutprinc P2 WHERE %1)")
        .arg(rows);
}

// Rule 4's items of the closing's rows (P.zaras_id) for `to`, in the order of the rows, then of
// each row's payees. An agent that has an item of the row already (`paidBefore`: some row has
// one) is not paid a second time: the items of the closing's rows are looked up once. `values`:
// the settlement day, the payout day and the closing.
void insertAgentItems(db::Connection& conn, const Payees& to, bool paidBefore, const QVariantList& values) {
    const QString ofClosing = QStringLiteral("P2.zaras_id = ?");
    const AgentPaySql pay = agentPaySql(to.agent, to.share, ofClosing);
    const QString kind = QStringLiteral("(CASE WHEN X.JUTTIPUS = 1 THEN 3 ELSE 4 END)");
    const QString paid = paidBefore ? QStringLiteral(
                                          " LEFT JOIN (SELECT DISTINCT E0.sorszam, E0.agent FROM (%1) E0) "
                                          "E ON E.sorszam = P.\"Sorszám\" AND E.agent = %2")
                                          .arg(itemsOfRows(ofClosing), to.agent)
                                    : QString();
    QString orderColumns, order;
    for (int i = 0; i < to.order.size(); ++i) {
        orderColumns += QStringLiteral(", %1 AS o%2").arg(to.order.at(i)).arg(i);
        order += QStringLiteral(", X.o%1").arg(i);
    }
    const QVariant zaras = values.value(2);
    conn.execute(
        QStringLiteral(
            "INSERT INTO Jutalek (%1) SELECT X.agent, X.MODKOD, X.KTVSZAM, X.EVESDIJ, %2, %3, X.TERHKEZD, "
            "X.TERHVEGE, ?, 1, X.KOTOTTE, %4, %5, X.\"Sorszám\", ?, X.szerz, ? FROM (SELECT P.\"Sorszám\", "
            "P.MODKOD, P.KTVSZAM, P.EVESDIJ, P.OSSZEG, P.JUTALAP, P.SZAZALEK, P.TERHKEZD, P.TERHVEGE, "
            "P.KOTOTTE, P.JUTTIPUS, P.\"SzerződésSorszáma\" AS szerz, %6 AS agent, %7 AS share, %8 AS rate, "
            "%9 AS alap%10 FROM jutprinc P%11%12%13 WHERE P.zaras_id = ? AND %14 AND NOT %15%16%18) X ORDER "
            "BY X.\"Sorszám\"%17")
            .arg(QString::fromUtf8(kItemColumns), itemPercentSql(QStringLiteral("X")),
                 itemAmountSql(conn, QStringLiteral("X")), kind, itemBaseSql(conn, QStringLiteral("X")),
                 to.agent, to.share, pay.rate, pay.base)
            .arg(orderColumns, to.joins, pay.joins, paid, to.where, pay.paysNothing,
                 paidBefore ? QStringLiteral(" AND E.sorszam IS NULL") : QString(), order,
                 // the server works a row's payee, share, rate and base out once: its planner would
                 // copy their expressions into each column made of them
                 conn.dialect().isPostgres() ? QStringLiteral(" OFFSET 0") : QString()),
        values + (paidBefore ? QVariantList{zaras, zaras, zaras} : QVariantList{zaras, zaras}));
}

// D_JutalekKiosztas(@ElolegDatum, @IdoszakNev): one closing, all or nothing.
//
// Rules:
//  1. A closing name given once only: a second closing of the same (normalised) name is refused.
//  2. The closing row: IdoszakNev, IdoszakTol the day after the previous closing's end (for the first
//     closing the earliest period day of the received rows and agent items it takes, at the latest
//     the first day of the month it is named after, never after the until date), idoszakig the
//     until date.
//  3. Taken: every received row still awaiting distribution (KIFIZDAT empty) recorded on or before
//     the until date (or without a recording date) whose contract has an agent, or that names the
//     agent who concluded it.
//  4. Each taken row goes to the contract's agents (D_UzkotJutSzaz_V: its agents list, else its
//     three agent slots) with their shares: the acquisition share for an acquisition row (JUTTIPUS
//     1), the maintenance share otherwise; each agent is paid by its commission system
//     (agentpay.h). A contract without any agent gives the row, at a share of 100, to its
//     concluding agent. An agent that has an item of the row already (written by the posting of
//     loaded commission, whose row then waited for the closing) gets no second one. Item: kind 3
//     (acquisition) or 4 (maintenance), settled today, payout date the until date, in this closing.
//  5. Override commissions: for every item of rule 4 and every override link in force on the
//     row's period start (D_FelulJutSzazalekok, ErvTol..ErvIg, an open end in force) whose giving
//     agent is the item's agent, the receiving agent gets floor(item amount x Szazalek / 100 + 0.5)
//     as an item of its own, on the item's base at the item's percentage x Szazalek / 100. One
//     level: an override item gives no further override; a link of an agent to itself gives nothing.
//  6. Agent items written before and not settled yet (kind 1 or 2, no closing: the posting of loaded
//     commission, the client-side distribution) made on or before the until date are settled in
//     this closing (kind 3 or 4).
//  7. The taken rows get the until date as KIFIZDAT, KIFIZETVE 1 and the closing; their contracts
//     keep the closing (szerzek.zaras_id).
// Items are written in the order of the received rows, then the agent's place, so a repeat on a
// copy of the database gives the same rows.
db::ResultSet jutalekKiosztas(db::Connection& conn, QVariantList& args) {
    const QDate until = dateArg(args.value(0));
    const QString name = normalisedPeriodName(args.value(1).toString());
    if (name.trimmed().isEmpty()) throw db::DbError(QStringLiteral("Nincs megadva a zárás időszaka."));
    const QDate today = clock::today();

    db::JobTransaction tx(conn, kClosingJob);
    if (periodClosed(conn, name)) throw db::DbError(QString::fromUtf8(kAlreadyClosedText));

    // The received rows may have been written just before (a posting): the server's planner is to
    // see them before it plans the statements that take them.
    conn.refreshStatistics(QStringLiteral("jutprinc"));
    const QString awaiting = QStringLiteral(
                                 "P.KIFIZDAT IS NULL AND (P.SZAMFDAT IS NULL OR P.SZAMFDAT <= ?) AND "
                                 "(COALESCE(P.KOTOTTE, 0) <> 0 OR %1)")
                                 .arg(QString::fromUtf8(kHasAgents));
    QVariant from = conn.scalar(QStringLiteral("SELECT MAX(idoszakig) FROM D_Zaras_idoszakok"));
    QDate tol;
    if (!from.isNull() && from.isValid())
        tol = dateArg(from).addDays(1);
    else {
        // The first closing: from what it takes (the received rows of rule 3, the agent items of
        // rule 6), within the month it is named after.
        const QVariant received = conn.scalar(
            QStringLiteral("SELECT MIN(P.TERHKEZD) FROM jutprinc P WHERE %1").arg(awaiting), {until});
        const QVariant items = conn.scalar(
            QStringLiteral("SELECT MIN(JuTerhK) FROM Jutalek WHERE zaras_id IS NULL AND JuTipus IN "
                           "(1, 2) AND (JuSzfDat IS NULL OR JuSzfDat <= ?)"),
            {until});
        std::optional<QDate> earliest;
        for (const QVariant& v : {received, items})
            if (!v.isNull() && v.isValid() && dateArg(v).isValid() && (!earliest || dateArg(v) < *earliest))
                earliest = dateArg(v);
        tol = firstPeriodStart(name, earliest, until);
    }
    const int zaras =
        conn.scalar(QStringLiteral("INSERT INTO D_Zaras_idoszakok (IdoszakNev, IdoszakTol, idoszakig, "
                                   "ClosedAt) VALUES (?, ?, ?, %1) RETURNING Zaras_ID")
                        .arg(conn.dialect().now()),
                    {name, tol, until})
            .toInt();

    // Rules 3 and 7: the rows this closing takes get their closing, payout date and paid mark in one
    // pass; nothing below reads the payout date of a taken row.
    conn.execute(QStringLiteral("UPDATE jutprinc AS P SET zaras_id = ?, KIFIZDAT = ?, KIFIZETVE = 1 WHERE %1")
                     .arg(awaiting),
                 {zaras, until, until});
    conn.refreshStatistics(QStringLiteral("jutprinc"));

    // Rule 4: by the contract's agents and shares, each by its commission system; then a contract
    // without any agent by its concluding agent. The server's planner is to see the agent items as
    // they are now before it plans the look-up of the rows' items among them, and the agents and
    // the three slots as they are (a table of three rows is never analysed by the server itself).
    // Whether any row has an item already is asked first: most closings take none.
    for (const char* table : {"Jutalek", "Uzkot", kAgentSlotsTable})
        conn.refreshStatistics(QString::fromLatin1(table));
    const bool paidBefore = conn.scalar(QStringLiteral("SELECT COUNT(*) FROM (%1 LIMIT 1) E")
                                            .arg(itemsOfRows(QStringLiteral("P2.zaras_id = ?"))),
                                        {zaras})
                                .toInt() > 0;
    insertAgentItems(conn, contractAgents(), paidBefore, {today, until, zaras});
    insertAgentItems(conn, concludingAgent(), paidBefore, {today, until, zaras});

    // Rule 5: the override commissions of the items just written. An item's period start is its
    // received row's (JuTerhK); the few override links lead, each finding its giver's items of the
    // closing by index.
    conn.refreshStatistics(QStringLiteral("Jutalek"));
    conn.execute(
        QStringLiteral(
            "INSERT INTO Jutalek (%1) SELECT F.UkKodKap, J.JuModKod, J.JuKtvKod, J.JuEvesDij, J.JuSzazal * "
            "F.Szazalek / 100, %2, J.JuTerhK, J.JuTerhV, J.JuSzfDat, 1, J.JuKototte, J.JuTipus, J.JuAlap, "
            "J.\"JPriSorszám\", J.JuKifDat, J.\"szerződéssorszáma\", J.zaras_id "
            "FROM D_FelulJutSzazalekok F CROSS JOIN Jutalek J "
            "WHERE F.ErvTol <= COALESCE(J.JuTerhK, ?) AND (F.ErvIg IS NULL OR F.ErvIg >= "
            "COALESCE(J.JuTerhK, ?)) AND J.zaras_id = ? AND J.JuUkKod = F.UkKodAd AND F.UkKodKap <> "
            "J.JuUkKod AND COALESCE(F.Szazalek, 0) <> 0 "
            "ORDER BY J.\"Sorszám\", F.UkKodKap, F.ID")
            .arg(QString::fromUtf8(kItemColumns),
                 halfUpSql(conn, QStringLiteral("J.JuOssz * F.Szazalek / 100"))),
        {until, until, zaras});

    // Rule 6: earlier agent items not settled yet.
    conn.execute(
        QStringLiteral("UPDATE Jutalek SET zaras_id = ?, JuTipus = JuTipus + 2 WHERE zaras_id IS NULL AND "
                       "JuTipus IN (1, 2) AND (JuSzfDat IS NULL OR JuSzfDat <= ?)"),
        {zaras, until});

    // Rule 7: the contracts of the closing.
    conn.execute(QStringLiteral("UPDATE szerzek SET zaras_id = ?, %1 WHERE \"Szerződéssorszám\" IN (SELECT "
                                "P.\"SzerződésSorszáma\" FROM jutprinc P WHERE P.zaras_id = ?)")
                     .arg(db::rowVersionBump()),
                 {zaras, zaras});
    tx.commit();
    return {};
}

// D_JutalekKiosztUtan: what the newest closing made payable, per agent: the agent's name and the sum
// of its items, by name.
db::ResultSet jutalekKiosztUtan(db::Connection& conn, QVariantList&) {
    return conn.query(
        QStringLiteral("SELECT COALESCE(U.UKNEV, CAST(J.JuUkKod AS VARCHAR(20))) AS nev, SUM(J.JuOssz) AS "
                       "osszeg FROM Jutalek J "
                       "LEFT JOIN Uzkot U ON U.UKKOD = J.JuUkKod WHERE J.zaras_id = (SELECT MAX(Zaras_ID) "
                       "FROM D_Zaras_idoszakok) "
                       "GROUP BY COALESCE(U.UKNEV, CAST(J.JuUkKod AS VARCHAR(20))) ORDER BY ") +
        conn.dialect().orderByText(QStringLiteral("COALESCE(U.UKNEV, CAST(J.JuUkKod AS VARCHAR(20)))")));
}
}  // namespace

void registerDistributionProcedures() {
    db::Procedures::define(QStringLiteral("D_JutalekKiosztas"),
                           {QStringLiteral("@ElolegDatum"), QStringLiteral("@IdoszakNev")}, jutalekKiosztas);
    db::Procedures::define(QStringLiteral("D_JutalekKiosztUtan"), {}, jutalekKiosztUtan);
}

}  // namespace kelvora::commission::closing
