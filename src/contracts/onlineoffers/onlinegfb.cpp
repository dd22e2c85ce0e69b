// GFB offers of the online-sales databases ("k6" the second database, "ke" the third): numbers
// below 1000 from the first shop's table L_FORG (path A, not at Pelmiro), the others from the
// offer table l_forg2 (path B). The GFB fill of path B serves the web portal's offers too.

#include "contracts/onlineoffers/onlinegfbfill.h"

#include "common/procedures/onlineoffers.h"
#include "common/rules/installationsettings.h"
#include "common/rules/legacy.h"
#include "common/rules/prompt.h"
#include "common/rules/samekey.h"
#include "common/rules/session.h"
#include "contracts/offers/offerloading.h"
#include "contracts/saving/firstpremiumcheque.h"
#include "contracts/tariffimport/offersteps.h"
#include "db/connection.h"

namespace kelvora::contracts {

namespace {

// An empty text is not a number here, so the cheque builders below never receive an empty offer
// number or agent code.
bool allDigits(const QString& s) {
    if (s.isEmpty()) return false;
    for (QChar c : s)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
    return true;
}

// Keeps the date part and drops a time after it; ten characters that do not read as a date are
// passed on unchanged.
QString gfbDate(const QString& szoveg) {
    const QString elso = szoveg.left(10);
    return ajanlatDatum(elso).value_or(elso);
}

// The offer table's GFB projection; by FTLID the addresses are built from their parts.
QString gfbTableQuery(bool ftl) {
    // As long as both forms give the address the same six column names, the rest of the load works
    // the same for either key.
    const QString cim =
        ftl ? QStringLiteral(
                  "f.kszerzcimirsz AS kszerzirsz, f.kszerzcimvaros AS kszerzvaros, "
                  "f.kszerzcimkozternev || f.kszerzcimkozterjelleg || f.kszerzcimkozterhsz "
                  "AS kszerzutca, f.kszerzlevcimirsz AS kszerzlevcirsz, f.kszerzlevcimvaros AS "
                  "kszerzlevcvaros, f.kszerzlevcimkozternev || f.kszerzlevcimkozterjelleg || "
                  "f.kszerzlevcimkozterhsz AS kszerzlevcutca")
            : QStringLiteral(
                  "f.kszerzirsz, f.kszerzvaros, f.kszerzutca, f.kszerzlevcirsz, f.kszerzlevcvaros, "
                  "f.kszerzlevcutca");
    // Columns that liability offers lack, such as the deductible and the financing dates, are
    // selected as empty texts so that they can still be read by name. The test f.mker <> '' keeps
    // an offer without an agent from matching an agent with an empty name. It stands in the join
    // condition and not in WHERE, where it would drop the offer itself.
    return QStringLiteral(
               "SELECT p.nev AS AlkuszNev, f.kbiztkod, 'kgfb' AS ajanlat_tipus, '' AS onreszszaz, '' AS "
               "onreszft, "
               "f.kajszam, f.kkotvenyszam, f.kluhn, f.kockazatviseleskezd, '' AS finanszkezd, '' AS "
               "finanszveg, "
               "f.kfizmod, f.kfizutem, f.rendszam, f.motorszam, f.kevesdij, f.kdijeloleg, f.alvazszam, "
               "f.kszerznev, "
               "f.kszerznem, %1, f.kockazatviseleskezd AS megbszkezd, m.ID AS MKER_ID, f.kszerzleanykneve, "
               "f.kszerzszulido, f.kszerzszulhely, f.kszerzanyjaneve, f.kszerzadosz, f.statusz, "
               "f.beleponyil, "
               "f.alkusznev AS LF2AlkuszNev, f.kszerzbm, f.mabiszdij, f.kszerzemail, f.kszerztelszam AS "
               "telszam, "
               "f.kcsekksorszam, f.kszerzazonokmszam AS szerzazonokmszam, f.penzintezet, "
               "f.szamlaszam1 || '-' || f.szamlaszam2 || '-' || f.szamlaszam3 AS szlaszam, "
               "f.kszerzazonokmhat AS AzonOkmHat FROM l_forg2 f "
               "LEFT JOIN l_felh_partner_mker m ON %3 AND f.mker <> '' "
               "LEFT JOIN L_FELH_PARTNER p ON %4 WHERE f.%2 = ?")
        .arg(cim, ftl ? QStringLiteral("FTLID") : QStringLiteral("ID"),
             online::onlineNamesEqual(QStringLiteral("m.Nev"), QStringLiteral("f.mker")),
             online::onlineNamesEqual(QStringLiteral("p.nev"), QStringLiteral("f.hivo")));
}

}  // namespace

// Maps the declaration text to a row of the list cmbNyiltkozat. The match is exact, including case
// and accents; an empty or unknown text gives row 3.
int nyilatkozatSor(const QString& beleponyil) {
    if (beleponyil == QStringLiteral("Új belépő")) return 0;
    if (beleponyil == QStringLiteral("Megszűnt szerződéssel rendelkező")) return 1;
    if (beleponyil == QStringLiteral("Érvényes szerződéssel rendelkező")) return 2;
    return 3;
}

// Chooses the offer and policy numbers, with fallbacks where the row has none. quorvaNelkul is
// applied to insurer numbers that go into the offer number field; the policy number keeps its
// original form.
void gfbSzamok(OnlineLoad& l, bool utvonalA) {
    OfferTarget& c = l.cel;
    QString aj, kot;
    if (utvonalA) {
        const QString a = l.s("AjanlatSzam");
        const QString id = l.s("ID");
        const QString rsz = l.s("Rendszam");
        aj = a.isEmpty() ? id : quorvaNelkul(a);
        // With no offer number, ID 845 and plate ABC123, the offer number is "845" and the policy
        // number "ABC123K". If the plate is missing too, both are "845".
        kot = !a.isEmpty() ? a : rsz.isEmpty() ? id : rsz + QLatin1Char('K');
    } else {
        const QString a = l.s("kajszam");
        const QString k = l.s("kkotvenyszam");
        // The fallback for the policy number; K marks liability as C marks casco in the casco
        // fill.
        const QString lemez = l.s("rendszam").toUpper() + QLatin1Char('K');
        // For these two insurers the offer and policy numbers stand in for each other. With only
        // kkotvenyszam "P77" filled, the policy number is "P77" and the offer number comes from
        // "P77" as well. Other insurers' kkotvenyszam is not looked at.
        if (l.rovidNev == QLatin1String("ARG") || l.rovidNev == QLatin1String("AHB")) {
            aj = !a.isEmpty() ? quorvaNelkul(a) : !k.isEmpty() ? quorvaNelkul(k) : l.szam;
            kot = !k.isEmpty() ? k : !a.isEmpty() ? a : lemez;
        } else {
            aj = a.isEmpty() ? l.szam : quorvaNelkul(a);
            kot = a.isEmpty() ? lemez : a;
        }
    }
    c.setMezo(QStringLiteral("Ajánlatszám"), aj);
    c.setMezo(QStringLiteral("Kötvényszám"), kot);
}

// Installation setting row 30 decides whether first-premium cheque numbers are built from the
// offer number. A missing row, a NULL, a text that is no number and 0 all mean off.
bool elsoDijCsekkKapcsolo(db::Connection& fo) {
    const auto sor = InstallationSettings(fo).row(30);
    if (!sor || sor->value.isNull()) return false;
    const auto szam = legacy::numericValue(sor->value.toString());
    return szam && *szam != 0.0;
}

// Settles the EDCsekk field: the cheque number stored with the offer, or one built for the
// insurers KBE and TIR when the installation switch is on. The insurer's short name must already
// be in l.rovidNev when this runs.
void gfbCsekk(OnlineLoad& l, bool utvonalA) {
    const QString ajanlat = l.s(utvonalA ? "AjanlatSzam" : "kajszam");
    const QString csekk = l.s(utvonalA ? "CsekkSorszam" : "kcsekksorszam");
    OfferTarget& c = l.cel;
    // With the switch off nothing is built. Only the brisel installation differs, taking kluhn on
    // path B; path A rows use CsekkSorszam there too.
    if (!elsoDijCsekkKapcsolo(l.fo)) {
        c.setMezo(
            QStringLiteral("EDCsekk"),
            !utvonalA && isInstallation(l.session.cegKulcs, QStringLiteral("brisel")) ? l.s("kluhn") : csekk);
        return;
    }
    // identifiers are built from digits only; other numbers keep the offer's cheque
    if (l.rovidNev == QLatin1String("KBE")) {
        // The test uses the number as stored, before quorvaNelkul, so a single separator in it is
        // enough to keep the offer's own cheque number.
        c.setMezo(QStringLiteral("EDCsekk"), allDigits(ajanlat) ? kbeChequeNumber(ajanlat) : csekk);
        return;
    }
    if (l.rovidNev == QLatin1String("TIR")) {
        // Several insurer rows can share the main insurer name; ordering by BiztKod makes the
        // choice the same each time. A NULL or blank code counts as missing.
        const QVariant kod =
            l.fo.scalar(QStringLiteral("SELECT ugynokkod FROM Biztosit WHERE %1 ORDER BY BiztKod LIMIT 1")
                            .arg(l.fo.dialect().textEquals(QStringLiteral("\"Főbiztosító\""))),
                        {l.rovidNev});
        const QString ugynok = kod.isNull() ? QString() : kod.toString().trimmed();
        if (ugynok.isEmpty()) {
            // Without an agent code the user is told and EDCsekk is not written at all. The fill
            // itself goes on, since gfbKitoltes does not learn of this.
            showMessage(QStringLiteral("TIR-es ügynökkód nincs megadva!"));
            return;
        }
        // Both parts must be pure digits; if either is not, the offer's own cheque number is kept.
        c.setMezo(QStringLiteral("EDCsekk"),
                  allDigits(ajanlat) && allDigits(ugynok) ? tirChequeNumber(ugynok, ajanlat) : csekk);
        return;
    }
    c.setMezo(QStringLiteral("EDCsekk"), csekk);
}

// Fills the fields other than the numbers and the cheque. Path A rows use the column names of
// L_FORG and path B rows those of the offer table, which is why most reads choose between two
// names.
void gfbMezok(OnlineLoad& l, bool utvonalA, bool ugyintezesiDij) {
    OfferTarget& c = l.cel;
    const QString ures;
    if (utvonalA) c.setMezo(QStringLiteral("txtNyugtaSzam"), l.s("NyugtaSorszam"));
    c.setMezo(QStringLiteral("Kezdete"), gfbDate(l.s("kockazatviseleskezd")));
    c.setMezo(QStringLiteral("LízingAz"), ures);
    // Path A reads no financing dates and empties both fields.
    c.setMezo(QStringLiteral("txtLizingFIkezd"), utvonalA ? ures : l.s("finanszkezd"));
    c.setMezo(QStringLiteral("txtLizingFIvege"), utvonalA ? ures : l.s("finanszveg"));
    if (!utvonalA) c.setListaSor(QStringLiteral("cmbNyiltkozat"), nyilatkozatSor(l.s("beleponyil")));
    c.setMezo(QStringLiteral("Rendszám"), l.s(utvonalA ? "Rendszam" : "rendszam").toUpper().left(6));
    // The chassis number is put into capitals on path B only; path A shows it as stored.
    c.setMezo(QStringLiteral("Alvázszám"), utvonalA ? l.s("AlvazSzam") : l.s("alvazszam").toUpper());
    c.setMezo(QStringLiteral("ÉvesDíj"), l.s(utvonalA ? "EvesDij" : "kevesdij"));
    c.setMezo(QStringLiteral("BefDíj"), l.s(utvonalA ? "Dijeloleg" : "kdijeloleg"));
    // Path A does not write these fields, so they keep whatever the target held before.
    if (!utvonalA) {
        c.setMezo(QStringLiteral("MABISZdij"), l.s("mabiszdij"));
        c.setMezo(QStringLiteral("BMbesorolas"), l.s("kszerzbm"));
        // megbizasidij is not among the columns of gfbTableQuery, and the branches in this code
        // pass false. A caller that passes true must supply a row that has the column.
        if (ugyintezesiDij) c.setMezo(QStringLiteral("txtUgyintezesiDij"), l.s("megbizasidij"));
    }
    // Link, deductible and financier do not come from a liability offer, so they are emptied on
    // both paths.
    c.setMezo(QStringLiteral("FileName"), ures);
    c.setMezo(QStringLiteral("Önrész"), ures);
    c.setMezo(QStringLiteral("ÖnrészFt"), ures);
    c.setListaSor(QStringLiteral("Finansz"), -1);
}

// The common fill of both paths. The three steps write different fields and none can refuse the
// offer, so the result is true even when the cheque step showed a message.
bool gfbKitoltes(OnlineLoad& l, bool utvonalA, bool ugyintezesiDij) {
    gfbSzamok(l, utvonalA);
    gfbCsekk(l, utvonalA);
    gfbMezok(l, utvonalA, ugyintezesiDij);
    return true;
}

// Sets what path B offers have in common whatever their origin. Name, read function, hand-over
// function and broker check are left to the caller, as onlineGfbAg shows.
void gfbUtvonalB(OnlineBranch& ag) {
    ag.modozatSzuro = QStringLiteral("22");
    ag.nincsUzenet = QStringLiteral("Nincs ilyen tarifálás!");
    ag.masAlkuszUzenet = QStringLiteral("Nem betölthető ajánlat! (hibakód: 113 - nem jó a státusz)");
    // The %1 is still open here and stands for the offer's status; the text must keep it.
    ag.statuszUzenet = QStringLiteral("Nem lehet betölteni az ajánlatot! (hibakód: 112, státusz: %1)");
    ag.fixUzletkoto = true;
    ag.jutalek = true;
    ag.nincsBesorolvaUzenet =
        QStringLiteral("Nem lehet betölteni az ajánlatot, mert az üzletkötő nincs besorolva! (hibakód: 114)");
    ag.biztOszlop = "kbiztkod";
    ag.bovitettTabla = true;
    ag.biztositoUzenet = QStringLiteral("Nem betölthető adatlap! (hibakód: 002)");
    ag.mezok = [](OnlineLoad& l) { return gfbKitoltes(l, false, false); };
    ag.nevOszlop = "kszerznev";
    ag.oszlopKeszlet = 3;
    ag.fizMod = "kfizmod";
    ag.fizUtem = "kfizutem";
}

OnlineBranch onlineGfbAg(const QString& sorszam, const QString& cegKulcs) {
    const bool ke = sorszam.startsWith(QLatin1String("ke"));
    const bool pelmiro = isInstallation(cegKulcs, QStringLiteral("Pelmiro"));
    OnlineBranch ag;
    // The 6 of "k6" belongs to the prefix: "k6999" is number 999 and takes path A, while "k61000"
    // is number 1000 and takes path B.
    if (!pelmiro && ajanlatSzamErtek(sorszam.mid(2)) < 1000) {
        ag.nev = ke ? QStringLiteral("ke A") : QStringLiteral("k6 A");
        ag.modozatSzuro = QStringLiteral("22");
        const int kapcsolat = ke ? 3 : 2;
        const QString kulcs = ke ? QStringLiteral("FTLID") : QStringLiteral("ID");
        // Both values are copied into the function, which runs only after this one has returned.
        ag.olvas = [kapcsolat, kulcs](OnlineLoad& l) -> std::optional<db::ResultSet> {
            db::Connection& c = l.online(kapcsolat);
            // The left join adds the agent's identifier as MkerID and still returns the offer when
            // no agent has that name.
            return c.query(QStringLiteral("SELECT LF.*, LFMKer.ID AS MkerID FROM L_FORG LF LEFT JOIN "
                                          "l_felh_partner_mker LFMKer ON %2 WHERE LF.%1 = ?")
                               .arg(kulcs, online::onlineNamesEqual(QStringLiteral("LFMKer.nev"),
                                                                    QStringLiteral("LF.MkerNev"))),
                           {l.kulcs});
        };
        ag.nincsUzenet = QStringLiteral("A megadott sorszámon nincs betölthető ajánlat");
        ag.alkuszOszlop = "hivo";
        ag.alkusz = BrokerCheck::OwnName;
        ag.masAlkuszUzenet =
            QStringLiteral("Nem tölthető be az adott sorszámú ajánlat, mert az más alkuszhoz tartozik.");
        ag.statusz = StatusCheck::None;
        ag.uzletkoto = AgentLookup::Candidates;
        ag.biztOszlop = "BiztKod";
        ag.biztositoUzenet = QStringLiteral("Nem betölthető adatlap!");
        ag.mezok = [](OnlineLoad& l) { return gfbKitoltes(l, true, false); };
        ag.nevOszlop = "SzerzNev";
        ag.oszlopKeszlet = 2;
        ag.fizMod = "FizMod";
        ag.fizUtem = "FizUtem";
        // Path A ends without an atad function, so it sets no hand-over mark on L_FORG, and it
        // makes no status check either.
        return ag;
    }
    ag.nev = ke ? QStringLiteral("ke B") : QStringLiteral("k6 B");
    gfbUtvonalB(ag);
    // Pelmiro uses FTLID for both prefixes, unlike in the casco branch, where the prefix alone
    // decides. So "k6" goes to the second database by ID, "ke" to the third by FTLID, and at
    // Pelmiro both go to the second by FTLID.
    const bool ftl = ke || pelmiro;
    const int kapcsolat = ke && !pelmiro ? 3 : 2;
    const QString kulcs = ftl ? QStringLiteral("FTLID") : QStringLiteral("ID");
    ag.olvas = [kapcsolat, ftl](OnlineLoad& l) -> std::optional<db::ResultSet> {
        db::Connection& c = l.online(kapcsolat);
        return c.query(gfbTableQuery(ftl), {l.kulcs});
    };
    // The update must use the same connection and key column as the read, since the same number
    // can denote different offers under ID and FTLID.
    ag.atad = [kapcsolat, kulcs](OnlineLoad& l) {
        l.online(kapcsolat).execute(QStringLiteral("UPDATE l_forg2 SET statusz = ? WHERE %1 = ?").arg(kulcs),
                                    {QStringLiteral("átadva"), l.kulcs});
    };
    // Path B's broker check is set here and not in gfbUtvonalB, so another user of that function
    // has to choose its own.
    ag.alkusz = BrokerCheck::OwnNamePartnerOrShop;
    return ag;
}

// The branch is chosen from the number and company key held by the target, so both must be set
// before the call.
void onlineGfbBetolt(db::Connection& fo, OfferTarget& cel) {
    onlineAjanlatTolt(fo, cel, onlineGfbAg(cel.sorszam(), cel.munkamenetErtekek().cegKulcs));
}

}  // namespace kelvora::contracts
