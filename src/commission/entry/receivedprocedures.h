#pragma once

#include "db/rowbatch.h"

#include <QStringList>
#include <QVariantList>

namespace kelvora::db {
class Connection;
}

namespace kelvora::commission {

// The stored procedures of commission entry and the current accounts:
//   D_JutPrinc_insert: 23 positions, each to its jutprinc column (receivedCommissionColumns());
//     its result is one row holding the new row's Sorszám.
//   FolyószalKönyvelés(@UkKod, @Jogcim, @Osszeg, @Megjegyzes, @Felhasznalo, @Tipus).
//   D_utasJutalekInsert: no parameters; the travel insurer's commission batch.
void registerReceivedCommissionProcedures();

// The jutprinc columns of D_JutPrinc_insert's positions 1 to 23, in order.
const QStringList& receivedCommissionColumns();

// D_JutPrinc_insert's rows written many at a time: each row's 23 positions converted as the
// procedure converts them, into the same columns. The rows are written at flush(), which gives
// their Sorszám in the order they were added.
class ReceivedCommissionBatch {
  public:
    explicit ReceivedCommissionBatch(db::Connection& conn);
    // Converts at once: a position the procedure would refuse is refused here.
    void add(const QVariantList& positions);
    int size() const { return rows_.size(); }
    QVariantList flush() { return rows_.flush(); }

  private:
    db::RowBatch rows_;
};

}  // namespace kelvora::commission
