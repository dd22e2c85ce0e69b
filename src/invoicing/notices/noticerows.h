#pragma once

// What the one-client issue and the batch's issue share: a notice as they read it, the claim that
// takes notices for their document lines, the invoice lines and totals of notices, and the
// company and premium-notice article an invoice needs.

#include "common/invoicing/invoicelines.h"
#include "db/resultset.h"
#include "invoicing/notices/noticestore.h"

#include <QDate>
#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>

namespace kelvora::db {
class Connection;
}

namespace kelvora::invoicing::notices {

// An unissued notice with its contract's facts.
struct Notice {
    int deId = 0;
    int contract = 0;
    QDate start;
    QDate end;
    QVariant amount;
    QVariant insurer;
    QVariant mode;
    QString plate;
};

// The notices not yet on a cheque or an invoice, written so that no plan reads them from the index
// of either column: among many unissued notices the key (DE_ID) finds the few asked for. `alias`
// is the table's alias with its point ("D.") or empty.
QString unissued(const QString& alias = QString());

// The SELECT a notice is read with, its condition in "%1" and the live (not cancelled) notices
// only: DE_ID, DE_SZERZID, DE_KEZD, DE_VEG, DE_OSSZEG, the contract's BIZTOSIT, MODOZAT, RENDSZAM
// and SZERZODO (the client); then `more` columns (of D, the notice, and S, the contract).
QString noticeSelect(const QString& more = QString());
// A row of that SELECT.
Notice noticeOf(const QVector<QVariant>& row);

// Takes the still unissued notices for their document lines (each notice its own line), a few
// hundred a statement: `kindColumn` set to `kind`, `column` to the line. Throws DbError with
// db::claimLostText() when another workstation issued any of them first.
void takeNotices(db::Connection& conn, const QString& kindColumn, int kind, const QString& column,
                 const QList<QPair<int, int>>& noticeAndLine);

// The invoices' base amounts (given `lines`) and totals from their lines, a missing sum counting
// 0, a few hundred invoices a statement.
void totalInvoices(db::Connection& conn, const QList<int>& invoices, bool lines);

// The company data an invoice takes (EUADOSZAM, VALUTA, PNZ, DEF_NYELV, DEF_BANKSZLA, DEF_FIZHAT,
// KEZDO) and the premium-notice article (AZON, MEGN, ME, SZJ, AFA): the refusal when either is
// missing.
std::optional<Refusal> readInvoiceDefaults(db::Connection& conn, db::ResultSet& ceg, db::ResultSet& cikk);
// The company's currency: its VALUTA, 0 when none.
int currencyOf(const db::ResultSet& ceg);

// One invoice line of the article per notice, in their order.
QList<NewInvoiceLine> invoiceLinesOf(const db::ResultSet& cikk, const QList<Notice>& notices);

}  // namespace kelvora::invoicing::notices
