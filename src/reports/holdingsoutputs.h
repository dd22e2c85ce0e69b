#pragma once

// The outputs of the holdings list window: the holdings list file with its audit line, one list
// file or one PDF file per agent in the day's folder, and the Daroder export. They read the
// window's fields as a ReportRequest (see reportrequest.h for the naming) and keep to the user's
// own-data limits.

#include "db/clock.h"
#include "db/resultset.h"
#include "reports/listwindowdata.h"
#include "reports/reportrequest.h"

#include <QDate>
#include <QStringList>
#include <functional>

namespace kelvora::db {
class Connection;
}

namespace kelvora::reports {

// "AllomanyListak<yyyymmdd>" under the data folder.
QString holdingsDayFolder(const QDate& day = clock::today());
// An agent's base file name: the display text without "." and '"', "/" turned into "-", made safe;
// an agent without a title keeps the blank after the name ("Kiss Anna " gives "Kiss Anna 0.xls").
QString holdingsAgentBaseName(const QString& displayText);

// The audit text: "Sikeres állománylekérdezés." and "name=>value;" per parameter.
QString holdingsAuditText(const QStringList& names, const QVariantList& values);

// B: the holdings list file. Returns the written file's path (empty when nothing was written:
// the own-agent message, or no rows). Writes the audit line in every run that queried.
QString holdingsListFile(db::Connection& conn, const ListWindowContext& context, const ReportRequest& window);

// The agents of a per-agent run, by name: those that have not left when the user's setting 4 is 1,
// and only those the user may see (own agent and, for setting 2, the agents below him).
db::ResultSet holdingsAgents(db::Connection& conn, const ListWindowContext& context);

// C: one file per agent with rows (list files, or PDF files through report code 24); `selected`
// is told each agent's row (code, name, display text) before its file is made. Returns the files.
QStringList holdingsPerAgent(db::Connection& conn, const ListWindowContext& context,
                             const ReportRequest& window, bool pdf,
                             const std::function<void(const QVariantList& agentRow)>& selected = {});

// The Daroder export of the chosen agent; the file's path, or empty (message shown).
QString daroderExport(db::Connection& conn, const ReportRequest& window);

}  // namespace kelvora::reports
