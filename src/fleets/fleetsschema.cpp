#include "fleets/fleetsschema.h"

#include "db/connection.h"
#include "db/procedurenames.h"
#include "db/procedures.h"
#include "db/schema.h"
#include "db/utf8list.h"

#include <QDate>

namespace kelvora::fleets {

namespace {
QString u(const char* s) {
    return QString::fromUtf8(s);
}

QStringList cols(std::initializer_list<const char*> list) {
    return db::utf8List(list);
}

// The transfer list: every transfer with its client's name and its main mode's name. The table keeps
// the spellings its rows were stored under (Főbiztosító, ktvszam); the view gives the list's own.
const char* kTransferListView =
    "SELECT O.ID, O.UgKod, U.UGNEV AS UgNev, O.\"Biztosító\", O.\"Főbiztosító\" AS \"FőBiztosító\", "
    "O.\"Főbiztosító\" AS \"Főbiztosító1\", F.\"Megnevezés\" AS \"Módozat\", O.\"FőModKód\" AS "
    "\"Főmódozat1\", O.ktvszam AS KtvSzam, O.\"Rendszám\", O.\"LeadásDátum\", O.\"ÖrökDátum\", O.\"Állapot\" "
    "FROM \"Örökítések\" O LEFT JOIN Ugyfel U ON U.UGKOD = O.UgKod LEFT JOIN \"Főmódozatok\" F ON "
    "F.\"FőModKod\" = O.\"FőModKód\"";

QVariant dateOrNull(const QVariant& v) {
    if (v.isNull() || !v.isValid() || v.toString().isEmpty()) return QVariant(QMetaType::fromType<QDate>());
    return v.typeId() == QMetaType::QDateTime ? QVariant(v.toDateTime().date()) : v;
}

QVariant textOrNull(const QVariant& v) {
    return v.isValid() ? QVariant(v.toString()) : QVariant(QMetaType::fromType<QString>());
}
}  // namespace

void registerFleetsSchema() {
    using db::Schema;
    // Vehicles: the operator and the note (the other columns belong to the lower layers that read them).
    Schema::addTable({u("d_gepj"), cols({"uzembentarto INTEGER", "megj VARCHAR(255)"})});
    Schema::mendColumnType(u("d_gepj"), u("teherbiras"));
    Schema::readsColumns(
        u("d_gepj"), {u("id"), u("rendszam"), u("alvazszam"), u("fajta"), u("tipus"), u("ertek"), u("ccm"),
                      u("szszem"), u("gyev"), u("teherbiras"), u("forghely")});

    // Fleets of a client's contracts with one insurer, and their contracts.
    Schema::addTable({u("D_FLOTTA"), cols({"ID INTEGER NOT NULL PRIMARY KEY", "UGYFEL INTEGER",
                                           "NEV VARCHAR(100)", "BIZTOSITO INTEGER"})});
    Schema::addIndex({u("ix_d_flotta_ugyfel"), u("D_FLOTTA"), {u("UGYFEL")}});
    Schema::addTable({u("d_flotta_szerz"), cols({"szerz INTEGER", "flotta INTEGER"})});
    Schema::addIndex({u("ix_d_flotta_szerz_flotta"), u("d_flotta_szerz"), {u("flotta"), u("szerz")}});

    // Policies recorded for transfer to the brokerage.
    Schema::addTable(
        {u("Örökítések"), cols({"ID IDENTITY", "UgKod INTEGER", "Főbiztosító VARCHAR(20)", "FőModKód INTEGER",
                                "ktvszam VARCHAR(50)", "Rendszám VARCHAR(20)", "LeadásDátum DATE",
                                "ÖrökDátum DATE", "Állapot INTEGER", "Biztosító INTEGER"})});
    Schema::addIndex({u("ix_orokitesek_leadas"), u("Örökítések"), {u("LeadásDátum")}});
    Schema::addView(u("ÖrökítésekLista"), u(kTransferListView));

    Schema::readsColumns(u("Biztosit"), {u("BiztKod"), u("BiztNeve"), u("Főbiztosító")});
    Schema::readsColumns(u("főbiztosító"), {u("ID"), u("RövidNév"), u("BiztosítóNeve")});
    Schema::readsColumns(u("Főmódozatok"), {u("FőModKod"), u("Megnevezés")});
    Schema::readsColumns(
        u("Uzkot"), {u("UKKOD"), u("UKNEV"), u("ÜkKódRégi"), u("UKKILEP"), u("UKJUTTAB"), u("UKTITULUS")});
    Schema::readsColumns(u("Ugyfel"), {u("UGKOD"), u("UGNEV"), u("UGISZAM"), u("UGVAROS"), u("UGUTCA"),
                                       u("UGUZKOT"), u("UGUZKOT2"), u("UGUZKOT3")});
    Schema::readsColumns(u("Szerzek"), {u("Szerződéssorszám"), u("KTVSZAM"), u("EDIJ"), u("RENDSZAM"),
                                        u("MELLEKLET"), u("KEZDET"), u("STORNO"), u("BIZTOSIT"),
                                        u("SZERZODO"), u("UZKOTO1"), u("UZKOTO2"), u("UZKOTO3")});

    // Inserts one transfer (positions: client, main mode, policy number, hand-in date, transfer
    // date, state, plate, main insurer short code, insurer code).
    db::Procedures::define(
        u("ÖrökítésRögz"), db::positionalParameters(9), [](db::Connection& c, QVariantList& a) {
            c.execute(
                u("INSERT INTO \"Örökítések\" (UgKod, \"FőModKód\", ktvszam, \"LeadásDátum\", \"ÖrökDátum\", "
                  "\"Állapot\", \"Rendszám\", \"Főbiztosító\", \"Biztosító\") VALUES (?, ?, ?, ?, ?, ?, ?, "
                  "?, ?)"),
                {a.value(0), a.value(1), textOrNull(a.value(2)), dateOrNull(a.value(3)),
                 dateOrNull(a.value(4)), a.value(5), textOrNull(a.value(6)), textOrNull(a.value(7)),
                 a.value(8)});
            return db::ResultSet();
        });
}

}  // namespace kelvora::fleets
