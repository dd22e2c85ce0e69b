/*
 * Runs a service operation as a chain of steps, repeating a failed step as long as the user
 * answers Yes. A failure travels as an exception to Operation::step, which turns it into a
 * description, blanks the secrets and asks; a refusal comes back as false or as an empty optional.
 * Operation::send is made of two such steps, building the request and then posting it, so
 * repeating the post reuses the envelope already built. The secrets are fixed at construction and
 * shared by the steps of that Operation.
 */
#include "services/soapcall.h"

#include "common/rules/prompt.h"
#include "db/dberror.h"
#include "services/serviceerror.h"
#include "services/xmlreply.h"

namespace kelvora::services {

QString retryQuestionText(const QString& description) {
    return failureText(QStringLiteral("Hiba történt az adatok letöltése közben."), description) +
           QStringLiteral("\n\nMegpróbálja újból a letöltést?");
}

bool askRetry(const QString& description) {
    return askYesNo(retryQuestionText(description));
}

Operation::Operation(QStringList secrets) {
    // Very short secrets would blank out ordinary words; they cannot be told from text anyway.
    for (const QString& s : secrets)
        if (s.size() >= 4) secrets_ << s;
}

QString Operation::withoutSecrets(QString text) const {
    for (const QString& s : secrets_) text.replace(s, QStringLiteral("***"));
    return text;
}

// The body may run several times, so it must set its results afresh on every run and not add to
// those of a failed one.
bool Operation::step(const std::function<void()>& body) {
    for (;;) {
        QString description;
        try {
            body();
            return true;
        } catch (const ServiceError& e) {
            description = e.description();
        } catch (const db::DbError& e) {
            description = e.description();
        } catch (const std::exception& e) {
            description = QString::fromUtf8(e.what());
        }
        // An exception can carry an empty text; without this the question would name no cause.
        if (description.isEmpty()) description = QStringLiteral("Ismeretlen hiba.");
        if (!askRetry(withoutSecrets(description))) return false;
    }
}

std::optional<HttpReply> Operation::send(const std::function<SoapRequest()>& build,
                                         const std::function<void(const HttpReply&)>& check) {
    SoapRequest request;
    // Building is a step of its own: whatever build throws leads to the question, and Yes calls
    // build again.
    if (!step([&] { request = build(); })) return std::nullopt;
    HttpRequest http;
    http.address = request.address;
    http.body = request.envelope.toUtf8();
    http.headers << qMakePair(QByteArray("Content-Type"), QByteArray("text/xml"));
    if (!request.soapAction.isEmpty())
        http.headers << qMakePair(QByteArray("SOAPAction"), request.soapAction.toUtf8());
    http.yieldToWindows = request.yieldToWindows;
    HttpReply reply;
    const bool ok = step([&] {
        reply = httpPost(http);
        // The failed transfer becomes an exception here because step only reacts to exceptions.
        // The HTTP status is not tested; a check that cares has to look at it.
        if (!reply.transferred) throw ServiceError(reply.error);
        if (check) check(reply);
    });
    if (!ok) return std::nullopt;
    return reply;
}

QString withHttpStatus(const QString& description, const HttpReply& reply) {
    if (reply.httpStatus == 0 || reply.httpStatus == 200) return description;
    const QString note = QStringLiteral(" (HTTP %1)").arg(reply.httpStatus);
    // The note goes before a closing point: "Hiba." with status 500 gives "Hiba (HTTP 500).",
    // while "Hiba" gives "Hiba (HTTP 500)".
    if (description.endsWith(QLatin1Char('.'))) return description.chopped(1) + note + QLatin1Char('.');
    return description + note;
}

void rejectSoapFault(const HttpReply& reply) {
    const QDomDocument doc = loadReplyDocument(reply.body);
    // A fault with an empty description still counts as a fault; only an empty optional means
    // there is none.
    if (const auto fault = soapFault(doc)) {
        throw ServiceError(
            withHttpStatus(QStringLiteral("A szolgáltatás hibát jelzett: %1")
                               .arg(fault->isEmpty() ? QStringLiteral("(nincs leírás)") : *fault),
                           reply));
    }
}

}  // namespace kelvora::services
