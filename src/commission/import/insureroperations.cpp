/*
 * Runs the insurers' server procedures for the statement windows and tells the user how they
 * ended. Exceptions derived from std::exception and database errors are turned into a text by
 * runProcedure, where an empty text means success; callers either pass that text on or have report
 * show it. The insurer's code decides which list-loading procedure is run.
 */
#include "commission/import/insureroperations.h"

#include "common/rules/legacy.h"
#include "common/rules/prompt.h"
#include "db/connection.h"
#include "db/dberror.h"
#include "db/procedures.h"

namespace kelvora::commission::import {

namespace {
QString runProcedure(db::Connection& conn, const QString& name) {
    try {
        // Set before the call, so that it applies to the procedure about to run.
        conn.setCommandTimeout(0);
        db::Procedures::call(conn, name);
        return {};
    } catch (const db::DbError& e) {
        return e.description();
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    }
}

void report(const QString& error, const QString& caption) {
    if (error.isEmpty())
        showMessage(QStringLiteral("A betöltés sikeresen befejeződött."), caption);
    else
        showMessage(QStringLiteral("A betöltés közben a következő hiba lépett fel: ") + error, caption);
}
}  // namespace

QString runAhbGeneraliUpdate(db::Connection& conn) {
    // The second procedure is reached only with an empty first result, so the text given back
    // belongs to the step that stopped the run.
    const QString first = runProcedure(conn, QStringLiteral("D_AHBAktualiz"));
    if (!first.isEmpty()) return first;
    return runProcedure(conn, QStringLiteral("GeneraliAktualiz"));
}

void runAhbCommissionUpdate(db::Connection& conn, const QString& caption) {
    report(runProcedure(conn, QStringLiteral("D_AHB_Jut_Aktualiz")), caption);
}

int missingPoliciesReport() {
    return 517;
}

QString runStamp(const QDateTime& when) {
    return legacy::dateText(when.date()) + QLatin1Char(' ') +
           when.time().toString(QStringLiteral("HH:mm:ss"));
}

QString insurerListProcedure(const QString& insurerCode) {
    // The comparison is exact and case-sensitive; other codes get the placeholder, which
    // runInsurerListLoad must recognise before calling anything.
    if (insurerCode == QLatin1String("AXA")) return QStringLiteral("D_UniqaJutHozzáad");
    return QStringLiteral("D");
}

void runInsurerListLoad(db::Connection& conn, const QString& insurerCode, const QString& insurerText,
                        const QString& caption) {
    if (!askYesNo(QStringLiteral("Indulhat a ") + insurerText +
                      QStringLiteral(" jutaléklistájának adatbázisba betöltése?"),
                  caption))
        return;
    const QString procedure = insurerListProcedure(insurerCode);
    // Tested after the confirmation, so an insurer without a list is asked about as well and then
    // gets this message instead of a procedure call.
    if (procedure == QLatin1String("D")) {
        showMessage(QStringLiteral("Ennek a biztosítónak nincs jutaléklistája."), caption);
        return;
    }
    report(runProcedure(conn, procedure), caption);
}

}  // namespace kelvora::commission::import
