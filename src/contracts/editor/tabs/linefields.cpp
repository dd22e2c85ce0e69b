/*
 * Builds the field tables that the record editors of the fleet and invoice tabs work from. Both go
 * through lineFields(), which takes the window's own description of each box and changes just its
 * column, so the other properties of a box stay defined in one place.
 */
#include "contracts/editor/tabs/linefields.h"

#include "contracts/core/contractfields.h"

#include <utility>

namespace kelvora::contracts {

namespace {
// The window's rows of `fields`, each given the column of its line's table.
FieldTable lineFields(std::initializer_list<std::pair<const char*, const char*>> fields) {
    FieldTable t;
    for (const auto& [key, column] : fields) {
        // The key must match the window's table exactly. An unknown one stops a debug build at the
        // assertion; with assertions off, the field is left out of the table.
        const FieldSpec* f = fieldSpec(QString::fromUtf8(key));
        Q_ASSERT_X(f, "lineFields", key);
        if (!f) continue;
        // Copied first, so the window's own row keeps its column: TxtSzlaÖsszeg gets osszeg only
        // here.
        FieldSpec line = *f;
        line.column = column;
        t << line;
    }
    return t;
}
}  // namespace

const FieldTable& fleetLineFields() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const FieldTable t = lineFields({{"CmbBoxRendszám", "d_gepj"},
                                            {"TxtG_Díj", "edij"},
                                            {"TxtG_Kezd", "kezdet"},
                                            {"TxtG_storno", "storno"},
                                            {"TxtG_OnreszSz", "onreszszaz"},
                                            {"TxtG_OnreszFt", "onreszft"},
                                            {"TxtG_Lizing", "lizingazon"},
                                            {"TxtG_Lejarat", "lejar"},
                                            {"TxtG_Megj", "megj"},
                                            {"TxtBelsőKtv", "b_ktvszam"}});
    return t;
}

const FieldTable& invoiceRowFields() {
    // The order matters: putting CmbJValuta back can set the rate to 1, which the later
    // TxtJÁrfolyam entry then overwrites.
    static const FieldTable t = lineFields({{"TxtSzlaszám", "szlaszam"},
                                            {"TxtIdőszaktól", "idoszaktol"},
                                            {"TxtIdőszakig", "idoszakig"},
                                            {"TxtSzlaÖsszeg", "osszeg"},
                                            {"TxtSzlaJutalék", "jutszaz"},
                                            {"CmbSzValuta", "valuta"},
                                            {"CmbJValuta", "jvaluta"},
                                            {"TxtJÁrfolyam", "arfolyam"},
                                            {"TxtSzlaJutalékösszeg", "jutosszeg"}});
    return t;
}

}  // namespace kelvora::contracts
