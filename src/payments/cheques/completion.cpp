#include "payments/cheques/completion.h"

#include "db/claim.h"
#include "db/connection.h"
#include "db/rowversion.h"
#include "payments/cheques/chequejobs.h"
#include "payments/cheques/insurername.h"
#include "payments/cheques/payeridentifier.h"

#include <optional>

namespace kelvora::payments {

QString failedFetchText() {
    return QStringLiteral("sikertelen lekérés");
}

namespace {
// The lock of the completion's writes.

// The service's risk start as a date; nothing when it is none.
QVariant riskStart(const QString& text) {
    for (const char* f : {"yyyy-MM-dd", "yyyy.MM.dd", "yyyy.MM.dd.", "yyyyMMdd"}) {
        const QDate d =
            QDate::fromString(text.trimmed().left(QString::fromLatin1(f).size()), QString::fromLatin1(f));
        if (d.isValid()) return d;
    }
    return QVariant(QMetaType::fromType<QDate>());
}

// A text of the contract as it is stored: a missing one is the empty text (a contract without a
// proposal number leaves "" on the payment, which the tariff-service pass asks about).
QString stored(const QString& text) {
    return text.isNull() ? QStringLiteral("") : text;
}

QStringList identifiers(db::Connection& conn, const QString& sql) {
    QStringList out;
    const db::ResultSet rs = conn.query(sql);
    for (const auto& r : rs.rows()) out << r.value(0).toString();
    return out;
}
}  // namespace

CompletionOutcome completeFirstPremiumPayments(db::Connection& conn, const TariffChequeFetch& tariff,
                                               const std::function<void()>& progress) {
    CompletionOutcome out;
    MainInsurerNames names(conn);

    // Pass 1: from the contract.
    for (const QString& cheque : identifiers(
             conn, QStringLiteral("SELECT DISTINCT P.CsekkAzon FROM d_befizetesek P JOIN szerzek S ON "
                                  "S.EDCsekk = P.CsekkAzon WHERE COALESCE(P.Biztosito, '') = '' AND "
                                  "P.Feldolgozas IS NULL"))) {
        const db::ResultSet rs = contractsByCheque(conn, QStringLiteral("S.EDCsekk = ?"), {cheque}, true);
        if (progress) progress();
        if (rs.recordCount() == 0) continue;
        const PaymentSource s = contractSourceAt(rs, 0);
        const QString insurer = names.name(s.insurerCode);
        if (insurer.isEmpty()) continue;  // stays unprocessed: no forward list would take it
        bool number = false;
        const qlonglong postcode = s.postcode.trimmed().toLongLong(&number);
        // the payment is claimed by its still empty processing time, under the completion's lock
        db::JobTransaction tx(conn, kCompletionJob);
        conn.execute(
            QStringLiteral("UPDATE d_befizetesek SET ") + db::rowVersionBump() +
                QStringLiteral(
                    ", Biztosito = ?, Modozat = ?, Rendszam = ?, "
                    "SzerzodoNeve = ?, SzerzCimIrszam = ?, SzerzCimVaros = ?, SzerzCimUtca = ?, "
                    "KtvSzam = ?, Ajanlatszam = ?, Feldolgozas = %1, Felad = 0 WHERE CsekkAzon = ? "
                    "AND Feldolgozas IS NULL AND COALESCE(Biztosito, '') = ''")
                    .arg(conn.dialect().now()),
            {insurer, stored(s.mode), stored(s.plate),
             stored(QString(s.name).replace(QLatin1Char('\''), QLatin1Char('`'))),
             number ? QVariant(postcode) : QVariant(QMetaType::fromType<qlonglong>()), stored(s.town),
             stored(s.street), stored(s.policyNumber), stored(s.proposalNumber), cheque});
        tx.commit();
        ++out.completed;
    }

    // Pass 2: proposal numbers of the tariff-service family.
    for (const QString& cheque : identifiers(
             conn,
             QStringLiteral("SELECT DISTINCT CsekkAzon FROM d_befizetesek WHERE Feldolgozas IS NULL AND "
                            "Ajanlatszam = '' AND CsekkAzon LIKE '4%'"))) {
        if (progress) progress();
        const db::ResultSet contract = conn.query(
            QStringLiteral("SELECT AJSZAM FROM szerzek WHERE EDCsekk = ? ORDER BY \"Szerződéssorszám\""),
            {cheque});
        // what to write is found first (the service is not asked under the lock), then written
        std::optional<QString> proposal;  // nothing: the service's facts instead
        std::optional<TariffChequeData> reply;
        if (contract.recordCount() > 0) {
            proposal = stored(contract.at(0, 0).toString());
        } else {
            reply = tariff ? tariff(modeDigits(cheque), cheque.mid(5, 7)) : std::nullopt;
            if (!reply) {
                out.failed << cheque;
                continue;
            }
            if (const QString p = reply->value(QStringLiteral("Ajanlatszam")); !p.isEmpty()) proposal = p;
        }
        db::JobTransaction tx(conn, kCompletionJob);
        if (proposal) {
            conn.execute(QStringLiteral("UPDATE d_befizetesek SET ") + db::rowVersionBump() +
                             QStringLiteral(", Ajanlatszam = ? WHERE CsekkAzon = ?"),
                         {*proposal, cheque});
            ++out.proposalNumbers;
        } else {
            conn.execute(QStringLiteral("UPDATE d_befizetesek SET ") + db::rowVersionBump() +
                             QStringLiteral(", KockKezd = ?, Kereskedo = ? WHERE CsekkAzon = ?"),
                         {riskStart(reply->value(QStringLiteral("Kockkezdet"))),
                          reply->value(QStringLiteral("Csoportnev")), cheque});
            ++out.serviceFacts;
        }
        tx.commit();
    }
    return out;
}

}  // namespace kelvora::payments
