#pragma once

// What the shared pickers (common/widgets/pickers.h) read besides the search procedures: the
// agents of the agent pickers and the one client of a client picker filled by its code.

#include "db/resultset.h"

#include <QString>
#include <QVariant>

namespace kelvora::db {
class Connection;
}

namespace kelvora {

// What the agent search takes from the session: Kód 1, Kód 4 and the own agent's code.
struct AgentSearchSettings {
    int beallitas1 = 0;
    QVariant beallitas4;
    QVariant sajatUkKod;
    static AgentSearchSettings munkamenetbol();
};

// The agents of UzletkotoValasztoTolt's first applying case: under the own-and-subordinate
// restriction (`sajatUkKod`) the own agent and those paying him an override whose
// name begins with the text; with `kulcsAlapjan` the agent `ukKod`; otherwise those whose name
// (Kód 1 = 1) or visible code begins with the text, in that field's Hungarian order. With Kód 4 =
// 1 only agents who have not left (not for the lookup by key).
db::ResultSet uzletkotoKereses(db::Connection& conn, const AgentSearchSettings& s, const QString& szoveg,
                               qint32 kulcsAlapjan, qint32 ukKod);
// The agent picker window's search: active agents whose name (Kód 1 = 1) or visible code
// begins with the text, in that field's order; no own-data restriction, no lookup by key.
db::ResultSet aktivUzletkotoKereses(db::Connection& conn, const QString& szoveg, int beallitas1);

// The client with the code, unless deleted, and under the own-data restriction `csakSajatAdat`
// only when the own agent is one of its agents (in the client row or in its agent links): UGKOD,
// UGNEV, UGISZAM, UGVAROS, UGUTCA, UgSzDat, MegbízásiMegszűnt.
db::ResultSet oneClientForPicker(db::Connection& conn, qint32 ugyfelKod, const QVariant& csakSajatAdat);

}  // namespace kelvora
