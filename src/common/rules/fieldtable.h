#pragma once

// Field tables: an editor's fields described once, as data. One row per field gives the control's
// name and kind, its caption, tag and mirror label, where it stands, the column it is loaded from
// and its position in the store procedure with the conversion of its text. The form builder
// (formbuilder.h) makes the controls and their layout from the table; copying to and from the
// form record, loading a row and building the store procedure's positional list are loops over it.
//
// The table's order is the order the Tab key goes through the fields (the form builder makes the
// controls in it): a group's rows stand as a clerk reads the form, column by column from top to
// bottom, a field that continues the one before it in its row (the town and street after the
// postal code) right after it. A window declares its table as a function returning a static
// FieldTable, one row per field, written with designated initializers:
//
//     {.control = "Név", .kind = FieldKind::Text, .caption = "Ügyfél neve:", .tag = "!<1>$7@",
//      .mirror = 7, .place = {.group = "alap", .row = 0}, .column = "UGNEV", .storePosition = 2,
//      .conversion = Conversion::Text},
//
// No widgets here: the table and its conversions are tested without a screen.

#include "common/rules/datefieldoptions.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <functional>
#include <optional>

namespace kelvora {

enum class FieldKind {
    Text,       // a line edit
    MultiLine,  // a plain text edit
    Date,       // the date field, configured by its DateFieldOptions
    Amount,     // the amount field
    CodeCombo,  // a drop-down of fixed entries
    Picker,     // the multi-column drop-down with typed-prefix search
    Check,      // a check box; its caption is the box's own text (with a named caption label: that label's)
    // Kinds a large window needs beside its data fields (formbuilderkinds.cpp):
    ListCombo,  // a drop-down the window fills from a list; its value is the chosen entry's item data
    Number,     // a right-aligned line edit for a number kept as typed (the number key filter)
    Display,    // a label the user only reads; its caption is its own text unless it has a caption label
    Grid,       // a list grid; its entries are the column headings
    Button,     // a command; its caption is its own text
};

// True for the kinds that hold a value (every kind but Display, Grid and Button).
bool fieldHasValue(FieldKind kind);

// How a field's value becomes the stored value, and how a column's value becomes the field's value.
enum class Conversion {
    None,             // the window handles the field itself (loaded and stored by its own code)
    Text,             // the text as typed; the column's value as the editor shows it
    TextOrNull,       // the text; an empty text is stored as null
    WholeNumber,      // the text's leading whole number; an empty text: null; no number: type mismatch
    Number,           // the text's leading number (a comma ends it), 0 when none
    AmountComma,      // a decimal number with a decimal comma (blanks between thousands ignored); empty: null
    AmountPoint,      // the same with a decimal point
    Date,             // empty: a null date; a date text: the date (with its time when it has one);
                      // any other text: type mismatch. The column keeps the date.
    DateTime,         // the same, for a column that keeps the time as well
    Check,            // 0 / 1
    ComboPosition,    // the position of the chosen entry; none chosen (-1): null
    ComboCode,        // the position (or item data) of the chosen entry; none chosen: -1
    ComboBound,       // the bound column of a picker, the item data of a combo; none or empty: null
    PaymentsPerYear,  // a payment-schedule combo ("Havi", "Negyedéves", "Féléves", "Éves"): the
                      // payments a year, 12, 4, 2 or 1; none chosen: null. Another stored number
                      // leaves the combo as it was.
};

// Where a field stands: the tab page, the named group on it (a panel the window places; empty: the
// page's own grid), the row and the caption/field pair within the row, and how many pairs it spans.
struct Place {
    int tab = 0;
    const char* group = "";
    int row = 0;
    int column = 0;
    int span = 1;
    // Fields in one cell (the same tab, group, row and column; laid out by FieldForm::layOutCells):
    // those with the same sub-position lie on one another (one of them shown at a time), the
    // others stand side by side in the order of their sub-positions.
    int sub = 0;
};

// The columns of a multi-column picker.
struct PickerColumns {
    int count = 1;
    int textColumn = 0;
    int boundColumn = 0;
    const char* widths = "";  // "150 pt;60 pt;0 pt"
};

struct FieldSpec {
    const char* control = "";  // the control's own name
    int index = -1;            // the element of a control array; -1 for a single control
    FieldKind kind = FieldKind::Text;
    const char* caption = "";  // the caption label's text (a check box's own text); empty: none
    const char* tag = "";      // mode markers and rights codes (rights.h); a mirror's "$n@" included
    int mirror = -1;           // the mirror label (element of "Lbl") shown in viewing modes; -1 none
    Place place{};
    const char* column = "";  // the table column; empty for a field that is not loaded
    int storePosition = 0;    // 1-based position in the store procedure; 0 for none
    // 1-based position in the change procedure, for a window whose change takes its own order
    // (fieldTableProblems checks it when FieldTableRules::changeCount is set); 0 for none
    int changePosition = 0;
    Conversion conversion = Conversion::None;
    DateFieldOptions date{};           // Date fields
    PickerColumns picker{};            // Picker fields
    QStringList (*items)() = nullptr;  // CodeCombo fields: the fixed entries, in code order; Grid: headings
    bool itemDataIsPosition = false;   // CodeCombo: each entry's item data is its position
    const char* captionName = "";      // the caption label's object name; empty: none
    int captionIndex = -1;             // the caption's element number when it is an array label
    const char* suffix = "";           // a unit label after the field ("%", "Ft")
    int widthChars = 0;                // the field's preferred width in characters; 0: as it grows
    int maxLength = 0;                 // text fields: the most characters it takes; 0: no limit
    // text fields: the longest value it shows ("00.00" for a share), so that its width has room for
    // it in any font (setFieldSample); empty: three digits, or the value it holds
    const char* sample = "";
    // text fields: taking the focus (by a click or a key) selects the whole text, so that what the
    // clerk types replaces a value the window proposed rather than being added to it
    bool selectOnFocus = false;
};

using FieldTable = QVector<FieldSpec>;

// A field's key: its control name, with "(index)" for an element of a control array ("Rész(3)").
QString fieldKey(const FieldSpec& field);
QString fieldKey(const char* control, int index = -1);

// How a message names a field: its caption without the colon, else its key ("Ügyfél neve").
QString fieldName(const FieldSpec& field);

// The row of the field with that key, or nullptr.
const FieldSpec* findField(const FieldTable& table, const QString& key);

// ---- The table as data ----

struct FieldTableRules {
    int storeCount = 0;                  // the store procedure's parameter count; 0: not checked
    QVector<int> positionsFilledByCode;  // positions the window's own code fills (the key, stamps)
    // Returns true when the rights engine accepts the tag; empty: every tag accepted.
    std::function<bool(const QString& tag)> tagAccepted;
    // The same for the change procedure's positions (FieldSpec::changePosition); 0: not checked.
    int changeCount = 0;
    QVector<int> positionsChangedByCode;
};

// Everything wrong with a table, one line each (empty when it is sound): keys not unique, a store
// (or change) position used twice or not at all, a stored field without conversion, a tag the rights engine
// refuses, a mirror used twice or not the one its tag names, a field without a name, a picker
// without columns, a combo without entries. A problem with the positions of a procedure ends with the
// line of its free positions ("free store positions: 4, from 10 on").
QStringList fieldTableProblems(const FieldTable& table, const FieldTableRules& rules = {});

// True when the rights engine reads the tag back as it was meant: balanced markers, a readable
// mirror number, known characters only.
bool tagWellFormed(const QString& tag);

// ---- Conversions ----

// The stored value of a field's value (a text for text-like kinds, a position or item data for
// combos, 0/1 for check boxes). A text that the conversion cannot read raises
// legacy::RuntimeError (type mismatch).
QVariant storedValue(Conversion conversion, const QVariant& value);

// A column's value as the field's value: the editor's text for text-like kinds (null empty, dates
// as the short date, numbers with a decimal point; a Number field's 0 empty, as an empty field is
// stored as 0), 0/1 for a check box, the position for a combo
// (an unknown position: 0 for ComboPosition, -1 for ComboCode; no value for PaymentsPerYear, which
// leaves the field as it was).
QVariant fieldValueFromColumn(const FieldSpec& field, const QVariant& column);

// The text the editor shows for a database value.
QString columnText(const QVariant& value);

// The positional parameter list of the store procedure: `count` positions, each field's stored
// value at its position; positions no field fills are left invalid for the caller's code to set.
using FieldValueGetter = std::function<QVariant(const FieldSpec&)>;
QVariantList storeList(const FieldTable& table, int count, const FieldValueGetter& value);

// ---- Lengths ----

// Each text field of the table takes at most what its column of `tableName` holds: the column's
// declared length (db::Schema::columnLength) becomes the field's maxLength unless the row sets a
// smaller one. Fields without a column, or whose column has no length, keep theirs.
FieldTable withColumnLengths(FieldTable table, const QString& tableName);

// The most characters a field may hold when stored in `tableName`: its own maxLength, else its
// column's declared length; 0 for no limit.
int fieldLengthLimit(const FieldSpec& field, const QString& tableName);

// The save's check of the lengths: the message for the first text field (in table order) whose
// value is longer than its limit, or nothing. `value` gives a field's text.
std::optional<QString> tooLongField(const FieldTable& table, const QString& tableName,
                                    const FieldValueGetter& value);
// "A(z) „Ügyfél neve” mező legfeljebb 255 karakter hosszú lehet." (the caption without its colon)
QString tooLongFieldText(const FieldSpec& field, int limit);

// Loads a row's columns into the fields: for each field with a column and a conversion, `set`
// gets the field's value from the column. A column the row lacks, a value that fails, or a column
// value the field has no value for, leaves that field to `set` with nothing (not called). `columnValue` reads
// a column by name and throws when it is missing.
using FieldValueSetter = std::function<void(const FieldSpec&, const QVariant&)>;
void loadFields(const FieldTable& table, const std::function<QVariant(const QString& column)>& columnValue,
                const FieldValueSetter& set);

}  // namespace kelvora
