#include "common/widgets/formbuilder.h"

#include "common/rules/rights.h"
#include "common/widgets/amountfield.h"
#include "common/widgets/combofill.h"
#include "common/widgets/contentcombo.h"
#include "common/widgets/datefield.h"
#include "common/widgets/formbuilder_p.h"
#include "common/widgets/multicombo.h"
#include "common/widgets/textroom.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QSet>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace kelvora {

namespace {

QString utf8(const char* s) {
    return QString::fromUtf8(s ? s : "");
}

// A line edit wide enough for `chars` digits, its frame and text margins included.
void applyWidthLimit(QWidget* w, int chars);

// Keeps a field's width limit in step with its font.
class WidthLimit final : public QObject {
  public:
    WidthLimit(QWidget* w, int chars) : QObject(w), chars_(chars) { w->installEventFilter(this); }
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::FontChange) applyWidthLimit(static_cast<QWidget*>(watched), chars_);
        return false;
    }

  private:
    int chars_;
};

// A mirror label and its field share their cell, and the cell asks the same room whichever of the
// two is seen: the field keeps its room while hidden (its tag's "!"), and while the field stands over
// the label the label keeps the width its text had when it was last seen (what the field shows,
// also while it is typed into, is the field's affair: the label's copy of it widens nothing). So
// going between the modes moves nothing. Where two fields share a place of the window (one for a
// loan, the other for an insurance), the cell of the field shown lies over the other one's, and a
// cell showing neither its field nor its label lets the clicks through: a click reaches the field
// seen there.
class MirrorRoom final : public QObject {
  public:
    MirrorRoom(QWidget* field, QLabel* mirror)
        : QObject(field), field_(field), mirror_(mirror), widest_(mirror->maximumWidth()) {
        field->installEventFilter(this);
        mirror->installEventFilter(this);
        follow();
    }
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::ShowToParent || event->type() == QEvent::HideToParent) follow();
        return false;
    }

  private:
    void follow() {
        if (!mirror_ || !field_) return;
        // seen, the label asks the room of its text; under its field, the room its text had (and
        // grows with its cell as it did)
        QSizePolicy p = mirror_->sizePolicy();
        if (field_->isHidden()) {
            // the room kept is the one the field takes when shown, polished by the style as then
            field_->ensurePolished();
            mirror_->setMinimumWidth(0);
            p.setHorizontalPolicy(QSizePolicy::Preferred);
        } else {
            mirror_->setMinimumWidth(qMin(mirror_->sizeHint().width(), widest_));
            p.setHorizontalPolicy(QSizePolicy::Ignored);
        }
        mirror_->setSizePolicy(p);
        QWidget* cell = field_->parentWidget();
        if (!cell) return;
        cell->setAttribute(Qt::WA_TransparentForMouseEvents, field_->isHidden() && mirror_->isHidden());
        if (!field_->isHidden()) cell->raise();
    }
    QPointer<QWidget> field_;
    QPointer<QLabel> mirror_;
    int widest_;
};

// A hidden control that keeps its room tells the layout around it when the room it needs changes:
// Qt lays out a hidden control's own parts only once it is shown, and so would leave the layout
// around it with the room it needed before.
class KeptRoom final : public QObject {
  public:
    explicit KeptRoom(QWidget* w) : QObject(w) {
        w->installEventFilter(this);
        tell(w);
    }
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::LayoutRequest || event->type() == QEvent::HideToParent)
            tell(static_cast<QWidget*>(watched));
        return false;
    }

  private:
    static void tell(QWidget* w) {
        if (!w->isHidden() || !w->sizePolicy().retainSizeWhenHidden()) return;
        // its own layout laid out as if shown, so that its next change asks again
        if (QLayout* l = w->layout()) l->activate();
        w->updateGeometry();
    }
};

void limitWidth(QWidget* w, int chars) {
    if (chars <= 0) return;
    applyWidthLimit(w, chars);
    new WidthLimit(w, chars);
}

void applyWidthLimit(QWidget* w, int chars) {
    const QFontMetrics fm(w->font());
    QStyleOptionFrame opt;
    opt.initFrom(w);
    const int text = fm.horizontalAdvance(QString(chars, QLatin1Char('0'))) + fm.averageCharWidth();
    const QSize s = w->style()->sizeFromContents(QStyle::CT_LineEdit, &opt, QSize(text, fm.height()), w);
    w->setMaximumWidth(qMax(s.width(), w->minimumSizeHint().width()));
}

