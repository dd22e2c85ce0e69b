#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace kelvora {

// Base64 text to bytes. Line breaks and spaces between the groups are allowed (as services wrap
// long data); any other character that is not Base64, or bad padding, gives no value. An empty
// text gives an empty byte sequence.
std::optional<QByteArray> Base64Dekodol(const QString& szoveg);

// A free file name, without extension, for a document of the document store: the folder
// "Dokumentumok/<group>" under the data folder, then the type code, the owner number as
// "0000000" and the running number as "00". A type code shorter than four characters gets "2" in
// front (the caller's variable too). The group folder (the first four digits of the owner number)
// is created when missing; the "Dokumentumok" folder itself must exist. A candidate is free when
// none of its .jpg, .tif and .pdf files (and, when given, the file with `kiterjesztes`) exists.
// Throws services::ServiceError when the folder is missing or cannot be made, or no running
// number up to 32767 is free.
QString DokumentumUtvonalKepez(QString& tipusKod, qint32 tulajdonosSzam, const QString& kiterjesztes = {});

namespace services {

// Writes `bytes` as the whole content of a new file `fileName` (made safe) in `folder`: a name
// already taken gets a running suffix instead of being replaced. Nothing is left behind when the
// write fails. Returns the path written; throws ServiceError on failure.
QString writeNewFile(const QString& folder, const QString& fileName, const QByteArray& bytes);

}  // namespace services
}  // namespace kelvora
