#include "commission/booking/manualbookingprocedures.h"

#include "commission/entry/keyvalues.h"
#include "common/rules/datevalue.h"
#include "common/rules/emptyvalue.h"
#include "db/connection.h"
#include "db/dberror.h"
#include "db/procedures.h"
#include "db/schema.h"
#include "db/utf8list.h"

#include <QDate>

namespace kelvora::commission::booking {

namespace {

QVariant wholeOrNull(const QVariant& v) {
    return isBlankValue(v) ? nullOf(QMetaType::LongLong) : QVariant(v.toLongLong());
}

QVariant numberOrNull(const QVariant& v) {
    return isBlankValue(v) ? nullOf(QMetaType::Double) : QVariant(v.toDouble());
}

QVariant dateOrNull(const QVariant& v) {
    if (isBlankValue(v)) return nullOf(QMetaType::QDate);
    const QDate d = datumErtekbol(v);
    if (!d.isValid()) throw db::DbError(QStringLiteral("Nem jó dátumot adott meg"));
    return d;
}

QVariant szoveg(const QVariant& v) {
    return (!v.isValid() || v.isNull()) ? nullOf(QMetaType::QString) : QVariant(v.toString());
}

// The latest closing's key, null when nothing has been closed yet.
QVariant legutobbiZaras(db::Connection& conn) {
    const QVariant z = conn.scalar(QStringLiteral("SELECT MAX(Zaras_ID) FROM D_Zaras_idoszakok"));
    return isBlankValue(z) ? nullOf(QMetaType::LongLong) : QVariant(z.toLongLong());
}

void uzletkotoKell(const QVariant& uk) {
    if (isBlankValue(uk)) throw db::DbError(QStringLiteral("Nincs megadva az üzletkötő."));
}

// KéziJutKönyvelés. The item takes the agent, the contract, the amounts and the period as given.
// For the latest closing (position 18 = 0) it belongs to that closing, settled, paid out on the
// closing's end date, so that the closing's lists show it; for the next closing (1), or while
// nothing has been closed, it waits unsettled, without a closing, for the next distribution.
db::ResultSet keziJutKonyveles(db::Connection& conn, QVariantList& a) {
    uzletkotoKell(a.value(0));
    const bool kovetkezo = a.value(17).toInt() == 1;
    QVariant zaras = kovetkezo ? nullOf(QMetaType::LongLong) : legutobbiZaras(conn);
    QVariant kifizetve = nullOf(QMetaType::QDate);
    int tipus = a.value(11).toInt() == 1 ? 1 : 2;
    if (!zaras.isNull()) {
        kifizetve = dateOrNull(conn.scalar(
            QStringLiteral("SELECT idoszakig FROM D_Zaras_idoszakok WHERE Zaras_ID = ?"), {zaras}));
        tipus += 2;
    }
    conn.execute(
        QStringLiteral(
            "INSERT INTO Jutalek (JuUkKod, JuModKod, JuKtvKod, JuEvesDij, JuSzazal, JuOssz, JuTerhK, "
            "JuTerhV, JuSzfDat, JuFizheto, JuKototte, JuTipus, EletModK, JuAlap, \"JPriSorszám\", "
            "\"Rögzítette\", \"szerződéssorszáma\", zaras_id, JuKifDat) "
            "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        {wholeOrNull(a.value(0)), wholeOrNull(a.value(1)), szoveg(a.value(2)), numberOrNull(a.value(3)),
         numberOrNull(a.value(4)), numberOrNull(a.value(5)), dateOrNull(a.value(6)), dateOrNull(a.value(7)),
         dateOrNull(a.value(8)), a.value(9).toBool() ? 1 : 0, wholeOrNull(a.value(10)), tipus,
         wholeOrNull(a.value(12)), numberOrNull(a.value(13)), wholeOrNull(a.value(14)),
         wholeOrNull(a.value(15)), wholeOrNull(a.value(16)), zaras, kifizetve});
    return {};
}

// KonyvelesSzamlara. One payable-commission entry on the agent's current account under the title
// given. A closing's statement counts its own closing entries and the other entries booked since the
// closing before it (those stamped with the closing one lower), so the entry is stamped with the
// latest closing to be counted by the next statement, and with the one before it to be counted by the
// latest statement.
db::ResultSet konyvelesSzamlara(db::Connection& conn, QVariantList& a) {
    uzletkotoKell(a.value(0));
    QVariant zaras = legutobbiZaras(conn);
    if (!zaras.isNull() && a.value(7).toInt() != 1) zaras = zaras.toLongLong() - 1;
    conn.execute(
        QStringLiteral("INSERT INTO \"ÜKFolyószla\" (\"ÜkKódja\", \"Biztosító\", \"Jogcím\", \"Összeg\", "
                       "\"Megjegyzés\", \"Rögzítve\", \"UtolsóMódosító\", Tipus, zaras_id) "
                       "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        {wholeOrNull(a.value(0)), wholeOrNull(a.value(1)), szoveg(a.value(2)), numberOrNull(a.value(3)),
         szoveg(a.value(4)), dateOrNull(a.value(5)), szoveg(a.value(6)),
         QStringLiteral("Kifizethető jutalék"), zaras});
    return {};
}

}  // namespace

void registerManualBookingProcedures() {
    // The columns the booking writes and reads, in the tables of the commission closing.
    db::Schema::readsColumns(
        QStringLiteral("Jutalek"),
        {QStringLiteral("JuModKod"), QStringLiteral("JuFizheto"), QStringLiteral("JuKototte"),
         QStringLiteral("EletModK"), QStringLiteral("Rögzítette"), QStringLiteral("zaras_id")});
    db::Schema::readsColumns(QStringLiteral("D_Zaras_idoszakok"),
                             {QStringLiteral("Zaras_ID"), QStringLiteral("idoszakig")});
    db::Procedures::define(
        QStringLiteral("KéziJutKönyvelés"),
        db::utf8List({"@UkKod", "@ModKod", "@KtvSzam", "@EvesDij", "@Szazalek", "@Osszeg", "@TerhKezd",
                      "@TerhVege", "@SzfDat", "@Fizetheto", "@Kototte", "@JutTipus", "@EletModKod",
                      "@JutAlap", "@JPriSorszam", "@Rogzitette", "@SzerzodesSorszam", "@KovetkezoZaras"}),
        keziJutKonyveles);
    db::Procedures::define(QStringLiteral("KonyvelesSzamlara"),
                           db::utf8List({"@UkKod", "@Biztosito", "@Jogcim", "@Osszeg", "@Megjegyzes",
                                         "@Datum", "@Felhasznalo", "@KovetkezoZaras"}),
                           konyvelesSzamlara);
}

}  // namespace kelvora::commission::booking
