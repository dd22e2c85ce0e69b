#pragma once

// The tables of the in-force lists and the premium arrears: the loaded in-force rows (allomany),
// their import profiles (allomany_param) and code table (allomany_param_kod), the arrears items
// (d_intervencio) and their import profiles (D_intervencio_param).

#include <QString>
#include <QStringList>

namespace kelvora::insurerlists {

// The fourteen columns of D_intervencio_param, in table order: ten field pointers, then the four
// settings (names ending in "_rsz"); the columns of the arrears window's profile boxes
// (arrearsfields.h).
const QStringList& arrearsProfileColumns();

// The role on PostgreSQL as which the in-force console runs a typed statement: it reaches the
// in-force table alone. One role serves every database of a server; the schema's set-up gives it
// the in-force table of its database.
QString consoleRole();

void registerInsurerListsSchema();

}  // namespace kelvora::insurerlists
