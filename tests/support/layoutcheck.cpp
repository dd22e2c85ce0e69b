#include "layoutcheck.h"

#include "common/rules/prompt.h"
#include "common/widgets/multicombo.h"
#include "common/widgets/textroom.h"
#include "windowwaits.h"

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QStyle>
#include <QStyleOption>
#include <QTabBar>
#include <QTest>
#include <QTextDocument>
#include <QToolButton>
#include <algorithm>
#include <functional>
#include <utility>

namespace kelvora::test {

namespace {

QString plain(QString text) {
    // a mnemonic marker takes no room; "&&" stands for one "&"
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    text.remove(QLatin1Char('&'));
    text.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    return text;
}

int textWidth(const QFontMetrics& fm, const QString& text) {
    int w = 0;
    for (const QString& line : plain(text).split(QLatin1Char('\n'))) w = qMax(w, fm.horizontalAdvance(line));
    return w;
}

int textHeight(const QFontMetrics& fm, const QString& text) {
    const int lines = int(plain(text).split(QLatin1Char('\n')).size());
    // the tallest capitals with double acute accents must fit as well as the line height
    const int accents = fm.boundingRect(QStringLiteral("ŐŰÁÉ")).height();
    return qMax(fm.height(), accents) + (lines - 1) * fm.lineSpacing();
}

QString who(const QWidget* w) {
    QString name = w->objectName();
    if (name.isEmpty()) name = QString::fromLatin1(w->metaObject()->className());
    const QVariant index = w->property("index");
    if (index.isValid()) name += QLatin1Char('(') + index.toString() + QLatin1Char(')');
    return name;
}

void report(QStringList& out, const QWidget* w, const QString& text, int need, int have, const char* what) {
    out << QStringLiteral("%1: \"%2\" needs %3 %4, has %5")
               .arg(who(w), text)
               .arg(need)
               .arg(QLatin1String(what))
               .arg(have);
}

bool shown(const QWidget* w, const QWidget* window) {
    return w->isVisibleTo(window) && w->isVisible();
}

// A widget laid out narrower than its layout's minimum squeezes the columns of that layout below
// what their widgets need, whatever those widgets' own sizes say: a caption beside a field grown
// by its value loses its last letters.
void checkSqueezed(QStringList& out, QWidget* w) {
    QLayout* l = w->layout();
    if (!l || l->sizeConstraint() == QLayout::SetNoConstraint) return;
    // a drop-down made as narrow as its button on purpose shows no text part
    if (w->inherits("kelvora::TobboszlopKombo") && w->minimumWidth() == w->maximumWidth()) return;
    const int need = l->totalMinimumSize().width();
    if (w->width() < need)
        out << QStringLiteral("%1: laid out %2 wide, its layout needs %3")
                   .arg(who(w))
                   .arg(w->width())
                   .arg(need);
}

void checkLabel(QStringList& out, QLabel* l) {
    const QString text = l->text();
    if (text.isEmpty() || l->wordWrap() || !l->pixmap().isNull()) return;
    if (l->textFormat() == Qt::RichText || (l->textFormat() == Qt::AutoText && Qt::mightBeRichText(text)))
        return;
    const QFontMetrics fm(l->font());
    const QRect r = l->contentsRect().adjusted(l->margin(), l->margin(), -l->margin(), -l->margin());
    const int indent = l->indent() > 0
                           ? l->indent()
                           : (l->frameWidth() > 0 ? fm.horizontalAdvance(QLatin1Char('x')) / 2 : 0);
    const int needW = textWidth(fm, text) + indent;
    if (r.width() < needW) report(out, l, text, needW, r.width(), "wide");
    const int needH = textHeight(fm, text);
    if (r.height() < needH) report(out, l, text, needH, r.height(), "high");
    // a one-line caption drawn in the middle keeps the accents of its capitals inside the label
    if (!text.contains(QLatin1Char('\n')) && (l->alignment() & Qt::AlignVCenter)) {
        const int top = (r.height() - fm.height()) / 2 + fm.ascent() + fm.boundingRect(plain(text)).top();
        if (top < 0) report(out, l, text, fm.height() - 2 * top, r.height(), "high for its accents");
    }
}

void checkButton(QStringList& out, QAbstractButton* b) {
    const QString text = b->text();
    if (text.isEmpty()) return;
    if (auto* t = qobject_cast<QToolButton*>(b); t && t->toolButtonStyle() == Qt::ToolButtonIconOnly) return;
    const QFontMetrics fm(b->font());
    QStyle* s = b->style();
    int need = textWidth(fm, text);
    QStyleOption opt;
    opt.initFrom(b);
    if (qobject_cast<QCheckBox*>(b)) {
        need += s->pixelMetric(QStyle::PM_IndicatorWidth, &opt, b) +
                s->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, &opt, b);
    } else if (qobject_cast<QRadioButton*>(b)) {
        need += s->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, &opt, b) +
                s->pixelMetric(QStyle::PM_RadioButtonLabelSpacing, &opt, b);
    } else {
        // the style's margins around a push button's label: its button margin and its frame
        need += s->pixelMetric(QStyle::PM_ButtonMargin, &opt, b) +
                2 * s->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, b);
        if (!b->icon().isNull()) need += b->iconSize().width() + 4;
    }
    if (b->width() < need) report(out, b, text, need, b->width(), "wide");
    const int needH = textHeight(fm, text);
    if (b->height() < needH) report(out, b, text, needH, b->height(), "high");
}

