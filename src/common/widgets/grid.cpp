/*
 * Shows a table whose top rows are fixed headings and whose rows are counted with those included,
 * so grid row r is table row r - fixedRows_. The fixed rows' texts live in headings_ and are
 * joined into the table's horizontal header. Position and selection live in row_, col_, rowSel_
 * and colSel_: setters change, clamp, show and then signal them, while followView reads them back
 * when the view moves. syncing_ keeps the two directions apart, and bulkDepth_ holds both back
 * until the outermost endBulk. Own item, table, header and delegate classes do the storing and
 * painting.
 */
#include "common/widgets/grid.h"

#include "common/widgets/gridcellpaint.h"
#include "common/widgets/gridparts.h"
#include "common/widgets/textcontrast.h"
#include "db/paths.h"

#include <QApplication>
#include <QFileInfo>
#include <QHeaderView>
#include <QIcon>
#include <QItemSelectionModel>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionHeader>
#include <QStyleOptionViewItem>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace kelvora {

// Paints the current cell's focus rectangle as the grid's FocusRect asks: none, the style's own
// light one, or a heavy one.
class RacsDelegate final : public QStyledItemDelegate {
  public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // A copy of the grid's setting, written by setFocusRect, which also repaints the viewport
    // because nothing else tells the view of the change.
    Racs::FocusRect mode = Racs::VekonyFokuszKeret;
    mutable CellTextLayouts layouts;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        QStyleOptionViewItem opt(option);
        // Read before the flag is cleared below, and from the option as given: the heavy frame
        // still has to know that the cell has the focus.
        const bool focus = option.state.testFlag(QStyle::State_HasFocus);
        if (mode != Racs::VekonyFokuszKeret) opt.state &= ~QStyle::State_HasFocus;
        initStyleOption(&opt, index);
        keepReadable(opt, index);
        // A false result means that the cell was not painted, and the style then draws it from the
        // same prepared option.
        if (!paintPlainCell(painter, opt, layouts)) {
            const QWidget* widget = opt.widget;
            (widget ? widget->style() : QApplication::style())
                ->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);
        }
        if (mode == Racs::VastagFokuszKeret && focus) {
            painter->save();
            painter->setPen(QPen(option.palette.color(QPalette::Text), 2));
            painter->setBrush(Qt::NoBrush);
            // A pen 2 wide reaches one pixel to either side of its path, so the rectangle is drawn
            // one pixel in to keep the frame within the cell.
            painter->drawRect(QRectF(option.rect).adjusted(1, 1, -1, -1));
            painter->restore();
        }
    }

  private:
    // A cell that a window colours and gives no text colour of its own shows its text in a colour
    // that reads on that background, in every state of the grid (a disabled grid's grey, a dark
    // desktop's light text); a selected cell is the style's.
    void keepReadable(QStyleOptionViewItem& opt, const QModelIndex& index) const {
        if (opt.backgroundBrush.style() == Qt::NoBrush || (opt.state & QStyle::State_Selected)) return;
        if (index.data(Qt::ForegroundRole).isValid()) return;
        QPalette::ColorGroup group =
            opt.state & QStyle::State_Enabled ? QPalette::Normal : QPalette::Disabled;
        // The group has to be the one the text is drawn with, or the new colour would be set where
        // nobody reads it. A disabled cell stays in the disabled group even when its window is
        // inactive.
        if (group == QPalette::Normal && !(opt.state & QStyle::State_Active)) group = QPalette::Inactive;
        const QColor back = opt.backgroundBrush.color();
        const QColor wanted = opt.palette.color(group, QPalette::Text);
        // One remembered pair is enough while neighbouring cells share their colours; a change of
        // either the background or the wanted text colour works it out anew.
        if (back != lastBack_ || wanted != lastWanted_) {
            lastBack_ = back;
            lastWanted_ = wanted;
            lastReadable_ = readableTextColor(back, wanted);
        }
        if (lastReadable_ != wanted) opt.palette.setColor(group, QPalette::Text, lastReadable_);
    }

    // the colour last worked out: a list colours its rows in a few colours
    mutable QColor lastBack_, lastWanted_, lastReadable_;
};

// The grid's headings. A heading that a window colours (the active list's orange heading) shows
// its text in black or white, whichever stands out more from that colour, also while the grid is
// disabled or the desktop's texts are light: the style paints the heading's colour a shade lighter
// or darker than it is given, so no colour near the limit of reading is taken.
class RacsHeader final : public QHeaderView {
  public:
    using QHeaderView::QHeaderView;

  protected:
    void initStyleOptionForIndex(QStyleOptionHeader* option, int logicalIndex) const override {
        // The base class fills the option first, so that the text colour set at the end is not
        // overwritten.
        QHeaderView::initStyleOptionForIndex(option, logicalIndex);
        if (!model()) return;
        const QVariant back = model()->headerData(logicalIndex, orientation(), Qt::BackgroundRole);
        // A heading without a background gives an invalid value, which converts to no brush, and
        // one with its own text colour keeps it. Both leave here with the base class's option.
        if (!back.canConvert<QBrush>() ||
            model()->headerData(logicalIndex, orientation(), Qt::ForegroundRole).isValid())
            return;
        const QBrush brush = qvariant_cast<QBrush>(back);
        if (brush.style() == Qt::NoBrush) return;
        option->palette.setColor(QPalette::ButtonText, strongestTextColor(brush.color()));
    }
};

