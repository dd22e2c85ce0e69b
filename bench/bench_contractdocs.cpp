// Times the contract window's documents page beside bare baselines: the contract's document list
// filled and its first document shown, in folder mode with 100,000 store files (baseline: a bare
// listing of the contract's bucket) and in register mode with 1,000,000 register rows (baseline: a
// bare select of the contract's rows); and the bulk registration of 100,000 store files (baseline:
// a bare prepared insert of as many rows). On the embedded database and, when KELVORA_TEST_PG is
// set, on PostgreSQL. Prints medians, worsts, ratios and files per second; not a test.
#include "benchbackends.h"
#include "benchbare.h"
#include "clients/clientsregistration.h"
#include "common/invoicing/invoicingrules.h"
#include "common/procedures/commonregistration.h"
#include "common/procedures/documentstore.h"
#include "common/rules/documentnames.h"
#include "common/widgets/pageview.h"
#include "contracts/contractsregistration.h"
#include "contracts/documents/documentlist.h"
#include "contracts/documents/filing.h"
#include "db/coreschema.h"
#include "db/transaction.h"
#include "documents/documentsregistration.h"
#include "masterdata/masterdataregistration.h"
#include "services/servicesschema.h"

#include <QApplication>
#include <QBuffer>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

using namespace kelvora;
using kelvora::bench::out;

namespace {

// Store files are made for owners 1 to this number, one each, and the contract keys use the same
// range, so each file has its contract.
constexpr int kFiles = 100000;
// Rows in the register for the register-mode timing: 999,999 generated ones and the single real
// one of kContract.
constexpr int kRegisterRows = 1000000;
// Runs of the list timings only; the bulk registration has its own fixed count of three.
constexpr int kRuns = 7;
// Must lie between 1 and kFiles: makeStore writes a real picture only for this owner, and both
// list timings open that file.
constexpr qint64 kContract = 1234;

// Builds the store on disk with one page per owner. Only kContract's file receives the JPEG bytes;
// the others are created and stay empty, which keeps the set-up short while the folders still hold
// the full number of names.
void makeStore() {
    QImage img(200, 280, QImage::Format_RGB32);
    img.fill(Qt::white);
    QByteArray jpg;
    QBuffer buf(&jpg);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "JPG");
    docstore::ensureStoreRoot();
    for (int owner = 1; owner <= kFiles; ++owner) {
        const QString folder = docstore::ensureBucket(owner);
        QFile f(QDir(folder).filePath(docstore::baseName(2, 25, owner, 1) + QStringLiteral(".jpg")));
        f.open(QIODevice::WriteOnly);
        if (owner == kContract) f.write(jpg);
    }
}

// Adds document type 2/25, the one makeStore puts into its file names, and contracts whose keys
// run from 1 to kFiles like the owners of the files.
void fillContracts(db::Connection& c) {
    db::Transaction tx(c);
    c.execute(
        QStringLiteral("INSERT INTO D_DokumentumTipusok (Tipus, TipusKod, Leiras, Aktiv) VALUES (2, 25, "
                       "'Ajánlat', 1)"));
    c.execute(
        QStringLiteral("INSERT INTO szerzek (\"Szerződéssorszám\", KTVSZAM) SELECT i, 'K-' || CAST(i AS "
                       "VARCHAR(10)) FROM (%1) n")
            .arg(bench::szamsor(c, kFiles)));
    tx.commit();
    // Taken after the commit, so the statistics describe the filled table and not the empty one.
    c.refreshStatistics(QStringLiteral("szerzek"));
}

// The register's rows in their names' order, as one hash.
QByteArray registerRows(db::Connection& c) {
    // Sorting by file name makes the hash independent of the order of insertion, so two stores of
    // the same rows compare equal however they were written. The loop's 7 is the number of columns
    // selected here and has to change with them.
    const db::ResultSet rs = c.query(QStringLiteral(
        "SELECT SZERZ, UGYFELKOD, FNEV, ELERESI_UT, TIPUS, OLDAL, DTIPUS FROM D_IKTAT ORDER BY FNEV"));
    QCryptographicHash h(QCryptographicHash::Sha1);
    for (int i = 0; i < rs.recordCount(); ++i)
        for (int f = 0; f < 7; ++f) {
            h.addData(rs.at(i, f).toString().toUtf8());
            // The separator keeps field borders in the hash: without it the neighbours "1" and
            // "23" would hash the same as "12" and "3".
            h.addData(QByteArrayView("\x1f", 1));
        }
    return h.result();
}

