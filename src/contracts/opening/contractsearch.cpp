/*
 * Finds the contracts of a client and the agents of an opened contract row. The client search adds
 * the own-data condition to its query, so the restriction is applied in the database and not on
 * the rows read. The agent look-ups for one slot and for all three share one helper, which reads
 * the needed agents in a single statement and then matches them to their slots by key.
 */
#include "contracts/opening/contractsearch.h"

#include "common/procedures/searchrestriction.h"
#include "common/rules/legacy.h"
#include "common/rules/session.h"
#include "common/rules/valuetext.h"
#include "db/connection.h"

namespace kelvora::contracts {

namespace {}  // namespace

OwnDataRestriction OwnDataRestriction::munkamenetbol() {
    const Munkamenet& m = munkamenet();
    return {m.CsakSajatAdat, m.SajatUkKod};
}

QString szerzodesLathato(db::Connection& conn, const QString& tabla, const OwnDataRestriction& korlat,
                         QVariantList& params) {
    const QString kulcsOszlop = tabla + QStringLiteral(".\"Szerződéssorszám\"");
    // tested on the row: the searches reach the few rows by another index first
    const SajatAdatSzures szures = SajatAdatSzures::olvas(conn, korlat.csakSajatAdat, korlat.sajatUkKod);
    // A contract is tied to agents in two places: its three UZKOTO columns and the table
    // D_SzerzUzkot, joined by the contract number. The condition is given both.
    return szures.sorFeltetel(kulcsOszlop,
                              {tabla + QStringLiteral(".UZKOTO1"), tabla + QStringLiteral(".UZKOTO2"),
                               tabla + QStringLiteral(".UZKOTO3")},
                              QStringLiteral("D_SzerzUzkot"), QStringLiteral("SzerzID"), params);
}

QVector<QVector<QVariant>> ugyfelSzerzodesei(db::Connection& conn, const QVariant& ugyfelKod, int setErtek26,
                                             const OwnDataRestriction& korlat) {
    QVector<QVector<QVariant>> out;
    if (ugyfelKod.isNull() || !ugyfelKod.isValid()) return out;
    // The client key stands twice, for policyholder and insured. szerzodesLathato appends its own
    // values after them, which fits the query, as its condition follows those two placeholders.
    QVariantList p{ugyfelKod, ugyfelKod};
    const QString lathato = szerzodesLathato(conn, QStringLiteral("s"), korlat, p);
    // The LEFT JOIN keeps contracts whose mode is not found in modozat. Both texts put in by arg
    // are built here from fixed names, while the keys go in as parameters.
    const db::ResultSet rs = conn.query(
        QStringLiteral("SELECT s.KTVSZAM, s.RENDSZAM, %1, s.\"Szerződéssorszám\", s.KEZDET, s.storno "
                       "FROM szerzek s LEFT JOIN modozat m ON m.modkod = s.modozat "
                       "WHERE (s.SZERZODO = ? OR s.BIZTOTT = ?)%2 ORDER BY s.\"Szerződéssorszám\"")
            .arg(setErtek26 != 0 ? QStringLiteral("m.modrovnev") : QStringLiteral("m.modneve"), lathato),
        p);
    out.reserve(rs.recordCount());
    for (const auto& r : rs.rows())
        out.append({formattedText(r.value(0)) + QStringLiteral(" - ") + formattedText(r.value(1)) +
                        QStringLiteral(" - ") + formattedText(r.value(2)) + QLatin1Char(' '),
                    r.value(3), formattedText(r.value(4)), formattedText(r.value(5))});
    return out;
}

bool ugyanazKulcs(const QVariant& olvasott, const QVariant& kert) {
    bool ok1 = false, ok2 = false;
    const double a = olvasott.toDouble(&ok1), b = kert.toDouble(&ok2);
    // A key read as 12 and one asked for as "12.0" both convert to 12 and match. If either is not
    // a number, "A1" and "a1" count as different, since texts compare exactly.
    if (ok1 && ok2) return a == b;
    return olvasott.toString() == kert.toString();
}

namespace {
// The slots `helyek` (1-3) of the row, their agents read in one statement.
QVector<AgentSlot> helyekOlvas(db::Connection& conn, const db::ResultSet& sor, const QVector<int>& helyek,
                               int beallitas1) {
    // One result for each requested slot, in the same order; a slot skipped below remains an empty
    // AgentSlot.
    QVector<AgentSlot> out(helyek.size());
    QVector<QVariant> kodjai(helyek.size());
    QVariantList kodok;
    for (int i = 0; i < helyek.size(); ++i) {
        const QString sz = QString::number(helyek[i]);
        const QVariant kod = sor.value(QStringLiteral("UZKOTO") + sz);
        bool ok = false;
        const double k = kod.isNull() ? 0 : kod.toDouble(&ok);
        // A null key leaves ok false, so it is skipped like a text that is no number, a zero or a
        // negative key.
        if (!ok || k <= 0) continue;
        out[i].jut = formattedText(sor.value(QStringLiteral("JUTSZAZ") + sz));
        out[i].jutF = formattedText(sor.value(QStringLiteral("JUTSZFENT") + sz));
        kodjai[i] = kod;
        // An agent who stands in two slots is asked for once: with the keys 7, 0 and 7 the list
        // holds just 7, and the query ends in "IN (?)".
        if (!kodok.contains(kod)) kodok << kod;
    }
    // Without a key the statement would end in "IN ()", which is not valid SQL.
    if (kodok.isEmpty()) return out;
    QStringList jelek(kodok.size(), QStringLiteral("?"));
    const db::ResultSet uk =
        conn.query(QStringLiteral("SELECT UKNEV, UKKOD, \"ÜkKódRégi\" FROM Uzkot WHERE UKKOD IN (%1)")
                       .arg(jelek.join(QStringLiteral(", "))),
                   kodok);
    for (int i = 0; i < helyek.size(); ++i) {
        // The key was stored only for slots that passed the check above, so a null here marks a
        // skipped slot.
        if (kodjai[i].isNull()) continue;
        for (const auto& r : uk.rows()) {
            // The database may return the key in another number type than the contract row, hence
            // the comparison by ugyanazKulcs.
            if (!ugyanazKulcs(r.value(1), kodjai[i])) continue;
            const QString nev = formattedText(r.value(0)), regi = formattedText(r.value(2));
            out[i].ukKod = r.value(1);
            // With beallitas1 at 1 the name comes first and the old code second; any other value
            // swaps them.
            out[i].oszlop0 = beallitas1 == 1 ? nev : regi;
            out[i].oszlop1 = beallitas1 == 1 ? regi : nev;
            break;
        }
    }
    return out;
}
}  // namespace

AgentSlot UzletkotoKeres(db::Connection& conn, const db::ResultSet& sor, int n, int beallitas1) {
    return helyekOlvas(conn, sor, {n}, beallitas1).value(0);
}

std::array<AgentSlot, 3> uzletkotoHelyek(db::Connection& conn, const db::ResultSet& sor, int beallitas1) {
    const QVector<AgentSlot> h = helyekOlvas(conn, sor, {1, 2, 3}, beallitas1);
    // The helper returns as many slots as it was asked for, so these three indexes exist.
    return {h[0], h[1], h[2]};
}

}  // namespace kelvora::contracts
