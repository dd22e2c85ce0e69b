#pragma once

// The partners a transfer can go to: main insurers (of type 0) and banks (insurer entries whose
// main insurer is of type 1).

#include <QString>
#include <QVector>

namespace kelvora::db {
class Connection;
}

namespace kelvora::payments {

struct TransferPartnerEntry {
    QString name;
    QString second;  // the insurer's short name, or the bank's agent code
    QString code;    // the partner code written into the payments: empty for banks
};

QVector<TransferPartnerEntry> insurerPartners(db::Connection& conn);
QVector<TransferPartnerEntry> bankPartners(db::Connection& conn);

}  // namespace kelvora::payments
