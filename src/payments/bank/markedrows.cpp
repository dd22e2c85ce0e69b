/*
 * Finds the marked rows of a list and sums their amounts through a cell-reading function, which
 * the grid versions supply from their own grid.
 */
#include "payments/bank/markedrows.h"

#include "common/rules/legacy.h"
#include "common/widgets/grid.h"

namespace kelvora::payments {

namespace {
// The returned function refers to the grid without copying it, so it must not outlive the grid.
CellText cellsOf(const Racs& grid) {
    return [&grid](int row, int column) { return grid.textMatrix(row, column); };
}
}  // namespace

bool isMark(const QString& text) {
    return text == QLatin1String("A");
}

QString markText(bool marked) {
    return marked ? QStringLiteral("A") : QString();
}

QVector<int> markedRows(int rows, const CellText& cell) {
    QVector<int> out;
    // Row 0 is the headings, so a list of one row or none gives no marks and a total of 0.
    for (int r = 1; r < rows; ++r)
        if (isMark(cell(r, kMarkColumn))) out << r;
    return out;
}

double markedTotal(int rows, const CellText& cell) {
    double total = 0;
    for (int r : markedRows(rows, cell)) {
        const QString amount = cell(r, kMarkedAmountColumn);
        if (!amount.isEmpty()) total += legacy::valDecimalComma(amount);
    }
    return total;
}

QString markedTotalText(double total) {
    return QStringLiteral("Összesen : ") + legacy::generalText(total);
}

QVector<int> markedRows(const Racs& grid) {
    return markedRows(grid.rows(), cellsOf(grid));
}

double markedTotal(const Racs& grid) {
    return markedTotal(grid.rows(), cellsOf(grid));
}

}  // namespace kelvora::payments
