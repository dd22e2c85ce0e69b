/*
 * Records dealer groups' rate sets and turns the received commission of a closing into agent
 * commission items. D_CsoportJutSzazalekok1 first makes room on the time line, then
 * D_CsoportJutSzazalekok2 inserts the new set; neither opens a transaction, so the caller must
 * wrap both in one. D_CsoportJutFelt later reads those sets from D_CsoportJutSzBizt by the date
 * each row's period starts, and commits its own insert. Replaced sets stay in the table with a
 * changed end, so dates decide which one applies.
 */
#include "commission/structures/groupcommission.h"

#include "common/rules/emptyvalue.h"
#include "common/rules/legacy.h"
#include "db/connection.h"
#include "db/dberror.h"
#include "db/procedures.h"
#include "db/transaction.h"
#include "masterdata/agentvalidity.h"

namespace kelvora::commission::structures {

namespace {

// Refuses a blank key before converting it, and turns a failed conversion into a db::DbError as
// well, so a caller meets one error type that names the field. The name is a UTF-8 literal with
// accents, hence fromUtf8.
qint32 requiredKey(const QVariant& v, const char* mi) {
    if (isBlankValue(v)) throw db::DbError(QStringLiteral("Hiányzik a(z) %1.").arg(QString::fromUtf8(mi)));
    try {
        return legacy::toInt32(v);
    } catch (const legacy::RuntimeError&) {
        throw db::DbError(QStringLiteral("Hibás a(z) %1: %2").arg(QString::fromUtf8(mi), v.toString()));
    }
}

// Both rate procedures compare with this date and do day arithmetic on it, so an invalid one is
// refused before any statement runs.
QDate validFrom(const QVariant& v) {
    const QDate d = masterdata::datumErtek(v);
    if (!d.isValid()) throw db::DbError(QStringLiteral("Hiányzik vagy hibás az érvényesség kezdete."));
    return d;
}

// A rate: a number (a decimal comma reads as a point), 0 for an empty value.
double szazalek(const QVariant& v, const char* mi) {
    // A blank rate becomes 0, and D_CsoportJutFelt creates no item for a rate of 0.
    if (isBlankValue(v)) return 0;
    if (v.metaType().id() != QMetaType::QString) return legacy::toDouble(v);
    // Only text needs the comma handling: "12,5" becomes "12.5" and reads as 12.5, while "1.234,5"
    // becomes "1.234.5" and is refused.
    const QString t = v.toString().trimmed().replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double d = t.toDouble(&ok);
    if (!ok)
        throw db::DbError(QStringLiteral("Nem szám érték a(z) %1 mezőben: %2").arg(QString::fromUtf8(mi), t));
    return d;
}

// Shared condition with two placeholders; the values must be bound group first, main insurer
// second, at the place where the condition stands in the statement.
const QString kKulcs = QStringLiteral("CsoportKod = ? AND FoBiztosito = ?");

}  // namespace

// Before a new rate set: a set of the same group and main insurer starting that day is voided (its
// end becomes its start, so the lists leave it out); an earlier set still open that day ends the
// day before. Later sets stay.
db::ResultSet D_CsoportJutSzazalekok1(db::Connection& c, QVariantList& args) {
    const qint32 cs = requiredKey(args.value(0), "csoport");
    const qint32 fo = requiredKey(args.value(1), "biztosító");
    const QDate tol = validFrom(args.value(2));
    // Must run before the insert of D_CsoportJutSzazalekok2: the new set starts on this same day,
    // so a later run would void it too.
    c.execute(
        QStringLiteral("UPDATE D_CsoportJutSzBizt SET ErvIg = ErvTol WHERE %1 AND ErvTol = ?").arg(kKulcs),
        {cs, fo, tol});
    // The new end is bound first because SET stands before the key condition. With a new set from
    // the 10th, an open set begun on the 1st now ends on the 9th; one that had already ended on
    // the 5th fails the ErvIg test and keeps its end.
    c.execute(QStringLiteral("UPDATE D_CsoportJutSzBizt SET ErvIg = ? WHERE %1 AND ErvTol < ? AND "
                             "(ErvIg IS NULL OR ErvIg >= ?)")
                  .arg(kKulcs),
              {tol.addDays(-1), cs, fo, tol, tol});
    return {};
}

// The new rate set, valid from its date up to the day before the next later set (open when none).
db::ResultSet D_CsoportJutSzazalekok2(db::Connection& c, QVariantList& args) {
    // The positions differ from D_CsoportJutSzazalekok1: here the start date is argument 3 and the
    // main insurer argument 4.
    const qint32 cs = requiredKey(args.value(0), "csoport");
    const qint32 fo = requiredKey(args.value(4), "biztosító");
    const QDate tol = validFrom(args.value(3));
    // Later sets whose end equals their start are passed over, as a voided set must not cut the
    // new one short. With no later set MIN gives null, the date is invalid and the new set stays
    // open.
    const QDate kov = masterdata::datumErtek(
        c.scalar(QStringLiteral("SELECT MIN(ErvTol) FROM D_CsoportJutSzBizt WHERE %1 AND ErvTol > ? AND "
                                "(ErvIg IS NULL OR ErvIg <> ErvTol)")
                     .arg(kKulcs),
                 {cs, fo, tol}));
    const QVariant ig = kov.isValid() ? QVariant(kov.addDays(-1)) : QVariant(QMetaType::fromType<QDate>());
    // The values follow the column list, not the argument order: the Lakas rates come from
    // arguments 8 and 9, which stand after the flag in argument 7. A change to either order has to
    // be matched here.
    c.execute(
        QStringLiteral("INSERT INTO D_CsoportJutSzBizt (CsoportKod, FoBiztosito, CascoSzazal, KGFBSzazal, "
                       "LakasSzazal, CascoFentSz, KGFBFentSz, LakasFentSz, ErvTol, ErvIg, BefolytJutalekos, "
                       "JutalekAlap) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        {cs, fo, szazalek(args.value(1), "CascoSzazal"), szazalek(args.value(2), "KGFBSzazal"),
         szazalek(args.value(8), "LakasSzazal"), szazalek(args.value(5), "CascoFentSz"),
         szazalek(args.value(6), "KGFBFentSz"), szazalek(args.value(9), "LakasFentSz"), tol, ig,
         isBlankValue(args.value(7)) ? 0 : legacy::toInt32(args.value(7)),
         isBlankValue(args.value(10)) ? 0 : legacy::toInt32(args.value(10))});
    return {};
}

// One INSERT ... SELECT does the work. The inner query finds base and rate for each received row;
// the outer one computes the amount and drops rows with a null or zero rate or a null base. A base
// of 120000 at 5 percent gives 6000.00.
db::ResultSet D_CsoportJutFelt(db::Connection& c, QVariantList& args) {
    const qint32 zarasId = requiredKey(args.value(0), "zárás");
    // Builds the rate choice for one kind of commission. The mode is joined with LEFT JOIN, so a
    // row whose mode is not found has a null MODTIP, matches neither 21 nor 22 and gets the third
    // rate.
    const auto kulcsSzerint = [](const char* casco, const char* kgfb, const char* egyeb) {
        return QStringLiteral("CASE WHEN M.MODTIP = 21 THEN R.%1 WHEN M.MODTIP = 22 THEN R.%2 ELSE R.%3 END")
            .arg(QString::fromUtf8(casco), QString::fromUtf8(kgfb), QString::fromUtf8(egyeb));
    };
    // The inner joins leave out rows whose agent, group, main insurer or rate set is not found;
    // the main insurer is matched by its short name. The first NOT EXISTS keeps one set per row:
    // the latest start, then the higher ID when two start on the same day, without which a row
    // could earn twice. The second skips rows that already have an item with a group.
    const QString sql =
        QStringLiteral(
            "INSERT INTO Jutalek (JuUkKod, JuModKod, JuKtvKod, JuEvesDij, JuSzazal, JuOssz, JuTERHK, JuTERHV,"
            " JuSzfDat, JuKifDat, JuFizheto, JuKototte, JuTipus, JuAlap, \"JPriSorszám\","
            " \"szerződéssorszáma\", zaras_id,"
            " CsoportKod)"
            " SELECT X.uk, X.modkod, X.ktv, X.evesdij, X.szazalek,"
            " ROUND(CAST(X.alap * X.szazalek / 100 AS NUMERIC), 2), X.tol, X.ig, %1,"
            " (SELECT Z.idoszakig FROM D_Zaras_idoszakok Z WHERE Z.Zaras_ID = ?), 1, X.uk,"
            " CASE WHEN X.juttipus = 1 THEN 3 ELSE 4 END,"
            " X.alap, X.sorszam, X.szerz, CAST(? AS INTEGER), X.csoport FROM ("
            " SELECT P.\"Sorszám\" AS sorszam, P.\"SzerződésSorszáma\" AS szerz, P.MODKOD AS modkod,"
            " P.KTVSZAM AS ktv, P.EVESDIJ AS evesdij, P.TERHKEZD AS tol, P.TERHVEGE AS ig,"
            " P.JUTTIPUS AS juttipus, U.UKKOD AS uk, G.id AS csoport,"
            " CASE WHEN COALESCE(R.JutalekAlap, 0) = 0 THEN P.JUTALAP ELSE P.OSSZEG END AS alap,"
            " CASE WHEN P.JUTTIPUS = 1 THEN %2 ELSE %3 END AS szazalek"
            " FROM jutprinc P"
            " JOIN szerzek S ON S.\"Szerződéssorszám\" = P.\"SzerződésSorszáma\""
            " JOIN Uzkot U ON U.UKKOD = S.UZKOTO1"
            " JOIN d_csoport G ON G.id = U.ukhiercim AND G.tipus = 2"
            " JOIN biztosit B ON B.BiztKod = P.BIZTOSITO"
            " JOIN \"főbiztosító\" F ON F.\"RövidNév\" = B.\"Főbiztosító\""
            " JOIN D_CsoportJutSzBizt R ON R.CsoportKod = G.id AND R.FoBiztosito = F.ID"
            " AND R.ErvTol <= P.TERHKEZD AND (R.ErvIg IS NULL OR P.TERHKEZD <= R.ErvIg)"
            " LEFT JOIN modozat M ON M.ModKod = P.MODKOD"
            " WHERE P.zaras_id = ?"
            " AND NOT EXISTS (SELECT 1 FROM D_CsoportJutSzBizt R2 WHERE R2.CsoportKod = R.CsoportKod"
            " AND R2.FoBiztosito = R.FoBiztosito AND R2.ErvTol <= P.TERHKEZD"
            " AND (R2.ErvIg IS NULL OR P.TERHKEZD <= R2.ErvIg)"
            " AND (R2.ErvTol > R.ErvTol OR (R2.ErvTol = R.ErvTol AND R2.ID > R.ID)))"
            " AND NOT EXISTS (SELECT 1 FROM Jutalek J WHERE J.\"JPriSorszám\" = P.\"Sorszám\""
            " AND J.CsoportKod IS NOT NULL)"
            ") X WHERE X.szazalek IS NOT NULL AND X.szazalek <> 0 AND X.alap IS NOT NULL")
            .arg(c.dialect().today(), kulcsSzerint("CascoSzazal", "KGFBSzazal", "LakasSzazal"),
                 kulcsSzerint("CascoFentSz", "KGFBFentSz", "LakasFentSz"));
    db::Transaction t(c);
    // The closing's number is bound three times, in text order: for the period end that becomes
    // JuKifDat, for the stored zaras_id, and for the filter on received rows.
    c.execute(sql, {zarasId, zarasId, zarasId});
    t.commit();
    return {};
}

// The procedures read their arguments by position, so the names listed here must keep the order of
// those indexes; a name put in the middle shifts the ones after it.
void registerGroupCommissionProcedures() {
    using db::Procedures;
    Procedures::define(QStringLiteral("D_CsoportJutFelt"), {QStringLiteral("@zaras_id")}, D_CsoportJutFelt);
    Procedures::define(
        QStringLiteral("D_CsoportJutSzazalekok1"),
        {QStringLiteral("@CsoportKod"), QStringLiteral("@FoBiztosito"), QStringLiteral("@ErvTol")},
        D_CsoportJutSzazalekok1);
    Procedures::define(
        QStringLiteral("D_CsoportJutSzazalekok2"),
        {QStringLiteral("@CsoportKod"), QStringLiteral("@CascoSzazal"), QStringLiteral("@KGFBSzazal"),
         QStringLiteral("@ErvTol"), QStringLiteral("@FoBiztosito"), QStringLiteral("@CascoFentSz"),
         QStringLiteral("@KGFBFentSz"), QStringLiteral("@BefolytJutalekos"), QStringLiteral("@LakasSzazal"),
         QStringLiteral("@LakasFentSz"), QStringLiteral("@JutalekAlap")},
        D_CsoportJutSzazalekok2);
}

}  // namespace kelvora::commission::structures
