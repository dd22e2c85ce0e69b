/*
 * Performs one HTTP call at a time and makes it look synchronous by waiting in a local event loop.
 * httpPost checks the address, sends the request, restarts a timer whenever data moves, and sorts
 * the outcome into a body or an error text; httpGet goes through the same code. Failures come back
 * in HttpReply::error with `transferred` false, so callers test that flag before they use the
 * body. HttpReply::text decodes the body on demand. The file-wide `running` flag guards against
 * calls started from events handled during the wait.
 */
#include "services/httpclient.h"

#include "common/rules/workstation.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QStringDecoder>
#include <QTimer>
#include <QUrl>

namespace kelvora::services {

namespace {
// True while httpPost is past its address checks. The waiting loop still delivers timers and other
// events, whose handlers could start a second call on the same thread.
bool running = false;

// Clears the flag on every way out of httpPost, exceptions included.
class RunningGuard {
  public:
    RunningGuard() { running = true; }
    ~RunningGuard() { running = false; }
    RunningGuard(const RunningGuard&) = delete;
    RunningGuard& operator=(const RunningGuard&) = delete;
};

// The errors Qt reports for a reply that arrived with an HTTP error status: the body is still the
// service's answer and is read like any other.
bool isHttpStatusError(QNetworkReply::NetworkError e) {
    // These are Qt's own error numbers, not HTTP statuses: a 404 arrives as ContentNotFoundError,
    // 203, and a 500 as InternalServerError, 401.
    const int code = int(e);
    return (code >= 201 && code <= 299) || (code >= 401 && code <= 499);
}

// The network layer's failures in the program's language (its own texts are English).
QString networkErrorText(QNetworkReply::NetworkError e) {
    switch (e) {
        case QNetworkReply::ConnectionRefusedError:
            return QStringLiteral("A szolgáltatás kiszolgálója visszautasította a kapcsolatot.");
        case QNetworkReply::RemoteHostClosedError:
            return QStringLiteral("A szolgáltatás kiszolgálója a válasz előtt bontotta a kapcsolatot.");
        case QNetworkReply::HostNotFoundError:
            return QStringLiteral("A szolgáltatás kiszolgálója nem található.");
        case QNetworkReply::TimeoutError:
        // An aborted reply ends with this error too, but httpPost tests its own time-out first and
        // words it with the number of seconds.
        case QNetworkReply::OperationCanceledError:
            return QStringLiteral("A szolgáltatás nem válaszolt időben.");
        case QNetworkReply::SslHandshakeFailedError:
            return QStringLiteral(
                "A szolgáltatás SSL-tanúsítványa nem ellenőrizhető, a kapcsolat nem biztonságos.");
        case QNetworkReply::TemporaryNetworkFailureError:
        case QNetworkReply::NetworkSessionFailedError:
        case QNetworkReply::UnknownNetworkError:
            return QStringLiteral("Hálózati hiba: a szolgáltatás nem érhető el.");
        case QNetworkReply::ProxyConnectionRefusedError:
        case QNetworkReply::ProxyConnectionClosedError:
        case QNetworkReply::ProxyNotFoundError:
        case QNetworkReply::ProxyTimeoutError:
        case QNetworkReply::ProxyAuthenticationRequiredError:
        case QNetworkReply::UnknownProxyError:
            return QStringLiteral("A proxy kiszolgálón keresztül a szolgáltatás nem érhető el.");
        case QNetworkReply::ProtocolUnknownError:
        case QNetworkReply::ProtocolInvalidOperationError:
            return QStringLiteral("A szolgáltatás címe nem támogatott.");
        default:
            return QStringLiteral("A szolgáltatás nem érhető el (hálózati hibakód: %1).").arg(int(e));
    }
}

// From text/xml; Charset="ISO-8859-2" this returns ISO-8859-2: the name is matched in any case,
// the value keeps its case and loses its quotes. Without a charset the result is empty.
QByteArray charsetOf(const QByteArray& contentType) {
    for (const QByteArray& part : contentType.split(';')) {
        const QByteArray p = part.trimmed();
        if (p.toLower().startsWith("charset=")) {
            QByteArray cs = p.mid(8).trimmed();
            if (cs.size() >= 2 && cs.startsWith('"') && cs.endsWith('"')) cs = cs.mid(1, cs.size() - 2);
            return cs;
        }
    }
    return {};
}
}  // namespace

QString HttpReply::text() const {
    const QByteArray charset = charsetOf(contentType);
    if (!charset.isEmpty()) {
        QStringDecoder named(charset.constData());
        // A charset name that Qt does not know is ignored, and the guessing below takes over.
        if (named.isValid()) return named(body);
    }
    QStringDecoder utf8(QStringDecoder::Utf8);
    // The decoding takes place on conversion to QString, so hasError() has a meaning only after
    // this line. UTF-8 is tried first because it can be refuted: a Windows-1250 "é", byte E9,
    // followed by a plain letter is not valid UTF-8, whereas a single-byte charset accepts almost
    // anything.
    const QString asUtf8 = utf8(body);
    if (!utf8.hasError()) return asUtf8;
    QStringDecoder cp1250("windows-1250");
    // Whether this charset is available depends on the Qt build; Latin-1 is the last resort.
    if (cp1250.isValid()) return cp1250(body);
    return QString::fromLatin1(body);
}

bool httpCallRunning() {
    return running;
}

int serviceTimeoutMs() {
    QString text = Workstation::value(QStringLiteral("SzolgaltatasIdokorlat")).trimmed();
    text.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double seconds = text.toDouble(&ok);
    if (!ok || seconds <= 0) return 60 * 1000;
    // The limit of one day, 86,400,000 ms, keeps the product within the range of int.
    return int(qMin(seconds, 24.0 * 3600.0) * 1000.0);
}

QString displayAddress(const QString& address) {
    return QUrl(address).toDisplayString(QUrl::RemoveUserInfo | QUrl::RemoveQuery);
}

// Serves both methods in spite of its name. A call that finds another one running is refused, not
// queued.
HttpReply httpPost(const HttpRequest& request) {
    HttpReply out;
    // Tested before the guard exists; otherwise the refused inner call would clear the flag of the
    // outer one on its return.
    if (running) {
        out.error = QStringLiteral("Egy másik szolgáltatáshívás még folyamatban van.");
        return out;
    }
    const QUrl url(request.address, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (request.address.trimmed().isEmpty()) {
        out.error = QStringLiteral("Nincs megadva a szolgáltatás címe.");
        return out;
    }
    if (!url.isValid() || url.host().isEmpty() ||
        (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) {
        out.error = QStringLiteral("Érvénytelen szolgáltatáscím: %1").arg(displayAddress(request.address));
        return out;
    }
    RunningGuard guard;

    // A manager of its own for each call, so no cookies or connections carry over from one call to
    // the next.
    QNetworkAccessManager manager;
    // Redirects are followed, but not from https down to http.
    manager.setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
    QNetworkRequest netRequest(url);
    netRequest.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    netRequest.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    for (const auto& h : request.headers) netRequest.setRawHeader(h.first, h.second);
    // The flag is already set here, so a handler run by these events cannot slip in a call of its
    // own.
    if (request.yieldToWindows) QCoreApplication::processEvents();

    QNetworkReply* reply =
        request.method == HttpRequest::Get ? manager.get(netRequest) : manager.post(netRequest, request.body);
    const int timeoutMs = serviceTimeoutMs();
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    timer.setInterval(timeoutMs);
    bool timedOut = false;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // abort() makes the reply emit finished, so a time-out leaves the loop by the same route as an
    // answer; `timedOut` tells the two apart.
    QObject::connect(&timer, &QTimer::timeout, reply, [&] {
        timedOut = true;
        reply->abort();
    });
    // The time-out counts silence: a reply that keeps arriving is not cut off.
    QObject::connect(reply, &QNetworkReply::downloadProgress, &timer, [&] { timer.start(); });
    QObject::connect(reply, &QNetworkReply::uploadProgress, &timer, [&] { timer.start(); });
    // Covers the connecting phase as well, when no progress signal has come yet.
    timer.start();
    // A reply that has already finished will not signal again, and the loop would wait without
    // end. User input is held back during the wait, not discarded.
    if (!reply->isFinished()) loop.exec(QEventLoop::ExcludeUserInputEvents);
    timer.stop();

    // Stays 0 when no HTTP response arrived, for instance after a refused connection.
    out.httpStatus = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    out.contentType = reply->rawHeader("Content-Type");
    const QNetworkReply::NetworkError error = reply->error();
    if (timedOut) {
        out.error =
            QStringLiteral("A szolgáltatás %1 másodpercen belül nem válaszolt.")
                .arg(QString::number(timeoutMs / 1000.0, 'g', 4).replace(QLatin1Char('.'), QLatin1Char(',')));
    } else if (error == QNetworkReply::NoError || (out.httpStatus != 0 && isHttpStatusError(error))) {
        // Also reached with an HTTP error status, since a SOAP fault usually comes with 500; the
        // caller judges by httpStatus and content.
        out.body = reply->readAll();
        // a connection that broke before the announced length arrived is a failed call, whatever
        // the network layer made of it
        bool lengthKnown = false;
        // With 1000 bytes announced and 400 read the call fails, and the partial body is dropped.
        // A reply without a Content-Length skips this test.
        const qint64 announced = reply->header(QNetworkRequest::ContentLengthHeader).toLongLong(&lengthKnown);
        if (lengthKnown && announced > out.body.size()) {
            out.body.clear();
            out.error = QStringLiteral("A szolgáltatás válasza hiányosan érkezett meg.");
        } else {
            out.transferred = true;
        }
    } else {
        out.error = networkErrorText(error);
    }
    // Deleted while the timer, the loop and the flag that its handlers refer to still exist, and
    // before further events are processed.
    delete reply;
    if (request.yieldToWindows) QCoreApplication::processEvents();
    return out;
}

// Takes the request by value, so setting the method leaves the caller's object alone.
HttpReply httpGet(HttpRequest request) {
    request.method = HttpRequest::Get;
    return httpPost(request);
}

}  // namespace kelvora::services
