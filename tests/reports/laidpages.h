#pragma once

// A laid-out report's pages as lines of text, for comparing two layouts: each page's texts (box,
// style, alignment, text), lines and charts; a page count still to come ("Oldal: 1 / …") reads "?".

#include "reports/reportlayout.h"

#include <QLineF>
#include <QRegularExpression>
#include <QStringList>

namespace kelvora::test {

// The first `pages` pages (0: every page).
inline QStringList describedPages(const reports::ReportLayout& layout, int pages = 0) {
    static const QRegularExpression count(QStringLiteral("^(Oldal: \\d+ / ).*$"));
    QStringList out;
    for (int p = 0; p < layout.pageCount() && (pages == 0 || p < pages); ++p) {
        const reports::LaidPage& page = layout.pages[p];
        for (const reports::LaidText& t : page.texts) {
            QString text = t.text;
            text.replace(count, QStringLiteral("\\1?"));
            out << QStringLiteral("%1 %2,%3 %4x%5 s%6 %7 %8")
                       .arg(p)
                       .arg(t.box.x())
                       .arg(t.box.y())
                       .arg(t.box.width())
                       .arg(t.box.height())
                       .arg(t.style)
                       .arg(t.right)
                       .arg(text);
        }
        for (const QLineF& l : page.lines)
            out << QStringLiteral("%1 line %2,%3 %4,%5")
                       .arg(p)
                       .arg(l.x1())
                       .arg(l.y1())
                       .arg(l.x2())
                       .arg(l.y2());
        out << QStringLiteral("%1 charts %2").arg(p).arg(page.charts.size());
    }
    return out;
}

}  // namespace kelvora::test
