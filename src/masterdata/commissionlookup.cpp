/*
 * Reads the commission events of a contract and shows them in a grid with a common, a received and
 * an agent part. The query result is first turned into finished cell texts, captions and totals,
 * and the grid is then filled from that structure alone, without reading the database again. Both
 * steps share one column layout: 0 to 2 common, 3 to 8 received, 9 to 14 agent, so a moved column
 * has to be changed in the cell indexes, the headings and the colour ranges together.
 */
#include "masterdata/commissionlookup.h"

#include "common/rules/emptyvalue.h"
#include "common/rules/legacy.h"
#include "common/widgets/grid.h"
#include "db/connection.h"
#include "masterdata/agentvalidity.h"

#include <optional>

namespace kelvora::masterdata {

namespace {
// An empty result keeps "no number" apart from a real 0, which the reason text below treats as a
// value of its own.
std::optional<double> szam(const QVariant& v) {
    if (isBlankStringValue(v) || !legacy::isNumeric(v)) return std::nullopt;
    return legacy::toDouble(v);
}

// A number in the system's plain form (decimal comma, no grouping); other values as they are.
QString szamSzoveg(const QVariant& v) {
    if (isBlankStringValue(v)) return {};
    if (const auto d = szam(v)) return legacy::generalText(*d);
    return v.toString();
}

QString datumSzoveg(const QVariant& v) {
    return legacy::dateText(datumErtek(v));
}
}  // namespace

db::ResultSet jutalekKotvenyenkentLekerdez(db::Connection& conn, const QVariant& szerzodes) {
    // The order also settles which row comes first, and the captions are taken from that row.
    return conn.query(
        QStringLiteral("SELECT * FROM D_JutalekKotvenyenkent WHERE ID = ? ORDER BY \"EseményDat\""),
        {legacy::toInt32(szerzodes)});
}

// Blank is tested before zero, so a missing reason stays empty while 0 gives "Nem ismert"; 12
// gives "12", and text that is no number is passed through.
QString bevetelOkSzoveg(const QVariant& ok) {
    if (isBlankStringValue(ok)) return {};
    if (const auto d = szam(ok); d && *d == 0) return QStringLiteral("Nem ismert");
    return szamSzoveg(ok);
}

// Only exactly 1 and 2 have names; any other filled value, text included, gets the last wording,
// so an unexpected code stays visible in the grid.
QString bevetelTipusSzoveg(const QVariant& tipus) {
    if (isBlankStringValue(tipus)) return {};
    const auto d = szam(tipus);
    if (d && *d == 1) return QStringLiteral("Kötési");
    if (d && *d == 2) return QStringLiteral("Folytatólagos");
    return QStringLiteral("Nem 1 és nem 2");
}

// Codes 3 and 4 are the same two kinds as 1 and 2, but already accounted ("számfejtve").
QString kiadasTipusSzoveg(const QVariant& tipus) {
    if (isBlankStringValue(tipus)) return {};
    const auto d = szam(tipus);
    if (d && *d == 1) return QStringLiteral("Kötési, még nincs számfejtve");
    if (d && *d == 2) return QStringLiteral("Folytatólagos, még nincs számfejtve");
    if (d && *d == 3) return QStringLiteral("Kötési, számfejtve");
    if (d && *d == 4) return QStringLiteral("Folytatólagos, számfejtve");
    return QStringLiteral("1, 2, 3, 4-től különböző");
}

QColor kozosSzin() {
    return QColor(255, 255, 0);
}
QColor bevetelSzin() {
    return QColor(128, 255, 128);
}
QColor kiadasSzin() {
    return QColor(255, 128, 128);
}

JutalekKereses jutalekEsemenyek(const db::ResultSet& rs, bool csakSajatAdat) {
    JutalekKereses k;
    // Without rows the captions stay empty and both totals 0; vanSor tells this apart from a
    // contract whose totals come to 0.
    if (rs.recordCount() == 0) return k;
    k.vanSor = true;
    // The field names contain accented letters, so the literals have to be converted as UTF-8 to
    // match the columns.
    auto v = [&rs](int r, const char* mezo) { return rs.at(r, QString::fromUtf8(mezo)); };
    auto t = [](const QVariant& x) { return isBlankStringValue(x) ? QString() : x.toString(); };
    k.ugyfel = QStringLiteral("Ügyfél neve: ") + t(v(0, "UgNev")) + QStringLiteral(", lakcíme: ") +
               t(v(0, "Ugyfelcime"));
    k.modozat = QStringLiteral("Biztosító és módozat megnevezése: ") + t(v(0, "Biztneve")) +
                QStringLiteral(" - ") + t(v(0, "ModNeve"));
    const QVariant kezdet = v(0, "Kezdet");
    const QDate kezdetDatum = datumErtek(kezdet);
    // A start that cannot be read as a date is shown as its stored text instead of being lost.
    k.kezdet = QStringLiteral("Szerződés kezdete: ") +
               (kezdetDatum.isValid() ? legacy::shortDateText(kezdetDatum) : t(kezdet));
    for (int r = 0; r < rs.recordCount(); ++r) {
        JutalekEsemeny e;
        e.cellak[0] = datumSzoveg(v(r, "EseményDat"));
        e.cellak[1] = szamSzoveg(v(r, "EvesDij"));
        e.cellak[2] = t(v(r, "UkNev"));
        // The amount alone decides whether the received part exists; with a blank amount its date,
        // reason and rate are not shown even if filled. For a user restricted to own data the
        // amounts stay out of the total as well, which remains 0.
        if (!isBlankStringValue(v(r, "Osszeg")) && !csakSajatAdat) {
            e.bevetel = true;
            e.cellak[3] = datumSzoveg(v(r, "BevételDátum"));
            e.cellak[4] = bevetelOkSzoveg(v(r, "OkBevétel"));
            e.cellak[5] = bevetelTipusSzoveg(v(r, "juttipus"));
            e.cellak[6] = szamSzoveg(v(r, "JutAlap"));
            e.cellak[7] = szamSzoveg(v(r, "Szazalek"));
            e.cellak[8] = szamSzoveg(v(r, "Osszeg"));
            // An amount that is no number still appears in its cell but adds nothing: 1000, "x"
            // and 500 total 1500.
            k.bevetelOsszesen += szam(v(r, "Osszeg")).value_or(0);
        }
        // Tested independently of the received part, so a row can carry both parts, one of them or
        // only the three common cells.
        if (!isBlankStringValue(v(r, "JuOssz"))) {
            e.kiadas = true;
            e.cellak[9] = datumSzoveg(v(r, "JuKifDat"));
            e.cellak[10] = bevetelOkSzoveg(v(r, "OkKiadás"));
            e.cellak[11] = kiadasTipusSzoveg(v(r, "jutipus"));
            e.cellak[12] = szamSzoveg(v(r, "JuAlap"));
            e.cellak[13] = szamSzoveg(v(r, "JuSzazal"));
            e.cellak[14] = szamSzoveg(v(r, "JuOssz"));
            k.kiadasOsszesen += szam(v(r, "JuOssz")).value_or(0);
        }
        k.sorok << e;
    }
    return k;
}

void jutalekRacsBeallit(Racs& racs) {
    Racs::BulkUpdate bulk(racs);
    // Cutting back to the heading row matters for refilling: cells of a missing part are skipped
    // there, so content kept from an earlier contract could show through.
    racs.setRows(1);
    racs.setCols(kJutalekOszlopok);
    // The last two groups of six repeat the same headings; the cell colours tell them apart.
    racs.setHeadings({QStringLiteral("Esemény dátuma"), QStringLiteral("Éves díj"),
                      QStringLiteral("Üzletkötő"), QStringLiteral("Dátuma"), QStringLiteral("Oka"),
                      QStringLiteral("Típusa"), QStringLiteral("Jutalék alap"), QStringLiteral("Jutalék %"),
                      QStringLiteral("Jutalék érték"), QStringLiteral("Dátuma"), QStringLiteral("Oka"),
                      QStringLiteral("Típusa"), QStringLiteral("Jutalék alap"), QStringLiteral("Jutalék %"),
                      QStringLiteral("Jutalék érték")});
    racs.setColWidthTwips(0, 1330);
    racs.setColWidthTwips(2, 1500);
    racs.setColWidthTwips(6, 1150);
    racs.setColWidthTwips(8, 1300);
}

void jutalekRacsTolt(Racs& racs, const JutalekKereses& k) {
    jutalekRacsBeallit(racs);
    Racs::BulkUpdate bulk(racs);
    // One row more than the events, as row 0 holds the headings; event i goes to row i + 1.
    racs.setRows(1 + int(k.sorok.size()));
    for (int i = 0; i < k.sorok.size(); ++i) {
        const JutalekEsemeny& e = k.sorok[i];
        const int sor = i + 1;
        for (int c = 0; c < kJutalekOszlopok; ++c) {
            const bool bevetelResz = c >= 3 && c <= 8;
            const bool kiadasResz = c >= 9;
            // A missing part gets neither text nor colour, so its cells stand out from a part that
            // is present but has empty values.
            if (bevetelResz && !e.bevetel) continue;
            if (kiadasResz && !e.kiadas) continue;
            racs.setTextMatrix(sor, c, e.cellak[c]);
            racs.setCellBackColor(sor, c,
                                  bevetelResz  ? bevetelSzin()
                                  : kiadasResz ? kiadasSzin()
                                               : kozosSzin());
        }
    }
}

}  // namespace kelvora::masterdata
