#pragma once

// The search list of the agent boxes: the agents whose name or code begins with the box's text.

#include "db/resultset.h"

#include <QString>
#include <QVariant>
#include <QVector>

namespace kelvora {
class TobboszlopKombo;
namespace db {
class Connection;
}
}  // namespace kelvora

namespace kelvora::masterdata {

// The agents whose name (byName) or code ÜkKódRégi begins with the text, by the database's
// comparison, in Hungarian alphabetical order of that column; with onlyActive only those without
// an exit date.
db::ResultSet ukKeresoListaLekerdez(db::Connection& conn, const QString& szoveg, bool nevSzerint,
                                    bool csakAktiv);

// The five columns of the search list per agent (list text and a blank, second column, the key,
// the shown name, the row's number from 0); an agent whose search key is empty gets no row and no
// number.
QVector<QVector<QVariant>> ukKeresoListaSorok(const db::ResultSet& rs, bool nevSzerint);

// Sets a box up for the list above: five columns, the key bound, only the name shown.
void ukKeresoDobozBeallit(TobboszlopKombo& kombo);

// How the search lists agents, read from the session once at the window.
struct UkKeresoBeallitas {
    bool nevSzerint = false;  // setting 1 = 1: by name, else by the old code
    bool aktivak = false;     // setting 4 = 1: only agents who have not left
    static UkKeresoBeallitas munkamenetbol();
};

// Refills the box from its own text with the rows above and chooses the first; no match leaves the
// list and the choice as they were. Gives whether anything was found.
bool ukKeresoListaTolt(TobboszlopKombo& kombo, db::Connection& conn, const UkKeresoBeallitas& b);

// The bound value of the box's chosen row; an invalid QVariant when no row is chosen.
QVariant kivalasztottErtek(const TobboszlopKombo& kombo);

}  // namespace kelvora::masterdata
