#pragma once

// Policy transfers (Örökítések): recording one, the state keys of the state window, and the list
// file of the transfers handed in.

#include "common/rules/listexport.h"
#include "db/resultset.h"

#include <QDate>
#include <QString>
#include <QVariant>
#include <optional>

namespace kelvora::db {
class Connection;
}

namespace kelvora::fleets {

// ---- Entry ----

struct TransferEntry {
    QVariant client;      // UgKod; null: none chosen
    QVariant mainMode;    // FőModKod; null: none chosen
    QString policy;       // KtvSzam as typed
    QString handIn;       // the hand-in date's text
    QString plate;        // Rendszám as typed
    QVariant insurer;     // BiztKod of the chosen insurer; null: none chosen
    QString mainInsurer;  // the chosen insurer's main insurer short code
};

// Checks and records one transfer in one transaction, under the job's lock so that two
// workstations cannot record one policy number twice. Gives the refusal shown to the user, or
// nothing when the row is stored. A hand-in date that is no date raises the failure the caller
// shows; nothing is stored then.
std::optional<QString> recordTransfer(db::Connection& conn, const TransferEntry& e);

// ---- States ----

// The transfers of a client as the state window lists them, with the insurer's name as BiztNev.
db::ResultSet clientTransfers(db::Connection& conn, const QVariant& client);
// The text of a state code; an unknown code as its number, null as the empty text.
QString transferStateText(const QVariant& state);

// What a key does on the state window's list.
enum class StateKey { None, Delete, Refused, Printed, Done, Recorded };
// By the key's text, in either case ("T", "N", "Ö", "Ú"), and the Delete key.
StateKey stateKeyFor(int qtKey, const QString& text);
// The question of a key; the insurer's name goes into the refusal's question.
QString stateKeyQuestion(StateKey key, const QString& insurerName);

// The five values that address a transfer; an empty text or mode also finds a row without one.
struct TransferKey {
    QString mainInsurer;
    QString mainMode;  // the code as the list shows it
    QVariant client;
    QString policy;
    QString plate;
};
// Applies the key to every row with those values; gives how many rows changed.
int applyStateKey(db::Connection& conn, StateKey key, const TransferKey& row);

// ---- List ----

struct TransferListFilter {
    QVariant agent;  // UKKOD of the chosen agent; null: by kind
    bool dealers = false;
    QVariant mainMode;     // FőModKod; null: every main mode
    QVariant mainInsurer;  // ID of főbiztosító; null: every main insurer
    QDate from, to;
};
// The transfers handed in between the dates (both included) whose client's first agent fits.
db::ResultSet transferListRows(db::Connection& conn, const TransferListFilter& f);
// The list written as the list file "KelvoraAdatok<n>.xls" and opened; "Nincs átadandó adat." and no
// file when nothing fits. Gives the written path (empty when none).
QString writeTransferList(db::Connection& conn, const TransferListFilter& f);

// How the list window's agent picker lists agents, read from the session once at the window.
struct AgentPickContext {
    QVariant ownAgent;        // the own-data restriction's UKKOD; empty or 0: every agent
    bool byName = false;      // setting 1 = 1: found and shown by name, else by the visible code
    bool activeOnly = false;  // setting 4 = 1: agents who have not left
    bool ownOnly() const;
    static AgentPickContext munkamenetbol();
};

// The agents of the list window's picker: by name or visible code prefix, of the kind (dealers:
// ukjuttab 4, agents: other than 4), active only when asked; the own agent only under the own-data
// restriction. Rows: 0 shown, 1 other, 2 UKKOD, 3 name and title, 4 position.
QVector<QVector<QVariant>> listAgentRows(db::Connection& conn, const AgentPickContext& ctx,
                                         const QString& typed, bool dealers);
// The own agent's row alone (the own-data restriction).
QVector<QVector<QVariant>> ownAgentRows(db::Connection& conn, const AgentPickContext& ctx);
QString unknownAgentText();

}  // namespace kelvora::fleets
