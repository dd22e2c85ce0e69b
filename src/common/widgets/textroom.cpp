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

// The dropped list is as wide as its widest entry, also where that is wider than the box.
void widenList(QComboBox* c) {
    QAbstractItemView* v = c->view();
    const QFontMetrics fm(v->font());
    int widest = 0;
    for (int i = 0; i < c->count(); ++i) widest = qMax(widest, fm.horizontalAdvance(c->itemText(i)));
    if (widest == 0) return;
    // the entry's margins on either side, the list's frame and its scroll bar
    v->setMinimumWidth(widest + 2 * fm.averageCharWidth() + 2 * v->frameWidth() +
                       v->verticalScrollBar()->sizeHint().width());
}

// From the moment a list drop-down is first shown its width no longer follows its entries: it keeps
// room for the entries it opened with, so entries filled or chosen later leave the window's layout
// as it opened. (Qt works the width out once more when the font changes.)
class KeepsOpeningWidth final : public QObject {
  public:
    explicit KeepsOpeningWidth(QComboBox* c) : QObject(c) {
        c->installEventFilter(this);
        QAbstractItemModel* m = c->model();
        connect(m, &QAbstractItemModel::rowsInserted, this, [c] { widenList(c); });
        connect(m, &QAbstractItemModel::modelReset, this, [c] { widenList(c); });
        connect(m, &QAbstractItemModel::dataChanged, this, [c] { widenList(c); });
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show) {
            // the drop-down works its width out from its entries as it is shown, and only then
            auto* c = static_cast<QComboBox*>(watched);
            c->setSizeAdjustPolicy(QComboBox::AdjustToContentsOnFirstShow);
            widenList(c);
            c->removeEventFilter(this);
        }
        return false;
    }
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
        QObject::connect(e, &QLineEdit::textChanged, e, [e, window] { fitField(e, window); });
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
