/*
 * Runs the contract editor window: it builds the form, shows an opened contract, starts and ends
 * the entry of a new or changed one, checks it before storing and starts its prints. The shared
 * state in allapot holds the mode, the open contract's key and the entry flags, and most decisions
 * here read it. ContractOpener announces an opened contract to the handlers connected in the
 * constructor, while SzerzodesMegnyitva fills the tabs that depend on the contract. Cmm_Click
 * begins an entry and Kilép_Click ends it; after a change of mode GombAllapot has to run, so that
 * buttons and tabs match.
 */
#include "contracts/editor/contracteditor.h"
#include "contracts/editor/documentpagecommands.h"

#include "common/procedures/chequemoney.h"
#include "common/rules/actionguard.h"
#include "common/rules/dateleave.h"
#include "common/rules/legacy.h"
#include "common/rules/prompt.h"
#include "common/rules/rights.h"
#include "common/rules/session.h"
#include "common/widgets/combofill.h"
#include "common/widgets/focusinview.h"
#include "common/widgets/formbuilder.h"
#include "common/widgets/grid.h"
#include "common/widgets/lineeditstate.h"
#include "common/widgets/multicombo.h"
#include "common/widgets/pickers.h"
#include "common/widgets/rightsapply.h"
#include "common/widgets/windowclose.h"
#include "common/widgets/windowplacement.h"
#include "common/widgets/windowregistry.h"
#include "contracts/core/contractfields.h"
#include "contracts/core/newcontractdefaults.h"
#include "contracts/editor/documentspage.h"
#include "contracts/editor/editordata.h"
#include "contracts/editor/openedcontractview.h"
#include "contracts/editor/tabs/agentstab.h"
#include "contracts/editor/tabs/attachmentstab.h"
#include "contracts/editor/tabs/fleettab.h"
#include "contracts/editor/tabs/interventionstab.h"
#include "contracts/editor/tabs/invoicestab.h"
#include "contracts/opening/contractopenwindow.h"
#include "contracts/saving/contractchecks.h"
#include "db/dberror.h"
#include "db/paths.h"
#include "db/privatefiles.h"
#include "reports/invoicerequests.h"
#include "reports/reportrunner.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>

