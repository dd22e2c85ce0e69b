/*
 * Writes one due-date list per active agent and builds the names and closing message that go with
 * a run. writeDueDateLists takes the agents in name order, makes the folder, reads the contracts
 * of all agents together once and then writes each agent's list from that one read. The returned
 * DueDateRun is what dueDateEndText needs to tell the outcomes apart.
 */
#include "lists/duedatelists.h"

#include "common/rules/listexport.h"
#include "db/connection.h"
#include "db/paths.h"
#include "db/privatefiles.h"
#include "lists/listsprocedures.h"

#include <QDir>
#include <optional>

namespace kelvora::lists {

QVector<ActiveAgent> activeAgents(db::Connection& conn) {
    const db::ResultSet rs =
        conn.query(QStringLiteral("SELECT UKKOD, UKNEV, \"ÜkKódRégi\", UKTITULUS FROM Uzkot "
                                  "WHERE UKKILEP IS NULL AND UKNEV IS NOT NULL AND UKNEV <> '' ORDER BY ") +
                   conn.dialect().orderByText(QStringLiteral("UKNEV")) + QStringLiteral(", UKKOD"));
    QVector<ActiveAgent> agents;
    agents.reserve(rs.recordCount());
    for (const auto& r : rs.rows())
        agents.push_back({r.value(0), r.value(1).toString(), r.value(2).toString(), r.value(3).toString()});
    return agents;
}

QString dueDateFolder(const QString& folderName) {
    // Closing separators are cut off before the test for empty, so "Listák\" means the folder
    // "Listák" and a lone "\" means the data folder itself.
    QString trimmed = folderName.trimmed();
    while (trimmed.endsWith(QLatin1Char('\\')) || trimmed.endsWith(QLatin1Char('/'))) trimmed.chop(1);
    if (trimmed.isEmpty()) return QDir::cleanPath(dataFolder());
    return QDir(dataFolder()).absoluteFilePath(safeFileName(trimmed));
}

// Only the display text loses its points and quotes; the folder part is kept as given. With the
// folder "D", the text "Minta A. dr." gives "D/Minta A dr_EsedLista".
QString dueDateBaseName(const QString& folder, const QString& displayText) {
    QString name = displayText;
    name.remove(QLatin1Char('.'));
    name.remove(QLatin1Char('"'));
    return folder + QLatin1Char('/') + name + QStringLiteral("_EsedLista");
}

QString dueDateEndText(const DueDateRun& run) {
    const QString done = QStringLiteral("A listák elkészültek.");
    // No agents and no files are separate cases: with 5 agents gone through and nothing due, the
    // second message names the 5.
    if (run.agents == 0) return done + QStringLiteral("\nNem készült lista: nincs aktív üzletkötő.");
    if (run.files.isEmpty())
        return done + QStringLiteral(
                          "\nNem készült lista: a(z) %1 üzletkötő egyikének sincs esedékes díja "
                          "az időszakban.")
                          .arg(run.agents);
    return done + QStringLiteral("\n%1 lista ebben a mappában:\n%2")
                      .arg(run.files.size())
                      .arg(QDir::toNativeSeparators(run.folder));
}

DueDateRun writeDueDateLists(db::Connection& conn, const QString& folderName, const QString& from,
                             const QString& to,
                             const std::function<void(int, const ActiveAgent&)>& progress) {
    DueDateRun run;
    const QVector<ActiveAgent> agents = activeAgents(conn);
    const QString folder = dueDateFolder(folderName);
    run.folder = folder;
    // every agent's contracts are read at once, when the first list is made
    std::optional<DueDateContracts> contracts;
    // With no active agents the loop does not run, so neither a folder is made nor a contract
    // read.
    for (int i = 0; i < agents.size(); ++i) {
        const ActiveAgent& agent = agents.at(i);
        if (progress) progress(i, agent);
        // The folder is checked before each list, and ahead of the first contract read, so an
        // unusable folder stops the run before that query is made.
        if (!makePrivateFolder(folder))
            throw ListaExportHiba(
                QStringLiteral("A mappa nem hozható létre: %1").arg(QDir::toNativeSeparators(folder)));
        // The read takes the keys of all agents, not just the current one, and later turns of the
        // loop reuse it.
        if (!contracts) {
            QVariantList keys;
            for (const ActiveAgent& a : agents) keys << a.key;
            conn.setCommandTimeout(0);
            contracts.emplace(conn, from, to, keys);
        }
        ++run.agents;
        const QString file = contracts->writeListOf(agent.key, dueDateBaseName(folder, agent.displayText()));
        // An empty name means the agent had nothing due. The agent was already counted, so
        // `agents` may be larger than the number of files.
        if (!file.isEmpty()) run.files << file;
    }
    return run;
}

}  // namespace kelvora::lists
