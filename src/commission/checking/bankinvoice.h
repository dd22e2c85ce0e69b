#pragma once

// Settling the brokerage's invoices to insurers from unprocessed bank items: an item's account
// leads to the insurers it is linked to and their open invoices; an account linked to nobody is
// linked by hand to an insurer whose name begins like the item's partner; the chosen invoice is
// settled with the item's amount and value date, and the item is marked processed (the open
// invoices and the settlement are invoice rules: common/invoicing/invoicesettlement.h).

#include "db/resultset.h"
#include "db/rowversion.h"

#include <QDate>
#include <QString>
#include <QVariant>
#include <optional>

namespace kelvora::db {
class Connection;
}

namespace kelvora::commission::checking {

// The stand-ins for the bank items and the invoice settlement columns this window needs.
void registerBankInvoiceSchema();
// The right that opens the window.
QString bankInvoiceRight();

// The unprocessed bank items, the highest key first.
db::ResultSet feldolgozatlanTetelek(db::Connection& conn);
// The insurers whose paying account (UGYNOKKOD) begins with the account text.
int kapcsoltBiztositokSzama(db::Connection& conn, const QString& szamlaszam);
// The insurers a partner name may stand for: a name beginning "AHB ZRT" offers the "Allia..."
// insurers, any other the insurers whose name's first four characters are the partner's (letter
// case and trailing blanks not counted). Each row with the insurer's version.
db::ResultSet biztositoJeloltek(db::Connection& conn, const QString& partnerNev);
// An account to be linked to an insurer of the candidate list, named as the list shows it.
struct SzamlaszamKapcsolas {
    QVariant biztKod;
    QString biztNev;
    QString szamlaszam;
};
// Links the account to the insurer (replacing its former paying account) over the version the
// candidate list read; the version it leaves. When another workstation stored the insurer since,
// db::RowChanged and nothing is stored.
qint64 szamlaszamKapcsol(db::Connection& conn, const db::Versioned<SzamlaszamKapcsolas>& kapcsolas);

// The bank items whose value date lies in the range (both days included), processed or not, by key.
db::ResultSet tetelekIdoszakban(db::Connection& conn, const QDate& tol, const QDate& ig);
// At most 500 clients not deleted whose name begins with the text (taken literally), by name.
db::ResultSet ugyfelKereses(db::Connection& conn, const QString& elotag);
// At most 500 clients not deleted with a name, by name.
db::ResultSet ugyfelekNevvel(db::Connection& conn);
// At most 500 contracts with their insurer and mode names; with a client code only the client's.
db::ResultSet szerzodesLista(db::Connection& conn, const QVariant& szerzodo = {});
// The agent commission items of a contract that belong to a closing, the newest first.
db::ResultSet szerzodesJutalekai(db::Connection& conn, const QVariant& szerzodes);

}  // namespace kelvora::commission::checking
