#pragma once

#include <QString>
#include <QVariant>
#include <QVector>
#include <array>
#include <functional>
#include <optional>

namespace kelvora::db {
class Connection;
}

namespace kelvora::contracts {

// ---- The agents list of the agents tab ----

inline constexpr const char* kAllapotElo = "Élő";
inline constexpr const char* kAllapotUj = "Új";
inline constexpr const char* kAllapotModositva = "Módosítva";
inline constexpr const char* kAllapotTorolt = "Törölt";

struct AgentRow {
    QString nev;        // column 0, the agent's name as the picker shows it
    QString resz;       // column 1, the share in per cent as typed
    QString allapot;    // column 2: "Élő", "Új", "Módosítva", "Törölt"
    QString szerzodes;  // column 3, the contract's key (stored rows)
    QString sorszam;    // column 4, the stored row's number
    QVariant ukKod;     // column 5, the agent's key
    bool torolt() const { return allapot == QString::fromUtf8(kAllapotTorolt); }
};

// The grid's rows and their share total. The total shown ("A kiosztásra kerülő jutalék (alap): ")
// is the exact sum of the shares of the rows not deleted, rounded to a whole number (halves to the
// even neighbour); the limit of 100 is checked on the exact sum.
class AgentList {
  public:
    QVector<AgentRow> sorok;

    double osszeg() const;
    int osszesen() const;
    QString osszesenFelirat() const;
    // The first row of the agent that is not deleted (by name, or by key when it has one); -1.
    int keres(const QString& nev, const QVariant& ukKod = QVariant()) const;

    // Add: refuses an agent not chosen, an agent already listed, and a total above 100 (exactly
    // 100 is accepted). Returns the message shown, nothing when the row was added as "Új".
    std::optional<QString> hozzaad(const QString& nev, const QVariant& ukKod, const QString& reszSzoveg);
    // Remove the agent's row: a row added since the list was filled (and every row of a new
    // insurance contract in work) is removed, a stored row is marked "Törölt" and leaves the
    // total once. An agent not chosen is refused; an agent not listed changes nothing.
    std::optional<QString> eltavolit(const QString& nev, const QVariant& ukKod, bool ujSzerzodesMunkaban);
    // Change the agent's share: a "Törölt" row is first offered back (`visszaallit` asks); a total
    // above 100 is refused and nothing changes. "Élő" and restored rows become "Módosítva".
    std::optional<QString> modosit(const QString& nev, const QVariant& ukKod, const QString& reszSzoveg,
                                   const std::function<bool()>& visszaallit);
};

// Messages of the agents list.
QString uzletkotoNincsValasztva();  // "Először ki kell választani az üzletkötőt!"
QString uzletkotoMarListaban();     // the same agent twice
QString hozzaadasTulSzaz();         // "A jutalék %-ok összesenje nem lehet 100-nál nagyobb!"
QString modositasTulSzaz();         // "A jutalék %-ok összesenje nem lehet nagyobb mint 100!"
QString visszaallitasKerdes();      // "Visszaállítja élőre ezt a tételt?"

// ---- The three agent slots of the contract tab ----

// One slot: the agent (picker entry: column 0 shown, column 1 the other identifier, column 2 key)
// and its binding and maintenance shares.
struct AgentSlot {
    QVariant ukKod;  // null: no agent
    QString oszlop0, oszlop1;
    QString jut, jutF;
};

// The settings the agent rules read.
struct AgentSettings {
    int SetErtek16 = 1;  // 1 or 3: a client's agents are columns of the client row; 2: no defaults
    int SetErtek25 = 0;  // 1: the client's first maintenance share is taken
    QString SetErtek31 = QStringLiteral("1");  // reads 0: the first agent's defaults are "100"
    int Beallitas1 = 1;                        // 1: agents by name, else by old code
    static AgentSettings munkamenetbol();
};

// The agent's default shares written when agent `ukKod` is chosen in slot `hely` (0-2); nothing
// when setting 16 is 2. No such agent empties both shares.
std::optional<std::pair<QString, QString>> uzletkotoAlapReszek(db::Connection& conn, const QVariant& ukKod,
                                                               int hely, const AgentSettings& b);

// What choosing a policyholder brings into a new contract: the client's agents either into the
// slots or, for the mode types that keep their agents in the agents list, into the list as "Élő".
struct PolicyholderAgents {
    bool racs = false;
    std::array<AgentSlot, 3> helyek;
    AgentList lista;
    int osszesen = 0;  // the share total the window shows
};
PolicyholderAgents szerzodoUzletkotoi(db::Connection& conn, const QVariant& ugyfelKod, int modTipus,
                                      const AgentSettings& b);

}  // namespace kelvora::contracts
