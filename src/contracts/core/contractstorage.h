#pragma once

#include "common/rules/fieldtable.h"

#include <QVector>

namespace kelvora::contracts {

// Where the contract's stored fields go: the new-contract store (SzerződésRögzítés) and the change
// (SzerződésMódosítás) take positional lists made from the field table (contractfields.h), a
// stored field being one row there with its column and its two positions. Only the positions the
// code fills (stamps, the key, the state, fixed values, a loan's amounts) are written out here.
//
// A new stored field is its row in contractFields(): `.col(column, store position, conversion,
// change position)`, the positions next after the last ones. The conversion decides how the store
// and the change read the field, how the procedures keep it, how the opening fills it and the
// type its szerzek column is made with (contractschema.cpp; a text's length is the row's
// maxLength); the procedures' parameter counts and the archive's columns follow.

// A position the code fills: the szerzek column it lands in ("" none), how that column keeps it
// (Date, Number, WholeNumber; None without a column) and the field it is read from ("" none).
struct CodePosition {
    int position = 0;
    const char* column = "";
    Conversion kept = Conversion::None;
    const char* field = "";
};
const QVector<CodePosition>& storePositionsByCode();
const QVector<CodePosition>& changePositionsByCode();

// The procedures' parameter counts: the highest position of a field or of the code.
int storePositionCount();
int changePositionCount();

// The field at a position; nullptr for a position the code fills.
const FieldSpec* fieldAtStorePosition(int position);
const FieldSpec* fieldAtChangePosition(int position);
// The code's position; nullptr for a position a field fills.
const CodePosition* storeCodePosition(int position);
const CodePosition* changeCodePosition(int position);

}  // namespace kelvora::contracts
