#pragma once

// The payment search of the first-premium bank window: what came in for a cheque, a plate, a
// client or a contract, and what of it was passed on to the insurer, with the payer's summary and
// the two totals; and the proposal-number look-up of a cheque. Plain functions; the search tab
// shows what they give.

#include "common/procedures/chequemoney.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

namespace kelvora::db {
class Connection;
class ResultSet;
class RowCursor;
}  // namespace kelvora::db

namespace kelvora::payments {

// The positions of the search kinds in the kind list.
enum SearchKind { SearchByCheque = 0, SearchByPlate = 1, SearchByClient = 2, SearchByContract = 3 };

// How the search was started: Ctrl+Enter in the search box (which completes a client's name
// first) or an entry chosen from the box's list.
enum class SearchStart { KeyDown, Choice };

// The caption in front of the search box for a kind position (-1: none chosen).
QString searchValueCaption(int kind);

// The row type's word in the search's grids: "T" and any code but D, M, J is "Ismeretlen".
QString searchTypeWord(const QString& code);

struct PaymentSearchOutcome {
    // A message to show (OK button); with it nothing of the summary, the grids and totals changes.
    std::optional<QString> message;
    // The names of a client-name completion, for the search box's list (its first name is the text
    // searched); empty when no completion ran or it found no name.
    QStringList names;
    QString searchedText;
    // The payer summary, lines separated by CR LF.
    QString summary;
    MoneyGrid payments, forwardings;
    QString paymentsTotal;     // "Összes befizetés: " and the total
    QString forwardingsTotal;  // "Összes utalás: " and the total
    bool shown() const { return !message.has_value(); }
};

// Runs the search for the kind position and the box's text (used as it stands, not trimmed).
PaymentSearchOutcome searchPayments(db::Connection& conn, int kind, const QString& text, SearchStart start);

// The same search with its payments read in parts, as the tab shows them: the outcome with the
// payments grid's layout but no payment row, no payments total and no summary (those come from the
// payment rows: paymentCells, addPaymentAmount, payerSummary), and the payment rows in the list's
// order (moneyPaymentRows). The forwardings are read whole before the payments; a search that finds
// no payment gives its message before any payment row is read, and no rows.
struct PaymentSearchInParts {
    PaymentSearchOutcome outcome;
    std::shared_ptr<db::RowCursor> payments;
};
PaymentSearchInParts searchPaymentsInParts(db::Connection& conn, int kind, const QString& text,
                                           SearchStart start);

// The payer summary from the first payment row (moneyPayments' columns); empty without one.
QString payerSummary(const db::ResultSet& payments, SearchStart start);
// "Összes befizetés: " and the total.
QString paymentsTotalText(qint32 total);

// The message of the look-up of the cheque of a row to be forwarded: the proposal number of the
// contract that carries the cheque, or that no contract carries it (or that its contract has no
// proposal number).
QString proposalNumberOfCheque(db::Connection& conn, const QString& cheque);

}  // namespace kelvora::payments
