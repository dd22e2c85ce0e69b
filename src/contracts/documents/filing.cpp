/*
 * Moves or copies fax files into the document store and keeps the disk and the database in step.
 * filingName works out the front of the stored name, claimTarget reserves an empty file under it
 * and placeInto fills that file. fileDocument then writes the rows in a transaction and has
 * putBack undo the file work when that fails, since a rollback does not reach the disk. takeBack
 * goes the other way, and registerStoreFiles only adds rows for files that already lie in the
 * store.
 */
#include "contracts/documents/filing.h"

#include "common/procedures/documentstore.h"
#include "common/rules/documentnames.h"
#include "common/rules/samekey.h"
#include "contracts/documents/documentjobs.h"
#include "db/claim.h"
#include "db/connection.h"
#include "db/privatefiles.h"
#include "db/rowstream.h"
#include "db/schema.h"
#include "db/transaction.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QSqlQuery>
#include <algorithm>
#include <filesystem>

namespace kelvora::contracts {

QString FilingName::stem() const {
    return docstore::pageStem(mainType, typeCode, owner);
}

FilingName filingName(int combinedType, qint64 contractKey, qint64 clientCode, const QString& cegKulcs) {
    FilingName n;
    n.typePart = QStringLiteral("%1").arg(combinedType, 3, 10, QLatin1Char('0'));
    // 25 is padded to "025" and becomes "2025", a contract document; 1025 already has four digits
    // and stays "1025", a client document unless the installation is "brisel".
    if (n.typePart.size() < 4) n.typePart.prepend(QLatin1Char('2'));
    const bool brisel = sameKey(cegKulcs, QStringLiteral("brisel"));
    const bool contract = n.typePart.startsWith(QLatin1Char('2')) || brisel;
    n.owner = contract ? contractKey : clientCode;
    // Under "brisel" a type part of "1025" still gets the contract main type. The stem is built
    // from mainType, not from typePart, so the two may differ in their first digit.
    n.mainType = contract ? docstore::kContractDocument : docstore::kClientDocument;
    // The main type digit is dropped: "2025" and "1025" both give 25.
    n.typeCode = n.typePart.mid(1).toInt();
    return n;
}

namespace {

// Puts the source's content in place of the claimed (empty) target: a rename where the file system
// allows it, else a copy into the target and, when moving, the source removed.
void placeInto(const QString& source, const QString& target, FilingMode mode) {
    namespace fs = std::filesystem;
    if (mode == FilingMode::Move) {
        std::error_code ec;
        // std::filesystem::rename replaces the claimed file, where QFile::rename would refuse
        // because the target exists. The error code keeps a failure, such as a target on another
        // file system, from throwing, and the copy below takes over.
        fs::rename(fs::path(source.toStdString()), fs::path(target.toStdString()), ec);
        if (!ec) {
            // A renamed file brings along the permissions it had as a fax, so they are set anew.
            makeFilePrivate(target);
            return;
        }
    }
    QFile in(source);
    QFile out(target);
    if (!in.open(QIODevice::ReadOnly) || !openPrivateFile(out, QIODevice::WriteOnly | QIODevice::Truncate))
        throw FilingError(QStringLiteral("A fájl nem másolható: %1").arg(source));
    while (!in.atEnd()) {
        // Copied in pieces of 1 MiB, so a large fax is never held in memory whole.
        const QByteArray chunk = in.read(1 << 20);
        if (out.write(chunk) != chunk.size())
            throw FilingError(QStringLiteral("A fájl nem másolható: %1").arg(source));
    }
    out.close();
    in.close();
    // A source that cannot be removed counts as a failure: the callers then delete the target, and
    // the fax does not end up in both places.
    if (mode == FilingMode::Move && !QFile::remove(source))
        throw FilingError(QStringLiteral("Nem sikerül a dokumentumot törölni!\n(A hiba leírása: %1)")
                              .arg(in.errorString()));
}

// Undoes placeInto: the moved fax goes back, a copy goes away.
void putBack(const QString& source, const QString& target, FilingMode mode) {
    if (mode == FilingMode::Move && !QFileInfo::exists(source)) {
        // The store's file is removed only once the copy has succeeded, so a failed return leaves
        // the fax in the store rather than nowhere.
        if (!QFile::rename(target, source) && QFile::copy(target, source)) QFile::remove(target);
        return;
    }
    QFile::remove(target);
}

// On return the target exists and is empty. The caller must fill it or remove it, else an empty
// page stays in the store.
QString claimTarget(const FilingName& name, const QString& source) {
    try {
        const QString folder = docstore::ensureBucket(name.owner);
        // the stored name ends in the last four characters of the fax's name as they are written
        // (".tif", ".PDF"); the store compares names without regard to letter case
        return docstore::claimPageFile(folder, name.stem(), docstore::filingExtensions(),
                                       QFileInfo(source).fileName().right(4));
    } catch (const docstore::StoreError&) {
        throw FilingError(QString::fromUtf8(kStoreUnreachable));
    }
}

}  // namespace

void writeUploadLog(db::Connection& conn, const QString& storePath, const QString& typeText,
                    const QString& uploadBase) {
    const QFileInfo fi(storePath);
    const QString name = fi.fileName();
    const auto parsed = docstore::parseStoreName(name);
    // The owner goes into one of the two key columns and the other gets 0; a name that cannot be
    // parsed gives 0 in both.
    const qint64 owner = parsed ? parsed->owner : 0;
    const bool contract = parsed && parsed->mainType == docstore::kContractDocument;
    // Characters 5 to 8 of the name are its folder: a name that begins with "20250012" goes under
    // "0012/". uploadBase is joined as it stands, so it has to bring its own closing slash.
    const QString url = uploadBase + name.mid(4, 4) + QLatin1Char('/') + name;
    conn.execute(
        QStringLiteral("INSERT INTO kelvora_feltolt (szerzszam, ugyfelkod, rogzitette, orig_filaname, "
                       "new_filename, new_file_url, filesize, file_alias) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
        {contract ? owner : 0, contract ? 0 : owner, 11, name, name, url, fi.size(), typeText});
}

QString fileDocument(db::Connection& conn, const FilingRequest& r) {
    if (r.contractKey <= 0 || r.combinedType <= 0) throw FilingError(QString::fromUtf8(kNoContractOrType));
    if (r.source.isEmpty() || !QFileInfo(r.source).isFile())
        throw FilingError(QStringLiteral("Nem találom a megadott fájlt."));
    const FilingName name = filingName(r.combinedType, r.contractKey, r.clientCode, r.cegKulcs);
    // Checked before the claim, so a refusal here leaves no file in the store.
    if (!docstore::nameFits(name.typeCode, name.owner, 1) || name.owner <= 0)
        throw FilingError(QString::fromUtf8(kStoreUnreachable));
    const QString target = claimTarget(name, r.source);
    try {
        placeInto(r.source, target, r.mode);
    } catch (...) {
        // The target is still only a claimed name or a partial copy, and leaving it would use up a
        // page.
        QFile::remove(target);
        throw;
    }
    // The rows come after the file is in place, because writeUploadLog reads the size from the
    // disk.
    try {
        db::Transaction tx(conn);
        if (r.registerRow) docstore::registerStoredFile(conn, target);
        if (r.uploadLog) writeUploadLog(conn, target, r.typeText, r.uploadBase);
        if (r.beforeCommit) r.beforeCommit();
        tx.commit();
    } catch (...) {
        // tx has gone out of scope by now, so the file goes back after the transaction has ended.
        putBack(r.source, target, r.mode);
        throw;
    }
    return target;
}

QString fileRecordedFax(const QString& source, qint64 contractKey, const QString& cegKulcs) {
    if (source.isEmpty() || !QFileInfo(source).isFile())
        throw FilingError(QStringLiteral("Nem találom a megadott fájlt."));
    // Type 25 gives "2025", which is filed under the contract in each installation, so the client
    // code of 0 is not used.
    const FilingName name = filingName(25, contractKey, 0, cegKulcs);
    const QString target = claimTarget(name, source);
    try {
        placeInto(source, target, FilingMode::Move);
    } catch (...) {
        QFile::remove(target);
        throw;
    }
    return target;
}

void takeBack(db::Connection& conn, const QString& storePath, const QString& faxFolder) {
    const QString name = QFileInfo(storePath).fileName();
    const QString target = QDir(faxFolder).filePath(name);
    if (QFileInfo::exists(target)) throw FilingError(QString::fromUtf8(kFaxNameTaken));
    if (!QFileInfo(storePath).isFile()) throw FilingError(QStringLiteral("Nem találom a megadott fájlt."));
    db::Transaction tx(conn);
    // The rows are deleted first but not yet committed. A failed move throws past the commit, so
    // the register keeps its rows for the file that stayed.
    docstore::removeRegisterRows(conn, storePath);
    if (!makePrivateFolder(faxFolder) || !QFile::rename(storePath, target)) {
        if (!QFile::copy(storePath, target))
            throw FilingError(QStringLiteral("A fájl nem helyezhető át: %1").arg(name));
        if (!QFile::remove(storePath)) {
            // With the store's file still there, the copy in the inbox has to go, or the document
            // would exist twice.
            QFile::remove(target);
            throw FilingError(QStringLiteral("A fájl nem helyezhető át: %1").arg(name));
        }
    }
    try {
        tx.commit();
    } catch (...) {
        // The deletion of the rows did not go through, so the file returns to the path they name.
        QFile::rename(target, storePath);
        throw;
    }
}

namespace {
// The rows of `rows` whose owner exists: a contract for a contract document, a client for a client
// document. The owners are looked up by the store's folders met: a folder holds the owners of one
// thousand numbers, so the keys of each run of folders met are read as one range of the key.
QList<docstore::RegisterRow> withOwners(db::Connection& conn, const QList<docstore::RegisterRow>& rows) {
    QSet<qint64> contractFolders, clientFolders;
    for (const docstore::RegisterRow& r : rows) {
        // Owner 12345 lies in folder 12, which stands for the keys 12000 to 12999.
        if (r.mainType == docstore::kContractDocument) contractFolders.insert(r.contract / 1000);
        if (r.mainType == docstore::kClientDocument) clientFolders.insert(r.client / 1000);
    }
    const auto existing = [&conn](const QSet<qint64>& folders, const QString& table, const QString& key) {
        QSet<qint64> found;
        QVector<qint64> met(folders.cbegin(), folders.cend());
        // A QSet has no order, and the runs below are found by comparing neighbours.
        std::sort(met.begin(), met.end());
        const QString sql = QStringLiteral("SELECT %1 FROM %2 WHERE %1 BETWEEN ? AND ?").arg(key, table);
        for (qsizetype at = 0; at < met.size();) {
            qsizetype end = at + 1;
            while (end < met.size() && met[end] == met[end - 1] + 1) ++end;
            // Each run of adjoining folders costs one query: folders 12, 13, 14 and 20 are read as
            // 12000 to 14999 and 20000 to 20999.
            db::forEachRow(conn, sql, {met[at] * 1000, met[end - 1] * 1000 + 999},
                           [&found](const QSqlQuery& q) { found.insert(q.value(0).toLongLong()); });
            at = end;
        }
        return found;
    };
    const QSet<qint64> contracts =
        existing(contractFolders, QStringLiteral("szerzek"), QStringLiteral("\"Szerződéssorszám\""));
    const QSet<qint64> clients = existing(clientFolders, QStringLiteral("ugyfel"), QStringLiteral("UGKOD"));
    QList<docstore::RegisterRow> out;
    // The ranges also bring in owners without files, so each row is tested against its own key.
    // The order of the rows is kept, and rows of other main types are dropped.
    for (const docstore::RegisterRow& r : rows)
        if ((r.mainType == docstore::kContractDocument && contracts.contains(r.contract)) ||
            (r.mainType == docstore::kClientDocument && clients.contains(r.client)))
            out << r;
    return out;
}
}  // namespace

int registerStoreFiles(db::Connection& conn, const BulkRegistration& how) {
    if (!QFileInfo(docstore::storeRoot()).isDir())
        throw FilingError(QStringLiteral("Nincs meg a dokumentum mappa!"));
    // the store listed first; its owners and its names' register rows looked up for those met
    const QList<docstore::RegisterRow> rows = withOwners(conn, docstore::unregisteredStoreFiles(conn, {}));
    const int total = int(rows.size());
    // A batch size of 0 or below would never advance `done`, and the loop would not end.
    const int batchSize = qMax(1, how.batchSize);
    int done = 0;
    int registered = 0;
    try {
        for (int batch = 0; done < total; ++batch) {
            // The last batch takes what is left: 25000 files in batches of 10000 run as 10000,
            // 10000 and 5000.
            const int count = qMin(batchSize, total - done);
            // Each batch looks again under the registration's lock: the files that another
            // workstation registered since the register was read are left out.
            db::JobTransaction tx(conn, kStoreRegisterJob);
            const QList<docstore::RegisterRow> left = docstore::notRegistered(conn, rows.mid(done, count));
            docstore::insertRegisterRows(conn, left, 0, int(left.size()));
            if (how.beforeCommit) how.beforeCommit(batch);
            tx.commit();
            // `done` counts the files dealt with, `registered` only those inserted here. Both
            // change after the commit, so the handler below counts no batch that was rolled back.
            done += count;
            registered += int(left.size());
            if (how.progress) how.progress(done, total);
        }
    } catch (...) {
        // Nothing was committed yet, so the original error passes on unchanged. With 25000 files
        // and a fault in the third batch, the message below instead reports up to 20000 registered
        // and 5000 not.
        if (done == 0) throw;
        throw FilingError(QStringLiteral("A halmazolás megszakadt: %1 dokumentum nyilvántartásba került, "
                                         "%2 nem.\n%3")
                              .arg(registered)
                              .arg(total - done)
                              .arg(describeFailure(std::current_exception())));
    }
    return registered;
}

// The column names must stay the same as in the INSERT of writeUploadLog, the spelling
// "orig_filaname" included.
void registerFilingSchema() {
    // owned by the tariff service's contract import; these are the columns the filing writes
    db::Schema::addProvisionalTable(
        {QStringLiteral("kelvora_feltolt"),
         {QStringLiteral("szerzszam BIGINT"), QStringLiteral("ugyfelkod BIGINT"),
          QStringLiteral("rogzitette INTEGER"), QStringLiteral("orig_filaname VARCHAR(255)"),
          QStringLiteral("new_filename VARCHAR(255)"), QStringLiteral("new_file_url VARCHAR(1000)"),
          QStringLiteral("filesize BIGINT"), QStringLiteral("file_alias VARCHAR(255)")}});
}

}  // namespace kelvora::contracts
