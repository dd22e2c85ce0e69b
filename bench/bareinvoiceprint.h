/*
 * Stores, numbers and paints one invoice in a straight sequence. Two separate write transactions
 * come first, one for the totals and one for the number, and each claims the invoice row by a
 * condition in its UPDATE; a missed claim ends the process. The form's rows are read only after
 * both commits, so the copies show the stored totals and the new number. FormPainter then turns
 * millimetre places into device units and paints one page per copy, and the caller gets back the
 * row version left by the second update.
 */
#pragma once

// The invoice print button's work written by hand, which the invoicing benchmark compares the
// print with: the totals stored over the version the editor read, the invoice numbered from its
// block, the invoice read with its payment mode, currency and bank, its lines and its VAT summary,
// and each copy painted as the invoice form lays it out, on the same kind of device.

#include "common/rules/amountwords.h"
#include "db/claim.h"
#include "db/connection.h"
#include "reports/reportdata.h"
#include "reports/reportlayout.h"

#include <QDate>
#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>
#include <cmath>

namespace kelvora::bench {

namespace bareprint {

// A text of the form: its place and width in millimetres, its size in points, bold, right-aligned.
struct Place {
    // y is the top of a box 0.55 mm high per point of size, in which the text is centred. width
    // counts only for right-aligned text, which ends at x + width; a left-aligned text that is too
    // long is neither wrapped nor cut.
    double x, y, width, size;
    bool bold = false, right = false;
};

// Holds an active painter on the device for its whole life, so the device must outlive it and the
// page is finished only when this object goes.
class FormPainter {
  public:
    explicit FormPainter(QPagedPaintDevice& device) : device_(device), p_(&device) {
        // Device units per millimetre: at 1200 dpi, 1200 / 25.4 is about 47.2. The horizontal
        // resolution serves y as well, so the device needs the same resolution both ways.
        ppm_ = device.logicalDpiX() / 25.4;
    }
    QPainter& painter() { return p_; }

    void text(const Place& at, const QString& t) {
        if (t.isEmpty()) return;
        const QFont f = reports::reportFont({at.size, at.bold});
        p_.setFont(f);
        // Measured for the device, not the screen, so that the advance is in the units the text is
        // painted in.
        const QFontMetricsF fm(f, &device_);
        const double height = at.size * 0.55 * ppm_;
        const double advance = fm.horizontalAdvance(t);
        // The right edge less the text's own length: a place at 130 with width 65 ends its text at
        // 195 mm, however long the text is.
        const double x = at.right ? (at.x + at.width) * ppm_ - advance : at.x * ppm_;
        // drawText takes the baseline, not the top. From the box's middle it lies half of ascent
        // minus descent lower: with 80 and 20 that is 30 units, so the text reaches 50 above the
        // middle and 50 below.
        p_.drawText(QPointF(x, at.y * ppm_ + height / 2 + (fm.ascent() - fm.descent()) / 2), t);
    }

