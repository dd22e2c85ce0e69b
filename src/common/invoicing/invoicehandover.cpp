/*
 * Copies the session's invoice values into one struct, so later changes of the session don't alter
 * them; the connection is only pointed to and must outlive the struct.
 */
#include "common/invoicing/invoicehandover.h"

#include "common/rules/samekey.h"
#include "common/rules/session.h"

namespace kelvora::invoicing {

InvoiceHandover InvoiceHandover::munkamenetbol() {
    Munkamenet& m = munkamenet();
    InvoiceHandover h;
    h.conn = &m.fo();
    h.invoice = m.SzamlaErtek4;
    h.invoiceList = m.SzamlaSzuroSzoveg;
    h.credited = m.SzamlaErtek2;
    h.creditedNumber = m.SzamlaSzoveg2;
    h.copy = m.SzamlaPeldany != 0;
    h.numberedYearly = isInstallation(m.CegKulcs, QStringLiteral("brisel"));
    return h;
}

}  // namespace kelvora::invoicing
