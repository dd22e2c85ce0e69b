/*
 * Turns a failed database statement into the Hungarian sentence shown to the user, with the native
 * code added at its end. A QSqlError passes through the narrowest readings first (no connection, a
 * missing table or column, a missing right, the kind of a broken rule), each taking only a name or
 * a kind from the driver's text; what none of them claims is looked up by its code alone. The two
 * backends have separate tables, PostgreSQL by SQLSTATE and the embedded database by numeric
 * result code. The sentences also serve as data: a unique key's refusal is recognised by the start
 * of its description, and a text too long for its column is refused beforehand in the words the
 * server's own code would give.
 */
#include "db/drivererror.h"

#include "db/dberror.h"

#include <QHash>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>

namespace kelvora::db {

namespace {

// The code goes after the sentence, never before it: isUniqueRefusal() compares the start of a
// finished description. An empty code adds no parentheses.
QString withCode(const QString& text, const QString& code) {
    return code.isEmpty() ? text : text + QStringLiteral(" (hibakód: %1)").arg(code);
}

// PostgreSQL: by SQLSTATE, the exact code first, then its class (the first two characters).
QString postgres(const QString& state) {
    // Built once, at the first call, and shared by all later ones; the lost connection text is
    // copied into it then.
    static const QHash<QString, QString> exact{
        {QStringLiteral("22001"),
         QStringLiteral("Egy szöveg hosszabb annál, amit az adatbázis mezője tárolni tud.")},
        {QStringLiteral("22003"),
         QStringLiteral("Egy szám kívül esik azon, amit az adatbázis mezője tárolni tud.")},
        {QStringLiteral("23502"), QStringLiteral("Egy kötelező adat hiányzik.")},
        {QStringLiteral("23503"),
         QStringLiteral("Az adat egy másik, nem létező adatra hivatkozik, vagy más adat hivatkozik rá.")},
        {QStringLiteral("23505"), QStringLiteral("Ilyen kulcsú adat már szerepel az adatbázisban.")},
        {QStringLiteral("40001"),
         QStringLiteral(
             "Egy másik munkaállomás egyszerre módosította ugyanezt az adatot; a műveletet meg kell "
             "ismételni.")},
        {QStringLiteral("40P01"),
         QStringLiteral(
             "Egy másik munkaállomás egyszerre módosította ugyanezt az adatot; a műveletet meg kell "
             "ismételni.")},
        {QStringLiteral("55P03"), QStringLiteral("Az adatot egy másik munkaállomás zárolja.")},
        {QStringLiteral("57014"), QStringLiteral("Az adatbázis-művelet túllépte az időkorlátot.")},
        {QStringLiteral("28P01"),
         QStringLiteral("Az adatbázis elutasította a bejelentkezést (hibás jelszó).")},
        {QStringLiteral("3D000"), QStringLiteral("Nem létező adatbázis.")},
        {QStringLiteral("42501"), QStringLiteral("Az SQL felhasználónak nincs joga a művelethez.")},
        {QStringLiteral("57P01"), lostConnectionText()},
        {QStringLiteral("57P02"), lostConnectionText()},
        {QStringLiteral("57P03"), QStringLiteral("Az adatbázis-kiszolgáló most nem fogad kapcsolatot.")},
    };
    // The exact entry must win over its class: 23505 gives the sentence about an existing key,
    // while 23514, which has no entry, goes on to class 23 and gives the general one about a
    // broken rule.
    if (const auto it = exact.constFind(state); it != exact.constEnd()) return it.value();
    // A state shorter than two characters, the empty one among them, matches no class and ends at
    // the general sentence.
    const QString cls = state.left(2);
    if (cls == QLatin1String("08")) return lostConnectionText();
    if (cls == QLatin1String("22"))
        return QStringLiteral("Hibás adat: az adatbázis nem tudta tárolni az értéket.");
    if (cls == QLatin1String("23")) return QStringLiteral("Az adat sérti az adatbázis egy szabályát.");
    if (cls == QLatin1String("28")) return QStringLiteral("Az adatbázis elutasította a bejelentkezést.");
    if (cls == QLatin1String("42"))
        return QStringLiteral("Az adatbázis-utasítás hibás, vagy egy tábla, mező nem létezik.");
    if (cls == QLatin1String("53"))
        return QStringLiteral("Az adatbázis-kiszolgálónak elfogyott az erőforrása.");
    return QStringLiteral("Az adatbázis hibát jelzett.");
}

// SQLite: by result code (the extended code's low byte is the primary code).
QString embedded(const QString& code) {
    // A code that is not a whole number, such as an empty one, cannot be looked up and gets the
    // general sentence.
    bool ok = false;
    const int extended = code.toInt(&ok);
    if (!ok) return QStringLiteral("Az adatbázis hibát jelzett.");
    // The whole code is tried before its low byte, because the byte loses the kind of the rule:
    // 2067 is 8 * 256 + 19 and 787 is 3 * 256 + 19, so both would end as a plain 19 below.
    switch (extended) {
        case 1299:  // SQLITE_CONSTRAINT_NOTNULL
            return QStringLiteral("Egy kötelező adat hiányzik.");
        case 1555:  // SQLITE_CONSTRAINT_PRIMARYKEY
        case 2067:  // SQLITE_CONSTRAINT_UNIQUE
            return QStringLiteral("Ilyen kulcsú adat már szerepel az adatbázisban.");
        case 787:  // SQLITE_CONSTRAINT_FOREIGNKEY
            return QStringLiteral(
                "Az adat egy másik, nem létező adatra hivatkozik, vagy más adat hivatkozik rá.");
        default:
            break;
    }
    // Extended codes without a case above fall back to their primary code: 261 is 256 + 5 and so
    // reads as busy.
    switch (extended & 0xff) {
        case 5:  // SQLITE_BUSY
        case 6:  // SQLITE_LOCKED
            return QStringLiteral(
                "Az adatbázist egy másik munkaállomás zárolja; a műveletet meg kell ismételni.");
        case 8:  // SQLITE_READONLY
            return QStringLiteral("Az adatbázis csak olvasható.");
        case 10:  // SQLITE_IOERR
        case 13:  // SQLITE_FULL
            return QStringLiteral("Az adatbázis fájlja nem írható (lemezhiba vagy betelt a lemez).");
        case 11:  // SQLITE_CORRUPT
        case 26:  // SQLITE_NOTADB
            return QStringLiteral("Az adatbázis fájlja sérült.");
        case 14:  // SQLITE_CANTOPEN
            return QStringLiteral("Az adatbázis fájlja nem nyitható meg.");
        case 18:  // SQLITE_TOOBIG
            return QStringLiteral("Egy érték nagyobb annál, amit az adatbázis tárolni tud.");
        case 19:  // SQLITE_CONSTRAINT
            return QStringLiteral("Az adat sérti az adatbázis egy szabályát.");
        case 20:  // SQLITE_MISMATCH
            return QStringLiteral("Hibás adat: az adatbázis nem tudta tárolni az értéket.");
        case 1:  // SQLITE_ERROR: a statement the schema does not fit
            return QStringLiteral("Az adatbázis-utasítás hibás, vagy egy tábla, mező nem létezik.");
        default:
            return QStringLiteral("Az adatbázis hibát jelzett.");
    }
}

}  // namespace

bool isUniqueRefusal(const DbError& failure) {
    const QString code = failure.nativeCode().trimmed();
    if (code == QLatin1String("23505") || code == QLatin1String("2067") || code == QLatin1String("1555"))
        return true;
    // the embedded driver's primary code alone: the kind is in the description made from its text
    return code == QLatin1String("19") && failure.description().startsWith(embedded(QStringLiteral("2067")));
}

QString lostConnectionText() {
    return QStringLiteral(
        "Megszakadt a kapcsolat az adatbázis-kiszolgálóval. A művelet nem történt meg (amit már elküldött, "
        "visszavonódott), meg kell ismételni.");
}

std::optional<QString> textRefusal(Backend backend, const QString& text, int length) {
    // A length of zero or less means no limit is checked.
    if (backend != Backend::PostgreSQL || length <= 0) return std::nullopt;
    // Only the spaces at the end are left out; a tab or a line break there still counts. For a
    // length of 4, "alma" followed by three spaces ends at 4 and is accepted.
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1) == QLatin1Char(' ')) --end;
    if (end <= length) return std::nullopt;  // no more characters than UTF-16 units
    // the server counts characters: a pair of surrogates is one
    qsizetype characters = 0;
    // Counting every unit but the low surrogates counts each pair once: four letters and one emoji
    // are 6 units but 5 characters, so they fit a length of 5.
    for (qsizetype i = 0; i < end; ++i)
        if (!text.at(i).isLowSurrogate()) ++characters;
    if (characters <= length) return std::nullopt;
    // Going through the code gives the same sentence and code as the server's own refusal of the
    // text.
    return driverErrorDescription(backend, QStringLiteral("22001"));
}

