#pragma once

// The multi-column drop-down of the pickers and of every window that lists rows with several
// columns: a text part that can be typed into, and a list of rows whose columns are shown side by
// side when the list drops down.
//
// Columns are numbered from 0. The text column is the column whose cell the text part shows when a
// row is chosen (-1: the first visible column); the bound column is the column whose cell is the
// drop-down's value (-1: the value is the row's index). Column widths are given in points
// ("110 pt;200 pt;0 pt"); a width of 0 hides the column, an empty entry leaves the width to the
// list.
//
// The change signal listIndexChanged fires for every change of the chosen row, whether the user
// chose it (list, arrow keys, typing) or code set it (setListIndex, setValue, setText, clear). A
// handler that must not act while its window loads reads munkamenet().BetoltesFolyamatban itself.
//
// Typing searches the list (MatchEntryComplete): the first row whose text-column cell begins with
// the typed text, compared by the Hungarian case-insensitive, accent-sensitive folding, becomes the
// chosen row, its text fills the text part and the part beyond what was typed is selected. A
// typed text that no row begins with leaves no row chosen and the text as typed.

#include <QString>
#include <QVariant>
#include <QVector>
#include <QWidget>
#include <functional>

class QFrame;
class QKeyEvent;
class QLineEdit;
class QTableView;
class QToolButton;

namespace kelvora {

class TobboszlopKomboModell;
class KomboSzovegMezo;

class TobboszlopKombo : public QWidget {
    Q_OBJECT

  public:
    enum MatchEntry { MatchEntryComplete = 1, MatchEntryNone = 2 };

    explicit TobboszlopKombo(QWidget* parent = nullptr);
    ~TobboszlopKombo() override;

    // ---- Columns ----
    int columnCount() const;
    void setColumnCount(int count);
    // Widths in points; "110 pt;200 pt;0 pt", also "00 pt", " 0 pt", "2 cm", "1 in", "72" (points).
    // An empty entry (or a column without an entry) is sized by the list. False for a text that
    // cannot be read; the widths are then left as they were.
    bool setColumnWidths(const QString& widths);
    QString columnWidths() const;
    // One column's width in points, or -1 when the list sizes it.
    double columnWidth(int col) const;
    void setColumnWidth(int col, double points);
    bool isColumnHidden(int col) const;
    // The width of the dropped list in points; 0: as wide as its columns (at least the control).
    double listWidth() const { return listWidth_; }
    void setListWidth(double points) { listWidth_ = points < 0 ? 0 : points; }
    // The number of rows the dropped list shows before it scrolls.
    int listRows() const { return listRows_; }
    void setListRows(int rows) { listRows_ = rows < 1 ? 1 : rows; }
    int textColumn() const { return textColumn_; }
    void setTextColumn(int col);
    // The column the text part actually shows: the text column, or the first visible column.
    int effectiveTextColumn() const;
    int boundColumn() const { return boundColumn_; }
    void setBoundColumn(int col) { boundColumn_ = col < -1 ? -1 : col; }

    // ---- Rows ----
    int listCount() const;
    // The chosen row, -1 when none. Setting an index outside the rows chooses none.
    int listIndex() const { return listIndex_; }
    void setListIndex(int index);
    // A cell; an invalid QVariant outside the list.
    QVariant list(int row, int col) const;
    QString listText(int row, int col) const;
    // Writes a cell of an existing row (the text part follows when it is the chosen row's text cell).
    void setList(int row, int col, const QVariant& value);
    // Adds a row whose column 0 is `text` at `index` (-1: at the end); the other cells are empty.
    void addItem(const QString& text = QString(), int index = -1);
    // Adds a row with its cells from column 0.
    void addRow(const QVariantList& cells, int index = -1);
    // Replaces every row at once; nothing stays chosen.
    void setRows(QVector<QVector<QVariant>> rows);
    // For a list filled with its first screen only: what gives the rows after it, asked once when
    // the list is scrolled to its end (fetchMoreRows()). Forgotten by the next setRows or clear.
    void setRestOfRows(std::function<QVector<QVector<QVariant>>()> rest);
    void fetchMoreRows();
    // The index of the row added last.
    int newIndex() const { return newIndex_; }
    void removeItem(int index);
    // Removes every row; the text part keeps its text.
    void clear();
    // The hidden whole number carried by each row (0 unless set).
    qint32 itemData(int row) const;
    void setItemData(int row, qint32 value);

    // The first row whose text-column cell begins with `text` (from row `from`), by the Hungarian
    // case-insensitive comparison; -1 when none. The empty text matches no row.
    int findPrefix(const QString& text, int from = 0) const;
    // The first row whose text-column cell equals `text` by the same comparison; -1 when none.
    int findText(const QString& text) const;

