#include "db/utf8text.h"

#include <QStringEncoder>

namespace kelvora::db {

namespace {

// Unit by unit: a surrogate without its pair becomes U+FFFD.
bool utf8ByUnits(QStringView text, std::string& out) {
    const qsizetype n = text.size();
    // at most three bytes for each UTF-16 unit (a pair's four bytes stand for two units)
    out.resize(std::size_t(n) * 3);
    char* const begin = out.data();
    char* o = begin;
    const char16_t* p = text.utf16();
    bool paired = true;
    for (qsizetype i = 0; i < n; ++i) {
        char32_t c = p[i];
        if (c < 0x80) {
            *o++ = char(c);
            continue;
        }
        if (c >= 0xD800 && c <= 0xDFFF) {
            if (c <= 0xDBFF && i + 1 < n && p[i + 1] >= 0xDC00 && p[i + 1] <= 0xDFFF) {
                c = 0x10000 + ((c - 0xD800) << 10) + (p[++i] - 0xDC00);
            } else {
                c = 0xFFFD;
                paired = false;
            }
        }
        if (c < 0x800) {
            *o++ = char(0xC0 | (c >> 6));
        } else if (c < 0x10000) {
            *o++ = char(0xE0 | (c >> 12));
            *o++ = char(0x80 | ((c >> 6) & 0x3F));
        } else {
            *o++ = char(0xF0 | (c >> 18));
            *o++ = char(0x80 | ((c >> 12) & 0x3F));
            *o++ = char(0x80 | ((c >> 6) & 0x3F));
        }
        *o++ = char(0x80 | (c & 0x3F));
    }
    out.resize(std::size_t(o - begin));
    return paired;
}

}  // namespace

bool utf8Into(QStringView text, std::string& out) {
    // Qt's encoder takes runs of plain letters many at a time; a text it finds a fault in is
    // written again unit by unit, which marks the fault as this function always has
    QStringEncoder encoder(QStringEncoder::Utf8, QStringConverter::Flag::Stateless);
    out.resize(std::size_t(encoder.requiredSpace(text.size())));
    char* const end = encoder.appendToBuffer(out.data(), text);
    if (encoder.hasError()) return utf8ByUnits(text, out);
    out.resize(std::size_t(end - out.data()));
    return true;
}

}  // namespace kelvora::db
