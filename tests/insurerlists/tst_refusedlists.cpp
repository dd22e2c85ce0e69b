// Outside files that the in-force, arrears and Brokka loaders refuse, on a table of cases on
// both backends: each refusal keeps its own message and names the file and, where the file has
// lines, the line it stopped at; a file that cannot be read (missing, a damaged workbook) says so.
#include "contracts/brokka/brokkatextload.h"
#include "contracts/brokka/brokkaxmlload.h"
#include "imports/issue.h"
#include "insurerlists/arrearsload.h"
#include "insurerlistsfixture.h"
#include "scriptedprompter.h"
#include "workbookwriter.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

using namespace kelvora;
using namespace kelvora::insurerlists;
using test::kInsurerA;
using test::kInsurerB;

namespace {

// Plays the user of the arrears loader: hands over the given file, picks the first sheet and
// agrees to every question, so that a load ends only where the loader itself refuses. Questions
// and messages go into one list, in the order they were shown.
class ArrearsUi final : public ArrearsLoadUi {
  public:
    QString file;
    QStringList said;
    std::optional<QString> chooseFile(const QString&) override { return file; }
    // value(0) gives an empty name when there are no sheets, where an index would be out of range.
    QString chooseSheet(const QStringList& sheets) override { return sheets.value(0); }
    void message(const QString& text, Icon) override { said << text; }
    bool askYesNo(const QString& text) override {
        said << text;
        return true;
    }
    void progress(qint64) override {}
    void setProgressVisible(bool) override {}
};

// Writes the bytes as they are, with no text mode, so line ends stay the same on every platform
// and the line numbers in the cases hold. A failing check leaves only this helper; the test
// function carries on, though it is marked as failed.
void writeBytes(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Stores one arrears profile. The values must follow arrearsProfileColumns() one for one, because
// the question marks are counted from the values and the column names from that list.
void arrearsProfile(db::Connection& c, const QString& code, QStringList values) {
    QStringList marks;
    for (int i = 0; i < values.size(); ++i) marks << QStringLiteral("?");
    // The eleventh value is the insurer's code. The callers leave it empty and it is filled in
    // here, on the function's own copy of the list.
    values[10] = code;
    QVariantList params;
    for (const QString& v : values) params << v;
    c.execute(QStringLiteral("INSERT INTO D_intervencio_param (%1) VALUES (%2)")
                  .arg(arrearsProfileColumns().join(','), marks.join(',')),
              params);
}

// Bytes that open as a zip but hold no workbook.
const QByteArray kDamagedWorkbook = QByteArray("PK\x03\x04", 4) + QByteArray(200, '\x7f');

}  // namespace

// Each case runs on both backends with the profiles stored afresh by init(). The temporary folder
// is shared by all cases and is removed together with the test object.
class TestRefusedLists : public QObject {
    Q_OBJECT
    QTemporaryDir dir;

  private slots:
    void initTestCase_data() { test::addBackendRows(); }
    void initTestCase() {
        QVERIFY(dir.isValid());
        test::registerInsurerListModules();
    }
    void init() {
        db::Connection& c = test::insurerListSession();
        // in-force: A a tab-separated list (the e-mail in the sixth cell), B a workbook
        test::insertInForceProfile(c, kInsurerA, QString(),
                                   {{"ktvszam", "0"},
                                    {"evesdij", "1"},
                                    {"email", "5"},
                                    {"FajlTipus_rsz", "txt"},
                                    {"Elvalaszto_rsz", "tab"},
                                    {"elsosor_rsz", "0"}});
        test::insertInForceProfile(c, kInsurerB, QString(),
                                   {{"ktvszam", "0"}, {"FajlTipus_rsz", "xls"}, {"elsosor_rsz", "0"}});
        // arrears: TA a tab-separated list, TB a workbook by position, TC a workbook by headings
        arrearsProfile(c, "TA", {"0", "1", "2", "3", "4", "5", "", "", "", "6", "", "txt", "tab", "0"});
        arrearsProfile(c, "TB", {"0", "1", "", "", "", "", "", "", "", "", "", "xls", "", "0"});
        // The second heading does not occur in the workbook that the test writes, which is what
        // the loader has to refuse.
        arrearsProfile(c, "TC",
                       {"Kötvény", "Nincs ilyen", "", "", "", "", "", "", "", "", "", "xls_sp", "", "0"});
    }