// Selects a line edit's whole text when it takes the focus. After the click that gave the focus
// has placed the caret, so a click selects as well as Tab does.
class SelectOnFocus final : public QObject {
  public:
    explicit SelectOnFocus(QLineEdit* field) : QObject(field), field_(field) {
        field->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == field_ && event->type() == QEvent::FocusIn) {
            const auto reason = static_cast<QFocusEvent*>(event)->reason();
            if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason)
                QTimer::singleShot(0, field_, [f = field_] {
                    if (f->hasFocus()) f->selectAll();
                });
        }
        return false;
    }

  private:
    QLineEdit* field_;
};

// How a date picker shows its date.
constexpr char kDatePickerFormat[] = "yyyy.MM.dd.";

QWidget* makeControl(const FieldSpec& f) {
    switch (f.kind) {
        case FieldKind::Text:
            return new QLineEdit;
        case FieldKind::MultiLine:
            return new QPlainTextEdit;
        case FieldKind::Date: {
            if (!f.date.picker) return new DatumMezo(f.date);
            auto* d = new QDateEdit;
            d->setCalendarPopup(true);
            d->setDisplayFormat(QString::fromLatin1(kDatePickerFormat));
            return d;
        }
        case FieldKind::Amount:
            return new OsszegMezo;
        case FieldKind::CodeCombo: {
            auto* c = new ContentCombo;  // as wide as its longest entry
            if (f.items) {
                const QStringList items = f.items();
                c->addItems(items);
                if (f.itemDataIsPosition)
                    for (int i = 0; i < items.size(); ++i) c->setItemData(i, i);
            }
            return c;
        }
        case FieldKind::Picker: {
            auto* k = new TobboszlopKombo;
            k->setColumnCount(f.picker.count);
            k->setTextColumn(f.picker.textColumn);
            k->setBoundColumn(f.picker.boundColumn);
            if (!utf8(f.picker.widths).isEmpty()) k->setColumnWidths(utf8(f.picker.widths));
            return k;
        }
        case FieldKind::Check:
            return new QCheckBox(formkinds::captionIsOwnText(f) ? utf8(f.caption) : QString());
        case FieldKind::ListCombo:
        case FieldKind::Number:
        case FieldKind::Display:
        case FieldKind::Grid:
        case FieldKind::Button:
            return formkinds::makeControl(f);
    }
    return new QLineEdit;
}

}  // namespace

void keepRoomWhenHidden(QWidget* w, bool keep) {
    if (!w) return;
    QSizePolicy p = w->sizePolicy();
    p.setRetainSizeWhenHidden(keep);
    w->setSizePolicy(p);
    static const char* const kKept = "kelvoraKeepsRoom";
    if (!keep || w->property(kKept).toBool()) return;
    w->setProperty(kKept, true);
    // a control hidden before it was ever shown keeps the room the style gives it when shown
    w->ensurePolished();
    new KeptRoom(w);
}

void nameControl(QObject* control, const QString& name, int index) {
    setControlName(control, name);
    if (index >= 0) setArrayIndex(control, index);
}

FieldForm::FieldForm(QWidget* window, FieldTable table) : window_(window), table_(std::move(table)) {
    for (const FieldSpec& f : table_) make(f);
}

FieldForm::~FieldForm() {
    for (const Parts& p : std::as_const(parts_))
        if (p.control) p.control->blockSignals(true);
    // and so do the controls the window made beside the table (its date boxes, its grids)
    for (QWidget* w : window_->findChildren<QWidget*>()) w->blockSignals(true);
}

void FieldForm::make(const FieldSpec& f) {
    Parts p;
    QWidget* c = makeControl(f);
    c->setParent(window_);
    nameControl(c, utf8(f.control), f.index);
    if (!utf8(f.tag).isEmpty()) setTag(c, utf8(f.tag));
    // a control its mode shows and hides (a leading "!") keeps its room while hidden: going between
    // the window's modes moves nothing beside it, and its mirror label stands where it stood
    if (utf8(f.tag).startsWith(QLatin1Char('!'))) keepRoomWhenHidden(c);
    limitWidth(c, f.widthChars);
    if (auto* e = qobject_cast<QLineEdit*>(c)) {
        if (f.maxLength > 0) e->setMaxLength(f.maxLength);
        if (!utf8(f.sample).isEmpty()) setFieldSample(e, utf8(f.sample));
        if (f.selectOnFocus) new SelectOnFocus(e);
    }
    p.control = c;
    if (!formkinds::captionIsOwnText(f) && !utf8(f.caption).isEmpty()) {
        auto* l = new QLabel(utf8(f.caption), window_);
        QString name = utf8(f.captionName);
        if (name.isEmpty() && f.captionIndex >= 0) name = QString::fromLatin1(kLabelArrayName);
        if (!name.isEmpty()) nameControl(l, name, f.captionIndex);
        l->setBuddy(c);
        p.caption = l;
    }
    if (!utf8(f.suffix).isEmpty()) p.suffix = new QLabel(utf8(f.suffix), window_);
    if (f.mirror >= 0) {
        // The mirror label stands in the field's cell and shows its text while the field is hidden.
        auto* cell = new QWidget(window_);
        auto* g = new QGridLayout(cell);
        g->setContentsMargins(0, 0, 0, 0);
        auto* m = new QLabel(cell);
        nameControl(m, QString::fromLatin1(kLabelArrayName), f.mirror);
        m->setFrameShape(QFrame::StyledPanel);
        // the field's height, and at least the room the field itself asks for
        m->setMinimumHeight(c->sizeHint().height());
        m->setMaximumHeight(f.kind == FieldKind::MultiLine ? QWIDGETSIZE_MAX : c->sizeHint().height());
        // at least as wide as the field, and wider when its text needs it
        g->setColumnMinimumWidth(0, c->minimumSizeHint().width());
        if (f.widthChars > 0) m->setMaximumWidth(c->maximumWidth());
        g->addWidget(m, 0, 0);
        g->addWidget(c, 0, 0);
        c->raise();
        new MirrorRoom(c, m);
        p.mirror = m;
        p.cell = cell;
    } else {
        p.cell = c;
    }
    parts_.insert(fieldKey(f), p);
}