namespace {

// What a cell without an alignment of its own reports. setCellAlignment relies on it to make no
// item for a cell that would look the same without one.
constexpr Qt::Alignment kDefaultAlignment = Qt::AlignLeft | Qt::AlignVCenter;

// A grid cell. The text, alignment and colours that every filled cell carries are plain members
// (one allocation per cell, no colour brushes kept), which lets a grid of 10,000 rows be laid
// quickly; other roles are kept by the base class.
class RacsItem final : public QTableWidgetItem {
  public:
    // Lets setCell tell from type() that an item may be cast to this class.
    static constexpr int kType = QTableWidgetItem::UserType + 0x52;
    RacsItem() : QTableWidgetItem(kType) {}
    RacsItem(const QString& text, std::optional<Qt::Alignment> alignment, const QColor& back)
        : QTableWidgetItem(kType), text_(text), alignment_(alignment ? int(*alignment) : 0), back_(back) {}

    // The table clones its item prototype for the cells it makes by itself, so those keep their
    // texts and colours in these members too.
    QTableWidgetItem* clone() const override { return new RacsItem(*this); }

    // Roles that were not given must come back invalid, not as a default colour or alignment: the
    // delegate and the grid's getters use isValid to tell "none" from a real value.
    QVariant data(int role) const override {
        switch (role) {
            case Qt::DisplayRole:
            case Qt::EditRole:
                return text_;
            case Qt::TextAlignmentRole:
                return alignment_ ? QVariant(alignment_) : QVariant();
            case Qt::BackgroundRole:
                return back_.isValid() ? QVariant(QBrush(back_)) : QVariant();
            case Qt::ForegroundRole:
                return fore_.isValid() ? QVariant(QBrush(fore_)) : QVariant();
            default:
                return QTableWidgetItem::data(role);
        }
    }

    // The roles kept as members must tell the table themselves through changed(). The others
    // return early, because the base class stores them and does its own telling.
    void setData(int role, const QVariant& value) override {
        switch (role) {
            case Qt::DisplayRole:
            case Qt::EditRole:
                text_ = value.toString();
                break;
            case Qt::TextAlignmentRole:
                alignment_ = value.isValid() ? value.toInt() : 0;
                break;
            case Qt::BackgroundRole:
                back_ = colorOf(value);
                break;
            case Qt::ForegroundRole:
                fore_ = colorOf(value);
                break;
            default:
                QTableWidgetItem::setData(role, value);
                return;
        }
        changed(role);
    }

    // Text, alignment (none: kept) and background at once, the table told once.
    void assign(const QString& text, std::optional<Qt::Alignment> alignment, const QColor& back) {
        text_ = text;
        if (alignment) alignment_ = int(*alignment);
        back_ = back;
        changed(Qt::DisplayRole);
    }

  private:
    // Accepts a colour or a brush. Just the brush's colour is kept, so a pattern is lost, and a
    // brush of style NoBrush counts as no colour.
    static QColor colorOf(const QVariant& value) {
        if (!value.isValid()) return {};
        if (value.metaType().id() == QMetaType::QColor) return value.value<QColor>();
        const QBrush brush = value.value<QBrush>();
        return brush.style() == Qt::NoBrush ? QColor() : brush.color();
    }

    void changed(int role) {
        QTableWidget* table = tableWidget();
        // Tested before the row and column are looked up, so a bulk write, which blocks the
        // model's signals, does not pay for finding each cell. endBulk reports the whole table
        // instead.
        if (!table || table->model()->signalsBlocked()) return;
        const int r = table->row(this), c = table->column(this);
        if (r < 0 || c < 0) return;
        const QModelIndex index = table->model()->index(r, c);
        Q_EMIT table->model()->dataChanged(index, index, {role});
    }

    QString text_;
    int alignment_ = 0;  // 0: none given
    QColor back_, fore_;
};

// The table that shows a grid. While it is hidden it leaves its header and scroll bars where they
// are and sets them once as it is shown: a grid given its columns, headings and rows before its
// window opens (or while its tab page is behind another) measures its headings once, not at every
// step.
class RacsTable final : public QTableWidget {
  public:
    using QTableWidget::QTableWidget;

  protected:
    void updateGeometries() override {
        // A call while hidden is merely noted in stale_; showEvent makes up for any number of them
        // with one pass.
        if (!isVisible()) {
            stale_ = true;
            return;
        }
        stale_ = false;
        QTableWidget::updateGeometries();
    }

    void showEvent(QShowEvent* event) override {
        // Must come after the table counts as visible, as it does by the time of its show event;
        // otherwise updateGeometries would just note the call again.
        if (stale_) updateGeometries();
        QTableWidget::showEvent(event);
    }

    // The grid's lines are drawn here, after the view has painted its cells with no pen for
    // them: the pixels the view's solid lines give, laid as filled rectangles (a line drawn with a
    // pen is blended one pixel row at a time, which makes every column line cost as much as a
    // row of cells).
    void paintEvent(QPaintEvent* event) override {
        QTableWidget::paintEvent(event);
        // With another pen style the view draws its own lines, and these would be laid over them.
        if (showGrid() && gridStyle() == Qt::NoPen) paintGridLines(event->region());
    }