  private:
    QPagedPaintDevice& device_;
    QPainter p_;
    double ppm_ = 1;
};

}  // namespace bareprint

// The print of `invoice` (an unnumbered invoice of `partner` at `version`) by hand into `device`;
// gives the invoice's new version. `lock` is the editing job's lock key on PostgreSQL.
inline qint64 bareInvoicePrint(db::Connection& c, int invoice, int partner, qint64 version, qint64 lock,
                               QPagedPaintDevice& device) {
    using bareprint::Place;
    const bool pg = c.dialect().isPostgres();
    // the totals, the partner's balance over his other invoices, stored over the version read
    c.beginWrite();
    // A transaction-level lock, which PostgreSQL releases by itself at the commit below; the
    // numbering transaction runs without it.
    if (pg) c.execute(QStringLiteral("SELECT pg_advisory_xact_lock(?)"), {lock});
    const db::ResultSet sums =
        c.query(QStringLiteral(
                    "SELECT SUM(NERT), SUM(AERT), SUM(ALAPNERT) + SUM(ALAPAERT) FROM SZLASOR WHERE SZLA = ?"),
                {invoice});
    // A missing rate counts as 1 and a missing payment as 0: 12,700 with 2,700 paid adds 10,000.
    // The invoice itself is left out, and a partner with no other invoice gives NULL, stored as 0.
    const QVariant balance = c.scalar(
        QStringLiteral("SELECT SUM(COALESCE(BERT, 0) * COALESCE(ARFOLYAM, 1) - COALESCE(BefizOsszeg, 0)) "
                       "FROM SZLA WHERE PARTNER = ? AND AZON <> ? AND SZKELT > ?"),
        {partner, invoice, QDate(2010, 1, 1)});
    const double nert = sums.at(0, 0).toDouble(), aert = sums.at(0, 1).toDouble();
    // The row is matched by the version the editor read, so a change made since then matches
    // nothing and returns no row. The balance is rounded to two decimals: 1234.567 is stored as
    // 1234.57.
    const db::ResultSet stored =
        c.query(QStringLiteral(
                    "UPDATE SZLA SET NERT = ?, AFA = ?, BERT = ?, KOVETEL = ?, MELL = ' ', Folyamatos = 0, "
                    "Egyenleg = ?, row_version = row_version + 1 WHERE AZON = ? AND row_version = ? "
                    "RETURNING row_version"),
                {nert, aert, nert + aert, sums.at(0, 2).toDouble(),
                 std::round(balance.toDouble() * 100) / 100, invoice, version});
    if (stored.recordCount() != 1) qFatal("the bare print lost its claim");
    c.commit();
    // the next number of the year's block, written on the invoice
    c.beginWrite();
    const QString year = QString::number(QDate::currentDate().year());
    // Raising and reading the counter in one statement keeps two prints from getting the same
    // number. It shares its transaction with the invoice's update, so a number is used up only if
    // it is also written on the invoice.
    const qint64 n = c.scalar(QStringLiteral("UPDATE SZLATOMB SET SZLASZAM = SZLASZAM + 1 WHERE EV = ? AND "
                                             "SZLATOMB = 0 RETURNING SZLASZAM"),
                              {year})
                         .toLongLong();
    // Padded with zeros to five digits: 42 in 2026 gives SZ/2026/00042. A longer number keeps all
    // its digits.
    const QString number = QStringLiteral("SZ/%1/%2").arg(year).arg(n, 5, 10, QLatin1Char('0'));
    // Only an invoice still without a number is matched, so a numbered one can't get a second
    // number.
    const db::ResultSet numbered =
        c.query(QStringLiteral(
                    "UPDATE SZLA SET SZLASZAM = ?, GEP = '1', row_version = row_version + 1 WHERE AZON = ? "
                    "AND SZLASZAM IS NULL RETURNING row_version"),
                {number, invoice});
    if (numbered.recordCount() != 1) qFatal("the bare print found the invoice numbered");
    c.commit();
    // what the form shows
    const db::ResultSet ceg =
        c.query(QStringLiteral("SELECT NEV, IRSZ, VAROS, CIM, ADOSZAM, SZLPLD, PNZ FROM CEG LIMIT 1"));
    // The payment mode is an inner join, so the head row exists only if FIZMOD is found in szotar;
    // a missing bank account or partner just leaves its field empty.
    const db::ResultSet head = c.query(
        QStringLiteral("SELECT SZLA.SZLASZAM, SZLA.PCIM, SZLA.SZKELT, SZLA.SZTELJ, SZLA.FIZHAT, FM.NEV, "
                       "SZLA.BERT, SZLA.MEGJ, BA.BSZLASZ, B.ADOSZAM FROM SZLA JOIN szotar FM ON FM.AZON = "
                       "SZLA.FIZMOD LEFT JOIN bankszla BA ON BA.AZON = SZLA.BANKSZLA LEFT JOIN biztosit B ON "
                       "B.BiztKod = SZLA.PARTNER WHERE SZLA.AZON = ?"),
        {invoice});
    const db::ResultSet lines = c.query(
        QStringLiteral("SELECT MEGN, MENNY, AR, NERT, AERT, BERT FROM SZLASOR WHERE SZLA = ? ORDER BY AZON"),
        {invoice});
    // Lines are grouped by the rate's name, not its key, so rates with the same name share one
    // row.
    const db::ResultSet vat =
        c.query(QStringLiteral("SELECT AF.NEV, SUM(ALAPNERT), SUM(ALAPAERT), SUM(ALAPNERT) + SUM(ALAPAERT) "
                               "FROM SZLASOR JOIN szotar AF ON AF.AZON = SZLASOR.AFA WHERE SZLA = ? GROUP "
                               "BY AF.NEV ORDER BY AF.NEV"),
                {invoice});
    // Cells are taken by position, so the column numbers below depend on the order in each SELECT;
    // a new column belongs at the end.
    const auto v = [](const db::ResultSet& rs, int r, int col, const QString& pattern = QString()) {
        return reports::reportValueText(rs.at(r, col), pattern);
    };
    const QString money = QStringLiteral("#,##0 Ft");
    const QString currency = v(ceg, 0, 6);
    // Zero, a negative count or NULL means 2 copies, and more than 9 are cut to 9.
    const int copies = ceg.at(0, 5).toInt() > 0 ? qMin(ceg.at(0, 5).toInt(), 9) : 2;
    bareprint::FormPainter form(device);
    for (int copy = 1; copy <= copies; ++copy) {
        // The painter already starts on the first page, so 3 copies need only 2 page breaks.
        if (copy > 1) device.newPage();
        form.text({15, 12, 110, 12, true}, v(ceg, 0, 0));
        form.text({15, 18, 110, 9},
                  v(ceg, 0, 1) + QLatin1Char(' ') + v(ceg, 0, 2) + QStringLiteral(", ") + v(ceg, 0, 3));
        form.text({15, 23, 110, 9}, QStringLiteral("Adószám: ") + v(ceg, 0, 4));
        form.text({15, 28, 110, 9}, QStringLiteral("Bankszámla: ") + v(head, 0, 8));
        form.text({130, 12, 65, 16, true, true}, QStringLiteral("SZÁMLA"));
        form.text({120, 20, 75, 10, true, true}, QStringLiteral("Számlaszám: ") + v(head, 0, 0));
        form.text({120, 26, 75, 9, false, true}, QStringLiteral("%1. példány").arg(copy));
        form.text({15, 40, 110, 10}, QStringLiteral("Vevő: ") + v(head, 0, 1));
        form.text({15, 46, 110, 9}, QStringLiteral("Adószám: ") + v(head, 0, 9));
        form.text({15, 56, 60, 9}, QStringLiteral("Kelt: ") + v(head, 0, 2));
        form.text({75, 56, 60, 9}, QStringLiteral("Teljesítés: ") + v(head, 0, 3));
        form.text({135, 56, 60, 9}, QStringLiteral("Fizetési határidő: ") + v(head, 0, 4));
        form.text({15, 61, 120, 9}, QStringLiteral("Fizetési mód: ") + v(head, 0, 5));
        // the lines as far as the page holds them, under their headings
        const double widths[] = {70, 15, 25, 25, 20, 25};
        const char* const headings[] = {"Megnevezés", "Menny.", "Egységár", "Nettó", "ÁFA", "Bruttó"};
        // Runs parallel to widths, headings and the columns of the lines query: six entries each,
        // in the same order.
        const QString patterns[] = {QString(), QStringLiteral("0.##"), money, money, money, money};
        double x = 15, y = 70;
        for (int col = 0; col < 6; ++col) {
            // The 1 mm taken off keeps neighbours apart: the second column spans 85 to 99 and the
            // third starts at 100. Only the first column is left-aligned.
            form.text({x, y, widths[col] - 1, 8, true, col > 0}, QString::fromUtf8(headings[col]));
            x += widths[col];
        }
        for (int r = 0; r < lines.recordCount() && y + 10 <= 285; ++r) {
            // Moved on before painting, so the first line stands at 75 mm, under the headings at
            // 70.
            y += 5;
            x = 15;
            for (int col = 0; col < 6; ++col) {
                form.text({x, y, widths[col] - 1, 8, false, col > 0}, v(lines, r, col, patterns[col]));
                x += widths[col];
            }
        }
        form.text({60, 164, 80, 9, true}, QStringLiteral("ÁFA összesítő"));
        const double vatWidths[] = {30, 30, 25, 30};
        const char* const vatHeadings[] = {"ÁFA-kulcs", "Nettó", "ÁFA", "Bruttó"};
        x = 60;
        for (int col = 0; col < 4; ++col) {
            form.text({x, 170, vatWidths[col] - 1, 8, true, col > 0}, QString::fromUtf8(vatHeadings[col]));
            x += vatWidths[col];
        }
        for (int r = 0; r < vat.recordCount(); ++r) {
            x = 60;
            for (int col = 0; col < 4; ++col) {
                // The 175.0 makes the sum a double; an int computed from r would be a narrowing
                // conversion, which the braces reject.
                form.text({x, 175.0 + 5 * r, vatWidths[col] - 1, 8, false, col > 0},
                          v(vat, r, col, col > 0 ? money : QString()));
                x += vatWidths[col];
            }
        }
        form.text({15, 200, 180, 12, true}, QStringLiteral("Fizetendő: ") +
                                                v(head, 0, 6, QStringLiteral("#,##0,00")) + QLatin1Char(' ') +
                                                currency);
        // The words are made from the stored number, not from the formatted text above.
        form.text({15, 207, 180, 9}, OsszegBetuvelIr(head.at(0, 6).toDouble()));
        form.text({15, 214, 180, 9}, v(head, 0, 7));
    }
    // Both updates raised the version, so an invoice read at 7 comes back as 9 if nobody else
    // wrote in between.
    return numbered.at(0, 0).toLongLong();
}

}  // namespace kelvora::bench
