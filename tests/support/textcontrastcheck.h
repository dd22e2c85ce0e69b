#pragma once

// How well a painted text stands out from its background, read from the pixels a widget paints:
// for the headings and the cells of the program's grid.

#include "common/widgets/grid.h"
#include "common/widgets/textcontrast.h"

#include <QHash>
#include <QHeaderView>
#include <QImage>
#include <QTableWidget>
#include <algorithm>

namespace kelvora::test {

// The contrast, against the area's background (its commonest colour), of the colour in the area
// that differs most from it: 1 when nothing in the area can be told apart from the background.
inline double shownTextContrast(const QImage& image, const QRect& area) {
    const QRect inside = area & image.rect();
    QHash<QRgb, int> counts;
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x) ++counts[image.pixel(x, y)];
    QRgb back = 0;
    int most = -1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > most) {
            most = it.value();
            back = it.key();
        }
    double best = 1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        best = std::max(best, contrastRatio(QColor(back), QColor(it.key())));
    return best;
}

// The grid's heading of the column as painted now, within its borders.
inline double headingTextContrast(Racs& grid, int col) {
    QHeaderView* h = grid.table()->horizontalHeader();
    const QImage image = h->viewport()->grab().toImage();
    const QRect section(h->sectionViewportPosition(col), 0, h->sectionSize(col), h->viewport()->height());
    return shownTextContrast(image, section.adjusted(3, 3, -3, -3));
}

// A data cell of the grid (a grid row, the heading rows counted) as painted now, within its lines.
inline double cellTextContrast(Racs& grid, int row, int col) {
    QTableWidget* t = grid.table();
    const QImage image = t->viewport()->grab().toImage();
    const QRect cell = t->visualRect(t->model()->index(row - grid.fixedRows(), col));
    return shownTextContrast(image, cell.adjusted(2, 2, -2, -2));
}

}  // namespace kelvora::test
