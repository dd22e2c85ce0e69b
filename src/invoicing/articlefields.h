#pragma once

// The fields of "Cikk/Szolgáltatás törzs".

#include "common/rules/fieldtable.h"

namespace kelvora::invoicing {

// An article's fields, each one its store writes with its column of d_cikk: the number (shown
// only), the name, the customs code, the price (a text holding a number), the unit, the VAT key,
// the article group and the kind (each list by its entry's item data).
const FieldTable& articleFields();

}  // namespace kelvora::invoicing
