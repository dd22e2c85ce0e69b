#pragma once

// The older bank window's items: stored through D_BankSzamlaInsert and tied to rows of the
// working payer list by the legal title's class (1 and 4 forward the marked payers' money, 2 one
// payer's by its cheque number, 3 brings money forwarded under 2 back, 6 stamps the handling fees).

#include "payments/bank/bankprocedures.h"

#include <QString>
#include <QVariantList>
#include <QVector>

namespace kelvora::db {
class Connection;
}

namespace kelvora::payments {

// A marked row of the payer balance list: the payer row, its identifier, the payee's name, the
// amount, and the payee's postcode, town and street (class 4).
struct MarkedPayer {
    qint64 payerRow = 0;
    QString identifier;
    QString name;
    double amount = 0;
    QString postcode, town, street;
};

struct PayerItem {
    ItemValues item;
    int titleClass = 0;
    QString cheque;          // class 2: the payer identifier typed
    qint64 chosenPayer = 0;  // class 3: the payer row chosen
    QVector<MarkedPayer> marked;
};

// The amount stored for the class: classes 1 and 4 are debits whatever sign was typed.
double payerItemAmount(int titleClass, double typed);

// Stores the item and its payer rows whole or not at all, under the items' lock; returns the
// item's key. A class 1 or 4 copy takes only what is still open on its payer identifier, a class 6
// stamp only a fee not yet forwarded: a row that another workstation forwarded meanwhile from the
// same list refuses the whole item (db::DbError with db::claimLostText(), nothing stored). The
// online offers whose hand-over mark the item sets are given in `offers` ("ca"/"k6" and the offer
// key), for markOffers after the commit.
qint64 savePayerItem(db::Connection& conn, const PayerItem& p, QStringList* offers = nullptr);

// Deletes the item: the payer rows it brought in are deleted, those it forwarded and the fee stamps
// it made released; one transaction.
void deletePayerItem(db::Connection& conn, qint64 item);

// The status text with its second flag (handed over) set; other characters kept, a null kept.
QVariant handedOverStatus(const QVariant& status);
// Sets the hand-over mark of the offers on the online-sales connection.
void markOffers(db::Connection& online, const QStringList& offers);

}  // namespace kelvora::payments
