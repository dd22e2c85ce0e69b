#pragma once

// Fixtures of the contract-opening tests: contracts of each mode-type family with their parties,
// agents, versions, statements and cheque payments, and the two online-sales databases as further
// connections of the current backend.

#include "contractfixture.h"
#include "contracts/opening/contractopenschema.h"
#include "db/transaction.h"
#include "testdb.h"

#include <QDate>

namespace kelvora::test {

// A connection to an online-sales database of its own: on PostgreSQL a schema of the test
// database that the connection alone sees, on SQLite a file of its own.
inline std::unique_ptr<db::Connection> onlineAdatbazis(const QString& nev) {
    const QString fo = lastConnectionText();
    std::unique_ptr<db::Connection> c;
    if (currentBackend() == QLatin1String("postgresql")) {
        c = std::make_unique<db::Connection>();
        c->open(fo);
        c->execute(QStringLiteral("DROP SCHEMA IF EXISTS %1 CASCADE").arg(nev));
        c->execute(QStringLiteral("CREATE SCHEMA %1").arg(nev));
        c->execute(QStringLiteral("SET search_path TO %1").arg(nev));
    } else {
        c = openFresh(false);
    }
    // the tables in one transaction: one write to the disk instead of one per statement
    db::Transaction tx(*c);
    contracts::createOnlineSalesTables(*c);
    tx.commit();
    return c;
}

// A database of the current backend with the schema, on PostgreSQL holding the online-sales
// databases `nevek` as onlineAdatbazis() makes them: made once, in a prepared state that each later
// call gets set back in place. A schema made again for every test would cost a copy of the whole
// database each time. On SQLite a fresh database, the online-sales databases being files of their own.
// With `sorok` (named by `tartalom`), the rows it writes into the main database are part of the
// prepared state on both backends.
inline std::unique_ptr<db::Connection> openWithOnlineDatabases(
    const QStringList& nevek, const QString& tartalom = QString(),
    const std::function<void(db::Connection&)>& sorok = nullptr) {
    if (currentBackend() != QLatin1String("postgresql"))
        return sorok ? openPrepared(tartalom, sorok) : openFresh();
    return openPrepared(QStringLiteral("online databases ") + nevek.join(QLatin1Char(' ')) +
                            (sorok ? QStringLiteral(" with ") + tartalom : QString()),
                        [nevek, sorok](db::Connection& c) {
                            for (const QString& nev : nevek) onlineAdatbazis(nev);
                            if (sorok) sorok(c);
                        });
}

// A connection to the online-sales database `nev` of a database that openWithOnlineDatabases() just
// opened: on PostgreSQL its schema there, that the connection alone sees; on SQLite a new file.
inline std::unique_ptr<db::Connection> onlineKapcsolat(const QString& nev) {
    if (currentBackend() != QLatin1String("postgresql")) return onlineAdatbazis(nev);
    auto c = std::make_unique<db::Connection>();
    c->open(lastConnectionText());
    c->execute(QStringLiteral("SET search_path TO %1").arg(nev));
    return c;
}

struct NyitasKulcsok {
    int biztositas = 0;  // casco (22): agents in the slots, a fleet with premiums, a cheque
    int csoportos = 0;   // group mode (99): agents in the agents list
    int hitel = 0;       // loan (1000), contract type 3
    int szamla = 0;      // bank account (1001)
    int idegen = 0;      // agents 13 and 14 only
};

inline int szerzodesSor(db::Connection& c, const QString& oszlopok, const QVariantList& ertekek) {
    QStringList jelek, nevek;
    for (int i = 0; i < ertekek.size(); ++i) jelek << QStringLiteral("?");
    // names with accented letters are quoted
    for (const QString& n : oszlopok.split(QStringLiteral(", ")))
        nevek << (n.toLatin1() == n.toUtf8() ? n : QLatin1Char('"') + n + QLatin1Char('"'));
    return c
        .query(QStringLiteral("INSERT INTO szerzek (%1) VALUES (%2) RETURNING \"Szerződéssorszám\"")
                   .arg(nevek.join(QStringLiteral(", ")), jelek.join(QStringLiteral(", "))),
               ertekek)
        .at(0, 0)
        .toInt();
}

inline NyitasKulcsok nyitasAdatok(db::Connection& c) {
    NyitasKulcsok k;
    c.execute(QStringLiteral(
                  "UPDATE Ugyfel SET LevCIrsz = '2000', LevCVaros = 'Szentendre', LevCUtca = 'Kert u. 2.', "
                  "UGSZDAT = ? WHERE UGKOD = 1"),
              {QDate(1975, 3, 9)});
    c.execute(QStringLiteral("UPDATE Ugyfel SET UGVAROS = '' WHERE UGKOD = 3"));
    k.biztositas = szerzodesSor(
        c,
        QStringLiteral(
            "KTVSZAM, AJSZAM, modozat, biztosit, SZERZODO, BIZTOTT, SZERZEK_TIPUS, KEZDET, EDIJ, "
            "UZKOTO1, JUTSZAZ1, JutSzFent1, UZKOTO2, JUTSZAZ2, FIZMOD, FIZUTEM, ROGZUI, ROGZDAT, EDCsekk, "
            "Díjatszedjük, HITELCEL, Finanszírozó, Onresz, Tarifaazonosito, TorlesOka"),
        {QStringLiteral("K-100"),
         QStringLiteral("A-1"),
         501,
         1,
         1,
         2,
         1,
         QDate(2026, 1, 15),
         125000.5,
         11,
         70,
         60,
         0,
         QVariant(),
         1,
         4,
         77,
         QDate(2026, 1, 10),
         QStringLiteral("CS-1"),
         1,
         2,
         QVariant(),
         QStringLiteral("10"),
         QVariant(),
         2});
    c.execute(
        QStringLiteral(
            "INSERT INTO d_gepj_szerz (id, szerz, d_gepj, edij) VALUES (1, ?, 1, 1000), (2, ?, 2, 2500)"),
        {k.biztositas, k.biztositas});
    k.csoportos = szerzodesSor(
        c, QStringLiteral("KTVSZAM, modozat, biztosit, SZERZODO, SZERZEK_TIPUS, UZKOTO1, JUTSZAZ1"),
        {QStringLiteral("CS-200"), 503, 1, 3, 1, 12, 100});
    c.execute(
        QStringLiteral("INSERT INTO d_szerzuzkot (SzerzID, UkKod, UkResz, Allapot) VALUES (?, 13, 50, 1), "
                       "(?, 14, 50, 1), (?, 11, 30, 0), (?, 99, 10, 1)"),
        {k.csoportos, k.csoportos, k.csoportos, k.csoportos});
    k.hitel =
        szerzodesSor(c,
                     QStringLiteral("KTVSZAM, modozat, biztosit, SZERZODO, SZERZEK_TIPUS, HITEL_LTP_OSSZEG, "
                                    "HITEL_ELET_OSSZEG, Lejár, UZKOTO1, JUTSZAZ1"),
                     {QStringLiteral("H-300"), 601, 3, 2, 3, 150000, 20000, QDate(2030, 1, 1), 11, 100});
    k.szamla = szerzodesSor(c, QStringLiteral("KTVSZAM, modozat, biztosit, SZERZODO, SZERZEK_TIPUS, UZKOTO1"),
                            {QStringLiteral("SZ-400"), 602, 3, 2, 4, 12});
    k.idegen = szerzodesSor(
        c, QStringLiteral("KTVSZAM, modozat, biztosit, SZERZODO, BIZTOTT, SZERZEK_TIPUS, UZKOTO1"),
        {QStringLiteral("ID-500"), 502, 1, 3, 1, 1, 13});
    c.execute(QStringLiteral(
        "INSERT INTO D_NyilatkozatTipusok (ID, Leiras) VALUES (1, 'Nyilatkozott'), (2, 'Nem')"));
    c.execute(QStringLiteral("INSERT INTO d_szerznyilatkozat (szerzid, allapot) VALUES (?, 1)"),
              {k.biztositas});
    return k;
}

// The keys of the contracts nyitasAdatok() wrote, found by their policy numbers.
inline NyitasKulcsok nyitasKulcsai(db::Connection& c) {
    const auto kulcs = [&c](const char* kotvenyszam) {
        return c
            .scalar(QStringLiteral("SELECT \"Szerződéssorszám\" FROM szerzek WHERE KTVSZAM = ?"),
                    {QString::fromUtf8(kotvenyszam)})
            .toInt();
    };
    NyitasKulcsok k;
    k.biztositas = kulcs("K-100");
    k.csoportos = kulcs("CS-200");
    k.hitel = kulcs("H-300");
    k.szamla = kulcs("SZ-400");
    k.idegen = kulcs("ID-500");
    return k;
}

// A contracts session (as szerzodesMunkamenet() opens it) on a database holding the contract
// tests' master data and nyitasAdatok()'s contracts: written once, and set back in place for each
// later call. The contracts' keys.
inline NyitasKulcsok nyitasMunkamenet() {
    resetMunkamenet();
    munkamenet().FoKapcsolat = openPrepared(QStringLiteral("contracts to open"), [](db::Connection& c) {
        szerzodesTorzsadatok(c);
        nyitasAdatok(c);
    });
    szerzodesBeallitasok();
    return nyitasKulcsai(*munkamenet().FoKapcsolat);
}

// Two versions of the casco contract: 2025.06.01 (ids 1 and 2 on one day, the second with another
// policyholder), and 2024.01.01.
inline void verziok(db::Connection& c, int kulcs) {
    const QString sql = QStringLiteral(
        "INSERT INTO d_szerzek_archiv (ervtol, \"Szerződéssorszám\", KTVSZAM, AJSZAM, modozat, biztosit, "
        "SZERZODO, "
        "BIZTOTT, SZERZEK_TIPUS, KEZDET, EDIJ, UZKOTO1, JUTSZAZ1, Onresz, TorlesOka) VALUES (?, ?, ?, 'A-1', "
        "501, 1, ?, 2, 1, "
        "?, 125000.5, 11, 70, ?, ?)");
    c.execute(sql, {QDate(2025, 6, 1), kulcs, QStringLiteral("K-099"), 1, QDate(2026, 1, 15),
                    QStringLiteral("10"), 2});
    c.execute(sql, {QDate(2025, 6, 1), kulcs, QStringLiteral("K-100"), 3, QDate(2026, 1, 15),
                    QStringLiteral("10,0"), 2});
    c.execute(sql, {QDate(2024, 1, 1), kulcs, QStringLiteral("K-100"), 1, QDate(2026, 1, 15),
                    QStringLiteral("10"), 3});
}

}  // namespace kelvora::test
