/*
 * Builds a framed row or column of radio buttons from a field's entries and translates between the
 * checked button and its position. The buttons are kept in entry order, so a button's index is the
 * value and no separate value is stored.
 */
#include "common/widgets/optiongroup.h"

#include "common/widgets/formbuilder.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QVBoxLayout>

namespace kelvora {

int OptionGroup::value() const {
    for (int i = 0; i < buttons.size(); ++i)
        if (buttons[i]->isChecked()) return i;
    return -1;
}

void OptionGroup::setValue(int position) {
    if (position >= 0 && position < buttons.size()) {
        buttons[position]->setChecked(true);
        return;
    }
    // an exclusive group keeps one button checked: let go of it to clear the choice
    for (QRadioButton* b : buttons) {
        b->setAutoExclusive(false);
        b->setChecked(false);
        b->setAutoExclusive(true);
    }
}

OptionGroup makeOptionGroup(const FieldSpec& field, QWidget* parent, Qt::Orientation buttons) {
    OptionGroup g;
    g.box = new QGroupBox(QString::fromUtf8(field.caption), parent);
    QBoxLayout* line;
    if (buttons == Qt::Horizontal)
        line = new QHBoxLayout(g.box);
    else
        line = new QVBoxLayout(g.box);
    // A field without an items function gives an empty frame, whose value() is -1.
    const QStringList items = field.items ? field.items() : QStringList();
    for (int i = 0; i < items.size(); ++i) {
        auto* b = new QRadioButton(items[i], g.box);
        nameControl(b, QString::fromUtf8(field.control), i);
        line->addWidget(b);
        g.buttons << b;
    }
    // The stretch takes up the spare width, so buttons side by side stay together at the start of
    // the line.
    if (buttons == Qt::Horizontal) line->addStretch();
    return g;
}

}  // namespace kelvora
