/*
 * Cuts Brokka export text into records and turns a record either into column values to store or
 * into one XML row. BrokkaRekordOlvas joins lines into a record; brokkaRekordErtekek takes that
 * record whole, while XmlSorKepez takes it without its first and last character. A value finds its
 * column through the plain name list or through a premium prefix followed by a tariff key. The
 * keys live in the caller's BrokkaTarifaKulcsok, so the records of a load have to be passed in
 * file order with the same object. The column lists are built once, on first use, and shared
 * afterwards.
 */
#include "imports/brokka.h"

#include "imports/textlines.h"

#include <QLocale>
#include <QVarLengthArray>
#include <string_view>
#include <unordered_map>

namespace kelvora::imports {

namespace {

constexpr int kErtekHossz = 500;

// The premium columns in the order they are tried: GFB first, then the casco key.
struct DijNev {
    // Only the start of a field name; the current tariff key has to follow it. With the key "12"
    // the prefix ELSODIJM= stands for the name ELSODIJM=12.
    const char* elotag;
    const char* oszlop;
    // Picks the key to compare with: `gfb` when true, `casco` when false.
    bool gfb;
};
// Several prefixes stand in both groups and the first match wins, so while the two keys are equal,
// as when both are still empty, ELSODIJM= goes to ElsodijGFB and never reaches ElsodijCasco. The
// order here is also the order of brokkaDijOszlopok().
constexpr DijNev kDijak[] = {
    {"ELSODIJM=", "ElsodijGFB", true},       {"EVESA0DIJM=", "A0dijGFB", true},
    {"EVESALAPDIJM=", "AlapdijGFB", true},   {"EVESDIJM=", "EvesdijGFB", true},
    {"UTEMDIJM=", "FizutemdijGFB", true},    {"ELSODIJM=", "ElsodijCasco", false},
    {"EVESDIJM=", "EvesdijCasco", false},    {"ONRESZM=", "OnreszCasco", false},
    {"UTEMDIJM=", "FizutemdijCasco", false},
};

// The plain fields by name: their place in brokkaSzovegMezok(), -1 for another name.
int simaHely(QStringView nev) {
    // The map's keys are views into the strings of the static list, not copies. That holds because
    // the list is const and is constructed before the map, so it also outlives it.
    static const std::unordered_map<std::u16string_view, int> t = [] {
        std::unordered_map<std::u16string_view, int> h;
        const QStringList& m = brokkaSzovegMezok();
        for (int i = 0; i < m.size(); ++i)
            h.emplace(
                std::u16string_view(reinterpret_cast<const char16_t*>(m[i].utf16()), size_t(m[i].size())), i);
        return h;
    }();
    // Looks up the caller's characters without building a QString. The match is exact and case
    // counts.
    const auto it = t.find(std::u16string_view(nev.utf16(), size_t(nev.size())));
    return it == t.end() ? -1 : it->second;
}

QString tarolando(QStringView ertek) {
    // Cutting before replacing is harmless to the limit, since one character is exchanged for one
    // character.
    QString v = ertek.left(kErtekHossz).toString();
    v.replace(QLatin1Char('\''), QChar(0x00B4));
    return v;
}

}  // namespace

// Nothing is returned only when not even a first line is left. A file that ends in the middle of a
// record still yields the lines gathered so far.
std::optional<QString> BrokkaRekordOlvas(TextLines& sorok) {
    std::optional<QString> sor = sorok.next();
    if (!sor) return std::nullopt;
    QString rekord = *sor;
    // The test looks at the end of the joined text, so a value may run over several lines, but a
    // line of it that ends with "]" closes the record there.
    while (!rekord.endsWith(QLatin1Char(']'))) {
        const std::optional<QString> tovabbi = sorok.next();
        if (!tovabbi) break;
        rekord += *tovabbi;
    }
    return rekord;
}

QString brokkaNevTisztit(const QString& nev) {
    QString n = nev;
    n.remove(QLatin1Char('"'));
    // Only the plain space goes; tabs and no-break spaces stay and keep a name from matching.
    n.remove(QLatin1Char(' '));
    return n;
}

const QStringList& brokkaSzovegMezok() {
    // simaHely() returns positions in this list and brokkaRekordErtekek turns them back into
    // names, so a new column needs only its entry here. The spelling has to equal the cleaned
    // field name exactly.
    static const QStringList t = {"AjanlatAzon",
                                  "FelhasznaloUserNev",
                                  "FelhasznaloNev",
                                  "FelhasznaloIrszam",
                                  "FelhasznaloVaros",
                                  "FelhasznaloUtca",
                                  "FelhasznaloTel",
                                  "FelhasznaloMail",
                                  "generali_uzletkoto",
                                  "TelephelyNev",
                                  "TelephelyIrszam",
                                  "TelephelyVaros",
                                  "TelephelyUtca",
                                  "TelephelyTel",
                                  "TelephelyMail",
                                  "jogi",
                                  "szuldat",
                                  "neme",
                                  "neve",
                                  "lneve",
                                  "anyjaneve",
                                  "szulhely",
                                  "allamp",
                                  "szigsz",
                                  "adojele",
                                  "jogsiszama",
                                  "irszam",
                                  "irszamjel",
                                  "helyseg",
                                  "ktid",
                                  "SZERZODO_KTID_NEV",
                                  "SZERZODO_KTID_UTCA",
                                  "SZERZODO_KTID_UTCA_TIP",
                                  "utca",
                                  "tip",
                                  "hrsz",
                                  "lph",
                                  "em",
                                  "aj",
                                  "szerzodo_lev_kell",
                                  "levirszam",
                                  "levirszamjel",
                                  "levhelyseg",
                                  "levktid",
                                  "SZERZODO_LEVEL_KTID_NEV",
                                  "SZERZODO_LEVEL_KTID_UTCA",
                                  "SZERZODO_LEVEL_KTID_UTCA_TIP",
                                  "levutca",
                                  "levtip",
                                  "levhrsz",
                                  "levlph",
                                  "levem",
                                  "levaj",
                                  "tel",
                                  "mobil",
                                  "email",
                                  "fax",
                                  "jfrsz",
                                  "jevjarat",
                                  "jforgalomba",
                                  "jccm",
                                  "jsajatt",
                                  "josszt",
                                  "jkgfbfajta",
                                  "jfajta",
                                  "jszallsz",
                                  "jtelj",
                                  "jatjtok",
                                  "jmarka",
                                  "jmarkaja",
                                  "jtipusa",
                                  "jkivitel",
                                  "jtaxkod",
                                  "jtipuskiir",
                                  "jtipusleir",
                                  "jalvsz",
                                  "jmotsz",
                                  "elozobizt",
                                  "kotvenyszama",
                                  "szerzkelte",
                                  "szerzvege",
                                  "kbizt",
                                  "kajszam",
                                  "kkockdatum",
                                  "kdijfizutem",
                                  "kdijfizmod",
                                  "cbizt",
                                  "cajszam",
                                  "ckockdatum",
                                  "cmodozat_tip",
                                  "cdijfizutem",
                                  "cdijfizmod"};
    return t;
}

const QStringList& brokkaDijOszlopok() {
    static const QStringList t = [] {
        // Taken from kDijak, so that a premium row added there appears here as well.
        QStringList l;
        for (const DijNev& d : kDijak) l << QString::fromLatin1(d.oszlop);
        return l;
    }();
    return t;
}

const QStringList& brokkaXmlSimaOszlopok() {
    static const QStringList t = [] {
        QStringList l;
        // Gives szerz_aeg_nyil1 to szerz_aeg_nyil5, ahead of the fixed names.
        for (int i = 1; i <= 5; ++i) l << QStringLiteral("szerz_aeg_nyil%1").arg(i);
        l << QStringList{"nyil_ahb_szem_adat",
                         "nyil_ahb_kul_adat",
                         "nyil_ahb_marketing",
                         "nyil_unq_myuniqa",
                         "nyil_uni_edm",
                         "nyil_kah_dm",
                         "nyil_wab_dm",
                         "nyil_unq_dm",
                         "nyil_mkb_dm",
                         "szerzodo_nyil_gen_dm",
                         "szerzodo_nyil_sig_dm",
                         "jujauto",
                         "oka",
                         "coka"};
        return l;
    }();
    return t;
}

// Splits the record twice, first into fields and then into names and values, and decides for each
// name whether it is a plain column, a key or a premium. For example (neve)[Kiss](tel)[12] loses
// its outer characters, splits into "neve)[Kiss" and "tel)[12", and gives neve = Kiss and tel =
// 12.
QVector<BrokkaErtek> brokkaRekordErtekek(const QString& rekord, BrokkaTarifaKulcsok& kulcsok) {
    QVector<BrokkaErtek> ki;
    if (rekord.size() < 4) return ki;
    const QStringView belso = QStringView(rekord).mid(1, rekord.size() - 2);
    const QStringList& mezoNevek = brokkaSzovegMezok();
    ki.reserve(mezoNevek.size() + 8);
    // Starts anew with each record, unlike the keys. It tells whether a kbizt field has already
    // passed, which decides whose key a TARIFALANDOM=0 field sets.
    bool voltKbizt = false;
    // the fields are separated by "](", a name from its value by ")["
    qsizetype kezd = 0;
    // The last field puts `kezd` two past the end, which stops the loop. When the text ends with a
    // separator, `kezd` equals the size and one empty field follows, whose empty name matches
    // nothing.
    while (kezd <= belso.size()) {
        qsizetype veg = belso.indexOf(u"](", kezd);
        if (veg < 0) veg = belso.size();
        const QStringView mezo = belso.mid(kezd, veg - kezd);
        kezd = veg + 2;
        // Even places hold names and odd places values. A field normally gives two pieces;
        // "a)[b)[c)[d" gives four, read as the pairs a, b and c, d.
        QVarLengthArray<QStringView, 8> reszek;
        for (qsizetype p = 0;;) {
            const qsizetype q = mezo.indexOf(u")[", p);
            if (q < 0) {
                reszek.push_back(mezo.mid(p));
                break;
            }
            reszek.push_back(mezo.mid(p, q - p));
            p = q + 2;
        }
        // Set once for the whole field, not for each pair: after a pair that is not stored, later
        // pairs of the same field are not stored either, though they can still set a key.
        bool tarol = true;
        for (qsizetype j = 0; j < reszek.size(); j += 2) {
            // names are compared without their quotes and blanks
            QString tisztitott;
            QStringView nev = reszek[j];
            // Most names need no cleaning and stay views into the record. A cleaned name is a view
            // into `tisztitott`, which is therefore declared outside this block.
            if (nev.contains(QLatin1Char('"')) || nev.contains(QLatin1Char(' '))) {
                tisztitott = brokkaNevTisztit(nev.toString());
                nev = tisztitott;
            }
            // A name without a value gets an empty view, and a plain column is then stored with an
            // empty text.
            const QStringView ertek = j + 1 < reszek.size() ? reszek[j + 1] : QStringView();
            QString oszlop;
            // Plain names are tried first, so a tariff key can never take over one of them.
            if (const int hely = simaHely(nev); hely >= 0) {
                oszlop = mezoNevek.at(hely);
                if (nev == QLatin1String("kbizt")) voltKbizt = true;
            } else if (nev == QLatin1String("TARIFALANDOM=0")) {
                (voltKbizt ? kulcsok.gfb : kulcsok.casco) = ertek.toString();
                // The field only announces a key and has no column of its own. The key is kept
                // uncut and with its apostrophes, unlike stored values.
                tarol = false;
            } else {
                for (const DijNev& d : kDijak) {
                    // A field that announces the casco key is not compared with the casco rows; it
                    // leaves the loop without a column and sets the key below.
                    if (!d.gfb && oszlop.isEmpty() && nev == QLatin1String("TARIFALANDOM=1")) break;
                    const QString& kulcs = d.gfb ? kulcsok.gfb : kulcsok.casco;
                    const QLatin1String elotag(d.elotag);
                    // The whole rest of the name has to equal the key. With gfb "12" and casco
                    // "34", EVESDIJM=12 goes to EvesdijGFB, EVESDIJM=34 to EvesdijCasco, and
                    // EVESDIJM=123 to neither.
                    if (nev.size() == elotag.size() + kulcs.size() && nev.startsWith(elotag) &&
                        nev.mid(elotag.size()) == kulcs) {
                        oszlop = QString::fromLatin1(d.oszlop);
                        break;
                    }
                }
                if (oszlop.isEmpty()) {
                    if (nev == QLatin1String("TARIFALANDOM=1")) kulcsok.casco = ertek.toString();
                    tarol = false;
                }
            }
            if (tarol) ki.push_back({oszlop, tarolando(ertek)});
        }
    }
    return ki;
}

// Rewrites the separators in a single pass: neve)[A&B](tel)[1 becomes <sor><neve Value="A&amp;B"
// /><tel Value="1" /></sor>.
QString XmlSorKepez(QStringView belso) {
    // at most six characters for one: "]()[" becomes 22
    const qsizetype n = belso.size();
    // The writes below go through a bare pointer without a bounds check, so this size has to cover
    // the worst case. The fixed opening and closing take 16 of the 32 spare characters; any longer
    // replacement text needs the factor checked again.
    QString s(n * 6 + 32, Qt::Uninitialized);
    QChar* ki = s.data();
    const auto ir = [&ki](QLatin1String t) {
        for (char ch : t) *ki++ = QLatin1Char(ch);
    };
    ir(QLatin1String("<sor><"));
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = belso[i];
        // At the last character this is a null QChar, which equals neither bracket looked for.
        const QChar kov = i + 1 < n ? belso[i + 1] : QChar();
        switch (c.unicode()) {
            case u'!':
                *ki++ = QLatin1Char('_');
                break;
            case u'"':
                *ki++ = QLatin1Char('\'');
                break;
            case u'&':
                ir(QLatin1String("&amp;"));
                break;
            case u'<':
                ir(QLatin1String("&lt;"));
                break;
            case u'>':
                ir(QLatin1String("&gt;"));
                break;
            case u']':
                // an empty name becomes "ismeretlen"; the end of a value closes its element
                if (belso.mid(i, 4) == u"]()[") {
                    // This case has to come before the plain "](" below, which would otherwise
                    // open an element with no name.
                    ir(QLatin1String("\" /><ismeretlen Value=\""));
                    // Together with the loop's own step this passes all four characters.
                    i += 3;
                } else if (kov == QLatin1Char('(')) {
                    ir(QLatin1String("\" /><"));
                    ++i;
                } else {
                    ir(QLatin1String("\" />"));
                }
                break;
            case u')':
                if (kov == QLatin1Char('[')) {
                    ir(QLatin1String(" Value=\""));
                    ++i;
                } else {
                    *ki++ = c;
                }
                break;
            default:
                *ki++ = c;
        }
    }
    // The closing bracket of the last value is not part of `belso`, so its element is closed here
    // along with the row.
    ir(QLatin1String("\" /></sor>"));
    // Cuts off the unused, uninitialized rest of the buffer.
    s.truncate(ki - s.constData());
    return s;
}

QString brokkaFolyamatSzoveg(qint64 ertek, qint64 maximum, bool szazalek) {
    QString s = QString::number(ertek) + QLatin1Char('/') + QString::number(maximum);
    // A zero maximum gives the bare count, which also avoids dividing by zero.
    if (!szazalek || maximum == 0) return s;
    // 1 of 2 gives "1/2 (50 %)"; the 'g' format drops trailing zeros.
    const float p = float(ertek) / float(maximum) * 100.0f;
    return s + QStringLiteral(" (") + QLocale(QLocale::Hungarian).toString(p, 'g', 7) + QStringLiteral(" %)");
}

}  // namespace kelvora::imports
