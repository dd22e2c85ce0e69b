// The document store's names, pages and register, and the type catalogue's codes and marks.
#include "common/procedures/documentstore.h"
#include "common/rules/documentnames.h"
#include "common/rules/session.h"
#include "db/paths.h"
#include "db/privatefiles.h"
#include "db/schema.h"
#include "documents/documentsregistration.h"
#include "documents/types/documenttypes.h"
#include "documentsfixture.h"
#include "services/documentfiles.h"
#include "services/servicesschema.h"
#include "testdb.h"
#include "together.h"

#include <sys/stat.h>
#include <QDir>
#include <QFile>
#include <QMutex>
#include <QRandomGenerator>
#include <QTest>
#include <QThread>

namespace tst_documentstore {

using namespace kelvora;
using namespace kelvora::docstore;

namespace {
// Makes an empty file and the folders above it. Content is not needed, since the tests using it
// look only at names and places.
void touch(const QString& path) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
}

// Returns the first value of any query as a number, so it also reads sums and single marks. A NULL
// comes back as 0, which is why the test of an empty mark asks isNull() on the scalar itself.
int count(db::Connection& c, const QString& sql, const QVariantList& p = {}) {
    return c.scalar(sql, p).toInt();
}
}  // namespace

// The slots do not build on each other: init() gives each a fresh database, session and data
// folder, so a page number or type code expected in one slot follows from that slot alone.
class TestDocumentStore : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase_data() { test::addBackendRows(); }
    // The modules are registered once, before init() opens the first database.
    void initTestCase() {
        test::freshDataFolder();
        test::registerDocumentModules();
    }
    void init() {
        resetMunkamenet();
        munkamenet().FoKapcsolat = test::openFresh();
        test::freshDataFolder();
    }
    void cleanup() { resetMunkamenet(); }

    void namesBuiltAndRead_data();
    void namesBuiltAndRead();
    void nameReaderFuzz();
    void nextPageIgnoresCaseAndPdf();
    void claimTakesTheNextPageWhenTaken();
    void registerRowsAndRemoval();
    void readingAndRegisteringTheStore();
    void downloadPathUsesTheStore();
    void typeCodesAndLimit();
    void marksStoredWholeOrNotAtAll();
    void twoWorkstationsAddTypes();
    void madeFoldersAreTheOwnersOnly();
};

// A name is one digit of main type, three of type code, seven of owner and at least two of page:
// client 999, type 5, page 12 gives 1, 005, 0000999, 12. The bucket is the owner's whole thousands
// in four digits, so 999 is in 0000 and 9999 in 0009. Page 100 makes the name one digit longer.
void TestDocumentStore::namesBuiltAndRead_data() {
    QTest::addColumn<int>("main");
    QTest::addColumn<int>("type");
    QTest::addColumn<qint64>("owner");
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("bucket");
    QTest::newRow("contract") << 2 << 3 << qint64(12345) << 1 << "2003001234501"
                              << "0012";
    QTest::newRow("client") << 1 << 5 << qint64(999) << 12 << "1005000099912"
                            << "0000";
    QTest::newRow("owner 9999") << 2 << 999 << qint64(9999) << 99 << "2999000999999"
                                << "0009";
    QTest::newRow("hundredth page") << 2 << 3 << qint64(12345) << 100 << "20030012345100"
                                    << "0012";
}

