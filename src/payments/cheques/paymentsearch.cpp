#include "payments/cheques/paymentsearch.h"

#include "common/rules/valuetext.h"
#include "db/connection.h"

namespace kelvora::payments {

namespace {

const QString kNotFound = QStringLiteral("Nincs találat.");
const QString kCrLf = QStringLiteral("\r\n");

QString text(const db::ResultSet& rs, int column) {
    return formattedText(rs.at(0, column));
}

// The contract's cheque for a search by contract: the text is the contract's number.
std::optional<QString> chequeOfContract(db::Connection& conn, const QString& contract) {
    bool ok = false;
    const qlonglong key = contract.trimmed().toLongLong(&ok);
    if (!ok) return std::nullopt;
    const db::ResultSet rs =
        conn.query(QStringLiteral("SELECT EDCsekk FROM szerzek WHERE \"Szerződéssorszám\" = ?"), {key});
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

PaymentSearchOutcome searchPayments(db::Connection& conn, int kind, const QString& typed, SearchStart start) {
    PaymentSearchOutcome out;
    MoneyKey key = MoneyKey::Cheque;
    QString value = typed;
    switch (kind) {
        case SearchByCheque:
            break;
        case SearchByPlate:
            key = MoneyKey::Plate;
            break;
        case SearchByClient:
            key = MoneyKey::PayerName;
            break;
        case SearchByContract: {
            // A contract is searched by its first-premium cheque.
            const std::optional<QString> cheque = chequeOfContract(conn, typed);
            if (!cheque) {
                out.message = kNotFound;
                return out;
            }
            value = *cheque;
            break;
        }
        default:
            out.message = QStringLiteral("Válassza ki, melyik adatra keressen!");
            return out;
    }
    if (start == SearchStart::KeyDown && kind == SearchByClient) {
        const db::ResultSet names = payerNamesBeginningWith(conn, typed);
        if (names.recordCount() == 0) {
            out.message = kNotFound;
            return out;
        }
        for (const auto& r : names.rows()) out.names << r.value(0).toString();
        value = out.names.first();
    }
    out.searchedText = value;
    const db::ResultSet payments = moneyPayments(conn, key, value);
    const db::ResultSet forwardings = moneyForwardings(conn, key, value);
    if (payments.recordCount() == 0) {
        out.message = kNotFound;
        return out;
    }
    const QString nameLine = text(payments, 7) + QLatin1Char(' ') + text(payments, 8) + QLatin1Char(' ') +
                             text(payments, 9) + QStringLiteral(", ") + text(payments, 10);
    if (start == SearchStart::Choice)
        out.summary =
            text(payments, 11) + kCrLf + nameLine + kCrLf + QStringLiteral("Rendszám: ") + text(payments, 12);
    else
        out.summary = text(payments, 13) + kCrLf + nameLine;
    out.payments = paymentsGrid();
    out.paymentsTotal = QStringLiteral("Összes befizetés: ") +
                        QString::number(addPaymentRows(out.payments, payments, searchTypeWord));
    out.forwardings = forwardingsGrid();
    out.forwardingsTotal = QStringLiteral("Összes utalás: ") +
                           QString::number(addForwardingRows(out.forwardings, forwardings, searchTypeWord));
    return out;
}

QString proposalNumberOfCheque(db::Connection& conn, const QString& cheque) {
    const db::ResultSet rs =
        conn.query(QStringLiteral("SELECT AJSZAM FROM szerzek WHERE EDCsekk = ?"), {cheque});
    if (rs.recordCount() == 0) return QStringLiteral("nem szerepel a szerződéskek között");
    const QString number = formattedText(rs.at(0, 0));
    return number.isEmpty() ? QStringLiteral("A szerződésnek nincs ajánlatszáma.") : number;
}

}  // namespace kelvora::payments
