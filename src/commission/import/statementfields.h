#pragma once

// The statement's target fields: where each of an item's values stands in a statement line or
// row, read by the insurer's layout, and how its text becomes the value. One table per file kind,
// since the kinds have always read some values differently (a text line's policy number loses
// "AHB" and its blanks and may lose its leading zeros, a workbook's names skip empty cells, a
// workbook's period may be a part of its cell, a workbook's amount may be a numeric cell). The
// holdings file has a table of its own.

#include "imports/targetfields.h"

namespace kelvora::commission::import {

// The statement fields' positions in every statement table.
namespace statementfield {
enum Field : int {
    Ktvszam,
    UgNev,
    Modozat,
    Rendszam,
    JutAlap,
    JutSzazal,
    JutOsszeg,
    JutOsszegFirst,   // the second window's two-amount layouts: the first amount's field
    JutOsszegSecond,  // and the second's
    Juttop,
    Jutfoly,
    Feluljutalek,
    ErvTol,
    ErvIg,
    UzletkotoKod,
    JutTipus,
    Count
};
}

namespace holdingsfield {
enum Field : int { Ktvszam2, Nev2, Rendszam2, Count };
}

// The statement's table for a file kind; `stripZeros`: the layout's NemKellNulla is "I".
imports::FieldTable statementFields(imports::FileKind kind, bool stripZeros);
// The holdings file's table.
imports::FieldTable holdingsFields();

// The apostrophes of a value dropped, or replaced by an acute accent (as names are stored).
QString apostrophesRemoved(QString text);
QString apostrophesReplaced(QString text);

}  // namespace kelvora::commission::import
