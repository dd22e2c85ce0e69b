#pragma once

// A statement layout read for one load: its list columns split, its switches decided, and the
// reading profile of the framework built from it. How each layout column maps:
//   Elvalaszto   -> Profile::kind (fix: fixed width) and delimiter ("tab" in any case: a tab)
//   Elsosor      -> Profile::lastSkippedLine (null: no line is read; an empty text reads no line
//                   of a text statement or holdings file, and counts as 0 in a workbook)
//   KihagyOszlop, KihagyErtek -> Profile::skipColumn / skipValues
//   "Összesen"   -> Profile::skipIfContains (text statements)
//   FajlTipus    -> the reader (txt: text, txt;xls: workbook with text fallback, other: workbook)
//   the sheet the user chose -> Profile::sheet
//   Ktvszam, UgNev, JutAlap, JutSzazal, JutOsszeg, ErvTol, ErvIg, JutTipus, Feluljutalek,
//   UzletkotoKod, Rendszam, Modozat, juttop, jutfoly -> Profile::fields (column references)
//   ktvszam2, nev2, rendszam2 -> the holdings file's profile
//   KotesiKodok, NemKellNulla, allomany -> PreparedLayout switches

#include "commission/import/statementlayout.h"
#include "imports/profile.h"
#include "imports/targetfields.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

namespace kelvora::commission::import {

enum class ReaderKind { Text, Workbook, WorkbookOrText };

struct PreparedLayout {
    StatementLayout row;
    QString fileType;  // FajlTipus as stored
    ReaderKind reader = ReaderKind::Workbook;
    bool extraAmounts = false;  // "xla": the juttop and jutfoly amounts are items of their own
    bool fixedWidth = false;
    QString delimiter;
    bool delimiterMissing = false;
    QStringList acquisitionCodes;       // KotesiKodok, upper-cased and trimmed
    bool everyItemAcquisition = false;  // KotesiKodok exactly "K"
    bool stripZeros = false;            // NemKellNulla "I"
    bool holdingsFile = false;          // allomany "I"
    bool secondWindow = false;          // JutOsszeg split at ";"
    imports::Profile text;              // text statements
    imports::Profile workbook;          // workbook statements
    imports::Profile holdings;          // the holdings file
    // The statement's target fields bound to each profile.
    std::shared_ptr<const imports::FieldReader> textFields, workbookFields, holdingsFields;

    // The profile a file of this layout is read by first, and the text profile a "txt;xls" file
    // that is no workbook falls back to (nullptr: none).
    const imports::Profile& firstProfile() const { return reader == ReaderKind::Text ? text : workbook; }
    const imports::Profile* textFallback() const {
        return reader == ReaderKind::WorkbookOrText ? &text : nullptr;
    }
    const imports::FieldReader& fieldsFor(const imports::Profile& profile) const {
        return &profile == &workbook   ? *workbookFields
               : &profile == &holdings ? *holdingsFields
                                       : *textFields;
    }

    // The column references of the fields, read once for the whole load.
    struct Refs {
        imports::ColumnRef ktvszam, ugnev, jutalap, jutszazal, jutosszeg, ervtol, ervig, juttipus,
            feluljutalek, uzletkotokod, rendszam, modozat, juttop, jutfoly, ktvszam2, nev2, rendszam2;
    } refs;
};

// The layout prepared for a load; a Hungarian description when a list column is null.
struct PrepareResult {
    std::optional<PreparedLayout> layout;
    QString error;
};
PrepareResult prepareLayout(const StatementLayout& layout, bool secondWindow);

// Field names of the profiles: the layout's column names.
QString captionOf(const QString& column);

}  // namespace kelvora::commission::import
