#pragma once

// Filing a waiting fax into the document store under a contract (or its policyholder), taking a
// filed document back to the fax inbox, and registering the store's unregistered files.
//
// The target name is claimed by creating its file exclusively (a page another workstation took
// meanwhile gives the next page), the fax's content then takes that file's place, and the register
// and upload-log rows commit in one transaction; when they fail the fax goes back where it was.

#include "db/error.h"

#include <QString>
#include <QVariant>
#include <functional>

namespace kelvora::db {
class Connection;
}

namespace kelvora::contracts {

// A refusal or failure of a filing action, with the message the user sees.
class FilingError : public Error {
  public:
    using Error::Error;
};

inline constexpr const char* kNoContractOrType =
    "Ehhez a művelethez először ki kell választani a szerződést és a dokumentum típusát!";
inline constexpr const char* kStoreUnreachable = "Dokumentumtár nem elérhető!";
inline constexpr const char* kFaxNameTaken = "Van ilyen nevű fájl a fax mappában!";

// The store name's front for a filing: the type part (the combined type code as three digits, a
// "2" put before a shorter text: 25 gives "2025") and the owner (the contract key when the type
// part begins with "2" or the installation is "brisel", else the policyholder's client code).
struct FilingName {
    QString typePart;  // "2025"
    qint64 owner = 0;
    int mainType = 2;
    int typeCode = 0;  // the three digits after the main type
    QString stem() const;
};
FilingName filingName(int combinedType, qint64 contractKey, qint64 clientCode, const QString& cegKulcs);

enum class FilingMode { Move, Copy };

struct FilingRequest {
    QString source;          // the fax's full path
    int combinedType = -1;   // the chosen type (Tipus × 1000 + TipusKod); 0 or below: none chosen
    QString typeText;        // the type as the choice shows it (the upload log's alias)
    qint64 contractKey = 0;  // the open contract; 0 or below: none open
    qint64 clientCode = 0;   // the contract's policyholder
    QString cegKulcs;
    FilingMode mode = FilingMode::Move;
    bool registerRow = false;  // the user's document-register switch
    bool uploadLog = false;    // installation setting 40 is "1"
    QString uploadBase;        // its note: the document server's upload address
    // Runs inside the transaction before it commits (a test's injected fault).
    std::function<void()> beforeCommit;
};

// Files the fax; gives the store path. Throws FilingError with the user's message (nothing is
// changed then), or the database error after the fax went back.
QString fileDocument(db::Connection& conn, const FilingRequest& request);
// The filing of a contract recorded from a fax: type 25 under the new contract, moved, no register
// or upload-log row.
QString fileRecordedFax(const QString& source, qint64 contractKey, const QString& cegKulcs);

// The upload-log row of a filed document.
void writeUploadLog(db::Connection& conn, const QString& storePath, const QString& typeText,
                    const QString& uploadBase);

// Takes a filed document back into the fax folder: its register rows go and the file moves in one
// step; "Van ilyen nevű fájl a fax mappában!" when the inbox holds that name.
void takeBack(db::Connection& conn, const QString& storePath, const QString& faxFolder);

// How the bulk registration runs: batches of files, each batch its own transaction.
struct BulkRegistration {
    int batchSize = 10000;
    // After each committed batch: the files registered so far and all the files to register.
    std::function<void(int done, int total)> progress;
    // Runs inside each batch's transaction (the batch's number, from 0) before it commits (a test's
    // injected fault).
    std::function<void(int batch)> beforeCommit;
};

// Registers every store file not yet in the register whose contract (or client) exists, batch by
// batch, each batch a job that leaves out the files another workstation registered meanwhile.
// Gives the count. A fault keeps the batches committed before it; when there are such, the
// FilingError says how many files were registered.
int registerStoreFiles(db::Connection& conn, const BulkRegistration& how = {});

// Declares the columns of the upload log that the filing writes.
void registerFilingSchema();

}  // namespace kelvora::contracts