void checkGroup(QStringList& out, QGroupBox* g) {
    const QString text = g->title();
    if (text.isEmpty()) return;
    const QFontMetrics fm(g->font());
    int need = textWidth(fm, text) + fm.horizontalAdvance(QLatin1Char(' ')) * 2;
    if (g->isCheckable()) need += g->style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, g);
    if (g->width() < need) report(out, g, text, need, g->width(), "wide");
}

// The grid a heading belongs to: the nearest named widget above it.
QString gridOf(const QWidget* h) {
    const QWidget* w = h->parentWidget();
    while (w && w->objectName().isEmpty() && w->parentWidget()) w = w->parentWidget();
    return who(w ? w : h);
}

void checkHeader(QStringList& out, QHeaderView* h) {
    if (h->orientation() != Qt::Horizontal || !h->model() || !h->isVisible()) return;
    const QFontMetrics fm(h->font());
    QStyleOptionHeader opt;
    opt.initFrom(h);
    const int margin = h->style()->pixelMetric(QStyle::PM_HeaderMargin, &opt, h);
    for (int i = 0; i < h->count(); ++i) {
        if (h->isSectionHidden(i) || h->sectionSize(i) == 0) continue;
        const QString text = h->model()->headerData(i, Qt::Horizontal, Qt::DisplayRole).toString();
        if (text.isEmpty()) continue;
        const int need = textWidth(fm, text) + 2 * margin;
        if (h->sectionSize(i) < need)
            out << QStringLiteral("%1: heading %2 \"%3\" needs %4 wide, has %5")
                       .arg(gridOf(h))
                       .arg(i)
                       .arg(text)
                       .arg(need)
                       .arg(h->sectionSize(i));
    }
}

// Whether a grid shows a value in one of its first rows.
bool showsValues(const QAbstractItemModel* m) {
    for (int r = 0; r < std::min(m->rowCount(), 50); ++r)
        for (int c = 0; c < m->columnCount(); ++c)
            if (!m->data(m->index(r, c), Qt::DisplayRole).toString().trimmed().isEmpty()) return true;
    return false;
}

// A grid that shows values names its columns: headings all blank over values are headings lost
// (a grid not filled yet may wait for its headings until its fill).
void checkBlankHeadings(QStringList& out, QHeaderView* h) {
    if (h->orientation() != Qt::Horizontal || !h->model() || !h->isVisible()) return;
    if (!showsValues(h->model())) return;
    int shownColumns = 0;
    for (int i = 0; i < h->count(); ++i) {
        if (h->isSectionHidden(i) || h->sectionSize(i) == 0) continue;
        ++shownColumns;
        if (!h->model()->headerData(i, Qt::Horizontal, Qt::DisplayRole).toString().trimmed().isEmpty())
            return;
    }
    if (shownColumns > 0) out << QStringLiteral("%1: %2 headings all blank").arg(gridOf(h)).arg(shownColumns);
}

