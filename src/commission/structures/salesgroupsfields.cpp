#include "commission/structures/salesgroupsfields.h"

namespace kelvora::commission::structures {

namespace {
QStringList calculationKinds() {
    return {QStringLiteral("A befolyt jutalék összege alapján"),
            QStringLiteral("A befolyt jutalékok jutalékalapja szerint (márkakereskedői)")};
}
}  // namespace

const FieldTable& salesGroupFields() {
    // clang-format off
    static const FieldTable t = {
        {.control = "txtCsopNev", .caption = "A csoport neve:", .place = {.group = "csoport", .row = 0}, .column = "nev"},
        {.control = "chkAktiv", .kind = FieldKind::Check, .caption = "Aktív?", .place = {.group = "csoport", .row = 1}, .column = "aktiv"},
    };
    // clang-format on
    return t;
}

const FieldTable& salesGroupStoredFields() {
    static const FieldTable t = [] {
        FieldTable f = salesGroupFields();
        f.append({.control = "optJutalap",
                  .kind = FieldKind::CodeCombo,
                  .caption = "A jutalékszámítás módja:",
                  .place = {.group = "csoport", .row = 2},
                  .column = "tipus",
                  .items = calculationKinds});
        return f;
    }();
    return t;
}

}  // namespace kelvora::commission::structures
