#pragma once

// The session values the report codes read, each under its session name in the request's fields:
// a code declares the ones it reads among its values (ReportCode::values), and reads them from its
// request as it reads the caller's fields, never from the session. The window that asks for a
// report takes them from the session once (ReportSessionValues::munkamenetbol()).

#include "reports/reportrequest.h"

#include <QString>
#include <QVariantMap>

namespace kelvora::reports {

inline const QString kUserNameValue = QStringLiteral("FelhasznaloNev");
inline const QString kUserCodeValue = QStringLiteral("FelhasznaloKod");
inline const QString kOwnAgentValue = QStringLiteral("SajatUkKod");        // the agent above his own
inline const QString kOnlyOwnDataValue = QStringLiteral("CsakSajatAdat");  // the user's own agent
inline const QString kForwardingModeValue = QStringLiteral("AjanlatTovabbitasMod");
inline const QString kReportFilterValue = QStringLiteral("JelentesSzuro");  // the listed contracts
inline const QString kInvoiceNoteValue = QStringLiteral("SzamlaMegjegyzes");
inline const QString kInvoiceTextValue = QStringLiteral("SzamlaErtek3");
// The installation key, for the codes whose file, procedure or numbering it picks.
inline const QString kInstallationKeyValue = QStringLiteral("CegKulcs");

// The session's values of the names above, read once.
struct ReportSessionValues {
    QVariantMap values;

    static ReportSessionValues munkamenetbol();
};

// Adds to the request each value its code declares that the request does not hold yet; a request
// of a code not registered is left as it is.
void addSessionValues(ReportRequest& request, const ReportSessionValues& session);

}  // namespace kelvora::reports
