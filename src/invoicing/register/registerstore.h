#pragma once

// What the invoice register reads and writes: the list, the lines, the turnover summary, the
// partner drop-down, the settlement of one invoice and the numbering of an unnumbered invoice
// before its copy print.

#include "db/resultset.h"
#include "invoicing/register/registerfilter.h"

#include <QDate>
#include <QString>
#include <memory>
#include <optional>

namespace kelvora::db {
class Connection;
class RowCursor;
}  // namespace kelvora::db

namespace kelvora::invoicing {

// The listed invoices (numbered ones only) with the columns AZON, SZLATIP, SZSZLASZAM, PNEV,
// PARTNER, SZKELT, SZTELJ, SZ1NEV, ERTEK, NERT, AFA, BERT, FIZHAT, KOD, SZLSZLASZAM, STATUSZ (the
// linked invoice's), MEGJ, TELJ, FIZMOD, KOVETEL, KIEGY, the row version, Egyenleg (BERT at the rate in whole
// units less the amount paid; NULL while nothing is paid), BefizOsszeg; highest number first, or
// by the sort column and then so.
db::ResultSet registerList(db::Connection& conn, const RegisterFilter& filter);
// The same rows as they are read, for the grid that shows its first screen before the rest.
std::shared_ptr<db::RowCursor> registerListRows(db::Connection& conn, const RegisterFilter& filter);

// The lines of one invoice: NERT, MEGN, AR, MENNY, NEV (unit), SZ1NEV (VAT rate).
db::ResultSet registerLines(db::Connection& conn, int invoice);

// The turnover summary of the filtered invoices.
struct TurnoverSummary {
    db::ResultSet vat;  // NEV, AOSSZ, NOSSZ, NemTelj, AME per VAT rate, by the rate's key
    double vatTotal = 0, netTotal = 0, outstanding = 0;
    // invoices (STATUSZ 0 or NULL) and credit notes (SZLATIP 1): line count, VAT sum, gross sum;
    // a sum is empty when no line was selected
    int invoiceLines = 0, creditLines = 0;
    std::optional<double> invoiceVat, invoiceGross, creditVat, creditGross;
};
TurnoverSummary turnoverSummary(db::Connection& conn, const RegisterFilter& filter);

// The buyers for the partner drop-down: BIZTNEVE, ujKod, by name. With `loading` the fulfilment
// date lies strictly inside the two dates (the window's first fill); otherwise the filters apply
// (dates both ends included) and unfinished invoices count too.
db::ResultSet registerPartners(db::Connection& conn, const RegisterFilter& filter, bool loading);

// Records the settlement of an invoice: with a date, settled on that date for the amount (TELJ 1);
// without one, the settlement is cleared (KIEGY, BefizOsszeg NULL, TELJ 0). Stored over the
// version the register listed: db::RowChanged, and nothing stored, when another
// workstation changed the invoice since.
void storeSettlement(db::Connection& conn, int invoice, const std::optional<QDate>& date, double amount,
                     qint64 rowVersion);

// The number (SZLASZAM) of an invoice, empty when it has none.
QString invoiceNumber(db::Connection& conn, int invoice);

// Numbers an invoice that has none before its copy print, in one transaction: the lines' home
// values and the header totals as the editor computes them, then the next number of its year and
// block; a credit note links the invoice it credits (its own STATUSZ) and frees that invoice's
// notices. Returns the number, or nothing when the invoice had one already. `kezdo` is the
// company's starting number.
std::optional<QString> numberBeforeCopyPrint(db::Connection& conn, int invoice, int kezdo, bool evenkentUjra);

}  // namespace kelvora::invoicing
