#include "commission/entry/recalculation.h"

#include "common/rules/emptyvalue.h"
#include "common/rules/legacy.h"
#include "common/rules/numberinput.h"
#include "common/rules/valuetext.h"

namespace kelvora::commission {

namespace {
std::optional<int> roundedWhole(const QVariant& v) {
    if (isBlankValue(v)) return std::nullopt;
    bool ok = false;
    const double d = v.toDouble(&ok);
    if (!ok) return std::nullopt;
    return int(d);
}

// The months of one premium instalment for n payments a year. A contract without a usable number
// of payments counts as paying once a year.
int reszletHonapjai(const QVariant& fizutem) {
    const int n = roundedWhole(fizutem).value_or(1);
    if (n <= 0) return 12;
    return qMax(1, 12 / n);
}

int reszletekSzama(const QVariant& fizutem) {
    const int n = roundedWhole(fizutem).value_or(1);
    return n <= 0 ? 1 : n;
}
}  // namespace

double mezoSzam(const QString& szoveg) {
    try {
        return legacy::valDecimalComma(szoveg);
    } catch (const legacy::RuntimeError&) {
        return 0;
    }
}

QString kerekitettSzoveg(double ertek) {
    return QString::number(qint64(legacy::roundHalfUp(ertek)));
}

QString osszegAlapbol(const QString& alap, const QString& kulcs) {
    if (alap.isEmpty() || kulcs.isEmpty()) return {};
    return kerekitettSzoveg(mezoSzam(alap) * mezoSzam(kulcs) / 100);
}

std::optional<QString> alapOsszegbol(const QString& osszeg, const QString& kulcs, bool* kulcsNulla) {
    if (kulcsNulla) *kulcsNulla = false;
    if (osszeg.isEmpty() || kulcs.isEmpty()) return std::nullopt;
    const double k = mezoSzam(kulcs);
    if (k == 0) {
        if (kulcsNulla) *kulcsNulla = true;
        return std::nullopt;
    }
    return kerekitettSzoveg(mezoSzam(osszeg) / k * 100);
}

QDate honapokkal(const QDate& datum, int honapok) {
    return datum.addMonths(honapok);  // QDate keeps the day, or takes the month's last day
}

std::optional<FizetesiUtemJavaslat> fizetesiUtemJavaslat(int index, const QString& evesDij,
                                                         const QString& tol) {
    const std::optional<QDate> kezdet = legacy::parseDate(tol);
    if (!kezdet) return std::nullopt;
    static const int oszto[] = {12, 4, 2, 1};
    if (index < 0 || index > 3) return std::nullopt;
    const double eves = mezoSzam(evesDij);
    FizetesiUtemJavaslat j;
    j.alap = index == 3 ? SqlTizedesFormaz(eves) : kerekitettSzoveg(eves / oszto[index]);
    j.vege = honapokkal(*kezdet, 12 / oszto[index]).addDays(-1);
    return j;
}

QString fizetesiUtemSzoveg(const QVariant& fizutem) {
    switch (roundedWhole(fizutem).value_or(-1)) {
        case 1:
            return QStringLiteral("éves");
        case 2:
            return QStringLiteral("féléves");
        case 4:
            return QStringLiteral("negyedéves");
        case 12:
            return QStringLiteral("havi");
        default:
            return QStringLiteral("egyszeri vagy ismeretlen");
    }
}

IdoszakJavaslat idoszakJavaslat(const IdoszakBemenet& be) {
    IdoszakJavaslat j;
    const std::optional<int> alapFajta = roundedWhole(be.modJAlPri);
    const std::optional<int> kotUt = roundedWhole(be.modKotUt);
    const std::optional<int> fentUt = roundedWhole(be.modFentUt);

    // The kind: no binding commission for a mode whose binding rhythm is 2.
    j.kotesi = kotUt != 2;

    // The start: after the latest recorded period once the recorded periods reach a year past the
    // contract's start (then the binding year is over), otherwise the contract's start.
    j.tol = be.kezdet;
    if (be.legutobbiVege.isValid() && alapFajta != 2 && fentUt != 1 &&
        be.legutobbiVege.addDays(-365) >= be.kezdet) {
        j.kotesi = false;
        j.tol = be.legutobbiVege.addDays(1);
    }

    // The base by the mode's base kind: the annual premium, BOSSZEG, or the fixed base 1.
    j.alap = QStringLiteral("1");
    if (alapFajta) {
        if (*alapFajta == 0 || *alapFajta > 2)
            j.alap = sqlDecimalText(be.edij);
        else if (*alapFajta == 1)
            j.alap = sqlDecimalText(be.bosszeg);
    }

    // The rhythm: a year, or one premium instalment.
    QDate vege;
    if (j.kotesi) {
        if (kotUt == 1) {
            j.alap = kerekitettSzoveg(mezoSzam(j.alap) / reszletekSzama(be.fizutem));
            vege = honapokkal(j.tol, reszletHonapjai(be.fizutem));
        } else {
            vege = honapokkal(j.tol, 12);
        }
    } else if (fentUt == 0) {
        j.alap = kerekitettSzoveg(mezoSzam(j.alap) / reszletekSzama(be.fizutem));
        vege = honapokkal(j.tol, reszletHonapjai(be.fizutem));
    } else if (fentUt == 1) {
        j.alap = QStringLiteral("0");
        j.nemJarFenntartasi = true;
    }
    // The period ends on the day before the next one would begin.
    if (vege.isValid()) j.vege = vege.addDays(-1);
    return j;
}

}  // namespace kelvora::commission
