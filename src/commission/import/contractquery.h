#pragma once

// What the statement import reads of the contract register and of the received commission, in
// one place: the contract tables belong to the contract modules, so nothing here declares them;
// the loaders ask through this interface, and tests give their own answers.

#include <QDate>
#include <QString>
#include <QVariant>
#include <optional>

namespace kelvora::db {
class Connection;
}

namespace kelvora::commission::import {

struct ContractFacts {
    QVariant sorszam;  // Szerződéssorszám
    QVariant edij;     // EDIJ, the annual premium
    QVariant kezdet;   // Kezdet, the start date
};

class ContractLookup {
  public:
    virtual ~ContractLookup() = default;
    // The first contract with that policy number.
    virtual std::optional<ContractFacts> contractByPolicy(const QString& policy) = 0;
    // The latest end of a period already received (TerhVege), by the received rows' policy number
    // or by their contract; a null QVariant when there is none.
    virtual QVariant latestReceivedEndByPolicy(const QString& policy) = 0;
    virtual QVariant latestReceivedEndByContract(const QVariant& sorszam) = 0;
};

// The lookup on the database: szerzek and jutprinc, read with bound parameters.
class SqlContractLookup final : public ContractLookup {
  public:
    explicit SqlContractLookup(db::Connection& conn) : conn_(conn) {}
    std::optional<ContractFacts> contractByPolicy(const QString& policy) override;
    QVariant latestReceivedEndByPolicy(const QString& policy) override;
    QVariant latestReceivedEndByContract(const QVariant& sorszam) override;

  private:
    db::Connection& conn_;
};

}  // namespace kelvora::commission::import
