/*
 * Fills an offer form from one D_brokka row, as GFB or as casco. Both loaders run the same
 * routine, and a BrokkaKind tells it which columns, product type and special cases apply. The
 * routine finds the row, refuses policy numbers already recorded, settles insurer and agent, walks
 * the columns into form fields and the client record, and finally resolves the client. Each
 * refusal returns at once, and what was set on the form before it stays there.
 */
#include "contracts/brokkarow/brokkarowoffer.h"

#include "common/rules/actionguard.h"
#include "common/rules/prompt.h"
#include "common/rules/session.h"
#include "contracts/core/contractstate.h"
#include "contracts/offers/offerloading.h"
#include "db/connection.h"

#include <QRegularExpression>

namespace kelvora::contracts {

namespace {

const QString kNincsUzletkoto =
    QStringLiteral("Az üzletkötő kiválasztása nélkül a szerződés nem betölthető!");
const QString kNincsNev = QStringLiteral("A szerződő neve nincs megadva! Így a betöltés nem lehetséges!");

// Reads the first record, so the result set must have one. A column the table lacks and a null
// value both come back as an empty text.
QString mezoSzoveg(const db::ResultSet& rs, const QString& oszlop) {
    if (!rs.hasField(oszlop)) return {};
    const QVariant v = rs.at(0, oszlop);
    return v.isNull() ? QString() : v.toString();
}

// The parts "Fő", "12", "A", "2" and "5" give "Fő 12A 2 5". The separators are added even around
// empty parts, so a wholly empty address is three spaces, not an empty text.
QString utcaCim(const db::ResultSet& rs, const char* nev, const char* hrsz, const char* lph, const char* em,
                const char* aj) {
    auto s = [&](const char* c) { return mezoSzoveg(rs, QString::fromLatin1(c)); };
    return s(nev) + QLatin1Char(' ') + s(hrsz) + s(lph) + QLatin1Char(' ') + s(em) + QLatin1Char(' ') + s(aj);
}

// Takes out each "AHB", wherever it stands and in capitals only: "AHB123" becomes "123". The copy
// is needed because remove() changes the string it is called on.
QString ahbNelkul(const QString& s) {
    QString v = s;
    return v.remove(QStringLiteral("AHB"));
}

// The insurer branches of a Brokka insurer code (brokka_id of the main insurer).
db::ResultSet biztositoAgak(db::Connection& fo, const QString& kod) {
    // Binding the parsed number makes " 07 " look for 7. A code that is no whole number returns an
    // empty result without a query, which the caller reports as an insurer not found.
    bool ok = false;
    const int szam = kod.trimmed().toInt(&ok);
    if (!ok) return {};
    return fo.query(
        QStringLiteral("SELECT b.* FROM Biztosit b JOIN \"főbiztosító\" f ON %1 WHERE f.brokka_id = ? "
                       "ORDER BY b.BiztKod")
            .arg(fo.dialect().fold(QStringLiteral("b.\"Főbiztosító\"")) + QStringLiteral(" = ") +
                 fo.dialect().fold(QStringLiteral("f.\"RövidNév\""))),
        {szam});
}

void brokkaSorTolt(db::Connection& fo, OfferTarget& cel, const BrokkaKind& fajta) {
    // Drops the two-character loader prefix: "bk123" looks for "123" in the kind's key column.
    const QString szam = cel.sorszam().mid(2);
    const QString kulcsOszlop = QString::fromLatin1(fajta.kulcs);
    // If several rows carry the number, the one with the lowest ID is loaded.
    const db::ResultSet sor = fo.query(QStringLiteral("SELECT * FROM D_brokka WHERE %1 ORDER BY ID LIMIT 1")
                                           .arg(fo.dialect().textEquals(db::IndexedColumn{kulcsOszlop})),
                                       {szam});
    if (sor.recordCount() == 0) {
        showMessage(QStringLiteral("A megadott kötvényszámú szerződés nem létezik az állomány táblában!"));
        return;
    }
    // the typed number and the policy number the row gives must both be free
    const QString kotveny = ahbNelkul(mezoSzoveg(sor, kulcsOszlop));
    // The one `%1` pattern is filled in at both places, so the statement has two placeholders,
    // bound in this order: the typed number, then the row's number without "AHB". For a typed
    // "AHB55" both "AHB55" and "55" must be unrecorded.
    if (fo.scalar(QStringLiteral("SELECT COUNT(*) FROM szerzek WHERE %1 OR %1")
                      .arg(fo.dialect().textEquals(db::IndexedColumn{QStringLiteral("KTVSZAM")})),
                  {szam, kotveny})
            .toInt() != 0) {
        showMessage(QStringLiteral("A kért kötvényszámú szerződés már rögzítve van!"));
        return;
    }
    OfferLoad load(fo, cel);
    // A reference to the record inside `load`: the fields set through it below are the ones
    // resolved to a client at the end.
    ClientRecord& r = load.tulaj;
    const QString biztKod = mezoSzoveg(sor, QString::fromLatin1(fajta.biztosito));
    const db::ResultSet agak = biztositoAgak(fo, biztKod);
    if (agak.recordCount() == 0) {
        showMessage(QStringLiteral("Nem sikerült a megfelelő biztosítót kiválasztani!\n(Biztosító: ") +
                    biztKod + QLatin1Char(')'));
        // the list keeps its branches with none chosen
        cel.setListaSor(QStringLiteral("BiztositoCB"), -1);
    } else {
        // Only the first branch is checked, the one with the lowest BiztKod by the query's order.
        // Neither a missing insurer nor a missing product ends the routine; both show a message
        // and go on to the agent.
        const int van =
            fo.scalar(QStringLiteral("SELECT COUNT(*) FROM Modozat WHERE MODBIZT = ? AND MODTIP = ?"),
                      {agak.at(0, QStringLiteral("BiztKod")), fajta.modTipus})
                .toInt();
        if (van == 0) {
            showMessage(
                QStringLiteral("Nem sikerült a megfelelő módozatot kiválasztani a módozatok táblából. A "
                               "betöltés nem sikerült.\n(Módozat: ") +
                mezoSzoveg(sor, QStringLiteral("modozatkod")) + QStringLiteral(" - Biztosító: ") + biztKod +
                QLatin1Char(')'));
            cel.setListaSor(QStringLiteral("ModozatC"), -1);
            cel.allapot().ImportModozatTipus.clear();
        } else {
            cel.allapot().ImportModozatTipus = QString::number(fajta.modTipus);
        }
        cel.setBiztositok(agak);
    }

    const QString felhasznalo = mezoSzoveg(sor, QStringLiteral("FelhasznaloUserNev"));
    // An empty name skips the query. An empty or unknown one asks the user to choose, and leaving
    // that without a choice ends the load.
    if (felhasznalo.isEmpty() ||
        fo.scalar(QStringLiteral("SELECT COUNT(*) FROM Uzkot WHERE %1")
                      .arg(fo.dialect().textEquals(db::IndexedColumn{QStringLiteral("ÜkKódRégi")})),
                  {felhasznalo})
                .toInt() == 0) {
        cel.uzletkotoValasztas();
        const QVariant kod = cel.uzletkoto();
        if (!kod.isValid() || kod.isNull() || kod.toString().isEmpty()) {
            showMessage(kNincsUzletkoto);
            return;
        }
        r.set(QStringLiteral("@P8"), kod);
        r.set(QStringLiteral("@P49"), 100);
        r.set(QStringLiteral("@P58"), 100);
    } else if (!load.uzletkoto(felhasznalo)) {
        return;
    }

    // the walk over the row's columns, in the table's order
    QString oszlop;
    QString tel, mobil;
    // Records that the column exists, not that it is filled: an empty mobile still gives the phone
    // followed by a space.
    bool vanMobil = false;
    const bool bejarva = guardAction(
        [&] {
            for (int i = 0; i < sor.fieldCount(); ++i) {
                oszlop = sor.fieldName(i);
                const QString v = sor.at(0, i).isNull() ? QString() : sor.at(0, i).toString();
                // Names are compared without regard to case, and the first matching branch takes
                // the column, so one column is handled once.
                const auto is = [&](const char* nev) {
                    return oszlop.compare(QLatin1String(nev), Qt::CaseInsensitive) == 0;
                };
                if (is(fajta.kezdet)) {
                    cel.setMezo(QStringLiteral("Kezdete"), v);
                } else if (is("szerzkelte")) {
                    // The field is emptied when the column exists; the row's own value is not
                    // carried over.
                    cel.setMezo(QStringLiteral("AlairasDatum"), QString());
                } else if (is("irszam")) {
                    r.set(QStringLiteral("@P3"), v.isEmpty() ? QVariant() : QVariant(v.left(4)));
                } else if (is("helyseg")) {
                    r.set(QStringLiteral("@P4"), v);
                } else if (is("jogi")) {
                    // Only "1" gives false; an empty or any other value gives true.
                    r.set(QStringLiteral("@P33"), v.trimmed() != QLatin1String("1"));
                } else if (is("szuldat") && fajta.szuletesiDatum) {
                    const auto d = brokkaSzuletesiDatum(v);
                    r.set(QStringLiteral("@P6"), d ? QVariant(*d) : QVariant());
                } else if (is("jfrsz")) {
                    cel.setMezo(QStringLiteral("Rendszám"), brokkaRendszam(v));
                } else if (is(fajta.utem)) {
                    cel.setListaSor(QStringLiteral("cmbFizUtem"), brokkaFizetesiUtemSor(v));
                } else if (is(fajta.mod)) {
                    cel.setListaSor(QStringLiteral("cmbFizMod"), brokkaFizetesiModSor(v));
                } else if (is("neve")) {
                    r.set(QStringLiteral("@P2"), v);
                } else if (is("SZERZODO_KTID_NEV")) {
                    r.set(QStringLiteral("@P5"),
                          utcaCim(sor, "SZERZODO_KTID_NEV", "hrsz", "lph", "em", "aj"));
                } else if (is("levirszam")) {
                    r.set(QStringLiteral("@P45"), v);
                } else if (is("levhelyseg")) {
                    r.set(QStringLiteral("@P46"), v);
                } else if (is("tel")) {
                    tel = v;
                } else if (is("mobil")) {
                    mobil = v;
                    vanMobil = true;
                } else if (is("jalvsz")) {
                    cel.setMezo(QStringLiteral("Alvázszám"), v);
                } else if (is("SZERZODO_LEVEL_KTID_NEV")) {
                    const QString tip = mezoSzoveg(sor, QStringLiteral("levtip"));
                    // The mailing address is built only when levtip is filled and not "0";
                    // otherwise the field is set to an empty text.
                    r.set(QStringLiteral("@P47"),
                          !tip.isEmpty() && tip != QLatin1String("0")
                              ? utcaCim(sor, "SZERZODO_LEVEL_KTID_NEV", "levhrsz", "levlph", "levem", "levaj")
                              : QString());
                } else if (is(fajta.szuletesiDatum ? "ElsodijGFB" : "ElsodijCasco")) {
                    cel.setMezo(QStringLiteral("BefDíj"), QString());
                } else if (is(fajta.eves)) {
                    cel.setMezo(QStringLiteral("ÉvesDíj"), v);
                } else if (is(fajta.reszlet)) {
                    cel.setMezo(QStringLiteral("AktualisFizUtemSzDij"), v);
                } else if (is(fajta.kulcs)) {
                    cel.setMezo(QStringLiteral("Ajánlatszám"), v);
                    cel.setMezo(QStringLiteral("Kötvényszám"), ahbNelkul(v));
                } else if (is("kotvenyszama") && !v.isEmpty()) {
                    // For GFB this number becomes an attachment note and the policy number from
                    // the key column stays. For casco it writes the same field as the key column,
                    // so the later of the two in the table's order wins. An empty value changes
                    // nothing.
                    if (fajta.elozoMelleklet)
                        cel.setMezo(QStringLiteral("Melléklet"), QStringLiteral("Előző kötvényszám: ") + v);
                    else
                        cel.setMezo(QStringLiteral("Kötvényszám"), ahbNelkul(v));
                } else if (is("marketing_megker") && fajta.marketing) {
                    // Passes the stored value itself, not its text, so a null stays null.
                    r.set(QStringLiteral("@P69"), sor.at(0, i));
                }
            }
        },
        [&](std::exception_ptr) {
            // `oszlop` lives outside the walk so that it still holds the column being handled when
            // the failure came.
            return QList<FailureMessage>{
                {QStringLiteral("A betöltés közben hiba lépett fel.\nA hibás mező neve: ") + oszlop +
                 QStringLiteral(" a mezőben tárolt érték: ") + mezoSzoveg(sor, oszlop)}};
        });
    if (!bejarva) return;
    // the phone and the mobile both, whichever column comes first
    if (vanMobil)
        r.set(QStringLiteral("@P14"), tel + QLatin1Char(' ') + mobil);
    else
        r.set(QStringLiteral("@P14"), tel);

    // Checked before the client is resolved, so a row without a name does not get that far.
    if (r.nev().isEmpty()) {
        showMessage(kNincsNev);
        return;
    }
    // One client fills both roles; the kind decides only which of the two is set first.
    const qint32 kod = load.felFeloldas(r);
    cel.allapot().ugyfkod = kod;
    const QString elso = fajta.biztositottElobb ? QStringLiteral("Biztosított") : QStringLiteral("Szerződő");
    const QString masodik =
        fajta.biztositottElobb ? QStringLiteral("Szerződő") : QStringLiteral("Biztosított");
    cel.setFel(elso, kod);
    cel.setFel(masodik, kod);
}

}  // namespace

// Made on first use and shared by reference afterwards. All four switches are on for GFB, and all
// are off in the casco kind.
const BrokkaKind& brokkaGfb() {
    static const BrokkaKind k{"bk",         "kajszam",    "kbizt",         22,   "kkockdatum", "kdijfizutem",
                              "kdijfizmod", "EvesdijGFB", "FizutemdijGFB", true, true,         true,
                              true};
    return k;
}

const BrokkaKind& brokkaCasco() {
    static const BrokkaKind k{
        "bc",           "cajszam",         "cbizt", 21,    "ckockdatum", "cdijfizutem", "cdijfizmod",
        "EvesdijCasco", "FizutemdijCasco", false,   false, false,        false};
    return k;
}

// "0", "1" and "2" choose the list row of the same number; anything else, an empty code too,
// chooses row 3.
int brokkaFizetesiUtemSor(const QString& kod) {
    if (kod == QLatin1String("0")) return 0;
    if (kod == QLatin1String("1")) return 1;
    if (kod == QLatin1String("2")) return 2;
    return 3;
}

int brokkaFizetesiModSor(const QString& kod) {
    if (kod == QLatin1String("0")) return 0;
    if (kod == QLatin1String("1")) return 1;
    return 2;
}

// Keeps the first and last three characters and drops what lies between: "ABC-123" gives "ABC123".
QString brokkaRendszam(const QString& jfrsz) {
    return jfrsz.left(3) + jfrsz.right(3);
}

std::optional<QString> brokkaSzuletesiDatum(const QString& szuldat) {
    static const QRegularExpression szamok(QStringLiteral("^\\s*\\d+"));
    // The added "0" makes the pattern match any text, so an empty or non-numeric one reads as 0
    // and gives no date. "19800512" is read as 019800512, not zero, and becomes "1980-05-12".
    // Month and day are cut by position and not checked against a calendar.
    const QRegularExpressionMatch m = szamok.match(QStringLiteral("0") + szuldat);
    if (!m.hasMatch() || m.captured(0).toDouble() == 0) return std::nullopt;
    return szuldat.left(4) + QLatin1Char('-') + szuldat.mid(4, 2) + QLatin1Char('-') + szuldat.right(2);
}

void BrokkaAllomanybolTolt(db::Connection& fo, OfferTarget& cel) {
    brokkaSorTolt(fo, cel, brokkaGfb());
}

void BrokkaAllomanybolToltCasco(db::Connection& fo, OfferTarget& cel) {
    brokkaSorTolt(fo, cel, brokkaCasco());
}

void registerBrokkaRowLoaders() {
    // Both prefixes are two characters long, which the routine counts on when it cuts the number
    // out of the typed text.
    registerOfferLoader(QStringLiteral("bk"), BrokkaAllomanybolTolt);
    registerOfferLoader(QStringLiteral("bc"), BrokkaAllomanybolToltCasco);
}

}  // namespace kelvora::contracts