void TestDocumentStore::namesBuiltAndRead() {
    QFETCH(int, main);
    QFETCH(int, type);
    QFETCH(qint64, owner);
    QFETCH(int, page);
    QFETCH(QString, name);
    QFETCH(QString, bucket);
    QCOMPARE(baseName(main, type, owner, page), name);
    QCOMPARE(bucketName(owner), bucket);
    QCOMPARE(bucketFolder(owner), storeRoot() + QLatin1Char('/') + bucket);
    // Building and reading a name work for page 100 too, but nameFits() refuses it, as it no
    // longer keeps to two page digits.
    QCOMPARE(nameFits(type, owner, page), page <= 99);
    // The extension is handed back as written, upper case and dot included, and a name without one
    // is still read.
    for (const QString& ext : {QStringLiteral(".jpg"), QStringLiteral(".PDF"), QString()}) {
        const auto n = parseStoreName(name + ext);
        QVERIFY(n);
        QCOMPARE(n->mainType, main);
        QCOMPARE(n->typeCode, type);
        QCOMPARE(n->owner, owner);
        QCOMPARE(n->page, page);
        QCOMPARE(n->extension, ext);
    }
    // Three near misses: a letter where the page digits should start, too few digits, and a letter
    // between the page and the dot.
    QVERIFY(!parseStoreName(name.left(11) + QStringLiteral("x.jpg")));
    QVERIFY(!parseStoreName(QStringLiteral("200300123.jpg")));
    QVERIFY(!parseStoreName(name + QStringLiteral("a.jpg")));
    // The separator is added only when the folder lacks one, and a closing backslash counts as
    // one, so a Windows path is not given a slash on top.
    QCOMPARE(registerFullPath(QStringLiteral("/d/"), name), QStringLiteral("/d/") + name);
    QCOMPARE(registerFullPath(QStringLiteral("/d"), name), QStringLiteral("/d/") + name);
    QCOMPARE(registerFullPath(QStringLiteral("C:\\d\\"), name), QStringLiteral("C:\\d\\") + name);
}

void TestDocumentStore::nameReaderFuzz() {
    // The fixed seed gives the same 20000 strings in every run, so a failure can be repeated. Half
    // of the alphabet is digits, to bring some strings near a real name; the rest are extension
    // letters, separators, a blank, an accented letter and a control character.
    QRandomGenerator rng(20261217);
    const QString alphabet = QStringLiteral("0123456789012345.jpgtifPDF/\\ aé\x01");
    for (int i = 0; i < 20000; ++i) {
        QString s;
        const int len = int(rng.bounded(24));
        for (int k = 0; k < len; ++k) s += alphabet[int(rng.bounded(alphabet.size()))];
        const auto n = parseStoreName(s);
        if (!n) continue;
        // a name read back gives its fixed parts again, and its extension is the name's end
        QCOMPARE(baseName(n->mainType, n->typeCode, n->owner, 1).left(11), s.left(11));
        QVERIFY(s.endsWith(n->extension));
        QVERIFY(n->extension.isEmpty() || n->extension.startsWith(QLatin1Char('.')));
        QVERIFY(n->page >= 0 && n->page <= 99999);
    }
}

void TestDocumentStore::nextPageIgnoresCaseAndPdf() {
    QVERIFY(QDir().mkpath(storeRoot()));
    const QString folder = ensureBucket(12345);
    QCOMPARE(folder, storeRoot() + QStringLiteral("/0012"));
    const QString stem = pageStem(2, 3, 12345);
    // An empty folder starts at page 1, not 0.
    QCOMPARE(nextFreePage(folder, stem, scanExtensions()), 1);
    // The upper-case .TIF takes page 01 for scans and for filing alike, so a difference in case
    // cannot lead to the same page number being used twice.
    touch(folder + QStringLiteral("/2003001234501.TIF"));
    touch(folder + QStringLiteral("/2003001234502.pdf"));
    // a scan does not see the PDF of page 02; filing does
    QCOMPARE(nextFreePage(folder, stem, scanExtensions()), 2);
    QCOMPARE(nextFreePage(folder, stem, filingExtensions()), 3);
    // Now an image stands on page 02 beside the PDF, and the scan moves on to 3 as well.
    touch(folder + QStringLiteral("/2003001234502.JPG"));
    QCOMPARE(nextFreePage(folder, stem, scanExtensions()), 3);
}

