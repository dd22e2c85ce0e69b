/*
 * Builds one invoice per active template: the buyer's open balance is added up from the invoices
 * already stored, the header is copied from szla_alap and the lines from szlasor_alap, and then
 * the number is issued. New keys are the highest stored AZON plus one, so the key locks must be
 * held before the first of them is worked out. The month helpers serve the line texts, whose
 * placeholders are filled from the run's own `today`.
 */
#include "invoicing/recurringinvoices.h"
#include "common/invoicing/buyeraddress.h"
#include "invoicing/invoicingjobs.h"

#include "common/invoicing/invoicenumbers.h"
#include "common/rules/samekey.h"
#include "common/rules/session.h"
#include "db/claim.h"
#include "db/connection.h"
#include "db/resultset.h"
#include "db/rowversion.h"
#include "masterdata/insurerkeylock.h"

namespace kelvora::invoicing {

namespace {

// A missing amount counts as zero, so a null BERT or BefizOsszeg adds nothing to the balance
// instead of stopping the run.
double amountOf(const QVariant& v) {
    return v.isNull() || !v.isValid() ? 0.0 : v.toDouble();
}
}  // namespace

// `day` must be a valid date: its month, 1 to 12, less one is the index into the names, and an
// invalid QDate has month 0.
QString monthText(const QDate& day) {
    static const char* const kMonths[] = {"január",     "február", "március",  "április",
                                          "május",      "június",  "július",   "augusztus",
                                          "szeptember", "október", "november", "december"};
    return QStringLiteral("(%1.%2)").arg(day.year()).arg(QString::fromUtf8(kMonths[day.month() - 1]));
}

// Works on a copy, since QString::replace changes its object. Month steps clamp the day and carry
// the year: for 31 January 2015 the next month is "(2015.február)" and the previous one
// "(2014.december)".
QString replaceMonthPlaceholders(const QString& megn, const QDate& today) {
    return QString(megn)
        .replace(QStringLiteral("{aktho}"), monthText(today))
        .replace(QStringLiteral("{kovetkezoho}"), monthText(today.addMonths(1)))
        .replace(QStringLiteral("{elozoho}"), monthText(today.addMonths(-1)));
}

RecurringRunResult runRecurringInvoices(db::Connection& conn, const QDate& today, const QString& cegKulcs,
                                        const std::function<void(int, int)>& progress) {
    RecurringRunResult out;
    db::JobTransaction tx(conn, kRecurringJob);
    // Asked for before any MAX(AZON) is read below: two writers that saw the same highest key
    // would both choose the same new one.
    masterdata::ujKulcsZarolas(conn, QStringLiteral("SZLA"));
    masterdata::ujKulcsZarolas(conn, QStringLiteral("SZLASOR"));
    // The left join keeps a template without an insurer in the list, so that it can be reported as
    // skipped. AZON settles the order among equal pnev values, and with it the order in which
    // numbers are issued.
    const db::ResultSet templates =
        conn.query(QStringLiteral("SELECT A.AZON, A.pnev, A.PARTNER, B.BiztNeve, B.LevCim, B.ADOSZAM FROM "
                                  "szla_alap A LEFT JOIN Biztosit B ON "
                                  "B.BiztKod = A.PARTNER WHERE A.aktiv = 1 ORDER BY ") +
                   conn.dialect().orderByText(QStringLiteral("A.pnev")) + QStringLiteral(", A.AZON"));
    const QVariant kezdo = conn.scalar(QStringLiteral("SELECT KEZDO FROM CEG"));
    for (int t = 0; t < templates.recordCount(); ++t) {
        // A skipped template makes no progress call, so the index the caller sees can jump, for
        // example from 2 to 4.
        if (templates.at(t, 3).isNull()) {
            out.skipped << templates.at(t, 1).toString();
            continue;
        }
        const QVariant partner = templates.at(t, 2);
        const db::ResultSet others = conn.query(
            QStringLiteral("SELECT BERT, ARFOLYAM, BefizOsszeg FROM SZLA WHERE PARTNER = ? AND SZKELT > ?"),
            {partner, QDate(2010, 1, 1)});
        // The balance is the sum of gross times exchange rate less the amount paid, a null rate
        // counting as 1: gross 100 at rate 300 with 10000 paid adds 20000. It is read before the
        // new invoice is inserted, which therefore stays out of its own balance.
        double egyenleg = 0;
        for (int r = 0; r < others.recordCount(); ++r)
            egyenleg +=
                amountOf(others.at(r, 0)) * (others.at(r, 1).isNull() ? 1.0 : amountOf(others.at(r, 1))) -
                amountOf(others.at(r, 2));
        // Read anew for each template, so it counts the invoice inserted in the previous round; an
        // empty table gives 1.
        const int n = conn.scalar(QStringLiteral("SELECT COALESCE(MAX(AZON), 0) + 1 FROM SZLA")).toInt();
        const QString pcim = insurerAddress(templates.at(t, 3).toString(), templates.at(t, 4).toString());
        // The six parameters after Folyamatos fill ADOSZAM to Egyenleg in column order. SZTELJ and
        // FIZHAT are both eight days on: a run on 28 January gives 5 February.
        conn.execute(
            QStringLiteral(
                "INSERT INTO SZLA (AZON, SZLATIP, BANKAZON, PARTNER, PNEV, PORSZAG, BANKSZLA, FIZMOD, TELJ, "
                "AFA, NERT, BERT, KOVETEL, STATUSZ, GEP, MEGJ, MELL, FF, SEUADOSZAM, PEUADOSZAM, VALUTA, "
                "ARFOLYAM, ugyint_batch, Folyamatos, ADOSZAM, SZKELT, SZTELJ, FIZHAT, PCIM, Egyenleg) "
                "SELECT ?, 0, BANKAZON, PARTNER, PNEV, PORSZAG, BANKSZLA, FIZMOD, TELJ, AFA, NERT, BERT, "
                "KOVETEL, STATUSZ, GEP, MEGJ, MELL, FF, SEUADOSZAM, PEUADOSZAM, VALUTA, ARFOLYAM, "
                "ugyint_batch, Folyamatos, ?, ?, ?, ?, ?, ? FROM szla_alap WHERE AZON = ?"),
            {n, templates.at(t, 5), today, today.addDays(8), today.addDays(8), pcim, egyenleg,
             templates.at(t, 0)});
        const db::ResultSet lines =
            conn.query(QStringLiteral("SELECT azon, MEGN FROM szlasor_alap WHERE szla = ? ORDER BY azon"),
                       {templates.at(t, 0)});
        // Read once per invoice, then counted up by row: with 500 as the highest key, three lines
        // get 501, 502 and 503, in the order of the template's lines.
        const int first =
            conn.scalar(QStringLiteral("SELECT COALESCE(MAX(AZON), 0) + 1 FROM SZLASOR")).toInt();
        for (int r = 0; r < lines.recordCount(); ++r)
            conn.execute(
                QStringLiteral(
                    "INSERT INTO SZLASOR (AZON, SZLA, MEGN, TETELSZAM, ME, MENNY, AR, AFA, AERT, NERT, BERT, "
                    "VTSZ, CIKKSZ, ALAPAERT, ALAPNERT, SZS_DIJELOLEG, SZERZ_SZLA, SZERZID, ugyint_tetel) "
                    "SELECT ?, ?, ?, TETELSZAM, ME, MENNY, AR, AFA, AERT, NERT, BERT, VTSZ, CIKKSZ, "
                    "ALAPAERT, ALAPNERT, SZS_DIJELOLEG, SZERZ_SZLA, SZERZID, ugyint_tetel FROM "
                    "szlasor_alap WHERE azon = ?"),
                {first + r, n, replaceMonthPlaceholders(lines.at(r, 1).toString(), today), lines.at(r, 0)});
        // Numbered like every other invoice: the next number of the year's invoice block.
        conn.execute(QStringLiteral("UPDATE SZLA SET SZLASZAM = NULL, GEP = '0', %1 WHERE AZON = ?")
                         .arg(db::rowVersionBump()),
                     {n});
        // The number is issued last, because the request names the invoice by its key and the row
        // must exist by then. A null KEZDO is passed as 0.
        SzamlaszamKeres k;
        k.ev = QString::number(today.year());
        k.szamla = n;
        k.kezdoSzam = kezdo.isNull() ? 0 : kezdo.toInt();
        k.evenkentUjra = isInstallation(cegKulcs, QStringLiteral("Brisel"));
        szamlaszamKioszt(conn, k);
        out.invoices << n;
        if (progress) progress(t + 1, templates.recordCount());
    }
    tx.commit();
    return out;
}

}  // namespace kelvora::invoicing
