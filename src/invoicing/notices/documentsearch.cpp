/*
 * Reads a client's open invoices and its cheques with one parameterised query each, both in AZON
 * order.
 */
#include "invoicing/notices/documentsearch.h"

#include "db/connection.h"

namespace kelvora::invoicing::notices {

// Clients are stored in PARTNER with a minus sign, so client 42 is looked up as -42. The inner
// joins drop an invoice whose currency or payment mode has no SZOTAR row.
db::ResultSet openInvoicesOfClient(db::Connection& conn, int client) {
    return conn.query(
        QStringLiteral(
            "SELECT SZLA.AZON, SZLA.SZLATIP, SZLA.SZLASZAM AS SZSZLASZAM, SZLA.PNEV, SZLA.PARTNER, "
            "SZLA.SZKELT, "
            "SZLA.SZTELJ, SZ1.NEV AS SZ1NEV, SZ1.ERTEK, SZLA.NERT, SZLA.AFA, SZLA.BERT, SZLA.FIZHAT, "
            "SZOTAR.KOD, SZL.SZLASZAM AS SZLSZLASZAM, SZL.STATUSZ, SZLA.MEGJ, SZLA.TELJ, SZLA.FIZMOD, "
            "SZLA.KOVETEL, SZLA.KIEGY FROM SZLA INNER JOIN SZOTAR ON SZLA.VALUTA = SZOTAR.AZON INNER JOIN "
            "SZOTAR SZ1 ON SZLA.FIZMOD = SZ1.AZON LEFT JOIN SZLA SZL ON SZLA.STATUSZ = SZL.AZON WHERE "
            "SZLA.PARTNER = ? AND SZOTAR.TKOD = ? AND SUBSTR(SZLA.GEP, 1, 1) <> '$' AND (SZLA.STATUSZ IS "
            "NULL OR SZLA.STATUSZ = 0) AND (SZLA.TELJ <> 1 OR SZLA.TELJ IS NULL) ORDER BY SZLA.AZON"),
        {-client, 5});
}

// The left join keeps cheques of a client missing from the register: NEV is then null and CIM just
// " , ", since COALESCE turns missing parts into empty text.
db::ResultSet chequesOfClient(db::Connection& conn, int client) {
    return conn.query(
        QStringLiteral(
            "SELECT C.AZON, C.CSEKK_AZON, C.UGYFELKOD, U.UGNEV AS NEV, COALESCE(U.UGISZAM, '') || ' ' || "
            "COALESCE(U.UGVAROS, '') || ', ' || COALESCE(U.UGUTCA, '') AS CIM, C.OSSZEG, C.KIALLITAS, "
            "C.FIZHAT FROM CSEKK_FEJ C LEFT JOIN ugyfel U ON U.UGKOD = C.UGYFELKOD WHERE C.UGYFELKOD = ? "
            "ORDER BY C.AZON"),
        {client});
}

}  // namespace kelvora::invoicing::notices