namespace kelvora::contracts {

namespace {}  // namespace

// The order matters: the form must exist before controls can be looked up by name, and FormLoad
// already uses the agents, fleet and invoice tabs. The opener and the documents page are made only
// after FormLoad, which is why GombAllapot and Kilép_Click test their pointers before using them.
frmSzerzModosito::frmSzerzModosito(QWidget* parent) : QWidget(parent) {
    setObjectName(formName());
    setWindowTitle(caption());
    urlap_ = szerzodesUrlapEpit(this);
    bekot();
    FormLoad();
    // the search row, the versions and the opening of a contract; what an opening read is shown
    // here
    ContractSearchRow row;
    row.window = this;
    row.contract = v<TobboszlopKombo>(QStringLiteral("Keresendő"));
    row.searchKind = v<QComboBox>(QStringLiteral("KerAdat"));
    row.client = v<TobboszlopKombo>(QStringLiteral("KeresettÜgyfél"));
    row.clientName = v<QLineEdit>(QStringLiteral("Text1"));
    row.versions = v<QComboBox>(QStringLiteral("CmbPrev"));
    row.title = caption();
    auto* opener = new ContractOpener(row, allapot, this);
    opener_ = opener;
    connect(opener, &ContractOpener::searchConfirmed, this, [this] { SSTab1()->setCurrentIndex(0); });
    connect(opener, &ContractOpener::versionChosen, this, [this] { GombAllapot(); });
    // Made before the handlers below are connected: Qt runs slots in the order of connection, and
    // the next handler reads the form back, so the opened contract has to be on the form by then.
    new OpenedContractView(this, opener);
    // what an opening showed is what a refused store's typed changes are kept against
    connect(opener, &ContractOpener::opened, this, [this] {
        RecordEditor& e = allapot.szerkeszto;
        // The version and the stored base are handed back as they were; only the shown values are
        // replaced, taken from the form itself.
        e.load(e.version(), e.storedBase(), mezoErtekek(rekord()));
    });
    documents_ = new DocumentsPage(*this);
    if (!documents_->offersNewLoan()) {
        // a command the installation does not offer leaves no room in the command strip
        keepRoomWhenHidden(vezerlo(QStringLiteral("Cmm(17)")), false);
        vezerlo(QStringLiteral("Cmm(17)"))->hide();
    }
    // With documents_ as the context object the connection ends when the page is destroyed. The
    // listing has a guard and a message of its own.
    connect(opener, &ContractOpener::opened, documents_, [this] {
        guardAction(
            QStringLiteral("Hiba történt a dokumentumok listázásakor."), [&] { documents_->contractShown(); },
            caption());
    });
    // the documents page's commands of the subsystems above the window
    placeDocumentPageCommands(*this);
    // Escape closes the window as its close box does; a contract typed in or changed and not stored, or
    // a fleet line or a commission-invoice row being entered, is not lost unasked when the window closes
    escBezarja(this, [this] {
        // A fleet line or an invoice row counts as unsaved by the mode alone, even when nothing
        // has been typed yet.
        const int m = allapot.mod();
        return vanRogzitetlenValtozas() || m == mod::Flotta || m == mod::Szamla;
    });
}

frmSzerzModosito::~frmSzerzModosito() = default;

// ---- the record ----

ContractRecord frmSzerzModosito::rekord() const {
    // The record is a fresh copy of the form's values at each call. Changing it does not touch the
    // screen until it goes through rekordBeallit.
    ContractRecord r;
    const FieldValues v = urlap_.form->values();
    for (auto it = v.cbegin(); it != v.cend(); ++it) r.beallit(it.key(), it.value());
    return r;
}

void frmSzerzModosito::rekordBeallit(const ContractRecord& r) {
    // Only the fields the record holds are written; the others keep what they show.
    // uresitSzerzodesMezok relies on this to spare fields.
    for (const QString& nev : r.mezok()) urlap_.form->setValue(nev, r.ertek(nev));
}

void frmSzerzModosito::uresitSzerzodesMezok() {
    // Collects an empty value for each field to be cleared and writes them in one go. Fields on
    // other tabs than the first and two pages of SSTab2, and those a new contract keeps, never
    // enter the record and so stay untouched.
    ContractRecord r;
    for (const FieldSpec& f : contractFields()) {
        if (f.place.tab != 0 && f.place.tab != page::SSTab2 + 1 && f.place.tab != page::SSTab2 + 2) continue;
        if (keptByNewContract(fieldKey(f))) continue;
        switch (f.kind) {
            case FieldKind::Text:
            case FieldKind::Date:
            case FieldKind::Number:
            case FieldKind::MultiLine:
                r.beallit(fieldKey(f), QString());
                break;
            case FieldKind::CodeCombo:
                // Emptiness is -1 for a code combo, because 0 can be a real item code, as
                // "Biztosítási" is in CmbÉvford.
                r.beallit(fieldKey(f), -1);
                break;
            case FieldKind::Picker:
                r.beallit(fieldKey(f), QVariant());
                break;
            case FieldKind::Check:
                r.beallit(fieldKey(f), 0);
                break;
            default:
                // Kinds without a case add nothing to the record, so their fields keep their
                // content.
                break;
        }
    }
    rekordBeallit(r);
}

// ---- loading ----

void frmSzerzModosito::FormLoad() {
    // Brings the window to its starting state. The state is reset before anything asks for the
    // mode, and betoltes_ is read before the steps that show, hide or fill by it. Steps that read
    // the database have separate guards, each with a message naming what was being loaded.
    Munkamenet& m = munkamenet();
    makePrivateFolder(kelvora::dataPath(QStringLiteral("Dokumentumok")));
    allapot.alaphelyzet();
    guardAction(
        QStringLiteral("Hiba történt a szerződés ablak betöltésekor."),
        [&] {
            betoltes_ = szerkesztoBetoltes(m.fo(), m.CegKulcs, m.Beallitas2, m.SetErtek16, m.SetErtek25,
                                           m.SetErtek28, m.CsakSajatAdat);
        },
        caption());
    // Copied into the shared state because GombAllapot decides from there whether the ChkJutment
    // field is shown.
    allapot.JutalekmentesNapok = betoltes_.JutalekmentesNapok;
    // the first agent takes the whole commission until told otherwise
    for (const char* c : {"Jut1", "JutF1"})
        urlap_.form->setValue(QString::fromUtf8(c), QStringLiteral("100"));
    SSTab1()->setCurrentIndex(0);
    // the fleet, vehicle and invoice tabs wait for a contract on screen
    for (int t : {4, 5, 7}) SSTab1()->setTabEnabled(t, false);
    RacsFejlecek();
    urlap_.Frame1->hide();
    guardAction(
        QStringLiteral("Hiba történt a pénznemek betöltésekor."),
        [&] {
            for (const char* c : {"CmbValuta", "CmbSzValuta", "CmbJValuta", "CmbHitelValuta"})
                KomboToltesSzotarbol(vezerlo(QString::fromUtf8(c)), QStringLiteral("5"),
                                     QStringLiteral("KOD"), 0);
        },
        caption());
    // The item data are the values and the texts are only for show: ModozatC_Click selects an
    // entry here by its number. Index -1 leaves the combo without a choice, which is different
    // from the entry with data 0.
    auto* evford = v<QComboBox>(QStringLiteral("CmbÉvford"));
    evford->clear();
    evford->addItem(QStringLiteral("Biztosítási"), 0);
    evford->addItem(QStringLiteral("Naptári"), 1);
    evford->setCurrentIndex(-1);
    auto* jutTipus = v<QComboBox>(QStringLiteral("CmbJutTípus"));
    jutTipus->clear();
    jutTipus->addItem(QStringLiteral("Jutaléklistás"), 0);
    jutTipus->addItem(QStringLiteral("Technikai jutalékos"), 1);
    jutTipus->setCurrentIndex(-1);
    // Tabs 8 and 3 exclude each other: one setting enables the first and disables the second, or
    // the reverse.
    SSTab1()->setTabEnabled(8, betoltes_.dijeloirasFul);
    SSTab1()->setTabEnabled(3, !betoltes_.dijeloirasFul);
    // the document tab's set-up that the load needs: the first search kind, the save image
    v<QComboBox>(QStringLiteral("KerAdat"))->setCurrentIndex(0);
    // The rights level decides here whether the button is seen, from level 3 up; GombAllapot
    // decides by the mode whether it can be pressed.
    vezerlo(QStringLiteral("Rögzítés"))->setVisible(m.JogSzint > 2);
    BeallitasKapcsolok();
    guardAction(
        QStringLiteral("Hiba történt a biztosítók betöltésekor."), [&] { BiztositoListaTolt(); }, caption());
    allapot.SzemelyValasztoToltes = 0;
    allapot.SzerzodesMegnyitva = false;
    auto* nyil = v<TobboszlopKombo>(QStringLiteral("cmbNyiltkozat"));
    // Column 0 is the value kept and column 1 the text shown, so the rows below carry just these
    // two.
    nyil->setColumnCount(2);
    nyil->setBoundColumn(0);
    nyil->setTextColumn(1);
    QVector<QVector<QVariant>> nyilSorok;
    for (const auto& r : betoltes_.nyilatkozatok.rows()) nyilSorok.append({r.value(0), r.value(1)});
    nyil->setRows(nyilSorok);
    for (const char* p : {"Szerződő", "Biztosított"}) {
        auto* k = v<TobboszlopKombo>(QString::fromUtf8(p));
        // Both client choosers take the same preloaded rows, read once with the rest of betoltes_.
        if (betoltes_.ugyfelElotoltes) {
            k->setRows(betoltes_.ugyfelSorok);
            k->setColumnWidths(QString::fromLatin1(kUgyfelOszlopSzelessegek));
            k->setListWidth(kUgyfelListaSzelesseg);
        } else {
            // without the preloaded clients typing searches them, and the arrow shows what it found
            ugyfelValasztoElo(*k, false, QStringLiteral("Hiba történt az ügyfelek keresésekor."));
        }
    }
    BiztositoCB_Click();
    // the offers awaiting entry are offered to the users whose tariff switch is on
    const bool bedolgozando =
        munkamenet().TarifaSzorzo != 0 && WindowRegistry::has(QStringLiteral("FrmBedolgozando"));
    vezerlo(QStringLiteral("CmdB(7)"))->setEnabled(bedolgozando);
    vezerlo(QStringLiteral("CmdB(7)"))->setVisible(bedolgozando);
    KomboToltesRekordbol(betoltes_.finanszirozok, vezerlo(QStringLiteral("Finansz")), QStringLiteral("ID"), 0,
                         QStringLiteral("FinNeve"));
    cimke(QStringLiteral("Label41"))->setText(betoltes_.sajatDijFelirat);
    KomboToltesRekordbol(betoltes_.torlesOkok, vezerlo(QStringLiteral("cmbTorlesOka")), QStringLiteral("ID"),
                         0, QStringLiteral("Megnevezes"));
    // Runs last, because it settles the state of buttons and labels that the steps above have
    // filled or switched.
    GombAllapot();
}

// Empties the agent list with the commission still to be shared out, cuts each grid back to one
// row and sets its column widths. The agents tab is refreshed at the end, after the list it shows
// has been cleared.
void frmSzerzModosito::RacsFejlecek() {
    uzletkotoLista.sorok.clear();
    allapot.KiosztandoJutalek = 0;
    struct ColumnWidths {
        const char* racs;
        std::initializer_list<int> twip;
    };
    // Widths are in twips, 1440 to the inch, so 1320 is about 0.92 inch. They go by position: the
    // first number belongs to column 0, so a column added in the middle shifts the rest. A 0 gives
    // the column no room on screen.
    const ColumnWidths sz[] = {
        {"grdUzletkotok", {2500, 1600, 1500, 2000, 1000, 1000}},
        {"grdDokumentumok(0)", {3300, 1650, 0, 0, 0}},
        {"grdDokumentumok(1)", {3300, 1650, 0, 0, 0}},
        {"FGMelléklet", {350, 3200, 0, 0, 0}},
        {"FGData(0)", {1600, 1000, 1000, 1200}},
        {"FGData(4)", {1800, 1200, 1200, 1000, 500, 900, 1000, 1000, 1800}},
        {"FGData(1)", {1200, 1600, 1200, 1200, 1000, 1000, 3000, 1000}},
        {"FGData(3)", {2000, 2000, 2000, 2000, 200, 2000}},
        {"grdDijak", {1320, 1320, 1000, 1400, 1200, 1320, 1320, 1320}},
    };
    for (const ColumnWidths& s : sz) {
        auto* r = v<Racs>(QString::fromUtf8(s.racs));
        r->setRows(1);
        int c = 0;
        for (int w : s.twip) r->setColWidthTwips(c++, w);
    }
    agents_->refresh();
}

// Applies the installation's switches from betoltes_, so it must run after that has been read.
void frmSzerzModosito::BeallitasKapcsolok() {
    const bool be = betoltes_.lizingEsFizetes;
    for (const char* c : {"txtLizingFIkezd", "txtLizingFIvege", "lblLizingFIkezd", "lblLizingFIvege"}) {
        // The names above mix fields and labels, which are looked up in different places, so each
        // name is tried in both and a miss is passed over.
        if (QWidget* w = vezerlo(QString::fromUtf8(c))) w->setVisible(be);
        if (QLabel* l = urlap_.cimkek.value(QString::fromUtf8(c))) l->setVisible(be);
    }
    // Both combos get an entry even when the switch hides them below, so a hidden one does not
    // stand without a choice.
    v<QComboBox>(QStringLiteral("cmbFizMod"))->setCurrentIndex(0);
    v<QComboBox>(QStringLiteral("cmbFizUtem"))->setCurrentIndex(1);
    for (const char* c : {"cmbFizMod", "cmbFizUtem"}) vezerlo(QString::fromUtf8(c))->setVisible(be);
    for (const char* c : {"lblFizMod", "lblFizUtem"}) cimke(QString::fromUtf8(c))->setVisible(be);
    for (const char* c : {"JutF1", "JutF2", "JutF3"})
        vezerlo(QString::fromUtf8(c))->setVisible(betoltes_.fenntartasiReszek);
    SSTab2()->setTabEnabled(2, betoltes_.erkezesiDatumokFul);
    vezerlo(QStringLiteral("chkSMSjut"))->setVisible(betoltes_.smsJutalek);
    cimke(QStringLiteral("Lbl(109)"))->setVisible(betoltes_.smsJutalek);
    vezerlo(QStringLiteral("CmdCsekk"))->setVisible(betoltes_.csekkNyomtatas);
    agentTabAllapot();
}

// Called again after the mode or the mode type may have changed, since both take part in the
// decision besides the setting.
void frmSzerzModosito::agentTabAllapot() {
    // the agents tab: by installation setting 16, and always for the mode types whose agents the
    // agents list keeps (their agent slots are hidden)
    SSTab1()->setTabEnabled(
        1, betoltes_.uzletkotokFul || (allapot.munkaban() && uzletkotokRacsban(allapot.ModozatTipus)));
}

// ---- mode markers and button states ----

void frmSzerzModosito::GombAllapot() {
    // Works from the general to the particular: the rights and mode markers are applied to the
    // whole window first, and the lines after them override single controls. An exception placed
    // before VezerloJogAlkalmaz could be undone by it.
    const int m = allapot.mod();
    VezerloJogAlkalmaz(this, m);
    // the new-loan button only where the installation offers it
    if (documents_ && !documents_->offersNewLoan()) vezerlo(QStringLiteral("Cmm(17)"))->hide();
    // the layout by mode type decides over the markers while a contract is entered
    if (m == mod::Biztositas || m == mod::Hitel) elrendezesAlkalmaz(aktualisElrendezes_);
    // The modification date is hidden when idle; Cmm_Click shows it after its own last call of
    // this method. The fleet and invoice tabs set their buttons themselves in this mode, while in
    // any other mode CmdB(8) is switched off.
    if (m == mod::Nyugalom) {
        vezerlo(QStringLiteral("TxtModDat"))->hide();
        cimke(QStringLiteral("Label16"))->hide();
        fleet_->updateButtons();
        invoices_->updateButtons();
    } else {
        vezerlo(QStringLiteral("CmdB(8)"))->setEnabled(false);
    }
    const bool archiv = m == mod::Archiv;
    cimke(QStringLiteral("Lbl(25)"))->setVisible(archiv);
    vezerlo(QStringLiteral("TxtIdőszak"))->setVisible(archiv);
    const bool jutment = allapot.JutalekmentesNapok != 0;
    cimke(QStringLiteral("Lbl(91)"))->setVisible(jutment);
    vezerlo(QStringLiteral("ChkJutment"))->setVisible(jutment);
    // prints start through the report window
    const bool jelentes = WindowRegistry::has(QStringLiteral("Nyomtat"));
    for (const char* c : {"CmdCsekk", "cmdElsoLevel", "CmdB(9)"})
        vezerlo(QString::fromUtf8(c))->setEnabled(jelentes);
    // an archived version is only looked at: it is never stored over the contract
    vezerlo(QStringLiteral("Rögzítés"))->setEnabled(m > 0 && m != mod::Archiv);
    vezerlo(QStringLiteral("Cmm(11)"))->setEnabled(WindowRegistry::has(QStringLiteral("FrmGepj")));
    // the payment search of the contract's cheque, where the bank windows are installed
    vezerlo(QStringLiteral("CmdB(3)"))->setEnabled(chequeSearchAvailable());
    agentTabAllapot();
}

// Applies one layout: visibility first, then label texts. Controls the layout does not name keep
// their state, so several partial layouts can be applied one after another.
void frmSzerzModosito::elrendezesAlkalmaz(const ModeLayout& e) {
    // what the mode type hides keeps its room: the fields beside it stay where they stood
    for (auto it = e.lathato.cbegin(); it != e.lathato.cend(); ++it) {
        // A key may name a control or a label; a name found as neither is skipped.
        QWidget* w = vezerlo(it.key());
        if (!w) w = cimke(it.key());
        if (!w) continue;
        keepRoomWhenHidden(w);
        w->setVisible(it.value());
    }
    for (auto it = e.felirat.cbegin(); it != e.felirat.cend(); ++it)
        if (QLabel* l = cimke(it.key())) l->setText(it.value());
}

// ---- insurer and mode ----

void frmSzerzModosito::BiztositoListaTolt() {
    // The mode picks which insurers are listed and, when feliratTipus is not negative, which
    // captions go with them. With no insurer found the message is shown and the combo is left as
    // it was.
    const InsurerListFilter sz = biztositoSzures(allapot.mod());
    if (sz.feliratTipus >= 0) ModozatTipusFeliratok(sz.feliratTipus);
    db::ResultSet rs = biztositoLista(munkamenet().fo(), sz.fobiztositoTipus);
    if (rs.recordCount() == 0) {
        showMessage(QStringLiteral("Először a biztosítókat/bankokat kell rögzíteni!"), caption(),
                    Icon::Critical);
        return;
    }
    KomboToltesRekordbol(rs, vezerlo(QStringLiteral("BiztositoCB")), QStringLiteral("biztkod"), 0,
                         QStringLiteral("BiztNeve"));
}

// Refills the list of modes for the chosen insurer. Without a chosen insurer it is filled for code
// 0 and without the import filter.
void frmSzerzModosito::BiztositoCB_Click() {
    if (allapot.mod() == 0) return;
    const qint32 bizt = KomboItemDataOlvas(vezerlo(QStringLiteral("BiztositoCB")));
    QString szuro;
    bool ok = false;
    const int t = allapot.ImportModozatTipus.toInt(&ok);
    // An import type narrows the list only below 201 and when it is not 0: "150" becomes the
    // filter, while "0", "201" or an empty text gives none.
    if (ok && t != 0 && t < 201) szuro = QString::number(t);
    QWidget* mod = vezerlo(QStringLiteral("ModozatC"));
    if (bizt >= 0)
        ModozatKomboTolt(bizt, mod, 0, true, 0, !allapot.UjSzerzodes, szuro, allapot.ImportModozatKod);
    else
        ModozatKomboTolt(0, mod, 0, false, 0, !allapot.UjSzerzodes, QString());
}

void frmSzerzModosito::ModozatC_Click() {
    // Follows the chosen mode. Outside loan entry a chosen mode brings its own terms, attachments
    // and layout; with no mode chosen, or for a loan, the terms are simply 1 to 40. Nothing
    // happens unless the mode number of the window is positive.
    const int m = allapot.mod();
    if (m <= 0) return;
    const qint32 M = KomboItemDataOlvas(vezerlo(QStringLiteral("ModozatC")));
    db::Connection& conn = munkamenet().fo();
    auto* tartam = v<QComboBox>(QStringLiteral("Tartam"));
    if (M > 0 && m != mod::Hitel) {
        // the mode, its years and what the attachment list matches by: one statement
        ModeChoice valasztas =
            modozatValasztas(conn, M, KomboItemDataOlvas(vezerlo(QStringLiteral("BiztositoCB"))));
        const auto& adat = valasztas.adat;
        KomboToltesRekordbol(valasztas.evek, tartam, QStringLiteral("azon"), 0, QStringLiteral("ev"));
        // Inserted after the fill so that it stands ahead of the terms read for the mode; its data
        // is 0 although it shows "1".
        tartam->insertItem(0, QStringLiteral("1"), 0);
        if (adat) {
            if (betoltes_.mellekletLista)
                attachments_->fillForMainInsurer(valasztas.fobiztosito, valasztas.mellekletTipus);
            else
                MellekletListaTolt();
        }
        // Only an insurance entry takes the anniversary kind from the mode, and only where the
        // setting asks for it. A mode without one selects -1, meaning no choice.
        if (m == mod::Biztositas && betoltes_.evforduloModozatbol && adat)
            KomboItemDataKivalaszt(vezerlo(QStringLiteral("CmbÉvford")),
                                   adat->evford.isNull() ? -1 : adat->evford.toInt());
        // When the mode's own row was not found, the terms are already refilled, but the mode type
        // and the layout stay those of the previous choice.
        if (!adat) return;
        allapot.ModozatTipus = adat->modtip;
        const ModeLayout e = modozatValasztasElrendezes(allapot.ModozatTipus, betoltes_.fenntartasiReszek);
        // Merged as well as applied: GombAllapot resets the controls and then reapplies the
        // collected layout, so one that was only applied would be lost at its next call.
        aktualisElrendezes_.egyesit(e);
        elrendezesAlkalmaz(e);
        // Has to follow the setting of ModozatTipus above, which it reads.
        agentTabAllapot();
    } else {
        // For a loan only the captions follow the chosen mode; allapot.ModozatTipus is not changed
        // here.
        if (M != -1)
            if (const auto adat = modozatAdat(conn, M)) ModozatTipusFeliratok(adat->modtip);
        tartam->clear();
        // Text and data are the same number, so the entry "15" has data 15. None is selected
        // afterwards.
        for (int i = 1; i <= 40; ++i) tartam->addItem(QString::number(i), i);
        tartam->setCurrentIndex(-1);
    }
}

// Changes captions by the given type while leaving allapot.ModozatTipus as it is. The result joins
// the collected layout so that GombAllapot can repeat it.
void frmSzerzModosito::ModozatTipusFeliratok(int T) {
    const ModeLayout e = modozatTipusFeliratok(T, allapot.mod(), allapot.ModozatTipus);
    aktualisElrendezes_.egyesit(e);
    elrendezesAlkalmaz(e);
}

// ---- attachment checklist ----

void frmSzerzModosito::MellekletListaTolt() {
    // The setting is tested here, so callers need not ask whether the installation uses the
    // checklist.
    if (betoltes_.mellekletLista) attachments_->fill();
}

// ---- contract commands and leaving ----

void frmSzerzModosito::Cmm_Click(int index) {
    // every action button gives the offer number box back, which a load leaves disabled
    vezerlo(QStringLiteral("txtSorszam"))->setEnabled(true);
    // Commands 0 and 17 start a new insurance or loan contract, 1 a change of the open one. Each
    // case sets the mode and UjSzerzodes, which the common part below relies on. Any other
    // command, or a change that cannot start, returns from inside the switch and skips that part.
    switch (index) {
        case 0:
        case 17: {
            documents_->askRecordFromFax();
            allapot.setMod(index == 0 ? mod::Biztositas : mod::Hitel);
            allapot.UjSzerzodes = true;
            uresitSzerzodesMezok();
            // The defaults come after the emptying, which would otherwise wipe them.
            UjSzerzodesAlapertek();
            uzletkotoLista.sorok.clear();
            agents_->refresh();
            // The page and the search row taken away here come back in Kilép_Click.
            SSTab2()->setTabEnabled(3, false);
            urlap_.Frame3->hide();
            urlap_.Frame1->setVisible(munkamenet().TarifaSzorzo != 0 && index == 0);
            break;
        }
        case 1: {
            // Both the flag and the key are needed. The test stands before any change of mode, so
            // a refusal leaves the window as it was.
            if (!allapot.SzerzodesMegnyitva || allapot.szerzodesKulcs.isNull()) {
                showMessage(QStringLiteral("Szerződés nincs kiválasztva!"), caption(), Icon::Critical);
                return;
            }
            // a change starts from the contract as it is stored, never from an archived version
            // left on screen
            if (opener_ && opener_->megnyitott().archivId != 0) {
                allapot.ArchivVerzioId = 0;
                allapot.setMod(mod::Nyugalom);
                opener_->openContract(allapot.szerzodesKulcs);
                // If the reopening still left an archived version on screen, the change is given
                // up, so that old values are not stored over the contract.
                if (opener_->megnyitott().archivId != 0) return;
            }
            QVariant tipus;
            guardAction(
                QStringLiteral("Hiba történt a szerződés olvasásakor."),
                [&] { tipus = szerzodesTipus(munkamenet().fo(), allapot.szerzodesKulcs); }, caption());
            // Type 3 is changed as a loan, any other as an insurance.
            allapot.setMod(tipus.toInt() == 3 ? mod::Hitel : mod::Biztositas);
            allapot.UjSzerzodes = false;
            // the search panel stays where it was (its fields wait, disabled, until the change ends)
            break;
        }
        default:
            return;
    }
    // Leftovers of an earlier import would filter the list of modes in BiztositoCB_Click.
    allapot.ImportModozatTipus.clear();
    allapot.ImportModozatKod = 0;
    // The collected layout starts empty for each entry; otherwise GombAllapot would reapply what
    // the previous contract's mode had hidden or renamed.
    aktualisElrendezes_ = ModeLayout();
    // The shown contract keeps its insurer, mode and term through the refill of their lists.
    const QVariant biztosito =
        index == 1 ? v<QComboBox>(QStringLiteral("BiztositoCB"))->currentData() : QVariant();
    const QVariant modozat =
        index == 1 ? v<QComboBox>(QStringLiteral("ModozatC"))->currentData() : QVariant();
    auto* tartam = v<QComboBox>(QStringLiteral("Tartam"));
    const QVariant tartamErtek = index == 1 ? tartam->currentData() : QVariant();
    GombAllapot();
    guardAction(
        QStringLiteral("Hiba történt a szerződés előkészítésekor."),
        [&] {
            // The lists depend on one another: the insurer decides the modes, and the mode decides
            // the terms. Each kept value is therefore looked up only after its own list has been
            // refilled, with the term last.
            BiztositoListaTolt();
            if (index == 1) {
                auto* b = v<QComboBox>(QStringLiteral("BiztositoCB"));
                // An insurer that is no longer in the list gives -1 and is not selected, and the
                // modes are then not refilled for it.
                if (const int i = b->findData(biztosito); i >= 0) {
                    b->setCurrentIndex(i);
                    BiztositoCB_Click();
                }
                auto* m = v<QComboBox>(QStringLiteral("ModozatC"));
                if (const int i = m->findData(modozat); i >= 0) m->setCurrentIndex(i);
            }
            MellekletListaTolt();
            // a new contract, an insurance or a loan, starts with the first insurer (bank) of the list
            auto* bizt = v<QComboBox>(QStringLiteral("BiztositoCB"));
            if (allapot.UjSzerzodes && (index == 0 || index == 17) && bizt->count() > 0)
                bizt->setCurrentIndex(0);
            // Called outright so that the terms and the layout are set even if selecting the mode
            // changed nothing in the combo.
            ModozatC_Click();
            // A new contract has no kept term, so the value is invalid and this is skipped. A kept
            // term that the list lacks gives index -1, an empty choice.
            if (tartamErtek.isValid()) tartam->setCurrentIndex(tartam->findData(tartamErtek));
        },
        caption());
    // The second call is needed because the layout was collected only after the first, in
    // ModozatC_Click.
    GombAllapot();
    // a change is stored with its own date, typed in the version panel; a new contract has none
    vezerlo(QStringLiteral("TxtModDat"))->setVisible(index == 1);
    cimke(QStringLiteral("Label16"))->setVisible(index == 1);
    munkaKezdetRogzit();
    // a change starts on the contract's first field, the search row it was found by still in view
    if (index == 1) focusField(firstField(SSTab1()->widget(0)), urlap_.Frame3);
}

void frmSzerzModosito::Kilép_Click() {
    // Ends an entry and returns the window to idle. Whether it was a new contract is remembered
    // first, because the flag is cleared at once and the search row below still needs the answer.
    const bool ujVolt = allapot.UjSzerzodes;
    allapot.UjSzerzodes = false;
    allapot.DokumentumbolRogzites = false;
    allapot.FaxbolRogzites = false;
    // The mode is set before GombAllapot, which reads it to decide what is shown and enabled.
    allapot.setMod(mod::Nyugalom);
    GombAllapot();
    urlap_.Frame3->show();
    SSTab2()->setTabEnabled(2, true);
    SSTab2()->setTabEnabled(3, true);
    urlap_.Frame1->hide();
    guardAction(
        QStringLiteral("Hiba történt a mellékletek betöltésekor."), [&] { MellekletListaTolt(); }, caption());
    auto* keresendo = v<TobboszlopKombo>(QStringLiteral("Keresendő"));
    // Only after a new contract, and only when the search box holds both a text and a key: the key
    // is written into the box as its text, and the list is then refilled by the search kind chosen
    // in KerAdat.
    if (ujVolt && !keresendo->text().isEmpty() && !keresendo->value().isNull()) {
        keresendo->setText(keresendo->value().toString());
        guardAction(
            QStringLiteral("Hiba történt a szerződések keresésekor."),
            [&] {
                KotvenyszamValasztoTolt(*keresendo, 13, 2,
                                        qint16(v<QComboBox>(QStringLiteral("KerAdat"))->currentIndex()));
            },
            caption());
    }
    // A button that is hidden is left alone, so this does not enable a command that is not
    // offered.
    if (vezerlo(QStringLiteral("Cmm(0)"))->isVisible()) vezerlo(QStringLiteral("Cmm(0)"))->setEnabled(true);
    // a save that kept the earlier version lists it at once
    if (opener_) opener_->VerzioListaTolt();
}

// Runs the rules for leaving a date field on a copy of its state and writes the copy back only
// when they report a change. A name added to this list has to be in the field list too, since the
// result of fieldSpec is used without a test.
void frmSzerzModosito::datumokIgazit() {
    for (const char* m : {"AlairasDatum", "LeadasDatum"}) {
        auto* e = v<QLineEdit>(QString::fromUtf8(m));
        TextFieldState state = readFieldState(*e);
        if (dateFieldLeave(state, fieldSpec(QString::fromUtf8(m))->date, allapot.mod()))
            writeFieldState(*e, state);
    }
}

// Tells whether the contract may be stored. The record is read from the form after the dates have
// been put right, so the checks see the corrected dates. A failed check also sets
// MentesMegszakitva, which is not reset here.
bool frmSzerzModosito::MentesEllenorzes() {
    // the two dates are normalised first, as their leaving would
    datumokIgazit();
    if (const auto hiba = ellenorzes(rekord(), allapot)) {
        showMessage(*hiba, caption(), Icon::Warning);
        allapot.MentesMegszakitva = true;
        return false;
    }
    return true;
}

// Takes over the opened contract's key and fills the tabs that belong to it. The flag and the key
// set here are what a change in Cmm_Click asks for. Within the tabs, each grid is filled before
// its current line is shown.
void frmSzerzModosito::SzerzodesMegnyitva(const QVariant& kulcs) {
    allapot.SzerzodesMegnyitva = true;
    allapot.szerzodesKulcs = kulcs;
    for (int t : {4, 5, 7}) SSTab1()->setTabEnabled(t, true);
    guardAction(
        QStringLiteral("Hiba történt az intervenciók betöltésekor."), [&] { interventions_->fill(); },
        caption());
    guardAction(
        QStringLiteral("Hiba történt a szerződés betöltésekor."),
        [&] {
            fleet_->fillGrid();
            fleet_->showLine();
            invoices_->fillGrid();
            invoices_->showRow();
            MellekletListaTolt();
        },
        caption());
    // Comes after the grids are filled, because in idle mode it also has the fleet and invoice
    // tabs update their buttons.
    GombAllapot();
}

// ---- prints ----

void frmSzerzModosito::CmdCsekk_Click() {
    // The request carries either an error text or a report with its key. On an error nothing is
    // printed and the focus goes back to the contract box.
    auto* k = v<TobboszlopKombo>(QStringLiteral("Keresendő"));
    const PrintRequest n = csekkNyomtatas(k->value());
    if (!n.hiba.isEmpty()) {
        showMessage(n.hiba, caption(), Icon::Critical);
        focusField(k);
        return;
    }
    openPrint(reports::keyedRequest(n.jelentes, n.kulcs));
}

void frmSzerzModosito::cmdElsoLevel_Click() {
    // Both the typed text and the chosen key are examined, but only the report code is passed on;
    // unlike the cheque, the request carries no key.
    auto* k = v<TobboszlopKombo>(QStringLiteral("Keresendő"));
    const PrintRequest n = elsoLevelNyomtatas(k->text(), k->value());
    if (!n.hiba.isEmpty()) {
        showMessage(n.hiba, caption(), Icon::Critical);
        return;
    }
    openPrint(n.jelentes);
}

void frmSzerzModosito::openPrint(int code) {
    reports::ReportRequest r;
    r.code = code;
    openPrint(r);
}

// The request is taken by value, so adding this window as the caller does not alter the one passed
// in.
void frmSzerzModosito::openPrint(reports::ReportRequest r) {
    r.caller = this;
    guardAction(
        QStringLiteral("A nyomtatási kép megnyitása nem sikerült."), [&] { reports::openReport(r); },
        caption());
}

void frmSzerzModosito::closeEvent(QCloseEvent* event) {
    // Done before the base class handles the event, while the window still stands where the user
    // left it.
    AblakHelyzetKezel(this, true, true, true, false, true);
    QWidget::closeEvent(event);
}

// Registers a factory, not a window: each creation by name makes a new editor without a parent,
// and whoever asked for it has to take ownership. It must run before the form is first requested
// by name.
void registerContractEditorWindow() {
    WindowRegistry::registerForm(frmSzerzModosito::formName(), [] { return new frmSzerzModosito; });
}

}  // namespace kelvora::contracts
