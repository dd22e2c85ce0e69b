#pragma once

#include "db/resultset.h"

#include <QString>
#include <QStringList>
#include <QVariant>

namespace kelvora::db {
class Connection;
class Dialect;
}  // namespace kelvora::db

namespace kelvora::contracts {

// The list of in-force rows (allomany) and Brokka offers (D_brokka) that no contract carries yet,
// on tab 9 of the contract window.

// Which list the grid shows.
namespace hianyLista {
inline constexpr int Nincs = 0;
inline constexpr int Allomany = 1;
inline constexpr int Brokka = 2;
}  // namespace hianyLista

// The item data of the main-insurer filter's "Brokka fájl" row.
inline constexpr int kBrokkaSzuro = -999;

// A contract's proposal number in the form the insurer's files use: insurers 108 and 128 its first
// 8 characters; 110 padded on the left with zeros to 10 characters; 105 its last characters, as
// many as the Brokka number has; every other insurer the whole number.
QString ajanlatszamForma(const QString& ajszam, int biztosit, int brokkaHossz);
// The same as an SQL expression over the three expressions (its twin, for the anti-join).
QString ajanlatszamFormaSql(const QString& ajszam, const QString& biztosit, const QString& brokkaHossz);

// The filters of the list: the chosen main insurer (null none; kBrokkaSzuro the Brokka list),
// the beginning of the policyholder's name, and whether cancelled in-force rows are listed.
struct MissingFilter {
    QVariant fobiztosito;
    QString nev;
    bool torolt = false;
};

// The list's rows, with the fields of hianyListaMezok(); `lista` becomes the kind of list built.
db::ResultSet hianyzoSzerzodesek(db::Connection& conn, const MissingFilter& szuro, int& lista);

// The grid's columns: headings, result fields, widths in twips.
const QStringList& hianyListaFejlecek();
const QStringList& hianyListaMezok();
const QList<int>& hianyListaSzelessegek();

// The main insurers of the filter (tipus 0, by name): id and BiztosítóNeve.
db::ResultSet hianyListaFobiztositok(db::Connection& conn);

// The number a double click hands to the show button: "al" and the policy number for the in-force
// list; "bk" (mode "kötelező") or "bc" and the proposal number for the Brokka list; nothing when no
// list is shown.
QString hianyListaSorszam(int lista, const QString& oszlop0, const QString& oszlop8);

void registerMissingContractsSchema();

}  // namespace kelvora::contracts
