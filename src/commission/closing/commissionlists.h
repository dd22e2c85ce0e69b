#pragma once

// The commission lists of a closing written as list files (tab-separated ".xls" through the list
// export): the single lists of the closing window's buttons and the per-agent files under
// JutalekListak/<closing>/.

#include "commission/closing/statements.h"
#include "db/resultset.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>

namespace kelvora::db {
class Connection;
}

namespace kelvora::commission::closing {

// The list procedures whose bodies live here.
void registerCommissionListProcedures();

// The closing's subfolder: its text with every point and blank removed, made a safe file name.
QString closingFolderName(const QString& closingText);
// JutalekListak/<closing> under the data folder (the per-agent lists and statement PDF files).
QString closingFolder(const QString& closingText);

// The agent slot of the closing's list: the value when it reads as a number other than 0, else 0
// (every agent).
int listAgentCode(const QVariant& agentValue);

// The single lists, as their procedures give them.
db::ResultSet closingCommissionList(db::Connection& conn, int closing, const QVariant& agentValue);
db::ResultSet receivedAndPaidList(db::Connection& conn, int closing);
db::ResultSet groupCommissionList(db::Connection& conn, int closing);
db::ResultSet awaitingDistributionList(db::Connection& conn);

// The base names of the single lists' files.
inline const char* const kClosingListName = "KelvoraAdatok";
inline const char* const kFullListName = "TeljesJutLista";
inline const char* const kGroupListName = "Csoportjutalek";

// Writes one single list under its base name through the list export (no rows: its message) and
// gives the written file's path, or the empty text when nothing was written.
QString writeSingleList(const db::ResultSet& rows, const QString& baseName);

// One list file per agent of the closing in its folder, named by the agent box's shown text (points
// and double quotes removed) and the list export's running number. With `activeOnly` (per-user
// setting 4 is 1) agents who have left are left out; an agent without rows gets no file.
// `selectAgent` puts each agent into the agent box, row n. Gives the files written.
QStringList writePerAgentLists(db::Connection& conn, int closing, const QString& closingText, bool activeOnly,
                               const std::function<void(const StatementAgent&, int n)>& selectAgent = {});

// One list file per active agent for the period (first and last day as the date boxes hold them),
// in the output folder; agents without rows get none. Gives the files written.
QStringList writePeriodListsPerAgent(
    db::Connection& conn, const QString& from, const QString& to,
    const std::function<void(const StatementAgent&, int n)>& selectAgent = {});

}  // namespace kelvora::commission::closing
