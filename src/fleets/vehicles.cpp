/*
 * Loads, checks and saves vehicles of the table d_gepj and looks up what belongs to them.
 * vehicleFieldsFromRow turns a row into editable texts and saveVehicle turns the texts back into
 * typed values, so the two must agree on how empty values and a missing operator are written.
 * vehicleCheck and samePlateCount only report; saveVehicle calls neither, so applying them before
 * a save is up to the caller.
 */
#include "fleets/vehicles.h"

#include "common/rules/legacy.h"
#include "common/rules/recordeditor.h"
#include "contracts/editor/fleetlines.h"
#include "db/connection.h"
#include "db/dberror.h"
#include "fleets/windowfields.h"

#include <QDate>

namespace kelvora::fleets {

namespace {
QString cellText(const db::ResultSet& rs, int row, const char* column) {
    const QVariant v = rs.at(row, QString::fromLatin1(column));
    if (v.isNull() || !v.isValid()) return {};
    if (v.typeId() == QMetaType::QDate) return legacy::shortDateText(v.toDate());
    if (v.typeId() == QMetaType::QDateTime) return legacy::shortDateText(v.toDateTime().date());
    // Fifteen significant digits keep 1234567.5 readable; the default six would give 1.23457e+06.
    if (v.typeId() == QMetaType::Double) return QString::number(v.toDouble(), 'g', 15);
    return v.toString();
}

QVariant wholeNumber(const QString& text) {
    // The cast cuts off the fraction: a value of 1598.7 is stored as 1598.
    return qint64(legacy::val(text));
}
}  // namespace

VehicleFields emptyVehicleFields() {
    VehicleFields f;
    // A new vehicle starts with "0" in the number fields, whereas a null from the database shows
    // as empty. saveVehicle keeps that difference for ertek, storing 0 or null.
    f.ertek = f.ccm = f.szszem = f.gyev = f.teherbiras = QStringLiteral("0");
    return f;
}

VehicleFields vehicleFieldsFromRow(const db::ResultSet& rs, int row) {
    VehicleFields f;
    const QVariant op = rs.at(row, QStringLiteral("uzembentarto"));
    // -1 means no operator here and in saveVehicle, so a row loaded with null is written back as
    // -1.
    f.uzembentarto = op.isNull() ? QVariant(-1) : op;
    f.rendszam = cellText(rs, row, "rendszam");
    f.alvazszam = cellText(rs, row, "alvazszam");
    f.fajta = cellText(rs, row, "fajta");
    f.tipus = cellText(rs, row, "tipus");
    f.ertek = cellText(rs, row, "ertek");
    f.ccm = cellText(rs, row, "ccm");
    f.szszem = cellText(rs, row, "szszem");
    f.gyev = cellText(rs, row, "gyev");
    f.teherbiras = cellText(rs, row, "teherbiras");
    f.megj = cellText(rs, row, "megj");
    f.forghely = cellText(rs, row, "forghely");
    return f;
}

db::ResultSet vehiclesByPlate(db::Connection& conn, const QString& prefix) {
    return contracts::jarmuKereses(conn, prefix);
}

db::ResultSet vehicleRow(db::Connection& conn, const QVariant& id) {
    return conn.query(
        QStringLiteral("SELECT id, uzembentarto, rendszam, alvazszam, fajta, tipus, ertek, ccm, "
                       "szszem, gyev, teherbiras, megj, forghely, ") +
            db::rowVersionSelected() + QStringLiteral(" FROM d_gepj WHERE id = ?"),
        {id.isNull() ? QVariant(-1) : id});
}

// Gives one row per contract line, with storno as a column and not as a filter; a line whose
// contract is not in Szerzek is left out.
db::ResultSet vehicleContracts(db::Connection& conn, const QVariant& id) {
    return conn.query(QStringLiteral("SELECT S.KTVSZAM AS ktvszam, G.kezdet, G.storno FROM d_gepj_szerz G "
                                     "JOIN Szerzek S ON S.\"Szerződéssorszám\" = G.szerz WHERE G.d_gepj = ?"),
                      {id.isNull() ? QVariant(-1) : id});
}

QVector<QVector<QVariant>> operatorRows(db::Connection& conn, const QVariant& clientCode) {
    const db::ResultSet rs =
        conn.query(QStringLiteral("SELECT UGKOD, UGNEV, UGISZAM, UGVAROS, UGUTCA, UGSZDAT FROM Ugyfel WHERE "
                                  "UGKOD = ?"),
                   {clientCode.isNull() ? QVariant(-1) : clientCode});
    if (rs.recordCount() == 0) return {};
    const QString varos = cellText(rs, 0, "UGVAROS");
    const QString utca = cellText(rs, 0, "UGUTCA");
    // UGISZAM appears only in front of a town: "1051" and "Budapest" give "1051 Budapest", while
    // an empty town gives an empty text.
    return {{cellText(rs, 0, "UGNEV"),
             varos.isEmpty() ? QString() : cellText(rs, 0, "UGISZAM") + QLatin1Char(' ') + varos, utca,
             rs.at(0, QStringLiteral("UGKOD")), 0, cellText(rs, 0, "UGSZDAT")}};
}

std::optional<QString> vehicleCheck(const VehicleFields& f) {
    if (f.rendszam.trimmed().isEmpty()) return QStringLiteral("Rendszám nincs megadva!");
    return std::nullopt;
}

QString unknownOperatorText() {
    return QStringLiteral(
        "A beírt üzembentartó nem szerepel a listában! Válassza ki a listából, vagy "
        "törölje a mezőt.");
}

// For an unsaved vehicle, id <> NULL would never be true and the count would stay 0; -1 keeps the
// comparison working. With its own id given, a vehicle does not count itself.
int samePlateCount(db::Connection& conn, const QString& plate, const QVariant& ownId) {
    return conn
        .scalar(QStringLiteral("SELECT COUNT(*) FROM d_gepj WHERE rendszam = ? AND id <> ?"),
                {plate, ownId.isNull() ? QVariant(-1) : ownId})
        .toInt();
}

QString samePlateQuestion() {
    return QStringLiteral("A beírt rendszám már szerepel az adatbázisban.\nBiztosan újra be kell rögzíteni?");
}

QStringList vehicleStoredColumns() {
    return fieldColumns(vehicleWindowFields(), storedFieldKeys(vehicleWindowFields()));
}

// The conversions come before the first statement, so a bad number or date throws with the row
// untouched. A null id inserts and returns the new id, otherwise the given id comes back; version
// and base are used only by the update.
QVariant saveVehicle(db::Connection& conn, const db::Versioned<VehicleFields>& vehicle, const QVariant& id,
                     const db::LoadedValues& base) {
    const VehicleFields& f = vehicle.record;
    // An empty value (a vehicle stored without one) stays empty; any other text must be a number.
    QVariant ertek(QMetaType::fromType<double>());
    if (!f.ertek.trimmed().isEmpty()) {
        const std::optional<double> szam = legacy::numericValue(f.ertek);
        if (!szam) throw db::DbError(QStringLiteral("Az érték nem szám: „%1”.").arg(f.ertek));
        ertek = *szam;
    }
    QVariant forghely(QMetaType::fromType<QDate>());
    if (!f.forghely.trimmed().isEmpty()) {
        const std::optional<QDate> d = legacy::parseDate(f.forghely.trimmed());
        if (!d) throw db::DbError(QStringLiteral("A forgalomba helyezés nem dátum: „%1”.").arg(f.forghely));
        forghely = *d;
    }
    // Null, invalid and empty all become -1; other text goes through toLongLong, which gives 0
    // when it is no number.
    const QVariant op =
        f.uzembentarto.isNull() || !f.uzembentarto.isValid() || f.uzembentarto.toString().isEmpty()
            ? QVariant(-1)
            : QVariant(f.uzembentarto.toLongLong());
    // The order is shared by the INSERT and UPDATE column lists below, so a new column has to be
    // added at the same place in all three.
    const QVariantList values = {op,
                                 f.rendszam,
                                 f.alvazszam,
                                 f.fajta,
                                 f.tipus,
                                 ertek,
                                 wholeNumber(f.ccm),
                                 wholeNumber(f.szszem),
                                 wholeNumber(f.gyev),
                                 f.teherbiras,
                                 f.megj,
                                 forghely};
    if (id.isNull() || !id.isValid()) {
        const db::ResultSet rs = conn.query(
            QStringLiteral("INSERT INTO d_gepj (uzembentarto, rendszam, alvazszam, fajta, tipus, ertek, "
                           "ccm, szszem, gyev, teherbiras, megj, forghely) VALUES (?, ?, ?, ?, ?, ?, ?, ?, "
                           "?, ?, ?, ?) RETURNING id"),
            values);
        return rs.at(0, 0);
    }
    // The record's version and the loaded values go along, which a plain UPDATE by id would leave
    // out; the twelve values fill the question marks in order.
    db::updateOverVersion(
        conn, vehicleVersionRow(id, f.rendszam),
        QStringLiteral("uzembentarto = ?, rendszam = ?, alvazszam = ?, fajta = ?, tipus = ?, "
                       "ertek = ?, ccm = ?, szszem = ?, gyev = ?, teherbiras = ?, megj = ?, "
                       "forghely = ?"),
        values, vehicle.version, base);
    return id;
}

// The last item names the row by its trimmed plate, or by its id when the plate is blank: id 42
// without a plate gives „42” gépjármű.
db::VersionedRow vehicleVersionRow(const QVariant& id, const QString& plate) {
    return {QStringLiteral("d_gepj"),
            {QStringLiteral("id")},
            {id},
            QStringLiteral("„%1” gépjármű").arg(plate.trimmed().isEmpty() ? id.toString() : plate.trimmed())};
}

}  // namespace kelvora::fleets
