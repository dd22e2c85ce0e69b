/*
 * Registers the schema and the report codes, then fills a database with a few rows that refer to
 * one another by fixed keys. registerReportTestSchema has to run before freshReportSession, which
 * opens the database through writeReportFixture and puts it into the shared session object. Agents
 * 100 and 200, clients 1000 and 1001, contracts 5000 and 5001 and closing 7 tie the tables
 * together, so a changed key or amount must be followed through the other inserts.
 */
#pragma once

// A small brokerage for the report tests: the company, two agents, one main insurer, two clients
// with one contract each, commission of one closing, stationery, arrears, invoices, cheques and bank
// rows, on a fresh database of the current backend.

#include "clients/clientsregistration.h"
#include "commission/commissionregistration.h"
#include "common/invoicing/invoicingrules.h"
#include "common/procedures/commonregistration.h"
#include "common/rules/session.h"
#include "db/connection.h"
#include "db/coreschema.h"
#include "invoicing/invoicereports.h"
#include "masterdata/masterdataregistration.h"
#include "reports/reportsregistration.h"
#include "testdb.h"

#include <QDate>

namespace kelvora::test {

// The static flag makes every call after the first return at once, so each test class may call
// this without registering anything twice.
inline void registerReportTestSchema() {
    static bool done = false;
    if (done) return;
    done = true;
    db::registerCoreSchema();
    registerCommon();
    invoicing::registerInvoicingRules();
    masterdata::registerMasterdata();
    clients::registerClients();
    reports::registerReports();
    // the report codes of the folders above the report layer
    commission::registerCommissionReports();
    invoicing::registerInvoiceReports();
}

// A null that still carries its type, unlike a default QVariant, which is invalid and has none;
// the two helpers below do the same for numbers and text.
inline QVariant nullDate() {
    return QVariant(QMetaType::fromType<QDate>());
}
inline QVariant nullInt() {
    return QVariant(QMetaType::fromType<int>());
}
inline QVariant nullText() {
    return QVariant(QMetaType::fromType<QString>());
}

// The brokerage's rows, written into a fresh database with the schema.
inline void writeReportFixture(db::Connection& c) {
    // The SQL holds accented table and column names, so its bytes are read as UTF-8; statements
    // without placeholders leave out the parameters.
    auto x = [&](const char* sql, const QVariantList& p = {}) { c.execute(QString::fromUtf8(sql), p); };
    x("DELETE FROM CEG");
    x("INSERT INTO CEG (NEV, IRSZ, VAROS, CIM, ADOSZAM, KEZDO, SZLPLD, LEPORELLO) VALUES (?, ?, ?, ?, ?, ?, "
      "?, ?)",
      {QStringLiteral("Árvíztűrő O'Brien Alkusz Kft."), QStringLiteral("1111"), QStringLiteral("Budapest"),
       QStringLiteral("Fő utca 1."), QStringLiteral("12345678-2-41"), 1, 2, 0});
    x("INSERT INTO Uzkot (UKKOD, UKNEV, \"ÜkKódRégi\", UKTITULUS) VALUES (100, 'Kovács Éva', 'K1', 'dr.')");
    x("INSERT INTO Uzkot (UKKOD, UKNEV, \"ÜkKódRégi\", UKTITULUS) VALUES (200, 'Nagy Ödön', 'N2', '')");
    // Emptied first, as CEG is above, so that the row inserted next is the only one.
    x("DELETE FROM \"főbiztosító\"");
    x("INSERT INTO \"főbiztosító\" (ID, \"RövidNév\", \"BiztosítóNeve\") VALUES (1, 'ALL', 'Allianz "
      "Hungária')");
    // The insurer points to its main insurer by the short name 'ALL', not by ID 1; the later
    // tables that name a main insurer use 'ALL' too.
    x("INSERT INTO Biztosit (BiztKod, BiztNeve, \"Főbiztosító\") VALUES (10, 'Allianz Hungária Zrt.', "
      "'ALL')");
    x("INSERT INTO Modozat (ModKod, MODNEVE, MODTIP) VALUES (20, 'Casco', 1)");
    x("INSERT INTO Ugyfel (UGKOD, UGNEV, UGISZAM, UGVAROS, UGUTCA, UGUZKOT, UGROGZDAT) VALUES (1000, 'Szabó "
      "Ágnes', "
      "'1111', 'Budapest', 'Kert u. 2.', 100, ?)",
      {QDate(2014, 3, 1)});
    x("INSERT INTO Ugyfel (UGKOD, UGNEV, UGISZAM, UGVAROS, UGUTCA, UGUZKOT, UGROGZDAT) VALUES (1001, 'Tóth "
      "Gergő', "
      "'6720', 'Szeged', 'Híd u. 3.', 200, ?)",
      {QDate(2014, 3, 2)});
    // Contract 5001 starts 100 days before the day of the run, while contract 5000 has fixed dates
    // in 2014, so expected texts must not spell out the dates of 5001.
    const QDate recent = QDate::currentDate().addDays(-100);
    x("INSERT INTO Szerzek (\"Szerződéssorszám\", KTVSZAM, AJSZAM, SZERZODO, BIZTOSIT, MODOZAT, UZKOTO1, "
      "KEZDET, EDIJ, "
      "ROGZDAT, \"Állapot\", Tarifaazonosito, BEFDIJ, EvforduloDatum) VALUES (5000, 'KTV-5000', 'AJ-1', "
      "1000, 10, 20, "
      "100, ?, 120000, ?, 1, 'k6123', 1234, ?)",
      {QDate(2014, 2, 1), QDate(2014, 2, 2), QDate(2015, 2, 1)});
    x("INSERT INTO Szerzek (\"Szerződéssorszám\", KTVSZAM, AJSZAM, SZERZODO, BIZTOSIT, MODOZAT, UZKOTO1, "
      "KEZDET, EDIJ, "
      "ROGZDAT, \"Állapot\") VALUES (5001, 'KTV-5001', 'AJ-2', 1001, 10, 20, 200, ?, 80000, ?, 1)",
      {recent, recent});
    // The amounts agree with their rates: 12.5 percent of 120000 is 15000 here, and 10 percent of
    // 80000 is 8000 in the next row. Both belong to closing 7, and their dates fall within its
    // March 2014 period.
    x("INSERT INTO Jutalek (JuUkKod, JuKtvKod, JuEvesDij, JuSzazal, JuOssz, JuSzfDat, JuAlap, "
      "\"szerződéssorszáma\", "
      "zaras_id) VALUES (100, 'KTV-5000', 120000, 12.5, 15000, ?, 120000, 5000, 7)",
      {QDate(2014, 3, 10)});
    x("INSERT INTO Jutalek (JuUkKod, JuKtvKod, JuEvesDij, JuSzazal, JuOssz, JuSzfDat, JuAlap, "
      "\"szerződéssorszáma\", "
      "zaras_id) VALUES (200, 'KTV-5001', 80000, 10, 8000, ?, 80000, 5001, 7)",
      {QDate(2014, 3, 12)});
    // The insurer's side of contract 5000: 15 percent of 120000 is 18000, against the 15000 of
    // agent 100 above.
    x("INSERT INTO jutprinc (\"SzerződésSorszáma\", KTVSZAM, BIZTOSITO, EVESDIJ, SZAZALEK, OSSZEG, SZAMFDAT) "
      "VALUES "
      "(5000, 'KTV-5000', 10, 120000, 15, 18000, ?)",
      {QDate(2014, 3, 1)});
    x("INSERT INTO \"ÜKFolyószla\" (\"ÜkKódja\", \"Megjegyzés\", \"Összeg\", zaras_id, \"Jogcím\", tipus) "
      "VALUES (100, "
      "'Előleg visszavonása', 5000, 7, '0', 'Kifizethető jutalék')");
    x("INSERT INTO D_Zaras_idoszakok (Zaras_ID, IdoszakTol, idoszakig, IdoszakNev) VALUES (7, ?, ?, '2014.03 "
      "- "
      "március')",
      {QDate(2014, 3, 1), QDate(2014, 3, 31)});
    x("INSERT INTO mlm_zaras (zaras_id, mlm_rendszer, mlm_ukkod, felettes) VALUES (7, 1, 200, 100)");
    x("INSERT INTO \"Örökítések\" (ID, \"Főbiztosító\", \"Állapot\", UgKod, ktvszam) VALUES (1, 'ALL', 0, "
      "1000, 'KTV-5000')");
    x("INSERT INTO NyomtKiadasok (ID, SorszTol, SorszIg, UkKod, \"FőBiztKód\", \"NyomtTipKód\", \"Állapot\") "
      "VALUES "
      "(3, '100', '102', 100, 'ALL', '5', 5)");
    // Four forms are written, 100 to 103, but the issue above covers 100 to 102, so form 103 lies
    // outside it.
    for (int n = 100; n <= 103; ++n)
        x("INSERT INTO \"Nyomtatványok\" (\"NySzáma\", NyBiztosit, NyModozat, \"NyÁllapot\") VALUES (?, "
          "'ALL', "
          "5, 5)",
          {n});
    x("INSERT INTO d_intervencio (id, szerzid, ktvszam, ugnev, hatralek, elintezesstatusz) VALUES (1, 5000, "
      "'KTV-5000', "
      "'Szabó Ágnes', 3000, 0)");
    x("INSERT INTO d_intervencio (id, szerzid, ktvszam, ugnev, hatralek, elintezesstatusz) VALUES (2, 5001, "
      "'KTV-5001', "
      "'Tóth Gergő', 2000, 0)");
    x("INSERT INTO d_befizetesek (id, utalasid, Biztosito, ktvszam, befnev, befizetett) VALUES (1, 9, "
      "'Allianz', "
      "'KTV-5000', 'Szabó Ágnes', 12000)");
    // KTV-9999 matches no contract of the fixture, while KTV-5000 in the next row does, so both an
    // unmatched and a matched line are present.
    x("INSERT INTO d_biztjutalek (fobiztkod, ktvszam, ugnev, jutalap, jutszazal, jutosszeg) VALUES ('ALL', "
      "'KTV-9999', "
      "'Ismeretlen Ügyfél', 1000, 10, 100)");
    x("INSERT INTO d_biztjutalek (fobiztkod, ktvszam, ugnev, jutalap, jutszazal, jutosszeg) VALUES ('ALL', "
      "'KTV-5000', "
      "'Szabó Ágnes', 9990, 10, 999)");
    // The invoices refer to these four entries by AZON: 40 as FIZMOD and 41 as VALUTA in the
    // heads, 42 as ME and 30 as AFA in the lines.
    x("INSERT INTO szotar (AZON, TKOD, KOD, NEV) VALUES (30, '4', '27', '27%')");
    x("INSERT INTO szotar (AZON, TKOD, KOD, NEV) VALUES (40, '3', 'ÁT', 'Átutalás')");
    x("INSERT INTO szotar (AZON, TKOD, KOD, NEV) VALUES (41, '5', 'HUF', 'Forint')");
    x("INSERT INTO szotar (AZON, TKOD, KOD, NEV) VALUES (42, '6', 'db', 'darab')");
    // In the head AFA is an amount: 27 percent of 1000 is 270, which makes 1270 gross. In the
    // invoice lines AFA holds the dictionary key 30 instead, and the amount is in AERT.
    x("INSERT INTO SZLA (AZON, FIZMOD, VALUTA, SZLATIP, SZLASZAM, PARTNER, PNEV, SZKELT, SZTELJ, FIZHAT, "
      "NERT, AFA, BERT, KOVETEL, STATUSZ, "
      "TELJ) VALUES (1, 40, 41, 0, 'SZ/2014/00001', 10, 'Allianz Hungária Zrt.', ?, ?, ?, 1000, 270, 1270, "
      "1270, 0, 0)",
      {QDate(2014, 3, 5), QDate(2014, 3, 5), QDate(2014, 3, 13)});
    // Unlike the first invoice, this one has no SZLASZAM, so the column is left out.
    x("INSERT INTO SZLA (AZON, FIZMOD, VALUTA, SZLATIP, PARTNER, PNEV, SZKELT, SZTELJ, FIZHAT, NERT, AFA, "
      "BERT, KOVETEL, STATUSZ, TELJ) "
      "VALUES (2, 40, 41, 0, 10, 'Allianz Hungária Zrt.', ?, ?, ?, 2000, 540, 2540, 0, 0, 1)",
      {QDate(2014, 3, 6), QDate(2014, 3, 6), QDate(2014, 3, 14)});
    x("INSERT INTO SZLASOR (AZON, ME, SZLA, MEGN, MENNY, AR, AFA, NERT, AERT, BERT, ALAPNERT, ALAPAERT) "
      "VALUES (1, 42, 1, "
      "'Közvetítői jutalék', 1, 1000, 30, 1000, 270, 1270, 1000, 270)");
    // The last value refers to row 2 of D_SZERZ_SZLAK, written at the end of this function, whose
    // 2540 equals this line's gross amount.
    x("INSERT INTO SZLASOR (AZON, ME, SZLA, MEGN, MENNY, AR, AFA, NERT, AERT, BERT, ALAPNERT, ALAPAERT, "
      "SZERZ_SZLA) VALUES "
      "(2, 42, 2, 'Díj', 1, 2000, 30, 2000, 540, 2540, 2000, 540, 2)");
    // The 1234 appears three times, in this head, in its only item and as BEFDIJ of contract 5000;
    // change them together.
    x("INSERT INTO csekk_fej (azon, ugyfelkod, osszeg, csekk_azon) VALUES (1, 1000, 1234, 'CS-1')");
    x("INSERT INTO csekk_tetel (azon, fej_azon, szerz_id, modozat, bizt, ertek, ktvszam) VALUES (11, 1, "
      "5000, 20, 10, "
      "1234, 'KTV-5000')");
    x("INSERT INTO D_SZERZ_SZLAK (ID, SZERZID, JUTOSSZEG) VALUES (1, 5000, 5000)");
    x("INSERT INTO D_SZERZ_SZLAK (ID, SZERZID, JUTOSSZEG) VALUES (2, 5001, 2540)");
}

// A session on the brokerage: its rows are written once per program and backend, and each call
// gets a database set back to them.
inline db::Connection& freshReportSession() {
    // The reset comes before the fields are filled, since they are set on the session it leaves
    // behind.
    resetMunkamenet();
    Munkamenet& m = munkamenet();
    // The rows are kept under this name, so a fixture with other rows needs a name of its own.
    m.FoKapcsolat = openPrepared(QStringLiteral("report fixture"), writeReportFixture);
    m.FelhasznaloNev = QStringLiteral("Próba Péter");
    m.FelhasznaloKod = 7;
    m.Beallitas1 = 1;
    m.ListaAlapErtek = 10;
    // The connection belongs to the session, so a test should take the reference anew after each
    // call.
    return *m.FoKapcsolat;
}

}  // namespace kelvora::test
