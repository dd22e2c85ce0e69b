#pragma once

// The agents' statements of a closing, without a screen: which agents a run covers, which report
// each one gets by installation and commission system, and the run itself through the report layer
// (one report per agent, printed at once or written as the agent's PDF file).

#include "db/resultset.h"
#include "reports/reportrequest.h"
#include "reports/sessionvalues.h"

#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QVector>
#include <functional>

class QPrinter;

namespace kelvora::db {
class Connection;
}
namespace kelvora::reports {
struct ProducedReport;
}

namespace kelvora::commission::closing {

// One agent as the per-agent runs take it from Uzkot.
struct StatementAgent {
    int ukkod = 0;
    QString uknev;
    QString kodRegi;  // ÜkKódRégi, the code the users see
    QString titulus;
    int ukjuttab = 0;   // the agent's commission system
    QString afaszoveg;  // "1": invoices with VAT
};

StatementAgent statementAgentFromRow(const db::ResultSet& rows, int row);

// The five columns of the agent box for the agent at running position n: name, visible code, code,
// name with title, n. An empty code or visible code leaves its cell empty.
QVariantList agentBoxRow(const StatementAgent& agent, int n);

// What the statement buttons read of the closing window.
struct StatementChoice {
    int closing = -1;       // item data of cmbZarasIdMKER; -1 none chosen
    QString closingText;    // Text3: the chosen closing's text
    QVariant agent;         // value of ÜK2
    QVariantList agentRow;  // columns of ÜK2's chosen row (empty without one)
    QString agentText;      // shown text of ÜK2
    QString periodFrom;     // Text1
    QString periodTo;       // Text2
    int listKind = 0;       // JutListaTul: 0 agents, 1 dealers
};

// The report request of a statement for the choice: the fields the report window reads.
reports::ReportRequest statementRequest(int code, const StatementChoice& choice);

// The agents of a run of all statements: those with a current-account item or a commission item of
// the closing, still active, ordered by name.
QVector<StatementAgent> agentsOfClosing(db::Connection& conn, int closing);

// The report code of one agent in a run of all statements, by installation and commission system.
int runReportCode(const QString& cegKulcs, const StatementAgent& agent);

// The chosen agent's statement (the single statement button): the code to show, the agent code to
// hand over for a split statement, or the message that refuses it.
struct SingleStatement {
    int code = 0;
    QString refusal;               // not empty: shown instead of a report
    bool setsInvoiceNote = false;  // SzamlaMegjegyzes gets the agent's code
};
SingleStatement singleStatement(db::Connection& conn, const QString& cegKulcs, const QVariant& agent,
                                int listKind);

// A run of all statements. For each agent: `selectAgent` puts the agent into the agent box (row n),
// the agent's code goes into `invoiceNote` (the window's SzamlaMegjegyzes, which the statement
// reports read), and the report is produced, printed on `printer` (a default printer when nullptr)
// or written as the agent's PDF file; `produced` sees every result.
// Two agents whose files would be named alike get files of their own (a running suffix).
struct StatementRun {
    bool print = false;  // true: printed at once; false: PDF files
    QPrinter* printer = nullptr;
    QString cegKulcs;                      // the installation key, which picks each agent's report
    reports::ReportSessionValues session;  // the session values the reports read (the user's name)
    QString* invoiceNote = nullptr;        // receives each agent's code before its report; none: not kept
    std::function<void(const StatementAgent&, int n)> selectAgent;
    std::function<void(const StatementAgent&, const reports::ProducedReport&)> produced;
};
struct StatementRunOutcome {
    int agents = 0;
    int written = 0;  // printed, or PDF files written
    QStringList files;
    QStringList folders() const;  // the folders of `files`, each once
};
StatementRunOutcome runAllStatements(db::Connection& conn, StatementChoice choice, const StatementRun& run);

}  // namespace kelvora::commission::closing
