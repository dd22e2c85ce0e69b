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
    return szures.sorFeltetel(kulcsOszlop,
                              {tabla + QStringLiteral(".UZKOTO1"), tabla + QStringLiteral(".UZKOTO2"),
                               tabla + QStringLiteral(".UZKOTO3")},
                              QStringLiteral("D_SzerzUzkot"), QStringLiteral("SzerzID"), params);
}

QVector<QVector<QVariant>> ugyfelSzerzodesei(db::Connection& conn, const QVariant& ugyfelKod, int setErtek26,
                                             const OwnDataRestriction& korlat) {
    QVector<QVector<QVariant>> out;
    if (ugyfelKod.isNull() || !ugyfelKod.isValid()) return out;
    QVariantList p{ugyfelKod, ugyfelKod};
    const QString lathato = szerzodesLathato(conn, QStringLiteral("s"), korlat, p);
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

AgentSlot UzletkotoKeres(db::Connection& conn, const db::ResultSet& sor, int n, int beallitas1) {
    AgentSlot e;
    const QString sz = QString::number(n);
    const QVariant kod = sor.value(QStringLiteral("UZKOTO") + sz);
    bool ok = false;
    const double k = kod.isNull() ? 0 : kod.toDouble(&ok);
    if (!ok || k <= 0) return e;
    e.jut = formattedText(sor.value(QStringLiteral("JUTSZAZ") + sz));
    e.jutF = formattedText(sor.value(QStringLiteral("JUTSZFENT") + sz));
    const db::ResultSet uk =
        conn.query(QStringLiteral("SELECT UKNEV, UKKOD, \"ÜkKódRégi\" FROM Uzkot WHERE UKKOD = ?"), {kod});
    if (uk.recordCount() == 0) return e;
    const QString nev = formattedText(uk.at(0, 0)), regi = formattedText(uk.at(0, 2));
    e.ukKod = uk.at(0, 1);
    e.oszlop0 = beallitas1 == 1 ? nev : regi;
    e.oszlop1 = beallitas1 == 1 ? regi : nev;
    return e;
}

}  // namespace kelvora::contracts
