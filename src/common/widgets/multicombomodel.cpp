/*
 * Keeps the drop-down's rows in a vector and serves them to Qt views through the table model
 * interface. Each change to the row or column layout is bracketed by the matching begin and end
 * calls, so attached views stay in step. Reads outside the rows give an empty result and writes
 * there return false. Rows can also arrive late: a stored callback supplies the remainder when a
 * view calls fetchMore().
 */
#include "common/widgets/multicombomodel.h"

#include "common/rules/legacy.h"

#include <utility>

namespace kelvora {

TobboszlopKomboModell::TobboszlopKomboModell(QObject* parent) : QAbstractTableModel(parent) {}

int TobboszlopKomboModell::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : count();
}

int TobboszlopKomboModell::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : columns_;
}

QVariant TobboszlopKomboModell::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    if (role == Qt::DisplayRole || role == Qt::ToolTipRole) return cellText(index.row(), index.column());
    if (role == Qt::UserRole) return itemData(index.row());
    return {};
}

bool TobboszlopKomboModell::canFetchMore(const QModelIndex& parent) const {
    return !parent.isValid() && rest_ != nullptr;
}

void TobboszlopKomboModell::fetchMore(const QModelIndex& parent) {
    if (parent.isValid() || !rest_) return;
    // Taking the callback out before calling it makes canFetchMore() false at once, so a nested
    // fetch cannot ask for the same rows again.
    const RestOfRows rest = std::exchange(rest_, nullptr);
    QVector<QVector<QVariant>> rows = rest();
    if (rows.isEmpty()) return;
    // The range is inclusive and must be announced before the rows are appended: with 20 rows
    // present and 30 fetched it is 20 to 49.
    beginInsertRows({}, count(), count() + int(rows.size()) - 1);
    for (auto& r : rows) rows_.append(Sor{std::move(r), 0});
    endInsertRows();
}

void TobboszlopKomboModell::setColumns(int count) {
    if (count < 1) count = 1;
    if (count == columns_) return;
    if (count > columns_) {
        beginInsertColumns({}, columns_, count - 1);
        columns_ = count;
        endInsertColumns();
    } else {
        // Going from 5 columns to 2 announces the removal of 2 to 4; the cells stay in the rows
        // and show again when the count grows.
        beginRemoveColumns({}, count, columns_ - 1);
        columns_ = count;
        endRemoveColumns();
    }
}

QVariant TobboszlopKomboModell::cell(int row, int col) const {
    if (row < 0 || row >= count() || col < 0) return {};
    return rows_.at(row).cellak.value(col);
}

QString TobboszlopKomboModell::cellText(int row, int col) const {
    if (row < 0 || row >= count() || col < 0) return {};
    const QVector<QVariant>& cells = rows_.at(row).cellak;
    if (col >= cells.size()) return {};
    const QVariant& v = cells.at(col);
    if (!v.isValid() || v.isNull()) return {};
    if (v.typeId() == QMetaType::QString) return v.toString();
    return legacy::format(v, QString());
}

bool TobboszlopKomboModell::setCell(int row, int col, const QVariant& value) {
    if (row < 0 || row >= count() || col < 0) return false;
    QVector<QVariant>& cells = rows_[row].cellak;
    // Writing column 3 of a one-cell row grows it to four cells; the two skipped ones hold invalid
    // values, which cellText() shows as empty.
    if (col >= cells.size()) cells.resize(col + 1);
    cells[col] = value;
    // A cell beyond the shown columns is stored without a signal, since views have no index for
    // it.
    if (col < columns_) {
        const QModelIndex i = index(row, col);
        emit dataChanged(i, i, {Qt::DisplayRole});
    }
    return true;
}

int TobboszlopKomboModell::insertRowAt(int index, QVector<QVariant> cells, qint32 itemData) {
    if (index < 0 || index > count()) index = count();
    beginInsertRows({}, index, index);
    rows_.insert(index, Sor{std::move(cells), itemData});
    endInsertRows();
    return index;
}

bool TobboszlopKomboModell::removeRowAt(int index) {
    if (index < 0 || index >= count()) return false;
    beginRemoveRows({}, index, index);
    rows_.removeAt(index);
    endRemoveRows();
    return true;
}

void TobboszlopKomboModell::clearRows() {
    // Dropped even when there are no rows, so a pending remainder cannot refill a list that was
    // just emptied.
    rest_ = nullptr;
    if (rows_.isEmpty()) return;
    beginResetModel();
    rows_.clear();
    endResetModel();
}

void TobboszlopKomboModell::setAllRows(QVector<QVector<QVariant>> rows) {
    rest_ = nullptr;
    beginResetModel();
    rows_.clear();
    rows_.reserve(rows.size());
    for (auto& r : rows) rows_.append(Sor{std::move(r), 0});
    endResetModel();
}

qint32 TobboszlopKomboModell::itemData(int row) const {
    if (row < 0 || row >= count()) return 0;
    return rows_.at(row).itemData;
}

bool TobboszlopKomboModell::setItemData(int row, qint32 value) {
    if (row < 0 || row >= count()) return false;
    rows_[row].itemData = value;
    return true;
}

}  // namespace kelvora
