#pragma once

#include <QString>
#include <QStringList>
#include <QVector>
#include <optional>

namespace kelvora::db {
class Connection;
}

namespace kelvora::contracts {

// The money that went through the brokerage for a contract's first-premium cheque: the payments
// received ("Befizetések:") and the amounts forwarded to the insurer ("Továbbutalt összegek:"),
// each a grid with its total. Shown by the installation "brisel" only.

struct MoneyGrid {
    QStringList fejlec;
    QVector<int> szelesseg;  // twips
    QVector<QStringList> sorok;
};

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
