// The Format patterns of the old runtime, always with the Hungarian separators.

#include "common/rules/legacy.h"

#include "common/rules/legacy_p.h"

#include <QList>
#include <cmath>

namespace kelvora::legacy {

namespace {

const QChar kDecimalComma = QLatin1Char(',');
const QChar kGroupBlank = QLatin1Char(' ');

// Splits a pattern at the ';' that stand outside quotes and escapes.
QStringList sections(const QString& pattern) {
    QStringList out;
    QString current;
    bool quoted = false;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern[i];
        if (c == QLatin1Char('"')) quoted = !quoted;
        if (!quoted && c == QLatin1Char('\\') && i + 1 < pattern.size()) {
            // The backslash is kept along with its character, because tokenizeNumber reads the
            // same text again and would otherwise take an escaped ';', '0' or '#' for its plain
            // meaning.
            current += c;
            current += pattern[++i];
            continue;
        }
        if (!quoted && c == QLatin1Char(';')) {
            out << current;
            current.clear();
            continue;
        }
        current += c;
    }
    out << current;
    return out;
}

// ---- Numbers ----------------------------------------------------------------------------------

struct Token {
    // Zero and Hash differ only where the number has no digit for the place: Zero then shows "0"
    // and Hash shows nothing. In the fraction this concerns trailing zeros.
    enum Kind { Zero, Hash, Point, Comma, Percent, Literal } kind;
    // Filled for Literal alone; the other kinds are fully told by `kind`.
    QString text;
    bool isDigit() const { return kind == Zero || kind == Hash; }
};

QList<Token> tokenizeNumber(const QString& section) {
    QList<Token> out;
    bool pointSeen = false;
    for (qsizetype i = 0; i < section.size(); ++i) {
        const QChar c = section[i];
        if (c == QLatin1Char('"')) {
            // An unclosed quote runs to the end of the section. Leaving i on the closing quote
            // lets the loop's own step pass over it.
            const qsizetype end = section.indexOf(QLatin1Char('"'), i + 1);
            const qsizetype stop = end < 0 ? section.size() : end;
            out.append(Token{Token::Literal, section.mid(i + 1, stop - i - 1)});
            i = stop;
        } else if (c == QLatin1Char('\\')) {
            if (i + 1 < section.size()) out.append(Token{Token::Literal, QString(section[++i])});
        } else if (c == QLatin1Char('0')) {
            out.append(Token{Token::Zero, {}});
        } else if (c == QLatin1Char('#')) {
            out.append(Token{Token::Hash, {}});
        } else if (c == QLatin1Char('.') && !pointSeen) {
            pointSeen = true;
            out.append(Token{Token::Point, {}});
        } else if (c == QLatin1Char(',')) {
            out.append(Token{Token::Comma, {}});
        } else if (c == QLatin1Char('%')) {
            out.append(Token{Token::Percent, {}});
        } else {
            out.append(Token{Token::Literal, QString(c)});
        }
    }
    return out;
}

// A piece of the integer part on its way to the output. Digits are stored one to a chunk and
// flagged, so that grouping can count them without being misled by literals standing among them.
struct Chunk {
    QString text;
    bool digit = false;
};

// Lays out a non-negative number by one section. The tokens are split at the decimal point, the
// number is scaled and rounded once to the places the section has, then the integer digits are set
// against their placeholders from the right and the fraction digits from the left. `withSign` asks
// for a minus in front, which the caller wants when a negative number falls back on the first
// section.
QString formatNumberSection(double absValue, const QString& section, bool withSign) {
    const QList<Token> tokens = tokenizeNumber(section);
    // Without a point this stays at the token count, so the whole section counts as integer part
    // and the loops over the fraction do not run.
    qsizetype point = tokens.size();
    for (qsizetype i = 0; i < tokens.size(); ++i)
        if (tokens[i].kind == Token::Point) {
            point = i;
            break;
        }

    // Integer placeholders, grouping and scaling commas.
    qsizetype firstDigit = -1, lastDigit = -1;
    for (qsizetype i = 0; i < point; ++i)
        if (tokens[i].isDigit()) {
            if (firstDigit < 0) firstDigit = i;
            lastDigit = i;
        }
    bool grouping = false;
    int scaling = 0, percents = 0, fractionPlaces = 0;
    for (qsizetype i = 0; i < tokens.size(); ++i) {
        if (tokens[i].kind == Token::Percent) ++percents;
        if (i > point && tokens[i].isDigit()) ++fractionPlaces;
        // A comma counts only after the first integer placeholder. Between placeholders it turns
        // grouping on, however many there are; after the last one, each divides by 1000. "#,##0,"
        // has one of each kind and shows 1234567 as "1 235".
        if (i < point && tokens[i].kind == Token::Comma && firstDigit >= 0 && i > firstDigit) {
            if (i < lastDigit)
                grouping = true;
            else
                ++scaling;
        }
    }

    // Scaling has to come before rounding, since the places are those of the number as shown:
    // 0.125 under "0.0%" becomes 12.5 and gives "12,5%", where rounding first would lose a digit.
    // Each % sign multiplies again.
    double v = absValue;
    for (int k = 0; k < percents; ++k) v *= 100.0;
    for (int k = 0; k < scaling; ++k) v /= 1000.0;
    const detail::DecimalDigits digits = detail::roundDecimal(v, fractionPlaces, detail::Tie::AwayFromZero);

    // Integer part: digits fill the placeholders from the right; the leftmost takes any surplus.
    QList<qsizetype> placeholders;
    for (qsizetype i = 0; i < point; ++i)
        if (tokens[i].isDigit()) placeholders << i;
    QList<Chunk> chunks;
    bool digitShown = false;
    auto addDigits = [&](const QString& ds) {
        for (QChar d : ds) chunks.append(Chunk{QString(d), true});
        if (!ds.isEmpty()) digitShown = true;
    };
    const qsizetype digitCount = digits.integer.size();
    for (qsizetype i = 0; i < point; ++i) {
        const Token& t = tokens[i];
        if (t.isDigit()) {
            // Example: 12345 under "0-00" has five digits for three placeholders. The first is 2
            // from the right, so `at` is 2 and it takes "123"; the others take "4" and "5", giving
            // "123-45". With 7 the first two have a negative `at` and show zeros: "0-07".
            const qsizetype fromRight = placeholders.size() - 1 - placeholders.indexOf(i);
            const qsizetype at = digitCount - 1 - fromRight;  // digit index for this placeholder
            if (i == firstDigit && at >= 0)
                addDigits(digits.integer.left(at + 1));
            else if (at >= 0)
                addDigits(QString(digits.integer[at]));
            else if (t.kind == Token::Zero)
                addDigits(QStringLiteral("0"));
        } else if (t.kind == Token::Literal || t.kind == Token::Percent) {
            const QString text = t.kind == Token::Percent ? QStringLiteral("%") : t.text;
            // Literals before the first or after the last integer placeholder show regardless of
            // the digits; those in between wait for a digit to their left, so unused leading
            // groups leave no stray separators.
            const bool between = firstDigit >= 0 && i > firstDigit && i < lastDigit;
            if (!between || digitShown) chunks.append(Chunk{text, false});
        }
    }
    if (placeholders.isEmpty() && !digits.integer.isEmpty()) {
        // No integer placeholder: the whole part still shows, where the decimal point stands.
        addDigits(digits.integer);
    }
    if (grouping) {
        int total = 0;
        for (const Chunk& p : chunks)
            if (p.digit) ++total;
        QList<Chunk> grouped;
        int seen = 0;
        for (const Chunk& p : chunks) {
            if (p.digit) {
                // A blank goes before a digit when the digits still to come, this one included,
                // are a multiple of three. With seven digits that is before the second and the
                // fifth: "1 234 567". Zeros put in by the pattern count as digits too.
                if (seen > 0 && (total - seen) % 3 == 0) grouped.append(Chunk{QString(kGroupBlank), false});
                ++seen;
            }
            grouped.append(p);
        }
        chunks = grouped;
    }

    // Fraction part: optional (#) places drop their trailing zeros.
    QList<bool> shown(tokens.size(), true);
    {
        // Walks back from the last fraction digit, with f following the digit that belongs to
        // token i, and stops at the first 0 placeholder or non-zero digit. 1.5 under "0.0##" has
        // the fraction "500": both # places are dropped and "1,5" remains.
        qsizetype f = digits.fraction.size() - 1;
        for (qsizetype i = tokens.size() - 1; i > point; --i) {
            if (!tokens[i].isDigit()) continue;
            if (tokens[i].kind == Token::Hash && digits.fraction[f] == QLatin1Char('0')) {
                shown[i] = false;
                --f;
            } else {
                break;
            }
        }
    }
    QString fraction;
    bool fractionDigitShown = false;
    qsizetype f = 0;
    for (qsizetype i = point + 1; i < tokens.size(); ++i) {
        const Token& t = tokens[i];
        if (t.isDigit()) {
            if (shown[i]) {
                fraction += digits.fraction[f];
                fractionDigitShown = true;
            }
            // f moves on for hidden places as well, so that it stays in step with the
            // placeholders.
            ++f;
        } else if (t.kind == Token::Literal) {
            fraction += t.text;
        } else if (t.kind == Token::Percent) {
            fraction += QLatin1Char('%');
        }
    }

    QString out;
    for (const Chunk& p : chunks) out += p.text;
    // The comma depends on a fraction digit being shown, not on the point in the pattern: 5 under
    // "0.## Ft" gives "5 Ft", with the literal kept and no comma.
    if (point < tokens.size() && fractionDigitShown) out += kDecimalComma;
    out += fraction;
    // The sign is judged on the rounded digits, so -0.004 under "0.00" gives "0,00" and not
    // "-0,00".
    if (withSign && !digits.isZero()) out.prepend(QLatin1Char('-'));
    return out;
}

// ---- Dates ------------------------------------------------------------------------------------

struct DateToken {
    // Kept in lower case, so later comparisons need not look at case.
    QChar letter;  // y m d h n s, or null for a literal
    // The length of the run of the same letter, which picks the form: "d" 5, "dd" 05, "ddd" and
    // "dddd" the day's name.
    int count = 0;
    QString text;
};

bool isDateLetter(QChar c) {
    return QStringLiteral("ymdhns").contains(c.toLower());
}

QList<DateToken> tokenizeDate(const QString& pattern) {
    QList<DateToken> out;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern[i];
        if (c == QLatin1Char('"')) {
            const qsizetype end = pattern.indexOf(QLatin1Char('"'), i + 1);
            const qsizetype stop = end < 0 ? pattern.size() : end;
            out.append(DateToken{QChar(), 0, pattern.mid(i + 1, stop - i - 1)});
            i = stop;
        } else if (c == QLatin1Char('\\')) {
            if (i + 1 < pattern.size()) out.append(DateToken{QChar(), 0, QString(pattern[++i])});
        } else if (isDateLetter(c)) {
            const QChar letter = c.toLower();
            int count = 1;
            // The run is joined without regard to case, so "Yyyy" is one token of four.
            while (i + 1 < pattern.size() && pattern[i + 1].toLower() == letter) {
                ++count;
                ++i;
            }
            out.append(DateToken{letter, count, {}});
        } else {
            out.append(DateToken{QChar(), 0, QString(c)});
        }
    }
    return out;
}

