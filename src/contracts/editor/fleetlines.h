#pragma once

#include "db/resultset.h"
#include "db/rowversion.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>

namespace kelvora::db {
class Connection;
}

namespace kelvora::contracts {

// The fleet lines of a contract (d_gepj_szerz), each pointing to a vehicle of the vehicle master
// (d_gepj): the panel of the vehicles tab as texts, its checks and statements.

struct FleetLineFields {
    QVariant jarmu;  // the vehicle's id (value of the plate picker); null: none chosen
    QString edij = QStringLiteral("0"), kezdet, storno, onreszszaz = QStringLiteral("0"),
            onreszft = QStringLiteral("0"), lizingazon, lejar, megj, bKtvszam;
};

// The lines of a contract joined with their vehicles (szid, szmegj and every column of both, the
// line's before the vehicle's: db::rowVersionOf gives the line's version), ordered by plate. Key -1
// finds none.
db::ResultSet flottaSorok(db::Connection& conn, const QVariant& szerzodesKulcs);
// The line's fields of one row of flottaSorok.
FleetLineFields flottaMezokSorbol(const db::ResultSet& rs, int sor);
// The vehicles whose plate begins with the typed text (a bound value), ordered by plate: id, rendszam.
db::ResultSet jarmuKereses(db::Connection& conn, const QString& eleje);
// One vehicle's data (the nine boxes): alvazszam, fajta, tipus, ertek, ccm, szszem, gyev,
// teherbiras, forghely; no row for an unknown id.
db::ResultSet jarmuAdatok(db::Connection& conn, const QVariant& id);
// One vehicle's plate and id (rendszam, id); no row for an unknown id.
db::ResultSet vehiclePlate(db::Connection& conn, const QVariant& id);

// The inner policy number of a fleet with inner numbers ("Chck" ticked) used by another line or
// as a contract's policy number: warnings shown before the save, which goes on after them.
QStringList flottaFigyelmeztetesek(db::Connection& conn, const FleetLineFields& m, const QVariant& sajatId);
// The checks of the fleet save, in order, over the line's own fields; the first failing one's
// message.
std::optional<QString> flottaEllenorzes(const FleetLineFields& m);
// The box of the panel the first failing check is about ("" when every check passes).
QString flottaHibasMezo(const FleetLineFields& m);
// Inserts a line (`id` null: the next id, highest plus one, under a lock) or updates line `id` over
// the version its tab listed it with (db::RowChanged, nothing stored, when another workstation
// stored or deleted the line since). One transaction. Returns the line's id.
QVariant flottaMentes(db::Connection& conn, const QVariant& szerzodesKulcs,
                      const db::Versioned<FleetLineFields>& m, const QVariant& id);
// The stored line as the row-version guard names it.
db::VersionedRow flottaSorVerzio(const QVariant& id);
void flottaTorles(db::Connection& conn, const QVariant& id);
QString flottaTorlesKerdes();  // "Biztos, hogy törölni akarja a szerződéshez rögzített autót?"

// The contract tab's plate while a new insurance contract is entered: upper case, at most six
// characters; otherwise as typed. The chassis number is upper case always.
QString rendszamIgazit(const QString& szoveg, int szerkesztoMod, bool ujSzerzodes);
QString alvazszamIgazit(const QString& szoveg);

// Fleet buttons in mode 0: new line once a saved contract is shown, modify when it has lines.
struct FleetButtons {
    bool uj = false, modosit = false;
};
FleetButtons flottaGombok(bool szerzodesMegnyitva, bool vanSor);

}  // namespace kelvora::contracts
