// GFB offers of the web portal ("kw", through the installation's source procedure) and the ones
// the online shop handed over to a partner broker ("kc", from the hand-over view). Both load with
// path B's GFB fill.

#include "contracts/offers/offerloading.h"
#include "contracts/onlineoffers/onlinegfbfill.h"
#include "db/connection.h"
#include "db/procedures.h"

namespace kelvora::contracts {

namespace {

db::ResultSet portalSource(const OnlineLoad& l, const QString& muvelet) {
    return db::Procedures::call(l.online(3), l.session.masodlagosForras, QVariantList{muvelet, l.szam});
}

QString handOverQuery() {
    return QStringLiteral(
        "SELECT CAST(? AS VARCHAR(255)) AS AlkuszNev, kbiztkod, 'kgfb' AS ajanlat_tipus, '' AS onreszszaz, "
        "'' AS onreszft, kajszam, kkotvenyszam, kluhn, kockazatviseleskezd, '' AS finanszkezd, '' AS "
        "finanszveg, "
        "kfizmod, kfizutem, rendszam, motorszam, kevesdij, kdijeloleg, alvazszam, kszerznev, kszerznem, "
        "kszerzirsz, kszerzvaros, kszerzutca, kszerzlevcirsz, kszerzlevcvaros, kszerzlevcutca, megbszkezd, "
        "CAST(? AS VARCHAR(255)) AS MKER_ID, kszerzleanykneve, kszerzszulido, kszerzszulhely, "
        "kszerzanyjaneve, "
        "kszerzadosz, statusz, beleponyil, CAST(? AS VARCHAR(255)) AS LF2AlkuszNev, kszerzbm, mabiszdij, "
        "kszerzemail, telszam, kcsekksorszam, szerzazonokmszam, penzintezet, szlaszam, AzonOkmHat "
        "FROM vw_kgfb_ataddwo WHERE ID = ?");
}

}  // namespace

void portalGfbBetolt(db::Connection& fo, OfferTarget& cel) {
    OnlineBranch ag;
    ag.nev = QStringLiteral("kw");
    gfbUtvonalB(ag);
    // an installation without a source procedure has no web-portal offers
    ag.olvas = [](OnlineLoad& l) -> std::optional<db::ResultSet> {
        if (l.session.masodlagosForras.isEmpty()) return std::nullopt;
        return portalSource(l, QStringLiteral("2"));
    };
    ag.atad = [](OnlineLoad& l) { portalSource(l, QStringLiteral("u3")); };
    ag.alkuszOszlop = "alkusznev";
    ag.alkusz = BrokerCheck::OwnName;
    ag.ukOszlop = "mker_id";
    ag.mezok = [](OnlineLoad& l) { return gfbKitoltes(l, false, true); };
    ag.nevKotelezo = true;
    onlineAjanlatTolt(fo, cel, ag);
}

void atadottGfbBetolt(db::Connection& fo, OfferTarget& cel) {
    OnlineBranch ag;
    ag.nev = QStringLiteral("kc");
    gfbUtvonalB(ag);
    const QString alkusz = atadoAlkuszNev(fo);
    const QVariant uk = fixUzletkotoKod(fo);
    const QVariant ukSzoveg = uk.isNull() ? QVariant() : QVariant(uk.toString());
    ag.olvas = [alkusz, ukSzoveg](OnlineLoad& l) -> std::optional<db::ResultSet> {
        return l.online(3).query(handOverQuery(), {alkusz, ukSzoveg, alkusz, l.kulcs});
    };
    ag.atad = [](OnlineLoad& l) {
        l.online(3).execute(QStringLiteral("UPDATE tzqa_kgfb_complete SET status = ? WHERE cOfferID = ?"),
                            {QStringLiteral("atadva"), l.kulcs});
    };
    ag.alkusz = BrokerCheck::None;
    ag.statusz = StatusCheck::IgnoreCase;
    ag.uzletkoto = AgentLookup::AgentCode;
    // a nameless policyholder is refused here as on the web portal
    ag.nevKotelezo = true;
    onlineAjanlatTolt(fo, cel, ag);
}

}  // namespace kelvora::contracts
