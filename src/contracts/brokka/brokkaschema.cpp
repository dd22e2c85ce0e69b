/*
 * Describes the D_brokka table from a single list of column names. brokkaOszlopok joins the import
 * code's field lists with three fixed names, and registerBrokkaSchema turns each name into a text
 * column, then registers the column mends and the indexes. The text loader takes its insert
 * columns and value positions from the same list, so a column added there reaches both.
 */
#include "contracts/brokka/brokkaschema.h"

#include "db/schema.h"
#include "imports/brokka.h"

namespace kelvora::contracts {

const QStringList& brokkaOszlopok() {
    // Built once, on the first call; the order is fixed from then on, and the loader's position
    // lookup relies on that.
    static const QStringList t = [] {
        QStringList l = imports::brokkaSzovegMezok() + imports::brokkaDijOszlopok();
        l << QStringLiteral("tarifalando1") << QStringLiteral("tarifalando2")
          << QStringLiteral("marketing_megker");
        l << imports::brokkaXmlSimaOszlopok();
        return l;
    }();
    return t;
}

void registerBrokkaSchema() {
    using db::Schema;
    QStringList oszlopok = {QStringLiteral("ID INTEGER"), QStringLiteral("fileneve VARCHAR(200)")};
    for (const QString& o : brokkaOszlopok()) oszlopok << o + QStringLiteral(" VARCHAR(500)");
    Schema::addTable({QStringLiteral("D_brokka"), oszlopok});
    // an earlier stand-in of the table held these columns narrower
    for (const char* o :
         {"kajszam", "cajszam", "AjanlatAzon", "jmarkaja", "jtipusa", "jtipusleir", "jtaxkod", "jevjarat",
          "jforgalomba", "jtelj", "jccm", "josszt", "jsajatt", "jszallsz", "jmotsz", "jalvsz"})
        Schema::mendColumnType(QStringLiteral("D_brokka"), QString::fromLatin1(o));
    // Index names are lowered while the column keeps its spelling: AjanlatAzon gives
    // ix_d_brokka_ajanlatazon.
    for (const char* o : {"kajszam", "cajszam", "AjanlatAzon", "fileneve", "ID"})
        Schema::addIndex({QStringLiteral("ix_d_brokka_") + QString::fromLatin1(o).toLower(),
                          QStringLiteral("D_brokka"),
                          {QString::fromLatin1(o)}});
    // the offer numbers as the contract window finds them: typed in lower case
    for (const char* o : {"kajszam", "cajszam"})
        Schema::addIndex({QStringLiteral("ix_d_brokka_folded_") + QString::fromLatin1(o),
                          QStringLiteral("D_brokka"),
                          {QString::fromLatin1(o)},
                          true});
}

}  // namespace kelvora::contracts
