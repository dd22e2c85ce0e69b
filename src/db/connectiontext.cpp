/*
 * Reads a connection text into an ordered list of pairs, edits that list and writes it back as
 * text. Parsing walks the text once with an index and hands each finished pair to set(), so both
 * ways of filling the list treat a repeated key alike. Writing goes through quoteValue(), whose
 * quoting is what the parser undoes. The redacted forms build a second list without the password
 * pairs and write that one, leaving the object itself unchanged.
 */
#include "db/connectiontext.h"

namespace kelvora::db {

namespace {
// Just these two spellings, in any letter case, are left out by redacted(); a further password key
// has to be added here.
bool isPasswordKey(const QString& key) {
    const QString k = key.trimmed().toLower();
    return k == QLatin1String("password") || k == QLatin1String("pwd");
}
// A message names a key only when it is one of the keys a connection text holds: anything else
// before an "=" may be a piece of a value (a password holding ";") and is never shown.
QString shownKey(const QString& key) {
    // Entries must be in lower case, because the key is lowered before the lookup; the message
    // still shows it as it was typed.
    static const QStringList known{QStringLiteral("provider"),
                                   QStringLiteral("data source"),
                                   QStringLiteral("initial catalog"),
                                   QStringLiteral("user id"),
                                   QStringLiteral("password"),
                                   QStringLiteral("pwd"),
                                   QStringLiteral("uid"),
                                   QStringLiteral("server"),
                                   QStringLiteral("database"),
                                   QStringLiteral("persist security info"),
                                   QStringLiteral("integrated security")};
    return known.contains(key.trimmed().toLower()) ? QStringLiteral("a(z) \"%1\"").arg(key.trimmed())
                                                   : QStringLiteral("egy");
}
}  // namespace

// Pairs gather in a local object, so a failed parse leaves `out` untouched. Both pointers may be
// null, and an empty text succeeds with no pairs.
bool ConnectionText::parse(const QString& text, ConnectionText* out, QString* error) {
    ConnectionText result;
    int i = 0;
    const int n = text.size();
    auto fail = [&](const QString& why) {
        if (error) *error = why;
        return false;
    };
    while (i < n) {
        // key
        int eq = -1;
        int j = i;
        while (j < n && text[j] != QLatin1Char(';') && text[j] != QLatin1Char('=')) ++j;
        const QString key = text.mid(i, j - i).trimmed();
        if (j >= n || text[j] == QLatin1Char(';')) {
            // An empty piece, as in "a=1;;b=2" or after a closing semicolon, is skipped; a piece
            // with text but no "=" fails.
            if (!key.isEmpty())
                return fail(
                    QStringLiteral("Hibás kapcsolati szöveg: egy elemből hiányzik az egyenlőségjel."));
            i = j + 1;
            continue;
        }
        eq = j;
        if (key.isEmpty()) return fail(QStringLiteral("Hibás kapcsolati szöveg: név nélküli érték."));
        // value
        int k = eq + 1;
        while (k < n && text[k] == QLatin1Char(' ')) ++k;
        QString value;
        // A quote opens a quoted value only as its first character; further on in a plain value it
        // is an ordinary character.
        if (k < n && (text[k] == QLatin1Char('"') || text[k] == QLatin1Char('\''))) {
            const QChar q = text[k];
            ++k;
            bool closed = false;
            while (k < n) {
                if (text[k] == q) {
                    // A doubled quote stands for one and does not end the value: "x""y" in double
                    // quotes is read as x"y.
                    if (k + 1 < n && text[k + 1] == q) {
                        value += q;
                        k += 2;
                        continue;
                    }
                    closed = true;
                    ++k;
                    break;
                }
                value += text[k++];
            }
            if (!closed)
                return fail(QStringLiteral("Hibás kapcsolati szöveg: lezáratlan idézőjel %1 érték végén.")
                                .arg(shownKey(key)));
            while (k < n && text[k] == QLatin1Char(' ')) ++k;
            // After the closing quote only blanks may come before the semicolon or the end of the
            // text.
            if (k < n && text[k] != QLatin1Char(';'))
                return fail(QStringLiteral("Hibás kapcsolati szöveg: fölösleges szöveg %1 érték után.")
                                .arg(shownKey(key)));
        } else {
            int end = k;
            while (end < n && text[end] != QLatin1Char(';')) ++end;
            // A plain value runs to the next semicolon, so it may hold "=": "a=b=c" gives key a
            // with value b=c.
            value = text.mid(k, end - k).trimmed();
            k = end;
        }
        result.set(key, value);
        // Steps over the semicolon; at the end of the text this passes n, which ends the loop.
        i = k + 1;
    }
    if (out) *out = result;
    return true;
}

QString ConnectionText::value(const QString& key) const {
    for (const auto& p : pairs_)
        if (p.first.compare(key, Qt::CaseInsensitive) == 0) return p.second;
    // A missing key and a stored empty value both come back empty; contains() tells them apart.
    return {};
}

bool ConnectionText::contains(const QString& key) const {
    for (const auto& p : pairs_)
        if (p.first.compare(key, Qt::CaseInsensitive) == 0) return true;
    return false;
}

void ConnectionText::set(const QString& key, const QString& value) {
    for (auto& p : pairs_)
        if (p.first.compare(key, Qt::CaseInsensitive) == 0) {
            // The pair keeps its place and its first spelling: parsing "A=1;a=2" leaves the single
            // pair A=2.
            p.second = value;
            return;
        }
    pairs_.append({key.trimmed(), value});
}

void ConnectionText::remove(const QString& key) {
    pairs_.removeIf([&](const auto& p) { return p.first.compare(key, Qt::CaseInsensitive) == 0; });
}

QString ConnectionText::quoteValue(const QString& value) {
    // Edge blanks need quotes because the parser trims a plain value.
    const bool needs = value.contains(QLatin1Char(';')) || value.contains(QLatin1Char('=')) ||
                       value.contains(QLatin1Char('"')) || value.contains(QLatin1Char('\'')) ||
                       value != value.trimmed();
    if (!needs) return value;
    QString v = value;
    // Inner double quotes must be doubled before the outer ones are added: a;"b becomes "a;""b".
    v.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + v + QLatin1Char('"');
}

QString ConnectionText::toString() const {
    QString out;
    for (const auto& p : pairs_) out += p.first + QLatin1Char('=') + quoteValue(p.second) + QLatin1Char(';');
    // Drops the semicolon after the last pair.
    if (!out.isEmpty()) out.chop(1);
    return out;
}

QString ConnectionText::redacted() const {
    ConnectionText copy;
    for (const auto& p : pairs_)
        if (!isPasswordKey(p.first)) copy.set(p.first, p.second);
    return copy.toString();
}

QString ConnectionText::redact(const QString& text) {
    ConnectionText parsed;
    // Without parsed pairs a password cannot be singled out, so none of the raw text is returned.
    if (!parse(text, &parsed, nullptr)) return QStringLiteral("(hibás kapcsolati szöveg)");
    return parsed.redacted();
}

}  // namespace kelvora::db
