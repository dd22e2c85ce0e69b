#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QObject>
#include <QQueue>
#include <QString>

class QTcpServer;
class QTcpSocket;

namespace kelvora::test {

// A stand-in for the outside services: an HTTP server on 127.0.0.1 (a free port) that records
// every request and answers each with the next queued reply. The program's calls wait in a local
// event loop of the same thread, so the server answers while they wait.
class ReplyServer : public QObject {
    Q_OBJECT
  public:
    struct Reply {
        enum Kind { Answer, Silent, Close } kind = Answer;
        int status = 200;
        QByteArray contentType = "text/xml; charset=utf-8";
        QByteArray body;
    };
    struct Request {
        QByteArray method;
        QByteArray target;                     // path and query
        QMap<QByteArray, QByteArray> headers;  // names in lower case
        QByteArray body;
    };

    // With a server of your own (a QSslServer), the replies go through that one.
    explicit ReplyServer(QTcpServer* server = nullptr, QObject* parent = nullptr);
    ~ReplyServer() override;

    quint16 port() const;
    QString url(const QString& pathAndQuery, const QString& scheme = QStringLiteral("http")) const;

    void answer(const QByteArray& body, int status = 200,
                const QByteArray& contentType = "text/xml; charset=utf-8");
    void answerFile(const QString& replyFile, int status = 200);
    void silent();  // reads the request, never answers
    void close();   // reads the request, breaks the connection in the middle of the reply

    const QList<Request>& requests() const { return requests_; }
    Request lastRequest() const { return requests_.isEmpty() ? Request() : requests_.last(); }
    int pending() const { return int(queue_.size()); }
    void reset() {
        requests_.clear();
        queue_.clear();
    }

  private:
    void onConnection();
    void onReadable(QTcpSocket* socket);

    QTcpServer* server_;
    QQueue<Reply> queue_;
    QList<Request> requests_;
    QMap<QTcpSocket*, QByteArray> buffers_;
};

// A file of the tests' recorded replies (tests/services/replies) or golden envelopes.
QByteArray replyFile(const QString& name);
QString goldenEnvelope(const QString& name);

// An installation settings file of the test's own (KELVORA_SETTINGS), emptied.
void freshSettings();

}  // namespace kelvora::test
