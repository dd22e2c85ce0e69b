#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace kelvora {

// Checks the container of an Excel 97-2003 workbook (a compound document) before a reader trusts
// it: the header and its sector sizes, the FAT and the DIFAT chain that lists it, the directory's
// sector chain and its entries (their links and tree), and the sector chain of every stream: each
// sector lies wholly inside the file and no chain runs in a loop. Gives the reason, in Hungarian,
// when the container is malformed; nothing when it is sound.
std::optional<QString> osszetettDokumentumHiba(const QByteArray& adat);

}  // namespace kelvora
