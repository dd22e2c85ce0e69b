// Casco offers of the online-sales databases ("ca" the second database, "ce" the third): a small
// number through the casco data-sheet routine, a larger one (and every number at Pelmiro) from the
// offer table by its row id ("ca") or its tariff calculation ("ce").

#include "common/procedures/onlineoffers.h"
#include "common/rules/legacy.h"
#include "common/rules/samekey.h"
#include "common/rules/session.h"
#include "contracts/offers/offerloading.h"
#include "contracts/offers/onlinesalesdb.h"
#include "contracts/onlineoffers/cascosheet.h"
#include "contracts/onlineoffers/onlineload.h"
#include "contracts/tariffimport/offersteps.h"
#include "db/connection.h"
#include "db/procedures.h"

namespace kelvora::contracts {

namespace {

// These three texts are set before the routine and table ways part, so both refuse an offer in the
// same words.
const QString kCascoNincs = QStringLiteral("Nem létező tarifasorszám!");
const QString kCascoMasAlkusz =
    QStringLiteral("Nem betölthető ajánlat! (hibakód: 013, az ajánlatot más alkusz készítette)");
const QString kCascoBesorolas =
    QStringLiteral("Nem lehet betölteni az ajánlatot, mert az üzletkötő nincs besorolva! (hibakód: 014)");

// A deductible amount in thousands, as a plain number.
QString thousands(const QString& szoveg) {
    // Text that gives no number counts as 0. Up to 15 significant digits are kept and no trailing
    // zeros are written: 50000 becomes "50" and 125500 becomes "125.5".
    return QString::number(legacy::numericValue(szoveg).value_or(0.0) / 1000.0, 'g', 15);
}

// The offer table's select list: the FTLID form builds the addresses from their parts.
QString cascoTableQuery(bool ftl) {
    // Both forms deliver the address under the same column names, so the code that reads the row
    // need not know which key was used. A column added to one form must be added to the other
    // under the same name.
    const QString cim =
        ftl ? QStringLiteral(
                  "f.cszerzcimirsz AS cszerzirsz, f.cszerzcimvaros AS cszerzvaros, "
                  "f.cszerzcimkozternev || f.cszerzcimkozterjelleg || f.cszerzcimkozterhsz "
                  "AS cszerzutca, f.cszerzlevcimirsz AS cszerzlevcirsz, f.cszerzlevcimvaros AS "
                  "cszerzlevcvaros, f.cszerzlevcimkozternev || f.cszerzlevcimkozterjelleg || "
                  "f.cszerzlevcimkozterhsz AS cszerzlevcutca")
            : QStringLiteral(
                  "f.cszerzirsz, f.cszerzvaros, f.cszerzutca, f.cszerzlevcirsz, f.cszerzlevcvaros, "
                  "f.cszerzlevcutca");
    // The left joins keep the offer's row when no agent or partner matches its names; MKER_ID or
    // AlkuszNev is then NULL. The column csekksorszam carries f.cluhn in the ID form and is a
    // constant empty text in the FTLID form. The key itself stays a bound parameter; only fixed
    // column names and join conditions are put into the text.
    return QStringLiteral(
               "SELECT p.nev AS AlkuszNev, f.cbiztkod, 'casco' AS ajanlat_tipus, f.%1 AS onreszszaz, "
               "f.%2 AS onreszft, f.cajszam, %3 AS csekksorszam, f.kockazatviseleskezd, f.finanszkezd, "
               "f.finanszveg, f.cfizmod, f.cfizutem, f.rendszam, f.motorszam, f.cevesdij, f.cdijeloleg, "
               "f.alvazszam, f.cszerznem, f.cszerznev, %4, f.kockazatviseleskezd AS megbszkezd, m.ID AS "
               "MKER_ID, "
               "f.cszerzleanykneve, f.cszerzszulido, f.cszerzszulhely, f.cszerzanyjaneve, f.cszerzadosz, "
               "f.statusz, '' AS kszerzemail, f.cszerztelszam AS telszam, f.ccsekksorszam, "
               "f.cszerzazonokmszam AS szerzazonokmszam, f.penzintezet, "
               "f.szamlaszam1 || '-' || f.szamlaszam2 || '-' || f.szamlaszam3 AS szlaszam, "
               "f.cszerzazonokmhat AS AzonOkmHat FROM l_forg2 f "
               "LEFT JOIN l_felh_partner_mker m ON %6 LEFT JOIN L_FELH_PARTNER p ON %7 "
               "WHERE f.%5 = ?")
        .arg(ftl ? QStringLiteral("conreszszaz") : QStringLiteral("onreszszaz"),
             ftl ? QStringLiteral("conreszft") : QStringLiteral("onreszft"),
             ftl ? QStringLiteral("''") : QStringLiteral("f.cluhn"), cim,
             ftl ? QStringLiteral("FTLID") : QStringLiteral("ID"),
             online::onlineNamesEqual(QStringLiteral("m.Nev"), QStringLiteral("f.mker")),
             online::onlineNamesEqual(QStringLiteral("p.nev"), QStringLiteral("f.hivo")));
}

// Fills the window from a row of the data-sheet routine, whose column names differ from those of
// the offer table. It refuses nothing: the result is true for whatever row it gets.
bool routineFields(OnlineLoad& l) {
    OfferTarget& c = l.cel;
    const QString aj = l.s("BiztAjSzam");
    const QString rendszam = l.s("GepjRendszam").toUpper();
    c.setMezo(QStringLiteral("Ajánlatszám"), aj.isEmpty() ? QString() : quorvaNelkul(aj));
    // Without an insurer's offer number the policy number is made from the plate and "C", so
    // "abc123" gives "ABC123C". The offer number is left empty in that case, unlike in
    // tableFields.
    c.setMezo(QStringLiteral("Kötvényszám"), aj.isEmpty() ? rendszam + QLatin1Char('C') : aj);
    c.setMezo(QStringLiteral("EDCsekk"), l.s("CsekkSorsz"));
    // Only the first ten characters count, so a time after the date is dropped. If they do not
    // read as a date, they are shown as they came.
    c.setMezo(QStringLiteral("Kezdete"), cascoKezdet(l.s("biztkockviskezd")));
    c.setMezo(QStringLiteral("LízingAz"), l.s("FinanszSzerzSzam"));
    c.setMezo(QStringLiteral("txtLizingFIkezd"), l.s("FinanszKezd"));
    c.setMezo(QStringLiteral("txtLizingFIvege"), l.s("FinanszVeg"));
    c.setMezo(QStringLiteral("Rendszám"), rendszam.left(6));
    c.setMezo(QStringLiteral("Alvázszám"), l.s("GepjAlvaz").toUpper());
    c.setMezo(QStringLiteral("ÉvesDíj"), l.s("DijEvesDij"));
    c.setMezo(QStringLiteral("BefDíj"), l.s("DijElsoDij"));
    c.setMezo(QStringLiteral("FileName"), l.s("Link"));
    c.setMezo(QStringLiteral("Önrész"), l.s("OnreszSzaz"));
    // The window field holds thousands of forints while the row holds the full amount, hence the
    // conversion; tableFields does the same.
    c.setMezo(QStringLiteral("ÖnrészFt"), thousands(l.s("OnreszErt")));
    c.setListaSzoveg(QStringLiteral("Finansz"), l.s("FinanszNev"));
    return true;
}

// The counterpart of routineFields for a row of cascoTableQuery. The names read here must match
// the columns or aliases of that query.
bool tableFields(OnlineLoad& l) {
    OfferTarget& c = l.cel;
    const QString aj = l.s("cajszam");
    const QString rendszam = l.s("rendszam").toUpper();
    // Here the typed number stands in for a missing insurer's number, so the field is filled
    // either way. With an empty cajszam and plate "abc123", the offer number is l.szam and the
    // policy number "ABC123C".
    c.setMezo(QStringLiteral("Ajánlatszám"), aj.isEmpty() ? l.szam : quorvaNelkul(aj));
    c.setMezo(QStringLiteral("Kötvényszám"), aj.isEmpty() ? rendszam + QLatin1Char('C') : aj);
    // The brisel installation takes its cheque number from another column than the rest, namely
    // the alias that the query builds from f.cluhn in its ID form.
    c.setMezo(QStringLiteral("EDCsekk"), isInstallation(l.session.cegKulcs, QStringLiteral("brisel"))
                                             ? l.s("csekksorszam")
                                             : l.s("ccsekksorszam"));
    c.setMezo(QStringLiteral("Kezdete"), cascoKezdet(l.s("kockazatviseleskezd")));
    // The query selects no leasing contract number, document link or financier, so these fields
    // are explicitly set to empty and the financier list to row -1.
    c.setMezo(QStringLiteral("LízingAz"), QString());
    c.setMezo(QStringLiteral("txtLizingFIkezd"), l.s("finanszkezd"));
    c.setMezo(QStringLiteral("txtLizingFIvege"), l.s("finanszveg"));
    c.setMezo(QStringLiteral("Rendszám"), rendszam.left(6));
    c.setMezo(QStringLiteral("Alvázszám"), l.s("alvazszam").toUpper());
    c.setMezo(QStringLiteral("ÉvesDíj"), l.s("cevesdij"));
    c.setMezo(QStringLiteral("BefDíj"), l.s("cdijeloleg"));
    c.setMezo(QStringLiteral("FileName"), QString());
    c.setMezo(QStringLiteral("Önrész"), l.s("onreszszaz"));
    c.setMezo(QStringLiteral("ÖnrészFt"), thousands(l.s("onreszft")));
    c.setListaSor(QStringLiteral("Finansz"), -1);
    return true;
}

}  // namespace

// Only describes how an offer is to be loaded; the database is touched when the stored functions
// run. The prefix test is case-sensitive, and a number that does not start with "ce" is handled as
// "ca".
OnlineBranch onlineCascoAg(const QString& sorszam, const QString& cegKulcs) {
    const bool ce = sorszam.startsWith(QLatin1String("ce"));
    const bool pelmiro = isInstallation(cegKulcs, QStringLiteral("Pelmiro"));
    OnlineBranch ag;
    ag.modozatSzuro = QStringLiteral("21");
    ag.nincsUzenet = kCascoNincs;
    ag.masAlkuszUzenet = kCascoMasAlkusz;
    ag.nincsBesorolvaUzenet = kCascoBesorolas;
    // The two prefix letters are cut off before the comparison: "ca99999" takes the routine way
    // and "ca100000" the table way. Pelmiro skips the routine for every number.
    if (ajanlatSzamErtek(sorszam.mid(2)) < 100000 && !pelmiro) {
        // the routine way: what the routine refuses ends with the table way's messages
        ag.nev = ce ? QStringLiteral("ce routine") : QStringLiteral("ca routine");
        const int kapcsolat = ce ? 3 : 2;
        // The connection number is captured by value because the function is kept in the branch
        // and runs after this one has returned.
        ag.olvas = [kapcsolat](OnlineLoad& l) -> std::optional<db::ResultSet> {
            return db::Procedures::call(l.online(kapcsolat), QString::fromLatin1(kCascoSheetRoutine),
                                        QVariantList{l.kulcs});
        };
        ag.alkuszOszlop = "alkusznev";
        // Sets the checks, columns and insurer message shared with other data sheets, but not the
        // three messages above. It overwrites what it sets, so a deviation for this branch belongs
        // after the call.
        cascoAdatlapSor(ag, routineFields);
        // No atad is set on this way, so unlike the table way it brings no status update of its
        // own.
        return ag;
    }
    ag.nev = ce ? QStringLiteral("ce table") : QStringLiteral("ca table");
    // Pelmiro reads "ce" offers from the second database too, but still by FTLID: the prefix alone
    // decides the key column, while prefix and installation together decide the connection.
    const int kapcsolat = ce && !pelmiro ? 3 : 2;
    const QString kulcsOszlop = ce ? QStringLiteral("FTLID") : QStringLiteral("ID");
    ag.olvas = [kapcsolat, ce](OnlineLoad& l) -> std::optional<db::ResultSet> {
        db::Connection& c = l.online(kapcsolat);
        return c.query(cascoTableQuery(ce), {l.kulcs});
    };
    // Marks the offer as handed over. Connection and key column must be the same as in the read
    // above, otherwise the mark would land on another row or on none.
    ag.atad = [kapcsolat, kulcsOszlop](OnlineLoad& l) {
        l.online(kapcsolat).execute(
            QStringLiteral("UPDATE l_forg2 SET statusz = ? WHERE %1 = ?").arg(kulcsOszlop),
            {QStringLiteral("átadva"), l.kulcs});
    };
    // From here the settings name the columns of cascoTableQuery, such as cbiztkod and cszerznev,
    // and not those of the routine.
    ag.alkusz = BrokerCheck::OwnNameOrPartner;
    ag.statuszUzenet = QStringLiteral("Nem lehet betölteni az ajánlatot! (hibakód: 012)");
    ag.biztOszlop = "cbiztkod";
    ag.biztositoUzenet = QStringLiteral("Nem betölthető adatlap! (hibakód: 002)");
    ag.mezok = tableFields;
    ag.nevOszlop = "cszerznev";
    ag.oszlopKeszlet = 1;
    ag.fizMod = "cfizmod";
    ag.fizUtem = "cfizutem";
    return ag;
}

// The target supplies both the offer number and the company key that choose the branch, so the
// number must already be in it when this is called.
void onlineCascoBetolt(db::Connection& fo, OfferTarget& cel) {
    onlineAjanlatTolt(fo, cel, onlineCascoAg(cel.sorszam(), cel.munkamenetErtekek().cegKulcs));
}

}  // namespace kelvora::contracts
