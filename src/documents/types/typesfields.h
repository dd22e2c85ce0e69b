#pragma once

// The field table of the document types window "Dokumentum típusok".

#include "common/rules/fieldtable.h"

namespace kelvora::documents {

// frmDokumentumTipusok: the types' list, the new type's name with its store command, and the
// store of the list's marks.
const FieldTable& typesWindowFields();

// The main type's options optDokuJelleg(0) (the client's) and optDokuJelleg(1) (the contract's).
const FieldSpec& documentKindField();

}  // namespace kelvora::documents
