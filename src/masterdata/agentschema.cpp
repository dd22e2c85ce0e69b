#include "masterdata/agentschema.h"

#include "common/invoicing/invoicingschema.h"
#include "db/rowversion.h"
#include "db/schema.h"
#include "db/utf8list.h"

namespace kelvora::masterdata {

const char* jutalekKotvenyenkentNezet() {
    // One row per commission event of a contract. A received commission (jutprinc) and the first
    // agent item made from it (Jutalek, by JPriSorszám) share one row; every further agent item,
    // and an agent item without a received row, is a row of its own with an empty received part,
    // so that neither total counts an amount twice. The reason of an agent item is that of the
    // received commission it comes from. A received commission without agent items names every
    // agent of the contract.
    return "SELECT E.ID AS ID, U.UGNEV AS UgNev, "
           "TRIM(COALESCE(CAST(U.UGISZAM AS VARCHAR(20)), '') || ' ' || COALESCE(U.UGVAROS, '') || ', ' || "
           "COALESCE(U.UGUTCA, '')) AS Ugyfelcime, "
           "B.BiztNeve AS Biztneve, M.ModNeve AS ModNeve, S.Kezdet AS Kezdet, "
           "E.\"EseményDat\" AS \"EseményDat\", E.EvesDij AS EvesDij, "
           "CASE WHEN E.VanTetel = 1 OR K1.UKNEV IS NULL THEN K.UKNEV ELSE K1.UKNEV || "
           "CASE WHEN K2.UKNEV IS NULL THEN '' ELSE ', ' || K2.UKNEV END || "
           "CASE WHEN K3.UKNEV IS NULL THEN '' ELSE ', ' || K3.UKNEV END END AS UkNev, "
           "E.\"BevételDátum\" AS \"BevételDátum\", E.\"OkBevétel\" AS \"OkBevétel\", E.juttipus AS "
           "juttipus, "
           "E.JutAlap AS JutAlap, E.Szazalek AS Szazalek, E.Osszeg AS Osszeg, "
           "E.JuKifDat AS JuKifDat, E.\"OkKiadás\" AS \"OkKiadás\", E.jutipus AS jutipus, E.JuAlap AS "
           "JuAlap, "
           "E.JuSzazal AS JuSzazal, E.JuOssz AS JuOssz "
           "FROM ("
           "SELECT P.\"SzerződésSorszáma\" AS ID, COALESCE(P.SZAMFDAT, J.JuSzfDat) AS \"EseményDat\", "
           "COALESCE(P.EVESDIJ, J.JuEvesDij) AS EvesDij, COALESCE(J.JuUkKod, P.KOTOTTE) AS UkKod, "
           "P.SZAMFDAT AS \"BevételDátum\", COALESCE(P.JutOka, 0) AS \"OkBevétel\", P.JUTTIPUS AS juttipus, "
           "P.JUTALAP AS JutAlap, P.SZAZALEK AS Szazalek, P.OSSZEG AS Osszeg, J.JuKifDat AS JuKifDat, "
           "CASE WHEN J.\"Sorszám\" IS NULL THEN NULL ELSE COALESCE(P.JutOka, 0) END AS \"OkKiadás\", "
           "J.JuTipus AS jutipus, J.JuAlap AS JuAlap, J.JuSzazal AS JuSzazal, J.JuOssz AS JuOssz, "
           "CASE WHEN J.\"Sorszám\" IS NULL THEN 0 ELSE 1 END AS VanTetel "
           "FROM jutprinc P LEFT JOIN Jutalek J ON J.\"Sorszám\" = "
           "(SELECT MIN(J2.\"Sorszám\") FROM Jutalek J2 WHERE J2.\"JPriSorszám\" = P.\"Sorszám\") "
           "UNION ALL "
           "SELECT J.\"szerződéssorszáma\", J.JuSzfDat, J.JuEvesDij, J.JuUkKod, NULL, NULL, NULL, NULL, "
           "NULL, "
           "NULL, J.JuKifDat, COALESCE(P.JutOka, 0), J.JuTipus, J.JuAlap, J.JuSzazal, J.JuOssz, 1 "
           "FROM Jutalek J LEFT JOIN jutprinc P ON P.\"Sorszám\" = J.\"JPriSorszám\" "
           "WHERE P.\"Sorszám\" IS NULL OR J.\"Sorszám\" <> "
           "(SELECT MIN(J2.\"Sorszám\") FROM Jutalek J2 WHERE J2.\"JPriSorszám\" = J.\"JPriSorszám\")"
           ") E "
           "LEFT JOIN szerzek S ON S.\"Szerződéssorszám\" = E.ID "
           "LEFT JOIN ugyfel U ON U.UGKOD = S.SZERZODO "
           "LEFT JOIN biztosit B ON B.BiztKod = S.BIZTOSIT "
           "LEFT JOIN modozat M ON M.ModKod = S.MODOZAT "
           "LEFT JOIN Uzkot K ON K.UKKOD = E.UkKod "
           "LEFT JOIN Uzkot K1 ON K1.UKKOD = S.UZKOTO1 "
           "LEFT JOIN Uzkot K2 ON K2.UKKOD = S.UZKOTO2 "
           "LEFT JOIN Uzkot K3 ON K3.UKKOD = S.UZKOTO3";
}

void registerAgentSchema() {
    using db::Schema;
    invoicing::registerInvoicingSchema();  // the clients, contracts, insurers and modes the agent windows
                                           // read

    // The sales agents.
    Schema::addTable({QStringLiteral("Uzkot"), db::utf8List({"UKTITULUS VARCHAR(50)",
                                                             "UKISZAM DOUBLE PRECISION",
                                                             "UKVAROS VARCHAR(100)",
                                                             "UKUTCA VARCHAR(255)",
                                                             "UKTELSZAM VARCHAR(50)",
                                                             "UKRTEL VARCHAR(50)",
                                                             "UKBELEP DATE",
                                                             "UKJUTTAB INTEGER",
                                                             "UKJUTKA4 DOUBLE PRECISION",
                                                             "ukjutfent DOUBLE PRECISION",
                                                             "UKJutCasco DOUBLE PRECISION",
                                                             "UKJutCascoÚj DOUBLE PRECISION",
                                                             "UKJutKöt DOUBLE PRECISION",
                                                             "UKJutKötÚj DOUBLE PRECISION",
                                                             "ÚjJutÉrv DATE",
                                                             "Visszairas INTEGER",
                                                             "RegiszterKod VARCHAR(50)",
                                                             "UkUserID VARCHAR(50)",
                                                             "SztornotartSzaz DOUBLE PRECISION",
                                                             "SztornotartMax DOUBLE PRECISION",
                                                             "UkCegnev VARCHAR(255)",
                                                             "UkLevcIrSzam DOUBLE PRECISION",
                                                             "UkLevcVaros VARCHAR(100)",
                                                             "UkLevcUtca VARCHAR(255)",
                                                             "UkFax VARCHAR(50)",
                                                             "UkEmail VARCHAR(255)",
                                                             "UkCegjegyzekszam VARCHAR(50)",
                                                             "UkAdoszam VARCHAR(50)",
                                                             "UkBankszamlaszam VARCHAR(100)",
                                                             "UkThelyIrsz VARCHAR(20)",
                                                             "UkThelyVaros VARCHAR(100)",
                                                             "UkThelyUtca VARCHAR(255)",
                                                             "afaszoveg INTEGER",
                                                             "UkCsoport INTEGER",
                                                             "UkWEBazonosito INTEGER",
                                                             "ukhiercim INTEGER",
                                                             "UkDarabJut INTEGER",
                                                             "afa VARCHAR(1)",
                                                             "ukmlm INTEGER",
                                                             "ukmlm_szint INTEGER"})});
    // the agent editor stores an agent back over the version it loaded
    db::versionTable(QStringLiteral("Uzkot"));
    Schema::readsColumns(QStringLiteral("Uzkot"), {QStringLiteral("UKKOD"), QStringLiteral("ÜkKódRégi"),
                                                   QStringLiteral("UKNEV"), QStringLiteral("UKKILEP")});
    Schema::addIndex(
        {QStringLiteral("ix_uzkot_uknev_fold"), QStringLiteral("Uzkot"), {QStringLiteral("UKNEV")}, true});
    Schema::addIndex({QStringLiteral("ix_uzkot_kodregi_fold"),
                      QStringLiteral("Uzkot"),
                      {QStringLiteral("ÜkKódRégi")},
                      true});

    // The agent groups (the group window keeps them); the agent editor lists the active ones.
    Schema::addTable({QStringLiteral("d_csoport"),
                      db::utf8List({"id IDENTITY", "nev VARCHAR(255)", "tipus SMALLINT", "aktiv SMALLINT"})});

    // Postal codes, provided with the database.
    Schema::addTable(
        {QStringLiteral("Irányítószámok"), db::utf8List({"IrSzam INTEGER", "Varos VARCHAR(100)"})});
    Schema::addIndex({QStringLiteral("ix_iranyitoszamok_irszam"),
                      QStringLiteral("Irányítószámok"),
                      {QStringLiteral("IrSzam")}});

    // Main insurers, provided with the database (read here for their key and name).
    Schema::addTable({QStringLiteral("főbiztosító"),
                      db::utf8List({"ID INTEGER", "RövidNév VARCHAR(20)", "BiztosítóNeve VARCHAR(255)"})});

    // An agent's commission rates per main insurer, each valid from ErvTol to ErvIg (open: empty).
    Schema::addTable(
        {QStringLiteral("D_UzKotJutSzBizt"),
         db::utf8List({"ID IDENTITY", "UkKod INTEGER NOT NULL", "FoBiztosito INTEGER NOT NULL",
                       "CascoSzazal DOUBLE PRECISION", "KGFBSzazal DOUBLE PRECISION",
                       "LakasSzazal DOUBLE PRECISION", "EgyebSzazal DOUBLE PRECISION",
                       "CascoFentSz DOUBLE PRECISION", "KGFBFentSz DOUBLE PRECISION",
                       "LakasFentSz DOUBLE PRECISION", "EgyebFentSz DOUBLE PRECISION", "ErvTol DATE NOT NULL",
                       "ErvIg DATE", "BefolytJutalekos INTEGER", "Jutalekalap SMALLINT"})});
    Schema::addIndex({QStringLiteral("ix_d_uzkotjutszbizt_uk"),
                      QStringLiteral("D_UzKotJutSzBizt"),
                      {QStringLiteral("UkKod"), QStringLiteral("FoBiztosito")}});

    // Override commissions: UkKodKap receives Szazalek on the business of UkKodAd.
    Schema::addTable(
        {QStringLiteral("D_FelulJutSzazalekok"),
         db::utf8List({"ID IDENTITY", "Szazalek DOUBLE PRECISION", "ErvTol DATE NOT NULL", "ErvIg DATE"})});
    Schema::readsColumns(QStringLiteral("D_FelulJutSzazalekok"),
                         {QStringLiteral("UkKodKap"), QStringLiteral("UkKodAd")});
    Schema::addIndex({QStringLiteral("ix_d_feluljutszazalekok_kap"),
                      QStringLiteral("D_FelulJutSzazalekok"),
                      {QStringLiteral("UkKodKap"), QStringLiteral("UkKodAd")}});
    // One override rate of a pair from a date: a rate entered again from the same date replaces it
    // (the earlier one is ended on its first day and no longer counts). An older database in which
    // two workstations stored two rates of a pair from one date keeps both, and each schema update
    // names them until one is entered again from that date.
    Schema::addUniqueKeyOverKeptRows(
        {QStringLiteral("ux_d_feluljutszazalekok_nap"),
         QStringLiteral("D_FelulJutSzazalekok"),
         {QStringLiteral("UkKodKap"), QStringLiteral("UkKodAd"), QStringLiteral("ErvTol")},
         false,
         true,
         QStringLiteral("ErvIg IS NULL OR ErvIg <> ErvTol")},
        QStringLiteral("CAST(UkKodKap AS VARCHAR(20)) || ' – ' || CAST(UkKodAd AS VARCHAR(20)) || ', ' || "
                       "CAST(ErvTol AS VARCHAR(30)) || '-tól: ' || CAST(Szazalek AS VARCHAR(30)) || ' %'"),
        [](const QStringList& rates) {
            return QStringLiteral(
                       "Egy felüljutalékra jogosult üzletkötőnek ugyanazon üzletkötő után ugyanattól a "
                       "naptól "
                       "több kulcsa van (jogosult – akire, kezdet: kulcs): %1. A felüljutalék-kulcsok "
                       "egyedi kulcsa nem készült el; mindegyik sor megmaradt. Rögzítse újra a helyes "
                       "kulcsot ettől a naptól a felüljutalék ablakában: az a többit lezárja.")
                .arg(rates.join(QStringLiteral("; ")));
        });

    // What the commission view reads of the contracts, clients, insurers and modes.
    Schema::addProvisionalTable(
        {QStringLiteral("szerzek"), db::utf8List({"BIZTOSIT INTEGER", "EDIJ DOUBLE PRECISION"})});
    Schema::readsColumns(
        QStringLiteral("szerzek"),
        {QStringLiteral("Szerződéssorszám"), QStringLiteral("KTVSZAM"), QStringLiteral("MODOZAT"),
         QStringLiteral("SZERZODO"), QStringLiteral("BIZTOTT"), QStringLiteral("Kezdet"),
         QStringLiteral("UZKOTO1"), QStringLiteral("UZKOTO2"), QStringLiteral("UZKOTO3")});
    Schema::readsColumns(QStringLiteral("ugyfel"),
                         {QStringLiteral("UGKOD"), QStringLiteral("UGNEV"), QStringLiteral("torolt"),
                          QStringLiteral("UGISZAM"), QStringLiteral("UGVAROS"), QStringLiteral("UGUTCA")});
    Schema::readsColumns(QStringLiteral("biztosit"), {QStringLiteral("BiztKod"), QStringLiteral("BiztNeve")});
    Schema::readsColumns(QStringLiteral("modozat"), {QStringLiteral("ModKod"), QStringLiteral("ModNeve")});

    // The received commission the view reads: its owner is the commission entry
    // (commission/entry/receivedschema.cpp), whose declaration replaces this stand-in.
    Schema::addProvisionalTable(
        {QStringLiteral("jutprinc"),
         db::utf8List({"Sorszám IDENTITY", "SzerződésSorszáma INTEGER", "KTVSZAM VARCHAR(50)",
                       "MODKOD INTEGER", "BIZTOSITO INTEGER", "EVESDIJ DOUBLE PRECISION",
                       "SZAZALEK DOUBLE PRECISION", "JUTALAP DOUBLE PRECISION", "OSSZEG DOUBLE PRECISION",
                       "TERHKEZD DATE", "TERHVEGE DATE", "SZAMFDAT DATE", "KOTOTTE INTEGER",
                       "JUTTIPUS INTEGER", "JutOka INTEGER"})});
    // The agents' commission items, as far as the view and the commission look-ups read them:
    Schema::addTable(
        {QStringLiteral("Jutalek"),
         db::utf8List({"Sorszám IDENTITY", "JuUkKod INTEGER", "JuKtvKod VARCHAR(50)",
                       "JuEvesDij DOUBLE PRECISION", "JuSzazal DOUBLE PRECISION", "JuOssz DOUBLE PRECISION",
                       "JuSzfDat DATE", "JuTipus INTEGER", "JuAlap DOUBLE PRECISION", "JPriSorszám INTEGER",
                       "JuKifDat DATE", "szerződéssorszáma INTEGER", "JuTERHK DATE", "JuTERHV DATE"})});
    Schema::addView(QStringLiteral("D_JutalekKotvenyenkent"), QString::fromUtf8(jutalekKotvenyenkentNezet()));
}

}  // namespace kelvora::masterdata
