/*
 * Makes the controls for the field kinds of large windows, carries values in and out of them, and
 * lays fields that share a cell into a grid. makeControl, value and setValue each switch on the
 * field's kind and must agree: the last two cast a control back to the type the first one made.
 * layOutCells takes two passes over the form's table, first gathering the fields of one tab and
 * group by row and column, then placing each gathered cell as a caption with its content beside
 * it.
 */
#include "common/rules/rights.h"
#include "common/widgets/combofill.h"
#include "common/widgets/contentcombo.h"
#include "common/widgets/formbuilder.h"
#include "common/widgets/formbuilder_p.h"
#include "common/widgets/grid.h"
#include "common/widgets/numberinputfield.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QPushButton>
#include <QStyle>
#include <QStyleOption>

namespace kelvora {

namespace formkinds {

namespace {

QString utf8(const char* s) {
    return QString::fromUtf8(s ? s : "");
}

// Caption index 0 counts as a name, so a field has no caption label when the name is null or empty
// and the index is negative.
bool namedCaption(const FieldSpec& f) {
    return !utf8(f.captionName).isEmpty() || f.captionIndex >= 0;
}

// A command keeps the room its caption needs, with the style's margins.
QPushButton* makeButton(const QString& caption) {
    auto* b = new QPushButton(caption);
    QStyleOption opt;
    opt.initFrom(b);
    QStyle* st = b->style();
    // The text plus both margins and both frame sides: a caption of 60 pixels with a margin of 6
    // and a frame of 2 needs 60 + 12 + 4 = 76.
    b->setMinimumWidth(b->fontMetrics().horizontalAdvance(caption) +
                       2 * st->pixelMetric(QStyle::PM_ButtonMargin, &opt, b) +
                       2 * st->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, b));
    b->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
    return b;
}

}  // namespace

bool captionIsOwnText(const FieldSpec& f) {
    switch (f.kind) {
        case FieldKind::Button:
            return true;
        case FieldKind::Check:
        case FieldKind::Display:
            return !namedCaption(f);
        default:
            return false;
    }
}

QWidget* makeControl(const FieldSpec& f) {
    switch (f.kind) {
        case FieldKind::ListCombo: {
            auto* c = new ContentCombo;  // as wide as its longest entry
            return c;
        }
        case FieldKind::Number: {
            auto* e = new QLineEdit;
            e->setAlignment(Qt::AlignRight);
            wireNumberTextFilter(e);
            return e;
        }
        case FieldKind::Display:
            // With a separate caption label the display starts empty, so the caption is not shown
            // twice.
            return new QLabel(captionIsOwnText(f) ? utf8(f.caption) : QString());
        case FieldKind::Grid: {
            auto* g = new Racs;
            const QStringList headings = f.items ? f.items() : QStringList();
            g->setRows(1);
            // The columns must stand before the headings are given, since setHeadings drops texts
            // beyond the column count.
            g->setCols(std::max<int>(2, int(headings.size())));
            if (!headings.isEmpty()) g->setHeadings(headings);
            return g;
        }
        case FieldKind::Button:
            return makeButton(utf8(f.caption));
        default:
            return new QLineEdit;
    }
}

namespace {
// The entry's item data when it is a text key (a main insurer's short code), not a number.
bool isTextKey(const QVariant& data) {
    // A string that reads as a number is no key: "12" gives false, while "A12" and an empty string
    // give true.
    if (data.typeId() != QMetaType::QString) return false;
    bool number = false;
    data.toString().toLongLong(&number);
    return !number;
}
}  // namespace

QVariant value(const FieldSpec& f, QWidget* c) {
    switch (f.kind) {
        case FieldKind::ListCombo:
            // a list keyed by texts gives the chosen entry's text key, any other its number
            if (auto* k = qobject_cast<QComboBox*>(c); k && k->currentIndex() >= 0)
                if (const QVariant d = k->itemData(k->currentIndex()); isTextKey(d)) return d;
            return KomboItemDataOlvas(c);
        case FieldKind::Number:
            return static_cast<QLineEdit*>(c)->text();
        default:
            return {};
    }
}

void setValue(const FieldSpec& f, QWidget* c, const QVariant& v) {
    switch (f.kind) {
        case FieldKind::ListCombo:
            if (auto* k = qobject_cast<QComboBox*>(c); k && isTextKey(v))
                k->setCurrentIndex(k->findData(v));
            else
                KomboItemDataKivalaszt(c, (!v.isValid() || v.isNull()) ? -1 : v.toInt());
            break;
        case FieldKind::Number: {
            auto* e = static_cast<QLineEdit*>(c);
            // Setting an equal text again would still move the cursor to the end and drop the undo
            // history.
            if (e->text() != v.toString()) e->setText(v.toString());
            break;
        }
        default:
            break;
    }
}

}  // namespace formkinds