void TestDocumentStore::claimTakesTheNextPageWhenTaken() {
    QVERIFY(QDir().mkpath(storeRoot()));
    const QString folder = ensureBucket(7);
    const QString stem = pageStem(2, 1, 7);
    // Claiming creates the file at once, and the existing file is what keeps the page taken for
    // later callers.
    const QString first = claimPageFile(folder, stem, scanExtensions(), QStringLiteral(".jpg"));
    QCOMPARE(QFileInfo(first).fileName(), QStringLiteral("2001000000701.jpg"));
    QVERIFY(QFileInfo::exists(first));
    // eight writers at once never share a page
    QStringList got;
    QMutex lock;
    // The jobs run at the same time over one folder and stem, which they only read. The list of
    // results is the one thing they write in common, hence the lock around it; the claim stays
    // outside the lock so that the calls really compete.
    std::vector<std::function<void()>> jobs;
    for (int i = 0; i < 8; ++i)
        jobs.push_back([&] {
            const QString p = claimPageFile(folder, stem, scanExtensions(), QStringLiteral(".jpg"));
            QMutexLocker l(&lock);
            got << QFileInfo(p).fileName();
        });
    // One text per job comes back, and an empty one means the job ended without an error. Eight
    // different names, none of them the page claimed before, then show that no two writers got the
    // same file.
    QCOMPARE(test::runTogether(jobs), QStringList(8, QString()));
    got.removeDuplicates();
    QCOMPARE(got.size(), 8);
    QVERIFY(!got.contains(QStringLiteral("2001000000701.jpg")));
    // the store root must exist for a bucket to be made
    QDir(storeRoot()).removeRecursively();
    // With the root missing, the plain call throws and does not create the store in a place where
    // it may just be unreachable. The second argument set to true lets the root be made too.
    QVERIFY_THROWS_EXCEPTION(StoreError, ensureBucket(7));
    QVERIFY(!ensureBucket(7, true).isEmpty());
}

void TestDocumentStore::registerRowsAndRemoval() {
    db::Connection& c = munkamenet().fo();
    const QString folder = storeRoot() + QStringLiteral("/0012/");
    // The row is filled from the file's name alone. 2003001234501 gives contract 12345, type 3,
    // page 1, with UGYFELKOD 0; 1005001234502 gives client 12345, type 5, page 2, with SZERZ 0.
    // Sorting by name downwards puts the contract's row first.
    registerStoredFile(c, folder + QStringLiteral("2003001234501.jpg"));
    registerStoredFile(c, folder + QStringLiteral("1005001234502.tif"));
    const auto rs =
        c.query(QStringLiteral("SELECT SZERZ, UGYFELKOD, FNEV, ELERESI_UT, TIPUS, OLDAL, DTIPUS FROM D_IKTAT "
                               "ORDER BY FNEV DESC"));
    QCOMPARE(rs.recordCount(), 2);
    const QVariantList contract{12345, 0, "2003001234501.jpg", folder, 3, 1, 2};
    const QVariantList client{0, 12345, "1005001234502.tif", folder, 5, 2, 1};
    for (int k = 0; k < 7; ++k) {
        // Compared as text, so it does not matter in which number type a database driver returns a
        // column.
        QCOMPARE(rs.at(0, k).toString(), contract[k].toString());
        QCOMPARE(rs.at(1, k).toString(), client[k].toString());
    }
    // A name that cannot be read as a store name is refused and leaves no row behind, as the count
    // after the removal confirms.
    QVERIFY_THROWS_EXCEPTION(StoreError, registerStoredFile(c, folder + QStringLiteral("jegyzet.txt")));
    // a row written without the closing separator is the same file
    c.execute(QStringLiteral("INSERT INTO D_IKTAT (SZERZ, UGYFELKOD, FNEV, ELERESI_UT, TIPUS, OLDAL, DTIPUS) "
                             "VALUES (12345, 0, '2003001234501.jpg', ?, 3, 1, 2)"),
              {storeRoot() + QStringLiteral("/0012")});
    // The two rows differ only in the closing slash of ELERESI_UT and both go. The client's row in
    // the same folder has another file name and stays.
    QCOMPARE(removeRegisterRows(c, folder + QStringLiteral("2003001234501.jpg")), 2);
    QCOMPARE(count(c, QStringLiteral("SELECT COUNT(*) FROM D_IKTAT")), 1);

    // the type of a stored file; in mode 2 every row is a contract type
    c.execute(
        QStringLiteral("INSERT INTO D_DokumentumTipusok (Tipus, TipusKod, Leiras) VALUES (2, 5, 'Kötvény'), "
                       "(1, 5, 'Személyi igazolvány')"));
    // Type code 5 exists under both main types, so the main type decides the text. Given mode 2,
    // the client's main type 1 is passed over and the contract type's text returned. A code not in
    // the catalogue gives an empty result, not an empty text.
    QCOMPARE(typeDescription(c, 1, 5).value_or(QString()), QStringLiteral("Személyi igazolvány"));
    QCOMPARE(typeDescription(c, 1, 5, 2).value_or(QString()), QStringLiteral("Kötvény"));
    QVERIFY(!typeDescription(c, 2, 6));
}

