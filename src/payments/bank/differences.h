#pragma once

// The older window's payer lists that compare what came in with what went out per payer
// identifier: the payer balance list of the current item, the difference list with a payer's bank
// history, and the list exports of both bank windows.

#include "common/rules/listexport.h"
#include "db/resultset.h"

#include <QDate>
#include <QString>
#include <memory>

namespace kelvora::db {
class Connection;
class RowCursor;
}  // namespace kelvora::db

namespace kelvora::payments {

// What the payer balance list of the current item depends on.
struct PayerListRequest {
    qint64 item = -1;         // the current item; -1 for a new item or a statement without items
    bool hasItems = false;    // the statement has items
    bool editing = false;     // an item is being recorded or changed
    bool newItem = false;     // a new item is being recorded
    double storedAmount = 0;  // the current item's stored amount, legal title and its class
    int storedTitle = 0;
    int storedClass = 0;
    int chosenTitle = 0;  // the legal title chosen in the item fields and its class
    int chosenClass = 0;
    bool insurerShown = false;  // the insurer choice is shown, with its text
    QString insurer;
    QString client;              // the client chosen (titles 32 and 45)
    bool refundsWindow = false;  // the refunds window asks (its refund list: title 32 also browsing)
};

// The rows: oszlop2, biztosito, SEMMI, nulla, kulonbseg, pos, neg, SzerzodoNeve, KIVALASZT ("A"
// for the rows the item forwarded), ID (the payer row), ordered by the payer's name. While editing
// the grid's amount column is kulonbseg (the open balance), otherwise nulla.
db::ResultSet payerBalanceList(db::Connection& conn, const PayerListRequest& r);
// The same rows as they are read (db::RowCursor), for the grid that shows its first screen before
// the rest is read. Every form of the list sorts (or makes distinct) the whole of its rows before
// it hands over the first: the database reads them all first, the program takes them a part at a
// time.
std::shared_ptr<db::RowCursor> payerBalanceRows(db::Connection& conn, const PayerListRequest& r);

// The difference list's filter: a payer identifier (shown whatever its balance) and a value-date
// range, each bound only when given.
struct DifferenceFilter {
    QString cheque;
    QDate from, to;
};

// szerzodoneve, modozat, rendszam, biztosito, oszlop2, pos, neg, egyenleg, ajanlatszam of the payer
// identifiers whose incoming and outgoing totals differ, by payer name.
db::ResultSet differenceList(db::Connection& conn, const DifferenceFilter& f);
// The first-premium window's cheque balance list: ugnev, Módozat, rendszam, biztneve, csekkazon,
// befiz, elutalt, egyenleg, ajszam, ktvszam, ElsoBefizetes of the cheques whose paid and forwarded
// totals differ, by contractor (cheques without one first). The cheque (trimmed; blanks only:
// none) and the first payment's date range (each bound inclusive) narrow it.
db::ResultSet chequeBalanceList(db::Connection& conn, const DifferenceFilter& f);
// The same rows as they are read. A list narrowed by a cheque or by days sorts its cheques first
// and sums each one's totals as its row is read, so that its first rows come before the later
// cheques are summed; without either the totals come from a view that sums every payment and
// forwarding, and the database has the whole list before its first row.
std::shared_ptr<db::RowCursor> chequeBalanceRows(db::Connection& conn, const DifferenceFilter& f);
// The bank history of one payer identifier: biztosito, kiv, elutaltosszeg, dijeloleg, sorszam,
// erteknap, bnev, jogcim (the value dates inclusive when both are given).
db::ResultSet payerHistory(db::Connection& conn, const QString& identifier, const DifferenceFilter& f);

// The value-date condition handed to the differences report as text ("" for no dates).
QString differenceDateText(const DifferenceFilter& f);

// The list exports: the rows, and their base names.
enum class BankExport {
    WithoutOfferOlder,
    DifferencesOlder,
    WithoutOfferNewer,
    DifferencesNewer,
    StatementItems
};
QString exportName(BankExport e);
db::ResultSet exportRows(db::Connection& conn, BankExport e, const DifferenceFilter& f = {});
// Writes the export through the list writer and opens the file; returns the file's path, empty
// when there were no rows.
QString runBankExport(db::Connection& conn, BankExport e, const DifferenceFilter& f = {});

}  // namespace kelvora::payments
