/*
 * Supplies the data of the per-contract check from the database. A client key leads to the
 * contract list and its picker rows, and a contract key leads to the schedule input and to the
 * received sums. Rows are read by column position, so the order of a SELECT list and the indexes
 * that read it must change together. The helpers turn loosely typed cells into numbers and dates,
 * with an empty result for what cannot be read. The registration at the end names the columns
 * these queries use.
 */
#include "commission/checking/contractcheck.h"

#include "common/rules/legacy.h"
#include "db/connection.h"
#include "db/schema.h"

namespace kelvora::commission::checking {

namespace {

// Null and non-numeric text both give nothing, so a caller can tell a missing value from a real 0
// and choose its own default.
std::optional<double> checkedNumber(const QVariant& v) {
    if (v.isNull() || !legacy::isNumeric(v)) return std::nullopt;
    return legacy::toDouble(v);
}

// Drivers may deliver a date as a date, a timestamp or text. Null and unreadable text give an
// invalid date, so callers test isValid() instead of handling an error.
QDate dateOf(const QVariant& v) {
    if (v.isNull()) return {};
    if (v.metaType().id() == QMetaType::QDateTime) return v.toDateTime().date();
    if (v.metaType().id() == QMetaType::QDate) return v.toDate();
    const auto d = legacy::parseDate(v.toString());
    return d ? *d : QDate();
}

// Keeps the time of day where there is one; a plain date becomes midnight at the start of that
// day.
QDateTime dateTimeOf(const QVariant& v) {
    if (v.isNull()) return {};
    if (v.metaType().id() == QMetaType::QDateTime) return v.toDateTime();
    if (v.metaType().id() == QMetaType::QDate) return QDateTime(v.toDate(), QTime(0, 0));
    const auto d = legacy::parseDateTime(v.toString());
    return d ? *d : QDateTime();
}

}  // namespace

// The inner join leaves out a contract whose mode has no row. COALESCE is needed because a single
// null would make the whole joined text null: policy number "A1" without a plate and with mode "X"
// gives "A1 -  - X".
db::ResultSet clientCheckContracts(db::Connection& conn, qint64 ugyfelKod, int setErtek26) {
    // A column name cannot be a bound parameter, so it is put into the text; it is one of these
    // two literals, while the client key is bound.
    const QString modNev = setErtek26 != 0 ? QStringLiteral("m.MODROVNEV") : QStringLiteral("m.MODNEVE");
    return conn.query(
        QStringLiteral("SELECT COALESCE(s.KTVSZAM, '') || ' - ' || COALESCE(s.RENDSZAM, '') || ' - ' || "
                       "COALESCE(%1, '') AS szoveg, s.\"Szerződéssorszám\" AS sorszam, s.KEZDET AS kezdet, "
                       "s.storno AS storno FROM szerzek s JOIN Modozat m ON s.modozat = m.ModKod "
                       "WHERE s.SZERZODO = ? OR s.BIZTOTT = ?")
            .arg(modNev),
        {ugyfelKod, ugyfelKod});
}

QVector<QVector<QVariant>> clientContractPickerRows(const db::ResultSet& contracts) {
    QVector<QVector<QVariant>> sorok;
    for (int i = 0; i < contracts.recordCount(); ++i)
        sorok.append({contracts.at(i, 0).toString() + QLatin1Char(' '),
                      QString::number(contracts.at(i, 1).toLongLong()),
                      legacy::dateText(dateOf(contracts.at(i, 2))),
                      legacy::dateText(dateOf(contracts.at(i, 3)))});
    return sorok;
}

std::optional<ExpectedScheduleInput> contractScheduleInput(db::Connection& conn, qint64 szerzodes,
                                                           const QDate& today) {
    // The current time is read in the same row (column 9), so a running contract ends by the
    // server's clock and not by the workstation's.
    const db::ResultSet rs = conn.query(
        QStringLiteral("SELECT s.KEZDET, s.EDIJ, s.FIZUTEM, s.storno, s.\"JutÉrvKezd\", m.MODJUTKPRI, "
                       "m.ModKotUt, m.ModFentUt, m.MODFENPRI, %1 AS most FROM szerzek s "
                       "JOIN Modozat m ON m.ModKod = s.modozat WHERE s.\"Szerződéssorszám\" = ?")
            .arg(conn.dialect().now()),
        {szerzodes});
    if (rs.recordCount() == 0) return std::nullopt;
    ExpectedScheduleInput in;
    in.kezdet = dateOf(rs.at(0, 0));
    const auto edij = checkedNumber(rs.at(0, 1));
    // Without a start there is no first period and without a premium no base, so the whole input
    // is refused. A missing frequency or rate is not a reason to refuse.
    if (!in.kezdet.isValid() || !edij) return std::nullopt;
    in.edij = *edij;
    if (const auto f = checkedNumber(rs.at(0, 2))) in.fizutem = int(*f);
    const QDate storno = dateOf(rs.at(0, 3));
    // A termination counts from midnight of its day, and the schedule wants period starts strictly
    // before the end. With a termination on 2024.03.01, a period starting that day is therefore no
    // longer expected.
    in.vege = storno.isValid() ? QDateTime(storno, QTime(0, 0)) : dateTimeOf(rs.at(0, 9));
    const QDate j = dateOf(rs.at(0, 4));
    in.jutErvKezd = j.isValid() ? j : in.kezdet;
    in.kotesiSzazalek = checkedNumber(rs.at(0, 5));
    // Empty rules become 0 here, which the schedule reads as one acquisition row for the whole
    // first year and, for fentUt, as maintenance rows being due.
    in.kotUt = int(checkedNumber(rs.at(0, 6)).value_or(0));
    in.fentUt = int(checkedNumber(rs.at(0, 7)).value_or(0));
    in.fenntartasiSzazalek = checkedNumber(rs.at(0, 8));
    in.ma = today;
    return in;
}

// The inner join on the closing leaves out received rows that have none. Amounts are summed per
// group, so a booking and its reversal with equal keys show as one row of 0.
db::ResultSet receivedByPeriod(db::Connection& conn, qint64 szerzodes) {
    db::ResultSet rs = conn.query(
        QStringLiteral(
            "SELECT z.IdoszakNev, j.MODKOD, j.KTVSZAM, j.EVESDIJ, j.SZAZALEK, SUM(j.OSSZEG) AS osszeg, "
            "j.TERHKEZD, j.TERHVEGE, j.JUTTIPUS, SUM(j.JUTALAP) AS jutalap FROM jutprinc j "
            "JOIN D_Zaras_idoszakok z ON z.Zaras_ID = j.zaras_id WHERE j.\"SzerződésSorszáma\" = ? "
            "GROUP BY j.MODKOD, j.KTVSZAM, j.EVESDIJ, j.SZAZALEK, j.TERHKEZD, j.TERHVEGE, j.JUTTIPUS, "
            "z.IdoszakNev ORDER BY j.TERHKEZD, j.TERHVEGE DESC"),
        {szerzodes});
    // The periods as the grid shows them, the first ten characters being "yyyy.mm.dd".
    QVector<QVector<QVariant>> rows = rs.rows();
    // Columns 6 and 7 are TERHKEZD and TERHVEGE. They become text after the query, so the sorting
    // is still done on the database values; a null turns into an empty text.
    for (auto& r : rows)
        for (int c : {6, 7})
            r[c] = r[c].isNull() ? QVariant(QString()) : QVariant(legacy::dateText(dateOf(r[c])));
    return db::ResultSet(rs.fields(), rows);
}

void registerContractCheckSchema() {
    using db::Schema;
    // Stand-ins, in the contract register's types, for a program part without the register.
    Schema::addProvisionalTable(
        {QStringLiteral("szerzek"),
         {QStringLiteral("KTVSZAM VARCHAR(50)"), QStringLiteral("RENDSZAM VARCHAR(20)"),
          QStringLiteral("modozat INTEGER"), QStringLiteral("KEZDET DATE"), QStringLiteral("storno DATE"),
          QStringLiteral("JutÉrvKezd DATE"), QStringLiteral("EvforduloDatum DATE"),
          QStringLiteral("SZERZODO INTEGER"), QStringLiteral("BIZTOTT INTEGER")}});
    // These lists cover the columns named in the queries above; keep them in step when a query
    // starts to read another one.
    Schema::readsColumns(
        QStringLiteral("szerzek"),
        {QStringLiteral("Szerződéssorszám"), QStringLiteral("KEZDET"), QStringLiteral("modozat"),
         QStringLiteral("EDIJ"), QStringLiteral("FIZUTEM"), QStringLiteral("storno"),
         QStringLiteral("JutÉrvKezd"), QStringLiteral("KTVSZAM"), QStringLiteral("RENDSZAM"),
         QStringLiteral("SZERZODO"), QStringLiteral("BIZTOTT"), QStringLiteral("EvforduloDatum")});
    Schema::readsColumns(
        QStringLiteral("Modozat"),
        {QStringLiteral("ModKod"), QStringLiteral("MODNEVE"), QStringLiteral("MODROVNEV"),
         QStringLiteral("MODBIZT"), QStringLiteral("MODJUTKPRI"), QStringLiteral("MODFENPRI"),
         QStringLiteral("MODJALPRI"), QStringLiteral("ModKotUt"), QStringLiteral("ModFentUt")});
    Schema::readsColumns(
        QStringLiteral("jutprinc"),
        {QStringLiteral("SzerződésSorszáma"), QStringLiteral("MODKOD"), QStringLiteral("KTVSZAM"),
         QStringLiteral("EVESDIJ"), QStringLiteral("SZAZALEK"), QStringLiteral("OSSZEG"),
         QStringLiteral("JUTALAP"), QStringLiteral("TERHKEZD"), QStringLiteral("TERHVEGE"),
         QStringLiteral("JUTTIPUS"), QStringLiteral("zaras_id")});
    // The closing periods belong to the period closing; until it is part of the program these are
    // the columns the checks read.
    Schema::addProvisionalTable(
        {QStringLiteral("D_Zaras_idoszakok"),
         {QStringLiteral("Zaras_ID INTEGER"), QStringLiteral("IdoszakNev VARCHAR(100)")}});
}

}  // namespace kelvora::commission::checking
