#pragma once

// The document type catalogue D_DokumentumTipusok as the types window keeps it: the types of one
// main type, their active marks, and new types numbered highest plus one.

#include "db/error.h"
#include "db/rowversion.h"

#include <QString>
#include <QVector>

namespace kelvora {
namespace db {
class Connection;
}

namespace documents {

// A refused new type (its code would not fit the store's names).
class DocumentTypeError : public Error {
  public:
    using Error::Error;
};

struct DocumentType {
    int id = 0;
    int code = 0;  // TipusKod
    QString description;
    bool active = false;  // Aktiv 1; an empty or other value is inactive
};

// The main type the window works on: in document-handling mode 1 the chosen option's (client or
// contract), in every other mode contract types.
int currentMainType(int handlingMode, bool contractOptionChosen);

// The types of a main type, by description, with the version of the main type's list (the list is
// stored whole and versioned through its row of document_type_lists; 0 before its first store).
db::Versioned<QVector<DocumentType>> loadDocumentTypes(db::Connection& conn, int mainType);
// The active marks of every listed type of the main type, in one transaction: all stored or none,
// over the list's version they were loaded with (db::RowChanged, nothing stored, when another
// workstation stored the marks since). Gives the list's version the store left.
qint64 storeActiveMarks(db::Connection& conn, int mainType,
                        const db::Versioned<QVector<DocumentType>>& types);
// The main type's list as the row-version guard names it.
db::VersionedRow documentTypeListRow(int mainType);
// A new type of the main type with the next code (1 when none), numbered under the catalogue's
// lock so two workstations never take the same code. Returns the code. A code past 999 is refused.
int addDocumentType(db::Connection& conn, int mainType, const QString& description);

// "A dokumentumtípusok kódja legfeljebb 999 lehet, új típus nem vehető fel."
QString typeCodeLimitText();

}  // namespace documents
}  // namespace kelvora
