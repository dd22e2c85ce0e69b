#pragma once

// Invoice lines: every window that creates invoices stores its lines here, so that the unit price,
// net, VAT and gross amounts of a line are always worked out the same way.

#include "common/invoicing/invoicehandover.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>
#include <memory>

namespace kelvora::db {
class Connection;
class RowBatch;
}  // namespace kelvora::db

namespace kelvora::invoicing {

// The line as the caller fills it.
struct SzamlaTetelRekord {
    qint32 ME = 0;             // unit of measure (szotar.AZON)
    qint32 AFA = 0;            // VAT key (szotar.AZON of a row of kind 1)
    qint32 SZS_DIJELOLEG = 0;  // premium notice the line invoices, 0 when none
    qint32 AZON = 0;           // the line to update
    qint32 TETELSZAM = 0;      // written only when inserting
    qint32 SZERZ_SZLA = 0;     // contract commission invoice, 0 when none (written only when inserting)
    qint32 CIKKSZ = 0;         // article
    qint32 ugyint_tetel = 0;   // collected payment, 0 when none (written only when inserting)
    double AR = 0;             // unit price before conversion and rounding
    double MENNY = 0;          // quantity, stored unchanged
    QString MEGN;              // line description
    QString VTSZ;              // statistical (tariff) number
};

// The amounts of a line, each rounded from the rounded amount before it.
struct SzamlaTetelOsszegek {
    double AR = 0;
    double NERT = 0;
    double AERT = 0;
    double BERT = 0;
};

// The value rounded half away from zero to a multiple of 10^pozicio (-2 hundredths, 0 whole units,
// 1 tens). Position -32768 raises legacy::RuntimeError (overflow), as does a value that is not a
// finite number (a price divided by 0).
double ErtekKerekit(qint16 pozicio, double ertek);

// AR = R(szorzo * ar / oszto), NERT = R(AR * menny), AERT = R(afaKulcs / 100 * NERT),
// BERT = NERT + AERT (not rounded again); R rounds at `pozicio` by ErtekKerekit.
SzamlaTetelOsszegek szamlaTetelOsszegek(qint16 pozicio, double ar, double szorzo, double oszto, double menny,
                                        double afaKulcs);

// The rounding position of a currency: -(ERTEK of its szotar row, whole), or 0 (whole units) when
// the row does not exist or its ERTEK is empty.
qint16 valutaKerekitesiPozicio(db::Connection& conn, qint32 valuta);

// Stores a line of invoice `szamla` in SZLASOR and returns its key. Only line kinds 0 and 3 are
// stored; any other kind writes nothing and gives 0. A new line (`ujTetel`) gets the highest key of
// SZLASOR plus one (1 in an empty table), taken and inserted in one statement under a table lock,
// so two workstations never get the same key; `szerzodes` is its SZERZID (an invalid or null
// QVariant stores NULL). An existing line (the record's AZON) gets its description, unit,
// quantity, amounts, VAT key, premium notice, tariff number and article; its invoice, TETELSZAM,
// SZERZ_SZLA, SZERZID and ugyint_tetel stay. Throws db::DbError, with nothing written, for a VAT
// key that is not a row of kind 1 (or whose rate is empty) and for a failing statement;
// legacy::RuntimeError for a divisor of 0.
qint32 szamlaTetelMent(db::Connection& conn, quint8 tetelTipus, qint32 valuta, qint32 szamla,
                       const SzamlaTetelRekord& tetel, bool ujTetel, double szorzo, double oszto,
                       const QVariant& szerzodes);

// What the store of one line of an invoice reads before it writes, by one statement: the rounding
// position of the line's currency and the rate of its VAT key (as szamlaTetelMent reads them), and
// the invoice's number (empty for none). An unknown VAT key, or one without a rate, is kept in
// `hiba` and thrown as db::DbError by check().
struct TetelOlvasas {
    qint16 pozicio = 0;
    double afaKulcs = 0;
    QString szamlaszam;
    QString hiba;
    void check() const;
};
TetelOlvasas tetelOlvasas(db::Connection& conn, qint32 valuta, qint32 afa, qint32 szamla);

// szamlaTetelMent of a line of kind 0 (multiplier and divisor 1, no contract) from what
// tetelOlvasas read (checked first), the line's home-currency values (ALAPNERT, ALAPAERT) at
// `alapArfolyam` written in the same statement.
qint32 szamlaTetelMent(db::Connection& conn, const TetelOlvasas& olvasott, double alapArfolyam, qint32 szamla,
                       const SzamlaTetelRekord& tetel, bool ujTetel);

// An amount in home-currency whole units at the rate: its sign times |amount × rate| rounded half
// away from zero.
double alapErtek(double osszeg, double arfolyam);

// What a run of many invoices in one transaction reads once: the rounding position of each
// currency, the rate of each VAT key, and whether the transaction already holds the line table's
// lock, and the key its next line gets. Good for one transaction only.
struct InvoiceLineRates {
    InvoiceLineRates();
    ~InvoiceLineRates();
    InvoiceLineRates(const InvoiceLineRates&) = delete;
    InvoiceLineRates& operator=(const InvoiceLineRates&) = delete;
    QHash<qint32, qint16> rounding;
    QHash<qint32, double> vat;
    bool locked = false;
    qint32 nextKey = 0;                  // 0: read from the table at the next write
    std::unique_ptr<db::RowBatch> rows;  // the line table's writer, made on first use
    // The lines wait in `rows` for the caller to flush them (in the same transaction), so that
    // the lines of many invoices go in the same statements; they carry their base amounts
    // (ALAPNERT, ALAPAERT) equal to NERT and AERT.
    bool held = false;
};

// A new line with the contract it belongs to (SZERZID; a null QVariant stores NULL).
struct NewInvoiceLine {
    SzamlaTetelRekord tetel;
    QVariant szerzodes;
};

// Stores new lines of kind 0 of invoice `szamla` as szamlaTetelMent would one by one, in one
// statement: the amounts worked out the same way, the keys following the highest key of SZLASOR in
// the order of the list (returned in that order). The rates and the lock come from `rates` when it
// has them. The same errors as szamlaTetelMent, with nothing written.
QList<qint32> saveNewInvoiceLines(db::Connection& conn, qint32 valuta, qint32 szamla,
                                  const QList<NewInvoiceLine>& lines, double szorzo, double oszto,
                                  InvoiceLineRates& rates);

// The same on the main connection the window hands over.
qint32 SzamlaTetelMent(const InvoiceHandover& atadas, quint8 tetelTipus, qint32 valuta, qint32 szamla,
                       const SzamlaTetelRekord& tetel, bool ujTetel, double szorzo, double oszto,
                       const QVariant& szerzodes);

}  // namespace kelvora::invoicing
