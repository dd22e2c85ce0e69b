/*
 * Checks a typed serial range and writes one row per serial to the online sales database. The
 * upload runs the same check that a caller can run beforehand to get the refusal text, so both
 * follow one set of rules.
 */
#include "stationery/proposalupload.h"

#include "common/rules/inclusiverange.h"
#include "db/connection.h"
#include "db/dberror.h"
#include "db/rowbatch.h"
#include "db/transaction.h"
#include "stationery/stationerykinds.h"
#include "stationery/stationeryregister.h"
#include "stationery/stationeryschema.h"

namespace kelvora::stationery {

std::optional<QString> uploadRefusal(const ProposalUpload& u) {
    if (u.insurerCode.isEmpty()) return kChooseInsurerText + QStringLiteral(" Nem töltöttem fel sorszámot.");
    if (onlineInsurerNumber(u.insurerCode).isEmpty())
        return QStringLiteral(
            "Ennek a főbiztosítónak nincs azonosítója az internetes programban, nem töltöttem fel "
            "sorszámot.");
    const qint64 from = serialOf(u.from);
    const qint64 to = serialOf(u.to);
    // Empty text is tested apart from the order, since the numbers alone do not tell that a bound
    // was left out.
    if (u.from.trimmed().isEmpty() || u.to.trimmed().isEmpty() || from > to)
        return QStringLiteral("A megadott tartományban nincs feltöltendő sorszám.");
    // The count includes both ends, so 1 to 10 is 10; a missing count is refused like one that is
    // too large.
    if (const auto count = inclusiveCount(from, to); !count || *count > kMostSerialsPerRange)
        return rangeTooLargeText() + QStringLiteral(" Nem töltöttem fel sorszámot.");
    return std::nullopt;
}

int uploadProposalNumbers(db::Connection& online, const ProposalUpload& u) {
    // Throws before the table is created or a row is added.
    if (const auto refusal = uploadRefusal(u)) throw db::DbError(*refusal);
    createProposalNumberTable(online);
    const QString number = onlineInsurerNumber(u.insurerCode);
    const QString products = productList(u.casco, u.motorLiability);
    const qint64 from = serialOf(u.from);
    const qint64 to = serialOf(u.to);
    db::Transaction tx(online);
    db::RowBatch rows(online, QStringLiteral("D_AjSzamok"),
                      {QStringLiteral("HIVO"), QStringLiteral("BIZTKOD"), QStringLiteral("SORSZ"),
                       QStringLiteral("STATUS"), QStringLiteral("TERMEK")});
    for (const qint64 s : inclusiveRange(from, to)) {
        rows.add({u.installationKey, number, s, 0, products});
        // Sends rows in portions to limit memory: 12000 serials go as 5000, 5000 and, after the
        // loop, 2000, all before the one commit.
        if (rows.size() >= 5000) rows.flush();
    }
    rows.flush();
    tx.commit();
    return int(*inclusiveCount(from, to));
}

}  // namespace kelvora::stationery