  private:
    // The lines as the view lays them: below each shown row and right of each shown column of the
    // part to paint, up to the end of the last row and column (left of each column and along the
    // left edge where the layout is right to left or the style asks for the edge lines).
    void paintGridLines(const QRegion& region) {
        const QHeaderView* rows = verticalHeader();
        const QHeaderView* columns = horizontalHeader();
        if (columns->count() == 0 || rows->count() == 0) return;
        QStyleOptionViewItem option;
        initViewItemOption(&option);
        const QColor color =
            QColor::fromRgba(QRgb(style()->styleHint(QStyle::SH_Table_GridLineColor, &option, this)));
        const bool edges = style()->styleHint(QStyle::SH_Table_AlwaysDrawLeftTopGridLines, &option, this);
        const bool rightToLeft = isRightToLeft();
        // The last column's end in viewport coordinates. With columns 300 pixels long, scrolled by
        // 40, it is 300 - 40 - 1 = 259. Right to left nothing is taken off, because the value is
        // subtracted from the viewport's width below to give the first pixel: 500 - 300 = 200.
        const int lastX = columns->length() - columns->offset() - (rightToLeft ? 0 : 1);
        const int lastY = rows->length() - rows->offset() - 1;
        QPainter painter(viewport());
        for (QRect area : region) {
            // Each rectangle to paint is cut to the area that the rows and columns fill, so no
            // line runs on into the empty space beyond them.
            area.setBottom(std::min(area.bottom(), lastY));
            if (rightToLeft)
                area.setLeft(std::max(area.left(), viewport()->width() - lastX));
            else
                area.setRight(std::min(area.right(), lastX));
            if (!area.isValid()) continue;
            int left = columns->visualIndexAt(area.left());
            int right = columns->visualIndexAt(area.right());
            // Right to left, the area's left edge meets the column with the higher visual index,
            // and the loop below needs left to be the lower one.
            if (rightToLeft) std::swap(left, right);
            // -1 means that no column lies at that edge, and the range is then opened to the first
            // or last column.
            if (left == -1) left = 0;
            if (right == -1) right = columns->count() - 1;
            int bottom = rows->visualIndexAt(area.bottom());
            if (bottom == -1) bottom = rows->count() - 1;
            const int top = rows->visualIndexAt(area.top());
            if (top == -1 || top > bottom) continue;
            const auto across = [&](int y) {
                painter.fillRect(QRect(area.left(), y, area.width(), 1), color);
            };
            const auto down = [&](int x) { painter.fillRect(QRect(x, area.top(), 1, area.height()), color); };
            for (int visual = top; visual <= bottom; ++visual) {
                const int row = rows->logicalIndex(visual);
                // The line takes the row's own last pixel row: a row at 20 that is 24 high gets it
                // at 20 + 24 - 1 = 43. Hidden rows are passed over.
                if (!rows->isSectionHidden(row)) across(rowViewportPosition(row) + rowHeight(row) - 1);
            }
            for (int visual = left; visual <= right; ++visual) {
                const int col = columns->logicalIndex(visual);
                if (columns->isSectionHidden(col)) continue;
                // A column at 100 that is 80 wide gets its line at 179, or at 100 when the layout
                // runs right to left, where the column's end is its left side.
                down(columnViewportPosition(col) + (rightToLeft ? 0 : columnWidth(col) - 1));
            }
            // The edge lines are needed where no header borders the cells, and are drawn just when
            // the area starts exactly on that edge.
            if (edges && columns->isHidden()) {
                const int y = rowViewportPosition(rows->logicalIndex(top));
                if (y == area.top()) across(y);
            }
            if (edges && rows->isHidden()) {
                const int x = columnViewportPosition(columns->logicalIndex(left));
                if (x == area.left()) down(x);
            }
        }
    }

    bool stale_ = false;
};

// Runs `fn` with the model's signals let through: row and column count changes must reach the
// view and the selection model even while cell writes are kept quiet.
template <typename Fn>
void withModelSignals(QTableWidget* table, Fn fn) {
    QAbstractItemModel* model = table->model();
    // The former state is put back, not simply blocking, because this runs both inside and outside
    // a bulk write.
    const bool blocked = model->signalsBlocked();
    model->blockSignals(false);
    fn();
    model->blockSignals(blocked);
}

}  // namespace

Racs::Racs(QWidget* parent) : QWidget(parent) {
    // a new grid's one data row and two columns are the model's from the start
    table_ = new RacsTable(1, 2, this);
    // Put in place before the header settings below, which apply to the header object that the
    // table has at that moment.
    table_->setHorizontalHeader(new RacsHeader(Qt::Horizontal, table_));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(table_);
    setFocusProxy(table_);

    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setWordWrap(false);
    table_->setGridStyle(Qt::NoPen);  // the table draws the solid lines itself
    table_->setSelectionBehavior(QAbstractItemView::SelectItems);
    table_->setSelectionMode(QAbstractItemView::ContiguousSelection);
    table_->verticalHeader()->hide();
    table_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Rows have one fixed height, taken from the font: a font 16 pixels high gives rows of 22.
    // sizeHint counts on this same height.
    table_->verticalHeader()->setDefaultSectionSize(table_->fontMetrics().height() + 6);
    table_->horizontalHeader()->setSectionsClickable(false);
    table_->horizontalHeader()->setHighlightSections(false);
    table_->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    table_->setItemPrototype(new RacsItem);
    delegate_ = new RacsDelegate(table_);
    table_->setItemDelegate(delegate_);

    // One heading row with two empty texts, matching the table's two columns; setTextMatrix
    // indexes these lists directly, so their lengths must follow the column count.
    headings_ = {QStringList{QString(), QString()}};
    refreshHeadings();

    // One user move may change both the current cell and the selection and so call followView
    // twice. That does no harm, since signalMoves compares with the position held before each
    // call.
    connect(table_->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] { followView(); });
    connect(table_->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { followView(); });
    connect(table_, &QTableWidget::cellDoubleClicked, this, [this] { Q_EMIT dblClick(); });
    // The sections are not clickable, so the header's own click signals can't be relied on; the
    // mouse events reach its viewport and are caught there.
    table_->horizontalHeader()->viewport()->installEventFilter(this);
    showSelection();
}

Racs::~Racs() = default;

// The event is passed on after the signal, so the header still handles it itself. A double click
// arrives as release, double click, release, and therefore gives headingClick, headingDblClick and
// headingClick again. Past the last column the index is -1 and nothing is signalled.
bool Racs::eventFilter(QObject* watched, QEvent* event) {
    QHeaderView* header = table_->horizontalHeader();
    if (watched == header->viewport() &&
        (event->type() == QEvent::MouseButtonRelease || event->type() == QEvent::MouseButtonDblClick)) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        const int col = header->logicalIndexAt(mouse->position().toPoint());
        if (mouse->button() == Qt::LeftButton && col >= 0) {
            if (event->type() == QEvent::MouseButtonRelease)
                Q_EMIT headingClick(col);
            else
                Q_EMIT headingDblClick(col);
        }
    }
    return QWidget::eventFilter(watched, event);
}

