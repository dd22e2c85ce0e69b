#include "contracts/offers/outsidedata.h"

#include "common/rules/legacy.h"
#include "common/rules/session.h"
#include "db/connection.h"
#include "db/procedures.h"

namespace kelvora::contracts {

namespace {

QString szoveg(const QVariant& v) {
    return v.isNull() || !v.isValid() ? QString() : legacy::format(v, QString());
}

// The online-sales columns of l_forg2 with the source's choices for the four that differ.
QString online(const char* bm, const char* elozo, const char* dij, const char* mabisz) {
    return QStringLiteral(
               "SELECT txtjfajta, statusz, txtgyartmany, txtmodel, txttipus, gyartev, hengerurtartalom, "
               "%1 AS kszerzbm, hasznalatimod, forgalombahelyezes, teljesitmeny, szallszemely, "
               "vasarlasdatuma, "
               "ossztomeg, hajtoanyag, hasznalatjelleg, %2 AS elozobiztosito, teherbiras, %3 AS Dij, "
               "%4 AS MabiszDij, igenybkedv, eurotax FROM l_forg2 ")
        .arg(QString::fromLatin1(bm), QString::fromLatin1(elozo), QString::fromLatin1(dij),
             QString::fromLatin1(mabisz));
}

std::optional<db::ResultSet> lforg(db::Connection* c, const QString& select, const char* kulcsOszlop,
                                   const QString& szam) {
    const auto kulcs = ajanlatKulcs(szam);
    if (!c || !kulcs) return std::nullopt;
    return c->query(select + QStringLiteral("WHERE %1 = ?").arg(QString::fromLatin1(kulcsOszlop)), {*kulcs});
}

OfferSource cascoForras() {
    return {{QStringLiteral("ce")},
            [](const QString&, const QString& szam, const OfferSourceConnections& k, OutsideDataPanel&) {
                return lforg(k.harmadik, online("cszerzbm", "txtelozocbiztkod", "cevesdij", "''"), "FTLID",
                             szam);
            }};
}

OfferSource gfbForras() {
    return {{QStringLiteral("ke")},
            [](const QString&, const QString& szam, const OfferSourceConnections& k, OutsideDataPanel&) {
                return lforg(k.harmadik, online("kszerzbm", "txtelozokbiztkod", "kevesdij", "MabiszDij"),
                             "FTLID", szam);
            }};
}

OfferSource elsoOnlineForras() {
    return {{QStringLiteral("k6"), QStringLiteral("ca")},
            [](const QString&, const QString& szam, const OfferSourceConnections& k, OutsideDataPanel&) {
                return lforg(k.masodik, online("kszerzbm", "elozobiztosito", "Dij", "MabiszDij"), "ID", szam);
            }};
}

// The offer returned by the stored procedure that the installation names, on the second
// online-sales database: parameter 1 "1", parameter 2 the offer's key.
OfferSource eljarasForras() {
    return {{QStringLiteral("kw")},
            [](const QString&, const QString& szam, const OfferSourceConnections& k,
               OutsideDataPanel& panel) -> std::optional<db::ResultSet> {
                if (k.masodlagosForras.isEmpty()) {
                    panel.megszakit = true;
                    return std::nullopt;
                }
                const auto kulcs = ajanlatKulcs(szam);
                if (!k.harmadik || !kulcs) return std::nullopt;
                QVariantList args;
                for (int i = 0; i < db::Procedures::parameters(k.masodlagosForras).size(); ++i)
                    args << QVariant();
                if (args.size() < 2) return std::nullopt;
                args[0] = QStringLiteral("1");
                args[1] = *kulcs;
                return db::Procedures::call(*k.harmadik, k.masodlagosForras, args);
            }};
}

OfferSource brokkaForras() {
    return {{QStringLiteral("bc"), QStringLiteral("bk")},
            [](const QString&, const QString& szam, const OfferSourceConnections& k,
               OutsideDataPanel& p) -> std::optional<db::ResultSet> {
                p.feliratok[2] = QStringLiteral("GL-Wimel ID:");
                p.feliratok[32] = QStringLiteral("Motorszám:");
                p.feliratok[41] = QStringLiteral("Alvázszám:");
                db::ResultSet rs = k.fo->query(
                    QStringLiteral("SELECT * FROM D_brokka WHERE kajszam = ? OR cajszam = ?"), {szam, szam});
                if (rs.recordCount() == 0) return rs;
                auto v = [&](const char* c) { return szoveg(rs.at(0, QString::fromLatin1(c))); };
                p.ertekek[3] = v("ajanlatazon");
                p.ertekek[5] =
                    v("jmarkaja") + QLatin1Char(' ') + v("jtipusa") + QLatin1Char(' ') + v("jtipusleir");
                p.ertekek[17] = v("jtaxkod");
                p.ertekek[8] = v("jevjarat");
                p.ertekek[15] = v("jforgalomba");
                p.ertekek[20] = v("jtelj") + QStringLiteral(" kW");
                p.ertekek[9] = v("jccm");
                p.ertekek[25] = v("josszt");
                const auto ossz = legacy::numericValue(v("josszt"));
                const auto sajat = legacy::numericValue(v("jsajatt"));
                if (ossz && sajat) p.ertekek[31] = legacy::generalText(*ossz - *sajat);
                p.ertekek[24] = v("jszallsz");
                p.ertekek[34] = v("jmotsz");
                p.ertekek[40] = v("jalvsz");
                return rs;
            }};
}

// The old system's record, listed field by field.
OfferSource regiRekordForras() {
    return {{QStringLiteral("gw")},
            [](const QString& ajanlatszam, const QString&, const OfferSourceConnections& k,
               OutsideDataPanel& p) -> std::optional<db::ResultSet> {
                QString id = ajanlatszam;
                id.remove(QStringLiteral("GW"));
                const auto kulcs = ajanlatKulcs(id);
                if (!kulcs) return std::nullopt;
                db::ResultSet rs =
                    k.fo->query(QStringLiteral("SELECT * FROM a_szerzek WHERE id = ?"), {*kulcs});
                if (rs.recordCount() == 0) return rs;
                for (int c = 0; c < rs.fieldCount(); ++c)
                    p.regiAdatok.append({rs.fieldName(c), szoveg(rs.at(0, c))});
                p.regiAdatokLathato = true;
                return rs;
            }};
}

}  // namespace

const QVector<PanelLabelPair>& panelParok() {
    static const QVector<PanelLabelPair> t = {
        {0, 1, "Gépjármű fajtája:"},
        {2, 3, "Szerződés státusza:"},
        {10, 11, "Szerződő B/M besorolása:"},
        {16, 17, "EUROTAX kód:"},
        {4, 5, "Gépjármű gyártmány, típus:"},
        {6, 8, "Gyártás éve:"},
        {7, 9, "Hengerűrtartalom:"},
        {30, 31, "Teherbírás:"},
        {12, 14, "Használati mód:"},
        {13, 15, "Forgalomba helyezés dátuma:"},
        {18, 20, "Teljesítmény (LE):"},
        {19, 21, "Vásárlás dátuma:"},
        {22, 24, "Szállítható személyek száma:"},
        {23, 25, "Össztömeg:"},
        {26, 28, "Hajtóanyag:"},
        {27, 29, "Használat jellege:"},
        {32, 34, "Előző biztosító:"},
        {41, 40, "Előző kötvényszám:"},
        {33, 36, "Díj:"},
        {35, 37, "MABISZ díj:"},
        {38, 39, "Igénybevett kedvezmények:"},
    };
    return t;
}

OutsideDataPanel uresPanel() {
    OutsideDataPanel p;
    for (const PanelLabelPair& par : panelParok()) {
        p.feliratok[par.felirat] = QString::fromUtf8(par.szoveg);
        p.ertekek[par.ertek] = QString();
    }
    return p;
}

OfferSourceConnections OfferSourceConnections::munkamenetbol() {
    Munkamenet& m = munkamenet();
    return {&m.fo(), m.MasodikKapcsolat.get(), m.HarmadikKapcsolat.get(), m.MasodlagosForras};
}

const QVector<OfferSource>& kulsoAdatForrasok() {
    static const QVector<OfferSource> t = {cascoForras(),      brokkaForras(),  gfbForras(),
                                           elsoOnlineForras(), eljarasForras(), tarifaForras(),
                                           regiRekordForras()};
    return t;
}

std::optional<qlonglong> ajanlatKulcs(const QString& szam) {
    if (szam.isEmpty() || szam.size() > 18) return std::nullopt;
    for (QChar c : szam)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return std::nullopt;
    return szam.toLongLong();
}

void onlineOszlopokTolt(const db::ResultSet& sor, OutsideDataPanel& p) {
    if (sor.recordCount() == 0) return;
    auto van = [&](const char* c) {
        if (!sor.hasField(QString::fromLatin1(c))) return false;
        const QVariant v = sor.at(0, QString::fromLatin1(c));
        return !v.isNull() && v.isValid();
    };
    auto v = [&](const char* c) { return szoveg(sor.at(0, QString::fromLatin1(c))); };
    const std::pair<int, const char*> egyes[] = {{1, "txtjfajta"},
                                                 {3, "statusz"},
                                                 {8, "gyartev"},
                                                 {9, "hengerurtartalom"},
                                                 {11, "kszerzbm"},
                                                 {14, "hasznalatimod"},
                                                 {15, "forgalombahelyezes"},
                                                 {17, "eurotax"},
                                                 {21, "vasarlasdatuma"},
                                                 {24, "szallszemely"},
                                                 {25, "ossztomeg"},
                                                 {28, "hajtoanyag"},
                                                 {29, "hasznalatjelleg"},
                                                 {31, "teherbiras"},
                                                 {34, "elozobiztosito"},
                                                 {36, "Dij"},
                                                 {37, "MabiszDij"},
                                                 {39, "igenybkedv"}};
    for (const auto& [label, oszlop] : egyes)
        if (van(oszlop)) p.ertekek[label] = v(oszlop);
    if (sor.hasField(QStringLiteral("txtgyartmany")) && sor.hasField(QStringLiteral("txtmodel")) &&
        sor.hasField(QStringLiteral("txttipus")))
        p.ertekek[5] =
            v("txtgyartmany") + QLatin1Char(' ') + v("txtmodel") + QLatin1Char(' ') + v("txttipus");
    if (sor.hasField(QStringLiteral("teljesitmeny")))
        p.ertekek[20] = v("teljesitmeny") + QStringLiteral(" LE");
}

OutsideDataPanel kulsoAdatPanel(const QString& ajanlatszam, const OfferSourceConnections& k) {
    OutsideDataPanel p = uresPanel();
    if (ajanlatszam.isEmpty()) return p;
    const QString elotag = ajanlatszam.left(2).toLower();
    const QString szam = ajanlatszam.mid(2);
    for (const OfferSource& f : kulsoAdatForrasok()) {
        if (!f.elotagok.contains(elotag)) continue;
        std::optional<db::ResultSet> sor;
        try {
            sor = f.tolt(ajanlatszam, szam, k, p);
        } catch (const std::exception&) {
            // a source that cannot be read shows nothing of the offer
            sor.reset();
        }
        if (!p.megszakit && sor && sor->recordCount() > 0) {
            p.jarmuFul = true;
            onlineOszlopokTolt(*sor, p);
        }
        break;
    }
    return p;
}

}  // namespace kelvora::contracts