void TestDocumentStore::readingAndRegisteringTheStore() {
    db::Connection& c = munkamenet().fo();
    const QString b = bucketFolder(12345);
    // One folder with mixed content: three files of owner 12345, one of them as a client, two
    // names that cannot be read, one having a single page digit, and a file of contract 12346.
    // That one shares folder 0012, so storeFilesOf() has to go by the owner in the name and not by
    // the folder.
    for (const char* n : {"2003001234501.jpg", "2003001234502.PDF", "1005001234501.tif", "200300123450.jpg",
                          "jegyzet.txt", "2003001234601.jpg"})
        touch(b + QLatin1Char('/') + QString::fromLatin1(n));
    touch(bucketFolder(999) + QStringLiteral("/2001000099901.jpg"));
    QCOMPARE(storeFilesOf(12345, 2), (QStringList{b + "/2003001234501.jpg", b + "/2003001234502.PDF"}));
    QCOMPARE(storeFilesOf(12345, 1), QStringList{b + "/1005001234501.tif"});
    registerStoredFile(c, b + QStringLiteral("/2003001234501.jpg"));
    // stray names never; owners that do not exist not; a registered file not again
    const int added = registerUnregistered(c, [](int, qint64 owner) { return owner != 12346; });
    QCOMPARE(added, 3);
    QCOMPARE(count(c, QStringLiteral("SELECT COUNT(*) FROM D_IKTAT")), 4);
    // An empty function turns no owner down, and files registered in the first run are not counted
    // again, so only the one left out is added.
    QCOMPARE(registerUnregistered(c, {}), 1);  // now the file of owner 12346 too
    // Four rows belong to this folder, but registerUnregistered() writes the path without a
    // closing slash and registerStoredFile() with one. An exact match on the bare path therefore
    // finds three; code comparing ELERESI_UT has to allow for both forms.
    QCOMPARE(count(c, QStringLiteral("SELECT COUNT(*) FROM D_IKTAT WHERE ELERESI_UT = ?"), {b}), 3);
    c.execute(
        QStringLiteral("INSERT INTO D_DokumentumTipusok (Tipus, TipusKod, Leiras) VALUES (2, 3, 'Kötvény'), "
                       "(2, 5, 'Fénykép')"));
    // Client 0 leaves the client's papers out, so pages 01 and 02 of the contract remain. With
    // client 12345 its file joins them and is listed first. Column 7 is the type's description.
    auto rs = registerRowsOf(c, 12345, 0);
    QCOMPARE(rs.recordCount(), 2);
    QCOMPARE(rs.at(0, 7).toString(), QStringLiteral("Kötvény"));
    rs = registerRowsOf(c, 12345, 12345);
    QCOMPARE(rs.recordCount(), 3);
    QVERIFY(rs.at(0, 7).isNull());  // the client type 5 is not in the catalogue
    rs = registerRowsOf(c, 12345, 12345, 2);
    QCOMPARE(rs.at(0, 7).toString(), QStringLiteral("Fénykép"));  // in mode 2 every row a contract type
}

