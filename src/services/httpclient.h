#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

namespace kelvora::services {

// One HTTP POST, synchronous for its caller: a local event loop waits for the whole reply, so
// the windows repaint while user input waits. TLS is verified; certificate errors are failures.
// A call that sends nothing for the time-out (installation setting "SzolgaltatasIdokorlat",
// seconds, default 60) is aborted. Only one call runs at a time: a call started while another
// waits fails at once.
struct HttpRequest {
    enum Method { Post, Get };
    Method method = Post;
    QString address;
    QByteArray body;
    QList<QPair<QByteArray, QByteArray>> headers;
    // Let the windows process every pending event (user input included) after the headers are
    // set and after the reply has arrived.
    bool yieldToWindows = false;
};

struct HttpReply {
    bool transferred = false;  // a reply arrived, whatever its HTTP status
    int httpStatus = 0;
    QByteArray body;
    QByteArray contentType;
    QString error;  // the failure's description when nothing arrived

    // The body as text: the charset the reply names, else UTF-8, else Windows-1250.
    QString text() const;
};

HttpReply httpPost(const HttpRequest& request);
// The same as a GET of the address (the request's body is not sent).
HttpReply httpGet(HttpRequest request);
bool httpCallRunning();

// The time-out of one call in milliseconds.
int serviceTimeoutMs();

// An address as it may be shown: without user information and query.
QString displayAddress(const QString& address);

}  // namespace kelvora::services
