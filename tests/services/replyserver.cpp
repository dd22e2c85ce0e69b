/*
 * Plays back scripted HTTP replies for the service tests and finds their data files. A test queues
 * replies, lets the program call url(), then looks at the recorded requests. The bytes of each
 * connection gather in buffers_ until head and body are complete; only then is the request
 * recorded and the next reply taken, first in, first out. Replies must therefore be queued before
 * the call that needs them. The server lives on the caller's event loop, so it answers only while
 * that loop runs.
 */
#include "replyserver.h"

#include <QFile>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

namespace kelvora::test {

ReplyServer::ReplyServer(QTcpServer* server, QObject* parent)
    : QObject(parent), server_(server ? server : new QTcpServer(this)) {
    // A server passed in becomes a child too, so it is deleted with this object and the caller
    // must not delete it.
    if (server) server->setParent(this);
    connect(server_, &QTcpServer::pendingConnectionAvailable, this, &ReplyServer::onConnection);
    // Port 0 lets the system pick a free one, so tests running side by side do not collide; port()
    // tells which.
    if (!server_->listen(QHostAddress::LocalHost, 0)) qFatal("the test server cannot listen on 127.0.0.1");
}

ReplyServer::~ReplyServer() = default;

quint16 ReplyServer::port() const {
    return server_->serverPort();
}

QString ReplyServer::url(const QString& pathAndQuery, const QString& scheme) const {
    // The path is filled in last, so a "%20" in it is not taken for a place marker by a later
    // arg().
    return QStringLiteral("%1://127.0.0.1:%2%3").arg(scheme).arg(port()).arg(pathAndQuery);
}

void ReplyServer::answer(const QByteArray& body, int status, const QByteArray& contentType) {
    Reply r;
    r.body = body;
    r.status = status;
    r.contentType = contentType;
    queue_.enqueue(r);
}

void ReplyServer::answerFile(const QString& name, int status) {
    const QByteArray type = name.endsWith(QLatin1String(".html")) ? QByteArray("text/html; charset=utf-8")
                                                                  : QByteArray("text/xml; charset=utf-8");
    answer(replyFile(name), status, type);
}

void ReplyServer::silent() {
    Reply r;
    r.kind = Reply::Silent;
    queue_.enqueue(r);
}

void ReplyServer::close() {
    Reply r;
    r.kind = Reply::Close;
    queue_.enqueue(r);
}

void ReplyServer::onConnection() {
    while (server_->hasPendingConnections()) {
        QTcpSocket* socket = server_->nextPendingConnection();
        buffers_.insert(socket, {});
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onReadable(socket); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            buffers_.remove(socket);
            socket->deleteLater();
        });
        // Data that came before the connect above has already sent its readyRead, so it is fetched
        // here or the request could wait forever.
        if (socket->bytesAvailable() > 0) onReadable(socket);
    }
}

void ReplyServer::onReadable(QTcpSocket* socket) {
    QByteArray& buffer = buffers_[socket];
    buffer += socket->readAll();
    const int headEnd = buffer.indexOf("\r\n\r\n");
    // A request may come in pieces. Until the blank line is there the bytes stay in the buffer and
    // the next readyRead goes on from them.
    if (headEnd < 0) return;
    Request request;
    const QList<QByteArray> lines = buffer.left(headEnd).split('\n');
    const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
    request.method = first.value(0);
    request.target = first.value(1);
    for (int i = 1; i < lines.size(); ++i) {
        const int colon = lines[i].indexOf(':');
        if (colon > 0)
            request.headers.insert(lines[i].left(colon).trimmed().toLower(),
                                   lines[i].mid(colon + 1).trimmed());
    }
    const int length = request.headers.value("content-length", "0").toInt();
    // The 4 is the length of the blank-line mark: with headEnd 100 and a body of 20 bytes, 124
    // must have arrived. Without a content-length the body counts as empty.
    if (buffer.size() < headEnd + 4 + length) return;
    request.body = buffer.mid(headEnd + 4, length);
    buffer.clear();
    requests_.append(request);

    // With an empty queue the caller gets a 500 at once, so a forgotten reply shows as an error
    // and not as a long wait.
    Reply reply;
    if (!queue_.isEmpty()) {
        reply = queue_.dequeue();
    } else {
        reply.status = 500;
        reply.contentType = "text/plain";
        reply.body = "no reply queued";
    }
    // The request is already recorded, and the socket stays open, so the caller runs into its own
    // time limit.
    if (reply.kind == Reply::Silent) return;
    if (reply.kind == Reply::Close) {
        // The start of a reply, then the connection breaks (a connection closed before any byte
        // would make the HTTP stack send the request once more by itself).
        socket->write("HTTP/1.1 200 OK\r\nContent-Type: text/xml\r\nContent-Length: 1000\r\n\r\n<trunc");
        // closed gracefully, after the bytes are out: an abort could discard them, and the client
        // would then send the request again by itself
        socket->disconnectFromHost();
        return;
    }
    QByteArray out =
        "HTTP/1.1 " + QByteArray::number(reply.status) + (reply.status == 200 ? " OK" : " Error") + "\r\n";
    if (!reply.contentType.isEmpty()) out += "Content-Type: " + reply.contentType + "\r\n";
    out += "Content-Length: " + QByteArray::number(reply.body.size()) + "\r\nConnection: close\r\n\r\n" +
           reply.body;
    socket->write(out);
    socket->disconnectFromHost();
}

QByteArray replyFile(const QString& name) {
    const QString path = QFINDTESTDATA(QStringLiteral("replies/") + name);
    QFile f(path);
    // QFINDTESTDATA gives an empty path when nothing is found; qFatal then ends the whole run, not
    // just one test.
    if (path.isEmpty() || !f.open(QIODevice::ReadOnly)) qFatal("missing reply file %s", qPrintable(name));
    return f.readAll();
}

QString goldenEnvelope(const QString& name) {
    const QString path = QFINDTESTDATA(QStringLiteral("golden/") + name);
    QFile f(path);
    if (path.isEmpty() || !f.open(QIODevice::ReadOnly)) qFatal("missing golden file %s", qPrintable(name));
    // Newlines at the end of the file are cut off, so one added by an editor does not spoil the
    // comparison.
    QString text = QString::fromUtf8(f.readAll());
    while (text.endsWith(QLatin1Char('\n'))) text.chop(1);
    return text;
}

void freshSettings() {
    // a new file each time, so no earlier value is remembered
    static QTemporaryDir dir;
    // Static like the folder, so the names go on as Kelvora1.conf, Kelvora2.conf and so forth for
    // the whole run.
    static int counter = 0;
    const QString path = dir.path() + QStringLiteral("/Kelvora%1.conf").arg(++counter);
    qputenv("KELVORA_SETTINGS", QFile::encodeName(path));
}

}  // namespace kelvora::test
