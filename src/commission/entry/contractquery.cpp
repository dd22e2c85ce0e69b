/*
 * Builds and runs the reads of contracts and of the clients, modes, insurers and agents around
 * them. Keys arrive as loose variants and pass through keyOrNull before they are bound, so an
 * unusable key finds nothing instead of raising a conversion error. The combined reads fetch in
 * one statement what the single-row functions fetch one by one, and kornyezetModozata cuts the
 * mode's columns back out of such a row by position.
 */
#include "commission/entry/contractquery.h"

#include "common/rules/emptyvalue.h"
#include "db/connection.h"
#include "db/rowversion.h"

namespace kelvora::commission {

namespace {
// Turns a picker value into a bigint key: " 42 " gives 42, while a blank value or "12a" gives a
// typed null. In SQL a comparison with null is not true, so a WHERE on such a key matches no row.
QVariant keyOrNull(const QVariant& v) {
    if (isBlankValue(v)) return QVariant(QMetaType::fromType<qlonglong>());
    bool ok = false;
    const qlonglong k = v.toString().trimmed().toLongLong(&ok);
    return ok ? QVariant(k) : QVariant(QMetaType::fromType<qlonglong>());
}
// The trailing space matters: the statements put FROM directly after %1.
const char* kKozosOszlopok =
    "S.SZERZODO, S.BOSSZEG, S.FIZUTEM, S.UZKOTO1, S.BIZTOSIT, S.ELETEVFU, S.AJSZAM, S.\"Lejár\" ";
}  // namespace

// Both branches return the same columns under the same names, so a caller need not know whether
// start, policy number and premium came from the contract or from its vehicle line.
db::ResultSet szerzodesSor(db::Connection& conn, const QVariant& szerzodes, const QVariant& jarmu) {
    if (isBlankValue(jarmu))
        return conn.query(QStringLiteral("SELECT S.MODOZAT, S.KEZDET AS kezdet, S.KTVSZAM AS KtvSzam, "
                                         "S.EDIJ AS edij, %1FROM Szerzek S WHERE S.\"Szerződéssorszám\" = ?")
                              .arg(QString::fromUtf8(kKozosOszlopok)),
                          {keyOrNull(szerzodes)});
    // The vehicle must belong to this very contract and the contract must be marked as a fleet,
    // otherwise no row comes back.
    return conn.query(QStringLiteral("SELECT S.MODOZAT, G.kezdet AS kezdet, G.b_ktvszam AS KtvSzam, "
                                     "G.edij AS edij, %1FROM Szerzek S JOIN d_gepj_szerz G "
                                     "ON G.szerz = S.\"Szerződéssorszám\" AND S.flotta = 1 "
                                     "WHERE S.\"Szerződéssorszám\" = ? AND G.d_gepj = ?")
                          .arg(QString::fromUtf8(kKozosOszlopok)),
                      {keyOrNull(szerzodes), keyOrNull(jarmu)});
}

// Each part of the text is wrapped in COALESCE because one null would turn the whole concatenation
// into null. A contract without a plate reads "policy -  - mode". The client key is bound twice,
// once for each role.
db::ResultSet ugyfelSzerzodesLista(db::Connection& conn, const QVariant& ugyfel, int setErtek26) {
    const QString nev = setErtek26 != 0 ? QStringLiteral("M.MODROVNEV") : QStringLiteral("M.MODNEVE");
    return conn.query(QStringLiteral("SELECT COALESCE(S.KTVSZAM, '') || ' - ' || COALESCE(S.RENDSZAM, '') || "
                                     "' - ' || COALESCE(%1, '') AS Szoveg, S.\"Szerződéssorszám\", S.KEZDET, "
                                     "S.storno FROM Szerzek S JOIN Modozat M ON M.ModKod = S.MODOZAT "
                                     "WHERE S.SZERZODO = ? OR S.BIZTOTT = ?")
                          .arg(nev),
                      {keyOrNull(ugyfel), keyOrNull(ugyfel)});
}

db::ResultSet szerzodesTeljes(db::Connection& conn, const QVariant& szerzodes, int sajatUk) {
    const QString oszlopok = QStringLiteral(
        "SELECT \"Szerződéssorszám\", KTVSZAM, SZERZODO, KEZDET, BIZTOSIT, MODOZAT FROM Szerzek "
        "WHERE \"Szerződéssorszám\" = ?");
    if (sajatUk == 0) return conn.query(oszlopok, {keyOrNull(szerzodes)});
    // The parentheses keep the three agent tests together: AND binds tighter than OR, so without
    // them another contract of the same agent would match too.
    return conn.query(oszlopok + QStringLiteral(" AND (UZKOTO1 = ? OR UZKOTO2 = ? OR UZKOTO3 = ?)"),
                      {keyOrNull(szerzodes), sajatUk, sajatUk, sajatUk});
}

// The left joins keep the contract row when its client, insurer or mode is missing; the names are
// then null.
db::ResultSet szerzodesTeljesNevekkel(db::Connection& conn, const QVariant& szerzodes, int sajatUk) {
    const QString oszlopok = QStringLiteral(
        "SELECT S.\"Szerződéssorszám\", S.KTVSZAM, S.SZERZODO, S.KEZDET, S.BIZTOSIT, S.MODOZAT, U.UGKOD, "
        "U.UGNEV, U.UGISZAM, U.UGVAROS, U.UGUTCA, B.BiztNeve, M.MODNEVE FROM Szerzek S "
        "LEFT JOIN Ugyfel U ON U.UGKOD = S.SZERZODO LEFT JOIN Biztosit B ON B.BiztKod = S.BIZTOSIT "
        "LEFT JOIN Modozat M ON M.ModKod = S.MODOZAT WHERE S.\"Szerződéssorszám\" = ?");
    if (sajatUk == 0) return conn.query(oszlopok, {keyOrNull(szerzodes)});
    return conn.query(oszlopok + QStringLiteral(" AND (S.UZKOTO1 = ? OR S.UZKOTO2 = ? OR S.UZKOTO3 = ?)"),
                      {keyOrNull(szerzodes), sajatUk, sajatUk, sajatUk});
}

namespace {
// The mode's columns of szerzodesKornyezete, after its key ModKodja.
constexpr int kModozatElso = 7;
// Positions count from 0 in the column list of szerzodesKornyezete: ModKodja is 6 and the mode's
// columns are 7 to 14. Adding or moving a column before them there means changing these constants.
constexpr int kModozatOszlopok = 8;
}  // namespace

// The commission subquery J is an aggregate without GROUP BY, so it yields one row even for a
// contract without commission. The rest hangs on it by left joins, so a missing client, mode or
// agent gives nulls and does not lose the row.
db::ResultSet szerzodesKornyezete(db::Connection& conn, const QVariant& szerzodes, const QVariant& ugyfel,
                                  const QVariant& modozat, const QVariant& ukkod, bool legnagyobbReszesedes) {
    QString sql =
        QStringLiteral(
            "SELECT U.UGKOD, U.UGNEV, U.UGVAROS, U.UGUTCA, J.JutFizIg, J.OsszJut, M.ModKod AS ModKodja, "
            "M.MODNEVE AS ModNeve, M.MODJALPRI AS ModJAlPri, M.MODJUTKPRI, M.MODFENPRI, M.MODTIP AS ModTip, "
            "COALESCE(M.ModKotUt, CASE WHEN M.MODJALPRI > 3 THEN 0 ELSE M.MODJALPRI END) AS ModKotUt, "
            "COALESCE(M.ModFentUt, CASE WHEN M.MODJALPRI > 3 THEN 0 ELSE M.MODJALPRI END) AS ModFentUt, %1, "
            "K.UKKOD AS UkKodja, K.UKNEV, K.\"ÜkKódRégi\"")
            .arg(db::rowVersionSelected(QStringLiteral("M")));
    // Appended after the fixed columns, so the positions kornyezetModozata relies on stay the same
    // with or without the largest share.
    if (legnagyobbReszesedes)
        sql += QStringLiteral(", N.UKKOD AS NagyKod, N.UKNEV AS NagyNev, N.\"ÜkKódRégi\" AS NagyRegi");
    sql += QStringLiteral(
        " FROM (SELECT MAX(TERHVEGE) AS JutFizIg, COALESCE(SUM(OSSZEG), 0) AS OsszJut FROM jutprinc "
        "WHERE \"SzerződésSorszáma\" = ?) J LEFT JOIN Ugyfel U ON U.UGKOD = ? "
        "LEFT JOIN Modozat M ON M.ModKod = ? LEFT JOIN Uzkot K ON K.UKKOD = ?");
    // The order follows the question marks in the statement: J, client, mode, agent, and then the
    // contract once more for the largest share.
    QVariantList p{keyOrNull(szerzodes), keyOrNull(ugyfel), keyOrNull(modozat), keyOrNull(ukkod)};
    if (legnagyobbReszesedes) {
        sql += QStringLiteral(
            " LEFT JOIN Uzkot N ON N.UKKOD = (SELECT UkKod FROM D_SzerzUzkot WHERE SzerzID = ? "
            "ORDER BY ukresz DESC LIMIT 1)");
        p << keyOrNull(szerzodes);
    }
    return conn.query(sql, p);
}

db::ResultSet kornyezetModozata(const db::ResultSet& kornyezet) {
    const QStringList mezok = kornyezet.fields().mid(kModozatElso, kModozatOszlopok);
    // Position 6 is ModKodja, the joined table's own key. Its null means that no mode was found,
    // whereas a null in a later column may be a real value of an existing mode.
    if (kornyezet.recordCount() == 0 || kornyezet.at(0, kModozatElso - 1).isNull())
        return db::ResultSet(mezok, {});
    return db::ResultSet(mezok, {kornyezet.rows().first().mid(kModozatElso, kModozatOszlopok)});
}

db::ResultSet ugyfelSor(db::Connection& conn, const QVariant& ugyfel) {
    return conn.query(QStringLiteral("SELECT UGNEV, UGVAROS, UGUTCA, UGISZAM FROM Ugyfel WHERE UGKOD = ?"),
                      {keyOrNull(ugyfel)});
}

// A rhythm stored with the mode wins; otherwise it comes from MODJALPRI, so 3 gives 3 and 4 gives
// 0. The columns and their order must match those in szerzodesKornyezete, since kornyezetModozata
// stands in for this read.
db::ResultSet modozatSor(db::Connection& conn, const QVariant& modozat) {
    return conn.query(
        QStringLiteral("SELECT MODNEVE AS ModNeve, MODJALPRI AS ModJAlPri, MODJUTKPRI, MODFENPRI, "
                       "MODTIP AS ModTip, "
                       "COALESCE(ModKotUt, CASE WHEN MODJALPRI > 3 THEN 0 ELSE MODJALPRI END) AS ModKotUt, "
                       "COALESCE(ModFentUt, CASE WHEN MODJALPRI > 3 THEN 0 ELSE MODJALPRI END) AS ModFentUt, "
                       "%1 FROM Modozat WHERE ModKod = ?")
            .arg(db::rowVersionSelected()),
        {keyOrNull(modozat)});
}

QString modozatNev(db::Connection& conn, const QVariant& modozat) {
    return conn.scalar(QStringLiteral("SELECT MODNEVE FROM Modozat WHERE ModKod = ?"), {keyOrNull(modozat)})
        .toString();
}

QString biztositoNev(db::Connection& conn, const QVariant& biztosito) {
    return conn
        .scalar(QStringLiteral("SELECT BiztNeve FROM Biztosit WHERE BiztKod = ?"), {keyOrNull(biztosito)})
        .toString();
}

db::ResultSet uzletkotoSor(db::Connection& conn, const QVariant& ukkod) {
    return conn.query(QStringLiteral("SELECT UKNEV, \"ÜkKódRégi\" FROM Uzkot WHERE UKKOD = ?"),
                      {keyOrNull(ukkod)});
}

// Sorting by ukresz downwards and taking one row picks the largest share. A contract without share
// rows makes the subquery null, and no agent is returned.
db::ResultSet legnagyobbReszesedesuUzletkoto(db::Connection& conn, const QVariant& szerzodes) {
    return conn.query(QStringLiteral("SELECT UKNEV, \"ÜkKódRégi\" FROM Uzkot WHERE UKKOD = "
                                     "(SELECT UkKod FROM D_SzerzUzkot WHERE SzerzID = ? "
                                     "ORDER BY ukresz DESC LIMIT 1)"),
                      {keyOrNull(szerzodes)});
}

}  // namespace kelvora::commission
