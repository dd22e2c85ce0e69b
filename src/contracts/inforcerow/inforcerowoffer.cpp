// The contract from a row of the insurers' in-force lists: "al" followed by the policy number. The
// row gives the insurer (by the brokerage's agent code at the insurer), the mode (by the insurer's
// own mode code), the contract's fields and its holder, who is also the insured; the agent is
// always chosen in the picker.

#include "contracts/inforcerow/inforcerowoffer.h"

#include "common/rules/actionguard.h"
#include "common/rules/prompt.h"
#include "common/rules/valuetext.h"
#include "contracts/core/contractstate.h"
#include "contracts/core/inforcecolumns.h"
#include "contracts/offers/offerloading.h"
#include "contracts/tariffimport/offersteps.h"
#include "db/connection.h"
#include "db/schema.h"
#include "db/utf8list.h"

#include <QHash>
#include <stdexcept>

namespace kelvora::contracts {

// Local to this file; named so that a unity batch keeps it apart from its neighbours.
namespace allomanysor {

const QString kNincsSor =
    QStringLiteral("A megadott kötvényszámú szerződés nem létezik az állomány táblában!");
const QString kRogzitett = QStringLiteral("A kért kötvényszámú szerződés már rögzítve van!");
const QString kNincsUzletkoto =
    QStringLiteral("Az üzletkötő kiválasztása nélkül a szerződés nem betölthető!");
const QString kNincsNev = QStringLiteral("A szerződő neve nincs megadva! Így a betöltés nem lehetséges!");

// A value as the editor's fields take it: null is the empty text, a date "yyyy.mm.dd".
QString szoveg(const QVariant& v) {
    return decimalPointText(v);
}

// Keeps an absent value apart from an empty one: the holder's parameter gets null instead of the
// empty text.
QVariant uresNull(const QString& s) {
    return s.isEmpty() ? QVariant() : QVariant(s);
}

// The editor fields an in-force column is copied to as text.
const QHash<QString, QString>& mezoOszlopok() {
    // The keys must be in lower case, because the walk in AllomanybolTolt lowers each field name
    // before it looks here; a key with a capital would never match.
    static const QHash<QString, QString> t{
        {QStringLiteral("ajanlatszam"), QStringLiteral("Ajánlatszám")},
        {QStringLiteral("ktvszam"), QStringLiteral("Kötvényszám")},
        {QStringLiteral("rendszam"), QStringLiteral("Rendszám")},
        {QStringLiteral("fizutemszerintidij"), QStringLiteral("AktualisFizUtemSzDij")},
        {QStringLiteral("dijrendezveig"), QStringLiteral("DijRendezveIg")},
        {QStringLiteral("szerzkezdet"), QStringLiteral("Kezdete")},
        {QStringLiteral("lejar"), QStringLiteral("Lejár")},
        {QStringLiteral("torlesdatum"), QStringLiteral("TörlésDátuma")},
        {QStringLiteral("bm"), QStringLiteral("BMbesorolas")},
        {QStringLiteral("biztosszeg"), QStringLiteral("BiztÖsszeg")},
        {QStringLiteral("kockvishelye"), QStringLiteral("txtKockVisHelye")},
        {QStringLiteral("alvazszam"), QStringLiteral("Alvázszám")},
    };
    return t;
}

// The holder's parameters an in-force column is copied to as text.
const QHash<QString, QString>& ugyfelOszlopok() {
    // Looked up after mezoOszlopok(), so a column named in both tables would reach only the editor
    // field. The postcode and the birth date are not here because the walk converts them first.
    static const QHash<QString, QString> t{
        {QStringLiteral("szerzodoneve"), QStringLiteral("@P2")},
        {QStringLiteral("szerzvaros"), QStringLiteral("@P4")},
        {QStringLiteral("szerzutca"), QStringLiteral("@P5")},
        {QStringLiteral("szerzodotelefonszama"), QStringLiteral("@P13")},
        {QStringLiteral("mobilszam"), QStringLiteral("@P14")},
        {QStringLiteral("levcirszam"), QStringLiteral("@P45")},
        {QStringLiteral("levcvaros"), QStringLiteral("@P46")},
        {QStringLiteral("levcutca"), QStringLiteral("@P47")},
        {QStringLiteral("email"), QStringLiteral("@P54")},
    };
    return t;
}

// A column the walk cannot apply; the walk's message names the column and its value.
struct ColumnFailure : std::runtime_error {
    // Carries no detail of its own: the failure handler in AllomanybolTolt finds the column
    // through the walk's index.
    ColumnFailure() : std::runtime_error("column") {}
};

// A reason unknown to D_TorlesOkok only clears the selection and the load goes on. A reason the
// table knows but the list cannot select throws, which ends the walk with a message naming the
// column.
void torlesOka(db::Connection& fo, OfferTarget& cel, const QString& ertek) {
    const QVariant van =
        fo.scalar(QStringLiteral("SELECT COUNT(*) FROM D_TorlesOkok WHERE Megnevezes = ?"), {ertek});
    if (van.toInt() == 0) {
        cel.setListaSor(QStringLiteral("cmbTorlesOka"), -1);
        return;
    }
    // a reason the list does not show exactly
    cel.setListaSzoveg(QStringLiteral("cmbTorlesOka"), ertek);
    if (cel.listaSor(QStringLiteral("cmbTorlesOka")) < 0) throw ColumnFailure();
}

}  // namespace allomanysor

// Accepts the Hungarian word in any letter case or the number of payments a year, while the result
// is a row of cmbFizUtem: "4" gives row 1 and "12" gives row 0. An empty text also ends at row 1,
// the quarterly one.
int allomanyFizetesiUtemSor(const QString& fizutem) {
    const QString s = fizutem.toLower();
    if (s == QStringLiteral("éves") || s == QLatin1String("1")) return 3;
    if (s == QStringLiteral("féléves") || s == QLatin1String("2")) return 2;
    if (s == QStringLiteral("negyedéves") || s == QLatin1String("4")) return 1;
    if (s == QLatin1String("havi") || s == QLatin1String("12")) return 0;
    return 1;
}

// Compares the whole text after lowering it, so "Inkasszó" gives 2 but the same word with a
// trailing space falls through to 0, the row that "csekk" has.
int allomanyFizetesiModSor(const QString& fizmod) {
    const QString s = fizmod.toLower();
    if (s == QLatin1String("csekk")) return 0;
    if (s == QStringLiteral("átutalás")) return 1;
    if (s == QStringLiteral("inkasszó")) return 2;
    if (s == QLatin1String("e")) return 3;
    return 0;
}

// Delimiters on both sides keep a code from matching inside a longer one: in "12;345;" the code
// "345" is found as ";345;", but "34" is not. The list must end with ";" for its last code to be
// found, since only the leading one is added here.
bool kodListaTartalmaz(const QString& lista, const QString& kod) {
    return (QLatin1Char(';') + lista).contains(QLatin1Char(';') + kod + QLatin1Char(';'));
}

// Branches are joined to the main insurer by its short name, folded on both sides, and not by a
// key. The order by BiztKod matters to AllomanybolTolt, which takes the first row as the chosen
// branch.
db::ResultSet allomanyBiztositok(db::Connection& fo, const QVariant& fobiztkod, const QString& uzletkoto) {
    db::ResultSet agak = fo.query(
        QStringLiteral("SELECT b.BiztKod, b.BiztNeve, b.UGYNOKKOD FROM Biztosit b JOIN \"főbiztosító\" f ON "
                       "%1 = %2 WHERE f.ID = ? ORDER BY b.BiztKod")
            .arg(fo.dialect().fold(QStringLiteral("b.\"Főbiztosító\"")),
                 fo.dialect().fold(QStringLiteral("f.\"RövidNév\""))),
        {fobiztkod});
    if (uzletkoto.isEmpty()) return agak;
    // Starts from the same fields with no rows, so the filtered set has the same column positions
    // as the unfiltered one and callers can read either.
    db::ResultSet valogatott(agak.fields(), {});
    for (const auto& sor : agak.rows())
        if (kodListaTartalmaz(sor.value(2).toString(), uzletkoto)) valogatott.appendRow(sor);
    return valogatott;
}

// A null MODJKP2 counts as 1, so such a mode is open too. When several modes carry the code, the
// lowest ModKod wins; 0 serves as "not found", which callers test for.
qint32 allomanyModozat(db::Connection& fo, const QVariant& biztKod, const QString& modozatkod) {
    const db::ResultSet modok =
        fo.query(QStringLiteral("SELECT ModKod, BiztositoKod FROM Modozat WHERE MODBIZT = ? AND "
                                "COALESCE(MODJKP2, 1) = 1 ORDER BY ModKod"),
                 {biztKod});
    for (const auto& sor : modok.rows())
        if (kodListaTartalmaz(sor.value(1).toString(), modozatkod)) return sor.value(0).toInt();
    return 0;
}

// Runs in a fixed order: find the row, refuse a policy already recorded, choose insurer and mode,
// pick the agent, copy the columns, then resolve the holder. A missing insurer or mode is reported
// but does not stop the load, while a missing agent, a failed column or a missing holder name
// does. mid(2) cuts the "al" prefix, so "al12345" looks up "12345".
void AllomanybolTolt(db::Connection& fo, OfferTarget& cel) {
    const QString szam = cel.sorszam().mid(2);
    const db::ResultSet sor =
        fo.query(QStringLiteral("SELECT * FROM allomany WHERE %1 LIMIT 1")
                     .arg(fo.dialect().textEquals(db::IndexedColumn{QStringLiteral("ktvszam")})),
                 {szam});
    if (sor.recordCount() == 0) {
        showMessage(allomanysor::kNincsSor);
        return;
    }
    // the number as typed (in lower case) and as the row holds it
    const QVariant kotveny = sor.at(0, QStringLiteral("ktvszam"));
    // arg() replaces both %1 with the same condition, and each takes its own bound value: first
    // the typed number, then the one stored in allomany. Either match means the contract is
    // already recorded.
    if (fo.scalar(QStringLiteral("SELECT COUNT(*) FROM szerzek WHERE %1 OR %1")
                      .arg(fo.dialect().textEquals(db::IndexedColumn{QStringLiteral("KTVSZAM")})),
                  {szam, kotveny})
            .toInt() != 0) {
        showMessage(allomanysor::kRogzitett);
        return;
    }
    // Created only after both refusals above, so a number that is not found or already recorded
    // starts no load.
    OfferLoad load(fo, cel);
    ClientRecord& r = load.tulaj;
    EditorState& allapot = cel.allapot();
    const QString uzletkoto = allomanysor::szoveg(sor.at(0, QStringLiteral("uzletkoto")));
    const QString modozatkod = allomanysor::szoveg(sor.at(0, QStringLiteral("modozatkod")));

    const db::ResultSet agak = allomanyBiztositok(fo, sor.at(0, QStringLiteral("fobiztkod")), uzletkoto);
    if (agak.recordCount() == 0) {
        showMessage(QStringLiteral("Nem sikerült a megfelelő biztosítót kiválasztani!\n(Biztosító: ") +
                    uzletkoto + QLatin1Char(')'));
        cel.setListaSor(QStringLiteral("BiztositoCB"), -1);
    } else {
        // The mode is sought only at the first branch, the same one that setBiztositok below is
        // said to choose.
        const qint32 mod = allomanyModozat(fo, agak.at(0, 0), modozatkod);
        // Must be stored before setBiztositok, because the filling of ModozatC depends on it.
        allapot.ImportModozatKod = mod;
        if (mod == 0) {
            showMessage(
                QStringLiteral("Nem sikerült a megfelelő módozatot kiválasztani a módozatok táblából. A "
                               "betöltés nem sikerült.\n(Módozat: ") +
                modozatkod + QStringLiteral(" - Biztosító: ") + uzletkoto + QLatin1Char(')'));
            cel.setListaSor(QStringLiteral("ModozatC"), -1);
        }
        // the first branch chosen: its modes (that one mode alone when it was found) fill ModozatC
        cel.setBiztositok(agak);
    }

    cel.uzletkotoValasztas();
    const QVariant uk = cel.uzletkoto();
    // Invalid, null and empty all count as no choice. Leaving here means no column of the row has
    // been copied and no client has been resolved.
    if (!uk.isValid() || uk.isNull() || uk.toString().isEmpty()) {
        showMessage(allomanysor::kNincsUzletkoto);
        return;
    }
    // None of these four keys is written by the walk below, so the row's columns cannot overwrite
    // the chosen agent or the fixed values.
    r.set(QStringLiteral("@P8"), uk);
    r.set(QStringLiteral("@P49"), 100);
    r.set(QStringLiteral("@P58"), 100);
    r.set(QStringLiteral("@P33"), 0);

    // Declared outside the walk so that the failure handler can still see at which column it
    // stopped.
    int oszlop = -1;
    const bool bejarva = guardAction(
        [&] {
            // Goes through the columns in the table's own order and skips those no branch knows,
            // so new columns in allomany do no harm. A failure ends the walk at once, but the
            // fields copied before it keep their new values.
            for (oszlop = 0; oszlop < sor.fieldCount(); ++oszlop) {
                const QString nev = sor.fieldName(oszlop).toLower();
                const QVariant ertek = sor.at(0, oszlop);
                const QString v = allomanysor::szoveg(ertek);
                if (const auto m = allomanysor::mezoOszlopok().constFind(nev);
                    m != allomanysor::mezoOszlopok().cend()) {
                    cel.setMezo(*m, v);
                } else if (const auto p = allomanysor::ugyfelOszlopok().constFind(nev);
                           p != allomanysor::ugyfelOszlopok().cend()) {
                    r.set(*p, v);
                } else if (nev == QLatin1String("evesdij")) {
                    // The annual premium is the one column whose null is a failure; in the columns
                    // copied as plain text a null simply becomes the empty text.
                    if (ertek.isNull()) throw allomanysor::ColumnFailure();
                    cel.setMezo(QStringLiteral("ÉvesDíj"), v);
                } else if (nev == QLatin1String("fizutem")) {
                    cel.setListaSor(QStringLiteral("cmbFizUtem"), allomanyFizetesiUtemSor(v));
                } else if (nev == QLatin1String("fizmod")) {
                    cel.setListaSor(QStringLiteral("cmbFizMod"), allomanyFizetesiModSor(v));
                } else if (nev == QLatin1String("torlesoka")) {
                    allomanysor::torlesOka(fo, cel, v);
                } else if (nev == QLatin1String("szerzirszam")) {
                    // Only the first four characters are kept, so "1051 Budapest" gives "1051"; an
                    // empty postcode becomes null.
                    r.set(QStringLiteral("@P3"), allomanysor::uresNull(v.left(4)));
                } else if (nev == QLatin1String("szerzszuldat")) {
                    // The text only decides whether there is a date; the parameter receives the
                    // original value with its type, not the formatted text.
                    r.set(QStringLiteral("@P6"), v.isEmpty() ? QVariant() : ertek);
                }
            }
        },
        [&](std::exception_ptr) {
            // The index is outside the row when the failure did not come from a column; the
            // message then leaves name and value empty instead of reading past the fields.
            const bool van = oszlop >= 0 && oszlop < sor.fieldCount();
            return QList<FailureMessage>{
                {QStringLiteral("A betöltés közben hiba lépett fel.\nA hibás mező neve: ") +
                 (van ? sor.fieldName(oszlop) : QString()) + QStringLiteral(" a mezőben tárolt érték: ") +
                 (van ? allomanysor::szoveg(sor.at(0, oszlop)) : QString())}};
        });
    if (!bejarva) return;

    // Can be tested only after the walk, which brings the name from szerzodoneve, and must come
    // before felFeloldas so that no client is resolved without a name.
    if (r.nev().isEmpty()) {
        showMessage(allomanysor::kNincsNev);
        return;
    }
    // One resolved code fills both parties, since the row describes only the holder.
    const qint32 kod = load.felFeloldas(r);
    allapot.ugyfkod = kod;
    cel.setFel(QStringLiteral("Szerződő"), kod);
    cel.setFel(QStringLiteral("Biztosított"), kod);
}

// Declares the columns used by the queries above and ties the prefix to the loader. A column newly
// read by the loader belongs in these lists too, and a prefix of another length would also need
// the mid(2) in AllomanybolTolt changed.
void registerInForceRowLoader() {
    // The columns of an in-force row that the loader applies; the in-force list import owns them.
    db::Schema::addProvisionalTable(
        {QStringLiteral("allomany"), allomanyOszlopok("uzletkoto VARCHAR(255)", "alvazszam VARCHAR(255)")});
    db::Schema::readsColumns(QStringLiteral("D_TorlesOkok"), {QStringLiteral("Megnevezes")});
    db::Schema::readsColumns(QStringLiteral("biztosit"),
                             db::utf8List({"BiztKod", "BiztNeve", "Főbiztosító", "UGYNOKKOD"}));
    db::Schema::readsColumns(QStringLiteral("modozat"),
                             db::utf8List({"ModKod", "MODBIZT", "MODJKP2", "BiztositoKod"}));
    registerOfferLoader(QStringLiteral("al"), AllomanybolTolt);
}

}  // namespace kelvora::contracts
