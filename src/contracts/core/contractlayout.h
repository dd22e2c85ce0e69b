#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVector>

namespace kelvora::contracts {

// The layout of the contract tab by mode type, as data.
//
// A mode type is the main-mode code (MODTIP) of the chosen mode, or 0 (insurance) and 1 (loan)
// before a mode is chosen. Each range of mode types has one row of the table: which captions the
// tab shows, whether it is a vehicle mode, whether the place of risk is asked, which agent controls
// hold the contract's agents and which term list it offers. The procedures of the window turn a
// row into the visibility and captions of named controls; labels of the label array are named
// "Lbl(n)".

enum class CaptionSet { Biztositas, Hitel, Bankszamla, Valtozatlan };
// Where a contract's agents are kept: the three agent slots on the contract tab, or the agents
// list of the agents tab. The same rule decides the layout, the opening and the saving.
enum class AgentPlacement { Oldal, Racs };
// The term list: "1" then the mode's commission years, or the years 1 to 40.
enum class TermList { ModozatEvei, Evek1tol40ig };

struct ModeTypeRow {
    int tol;  // the range of mode types, inclusive
    int ig;
    const char* nev;
    CaptionSet feliratok;
    bool jarmu;         // plate, bonus-malus class and chassis number instead of the place of risk
    bool kockazatHely;  // the place of risk is asked (non-vehicle modes above 20)
    AgentPlacement uzletkotok;
    TermList tartam;
};

// The table, in order of the ranges; every whole number falls into exactly one row.
const QVector<ModeTypeRow>& modTipusTabla();
const ModeTypeRow& modTipusSor(int modTipus);

bool jarmuModTipus(int modTipus);
// The one rule for all of the window: agents in the agents list for these mode types.
bool uzletkotokRacsban(int modTipus);

// What a layout step sets: visibility and captions of named controls. Later steps override
// earlier ones, so steps are merged in the order they run.
struct ModeLayout {
    QHash<QString, bool> lathato;
    QHash<QString, QString> felirat;
    void egyesit(const ModeLayout& kesobbi);
    bool lathatoE(const QString& nev, bool alap = false) const { return lathato.value(nev, alap); }
};

// The vehicle layout by the chosen mode's main mode.
ModeLayout jarmuElrendezes(int modozatTipus);
// The layout by mode type T (ModozatTipusFeliratok), for the editor mode (the field step runs only
// above 0) and the current ModozatTipus (the vehicle part of the insurance layout).
ModeLayout modozatTipusFeliratok(int T, int szerkesztoMod, int modozatTipus);
// The agent slots and the vehicle layout after a mode is chosen (step after the term list).
// `jutalekFenntartas`: installation setting 25 at 1, which shows the maintenance shares.
ModeLayout modozatValasztasElrendezes(int modozatTipus, bool jutalekFenntartas);

// The controls the steps touch, by group (tests and the window's own checks).
QStringList uzletkotoMezok();
QStringList tipusMezok();   // the fields of the field-visibility step
QStringList tipusCimkek();  // the labels of the label-visibility step

// The insurer list of BiztositoListaTolt by editor mode: the main-insurer type it is limited to
// (0 insurers, 1 banks; -1 no limit) and the mode type it lays the tab out for (-1: none).
struct InsurerListFilter {
    int fobiztositoTipus = -1;
    int feliratTipus = -1;
};
InsurerListFilter biztositoSzures(int szerkesztoMod);

}  // namespace kelvora::contracts
