#pragma once

#include <QString>
#include <functional>

namespace kelvora::db {

// A connection whose server session is gone (the server restarted) is reopened from its connection
// text at the next statement outside a transaction: a read or the start of a transaction is then
// run again, any other statement fails with a message that asks to repeat it (the session it met
// was gone). Inside a transaction nothing is reopened: the statement fails with the text of a
// lost connection, the transaction's work is gone with the session, and the next transaction
// begins on a reopened connection. The notice is told the user once per reopening; the program
// installs it. Every text says what became of the action: a read or a begin goes on on the new
// connection (reconnectedText), anything that failed was not done and is to be repeated.
void setReconnectNotice(std::function<void(const QString&)> notice);
QString reconnectedText();

}  // namespace kelvora::db
