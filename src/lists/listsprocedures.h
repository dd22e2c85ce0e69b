#pragma once

#include "db/resultset.h"

#include <QDate>
#include <QHash>
#include <QVariant>
#include <QVector>

namespace kelvora::db {
class Connection;
}

namespace kelvora::lists {

// The procedures the list windows call by name: the two counts-and-premiums results of the annual
// report, the due-date list of one agent and the agent list.
void registerListsProcedures();

// The due-date lists of many agents from one reading of the contracts. The list of an agent
// (d_esedekessegilista(first day, last day, agent) gives the same rows) holds the instalments of
// its live contracts (first agent, not cancelled before the period) that fall due in the period,
// by contract number. Dates are the procedure's date values; a bad one throws DbError.
class DueDateContracts {
  public:
    DueDateContracts(db::Connection& conn, const QVariant& from, const QVariant& to,
                     const QVariantList& agents);
    // The list of one of the agents asked for (columns Szerződéssorszám, KTVSZAM, UGNEV,
    // Esedékesség, Díjrészlet).
    db::ResultSet listOf(const QVariant& agent) const;

  private:
    struct Entry {
        qint64 number;  // the contract's number
        int row;        // its row in contracts_
    };
    QDate from_, to_;
    db::ResultSet contracts_;
    QHash<qint64, QVector<Entry>> byAgent_;  // by agent key
};

}  // namespace kelvora::lists
