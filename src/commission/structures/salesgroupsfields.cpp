/*
 * Describes a sales group's fields as tables that tie a control to its caption, its place in a
 * layout group and its database column. Each of the two base tables has a wider stored variant,
 * made by copying the base and appending one code combo. Each table is built on first use and then
 * shared by reference for the rest of the run.
 */
#include "commission/structures/salesgroupsfields.h"

namespace kelvora::commission::structures {

namespace {
// The field table holds this function rather than its result, so the texts are made when it is
// called.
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
        // Appending to a copy leaves the shared base table without the combo. The columns here,
        // nev, aktiv and tipus, are those csoportMentes updates, and csoportOszlopok takes its
        // list from this table, so the two must change together.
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

// In the layout, row 1 holds the binding rates and row 2 the maintenance rates, with old values in
// column 1 and new ones in column 2.
const FieldTable& salesGroupParameterFields() {
    using K = FieldKind;
    // the rates are texts holding a number (a decimal comma or point), as the store reads them
    // clang-format off
    static const FieldTable t = {
        {.control = "txtKotesiRegi", .caption = "Kötési, régi:", .place = {.group = "jutalek", .row = 1, .column = 1}, .column = "KotesiRegi", .conversion = Conversion::AmountComma},
        {.control = "txtKotesiUj", .caption = "Kötési, új:", .place = {.group = "jutalek", .row = 1, .column = 2}, .column = "KotesiUj", .conversion = Conversion::AmountComma},
        {.control = "txtFenntRegi", .caption = "Fenntartási, régi:", .place = {.group = "jutalek", .row = 2, .column = 1}, .column = "FenntRegi", .conversion = Conversion::AmountComma},
        {.control = "txtFenntUj", .caption = "Fenntartási, új:", .place = {.group = "jutalek", .row = 2, .column = 2}, .column = "FenntUj", .conversion = Conversion::AmountComma},
        {.control = "txtUjErvTol", .kind = K::Date, .caption = "Az új jutalék érvényes:", .place = {.group = "jutalek", .row = 3, .column = 2}, .column = "ErvTol", .captionName = "lblUjErv1"},
    };
    // clang-format on
    return t;
}

const FieldTable& salesGroupParameterStoredFields() {
    static const FieldTable t = [] {
        // With juttipus added, the table covers the six columns csoportParameterMentes writes.
        // This combo names no items of its own, unlike the one for tipus.
        FieldTable f = salesGroupParameterFields();
        f.append({.control = "JTábla",
                  .kind = FieldKind::CodeCombo,
                  .caption = "Jutaléktábla:",
                  .place = {.group = "jutalek", .row = 0},
                  .column = "juttipus"});
        return f;
    }();
    return t;
}

}  // namespace kelvora::commission::structures
