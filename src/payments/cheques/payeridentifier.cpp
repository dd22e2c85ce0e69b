/*
 * Checks a payer identifier, reads its parts and supplies the pieces from which a form's
 * identifier is put together. Validation goes from length to digits to the check digit, and each
 * step relies on the one before it. The functions that cut out positions or name a mode do not
 * validate, so a caller that needs a sound identifier runs the validation first.
 */
#include "payments/cheques/payeridentifier.h"

#include "common/rules/checkdigit.h"

#include <QHash>

namespace kelvora::payments {

namespace {
// Compares with '0' to '9' instead of using QChar::isDigit, which would also accept the decimal
// digits of other scripts.
bool allDigits(const QString& s) {
    for (const QChar c : s)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
    return true;
}
}  // namespace

std::optional<QChar> payerCheckDigit(const QString& digits) {
    if (!allDigits(digits)) return std::nullopt;
    return EllenorzoSzamjegy(digits).at(0);
}

QString wrongLengthText() {
    return QStringLiteral(
        "Nem megfelelő befizetőazonosító! A befizetőazonosítónak 13 karakter hosszúnak kell lenni.");
}

QString wrongCheckDigitText() {
    return QStringLiteral("Hibás ellenőrzőszám a befizetőazonosítóban.");
}

QString payerIdentifierProblem(const QString& identifier) {
    // The length goes first because at(12) below needs a thirteenth character to exist.
    if (identifier.size() != kPayerIdentifierLength) return wrongLengthText();
    if (!allDigits(identifier)) return wrongCheckDigitText();
    // Only digits get this far, so the optional holds a value and the comparison is between two
    // characters.
    if (payerCheckDigit(identifier.left(12)) != identifier.at(12)) return wrongCheckDigitText();
    return {};
}

bool isValidPayerIdentifier(const QString& identifier) {
    return payerIdentifierProblem(identifier).isEmpty();
}

// The four-character prefixes are tested before the first digit; the other way round, "1999" would
// come out as IssuedForm and "3999" as SecondOnline.
PayerFamily payerFamily(const QString& identifier) {
    if (identifier.startsWith(QLatin1String("1999")) || identifier.startsWith(QLatin1String("3999")))
        return PayerFamily::PremiumNotice;
    // An empty identifier becomes a null character, which matches no case and ends as Unknown.
    switch ((identifier.isEmpty() ? QChar() : identifier.at(0)).unicode()) {
        case '1':
            return PayerFamily::IssuedForm;
        case '2':
            return PayerFamily::FirstOnline;
        case '3':
            return PayerFamily::SecondOnline;
        case '4':
            return PayerFamily::TariffService;
        default:
            return PayerFamily::Unknown;
    }
}

QString insurerDigits(const QString& identifier) {
    return identifier.mid(1, 2);
}

QString modeDigits(const QString& identifier) {
    return identifier.mid(3, 2);
}

// In 1060100012345 the seven characters from index 5 are 0001234, so the result is 1234. Text that
// is not a number gives 0, the same as a missing serial.
qint64 payerSerial(const QString& identifier) {
    return identifier.mid(5, 7).toLongLong();
}

QString ownModeName(const QString& mode) {
    if (mode == QLatin1String("01")) return QStringLiteral("casco");
    if (mode == QLatin1String("02")) return QStringLiteral("GFB");
    if (mode == QLatin1String("03")) return QStringLiteral("lakás");
    return QStringLiteral("hibás");
}

// The same digits mean something else than in ownModeName: "01" is GFB here and casco there. The
// family therefore has to be known before a mode is named.
QString tariffModeName(const QString& mode) {
    if (mode == QLatin1String("01")) return QStringLiteral("GFB");
    if (mode == QLatin1String("02")) return QStringLiteral("CASCO");
    if (mode == QLatin1String("03")) return QStringLiteral("Lakás");
    return QStringLiteral("ismeretlen");
}

// Case and surrounding spaces in the short code do not matter. GAR and OTP share "00", GEN and GPR
// share "03", so the digits cannot be turned back into one short code.
std::optional<QString> formInsurerDigits(const QString& shortCode) {
    static const QHash<QString, QString> digits{
        {QStringLiteral("GAR"), QStringLiteral("00")}, {QStringLiteral("OTP"), QStringLiteral("00")},
        {QStringLiteral("AHB"), QStringLiteral("01")}, {QStringLiteral("AXA"), QStringLiteral("02")},
        {QStringLiteral("GEN"), QStringLiteral("03")}, {QStringLiteral("GPR"), QStringLiteral("03")},
        {QStringLiteral("ÁB"), QStringLiteral("06")},  {QStringLiteral("EUR"), QStringLiteral("07")},
        {QStringLiteral("UNI"), QStringLiteral("10")}};
    const auto it = digits.constFind(shortCode.trimmed().toUpper());
    if (it == digits.constEnd()) return std::nullopt;
    return *it;
}

std::optional<QString> formModeDigits(int mainModeCode) {
    if (mainModeCode == 21) return QStringLiteral("01");
    if (mainModeCode == 22) return QStringLiteral("02");
    return std::nullopt;
}

// The caller answers for passing exactly twelve digits; neither the count nor the content is
// tested here.
QString withCheckDigit(const QString& twelveDigits) {
    return twelveDigits + EllenorzoSzamjegy(twelveDigits);
}

}  // namespace kelvora::payments
