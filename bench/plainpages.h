#pragma once

// The bare painting the report benchmarks compare the report layer with: every row of a result as
// one plain line of its values' texts, 55 lines a page, on the same kind of device.

#include "db/resultset.h"
#include "reports/reportdata.h"
#include "reports/reportlayout.h"

#include <QFont>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QVector>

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

// A column of a plain table: its heading, its width in millimetres, its values' position in a row.
struct PlainColumn {
    QString heading;
    double width = 30;
    int value = -1;
};

// Paints the rows as a hand-written program paints a table: a heading line on each page, then each
// row's values cell by cell at their columns' places, as many rows as the page holds.
inline void plainTable(QPagedPaintDevice& device, const QString& title, const QVector<PlainColumn>& columns,
                       const QVector<QVector<QVariant>>& rows) {
    QPainter p(&device);
    const QFont heading = reports::reportFont({9, true}), cell = reports::reportFont({8, false});
    const double ppm = device.logicalDpiX() / 25.4;
    const double height = device.pageLayout().paintRect(QPageLayout::Millimeter).height();
    const int perPage = int((height - 30) / 4.5);
    auto head = [&] {
        p.setFont(heading);
        p.drawText(QPointF(12 * ppm, 15 * ppm), title);
        double x = 12;
        for (const PlainColumn& c : columns) {
            p.drawText(QPointF(x * ppm, 21 * ppm), c.heading);
            x += c.width;
        }
        p.setFont(cell);
    };
    head();
    int line = 0;
    for (const QVector<QVariant>& r : rows) {
        if (line == perPage) {
            device.newPage();
            head();
            line = 0;
        }
        double x = 12;
        for (const PlainColumn& c : columns) {
            p.drawText(QPointF(x * ppm, (27 + line * 4.5) * ppm), reports::reportValueText(r.value(c.value)));
            x += c.width;
        }
        ++line;
    }
}

inline void plainLines(QPagedPaintDevice& device, const db::ResultSet& rs) {
    QPainter p(&device);
    int line = 0;
    plainLines(p, device, rs, line);
}

}  // namespace kelvora::bench
