// The statements of a closing: the multi-level statement (509), the split statement of an agent (510
// and 511 per agent, 516 shown), the received and paid commission by agent (513) and the closing's
// commission list (514 shown, 515 per agent).
#include "commission/closing/closingreports.h"
#include "common/rules/legacy.h"
#include "common/rules/samekey.h"
#include "db/clock.h"
#include "db/connection.h"
#include "reports/reportcatalogue.h"
#include "reports/reportfilling.h"
#include "reports/sessionvalues.h"

namespace kelvora::commission::closing {

namespace {

using reports::callProcedure;
using reports::ReportCase;
using reports::ReportCode;
using reports::ReportParameters;

// Fills the statement from five procedures that share one agent and one closing. The main row is
// the agent's own Uzkot row with the closing echoed as zaras_id; the items, the agents below and
// the two totals go into subreports.
void multiLevelStatement(db::Connection& conn, const ReportParameters& r, ReportCase& w) {
    const QVariant agent = r.value(QStringLiteral("MLM_uzkot"));
    const int closing = r.choice(QStringLiteral("cmbZarasID"));
    w.main = callProcedure(conn, QStringLiteral("D_MLM_jutaleklista_fej"), {agent, closing});
    w.mainAssigned = true;
    w.subreports.insert(QStringLiteral("Szerzek"),
                        callProcedure(conn, QStringLiteral("D_MLM_jutaleklista"), {agent, closing}));
    // This procedure takes the closing first and the agent second, the reverse of the other four.
    // Both are plain numbers, so a swapped pair would raise no error and would just select other
    // rows.
    w.subreports.insert(QStringLiteral("Direkt"),
                        callProcedure(conn, QStringLiteral("D_mlm_direkt_mtarsak"), {closing, agent}));
    // Both totals are aggregates without grouping, so an agent without items still gets one row,
    // with darab 0 and a null osszeg.
    w.subreports.insert(
        QStringLiteral("Osszesito1"),
        callProcedure(conn, QStringLiteral("D_MLM_jutaleklista_osszesen1"), {agent, closing}));
    // Counts items of agents whose felettes is this agent in the structure stored for the same
    // closing, so a later change of structure does not move old totals.
    w.subreports.insert(
        QStringLiteral("Osszesito2"),
        callProcedure(conn, QStringLiteral("D_MLM_jutaleklista_osszesen2"), {agent, closing}));
}

// Shared by 510, 511 and 516. The agent's row has to be read before the file is chosen, because
// the choice looks at its afaszoveg.
void splitStatement(db::Connection& conn, const ReportParameters& r, ReportCase& w) {
    const QVariant agent = r.value(QStringLiteral("ÜK2"));
    const int closing = r.choice(QStringLiteral("cmbZarasIdMKER"));
    const QString period = closingPeriodText(conn, closing);
    // The placeholders bind in text order: the period in the select list, then the agent in the
    // WHERE. Each address part falls back on its own, so a row can mix UkLevc columns with the
    // plain ones. An afaszoveg of null counts as 'N'.
    w.main = conn.query(
        QStringLiteral(
            "SELECT UKNEV AS uknev, \"ÜkKódRégi\" AS ukkodregi, CASE WHEN UkLevcVaros IS NULL OR UkLevcVaros "
            "= '' THEN UKVAROS ELSE UkLevcVaros END AS ukvaros, CASE WHEN UkLevcUtca IS NULL OR UkLevcUtca "
            "= '' THEN UKUTCA ELSE UkLevcUtca END AS ukutca, CASE WHEN UkLevcIrSzam IS NULL THEN UKISZAM "
            "ELSE UkLevcIrSzam END AS ukiszam, CAST(? AS VARCHAR(100)) AS idoszak, CASE WHEN afaszoveg = 1 "
            "THEN 'I' ELSE 'N' END AS afaszoveg FROM Uzkot WHERE UKKOD = ?"),
        {period, int(legacy::val(agent.toString()))});
    w.mainAssigned = true;
    // The VAT variant of Brisel (the installation key compared without letter case, as everywhere).
    const bool brisel = isInstallation(r.text(reports::kInstallationKeyValue), QStringLiteral("Brisel"));
    // The record count is tested before row 0 is read; an agent code without an Uzkot row gets the
    // plain file.
    if (brisel && w.main.recordCount() > 0 &&
        w.main.at(0, QStringLiteral("afaszoveg")).toString() == QLatin1String("I"))
        w.fileName = QStringLiteral("CRepJutLista_Bontott_Brisel_áfás");
    else
        w.fileName = QStringLiteral("CRepJutLista_Bontott");
    // Agent first, then closing: the order all the procedures below expect.
    const QVariantList args = {agent, closing};
    w.subreports.insert(QStringLiteral("Egyenleg"),
                        callProcedure(conn, QStringLiteral("D_egyenlegek"), args));
    // Direkt and Szerzek split the agent's items of the closing without overlap: here those whose
    // contract has him in UZKOTO1, in Szerzek the rest, including items with no contract row. The
    // Direkt of 509 is something else, a list of agents.
    w.subreports.insert(QStringLiteral("Direkt"),
                        callProcedure(conn, QStringLiteral("D_zaras_allomanylista"), args));
    w.subreports.insert(QStringLiteral("Szerzek"),
                        callProcedure(conn, QStringLiteral("D_zaras_allomanylista_1"), args));
    // Lists contracts with jutment 1 where the agent stands in any of the three UZKOTO columns.
    // The closing is passed but plays no part in this selection.
    w.subreports.insert(QStringLiteral("Jutalekmentes"),
                        callProcedure(conn, QStringLiteral("D_zaras_allomanylista_2"), args));
    // A contract is listed when the closing holds no commission item for it from any agent, so one
    // that paid just a colleague does not appear.
    if (brisel)
        w.subreports.insert(QStringLiteral("NemJutalekozottSzerzodesek"),
                            callProcedure(conn, QStringLiteral("D_zaras_allomanylista_3"), args));
}

void byAgent(db::Connection& conn, const ReportParameters& r, ReportCase& w) {
    w.formula(QStringLiteral("{@Kelt}"), QStringLiteral("Kelt: ") + legacy::shortDateText(clock::today()));
    w.formula(QStringLiteral("{@Felhasználó}"), r.text(reports::kUserNameValue));
    // The IN join repeats a row of the view for each different agent of the contract: with agents
    // 7 and 9 it appears under both names. An agent standing in two of the columns still gets it
    // once.
    w.main = conn.query(
        QStringLiteral("SELECT K.UKNEV AS uknev, V.* FROM Uzkot K JOIN D_KapottEsKifizetettJutalekok_V "
                       "V ON K.UKKOD IN (V.uzkoto1, V.uzkoto2, V.uzkoto3) WHERE V.zaras_id = ? ORDER BY ") +
            conn.dialect().orderByText(QStringLiteral("K.UKNEV")),
        {r.choice(QStringLiteral("cmbZarasIdMKER"))});
    w.mainAssigned = true;
}

// Shared by 514 and 515; whether it covers one agent or everyone depends on the ÜK2 value alone.
void closingStatement(db::Connection& conn, const ReportParameters& r, ReportCase& w) {
    reports::commissionListFormulas(r, w);
    const int closing = r.choice(QStringLiteral("cmbZarasIdMKER"));
    w.formula(closingPeriodFormula(), closingPeriodText(conn, closing));
    // the chosen agent, else 0: every agent
    const QVariant agent =
        legacy::val(r.text(QStringLiteral("ÜK2"))) != 0 ? r.value(QStringLiteral("ÜK2")) : QVariant(0);
    // Both names are registered with the same function, so the rows do not depend on the name
    // called. The closing comes first here, and an agent of 0 drops the agent filter.
    w.main = callProcedure(conn,
                           isInstallation(r.text(reports::kInstallationKeyValue), QStringLiteral("Quenbarr"))
                               ? QStringLiteral("Jutaléklista_IDvel1")
                               : QStringLiteral("Jutaléklista_IDvel"),
                           {closing, agent});
    w.mainAssigned = true;
    // Emptiness goes by the commission items; the current-account rows added next do not count.
    w.empty = w.main.recordCount() == 0;
    // Takes just the closing: no agent is passed, even when the main list is kept to one.
    w.subreports.insert(QStringLiteral("Folyószla részletező"), currentAccountItems(conn, closing));
}

}  // namespace

// Registers the codes with their fill functions. Two descriptions are registered, changed and
// registered again, so the order of the statements decides which code gets which setting.
void registerStatementReports() {
    // The formulas flag is off for 509 and the split codes, whose fill functions set no formula;
    // those of 513 to 515 do and keep the default.
    reports::registerReportCode({.code = 509,
                                 .files = {QStringLiteral("CRepjutlista_mlm_alap")},
                                 .parameters = {QStringLiteral("MLM_uzkot"), QStringLiteral("cmbZarasID")},
                                 .fill = multiLevelStatement,
                                 .formulas = false});
    // Both files are listed because splitStatement picks between them through fileName once it has
    // read the agent's row.
    ReportCode split{
        .code = 516,
        .files = {QStringLiteral("CRepJutLista_Bontott"), QStringLiteral("CRepJutLista_Bontott_Brisel_áfás")},
        .parameters = {QStringLiteral("ÜK2"), QStringLiteral("cmbZarasIdMKER")},
        .values = {{reports::kInstallationKeyValue, QMetaType::QString}},
        .fill = splitStatement,
        .formulas = false};
    reports::registerReportCode(split);
    // Per agent: only while the invoice hand-over names one; the file is named after it and `Text3`.
    split.parameters << QStringLiteral("Text3");
    // Has to be declared here because the availability test below reads it; runAllStatements fills
    // it with the agent's code.
    split.values.append({reports::kInvoiceNoteValue, QMetaType::QString});
    split.output = reports::ReportOutput::AgentPdf;
    split.available = [](const ReportParameters& r) { return !r.text(reports::kInvoiceNoteValue).isEmpty(); };
    // The two codes differ in number alone. runReportCode picks 511 for an afaszoveg of "1", but
    // the file still comes from splitStatement, not from the code.
    for (int code : {510, 511}) {
        split.code = code;
        reports::registerReportCode(split);
    }
    reports::registerReportCode({.code = 513,
                                 .files = {QStringLiteral("CRepKapottEsKifizJutUzkot")},
                                 .parameters = {QStringLiteral("cmbZarasIdMKER")},
                                 .values = {{reports::kUserNameValue, QMetaType::QString}},
                                 .fill = byAgent});
    // The file follows from the installation key, so chooseFile can name it from the parameters,
    // without the rows the split statement needs.
    ReportCode statement{
        .code = 514,
        .files = {QStringLiteral("CRepJutLista"), QStringLiteral("CRepJutListaFeulReszletezovel"),
                  QStringLiteral("CRepJutListaHARMULEK")},
        .chooseFile =
            [](const ReportParameters& r) { return closingListFile(r.text(reports::kInstallationKeyValue)); },
        .parameters = {QStringLiteral("Text1"), QStringLiteral("Text2"), QStringLiteral("Text3"),
                       QStringLiteral("cmbZarasIdMKER"), QStringLiteral("ÜK2")},
        .values = {{reports::kInstallationKeyValue, QMetaType::QString}},
        .fill = closingStatement};
    reports::registerReportCode(statement);
    // 515 keeps the files, parameters and fill of 514 and changes the output to one PDF per agent.
    // Unlike 510 and 511 it has no availability test.
    statement.code = 515;
    statement.output = reports::ReportOutput::AgentPdf;
    reports::registerReportCode(statement);
}

}  // namespace kelvora::commission::closing
