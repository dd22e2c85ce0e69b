/*
 * Inline helpers that write the rows an agent structure test needs through ex and read results
 * back through fo. The id returned by addStructure is what addLevel and place take as their mlm
 * argument, so the structure comes first. Contracts and received rows meet through the same number
 * and the policy number KTV-n built from it, and sum reads totals back for checking.
 */
#pragma once

// The set-up of the agent structure tests: the commission entry's modules with the structures on
// top, and small rows of structures, levels, places, groups, closings and received commission.

#include "commission/closing/closingregistration.h"
#include "commission/structures/structuresregistration.h"
#include "commissionfixture.h"

namespace kelvora::test {

inline void registerStructuresTestModules() {
    registerCommissionTestModules();
    commission::closing::registerClosing();
    commission::structures::registerStructures();
}

// The new id is read back as the highest in the table, which holds as long as ids grow with each
// insert.
inline int addStructure(const QString& nev, double pont) {
    ex(QStringLiteral("INSERT INTO mlm_alap (NEV, PONT) VALUES (?, ?)"), {nev, pont});
    return fo().scalar(QStringLiteral("SELECT MAX(ID) FROM mlm_alap")).toInt();
}

inline void addLevel(int mlm, int szint, double egysegar, double sajat = 0, double total = 0) {
    ex(QStringLiteral(
           "INSERT INTO mlm_alap_sor (MLM_AZON, SZINT, SAJATPONT, TOTALPONT, EGYSEGAR) VALUES (?, ?, ?, "
           "?, ?)"),
       {mlm, szint, sajat, total, egysegar});
}

// The agent's place: its superior (0 the company), level and structure.
inline void place(int ukkod, int felettes, int szint, int mlm) {
    // An UPDATE of a missing UKKOD changes no row, so the agent has to be added before it is
    // placed.
    ex(QStringLiteral("UPDATE Uzkot SET ukmlm = ?, ukmlm_szint = ?, ukmlm_tipus = ? WHERE UKKOD = ?"),
       {felettes, szint, mlm, ukkod});
}

inline void addClosing(int id, const QString& nev, const QDate& ig = QDate(2024, 6, 30)) {
    ex(QStringLiteral("INSERT INTO D_Zaras_idoszakok (Zaras_ID, IdoszakNev, idoszakig) VALUES (?, ?, ?)"),
       {id, nev, ig});
}

struct Befolyt {
    int szerzodes = 1;
    double jutalap = 0;
    double osszeg = 0;
    // An invalid QVariant here makes a row still awaiting its closing: addReceived then writes
    // both zaras_id and KIFIZDAT as NULL.
    QVariant zaras = 5;
    int modkod = 10;
    int biztosito = 5;
    int juttipus = 1;
    QDate terhkezd = QDate(2024, 3, 1);
    double evesdij = 120000;
};

// TERHVEGE is the last day of a one-month period: a start of 2024-03-01 gives 2024-03-31.
inline void addReceived(const Befolyt& b) {
    ex(QStringLiteral(
           "INSERT INTO jutprinc (\"SzerződésSorszáma\", KTVSZAM, MODKOD, BIZTOSITO, EVESDIJ, JUTALAP, "
           "OSSZEG, TERHKEZD, TERHVEGE, JUTTIPUS, zaras_id, KIFIZDAT) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
           "?, ?)"),
       {b.szerzodes, QStringLiteral("KTV-%1").arg(b.szerzodes), b.modkod, b.biztosito, b.evesdij, b.jutalap,
        b.osszeg, b.terhkezd, b.terhkezd.addMonths(1).addDays(-1), b.juttipus,
        b.zaras.isValid() ? b.zaras : nullInt(),
        b.zaras.isValid() ? QVariant(QDate(2024, 6, 30)) : nullDate()});
}

inline void addContractOf(int sorszam, int uzkoto1) {
    Szerzodes s;
    s.sorszam = sorszam;
    s.ktv = QStringLiteral("KTV-%1").arg(sorszam);
    s.uzkoto1 = uzkoto1;
    addContract(s);
}

inline double sum(const QString& table, const QString& column, const QString& where = {},
                  const QVariantList& p = {}) {
    // COALESCE turns the NULL sum of no rows into 0.
    return fo()
        .scalar(QStringLiteral("SELECT COALESCE(SUM(%1), 0) FROM %2%3")
                    .arg(column, table, where.isEmpty() ? QString() : " WHERE " + where),
                p)
        .toDouble();
}

}  // namespace kelvora::test
