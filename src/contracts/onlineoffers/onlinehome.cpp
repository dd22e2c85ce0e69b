// Home offers of the online-sales databases: the common sequence with the home query, the home
// main mode for the mode list, the GFB fill's numbers and cheque in their home form, the
// policyholder and (when another person) the insured.

#include "contracts/onlineoffers/onlinehome.h"

#include "common/procedures/onlineoffers.h"
#include "common/rules/samekey.h"
#include "contracts/offers/offerclient.h"
#include "contracts/offers/offerloading.h"
#include "contracts/onlineoffers/onlinegfbfill.h"
#include "contracts/saving/firstpremiumcheque.h"
#include "contracts/tariffimport/offersteps.h"
#include "db/connection.h"

namespace kelvora::contracts {

namespace {

// Street parts joined with single blanks.
QString utcaReszek(const char* elotag) {
    // Every %1 takes the same prefix, so "biztcim" reads l.biztcimkozternev, l.biztcimkozterjelleg
    // and l.biztcimkozterhsz. Each part has its own COALESCE because one null operand would make
    // the whole || chain null.
    const QString p = QString::fromLatin1(elotag);
    return QStringLiteral(
               "COALESCE(l.%1kozternev, '') || ' ' || COALESCE(l.%1kozterjelleg, '') || ' ' || "
               "COALESCE(l.%1kozterhsz, '')")
        .arg(p);
}

// Decides whether a number may go to kbeChequeNumber(). Only ASCII digits pass: "1234" does,
// "quorva1234" and an empty text do not.
bool lakasCsupaSzam(const QString& s) {
    if (s.isEmpty()) return false;
    for (QChar c : s)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
    return true;
}

// Called by the common sequence once l.rovidNev is set, which both the numbers and the cheque rule
// read. It returns true on every path, so the fields of a home offer never end the load.
bool lakasMezok(OnlineLoad& l) {
    OfferTarget& c = l.cel;
    const auto [aj, kot] = lakasSzamok(l.s("lajszam"), l.s("id"), l.rovidNev);
    c.setMezo(QStringLiteral("Ajánlatszám"), aj);
    c.setMezo(QStringLiteral("Kötvényszám"), kot);
    // the generated first-premium cheque: only KBE's rule serves home offers
    const QString lajszam = l.s("lajszam");
    // All three conditions must hold for a generated identifier. Otherwise the field gets
    // kcsekksorszam, which the home query selects as '', so it is emptied.
    if (elsoDijCsekkKapcsolo(l.fo) && l.rovidNev == QLatin1String("KBE") && lakasCsupaSzam(lajszam))
        c.setMezo(QStringLiteral("EDCsekk"), kbeChequeNumber(lajszam));
    else
        c.setMezo(QStringLiteral("EDCsekk"), l.s("kcsekksorszam"));
    // The first ten characters hold a yyyy-mm-dd date without its time part. If ajanlatDatum()
    // gives no value, the cut text goes into the field as it was read.
    const QString kezd = l.s("kockviskezd").left(10);
    const QString ures;
    c.setMezo(QStringLiteral("Kezdete"), ajanlatDatum(kezd).value_or(kezd));
    c.setMezo(QStringLiteral("LízingAz"), ures);
    c.setMezo(QStringLiteral("txtLizingFIkezd"), l.s("finanszkezd"));
    c.setMezo(QStringLiteral("txtLizingFIvege"), l.s("finanszveg"));
    c.setListaSor(QStringLiteral("cmbNyiltkozat"), nyilatkozatSor(l.s("beleponyil")));
    // The home query selects '' for the plate, the chassis number and the bonus class, so for a
    // home offer these writes empty the fields.
    c.setMezo(QStringLiteral("Rendszám"), l.s("rendszam").toUpper().left(6));
    c.setMezo(QStringLiteral("Alvázszám"), l.s("alvazszam").toUpper());
    c.setMezo(QStringLiteral("ÉvesDíj"), l.s("evesdij"));
    c.setMezo(QStringLiteral("BefDíj"), l.s("dijeloleg"));
    c.setMezo(QStringLiteral("MABISZdij"), l.s("mabiszdij"));
    c.setMezo(QStringLiteral("BMbesorolas"), l.s("szerzbm"));
    c.setMezo(QStringLiteral("FileName"), ures);
    c.setMezo(QStringLiteral("Önrész"), ures);
    c.setMezo(QStringLiteral("ÖnrészFt"), ures);
    c.setListaSor(QStringLiteral("Finansz"), -1);
    return true;
}

// The policyholder, then the insured: another client unless the policyholder is insured too.
void lakasFelek(OnlineLoad& l, qint32 ukKod) {
    // The policyholder goes first because its returned code may serve as the insured's too. The
    // numbers 4 and 5 pick the column set that the party step reads from the offer row.
    const qint32 szerzodo =
        ajanlatFelLepes(l.fo, l.cel, l.rs, 4, QStringLiteral("szerznev"), ukKod, QStringLiteral("Szerződő"));
    // Only the exact text "1" means that the policyholder is also the insured; an empty or null
    // szerzbizt leads to the separate insured step.
    if (l.s("szerzbizt") != QLatin1String("1")) {
        ajanlatFelLepes(l.fo, l.cel, l.rs, 5, QStringLiteral("biztnev"), ukKod,
                        QStringLiteral("Biztosított"));
        return;
    }
    // Reuses the client just found instead of running a second party step. Without a positive code
    // the insured is left unset.
    if (szerzodo > 0) l.cel.setFel(QStringLiteral("Biztosított"), szerzodo);
}

}  // namespace

// The insured's street stands in for a missing policyholder street. Shape A tests the stored
// street szerzcimutca, while shape B tests szerzcim and then joins the street parts. Both shapes
// return the same column names, so the later steps need not know which one ran.
QString homeOfferQuery(bool alakB) {
    const QString bizt = utcaReszek("biztcim");
    const QString szerz =
        alakB ? QStringLiteral("CASE WHEN COALESCE(l.szerzcim, '') = '' THEN %1 ELSE %2 END")
                    .arg(bizt, utcaReszek("szerzcim"))
              : QStringLiteral("CASE WHEN COALESCE(l.szerzcimutca, '') = '' THEN %1 ELSE l.szerzcimutca END")
                    .arg(bizt);
    const QString szerzLev = alakB ? utcaReszek("szerzlevcim") : QStringLiteral("l.szerzlevcimutca");
    // The constant '' columns keep the names that the shared steps look up. The bound key is ftl's
    // ID, not the offer's: the row with that ID and modozat 3 leads through mid to lakas_forg, and
    // the WHERE on t drops offers without such a row. Sorsz returns mid, which the hand-over write
    // needs. The seven texts go in with one arg() call, so a percent sign inside one of them is
    // not taken for a placeholder.
    return QStringLiteral(
               "SELECT l.ID AS id, p.nev AS AlkuszNev, l.biztkod, 'lakas' AS ajanlat_tipus, '' AS "
               "onreszszaz, "
               "'' AS onreszft, l.ajszam AS lajszam, '' AS kotvenyszam, '' AS kcsekksorszam, l.kockviskezd, "
               "l.hitelkezd AS finanszkezd, l.hitelveg AS finanszveg, l.fizmod, l.fizutem, '' AS rendszam, "
               "'' AS motorszam, '' AS alvazszam, l.evesdij, l.dijeloleg, l.szerzbizt, l.szerzazonokmszam, "
               "l.biztnev, l.szerznev, l.biztnem, l.szerznem, l.biztcimirsz, l.szerzcimirsz, l.biztcimvaros, "
               "l.szerzcimvaros, %1 AS biztcimutca, %2 AS szerzcimutca, l.biztlevcimirsz, l.szerzlevcimirsz, "
               "l.biztlevcimvaros, l.szerzlevcimvaros, %3 AS biztlevcimutca, %4 AS szerzlevcimutca, "
               "l.kockviskezd AS megbszkezd, m.ID AS MKER_ID, '' AS szerzleanykneve, '' AS biztleanykneve, "
               "l.biztszulido, l.szerzszulido, l.biztszulhely, l.szerzszulhely, l.biztanyjaneve, "
               "l.szerzanyjaneve, l.biztadoszam, l.szerzadoszam, l.statusz, '' AS beleponyil, '' AS szerzbm, "
               "0 AS mabiszdij, l.biztemail, l.szerzemail, l.szerztelszam AS telszam, l.bizttelszam AS "
               "btelszam, l.szamlaszam AS szlaszam, l.penzintezet, t.mid AS Sorsz "
               "FROM lakas_forg l LEFT JOIN l_felh_partner_mker m ON %5 AND %6 "
               "LEFT JOIN L_FELH_PARTNER p ON %7 "
               "LEFT JOIN ftl t ON t.mid = l.ID AND t.modozat = 3 WHERE t.ID = ?")
        .arg(bizt, szerz, utcaReszek("biztlevcim"), szerzLev,
             online::onlineNamesEqual(QStringLiteral("m.Nev"), QStringLiteral("l.mker")),
             online::onlineNamesEqual(QStringLiteral("m.alkusznev"), QStringLiteral("l.hivo")),
             online::onlineNamesEqual(QStringLiteral("p.nev"), QStringLiteral("l.hivo")));
}

// With lajszam "0" and id "ab12" the pair is "AB12" and "AB12L", but ARG and AHB keep the letter
// case: "ab12" and "ab12L". With lajszam "quorva55" the offer number is "55" and the policy number
// stays "quorva55".
std::pair<QString, QString> lakasSzamok(const QString& lajszam, const QString& id, const QString& rovidNev) {
    if (lajszam.isEmpty() || lajszam == QLatin1String("0")) {
        const bool sajat = rovidNev == QLatin1String("ARG") || rovidNev == QLatin1String("AHB");
        const QString azon = sajat ? id : id.toUpper();
        return {azon, azon + QLatin1Char('L')};
    }
    return {quorvaNelkul(lajszam), lajszam};
}

// Connection and query shape must change together: the second database goes with shape A, the
// third with shape B. "la12" takes the second anywhere, "le12" only where the installation test
// holds.
OnlineBranch onlineLakasAg(const QString& sorszam, const QString& cegKulcs) {
    const bool masodik =
        sorszam.startsWith(QLatin1String("la")) || isInstallation(cegKulcs, QStringLiteral("Pelmiro"));
    OnlineBranch ag;
    ag.nev = masodik ? QStringLiteral("home A") : QStringLiteral("home B");
    ag.modozatSzuro = QStringLiteral("32");
    const int kapcsolat = masodik ? 2 : 3;
    // The lambdas capture by value because the branch outlives this function. l.kulcs is already
    // set when the sequence calls this. A missing connection throws in online(), so the optional
    // returned here always holds a result set.
    ag.olvas = [kapcsolat, masodik](OnlineLoad& l) -> std::optional<db::ResultSet> {
        db::Connection& c = l.online(kapcsolat);
        return c.query(homeOfferQuery(!masodik), {l.kulcs});
    };
    // The update goes by Sorsz, the offer's own ID, since the typed number is the calculation's
    // ID. The text written must match the accented "átadva" that the default exact state check
    // looks for when the row is read again.
    ag.atad = [kapcsolat](OnlineLoad& l) {
        l.online(kapcsolat).execute(QStringLiteral("UPDATE lakas_forg SET statusz = ? WHERE ID = ?"),
                                    {QStringLiteral("átadva"), l.rs.at(0, QStringLiteral("Sorsz"))});
    };
    ag.nincsUzenet = QStringLiteral("Nincs ilyen tarifálás!");
    ag.alkusz = BrokerCheck::OwnNameOrShop;
    ag.masAlkuszUzenet = QStringLiteral("Nem betölthető ajánlat! (hibakód: 113 - nem egyezik az alkuszcég)");
    ag.statuszUzenet = QStringLiteral("Nem lehet betölteni az ajánlatot! (hibakód: 112, státusz: %1)");
    ag.fixUzletkoto = true;
    ag.jutalek = true;
    ag.nincsBesorolvaUzenet =
        QStringLiteral("Nem lehet betölteni az ajánlatot, mert az üzletkötő nincs besorolva! (hibakód: 114)");
    // The home query returns biztkod, so the default column name kbiztkod would find nothing;
    // fizmod and fizutem below replace their defaults for the same reason.
    ag.biztOszlop = "biztkod";
    ag.biztositoUzenet = QStringLiteral("Nem betölthető adatlap! (hibakód: 002)");
    ag.mezok = lakasMezok;
    // Setting felek replaces the single policyholder step, so the default nevOszlop and
    // oszlopKeszlet play no part for home offers.
    ag.felek = lakasFelek;
    ag.fizMod = "fizmod";
    ag.fizUtem = "fizutem";
    return ag;
}

// "la7" and a bare "la" (value 0) return without a message, while "la12" goes on. The outcome is
// dropped because there is no second branch to try.
void onlineLakasBetolt(db::Connection& fo, OfferTarget& cel) {
    // numbers below 10 name no calculation: nothing is read
    if (ajanlatSzamErtek(cel.sorszam().mid(2)) < 10) return;
    onlineAjanlatTolt(fo, cel, onlineLakasAg(cel.sorszam(), cel.munkamenetErtekek().cegKulcs));
}

}  // namespace kelvora::contracts
