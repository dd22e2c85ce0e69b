#pragma once

// The contract's document list of the documents page: one row per register row (register mode)
// or per store file (folder mode) of the contract and of its policyholder, and where a row's file
// lies. The window shows the rows; nothing here touches a widget.

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace kelvora::db {
class Connection;
}

namespace kelvora::contracts {

// A row of the five-column document grid: type text, created (or file name), path (or "-"), "-",
// file name.
struct DocumentRow {
    QStringList columns;  // always five entries
};

struct DocumentListQuery {
    bool registerMode = false;  // the user's document-register switch
    QString contractText;       // the contract picker's value as text (register mode)
    QString contractDigits;     // the contract as seven digits; empty before any contract
    QVariant clientCode;        // the policyholder; invalid until one was shown
    int handlingMode = 0;       // the document-handling mode
};

// "<type> (<page>. oldal)" or "Nem ismert"; a page of 0 gives no number before ". oldal)".
QString documentDescription(const QString& typeText, bool known, int page);
// The rows of the contract's list, in the order the register or the folder gives them.
QList<DocumentRow> contractDocumentRows(db::Connection& conn, const DocumentListQuery& q);
// The file name and the full path of a row.
QString rowFileName(const DocumentRow& row, bool registerMode);
QString rowFilePath(const DocumentRow& row, bool registerMode);
// The store path of a store file name: "Dokumentumok/<characters 5 to 8>/<name>" under the data
// folder.
QString storePathOf(const QString& fileName);
// The creation time shown in the lists: the last change (the file systems keep no creation time).
QString fileTimeText(const QString& path);

}  // namespace kelvora::contracts
