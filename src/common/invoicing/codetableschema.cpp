#include "common/invoicing/codetableschema.h"

#include "common/invoicing/codetables.h"
#include "common/invoicing/startingcodes.h"
#include "db/connection.h"
#include "db/rowversion.h"
#include "db/schema.h"

namespace kelvora::invoicing {

void registerCodeTableAndCompanySchema() {
    using db::Schema;

    // The kinds of the code table; AZON is the kind number the entries' TKOD holds.
    Schema::addTable(
        {QStringLiteral("szotartipus"),
         {QStringLiteral("AZON INTEGER NOT NULL PRIMARY KEY"), QStringLiteral("NEV VARCHAR(100)")}});
    // The ledger accounts of the bank-item titles.
    Schema::addTable(
        {QStringLiteral("szotar"),
         {QStringLiteral("TartozikSzamla VARCHAR(50)"), QStringLiteral("KovetelSzamla VARCHAR(50)")}});
    // The fixed kinds 1 to 8 come with a new database, and so do the entries that the program finds by
    // key or that the first invoice needs; the others are typed in the window.
    Schema::addStartingRows(QStringLiteral("szotartipus"), [](db::Connection& conn) {
        if (conn.scalar(QStringLiteral("SELECT COUNT(*) FROM szotartipus")).toInt() > 0) return;
        const QStringList nevek = alapTipusNevek();
        for (int i = 0; i < nevek.size(); ++i)
            conn.execute(QStringLiteral("INSERT INTO szotartipus (AZON, NEV) VALUES (?, ?)"),
                         {i + 1, nevek[i]});
    });
    Schema::addStartingRows(QStringLiteral("szotar"), [](db::Connection& conn) { writeStartingCodes(conn); });
    Schema::addRowMend(QStringLiteral("starting payment modes without a bank account"),
                       mendStartingPaymentModes);

    // The company row's invoicing defaults beyond the seller block.
    Schema::addTable({QStringLiteral("CEG"),
                      {QStringLiteral("CEGJ VARCHAR(50)"), QStringLiteral("FAFA INTEGER"),
                       QStringLiteral("FME INTEGER"), QStringLiteral("LEPORELLO INTEGER"),
                       QStringLiteral("DEF_FIZHAT INTEGER"), QStringLiteral("DEF_BANKSZLA INTEGER"),
                       QStringLiteral("DEF_NYELV INTEGER"), QStringLiteral("SzamlaMegjegyzes TEXT")}});
    // The code table's window stores a kind back over the version it listed.
    db::versionTable(QStringLiteral("szotartipus"));
    // The credit line of a bank account.
    Schema::addTable({QStringLiteral("bankszla"), {QStringLiteral("HITEL DOUBLE PRECISION")}});
}

}  // namespace kelvora::invoicing
