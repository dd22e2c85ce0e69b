#pragma once

// The import format of the outside accounting program ("Kontir 2000 Win32") that the bank items'
// and the invoices' general-ledger exports write: a seven-line header, then one record per entry,
// Windows-1250, CR LF after every line, every value in its Hungarian text form whatever the
// workstation's settings. The file is written whole under a temporary name and then given its own.

#include "db/resultset.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>

namespace kelvora::db {
class JobTransaction;
}

namespace kelvora::invoicing {

// The installation settings (D_Set rows) of the header: "^firmname" and "^user".
inline constexpr int kLedgerFirmSetting = 1601;
inline constexpr int kLedgerUserSetting = 1602;

// A value as the file writes it: a date "yyyy.mm.dd.", a date and time "yyyy.mm.dd. hh:mm", a
// number with a decimal comma (a whole number as its digits), a text as it is, a null as nothing.
QString ledgerValue(const QVariant& value);

// The seven header lines.
QStringList ledgerHeader(const QDateTime& at, const QString& firm, const QString& user);

// The field lines' beginnings ("^field " and the column's name, padded to 17 characters) of the
// first `written` columns.
QStringList ledgerFieldPrefixes(const db::ResultSet& rows, int written);

// Appends one record's lines, each ended by CR LF: "^startrecord", the type line, the sequence
// line, one field line per prefix, the counter entry's closing line, "^endrecord". In a counter
// entry (type 5) the column "s35" carries the export number.
void appendLedgerRecord(QString& out, const db::ResultSet& rows, const QStringList& prefixes, int row,
                        int type, int sequence, int number);

// One record as lines (without their line ends).
QStringList ledgerRecord(const db::ResultSet& rows, int row, int written, int type, int sequence, int number);

// Lines joined with CR LF after each, encoded for the accounting program.
QByteArray ledgerBytes(const QStringList& lines);

// The export file "<base><n>.txt" in the output folder.
QString ledgerFilePath(const QString& base, int number);

// The highest n of the "<base><n>.txt" files in the output folder, -1 when there is none.
int highestLedgerFileNumber(const QString& base);

// The smallest n from 0 for which "<base><n>.txt" does not exist in the output folder.
int freeLedgerFileNumber(const QString& base);

// Writes the bytes under a temporary name beside `finalPath` and gives the temporary file's path;
// throws DbError (nothing left behind) when it cannot be written.
QString writeLedgerTemporary(const QString& finalPath, const QByteArray& bytes);

// Renames the temporary file to its final name; throws DbError (the temporary file removed) when
// that fails.
void giveLedgerName(const QString& temp, const QString& finalPath);

// The end of an export, all or nothing: writes the bytes under a temporary name, runs `stamp` (which
// marks the exported rows in `job`'s transaction), gives the file its name and commits the job. A
// failure before the rename leaves no file and rolls the marks back; a commit that fails takes the
// new file away again. `replacing` is an export written again over its earlier file: that file
// gives way only at the rename, and stays when the commit fails.
void storeLedgerFile(db::JobTransaction& job, const QString& path, const QByteArray& bytes,
                     const std::function<void()>& stamp, bool replacing = false);

// "Feldolgozás sikerült! (<base><n>.txt létrehozva)"
QString ledgerDoneText(const QString& base, int number);

}  // namespace kelvora::invoicing
