// The web portal's casco data sheets ("cw"): two requests to the installation's source procedure
// on the third connection, each a row of the common sequence. A first request that finds no sheet,
// a sheet of another broker or no agent for its online identifier gives way to the second.

#include "contracts/onlineoffers/portalcasco.h"

#include "common/rules/legacy.h"
#include "common/rules/samekey.h"
#include "contracts/offers/offerloading.h"
#include "contracts/onlineoffers/cascosheet.h"
#include "contracts/tariffimport/offersteps.h"
#include "db/connection.h"
#include "db/procedures.h"

namespace kelvora::contracts {

namespace {

db::ResultSet portalCascoForras(const OnlineLoad& l, const QString& muvelet) {
    return db::Procedures::call(l.online(3), l.session.masodlagosForras, QVariantList{muvelet, l.szam});
}

// The offer and policy numbers; an empty offer number gives the plate in upper case with "C".
void portalCascoSzamok(OfferTarget& c, const QString& ajanlat, const QString& uresAjanlat,
                       const QString& rendszam) {
    c.setMezo(QStringLiteral("Ajánlatszám"), ajanlat.isEmpty() ? uresAjanlat : quorvaNelkul(ajanlat));
    c.setMezo(QStringLiteral("Kötvényszám"),
              ajanlat.isEmpty() ? rendszam.toUpper() + QLatin1Char('C') : ajanlat);
}

// Fields of the first request (table A).
bool elsoKeresMezok(OnlineLoad& l) {
    OfferTarget& c = l.cel;
    portalCascoSzamok(c, l.s("BiztAjSzam"), QString(), l.s("GepjRendszam"));
    c.setMezo(QStringLiteral("EDCsekk"), l.s("CsekkSorsz"));
    c.setMezo(QStringLiteral("Kezdete"), cascoKezdet(l.s("biztkockviskezd")));
    c.setMezo(QStringLiteral("LízingAz"), l.s("FinanszSzerzSzam"));
    c.setMezo(QStringLiteral("txtLizingFIkezd"), l.s("FinanszKezd"));
    c.setMezo(QStringLiteral("txtLizingFIvege"), l.s("FinanszVeg"));
    c.setMezo(QStringLiteral("Rendszám"), l.s("GepjRendszam").toUpper().left(6));
    c.setMezo(QStringLiteral("Alvázszám"), l.s("GepjAlvaz").toUpper());
    c.setMezo(QStringLiteral("ÉvesDíj"), l.s("DijEvesDij"));
    c.setMezo(QStringLiteral("BefDíj"), l.s("DijElsoDij"));
    c.setMezo(QStringLiteral("FileName"), l.s("Link"));
    c.setMezo(QStringLiteral("Önrész"), l.s("OnreszSzaz"));
    c.setMezo(QStringLiteral("ÖnrészFt"), ezerben(l.s("OnreszErt")));
    // the financier by its exact name; none chosen for another name or none
    const QVariant finansz =
        l.rs.hasField(QStringLiteral("FinanszNev")) ? l.rs.at(0, QStringLiteral("FinanszNev")) : QVariant();
    if (finansz.isNull())
        c.setListaSor(QStringLiteral("Finansz"), -1);
    else
        c.setListaSzoveg(QStringLiteral("Finansz"), finansz.toString());
    return true;
}

// Fields of the second request (table B).
bool masodikKeresMezok(OnlineLoad& l) {
    OfferTarget& c = l.cel;
    portalCascoSzamok(c, l.s("CAjSzam"), l.szam, l.s("rendszam"));
    c.setMezo(
        QStringLiteral("EDCsekk"),
        l.s(isInstallation(l.session.cegKulcs, QStringLiteral("brisel")) ? "csekksorszam" : "ccsekksorszam"));
    c.setMezo(QStringLiteral("Kezdete"), cascoKezdet(l.s("kockazatviseleskezd")));
    const QString ures;
    c.setMezo(QStringLiteral("LízingAz"), ures);
    c.setMezo(QStringLiteral("txtLizingFIkezd"), l.s("FinanszKezd"));
    c.setMezo(QStringLiteral("txtLizingFIvege"), l.s("FinanszVeg"));
    c.setMezo(QStringLiteral("Rendszám"), l.s("rendszam").toUpper().left(6));
    c.setMezo(QStringLiteral("Alvázszám"), l.s("alvazszam").toUpper());
    c.setMezo(QStringLiteral("ÉvesDíj"), l.s("cEvesDij"));
    c.setMezo(QStringLiteral("BefDíj"), l.s("cDijEloleg"));
    c.setMezo(QStringLiteral("FileName"), ures);
    c.setMezo(QStringLiteral("Önrész"), l.s("onreszszaz"));
    c.setMezo(QStringLiteral("ÖnrészFt"), ezerben(l.s("onreszft")));
    c.setListaSor(QStringLiteral("Finansz"), -1);
    return true;
}

}  // namespace

QString cascoElsoKeres(const QString& szam, const QString& cegKulcs) {
    return !isInstallation(cegKulcs, QStringLiteral("Pelmiro")) && legacy::val(szam) < 100000
               ? QStringLiteral("4")
               : QStringLiteral("3");
}

QString portalCascoBiztosito(const QString& kod) {
    if (kod == QLatin1String("24")) return QStringLiteral("GAR");
    if (kod == QLatin1String("25")) return QStringLiteral("AST");
    return onlineBiztosito(false, kod);
}

QString ezerben(const QString& ertek) {
    return legacy::generalText(legacy::val(ertek) / 1000.0);
}

OnlineBranch portalCascoAg(bool elso) {
    OnlineBranch ag;
    ag.modozatSzuro = QStringLiteral("21");
    ag.alkuszOszlop = "alkusznev";
    ag.ukOszlop = "mker_id";
    if (elso) {
        // every refusal before the insurer is silent: the second request follows
        ag.nev = QStringLiteral("cw 4");
        ag.olvas = [](OnlineLoad& l) -> std::optional<db::ResultSet> {
            return portalCascoForras(l, QStringLiteral("4"));
        };
        cascoAdatlapSor(ag, elsoKeresMezok);
        return ag;
    }
    ag.nev = QStringLiteral("cw 3");
    ag.olvas = [](OnlineLoad& l) -> std::optional<db::ResultSet> {
        return portalCascoForras(l, QStringLiteral("3"));
    };
    ag.atad = [](OnlineLoad& l) { portalCascoForras(l, QStringLiteral("u3")); };
    ag.ujraOlvasMindig = true;
    ag.nincsUzenet = QStringLiteral("Nem létező tarifasorszám!");
    ag.alkusz = BrokerCheck::OwnName;
    ag.masAlkuszUzenet =
        QStringLiteral("Nem betölthető ajánlat! (hibakód: 013, az ajánlatot más alkusz készítette)");
    ag.statuszUzenet = QStringLiteral("Nem lehet betölteni az ajánlatot! (hibakód: 012)");
    ag.uzletkoto = AgentLookup::WebIdentifier;
    ag.nincsBesorolvaUzenet =
        QStringLiteral("Nem lehet betölteni az ajánlatot, mert az üzletkötő nincs besorolva! (hibakód: 014)");
    ag.biztOszlop = "CBiztKod";
    ag.biztositoTabla = portalCascoBiztosito;
    ag.biztositoUzenet = QStringLiteral("Nem betölthető adatlap! (hibakód: 002)");
    ag.mezok = masodikKeresMezok;
    ag.nevOszlop = "cszerznev";
    ag.oszlopKeszlet = 1;
    ag.fizMod = "CFizMod";
    ag.fizUtem = "CFizUtem";
    return ag;
}

void CascoBetoltWP(db::Connection& fo, OfferTarget& cel) {
    // an installation without a source procedure has no web-portal data sheets
    if (cel.munkamenetErtekek().masodlagosForras.isEmpty()) return;
    if (cascoElsoKeres(cel.sorszam().mid(2), cel.munkamenetErtekek().cegKulcs) == QLatin1String("4")) {
        const OnlineOutcome elso = onlineAjanlatTolt(fo, cel, portalCascoAg(true));
        if (elso != OnlineOutcome::NotFound && elso != OnlineOutcome::OtherBroker &&
            elso != OnlineOutcome::NoAgent)
            return;
    }
    onlineAjanlatTolt(fo, cel, portalCascoAg(false));
}

}  // namespace kelvora::contracts
