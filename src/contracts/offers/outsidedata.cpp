/*
 * Turns an offer number into the contents of the outside-data panel. kulsoAdatPanel starts from a
 * reset panel, takes the first two letters as prefix and runs the loader of the first source that
 * lists it. A loader can write the value labels itself, as the tariff service does, or return a
 * row, as the procedure source does, which onlineOszlopokTolt then copies into the labels by
 * column name. Both ways use the label numbers of panelParok, so a number changed there must also
 * change in the fill and in the loaders.
 */
#include "contracts/offers/outsidedata.h"

#include "common/rules/legacy.h"
#include "common/rules/session.h"
#include "common/rules/valuetext.h"
#include "db/connection.h"

namespace kelvora::contracts {

// Built on the first call and then shared. Each number from 0 to 41 occurs once, as a caption or
// as a value. The value does not always follow its caption: the previous policy number has caption
// 41 and value 40.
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
        // The captions hold letters such as ű that Latin-1 lacks, so they must be decoded as
        // UTF-8.
        p.feliratok[par.felirat] = QString::fromUtf8(par.szoveg);
        p.ertekek[par.ertek] = QString();
    }
    return p;
}

OfferSourceConnections OfferSourceConnections::munkamenetbol() {
    Munkamenet& m = munkamenet();
    // The struct only borrows the connections: get() hands over no ownership, so the session must
    // keep them open for as long as the result is used.
    return {&m.fo(), m.MasodikKapcsolat.get(), m.HarmadikKapcsolat.get(), m.MasodlagosForras,
            m.TarifaOldalUrl};
}

const QVector<OfferSource>& kulsoAdatForrasok() {
    static const QVector<OfferSource> t = {onlineCascoSource(), brokkaSource(),    onlineMotorSource(),
                                           firstOnlineSource(), procedureSource(), tariffServiceSource(),
                                           oldRecordSource()};
    return t;
}

// Accepts 1 to 18 digits. The largest such number, 999999999999999999, still fits a qlonglong, so
// the conversion cannot overflow. Leading zeros vanish: "007" gives 7.
std::optional<qlonglong> ajanlatKulcs(const QString& szam) {
    if (szam.isEmpty() || szam.size() > 18) return std::nullopt;
    // The comparison admits only the ASCII digits; a sign, a space or a digit of another script
    // rejects the whole key.
    for (QChar c : szam)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return std::nullopt;
    return szam.toLongLong();
}

void onlineOszlopokTolt(const db::ResultSet& sor, OutsideDataPanel& p) {
    if (sor.recordCount() == 0) return;
    // True only for a column that exists and is not NULL. Sources deliver different column sets,
    // and a label whose column fails this test keeps the text it had.
    auto van = [&](const char* c) {
        if (!sor.hasField(QString::fromLatin1(c))) return false;
        const QVariant v = sor.at(0, QString::fromLatin1(c));
        return !v.isNull() && v.isValid();
    };
    auto v = [&](const char* c) { return formattedText(sor.at(0, QString::fromLatin1(c))); };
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
    // The vehicle name is put together only when all three columns exist; otherwise label 5 stays
    // as it was.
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
    // For "KW123" the prefix becomes "kw" and the rest "123". Lowering the case here is what lets
    // the lower-case prefix lists match.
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
        // A loader that stopped the opening gets no common fill, even if it returned a row.
        // Without a row the vehicle tab flag stays as the loader left it.
        if (!p.megszakit && sor && sor->recordCount() > 0) {
            p.jarmuFul = true;
            onlineOszlopokTolt(*sor, p);
        }
        // The first source that lists the prefix is final: if it fails or finds nothing, no later
        // one is tried.
        break;
    }
    return p;
}

}  // namespace kelvora::contracts
