/*
 * Writes mail requests and looks up the address to propose for them.
 */
#include "documents/companions/mailqueue.h"

#include "common/rules/session.h"
#include "db/connection.h"

namespace kelvora::documents {

void queueMail(db::Connection& conn, const QString& address, const QString& fileId) {
    conn.execute(QStringLiteral("INSERT INTO D_Emailezni (Email, Fajlnev, Elkuldve) VALUES (?, ?, 0)"),
                 {address, fileId});
}

// An empty client code is answered without a query. An unknown client and a null address also give
// an empty string, so callers cannot tell these cases apart.
QString clientEmail(db::Connection& conn, const QVariant& clientCode) {
    if (isEmptyValue(clientCode)) return {};
    const auto rs = conn.query(QStringLiteral("SELECT email FROM Ugyfel WHERE UGKOD = ?"), {clientCode});
    return rs.recordCount() ? rs.at(0, 0).toString() : QString();
}

}  // namespace kelvora::documents