// ---- cells shared by several fields ----

void FieldForm::layOutCells(QGridLayout* grid, int tab, const QString& name, int firstRow) {
    struct Cell {
        int row = 0, column = 0, span = 1;
        QLabel* caption = nullptr;
        QMap<int, QVector<const FieldSpec*>> subs;
    };
    QVector<Cell> cells;
    // Maps row and column to an index into cells, not to a pointer, because cells may move in
    // memory as it grows.
    QHash<QPair<int, int>, int> at;
    for (const FieldSpec& f : table_) {
        if (f.place.tab != tab || QString::fromUtf8(f.place.group) != name) continue;
        const auto key = qMakePair(f.place.row, f.place.column);
        if (!at.contains(key)) {
            at.insert(key, int(cells.size()));
            Cell c;
            c.row = f.place.row;
            c.column = f.place.column;
            cells << c;
        }
        Cell& c = cells[at.value(key)];
        c.span = qMax(c.span, f.place.span);
        c.subs[f.place.sub] << &f;
        // The first field of the cell that has a caption label lends it to the whole cell;
        // captions of the others go in among the content.
        if (!c.caption) c.caption = caption(fieldKey(f));
    }
    QSet<int> fieldColumns;
    for (const Cell& c : cells) {
        const int row = firstRow + c.row;
        const int col = c.column * 3;
        if (c.caption) grid->addWidget(c.caption, row, col);
        // each sub-position: the later fields' own captions, the fields on one another, their units
        QVector<QWidget*> parts;
        for (const QVector<const FieldSpec*>& sub : c.subs) {
            QVector<QWidget*> stack;
            for (const FieldSpec* f : sub) {
                const QString key = fieldKey(*f);
                if (QLabel* l = caption(key); l && l != c.caption) parts << l;
                stack << cell(key);
            }
            if (stack.size() == 1) {
                parts << stack.first();
            } else {
                auto* holder = new QWidget(window_);
                auto* g = new QGridLayout(holder);
                g->setContentsMargins(0, 0, 0, 0);
                // The stacked fields share one position, and each is raised in turn, so the last
                // one in table order lies on top.
                for (QWidget* w : stack) {
                    g->addWidget(w, 0, 0);
                    w->raise();
                }
                parts << holder;
            }
            for (const FieldSpec* f : sub)
                if (QLabel* s = suffix(fieldKey(*f))) parts << s;
        }
        QWidget* content = parts.value(0);
        if (parts.size() > 1) {
            content = new QWidget(window_);
            auto* h = new QHBoxLayout(content);
            h->setContentsMargins(0, 0, 0, 0);
            for (QWidget* w : parts) h->addWidget(w);
        }
        // A form column takes three grid columns, one for the caption and two for the content.
        // Column 2 puts its caption at 6 and its content from 7; with span 2 the content covers 3
        // * 2 - 1 = 5 columns, 7 to 11.
        if (content) grid->addWidget(content, row, col + 1, 1, 3 * qMax(1, c.span) - 1);
        fieldColumns.insert(col + 1);
    }
    // The content's first grid column takes the spare width, so captions stay narrow.
    for (int c : fieldColumns) grid->setColumnStretch(c, 1);
}

}  // namespace kelvora
