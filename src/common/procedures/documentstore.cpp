/*
 * Keeps the page files on disk and their rows in D_IKTAT in step. A writer makes the owner's
 * bucket, claims a page file there and then registers its path; the owner, type and page in the
 * row are parsed back from the file name. A separate scan walks the buckets and registers files
 * that have no row yet. Folders may be recorded with or without a closing separator, so lookups by
 * path have to allow for both forms.
 */
#include "common/procedures/documentstore.h"

#include "db/connection.h"
#include "db/keylist.h"
#include "db/privatefiles.h"
#include "db/rowbatch.h"
#include "db/rowstream.h"
#include "db/schema.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QSqlQuery>

namespace kelvora::docstore {

QStringList scanExtensions() {
    return {QStringLiteral(".tif"), QStringLiteral(".jpg")};
}

QStringList filingExtensions() {
    return {QStringLiteral(".jpg"), QStringLiteral(".tif"), QStringLiteral(".pdf")};
}

namespace {
// Whether the folder is there now, made here or by another workstation: a make that found the
// folder made meanwhile counts as done.
bool madeFolder(const QString& folder) {
    return makePrivateFolder(folder);
}
}  // namespace

void makeStoreFolder(const QString& folder) {
    if (!madeFolder(folder))
        throw StoreError(QStringLiteral("Nem sikerült létrehozni a mappát: %1").arg(folder));
}

QString ensureStoreRoot() {
    const QString root = storeRoot();
    if (!madeFolder(root))
        throw StoreError(QStringLiteral("Nem sikerült létrehozni a dokumentumtár mappáját: %1").arg(root));
    return root;
}

QString ensureBucket(qint64 owner, bool makeRoot) {
    const QString root = storeRoot();
    if (makeRoot) ensureStoreRoot();
    // Without makeRoot a missing root has to stop here, because makeStoreFolder also makes the
    // folders above the bucket and would create the root itself.
    if (!QFileInfo(root).isDir())
        throw StoreError(QStringLiteral("A dokumentumtár mappája nem létezik: %1").arg(root));
    const QString folder = bucketFolder(owner);
    makeStoreFolder(folder);
    return folder;
}

namespace {
QSet<QString> folderNames(const QString& folder) {
    QSet<QString> names;
    // Hidden and system files are listed too, since they occupy a name just like the others.
    const QStringList entries = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& e : entries) names.insert(e.toLower());
    return names;
}

QString pageDigits(int page) {
    // Pads to at least two digits: 7 becomes "07", while 123 stays "123".
    return QStringLiteral("%1").arg(page, 2, 10, QLatin1Char('0'));
}

// A page is free when none of the extensions has it. With stem01.tif and stem02.jpg in the folder
// and both extensions in the list, the answer from page 1 is 3. The names must already be in lower
// case, as folderNames gives them.
int firstFree(const QSet<QString>& names, const QString& stem, const QStringList& extensions, int from) {
    const QString lowStem = stem.toLower();
    for (int n = from; n <= kMaxPageSearch; ++n) {
        const QString base = lowStem + pageDigits(n);
        bool taken = false;
        for (const QString& ext : extensions)
            if (names.contains(base + ext.toLower())) {
                taken = true;
                break;
            }
        if (!taken) return n;
    }
    throw StoreError(QStringLiteral("Nincs szabad oldalszám a dokumentum fájlnevéhez (%1).").arg(stem));
}
}  // namespace

// The answer reserves nothing, so another writer may take the page before the caller does;
// claimPageFile closes that gap.
int nextFreePage(const QString& folder, const QString& stem, const QStringList& extensions) {
    return firstFree(folderNames(folder), stem, extensions, 1);
}

QString claimPageFile(const QString& folder, const QString& stem, const QStringList& extensions,
                      const QString& extension) {
    QSet<QString> names = folderNames(folder);
    int page = 1;
    for (;;) {
        page = firstFree(names, stem, extensions, page);
        const QString path = QDir(folder).filePath(stem + pageDigits(page) + extension);
        QFile f(path);
        // NewOnly makes the open fail when the file exists, so creating the file is itself the
        // claim. The empty file stays behind to hold the page for the caller.
        if (openPrivateFile(f, QIODevice::WriteOnly | QIODevice::NewOnly)) {
            f.close();
            return path;
        }
        // Tells a lost race from a real failure. If the file exists, the next page is tried; if it
        // does not, the folder cannot be written and trying further pages would not help.
        if (!QFileInfo::exists(path))
            throw StoreError(QStringLiteral("A fájl nem hozható létre: %1 (%2)").arg(path, f.errorString()));
        // another writer took this page meanwhile
        names.insert(QFileInfo(path).fileName().toLower());
        ++page;
    }
}

QString registerFolderOf(const QString& fullPath) {
    const QFileInfo fi(fullPath);
    // Cuts just the name off the text, so the separators stay as the caller wrote them:
    // "/a/b/x.tif" gives "/a/b/".
    return fullPath.left(fullPath.size() - fi.fileName().size());
}

