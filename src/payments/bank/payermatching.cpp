/*
 * Stores and deletes bank items together with the payer rows they pay, refund or forward, and
 * supplies the entry checks and cheque texts for that work. savePayerItem does everything in one
 * transaction: it claims the item's version, rewrites payers if asked, stores the item, releases
 * its earlier links and then writes payer rows by title class. A payer row is tied to an item
 * through FELAD, BANKKIVONATID or Jbankkivonatid, and deletePayerItem deals with all three. When a
 * claim is lost a db::DbError leaves the method before commit is reached.
 */
#include "payments/bank/payermatching.h"

#include "common/procedures/onlineoffers.h"
#include "common/rules/legacy.h"
#include "common/rules/recordeditor.h"

#include "db/claim.h"
#include "db/connection.h"
#include "db/dberror.h"
#include "db/procedures.h"
#include "db/rowversion.h"
#include "payments/bank/bankfields.h"
#include "payments/bank/bankjobs.h"
#include "payments/bank/items.h"

#include <QHash>
#include <cmath>

namespace kelvora::payments {

namespace {

// The margin for comparing sums of doubles, half of the second decimal place.
constexpr double kCent = 0.005;

// The amount and link columns are missing on purpose: a copy must not inherit them and gets just
// the one amount and one link its caller names.
const QString kCopyColumns = QStringLiteral(
    "oszlop2, Tipus, AZONOSITO, biztosito, modozat, rendszam, ktvszam, ajanlatszam, ugyfelid, lezart");

// A copy of payer row `from` tied to the item, with the amount in `amountColumn` and the link in
// `linkColumn`; the payee's name and address given, or copied when `ownPayee` is false.
int copyPayerRow(db::Connection& conn, qint64 from, const QString& amountColumn, double amount,
                 const QString& linkColumn, qint64 item, const MarkedPayer* payee) {
    // The values are bound in the order of the question marks, with the source row's ID last. A
    // blank postcode is stored as null, because converting an empty text would give 0. The result
    // is the number of rows inserted, 0 if the source row no longer exists.
    if (payee)
        return conn.execute(
            QStringLiteral("INSERT INTO D_BefizetokOsszevontLista (%1, szerzodoneve, szerzcimirszam, "
                           "szerzcimvaros, szerzcimutca, %2, %3) SELECT %1, ?, ?, ?, ?, ?, ? FROM "
                           "D_BefizetokOsszevontLista WHERE ID = ?")
                .arg(kCopyColumns, amountColumn, linkColumn),
            {payee->name,
             payee->postcode.trimmed().isEmpty() ? QVariant(QMetaType::fromType<int>())
                                                 : QVariant(payee->postcode.trimmed().toInt()),
             payee->town, payee->street, amount, item, from});
    return conn.execute(
        QStringLiteral("INSERT INTO D_BefizetokOsszevontLista (%1, szerzodoneve, szerzcimirszam, "
                       "szerzcimvaros, szerzcimutca, %2, %3) SELECT %1, szerzodoneve, szerzcimirszam, "
                       "szerzcimvaros, szerzcimutca, ?, ? FROM D_BefizetokOsszevontLista WHERE ID = ?")
            .arg(kCopyColumns, amountColumn, linkColumn),
        {amount, item, from});
}

// What is still open on the payer identifier of each marked row must cover what the item forwards
// of it: the money received less what items still tied to it forward (copies an item released no
// longer count). Read under the items' lock, so a forwarding that another workstation stored
// meanwhile from the same list is seen and the whole item is refused instead of paying twice.
void claimOpenPayers(db::Connection& conn, const QVector<MarkedPayer>& marked) {
    // Amounts are added up per identifier before they are compared. With 1000 open, marked rows of
    // 600 and 500 for one identifier would each fit alone, but together they make 1100 and are
    // refused.
    QHash<QString, double> wanted;
    QHash<QString, QVariant> identifiers;
    for (const MarkedPayer& m : marked) {
        const db::ResultSet rs = conn.query(
            QStringLiteral("SELECT oszlop2 FROM D_BefizetokOsszevontLista WHERE ID = ?"), {m.payerRow});
        if (rs.recordCount() == 0) throw db::DbError(db::claimLostText());
        const QVariant identifier = rs.at(0, 0);
        // The prefix keeps a null identifier apart from an empty one: null becomes "" and an empty
        // text becomes "=".
        const QString key = identifier.isNull() ? QString() : QLatin1Char('=') + identifier.toString();
        wanted[key] += m.amount;
        identifiers.insert(key, identifier);
    }
    for (auto it = wanted.cbegin(); it != wanted.cend(); ++it) {
        const QVariant identifier = identifiers.value(it.key());
        // With 1000 received and 400 forwarded by a tied item, 600 is left. A forwarded copy whose
        // FELAD was set to null no longer reduces it.
        const QString open = QStringLiteral(
            "SELECT COALESCE(SUM(dijeloleg), 0) - COALESCE(SUM(CASE WHEN FELAD IS NOT NULL THEN "
            "elutaltosszeg END), 0) FROM D_BefizetokOsszevontLista WHERE ");
        const double left =
            (identifier.isNull() ? conn.scalar(open + QStringLiteral("oszlop2 IS NULL"))
                                 : conn.scalar(open + QStringLiteral("oszlop2 = ?"), {identifier}))
                .toDouble();
        // The comparison follows the sign. With 600 left, 600.004 passes and 600.01 is refused;
        // with -200 left, -250 is refused because it lies further below zero.
        if (it.value() > 0 ? it.value() > left + kCent : it.value() < left - kCent)
            throw db::DbError(db::claimLostText());
    }
}

void collectOffer(db::Connection& conn, const QString& identifier, QStringList* offers) {
    // A null list means that the caller does not want the offers, and the query is saved.
    if (!offers) return;
    const QVariant tariff = conn.scalar(
        QStringLiteral(
            "SELECT Tarifaazonosito FROM Szerzek WHERE EDCsekk = ? ORDER BY \"Szerződéssorszám\" LIMIT 1"),
        {identifier});
    const QString t = tariff.isNull() ? QString() : tariff.toString();
    // A missing contract or tariff gives an empty text, which has neither prefix, so nothing is
    // added.
    if (t.startsWith(QLatin1String("ca")) || t.startsWith(QLatin1String("k6"))) *offers << t;
}

// The marked payers' rows given back to the client: every payer row of a marked identifier.
void rewriteToClient(db::Connection& conn, const PayerClient& c, const QVector<MarkedPayer>& marked) {
    bool number = false;
    // The address is expected as four digits, one separator and the town: "1234 Town" gives 1234
    // here and "Town" from mid(5) below. If the first four characters are not a number, the
    // postcode is stored as null.
    const int postcode = c.address.left(4).toInt(&number);
    const QString none = QStringLiteral("(nincs)");
    for (const MarkedPayer& m : marked)
        conn.execute(
            QStringLiteral("UPDATE D_BefizetokOsszevontLista SET ") + db::rowVersionBump() +
                QStringLiteral(", biztosito = ?, modozat = ?, "
                               "rendszam = ?, szerzodoneve = ?, SzerzCimIrszam = ?, SzerzCimVaros = ?, "
                               "SzerzCimUtca = ? WHERE oszlop2 = ?"),
            {none, none, none, c.name, number ? QVariant(postcode) : QVariant(QMetaType::fromType<int>()),
             c.address.mid(5), c.street, m.identifier});
}

}  // namespace

bool isClientRewriteTitle(int legalTitle) {
    // Compares the title's own number and not its class. For these two payerItemRefusal insists on
    // a chosen client.
    return legalTitle == 32 || legalTitle == 45;
}

// The checks run in this order and the first that fails supplies the message; no value means that
// the entry may be stored. A negative amount passes, while an empty one or zero does not.
std::optional<QString> payerItemRefusal(const PayerItemEntry& e) {
    if (e.amount.trimmed().isEmpty() || legacy::valDecimalComma(e.amount) == 0)
        return QStringLiteral("Érvénytelen összeg!");
    if (e.legalTitle < 0) return QStringLiteral("Jogcím nincs megadva!");
    if (e.titleClass == 3 && e.chosenCheque < 1) return QStringLiteral("Hibás csekkszám nincs kiválasztva!");
    if (e.titleClass == 2 && e.payerLabel.isEmpty()) return QStringLiteral("Érvénytelen csekkszám!");
    if (isClientRewriteTitle(e.legalTitle) && !e.clientChosen)
        return QStringLiteral("Az ügyfelet ki kell választani!");
    if (!legacy::parseDate(e.valueDate.trimmed())) return QStringLiteral("Érvénytelen értéknap!");
    if (e.statement <= 0) return QStringLiteral("Nincs kiválasztott bankkivonat!");
    return std::nullopt;
}

PayerRowRewrite payerRowRewrite(bool olderWindow, int titleClass, const QString& outgoing,
                                const QString& name) {
    // The other window always passes the amount on and never a name. In the older one an empty
    // amount means no rewrite at all, and the name goes along for class 4 alone.
    if (!olderWindow) return {std::nullopt, outgoing};
    if (outgoing.isEmpty()) return {};
    return {titleClass == 4 ? std::optional<QString>(name) : std::nullopt, outgoing};
}

QVector<QPair<QString, qint32>> chequeChoices(db::Connection& conn) {
    const db::ResultSet rs = conn.query(QStringLiteral(
        "SELECT B.oszlop2, B.elutaltosszeg, B.ID FROM D_BefizetokOsszevontLista B JOIN "
        "D_BankSzamlaDijszedeshez T ON T.ID = B.FELAD JOIN szotar J ON J.AZON = T.Jogcim WHERE "
        "B.BANKKIVONATID IS NULL AND J.ERTEK = 2 ORDER BY B.ID"));
    QVector<QPair<QString, qint32>> out;
    for (const auto& r : rs.rows()) {
        const QString amount = r[1].isNull() ? QString() : legacy::generalText(r[1].toDouble());
        // The text is cut at 20 characters: a ten-character identifier and the separator leave
        // seven for the amount. The row's ID travels beside the text, so the choice does not
        // depend on what was cut.
        out.append({(r[0].toString() + QStringLiteral(" - ") + amount).left(20), r[2].toInt()});
    }
    return out;
}

QString chosenChequeLabel(db::Connection& conn, qint64 payerRow) {
    const db::ResultSet rs =
        conn.query(QStringLiteral("SELECT szerzodoneve, modozat FROM D_BefizetokOsszevontLista WHERE ID = ?"),
                   {payerRow});
    if (rs.recordCount() == 0) return {};
    return rs.at(0, 0).toString() + QLatin1Char(' ') + rs.at(0, 1).toString();
}

double payerItemAmount(int titleClass, double typed) {
    // This is the amount of the bank item itself. For classes 1 and 4 the payer rows take their
    // own marked amounts instead.
    return titleClass == 1 || titleClass == 4 ? outgoingAmount(typed) : typed;
}

// Built at the first call and then kept, so the returned reference stays valid for later callers.
const QStringList& payerItemStoredColumns() {
    // the item fields' columns, and the clerk who stores it
    static const QStringList c = [] {
        const FieldTable t = itemFields(BankWindowKind::Older);
        return fieldColumns(t, storedFieldKeys(t)) << QStringLiteral("Rogzitette");
    }();
    return c;
}

qint64 savePayerItem(db::Connection& conn, const db::Versioned<PayerItem>& item, QStringList* offers) {
    const PayerItem& p = item.record;
    db::JobTransaction tx(conn, kItemJob);
    // Key 0 marks a new item, which has no stored version to claim.
    if (p.item.key != 0) {
        // an item that stores its payer rows with it claims them through its whole version
        const bool ownsPayerRows = p.titleClass >= 1 && p.titleClass <= 4;
        db::claimRowVersion(conn, itemVersionRow(p.item.key), item.version,
                            ownsPayerRows ? db::LoadedValues{} : p.stored);
    }
    // Comes before any payer row is copied, so that the copies made below already carry the
    // client's data.
    if (p.rewriteTo) rewriteToClient(conn, *p.rewriteTo, p.marked);
    const double amount = payerItemAmount(p.titleClass, p.item.amount);
    const bool isNew = p.item.key == 0;
    // Numbers run within the statement: a highest number of 7 gives 8, and a statement without
    // items starts at 1.
    const QVariant sorszam = conn.scalar(
        QStringLiteral(
            "SELECT COALESCE(MAX(Sorszam), 0) + 1 FROM D_BankSzamlaDijszedeshez WHERE Szamlaszam = ?"),
        {p.item.statement});
    // One procedure serves both cases. The 0 or 1 before the key tells it whether the item is new,
    // and for a new item the first cell of its result is the key used from here on.
    const db::ResultSet stored = db::Procedures::call(
        conn, QStringLiteral("D_BankSzamlaInsert"),
        QVariantList{p.item.statement, p.item.itemNumber, sorszam, amount, 0, p.item.user, p.item.valueDate,
                     isNew ? 0 : 1, p.item.key, p.item.legalTitle});
    const qint64 key = isNew ? stored.at(0, 0).toLongLong() : p.item.key;
    // Classes 2 and 3 are left out because their branches update the existing row. For class 2
    // that row is found through FELAD, so clearing it here would leave the update nothing to
    // match.
    if (!isNew && p.titleClass != 2 && p.titleClass != 3)
        conn.execute(QStringLiteral("UPDATE D_BefizetokOsszevontLista SET ") + db::rowVersionBump() +
                         QStringLiteral(", FELAD = NULL WHERE FELAD = ?"),
                     {key});
    switch (p.titleClass) {
        case 2:
            if (isNew) {
                const QVariant first = conn.scalar(
                    QStringLiteral("SELECT MIN(ID) FROM D_BefizetokOsszevontLista WHERE oszlop2 = ?"),
                    {p.cheque});
                // The row with the lowest ID serves as the pattern for the copy. If the cheque has
                // no row, the item is stored without one.
                if (!first.isNull())
                    copyPayerRow(conn, first.toLongLong(), QStringLiteral("elutaltosszeg"), amount,
                                 QStringLiteral("FELAD"), key, nullptr);
            } else {
                conn.execute(QStringLiteral("UPDATE D_BefizetokOsszevontLista SET ") + db::rowVersionBump() +
                                 QStringLiteral(", elutaltosszeg = ?, oszlop2 = ? WHERE "
                                                "FELAD = ?"),
                             {amount, p.cheque, key});
            }
            break;
        case 3:
            // Returned money goes into dijeloleg on a copy with the same identifier, so
            // claimOpenPayers counts it as open again: 500 coming back raises what is left by 500.
            if (isNew)
                copyPayerRow(conn, p.chosenPayer, QStringLiteral("dijeloleg"), amount,
                             QStringLiteral("BANKKIVONATID"), key, nullptr);
            else
                conn.execute(QStringLiteral("UPDATE D_BefizetokOsszevontLista SET ") + db::rowVersionBump() +
                                 QStringLiteral(", dijeloleg = ? WHERE BANKKIVONATID = ?"),
                             {amount, key});
            break;
        case 1:
        case 4:
            // Relies on the links having been released above. If this item had already forwarded
            // all of 1000, its own old rows would otherwise leave 0 open and saving it again would
            // be refused.
            claimOpenPayers(conn, p.marked);
            for (const MarkedPayer& m : p.marked) {
                // Anything but exactly one inserted row means that the source row is gone, and the
                // whole save is given up.
                if (copyPayerRow(conn, m.payerRow, QStringLiteral("elutaltosszeg"), m.amount,
                                 QStringLiteral("FELAD"), key, p.titleClass == 4 ? &m : nullptr) != 1)
                    throw db::DbError(db::claimLostText());
                collectOffer(conn, m.identifier, offers);
            }
            break;
        case 6: {
            QVector<qint64> rows;
            for (const MarkedPayer& m : p.marked) rows << m.payerRow;
            // The inner arg puts the current time in place of %1 and turns %2 into a literal %1,
            // so one placeholder remains in the text handed to claimAll. The IS NULL condition
            // leaves out rows that already carry a JutalekElutalva.
            db::claimAll(conn,
                         QStringLiteral("UPDATE D_BefizetokOsszevontLista SET ") + db::rowVersionBump() +
                             QStringLiteral(", JutalekElutalva = %1, Jbankkivonatid = ? "
                                            "WHERE JutalekElutalva IS NULL AND %2")
                                 .arg(conn.dialect().now(), QStringLiteral("%1")),
                         QStringLiteral("ID"), rows, {key});
            break;
        }
        // The remaining classes write no payer rows; the item alone is stored.
        default:
            break;
    }
    tx.commit();
    return key;
}

void deletePayerItem(db::Connection& conn, qint64 item) {
    db::JobTransaction tx(conn, kItemJob);
    // The three links end differently. Rows tied by BANKKIVONATID are deleted, forwarded copies
    // stay but lose FELAD and so stop counting against the open amount, and the last group has
    // both of its columns cleared so that a class 6 item can claim those rows again.
    conn.execute(QStringLiteral("DELETE FROM D_BefizetokOsszevontLista WHERE BANKKIVONATID = ?"), {item});
    conn.execute(QStringLiteral("UPDATE D_BefizetokOsszevontLista SET ") + db::rowVersionBump() +
                     QStringLiteral(", FELAD = NULL WHERE FELAD = ?"),
                 {item});
    conn.execute(QStringLiteral("UPDATE D_BefizetokOsszevontLista SET ") + db::rowVersionBump() +
                     QStringLiteral(", Jbankkivonatid = NULL, JutalekElutalva = NULL "
                                    "WHERE Jbankkivonatid = ?"),
                 {item});
    // Comes last, so if the item itself is already gone the error prevents the commit of the
    // changes above.
    db::claimOne(conn, QStringLiteral("DELETE FROM D_BankSzamlaDijszedeshez WHERE ID = ?"), {item},
                 db::RowLost::Gone);
    tx.commit();
}

QVariant handedOverStatus(const QVariant& status) {
    return online::withFlag(status, online::HandedOver);
}

void markOffers(db::Connection& online, const QStringList& offers) {
    // The parameter has the same name as the namespace, but before :: the compiler looks for
    // namespaces and types alone, so the call still resolves.
    online::markHandedOver(&online, offers);
}

}  // namespace kelvora::payments
