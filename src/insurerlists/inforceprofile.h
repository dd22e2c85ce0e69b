#pragma once

// The in-force import profiles (allomany_param): which insurers have one, the type names of an
// insurer, the row a load or the window shows, and the save of the profile editor.

#include <QString>
#include <QStringList>
#include <QVector>
#include <optional>

namespace kelvora::db {
class Connection;
class ResultSet;
}  // namespace kelvora::db

namespace kelvora::insurerlists {

// One profile row: each column's text (a NULL reads as the empty text), by column name.
struct InForceProfile {
    int insurer = -1;
    QString typeName;
    QStringList values;  // by field number (inForceFields() order)

    QString value(const QString& column) const;
};

// The main insurers a profile may be chosen for: tipus 0, not "PRAE", with at least one profile;
// ordered by name (columns id, biztosítóneve).
db::ResultSet insurersWithProfiles(db::Connection& conn);
// The main insurers an office may make a first profile for: tipus 0, not "PRAE", with or without
// a profile; ordered by name (columns id, biztosítóneve).
db::ResultSet profileCandidates(db::Connection& conn);
// The boxes a first profile starts from (by box index): a tab-separated text file with one heading
// line; every field column left empty for the office to map.
QStringList newProfileBoxes();

// The insurer's distinct type names, as the database gives them.
QStringList profileTypeNames(db::Connection& conn, int insurer);
// The first profile row of the insurer (and of the type name when one is given).
std::optional<InForceProfile> readInForceProfile(db::Connection& conn, int insurer,
                                                 const std::optional<QString>& typeName);

// Where the editor's boxes are saved: the insurer and the type that were open in the editor.
// Without a type shown, the insurer's rows are updated whatever their type name (an insurer with
// no profile gets an unnamed one); with a type, the rows of that type (inserted when none).
// The version of the rows a save of a target writes: the sum of their row versions and their count.
struct ProfileVersion {
    qint64 sum = 0;
    int rows = 0;
};
struct ProfileTarget {
    int insurer = -1;
    bool typeShown = false;
    QString typeName;
    // The version of the target's rows when the editor's boxes were read; none: stored as they are.
    std::optional<ProfileVersion> readVersion;
    QString insurerName;  // for the refusal's text
};
ProfileVersion readProfileVersion(db::Connection& conn, const ProfileTarget& target);
// The profile as the refusal names it.
QString profileRecord(const ProfileTarget& target);
// Saves the 34 boxes (by box index) in one transaction; the number of rows written. With a version
// read, rows another workstation stored, added or removed since refuse the save with db::RowChanged.
int saveInForceProfile(db::Connection& conn, const ProfileTarget& target, const QStringList& boxes);

}  // namespace kelvora::insurerlists
