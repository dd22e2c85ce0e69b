/*
 * Prepares the commission items of one contract as rows of text. szerzodesJutalekai reads the
 * contract, then either the received commissions from jutprinc or the agents' commissions from
 * Jutalek, and turns each record into cells. Both variants deliver the same columns in the same
 * order, so one set of headings serves them.
 */
#include "commission/entry/contractcommission.h"

#include "commission/entry/contractquery.h"
#include "commission/entry/keyvalues.h"
#include "common/rules/emptyvalue.h"
#include "common/rules/legacy.h"
#include "common/rules/valuetext.h"
#include "db/connection.h"

namespace kelvora::commission {

namespace {
// Returns nincs for a blank or non-numeric value. Fractions are cut off, so 2.9 gives 2, and a
// text such as "3" gives 3.
int wholeOr(const QVariant& v, int nincs) {
    if (isBlankValue(v)) return nincs;
    bool ok = false;
    const double d = v.toDouble(&ok);
    return ok ? int(d) : nincs;
}
}  // namespace

// The eleven headings match by position the cells built by kapottJutalekCellak and
// ugynokJutalekCellak; a column added or moved here must change in both.
const QStringList& jutalekKeresesFejlecek() {
    static const QStringList f{QStringLiteral("Jutalék típusa"),   QStringLiteral("Éves díj"),
                               QStringLiteral("Jutalék alap"),     QStringLiteral("Jutalék %"),
                               QStringLiteral("Jutalék összeg"),   QStringLiteral("Terhelés kezdete"),
                               QStringLiteral("Terhelés vége"),    QStringLiteral("Kifizetve"),
                               QStringLiteral("Kifizetés dátuma"), QStringLiteral("Főüzletkötő"),
                               QStringLiteral("Sorszám")};
    return f;
}

// The LEFT JOIN keeps items whose KOTOTTE matches no agent; their UkNevFo is then null. The
// highest serial comes first.
db::ResultSet kapottJutalekok(db::Connection& conn, const QVariant& szerzodes) {
    return conn.query(QStringLiteral("SELECT P.*, U.UKNEV AS UkNevFo FROM jutprinc P "
                                     "LEFT JOIN Uzkot U ON U.UKKOD = P.KOTOTTE "
                                     "WHERE P.\"SzerződésSorszáma\" = ? ORDER BY P.\"Sorszám\" DESC"),
                      {kulcs(szerzodes)});
}

// The agent's name has the same alias as in kapottJutalekok, but the item columns are named
// differently, so these rows fit only ugynokJutalekCellak.
db::ResultSet ugynokJutalekok(db::Connection& conn, const QVariant& szerzodes) {
    return conn.query(QStringLiteral("SELECT J.*, U.UKNEV AS UkNevFo FROM Jutalek J "
                                     "LEFT JOIN Uzkot U ON U.UKKOD = J.JuUkKod "
                                     "WHERE J.\"szerződéssorszáma\" = ? ORDER BY J.\"Sorszám\" DESC"),
                      {kulcs(szerzodes)});
}

QString kapottTipusSzoveg(const QVariant& t) {
    // Blank and non-numeric types become -1 and so end in the default text together with unknown
    // codes.
    switch (wholeOr(t, -1)) {
        case 1:
            return QStringLiteral("Kötési");
        case 2:
            return QStringLiteral("Folytatólagos");
        default:
            return QStringLiteral("Elvileg ilyen típusú jutalék nem létezik");
    }
}

// Codes 1 and 2 are the two types not yet accounted, 3 and 4 the same two once accounted; anything
// else gets the default text.
QString ugynokTipusSzoveg(const QVariant& t) {
    switch (wholeOr(t, -1)) {
        case 1:
            return QStringLiteral("Kötési, még nincs számfejtve");
        case 2:
            return QStringLiteral("Folytatólagos, még nincs számfejtve");
        case 3:
            return QStringLiteral("Kötési, számfejtve");
        case 4:
            return QStringLiteral("Folytatólagos, számfejtve");
        default:
            return QStringLiteral("Ez titok");
    }
}

QStringList kapottJutalekCellak(const db::ResultSet& rs, int s) {
    auto m = [&](const char* f) { return rs.at(s, QString::fromUtf8(f)); };
    const QVariant kifizetve = m("KIFIZETVE");
    // Only a filled-in value that converts to 0 shows "Nem"; 1, -1 and a blank all show "Igen".
    const bool nem = !isBlankValue(kifizetve) && kifizetve.toDouble() == 0;
    return {kapottTipusSzoveg(m("JUTTIPUS")),
            listText(m("EVESDIJ")),
            listText(m("JUTALAP")),
            listText(m("SZAZALEK")),
            listText(m("OSSZEG")),
            listText(m("TERHKEZD")),
            listText(m("TERHVEGE")),
            nem ? QStringLiteral("Nem") : QStringLiteral("Igen"),
            listText(m("KIFIZDAT")).left(10),
            isBlankValue(m("KOTOTTE")) ? QString() : listText(m("UkNevFo")),
            listText(m("Sorszám"))};
}

// Payment is judged by the date here, not by a flag as in kapottJutalekCellak: a blank JuKifDat
// gives "Nem". The date text is cut to ten characters.
QStringList ugynokJutalekCellak(const db::ResultSet& rs, int s) {
    auto m = [&](const char* f) { return rs.at(s, QString::fromUtf8(f)); };
    return {ugynokTipusSzoveg(m("JuTipus")),
            listText(m("JuEvesDij")),
            listText(m("JuAlap")),
            listText(m("JuSzazal")),
            listText(m("JuOssz")),
            listText(m("JuTERHK")),
            listText(m("JuTERHV")),
            isBlankValue(m("JuKifDat")) ? QStringLiteral("Nem") : QStringLiteral("Igen"),
            listText(m("JuKifDat")).left(10),
            listText(m("UkNevFo")),
            listText(m("Sorszám"))};
}

SzerzodesJutalekai szerzodesJutalekai(db::Connection& conn, const QVariant& szerzodes, bool kapott,
                                      int sajatUk) {
    SzerzodesJutalekai e;
    // the contract with its client's, insurer's and mode's names in one read
    const db::ResultSet sz = szerzodesTeljesNevekkel(conn, szerzodes, sajatUk);
    // An unknown contract returns the empty result with talalt not set, and the commission tables
    // are not queried.
    if (sz.recordCount() == 0) return e;
    e.talalt = true;
    // Without a client code ugyfel stays empty instead of holding bare separators. Otherwise it
    // reads like "Name - 1234 Town, Street".
    if (!sz.at(0, QStringLiteral("UGKOD")).isNull())
        e.ugyfel = listText(sz.at(0, "UGNEV")) + QStringLiteral(" - ") + listText(sz.at(0, "UGISZAM")) +
                   QLatin1Char(' ') + listText(sz.at(0, "UGVAROS")) + QStringLiteral(", ") +
                   listText(sz.at(0, "UGUTCA"));
    e.kezdet = listText(sz.at(0, QStringLiteral("KEZDET")));
    e.modozat = sz.at(0, QStringLiteral("BiztNeve")).toString() + QStringLiteral(" - ") +
                sz.at(0, QStringLiteral("MODNEVE")).toString();
    const db::ResultSet rs = kapott ? kapottJutalekok(conn, szerzodes) : ugynokJutalekok(conn, szerzodes);
    // The same flag must choose both query and cell builder, because each builder asks for the
    // column names of its own table.
    for (int i = 0; i < rs.recordCount(); ++i)
        e.sorok.append(kapott ? kapottJutalekCellak(rs, i) : ugynokJutalekCellak(rs, i));
    return e;
}

}  // namespace kelvora::commission
