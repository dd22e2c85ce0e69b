/*
 * Reads a keyed set of field values back as text or as a number, with a fixed answer for a field
 * that is missing, and builds the values a new contract starts from.
 */
#include "contracts/core/contractrecord.h"

namespace kelvora::contracts {

QString ContractRecord::szoveg(const QString& mezo) const {
    const QVariant v = ertekek_.value(mezo);
    return v.isNull() ? QString() : v.toString();
}

int ContractRecord::index(const QString& mezo) const {
    const QVariant v = ertekek_.value(mezo);
    bool ok = false;
    const int i = v.toInt(&ok);
    // Position 0 is a real choice, so a value that is missing or not a number must give -1 and not
    // toInt's 0.
    return ok ? i : -1;
}

ContractRecord ujSzerzodesAlapertek() {
    ContractRecord r;
    r.beallit(QStringLiteral("Jut1"), QStringLiteral("100"));
    r.beallit(QStringLiteral("Jut2"), QString());
    r.beallit(QStringLiteral("Jut3"), QString());
    r.beallit(QStringLiteral("JutF1"), QStringLiteral("100"));
    for (const char* m : {"ÜK1", "ÜK2", "ÜK3"}) r.beallit(QString::fromUtf8(m), QVariant());
    r.beallit(QStringLiteral("cmbFizMod"), 0);
    r.beallit(QStringLiteral("cmbFizUtem"), 1);
    r.beallit(QStringLiteral("BiztositoCB"), -1);
    r.beallit(QStringLiteral("ModozatC"), -1);
    r.beallit(QStringLiteral("Tartam"), -1);
    return r;
}

}  // namespace kelvora::contracts
