#pragma once

#include <QColor>
#include <QStringList>
#include <QVariant>
#include <array>
#include <optional>

namespace kelvora {

namespace db {
class ResultSet;
}
class Racs;

// The colour kinds of the row colour table.
enum RacsSzinFajta { Kek = 0, Feher = 1, Piros = 2, Zold = 3, Sarga = 4, Arany = 8, Pala = 9 };

// The row colour table: ten colour kinds by the parity of the grid row number (0 even, 1 odd; the
// heading row is row 0). Colour values are the 32-bit values of the old system, red + green * 256
// + blue * 65536; the value 0 stands for the grid's default cell colour. Every entry is 0 until
// RacsSzinekBeallit has run.
using RacsSzinTablaTipus = std::array<std::array<quint32, 2>, 10>;
const RacsSzinTablaTipus& RacsSzinTabla();

quint32 szinErtek(int red, int green, int blue);
// A colour value as a colour; 0 gives QColor(), the grid's default.
QColor szinErtekbol(quint32 value);

// Fills the row colour table. Called once after each login, before any grid is filled.
void RacsSzinekBeallit();

// A result set with more records than this is not loaded into a grid.
inline constexpr int kRacsMaxRekord = 10000;

// How a field value is written in a grid cell: its text and the alignment to give the cell
// (none: the cell keeps its alignment).
struct RacsCella {
    QString szoveg;
    std::optional<Qt::Alignment> igazitas;
};
// Null: the empty text. A date: "yyyy.mm.dd", with " hh:mm" when its hour or minute is not 0.
// A number, or a text that reads as one: its own text, right-aligned. Anything else: its text,
// left-aligned.
RacsCella RacsCellaFormaz(const QVariant& ertek);

// Fills the grid from the result set, one grid row per record from the current one to the last:
// grid column j shows the field named by mezoNevek[j]. The grid's columns and headings are set up
// by the caller. Rows are written from the first data row (mode 104: appended after the present
// rows) and coloured by the mode's scheme (1, 2, 104: no colour; 3 blue; 4 white; 5 yellow; 7, 8,
// 10, 11, 12, 14: by the record's fields; 14 also marks cells 5 to 7 red where the stored and the
// computed commission differ). The first data row ends selected by whole rows and the result set
// on its first record. More than kRacsMaxRekord records give the refusal message and leave the
// grid untouched, and give false: a window that keeps the list behind its grid keeps the list it
// shows. A field missing from the result set (db::DbError) or a grid with fewer columns than the
// list (std::out_of_range) is raised before the grid is touched.
bool RacsToltesRekordbol(int mod, Racs& racs, db::ResultSet& rekordhalmaz, const QStringList& mezoNevek);
// Appends the records from `elso` on (0-based) after the grid's present rows as the fill of the
// mode writes them (the row colours going on by the grid row's parity); the current cell, the
// selection and the rows already there stay as they are. The fields are checked as the fill
// checks them, before the grid is touched.
bool RacsSorokHozzafuzese(int mod, Racs& racs, db::ResultSet& rekordhalmaz, const QStringList& mezoNevek,
                          int elso);

}  // namespace kelvora