    // Each row gives the loader, the file and what its message must say. The tag also names the
    // folder of the case, so tags have to stay unique.
    void refusalsNameTheFileAndLine_data() {
        QTest::addColumn<QString>("loader");    // "inforce A", "inforce B", "arrears TA", ..., "brokka"
        QTest::addColumn<QString>("name");      // the file, in a folder of the case's own
        QTest::addColumn<QByteArray>("bytes");  // empty: the file is missing; "xlsx": the workbook below
        QTest::addColumn<QString>("message");   // the loader's own message, kept in front
        QTest::addColumn<qint64>("line");       // the line named (0: the file alone)
        QTest::addColumn<bool>("unreadable");   // the message says the file cannot be read

        const QString inForce = QStringLiteral("Hiba történt a lista betöltése közben!");
        // Differs from the in-force text only by the line break at its end, which is part of the
        // prefix the test looks for.
        const QString arrears = QStringLiteral("Hiba történt a lista betöltése közben!\n");
        const QString noRows = QStringLiteral("Egy sor sincs a fájlban vagy hibás a fájl!\n");
        QTest::newRow("in-force short line")
            << "inforce A"
            << "a.txt" << QByteArray("1\t10\t\t\t\tx@y\n2\t20\n") << inForce << qint64(2) << false;
        QTest::newRow("in-force missing file") << "inforce A"
                                               << "nincs.txt" << QByteArray() << inForce << qint64(0) << true;
        QTest::newRow("in-force damaged workbook")
            << "inforce B"
            << "serult.xlsx" << kDamagedWorkbook << inForce << qint64(0) << true;
        QTest::newRow("arrears short line")
            << "arrears TA"
            << "b.txt" << QByteArray("fej\n1\t1\t\t1\t1\tA\t\n2\t1\n") << arrears << qint64(3) << false;
        // "n.a." stands in cell 4, the amount. This refusal has a message of its own, which
        // replaces the general one.
        QTest::newRow("arrears amount no number")
            << "arrears TA"
            << "c.txt" << QByteArray("fej\n1\t1\t\t1\tn.a.\tA\t\n")
            << "A díjhátralék mezőben szereplő érték nem szám!\nA betöltés nem folytatódik!\n"
            << qint64(2) << false;
        QTest::newRow("arrears missing file") << "arrears TA"
                                              << "nincs.txt" << QByteArray() << arrears << qint64(0) << true;
        QTest::newRow("arrears damaged workbook")
            << "arrears TB"
            << "serult.xlsx" << kDamagedWorkbook << arrears << qint64(0) << true;
        QTest::newRow("arrears heading missing")
            << "arrears TC"
            << "d.xlsx" << QByteArray("xlsx") << arrears << qint64(3) << false;
        QTest::newRow("brokka broken xml")
            << "brokka"
            << "proba.xml"
            << QByteArray(
                   "<adatok>\n<sor><AjanlatAzon Value=\"X1\"/></sor>\n<sor><kbizt Value=\"1\"/></sorx>\n"
                   "</adatok>\n")
            << noRows << qint64(3) << false;
        // Well-formed XML with no row in it gets the same message as the broken file, but with no
        // line to name.
        QTest::newRow("brokka no rows")
            << "brokka"
            << "proba.xml" << QByteArray("<?xml version=\"1.0\"?>\n<adatok>\n</adatok>\n") << noRows
            << qint64(0) << false;
        // The file is missing, yet the last column is false: this loader's message does not
        // contain the common "cannot be read" text. The next case words it in its own way and is
        // false for the same reason.
        QTest::newRow("brokka text missing file")
            << "brokka text"
            << "nincs.txt" << QByteArray() << QStringLiteral("Hiba történt.\r\n") << qint64(0) << false;
        QTest::newRow("brokka missing file")
            << "brokka"
            << "proba.xml" << QByteArray() << QStringLiteral("A proba.xml nem olvasható") << qint64(0)
            << false;
    }

