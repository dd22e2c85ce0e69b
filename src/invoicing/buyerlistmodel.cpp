#include "invoicing/buyerlistmodel.h"

namespace kelvora::invoicing {

BuyerListModel::BuyerListModel(BuyerChoices choices, QObject* parent)
    : QAbstractListModel(parent), choices_(std::move(choices)) {}

int BuyerListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(choices_.names.size());
}

QVariant BuyerListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= choices_.names.size()) return {};
    if (role == Qt::DisplayRole || role == Qt::EditRole) return choices_.names[index.row()];
    if (role == Qt::UserRole) return qint32(choices_.keys[index.row()]);
    return {};
}

bool BuyerListModel::removeRows(int row, int count, const QModelIndex& parent) {
    if (parent.isValid() || row < 0 || count <= 0 || row + count > choices_.names.size()) return false;
    beginRemoveRows(parent, row, row + count - 1);
    choices_.names.remove(row, count);
    choices_.keys.remove(row, count);
    endRemoveRows();
    return true;
}

}  // namespace kelvora::invoicing
