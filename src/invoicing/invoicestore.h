#pragma once

// What the invoice editor writes: the unfinished invoice, its header, its lines with their
// home-currency values, the credit note and the totals stored before a print. Each function that
// writes more than one row is one transaction; keys are the highest plus one under the table's key
// lock, so two workstations never draw the same key.

#include "common/invoicing/invoicelines.h"
#include "db/resultset.h"
#include "db/rowversion.h"
#include "invoicing/invoicingjobs.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <optional>

namespace kelvora::db {
class Connection;
}

namespace kelvora::invoicing {

// The columns a header change may write, one at a time.
enum class HeaderField { Kelt, Telj, FizHat, FizMod, BankSzla, Megj, FizModEsHatarido };

// The buyer's row, the same for an insurer and for a client.
struct BuyerRow {
    int kod = 0;  // BiztKod, or the client key negated
    QString nev;
    QString levcim;  // the address line
    QString utca;    // a client's street; empty for an insurer
    int bankSzla = 0;
    int fizMod = 0;
    int valuta = 0;
    int fido = 0;
    QString adoszam;
    QString euAdoszam;
};

struct InvoiceTotals {
    int lines = 0;
    double nert = 0, aert = 0, alapNert = 0, alapAert = 0;
};

// A refused request: the message the user sees, with nothing written.
class InvoiceRefusal : public std::runtime_error {
  public:
    explicit InvoiceRefusal(const QString& text) : std::runtime_error(text.toStdString()), text_(text) {}
    const QString& text() const { return text_; }

