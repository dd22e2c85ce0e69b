#pragma once

#include <QString>
#include <QVector>
#include <optional>

namespace kelvora::db {
class Connection;
}

namespace kelvora::commission::closing {

// One online contract's status report: the service's id and the mode kind ("01" motor liability,
// "02" casco, "03" home).
struct TariffItem {
    QString id;
    QString modeKind;
};

// From a contract's Tarifaazonosito: the first two characters (exactly "k9", "c9" or "l9") give the
// kind; the id is the text after its first "/" (the whole text without one), tarifaAjanlatKulcs.
// Nothing for any other prefix.
std::optional<TariffItem> tariffItem(const QString& tarifaazonosito);

// The Tarifaazonosito of the contracts settled in the closing: contracts with an agent item of their
// own whose closing is the contract's closing and not above this one, and whose id begins with k9,
// l9 or c9 (compared as the database compares texts), by contract serial.
QStringList settledOnlineContracts(db::Connection& conn, int zarasId);

}  // namespace kelvora::commission::closing
