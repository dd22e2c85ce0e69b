#include "commission/import/commissionschema.h"

#include "commission/import/itemtotalsschema.h"
#include "commission/import/statementlayout.h"
#include "db/connection.h"
#include "db/rowversion.h"
#include "db/schema.h"

namespace kelvora::commission {

QString copyTable() {
    return QStringLiteral("D_BiztJutalek_copy");
}

QString copyItemTable() {
    return QStringLiteral("D_BiztJutalek_copy_item");
}

const QStringList& loadedItemColumns() {
    // betoltve: null or 0 loaded, 1 not yet posted, 3 posted. betoltesazon: the load that stored
    // the item, so that a load's own later steps touch its own items only.
    static const QStringList cols{QStringLiteral("id IDENTITY"),
                                  QStringLiteral("ktvszam VARCHAR(255)"),
                                  QStringLiteral("fobiztkod VARCHAR(20)"),
                                  QStringLiteral("ugnev VARCHAR(255)"),
                                  QStringLiteral("jutalap NUMERIC(19,4)"),
                                  QStringLiteral("jutszazal NUMERIC(19,6)"),
                                  QStringLiteral("jutosszeg NUMERIC(19,4)"),
                                  QStringLiteral("ervtol DATE"),
                                  QStringLiteral("ervig DATE"),
                                  QStringLiteral("uzletkotokod VARCHAR(255)"),
                                  QStringLiteral("juttipus VARCHAR(2)"),
                                  QStringLiteral("feluljutalek VARCHAR(255)"),
                                  QStringLiteral("betoltes DATE"),
                                  QStringLiteral("rendszam VARCHAR(255)"),
                                  QStringLiteral("modozat VARCHAR(1000)"),
                                  QStringLiteral("betoltve INTEGER"),
                                  QStringLiteral("betoltesazon BIGINT")};
    return cols;
}

void registerCommissionSchema() {
    using db::Schema;
    Schema::addTable({QStringLiteral("D_BiztJutalek"), loadedItemColumns()});
    Schema::addIndex({QStringLiteral("ix_d_biztjutalek_biztkod"),
                      QStringLiteral("D_BiztJutalek"),
                      {QStringLiteral("fobiztkod"), QStringLiteral("betoltve")}});
    // The detail list takes the items of one load date, agent code and insurer in its order
    // (policy number, period start); the index replaces the one of the date and agent code alone
    // that an older database has.
    Schema::addRowMend(QStringLiteral("ix_d_biztjutalek_betoltes replaced by ix_d_biztjutalek_lista"),
                       [](db::Connection& c) {
                           c.execute(QStringLiteral("DROP INDEX IF EXISTS ix_d_biztjutalek_betoltes"));
                       });
    Schema::addIndex({QStringLiteral("ix_d_biztjutalek_lista"),
                      QStringLiteral("D_BiztJutalek"),
                      {QStringLiteral("betoltes"), QStringLiteral("uzletkotokod"),
                       QStringLiteral("fobiztkod"), QStringLiteral("ktvszam"), QStringLiteral("ervtol")}});
    // A load completes its items from the holdings file before it stores them, so no statement
    // seeks the items of one load by policy number: the index an older database has for that is
    // dropped, and a load no longer fills it for every item.
    Schema::addRowMend(QStringLiteral("ix_d_biztjutalek_azon dropped"), [](db::Connection& c) {
        c.execute(QStringLiteral("DROP INDEX IF EXISTS ix_d_biztjutalek_azon"));
    });

    // The dated copies of a full deletion: one row per copy under its dated name, and every item
    // of the copy with that name beside its own columns. The tables are declared once, so a
    // deletion makes no table and the office's login role, which works with rows only, copies too.
    Schema::addTable({copyTable(),
                      {QStringLiteral("copy_name VARCHAR(30) NOT NULL"), QStringLiteral("made DATE")},
                      {QStringLiteral("PRIMARY KEY (copy_name)")}});
    QStringList copied{QStringLiteral("copy_name VARCHAR(30) NOT NULL")};
    for (const QString& c : loadedItemColumns())
        copied << (c.startsWith(QLatin1String("id ")) ? QStringLiteral("id BIGINT NOT NULL") : c);
    Schema::addTable({copyItemTable(), copied, {QStringLiteral("PRIMARY KEY (copy_name, id)")}});

    // What the loaded-item lists read of the contracts and their fleet lines (the contract
    // modules own these columns; the stand-ins serve a program part without them).
    Schema::addProvisionalTable(
        {QStringLiteral("szerzek"),
         {QStringLiteral("EDIJ DOUBLE PRECISION"), QStringLiteral("FIZUTEM SMALLINT")}});
    Schema::addProvisionalTable({QStringLiteral("d_gepj_szerz"), {QStringLiteral("edij DOUBLE PRECISION")}});
    // The lists match items to contracts and vehicle lines by the policy number as stored; the
    // contract's index carries what the lists read of it (fleet flag, mode, annual premium,
    // instalments), so that the match does not visit the wide contract rows.
    Schema::addIndex({QStringLiteral("ix_szerzek_ktvszam_lists"),
                      QStringLiteral("szerzek"),
                      {QStringLiteral("KTVSZAM"), QStringLiteral("flotta"), QStringLiteral("MODOZAT"),
                       QStringLiteral("EDIJ"), QStringLiteral("FIZUTEM")}});
    Schema::addIndex({QStringLiteral("ix_d_gepj_szerz_ktvszam_stored"),
                      QStringLiteral("d_gepj_szerz"),
                      {QStringLiteral("b_ktvszam")}});
    // The summary's totals, kept as items, contracts and vehicle lines are written.
    import::registerItemTotals();

    // One statement layout per main insurer; every column is text as the layout editor keeps it.
    QStringList layout;
    for (const auto& c : import::layoutColumns())
        layout << QStringLiteral("%1 VARCHAR(%2)").arg(c.column).arg(255);
    Schema::addTable({QStringLiteral("D_BiztJutalek_Param"), layout});
    db::versionTable(QStringLiteral("D_BiztJutalek_Param"));
    Schema::addIndex({QStringLiteral("ux_d_biztjutalek_param"),
                      QStringLiteral("D_BiztJutalek_Param"),
                      {QStringLiteral("FoBiztKod")},
                      false,
                      true});
}

}  // namespace kelvora::commission
