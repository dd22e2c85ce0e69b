/*
 * Builds and stores the log rows that tie document files to a contract or client and to their
 * address. A single document and the bulk run share the same column list and value order. The bulk
 * run walks the store's subfolders, compares each file's address with those already logged and
 * adds the new ones in one job transaction.
 */
#include "contracts/tariffimport/uploadlog.h"

#include "contracts/tariffimport/tariffimportjobs.h"
#include "db/claim.h"
#include "db/connection.h"
#include "db/rowbatch.h"
#include "db/schema.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

namespace kelvora::contracts {

namespace {

// The order must match ertekek, because values are bound by position; the INSERT in
// feltoltesNaploIr also has exactly eight placeholders.
const QStringList& oszlopok() {
    static const QStringList o{QStringLiteral("szerzszam"),    QStringLiteral("ugyfelkod"),
                               QStringLiteral("rogzitette"),   QStringLiteral("orig_filaname"),
                               QStringLiteral("new_filename"), QStringLiteral("new_file_url"),
                               QStringLiteral("filesize"),     QStringLiteral("file_alias")};
    return o;
}

// The file name fills both name columns, and a missing alias becomes a null of string type.
QVariantList ertekek(const UploadLogRow& s) {
    return {s.szerzszam,  s.ugyfelkod,
            s.rogzitette, s.fajlNev,
            s.fajlNev,    s.url,
            s.meret,      s.alias.isValid() ? s.alias : QVariant(QMetaType(QMetaType::QString))};
}

}  // namespace

std::optional<UploadLogRow> feltoltesNaploSor(const QString& fajlNev, const QString& almappa, qint64 meret,
                                              const QString& alapCim, const QVariant& alias) {
    // The guard is needed because at(0) must not be called on an empty name; the null character
    // then fails the check below.
    const QChar fajta = fajlNev.isEmpty() ? QChar() : fajlNev.at(0);
    if (fajta != QLatin1Char('1') && fajta != QLatin1Char('2')) return std::nullopt;
    UploadLogRow s;
    // "20000012345.pdf" gives "0012345", so szerzszam is 12345 and ugyfelkod stays 0. Characters
    // that are not a number give 0.
    const qint64 szam = fajlNev.mid(4, 7).toLongLong();
    (fajta == QLatin1Char('2') ? s.szerzszam : s.ugyfelkod) = szam;
    s.fajlNev = fajlNev;
    // No separator is put between base address and subfolder, so alapCim must end with its own.
    s.url = alapCim + almappa + QLatin1Char('/') + fajlNev;
    s.meret = meret;
    s.alias = alias;
    return s;
}

void feltoltesNaploIr(db::Connection& conn, const UploadLogRow& sor) {
    conn.execute(QStringLiteral("INSERT INTO kelvora_feltolt (%1) VALUES (?, ?, ?, ?, ?, ?, ?, ?)")
                     .arg(oszlopok().join(QStringLiteral(", "))),
                 ertekek(sor));
}

QString feltoltesAlapCim(db::Connection& conn) {
    return conn.scalar(QStringLiteral("SELECT \"Megjegyzés\" FROM D_Set WHERE ID = 40")).toString();
}

int dokumentumokCrmBe(db::Connection& conn, const QString& tarMappa) {
    const QDir tar(tarMappa);
    if (!tar.exists()) return 0;
    // What the log holds is read under the run's lock: a second workstation starting the run waits
    // for the first and then logs none of its files again.
    db::JobTransaction tx(conn, kUploadLogJob);
    const QString alap = feltoltesAlapCim(conn);
    QSet<QString> naplozott;
    // Addresses are compared as exact text, so a changed base address makes files logged earlier
    // count as new.
    const db::ResultSet cimek = conn.query(QStringLiteral("SELECT new_file_url FROM kelvora_feltolt"));
    for (int r = 0; r < cimek.recordCount(); ++r) naplozott.insert(cimek.at(r, 0).toString());
    db::RowBatch sorok(conn, QStringLiteral("kelvora_feltolt"), oszlopok());
    int db = 0;
    // Files lying directly in the store folder or deeper than one subfolder are not visited.
    for (const QFileInfo& mappa : tar.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        for (const QFileInfo& f : QDir(mappa.absoluteFilePath()).entryInfoList(QDir::Files, QDir::Name)) {
            const auto sor = feltoltesNaploSor(f.fileName(), mappa.fileName(), f.size(), alap);
            if (!sor || naplozott.contains(sor->url)) continue;
            naplozott.insert(sor->url);
            sorok.add(ertekek(*sor));
            ++db;
        }
    }
    // Rows still held by the batch must be written before the commit to belong to this
    // transaction.
    sorok.flush();
    tx.commit();
    return db;
}

// Column names must stay identical to those in oszlopok, "orig_filaname" included; id is absent
// there because the database assigns it.
void registerUploadLogSchema() {
    db::Schema::addTable(
        {QStringLiteral("kelvora_feltolt"),
         {QStringLiteral("id IDENTITY"), QStringLiteral("szerzszam BIGINT"),
          QStringLiteral("ugyfelkod BIGINT"), QStringLiteral("rogzitette INTEGER"),
          QStringLiteral("orig_filaname VARCHAR(255)"), QStringLiteral("new_filename VARCHAR(255)"),
          QStringLiteral("new_file_url VARCHAR(1000)"), QStringLiteral("filesize BIGINT"),
          QStringLiteral("file_alias VARCHAR(255)")}});
}

}  // namespace kelvora::contracts
