/*
 * Holds the literal rows of the menu bar and toolbar and builds each table once, when foMenuk(),
 * savParancsok() or eszkoztarGombok() is first called. osszesMenuBejegyzes() flattens the menus
 * and bar commands into one list, and menuJogBejegyzesek() turns the coded rows of all three
 * tables into rights catalogue entries. A row carries its rights code as a plain integer, with 0
 * for none, and jogTag() derives the bracketed text from it. A separate group of functions maps
 * the forwarding and scanning choices to form names, and there the menu and the toolbar fall back
 * differently on unexpected values.
 */
#include "shell/menutable.h"

#include "common/rules/session.h"

namespace kelvora {

namespace {
// Shortens a table row to the values that vary. The parameters put muvelet before modalis, but the
// returned aggregate must follow the member order of MenuBejegyzes, where modalis comes first. A
// modal row therefore has to spell out MenuMuvelet::Megnyit to reach the last argument.
MenuBejegyzes e(const char* felirat, const char* vezerlo, int jogKod, const char* urlap,
                MenuMuvelet muvelet = MenuMuvelet::Megnyit, bool modalis = false) {
    return {QString::fromUtf8(felirat),
            QString::fromUtf8(vezerlo),
            jogKod,
            QString::fromUtf8(urlap),
            modalis,
            muvelet};
}

QList<MenuDef> buildMenus() {
    QList<MenuDef> m;
    // Rights codes need not be unique: mnuKeziDijeloir and HianyMellLista share 56, and the 57 of
    // mnuDijElo returns on cikkt in the invoicing menu. AjTovLap names frmAjTovLista, the same
    // form that ajanlatMenuCel() gives for the choice 3 its operation stores, so the two places
    // must change together.
    m.append(
        {QStringLiteral("&Szerződések"),
         QStringLiteral("Szerződések"),
         1,
         {
             e("&Szerződés kezelés", "Modosito", 10, "frmSzerzModosito"),
             e("Flottakezelés", "mnuFlotta", 11, "FrmFlotta"),
             e("Gépjármű törzs", "mnuGepjarmu", 12, "FrmGepj"),
             // The two premium-notice entries are crossed on purpose.
             e("Díjelőírás", "mnuKeziDijeloir", 56, "FrmKeziDijeloir"),
             e("KéziDíjelőírás", "mnuDijElo", 57, "FrmDijeloiras"),
             e("&Zöldkártya kiadás", "ZoldkKiad", 14, "frmZoldKartyaKiad"),
             e("Ajánlat&továbbítólap", "AjTovLap", 16, "frmAjTovLista", MenuMuvelet::AjanlatTovabbitolap),
             e("&Állománylista nyomtatás", "ÁllListNyomt", 216, "Állománylista"),
             e("Állomány lista betöltése", "mnuAllLoad", 64, "FrmAllomany"),
             e("Állományaktualizálás", "mnuAllAktu", 65, "frmAllaktualiz"),
             e("Hiányzó mellékletek listázása", "HianyMellLista", 56, "frmHianyzoMellekletek"),
             e("Biztosítási feltételek", "BiztFelt", 76, "frmBiztFeltetelek"),
         }});
    m.append({QStringLiteral("&Törzsadatok"),
              QStringLiteral("Ügyfelek"),
              2,
              {
                  e("&Ügyfélkezelés", "ÜgyfMódosító", 19, "frmUjUgyfelModosito"),
                  e("Ügyfél&pártalanító", "Ugyfelpartalanito", 20, "frmUgyfelPartalanito"),
                  e("&Módozat és jut.kulcs kezelés", "ModRögz", 45, "frmMódozatRögz"),
                  e("&Biztosítók kezelése", "BRögz", 48, "BiztRögz"),
                  e("Ü&zletkötők kezelése", "ÜkMódosítás", 22, "ÜkMódosít"),
                  e("Értékesítési csoportok", "mnuCsoportok", 69, "frmCsoportok"),
                  e("MLM", "MLM", 66, "FrmMLM"),
              }});
    // Code 30 stands on three entries here (mnuJutEll, Zaras and JutEll) and on toolbar button 9,
    // so the one right covers them all. lstJutEllTavrin has code 0, which gives it an empty tag
    // and keeps it out of the rights catalogue.
    m.append({QStringLiteral("&Jutalékok"),
              QStringLiteral("Jutalékok"),
              4,
              {
                  e("&Papíralapú jutalékok &rögzítése", "JutRögz", 23, "Jutalékrögzítés"),
                  e("&Elektronikus jutalékok", "FloppJut", 24, "Floppysjutalékok"),
                  e("Jutalék betöltés és ellenőrzés", "mnuJutEll", 30, "frmJutEll"),
                  e("Jutalék ellenörző", "lstJutEllTavrin", 0, "frmJutEllTavrin"),
                  e("Kötési jutalékok", "mnuKotesiJut", 70, "fraKotesiJutalekok"),
                  e("Intervenció", "Intervencio", 62, "FrmIntervencio"),
                  e("F&elüljutalék beállítása", "FelulJut", 25, "frmFelüljutalék"),
                  e("F&olyószámla kezelés", "FszlaKez", 26, "Folyószámlamegtekintő"),
                  e("Jutalék&keresés kötvényre", "JutKer", 27, "JutKerKtv"),
                  e("Jutalék&keresés kötvényre (új)", "MNUJutKerKtvUj", 28, "JutKerKtvUj"),
                  e("&Jutalékkorrekció könyvelése kötvényre", "JutKönyvKtvre", 29, "JutKtvreTeljes"),
                  e("&Zárás", "Zaras", 30, "Zárás"),
                  e("Számla és jutalékfeldolgozás", "mnuSzlaFeldolgozas", 31, "frmSzlaFeldolg"),
                  e("Jutalék &nélküli szerződések", "JutNelkSzerzek", 32, "JutalekNelkuliSzerzodesek"),
                  e("Jutalékellenörzés", "JutEll", 30, "frmJutalekEllenorzes"),
              }});
    m.append({QStringLiteral("Ö&rökítések"),
              QStringLiteral("Örök"),
              5,
              {
                  e("&Teljes üzletkötői állomány örökítése", "mnuTeljesAllOrok", 33, "frmOrokites"),
                  e("&Új rögzítése", "Újörökítés", 34, "ÖrökRögz"),
                  e("Állapot &módosítás", "ÖrökítésMódosítás", 35, "ÖrökMódosít"),
                  e("&Listázás", "ÖrökítésListázás", 36, "ÖrökLista"),
              }});
    m.append({QStringLiteral("&Nyomtatványok"),
              QStringLiteral("Nyomtatv"),
              6,
              {
                  e("Nyomtatvány&típus definiálás", "NyomTipDef", 37, "NyomtTip"),
                  e("&Bevételezés", "NyomtBev", 38, "NyomtBevét"),
                  e("&Kiadás", "NyKiad", 39, "NyomtKiad"),
                  e("&Csekkek nyomtatása", "CsekNyomt", 40, "frmCsekkKiadas"),
                  e("&Listázás", "NyomtList", 41, "NyomtListázás"),
                  e("Állapot&módosítás", "NyAllMod", 42, "NyomtAllModosit"),
              }});
    m.append({QStringLiteral("Szá&mlázás"),
              QStringLiteral("Szla"),
              7,
              {
                  e("&Cikktörzs karbantartás", "cikkt", 57, "FrmCikkSzolg"),
                  e("Számla&karbantartás", "szlakarb", 58, "FrmSzla"),
                  e("&Számlázás", "szamlazas", 59, "FrmInvoice"),
              }});
    // Menu codes are identifiers, not positions: this is the seventh menu, yet its code is 61, and
    // its entries are not numbered in sequence either.
    m.append({QStringLiteral("St&atisztikák"),
              QStringLiteral("Stat"),
              61,
              {
                  e("Állománylista", "mnuAllList", 17, "frmAllListaParameterek_Uj"),
                  e("Adott ü&gyfél szerződései", "UgyfSzerz", 18, "frmUgyfelSzerzodesei"),
                  e("Ügyfelek listázása", "mnuUgyfellistaszurt", 67, "frmUgyfellista_szurt"),
                  e("Üzletkötők listázása", "mnuUzletkotolista", 68, "frmUkLista"),
                  e("Esedékességi lista", "EsedLista", 60, "frmEsedekessegiLista"),
                  e("Grafikonok", "mnuGrafikonok", 71, "frmStatisztika"),
              }});
    // The menu itself has code 0, so its coded entries have no parent in the catalogue and are
    // listed there as top-level "A" entries. Grant is the one modal row of the drop-down menus.
    // The CRM row also has code 0, so its tag says nothing about who may use it; that condition
    // belongs to the Crm operation.
    m.append({QStringLiteral("&Egyebek"),
              QStringLiteral("BeállításokMNU"),
              0,
              {
                  e("&Jelszó változtatás", "jelszovalt", 43, "JelszoValtFrm"),
                  e("&Banki pénzek összevezetése", "BankiOsszevezetes", 44, "frmBankiOsszevezetes"),
                  e("Visszautalás", "mnuVisszautal", 74, "frmVisszautalas"),
                  e("Befolyt pénzek feldolgozása", "mnuUtalas", 75, "frmUtalas"),
                  e("Új bank kezelés", "mnuBankKezeles", 44, "frmElsodijakBankiKezelese"),
                  e("&Dokumentumtípusok karbantartása", "mnuDokTipus", 46, "frmDokumentumTipusok"),
                  e("&Mellékletek karbantartása", "MellKarbTart", 47, "Melleklet"),
                  e("&Finanszírozók", "Finanszirozok", 49, "FinanszRögz"),
                  e("&Szótártörzs", "mnuSzotar", 51, "FrmSzotar"),
                  e("&Cég adatok", "mnuCeg", 52, "FrmCeg"),
                  e("&Beállítások", "Beállítások1", 53, "Beállítások"),
                  e("&PSZÁF jelentés", "PSZAFjel", 54, "frmPSZAFjelentes"),
                  e("Jog", "Grant", 55, "FrmGrant", MenuMuvelet::Megnyit, true),
                  e("Exportálás", "ExportDatabase", 73, "frmAdatbazisExport"),
                  e("Brokka fájl betöltése", "mnuBrokka", 72, "frmBrokkaBetolt"),
                  e("CRM", "mnnuCRM", 0, "frmCRM", MenuMuvelet::Crm),
              }});
    return m;
}

// Only DokuScan carries a rights code. Its form name stays empty because szkennelesMenuUrlap()
// supplies it from the scanning choice.
QList<MenuBejegyzes> buildBarCommands() {
    return {
        // The window depends on the scanning choice at the time of the click.
        e("S&zkennelés", "DokuScan", 9, "", MenuMuvelet::Szkenneles),
        e("Adatbázis mentés", "bkp", 0, "frmBackup", MenuMuvelet::Megnyit, true),
        e("Kilépés", "Kilépés", 0, "", MenuMuvelet::Kilepes),
    };
}

QList<EszkoztarGomb> buildButtons() {
    struct Action {
        const char* szoveg;
        int jogKod;
        const char* urlap;
        GombMuvelet muvelet;
    };
    // The order of the rows decides the button numbers, so inserting a row renumbers the buttons
    // after it. An empty form name marks a button whose operation finds its own target. "Banki
    // összevezetés" opens the form of the menu entry "Új bank kezelés", not that of "Banki pénzek
    // összevezetése".
    const Action actions[] = {
        {"Szerződések", 10, "frmSzerzModosito", GombMuvelet::Megnyit},
        {"Ügyfél", 19, "frmUjUgyfelModosito", GombMuvelet::Megnyit},
        {"Elektronikus jutalék betöltés", 24, "Floppysjutalékok", GombMuvelet::Megnyit},
        {"Banki összevezetés", 44, "frmElsodijakBankiKezelese", GombMuvelet::Megnyit},
        {"Zárás", 30, "Zárás", GombMuvelet::Megnyit},
        {"Ajánlattovábbítás", 16, "", GombMuvelet::Ajanlattovabbitas},
        {"Szkennelés", 9, "", GombMuvelet::Szkenneles},
        {"Nyomtatvány bevételezés", 38, "NyomtBevét", GombMuvelet::Megnyit},
        {"Kilépés", 0, "", GombMuvelet::Kilepes},
        {"Dokumentumok letöltése", 44, "", GombMuvelet::DokumentumLetoltes},
    };
    QList<EszkoztarGomb> out;
    int n = 1;
    // Each action takes two numbers, its own and that of the separator after it, so the row with
    // index i becomes button 2i + 1. The ten rows give buttons 1 to 20: the download row, index 9,
    // is button 19, and the bar ends with separator 20.
    for (const Action& a : actions) {
        out.append({n++, QString::fromUtf8(a.szoveg), a.jogKod, QString::fromUtf8(a.urlap), a.muvelet});
        out.append({n++, QString(), 0, QString(), GombMuvelet::Elvalaszto});
    }
    return out;
}
}  // namespace

// Code 10 gives "[10]". The closing bracket keeps short codes distinct inside a longer text, since
// "[1]" does not occur in "[10]".
QString jogTag(int jogKod) {
    return jogKod == 0 ? QString() : QLatin1Char('[') + QString::number(jogKod) + QLatin1Char(']');
}

QString MenuBejegyzes::tag() const {
    return jogTag(jogKod);
}

QString MenuDef::tag() const {
    return jogTag(jogKod);
}

QString EszkoztarGomb::tag() const {
    return jogTag(jogKod);
}

const QList<MenuDef>& foMenuk() {
    // The local static is built on the first call and lives until the program ends, so callers may
    // keep the reference and pointers to its rows.
    static const QList<MenuDef> menus = buildMenus();
    return menus;
}

const QList<MenuBejegyzes>& savParancsok() {
    static const QList<MenuBejegyzes> commands = buildBarCommands();
    return commands;
}

// Returns a new list on every call, so a caller may change it without touching the shared tables.
QList<MenuBejegyzes> osszesMenuBejegyzes() {
    QList<MenuBejegyzes> all;
    for (const MenuDef& m : foMenuk()) all += m.bejegyzesek;
    all += savParancsok();
    return all;
}

const QList<EszkoztarGomb>& eszkoztarGombok() {
    static const QList<EszkoztarGomb> buttons = buildButtons();
    return buttons;
}

Cel ajanlatMenuCel(const QVariant& mod) {
    if (untypedEquals(mod, 1)) return {urlapok::AjanlatBiztositoValaszto, false, true};
    if (untypedEquals(mod, 2)) return {urlapok::Nyomtat, true, true};
    if (untypedEquals(mod, 3)) return {urlapok::AjanlatTovabbitoLista, false, true};
    // The default Cel has an empty form name, which means that nothing opens; its eloterbe stays
    // true but has no effect then.
    return {};
}

// Differs from the menu entry for everything except 1: choice 3 leads to the forwarding list from
// the menu but to the report from here, and a value the menu ignores still opens the report. For
// choice 2 the form is the same, but only the menu brings it to the front.
Cel ajanlatGombCel(const QVariant& mod) {
    if (untypedEquals(mod, 1)) return {urlapok::AjanlatBiztositoValaszto, false, true};
    return {urlapok::Nyomtat, true, false};
}

QString szkennelesMenuUrlap(const QVariant& mod) {
    if (untypedEquals(mod, 1)) return urlapok::Szkenneles;
    if (untypedEquals(mod, 2) || untypedEquals(mod, 3) || untypedEquals(mod, 4))
        return urlapok::SzkennelesTobbOldal;
    // The empty name tells the caller to open nothing, so it must be checked before a window is
    // requested.
    return {};
}

// Has no empty result: a choice of 5 opens nothing from the menu but gives the multi-page form
// here.
QString szkennelesGombUrlap(const QVariant& mod) {
    return untypedEquals(mod, 1) ? urlapok::Szkenneles : urlapok::SzkennelesTobbOldal;
}

namespace {
// Removes every mark, not just the first, because a caption can hold two: "&Papíralapú jutalékok
// &rögzítése" becomes "Papíralapú jutalékok rögzítése".
QString catalogueLabel(const QString& caption) {
    QString label = caption;
    label.remove(QLatin1Char('&'));
    return label;
}
}  // namespace

// Lists menus first, then bar commands, then buttons, without merging equal codes. Code 10 appears
// as "Szerződés kezelés" under menu 1 and again as the top-level button label "Szerződések", so a
// consumer that needs one row per code must choose between them.
QList<JogBejegyzes> menuJogBejegyzesek() {
    QList<JogBejegyzes> out;
    const QString top = QStringLiteral("A");
    const QString entry = QStringLiteral("M");
    for (const MenuDef& menu : foMenuk()) {
        // The empty text for code 0 serves twice below: it suppresses the menu's own row and makes
        // its entries top-level. Menu 1 yields a row "1" of kind "A", then "10" with parent "1"
        // and kind "M".
        const QString menuCode = menu.jogKod ? QString::number(menu.jogKod) : QString();
        if (!menuCode.isEmpty()) out << JogBejegyzes{menuCode, catalogueLabel(menu.felirat), QString(), top};
        for (const MenuBejegyzes& e : menu.bejegyzesek)
            if (e.jogKod)
                out << JogBejegyzes{QString::number(e.jogKod), catalogueLabel(e.felirat), menuCode,
                                    menuCode.isEmpty() ? top : entry};
    }
    for (const MenuBejegyzes& e : savParancsok())
        if (e.jogKod)
            out << JogBejegyzes{QString::number(e.jogKod), catalogueLabel(e.felirat), QString(), top};
    // The code test also drops the separators and the exit button, which have code 0. Button texts
    // contain no access-key marks, so they are used unchanged.
    for (const EszkoztarGomb& g : eszkoztarGombok())
        if (g.jogKod) out << JogBejegyzes{QString::number(g.jogKod), g.szoveg, QString(), top};
    return out;
}

}  // namespace kelvora
