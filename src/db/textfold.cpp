/*
 * Folds text to lower case through a table filled once from Qt's own lower case, for UTF-16 and
 * for UTF-8 input. At the first character the table cannot fold, foldedText() starts over with Qt
 * on the whole text, while foldUtf8() returns false and leaves a partial result in its buffer.
 */
#include "db/textfold.h"

#include <array>

namespace kelvora::db {

namespace {

constexpr char16_t kTableEnd = 0x800;
constexpr char16_t kNotInTable = 0xFFFF;  // a character whose lower case is not one from the table

// Each character's lower case below U+0800, as Qt's QString::toLower() gives it.
const std::array<char16_t, kTableEnd>& lowerTable() {
    static const std::array<char16_t, kTableEnd> table = [] {
        std::array<char16_t, kTableEnd> t{};
        for (char16_t c = 0; c < kTableEnd; ++c) {
            const QString lower = QString(QChar(c)).toLower();
            // U+023A, for example, has the lower case U+2C65, which lies past the table, so it is
            // marked kNotInTable.
            t[c] =
                lower.size() == 1 && lower.at(0).unicode() < kTableEnd ? lower.at(0).unicode() : kNotInTable;
        }
        return t;
    }();
    return table;
}

}  // namespace

QString foldedText(const QString& text) {
    const auto& table = lowerTable();
    const char16_t* const begin = reinterpret_cast<const char16_t*>(text.constData());
    const qsizetype n = text.size();
    qsizetype first = 0;  // the first character that changes
    for (; first < n; ++first) {
        const char16_t c = begin[first];
        if (c >= kTableEnd || table[c] == kNotInTable) return text.toLower();
        if (table[c] != c) break;
    }
    if (first == n) return text;
    // The copy shares its data with `text` until out.data() detaches it, so `begin` still reads
    // the unchanged source.
    QString out = text;
    char16_t* const o = reinterpret_cast<char16_t*>(out.data());
    for (qsizetype i = first; i < n; ++i) {
        const char16_t c = begin[i];
        if (c >= kTableEnd || table[c] == kNotInTable) return text.toLower();
        o[i] = table[c];
    }
    return out;
}

bool foldUtf8(const char* text, qsizetype bytes, std::string& out) {
    const auto& table = lowerTable();
    const auto* p = reinterpret_cast<const unsigned char*>(text);
    const unsigned char* const end = p + bytes;
    out.clear();
    out.reserve(std::size_t(bytes));
    while (p < end) {
        char16_t c = *p;
        if (c >= 0x80) {
            // a two-byte character: a lead byte C2..DF and one continuation byte
            if (c < 0xC2 || c > 0xDF || end - p < 2 || (p[1] & 0xC0) != 0x80) return false;
            // Á is C3 81: (3 << 6) | 1 gives U+00C1, whose lower case U+00E1 is written below as
            // C3 A1. Lead bytes C0 and C1 were refused because they only start overlong forms.
            c = char16_t(((c & 0x1F) << 6) | (p[1] & 0x3F));
            p += 2;
        } else {
            ++p;
        }
        const char16_t lower = table[c];
        if (lower == kNotInTable) return false;
        if (lower < 0x80) {
            out += char(lower);
        } else {
            out += char(0xC0 | (lower >> 6));
            out += char(0x80 | (lower & 0x3F));
        }
    }
    return true;
}

}  // namespace kelvora::db