void registerStoredFile(db::Connection& conn, const QString& fullPath) {
    const QString fname = QFileInfo(fullPath).fileName();
    const auto name = parseStoreName(fname);
    if (!name) throw StoreError(QStringLiteral("Nem dokumentumtári fájlnév: %1").arg(fname));
    // The owner goes into one of the two columns and the other gets 0, which registerRowsOf has to
    // reckon with.
    const bool client = name->mainType == kClientDocument;
    conn.execute(
        QStringLiteral("INSERT INTO D_IKTAT (SZERZ, UGYFELKOD, FNEV, ELERESI_UT, TIPUS, OLDAL, DTIPUS) "
                       "VALUES (?, ?, ?, ?, ?, ?, ?)"),
        {client ? 0 : name->owner, client ? name->owner : 0, fname, registerFolderOf(fullPath),
         name->typeCode, name->page, name->mainType});
}

int removeRegisterRows(db::Connection& conn, const QString& fullPath) {
    const QString fname = QFileInfo(fullPath).fileName();
    QString folder = registerFolderOf(fullPath);
    QString bare = folder;
    while (bare.endsWith(QLatin1Char('/')) || bare.endsWith(QLatin1Char('\\'))) bare.chop(1);
    // Tries the folder bare, with "/" and with "\", as rows of registerStoredFile keep the
    // separator and rows of the store scan do not.
    return conn.execute(
        QStringLiteral(
            "DELETE FROM D_IKTAT WHERE FNEV = ? AND (ELERESI_UT = ? OR ELERESI_UT = ? OR ELERESI_UT = ?)"),
        {fname, bare, bare + QLatin1Char('/'), bare + QLatin1Char('\\')});
}

std::optional<QString> typeDescription(db::Connection& conn, int mainType, int typeCode, int handlingMode) {
    // In mode 2 the caller's mainType is ignored.
    const int tipus = handlingMode == 2 ? kContractDocument : mainType;
    const auto rs = conn.query(
        QStringLiteral("SELECT Leiras FROM D_DokumentumTipusok WHERE Tipus = ? AND TipusKod = ? ORDER BY ID"),
        {tipus, typeCode});
    // If the catalogue holds the type more than once, the row with the lowest ID gives the
    // description.
    if (rs.recordCount() == 0) return std::nullopt;
    return rs.at(0, 0).toString();
}

QStringList storeFilesOf(qint64 owner, int mainType) {
    QStringList out;
    const QString folder = bucketFolder(owner);
    const QString digits = ownerDigits(owner);
    QDir dir(folder);
    for (const QString& name : dir.entryList(QDir::Files, QDir::Name)) {
        const auto n = parseStoreName(name);
        // The folder may hold files of other owners, so the owner's digits are compared as well as
        // the main type.
        if (!n || n->mainType != mainType || name.mid(4, 7) != digits) continue;
        out << dir.filePath(name);
    }
    return out;
}

db::ResultSet registerRowsOf(db::Connection& conn, qint64 contract, qint64 client, int handlingMode) {
    // One of two fixed texts, so it can be placed in the SQL without binding. The LEFT JOIN keeps
    // register rows whose type has no catalogue row, with a null description.
    const QString type = handlingMode == 2 ? QStringLiteral("2") : QStringLiteral("i.DTIPUS");
    QString sql =
        QStringLiteral(
            "SELECT i.SZERZ, i.UGYFELKOD, i.FNEV, i.ELERESI_UT, i.TIPUS, i.OLDAL, i.DTIPUS, t.Leiras "
            "FROM D_IKTAT i LEFT JOIN D_DokumentumTipusok t ON t.Tipus = %1 AND t.TipusKod = i.TIPUS "
            "WHERE i.SZERZ = ?")
            .arg(type);
    QVariantList params{contract};
    // Contract documents store 0 in UGYFELKOD, so a condition for client 0 would bring in all of
    // them.
    if (client != 0) {
        sql += QStringLiteral(" OR i.UGYFELKOD = ?");
        params << client;
    }
    // sorted by name through an expression, so that the planner keeps to the owner indexes
    return conn.query(sql + QStringLiteral(" ORDER BY i.FNEV || ''"), params);
}

QString registeredPathOf(QString folder, const QString& name) {
    while (folder.endsWith(QLatin1Char('/')) || folder.endsWith(QLatin1Char('\\'))) folder.chop(1);
    // "D:/x", "D:/x/" and "D:/x\" all give "D:/x/name". Both sides of the comparison in
    // notRegistered must be built here, or the same file would look unregistered.
    return folder + QLatin1Char('/') + name;
}

