/*
 * Holds the SQL and conversions by which notices are read, tied to document lines and turned into
 * invoice lines and totals. The column order of noticeSelect is what noticeOf relies on; the
 * notices then become invoice lines, and once those have keys, takeNotices links the two and
 * totalInvoices sums them. Nothing here opens a transaction, so the caller's must cover all the
 * steps.
 */
#include "invoicing/notices/noticerows.h"

#include "common/rules/legacy.h"
#include "db/claim.h"
#include "db/connection.h"
#include "db/dberror.h"
#include "db/rowversion.h"

#include <QStringList>

namespace kelvora::invoicing::notices {

namespace {
// Accepts a date, a timestamp or text. Null and unreadable text both give an invalid QDate, so
// callers have to test isValid().
QDate dateOf(const QVariant& v) {
    if (v.isNull()) return QDate();
    if (v.typeId() == QMetaType::QDate) return v.toDate();
    if (v.typeId() == QMetaType::QDateTime) return v.toDateTime().date();
    return legacy::parseDate(v.toString()).value_or(QDate());
}

QString placeholders(int n) {
    QStringList marks;
    for (int i = 0; i < n; ++i) marks << QStringLiteral("?");
    return marks.join(QLatin1Char(','));
}

// Each claim statement takes this many notices (three values each).
constexpr int kNoticesPerStatement = 300;
// Each totals statement sums the lines of this many invoices.
constexpr int kInvoicesPerStatement = 500;
}  // namespace

QString unissued(const QString& alias) {
    return QStringLiteral("COALESCE(%1DE_CSEKK, %1DE_SZLA) IS NULL").arg(alias);
}

// The second argument puts a literal %1 where %2 stood, so that the caller's own arg() can fill in
// the condition. Both marks are replaced in one pass, which keeps the new %1 from being taken for
// the extra columns.
QString noticeSelect(const QString& more) {
    return QStringLiteral(
               "SELECT D.DE_ID, D.DE_SZERZID, D.DE_KEZD, D.DE_VEG, D.DE_OSSZEG, S.BIZTOSIT, S.MODOZAT, "
               "S.RENDSZAM, S.SZERZODO%1 FROM d_dijeloiras D INNER JOIN szerzek S ON D.DE_SZERZID = "
               "S.\"Szerződéssorszám\" WHERE %2 AND (D.de_storno IS NULL OR D.de_storno <> 1)")
        .arg(more.isEmpty() ? QString() : QStringLiteral(", ") + more, QStringLiteral("%1"));
}

Notice noticeOf(const QVector<QVariant>& row) {
    Notice n;
    n.deId = row.at(0).toInt();
    n.contract = row.at(1).toInt();
    n.start = dateOf(row.at(2));
    n.end = dateOf(row.at(3));
    n.amount = row.at(4);
    n.insurer = row.at(5);
    n.mode = row.at(6);
    n.plate = row.at(7).toString();
    return n;
}

void takeNotices(db::Connection& conn, const QString& kindColumn, int kind, const QString& column,
                 const QList<QPair<int, int>>& noticeAndLine) {
    for (int at = 0; at < noticeAndLine.size(); at += kNoticesPerStatement) {
        const QList<QPair<int, int>> part = noticeAndLine.mid(at, kNoticesPerStatement);
        QString cases;
        // The values must follow the marks in the statement: the kind, the notice and line pairs
        // of the CASE, then the notices of the IN list. A full part binds 1 + 600 + 300 = 901
        // values.
        QVariantList values{kind};
        for (const auto& [deId, line] : part) {
            cases += QStringLiteral(" WHEN ? THEN CAST(? AS INTEGER)");
            values << deId << line;
        }
        for (const auto& nl : part) values << nl.first;
        const int n = conn.execute(
            QStringLiteral(
                "UPDATE d_dijeloiras SET %1 = ?, %2 = CASE DE_ID%3 END, %6 WHERE DE_ID IN (%4) AND %5")
                .arg(kindColumn, column, cases, placeholders(int(part.size())), unissued(),
                     db::rowVersionBump()),
            values);
        // 299 rows changed for 300 notices means that one was no longer unissued. A notice listed
        // twice in a part fails the same way. Parts already written are undone only by the
        // caller's rollback.
        if (n != int(part.size())) throw db::DbError(db::claimLostText());
    }
}

void totalInvoices(db::Connection& conn, const QList<int>& invoices, bool lines) {
    for (int at = 0; at < invoices.size(); at += kInvoicesPerStatement) {
        const QList<int> part = invoices.mid(at, kInvoicesPerStatement);
        QVariantList keys;
        for (int s : part) keys << s;
        const QString in = placeholders(int(part.size()));
        // The base amounts are set first because KOVETEL below is summed from them.
        if (lines)
            conn.execute(
                QStringLiteral("UPDATE SZLASOR SET ALAPNERT = NERT, ALAPAERT = AERT WHERE SZLA IN (%1)")
                    .arg(in),
                keys);
        conn.execute(
            QStringLiteral(
                "UPDATE SZLA SET NERT = (SELECT COALESCE(SUM(L.NERT), 0) FROM SZLASOR L WHERE L.SZLA = "
                "SZLA.AZON), AFA = (SELECT COALESCE(SUM(L.AERT), 0) FROM SZLASOR L WHERE L.SZLA = "
                "SZLA.AZON), BERT = (SELECT COALESCE(SUM(L.NERT), 0) + COALESCE(SUM(L.AERT), 0) FROM "
                "SZLASOR L WHERE L.SZLA = SZLA.AZON), KOVETEL = (SELECT COALESCE(SUM(L.ALAPAERT + "
                "L.ALAPNERT), 0) FROM SZLASOR L WHERE L.SZLA = SZLA.AZON), %2 WHERE AZON IN (%1)")
                .arg(in, db::rowVersionBump()),
            keys);
    }
}

std::optional<Refusal> readInvoiceDefaults(db::Connection& conn, db::ResultSet& ceg, db::ResultSet& cikk) {
    ceg = conn.query(
        QStringLiteral("SELECT EUADOSZAM, VALUTA, PNZ, DEF_NYELV, DEF_BANKSZLA, DEF_FIZHAT, KEZDO FROM CEG"));
    if (ceg.recordCount() == 0) return Refusal{QStringLiteral("Cégadatok nincsenek megadva!"), QString()};
    // Only row 0 is used later, so among several articles of tipus 1 the one with the lowest AZON
    // is invoiced.
    cikk = conn.query(
        QStringLiteral("SELECT AZON, MEGN, ME, SZJ, AFA FROM d_cikk WHERE tipus = 1 ORDER BY AZON"));
    if (cikk.recordCount() == 0)
        return Refusal{QStringLiteral("A cikktörzsben nincs díjelőírás típusú cikk, számla nem készült."),
                       QString()};
    return std::nullopt;
}

int currencyOf(const db::ResultSet& ceg) {
    return ceg.at(0, 1).isNull() ? 0 : ceg.at(0, 1).toInt();
}

// Needs a successful readInvoiceDefaults, as it reads row 0 of the article. issueInvoice pairs
// line i with notice i, so the order must not change.
QList<NewInvoiceLine> invoiceLinesOf(const db::ResultSet& cikk, const QList<Notice>& notices) {
    QList<NewInvoiceLine> lines;
    lines.reserve(notices.size());
    for (const Notice& n : notices) {
        NewInvoiceLine l;
        SzamlaTetelRekord& t = l.tetel;
        t.MEGN = cikk.at(0, 1).toString();
        t.ME = cikk.at(0, 2).toInt();
        t.VTSZ = cikk.at(0, 3).toString();
        t.AFA = cikk.at(0, 4).toInt();
        t.CIKKSZ = cikk.at(0, 0).toInt();
        // A null amount becomes a price of 0.
        t.AR = n.amount.toDouble();
        t.MENNY = 1;
        t.SZS_DIJELOLEG = n.deId;
        l.szerzodes = n.contract;
        lines << l;
    }
    return lines;
}

}  // namespace kelvora::invoicing::notices
