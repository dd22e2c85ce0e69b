/*
 * A drop-down list with several columns, made of a line edit, a button and a table in a popup that
 * is built on first use. Changes of the chosen row and the text meet in applyState, which stores
 * both, follows them in the open list and signals what differs from the last signal. A key goes to
 * beforeKey first; an edit it lets through reaches afterEdit, which looks for the matching row.
 * Keys pressed in the open list arrive in eventFilter, which hands typing back to the line edit.
 */
#include "common/widgets/multicombo.h"

#include "common/rules/keycodes.h"
#include "common/rules/legacy.h"
#include "common/rules/valuetext.h"
#include "common/widgets/contentsize.h"
#include "common/widgets/multicombomodel.h"
#include "db/dialect.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollBar>
#include <QTableView>
#include <QToolButton>
#include <QToolTip>
#include <QVBoxLayout>
#include <optional>

namespace kelvora {

// The text part: tells its drop-down about each key before handling it, and whether the last edit
// was a character typed at the end of the text (the case in which the list search completes).
class KomboSzovegMezo final : public QLineEdit {
  public:
    explicit KomboSzovegMezo(TobboszlopKombo* owner) : QLineEdit(owner), owner_(owner) {}

    bool typing = false;

  protected:
    void keyPressEvent(QKeyEvent* event) override {
        // A key the combo has used up does not reach the line edit.
        if (owner_->beforeKey(event)) return;
        const QString t = event->text();
        // The flag holds just while the base class handles the key, because textEdited is emitted
        // inside that call and its slot reads it. Backspace carries no printable text, so deleting
        // is not completed again.
        typing = !t.isEmpty() && t.at(0).isPrint();
        QLineEdit::keyPressEvent(event);
        typing = false;
    }

    void mousePressEvent(QMouseEvent* event) override {
        // A list that cannot be typed into drops down when its text part is clicked.
        if (!owner_->isEditable() && event->button() == Qt::LeftButton) {
            if (owner_->isPopupVisible())
                owner_->hidePopup();
            else
                owner_->showPopup();
            return;
        }
        QLineEdit::mousePressEvent(event);
    }

  private:
    TobboszlopKombo* owner_;
};

namespace {

// Negative, because 0 is already taken: a width of 0 hides the column.
constexpr double kAutoWidth = -1;
constexpr double kMinAutoPoints = 72;  // a column the list sizes is at least an inch wide
constexpr qint64 kSearchPauseMs = 1000;
// The drop-down has room for this many characters at least: most names an office chooses (an
// insurer, a mode, an agent, a client) show whole, and a longer one scrolls in it rather than
// widening it.
constexpr int kNameChars = 22;

// One entry of a column-width text, in points; nothing for an entry that cannot be read.
std::optional<double> parseWidth(const QString& entry) {
    const QString e = entry.trimmed();
    if (e.isEmpty()) return kAutoWidth;
    static const QRegularExpression re(QStringLiteral("^(-1|\\d+(?:[.,]\\d+)?)\\s*(pt|cm|mm|in|\")?$"),
                                       QRegularExpression::CaseInsensitiveOption);
    const auto m = re.match(e);
    if (!m.hasMatch()) return std::nullopt;
    QString number = m.captured(1);
    number.replace(QLatin1Char(','), QLatin1Char('.'));
    const double n = number.toDouble();
    if (n < 0) return kAutoWidth;
    const QString unit = m.captured(2).toLower();
    // An inch is 72 points and 2.54 cm, so 2.54 cm gives 72. A number without a unit is taken as
    // points.
    if (unit == QLatin1String("cm")) return n * 72.0 / 2.54;
    if (unit == QLatin1String("mm")) return n * 72.0 / 25.4;
    if (unit == QLatin1String("in") || unit == QLatin1String("\"")) return n * 72.0;
    return n;
}

// Milliseconds since the first call. The clock is shared by the combos, while each keeps the time
// of its own last search key.
qint64 nowMs() {
    static QElapsedTimer clock;
    if (!clock.isValid()) clock.start();
    return clock.elapsed();
}

}  // namespace

TobboszlopKombo::TobboszlopKombo(QWidget* parent) : QWidget(parent) {
    model_ = new TobboszlopKomboModell(this);
    edit_ = new KomboSzovegMezo(this);
    button_ = new QToolButton(this);
    button_->setArrowType(Qt::DownArrow);
    // A click on the button leaves the focus where it is, so opening the list with the mouse does
    // not take it from the text part.
    button_->setFocusPolicy(Qt::NoFocus);
    button_->setCursor(Qt::ArrowCursor);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(edit_, 1);
    layout->addWidget(button_);
    // Setting the focus on the combo lands in the text part.
    setFocusProxy(edit_);
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);

