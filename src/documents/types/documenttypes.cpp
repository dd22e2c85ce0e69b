/*
 * Loads, marks and extends the document types of one main type. The active marks are edited as a
 * whole list: loadDocumentTypes hands out the list with its version, and storeActiveMarks must get
 * that version back to detect a store made in between. New types take a separate path, numbered
 * under a lock and without touching the list's version.
 */
#include "documents/types/documenttypes.h"

#include "common/rules/documentnames.h"
#include "db/connection.h"
#include "db/transaction.h"
#include "masterdata/insurerkeylock.h"

#include <algorithm>

namespace kelvora::documents {

int currentMainType(int handlingMode, bool contractOptionChosen) {
    if (handlingMode == 1)
        return contractOptionChosen ? docstore::kContractDocument : docstore::kClientDocument;
    return docstore::kContractDocument;
}

// Loading and storing both take the row from here, so they compare the version of the same record;
// the last text names the list for people.
db::VersionedRow documentTypeListRow(int mainType) {
    return {QStringLiteral("document_type_lists"),
            {QStringLiteral("Tipus")},
            {mainType},
            mainType == docstore::kClientDocument ? QStringLiteral("ügyfél-dokumentumtípusok listája")
                                                  : QStringLiteral("szerződés-dokumentumtípusok listája")};
}

db::Versioned<QVector<DocumentType>> loadDocumentTypes(db::Connection& conn, int mainType) {
    // the version first: marks stored between the two reads refuse the store, never hide in it
    const qint64 version = std::max<qint64>(0, db::readRowVersion(conn, documentTypeListRow(mainType)));
    // The ID settles the order of types with equal descriptions.
    const auto rs =
        conn.query(QStringLiteral("SELECT ID, TipusKod, Leiras, Aktiv FROM D_DokumentumTipusok "
                                  "WHERE Tipus = ? ORDER BY ") +
                       conn.dialect().orderByText(QStringLiteral("Leiras")) + QStringLiteral(", ID"),
                   {mainType});
    QVector<DocumentType> out;
    for (int r = 0; r < rs.recordCount(); ++r)
        out.append({rs.at(r, 0).toInt(), rs.at(r, 1).toInt(), rs.at(r, 2).toString(),
                    !rs.at(r, 3).isNull() && rs.at(r, 3).toInt() == 1});
    return {out, version};
}

qint64 storeActiveMarks(db::Connection& conn, int mainType,
                        const db::Versioned<QVector<DocumentType>>& types) {
    db::Transaction tx(conn);
    // the list's row, at version 0 until its first store
    conn.execute(
        QStringLiteral("INSERT INTO document_type_lists (Tipus) VALUES (?) ON CONFLICT (Tipus) DO NOTHING"),
        {mainType});
    // The claim needs the row inserted above and comes before the updates: if the version has
    // moved on, it throws and the transaction ends without a commit.
    const qint64 version = db::claimRowVersion(conn, documentTypeListRow(mainType), types.version);
    // The test on Tipus keeps an ID of the other main type from being changed through this list.
    for (const DocumentType& t : types.record)
        conn.execute(QStringLiteral("UPDATE D_DokumentumTipusok SET Aktiv = ? WHERE ID = ? AND Tipus = ?"),
                     {t.active ? 1 : 0, t.id, mainType});
    tx.commit();
    return version;
}

QString typeCodeLimitText() {
    return QStringLiteral("A dokumentumtípusok kódja legfeljebb %1 lehet, új típus nem vehető fel.")
        .arg(docstore::kMaxTypeCode);
}

int addDocumentType(db::Connection& conn, int mainType, const QString& description) {
    db::Transaction tx(conn);
    // The lock has to precede reading the maximum; otherwise two workstations could read the same
    // one and assign the same code.
    masterdata::ujKulcsZarolas(conn, QStringLiteral("D_DokumentumTipusok"));
    // Gaps are not refilled: codes 1, 2 and 7 give 8, and an empty main type gives 0 + 1 = 1.
    const int code =
        conn.scalar(QStringLiteral(
                        "SELECT COALESCE(MAX(TipusKod), 0) + 1 FROM D_DokumentumTipusok WHERE Tipus = ?"),
                    {mainType})
            .toInt();
    // With 999 already taken the next code is 1000, and the throw comes before anything is
    // inserted.
    if (code > docstore::kMaxTypeCode) throw DocumentTypeError(typeCodeLimitText());
    conn.execute(QStringLiteral("INSERT INTO D_DokumentumTipusok (TipusKod, Leiras, Tipus) VALUES (?, ?, ?)"),
                 {code, description, mainType});
    tx.commit();
    return code;
}

}  // namespace kelvora::documents
