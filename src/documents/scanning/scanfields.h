#pragma once

// The field tables of the scanning windows "Scannelés", one page at a time and several documents
// of a contract in one run.

#include "common/rules/fieldtable.h"

namespace kelvora::documents {

// frmScan: the contract and the client the page goes to, its document type, the file it is saved
// as, and the start and stop of the scan.
const FieldTable& scanWindowFields();

// frmScanTobbOldal: the file the pages are saved as and the four commands; the document rows
// between them are the window's own, one per document.
const FieldTable& multiPageWindowFields();

// The document's source, the client's or the contract's: options optDokumentumFoTipus(1) and
// optDokumentumFoTipus(2), the group's buttons 0 and 1.
const FieldSpec& documentSourceField();

}  // namespace kelvora::documents