QString driverErrorDescription(Backend backend, const QString& nativeCode) {
    const QString code = nativeCode.trimmed();
    const QString text = backend == Backend::PostgreSQL ? postgres(code) : embedded(code);
    return withCode(text, code);
}

namespace {
// A table or column the statement names that the database does not have: the name, taken from
// the driver's fixed wording (an identifier of the statement, never a stored value).
QString missingObject(Backend backend, const QString& code, const QString& text) {
    // The name runs to the next white space, so one written with its schema is taken whole.
    static const QRegularExpression embeddedTable(QStringLiteral("no such table: ([^\\s]+)"));
    static const QRegularExpression embeddedColumn(
        QStringLiteral("(?:no such column: |has no column named )([^\\s]+)"));
    // The first match counts: in a message about a column of a relation the column stands first,
    // and its name is the one taken.
    static const QRegularExpression serverName(QStringLiteral("(?:relation|column) \"([^\"]+)\""));
    QRegularExpressionMatch m;
    if (backend == Backend::SQLite) {
        // An empty result means the error is of another kind, and the caller goes on to its next
        // reading.
        if (code != QLatin1String("1")) return {};
        if ((m = embeddedTable.match(text)).hasMatch())
            return QStringLiteral("Nem létező tábla: %1.").arg(m.captured(1));
        if ((m = embeddedColumn.match(text)).hasMatch())
            return QStringLiteral("Nem létező mező: %1.").arg(m.captured(1));
        return {};
    }
    if (code != QLatin1String("42P01") && code != QLatin1String("42703")) return {};
    m = serverName.match(text);
    // The code alone decides between table and column; the text gives only the name, so wording
    // the pattern does not fit still yields a sentence, with "?" for the name.
    const QString name = m.hasMatch() ? m.captured(1) : QStringLiteral("?");
    return code == QLatin1String("42P01") ? QStringLiteral("Nem létező tábla: %1.").arg(name)
                                          : QStringLiteral("Nem létező mező: %1.").arg(name);
}
// A right the server's login lacks (42501): the object it was refused on, taken from the server's
// fixed wording (a schema's, a table's name, never a stored value). The server's role set-up, not
// the statement, is at fault, so the user is told which right is missing.
QString missingRight(const QString& code, const QString& text) {
    if (code != QLatin1String("42501")) return {};
    // Each word this pattern can capture needs its entry in `kinds` below; without one the
    // sentence would show an empty kind. "permission denied for table orders" gives "tábla:
    // orders".
    static const QRegularExpression denied(
        QStringLiteral("permission denied for (schema|table|relation|sequence|function|view|database) "
                       "\"?([^\"\\s]+)\"?"));
    // The kind is matched but not captured here, so the name is group 1, not group 2 as above.
    static const QRegularExpression owner(
        QStringLiteral("must be owner of (?:table|relation|schema|sequence|function|view|index) "
                       "\"?([^\"\\s]+)\"?"));
    static const QHash<QString, QString> kinds{
        {QStringLiteral("schema"), QStringLiteral("séma")},
        {QStringLiteral("table"), QStringLiteral("tábla")},
        {QStringLiteral("relation"), QStringLiteral("tábla")},
        {QStringLiteral("sequence"), QStringLiteral("sorszámgenerátor")},
        {QStringLiteral("function"), QStringLiteral("függvény")},
        {QStringLiteral("view"), QStringLiteral("nézet")},
        {QStringLiteral("database"), QStringLiteral("adatbázis")},
    };
    QRegularExpressionMatch m;
    if ((m = denied.match(text)).hasMatch())
        return QStringLiteral("Az SQL felhasználónak nincs joga a művelethez (%1: %2).")
            .arg(kinds.value(m.captured(1)), m.captured(2));
    if ((m = owner.match(text)).hasMatch())
        return QStringLiteral("A műveletet csak a(z) %1 tulajdonosa végezheti el, az SQL felhasználó nem az.")
            .arg(m.captured(1));
    // Never empty for 42501, so a refused right of a QSqlError is always answered here and does
    // not reach the table of postgres().
    return QStringLiteral("Az SQL felhasználónak nincs joga a művelethez.");
}
}  // namespace