// A pattern with date letters and no digit placeholder; "#,##0 db" stays a number pattern.
bool isDatePattern(const QString& pattern) {
    bool letters = false;
    for (const DateToken& t : tokenizeDate(pattern)) {
        // tokenizeDate has no notion of digit placeholders and passes an unquoted 0 or # on as a
        // literal of one character, which is what the comparison below looks for.
        if (!t.letter.isNull())
            letters = true;
        else if (t.text == QLatin1String("0") || t.text == QLatin1String("#"))
            return false;
    }
    return letters;
}

QString two(int v) {
    return QString::number(v).rightJustified(2, QLatin1Char('0'));
}

// Writes a date token by token; an invalid value gives the empty text. The meaning of an m depends
// on its neighbours, so the tokens are all read before any is written.
QString formatDateTime(const QDateTime& value, const QString& pattern) {
    if (!value.isValid()) return {};
    const QDate d = value.date();
    const QTime t = value.time();
    const QList<DateToken> tokens = tokenizeDate(pattern);
    QString out;
    for (qsizetype i = 0; i < tokens.size(); ++i) {
        const DateToken& tok = tokens[i];
        const QChar l = tok.letter;
        if (l.isNull()) {
            out += tok.text;
        } else if (l == QLatin1Char('y')) {
            if (tok.count >= 4)
                out += QString::number(d.year()).rightJustified(4, QLatin1Char('0'));
            else if (tok.count >= 2)
                out += two(d.year() % 100);
            else
                out += QString::number(d.dayOfYear());
        } else if (l == QLatin1Char('m')) {
            // Minutes right after an hour or right before seconds; the month otherwise.
            bool minute = false;
            // Literals are stepped over, so only the nearest date letter on each side decides. In
            // "yyyy.mm.dd hh:mm" the first mm has y before it and d after it and is the month; the
            // second has h before it and is the minute. In "mm:ss" the seconds after it decide.
            for (qsizetype j = i - 1; j >= 0; --j)
                if (!tokens[j].letter.isNull()) {
                    minute = tokens[j].letter == QLatin1Char('h');
                    break;
                }
            for (qsizetype j = i + 1; j < tokens.size() && !minute; ++j)
                if (!tokens[j].letter.isNull()) {
                    minute = tokens[j].letter == QLatin1Char('s');
                    break;
                }
            // Three or more letters mean a month's name even beside an hour, as minutes have no
            // such form.
            if (minute && tok.count <= 2)
                out += tok.count == 2 ? two(t.minute()) : QString::number(t.minute());
            else if (tok.count >= 4)
                out += monthName(d.month());
            else if (tok.count == 3)
                out += monthName(d.month(), true);
            else
                out += tok.count == 2 ? two(d.month()) : QString::number(d.month());
        } else if (l == QLatin1Char('d')) {
            if (tok.count >= 5)
                out += shortDateText(d);
            else if (tok.count == 4)
                out += dayName(d.dayOfWeek());
            else if (tok.count == 3)
                out += dayName(d.dayOfWeek(), true);
            else
                out += tok.count == 2 ? two(d.day()) : QString::number(d.day());
        } else {
            // Only h, n and s get here, the other letters having been handled above. Hours run
            // from 0 to 23.
            const int v = l == QLatin1Char('h') ? t.hour() : l == QLatin1Char('n') ? t.minute() : t.second();
            out += tok.count >= 2 ? two(v) : QString::number(v);
        }
    }
    return out;
}