// ---- layout -------------------------------------------------------------------------------

int Racs::rows() const {
    // Counts the fixed rows too: one fixed row and ten data rows make 11, and the last row's
    // number is 10.
    return fixedRows_ + table_->rowCount();
}

void Racs::setRows(int rows) {
    // a grid emptied is filled anew: the rest of an earlier fill in parts no longer belongs to it
    if (rows <= fixedRows_) RacsToltesElhagyasa(*this);
    // With one fixed row, setRows(5) leaves 4 data rows. A number below the fixed rows leaves
    // none, and the fixed rows themselves stay.
    const int dataRows = std::max(rows, fixedRows_) - fixedRows_;
    if (dataRows == table_->rowCount()) return;
    // The old position is saved before anything changes, because signalMoves needs it once the
    // clamped position is known. The other setters that move the position follow the same order.
    const int oldRow = row_, oldCol = col_, oldRowSel = rowSel_, oldColSel = colSel_;
    syncing_ = true;  // the position is kept within the grid below, not taken from the view
    withModelSignals(table_, [&] { table_->setRowCount(dataRows); });
    syncing_ = false;
    clampPosition();
    showSelection();
    signalMoves(oldRow, oldCol, oldRowSel, oldColSel);
}

int Racs::cols() const {
    return table_->columnCount();
}

void Racs::setCols(int cols) {
    cols = std::max(cols, 0);
    if (cols == table_->columnCount()) return;
    const int oldRow = row_, oldCol = col_, oldRowSel = rowSel_, oldColSel = colSel_;
    syncing_ = true;
    withModelSignals(table_, [&] { table_->setColumnCount(cols); });
    syncing_ = false;
    // -1 marks a column for which no width has been asked; fitHeading then starts from the width
    // the column has.
    askedWidths_.resize(cols, -1);
    // Every heading row is kept at exactly the new column count. New columns get empty texts, and
    // the texts of dropped columns are lost.
    for (QStringList& texts : headings_) {
        while (texts.size() < cols) texts.append(QString());
        while (texts.size() > cols) texts.removeLast();
    }
    refreshHeadings();
    clampPosition();
    showSelection();
    signalMoves(oldRow, oldCol, oldRowSel, oldColSel);
}

// Moves rows between data and headings so that their order stays. Raising the number from 1 to 2
// takes the first data row's texts as the second heading; lowering it puts the last heading back
// as the first data row. With 3 data rows rows() stays 4 in the first case. Texts are carried
// over, but colours, alignments, fonts and pictures are not.
void Racs::setFixedRows(int fixedRows) {
    fixedRows = std::max(fixedRows, 0);
    if (fixedRows == fixedRows_) return;
    const int oldRow = row_, oldCol = col_, oldRowSel = rowSel_, oldColSel = colSel_;
    const int n = cols();
    syncing_ = true;
    withModelSignals(table_, [&] {
        while (headings_.size() < fixedRows) {
            QStringList texts;
            for (int c = 0; c < n; ++c) {
                const QTableWidgetItem* item = table_->rowCount() > 0 ? table_->item(0, c) : nullptr;
                texts.append(item ? item->text() : QString());
            }
            // With no data row left an empty heading row is added and nothing is removed, so here
            // rows() grows.
            if (table_->rowCount() > 0) table_->removeRow(0);
            headings_.append(texts);
        }
        while (headings_.size() > fixedRows) {
            const QStringList texts = headings_.takeLast();
            table_->insertRow(0);
            for (int c = 0; c < n; ++c)
                if (!texts.value(c).isEmpty())
                    table_->setItem(0, c, new RacsItem(texts.value(c), std::nullopt, QColor()));
        }
    });
    syncing_ = false;
    // Changed after the rows have moved. Until then syncing_ keeps followView from turning table
    // rows into grid rows with a number that no longer fits.
    fixedRows_ = fixedRows;
    table_->horizontalHeader()->setVisible(fixedRows_ > 0);
    refreshHeadings();
    clampPosition();
    showSelection();
    signalMoves(oldRow, oldCol, oldRowSel, oldColSel);
}

QSize Racs::sizeHint() const {
    const QSize base = QWidget::sizeHint();
    int w =
        2 * table_->frameWidth() + table_->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, table_);
    if (table_->verticalHeader()->isVisible()) w += table_->verticalHeader()->sizeHint().width();
    for (int c = 0; c < table_->columnCount(); ++c)
        if (!table_->isColumnHidden(c)) w += table_->columnWidth(c);
    // The hint asks for room for 6 to 12 rows, whatever the grid holds: 3 rows give 6, 40 give 12.
    // Space for both scroll bars is counted whether they show or not.
    const int rowsShown = std::clamp(table_->rowCount(), 6, 12);
    int h = 2 * table_->frameWidth() + rowsShown * table_->verticalHeader()->defaultSectionSize() +
            table_->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, table_);
    if (table_->horizontalHeader()->isVisible()) h += table_->horizontalHeader()->sizeHint().height();
    const QMargins m = contentsMargins() + (layout() ? layout()->contentsMargins() : QMargins());
    return QSize(std::max(base.width(), w + m.left() + m.right()), h + m.top() + m.bottom());
}

