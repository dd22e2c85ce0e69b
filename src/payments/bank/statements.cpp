/*
 * Lists, stores and deletes the bank statements of an account. Each write runs in a job
 * transaction, and a refusal returns its message before the commit is reached. Storing takes the
 * statement job, while both deletions take the item job, because they depend on the statement's
 * items. One deletion accepts only a statement without items; the other removes the items too and
 * first undoes their links to the payer rows.
 */
#include "payments/bank/statements.h"

#include "common/rules/legacy.h"
#include "db/claim.h"
#include "db/connection.h"
#include "db/dberror.h"
#include "db/rowversion.h"
#include "db/transaction.h"
#include "payments/bank/bankjobs.h"
#include "payments/bank/bankprocedures.h"

namespace kelvora::payments {

namespace {

// An empty balance counts as 0, and blanks used as group separators are dropped, so "1 250 000" is
// read as 1250000. An empty result makes saveStatement refuse the entry.
std::optional<double> balance(const QString& text) {
    const QString t = text.trimmed();
    if (t.isEmpty()) return 0.0;
    return legacy::numericValue(QString(t).remove(QLatin1Char(' ')));
}

}  // namespace

db::ResultSet accountList(db::Connection& conn) {
    return conn.query(
        QStringLiteral("SELECT B.AZON, B.BSZLASZ, B.BANK, S.NEV FROM bankszla B JOIN szotar S ON "
                       "S.AZON = B.BANK ORDER BY B.BSZLASZ"));
}

namespace {

// The order text is joined into the SQL as it stands, so callers may pass only fixed column lists.
// osszesen is the closing less the opening balance, with null as 0: 100 and 250 give 150. The row
// version is selected so that a later change can be checked against it.
db::ResultSet statementsOrdered(db::Connection& conn, qint64 account, const QString& order) {
    return conn.query(
        QStringLiteral("SELECT ID AS id, kivonat, datum, nyito, zaro, bankszla_id, COALESCE(zaro, 0) - "
                       "COALESCE(nyito, 0) AS osszesen, ") +
            db::rowVersionSelected() +
            QStringLiteral(" FROM D_Bank_Kivonat WHERE bankszla_id = ? ORDER BY ") + order,
        {account});
}

}  // namespace

db::ResultSet statementList(db::Connection& conn, qint64 account, bool firstAccount, BankWindowKind kind) {
    // The window kind matters only for the first account; for the others the newest date comes
    // first, and ID settles equal dates.
    const QString order = !firstAccount                   ? QStringLiteral("datum DESC, ID DESC")
                          : kind == BankWindowKind::Older ? QStringLiteral("kivonat")
                                                          : QStringLiteral("kivonat DESC");
    return statementsOrdered(conn, account, order);
}

db::ResultSet refundStatementList(db::Connection& conn, qint64 account, bool firstAccount) {
    return statementsOrdered(conn, account, firstAccount ? QStringLiteral("kivonat") : QStringLiteral("ID"));
}

db::VersionedRow statementVersionRow(qint64 key, const QString& number) {
    // The row is found by its ID alone; the number serves only to name the statement in messages.
    return {QStringLiteral("D_Bank_Kivonat"),
            {QStringLiteral("ID")},
            {key},
            QStringLiteral("„%1” bankkivonat").arg(number.trimmed())};
}

Refusal saveStatement(db::Connection& conn, const db::Versioned<StatementEntry>& entry, qint64* storedKey) {
    const StatementEntry& e = entry.record;
    if (e.account <= 0) return QStringLiteral("Nincs kiválasztott bankszámla, a kivonat nem rögzíthető!");
    db::JobTransaction tx(conn, kStatementJob);
    // A new statement has no row to claim. For a change, the claim comes before the checks and the
    // store, in the same transaction.
    if (e.key != 0) db::claimRowVersion(conn, statementVersionRow(e.key, e.number), entry.version, e.stored);
    // Numbers must be unique within one account, compared without outer blanks, so " 12" clashes
    // with "12". Leaving out the statement's own ID lets a change keep its number; a new one
    // passes 0 and is compared with the account's stored rows.
    const int same =
        conn.scalar(QStringLiteral(
                        "SELECT COUNT(*) FROM D_Bank_Kivonat WHERE bankszla_id = ? AND TRIM(kivonat) = ? "
                        "AND ID <> ?"),
                    {e.account, e.number.trimmed(), e.key})
            .toInt();
    if (same > 0) return QStringLiteral("Már van ehhez a bankhoz ilyen kivonatszám hozzárendelve!");
    if (e.number.isEmpty()) return QStringLiteral("Kivonat azonosító nincs megadva!");
    if (e.date.trimmed().isEmpty()) return QStringLiteral("Dátum nincs megadva!");
    const std::optional<QDate> date = legacy::parseDate(e.date.trimmed());
    if (!date) return QStringLiteral("A kivonat dátuma nem érvényes dátum: %1").arg(e.date);
    const std::optional<double> opening = balance(e.opening), closing = balance(e.closing);
    if (!opening || !closing) return QStringLiteral("A nyitó és a záró egyenleg csak szám lehet!");
    const qint64 key = storeStatement(conn, {e.number, *date, *opening, *closing, e.key, e.account});
    tx.commit();
    // The key is handed out only after the commit, so a refused store leaves the caller's variable
    // untouched.
    if (storedKey) *storedKey = key;
    return std::nullopt;
}

bool statementHasItems(db::Connection& conn, qint64 statement) {
    return conn.scalar(QStringLiteral("SELECT COUNT(*) FROM D_BankSzamlaDijszedeshez WHERE Szamlaszam = ?"),
                       {statement})
               .toInt() > 0;
}

Refusal deleteEmptyStatement(db::Connection& conn, qint64 statement) {
    db::JobTransaction tx(conn, kItemJob);
    // The count runs inside the item job's transaction, together with the delete that relies on
    // it.
    if (statementHasItems(conn, statement))
        return QStringLiteral("A tétel nem törölhető, amíg vannak hozzá sorok rendelve.");
    db::claimOne(conn, QStringLiteral("DELETE FROM D_Bank_Kivonat WHERE ID = ?"), {statement},
                 db::RowLost::Gone);
    tx.commit();
    return std::nullopt;
}

Refusal deleteStatementWithItems(db::Connection& conn, qint64 statement) {
    db::JobTransaction tx(conn, kItemJob);
    // A single item with Betoltve = 1 blocks the whole deletion, before anything has been changed.
    if (conn.scalar(QStringLiteral(
                        "SELECT COUNT(*) FROM D_BankSzamlaDijszedeshez WHERE Szamlaszam = ? AND Betoltve "
                        "= 1"),
                    {statement})
            .toInt() > 0)
        return QStringLiteral("Már van lezárt tétel a kivonatban!");
    // Each statement using this subselect binds the statement's key once. It reads the item table,
    // so the items must still exist until the payer rows have been dealt with.
    const QString items = QStringLiteral("(SELECT ID FROM D_BankSzamlaDijszedeshez WHERE Szamlaszam = ?)");
    // Rows that these items brought in go completely; rows they only forwarded or stamped are kept
    // below and just lose the link.
    conn.execute(QStringLiteral("DELETE FROM D_BefizetokOsszevontLista WHERE BANKKIVONATID IN ") + items,
                 {statement});
    // The version is raised along with the release, so a copy of the row read earlier no longer
    // carries the current version.
    conn.execute(QStringLiteral("UPDATE D_BefizetokOsszevontLista SET ") + db::rowVersionBump() +
                     QStringLiteral(", FELAD = NULL WHERE FELAD IN ") + items,
                 {statement});
    // The link and JutalekElutalva are cleared together, so no row keeps a fee mark from an item
    // that is gone.
    conn.execute(QStringLiteral("UPDATE D_BefizetokOsszevontLista SET ") + db::rowVersionBump() +
                     QStringLiteral(", Jbankkivonatid = NULL, JutalekElutalva = NULL "
                                    "WHERE Jbankkivonatid IN ") +
                     items,
                 {statement});
    // The items can go only now, as the three steps above found their rows through them; the
    // statement itself follows last.
    conn.execute(QStringLiteral("DELETE FROM D_BankSzamlaDijszedeshez WHERE Szamlaszam = ?"), {statement});
    db::claimOne(conn, QStringLiteral("DELETE FROM D_Bank_Kivonat WHERE ID = ?"), {statement},
                 db::RowLost::Gone);
    tx.commit();
    return std::nullopt;
}

}  // namespace kelvora::payments
