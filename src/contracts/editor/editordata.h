#pragma once

#include "db/resultset.h"

#include <QString>
#include <QVariant>
#include <optional>

namespace kelvora::db {
class Connection;
}

namespace kelvora::contracts {

// The look-ups behind the contract window's lists (no widgets).

// Insurers joined to their main insurer, limited to main-insurer type `tipus` (-1: every one),
// BiztKod not 0, by name: biztkod, BiztNeve.
db::ResultSet biztositoLista(db::Connection& conn, int tipus);
// The chosen mode's row: modtip and EVFORD; nothing when the mode is gone.
struct ModeData {
    int modtip = 0;
    QVariant evford;
};
std::optional<ModeData> modozatAdat(db::Connection& conn, int modKod);
// The commission years of a mode (ev, azon), in the database's order.
db::ResultSet tartamEvek(db::Connection& conn, int modKod);
// What choosing a mode needs, read in one statement: the mode's row, its commission years, the
// chosen insurer's main insurer ("-1" when none is chosen) and the mode type the attachment list
// takes (the mode's type when its insurer has that main insurer, else -1).
struct ModeChoice {
    std::optional<ModeData> adat;  // nothing when the mode is gone
    db::ResultSet evek;            // ev, azon, by azon
    QString fobiztosito = QStringLiteral("-1");
    int mellekletTipus = -1;
};
ModeChoice modozatValasztas(db::Connection& conn, int modKod, int biztKod);
// The contract's type (SZERZEK_TIPUS); null when not set or the contract is missing.
QVariant szerzodesTipus(db::Connection& conn, const QVariant& kulcs);
// The premium notices of a contract with their invoices and payments, newest first.
db::ResultSet dijeloirasok(db::Connection& conn, const QVariant& kulcs);
// The main insurers of type 0, by name: id, BiztosítóNeve.
db::ResultSet fobiztositok(db::Connection& conn);

}  // namespace kelvora::contracts
