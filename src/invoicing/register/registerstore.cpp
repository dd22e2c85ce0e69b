#include "invoicing/register/registerstore.h"

#include "common/invoicing/invoicenumbers.h"
#include "db/claim.h"
#include "db/clock.h"
#include "db/connection.h"
#include "db/dialect.h"
#include "db/rowcursor.h"
#include "db/rowversion.h"
#include "invoicing/invoicestore.h"

namespace kelvora::invoicing {

namespace {

db::Dialect dialectOf(const db::Connection& conn) {
    return db::Dialect(conn.backend());
}

// The lines of the filtered invoices, joined with their VAT rate.
const QString kSummaryFrom = QStringLiteral(
    " FROM SZLASOR JOIN szotar ON SZLASOR.AFA = szotar.AZON JOIN SZLA ON SZLASOR.SZLA = SZLA.AZON"
    " WHERE ");

std::optional<double> sumOrNone(const QVariant& v) {
    if (v.isNull()) return std::nullopt;
    return v.toDouble();
}

// The columns the register lists of an invoice (SZLA), its currency (szotar), its payment mode
// (SZ1) and the invoice it is linked to (SZL).
const QString kListColumns =
    QStringLiteral(
        "SZLA.AZON, SZLA.SZLATIP, SZLA.SZLASZAM AS SZSZLASZAM, SZLA.PNEV, SZLA.PARTNER, SZLA.SZKELT, "
        "SZLA.SZTELJ, SZ1.NEV AS SZ1NEV, SZ1.ERTEK, SZLA.NERT, SZLA.AFA, SZLA.BERT, SZLA.FIZHAT, szotar.KOD, "
        "SZL.SZLASZAM AS SZLSZLASZAM, SZL.STATUSZ, SZLA.MEGJ, SZLA.TELJ, SZLA.FIZMOD, SZLA.KOVETEL, "
        "SZLA.KIEGY, ") +
    db::rowVersionSelected(QStringLiteral("SZLA")) +
    QStringLiteral(
        ", ROUND(CAST(SZLA.BERT * COALESCE(SZLA.ARFOLYAM, 1) AS NUMERIC)) - SZLA.BefizOsszeg AS Egyenleg, "
        "SZLA.BefizOsszeg");
const QString kCurrencyJoin = QStringLiteral(" JOIN szotar ON SZLA.VALUTA = szotar.AZON");
const QString kModeJoin = QStringLiteral(" JOIN szotar SZ1 ON SZLA.FIZMOD = SZ1.AZON");
const QString kLinkedJoin = QStringLiteral(" LEFT JOIN SZLA SZL ON SZLA.STATUSZ = SZL.AZON");
// Unfinished invoices (their workstation mark begins with "$") are never listed.
const QString kListed = QStringLiteral("szotar.TKOD = '5' AND SUBSTR(SZLA.GEP, 1, 1) <> '$'");

// The list's order: the sort column's, then the highest number first; invoices of one number by
// the highest key first. The columns are written on the tables, so that the order serves a
// statement that reads the invoices' keys only.
QString listOrder(const db::Dialect& d, int sortColumn) {
    QString order;
    // the partner's name and the payment mode's name are names: in Hungarian order
    if (sortColumn == 1)
        order = d.orderByText(QStringLiteral("SZLA.PNEV")) + QStringLiteral(", ");
    else if (sortColumn == 7)
        order = QStringLiteral("szotar.KOD, ");
    else if (sortColumn == 8)
        order = d.orderByText(QStringLiteral("SZ1.NEV")) + QStringLiteral(", ");
    else if (sortColumn == 9)
        order = QStringLiteral("SZL.SZLASZAM, ");
    else if (sortColumn == 10)
        order = QStringLiteral("SZLA.KIEGY, ");
    else if (sortColumn == 11)
        order = QStringLiteral(
            "ROUND(CAST(SZLA.BERT * COALESCE(SZLA.ARFOLYAM, 1) AS NUMERIC)) - SZLA.BefizOsszeg, ");
    else if (sortColumn > 0 && sortColumn <= 11)
        order = registerSortExpression(sortColumn) + QStringLiteral(", ");
    return order + QStringLiteral("SZLA.SZLASZAM DESC, SZLA.AZON DESC");
}

// The joins the order of a sort column reads beside the invoice itself.
QString orderJoins(int sortColumn) {
    return sortColumn == 7   ? kCurrencyJoin
           : sortColumn == 8 ? kModeJoin
           : sortColumn == 9 ? kLinkedJoin
                             : QString();
}

}  // namespace

db::ResultSet registerList(db::Connection& conn, const RegisterFilter& f) {
    const Condition c = registerCondition(f, ConditionUse::List, dialectOf(conn));
    return conn.query(QStringLiteral("SELECT ") + kListColumns + QStringLiteral(" FROM SZLA") +
                          kCurrencyJoin + kModeJoin + kLinkedJoin + QStringLiteral(" WHERE ") + kListed +
                          QStringLiteral(" AND ") + c.sql + QStringLiteral(" ORDER BY ") +
                          listOrder(conn.dialect(), f.sortColumn),
                      c.values);
}

// Read a part at a time, the listed invoices' keys are put in the list's order first (over the
// fulfilment dates from the index that carries the order and the usual filters), and each key's
// invoice is read with its currency, payment mode and linked invoice as its row is handed out:
// the first screen does not wait for the whole span's rows. The invoices' own filters are the
// keys'; the currency and payment mode only leave rows out, which keeps the order. On the
// embedded database the keys are the outer loop of the join (CROSS JOIN), on the server each key
// reads its invoice by a lateral join; both hand the rows over in the keys' order. The rows equal
// registerList()'s.
std::shared_ptr<db::RowCursor> registerListRows(db::Connection& conn, const RegisterFilter& f) {
    const Condition c = registerCondition(f, ConditionUse::List, dialectOf(conn));
    const bool pg = conn.backend() == db::Backend::PostgreSQL;
    const QString keys = QStringLiteral("(SELECT SZLA.AZON AS K FROM SZLA") + orderJoins(f.sortColumn) +
                         QStringLiteral(" WHERE SUBSTR(SZLA.GEP, 1, 1) <> '$' AND ") + c.sql +
                         QStringLiteral(" ORDER BY ") + listOrder(conn.dialect(), f.sortColumn) +
                         (pg ? QStringLiteral(" OFFSET 0) W") : QStringLiteral(" LIMIT -1) W"));
    const QString invoice = QStringLiteral(" FROM SZLA") + kCurrencyJoin + kModeJoin + kLinkedJoin;
    const QString sql = pg ? QStringLiteral("SELECT I.* FROM ") + keys +
                                 QStringLiteral(" CROSS JOIN LATERAL (SELECT ") + kListColumns + invoice +
                                 QStringLiteral(" WHERE SZLA.AZON = W.K AND ") + kListed +
                                 QStringLiteral(" OFFSET 0) I")
                           : QStringLiteral("SELECT ") + kListColumns + QStringLiteral(" FROM ") + keys +
                                 QStringLiteral(" CROSS JOIN SZLA") + kCurrencyJoin + kModeJoin +
                                 kLinkedJoin + QStringLiteral(" WHERE SZLA.AZON = W.K AND ") + kListed;
    return std::make_shared<db::RowCursor>(conn, sql, c.values);
}

db::ResultSet registerLines(db::Connection& conn, int invoice) {
    return conn.query(
        QStringLiteral(
            "SELECT SZLASOR.NERT, SZLASOR.MEGN, SZLASOR.AR, SZLASOR.MENNY, szotar.NEV, SZ1.NEV AS SZ1NEV "
            "FROM SZLASOR JOIN szotar ON SZLASOR.ME = szotar.AZON JOIN szotar SZ1 ON SZLASOR.AFA = "
            "SZ1.AZON WHERE SZLASOR.SZLA = ?"),
        {invoice});
}

TurnoverSummary turnoverSummary(db::Connection& conn, const RegisterFilter& f) {
    const Condition c = registerCondition(f, ConditionUse::Summary, dialectOf(conn));
    TurnoverSummary s;
    // NemTelj: the gross of the rate's lines on invoices not settled; NOSSZ in home units line by line
    s.vat = conn.query(
        QStringLiteral(
            "SELECT MIN(szotar.NEV) AS NEV, SUM(SZLASOR.AERT) AS AOSSZ, "
            "SUM(ROUND(CAST(SZLASOR.NERT * COALESCE(SZLA.ARFOLYAM, 1) AS NUMERIC))) AS NOSSZ, "
            "SUM(CASE WHEN COALESCE(SZLA.TELJ, 0) = 0 THEN SZLASOR.NERT + SZLASOR.AERT ELSE 0 END) "
            "AS NemTelj, COUNT(SZLASOR.AERT) AS AME") +
            kSummaryFrom + c.sql + QStringLiteral(" GROUP BY SZLASOR.AFA ORDER BY SZLASOR.AFA"),
        c.values);
    for (int r = 0; r < s.vat.recordCount(); ++r) {
        s.vatTotal += s.vat.at(r, 1).toDouble();
        s.netTotal += s.vat.at(r, 2).toDouble();
        s.outstanding += s.vat.at(r, 3).toDouble();
    }
    // the editor leaves STATUSZ NULL on an invoice never credited: it counts as 0
    const db::ResultSet inv = conn.query(
        QStringLiteral(
            "SELECT COUNT(SZLASOR.AERT), SUM(SZLASOR.AERT), SUM(SZLASOR.NERT) + SUM(SZLASOR.AERT)") +
            kSummaryFrom + QStringLiteral("COALESCE(SZLA.STATUSZ, 0) = 0 AND ") + c.sql,
        c.values);
    s.invoiceLines = inv.at(0, 0).toInt();
    s.invoiceVat = sumOrNone(inv.at(0, 1));
    s.invoiceGross = sumOrNone(inv.at(0, 2));
    const db::ResultSet cred = conn.query(
        QStringLiteral(
            "SELECT COUNT(SZLASOR.AERT), SUM(SZLASOR.AERT), SUM(SZLASOR.NERT) + SUM(SZLASOR.AERT)") +
            kSummaryFrom + QStringLiteral("SZLA.SZLATIP = 1 AND ") + c.sql,
        c.values);
    s.creditLines = cred.at(0, 0).toInt();
    s.creditVat = sumOrNone(cred.at(0, 1));
    s.creditGross = sumOrNone(cred.at(0, 2));
    return s;
}

db::ResultSet registerPartners(db::Connection& conn, const RegisterFilter& f, bool loading) {
    Condition c;
    if (loading) {
        c.sql = QStringLiteral("SZLA.SZTELJ > ? AND SZLA.SZTELJ < ?");
        c.values = {f.from, f.to};
    } else {
        c = registerCondition(f, ConditionUse::Partners, dialectOf(conn));
    }
    return conn.query(QStringLiteral("SELECT PNEV AS BIZTNEVE, PARTNER AS ujKod FROM SZLA WHERE ") + c.sql +
                          QStringLiteral(" GROUP BY PNEV, PARTNER ORDER BY ") +
                          conn.dialect().orderByText(QStringLiteral("PNEV")),
                      c.values);
}

void storeSettlement(db::Connection& conn, int invoice, const std::optional<QDate>& date, double amount,
                     qint64 rowVersion) {
    // over the version listed: a settlement another workstation stored meanwhile is never overwritten
    const db::VersionedRow row{QStringLiteral("SZLA"),
                               {QStringLiteral("AZON")},
                               {invoice},
                               QStringLiteral("„%1” számla").arg(invoiceNumber(conn, invoice))};
    if (!date) {
        db::updateOverVersion(conn, row, QStringLiteral("KIEGY = NULL, TELJ = 0, BefizOsszeg = NULL"), {},
                              rowVersion);
        return;
    }
    db::updateOverVersion(conn, row, QStringLiteral("KIEGY = ?, TELJ = 1, BefizOsszeg = ?"), {*date, amount},
                          rowVersion);
}

std::optional<QString> numberBeforeCopyPrint(db::Connection& conn, int invoice, int kezdo,
                                             bool evenkentUjra) {
    db::JobTransaction tx(conn, kInvoiceEditingJob);
    const db::ResultSet row = conn.query(
        QStringLiteral(
            "SELECT SZLASZAM, SZLATIP, STATUSZ, SZKELT, VALUTA, ARFOLYAM FROM SZLA WHERE AZON = ?"),
        {invoice});
    if (row.recordCount() == 0 || !row.at(0, 0).toString().trimmed().isEmpty()) return std::nullopt;
    const int tip = row.at(0, 1).toInt();
    const double rate = row.at(0, 5).isNull() ? 1.0 : row.at(0, 5).toDouble();
    recomputeHomeValues(conn, invoice, row.at(0, 4).toInt(), rate);
    const InvoiceTotals t = invoiceTotals(conn, invoice);
    conn.execute(QStringLiteral("UPDATE SZLA SET NERT = ?, AFA = ?, BERT = ?, KOVETEL = ?, %1 WHERE AZON = ?")
                     .arg(db::rowVersionBump()),
                 {t.nert, t.aert, t.nert + t.aert, t.alapNert + t.alapAert, invoice});
    SzamlaszamKeres k;
    const QDate kelt = row.at(0, 3).toDate();
    k.ev = QString::number(kelt.isValid() ? kelt.year() : clock::today().year());
    k.szamla = invoice;
    k.sztornozott = tip == 1 ? row.at(0, 2).toInt() : 0;
    k.kezdoSzam = kezdo;
    k.tomb = tip;
    k.evenkentUjra = evenkentUjra;
    const QString number = szamlaszamKioszt(conn, k);
    tx.commit();
    return number;
}

QString invoiceNumber(db::Connection& conn, int invoice) {
    return conn.scalar(QStringLiteral("SELECT SZLASZAM FROM SZLA WHERE AZON = ?"), {invoice}).toString();
}

}  // namespace kelvora::invoicing
