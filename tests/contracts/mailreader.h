/*
 * Runs a message through an embedded Python script and collects what the script prints. The bytes
 * go into a temporary file whose name is the script's one argument; the script answers with a
 * single JSON object on standard output, and readMail copies it into a ReadMail. A check in C++
 * then adds overlong encoded words to the same list of defects. The JSON keys tie the two halves
 * together, so a key renamed in the script must be renamed in the C++ reads too.
 */
#pragma once

// A message file read back by a strict mail reader: Python's email package with its default
// (standard-conforming) policy. What it took from the message, and every defect it found in it.

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QStringList>
#include <QTemporaryFile>

namespace kelvora::test {

// While read is false only error carries a value, because the failure paths return before anything
// else is set.
struct ReadMail {
    bool read = false;
    QString error;  // why the reader could not read it
    // text and contentType come from the first text part that is not an attachment; both stay
    // empty if there is none.
    QString subject, text, contentType;
    QStringList from, to, cc, receipt;  // "display name|address"
    QStringList unsent;
    // Runs parallel to attachments, index by index; an attachment without a file name has an empty
    // entry here.
    QStringList attachmentNames;
    QList<QByteArray> attachments;
    QStringList defects;  // the reader's complaints, header by header
};

inline ReadMail readMail(const QByteArray& message) {
    static const char* const script = R"PY(
import base64, email, email.headerregistry, email.policy, json, re, sys
with open(sys.argv[1], 'rb') as f:
    msg = email.message_from_binary_file(f, policy=email.policy.default)
defects = []
def note(where, found):
    defects.extend('%s: %s' % (where, type(d).__name__ + ' ' + str(d)) for d in found)
def boxes(name):
    raw = [v for k, v in msg.raw_items() if k.lower() == name]
    if not raw:
        return []
    # read as an address list whatever the policy takes the header for
    h = email.headerregistry.HeaderRegistry()('to', re.sub(r'\r?\n(?=[ \t])', '', raw[0]))
    note(name, h.defects)
    return [a.display_name + '|' + a.addr_spec for a in h.addresses]
note('message', msg.defects)
out = {'attachments': [], 'names': []}
for part in msg.walk():
    note(part.get_content_type(), part.defects)
    for name, value in part.items():
        note(name, getattr(value, 'defects', []))
    if part.is_attachment():
        out['names'].append(part.get_filename() or '')
        out['attachments'].append(base64.b64encode(part.get_content()).decode())
    elif part.get_content_maintype() == 'text' and 'text' not in out:
        out['text'] = part.get_content()
        out['type'] = part.get_content_type()
out['subject'] = str(msg.get('subject', ''))
out['from'] = boxes('from')
out['to'] = boxes('to')
out['cc'] = boxes('cc')
out['receipt'] = boxes('disposition-notification-to')
out['unsent'] = msg.get_all('x-unsent', [])
out['defects'] = defects
print(json.dumps(out))
)PY";
    ReadMail m;
    QTemporaryFile file;
    // The flush matters: Python opens the file by name in its own process and would miss bytes
    // still held in the buffer.
    if (!file.open() || file.write(message) != message.size() || !file.flush()) {
        m.error = QStringLiteral("the message could not be written for the reader");
        return m;
    }
    QProcess p;
    p.start(QStringLiteral("python3"), {QStringLiteral("-c"), QString::fromUtf8(script), file.fileName()});
    // A python3 that cannot be started, one still running after 60 seconds and a script that
    // raised an exception all end here.
    if (!p.waitForFinished(60000) || p.exitCode() != 0) {
        m.error = QStringLiteral("python3: ") + QString::fromUtf8(p.readAllStandardError()) + p.errorString();
        return m;
    }
    const QJsonObject o = QJsonDocument::fromJson(p.readAllStandardOutput()).object();
    const auto texts = [&o](const char* key) {
        QStringList out;
        for (const QJsonValue& v : o.value(QLatin1String(key)).toArray()) out << v.toString();
        return out;
    };
    m.read = true;
    m.subject = o.value(QLatin1String("subject")).toString();
    m.text = o.value(QLatin1String("text")).toString();
    m.contentType = o.value(QLatin1String("type")).toString();
    m.from = texts("from");
    m.to = texts("to");
    m.cc = texts("cc");
    m.receipt = texts("receipt");
    m.unsent = texts("unsent");
    m.attachmentNames = texts("names");
    // The script sends the contents as base64 because JSON strings cannot hold arbitrary bytes.
    for (const QString& a : texts("attachments")) m.attachments << QByteArray::fromBase64(a.toLatin1());
    m.defects = texts("defects");
    // RFC 2047 holds an encoded word to 75 characters (base64 bodies hold no "=?")
    const QString headers = QString::fromLatin1(message);
    static const QRegularExpression word(QStringLiteral(R"(=\?[^?\s]+\?[bBqQ]\?[^?\s]*\?=)"));
    for (auto it = word.globalMatch(headers); it.hasNext();) {
        const QString w = it.next().captured();
        // The length includes the =? and ?= marks. Latin-1 decoding gives one character per byte,
        // so it is the length in bytes as well.
        if (w.size() > 75) m.defects << QStringLiteral("encoded word of %1 characters").arg(w.size());
    }
    return m;
}

}  // namespace kelvora::test
