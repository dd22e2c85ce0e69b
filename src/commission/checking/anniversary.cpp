/*
 * Compares the commission a contract should have given with what was received over a range of
 * closings, and keeps the differences raised as complaints. The two checks build one SQL statement
 * each and return contracts whose difference exceeds the tolerance; itemisedReceived breaks the
 * received sum down, and recordComplaint stores an item, which the acquisition check then leaves
 * out for the same range. The remaining queries supply premiums, insurers, modes and closings.
 * registerAnniversarySchema declares the complaint table, its key and the premium view that these
 * statements rely on.
 */
#include "commission/checking/anniversary.h"

#include "commission/calculation/commissioncalc.h"
#include "commission/checking/historyschema.h"
#include "common/rules/legacy.h"
#include "db/connection.h"
#include "db/procedures.h"
#include "db/schema.h"

namespace kelvora::commission::checking {

using calculation::CalculatedSql;
using calculation::calculatedSql;

namespace {

// The commission base of the first contract year (D_JutalekAlap): the annual premium; for a
// contract cancelled within the year (fewer than 365 days after its start), the calculated base of
// the span from its start to its cancellation, the premium spread over the whole 30-day months it
// ran. A span of 365 days or more counts twelve months, the whole premium, so the cancellation
// date alone decides; a cancellation on or before the start gives no base.
QString firstYearBase(const db::Dialect& d) {
    const QString napok = d.daysBetween(QStringLiteral("s.KEZDET"), QStringLiteral("s.storno"));
    // Only the base of the result is used; the type '1' and the two zero rates merely fill the
    // parameters of the rate and amount.
    const CalculatedSql kalk =
        calculatedSql(d, QStringLiteral("s.KEZDET"), QStringLiteral("s.storno"), QStringLiteral("s.EDIJ"),
                      QStringLiteral("'1'"), QStringLiteral("0"), QStringLiteral("0"));
    // With a premium of 120000, cancellation after 100 days counts 3 months and gives 30000, and
    // after 10 days it counts none and gives 0. A span of 364 days already rounds to 12 months, so
    // the base does not jump at the 365-day limit. The inner test stops a cancellation before the
    // start from producing a negative base.
    return QStringLiteral(
               "CASE WHEN s.storno IS NOT NULL AND %1 < 365 THEN CASE WHEN %1 <= 0 THEN 0 ELSE %2 END "
               "ELSE s.EDIJ END")
        .arg(napok, kalk.base);
}

// Accepts a date as a date, a timestamp or text, whichever the query delivers. Text such as
// "2013-01-15 00:00:00" is cut to its first ten characters and becomes "2013.01.15"; null becomes
// an empty text.
QVariant dateTextOf(const QVariant& v) {
    if (v.isNull()) return QString();
    if (v.metaType().id() == QMetaType::QDate) return legacy::dateText(v.toDate());
    if (v.metaType().id() == QMetaType::QDateTime) return legacy::dateText(v.toDateTime().date());
    return v.toString().left(10).replace(QLatin1Char('-'), QLatin1Char('.'));
}

// The received commission of the contract in the closings of the range (bound: A, B).
const char* const kReceivedInRange =
    "COALESCE((SELECT SUM(j.OSSZEG) FROM jutprinc j WHERE j.\"SzerződésSorszáma\" = s.\"Szerződéssorszám\" "
    "AND j.zaras_id BETWEEN ? AND ?), 0)";

}  // namespace

// In a newest-first list such as closingPeriods returns, a later period has a smaller position.
// Going back 11 positions spans twelve periods, both ends included: 15 gives 4. Where fewer than
// eleven newer periods exist, the range ends at the newest, position 0.
int lastPeriodPosition(int first) {
    return first <= 11 ? 0 : first - 11;
}

// Takes the first seven characters as year and month, so a name beginning with "2013.01" gives 1
// January 2013. A name that does not parse gives an invalid QDate, which the caller has to test
// for.
QDate periodFirstDay(const QString& idoszakNev) {
    const auto d = legacy::parseDate(idoszakNev.left(7) + QStringLiteral(".01"));
    return d ? *d : QDate();
}

// The same factors stand in the CASE of acquisitionCheck's SQL; the two have to be changed
// together. Null and non-numeric values count as 1.
double baseKindFactor(const QVariant& modjalpri) {
    if (modjalpri.isNull() || !legacy::isNumeric(modjalpri)) return 1.0;
    const double v = legacy::toDouble(modjalpri);
    return v == 6 ? 0.9 : v == 7 ? 0.85 : 1.0;
}

// The inner query b works out the base and the received sum, c adds the commission, and the
// outermost WHERE compares them, because a select alias cannot be used in the WHERE of its own
// level. A base of 100000 at 50 percent with kind 6 gives 45000. A contract with nothing received
// counts as 0 and can be listed, while one whose commission comes out null drops out of the
// comparison.
db::ResultSet acquisitionCheck(db::Connection& conn, const AnniversaryFilter& f) {
    const db::Dialect& d = conn.dialect();
    const QString sql =
        QStringLiteral(
            "SELECT c.ktvszam, c.kezdet, c.edij, c.modjutkpri, c.Jutalek, c.KapottJut, c.SzerzID, c.Storno "
            "FROM ("
            "SELECT b.*, ROUND(CAST(b.edij * b.modjutkpri / 100 * CASE b.jalpri WHEN 6 THEN 0.9 WHEN 7 THEN "
            "0.85 "
            "ELSE 1 END AS NUMERIC), 0) AS Jutalek FROM ("
            "SELECT s.KTVSZAM AS ktvszam, s.KEZDET AS kezdet, %1 AS edij, m.MODJUTKPRI AS modjutkpri, "
            "m.MODJALPRI AS jalpri, %2 AS KapottJut, s.\"Szerződéssorszám\" AS SzerzID, s.storno AS Storno "
            "FROM szerzek s JOIN Modozat m ON m.ModKod = s.modozat "
            "WHERE %3 = ? AND s.KEZDET > ? AND s.KEZDET < ? AND s.modozat = ? AND NOT EXISTS (SELECT 1 FROM "
            "D_JutReklamacio r WHERE r.SzerzID = s.\"Szerződéssorszám\" AND r.IdoszakKezd = ? AND "
            "r.IdoszakVege = ?)"
            ") b) c WHERE ABS(c.Jutalek - c.KapottJut) > ? LIMIT %4")
            .arg(firstYearBase(d), QString::fromUtf8(kReceivedInRange),
                 d.month(QStringLiteral("s.EvforduloDatum")))
            .arg(kAnniversaryListLimit);
    // The values follow the order of the question marks in the finished text: the received sum
    // sits in the select list, so its two closings come first. Both start limits are exclusive: a
    // first day of 2013.01.01 admits starts after 2012.07.01 and before 2013.02.01.
    return conn.query(
        sql, {f.elsoIdoszak, f.utolsoIdoszak, f.honap, f.elsoNap.addMonths(-6), f.elsoNap.addMonths(1),
              f.modozat, f.elsoIdoszak, f.utolsoIdoszak, kAnniversaryTolerance});
}

// Takes contracts that started before the range's first day and were not cancelled by then. Items
// already recorded as complaints are not filtered out, so a listed contract may have one.
db::ResultSet maintenanceCheck(db::Connection& conn, const AnniversaryFilter& f) {
    const db::Dialect& d = conn.dialect();
    const QString sql =
        QStringLiteral(
            "SELECT c.ktvszam, c.kezdet, c.edij, c.MODFENPRI, c.Jutalek, c.KapottJut, c.SzerzID, c.Storno "
            "FROM ("
            "SELECT s.KTVSZAM AS ktvszam, s.KEZDET AS kezdet, %1 AS edij, m.MODFENPRI AS MODFENPRI, "
            "ROUND(CAST(s.EDIJ * m.MODFENPRI / 100 AS NUMERIC), 0) AS Jutalek, %2 AS KapottJut, "
            "s.\"Szerződéssorszám\" AS SzerzID, s.storno AS Storno "
            "FROM szerzek s JOIN Modozat m ON m.ModKod = s.modozat "
            "WHERE %3 = ? AND s.KEZDET < ? AND s.modozat = ? AND (s.storno > ? OR s.storno IS NULL)"
            ") c WHERE ABS(c.Jutalek - c.KapottJut) > ? LIMIT %4")
            .arg(firstYearBase(d), QString::fromUtf8(kReceivedInRange),
                 d.month(QStringLiteral("s.EvforduloDatum")))
            .arg(kAnniversaryListLimit);
    // The first day is bound twice, once as the limit for the start and once for the cancellation.
    return conn.query(sql, {f.elsoIdoszak, f.utolsoIdoszak, f.honap, f.elsoNap, f.modozat, f.elsoNap,
                            kAnniversaryTolerance});
}

// Lines of one closing that differ only in base or amount are merged into one row, so a booking of
// 1000 and its correction of -1000 show as a single row with amount 0. Both closings of the range
// are included.
db::ResultSet itemisedReceived(db::Connection& conn, qint64 szerzodes, qint64 elso, qint64 utolso) {
    return conn.query(
        QStringLiteral(
            "SELECT j.KTVSZAM AS ktvszam, j.EVESDIJ AS evesdij, SUM(j.JUTALAP) AS jutalap, j.SZAZALEK AS "
            "szazalek, "
            "SUM(j.OSSZEG) AS osszeg, j.JUTTIPUS AS juttipus, j.\"SzerződésSorszáma\" AS "
            "\"Szerződéssorszáma\", "
            "j.TERHKEZD, j.TERHVEGE, z.IdoszakNev, j.zaras_id FROM jutprinc j "
            "JOIN D_Zaras_idoszakok z ON z.Zaras_ID = j.zaras_id "
            "WHERE j.\"SzerződésSorszáma\" = ? AND j.zaras_id BETWEEN ? AND ? "
            "GROUP BY j.KTVSZAM, j.EVESDIJ, j.SZAZALEK, j.JUTTIPUS, j.\"SzerződésSorszáma\", j.TERHKEZD, "
            "j.TERHVEGE, z.IdoszakNev, j.zaras_id ORDER BY j.zaras_id"),
        {szerzodes, elso, utolso});
}

// Returns true only when a row was inserted. For a contract and range already recorded, the first
// complaint stays unchanged and the result is false. A new complaint starts with Statusz 0.
bool recordComplaint(db::Connection& conn, const Complaint& c, const QVariant& felhasznalo) {
    return conn.execute(
               QStringLiteral(
                   "INSERT INTO D_JutReklamacio (Felhasznalo, RogzDat, SzerzID, Ktvszam, IdoszakKezd, "
                   "IdoszakVege, SzamoltJut, KapottJut, Statusz, EvesDij, VartJutSz) "
                   "VALUES (?, %1, ?, ?, ?, ?, ?, ?, 0, ?, ?) "
                   "ON CONFLICT (SzerzID, IdoszakKezd, IdoszakVege) DO NOTHING")
                   .arg(conn.dialect().now()),
               {felhasznalo, c.szerzodes, c.ktvszam, c.elsoIdoszak, c.utolsoIdoszak, c.szamolt, c.kapott,
                c.evesDij, c.vartSzazalek}) > 0;
}

// The closings table is joined twice, once for each end of the range, and IdoszakKezd and
// IdoszakVege come back as period names, not ids. Both are inner joins, so a complaint appears
// only if both closings exist. Elteres is positive when too little was received: 45000 calculated
// and 40000 received give 5000.
db::ResultSet complaintList(db::Connection& conn) {
    return conn.query(QStringLiteral(
        "SELECT r.id AS ID, r.Felhasznalo, r.RogzDat, r.SzerzID, r.Ktvszam AS ktvszam, k.IdoszakNev AS "
        "IdoszakKezd, "
        "v.IdoszakNev AS IdoszakVege, r.SzamoltJut, r.KapottJut, r.Statusz, r.EvesDij, r.VartJutSz, "
        "r.SzamoltJut - r.KapottJut AS Elteres FROM D_JutReklamacio r "
        "JOIN D_Zaras_idoszakok k ON k.Zaras_ID = r.IdoszakKezd "
        "JOIN D_Zaras_idoszakok v ON v.Zaras_ID = r.IdoszakVege ORDER BY r.id DESC"));
}

db::ResultSet premiumHistory(db::Connection& conn, qint64 szerzodes) {
    const db::ResultSet rs = conn.query(
        QStringLiteral("SELECT szerzid, ErvenyesKezdete, ErvenyesVege, evesdij FROM D_szerz_evesdij "
                       "WHERE szerzid = ? ORDER BY ErvenyesKezdete"),
        {szerzodes});
    QVector<QVector<QVariant>> rows = rs.rows();
    // Columns 1 and 2 are the two validity dates, found by position, so the select list must keep
    // its order. The latest premium has no successor, and its end becomes an empty text.
    for (auto& r : rows)
        for (int c : {1, 2}) r[c] = dateTextOf(r[c]);
    return db::ResultSet(rs.fields(), rows);
}

// Deletes from the table beneath the D_szerz_evesdij view. The view derives each end from the next
// start, so no neighbouring record needs changing: with premiums from 2012, 2013 and 2014,
// removing the middle one lets the first run until 2014.
void deleteAnnualPremium(db::Connection& conn, qint64 szerzodes, const QDate& kezdete) {
    conn.execute(QStringLiteral("DELETE FROM SzerzodesEvesdij WHERE SzerzID = ? AND ErvenyesKezdete = ?"),
                 {szerzodes, kezdete});
}

// EXISTS returns an insurer once however many modes it has, where a join would repeat it; insurers
// without modes are left out.
db::ResultSet insurersWithModes(db::Connection& conn) {
    return conn.query(
        QStringLiteral(
            "SELECT b.BiztKod AS biztkod, b.BiztNeve AS Biztneve FROM Biztosit b WHERE EXISTS (SELECT 1 FROM "
            "Modozat m WHERE m.MODBIZT = b.BiztKod) ORDER BY ") +
        conn.dialect().orderByText(QStringLiteral("b.BiztNeve")));
}

db::ResultSet insurerModes(db::Connection& conn, qint64 biztKod) {
    return conn.query(
        QStringLiteral(
            "SELECT ModKod AS modkod, MODNEVE AS modneve FROM Modozat WHERE MODBIZT = ? ORDER BY ") +
            conn.dialect().orderByText(QStringLiteral("MODNEVE")),
        {biztKod});
}

// Ordered by descending id, the same id the checks compare in their BETWEEN ranges.
db::ResultSet closingPeriods(db::Connection& conn) {
    return conn.query(
        QStringLiteral("SELECT Zaras_ID, IdoszakNev FROM D_Zaras_idoszakok ORDER BY Zaras_ID DESC"));
}

void registerAnniversarySchema() {
    using db::Schema;
    registerCommissionHistorySchema();  // the annual-premium records
    // One complaint per contract and period range; the key makes a second recording of the same
    // item a no-op on every workstation.
    Schema::addTable(
        {QStringLiteral("D_JutReklamacio"),
         {QStringLiteral("id IDENTITY"), QStringLiteral("Felhasznalo INTEGER"),
          QStringLiteral("RogzDat TIMESTAMP"), QStringLiteral("SzerzID INTEGER"),
          QStringLiteral("Ktvszam VARCHAR(50)"), QStringLiteral("IdoszakKezd INTEGER"),
          QStringLiteral("IdoszakVege INTEGER"), QStringLiteral("SzamoltJut DOUBLE PRECISION"),
          QStringLiteral("KapottJut DOUBLE PRECISION"), QStringLiteral("Statusz INTEGER"),
          QStringLiteral("EvesDij DOUBLE PRECISION"), QStringLiteral("VartJutSz DOUBLE PRECISION")}});
    // recordComplaint names exactly these three columns in its ON CONFLICT clause, and the
    // database rejects that clause without a matching unique index. A change to the columns has to
    // be made in both places.
    Schema::addIndex(
        {QStringLiteral("ux_d_jutreklamacio_tetel"),
         QStringLiteral("D_JutReklamacio"),
         {QStringLiteral("SzerzID"), QStringLiteral("IdoszakKezd"), QStringLiteral("IdoszakVege")},
         false,
         true});
    Schema::readsColumns(QStringLiteral("Biztosit"), {QStringLiteral("BiztKod"), QStringLiteral("BiztNeve")});
    Schema::readsColumns(
        QStringLiteral("SzerzodesEvesdij"),
        {QStringLiteral("SzerzID"), QStringLiteral("EvesDij"), QStringLiteral("ErvenyesKezdete")});
    // Each recorded premium with the day its successor takes over.
    Schema::addView(
        QStringLiteral("D_szerz_evesdij"),
        QStringLiteral("SELECT e.SzerzID AS szerzid, e.ErvenyesKezdete AS ErvenyesKezdete, "
                       "(SELECT MIN(n.ErvenyesKezdete) FROM SzerzodesEvesdij n WHERE n.SzerzID = e.SzerzID "
                       "AND n.ErvenyesKezdete > e.ErvenyesKezdete) AS ErvenyesVege, e.EvesDij AS evesdij "
                       "FROM SzerzodesEvesdij e"));
    // The complaint list report prints the recorded complaints.
    db::Procedures::define(QStringLiteral("D_JutReklamacio_SP"), {},
                           [](db::Connection& conn, QVariantList&) { return complaintList(conn); });
}

}  // namespace kelvora::commission::checking
