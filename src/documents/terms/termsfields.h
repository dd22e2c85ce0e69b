#pragma once

// The field table of the insurance terms window "Biztosítási feltételek".

#include "common/rules/fieldtable.h"

namespace kelvora::documents {

// frmBiztFeltetelek: the insurer, mode and description filters, the download command and the
// terms' list above the page view.
const FieldTable& termsWindowFields();

}  // namespace kelvora::documents
