/*
 * Turns a search kind and a typed text into a money key, reads the payments and forwardings stored
 * under it and lays them out as grids with totals. Both searches share searchKey, which may
 * complete a client name or put a contract's cheque in place of its number; when it sets a message
 * the search ends before the money queries run. searchPayments returns a finished result, while
 * searchPaymentsInParts returns a row cursor and leaves the payment rows, their total and the
 * summary to its caller. The proposal-number look-up stands apart and uses only its own query.
 */
#include "payments/cheques/paymentsearch.h"

#include "common/rules/valuetext.h"
#include "db/connection.h"
#include "db/rowcursor.h"

namespace kelvora::payments {

namespace {

const QString kNotFound = QStringLiteral("Nincs találat.");
const QString kCrLf = QStringLiteral("\r\n");

// Reads row 0 without a check, so the caller must first make sure that the result has a row.
QString cellText(const db::ResultSet& rs, int column) {
    return formattedText(rs.at(0, column));
}

// The contract's cheque for a search by contract: the text is the contract's number.
std::optional<QString> chequeOfContract(db::Connection& conn, const QString& contract) {
    // The whole trimmed text must be a number: "1234 " is looked up as 1234, while "12a" or an
    // empty text gives no cheque and no query is run.
    bool ok = false;
    const qlonglong key = contract.trimmed().toLongLong(&ok);
    if (!ok) return std::nullopt;
    const db::ResultSet rs =
        conn.query(QStringLiteral("SELECT EDCsekk FROM szerzek WHERE \"Szerződéssorszám\" = ?"), {key});
    // A contract whose cheque is null or empty counts as not found; otherwise the money search
    // would run on an empty cheque.
    if (rs.recordCount() == 0 || rs.at(0, 0).isNull() || rs.at(0, 0).toString().isEmpty())
        return std::nullopt;
    return rs.at(0, 0).toString();
}

}  // namespace

QString searchValueCaption(int kind) {
    switch (kind) {
        case -1:
            return QStringLiteral("A keresett érték:");
        case SearchByCheque:
            return QStringLiteral("Csekkszám:");
        case SearchByPlate:
            return QStringLiteral("Rendszám:");
        case SearchByClient:
            return QStringLiteral("Ügyfél neve:");
        case SearchByContract:
            return QStringLiteral("Szerz. azonosító:");
    }
    return QStringLiteral("Egyéb:");
}

QString searchTypeWord(const QString& code) {
    if (code == QLatin1String("D")) return QStringLiteral("Biztosítási díj");
    if (code == QLatin1String("M")) return QStringLiteral("MABISZ/fedezetlenségi díj");
    if (code == QLatin1String("J")) return QStringLiteral("Ügyintézési díj");
    return QStringLiteral("Ismeretlen");
}

namespace {

// The key and text a search looks up, after the client-name completion; with a message instead
// when there is nothing to look up.
struct SearchKey {
    MoneyKey key = MoneyKey::Cheque;
    QString value;
};

// Each return without a key has set out.message first, so callers can hand out back as it is.
std::optional<SearchKey> searchKey(db::Connection& conn, int kind, const QString& typed, SearchStart start,
                                   PaymentSearchOutcome& out) {
    SearchKey k{MoneyKey::Cheque, typed};
    switch (kind) {
        case SearchByCheque:
            break;
        case SearchByPlate:
            k.key = MoneyKey::Plate;
            break;
        case SearchByClient:
            k.key = MoneyKey::PayerName;
            break;
        case SearchByContract: {
            // A contract is searched by its first-premium cheque.
            const std::optional<QString> cheque = chequeOfContract(conn, typed);
            if (!cheque) {
                out.message = kNotFound;
                return std::nullopt;
            }
            // The key stays Cheque; only the text changes, from the contract's number to its
            // cheque.
            k.value = *cheque;
            break;
        }
        default:
            out.message = QStringLiteral("Válassza ki, melyik adatra keressen!");
            return std::nullopt;
    }
    // Only Ctrl+Enter completes a name, since a chosen entry is searched as it stands. Typed "Ko"
    // lists the names that begin with it, and the first of them becomes the searched text.
    if (start == SearchStart::KeyDown && kind == SearchByClient) {
        const db::ResultSet names = payerNamesBeginningWith(conn, typed);
        if (names.recordCount() == 0) {
            out.message = kNotFound;
            return std::nullopt;
        }
        for (const auto& r : names.rows()) out.names << r.value(0).toString();
        k.value = out.names.first();
    }
    // For a contract this is the cheque, not the number typed.
    out.searchedText = k.value;
    return k;
}

void addForwardings(PaymentSearchOutcome& out, const db::ResultSet& forwardings) {
    out.forwardings = forwardingsGrid();
    // addForwardingRows fills the grid and returns the sum in one call, so the grid must have its
    // layout before this line.
    out.forwardingsTotal = QStringLiteral("Összes utalás: ") +
                           QString::number(addForwardingRows(out.forwardings, forwardings, searchTypeWord));
}

}  // namespace

QString payerSummary(const db::ResultSet& payments, SearchStart start) {
    if (payments.recordCount() == 0) return {};
    const QString nameLine = cellText(payments, 7) + QLatin1Char(' ') + cellText(payments, 8) +
                             QLatin1Char(' ') + cellText(payments, 9) + QStringLiteral(", ") +
                             cellText(payments, 10);
    // A choice shows column 11, the name line and the plate, three lines in all; Ctrl+Enter shows
    // column 13 and the name line only.
    if (start == SearchStart::Choice)
        return cellText(payments, 11) + kCrLf + nameLine + kCrLf + QStringLiteral("Rendszám: ") +
               cellText(payments, 12);
    return cellText(payments, 13) + kCrLf + nameLine;
}

QString paymentsTotalText(qint32 total) {
    return QStringLiteral("Összes befizetés: ") + QString::number(total);
}

PaymentSearchOutcome searchPayments(db::Connection& conn, int kind, const QString& typed, SearchStart start) {
    PaymentSearchOutcome out;
    const std::optional<SearchKey> k = searchKey(conn, kind, typed, start, out);
    if (!k) return out;
    const db::ResultSet payments = moneyPayments(conn, k->key, k->value);
    const db::ResultSet forwardings = moneyForwardings(conn, k->key, k->value);
    // Payments alone decide whether something was found: forwardings without a payment are
    // dropped. Names from a completion stay in the outcome beside the message, so the list can
    // still be filled.
    if (payments.recordCount() == 0) {
        out.message = kNotFound;
        return out;
    }
    out.summary = payerSummary(payments, start);
    out.payments = paymentsGrid();
    out.paymentsTotal = paymentsTotalText(addPaymentRows(out.payments, payments, searchTypeWord));
    addForwardings(out, forwardings);
    return out;
}

PaymentSearchInParts searchPaymentsInParts(db::Connection& conn, int kind, const QString& typed,
                                           SearchStart start) {
    PaymentSearchInParts s;
    const std::optional<SearchKey> k = searchKey(conn, kind, typed, start, s.outcome);
    if (!k) return s;
    // the forwardings whole first: a statement run while the payments' cursor is open would read
    // the cursor to its end
    const db::ResultSet forwardings = moneyForwardings(conn, k->key, k->value);
    // Returning here leaves s.payments null, so a caller must look at the message before it uses
    // the cursor.
    if (!hasMoneyPayments(conn, k->key, k->value)) {
        s.outcome.message = kNotFound;
        return s;
    }
    s.outcome.payments = paymentsGrid();
    addForwardings(s.outcome, forwardings);
    s.payments = moneyPaymentRows(conn, k->key, k->value);
    return s;
}

QString proposalNumberOfCheque(db::Connection& conn, const QString& cheque) {
    const db::ResultSet rs =
        conn.query(QStringLiteral("SELECT AJSZAM FROM szerzek WHERE EDCsekk = ?"), {cheque});
    // Three answers are possible: no contract row, a row with an empty number, or the number
    // itself. If several contracts carry the cheque, the first row returned decides.
    if (rs.recordCount() == 0) return QStringLiteral("nem szerepel a szerződéskek között");
    const QString number = formattedText(rs.at(0, 0));
    return number.isEmpty() ? QStringLiteral("A szerződésnek nincs ajánlatszáma.") : number;
}

}  // namespace kelvora::payments
