#pragma once

#include <QString>
#include <QStringList>

namespace kelvora::db {
class Connection;
}

namespace kelvora::masterdata {

// "Módozatlista Excelbe": runs modozatlista into the session's shared result set, writes it as the
// list file "Modozatlista<n>.xls" and opens the written file. An empty list writes and opens
// nothing (the list export says "Nincs átadandó adat!"). Returns the written file's path, or the
// empty text. Throws db::DbError and ListaExportHiba.
QString modozatListaKeszit(db::Connection& conn);

// The in-force list mode codes of the insurer's main insurer that no mode claims yet. A mode
// claims a code when its BiztositoKod begins with the code followed by ";" (letter case not
// counted, as the database compares texts).
QStringList szabadModozatKodok(db::Connection& conn, qint32 biztKod);
// The message of the mode-code check for those codes.
QString modozatKodUzenet(const QStringList& kodok);

}  // namespace kelvora::masterdata
