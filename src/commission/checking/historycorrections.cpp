/*
 * Validates the typed corrections of a contract and writes the accepted ones to the database. Each
 * record function runs its own check first and passes that message on, so an empty result means
 * the statement was executed. The check and the write convert the same text separately, so both
 * must keep using the same helpers. Premiums and rates are inserted as new dated rows, while a
 * termination overwrites fields of the contract row itself.
 */
#include "commission/checking/historycorrections.h"

#include "common/rules/dateinput.h"
#include "common/rules/emptyvalue.h"
#include "common/rules/legacy.h"
#include "db/connection.h"
#include "db/rowversion.h"

namespace kelvora::commission::checking {

namespace {

std::optional<QDate> entryDate(const QString& text) {
    return legacy::parseDate(text.trimmed());
}

// Blank text gives no value instead of going to the numeric conversion, so an empty box differs
// from a typed 0: a blank rate is refused, a rate of 0 is accepted.
std::optional<double> entryNumber(const QString& text) {
    const QString t = text.trimmed();
    if (t.isEmpty()) return std::nullopt;
    return legacy::numericValue(t);
}

// Both ends are allowed: 0 and 100 pass, 100.5 and a missing value fail.
bool isRate(const std::optional<double>& r) {
    return r && *r >= 0 && *r <= 100;
}

}  // namespace

QString noContractMessage() {
    return QStringLiteral("Nincs kiválasztott szerződés!");
}
QString severalContractsMessage() {
    return QStringLiteral(
        "Ez a kötvényszám több szerződésen is szerepel, így nem dönthető el, melyiket kell "
        "módosítani!");
}
QString premiumRequiredMessage() {
    return QStringLiteral("Az éves díj mező kitöltése kötelező!");
}
QString ratesMessage() {
    return QStringLiteral(
        "A kötési és a folytatólagos jutalék %-ot is meg kell adni, 0 és 100 közötti számként!");
}
QString reasonRequiredMessage() {
    return QStringLiteral("A szerződés törléséhez a törlés okát is meg kell adni!");
}
QString terminationQuestion() {
    return QStringLiteral("Módosíthatom a szerződés törlésre vonatkozó adatait?");
}

std::optional<QString> checkPremium(const PremiumEntry& e) {
    if (isNullValue(e.contract)) return noContractMessage();
    const auto p = entryNumber(e.premium);
    if (!p || *p <= 0) return premiumRequiredMessage();
    if (!entryDate(e.validFrom)) return hibasDatumSzoveg();
    return std::nullopt;
}

std::optional<QString> checkRates(const RatesEntry& e) {
    if (isNullValue(e.contract)) return noContractMessage();
    if (!isRate(entryNumber(e.acquisition)) || !isRate(entryNumber(e.maintenance))) return ratesMessage();
    if (!entryDate(e.validFrom)) return hibasDatumSzoveg();
    return std::nullopt;
}

std::optional<QString> checkTermination(db::Connection& conn, const TerminationEntry& e) {
    if (isNullValue(e.contract)) return noContractMessage();
    if (!entryDate(e.date)) return hibasDatumSzoveg();
    if (!e.reason.isValid() || e.reason.isNull() || e.reason.toLongLong() <= 0)
        return reasonRequiredMessage();
    // Reached only with a positive ID, so -1 or null costs no query. An ID that is not in the
    // table gets the same message as no choice at all.
    if (conn.scalar(QStringLiteral("SELECT COUNT(*) FROM D_TorlesOkok WHERE ID = ?"), {e.reason}).toInt() ==
        0)
        return reasonRequiredMessage();
    return std::nullopt;
}

std::optional<QString> recordPremium(db::Connection& conn, const PremiumEntry& e) {
    if (auto m = checkPremium(e)) return m;
    // The dereferences depend on checkPremium having accepted these same texts; dereferencing an
    // empty optional is undefined behaviour.
    conn.execute(
        QStringLiteral("INSERT INTO SzerzodesEvesdij (SzerzID, EvesDij, ErvenyesKezdete) VALUES (?, ?, ?)"),
        {e.contract, *entryNumber(e.premium), *entryDate(e.validFrom)});
    return std::nullopt;
}

std::optional<QString> recordRates(db::Connection& conn, const RatesEntry& e) {
    if (auto m = checkRates(e)) return m;
    conn.execute(
        QStringLiteral("INSERT INTO SzerzodesJutszazalek (SzerzID, KotesiSzazalek, FenntartasiSzazalek, "
                       "ErvenyesKezdete) VALUES (?, ?, ?, ?)"),
        {e.contract, *entryNumber(e.acquisition), *entryNumber(e.maintenance), *entryDate(e.validFrom)});
    return std::nullopt;
}

std::optional<QString> recordTermination(db::Connection& conn, const TerminationEntry& e) {
    if (auto m = checkTermination(conn, e)) return m;
    // The row version fragment is spliced into the SET list as text, while the values are bound in
    // the order of the question marks: date, reason, contract.
    conn.execute(
        QStringLiteral("UPDATE szerzek SET storno = ?, TorlesOka = ?, %1 WHERE \"Szerződéssorszám\" = ?")
            .arg(db::rowVersionBump()),
        {*entryDate(e.date), e.reason, e.contract});
    return std::nullopt;
}

}  // namespace kelvora::commission::checking
