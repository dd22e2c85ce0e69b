/*
 * Creates, edits, credits and totals invoices (SZLA with their lines in SZLASOR) and reads the
 * lists the editor chooses from. An invoice starts as a row without a number, and most stores
 * change it only while SZLASZAM is blank. A store that takes `rowVersion` works in one
 * transaction: it checks the version the caller read, writes, obtains the new version, commits,
 * and only then hands the version back, so a failed store leaves the caller's copy as it was.
 * Buyers come from two tables and share one key: positive for an insurer in Biztosit, negative for
 * a client in UGYFEL.
 */
#include "invoicing/invoicestore.h"
#include "common/invoicing/buyeraddress.h"

#include "common/rules/legacy.h"
#include "db/claim.h"
#include "db/connection.h"
#include "db/rowstream.h"
#include "db/rowversion.h"
#include "db/transaction.h"
#include "masterdata/insurerkeylock.h"

#include <QSqlQuery>
#include <cmath>

namespace kelvora::invoicing {

namespace {

// The GEP value given to new invoices and credit notes. Together with a blank number it is what
// unfinishedInvoice and deleteUnfinished search by, so both sides must use the same text.
const QString kUnfinished = QStringLiteral("$0");

// Gives the highest AZON plus one, or 1 for an empty table; gaps are not filled, so keys 1, 2 and
// 5 give 6. Callers run it inside the transaction that inserts the row. The locking call must stay
// ahead of the MAX, since two writers reading the same maximum would get the same key.
int nextKey(db::Connection& conn, const QString& table) {
    masterdata::ujKulcsZarolas(conn, table);
    return conn.scalar(QStringLiteral("SELECT COALESCE(MAX(AZON), 0) + 1 FROM %1").arg(table)).toInt();
}

// NULL counts as 0, which is what a SUM over no rows needs.
double storedNumber(const QVariant& v) {
    return v.isNull() || !v.isValid() ? 0.0 : v.toDouble();
}

QString storedText(const QVariant& v) {
    return v.isNull() ? QString() : v.toString();
}

// A blank for an empty tax number, as the print expects.
QString blankIfEmpty(const QString& s) {
    return s.isEmpty() ? QStringLiteral(" ") : s;
}

}  // namespace

// MIN picks the oldest key when a workstation has left several unfinished invoices, and gives NULL
// when it has none, which becomes nullopt. A number made only of blanks counts as missing.
std::optional<int> unfinishedInvoice(db::Connection& conn, const QString& workstation) {
    const QVariant v = conn.scalar(
        QStringLiteral(
            "SELECT MIN(AZON) FROM SZLA WHERE (SZLASZAM IS NULL OR TRIM(SZLASZAM) = '') AND GEP = ? "
            "AND MUNKAALLOMAS = ?"),
        {kUnfinished, workstation});
    if (v.isNull() || !v.isValid()) return std::nullopt;
    return v.toInt();
}

// The latest issue date among the numbered invoices of one SZLATOMB, which a new issue date must
// not precede; an invalid date means there is no such limit. The test SZLASZAM <> '' also drops
// NULL numbers.
QDate earliestIssueDate(db::Connection& conn, int tomb) {
    const QVariant v = conn.scalar(
        QStringLiteral("SELECT MAX(SZKELT) FROM SZLA WHERE SZLASZAM <> '' AND SZLATOMB = ?"), {tomb});
    return v.isNull() ? QDate() : v.toDate();
}

// Inserts an empty invoice with the company's tax number, currency and note as defaults, and gives
// its key. Without a company row there is nothing to take them from, so it refuses before any
// transaction starts.
int createInvoice(db::Connection& conn, const QDate& kelt, const QString& workstation) {
    const db::ResultSet ceg =
        conn.query(QStringLiteral("SELECT EUADOSZAM, VALUTA, PNZ, SzamlaMegjegyzes FROM CEG"));
    if (ceg.recordCount() == 0) throw InvoiceRefusal(QStringLiteral("Cégadatok nincsenek megadva!"));
    const QDate also = earliestIssueDate(conn, 0);
    // Only the issue date is moved forward. With `kelt` 2024-03-05 and a last numbered invoice of
    // 2024-03-08, SZKELT becomes 2024-03-08, while SZTELJ and FIZHAT stay 2024-03-05.
    const QDate date = also.isValid() && also > kelt ? also : kelt;
    db::JobTransaction t(conn, kInvoiceEditingJob);
    const int azon = nextKey(conn, QStringLiteral("SZLA"));
    conn.execute(
        QStringLiteral("INSERT INTO SZLA (AZON, SZLATIP, SZKELT, SZTELJ, FIZHAT, BANKSZLA, SEUADOSZAM, "
                       "GEP, VALUTA, ARFOLYAM, MEGJ, MUNKAALLOMAS) VALUES (?, 0, ?, ?, ?, -1, ?, ?, ?, "
                       "1, ?, ?)"),
        {azon, date, kelt, kelt, storedText(ceg.at(0, 0)), kUnfinished,
         ceg.at(0, 1).isNull() ? 0 : ceg.at(0, 1).toInt(), storedText(ceg.at(0, 3)), workstation});
    t.commit();
    return azon;
}

// Deletes an invoice only while it has no number and still carries the unfinished mark; for any
// other key both statements match nothing. The lines must go first, because their condition looks
// up the invoice row that the second statement removes.
void deleteUnfinished(db::Connection& conn, int szamla) {
    db::JobTransaction t(conn, kInvoiceEditingJob);
    const QString cond = QStringLiteral("(SZLASZAM IS NULL OR TRIM(SZLASZAM) = '') AND GEP = ?");
    conn.execute(
        QStringLiteral("DELETE FROM SZLASOR WHERE SZLA IN (SELECT AZON FROM SZLA WHERE AZON = ? AND %1)")
            .arg(cond),
        {szamla, kUnfinished});
    conn.execute(QStringLiteral("DELETE FROM SZLA WHERE AZON = ? AND %1").arg(cond), {szamla, kUnfinished});
    t.commit();
}

db::ResultSet invoiceRow(db::Connection& conn, int szamla) {
    return conn.query(QStringLiteral("SELECT * FROM SZLA WHERE AZON = ?"), {szamla});
}

// Both joins are inner, so a line appears only when its unit and its VAT rate are in szotar.
db::ResultSet invoiceLines(db::Connection& conn, int szamla) {
    return conn.query(
        QStringLiteral("SELECT SZLASOR.MEGN, SZ.NEV AS SZNEV, SZLASOR.MENNY, SZ1.NEV AS SZ1NEV, "
                       "SZLASOR.AR, SZLASOR.NERT, SZLASOR.AZON, SZLASOR.ME, SZLASOR.AFA, "
                       "SZLASOR.VTSZ, SZLASOR.CIKKSZ, SZLASOR.AERT, SZLASOR.BERT FROM SZLASOR "
                       "JOIN szotar SZ ON SZLASOR.ME = SZ.AZON JOIN szotar SZ1 ON "
                       "SZLASOR.AFA = SZ1.AZON WHERE SZLASOR.SZLA = ? ORDER BY SZLASOR.AZON"),
        {szamla});
}

// An aggregate without GROUP BY gives one row even when there are no lines, so row 0 can be read
// without a test: the count is then 0 and the NULL sums become 0.
InvoiceTotals invoiceTotals(db::Connection& conn, int szamla) {
    const db::ResultSet rs = conn.query(
        QStringLiteral(
            "SELECT COUNT(*), SUM(NERT), SUM(AERT), SUM(ALAPNERT), SUM(ALAPAERT) FROM SZLASOR WHERE "
            "SZLA = ?"),
        {szamla});
    return {rs.at(0, 0).toInt(), storedNumber(rs.at(0, 1)), storedNumber(rs.at(0, 2)),
            storedNumber(rs.at(0, 3)), storedNumber(rs.at(0, 4))};
}

bool isNumbered(db::Connection& conn, int szamla) {
    return !storedText(conn.scalar(QStringLiteral("SELECT SZLASZAM FROM SZLA WHERE AZON = ?"), {szamla}))
                .trimmed()
                .isEmpty();
}

// Claims, version reads and versioned updates all address the invoice through this one
// description, so they cannot drift to different keys.
db::VersionedRow invoiceVersionRow(int szamla) {
    return {QStringLiteral("SZLA"),
            {QStringLiteral("AZON")},
            {szamla},
            QStringLiteral("%1 azonosítójú számla").arg(szamla)};
}

// The number stands beside the editable columns because storeHeader includes it in its claim: an
// invoice numbered meanwhile no longer matches what was shown.
const QStringList& headerColumns() {
    static const QStringList c = {QStringLiteral("SZKELT"),   QStringLiteral("SZTELJ"),
                                  QStringLiteral("FIZHAT"),   QStringLiteral("FIZMOD"),
                                  QStringLiteral("BANKSZLA"), QStringLiteral("MEGJ"),
                                  QStringLiteral("PARTNER"),  QStringLiteral("SZLASZAM")};
    return c;
}

QStringList headerFieldColumns(HeaderField field) {
    // Indexed by the enum's value, so the order here must follow HeaderField. The combined field
    // is answered before the lookup, payment mode first, in the order storeHeader binds `value`
    // and `second`.
    static const char* const kColumns[] = {"SZKELT", "SZTELJ", "FIZHAT", "FIZMOD", "BANKSZLA", "MEGJ"};
    if (field == HeaderField::FizModEsHatarido) return {QStringLiteral("FIZMOD"), QStringLiteral("FIZHAT")};
    return {QLatin1String(kColumns[int(field)])};
}

namespace {

// Ignores case, so a column is found however the loaded values spell it; -1 means it was not
// loaded.
int columnIn(const db::LoadedValues& values, const QString& column) {
    for (int i = 0; i < values.columns.size(); ++i)
        if (values.columns[i].compare(column, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

// The values of `columns` that `shown` holds, in the order of `columns`.
db::LoadedValues shownValuesOf(const db::LoadedValues& shown, const QStringList& columns) {
    // Columns that were not loaded are skipped, so columns and values stay parallel and the claim
    // compares only what was really shown.
    db::LoadedValues out;
    for (const QString& c : columns)
        if (const int i = columnIn(shown, c); i >= 0) {
            out.columns << shown.columns[i];
            out.values << shown.values.value(i);
        }
    return out;
}
}  // namespace

// Stores one header field, or payment mode and due date together with `value` as FIZMOD and
// `second` as FIZHAT; otherwise `second` is ignored. `shown` may be null: the claim then gets no
// values to compare, and nothing is refreshed afterwards.
void storeHeader(db::Connection& conn, int szamla, qint64& rowVersion, HeaderField field,
                 const QVariant& value, const QVariant& second, db::LoadedValues* shown) {
    const QStringList written = headerFieldColumns(field);
    // Repeated in the UPDATE itself, so the statement changes nothing on an invoice that has its
    // number.
    const QString unnumbered =
        QStringLiteral(" WHERE AZON = ? AND (SZLASZAM IS NULL OR TRIM(SZLASZAM) = '')");
    const db::VersionedRow row = invoiceVersionRow(szamla);
    db::JobTransaction t(conn, kInvoiceEditingJob);
    // the field's own columns and the number as shown: another writer's change of anything else
    // (a settlement, the lines' totals) refuses nothing
    db::claimRowVersion(conn, row, rowVersion,
                        shown ? shownValuesOf(*shown, written + QStringList{QStringLiteral("SZLASZAM")})
                              : db::LoadedValues{});
    if (field == HeaderField::FizModEsHatarido)
        conn.execute(QStringLiteral("UPDATE SZLA SET FIZMOD = ?, FIZHAT = ?") + unnumbered,
                     {value, second, szamla});
    else
        conn.execute(QStringLiteral("UPDATE SZLA SET %1 = ?").arg(written.first()) + unnumbered,
                     {value, szamla});
    // Version and values are read back before the commit, so they belong to this write and not to
    // a later one by another workstation.
    const qint64 now = db::readRowVersion(conn, row);
    const db::LoadedValues stored = shown ? db::readLoadedValues(conn, row, written) : db::LoadedValues{};
    t.commit();
    rowVersion = now;
    if (!shown) return;
    // Only the columns just written are refreshed. The others keep what the user was shown, so a
    // later claim on them still notices a change made elsewhere.
    for (int i = 0; i < stored.columns.size(); ++i) {
        const int at = columnIn(*shown, stored.columns[i]);
        if (at >= 0) shown->values[at] = stored.values.value(i);
    }
}

// The postal code is cut to five characters and the street goes on a second line: 1011, Budapest
// and Fő u. 1 give "1011 Budapest", a line break and "Fő u. 1". A blank street adds no second
// line, and a NULL postal code leaves the leading space.
QString clientAddress(const QVariant& irsz, const QString& varos, const QString& utca) {
    QString line = (irsz.isNull() ? QString() : irsz.toString().left(5)) + QLatin1Char(' ') + varos;
    if (!utca.trimmed().isEmpty()) line += QStringLiteral("\r\n") + utca;
    return line;
}

namespace {
// The buyer list's table and columns, and its order: the name's Hungarian order keys (the name's
// key, the name by its characters; nulls first), then the buyer's key, as the index of the
// clients' order holds them.
struct BuyerOrder {
    QString table, name, key;
    // Two entries are used: the first is the expression for the name's order key, the second the
    // name itself that separates equal keys.
    QStringList nameKeys;
    QString orderBy;
};

BuyerOrder buyerOrder(const db::Connection& conn, int kind) {
    const db::Dialect& d = conn.dialect();
    BuyerOrder o;
    if (kind == 0) {
        o = {QStringLiteral("Biztosit"),
             QStringLiteral("BiztNeve"),
             QStringLiteral("BiztKod"),
             d.orderKeys(QStringLiteral("BiztNeve")),
             {}};
    } else {
        o = {QStringLiteral("UGYFEL"),
             QStringLiteral("UGNEV"),
             QStringLiteral("UGKOD"),
             d.orderKeys(db::IndexedColumn{QStringLiteral("UGNEV")}),
             {}};
    }
    // The buyer's key ends the order, so buyers of the same name have a fixed sequence; without it
    // pages could repeat or miss a row and a position would not be definite.
    o.orderBy = d.orderByKeys(o.nameKeys) + QStringLiteral(", ") + o.key;
    return o;
}

// The query must select the name first and the key second. Names and keys are filled in parallel,
// one entry per row.
BuyerChoices readBuyers(db::Connection& conn, int kind, const QString& sql, const QVariantList& params) {
    BuyerChoices out;
    const QString noName = QStringLiteral("???");
    db::forEachRow(conn, sql, params, [&](const QSqlQuery& q) {
        const QVariant name = q.value(0);
        out.names.append(name.isNull() ? noName : name.toString());
        // Client keys are negated to keep them apart from insurers: UGKOD 37 is listed as -37, the
        // form buyerRow expects.
        out.keys.append(kind == 0 ? q.value(1).toInt() : -q.value(1).toInt());
    });
    return out;
}

// The number of buyers without a name (who stand first) and of those that meet `condition`, each
// counted apart from the index of the list's order.
QString countBefore(const BuyerOrder& o, const QString& condition) {
    // Buyers without a name never meet a comparison on the name, so they are counted separately
    // and added. `condition` must therefore not match them itself, or they would count twice. The
    // three texts are put in by a single arg call, so a percent sign inside one is not taken for a
    // place marker.
    return QStringLiteral(
               "SELECT (SELECT COUNT(*) FROM %1 WHERE %2 IS NULL) + (SELECT COUNT(*) FROM %1 WHERE %3)")
        .arg(o.table, o.nameKeys.value(0), condition);
}

QString buyerSelect(const BuyerOrder& o) {
    return QStringLiteral("SELECT %1, %2 FROM %3 ORDER BY %4").arg(o.name, o.key, o.table, o.orderBy);
}
}  // namespace

BuyerChoices buyerChoices(db::Connection& conn, int kind) {
    return readBuyers(conn, kind, buyerSelect(buyerOrder(conn, kind)), {});
}

// Counts buyers without a name too, so the positions given by buyerPosition run from 0 to this
// count less one.
int buyerCount(db::Connection& conn, int kind) {
    return conn.scalar(QStringLiteral("SELECT COUNT(*) FROM ") + buyerOrder(conn, kind).table).toInt();
}

// One page of the list buyerChoices would give: `from` 200 with 50 rows gives positions 200 to
// 249, counted from 0. A negative start is taken as 0.
BuyerChoices buyerChoicesAt(db::Connection& conn, int kind, int from, int rows) {
    if (rows <= 0) return {};
    return readBuyers(conn, kind, buyerSelect(buyerOrder(conn, kind)) + QStringLiteral(" LIMIT ? OFFSET ?"),
                      {rows, std::max(0, from)});
}

// The position, counted from 0, of the first buyer whose name is not below the prefix. With two
// nameless buyers and five names below it the result is 7. When no name begins with the prefix,
// this is the place where one would stand, which can equal buyerCount.
int buyerPrefixPosition(db::Connection& conn, int kind, const QString& prefix) {
    const BuyerOrder o = buyerOrder(conn, kind);
    const QString key = o.nameKeys.value(0);
    // The key of a name that begins with the prefix begins with the prefix's key, and the marks of
    // an accented letter that could follow it sort after every other character: such names come
    // first among those whose key is not below the prefix's.
    const QString prefixKey = conn.dialect().orderKeys(QStringLiteral("CAST(? AS TEXT)")).value(0);
    return conn.scalar(countBefore(o, QStringLiteral("%1 < %2").arg(key, prefixKey)), {prefix}).toInt();
}

// Uses the same bound and order as buyerPrefixPosition, so its first row is the one at that
// position. The rows run on past the names that begin with the prefix until `rows` is reached.
BuyerChoices buyerChoicesFromPrefix(db::Connection& conn, int kind, const QString& prefix, int rows) {
    if (rows <= 0) return {};
    const BuyerOrder o = buyerOrder(conn, kind);
    const QString prefixKey = conn.dialect().orderKeys(QStringLiteral("CAST(? AS TEXT)")).value(0);
    return readBuyers(conn, kind,
                      QStringLiteral("SELECT %1, %2 FROM %3 WHERE %4 >= %5 ORDER BY %6 LIMIT ?")
                          .arg(o.name, o.key, o.table, o.nameKeys.value(0), prefixKey, o.orderBy),
                      {prefix, rows});
}

namespace {
// The order keys of a listed buyer (the name's key, the name), read by the buyer's stored key; none
// when it is not listed.
std::optional<std::pair<QVariant, QVariant>> buyerOrderKeys(db::Connection& conn, const BuyerOrder& o,
                                                            int stored) {
    const db::ResultSet r = conn.query(QStringLiteral("SELECT %1 AS k1, %2 AS k2 FROM %3 WHERE %4 = ?")
                                           .arg(o.nameKeys.value(0), o.name, o.table, o.key),
                                       {stored});
    if (r.recordCount() == 0) return std::nullopt;
    return std::pair{r.at(0, 0), r.at(0, 1)};
}

// The condition of the buyers from a listed buyer on (`before`: of the named ones listed before
// it): the name's keys and the key compared as one row value, which the index of the list's order
// serves as a range; the buyers without a name stand first, by their key.
QString fromBuyerCondition(const BuyerOrder& o, bool noName, bool before) {
    // The text has one place marker for a nameless buyer (its key) and three for a named one
    // (order key, name, key), so callers must bind to match. For named buyers of equal name the
    // key decides: from key 12 on, 12 and 15 are included and 9 is not.
    const QString first = o.nameKeys.value(0);
    if (noName)
        return before ? QStringLiteral("%1 IS NULL AND %2 < ?").arg(first, o.key)
                      : QStringLiteral("(%1 IS NULL AND %2 >= ?) OR %1 IS NOT NULL").arg(first, o.key);
    const QString row = QStringLiteral("(%1, %2, %3)").arg(first, o.nameKeys.value(1), o.key);
    return QStringLiteral("%1 %2 (?, ?, ?)").arg(row, before ? QStringLiteral("<") : QStringLiteral(">="));
}
}  // namespace

// A page that starts with the given buyer itself; empty when that buyer is no longer in the table.
BuyerChoices buyerChoicesFromBuyer(db::Connection& conn, int kind, int key, int rows) {
    if (rows <= 0) return {};
    const BuyerOrder o = buyerOrder(conn, kind);
    // Turns the list's key back into the table's: -37 is looked up as UGKOD 37.
    const int stored = kind == 0 ? key : -key;
    const auto keys = buyerOrderKeys(conn, o, stored);
    if (!keys) return {};
    const bool noName = keys->second.isNull();
    // In the order of the place markers: those of the condition first, the LIMIT last.
    const QVariantList values =
        noName ? QVariantList{stored, rows} : QVariantList{keys->first, keys->second, stored, rows};
    return readBuyers(conn, kind,
                      QStringLiteral("SELECT %1, %2 FROM %3 WHERE %4 ORDER BY %5 LIMIT ?")
                          .arg(o.name, o.key, o.table, fromBuyerCondition(o, noName, false), o.orderBy),
                      values);
}

// The buyer's place counted from 0, or nullopt when it is not in the table. If the nameless buyers
// have keys 3, 8 and 11, the one with 8 stands at 1, and a named buyer with four named ones before
// it stands at 3 + 4 = 7.
std::optional<int> buyerPosition(db::Connection& conn, int kind, int key) {
    const BuyerOrder o = buyerOrder(conn, kind);
    const int stored = kind == 0 ? key : -key;
    const auto keys = buyerOrderKeys(conn, o, stored);
    if (!keys) return std::nullopt;
    const bool noName = keys->second.isNull();
    // Only the nameless buyers with a lower key stand before this one. countBefore would add all
    // of them, itself included.
    if (noName)
        return conn
            .scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2")
                        .arg(o.table, fromBuyerCondition(o, true, true)),
                    {stored})
            .toInt();
    // the buyers without a name, and the named ones before it
    return conn
        .scalar(countBefore(o, fromBuyerCondition(o, false, true)), {keys->first, keys->second, stored})
        .toInt();
}

db::ResultSet bankAccountChoices(db::Connection& conn) {
    return conn.query(
        QStringLiteral("SELECT bankszla.AZON, bankszla.BSZLASZ AS NEV, szotar.NEV AS SZNEV FROM "
                       "bankszla INNER JOIN szotar ON bankszla.BANK = szotar.AZON ORDER BY "
                       "bankszla.BSZLASZ"));
}

// The VAT rate comes first, the unit second; a missing company row or a NULL column gives 0.
std::pair<int, int> defaultVatAndUnit(db::Connection& conn) {
    const db::ResultSet ceg = conn.query(QStringLiteral("SELECT FAFA, FME FROM CEG"));
    if (ceg.recordCount() == 0) return {0, 0};
    return {int(storedNumber(ceg.at(0, 0))), int(storedNumber(ceg.at(0, 1)))};
}

int paymentModeValue(db::Connection& conn, int fizmod) {
    return int(
        storedNumber(conn.scalar(QStringLiteral("SELECT ERTEK FROM szotar WHERE AZON = ?"), {fizmod})));
}

// The sign of `kod` picks the table, and nullopt means no such row. A client supplies only name
// and address, so its bank account, payment mode and currency keep the defaults of BuyerRow.
std::optional<BuyerRow> buyerRow(db::Connection& conn, int kod) {
    BuyerRow b;
    b.kod = kod;
    if (kod > 0) {
        const db::ResultSet rs =
            conn.query(QStringLiteral("SELECT BiztNeve, LevCim, CBSZLA, FMOD, VALUTA, FIDO, "
                                      "ADOSZAM, EUADOSZAM FROM Biztosit WHERE BiztKod = ?"),
                       {kod});
        if (rs.recordCount() == 0) return std::nullopt;
        b.nev = storedText(rs.at(0, 0));
        b.levcim = storedText(rs.at(0, 1));
        b.bankSzla = int(storedNumber(rs.at(0, 2)));
        b.fizMod = int(storedNumber(rs.at(0, 3)));
        b.valuta = int(storedNumber(rs.at(0, 4)));
        b.fido = int(storedNumber(rs.at(0, 5)));
        b.adoszam = storedText(rs.at(0, 6));
        b.euAdoszam = storedText(rs.at(0, 7));
        return b;
    }
    const db::ResultSet rs = conn.query(
        QStringLiteral("SELECT UGNEV, UGISZAM, UGVAROS, UGUTCA FROM UGYFEL WHERE UGKOD = ?"), {-kod});
    if (rs.recordCount() == 0) return std::nullopt;
    b.nev = storedText(rs.at(0, 0));
    // The street is passed as empty so that the address holds only postal code and town; the
    // street is returned apart in `utca`.
    b.levcim = clientAddress(rs.at(0, 1), storedText(rs.at(0, 2)), QString());
    b.utca = storedText(rs.at(0, 3));
    // The client query reads no such value, so clients get this fixed one where an insurer has its
    // FIDO.
    b.fido = 15;
    b.adoszam = b.euAdoszam = QStringLiteral("");  // empty texts, never NULL
    return b;
}

// Copies the buyer's key, name, address, bank account and tax numbers into the invoice. Payment
// mode, term and currency of `b` are not written here, nor is `utca`: PCIM is built from the name
// and `levcim` alone.
void storeBuyer(db::Connection& conn, int szamla, qint64& rowVersion, const BuyerRow& b) {
    // An insurer without a tax number gets a blank, as the print expects; a client's row has empty
    // texts there, stored as they are.
    const auto taxNumber = [&b](const QString& s) { return b.kod > 0 ? blankIfEmpty(s) : s; };
    db::JobTransaction t(conn, kInvoiceEditingJob);
    db::claimRowVersion(conn, invoiceVersionRow(szamla), rowVersion);
    conn.execute(
        QStringLiteral("UPDATE SZLA SET PARTNER = ?, PNEV = ?, PCIM = ?, BANKSZLA = ?, ADOSZAM = ?, "
                       "PEUADOSZAM = ? WHERE AZON = ? AND (SZLASZAM IS NULL OR TRIM(SZLASZAM) = '')"),
        {b.kod, b.nev, buyerAddress(b.nev, {b.levcim}), b.bankSzla, taxNumber(b.adoszam),
         taxNumber(b.euAdoszam), szamla});
    const qint64 now = db::readRowVersion(conn, invoiceVersionRow(szamla));
    t.commit();
    rowVersion = now;
}

namespace {
// The home-currency values of every line at the rate, written where they differ; gives their sum.
double storeHomeValuesOfLines(db::Connection& conn, int szamla, double arfolyam) {
    const db::ResultSet rs = conn.query(
        QStringLiteral(
            "SELECT AZON, NERT, AERT, ALAPNERT, ALAPAERT FROM SZLASOR WHERE SZLA = ? ORDER BY AZON"),
        {szamla});
    // Only the lines whose stored values differ are written: at the same rate that is the line
    // just stored, not every line of the invoice again.
    const auto stored = [](const QVariant& v, double value) {
        // Compared exactly, without a tolerance. A NULL counts as different even from 0, so a line
        // that has no home values yet is written.
        return v.isValid() && !v.isNull() && v.toDouble() == value;
    };
    double sum = 0;
    for (int r = 0; r < rs.recordCount(); ++r) {
        const double n = alapErtek(storedNumber(rs.at(r, 1)), arfolyam),
                     a = alapErtek(storedNumber(rs.at(r, 2)), arfolyam);
        // Added before the unchanged lines are skipped, so the sum covers the whole invoice and
        // not just the lines rewritten.
        sum += n + a;
        if (stored(rs.at(r, 3), n) && stored(rs.at(r, 4), a)) continue;
        conn.execute(QStringLiteral("UPDATE SZLASOR SET ALAPNERT = ?, ALAPAERT = ? WHERE AZON = ?"),
                     {n, a, rs.at(r, 0)});
    }
    return sum;
}
}  // namespace

// Opens no transaction and claims no version, so the caller must do both, as storeRate does;
// otherwise the lines and the invoice could be left at different rates. The UPDATE moves the row
// version itself. With no lines KOVETEL becomes 0.
void recomputeHomeValues(db::Connection& conn, int szamla, int valuta, double arfolyam) {
    const double sum = storeHomeValuesOfLines(conn, szamla, arfolyam);
    conn.execute(QStringLiteral("UPDATE SZLA SET VALUTA = ?, ARFOLYAM = ?, KOVETEL = ?, %1 WHERE AZON = ?")
                     .arg(db::rowVersionBump()),
                 {valuta, arfolyam, sum, szamla});
}

void storeRate(db::Connection& conn, int szamla, qint64& rowVersion, int valuta, double arfolyam) {
    db::JobTransaction t(conn, kInvoiceEditingJob);
    db::claimRowVersion(conn, invoiceVersionRow(szamla), rowVersion);
    recomputeHomeValues(conn, szamla, valuta, arfolyam);
    // Read after the recomputation, which has moved the version past the claimed one; the older
    // value would make the caller's next store refuse.
    const qint64 now = db::readRowVersion(conn, invoiceVersionRow(szamla));
    t.commit();
    rowVersion = now;
}

// Adds a line when `uj` is set and otherwise changes one, then brings the home values of all lines
// to the given rate; gives the line's key. The version is not claimed at the start but compared in
// the final update of the invoice.
int storeLine(db::Connection& conn, int szamla, qint64& rowVersion, int valuta, double arfolyam,
              const SzamlaTetelRekord& tetel, bool uj) {
    // whether the invoice has its number, and the line's rates, by one read before the transaction
    const TetelOlvasas olvasott = tetelOlvasas(conn, valuta, tetel.AFA, szamla);
    if (!olvasott.szamlaszam.trimmed().isEmpty())
        throw InvoiceRefusal(QStringLiteral("A számla már sorszámot kapott."));
    // Comes after the number test, so a numbered invoice is refused for that reason first.
    olvasott.check();
    db::JobTransaction t(conn, kInvoiceEditingJob);
    // the line goes in with its home-currency values at the rate, so that at the same rate no line
    // is written again below
    const int azon = szamlaTetelMent(conn, olvasott, arfolyam, szamla, tetel, uj);
    // The invoice's totals are stored over the version the editor read: another workstation's
    // change since refuses the whole store, the line with it.
    const double sum = storeHomeValuesOfLines(conn, szamla, arfolyam);
    const qint64 now = db::updateOverVersion(conn, invoiceVersionRow(szamla),
                                             QStringLiteral("VALUTA = ?, ARFOLYAM = ?, KOVETEL = ?"),
                                             {valuta, arfolyam, sum}, rowVersion);
    t.commit();
    rowVersion = now;
    return azon;
}

// Removes one line and stores the invoice's totals without it. A numbered invoice is refused
// before the transaction starts.
void deleteLine(db::Connection& conn, int szamla, qint64& rowVersion, int sor) {
    if (isNumbered(conn, szamla)) throw InvoiceRefusal(QStringLiteral("A számla már sorszámot kapott."));
    db::JobTransaction t(conn, kInvoiceEditingJob);
    db::claimRowVersion(conn, invoiceVersionRow(szamla), rowVersion);
    // The invoice is part of the condition, so a line key that belongs to another invoice deletes
    // nothing.
    conn.execute(QStringLiteral("DELETE FROM SZLASOR WHERE SZLA = ? AND AZON = ?"), {szamla, sor});
    // Summed after the delete, inside the same transaction. From lines of 100 + 27 and 50 + 13.5,
    // deleting the second leaves NERT 100, AFA 27 and BERT 127; deleting the last line leaves
    // zeros.
    const InvoiceTotals o = invoiceTotals(conn, szamla);
    conn.execute(QStringLiteral("UPDATE SZLA SET NERT = ?, AFA = ?, BERT = ? WHERE AZON = ?"),
                 {o.nert, o.aert, o.nert + o.aert, szamla});
    const qint64 now = db::readRowVersion(conn, invoiceVersionRow(szamla));
    t.commit();
    rowVersion = now;
}

// Makes an unnumbered copy of an invoice with its amounts negated and gives the copy's key. The
// source is left unchanged; the link is kept in the copy, whose STATUSZ holds the source's key.
int createCreditNote(db::Connection& conn, int jovairt, const QDate& kelt, const QString& workstation) {
    const db::ResultSet src = invoiceRow(conn, jovairt);
    const auto refuse = [] {
        throw InvoiceRefusal(QStringLiteral("Csak sorszámozott, még nem jóváírt számla írható jóvá!"));
    };
    if (src.recordCount() == 0) refuse();
    // A credit note (SZLATIP 1) cannot be credited again, and an unnumbered invoice can simply be
    // edited or deleted.
    if (src.value(QStringLiteral("SZLATIP")).toInt() != 0 ||
        storedText(src.value(QStringLiteral("SZLASZAM"))).trimmed().isEmpty())
        refuse();
    // Finds an earlier credit note through its STATUSZ, numbered or not, so an unfinished one also
    // blocks a second.
    if (conn.scalar(QStringLiteral("SELECT COUNT(*) FROM SZLA WHERE SZLATIP = 1 AND STATUSZ = ?"), {jovairt})
            .toInt() > 0)
        refuse();
    const QDate also = earliestIssueDate(conn, 1);
    const QDate date = also.isValid() && also > kelt ? also : kelt;
    db::JobTransaction t(conn, kInvoiceEditingJob);
    const int azon = nextKey(conn, QStringLiteral("SZLA"));
    // The values bind in the order of the SELECT: new key, unfinished mark, issue date,
    // workstation, then the source's key. The source's SZTELJ fills both SZTELJ and FIZHAT.
    // SZLASZAM is left out, so the copy counts as unfinished and can still be edited.
    conn.execute(
        QStringLiteral(
            "INSERT INTO SZLA (AZON, SZLATIP, PARTNER, PNEV, PORSZAG, PCIM, BANKAZON, BANKSZLA, ADOSZAM, "
            "SEUADOSZAM, PEUADOSZAM, FIZMOD, TELJ, VALUTA, ARFOLYAM, ugyint_batch, MEGJ, AFA, NERT, "
            "BERT, STATUSZ, GEP, SZKELT, SZTELJ, FIZHAT, MUNKAALLOMAS) SELECT ?, 1, PARTNER, PNEV, "
            "PORSZAG, PCIM, BANKAZON, BANKSZLA, ADOSZAM, SEUADOSZAM, PEUADOSZAM, FIZMOD, TELJ, VALUTA, "
            "ARFOLYAM, ugyint_batch, MEGJ, -AFA, -NERT, -BERT, AZON, ?, ?, SZTELJ, SZTELJ, ? FROM SZLA "
            "WHERE AZON = ?"),
        {azon, kUnfinished, date, workstation, jovairt});
    // Asked for once and counted up per line: a first key of 812 with three lines gives 812, 813
    // and 814, in the order of the source's lines.
    const int first = nextKey(conn, QStringLiteral("SZLASOR"));
    const db::ResultSet lines =
        conn.query(QStringLiteral("SELECT AZON FROM SZLASOR WHERE SZLA = ? ORDER BY AZON"), {jovairt});
    // The sign goes to the quantity and the price stays positive: 2 at 50 with net 100 becomes -2
    // at 50 with net -100.
    for (int r = 0; r < lines.recordCount(); ++r)
        conn.execute(
            QStringLiteral("INSERT INTO SZLASOR (AZON, SZLA, TETELSZAM, MEGN, ME, MENNY, AR, AFA, NERT, "
                           "AERT, BERT, ALAPNERT, ALAPAERT, VTSZ, CIKKSZ, SZS_DIJELOLEG, SZERZ_SZLA, "
                           "SZERZID, ugyint_tetel) SELECT ?, ?, 0, MEGN, ME, -MENNY, ABS(AR), AFA, -NERT, "
                           "-AERT, -BERT, -ALAPNERT, -ALAPAERT, VTSZ, CIKKSZ, SZS_DIJELOLEG, SZERZ_SZLA, "
                           "SZERZID, ugyint_tetel FROM SZLASOR WHERE AZON = ?"),
            {first + r, azon, lines.at(r, 0)});
    t.commit();
    return azon;
}

// Stores what the print needs: the totals, the attachment text (a blank when empty), the
// continuous flag and the partner's balance. An invoice without lines gets KOVETEL 1 instead of
// the 0 its sums would give.
void storePrintTotals(db::Connection& conn, int szamla, qint64& rowVersion, const QString& mell,
                      bool folyamatos) {
    db::JobTransaction t(conn, kInvoiceEditingJob);
    const InvoiceTotals o = invoiceTotals(conn, szamla);
    // With no partner stored the comparison below matches no invoice, so the balance is 0.
    // Otherwise each other invoice adds its gross at its rate less the payment: 100 at 400 with
    // 15000 paid adds 25000.
    const QVariant partner = conn.scalar(QStringLiteral("SELECT PARTNER FROM SZLA WHERE AZON = ?"), {szamla});
    // the partner's other invoices in home currency less what was paid on them, summed by the
    // database: an insurer can have a great many
    const double egyenleg = storedNumber(conn.scalar(
        QStringLiteral("SELECT SUM(COALESCE(BERT, 0) * COALESCE(ARFOLYAM, 1) - COALESCE(BefizOsszeg, 0)) "
                       "FROM SZLA WHERE PARTNER = ? AND AZON <> ? AND SZKELT > ?"),
        {partner, szamla, QDate(2010, 1, 1)}));
    // written over the version the editor read: another workstation's change since refuses it all
    const qint64 now = db::updateOverVersion(
        conn, invoiceVersionRow(szamla),
        QStringLiteral("NERT = ?, AFA = ?, BERT = ?, KOVETEL = ?, MELL = ?, Folyamatos = ?, Egyenleg = ?"),
        {o.nert, o.aert, o.nert + o.aert, o.lines == 0 ? 1.0 : o.alapNert + o.alapAert,
         mell.trimmed().isEmpty() ? QStringLiteral(" ") : mell, folyamatos ? 1 : 0,
         ErtekKerekit(-2, egyenleg)},
        rowVersion);
    t.commit();
    rowVersion = now;
}

}  // namespace kelvora::invoicing