    void refusalsNameTheFileAndLine() {
        QFETCH(QString, loader);
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, message);
        QFETCH(qint64, line);
        QFETCH(bool, unreadable);
        // The Brokka XML loader is given a folder, not a file, so each case needs a folder to
        // itself. Spaces in the tag become underscores.
        const QString folder = dir.filePath(QString::fromLatin1(QTest::currentDataTag()).replace(' ', '_'));
        QDir().mkpath(folder);
        const QString path = QDir(folder).filePath(name);
        // The second backend comes to the same path, so the file left by the first run is removed
        // before the case sets up its own.
        QFile::remove(path);
        if (bytes == "xlsx")
            QVERIFY(test::writeXlsx(path, {{"Lap1", {{"Kötvény", "Díj"}, {"0", 1}, {"K1", 2}, {"K2", 3}}}}));
        else if (!bytes.isEmpty())
            writeBytes(path, bytes);

        db::Connection& c = munkamenet().fo();
        QStringList said;
        // The Brokka loaders get no UI object; what they say is read from this prompter, which
        // therefore has to exist before they are called.
        test::ScriptedPrompter prompter;
        if (loader.startsWith("inforce")) {
            test::ScriptedInForceUi ui;
            ui.file = path;
            ui.answers = {false};  // the first question stops the load
            InForceLoadRequest r;
            r.insurer = loader.endsWith('A') ? kInsurerA : kInsurerB;
            r.insurerName = QStringLiteral("Teszt");
            const auto o = loadInForceList(c, r, ui);
            // The exact result is left open; it is only ruled out that the load ended at the
            // choice of a sheet. The refusal itself is checked by its text further down.
            QVERIFY(o.result != InForceLoadOutcome::SheetCancelled);
            // The in-force loader may put its refusal as a question or as a message, so both are
            // searched.
            said = ui.questions + ui.messages;
        } else if (loader.startsWith("arrears")) {
            ArrearsUi ui;
            ui.file = path;
            ArrearsLoadRequest r;
            // Takes what follows the first space: "arrears TA" gives TA, the code the profile was
            // stored under.
            r.insurerCode = loader.section(' ', 1);
            // Counted from today, so the deadline lies ahead whenever the test is run.
            r.deadlineText = QDate::currentDate().addDays(20).toString("yyyy.MM.dd");
            QCOMPARE(loadArrearsList(c, r, ui).result, ArrearsLoadOutcome::Failed);
            said = ui.said;
        } else if (loader == "brokka text") {
            contracts::BrokkaProgress none;
            QVERIFY(!contracts::brokkaSzovegBetolt(c, {folder, name}, none));
            said = prompter.texts();
        } else {
            contracts::BrokkaProgress none;
            QVERIFY(!contracts::brokkaXmlBetolt(c, folder, none));
            said = prompter.texts();
        }
        const QString place = imports::fileLineText(path, line);
        QStringList naming;
        for (const QString& text : said)
            if (text.startsWith(message) && text.contains(place) &&
                (line > 0 || !text.contains(place + QStringLiteral(", "))))
                naming << text;
        // Exactly one text may match: none means the refusal was not named properly, two that it
        // was shown twice. On failure all the texts are printed.
        QVERIFY2(naming.size() == 1, qPrintable(said.join("\n----\n")));
        // Checked in both directions: the common text must be there for an unreadable file and
        // absent otherwise. Its last character is cut off, so the match does not depend on how the
        // sentence ends.
        QCOMPARE(naming[0].contains(imports::unreadableFileText().chopped(1)), unreadable);
        // nothing of the refused file is stored
        QCOMPARE(c.scalar("SELECT COUNT(*) FROM allomany").toInt(), 0);
        QCOMPARE(c.scalar("SELECT COUNT(*) FROM d_intervencio").toInt(), 0);
        QCOMPARE(c.scalar("SELECT COUNT(*) FROM D_brokka").toInt(), 0);
    }
};

QTEST_MAIN(TestRefusedLists)
#include "tst_refusedlists.moc"