// The whole part counts days from serialEpoch and the fraction is the share of a day of 86400000
// milliseconds: 1.5 is noon on the day after the epoch.
QDateTime fromSerial(double serial) {
    const double days = std::floor(serial);
    const auto msecs = static_cast<int>(std::llround((serial - days) * 86400000.0));
    return QDateTime(detail::serialEpoch().addDays(static_cast<qint64>(days)), QTime(0, 0).addMSecs(msecs));
}

}  // namespace

QString format(double value, const QString& pattern) {
    if (pattern.isEmpty()) return generalText(value);
    // Placed before the pattern is looked at, so that NaN and infinities reach neither the integer
    // casts of fromSerial nor the digit rounding.
    if (std::isnan(value) || std::isinf(value)) return generalText(value);  // throws
    if (isDatePattern(pattern)) return formatDateTime(fromSerial(value), pattern);
    const QStringList parts = sections(pattern);
    // A section of its own gets the number without sign and must show the minus itself: -5 under
    // "0.00;(0.00)" gives "(5,00)". When that section is missing or empty, the first one is used
    // with a minus in front.
    if (value < 0 && parts.size() >= 2 && !parts[1].isEmpty())
        return formatNumberSection(-value, parts[1], false);
    // Tested on the exact value: 0.001 under a pattern with three sections still uses the first
    // one, even if it rounds to zero there.
    if (value == 0 && parts.size() >= 3 && !parts[2].isEmpty())
        return formatNumberSection(0.0, parts[2], false);
    return formatNumberSection(std::fabs(value), parts[0], value < 0);
}

