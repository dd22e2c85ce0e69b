#include "commission/closing/distribution.h"

#include "commission/closing/closingdata.h"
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
    // SQLite: floor by the whole part, one less for a negative value with a fraction.
    const QString y = QStringLiteral("(ROUND(%1, 6) + 0.5)").arg(expr);
    return QStringLiteral("(CAST(%1 AS INTEGER) - (%1 < CAST(%1 AS INTEGER)))").arg(y);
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

// D_JutalekKiosztas(@ElolegDatum, @IdoszakNev): one closing, all or nothing.
//
// Rules:
//  1. A closing name given once only: a second closing of the same (normalised) name is refused.
//  2. The closing row: IdoszakNev, IdoszakTol the day after the previous closing's end (for the first
//     closing the earliest period day taken, else the until date), idoszakig the until date.
//  3. Taken: every received row still awaiting distribution (KIFIZDAT empty) recorded on or before
//     the until date (or without a recording date) whose contract has an agent, or that names the
//     agent who concluded it.
//  4. Each taken row goes to the contract's agents (D_UzkotJutSzaz_V: its agents list, else its
//     three agent slots) by share: the acquisition share for an acquisition row (JUTTIPUS 1), the
//     maintenance share otherwise. Agents of the commission-free system (UKJUTTAB 5) and shares of 0
//     get no item. A contract without any agent gives the whole row to its concluding agent.
//     Item: amount floor(OSSZEG x share / 100 + 0.5), base floor(JUTALAP x share / 100 + 0.5),
//     percentage SZAZALEK x share / 100, kind 3 (acquisition) or 4 (maintenance), settled today,
//     payout date the until date, in this closing.
//  5. Override commissions: for every item of rule 4 and every override link in force on the
//     row's period start (D_FelulJutSzazalekok, ErvTol..ErvIg, an open end in force) whose giving
//     agent is the item's agent, the receiving agent gets floor(item amount x Szazalek / 100 + 0.5)
//     as an item of its own (percentage and base likewise from the item). One level: an override
//     item gives no further override; a link of an agent to itself gives nothing.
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

    db::JobTransaction tx(conn, QString::fromUtf8(kClosingJob));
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
        const QVariant first = conn.scalar(
            QStringLiteral("SELECT MIN(P.TERHKEZD) FROM jutprinc P WHERE %1").arg(awaiting), {until});
        tol = first.isNull() || !first.isValid() ? until : dateArg(first);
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

    // Rule 4: by the contract's agents and shares.
    const QString share = QStringLiteral("(CASE WHEN P.JUTTIPUS = 1 THEN V.Reszesedes ELSE V.FentResz END)");
    const QString kind = QStringLiteral("(CASE WHEN P.JUTTIPUS = 1 THEN 3 ELSE 4 END)");
    conn.execute(
        QStringLiteral(
            "INSERT INTO Jutalek (%1) SELECT V.uzkoto, P.MODKOD, P.KTVSZAM, P.EVESDIJ, P.SZAZALEK * %2 / "
            "100, %3, P.TERHKEZD, P.TERHVEGE, ?, 1, P.KOTOTTE, %4, %5, P.\"Sorszám\", ?, "
            "P.\"SzerződésSorszáma\", ? FROM jutprinc P JOIN D_UzkotJutSzaz_V V ON V.szerzid = "
            "P.\"SzerződésSorszáma\" WHERE P.zaras_id = ? AND COALESCE(V.JutTabla, 0) <> 5 AND %2 <> 0 "
            "ORDER BY P.\"Sorszám\", V.hely, V.uzkoto")
            .arg(QString::fromUtf8(kItemColumns), share,
                 halfUpSql(conn, QStringLiteral("P.OSSZEG * %1 / 100").arg(share)), kind,
                 halfUpSql(conn, QStringLiteral("P.JUTALAP * %1 / 100").arg(share))),
        {today, until, zaras, zaras});
    conn.execute(
        QStringLiteral("INSERT INTO Jutalek (%1) SELECT P.KOTOTTE, P.MODKOD, P.KTVSZAM, P.EVESDIJ, "
                       "P.SZAZALEK, %2, P.TERHKEZD, P.TERHVEGE, ?, 1, P.KOTOTTE, %3, %4, P.\"Sorszám\", ?, "
                       "P.\"SzerződésSorszáma\", ? FROM jutprinc P WHERE P.zaras_id = ? AND NOT %5 "
                       "ORDER BY P.\"Sorszám\"")
            .arg(QString::fromUtf8(kItemColumns), halfUpSql(conn, QStringLiteral("P.OSSZEG")), kind,
                 halfUpSql(conn, QStringLiteral("P.JUTALAP")), QString::fromUtf8(kHasAgents)),
        {today, until, zaras, zaras});

    // Rule 5: the override commissions of the items just written. An item's period start is its
    // received row's (JuTerhK); the few override links lead, each finding its giver's items of the
    // closing by index.
    conn.refreshStatistics(QStringLiteral("Jutalek"));
    conn.execute(
        QStringLiteral(
            "INSERT INTO Jutalek (%1) SELECT F.UkKodKap, J.JuModKod, J.JuKtvKod, J.JuEvesDij, J.JuSzazal * "
            "F.Szazalek / 100, %2, J.JuTerhK, J.JuTerhV, J.JuSzfDat, 1, J.JuKototte, J.JuTipus, %3, "
            "J.\"JPriSorszám\", J.JuKifDat, J.\"szerződéssorszáma\", J.zaras_id "
            "FROM D_FelulJutSzazalekok F CROSS JOIN Jutalek J "
            "WHERE F.ErvTol <= COALESCE(J.JuTerhK, ?) AND (F.ErvIg IS NULL OR F.ErvIg >= "
            "COALESCE(J.JuTerhK, ?)) AND J.zaras_id = ? AND J.JuUkKod = F.UkKodAd AND F.UkKodKap <> "
            "J.JuUkKod AND COALESCE(F.Szazalek, 0) <> 0 "
            "ORDER BY J.\"Sorszám\", F.UkKodKap, F.ID")
            .arg(QString::fromUtf8(kItemColumns),
                 halfUpSql(conn, QStringLiteral("J.JuOssz * F.Szazalek / 100")),
                 halfUpSql(conn, QStringLiteral("J.JuAlap * F.Szazalek / 100"))),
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