// Gives the width that was asked for, not the one shown: a column asked at 50 whose heading needs
// 80 is drawn at 80 but still reads 50. A hidden column or one outside the grid reads 0.
int Racs::colWidth(int col) const {
    if (col < 0 || col >= cols()) return 0;
    if (table_->isColumnHidden(col)) return 0;
    const int asked = askedWidths_.value(col, -1);
    return asked > 0 ? asked : table_->columnWidth(col);
}

void Racs::setColWidth(int col, int pixels) {
    if (col < 0 || col >= cols()) return;
    if (askedWidths_.size() < cols()) askedWidths_.resize(cols(), -1);
    // The asked width is kept even when the heading makes the column wider, so that fitHeading can
    // come back to it when a shorter heading is set.
    askedWidths_[col] = pixels;
    if (pixels <= 0) {
        table_->setColumnHidden(col, true);
        updateGeometry();
        return;
    }
    // Must come before fitHeading, which passes over hidden columns.
    table_->setColumnHidden(col, false);
    fitHeading(col);
    // The size hint adds up the column widths, so the surrounding layout has to be told to ask
    // again.
    updateGeometry();
}

// The width a column's heading texts need, measured again only when the texts, the heading's
// font or its style have changed since they were measured (a refill writes the same headings).
int Racs::headingNeed(int col) {
    QHeaderView* h = table_->horizontalHeader();
    if (h->font() != headingFont_ || h->style() != headingStyle_) {
        headingFont_ = h->font();
        headingStyle_ = h->style();
        // A new font or style makes the known widths of all columns wrong at once, so they are all
        // dropped.
        headingWidths_.clear();
    }
    if (headingWidths_.size() < cols()) headingWidths_.resize(cols());
    QStringList lines;
    for (const QStringList& texts : headings_) lines.append(texts.value(col));
    HeadingWidth& known = headingWidths_[col];
    // A negative need stands for a column not measured yet; 0 is a real result, that of a blank
    // heading.
    if (known.need >= 0 && known.lines == lines) return known.need;
    const QFontMetrics fm(h->font());
    QStyleOptionHeader opt;
    opt.initFrom(h);
    const int margin = h->style()->pixelMetric(QStyle::PM_HeaderMargin, &opt, h);
    int need = 0;
    for (const QString& line : lines) need = std::max(need, fm.horizontalAdvance(line));
    // Lines of 40 and 62 pixels with a margin of 4 need 62 + 8 = 70. A blank heading gets no
    // margins and so never widens its column.
    if (need > 0) need += 2 * margin;
    known = {lines, need};
    return need;
}

void Racs::fitHeading(int col) {
    if (col < 0 || col >= cols() || table_->isColumnHidden(col)) return;
    const int need = headingNeed(col);
    const int asked = askedWidths_.value(col, -1);
    // With an asked width the column can shrink back to it when the heading gets shorter. Without
    // one the present width is the base, so the column can just grow.
    const int base = asked > 0 ? asked : table_->columnWidth(col);
    if (std::max(base, need) != table_->columnWidth(col)) table_->setColumnWidth(col, std::max(base, need));
}

// Only ever widens a column, and measures the texts of all its rows, so its cost grows with the
// grid. The result isn't stored as an asked width: on a column that has one, a later heading
// change goes back to the wider of that width and the heading.
void Racs::fitToValues(int col) {
    if (col < 0 || col >= cols() || table_->isColumnHidden(col)) return;
    const QFontMetrics fm(table_->font());
    // the cell's own margins, as the item view draws a text
    const int margin = 2 * (table_->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, table_) + 1) +
                       table_->showGrid();
    int need = 0;
    for (int r = 0; r < table_->rowCount(); ++r)
        if (const QTableWidgetItem* item = table_->item(r, col)) {
            int w = fm.horizontalAdvance(item->text());
            // A picture stands beside the text and takes its own width and one more margin.
            if (!item->icon().isNull()) w += table_->iconSize().width() + margin;
            need = std::max(need, w);
        }
    if (need > 0 && need + margin > table_->columnWidth(col)) table_->setColumnWidth(col, need + margin);
}

void Racs::setColWidthTwips(int col, int twips) {
    // A twip is 1/1440 inch, so 1500 twips at 96 dots per inch give 1500 * 96 / 1440 = 100 pixels.
    setColWidth(col, qRound(twips * logicalDpiX() / 1440.0));
}

// Surplus texts are dropped, and columns beyond the list keep theirs. The texts go through
// setTextMatrix, so a row number past the fixed rows would write data cells.
void Racs::setHeadings(const QStringList& texts, int headingRow) {
    for (int c = 0; c < std::min(int(texts.size()), cols()); ++c) setTextMatrix(headingRow, c, texts[c]);
}

// The table has one header item per column, so the texts of the fixed rows become its lines, top
// row first. An existing item is reused, which keeps the colour that setCellBackColor gave it.
void Racs::refreshHeading(int col) {
    QStringList lines;
    for (const QStringList& texts : headings_) lines.append(texts.value(col));
    const QString text = lines.join(QLatin1Char('\n'));
    if (QTableWidgetItem* item = table_->horizontalHeaderItem(col))
        item->setText(text);
    else
        table_->setHorizontalHeaderItem(col, new QTableWidgetItem(text));
    fitHeading(col);
}

void Racs::refreshHeadings() {
    for (int c = 0; c < cols(); ++c) refreshHeading(c);
}

// ---- cells --------------------------------------------------------------------------------

bool Racs::isDataCell(int row, int col) const {
    return row >= fixedRows_ && row < rows() && col >= 0 && col < cols();
}

// Null has two meanings here: the position is outside the data rows, or the cell has not been
// given an item yet. Writers must ask isDataCell to tell them apart.
QTableWidgetItem* Racs::cellItem(int row, int col) const {
    return isDataCell(row, col) ? table_->item(row - fixedRows_, col) : nullptr;
}

