/*
 * Builds what the new-contract store tests feed to a save and counts what the save leaves behind.
 * teljesRekord fills the editor record, ujSzerzodes wraps it with the load mode and mode type, and
 * kornyezet supplies the connection, the user code, a fixed day and the outside calls, which note
 * their arguments in a KulsoNaplo. A test saves with these and compares mentettDarabok before and
 * after to see which tables gained rows.
 */
#pragma once

// Fixtures of the new-contract store tests: a new contract as the editor holds it after its
// checks, with every field of the store filled, and counts of what a save writes.

#include "commission/commissionregistration.h"
#include "commission/entry/entryregistration.h"
#include "contractfixture.h"
#include "contracts/saving/contractstore.h"

#include <QDate>

namespace kelvora::test {

inline void registerStoreModules() {
    registerContractModules();
    commission::registerCommission();
    commission::registerCommissionEntry();
}

// Deleting first makes the call work whether or not the setting exists and leaves one row for the
// ID. The other columns of D_Set are not carried over, so a Megjegyzés stored earlier for the same
// ID is gone afterwards.
inline void beallitas(db::Connection& c, int id, const QVariant& ertek) {
    c.execute(QStringLiteral("DELETE FROM D_Set WHERE ID = ?"), {id});
    c.execute(QStringLiteral("INSERT INTO D_Set (ID, Ertek) VALUES (?, ?)"), {id, ertek});
}

// A casco contract of client 1 with three agents in the slots: every field of the store typed.
inline contracts::ContractRecord teljesRekord(const QString& kotvenyszam = QStringLiteral("K-900")) {
    contracts::ContractRecord r;
    // The field names hold accented letters, so they are read as UTF-8; reading them as Latin-1
    // would give other keys, and the values would not land in the fields meant.
    auto s = [&](const char* m, const QVariant& v) { r.beallit(QString::fromUtf8(m), v); };
    s("ModozatC", 501);
    s("Kötvényszám", kotvenyszam);
    s("Ajánlatszám", QStringLiteral("7701"));
    s("EDCsekk", QStringLiteral("CS-9"));
    s("Kezdete", QStringLiteral("2026.03.01"));
    // Amounts are typed the way a user types them, with a decimal comma and, in BiztÖsszeg, a
    // group space: "1 234,50" has to be understood as 1234.5.
    s("ÉvesDíj", QStringLiteral("210"));
    s("BefDíj", QStringLiteral("52,5"));
    s("BiztositoCB", 1);
    s("BiztÖsszeg", QStringLiteral("1 234,50"));
    s("Szerződő", 1);
    s("Biztosított", 2);
    s("cmbFizMod", 1);
    s("cmbFizUtem", 1);
    s("ÜK1", 11);
    // The three Jut shares add up to 60 + 30 + 10 = 100 and the three JutF shares to 50 + 40 + 10
    // = 100. Change them together to keep both sums.
    s("Jut1", QStringLiteral("60"));
    s("ÜK2", 12);
    s("Jut2", QStringLiteral("30"));
    s("ÜK3", 13);
    s("Jut3", QStringLiteral("10"));
    s("JutF1", QStringLiteral("50"));
    s("JutF2", QStringLiteral("40"));
    s("JutF3", QStringLiteral("10"));
    s("Rendszám", QStringLiteral("ABC123"));
    s("Tartam", 2);
    // The apostrophes are deliberate: text spliced into an SQL statement would break on them,
    // while a bound value is stored unchanged.
    s("Melléklet", QStringLiteral("Megjegyzés 'idézőjellel'"));
    s("SajátDíj", 1);
    s("DíjszKezd", QStringLiteral("2026.04.01"));
    s("LízingAz", QStringLiteral("LZ-1"));
    s("Alvázszám", QStringLiteral("WVW111"));
    s("JutJog", QStringLiteral("2026.03.02"));
    s("Lejár", QStringLiteral("2027.03.01"));
    s("Önrész", QStringLiteral("10"));
    s("ÖnrészFt", QStringLiteral("100"));
    s("Finansz", 4);
    s("FileName", QStringLiteral("F-123"));
    s("txtLizingFIkezd", QStringLiteral("2026.01.01"));
    s("txtLizingFIvege", QStringLiteral("2029.12.31"));
    s("txtNyugtaSzam", QStringLiteral("NY-5"));
    s("txtSorszam", QString());
    s("CmbÉvford", 1);
    s("txtEvfordulo", QStringLiteral("2026.03.01"));
    s("MABISZdij", QStringLiteral("15"));
    s("DijRendezveIg", QStringLiteral("2026.06.30"));
    s("AktualisFizUtemSzDij", QStringLiteral("52,5"));
    s("BMbesorolas", QStringLiteral("B10"));
    s("CmbJutTípus", 1);
    s("Chck", 1);
    for (const char* m : {"CmbHitelCél", "CmbKamatPer", "CmbKamatTípus", "CmbLTPTípus", "CmbBiztTípus",
                          "CmbValuta", "CmbHitelValuta"})
        s(m, -1);
    s("txtKockVisHelye", QStringLiteral("Budapest"));
    s("ChkJutment", 1);
    s("txtKarPerEv", QStringLiteral("2"));
    s("txtUgyintezesiDij", QStringLiteral("1500"));
    s("AlairasDatum", QStringLiteral("2026.02.20"));
    s("LeadasDatum", QStringLiteral("2026.02.21"));
    s("txtEBekuldes", QStringLiteral("2026.02.22"));
    s("txtPapirErkezett", QStringLiteral("2026.02.23"));
    s("txtFenykepErkezett", QStringLiteral("2026.02.24"));
    s("chkSMSjut", 1);
    s("cmbNyiltkozat", 1);
    return r;
}

// Only the policy number varies, so a test that needs two different contracts passes its own
// number for at least one of them.
inline contracts::UjSzerzodes ujSzerzodes(const QString& kotvenyszam = QStringLiteral("K-900")) {
    contracts::UjSzerzodes sz;
    sz.rekord = teljesRekord(kotvenyszam);
    sz.betoltesMod = contracts::mod::Biztositas;
    sz.modTipus = 22;
    return sz;
}

// Outside calls that only record what they were given.
struct KulsoNaplo {
    // One entry is "prefix|number|flag", the flag being 1 or 0: prefix k9, number 123 and true
    // give "k9|123|1".
    QStringList tarifa;
    QList<QStringList> feladas;
    QList<qint32> fax;
};
// The context keeps the address of the connection and the lambdas keep the log pointer, so both
// must outlive it. Without a log the outside calls are accepted and dropped.
inline contracts::NewContractStoreContext kornyezet(db::Connection& c, KulsoNaplo* naplo = nullptr) {
    contracts::NewContractStoreContext k;
    k.fo = &c;
    k.felhasznaloKod = 77;
    k.ma = QDate(2026, 2, 25);
    k.szolgaltatasok.tarifaStatusz = [naplo](db::Connection&, const QString& szam, const QString& elotag,
                                             bool jutment) {
        if (naplo)
            naplo->tarifa << elotag + QLatin1Char('|') + szam + QLatin1Char('|') + QString::number(jutment);
    };
    k.szolgaltatasok.feladas = [naplo](const QStringList& p) {
        if (naplo) naplo->feladas << p;
    };
    k.szolgaltatasok.faxIktatas = [naplo](qint32 kulcs) {
        if (naplo) naplo->fax << kulcs;
    };
    return k;
}

inline int darab(db::Connection& c, const char* tabla) {
    return c
        .scalar(
            QStringLiteral("SELECT COUNT(*) FROM %1").arg(db::Schema::quoteIdent(QString::fromUtf8(tabla))))
        .toInt();
}

// Everything a new-contract save writes, counted.
inline QList<int> mentettDarabok(db::Connection& c) {
    // The result is compared by position: the five tables in the order listed, then the forms in
    // state 6. Reordering it changes what the expected lists mean.
    QList<int> out;
    for (const char* t : {"szerzek", "d_szerznyilatkozat", "jutprinc", "d_szerzuzkot", "D_SzerzMellekletek"})
        out << darab(c, t);
    out << c.scalar(QStringLiteral("SELECT COUNT(*) FROM \"Nyomtatványok\" WHERE \"NyÁllapot\" = 6")).toInt();
    return out;
}

}  // namespace kelvora::test
