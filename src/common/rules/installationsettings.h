#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>
#include <optional>

namespace kelvora {

namespace db {
class Connection;
class ResultSet;
}  // namespace db

// One row of the installation settings (D_Set): its value (Ertek) and its two notes.
struct InstallationSetting {
    QVariant value;
    QString note;   // Megjegyzés
    QString note2;  // megj2
};

// The one reader of the installation settings that all workstations share (D_Set, by ID).
//
// The one conversion rule: a setting read as a number is its value's text under the numeric test
// of a Hungarian workstation (legacy::numericValue: blanks around, a decimal comma or point); a
// missing row, a null and a text that is not numeric give no number. A switch is on when its
// number is 1.
//
// A reader made over a connection reads each row when asked (for values a window reads when it
// opens). The settings the login reads come from atLogin(): every row read once per login.
class InstallationSettings {
  public:
    explicit InstallationSettings(db::Connection& conn);

    std::optional<InstallationSetting> row(int id) const;  // throws DbError when the read fails
    // The row of an ID that has exactly one; none for a missing or repeated ID.
    std::optional<InstallationSetting> singleRow(int id) const;
    QVariant value(int id) const;  // null when the row is missing
    QString text(int id) const;    // the value's text; empty for none
    QString note(int id) const;
    QString note2(int id) const;
    std::optional<double> number(int id) const;
    int wholeNumber(int id, int otherwise = 0) const;  // the number as a whole one, half to even
    bool isOn(int id) const;                           // the number is 1

    // The settings as the current login read them: the rows are read from the connection at the
    // first call after a login (or after forgetLogin()) and kept for the rest of the login.
    static const InstallationSettings& atLogin(db::Connection& conn);
    // A new login (or a new test session) reads them again.
    static void forgetLogin();

    // The rows of `ids` read in one statement, for one user action that asks for several of them
    // (a store reads them before its transaction); an ID not among them is read when asked.
    static InstallationSettings ofRows(db::Connection& conn, const QList<int>& ids);

    // The installation's own set-up writes a setting (kelvora-setup --setting): the row's value and
    // note, the row made when missing; its second note is kept. No window writes settings.
    static void store(db::Connection& conn, int id, const QVariant& value, const QString& note);

  private:
    InstallationSettings() = default;
    void keep(const db::ResultSet& rs);  // the rows read, the first row of each ID

    db::Connection* conn_ = nullptr;
    bool cached_ = false;
    QHash<int, InstallationSetting> rows_;
    QHash<int, int> counts_;  // rows per ID, when cached
    QList<int> only_;         // when not empty, the only IDs cached (ofRows)
};

}  // namespace kelvora
