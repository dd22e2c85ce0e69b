/*
 * Lets a report's filler read a request field only after its name is checked against the declared
 * ones.
 */
#include "reports/reportparameters.h"

#include "reports/reportdefinition.h"

namespace kelvora::reports {

ReportParameters::ReportParameters(int code, const ReportRequest& request, const QStringList& declared,
                                   QSet<QString>* reads)
    : code_(code), request_(request), declared_(declared), reads_(reads) {}

const QString& ReportParameters::checked(const QString& field) const {
    // Only the part before the first dot is tested and noted, so "x.text" counts as "x".
    const QString base = field.section(QLatin1Char('.'), 0, 0);
    if (!declared_.contains(base))
        throw ReportError(
            QStringLiteral("A(z) %1 jelentés nem ismeri a(z) %2 paramétert.").arg(code_).arg(field));
    if (reads_) reads_->insert(base);
    return field;
}

}  // namespace kelvora::reports