  private:
    QString text_;
};

// The unfinished invoice this workstation left behind, if any.
std::optional<int> unfinishedInvoice(db::Connection& conn, const QString& workstation);

// Inserts a new unfinished invoice dated `kelt` (later when the last numbered invoice is later) and
// returns its key. Refuses with "Cégadatok nincsenek megadva!" without a company row.
int createInvoice(db::Connection& conn, const QDate& kelt, const QString& workstation);

// The earliest issue date a new invoice (block 0) or credit note (block 1) may have; invalid when
// the block has no numbered invoice yet.
QDate earliestIssueDate(db::Connection& conn, int tomb);

// Deletes an invoice and its lines, only while it has no number and is unfinished ("$0").
void deleteUnfinished(db::Connection& conn, int szamla);

db::ResultSet invoiceRow(db::Connection& conn, int szamla);
// The lines as the grid shows them, by key: MEGN, SZNEV (unit), MENNY, SZ1NEV (VAT rate), AR, NERT
// and the stored line's other columns. A line whose unit or VAT rate is missing from the code table
// is not shown (the totals still count it).
db::ResultSet invoiceLines(db::Connection& conn, int szamla);
InvoiceTotals invoiceTotals(db::Connection& conn, int szamla);

// Whether the invoice has its number (then nothing may change it but its dates).
bool isNumbered(db::Connection& conn, int szamla);

// The invoice's row as the editor stores it back (db/rowversion.h). The editor's stores below take
// the version of that row the editor read (`rowVersion`) and go over it: another workstation's
// change since refuses them with db::RowChanged and nothing is written; a store that went through
// leaves the row's new version in `rowVersion`.
db::VersionedRow invoiceVersionRow(int szamla);

// The invoice's columns as the editor keeps them from the row it showed (its base): those the header
// fields write, the buyer's key, and the invoice's number, which decides whether a header store
// writes anything.
const QStringList& headerColumns();
// The columns a header field writes (one, or the payment mode with the due date).
QStringList headerFieldColumns(HeaderField field);

// One header field of an unfinished invoice; a numbered invoice is left as it is.
// With `shown` (the editor's values of headerColumns(), as it showed or stored them last) the store
// goes through over another writer's change of the invoice's other columns (a settlement, the
// lines' totals) and is refused only when the field's own columns or the invoice's number changed
// since; the field's columns in `shown` then hold what it stored.
void storeHeader(db::Connection& conn, int szamla, qint64& rowVersion, HeaderField field,
                 const QVariant& value, const QVariant& second = {}, db::LoadedValues* shown = nullptr);

// The buyer list as the editor shows it, names and keys side by side: insurers (kind 0) by name
// with BiztKod, or clients (kind 1) by name with their key negated; equal names by their key. A
// buyer without a name shows as "???". Read whole in one pass.
struct BuyerChoices {
    QStringList names;
    QVector<int> keys;
};
BuyerChoices buyerChoices(db::Connection& conn, int kind);
// The same list a part at a time, for the hundreds of thousands of clients an office may have,
// each part straight from the index of the list's order: how many buyers it holds; `rows` of them
// from position `from` (0 the first).
int buyerCount(db::Connection& conn, int kind);
BuyerChoices buyerChoicesAt(db::Connection& conn, int kind, int from, int rows);
// The position in that list from which the names beginning with `prefix` (letter case aside)
// follow one another: the number of buyers listed before them (before where such a name would
// stand when there is none).
int buyerPrefixPosition(db::Connection& conn, int kind, const QString& prefix);
// The position of the buyer whose key (as the list holds it) is given; none when it is not listed.
std::optional<int> buyerPosition(db::Connection& conn, int kind, int key);
// `rows` buyers of the list from those positions on, sought by their order keys (a part far down
// the list is not reached by counting the rows before it): from the first name not below the
// prefix (whose position buyerPrefixPosition() gives), and from the buyer of the key (none when it
// is not listed).
BuyerChoices buyerChoicesFromPrefix(db::Connection& conn, int kind, const QString& prefix, int rows);
BuyerChoices buyerChoicesFromBuyer(db::Connection& conn, int kind, int key, int rows);
// The company's bank accounts: AZON, NEV (the account number), SZNEV (the bank's name).
db::ResultSet bankAccountChoices(db::Connection& conn);

// The company's default VAT-rate and unit keys (FAFA, FME), 0 for none.
std::pair<int, int> defaultVatAndUnit(db::Connection& conn);
// A payment mode's ERTEK: 0 needs a bank account on the invoice.
int paymentModeValue(db::Connection& conn, int fizmod);

std::optional<BuyerRow> buyerRow(db::Connection& conn, int kod);
// The buyer stored on the invoice: PARTNER, PNEV, PCIM, BANKSZLA, ADOSZAM, PEUADOSZAM.
void storeBuyer(db::Connection& conn, int szamla, qint64& rowVersion, const BuyerRow& buyer);
// A client's printed address: postcode, town, and the street on its own line when there is one.
QString clientAddress(const QVariant& irsz, const QString& varos, const QString& utca);

// Stores one line and brings the home-currency values, VALUTA, ARFOLYAM and KOVETEL up to date,
// in one transaction. `arfolyam` is the rate (1 for the home currency). Returns the line's key.
int storeLine(db::Connection& conn, int szamla, qint64& rowVersion, int valuta, double arfolyam,
              const SzamlaTetelRekord& tetel, bool uj);

// The home-currency values of every line and VALUTA, ARFOLYAM, KOVETEL of the invoice, rounded by
// the shared money rounding. The invoice's version moves on.
void recomputeHomeValues(db::Connection& conn, int szamla, int valuta, double arfolyam);
// The same as the editor's store of a new rate, over the version it read.
void storeRate(db::Connection& conn, int szamla, qint64& rowVersion, int valuta, double arfolyam);

// Deletes one line and stores the header's new NERT, AFA, BERT, in one transaction.
void deleteLine(db::Connection& conn, int szamla, qint64& rowVersion, int sor);

// Makes the credit note of a numbered invoice that no credit note points to yet, with its lines,
// in one transaction; returns its key. Refuses other invoices with a message.
int createCreditNote(db::Connection& conn, int jovairt, const QDate& kelt, const QString& workstation);

// The totals stored before a print: NERT, AFA, BERT, KOVETEL (1 without lines), MELL (a blank when
// empty), folyamatos, and the buyer's balance on its other open invoices.
void storePrintTotals(db::Connection& conn, int szamla, qint64& rowVersion, const QString& mell,
                      bool folyamatos);

}  // namespace kelvora::invoicing
