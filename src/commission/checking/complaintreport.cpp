/*
 * Registers the entry for report code 25; its fill step writes three formulas with empty name and
 * text, then calls one procedure without arguments, using neither the connection nor the
 * parameters.
 */
#include "commission/checking/complaintreport.h"

#include "reports/reportcode.h"

namespace kelvora::commission::checking {

void registerComplaintReport() {
    reports::registerReportCode(
        {.code = 25,
         .files = {QStringLiteral("CRepJutReklamacio")},
         .fill = [](db::Connection&, const reports::ReportParameters&, reports::ReportCase& w) {
             w.formula(QString(), QString());
             w.formula(QString(), QString());
             w.formula(QString(), QString());
             w.call(QStringLiteral("D_JutReklamacio_SP"), {});
         }});
}

}  // namespace kelvora::commission::checking
