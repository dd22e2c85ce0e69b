/*
 * Keeps the registrations of report codes in one process-wide map, and checks a request against
 * the registration it is meant for. Codes are added through registerReportCode and must be there
 * before reportCode is asked for them. reportParameters then narrows a request to the names that
 * declaredNames lists.
 */
#include "reports/reportcode.h"

#include "reports/reportdefinition.h"

#include <map>

namespace kelvora::reports {

namespace {
// The map is created on first use, so registration works no matter in which order other static
// objects are built.
std::map<int, ReportCode>& catalogue() {
    static std::map<int, ReportCode> codes;
    return codes;
}
}  // namespace

QStringList declaredNames(const ReportCode& code) {
    QStringList names = code.parameters;
    for (const ReportValue& v : code.values) names << v.name;
    return names;
}

ReportParameters reportParameters(const ReportCode& code, const ReportRequest& request,
                                  QSet<QString>* reads) {
    for (const ReportValue& v : code.values) {
        // The conversion is a test on a local copy and the request keeps its original form: for an
        // Int value the text "12" passes and "abc" throws. An absent or null value is let through.
        QVariant value = request.value(v.name);
        if (value.isValid() && !value.isNull() && !value.convert(QMetaType(v.type)))
            throw ReportError(
                QStringLiteral("A(z) %1 jelentés %2 paramétere nem %3 típusú: %4")
                    .arg(code.code)
                    .arg(v.name, QString::fromLatin1(QMetaType(v.type).name()), request.text(v.name)));
    }
    return ReportParameters(code.code, request, declaredNames(code), reads);
}

void registerReportCode(ReportCode code) {
    if (code.files.isEmpty() && !code.prepare)
        throw ReportError(QStringLiteral("A(z) %1 jelentésnek nincs jelentésfájlja.").arg(code.code));
    // Copied before the registration is moved into the map, since the message for a duplicate
    // still needs it. On a duplicate the first registration stays in force.
    const int key = code.code;
    if (!catalogue().emplace(key, std::move(code)).second)
        throw ReportError(QStringLiteral("A(z) %1 jelentéskód kétszer szerepel.").arg(key));
}

bool isReportCode(int code) {
    return catalogue().count(code) > 0;
}

const ReportCode& reportCode(int code) {
    const auto it = catalogue().find(code);
    if (it == catalogue().end()) throw ReportError(QStringLiteral("Ismeretlen jelentéskód: %1").arg(code));
    return it->second;
}

QList<int> reportCodes() {
    QList<int> out;
    for (const auto& [code, registration] : catalogue()) out << code;
    return out;
}

}  // namespace kelvora::reports
