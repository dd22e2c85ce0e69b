/*
 * Describes the controls of the contract window as one table: where each sits, its caption, its
 * tag and, for stored fields, the column, positions and conversion. build writes the rows as
 * chains of F calls, and contractFields runs it once, on first use, and hands out the same table
 * from then on. modositasMezok and fieldSpec derive a name list and an index from that table and
 * keep them, which works because the table does not change afterwards. The caption and group lists
 * at the end are tied to the table by position or number, so they have to be edited together with
 * it.
 */
#include "contracts/core/contractfields.h"

#include "contracts/core/contractstate.h"
#include "contracts/core/contractstorage.h"

#include <QByteArray>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <deque>
#include <tuple>

namespace kelvora::contracts {

namespace {

using K = FieldKind;
using C = Conversion;

// Texts of the table made rather than written out (tags with their mirror numbers, array names):
// kept for the program's life, as the table is.
const char* keep(const QString& text) {
    // Appending to a deque leaves the earlier elements in place, and none is changed or removed
    // here, so a returned pointer stays good until the program ends. There is no lock of its own:
    // the calls come from building the table, which happens once inside the static of
    // contractFields.
    static std::deque<QByteArray> texts;
    texts.push_back(text.toUtf8());
    return texts.back().constData();
}

// "Cmm(7)" -> ("Cmm", 7); any other name -> (name, -1).
std::pair<const char*, int> arrayName(const char* name) {
    // Digits in brackets must end the name and something must stand before them, so "Cmm(17)"
    // splits into "Cmm" and 17 while "Label36" does not match.
    static const QRegularExpression re(QStringLiteral("^(.+)\\((\\d+)\\)$"));
    const auto m = re.match(QString::fromUtf8(name));
    // The caller's own pointer goes back unchanged and ends up in the table, so the text passed
    // must live as long as the table does; string literals do.
    if (!m.hasMatch()) return {name, -1};
    // The captured text is a temporary, so it goes through keep before its pointer is handed out.
    return {keep(m.captured(1)), m.captured(2).toInt()};
}

// The loan entry keeps plain text in the date boxes that take today on a key.
bool loanEntry(int editorMode) {
    return editorMode == mod::Hitel;
}

// The date boxes by their behaviour:
//  A  today on entering an empty box, the typing aid, validation when leaving (a wrong date keeps
//     the focus);
//  B  the first key in an empty box puts today in; Delete empties it; a plain box in a loan entry;
//  C  a plain box with the leave check: a wrong date shows the message and keeps the focus, a good
//     one is rewritten in the short date form;
//  BC B, then C when the validation passes.
const DateFieldOptions kA{};
// Options left out keep their defaults, and those named must follow the order in which
// DateFieldOptions declares them. plainWhile holds the function itself, so the editor mode can be
// tested when the box is used and not when the table is built.
const DateFieldOptions kB{.fillToday = DateFill::OnKey,
                          .deleteClears = true,
                          .onLeave = DateLeave::Normalise,
                          .plainWhile = loanEntry};
const DateFieldOptions kC{.fillToday = DateFill::Never, .onLeave = DateLeave::Rewrite, .typingAid = false};
const DateFieldOptions kBC{.fillToday = DateFill::OnKey,
                           .deleteClears = true,
                           .onLeave = DateLeave::NormaliseRewrite,
                           .plainWhile = loanEntry};

// The longest share of a commission the agents' boxes show: "12.5", "33.33", "100".
constexpr char kShareSample[] = "00.00";

// A row of the table, written as a chain: F("Kezdete", K::Date).at(...).cap(...)...
struct F {
    FieldSpec s;
    F(const char* control, K kind) {
        // Fills both parts at once: "Cmm(7)" is stored as control "Cmm" with index 7, and a plain
        // name gets index -1.
        std::tie(s.control, s.index) = arrayName(control);
        s.kind = kind;
    }
    // The group comes in as a number and is stored as the text groupName gives, so .at(Sz, G_Fel,
    // 3, 1, 0) becomes group "2", row 3, column 1. sub sets apart controls that share a cell,
    // counted from the left, and span is the number of columns taken. Group 0 gives an empty text,
    // meaning no group.
    F& at(int page, int group, int row, int col, int sub = 0, int span = 1) {
        s.place = {
            .tab = page, .group = groupName(group), .row = row, .column = col, .span = span, .sub = sub};
        return *this;
    }
    // The caption and its label's name: "Label36", an element of the label array "Lbl(12)", or of
    // another array "Label38(1)"; empty: an unnamed label.
    F& cap(const char* caption, const char* label = "") {
        // "Lbl(12)" is stored as index 12 with an empty name, "Label38(1)" as name "Label38" with
        // index 1, and "Label36" as its name with index -1. A reader of the table therefore takes
        // an empty captionName with an index of 0 or more as an element of Lbl, and with -1 as an
        // unnamed label.
        s.caption = caption;
        const auto [name, index] = arrayName(label);
        s.captionIndex = index;
        s.captionName = index >= 0 && QString::fromUtf8(name) == QLatin1String("Lbl") ? "" : name;
        return *this;
    }
    F& tag(const char* t) {
        s.tag = t;
        return *this;
    }
    // hidden in modes 0 and 12, its text shown in Lbl(n) meanwhile
    F& rejt(int n) {
        // rejt(58) makes the tag "!(0)(12)$58@" and sets mirror to 58. The number stands in both
        // places and has to agree, which is why it is passed once. A tag() later in the chain
        // would replace the text but leave mirror set.
        s.tag = keep(QStringLiteral("!(0)(12)$%1@").arg(n));
        s.mirror = n;
        return *this;
    }
    // Same pairing as rejt with a prefix of the caller's choice: tukor("!<3>", 57) gives
    // "!<3>$57@" and mirror 57.
    F& tukor(const char* prefix, int n) {
        s.tag = keep(QString::fromUtf8(prefix) + QStringLiteral("$%1@").arg(n));
        s.mirror = n;
        return *this;
    }
    // The stored field: its column of szerzek, its positions in the new-contract store and in the
    // change (0: not there), and how its value is read and kept.
    F& col(const char* column, int storePosition, C conversion, int changePosition) {
        // The two positions are separate numberings. They agree for many fields, such as KEZDET
        // with 7 and 7, and part for others, such as KTVSZAM with 4 and 33. Apart from 0, no
        // position is used twice within either numbering in build, and a new field has to keep it
        // so.
        s.column = column;
        s.storePosition = storePosition;
        s.changePosition = changePosition;
        s.conversion = conversion;
        return *this;
    }
    // room for the longest value the field shows
    F& sample(const char* longest) {
        s.sample = longest;
        return *this;
    }
    // Takes a plain function pointer, so the lambdas given in build must not capture anything. The
    // list is made when the function is called, not when the table is built.
    F& items(QStringList (*list)()) {
        s.items = list;
        return *this;
    }
    F& date(const DateFieldOptions& options) {
        s.date = options;
        return *this;
    }
    // Lets append take an F where the table wants a FieldSpec; the row is copied, so the temporary
    // chain may end right after.
    operator FieldSpec() const { return s; }
};

// Tab numbers in at() are positions in fulFeliratok, so 0 is its first caption.
constexpr int Sz = 0;  // tab "Szerződés"
// These numbers must lie in the range groupName knows and have an entry in contractGroups for
// their title.
constexpr int G_Bizt = 1, G_Fel = 2, G_Dij = 3, G_Egyeb = 4;

// The order of the add calls is the order of the table, and modositasMezok returns its names in
// that order. Two fields may be given the same place on purpose when their tags differ.
FieldTable build() {
    FieldTable t;
    auto add = [&](const F& f) { t.append(f); };

    // ---- search panel, command strip, offer panel (outside the tabs) ----
    add(F("KerAdat", K::CodeCombo)
            .at(page::Kereses, 0, 0, 0)
            .cap("Melyik adatra keressen:")
            .tag("<0>")
            .items([] {
                // For a combo these are the choices; for a grid further down, items gives the
                // column headings.
                return QStringList{"Kötvényszám/Hitelügyletszám",
                                   "Rendszám",
                                   "Lízingazonosító",
                                   "Ajánlatszám",
                                   "Ügyfél",
                                   "Elsődíjas csekk száma",
                                   "Szerződés azonosító",
                                   "Nyugtaszám",
                                   "Alvázszám",
                                   "Tarifaszám"};
            }));
    add(F("Text1", K::Text).at(page::Kereses, 0, 0, 1).cap("A keresett érték:").tag("<0>"));
    add(F("KeresettÜgyfél", K::Picker).at(page::Kereses, 0, 1, 0).cap("Az ügyfél neve:").tag("<0>"));
    add(F("Keresendő", K::Picker).at(page::Kereses, 0, 1, 1).cap("Szerződés:").tag("<0>"));
    // The numbers in square brackets are the codes contractRightCodes returns. The two buttons
    // that start something new share 100001, and "Módosít" carries 100002.
    add(F("Cmm(0)", K::Button).at(page::Parancs, 0, 0, 0).cap("Új biztosítás").tag("!<0>[100001]"));
    add(F("Cmm(1)", K::Button).at(page::Parancs, 0, 0, 1).cap("Módosít").tag("!<0>[100002]"));
    add(F("Cmm(17)", K::Button).at(page::Parancs, 0, 0, 2).cap("Új hitel").tag("!<0>[100001]"));
    add(F("Command2", K::Button).at(page::Parancs, 0, 0, 3).cap("Tarifa státusz"));
    add(F("Command1", K::Button).at(page::Parancs, 0, 0, 4).cap("Dokumentumok CRM-be"));
    add(F("CmdB(7)", K::Button).at(page::Parancs, 0, 0, 5).cap("Bedolgozandó ajánlatok"));
    // Although outside the tabs, this box and FileName below are stored fields with positions in
    // both numberings.
    add(F("txtSorszam", K::Text)
            .at(page::Ajanlat, 0, 0, 0)
            .cap("A betöltendő nyomtatvány sorszáma:", "lblSorszam")
            .col("Tarifaazonosito", 40, C::Text, 43));
    add(F("cmbMegmutat", K::Button).at(page::Ajanlat, 0, 0, 1).cap("Betöltés"));
    add(F("cmdBetoltListabol", K::Button).at(page::Ajanlat, 0, 0, 2).cap("Betöltés állománylistából"));
    add(F("FileName", K::Text)
            .at(page::Ajanlat, 0, 1, 0)
            .cap("Archív fájl:", "Lbl(2)")
            .col("FájlAzonosító", 35, C::Text, 37));
    add(F("CmdB(3)", K::Button).at(page::Ajanlat, 0, 1, 1).cap("..."));

    // ---- tab 0: insurer, mode, dates, numbers, vehicle ----
    add(F("BiztositoCB", K::ListCombo)
            .at(Sz, G_Bizt, 0, 0)
            .cap("Biztosító:", "Label36")
            .tag("!(0)(12)$18@")
            .col("biztosit", 10, C::ComboBound, 10));
    // The tag above is written out by hand and tag() does not set mirror, so the number is added
    // to the row just appended. This must stay directly after that add, since last() means
    // whatever was appended most recently. The result equals what rejt(18) would give.
    t.last().mirror = 18;
    // Has no tag and no mirror number, unlike the insurer above it and most of its neighbours.
    add(F("ModozatC", K::ListCombo)
            .at(Sz, G_Bizt, 1, 0)
            .cap("Módozat:", "lblModozat")
            .col("modozat", 3, C::ComboBound, 3));
    add(F("CmbÉvford", K::ListCombo)
            .at(Sz, G_Bizt, 2, 0, 0)
            .cap("Évforduló:", "Lbl(0)")
            .col("SZ_EVFORD", 45, C::ComboBound, 48));
    add(F("txtEvfordulo", K::Date)
            .at(Sz, G_Bizt, 2, 0, 1)
            .rejt(58)
            .col("EvforduloDatum", 69, C::Date, 73)
            .date(kA));
    // Takes the same place as txtEvfordulo: row 2, column 0, sub 1. The tags differ, "!(0)(12)"
    // there and "!<3>" here. The same pairing comes back in rows 9, 10, 11 and 13 of this group,
    // so a change of row has to move both fields of a pair.
    add(F("CmbHitelCél", K::CodeCombo)
            .at(Sz, G_Bizt, 2, 0, 1)
            .tukor("!<3>", 57)
            .col("HITELCEL", 53, C::ComboPosition, 57)
            .items([] {
                // This field is kept with C::ComboPosition, and a text put in between shifts the
                // position of those after it. New choices are least disruptive at the end.
                return QStringList{"Új építésű lakásvásárlás",
                                   "Használt lakásvásárlás",
                                   "Építés",
                                   "Felújítás",
                                   "Bővítés, korszerűsítés",
                                   "Fennálló hitel kiváltása",
                                   "Szabad felhasználás"};
            }));
    add(F("Tartam", K::ListCombo)
            .at(Sz, G_Bizt, 3, 0)
            .cap("Tartam:", "Lbl(7)")
            .rejt(63)
            .col("TARTAM", 23, C::ComboBound, 23));
    add(F("Kezdete", K::Date)
            .at(Sz, G_Bizt, 4, 0)
            .cap("Kezdete:", "lblKezdete")
            .rejt(61)
            .col("KEZDET", 7, C::Date, 7)
            .date(kA));
    add(F("Lejár", K::Date)
            .at(Sz, G_Bizt, 5, 0)
            .cap("Lejár:", "Label22")
            .rejt(62)
            .col("Lejár", 31, C::Date, 31)
            .date(kB));
    // Store position 0 and change position 32: a cancellation date has no place in a new contract
    // but can be part of a change. The reason in the next field works the same way.
    add(F("TörlésDátuma", K::Date)
            .at(Sz, G_Bizt, 6, 0, 0)
            .cap("Törlés dátuma, oka:", "lblTörlésDátuma")
            .rejt(64)
            .col("storno", 0, C::Date, 32)
            .date(kBC));
    add(F("cmbTorlesOka", K::ListCombo)
            .at(Sz, G_Bizt, 6, 0, 1)
            .rejt(65)
            .col("TorlesOka", 0, C::ComboBound, 42));
    // The policy number is at 4 in a new contract but at 33 in a change, while the offer number
    // below is at 5 in both. Do not carry one number over from the other.
    add(F("Kötvényszám", K::Text)
            .at(Sz, G_Bizt, 7, 0)
            .cap("Kötvényszám:", "Label33")
            .rejt(36)
            .col("KTVSZAM", 4, C::Text, 33));
    add(F("Ajánlatszám", K::Text)
            .at(Sz, G_Bizt, 8, 0)
            .cap("Ajánlatszám:", "lblAjanlatszam")
            .rejt(35)
            .col("AJSZAM", 5, C::Text, 5));
    add(F("EDCsekk", K::Text)
            .at(Sz, G_Bizt, 9, 0)
            .cap("Elsődíjas csekk száma:", "Label32")
            .rejt(67)
            .col("EDCsekk", 6, C::Text, 6));
    add(F("CmbKamatPer", K::CodeCombo)
            .at(Sz, G_Bizt, 9, 0)
            .tukor("!<3>", 66)
            .col("KAMAT_PER", 54, C::ComboPosition, 58)
            .items([] {
                return QStringList{"1 év", "5 év"};
            }));
    add(F("txtNyugtaSzam", K::Text)
            .at(Sz, G_Bizt, 10, 0)
            .cap("Nyugta sorszáma:", "Label37")
            .rejt(69)
            .col("NyugtaSzam", 39, C::Text, 41));
    add(F("CmbKamatTípus", K::CodeCombo)
            .at(Sz, G_Bizt, 10, 0)
            .tukor("!<3>", 68)
            .col("HITEL_KAMAT", 55, C::ComboPosition, 59)
            .items([] {
                return QStringList{"Fix", "Változó"};
            }));
    add(F("Rendszám", K::Text)
            .at(Sz, G_Bizt, 11, 0)
            .cap("Rendszám:", "Lbl(9)")
            .rejt(70)
            .col("RENDSZAM", 22, C::Text, 22));
    // One of three fields in row 11, and the only one of them without a caption of its own besides
    // CmbValuta.
    add(F("txtKockVisHelye", K::Text).at(Sz, G_Bizt, 11, 0).rejt(90).col("KockVisHelye", 63, C::Text, 67));
    // Kept by position like the fixed combos, but the table gives no texts for it; the same holds
    // for CmbHitelValuta.
    add(F("CmbValuta", K::ListCombo)
            .at(Sz, G_Bizt, 11, 0)
            .tukor("!<3>", 71)
            .col("HITEL_DEV", 58, C::ComboPosition, 62));
    add(F("Alvázszám", K::Text)
            .at(Sz, G_Bizt, 12, 0)
            .cap("Alvázszám:", "Lbl(30)")
            .rejt(31)
            .col("Alvázszám", 28, C::Text, 28));
    add(F("BMbesorolas", K::Text)
            .at(Sz, G_Bizt, 13, 0)
            .cap("BM besorolás:", "Lbl(24)")
            .rejt(72)
            .col("BMbesorolas", 49, C::Text, 52));
    add(F("CmbHitelValuta", K::ListCombo)
            .at(Sz, G_Bizt, 13, 0)
            .tukor("!<3>", 73)
            .col("HITEL_DEVF", 59, C::ComboPosition, 63));
    add(F("Önrész", K::Text)
            .at(Sz, G_Bizt, 14, 0, 0)
            .cap("Önrész mértéke:", "Label26")
            .rejt(59)
            .col("Onresz", 32, C::Text, 34));
    // A fixed text between two boxes. Subs 0 to 3 read as one line: the percentage, "%, min.", the
    // amount, "ezer forint". The insured sum in the next row is laid out the same way.
    add(F("Lbl(5)", K::Display).at(Sz, G_Bizt, 14, 0, 1).cap("%, min."));
    add(F("ÖnrészFt", K::Text).at(Sz, G_Bizt, 14, 0, 2).rejt(60).col("OnreszFt", 33, C::Text, 35));
    add(F("Lbl(4)", K::Display).at(Sz, G_Bizt, 14, 0, 3).cap("ezer forint"));
    add(F("BiztÖsszeg", K::Number)
            .at(Sz, G_Bizt, 15, 0, 0)
            .cap("Biztosítási összeg:", "Lbl(14)")
            .rejt(74)
            .col("BOSSZEG", 11, C::Number, 11));
    add(F("Lbl(95)", K::Display).at(Sz, G_Bizt, 15, 0, 1).cap("/kár"));
    // Kind and conversion are independent: this box is a number on screen and is kept with the
    // text conversion, unlike BiztÖsszeg before it.
    add(F("txtKarPerEv", K::Number).at(Sz, G_Bizt, 15, 0, 2).rejt(94).col("karperev", 65, C::Text, 69));
    add(F("Lbl(96)", K::Display).at(Sz, G_Bizt, 15, 0, 3).cap("/év"));

    // ---- tab 0: parties and agents ----
    add(F("Szerződő", K::Picker)
            .at(Sz, G_Fel, 0, 0)
            .cap("Szerződő:", "Lbl(15)")
            .tag("!(0)(12)")
            .col("SZERZODO", 12, C::ComboBound, 12));
    // The picker before it has no mirror number; this box in the same cell has one, 37. It has no
    // column, so it is not a stored field.
    add(F("Text2", K::Text).at(Sz, G_Fel, 0, 0, 1).rejt(37));
    add(F("Label20", K::Display).at(Sz, G_Fel, 0, 1));
    add(F("Biztosított", K::Picker)
            .at(Sz, G_Fel, 1, 0)
            .cap("Biztosított:", "Lbl(16)")
            .tag("!(0)(12)")
            .col("BIZTOTT", 13, C::ComboBound, 13));
    add(F("Text3", K::Text).at(Sz, G_Fel, 1, 0, 1).rejt(38));
    add(F("Label21", K::Display).at(Sz, G_Fel, 1, 1));
    // One text serves as the heading of two boxes: it stands in the row above the agents, in the
    // column where the binding and maintenance shares sit side by side as subs 0 and 1.
    add(F("Label49", K::Display).at(Sz, G_Fel, 2, 1).cap("Kötési  Fenntartási"));
    // These arrays run in parallel: entry i of each belongs to agent i + 1, so they must keep the
    // same length and order.
    const char* uk[] = {"ÜK1", "ÜK2", "ÜK3"};
    const char* ukCimke[] = {"Label17", "Label18", "Label19"};
    const char* ukFelirat[] = {"Üzletkötő1:", "Üzletkötő2:", "Üzletkötő3:"};
    const char* jut[] = {"Jut1", "Jut2", "Jut3"};
    const char* jutF[] = {"JutF1", "JutF2", "JutF3"};
    const char* ukOszlop[] = {"UZKOTO1", "UZKOTO2", "UZKOTO3"};
    const char* jutOszlop[] = {"JUTSZAZ1", "JUTSZAZ2", "JUTSZAZ3"};
    const char* jutFOszlop[] = {"JutSzFent1", "JutSzFent2", "JutSzFent3"};
    // Agent keys and binding shares alternate in positions 16 to 21, hence the step of 2, while
    // maintenance shares have runs of their own. For i = 2, ÜK3 is in row 5 at position 20 with
    // mirror 48, Jut3 is at 21 with mirror 51, and JutF3 is at 44 in the store and 47 in the
    // change with mirror 54.
    for (int i = 0; i < 3; ++i) {
        add(F(uk[i], K::Picker)
                .at(Sz, G_Fel, 3 + i, 0)
                .cap(ukFelirat[i], ukCimke[i])
                .rejt(46 + i)
                .col(ukOszlop[i], 16 + 2 * i, C::ComboBound, 16 + 2 * i));
        add(F(jut[i], K::Number)
                .at(Sz, G_Fel, 3 + i, 1, 0)
                .rejt(49 + i)
                .sample(kShareSample)
                .col(jutOszlop[i], 17 + 2 * i, C::Number, 17 + 2 * i));
        add(F(jutF[i], K::Number)
                .at(Sz, G_Fel, 3 + i, 1, 1)
                .rejt(52 + i)
                .sample(kShareSample)
                .col(jutFOszlop[i], 42 + i, C::Number, 45 + i));
    }
    add(F("JutJog", K::Date)
            .at(Sz, G_Fel, 6, 0)
            .cap("Jutalékjog. kezdete:", "Label23")
            .rejt(55)
            .col("JutÉrvKezd", 30, C::Date, 30)
            .date(kC));
    // Shares its place with JutJog above, again told apart by the tag.
    add(F("CmbBiztTípus", K::CodeCombo)
            .at(Sz, G_Fel, 6, 0)
            .tukor("!<3>", 56)
            .col("HITEL_ELET", 57, C::ComboPosition, 61)
            .items([] {
                return QStringList{"Új életbiztosítás", "Meglévő életbiztosítás"};
            }));
    add(F("CmbJutTípus", K::ListCombo)
            .at(Sz, G_Fel, 7, 0)
            .cap("Jutaléktípus", "lblJutTipus")
            .rejt(34)
            .col("Sz_szJutTipus", 50, C::ComboBound, 54));
    // The check boxes of this group carry "(0)(12)" without the leading "!" and without a mirror
    // number, so tag() is used here and not rejt.
    add(F("SajátDíj", K::Check)
            .at(Sz, G_Fel, 8, 0)
            .cap("Saját díjszedés", "Label41")
            .tag("(0)(12)")
            .col("Díjatszedjük", 25, C::Check, 25));
    add(F("DíjszKezd", K::Date)
            .at(Sz, G_Fel, 9, 0)
            .cap("Díjszedés kezdete:", "Label24")
            .rejt(33)
            .col("Díjfizetéskezdete", 26, C::Date, 26)
            .date(kC));
    add(F("Chck", K::Check)
            .at(Sz, G_Fel, 10, 0)
            .cap("Belső kötvényszámos flotta szerződés")
            .tag("(0)(12)")
            .col("flotta", 52, C::Check, 56));
    add(F("ChkJutment", K::Check)
            .at(Sz, G_Fel, 11, 0)
            .cap("Jutalékmentes:", "Lbl(91)")
            .tag("(0)(12)")
            .col("jutment", 64, C::Check, 68));
    add(F("chkSMSjut", K::Check)
            .at(Sz, G_Fel, 12, 0)
            .cap("SMS jutalék:", "Lbl(109)")
            .tag("(0)(12)")
            .col("SMSjutalek", 73, C::Check, 77));
    // Has a column but position 0 in both numberings, so modositasMezok leaves it out and neither
    // the store nor the change has a place for it.
    add(F("cmbNyiltkozat", K::Picker)
            .at(Sz, G_Fel, 13, 0)
            .cap("Nyilatkozat:", "Lbl(1)")
            .tag("(0)(12)")
            .col("Nyilatkozat", 0, C::ComboBound, 0));

    // ---- tab 0: premiums and payment ----
    add(F("cmbFizMod", K::CodeCombo)
            .at(Sz, G_Dij, 0, 0)
            .cap("Fizetési mód:", "lblFizMod")
            .rejt(39)
            .col("FIZMOD", 14, C::ComboPosition, 14)
            .items([] {
                return QStringList{"Csekk", "Átutalás", "Inkasszó", "Egyszeri díjas"};
            }));
    // Uses PaymentsPerYear where the payment method above uses ComboPosition, so a change to these
    // four choices has to be checked against that conversion.
    add(F("cmbFizUtem", K::CodeCombo)
            .at(Sz, G_Dij, 1, 0)
            .cap("Fizetési ütem:", "lblFizUtem")
            .rejt(43)
            .col("FIZUTEM", 15, C::PaymentsPerYear, 15)
            .items([] {
                return QStringList{"Havi", "Negyedéves", "Féléves", "Éves"};
            }));
    add(F("ÉvesDíj", K::Number)
            .at(Sz, G_Dij, 2, 0)
            .cap("Éves díj:", "Lbl(12)")
            .rejt(40)
            .col("EDIJ", 8, C::Number, 8));
    add(F("BefDíj", K::Number)
            .at(Sz, G_Dij, 3, 0)
            .cap("Befizetett díj:", "Lbl(13)")
            .rejt(41)
            .col("BEFDIJ", 9, C::Number, 9));
    add(F("DijRendezveIg", K::Date)
            .at(Sz, G_Dij, 4, 0)
            .cap("Díjrendezettség:", "Label25")
            .rejt(42)
            .col("DijRendezveIg", 47, C::Date, 50)
            .date(kBC));
    add(F("AktualisFizUtemSzDij", K::Number)
            .at(Sz, G_Dij, 5, 0)
            .cap("Aktuális (fü sz) díj:", "Lbl(23)")
            .rejt(44)
            .col("AktualisFizUtemSzDij", 48, C::Number, 51));
    add(F("MABISZdij", K::Number)
            .at(Sz, G_Dij, 6, 0)
            .cap("MABISZ díj", "Lbl(11)")
            .rejt(45)
            .col("MABISZdij", 46, C::Number, 49));
    add(F("txtUgyintezesiDij", K::Number)
            .at(Sz, G_Dij, 7, 0)
            .cap("Ügyintézési díj:", "lblUgyintezesiDij")
            .rejt(97)
            .col("UgyintDij", 66, C::Number, 70));

    // ---- tab 0: financing, leasing, paperwork ----
    add(F("Finansz", K::ListCombo)
            .at(Sz, G_Egyeb, 0, 0)
            .cap("Finanszírozó:", "Lbl(3)")
            .rejt(75)
            .col("Finanszírozó", 34, C::ComboBound, 36));
    add(F("LízingAz", K::Text)
            .at(Sz, G_Egyeb, 1, 0)
            .cap("Lízing azonosító:", "Lbl(8)")
            .rejt(77)
            .col("LízingAzonosító", 27, C::Text, 27));
    // The second field of row 1, in the place of LízingAz.
    add(F("CmbLTPTípus", K::CodeCombo)
            .at(Sz, G_Egyeb, 1, 0)
            .tukor("!<3>", 76)
            .col("HITEL_LTP", 56, C::ComboPosition, 60)
            .items([] {
                return QStringList{"Új Ltp", "Meglévő Ltp"};
            }));
    add(F("txtLizingFIkezd", K::Date)
            .at(Sz, G_Egyeb, 2, 0)
            .cap("Futamidő kezdete:", "lblLizingFIkezd")
            .rejt(78)
            .col("LizingKezdet", 36, C::Date, 39)
            .date(kC));
    add(F("txtLizingFIvege", K::Date)
            .at(Sz, G_Egyeb, 3, 0)
            .cap("vége:", "lblLizingFIvege")
            .rejt(79)
            .col("LizingVege", 37, C::Date, 40)
            .date(kC));
    add(F("AlairasDatum", K::Date)
            .at(Sz, G_Egyeb, 4, 0)
            .cap("Aláírás dátuma:", "Lbl(99)")
            .rejt(101)
            .col("alairas", 67, C::Date, 71)
            .date(kB));
    add(F("LeadasDatum", K::Date)
            .at(Sz, G_Egyeb, 5, 0)
            .cap("Érkezett:", "Lbl(100)")
            .rejt(102)
            .col("Leadas", 68, C::Date, 72)
            .date(kB));
    // These buttons lie outside the tabs, on a strip of their own, side by side in row 0.
    add(F("CmdCsekk", K::Button).at(page::Nyomtat, 0, 0, 0).cap("Elsődíjas csekk nyomtatása"));
    add(F("cmdElsoLevel", K::Button).at(page::Nyomtat, 0, 0, 1).cap("Első levél nyomtatása"));
    add(F("Kilép", K::Button).at(page::Nyomtat, 0, 0, 2).cap("Kilépés a szerződésből"));
    add(F("Rögzítés", K::Button).at(page::Nyomtat, 0, 0, 3).cap("Rögzítés"));

    // ---- version panel ----
    add(F("CmbPrev", K::ListCombo).at(page::Verzio, 0, 0, 0).cap("Verzió:", "lblVerzio").tag("<0><12>"));
    add(F("TxtIdőszak", K::Display).at(page::Verzio, 0, 0, 1).cap("Érvényesség:", "Lbl(25)"));
    // A date that belongs to a change alone: no store position, and 53 in the change.
    add(F("TxtModDat", K::Date)
            .at(page::Verzio, 0, 1, 0)
            .cap("Módosítás dátuma:", "Label16")
            .tag("(0)(12)")
            .col("ChangeValidFrom", 0, C::Date, 53)
            .date(kA));

    // ---- inner tabs of tab 0 ----
    add(F("FGMelléklet", K::Grid).at(page::SSTab2 + 0, 0, 0, 0).items([] {
        return QStringList{"I/N", "Melléklet", "", "", ""};
    }));
    // Despite its name and column, this box sits on the second inner page, captioned "Megjegyzés";
    // the attachments grid is on the first.
    add(F("Melléklet", K::MultiLine)
            .at(page::SSTab2 + 1, 0, 0, 0)
            .tag("(0)(12)")
            .col("MELLEKLET", 24, C::Text, 24));
    add(F("txtPapirErkezett", K::Date)
            .at(page::SSTab2 + 2, 0, 0, 0)
            .cap("Papíron érkezett:")
            .rejt(105)
            .col("PBeerkezett", 71, C::Date, 75)
            .date(kB));
    // The screen order is not the position order: paper arrival is 71 in the store, electronic
    // arrival 70 and photo 72, with 75, 74 and 76 in the change.
    add(F("txtEBekuldes", K::Date)
            .at(page::SSTab2 + 2, 0, 1, 0)
            .cap("Elektronikusan érkezett:")
            .rejt(106)
            .col("EBeerkezett", 70, C::Date, 74)
            .date(kB));
    add(F("txtFenykepErkezett", K::Date)
            .at(page::SSTab2 + 2, 0, 2, 0)
            .cap("Fotó érkezett:")
            .rejt(107)
            .col("FenykepErkezett", 72, C::Date, 76)
            .date(kB));
    add(F("Rögzítő", K::Display).at(page::SSTab2 + 3, 0, 0, 0).cap("Rögzítette:", "Label30"));
    add(F("Módosító", K::Display).at(page::SSTab2 + 3, 0, 1, 0).cap("Utoljára módosította:", "Label31"));
    // The label belongs to an array other than Lbl, so cap keeps its name and stores index 1.
    add(F("Label39", K::Display).at(page::SSTab2 + 3, 0, 2, 0).cap("Leadás dátuma:", "Label38(1)"));

    // ---- tab 1: agents list ----
    add(F("cmbUzletkotoListaba", K::Picker).at(1, 0, 0, 0).cap("Üzletkötő:"));
    add(F("txtSzazalek", K::Number).at(1, 0, 1, 0).cap("Jutalékrészesedés:"));
    add(F("cmdHozzaad", K::Button).at(1, 0, 2, 0, 0).cap("Hozzáad"));
    add(F("cmbModosit", K::Button).at(1, 0, 2, 0, 1).cap("Módosít"));
    add(F("cmbKilep", K::Button).at(1, 0, 2, 0, 2).cap("Töröl"));
    // The same caption begins the text of AgentList::osszesenFelirat, which adds the rounded
    // total.
    add(F("lblJutSzazOssz", K::Display).at(1, 0, 3, 0).cap("A kiosztásra kerülő jutalék (alap):"));
    // The six headings follow the fields of AgentRow, from nev in column 0 to ukKod in column 5.
    // Moving a heading without the matching field would put values under the wrong title.
    add(F("grdUzletkotok", K::Grid).at(1, 0, 4, 0).items([] {
        return QStringList{"Üzletkötő neve",      "Jutalék mértéke %", "Állapot",
                           "Szerződés azonosító", "Sorszám",           "Üzletkötőkód"};
    }));

    // ---- tab 2: documents ----
    add(F("grdDokumentumok(0)", K::Grid).at(page::SSTab3 + 0, 0, 0, 0).items([] {
        return QStringList{"Dokumentum típusa", "Létrehozás", "Utolsó módosítás", "Utolsó megtekintés", ""};
    }));
    add(F("cmdWPdokuletolt", K::Button)
            .at(page::SSTab3 + 0, 0, 1, 0)
            .cap("Dokumentumok letöltése tarifálóból"));
    add(F("grdDokumentumok(1)", K::Grid).at(page::SSTab3 + 1, 0, 0, 0).items([] {
        return QStringList{"Dokumentum típusa", "Létrehozás", "Utolsó módosítás", "Utolsó megtekintés", ""};
    }));
    add(F("CmdB(0)", K::Button).at(page::SSTab3 + 1, 0, 1, 0).cap("Törlés"));

    // ---- tab 3: payments and forwardings ----
    add(F("grdBefizetesek", K::Grid).at(3, 0, 0, 0).cap("Befizetések:"));
    add(F("lblOsszBefiz", K::Display).at(3, 0, 1, 0));
    add(F("grdTovabbutalasok", K::Grid).at(3, 0, 2, 0).cap("Továbbutalt összegek:"));
    add(F("lblOsszUtalas", K::Display).at(3, 0, 3, 0));

    // ---- tab 4: fleet vehicles ----
    add(F("FGData(1)", K::Grid).at(4, 0, 0, 0).tag("<0>").items([] {
        return QStringList{"Rendszám", "Díj",       "Kezdet",      "Törlés",
                           "Önrész %", "Önrész Ft", "Lízing azon", "Lejárat"};
    }));
    // None of the vehicle boxes on this page has a column or a position, so they take no part in
    // the contract's store or in modositasMezok.
    add(F("CmbBoxRendszám", K::Picker)
            .at(page::Jarmu, 1, 0, 0)
            .cap("Rendszám:", "Lbl(19)")
            .tukor("!<2>", 80));
    add(F("TxtG_Díj", K::Number).at(page::Jarmu, 1, 1, 0).cap("Díj:", "Lbl(20)").tukor("!<2>", 82));
    add(F("TxtG_Kezd", K::Date).at(page::Jarmu, 1, 2, 0).cap("Kezdet:", "Label3").tukor("!<2>", 83).date(kB));
    add(F("TxtG_storno", K::Date)
            .at(page::Jarmu, 1, 3, 0)
            .cap("Törlés dátuma", "Label4")
            .tukor("!<2>", 84)
            .date(kC));
    add(F("TxtG_OnreszSz", K::Number).at(page::Jarmu, 1, 4, 0).cap("Önrész %:", "Label5").tukor("!<2>", 85));
    add(F("TxtG_OnreszFt", K::Number).at(page::Jarmu, 1, 5, 0).cap("Önrész Ft:", "Label6").tukor("!<2>", 86));
    add(F("TxtG_Lizing", K::Text)
            .at(page::Jarmu, 1, 6, 0)
            .cap("Lízing azonosító:", "Label7")
            .tukor("!<2>", 87));
    add(F("TxtG_Lejarat", K::Date)
            .at(page::Jarmu, 1, 7, 0)
            .cap("Lejárat:", "Lbl(21)")
            .tukor("!<2>", 88)
            .date(kC));
    add(F("TxtG_Megj", K::Text).at(page::Jarmu, 1, 8, 0).cap("Megjegyzés:", "Lbl(22)").tukor("!<2>", 89));
    // Mirror 81 falls between the first two boxes of the group, though this box is shown last.
    // Mirror numbers do not follow the rows.
    add(F("TxtBelsőKtv", K::Text)
            .at(page::Jarmu, 1, 9, 0)
            .cap("Belső kötvényszám:", "Lbl(26)")
            .tukor("!<2>", 81));
    struct Jarmu {
        const char* nev;
        const char* cimke;
        const char* felirat;
    };
    const Jarmu jarmu[] = {{"TxtG_Alvaz", "Label2", "Alvázszám:"},
                           {"TxtG_Fajta", "Label8", "Fajta:"},
                           {"TxtG_Típus", "Label9", "Típus:"},
                           {"TxtG_Érték", "Label10", "Érték:"},
                           {"TxtG_Ccm", "Label11", "Lökettérfogat:"},
                           {"TxtG_SzSzem", "Label12", "Szállítható szem. szám:"},
                           {"TxtG_Gyev", "Label13", "Gyártási év:"},
                           {"TxtG_Teherbiras", "Label14", "Teherbírás:"},
                           {"TxtForgHely", "Lbl(27)", "Forgalomba helyezés:"}};
    // Rows are counted as the array is walked, from 0 for the chassis number to 8 for the last
    // entry, so a new entry can go anywhere in the array and the rest move down.
    int r = 0;
    for (const Jarmu& j : jarmu)
        add(F(j.nev, K::Text).at(page::Jarmu, 2, r++, 0).cap(j.felirat, j.cimke).tag("<A>"));
    const char* cmm[][2] = {{"Cmm(7)", "Új autó"}, {"Cmm(8)", "Módosít"}, {"Cmm(9)", "Ment"},
                            {"Cmm(10)", "Mégsem"}, {"Cmm(3)", "Töröl"},   {"Cmm(11)", "Gépj. kezelés"}};
    // Places the six buttons side by side, in columns 0 to 5 of row 0. The order on screen is that
    // of the array and not of the Cmm numbers.
    int c = 0;
    for (const auto& b : cmm) add(F(b[0], K::Button).at(page::Jarmu, 3, 0, c++).cap(b[1]));

    // ---- tab 5: outside data of the vehicle ----
    for (int i = 0; i < 42; ++i) {
        F f("Label15", K::Display);
        f.s.index = i;
        add(f.at(5, 0, i / 2, i % 2));
    }
    add(F("grdRegiAdatok", K::Grid).at(5, 0, 21, 0));

    // ---- tab 6: interventions ----
    add(F("FGData(3)", K::Grid).at(6, 0, 0, 0).items([] {
        return QStringList{"Kötvényszám", "Betöltés dátuma", "Nem fiz. napok",
                           "Díjhátralék", "Elint. státusz",  "Elint. dátuma"};
    }));

    // ---- tab 7: commission invoices ----
    add(F("FGData(4)", K::Grid).at(7, 0, 0, 0).tag("<0>").items([] {
        return QStringList{"Számlaszám", "Időszaktól", "Időszakig",   "Összeg",    "",
                           "Jutalék %",  "Jutalék",    "Jut. Számla", "St. Számla"};
    }));
    // The entry boxes of an invoice form group 1 and share the tag "<6>", as do the OK and
    // "Mégsem" buttons below, while the buttons that start an action have "<0>".
    add(F("TxtSzlaszám", K::Text).at(7, 1, 0, 0).cap("Számlaszám", "Lbl(93)").tag("<6>"));
    // The period is two boxes in one row, subs 0 and 1, with the "-" between them being the
    // caption of the second.
    add(F("TxtIdőszaktól", K::Date).at(7, 1, 1, 0, 0).cap("Időszak", "Label51").tag("<6>").date(kA));
    add(F("TxtIdőszakig", K::Date).at(7, 1, 1, 0, 1).cap("-", "Lbl(92)").tag("<6>").date(kA));
    add(F("TxtSzlaÖsszeg", K::Number).at(7, 1, 2, 0, 0).cap("Összeg", "Label53").tag("<6>"));
    add(F("CmbSzValuta", K::ListCombo).at(7, 1, 2, 0, 1).tag("<6>"));
    add(F("TxtSzlaJutalék", K::Number).at(7, 1, 3, 0).cap("Jutalék %", "Label54").tag("<6>"));
    add(F("TxtSzlaJutalékösszeg", K::Number).at(7, 1, 4, 0).cap("Jutalék összeg", "Label55").tag("<6>"));
    add(F("CmbJValuta", K::ListCombo).at(7, 1, 5, 0).cap("Jutalék pénznem", "Lbl(28)").tag("<6>"));
    add(F("TxtJÁrfolyam", K::Number).at(7, 1, 6, 0).cap("Árfolyam", "Lbl(29)").tag("<6>"));
    // The third text is the tag, empty for the last two buttons. The other elements of CmdB are on
    // the command strip (7), the offer panel (3) and the documents page (0), so a new button needs
    // a number not used on any page.
    const char* cmdb[][3] = {{"CmdB(1)", "Új", "<0>"},        {"CmdB(2)", "Módosít", "<0>"},
                             {"CmdB(4)", "Töröl", "<0>"},     {"CmdB(5)", "OK", "<6>"},
                             {"CmdB(6)", "Mégsem", "<6>"},    {"CmdB(8)", "Stronó", ""},
                             {"CmdB(9)", "Eltérés lista", ""}};
    // Reset because the counter was left at 6 by the vehicle buttons; these start again at column
    // 0.
    c = 0;
    for (const auto& b : cmdb) add(F(b[0], K::Button).at(7, 2, 0, c++).cap(b[1]).tag(b[2]));
    add(F("FGData(0)", K::Grid).at(7, 3, 0, 0).items([] {
        return QStringList{"Számlaszám", "Kelt", "Telj", "Érték"};
    }));

    // ---- tab 8: premium notices and payments ----
    add(F("grdDijak", K::Grid).at(8, 0, 0, 0, 0, 3).items([] {
        return QStringList{"Időszak kezdete", "Időszak vége",      "Előírt díj",       "Számlaszám",
                           "Számla kelte",    "Fizetési határidő", "Befizetés dátuma", "Befizetett összeg"};
    }));
    add(F("lblOsszEloirtDij", K::Display).at(8, 0, 1, 0).cap("Összes előírt díj:", "fraBevétel"));
    add(F("lblOsszBefolytDij", K::Display).at(8, 0, 1, 1).cap("Összes befizetés:", "Frame111"));
    add(F("Label50", K::Display).at(8, 0, 1, 2).cap("EGYENLEG:", "Frame4"));

    // ---- tab 9: contracts to take over from the in-force lists ----
    add(F("cmbFobiztosito", K::ListCombo).at(9, 0, 0, 0).cap("Biztosító:"));
    add(F("txtUgyfelnev", K::Text).at(9, 0, 0, 1).cap("Ügyfélnév:"));
    add(F("cmdSzures", K::Button).at(9, 0, 1, 0).cap("Szűrés"));
    add(F("cmbKotvenyszammasolo", K::Button).at(9, 0, 1, 1).cap("Kötvényszám másolás"));
    add(F("chkTorolt", K::Check).at(9, 0, 2, 0).cap("Törölt szerződéseket is mutassa", "Label52"));
    // Spans the two columns used by the filter boxes and buttons above.
    add(F("grdHianyzoSzerzodesek", K::Grid).at(9, 0, 3, 0, 0, 2));
    return t;
}

}  // namespace

const FieldTable& contractFields() {
    // Built on the first call, which the language makes safe against simultaneous callers. The
    // table then stays at one address, so references and pointers into it remain valid. Nothing
    // that build calls may call contractFields, since that would enter the initialisation again.
    static const FieldTable t = build();
    return t;
}

QStringList modositasMezok() {
    static const QStringList mezok = [] {
        // Takes the fields with a place in the change, in table order. Cancellation date and
        // reason are therefore in, and fields with change position 0, such as cmbNyiltkozat, are
        // out. The contract search picker is shut out by name as well. The list is made once and
        // later calls return a copy of it.
        QStringList m;
        for (const FieldSpec& f : contractFields())
            if (f.changePosition > 0 && fieldKey(f) != QStringLiteral("Keresendő")) m << fieldKey(f);
        return m;
    }();
    return mezok;
}

const FieldSpec* fieldSpec(const QString& control) {
    // Maps each key to its row number, made on the first lookup. If two rows had the same key, the
    // later one would replace the earlier in the map and the earlier could no longer be found
    // here, so keys have to be unique.
    static const QHash<QString, int> index = [] {
        QHash<QString, int> h;
        const auto& t = contractFields();
        for (int i = 0; i < t.size(); ++i) h.insert(fieldKey(t[i]), i);
        return h;
    }();
    const auto it = index.constFind(control);
    // An unknown name gives nullptr, which callers must test for. Otherwise the pointer leads into
    // the shared table and must not be deleted.
    return it == index.cend() ? nullptr : &contractFields()[*it];
}

// The entry number is the group number, so G_Bizt = 1 gives "1". Anything outside 0 to 4 gives an
// empty text, the same as no group. A fifth group would need a new entry here and a higher bound
// in the check. F::at calls this while the table is being built.
const char* groupName(int group) {
    static const char* const names[] = {"", "1", "2", "3", "4"};
    return group >= 0 && group < 5 ? names[group] : "";
}

// Gathers the sizes of the two numberings and the positions that code fills in place of a control.
// The table by itself leaves gaps, for example 1, 2 and 29 in both numberings, so these lists are
// needed beside it to account for positions that no field claims.
FieldTableRules contractFieldRules() {
    FieldTableRules r;
    r.storeCount = storePositionCount();
    for (const CodePosition& c : storePositionsByCode()) r.positionsFilledByCode << c.position;
    r.changeCount = changePositionCount();
    for (const CodePosition& c : changePositionsByCode()) r.positionsChangedByCode << c.position;
    return r;
}

const QVector<GroupSpec>& contractGroups() {
    // Each entry is page, group number and title, and the first two must match what at() was
    // given. The button rows have an empty title. Group 0 has no entry, since it stands for
    // controls outside a group; a new group number used in build needs a line here.
    static const QVector<GroupSpec> g = {
        {Sz, G_Bizt, QStringLiteral("Biztosító, módozat, időtartam")},
        {Sz, G_Fel, QStringLiteral("Felek, üzletkötők")},
        {Sz, G_Dij, QStringLiteral("Díj, fizetés")},
        {Sz, G_Egyeb, QStringLiteral("Finanszírozás, beérkezés")},
        {page::Jarmu, 1, QStringLiteral("Flotta tétel")},
        {page::Jarmu, 2, QStringLiteral("Gépjármű adatai")},
        {page::Jarmu, 3, QString()},
        {7, 1, QStringLiteral("Számla")},
        {7, 2, QString()},
        {7, 3, QStringLiteral("Kiszámlázva")},
    };
    return g;
}

QStringList fulFeliratok() {
    // The position in this list is the tab number used in build, from 0 to 9. Putting a caption in
    // the middle would shift the later ones away from their controls.
    return {QStringLiteral("Szerződés"),
            QStringLiteral("Üzletkötők"),
            QStringLiteral("Dokumentum kezelés"),
            QStringLiteral("Befizetések"),
            QStringLiteral("Gépjárművek"),
            QStringLiteral("Gépjármű"),
            QStringLiteral("Intervenciók"),
            QStringLiteral("Számlák"),
            QStringLiteral("Díjelőírások/Befizetések"),
            QStringLiteral("Állománylistás bedolgozás")};
}

QStringList belsoFulFeliratok() {
    // Entry n is the caption of page SSTab2 + n.
    return {QStringLiteral("Mellékletek"), QStringLiteral("Megjegyzés"), QStringLiteral("Érkezési dátumok"),
            QStringLiteral("Rendszer")};
}

QStringList dokumentumFulFeliratok() {
    // Entry n is the caption of page SSTab3 + n, the page of grdDokumentumok(n).
    return {QStringLiteral("Fax kiosztás"), QStringLiteral("Szerződés dokumentumai")};
}

QStringList contractRightCodes() {
    // The same codes are written into the tags of the command strip buttons, so a code has to be
    // changed in both places.
    return {QStringLiteral("100001"), QStringLiteral("100002")};
}

}  // namespace kelvora::contracts
