/*
 * Brings one page from the scanner into the document store for the chosen client or contract.
 * computeTarget() derives the folder, the file name and the permission to scan from the choices;
 * scan() computes them again, claims a file, reads the page into it and registers it if
 * registersPages is set. step_ follows the progress and ends up in the text of an unexpected
 * error.
 */
#include "documents/scanning/singlepagescan.h"

#include "common/procedures/documentstore.h"
#include "common/rules/emptyvalue.h"
#include "common/rules/prompt.h"
#include "documents/scanning/sanescanner.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace kelvora::documents {

QString unexpectedScanErrorText(int step) {
    return QStringLiteral("UnExpected Error Occured. (%1)").arg(step);
}

void showScannerBusy() {
    showMessage(QStringLiteral("Scanner is Busy!\nTry Again Later."), QStringLiteral("Scanner: Busy!"),
                Icon::Information);
}

void SinglePageScan::computeTarget() {
    // Cleared first, so that after an incomplete choice scan() stops at its check for an empty
    // folder.
    folder.clear();
    // A negative owner means that nothing is chosen; a key of 0 would still pass as an owner.
    qint64 owner = -1;
    if (mainType == docstore::kClientDocument) {
        if (isEmptyValue(client)) {
            showMessage(QStringLiteral("Ügyfél nincs kiválasztva!"), programTitle(), Icon::Critical);
            return;
        }
        owner = client.toLongLong();
    } else if (!isEmptyValue(contract)) {
        owner = contract.toLongLong();
    }
    if (owner < 0 || isEmptyValue(typeCode)) {
        target.clear();
        scanEnabled = false;
        return;
    }
    const int code = typeCode.toInt();
    const QString bucket = docstore::bucketFolder(owner);
    const QString stem = docstore::pageStem(mainType, code, owner);
    // This number is only a forecast for the display; scan() claims the final file itself.
    const int page = docstore::nextFreePage(bucket, stem, docstore::scanExtensions());
    folder = bucket;
    target = QDir(bucket).filePath(docstore::baseName(mainType, code, owner, page)) + QStringLiteral(".jpg");
    scanEnabled = docstore::nameFits(code, owner, page);
}

QString SinglePageScan::scan(SaneScanner& scanner, db::Connection& conn) {
    step_ = 0;
    // The result is judged only further down, so a missing folder is made and the choices are
    // checked before the user is told that the scanner is busy.
    const bool available = scanner.open();
    if (folder.isEmpty()) throw docstore::StoreError(QStringLiteral("Nincs kiszámított célmappa."));
    if (!QFileInfo(folder).isDir()) {
        // a new office has no store yet: its root is made with the first bucket
        docstore::ensureStoreRoot();
        docstore::makeStoreFolder(folder);
        step_ = 1;
    }
    step_ = 2;
    if (mainType == docstore::kClientDocument && isEmptyValue(client)) {
        step_ = 3;
        showMessage(QStringLiteral("Ügyfél nincs kiválasztva!"), programTitle(), Icon::Critical);
        return {};
    }
    if (mainType != docstore::kClientDocument && isEmptyValue(contract)) {
        step_ = 4;
        showMessage(QStringLiteral("Kötvényszám nincs kiválasztva!"), programTitle(), Icon::Critical);
        return {};
    }
    if (!available) {
        showScannerBusy();
        return {};
    }
    step_ = 12;
    // Computed again because files may have been added to the folder since the choice was made.
    computeTarget();
    step_ = 19;
    computeTarget();
    if (!scanEnabled) throw docstore::StoreError(QStringLiteral("A dokumentum neve nem képezhető."));
    step_ = 20;
    // the page is taken exclusively: a page another workstation wrote meanwhile moves us on
    const qint64 owner = mainType == docstore::kClientDocument ? client.toLongLong() : contract.toLongLong();
    const QString path =
        docstore::claimPageFile(folder, docstore::pageStem(mainType, typeCode.toInt(), owner),
                                docstore::scanExtensions(), QStringLiteral(".jpg"));
    // The claimed page may differ from the forecast, so the window is given the name really used.
    target = path;
    // The claimed file is removed on a stop, a failed read or a failed write, so no file stays
    // behind without its page.
    try {
        const QImage page = scanner.readPage();
        if (page.isNull()) {  // stopped
            QFile::remove(path);
            scanner.close();
            return {};
        }
        writeJpeg(page, path);
    } catch (...) {
        QFile::remove(path);
        scanner.close();
        throw;
    }
    // The device is released before the database work. If registering fails, the exception leaves
    // with step 21 and the written file stays.
    scanner.close();
    step_ = 21;
    if (registersPages) docstore::registerStoredFile(conn, path);
    return path;
}

}  // namespace kelvora::documents
