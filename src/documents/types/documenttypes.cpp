#include "documents/types/documenttypes.h"

#include "common/rules/documentnames.h"
#include "db/connection.h"
#include "db/transaction.h"
#include "masterdata/insurerkeylock.h"

namespace kelvora::documents {

int currentMainType(int handlingMode, bool contractOptionChosen) {
    if (handlingMode == 1)
        return contractOptionChosen ? docstore::kContractDocument : docstore::kClientDocument;
    return docstore::kContractDocument;
}

QVector<DocumentType> loadDocumentTypes(db::Connection& conn, int mainType) {
    const auto rs =
        conn.query(QStringLiteral("SELECT ID, TipusKod, Leiras, Aktiv FROM D_DokumentumTipusok "
                                  "WHERE Tipus = ? ORDER BY ") +
                       conn.dialect().orderByText(QStringLiteral("Leiras")) + QStringLiteral(", ID"),
                   {mainType});
    QVector<DocumentType> out;
    for (int r = 0; r < rs.recordCount(); ++r)
        out.append({rs.at(r, 0).toInt(), rs.at(r, 1).toInt(), rs.at(r, 2).toString(),
                    !rs.at(r, 3).isNull() && rs.at(r, 3).toInt() == 1});
    return out;
}

void storeActiveMarks(db::Connection& conn, const QVector<DocumentType>& types) {
    db::Transaction tx(conn);
    for (const DocumentType& t : types)
        conn.execute(QStringLiteral("UPDATE D_DokumentumTipusok SET Aktiv = ? WHERE ID = ?"),
                     {t.active ? 1 : 0, t.id});
    tx.commit();
}

QString typeCodeLimitText() {
    return QStringLiteral("A dokumentumtípusok kódja legfeljebb %1 lehet, új típus nem vehető fel.")
        .arg(docstore::kMaxTypeCode);
}

int addDocumentType(db::Connection& conn, int mainType, const QString& description) {
    db::Transaction tx(conn);
    masterdata::ujKulcsZarolas(conn, QStringLiteral("D_DokumentumTipusok"));
    const int code =
        conn.scalar(QStringLiteral(
                        "SELECT COALESCE(MAX(TipusKod), 0) + 1 FROM D_DokumentumTipusok WHERE Tipus = ?"),
                    {mainType})
            .toInt();
    if (code > docstore::kMaxTypeCode) throw DocumentTypeError(typeCodeLimitText());
    conn.execute(QStringLiteral("INSERT INTO D_DokumentumTipusok (TipusKod, Leiras, Tipus) VALUES (?, ?, ?)"),
                 {code, description, mainType});
    tx.commit();
    return code;
}

}  // namespace kelvora::documents
