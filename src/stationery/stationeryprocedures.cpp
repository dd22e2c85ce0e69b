#include "stationery/stationeryprocedures.h"

#include "common/rules/legacy.h"
#include "db/connection.h"
#include "db/procedurenames.h"
#include "db/procedures.h"
#include "stationery/stationerykinds.h"

namespace kelvora::stationery {

namespace {

// NyomtBe(insurer shown, kind name, first serial, last serial, user, insurer code, kind code): told
// of every received range before its rows are written. It keeps nothing: the intake writes the rows
// itself and relies on nothing that this body does.
db::ResultSet nyomtBe(db::Connection&, QVariantList&) {
    return {};
}

// D_ZoldkRogzit(contract, main insurer code, client, policy number, plate, valid from, valid until,
// card serial, user): keeps the card in D_Zoldkartya and marks its green-card serial of that main
// insurer "Kitöltve" (6).
db::ResultSet zoldkRogzit(db::Connection& conn, QVariantList& a) {
    conn.execute(
        QStringLiteral("INSERT INTO D_Zoldkartya (SzerzID, FoBiztKod, UgKod, KtvSzam, Rendszam, ErvTol, "
                       "ErvIg, Sorszam, Felhaszn, Rogzitve) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, %1)")
            .arg(conn.dialect().now()),
        {a.value(0), a.value(1), a.value(2), a.value(3), a.value(4), a.value(5), a.value(6), a.value(7),
         a.value(8)});
    const auto serial = legacy::leadingDigits(a.value(7).toString());
    if (serial)
        conn.execute(
            QStringLiteral("UPDATE \"Nyomtatványok\" SET \"NyÁllapot\" = 6 WHERE \"NySzáma\" = ? AND "
                           "NyBiztosit = ? AND NyModozat = -1"),
            {*serial, a.value(1)});
    return {};
}

}  // namespace

void registerStationeryProcedures() {
    db::Procedures::define(QStringLiteral("NyomtBe"), db::positionalParameters(7), nyomtBe);
    db::Procedures::define(QStringLiteral("D_ZoldkRogzit"), db::positionalParameters(9), zoldkRogzit);
}

}  // namespace kelvora::stationery
