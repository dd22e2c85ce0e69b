#include "reports/reportsschema.h"

#include "db/connection.h"
#include "db/schema.h"
#include "db/utf8list.h"

namespace kelvora::reports {

namespace {
void table(const char* name, std::initializer_list<const char*> columns) {
    db::Schema::addProvisionalTable({QString::fromUtf8(name), db::utf8List(columns)});
}
QString transferListStandIn() {
    return QString::fromUtf8(
        "SELECT O.ID, O.UgKod, U.UGNEV AS UgNev, O.\"Főbiztosító\" AS \"FőBiztosító\", O.ktvszam AS KtvSzam, "
        "O.\"LeadásDátum\", O.\"Állapot\" FROM \"Örökítések\" O LEFT JOIN Ugyfel U ON U.UGKOD = O.UgKod");
}

// An older database kept the transfer list as a table; the view takes its name.
void dropTransferListTable(db::Connection& conn) {
    const QString name = QString::fromUtf8("ÖrökítésekLista");
    const bool table =
        conn.dialect().isPostgres()
            ? conn.scalar(
                      QStringLiteral("SELECT COUNT(*) FROM information_schema.tables WHERE table_schema = "
                                     "current_schema() AND table_type = 'BASE TABLE' AND "
                                     "lower(CAST(table_name AS TEXT) COLLATE \"default\") = "
                                     "lower(CAST(? AS TEXT) COLLATE \"default\")"),
                      {name})
                      .toInt() > 0
            : conn.scalar(
                      QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'table' AND name = ?"),
                      {name})
                      .toInt() > 0;
    if (table) conn.execute(QStringLiteral("DROP TABLE %1").arg(db::Schema::quoteIdent(name)));
}
}  // namespace

void registerReportsSchema() {
    // Reports own no table. Everything below belongs to the subsystem named beside it; these are
    // stand-ins for the columns the reports read or mark, and the owner's declaration replaces them.

    // Contracts (contract editor and saving): hand-over state, dates the holdings filters test, the
    // payment frequency the holdings list shows.
    table("Szerzek", {"Állapot INTEGER", "LeadasDatuma TIMESTAMP", "BEFDIJ DOUBLE PRECISION", "Lejár DATE",
                      "FIZUTEM SMALLINT", "LizingKezdet DATE", "LizingVege DATE", "ROGZDAT TIMESTAMP",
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
    // Policy transfers (fleets and policy transfers), listed through the view below.
    table("Örökítések", {"ID IDENTITY", "UgKod INTEGER", "Főbiztosító VARCHAR(20)", "ktvszam VARCHAR(50)",
                         "LeadásDátum DATE", "Állapot INTEGER"});
    // Stationery and its issues (stationery stock).
    table("Nyomtatványok",
          {"NyBiztosit VARCHAR(20)", "NySzáma BIGINT", "NyÜzletkötő INTEGER", "NyÁllapot SMALLINT",
           "NyModozat INTEGER", "KiadDat TIMESTAMP", "Kiad_ID INTEGER"});
    table("NyomtKiadasok",
          {"NyomtTip VARCHAR(255)", "SorszTol VARCHAR(30)", "SorszIg VARCHAR(30)", "ID INTEGER",
           "Állapot SMALLINT", "UkKod INTEGER", "FőBiztKód VARCHAR(20)", "NyomtTipKód VARCHAR(20)"});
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
    // The transfer list as the transfer report reads it. The fleets and policy transfers subsystem
    // declares the whole view after this one and replaces it; a database whose list was still a
    // table of its own gets the view in its place.
    db::Schema::addView(QString::fromUtf8("ÖrökítésekLista"), transferListStandIn());
    db::Schema::addRowMend(QString::fromUtf8("ÖrökítésekLista becomes a view"), dropTransferListTable);

    // Views the outside world keeps; here as plain selects over the tables above.
    db::Schema::addView(
        QStringLiteral("d_daroder_v"),
        QStringLiteral("SELECT S.\"Szerződéssorszám\" AS szerzid, S.KTVSZAM AS ktvszam, "
                       "U.UGNEV AS ugnev, S.KEZDET AS kezdet, S.EDIJ AS edij, S.UZKOTO1 AS uzkoto1, "
                       "S.UZKOTO2 AS uzkoto2, S.UZKOTO3 AS uzkoto3 FROM Szerzek S "
                       "LEFT JOIN Ugyfel U ON U.UGKOD = S.SZERZODO"));
    // The holdings list: one line per contract and per fleet vehicle with the policy number it
    // goes by (ktvszam and k_ktvszam: every policy number the brokerage holds), its client,
    // insurer, mode, first agent, start, cancellation and payment mode; the contract's cheque
    // on its own line only, and fleet_line 1 on a vehicle's line (a look-up by cheque or proposal
    // takes the contract's own line first).
    const QString holdingsLine = QStringLiteral(
        "S.AJSZAM AS ajanlatszam, B.BiztNeve AS biztneve, M.MODNEVE AS modneve, U.UGNEV AS ugnev, U.UGISZAM "
        "AS "
        "ugiszam, U.UGVAROS AS ugvaros, U.UGUTCA AS ugutca, S.RENDSZAM AS rendszam, S.KEZDET AS kezdet, "
        "K.UKNEV AS "
        "ukneve1, %1 AS storno, S.FIZMOD AS fizmod, B.\"Főbiztosító\" AS \"RövidNév\", %2");
    const QString holdingsJoins = QStringLiteral(
        " LEFT JOIN Ugyfel U ON U.UGKOD = S.SZERZODO LEFT JOIN Biztosit B ON B.BiztKod = S.BIZTOSIT LEFT "
        "JOIN "
        "Modozat M ON M.ModKod = S.MODOZAT LEFT JOIN Uzkot K ON K.UKKOD = S.UZKOTO1");
    db::Schema::addView(
        QStringLiteral("D_Allomanylista_Komplex_V"),
        QStringLiteral("SELECT S.KTVSZAM AS ktvszam, S.KTVSZAM AS k_ktvszam, ") +
            holdingsLine.arg(QStringLiteral("S.storno"),
                             QStringLiteral("S.EDCsekk AS EDCSEKK, 0 AS fleet_line")) +
            QStringLiteral(" FROM Szerzek S") + holdingsJoins +
            QStringLiteral(" WHERE S.KTVSZAM IS NOT NULL UNION SELECT G.b_ktvszam, G.b_ktvszam, ") +
            holdingsLine.arg(QStringLiteral("G.storno"), QStringLiteral("NULL AS EDCSEKK, 1 AS fleet_line")) +
            QStringLiteral(" FROM d_gepj_szerz G JOIN Szerzek S ON S.\"Szerződéssorszám\" = G.szerz") +
            holdingsJoins + QStringLiteral(" WHERE G.b_ktvszam IS NOT NULL"));
    db::Schema::addView(
        QStringLiteral("D_KapottEsKifizetettJutalekok_V"),
        QStringLiteral("SELECT J.zaras_id AS zaras_id, S.UZKOTO1 AS uzkoto1, S.UZKOTO2 AS uzkoto2, "
                       "S.UZKOTO3 AS uzkoto3, J.JuKtvKod AS ktvszam, J.JuAlap AS kapott, "
                       "J.JuOssz AS kifizetett FROM Jutalek J LEFT JOIN Szerzek S ON "
                       "S.\"Szerződéssorszám\" = J.\"szerződéssorszáma\""));
}

}  // namespace kelvora::reports
