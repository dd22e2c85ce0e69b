// The commission lists: of a closing (1, 15 per agent, 19), of a period (2, 18 per agent, 20), by main
// insurer (5), received and paid commission of a closing (10) and of a period (11).
#include "commission/closing/closingreports.h"
#include "common/rules/samekey.h"
#include "db/connection.h"
#include "reports/reportcatalogue.h"
#include "reports/reportdata.h"
#include "reports/reportfilling.h"
#include "reports/sessionvalues.h"

namespace kelvora::commission::closing {

namespace {

using reports::isSet;
using reports::ReportCase;
using reports::ReportCode;
using reports::ReportParameters;

// Must contain every name closingListFile can return, since codes 1 and 15 register these files
// and let that function choose among them.
const QStringList kClosingListFiles = {QStringLiteral("CRepJutLista"),
                                       QStringLiteral("CRepJutListaFeulReszletezovel"),
                                       QStringLiteral("CRepJutListaHARMULEK")};

// The chosen agent, else 0: every agent (the agent code 1 is an agent like any other).
QVariant agentOrOwners(const ReportParameters& r, const QString& agentField) {
    return isSet(r, agentField) ? r.value(agentField) : QVariant(0);
}

// Fills codes 1, 15 and 19. Unlike the other fills here it runs the procedure itself, because it
// needs the row count to decide whether the report is empty.
void closingList(db::Connection& conn, const ReportParameters& r, ReportCase& w) {
    reports::commissionListFormulas(r, w);
    const QVariant agent = agentOrOwners(r, QStringLiteral("ÜK2"));
    const int closing = r.choice(QStringLiteral("cmbZarasIdMKER"));
    w.formula(closingPeriodFormula(), closingPeriodText(conn, closing));
    // Both procedures take the closing and the agent in the same order. For codes 1 and 15,
    // closingListFile tests the same installation key to choose the detailed file, so procedure
    // and file have to be changed together.
    w.call(isInstallation(r.text(reports::kInstallationKeyValue), QStringLiteral("Quenbarr"))
               ? QStringLiteral("Jutaléklista_IDvel1")
               : QStringLiteral("Jutaléklista_IDvel"),
           {closing, agent});
    // Has to precede the next line, which counts the rows this run put into w.main.
    reports::runOnce(conn, w);
    w.empty = w.main.recordCount() < 1;
    // Holds the items of every agent in the closing, even when the main list is limited to one,
    // because currentAccountItems takes no agent.
    w.subreports.insert(QStringLiteral("Folyószla részletező"), currentAccountItems(conn, closing));
}

// Fills codes 2, 18 and 20. The period goes to the procedure as the texts of the two date fields,
// and the agent comes from ÜK1 for all three codes, the per-agent one included.
void periodList(db::Connection&, const ReportParameters& r, ReportCase& w) {
    w.call(QStringLiteral("Jutaléklista"), {r.text(QStringLiteral("Text1")), r.text(QStringLiteral("Text2")),
                                            agentOrOwners(r, QStringLiteral("ÜK1"))});
    reports::commissionListFormulas(r, w);
}

// The main insurer is passed just as the field gives it; there is no replacement by 0 for an unset
// field as there is with the agents.
void fillMainInsurerList(db::Connection&, const ReportParameters& r, ReportCase& w) {
    w.formula(QStringLiteral("{@Felhaszn}"),
              QStringLiteral("Nyomtatta:  ") + r.text(reports::kUserNameValue));
    w.call(QStringLiteral("D_JutListaBizt"), {r.value(QStringLiteral("FőBizt"))});
}

// The closing alone selects the rows. Text1 and Text2 are only handed on as formulas, and the
// period the closing really settled travels separately in its own formula.
void fillReceivedAndPaid(db::Connection& conn, const ReportParameters& r, ReportCase& w) {
    w.formula(QStringLiteral("{@Időszaktól}"), r.text(QStringLiteral("Text1")));
    w.formula(QStringLiteral("{@Időszakig}"), r.text(QStringLiteral("Text2")));
    w.formula(closingPeriodFormula(), closingPeriodText(conn, r.choice(QStringLiteral("cmbZarasIdMKER"))));
    w.call(QStringLiteral("D_KapottEsKifizetettJutalekok_idvel"),
           {r.choice(QStringLiteral("cmbZarasIdMKER"))});
}

// The agent, insurer and product filters are passed as the text shown in their fields, not as key
// values, so the procedure has to match on names.
void fillReceivedAndPaidOfPeriod(db::Connection&, const ReportParameters& r, ReportCase& w) {
    w.formula(QStringLiteral("{@Időszaktól}"), r.text(QStringLiteral("Text1")));
    w.formula(QStringLiteral("{@Időszakig}"), r.text(QStringLiteral("Text2")));
    // Indexed by the position of the chosen option: 0 gives "É", 2 gives "N". With a value outside
    // 0 to 3, such as -1, a null string is passed instead. The order must follow that of the
    // options, and fromUtf8 is needed for the accented letter.
    static const char* letters[] = {"É", "F", "N", "H"};
    const int o = r.choice(QStringLiteral("optJutOsszesites"));
    w.call(
        QStringLiteral("D_JutalekBevEsKiad"),
        {r.text(QStringLiteral("Text1")), r.text(QStringLiteral("Text2")), r.shownText(QStringLiteral("ÜK1")),
         r.shownText(QStringLiteral("BiztositoCB")), r.shownText(QStringLiteral("ModozatCB")),
         o >= 0 && o <= 3 ? QString::fromUtf8(letters[o]) : QString()});
}

}  // namespace

// A closing from 2014.07.01 to 2014.07.31 gives "2014.07.01 - 2014.07.31"; with an empty first day
// it gives "2014.07.31" without the dash.
QString closingPeriodText(db::Connection& conn, int closing) {
    const db::ResultSet rs = conn.query(
        QStringLiteral("SELECT IdoszakTol, idoszakig FROM D_Zaras_idoszakok WHERE Zaras_ID = ?"), {closing});
    if (rs.recordCount() == 0) return {};
    const QString from = reports::reportValueText(rs.at(0, 0));
    const QString until = reports::reportValueText(rs.at(0, 1));
    return from.isEmpty() ? until : from + QStringLiteral(" - ") + until;
}

// An unrecognised installation key falls through to the general list file, so a file is always
// named.
QString closingListFile(const QString& cegKulcs) {
    if (isInstallation(cegKulcs, QStringLiteral("HARMULEK"))) return QStringLiteral("CRepJutListaHARMULEK");
    if (isInstallation(cegKulcs, QStringLiteral("Quenbarr")))
        return QStringLiteral("CRepJutListaFeulReszletezovel");
    return QStringLiteral("CRepJutLista");
}

// Items with Jogcím '0' or '1' are taken from the closing itself, the others from the one numbered
// one lower: for closing 12 a '0' item needs zaras_id 12, a '2' item zaras_id 11. An empty Jogcím
// falls into the second group. "One lower" is plain subtraction, not a search for the preceding
// closing. Zero and null amounts are left out, and the casts give the bare parameters a type.
db::ResultSet currentAccountItems(db::Connection& conn, int closing) {
    return conn.query(
        QStringLiteral(
            "SELECT \"ÜkKódja\" AS ukkod, \"Megjegyzés\" AS megjegyzes, \"Összeg\" AS osszeg FROM "
            "\"ÜKFolyószla\" WHERE zaras_id = CASE WHEN \"Jogcím\" IN ('0', '1') THEN CAST(? AS INTEGER) "
            "ELSE CAST(? AS INTEGER) END AND tipus = 'Kifizethető jutalék' AND \"Összeg\" <> 0 ORDER BY "
            "\"Sorszám\""),
        {closing, closing - 1});
}

void registerCommissionListReports() {
    // The two field lists differ in where the selection comes from: a closing list reads ÜK2 and
    // the closing combo, a period list reads ÜK1. A fill that starts reading another field needs
    // it added here.
    const QStringList closingFields = {QStringLiteral("Text1"), QStringLiteral("Text2"),
                                       QStringLiteral("Text3"), QStringLiteral("ÜK2"),
                                       QStringLiteral("cmbZarasIdMKER")};
    const QStringList periodFields = {QStringLiteral("Text1"), QStringLiteral("Text2"),
                                      QStringLiteral("Text3"), QStringLiteral("ÜK1")};
    ReportCode closingCode{
        .code = 1,
        .files = kClosingListFiles,
        .chooseFile =
            [](const ReportParameters& r) { return closingListFile(r.text(reports::kInstallationKeyValue)); },
        .parameters = closingFields,
        .values = {{reports::kInstallationKeyValue, QMetaType::QString}},
        .fill = closingList};
    reports::registerReportCode(closingCode);
    // The same description is altered and registered again, so code 15 shares the files, fields
    // and fill of code 1 and differs only in its per-agent PDF output.
    closingCode.code = 15;
    closingCode.output = reports::ReportOutput::AgentPdf;
    reports::registerReportCode(closingCode);
    // Always uses the one file, hence no chooseFile. The installation key is still required,
    // because closingList reads it to choose the procedure.
    reports::registerReportCode({.code = 19,
                                 .files = {QStringLiteral("CRepJutLista")},
                                 .parameters = closingFields,
                                 .values = {{reports::kInstallationKeyValue, QMetaType::QString}},
                                 .fill = closingList});

    ReportCode periodCode{.code = 2,
                          .files = {QStringLiteral("CRepJutListaMKer")},
                          .parameters = periodFields,
                          .fill = periodList};
    reports::registerReportCode(periodCode);
    // Code 20 is registered with exactly the settings of code 2; only the number differs.
    periodCode.code = 20;
    reports::registerReportCode(periodCode);
    // The per-agent file is named after the agent of `ÜK2`, as the closing's statements are.
    periodCode.code = 18;
    // Added only after codes 2 and 20 are registered, so those two do not ask for this field.
    periodCode.parameters << QStringLiteral("ÜK2");
    periodCode.values = {{reports::kInstallationKeyValue, QMetaType::QString}};  // names the file
    periodCode.output = reports::ReportOutput::AgentPdf;
    reports::registerReportCode(periodCode);

    // The user name is requested as a session value because the fill prints it in the "Nyomtatta"
    // line.
    reports::registerReportCode({.code = 5,
                                 .files = {QStringLiteral("CRepJutListBizt")},
                                 .parameters = {QStringLiteral("FőBizt")},
                                 .values = {{reports::kUserNameValue, QMetaType::QString}},
                                 .fill = fillMainInsurerList});
    reports::registerReportCode(
        {.code = 10,
         .files = {QStringLiteral("CRepKapottEsKifizJut")},
         .parameters = {QStringLiteral("Text1"), QStringLiteral("Text2"), QStringLiteral("cmbZarasIdMKER")},
         .fill = fillReceivedAndPaid});
    // The six fields correspond one to one, in this order, to the six arguments
    // fillReceivedAndPaidOfPeriod passes to its procedure.
    reports::registerReportCode(
        {.code = 11,
         .files = {QStringLiteral("CRepKapottEsKifizJutIdoszak")},
         .parameters = {QStringLiteral("Text1"), QStringLiteral("Text2"), QStringLiteral("ÜK1"),
                        QStringLiteral("BiztositoCB"), QStringLiteral("ModozatCB"),
                        QStringLiteral("optJutOsszesites")},
         .fill = fillReceivedAndPaidOfPeriod});
}

}  // namespace kelvora::commission::closing
