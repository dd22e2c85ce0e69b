/*
 * Supplies the rows and parameters of the invoice reports, codes 500 to 503. Registration ties
 * each code to a report file, the shared parameter names and a fill function. A fill turns the
 * parameter values into one SqlFilter, adds the filter's text and bound values to its own query,
 * and leaves the result in the ReportCase. The lists that give a row per invoice or per line hand
 * over a row cursor, while the grouped VAT summary is queried at once into a result set.
 */
#include "invoicing/invoicereports.h"

#include "db/connection.h"
#include "db/rowcursor.h"
#include "reports/reportcode.h"
#include "reports/sessionvalues.h"
#include "reports/sqlfilter.h"

namespace kelvora::invoicing {

namespace {

using reports::ReportCase;
using reports::ReportParameters;
using reports::SqlFilter;

// invoiceFilter reads these same names one by one, so a parameter renamed here must be renamed
// there too.
const QStringList kInvoiceFields = {QStringLiteral("TxtD0"), QStringLiteral("TxtD1"),
                                    QStringLiteral("cmbPartner")};

// The print-parameter window's choice as a structured filter: performance date from `TxtD0` to
// `TxtD1` (both included), and the partner `cmbPartner` when an insurer is chosen.
SqlFilter invoiceFilter(const ReportParameters& r) {
    // Each criterion is added only when its value is usable, so an invalid date leaves that end of
    // the range open. With only `TxtD1` set to 2024-03-31 the filter holds the single condition
    // SZTELJ <= 2024-03-31 and one bound value.
    SqlFilter f;
    const QDate from = reports::dateArg(r.value(QStringLiteral("TxtD0"))),
                to = reports::dateArg(r.value(QStringLiteral("TxtD1")));
    if (from.isValid()) f.add(QStringLiteral("SZLA.SZTELJ >= ?"), {from});
    if (to.isValid()) f.add(QStringLiteral("SZLA.SZTELJ <= ?"), {to});
    const int partner = r.choice(QStringLiteral("cmbPartner"));
    // A choice of zero or below adds no condition, so the partners are then not told apart.
    if (partner > 0) f.add(QStringLiteral("SZLA.PARTNER = ?"), {partner});
    return f;
}

// 500 lists the open invoices, 501 those not settled.
void invoiceList(db::Connection& conn, const ReportParameters& r, ReportCase& w) {
    SqlFilter f = invoiceFilter(r);
    // A comparison with NULL is never true in SQL, so rows without a STATUSZ need their own branch
    // to be kept beside those with 0.
    f.add(QStringLiteral("(SZLA.STATUSZ = 0 OR SZLA.STATUSZ IS NULL)"));
    // The two codes differ only here: a row with TELJ = 1 is in 500 and missing from 501, and a
    // row with NULL is in both.
    f.add(w.code == 500 ? QStringLiteral("(SZLA.TELJ >= 0 OR SZLA.TELJ IS NULL)")
                        : QStringLiteral("(SZLA.TELJ <> 1 OR SZLA.TELJ IS NULL)"));
    // the list needs no row before it lays it out: its first pages come from its first rows
    w.mainRows = std::make_shared<db::RowCursor>(
        conn,
        QStringLiteral("SELECT SZLA.PARTNER AS partner, SZLA.PNEV AS pnev, SZLA.SZLASZAM AS szlaszam, "
                       "SZLA.SZTELJ AS sztelj, SZLA.FIZHAT AS fizhat, SZLA.NERT AS nert, SZLA.AFA AS "
                       "afa, SZLA.BERT AS bert, SZLA.KOVETEL AS kovetel, szotar.KOD AS kod, SZLA.TELJ "
                       "AS telj FROM SZLA LEFT JOIN szotar ON szotar.AZON = SZLA.VALUTA AND "
                       "szotar.TKOD = '5'") +
            f.where() + QStringLiteral(" ORDER BY SZLA.SZLASZAM"),
        f.values());
    w.mainAssigned = true;
    // Codes 500 and 501 share one report file, so this flag is what tells it which list it prints:
    // true for 500, false for 501.
    w.parameters.insert(1, w.code == 500);
    w.companyFormulas = true;
}

// Sums the home-currency net and VAT of the lines by the name of the VAT rate, so two rates of the
// same name share a row. The inner joins leave out lines whose rate is not in szotar. STATUSZ and
// TELJ are not tested, unlike in invoiceList.
void vatSummary(db::Connection& conn, const ReportParameters& r, ReportCase& w) {
    const SqlFilter f = invoiceFilter(r);
    w.main = conn.query(
        QStringLiteral("SELECT szotar.NEV AS nev, SUM(SZLASOR.ALAPNERT) AS onert, SUM(SZLASOR.ALAPAERT) "
                       "AS oafa FROM SZLASOR JOIN szotar ON szotar.AZON = SZLASOR.AFA JOIN SZLA ON "
                       "SZLA.AZON = SZLASOR.SZLA") +
            f.where() + QStringLiteral(" GROUP BY szotar.NEV ORDER BY ") +
            conn.dialect().orderByText(QStringLiteral("szotar.NEV")),
        f.values());
    w.mainAssigned = true;
    w.parameters.insert(1, QString());
    // The registration of 502 declares this value under the same key; the two must stay in step.
    w.parameters.insert(2, r.text(reports::kInvoiceTextValue));
}

// The invoice's own amounts repeat on each of its lines: an invoice with three lines gives three
// rows that all carry its full NERT, so only alapnert and alapaert can be added up over rows. The
// left joins keep a line whose currency or VAT rate is not in szotar.
void vatDetails(db::Connection& conn, const ReportParameters& r, ReportCase& w) {
    const SqlFilter f = invoiceFilter(r);
    // a row per invoice line: the first pages come from the first rows
    w.mainRows = std::make_shared<db::RowCursor>(
        conn,
        QStringLiteral("SELECT SZLA.PARTNER AS partner, SZLA.PNEV AS pnev, SZLA.SZLASZAM AS szlaszam, "
                       "SZLA.SZTELJ AS sztelj, SZLA.FIZHAT AS fizhat, SZLA.NERT AS nert, SZLA.AFA AS "
                       "afa, SZLA.BERT AS bert, SZLA.KOVETEL AS kovetel, szotar.KOD AS kod, SZLA.TELJ "
                       "AS telj, sz1.NEV AS afanev, SZLASOR.ALAPNERT AS alapnert, SZLASOR.ALAPAERT AS "
                       "alapaert FROM SZLASOR JOIN SZLA ON SZLA.AZON = SZLASOR.SZLA LEFT JOIN szotar "
                       "ON szotar.AZON = SZLA.VALUTA LEFT JOIN szotar sz1 ON sz1.AZON = SZLASOR.AFA") +
            f.where() + QStringLiteral(" ORDER BY SZLA.SZLASZAM"),
        f.values());
    w.mainAssigned = true;
}

}  // namespace

void registerInvoiceReports() {
    // Later calls return at once, so a code is not registered twice through this function.
    static bool done = false;
    if (done) return;
    done = true;
    for (int code : {500, 501})
        reports::registerReportCode({.code = code,
                                     .files = {QStringLiteral("CRepSzlak")},
                                     .parameters = kInvoiceFields,
                                     .fill = invoiceList,
                                     .formulas = false});
    reports::registerReportCode({.code = 502,
                                 .files = {QStringLiteral("CRepSzlaAFA")},
                                 .parameters = kInvoiceFields,
                                 .values = {{reports::kInvoiceTextValue, QMetaType::QString}},
                                 .fill = vatSummary,
                                 .formulas = false});
    reports::registerReportCode({.code = 503,
                                 .files = {QStringLiteral("CRepSzlakAFAR")},
                                 .parameters = kInvoiceFields,
                                 .fill = vatDetails,
                                 .formulas = false});
}

}  // namespace kelvora::invoicing
