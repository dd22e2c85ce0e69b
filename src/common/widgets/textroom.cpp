#include "common/widgets/textroom.h"

#include "common/widgets/multicombo.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QWidget>

namespace kelvora {

namespace {

constexpr auto kAccentedCapitals = "ŐŰÁÉÜÖ";

// The height a one-line label needs so that accents above capitals, drawn in its middle, stay inside.
int accentHeight(const QFontMetrics& fm) {
    const int above = fm.ascent() + fm.boundingRect(QString::fromUtf8(kAccentedCapitals)).top();
    return above < 0 ? fm.height() - 2 * above : fm.height();
}

int fieldWidthFor(const QLineEdit* e, const QString& text) {
    const QFontMetrics fm(e->font());
    QStyleOptionFrame opt;
    opt.initFrom(e);
    const int frame = e->hasFrame() ? e->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, e) : 0;
    const QMargins m = e->textMargins();
    const int shown = e->echoMode() == QLineEdit::Normal ? fm.horizontalAdvance(text) : 0;
    const int sample = fm.horizontalAdvance(fieldSample(e));
    return qMax(qMax(shown, sample), fm.horizontalAdvance(QStringLiteral("000"))) + 2 * frame + m.left() +
           m.right() + 4;
}

// The widest a field may become: its own limit, and inside a drop-down the drop-down's limit less
// what its button takes.
int widestFor(const QLineEdit* e) {
    int widest = e->maximumWidth();
    if (const QWidget* box = e->parentWidget(); box && box->inherits("kelvora::TobboszlopKombo"))
        widest = qMin(widest, box->maximumWidth() - qMax(0, box->sizeHint().width() - e->sizeHint().width()));
    return widest;
}

// A drop-down's text part once its window is shown: its entry scrolls within the width the
// drop-down opened with rather than widening it, so a long name chosen or typed moves nothing beside
// it. (What the window loads before it opens is in its opening size.)
bool inShownDropDown(const QLineEdit* e, const QWidget* window) {
    const QWidget* box = e->parentWidget();
    if (!box || (!qobject_cast<const TobboszlopKombo*>(box) && !qobject_cast<const QComboBox*>(box)))
        return false;
    return window ? window->isVisible() : e->isVisible();
}

// `window`: the window the field stands in, when known.
void fitField(QLineEdit* e, const QWidget* window = nullptr) {
    const int need = fieldWidthFor(e, inShownDropDown(e, window) ? QString() : e->text());
    if (e->minimumWidth() >= need) return;
    if (widestFor(e) >= need) {
        e->setMinimumWidth(need);
    } else if (fieldWidthFor(e, QString()) > e->maximumWidth()) {
        // a limit narrower than what the field must show is a limit too narrow
        e->setMaximumWidth(fieldWidthFor(e, QString()));
        if (widestFor(e) >= need) e->setMinimumWidth(need);
    }
}

const char* const kSampleProperty = "kelvoraFieldSample";

// The width the dropped list needs for its widest entry: the entry's margins on either side, the
// list's frame and its scroll bar.
void setListWidth(QComboBox* c, int widest) {
    if (widest == 0) return;
    QAbstractItemView* v = c->view();
    const QFontMetrics fm(v->font());
    v->setMinimumWidth(widest + 2 * fm.averageCharWidth() + 2 * v->frameWidth() +
                       v->verticalScrollBar()->sizeHint().width());
}

// The widest text among the entries first..last in the list's font.
int widestEntry(QComboBox* c, int first, int last) {
    const QFontMetrics fm(c->view()->font());
    int widest = 0;
    for (int i = qMax(0, first); i <= last && i < c->count(); ++i)
        widest = qMax(widest, fm.horizontalAdvance(c->itemText(i)));
    return widest;
}

// From the moment a list drop-down is first shown its width no longer follows its entries: it keeps
// room for the entries it opened with, so entries filled or chosen later leave the window's layout
// as it opened. (Qt works the width out once more when the font changes.)
//
// The dropped list is as wide as its widest entry, also where that is wider than the box. The
// widest entry is kept, so a list filled entry by entry measures each entry once: an added entry
// is measured alone, and the whole list again only when an entry was taken out or became shorter
// than the widest, or the font changed.
class KeepsOpeningWidth final : public QObject {
  public:
    explicit KeepsOpeningWidth(QComboBox* c) : QObject(c), combo_(c) {
        c->installEventFilter(this);
        QAbstractItemModel* m = c->model();
        connect(m, &QAbstractItemModel::rowsInserted, this,
                [this](const QModelIndex& parent, int first, int last) {
                    if (!parent.isValid()) widen(first, last);
                });
        connect(m, &QAbstractItemModel::rowsRemoved, this, [this] { known_ = false; });
        connect(m, &QAbstractItemModel::modelReset, this, [this] { widenAll(); });
        connect(m, &QAbstractItemModel::dataChanged, this,
                [this](const QModelIndex& from, const QModelIndex& to, const QList<int>& roles) {
                    if (from.parent().isValid()) {
                        widenAll();
                        return;
                    }
                    const bool texts =
                        roles.isEmpty() || roles.contains(Qt::DisplayRole) || roles.contains(Qt::EditRole);
                    if (!texts) {
                        if (current())
                            setListWidth(combo_, widest_);
                        else
                            widenAll();
                        return;
                    }
                    // a changed entry at least as wide as the widest is the widest now; a
                    // narrower one may have been the widest
                    const int changed = current() ? widestEntry(combo_, from.row(), to.row()) : -1;
                    if (changed >= widest_) {
                        widest_ = changed;
                        setListWidth(combo_, widest_);
                    } else {
                        widenAll();
                    }
                });
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show) {
            // the drop-down works its width out from its entries as it is shown, and only then
            auto* c = static_cast<QComboBox*>(watched);
            c->setSizeAdjustPolicy(QComboBox::AdjustToContentsOnFirstShow);
            widenAll();
            c->removeEventFilter(this);
        }
        return false;
    }

