/*
 * Notices that a batch has inserted are turned into documents here, one for each client with
 * something to issue. issuesOf reads the batch's key range once and groups the rows by client; the
 * cheque or the invoice path then writes headers and lines through row batches. Cheques need their
 * headers first, because the payment id is made from the key the database gives, while invoices
 * draw their own keys and reserve the numbers after their lines are prepared. Both paths then tie
 * each notice to its line. A refusal can come after rows were written, so the caller must roll
 * back.
 */
#include "invoicing/notices/batchissue.h"

#include "common/invoicing/buyeraddress.h"
#include "common/invoicing/invoicelines.h"
#include "common/invoicing/invoicenumbers.h"
#include "db/connection.h"
#include "db/rowbatch.h"
#include "invoicing/notices/noticerows.h"
#include "invoicing/notices/paymentid.h"

#include <QHash>
#include <QSet>

namespace kelvora::invoicing::notices {

namespace {
// A client's notices to issue, with what its document needs.
struct Issue {
    int client = 0;
    QList<Notice> notices;
    // Runs parallel to notices: policies[k] belongs to notices[k], so the two are filled together.
    QStringList policies;  // the contracts' policy numbers, for cheque lines
    double total = 0;
    // Stays invalid while no notice has a valid start; the invoice header then gets a null
    // fulfilment date.
    QDate earliest;
};

// A missing date is bound as a null that still has the date type, not as an untyped value.
QVariant dateValue(const QDate& d) {
    return d.isValid() ? QVariant(d) : QVariant(QMetaType(QMetaType::QDate));
}

// Gives "?,?,?" for 3. Zero would leave an empty IN list, so callers pass at least one.
QString placeholders(int n) {
    QStringList marks;
    for (int i = 0; i < n; ++i) marks << QStringLiteral("?");
    return marks.join(QLatin1Char(','));
}

// The batch's notices read once, each client's own in the order of DE_ID.
QList<Issue> issuesOf(db::Connection& conn, const QList<ClientNotices>& clients, const BatchIssueTerms& t) {
    QHash<int, QVector<QVector<QVariant>>> byClient;
    // An empty batch comes with last one below first, and there is nothing to read.
    if (t.first <= t.last) {
        const db::ResultSet rs =
            conn.query(noticeSelect(QStringLiteral("S.KTVSZAM")).arg(unissued(QStringLiteral("D."))) +
                           QStringLiteral(" AND D.DE_ID >= ? AND D.DE_ID <= ? ORDER BY D.DE_ID"),
                       {t.first, t.last});
        // Column 8 is the client, and below column 0 is the notice key and column 9 the policy
        // number; these positions follow the select list of noticeSelect. Appending keeps the
        // DE_ID order within each client.
        for (const QVector<QVariant>& row : rs.rows()) byClient[row.at(8).toInt()].append(row);
    }
    QList<Issue> out;
    for (const ClientNotices& c : clients) {
        Issue is;
        is.client = c.client;
        const QSet<int> wanted(c.notices.begin(), c.notices.end());
        for (const QVector<QVariant>& row : byClient.value(c.client)) {
            // The listed keys only narrow what the query found. A listed notice that is already
            // issued, or whose contract belongs to another client, is passed over without a
            // refusal.
            if (!wanted.contains(row.at(0).toInt())) continue;
            const Notice n = noticeOf(row);
            is.notices << n;
            is.policies << row.at(9).toString();
            if (!n.amount.isNull()) is.total += n.amount.toDouble();
            if (n.start.isValid() && (!is.earliest.isValid() || n.start < is.earliest)) is.earliest = n.start;
        }
        // A client left without notices is kept too, so that clientDone still counts it.
        out << is;
    }
    return out;
}

std::optional<Refusal> issueCheques(db::Connection& conn, const QList<Issue>& issues,
                                    const BatchIssueTerms& t, QList<int>& documents,
                                    const std::function<void()>& clientDone) {
    // the headers with their total and deadline; the payment id follows from the key the database gives
    db::RowBatch heads(conn, QStringLiteral("CSEKK_FEJ"),
                       {QStringLiteral("CSEKK_AZON"), QStringLiteral("UGYFELKOD"), QStringLiteral("OSSZEG"),
                        QStringLiteral("FIZHAT"), QStringLiteral("storno")},
                       QStringLiteral("AZON"));
    // Pointers into issues, which must not change while they are used. The position in this list
    // also indexes keys and ids, so the three stay in step.
    QList<const Issue*> issued;
    for (const Issue& is : issues) {
        if (is.notices.isEmpty()) continue;
        // The first value is provisional: the payment id needs the header's key, and the UPDATE
        // below puts it in.
        heads.add({QStringLiteral("9999"), is.client, is.total, t.deadline, 0});
        issued << &is;
    }
    const QVariantList keys = heads.flush();
    QList<QPair<qint64, QString>> ids;
    for (int i = 0; i < issued.size(); ++i) {
        const qint64 h = keys.at(i).toLongLong();
        const QString id = chequePaymentId(h, int(issued[i]->notices.size()));
        // The headers are already written at this point; only the caller's rollback removes them.
        if (id.isEmpty()) return Refusal{chequeIdFullText(), QString()};
        ids << qMakePair(h, id);
    }
    // Each header binds three values, two in the CASE and one in the IN list, so a statement
    // carries at most 1500. With 1200 headers the loop runs three times, for 500, 500 and 200.
    constexpr int kHeadsPerStatement = 500;
    for (int at = 0; at < ids.size(); at += kHeadsPerStatement) {
        const auto part = ids.mid(at, kHeadsPerStatement);
        QString cases;
        QVariantList values;
        for (const auto& [h, id] : part) {
            cases += QStringLiteral(" WHEN ? THEN ?");
            values << h << id;
        }
        // The placeholders are positional: all WHEN and THEN values must come before the keys of
        // the IN list.
        for (const auto& hi : part) values << hi.first;
        // The CASE has no ELSE and would give null for a key it doesn't list, so the WHERE has to
        // name exactly the headers of this part.
        conn.execute(QStringLiteral("UPDATE CSEKK_FEJ SET CSEKK_AZON = CASE AZON%1 END, KIALLITAS = %2 WHERE "
                                    "AZON IN (%3)")
                         .arg(cases, conn.dialect().today(), placeholders(int(part.size()))),
                     values);
    }
    db::RowBatch lines(conn, QStringLiteral("csekk_tetel"),
                       {QStringLiteral("fej_azon"), QStringLiteral("DIJELOIR_AZON"), QStringLiteral("bizt"),
                        QStringLiteral("modozat"), QStringLiteral("rendszam"), QStringLiteral("datumtol"),
                        QStringLiteral("datumig"), QStringLiteral("ertek"), QStringLiteral("szerz_id"),
                        QStringLiteral("ktvszam")},
                       QStringLiteral("azon"));
    for (int i = 0; i < issued.size(); ++i) {
        const Issue& is = *issued[i];
        for (int k = 0; k < is.notices.size(); ++k) {
            const Notice& n = is.notices[k];
            lines.add({ids[i].first, n.deId, n.insurer, n.mode, n.plate, dateValue(n.start), dateValue(n.end),
                       n.amount, n.contract, is.policies[k]});
        }
    }
    const QVariantList lineKeys = lines.flush();
    QList<QPair<int, int>> taken;
    // Counts through all lines in the order they were added above. With two notices for the first
    // client and one for the second, keys 0 and 1 go to the first and key 2 to the second.
    int at = 0;
    for (const Issue* is : issued)
        for (const Notice& n : is->notices) taken << qMakePair(n.deId, lineKeys.at(at++).toInt());
    takeNotices(conn, QStringLiteral("DE_TIPUS"), 0, QStringLiteral("DE_CSEKK"), taken);
    int next = 0;
    // Walks all clients, not only the issued ones; next moves on only for a client that got a
    // cheque.
    for (const Issue& is : issues) {
        if (!is.notices.isEmpty()) documents << int(ids[next++].first);
        if (clientDone) clientDone();
    }
    return std::nullopt;
}

// The clients as buyers: UGNEV, UGISZAM, UGVAROS, UGUTCA by UGKOD.
QHash<int, QVector<QVariant>> buyersOf(db::Connection& conn, const BatchIssueTerms& t) {
    QHash<int, QVector<QVariant>> out;
    const db::ResultSet rs = conn.query(
        QStringLiteral("SELECT UGKOD, UGNEV, UGISZAM, UGVAROS, UGUTCA FROM ugyfel WHERE UGKOD IN (SELECT "
                       "S.SZERZODO FROM d_dijeloiras D INNER JOIN szerzek S ON D.DE_SZERZID = "
                       "S.\"Szerződéssorszám\" WHERE D.DE_ID >= ? AND D.DE_ID <= ?)"),
        {t.first, t.last});
    // The first row of a client code wins if the code occurs more than once.
    for (const QVector<QVariant>& row : rs.rows())
        if (!out.contains(row.at(0).toInt())) out.insert(row.at(0).toInt(), row);
    return out;
}

std::optional<Refusal> issueInvoices(db::Connection& conn, const QList<Issue>& issues,
                                     const BatchIssueTerms& t, QList<int>& documents,
                                     const std::function<void()>& clientDone) {
    QList<const Issue*> issued;
    for (const Issue& is : issues)
        if (!is.notices.isEmpty()) issued << &is;
    // Leaves before the company data is read, so a batch with nothing to issue isn't refused for
    // missing data, and every client is still reported as done.
    if (issued.isEmpty()) {
        for (int i = 0; i < issues.size(); ++i)
            if (clientDone) clientDone();
        return std::nullopt;
    }
    db::ResultSet ceg, cikk;
    if (auto r = readInvoiceDefaults(conn, ceg, cikk)) return r;
    const int valuta = currencyOf(ceg);
    const QHash<int, QVector<QVariant>> buyers = buyersOf(conn, t);
    // under the table's lock the keys go on from the highest one, in the order of the clients
    conn.lockTable(QStringLiteral("SZLA"));
    // With 40 as the highest key, three invoices get 41, 42 and 43. The header loop computes first
    // + i again, so both loops must go through issued in the same order.
    const int first = conn.scalar(QStringLiteral("SELECT COALESCE(MAX(AZON), 0) + 1 FROM SZLA")).toInt();
    // One object serves all the invoices, and its rows are flushed once, after the headers.
    InvoiceLineRates rates;
    rates.held = true;
    QList<QPair<int, int>> taken;
    QList<int> invoices;
    for (int i = 0; i < issued.size(); ++i) {
        const Issue& is = *issued[i];
        const int s = first + i;
        const QList<qint32> keys =
            saveNewInvoiceLines(conn, valuta, s, invoiceLinesOf(cikk, is.notices), 1, 1, rates);
        // Relies on the line keys coming back in the order of the notices.
        for (int k = 0; k < is.notices.size(); ++k) taken << qMakePair(is.notices[k].deId, int(keys[k]));
        invoices << s;
    }
    // the numbers last, so that the block row waits for the commit only
    SzamlaszamKeres k;
    k.ev = QString::number(t.today.year());
    k.kezdoSzam = ceg.at(0, 6).toInt();
    k.tomb = 0;
    // Reserved in one call for the whole batch; numbers[i] goes to issued[i].
    const QStringList numbers = szamlaszamokFoglal(conn, k, int(issued.size()));
    db::RowBatch heads(conn, QStringLiteral("SZLA"),
                       {QStringLiteral("AZON"), QStringLiteral("SZLATIP"), QStringLiteral("SZKELT"),
                        QStringLiteral("SZTELJ"), QStringLiteral("FIZHAT"), QStringLiteral("BANKSZLA"),
                        QStringLiteral("SEUADOSZAM"), QStringLiteral("GEP"), QStringLiteral("VALUTA"),
                        QStringLiteral("ARFOLYAM"), QStringLiteral("PARTNER"), QStringLiteral("PNEV"),
                        QStringLiteral("PCIM"), QStringLiteral("FIZMOD"), QStringLiteral("SZLASZAM"),
                        QStringLiteral("szlatomb")});
    for (int i = 0; i < issued.size(); ++i) {
        const Issue& is = *issued[i];
        // A client without a buyer row gives an empty vector, and value() then yields empty fields
        // instead of reading out of range.
        const QVector<QVariant> u = buyers.value(is.client);
        const QString nev = u.value(1).toString();
        const QString cim = payerAddress(nev, u.value(2), u.value(3).toString(), u.value(4).toString());
        // The partner is stored as the negated client code: client 25 becomes -25.
        heads.add({first + i, 0, t.today, dateValue(is.earliest), t.deadline, ceg.at(0, 4), QString(""),
                   QStringLiteral("1"), valuta, 1, -is.client, nev, cim, 1, numbers[i], 0});
    }
    heads.flush();
    rates.rows->flush();
    takeNotices(conn, QStringLiteral("DE_TIPUS"), 1, QStringLiteral("DE_SZLA"), taken);
    conn.refreshStatistics(QStringLiteral("SZLASOR"));
    // Comes after the flush of the lines, as totals are taken for invoices whose rows are in the
    // table.
    totalInvoices(conn, invoices, false);
    int next = 0;
    for (const Issue& is : issues) {
        if (!is.notices.isEmpty()) documents << invoices[next++];
        if (clientDone) clientDone();
    }
    return std::nullopt;
}
}  // namespace

std::optional<Refusal> issueBatch(db::Connection& conn, const QList<ClientNotices>& clients,
                                  const BatchIssueTerms& terms, QList<int>& documents,
                                  const std::function<void()>& clientDone) {
    // The notices are read before either path writes, so headers, lines and totals rest on the
    // same rows.
    const QList<Issue> issues = issuesOf(conn, clients, terms);
    return terms.cheques ? issueCheques(conn, issues, terms, documents, clientDone)
                         : issueInvoices(conn, issues, terms, documents, clientDone);
}

}  // namespace kelvora::invoicing::notices
