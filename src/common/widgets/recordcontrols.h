#pragma once

// Copying the current record of a result set into a window's controls.

#include "db/resultset.h"

#include <QString>

class QWidget;

namespace kelvora {

// The kinds of control that VezerlokToltesRekordbol fills.
enum VezerloTipus : qint16 {
    VezerloSzoveg = 0,  // a text field (line edit, text edit, label, the text of a drop-down)
    VezerloKombo = 1,   // a drop-down, selected by item data
    VezerloDatum = 2,   // a date picker (NullableDatumValaszto, QDateEdit, DatumMezo)
    VezerloJelolo = 3,  // a check box
};

// Copies field `mezo` of the current record of `rs` into `vezerlo` by kind:
//  0: the text becomes the value's text (empty for a null); any failure on this path, a missing
//     field included, leaves the text empty and is not reported. An amount or date field shows
//     its number or date.
//  1: KomboItemDataKivalaszt with the value as a whole number, or with -1 for a null.
//  2: the picker takes the value; a null clears a picker that can hold no date (CheckBox set, and
//     a DatumMezo) and sets any other picker to 1800.01.01.
//  3: a check box is ticked when the value is true or not 0, cleared otherwise and for a null.
// Any other kind does nothing. Except for kind 0, a missing field or a control of the wrong sort
// raises an error (db::DbError, legacy::RuntimeError) to the caller. Setting a control raises its
// change signals as the user's change would.
void VezerlokToltesRekordbol(QWidget* vezerlo, const db::ResultSet& rs, const QString& mezo, qint16 tipus);

// The kind VezerlokToltesRekordbol gives a control by its sort: check boxes 3, date pickers 2,
// combo boxes 1, text fields and labels 0; -1 for the others (multi-column drop-downs included,
// whose rows come from a picker).
qint16 vezerloTipusa(const QWidget* vezerlo);

// Fills every control of `ablak` whose control name (see rights.h) is a field of `rs`, each by the
// kind of its sort (vezerloTipusa); the parts of composite controls are not looked at. Returns the
// number of controls filled.
int AblakToltesRekordbol(QWidget* ablak, const db::ResultSet& rs);

}  // namespace kelvora
