#pragma once

// The two lists of the batch notice window as plain data: the candidates and the chosen rows,
// each row the 14 cells of the list layout, with the moves, sums and searches between them.

#include "invoicing/notices/batchsave.h"
#include "invoicing/notices/dueinstalments.h"

#include <QList>
#include <QStringList>

namespace kelvora::invoicing::notices {

// The list layout's columns.
enum BatchColumn {
    kColPolicy = 0,   // KTVSZAM
    kColClientName,   // UGNEV
    kColStart,        // period start "yyyy.mm.dd"
    kColEnd,          // period end (computed, editable)
    kColAmount,       // notice amount (computed, editable)
    kColAnnual,       // annual premium rounded to 2 decimals
    kColMode,         // MODROVNEV
    kColContract,     // contract key
    kColWhole,        // the month distance in whole instalments
    kColRest,         // its remainder
    kColInstalments,  // the instalments' amount without the view's share
    kColNewEnd,       // the computed end
    kColFirstAmount,  // the amount as first computed
    kColClient,       // client code
    kBatchColumns
};

using BatchCells = QStringList;

// The list row of a proposed notice.
BatchCells batchCells(const DueRow& row);
// The chosen row as the save reads it.
BatchRow batchRowOf(const BatchCells& cells);
// The sum of the amount column, each cell read by its leading number.
double amountSum(const QList<BatchCells>& rows);

class BatchLists {
  public:
    QList<BatchCells> lists[2];  // 0 candidates, 1 chosen

    void clear();
    // Moves row `row` of list `from` into the other list at its place in policy-number order (the
    // first row whose policy number is greater, by character code; else the end). Gives the new
    // row's index.
    int moveSorted(int from, int row);
    // Every row of `from` over, each to its sorted place.
    void moveAll(int from);
    // Swap: every candidate to the end of the chosen list, then the chosen rows that were there
    // before to the end of the candidates; with one list empty, as moving all of the other.
    void swap();
    // Sorts both lists by the policy number (case-insensitive) or by the client name.
    void sortBy(int column);
};

}  // namespace kelvora::invoicing::notices