QString driverErrorDescription(Backend backend, const QSqlError& error) {
    // Without a code only the error's type tells that the connection itself failed, so this has to
    // come before the test for an empty code. A connection error that has a code is described by
    // it below.
    if (error.type() == QSqlError::ConnectionError && error.nativeErrorCode().trimmed().isEmpty())
        return backend == Backend::PostgreSQL
                   ? QStringLiteral("Az adatbázis-kiszolgáló nem érhető el, vagy elutasította a kapcsolatot.")
                   : QStringLiteral("Az adatbázis fájlja nem nyitható meg.");
    const QString code = error.nativeErrorCode().trimmed();
    if (code.isEmpty()) return QStringLiteral("Az adatbázis-művelet nem sikerült.");
    if (const QString missing = missingObject(backend, code, error.databaseText()); !missing.isEmpty())
        return withCode(missing, code);
    if (backend == Backend::PostgreSQL)
        if (const QString right = missingRight(code, error.databaseText()); !right.isEmpty())
            return withCode(right, code);
    if (backend == Backend::SQLite && code == QLatin1String("19")) {
        // The embedded driver gives the primary code only; its message names the rule's kind
        // in a fixed form ("UNIQUE constraint failed: ..."), read here for the kind alone.
        const QString t = error.databaseText();
        const auto kind = [&t](const char* words) {
            return t.contains(QLatin1String(words), Qt::CaseInsensitive);
        };
        // The sentence is looked up by the extended code, but the code shown stays the driver's
        // 19; isUniqueRefusal() relies on this pairing.
        if (kind("UNIQUE constraint") || kind("PRIMARY KEY constraint"))
            return withCode(embedded(QStringLiteral("2067")), code);
        if (kind("NOT NULL constraint")) return withCode(embedded(QStringLiteral("1299")), code);
        if (kind("FOREIGN KEY constraint")) return withCode(embedded(QStringLiteral("787")), code);
    }
    // Reached also by a 19 whose message names none of these kinds, such as a CHECK constraint,
    // which then gets the general sentence about a broken rule.
    return driverErrorDescription(backend, code);
}

QString driverErrorDescription(const QSqlQuery& query) {
    // A query with no driver, or with one other than PostgreSQL's, is read as the embedded
    // database's. The error is the query's last one, so ask before the query runs again.
    const bool server = query.driver() && query.driver()->dbmsType() == QSqlDriver::PostgreSQL;
    return driverErrorDescription(server ? Backend::PostgreSQL : Backend::SQLite, query.lastError());
}

}  // namespace kelvora::db