// The work timed in both modes: query the contract's rows, then open the first one's file in the
// view. An empty list or a page that does not open ends the program, so a run that did nothing
// cannot pass as a fast one. The same registerMode must go to the query and to rowFilePath.
void showList(db::Connection& c, PageView& view, bool registerMode) {
    contracts::DocumentListQuery q;
    q.registerMode = registerMode;
    q.contractText = QString::number(kContract);
    q.contractDigits = docstore::ownerDigits(kContract);
    const auto rows = contracts::contractDocumentRows(c, q);
    if (rows.isEmpty()) qFatal("no document listed");
    if (!view.open(contracts::rowFilePath(rows.first(), registerMode)))
        qFatal("the first document not shown");
}

void run(const QString& title, const QString& text, bool create) {
    db::Connection& c = bench::foKapcsolatNyitasa(title, text, create);
    // Runs once per database, so files left from the previous one are cleared and each starts from
    // the same store.
    QDir(docstore::storeRoot()).removeRecursively();
    QElapsedTimer t;
    t.start();
    makeStore();
    fillContracts(c);
    out()
        << QStringLiteral("  %1 store files made in %2 s\n").arg(kFiles).arg(t.elapsed() / 1000.0, 0, 'f', 1);
    // One view serves all list timings, so building the widget is not part of them.
    PageView view;
    view.resize(800, 600);

    // folder mode
    const auto folder = bench::mer(kRuns, [&](int) { showList(c, view, false); });
    // Reads names only and opens no file, so the ratio also carries the cost of showing the page.
    const auto folderBase =
        bench::mer(kRuns, [&](int) { QDir(docstore::bucketFolder(kContract)).entryList(QDir::Files); });
    bench::sor(QStringLiteral("folder-mode list and first document (%1 store files)").arg(kFiles), folder,
               folderBase, QStringLiteral("bare bucket listing"));

    // bulk registration, beside a hand-written program that lists the same folders (every bucket of
    // the store, its files by name) and stores the same register rows at its fastest: one prepared
    // insert of 64 rows bound by type on the embedded database, one COPY on PostgreSQL
    // each run into an emptied register, the emptying not timed
    const auto timedAfterEmptying = [&c](const std::function<void()>& work) {
        QVector<double> ms;
        for (int r = 0; r < 3; ++r) {
            c.execute(QStringLiteral("DELETE FROM D_IKTAT"));
            QElapsedTimer t;
            t.start();
            work();
            ms << t.nsecsElapsed() / 1e6;
        }
        // Sorted times of 900, 700 and 800 ms become 700, 800, 900: index 1 is the median, 800,
        // and index 2 the worst, 900. Both indexes depend on the three runs above.
        std::sort(ms.begin(), ms.end());
        return bench::Eredmeny{ms[1], ms[2]};
    };
    QByteArray registered;
    const auto bulk = timedAfterEmptying([&] {
        if (contracts::registerStoreFiles(c) != kFiles) qFatal("not every file registered");
    });
    // Must be read before the baseline starts, since its first run empties the register.
    registered = registerRows(c);
    const auto bulkBase = timedAfterEmptying([&] {
        struct Row {
            std::string name, folder;
            qint64 owner = 0;
            int type = 0, page = 0, mainType = 0;
        };
        // Collected in full before storing, because both writers below are given the number of
        // rows up front.
        std::vector<Row> rows;
        const QDir root(docstore::storeRoot());
        for (const QString& bucket : root.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
            const QDir dir(root.filePath(bucket));
            // The register holds the folder apart from the file name; this text has to equal the
            // one registerStoreFiles stores, or the comparison of hashes below fails.
            const std::string folder = dir.absolutePath().toStdString();
            // The fields sit at fixed places in the name. 2025000123401.jpg gives main type 2
            // (place 0), type 025 = 25 (places 1 to 3), owner 0001234 = 1234 (places 4 to 10) and
            // page 01 = 1 (places 11 and 12).
            for (const QString& name : dir.entryList(QDir::Files, QDir::Name))
                rows.push_back({name.toStdString(), folder, name.mid(4, 7).toLongLong(),
                                name.mid(1, 3).toInt(), name.mid(11, 2).toInt(), name.left(1).toInt()});
        }
        if (c.backend() == db::Backend::SQLite) {
            bench::bareEmbeddedRows(
                c,
                QStringLiteral(
                    "INSERT INTO D_IKTAT (SZERZ, UGYFELKOD, FNEV, ELERESI_UT, TIPUS, OLDAL, DTIPUS) "
                    "VALUES (?, ?, ?, ?, ?, ?, ?)"),
                int(rows.size()),
                [&](int i, bench::BareRow& r) {
                    const Row& row = rows[std::size_t(i)];
                    // Parameter numbers start at 1 and follow the column list of the INSERT, while
                    // the row index i starts at 0. The client column is 0 in each row.
                    r.whole(1, row.owner);
                    r.whole(2, 0);
                    r.text(3, row.name);
                    r.text(4, row.folder);
                    r.whole(5, row.type);
                    r.whole(6, row.page);
                    r.whole(7, row.mainType);
                },
                64);
        } else {
            bench::bareServerCopy(
                c,
                QStringLiteral(
                    "COPY D_IKTAT (SZERZ, UGYFELKOD, FNEV, ELERESI_UT, TIPUS, OLDAL, DTIPUS) FROM STDIN"),
                int(rows.size()), [&](int i, QByteArray& o) {
                    const Row& row = rows[std::size_t(i)];
                    // One line of COPY's text format, tabs between the fields in the order of the
                    // column list. For owner 1234 it reads 1234, 0, the name, the folder, 25, 1,
                    // 2. Name and folder go in unescaped, so they must hold no tab, line break or
                    // backslash.
                    bench::appendNumber(o, row.owner);
                    o.append("\t0\t");
                    o.append(row.name.data(), qsizetype(row.name.size()));
                    o.append('\t');
                    o.append(row.folder.data(), qsizetype(row.folder.size()));
                    o.append('\t');
                    bench::appendNumber(o, row.type);
                    o.append('\t');
                    bench::appendNumber(o, row.page);
                    o.append('\t');
                    bench::appendNumber(o, row.mainType);
                    o.append('\n');
                });
        }
    });
    // The ratio means something only if both sides stored the same data, so the rows of the last
    // bare run are compared with those of the last registration.
    if (registerRows(c) != registered) qFatal("the bare store stored other register rows");
    bench::sor(QStringLiteral("bulk registration of %1 files").arg(kFiles), bulk, bulkBase,
               QStringLiteral("bare listing and store of the same rows"));
    // Medians are in milliseconds: 2,000 ms for 100,000 files would print 50,000 files/s.
    out() << QStringLiteral("  registered: %1 files/s (bare listing and store %2 rows/s)\n")
                 .arg(kFiles / (bulk.median / 1000.0), 0, 'f', 0)
                 .arg(kFiles / (bulkBase.median / 1000.0), 0, 'f', 0);

    // register mode over a million rows
    c.execute(QStringLiteral("DELETE FROM D_IKTAT"));
    {
        db::Transaction tx(c);
        // The generated rows carry the folder 'x', where no file was made, so kContract is left
        // out and gets its only row from registerStoredFile below, with the path of the real
        // picture.
        c.execute(
            QStringLiteral("INSERT INTO D_IKTAT (SZERZ, UGYFELKOD, FNEV, ELERESI_UT, TIPUS, OLDAL, DTIPUS) "
                           "SELECT i, 0, '2025' || CAST(i AS VARCHAR(10)), 'x', 25, 1, 2 FROM (%1) n "
                           "WHERE i <> %2")
                .arg(bench::szamsor(c, kRegisterRows))
                .arg(kContract));
        docstore::registerStoredFile(c, QDir(docstore::bucketFolder(kContract))
                                            .filePath(docstore::baseName(2, 25, kContract, 1) + ".jpg"));
        tx.commit();
    }
    // The register was emptied and refilled since the bulk runs; the planner needs the new size
    // before the look-ups by contract are timed.
    c.refreshStatistics(QStringLiteral("D_IKTAT"));
    const auto reg = bench::mer(kRuns, [&](int) { showList(c, view, true); });
    const auto regBase = bench::mer(kRuns, [&](int) {
        c.query(QStringLiteral("SELECT FNEV, ELERESI_UT FROM D_IKTAT WHERE SZERZ = ?"), {kContract});
    });
    bench::sor(QStringLiteral("register-mode list and first document (%1 register rows)").arg(kRegisterRows),
               reg, regBase, QStringLiteral("bare select of the contract's rows"));
    // Closes this database's connection before the next one is opened; c must not be used after
    // this.
    munkamenet().FoKapcsolat.reset();
}

}  // namespace

int main(int argc, char** argv) {
    // A full QApplication, since run creates a widget.
    QApplication app(argc, argv);
    QTemporaryDir data;
    // Data and settings both go to a temporary folder, removed when main ends, and are set before
    // any module is registered or database opened.
    qputenv("KELVORA_DATA", data.path().toUtf8());
    qputenv("KELVORA_SETTINGS", (data.path() + QStringLiteral("/ws.conf")).toUtf8());
    // All modules are registered before the databases are opened, as run fills and reads tables of
    // several of them.
    db::registerCoreSchema();
    registerCommon();
    invoicing::registerInvoicingRules();
    services::registerServicesSchema();
    masterdata::registerMasterdata();
    clients::registerClients();
    contracts::registerContracts();
    documents::registerDocuments();
    return bench::mindketAdatbazison(QStringLiteral("kelvora_bench_contractdocs"), run);
}
