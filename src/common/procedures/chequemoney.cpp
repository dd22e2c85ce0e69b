/*
 * Reads the payments and forwardings that belong to a cheque, plate or payer name, and turns the
 * rows into grid cells with a running total. keyCondition supplies the WHERE part and its bound
 * values, moneyJoins the tables around each row, and the grid fillers then pick the columns by
 * position. The order of the SELECT lists, the cell lists and the grid headings therefore has to
 * change together. Separately, it holds one process-wide function that opens the cheque search.
 */
#include "common/procedures/chequemoney.h"

#include "common/rules/legacy.h"
#include "common/rules/valuetext.h"
#include "db/connection.h"
#include "db/dialect.h"
#include "db/rowcursor.h"

#include <limits>

namespace kelvora {

namespace {

// The bank item, its statement, its jogcím and the recording user of the rows of `alias`, whose
// bank item is in `itemColumn`.
QString moneyJoins(const QString& alias, const QString& itemColumn) {
    // Left joins keep a row whose bank item, statement, title or user is missing. The statement
    // and the title hang on the bank item, so t must be joined before k and sz. The blanks at both
    // ends matter, since the callers put the table alias directly before this text and WHERE
    // directly after it.
    return QStringLiteral(
               " LEFT JOIN felhaszn f ON f.FKODJA = %1.Rogzitette "
               "LEFT JOIN D_BankSzamlaDijszedeshez t ON t.id = %1.%2 "
               "LEFT JOIN D_Bank_Kivonat k ON t.szamlaszam = k.ID "
               "LEFT JOIN szotar sz ON sz.AZON = t.jogcim ")
        .arg(alias, itemColumn);
}

// Databases differ in where they sort nulls, so the CASE puts them first explicitly. The text ends
// in a plain column, which lets a caller append a further sort key.
const QString kByValueDate =
    QStringLiteral(" ORDER BY CASE WHEN t.Erteknap IS NULL THEN 0 ELSE 1 END, t.Erteknap");

// The condition and its values for the key; names of payments are compared by their beginning,
// names in their folded form (letter case aside) on both backends.
QString keyCondition(const db::Dialect& dialect, const QString& alias, MoneyKey key, bool payments,
                     const QString& text, QVariantList& values) {
    switch (key) {
        case MoneyKey::Cheque:
            values << text;
            return alias + QStringLiteral(".CsekkAzon = ?");
        case MoneyKey::Plate:
            values << text;
            return alias + QStringLiteral(".Rendszam = ?");
        case MoneyKey::PayerName:
            // The prefix search binds the values of prefixBounds, the other searches bind the text
            // itself; each case adds values to match the placeholders of the condition it returns.
            if (payments) {
                values << db::Dialect::prefixBounds(text);
                return dialect.textPrefix(db::IndexedColumn{QStringLiteral("SzerzodoNeve"), alias});
            }
            values << text;
            return dialect.textEquals(db::IndexedColumn{QStringLiteral("SzerzodoNeve"), alias});
    }
    return {};
}

MoneyGrid layout(std::initializer_list<std::pair<const char*, int>> columns) {
    MoneyGrid g;
    for (const auto& [heading, width] : columns) {
        g.fejlec << QString::fromUtf8(heading);
        g.szelesseg << width;
    }
    return g;
}

void add(qint32& total, const QVariant& v) {
    // The running total is rounded at every row, not once at the end: 2.5 and 2.5 give 2 after the
    // first row and 4 after the second (4.5 to even), not 5. The order of the rows can thus change
    // the total.
    const double sum = legacy::roundHalfEven(double(total) + (v.isNull() ? 0.0 : legacy::toDouble(v)));
    // The range is checked while the sum is still a double, because converting an out-of-range
    // double to a 32-bit integer is undefined. On a throw the total keeps its previous value.
    if (sum > std::numeric_limits<qint32>::max() || sum < std::numeric_limits<qint32>::min())
        throw legacy::RuntimeError(legacy::RuntimeError::Overflow, QStringLiteral("Túlcsordulás"));
    total = qint32(sum);
}

ChequeSearchOpener& searchOpener() {
    // Being local to the function, the opener is constructed at first use, so it can be set even
    // while other static objects are still being initialised.
    static ChequeSearchOpener opener;
    return opener;
}

QString unknownWhenNull(const QVariant& v) {
    return v.isNull() || !v.isValid() ? QStringLiteral("ismeretlen") : formattedText(v);
}

// Keeps a statement with its bound values, so that moneyPayments and moneyPaymentRows run the same
// query, one read whole and one by cursor.
struct MoneyStatement {
    QString sql;
    QVariantList values;
};

MoneyStatement paymentsStatement(db::Connection& conn, MoneyKey key, const QString& text, bool withPayer) {
    QVariantList values;
    // This call fills `values`, so it has to come before the return statement that copies them. No
    // other part of the statement has placeholders.
    const QString condition = keyCondition(conn.dialect(), QStringLiteral("b"), key, true, text, values);
    QString payer;
    // The payer columns are appended after the first seven, so positions 0 to 6 mean the same with
    // or without them.
    if (withPayer)
        payer = QStringLiteral(
            ", b.SzerzodoNeve, b.SzerzCimIrszam, b.SzerzCimVaros, b.SzerzCimUtca, "
            "b.Biztosito, b.Rendszam, b.Biztosito || ' - ' || b.Rendszam AS "
            "BiztositoRendszam");
    return {QStringLiteral("SELECT b.BefizetesDatum, b.Befizetett AS DijEloleg, f.FNEVE, t.Erteknap, "
                           "k.Kivonat, b.Tipus, sz.NEV AS Jogcim") +
                payer + QStringLiteral(" FROM d_befizetesek b") +
                moneyJoins(QStringLiteral("b"), QStringLiteral("BankKivonatID")) +
                QStringLiteral("WHERE b.Befizetett IS NOT NULL AND ") + condition + kByValueDate +
                QStringLiteral(", b.ID"),
            values};
}

}  // namespace

db::ResultSet moneyPayments(db::Connection& conn, MoneyKey key, const QString& text, bool withPayer) {
    const MoneyStatement s = paymentsStatement(conn, key, text, withPayer);
    return conn.query(s.sql, s.values);
}

std::shared_ptr<db::RowCursor> moneyPaymentRows(db::Connection& conn, MoneyKey key, const QString& text) {
    const MoneyStatement s = paymentsStatement(conn, key, text, true);
    return std::make_shared<db::RowCursor>(conn, s.sql, s.values);
}

bool hasMoneyPayments(db::Connection& conn, MoneyKey key, const QString& text) {
    QVariantList values;
    const QString condition = keyCondition(conn.dialect(), QStringLiteral("b"), key, true, text, values);
    // The joins are left out because the condition uses only columns of b, and left joins would
    // not remove a payment anyway.
    return conn.query(QStringLiteral("SELECT 1 FROM d_befizetesek b WHERE b.Befizetett IS NOT NULL AND ") +
                          condition + QStringLiteral(" LIMIT 1"),
                      values)
               .recordCount() > 0;
}

db::ResultSet moneyForwardings(db::Connection& conn, MoneyKey key, const QString& text) {
    QVariantList values;
    const QString condition = keyCondition(conn.dialect(), QStringLiteral("u"), key, false, text, values);
    return conn.query(QStringLiteral("SELECT u.ElutaltOsszeg, f.FNEVE, t.Erteknap, k.Kivonat, k.Datum, "
                                     "u.Biztosito, u.Tipus, sz.NEV AS Jogcim FROM D_tovabbutalasok u") +
                          moneyJoins(QStringLiteral("u"), QStringLiteral("Felad")) +
                          QStringLiteral("WHERE ") + condition + kByValueDate,
                      values);
}

db::ResultSet payerNamesBeginningWith(db::Connection& conn, const QString& text) {
    // the distinct rows first, then their order (an order by an expression needs its own SELECT)
    return conn.query(
        QStringLiteral("SELECT * FROM (SELECT DISTINCT SzerzodoNeve, CsekkAzon FROM d_befizetesek "
                       "WHERE ") +
            conn.dialect().textPrefix(db::IndexedColumn{QStringLiteral("SzerzodoNeve")}) +
            QStringLiteral(") n ORDER BY ") + conn.dialect().orderByText(QStringLiteral("n.SzerzodoNeve")) +
            QStringLiteral(", n.CsekkAzon"),
        db::Dialect::prefixBounds(text));
}

MoneyGrid shortPaymentsGrid() {
    // These five headings do not fit the seven cells of paymentCells; rows from there need the
    // layout of paymentsGrid.
    return layout({{"Befizetés dátuma", 2340},
                   {"Rögzítette", 2550},
                   {"Díjelőleg", 1500},
                   {"Kivonat száma", 1800},
                   {"Értéknap", 1500}});
}

MoneyGrid paymentsGrid() {
    return layout({{"Befizetés dátuma", 1800},
                   {"Rögzítette", 1200},
                   {"Díjelőleg", 1000},
                   {"Jogcím", 4000},
                   {"Értéknap", 1500},
                   {"Típus", 1500},
                   {"Kivonat száma", 1550}});
}

MoneyGrid forwardingsGrid() {
    return layout({{"Feldolgozás dátuma", 1800},
                   {"Rögzítette", 1200},
                   {"Biztosító", 1000},
                   {"Elutalt díj", 1000},
                   {"Jogcím", 3600},
                   {"Értéknap", 1500},
                   {"Típus", 1000},
                   {"Kivonat száma", 1500}});
}

QStringList paymentCells(const QVector<QVariant>& r, TypeWord typeWord) {
    // The cells follow the headings of paymentsGrid, not the query: positions 0, 2, 1, 6, 3, 5, 4.
    // The payer columns are not used, so rows read without them work too.
    return {unknownWhenNull(r.value(0)), formattedText(r.value(2)), formattedText(r.value(1)),
            formattedText(r.value(6)),   formattedText(r.value(3)), typeWord(formattedText(r.value(5))),
            formattedText(r.value(4))};
}

void addPaymentAmount(qint32& total, const QVector<QVariant>& payment) {
    // Uses the same rounding step as addPaymentRows, so a grid filled row by row reaches the same
    // total if the rows come in the same order.
    add(total, payment.value(1));
}

qint32 addPaymentRows(MoneyGrid& grid, const db::ResultSet& payments, TypeWord typeWord) {
    qint32 total = 0;
    for (const auto& r : payments.rows()) {
        // The row is appended before its amount is added, so when the total overflows, the grid
        // already holds the row that caused it.
        grid.sorok.append(paymentCells(r, typeWord));
        addPaymentAmount(total, r);
    }
    return total;
}

qint32 addForwardingRows(MoneyGrid& grid, const db::ResultSet& forwardings, TypeWord typeWord) {
    // The total covers only the rows of this call, not those already in the grid.
    qint32 total = 0;
    for (const auto& r : forwardings.rows()) {
        // The cells take the query's positions 2, 1, 5, 0, 7, 4, 6, 3 and must stay as many as the
        // headings of forwardingsGrid.
        grid.sorok.append({unknownWhenNull(r.value(2)), formattedText(r.value(1)), formattedText(r.value(5)),
                           formattedText(r.value(0)), formattedText(r.value(7)), formattedText(r.value(4)),
                           typeWord(formattedText(r.value(6))), formattedText(r.value(3))});
        add(total, r.value(0));
    }
    return total;
}

void setChequeSearchOpener(ChequeSearchOpener opener) {
    // A later call replaces the earlier opener, and an empty function makes the search unavailable
    // again.
    searchOpener() = std::move(opener);
}

bool chequeSearchAvailable() {
    return bool(searchOpener());
}

void openChequeSearch(const QString& cheque) {
    // Calling an empty std::function would throw, so without an opener the request does nothing.
    if (searchOpener()) searchOpener()(cheque);
}

}  // namespace kelvora
