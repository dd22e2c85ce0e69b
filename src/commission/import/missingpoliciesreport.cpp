/*
 * Registers two reports that share one query, the loaded items whose policy number meets the
 * condition policyHeldNowhere builds. Report 508 shows the rows alone and has no formulas, while
 * 517 first copies two heading texts from its parameters into the report's formulas and then runs
 * the same query.
 */
#include "commission/import/missingpoliciesreport.h"

#include "commission/import/itemlists.h"
#include "db/connection.h"
#include "reports/reportcode.h"

namespace kelvora::commission::import {

namespace {

void missingPolicies(db::Connection& conn, const reports::ReportParameters&, reports::ReportCase& w) {
    // The inner join supplies the insurer's full name and leaves out items whose fobiztkod matches
    // no short name. Sorting by client name goes through the connection's dialect, so the order
    // clause suits the backend in use.
    w.main = conn.query(
        QStringLiteral(
            "SELECT F.\"BiztosítóNeve\" AS biztositoneve, D.ktvszam, D.ugnev, D.jutalap, D.jutszazal, "
            "D.jutosszeg, "
            "D.ervtol, D.ervig, D.uzletkotokod, D.rendszam, D.Betoltes AS betoltes, D.Modozat AS modozat "
            "FROM "
            "d_biztjutalek D JOIN \"főbiztosító\" F ON D.fobiztkod = F.\"RövidNév\" WHERE ") +
        policyHeldNowhere(QStringLiteral("D.ktvszam")) + QStringLiteral(" ORDER BY ") +
        conn.dialect().orderByText(QStringLiteral("D.ugnev")));
    w.mainAssigned = true;
}

}  // namespace

void registerMissingPoliciesReports() {
    reports::registerReportCode({.code = 508,
                                 .files = {QStringLiteral("CRephibalista")},
                                 .fill = missingPolicies,
                                 .formulas = false});
    reports::registerReportCode(
        {.code = 517,
         .files = {QStringLiteral("CRepHianyzoKotvenyek")},
         .parameters = {QStringLiteral("JelCím"), QStringLiteral("JelCím2")},
         .fill = [](db::Connection& conn, const reports::ReportParameters& r, reports::ReportCase& w) {
             w.formula(QStringLiteral("{@JelCím}"), r.text(QStringLiteral("JelCím")));
             w.formula(QStringLiteral("{@JelCím2}"), r.text(QStringLiteral("JelCím2")));
             missingPolicies(conn, r, w);
         }});
}

}  // namespace kelvora::commission::import
