/*
 * Lists, checks, stores and deletes the items of a bank statement. A save runs through saveItem:
 * it claims the version of an existing item, applies itemRefusal, checks the open amounts of the
 * chosen payments, writes the item and then its forwarded copies. Saving and deleting both take
 * the kItemJob transaction, so the checks and the writes that rest on them see the same state.
 * Forwarding items are stored as negative amounts, which is why amounts are compared with totals
 * by absolute value.
 */
#include "payments/bank/items.h"

#include "common/rules/legacy.h"
#include "common/rules/recordeditor.h"
#include "db/claim.h"
#include "db/clock.h"
#include "db/connection.h"
#include "db/dberror.h"
#include "db/rowversion.h"
#include "payments/bank/bankfields.h"
#include "payments/bank/bankjobs.h"
#include "payments/bank/breakdown.h"

#include <QHash>
#include <cmath>

namespace kelvora::payments {

namespace {

// The tolerance for sums held as doubles: 12.50 and 12.504 count as equal, 12.50 and 12.51 do not.
constexpr double kCent = 0.005;

bool sameAmount(double a, double b) {
    return std::abs(a - b) < kCent;
}

// The copy of a payment row passed on by an outgoing item.
void insertForwardedCopy(db::Connection& conn, qint64 item, const MarkedPayment& m, const QDate& valueDate,
                         const QVariant& user) {
    // The payer and policy data come from the payment row, but the amount and type come from the
    // chosen mark, so part of a payment can be forwarded. The item's key is bound twice, for Felad
    // and tovabbutal. A payment that no longer exists would insert nothing, which is why
    // claimOpenAmounts looks each one up first.
    conn.execute(
        QStringLiteral(
            "INSERT INTO D_tovabbutalasok (CsekkAzon, Biztosito, Modozat, Rendszam, SzerzodoNeve, "
            "SzerzCimIrszam, SzerzCimVaros, SzerzCimUtca, MABISZdij, KtvSzam, Ajanlatszam, "
            "BefizetesDatum, elutaltosszeg, Feldolgozas, Lezart, Felad, tovabbutal, tovabbutaldatum, "
            "Tipus, Rogzitette, rogzdat) SELECT CsekkAzon, Biztosito, Modozat, Rendszam, "
            "SzerzodoNeve, SzerzCimIrszam, SzerzCimVaros, SzerzCimUtca, MABISZdij, KtvSzam, "
            "Ajanlatszam, BefizetesDatum, ?, 1, 1, ?, ?, ?, ?, ?, ? FROM d_befizetesek WHERE ID = ?"),
        {m.amount, item, item, valueDate, m.type, user, clock::today(), m.payment});
}

// What is still open on the cheque and type of each chosen payment must cover what this item
// forwards of it; read under the items' lock, so another workstation's forwarding is seen.
void claimOpenAmounts(db::Connection& conn, const QVector<MarkedPayment>& marked) {
    // Amounts are summed by cheque and type before the check, because several chosen payments can
    // draw on the same open amount. With 5000 open, two marks of 3000 would each pass alone, but
    // their sum of 6000 is refused.
    QHash<QString, double> wanted;
    QHash<QString, QPair<QVariant, QVariant>> groups;
    for (const MarkedPayment& m : marked) {
        const db::ResultSet rs = conn.query(
            QStringLiteral("SELECT CsekkAzon, Tipus FROM d_befizetesek WHERE ID = ?"), {m.payment});
        if (rs.recordCount() == 0) throw db::DbError(db::claimLostText());
        // The separator keeps the two parts distinct: without it, cheque "12" with type "3" and
        // cheque "1" with type "23" would share a key.
        const QString key = rs.at(0, 0).toString() + QLatin1Char('\x1f') + rs.at(0, 1).toString();
        wanted[key] += m.amount;
        groups.insert(key, {rs.at(0, 0), rs.at(0, 1)});
    }
    for (auto it = wanted.cbegin(); it != wanted.cend(); ++it) {
        const auto& [cheque, type] = groups.value(it.key());
        const double open = openAmount(conn, cheque.toString(), type.toString());
        // A positive sum may not exceed the open amount and a negative one may not go below it:
        // -500 against an open -300 is refused. The tolerance keeps rounding in the sums from
        // causing a refusal.
        if (it.value() > 0 ? it.value() > open + kCent : it.value() < open - kCent)
            throw db::DbError(db::claimLostText());
    }
}

}  // namespace

bool isForwardingTitle(int legalTitle) {
    return legalTitle == 24 || legalTitle == 32 || legalTitle == 52;
}

bool isFirstPremiumTitle(int legalTitle) {
    return legalTitle == 26 || legalTitle == 37;
}

// The fee is summed in two subqueries rather than joins, so each item keeps one row and payments
// and forwarded rows cannot multiply each other's sums. COALESCE makes a missing side count as 0.
db::ResultSet itemList(db::Connection& conn, qint64 statement) {
    return conn.query(
        QStringLiteral(
            "SELECT T.*, COALESCE(J.NEV, 'Ismeretlen') AS nev, J.TKOD AS tipus, J.ERTEK AS ertek, "
            "COALESCE((SELECT SUM(B.Befizetett) FROM d_befizetesek B WHERE B.BankkivonatID = T.ID AND "
            "B.Tipus = 'J'), 0) + COALESCE((SELECT SUM(U.elutaltosszeg) FROM D_tovabbutalasok U WHERE "
            "U.Felad = T.ID AND U.Tipus = 'J'), 0) AS Jutalek FROM D_BankSzamlaDijszedeshez T LEFT JOIN "
            "szotar J ON J.AZON = T.Jogcim WHERE T.Szamlaszam = ? ORDER BY T.Sorszam"),
        {statement});
}

// The payer row with the lowest ID supplies CSEKKSZAM. An item without a code-table row has a null
// ertek, which falls to the ELSE branch and shows "-".
db::ResultSet olderItemList(db::Connection& conn, qint64 statement) {
    return conn.query(
        QStringLiteral(
            "SELECT T.*, J.NEV AS nev, J.ERTEK AS ertek, CASE WHEN J.ERTEK = 2 THEN (SELECT B.oszlop2 "
            "FROM D_BefizetokOsszevontLista B WHERE B.FELAD = T.ID ORDER BY B.ID LIMIT 1) WHEN J.ERTEK "
            "IN (3, 4) THEN (SELECT B.oszlop2 FROM D_BefizetokOsszevontLista B WHERE B.BANKKIVONATID = "
            "T.ID ORDER BY B.ID LIMIT 1) ELSE '-' END AS CSEKKSZAM FROM D_BankSzamlaDijszedeshez T LEFT "
            "JOIN szotar J ON J.AZON = T.Jogcim WHERE T.Szamlaszam = ? ORDER BY T.Erteknap, T.Sorszam, "
            "T.ID"),
        {statement});
}

db::ResultSet refundItemList(db::Connection& conn, qint64 statement) {
    return conn.query(
        QStringLiteral("SELECT T.*, J.NEV AS nev, J.ERTEK AS ertek FROM D_BankSzamlaDijszedeshez T "
                       "LEFT JOIN szotar J ON J.AZON = T.Jogcim WHERE T.Szamlaszam = ? ORDER BY T.ID"),
        {statement});
}

double itemTotal(db::Connection& conn, qint64 statement) {
    return conn
        .scalar(QStringLiteral("SELECT COALESCE(SUM(Osszeg), 0) AS tot FROM D_BankSzamlaDijszedeshez WHERE "
                               "Szamlaszam = ?"),
                {statement})
        .toDouble();
}

// The mask holds only optional digits, so a total of zero can format to an empty text; the caption
// then shows "0".
QString itemTotalCaption(double total) {
    const QString digits = legacy::format(total, QStringLiteral("### ### ###"));
    return QStringLiteral("Összesen: ") + (digits.isEmpty() ? QStringLiteral("0") : digits);
}

double itemAmount(const QString& text) {
    return legacy::val(text);
}

double outgoingAmount(double typed) {
    return -std::abs(typed);
}

double storedItemAmount(int legalTitle, const QString& text) {
    const double typed = itemAmount(text);
    return isForwardingTitle(legalTitle) ? outgoingAmount(typed) : typed;
}

// The checks run in order and only the first failure is returned. A text without a leading number
// reads as 0 and is refused as an invalid amount.
Refusal itemRefusal(db::Connection& conn, const ItemEntry& e) {
    const double amount = itemAmount(e.amount);
    if (e.amount.trimmed().isEmpty() || amount == 0) return QStringLiteral("Érvénytelen összeg!");
    if (e.legalTitle < 0) return QStringLiteral("Jogcím nincs megadva!");
    if (!legacy::parseDate(e.valueDate.trimmed())) return QStringLiteral("Érvénytelen értéknap!");
    if (isForwardingTitle(e.legalTitle)) {
        // A changed item counts what it has already forwarded plus what is marked now: with 10000
        // forwarded and 5000 marked, the amount must be 15000, with either sign. A new item has no
        // key and so starts from 0.
        const double already = e.key == 0 ? 0 : forwardedTotal(conn, e.key);
        if (!sameAmount(std::abs(amount), std::abs(already + e.markedTotal)))
            return QStringLiteral(
                "A részletezőn kiválasztott tételek összege nem egyezik a folyószámlán szereplő összeggel!");
    }
    return std::nullopt;
}

// Derived once from the field table of the newer window, so the list follows that table's stored
// fields.
const QStringList& itemStoredColumns() {
    static const QStringList c = [] {
        const FieldTable t = itemFields(BankWindowKind::Newer);
        return fieldColumns(t, storedFieldKeys(t));
    }();
    return c;
}

db::VersionedRow itemVersionRow(qint64 key) {
    return {QStringLiteral("D_BankSzamlaDijszedeshez"),
            {QStringLiteral("ID")},
            {key},
            QStringLiteral("%1 számú banktétel").arg(key)};
}

// A refusal is returned and a conflict is thrown, in both cases before the commit, so the version
// claimed for an existing item is not kept either. The version and the open amounts must be
// claimed before the writes that depend on them.
Refusal saveItem(db::Connection& conn, const db::Versioned<ItemEntry>& entry, qint64* storedKey) {
    const ItemEntry& e = entry.record;
    db::JobTransaction tx(conn, kItemJob);
    if (e.key != 0) {
        // over the version the window listed; an item another workstation deleted is told as gone
        if (db::readRowVersion(conn, itemVersionRow(e.key)) < 0)
            throw db::DbError(QStringLiteral("A tételt közben egy másik munkaállomás törölte."));
        db::claimRowVersion(conn, itemVersionRow(e.key), entry.version, e.stored);
    }
    // Checked inside the transaction, so the forwarded total it reads cannot be changed by another
    // holder of the items' lock before the item is written.
    if (Refusal r = itemRefusal(conn, e)) return r;
    const double amount = storedItemAmount(e.legalTitle, e.amount);
    // The date can be dereferenced because itemRefusal has just parsed the same trimmed text.
    const QDate valueDate = *legacy::parseDate(e.valueDate.trimmed());
    const bool forwarding = isForwardingTitle(e.legalTitle);
    if (forwarding) claimOpenAmounts(conn, e.marked);
    qint64 key = e.key;
    if (key == 0) {
        // A new item is marked as filled when its amount equals the marked total: -8000 with 8000
        // marked gives 1, while 8000 with nothing marked gives 0.
        const bool closed = sameAmount(std::abs(amount), std::abs(e.markedTotal));
        // MAX without GROUP BY returns one row even for a statement with no items, so the first
        // item gets number 1; after a highest number of 7 the next is 8. The lock keeps two saves
        // from taking the same number. A missing partner name is bound as a null of text type.
        key =
            conn.scalar(QStringLiteral(
                            "INSERT INTO D_BankSzamlaDijszedeshez (Szamlaszam, KivonatSzam, Sorszam, "
                            "Osszeg, UjEgyenleg, Rogzitette, RogzDat, Erteknap, Betoltve, Jogcim, Ptipus, "
                            "Pneve) SELECT ?, '', COALESCE(MAX(Sorszam), 0) + 1, ?, 0, ?, %1, ?, ?, ?, ?, "
                            "? FROM D_BankSzamlaDijszedeshez WHERE Szamlaszam = ? RETURNING ID")
                            .arg(conn.dialect().now()),
                        {e.statement, amount, e.user, valueDate, closed ? 1 : 0, e.legalTitle, e.partnerType,
                         e.partnerName.isValid() ? e.partnerName : QVariant(QMetaType::fromType<QString>()),
                         e.statement})
                .toLongLong();
    } else {
        // Only the date, amount and legal title change; the running number, partner and recorder
        // stay as they were.
        db::claimOne(
            conn,
            QStringLiteral("UPDATE D_BankSzamlaDijszedeshez SET Erteknap = ?, Osszeg = ?, Jogcim = ? "
                           "WHERE ID = ?"),
            {valueDate, amount, e.legalTitle, key},
            QStringLiteral("A tételt közben egy másik munkaállomás törölte."));
    }
    // Runs after the item is written because the copies need its key, which a new item gets only
    // from the INSERT. Copies made by earlier saves are left in place.
    if (forwarding)
        for (const MarkedPayment& m : e.marked) insertForwardedCopy(conn, key, m, valueDate, e.user);
    // Tests e.key, not key, which is also set for a new item by now; a new item had its filled
    // mark decided at the INSERT.
    if (e.key != 0) reopenUnbalancedItem(conn, key);
    tx.commit();
    // Set only after the commit, so a refused or failed save leaves the caller's variable
    // untouched.
    if (storedKey) *storedKey = key;
    return std::nullopt;
}

double forwardedTotal(db::Connection& conn, qint64 item) {
    return conn
        .scalar(
            QStringLiteral("SELECT COALESCE(SUM(elutaltosszeg), 0) FROM D_tovabbutalasok WHERE Felad = ?"),
            {item})
        .toDouble();
}

// Both tables are counted because an item's breakdown can consist of received payments, forwarded
// amounts or both.
Refusal itemDeleteRefusal(db::Connection& conn, qint64 item) {
    const int rows =
        conn.scalar(QStringLiteral("SELECT COUNT(*) FROM d_befizetesek WHERE BankkivonatID = ?"), {item})
            .toInt() +
        conn.scalar(QStringLiteral("SELECT COUNT(*) FROM D_tovabbutalasok WHERE Felad = ?"), {item}).toInt();
    if (rows > 0) return QStringLiteral("Nem lehet törölni, amíg a részletező tartalmaz sorokat!");
    return std::nullopt;
}

// The refusal is tested again under the lock, since rows may have been added after the caller
// asked; here it is thrown instead of returned.
void deleteItem(db::Connection& conn, qint64 item) {
    db::JobTransaction tx(conn, kItemJob);
    if (Refusal r = itemDeleteRefusal(conn, item)) throw db::DbError(*r);
    // The fee stamps are released in the same transaction as the delete, so no payer row keeps the
    // key of a deleted item. The version bump lets holders of those payer rows notice the change.
    conn.execute(QStringLiteral("UPDATE D_BefizetokOsszevontLista SET ") + db::rowVersionBump() +
                     QStringLiteral(", Jbankkivonatid = NULL, JutalekElutalva = NULL "
                                    "WHERE Jbankkivonatid = ?"),
                 {item});
    db::claimOne(conn, QStringLiteral("DELETE FROM D_BankSzamlaDijszedeshez WHERE ID = ?"), {item},
                 db::RowLost::Gone);
    tx.commit();
}

}  // namespace kelvora::payments
