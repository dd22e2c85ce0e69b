#pragma once

// The set-up of the closing tests: the commission test modules with the closing, and small rows:
// agents of a commission system, contracts with agent slots, received rows and loaded items.

#include "commission/closing/closingregistration.h"
#include "commissionfixture.h"

#include <QDate>

namespace kelvora::test {

inline void registerClosingTestModules() {
    registerCommissionTestModules();
    commission::closing::registerClosing();
}

inline void setAgentSystem(int ukkod, int juttab) {
    ex(QStringLiteral("UPDATE Uzkot SET UKJUTTAB = ? WHERE UKKOD = ?"), {juttab, ukkod});
}

// A contract with up to three agent slots: acquisition and maintenance shares in percent.
struct Slots {
    QVariant uk1, uk2, uk3;
    QVariant resz1, resz2, resz3;
    QVariant fent1, fent2, fent3;
};

inline void addSlotContract(int sorszam, const QString& ktv, const QDate& kezdet, const Slots& s,
                            int modozat = 10, int biztosit = 5) {
    auto n = [](const QVariant& v, QMetaType t) { return v.isValid() ? v : QVariant(t); };
    const QMetaType d = QMetaType::fromType<double>();
    const QMetaType i = QMetaType::fromType<int>();
    ex(QStringLiteral(
           "INSERT INTO szerzek (\"Szerződéssorszám\", KTVSZAM, MODOZAT, BIZTOSIT, KEZDET, EDIJ, TARTAM, "
           "AJSZAM, ELETEVFU, UZKOTO1, UZKOTO2, UZKOTO3, JUTSZAZ1, JUTSZAZ2, JUTSZAZ3, JutSzFent1, "
           "JutSzFent2, JutSzFent3) VALUES (?, ?, ?, ?, ?, 120000, 5, ?, 'E1', ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
       {sorszam, ktv, modozat, biztosit, kezdet, QStringLiteral("AJ-%1").arg(sorszam), n(s.uk1, i),
        n(s.uk2, i), n(s.uk3, i), n(s.resz1, d), n(s.resz2, d), n(s.resz3, d), n(s.fent1, d), n(s.fent2, d),
        n(s.fent3, d)});
}

// A received row awaiting distribution (KIFIZDAT empty unless given).
inline void addReceived(int contract, const QString& ktv, double osszeg, int juttipus, const QDate& szamfdat,
                        const QVariant& kifizdat = {}, int biztosito = 5, double jutalap = 100000,
                        double szazalek = 20, int kototte = 0) {
    ex(QStringLiteral(
           "INSERT INTO jutprinc (\"SzerződésSorszáma\", KTVSZAM, MODKOD, BIZTOSITO, EVESDIJ, SZAZALEK, "
           "JUTALAP, OSSZEG, TERHKEZD, TERHVEGE, SZAMFDAT, KOTOTTE, KIFIZDAT, JUTTIPUS) VALUES (?, ?, 10, "
           "?, 120000, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
       {contract, ktv, biztosito, szazalek, jutalap, osszeg, QDate(2014, 7, 1), QDate(2014, 7, 31), szamfdat,
        kototte == 0 ? nullInt() : QVariant(kototte), kifizdat.isValid() ? kifizdat : nullDate(), juttipus});
}

// A loaded statement item waiting for posting.
inline void addLoadedItem(const QString& ktv, double jutalap, double szazalek, double osszeg,
                          const QVariant& ervtol = {}, const QVariant& ervig = {},
                          const QVariant& betoltve = 1) {
    ex(QStringLiteral(
           "INSERT INTO D_BiztJutalek (ktvszam, jutalap, jutszazal, jutosszeg, ervtol, ervig, betoltve, "
           "fobiztkod) VALUES (?, ?, ?, ?, ?, ?, ?, 'ALL')"),
       {ktv, jutalap, szazalek, osszeg, ervtol.isValid() ? ervtol : nullDate(),
        ervig.isValid() ? ervig : nullDate(), betoltve.isValid() ? betoltve : nullInt()});
}

// Each agent's sum of its items (optionally of one closing).
inline QMap<int, double> agentSums(const QVariant& zaras = {}) {
    const db::ResultSet rs =
        zaras.isValid()
            ? fo().query(QStringLiteral(
                             "SELECT JuUkKod, SUM(JuOssz) FROM Jutalek WHERE zaras_id = ? GROUP BY JuUkKod"),
                         {zaras})
            : fo().query(QStringLiteral("SELECT JuUkKod, SUM(JuOssz) FROM Jutalek GROUP BY JuUkKod"));
    QMap<int, double> out;
    for (const auto& r : rs.rows()) out.insert(r.value(0).toInt(), r.value(1).toDouble());
    return out;
}

}  // namespace kelvora::test
