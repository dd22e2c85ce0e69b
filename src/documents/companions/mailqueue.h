#pragma once

// The mail queue D_Emailezni: a request to send a contract's documents to an address, written for
// the sending process outside the program.

#include <QString>
#include <QVariant>

namespace kelvora::db {
class Connection;
}

namespace kelvora::documents {

// Queues one request (not yet sent).
void queueMail(db::Connection& conn, const QString& address, const QString& fileId);
// The policyholder's e-mail address (Ugyfel.email), empty when there is none.
QString clientEmail(db::Connection& conn, const QVariant& clientCode);

}  // namespace kelvora::documents
