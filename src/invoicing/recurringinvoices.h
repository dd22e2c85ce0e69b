#pragma once

// The monthly invoices made from the templates szla_alap / szlasor_alap: each active template, in
// the order of its pnev, becomes a numbered invoice of today with its lines, all in one
// transaction under the run's lock, so a second start waits and a failure leaves nothing.

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

namespace kelvora::db {
class Connection;
}

namespace kelvora::invoicing {

struct RecurringRunResult {
    QList<int> invoices;  // the new invoices' keys, in the order made
    QStringList skipped;  // the templates whose buyer is no insurer, by their pnev
};

// "(2015.január)": the month of `day` as the year, a point and its Hungarian name, in brackets.
QString monthText(const QDate& day);
// The template line text with {aktho}, {kovetkezoho} and {elozoho} replaced by this, the next and
// the previous month of `today`.
QString replaceMonthPlaceholders(const QString& megn, const QDate& today);

// Runs every active template; `progress` is told each template done (index, count). The invoices
// are numbered by the rule of the installation `cegKulcs` (Brisel starts again each year).
RecurringRunResult runRecurringInvoices(db::Connection& conn, const QDate& today, const QString& cegKulcs,
                                        const std::function<void(int, int)>& progress = {});

}  // namespace kelvora::invoicing
