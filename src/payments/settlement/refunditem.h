#pragma once

// A bank item recorded by hand with the payer rows it pays: for a refund title (32, 45) the ticked
// payer rows become the chosen client's refund rows first; then the item and its payer links are
// stored as the bank windows store them. All in one job transaction under the items' lock: when
// another workstation forwarded or refunded a ticked row's money meanwhile, the save throws
// db::DbError (db::claimLostText()) and nothing of it stays. The hand-over marks of the online
// offers are set after the commit.

#include "payments/bank/payermatching.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace kelvora::db {
class Connection;
}

namespace kelvora::payments {

struct RefundClient {
    QString name;
    QString address;  // postcode, a blank, town
    QString street;
};

struct RefundItem {
    ItemValues item;  // key 0: a new item
    QString amountText;
    int titleKind = 0;  // the jogcím's ERTEK
    bool titleChosen = false;
    std::optional<RefundClient> client;
    QVector<MarkedPayer> ticked;  // in grid order
    db::LoadedValues stored;      // a change: as PayerItem's (the listed item's base)
};

QString refundAmountText();
QString refundTitleText();
QString refundChequeText();
QString refundClientText();

bool isRefundTitle(int title);

struct RefundOutcome {
    QString refusal;
    qint64 item = 0;
    QStringList offers;  // "ca"/"k6" offers to mark on the online-sales connection
    explicit operator bool() const { return refusal.isEmpty(); }
};

// A changed item is stored only over the version the window listed it with (db::RowChanged, nothing
// stored, when another workstation stored it since).
RefundOutcome saveRefundItem(db::Connection& conn, const db::Versioned<RefundItem>& item);

}  // namespace kelvora::payments

namespace kelvora::db {
class ResultSet;
}

namespace kelvora::payments {

// The jogcím rows the refunds window offers (32, 38, 45): AZON, NEV, ERTEK, by name.
db::ResultSet refundTitleList(db::Connection& conn);

// A payer row's own name and address, as a candidate click shows them in the payee boxes.
struct PayeeAddress {
    QString name;
    QString postcode;
    QString town;
    QString street;
};
PayeeAddress payerAddress(db::Connection& conn, qint64 payerRow);

}  // namespace kelvora::payments
