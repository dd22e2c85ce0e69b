#pragma once

#include "invoicing/invoicestore.h"

#include <QAbstractListModel>

namespace kelvora::invoicing {

// The editor's buyer drop-down as one model over the names and keys read in one pass: the name as
// the text, the key as the item data (Qt::UserRole), no item made per row.
class BuyerListModel : public QAbstractListModel {
  public:
    BuyerListModel(BuyerChoices choices, QObject* parent);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool removeRows(int row, int count, const QModelIndex& parent = {}) override;

  private:
    BuyerChoices choices_;
};

}  // namespace kelvora::invoicing
