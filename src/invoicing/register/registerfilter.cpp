/*
 * Turns the register's filter state into an SQL condition with its bound values, and maps grid
 * columns to sort expressions and field names. Each step appends its text and its value together,
 * so the values stay in the order of the question marks. The conditions name the table as SZLA,
 * which the caller's statement must not alias away.
 */
#include "invoicing/register/registerfilter.h"

#include "db/dialect.h"

namespace kelvora::invoicing {

namespace {

// Both bounds are inclusive and either may be missing. The column goes into the SQL text unbound,
// so it must be a name fixed in code.
void addRange(Condition& c, const QString& column, const QDate& from, const QDate& to) {
    if (from.isValid()) {
        c.sql += QStringLiteral(" AND %1 >= ?").arg(column);
        c.values << from;
    }
    if (to.isValid()) {
        c.sql += QStringLiteral(" AND %1 <= ?").arg(column);
        c.values << to;
    }
}

}  // namespace

Condition registerCondition(const RegisterFilter& f, ConditionUse use, const db::Dialect& d) {
    Condition c;
    // A neutral first term lets every later step begin with AND and keeps the condition valid when
    // no filter is set.
    c.sql = QStringLiteral("1 = 1");
    // 1. dates: the settled list filters on the settlement date in the fulfilment boxes
    const bool settled = f.type == RegisterType::Settled;
    // With issue dates chosen and type Settled, the summary still tests KIEGY against from and to,
    // while the list tests SZKELT against issueFrom and issueTo.
    if (use == ConditionUse::Partners || (use == ConditionUse::Summary && settled))
        addRange(c, settled ? QStringLiteral("SZLA.KIEGY") : QStringLiteral("SZLA.SZTELJ"), f.from, f.to);
    else if (f.byIssueDate)
        addRange(c, QStringLiteral("SZLA.SZKELT"), f.issueFrom, f.issueTo);
    else
        addRange(c, settled ? QStringLiteral("SZLA.KIEGY") : QStringLiteral("SZLA.SZTELJ"), f.from, f.to);
    // 2. partner text
    if (use == ConditionUse::List || (use == ConditionUse::Summary && !f.partner.isEmpty())) {
        // Typed text and column are both folded, since folding one side alone would miss matches.
        const QString typed = db::foldText(f.partner);
        // an empty text matches every name, and no missing one: the same rows without folding
        // every buyer's name of the dates
        if (typed.isEmpty()) {
            c.sql += QStringLiteral(" AND SZLA.PNEV IS NOT NULL");
        } else {
            c.sql += QStringLiteral(" AND %1 LIKE ?").arg(d.fold(QStringLiteral("SZLA.PNEV")));
            c.values << QStringLiteral("%") + typed + QStringLiteral("%");
        }
    }
    // 3. invoice type, on the listed invoice's own STATUSZ (NULL counts as 0)
    switch (f.type) {
        case RegisterType::All:
            break;
        case RegisterType::Valid:
            c.sql += QStringLiteral(" AND COALESCE(SZLA.STATUSZ, 0) = 0");
            break;
        case RegisterType::Paired:
            // NULL <> 0 is not true in SQL, so a NULL STATUSZ drops out here without COALESCE.
            c.sql += QStringLiteral(" AND SZLA.STATUSZ <> 0");
            break;
        case RegisterType::Settled:
            c.sql += QStringLiteral(" AND COALESCE(SZLA.STATUSZ, 0) = 0 AND SZLA.TELJ > 0");
            break;
        case RegisterType::Unsettled:
            c.sql += QStringLiteral(" AND COALESCE(SZLA.STATUSZ, 0) = 0 AND SZLA.KIEGY IS NULL");
            break;
    }
    // 4. payment mode
    if (f.paymentMode != 0) {
        c.sql += QStringLiteral(" AND SZLA.FIZMOD = ?");
        c.values << f.paymentMode;
    }
    // 5. the wanted number, whatever the rest says
    if (!f.wanted.isEmpty()) {
        // The outer parentheses keep the OR from escaping the terms a caller joins with AND, such
        // as the list's exclusion of unfinished invoices. Its value comes last, like its question
        // mark.
        c.sql = QStringLiteral("((") + c.sql + QStringLiteral(") OR SZLA.SZLASZAM = ?)");
        c.values << f.wanted;
    }
    return c;
}

QString registerSortExpression(int column) {
    static const char* const expressions[] = {"SZLA.SZLASZAM", "SZLA.PNEV",   "SZLA.SZKELT", "SZLA.SZTELJ",
                                              "SZLA.FIZHAT",   "SZLA.NERT",   "SZLA.AFA",    "KOD",
                                              "SZ1NEV",        "SZLSZLASZAM", "KIEGY",       "Egyenleg"};
    // Twelve expressions, 0 to 11; column 12 or -1 falls back to the invoice number.
    if (column < 0 || column > 11) return QStringLiteral("SZLA.SZLASZAM");
    return QString::fromLatin1(expressions[column]);
}

// Same order as the sort expressions: position 4 is FIZHAT in both.
QStringList registerGridFields() {
    return {QStringLiteral("SZSZLASZAM"),  QStringLiteral("PNEV"),   QStringLiteral("SZKELT"),
            QStringLiteral("SZTELJ"),      QStringLiteral("FIZHAT"), QStringLiteral("NERT"),
            QStringLiteral("AFA"),         QStringLiteral("KOD"),    QStringLiteral("SZ1NEV"),
            QStringLiteral("SZLSZLASZAM"), QStringLiteral("KIEGY"),  QStringLiteral("Egyenleg")};
}

}  // namespace kelvora::invoicing
