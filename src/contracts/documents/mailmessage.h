#pragma once

// The document e-mail: one builder for both roads. The draft road writes a standard message file
// marked unsent (the desktop's mail program opens it for the user to complete and send); the direct
// road hands the message to the workstation's sendmail program. Typed text never breaks a header
// line; the direct road's HTML body is the text escaped.

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace kelvora::contracts {

struct MailMessage {
    QString from;  // a full "Name" <address> text, or empty
    QString to;    // an address (or "<address>")
    QString cc;
    QString subject;
    QString text;
    bool html = false;         // the text goes as an escaped HTML body
    bool readReceipt = false;  // asks the read receipt of the sender (or the copy recipient)
    bool draft = true;         // marked unsent
    QStringList attachments;   // full paths
};

// The message in the Internet message format, written by GMime: long or non-ASCII headers as
// folded encoded words, file names as RFC 2231 parameters, the UTF-8 text and the attachments in
// base64 parts. Throws Error when an attachment cannot be read.
QByteArray buildMessage(const MailMessage& m);
// A header value with line breaks and control characters turned to blanks.
QString headerSafe(const QString& value);
// "\"Name\" <address>".
QString mailbox(const QString& name, const QString& address);
// The attachments of the ";"-separated list, in order, blanks trimmed, empty parts dropped.
QStringList splitAttachments(const QString& list);

// Writes the draft under the data folder's "Levelek" folder (a fresh name) and gives its path.
QString writeDraft(const MailMessage& m);

// The program that opens a draft (xdg-open by default, a workstation setting can name another).
// Tests replace the opener.
using DraftOpener = bool (*)(const QString& path);
void setDraftOpener(DraftOpener opener);
// Writes the draft and opens it; throws Error (the failure shown by the caller) when it cannot
// be written or opened.
QString openDraft(const MailMessage& m);

// Sends the message through the sendmail program of the workstation setting "Sendmail"
// ("/usr/sbin/sendmail" when empty), as an argument list (-t -i), never through a shell.
// Throws Error with the program's failure.
void sendMail(const MailMessage& m);

}  // namespace kelvora::contracts