// A heading that is a column's bare name rather than the grid's heading: a name that starts with
// a small letter ("befizeto") or runs a capital on after small letters ("BefizOsszeg", "RekordID").
// (Names in capitals, "DE_KEZD", are headings some grids are given as they stand.)
bool bareColumnName(const QString& text) {
    static const QRegularExpression name(QStringLiteral("^(\\p{Ll}\\w*|\\w*\\p{Ll}\\p{Lu}\\w*)$"));
    return name.match(text.trimmed()).hasMatch();
}

void checkColumnNames(QStringList& out, QHeaderView* h) {
    if (h->orientation() != Qt::Horizontal || !h->model() || !h->isVisible()) return;
    for (int i = 0; i < h->count(); ++i) {
        if (h->isSectionHidden(i) || h->sectionSize(i) == 0) continue;
        const QString text = h->model()->headerData(i, Qt::Horizontal, Qt::DisplayRole).toString();
        if (bareColumnName(text))
            out << QStringLiteral("%1: heading %2 \"%3\" is a column's name").arg(gridOf(h)).arg(i).arg(text);
    }
}

// A text that is a control's name from the designer ("Label3", "Command1") rather than its caption.
bool controlName(const QString& text) {
    static const QRegularExpression name(
        QStringLiteral("^(Label|Command|Check|Option|Frame|Text|Combo|List|Form)\\d+$"));
    return name.match(plain(text).trimmed()).hasMatch();
}

void checkTabs(QStringList& out, QTabBar* t) {
    const QFontMetrics fm(t->font());
    for (int i = 0; i < t->count(); ++i) {
        if (!t->isTabVisible(i)) continue;
        const int need = textWidth(fm, t->tabText(i));
        if (t->tabRect(i).width() < need) report(out, t, t->tabText(i), need, t->tabRect(i).width(), "wide");
        if (controlName(t->tabText(i)))
            out << QStringLiteral("%1: tab \"%2\" shows a control's name").arg(who(t), t->tabText(i));
    }
}

// A text field shows its whole value, and has room for three digits at least.
void checkField(QStringList& out, QWidget* field, const QString& text, int room) {
    const QFontMetrics fm(field->font());
    const int need = qMax(textWidth(fm, text), fm.horizontalAdvance(QStringLiteral("000")));
    if (room < need)
        out << QStringLiteral("%1: field \"%2\" needs %3 wide, has %4")
                   .arg(who(field), text)
                   .arg(need)
                   .arg(room);
}

void checkLineEdit(QStringList& out, QLineEdit* e) {
    // a drop-down of a fixed width scrolls a long text inside; a shown text part still has room
    // for three digits (one made as narrow as its button on purpose hides its text part)
    const QWidget* box = e->parentWidget();
    const bool fixedDropDown =
        box && box->inherits("kelvora::TobboszlopKombo") && box->minimumWidth() == box->maximumWidth();
    QStyleOptionFrame opt;
    opt.initFrom(e);
    const int frame = e->hasFrame() ? e->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, e) : 0;
    const QMargins m = e->textMargins();
    const int room = e->width() - 2 * frame - m.left() - m.right() - 4;  // the line edit's own margin
    // judged by what it must show (a date, an amount), not only by what it holds now
    const QString text = e->echoMode() == QLineEdit::Normal ? e->text() : QString();
    const QString sample = fieldSample(e);
    const QFontMetrics fm(e->font());
    if (fixedDropDown)
        checkField(out, e, QString(), room);
    else
        checkField(out, e, fm.horizontalAdvance(sample) > fm.horizontalAdvance(text) ? sample : text, room);
}

// A drop-down without an editor shows its chosen item, and has room for every item of its list.
void checkCombo(QStringList& out, QComboBox* c) {
    if (c->isEditable()) return;  // its line edit is looked at as a text field
    // Qt's own file dialog lists the machine's folders by their full paths, shortened on purpose.
    for (QObject* p = c->parent(); p; p = p->parent())
        if (qobject_cast<QFileDialog*>(p)) return;
    QStyleOptionComboBox opt;
    opt.initFrom(c);
    opt.editable = false;
    opt.frame = c->hasFrame();
    opt.currentText = c->currentText();
    const int room =
        c->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, c).width();
    const QFontMetrics fm(c->font());
    QString widest = c->currentText();
    for (int i = 0; i < c->count(); ++i)
        if (textWidth(fm, c->itemText(i)) > textWidth(fm, widest)) widest = c->itemText(i);
    const int need = textWidth(fm, widest);
    if (room < need)
        out << QStringLiteral("%1: drop-down item \"%2\" needs %3 wide, has %4")
                   .arg(who(c), widest)
                   .arg(need)
                   .arg(room);
}

