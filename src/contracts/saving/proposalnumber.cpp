/*
 * Turns a proposal number into two answers: the policy number it gives under the chosen mode, and
 * the state of its form in the stationery stock. For the first, policyNumberRule reads the mode's
 * row and policyNumberFromProposal then works on text alone, so one rule can serve many numbers.
 * The second reads the text as a serial, then looks for a form of that serial under the insurer's
 * main code and the mode's MODTIP. The database is only read here.
 */
#include "contracts/saving/proposalnumber.h"

#include "common/rules/checkdigit.h"
#include "common/rules/legacy.h"
#include "contracts/saving/newcontractlookups.h"
#include "db/connection.h"

#include <cmath>

namespace kelvora::contracts {

bool allDigits(const QString& text) {
    if (text.isEmpty()) return false;
    for (QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
    return true;
}

// A fraction such as "12.5" gives nothing. The 9.0e15 bound stays below 2^53, up to which a double
// holds each whole number exactly, so the cast to qint64 neither rounds nor overflows.
std::optional<qint64> serialNumber(const QString& text) {
    const auto v = legacy::numericValue(text);
    if (!v || *v != std::floor(*v) || std::fabs(*v) > 9.0e15) return std::nullopt;
    return qint64(*v);
}

std::optional<PolicyNumberRule> policyNumberRule(db::Connection& conn, const QVariant& modkod) {
    // A negative code counts as no mode chosen, like null, and costs no query.
    if (modkod.isNull() || modkod.toInt() < 0) return std::nullopt;
    const db::ResultSet rs = conn.query(
        QStringLiteral(
            "SELECT MODktvszelotag, MODktvszutotag, COALESCE(LUHNkell, 0) FROM Modozat WHERE ModKod = ? "
            "LIMIT 1"),
        {modkod});
    if (rs.recordCount() == 0) return std::nullopt;
    return PolicyNumberRule{rs.at(0, 0).toString(), rs.at(0, 1).toString(), rs.at(0, 2).toInt() == 1};
}

QString policyNumberFromProposal(const std::optional<PolicyNumberRule>& rule, const QString& ajanlatszam) {
    if (!rule) return ajanlatszam;
    // Prefix "12", number "345" and suffix "6" give "123456", and the check digit is worked out
    // over all six digits. With prefix "A" the result stays "A3456" plus nothing more when the
    // number is "345".
    QString szam = rule->prefix + ajanlatszam + rule->suffix;
    // the check digit only for a number the Luhn rule can read
    if (rule->checkDigit && allDigits(szam)) szam += EllenorzoSzamjegy(szam);
    return szam;
}

std::optional<StockMark> proposalStockMark(db::Connection& conn, const QVariant& biztkod,
                                           const QVariant& modkod, const QString& ajanlatszam) {
    if (!legacy::isNumeric(ajanlatszam)) return std::nullopt;
    const auto sorszam = serialNumber(ajanlatszam);
    // Text that is no number has already left without a mark; a number that cannot be a serial,
    // such as 12.5, is reported as not in stock.
    if (!sorszam) return StockMark::NotInStock;
    const QString fobizt = fobiztositoKod(conn, biztkod);
    const db::ResultSet tip =
        conn.query(QStringLiteral("SELECT MODTIP FROM Modozat WHERE ModKod = ? LIMIT 1"), {modkod});
    // An unknown mode or a null MODTIP becomes -1, so the search still runs and finds a form only
    // if its type carries -1.
    const int fomod = tip.recordCount() && !tip.at(0, 0).isNull() ? tip.at(0, 0).toInt() : -1;
    const db::ResultSet rs = conn.query(
        QStringLiteral("SELECT N.\"NyÜzletkötő\", N.\"NyÁllapot\" FROM \"Nyomtatványok\" N JOIN "
                       "\"Nyomtatványtipusok\" T ON N.NyModozat = T.\"AjKód\" WHERE T.AjTipus = ? AND "
                       "T.AjBiztosit = ? AND CAST(N.\"NySzáma\" AS BIGINT) = ? LIMIT 1"),
        {fomod, fobizt, *sorszam});
    if (rs.recordCount() == 0) return StockMark::NotInStock;
    // A null state reads as 0 and so falls under OtherState.
    return rs.at(0, 1).toInt() == 2 ? StockMark::Issued : StockMark::OtherState;
}

}  // namespace kelvora::contracts
