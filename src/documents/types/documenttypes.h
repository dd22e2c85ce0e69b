#pragma once

// The document type catalogue D_DokumentumTipusok as the types window keeps it: the types of one
// main type, their active marks, and new types numbered highest plus one.

#include "db/error.h"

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

// The types of a main type, by description.
QVector<DocumentType> loadDocumentTypes(db::Connection& conn, int mainType);
// The active marks of every listed type, in one transaction: all stored or none.
void storeActiveMarks(db::Connection& conn, const QVector<DocumentType>& types);
// A new type of the main type with the next code (1 when none), numbered under the catalogue's
// lock so two workstations never take the same code. Returns the code. A code past 999 is refused.
int addDocumentType(db::Connection& conn, int mainType, const QString& description);

// "A dokumentumtípusok kódja legfeljebb 999 lehet, új típus nem vehető fel."
QString typeCodeLimitText();

}  // namespace documents
}  // namespace kelvora