// Where a widget stands in its window.
QRect placeIn(const QWidget* w, const QWidget* window) {
    return QRect(w->mapTo(window, QPoint(0, 0)), w->size());
}

QString rect(const QRect& r) {
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// The layouts settle as the event loop lets them: a grown field asks each layout above it in turn.
void settle() {
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
}

// A drop-down of the window and what puts a long entry in it and takes it out again. Its own signals
// are held back meanwhile: the window's handlers do not act on an entry put in by the check.
struct DropDown {
    QWidget* box;
    std::function<void()> put;
    std::function<void()> takeOut;
};

QList<DropDown> dropDownsOf(QWidget* window, const QString& longText) {
    QList<DropDown> out;
    for (QComboBox* c : window->findChildren<QComboBox*>()) {
        if (!shown(c, window)) continue;
        bool inDialog = false;  // Qt's own file dialog is not ours to judge
        for (QObject* p = c->parent(); p; p = p->parent())
            inDialog = inDialog || qobject_cast<QFileDialog*>(p);
        if (inDialog) continue;
        if (c->isEditable()) {
            const QString was = c->currentText();
            out << DropDown{c,
                            [c, longText] {
                                const QSignalBlocker quiet(c);
                                c->setEditText(longText);
                            },
                            [c, was] {
                                const QSignalBlocker quiet(c);
                                c->setEditText(was);
                            }};
        } else {
            const int was = c->currentIndex();
            out << DropDown{c,
                            [c, longText] {
                                const QSignalBlocker quiet(c);
                                c->addItem(longText);
                                c->setCurrentIndex(c->count() - 1);
                            },
                            [c, was] {
                                const QSignalBlocker quiet(c);
                                c->removeItem(c->count() - 1);
                                c->setCurrentIndex(was);
                            }};
        }
    }
    for (TobboszlopKombo* k : window->findChildren<TobboszlopKombo*>()) {
        if (!shown(k, window)) continue;
        const QString was = k->text();
        const int row = k->listIndex();
        out << DropDown{k,
                        [k, longText] {
                            const QSignalBlocker quiet(k);
                            k->setText(longText);
                        },
                        [k, was, row] {
                            const QSignalBlocker quiet(k);
                            k->setText(was);
                            if (row >= 0) k->setListIndex(row);
                        }};
    }
    return out;
}

bool within(const QWidget* w, const QWidget* box) {
    for (const QWidget* p = w; p; p = p->parentWidget())
        if (p == box) return true;
    return false;
}

// A scroll area's own parts (its viewport and scroll bar frames): they give room to a scroll bar
// when the area's contents grow, while the area itself, compared on its own, stays where it is.
bool scrollAreaPart(const QWidget* w) {
    const auto* area = qobject_cast<const QAbstractScrollArea*>(w->parentWidget());
    return area && (w == area->viewport() || w->objectName().startsWith(QLatin1String("qt_scrollarea_")));
}

// Where a control stands in the part of the window that holds it, however far that part is
// scrolled: in a scroll area's contents, the place within them (the contents themselves by their
// size), elsewhere in the window. A field that takes the focus is scrolled into view, and that
// moves nothing.
QRect placeUnscrolled(const QWidget* w, const QWidget* window) {
    for (const QWidget* p = w; p && p != window; p = p->parentWidget()) {
        const auto* area = p->parentWidget() && p->parentWidget()->parentWidget()
                               ? qobject_cast<const QScrollArea*>(p->parentWidget()->parentWidget())
                               : nullptr;
        if (area && area->widget() == p)
            return p == w ? QRect(QPoint(0, 0), w->size()) : QRect(w->mapTo(p, QPoint(0, 0)), w->size());
    }
    return placeIn(w, window);
}

// The messages and questions of the window's checks while a check goes from field to field,
// answered as a clerk pressing Esc answers them (Ok, No, Cancel). Leaving a field says what
// its check says once; past kStormAt messages while the focus moves on, the window's fields are
// sending the focus to and fro, each check taking it back after its message: the window is then
// disabled, so that no field takes the focus again and the round ends.
class StepMessages final : public Prompter {
  public:
    static constexpr int kStormAt = 40;

    explicit StepMessages(QWidget* window) : window_(window), before_(setPrompter(this)) {}
    ~StepMessages() override {
        take();
        setPrompter(before_);
    }
    StepMessages(const StepMessages&) = delete;
    StepMessages& operator=(const StepMessages&) = delete;

    Answer ask(const PromptRequest& r) override {
        texts_ << r.text;
        if (moving_ && texts_.size() >= kStormAt && window_ && window_->isEnabled()) {
            stopped_ = true;
            window_->setEnabled(false);
        }
        if (r.kind == PromptRequest::YesNo) return Answer::No;
        if (r.kind == PromptRequest::OkCancel) return Answer::Cancel;
        return Answer::Ok;
    }

    // From here on the focus moves (true) or the field is typed into (false).
    void moving(bool on) { moving_ = on; }
    // The texts since the last call; the window usable again.
    QStringList take() {
        if (stopped_ && window_) window_->setEnabled(true);
        stopped_ = false;
        return std::exchange(texts_, {});
    }

  private:
    QPointer<QWidget> window_;
    Prompter* before_;
    QStringList texts_;
    bool moving_ = false;
    bool stopped_ = false;
};

// The window in front, so that the focus moves from field to field as the clerk moves it, and
// leaving a field runs its checks.
void inFront(QWidget* window) {
    if (QWidget* top = window->window(); !top->isActiveWindow()) {
        QApplication::setActiveWindow(top);
        waitActive(top);
    }
    settle();
}

// What moving the focus says: the check of the field left says what it says once (and takes the
// focus back at most once); more is two fields sending the focus to and fro.
QStringList leavingOnce(QWidget* window, StepMessages& messages, const std::function<void()>& move) {
    const QWidget* had = QApplication::focusWidget();
    const QString left = had ? who(had) : QStringLiteral("nothing");
    messages.take();
    messages.moving(true);
    move();
    settle();
    messages.moving(false);
    const QStringList said = messages.take();
    if (said.size() <= 1) return {};
    const QWidget* now = QApplication::focusWidget();
    return {QStringLiteral("%1: leaving %2 (the focus now on %3) showed %4 messages: %5")
                .arg(who(window), left, now ? who(now) : QStringLiteral("nothing"))
                .arg(said.size())
                .arg(said.mid(0, 2).join(QStringLiteral(" / ")))};
}

}  // namespace

