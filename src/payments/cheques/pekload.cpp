/*
 * Copies a postal payment file into BefizLista and keeps the name of the current list in one row
 * of D_Set. loadPekFile takes each line from readPekFile, adds the file name and passes it on to a
 * row batch, all inside one job transaction. The list becomes current in that same transaction,
 * after the last rows are written. The other functions read the list back through the view pek,
 * count a list's rows and supply the Hungarian texts.
 */
#include "payments/cheques/pekload.h"

#include "db/claim.h"
#include "db/connection.h"
#include "db/rowbatch.h"
#include "payments/cheques/chequejobs.h"
#include "payments/cheques/pekfile.h"

#include <QFileInfo>

namespace kelvora::payments {

namespace {
constexpr int kCurrentListSetting = 23;
}  // namespace

QString currentPekList(db::Connection& conn) {
    return conn.scalar(QStringLiteral("SELECT megj2 FROM D_Set WHERE ID = ?"), {kCurrentListSetting})
        .toString();
}

void makeCurrentPekList(db::Connection& conn, const QString& fileName) {
    conn.execute(QStringLiteral("INSERT INTO D_Set (ID, megj2) VALUES (?, ?) ON CONFLICT (ID) DO UPDATE SET "
                                "megj2 = excluded.megj2"),
                 {kCurrentListSetting, fileName});
}

db::ResultSet currentPekRows(db::Connection& conn, bool fileOrder) {
    return conn.query(fileOrder ? QStringLiteral("SELECT * FROM pek ORDER BY RekordID")
                                : QStringLiteral("SELECT * FROM pek ORDER BY ") +
                                      conn.dialect().orderByText(QStringLiteral("befizeto")));
}

int pekListRows(db::Connection& conn, const QString& fileName) {
    return conn.scalar(QStringLiteral("SELECT COUNT(*) FROM BefizLista WHERE FileNeve = ?"), {fileName})
        .toInt();
}

QString pekLoadedText() {
    return QStringLiteral("A betöltés befejeződött.");
}

QString pekAlreadyLoadedQuestion() {
    return QStringLiteral(
        "Ez a lista már be lett töltve. Akarod hogy ez legyen az aktuálisan kiválasztott lista?");
}

QString pekCopyQuestion(const QString& fileName) {
    return QStringLiteral("Valóban a (") + fileName + QStringLiteral(") fájlt kell bemásolni?");
}

// A path that is no regular file, a folder included, ends here before a transaction is opened.
PekLoadOutcome loadPekFile(db::Connection& conn, const QString& path,
                           const std::function<void(qint64)>& progress) {
    PekLoadOutcome out;
    const QFileInfo info(path);
    if (!info.isFile()) {
        out.kind = PekLoadOutcome::Kind::Missing;
        return out;
    }
    const QString name = info.fileName();
    db::JobTransaction tx(conn, kPostalFileJob);
    if (pekListRows(conn, name) > 0) {
        out.kind = PekLoadOutcome::Kind::AlreadyLoaded;
        return out;  // rolled back: nothing written
    }
    QStringList columns;
    for (const PekField& f : pekFields()) columns << QString::fromLatin1(f.column);
    columns << QStringLiteral("FileNeve");
    db::RowBatch rows(conn, QStringLiteral("BefizLista"), columns);
    out.issue = readPekFile(
        path,
        [&](QVariantList& values) {
            // The name goes last because FileNeve is the last column in the batch's list.
            values << name;
            rows.add(values);
            ++out.lines;
            if (rows.size() >= 1000) rows.flush();
        },
        progress);
    if (out.issue) {
        out.kind = PekLoadOutcome::Kind::Refused;
        out.lines = 0;
        return out;
    }
    // Writes the rest below 1000, such as the last 500 of 2500 lines; it must come before the
    // commit.
    rows.flush();
    makeCurrentPekList(conn, name);
    tx.commit();
    return out;
}

}  // namespace kelvora::payments