  private:
    // Whether the widest entry kept is the list's widest in the list's present font.
    bool current() const { return known_ && font_ == combo_->view()->font(); }

    void widen(int first, int last) {
        if (!current()) {
            widenAll();
            return;
        }
        widest_ = qMax(widest_, widestEntry(combo_, first, last));
        setListWidth(combo_, widest_);
    }

    void widenAll() {
        widest_ = widestEntry(combo_, 0, combo_->count() - 1);
        font_ = combo_->view()->font();
        known_ = true;
        setListWidth(combo_, widest_);
    }

    QComboBox* combo_;
    QFont font_;
    int widest_ = 0;
    bool known_ = false;
};

}  // namespace

void keepOpeningWidth(QComboBox* dropDown) {
    static const char* const kept = "kelvoraKeepsOpeningWidth";
    if (!dropDown || dropDown->property(kept).toBool()) return;
    dropDown->setProperty(kept, true);
    new KeepsOpeningWidth(dropDown);
}

void setFieldSample(QLineEdit* field, const QString& sample) {
    field->setProperty(kSampleProperty, sample);
    fitField(field);
}

QString fieldSample(const QLineEdit* field) {
    return field->property(kSampleProperty).toString();
}

void giveTextsTheirRoom(QWidget* window) {
    if (!window) return;
    for (QLabel* l : window->findChildren<QLabel*>()) {
        if (l->wordWrap() || l->text().contains(QLatin1Char('\n'))) continue;
        const int need = accentHeight(l->fontMetrics()) + 2 * l->margin() + 2 * l->frameWidth();
        if (l->minimumHeight() < need && l->maximumHeight() >= need) l->setMinimumHeight(need);
    }
    for (QLineEdit* e : window->findChildren<QLineEdit*>()) {
        fitField(e, window);
        // a value given to the field widens it; what the clerk types (and what the field makes of
        // it as she types: a filtered or formatted text) scrolls in it, so that no field beside it
        // moves while she types
        QObject::connect(e, &QLineEdit::textChanged, e, [e, window] {
            if (!e->isModified() && !e->hasFocus()) fitField(e, window);
        });
    }
    for (QComboBox* c : window->findChildren<QComboBox*>()) keepOpeningWidth(c);
}

void openFieldsAtTheirLimit(QWidget* window) {
    if (!window) return;
    for (QLineEdit* e : window->findChildren<QLineEdit*>()) {
        QWidget* field = e;
        if (QWidget* box = e->parentWidget(); box && box->inherits("kelvora::TobboszlopKombo"))
            field = box;
        else if (!e->parentWidget() || e->parentWidget()->inherits("QAbstractSpinBox"))
            continue;
        if (field->maximumWidth() < QWIDGETSIZE_MAX) field->setMinimumWidth(field->maximumWidth());
    }
}

}  // namespace kelvora
