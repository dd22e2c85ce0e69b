#pragma once

#include <QString>

namespace kelvora {

namespace db {
class Connection;
}

// Declares the multi-level structure of the commission closings (mlm_zaras) as far as the shared
// procedures read it.
void registerMlmSchema();

// Every agent below `ukKod` in the multi-level structure `rendszer` of the closing `zarasId`, depth
// first, each agent before its own subordinates: a comma and the agent's code for each, the
// subordinates of one agent in the order the database gives them; the empty text when nobody is
// below. Agent code 0 gives the whole structure. An agent already listed is not followed again, so
// a structure whose superior links run in a circle still ends. Throws db::DbError.
QString MlmAlsoSzintekListaz(db::Connection& kapcsolat, qint32 ukKod, qint32 zarasId, qint32 rendszer);

}  // namespace kelvora
