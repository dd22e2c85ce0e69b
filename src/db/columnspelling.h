#pragma once

// The column names of a result as its statement spells them. PostgreSQL folds an unquoted alias
// to lower case ("K.ID AS SzlaAzon" comes back as "szlaazon"), the embedded database keeps it as
// written; a list file or a grid heading taken from the names then reads alike on both.

#include <QString>
#include <QStringList>

namespace kelvora::db {

// `returned` with every lower-case name that is the lower-case form of an unquoted alias of `sql`
// ("AS name", outside string literals and quoted names; not a type of CAST) written back as the
// alias is spelled. A name two aliases spell differently stays as it came.
QStringList writtenColumnNames(const QString& sql, const QStringList& returned);

}  // namespace kelvora::db
