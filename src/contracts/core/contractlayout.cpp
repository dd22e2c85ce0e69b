/*
 * Works out which controls of the contract window are shown and which captions they carry, as
 * plain data in a ModeLayout: one map of visibilities and one of captions, both keyed by control
 * name. A single range table classifies a type number, and the layout functions combine its row
 * with fixed name lists. Nothing here touches a window or keeps changing state, so the same
 * arguments give the same layout. Layouts are built by successive inserts in which the last write
 * for a key wins, so the order of steps is part of the result. A name missing from a layout means
 * that the layout decides nothing about it.
 */
#include "contracts/core/contractlayout.h"
#include "db/utf8list.h"

#include <climits>

namespace kelvora::contracts {

namespace {

using K = CaptionSet;
using U = AgentPlacement;
using L = TermList;

// clang-format off
const QVector<ModeTypeRow> kTabla = {
    {INT_MIN, -1,      "nincs mód",                K::Valtozatlan, false, false, U::Oldal, L::Evek1tol40ig},
    {0,       0,       "biztosítás (mód előtt)",   K::Biztositas,  false, false, U::Oldal, L::ModozatEvei},
    {1,       1,       "hitel (mód előtt)",        K::Hitel,       false, false, U::Oldal, L::Evek1tol40ig},
    {2,       20,      "biztosítás",               K::Valtozatlan, false, false, U::Oldal, L::ModozatEvei},
    {21,      22,      "gépjármű",                 K::Valtozatlan, true,  false, U::Oldal, L::ModozatEvei},
    {23,      54,      "vagyon és egyéb",          K::Valtozatlan, false, true,  U::Oldal, L::ModozatEvei},
    {55,      56,      "gépjármű",                 K::Valtozatlan, true,  false, U::Oldal, L::ModozatEvei},
    {57,      98,      "vagyon és egyéb",          K::Valtozatlan, false, true,  U::Oldal, L::ModozatEvei},
    {99,      999,     "üzletkötő-listás",         K::Valtozatlan, false, true,  U::Racs,  L::ModozatEvei},
    {1000,    1000,    "hitel",                    K::Hitel,       false, true,  U::Oldal, L::Evek1tol40ig},
    {1001,    1001,    "bankszámla",               K::Bankszamla,  false, true,  U::Oldal, L::Evek1tol40ig},
    {1002,    INT_MAX, "egyéb",                    K::Valtozatlan, false, true,  U::Oldal, L::ModozatEvei},
};

// Caption rows: label, insurance, loan, bank account (nullptr: not touched).
struct CaptionRow { const char* cimke; const char* biztositas; const char* hitel; const char* bankszamla; };
// An empty string differs from nullptr here: it is a caption and blanks the label. For a loan
// "Lbl(30)" becomes empty, while for a bank account the same label gets no entry at all.
const CaptionRow kFeliratok[] = {
    {"Label36", "Biztosító:",             "Bank:",                    "Bank:"},
    {"Label37", "Nyugta sorszáma:",       "Kamatozás típusa:",        "Folyószámla típusa:"},
    {"Lbl(0)",  "Évforduló:",             "Hitel célja:",             nullptr},
    {"Lbl(8)",  "Lízing azonosító:",      "LTP típusa:",              "Számla típusa:"},
    {"Lbl(9)",  "Rendszám:",              "Hitel deviza neme:",       nullptr},
    {"Lbl(24)", "BM besorolás:",          "Folyósítás pénzneme:",     nullptr},
    {"Lbl(30)", "Alvázszám:",             "",                         nullptr},
    {"Lbl(12)", "Évesdíj:",               "Folyósított összeg:",      "Számlanyitási díj:"},
    {"Lbl(13)", "Befizetett díj:",        "Igényelt hitel:",          nullptr},
    {"Lbl(15)", "Szerződő:",              "Adós:",                    "Számlatulajdonos:"},
    {"Lbl(16)", "Biztosított:",           "Adóstárs:",                "Tulajdonostárs:"},
    {"Label22", "Lejár:",                 "LTP megtak. összege:",     nullptr},
    {"Label23", "Jutalékjog. kezdete:",   "Biztosítás típusa:",       nullptr},
    {"Label25", "Díjrendezettség:",       "Életbiztosítási módozat:", nullptr},
    {"Label32", "Elsődíjas csekk száma:", "Kamatperiódus 1/5 év:",    nullptr},
    {"Label33", "Kötvényszám:",           "Hitelügyletszám:",         "Folyószámla száma:"},
};
// clang-format on

const QStringList& biztositasMezok() {
    // Built on the first call and then shared by reference; the accented names go through UTF-8
    // conversion because they must match the control keys exactly.
    static const QStringList l = db::utf8List(
        {"JutJog", "txtNyugtaSzam", "EDCsekk", "Rendszám", "BMbesorolas", "txtEvfordulo", "TörlésDátuma",
         "cmbTorlesOka", "txtLizingFIkezd", "txtLizingFIvege", "cmbNyiltkozat", "cmbFizMod", "cmbFizUtem",
         "AktualisFizUtemSzDij", "MABISZdij", "BiztÖsszeg", "txtKarPerEv", "txtKockVisHelye"});
    return l;
}
const QStringList& hitelMezok() {
    static const QStringList l = db::utf8List({"CmbLTPTípus", "CmbBiztTípus", "CmbKamatPer", "CmbKamatTípus",
                                               "CmbValuta", "CmbHitelValuta", "CmbHitelCél"});
    return l;
}
const QStringList& kozosMezok() {
    static const QStringList l = db::utf8List(
        {"LízingAz", "DijRendezveIg", "BefDíj", "Önrész", "ÖnrészFt", "Tartam", "Finansz", "Lejár"});
    return l;
}
const QStringList& biztositasCimkek() {
    static const QStringList l =
        db::utf8List({"lblFizUtem", "lblFizMod", "lblLizingFIkezd", "lblLizingFIvege", "lblTörlésDátuma",
                      "Lbl(1)", "Lbl(11)", "Lbl(14)", "Lbl(23)", "Lbl(39)", "Lbl(43)"});
    return l;
}
// These labels serve insurance and loan alike, several of them with a different caption for each,
// so they stay visible for type 1000 where the insurance-only labels are hidden.
const QStringList& kozosCimkek() {
    static const QStringList l = db::utf8List(
        {"Label22", "Label23", "Label25", "Label26", "Label32", "Label37", "Lbl(0)",  "Lbl(3)",  "Lbl(4)",
         "Lbl(5)",  "Lbl(7)",  "Lbl(8)",  "Lbl(9)",  "Lbl(13)", "Lbl(24)", "Lbl(30)", "Lbl(41)", "Lbl(42)",
         "Lbl(44)", "Lbl(45)", "Lbl(60)", "Lbl(62)", "Lbl(64)", "Lbl(74)", "Lbl(76)"});
    return l;
}

}  // namespace

// The rows run in ascending order without gap or overlap from INT_MIN to INT_MAX. Splitting a
// range means adjusting the neighbouring bounds too, or the lookup changes for numbers nobody
// meant to touch.
const QVector<ModeTypeRow>& modTipusTabla() {
    return kTabla;
}

// The first row whose inclusive bounds hold the number wins: 54 falls in 23-54, 55 in 55-56. As
// the table covers every int, the last row is only a fallback that keeps the returned reference
// valid should a gap appear.
const ModeTypeRow& modTipusSor(int modTipus) {
    for (const ModeTypeRow& s : kTabla)
        if (modTipus >= s.tol && modTipus <= s.ig) return s;
    return kTabla.last();
}

bool jarmuModTipus(int modTipus) {
    return modTipusSor(modTipus).jarmu;
}

bool uzletkotokRacsban(int modTipus) {
    return modTipusSor(modTipus).uzletkotok == AgentPlacement::Racs;
}

// Entries of the later layout replace those with the same key; keys it lacks keep their present
// value. Swapping the two sides therefore changes the result wherever both name a control.
void ModeLayout::egyesit(const ModeLayout& kesobbi) {
    for (auto it = kesobbi.lathato.cbegin(); it != kesobbi.lathato.cend(); ++it)
        lathato.insert(it.key(), it.value());
    for (auto it = kesobbi.felirat.cbegin(); it != kesobbi.felirat.cend(); ++it)
        felirat.insert(it.key(), it.value());
}

// "Lbl(9)" labels either the registration number or the place of risk, so its caption and
// visibility are set together. Type 21 shows it as "Rendszám:", type 30 as "Kockázatviselés
// helye:" beside txtKockVisHelye, and type 10 hides it, being neither vehicle nor place-of-risk
// type.
ModeLayout jarmuElrendezes(int modozatTipus) {
    const ModeTypeRow& s = modTipusSor(modozatTipus);
    ModeLayout e;
    e.felirat.insert(QStringLiteral("Lbl(24)"), s.jarmu ? QStringLiteral("BM besorolás:") : QString());
    e.felirat.insert(QStringLiteral("Lbl(9)"),
                     s.jarmu ? QStringLiteral("Rendszám:") : QStringLiteral("Kockázatviselés helye:"));
    e.lathato.insert(QStringLiteral("Lbl(9)"), s.jarmu || s.kockazatHely);
    e.lathato.insert(QStringLiteral("txtKockVisHelye"), s.kockazatHely);
    for (const char* n : {"Rendszám", "BMbesorolas", "Lbl(70)", "Lbl(30)", "Alvázszám"})
        e.lathato.insert(QString::fromUtf8(n), s.jarmu);
    e.lathato.insert(QStringLiteral("Lbl(90)"), !s.jarmu);
    return e;
}

// T picks the caption set and the field groups; modozatTipus is a separate number, used only for
// the vehicle part when T is 0.
ModeLayout modozatTipusFeliratok(int T, int szerkesztoMod, int modozatTipus) {
    ModeLayout e;
    // 1. captions
    const CaptionSet keszlet = T == 1000 ? CaptionSet::Hitel : modTipusSor(T).feliratok;
    // Most ranges leave the captions alone: T = 2 adds none, so a label keeps whatever text it had
    // before.
    if (keszlet != CaptionSet::Valtozatlan) {
        for (const CaptionRow& f : kFeliratok) {
            const char* c = keszlet == CaptionSet::Biztositas ? f.biztositas
                            : keszlet == CaptionSet::Hitel    ? f.hitel
                                                              : f.bankszamla;
            if (c) e.felirat.insert(QString::fromUtf8(f.cimke), QString::fromUtf8(c));
        }
    }
    if (T == 0) {
        for (const char* n : {"Lbl(24)", "Lbl(13)", "Label22", "Label23", "Label25", "Label32"})
            e.lathato.insert(QString::fromUtf8(n), true);
        // Merged after the insurance captions so that its texts for "Lbl(9)" and "Lbl(24)" replace
        // the general ones.
        e.egyesit(jarmuElrendezes(modozatTipus));
    }
    // 2. fields, only while something is in work
    if (szerkesztoMod > 0) {
        // Each list is written for every T, with false as well as true, so that fields shown for a
        // previous type get hidden. With szerkesztoMod 0 or below none of these entries is made by
        // this step.
        for (const QString& m : biztositasMezok()) e.lathato.insert(m, T == 0);
        for (const QString& m : hitelMezok()) e.lathato.insert(m, T == 1000);
        for (const QString& m : kozosMezok()) e.lathato.insert(m, T == 0 || T == 1000);
        e.lathato.insert(QStringLiteral("CmbÉvford"), false);
    }
    // 3. labels, always
    for (const QString& c : biztositasCimkek()) e.lathato.insert(c, T < 100);
    // T = 50 shows both label lists, 1000 only the common one, and 1001 neither.
    for (const QString& c : kozosCimkek()) e.lathato.insert(c, T < 100 || T == 1000);
    return e;
}

// Agent fields appear only for types whose agents are placed at the side. The "JutF" fields also
// need jutalekFenntartas: type 30 without it shows "Jut1" but hides "JutF1", and type 500 hides
// the whole list whatever the flag.
ModeLayout modozatValasztasElrendezes(int modozatTipus, bool jutalekFenntartas) {
    ModeLayout e;
    const bool oldal = modTipusSor(modozatTipus).uzletkotok == AgentPlacement::Oldal;
    for (const QString& m : uzletkotoMezok()) {
        const bool fenntartas = m.startsWith(QLatin1String("JutF"));
        e.lathato.insert(m, oldal && (!fenntartas || jutalekFenntartas));
    }
    e.egyesit(jarmuElrendezes(modozatTipus));
    return e;
}

QStringList uzletkotoMezok() {
    return db::utf8List({"ÜK1", "ÜK2", "ÜK3", "Jut1", "Jut2", "Jut3", "JutF1", "JutF2", "JutF3", "Label17",
                         "Label18", "Label19", "Label49"});
}

// Must name the same fields as the second step of modozatTipusFeliratok, including "CmbÉvford",
// which stands in no list and is added by hand in both places.
QStringList tipusMezok() {
    return biztositasMezok() + hitelMezok() + kozosMezok() + QStringList{QStringLiteral("CmbÉvford")};
}

QStringList tipusCimkek() {
    return biztositasCimkek() + kozosCimkek();
}

// Only modes 1 and 3 choose specific values; any other mode, 2 included, gets the
// default-constructed filter.
InsurerListFilter biztositoSzures(int szerkesztoMod) {
    if (szerkesztoMod == 1) return {0, 0};
    if (szerkesztoMod == 3) return {1, 1};
    return {};
}

}  // namespace kelvora::contracts
