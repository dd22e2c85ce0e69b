#pragma once

// The field table of the statement windows "Jutalék betöltés és ellenőrzés" and "Floppys jutalékok".

#include "common/rules/fieldtable.h"

namespace kelvora::commission::import {

// frmJutEll and Floppysjutalékok: the insurer and the load commands above the item lists, the
// layout editor's commands, and the insurers' own server operations. The layout editor's boxes
// come from the layout's own columns (statementlayout.h).
const FieldTable& statementWindowFields();

// The layout editor's boxes: one text field per layout column (txtAdat(i) shows column i of
// layoutColumns(), under its caption Label2(i)), each with its column of D_BiztJutalek_Param, so
// that the editor stores them over the version it read (common/rules/recordeditor.h).
const FieldTable& layoutEditorFields();

}  // namespace kelvora::commission::import
