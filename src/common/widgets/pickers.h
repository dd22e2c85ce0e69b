#pragma once

// The shared pickers: procedures that fill a multi-column drop-down (TobboszlopKombo) of the
// calling window with clients, agents or contracts. The calling window sets the drop-down up
// (text column, bound column) and wires its key-down signal to the procedure; afterwards it reads
// the chosen row from the drop-down. The rows themselves are built by plain functions from a
// result set, so that the layouts can be checked without a screen.

#include "common/procedures/pickerqueries.h"
#include "db/resultset.h"

#include <QString>
#include <QVariant>
#include <QVector>
#include <functional>

class QLineEdit;

namespace kelvora {

class TobboszlopKombo;
namespace db {
class Connection;
}

using KomboSorok = QVector<QVector<QVariant>>;

// ---- Column widths and list widths the pickers set ----
inline constexpr const char* kUgyfelOszlopSzelessegek = "110 pt;200 pt;0 pt;0 pt;70 pt;70 pt;70 pt";
inline constexpr double kUgyfelListaSzelesseg = 530;
inline constexpr const char* kBankUgyfelOszlopSzelessegek = "110 pt;200 pt;00 pt;00 pt;0 pt;70 pt";
inline constexpr double kBankUgyfelListaSzelesseg = 460;
inline constexpr const char* kKotvenyOszlopSzelessegek = "200 pt;40 pt;60 pt;60 pt; 0 pt";
inline constexpr double kKotvenyListaSzelesseg = 360;
// The longest search text the client pickers send.
inline constexpr int kUgyfelKeresoSzovegHossz = 50;

// ---- Rows ----
// Client search rows (D_UgyfelTallozo_csoport / _Bank): 0 name and a blank, 1 "postcode town,
// street" (when the town is not empty), 2 empty, 3 client code, 4 row number, 5 birth date, 6 end
// of mandate (yyyy.mm.dd; not in the bank layout, and empty when the result has no such column).
// Rows without a name are left out and take no row number.
KomboSorok ugyfelValasztoSorok(const db::ResultSet& rs, bool bank);
// The one client of UgyfelValasztoUzletkotoreTolt: 0 name, 1 town, 2 street, 3 code, 4 row
// number, 5 birth date, 6 end of mandate.
KomboSorok ugyfelUzletkotoreSorok(const db::ResultSet& rs);
// Agent rows by the per-user setting Kód 1 (1: by name, otherwise by visible code): 0 name or
// visible code, 1 the other of the two, 2 agent key, 3 name. Rows whose column-0 field is empty
// are left out.
KomboSorok uzletkotoSorok(const db::ResultSet& rs, int beallitas1);
// The same with the agent's title: 0 the search field and a blank, 1 by name the visible code, by
// code the name, a blank and the title (UKTITULUS), 2 agent key, 3 the name, a blank and the title.
KomboSorok uzletkotoSorokTitulussal(const db::ResultSet& rs, int beallitas1);
// Contract rows (D_Kotvenyszamok): 0 the found value, "  -  " and the mode's short name
// (installation setting 26 not 0) or name, 1 contract key, 2 start, 3 cancellation, 4 vehicle,
// each as text. Rows whose found value is empty are left out.
KomboSorok kotvenySorok(const db::ResultSet& rs, int setErtek26);

// ---- The hint of a field that searches on Ctrl+Enter ----
// A newcomer is told how the search starts: the field's empty text part shows kCtrlEnterKereses and
// its tip says what to type. Every agent, client and partner picker field that searches on
// Ctrl+Enter carries it (the drop-down, and the typing box laid over it where there is one).
inline constexpr const char* kCtrlEnterKereses = "Ctrl+Enter: keresés";
void ctrlEnterKeresesJelol(TobboszlopKombo& kombo);
void ctrlEnterKeresesJelol(QLineEdit& mezo);
// Whether the field carries the hint.
bool ctrlEnterKeresesJelolve(const TobboszlopKombo& kombo);
bool ctrlEnterKeresesJelolve(const QLineEdit& mezo);

// ---- Searches (the session's values, the main connection) ----
db::ResultSet ugyfelKereses(const QString& szoveg);      // D_UgyfelTallozo_csoport
db::ResultSet bankUgyfelKereses(const QString& szoveg);  // D_UgyfelTallozo_Bank
// The agent searches uzletkotoKereses and aktivUzletkotoKereses: common/procedures/pickerqueries.h.

// ---- The pickers ----
// Client search on Ctrl+Enter (key code 13 with shift state exactly 2); other keys do nothing.
// A search that finds nobody leaves the list and the text as they were. Database failures reach
// the caller.
void UgyfelValasztoTolt(TobboszlopKombo& kombo, qint16 keyCode, qint16 shift);
void UgyfelValasztoBankTolt(TobboszlopKombo& kombo, qint16 keyCode, qint16 shift);
// Puts the one client with the code into the drop-down and chooses it (the bound column being
// the code). A deleted client, or under the own-data restriction a client of other agents,
// leaves the drop-down unchanged.
void UgyfelValasztoUzletkotoreTolt(qint32 ugyfelKod, TobboszlopKombo& kombo);
// Agent picker: fills the list with the agents of the first applying case (own-and-subordinate
// restriction; by key; by name; by visible code); with `teljes` it also chooses the first row
// and selects the completed part of the text. Finding nobody leaves the drop-down unchanged.
// `titulussal`: the rows show each agent's name with its title (uzletkotoSorokTitulussal).
void UzletkotoValasztoTolt(TobboszlopKombo& kombo, bool teljes, qint32 kulcsAlapjan, qint32 ukKod,
                           bool titulussal = false);
// Makes an agent drop-down search as the user types: each change of the text lists the agents of
// UzletkotoValasztoTolt's first applying case for it (nobody: an empty list), the typed-prefix
// search completes from them, and the arrow of an empty list lists them for the text as it is.
// Ctrl+Enter still fills and chooses as before. A failed search is shown under `work`.
void uzletkotoValasztoElo(TobboszlopKombo& kombo,
                          const QString& work = QStringLiteral("Az üzletkötők keresése"));
// The same for a client drop-down (the search of UgyfelValasztoTolt, or of UgyfelValasztoBankTolt
// with `bank`), from the first typed character on; an empty text lists nobody.
void ugyfelValasztoElo(TobboszlopKombo& kombo, bool bank = false,
                       const QString& work = QStringLiteral("Az ügyfelek keresése"));
// A client drop-down that searches on Ctrl+Enter only, dropped down empty (its arrow, Alt+Down):
// lists the clients of its text as it is by the same search (the bank clients while `bank` says
// so), none of them chosen, so that the list shows whom Ctrl+Enter would find. A failed search is
// shown under `work`.
void ugyfelListaLenyitaskor(TobboszlopKombo& kombo, std::function<bool()> bank = {},
                            const QString& work = QStringLiteral("Az ügyfelek keresése"));
// The rows a policy-number search lists at once; the rest follow when the list is scrolled.
inline constexpr int kKotvenyElsoKepernyo = 100;
// Policy-number picker on Enter (any shift state): lists the contracts D_Kotvenyszamok finds for
// the search kind (its first screen of kKotvenyElsoKepernyo rows, the rest fetched when the list
// is scrolled to its end) and chooses the first, with BetoltesFolyamatban 0 for the moment of the choice.
// Nothing found: the list is emptied, the text stays. A failure is shown as "description
// (number)" with the critical icon. The drop-down is left unlocked.
void KotvenyszamValasztoTolt(TobboszlopKombo& kombo, qint16 keyCode, qint16 shift, qint16 keresesiMod);

}  // namespace kelvora
