/*
 * Turns an insurer code into a main insurer's name in two steps: a fixed table leads the code to a
 * short code, and the database gives the name for it. MainInsurerNames keeps the answers, misses
 * included, so a change in the table behind it is not seen by an object that has already asked.
 */
#include "payments/cheques/insurername.h"

#include "db/connection.h"

namespace kelvora::payments {

namespace {
const QString kOther = QStringLiteral("PRAE");

// The code as compared: blanks dropped; digits as the number they give.
QString comparable(const QVariant& code) {
    // Leading zeros go with the conversion: "02" becomes "2", while "0" stays "0".
    QString t = code.toString().trimmed();
    if (t.isEmpty()) return t;
    bool digits = true;
    for (const QChar c : t) digits = digits && c >= QLatin1Char('0') && c <= QLatin1Char('9');
    if (digits) t = QString::number(t.toLongLong());
    return t;
}
}  // namespace

QString tableShortCode(const QVariant& code) {
    static const QHash<QString, QString> table = [] {
        QHash<QString, QString> t;
        const QList<QStringList> lines{{"0", "24", "GAR"}, {"1", "AHB"},  {"2", "AXA"},  {"3", "GEN"},
                                       {"4", "Pos"},       {"5", "ARG"},  {"6", "ÁB"},   {"7", "EUR"},
                                       {"8", "KBE"},       {"9", "MÁV"},  {"10", "UNI"}, {"11", "TIR"},
                                       {"14", "GTE"},      {"16", "MKB"}, {"22", "WAB"}, {"17", "SIG"},
                                       {"18", "AIM"},      {"25", "AST"}, {"71", "AXB"}, {"72", "EUB"}};
        // The last entry of a line is the short code and is inserted as a key too, so a short code
        // leads to itself; "0" and "24" share one.
        for (const QStringList& l : lines)
            for (const QString& c : l) t.insert(c, l.last());
        return t;
    }();
    return table.value(comparable(code));
}

QString MainInsurerNames::nameOf(const QString& shortCode) {
    const auto it = names_.constFind(shortCode);
    if (it != names_.constEnd()) return *it;
    const db::ResultSet rs = conn_.query(
        QStringLiteral("SELECT \"BiztosítóNeve\" FROM \"főbiztosító\" WHERE \"RövidNév\" = ? ORDER BY ID"),
        {shortCode});
    const bool held = rs.recordCount() > 0;
    const QString name = held ? rs.at(0, 0).toString() : QString();
    names_.insert(shortCode, name);
    known_.insert(shortCode, held);
    return name;
}

QString MainInsurerNames::name(const QVariant& code) {
    const QString shortCode = tableShortCode(code);
    if (!shortCode.isEmpty()) return nameOf(shortCode);
    const QString own = comparable(code);
    if (!own.isEmpty()) {
        const QString name = nameOf(own);
        // known_ is filled by the nameOf call above, and tells a held short code with an empty
        // name from one that has no row.
        if (known_.value(own)) return name;
    }
    return nameOf(kOther);
}

}  // namespace kelvora::payments