QStringList dropDownsMovingNeighbours(QWidget* window, QSize largest) {
    QStringList out;
    QString longText;
    while (longText.size() < 120) longText += QStringLiteral("Generali Biztosító Zrt. Budapesti Fiókiroda ");
    longText.truncate(120);
    settle();
    const QList<QWidget*> all = window->findChildren<QWidget*>();
    for (const DropDown& d : dropDownsOf(window, longText)) {
        // the other controls: neither the drop-down's own parts nor the frames it stands in
        QList<QPair<QPointer<QWidget>, QRect>> before;
        for (QWidget* w : all)
            if (!w->isWindow() && shown(w, window) && !within(w, d.box) && !within(d.box, w) &&
                !scrollAreaPart(w))
                before.append({w, placeIn(w, window)});
        const QSize size = window->size();
        // the frame the window stands in, given back its size with the entry taken out
        QWidget* frame = window->isWindow() ? window : window->parentWidget();
        const QSize frameSize = frame ? frame->size() : QSize();
        // the minimum widths a long text gives the drop-down's parts are taken back with the text
        QList<QPair<QWidget*, QSize>> minimums = {{d.box, d.box->minimumSize()}};
        for (QWidget* part : d.box->findChildren<QWidget*>()) minimums.append({part, part->minimumSize()});
        d.put();
        settle();
        QStringList moved;
        for (const auto& [w, at] : before)
            if (w && placeIn(w, window) != at)
                moved << QStringLiteral("%1 %2 to %3").arg(who(w), rect(at), rect(placeIn(w, window)));
        const QString name = who(d.box);
        if (window->size() != size)
            out << QStringLiteral("%1: a long entry in %2 resized the window from %3x%4 to %5x%6%7")
                       .arg(who(window), name)
                       .arg(size.width())
                       .arg(size.height())
                       .arg(window->width())
                       .arg(window->height())
                       .arg(window->width() > largest.width() || window->height() > largest.height()
                                ? QStringLiteral(", larger than %1x%2")
                                      .arg(largest.width())
                                      .arg(largest.height())
                                : QString());
        if (!moved.isEmpty())
            out << QStringLiteral("%1: a long entry in %2 moved %3 controls: %4")
                       .arg(who(window), name)
                       .arg(moved.size())
                       .arg(moved.mid(0, 3).join(QStringLiteral("; ")));
        d.takeOut();
        for (const auto& [w, m] : minimums) w->setMinimumSize(m);
        if (frame && (frame->isWindow() || frame->inherits("QMdiSubWindow"))) frame->resize(frameSize);
        settle();
    }
    return out;
}