    connect(button_, &QToolButton::clicked, this, [this] {
        if (isPopupVisible())
            hidePopup();
        else
            showPopup();
    });
    connect(edit_, &QLineEdit::textEdited, this,
            [this](const QString& t) { afterEdit(t, edit_->typing && edit_->cursorPosition() == t.size()); });
}

TobboszlopKombo::~TobboszlopKombo() = default;

// ---- Columns --------------------------------------------------------------------------------

int TobboszlopKombo::columnCount() const {
    return model_->columns();
}

void TobboszlopKombo::setColumnCount(int count) {
    model_->setColumns(count);
}

// All entries are read before any is kept, so one unreadable entry returns false and leaves the
// old widths standing. "2,5 cm;;0" gives about 70.87 points, an automatic width and a hidden
// column. A blank text makes every column automatic.
bool TobboszlopKombo::setColumnWidths(const QString& widths) {
    QVector<double> parsed;
    if (!widths.trimmed().isEmpty()) {
        for (const QString& entry : widths.split(QLatin1Char(';'))) {
            const auto w = parseWidth(entry);
            if (!w) return false;
            parsed << *w;
        }
    }
    widths_ = parsed;
    if (isPopupVisible()) applyColumnLayout();
    return true;
}

QString TobboszlopKombo::columnWidths() const {
    QStringList parts;
    // An automatic width is written as an empty entry, which setColumnWidths reads back as
    // automatic.
    for (double w : widths_) parts << (w < 0 ? QString() : QString::number(w) + QStringLiteral(" pt"));
    return parts.join(QLatin1Char(';'));
}

double TobboszlopKombo::columnWidth(int col) const {
    // Columns past the end of the given widths are automatic.
    return widths_.value(col, kAutoWidth);
}

void TobboszlopKombo::setColumnWidth(int col, double points) {
    if (col < 0) return;
    // Columns skipped on the way to this one become automatic.
    if (col >= widths_.size()) widths_.resize(col + 1, kAutoWidth);
    widths_[col] = points < 0 ? kAutoWidth : points;
    if (isPopupVisible()) applyColumnLayout();
}

bool TobboszlopKombo::isColumnHidden(int col) const {
    return columnWidth(col) == 0;
}

void TobboszlopKombo::setTextColumn(int col) {
    textColumn_ = col < -1 ? -1 : col;
}

// Without a text column set, the first column that is not hidden gives the text: widths "0;72"
// lead to column 1. When all are hidden, column 0 is used.
int TobboszlopKombo::effectiveTextColumn() const {
    if (textColumn_ >= 0) return textColumn_;
    for (int c = 0; c < columnCount(); ++c)
        if (!isColumnHidden(c)) return c;
    return 0;
}

int TobboszlopKombo::pointsToPixels(double points) const {
    // At 96 dots per inch, 72 points give 96 pixels and 36 points give 48.
    return qRound(points * logicalDpiX() / 72.0);
}

// ---- Rows -----------------------------------------------------------------------------------

int TobboszlopKombo::listCount() const {
    return model_->count();
}

// An index outside the list is no error: it takes the choice away.
void TobboszlopKombo::setListIndex(int index) {
    if (index < 0 || index >= listCount()) {
        // The text of a chosen row goes with it; a typed text stays.
        applyState(-1, listIndex_ >= 0 ? QString() : edit_->text());
        return;
    }
    applyState(index, listText(index, effectiveTextColumn()));
}

QVariant TobboszlopKombo::list(int row, int col) const {
    return model_->cell(row, col);
}

QString TobboszlopKombo::listText(int row, int col) const {
    return model_->cellText(row, col);
}

void TobboszlopKombo::setList(int row, int col, const QVariant& value) {
    if (!model_->setCell(row, col, value)) return;
    // Only the cell shown in the text part matters here; the row stays chosen and its text is
    // brought up to date.
    if (row == listIndex_ && col == effectiveTextColumn()) applyState(listIndex_, listText(row, col));
}

