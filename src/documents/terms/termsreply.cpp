#include "documents/terms/termsreply.h"

namespace kelvora::documents {

QVector<QStringList> replyRecords(const QString& reply, bool skipFirstPiece) {
    QVector<QStringList> out;
    const QStringList pieces = reply.split(QLatin1Char('|'));
    // the last piece follows the last "|" (or is the whole reply without one)
    for (int i = skipFirstPiece ? 1 : 0; i < pieces.size() - 1; ++i)
        out.append(pieces[i].split(QLatin1Char(';')));
    return out;
}

}  // namespace kelvora::documents