QStringList typingMovingNeighbours(QWidget* window) {
    QStringList out;
    // a long name, as the keyboard gives it key by key (the fields' own key filters at work)
    const QString longText = QStringLiteral("Kovacs Odonne Szabo Agnes 1234 Budapest 56");
    inFront(window);
    StepMessages messages(window);
    const QList<QWidget*> all = window->findChildren<QWidget*>();
    for (QPointer<QLineEdit> e : window->findChildren<QLineEdit*>()) {
        if (!e || !shown(e, window) || !e->isEnabled() || e->isReadOnly()) continue;
        QWidget* parent = e->parentWidget();
        if (qobject_cast<TobboszlopKombo*>(parent) || qobject_cast<QComboBox*>(parent) ||
            qobject_cast<QAbstractSpinBox*>(parent))
            continue;  // a drop-down's text part: dropDownsMovingNeighbours
        bool inDialog = false;
        for (QObject* p = parent; p; p = p->parent()) inDialog = inDialog || qobject_cast<QFileDialog*>(p);
        if (inDialog) continue;
        // the focus put on the field, leaving the one that had it (what that field's leaving
        // changes, it may)
        out << leavingOnce(window, messages, [&] { e->setFocus(); });
        if (!e) continue;
        QList<QPair<QPointer<QWidget>, QRect>> before;
        for (QWidget* w : all)
            if (w != e && !w->isWindow() && shown(w, window) && !within(e, w) && !scrollAreaPart(w))
                before.append({w, placeUnscrolled(w, window)});
        const QSize size = window->size();
        QWidget* frame = window->isWindow() ? window : window->parentWidget();
        const QSize frameSize = frame ? frame->size() : QSize();
        const QSize minimum = e->minimumSize();
        const QString was = e->text();
        e->end(false);
        QTest::keyClicks(e, longText);
        settle();
        if (!e) continue;
        QStringList moved;
        for (const auto& [w, at] : before)
            if (w && placeUnscrolled(w, window) != at)
                moved
                    << QStringLiteral("%1 %2 to %3").arg(who(w), rect(at), rect(placeUnscrolled(w, window)));
        if (window->size() != size)
            out << QStringLiteral("%1: typing into %2 resized the window from %3x%4 to %5x%6")
                       .arg(who(window), who(e))
                       .arg(size.width())
                       .arg(size.height())
                       .arg(window->width())
                       .arg(window->height());
        if (!moved.isEmpty())
            out << QStringLiteral("%1: typing into %2 moved %3 controls: %4")
                       .arg(who(window), who(e))
                       .arg(moved.size())
                       .arg(moved.mid(0, 3).join(QStringLiteral("; ")));
        // the text as it was, as the window would have it given (what follows it follows back)
        e->setText(was);
        e->setMinimumSize(minimum);
        if (frame && (frame->isWindow() || frame->inherits("QMdiSubWindow"))) frame->resize(frameSize);
        settle();
        // and the field left by Tab, as the clerk leaves it, when it holds the focus
        if (e && e->hasFocus())
            out << leavingOnce(window, messages, [&] { QTest::keyClick(e, Qt::Key_Tab); });
    }
    // the last field left too
    out << leavingOnce(window, messages, [&] { window->setFocus(); });
    return out;
}

namespace {
// Whether a shown control is seen: no control shown over it in its parent (a later sibling) covers
// it whole, as a field covers the mirror label under it.
bool seen(const QWidget* w, const QWidget* window) {
    if (!shown(w, window)) return false;
    const QWidget* parent = w->parentWidget();
    if (!parent) return true;
    const QObjectList& siblings = parent->children();
    for (qsizetype i = siblings.indexOf(const_cast<QWidget*>(w)) + 1; i < siblings.size(); ++i) {
        const auto* over = qobject_cast<const QWidget*>(siblings[i]);
        if (over && !over->isWindow() && over->isVisible() && over->geometry().contains(w->geometry()))
            return false;
    }
    return true;
}
}  // namespace

