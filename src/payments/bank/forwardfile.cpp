/*
 * Builds the rows of the K&H forward file for one outgoing bank item and hands them to the list
 * export. Control starts in writeForwardFile: forwardRows reads the item's forwarded premiums, and
 * forwardColumns turns each into twelve values whose position carries their meaning. When no row
 * comes back, a message built by nothingToForwardText is shown and no file is written. The
 * database is only read here.
 */
#include "payments/bank/forwardfile.h"

#include "common/rules/legacy.h"
#include "common/rules/prompt.h"
#include "db/connection.h"

namespace kelvora::payments {

namespace {

// Cutting before padding makes the result exactly `width` characters long, whatever the length of
// the text.
QString fixed(const QString& text, int width) {
    return text.left(width).leftJustified(width, QLatin1Char(' '));
}

QString cellText(const QVariant& v) {
    return v.isNull() ? QString() : v.toString();
}

}  // namespace

QVector<QVariant> forwardColumns(const ForwardedPremium& p, const QString& prefix) {
    // Only the last eight characters count, filled with zeros from the left: "1234567890" gives
    // "34567890" and "123" gives "00000123".
    const QString policy = p.policy.trimmed().right(8).rightJustified(8, QLatin1Char('0'));
    const QString address = p.postcode + QLatin1Char(' ') + p.town + QStringLiteral(", ") + p.street;
    // The two zeros appended are the decimals of a whole forint amount: 12500 becomes "1250000",
    // then "000000001250000" at 15 digits.
    const QString amount =
        (QString::number(p.amount) + QStringLiteral("00")).rightJustified(15, QLatin1Char('0'));
    // The order must match the column names set in forwardRows. A missing payment date becomes
    // eight blanks, the width of a yyyyMMdd date.
    return {QStringLiteral("11/") + policy,
            QString(),
            QString(),
            p.mode == QLatin1String("GFB") ? QStringLiteral("GFB") : QStringLiteral("CSU"),
            p.plate.toUpper(),
            fixed(p.cheque, 17),
            QStringLiteral("99990101"),
            prefix.left(5),
            fixed(p.holder, 35),
            fixed(address, 35),
            p.paid.isValid() ? p.paid.toString(QStringLiteral("yyyyMMdd")) : QStringLiteral("        "),
            amount};
}

ListRows forwardRows(db::Connection& conn, qint64 item, const QString& prefix) {
    const db::ResultSet rs = conn.query(
        QStringLiteral(
            "SELECT KtvSzam, Modozat, Rendszam, CsekkAzon, SzerzodoNeve, SzerzCimIrszam, SzerzCimVaros, "
            "SzerzCimUtca, BefizetesDatum, elutaltosszeg FROM D_tovabbutalasok WHERE Felad = ? AND "
            "Biztosito = ? ORDER BY ID"),
        {item, kForwardInsurer});
    ListRows out;
    out.columns = {QStringLiteral("SzerzodesAzon"),  QStringLiteral("SajatID"),
                   QStringLiteral("azonositovege"),  QStringLiteral("Termekkod"),
                   QStringLiteral("Rendszam"),       QStringLiteral("Csekkazon"),
                   QStringLiteral("kotesnapja"),     QStringLiteral("reszletezofajlneve"),
                   QStringLiteral("BefizetoNeve"),   QStringLiteral("BefizetoCime"),
                   QStringLiteral("BefizetesDatum"), QStringLiteral("Osszeg")};
    for (const auto& r : rs.rows()) {
        // The braces fill the struct by position, so the first eight selected columns must stay in
        // the order of the text fields of ForwardedPremium.
        ForwardedPremium p{cellText(r[0]), cellText(r[1]), cellText(r[2]), cellText(r[3]),
                           cellText(r[4]), cellText(r[5]), cellText(r[6]), cellText(r[7])};
        p.paid = r[8].toDate();
        // Rounded to whole forints here, because forwardColumns appends the decimals as fixed
        // zeros.
        p.amount = qint64(legacy::roundHalfUp(r[9].toDouble()));
        out.rows.append(forwardColumns(p, prefix));
    }
    return out;
}

QString nothingToForwardText(db::Connection& conn, qint64 item) {
    QString text = QStringLiteral("Nincs átadandó adat!\nBiztosító: ") + kForwardInsurer;
    const db::ResultSet rs =
        item < 0
            ? db::ResultSet()
            : conn.query(
                  QStringLiteral("SELECT K.kivonat, T.Sorszam, T.Erteknap FROM D_BankSzamlaDijszedeshez T "
                                 "LEFT JOIN D_Bank_Kivonat K ON K.ID = T.Szamlaszam WHERE T.ID = ?"),
                  {item});
    // Covers both a negative key, for which no query is run, and a key that finds no item.
    if (rs.recordCount() < 1) return text + QStringLiteral("\nNincs kiválasztott tétel.");
    const auto& r = rs.rows().first();
    return text + QStringLiteral("\nTétel: a(z) %1 kivonat %2. tétele, értéknap: %3")
                      .arg(cellText(r[0]).trimmed(), cellText(r[1]), legacy::dateText(r[2].toDate()));
}

QString writeForwardFile(db::Connection& conn, qint64 item, const QString& prefix) {
    const ListRows rows = forwardRows(conn, item, prefix);
    if (rows.rowCount() < 1) {
        showMessage(nothingToForwardText(conn, item));
        return {};
    }
    return writeListFile(rows, QStringLiteral("KHfeladas"));
}

}  // namespace kelvora::payments
