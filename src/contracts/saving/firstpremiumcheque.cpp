/*
 * Builds a first-premium cheque number for two main insurers, tests the check digit of a cheque
 * number and looks up the cheque's stock state. chequeFromProposal reads the insurer's row, picks
 * the pattern and calls the matching builder once the inputs are known to be digits. chequeDigit
 * and chequeStockState hand their results to chequeDigitQuestion and chequeStockTooltip, which
 * turn them into text. The database is only read, and nothing is kept between calls.
 */
#include "contracts/saving/firstpremiumcheque.h"

#include "common/rules/checkdigit.h"
#include "contracts/saving/proposalnumber.h"
#include "db/connection.h"

namespace kelvora::contracts {

namespace {
// A value already at or above the wanted length comes back whole, never cut, so a seven-digit
// proposal number makes the cheque number one character longer.
QString balraNullazva(const QString& s, int hossz) {
    return s.size() >= hossz ? s : QString(hossz - s.size(), QLatin1Char('0')) + s;
}
}  // namespace

QString kbeChequeNumber(const QString& ajanlatszam) {
    // Proposal number 1234 gives 11303, 001234 and 00, thirteen characters before the check digit.
    const QString alap = QStringLiteral("11303") + balraNullazva(ajanlatszam, 6) + QStringLiteral("00");
    return alap + EllenorzoSzamjegy(alap);
}

QString tirChequeNumber(const QString& ugynokkod, const QString& ajanlatszam) {
    // Agent code 7 and proposal number 1234 give 007, 201, 001234 and 10, fourteen characters
    // before the check digit.
    const QString alap = balraNullazva(ugynokkod, 3) + QStringLiteral("201") + balraNullazva(ajanlatszam, 6) +
                         QStringLiteral("10");
    return alap + EllenorzoSzamjegy(alap);
}

ChequeFromProposal chequeFromProposal(db::Connection& conn, const QVariant& biztkod,
                                      const QString& ajanlatszam) {
    const db::ResultSet rs = conn.query(
        QStringLiteral("SELECT \"Főbiztosító\", UGYNOKKOD FROM Biztosit WHERE BiztKod = ? LIMIT 1"),
        {biztkod});
    // An unknown insurer, like one of another main insurer below, gives neither number nor
    // message.
    if (rs.recordCount() == 0) return {};
    const QString fobizt = rs.at(0, 0).toString();
    const bool kbe = fobizt == QLatin1String("KBE");
    const bool tir = fobizt == QLatin1String("TIR");
    if (!kbe && !tir) return {};
    // the Luhn rule reads digits only
    if (!allDigits(ajanlatszam))
        return {QString(),
                QStringLiteral("Az ajánlatszám nem csak számjegyekből áll, a csekkszám nem képezhető!")};
    if (kbe) return {kbeChequeNumber(ajanlatszam), QString()};
    const QString kod = rs.at(0, 1).toString().trimmed();
    // A NULL or blank agent code ends up here, because toString and trimmed reduce both to an
    // empty string.
    if (kod.isEmpty()) return {QString(), QStringLiteral("TIR-es ügynökkód nincs megadva!")};
    if (!allDigits(kod))
        return {QString(), QStringLiteral("A TIR-es ügynökkód nem csak számjegyekből áll, a csekkszám nem "
                                          "képezhető!")};
    return {tirChequeNumber(kod, ajanlatszam), QString()};
}

ChequeDigit chequeDigit(const QString& csekk) {
    if (csekk.isEmpty()) return ChequeDigit::Empty;
    if (!allDigits(csekk)) return ChequeDigit::NotDigits;
    // For 12345 the digit is worked out from 1234 and compared with 5.
    const QString elotte = csekk.left(csekk.size() - 1);
    return EllenorzoSzamjegy(elotte) == csekk.right(1) ? ChequeDigit::Right : ChequeDigit::Wrong;
}

std::optional<QString> chequeDigitQuestion(ChequeDigit d) {
    switch (d) {
        case ChequeDigit::Empty:
        case ChequeDigit::NotDigits:
            return QStringLiteral("Nem megfelelő karakterből áll a csekksorszám! Mégis rögzíted?");
        case ChequeDigit::Wrong:
            return QStringLiteral("Nem megfelelő csekksorszám ellenörzőszáma! Mégis rögzíted?");
        case ChequeDigit::Right:
            break;
    }
    return std::nullopt;
}

std::optional<int> chequeStockState(db::Connection& conn, const QVariant& biztkod, const QString& csekk) {
    // The stock is searched by the serial number taken out of the cheque number, not by the full
    // text.
    const auto sorszam = serialNumber(csekk);
    if (!sorszam) return std::nullopt;
    // the stock names its main insurer by its short code
    const db::ResultSet rs = conn.query(
        QStringLiteral(
            "SELECT N.\"NyÁllapot\" FROM \"Nyomtatványok\" N JOIN Biztosit B ON B.\"Főbiztosító\" = "
            "N.NyBiztosit WHERE N.\"NySzáma\" = ? AND B.BiztKod = ? AND N.NyModozat = -3 LIMIT 1"),
        {*sorszam, biztkod});
    if (rs.recordCount() == 0) return std::nullopt;
    // A NULL state reads as 0, which the tooltip shows as EGYÉB, while a cheque that is not in
    // stock stays nullopt.
    return rs.at(0, 0).toInt();
}

QString chequeStockTooltip(const std::optional<int>& allapot) {
    if (!allapot) return QStringLiteral("Ez az elsődíjas csekk nem szerepel a nyilvántartásban!");
    if (*allapot == 1) return QStringLiteral("Az elsődíjas csekk állapota 1");
    if (*allapot == 2) return QStringLiteral("Az elsődíjas csekk állapota 2");
    return QStringLiteral("Az elsődíjas csekk állapota EGYÉB");
}

}  // namespace kelvora::contracts
