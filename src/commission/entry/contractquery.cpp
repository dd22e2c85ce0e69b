#include "commission/entry/contractquery.h"

#include "common/rules/emptyvalue.h"
#include "db/connection.h"

namespace kelvora::commission {

namespace {
QVariant kulcs(const QVariant& v) {
    if (isBlankValue(v)) return QVariant(QMetaType::fromType<qlonglong>());
    bool ok = false;
    const qlonglong k = v.toString().trimmed().toLongLong(&ok);
    return ok ? QVariant(k) : QVariant(QMetaType::fromType<qlonglong>());
}
const char* kKozosOszlopok =
    "S.SZERZODO, S.BOSSZEG, S.FIZUTEM, S.UZKOTO1, S.BIZTOSIT, S.ELETEVFU, S.AJSZAM, S.\"Lejár\" ";
}  // namespace

db::ResultSet szerzodesSor(db::Connection& conn, const QVariant& szerzodes, const QVariant& jarmu) {
    if (isBlankValue(jarmu))
        return conn.query(QStringLiteral("SELECT S.MODOZAT, S.KEZDET AS kezdet, S.KTVSZAM AS KtvSzam, "
                                         "S.EDIJ AS edij, %1FROM Szerzek S WHERE S.\"Szerződéssorszám\" = ?")
                              .arg(QString::fromUtf8(kKozosOszlopok)),
                          {kulcs(szerzodes)});
    return conn.query(QStringLiteral("SELECT S.MODOZAT, G.kezdet AS kezdet, G.b_ktvszam AS KtvSzam, "
                                     "G.edij AS edij, %1FROM Szerzek S JOIN d_gepj_szerz G "
                                     "ON G.szerz = S.\"Szerződéssorszám\" AND S.flotta = 1 "
                                     "WHERE S.\"Szerződéssorszám\" = ? AND G.d_gepj = ?")
                          .arg(QString::fromUtf8(kKozosOszlopok)),
                      {kulcs(szerzodes), kulcs(jarmu)});
}

db::ResultSet ugyfelSzerzodesLista(db::Connection& conn, const QVariant& ugyfel, int setErtek26) {
    const QString nev = setErtek26 != 0 ? QStringLiteral("M.MODROVNEV") : QStringLiteral("M.MODNEVE");
    return conn.query(QStringLiteral("SELECT COALESCE(S.KTVSZAM, '') || ' - ' || COALESCE(S.RENDSZAM, '') || "
                                     "' - ' || COALESCE(%1, '') AS Szoveg, S.\"Szerződéssorszám\", S.KEZDET, "
                                     "S.storno FROM Szerzek S JOIN Modozat M ON M.ModKod = S.MODOZAT "
                                     "WHERE S.SZERZODO = ? OR S.BIZTOTT = ?")
                          .arg(nev),
                      {kulcs(ugyfel), kulcs(ugyfel)});
}

db::ResultSet szerzodesTeljes(db::Connection& conn, const QVariant& szerzodes, int sajatUk) {
    const QString oszlopok = QStringLiteral(
        "SELECT \"Szerződéssorszám\", KTVSZAM, SZERZODO, KEZDET, BIZTOSIT, MODOZAT FROM Szerzek "
        "WHERE \"Szerződéssorszám\" = ?");
    if (sajatUk == 0) return conn.query(oszlopok, {kulcs(szerzodes)});
    return conn.query(oszlopok + QStringLiteral(" AND (UZKOTO1 = ? OR UZKOTO2 = ? OR UZKOTO3 = ?)"),
                      {kulcs(szerzodes), sajatUk, sajatUk, sajatUk});
}

db::ResultSet ugyfelSor(db::Connection& conn, const QVariant& ugyfel) {
    return conn.query(QStringLiteral("SELECT UGNEV, UGVAROS, UGUTCA, UGISZAM FROM Ugyfel WHERE UGKOD = ?"),
                      {kulcs(ugyfel)});
}

db::ResultSet modozatSor(db::Connection& conn, const QVariant& modozat) {
    return conn.query(
        QStringLiteral("SELECT MODNEVE AS ModNeve, MODJALPRI AS ModJAlPri, MODJUTKPRI, MODFENPRI, "
                       "MODTIP AS ModTip, "
                       "COALESCE(ModKotUt, CASE WHEN MODJALPRI > 3 THEN 0 ELSE MODJALPRI END) AS ModKotUt, "
                       "COALESCE(ModFentUt, CASE WHEN MODJALPRI > 3 THEN 0 ELSE MODJALPRI END) AS ModFentUt "
                       "FROM Modozat WHERE ModKod = ?"),
        {kulcs(modozat)});
}

QString modozatNev(db::Connection& conn, const QVariant& modozat) {
    return conn.scalar(QStringLiteral("SELECT MODNEVE FROM Modozat WHERE ModKod = ?"), {kulcs(modozat)})
        .toString();
}

QString biztositoNev(db::Connection& conn, const QVariant& biztosito) {
    return conn.scalar(QStringLiteral("SELECT BiztNeve FROM Biztosit WHERE BiztKod = ?"), {kulcs(biztosito)})
        .toString();
}

db::ResultSet uzletkotoSor(db::Connection& conn, const QVariant& ukkod) {
    return conn.query(QStringLiteral("SELECT UKNEV, \"ÜkKódRégi\" FROM Uzkot WHERE UKKOD = ?"),
                      {kulcs(ukkod)});
}

db::ResultSet legnagyobbReszesedesuUzletkoto(db::Connection& conn, const QVariant& szerzodes) {
    return conn.query(QStringLiteral("SELECT UKNEV, \"ÜkKódRégi\" FROM Uzkot WHERE UKKOD = "
                                     "(SELECT UkKod FROM D_SzerzUzkot WHERE SzerzID = ? "
                                     "ORDER BY ukresz DESC LIMIT 1)"),
                      {kulcs(szerzodes)});
}

}  // namespace kelvora::commission
