#include "imports/textparts.h"

#include <algorithm>
#include <cstring>

namespace kelvora::imports {

TextParts::TextParts(const QString& path, qsizetype partBytes)
    : file_(path), partBytes_(std::max<qsizetype>(partBytes, 1)) {
    if (!file_.open(QIODevice::ReadOnly))
        error_ = QStringLiteral("a fájl nem nyitható meg (%1)").arg(file_.errorString());
}

bool TextParts::next(TextPart& part) {
    if (!error_.isEmpty()) return false;
    QByteArray bytes = std::move(rest_);
    rest_ = QByteArray();
    qsizetype searched = 0;
    for (;;) {
        if (!atEnd_) {
            const qsizetype had = bytes.size();
            bytes.resize(had + partBytes_);
            const qint64 got = file_.read(bytes.data() + had, partBytes_);
            bytes.resize(had + std::max<qint64>(got, 0));
            if (got <= 0) atEnd_ = true;
        }
        if (atEnd_) break;  // the rest of the file is the last part
        // the part ends with the last line break read; a line longer than a part waits for its end
        const char* begin = bytes.constData();
        const char* at = begin + bytes.size();
        while (at > begin + searched && at[-1] != '\n') --at;
        if (at > begin + searched) {
            rest_ = bytes.mid(at - begin);
            bytes.truncate(at - begin);
            break;
        }
        searched = bytes.size();
    }
    if (bytes.isEmpty()) return false;
    part.linesBefore = lines_;
    lines_ += std::count(bytes.cbegin(), bytes.cend(), '\n');
    part.bytes = std::move(bytes);
    return true;
}

}  // namespace kelvora::imports