const FieldForm::Parts* FieldForm::parts(const QString& key) const {
    const auto it = parts_.constFind(key);
    return it == parts_.constEnd() ? nullptr : &it.value();
}

QWidget* FieldForm::control(const QString& key) const {
    const Parts* p = parts(key);
    return p ? p->control.data() : nullptr;
}

QLabel* FieldForm::caption(const QString& key) const {
    const Parts* p = parts(key);
    return p ? p->caption.data() : nullptr;
}

QLabel* FieldForm::suffix(const QString& key) const {
    const Parts* p = parts(key);
    return p ? p->suffix.data() : nullptr;
}

QLabel* FieldForm::mirror(const QString& key) const {
    const Parts* p = parts(key);
    return p ? p->mirror.data() : nullptr;
}

QWidget* FieldForm::cell(const QString& key) const {
    const Parts* p = parts(key);
    return p ? p->cell.data() : nullptr;
}

void FieldForm::layOut(QGridLayout* grid, int tab, const QString& name, int firstRow) {
    QSet<int> fieldColumns;
    for (const FieldSpec& f : table_) {
        if (f.place.tab != tab || utf8(f.place.group) != name) continue;
        const Parts* p = parts(fieldKey(f));
        const int row = firstRow + f.place.row;
        const int col = f.place.column * 3;
        const int span = qMax(1, f.place.span);
        if (p->caption) grid->addWidget(p->caption, row, col);
        grid->addWidget(p->cell, row, col + 1, 1, 3 * span - 2);
        if (p->suffix) grid->addWidget(p->suffix, row, col + 3 * span - 1);
        if (f.kind != FieldKind::Check) fieldColumns.insert(col + 1);
    }
    for (int c : fieldColumns) grid->setColumnStretch(c, 1);
}

QWidget* FieldForm::group(int tab, const QString& name, bool frame) {
    const QString id = QString::number(tab) + QLatin1Char('/') + name;
    if (QWidget* g = groups_.value(id)) return g;
    QWidget* w;
    if (frame) {
        auto* f = new QFrame(window_);
        f->setFrameShape(QFrame::StyledPanel);
        w = f;
    } else {
        w = new QWidget(window_);
    }
    if (!name.isEmpty()) setControlName(w, name);
    auto* grid = new QGridLayout(w);
    layOut(grid, tab, name);
    groups_.insert(id, w);
    return w;
}

QVector<QWidget*> FieldForm::buildTabs(QTabWidget* tabs, const QStringList& captions) {
    QVector<QWidget*> pages;
    for (int t = 0; t < captions.size(); ++t) {
        auto* page = new QWidget;
        auto* v = new QVBoxLayout(page);
        auto* grid = new QGridLayout;
        layOut(grid, t, QString());
        v->addLayout(grid);
        v->addStretch();
        tabs->addTab(page, captions[t]);
        pages << page;
    }
    return pages;
}

