#pragma once

// The controls of the two bank windows as one table: each row says in which window it stands and,
// for the older window, the caption it has there. The two grid tables give each FGData grid its
// columns (heading and width in twips) per window.

#include "common/rules/fieldtable.h"
#include "payments/bank/statements.h"

#include <QStringList>
#include <QVector>

namespace kelvora::payments {

// The controls of one window.
FieldTable bankFields(BankWindowKind kind);

// The fields of a bank item that a change of it stores, each with its column of
// D_BankSzamlaDijszedeshez (the item editor's keys and claim columns, common/rules/recordeditor.h).
FieldTable itemFields(BankWindowKind kind);

// The fields of a typed payment of the payer-list tab that a change of a listed payer row
// stores, each with the column of D_BefizetokOsszevontLista it shows (the tab's editor keys).
FieldTable payerEntryFields(BankWindowKind kind);

// The fields of a breakdown row of the newer window that its store writes, each with its column of
// d_befizetesek (a forwarded row's D_tovabbutalasok names the amount and the date otherwise:
// breakdown.h), the breakdown editor's keys.
FieldTable breakdownRowFields();

// The tab captions of one window.
QStringList bankTabCaptions(BankWindowKind kind);

// One column of an FGData grid: its heading (empty: none) and its width in twips (-1: as laid out).
struct GridColumn {
    const char* heading;
    int width;
};
// The columns of FGData(index) in the window; empty when the window has no such grid.
QVector<GridColumn> gridColumns(BankWindowKind kind, int index);

// The result columns that fill the statement grid (FGData(3)) and the item grid (FGData(1)).
QStringList statementListFields(BankWindowKind kind);
QStringList itemListFields(BankWindowKind kind);

// The partner types of CmbPTípus in the window.
QStringList partnerTypes(BankWindowKind kind);

}  // namespace kelvora::payments