void TestDocumentStore::downloadPathUsesTheStore() {
    QVERIFY(QDir().mkpath(storeRoot()));
    // Page 01 is there with a mixed-case .Pdf ending and still counts as taken, so the path
    // offered is page 02. It comes back without an extension.
    touch(bucketFolder(12345) + QStringLiteral("/2027001234501.Pdf"));
    QString code = QStringLiteral("027");
    QCOMPARE(DokumentumUtvonalKepez(code, 12345),
             QDir(bucketFolder(12345)).absoluteFilePath("2027001234502"));
}

void TestDocumentStore::typeCodesAndLimit() {
    db::Connection& c = munkamenet().fo();
    using namespace documents;
    QCOMPARE(addDocumentType(c, 2, QStringLiteral("Első")), 1);
    for (int code : {2, 7})
        c.execute(
            QStringLiteral("INSERT INTO D_DokumentumTipusok (Tipus, TipusKod, Leiras) VALUES (2, ?, 'x')"),
            {code});
    // The new code is one above the highest, not the first gap: after 1, 2 and 7 comes 8. The
    // apostrophe must survive as plain text, and the type starts active. The next call shows that
    // the main types are numbered apart, since main type 1 begins at 1.
    QCOMPARE(addDocumentType(c, 2, QStringLiteral("O'Brien irata")), 8);
    QCOMPARE(addDocumentType(c, 1, QString()), 1);
    QCOMPARE(
        count(c, QStringLiteral("SELECT Aktiv FROM D_DokumentumTipusok WHERE Tipus = 2 AND TipusKod = 8")),
        1);
    QCOMPARE(c.scalar(QStringLiteral("SELECT Leiras FROM D_DokumentumTipusok WHERE TipusKod = 8")).toString(),
             QStringLiteral("O'Brien irata"));
    // Three digits of the file name hold the type code, so 999 is the last one possible. The next
    // type is refused with an error and the table keeps its row count.
    c.execute(QStringLiteral(
        "INSERT INTO D_DokumentumTipusok (Tipus, TipusKod, Leiras) VALUES (1, 999, 'utolsó')"));
    const int before = count(c, QStringLiteral("SELECT COUNT(*) FROM D_DokumentumTipusok"));
    QVERIFY_THROWS_EXCEPTION(DocumentTypeError, addDocumentType(c, 1, QStringLiteral("túl sok")));
    QCOMPARE(count(c, QStringLiteral("SELECT COUNT(*) FROM D_DokumentumTipusok")), before);
    // Main type 1 comes back only in mode 1 with the flag off. The flag, or one of the other modes
    // tried here, gives 2.
    QCOMPARE(currentMainType(1, false), 1);
    QCOMPARE(currentMainType(1, true), 2);
    for (int mode : {0, 2, 3, 4}) QCOMPARE(currentMainType(mode, false), 2);
}

void TestDocumentStore::marksStoredWholeOrNotAtAll() {
    db::Connection& c = munkamenet().fo();
    using namespace documents;
    // Codes 1 and 3 are marked active and 2 has an empty mark, so the sum of the marks is 2 at the
    // start.
    for (int code : {1, 2, 3})
        c.execute(QStringLiteral(
                      "INSERT INTO D_DokumentumTipusok (Tipus, TipusKod, Leiras, Aktiv) VALUES (2, ?, ?, ?)"),
                  {code, QStringLiteral("T%1").arg(code), code == 2 ? QVariant() : QVariant(1)});
    QVector<DocumentType> t = loadDocumentTypes(c, 2).record;
    QCOMPARE(t.size(), 3);
    QCOMPARE(t[1].active, false);  // an empty mark is inactive
    // Flipping all three asks for 0, 1, 0, so each row has to change and a half-stored set would
    // show in the sum.
    for (auto& x : t) x.active = !x.active;
    int updates = 0;
    // The observer sees each statement and throws at the second UPDATE, after the first has gone
    // through. Only undoing the first one can bring the sum back to 2. The mark of code 2 must
    // also be NULL again and not 0, which the sum alone would not tell.
    c.setStatementObserver([&](const QString& sql, const QVariantList&) {
        if (sql.startsWith(QStringLiteral("UPDATE D_DokumentumTipusok")) && ++updates == 2)
            throw Error(QStringLiteral("a hálózat megszakadt"));
    });
    QVERIFY_THROWS_EXCEPTION(Error, storeActiveMarks(c, 2, {t, 0}));
    c.setStatementObserver(nullptr);
    QCOMPARE(count(c, QStringLiteral("SELECT SUM(Aktiv) FROM D_DokumentumTipusok")), 2);
    QVERIFY(c.scalar(QStringLiteral("SELECT Aktiv FROM D_DokumentumTipusok WHERE TipusKod = 2")).isNull());
    // The same marks stored without the break: only code 2 is active now, so the sum is 1.
    storeActiveMarks(c, 2, {t, 0});
    QCOMPARE(count(c, QStringLiteral("SELECT SUM(Aktiv) FROM D_DokumentumTipusok")), 1);
    QCOMPARE(count(c, QStringLiteral("SELECT Aktiv FROM D_DokumentumTipusok WHERE TipusKod = 2")), 1);
}