    // ---- Text and value ----
    QString text() const;
    // Sets the text part; the first row whose text equals it becomes the chosen row (none when no
    // row has that text).
    void setText(const QString& text);
    // The bound column's cell of the chosen row (the row's index with bound column -1); without a
    // chosen row the typed text, or a null value when the text part is empty.
    QVariant value() const;
    // Chooses the first row whose bound cell has the value's text; when none has it, no row is
    // chosen and the text part shows the value. A null value empties the text part.
    void setValue(const QVariant& value);

    // A search that refills the rows for the text part (a picker sets it). It runs when the user
    // types or deletes in the text part, before the typed-prefix search, and when the list drops
    // down empty: typing narrows the list and the arrow shows it. Empty: the rows are the caller's.
    void setRowSearch(std::function<void()> search) { rowSearch_ = std::move(search); }
    // What fills the list when it drops down empty and the row search found nothing, without a
    // search while typing: a picker that searches on Ctrl+Enter shows on the arrow whom it would
    // find for the text as it is, none of them chosen. When it finds nobody the list does not drop
    // down empty; the field's tip is shown instead.
    void setDropSearch(std::function<void()> search) { dropSearch_ = std::move(search); }

    MatchEntry matchEntry() const { return matchEntry_; }
    void setMatchEntry(MatchEntry mode) { matchEntry_ = mode; }
    // Editable: the text part can be typed freely. Not editable: typing searches the list only.
    bool isEditable() const { return editable_; }
    void setEditable(bool editable);
    // Locked: neither the text nor the chosen row can be changed by the user.
    bool isLocked() const { return locked_; }
    void setLocked(bool locked);

    // The selection of the text part.
    int selStart() const;
    void setSelStart(int start);
    int selLength() const;
    void setSelLength(int length);
    QString selText() const;

    // The dropped list. It is built when it first drops down (or when view() is asked for), so a
    // window's drop-downs and their fills cost nothing for a list that is never opened. It drops
    // below the control, or above it where there is no room below, and lies within the screen's
    // available area, narrowed or shortened (to scroll) where the area is smaller.
    void showPopup();
    void hidePopup();
    bool isPopupVisible() const;

    // Points to this widget's pixels.
    int pointsToPixels(double points) const;

    QLineEdit* lineEdit() const;
    // The dropped list's view (built now when it is not yet).
    QTableView* view();

    // Room for a long name within the drop-down's width limit; the text chosen or typed scrolls in
    // the text part and never widens the drop-down, so nothing beside it moves.
    QSize minimumSizeHint() const override;
    TobboszlopKomboModell* model() const { return model_; }

  Q_SIGNALS:
    // The chosen row changed (by the user or by code); -1 when none is chosen.
    void listIndexChanged(int index);
    // The text part changed (typed or set).
    void textChanged(const QString& text);
    // A key went down in the text part; code and shift state as the old key events give them
    // (see keycodes.h). A handler that sets the code to 0 swallows the key.
    void keyDown(qint16& keyCode, qint16& shift);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;

  private:
    friend class KomboSzovegMezo;

    // Returns true when the key was handled here and must not reach the text part.
    bool beforeKey(QKeyEvent* event);
    void afterEdit(const QString& text, bool typedAtEnd);
    // Sets the chosen row and text, then signals what changed.
    void applyState(int index, const QString& text);
    void chooseFromPopup(int row);
    void applyColumnLayout();
    // Builds the dropped list and its view the first time it is needed.
    void ensurePopup();
    void searchBuffered(const QString& typed);
    void runRowSearch();

    TobboszlopKomboModell* model_ = nullptr;
    KomboSzovegMezo* edit_ = nullptr;
    QToolButton* button_ = nullptr;
    QFrame* popup_ = nullptr;
    QTableView* view_ = nullptr;

    QVector<double> widths_;  // points; -1: sized by the list
    double listWidth_ = 0;
    int listRows_ = 8;
    int textColumn_ = -1;
    int boundColumn_ = 0;
    int listIndex_ = -1;
    int signalledIndex_ = -1;  // the chosen row as last signalled
    int newIndex_ = -1;
    MatchEntry matchEntry_ = MatchEntryComplete;
    bool editable_ = true;
    bool locked_ = false;
    QString lastText_;
    QString searchBuffer_;
    qint64 searchTime_ = 0;
    std::function<void()> rowSearch_;
    std::function<void()> dropSearch_;
    bool rowSearchRunning_ = false;
};

}  // namespace kelvora
