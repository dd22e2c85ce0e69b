#pragma once

// The tables of the in-force lists and the premium arrears: the loaded in-force rows (allomany),
// their import profiles (allomany_param) and code table (allomany_param_kod), the arrears items
// (d_intervencio) and their import profiles (D_intervencio_param).

#include <QStringList>

namespace kelvora::insurerlists {

// The fourteen columns of D_intervencio_param, in table order: ten field pointers, then the four
// settings (names ending in "_rsz").
const QStringList& arrearsProfileColumns();

void registerInsurerListsSchema();

}  // namespace kelvora::insurerlists
