#pragma once

// The corrections of a contract from the check windows: a new annual premium or new commission
// rates from a given day, and the termination date with its reason. Each entry is checked before
// anything is written; a rejected entry gets its message and nothing is stored.

#include <QString>
#include <QVariant>
#include <optional>

namespace kelvora::db {
class Connection;
}

namespace kelvora::commission::checking {

// The texts of the block's boxes as typed.
struct PremiumEntry {
    QVariant contract;  // the contract in view; null when none
    QString premium;    // ÉvesDíj
    QString validFrom;  // txtEvesDijErv, "yyyy.mm.dd"
};
struct RatesEntry {
    QVariant contract;
    QString acquisition;  // KotesiSzazalek
    QString maintenance;  // FenntartasiSzazalek
    QString validFrom;    // txtJutSzazErv
};
struct TerminationEntry {
    QVariant contract;
    QString date;     // txtSztornoDatum
    QVariant reason;  // the ID of the reason chosen in cmbTorlesOka; null or -1 when none
};

// The message of a rejected entry, or nothing when it may be written.
std::optional<QString> checkPremium(const PremiumEntry& e);
std::optional<QString> checkRates(const RatesEntry& e);
std::optional<QString> checkTermination(db::Connection& conn, const TerminationEntry& e);

// Check, then write (one statement each); the message of a rejected entry, else nothing.
std::optional<QString> recordPremium(db::Connection& conn, const PremiumEntry& e);
std::optional<QString> recordRates(db::Connection& conn, const RatesEntry& e);
std::optional<QString> recordTermination(db::Connection& conn, const TerminationEntry& e);

// The question asked before a termination is written.
QString terminationQuestion();

// The messages.
QString noContractMessage();        // "Nincs kiválasztott szerződés!"
QString severalContractsMessage();  // a policy number several contracts carry
QString premiumRequiredMessage();   // "Az éves díj mező kitöltése kötelező!"
QString ratesMessage();
QString reasonRequiredMessage();

}  // namespace kelvora::commission::checking