// The caller must have checked isDataCell: for a position outside, cellItem gives null as well and
// the new item would be set at a row or column that does not exist. The table owns the item.
QTableWidgetItem* Racs::ensureItem(int row, int col) {
    if (QTableWidgetItem* item = cellItem(row, col)) return item;
    auto* item = new RacsItem;
    table_->setItem(row - fixedRows_, col, item);
    return item;
}

QString Racs::textMatrix(int row, int col) const {
    if (row >= 0 && row < fixedRows_) return headings_[row].value(col);
    const QTableWidgetItem* item = cellItem(row, col);
    return item ? item->text() : QString();
}

void Racs::setTextMatrix(int row, int col, const QString& text) {
    if (row >= 0 && row < fixedRows_ && col >= 0 && col < cols()) {
        headings_[row][col] = text;
        refreshHeading(col);
        return;
    }
    if (!isDataCell(row, col)) return;
    QTableWidgetItem* item = cellItem(row, col);
    // An empty text makes no item, so cells that were not filled cost nothing.
    if (!item && text.isEmpty()) return;
    if (!item) {
        table_->setItem(row - fixedRows_, col, new RacsItem(text, std::nullopt, QColor()));
        return;
    }
    item->setText(text);
}

QColor Racs::cellBackColor(int row, int col) const {
    if (row >= 0 && row < fixedRows_ && col >= 0 && col < cols()) {
        const QTableWidgetItem* heading = table_->horizontalHeaderItem(col);
        // Without this test an item with no background would give the colour of a default brush,
        // which is black, instead of an invalid colour.
        if (!heading || !heading->data(Qt::BackgroundRole).isValid()) return {};
        return heading->background().color();
    }
    const QTableWidgetItem* item = cellItem(row, col);
    if (!item || !item->data(Qt::BackgroundRole).isValid()) return {};
    return item->background().color();
}

void Racs::setCellBackColor(int row, int col, const QColor& color) {
    if (row >= 0 && row < fixedRows_ && col >= 0 && col < cols()) {
        // the fixed rows share one heading per column, and so its colour
        if (!table_->horizontalHeaderItem(col)) refreshHeading(col);
        if (QTableWidgetItem* heading = table_->horizontalHeaderItem(col))
            heading->setData(Qt::BackgroundRole, color.isValid() ? QVariant(QBrush(color)) : QVariant());
        table_->horizontalHeader()->viewport()->update();
        return;
    }
    if (!isDataCell(row, col)) return;
    // An invalid colour means "take it away", and a cell that has no item or no background is left
    // as it is. setCellForeColor works the same way, but leaves the fixed rows alone.
    if (color.isValid()) {
        ensureItem(row, col)->setBackground(color);
    } else if (QTableWidgetItem* item = cellItem(row, col);
               item && item->data(Qt::BackgroundRole).isValid()) {
        item->setData(Qt::BackgroundRole, QVariant());
    }
}

QColor Racs::cellForeColor(int row, int col) const {
    const QTableWidgetItem* item = cellItem(row, col);
    if (!item || !item->data(Qt::ForegroundRole).isValid()) return {};
    return item->foreground().color();
}

void Racs::setCellForeColor(int row, int col, const QColor& color) {
    if (!isDataCell(row, col)) return;
    if (color.isValid()) {
        ensureItem(row, col)->setForeground(color);
    } else if (QTableWidgetItem* item = cellItem(row, col);
               item && item->data(Qt::ForegroundRole).isValid()) {
        item->setData(Qt::ForegroundRole, QVariant());
    }
}

Qt::Alignment Racs::cellAlignment(int row, int col) const {
    const QTableWidgetItem* item = cellItem(row, col);
    if (!item) return kDefaultAlignment;
    const QVariant v = item->data(Qt::TextAlignmentRole);
    return v.isValid() ? Qt::Alignment(v.toInt()) : kDefaultAlignment;
}

void Racs::setCellAlignment(int row, int col, Qt::Alignment alignment) {
    if (!isDataCell(row, col)) return;
    QTableWidgetItem* item = cellItem(row, col);
    if (!item && alignment == kDefaultAlignment) return;
    if (!item) item = ensureItem(row, col);
    item->setData(Qt::TextAlignmentRole, int(alignment));
}

bool Racs::cellStrikeThrough(int row, int col) const {
    const QTableWidgetItem* item = cellItem(row, col);
    return item && item->data(Qt::FontRole).isValid() && item->font().strikeOut();
}

void Racs::setCellStrikeThrough(int row, int col, bool on) {
    if (!isDataCell(row, col)) return;
    QTableWidgetItem* item = cellItem(row, col);
    if (!on && (!item || !item->data(Qt::FontRole).isValid())) return;  // the default font has none
    if (!item) item = ensureItem(row, col);
    // A cell with no font of its own starts from the table's, so that nothing but the
    // strike-through differs from its neighbours.
    QFont font = item->data(Qt::FontRole).isValid() ? item->font() : table_->font();
    if (font.strikeOut() == on && item->data(Qt::FontRole).isValid()) return;
    font.setStrikeOut(on);
    item->setFont(font);
}

void Racs::setCellPicture(int row, int col, const QIcon& picture) {
    if (!isDataCell(row, col)) return;
    // Taking a picture away needs no item, while setting one makes it if missing.
    QTableWidgetItem* item = picture.isNull() ? cellItem(row, col) : ensureItem(row, col);
    if (item) item->setIcon(picture);
}

namespace {
// The tick picture, null when its file is missing.
QIcon tickPicture(bool yes) {
    // The file is looked for at each call, so filling many ticks asks the disk as many times.
    const QString path = installPath(yes ? QStringLiteral("icons/yes.gif") : QStringLiteral("icons/no.gif"));
    return QFileInfo::exists(path) ? QIcon(path) : QIcon();
}
}  // namespace

