/*
 * Fills a test database through a connection the caller hands in, with plain INSERT statements.
 * Three helpers each write one row to a main table, taking defaults for whatever a test does not
 * care about, and the fill function calls them with fixed keys and adds the link rows between them
 * by hand. The rows are chosen so that searches have near misses to tell apart: accents, letter
 * case, shared prefixes, missing values. Since the keys are fixed, a second fill of the same
 * database would insert the same keys again.
 */
#pragma once

// A small register of clients, agents and contracts for the picker and search tests.

#include "db/connection.h"

#include <QDate>
#include <QString>
#include <QVariant>

namespace kelvora::test {

// The defaults give a complete client, so a test names only what matters to it. Being positional,
// they must be spelled out up to the last one a caller wants to change. Omitted uzkot and megszunt
// are passed as empty QVariants, not as 0 or a made-up date.
inline void addClient(db::Connection& c, int kod, const QString& nev, const QVariant& uzkot = QVariant(),
                      int torolt = 0, const QString& irsz = QStringLiteral("1011"),
                      const QString& varos = QStringLiteral("Budapest"),
                      const QString& utca = QStringLiteral("Fő u. 1."),
                      const QVariant& szulDat = QDate(1970, 5, 17), const QVariant& megszunt = QVariant(),
                      const QString& bankszamla = QString()) {
    // The values follow the column list, not the parameter order: torolt and uzkot come early in
    // the signature but are bound eighth and ninth. Binding also lets a name with an apostrophe
    // through unescaped.
    c.execute(
        QStringLiteral(
            "INSERT INTO Ugyfel (UGKOD, UGNEV, UGISZAM, UGVAROS, UGUTCA, UGSZDAT, "
            "\"MegbízásiMegszűnt\", torolt, UGUZKOT, UGBANKSZAM) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        {kod, nev, irsz, varos, utca, szulDat, megszunt, torolt, uzkot, bankszamla});
}

inline void addAgent(db::Connection& c, int kod, const QString& nev, const QString& kodRegi,
                     const QVariant& kilep = QVariant()) {
    c.execute(QStringLiteral("INSERT INTO Uzkot (UKKOD, UKNEV, \"ÜkKódRégi\", UKKILEP) VALUES (?, ?, ?, ?)"),
              {kod, nev, kodRegi, kilep});
}

// Filled by field name because a contract has too many similar strings for a positional call. An
// untouched int is stored as 0, while biztott and storno are QVariants so that they can be left
// without a value.
struct Szerzodes {
    int kulcs = 0;
    QString ktvszam, rendszam, lizing, ajszam, edcsekk, fajlazon, nyugta, alvaz, tarifa;
    int szerzodo = 0;
    QVariant biztott;
    int uzkoto1 = 0, uzkoto2 = 0;
    int rogzui = 0;
    int flotta = 0;
    QVariant kezdet = QDate(2024, 1, 1);
    QVariant storno;
};

inline void addContract(db::Connection& c, const Szerzodes& s) {
    // MODOZAT is the literal 10 in the middle of the list, so there are 19 columns but 18
    // placeholders and 18 values. A new column must keep its place in all three lists.
    c.execute(
        QStringLiteral("INSERT INTO Szerzek (\"Szerződéssorszám\", KTVSZAM, RENDSZAM, \"LízingAzonosító\", "
                       "AJSZAM, EDCsekk, "
                       "\"FájlAzonosító\", NyugtaSzam, \"Alvázszám\", Tarifaazonosito, MODOZAT, SZERZODO, "
                       "BIZTOTT, UZKOTO1, "
                       "UZKOTO2, ROGZUI, flotta, KEZDET, storno) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 10, "
                       "?, ?, ?, ?, ?, ?, "
                       "?, ?)"),
        {s.kulcs, s.ktvszam, s.rendszam, s.lizing, s.ajszam, s.edcsekk, s.fajlazon, s.nyugta, s.alvaz,
         s.tarifa, s.szerzodo, s.biztott, s.uzkoto1, s.uzkoto2, s.rogzui, s.flotta, s.kezdet, s.storno});
}

// Clients 1-12, agents 100-103 (103 has left; 101 pays 100 an override), mode 10, contracts 1-4
// (3 a fleet contract with two vehicle lines).
inline void fillRegister(db::Connection& c) {
    addAgent(c, 100, QStringLiteral("Nagy Ágnes"), QStringLiteral("A10"));
    addAgent(c, 101, QStringLiteral("Kis Péter"), QStringLiteral("A11"));
    addAgent(c, 102, QStringLiteral("Ónodi Ákos"), QStringLiteral("B20"));
    addAgent(c, 103, QStringLiteral("Nagy Béla"), QStringLiteral("A12"), QDate(2020, 1, 31));
    // The only agent with no old code.
    addAgent(c, 104, QStringLiteral("Névtelen"), QString());
    c.execute(QStringLiteral("INSERT INTO D_FelulJutSzazalekok (UkKodKap, UkKodAd) VALUES (100, 101)"));

    addClient(c, 1, QStringLiteral("Kovács János"), 100);
    // An empty postcode, a leap-day birth date and an end date, all on one client.
    addClient(c, 2, QStringLiteral("Kovács Jánosné"), 101, 0, QString(), QStringLiteral("Szeged"),
              QStringLiteral("Tisza L. krt. 2."), QDate(1972, 2, 29), QDate(2023, 12, 31));
    // Client 1's name without its accents; clients 6 and 7 form the same kind of pair, and client
    // 4 has the surname in capitals.
    addClient(c, 3, QStringLiteral("Kovacs Janos"), 100);
    addClient(c, 4, QStringLiteral("KOVÁCS Péter"), 102);
    addClient(c, 5, QStringLiteral("Kovács Jenő"), 102);
    addClient(c, 6, QStringLiteral("Árvai Ödön"), 102);
    addClient(c, 7, QStringLiteral("Arvai Odon"), 102);
    addClient(c, 8, QStringLiteral("O'Brien és Társa Kft."), 102);
    addClient(c, 9, QStringLiteral("Őry Ügyész"), 102, 0, QStringLiteral("7621"), QString(),
              QStringLiteral("Pécs u. 3."));
    // Same name as client 2 but with torolt set to 1, so the name alone does not tell the two rows
    // apart.
    addClient(c, 10, QStringLiteral("Kovács Jánosné"), 100, 1);
    // No agent on the client row itself; the link to agent 100 exists only in D_UgyfelUzkot.
    addClient(c, 11, QStringLiteral("Kovács Béla"), QVariant());
    c.execute(QStringLiteral("INSERT INTO D_UgyfelUzkot (UgyfelID, UkKod) VALUES (11, 100)"));
    addClient(c, 12, QStringLiteral("Bank Béla"), 102, 0, QStringLiteral("1011"), QStringLiteral("Budapest"),
              QStringLiteral("Fő u. 1."), QDate(1970, 5, 17), QVariant(),
              QStringLiteral("11773016-12345678"));

    // The mode row that the literal 10 in addContract refers to.
    c.execute(QStringLiteral(
        "INSERT INTO Modozat (ModKod, MODNEVE, MODROVNEV) VALUES (10, 'Kötelező felelősség', 'GFB')"));
    Szerzodes s1;
    s1.kulcs = 1;
    s1.ktvszam = QStringLiteral("KTV-100");
    s1.rendszam = QStringLiteral("ABC-123");
    s1.lizing = QStringLiteral("LIZ-1");
    s1.ajszam = QStringLiteral("AJ-1");
    s1.edcsekk = QStringLiteral("CS-1");
    s1.nyugta = QStringLiteral("NY-1");
    s1.alvaz = QStringLiteral("ALV-1");
    s1.tarifa = QStringLiteral("TW-1");
    s1.szerzodo = 1;
    s1.uzkoto1 = 100;
    s1.rogzui = 7;
    addContract(c, s1);
    Szerzodes s2;
    s2.kulcs = 2;
    // Shares the prefix KTV-10 with contract 1, so only the last digit separates the two numbers.
    s2.ktvszam = QStringLiteral("KTV-101");
    // Lower case and accented, against ABC-123 on contract 1.
    s2.rendszam = QStringLiteral("ábc-999");
    s2.fajlazon = QStringLiteral("F-77");
    s2.szerzodo = 6;
    s2.biztott = 1;
    s2.uzkoto1 = 101;
    s2.rogzui = 7;
    s2.storno = QDate(2024, 6, 30);
    addContract(c, s2);
    Szerzodes s3;
    s3.kulcs = 3;
    s3.ktvszam = QStringLiteral("FL-1");
    s3.szerzodo = 4;
    // The agent stands only in the second slot; uzkoto1 stays 0.
    s3.uzkoto2 = 102;
    s3.flotta = 1;
    s3.rogzui = 8;
    addContract(c, s3);
    Szerzodes s4;
    // Has neither a ktvszam nor an agent in its own row: it is found by ajszam, and its agent
    // comes from D_SzerzUzkot.
    s4.kulcs = 4;
    s4.ajszam = QStringLiteral("AJ-2");
    s4.szerzodo = 9;
    s4.rogzui = 8;
    addContract(c, s4);
    c.execute(QStringLiteral("INSERT INTO D_SzerzUzkot (SzerzID, UkKod) VALUES (4, 100)"));
    c.execute(QStringLiteral("INSERT INTO d_gepj (id, rendszam, alvazszam) VALUES (50, 'ABC-555', 'ALV-9')"));
    c.execute(QStringLiteral("INSERT INTO d_gepj (id, rendszam, alvazszam) VALUES (51, 'XYZ-1', 'ALV-8')"));
    // Contract 3 has no plate of its own; its plates are reached through these lines. This one's
    // number, KTV-1F1, begins like those of contracts 1 and 2 although the contract itself is
    // FL-1.
    c.execute(QStringLiteral("INSERT INTO d_gepj_szerz (id, szerz, d_gepj, kezdet, b_ktvszam) "
                             "VALUES (1, 3, 50, ?, 'KTV-1F1')"),
              {QDate(2024, 3, 1)});
    c.execute(QStringLiteral("INSERT INTO d_gepj_szerz (id, szerz, d_gepj, kezdet, b_ktvszam) "
                             "VALUES (2, 3, 51, ?, 'FL-1/2')"),
              {QDate(2024, 4, 1)});
}

}  // namespace kelvora::test
