/*
 * Writes ledger files from bank items and from invoices, in the windows-1250 encoding for the
 * items. The bank export either takes the unstamped items of an account within a date range and
 * stamps them with a new file number, or repeats an earlier file by selecting the items that carry
 * its number. The invoice export puts the invoices and their counter entries in one file under its
 * own number sequence. Both hand the finished bytes to storeLedgerFile together with the open
 * transaction, and againNumber turns typed text into the number of a file to repeat.
 */
#include "payments/bank/ledgerexport.h"

#include "common/invoicing/ledgerfile.h"
#include "common/rules/legacy.h"
#include "common/rules/prompt.h"
#include "db/claim.h"
#include "db/clock.h"
#include "db/connection.h"
#include "db/dberror.h"
#include "db/rowversion.h"
#include "payments/bank/bankjobs.h"

#include <QFile>
#include <QStringEncoder>
#include <algorithm>

namespace kelvora::payments {

namespace {

using invoicing::appendLedgerRecord;
using invoicing::freeLedgerFileNumber;
using invoicing::highestLedgerFileNumber;
using invoicing::ledgerBytes;
using invoicing::ledgerDoneText;
using invoicing::ledgerFieldPrefixes;
using invoicing::ledgerFilePath;
using invoicing::storeLedgerFile;

const QString kBankBase = QStringLiteral("FokonyviFeladas");
const QString kInvoiceBase = QStringLiteral("FokonyviFeladasSzamlak");

struct Bounds {
    QString sql;
    QVariantList values;
};

// Both bounds are inclusive, and an empty or unreadable date sets none. Each piece of SQL starts
// with AND, so it must follow an existing condition, and its values must be bound in the same
// order.
Bounds dateBounds(const LedgerRequest& r) {
    Bounds b;
    if (const auto d = legacy::parseDate(r.from.trimmed()); d && !r.from.trimmed().isEmpty()) {
        b.sql += QStringLiteral(" AND datum >= ?");
        b.values << *d;
    }
    if (const auto d = legacy::parseDate(r.to.trimmed()); d && !r.to.trimmed().isEmpty()) {
        b.sql += QStringLiteral(" AND datum <= ?");
        b.values << *d;
    }
    return b;
}

// Stamps the exported items that are still unstamped; all of them or, when another workstation
// stamped one meanwhile, none. PostgreSQL takes every key in one array and one statement.
void stampItems(db::Connection& conn, int number, const QVector<qint64>& items) {
    if (conn.backend() != db::Backend::PostgreSQL) {
        db::claimAll(conn,
                     QStringLiteral("UPDATE D_BankSzamlaDijszedeshez SET ") + db::rowVersionBump() +
                         QStringLiteral(", FOKKONYV_AZON = ? WHERE FOKKONYV_AZON IS "
                                        "NULL AND %1"),
                     QStringLiteral("ID"), items, {number});
        return;
    }
    QString array;
    array.reserve(items.size() * 8 + 2);
    // Builds an array literal such as "{17,18,25}", so the statement needs two parameters however
    // many items there are.
    array += QLatin1Char('{');
    for (int i = 0; i < items.size(); ++i) {
        if (i > 0) array += QLatin1Char(',');
        array += QString::number(items[i]);
    }
    array += QLatin1Char('}');
    const int stamped =
        conn.execute(QStringLiteral("UPDATE D_BankSzamlaDijszedeshez T SET ") + db::rowVersionBump() +
                         QStringLiteral(", FOKKONYV_AZON = ? FROM (SELECT unnest(CAST(? AS "
                                        "BIGINT[])) AS k) K WHERE T.ID = K.k AND T.FOKKONYV_AZON IS NULL"),
                     {number, array});
    // Each key must match one unstamped row, so a smaller count means an item was stamped or
    // removed meanwhile. The keys must be distinct: a repeated key updates its row once and would
    // make the count fall short.
    if (stamped != items.size()) throw db::DbError(db::claimLostText());
}

// The last line gets its line end too, so the first record starts on a new line.
QString headerText(const QStringList& header) {
    QString out;
    for (const QString& l : header) {
        out += l;
        out += QLatin1String("\r\n");
    }
    return out;
}

}  // namespace

LedgerOutcome exportBankItems(db::Connection& conn, const LedgerRequest& r,
                              const OverwriteQuestion& overwrite) {
    // The job is taken before the rows are read, so another export under the same job cannot take
    // the same items or number between the query and the stamping.
    db::JobTransaction tx(conn, kLedgerJob);
    db::ResultSet rows;
    // A repeat is selected by file number alone; the dates and account in the request play no
    // part.
    if (r.again) {
        rows = conn.query(
            QStringLiteral("SELECT * FROM D_BriselKonyvelesiFajl WHERE FOKKONYV_AZON = ? ORDER BY datum, id"),
            {*r.again});
    } else {
        const Bounds b = dateBounds(r);
        QVariantList values = b.values;
        values << r.account;
        rows = conn.query(QStringLiteral("SELECT * FROM D_BriselKonyvelesiFajl WHERE FOKKONYV_AZON IS NULL") +
                              b.sql + QStringLiteral(" AND bankszla_id = ? ORDER BY datum, id"),
                          values);
    }
    // The number -1 tells the caller that no file was made.
    if (rows.recordCount() == 0) return {r.emptyText, {}, -1, 0};

    int number = 0;
    if (r.again) {
        number = *r.again;
    } else {
        const QVariant stamp =
            conn.scalar(QStringLiteral("SELECT MAX(FOKKONYV_AZON) FROM D_BankSzamlaDijszedeshez"));
        // The new number lies above both the highest stamp and the highest existing file: with
        // stamps up to 41 and files up to 45, max(42, 46) gives 46. This keeps a new export off a
        // file whose number is missing from the stamps.
        number = std::max(stamp.isNull() ? 0 : stamp.toInt() + 1, highestLedgerFileNumber(kBankBase) + 1);
    }
    const QString path = ledgerFilePath(kBankBase, number);
    // Only a repeat can ask this question. A declined overwrite returns an empty text, unlike an
    // empty selection, which returns r.emptyText.
    if (r.again && QFile::exists(path)) {
        const bool yes = overwrite
                             ? overwrite(r.title)
                             : askYesNo(QStringLiteral("Már létezik az állomány felülírhatom?"), r.title);
        if (!yes) return {{}, {}, -1, 0};
    }

    // The field count depends on the column count of D_BriselKonyvelesiFajl, so adding or dropping
    // a column there changes what is written. The invoice export subtracts three for its own
    // source.
    const int written = rows.fieldCount() - 4;
    const int idColumn = rows.fieldIndex(QStringLiteral("id"));
    const int accountColumn = rows.fieldIndex(QStringLiteral("Bankszla_id"));
    // the file's text, encoded a thousand records at a time
    QStringEncoder enc("windows-1250");
    QByteArray bytes = enc.encode(headerText(ledgerHeader(clock::now(), r.firm, r.user)));
    QVector<qint64> items;
    items.reserve(rows.recordCount());
    const QStringList prefixes = ledgerFieldPrefixes(rows, written);
    // An estimate that only saves repeated growth of the buffer; a longer file still fits.
    bytes.reserve(bytes.size() + qsizetype(rows.recordCount()) * (prefixes.size() * 24 + 64));
    QString chunk;
    for (int i = 0; i < rows.recordCount(); ++i) {
        // The type depends on the account alone: 2 for the account with key 1, otherwise 1.
        const int type = rows.at(i, accountColumn).toLongLong() == 1 ? 2 : 1;
        appendLedgerRecord(chunk, rows, prefixes, i, type, i + 1, number);
        items << rows.at(i, idColumn).toLongLong();
        // The second condition flushes the remainder: 2500 records are encoded after the 1000th,
        // the 2000th and the 2500th. Without it the last 500 would be lost.
        if (i % 1000 == 999 || i + 1 == rows.recordCount()) {
            bytes += enc.encode(chunk);
            chunk.resize(0);
        }
    }
    // Stamping is passed in as a callback, so a lost claim surfaces as an exception while the file
    // is being stored. A repeat stamps nothing because its items already carry the number.
    storeLedgerFile(
        tx, path, bytes,
        [&] {
            if (!r.again) stampItems(conn, number, items);
        },
        r.again.has_value());
    return {ledgerDoneText(kBankBase, number), path, number, rows.recordCount()};
}

LedgerOutcome exportInvoices(db::Connection& conn, const LedgerRequest& r) {
    const Bounds b = dateBounds(r);
    QVariantList values = b.values;
    values << r.account;
    // One condition and one value list serve both queries, so invoices and counter entries cover
    // the same dates and account.
    const QString where = QStringLiteral(" WHERE FOKKONYV_AZON IS NULL") + b.sql +
                          QStringLiteral(" AND bankszla_id = ? ORDER BY datum");
    const db::ResultSet invoices =
        conn.query(QStringLiteral("SELECT * FROM D_BriselKonyvelesiFajl_szamlak") + where, values);
    if (invoices.recordCount() == 0) return {r.emptyText, {}, -1, 0};
    const db::ResultSet counters =
        conn.query(QStringLiteral("SELECT * FROM D_BriselKonyvelesiFajl_szamlak_ellentetel") + where, values);
    const int written = invoices.fieldCount() - 3;
    db::JobTransaction tx(conn, kLedgerJob);
    // The number is taken from the invoice files alone, whereas the bank export also looks at the
    // item stamps.
    const int number = freeLedgerFileNumber(kInvoiceBase);
    QStringList lines = ledgerHeader(clock::now(), r.firm, r.user);
    // The sequence runs on across both groups: three invoices get 1 to 3 and two counter entries 4
    // and 5, and the final 5 is also the returned record count.
    int sequence = 0;
    for (int i = 0; i < invoices.recordCount(); ++i)
        lines << ledgerRecord(invoices, i, written, 3, ++sequence, number);
    for (int i = 0; i < counters.recordCount(); ++i)
        lines << ledgerRecord(counters, i, written, 5, ++sequence, number);
    const QString path = ledgerFilePath(kInvoiceBase, number);
    storeLedgerFile(tx, path, ledgerBytes(lines), {});
    return {ledgerDoneText(kInvoiceBase, number), path, number, sequence};
}

// There are three outcomes: empty text gives the default result, unusable text gives a message
// without a number, and a usable number gives true with the number.
AgainNumber againNumber(const QString& typed) {
    const QString t = typed.trimmed();
    if (t.isEmpty()) return {};
    // a number with decimals names the export it rounds to (a half to the even neighbour)
    const std::optional<double> value = legacy::numericValue(t);
    // The limits are those of rounding to a non-negative int: -0.5 rounds to 0 and is accepted,
    // while 2147483647.5 would round to 2147483648, which an int cannot hold. Within them, 12.5
    // gives 12 and 13.5 gives 14.
    if (!value || *value < -0.5 || *value >= 2147483647.5)
        return {false, std::nullopt, QStringLiteral("Az állomány száma csak egész szám lehet!")};
    return {true, int(legacy::roundHalfEven(*value)), std::nullopt};
}

}  // namespace kelvora::payments
