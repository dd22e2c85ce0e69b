#pragma once

#include "common/rules/fieldtable.h"

namespace kelvora::commission::checking {

// The fields of the bank item to invoice matching window beside its three lists.
const FieldTable& bankInvoiceFields();

}  // namespace kelvora::commission::checking
