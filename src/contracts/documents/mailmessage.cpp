/*
 * Builds a mail with GMime and hands it either to the desktop's mail program as a draft file or to
 * sendmail on its standard input. buildMessage serves both ways: it makes the headers, the body
 * and the attachments into one block of bytes. openDraft writes that block through writeDraft and
 * passes the path to the opener, the one piece of state that can be changed here; sendMail writes
 * no file of its own. Failures are thrown as Error with a message for the user.
 */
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
#include <QTimeZone>
#include <memory>
#include <mutex>

// GLib names a structure member "signals", which Qt defines as a keyword.
#pragma push_macro("signals")
#undef signals
#include <gmime/gmime.h>
#pragma pop_macro("signals")

namespace kelvora::contracts {

QString headerSafe(const QString& value) {
    QString out;
    out.reserve(value.size());
    // A line break inside a value would end the header and start another one, so each control
    // character becomes a space: a CR LF in a subject leaves two spaces on one line.
    for (const QChar c : value) out += (c.category() == QChar::Other_Control) ? QLatin1Char(' ') : c;
    return out.trimmed();
}

QString mailbox(const QString& name, const QString& address) {
    QString n = headerSafe(name);
    // A quote inside the name would close the quoted text early.
    n.remove(QLatin1Char('"'));
    return QStringLiteral("\"%1\" <%2>").arg(n, headerSafe(address));
}

QStringList splitAttachments(const QString& list) {
    QStringList out;
    for (const QString& part : list.split(QLatin1Char(';'))) {
        const QString p = part.trimmed();
        // Empty pieces are dropped: "a.pdf; ;b.pdf" gives two paths.
        if (!p.isEmpty()) out << p;
    }
    return out;
}

namespace {

// The message is put together and written by GMime: it folds long headers into encoded words of
// the standard's length, writes non-ASCII file names as RFC 2231 parameters and encodes the parts.

struct Unref {
    // Gives back the one reference the pointer owns. The GMime containers take their own reference
    // to what is added, so the local handles may go out of scope after the adding.
    void operator()(gpointer p) const {
        if (p) g_object_unref(p);
    }
};
template <typename T>
using Owned = std::unique_ptr<T, Unref>;

void initGMime() {
    static std::once_flag once;
    // GMime has to be initialised before its first use, and call_once keeps that to one run even
    // when several threads build mails.
    std::call_once(once, [] { g_mime_init(); });
}

QByteArray utf8(const QString& s) {
    return s.toUtf8();
}

// One address, or a list of them separated by "," or ";"; a "Name" <address> text keeps its name.
// A text the mail reader cannot take as an address list goes as one address, as typed.
void addAddresses(InternetAddressList* list, const QString& value) {
    const QString v = headerSafe(value);
    if (v.isEmpty()) return;
    QString listText = v;
    // The parser separates addresses by commas, so "a; b" is handed over as "a, b".
    listText.replace(QLatin1Char(';'), QLatin1Char(','));
    Owned<InternetAddressList> parsed(internet_address_list_parse(nullptr, utf8(listText).constData()));
    if (parsed && internet_address_list_length(parsed.get()) > 0) {
        internet_address_list_append(list, parsed.get());
        return;
    }
    // The fallback takes `v`, where the semicolons are still as typed.
    Owned<InternetAddress> one(internet_address_mailbox_new(nullptr, utf8(v).constData()));
    internet_address_list_add(list, one.get());
}

QByteArray bodyOf(const MailMessage& m) {
    if (!m.html) return m.text.toUtf8();
    // Escaping comes before the line breaks are replaced; the other way round, the inserted break
    // tags would be escaped and shown as text.
    QString html = m.text.toHtmlEscaped();
    html.replace(QLatin1Char('\n'), QStringLiteral("<br>"));
    return QStringLiteral("<html><body>%1</body></html>").arg(html).toUtf8();
}

// A part holding `data` as it is, in base64.
void setContent(GMimePart* part, const QByteArray& data) {
    Owned<GMimeStream> stream(g_mime_stream_mem_new_with_buffer(data.constData(), size_t(data.size())));
    // The default encoding marks the stream as not yet encoded. The base64 set on the part below
    // is applied when the message is written.
    Owned<GMimeDataWrapper> wrapper(
        g_mime_data_wrapper_new_with_stream(stream.get(), GMIME_CONTENT_ENCODING_DEFAULT));
    g_mime_part_set_content(part, wrapper.get());
    g_mime_part_set_content_encoding(part, GMIME_CONTENT_ENCODING_BASE64);
}

// The caller owns the result and must unref it. The zone is a fixed offset in seconds, 7200 for
// two hours ahead of UTC, and the date holds its own reference to it.
GDateTime* dateOf(const QDateTime& t) {
    GTimeZone* zone = g_time_zone_new_offset(t.offsetFromUtc());
    const QDate d = t.date();
    const QTime h = t.time();
    GDateTime* out = g_date_time_new(zone, d.year(), d.month(), d.day(), h.hour(), h.minute(), h.second());
    g_time_zone_unref(zone);
    return out;
}

}  // namespace

QByteArray buildMessage(const MailMessage& m) {
    initGMime();
    Owned<GMimeMessage> message(g_mime_message_new(FALSE));
    // Only a cast of `message`, without a reference of its own: it is valid as long as `message`
    // lives and must not be released.
    GMimeObject* top = GMIME_OBJECT(message.get());
    addAddresses(g_mime_message_get_from(message.get()), m.from);
    addAddresses(g_mime_message_get_addresses(message.get(), GMIME_ADDRESS_TYPE_TO), m.to);
    addAddresses(g_mime_message_get_addresses(message.get(), GMIME_ADDRESS_TYPE_CC), m.cc);
    const QString subject = headerSafe(m.subject);
    if (!subject.isEmpty()) g_mime_message_set_subject(message.get(), utf8(subject).constData(), "utf-8");
    GDateTime* date = dateOf(clock::now());
    g_mime_message_set_date(message.get(), date);
    g_date_time_unref(date);
    // Mail programs that know this header open the file for editing instead of showing it as
    // received mail.
    if (m.draft) g_mime_object_set_header(top, "X-Unsent", "1", nullptr);
    if (m.readReceipt) {
        // the receipt goes to the sender, or to the copy recipient
        Owned<InternetAddressList> receipt(internet_address_list_new());
        addAddresses(receipt.get(), !m.from.isEmpty() ? m.from : m.cc);
        // With neither a sender nor a copy recipient the header is left out, and no receipt is
        // asked for.
        if (internet_address_list_length(receipt.get()) > 0) {
            char* text = internet_address_list_to_string(receipt.get(), nullptr, FALSE);
            g_mime_object_set_header(top, "Disposition-Notification-To", text, "utf-8");
            g_free(text);
        }
    }

    Owned<GMimeMultipart> mixed(g_mime_multipart_new_with_subtype("mixed"));
    Owned<GMimeTextPart> body(g_mime_text_part_new_with_subtype(m.html ? "html" : "plain"));
    g_mime_text_part_set_charset(body.get(), "UTF-8");
    setContent(GMIME_PART(body.get()), bodyOf(m));
    g_mime_multipart_add(mixed.get(), GMIME_OBJECT(body.get()));
    for (const QString& path : m.attachments) {
        QFile f(path);
        // One unreadable attachment stops the whole mail, so none goes out with a file missing.
        if (!f.open(QIODevice::ReadOnly))
            throw Error(QStringLiteral("A melléklet nem olvasható: %1").arg(path));
        const QByteArray data = f.readAll();
        Owned<GMimePart> part(g_mime_part_new_with_type("application", "octet-stream"));
        g_mime_object_set_disposition(GMIME_OBJECT(part.get()), GMIME_DISPOSITION_ATTACHMENT);
        // Only the bare file name is written, so the recipient does not see the folders of the
        // workstation.
        g_mime_part_set_filename(part.get(), utf8(headerSafe(QFileInfo(path).fileName())).constData());
        setContent(part.get(), data);
        g_mime_multipart_add(mixed.get(), GMIME_OBJECT(part.get()));
    }
    g_mime_message_set_mime_part(message.get(), GMIME_OBJECT(mixed.get()));

    GMimeFormatOptions* options = g_mime_format_options_new();
    // The mail standard asks for CR LF line ends, which GMime does not write by default on Unix.
    g_mime_format_options_set_newline_format(options, GMIME_NEWLINE_FORMAT_DOS);
    Owned<GMimeStream> out(g_mime_stream_mem_new());
    const gint64 written = g_mime_object_write_to_stream(top, options, out.get());
    g_mime_format_options_free(options);
    if (written < 0) throw Error(QStringLiteral("A levél nem állítható össze."));
    // The byte array belongs to the stream `out`, so it is copied before the stream is released on
    // return.
    GByteArray* bytes = g_mime_stream_mem_get_byte_array(GMIME_STREAM_MEM(out.get()));
    return QByteArray(reinterpret_cast<const char*>(bytes->data), qsizetype(bytes->len));
}

QString writeDraft(const MailMessage& m) {
    // Built before the disk is touched: an unreadable attachment leaves no empty draft behind.
    const QByteArray data = buildMessage(m);
    const QString folder = dataPath(QStringLiteral("Levelek"));
    if (!makePrivateFolder(folder))
        throw Error(QStringLiteral("A levél mappája nem hozható létre: %1").arg(folder));
    const QString path = uniqueFilePath(
        folder, QStringLiteral("level_%1.eml").arg(clock::now().toString(QStringLiteral("yyyyMMdd_HHmmss"))));
    QFile f(path);
    // NewOnly fails when the name was taken after uniqueFilePath chose it, so an existing draft is
    // not overwritten.
    if (!openPrivateFile(f, QIODevice::WriteOnly | QIODevice::NewOnly) || f.write(data) != data.size())
        throw Error(QStringLiteral("A levél nem írható: %1").arg(path));
    return path;
}

namespace {
bool openWithDesktop(const QString& path) {
    const QString program = Workstation::value(QStringLiteral("LevelMegnyito"), QStringLiteral("xdg-open"));
    // The path is passed as an argument of its own and not through a shell, so spaces in it do no
    // harm. The result only tells whether the program started.
    return QProcess::startDetached(program, {path});
}
DraftOpener& opener() {
    static DraftOpener o = &openWithDesktop;
    return o;
}
}  // namespace

void setDraftOpener(DraftOpener o) {
    // A null opener brings back the desktop's own.
    opener() = o ? o : &openWithDesktop;
}

QString openDraft(const MailMessage& m) {
    const QString path = writeDraft(m);
    // The draft stays on disk when the program does not start, and the message names its path.
    if (!opener()(path)) throw Error(QStringLiteral("A levelezőprogram nem indítható: %1").arg(path));
    return path;
}

void sendMail(const MailMessage& m) {
    MailMessage sent = m;
    // Works on a copy without the draft flag, as a mail that is sent must not carry the X-Unsent
    // header.
    sent.draft = false;
    const QByteArray data = buildMessage(sent);
    const QString program =
        Workstation::value(QStringLiteral("Sendmail"), QStringLiteral("/usr/sbin/sendmail"));
    QProcess p;
    // "-t" takes the recipients from the message's headers, and "-i" keeps a line holding only a
    // dot from ending the message.
    p.start(program, {QStringLiteral("-t"), QStringLiteral("-i")});
    if (!p.waitForStarted(10000))
        throw Error(QStringLiteral("A levelet küldő program nem indítható: %1").arg(program));
    p.write(data);
    // sendmail reads until its input ends; without the close it would keep waiting until the time
    // below runs out.
    p.closeWriteChannel();
    // Success means that the program took the mail over within 60 seconds and exited with 0, not
    // that it was delivered.
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        throw Error(QStringLiteral("A levél küldése nem sikerült: %1")
                        .arg(QString::fromLocal8Bit(p.readAllStandardError()).trimmed()));
}

}  // namespace kelvora::contracts
