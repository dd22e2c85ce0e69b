#include "reports/reportcode.h"

#include "reports/reportdefinition.h"

#include <map>

namespace kelvora::reports {

namespace {
std::map<int, ReportCode>& catalogue() {
    static std::map<int, ReportCode> codes;
    return codes;
}
}  // namespace

void registerReportCode(ReportCode code) {
    if (code.files.isEmpty() && !code.prepare)
        throw ReportError(QStringLiteral("A(z) %1 jelentésnek nincs jelentésfájlja.").arg(code.code));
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
