/*
 * Builds the two money lists of a first-premium cheque, payments received and amounts forwarded,
 * with their totals in the captions. The view starts with bare layouts and captions, and each
 * query then fills its part. A failure is caught and returned as text in the view, so the caller
 * has to check `hiba`.
 */
#include "contracts/opening/contractpayments.h"

#include "common/rules/samekey.h"
#include "db/connection.h"
#include "db/error.h"

namespace kelvora::contracts {

namespace {

QString befizetesHiba(const QString& leiras) {
    return QStringLiteral(
               "Hiba történt a befizetések/továbbutalások megjelenítése közben!\nA hiba leírása: ") +
           leiras;
}

}  // namespace

bool befizetesekLathatok(const QString& cegKulcs) {
    return sameKey(cegKulcs, QStringLiteral("brisel"));
}

QString tipusSzo(const QString& tipus) {
    // The letters are matched exactly, so a small "d" gives "Ismeretlen".
    if (tipus == QLatin1String("D")) return QStringLiteral("Biztosítási díj");
    if (tipus == QLatin1String("M")) return QStringLiteral("MABISZ/fedezetlenségi díj");
    if (tipus == QLatin1String("J")) return QStringLiteral("Ügyintézési díj");
    if (tipus == QLatin1String("T")) return QStringLiteral("Technikai");
    return QStringLiteral("Ismeretlen");
}

PaymentsView befizetesekTolt(db::Connection& conn, const QString& edcsekk) {
    PaymentsView n;
    n.tovabbutalasok = forwardingsGrid();
    n.befizetesek = shortPaymentsGrid();
    n.befizetesFelirat = QStringLiteral("Összes befizetés: ");
    n.utalasFelirat = QStringLiteral("Összes utalás: ");
    if (edcsekk.isEmpty()) return n;
    try {
        const db::ResultSet bef = moneyPayments(conn, MoneyKey::Cheque, edcsekk, false);
        // The full layout replaces the short one only once the query has succeeded. If the
        // forwardings fail afterwards, the payments and their total stay in the view beside the
        // message.
        n.befizetesek = paymentsGrid();
        n.befizetesFelirat += QString::number(addPaymentRows(n.befizetesek, bef, tipusSzo));
        const db::ResultSet tov = moneyForwardings(conn, MoneyKey::Cheque, edcsekk);
        n.utalasFelirat += QString::number(addForwardingRows(n.tovabbutalasok, tov, tipusSzo));
    } catch (const Error& e) {
        n.hiba = befizetesHiba(e.description());
    } catch (const std::exception& e) {
        n.hiba = befizetesHiba(QString::fromUtf8(e.what()));
    }
    return n;
}

}  // namespace kelvora::contracts
