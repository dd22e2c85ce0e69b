/*
 * Describes the merge window's controls in static tables, built on first use and handed out by
 * reference, so the references stay good.
 */
#include "clients/mergefields.h"

namespace kelvora::clients {

namespace {

// The order is the index of the window's Option1 buttons, which szabaly() turns into a rule: 0
// same name, 1 similar name, 2 given beginning.
QStringList collectionRules() {
    return {QStringLiteral("Azonos nevűeket gyűjtse"), QStringLiteral("Hasonló nevűeket gyűjtse"),
            QStringLiteral("A következő kezdetű neveket gyűjtse:")};
}

}  // namespace

const FieldTable& mergeWindowFields() {
    // clang-format off
    static const FieldTable t = {
        {.control = "Text1"},
        {.control = "grdParok", .kind = FieldKind::Grid},
        {.control = "txtNevKezdet"},
        {.control = "grdHasonloak", .kind = FieldKind::Grid},
        {.control = "cmdKijelol", .kind = FieldKind::Button, .caption = "Mindent kijelöl"},
        {.control = "cmdOsszevonas", .kind = FieldKind::Button, .caption = "Pártalanítás indítása"},
    };
    // clang-format on
    return t;
}

const FieldSpec& collectionRuleField() {
    static const FieldSpec f{.control = "Option1", .kind = FieldKind::CodeCombo, .items = collectionRules};
    return f;
}

}  // namespace kelvora::clients
