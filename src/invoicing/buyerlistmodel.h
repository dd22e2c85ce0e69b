#pragma once

#include "invoicing/invoicestore.h"

#include <QAbstractListModel>
#include <QMap>

class QComboBox;

namespace kelvora::db {
class Connection;
}

namespace kelvora::invoicing {

// The editor's buyer drop-down (buyerChoices()) as one model that reads the list a part at a time:
// its length at once, each part of rows when it is first shown or asked for; the name as the text,
// the key as the item data (Qt::UserRole). The drop-down's own searches are answered by the
// database: the typed beginning of a name (Qt::MatchStartsWith, letter case aside) and a name
// itself on the text, a key on the item data; any other search reads the rows it walks.
class BuyerListModel : public QAbstractListModel {
  public:
    static constexpr int kPartRows = 256;

    BuyerListModel(db::Connection& conn, int kind, QObject* parent);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QModelIndexList match(const QModelIndex& start, int role, const QVariant& value, int hits,
                          Qt::MatchFlags flags) const override;
    // Emptying the list (the drop-down's clear()); a part of it is not removed.
    bool removeRows(int row, int count, const QModelIndex& parent = {}) override;

    // The row of a buyer's key, -1 when it is not listed.
    int rowOfKey(int key) const;
    // How many rows have been read so far.
    int rowsRead() const;

  private:
    // The row's name and key, its part read first when it has not been.
    std::pair<QString, int> row(int r) const;
    struct Part {
        int from = 0;
        BuyerChoices rows;
    };
    // The part that holds row r, or null.
    const Part* partOf(int r) const;
    int firstRowStartingWith(const QString& text, int from) const;

    db::Connection* conn_;
    int kind_;
    int count_;
    // the parts read, by their first row: those the list reaches by their position, at whole
    // multiples of kPartRows, and those sought from a typed beginning or a buyer
    mutable QMap<int, Part> parts_;
};

// Puts a new list into the drop-down: its width follows a few dozen characters rather than every
// name, its list lays its rows out as rows of one height and drops as a plain list, so that none
// of them reads every row.
void setBuyerList(QComboBox* box, BuyerListModel* model);

}  // namespace kelvora::invoicing
