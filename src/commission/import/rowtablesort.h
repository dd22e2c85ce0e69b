#pragma once

// The statement windows' row table (SorTabla) sorted by a grid column and written back into the
// grid with each line's colour. The rows hold values of any kind; row 0 is not used.

#include "db/resultset.h"

#include <QStringList>
#include <QVariant>
#include <QVector>
#include <functional>
#include <optional>

class QProgressBar;
class QTableWidget;

namespace kelvora::commission::import {

using RowTable = QVector<QVector<QVariant>>;  // rows 0 .. count-1, columns 0 .. 17

// The most rows the table holds (rows 1 .. 19998 hold data).
inline constexpr int kRowTableRows = 19999;

// What the statement windows put into the row table: the items of the detail list, one row each
// from row 1, columns 0-8 the detail grid's first nine fields (ktvszam, ugnev, jutalap, jutszazal,
// jutosszeg, JutAlapKalk, JutSzazalKalk, JutOsszegKalk, rendszam), column 9 the row's colour
// number (the detail list's colour of an even row), columns 10-16 DBmod, ervtol, ervig, juttipus,
// feluljutalek, uzletkotokod, ttt. `count` becomes one more than the last row in use.
RowTable rowTableFromItems(const db::ResultSet& items, int& count);
// The headings of the row table's 17 shown columns.
QStringList rowTableHeadings();

// How two cells compare: numbers and dates by value, texts by character codes, a number below any
// text; an empty value counts as 0 against a number and as "" against a text. Nothing when either
// is null (such a pair is never exchanged).
std::optional<int> compareCells(const QVariant& a, const QVariant& b);

// The order of rows 1 .. rowCount-1 by column `column`: entry k names the row grid line k shows
// (entry 0 unused). `progress` is told each pass.
QVector<int> sortedOrder(const RowTable& table, int rowCount, int column,
                         const std::function<void(int)>& progress = {});

// What grid column k shows of a cell: columns 1, 2, 14, 15 as text, 3, 4, 5 as text with "," turned
// into ".", the others the value itself.
QVariant gridValue(int column, const QVariant& value);

// RacsOszlopSzerintRendez: only when the grid's current line is line 1; sorts by the current column,
// refills lines 1 .. rowCount-1 (columns 0-16) and paints columns 0-8 of each line with the colour
// held in column 9 of its row. The progress bar shows the passes and is hidden at the end.
void sortGridByColumn(QTableWidget* grid, QProgressBar* progress, const RowTable& table, int rowCount);

}  // namespace kelvora::commission::import
