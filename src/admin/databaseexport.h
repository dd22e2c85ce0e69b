#pragma once

// The export of a whole database: every base table that has rows as a list file in a folder the user
// chose, "{table}{n}.xls" numbered as the list export numbers its files. The tables are read in one
// read-only transaction (one consistent state) and written in pieces. Secrets stay out: the user
// table's password hashes, the passwords of the connection texts in the installation settings and
// the dictionary's password values.

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <functional>

namespace kelvora::db {
class Connection;
}

namespace kelvora::admin {

// The folder an export goes into until the user chooses another: the data folder's "Export"
// folder (created).
QString dataExportFolder();

// The base tables of the database (no views), each once, in the order the database lists them.
QStringList baseTableNames(db::Connection& conn);

// The columns of a table that the export leaves out.
bool isSecretColumn(const QString& table, const QString& column);
// A row of a table with its secrets removed (the columns as the export writes them): the passwords
// of the connection texts of D_Set and the values of szotar's "JELSZO" rows.
void removeSecrets(const QString& table, const QStringList& columns, QVector<QVariant>& row);

// The rows read and written at a time.
inline constexpr int kExportChunkRows = 2000;

// Exports every non-empty base table into the folder; gives the written files' paths. `progress`
// hears each table's name and its place among `total` before it is read. Throws on the first
// failure; the files already written stay.
QStringList exportDatabase(
    db::Connection& conn, const QString& folder,
    const std::function<void(const QString& table, int done, int total)>& progress = {});

}  // namespace kelvora::admin
