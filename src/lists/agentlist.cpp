/*
 * Runs the agent list procedure for a period and exports its rows to a list file.
 */
#include "lists/agentlist.h"

#include "common/rules/listexport.h"
#include "db/procedures.h"

namespace kelvora::lists {

Period agentListDefaultPeriod(const QDate& today) {
    // For 31 March 2024 this gives 1 January 2024 as the first day.
    return {today.addDays(-90), today};
}

QVariantList agentListParameters(const QDate& from, bool activeOnly, const QDate& to) {
    return {from, activeOnly ? 1 : -1, to};
}

QString writeAgentList(db::Connection& conn, const ListFileContext& list, const QDate& from, bool activeOnly,
                       const QDate& to) {
    list.sharedRows = db::Procedures::call(conn, QStringLiteral("D_uzletkotolista_uj"),
                                           agentListParameters(from, activeOnly, to));
    list.fileName = QStringLiteral("Uzletkotolista");
    // fileName goes in as the base name and comes back as the written path, or empty without rows.
    ListaExcelbeMent(ListRows(list.sharedRows), list.fileName);
    return list.fileName;
}

}  // namespace kelvora::lists
