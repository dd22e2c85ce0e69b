/*
 * Fetches the commission lists of a closing through named database procedures and writes them as
 * list files. The group and awaiting lists have their bodies here, and
 * registerCommissionListProcedures ties these to the names that groupCommissionList and
 * awaitingDistributionList call. For a single list the caller takes a result set from one of the
 * list functions and hands it to writeSingleList. The two per-agent writers do both steps
 * themselves, agent by agent, reporting each agent to a callback on the way. The functions share
 * no state but the connection, on which some of them change the command timeout.
 */
#include "commission/closing/commissionlists.h"

#include "common/rules/legacy.h"
#include "common/rules/listexport.h"
#include "db/connection.h"
#include "db/paths.h"
#include "db/privatefiles.h"
#include "db/procedurenames.h"
#include "db/procedures.h"
#include "db/schema.h"

#include <QDir>

namespace kelvora::commission::closing {

namespace {

using db::Connection;
using db::ResultSet;

// Group commission of a closing: the agent items the closing's group settlement made (those that
// carry their sales group), under the group's name (@P1 the closing).
ResultSet groupCommissionBody(Connection& c, QVariantList& a) {
    // The inner join to d_csoport does the filtering: an item with no CsoportKod, or one that
    // matches no group, drops out. Uzkot is joined from the left, so an item whose agent is not
    // found stays in the list with an empty uknev.
    return c.query(
        QStringLiteral(
            "SELECT G.nev AS csoport, K.UKNEV AS uknev, J.JuKtvKod AS ktvszam, J.JuAlap AS jutalap, "
            "J.JuSzazal AS szazalek, J.JuOssz AS osszeg FROM Jutalek J JOIN d_csoport G ON G.id = "
            "J.CsoportKod LEFT JOIN Uzkot K ON K.UKKOD = J.JuUkKod WHERE J.zaras_id = ? "
            "ORDER BY ") +
            c.dialect().orderByText(QStringLiteral("G.nev")) + QStringLiteral(", ") +
            c.dialect().orderByText(QStringLiteral("K.UKNEV")) + QStringLiteral(", J.JuKtvKod"),
        {legacy::toInt32(legacy::val(a.value(0).toString()))});
}

// Received commission still waiting for its distribution (no closing, no payout date): the rows
// recorded by hand, since a posted row is stored already paid out.
ResultSet awaitingBody(Connection& c, QVariantList&) {
    // The left joins keep a received row whose contract, client or insurer is not found; its name
    // columns are then empty. A distribution sets KIFIZDAT and zaras_id in one update, so a row it
    // takes leaves this list at once.
    return c.query(QStringLiteral(
        "SELECT P.KTVSZAM AS ktvszam, U.UGNEV AS ugnev, B.BiztNeve AS biztneve, P.JUTALAP AS jutalap, "
        "P.SZAZALEK AS szazalek, P.OSSZEG AS osszeg, P.TERHKEZD AS terhkezd, P.TERHVEGE AS terhvege, "
        "P.JUTTIPUS AS juttipus, P.SZAMFDAT AS szamfdat, P.KOTOTTE AS kototte FROM jutprinc P "
        "LEFT JOIN szerzek S ON S.\"Szerződéssorszám\" = P.\"SzerződésSorszáma\" "
        "LEFT JOIN ugyfel U ON U.UGKOD = S.SZERZODO LEFT JOIN biztosit B ON B.BiztKod = P.BIZTOSITO "
        "WHERE P.KIFIZDAT IS NULL AND P.zaras_id IS NULL ORDER BY P.\"Sorszám\""));
}

// Works on its own copy, so the caller's text stays as it was. Blanks are kept, unlike in
// closingFolderName: 12. "A" Kft. becomes 12 A Kft
QString withoutMarks(QString text) {
    text.remove(QLatin1Char('.'));
    text.remove(QLatin1Char('"'));
    return text;
}

void selectInto(const std::function<void(const StatementAgent&, int)>& select, const StatementAgent& a,
                int n) {
    // The callback defaults to an empty std::function, and calling an empty one throws; a caller
    // without an agent box simply leaves it out.
    if (select) select(a, n);
}

}  // namespace

void registerCommissionListProcedures() {
    using db::Schema;
    Schema::readsColumns(QStringLiteral("Jutalek"),
                         {QStringLiteral("JuUkKod"), QStringLiteral("JuKtvKod"), QStringLiteral("JuAlap"),
                          QStringLiteral("JuSzazal"), QStringLiteral("JuOssz"), QStringLiteral("zaras_id")});
    // The per-agent queries select these for statementAgentFromRow, while UKKILEP serves just to
    // filter out agents who have left. A column added to those queries belongs here as well.
    Schema::readsColumns(QStringLiteral("Uzkot"),
                         {QStringLiteral("UKKOD"), QStringLiteral("UKNEV"), QStringLiteral("ÜkKódRégi"),
                          QStringLiteral("UKTITULUS"), QStringLiteral("UKJUTTAB"),
                          QStringLiteral("afaszoveg"), QStringLiteral("UKKILEP")});
    Schema::readsColumns(QStringLiteral("d_csoport"), {QStringLiteral("id"), QStringLiteral("nev")});
    // The sales group of an item of the group settlement (the agent structures own it).
    Schema::addProvisionalTable({QStringLiteral("Jutalek"), {QStringLiteral("CsoportKod INTEGER")}});
    // The received commission, current accounts, contracts and clients the lists read (their owners,
    // the commission entry, the contracts and the client register, replace these stand-ins).
    Schema::addProvisionalTable({QStringLiteral("ÜKFolyószla"),
                                 {QStringLiteral("ÜkKódja INTEGER"), QStringLiteral("zaras_id INTEGER")}});
    Schema::addProvisionalTable(
        {QStringLiteral("jutprinc"),
         {QStringLiteral("Sorszám IDENTITY"), QStringLiteral("SzerződésSorszáma INTEGER"),
          QStringLiteral("KTVSZAM VARCHAR(50)"), QStringLiteral("BIZTOSITO INTEGER"),
          QStringLiteral("JUTALAP DOUBLE PRECISION"), QStringLiteral("SZAZALEK DOUBLE PRECISION"),
          QStringLiteral("OSSZEG DOUBLE PRECISION"), QStringLiteral("TERHKEZD DATE"),
          QStringLiteral("TERHVEGE DATE"), QStringLiteral("JUTTIPUS INTEGER"),
          QStringLiteral("SZAMFDAT DATE"), QStringLiteral("KOTOTTE INTEGER"), QStringLiteral("KIFIZDAT DATE"),
          QStringLiteral("FlottaID INTEGER"), QStringLiteral("zaras_id INTEGER")}});
    // The contract number is spelled Szerződéssorszám here and SzerződésSorszáma in jutprinc. The
    // queries quote both names, and PostgreSQL compares quoted names by case, so neither spelling
    // may be evened out.
    Schema::addProvisionalTable(
        {QStringLiteral("szerzek"),
         {QStringLiteral("Szerződéssorszám IDENTITY"), QStringLiteral("KTVSZAM VARCHAR(50)"),
          QStringLiteral("SZERZODO INTEGER"), QStringLiteral("KEZDET DATE"),
          QStringLiteral("LízingAzonosító VARCHAR(50)"), QStringLiteral("MODOZAT INTEGER"),
          QStringLiteral("BIZTOSIT INTEGER"), QStringLiteral("UZKOTO1 INTEGER"),
          QStringLiteral("EDIJ DOUBLE PRECISION")}});
    Schema::addProvisionalTable(
        {QStringLiteral("ugyfel"), {QStringLiteral("UGKOD INTEGER"), QStringLiteral("UGNEV VARCHAR(255)")}});

    // The single positional argument is the closing, which groupCommissionBody reads as
    // a.value(0).
    db::Procedures::define(QStringLiteral("d_csoportjutaleklista"), db::positionalParameters(1),
                           groupCommissionBody);
    db::Procedures::define(QStringLiteral("D_SzamfejtesreVaroJutalektetelek"), {}, awaitingBody);
}

// Points and blanks go before the name is made safe, so "2024. 01." becomes "202401". The folder
// made on disk and the path of the files in it both rest on this result and must keep using it.
QString closingFolderName(const QString& closingText) {
    QString name = closingText;
    name.remove(QLatin1Char('.'));
    name.remove(QLatin1Char(' '));
    return safeFileName(name);
}

// Works out the absolute path and makes nothing on disk; writePerAgentLists makes the folder
// itself.
QString closingFolder(const QString& closingText) {
    return QDir(dataPath(QStringLiteral("JutalekListak"))).absoluteFilePath(closingFolderName(closingText));
}

int listAgentCode(const QVariant& agentValue) {
    // Null means that no agent was chosen. A text of "17" gives 17, while "0" gives 0, the same as
    // null.
    if (agentValue.isNull()) return 0;
    const double v = legacy::val(agentValue.toString());
    return v != 0 ? legacy::toInt32(v) : 0;
}

ResultSet closingCommissionList(Connection& conn, int closing, const QVariant& agentValue) {
    // Set before the call so that it governs this list. It is not put back afterwards, so later
    // commands on the same connection inherit it.
    conn.setCommandTimeout(0);
    return db::Procedures::call(conn, QStringLiteral("Jutaléklista_Idvel"),
                                {closing, listAgentCode(agentValue)});
}

// Unlike the closing and group lists, this one leaves the command timeout as it finds it.
ResultSet receivedAndPaidList(Connection& conn, int closing) {
    return db::Procedures::call(conn, QStringLiteral("D_KapottEsKifizetettJutalekok_idvel"), {closing});
}

ResultSet groupCommissionList(Connection& conn, int closing) {
    conn.setCommandTimeout(0);
    return db::Procedures::call(conn, QStringLiteral("d_csoportjutaleklista"), {closing});
}

// Takes no closing, because the rows it lists do not belong to one yet.
ResultSet awaitingDistributionList(Connection& conn) {
    return db::Procedures::call(conn, QStringLiteral("D_SzamfejtesreVaroJutalektetelek"));
}

QString writeSingleList(const ResultSet& rows, const QString& baseName) {
    return writeListFile(rows, baseName);
}

QStringList writePerAgentLists(Connection& conn, int closing, const QString& closingText, bool activeOnly,
                               const std::function<void(const StatementAgent&, int)>& selectAgent) {
    // Agents without a name are left out, since the files are named after the agent. UKKOD settles
    // the order of agents with the same name, which keeps the row number n given to the callback
    // the same from run to run.
    const ResultSet agents = conn.query(
        QStringLiteral("SELECT UKKOD, UKNEV, \"ÜkKódRégi\", UKTITULUS, UKJUTTAB, afaszoveg FROM Uzkot WHERE "
                       "UKNEV IS NOT NULL AND UKNEV <> ''") +
        (activeOnly ? QStringLiteral(" AND UKKILEP IS NULL") : QString()) + QStringLiteral(" ORDER BY ") +
        conn.dialect().orderByText(QStringLiteral("UKNEV")) + QStringLiteral(", UKKOD"));
    QStringList files;
    const QString sub = closingFolderName(closingText);
    for (int n = 0; n < agents.recordCount(); ++n) {
        const StatementAgent agent = statementAgentFromRow(agents, n);
        // Comes before the list is run, so the box also moves to agents who turn out to have no
        // rows. The number n counts agents, not files: if the second of three has no rows, the
        // third is still row 2.
        selectInto(selectAgent, agent, n);
        const ResultSet rows = closingCommissionList(conn, closing, agent.ukkod);
        // Stands before the row check, so the closing's folder is there even when none of the
        // agents has rows.
        makePrivateFolder(closingFolder(closingText));
        if (rows.recordCount() < 1) continue;  // no file and no message for an agent without rows
        // Column 3 of the box row is the text the agent box shows.
        const QString shown = agentBoxRow(agent, n).value(3).toString();
        // The path must lead into the folder made above, which holds because sub and closingFolder
        // both come from closingFolderName. Both values go in with one arg call, so a "%2" inside
        // the first is not replaced by the second.
        const QString file = writeListFile(
            rows, QStringLiteral("JutalekListak/%1/%2").arg(sub, safeBaseName(withoutMarks(shown))));
        // An empty path means that nothing was written; the run goes on with the next agent.
        if (!file.isEmpty()) files << file;
    }
    return files;
}

// Follows the same steps as writePerAgentLists, but leaves out agents who have left in every case,
// asks by period instead of closing and uses no subfolder.
QStringList writePeriodListsPerAgent(Connection& conn, const QString& from, const QString& to,
                                     const std::function<void(const StatementAgent&, int)>& selectAgent) {
    const ResultSet agents = conn.query(
        QStringLiteral("SELECT UKKOD, UKNEV, \"ÜkKódRégi\", UKTITULUS, UKJUTTAB, afaszoveg FROM Uzkot WHERE "
                       "UKKILEP IS NULL AND UKNEV IS NOT NULL AND UKNEV <> '' ORDER BY ") +
        conn.dialect().orderByText(QStringLiteral("UKNEV")) + QStringLiteral(", UKKOD"));
    QStringList files;
    for (int n = 0; n < agents.recordCount(); ++n) {
        const StatementAgent agent = statementAgentFromRow(agents, n);
        selectInto(selectAgent, agent, n);
        conn.setCommandTimeout(0);
        // The two days are passed on as the text received, with no check or conversion here.
        const ResultSet rows =
            db::Procedures::call(conn, QStringLiteral("Jutaléklista"), {from, to, agent.ukkod});
        // Skipped before writeListFile, which would otherwise give its message for each agent
        // without rows.
        if (rows.recordCount() < 1) continue;
        const QString file =
            writeListFile(rows, safeBaseName(withoutMarks(agentBoxRow(agent, n).value(3).toString())));
        if (!file.isEmpty()) files << file;
    }
    return files;
}

}  // namespace kelvora::commission::closing
