/*
 * Copies the session's values into a map keyed by session name, then merges into a report request
 * the ones its code declares, so that a code reads them like any other field. The map has to be
 * built before the merge, which takes its values from it.
 */
#include "reports/sessionvalues.h"

#include "common/rules/session.h"
#include "reports/invoicerequests.h"
#include "reports/reportcode.h"

namespace kelvora::reports {

ReportSessionValues ReportSessionValues::munkamenetbol() {
    const Munkamenet& m = munkamenet();
    ReportSessionValues s;
    s.values = {{kUserNameValue, m.FelhasznaloNev},
                {kUserCodeValue, m.FelhasznaloKod},
                {kOwnAgentValue, m.SajatUkKod},
                {kOnlyOwnDataValue, m.CsakSajatAdat},
                {kForwardingModeValue, m.AjanlatTovabbitasMod},
                {kReportFilterValue, m.JelentesSzuro},
                {kInvoiceNoteValue, m.SzamlaMegjegyzes},
                {kInvoiceTextValue, m.SzamlaErtek3},
                {kCopyValue, m.SzamlaPeldany},
                {kCreditedNumberValue, m.SzamlaSzoveg2},
                {kCreditedInvoiceValue, m.SzamlaErtek2},
                {kInstallationKeyValue, m.CegKulcs}};
    return s;
}

void addSessionValues(ReportRequest& request, const ReportSessionValues& session) {
    // Tested first, so the lookup below runs just for a registered code.
    if (!isReportCode(request.code)) return;
    // Presence decides, not content: a field the caller set to an empty value still keeps the
    // session's value out.
    for (const ReportValue& v : reportCode(request.code).values)
        if (!request.fields.contains(v.name) && session.values.contains(v.name))
            request.fields.insert(v.name, session.values.value(v.name));
}

}  // namespace kelvora::reports
