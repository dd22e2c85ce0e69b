#pragma once

#include <QString>
#include <optional>

namespace kelvora::db {
class Connection;
}

namespace kelvora::contracts {

// The document of the documents tab that the delete button removes: the file under the data
// folder's "Dokumentumok\<characters 5 to 8>\" and its register rows (folder + name = the file's
// path). Refused with "Állományt nem találom! " and the name when the file is missing.
QString dokumentumUtvonal(const QString& adatMappa, const QString& fajlSzoveg);
std::optional<QString> dokumentumTorles(db::Connection& conn, const QString& adatMappa,
                                        const QString& fajlSzoveg);

}  // namespace kelvora::contracts
