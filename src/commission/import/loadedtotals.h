#pragma once

// The summary's totals of a load's own items, gathered as the load stores them and added to the
// kept groups at its end, at once (the triggers leave the load's items to it: ItemsLeftToWriter).
// Each item is counted as the triggers count it: its amount as the backend stores it, in its
// group of load date, main insurer, agent code and current mark, once per match of its policy
// number, which the end holds and reads in one statement for all the load's numbers. Nothing is
// sought per item while the load stores them: the items are summed per agent code as if no number
// had a match, and the end corrects the items of the numbers that have one.

#include "commission/import/statementitem.h"

#include <QHash>
#include <QString>
#include <QVariant>
#include <QVector>

namespace kelvora::db {
class Connection;
enum class Backend;
}  // namespace kelvora::db

namespace kelvora::commission::import {

class LoadedItemTotals {
  public:
    // `loadDate` as the items store it; a load's items are all current (no posting state).
    LoadedItemTotals(db::Backend backend, const QString& insurer, const QVariant& loadDate);

    // An item stored by the load.
    void add(const StatementItem& item);
    // Adds the items to the kept totals, inside the load's transaction (after its last item).
    void addToKeptTotals(db::Connection& conn);

  private:
    int agentOf(const QString& agent);

    // Per agent code the sums as if no item's number had a match.
    struct Sums {
        qint64 amount = 0;
        qint64 unidentified = 0;
        qint64 count = 0;
    };
    // A counted item of a policy number, for the correction of the numbers that have matches.
    struct Numbered {
        QString number;
        int agent = 0;
        qint64 amount = 0;
    };

    db::Backend backend_;
    QString insurer_;
    QVariant loadDate_;
    bool unknown_ = false;  // an amount not counted here: the totals are made afresh
    QHash<QString, int> agents_;
    QVector<QString> agentNames_{QString()};  // 0: no agent code
    QString lastAgent_;
    int lastAgentId_ = -1;
    QVector<Sums> sums_{Sums{}};
    QVector<Numbered> numbered_;
    // the policy numbers, a number repeated only where other numbers came between
    QStringList numbers_;
};

}  // namespace kelvora::commission::import
