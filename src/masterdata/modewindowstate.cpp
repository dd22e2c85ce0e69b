// The mode editor's fills, loaders, window state and button actions.

#include "common/rules/actionguard.h"
#include "common/rules/legacy.h"
#include "common/rules/listexport.h"
#include "common/rules/prompt.h"
#include "common/rules/samekey.h"
#include "common/rules/session.h"
#include "common/rules/valuetext.h"
#include "common/widgets/combofill.h"
#include "common/widgets/editorturn.h"
#include "common/widgets/focusinview.h"
#include "common/widgets/formbuilder.h"
#include "common/widgets/grid.h"
#include "common/widgets/gridfill.h"
#include "common/widgets/rightsapply.h"
#include "db/connection.h"
#include "db/dberror.h"
#include "masterdata/insurercombos.h"
#include "masterdata/modelist.h"
#include "masterdata/modewindow.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

namespace kelvora::masterdata {

namespace {
const QString kCim = QStringLiteral("Módozat és jutalékkulcs kezelés");

// Runs a step under guardAction with this window's title and the given text for a failure. The
// result tells whether the step went through: saves and the deletion test it and stop on false,
// while the grid fills ignore it and let the window go on with what it has.
template <typename F>
bool probal(const QString& munka, F&& lepes) {
    return guardAction(munka, std::forward<F>(lepes), kCim);
}

// Reads a database flag as a yes or no. Null, missing and non-numeric values count as no and any
// number but zero as yes, so 1 and -1 both give true.
bool igaz(const QVariant& v) {
    return v.isValid() && !v.isNull() && legacy::isNumeric(v) && legacy::toDouble(v) != 0;
}

void jelolBe(QCheckBox* c, const QVariant& v) {
    c->setChecked(igaz(v));
}

// A list selected by position; a null or a position outside the list selects the first entry.
void poziciotValaszt(QComboBox* k, const QVariant& v) {
    // Position 0 is the fallback for whatever fails the tests below. With three entries a stored 2
    // selects the third, while 3, -1, 1.5 and null select the first.
    int p = 0;
    if (v.isValid() && !v.isNull() && legacy::isNumeric(v)) {
        const double d = legacy::toDouble(v);
        // The range is tested before the cast, so the conversion to int cannot overflow; the last
        // comparison refuses fractions.
        if (d >= 0 && d < k->count() && d == int(d)) p = int(d);
    }
    // An empty list has no entry to fall back on, so it gets -1, no selection.
    k->setCurrentIndex(k->count() > 0 ? p : -1);
}

// These lists name the record fields that fillGrid hands on for the four grids. The code below
// reads some of the same columns in another spelling, such as BiztKod and ModKod, so it counts on
// a lookup by name that ignores case.
const QStringList kBiztositoMezok = {QStringLiteral("Biztkod"), QStringLiteral("Biztneve")};
const QStringList kModozatMezok = {QStringLiteral("MODROVNEV"), QStringLiteral("MODNEVE"),
                                   QStringLiteral("MODKOD")};
const QStringList kEvMezok = {QStringLiteral("EV"), QStringLiteral("KOTES"), QStringLiteral("FENNTART"),
                              QStringLiteral("KKOTES"), QStringLiteral("KFENNTART")};
const QStringList kMlmMezok = {
    QStringLiteral("EV"),           QStringLiteral("tartamtol"),  QStringLiteral("tartamig"),
    QStringLiteral("evesdijtol"),   QStringLiteral("evesdijig"),  QStringLiteral("biztosszegtol"),
    QStringLiteral("biztosszegig"), QStringLiteral("gyakorisag"), QStringLiteral("mod"),
    QStringLiteral("faktor"),       QStringLiteral("faktorszaz")};
}  // namespace

// ---- current rows ----

bool FrmModozatRogz::vanAktualis(int racs) const {
    // The current row is the cursor of the stored result set, not the selection in the grid;
    // FGData_RowColChange keeps the two together. An empty set and a cursor before the first or
    // past the last record count as no current row.
    const db::ResultSet& r = rekordok_[racs];
    return r.recordCount() > 0 && !r.bof() && !r.eof();
}

QVariant FrmModozatRogz::aktualisErtek(int racs, const QString& mezo) const {
    // Without a current row the result is an invalid QVariant, which toInt would turn into 0.
    // Callers that need a key therefore ask vanAktualis first and pass a value of their own, -2 or
    // -1, when there is none.
    if (!vanAktualis(racs)) return {};
    return rekordok_[racs].value(mezo);
}

// Invalid when no insurer is current. The mode types offered, the check before a save and the
// visibility of the year fields depend on this value.
QVariant FrmModozatRogz::aktualisFoBiztTipus() const {
    return aktualisErtek(BiztositoRacs, QStringLiteral("tipus"));
}

bool FrmModozatRogz::mlmFulLatszik() const {
    // Decides what Uj and Modosit act on: the MLM band when this is true, the mode otherwise. A
    // hidden tab does not count, whatever index the tab widget reports.
    return SSTab1->isTabVisible(1) && SSTab1->currentIndex() == 1;
}

// ---- opening ----

void FrmModozatRogz::Form_Load() {
    // A negative state makes FGData_RowColChange and CmdB_Click return at once, so the signals
    // raised while the lists fill do not start loads of half-filled data.
    Allapot = -1;
    SSTab1->setCurrentIndex(0);
    // Without this right the tab stays hidden, mlmFulLatszik is false, and so the Uj and Modosit
    // buttons cannot reach the bands.
    SSTab1->setTabVisible(1, UserRights::munkamenetbol().has(QStringLiteral("66")));
    racsFejlecek();
    // One installation has its own names for the rate columns; elsewhere the captions from the
    // field table stay.
    if (isInstallation(munkamenet().CegKulcs, QStringLiteral("lumbrex"))) {
        LblPublikus->setText(QStringLiteral("kezdő"));
        LblModozatonkenti->setText(QStringLiteral("haladó"));
        LblKifizetett->setText(QStringLiteral("kezdő / haladó"));
    }
    // The item data, 0 or 1, is what EVFORD is matched with on loading and what modozatMezok reads
    // back. The list has to be filled before ModozatBetoltes selects from it.
    CmbÉvford->clear();
    CmbÉvford->addItem(QStringLiteral("Biztosítási"), 0);
    CmbÉvford->addItem(QStringLiteral("Naptári"), 1);

    // The order follows the dependence of the data: a fill takes its key from the row made current
    // by an earlier fill, insurer first, then mode, then year rows and bands. The stationery list
    // comes before ModozatBetoltes because that selects an entry in it.
    BiztositoRacsTolt();
    NyomtatvanyTipusTolt();
    ModozatRacsTolt();
    ModozatBetoltes();
    EvKulcsRacsTolt();
    EvKulcsBetoltes();
    MlmFaktorRacsTolt();
    MlmFaktorBetoltes();

    UjRekord = false;
    // The state becomes 0 before AllapotAlkalmaz, which would otherwise leave out the part that
    // sets up browsing.
    Allapot = 0;
    AllapotAlkalmaz();
}

// ---- grid fills ----

void FrmModozatRogz::fillGrid(int racs, const db::ResultSet& rekordok, const QStringList& mezok) {
    // The window keeps the result set, because the loaders, the key lookups and the record editors
    // read from it later. From here on the former rows are gone, even if filling the grid fails.
    rekordok_[racs] = rekordok;
    rekordok_[racs].moveFirst();
    // Subtracting keeps the state and makes it negative at the same time: 0 becomes -100 and
    // returns to 0, and -1 during Form_Load becomes -101 and returns to -1. Setting a fixed value
    // would lose the state that was there.
    Allapot -= 100;
    try {
        RacsToltesRekordbol(4, *FGData[racs], rekordok_[racs], mezok);
    } catch (...) {
        // The state is restored on a failure too, or the window would stay deaf to buttons and row
        // changes. The exception goes on to probal, which the fills run under.
        Allapot += 100;
        throw;
    }
    Allapot += 100;
    // The first record is current after a fill, wherever the filling left the cursor. A caller
    // that wants another row uses racsPozicional afterwards.
    rekordok_[racs].moveFirst();
}

void FrmModozatRogz::BiztositoRacsTolt() {
    // The query runs inside the guarded step and before fillGrid is entered, so a failing query
    // leaves the grid and its result set as they were.
    probal(QStringLiteral("A biztosítók betöltése közben hiba történt."),
           [this] { fillGrid(BiztositoRacs, modozatBiztositok(munkamenet().fo()), kBiztositoMezok); });
}

void FrmModozatRogz::ModozatRacsTolt() {
    // With no current insurer the query still runs, with -2 as its key, so the grid is refilled
    // and does not go on showing the former insurer's modes.
    const qint32 bizt =
        vanAktualis(BiztositoRacs) ? aktualisErtek(BiztositoRacs, QStringLiteral("BiztKod")).toInt() : -2;
    probal(QStringLiteral("A módozatok betöltése közben hiba történt."), [this, bizt] {
        fillGrid(ModozatRacs, biztositoModozatai(munkamenet().fo(), bizt), kModozatMezok);
    });
}

void FrmModozatRogz::EvKulcsRacsTolt() {
    // The mode's key is taken from the current row of the mode grid, so ModozatRacsTolt has to run
    // first when the insurer changed. As above, -2 serves when there is no mode.
    const qint32 mod =
        vanAktualis(ModozatRacs) ? aktualisErtek(ModozatRacs, QStringLiteral("ModKod")).toInt() : -2;
    probal(QStringLiteral("A tartamonkénti jutalékkulcsok betöltése közben hiba történt."),
           [this, mod] { fillGrid(EvRacs, evKulcsok(munkamenet().fo(), mod), kEvMezok); });
}

void FrmModozatRogz::MlmFaktorRacsTolt() {
    // The bands hang on the mode and not on the year row, so choosing another year row does not
    // call for this fill.
    const qint32 mod =
        vanAktualis(ModozatRacs) ? aktualisErtek(ModozatRacs, QStringLiteral("ModKod")).toInt() : -2;
    probal(QStringLiteral("Az MLM jutalékkulcsok betöltése közben hiba történt."),
           [this, mod] { fillGrid(MlmRacs, mlmSavok(munkamenet().fo(), mod), kMlmMezok); });
}

void FrmModozatRogz::NyomtatvanyTipusTolt() {
    // The list depends on the insurer alone. It is filled although AllapotAlkalmaz hides the
    // combo, because modozatMezok saves the entry selected in it.
    const qint32 bizt =
        vanAktualis(BiztositoRacs) ? aktualisErtek(BiztositoRacs, QStringLiteral("BiztKod")).toInt() : -2;
    probal(QStringLiteral("A nyomtatványtípusok betöltése közben hiba történt."), [this, bizt] {
        db::ResultSet tipusok = nyomtatvanyTipusok(munkamenet().fo(), bizt);
        KomboToltesRekordbol(tipusok, CmbNyomtatvány, QStringLiteral("AjKód"), ElsoSorMind,
                             QStringLiteral("AjNeve"));
    });
}

// ---- loaders ----

void FrmModozatRogz::ModozatBetoltes() {
    // The types offered depend on the insurer's type, so the list is refilled on each load, and
    // before MODTIP is selected below; a refill afterwards would lose the selection.
    probal(QStringLiteral("A módozattípusok betöltése közben hiba történt."), [this] {
        db::ResultSet fomodok = fomodozatok(munkamenet().fo(), aktualisFoBiztTipus());
        KomboToltesRekordbol(fomodok, CmbTípus, QStringLiteral("FőModKod"), ElsoSorNincs,
                             QStringLiteral("Megnevezés"));
    });

    // A new mode and an empty mode grid get the same blank form. modozatKezd sets UjRekord before
    // it calls this, or the fields of the current mode would stay.
    if (!vanAktualis(ModozatRacs) || UjRekord) {
        for (QLineEdit* m : {Megnevezés, RövidNév, txtAllListKodok}) m->clear();
        for (int i = 0; i < 8; ++i) Text1[i]->clear();
        for (QComboBox* k : {CmbTípus, CmbÉvford, CmbNyomtatvány}) k->setCurrentIndex(-1);
        Évfüggő->setChecked(false);
        chkLUHNkell->setChecked(false);
        TxtResp->setText(QStringLiteral("0"));
        TxtMLM->setText(QStringLiteral("0"));
        chkMegjelenit->setChecked(true);
        for (QComboBox* k : {cmbKotUtem, cmbFentUtem, cmbJutalekAlap}) k->setCurrentIndex(0);
        // Forgotten here so that a new mode, whose stationery combo has no selection, does not
        // take over the value of the mode shown before.
        betoltottNyomtatvany_ = QVariant();
        megjelenitUres_ = false;
        return;  // txtSztornotartalek keeps its text
    }

    const db::ResultSet& m = rekordok_[ModozatRacs];
    auto ertek = [&m](const char* mezo) { return m.value(QString::fromUtf8(mezo)); };
    Megnevezés->setText(generalFloatText(ertek("MODNEVE")));
    RövidNév->setText(generalFloatText(ertek("MODROVNEV")));
    komboItemDataKivalaszt(CmbTípus, ertek("MODTIP"));
    komboItemDataKivalaszt(CmbÉvford, ertek("EVFORD"));
    jelolBe(Évfüggő, ertek("MODEVF"));
    Text1[0]->setText(generalFloatText(ertek("MODJUTKPRI")));
    Text1[1]->setText(generalFloatText(ertek("MODFENPRI")));
    Text1[2]->setText(generalFloatText(ertek("KMODJUTKPRI")));
    Text1[3]->setText(generalFloatText(ertek("KMODFENPRI")));
    Text1[4]->setText(generalFloatText(ertek("MODFENK1")));
    Text1[5]->setText(generalFloatText(ertek("MODJUTKK1")));
    Text1[6]->setText(generalFloatText(ertek("MODktvszelotag")));
    Text1[7]->setText(generalFloatText(ertek("MODktvszutotag")));
    TxtResp->setText(generalFloatText(ertek("RESP")));
    TxtMLM->setText(generalFloatText(ertek("MLMOSSZ")));
    txtAllListKodok->setText(generalFloatText(ertek("BiztositoKod")));
    txtSztornotartalek->setText(generalFloatText(ertek("Sztornotartalek")));
    // These two combos are selected by position and saved by position, whereas type and
    // anniversary go by item data. Reordering their entries would change the meaning of stored
    // modes.
    poziciotValaszt(cmbKotUtem, ertek("ModKotUt"));
    poziciotValaszt(cmbFentUtem, ertek("ModFentUt"));
    cmbJutalekAlap->setCurrentIndex(jutalekAlapPozicio(ertek("MODJALPRI")));

    const QVariant kifsz = ertek("MODKIFSZ");
    // The loaded value is kept next to the combo: if no entry ends up selected for it,
    // modozatMezok writes this value back and a save does not lose it. A null is kept as 0 and
    // shown as the first entry.
    betoltottNyomtatvany_ = kifsz.isNull() || !kifsz.isValid() ? QVariant(0) : kifsz;
    if (kifsz.isNull() || !kifsz.isValid())
        CmbNyomtatvány->setCurrentIndex(CmbNyomtatvány->count() > 0 ? 0 : -1);
    else
        komboItemDataKivalaszt(CmbNyomtatvány, kifsz);
    try {
        jelolBe(chkLUHNkell, ertek("LUHNkell"));
    } catch (const db::DbError&) {
        chkLUHNkell->setChecked(false);  // a database without the column
    }

    // Stays false when the setting cannot be read, and the box below is then checked.
    bool mutat = false;
    probal(QStringLiteral("A beállítások olvasása közben hiba történt."),
           [&mutat] { mutat = modozatJelzoMutatando(munkamenet().fo()); });
    const QVariant jkp2 = ertek("ModJKP2");
    // The box shows a null as checked, so the null itself is remembered here and goes with the
    // record in modozatMezok. With the setting on, a stored 0 unchecks the box, and 1 or null
    // checks it; with the setting off it is checked whatever is stored.
    megjelenitUres_ = jkp2.isNull();
    chkMegjelenit->setChecked(!mutat || jkp2.isNull() || !jkp2.isValid() || igaz(jkp2));
}

void FrmModozatRogz::EvKulcsBetoltes() {
    // Zero rates and an empty year are the start of a new row, and also what is shown when the
    // mode has no year rows.
    if (!vanAktualis(EvRacs) || UjRekord) {
        TxtÉv->clear();
        for (QLineEdit* m : {TxtKjut, TxtKFenn, TxtKKJut, TxtKKFenn}) m->setText(QStringLiteral("0"));
        return;
    }
    const db::ResultSet& r = rekordok_[EvRacs];
    TxtÉv->setText(generalFloatText(r.value(QStringLiteral("EV"))));
    TxtKjut->setText(generalFloatText(r.value(QStringLiteral("KOTES"))));
    TxtKFenn->setText(generalFloatText(r.value(QStringLiteral("FENNTART"))));
    TxtKKJut->setText(generalFloatText(r.value(QStringLiteral("KKOTES"))));
    TxtKKFenn->setText(generalFloatText(r.value(QStringLiteral("KFENNTART"))));
}

void FrmModozatRogz::MlmFaktorBetoltes() {
    // The order matters: the loop at the end pairs these boxes by index with the column names in
    // mezok. Index 6, for example, is TxOFaktor and the column faktor. A change in one list needs
    // the same change in the other.
    const std::array<QLineEdit*, 8> szamok = {TxtMLMTartam[0],  TxtMLMTartam[1], TxtMLMÉvesdíj[0],
                                              TxtMLMÉvesdíj[1], TxtMLMBizt[0],   TxtMLMBizt[1],
                                              TxOFaktor,        TxtMLmFaktor};
    if (!vanAktualis(MlmRacs) || UjRekord) {
        TxtMLMÉv->clear();
        for (QLineEdit* m : szamok) m->setText(QStringLiteral("0"));
        // The defaults of a new band are set by position, while a listed band is matched by item
        // data further down.
        CmbMLMGyak->setCurrentIndex(kMlmGyakorisagMind);
        CmbMLMMód->setCurrentIndex(kMlmModEgyszeri);
        return;
    }
    const db::ResultSet& r = rekordok_[MlmRacs];
    TxtMLMÉv->setText(generalFloatText(r.value(QStringLiteral("ev"))));
    const QStringList mezok = {QStringLiteral("tartamtol"),     QStringLiteral("tartamig"),
                               QStringLiteral("evesdijtol"),    QStringLiteral("evesdijig"),
                               QStringLiteral("biztosszegtol"), QStringLiteral("biztosszegig"),
                               QStringLiteral("faktor"),        QStringLiteral("faktorszaz")};
    for (int i = 0; i < 8; ++i) szamok[i]->setText(generalFloatText(r.value(mezok[i])));
    komboItemDataKivalaszt(CmbMLMGyak, r.value(QStringLiteral("gyakorisag")));
    komboItemDataKivalaszt(CmbMLMMód, r.value(QStringLiteral("mod")));
}

// ---- state ----

void FrmModozatRogz::AllapotAlkalmaz() {
    // Runs first and in every state; what follows adjusts its result for browsing. During a change
    // the rights and the state alone decide, and the visibility set while browsing stays.
    VezerloJogAlkalmaz(this, Allapot);
    if (Allapot != 0) return;

    // The anniversary, the year-dependence box and two of the maintenance rates are shown for
    // insurers whose type is not 1. With no insurer chosen they are hidden as well.
    const bool evfordMutat = vanAktualis(BiztositoRacs) && !ugyanazAzErtek(aktualisFoBiztTipus(), 1);
    for (QWidget* w : std::initializer_list<QWidget*>{CmbÉvford, LblÉvford, Évfüggő, Text1[1], Text1[3]})
        w->setVisible(evfordMutat);
    // Hidden but still in use: ModozatBetoltes fills these controls and modozatMezok reads the
    // combo and TxtResp, so their values pass through a save unseen.
    for (QWidget* w : std::initializer_list<QWidget*>{CmbNyomtatvány, TxtResp, LblResp}) w->hide();

    // Without a mode there is nothing to change and nothing for a year row to belong to. Uj is
    // left as the rights set it, since a first mode needs just an insurer.
    if (!vanAktualis(ModozatRacs)) {
        for (int i : {Modosit, EvUj, EvModosit, EvTorles}) CmdB[i]->setEnabled(false);
        return;
    }
    const QVariant evfuggo = aktualisErtek(ModozatRacs, QStringLiteral("MODEVFUGGO"));
    // A null or missing MODEVFUGGO counts as year-dependent. The year buttons are turned off when
    // the stored value is no and the box is unchecked too; a stored 0 with the box checked goes on
    // to the lines below.
    const bool taroltEvfuggo = evfuggo.isNull() || !evfuggo.isValid() || igaz(evfuggo);
    if (!taroltEvfuggo && !Évfüggő->isChecked()) {
        for (int i : {EvUj, EvModosit, EvTorles}) CmdB[i]->setEnabled(false);
        return;
    }
    CmdB[EvUj]->setEnabled(true);
    // A first year row can be added to an empty list, but changing and deleting need a row.
    const bool vanSor = rekordok_[EvRacs].recordCount() > 0;
    CmdB[EvModosit]->setEnabled(vanSor);
    CmdB[EvTorles]->setEnabled(vanSor);
}

void FrmModozatRogz::FGData_RowColChange(int racs) {
    // Fills move the grid's row as well; they make the state negative, and those moves must not
    // start a reload.
    if (Allapot < 0) return;
    db::ResultSet& r = rekordok_[racs];
    // Grid rows include the fixed header rows and records count from 0: with one fixed row, grid
    // row 3 is record 2. A header row gives a negative number and is dropped by the next test, as
    // is a row beyond the records.
    const int rekord = FGData[racs]->row() - FGData[racs]->fixedRows();
    if (rekord < 0 || rekord >= r.recordCount()) return;
    if (rekord == r.position()) return;  // the same row: only the column moved
    // The cursor moves before racsValtas, because the loaders and fills called there read the
    // current record and not the grid.
    r.moveTo(rekord);
    racsValtas(racs);
}

void FrmModozatRogz::racsValtas(int racs) {
    // Reloads what hangs on the changed row, from the top down: an insurer brings new modes, year
    // rows and bands, a mode brings new year rows and bands, and a year row or a band just fills
    // its own fields. A fill must precede the loader of the same grid, or the fields would show a
    // record of the old list.
    switch (racs) {
        case BiztositoRacs:
            ModozatRacsTolt();
            NyomtatvanyTipusTolt();
            ModozatBetoltes();
            EvKulcsRacsTolt();
            EvKulcsBetoltes();
            MlmFaktorRacsTolt();
            MlmFaktorBetoltes();
            break;
        case ModozatRacs:
            ModozatBetoltes();
            EvKulcsRacsTolt();
            EvKulcsBetoltes();
            MlmFaktorRacsTolt();
            MlmFaktorBetoltes();
            break;
        case EvRacs:
            EvKulcsBetoltes();
            break;
        case MlmRacs:
            MlmFaktorBetoltes();
            break;
        default:
            break;
    }
    // The buttons depend on the rows and on the Évfüggő box just loaded, so they are set last.
    AllapotAlkalmaz();
}

// After a save: the row whose field equals the value becomes current in the grid and its result
// set (when found), and the window shows it as when the user chooses it.
void FrmModozatRogz::racsPozicional(int racs, const QString& mezo, qint32 ertek) {
    // Expects a state of 0 or above. In a negative state the row-change handler would ignore the
    // move, and neither the cursor nor the fields would follow the grid.
    db::ResultSet& r = rekordok_[racs];
    for (int i = 0; i < r.recordCount(); ++i)
        if (ugyanazAzErtek(r.at(i, mezo), ertek)) {
            // Moving the grid to another row raises the row change, and that handler moves the
            // cursor and reloads, so returning here avoids loading twice. With one fixed row,
            // record 4 becomes grid row 5. If the wanted row is already current, no row change
            // comes, so the loop ends and racsValtas is called directly.
            if (i != r.position()) {
                FGData[racs]->setRow(FGData[racs]->fixedRows() + i);  // the row change shows it
                FGData[racs]->setColSel(FGData[racs]->cols() - 1);
                return;
            }
            break;
        }
    // Also reached when no row matches. The current row, the first one after a fill, is then
    // shown, so a caller that must have the exact row compares its key afterwards.
    racsValtas(racs);
}

// ---- fields as records ----

ModozatAdat FrmModozatRogz::modozatMezok() const {
    ModozatAdat a;
    a.megnevezes = Megnevezés->text();
    a.rovidNev = RövidNév->text();
    a.tipus = KomboItemDataOlvas(CmbTípus);
    a.evfordulo = KomboItemDataOlvas(CmbÉvford);
    a.evfuggo = Évfüggő->isChecked();
    // Boxes 0 to 5 are the rates and keep their index in jutalek; 6 and 7 are the parts put before
    // and after the proposal number.
    for (int i = 0; i < 6; ++i) a.jutalek[i] = Text1[i]->text();
    a.eloTag = Text1[6]->text();
    a.utoTag = Text1[7]->text();
    a.kotUtem = cmbKotUtem->currentIndex();
    a.fentUtem = cmbFentUtem->currentIndex();
    a.jutalekAlap = cmbJutalekAlap->currentIndex();
    a.resp = TxtResp->text();
    a.mlm = TxtMLM->text();
    a.sztornotartalek = txtSztornotartalek->text();
    a.allListKodok = txtAllListKodok->text();
    a.luhn = chkLUHNkell->isChecked();
    a.megjelenit = chkMegjelenit->isChecked();
    // The remembered null belongs to the mode loaded last, so it is not passed on for a new one.
    a.megjelenitUres = !UjRekord && megjelenitUres_;
    // The stationery type is not shown: the chosen type, or the value loaded with the mode.
    a.nyomtatvany =
        CmbNyomtatvány->currentIndex() >= 0 ? CmbNyomtatvány->currentData() : betoltottNyomtatvany_;
    return a;
}

EvKulcsAdat FrmModozatRogz::evKulcsMezok() const {
    // The values are matched to the members of EvKulcsAdat by order alone, with both maintenance
    // and first-year rates as plain text. Swapping two of them would compile and store a rate in
    // the wrong column.
    return {TxtÉv->text(), TxtKjut->text(), TxtKFenn->text(), TxtKKJut->text(), TxtKKFenn->text()};
}

MlmSavAdat FrmModozatRogz::mlmMezok() const {
    MlmSavAdat a;
    a.ev = TxtMLMÉv->text();
    a.tartamtol = TxtMLMTartam[0]->text();
    a.tartamig = TxtMLMTartam[1]->text();
    a.evesdijtol = TxtMLMÉvesdíj[0]->text();
    a.evesdijig = TxtMLMÉvesdíj[1]->text();
    a.biztosszegtol = TxtMLMBizt[0]->text();
    a.biztosszegig = TxtMLMBizt[1]->text();
    a.gyakorisag = KomboItemDataOlvas(CmbMLMGyak);
    a.mod = KomboItemDataOlvas(CmbMLMMód);
    a.faktor = TxOFaktor->text();
    a.faktorszaz = TxtMLmFaktor->text();
    return a;
}

// ---- buttons ----

void FrmModozatRogz::CmdB_Click(int index) {
    // Applies to the buttons what the row-change handler applies to the grids: no action while the
    // program fills the window.
    if (Allapot < 0) return;
    switch (index) {
        case Uj:
        case Modosit: {
            if (Allapot != 0) return;
            const bool uj = index == Uj;
            // The same two buttons serve both tabs. A new band needs a mode to belong to, a
            // changed one needs a current band.
            if (mlmFulLatszik()) {
                if (uj && !vanAktualis(ModozatRacs)) {
                    showMessage(QStringLiteral("Nincs kiválasztott módozat!"), kCim, Icon::Critical);
                    return;
                }
                if (!uj && !vanAktualis(MlmRacs)) {
                    showMessage(QStringLiteral("Nincs kiválasztott MLM jutalékkulcs!"), kCim, Icon::Critical);
                    return;
                }
                mlmSavKezd(uj);
                return;
            }
            if (uj && !vanAktualis(BiztositoRacs)) {
                showMessage(QStringLiteral("Nincs kiválasztott biztosító!"), kCim, Icon::Critical);
                return;
            }
            if (!uj && !vanAktualis(ModozatRacs)) return;
            modozatKezd(uj);
            return;
        }
        case EvUj:
        case EvModosit:
            if (Allapot != 0 || !vanAktualis(ModozatRacs)) return;
            if (index == EvModosit && !vanAktualis(EvRacs)) return;
            evKulcsKezd(index == EvUj);
            return;
        case Megsem:
            if (Allapot == 0) return;
            // State and UjRekord are reset before the loaders run, since with UjRekord still true
            // they would empty the fields again. Starting a change did not move the cursors, so
            // the loaders bring back the listed values of the current rows without a query.
            Allapot = 0;
            UjRekord = false;
            ModozatBetoltes();
            EvKulcsBetoltes();
            MlmFaktorBetoltes();
            AllapotAlkalmaz();
            return;
        // The state tells which record is being changed, whichever tab is shown; while browsing
        // nothing happens.
        case Rogzites:
            if (Allapot == 1)
                modozatMentes();
            else if (Allapot == 2)
                evKulcsMentes();
            else if (Allapot == 3)
                mlmSavMentes();
            return;
        case EvTorles:
            // The button's enabled state is tested too, so a direct call of this public method
            // obeys what AllapotAlkalmaz decided.
            if (Allapot == 0 && CmdB[EvTorles]->isEnabled()) evKulcsTorles();
            return;
        default:
            return;
    }
}

// The change of the mode, its year row or its MLM band begun (a new one with its fields emptied),
// with the record's editor loaded as listed; whichever tab is shown.
void FrmModozatRogz::modozatKezd(bool uj) {
    // For a change the fields already show the current mode, so just a new one needs the loader,
    // with UjRekord set before it.
    if (uj) {
        UjRekord = true;
        ModozatBetoltes();
    }
    Allapot = 1;
    AllapotAlkalmaz();
    // Taken after the fields are in place and before the user types, because it records them as
    // the starting point of the change. The focus comes after AllapotAlkalmaz, as a disabled field
    // cannot take it.
    modozatSzerkesztoBetolt();
    Megnevezés->setFocus();
}

void FrmModozatRogz::evKulcsKezd(bool uj) {
    // The year grid keeps its cursor while the new row is typed, so Megsem can return to the row
    // that was current.
    if (uj) {
        UjRekord = true;
        EvKulcsBetoltes();
    }
    Allapot = 2;
    AllapotAlkalmaz();
    evSzerkesztoBetolt();
    TxtÉv->setFocus();
}

void FrmModozatRogz::mlmSavKezd(bool uj) {
    if (uj) {
        UjRekord = true;
        MlmFaktorBetoltes();
    }
    // State 3 is what later leads Rogzites to mlmSavMentes; the steps keep the order used for the
    // mode.
    Allapot = 3;
    AllapotAlkalmaz();
    mlmSzerkesztoBetolt();
    TxtMLMÉv->setFocus();
}

void FrmModozatRogz::modozatMentes() {
    ModozatAdat adat = modozatMezok();
    const std::optional<ModozatHiba> hiba = modozatEllenoriz(adat, aktualisFoBiztTipus());
    // The check may change the MLM value in the record it is given. The box is brought into line
    // even when the check found an error, so the user sees the value that would be stored.
    if (adat.mlm != TxtMLM->text()) TxtMLM->setText(adat.mlm);
    if (hiba) {
        if (hiba->hibaIkon)
            showMessage(hiba->uzenet, kCim, Icon::Critical);
        else
            showMessage(hiba->uzenet, programTitle(), Icon::None);
        switch (hiba->mezo) {
            case ModozatMezo::Evfordulo:
                focusField(CmbÉvford);
                break;
            case ModozatMezo::KotesiKulcs:
                focusField(Text1[0]);
                break;
            case ModozatMezo::FenntartasiKulcs:
                focusField(Text1[1]);
                break;
        }
        return;
    }
    // The keys are read from the current rows just below, and an invalid value would turn into key
    // 0.
    if (!vanAktualis(BiztositoRacs) || (!UjRekord && !vanAktualis(ModozatRacs))) return;
    // Copied because the reload step sets UjRekord to false while the save is still running. A new
    // mode passes 0 as its key, and kulcs takes the key that modozatMent returns.
    const bool uj = UjRekord;
    const qint32 bizt = aktualisErtek(BiztositoRacs, QStringLiteral("BiztKod")).toInt();
    const qint32 mod = uj ? 0 : aktualisErtek(ModozatRacs, QStringLiteral("ModKod")).toInt();
    qint32 kulcs = 0;
    StoreOutcome kimenet = StoreOutcome::Left;
    // another workstation's change since the modes were listed: asked, and on Yes the mode as it
    // stored it, in a change of it with the fields she changed put back
    if (!probal(QStringLiteral("A módozat mentése közben hiba történt."), [&] {
            kimenet = storeKeepingTyping(
                szerkeszto_, mezok_.get(),
                {.store =
                     [&] {
                         // The fields are read again at the moment of storing, so a repeated call
                         // takes what they hold then. storedBase hands over the mode as it was
                         // listed when the change began, for comparison with what is stored now.
                         kulcs = modozatMent(munkamenet().fo(), szerkeszto_.over(modozatMezok()), uj, bizt,
                                             mod, szerkeszto_.storedBase());
                     },
                 .reload =
                     [&] {
                         // Both are reset before the refill: racsPozicional works through the
                         // row-change handler, and the loaders show the listed mode just when
                         // UjRekord is false.
                         UjRekord = false;
                         Allapot = 0;
                         ModozatRacsTolt();
                         racsPozicional(ModozatRacs, QStringLiteral("ModKod"), mod);
                         // racsPozicional leaves another row current when the mode is no longer in
                         // the list, so the key is compared. False reports that there is no such
                         // mode to go on with.
                         if (!vanAktualis(ModozatRacs) ||
                             aktualisErtek(ModozatRacs, QStringLiteral("ModKod")).toInt() != mod)
                             return false;
                         // The fields now show the fresh mode, so the editor takes this as the new
                         // starting point.
                         modozatSzerkesztoBetolt();
                         return true;
                     },
                 .resume = [this] { modozatKezd(false); }},
                kCim, this);
        }))
        return;  // state 1 with the fields as typed
    // Any other outcome ends here without a refill, so the window stays in the state the callbacks
    // left it in.
    if (kimenet != StoreOutcome::Stored) return;
    UjRekord = false;
    Allapot = 0;
    // The list is read again so that it shows what was stored; a new mode is found by the key its
    // save returned.
    ModozatRacsTolt();
    racsPozicional(ModozatRacs, QStringLiteral("ModKod"), kulcs);
}

// The mode as listed: its version, its stored values of the columns a change writes and its fields
// as shown; none for a new mode.
void FrmModozatRogz::modozatSzerkesztoBetolt() {
    if (UjRekord || !vanAktualis(ModozatRacs)) {
        szerkeszto_.clear();
        return;
    }
    const db::ResultSet& m = rekordok_[ModozatRacs];
    // Version, stored values and fields must belong to the same row, so the fields have to show
    // the current mode when this is called.
    szerkeszto_.load(db::rowVersionOf(m, m.position()),
                     db::loadedValuesOf(m, m.position(), modozatOszlopok()),
                     editorValues(szerkeszto_, *mezok_));
}

void FrmModozatRogz::evKulcsMentes() {
    // The check comes before anything else, so on an error the state stays 2 and the typed values
    // remain.
    if (const auto hiba = evKulcsEllenoriz(evKulcsMezok())) {
        showMessage(*hiba, kCim, Icon::Critical);
        focusField(TxtÉv);
        return;
    }
    if (!vanAktualis(ModozatRacs)) return;
    if (!UjRekord && !vanAktualis(EvRacs)) return;
    const qint32 mod = aktualisErtek(ModozatRacs, QStringLiteral("ModKod")).toInt();
    // The AZON of the current row, or -1 when the list is empty. For a new row it is the row that
    // was current before, and UjRekord, passed with it, tells the store which case it is.
    const qint32 elozo = vanAktualis(EvRacs) ? aktualisErtek(EvRacs, QStringLiteral("AZON")).toInt() : -1;
    EvKulcsMentes eredmeny;
    StoreOutcome kimenet = StoreOutcome::Left;
    // another workstation's change of the row since the rows were listed: asked, and on Yes the row
    // as it stored it, in a change of it with the fields she changed put back
    if (!probal(QStringLiteral("A tartamonkénti jutalékkulcs mentése közben hiba történt."), [&] {
            kimenet = storeKeepingTyping(
                evSzerkeszto_, mezok_.get(),
                {.store =
                     [&] {
                         eredmeny = evKulcsMent(munkamenet().fo(), evSzerkeszto_.over(evKulcsMezok()),
                                                UjRekord, mod, elozo, evSzerkeszto_.storedBase());
                     },
                 .reload =
                     [&] {
                         // The same order as for the mode: back to browsing, refill, find the row,
                         // and go on just if that very row was found.
                         UjRekord = false;
                         Allapot = 0;
                         EvKulcsRacsTolt();
                         racsPozicional(EvRacs, QStringLiteral("AZON"), elozo);
                         if (!vanAktualis(EvRacs) ||
                             aktualisErtek(EvRacs, QStringLiteral("AZON")).toInt() != elozo)
                             return false;
                         evSzerkesztoBetolt();
                         return true;
                     },
                 .resume = [this] { evKulcsKezd(false); }},
                kCim, this);
        }))
        return;  // state 2 with the fields as typed
    if (kimenet != StoreOutcome::Stored) return;
    UjRekord = false;
    Allapot = 0;
    EvKulcsRacsTolt();
    // After an insert the new row's AZON is used, otherwise the row that was current. If 40 was
    // current and the insert returned 57, the list stands on 57; without an insert it returns to
    // 40.
    racsPozicional(EvRacs, QStringLiteral("AZON"), eredmeny.beszuras ? eredmeny.azon : elozo);
}

// The year row as listed: its version, its stored values of the columns its store writes and its
// fields as shown; none for a new row.
void FrmModozatRogz::evSzerkesztoBetolt() {
    if (UjRekord || !vanAktualis(EvRacs)) {
        evSzerkeszto_.clear();
        return;
    }
    const db::ResultSet& r = rekordok_[EvRacs];
    // Unlike for the mode, the record is handed over whole, with its position, instead of a
    // version and a chosen set of columns.
    evSzerkeszto_.load(r, r.position(), editorValues(evSzerkeszto_, *mezok_));
}

void FrmModozatRogz::mlmSavMentes() {
    if (!vanAktualis(ModozatRacs)) return;
    // The same test as in CmdB_Click, repeated because the keys below are read from the current
    // band.
    if (!UjRekord && !vanAktualis(MlmRacs)) {
        showMessage(QStringLiteral("Nincs kiválasztott MLM jutalékkulcs!"), kCim, Icon::Critical);
        return;
    }
    const qint32 mod = aktualisErtek(ModozatRacs, QStringLiteral("ModKod")).toInt();
    // -1 when the mode has no band yet, which can happen just for a new one because of the test
    // above.
    const qint32 elozo = vanAktualis(MlmRacs) ? aktualisErtek(MlmRacs, QStringLiteral("id")).toInt() : -1;
    qint32 id = 0;
    StoreOutcome kimenet = StoreOutcome::Left;
    // another workstation's change of the band since the bands were listed: asked, and on Yes the
    // band as it stored it, in a change of it with the fields she changed put back
    if (!probal(QStringLiteral("Az MLM jutalékkulcs mentése közben hiba történt."), [&] {
            kimenet = storeKeepingTyping(
                mlmSzerkeszto_, mezok_.get(),
                {.store =
                     [&] {
                         id = mlmSavMent(munkamenet().fo(), mlmSzerkeszto_.over(mlmMezok()), UjRekord, mod,
                                         elozo, mlmSzerkeszto_.storedBase());
                     },
                 .reload =
                     [&] {
                         UjRekord = false;
                         Allapot = 0;
                         MlmFaktorRacsTolt();
                         racsPozicional(MlmRacs, QStringLiteral("id"), elozo);
                         // When the band is gone from the list, the first band or none is current,
                         // and the typed values must not be put onto that one.
                         if (!vanAktualis(MlmRacs) ||
                             aktualisErtek(MlmRacs, QStringLiteral("id")).toInt() != elozo)
                             return false;
                         mlmSzerkesztoBetolt();
                         return true;
                     },
                 .resume = [this] { mlmSavKezd(false); }},
                kCim, this);
        }))
        return;  // state 3 with the fields as typed
    if (kimenet != StoreOutcome::Stored) return;
    UjRekord = false;
    Allapot = 0;
    MlmFaktorRacsTolt();
    // mlmSavMent returns the band's id for an insert and a change alike, so one lookup serves
    // both.
    racsPozicional(MlmRacs, QStringLiteral("id"), id);
}

// The MLM band as listed, as the year row above.
void FrmModozatRogz::mlmSzerkesztoBetolt() {
    // A new band has no listed version to compare with; clearing also drops what an earlier change
    // left in the editor.
    if (UjRekord || !vanAktualis(MlmRacs)) {
        mlmSzerkeszto_.clear();
        return;
    }
    const db::ResultSet& r = rekordok_[MlmRacs];
    mlmSzerkeszto_.load(r, r.position(), editorValues(mlmSzerkeszto_, *mezok_));
}

void FrmModozatRogz::evKulcsTorles() {
    if (!vanAktualis(EvRacs)) return;
    // The key and the year are read before the question, so the row that is named in it is the row
    // that is deleted.
    const qint32 azon = aktualisErtek(EvRacs, QStringLiteral("AZON")).toInt();
    const QString ev = generalFloatText(aktualisErtek(EvRacs, QStringLiteral("EV")));
    if (!askYesNo(QStringLiteral("Valóban törölni kell a(z) %1 éves tartam jutalékkulcsait?").arg(ev), kCim,
                  Icon::Question))
        return;
    // On No or on a failure the list and the fields stay as they are.
    if (!probal(QStringLiteral("A tartamonkénti jutalékkulcs törlése közben hiba történt."),
                [azon] { evKulcsTorol(munkamenet().fo(), azon); }))
        return;
    // The refill makes the first remaining row current, so the fields are loaded anew.
    // AllapotAlkalmaz then turns off changing and deleting if that was the last row.
    EvKulcsRacsTolt();
    EvKulcsBetoltes();
    AllapotAlkalmaz();
}

void FrmModozatRogz::modozatKodEllenorzes() {
    QStringList kodok;
    // With no insurer the list stays empty and the message is still shown, built from the empty
    // list. A failed query returns instead, so an error does not look like a result.
    if (vanAktualis(BiztositoRacs)) {
        const qint32 bizt = aktualisErtek(BiztositoRacs, QStringLiteral("BiztKod")).toInt();
        if (!probal(QStringLiteral("A módozatkódok olvasása közben hiba történt."),
                    [&] { kodok = szabadModozatKodok(munkamenet().fo(), bizt); }))
            return;
    }
    showMessage(modozatKodUzenet(kodok), programTitle(), Icon::None);
}

void FrmModozatRogz::modozatLista() {
    // Works on the main connection alone and takes nothing from the window, so neither the chosen
    // insurer nor a change in progress affects the list.
    probal(QStringLiteral("A módozatlista készítése közben hiba történt."),
           [] { modozatListaKeszit(munkamenet().fo()); });
}

}  // namespace kelvora::masterdata
