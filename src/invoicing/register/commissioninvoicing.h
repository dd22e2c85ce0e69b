#pragma once

// "Számla és jutalékfeldolgozás": an invoice line billed to an insurer whose commission statements
// are loaded electronically is matched against the insurer's waiting loaded commission items and,
// when the amounts agree to the fillér, the items are booked as received commission tied to the line.

#include "db/resultset.h"

#include <QString>
#include <QVariant>

namespace kelvora::db {
class Connection;
}

namespace kelvora::invoicing {

// The view D_SzamlaAllapot_V and the procedures D_JutListaUgynokkod, D_SzlasorBovit and
// D_JutListaBetoltUgynokkod.
void registerCommissionInvoiceProcessing();

// The invoice lines waiting for their commission (`processed` false) or booked already.
db::ResultSet commissionInvoiceLines(db::Connection& conn, bool processed);

// A check of one waiting line.
struct CommissionCheck {
    bool insurer = false;  // exactly one insurer has the line's partner code
    QString message;       // the insurer's statements are not loaded electronically
    QString mainInsurer, agencyCode;
    db::ResultSet items;  // KtvSzam, Beazon, Feluljutalek, JutOsszeg, SzerzodoNeve, Ugynok_ID, KifizDat
    double total = 0;
    bool matches = false;  // the items' total equals the line's gross value in fillér
};
CommissionCheck checkCommissionLine(db::Connection& conn, const QVariant& partner, double lineGross);

// Books the checked insurer's waiting items against the line, in one transaction: the total is
// checked again in fillér against the line's stored gross value (a change since the check refuses
// with a message, nothing written), then D_SzlasorBovit and D_JutListaBetoltUgynokkod. Returns the
// refusal, empty when the items were booked.
QString loadCommissionLine(db::Connection& conn, const CommissionCheck& check, int invoice, int line,
                           const QVariant& user);

// The commission booked against a line: ktvszam, modneve, jutalap, szazalek, osszeg, kifizdat, ugnev.
db::ResultSet bookedCommission(db::Connection& conn, int line);

// The refusal of a load whose items the posting cannot all post (`waiting` of them).
QString commissionItemsWaitingText(int waiting);

// The same total test the window applies: equal to the fillér.
bool sameInFiller(double a, double b);

}  // namespace kelvora::invoicing