void TobboszlopKombo::addItem(const QString& text, int index) {
    addRow({text}, index);
}

void TobboszlopKombo::addRow(const QVariantList& cells, int index) {
    QVector<QVariant> v(cells.begin(), cells.end());
    // A row without cells still gets one empty cell.
    if (v.isEmpty()) v << QString();
    newIndex_ = model_->insertRowAt(index, std::move(v));
    // The chosen row stays chosen when a row is put above it.
    if (listIndex_ >= 0 && newIndex_ <= listIndex_) {
        ++listIndex_;
        // The same row is still chosen and only its number has changed, so both move together and
        // no listIndexChanged follows. With row 2 chosen, a row put in at 1 makes both 3.
        ++signalledIndex_;
    }
}

void TobboszlopKombo::setRestOfRows(std::function<QVector<QVector<QVariant>>()> rest) {
    model_->setRestOfRows(std::move(rest));
}

void TobboszlopKombo::fetchMoreRows() {
    model_->fetchMore({});
}

void TobboszlopKombo::setRows(QVector<QVector<QVariant>> rows) {
    model_->setAllRows(std::move(rows));
    newIndex_ = listCount() - 1;
    listIndex_ = -1;
    // New rows drop the choice but not the text, so what is being typed survives a search that
    // replaces the rows while typing.
    applyState(-1, edit_->text());
}

// Removing the chosen row leaves its text standing as if typed and signals -1. Removing a row
// above it only moves the numbers, without a signal.
void TobboszlopKombo::removeItem(int index) {
    if (!model_->removeRowAt(index)) return;
    if (index == listIndex_) {
        listIndex_ = -1;
        applyState(-1, edit_->text());
    } else if (index < listIndex_) {
        --listIndex_;
        --signalledIndex_;
    }
}

void TobboszlopKombo::clear() {
    model_->clearRows();
    newIndex_ = -1;
    listIndex_ = -1;
    applyState(-1, edit_->text());
}

qint32 TobboszlopKombo::itemData(int row) const {
    return model_->itemData(row);
}

void TobboszlopKombo::setItemData(int row, qint32 value) {
    model_->setItemData(row, value);
}

int TobboszlopKombo::findPrefix(const QString& text, int from) const {
    // Every text begins with the empty one, so an empty search would otherwise hit the first row.
    if (text.isEmpty()) return -1;
    const QString key = db::foldText(text);
    const int col = effectiveTextColumn();
    for (int r = qMax(0, from); r < listCount(); ++r)
        if (db::foldText(model_->cellText(r, col)).startsWith(key)) return r;
    return -1;
}

// The whole text must match after folding. Unlike in findPrefix, an empty text can find a row
// here, one whose text cell is empty.
int TobboszlopKombo::findText(const QString& text) const {
    const QString key = db::foldText(text);
    const int col = effectiveTextColumn();
    for (int r = 0; r < listCount(); ++r)
        if (db::foldText(model_->cellText(r, col)) == key) return r;
    return -1;
}

// ---- Text and value -------------------------------------------------------------------------

QString TobboszlopKombo::text() const {
    return edit_->text();
}

void TobboszlopKombo::setText(const QString& text) {
    // The text stays as given, even when the row found is written differently and is equal only
    // after folding.
    applyState(findText(text), text);
}

QVariant TobboszlopKombo::value() const {
    // A negative bound column makes the row number itself the value.
    if (listIndex_ >= 0)
        return boundColumn_ < 0 ? QVariant(listIndex_) : model_->cell(listIndex_, boundColumn_);
    // With no row chosen, an empty text counts as a null value rather than an empty string.
    if (edit_->text().isEmpty()) return QVariant(QMetaType::fromType<QString>());
    return edit_->text();
}

void TobboszlopKombo::setValue(const QVariant& value) {
    if (!value.isValid() || value.isNull()) {
        applyState(-1, QString());
        return;
    }
    // Here the value is a row number too; one that cannot be read as a number takes the choice
    // away.
    if (boundColumn_ < 0) {
        bool ok = false;
        const int row = value.toInt(&ok);
        setListIndex(ok ? row : -1);
        return;
    }
    // Both sides are compared as texts, and the first row that matches wins.
    const QString wanted = formattedText(value);
    for (int r = 0; r < listCount(); ++r)
        if (model_->cellText(r, boundColumn_) == wanted) {
            setListIndex(r);
            return;
        }
    // A value the list does not hold is shown as text with no row chosen.
    applyState(-1, wanted);
}

