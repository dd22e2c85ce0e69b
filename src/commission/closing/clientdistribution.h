#pragma once

#include <QDate>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <optional>

namespace kelvora::db {
class Connection;
}

namespace kelvora::commission::closing {

// The classic-system item of one slot: rate = Szazalek x ukjutka4 / 100 (0 when either is empty),
// base part floor(JutAlap x share / 100 + 0.5), amount floor(rate x JutAlap x share / 10000 + 0.5).
struct SlotItem {
    double rate = 0;
    double base = 0;
    double amount = 0;
};
SlotItem classicItem(const std::optional<double>& szazalek, const std::optional<double>& ukjutka4,
                     double jutAlap, double share);
SlotItem itemAtRate(double rate, double jutAlap, double share);

// The dealer rate of an agent when the contract has none: casco (main mode 21) or other, old or
// new by the period start against ÚjJutÉrv (new from that day on, and when either is empty).
struct DealerRates {
    std::optional<double> casco, cascoNew, other, otherNew;
    QDate newFrom;
};
double dealerRate(const DealerRates& rates, const std::optional<int>& mainMode, const QDate& periodStart);

struct ClientDistributionOutcome {
    int receivedRows = 0;   // awaiting rows seen
    int distributed = 0;    // rows that got items (and their KIFIZDAT)
    int items = 0;          // Jutalek rows written
    QStringList ambiguous;  // policy numbers of several contracts, left awaiting
};

// JutalekKiosztasHelyi: distributes the awaiting received rows (KIFIZDAT empty) on the workstation
// to the contract's slots by the agents' systems: classic (0) every row, dealer (4) acquisition rows.
// The contract is the row's own (SzerződésSorszáma), else the one contract of its policy number;
// several contracts of the number leave the row awaiting and are named. Every item records the
// signed-in user and the contract's serial; a row that got items is given today as KIFIZDAT, so
// a second pass writes nothing twice. One transaction for the pass.
ClientDistributionOutcome distributeOnWorkstation(
    db::Connection& conn, const QVariant& userCode, const QDate& today,
    const std::function<void(int done, int total)>& progress = {});

}  // namespace kelvora::commission::closing
