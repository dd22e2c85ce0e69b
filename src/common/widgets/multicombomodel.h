#pragma once

// The rows of the multi-column drop-down (TobboszlopKombo): one vector of cell values per row and
// the row's item data, kept in one model so that a list of a few thousand rows stays quick to fill,
// show and search. The widget owns its model; windows work through the widget.

#include <QAbstractTableModel>
#include <QVariant>
#include <QVector>
#include <functional>

namespace kelvora {

class TobboszlopKomboModell final : public QAbstractTableModel {
    Q_OBJECT

  public:
    explicit TobboszlopKomboModell(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    // The rows after the first screen, fetched once when the list is scrolled to its end.
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;

    // The number of columns shown (at least 1). Rows may hold cells beyond it; they are kept.
    void setColumns(int count);
    int columns() const { return columns_; }

    int count() const { return static_cast<int>(rows_.size()); }
    // A cell's value; an invalid QVariant outside the rows or the row's cells.
    QVariant cell(int row, int col) const;
    // A cell's text as the list shows it: texts as they are, numbers and dates in their general
    // Hungarian text, null as the empty text.
    QString cellText(int row, int col) const;
    // Writes a cell of an existing row (the row grows to hold the column). False outside the rows.
    bool setCell(int row, int col, const QVariant& value);

    // Inserts a row at `index` (-1 or past the end: at the end); returns the row's index.
    int insertRowAt(int index, QVector<QVariant> cells, qint32 itemData = 0);
    bool removeRowAt(int index);
    void clearRows();
    // Replaces every row at once (the quick way to fill a long list).
    void setAllRows(QVector<QVector<QVariant>> rows);
    // What gives the rows that follow the present ones, asked once, when the list needs them; the
    // next filling or emptying of the list forgets it.
    using RestOfRows = std::function<QVector<QVector<QVariant>>()>;
    void setRestOfRows(RestOfRows rest) { rest_ = std::move(rest); }

    // The model's own item data of a row, beside the item models' data of an index.
    using QAbstractTableModel::itemData;
    using QAbstractTableModel::setItemData;
    qint32 itemData(int row) const;
    bool setItemData(int row, qint32 value);

  private:
    struct Sor {
        QVector<QVariant> cellak;
        qint32 itemData = 0;
    };
    QVector<Sor> rows_;
    int columns_ = 1;
    RestOfRows rest_;
};

}  // namespace kelvora
