#pragma once

#include "common/fieldtable.h"

namespace kelvora::clients {

// The client editor's fields, one row each: control, kind, caption, tag, mirror label, place,
// column of Ugyfel, position in UgyfelRogzites and conversion. Tabs: 0 general data, 1 agents,
// 2 personal data. Groups: "alap", "MagánszemélyAdatai", "Cégadatok", "Frame1", "ÜkDoboz", "Fram",
// "egyeb" on tab 0; "ukValaszto" on tab 1; "Személyes", "belyegek" on tab 2.
//
// A field with Conversion::None is the editor's own (agents, shares, the e-mail and chamber fields
// that depend on the installation, the stamps' user names): its code loads and stores it.
const FieldTable& ugyfelMezok();

// The positions of UgyfelRogzites that the save's own code fills: the key, the first agent, the
// recorder, the day, the fixed values, the repeated occupation, the agent shares, the e-mail, the
// maintenance shares and the chamber number.
const QVector<int>& ugyfelKodbolToltottPoziciok();

// UgyfelModosit takes UgyfelRogzites's positions 2 to 69 with the mandate's end at position 49:
// the position in UgyfelModosit of a position of UgyfelRogzites (the key has none).
int modositasPozicio(int rogzitesPozicio);

}  // namespace kelvora::clients
