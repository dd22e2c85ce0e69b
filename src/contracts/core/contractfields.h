#pragma once

#include "common/rules/fieldtable.h"

#include <QString>
#include <QStringList>
#include <QVector>

namespace kelvora::contracts {

// The field table of the contract window (the shared field table, fieldtable.h): one row per
// control, in the order the window builds, copies, loads and stores them. A control array's
// element is its name with its index ("Cmm(0)"), as fieldKey gives it.
//
// Pages: the tabs of the main tab set (0-9), of the inner sets and the panels outside the tabs.
// Groups: the group boxes of a page ("" none; "1".."4" in the order of contractGroups()). Fields
// of one cell (page, group, row, column) share it by their sub-positions.
//
// Adding a stored field: its row goes here with `.col(column, store position, conversion, change
// position)`; both positions are numbered by hand and are the next free ones after the last field's
// (or the code's, contractstorage.h). The rules check (contractFieldRules) refuses a position taken
// twice or left out and names the free positions in its message ("free store positions: from N
// on"), so a guess that clashes tells the right number. The procedures' parameter counts, the
// szerzek column and the archive follow from the row (contractstorage.h says how).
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

const FieldTable& contractFields();
// The row of a control by its key ("Kezdete", "Cmm(0)"); nullptr for an unknown one.
const FieldSpec* fieldSpec(const QString& control);

// The fields a change of a contract stores (each with its change position), in the table's order:
// the keys of the editor's kept typing (common/rules/recordeditor.h).
QStringList modositasMezok();

// The rules the table holds to as data: every position of the new-contract store and of the
// change is a field's or one the code fills (contractstorage.h), once each.
FieldTableRules contractFieldRules();

// The group boxes of the pages: page, group number (its name in the table), title.
struct GroupSpec {
    int page;
    int group;
    QString title;
};
const QVector<GroupSpec>& contractGroups();
// The group's name in the table: "" for 0, else its number.
const char* groupName(int group);

// The captions of the ten tabs of the main tab set and of the inner ones.
QStringList fulFeliratok();
QStringList belsoFulFeliratok();       // SSTab2
QStringList dokumentumFulFeliratok();  // SSTab3
// The rights codes the window's tags name: new contracts (100001), modifying one (100002).
QStringList contractRightCodes();

}  // namespace kelvora::contracts
