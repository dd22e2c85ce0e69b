#pragma once

// The rows the shared drop-down fillers list: the code table (szotar) and the modes of an insurer.
// The fillers (common/widgets/combofill.h) fill a drop-down from these.

#include "db/resultset.h"

#include <QString>
#include <QVariantList>
#include <optional>

namespace kelvora::db {
class Connection;
}

namespace kelvora {

// The order column of a code table list, "NEV" or "KOD" (spaces and letter case ignored), as the
// query writes it; any other is refused as an invalid argument.
QString codeTableOrderColumn(const QString& rendezes);

// The code table rows of one type (AZON, NEV, ERTEK, SZOVEG, KOD), by the order column in
// Hungarian order and then AZON. `feltetel` (when not empty) is added to the type's condition
// with AND, with its values `feltetelParameterek`.
db::ResultSet codeTableRows(db::Connection& c, const QString& tipus, const QString& rendezes,
                            const QString& feltetel = QString(),
                            const QVariantList& feltetelParameterek = QVariantList());

// The modes of an insurer (ModKod, MODNEVE, MODROVNEV) by name in Hungarian order and then key;
// only those of the main mode `fomodozat` when given, only `csakModKod` when not 0, and only the
// recordable ones when installation setting 11 is on and not `osszesModozat`. An insurer that does
// not exist gives no result set at all (not even its columns).
db::ResultSet modeChoices(db::Connection& c, qint32 biztKod, std::optional<int> fomodozat, qint32 csakModKod,
                          bool osszesModozat);

}  // namespace kelvora
