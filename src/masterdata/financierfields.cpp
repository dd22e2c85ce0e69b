/*
 * Describes the financier's name and address in one table, built on the first call and then
 * shared, with each field's row, column, text conversion and limit of 255 characters.
 */
#include "masterdata/financierfields.h"

namespace kelvora::masterdata {

const FieldTable& finanszirozoMezok() {
    static const FieldTable t = {
        {.control = "BNeve",
         .caption = "Finanszírozó cég neve:",
         .place = {.row = 0},
         .column = "FinNeve",
         .conversion = Conversion::Text,
         .maxLength = 255},
        {.control = "BCíme",
         .caption = "címe:",
         .place = {.row = 1},
         .column = "FinCime",
         .conversion = Conversion::Text,
         .maxLength = 255},
    };
    return t;
}

}  // namespace kelvora::masterdata
