/*
 * Finds the grid cell under a mouse position and keeps the sort mark on the headings. The geometry
 * and the point are both scaled by the heading's height, which the hit test divides out again, so
 * take both at the same scroll position. The sort state lives in the caller's rendezoOszlop.
 */
#include "common/widgets/gridclick.h"

#include "common/widgets/grid.h"

#include <QHeaderView>
#include <QTableWidget>
#include <cmath>
#include <cstdlib>

namespace kelvora {

namespace {
// The old values hold blue, green, red, so the bytes are reversed here.
const QColor kNovekvo(0x80, 0x80, 0xFF);   // &HFF8080
const QColor kCsokkeno(0xFF, 0xC0, 0x80);  // &H80C0FF

double twips(const Racs& racs, int pixels) {
    return pixels * 1440.0 / racs.logicalDpiX();
}
}  // namespace

RacsKattintas RacsKattintasCella(Racs* racs, const RacsGeometria& g, double x, double y, int shift, int mod,
                                 int gomb, int& rendezoOszlop) {
    RacsKattintas k;
    double osszes = 0;
    for (int c = 0; c < g.oszlopSzelessegek.size(); ++c) {
        osszes += g.oszlopSzelessegek[c];
        // A hidden column adds no width: with widths 1000, 0, 500, x 1001 gives column 2.
        if (osszes >= x) {
            k.oszlop = c;
            break;
        }
    }
    if (g.sorMagassag > 0 && y >= 0) {
        int sor = int(std::floor(y / g.sorMagassag));
        if (sor > 0 && g.felsoSor > 1) sor += g.felsoSor - 1;
        k.sor = sor < g.sorok ? sor : -1;
    }
    if (mod != 1 || k.sor != 0) return k;
    // Counting from 1 leaves 0 for no sort column and lets column 0 carry a sign.
    const int uj = gomb == 2 ? -(k.oszlop + 1) : k.oszlop + 1;
    if (uj == rendezoOszlop || shift == 2) {
        k.kod = 2;
        return k;
    }
    if (racs) {
        // Cleared first: when the same column only changes direction, clearing it afterwards would
        // wipe the new colour.
        if (rendezoOszlop != 0) racs->setCellBackColor(0, std::abs(rendezoOszlop) - 1, QColor());
        racs->setCellBackColor(0, k.oszlop, uj > 0 ? kNovekvo : kCsokkeno);
    }
    rendezoOszlop = uj;
    k.kod = 1;
    return k;
}

RacsGeometria racsGeometria(const Racs& racs) {
    RacsGeometria g;
    const QTableWidget* t = racs.table();
    for (int c = 0; c < racs.cols(); ++c)
        g.oszlopSzelessegek << (t->isColumnHidden(c) ? 0.0 : twips(racs, t->columnWidth(c)));
    g.sorMagassag = twips(racs, std::max(t->horizontalHeader()->height(), 1));
    const int top = t->rowAt(0);
    g.felsoSor = (top < 0 ? 0 : top) + racs.fixedRows();
    g.sorok = racs.rows();
    return g;
}

QPointF racsPont(const Racs& racs, const QPoint& pos, bool onHeading) {
    const QTableWidget* t = racs.table();
    const double h = twips(racs, std::max(t->horizontalHeader()->height(), 1));
    // the old grid's hit test counts columns from the left edge, whatever is scrolled
    const double x = twips(racs, pos.x());
    if (onHeading) return {x, h * 0.5};
    const int top = std::max(t->rowAt(0), 0);
    const int sor = t->rowAt(pos.y());
    // beyond the last row: a row past the grid
    const int lathato = sor < 0 ? racs.rows() + 1 : sor - top;
    // The half aims at the row's middle, away from rounding at its edges. With one fixed row, top
    // 3 and table row 5 this is 3.5 heights; the hit test floors it to 3 and adds 3, giving grid
    // row 6.
    return {x, h * (1 + lathato + 0.5)};
}

}  // namespace kelvora
