/*
 * Lists a contract's documents from one of two sources. In register mode the rows come from the
 * document register; otherwise the store folders are scanned, first for the contract and then for
 * the policyholder. Both fill the same DocumentRow, but with different column layouts, so
 * rowFileName and rowFilePath must be given the mode the rows were listed with.
 */
#include "contracts/documents/documentlist.h"

#include "common/procedures/documentstore.h"
#include "common/rules/documentnames.h"
#include "db/connection.h"
#include "db/paths.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QLocale>

namespace kelvora::contracts {

QString documentDescription(const QString& typeText, bool known, int page) {
    if (!known) return QStringLiteral("Nem ismert");
    // A page of 0 or less leaves the number blank. Passing both values to one arg call keeps a
    // percent sign in typeText from being taken for a placeholder.
    const QString number = page > 0 ? QString::number(page) : QString();
    return QStringLiteral("%1 (%2. oldal)").arg(typeText, number);
}

QString storePathOf(const QString& fileName) {
    return QDir(docstore::storeRoot()).filePath(fileName.mid(4, 4) + QLatin1Char('/') + fileName);
}

QString fileTimeText(const QString& path) {
    const QDateTime t = QFileInfo(path).lastModified();
    return t.isValid() ? t.toString(QStringLiteral("yyyy.MM.dd. HH:mm:ss")) : QString();
}

namespace {

QList<DocumentRow> registerRows(db::Connection& conn, const DocumentListQuery& q) {
    bool numeric = false;
    const qint64 contract = q.contractText.trimmed().toLongLong(&numeric);
    const qint64 client = q.clientCode.isValid() ? q.clientCode.toLongLong() : 0;
    // A contract text that isn't a whole number is passed as -1, and a missing client code as 0.
    const auto rs = docstore::registerRowsOf(conn, numeric ? contract : -1, client, q.handlingMode);
    QList<DocumentRow> out;
    for (int r = 0; r < rs.recordCount(); ++r) {
        const QString fnev = rs.at(r, QStringLiteral("FNEV")).toString();
        const QVariant leiras = rs.at(r, QStringLiteral("Leiras"));
        const bool known = !leiras.isNull() && leiras.isValid();
        const QString desc =
            documentDescription(leiras.toString(), known, rs.at(r, QStringLiteral("OLDAL")).toInt());
        const QString path =
            docstore::registerFullPath(rs.at(r, QStringLiteral("ELERESI_UT")).toString(), fnev);
        out.append({{desc, fnev, path, QString(), QString()}});
    }
    return out;
}

void folderPass(db::Connection& conn, int mainType, const QString& key, QList<DocumentRow>& out) {
    // The first four digits of the key name the subfolder, matching the characters storePathOf
    // cuts from the file name. An empty key scans the store root, where the key test below then
    // accepts each name.
    const QString folder =
        key.isEmpty() ? docstore::storeRoot() : QDir(docstore::storeRoot()).filePath(key.left(4));
    const QDir dir(folder);
    if (!dir.exists()) return;
    const QString digit = QString::number(mainType);
    for (const QString& name : dir.entryList(QDir::Files, QDir::Name)) {
        // Taking main type 1 and key "0004567", the name "1012000456703.pdf" passes: the digit is
        // 1, the type code "012" reads as 12, the key starts at the fifth character and the page
        // is 3.
        if (!name.startsWith(digit) || name.mid(4, key.size()) != key) continue;
        bool ok = false;
        const int typeCode = name.mid(1, 3).toInt(&ok);
        std::optional<QString> type;
        if (ok) type = docstore::typeDescription(conn, mainType, typeCode);
        // the page runs from the twelfth character up to the extension, so the hundredth page
        // filed for one type reads as 100 like its register row
        const auto parsed = docstore::parseStoreName(name);
        // When the name can't be parsed, two characters from the twelfth on are tried; if they
        // aren't a number the page is 0 and the description shows none.
        const int page = parsed ? parsed->page : name.mid(11, 2).toInt();
        out.append({{documentDescription(type.value_or(QString()), type.has_value(), page),
                     fileTimeText(dir.filePath(name)), QStringLiteral("-"), QStringLiteral("-"), name}});
    }
}

}  // namespace

QList<DocumentRow> contractDocumentRows(db::Connection& conn, const DocumentListQuery& q) {
    if (q.registerMode) return registerRows(conn, q);
    QList<DocumentRow> out;
    // This pass runs outside the try block, so a failure while listing the contract's own
    // documents reaches the caller.
    folderPass(conn, docstore::kContractDocument, q.contractDigits, out);
    // the policyholder's pass is skipped until a policyholder was shown; its failures are ignored
    if (q.clientCode.isValid() && !q.clientCode.isNull()) {
        try {
            folderPass(conn, docstore::kClientDocument, docstore::ownerDigits(q.clientCode.toLongLong()),
                       out);
        } catch (...) {
            // the policyholder's pass is best effort: the contract's rows listed so far stand
        }
    }
    return out;
}

QString rowFileName(const DocumentRow& row, bool registerMode) {
    // The name is in column 1 of a register row and column 4 of a folder row.
    return row.columns.value(registerMode ? 1 : 4);
}

QString rowFilePath(const DocumentRow& row, bool registerMode) {
    // A register row carries its full path, while a folder row has only the name, from which the
    // path is rebuilt.
    if (registerMode) return row.columns.value(2);
    return storePathOf(row.columns.value(4));
}

}  // namespace kelvora::contracts
