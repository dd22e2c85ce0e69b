// The outside-data source of offers calculated on the maker's tariff service: "k9" motor
// liability (getGFB_Adat), "c9" casco (getCASCO_Adat). The offer number is the prefix, the offer's
// serial, "/" and the tariff id; the service is asked with the company user and password of the
// code table.

#include "contracts/offers/outsidedata.h"
#include "db/connection.h"
#include "services/tariffservice.h"
#include "services/xmlreply.h"

namespace kelvora::contracts {

namespace {

std::optional<QString> szotarNev(db::Connection& c, const char* kod) {
    const db::ResultSet rs = c.query(QStringLiteral("SELECT NEV FROM szotar WHERE KOD = ? ORDER BY ID"),
                                     {QString::fromLatin1(kod)});
    if (rs.recordCount() == 0) return std::nullopt;
    return rs.at(0, 0).toString();
}

// The discounts as plain lines, each after the first beginning with " - ".
QString kedvezmenyek(QString s, bool gfb) {
    const QString uj = QStringLiteral("\r\n - ");
    s.replace(QStringLiteral("<br />"), uj);
    s.remove(QStringLiteral("<b>"));
    s.remove(QStringLiteral("</b>"));
    if (gfb) s.replace(QStringLiteral("<br/>"), uj);
    return s;
}

std::optional<db::ResultSet> tolt(const QString& ajanlatszam, const QString&, const OfferSourceConnections& k,
                                  OutsideDataPanel& p) {
    const QString elotag = ajanlatszam.left(2).toLower();
    const bool gfb = elotag == QLatin1String("k9");
    p.modTipusSzuro = gfb ? QStringLiteral("22") : QStringLiteral("21");
    const int perJel = int(ajanlatszam.indexOf(QLatin1Char('/'))) + 1;
    if (perJel < 5) {
        p.uzenetek << QStringLiteral("Hibás nyomtatványszám!");
        p.sorszamKijelol = true;
        p.megszakit = true;
        return std::nullopt;
    }
    const QString sorszam = ajanlatszam.mid(2, perJel - 3);
    QString tarifaId = ajanlatszam;
    tarifaId.remove(elotag + sorszam + QLatin1Char('/'));
    const auto felhasznalo = szotarNev(*k.fo, "BETOLT");
    if (!felhasznalo) {
        p.megszakit = true;
        return std::nullopt;
    }
    const auto jelszo = szotarNev(*k.fo, "JELSZO");
    if (!jelszo) {
        p.uzenetek << QStringLiteral("A cégjelszót meg kell adni!");
        p.megszakit = true;
        return std::nullopt;
    }
    const auto doc = gfb ? TarifaGfbAdatLeker(k.tarifaOldal, *felhasznalo, *jelszo, tarifaId)
                         : TarifaCascoAdatLeker(k.tarifaOldal, *felhasznalo, *jelszo, tarifaId);
    if (!doc) {
        p.uzenetek << QStringLiteral("Az ajánlat adatainak letöltése nem sikerült!");
        return std::nullopt;
    }
    auto x = [&](const char* e) { return XmlElemSzovegOlvas(*doc, QString::fromLatin1(e)); };
    p.ertekek[1] = x("jarmutipus");
    p.ertekek[5] = x("gyartmany") + QLatin1Char(' ') + x("jtipus");
    p.ertekek[8] = x("gyartaseve");
    p.ertekek[15] = x("magyaroiforghely");
    p.ertekek[21] = x("vasarlasdatuma");
    p.ertekek[28] = x("uzemanyag");
    p.ertekek[20] = x("teljesitmeny") + QStringLiteral(" LE");
    p.ertekek[9] = x("hengerurtartalom");
    p.ertekek[25] = x("osszsuly");
    p.ertekek[31] = x("teherbiras");
    p.ertekek[24] = x("szallszemszama");
    p.ertekek[14] = x("hasznalatimod");
    p.ertekek[39] = kedvezmenyek(x("kedvezmenyek"), gfb);
    p.ertekek[11] = x("bonusnev");
    p.ertekek[34] = x("elozobiztosito_txt");
    p.ertekek[40] = x("elozokotveny");
    p.ertekek[36] = x("evesdij");
    p.ertekek[37] = x("mabisz_dij");
    p.jarmuFul = true;
    // the offer's data came from the service, not from a row of the online-sales columns
    return std::nullopt;
}

}  // namespace

OfferSource tariffServiceSource() {
    return {{QStringLiteral("k9"), QStringLiteral("c9")}, tolt};
}

}  // namespace kelvora::contracts