QStringList modeChangeMovingControls(QWidget* window, const std::function<void()>& change) {
    settleLayouts(window);
    const auto places = [window] {
        QList<QPair<QPointer<QWidget>, QRect>> out;
        for (QWidget* w : window->findChildren<QWidget*>())
            if (!w->isWindow() && seen(w, window) && !scrollAreaPart(w))
                out.append({w, placeUnscrolled(w, window)});
        return out;
    };
    const QList<QPair<QPointer<QWidget>, QRect>> before = places();
    const QSize size = window->size();
    {
        StepMessages messages(window);
        change();
        settleLayouts(window);
    }
    settleLayouts(window);
    QStringList out;
    if (window->size() != size)
        out << QStringLiteral("%1: resized from %2x%3 to %4x%5")
                   .arg(who(window))
                   .arg(size.width())
                   .arg(size.height())
                   .arg(window->width())
                   .arg(window->height());
    for (const auto& [w, at] : before)
        if (w && seen(w, window) && placeUnscrolled(w, window) != at)
            out << QStringLiteral("%1: %2 %3 to %4")
                       .arg(who(window), who(w), rect(at), rect(placeUnscrolled(w, window)));
    return out;
}

QStringList fieldsSendingTheFocusToAndFro(QWidget* window) {
    QStringList out;
    inFront(window);
    StepMessages messages(window);
    // the fields as they take the focus (a spin box's text part through its box, an editable
    // drop-down through its text part)
    QList<QPointer<QWidget>> fields;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        const bool field =
            qobject_cast<QAbstractSpinBox*>(w) ||
            (qobject_cast<QLineEdit*>(w) && !qobject_cast<QAbstractSpinBox*>(w->parentWidget())) ||
            (qobject_cast<QComboBox*>(w) && !static_cast<QComboBox*>(w)->isEditable());
        bool inDialog = false;
        for (QObject* p = w; p && p != window; p = p->parent())
            inDialog = inDialog || qobject_cast<QFileDialog*>(p);
        if (field && !inDialog) fields.append(w);
    }
    for (const QPointer<QWidget>& f : fields) {
        if (!f || !shown(f, window) || !f->isEnabled() || !(f->focusPolicy() & Qt::TabFocus)) continue;
        out << leavingOnce(window, messages, [&] { f->setFocus(Qt::MouseFocusReason); });
        if (f && f->hasFocus())
            out << leavingOnce(window, messages, [&] { QTest::keyClick(f, Qt::Key_Tab); });
    }
    out << leavingOnce(window, messages, [&] { window->setFocus(); });
    out.removeDuplicates();
    return out;
}

