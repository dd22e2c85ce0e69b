#pragma once

#include <QStringList>

namespace kelvora::contracts {

// The staging table of loaded Brokka offers, D_brokka: the text loader's row number and file
// name, then one text column (at most 500 characters) per known Brokka field.
void registerBrokkaSchema();

// Every column of D_brokka after ID and fileneve: the text loader's fields, the premiums, the
// columns only the XML loader writes.
const QStringList& brokkaOszlopok();

}  // namespace kelvora::contracts
