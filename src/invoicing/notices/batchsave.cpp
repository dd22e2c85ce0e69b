/*
 * The chosen rows are saved as notices and issued in one transaction. saveBatch checks the
 * deadline and each row before it opens the transaction, inserts the notices under a table lock
 * with consecutive keys, and hands those keys, grouped by client, to issueBatch. A refusal from
 * there rolls the notices back too.
 */
#include "invoicing/notices/batchsave.h"

#include "common/rules/legacy.h"
#include "db/claim.h"
#include "db/connection.h"
#include "db/rowbatch.h"
#include "invoicing/notices/amounttext.h"
#include "invoicing/notices/batchissue.h"
#include "invoicing/notices/noticejobs.h"

#include <QSet>

namespace kelvora::invoicing::notices {

namespace {
struct CheckedRow {
    QDate start;
    QDate end;
    double amount = 0;
};

std::optional<Refusal> checkRow(const BatchRow& row, CheckedRow& out) {
    const auto start = legacy::parseDate(row.start.trimmed());
    // The cut to ten characters turns "2024.05.31." into "2024.05.31".
    const auto end = legacy::parseDate(row.end.trimmed().left(10));
    if (!start || !end)
        return Refusal{
            QStringLiteral("A(z) %1 kötvény díjelőírásának időszaka nem jó dátum!").arg(row.ktvszam),
            QString()};
    // A period of one day, with equal start and end, passes.
    if (*end < *start)
        return Refusal{QStringLiteral("A(z) %1 kötvény díjelőírásánál: Időszak vége nem lehet kisebb időszak "
                                      "kezdeténél!")
                           .arg(row.ktvszam),
                       QString()};
    // "1 250,5" is read as 1250.5; zero and negative amounts pass as well.
    const auto amount = amountOf(row.amount);
    if (!amount)
        return Refusal{QStringLiteral("A(z) %1 kötvény díjelőírás összege nem szám!").arg(row.ktvszam),
                       QString()};
    if (row.contract <= 0 || row.client <= 0)
        return Refusal{
            QStringLiteral("A(z) %1 kötvény sorában nincs szerződés vagy ügyfél!").arg(row.ktvszam),
            QString()};
    // Written only when every check has passed; after a refusal the caller's row is unchanged.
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
    // Parallel to rows: checked[i] holds the parsed values of rows[i].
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
    // Clients in the order of their first rows, which becomes the order of the documents: rows of
    // clients 7, 3, 7 give 7, 3. The set only answers whether a client was seen.
    QList<int> clients;
    QSet<int> seen;
    for (const BatchRow& row : rows)
        if (!seen.contains(row.client)) {
            seen.insert(row.client);
            clients << row.client;
        }
    // Progress counts a step for each row and each client, so those three rows make 5.
    const int all = int(rows.size() + clients.size());

    db::JobTransaction tx(conn, kNoticeJob);
    // The lock must come before the highest key is read, or another writer could draw the same
    // keys.
    conn.lockTable(QStringLiteral("d_dijeloiras"));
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
    // issueBatch reads the notices back from the table, so they must be written by now.
    notices.flush();
    if (progress)
        for (int i = 0; i < rows.size(); ++i) progress(i + 1, all);
    // The table grew inside this transaction: the planner is told, so that its look-ups by key
    // keep using the indexes (a no-op on the embedded database).
    conn.refreshStatistics(QStringLiteral("d_dijeloiras"));
    QList<ClientNotices> share;
    for (int client : clients) share << ClientNotices{client, idsOf.value(client)};
    BatchIssueTerms terms;
    terms.cheques = cheques;
    terms.deadline = *fizhat;
    terms.today = today;
    // With 100 as the highest key, three rows take 101 to 103 and leave next at 104, so first is
    // 101 and last 103. Without rows first is 101 and last 100, an empty range.
    terms.first = next - int(rows.size());
    terms.last = next - 1;
    int done = int(rows.size());
    if (auto r = issueBatch(conn, share, terms, out.documents, [&] {
            if (progress) progress(++done, all);
        })) {
        tx.rollback();
        out.refusal = r;
        // Keys collected before the refusal would name documents that the rollback has removed.
        out.documents.clear();
        return out;
    }
    tx.commit();
    return out;
}

}  // namespace kelvora::invoicing::notices
