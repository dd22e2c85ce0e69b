/*
 * Finds loaded items of kind '2' whose contract or fleet line started late enough to look new,
 * reads what such a contract has received, works out its expected binding commission and turns
 * chosen items to kind '1'. The contract and fleet line ids that the two lookups take come out of
 * the candidate rows as szerzid and b_szerzodesid. Both updates run in a job transaction under the
 * same job key and test for kind '2' again, so a list that has gone stale can't turn an item
 * twice.
 */
#include "commission/structures/bindingreview.h"

#include "commission/structures/structurejobs.h"
#include "common/rules/emptyvalue.h"
#include "common/rules/legacy.h"
#include "db/claim.h"
#include "db/connection.h"
#include "db/keylist.h"
#include "db/schema.h"

#include <QStringList>

namespace kelvora::commission::structures {

namespace {

// The holdings as the review reads them: every contract under its own policy number, and every
// fleet line under the line's inner policy number with the line's own start (the contract's when
// the line has none).
const QString kHoldings = QStringLiteral(
    "SELECT S.KTVSZAM AS ktvszam, S.KEZDET AS kezdet, B.BiztNeve AS biztneve, M.MODNEVE AS modneve, "
    "CAST(NULL AS INTEGER) AS b_szerzodesid, S.\"Szerződéssorszám\" AS szerzid, K.UKNEV AS ukneve1 "
    "FROM szerzek S LEFT JOIN biztosit B ON B.BiztKod = S.BIZTOSIT LEFT JOIN modozat M ON M.ModKod = "
    "S.MODOZAT LEFT JOIN Uzkot K ON K.UKKOD = S.UZKOTO1 WHERE S.KTVSZAM IS NOT NULL "
    "UNION ALL SELECT G.b_ktvszam, COALESCE(G.kezdet, S.KEZDET), B.BiztNeve, M.MODNEVE, G.id, "
    "S.\"Szerződéssorszám\", K.UKNEV FROM d_gepj_szerz G JOIN szerzek S ON S.\"Szerződéssorszám\" = G.szerz "
    "LEFT JOIN biztosit B ON B.BiztKod = S.BIZTOSIT LEFT JOIN modozat M ON M.ModKod = S.MODOZAT "
    "LEFT JOIN Uzkot K ON K.UKKOD = S.UZKOTO1 WHERE G.b_ktvszam IS NOT NULL");

// Exclusive limit on the start: 2039-12-31 still passes, 2040-01-01 doesn't.
const QDate kUpperBound(2040, 1, 1);

// Up to 15 significant digits without trailing zeros and with a decimal point in every locale:
// 12500.50 becomes 12500.5. From 1e15 upwards the 'g' format changes to exponents.
QString numberText(double v) {
    return QString::number(v, 'g', 15);
}

}  // namespace

// The columns named here are the ones the queries below read, so a query that starts to read
// another column of these tables needs it added here too.
void registerBindingReviewSchema() {
    using db::Schema;
    Schema::readsColumns(QStringLiteral("D_BiztJutalek"),
                         {QStringLiteral("id"), QStringLiteral("ktvszam"), QStringLiteral("fobiztkod"),
                          QStringLiteral("juttipus"), QStringLiteral("ugnev"), QStringLiteral("rendszam"),
                          QStringLiteral("jutalap"), QStringLiteral("jutszazal"), QStringLiteral("jutosszeg"),
                          QStringLiteral("ervtol"), QStringLiteral("ervig")});
    Schema::readsColumns(QStringLiteral("biztosit"), {QStringLiteral("BiztKod"), QStringLiteral("BiztNeve")});
    Schema::readsColumns(QStringLiteral("Uzkot"), {QStringLiteral("UKKOD"), QStringLiteral("UKNEV")});
    Schema::readsColumns(QStringLiteral("D_Zaras_idoszakok"),
                         {QStringLiteral("Zaras_ID"), QStringLiteral("IdoszakNev")});
    // What the review reads of the fleet lines and the modes (the contracts and the master data
    // own them; these stand-ins serve a program part without them).
    Schema::addProvisionalTable({QStringLiteral("modozat"),
                                 {QStringLiteral("ModKod INTEGER"), QStringLiteral("MODNEVE VARCHAR(255)"),
                                  QStringLiteral("modjutkpri DOUBLE PRECISION")}});
    // szerz joins the line to its contract, b_ktvszam is matched with the loaded item's policy
    // number, and edij is the premium calculatedBindingLabel() takes for a fleet line.
    Schema::addProvisionalTable(
        {QStringLiteral("d_gepj_szerz"),
         {QStringLiteral("id INTEGER"), QStringLiteral("szerz INTEGER"), QStringLiteral("kezdet DATE"),
          QStringLiteral("edij DOUBLE PRECISION"), QStringLiteral("b_ktvszam VARCHAR(50)")}});
}

// The join repeats an item for every holding that passes: a policy number found on one contract
// and two fleet lines gives three rows with the same id. A holding without any start is dropped
// even when no day is set, because comparing NULL with the upper bound is never true.
db::ResultSet bindingCandidates(db::Connection& conn, const BindingReviewFilter& f) {
    QString sql =
        QStringLiteral(
            "SELECT H.kezdet, H.biztneve, H.modneve, D.ktvszam, D.ugnev, D.rendszam, D.jutalap, "
            "D.jutszazal, D.jutosszeg, D.ervtol, D.ervig, D.id, H.b_szerzodesid, H.szerzid, H.ukneve1 "
            "FROM D_BiztJutalek D JOIN (") +
        kHoldings + QStringLiteral(") H ON H.ktvszam = D.ktvszam WHERE D.juttipus = '2' AND H.kezdet < ?");
    // Values are bound by position, so each one is appended together with its condition: upper
    // bound, then day, then insurer.
    QVariantList values{kUpperBound};
    // The comparison is strict: a contract starting on the given day itself isn't listed.
    if (f.after.isValid()) {
        sql += QStringLiteral(" AND H.kezdet > ?");
        values << f.after;
    }
    if (!f.insurer.isEmpty()) {
        sql += QStringLiteral(" AND D.fobiztkod = ?");
        values << f.insurer;
    }
    // The id comes last so that items of the same policy and start keep a steady order between
    // queries.
    sql += QStringLiteral(" ORDER BY ") + conn.dialect().orderByText(QStringLiteral("H.biztneve")) +
           QStringLiteral(", H.kezdet, D.ktvszam, D.id");
    conn.setCommandTimeout(0);
    return conn.query(sql, values);
}

// Both keys may come as grid text, so they are turned into numbers before binding. The inner join
// leaves out rows whose zaras_id matches no closing.
db::ResultSet receivedOnContract(db::Connection& conn, const QVariant& contract, const QVariant& fleetLine) {
    QString sql = QStringLiteral(
        "SELECT P.TERHKEZD AS terhkezd, P.TERHVEGE AS terhvege, P.JUTALAP AS jutalap, P.SZAZALEK AS "
        "szazalek, "
        "P.OSSZEG AS osszeg, P.JUTTIPUS AS juttipus, Z.IdoszakNev AS idoszaknev FROM jutprinc P "
        "JOIN D_Zaras_idoszakok Z ON Z.Zaras_ID = P.zaras_id WHERE P.\"SzerződésSorszáma\" = ?");
    QVariantList values{legacy::toInt32(legacy::val(contract.toString()))};
    // Zero or blank stands for the contract itself. No condition on FlottaID is added then, so
    // rows booked on the contract's fleet lines are included as well.
    if (!isZeroOrBlankValue(fleetLine)) {
        sql += QStringLiteral(" AND P.FlottaID = ?");
        values << legacy::toInt32(legacy::val(fleetLine.toString()));
    }
    // Newest is judged by the row's serial number, not by the dates of its period.
    sql += QStringLiteral(" ORDER BY P.\"Sorszám\" DESC");
    return conn.query(sql, values);
}

// Adds up the osszeg column, found by name so that the query's column order doesn't matter. Rows
// of 1200 and -200 give "1000 Ft".
QString receivedLabel(const db::ResultSet& received) {
    if (received.recordCount() == 0) return {};
    double sum = 0;
    const int col = received.fieldIndex(QStringLiteral("osszeg"));
    for (int i = 0; i < received.recordCount(); ++i) sum += legacy::toDouble(received.at(i, col));
    return QStringLiteral("A szerződésre eddig befolyt jutalék: ") + numberText(sum) + QStringLiteral(" Ft");
}

// Both queries return the premium first and the mode's percent second, so the code after them
// needn't know which one ran. A premium of 50000 with 12.5 percent reads "50000 * 12.5% = 6250";
// only the result is rounded, not the two factors.
std::optional<QString> calculatedBindingLabel(db::Connection& conn, const QVariant& contract,
                                              const QVariant& fleetLine) {
    const int serial = legacy::toInt32(legacy::val(contract.toString()));
    // A fleet line is looked up together with its contract, so a pair that doesn't belong together
    // finds no row and gives no label. The mode is left-joined: a contract without one still has a
    // row, with a NULL percent.
    const db::ResultSet row =
        !isZeroOrBlankValue(fleetLine)
            ? conn.query(QStringLiteral("SELECT G.edij, M.modjutkpri FROM d_gepj_szerz G JOIN szerzek S ON "
                                        "S.\"Szerződéssorszám\" = G.szerz LEFT JOIN modozat M ON M.ModKod = "
                                        "S.MODOZAT WHERE G.id = ? AND G.szerz = ?"),
                         {legacy::toInt32(legacy::val(fleetLine.toString())), serial})
            : conn.query(QStringLiteral("SELECT S.EDIJ, M.modjutkpri FROM szerzek S LEFT JOIN modozat M ON "
                                        "M.ModKod = S.MODOZAT WHERE S.\"Szerződéssorszám\" = ?"),
                         {serial});
    if (row.recordCount() == 0) return std::nullopt;
    const double premium = legacy::toDouble(row.at(0, 0));
    const double percent = legacy::toDouble(row.at(0, 1));
    return QStringLiteral("Kalkulált kötési jutalék: ") + numberText(premium) + QStringLiteral(" * ") +
           numberText(percent) + QStringLiteral("% = ") +
           numberText(legacy::roundHalfEven(premium * percent / 100.0));
}

QString itemQuestion(const QString& policy, const QString& amount) {
    return QStringLiteral("Átállíthatom a következő jutaléktételt kötésire?\nKötvényszám: ") + policy +
           QStringLiteral(" jutalék összeg: ") + amount;
}

QString bulkQuestion(const QString& dateText) {
    return QStringLiteral("Átállítható a ") + dateText +
           QStringLiteral("-nél későbbi szerződések jutaléka kötésire?");
}

namespace {
// One change of loaded items' kinds at a time: two workstations turning the same items count each once.
}  // namespace

// The test for kind '2' sits inside the UPDATE, so no separate read can go stale in between; a
// second call for the same item changes nothing and gives false.
bool setItemBinding(db::Connection& conn, int id) {
    db::JobTransaction t(conn, kBindingJob);
    const bool changed =
        conn.execute(
            QStringLiteral("UPDATE D_BiztJutalek SET juttipus = '1' WHERE id = ? AND juttipus = '2'"), {id}) >
        0;
    t.commit();
    return changed;
}

// Items turned since the list was made are skipped and not counted: ten ids of which three are
// already binding give 7. An id listed twice, as happens when an item has two holdings, still
// counts once, because its row no longer matches after the first change.
int setListedItemsBinding(db::Connection& conn, const QVector<int>& ids) {
    db::JobTransaction t(conn, kBindingJob);
    const int changed = db::executeForKeys(
        conn, QStringLiteral("UPDATE D_BiztJutalek SET juttipus = '1' WHERE juttipus = '2' AND %1"),
        QStringLiteral("id"), QVector<qint64>(ids.begin(), ids.end()));
    t.commit();
    return changed;
}

}  // namespace kelvora::commission::structures
