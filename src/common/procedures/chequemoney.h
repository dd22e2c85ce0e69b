#pragma once

// The money that went through the brokerage for a first-premium cheque, a plate or a payer: the
// payments received (d_befizetesek) and the amounts forwarded to insurers (D_tovabbutalasok), each
// with its bank item's value date, statement, jogcím and the user who recorded it, laid out as the
// two grids with their running totals. The contract window's payments tab and the payment search
// of the first-premium bank window both read them here.

#include "db/resultset.h"

#include <QString>
#include <QStringList>
#include <QVector>
#include <functional>
#include <memory>

namespace kelvora::db {
class Connection;
class RowCursor;
}  // namespace kelvora::db

namespace kelvora {

// A read-only grid: headings, widths in twips, and the rows as shown.
struct MoneyGrid {
    QStringList fejlec;
    QVector<int> szelesseg;  // twips
    QVector<QStringList> sorok;
};

// What the payments and forwardings are looked up by.
enum class MoneyKey {
    Cheque,     // CsekkAzon equal to the text
    Plate,      // rendszam equal to the text
    PayerName,  // payments: szerzodoneve beginning with the text; forwardings: the whole name
                // (names compared in their folded form, letter case aside)
};

// The payments with an amount, by their bank item's value date (those without one first).
// Columns by position: 0 BefizetesDatum, 1 DijEloleg, 2 FNEVE, 3 Erteknap, 4 Kivonat, 5 Tipus,
// 6 Jogcim, 7 SzerzodoNeve, 8 SzerzCimIrszam, 9 SzerzCimVaros, 10 SzerzCimUtca, 11 biztosito,
// 12 rendszam, 13 BiztositoRendszam (insurer and plate joined by " - ", null when either is).
// Without the payer the columns end at 6 (the contract window reads no more).
db::ResultSet moneyPayments(db::Connection& conn, MoneyKey key, const QString& text, bool withPayer = true);
// The same rows (with the payer) as they are read, for a grid that shows its first screen before
// the rest is read. The order is by a column of the joined bank item: the database sorts every
// payment of the key before it hands over the first.
std::shared_ptr<db::RowCursor> moneyPaymentRows(db::Connection& conn, MoneyKey key, const QString& text);
// Whether moneyPayments has a row for the key (read without its order).
bool hasMoneyPayments(db::Connection& conn, MoneyKey key, const QString& text);

// The forwardings, whatever their amount, in the same order. Columns by position: 0 ElutaltOsszeg,
// 1 FNEVE, 2 Erteknap, 3 Kivonat, 4 Datum, 5 Biztosito, 6 Tipus, 7 Jogcim.
db::ResultSet moneyForwardings(db::Connection& conn, MoneyKey key, const QString& text);

// The distinct pairs of payer name and cheque of the payments whose name begins with the text
// (the empty text: every named payment), by name and cheque.
db::ResultSet payerNamesBeginningWith(db::Connection& conn, const QString& text);

// The grid layouts: the payments before any search (five columns), after one (seven), and the
// forwardings (eight).
MoneyGrid shortPaymentsGrid();
MoneyGrid paymentsGrid();
MoneyGrid forwardingsGrid();

// The word shown for a row type code.
using TypeWord = QString (*)(const QString& code);

// Adds a row per payment (moneyPayments' columns) or forwarding (moneyForwardings' columns) to the
// grid and returns their total: a 32-bit whole number, rounded half to even after each row (an
// empty amount adds 0). A total beyond the 32-bit range throws.
qint32 addPaymentRows(MoneyGrid& grid, const db::ResultSet& payments, TypeWord typeWord);
// One payment row's cells as addPaymentRows writes them, and its amount added to a total as there.
QStringList paymentCells(const QVector<QVariant>& payment, TypeWord typeWord);
void addPaymentAmount(qint32& total, const QVector<QVariant>& payment);
qint32 addForwardingRows(MoneyGrid& grid, const db::ResultSet& forwardings, TypeWord typeWord);

// The payment search of one cheque, opened from a window below the bank windows (the contract
// window); the payments set it when they register. Without it the search cannot be opened.
using ChequeSearchOpener = std::function<void(const QString& cheque)>;
void setChequeSearchOpener(ChequeSearchOpener opener);
bool chequeSearchAvailable();
void openChequeSearch(const QString& cheque);

}  // namespace kelvora
