/*
 * Due rows become text cells here, move between the candidate and the chosen list, and go back
 * into typed rows for the save. BatchLists works on the cells alone and touches neither window nor
 * database. moveSorted is the basic step that moveAll repeats, and swap falls back on moveAll when
 * one list is empty.
 */
#include "invoicing/notices/batchlists.h"

#include "common/rules/legacy.h"
#include "common/rules/valuetext.h"
#include "db/dialect.h"

#include <algorithm>

namespace kelvora::invoicing::notices {

namespace {
QString dateCell(const QDate& d) {
    return d.isValid() ? legacy::dateText(d) : QString();
}
}  // namespace

BatchCells batchCells(const DueRow& r) {
    BatchCells c;
    // All cells must exist before they are assigned by column.
    for (int i = 0; i < kBatchColumns; ++i) c << QString();
    c[kColPolicy] = r.view.ktvszam;
    c[kColClientName] = r.view.ugnev;
    c[kColStart] = dateCell(r.view.kezdes);
    c[kColEnd] = dateCell(r.newEnd);
    c[kColAmount] = QString::number(r.notice);
    c[kColAnnual] = r.evesdij.isNull() ? QString() : legacy::generalText(r.evesdij.toDouble());
    c[kColMode] = r.view.modrovnev;
    c[kColContract] = QString::number(r.view.contract);
    c[kColWhole] = QString::number(r.distance.whole);
    c[kColRest] = QString::number(r.distance.rest);
    c[kColInstalments] = QString::number(r.amount);
    c[kColNewEnd] = dateCell(r.newEnd);
    c[kColFirstAmount] = QString::number(r.notice);
    c[kColClient] = QString::number(r.view.client);
    return c;
}

BatchRow batchRowOf(const BatchCells& c) {
    // A cell that is missing or no number gives 0 for contract or client, which the save's row
    // check refuses.
    return {c.value(kColPolicy),           c.value(kColStart),         c.value(kColEnd), c.value(kColAmount),
            c.value(kColContract).toInt(), c.value(kColClient).toInt()};
}

double amountSum(const QList<BatchCells>& rows) {
    double s = 0;
    for (const BatchCells& c : rows) s += legacy::val(c.value(kColAmount));
    return s;
}

void BatchLists::clear() {
    lists[0].clear();
    lists[1].clear();
}

int BatchLists::moveSorted(int from, int row) {
    QList<BatchCells>& src = lists[from];
    QList<BatchCells>& dst = lists[1 - from];
    if (row < 0 || row >= src.size()) return -1;
    BatchCells cells = src.takeAt(row);
    int at = int(dst.size());
    // Only a strictly greater policy number stops the search, so a row lands behind its equals: A2
    // moved into A1, A2, A3 gets index 2.
    for (int i = 0; i < dst.size(); ++i)
        if (QString::compare(dst[i].value(kColPolicy), cells.value(kColPolicy)) > 0) {
            at = i;
            break;
        }
    dst.insert(at, cells);
    return at;
}

void BatchLists::moveAll(int from) {
    while (!lists[from].isEmpty()) moveSorted(from, 0);
}

void BatchLists::swap() {
    if (lists[0].isEmpty()) {
        moveAll(1);
        return;
    }
    if (lists[1].isEmpty()) {
        moveAll(0);
        return;
    }
    // With a, b as candidates and x chosen, the chosen list grows to x, a, b and is cut at 1: x
    // becomes the candidate, a and b the chosen. No row is sorted.
    const int m = int(lists[1].size());
    lists[1].append(lists[0]);
    lists[0].clear();
    lists[0] = lists[1].mid(0, m);
    lists[1] = lists[1].mid(m);
}

void BatchLists::sortBy(int column) {
    for (auto& l : lists)
        std::stable_sort(l.begin(), l.end(), [column](const BatchCells& a, const BatchCells& b) {
            return db::textLess(a.value(column), b.value(column));
        });
}

}  // namespace kelvora::invoicing::notices
