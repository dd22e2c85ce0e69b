#pragma once

// The field table of the statement windows "Jutalék betöltés és ellenőrzés" and "Floppys jutalékok".

#include "common/rules/fieldtable.h"

namespace kelvora::commission::import {

// frmJutEll and Floppysjutalékok: the insurer and the load commands above the item lists, the
// layout editor's commands, and the insurers' own server operations. The layout editor's boxes
// come from the layout's own columns (statementlayout.h).
const FieldTable& statementWindowFields();

}  // namespace kelvora::commission::import
