/*
 * Provides text functions to SQLite: folding, an order key, a Soundex code and the comparison of
 * two such codes. Each SQL function answers null for a null argument, otherwise reads its text,
 * calls the plain C++ function and hands the result back as a copy. registerSqliteTextFunctions()
 * ties them to one connection, so it has to run on each connection whose statements use them.
 */
#include "db/textfunctions.h"

#include "db/dialect.h"
#include "db/textfold.h"

#include <sqlite3.h>
#include <string>

namespace kelvora::db {

namespace {
// Expects an upper-case letter. Two results are not digits of the code: '0' adds nothing but ends
// a run of equal codes, while 'h' is skipped and leaves the run open.
char soundexDigit(QChar c) {
    switch (c.toLatin1()) {
        case 'B':
        case 'F':
        case 'P':
        case 'V':
            return '1';
        case 'C':
        case 'G':
        case 'J':
        case 'K':
        case 'Q':
        case 'S':
        case 'X':
        case 'Z':
            return '2';
        case 'D':
        case 'T':
            return '3';
        case 'L':
            return '4';
        case 'M':
        case 'N':
            return '5';
        case 'R':
            return '6';
        case 'H':
        case 'W':
            return 'h';
        default:
            return '0';  // vowels and Y
    }
}

// Only capitals count, so the caller must turn the text to upper case first.
bool isAsciiLetter(QChar c) {
    return (c >= QLatin1Char('A') && c <= QLatin1Char('Z'));
}

QString argText(sqlite3_value* v) {
    const void* p = sqlite3_value_text16(v);
    if (!p) return {};
    // The byte count is read after sqlite3_value_text16(), because that call may convert the value
    // and change its length. Halving it gives UTF-16 units.
    return QString::fromUtf16(static_cast<const char16_t*>(p), sqlite3_value_bytes16(v) / 2);
}

void setText(sqlite3_context* ctx, const QString& s) {
    // SQLITE_TRANSIENT makes SQLite copy the text at once, which is needed because the callers
    // pass temporaries.
    sqlite3_result_text16(ctx, s.utf16(), int(s.size() * 2), SQLITE_TRANSIENT);
}

// Reads its text in the database's own UTF-8 and folds it there where the text allows
// (foldUtf8()), else through Qt as the other functions do.
void huFoldFunc(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    // The buffer keeps its capacity from row to row, and each thread has its own.
    thread_local std::string folded;
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
    if (text && foldUtf8(text, sqlite3_value_bytes(argv[0]), folded)) {
        sqlite3_result_text(ctx, folded.data(), int(folded.size()), SQLITE_TRANSIENT);
        return;
    }
    setText(ctx, foldText(argText(argv[0])));
}

void huOrderFunc(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    setText(ctx, orderKey(argText(argv[0])));
}

void soundexFunc(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    setText(ctx, soundexCode(argText(argv[0])));
}

void differenceFunc(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    sqlite3_result_int(ctx, soundexDifference(argText(argv[0]), argText(argv[1])));
}
}  // namespace

QString soundexLetters(const QString& text) {
    static const QString accented = QString::fromUtf8(kSoundexAccented);
    static const QString plain = QString::fromUtf8(kSoundexPlain);
    QString out = text;
    for (QChar& c : out) {
        // The two lists are matched by position, so they must stay equally long and in the same
        // order. A letter that is not listed stays as it is.
        const int i = int(accented.indexOf(c));
        if (i >= 0) c = plain[i];
    }
    return out;
}

// Tymczak gives T522: M adds 5, C adds 2, Z repeats 2 and is left out, the vowel A resets the run,
// and K adds 2 again. In Ashcraft the H is skipped, so S and C count once and the code is A261.
// Shorter codes are filled with zeros to four characters.
QString soundexCode(const QString& text) {
    const QString up = soundexLetters(text).toUpper();
    int i = 0;
    while (i < up.size() && !isAsciiLetter(up[i])) ++i;
    if (i >= up.size()) return {};
    QString code(up[i]);
    char last = soundexDigit(up[i]);
    for (++i; i < up.size() && code.size() < 4; ++i) {
        const QChar c = up[i];
        if (!isAsciiLetter(c)) continue;
        const char d = soundexDigit(c);
        if (d == 'h') continue;  // H and W keep the previous code
        if (d != '0' && d != last) code += QLatin1Char(d);
        last = d;
    }
    while (code.size() < 4) code += QLatin1Char('0');
    return code;
}

int soundexDifference(const QString& a, const QString& b) {
    const QString sa = soundexCode(a);
    const QString sb = soundexCode(b);
    // Two texts without letters do not count as equal. Past this check both codes have exactly
    // four characters, so the loop can index them. Smith and Smythe are both S530 and give 4.
    if (sa.isEmpty() || sb.isEmpty()) return 0;
    int n = 0;
    for (int i = 0; i < 4; ++i)
        if (sa[i] == sb[i]) ++n;
    return n;
}

void registerSqliteTextFunctions(const QVariant& nativeHandle) {
    if (!nativeHandle.isValid() || qstrcmp(nativeHandle.typeName(), "sqlite3*") != 0) return;
    // The variant stores the pointer itself, so constData() is the address of that pointer.
    sqlite3* h = *static_cast<sqlite3* const*>(nativeHandle.constData());
    if (!h) return;
    const int flags = SQLITE_UTF16 | SQLITE_DETERMINISTIC;
    // hu_fold is registered for UTF-8 because huFoldFunc reads its argument in that encoding; the
    // others read UTF-16. SQLITE_DETERMINISTIC promises the same result for the same input, so
    // none of these functions may come to depend on changing state.
    sqlite3_create_function_v2(h, "hu_fold", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, huFoldFunc,
                               nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(h, "hu_order", 1, flags, nullptr, huOrderFunc, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(h, "soundex", 1, flags, nullptr, soundexFunc, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(h, "difference", 2, flags, nullptr, differenceFunc, nullptr, nullptr, nullptr);
}

}  // namespace kelvora::db
