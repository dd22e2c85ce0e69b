/*
 * Finds agents by the start of a name or code, and one client by its key, for the pickers. The
 * text searches share one pattern: prefixBounds turns the typed text into values for the
 * textPrefix condition, and magyarRendezve takes the result with the searched field's name. The
 * client query gets its extra condition from SajatAdatSzures.
 */
#include "common/procedures/pickerqueries.h"

#include "common/procedures/searchrestriction.h"
#include "common/rules/session.h"
#include "db/connection.h"

namespace kelvora {

AgentSearchSettings AgentSearchSettings::munkamenetbol() {
    const Munkamenet& m = munkamenet();
    return {m.Beallitas1, m.Beallitas4, m.SajatUkKod};
}

db::ResultSet uzletkotoKereses(db::Connection& conn, const AgentSearchSettings& s, const QString& szoveg,
                               qint32 kulcsAlapjan, qint32 ukKod) {
    const db::Dialect& d = conn.dialect();
    const QString nev = QStringLiteral("UKNEV");
    const QString aktiv = untypedEquals(s.beallitas4, 1) ? QStringLiteral(" AND UKKILEP IS NULL") : QString();
    // This case comes first and returns, so for a restricted user the lookup by key and beallitas1
    // have no effect: the search goes by name. A key of 0 means no restriction.
    if (const int sajat = ugynokKulcs(s.sajatUkKod); sajat != 0) {
        QVariantList p = db::Dialect::prefixBounds(szoveg);
        // The own code is bound twice, once for the agent himself and once for the subquery, after
        // the prefix bounds whose placeholders come first.
        p << sajat << sajat;
        return magyarRendezve(
            conn.query(QStringLiteral("SELECT * FROM Uzkot WHERE %1%2 AND (UKKOD = ? OR UKKOD IN "
                                      "(SELECT UkKodAd FROM D_FelulJutSzazalekok WHERE UkKodKap = ?))")
                           .arg(d.textPrefix(db::IndexedColumn{nev}), aktiv),
                       p),
            nev);
    }
    if (kulcsAlapjan != 0) return conn.query(QStringLiteral("SELECT * FROM Uzkot WHERE UKKOD = ?"), {ukKod});
    const bool nevSzerint = s.beallitas1 == 1;
    // One choice sets both the searched and the sorted field: 1 gives UKNEV, any other value the
    // code column.
    const db::IndexedColumn mezo{nevSzerint ? nev : QStringLiteral("ÜkKódRégi")};
    return magyarRendezve(
        conn.query(QStringLiteral("SELECT * FROM Uzkot WHERE %1%2").arg(d.textPrefix(mezo), aktiv),
                   db::Dialect::prefixBounds(szoveg)),
        nevSzerint ? nev : QStringLiteral("ÜkKódRégi"));
}

db::ResultSet aktivUzletkotoKereses(db::Connection& conn, const QString& szoveg, int beallitas1) {
    const bool nevSzerint = beallitas1 == 1;
    const db::IndexedColumn mezo{nevSzerint ? QStringLiteral("UKNEV") : QStringLiteral("ÜkKódRégi")};
    return magyarRendezve(conn.query(QStringLiteral("SELECT * FROM Uzkot WHERE UKKILEP IS NULL AND %1")
                                         .arg(conn.dialect().textPrefix(mezo)),
                                     db::Dialect::prefixBounds(szoveg)),
                          nevSzerint ? QStringLiteral("UKNEV") : QStringLiteral("ÜkKódRégi"));
}

db::ResultSet oneClientForPicker(db::Connection& conn, qint32 ugyfelKod, const QVariant& csakSajatAdat) {
    // The own agent must be one of the client's agents: in the client row or in its agent links.
    const SajatAdatSzures szures = SajatAdatSzures::olvas(conn, csakSajatAdat, QVariant());
    // The client's code must be first in the list, because its placeholder stands before the
    // restriction's text.
    QVariantList p{ugyfelKod};
    const QString feltetel =
        szures.feltetel(QStringLiteral("Ugyfel.UGKOD"), QStringLiteral("Ugyfel"), QStringLiteral("UGKOD"),
                        {QStringLiteral("UGUZKOT"), QStringLiteral("UGUZKOT2"), QStringLiteral("UGUZKOT3")},
                        QStringLiteral("D_UgyfelUzkot"), QStringLiteral("UgyfelID"), p);
    // A null torolt counts as not deleted.
    return conn.query(
        QStringLiteral(
            "SELECT Ugyfel.UGKOD, Ugyfel.UGNEV, Ugyfel.UGISZAM, Ugyfel.UGVAROS, Ugyfel.UGUTCA, UgSzDat, "
            "\"MegbízásiMegszűnt\" FROM Ugyfel WHERE UGKOD = ? AND (torolt IS NULL OR torolt = 0)%1")
            .arg(feltetel),
        p);
}

}  // namespace kelvora
