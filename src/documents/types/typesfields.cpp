/*
 * Declares the controls of the document types window as data, with the choice of document kind as
 * a field of its own outside the table.
 */
#include "documents/types/typesfields.h"

namespace kelvora::documents {

namespace {

// Client kind first, contract kind second, the same order as main types 1 and 2, so keep the order
// when changing the texts.
QStringList documentKinds() {
    return {QStringLiteral("Ügyfélhez kapcsolódó dokumentum"),
            QStringLiteral("Szerződéshez kapcsolódó dokumentum")};
}

}  // namespace

const FieldTable& typesWindowFields() {
    // clang-format off
    static const FieldTable t = {
        {.control = "MSFlexGrid1", .kind = FieldKind::Grid},
        {.control = "txtDokumentumTipusa", .maxLength = 255},
        {.control = "cmbRogzites", .kind = FieldKind::Button, .caption = "Rögzítés"},
        {.control = "cmbTablaRogzit", .kind = FieldKind::Button, .caption = "A táblázat adatainak rögzítése"},
    };
    // clang-format on
    return t;
}

const FieldSpec& documentKindField() {
    // The items member gets the function itself, not a finished list.
    static const FieldSpec f{.control = "optDokuJelleg",
                             .kind = FieldKind::CodeCombo,
                             .caption = "Dokumentum jellege",
                             .items = documentKinds};
    return f;
}

}  // namespace kelvora::documents
