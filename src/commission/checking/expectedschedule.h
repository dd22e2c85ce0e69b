#pragma once

// The commission a contract should bring in, period by period, by its mode's payment rules: the
// expected rows of the per-contract commission check. A plain calculation; the window only shows it.

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVector>
#include <optional>

namespace kelvora::commission::checking {

enum class ExpectedKind { Kotesi, Fenntartasi };

// "kötési" or "fenntartási", as the expected grid names the kind.
QString expectedKindText(ExpectedKind kind);

// What the calculation reads of a contract and its mode.
struct ExpectedScheduleInput {
    QDate kezdet;                               // S, the contract's start
    double edij = 0;                            // P, the annual premium
    std::optional<int> fizutem;                 // F, instalments a year
    QDateTime vege;                             // T, the termination date, or the server's now in force
    QDate jutErvKezd;                           // J, first day of commission (the start when not set)
    std::optional<double> kotesiSzazalek;       // A, modjutkpri
    int kotUt = 0;                              // KU, ModKotUt (empty counts as 0)
    int fentUt = 0;                             // FU, ModFentUt (empty counts as 0)
    std::optional<double> fenntartasiSzazalek;  // M, modfenpri
    QDate ma;                                   // today
};

struct ExpectedRow {
    QDate kezdete;                   // period start
    QDate vege;                      // the next period's start
    double evesDij = 0;              // the annual premium
    double alap = 0;                 // the period's commission base
    std::optional<double> szazalek;  // the rate; empty when the mode has none
    double osszeg = 0;               // expected amount, whole forints (0 without a rate)
    ExpectedKind tipus = ExpectedKind::Kotesi;
};

// The instalment of a payment frequency: how many months one step spans and the base of one
// instalment row. Frequencies other than 2, 4 and 12 (and an empty one) are yearly.
struct InstalmentStep {
    int months = 12;
    double alap = 0;
};
InstalmentStep instalmentStep(std::optional<int> fizutem, double edij);

// The expected rows in the order the grid shows them: the acquisition rows (when commission is
// due from the start), then the maintenance rows. Halves round to the even neighbour.
QVector<ExpectedRow> expectedSchedule(const ExpectedScheduleInput& in);

// The expected total, the sum of the rows' amounts.
double expectedTotal(const QVector<ExpectedRow>& rows);

}  // namespace kelvora::commission::checking
