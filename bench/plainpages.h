#pragma once

// The bare painting the report benchmarks compare the report layer with: every row of a result as
// one plain line of its values' texts, 55 lines a page, on the same kind of device.

#include "db/resultset.h"
#include "reports/reportdata.h"
#include "reports/reportlayout.h"

#include <QPagedPaintDevice>
#include <QPainter>

namespace kelvora::bench {

// Paints the rows on `p`'s device from its current page on; `line` counts the page's lines.
inline void plainLines(QPainter& p, QPagedPaintDevice& device, const db::ResultSet& rs, int& line) {
    p.setFont(reports::reportFont({8, false}));
    const double ppm = device.logicalDpiX() / 25.4;
    for (int r = 0; r < rs.recordCount(); ++r) {
        if (line == 55) {
            device.newPage();
            line = 0;
        }
        QString t;
        for (int c = 0; c < rs.fieldCount(); ++c)
            t += reports::reportValueText(rs.at(r, c)) + QLatin1Char(' ');
        p.drawText(QPointF(12 * ppm, (25 + line * 4.5) * ppm), t);
        ++line;
    }
}

inline void plainLines(QPagedPaintDevice& device, const db::ResultSet& rs) {
    QPainter p(&device);
    int line = 0;
    plainLines(p, device, rs, line);
}

}  // namespace kelvora::bench
