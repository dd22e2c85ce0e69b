/*
 * Runs the queries that fill the contract window's lists and look-ups, each on the caller's
 * connection and with no state kept between calls. Values reach the statements as bound
 * parameters; only fixed text and the dialect's ordering expression are joined into the SQL. A
 * missing row comes back as an empty result, a null or nullopt, so the caller decides what to
 * show. modozatValasztas gathers in one statement what choosing a mode needs, and turns to
 * tartamEvek when the mode's own row is gone.
 */
#include "contracts/editor/editordata.h"

#include "db/connection.h"

namespace kelvora::contracts {

db::ResultSet biztositoLista(db::Connection& conn, int tipus) {
    QString sql = QStringLiteral(
        "SELECT b.BiztKod AS biztkod, b.BiztNeve FROM Biztosit b INNER JOIN \"főbiztosító\" f "
        "ON b.\"Főbiztosító\" = f.\"RövidNév\" WHERE b.BiztKod <> 0");
    QVariantList p;
    // Type 0 is a real main-insurer type, so the filter is left out only for negative values: 0
    // adds the condition, -1 lists all types.
    if (tipus >= 0) {
        sql += QStringLiteral(" AND f.tipus = ?");
        p << tipus;
    }
    return conn.query(
        sql + QStringLiteral(" ORDER BY ") + conn.dialect().orderByText(QStringLiteral("b.BiztNeve")), p);
}

std::optional<ModeData> modozatAdat(db::Connection& conn, int modKod) {
    const db::ResultSet rs =
        conn.query(QStringLiteral("SELECT MODTIP, EVFORD FROM Modozat WHERE ModKod = ?"), {modKod});
    if (rs.recordCount() == 0) return std::nullopt;
    return ModeData{rs.at(0, 0).toInt(), rs.at(0, 1)};
}

db::ResultSet tartamEvek(db::Connection& conn, int modKod) {
    return conn.query(QStringLiteral("SELECT EV AS ev, AZON AS azon FROM D_MODJUT WHERE MODOZAT = ?"),
                      {modKod});
}

ModeChoice modozatValasztas(db::Connection& conn, int modKod, int biztKod) {
    // one row per commission year (one with null years when it has none); the insurers joined so
    // that their main insurers are compared by the database's own text comparison
    const db::ResultSet rs = conn.query(
        QStringLiteral("SELECT m.MODTIP, m.EVFORD, c.\"Főbiztosító\", "
                       "CASE WHEN mb.\"Főbiztosító\" = c.\"Főbiztosító\" THEN m.MODTIP END, j.EV, j.AZON "
                       "FROM Modozat m LEFT JOIN Biztosit mb ON mb.BiztKod = m.MODBIZT "
                       "LEFT JOIN Biztosit c ON c.BiztKod = ? "
                       "LEFT JOIN D_MODJUT j ON j.MODOZAT = m.ModKod WHERE m.ModKod = ? ORDER BY j.AZON"),
        {biztKod, modKod});
    ModeChoice v;
    QVector<QVector<QVariant>> evek;
    for (const auto& r : rs.rows()) {
        // The left join gives a mode without commission years one row with both columns null; it
        // is dropped here, so such a mode gets an empty list and not a blank entry.
        if (!r.value(4).isNull() || !r.value(5).isNull()) evek.append({r.value(4), r.value(5)});
    }
    v.evek = db::ResultSet({QStringLiteral("ev"), QStringLiteral("azon")}, evek);
    // a mode whose row is gone still has its commission years
    if (rs.recordCount() == 0) {
        v.evek = tartamEvek(conn, modKod);
        return v;
    }
    v.adat = ModeData{rs.at(0, 0).toInt(), rs.at(0, 1)};
    // Without a chosen insurer (a negative code) both fields keep their defaults, "-1" and -1.
    // With one whose row is missing or has no main insurer, fobiztosito becomes an empty string
    // instead.
    if (biztKod >= 0) {
        const QVariant fo = rs.at(0, 2);
        v.fobiztosito = fo.isNull() ? QString() : fo.toString();
        // The CASE column is null unless both insurers share a main insurer, so null is read as
        // -1, keeping it apart from mode type 0.
        v.mellekletTipus = rs.at(0, 3).isNull() ? -1 : rs.at(0, 3).toInt();
    }
    return v;
}

QVariant szerzodesTipus(db::Connection& conn, const QVariant& kulcs) {
    const db::ResultSet rs = conn.query(
        QStringLiteral("SELECT SZERZEK_TIPUS FROM szerzek WHERE \"Szerződéssorszám\" = ?"), {kulcs});
    return rs.recordCount() == 0 ? QVariant() : rs.at(0, 0);
}

// A null key is bound as -1. The left joins keep a notice that has no invoice or payment yet, with
// nulls in those columns; a notice with two payments takes two rows.
db::ResultSet dijeloirasok(db::Connection& conn, const QVariant& kulcs) {
    return conn.query(
        QStringLiteral(
            "SELECT d.DE_KEZD, d.DE_VEG, d.DE_OSSZEG, s.SZLASZAM, s.SZKELT, s.FIZHAT, b.BefizDatum, "
            "b.BefizOsszeg FROM d_dijeloiras d LEFT JOIN SZLASOR l ON l.AZON = d.DE_SZLA "
            "LEFT JOIN SZLA s ON s.AZON = l.SZLA LEFT JOIN d_befizetesek b ON b.Szlasor_azon = l.AZON "
            "WHERE d.DE_SZERZID = ? ORDER BY d.DE_KEZD DESC, s.AZON DESC"),
        {kulcs.isNull() ? QVariant(-1) : kulcs});
}

db::ResultSet fobiztositok(db::Connection& conn) {
    return conn.query(
        QStringLiteral("SELECT ID AS id, \"BiztosítóNeve\" FROM \"főbiztosító\" WHERE tipus = 0 ORDER BY ") +
        conn.dialect().orderByText(QStringLiteral("\"BiztosítóNeve\"")));
}

}  // namespace kelvora::contracts
