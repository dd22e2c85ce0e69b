#pragma once

// The vehicle master (d_gepj): finding vehicles by the beginning of their plate, one vehicle with
// the contracts whose fleet lines carry it, and recording new vehicles and changes.

#include "db/resultset.h"
#include "db/rowversion.h"

#include <QString>
#include <QVariant>
#include <QVector>
#include <optional>

namespace kelvora::db {
class Connection;
}

namespace kelvora::fleets {

// The vehicle window's fields as texts, and the operator's client code (null: none chosen).
struct VehicleFields {
    QVariant uzembentarto;
    QString rendszam, alvazszam, fajta, tipus, ertek, ccm, szszem, gyev, teherbiras, megj, forghely;
};

// The fields of a window with no vehicle shown: texts empty, the numbers "0".
VehicleFields emptyVehicleFields();
// One vehicle row as the fields show it (nulls empty, dates as "yyyy.mm.dd"; the operator -1 for null).
VehicleFields vehicleFieldsFromRow(const db::ResultSet& rs, int row = 0);

// The vehicles whose plate begins with the text, ordered by plate: id, rendszam.
db::ResultSet vehiclesByPlate(db::Connection& conn, const QString& prefix);
// Every column of one vehicle with its row version; no row for an unknown id.
db::ResultSet vehicleRow(db::Connection& conn, const QVariant& id);
// The contracts whose fleet lines carry the vehicle: ktvszam, kezdet, storno.
db::ResultSet vehicleContracts(db::Connection& conn, const QVariant& id);
// The operator picker's one row for a client code: name, "postcode town", street, code, 0, birth
// date; no rows for a code that names no client (-1 included).
QVector<QVector<QVariant>> operatorRows(db::Connection& conn, const QVariant& clientCode);

// "Rendszám nincs megadva!" for a plate of blanks; nothing when the fields may be saved.
std::optional<QString> vehicleCheck(const VehicleFields& f);
// The operator text typed without choosing a client of the picker.
QString unknownOperatorText();
// How many other vehicles carry the plate (the vehicle being changed, `ownId`, left out).
int samePlateCount(db::Connection& conn, const QString& plate, const QVariant& ownId);
// The duplicate-plate question.
QString samePlateQuestion();
// Stores the vehicle: a new row when `id` is null (the database numbers it), else the row's twelve
// columns. Gives the vehicle's id. A value that is no number (empty: none) or a date that is no date
// raises the failure that the caller shows; nothing is written then.
// A change is stored only over the version its window read (db::RowChanged when another workstation
// stored the vehicle since); a new vehicle needs none. With `base` (vehicleRow's values of
// vehicleStoredColumns()) a change is refused only when another workstation changed one of those
// columns since.
QVariant saveVehicle(db::Connection& conn, const db::Versioned<VehicleFields>& vehicle, const QVariant& id,
                     const db::LoadedValues& base = {});
// The columns a change of a vehicle writes: those of the vehicle window's stored fields.
QStringList vehicleStoredColumns();
// The stored vehicle as the row-version guard names it.
db::VersionedRow vehicleVersionRow(const QVariant& id, const QString& plate);

}  // namespace kelvora::fleets
