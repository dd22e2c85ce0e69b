#pragma once

// The fax inbox of the documents page: the common fax folder, one sub-folder per user to whom
// faxes are handed, the list of a folder's faxes, handing a fax over and back, renaming and
// deleting one. Failures are thrown as FaxError with the message the user sees.

#include "common/rules/installationsettings.h"
#include "db/error.h"
#include "services/uploadedfiles.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace kelvora::contracts {

class FaxError : public Error {
  public:
    using Error::Error;
};

// The entry of the folder list that stands for the common folder itself.
inline constexpr const char* kCommonFaxEntry = "FAXOK";

// The common fax folder of the installation setting's text (the download's own rule).
using companydownload::faxFolderPath;
// The common fax folder as the documents page sets it up from installation setting 20: no value
// when there is no such row (the folder the login read stays), empty when the setting's value is
// null or 0 (fax handling is off), else its note with a closing backslash.
std::optional<QString> faxFolderSetting(const std::optional<InstallationSetting>& row);
// True when the folder's path names one of the servers on which the folder is never tested or
// created (the workstation setting FaxSzerverKivetelek, entries separated by ';').
bool onExemptServer(const QString& folder, const QStringList& servers);

// The sub-folder name of a user: the trimmed name made a safe file name.
QString userFolderName(const QString& userName);
// The folder in view for a folder-list entry.
QString folderOfEntry(const QString& faxFolder, const QString& entry);
// The folder-list entries for a dispatcher: "FAXOK" and the user sub-folders (not those whose
// name begins with a digit), in name order.
QStringList dispatcherEntries(const QString& faxFolder);

// A row of the fax list: name, created, changed, last read, name.
struct FaxRow {
    QStringList columns;
};
// The TIF, JPG and PDF files of the folder (letter case ignored), in name order; nothing for a
// missing folder.
QList<FaxRow> faxRows(const QString& folder);

// Moves the fax from one folder to the other under the same name; refused when the fax is gone or
// the target holds a file of that name.
void moveFax(const QString& fromFolder, const QString& toFolder, const QString& fileName);
// A fax's new name typed by the user: refused with "Érvénytelen fájlnév!" when blank or when it
// holds a separator, "..", or a control character.
void checkNewFaxName(const QString& typed);
// Renames the fax of the folder to the typed name with the fax's own extension; gives the new
// path. "Van ilyen nevű fájl a fax mappában!" when the name is taken.
QString renameFax(const QString& folder, const QString& fileName, const QString& typed);
// Deletes the fax of the folder (a read-only file is not forced).
void deleteFax(const QString& folder, const QString& fileName);

}  // namespace kelvora::contracts
