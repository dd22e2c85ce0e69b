#pragma once

// The grid cell under a mouse position, as the old flex grid's windows found it: positions and
// sizes in twips, the heading as row 0, every row as high as the heading; optionally the sort
// column marked in the heading row.

#include <QList>
#include <QPoint>

namespace kelvora {

class Racs;

// What the hit test reads of a grid.
struct RacsGeometria {
    QList<double> oszlopSzelessegek;  // twips, from column 0; a hidden column is 0 wide
    double sorMagassag = 0;           // twips, the height of row 0
    int felsoSor = 1;                 // the grid row shown at the top of the data rows
    int sorok = 1;                    // rows, the heading row included
};

// The column and row under the position (-1 beyond the last), and the code: 0 a plain click,
// 1 a heading click that marked a new sort column, 2 a heading click that changed nothing.
struct RacsKattintas {
    int oszlop = -1;
    int sor = -1;
    int kod = 0;
};

// The hit test. Column: the first whose running width reaches `x` (horizontal scrolling is not
// counted). Row: whole rows of the heading's height in `y`, moved on by the top row once the data
// rows are scrolled. With `mod` 1 a click on the heading marks its column as the sort column:
// `rendezoOszlop` becomes the column + 1, negated for the right button (`gomb` 2); the old sort
// heading gets the grid's own colour back, the new one &HFF8080 (ascending) or &H80C0FF
// (negative). The same column again, or `shift` 2, changes nothing (code 2). `racs` is coloured
// only then, and may be null.
RacsKattintas RacsKattintasCella(Racs* racs, const RacsGeometria& g, double x, double y, int shift, int mod,
                                 int gomb, int& rendezoOszlop);

// The grid's geometry in twips.
RacsGeometria racsGeometria(const Racs& racs);
// A position on the grid's table (its heading when `onHeading`, else its viewport, in pixels) as the
// hit test's twips: the heading takes the first row's height, each data row the same height below.
QPointF racsPont(const Racs& racs, const QPoint& pos, bool onHeading);

}  // namespace kelvora
