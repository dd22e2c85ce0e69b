/*
 * Reads, checks and stores the vehicles attached to a fleet contract, with the panel's fields
 * carried as texts in FleetLineFields. A row from flottaSorok becomes panel texts through
 * flottaMezokSorbol; on the way back flottaEllenorzes has to pass before flottaMentes, because the
 * save turns an unreadable date into null without complaint. flottaFigyelmeztetesek only reports
 * duplicate numbers and stops nothing. The save and the delete each run in their own transaction,
 * and an update first claims the row version the line was listed with.
 */
#include "contracts/editor/fleetlines.h"

#include "common/rules/legacy.h"
#include "common/rules/valuetext.h"
#include "db/connection.h"
#include "db/transaction.h"
#include "masterdata/insurerkeylock.h"

namespace kelvora::contracts {

namespace {

// Blank text gives a null that still has the date type, so the bound parameter stays a date. Text
// that cannot be parsed gives the same null, which is why the checks must come before the save.
QVariant datum(const QString& szoveg) {
    if (szoveg.trimmed().isEmpty()) return QVariant(QMetaType(QMetaType::QDate));
    const auto d = legacy::parseDate(szoveg);
    return d ? QVariant(*d) : QVariant(QMetaType(QMetaType::QDate));
}

// Blank does not count as a bad date here: storno and lejar may be left empty, and flottaHibasMezo
// tests the required start date for blankness itself.
bool rosszDatum(const QString& s) {
    return !s.trimmed().isEmpty() && !legacy::parseDate(s);
}

}  // namespace

// Both tables have an id column and s.* and g.* return both, so the line's own id and note are
// also selected under the names szid and szmegj. The line's id as second sort key keeps the order
// steady when a plate occurs twice.
db::ResultSet flottaSorok(db::Connection& conn, const QVariant& szerzodesKulcs) {
    return conn.query(
        QStringLiteral("SELECT s.id AS szid, s.megj AS szmegj, s.*, g.* FROM d_gepj_szerz s "
                       "INNER JOIN d_gepj g ON s.d_gepj = g.id WHERE s.szerz = ? ORDER BY g.rendszam, s.id"),
        {szerzodesKulcs.isNull() ? QVariant(-1) : szerzodesKulcs});
}

FleetLineFields flottaMezokSorbol(const db::ResultSet& rs, int sor) {
    FleetLineFields m;
    // The vehicle stays a raw value, since it is the picker's key and is bound again as it is on
    // saving; the other fields become texts for the boxes.
    m.jarmu = rs.at(sor, QStringLiteral("d_gepj"));
    m.edij = decimalPointText(rs.at(sor, QStringLiteral("edij")));
    m.kezdet = decimalPointText(rs.at(sor, QStringLiteral("kezdet")));
    m.storno = decimalPointText(rs.at(sor, QStringLiteral("storno")));
    m.onreszszaz = decimalPointText(rs.at(sor, QStringLiteral("onreszszaz")));
    m.onreszft = decimalPointText(rs.at(sor, QStringLiteral("onreszft")));
    m.lizingazon = decimalPointText(rs.at(sor, QStringLiteral("lizingazon")));
    m.lejar = decimalPointText(rs.at(sor, QStringLiteral("lejar")));
    // Read through the alias, so the note is the line's and cannot be taken from a vehicle column
    // of the same name.
    m.megj = decimalPointText(rs.at(sor, QStringLiteral("szmegj")));
    m.bKtvszam = decimalPointText(rs.at(sor, QStringLiteral("b_ktvszam")));
    return m;
}

// The prefix condition and the bounds both come from the dialect and belong together: the
// placeholders in the one are filled by the values of the other, so neither can be changed alone.
db::ResultSet jarmuKereses(db::Connection& conn, const QString& eleje) {
    return conn.query(QStringLiteral("SELECT id, rendszam FROM d_gepj WHERE ") +
                          conn.dialect().textPrefix(db::IndexedColumn{QStringLiteral("rendszam")}) +
                          QStringLiteral(" ORDER BY rendszam"),
                      db::Dialect::prefixBounds(eleje));
}

db::ResultSet jarmuAdatok(db::Connection& conn, const QVariant& id) {
    return conn.query(
        QStringLiteral("SELECT alvazszam, fajta, tipus, ertek, ccm, szszem, gyev, teherbiras, forghely "
                       "FROM d_gepj WHERE id = ?"),
        {id.isNull() ? QVariant(-1) : id});
}

db::ResultSet vehiclePlate(db::Connection& conn, const QVariant& id) {
    // A null id needs no replacement here, as an SQL comparison with null is not true for any row
    // and the result is simply empty.
    return conn.query(QStringLiteral("SELECT rendszam, id FROM d_gepj WHERE id = ?"), {id});
}

// The message is derived from the box flottaHibasMezo names, so the text shown and the box pointed
// to cannot disagree. A new check belongs there first, and here only if it needs its own wording.
std::optional<QString> flottaEllenorzes(const FleetLineFields& m) {
    const QString mezo = flottaHibasMezo(m);
    if (mezo.isEmpty()) return std::nullopt;
    if (mezo == QStringLiteral("CmbBoxRendszám")) return QStringLiteral("Gépjármű nincs megadva!");
    // The start date box can fail for two reasons; only a blank one gets this message, while an
    // unreadable date falls through to the general one below.
    if (mezo == QStringLiteral("TxtG_Kezd") && m.kezdet.trimmed().isEmpty())
        return QStringLiteral("Kezdete nincs megadva!");
    return QStringLiteral("Nem jó dátumot adott meg");
}

// The order decides which problem is reported first: vehicle, start, storno, then lejar. With no
// vehicle and a bad storno date, the vehicle is named.
QString flottaHibasMezo(const FleetLineFields& m) {
    if (m.jarmu.isNull() || m.jarmu.toString().isEmpty()) return QStringLiteral("CmbBoxRendszám");
    if (m.kezdet.trimmed().isEmpty() || rosszDatum(m.kezdet)) return QStringLiteral("TxtG_Kezd");
    if (rosszDatum(m.storno)) return QStringLiteral("TxtG_storno");
    if (rosszDatum(m.lejar)) return QStringLiteral("TxtG_Lejarat");
    return {};
}

QStringList flottaFigyelmeztetesek(db::Connection& conn, const FleetLineFields& m, const QVariant& sajatId) {
    QStringList out;
    const QString b = m.bKtvszam.trimmed();
    if (b.isEmpty()) return out;
    // A new line has no id yet. Binding null would make "id <> ?" untrue for every row and hide
    // all duplicates, so -1 is used to exclude nothing.
    const QVariant sajat = sajatId.isNull() ? QVariant(-1) : sajatId;
    if (conn.scalar(QStringLiteral("SELECT COUNT(*) FROM d_gepj_szerz WHERE b_ktvszam = ? AND id <> ?"),
                    {b, sajat})
            .toInt() > 0)
        out << QStringLiteral("Már van ilyen belső kötvényszám!");
    // Contracts are counted without leaving any out, so both warnings can appear for the same
    // number.
    if (conn.scalar(QStringLiteral("SELECT COUNT(*) FROM szerzek WHERE KTVSZAM = ?"), {b}).toInt() > 0)
        out << QStringLiteral("Már van ilyen kötvényszám!");
    return out;
}

db::VersionedRow flottaSorVerzio(const QVariant& id) {
    return {QStringLiteral("d_gepj_szerz"),
            {QStringLiteral("id")},
            {id},
            QStringLiteral("%1 számú szerződéses gépjármű").arg(id.toString())};
}

QVariant flottaMentes(db::Connection& conn, const QVariant& szerzodesKulcs,
                      const db::Versioned<FleetLineFields>& sor, const QVariant& id) {
    const FleetLineFields& m = sor.record;
    db::Transaction tx(conn);
    // Claimed inside the transaction and before the write, so a line changed elsewhere since it
    // was listed stops the save before anything is stored. A new line has no version to claim.
    if (!id.isNull()) db::claimRowVersion(conn, flottaSorVerzio(id), sor.version);
    QVariant kulcs = id;
    // Both statements below take these eleven values in this order, with the id appended as the
    // twelfth. A column added here must be added at the same place in both.
    const QVariantList ertekek{szerzodesKulcs,
                               m.jarmu,
                               legacy::valDecimalComma(m.edij),
                               datum(m.kezdet),
                               datum(m.storno),
                               legacy::valDecimalComma(m.onreszszaz),
                               legacy::valDecimalComma(m.onreszft),
                               m.lizingazon,
                               datum(m.lejar),
                               m.megj,
                               m.bKtvszam};
    if (id.isNull()) {
        // The lock must be held before the highest id is read; otherwise two workstations could
        // read the same maximum and insert the same id. With 41 as the highest the new line gets
        // 42, and an empty table gives 1.
        masterdata::ujKulcsZarolas(conn, QStringLiteral("d_gepj_szerz"));
        kulcs = conn.scalar(QStringLiteral("SELECT COALESCE(MAX(id), 0) + 1 FROM d_gepj_szerz")).toInt();
        conn.execute(
            QStringLiteral(
                "INSERT INTO d_gepj_szerz (szerz, d_gepj, edij, kezdet, storno, onreszszaz, onreszft, "
                "lizingazon, lejar, megj, b_ktvszam, id) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            ertekek + QVariantList{kulcs});
    } else {
        conn.execute(
            QStringLiteral("UPDATE d_gepj_szerz SET szerz = ?, d_gepj = ?, edij = ?, kezdet = ?, storno = ?, "
                           "onreszszaz = ?, onreszft = ?, lizingazon = ?, lejar = ?, megj = ?, b_ktvszam = ? "
                           "WHERE id = ?"),
            ertekek + QVariantList{id});
    }
    tx.commit();
    return kulcs;
}

void flottaTorles(db::Connection& conn, const QVariant& id) {
    db::Transaction tx(conn);
    conn.execute(QStringLiteral("DELETE FROM d_gepj_szerz WHERE id = ?"), {id});
    tx.commit();
}

QString flottaTorlesKerdes() {
    return QStringLiteral("Biztos, hogy törölni akarja a szerződéshez rögzített autót?");
}

// Both conditions must hold for the text to be changed: in mode 1 with a new contract "abc1234"
// becomes "ABC123", while in another mode or for an existing contract it is returned untouched.
QString rendszamIgazit(const QString& szoveg, int szerkesztoMod, bool ujSzerzodes) {
    if (szerkesztoMod != 1 || !ujSzerzodes) return szoveg;
    return szoveg.toUpper().left(6);
}

QString alvazszamIgazit(const QString& szoveg) {
    return szoveg.toUpper();
}

// The second flag needs an open contract as well as a line, so rows left in the list do not enable
// modifying when no contract is shown.
FleetButtons flottaGombok(bool szerzodesMegnyitva, bool vanSor) {
    return {szerzodesMegnyitva, szerzodesMegnyitva && vanSor};
}

}  // namespace kelvora::contracts
