/*
 * Turns detail list items into a table of raw values, sorts it by one column and writes the result
 * into a grid. The sort never moves the table's rows: sortedOrder returns row numbers, and
 * sortGridByColumn fetches each row through them. Table row r and grid line r both start at 1 for
 * data, and the row count passed around is one more than the last data row. kItemFields,
 * rowTableHeadings and gridValue depend on the same column positions and must be changed together.
 */
#include "commission/import/rowtablesort.h"

#include "common/widgets/gridfill.h"

#include <QColor>
#include <QDateTime>
#include <QProgressBar>
#include <QTableWidget>

namespace kelvora::commission::import {

namespace {
bool isText(const QVariant& v) {
    return v.typeId() == QMetaType::QString;
}
// Dates become day numbers and times become days with a fraction, so later is larger. An empty
// string gives 0, as does an invalid value.
double numberOf(const QVariant& v) {
    if (!v.isValid()) return 0;
    if (v.typeId() == QMetaType::QDate) return v.toDate().toJulianDay();
    if (v.typeId() == QMetaType::QDateTime) return v.toDateTime().toMSecsSinceEpoch() / 86400000.0;
    return v.toDouble();
}
}  // namespace

std::optional<int> compareCells(const QVariant& a, const QVariant& b) {
    // An invalid QVariant also reports isNull, so isValid is tested first: only a typed null makes
    // the pair incomparable, while an invalid cell goes on as an empty value.
    if ((a.isValid() && a.isNull()) || (b.isValid() && b.isNull())) return std::nullopt;
    const bool at = isText(a) && !a.toString().isEmpty(), bt = isText(b) && !b.toString().isEmpty();
    if (at && bt) {
        const QString x = a.toString(), y = b.toString();
        // Digits held as text sort by character as well, so "10" comes before "9".
        return x < y ? -1 : (x > y ? 1 : 0);  // character codes, no locale
    }
    if (at) return 1;  // a number, or an empty value read as "", is below any text
    if (bt) return -1;
    const double x = numberOf(a), y = numberOf(b);
    return x < y ? -1 : (x > y ? 1 : 0);
}

// An exchange sort that compares every pair, so its time grows with the square of the row count.
// With 3, 1, 2 in rows 1 to 3 and rowCount 4, the first pass swaps rows 1 and 2, the second swaps
// 3 and 2, and the entries from 1 on read 2, 3, 1. Equal cells are not swapped, and a row whose
// cell is null keeps its place while others may be exchanged across it.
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

namespace {
// The position is the table column. The gap at 9 is the colour, which is worked out per row and
// not read from a field.
const char* const kItemFields[17] = {
    "ktvszam",       "ugnev",         "jutalap",      "jutszazal",    "jutosszeg", "JutAlapKalk",
    "JutSzazalKalk", "JutOsszegKalk", "rendszam",     nullptr,        "DBmod",     "ervtol",
    "ervig",         "juttipus",      "feluljutalek", "uzletkotokod", "ttt"};
}  // namespace

RowTable rowTableFromItems(const db::ResultSet& items, int& count) {
    // Row 0 takes one place of the limit, so 25000 records give 19998 data rows and a count of
    // 19999; the rest are left out.
    const int n = std::min(items.recordCount(), kRowTableRows - 1);
    RowTable t(n + 1, QVector<QVariant>(18));
    // A field the result set lacks keeps a negative index, and its column stays invalid in every
    // row.
    QVector<int> fields(17, -1);
    for (int k = 0; k < 17; ++k)
        if (kItemFields[k]) fields[k] = items.fieldIndex(QString::fromLatin1(kItemFields[k]));
    const int ttt = fields[16], type = fields[13];
    const RacsSzinTablaTipus& colours = RacsSzinTabla();
    for (int r = 0; r < n; ++r) {
        QVector<QVariant>& row = t[r + 1];
        for (int k = 0; k < 17; ++k)
            if (fields[k] >= 0) row[k] = items.at(r, fields[k]);
        // The detail list's colours: unidentified items red or gold, identified ones white or slate.
        const QVariant key = ttt >= 0 ? items.at(r, ttt) : QVariant();
        // An item counts as identified when ttt holds a non-empty value; a missing ttt field makes
        // every item unidentified.
        const bool found = key.isValid() && !key.isNull() && !key.toString().isEmpty();
        const bool first = type >= 0 && items.at(r, type).toString().trimmed() == QLatin1String("1");
        const int kind = found ? (first ? Feher : Pala) : (first ? Piros : Arany);
        row[9] = colours[kind][0];
    }
    count = n + 1;
    return t;
}

QStringList rowTableHeadings() {
    return {QStringLiteral("Kötvényszám"), QStringLiteral("Ügyfél"),        QStringLiteral("Jutalék alap"),
            QStringLiteral("Jutalék %"),   QStringLiteral("Jutalékösszeg"), QStringLiteral("Kalk. alap"),
            QStringLiteral("Kalk. %"),     QStringLiteral("Kalk. összeg"),  QStringLiteral("Rendszám"),
            QStringLiteral("Szín"),        QStringLiteral("Módozat"),       QStringLiteral("Érv. tól"),
            QStringLiteral("Érv. ig"),     QStringLiteral("Típus"),         QStringLiteral("Felüljutalék"),
            QStringLiteral("Ügynökkód"),   QStringLiteral("Kötvény")};
}

QVariant gridValue(int column, const QVariant& value) {
    if (column == 1 || column == 2 || column == 14 || column == 15)
        return value.isNull() ? QString() : value.toString();
    // A decimal comma is shown as a point, so "12,5" becomes "12.5"; the table keeps the original
    // value for sorting.
    if (column >= 3 && column <= 5) return value.toString().replace(QLatin1Char(','), QLatin1Char('.'));
    return value;
}

void sortGridByColumn(QTableWidget* grid, QProgressBar* progress, const RowTable& table, int rowCount) {
    if (grid->currentRow() == 1) {
        progress->setMaximum(rowCount);
        progress->setValue(0);
        progress->show();
        // Read before the refill, because painting moves the grid's cursor.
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
                    // The low byte is red, so the number 255 gives QColor(255, 0, 0). The cell
                    // exists by now, because the loop above created any that were missing.
                    grid->item(line, k)->setBackground(
                        QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF)));
                }
            }
        }
    }
    progress->hide();
}

}  // namespace kelvora::commission::import
