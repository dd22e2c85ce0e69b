/*
 * Builds the tables, indexes and view of the online sales databases and answers named routines
 * that read offers from them. The column lists are the single source for the schema:
 * createOnlineTable creates or widens a table from them, and the hand-over view is derived from
 * one of them. The routines turn the number text into a key with ajanlatKulcs, then select from
 * l_forg2 under the field names their readers expect. They can be called by name only after
 * registerOnlineSalesProcedures has run, and their queries need the tables of
 * createOnlineOfferObjects.
 */
#include "contracts/offers/onlinesalesdb.h"

#include "common/procedures/onlineoffers.h"
#include "contracts/offers/outsidedata.h"
#include "db/connection.h"
#include "db/procedurenames.h"
#include "db/procedures.h"
#include "db/schema.h"

#include <QSet>

namespace kelvora::contracts {

namespace {

// Names of text columns as column declarations.
QStringList textColumns(std::initializer_list<const char*> nevek, const char* tipus = "VARCHAR(255)") {
    QStringList l;
    // "statusz" becomes "statusz VARCHAR(255)". The single space matters: createOnlineTable and
    // the view builder cut the name off at the first one.
    for (const char* n : nevek) l << QString::fromUtf8(n) + QLatin1Char(' ') + QString::fromLatin1(tipus);
    return l;
}

// The policyholder columns of an offer in one of its prefixed forms ("k" GFB, "c" casco).
QStringList partyColumns(const char* elotag) {
    static const char* const nevek[] = {"szerznev",
                                        "szerznem",
                                        "szerzirsz",
                                        "szerzvaros",
                                        "szerzutca",
                                        "szerzlevcirsz",
                                        "szerzlevcvaros",
                                        "szerzlevcutca",
                                        "szerzcimirsz",
                                        "szerzcimvaros",
                                        "szerzcimkozternev",
                                        "szerzcimkozterjelleg",
                                        "szerzcimkozterhsz",
                                        "szerzlevcimirsz",
                                        "szerzlevcimvaros",
                                        "szerzlevcimkozternev",
                                        "szerzlevcimkozterjelleg",
                                        "szerzlevcimkozterhsz",
                                        "szerzleanykneve",
                                        "szerzszulido",
                                        "szerzszulhely",
                                        "szerzanyjaneve",
                                        "szerzadosz",
                                        "szerztelszam",
                                        "szerzazonokmszam",
                                        "szerzazonokmhat",
                                        "szerzemail",
                                        "ajszam",
                                        "fizmod",
                                        "fizutem",
                                        "evesdij",
                                        "dijeloleg",
                                        "biztkod",
                                        "csekksorszam"};
    QStringList l;
    // With the prefix "c", "szerznev" gives "cszerznev VARCHAR(255)". The queries below spell
    // these joined names out, so renaming an entry breaks both the casco and the GFB select that
    // use it.
    for (const char* n : nevek)
        l << QString::fromLatin1(elotag) + QString::fromLatin1(n) + QStringLiteral(" VARCHAR(255)");
    return l;
}

// Creates an index unless one of that name exists, which lets the set-up run again. An index whose
// columns change needs a new name, because the old one would be kept as it is. Names are pasted
// into the statement, since identifiers cannot be bound as parameters.
void createIndex(db::Connection& conn, const QString& nev, const QString& tabla, const QString& oszlop) {
    conn.execute(QStringLiteral("CREATE INDEX IF NOT EXISTS %1 ON %2 (%3)").arg(nev, tabla, oszlop));
}

}  // namespace

QStringList onlineOfferColumns() {
    // Both keys are integers and serve different readers: the queries in this file select by ID,
    // while the "ce" and "ke" sources select the same table by FTLID.
    QStringList l{QStringLiteral("ID INTEGER"), QStringLiteral("FTLID INTEGER")};
    l << textColumns({"statusz",     "hivo",         "mker",
                      "alkusznev",   "conreszszaz",  "conreszft",
                      "onreszszaz",  "onreszft",     "cluhn",
                      "kluhn",       "kkotvenyszam", "kockazatviseleskezd",
                      "finanszkezd", "finanszveg",   "finanszszerzszam",
                      "finansznev",  "link",         "rendszam",
                      "motorszam",   "alvazszam",    "penzintezet",
                      "szamlaszam1", "szamlaszam2",  "szamlaszam3",
                      "beleponyil",  "kszerzbm",     "mabiszdij",
                      "megbizasidij"});
    // Adding both forms lets one row hold a casco and a GFB offer side by side, for example
    // cevesdij next to kevesdij. Columns without such a pair, such as rendszam and alvazszam, are
    // shared by the two.
    l << partyColumns("c") << partyColumns("k");
    return l;
}

// Lists the shop's GFB table with three integer columns and everything else as text, amounts such
// as EvesDij included. The mixed letter case counts only when a column is first created, because
// createOnlineTable ignores case when it looks for missing ones.
QStringList shopGfbColumns() {
    QStringList l{QStringLiteral("ID INTEGER"), QStringLiteral("FTLID INTEGER"),
                  QStringLiteral("PartnerID INTEGER")};
    l << textColumns({"hivo",          "MkerNev",         "BiztKod",         "AjanlatSzam",
                      "Rendszam",      "CsekkSorszam",    "NyugtaSorszam",   "kockazatviseleskezd",
                      "AlvazSzam",     "EvesDij",         "Dijeloleg",       "SzerzNev",
                      "FizMod",        "FizUtem",         "SzerzIrsz",       "SzerzVaros",
                      "SzerzUtca",     "SzerzSzulIdo",    "telszam",         "szerznem",
                      "AzonOkmHat",    "SzerzLeanykNeve", "SzerzAnyjaNeve",  "SzerzFoTevKor",
                      "KepvJogAdatok", "szerzszulHely",   "SzerzLevcIrsz",   "SzerzLevcVaros",
                      "SzerzLevcUtca", "kszerzemail",     "Adoszam",         "megbszkezd",
                      "szlaszam",      "penzintezet",     "szerzazonokmszam"});
    return l;
}

QStringList homeOfferColumns() {
    // The bizt and szerz columns run in parallel but are not a full mirror: szerzcim, szerzcimutca
    // and szerzlevcimutca have no bizt counterpart. Code that builds a column name from either
    // prefix must allow for that.
    QStringList l{QStringLiteral("ID INTEGER")};
    l << textColumns({"hivo",
                      "mker",
                      "statusz",
                      "biztkod",
                      "ajszam",
                      "kockviskezd",
                      "hitelkezd",
                      "hitelveg",
                      "fizmod",
                      "fizutem",
                      "evesdij",
                      "dijeloleg",
                      "szerzbizt",
                      "szerzazonokmszam",
                      "biztnev",
                      "szerznev",
                      "biztnem",
                      "szerznem",
                      "biztcimirsz",
                      "szerzcimirsz",
                      "biztcimvaros",
                      "szerzcimvaros",
                      "biztcimkozternev",
                      "biztcimkozterjelleg",
                      "biztcimkozterhsz",
                      "szerzcim",
                      "szerzcimutca",
                      "szerzcimkozternev",
                      "szerzcimkozterjelleg",
                      "szerzcimkozterhsz",
                      "biztlevcimirsz",
                      "szerzlevcimirsz",
                      "biztlevcimvaros",
                      "szerzlevcimvaros",
                      "biztlevcimkozternev",
                      "biztlevcimkozterjelleg",
                      "biztlevcimkozterhsz",
                      "szerzlevcimutca",
                      "szerzlevcimkozternev",
                      "szerzlevcimkozterjelleg",
                      "szerzlevcimkozterhsz",
                      "biztszulido",
                      "szerzszulido",
                      "biztszulhely",
                      "szerzszulhely",
                      "biztanyjaneve",
                      "szerzanyjaneve",
                      "biztadoszam",
                      "szerzadoszam",
                      "biztemail",
                      "szerzemail",
                      "szerztelszam",
                      "bizttelszam",
                      "szamlaszam",
                      "penzintezet"});
    return l;
}

QStringList tariffCalculationColumns() {
    return {QStringLiteral("ID INTEGER"), QStringLiteral("mid INTEGER"), QStringLiteral("modozat INTEGER")};
}

QStringList handOverOfferColumns() {
    // This table calls its key cOfferID and its state status, where l_forg2 has ID and statusz.
    // createOnlineOfferObjects looks for exactly these two spellings when it renames them for the
    // view, so a change here must be made there too.
    QStringList l{QStringLiteral("cOfferID INTEGER")};
    l << textColumns({"status",
                      "kbiztkod",
                      "kajszam",
                      "kkotvenyszam",
                      "kluhn",
                      "kockazatviseleskezd",
                      "kfizmod",
                      "kfizutem",
                      "rendszam",
                      "motorszam",
                      "kevesdij",
                      "kdijeloleg",
                      "alvazszam",
                      "kszerznev",
                      "kszerznem",
                      "kszerzirsz",
                      "kszerzvaros",
                      "kszerzutca",
                      "kszerzlevcirsz",
                      "kszerzlevcvaros",
                      "kszerzlevcutca",
                      "megbszkezd",
                      "kszerzleanykneve",
                      "kszerzszulido",
                      "kszerzszulhely",
                      "kszerzanyjaneve",
                      "kszerzadosz",
                      "beleponyil",
                      "kszerzbm",
                      "mabiszdij",
                      "kszerzemail",
                      "telszam",
                      "kcsekksorszam",
                      "szerzazonokmszam",
                      "penzintezet",
                      "szlaszam",
                      "AzonOkmHat"});
    return l;
}

void createOnlineTable(db::Connection& conn, const QString& tabla, const QStringList& oszlopok) {
    // A missing table is created whole, in the order of the list. In an existing table, columns
    // added later go to the end, so readers should select by name and not by position.
    if (!conn.hasTable(tabla)) {
        QStringList ddl;
        for (const QString& c : oszlopok) ddl << db::Schema::columnDdl(conn, c);
        conn.execute(QStringLiteral("CREATE TABLE %1 (%2)").arg(tabla, ddl.join(QStringLiteral(", "))));
        return;
    }
    // the table's columns read once, not a catalogue query per column
    QSet<QString> megvan;
    // Both sides are lowered before comparing, because a database may report AzonOkmHat as
    // azonokmhat. An exact comparison would then try to add a column that is already there, and
    // the statement would fail.
    for (const QString& n : conn.columns(tabla)) megvan.insert(n.toLower());
    for (const QString& c : oszlopok) {
        // "PartnerID INTEGER" gives "PartnerID". Only the name is compared, so changing the type
        // in a list does not alter a column that already exists. If a run stops halfway, the next
        // one adds just the columns still missing.
        const QString nev = c.section(QLatin1Char(' '), 0, 0);
        if (!megvan.contains(nev.toLower()))
            conn.execute(
                QStringLiteral("ALTER TABLE %1 ADD COLUMN %2").arg(tabla, db::Schema::columnDdl(conn, c)));
    }
}

// Sets up the objects in order of dependence: tables first, then the indexes, then the view. An
// index or the view may name a column that createOnlineTable has only just added to an older
// table, so moving them ahead of the tables would fail on such a database.
void createOnlineOfferObjects(db::Connection& conn) {
    createOnlineTable(conn, QStringLiteral("l_forg2"), onlineOfferColumns());
    // The agents in l_felh_partner_mker and the partners in L_FELH_PARTNER are separate tables,
    // although the names are alike. The offer's mker is matched against the first and its hivo
    // against the second.
    createOnlineTable(conn, QStringLiteral("l_felh_partner_mker"),
                      {QStringLiteral("ID INTEGER"), QStringLiteral("Nev VARCHAR(255)"),
                       QStringLiteral("alkusznev VARCHAR(255)")});
    createOnlineTable(conn, QStringLiteral("L_FELH_PARTNER"),
                      {QStringLiteral("ID INTEGER"), QStringLiteral("nev VARCHAR(255)")});
    createOnlineTable(conn, QStringLiteral("L_FORG"), shopGfbColumns());
    createOnlineTable(conn, QStringLiteral("lakas_forg"), homeOfferColumns());
    createOnlineTable(conn, QStringLiteral("ftl"), tariffCalculationColumns());
    createOnlineTable(conn, QStringLiteral("tzqa_kgfb_complete"), handOverOfferColumns());
    createIndex(conn, QStringLiteral("ix_l_forg_id"), QStringLiteral("L_FORG"), QStringLiteral("ID"));
    createIndex(conn, QStringLiteral("ix_l_forg_ftlid"), QStringLiteral("L_FORG"), QStringLiteral("FTLID"));
    createIndex(conn, QStringLiteral("ix_l_felh_partner_mker_nev"), QStringLiteral("l_felh_partner_mker"),
                QStringLiteral("Nev"));
    createIndex(conn, QStringLiteral("ix_l_felh_partner_nev"), QStringLiteral("L_FELH_PARTNER"),
                QStringLiteral("nev"));
    createIndex(conn, QStringLiteral("ix_lakas_forg_id"), QStringLiteral("lakas_forg"), QStringLiteral("ID"));
    createIndex(conn, QStringLiteral("ix_ftl_id"), QStringLiteral("ftl"), QStringLiteral("ID"));
    createIndex(conn, QStringLiteral("ix_tzqa_kgfb_complete_offer"), QStringLiteral("tzqa_kgfb_complete"),
                QStringLiteral("cOfferID"));
    {
        // the hand-over view follows its table's columns: made again on every call
        QStringList oszlopok;
        // Going through the same list as the table means that a column added there appears in the
        // view without further work. "kajszam VARCHAR(255)" is passed on as kajszam, while
        // cOfferID and status come out as ID and statusz, the names l_forg2 uses.
        for (const QString& c : handOverOfferColumns()) {
            const QString n = c.section(QLatin1Char(' '), 0, 0);
            if (n == QLatin1String("cOfferID"))
                oszlopok << QStringLiteral("cOfferID AS ID");
            else if (n == QLatin1String("status"))
                oszlopok << QStringLiteral("status AS statusz");
            else
                oszlopok << n;
        }
        // The old view has to go first: CREATE VIEW fails when the name is taken, and a view that
        // was kept would not show newly added columns.
        conn.execute(QStringLiteral("DROP VIEW IF EXISTS vw_kgfb_ataddwo"));
        conn.execute(QStringLiteral("CREATE VIEW vw_kgfb_ataddwo AS SELECT %1 FROM tzqa_kgfb_complete")
                         .arg(oszlopok.join(QStringLiteral(", "))));
    }
}

namespace {

// The offer's agent by its name (letter case ignored, as every name).
QString agentNameJoin() {
    // The aliases are fixed, so a query that uses this condition must call the agent table m and
    // the offer table f.
    return online::onlineNamesEqual(QStringLiteral("m.Nev"), QStringLiteral("f.mker"));
}

// The small casco data sheet: the offer table's casco columns under the routine's names.
db::ResultSet cascoSheetRoutine(db::Connection& conn, QVariantList& args) {
    // Reading with value(0) yields an empty variant instead of failing when no argument was
    // passed. A text that ajanlatKulcs does not accept gives an empty result without touching the
    // database.
    const auto kulcs = ajanlatKulcs(args.value(0).toString());
    if (!kulcs) return {};
    // Unlike the two portal queries, this one takes alkusznev from the partner matched to f.hivo
    // and not from the offer's own column. The left joins keep an offer whose agent or partner is
    // unknown, with null in mker_id or alkusznev; two agents of the same name would return the
    // offer twice. kockazatviseleskezd goes out under two names, biztkockviskezd and megbszkezd,
    // so a change to it reaches both fields.
    return conn.query(
        QStringLiteral(
            "SELECT p.nev AS alkusznev, m.ID AS mker_id, f.cbiztkod AS BiztositoKod, "
            "f.cajszam AS BiztAjSzam, f.rendszam AS GepjRendszam, f.ccsekksorszam AS CsekkSorsz, "
            "f.kockazatviseleskezd AS biztkockviskezd, f.finanszszerzszam AS FinanszSzerzSzam, "
            "f.finanszkezd AS FinanszKezd, f.finanszveg AS FinanszVeg, f.finansznev AS FinanszNev, "
            "f.alvazszam AS GepjAlvaz, f.cevesdij AS DijEvesDij, f.cdijeloleg AS DijElsoDij, "
            "f.link AS Link, f.onreszszaz AS OnreszSzaz, f.onreszft AS OnreszErt, "
            "f.cszerznev AS SzerzNev, f.cfizmod AS DijFizMod, f.cfizutem AS DijFizGyak, "
            "f.cszerzirsz AS SzerzCimIrszam, f.cszerzvaros AS SzerzCimVaros, "
            "f.cszerzutca AS SzerzCimUtca, f.cszerzszulido AS SzerzSzulIdo, "
            "f.cszerztelszam AS telszam, f.cszerznem AS szerznem, f.cszerzazonokmhat AS AzonOkmHat, "
            "f.cszerzanyjaneve AS SzerzAnyjaNeve, f.cszerzszulhely AS szerzszulHely, "
            "f.kockazatviseleskezd AS megbszkezd, "
            "f.szamlaszam1 || '-' || f.szamlaszam2 || '-' || f.szamlaszam3 AS szlaszam, "
            "f.penzintezet AS penzintezet, f.cszerzazonokmszam AS szerzazonokmszam "
            "FROM l_forg2 f LEFT JOIN l_felh_partner_mker m ON %1 "
            "LEFT JOIN L_FELH_PARTNER p ON %2 WHERE f.ID = ?")
            .arg(agentNameJoin(),
                 online::onlineNamesEqual(QStringLiteral("p.nev"), QStringLiteral("f.hivo"))),
        {*kulcs});
}

// The web portal's GFB offer under the names of the online shop's GFB projection.
db::ResultSet portalGfbOffer(db::Connection& conn, qlonglong kulcs) {
    // Most GFB columns keep their k names, and only those the projection calls otherwise get an
    // alias, such as kszerztelszam as telszam. The account number is joined from three parts: 111,
    // 222 and 333 give 111-222-333. An empty third part leaves 111-222- with its hyphen, and in
    // standard SQL a null part makes the whole value null.
    return conn.query(
        QStringLiteral("SELECT f.alkusznev AS alkusznev, f.statusz, m.ID AS mker_id, f.kbiztkod, f.kajszam, "
                       "f.kkotvenyszam, f.kluhn, f.kcsekksorszam, f.kockazatviseleskezd, f.finanszkezd, "
                       "f.finanszveg, f.beleponyil, f.rendszam, f.alvazszam, f.kevesdij, f.kdijeloleg, "
                       "f.mabiszdij, f.kszerzbm, f.megbizasidij, f.kszerznev, f.kszerznem, f.kszerzirsz, "
                       "f.kszerzvaros, f.kszerzutca, f.kszerzlevcirsz, f.kszerzlevcvaros, f.kszerzlevcutca, "
                       "f.kockazatviseleskezd AS megbszkezd, f.kszerzleanykneve, f.kszerzszulido, "
                       "f.kszerzszulhely, f.kszerzanyjaneve, f.kszerzadosz, f.kszerzemail, "
                       "f.kszerztelszam AS telszam, f.kszerzazonokmszam AS szerzazonokmszam, f.penzintezet, "
                       "f.szamlaszam1 || '-' || f.szamlaszam2 || '-' || f.szamlaszam3 AS szlaszam, "
                       "f.kszerzazonokmhat AS AzonOkmHat, f.kfizmod, f.kfizutem "
                       "FROM l_forg2 f LEFT JOIN l_felh_partner_mker m ON %1 WHERE f.ID = ?")
            .arg(agentNameJoin()),
        {kulcs});
}

// The web portal's casco data sheet of the second request: the offer table's casco columns with
// its hand-over state.
db::ResultSet portalCascoSheet(db::Connection& conn, qlonglong kulcs) {
    // Some aliases cross over: cszerzemail is delivered as kszerzemail, and csekksorszam carries
    // cluhn, while ccsekksorszam is returned as a field of its own. Readers depend on these result
    // names, so look at the alias and not at the source column when tracing a value.
    return conn.query(
        QStringLiteral(
            "SELECT f.alkusznev, f.statusz, m.ID AS mker_id, f.cbiztkod AS CBiztKod, f.cajszam AS CAjSzam, "
            "f.rendszam, f.ccsekksorszam, f.cluhn AS csekksorszam, f.kockazatviseleskezd, "
            "f.finanszkezd AS FinanszKezd, f.finanszveg AS FinanszVeg, f.alvazszam, f.cevesdij AS cEvesDij, "
            "f.cdijeloleg AS cDijEloleg, f.onreszszaz, f.onreszft, f.cszerznev, f.cszerznem, f.cszerzirsz, "
            "f.cszerzvaros, f.cszerzutca, f.cszerzlevcirsz, f.cszerzlevcvaros, f.cszerzlevcutca, "
            "f.kockazatviseleskezd AS megbszkezd, f.cszerzleanykneve, f.cszerzszulido, f.cszerzszulhely, "
            "f.cszerzanyjaneve, f.cszerzadosz, f.cszerzemail AS kszerzemail, f.cszerztelszam AS telszam, "
            "f.cszerzazonokmszam AS szerzazonokmszam, f.cszerzazonokmhat AS AzonOkmHat, f.penzintezet, "
            "f.szamlaszam1 || '-' || f.szamlaszam2 || '-' || f.szamlaszam3 AS szlaszam, "
            "f.cfizmod AS CFizMod, f.cfizutem AS CFizUtem "
            "FROM l_forg2 f LEFT JOIN l_felh_partner_mker m ON %1 WHERE f.ID = ?")
            .arg(agentNameJoin()),
        {kulcs});
}

// Chooses the query by the action text in the first argument and passes on the key made from the
// second. The key is checked before the action, so no action runs without one. An unknown action
// returns the same empty result as an unusable key, and the caller cannot tell the two apart.
db::ResultSet webPortalSource(db::Connection& conn, QVariantList& args) {
    const QString muvelet = args.value(0).toString();
    const auto kulcs = ajanlatKulcs(args.value(1).toString());
    if (!kulcs) return {};
    if (muvelet == QLatin1String("2")) return portalGfbOffer(conn, *kulcs);
    // The hand-over sets the state whatever it was before, so repeating it changes nothing more. A
    // key with no row updates nothing, and the result is empty in either case.
    if (muvelet == QLatin1String("u3")) {
        conn.execute(QStringLiteral("UPDATE l_forg2 SET statusz = ? WHERE ID = ?"),
                     {QStringLiteral("átadva"), *kulcs});
        return {};
    }
    if (muvelet == QLatin1String("3")) return portalCascoSheet(conn, *kulcs);
    if (muvelet == QLatin1String("4")) {
        // The routine expects an argument list, so the key is wrapped in one and parsed from text
        // again there: 57 becomes "57" and then 57. The braces are needed, since parentheses would
        // make a list of that many empty entries.
        QVariantList egy{*kulcs};
        return cascoSheetRoutine(conn, egy);
    }
    return {};
}

}  // namespace

// Makes both routines callable by name through the procedure registry. The parameter counts must
// match what the functions read: cascoSheetRoutine takes the number at index 0, webPortalSource
// the action at index 0 and the number at index 1. A further argument would need the count raised
// here as well.
void registerOnlineSalesProcedures() {
    db::Procedures::define(QString::fromLatin1(kCascoSheetRoutine), db::positionalParameters(1),
                           cascoSheetRoutine);
    db::Procedures::define(QString::fromLatin1(kWebPortalProcedure), db::positionalParameters(2),
                           webPortalSource);
}

}  // namespace kelvora::contracts
