#pragma once

// The invoice register's filters and the conditions they give the invoice list, the turnover
// summary and the partner drop-down. Every typed value is a bound parameter.

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariantList>

namespace kelvora::db {
class Dialect;
}

namespace kelvora::invoicing {

// The register's invoice types ("Számla típus:"), by their index in the drop-down.
enum class RegisterType { All = 0, Valid = 1, Paired = 2, Settled = 3, Unsettled = 4 };

struct RegisterFilter {
    bool byIssueDate = false;  // "Kiállítás" chosen; otherwise "Teljesítés "
    QDate from, to;            // the fulfilment-date (or settlement-date) boxes; invalid: no bound
    QDate issueFrom, issueTo;  // the issue-date boxes
    RegisterType type = RegisterType::All;
    int paymentMode = 0;  // AZON of the chosen payment mode, 0 for "(Mind)"
    QString partner;      // part of the buyer's name
    QString wanted;       // an invoice number listed whatever the other filters say
    int sortColumn = 0;   // the invoice grid's sort column, 0: by number only
};

// A WHERE fragment with its bound values.
struct Condition {
    QString sql;
    QVariantList values;
};

// Which purpose a condition serves: the list applies the partner text even when empty (no buyer
// name, no row); the summary only when typed and filters the settlement date for type
// "Kiegyenlített" whatever the date kind; the partner drop-down ignores the partner text and the
// issue dates.
enum class ConditionUse { List, Summary, Partners };

Condition registerCondition(const RegisterFilter& f, ConditionUse use, const db::Dialect& d);

// The sort expression of an invoice-grid column (0 to 11).
QString registerSortExpression(int column);

// The field names the invoice grid shows, column by column.
QStringList registerGridFields();

}  // namespace kelvora::invoicing
