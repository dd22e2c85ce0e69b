#include "payments/cheques/chequeschema.h"

#include "db/schema.h"
#include "db/utf8list.h"

namespace kelvora::payments {

void registerChequeSchema() {
    using db::Schema;

    // One row per line of a postal payment file, tagged with the file's name; rows are only ever
    // added.
    Schema::addTable(
        {QStringLiteral("BefizLista"),
         db::utf8List({"FeldolgDat VARCHAR(6)", "Szlaszam VARCHAR(24)", "RekordID INTEGER",
                       "BefizAzon VARCHAR(24)", "HibaJel INTEGER", "BefizOsszeg BIGINT",
                       "FelvevoPosta INTEGER", "BefizDat VARCHAR(6)", "TranzKod INTEGER", "GyartoKod INTEGER",
                       "Bizonylatszam VARCHAR(8)", "OutputKod INTEGER", "BelsoAzon VARCHAR(16)",
                       "FeldolgozasDat VARCHAR(8)", "BefizetsDatuma VARCHAR(8)", "FileNeve VARCHAR(255)"})});
    Schema::addIndex({QStringLiteral("ix_befizlista_fileneve"),
                      QStringLiteral("BefizLista"),
                      {QStringLiteral("FileNeve")}});
    Schema::readsColumns(QStringLiteral("D_Set"), {QStringLiteral("ID"), QStringLiteral("megj2")});

    // The cheque payment load finds a contract by its first-premium cheque.
    Schema::addIndex({QStringLiteral("ix_szerzek_edcsekk_stored"),
                      QStringLiteral("szerzek"),
                      {QStringLiteral("EDCsekk")}});

    // The cheque forms in the stationery register: the day a form was taken in as well.
    Schema::addProvisionalTable({QStringLiteral("Nyomtatványok"), db::utf8List({"BevetDat TIMESTAMP"})});

    // The current list: the rows of the file named by installation setting 23. The payer is the
    // identifier field without blanks, its last 13 characters; the payment date (yyyymmdd) a date
    // where its text has that shape (the loader refuses a line whose date has the shape but is no
    // date, see pekDateShaped()), else null.
    const QString payer = QStringLiteral("REPLACE(L.BefizAzon, ' ', '')");
    const QString day = QStringLiteral("L.BefizetsDatuma");
    Schema::addView(
        QStringLiteral("pek"),
        QStringLiteral(
            "SELECT L.RekordID AS RekordID, "
            "CASE WHEN LENGTH(%1) > 13 THEN SUBSTR(%1, LENGTH(%1) - 12) ELSE %1 END AS befizeto, "
            "L.BefizOsszeg AS BefizOsszeg, "
            "CASE WHEN LENGTH(%2) = 8 AND SUBSTR(%2, 1, 4) BETWEEN '1900' AND '2999' "
            "AND SUBSTR(%2, 5, 2) BETWEEN '01' AND '12' AND SUBSTR(%2, 7, 2) BETWEEN '01' AND '31' "
            "THEN date(SUBSTR(%2, 1, 4) || '-' || SUBSTR(%2, 5, 2) || '-' || SUBSTR(%2, 7, 2)) "
            "END AS befizetsdatuma, "
            "L.FeldolgDat AS FeldolgDat, L.Szlaszam AS Szlaszam, L.BefizAzon AS BefizAzon, "
            "L.HibaJel AS HibaJel, L.FelvevoPosta AS FelvevoPosta, L.BefizDat AS BefizDat, "
            "L.TranzKod AS TranzKod, L.Bizonylatszam AS Bizonylatszam, L.FileNeve AS FileNeve "
            "FROM BefizLista L JOIN D_Set S ON S.ID = 23 AND S.megj2 = L.FileNeve")
            .arg(payer, day));
}

}  // namespace kelvora::payments
