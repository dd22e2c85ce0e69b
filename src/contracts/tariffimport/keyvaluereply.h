#pragma once

#include <QString>
#include <QVector>

namespace kelvora::contracts {

// The key-value offer text of the data service and the shop hand-over: records of a key, "$#$", a
// value, each closed by "$@$", with nothing between them and no escaping.
struct KeyValueRecord {
    QString kulcs;
    QString ertek;
    bool vanErtek = true;  // the record held "$#$"
};

// How a loader walks the pieces between the terminators: the home loader takes every piece and
// passes over empty ones; the GFB loaders take every piece but the last (so a last record without
// its terminator is lost to them).
enum class KeyValueWalk { EveryPiece, AllButLast };

// The most records a reply may hold.
inline constexpr int kMaxKeyValueRecords = 32766;

// The records in the order the service sent them. Keys are compared by the loaders exactly (case
// and blanks count); a value holding "$#$" keeps only the text before it. A reply of more records
// than kMaxKeyValueRecords raises kelvora::Error with a clear message.
QVector<KeyValueRecord> kulcsErtekRekordok(const QString& valasz, KeyValueWalk mod);

}  // namespace kelvora::contracts
