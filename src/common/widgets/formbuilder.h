#pragma once

// The form builder: a window's controls and their layout made from its field table
// (fieldtable.h), with Qt's layouts only, so that every label, field and heading takes the room
// its text needs in any font.
//
//     FieldForm form(this, clientFields());        // makes every control of the table, named and tagged
//     auto* panel = form.group(0, "Cégadatok");    // a grid of the group's caption/field pairs
//     form.buildTabs(tabs, {"Általános", ...});    // or: one page per tab with its ungrouped fields
//     auto* name = form.as<QLineEdit>("Név");      // a control by its key
//     const FieldValues v = form.values();         // the fields as values, keyed by field key
//     form.setValues(v);
//
// Each field stands in the grid of its group at (row, column pair): the caption in the pair's
// first cell, the field (with its mirror label in the same cell) in the second, its unit label
// in the third. A field spanning several pairs takes their cells. A check box takes its caption
// as its own text and stands in the field cell (unless its caption label is named: then the label
// stands in the caption cell). Commands and display labels (formbuilder_p.h) likewise.
//
// The controls are made in the order of the table, which is the order Tab goes through them
// (fieldtable.h), wherever the window lays out its groups; a window that wants another order sets
// it after laying out.

#include "common/rules/fieldtable.h"

#include <QHash>
#include <QPointer>
#include <QVariant>
#include <QWidget>

class QGridLayout;
class QLabel;
class QTabWidget;

namespace kelvora {

// Field values keyed by field key: texts for text-like kinds, the position (or item data) of a
// code combo, the bound value of a picker, 0/1 for a check box.
using FieldValues = QHash<QString, QVariant>;

class FieldForm {
  public:
    // Makes the table's controls, owned by `window` until they are laid out.
    FieldForm(QWidget* window, FieldTable table);
    // The form goes with its window: from here on no control of the window (the table's and those
    // the window made itself) signals anything, so a field's own steps (leaving it, a change) never
    // run on a window that is being destroyed, as when it is closed, or the program ends, while a
    // field has the focus. A window declares its form after the members those steps use.
    ~FieldForm();
    FieldForm(const FieldForm&) = delete;
    FieldForm& operator=(const FieldForm&) = delete;

    const FieldTable& table() const { return table_; }

    // The control of a field, or nullptr.
    QWidget* control(const QString& key) const;
    template <typename W>
    W* as(const QString& key) const {
        return qobject_cast<W*>(control(key));
    }
    // The field's caption label, its unit label, and the cell holding the field and its mirror.
    QLabel* caption(const QString& key) const;
    QLabel* suffix(const QString& key) const;
    QWidget* cell(const QString& key) const;
    QLabel* mirror(const QString& key) const;

    // A widget holding the fields of a group of a tab in a grid (made once; later calls return it).
    // `frame` gives it a panel frame. The object name is the group's name.
    QWidget* group(int tab, const QString& name, bool frame = false);
    // The fields of a group put into a grid layout the caller owns, from `firstRow` on.
    void layOut(QGridLayout* grid, int tab, const QString& name, int firstRow = 0);
    // The fields of a group put into a grid layout the caller owns, several fields to a cell where
    // the table places them so (Place::sub): the cell's first caption label in the caption column,
    // the others before their fields inside the cell. For large windows whose fields share places.
    void layOutCells(QGridLayout* grid, int tab, const QString& name, int firstRow = 0);
    // One page per caption, each with the grid of its ungrouped fields and a stretch below.
    // Returns the pages.
    QVector<QWidget*> buildTabs(QTabWidget* tabs, const QStringList& captions);

    // One field's value, and writing one (a change from the form, as the user's change would be).
    QVariant value(const QString& key) const;
    void setValue(const QString& key, const QVariant& value);
    // The text the field shows for `value`: a combo's entry, "igen" / "nem" for a check box, a
    // picker's text when it holds that value (else the value itself), a text as it is.
    QString valueText(const QString& key, const QVariant& value) const;
    // Every field's value (the kinds that hold one); writing every field present in `values`.
    FieldValues values() const;
    void setValues(const FieldValues& values);

    // Fills the code combos from their tables' entries (keeps the chosen position where it fits).
    void fillCombos();

  private:
    struct Parts {
        QPointer<QWidget> control;
        QPointer<QLabel> caption;
        QPointer<QLabel> suffix;
        QPointer<QLabel> mirror;
        QPointer<QWidget> cell;
    };
    void make(const FieldSpec& field);
    const Parts* parts(const QString& key) const;

    QWidget* window_;
    FieldTable table_;
    QHash<QString, Parts> parts_;
    QHash<QString, QPointer<QWidget>> groups_;
};

// The widget keeps its room in its layout while hidden (`keep`), or gives it up: what a window's mode
// hides leaves its place empty, so that nothing beside it moves as the mode changes. The form keeps
// the room of each control its tag shows and hides by mode (a leading "!").
void keepRoomWhenHidden(QWidget* w, bool keep = true);

// A widget's name and array index as the rights engine reads them.
void nameControl(QObject* control, const QString& name, int index = -1);

}  // namespace kelvora
