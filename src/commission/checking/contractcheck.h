#pragma once

// What the per-contract commission check reads: a client's contracts for the contract picker, one
// contract with its mode as the input of the expected schedule, and the commission received for
// the contract and distributed in a closing, grouped by period.

#include "commission/checking/expectedschedule.h"
#include "db/resultset.h"

#include <QDate>
#include <optional>

namespace kelvora::db {
class Connection;
}

namespace kelvora::commission::checking {

// A client's contracts, as policyholder or insured (once when both): fields `szoveg` (policy
// number, " - ", plate, " - " and the mode's short name when installation setting 26 is not 0, else
// its name), `sorszam`, `kezdet`, `storno`.
db::ResultSet clientCheckContracts(db::Connection& conn, qint64 ugyfelKod, int setErtek26);

// The contract's rows of the contract picker built from clientCheckContracts: 0 the text and a
// blank, 1 the key, 2 the start and 3 the termination as "yyyy.mm.dd" (empty while in force).
QVector<QVector<QVariant>> clientContractPickerRows(const db::ResultSet& contracts);

// The schedule input of one contract: its start, premium, frequency, termination (or the server's
// current time while it runs), first day of commission and its mode's rates and rules. Nothing
// for an unknown contract, a contract without start or premium, or a mode without a row.
std::optional<ExpectedScheduleInput> contractScheduleInput(db::Connection& conn, qint64 szerzodes,
                                                           const QDate& today);

// The contract's received commission that a closing distributed, one row per mode, policy number,
// premium, rate, period, kind and closing: fields IdoszakNev, MODKOD, KTVSZAM, EVESDIJ, SZAZALEK,
// osszeg (sum), TERHKEZD, TERHVEGE ("yyyy.mm.dd" texts), JUTTIPUS, jutalap (sum); by period start,
// then period end newest first.
db::ResultSet receivedByPeriod(db::Connection& conn, qint64 szerzodes);

void registerContractCheckSchema();

}  // namespace kelvora::commission::checking
