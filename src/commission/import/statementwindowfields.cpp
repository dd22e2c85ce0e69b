/*
 * Builds two field tables as function-local statics, each made on its first call and handed out by
 * const reference afterwards. One is a literal list of the window's own controls. The other is
 * generated in a loop from layoutColumns(), so the editor's boxes follow the layout's columns
 * without a second list to keep in step.
 */
#include "commission/import/statementwindowfields.h"

#include "commission/import/statementlayout.h"

#include <QByteArray>
#include <array>

namespace kelvora::commission::import {

// Designated initialisers have to follow the order in which FieldSpec declares its members;
// whatever an entry leaves out, such as the kind of Text1, takes the default.
const FieldTable& statementWindowFields() {
    // The deletion of loaded items asks for its own right (itemDeletionRight()).
    // clang-format off
    static const FieldTable t = {
        {.control = "FőBizt", .kind = FieldKind::ListCombo, .caption = "Biztosító:"},
        {.control = "Command4", .kind = FieldKind::Button, .caption = "Jutalékfájl betöltése"},
        {.control = "Command5", .kind = FieldKind::Button, .caption = "Betöltött tételek törlése", .tag = "[JUTTORL]"},
        {.control = "cmdUjLeiras", .kind = FieldKind::Button, .caption = "Új jutalékfájl-leírás..."},
        {.control = "LblFRec", .kind = FieldKind::Display},
        {.control = "Text1", .caption = "Kötvényszám:"},
        {.control = "cmdRogzit", .kind = FieldKind::Button, .caption = "Rögzítés", .place = {.group = "leiras"}},
        {.control = "cmdBetoltCKbol", .kind = FieldKind::Button, .caption = "Betöltés a központi adatbázisból", .place = {.group = "leiras", .column = 1}},
        {.control = "cmdMegsem", .kind = FieldKind::Button, .caption = "Mégsem", .place = {.group = "leiras", .column = 2}},
        {.control = "cmdAhbGenerali", .kind = FieldKind::Button, .caption = "AHB és Generali aktualizálás", .place = {.group = "muveletek"}},
        {.control = "cmdAhbJutalek", .kind = FieldKind::Button, .caption = "AHB jutalék aktualizálás", .place = {.group = "muveletek", .column = 1}},
        {.control = "cmdJutaleklista", .kind = FieldKind::Button, .caption = "Biztosítói jutaléklista betöltése", .place = {.group = "muveletek", .column = 2}},
        {.control = "cmdHianyzoKotvenyek", .kind = FieldKind::Button, .caption = "Hiányzó kötvények", .place = {.group = "muveletek", .column = 3}},
        {.control = "cmdEuropaJutalek", .kind = FieldKind::Button, .caption = "Europa jutaléklap betöltése", .place = {.group = "muveletek", .column = 4}},
    };
    // clang-format on
    return t;
}

const FieldTable& layoutEditorFields() {
    // the captions and columns as the table holds them, made once from the layout's own columns
    static const std::array<QByteArray, kLayoutColumnCount> captions = [] {
        // toUtf8() returns a temporary, so its bytes are kept in an array element; a pointer taken
        // straight from the temporary would dangle as soon as the statement ended.
        std::array<QByteArray, kLayoutColumnCount> out;
        for (int i = 0; i < kLayoutColumnCount; ++i) out[i] = layoutColumns()[i].caption.toUtf8();
        return out;
    }();
    static const std::array<QByteArray, kLayoutColumnCount> columns = [] {
        std::array<QByteArray, kLayoutColumnCount> out;
        for (int i = 0; i < kLayoutColumnCount; ++i) out[i] = layoutColumns()[i].column.toUtf8();
        return out;
    }();
    // Has to stay below the two arrays, because each spec is given pointers into them. Both are
    // static and const, so their bytes stay in place for as long as the table is used.
    static const FieldTable t = [] {
        FieldTable out;
        // One index ties everything together: i = 3 gives txtAdat(3) in row 3 with the label
        // Label2(3), captioned and stored by layoutColumns()[3].
        for (int i = 0; i < kLayoutColumnCount; ++i)
            out << FieldSpec{.control = "txtAdat",
                             .index = i,
                             .kind = FieldKind::Text,
                             .caption = captions[i].constData(),
                             .place = {.group = "leirasMezok", .row = i},
                             .column = columns[i].constData(),
                             .captionName = "Label2",
                             .captionIndex = i};
        return out;
    }();
    return t;
}

}  // namespace kelvora::commission::import
