/*
 * Gives the bank tests their database and the few rows they build on, all reached through the one
 * session object that munkamenet() returns. freshBankSession() has to run before the SQL helpers,
 * because they work on the connection it stores there. Rows are then chained by ID: bankBasics()
 * makes accounts, an account's number goes into addStatement(), the ID that returns goes into
 * addItem(), and the item's ID goes into addPayment() or addForwarded().
 */
#pragma once

// The set-up of the bank tests: the registrations up to the bank subsystem, a fresh session on
// the current backend, and small rows: an account, legal titles, statements, items, payments.

#include "clients/clientsregistration.h"
#include "common/invoicing/codetableschema.h"
#include "common/invoicing/invoicingrules.h"
#include "common/procedures/commonregistration.h"
#include "common/rules/session.h"
#include "contracts/core/contractschema.h"
#include "db/connection.h"
#include "db/coreschema.h"
#include "masterdata/masterdataregistration.h"
#include "payments/bank/bankrights.h"
#include "payments/paymentsregistration.h"
#include "reports/reportsregistration.h"
#include "testdb.h"

#include <QDate>
#include <QVariant>

namespace kelvora::test {

// Only prepares the data folder and the registrations; no session or connection is set here, so
// freshBankSession() is still needed before any row is added.
inline void registerBankTestModules() {
    freshDataFolder();
    db::registerCoreSchema();
    registerCommon();
    invoicing::registerInvoicingRules();
    masterdata::registerMasterdata();
    clients::registerClients();
    invoicing::registerCodeTableAndCompanySchema();
    contracts::registerContractSchema();
    reports::registerReports();
    payments::registerPayments();
}

// Dereferences the session's pointer without a null check, so a connection must already be set.
// Fetch it anew after each freshBankSession(), which replaces that pointer.
inline db::Connection& fo() {
    return *munkamenet().FoKapcsolat;
}

inline void ex(const QString& sql, const QVariantList& p = {}) {
    fo().execute(sql, p);
}

inline QVariant one(const QString& sql, const QVariantList& p = {}) {
    // Also carries the INSERT ... RETURNING ID statements of the add helpers, whose single result
    // is the new row's key.
    return fo().scalar(sql, p);
}

inline int count(const QString& table, const QString& where = QString(), const QVariantList& p = {}) {
    // Table and condition are pasted into the SQL as text; only the values in p are bound, in the
    // order of the question marks. An empty condition counts the whole table.
    return one(QStringLiteral("SELECT COUNT(*) FROM ") + table +
                   (where.isEmpty() ? QString() : " WHERE " + where),
               p)
        .toInt();
}

// A fresh session on a new database; the user 7 with the bank deletion right.
inline db::Connection& freshBankSession() {
    // Resetting first keeps one test's session values from reaching the next.
    resetMunkamenet();
    Munkamenet& m = munkamenet();
    m.FoKapcsolat = openFresh();
    // A test that assigns its own JogLista replaces this one, so it must list the deletion right
    // again if it still needs it.
    m.JogLista = db::ResultSet({QStringLiteral("JOG")}, {{QVariant(payments::bankDeletionRight())}});
    m.FelhasznaloKod = 7;
    return *m.FoKapcsolat;
}

// Bank 500 ("OTP Bank") with accounts 1 and 2; legal titles 26 (incoming first premiums, class 3),
// 32 (forwarding, class 1), 40 (other, class 0) and 52 (handling fees, class 6).
inline void bankBasics() {
    // the fixture's titles stand in for the ones a new database comes with
    ex("DELETE FROM szotar WHERE TKOD = '8'");
    ex("INSERT INTO szotar (AZON, TKOD, KOD, NEV, ERTEK) VALUES (500, '10', 'OTP', 'OTP Bank', 0)");
    ex("INSERT INTO bankszla (AZON, BANK, BSZLASZ) VALUES (1, 500, '11700000-1')");
    ex("INSERT INTO bankszla (AZON, BANK, BSZLASZ) VALUES (2, 500, '11700000-2')");
    // ERTEK carries the title's class. Titles 26 and 32 use the same two accounts with the sides
    // swapped: '384'/'455' here, '455'/'384' for 32.
    ex("INSERT INTO szotar (AZON, TKOD, KOD, NEV, ERTEK, TartozikSzamla, KovetelSzamla) VALUES (26, '8', "
       "'EL', "
       "'Első díj', 3, '384', '455')");
    ex("INSERT INTO szotar (AZON, TKOD, KOD, NEV, ERTEK, TartozikSzamla, KovetelSzamla) VALUES (32, '8', "
       "'TOV', "
       "'Díjtovábbítás', 1, '455', '384')");
    ex("INSERT INTO szotar (AZON, TKOD, KOD, NEV, ERTEK) VALUES (40, '8', 'EGY', 'Egyéb', 0)");
    ex("INSERT INTO szotar (AZON, TKOD, KOD, NEV, ERTEK) VALUES (52, '8', 'JUT', 'Jutalék utalás', 6)");
}

inline qint64 addStatement(qint64 account, const QString& number, const QDate& date, double opening = 0,
                           double closing = 0) {
    // Values bind by position, so the account, first among the parameters, comes last here.
    return one("INSERT INTO D_Bank_Kivonat (kivonat, datum, nyito, zaro, bankszla_id) VALUES (?, ?, ?, ?, ?) "
               "RETURNING ID",
               {number, date, opening, closing, account})
        .toLongLong();
}

inline qint64 addItem(qint64 statement, int sorszam, double amount, int title, const QDate& valueDate,
                      int betoltve = 0) {
    // The statement's ID is stored in Szamlaszam, while KivonatSzam stays empty. The amount keeps
    // the sign it is given, and betoltve is bound before title.
    return one("INSERT INTO D_BankSzamlaDijszedeshez (Szamlaszam, KivonatSzam, Sorszam, Osszeg, UjEgyenleg, "
               "Rogzitette, Erteknap, Betoltve, Jogcim) VALUES (?, '', ?, ?, 0, 7, ?, ?, ?) RETURNING ID",
               {statement, sorszam, amount, valueDate, betoltve, title})
        .toLongLong();
}

inline qint64 addPayment(qint64 item, const QString& cheque, double amount, const QString& type,
                         const QString& holder = QStringLiteral("Kiss Anna"),
                         const QString& insurer = QStringLiteral("Allianz"),
                         const QDate& statementDate = QDate(2014, 3, 3)) {
    // BankkivonatID receives the bank item's ID, not the statement's, and the one date fills both
    // date columns.
    return one("INSERT INTO d_befizetesek (CsekkAzon, Befizetett, Tipus, SzerzodoNeve, Biztosito, "
               "BankkivonatID, "
               "BankkivonatDatum, BefizetesDatum, Felad, Lezart) VALUES (?, ?, ?, ?, ?, ?, ?, ?, 0, 0) "
               "RETURNING ID",
               {cheque, amount, type, holder, insurer, item, statementDate, statementDate})
        .toLongLong();
}

inline qint64 addForwarded(qint64 item, const QString& cheque, double amount, const QString& type) {
    // The item's ID is bound twice, to Felad and to tovabbutal.
    return one("INSERT INTO D_tovabbutalasok (CsekkAzon, elutaltosszeg, Tipus, Felad, tovabbutal, Lezart) "
               "VALUES "
               "(?, ?, ?, ?, ?, 0) RETURNING ID",
               {cheque, amount, type, item, item})
        .toLongLong();
}

}  // namespace kelvora::test
