#include "imports/textlines.h"

namespace kelvora::imports {

TextLines::TextLines(const QString& path, const QByteArray& codePage)
    : file_(path), decoder_(codePage.constData()) {
    if (!decoder_.isValid()) {
        error_ = QStringLiteral("ismeretlen kódlap: %1").arg(QString::fromLatin1(codePage));
        return;
    }
    if (!file_.open(QIODevice::ReadOnly))
        error_ = QStringLiteral("a fájl nem nyitható meg (%1)").arg(file_.errorString());
}

std::optional<QString> TextLines::next() {
    if (!error_.isEmpty() || !file_.isOpen()) return std::nullopt;
    // readLine() gives at least the line break of an empty line, so nothing read means the end
    // (atEnd() would ask the file system once per line).
    QByteArray bytes = file_.readLine();
    if (bytes.isEmpty()) return std::nullopt;
    if (bytes.endsWith('\n')) bytes.chop(1);
    if (bytes.endsWith('\r')) bytes.chop(1);
    ++line_;
    return decoder_.decode(bytes);
}

}  // namespace kelvora::imports
