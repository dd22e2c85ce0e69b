#pragma once

// The replies of the insurance-terms catalogue: records split at "|", fields at ";". The piece
// after the last "|" is never a record; of the terms reply the piece before the first "|" is not
// one either.

#include <QString>
#include <QStringList>
#include <QVector>

namespace kelvora::documents {

QVector<QStringList> replyRecords(const QString& reply, bool skipFirstPiece);

}  // namespace kelvora::documents
