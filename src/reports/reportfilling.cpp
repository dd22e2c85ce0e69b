/*
 * Offers helpers for code that fills a ReportCase: running its procedure, reading caller fields
 * and setting formula texts. runOnce goes through callProcedure and expects the procedure name and
 * arguments to be in the case already.
 */
#include "reports/reportfilling.h"

#include "common/rules/legacy.h"
#include "db/connection.h"
#include "db/procedures.h"

namespace kelvora::reports {

void runOnce(db::Connection& conn, ReportCase& w) {
    w.main = callProcedure(conn, w.procedure, w.arguments);
    // Set after the call, so a procedure that throws leaves the case without the mark that its
    // main rows are there.
    w.mainAssigned = true;
    w.shared = true;
}

db::ResultSet callProcedure(db::Connection& conn, const QString& name, const QVariantList& args) {
    conn.setCommandTimeout(0);
    QVariantList a = args;
    return db::Procedures::call(conn, name, a);
}

QVariant dateKindValue(int option, bool cancelled) {
    if (option < 0 || option > 2) return QVariant();
    // Each option takes two neighbouring numbers, the even one for cancelled: option 0 gives 1 or
    // 2, option 2 gives 5 or 6. Options outside 0 to 2 give an invalid value.
    return 1 + 2 * option + (cancelled ? 1 : 0);
}

bool isSet(const ReportParameters& r, const QString& field) {
    return legacy::val(r.text(field)) != 0;
}

QVariant itemDataOrZero(const ReportParameters& r, const QString& field) {
    // A negative choice is replaced by 0, so the result is a number in either case.
    const int v = r.choice(field);
    return v < 0 ? 0 : v;
}

void commissionListFormulas(const ReportParameters& r, ReportCase& w) {
    w.formula(QStringLiteral("{@Időszaktól}"),
              r.text(QStringLiteral("Text1")) + QStringLiteral(" - ") + r.text(QStringLiteral("Text2")));
    w.formula(QStringLiteral("{@JelCím}"),
              QStringLiteral("Jutaléklista, ") + r.text(QStringLiteral("Text3")));
}

}  // namespace kelvora::reports
