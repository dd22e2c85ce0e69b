/*
 * Stores bank statements and bank items, called either directly with a value struct or through two
 * named procedures that unpack positional arguments into the same structs. Key 0 inserts a row and
 * gives back the key the database assigned; another key updates that row, bumps its row version
 * and is returned as it came.
 */
#include "payments/bank/bankprocedures.h"

#include "db/connection.h"
#include "db/procedurenames.h"
#include "db/procedures.h"
#include "db/rowversion.h"

namespace kelvora::payments {

namespace {

db::ResultSet keyResult(qint64 key) {
    return db::ResultSet({QStringLiteral("ID")}, {{QVariant(key)}});
}

// A new statement is inserted, a changed one updated; the key comes back.
db::ResultSet statementStore(db::Connection& conn, QVariantList& a) {
    StatementValues v;
    v.number = a.value(0).toString();
    v.date = a.value(1).toDate();
    v.opening = a.value(2).toDouble();
    v.closing = a.value(3).toDouble();
    v.key = a.value(4).toLongLong();
    v.account = a.value(5).toLongLong();
    return keyResult(storeStatement(conn, v));
}

// Position 8 (saved again) adds nothing to what position 9 says.
db::ResultSet itemStore(db::Connection& conn, QVariantList& a) {
    // The indexes are the procedure's positions less one. Index 2 (running number) and index 4
    // (new balance) are not read: storeItem works out the number itself and writes 0 as the
    // balance of a new item.
    ItemValues v;
    v.statement = a.value(0).toLongLong();
    v.itemNumber = a.value(1).toString();
    v.amount = a.value(3).toDouble();
    v.user = a.value(5);
    v.valueDate = a.value(6).toDate();
    v.key = a.value(8).toLongLong();
    v.legalTitle = a.value(9).toInt();
    return keyResult(storeItem(conn, v));
}

}  // namespace

qint64 storeStatement(db::Connection& conn, const StatementValues& v) {
    if (v.key == 0)
        return conn
            .scalar(QStringLiteral(
                        "INSERT INTO D_Bank_Kivonat (kivonat, datum, nyito, zaro, bankszla_id) VALUES (?, "
                        "?, ?, ?, ?) RETURNING ID"),
                    {v.number, v.date, v.opening, v.closing, v.account})
            .toLongLong();
    conn.execute(
        QStringLiteral("UPDATE D_Bank_Kivonat SET kivonat = ?, datum = ?, nyito = ?, zaro = ?, bankszla_id = "
                       "?, %1 WHERE ID = ?")
            .arg(db::rowVersionBump()),
        {v.number, v.date, v.opening, v.closing, v.account, v.key});
    return v.key;
}

qint64 storeItem(db::Connection& conn, const ItemValues& v) {
    // The aggregate gives one row even for a statement without items, so the first item gets
    // COALESCE(NULL, 0) + 1 = 1; after items 1, 2 and 5 the next gets 6. The statement key is
    // bound twice, first as the column value and last for the WHERE. Two inserts that read the
    // same maximum collide on the unique index over Szamlaszam and Sorszam.
    if (v.key == 0)
        return conn
            .scalar(QStringLiteral(
                        "INSERT INTO D_BankSzamlaDijszedeshez (Szamlaszam, KivonatSzam, Sorszam, Osszeg, "
                        "UjEgyenleg, Rogzitette, RogzDat, Erteknap, Betoltve, Jogcim) SELECT ?, ?, "
                        "COALESCE(MAX(Sorszam), 0) + 1, ?, 0, ?, %1, ?, 0, ? FROM D_BankSzamlaDijszedeshez "
                        "WHERE Szamlaszam = ? RETURNING ID")
                        .arg(conn.dialect().now()),
                    {v.statement, v.itemNumber, v.amount, v.user, v.valueDate, v.legalTitle, v.statement})
            .toLongLong();
    // The statement, running number, balance and recording time are left as stored; only the user
    // is overwritten.
    conn.execute(
        QStringLiteral("UPDATE D_BankSzamlaDijszedeshez SET KivonatSzam = ?, Osszeg = ?, Rogzitette = ?, "
                       "Erteknap = ?, Jogcim = ?, %1 WHERE ID = ?")
            .arg(db::rowVersionBump()),
        {v.itemNumber, v.amount, v.user, v.valueDate, v.legalTitle, v.key});
    return v.key;
}

void registerBankProcedures() {
    db::Procedures::define(QStringLiteral("D_kivonat_Tarol"), db::positionalParameters(6), statementStore);
    db::Procedures::define(QStringLiteral("D_BankSzamlaInsert"), db::positionalParameters(10), itemStore);
}

}  // namespace kelvora::payments
