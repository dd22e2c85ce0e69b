#pragma once

#include "services/httpclient.h"

#include <QDomDocument>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace kelvora::services {

// The retry question after a failed step: "Hiba történt az adatok letöltése közben.", the
// failure's description, "Megpróbálja újból a letöltést?". True for Yes.
QString retryQuestionText(const QString& description);
bool askRetry(const QString& description);

// One SOAP request: the envelope text, its endpoint, and its SOAPAction (empty: no header).
struct SoapRequest {
    QString address;
    QString envelope;
    QString soapAction;
    bool yieldToWindows = false;
};

// The steps of one service operation. A step that fails (throws ServiceError, a database error
// or another exception) asks the retry question: Yes runs that same step again, No ends the
// step with false and the operation returns its empty result. The operation's secrets (a
// password, an access word) never appear in a description it shows.
class Operation {
  public:
    explicit Operation(QStringList secrets = {});

    bool step(const std::function<void()>& body);

    // Posts the envelope (Content-Type "text/xml", SOAPAction when given); a failed transfer
    // asks the question and Yes sends the same envelope to the same address again. `check` may
    // reject an arrived reply by throwing; Yes then sends again too.
    std::optional<HttpReply> send(const std::function<SoapRequest()>& build,
                                  const std::function<void(const HttpReply&)>& check = {});

    QString withoutSecrets(QString text) const;

  private:
    QStringList secrets_;
};

// A reply that must be a SOAP envelope: a fault is a failure with its faultstring.
void rejectSoapFault(const HttpReply& reply);
// A description with the reply's HTTP status noted when it is not 200: "... (HTTP 500)."
QString withHttpStatus(const QString& description, const HttpReply& reply);

}  // namespace kelvora::services
