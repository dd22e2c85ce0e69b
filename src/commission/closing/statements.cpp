/*
 * Decides which statement report an agent gets and runs the statements of a closing. A run reads
 * its agents once, then for each one picks a code with runReportCode, turns the choice into
 * request fields with statementRequest and hands the request to the report layer. The single
 * statement button goes through singleStatement instead, which follows rules of its own and
 * returns a code or a refusal without producing anything. The agent's code travels to the reports
 * as the invoice note, so it must be in place before a report is produced.
 */
#include "commission/closing/statements.h"

#include "common/rules/legacy.h"
#include "common/rules/samekey.h"
#include "db/connection.h"
#include "reports/reportrunner.h"

#include <QFileInfo>

namespace kelvora::commission::closing {

namespace {

QString cell(const db::ResultSet& rows, int row, int col) {
    const QVariant v = rows.at(row, col);
    return v.isNull() ? QString() : v.toString().trimmed();
}

bool splitInstallation(const QString& cegKulcs) {
    // the two installations of the split statement
    return sameKey(cegKulcs, QStringLiteral("XQJ")) || sameKey(cegKulcs, QStringLiteral("brisel"));
}

}  // namespace

// Reads by position, so a query feeding this must select the columns in the order agentsOfClosing
// does. A null number becomes 0 and a null text an empty one.
StatementAgent statementAgentFromRow(const db::ResultSet& rows, int row) {
    StatementAgent a;
    a.ukkod = rows.at(row, 0).toInt();
    a.uknev = cell(rows, row, 1);
    a.kodRegi = cell(rows, row, 2);
    a.titulus = cell(rows, row, 3);
    a.ukjuttab = rows.at(row, 4).toInt();
    a.afaszoveg = cell(rows, row, 5);
    return a;
}

// The position of the columns matters: runAllStatements takes the shown text from index 3, and
// statementRequest numbers the fields by index.
QVariantList agentBoxRow(const StatementAgent& a, int n) {
    return {a.uknev, a.kodRegi.isEmpty() ? QVariant() : QVariant(a.kodRegi),
            a.ukkod == 0 ? QVariant() : QVariant(a.ukkod), a.uknev + QLatin1Char(' ') + a.titulus, n};
}

reports::ReportRequest statementRequest(int code, const StatementChoice& c) {
    reports::ReportRequest r;
    r.code = code;
    // With no closing chosen (-1) the field is left out rather than sent as -1; its text is sent
    // either way.
    if (c.closing >= 0) r.fields.insert(QStringLiteral("cmbZarasIdMKER"), c.closing);
    r.fields.insert(QStringLiteral("cmbZarasIdMKER.text"), c.closingText);
    r.fields.insert(QStringLiteral("Text3"), c.closingText);
    r.fields.insert(QStringLiteral("Text1"), c.periodFrom);
    r.fields.insert(QStringLiteral("Text2"), c.periodTo);
    r.fields.insert(QStringLiteral("JutListaTul"), c.listKind);
    r.fields.insert(QStringLiteral("ÜK2"), c.agent);
    r.fields.insert(QStringLiteral("ÜK2.text"), c.agentText);
    // The columns go in as ÜK2.0, ÜK2.1 and so on; an empty row adds none.
    for (int i = 0; i < c.agentRow.size(); ++i)
        r.fields.insert(QStringLiteral("ÜK2.%1").arg(i), c.agentRow.at(i));
    return r;
}

// EXISTS instead of joins keeps an agent with many items to one row, so he gets one statement. The
// closing is bound twice, once for each subquery. UKKOD as the second sort key gives agents of the
// same name a fixed order.
QVector<StatementAgent> agentsOfClosing(db::Connection& conn, int closing) {
    const db::ResultSet rows = conn.query(
        QStringLiteral("SELECT K.UKKOD, K.UKNEV, K.\"ÜkKódRégi\", K.UKTITULUS, K.UKJUTTAB, K.afaszoveg "
                       "FROM Uzkot K WHERE K.UKKILEP IS NULL AND (EXISTS (SELECT 1 FROM \"ÜKFolyószla\" F "
                       "WHERE F.\"ÜkKódja\" = K.UKKOD AND F.zaras_id = ?) OR EXISTS (SELECT 1 FROM Jutalek J "
                       "WHERE J.JuUkKod = K.UKKOD AND J.zaras_id = ?)) ORDER BY ") +
            conn.dialect().orderByText(QStringLiteral("K.UKNEV")) + QStringLiteral(", K.UKKOD"),
        {closing, closing});
    QVector<StatementAgent> out;
    for (int i = 0; i < rows.recordCount(); ++i) out.append(statementAgentFromRow(rows, i));
    return out;
}

int runReportCode(const QString& cegKulcs, const StatementAgent& a) {
    if (splitInstallation(cegKulcs)) {
        // System 9 with an afaszoveg of "1" gives 511, with an empty one 510; any other system
        // falls through to 15.
        if (a.ukjuttab == 4 || a.ukjuttab == 9)
            return a.afaszoveg.toLower() == QLatin1String("1") ? 511 : 510;
        return 15;
    }
    if (sameKey(cegKulcs, QStringLiteral("vorkentasil")) || sameKey(cegKulcs, QStringLiteral("quenbarr")))
        return 515;
    return 15;
}

SingleStatement singleStatement(db::Connection& conn, const QString& cegKulcs, const QVariant& agent,
                                int listKind) {
    SingleStatement out;
    // The list kind picks the general report: 0 gives code 1, any other value code 2.
    const int byList = listKind == 0 ? 1 : 2;
    if (splitInstallation(cegKulcs)) {
        // An agent is required just for the split installations. On refusal the code stays 0, so
        // the caller has to look at the refusal first.
        if (agent.isNull() || agent.toString().trimmed().isEmpty()) {
            out.refusal = QStringLiteral("Először ki kell választani az üzletkötőt!");
            return out;
        }
        const db::ResultSet rows =
            conn.query(QStringLiteral("SELECT K.UKJUTTAB, (SELECT COUNT(*) FROM D_FelulJutSzazalekok F WHERE "
                                      "F.UkKodKap = K.UKKOD) FROM Uzkot K WHERE K.UKKOD = ?"),
                       {legacy::toInt32(legacy::val(agent.toString()))});
        // The split statement needs system 4 and no row in D_FelulJutSzazalekok that names the
        // agent as UkKodKap. System 4 with two such rows, or an agent code not found, gets the
        // general report.
        if (rows.recordCount() > 0 && rows.at(0, 0).toInt() == 4 && rows.at(0, 1).toInt() == 0) {
            out.code = 516;
            out.setsInvoiceNote = true;
        } else {
            out.code = byList;
        }
        return out;
    }
    if (sameKey(cegKulcs, QStringLiteral("ostravind")))
        out.code = 513;
    else if (sameKey(cegKulcs, QStringLiteral("vorkentasil")) ||
             sameKey(cegKulcs, QStringLiteral("quenbarr")))
        out.code = 514;
    else
        out.code = byList;
    return out;
}

// Keeps the order in which the folders first appear in the files.
QStringList StatementRunOutcome::folders() const {
    QStringList out;
    for (const QString& f : files) {
        const QString folder = QFileInfo(f).absolutePath();
        if (!out.contains(folder)) out << folder;
    }
    return out;
}

// The choice is a copy: the loop overwrites its agent fields for each agent, while the closing and
// period stay as the caller gave them.
StatementRunOutcome runAllStatements(db::Connection& conn, StatementChoice choice, const StatementRun& run) {
    StatementRunOutcome out;
    const QVector<StatementAgent> agents = agentsOfClosing(conn, choice.closing);
    const QString cegKulcs = run.cegKulcs.trimmed();
    int n = 0;
    QStringList taken;  // the files of this run: an agent's file never replaces another agent's
    for (const StatementAgent& agent : agents) {
        // Runs before the request is built, with the same position n that ends up in the last
        // column of the agent row.
        if (run.selectAgent) run.selectAgent(agent, n);
        choice.agent = agent.ukkod;
        choice.agentRow = agentBoxRow(agent, n);
        choice.agentText = choice.agentRow.value(3).toString();
        ++n;
        reports::ReportRequest request = statementRequest(runReportCode(cegKulcs, agent), choice);
        request.printNow = run.print;
        // Paths from earlier rounds go along with each request, so the report layer can avoid them
        // when it names the next file.
        request.takenPdfPaths = taken;
        // The note goes both into the request and, below, into the caller's string. Codes 510 and
        // 511 are available only while it is not empty.
        request.fields.insert(reports::kInvoiceNoteValue, QString::number(agent.ukkod));
        reports::addSessionValues(request, run.session);
        if (run.invoiceNote) *run.invoiceNote = QString::number(agent.ukkod);
        const reports::ProducedReport produced = reports::produceReport(conn, request, run.printer);
        ++out.agents;
        // A report that was not written does not stop the run: the agent is counted, written stays
        // as it is, and the callback below still gets the result.
        if (produced.written) {
            ++out.written;
            if (!run.print) {
                out.files << produced.report.pdfPath;
                taken << produced.report.pdfPath;
            }
        }
        if (run.produced) run.produced(agent, produced);
    }
    return out;
}

}  // namespace kelvora::commission::closing