QString format(const QDate& value, const QString& pattern) {
    if (!value.isValid()) return {};
    if (pattern.isEmpty()) return shortDateText(value);
    return formatDateTime(QDateTime(value, QTime(0, 0)), pattern);
}

QString format(const QDateTime& value, const QString& pattern) {
    if (!value.isValid()) return {};
    if (pattern.isEmpty()) {
        const QTime t = value.time();
        // Midnight counts as a date without a time, so the time is left out then.
        return shortDateText(value.date()) +
               (t == QTime(0, 0) ? QString() : t.toString(QStringLiteral(" HH:mm:ss")));
    }
    return formatDateTime(value, pattern);
}

QString format(const QVariant& value, const QString& pattern) {
    if (!value.isValid() || value.isNull()) return {};
    switch (value.typeId()) {
        case QMetaType::QDate:
            return format(value.toDate(), pattern);
        case QMetaType::QDateTime:
            return format(value.toDateTime(), pattern);
        case QMetaType::QTime:
            // A bare time is set on the epoch day, where the old serial numbers place a time
            // without a date.
            return format(QDateTime(detail::serialEpoch(), value.toTime()), pattern);
        case QMetaType::QString:
        case QMetaType::QByteArray: {
            const QString text = value.toString();
            if (pattern.isEmpty()) return text;
            if (isDatePattern(pattern)) {
                // Only the separated forms are read here, so a text of digits such as "20240305"
                // comes back unchanged under a date pattern.
                if (const auto dt = parseDateTime(text)) return format(*dt, pattern);
                return text;
            }
            if (const auto v = numericValue(text)) return format(*v, pattern);
            return text;
        }
        default:
            break;
    }
    if (isNumeric(value)) return format(toDouble(value), pattern);
    return value.toString();
}

}  // namespace kelvora::legacy