void Racs::setCellTick(int row, int col, bool yes) {
    if (!isDataCell(row, col)) return;
    const QIcon picture = tickPicture(yes);
    const bool drawn = !picture.isNull();
    // With a picture the text is emptied. Without one, yes falls back to a check mark and no to a
    // blank cell, and the icon set below is then empty, which clears an earlier picture.
    setTextMatrix(row, col, drawn || !yes ? QString() : QStringLiteral("✓"));
    QTableWidgetItem* item = ensureItem(row, col);
    if (item) item->setIcon(drawn ? picture : QIcon());
}

bool Racs::cellHasPicture(int row, int col) const {
    const QTableWidgetItem* item = cellItem(row, col);
    return item && !item->icon().isNull();
}

// Writes a cell as if anew, with some things kept: no alignment given keeps the old one, and text
// colour and picture stay. An invalid background removes the old one, and strike-through is taken
// off.
void Racs::setCell(int row, int col, const QString& text, std::optional<Qt::Alignment> alignment,
                   const QColor& backColor) {
    if (!isDataCell(row, col)) return;
    const int tableRow = row - fixedRows_;
    QTableWidgetItem* item = table_->item(tableRow, col);
    if (!item) {
        // A new cell is dressed before it joins the table, so the table hears of it once.
        table_->setItem(tableRow, col, new RacsItem(text, alignment, backColor));
        return;
    }
    const bool struck = item->data(Qt::FontRole).isValid() && item->font().strikeOut();
    // The quick way tells the table once but can't reach the font, which the base class holds, so
    // a struck-through cell takes the longer way below.
    if (item->type() == RacsItem::kType && !struck) {
        static_cast<RacsItem*>(item)->assign(text, alignment, backColor);
        return;
    }
    item->setText(text);
    if (alignment) item->setData(Qt::TextAlignmentRole, int(*alignment));
    if (backColor.isValid())
        item->setBackground(backColor);
    else if (item->data(Qt::BackgroundRole).isValid())
        item->setData(Qt::BackgroundRole, QVariant());
    if (item->data(Qt::FontRole).isValid() && item->font().strikeOut()) {
        QFont font = item->font();
        font.setStrikeOut(false);
        item->setFont(font);
    }
}

// ---- selection ----------------------------------------------------------------------------

void Racs::clampPosition() {
    // An empty grid gives 0 as the last row or column, which keeps the clamp range valid and the
    // position at 0. If Row is 9 and the grid is cut to five rows, it becomes 4. Fixed rows are
    // allowed positions.
    const int lastRow = std::max(rows() - 1, 0);
    const int lastCol = std::max(cols() - 1, 0);
    row_ = std::clamp(row_, 0, lastRow);
    rowSel_ = std::clamp(rowSel_, 0, lastRow);
    col_ = std::clamp(col_, 0, lastCol);
    colSel_ = std::clamp(colSel_, 0, lastCol);
}

// Moves both ends of the block to one row, which gives up a selection over several rows; the
// columns stay. To select rows 3 to 6, call setRow(3) and then setRowSel(6): the other order would
// lose the end.
void Racs::setRow(int row) {
    const int oldRow = row_, oldCol = col_, oldRowSel = rowSel_, oldColSel = colSel_;
    row_ = rowSel_ = row;
    clampPosition();
    showSelection();
    signalMoves(oldRow, oldCol, oldRowSel, oldColSel);
}

void Racs::setCol(int col) {
    const int oldRow = row_, oldCol = col_, oldRowSel = rowSel_, oldColSel = colSel_;
    col_ = colSel_ = col;
    clampPosition();
    showSelection();
    signalMoves(oldRow, oldCol, oldRowSel, oldColSel);
}

void Racs::setRowSel(int row) {
    const int oldRow = row_, oldCol = col_, oldRowSel = rowSel_, oldColSel = colSel_;
    rowSel_ = row;
    clampPosition();
    showSelection();
    signalMoves(oldRow, oldCol, oldRowSel, oldColSel);
}

void Racs::setColSel(int col) {
    const int oldRow = row_, oldCol = col_, oldRowSel = rowSel_, oldColSel = colSel_;
    colSel_ = col;
    clampPosition();
    showSelection();
    signalMoves(oldRow, oldCol, oldRowSel, oldColSel);
}

void Racs::setSelectionMode(SelectionMode mode) {
    selectionMode_ = mode;
    switch (mode) {
        case SoronkentiKijeloles:
            table_->setSelectionBehavior(QAbstractItemView::SelectRows);
            break;
        case OszloponkentiKijeloles:
            table_->setSelectionBehavior(QAbstractItemView::SelectColumns);
            break;
        case SzabadKijeloles:
            table_->setSelectionBehavior(QAbstractItemView::SelectItems);
            break;
    }
    // The stored corners don't change with the mode, but the block shown does, as showSelection
    // widens it to whole rows or columns.
    showSelection();
}

void Racs::setFocusRect(FocusRect rect) {
    focusRect_ = rect;
    delegate_->mode = rect;
    table_->viewport()->update();
}

void Racs::forSelection(const std::function<void(int, int)>& fn) {
    // The corners may lie in either order and both are included. This is the stored block, not
    // widened to whole rows or columns, and it can reach into the fixed rows, where the background
    // colour acts on the headings and the other cell setters do nothing.
    const int r1 = std::min(row_, rowSel_), r2 = std::max(row_, rowSel_);
    const int c1 = std::min(col_, colSel_), c2 = std::max(col_, colSel_);
    for (int r = r1; r <= r2; ++r)
        for (int c = c1; c <= c2; ++c) fn(r, c);
}

void Racs::setSelectionBackColor(const QColor& color) {
    forSelection([&](int r, int c) { setCellBackColor(r, c, color); });
}

