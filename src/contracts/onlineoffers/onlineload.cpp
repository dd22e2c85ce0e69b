/*
 * Runs the one sequence that loads an online offer into the target window, steered by the values
 * and callbacks of a branch. The branch reads the offer row into the load; the later steps take
 * their columns from that row and write to the target. Broker and hand-over state are checked
 * before an agent is sought, and the insurer's short code is set before the branch fills its
 * fields, since those may depend on it. A refusal at any step stops the rest, but what was already
 * written to the target stays.
 */
#include "contracts/onlineoffers/onlineload.h"

#include "common/rules/installationsettings.h"
#include "common/rules/legacy.h"
#include "common/rules/prompt.h"
#include "common/rules/samekey.h"
#include "contracts/core/contractstate.h"
#include "contracts/offers/offerclient.h"
#include "contracts/offers/offerloading.h"
#include "contracts/offers/outsidedata.h"
#include "contracts/tariffimport/offersteps.h"
#include "contracts/tariffimport/offertables.h"
#include "db/connection.h"
#include "db/dberror.h"

namespace kelvora::contracts {

namespace {

const QString kOnlineNincsUzletkoto = QStringLiteral(
    "A szerződés üzletkötője még nincs a Kelvora rendszerben rögzítve. Először rögzítse az üzletkötőt, "
    "majd utána a szerződést!");
const QString kOnlineNincsNev =
    QStringLiteral("A szerződő neve nincs megadva! Így a betöltés nem lehetséges!");

// An agent row by its code or its online identifier; none for a value that is no whole number.
// The agents whose column holds the number, at most `legfeljebb` of them.
db::ResultSet agentRows(db::Connection& fo, const char* oszlop, const QVariant& ertek, int legfeljebb) {
    // " 12 " is looked up as 12, while "12a" or an empty text gives an empty set without a query.
    // The column name is put into the SQL text, so it must be a fixed name from the code; the
    // number is bound.
    bool ok = false;
    const qlonglong szam = ertek.toString().trimmed().toLongLong(&ok);
    if (!ok) return {};
    return fo.query(QStringLiteral("SELECT * FROM Uzkot WHERE %1 = ? ORDER BY UkKod LIMIT %2")
                        .arg(QString::fromLatin1(oszlop))
                        .arg(legfeljebb),
                    {szam});
}
// When several agents share the value, the one with the lowest UkKod is returned.
db::ResultSet agentRow(db::Connection& fo, const char* oszlop, const QVariant& ertek) {
    return agentRows(fo, oszlop, ertek, 1);
}

// The agent picker; false (after the message) when nobody was chosen.
bool pickAgent(OnlineLoad& l) {
    // The earlier choice is cleared first. The row read at the end may still be empty for an
    // unknown code; the result is true even so, and the sequence's own check for an agent row
    // catches it.
    l.cel.setValasztottUzletkoto(0);
    l.cel.uzletkotoValasztas();
    const QVariant v = l.cel.uzletkoto();
    if (!v.isValid() || v.isNull() || v.toString().isEmpty()) {
        showMessage(kOnlineNincsUzletkoto);
        return false;
    }
    l.cel.setValasztottUzletkoto(v.toInt());
    l.uk = agentRow(l.fo, "UkKod", v);
    return true;
}

bool brokerAccepted(const OnlineLoad& l, const OnlineBranch& ag) {
    const QString nev = l.s(ag.alkuszOszlop);
    const bool sajat = sameKey(nev, l.session.cegKulcs);
    const bool partner = sameKey(nev, QStringLiteral("Valdeno")) &&
                         isInstallation(l.session.cegKulcs, QStringLiteral("Nortavelmo"));
    // Both conditions are needed: the installation alone does not open the shop's offers, the
    // session's multiplier must be 11 as well.
    const bool bolt =
        isInstallation(l.session.cegKulcs, QStringLiteral("DWO")) && l.session.tarifaSzorzo == 11;
    switch (ag.alkusz) {
        case BrokerCheck::OwnName:
            return sajat;
        case BrokerCheck::OwnNameOrPartner:
            return sajat || partner;
        case BrokerCheck::OwnNamePartnerOrShop:
            return sajat || partner || bolt;
        case BrokerCheck::OwnNameOrShop:
            return sajat || bolt;
        case BrokerCheck::None:
            return true;
    }
    // Reached only by a value outside the enum, which is refused.
    return false;
}

// The two modes accept different spellings: "átadva" passes only the exact one, "ATADVA" only the
// other, since ignoring case does not ignore accents.
bool isState(const QString& st, StatusCheck mod, const char* pontos, const char* kisbetus) {
    if (mod == StatusCheck::Exact) return st == QString::fromUtf8(pontos);
    return st.compare(QString::fromLatin1(kisbetus), Qt::CaseInsensitive) == 0;
}

// The hand-over state: asked about, handed over on Yes and read again; false after the message.
bool handedOver(OnlineLoad& l, const OnlineBranch& ag) {
    if (ag.statusz == StatusCheck::None) return true;
    if (isState(l.s(ag.statuszOszlop), ag.statusz, "ajánlat", "ajanlat")) {
        const bool igen =
            askYesNo(QStringLiteral("Ez az ajánlat még nincs felküldött állapotban. Átállítsam?"));
        if (igen) ag.atad(l);
        // Reading again lets the check below judge what the database now holds, and gives the
        // later steps the fresh row. If the source returns nothing, the row becomes empty, and so
        // does the state, which is then refused.
        if (igen || ag.ujraOlvasMindig) l.rs = ag.olvas(l).value_or(db::ResultSet());
    }
    const QString st = l.s(ag.statuszOszlop);
    if (isState(st, ag.statusz, "átadva", "atadva")) return true;
    // Works on a copy because the branch is const. After a No the message carries the unchanged
    // state.
    showMessage(QString(ag.statuszUzenet).replace(QStringLiteral("%1"), st));
    return false;
}

// The shop's agent candidates by installation setting 12: exactly one is the agent.
bool candidateAgent(OnlineLoad& l) {
    db::ResultSet jeloltek;
    const QString mker = l.s("MkerID");
    // Without an MkerID the first five agents are the candidates, so this settles the agent only
    // when the table holds exactly one. Otherwise the limit of 2 is enough to tell one match from
    // several.
    if (l.session.setErtek12 == 1 && mker.isEmpty())
        jeloltek = l.fo.query(QStringLiteral("SELECT * FROM Uzkot ORDER BY UkKod LIMIT 5"));
    else
        // two agents sharing the online id are two candidates: the picker decides
        jeloltek = agentRows(l.fo, "UkWEBazonosito", l.session.setErtek12 == 1 ? mker : l.s("PartnerID"), 2);
    if (jeloltek.recordCount() == 1) {
        l.uk = jeloltek;
        l.cel.setValasztottUzletkoto(jeloltek.at(0, QStringLiteral("UkKod")).toInt());
        return true;
    }
    return pickAgent(l);
}

bool resolveAgent(OnlineLoad& l, const OnlineBranch& ag) {
    // The fixed agent goes before every lookup and never opens the picker. True is returned even
    // when its row is not found; the sequence then ends for want of an agent.
    if (ag.fixUzletkoto && l.session.tarifaSzorzo == 11) {
        l.uk = agentRow(l.fo, "UkKod", fixUzletkotoKod(l.fo));
        return true;
    }
    if (ag.uzletkoto == AgentLookup::Candidates) return candidateAgent(l);
    const QString link = l.s(ag.ukOszlop);
    if (link.isEmpty()) return pickAgent(l);
    l.uk = agentRow(l.fo, ag.uzletkoto == AgentLookup::AgentCode ? "UkKod" : "UkWEBazonosito", link);
    // WebIdentifierNoPicker passes an unknown link on with an empty agent row, so the load ends
    // with the branch's own message or, if that is empty, with NoAgent.
    if (l.uk.recordCount() > 0 || ag.uzletkoto == AgentLookup::WebIdentifierNoPicker) return true;
    return pickAgent(l);
}

// Needs at least one row in uk; the sequence calls it only after checking that. UTF-8 is needed
// for the accented column name.
QString agentText(const db::ResultSet& uk, const char* oszlop) {
    const QVariant v = uk.at(0, QString::fromUtf8(oszlop));
    return v.isNull() ? QString() : v.toString();
}

}  // namespace

QString OnlineLoad::s(const char* oszlop) const {
    return ajanlatSzoveg(rs, QString::fromUtf8(oszlop));
}

db::Connection& OnlineLoad::online(int melyik) const {
    // Any number other than 2 means the third database. The exception leaves the whole sequence,
    // so callers get a usable reference and no outcome.
    db::Connection* c = melyik == 2 ? session.masodik : session.harmadik;
    if (!c) throw db::DbError(QStringLiteral("Az online értékesítési adatbázis nem érhető el."));
    return *c;
}

OnlineOutcome onlineAjanlatTolt(db::Connection& fo, OfferTarget& cel, const OnlineBranch& ag) {
    // Set before anything is read, so it stays set even when the load is refused.
    cel.allapot().ImportModozatTipus = ag.modozatSzuro;
    OnlineLoad l{fo, cel, cel.sorszam().mid(2)};
    l.session = cel.munkamenetErtekek();
    // With a message the result is always Ended; the particular outcome comes back only when the
    // branch leaves the text empty.
    auto vege = [](const QString& uzenet, OnlineOutcome csendes) {
        if (uzenet.isEmpty()) return csendes;
        showMessage(uzenet);
        return OnlineOutcome::Ended;
    };
    // the online statements take the number part as a number: any other text finds nothing
    const auto kulcs = ajanlatKulcs(l.szam);
    if (!kulcs) return vege(ag.nincsUzenet, OnlineOutcome::NotFound);
    l.kulcs = *kulcs;
    const auto sor = ag.olvas(l);
    // No value means a source that is not set up and ends silently; a set without rows means an
    // unknown number and goes through the not-found refusal.
    if (!sor) return OnlineOutcome::Ended;
    l.rs = *sor;
    if (l.rs.recordCount() == 0) return vege(ag.nincsUzenet, OnlineOutcome::NotFound);
    if (!brokerAccepted(l, ag)) return vege(ag.masAlkuszUzenet, OnlineOutcome::OtherBroker);
    if (!handedOver(l, ag)) return OnlineOutcome::Ended;
    if (!resolveAgent(l, ag)) return OnlineOutcome::Ended;
    const bool vanUk = l.uk.recordCount() > 0;
    if (ag.jutalek && vanUk && legacy::numericValue(l.session.setErtek31) == 1.0) {
        cel.setMezo(QStringLiteral("Jut1"), agentText(l.uk, "UkJutkA4"));
        cel.setMezo(QStringLiteral("JutF1"), agentText(l.uk, "UkJutFent"));
    }
    // An empty message does not skip this check: the load still ends, with NoAgent.
    if (!vanUk) return vege(ag.nincsBesorolvaUzenet, OnlineOutcome::NoAgent);
    const QString biztKod = l.s(ag.biztOszlop);
    l.rovidNev = ag.biztositoTabla ? ag.biztositoTabla(biztKod) : onlineBiztosito(ag.bovitettTabla, biztKod);
    if (l.rovidNev.isEmpty()) return vege(ag.biztositoUzenet, OnlineOutcome::Ended);
    OfferLoad biztositoLepes(fo, cel);
    if (!biztositoLepes.biztosito(l.rovidNev)) return OnlineOutcome::Ended;
    const qint32 ukKod = l.uk.at(0, QStringLiteral("UkKod")).toInt();
    cel.setUzletkoto(ukKod, agentText(l.uk, "UkNev"), agentText(l.uk, "ÜkKódRégi"));
    if (ag.mezok && !ag.mezok(l)) return OnlineOutcome::Ended;
    // Tested after the fields, so a nameless offer has already filled them when it is refused.
    if (ag.nevKotelezo && l.s(ag.nevOszlop).isEmpty()) return vege(kOnlineNincsNev, OnlineOutcome::Ended);
    if (ag.felek)
        ag.felek(l, ukKod);
    else
        ajanlatFelLepes(fo, cel, l.rs, ag.oszlopKeszlet, QString::fromUtf8(ag.nevOszlop), ukKod,
                        QStringLiteral("Szerződő"));
    FizModUtemBeallit(cel, l.s(ag.fizMod), l.s(ag.fizUtem));
    return OnlineOutcome::Loaded;
}

QString onlineBiztosito(bool bovitett, const QString& szam) {
    // Numbers 24, 18 and 25 count only with the extended table: "24" gives an empty code when
    // bovitett is false and is looked up when it is true. All others take the same lookup either
    // way.
    if (!bovitett &&
        (szam == QLatin1String("24") || szam == QLatin1String("18") || szam == QLatin1String("25")))
        return {};
    return fobiztositoRovidNev(InsurerNumbering::Online, szam);
}

double ajanlatSzamErtek(const QString& szam) {
    // isDigit() also accepts digits of other scripts, hence the ASCII limit. "123ab" gives 123 and
    // "ab" gives 0; a double takes long digit runs without integer overflow.
    qsizetype i = 0;
    while (i < szam.size() && szam.at(i).isDigit() && szam.at(i).unicode() < 128) ++i;
    return i == 0 ? 0.0 : szam.left(i).toDouble();
}

QString quorvaNelkul(const QString& s) {
    // The match is case-sensitive, so "quorva12" becomes "12" while "Quorva12" stays whole.
    return QString(s).remove(QStringLiteral("quorva"));
}

QVariant fixUzletkotoKod(db::Connection& fo) {
    return InstallationSettings(fo).value(kFixUzletkotoKodSor);
}

// The name is kept in the note of its settings row, whereas the agent code above is kept in the
// value of its row.
QString atadoAlkuszNev(db::Connection& fo) {
    return InstallationSettings(fo).note(kAtadoAlkuszNevSor);
}

}  // namespace kelvora::contracts
