#include "commission/closing/closingschema.h"

#include "commission/entry/receivedschema.h"
#include "commission/import/commissionschema.h"
#include "db/connection.h"
#include "db/schema.h"
#include "db/utf8list.h"

namespace kelvora::commission::closing {

namespace {
// One slot of a contract's three agent slots as rows of the agents view.
QString agentSlotRows(int n) {
    const AgentSlotSql slot = agentSlotSql(n, QStringLiteral("S"));
    return QStringLiteral(
               "SELECT S.\"Szerződéssorszám\" AS szerzid, %2 AS uzkoto, %3 AS Reszesedes, %4 AS FentResz, "
               "%1 AS hely FROM szerzek S WHERE COALESCE(%2, 0) <> 0 AND NOT EXISTS (SELECT 1 FROM "
               "d_szerzuzkot L WHERE L.SzerzID = S.\"Szerződéssorszám\" AND COALESCE(L.Allapot, 1) = 1)")
        .arg(n)
        .arg(slot.agent, slot.acquisition, slot.maintenance);
}

// The agents of a contract: its agents list (d_szerzuzkot, the rows in force) when it has one,
// otherwise its three agent slots; each with the agent's commission system and its shares.
QString agentsView() {
    return QStringLiteral(
               "SELECT A.szerzid AS szerzid, A.uzkoto AS uzkoto, U.UKJUTTAB AS JutTabla, "
               "A.Reszesedes AS Reszesedes, A.FentResz AS FentResz, A.hely AS hely FROM (%1 UNION ALL %2 "
               "UNION ALL %3 UNION ALL SELECT L.SzerzID, L.UkKod, COALESCE(L.UkResz, 0), COALESCE(L.UkResz, "
               "0), 10 FROM d_szerzuzkot L WHERE COALESCE(L.Allapot, 1) = 1) A "
               "LEFT JOIN Uzkot U ON U.UKKOD = A.uzkoto")
        .arg(agentSlotRows(1), agentSlotRows(2), agentSlotRows(3));
}
}  // namespace

AgentSlotSql agentSlotSql(int n, const QString& s) {
    const QString share =
        n == 1 ? QStringLiteral(
                     "COALESCE(%1.JUTSZAZ1, CASE WHEN COALESCE(%1.UZKOTO2, 0) = 0 AND COALESCE(%1.UZKOTO3, "
                     "0) = 0 THEN 100 ELSE 0 END)")
                     .arg(s)
               : QStringLiteral("COALESCE(%1.JUTSZAZ%2, 0)").arg(s).arg(n);
    return {QStringLiteral("%1.UZKOTO%2").arg(s).arg(n), share,
            QStringLiteral("COALESCE(%1.JutSzFent%2, %3)").arg(s).arg(n).arg(share)};
}

void registerClosingSchema() {
    using db::Schema;
    registerReceivedCommissionSchema();
    registerCommissionSchema();

    // One row per agent share of a received commission. The agent view of the master data owns
    // the columns it reads (masterdata/agentschema.cpp); these are the rest. JuTipus is a key of
    // D_JutTipus; zaras_id the closing that made or took the row.
    Schema::addTable({QStringLiteral("Jutalek"),
                      db::utf8List({"JuModKod INTEGER", "JuFizheto SMALLINT", "JuKototte INTEGER",
                                    "EletModK INTEGER", "Rögzítette INTEGER", "zaras_id INTEGER"})});
    Schema::readsColumns(QStringLiteral("Jutalek"),
                         db::utf8List({"Sorszám", "JuUkKod", "JuKtvKod", "JuEvesDij", "JuSzazal", "JuOssz",
                                       "JuTerhK", "JuTerhV", "JuSzfDat", "JuTipus", "JuAlap", "JPriSorszám",
                                       "JuKifDat", "szerződéssorszáma"}));
    Schema::addIndex({QStringLiteral("ix_jutalek_zaras"),
                      QStringLiteral("Jutalek"),
                      {QStringLiteral("zaras_id"), QStringLiteral("JuUkKod")}});
    Schema::addIndex(
        {QStringLiteral("ix_jutalek_jpri"), QStringLiteral("Jutalek"), {QStringLiteral("JPriSorszám")}});

    // The kinds of an agent item: acquisition or continuing, not yet settled or settled.
    Schema::addTable({QStringLiteral("D_JutTipus"),
                      db::utf8List({"ID INTEGER NOT NULL PRIMARY KEY", "JutTipusNév VARCHAR(50)"})});
    Schema::addStartingRows(QStringLiteral("D_JutTipus"), [](db::Connection& conn) {
        const char* const rows[] = {"Kötési, még nincs számfejtve", "Folytatólagos, még nincs számfejtve",
                                    "Kötési, számfejtve", "Folytatólagos, számfejtve"};
        for (int i = 0; i < 4; ++i)
            conn.execute(QStringLiteral("INSERT INTO D_JutTipus (ID, \"JutTipusNév\") VALUES (?, ?)"),
                         {i + 1, QString::fromUtf8(rows[i])});
    });

    // One row per closing; the newest has the highest Zaras_ID. IdoszakNev begins with "yyyy.mm";
    // IdoszakTol is the day after the previous closing's end (the earliest received period day for
    // the first closing), idoszakig the advances-until date of the closing.
    Schema::addTable({QStringLiteral("D_Zaras_idoszakok"),
                      db::utf8List({"Zaras_ID IDENTITY", "IdoszakNev VARCHAR(100)", "IdoszakTol DATE",
                                    "idoszakig DATE", "ClosedAt TIMESTAMP"})});
    // A period is closed once: its name is a unique key. A database that two workstations closing
    // at once gave two closings of one name keeps both; the later ones get their Zaras_ID after the
    // name ("2014.07 #12"), so that the key can be made.
    Schema::addRowMend(QStringLiteral("D_Zaras_idoszakok unique names"), [](db::Connection& conn) {
        conn.execute(QStringLiteral(
            "UPDATE D_Zaras_idoszakok SET IdoszakNev = IdoszakNev || ' #' || CAST(Zaras_ID AS VARCHAR(20)) "
            "WHERE EXISTS (SELECT 1 FROM D_Zaras_idoszakok E WHERE E.IdoszakNev = "
            "D_Zaras_idoszakok.IdoszakNev AND E.Zaras_ID < D_Zaras_idoszakok.Zaras_ID)"));
    });
    Schema::addIndex({QStringLiteral("ux_d_zaras_idoszakok_nev"),
                      QStringLiteral("D_Zaras_idoszakok"),
                      {QStringLiteral("IdoszakNev")},
                      false,
                      true});

    // The received rows a closing took, found by the closing.
    Schema::addIndex(
        {QStringLiteral("ix_jutprinc_zaras"), QStringLiteral("jutprinc"), {QStringLiteral("zaras_id")}});

    // What the closing keeps on a contract: the closing that last distributed commission of it, and
    // the contract's own commission percentage the client-side distribution fills in.
    Schema::addTable(
        {QStringLiteral("szerzek"), db::utf8List({"zaras_id INTEGER", "JutalékSzázalék DOUBLE PRECISION"})});
    // What the closing reads of the contracts, their agents list and fleet lines: the contract
    // modules own these columns; the stand-ins serve a program part without them.
    Schema::addProvisionalTable(
        {QStringLiteral("szerzek"),
         db::utf8List({"Szerződéssorszám IDENTITY", "KTVSZAM VARCHAR(50)", "KEZDET DATE",
                       "EDIJ DOUBLE PRECISION", "modozat INTEGER", "biztosit INTEGER", "UZKOTO1 INTEGER",
                       "UZKOTO2 INTEGER", "UZKOTO3 INTEGER", "JUTSZAZ1 DOUBLE PRECISION",
                       "JUTSZAZ2 DOUBLE PRECISION", "JUTSZAZ3 DOUBLE PRECISION",
                       "JutSzFent1 DOUBLE PRECISION", "JutSzFent2 DOUBLE PRECISION",
                       "JutSzFent3 DOUBLE PRECISION", "TARTAM INTEGER", "AJSZAM VARCHAR(50)",
                       "ELETEVFU VARCHAR(50)", "Tarifaazonosito VARCHAR(50)"})});
    Schema::addProvisionalTable(
        {QStringLiteral("d_szerzuzkot"),
         db::utf8List({"Sorszam IDENTITY", "SzerzID INTEGER NOT NULL", "UkKod INTEGER NOT NULL",
                       "UkResz DOUBLE PRECISION", "Allapot INTEGER DEFAULT 1"})});
    Schema::addProvisionalTable(
        {QStringLiteral("d_gepj_szerz"), db::utf8List({"id INTEGER NOT NULL PRIMARY KEY", "szerz INTEGER",
                                                       "d_gepj INTEGER", "b_ktvszam VARCHAR(50)"})});
    Schema::readsColumns(QStringLiteral("Uzkot"),
                         db::utf8List({"UKKOD", "UKJUTTAB", "UKJUTKA4", "UKJutCasco", "UKJutCascoÚj",
                                       "UKJutKöt", "UKJutKötÚj", "ÚjJutÉrv"}));
    Schema::readsColumns(QStringLiteral("D_FelulJutSzazalekok"),
                         db::utf8List({"UkKodKap", "UkKodAd", "Szazalek", "ErvTol", "ErvIg"}));
    Schema::readsColumns(QStringLiteral("modozat"), db::utf8List({"ModKod", "MODTIP"}));
    Schema::readsColumns(QStringLiteral("biztosit"), db::utf8List({"BiztKod", "BiztNeve", "Főbiztosító"}));
    Schema::readsColumns(QStringLiteral("főbiztosító"), db::utf8List({"ID", "RövidNév"}));
    Schema::readsColumns(QStringLiteral("D_UzKotJutSzBizt"),
                         db::utf8List({"ID", "UkKod", "FoBiztosito", "CascoSzazal", "KGFBSzazal",
                                       "LakasSzazal", "EgyebSzazal", "CascoFentSz", "KGFBFentSz",
                                       "LakasFentSz", "EgyebFentSz", "ErvTol", "ErvIg", "Jutalekalap"}));
    Schema::readsColumns(QStringLiteral("D_Set"), db::utf8List({"ID", "Ertek", "Megjegyzés"}));
    Schema::readsColumns(QStringLiteral("szotar"), db::utf8List({"kod", "nev"}));

    Schema::addView(QStringLiteral("D_UzkotJutSzaz_V"), agentsView());

    // The numbers of a contract's agent slots, one row each.
    Schema::addTable(
        {QString::fromLatin1(kAgentSlotsTable), {QStringLiteral("slot INTEGER NOT NULL PRIMARY KEY")}});
    Schema::addRowMend(QStringLiteral("contract_agent_slots rows"), [](db::Connection& conn) {
        for (int slot = 1; slot <= 3; ++slot)
            conn.execute(QStringLiteral("INSERT INTO %1 (slot) SELECT ? WHERE NOT EXISTS (SELECT 1 FROM %1 "
                                        "WHERE slot = ?)")
                             .arg(QString::fromLatin1(kAgentSlotsTable)),
                         {slot, slot});
    });
}

}  // namespace kelvora::commission::closing
