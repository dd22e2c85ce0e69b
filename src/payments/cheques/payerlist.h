#pragma once

// The work of the bank lists window's payer-list tab on the working payer list: recording a
// typed payment (with identifier, without identifier, of an invoice or cheque), loading the
// current postal list into a bank item's payer rows, and the two lists of the tab. Plain
// functions; the tab (payerlisttab.h) collects the values and shows the answers.

#include "db/clock.h"
#include "db/resultset.h"
#include "db/rowversion.h"

#include <QDate>
#include <QString>
#include <QVariant>
#include <functional>

namespace kelvora::db {
class Connection;
}

namespace kelvora::payments {

// The entry kinds of the tab's list, in its order.
enum class PayerEntryKind { WithoutIdentifier = 0, Unreadable = 1, Invoice = 2, Cheque = 3 };

struct TypedPayment {
    PayerEntryKind kind = PayerEntryKind::Unreadable;
    bool forwarding = false;  // "Továbbutalás"; else "Bejövő utalás"
    QString identifier;       // the identifier box: payer identifier, invoice number or cheque identifier
    QString amountText;       // the amount box as typed
    QDate date;               // the payment date box (null when it holds no date)
    QString insurer;          // the insurer list's text; empty when none is chosen
    QString mode;             // the mode list's text; empty when none is chosen
    QString plate;
    bool payerChosen = false;  // a row of the payer picker is selected
    QString payerName;         // the picker row's columns 0, 1 (postcode, town, street) and 2
    QVariant payerAddress;
    QString payerHidden;
    QVariant payerCode;  // the picker's value, the client's code
    qint64 item = 0;     // the chosen bank item; 0 when none
    QString itemNumber;  // its kivonatszam
    QVariant editedRow;  // the payer row being changed; null for a new one
    // the changed row's values as its list read them (payerRowStoredColumns()): stored over a
    // version another job moved without changing them all the same; empty: over its version only
    db::LoadedValues stored;
};

struct TypedPaymentOutcome {
    bool refused = false;  // the entry stays on the screen for correction
    bool recorded = false;
    QString message;  // shown when not empty (also when nothing was refused)
};

// The question before a second row with the same identifier.
QString duplicateIdentifierQuestion();

// Checks the entry in the order its kind prescribes and records it through D_BefListaModosit,
// in one job transaction. An identifier that another workstation stored meanwhile (after the
// duplicate question was or was not asked) refuses the entry with db::claimLostText(). A changed
// row is stored only over the version its list read it at (the entry's version; -1 for a new row):
// when another workstation stored it since, db::RowChanged and nothing is stored. `ask` answers
// the duplicate question; `today` is the day the date range is measured from.
TypedPaymentOutcome recordTypedPayment(db::Connection& conn, const db::Versioned<TypedPayment>& entry,
                                       const std::function<bool(const QString&)>& ask,
                                       const QDate& today = clock::today());

// The positions 1 to 18 of D_BefListaModosit for an entry (`document` the invoice's or cheque's
// azon for those kinds).
QVariantList befListaModositArguments(const TypedPayment& entry, const QVariant& document = {});

// The picker's address column split into postcode and the rest: a leading number above 1000 in
// its first four characters is the postcode, the rest the text after the fifth character.
struct SplitAddress {
    QString postcode;
    QString rest;
};
SplitAddress splitPickerAddress(const QString& address);

// The bank item totals the load compares.
struct PayerItemTotals {
    double item = 0;      // the item's amount
    double recorded = 0;  // the premium advances already recorded against it
    double pending = 0;   // the current postal list's total
};
PayerItemTotals payerItemTotals(db::Connection& conn, qint64 item);
// The recorded total alone.
double recordedTotal(db::Connection& conn, qint64 item);

struct PayerListLoad {
    qint64 item = 0;
    QString statementNumber;
    QDate valueDate;
};

struct PayerListLoadOutcome {
    bool loaded = false;
    QString message;  // why nothing was loaded
};

QString unbalancedPayerLoadText();
QString alreadyLoadedPayerListQuestion();
QString noBankItemText();

// Loads the current postal list into the item's payer rows: the totals must agree, a list whose
// last identifier is already a payer row is loaded only when `ask` says so. The load runs in one
// job transaction that tests the totals again, so a second workstation loading the same list
// meanwhile is refused with the totals message and writes nothing.
PayerListLoadOutcome loadPayerList(db::Connection& conn, const PayerListLoad& load,
                                   const std::function<bool(const QString&)>& ask);

// "Szerződés nélküli befizetések": the payer rows with a bank day and no completion.
db::ResultSet payerRowsWithoutContract(db::Connection& conn);
// "Listák lekérdezése": the payments completed on `day`.
db::ResultSet payerRowsCompletedOn(db::Connection& conn, const QDate& day);

// Look-ups of the entry fields: the insurers (BiztKod, BiztNeve, by name); the modes of the
// insurer of that name (ModKod, nev: the full or the short name by `fullNames`), by name, only
// those offered for recording when installation setting 11 is 1; the contracts whose
// first-premium cheque is the identifier, with their holder's name (ugnev).
db::ResultSet payerInsurers(db::Connection& conn);
db::ResultSet payerInsurerModes(db::Connection& conn, const QString& insurerName, bool fullNames);
db::ResultSet contractsOfCheque(db::Connection& conn, const QString& identifier);

// Deletes one payer row; links the payer rows to the bank item (one job transaction). The rows
// linked must still be unassigned: a row that another workstation linked meanwhile refuses the
// whole link (db::DbError with db::claimLostText(), nothing linked).
void deletePayerRow(db::Connection& conn, qint64 id);
void linkPayerRows(db::Connection& conn, qint64 item, const QVector<qint64>& ids);

// The export names the two lists are written under.
QString payerRowsWithoutContractExportName();
QString completedPayerRowsExportName();

}  // namespace kelvora::payments
