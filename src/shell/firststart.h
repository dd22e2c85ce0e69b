#pragma once

#include <QString>
#include <optional>

namespace kelvora {

namespace db {
class Connection;
}

// A new database: the full schema with its starting rows, and the first program user (the
// installation's administrator, rights group 1 with every rights code). There is no built-in
// password: the user gets `jelszo`, or a random one-time password, which is returned so that the
// set-up can print it once. The user name is the workstation setting "ElsoFelhasznalo" ("admin").
QString ujAdatbazisLetrehoz(db::Connection& conn, const QString& jelszo = {});

// The embedded database the login of start mode `mod` leads to: the database of the profile the
// login window starts from when that profile names no server ("Kelvora" when it names no database
// either, or when there is no profile yet); nothing when the login leads to a server: on a
// workstation of a shared office (its settings name the shared login "KozosSqlBelepes"), when the
// profile names a server, and in mode "3" when a numbered section names one.
std::optional<QString> elsoInditasBeagyazott(const QString& mod);

// First start of the program: when the login leads to the embedded database and that database
// does not exist yet, creates it (and the profile file), and prints the administrator's one-time
// password on standard output. The password comes from KELVORA_ADMIN_PASSWORD when set
// (unattended set-up). A workstation whose login leads to a server makes nothing and prints
// nothing.
void elsoInditasEllenoriz(const QString& mod = {});

// Every rights code that the main window's menus and toolbar carry.
QStringList osszesJogKod();

}  // namespace kelvora
