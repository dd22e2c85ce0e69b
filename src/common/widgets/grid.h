#pragma once

#include <QColor>
#include <QFont>
#include <QStringList>
#include <QVector>
#include <QWidget>
#include <functional>
#include <optional>

class QTableWidget;
class QTableWidgetItem;

class QIcon;
class QStyle;

namespace kelvora {

class RacsDelegate;

// The program's list grid. It keeps the model of the old flex grid that the list windows are
// written against: grid rows are numbered from 0 with the fixed (heading) rows first, then the
// data rows; a current cell (Row, Col) and the other corner of the selected block (RowSel,
// ColSel); per-cell text, background and text colour, alignment and strike-through.
//
// The fixed rows are shown as the column headings (several fixed rows stack their texts in one
// heading, one line each), so they stay in view while the data rows scroll. Cell formats apply
// to data rows only, but for the background colour: a fixed row's cell colours its column's heading. A colour
// that is not valid (QColor()) stands for the grid's default colour. The grid is read-only for the user; the
// user moves the current cell and the selection.
class Racs : public QWidget {
    Q_OBJECT

  public:
    enum SelectionMode { SzabadKijeloles = 0, SoronkentiKijeloles = 1, OszloponkentiKijeloles = 2 };
    enum FocusRect { NincsFokuszKeret = 0, VekonyFokuszKeret = 1, VastagFokuszKeret = 2 };

    explicit Racs(QWidget* parent = nullptr);
    ~Racs() override;

    // Wide enough for every shown column, high enough for the headings and a few rows.
    QSize sizeHint() const override;

    // Layout. Rows and Cols count every row and column, the fixed rows included. Rows is never
    // below FixedRows. A new grid has 2 rows, 2 columns and 1 fixed row.
    int rows() const;
    void setRows(int rows);
    int cols() const;
    void setCols(int cols);
    int fixedRows() const { return fixedRows_; }
    // Changing the fixed-row count turns the first data rows into heading rows or back, as the
    // old grid did; the texts move with them.
    void setFixedRows(int fixedRows);

    // Column widths: in pixels, or in twips (1/1440 inch) as the window layouts give them.
    // A width of 0 hides the column. A shown column is never narrower than its heading needs:
    // colWidth gives the width set, the column shows at least its heading's width.
    int colWidth(int col) const;
    void setColWidth(int col, int pixels);
    void setColWidthTwips(int col, int twips);
    // Widens a shown column to its widest value (never narrows it): for a column whose values must
    // be read whole, as document numbers.
    void fitToValues(int col);
    // Writes the texts of a heading row (one per column, from column 0).
    void setHeadings(const QStringList& texts, int headingRow = 0);

    // Cells. Out-of-range cells read as empty and are not written.
    QString textMatrix(int row, int col) const;
    void setTextMatrix(int row, int col, const QString& text);
    QColor cellBackColor(int row, int col) const;
    void setCellBackColor(int row, int col, const QColor& color);
    QColor cellForeColor(int row, int col) const;
    void setCellForeColor(int row, int col, const QColor& color);
    Qt::Alignment cellAlignment(int row, int col) const;  // left and vertically centred by default
    void setCellAlignment(int row, int col, Qt::Alignment alignment);
    bool cellStrikeThrough(int row, int col) const;
    void setCellStrikeThrough(int row, int col, bool on);
    // A picture shown in a data cell (a null icon removes it); cellHasPicture tells whether one is set.
    void setCellPicture(int row, int col, const QIcon& picture);
    bool cellHasPicture(int row, int col) const;
    // The tick picture of a data cell: yes.gif or no.gif of the installation's icons, the cell's
    // text emptied. Without the picture files the cell shows a tick mark for yes and nothing for no.
    void setCellTick(int row, int col, bool yes);

    // Writes a data cell in one step, the quick way for fillers: its text, its alignment (none:
    // the cell keeps its own), its background colour, and strike-through off.
    void setCell(int row, int col, const QString& text, std::optional<Qt::Alignment> alignment,
                 const QColor& backColor);

    // Current cell and selection. Setting Row (Col) moves RowSel (ColSel) to it as well, so a
    // block is selected by setting Row, Col first and RowSel, ColSel after. Values are kept
    // within the grid.
    int row() const { return row_; }
    void setRow(int row);
    int col() const { return col_; }
    void setCol(int col);
    int rowSel() const { return rowSel_; }
    void setRowSel(int row);
    int colSel() const { return colSel_; }
    void setColSel(int col);
    SelectionMode selectionMode() const { return selectionMode_; }
    void setSelectionMode(SelectionMode mode);
    FocusRect focusRect() const { return focusRect_; }
    void setFocusRect(FocusRect rect);

    // The formats of the selected block (from Row, Col to RowSel, ColSel), each cell alike.
    void setSelectionBackColor(const QColor& color);
    void setSelectionForeColor(const QColor& color);
    void setSelectionAlignment(Qt::Alignment alignment);
    void setSelectionStrikeThrough(bool on);

    // Writing many cells at once: while a BulkUpdate lives the grid is neither repainted nor
    // re-sorted, cell changes are not signalled one by one and the selection is shown when it ends.
    class BulkUpdate {
      public:
        explicit BulkUpdate(Racs& racs) : racs_(racs) { racs_.beginBulk(); }
        ~BulkUpdate() { racs_.endBulk(); }
        BulkUpdate(const BulkUpdate&) = delete;
        BulkUpdate& operator=(const BulkUpdate&) = delete;

      private:
        Racs& racs_;
    };

    // The table widget that shows the grid, for what the grid itself does not offer (context
    // menus, fonts). Its rows are the data rows only: grid row r is table row r - FixedRows.
    QTableWidget* table() const { return table_; }

    bool eventFilter(QObject* watched, QEvent* event) override;

  Q_SIGNALS:
    // The current cell moved (Row or Col changed), by the user or by code.
    void rowColChange();
    // The selected block changed.
    void selChange();
    void dblClick();
    // A click or a double click on a heading cell, with its column. A heading click selects
    // nothing and leaves the current cell where it is.
    void headingClick(int col);
    void headingDblClick(int col);

  private:
    void beginBulk();
    void endBulk();
    QTableWidgetItem* cellItem(int row, int col) const;
    QTableWidgetItem* ensureItem(int row, int col);
    bool isDataCell(int row, int col) const;
    void forSelection(const std::function<void(int, int)>& fn);
    void refreshHeading(int col);
    void fitHeading(int col);
    int headingNeed(int col);
    void refreshHeadings();
    void clampPosition();
    void showSelection();
    void signalMoves(int oldRow, int oldCol, int oldRowSel, int oldColSel);
    void followView();

    QTableWidget* table_ = nullptr;
    RacsDelegate* delegate_ = nullptr;
    int fixedRows_ = 1;
    QVector<QStringList> headings_;  // fixedRows_ rows of cols() texts
    QVector<int> askedWidths_;       // the widths set per column (-1: never set)
    // the width each column's heading lines need, as last measured with the heading's font and style
    struct HeadingWidth {
        QStringList lines;
        int need = -1;
    };
    QVector<HeadingWidth> headingWidths_;
    QFont headingFont_;
    const QStyle* headingStyle_ = nullptr;
    int row_ = 1, col_ = 0, rowSel_ = 1, colSel_ = 0;
    SelectionMode selectionMode_ = SzabadKijeloles;
    FocusRect focusRect_ = VekonyFokuszKeret;
    int bulkDepth_ = 0;
    int bulkStart_[4] = {0, 0, 0, 0};
    bool bulkSorting_ = false;
    bool syncing_ = false;
};

}  // namespace kelvora
