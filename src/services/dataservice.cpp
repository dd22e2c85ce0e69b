/*
 * Sends the data service's SOAP operations and reads the one text each reply carries. The four
 * public operations differ in method name, action, address and yielding, and hand all of that to
 * call(), which builds the envelope, posts it through an Operation and extracts the result with
 * dataServiceResult. AdatSzolgaltatasParameterek prepares the parameter values in the order the
 * service expects. An empty text from an operation means that the call or the reading of its reply
 * was given up.
 */
#include "services/dataservice.h"

#include "common/rules/workstation.h"
#include "services/serviceerror.h"
#include "services/servicesettings.h"
#include "services/soapcall.h"
#include "services/soapenvelope.h"
#include "services/xmlreply.h"

#include <QUrl>

namespace kelvora {

namespace {

using namespace services;

// The order of `params` is the protocol: item 0 goes out as param0, item 1 as param1 and so on.
// Item 1, which the Operation also receives, is the access word in a list from
// AdatSzolgaltatasParameterek.
QString call(const QString& method, const QString& action, const QStringList& params, bool checkAddress,
             bool yield) {
    Operation op({params.value(1)});
    const auto reply = op.send(
        [&] {
            // The settings are read while the request is built inside send, so a missing one
            // raises its ServiceError there and not before the operation has begun.
            SoapRequest r;
            const QString ns = requiredSetting(settingKey::dataServiceNamespace);
            r.address = checkAddress ? Workstation::value(settingKey::dataServiceCheckAddress) : QString();
            if (r.address.isEmpty()) r.address = requiredSetting(settingKey::dataServiceAddress);
            QString content;
            for (int i = 0; i < params.size(); ++i)
                content += stringParam(QStringLiteral("param%1").arg(i), params[i]);
            r.envelope = envelopeHead(ns) + QStringLiteral("<ns1:") + method + QLatin1Char('>') + content +
                         closeTag(QStringLiteral("ns1:") + method) + envelopeTail();
            r.soapAction = ns + QLatin1Char('#') + action;
            r.yieldToWindows = yield;
            return r;
        },
        rejectSoapFault);
    if (!reply) return {};
    QString result;
    if (!op.step([&] {
            try {
                result = dataServiceResult(reply->body);
            } catch (const ServiceError& e) {
                // Rethrown with the reply at hand, so that the description can also carry the HTTP
                // status.
                throw ServiceError(withHttpStatus(e.description(), *reply));
            }
        }))
        return {};
    return result;
}

}  // namespace

namespace services {
QString dataServiceResult(const QByteArray& replyBody) {
    const QDomDocument doc = loadReplyDocument(replyBody);
    // In a usual reply child 0 of the document is the XML declaration and child 1 the envelope;
    // then come the body, the response, the return element and its text. An empty return element
    // has no text node and so ends in the error below.
    const auto node = childAtPath(doc, {1, 0, 0, 0, 0});
    if (!node) throw ServiceError(QStringLiteral("A szolgáltatás válasza nem a várt szerkezetű."));
    return node->nodeValue();
}
}  // namespace services

QString GfbAdatLetolt(const QString& param0, const QString& param1, const QString& param2,
                      const QString& param3, const QString& param4) {
    // Here the SOAP action differs from the method name, which is why call() takes both.
    return call(QStringLiteral("kelvora_adat_gfb"), QStringLiteral("kelvora_adat"),
                {param0, param1, param2, param3, param4}, false, true);
}

QString LakasAdatLetolt(const QString& param0, const QString& param1, const QString& param2,
                        const QString& param3, const QString& param4) {
    return call(QStringLiteral("kelvora_adat_lakas"), QStringLiteral("kelvora_adat_lakas"),
                {param0, param1, param2, param3, param4}, false, false);
}

QString FeladasBeallit(const QString& param0, const QString& param1, const QString& param2,
                       const QString& param3, const QString& param4, const QString& param5) {
    return call(QStringLiteral("kelvora_feladas_beallit"), QStringLiteral("kelvora_feladas_beallit"),
                {param0, param1, param2, param3, param4, param5}, false, false);
}

QString FeladasEllenoriz(const QString& param0, const QString& param1, const QString& param2,
                         const QString& param3, const QString& param4, const QString& param5) {
    return call(QStringLiteral("kelvora_feladas_ellenorzes"), QStringLiteral("kelvora_feladas_ellenorzes"),
                {param0, param1, param2, param3, param4, param5}, true, false);
}

QStringList AdatSzolgaltatasParameterek(const QString& cegFelhasznalo, const QString& ajanlatszam,
                                        bool kgfb) {
    const int slash = ajanlatszam.indexOf(QLatin1Char('/'));
    // "k9123/456" has its slash at 5, so mid(2, 3) gives tariff id "123" and the rest gives offer
    // id "456". Without a slash everything after the two-character prefix is the tariff id and the
    // offer id stays empty.
    const QString tariffId = slash < 0 ? ajanlatszam.mid(2) : ajanlatszam.mid(2, slash - 2);
    const QString offerId = slash < 0 ? QString() : ajanlatszam.mid(slash + 1);
    QStringList out{cegFelhasznalo, Workstation::value(settingKey::dataServiceAccessWord),
                    QStringLiteral("user"), tariffId, offerId};
    if (kgfb) out << QStringLiteral("kgfb");
    return out;
}

}  // namespace kelvora
