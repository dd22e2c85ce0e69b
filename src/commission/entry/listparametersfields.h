#pragma once

// The field table of the list parameters window "Állománylista készítés paraméterei".

#include "common/rules/fieldtable.h"

namespace kelvora::commission {

// Allomanylista: the period, the deleted contracts' box, the insurer, mode and agent filters, the
// spreadsheet box and the four list commands.
const FieldTable& listParametersWindowFields();

// The option groups: the date the period filters by, the list's owner and the commission
// summary's period, each RDatra(i), ÁllListTul(i), optJutOsszesites(i).
const FieldSpec& dateKindField();
const FieldSpec& listOwnerField();
const FieldSpec& summaryPeriodField();

}  // namespace kelvora::commission
