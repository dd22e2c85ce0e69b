#pragma once

// Invoice numbering: an invoice is stored without a number while it is edited and receives the next
// number of its year and number block once, when it is first finalised or printed.

#include "common/invoicing/invoicehandover.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace kelvora::db {
class Connection;
}

namespace kelvora::invoicing {

// Everything one numbering needs.
struct SzamlaszamKeres {
    QString ev;                 // the invoice's year as text ("2014"; blanks around it are allowed)
    int szamla = 0;             // SZLA.AZON of the invoice to number
    int sztornozott = 0;        // SZLA.AZON of the invoice it cancels; > 0 only for a cancellation invoice
    int kezdoSzam = 0;          // CEG.KEZDO: the first number of a block without history (0 means 1)
    int tomb = 0;               // the number block: SZLA.SZLATIP (0 ordinary, 1 cancellation)
    bool evenkentUjra = false;  // the Brisel installation: every year starts again at kezdoSzam
};

// "SZ/2014/00042" for block 0, "ST/2014/00042" for any other block; a number of 100000 or more
// keeps all its digits.
QString szamlaszamSzoveg(int tomb, const QString& ev, qint64 szam);

// Takes the next number of the year and block and stamps it on the invoice (SZLASZAM, GEP "1",
// szlatomb); for a cancellation invoice it also links the cancelled invoice to it (its STATUSZ)
// and frees the premium notices that the cancellation invoice's lines refer to. Returns the number
// text stamped.
//
// The whole numbering is one transaction: the block row is advanced by an UPDATE as the first
// statement (the row lock on PostgreSQL, the database write lock on SQLite), so two workstations
// never take the same number; a year's first row is inserted with ON CONFLICT DO NOTHING and, when
// another workstation inserted it meanwhile, advanced instead. A failure rolls everything back, so
// no number is skipped.
//
// Throws db::DbError on a database failure, and with a Hungarian description (nothing changed)
// for a year text that is not a year, an invoice that does not exist and an invoice that already
// has a number.
QString szamlaszamKioszt(db::Connection& conn, const SzamlaszamKeres& keres);

// The next `darab` numbers of the year and block at once, as szamlaszamKioszt would take them one
// after the other (the same wrap past 99999, the same first number of a new year): their texts in
// order, for invoices made in the caller's transaction that are stored with them (SZLASZAM, GEP
// "1", szlatomb). The block row stays locked until the caller's transaction ends. `keres.szamla`
// and `keres.sztornozott` are not used. Throws db::DbError like szamlaszamKioszt.
QStringList szamlaszamokFoglal(db::Connection& conn, const SzamlaszamKeres& keres, int darab);

// Whether printing invoice `szamla` numbers it, and in which year and block: nothing for a reprint
// (`masolat`), for an invoice that does not exist (a collective print) and for one that has its
// number; otherwise its block (SZLATIP) in the year of its date, this year when it has none.
// `sztornozott` is the invoice it cancels, 0 or less for an ordinary one. The caller adds the
// company's starting number and hands the request to szamlaszamKioszt.
std::optional<SzamlaszamKeres> nyomtatasiSzamozas(db::Connection& conn, int szamla, int sztornozott,
                                                  bool masolat, bool evenkentUjra);

// The session form, on what the window hands over: the main connection; the year from
// SzamlaSzuroSzoveg, the invoice from SzamlaErtek4, the cancelled invoice from SzamlaErtek2; the
// Brisel switch. `kezdoSzam` is the company's KEZDO, `tomb` the invoice's SZLATIP.
QString SzamlaszamKioszt(const InvoiceHandover& atadas, qint32 kezdoSzam, qint32 tomb);

}  // namespace kelvora::invoicing