void TobboszlopKombo::setEditable(bool editable) {
    editable_ = editable;
    // Both flags decide together, here and in setLocked: unlocking a combo that is not editable
    // must leave its text read-only.
    edit_->setReadOnly(locked_ || !editable_);
}

void TobboszlopKombo::setLocked(bool locked) {
    locked_ = locked;
    edit_->setReadOnly(locked_ || !editable_);
    button_->setEnabled(!locked_);
    if (locked_) hidePopup();
}

int TobboszlopKombo::selStart() const {
    // With a selection the caret may stand at its far end, so the start is asked for separately.
    return edit_->hasSelectedText() ? edit_->selectionStart() : edit_->cursorPosition();
}

void TobboszlopKombo::setSelStart(int start) {
    // Moving the caret also drops the selection, so the start has to be set before the length.
    edit_->setCursorPosition(qBound(0, start, static_cast<int>(edit_->text().size())));
}

int TobboszlopKombo::selLength() const {
    return static_cast<int>(edit_->selectedText().size());
}

void TobboszlopKombo::setSelLength(int length) {
    const int start = selStart();
    // Cut to what is left of the text: with 5 characters and the start at 3, a length of 10
    // becomes 2.
    const int len = qBound(0, length, static_cast<int>(edit_->text().size()) - start);
    if (len == 0)
        edit_->setCursorPosition(start);
    else
        edit_->setSelection(start, len);
}

QString TobboszlopKombo::selText() const {
    return edit_->selectedText();
}

QLineEdit* TobboszlopKombo::lineEdit() const {
    return edit_;
}

// ---- State and signals ----------------------------------------------------------------------

void TobboszlopKombo::applyState(int index, const QString& text) {
    // Row and text are both in place before any signal goes out, so a slot finds the new state.
    listIndex_ = index;
    if (edit_->text() != text) edit_->setText(text);
    if (isPopupVisible()) {
        if (listIndex_ >= 0) {
            const QModelIndex i = model_->index(listIndex_, effectiveTextColumn());
            view_->setCurrentIndex(i);
            view_->scrollTo(i);
        } else {
            view_->clearSelection();
        }
    }
    // Signal what changed since the last signal, so that nested changes are signalled once.
    const QString shown = edit_->text();
    if (shown != lastText_) {
        // Noted before the emit: a slot that changes the state again is compared with this value,
        // and the outer call does not repeat what the inner one has signalled. The index below
        // works the same way.
        lastText_ = shown;
        emit textChanged(shown);
    }
    if (listIndex_ != signalledIndex_) {
        signalledIndex_ = listIndex_;
        emit listIndexChanged(listIndex_);
    }
}

void TobboszlopKombo::runRowSearch() {
    // The search may change the text or rows and lead back here; the flag keeps it from starting
    // itself again.
    if (!rowSearch_ || rowSearchRunning_) return;
    rowSearchRunning_ = true;
    rowSearch_();
    rowSearchRunning_ = false;
}

void TobboszlopKombo::afterEdit(const QString& text, bool typedAtEnd) {
    // Comes first because the search may replace the rows, and a row number found earlier would
    // then point at another row.
    runRowSearch();
    int row = -1;
    QString shown = text;
    // Completion needs a character typed at the end. Typing "Bu" with a row "Budapest" shows
    // "Budapest" with "dapest" selected, from position 2 for 6 characters.
    if (matchEntry_ == MatchEntryComplete && typedAtEnd && !text.isEmpty()) {
        row = findPrefix(text);
        if (row >= 0) shown = listText(row, effectiveTextColumn());
    }
    // Without a completion only a row equal to the whole text is chosen.
    if (row < 0) row = findText(text);
    if (shown != text) {
        // The part of the row's text beyond what was typed is selected, so typing on replaces it.
        listIndex_ = row;
        // setText does not emit textEdited, so this does not come back into afterEdit. It moves
        // the caret to the end, which is why the selection is made after it.
        edit_->setText(shown);
        const int typed = static_cast<int>(qMin(text.size(), shown.size()));
        edit_->setSelection(typed, static_cast<int>(shown.size()) - typed);
    }
    // The line edit already shows this text, so applyState does not set it again and the selection
    // survives.
    applyState(row, shown);
}

