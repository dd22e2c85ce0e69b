#pragma once

#include "common/rules/recordeditor.h"
#include "contracts/core/contractfields.h"
#include "contracts/core/contractrecord.h"
#include "db/rowversion.h"

#include <QString>
#include <QVariant>

namespace kelvora::contracts {

// The editor modes of the contract window.
namespace mod {
inline constexpr int Nyugalom = 0;    // nothing in work: a contract may be shown, nothing edited
inline constexpr int Biztositas = 1;  // an insurance contract entered or changed
inline constexpr int Flotta = 2;      // a fleet vehicle line entered or changed
inline constexpr int Hitel = 3;       // a loan or bank contract entered or changed
inline constexpr int Szamla = 6;      // a commission-invoice row entered
inline constexpr int Archiv = 12;     // an archived version shown
// A grid filler lowers the mode by this while it fills.
inline constexpr int RacsToltes = 100;
}  // namespace mod

// The form-level state of the contract window: what every part of the window (editor, opening,
// saving, offer imports, documents) reads and writes besides the contract's own values. One member
// per variable, whatever name a part of the window gives it.
//
// The window's editor mode is the session's BetoltesFolyamatban (the shared pickers and date
// fields read it too): the window's state, made by munkamenetbol(), reads and writes that one
// value. Any other state (a check's, a test's) keeps a mode of its own.
class EditorState {
  public:
    // The contract window's state, its mode kept in the session.
    static EditorState munkamenetbol();

    // The editor mode (negative while a grid is filled).
    int mod() const;
    void setMod(int mode);
    // A mode above 0: something is in work (or an archived version is shown).
    bool munkaban() const { return mod() > 0; }
    bool racsToltes() const { return mod() < 0; }

    // A new contract (or, in mode 6, a new invoice row; in mode 2 a new fleet line) is entered:
    // UjSzerzodes, UjSzerzodesMod.
    bool UjSzerzodes = false;
    // The new contract is recorded from the selected fax document.
    bool DokumentumbolRogzites = false;
    bool FaxbolRogzites = false;
    // A save stopped without storing; the editor keeps the contract as entered: MentesMegszakitva,
    // SzerkesztoMarad.
    bool MentesMegszakitva = false;
    // A saved contract has been shown since the window was loaded.
    bool SzerzodesMegnyitva = false;
    // The key of the contract on screen (the contract picker's value); null when none.
    QVariant szerzodesKulcs;
    // The main mode of the chosen insurance mode: ModozatTipus, ModTipus.
    int ModozatTipus = 0;
    // The running share total of the agents list: KiosztandoJutalek, UzletkotoReszOsszesen.
    int KiosztandoJutalek = 0;
    // Days of the commission-free marking (installation setting 36; 0 off).
    qint32 JutalekmentesNapok = 0;
    // The archived version shown (0 the live contract): ArchivVerzioId, ArchivAzonosito.
    qint32 ArchivVerzioId = 0;
    // The contract shown as opened or last stored here (common/rules/recordeditor.h): the version
    // of its row (a change is stored only over it; -1 when none), the stored values of the columns
    // a change writes (a store refused over a version another job moved without touching them goes
    // through) and the fields as the window showed them (a store refused over a change of them is
    // read again with her typed changes kept). Its keys are the fields a change stores.
    RecordEditor szerkeszto{contractFields(), modositasMezok()};
    int VerzioListaToltesAlatt = 0;
    // Main mode and main insurer of an offer being imported; the mode list is limited to that main
    // mode: ImportModozatTipus, ModTipusSzuro.
    QString ImportModozatTipus;
    QString ImportFobiztosito;
    // The one mode the mode list is limited to while an offer loads (0 none).
    qint32 ImportModozatKod = 0;
    // The commission-invoice row a storno row being entered cancels (0 none).
    qint32 StornozottSzlaId = 0;
    // A picker copies its text into its typing box: SzemelyValasztoToltes, KiseroMezoMasolas.
    int SzemelyValasztoToltes = 0;
    // An offer is being loaded into the editor: AjanlatBetoltes, AjanlatBetoltesAlatt.
    int AjanlatBetoltes = 0;
    // The client code resolved for the first party of the last offer load: ugyfkod.
    qint32 ugyfkod = 0;
    // The "Tarifa sorszám: ..." caption of the opened contract (empty when it has no offer number).
    QString tarifaFelirat;
    // Which list the in-force-list tab shows.
    int HianyListaMod = 0;
    // The last and previous key codes typed into an agent picker.
    int UtolsoBillentyu = 0;
    int ElozoBillentyu = 0;
    // The client or document key handed to the contract documents list.
    QVariant DokumentumAzon;

    // Back to the state of a freshly loaded window (mode 0); the mode stays where it is kept.
    void alaphelyzet();

  private:
    int* modHely_ = nullptr;  // where the mode is kept; none: in sajatMod_
    int sajatMod_ = 0;
};

// Lowers the editor mode by 100 while a grid is filled and raises it again on every exit.
class GridFillGuard {
  public:
    explicit GridFillGuard(EditorState& allapot);
    ~GridFillGuard();
    GridFillGuard(const GridFillGuard&) = delete;
    GridFillGuard& operator=(const GridFillGuard&) = delete;

  private:
    EditorState& allapot_;
};

}  // namespace kelvora::contracts
