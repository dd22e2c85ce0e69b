/*
 * Settles multi-level commission for one period closing. mlmSzamfejtes first has the agents'
 * hierarchy copied into mlm_zaras and ordered, then works out each contract not yet marked in
 * mlm_kiosztas from that copy, so later changes of place do not touch a frozen closing. The steps
 * are called by name through the procedure registry, so registerMlmSettlementProcedures must run
 * first. They hand data on through tables keyed by the closing.
 */
#include "commission/structures/mlmsettlement.h"

#include "commission/structures/sqlfragments.h"
#include "commission/structures/structurejobs.h"
#include "common/rules/legacy.h"
#include "db/claim.h"
#include "db/connection.h"
#include "db/dberror.h"
#include "db/procedures.h"
#include "db/transaction.h"

namespace kelvora::commission::structures {

namespace {

constexpr int kMelysegKorlat = 10000;  // no real structure is deeper; a guard beside the loop test

// Null or blank gives "Hiányzik", a value toInt32 refuses gives "Hibás" with the value itself.
// Both leave as DbError, so callers meet one error type for a bad key.
qint32 requiredInt(const QVariant& v, const char* mi) {
    if (!v.isValid() || v.isNull() || v.toString().trimmed().isEmpty())
        throw db::DbError(QStringLiteral("Hiányzik a(z) %1.").arg(QString::fromUtf8(mi)));
    try {
        return legacy::toInt32(v);
    } catch (const legacy::RuntimeError&) {
        throw db::DbError(QStringLiteral("Hibás a(z) %1: %2").arg(QString::fromUtf8(mi), v.toString()));
    }
}

// Unlike requiredInt, a missing amount is no error: the SUM of a contract whose bases are all null
// arrives as null and counts as 0.
double numberOrZero(const QVariant& v) {
    if (!v.isValid() || v.isNull() || v.toString().trimmed().isEmpty()) return 0;
    return legacy::toDouble(v);
}

void zarasLetezik(db::Connection& c, qint32 zarasId) {
    if (c.scalar(QStringLiteral("SELECT COUNT(*) FROM D_Zaras_idoszakok WHERE Zaras_ID = ?"), {zarasId})
            .toInt() == 0)
        throw db::DbError(QStringLiteral("Nem létező zárás: %1").arg(zarasId));
}

// The snapshot: every agent whose chain of superiors reaches the company inside its structure,
// walked down from the top agents; the visited list keeps a walk from running round a loop.
void pillanatkep(db::Connection& c, qint32 zarasId) {
    // Each step joins the agents whose superior was just reached and who are in the same
    // structure. With 5 under the company, 7 under 5 and 30 under 7, the depths are 0, 1 and 2.
    // Where 8 and 9 are each other's superior, neither is reached from 0 and neither is stored.
    const QString sql =
        QStringLiteral(
            "WITH RECURSIVE fa(ukkod, felettes, rendszer, szint, bejart, melyseg) AS ("
            " SELECT UKKOD, ukmlm, ukmlm_tipus, ukmlm_szint, CAST(%1 AS TEXT), 0 FROM Uzkot"
            " WHERE ukmlm = 0 AND ukmlm_tipus IS NOT NULL AND UKKOD <> 0"
            " UNION ALL"
            " SELECT U.UKKOD, U.ukmlm, U.ukmlm_tipus, U.ukmlm_szint, fa.bejart || %2, fa.melyseg + 1"
            " FROM fa JOIN Uzkot U ON U.ukmlm = fa.ukkod AND U.ukmlm_tipus = fa.rendszer"
            " WHERE fa.bejart NOT LIKE '%' || %2 || '%' AND fa.melyseg < %3)"
            " INSERT INTO mlm_zaras (zaras_id, mlm_rendszer, mlm_ukkod, felettes, mlm_szint)"
            " SELECT CAST(? AS INTEGER), rendszer, ukkod, felettes, szint FROM fa")
            .arg(sql::jelolt(QStringLiteral("UKKOD")), sql::jelolt(QStringLiteral("U.UKKOD")))
            .arg(kMelysegKorlat);
    c.execute(sql, {zarasId});
}

// Gives each agent its place in the walk, counted from 0, and the list of its subtree. With 5 at
// the top, 7 and 12 under 5, and 30 under 7, the order is 5, 7, 30, 12; listazandok is ,5,7,30,12,
// for 5 and ,7,30, for 7. The fixed width of the codes matters twice: 7 sorts before 12, and a
// path can begin with another only at a whole code, which is the subtree test.
db::ResultSet MLMZarasSorrend(db::Connection& c, QVariantList& args) {
    const qint32 zarasId = requiredInt(args.value(0), "zárás");
    const qint32 rendszer = requiredInt(args.value(1), "MLM rendszer");
    // Depth first from the top agents: the walk path is the agents' codes in ten digits each, so
    // its text order is the walk order (siblings by code). An agent's list is itself and every
    // agent whose path begins with its own, in walk order.
    const QString sql =
        QStringLiteral(
            "WITH RECURSIVE fa(ukkod, utvonal, bejart, melyseg) AS ("
            " SELECT mlm_ukkod, CAST(%1 AS TEXT), CAST(%2 AS TEXT), 0 FROM mlm_zaras"
            " WHERE zaras_id = ? AND mlm_rendszer = ? AND felettes = 0"
            " UNION ALL"
            " SELECT Z.mlm_ukkod, fa.utvonal || %3, fa.bejart || %4, fa.melyseg + 1"
            " FROM fa JOIN mlm_zaras Z ON Z.zaras_id = ? AND Z.mlm_rendszer = ? AND Z.felettes = fa.ukkod"
            " WHERE fa.bejart NOT LIKE '%' || %4 || '%' AND fa.melyseg < %5),"
            " rend AS (SELECT ukkod, utvonal, ROW_NUMBER() OVER (ORDER BY utvonal) - 1 AS sorrend FROM fa),"
            " lista AS (SELECT DISTINCT A.ukkod AS ukkod, A.sorrend AS sorrend,"
            " %6(CAST(D.ukkod AS VARCHAR(20)), ',') OVER (PARTITION BY A.ukkod ORDER BY D.utvonal"
            " ROWS BETWEEN UNBOUNDED PRECEDING AND UNBOUNDED FOLLOWING) AS kodok"
            " FROM rend A JOIN rend D ON substr(D.utvonal, 1, length(A.utvonal)) = A.utvonal)"
            " UPDATE mlm_zaras SET sorrend = lista.sorrend, listazandok = ',' || lista.kodok || ','"
            " FROM lista WHERE mlm_zaras.zaras_id = ? AND mlm_zaras.mlm_rendszer = ?"
            " AND mlm_zaras.mlm_ukkod = lista.ukkod")
            .arg(sql::tizJegy(QStringLiteral("mlm_ukkod")), sql::jelolt(QStringLiteral("mlm_ukkod")),
                 sql::tizJegy(QStringLiteral("Z.mlm_ukkod")), sql::jelolt(QStringLiteral("Z.mlm_ukkod")))
            .arg(kMelysegKorlat)
            .arg(sql::szovegOsszefuz(c));
    // The window frame spans the whole partition, so each row of an agent carries the same full
    // list and DISTINCT leaves one.
    c.execute(sql, {zarasId, rendszer, zarasId, rendszer, zarasId, rendszer});
    return {};
}

// Freezes the hierarchy once per closing. The row in mlm_zarasok is the mark that it was done, so
// the name given on the first run stays and a repeat changes neither the snapshot nor its order.
db::ResultSet D_MLM_jutalekkiosztas_1(db::Connection& c, QVariantList& args) {
    const qint32 zarasId = requiredInt(args.value(0), "zárás");
    const QString nev = args.value(1).toString();
    db::JobTransaction t(c, kMlmJob);
    zarasLetezik(c, zarasId);
    if (c.scalar(QStringLiteral("SELECT COUNT(*) FROM mlm_zarasok WHERE zaras_id = ?"), {zarasId}).toInt() >
        0) {
        t.commit();  // frozen already: a repeat keeps the snapshot it made
        return {};
    }
    c.execute(QStringLiteral("INSERT INTO mlm_zarasok (zaras_id, idoszaknev, rogzitve) VALUES (?, ?, %1)")
                  .arg(c.dialect().now()),
              {zarasId, nev});
    pillanatkep(c, zarasId);
    const db::ResultSet rendszerek =
        c.query(QStringLiteral(
                    "SELECT DISTINCT mlm_rendszer FROM mlm_zaras WHERE zaras_id = ? ORDER BY mlm_rendszer"),
                {zarasId});
    for (int r = 0; r < rendszerek.recordCount(); ++r)
        db::Procedures::call(c, QStringLiteral("MLMZarasSorrend"), {zarasId, rendszerek.at(r, 0)});
    t.commit();
    return {};
}

// Pays each agent on the chain the part of the unit price not yet taken below it. With prices 100,
// 150, 120 and 200 from the first agent upwards, the highest below are 0, 100, 150 and 150, so the
// differences are 100, 50, -30 and 50; the third agent gets no row. A base of 5000 at a point
// value of 1000 is 5 points, giving 500, 250 and 250. A level without a row in mlm_alap_sor counts
// as price 0 and the walk goes on above it.
db::ResultSet D_MLM_jutalek(db::Connection& c, QVariantList& args) {
    const qint32 szerzodes = requiredInt(args.value(0), "szerződés");
    const double alap = numberOrZero(args.value(1));
    const qint32 zarasId = requiredInt(args.value(2), "zárás");
    db::Transaction t(c);
    // The chain from the contract's first agent up to the top; each step carries the highest unit
    // price paid below it, so an agent earns only the difference its own level adds.
    const QString sql =
        QStringLiteral(
            "WITH RECURSIVE lanc(ukkod, felettes, rendszer, szint, kototte, tavolsag, bejart, alatta, "
            "egysegar) AS ("
            " SELECT Z.mlm_ukkod, Z.felettes, Z.mlm_rendszer, Z.mlm_szint, S.UZKOTO1, 0, CAST(%1 AS TEXT),"
            " CAST(0 AS DOUBLE PRECISION), CAST(COALESCE(L.EGYSEGAR, 0) AS DOUBLE PRECISION)"
            " FROM szerzek S JOIN mlm_zaras Z ON Z.zaras_id = ? AND Z.mlm_ukkod = S.UZKOTO1"
            " LEFT JOIN mlm_alap_sor L ON L.MLM_AZON = Z.mlm_rendszer AND L.SZINT = Z.mlm_szint"
            " WHERE S.\"Szerződéssorszám\" = ?"
            " UNION ALL"
            " SELECT Z.mlm_ukkod, Z.felettes, Z.mlm_rendszer, Z.mlm_szint, lanc.kototte, lanc.tavolsag + 1,"
            " lanc.bejart || %2,"
            " CASE WHEN lanc.egysegar > lanc.alatta THEN lanc.egysegar ELSE lanc.alatta END,"
            " CAST(COALESCE(L.EGYSEGAR, 0) AS DOUBLE PRECISION)"
            " FROM lanc JOIN mlm_zaras Z ON Z.zaras_id = ? AND Z.mlm_rendszer = lanc.rendszer"
            " AND Z.mlm_ukkod = lanc.felettes"
            " LEFT JOIN mlm_alap_sor L ON L.MLM_AZON = Z.mlm_rendszer AND L.SZINT = Z.mlm_szint"
            " WHERE lanc.felettes <> 0 AND lanc.bejart NOT LIKE '%' || %2 || '%' AND lanc.tavolsag < %3)"
            " INSERT INTO mlm_jutalek (zaras_id, mlm_rendszer, \"SzerződésSorszáma\", mlm_ukkod, kototte,"
            " mlm_szint, tavolsag, alap, pont, egysegar, osszeg)"
            " SELECT CAST(? AS INTEGER), lanc.rendszer, CAST(? AS INTEGER), lanc.ukkod, lanc.kototte, "
            "lanc.szint,"
            " lanc.tavolsag, CAST(? AS DOUBLE PRECISION), CAST(? AS DOUBLE PRECISION) / A.PONT,"
            " lanc.egysegar - lanc.alatta,"
            " ROUND(CAST(CAST(? AS DOUBLE PRECISION) / A.PONT * (lanc.egysegar - lanc.alatta) AS NUMERIC), 2)"
            " FROM lanc JOIN mlm_alap A ON A.ID = lanc.rendszer"
            " WHERE A.PONT > 0 AND lanc.egysegar > lanc.alatta"
            " AND NOT EXISTS (SELECT 1 FROM mlm_kiosztas K WHERE K.zaras_id = ? AND K.\"SzerződésSorszáma\" "
            "= ?)")
            .arg(sql::jelolt(QStringLiteral("Z.mlm_ukkod")), sql::jelolt(QStringLiteral("Z.mlm_ukkod")))
            .arg(kMelysegKorlat);
    c.execute(sql, {zarasId, szerzodes, zarasId, zarasId, szerzodes, alap, alap, alap, zarasId, szerzodes});
    // Marks the contract settled, also when no agent earned a row. It comes after the commission
    // insert, whose NOT EXISTS would otherwise find the mark and store nothing.
    c.execute(QStringLiteral("INSERT INTO mlm_kiosztas (zaras_id, \"SzerződésSorszáma\", alap)"
                             " SELECT CAST(? AS INTEGER), CAST(? AS INTEGER), CAST(? AS DOUBLE PRECISION)"
                             " WHERE NOT EXISTS (SELECT 1 FROM mlm_kiosztas K WHERE K.zaras_id = ?"
                             " AND K.\"SzerződésSorszáma\" = ?)"),
              {zarasId, szerzodes, alap, zarasId, szerzodes});
    t.commit();
    return {};
}

}  // namespace

// The order of the names has to match the positions the procedures read with args.value. The base
// of D_MLM_jutalek is registered as @osszeg.
void registerMlmSettlementProcedures() {
    using db::Procedures;
    Procedures::define(QStringLiteral("MLMZarasSorrend"),
                       {QStringLiteral("@zaras_id"), QStringLiteral("@rendszer")}, MLMZarasSorrend);
    Procedures::define(QStringLiteral("D_MLM_jutalekkiosztas_1"),
                       {QStringLiteral("@zaras_id"), QStringLiteral("@idoszaknev")}, D_MLM_jutalekkiosztas_1);
    Procedures::define(QStringLiteral("D_MLM_jutalek"),
                       {QStringLiteral("@szerzodes"), QStringLiteral("@osszeg"), QStringLiteral("@zaras_id")},
                       D_MLM_jutalek);
}

// The month is taken as given, without padding: "2024" and "03" give "2024.03 MLM", while "3"
// would give "2024.3 MLM".
QString mlmIdoszakNev(const QString& ev, const QString& ho) {
    return ev + QLatin1Char('.') + ho + QStringLiteral(" MLM");
}

QString mlmIdoszakNevZarasbol(db::Connection& conn, qint32 zarasId) {
    const QString nev =
        conn.scalar(QStringLiteral("SELECT IdoszakNev FROM D_Zaras_idoszakok WHERE Zaras_ID = ?"), {zarasId})
            .toString();
    return nev.left(7) + QStringLiteral(" MLM");
}

// Newest means the highest Zaras_ID; an empty table gives 0 through COALESCE, not null.
qint32 legutobbiZaras(db::Connection& conn) {
    return conn.scalar(QStringLiteral("SELECT COALESCE(MAX(Zaras_ID), 0) FROM D_Zaras_idoszakok")).toInt();
}

QString nincsZarasUzenet() {
    return QStringLiteral("Még nem volt jutalékzárás, az MLM jutalékszámfejtés nem futtatható!");
}

// Returns the counts of this run only: a repeat with nothing new to settle gives 0 and 0. The
// procedures open transactions of their own on the same connection inside this one.
MlmSzamfejtesEredmeny mlmSzamfejtes(db::Connection& conn, qint32 zarasId, const QString& idoszakNev,
                                    const std::function<void(int, int)>& haladas) {
    MlmSzamfejtesEredmeny e;
    db::JobTransaction t(conn, kMlmJob);
    // Has to come before the contract query, which joins the snapshot; on a first run it would
    // find no agent of the closing yet. That join repeats a JUTALAP for each snapshot row of the
    // first agent, so the sums rely on one row per agent in a closing.
    db::Procedures::call(conn, QStringLiteral("D_MLM_jutalekkiosztas_1"), {zarasId, idoszakNev});
    // Per contract, the commission bases of the closing's received rows whose contract's first
    // agent is in the closing's snapshot, for the contracts not settled yet.
    const db::ResultSet szerzodesek = conn.query(
        QStringLiteral("SELECT P.\"SzerződésSorszáma\", SUM(P.JUTALAP) FROM jutprinc P"
                       " JOIN szerzek S ON S.\"Szerződéssorszám\" = P.\"SzerződésSorszáma\""
                       " JOIN mlm_zaras Z ON Z.zaras_id = ? AND Z.mlm_ukkod = S.UZKOTO1"
                       " WHERE P.zaras_id = ? AND NOT EXISTS (SELECT 1 FROM mlm_kiosztas K"
                       " WHERE K.zaras_id = ? AND K.\"SzerződésSorszáma\" = P.\"SzerződésSorszáma\")"
                       " GROUP BY P.\"SzerződésSorszáma\" ORDER BY P.\"SzerződésSorszáma\""),
        {zarasId, zarasId, zarasId});
    // Counted before the loop, as rows of earlier runs stay in the table; tetelek is the growth.
    const int elotte =
        conn.scalar(QStringLiteral("SELECT COUNT(*) FROM mlm_jutalek WHERE zaras_id = ?"), {zarasId}).toInt();
    const int n = szerzodesek.recordCount();
    for (int r = 0; r < n; ++r) {
        db::Procedures::call(conn, QStringLiteral("D_MLM_jutalek"),
                             {szerzodesek.at(r, 0), szerzodesek.at(r, 1), zarasId});
        if (haladas) haladas(r + 1, n);
    }
    e.szerzodesek = n;
    e.tetelek = conn.scalar(QStringLiteral("SELECT COUNT(*) FROM mlm_jutalek WHERE zaras_id = ?"), {zarasId})
                    .toInt() -
                elotte;
    t.commit();
    return e;
}

}  // namespace kelvora::commission::structures