bool TobboszlopKombo::beforeKey(QKeyEvent* event) {
    qint16 code = vbBillentyuKod(event->key());
    qint16 shift = vbShiftAllapot(event->modifiers());
    if (code != 0) {
        emit keyDown(code, shift);
        // A receiver of keyDown swallows the key by setting its code to 0.
        if (code == 0) return true;
    }
    const bool alt = event->modifiers() & Qt::AltModifier;
    if (event->key() == Qt::Key_F4 || (alt && (event->key() == Qt::Key_Down || event->key() == Qt::Key_Up))) {
        if (isPopupVisible())
            hidePopup();
        else
            showPopup();
        return true;
    }
    if (event->key() == Qt::Key_Down || event->key() == Qt::Key_Up) {
        if (!locked_) {
            // With no row chosen, Down goes to row 0. Steps past either end are refused and the
            // row stays, but the key is used up all the same, as it is in a locked combo.
            const int next = listIndex_ + (event->key() == Qt::Key_Down ? 1 : -1);
            if (next >= 0 && next < listCount()) {
                setListIndex(next);
                edit_->selectAll();
            }
        }
        return true;
    }
    // The text part is read-only in this case, so typed characters search the list instead.
    if (!editable_ && !locked_) {
        const QString t = event->text();
        if (!t.isEmpty() && t.at(0).isPrint()) {
            searchBuffered(t);
            return true;
        }
    }
    return false;
}

void TobboszlopKombo::searchBuffered(const QString& typed) {
    const qint64 now = nowMs();
    // The pause is counted from the last key, not from the first: "b" and "u" typed quickly search
    // for "bu", while after more than a second "u" begins anew.
    if (now - searchTime_ > kSearchPauseMs) searchBuffer_.clear();
    searchTime_ = now;
    searchBuffer_ += typed;
    int row = findPrefix(searchBuffer_);
    // When no row begins with the joined keys, the latest one starts a new search: "b" then "k"
    // without a "bk" row looks for "k". A buffer of one key has just been tried and is not tried
    // again.
    if (row < 0 && searchBuffer_.size() > typed.size()) {
        searchBuffer_ = typed;
        row = findPrefix(typed);
    }
    if (row >= 0) setListIndex(row);
}

void TobboszlopKombo::chooseFromPopup(int row) {
    // Closed first, which sends the focus back to the text part before its text is selected. A row
    // of -1, when the list has no current row, just closes it.
    hidePopup();
    if (row < 0 || row >= listCount()) return;
    setListIndex(row);
    edit_->selectAll();
}

// ---- The dropped list -----------------------------------------------------------------------

void TobboszlopKombo::applyColumnLayout() {
    const int cols = columnCount();
    int specified = 0;
    int autoCount = 0;
    for (int c = 0; c < cols; ++c) {
        const double w = columnWidth(c);
        if (w < 0)
            ++autoCount;
        else
            specified += pointsToPixels(w);
    }
    // Automatic columns share what the fixed ones leave: 400 pixels with 100 fixed and two
    // automatic columns give 150 each. Their minimum is 72 points, so in a narrow room the columns
    // together can be wider than the room; showPopup then widens the list or adds a scroll bar.
    const int room = listWidth_ > 0 ? pointsToPixels(listWidth_) : width();
    const int autoPx =
        autoCount == 0 ? 0 : qMax(pointsToPixels(kMinAutoPoints), (room - specified) / qMax(1, autoCount));
    for (int c = 0; c < cols; ++c) {
        const double w = columnWidth(c);
        // Hidden columns get no width; each of the others is set again on every call, since the
        // combo's own width may have changed.
        view_->setColumnHidden(c, w == 0);
        if (w != 0) view_->setColumnWidth(c, w < 0 ? autoPx : pointsToPixels(w));
    }
    view_->verticalHeader()->setDefaultSectionSize(view_->fontMetrics().height() + 4);
}

