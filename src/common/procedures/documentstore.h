#pragma once

// The document store's files and its register D_IKTAT (the names: common/rules/documentnames.h).
// Every writer of the store takes its page through here: the scanning windows, the filing of a
// fax and the document downloads.

#include "common/rules/documentnames.h"
#include "db/error.h"
#include "db/resultset.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace kelvora {
namespace db {
class Connection;
}

namespace docstore {

// A failure of the store (a folder that cannot be made, no free page left).
class StoreError : public Error {
  public:
    using Error::Error;
};

// The extensions the writers test for a taken page.
QStringList scanExtensions();    // ".tif", ".jpg"
QStringList filingExtensions();  // ".jpg", ".tif", ".pdf"

// Makes a folder of the store (with the folders above it) when it is missing: the one step every
// writer of the store (filing, scanning, downloads) makes its folders with. A folder that another
// workstation made meanwhile is no failure; throws StoreError when the folder is still missing.
void makeStoreFolder(const QString& folder);
// The store root, created when missing; throws StoreError when it cannot be made.
QString ensureStoreRoot();
// The bucket folder of the owner, created when missing (the store root too when `makeRoot`);
// throws StoreError when it cannot be made or the root is missing.
QString ensureBucket(qint64 owner, bool makeRoot = false);

// The first page from 1 whose base name is free in the folder for every extension of the list
// (compared without regard to letter case). The folder is read once. Throws StoreError past
// kMaxPageSearch.
int nextFreePage(const QString& folder, const QString& stem, const QStringList& extensions);

// A new page file for the stem in the folder with the extension: the next free page's file is
// created empty and exclusively (a name another workstation took meanwhile takes the next page),
// so no two writers ever get the same page. Returns the full path of the created file.
QString claimPageFile(const QString& folder, const QString& stem, const QStringList& extensions,
                      const QString& extension);

// The register row of a stored file (its full path): the owner, type and page read from its name,
// the folder with its closing separator. Throws StoreError when the name is not a store name.
void registerStoredFile(db::Connection& conn, const QString& fullPath);
// The folder part (with its closing separator) and the name of a full path.
QString registerFolderOf(const QString& fullPath);
// Deletes the register rows of the file, whether their folder ends in a separator or not.
// Returns the rows deleted.
int removeRegisterRows(db::Connection& conn, const QString& fullPath);

// The type of a stored file: its catalogue row's description. In document-handling mode 2 every
// row is a contract type. No value when the catalogue has no such type.
std::optional<QString> typeDescription(db::Connection& conn, int mainType, int typeCode,
                                       int handlingMode = 0);

// ---- Reading the store ----

// The store files of an owner of a main type, read from its bucket by their names (the owner's
// seven digits at characters 5 to 11, the main type first), as full paths in name order.
QStringList storeFilesOf(qint64 owner, int mainType);
// The register rows of a contract (and, when `client` is not 0, of that client), each with its
// type's description where the catalogue has it (in document-handling mode 2 every row a contract
// type): SZERZ, UGYFELKOD, FNEV, ELERESI_UT, TIPUS, OLDAL, DTIPUS, Leiras.
db::ResultSet registerRowsOf(db::Connection& conn, qint64 contract, qint64 client, int handlingMode = 0);
// A register row for a store file: the file's folder has no closing separator.
struct RegisterRow {
    qint64 contract = 0;
    qint64 client = 0;
    QString name;
    QString folder;
    int type = 0;
    int page = 0;
    int mainType = 0;
};
// The register rows for every store file of every bucket whose full path is not in the register
// yet and whose owner `ownerExists` accepts (every owner when it is empty), bucket by bucket, by
// name. The register is read for the names met, many at a time (notRegistered).
QList<RegisterRow> unregisteredStoreFiles(db::Connection& conn,
                                          const std::function<bool(int mainType, qint64 owner)>& ownerExists);
// The rows of `rows` whose file's full path (folder and name, the folder with or without a closing
// separator) the register does not hold, in their order: the register rows of their names read,
// many names to a statement.
QList<RegisterRow> notRegistered(db::Connection& conn, const QList<RegisterRow>& rows);
// The register's way of naming a file: its folder without closing separators, "/", its name.
QString registeredPathOf(QString folder, const QString& name);
// Inserts the rows [from, from + count) of `rows` into the register.
void insertRegisterRows(db::Connection& conn, const QList<RegisterRow>& rows, int from, int count);
// Registers all of `unregisteredStoreFiles` at once. Gives the count.
int registerUnregistered(db::Connection& conn,
                         const std::function<bool(int mainType, qint64 owner)>& ownerExists);

// Declares D_IKTAT.
void registerDocumentStoreSchema();

}  // namespace docstore
}  // namespace kelvora
