#include "commission/import/rowtablesort.h"

#include <QColor>
#include <QDateTime>
#include <QProgressBar>
#include <QTableWidget>

namespace kelvora::commission::import {

namespace {
bool isText(const QVariant& v) {
    return v.typeId() == QMetaType::QString;
}
double numberOf(const QVariant& v) {
    if (!v.isValid()) return 0;
    if (v.typeId() == QMetaType::QDate) return v.toDate().toJulianDay();
    if (v.typeId() == QMetaType::QDateTime) return v.toDateTime().toMSecsSinceEpoch() / 86400000.0;
    return v.toDouble();
}
}  // namespace

std::optional<int> compareCells(const QVariant& a, const QVariant& b) {
    if ((a.isValid() && a.isNull()) || (b.isValid() && b.isNull())) return std::nullopt;
    const bool at = isText(a) && !a.toString().isEmpty(), bt = isText(b) && !b.toString().isEmpty();
    if (at && bt) {
        const QString x = a.toString(), y = b.toString();
        return x < y ? -1 : (x > y ? 1 : 0);  // character codes, no locale
    }
    if (at) return 1;  // a number, or an empty value read as "", is below any text
    if (bt) return -1;
    const double x = numberOf(a), y = numberOf(b);
    return x < y ? -1 : (x > y ? 1 : 0);
}

QVector<int> sortedOrder(const RowTable& table, int rowCount, int column,
                         const std::function<void(int)>& progress) {
    QVector<int> order(rowCount + 1);
    for (int i = 0; i <= rowCount; ++i) order[i] = i;
    auto cell = [&](int row) { return row < table.size() ? table[row].value(column) : QVariant(); };
    for (int i = 1; i <= rowCount; ++i) {
        if (progress) progress(i);
        for (int j = i; j <= rowCount - 1; ++j) {
            const auto c = compareCells(cell(order[i]), cell(order[j]));
            if (c && *c > 0) std::swap(order[i], order[j]);
        }
    }
    return order;
}

QVariant gridValue(int column, const QVariant& value) {
    if (column == 1 || column == 2 || column == 14 || column == 15)
        return value.isNull() ? QString() : value.toString();
    if (column >= 3 && column <= 5) return value.toString().replace(QLatin1Char(','), QLatin1Char('.'));
    return value;
}

void sortGridByColumn(QTableWidget* grid, QProgressBar* progress, const RowTable& table, int rowCount) {
    if (grid->currentRow() == 1) {
        progress->setMaximum(rowCount);
        progress->setValue(0);
        progress->show();
        const int column = grid->currentColumn();
        const QVector<int> order =
            sortedOrder(table, rowCount, column, [progress](int i) { progress->setValue(i); });
        if (grid->rowCount() < rowCount) grid->setRowCount(rowCount);
        for (int line = 1; line <= rowCount - 1; ++line) {
            const auto& row = table.value(order[line]);
            for (int k = 0; k <= 16 && k < grid->columnCount(); ++k) {
                auto* item = grid->item(line, k);
                if (!item) grid->setItem(line, k, item = new QTableWidgetItem);
                item->setData(Qt::DisplayRole, gridValue(k, row.value(k)));
            }
            const QVariant colour = row.value(9);
            for (int k = 0; k <= 8 && k < grid->columnCount(); ++k) {
                grid->setCurrentCell(line, k);
                if (colour.isValid() && !colour.isNull()) {
                    // The colour numbers are blue, green, red from the high byte down.
                    const quint32 c = colour.toUInt();
                    grid->item(line, k)->setBackground(
                        QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF)));
                }
            }
        }
    }
    progress->hide();
}

}  // namespace kelvora::commission::import