void Racs::setSelectionForeColor(const QColor& color) {
    forSelection([&](int r, int c) { setCellForeColor(r, c, color); });
}

void Racs::setSelectionAlignment(Qt::Alignment alignment) {
    forSelection([&](int r, int c) { setCellAlignment(r, c, alignment); });
}

void Racs::setSelectionStrikeThrough(bool on) {
    forSelection([&](int r, int c) { setCellStrikeThrough(r, c, on); });
}

// Shows Row, Col and the selected block in the view. Within the view only data rows can be
// current or selected; the block is cut to them (whole rows or columns in those modes).
void Racs::showSelection() {
    if (bulkDepth_ > 0) return;
    QItemSelectionModel* sm = table_->selectionModel();
    QAbstractItemModel* model = table_->model();
    // Both calls on the selection model below fire signals that lead to followView, which would
    // otherwise overwrite the position being shown.
    syncing_ = true;
    const int dataRows = table_->rowCount();
    const int n = cols();
    if (n > 0 && row_ >= fixedRows_ && row_ - fixedRows_ < dataRows)
        sm->setCurrentIndex(model->index(row_ - fixedRows_, col_), QItemSelectionModel::NoUpdate);
    else
        sm->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
    // With one fixed row, Row 4 and RowSel 2 give table rows 1 to 3. If both are 0, r1 is 0 and r2
    // is -1, an empty range, and the selection is cleared.
    int r1 = std::max(std::min(row_, rowSel_), fixedRows_) - fixedRows_;
    int r2 = std::max(row_, rowSel_) - fixedRows_;
    int c1 = std::min(col_, colSel_), c2 = std::max(col_, colSel_);
    if (selectionMode_ == SoronkentiKijeloles) c1 = 0, c2 = n - 1;
    if (selectionMode_ == OszloponkentiKijeloles) r1 = 0, r2 = dataRows - 1;
    r2 = std::min(r2, dataRows - 1);
    c2 = std::min(c2, n - 1);
    if (r1 <= r2 && c1 <= c2 && r2 >= 0 && c2 >= 0)
        sm->select(QItemSelection(model->index(r1, c1), model->index(r2, c2)),
                   QItemSelectionModel::ClearAndSelect);
    else
        sm->clearSelection();
    syncing_ = false;
}

void Racs::signalMoves(int oldRow, int oldCol, int oldRowSel, int oldColSel) {
    if (bulkDepth_ > 0) return;
    // A move of the current cell signals rowColChange and then selChange; moving just the far
    // corner signals selChange alone. A setter that ends where it began signals nothing.
    if (row_ != oldRow || col_ != oldCol) Q_EMIT rowColChange();
    if (row_ != oldRow || col_ != oldCol || rowSel_ != oldRowSel || colSel_ != oldColSel) Q_EMIT selChange();
}

// The user moved the current cell or the selection: Row and Col follow the view's current
// cell, RowSel and ColSel the far corner of the selected block that holds it.
void Racs::followView() {
    if (syncing_ || bulkDepth_ > 0) return;
    QItemSelectionModel* sm = table_->selectionModel();
    const QModelIndex current = sm->currentIndex();
    // Without a current cell, as when the position is on a fixed row, Row and Col keep what they
    // had.
    if (!current.isValid()) return;
    const int oldRow = row_, oldCol = col_, oldRowSel = rowSel_, oldColSel = colSel_;
    row_ = rowSel_ = current.row() + fixedRows_;
    col_ = colSel_ = current.column();
    const QItemSelection selection = sm->selection();
    const QItemSelectionRange* block = nullptr;
    for (const QItemSelectionRange& range : selection)
        if (range.contains(current)) block = &range;
    if (block) {
        // The far corner is the side on which the current cell does not lie. With one fixed row
        // and a block of table rows 2 to 5, a current row 5 gives Row 6 and RowSel 3, and a
        // current row 2 gives Row 3 and RowSel 6.
        rowSel_ = fixedRows_ + (current.row() == block->bottom() ? block->top() : block->bottom());
        colSel_ = current.column() == block->right() ? block->left() : block->right();
    }
    signalMoves(oldRow, oldCol, oldRowSel, oldColSel);
}

// ---- bulk writing -------------------------------------------------------------------------

void Racs::beginBulk() {
    // Calls may nest and each needs its endBulk; only the outermost pair saves and restores. The
    // start position is kept because setters still move the position during the writing, without
    // signals.
    if (bulkDepth_++ > 0) return;
    bulkStart_[0] = row_;
    bulkStart_[1] = col_;
    bulkStart_[2] = rowSel_;
    bulkStart_[3] = colSel_;
    bulkSorting_ = table_->isSortingEnabled();
    // With sorting on, a written cell could move its row, and the next write by row number would
    // meet another one.
    table_->setSortingEnabled(false);
    table_->setUpdatesEnabled(false);
    table_->model()->blockSignals(true);
}

void Racs::endBulk() {
    if (--bulkDepth_ > 0) return;
    QAbstractItemModel* model = table_->model();
    model->blockSignals(false);
    // Stands in for all the notices held back by the blocked model. An empty table has no first or
    // last cell to name, so it gets none.
    if (table_->rowCount() > 0 && table_->columnCount() > 0)
        Q_EMIT model->dataChanged(model->index(0, 0),
                                  model->index(table_->rowCount() - 1, table_->columnCount() - 1));
    // Comes after the cells are reported, since turning sorting on again sorts at once.
    table_->setSortingEnabled(bulkSorting_);
    table_->setUpdatesEnabled(true);
    clampPosition();
    showSelection();
    // Compared with the position at the outermost beginBulk, so many moves give at most one of
    // each signal, and a position that moved and came back gives none.
    signalMoves(bulkStart_[0], bulkStart_[1], bulkStart_[2], bulkStart_[3]);
}

}  // namespace kelvora
