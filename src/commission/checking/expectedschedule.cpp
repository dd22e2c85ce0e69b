/*
 * Turns a contract's start, premium, frequency and mode rules into dated commission rows.
 * instalmentStep fixes the length and base of a step, and expectedSchedule walks from the start in
 * such steps. Today and the end come with the input, so equal inputs give equal rows.
 */
#include "commission/checking/expectedschedule.h"

#include "common/rules/legacy.h"

namespace kelvora::commission::checking {

namespace {

double amountOf(double alap, const std::optional<double>& szazalek) {
    return szazalek ? legacy::roundHalfEven(alap * *szazalek / 100.0) : 0.0;
}

bool before(const QDate& d, const QDateTime& t) {
    return QDateTime(d, QTime(0, 0)) < t;
}

}  // namespace

QString expectedKindText(ExpectedKind kind) {
    return kind == ExpectedKind::Kotesi ? QStringLiteral("kötési") : QStringLiteral("fenntartási");
}

InstalmentStep instalmentStep(std::optional<int> fizutem, double edij) {
    const int f = fizutem.value_or(1);
    // A premium of 120000 with f = 12 gives steps of 1 month and a base of 10000; with f = 3 it
    // stays one yearly step of 120000.
    if (f == 2 || f == 4 || f == 12) return {12 / f, legacy::roundHalfEven(edij / f)};
    return {12, edij};
}

QVector<ExpectedRow> expectedSchedule(const ExpectedScheduleInput& in) {
    QVector<ExpectedRow> rows;
    const QDate s = in.kezdet;
    if (!s.isValid()) return rows;
    const QDate j = in.jutErvKezd.isValid() ? in.jutErvKezd : s;
    const InstalmentStep step = instalmentStep(in.fizutem, in.edij);
    const QDate egyEv = s.addMonths(12);

    if (s >= j) {
        if (in.kotUt == 0) {
            rows.append({s, egyEv, in.edij, in.edij, in.kotesiSzazalek, amountOf(in.edij, in.kotesiSzazalek),
                         ExpectedKind::Kotesi});
        } else if (in.kotUt == 1) {
            // A period starting exactly on the first anniversary, today or the end is left out.
            for (QDate d = s; d < egyEv && d < in.ma && before(d, in.vege);) {
                const QDate next = d.addMonths(step.months);
                rows.append({d, next, in.edij, step.alap, in.kotesiSzazalek,
                             amountOf(step.alap, in.kotesiSzazalek), ExpectedKind::Kotesi});
                d = next;
            }
        }
    }

    const bool regiSzerzodes = s < in.ma.addDays(-365);
    if ((regiSzerzodes || in.kotUt == 2) && in.fentUt == 0) {
        // Rule 2 has no acquisition rows, so maintenance begins at the start instead of a year
        // later.
        for (QDate d = in.kotUt == 2 ? s : egyEv; before(d, in.vege);) {
            const QDate next = d.addMonths(step.months);
            // Periods before the first commission day are skipped but still stepped over, keeping
            // the dates counted from the start.
            if (d >= j)
                rows.append({d, next, in.edij, step.alap, in.fenntartasiSzazalek,
                             amountOf(step.alap, in.fenntartasiSzazalek), ExpectedKind::Fenntartasi});
            d = next;
        }
    }
    return rows;
}

double expectedTotal(const QVector<ExpectedRow>& rows) {
    double sum = 0;
    for (const ExpectedRow& r : rows) sum += r.osszeg;
    return sum;
}

}  // namespace kelvora::commission::checking
