/*
 * Looks up what a report code asks after printing and carries out its recording. The main database
 * is written first, and that step gathers the offers which are then marked in the online database.
 */
#include "reports/printconfirmation.h"

#include "common/procedures/onlineoffers.h"
#include "common/rules/legacy.h"
#include "db/connection.h"
#include "db/repeatable.h"
#include "db/transaction.h"

namespace kelvora::reports {

Confirmation confirmationFor(const ReportRequest& r, QSet<QString>* reads) {
    const ReportCode& code = reportCode(r.code);
    // A code without a confirmation returns before its parameters are built, so `reads` is not
    // touched.
    if (!code.confirmation) return Confirmation::None;
    return code.confirmation(reportParameters(code, r, reads));
}

QVariant waitingProposalState(db::Connection& conn, const QVariant& userCode) {
    const QVariant setting = conn.scalar(QStringLiteral("SELECT Ertek FROM D_Set WHERE ID = 3"));
    return legacy::val(setting.toString()) == 0 ? QVariant(1) : userCode;
}

PaperworkResult recordPaperwork(db::Connection& conn, db::Connection* online, const LoadedReport& printed,
                                const ReportRequest& r) {
    PaperworkResult result;
    const ReportCode& code = reportCode(r.code);
    const ReportParameters fields = reportParameters(code, r);
    // The time is taken once, outside the repeated part, so a second attempt records the same
    // moment.
    PaperworkContext paperwork{conn, printed.data.main, fields, conn.dialect().now(), {}};
    // the states recorded from what the rows hold now: run again when another workstation recorded
    // them meanwhile, from the start (the offers to mark gathered anew)
    result.rows = db::repeatable(conn, [&] {
        paperwork.offers.clear();
        return code.record ? code.record(paperwork) : 0;
    });
    const QVariantList& offers = paperwork.offers;
    // Without offers the online connection is not looked at, so its absence is no issue then.
    if (offers.isEmpty()) return result;
    if (!online || !online->isOpen()) {
        result.onlineIssue = QStringLiteral(
            "Az online ajánlatok állapota nem frissíthető: nincs kapcsolat az "
            "online adatbázissal.");
        return result;
    }
    // The online marks have their own transaction: the identifiers are committed together, after
    // the main recording has finished.
    db::Transaction tx(*online);
    QStringList ids;
    for (const QVariant& o : offers) ids << o.toString();
    online::markHandedOver(online, ids);
    tx.commit();
    return result;
}

}  // namespace kelvora::reports
