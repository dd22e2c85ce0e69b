#pragma once

// The payer and breakdown lists of the bank windows and the refund window mark a row with "A" in
// its hidden column 6 and hold the row's signed amount in column 7; row 0 is the headings. Which
// rows are marked, and what they add up to, is read here the same way for every window.

#include <QString>
#include <QVector>
#include <functional>

namespace kelvora {
class Racs;
}

namespace kelvora::payments {

inline constexpr int kMarkColumn = 6;
inline constexpr int kMarkedAmountColumn = 7;

// A cell's text of a list of rows, row 0 the headings.
using CellText = std::function<QString(int row, int column)>;

// Whether a mark column's text marks its row, and the text that marks or clears it.
bool isMark(const QString& text);
QString markText(bool marked);

// The data rows (1 to rows - 1) that are marked, in order.
QVector<int> markedRows(int rows, const CellText& cell);
// The sum of the marked rows' amounts; a row whose amount is empty adds nothing. An amount is read
// with its decimal comma ("1500,5" is 1500.5; a point is read as well, blanks are skipped).
double markedTotal(int rows, const CellText& cell);
// The marked total as the lists show it under them: "Összesen : " and the total as plain number
// text, without grouping or currency.
QString markedTotalText(double total);

// The same over a grid.
QVector<int> markedRows(const Racs& grid);
double markedTotal(const Racs& grid);

}  // namespace kelvora::payments