void TobboszlopKombo::ensurePopup() {
    if (popup_) return;
    // A popup window closes by itself on a click outside it, without passing through hidePopup.
    popup_ = new QFrame(this, Qt::Popup);
    popup_->setFrameShape(QFrame::Box);
    popup_->setAttribute(Qt::WA_NoMouseReplay);  // a click on the button closes the list, nothing more
    auto* popupLayout = new QVBoxLayout(popup_);
    popupLayout->setContentsMargins(0, 0, 0, 0);
    // the list is as high as showPopup() makes it, a single row too: no minimum of the view's own
    popupLayout->setSizeConstraint(QLayout::SetNoConstraint);
    view_ = new QTableView(popup_);
    view_->setModel(model_);
    view_->horizontalHeader()->hide();
    view_->verticalHeader()->hide();
    view_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    view_->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    view_->setSelectionBehavior(QAbstractItemView::SelectRows);
    view_->setSelectionMode(QAbstractItemView::SingleSelection);
    view_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view_->setShowGrid(false);
    view_->setWordWrap(false);
    view_->setFrameShape(QFrame::NoFrame);
    view_->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    // Without tracking, entered would come only while a mouse button is held; with it the
    // highlighted row follows the mouse.
    view_->setMouseTracking(true);
    popupLayout->addWidget(view_);

    // The view is watched for its keys and the frame for being hidden, so the focus comes back
    // whichever way the list closes.
    view_->installEventFilter(this);
    popup_->installEventFilter(this);

    connect(view_, &QAbstractItemView::clicked, this,
            [this](const QModelIndex& i) { chooseFromPopup(i.row()); });
    // Moves just the highlight in the list; the combo's row changes on a click or Enter.
    connect(view_, &QAbstractItemView::entered, this,
            [this](const QModelIndex& i) { view_->setCurrentIndex(i); });
}

QTableView* TobboszlopKombo::view() {
    ensurePopup();
    return view_;
}

void TobboszlopKombo::showPopup() {
    if (locked_ || !isEnabled() || isPopupVisible()) return;
    // An empty list gets two chances to fill before it drops: the row search, then the drop
    // search. Either may add rows, so the count is asked again each time.
    if (listCount() == 0) runRowSearch();
    if (listCount() == 0 && dropSearch_) {
        dropSearch_();
        // nobody for the text as it is: no empty list, but the field's word on how it searches
        if (listCount() == 0) {
            QToolTip::showText(mapToGlobal(QPoint(0, height())), toolTip(), this);
            return;
        }
    }
    ensurePopup();
    // Must run before the widths are added up below, since it sets them.
    applyColumnLayout();
    int total = 0;
    for (int c = 0; c < columnCount(); ++c)
        if (!view_->isColumnHidden(c)) total += view_->columnWidth(c);
    const int rowHeight = view_->verticalHeader()->defaultSectionSize();
    // The height is that of the rows present, up to listRows_: with a limit of 8, 3 rows show 3
    // and 20 show 8. An empty list is still one row high.
    const int shownRows = qBound(1, listCount(), listRows_);
    const bool vScroll = listCount() > listRows_;
    const int frame = 2 * popup_->frameWidth();
    const int vBarWidth = view_->verticalScrollBar()->sizeHint().width();
    int w = listWidth_ > 0 ? pointsToPixels(listWidth_)
                           : qMax(width(), total + frame + (vScroll ? vBarWidth : 0));
    // The vertical bar takes width from the columns and can itself make the horizontal one
    // necessary, whose height is then added so that it covers no row.
    const bool hScroll = total > w - frame - (vScroll ? vBarWidth : 0);
    int h = shownRows * rowHeight + frame + (hScroll ? view_->horizontalScrollBar()->sizeHint().height() : 0);

    const QPoint top = mapToGlobal(QPoint(0, 0));
    QPoint pos = mapToGlobal(QPoint(0, height()));
    if (const QScreen* s = screen()) {
        const QRect avail = s->availableGeometry();
        w = qMin(w, avail.width());
        // The width is cut to the screen first, so the right-hand limit cannot fall left of the
        // screen's edge. A list that would stick out on the right moves left.
        pos.setX(qBound(avail.left(), pos.x(), avail.left() + avail.width() - w));
        // below when it fits, else above when it fits there, else on the roomier side, shortened
        const int roomBelow = avail.top() + avail.height() - pos.y();
        const int roomAbove = top.y() - avail.top();
        if (h > roomBelow) {
            if (h <= roomAbove) {
                pos.setY(top.y() - h);
            } else {
                const bool above = roomAbove > roomBelow;
                // At least one row stays visible. A list of 300 with 120 below and 200 above goes
                // above with a height of 200, its lower edge on the field's top.
                h = qMax(rowHeight + frame, qMin(h, qMin(avail.height(), above ? roomAbove : roomBelow)));
                if (above) pos.setY(top.y() - h);
            }
        }
        // a control outside the screen (a window moved partly off it) still drops its list onto it
        h = qMin(h, avail.height());
        pos.setY(qBound(avail.top(), pos.y(), avail.top() + avail.height() - h));
    }
    popup_->setGeometry(pos.x(), pos.y(), w, h);
    if (listIndex_ >= 0) {
        const QModelIndex i = model_->index(listIndex_, effectiveTextColumn());
        view_->setCurrentIndex(i);
        // Opens with the chosen row at the top, as far as the rows after it allow.
        view_->scrollTo(i, QAbstractItemView::PositionAtTop);
    } else {
        view_->clearSelection();
        view_->scrollToTop();
    }
    popup_->show();
    // The list needs the focus for its arrow keys. The popup reason marks this as not leaving the
    // field, which is how leaves() in leavecheck.cpp takes it; the way back in eventFilter gives
    // the same reason.
    view_->setFocus(Qt::PopupFocusReason);
}

