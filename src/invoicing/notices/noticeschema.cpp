#include "invoicing/notices/noticeschema.h"

#include "db/connection.h"
#include "db/procedurenames.h"
#include "db/procedures.h"
#include "db/schema.h"
#include "db/utf8list.h"

namespace kelvora::invoicing::notices {

namespace {
using db::Schema;

// D_DIJELOIR_BEIR_FEJ 0, '9999', payer, total, '', '', date, date, 1, 0: a new cheque header of the
// payer with the total, issued today, its payment id and deadline set by the caller straight after.
// The placeholders carry nothing. Gives the new header's AZON in its first column.
db::ResultSet chequeHeader(db::Connection& conn, QVariantList& args) {
    return conn.query(
        QStringLiteral("INSERT INTO CSEKK_FEJ (CSEKK_AZON, UGYFELKOD, OSSZEG, KIALLITAS, storno) "
                       "VALUES (?, ?, ?, %1, 0) RETURNING AZON")
            .arg(conn.dialect().today()),
        {args.value(1).toString(), args.value(2), args.value(3)});
}

// D_DIJELOIR_BEIR_TETEL 0, header, notice, insurer, mode, plate, date, from, to, amount, contract:
// one cheque line; the policy number printed on the cheque comes from the contract. The placeholder
// date carries nothing. Gives the new line's azon in its first column.
db::ResultSet chequeLine(db::Connection& conn, QVariantList& args) {
    return conn.query(
        QStringLiteral(
            "INSERT INTO csekk_tetel (fej_azon, DIJELOIR_AZON, bizt, modozat, rendszam, datumtol, "
            "datumig, ertek, szerz_id, ktvszam) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, (SELECT KTVSZAM "
            "FROM szerzek WHERE \"Szerződéssorszám\" = ?)) RETURNING azon"),
        {args.value(1), args.value(2), args.value(3), args.value(4), args.value(5), args.value(7),
         args.value(8), args.value(9), args.value(10), args.value(10)});
}

// One row per live contract whose premium the brokerage collects: the open period begins where the
// contract's last notice that is not cancelled ends (its DE_VEG, the due date it ran to), or at the
// contract's start when it has none. The due date, its month distance and the instalment's share of
// the annual premium are worked out from these facts by the one month arithmetic of
// dueinstalments.h, alike on both backends.
const char* const kProposalView =
    "SELECT S.KTVSZAM AS ktvszam, S.\"Szerződéssorszám\" AS \"Szerződéssorszám\", "
    "COALESCE((SELECT MAX(D.DE_VEG) FROM d_dijeloiras D WHERE D.DE_SZERZID = S.\"Szerződéssorszám\" AND "
    "(D.de_storno IS NULL OR D.de_storno <> 1)), S.KEZDET) AS kezdes, S.EDIJ AS edij, S.FIZUTEM AS fizutem, "
    "U.UGNEV AS ugnev, M.MODROVNEV AS modrovnev, S.BIZTOSIT AS biztosit, S.MODOZAT AS modozat "
    "FROM szerzek S LEFT JOIN ugyfel U ON U.UGKOD = S.SZERZODO LEFT JOIN modozat M ON M.MODKOD = S.MODOZAT "
    "WHERE S.\"Díjatszedjük\" = 1 AND S.storno IS NULL";
}  // namespace

void registerNoticeSchema() {
    // One premium notice: its contract, period and amount; unissued, or on a cheque line (DE_TIPUS 0,
    // DE_CSEKK) or an invoice line (DE_TIPUS 1, DE_SZLA); de_storno 1 marks it cancelled for good.
    Schema::addTable(
        {QStringLiteral("d_dijeloiras"),
         db::utf8List({"DE_ID INTEGER", "DE_SZERZID INTEGER", "DE_B_SZERZID INTEGER", "DE_KEZD DATE",
                       "DE_VEG DATE", "DE_OSSZEG DOUBLE PRECISION", "DE_TIPUS INTEGER", "DE_CSEKK INTEGER",
                       "DE_SZLA INTEGER", "de_storno INTEGER"})});
    Schema::addIndex({QStringLiteral("ix_d_dijeloiras_de_csekk"),
                      QStringLiteral("d_dijeloiras"),
                      {QStringLiteral("DE_CSEKK")}});
    Schema::addIndex({QStringLiteral("ix_d_dijeloiras_de_szerzid"),
                      QStringLiteral("d_dijeloiras"),
                      {QStringLiteral("DE_SZERZID")}});

    Schema::addTable(
        {QStringLiteral("CSEKK_FEJ"),
         db::utf8List({"AZON IDENTITY", "CSEKK_AZON VARCHAR(30)", "UGYFELKOD INTEGER",
                       "OSSZEG DOUBLE PRECISION", "KIALLITAS DATE", "FIZHAT DATE", "storno INTEGER"})});
    Schema::addIndex({QStringLiteral("ix_csekk_fej_ugyfelkod"),
                      QStringLiteral("CSEKK_FEJ"),
                      {QStringLiteral("UGYFELKOD")}});
    Schema::addTable(
        {QStringLiteral("csekk_tetel"),
         db::utf8List({"azon IDENTITY", "fej_azon INTEGER", "DIJELOIR_AZON INTEGER", "szerz_id INTEGER",
                       "bizt INTEGER", "modozat INTEGER", "rendszam VARCHAR(20)", "datumtol DATE",
                       "datumig DATE", "ertek DOUBLE PRECISION", "ktvszam VARCHAR(50)"})});
    Schema::addIndex({QStringLiteral("ix_csekk_tetel_fej_azon"),
                      QStringLiteral("csekk_tetel"),
                      {QStringLiteral("fej_azon")}});
    Schema::addIndex({QStringLiteral("ix_csekk_tetel_dijeloir"),
                      QStringLiteral("csekk_tetel"),
                      {QStringLiteral("DIJELOIR_AZON")}});

    // What the notices read of the contracts and clients; the contract register owns these columns.
    Schema::addProvisionalTable(
        {QStringLiteral("szerzek"),
         db::utf8List({"Szerződéssorszám INTEGER", "KTVSZAM VARCHAR(50)", "KEZDET DATE",
                       "EDIJ DOUBLE PRECISION", "FIZUTEM SMALLINT", "SZERZODO INTEGER", "FIZMOD SMALLINT",
                       "BIZTOSIT INTEGER", "MODOZAT INTEGER", "RENDSZAM VARCHAR(20)", "storno DATE",
                       "Díjatszedjük SMALLINT"})});
    Schema::readsColumns(QStringLiteral("ugyfel"),
                         db::utf8List({"UGKOD", "UGNEV", "UGISZAM", "UGVAROS", "UGUTCA"}));
    Schema::readsColumns(QStringLiteral("modozat"), db::utf8List({"MODKOD", "MODROVNEV"}));
    Schema::addView(QStringLiteral("d_dijeloleg_szamol"), QString::fromUtf8(kProposalView));

    db::Procedures::define(QStringLiteral("D_DIJELOIR_BEIR_FEJ"), db::positionalParameters(10), chequeHeader);
    db::Procedures::define(QStringLiteral("D_DIJELOIR_BEIR_TETEL"), db::positionalParameters(11), chequeLine);
}

}  // namespace kelvora::invoicing::notices
