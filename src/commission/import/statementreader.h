#pragma once

// The items of one statement line (text and fixed-width statements) or row (workbooks) by the
// insurer's layout: 0, 1, 2 or 3 items, or the field that cannot be read. The line is read into
// the statement's target fields by the layout's reader of its kind; the amount rules and the
// items made of the fields follow.

#include "commission/import/layoutprofile.h"
#include "commission/import/statementitem.h"
#include "imports/issue.h"
#include "imports/source.h"
#include "imports/targetfields.h"

#include <QVector>

namespace kelvora::commission::import {

struct ReadContext {
    // The last chosen sheet or file name (KivalasztottFajl): "Szerzési" in it makes every item an
    // acquisition item where the layout's JutTipus is -2.
    QString chosenName;
    // The second window on the Harmulek installation: a text line gives an acquisition item of its
    // first amount and a maintenance item of its second.
    bool harmulek = false;
};

// The items of a line or row read into the statement's fields of that kind.
imports::MaybeFieldIssue itemsOf(const PreparedLayout& layout, imports::FileKind kind,
                                 const imports::FieldRow& fields, const ReadContext& context,
                                 QVector<StatementItem>& items);
imports::MaybeFieldIssue readTextLine(const PreparedLayout& layout, const imports::Row& row,
                                      const ReadContext& context, QVector<StatementItem>& items);
imports::MaybeFieldIssue readWorkbookRow(const PreparedLayout& layout, const imports::Row& row,
                                         const ReadContext& context, QVector<StatementItem>& items);

// The holdings file's line: policy number, client name and plate.
struct HoldingsLine {
    QString ktvszam;
    QString ugnev;
    QString rendszam;
};
imports::MaybeFieldIssue holdingsLineOf(const imports::FieldRow& fields, HoldingsLine& out);
imports::MaybeFieldIssue readHoldingsLine(const PreparedLayout& layout, const imports::Row& row,
                                          HoldingsLine& out);

// Whether the database name at login turns the Harmulek rule on (exactly "harmulek").
bool isHarmulekDatabase(const QString& databaseName);

}  // namespace kelvora::commission::import
