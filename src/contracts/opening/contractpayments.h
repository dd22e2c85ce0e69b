#pragma once

#include "common/procedures/chequemoney.h"

#include <QString>
#include <optional>

namespace kelvora::db {
class Connection;
}

namespace kelvora::contracts {

// The money that went through the brokerage for a contract's first-premium cheque: the payments
// received ("Befizetések:") and the amounts forwarded to the insurer ("Továbbutalt összegek:"),
// each a grid with its total (read through the shared cheque money look-up). Shown by the
// installation "brisel" only.

using kelvora::MoneyGrid;

struct PaymentsView {
    MoneyGrid befizetesek;
    MoneyGrid tovabbutalasok;
    QString befizetesFelirat;  // "Összes befizetés: " and the total
    QString utalasFelirat;     // "Összes utalás: " and the total
    // A failure while the lists were read: the message shown, and the opening ends.
    std::optional<QString> hiba;
};

// Whether the installation shows them (its key compared without regard to letter case).
bool befizetesekLathatok(const QString& cegKulcs);

// The grids of cheque `edcsekk` (empty: the bare layouts without a query).
PaymentsView befizetesekTolt(db::Connection& conn, const QString& edcsekk);

// "Biztosítási díj", "MABISZ/fedezetlenségi díj", "Ügyintézési díj", "Technikai", else "Ismeretlen".
QString tipusSzo(const QString& tipus);

}  // namespace kelvora::contracts
