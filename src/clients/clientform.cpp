/*
 * Holds the client editor's state as plain values and gives it out by field key, so code driven by
 * the field table can read and fill it without knowing the members. ertek and ertekBeallit resolve
 * a key in the same order: the tagok map, the numbered share boxes, the agent choosers, the
 * agents-tab picker and last the catch-all tovabbi. The settings are copied from the session, and
 * UzletkotoReszRacsBeallit puts the form back to its blank state.
 */
#include "clients/clientform.h"

#include "common/rules/fieldtable.h"
#include "common/rules/legacy.h"
#include "common/rules/session.h"

#include <QDate>
#include <QDateTime>
#include <variant>

namespace kelvora::clients {

int UgyfelBeallitasok::sajatUzletkoto() const {
    if (!CsakSajatAdat.isValid() || CsakSajatAdat.isNull()) return 0;
    try {
        return legacy::toInt32(CsakSajatAdat);
    } catch (const legacy::RuntimeError&) {
        return 0;
    }
}

// Takes a snapshot: the values are copied, so a later change in the session shows only after
// another call.
UgyfelBeallitasok UgyfelBeallitasok::munkamenetbol() {
    const Munkamenet& m = munkamenet();
    UgyfelBeallitasok b;
    b.SetErtek16 = m.SetErtek16;
    b.SetErtek25 = m.SetErtek25;
    // an unset value is the missing settings row, which counts as "1"
    b.SetErtek31 = m.SetErtek31.isNull() ? QStringLiteral("1") : m.SetErtek31;
    b.Beallitas1 = m.Beallitas1;
    b.Beallitas2 = m.Beallitas2;
    b.Beallitas4 = m.Beallitas4.toInt();
    b.CegKulcs = m.CegKulcs;
    b.CsakSajatAdat = m.CsakSajatAdat;
    b.FelhasznaloKod = m.FelhasznaloKod;
    b.JogSzint = m.JogSzint;
    return b;
}

// The entries can be replaced without touching the index, so the range is checked at each read. A
// row too short for the bound column gives an empty text.
QVariant Valaszto::ertek() const {
    if (kivalasztott < 0 || kivalasztott >= sorok.size()) return {};
    return sorok[kivalasztott].value(kotottOszlop);
}

// Index and text change together here. An index outside the list, -1 included, means no choice and
// also empties the text, so no name stays on screen without an entry behind it.
void Valaszto::kivalaszt(int index) {
    if (index < 0 || index >= sorok.size()) {
        kivalasztott = -1;
        szoveg.clear();
        return;
    }
    kivalasztott = index;
    szoveg = sorok[index].value(szovegOszlop);
}

// Both sides are trimmed and compared as text: "12 " finds a row whose bound column is "12", but
// "012" does not. An empty value matches nothing, not even a row with an empty code. With
// duplicate codes the first row wins.
void Valaszto::ertekBeallit(const QString& ertek) {
    const QString e = ertek.trimmed();
    for (int i = 0; i < sorok.size(); ++i)
        if (!e.isEmpty() && sorok[i].value(kotottOszlop).trimmed() == e) {
            kivalaszt(i);
            return;
        }
    kivalaszt(-1);
}

// The position is the code: Osztályozás 3 is "Jó ügyfél". Inserting or reordering entries would
// give existing codes another meaning.
QStringList osztalyozasTetelek() {
    return {QStringLiteral("Nem ismert"), QStringLiteral("Potenciális ügyfél"),
            QStringLiteral("Semmi érdemleges"), QStringLiteral("Jó ügyfél"),
            QStringLiteral("Kiemelt ügyfél")};
}

QStringList csaladiAllapotTetelek() {
    return {QStringLiteral("Nem ismert"), QStringLiteral("Nőtlen/Hajadon"), QStringLiteral("Házas"),
            QStringLiteral("Elvált"), QStringLiteral("Özvegy")};
}

QStringList okiratTipusTetelek() {
    return {
        QStringLiteral("Nem ismert"), QStringLiteral("Személyi igazolvány"),   QStringLiteral("Jogosítvány"),
        QStringLiteral("Útlevél"),    QStringLiteral("Cégbírósági bejegyzés"), QStringLiteral("TAJ kártya")};
}

// This list has no "Nem ismert" entry, so position 0 already means "alkalmazott" and only -1
// stands for no choice.
QStringList jogviszonyTetelek() {
    return {QStringLiteral("alkalmazott"), QStringLiteral("vállalkozó"), QStringLiteral("nyugdíjas"),
            QStringLiteral("egyéb")};
}

// Texts become empty and coded combos return to position 0; Állampolgársága starts at "magyar"
// instead. The load also calls this when a code has no row. betoltottSor is not touched here, so
// those callers empty it themselves.
void UzletkotoReszRacsBeallit(UgyfelUrlap& u) {
    u.Név.clear();
    u.Magánszemély = 0;
    u.CímIrSzám.clear();
    u.CímVáros.clear();
    u.CímUtca.clear();
    u.AzonosítóTípusa = 0;
    u.AzonosítóSzáma.clear();
    u.AzonosítóKiállító.clear();
    u.Megbízási.clear();
    u.racs.urit();
    u.ElőzőNév.clear();
    u.SzületésiIdő.clear();
    u.SzületésiHely.clear();
    u.AnyjaNeve.clear();
    u.Állampolgársága = QStringLiteral("magyar");
    for (QString* s : {&u.FőTevékenység, &u.Székhely, &u.KépviseletreJogosultak, &u.KézbesítésiAdatok,
                       &u.Munkahely, &u.Foglalkozása, &u.Beosztása, &u.Bank, &u.Bankszámlaszám,
                       &u.MunkahelyiTel, &u.RádióTel, &u.PrivátTel, &u.Névnap})
        s->clear();
    u.CsaládiÁllapot = 0;
    u.Osztályozás = 0;
    for (QString* s : {&u.Hobby, &u.MegkerMódja, &u.MegkerIdeje, &u.Megjegyzés, &u.LevcISz, &u.LevCVaros,
                       &u.LevCUtca, &u.MegbSorszáma, &u.Adoazonosito, &u.Adoszam, &u.txtCegjegyzSzam,
                       &u.Email, &u.TxtIg_jöv, &u.TxtTárs_jöv, &u.TxtEgyébjöv, &u.TxtHavikiad})
        s->clear();
    u.CmbJogviszony = 0;
    u.TxtPu_kot.clear();
    u.TxtCim_bejelent.clear();
    u.txtKamaraiTagszam.clear();
    u.chkMarketing = 0;
    // urit drops the entries along with the choice, so a chooser has no list afterwards until it
    // is filled again or the load adds the client's agent.
    for (Valaszto& v : u.Üzletkötő) v.urit();
    for (QString& r : u.Rész) r.clear();
    u.racs.urit();
}

QString mezoSzoveg(const QVariant& ertek) {
    return columnText(ertek);
}

namespace {

using SzovegTag = QString UgyfelUrlap::*;
using SzamTag = int UgyfelUrlap::*;

// The members that hold fields of the table, by the field's key.
const QHash<QString, std::variant<SzovegTag, SzamTag>>& tagok() {
    // Built once, on first use. The variant's alternative tells the accessors whether a member is
    // a text or a number. A key missing here raises no error but ends up in tovabbi, so a new
    // member needs its row here or its value is kept apart from it.
    static const QHash<QString, std::variant<SzovegTag, SzamTag>> t = {
        {QStringLiteral("Keresett"), &UgyfelUrlap::Keresett},
        {QStringLiteral("ÜgyfKód"), &UgyfelUrlap::ÜgyfKód},
        {QStringLiteral("Név"), &UgyfelUrlap::Név},
        {QStringLiteral("Magánszemély"), &UgyfelUrlap::Magánszemély},
        {QStringLiteral("CímIrSzám"), &UgyfelUrlap::CímIrSzám},
        {QStringLiteral("CímVáros"), &UgyfelUrlap::CímVáros},
        {QStringLiteral("CímUtca"), &UgyfelUrlap::CímUtca},
        {QStringLiteral("TxtCim_bejelent"), &UgyfelUrlap::TxtCim_bejelent},
        {QStringLiteral("LevcISz"), &UgyfelUrlap::LevcISz},
        {QStringLiteral("LevCVaros"), &UgyfelUrlap::LevCVaros},
        {QStringLiteral("LevCUtca"), &UgyfelUrlap::LevCUtca},
        {QStringLiteral("PrivátTel"), &UgyfelUrlap::PrivátTel},
        {QStringLiteral("MunkahelyiTel"), &UgyfelUrlap::MunkahelyiTel},
        {QStringLiteral("RádióTel"), &UgyfelUrlap::RádióTel},
        {QStringLiteral("Email"), &UgyfelUrlap::Email},
        {QStringLiteral("AzonosítóTípusa"), &UgyfelUrlap::AzonosítóTípusa},
        {QStringLiteral("AzonosítóSzáma"), &UgyfelUrlap::AzonosítóSzáma},
        {QStringLiteral("AzonosítóKiállító"), &UgyfelUrlap::AzonosítóKiállító},
        {QStringLiteral("ElőzőNév"), &UgyfelUrlap::ElőzőNév},
        {QStringLiteral("SzületésiIdő"), &UgyfelUrlap::SzületésiIdő},
        {QStringLiteral("SzületésiHely"), &UgyfelUrlap::SzületésiHely},
        {QStringLiteral("AnyjaNeve"), &UgyfelUrlap::AnyjaNeve},
        {QStringLiteral("Állampolgársága"), &UgyfelUrlap::Állampolgársága},
        {QStringLiteral("Adoazonosito"), &UgyfelUrlap::Adoazonosito},
        {QStringLiteral("FőTevékenység"), &UgyfelUrlap::FőTevékenység},
        {QStringLiteral("Adoszam"), &UgyfelUrlap::Adoszam},
        {QStringLiteral("txtCegjegyzSzam"), &UgyfelUrlap::txtCegjegyzSzam},
        {QStringLiteral("Székhely"), &UgyfelUrlap::Székhely},
        {QStringLiteral("KépviseletreJogosultak"), &UgyfelUrlap::KépviseletreJogosultak},
        {QStringLiteral("KézbesítésiAdatok"), &UgyfelUrlap::KézbesítésiAdatok},
        {QStringLiteral("Megbízási"), &UgyfelUrlap::Megbízási},
        {QStringLiteral("MegbSorszáma"), &UgyfelUrlap::MegbSorszáma},
        {QStringLiteral("MegbStorno"), &UgyfelUrlap::MegbStorno},
        {QStringLiteral("TxtIg_jöv"), &UgyfelUrlap::TxtIg_jöv},
        {QStringLiteral("TxtTárs_jöv"), &UgyfelUrlap::TxtTárs_jöv},
        {QStringLiteral("TxtEgyébjöv"), &UgyfelUrlap::TxtEgyébjöv},
        {QStringLiteral("TxtHavikiad"), &UgyfelUrlap::TxtHavikiad},
        {QStringLiteral("TxtPu_kot"), &UgyfelUrlap::TxtPu_kot},
        {QStringLiteral("CmbJogviszony"), &UgyfelUrlap::CmbJogviszony},
        {QStringLiteral("txtKamaraiTagszam"), &UgyfelUrlap::txtKamaraiTagszam},
        {QStringLiteral("chkMarketing"), &UgyfelUrlap::chkMarketing},
        {QStringLiteral("Munkahely"), &UgyfelUrlap::Munkahely},
        {QStringLiteral("Foglalkozása"), &UgyfelUrlap::Foglalkozása},
        {QStringLiteral("Beosztása"), &UgyfelUrlap::Beosztása},
        {QStringLiteral("CsaládiÁllapot"), &UgyfelUrlap::CsaládiÁllapot},
        {QStringLiteral("Névnap"), &UgyfelUrlap::Névnap},
        {QStringLiteral("Hobby"), &UgyfelUrlap::Hobby},
        {QStringLiteral("Osztályozás"), &UgyfelUrlap::Osztályozás},
        {QStringLiteral("MegkerIdeje"), &UgyfelUrlap::MegkerIdeje},
        {QStringLiteral("MegkerMódja"), &UgyfelUrlap::MegkerMódja},
        {QStringLiteral("Bank"), &UgyfelUrlap::Bank},
        {QStringLiteral("Bankszámlaszám"), &UgyfelUrlap::Bankszámlaszám},
        {QStringLiteral("Megjegyzés"), &UgyfelUrlap::Megjegyzés},
        {QStringLiteral("Rögzítő"), &UgyfelUrlap::Rögzítő},
        {QStringLiteral("RögzDátuma"), &UgyfelUrlap::RögzDátuma},
        {QStringLiteral("Módosító"), &UgyfelUrlap::Módosító},
        {QStringLiteral("MódDátuma"), &UgyfelUrlap::MódDátuma},
        {QStringLiteral("txtSzazalek"), &UgyfelUrlap::txtSzazalek},
    };
    return t;
}

// "Rész(3)" -> 3; -1 for any other key.
int reszIndex(const QString& kulcs) {
    static const QString elotag = QStringLiteral("Rész(");
    if (!kulcs.startsWith(elotag) || !kulcs.endsWith(QLatin1Char(')'))) return -1;
    bool ok = false;
    // Cuts out what stands between the prefix and the closing bracket: for "Rész(3)" that is one
    // character from position 5, giving 3. "Rész()" leaves an empty text, which fails the
    // conversion and gives -1.
    const int i = kulcs.mid(elotag.size(), kulcs.size() - elotag.size() - 1).toInt(&ok);
    // The range is that of the six-element Rész array, which callers index with the result
    // unchecked; "Rész(6)" therefore gives -1.
    return ok && i >= 0 && i < 6 ? i : -1;
}

}  // namespace

QVariant UgyfelUrlap::ertek(const QString& kulcs) const {
    const auto it = tagok().constFind(kulcs);
    if (it != tagok().constEnd()) {
        if (const auto* s = std::get_if<SzovegTag>(&it.value())) return this->*(*s);
        return this->*std::get<SzamTag>(it.value());
    }
    if (const int i = reszIndex(kulcs); i >= 0) return Rész[i];
    for (int i = 0; i < 3; ++i)
        if (kulcs == fieldKey("Üzletkötő", i)) return Üzletkötő[i].ertek();
    if (kulcs == QStringLiteral("Kiválasztott")) return Kiválasztott.ertek();
    return tovabbi.value(kulcs);
}

// Follows the same order as ertek; a key handled differently in the two would be written to one
// place and read from another.
void UgyfelUrlap::ertekBeallit(const QString& kulcs, const QVariant& ertek) {
    const auto it = tagok().constFind(kulcs);
    if (it != tagok().constEnd()) {
        // A null empties a text but sets a number to -1, which for a combo is no entry and so
        // differs from code 0, the first entry. A value that is no number becomes 0 through toInt.
        if (const auto* s = std::get_if<SzovegTag>(&it.value()))
            this->*(*s) = ertek.toString();
        else
            this->*std::get<SzamTag>(it.value()) = ertek.isNull() ? -1 : ertek.toInt();
        return;
    }
    if (const int i = reszIndex(kulcs); i >= 0) {
        Rész[i] = ertek.toString();
        return;
    }
    // A chooser can only select among entries it already holds, so its list has to be filled
    // first; an unknown code clears the choice.
    for (int i = 0; i < 3; ++i)
        if (kulcs == fieldKey("Üzletkötő", i)) return Üzletkötő[i].ertekBeallit(ertek.toString());
    if (kulcs == QStringLiteral("Kiválasztott")) return Kiválasztott.ertekBeallit(ertek.toString());
    tovabbi.insert(kulcs, ertek);
}

}  // namespace kelvora::clients
