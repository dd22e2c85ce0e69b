#pragma once

// Fixtures of the contract tests: a fresh database of the current backend as the session's main
// connection, with two insurers and a bank, modes of several main modes, agents, clients, a
// contract, currencies and a vehicle.

#include "clients/clientsregistration.h"
#include "common/invoicing/invoicingrules.h"
#include "common/procedures/commonregistration.h"
#include "common/rules/session.h"
#include "contracts/contractsregistration.h"
#include "db/connection.h"
#include "db/coreschema.h"
#include "masterdata/masterdataregistration.h"
#include "testdb.h"

namespace kelvora::test {

inline void registerContractModules() {
    db::registerCoreSchema();
    registerCommon();
    invoicing::registerInvoicingRules();
    masterdata::registerMasterdata();
    clients::registerClients();
    contracts::registerContracts();
}

// The session's values of the contract tests: user 77 and the installation settings they read.
inline void szerzodesBeallitasok(int setErtek16 = 1) {
    Munkamenet& m = munkamenet();
    m.FelhasznaloKod = 77;
    m.SetErtek16 = setErtek16;
    m.SetErtek25 = 1;
    m.SetErtek31 = QStringLiteral("1");
    m.Beallitas1 = 1;
    m.Beallitas2 = 2;
    m.JogSzint = 3;
}

// The contract tests' master data written into `c`, a database with its schema.
// Modes: 501 casco (22), 502 home (32), 503 group (99), 601 loan (1000), 602 account (1001).
inline void szerzodesTorzsadatok(db::Connection& c) {
    c.execute(QStringLiteral("INSERT INTO felhaszn (FKODJA, FNEVE) VALUES (77, 'Teszt Elek')"));
    c.execute(QStringLiteral("UPDATE \"főbiztosító\" SET tipus = 0"));
    c.execute(
        QStringLiteral("INSERT INTO \"főbiztosító\" (ID, \"RövidNév\", \"BiztosítóNeve\", tipus) VALUES (90, "
                       "'BNK', 'Bank Zrt.', 1)"));
    const QString fo =
        c.scalar(QStringLiteral("SELECT \"RövidNév\" FROM \"főbiztosító\" WHERE ID = 6")).toString();
    const QString b =
        QStringLiteral("INSERT INTO Biztosit (BiztKod, BiztNeve, \"Főbiztosító\") VALUES (?, ?, ?)");
    c.execute(b, {1, QStringLiteral("Alfa Biztosító"), fo});
    c.execute(b, {2, QStringLiteral("Béta Biztosító"), fo});
    c.execute(b, {3, QStringLiteral("Első Bank"), QStringLiteral("BNK")});
    const QString md = QStringLiteral(
        "INSERT INTO Modozat (ModKod, MODNEVE, MODROVNEV, MODBIZT, MODTIP, EVFORD, MODJUTKPRI) VALUES (?, ?, "
        "?, ?, ?, ?, ?)");
    c.execute(md, {501, QStringLiteral("Casco"), QStringLiteral("CAS"), 1, 22, 1, 12.5});
    c.execute(md, {502, QStringLiteral("Lakás"), QStringLiteral("LAK"), 1, 32, 0, QVariant()});
    c.execute(md, {503, QStringLiteral("Csoportos"), QStringLiteral("CSO"), 1, 99, 0, QVariant()});
    c.execute(md, {601, QStringLiteral("Lakáshitel"), QStringLiteral("LH"), 3, 1000, QVariant(), QVariant()});
    c.execute(md, {602, QStringLiteral("Számla"), QStringLiteral("SZ"), 3, 1001, QVariant(), QVariant()});
    c.execute(QStringLiteral("INSERT INTO D_MODJUT (AZON, MODOZAT, EV) VALUES (1, 501, 2), (2, 501, 3)"));
    const QString uk = QStringLiteral(
        "INSERT INTO Uzkot (UKKOD, UKNEV, \"ÜkKódRégi\", UKJUTKA4, ukjutfent) VALUES (?, ?, ?, ?, ?)");
    c.execute(uk, {11, QStringLiteral("Kiss Anna"), QStringLiteral("K1"), 40, QVariant()});
    c.execute(uk, {12, QStringLiteral("Nagy Béla"), QStringLiteral("N2"), 30, 20});
    c.execute(uk, {13, QStringLiteral("Szabó Éva"), QStringLiteral("S3"), 20, 10});
    c.execute(uk, {14, QStringLiteral("Tóth Tibor"), QStringLiteral("T4"), 10, 10});
    const QString ugy = QStringLiteral(
        "INSERT INTO Ugyfel (UGKOD, UGNEV, UGISZAM, UGVAROS, UGUTCA, torolt, UGUZKOT, UgUzkotResz1, "
        "UgJutFentResz1, "
        "UGUZKOT2, UgUzkotResz2, UgJutFentResz2, UGUZKOT3, UgUzkotResz3, UgJutFentResz3) "
        "VALUES (?, ?, '1011', 'Budapest', 'Fő utca 1.', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    c.execute(ugy,
              {1, QStringLiteral("Ács Ádám"), 0, 11, 70, 60, 12, 30, 40, QVariant(), QVariant(), QVariant()});
    c.execute(ugy, {2, QStringLiteral("Bőr Béla"), 1, 12, 100, 100, QVariant(), QVariant(), QVariant(),
                    QVariant(), QVariant(), QVariant()});
    c.execute(ugy, {3, QStringLiteral("Cseh Cecília"), 0, 13, 50, 50, 14, 50, 50, 11, 0, 0});
    c.execute(
        QStringLiteral("INSERT INTO D_UgyfelUzkot (UgyfelID, UkKod, UzkotResz) VALUES "
                       "(3, 13, 40), (3, 14, 30), (3, 11, 20), (3, 12, 20)"));
    c.execute(
        QStringLiteral("INSERT INTO szotar (AZON, TKOD, KOD, NEV) VALUES (1, '5', 'HUF', 'forint'), "
                       "(2, '5', 'EUR', 'euró')"));
    c.execute(QStringLiteral(
        "INSERT INTO d_gepj (id, rendszam, alvazszam, fajta, tipus) VALUES "
        "(1, 'ABC123', 'WVW111', 'személy', 'Golf'), (2, 'ABD456', 'WVW222', 'teher', 'Transit'), "
        "(3, 'XYZ789', 'TMB333', 'személy', 'Octavia')"));
}

// The contract tests' master data in the session's main connection, already open with its schema,
// and the session's values.
inline db::Connection& szerzodesAdatok(int setErtek16 = 1) {
    szerzodesBeallitasok(setErtek16);
    db::Connection& c = *munkamenet().FoKapcsolat;
    szerzodesTorzsadatok(c);
    return c;
}

// A fresh database of the current backend as the session's main connection, with the master data:
// its rows are written once per program and backend, and each call gets a database set back to them.
inline db::Connection& szerzodesMunkamenet(int setErtek16 = 1) {
    resetMunkamenet();
    munkamenet().FoKapcsolat = openPrepared(QStringLiteral("contract master data"), szerzodesTorzsadatok);
    szerzodesBeallitasok(setErtek16);
    return *munkamenet().FoKapcsolat;
}

// A stored contract of client 1; its key.
inline int taroltSzerzodes(db::Connection& c, const QString& kotvenyszam = QStringLiteral("K-100")) {
    return c
        .query(QStringLiteral("INSERT INTO szerzek (KTVSZAM, modozat, biztosit, SZERZODO, SZERZEK_TIPUS) "
                              "VALUES (?, 501, 1, 1, 1) RETURNING \"Szerződéssorszám\""),
               {kotvenyszam})
        .at(0, 0)
        .toInt();
}

}  // namespace kelvora::test