void TobboszlopKombo::hidePopup() {
    if (popup_ && popup_->isVisible()) popup_->hide();
}

bool TobboszlopKombo::isPopupVisible() const {
    return popup_ && popup_->isVisible();
}

bool TobboszlopKombo::eventFilter(QObject* watched, QEvent* event) {
    if (popup_ && watched == popup_ && event->type() == QEvent::Hide) {
        // The popup also hides when the combo's window goes, and then there is no visible text
        // part to return to.
        if (isVisible()) edit_->setFocus(Qt::PopupFocusReason);
        return false;
    }
    if (view_ && watched == view_ && event->type() == QEvent::KeyPress) {
        auto* ev = static_cast<QKeyEvent*>(event);
        const bool alt = ev->modifiers() & Qt::AltModifier;
        switch (ev->key()) {
            case Qt::Key_Return:
            case Qt::Key_Enter:
                chooseFromPopup(view_->currentIndex().row());
                return true;
            case Qt::Key_Escape:
            case Qt::Key_F4:
            case Qt::Key_Tab:
            case Qt::Key_Backtab:
                // Closes without taking over the highlighted row. Tab is used up here too, so it
                // does not move on to the next field.
                hidePopup();
                return true;
            case Qt::Key_Up:
            case Qt::Key_Down:
                if (alt) {
                    hidePopup();
                    return true;
                }
                // Left to the view, which moves the highlight itself; the combo's row is untouched
                // until Enter.
                return false;
            case Qt::Key_Backspace:
            case Qt::Key_Delete:
                // Goes through the text part's own key handling, so beforeKey and afterEdit run as
                // usual and applyState moves the highlight in the open list.
                QApplication::sendEvent(edit_, event);
                return true;
            default:
                break;
        }
        // Typing while the list is down goes on in the text part (and its search).
        const QString t = ev->text();
        if (!t.isEmpty() && t.at(0).isPrint()) {
            QApplication::sendEvent(edit_, event);
            return true;
        }
        return false;
    }
    return QWidget::eventFilter(watched, event);
}

// The layout's own width gives up the button's share and gains that of the characters, and is not
// made smaller: 60 with a button of 20 and characters of 150 gives 60 - 20 + 150 = 190.
QSize TobboszlopKombo::minimumSizeHint() const {
    QSize s = QWidget::minimumSizeHint();
    // the characters take the text part's room and the button's
    const int room = qMax(s.width(), s.width() - button_->sizeHint().width() + charsWidth(this, kNameChars));
    // (a drop-down given a width limit of its own was sized by its window)
    if (maximumWidth() == QWIDGETSIZE_MAX) s.setWidth(room);
    return s;
}

void TobboszlopKombo::changeEvent(QEvent* event) {
    // An open list would otherwise still let a row be chosen in a disabled combo. The event also
    // comes when a parent is disabled.
    if (event->type() == QEvent::EnabledChange && !isEnabled()) hidePopup();
    QWidget::changeEvent(event);
}

}  // namespace kelvora
