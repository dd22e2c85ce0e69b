#include "contracts/documents/mailmessage.h"

#include "common/rules/workstation.h"
#include "db/clock.h"
#include "db/error.h"
#include "db/paths.h"
#include "db/privatefiles.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QUuid>

namespace kelvora::contracts {

QString headerSafe(const QString& value) {
    QString out;
    out.reserve(value.size());
    for (const QChar c : value) out += (c.category() == QChar::Other_Control) ? QLatin1Char(' ') : c;
    return out.trimmed();
}

QString mailbox(const QString& name, const QString& address) {
    QString n = headerSafe(name);
    n.remove(QLatin1Char('"'));
    return QStringLiteral("\"%1\" <%2>").arg(n, headerSafe(address));
}

QStringList splitAttachments(const QString& list) {
    QStringList out;
    for (const QString& part : list.split(QLatin1Char(';'))) {
        const QString p = part.trimmed();
        if (!p.isEmpty()) out << p;
    }
    return out;
}

namespace {

// An encoded word when the text is not plain ASCII.
QByteArray encodedHeader(const QString& value) {
    const QString v = headerSafe(value);
    bool ascii = true;
    for (const QChar c : v)
        if (c.unicode() > 126) ascii = false;
    if (ascii) return v.toUtf8();
    return "=?UTF-8?B?" + v.toUtf8().toBase64() + "?=";
}

QByteArray addressHeader(const QString& value) {
    const QString v = headerSafe(value);
    if (v.isEmpty()) return {};
    // "Name" <address>: the name part may need encoding, the address never
    const int lt = v.lastIndexOf(QLatin1Char('<'));
    if (lt > 0) {
        QString name = v.left(lt).trimmed();
        name.remove(QLatin1Char('"'));
        const QByteArray encoded = encodedHeader(name);
        const QByteArray shown = encoded.startsWith("=?") ? encoded : "\"" + encoded + "\"";
        return shown + " " + v.mid(lt).toUtf8();
    }
    return v.toUtf8();
}

QByteArray lines76(const QByteArray& base64) {
    QByteArray out;
    for (int i = 0; i < base64.size(); i += 76) out += base64.mid(i, 76) + "\r\n";
    return out;
}

QByteArray bodyOf(const MailMessage& m) {
    if (!m.html) return m.text.toUtf8();
    QString html = m.text.toHtmlEscaped();
    html.replace(QLatin1Char('\n'), QStringLiteral("<br>"));
    return QStringLiteral("<html><body>%1</body></html>").arg(html).toUtf8();
}

}  // namespace

QByteArray buildMessage(const MailMessage& m) {
    QByteArray out;
    auto header = [&out](const char* name, const QByteArray& value) {
        if (!value.isEmpty()) out += QByteArray(name) + ": " + value + "\r\n";
    };
    header("From", addressHeader(m.from));
    header("To", addressHeader(m.to));
    header("Cc", addressHeader(m.cc));
    header("Subject", encodedHeader(m.subject));
    header("Date", clock::now().toString(Qt::RFC2822Date).toUtf8());
    if (m.draft) header("X-Unsent", "1");
    if (m.readReceipt) {
        const QString receipt = !m.from.isEmpty() ? m.from : m.cc;
        header("Disposition-Notification-To", addressHeader(receipt));
    }
    header("MIME-Version", "1.0");
    const QByteArray boundary = "=_kelvora_" + QUuid::createUuid().toByteArray(QUuid::Id128);
    header("Content-Type", "multipart/mixed; boundary=\"" + boundary + "\"");
    out += "\r\n";
    out += "--" + boundary + "\r\n";
    out +=
        m.html ? "Content-Type: text/html; charset=UTF-8\r\n" : "Content-Type: text/plain; charset=UTF-8\r\n";
    out += "Content-Transfer-Encoding: base64\r\n\r\n";
    out += lines76(bodyOf(m).toBase64());
    for (const QString& path : m.attachments) {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            throw Error(QStringLiteral("A melléklet nem olvasható: %1").arg(path));
        const QByteArray data = f.readAll();
        const QString name = QFileInfo(path).fileName();
        out += "--" + boundary + "\r\n";
        out += "Content-Type: application/octet-stream; name=\"" + encodedHeader(name) + "\"\r\n";
        out += "Content-Transfer-Encoding: base64\r\n";
        out += "Content-Disposition: attachment; filename=\"" + encodedHeader(name) + "\"\r\n\r\n";
        out += lines76(data.toBase64());
    }
    out += "--" + boundary + "--\r\n";
    return out;
}

QString writeDraft(const MailMessage& m) {
    const QByteArray data = buildMessage(m);
    const QString folder = dataPath(QStringLiteral("Levelek"));
    if (!makePrivateFolder(folder))
        throw Error(QStringLiteral("A levél mappája nem hozható létre: %1").arg(folder));
    const QString path = uniqueFilePath(
        folder, QStringLiteral("level_%1.eml").arg(clock::now().toString(QStringLiteral("yyyyMMdd_HHmmss"))));
    QFile f(path);
    if (!openPrivateFile(f, QIODevice::WriteOnly | QIODevice::NewOnly) || f.write(data) != data.size())
        throw Error(QStringLiteral("A levél nem írható: %1").arg(path));
    return path;
}

namespace {
bool openWithDesktop(const QString& path) {
    const QString program = Workstation::value(QStringLiteral("LevelMegnyito"), QStringLiteral("xdg-open"));
    return QProcess::startDetached(program, {path});
}
DraftOpener& opener() {
    static DraftOpener o = &openWithDesktop;
    return o;
}
}  // namespace

void setDraftOpener(DraftOpener o) {
    opener() = o ? o : &openWithDesktop;
}

QString openDraft(const MailMessage& m) {
    const QString path = writeDraft(m);
    if (!opener()(path)) throw Error(QStringLiteral("A levelezőprogram nem indítható: %1").arg(path));
    return path;
}

void sendMail(const MailMessage& m) {
    MailMessage sent = m;
    sent.draft = false;
    const QByteArray data = buildMessage(sent);
    const QString program =
        Workstation::value(QStringLiteral("Sendmail"), QStringLiteral("/usr/sbin/sendmail"));
    QProcess p;
    p.start(program, {QStringLiteral("-t"), QStringLiteral("-i")});
    if (!p.waitForStarted(10000))
        throw Error(QStringLiteral("A levelet küldő program nem indítható: %1").arg(program));
    p.write(data);
    p.closeWriteChannel();
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        throw Error(QStringLiteral("A levél küldése nem sikerült: %1")
                        .arg(QString::fromLocal8Bit(p.readAllStandardError()).trimmed()));
}

}  // namespace kelvora::contracts
