/*
 * Cuts a byte buffer into lines and turns the bytes of each into text. The in-memory constructor
 * starts with atEnd_ set, so the same nextBytes serves both kinds of input without going to the
 * file. next() decodes a line before it asks for another, because nextBytes hands out a pointer
 * into buffer_, which a later call may move. A bad code page or a file that does not open sets
 * error_, and next() then gives nothing.
 */
#include "imports/textlines.h"

#include <QHash>
#include <cstring>
#include <memory>
#include <mutex>

namespace kelvora::imports {

namespace {
constexpr qsizetype kBlock = 1 << 16;

// Decodes each byte alone, then all 256 in one run, and gives a table only when both agree. In
// UTF-8, for example, a lead byte alone gives no finished character of its own, so such a code
// page ends as nullopt and is left to the decoder.
std::optional<TextLines::ByteTable> tableOf(const QByteArray& codePage) {
    QStringDecoder one(codePage.constData());
    if (!one.isValid()) return std::nullopt;
    TextLines::ByteTable table{};
    QByteArray all(256, '\0');
    for (int b = 0; b < 256; ++b) {
        one.resetState();
        const QString c = one.decode(QByteArray(1, char(b)));
        if (c.size() != 1) return std::nullopt;
        table[b] = c[0].unicode();
        all[b] = char(b);
    }
    // a code page that reads a byte otherwise after another one is none of these
    QStringDecoder whole(codePage.constData());
    const QString text = whole.decode(all);
    if (text.size() != 256) return std::nullopt;
    for (int b = 0; b < 256; ++b)
        if (text[b].unicode() != table[b]) return std::nullopt;
    return table;
}
}  // namespace

const TextLines::ByteTable* TextLines::singleByteTable(const QByteArray& codePage) {
    static std::mutex mutex;
    static QHash<QByteArray, std::shared_ptr<const std::optional<ByteTable>>> tables;
    std::lock_guard lock(mutex);
    // The refusal of a code page is kept too, so it is tried only once. The shared_ptr keeps a
    // table at its address when the hash grows, which the pointers held by TextLines objects on
    // other threads rely on.
    auto& t = tables[codePage.toLower()];
    if (!t) t = std::make_shared<const std::optional<ByteTable>>(tableOf(codePage));
    return *t ? &**t : nullptr;
}

TextLines::TextLines(const QString& path, const QByteArray& codePage)
    : file_(path), decoder_(codePage.constData()) {
    if (!decoder_.isValid()) {
        error_ = QStringLiteral("ismeretlen kódlap: %1").arg(QString::fromLatin1(codePage));
        return;
    }
    table_ = singleByteTable(codePage);
    if (!file_.open(QIODevice::ReadOnly))
        error_ = QStringLiteral("a fájl nem nyitható meg (%1)").arg(file_.errorString());
}

TextLines::TextLines(const QByteArray& bytes, qint64 linesBefore, const QByteArray& codePage)
    : decoder_(codePage.constData()), line_(linesBefore), buffer_(bytes), atEnd_(true), inMemory_(true) {
    if (!decoder_.isValid())
        error_ = QStringLiteral("ismeretlen kódlap: %1").arg(QString::fromLatin1(codePage));
    else
        table_ = singleByteTable(codePage);
}

// The next line's bytes, its line break left out; false at the end of the file.
bool TextLines::nextBytes(const char*& bytes, qsizetype& size) {
    // Where the search for the line break goes on: after a further block is read, only the new
    // bytes are searched, so a long line is not scanned again from its start.
    qsizetype searched = at_;
    for (;;) {
        const char* from = buffer_.constData() + searched;
        const void* lf = std::memchr(from, '\n', size_t(buffer_.size() - searched));
        if (lf) {
            const qsizetype end = static_cast<const char*>(lf) - buffer_.constData();
            bytes = buffer_.constData() + at_;
            size = end - at_;
            at_ = end + 1;
            break;
        }
        if (atEnd_) {
            // A file that ends with a line break gives no extra empty line after it.
            if (at_ == buffer_.size()) return false;
            // the last line, without a line break
            bytes = buffer_.constData() + at_;
            size = buffer_.size() - at_;
            at_ = buffer_.size();
            break;
        }
        // The rest of the block moves to the front, and the next block is read behind it.
        buffer_.remove(0, at_);
        searched = buffer_.size();
        at_ = 0;
        buffer_.resize(searched + kBlock);
        const qint64 got = file_.read(buffer_.data() + searched, kBlock);
        buffer_.resize(searched + std::max<qint64>(got, 0));
        if (got <= 0) atEnd_ = true;
    }
    // One CR is taken off, also from a last line without LF: "ab\r\ncd" gives "ab" and then "cd".
    if (size > 0 && bytes[size - 1] == '\r') --size;
    ++line_;
    return true;
}

bool TextLines::next(QString& line) {
    if (!error_.isEmpty() || (!file_.isOpen() && !inMemory_)) return false;
    const char* bytes = nullptr;
    qsizetype size = 0;
    if (!nextBytes(bytes, size)) return false;
    if (!table_) {
        line = decoder_.decode(QByteArrayView(bytes, size));
        return true;
    }
    // an empty line is an empty text, as the decoder gives it
    if (line.isNull() || !line.isDetached()) line = QString(QLatin1Char(' '));
    line.resize(size);
    char16_t* out = reinterpret_cast<char16_t*>(line.data());
    const ByteTable& t = *table_;
    for (qsizetype i = 0; i < size; ++i) out[i] = t[static_cast<unsigned char>(bytes[i])];
    return true;
}

std::optional<QString> TextLines::next() {
    QString line;
    if (!next(line)) return std::nullopt;
    return line;
}

}  // namespace kelvora::imports
