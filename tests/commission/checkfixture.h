#pragma once

// The check tests' set-up: the commission test modules with the statement windows and the check
// block, received commission rows in closings, and the main insurer ids.

#include "commission/commissionregistration.h"
#include "commissionfixture.h"

namespace kelvora::test {

inline void registerCheckTestModules() {
    registerCommissionTestModules();
    commission::registerCommission();
}

// A closing period with its name.
inline void addClosing(int id, const QString& name) {
    ex(QStringLiteral("INSERT INTO D_Zaras_idoszakok (zaras_id, IdoszakNev) VALUES (?, ?)"), {id, name});
}

// One received row of a contract; a null closing is a row not yet distributed.
inline void addReceived(int contract, const QString& policy, const QDate& from, const QDate& to, int type,
                        double amount, const QVariant& closing = 1, double premium = 0, double rate = 0,
                        double base = 0) {
    ex(QStringLiteral(
           "INSERT INTO jutprinc (MODKOD, KTVSZAM, EVESDIJ, SZAZALEK, OSSZEG, TERHKEZD, TERHVEGE, "
           "JUTTIPUS, JUTALAP, \"SzerződésSorszáma\", zaras_id) VALUES (10, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
       {policy, premium, rate, amount, from, to, type, base, contract,
        closing.isValid() ? closing : nullInt()});
}

inline QVariant mainInsurerId(const QString& shortCode) {
    return fo().scalar(QStringLiteral("SELECT ID FROM \"főbiztosító\" WHERE \"RövidNév\" = ?"), {shortCode});
}

}  // namespace kelvora::test
