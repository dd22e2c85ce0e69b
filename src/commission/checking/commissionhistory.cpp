/*
 * Compares the commission received for a policy with what the recorded premiums and rates would
 * give. Received rows are summed by period, type and closing; for each sum the premium and rate in
 * force on the period's first day are looked up, with the contract's own premium and the mode's
 * rate as fallback. The results become text cells whose order must match the caption arrays. The
 * remaining functions give the detail of one period, a column total, a computed first-year row and
 * the contracts behind a policy number.
 */
#include "commission/checking/commissionhistory.h"

#include "commission/calculation/commissioncalc.h"
#include "common/rules/legacy.h"
#include "common/rules/valuetext.h"
#include "db/connection.h"
#include "db/dialect.h"

#include <QHash>
#include <cmath>

namespace kelvora::commission::checking {

using calculation::dividesPremium;
using calculation::historyCommission;
using calculation::instalmentPremium;

namespace {

// An invalid date, which is what a null column becomes, gives an empty cell.
QString dateText(const QDate& d) {
    return d.isValid() ? d.toString(QStringLiteral("yyyy.MM.dd")) : QString();
}

// Keeps "no value" apart from zero: null, invalid and non-numeric values give nullopt, so a
// missing rate leaves the calculation out instead of yielding a commission of 0.
std::optional<double> number(const QVariant& v) {
    if (v.isNull() || !v.isValid()) return std::nullopt;
    bool ok = false;
    const double d = v.toDouble(&ok);
    if (!ok) return std::nullopt;
    return d;
}

// The grouping of received rows shared by the history and the period detail.
const char* const kGrouping =
    "J.MODKOD, J.KTVSZAM, J.EVESDIJ, J.SZAZALEK, J.TERHKEZD, J.TERHVEGE, J.JUTTIPUS, Z.IdoszakNev";

// A contract's history rows (premiums or rates) in the order of their first day, then of their
// recording; the one in force on a day is the last whose first day is not after it.
struct Dated {
    // Invalid when the column is null; inForce passes over such a row.
    QDate from;
    // In the order of the valueColumns given to datedRows.
    QVariantList values;
};
using DatedRows = QHash<qlonglong, QList<Dated>>;

// Reads the history of all contracts with the policy number in one query and sorts it into lists
// by contract. Table and column names go into the SQL as text, so they must be constants of the
// program; the policy number is bound. inForce depends on the ORDER BY.
DatedRows datedRows(db::Connection& conn, const QString& table, const QStringList& valueColumns,
                    const QString& policyNumber) {
    const auto rs = conn.query(
        QStringLiteral("SELECT H.SzerzID, H.ErvenyesKezdete, %1 FROM %2 H WHERE H.SzerzID IN (SELECT "
                       "S.\"Szerződéssorszám\" FROM szerzek S WHERE %3) ORDER BY H.SzerzID, "
                       "H.ErvenyesKezdete, H.id")
            .arg(
                valueColumns.join(QStringLiteral(", ")), table,
                conn.dialect().textEquals(db::IndexedColumn{QStringLiteral("KTVSZAM"), QStringLiteral("S")})),
        {policyNumber});
    DatedRows out;
    for (int i = 0; i < rs.recordCount(); ++i) {
        Dated d;
        d.from = rs.at(i, 1).toDate();
        // Columns 0 and 1 are the contract and the first day, so the values start at 2.
        for (int k = 0; k < valueColumns.size(); ++k) d.values << rs.at(i, 2 + k);
        out[rs.at(i, 0).toLongLong()] << d;
    }
    return out;
}

// Keeps overwriting the find, so the last fitting row wins. With rows from 2020.01.01 and
// 2021.01.01, the day 2020.12.31 gets the first, 2021.01.01 the second and 2019.12.31 none; of two
// rows with the same first day the later recorded one counts. A fitting row with a null value is
// still a find, so the caller does not fall back.
std::optional<QVariantList> inForce(const DatedRows& rows, qlonglong contract, const QDate& day) {
    if (!day.isValid()) return std::nullopt;
    std::optional<QVariantList> found;
    for (const Dated& d : rows.value(contract))
        if (d.from.isValid() && d.from <= day) found = d.values;
    return found;
}

}  // namespace

// One caption for each cell of HistoryLine::cells(), in the same order.
const std::array<const char*, 12>& historyCaptions() {
    static const std::array<const char*, 12> c{"Időszak kezdete", "Időszak vége",    "Éves díj",
                                               "Jutalék alap",    "Jutalék %",       "Jutalék összeg",
                                               "Jutaléktípus",    "Időszak",         "Rögzített díj",
                                               "Fiz. ütem díj",   "Rögzített jut %", "Számolt jutalék"};
    return c;
}

// Pairs by position with periodDetailFields(); the texts are the first eight of historyCaptions().
const std::array<const char*, 8>& periodDetailCaptions() {
    static const std::array<const char*, 8> c{"Időszak kezdete", "Időszak vége", "Éves díj",
                                              "Jutalék alap",    "Jutalék %",    "Jutalék összeg",
                                              "Jutaléktípus",    "Időszak"};
    return c;
}

// These names must match the column aliases of the query in periodDetail.
QStringList periodDetailFields() {
    return {QStringLiteral("terhkezd"), QStringLiteral("terhvege"),  QStringLiteral("evesdij"),
            QStringLiteral("jutalap"),  QStringLiteral("szazalek"),  QStringLiteral("osszeg"),
            QStringLiteral("juttipus"), QStringLiteral("IdoszakNev")};
}

QStringList HistoryLine::cells() const {
    return {dateText(from),
            dateText(to),
            numberText(annualPremium),
            numberText(base),
            numberText(rate),
            numberText(amount),
            numberText(commissionType),
            closing,
            numberText(recordedPremium),
            numberText(shownInstalment),
            numberText(recordedRate),
            numberText(calculated)};
}

// Groups by contract as well, so two contracts sharing a policy number are not merged. A group
// whose amounts cancel out, such as 500 and -500, gives no line. Rows without a closing drop out
// through the inner join, while a contract without a known mode stays, with null fallback rates.
History contractHistory(db::Connection& conn, const QString& policyNumber) {
    History h;
    const auto rs = conn.query(
        QStringLiteral(
            "SELECT J.TERHKEZD AS terhkezd, J.TERHVEGE AS terhvege, J.EVESDIJ AS evesdij, "
            "SUM(J.JUTALAP) AS jutalap, J.SZAZALEK AS szazalek, SUM(J.OSSZEG) AS osszeg, "
            "J.JUTTIPUS AS juttipus, Z.IdoszakNev AS idoszaknev, S.\"Szerződéssorszám\" AS szerzid, "
            "S.EDIJ AS edij, S.FIZUTEM AS fizutem, M.MODJUTKPRI AS kotesi, M.MODFENPRI AS fenntartasi"
            " FROM jutprinc J JOIN szerzek S ON S.\"Szerződéssorszám\" = J.\"SzerződésSorszáma\""
            " JOIN D_Zaras_idoszakok Z ON Z.zaras_id = J.zaras_id"
            " LEFT JOIN Modozat M ON M.ModKod = S.MODOZAT"
            " WHERE %1"
            " GROUP BY %2, S.\"Szerződéssorszám\", S.EDIJ, S.FIZUTEM, M.MODJUTKPRI, M.MODFENPRI"
            " HAVING COALESCE(SUM(J.OSSZEG), 0) <> 0"
            " ORDER BY J.TERHKEZD, J.TERHVEGE DESC, S.\"Szerződéssorszám\"")
            .arg(conn.dialect().textEquals(db::IndexedColumn{QStringLiteral("KTVSZAM"), QStringLiteral("S")}),
                 QString::fromUtf8(kGrouping)),
        {policyNumber});
    // Without received rows there is nothing to compare, and the two history queries are spared.
    if (rs.recordCount() == 0) return h;
    const DatedRows premiums =
        datedRows(conn, QStringLiteral("SzerzodesEvesdij"), {QStringLiteral("H.EvesDij")}, policyNumber);
    const DatedRows rates = datedRows(
        conn, QStringLiteral("SzerzodesJutszazalek"),
        {QStringLiteral("H.KotesiSzazalek"), QStringLiteral("H.FenntartasiSzazalek")}, policyNumber);
    for (int i = 0; i < rs.recordCount(); ++i) {
        HistoryLine l;
        l.from = rs.at(i, QStringLiteral("terhkezd")).toDate();
        l.to = rs.at(i, QStringLiteral("terhvege")).toDate();
        l.annualPremium = rs.at(i, QStringLiteral("evesdij"));
        l.base = rs.at(i, QStringLiteral("jutalap"));
        l.rate = rs.at(i, QStringLiteral("szazalek"));
        l.amount = rs.at(i, QStringLiteral("osszeg"));
        l.commissionType = rs.at(i, QStringLiteral("juttipus"));
        l.closing = rs.at(i, QStringLiteral("idoszaknev")).toString();
        const qlonglong contract = rs.at(i, QStringLiteral("szerzid")).toLongLong();
        const double amount = l.amount.toDouble();
        h.received += amount;

        std::optional<double> premium;
        // A dated premium takes precedence; the contract's EDIJ serves when no history row had
        // begun by the first day of the period.
        if (const auto p = inForce(premiums, contract, l.from))
            premium = number(p->at(0));
        else
            premium = number(rs.at(i, QStringLiteral("edij")));
        const QVariant frequency = rs.at(i, QStringLiteral("fizutem"));
        // Type 1 takes the acquisition rate, any other type and a null the maintenance rate. This
        // picks value 0 or 1 of the dated rates, in the order they were requested above, or the
        // matching column of the mode.
        const bool acquisition = !l.commissionType.isNull() && l.commissionType.toInt() == 1;
        std::optional<double> rate;
        if (const auto r = inForce(rates, contract, l.from))
            rate = number(r->at(acquisition ? 0 : 1));
        else
            rate = number(rs.at(i, acquisition ? QStringLiteral("kotesi") : QStringLiteral("fenntartasi")));

        if (premium) {
            l.recordedPremium = *premium;
            const double instalment = instalmentPremium(*premium, frequency);
            // The rounding is for display and applies when the premium is divided: an instalment
            // of 833.33 is shown as 833, but the commission below is calculated from 833.33.
            l.shownInstalment = dividesPremium(frequency) ? legacy::roundHalfEven(instalment, 0) : instalment;
            // Without a rate the line has no calculated commission and adds nothing to h.expected,
            // though its amount is already in h.received.
            if (rate) {
                const double c = historyCommission(*rate, instalment, amount < 0);
                l.calculated = c;
                h.expected += c;
            }
        }
        if (rate) l.recordedRate = *rate;
        h.lines << l;
    }
    return h;
}

// Takes the rows whose period contains the first or the last day given, bounds included. For
// 2024.01.01 to 2024.03.31 a row running from 2024.03.01 to 2024.05.31 is found through the last
// day.
db::ResultSet periodDetail(db::Connection& conn, const QVariant& contract, const QDate& first,
                           const QDate& last) {
    // An invalid date is bound as a null of date type. Comparisons with null are not true in SQL,
    // so that half of the condition matches nothing, and two invalid dates give an empty result.
    auto day = [](const QDate& d) {
        return d.isValid() ? QVariant(d) : QVariant(QMetaType::fromType<QDate>());
    };
    return conn.query(
        QStringLiteral("SELECT J.TERHKEZD AS terhkezd, J.TERHVEGE AS terhvege, J.EVESDIJ AS evesdij, "
                       "SUM(J.JUTALAP) AS jutalap, J.SZAZALEK AS szazalek, SUM(J.OSSZEG) AS osszeg, "
                       "J.JUTTIPUS AS juttipus, Z.IdoszakNev AS \"IdoszakNev\""
                       " FROM jutprinc J JOIN D_Zaras_idoszakok Z ON Z.zaras_id = J.zaras_id"
                       " WHERE J.\"SzerződésSorszáma\" = ? AND ((J.TERHKEZD <= ? AND J.TERHVEGE >= ?) OR "
                       "(J.TERHKEZD <= ? AND J.TERHVEGE >= ?))"
                       " GROUP BY %1 ORDER BY J.TERHKEZD, J.TERHVEGE DESC")
            .arg(QString::fromUtf8(kGrouping)),
        {contract, day(first), day(first), day(last), day(last)});
}

qint64 columnTotal(const QStringList& cells) {
    double sum = 0;
    // Rounds after each addition, not once at the end, so the total can differ from the rounded
    // sum: 1.5 and 1.5 give 2, then 3.5 and thus 4, not 3.
    for (const QString& c : cells) sum = legacy::roundHalfEven(sum + legacy::val(c), 0);
    return qint64(sum);
}

// Gives the seven cells of a computed first-year row, or nothing unless the premium is valid from
// the very start of the contract and modKotUt is 0 or missing. A start on 2024.03.01 gives a row
// up to 2025.03.01.
std::optional<QStringList> firstYearAcquisitionRow(const QDate& validFrom, const QDate& contractStart,
                                                   const QVariant& modKotUt, const QVariant& annualPremium,
                                                   const QVariant& contractPremium,
                                                   const QVariant& acquisitionRate) {
    if (!validFrom.isValid() || !contractStart.isValid()) return std::nullopt;
    const QDate yearOn = contractStart.addYears(1);
    const int payment = modKotUt.isNull() || !modKotUt.isValid() ? 0 : modKotUt.toInt();
    if (!(validFrom < yearOn && payment == 0 && validFrom == contractStart)) return std::nullopt;
    QStringList row{dateText(validFrom), dateText(yearOn), numberText(annualPremium),
                    numberText(annualPremium)};
    const auto rate = number(acquisitionRate);
    if (!rate) {
        row << QStringLiteral("0") << QStringLiteral("0");
    } else {
        // The amount comes from the contract's premium, not from the annual premium shown in the
        // row: 120000 at 15 percent gives 18000. A missing contract premium counts as 0.
        row << numberText(*rate)
            << numberText(legacy::roundHalfEven(number(contractPremium).value_or(0) * *rate / 100, 0));
    }
    row << QStringLiteral("kötési");
    return row;
}

// Trims the number before comparing and returns the keys in ascending order; more than one
// contract may carry the same number.
QList<QVariant> contractsOfPolicy(db::Connection& conn, const QString& policyNumber) {
    QList<QVariant> out;
    // A blank number ends here, so contracts with an empty policy number are not picked up.
    if (policyNumber.trimmed().isEmpty()) return out;
    const auto rs = conn.query(
        QStringLiteral("SELECT S.\"Szerződéssorszám\" FROM szerzek S WHERE %1 ORDER BY 1")
            .arg(
                conn.dialect().textEquals(db::IndexedColumn{QStringLiteral("KTVSZAM"), QStringLiteral("S")})),
        {policyNumber.trimmed()});
    for (int i = 0; i < rs.recordCount(); ++i) out << rs.at(i, 0);
    return out;
}

}  // namespace kelvora::commission::checking
