/*
 * Describes the client editor's fields as data: one row per control gives its kind, caption, tag,
 * place on the tabs, database column and, where it has one, its position among the values stored
 * for a client. The window builds its controls from the same table that its record editor is
 * given, so a change of a row reaches both. Positions without a row are listed separately, and the
 * two sets have to complete each other. A last function turns a position used for recording a new
 * client into the one used for modifying, which has one value more.
 */
#include "clients/clientfields.h"

#include "clients/clientform.h"

namespace kelvora::clients {

namespace {

// One-letter names keep each row of the table on a single line. T says what control is made, not
// what is stored: rows of this kind also hold amounts (Conversion::Number), the mandate number
// (Conversion::WholeNumber) and the time of the next contact (Conversion::DateTime).
constexpr auto T = FieldKind::Text;
// The four rows of this kind, TxtCim_bejelent, SzületésiIdő, Megbízási and MegbStorno, each pair
// it with Conversion::Date and the options in kDatum. A new date row needs all three, since the
// kind by itself sets neither the conversion nor the key handling. RögzDátuma and MódDátuma show
// dates too but are plain text rows without a store position.
constexpr auto D = FieldKind::Date;
// Stands in the .conversion place, while T and D stand in .kind, so the letters are not
// interchangeable. A row without a conversion keeps the default of its type; Email, the agents and
// their shares are such rows, and they have no store position either.
constexpr auto C = Conversion::Text;
// The editor's date fields: today's date fills an empty field when a key is pressed in it (not on
// mere focus, so that moving through the window leaves an unknown date empty); Delete empties it.
constexpr DateFieldOptions kDatum{.fillToday = DateFill::OnKey, .deleteClears = true};
// The widest share a share box shows ("33.33" of a third), so that its width has room for it in
// any font and what is typed into it moves nothing beside it.
constexpr char kShareSample[] = "00.00";

}  // namespace

// The table is built on the first call and lives until the program ends, so callers may keep the
// reference. Designators have to follow the order in which the members are declared, or the row
// does not compile. Several values in a row must agree: .mirror repeats the number after the $ in
// .tag (Név has 7 and "$7@"), and a control name used more than once needs its own .index. A row
// without .tab is on tab 0. A store position may be used once only, and a row that gains or loses
// one changes what the list below has to hold.
const FieldTable& ugyfelMezok() {
    // clang-format off
    static const FieldTable t = {
        // ---- tab 0, the client's main data ----
        // the main data in the order Tab goes through them: down the first column, each address and the
        // identity document whole, then the private-person box and the fields beside
        {.control = "Név", .kind = T, .caption = "Ügyfél neve:", .tag = "!<1>$7@", .mirror = 7, .place = {.group = "alap", .row = 0}, .column = "UGNEV", .storePosition = 2, .conversion = C},
        {.control = "CímIrSzám", .kind = T, .caption = "Állandó lakcíme:", .tag = "!<1>$8@", .mirror = 8, .place = {.group = "alap", .row = 1}, .column = "UGISZAM", .storePosition = 3, .conversion = C},
        {.control = "CímVáros", .kind = T, .caption = "Város:", .tag = "!<1>$9@", .mirror = 9, .place = {.group = "alap", .row = 1, .column = 1}, .column = "UGVAROS", .storePosition = 4, .conversion = C},
        {.control = "CímUtca", .kind = T, .caption = "Utca, házszám:", .tag = "!<1>$10@", .mirror = 10, .place = {.group = "alap", .row = 2}, .column = "UGUTCA", .storePosition = 5, .conversion = C},
        {.control = "TxtCim_bejelent", .kind = D, .caption = "Bejelentésének dátuma:", .tag = "!<1>$14@", .mirror = 14, .place = {.group = "alap", .row = 2, .column = 1}, .column = "cim_bejelent", .storePosition = 67, .conversion = Conversion::Date, .date = kDatum, .captionIndex = 0},
        {.control = "LevcISz", .kind = T, .caption = "Levelezési cím:", .tag = "!<1>$11@", .mirror = 11, .place = {.group = "alap", .row = 3}, .column = "LevCIrsz", .storePosition = 45, .conversion = C},
        {.control = "LevCVaros", .kind = T, .caption = "Város:", .tag = "!<1>$12@", .mirror = 12, .place = {.group = "alap", .row = 3, .column = 1}, .column = "LevCVaros", .storePosition = 46, .conversion = C},
        {.control = "LevCUtca", .kind = T, .caption = "Utca, házszám:", .tag = "!<1>$13@", .mirror = 13, .place = {.group = "alap", .row = 4}, .column = "LevCUtca", .storePosition = 47, .conversion = C},
        {.control = "PrivátTel", .kind = T, .caption = "Privát telefon:", .tag = "!<1>$17@", .mirror = 17, .place = {.group = "alap", .row = 5}, .column = "UGPRTEL", .storePosition = 13, .conversion = C},
        {.control = "RádióTel", .kind = T, .caption = "Mobil:", .tag = "!<1>$16@", .mirror = 16, .place = {.group = "alap", .row = 6}, .column = "UGRTEL", .storePosition = 14, .conversion = C},
        {.control = "AzonosítóTípusa", .kind = FieldKind::CodeCombo, .caption = "Azonosító okirat típusa:", .tag = "!<1>$19@", .mirror = 19, .place = {.group = "alap", .row = 7}, .column = "OkiratTípus", .storePosition = 34, .conversion = Conversion::ComboPosition, .items = okiratTipusTetelek},
        {.control = "AzonosítóSzáma", .kind = T, .caption = "száma:", .tag = "!<1>$20@", .mirror = 20, .place = {.group = "alap", .row = 7, .column = 1}, .column = "OkiratSzám", .storePosition = 35, .conversion = C},
        {.control = "AzonosítóKiállító", .kind = T, .caption = "Az okiratot kiállító hatóság:", .tag = "!<1>$21@", .mirror = 21, .place = {.group = "alap", .row = 8, .span = 2}, .column = "OkiratotKiállította", .storePosition = 36, .conversion = C},
        {.control = "Magánszemély", .kind = FieldKind::Check, .caption = "Magánszemély", .tag = "<1>", .place = {.group = "alap", .row = 0, .column = 1}, .column = "Magánszemély", .storePosition = 33, .conversion = Conversion::Check},
        {.control = "MunkahelyiTel", .kind = T, .caption = "Munkahelyi telefon:", .tag = "!<1>$15@", .mirror = 15, .place = {.group = "alap", .row = 5, .column = 1}, .column = "UGMTEL", .storePosition = 12, .conversion = C},
        {.control = "Email", .kind = T, .caption = "E-mail cím:", .tag = "!<1>$18@", .mirror = 18, .place = {.group = "alap", .row = 6, .column = 1}, .column = "Email", .captionName = "lblEmail"},

        {.control = "ElőzőNév", .kind = T, .caption = "Előző név (leánykori név):", .tag = "!<1>$46@", .mirror = 46, .place = {.group = "MagánszemélyAdatai", .row = 0, .span = 2}, .column = "LeánykoriNév", .storePosition = 37, .conversion = C},
        {.control = "SzületésiIdő", .kind = D, .caption = "Születési idő és hely:", .tag = "!<1>$47@", .mirror = 47, .place = {.group = "MagánszemélyAdatai", .row = 1}, .column = "UGSZDAT", .storePosition = 6, .conversion = Conversion::Date, .date = kDatum},
        {.control = "SzületésiHely", .kind = T, .tag = "!<1>$48@", .mirror = 48, .place = {.group = "MagánszemélyAdatai", .row = 1, .column = 1}, .column = "SzületésiHely", .storePosition = 44, .conversion = C},
        {.control = "AnyjaNeve", .kind = T, .caption = "Anyja neve:", .tag = "!<1>$49@", .mirror = 49, .place = {.group = "MagánszemélyAdatai", .row = 2, .span = 2}, .column = "AnyjaNeve", .storePosition = 38, .conversion = C},
        {.control = "Állampolgársága", .kind = T, .caption = "Állampolgársága:", .tag = "!<1>$51@", .mirror = 51, .place = {.group = "MagánszemélyAdatai", .row = 3, .span = 2}, .column = "Állampolgársága", .storePosition = 39, .conversion = C},
        {.control = "Adoazonosito", .kind = T, .caption = "Adóazonosító jel:", .tag = "!<1>$50@", .mirror = 50, .place = {.group = "MagánszemélyAdatai", .row = 4, .span = 2}, .column = "UgAdoazonosito", .storePosition = 56, .conversion = C},

        {.control = "FőTevékenység", .kind = T, .caption = "Fő tevékenységi kör:", .tag = "!<1>$40@", .mirror = 40, .place = {.group = "Cégadatok", .row = 0}, .column = "FőTevékenység", .storePosition = 40, .conversion = C},
        {.control = "Adoszam", .kind = T, .caption = "Adószám:", .tag = "!<1>$41@", .mirror = 41, .place = {.group = "Cégadatok", .row = 1}, .column = "UgAdoszam", .storePosition = 55, .conversion = C},
        {.control = "txtCegjegyzSzam", .kind = T, .caption = "Cégjegyzékszám:", .tag = "!<1>$42@", .mirror = 42, .place = {.group = "Cégadatok", .row = 2}, .column = "UgCegjegyzSzam", .storePosition = 57, .conversion = C},
        {.control = "Székhely", .kind = T, .caption = "Székhely, fióktelep címe:", .tag = "!<1>$43@", .mirror = 43, .place = {.group = "Cégadatok", .row = 3}, .column = "Székhelyek", .storePosition = 41, .conversion = C},
        {.control = "KépviseletreJogosultak", .kind = T, .caption = "Képviseletre jogosultak neve, beosztása:", .tag = "!<1>$44@", .mirror = 44, .place = {.group = "Cégadatok", .row = 4}, .column = "Képviselők", .storePosition = 42, .conversion = C},
        {.control = "KézbesítésiAdatok", .kind = T, .caption = "Kézbesítési megbízott:", .tag = "!<1>$45@", .mirror = 45, .place = {.group = "Cégadatok", .row = 5}, .column = "Kézbesítők", .storePosition = 43, .conversion = C},

        {.control = "Megbízási", .kind = D, .caption = "Kelte:", .tag = "!<1>$22@", .mirror = 22, .place = {.group = "Frame1", .row = 0}, .column = "UGMBSZK", .storePosition = 7, .conversion = Conversion::Date, .date = kDatum},
        {.control = "MegbSorszáma", .kind = T, .caption = "Sorszáma:", .tag = "!<1>$23@", .mirror = 23, .place = {.group = "Frame1", .row = 0, .column = 1}, .column = "MegbízásiSorszáma", .storePosition = 48, .conversion = Conversion::WholeNumber},
        // stored by UgyfelModosit only (its position 49)
        {.control = "MegbStorno", .kind = D, .caption = "Megszűnésének dátuma:", .tag = "!<1>$24@", .mirror = 24, .place = {.group = "Frame1", .row = 0, .column = 2}, .column = "MegbízásiMegszűnt", .conversion = Conversion::Date, .date = kDatum},

        {.control = "Üzletkötő", .index = 0, .kind = FieldKind::Picker, .caption = "Üzletkötő1:", .tag = "!<1>$25@", .mirror = 25, .place = {.group = "ÜkDoboz", .row = 0}, .column = "UGUZKOT", .picker = {4, 0, 2, "150 pt;60 pt;0 pt;0 pt"}},
        {.control = "Üzletkötő", .index = 1, .kind = FieldKind::Picker, .caption = "Üzletkötő2:", .tag = "!<1>$26@", .mirror = 26, .place = {.group = "ÜkDoboz", .row = 1}, .column = "UGUZKOT2", .picker = {4, 0, 2, "150 pt;60 pt;0 pt;0 pt"}},
        {.control = "Üzletkötő", .index = 2, .kind = FieldKind::Picker, .caption = "Üzletkötő3:", .tag = "!<1>$27@", .mirror = 27, .place = {.group = "ÜkDoboz", .row = 2}, .column = "UGUZKOT3", .picker = {4, 0, 2, "150 pt;60 pt;0 pt;0 pt"}},
        {.control = "Rész", .index = 0, .kind = T, .tag = "!<1>$28@", .mirror = 28, .place = {.group = "ÜkDoboz", .row = 0, .column = 1}, .column = "UgUzkotResz1", .suffix = "%", .widthChars = 6, .sample = kShareSample},
        {.control = "Rész", .index = 1, .kind = T, .tag = "!<1>$29@", .mirror = 29, .place = {.group = "ÜkDoboz", .row = 1, .column = 1}, .column = "UgUzkotResz2", .suffix = "%", .widthChars = 6, .sample = kShareSample},
        {.control = "Rész", .index = 2, .kind = T, .tag = "!<1>$30@", .mirror = 30, .place = {.group = "ÜkDoboz", .row = 2, .column = 1}, .column = "UgUzkotResz3", .suffix = "%", .widthChars = 6, .sample = kShareSample},
        {.control = "Rész", .index = 3, .kind = T, .tag = "!<1>$31@", .mirror = 31, .place = {.group = "ÜkDoboz", .row = 0, .column = 2}, .column = "UgJutFentResz1", .suffix = "%", .widthChars = 6, .sample = kShareSample},
        {.control = "Rész", .index = 4, .kind = T, .tag = "!<1>$32@", .mirror = 32, .place = {.group = "ÜkDoboz", .row = 1, .column = 2}, .column = "UgJutFentResz2", .suffix = "%", .widthChars = 6, .sample = kShareSample},
        {.control = "Rész", .index = 5, .kind = T, .tag = "!<1>$33@", .mirror = 33, .place = {.group = "ÜkDoboz", .row = 2, .column = 2}, .column = "UgJutFentResz3", .suffix = "%", .widthChars = 6, .sample = kShareSample},

        {.control = "TxtIg_jöv", .kind = T, .caption = "Hitel ig. havi nettó jöv.", .tag = "!<1>$34@", .mirror = 34, .place = {.group = "Fram", .row = 0}, .column = "Ighavi_netto", .storePosition = 61, .conversion = Conversion::Number, .captionIndex = 6},
        {.control = "TxtTárs_jöv", .kind = T, .caption = "Házastárs/élettárs nettó jöv.", .tag = "!<1>$36@", .mirror = 36, .place = {.group = "Fram", .row = 1}, .column = "Tarshavi_netto", .storePosition = 62, .conversion = Conversion::Number, .captionIndex = 1},
        {.control = "TxtEgyébjöv", .kind = T, .caption = "Házt. egyéb havi rendsz. jöv", .tag = "!<1>$38@", .mirror = 38, .place = {.group = "Fram", .row = 2}, .column = "Egyebjov", .storePosition = 63, .conversion = Conversion::Number, .captionIndex = 2},
        {.control = "TxtHavikiad", .kind = T, .caption = "Havi rendszeres kiadás", .tag = "!<1>$35@", .mirror = 35, .place = {.group = "Fram", .row = 3}, .column = "havikiadas", .storePosition = 64, .conversion = Conversion::Number, .captionIndex = 3},
        {.control = "CmbJogviszony", .kind = FieldKind::CodeCombo, .caption = "Jogviszony típusa:", .tag = "!<1>$37@", .mirror = 37, .place = {.group = "Fram", .row = 4}, .column = "jogviszony", .storePosition = 65, .conversion = Conversion::ComboCode, .items = jogviszonyTetelek, .itemDataIsPosition = true, .captionIndex = 4},
        {.control = "TxtPu_kot", .kind = T, .caption = "Rendsz. pügyi. kötelezettség", .tag = "!<1>$39@", .mirror = 39, .place = {.group = "Fram", .row = 5}, .column = "Pu_kot", .storePosition = 66, .conversion = Conversion::Number, .captionIndex = 5},

        {.control = "txtKamaraiTagszam", .kind = T, .caption = "Kamarai tagszáma:", .tag = "!<1>$69@", .mirror = 69, .place = {.group = "egyeb", .row = 0}, .column = "ugkamara", .captionName = "lblKamara"},
        {.control = "chkMarketing", .kind = FieldKind::Check, .caption = "Marketing célú megkeresés", .tag = "<1>", .place = {.group = "egyeb", .row = 1}, .column = "ugmarketing", .storePosition = 69, .conversion = Conversion::Check},

        // ---- tab 1, the agents (grid agent layout) ----
        {.control = "Kiválasztott", .kind = FieldKind::Picker, .caption = "Üzletkötő:", .tag = "<1>", .place = {.tab = 1, .group = "ukValaszto", .row = 0}, .picker = {5, 3, 2, "150 pt;100 pt;0 pt;0 pt;0 pt"}},
        {.control = "txtSzazalek", .kind = T, .caption = "Részesedése:", .tag = "<1>", .place = {.tab = 1, .group = "ukValaszto", .row = 0, .column = 1}, .suffix = "%", .widthChars = 6, .sample = kShareSample},

        // ---- tab 2, personal data ----
        {.control = "Munkahely", .kind = T, .caption = "Munkahely neve:", .tag = "!<1>$52@", .mirror = 52, .place = {.tab = 2, .group = "Személyes", .row = 0}, .column = "UGMHELY", .storePosition = 10, .conversion = C},
        {.control = "Foglalkozása", .kind = T, .caption = "Foglalkozása:", .tag = "!<1>$53@", .mirror = 53, .place = {.tab = 2, .group = "Személyes", .row = 0, .column = 1}, .column = "UGFOGL", .storePosition = 11, .conversion = C},
        {.control = "Beosztása", .kind = T, .caption = "Beosztása:", .tag = "!<1>$54@", .mirror = 54, .place = {.tab = 2, .group = "Személyes", .row = 1}, .column = "UGBeo", .storePosition = 27, .conversion = C},
        {.control = "CsaládiÁllapot", .kind = FieldKind::CodeCombo, .caption = "Családi állapot:", .tag = "!<1>$63@", .mirror = 63, .place = {.tab = 2, .group = "Személyes", .row = 1, .column = 1}, .column = "UGCsalÁll", .storePosition = 26, .conversion = Conversion::ComboPosition, .items = csaladiAllapotTetelek},
        {.control = "Névnap", .kind = T, .caption = "Névnap:", .tag = "!<1>$62@", .mirror = 62, .place = {.tab = 2, .group = "Személyes", .row = 2}, .column = "UGNévnap", .storePosition = 28, .conversion = C},
        {.control = "Hobby", .kind = T, .caption = "Kedvenc időtöltése/hobbyja:", .tag = "!<1>$58@", .mirror = 58, .place = {.tab = 2, .group = "Személyes", .row = 2, .column = 1}, .column = "UGHobbi", .storePosition = 31, .conversion = C},
        {.control = "Osztályozás", .kind = FieldKind::CodeCombo, .caption = "Az ügyfél besorolása:", .tag = "!<1>$57@", .mirror = 57, .place = {.tab = 2, .group = "Személyes", .row = 3}, .column = "UGOSZT", .storePosition = 9, .conversion = Conversion::ComboPosition, .items = osztalyozasTetelek},
        {.control = "MegkerIdeje", .kind = T, .caption = "Következő megkeresés időpontja:", .tag = "!<1>$61@", .mirror = 61, .place = {.tab = 2, .group = "Személyes", .row = 3, .column = 1}, .column = "UGMEGID", .storePosition = 16, .conversion = Conversion::DateTime},
        {.control = "MegkerMódja", .kind = T, .caption = "Következő megkeresés módja:", .tag = "!<1>$60@", .mirror = 60, .place = {.tab = 2, .group = "Személyes", .row = 4}, .column = "UGMEGMOD", .storePosition = 15, .conversion = C},
        {.control = "Bank", .kind = T, .caption = "Bank neve:", .tag = "!<1>$55@", .mirror = 55, .place = {.tab = 2, .group = "Személyes", .row = 4, .column = 1}, .column = "UGBankNeve", .storePosition = 30, .conversion = C},
        {.control = "Bankszámlaszám", .kind = T, .caption = "Bankszámlaszáma:", .tag = "!<1>$56@", .mirror = 56, .place = {.tab = 2, .group = "Személyes", .row = 5}, .column = "UGBANKSZAM", .storePosition = 21, .conversion = C},
        {.control = "Megjegyzés", .kind = FieldKind::MultiLine, .caption = "Egyéb fontos adatok:", .tag = "!<1>$64@", .mirror = 64, .place = {.tab = 2, .group = "Személyes", .row = 6, .span = 2}, .column = "UGMEGJ", .storePosition = 17, .conversion = C},

        {.control = "Rögzítő", .kind = T, .caption = "Az ügyfelet rögzítette:", .tag = "!<A>$65@", .mirror = 65, .place = {.tab = 2, .group = "belyegek", .row = 0}, .column = "UGROGZIT"},
        {.control = "RögzDátuma", .kind = T, .caption = "rögzítés dátuma:", .tag = "!<A>$66@", .mirror = 66, .place = {.tab = 2, .group = "belyegek", .row = 0, .column = 1}, .column = "UGROGZDAT", .conversion = C},
        {.control = "Módosító", .kind = T, .caption = "Utoljára módosította:", .tag = "!<A>$67@", .mirror = 67, .place = {.tab = 2, .group = "belyegek", .row = 1}, .column = "UGUTMOD"},
        {.control = "MódDátuma", .kind = T, .caption = "módosítás dátuma:", .tag = "!<A>$68@", .mirror = 68, .place = {.tab = 2, .group = "belyegek", .row = 1, .column = 1}, .column = "UGUTMODDAT", .conversion = C},
    };
    // clang-format on
    return t;
}

// The store positions that no row of the table names. The table's rows take 48 positions and this
// list 21, which together cover 1 to 69 once each. Whoever gives a field a .storePosition has to
// remove that number here, and whoever takes one away has to add it, or a position would be filled
// twice or not at all. The numbers are those of recording a new client; for modifying they go
// through modositasPozicio.
const QVector<int>& ugyfelKodbolToltottPoziciok() {
    // The list can be checked against the table by its gaps. The rows run from 2 to 7 and from 9
    // to 17, which leaves 1 and 8; then come 21, 26 to 28, 30, 31 and 33 to 48, which leaves 18 to
    // 20, 22 to 25, 29 and 32. Above that the rows have 55 to 57, 61 to 67 and 69, which leaves 49
    // to 54, 58 to 60 and 68.
    static const QVector<int> p = {1,  8,  18, 19, 20, 22, 23, 24, 25, 29, 32,
                                   49, 50, 51, 52, 53, 54, 58, 59, 60, 68};
    // The same static list is returned on each call, so the reference stays valid and no copy is
    // made.
    return p;
}

// Converts a position for recording a client into the position of the same value for modifying
// one. Modifying has an extra value at 49, the date the mandate ended (MegbStorno), which pushes
// everything from there on up by one. That field has no .storePosition in the table, because this
// function never returns 49 and so could not lead to it; its value has to be placed separately.
// The argument is not checked and is expected to be between 1 and 69.
int modositasPozicio(int rogzitesPozicio) {
    // The boundary is the inserted position itself: 48, the mandate number, stays 48, while 49
    // becomes 50 and leaves 49 free. Further up the tax number goes from 55 to 56 and chkMarketing
    // from 69 to 70, so modifying uses 70 positions in all. If another value were inserted for
    // modifying only, a single comparison would no longer be enough. Apply the shift once per
    // value: a position that is already shifted, such as 50, would move on to 51.
    return rogzitesPozicio < 49 ? rogzitesPozicio : rogzitesPozicio + 1;
}

}  // namespace kelvora::clients