QList<RegisterRow> notRegistered(db::Connection& conn, const QList<RegisterRow>& rows) {
    constexpr int kNamesPerQuery = 10000;
    QList<RegisterRow> left;
    // 25000 rows take three queries, of 10000, 10000 and 5000 names.
    for (qsizetype at = 0; at < rows.size(); at += kNamesPerQuery) {
        const QList<RegisterRow> part = rows.mid(at, kNamesPerQuery);
        QStringList names;
        names.reserve(part.size());
        for (const RegisterRow& r : part) names << r.name;
        QVariant list;
        const QString nameRows = db::textKeyRows(conn, names, list);
        // The query matches on the name alone, and the same name may be registered in another
        // folder, so the full path decides afterwards.
        QSet<QString> known;
        db::forEachRow(
            conn,
            QStringLiteral("SELECT I.ELERESI_UT, I.FNEV FROM (%1) a JOIN D_IKTAT I ON I.FNEV = a.k")
                .arg(nameRows),
            {list}, [&known](const QSqlQuery& q) {
                known.insert(registeredPathOf(q.value(0).toString(), q.value(1).toString()));
            });
        for (const RegisterRow& r : part)
            if (!known.contains(registeredPathOf(r.folder, r.name))) left << r;
    }
    return left;
}

QList<RegisterRow> unregisteredStoreFiles(db::Connection& conn,
                                          const std::function<bool(int, qint64)>& ownerExists) {
    QList<RegisterRow> found;
    const QDir root(storeRoot());
    for (const QString& bucket : root.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        const QDir dir(root.filePath(bucket));
        // Has no closing separator, unlike the folder registerStoredFile writes.
        const QString folder = dir.absolutePath();
        for (const QString& name : dir.entryList(QDir::Files, QDir::Name)) {
            const auto n = parseStoreName(name);
            if (!n) continue;
            // Asked for each file, so an owner with many pages is checked many times; a costly
            // check should remember its answers.
            if (ownerExists && !ownerExists(n->mainType, n->owner)) continue;
            const bool clientDoc = n->mainType == kClientDocument;
            found.append({clientDoc ? 0 : n->owner, clientDoc ? n->owner : 0, name, folder, n->typeCode,
                          n->page, n->mainType});
        }
    }
    // the register read for the names met, not whole
    return notRegistered(conn, found);
}

void insertRegisterRows(db::Connection& conn, const QList<RegisterRow>& rows, int from, int count) {
    // Added as qsizetype so that a large count cannot overflow int. With 10 rows, from 8 and count
    // 5, the end is 10 and rows 8 and 9 are written.
    const int end = qMin<qsizetype>(rows.size(), qsizetype(from) + count);
    db::RowBatch batch(conn, QStringLiteral("D_IKTAT"),
                       {QStringLiteral("SZERZ"), QStringLiteral("UGYFELKOD"), QStringLiteral("FNEV"),
                        QStringLiteral("ELERESI_UT"), QStringLiteral("TIPUS"), QStringLiteral("OLDAL"),
                        QStringLiteral("DTIPUS")});
    // on the server the rows go by COPY
    batch.useServerCopy();
    for (int i = qMax(0, from); i < end; ++i) {
        const RegisterRow& r = rows[i];
        // The values must stay in the order of the column list given to the batch.
        batch.add({r.contract, r.client, r.name, r.folder, r.type, r.page, r.mainType});
    }
    batch.flush();
}

int registerUnregistered(db::Connection& conn, const std::function<bool(int, qint64)>& ownerExists) {
    const QList<RegisterRow> rows = unregisteredStoreFiles(conn, ownerExists);
    insertRegisterRows(conn, rows, 0, int(rows.size()));
    return int(rows.size());
}

void registerDocumentStoreSchema() {
    using db::Schema;
    // One row per stored page file: its owner (contract or client), name, folder, type and page.
    Schema::addTable({QStringLiteral("D_IKTAT"),
                      {QStringLiteral("SZERZ INTEGER"), QStringLiteral("UGYFELKOD INTEGER"),
                       QStringLiteral("FNEV VARCHAR(255)"), QStringLiteral("ELERESI_UT VARCHAR(255)"),
                       QStringLiteral("TIPUS INTEGER"), QStringLiteral("OLDAL INTEGER"),
                       QStringLiteral("DTIPUS INTEGER")}});
    // The two owner indexes serve registerRowsOf; the one on FNEV serves notRegistered and
    // removeRegisterRows.
    Schema::addIndex(
        {QStringLiteral("ix_d_iktat_szerz"), QStringLiteral("D_IKTAT"), {QStringLiteral("SZERZ")}});
    Schema::addIndex(
        {QStringLiteral("ix_d_iktat_ugyfelkod"), QStringLiteral("D_IKTAT"), {QStringLiteral("UGYFELKOD")}});
    Schema::addIndex(
        {QStringLiteral("ix_d_iktat_fnev"), QStringLiteral("D_IKTAT"), {QStringLiteral("FNEV")}});
}

}  // namespace kelvora::docstore
