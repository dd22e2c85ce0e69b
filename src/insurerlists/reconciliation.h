#pragma once

// The reconciliation of the loaded in-force lists with the contracts, fleet vehicles and clients:
// the seventeen comparisons, each one statement whose rows are the differences of one field; the
// apply of the rows the user ticked (one transaction: per row the contract's archive copy when the
// row changes it, the update, the stamp, the cancellation reason); the lists and the policy-number
// normalising.

#include "db/resultset.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <optional>

namespace kelvora::db {
class Connection;
}

namespace kelvora::insurerlists {

inline constexpr int kComparedFields = 17;

struct ComparedField {
    QString option;         // the option's caption
    QString systemHeading;  // heading of the system's value
    QString listHeading;    // heading of the in-force value
};
const ComparedField& comparedField(int field);

// One row of the difference list: the policy number, the two values, the key of the record to
// change and its kind (0 contract or client, 1 fleet vehicle, -1 contract of fields 3 and 4).
struct Difference {
    QString policy;
    QVariant system;
    QVariant list;
    QVariant key;
    int kind = 0;
};
// The result columns: ktvszam, rendszerben, allomanyban, kulcs, jelzo.
db::ResultSet compareField(db::Connection& conn, int field, int insurer);
QVector<Difference> differences(const db::ResultSet& rs);
// A value as the list shows it: dates "yyyy.mm.dd", numbers plainly, null empty.
QString differenceText(const QVariant& value);

// The main insurers with loaded in-force rows (id, biztosítóneve), by name.
db::ResultSet insurersWithInForceRows(db::Connection& conn);

// Applies the ticked rows of a field's list (compared for that insurer, -1: every one) in one
// transaction; `user` stamps the changed contracts and clients. Returns the number of rows that
// changed a record. Throws on failure, leaving everything as it was.
int applyDifferences(db::Connection& conn, int field, int insurer, const QVector<Difference>& ticked,
                     const QVariant& user);

// The contract details of a policy number (D_Allomanylista_Komplex_V): the lines of the panel, or
// nothing when the view has no such number.
struct ContractDetails {
    QString numbers, insurer, mode, holder, address, plate, start, agent;
};
std::optional<ContractDetails> contractDetails(db::Connection& conn, const QString& policy);

// The lists: in-force rows no contract or vehicle holds; live contracts the in-force rows lack.
db::ResultSet inForceRowsWithoutContract(db::Connection& conn);
db::ResultSet contractsWithoutInForceRow(db::Connection& conn);

// Leading zeros off the numeric policy numbers of the insurer's contracts, in one transaction.
// A number whose new form another contract already holds (or another number of this run gets) is
// left as it is.
struct NormaliseOutcome {
    int changed = 0;
    int collisions = 0;
};
NormaliseOutcome normalisePolicyNumbers(db::Connection& conn, int insurer);

}  // namespace kelvora::insurerlists
