#pragma once

// The older bank window's items: stored through D_BankSzamlaInsert and tied to rows of the
// working payer list by the legal title's class (1 and 4 forward the marked payers' money, 2 one
// payer's by its cheque number, 3 brings money forwarded under 2 back, 6 stamps the handling fees).

#include "db/rowversion.h"
#include "payments/bank/bankprocedures.h"

#include <QString>
#include <QVariantList>
#include <QVector>
#include <optional>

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

// The client chosen in the client picker: its columns 0 (name), 1 (postcode, a blank, town, ", "
// and street) and 2 (street).
struct PayerClient {
    QString name;
    QString address;
    QString street;
};

struct PayerItem {
    ItemValues item;
    int titleClass = 0;
    QString cheque;          // class 2: the payer identifier typed
    qint64 chosenPayer = 0;  // class 3: the payer row chosen
    QVector<MarkedPayer> marked;
    // Titles 32 and 45 of the older bank window: before the item is stored, every payer row of a
    // marked row's identifier becomes the client's, its insurer, mode and plate "(nincs)".
    std::optional<PayerClient> rewriteTo;
    // A change: the listed values of payerItemStoredColumns(); a job that moved the item's version
    // without changing them refuses no change. An item of the classes 1 to 4 stores its payer rows
    // with it, and is refused over any change of the item all the same (its rows are versioned
    // through it).
    db::LoadedValues stored;
};

// The columns of the item a change of the older window's item writes (savePayerItem).
const QStringList& payerItemStoredColumns();

// The older bank window's item as its fields hold it when "Rögzít" is pressed.
struct PayerItemEntry {
    qint64 statement = -1;  // the chosen statement; -1 when none
    QString amount;         // the amount field's text
    QString valueDate;      // "yyyy.mm.dd"
    int legalTitle = -1;    // the chosen legal title's code; -1 when none is chosen
    int titleClass = 0;
    qint32 chosenCheque = -1;  // class 3: the item data of the cheque chosen; below 1 when none
    QString payerLabel;        // class 2: the payer label of the cheque number last left
    bool clientChosen = false;
};

// The checks of the older window's "Rögzít" in their order; nothing when the item may be stored:
// the amount, the legal title, class 3 without a chosen cheque, class 2 whose cheque number matched
// no payer row, titles 32 and 45 without a client; then the value date and the statement.
std::optional<QString> payerItemRefusal(const PayerItemEntry& e);

// The titles whose items give the marked payers' money back to the chosen client.
bool isClientRewriteTitle(int legalTitle);

// "Átír": what the current row of the payer balance list takes from the outgoing amount and the
// name typed. The older window changes nothing for an empty amount, and for a class-4 title (the
// title's class known: `titleClass` 0 when the titles are not loaded) also writes the payee's
// name; the newer window writes the amount, even an empty one, and never the name.
struct PayerRowRewrite {
    std::optional<QString> name;
    std::optional<QString> amount;
};
PayerRowRewrite payerRowRewrite(bool olderWindow, int titleClass, const QString& outgoing,
                                const QString& name);

// The cheque choice of an incoming class-3 item: the payer rows that a class-2 item forwarded and
// no incoming item has brought back yet; oszlop2 " - " elutaltosszeg (at most 20 characters) and
// the payer row's id, in the order the database gives them.
QVector<QPair<QString, qint32>> chequeChoices(db::Connection& conn);
// The payer label of the cheque chosen: the payer row's name, a blank and its mode; the empty text
// when no payer row has the key.
QString chosenChequeLabel(db::Connection& conn, qint64 payerRow);

// The amount stored for the class: classes 1 and 4 are debits whatever sign was typed.
double payerItemAmount(int titleClass, double typed);

// Stores the item and its payer rows whole or not at all, under the items' lock; returns the
// item's key. A class 1 or 4 copy takes only what is still open on its payer identifier, a class 6
// stamp only a fee not yet forwarded: a row that another workstation forwarded meanwhile from the
// same list refuses the whole item (db::DbError with db::claimLostText(), nothing stored). The
// online offers whose hand-over mark the item sets are given in `offers` ("ca"/"k6" and the offer
// key), for markOffers after the commit. A changed item is stored only over the version the window
// listed it with (db::RowChanged, nothing stored, when another workstation stored it since).
qint64 savePayerItem(db::Connection& conn, const db::Versioned<PayerItem>& item,
                     QStringList* offers = nullptr);

// Deletes the item: the payer rows it brought in are deleted, those it forwarded and the fee stamps
// it made released; one transaction.
void deletePayerItem(db::Connection& conn, qint64 item);

// The status text with its second flag (handed over) set; other characters kept, a null kept.
QVariant handedOverStatus(const QVariant& status);
// Sets the hand-over mark of the offers on the online-sales connection.
void markOffers(db::Connection& online, const QStringList& offers);

}  // namespace kelvora::payments
