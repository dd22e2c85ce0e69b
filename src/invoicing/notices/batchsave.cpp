#include "invoicing/notices/batchsave.h"

#include "common/rules/legacy.h"
#include "db/claim.h"
#include "db/connection.h"
#include "db/rowbatch.h"
#include "invoicing/notices/amounttext.h"
#include "invoicing/notices/noticejobs.h"

#include <QSet>
#include <cmath>

namespace kelvora::invoicing::notices {

namespace {
struct CheckedRow {
    QDate start;
    QDate end;
    double amount = 0;
};

std::optional<Refusal> checkRow(const BatchRow& row, CheckedRow& out) {
    const auto start = legacy::parseDate(row.start.trimmed());
    const auto end = legacy::parseDate(row.end.trimmed().left(10));
    if (!start || !end)
        return Refusal{
            QStringLiteral("A(z) %1 kötvény díjelőírásának időszaka nem jó dátum!").arg(row.ktvszam),
            QString()};
    if (*end < *start)
        return Refusal{QStringLiteral("A(z) %1 kötvény díjelőírásánál: Időszak vége nem lehet kisebb időszak "
                                      "kezdeténél!")
                           .arg(row.ktvszam),
                       QString()};
    const auto amount = amountOf(row.amount);
    if (!amount)
        return Refusal{QStringLiteral("A(z) %1 kötvény díjelőírás összege nem szám!").arg(row.ktvszam),
                       QString()};
    if (row.contract <= 0 || row.client <= 0)
        return Refusal{
            QStringLiteral("A(z) %1 kötvény sorában nincs szerződés vagy ügyfél!").arg(row.ktvszam),
            QString()};
    out = {*start, *end, *amount};
    return std::nullopt;
}
}  // namespace

BatchOutcome saveBatch(db::Connection& conn, const QList<BatchRow>& rows, bool cheques,
                       const QString& deadline, const QDate& today,
                       const std::function<void(int, int)>& progress) {
    BatchOutcome out;
    const auto fizhat = legacy::parseDate(deadline.trimmed());
    if (!fizhat) {
        out.refusal =
            Refusal{QStringLiteral("A fizetési határidő nem jó dátum!"), QStringLiteral("TxtFizhat")};
        return out;
    }
    QList<CheckedRow> checked;
    checked.reserve(rows.size());
    for (const BatchRow& row : rows) {
        CheckedRow c;
        if (auto r = checkRow(row, c)) {
            out.refusal = r;
            return out;
        }
        checked << c;
    }
    QList<int> clients;
    QSet<int> seen;
    for (const BatchRow& row : rows)
        if (!seen.contains(row.client)) {
            seen.insert(row.client);
            clients << row.client;
        }
    const int all = int(rows.size() + clients.size());

    db::JobTransaction tx(conn, kNoticeJob);
    if (conn.dialect().isPostgres())
        conn.execute(QStringLiteral("LOCK TABLE d_dijeloiras IN SHARE ROW EXCLUSIVE MODE"));
    int next = conn.scalar(QStringLiteral("SELECT COALESCE(MAX(DE_ID), 0) + 1 FROM d_dijeloiras")).toInt();
    QHash<int, QList<int>> idsOf;
    // the notices go in many rows a statement, keys in the order of the rows
    db::RowBatch notices(conn, QStringLiteral("d_dijeloiras"),
                         {QStringLiteral("DE_ID"), QStringLiteral("DE_SZERZID"), QStringLiteral("DE_KEZD"),
                          QStringLiteral("DE_VEG"), QStringLiteral("DE_OSSZEG")});
    for (int i = 0; i < rows.size(); ++i) {
        notices.add({next, rows[i].contract, checked[i].start, checked[i].end, checked[i].amount});
        idsOf[rows[i].client] << next;
        ++next;
    }
    notices.flush();
    if (progress)
        for (int i = 0; i < rows.size(); ++i) progress(i + 1, all);
    // The tables grow inside this transaction: the planner is told, so that its look-ups by key
    // keep using the indexes (a no-op on the embedded database).
    const auto refresh = [&conn] {
        for (const char* t : {"d_dijeloiras", "CSEKK_FEJ", "csekk_tetel", "SZLA", "SZLASOR"})
            conn.refreshStatistics(QString::fromLatin1(t));
    };
    refresh();
    // the notices just written are read once, each client's issue takes its own
    IssueBatch batch;
    if (!rows.isEmpty()) readOpenNotices(conn, batch, next - int(rows.size()), next - 1);
    int done = int(rows.size());
    int issued = 0;
    for (int client : clients) {
        if (++issued % 1000 == 0) refresh();
        IssueRequest rq;
        rq.client = client;
        rq.payMethod = cheques ? 0 : 1;
        rq.only = idsOf.value(client);
        rq.deadline = *fizhat;
        rq.fulfilledAtStart = true;
        rq.number = !cheques;
        rq.today = today;
        rq.batch = &batch;
        const IssueResult r = issueNotices(conn, rq);
        if (r.refusal) {
            tx.rollback();
            out.refusal = r.refusal;
            out.documents.clear();
            return out;
        }
        if (r.issued()) out.documents << r.document;
        if (progress) progress(++done, all);
    }
    finishBatch(conn, batch);
    tx.commit();
    return out;
}

}  // namespace kelvora::invoicing::notices