void TestDocumentStore::twoWorkstationsAddTypes() {
    const QString text = test::lastConnectionText();
    std::vector<std::function<void()>> jobs;
    for (int i = 0; i < 4; ++i)
        jobs.push_back([text, i] {
            // A connection of its own for each thread, opened on the database init() made, as
            // separate workstations would have.
            db::Connection own;
            own.open(text);
            // each type at the first try: a workstation that waits for the other's write is never refused
            for (int k = 0; k < 5; ++k)
                documents::addDocumentType(own, 2, QStringLiteral("w%1-%2").arg(i).arg(k));
        });
    QCOMPARE(test::runTogether(jobs), QStringList(4, QString()));
    db::Connection& c = munkamenet().fo();
    // Four times five types give twenty codes. Twenty different ones with 20 as the highest mean
    // that no code was given twice and none was skipped.
    QCOMPARE(
        count(c, QStringLiteral("SELECT COUNT(DISTINCT TipusKod) FROM D_DokumentumTipusok WHERE Tipus = 2")),
        20);
    QCOMPARE(count(c, QStringLiteral("SELECT MAX(TipusKod) FROM D_DokumentumTipusok WHERE Tipus = 2")), 20);
}

// The store's folders and every folder the program makes for prints or faxes hold client data:
// each level made is the owner's only, whatever the process's umask gives a plain folder.
void TestDocumentStore::madeFoldersAreTheOwnersOnly() {
    // Under this umask a plainly made folder would be 0755, open to others for reading, so the
    // test passes only if the program sets the rights itself. The umask belongs to the whole
    // process and is put back once the folders are made.
    const mode_t was = ::umask(022);
    const QString bucket = ensureBucket(12, true);
    const QString print = dataPath(QStringLiteral("Nyomtatas/2026/03"));
    QVERIFY(makePrivateFolder(print));
    QVERIFY(makePrivateFolder(print));  // a folder made before is no failure
    ::umask(was);
    const QString data = QDir(dataFolder()).absolutePath();
    QStringList wider;
    for (QString folder : {bucket, print}) {
        // Walks upwards from the innermost folder and stops below the data folder, which is not
        // checked itself. For the print folder that means 03, 2026 and Nyomtatas, so a parent made
        // along the way with wider rights is caught too.
        for (; folder.startsWith(data + QLatin1Char('/')); folder = QFileInfo(folder).path()) {
            struct stat st {};
            QCOMPARE(::stat(QFile::encodeName(folder).constData(), &st), 0);
            // The mask leaves just the permission bits, without the file kind. Offending folders
            // are gathered with their mode in octal, so a single failure names them all.
            if ((st.st_mode & 0777) != 0700)
                wider << QStringLiteral("%1 %2").arg(st.st_mode & 0777, 0, 8).arg(folder);
        }
    }
    QCOMPARE(wider, QStringList());
}

}  // namespace tst_documentstore

QTEST_GUILESS_MAIN(tst_documentstore::TestDocumentStore)
#include "tst_documentstore.moc"
