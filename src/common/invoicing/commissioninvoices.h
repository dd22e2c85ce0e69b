#pragma once

#include "db/resultset.h"
#include "db/rowversion.h"

#include <QString>
#include <QVariant>
#include <optional>

namespace kelvora::db {
class Connection;
}

namespace kelvora::invoicing {

// The commission invoices of a contract (d_szerz_szlak): the boxes of the contract window's invoices
// tab as texts, their checks, the commission amount rule, and the statements behind the tab's
// buttons.

struct InvoiceFields {
    QString szlaszam, idoszaktol, idoszakig, osszeg, jutszaz, jutosszeg, arfolyam;
    int valuta = -1;  // item data of the currency chosen, -1 none
    int jvaluta = -1;
};

// The numeric value of a box: its longest leading number (a point as the separator), 0 when none.
double mezoErtek(const QString& szoveg);
// The rate box after a change: "1" when its value is 0 (also when empty).
QString arfolyamIgazit(const QString& arfolyam);
// rate x amount x percentage / 100, rounded to a whole number (halves to the even neighbour).
QString jutalekOsszeg(const QString& arfolyam, const QString& osszeg, const QString& jutszaz);

// The seven checks of OK, in their order; the first failing one's message.
std::optional<QString> szamlaEllenorzes(const InvoiceFields& m);
// The member of InvoiceFields the first failing check is about ("szlaszam", "idoszaktol",
// "idoszakig", "osszeg", "valuta", "jutszaz"; "" when every check passes).
QString szamlaHibasMezo(const InvoiceFields& m);

// The rows of a contract with the invoiced-and-storno balance (kszla), the currency code (kod),
// the cancelled row's invoice number (st) and the row's version, ordered by period start. Key -1
// finds none.
db::ResultSet szamlaSorok(db::Connection& conn, const QVariant& szerzodesKulcs);
// The brokerage's invoice lines of one row: szlaszam, szkelt, sztelj, bert.
db::ResultSet szamlaSzamlaSorai(db::Connection& conn, const QVariant& sorId);
// The mode's binding commission percentage proposed for a new row; empty when none.
QString modozatJutalekSzazalek(db::Connection& conn, int modKod);

// Inserts a row (`id` null) or updates the row `id`; a storno row (`stornozottId` not 0) stores
// its percentage, commission and rate negated and points to the row it cancels. Values are stored
// as typed (the invoice number as it stands). A change is stored only over the version the tab
// listed the row with (db::RowChanged, nothing stored, when another workstation stored or deleted
// it since). One transaction. Returns the row's id.
QVariant szamlaMentes(db::Connection& conn, const QVariant& szerzodesKulcs,
                      const db::Versioned<InvoiceFields>& m, const QVariant& id, qint32 stornozottId);
// The stored row as the row-version guard names it.
db::VersionedRow szamlaSorVerzio(const QVariant& id, const QString& szlaszam);
// A row can be cancelled when it is not itself a storno row and no storno row cancels it yet.
bool stornozhato(db::Connection& conn, const QVariant& sorId);
QString marStornozva();  // "A tétel már stornózva van!"
// Deletes a row that nothing refers to (no invoice line invoices it, no storno row cancels it);
// otherwise the message why not (szamlaTorolveUzenet() when another workstation deleted it
// meanwhile). One transaction.
std::optional<QString> szamlaTorles(db::Connection& conn, const QVariant& sorId);
QString szamlaTorolveUzenet();
QString szamlaTorlesKerdes();  // "Biztos, hogy törölni akarja a tételt?"

// Which invoice buttons are enabled in mode 0.
struct InvoiceButtons {
    bool uj = false, modosit = false, torol = false, storno = false;
};
InvoiceButtons szamlaGombok(bool szerzodesMegnyitva, bool vanSor, bool aktualisStorno);

}  // namespace kelvora::invoicing
