#pragma once

#include <QString>
#include <QVariant>

namespace kelvora::db {
class Connection;
}

namespace kelvora::contracts {

// The upload log kelvora_feltolt: one row per document file of the document store with its
// address on the document server. The program writes it and never reads it.

// One row. A file name that begins with "2" is a contract document (szerzszam from its 5th to
// 11th characters), one that begins with "1" a client document (ugyfelkod likewise).
struct UploadLogRow {
    qint64 szerzszam = 0;
    qint64 ugyfelkod = 0;
    int rogzitette = 11;
    QString fajlNev;  // orig_filaname and new_filename
    QString url;      // base address, subfolder, "/", file name
    qint64 meret = 0;
    QVariant alias;  // the document type's text; null from the bulk run
};

// The row of a stored document: its file name, its store subfolder, its size, the base address and
// the document type's text. Nothing for a name that begins with neither "1" nor "2".
std::optional<UploadLogRow> feltoltesNaploSor(const QString& fajlNev, const QString& almappa, qint64 meret,
                                              const QString& alapCim, const QVariant& alias = QVariant());

// Writes one row (the per-document entry of the contract documents).
void feltoltesNaploIr(db::Connection& conn, const UploadLogRow& sor);

// The base address of the log's rows: Megjegyzés of D_Set row 40.
QString feltoltesAlapCim(db::Connection& conn);

// "Dokumentumok CRM-be" (Command1): every document file directly in a subfolder of the store
// folder "Dokumentumok" of the data folder that the log does not hold yet (by its address), in one
// job transaction: all rows or none, one run at a time. Returns the number of rows written (0 when
// the store folder is missing).
int dokumentumokCrmBe(db::Connection& conn, const QString& tarMappa);

void registerUploadLogSchema();

}  // namespace kelvora::contracts
