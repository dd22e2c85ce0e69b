#include "reports/reportsschema.h"

#include "db/schema.h"
#include "db/utf8list.h"

namespace kelvora::reports {

namespace {
void table(const char* name, std::initializer_list<const char*> columns) {
    db::Schema::addProvisionalTable({QString::fromUtf8(name), db::utf8List(columns)});
}
}  // namespace

void registerReportsSchema() {
    // Reports own no table. Everything below belongs to the subsystem named beside it; these are
    // stand-ins for the columns the reports read or mark, and the owner's declaration replaces them.

    // Contracts (contract editor and saving): hand-over state, dates the holdings filters test, the
    // payment frequency the holdings list shows.
    table("Szerzek", {"Állapot INTEGER", "LeadasDatuma TIMESTAMP", "BEFDIJ DOUBLE PRECISION", "Lejár DATE",
                      "FIZUTEM SMALLINT", "LizingKezdet DATE", "LizingVege DATE", "ROGZDAT DATE",
                      "FIZMOD INTEGER", "EvforduloDatum DATE", "JutRendezve DATE", "jutment INTEGER"});
    // Agents' commission items (commission closing): the closing they were distributed in.
    table("Jutalek", {"zaras_id INTEGER"});
    // Company data (invoicing): continuous stationery.
    table("CEG", {"LEPORELLO INTEGER"});
    // Invoices (invoice register): receivable and the settled flag.
    table("SZLA", {"KOVETEL DOUBLE PRECISION", "TELJ INTEGER"});
    // Contract commission invoices (invoice register).
    table("D_SZERZ_SZLAK",
          {"AJSZAM VARCHAR(50)", "VALUTA INTEGER", "OSSZEG DOUBLE PRECISION", "JUTSZAZ DOUBLE PRECISION",
           "JUTOSSZEG DOUBLE PRECISION", "JVALUTA INTEGER", "KSZLAID INTEGER"});
    // Received premiums (collected-premium settlement): the transfer batch.
    table("d_befizetesek", {"utalasid INTEGER", "befizetett DOUBLE PRECISION", "befnev VARCHAR(255)"});
    // Policy transfers (fleets and policy transfers).
    table("ÖrökítésekLista", {"ID INTEGER", "FőBiztosító VARCHAR(20)", "Állapot INTEGER",
                              "UgNev VARCHAR(255)", "KtvSzam VARCHAR(50)", "Datum DATE"});
    // Stationery and its issues (stationery stock).
    table("Nyomtatványok", {"NySzáma BIGINT", "NyBiztosit INTEGER", "NyModozat INTEGER", "NyÁllapot INTEGER",
                            "NyÜzletkötő INTEGER", "Kiad_ID INTEGER", "KiadDat TIMESTAMP"});
    table("NyomtKiadasok", {"ID INTEGER", "SorszTol VARCHAR(20)", "SorszIg VARCHAR(20)", "UkKod INTEGER",
                            "FőbiztKód INTEGER", "NyomtTipKód INTEGER", "Állapot INTEGER"});
    // Arrears items (premium arrears follow-up).
    table("d_intervencio", {"id INTEGER", "szerzid INTEGER", "ktvszam VARCHAR(50)", "ugnev VARCHAR(255)",
                            "hatralek DOUBLE PRECISION", "elintezesstatusz INTEGER"});
    // Online offers (online-sales databases).
    table("L_Forg2", {"ID INTEGER", "cstatus VARCHAR(10)", "kstatus VARCHAR(10)"});
    // Agents' current accounts and closing periods (commission closing).
    table("ÜKFolyószla",
          {"Sorszám IDENTITY", "ÜkKódja INTEGER", "Megjegyzés VARCHAR(255)", "Összeg DOUBLE PRECISION",
           "zaras_id INTEGER", "Jogcím VARCHAR(10)", "Tipus VARCHAR(100)"});
    table("D_Zaras_idoszakok",
          {"Zaras_ID INTEGER", "IdoszakNev VARCHAR(100)", "IdoszakTol DATE", "idoszakig DATE"});
    // Loaded insurer commission (commission statement import).
    table("d_biztjutalek", {"id IDENTITY", "fobiztkod VARCHAR(20)", "ktvszam VARCHAR(50)",
                            "ugnev VARCHAR(255)", "jutalap DOUBLE PRECISION", "jutszazal DOUBLE PRECISION",
                            "jutosszeg DOUBLE PRECISION", "ervtol DATE", "ervig DATE", "uzletkotokod INTEGER",
                            "rendszam VARCHAR(20)", "Betoltes INTEGER", "Modozat VARCHAR(100)"});
    // Premium-notice cheques (invoice register and premium notices).
    table("csekk_fej", {"azon INTEGER", "ugyfelkod INTEGER", "osszeg DOUBLE PRECISION",
                        "csekk_azon VARCHAR(30)", "kiallitas DATE", "fizhat DATE"});
    table("csekk_tetel",
          {"azon INTEGER", "fej_azon INTEGER", "szerz_id INTEGER", "modozat INTEGER", "bizt INTEGER",
           "datumtol DATE", "datumig DATE", "ertek DOUBLE PRECISION", "ktvszam VARCHAR(50)"});
    // Views the outside world keeps; here as plain selects over the tables above.
    db::Schema::addView(
        QStringLiteral("d_daroder_v"),
        QStringLiteral("SELECT S.\"Szerződéssorszám\" AS szerzid, S.KTVSZAM AS ktvszam, "
                       "U.UGNEV AS ugnev, S.KEZDET AS kezdet, S.EDIJ AS edij, S.UZKOTO1 AS uzkoto1, "
                       "S.UZKOTO2 AS uzkoto2, S.UZKOTO3 AS uzkoto3 FROM Szerzek S "
                       "LEFT JOIN Ugyfel U ON U.UGKOD = S.SZERZODO"));
    // Every policy number the brokerage holds: the contracts' and their fleet vehicles' own.
    db::Schema::addView(
        QStringLiteral("D_Allomanylista_Komplex_V"),
        QStringLiteral("SELECT KTVSZAM AS k_ktvszam FROM Szerzek WHERE KTVSZAM IS NOT NULL "
                       "UNION SELECT b_ktvszam FROM d_gepj_szerz WHERE b_ktvszam IS NOT NULL"));
    db::Schema::addView(
        QStringLiteral("D_KapottEsKifizetettJutalekok_V"),
        QStringLiteral("SELECT J.zaras_id AS zaras_id, S.UZKOTO1 AS uzkoto1, S.UZKOTO2 AS uzkoto2, "
                       "S.UZKOTO3 AS uzkoto3, J.JuKtvKod AS ktvszam, J.JuAlap AS kapott, "
                       "J.JuOssz AS kifizetett FROM Jutalek J LEFT JOIN Szerzek S ON "
                       "S.\"Szerződéssorszám\" = J.\"szerződéssorszáma\""));
}

}  // namespace kelvora::reports
