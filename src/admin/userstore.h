#pragma once

// What the rights window reads and writes: users, rights groups, their grants, the catalogue and
// the agents who are not users yet. Every write is one transaction.

#include "admin/rightscatalogue.h"
#include "db/resultset.h"
#include "db/rowversion.h"

#include <QString>
#include <QStringList>
#include <QVector>
#include <optional>

namespace kelvora::db {
class Connection;
}

namespace kelvora::admin {

// A user as the user list shows it: a user row joined to its agent.
struct UserRow {
    int ukkod = 0;
    QString nev;    // the agent's name
    QString fneve;  // the user's display name
    QString login;  // UKUSERID
    int group = 0;  // UKJOGSZINT, the group's number n >= 1
    int csakSajat = 0;
    int ctarifa = 0;
    QString emailNev;
    QString emailCim;
    // The stored values of the columns a change writes (updateUser) as read: a statement that moved
    // the version without changing them (a login's message mark) refuses no change.
    db::LoadedValues stored;
};

struct GroupRow {
    int number = 0;  // the group row's UKJOGSZINT (negative)
    QString name;
};

// The user and the group row as the row-version guard names them.
db::VersionedRow userVersionRow(const UserRow& user);
db::VersionedRow groupVersionRow(const GroupRow& group);

// The users (UKJOGSZINT above 0) that have an agent, by their display name, each with the version
// it was read at.
QVector<db::Versioned<UserRow>> loadUsers(db::Connection& conn);
// The columns of a user a change writes (updateUser), those of the window's fields (grantfields.h).
QStringList userColumns();
// The group rows, group -1 first (UKJOGSZINT descending, then by name), each with its version.
QVector<db::Versioned<GroupRow>> loadGroups(db::Connection& conn);
// The catalogue entries marked "+", by TIPUS, then AZON.
QList<CatalogueEntry> loadCatalogue(db::Connection& conn);
// A group's granted codes that have a catalogue entry marked "+", by code.
QStringList loadGrants(db::Connection& conn, int groupNumber);

// The agents who are no user yet whose name (by name) or visible code begins with the text, by that
// field; with `activeOnly` only those who have not left.
db::ResultSet agentsWithoutUser(db::Connection& conn, const QString& text, bool byName, bool activeOnly);
// The agent picker's lines of those agents: 0 the searched field and a blank, 1 the other field
// (by name: the visible code; by code: the name, a blank and the title), 2 the agent's key, 3 the
// name, a blank and the title (the text), 4 the line's number. Agents whose searched field is
// empty are left out.
QVector<QVector<QVariant>> agentPickerRows(const db::ResultSet& agents, bool byName);

// Another user's login name (compared as the login compares it).
bool loginTaken(db::Connection& conn, const QString& login, int exceptUkkod);

struct UserFields {
    QString login;
    int group = 0;  // n >= 1
    int csakSajat = 0;
    int ctarifa = 0;
    QString emailNev;
    QString emailCim;
};
// The fields a change of `stored` saves: each field typed otherwise than it was `shown` takes the
// typed value, every other keeps its stored value (a list that could not show it changes nothing).
UserFields keptUnlessChanged(const UserRow& stored, const UserFields& shown, const UserFields& typed);

// A new user for an agent: the key and the agent are the agent's code, the password stored in its
// hashed form. Refuses a login name already taken and an agent who already is a user.
void insertUser(db::Connection& conn, int ukkod, const QString& displayName, const UserFields& f,
                const QString& password);
// The user's login, group, visibility, tariff switch and e-mail fields, over the version the user was
// read with (db::RowChanged when another workstation stored one of those columns since, nothing
// stored and nothing asked). Refuses a taken login name.
void updateUser(db::Connection& conn, const db::Versioned<UserRow>& user, const UserFields& f);
// A new password for the user, stored in its hashed form over the version read as updateUser.
void setUserPassword(db::Connection& conn, const db::Versioned<UserRow>& user, const QString& password);

// Saves a group: its name and its grants rewritten whole, in one transaction. A new group (no
// `group`) takes the next number under the groups' lock; a changed one is stored over the version it
// was read with (db::RowChanged as updateUser). Gives the group's number.
int saveGroup(db::Connection& conn, const std::optional<db::Versioned<GroupRow>>& group, const QString& name,
              const QStringList& grants);
// Deletes a group without members, and its grants. False (nothing deleted) when users are in it.
bool deleteGroup(db::Connection& conn, int number);

}  // namespace kelvora::admin
