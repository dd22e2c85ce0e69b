#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

namespace kelvora::contracts {

// The field table of the contract window: one row per control, in the order the window builds,
// copies, loads and stores them.

enum class FieldKind {
    Text,       // text box
    Date,       // date box, "yyyy.mm.dd" (its keys by DateKind)
    Amount,     // number text, filtered as it is typed
    CodeCombo,  // fixed list; the value is the chosen position
    ListCombo,  // list filled at load or by a choice; the value is the chosen item's item data
    Picker,     // multi-column drop-down; the value is its bound column
    Check,      // check box; 0 or 1
    Memo,       // several lines of text
    Display,    // text the user reads only
    Grid,       // list grid
    Button,     // command
};

// The keys of a date box: A today on entering, typing aid, validation; B the same without today on
// entering and idle in mode 3; C a leave check.
enum class DateKind { None, A, B, C, BC };

// How the text of a field becomes the stored value.
enum class Conversion { None, Text, Number, Date, Position, Item, Check, PickerValue, PaymentsPerYear };

// Pages of the window: the tabs of the main tab set (0-9), of the inner sets and the panels
// outside the tabs.
namespace page {
inline constexpr int SSTab2 = 10;   // + 0..3
inline constexpr int SSTab3 = 14;   // + 0..1
inline constexpr int Kereses = 20;  // search panel Frame3
inline constexpr int Parancs = 21;  // command strip Picture1
inline constexpr int Ajanlat = 22;  // offer-loading panel Frame1
inline constexpr int Verzio = 23;   // version panel on tab 0
inline constexpr int Jarmu = 24;    // fleet-line panel on tab 4
inline constexpr int Nyomtat = 25;  // the command images of tab 0
}  // namespace page

// Where a control stands: page, group box on the page (0: none), grid row and column (a column
// holds caption and field), and a sub-position inside the cell. Controls with the same page,
// group, row, column and sub-position share one place (only one of them is shown at a time).
struct Place {
    int page = 0;
    int group = 0;
    int row = 0;
    int col = 0;
    int sub = 0;
    int span = 1;
};

struct FieldSpec {
    QString control;  // the control's name ("Lbl(n)" style names are label-array elements)
    FieldKind kind = FieldKind::Text;
    QString caption;       // the design caption of its caption label (empty: none)
    QString captionLabel;  // the caption label's name, "Label36" or "Lbl(12)"; empty: unnamed
    QString tag;           // mode markers
    int mirror = -1;       // the label-array element that shows its text while it is hidden
    Place place;
    QString column;         // szerzek column it is stored in; empty when not stored there
    int storePosition = 0;  // position in the new-contract store, 0 none
    Conversion conversion = Conversion::None;
    QStringList items;  // fixed list entries (CodeCombo), or grid headings (Grid)
    DateKind dateKind = DateKind::None;
};

const QVector<FieldSpec>& contractFields();
// The row of a control; nullptr for an unknown name.
const FieldSpec* fieldSpec(const QString& control);

// The group boxes of the pages: page, group number, title.
struct GroupSpec {
    int page;
    int group;
    QString title;
};
const QVector<GroupSpec>& contractGroups();

// The captions of the ten tabs of the main tab set and of the inner ones.
QStringList fulFeliratok();
QStringList belsoFulFeliratok();       // SSTab2
QStringList dokumentumFulFeliratok();  // SSTab3

}  // namespace kelvora::contracts
