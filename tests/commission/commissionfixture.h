/*
 * Gives each test its own database and fills it row by row. A test registers the modules, then
 * calls freshCommissionSession, which puts an open connection into the shared session object. The
 * row helpers take no connection argument: they write through ex, which asks fo for the session's
 * current connection. They therefore work only after the session has been opened, and follow it
 * when a new one replaces it.
 */
#pragma once

// The set-up of the commission entry tests: the registrations in the program's order (the contract
// register below the commission entry, the report layer's list procedures after it), a fresh
// session on the current backend, and small rows made by the tests.

#include "clients/clientsregistration.h"
#include "commission/commissionregistration.h"
#include "commission/entry/entryregistration.h"
#include "common/invoicing/invoicingrules.h"
#include "common/procedures/commonregistration.h"
#include "common/rules/session.h"
#include "contracts/core/contractschema.h"
#include "db/connection.h"
#include "db/coreschema.h"
#include "masterdata/masterdataregistration.h"
#include "reports/reportsregistration.h"
#include "testdb.h"

#include <QDate>
#include <QStringList>
#include <QVariant>

namespace kelvora::test {

// Test sets that need more modules call this first and add their own registration after it, as the
// closing tests do.
inline void registerCommissionTestModules() {
    freshDataFolder();
    db::registerCoreSchema();
    registerCommon();
    invoicing::registerInvoicingRules();
    masterdata::registerMasterdata();
    clients::registerClients();  // the client list reads the clients' recording date
    contracts::registerContractSchema();
    commission::registerCommissionEntry();
    reports::registerReports();  // the list procedures of the list parameters window
    commission::registerCommissionReports();
}

// Dereferences the session's connection without a check, so freshCommissionSession must have run
// before.
inline db::Connection& fo() {
    return *munkamenet().FoKapcsolat;
}

// Values bind to the question marks by position, so p must follow the order of the placeholders in
// the SQL.
inline void ex(const QString& sql, const QVariantList& p = {}) {
    fo().execute(sql, p);
}

// A fresh session: the main connection on a new database, the rights given, settings by name.
inline db::Connection& freshCommissionSession(const QStringList& jogok = {}) {
    // The reset comes before anything is set, so rights and settings of an earlier test don't
    // carry over.
    resetMunkamenet();
    Munkamenet& m = munkamenet();
    m.FoKapcsolat = openFresh();
    // One row per right under the single JOG column; with no rights given the list keeps its
    // column but has no rows.
    QVector<QVector<QVariant>> sorok;
    for (const QString& j : jogok) sorok.append({QVariant(j)});
    m.JogLista = db::ResultSet({QStringLiteral("JOG")}, sorok);
    m.FelhasznaloKod = 7;
    m.Beallitas1 = 1;
    m.Beallitas4 = 2;
    return *m.FoKapcsolat;
}

// A typed null: isValid() is true and isNull() is true, unlike a default QVariant, which is
// invalid. The row helpers swap invalid arguments for such nulls so that the bound value still
// carries its column's type.
inline QVariant nullDate() {
    return QVariant(QMetaType::fromType<QDate>());
}
inline QVariant nullInt() {
    return QVariant(QMetaType::fromType<int>());
}

inline void addAgent(int ukkod, const QString& nev, const QString& kod, int juttab = 0,
                     const QVariant& kilep = {}, const QString& titulus = {}) {
    ex(QStringLiteral("INSERT INTO Uzkot (UKKOD, UKNEV, \"ÜkKódRégi\", UKJUTTAB, UKKILEP, UKTITULUS) "
                      "VALUES (?, ?, ?, ?, ?, ?)"),
       {ukkod, nev, kod, juttab, kilep.isValid() ? kilep : nullDate(), titulus});
}

inline void addClient(int kod, const QString& nev, const QString& varos = QStringLiteral("Győr"),
                      const QString& utca = QStringLiteral("Fő u. 1.")) {
    ex(QStringLiteral("INSERT INTO Ugyfel (UGKOD, UGNEV, UGISZAM, UGVAROS, UGUTCA, torolt) VALUES (?, ?, "
                      "'9021', ?, ?, 0)"),
       {kod, nev, varos, utca});
}

// The parameter fo hides the function fo() in this body; the insert still reaches the connection
// because ex calls it.
inline void addInsurer(int kod, const QString& nev, const QString& fo = {}) {
    ex(QStringLiteral("INSERT INTO Biztosit (BiztKod, BiztNeve, \"Főbiztosító\") VALUES (?, ?, ?)"),
       {kod, nev, fo});
}

// A mode with its commission settings (null: not set).
inline void addMode(int kod, const QString& nev, const QVariant& jutk, const QVariant& fen,
                    const QVariant& jalpri, const QVariant& kotut = {}, const QVariant& fentut = {},
                    int tip = 21) {
    // Only an invalid variant becomes null. A 0 passed in is stored as 0, so "not set" and "zero"
    // stay distinct.
    auto n = [](const QVariant& v, QMetaType t) { return v.isValid() ? v : QVariant(t); };
    // MODROVNEV gets the first four characters of the name: "Casco" gives "Casc", and a shorter
    // name is kept whole.
    ex(QStringLiteral(
           "INSERT INTO Modozat (ModKod, MODNEVE, MODROVNEV, MODTIP, MODJUTKPRI, MODFENPRI, MODJALPRI, "
           "ModKotUt, ModFentUt) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
       {kod, nev, nev.left(4), tip, n(jutk, QMetaType::fromType<double>()),
        n(fen, QMetaType::fromType<double>()), n(jalpri, QMetaType::fromType<int>()),
        n(kotut, QMetaType::fromType<int>()), n(fentut, QMetaType::fromType<int>())});
}

// A test overrides just the fields it is about. The default codes (mode 10, insurer 5, client 50,
// agent 100) are mere references: addContract doesn't create those rows, so a test that joins to
// them adds them with the same codes.
struct Szerzodes {
    int sorszam = 1;
    QString ktv = QStringLiteral("KTV-1");
    int modozat = 10;
    int biztosit = 5;
    int szerzodo = 50;
    int biztott = 50;
    QDate kezdet = QDate(2023, 3, 1);
    double edij = 12000;
    QVariant bosszeg = 5000000.0;
    int fizutem = 4;
    QVariant uzkoto1 = 100;
    QVariant uzkoto2;
    QString eletevfu = QStringLiteral("E1");
    QString ajszam = QStringLiteral("AJ-1");
    int flotta = 0;
    QVariant storno;
    QString rendszam = QStringLiteral("ABC-123");
    QDate rogzdat = QDate(2023, 2, 20);
};

// Invalid bosszeg, uzkoto1, uzkoto2 and storno go in as NULL; by default that applies to uzkoto2
// and storno.
inline void addContract(const Szerzodes& s) {
    ex(QStringLiteral(
           "INSERT INTO Szerzek (\"Szerződéssorszám\", KTVSZAM, MODOZAT, BIZTOSIT, SZERZODO, BIZTOTT, "
           "KEZDET, "
           "EDIJ, BOSSZEG, FIZUTEM, UZKOTO1, UZKOTO2, ELETEVFU, AJSZAM, flotta, storno, RENDSZAM, ROGZDAT) "
           "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
       {s.sorszam, s.ktv, s.modozat, s.biztosit, s.szerzodo, s.biztott, s.kezdet, s.edij,
        s.bosszeg.isValid() ? s.bosszeg : QVariant(QMetaType::fromType<double>()), s.fizutem,
        s.uzkoto1.isValid() ? s.uzkoto1 : nullInt(), s.uzkoto2.isValid() ? s.uzkoto2 : nullInt(), s.eletevfu,
        s.ajszam, s.flotta, s.storno.isValid() ? s.storno : nullDate(), s.rendszam, s.rogzdat});
}

// Writes the line alone; the contract's flotta value stays as addContract stored it.
inline void addFleetLine(int id, int szerz, int gepj, const QString& ktv, const QDate& kezdet, double edij) {
    ex(QStringLiteral(
           "INSERT INTO d_gepj_szerz (id, szerz, d_gepj, b_ktvszam, kezdet, edij) VALUES (?, ?, ?, ?, ?, ?)"),
       {id, szerz, gepj, ktv, kezdet, edij});
}

// Deleting first lets a test set the same id repeatedly, with the last value winning. The value is
// stored as text, so 1 becomes "1".
inline void setInstallation(int id, const QVariant& ertek) {
    ex(QStringLiteral("DELETE FROM D_Set WHERE ID = ?"), {id});
    ex(QStringLiteral("INSERT INTO D_Set (ID, Ertek) VALUES (?, ?)"), {id, ertek.toString()});
}

// Table and condition are pasted into the SQL, and only p is bound. Pass the condition without
// WHERE: "UKKOD = ?" with {100} counts the rows of that agent, while an empty condition counts the
// whole table.
inline int count(const QString& table, const QString& where = {}, const QVariantList& p = {}) {
    return fo()
        .scalar(QStringLiteral("SELECT COUNT(*) FROM %1%2")
                    .arg(table, where.isEmpty() ? QString() : " WHERE " + where),
                p)
        .toInt();
}

}  // namespace kelvora::test
