#include "services/httpkeres.h"

#include "common/rules/prompt.h"
#include "services/httpclient.h"

#include <QUrl>

namespace kelvora {

QString HttpKeresKuld(const QString& cim, const QString&, const QString&, const QString&,
                      const QString& torzs) {
    services::HttpRequest request;
    request.address = cim;
    request.body = torzs.toUtf8();
    // No header of our own. Where a body or a query goes out, the HTTP stack names the form
    // content type itself; it is set here only so that the stack does not warn about it.
    if (!request.body.isEmpty() || QUrl(cim).hasQuery())
        request.headers << qMakePair(QByteArray("Content-Type"),
                                     QByteArray("application/x-www-form-urlencoded"));
    const services::HttpReply reply = services::httpPost(request);
    if (!reply.transferred) {
        showMessage(reply.error);
        return {};
    }
    return reply.text();
}

}  // namespace kelvora
