#pragma once

#include <QString>

namespace kelvora {

namespace db {
class Connection;
}

// A new database: the full schema with its starting rows, and the first program user (the
// installation's administrator, rights group 1 with every rights code). There is no built-in
// password: the user gets `jelszo`, or a random one-time password, which is returned so that the
// set-up can print it once. The user name is the workstation setting "ElsoFelhasznalo" ("admin").
QString ujAdatbazisLetrehoz(db::Connection& conn, const QString& jelszo = {});

// First start of the program: when the embedded database of the default profile does not exist
// yet, creates it (and the profile file), and prints the administrator's one-time password on
// standard output. The password comes from KELVORA_ADMIN_PASSWORD when set (unattended set-up).
void elsoInditasEllenoriz();

// Every rights code that the main window's menus and toolbar carry.
QStringList osszesJogKod();

}  // namespace kelvora
