/*
 * Pays out awaiting received rows from the workstation, row by row, inside one job transaction.
 * For each row it finds the contract, works out an item for each of the contract's agent slots
 * whose system is handled here, inserts the items into Jutalek and then stamps KIFIZDAT on the
 * received row. That stamp is the state shared between passes: a row without it is picked up
 * again, so it is set after the items and just for rows that got some. The rate functions are pure
 * arithmetic; reading and writing stay in distributeOnWorkstation.
 */
#include "commission/closing/clientdistribution.h"

#include "commission/closing/closingjobs.h"
#include "commission/closing/periodname.h"
#include "commission/closing/postingrules.h"
#include "commission/entry/keyvalues.h"
#include "common/rules/emptyvalue.h"
#include "common/rules/legacy.h"
#include "db/claim.h"
#include "db/connection.h"
#include "db/rowversion.h"

#include <QSet>

namespace kelvora::commission::closing {

namespace {
// A stored number, or a typed one with a decimal comma; nothing for an empty value.
std::optional<double> storedNumber(const QVariant& v) {
    // Blank is told apart from 0 here, because callers choose different branches for a missing
    // rate and a zero one.
    if (isBlankValue(v)) return std::nullopt;
    if (v.metaType().id() == QMetaType::QString) return legacy::valDecimalComma(v.toString());
    return v.toDouble();
}
// Blank or unreadable text gives an invalid QDate, which dealerRate treats as an empty day.
QDate day(const QVariant& v) {
    if (isBlankValue(v)) return {};
    if (v.metaType().id() == QMetaType::QDateTime) return v.toDateTime().date();
    if (v.metaType().id() == QMetaType::QDate) return v.toDate();
    return legacy::parseDate(v.toString()).value_or(QDate());
}
}  // namespace

// The amount is taken from the full base, not from the rounded part: rate 10, base 12345 and share
// 50 give a base part of 6172.5, stored as 6173, and an amount of 617.25, stored as 617.
SlotItem itemAtRate(double rate, double jutAlap, double share) {
    return {rate, halfUp(jutAlap * share / 100), halfUp(rate * jutAlap * share / 10000)};
}

SlotItem classicItem(const std::optional<double>& szazalek, const std::optional<double>& ukjutka4,
                     double jutAlap, double share) {
    // With either factor missing the rate is 0, and the item is still produced with its base part
    // and an amount of 0.
    const double rate = szazalek && ukjutka4 ? *szazalek * *ukjutka4 / 100 : 0;
    return itemAtRate(rate, jutAlap, share);
}

double dealerRate(const DealerRates& r, const std::optional<int>& mainMode, const QDate& periodStart) {
    // Both days must be valid for the old rate to apply. With newFrom on 1 March, a period
    // starting on the last day of February is old and one starting on 1 March is new.
    const bool old = periodStart.isValid() && r.newFrom.isValid() && periodStart < r.newFrom;
    const bool casco = mainMode && *mainMode == 21;
    const std::optional<double>& rate = casco ? (old ? r.casco : r.cascoNew) : (old ? r.other : r.otherNew);
    // The chosen rate may be empty; it then pays 0 and does not borrow the other period's rate.
    return rate.value_or(0);
}

ClientDistributionOutcome distributeOnWorkstation(db::Connection& conn, const QVariant& userCode,
                                                  const QDate& today,
                                                  const std::function<void(int, int)>& progress) {
    ClientDistributionOutcome out;
    // One distribution of the awaiting rows at a time (a closing takes the same rows); a second
    // workstation waits here and then finds what the first one left.
    db::JobTransaction tx(conn, kClosingJob);
    // Read after the job lock is taken, so rows stamped by an earlier holder are already gone. The
    // columns are used by position below, so the order of this list must match the p.value
    // indexes.
    const db::ResultSet rows = conn.query(QStringLiteral(
        "SELECT \"Sorszám\", KTVSZAM, MODKOD, JUTTIPUS, SZAZALEK, JUTALAP, EVESDIJ, TERHKEZD, TERHVEGE, "
        "KOTOTTE, "
        "ELETMKOD, \"SzerződésSorszáma\" FROM jutprinc WHERE KIFIZDAT IS NULL ORDER BY \"Sorszám\""));
    out.receivedRows = rows.recordCount();
    QSet<QString> ambiguous;
    int done = 0;
    for (const QVector<QVariant>& p : rows.rows()) {
        // Reported before the row is handled, so skipped rows count too and the progress reaches
        // the total.
        if (progress) progress(++done, out.receivedRows);
        // The positions carry meaning: slot n has its agent code at index n and its share at 3 +
        // n, and the contract's own rate is at 7.
        const QString contractCols = QStringLiteral(
            "\"Szerződéssorszám\", UZKOTO1, UZKOTO2, UZKOTO3, JUTSZAZ1, JUTSZAZ2, JUTSZAZ3, "
            "\"JutalékSzázalék\"");
        db::ResultSet contract;
        if (!isBlankValue(p.value(11)))
            contract = conn.query(
                QStringLiteral("SELECT %1 FROM szerzek WHERE \"Szerződéssorszám\" = ?").arg(contractCols),
                {p.value(11)});
        // Reached without a serial on the row and also when its serial matches no contract.
        if (contract.recordCount() == 0)
            contract = conn.query(QStringLiteral("SELECT %1 FROM szerzek WHERE KTVSZAM = ? ORDER BY "
                                                 "\"Szerződéssorszám\"")
                                      .arg(contractCols),
                                  {p.value(1)});
        if (contract.recordCount() == 0) continue;
        // The row is left unstamped and returns in the next pass; the set names a policy number
        // once however many rows carry it.
        if (contract.recordCount() > 1) {
            ambiguous.insert(p.value(1).toString());
            continue;
        }
        const QVector<QVariant> c = contract.rows().first();
        const QVariant serial = c.value(0);
        const std::optional<double> contractRate = storedNumber(c.value(7));
        const int kind = p.value(3).toInt();
        const double jutAlap = storedNumber(p.value(5)).value_or(0);
        int written = 0;
        for (int slot = 1; slot <= 3; ++slot) {
            const QVariant code = c.value(slot);
            // Code 0 means an unused slot in slots 2 and 3, but in slot 1 it is looked up like any
            // other code.
            if (isBlankValue(code) || (slot > 1 && code.toLongLong() == 0)) continue;
            const db::ResultSet agent = conn.query(
                QStringLiteral("SELECT UKJUTTAB, UKJUTKA4, UKJutCasco, \"UKJutCascoÚj\", \"UKJutKöt\", "
                               "\"UKJutKötÚj\", \"ÚjJutÉrv\" FROM Uzkot WHERE UKKOD = ?"),
                {code});
            if (agent.recordCount() == 0) continue;  // a slot without an agent row gets nothing
            const QVector<QVariant> a = agent.rows().first();
            const std::optional<double> system = storedNumber(a.value(0));
            const double share = storedNumber(c.value(3 + slot)).value_or(0);
            SlotItem item;
            bool classic = false;
            // An empty system is not read as 0, so such an agent does not fall into the classic
            // branch.
            if (system && *system == 0) {
                item = classicItem(storedNumber(p.value(4)), storedNumber(a.value(1)), jutAlap, share);
                classic = true;
            } else if (system && *system == 4 && kind == 1) {
                double rate = 0;
                if (contractRate)
                    rate = *contractRate;
                else {
                    // The mode is looked up just when the contract has no rate; a missing mode
                    // counts as other than casco.
                    const QVariant tip = conn.scalar(
                        QStringLiteral("SELECT MODTIP FROM modozat WHERE ModKod = ?"), {p.value(2)});
                    const DealerRates r{storedNumber(a.value(2)), storedNumber(a.value(3)),
                                        storedNumber(a.value(4)), storedNumber(a.value(5)), day(a.value(6))};
                    rate = dealerRate(r, isBlankValue(tip) ? std::nullopt : std::optional<int>(tip.toInt()),
                                      day(p.value(7)));
                    // The rate found is written to the contract, so later received rows of that
                    // contract read it as its own rate, even within this pass. The row version is
                    // changed in the same statement.
                    conn.execute(
                        QStringLiteral(
                            "UPDATE szerzek SET \"JutalékSzázalék\" = ?, %1 WHERE \"Szerződéssorszám\" = ?")
                            .arg(db::rowVersionBump()),
                        {rate, serial});
                }
                item = itemAtRate(rate, jutAlap, share);
            } else {
                // Other systems, and dealers on rows that are not acquisitions, write no item and
                // do not count towards stamping the row.
                continue;
            }
            bool numeric = false;
            const qlonglong eletKod = p.value(10).toString().trimmed().toLongLong(&numeric);
            // EletModK is filled for classic items alone, and just when ELETMKOD reads as a whole
            // number; empty or other text is stored as a typed null.
            const QVariant elet = classic && numeric ? QVariant(eletKod) : nullOf(QMetaType::Int);
            // The received row's serial goes into JPriSorszám, which ties each item to its source.
            // The values are bound by position, with JuFizheto as the literal 1 between JuSzfDat
            // and JuKototte.
            conn.execute(
                QStringLiteral(
                    "INSERT INTO Jutalek (JuUkKod, JuModKod, JuKtvKod, JuEvesDij, JuSzazal, JuOssz, JuTerhK, "
                    "JuTerhV, JuSzfDat, JuFizheto, JuKototte, JuTipus, EletModK, JuAlap, \"JPriSorszám\", "
                    "\"Rögzítette\", JuKifDat, \"szerződéssorszáma\") VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, 1, "
                    "?, ?, ?, ?, ?, ?, ?, ?)"),
                {code, p.value(2), p.value(1), p.value(6), item.rate, item.amount, day(p.value(7)),
                 day(p.value(8)), today, p.value(9), kind, elet, item.base, p.value(0), userCode, today,
                 serial});
            ++written;
        }
        // A row whose slots all came to nothing keeps its empty KIFIZDAT and stays awaiting.
        if (written == 0) continue;
        // the row is taken only while it still awaits distribution
        db::claimAll(conn, QStringLiteral("UPDATE jutprinc SET KIFIZDAT = ? WHERE KIFIZDAT IS NULL AND %1"),
                     QStringLiteral("\"Sorszám\""), {p.value(0).toLongLong()}, {today});
        ++out.distributed;
        out.items += written;
    }
    // Items, contract rates and payout stamps of the whole pass become final together here.
    tx.commit();
    // QSet has no fixed order, so the names are sorted to give the same list each time.
    out.ambiguous = QStringList(ambiguous.begin(), ambiguous.end());
    out.ambiguous.sort();
    return out;
}

}  // namespace kelvora::commission::closing