QStringList fieldsCoveredFromClicks(QWidget* window) {
    QStringList out;
    for (QWidget* f : window->findChildren<QWidget*>()) {
        const bool field = qobject_cast<QLineEdit*>(f) || qobject_cast<QComboBox*>(f) ||
                           qobject_cast<QAbstractSpinBox*>(f) || qobject_cast<QCheckBox*>(f) ||
                           qobject_cast<TobboszlopKombo*>(f);
        if (!field || f->isWindow() || !shown(f, window) || !f->isEnabled() || f->size().isEmpty()) continue;
        QWidget* parent = f->parentWidget();
        if (qobject_cast<QLineEdit*>(f) &&
            (qobject_cast<TobboszlopKombo*>(parent) || qobject_cast<QComboBox*>(parent) ||
             qobject_cast<QAbstractSpinBox*>(parent)))
            continue;  // a drop-down's text part: its drop-down is looked at
        // a field in a scrolled area is clicked once the clerk has scrolled to it
        for (QWidget* p = parent; p && p != window->parentWidget(); p = p->parentWidget())
            if (auto* area = qobject_cast<QScrollArea*>(p)) area->ensureWidgetVisible(f, 0, 0);
        const QRect seen = f->visibleRegion().boundingRect();
        if (seen.isEmpty()) continue;
        QWidget* top = f->window();
        const QPoint middle = f->mapTo(top, seen.center());
        QWidget* hit = top->childAt(middle);
        if (!hit || hit == f || f->isAncestorOf(hit)) continue;
        // a field whose parent takes its clicks and hands it the focus is reached
        if (hit == parent && hit->focusProxy() == f) continue;
        QString inside;
        if (hit->objectName().isEmpty())  // a cell of the window's own: named by what it holds
            for (QWidget* c : hit->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
                inside +=
                    QLatin1Char(' ') + who(c) + (c->isHidden() ? QStringLiteral("(hidden)") : QString());
        out << QStringLiteral("%1: a click into %2 reaches %3%4").arg(who(window), who(f), who(hit), inside);
    }
    return out;
}

QStringList clippedTexts(QWidget* window) {
    QStringList out;
    QList<QWidget*> all = window->findChildren<QWidget*>();
    all.prepend(window);
    // the window's caption is its own, not one of its controls' texts
    const QString title = window->windowTitle().trimmed();
    for (const QCheckBox* c : window->findChildren<QCheckBox*>())
        if (!title.isEmpty() && plain(c->text()).trimmed() == title)
            out << QStringLiteral("%1: caption \"%2\" is the text of check box %3")
                       .arg(who(window), title, who(c));
    for (QWidget* w : all) {
        if (!shown(w, window)) continue;
        checkSqueezed(out, w);
        QString own;
        if (auto* l = qobject_cast<QLabel*>(w))
            own = l->text();
        else if (auto* b = qobject_cast<QAbstractButton*>(w))
            own = b->text();
        else if (auto* g = qobject_cast<QGroupBox*>(w))
            own = g->title();
        if (controlName(own)) out << QStringLiteral("%1: shows a control's name \"%2\"").arg(who(w), own);
        if (auto* l = qobject_cast<QLabel*>(w))
            checkLabel(out, l);
        else if (auto* b = qobject_cast<QAbstractButton*>(w))
            checkButton(out, b);
        else if (auto* g = qobject_cast<QGroupBox*>(w))
            checkGroup(out, g);
        else if (auto* h = qobject_cast<QHeaderView*>(w)) {
            checkHeader(out, h);
            checkBlankHeadings(out, h);
        } else if (auto* c = qobject_cast<QComboBox*>(w))
            checkCombo(out, c);
        else if (auto* t = qobject_cast<QTabBar*>(w))
            checkTabs(out, t);
        else if (auto* e = qobject_cast<QLineEdit*>(w))
            checkLineEdit(out, e);
    }
    return out;
}

QStringList bareColumnHeadings(QWidget* window) {
    QStringList out;
    for (QHeaderView* h : window->findChildren<QHeaderView*>())
        if (shown(h, window)) checkColumnNames(out, h);
    return out;
}

namespace {
// Where each control of the window stands, and whether it is shown.
QList<QRect> placesOf(const QWidget* window) {
    QList<QRect> out{window->geometry()};
    for (const QWidget* w : window->findChildren<QWidget*>())
        out << (w->isVisible() ? w->geometry() : QRect());
    return out;
}
}  // namespace

void settleLayouts(QWidget* window) {
    QList<QRect> was = placesOf(window);
    for (int turn = 0, still = 0; turn < 50 && still < 2; ++turn) {
        QApplication::processEvents();
        QList<QRect> now = placesOf(window);
        still = now == was ? still + 1 : 0;
        was = std::move(now);
    }
}

void lookWithoutDrawing(QWidget* window) {
    window->setUpdatesEnabled(false);
}

bool showMainWindow(QWidget* main, bool active) {
    lookWithoutDrawing(main);
    main->resize(1280, 800);
    main->show();
    if (!waitExposed(main)) return false;
    if (!active) return true;
    main->activateWindow();
    return waitActive(main);
}

QStringList clippedTextsWhenShown(QWidget* window) {
    // An inner window (an MDI child) is exposed only with the window it sits in: wait for that one
    // when it is on screen (at once when it already is); a hidden one would never be exposed.
    window->show();
    QWidget* top = window->window();
    if (top == window || top->isVisible()) {
        if (!test::waitExposed(top)) QTest::qWait(50);
    } else {
        QTest::qWait(50);
    }
    QApplication::processEvents();
    return clippedTexts(window);
}

}  // namespace kelvora::test