QVariant FieldForm::value(const QString& key) const {
    const FieldSpec* f = findField(table_, key);
    QWidget* c = control(key);
    if (!f || !c) return {};
    switch (f->kind) {
        case FieldKind::Date:
            if (auto* d = qobject_cast<QDateEdit*>(c)) return d->date();
            return static_cast<QLineEdit*>(c)->text();
        case FieldKind::Text:
        case FieldKind::Amount:
            return static_cast<QLineEdit*>(c)->text();
        case FieldKind::MultiLine:
            return static_cast<QPlainTextEdit*>(c)->toPlainText();
        case FieldKind::Check:
            return static_cast<QCheckBox*>(c)->isChecked() ? 1 : 0;
        case FieldKind::CodeCombo:
            return f->itemDataIsPosition ? KomboItemDataOlvas(c) : static_cast<QComboBox*>(c)->currentIndex();
        case FieldKind::Picker:
            return static_cast<TobboszlopKombo*>(c)->value();
        case FieldKind::ListCombo:
        case FieldKind::Number:
        case FieldKind::Display:
        case FieldKind::Grid:
        case FieldKind::Button:
            return formkinds::value(*f, c);
    }
    return {};
}

QString FieldForm::valueText(const QString& key, const QVariant& v) const {
    const FieldSpec* f = findField(table_, key);
    QWidget* c = control(key);
    if (!f || !c) return v.toString();
    const bool none = !v.isValid() || v.isNull();
    switch (f->kind) {
        case FieldKind::Check:
            return none ? QString() : v.toInt() != 0 ? QStringLiteral("igen") : QStringLiteral("nem");
        case FieldKind::CodeCombo:
        case FieldKind::ListCombo: {
            auto* k = qobject_cast<QComboBox*>(c);
            if (!k || none) return QString();
            const int i =
                f->kind == FieldKind::CodeCombo && !f->itemDataIsPosition ? v.toInt() : k->findData(v);
            return i >= 0 && i < k->count() ? k->itemText(i) : QString();
        }
        case FieldKind::Picker: {
            auto* k = static_cast<TobboszlopKombo*>(c);
            return !none && k->value().toString() == v.toString() ? k->text() : v.toString();
        }
        case FieldKind::Date:
            if (auto* d = qobject_cast<QDateEdit*>(c); d && v.typeId() == QMetaType::QDate)
                return v.toDate().toString(d->displayFormat());
            return v.toString();
        default:
            return v.toString();
    }
}

void FieldForm::setValue(const QString& key, const QVariant& v) {
    const FieldSpec* f = findField(table_, key);
    QWidget* c = control(key);
    if (!f || !c) return;
    switch (f->kind) {
        case FieldKind::Date:
            if (auto* d = qobject_cast<QDateEdit*>(c)) {
                if (v.toDate().isValid() && d->date() != v.toDate()) d->setDate(v.toDate());
                break;
            }
            [[fallthrough]];
        case FieldKind::Text:
        case FieldKind::Amount: {
            auto* e = static_cast<QLineEdit*>(c);
            if (e->text() != v.toString()) e->setText(v.toString());
            break;
        }
        case FieldKind::MultiLine: {
            auto* e = static_cast<QPlainTextEdit*>(c);
            if (e->toPlainText() != v.toString()) e->setPlainText(v.toString());
            break;
        }
        case FieldKind::Check:
            static_cast<QCheckBox*>(c)->setChecked(v.toInt() != 0);
            break;
        case FieldKind::CodeCombo:
            if (f->itemDataIsPosition)
                KomboItemDataKivalaszt(c, v.isNull() ? -1 : v.toInt());
            else
                static_cast<QComboBox*>(c)->setCurrentIndex(v.isNull() ? -1 : v.toInt());
            break;
        case FieldKind::Picker:
            static_cast<TobboszlopKombo*>(c)->setValue(v);
            break;
        case FieldKind::ListCombo:
        case FieldKind::Number:
        case FieldKind::Display:
        case FieldKind::Grid:
        case FieldKind::Button:
            formkinds::setValue(*f, c, v);
            break;
    }
}

FieldValues FieldForm::values() const {
    FieldValues out;
    for (const FieldSpec& f : table_)
        if (fieldHasValue(f.kind)) out.insert(fieldKey(f), value(fieldKey(f)));
    return out;
}

void FieldForm::setValues(const FieldValues& values) {
    for (const FieldSpec& f : table_) {
        const QString key = fieldKey(f);
        const auto it = values.constFind(key);
        if (it != values.constEnd()) setValue(key, it.value());
    }
}

void FieldForm::fillCombos() {
    for (const FieldSpec& f : table_) {
        if (f.kind != FieldKind::CodeCombo || !f.items) continue;
        auto* c = as<QComboBox>(fieldKey(f));
        const int at = c->currentIndex();
        const QSignalBlocker quiet(c);
        c->clear();
        const QStringList items = f.items();
        c->addItems(items);
        if (f.itemDataIsPosition)
            for (int i = 0; i < items.size(); ++i) c->setItemData(i, i);
        c->setCurrentIndex(at < items.size() ? at : -1);
    }
}

}  // namespace kelvora
