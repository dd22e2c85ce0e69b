// The Brokka files: the reader of the text records, their XML rows, the text loader and the XML
// loader on both backends, and the loader window offscreen.

#include "../contractfixture.h"
#include "../tariffimport/offerrecorder.h"
#include "brokkarecords.h"
#include "common/rules/prompt.h"
#include "common/widgets/windowregistry.h"
#include "contracts/brokka/brokkaschema.h"
#include "contracts/brokka/brokkatextload.h"
#include "contracts/brokka/brokkawindow.h"
#include "contracts/brokka/brokkaxmlload.h"
#include "contracts/brokka/brokkaxmlparts.h"
#include "contracts/brokkarow/brokkarowoffer.h"
#include "contracts/offers/offerloading.h"
#include "imports/brokka.h"
#include "imports/textlines.h"
#include "scriptedprompter.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileSystemModel>
#include <QListView>
#include <QProgressBar>
#include <QPushButton>
#include <QRandomGenerator>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>

using namespace kelvora;
using namespace kelvora::contracts;

namespace {

// QVERIFY needs a void function and returns from this one alone: after a failure the calling test
// goes on, already marked as failed. The file is closed when f goes out of scope, so a loader
// called next finds the whole content.
void writeCp1250(const QString& path, const QString& text) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QStringEncoder enc("Windows-1250");
    f.write(enc.encode(text));
}

// A file that can't be opened reads as empty bytes, so a missing copy fails at the content check
// of the caller.
QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Writes the fields in the record format, "(name)[value]" one after the other. The values are put
// in unescaped, so a caller must keep the separators "](" and ")[" out of them.
QString fieldsText(const QList<std::pair<QString, QString>>& fields) {
    QString s;
    for (const auto& [n, v] : fields) s += QLatin1Char('(') + n + QStringLiteral(")[") + v + QLatin1Char(']');
    return s;
}

// Two offers: the first spread over three lines with Hungarian letters, an apostrophe and its
// GFB tariff; the second a casco offer.
QString sampleFile() {
    // The blank before each inner line break belongs to the value, as lines are joined without
    // one: "Árvíztűrő " and "Tükörfúrógép" give the full name. In the first record kbizt stands
    // before the tariff element with M="0", which makes T9 the GFB key; in the second, M="1" makes
    // CS01 the casco key. The premiums are then matched by these keys.
    return QStringLiteral(
        "(AjanlatAzon)[A1](FelhasznaloUserNev)[kiss](neve)[Árvíztűrő \r\n"
        "Tükörfúrógép]"
        "(kbizt)[12](kajszam)[K100](jfrsz)[AB-123](TARIFALANDO M=\"0\")[T9](utca)[O'Neil \r\n"
        "utca](ELSODIJ M=\"T9\")[1500](EVESDIJ M=\"T9\")[6000]\r\n"
        "(AjanlatAzon)[A2](cbizt)[7](cajszam)[C200](TARIFALANDO M=\"1\")[CS01](EVESDIJ "
        "M=\"CS01\")[90000](ONRESZ M=\"CS01\")[10%]\r\n");
}

}  // namespace

// Covers the way of a Brokka file from text to table and on to the offer editor. The text loader
// stores the records in D_brokka and writes proba.xml beside the source; the XML loader reads that
// copy back from the same folder; ajanlatMegmutat then fills an editor, here a recorder, from a
// stored row. The tests share one temporary folder and the session's main connection, both of
// which init prepares before a test.
class TestBrokka : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase_data() { test::addBackendRows(); }
    void initTestCase() { test::registerContractModules(); }
    void init() {
        // The folder lives as long as the test object, so one that could not be created stops the
        // tests here instead of in a file operation.
        QVERIFY(dir.isValid());
        // the record reader, the XML rows and the conversions need no database, and one backend
        static const QStringList tiszta{
            QStringLiteral("recordValues"),         QStringLiteral("recordsOverLines"),
            QStringLiteral("xmlRowEscapes"),        QStringLiteral("progressText"),
            QStringLiteral("fuzzReaderAndXmlRows"), QStringLiteral("rowConversions")};
        // The list is matched by the function's name. A test renamed without changing it falls to
        // the other branch and gets a database it doesn't need; one wrongly listed would run
        // without the contract session.
        if (tiszta.contains(QString::fromLatin1(QTest::currentTestFunction()))) {
            // QSKIP in init skips the test function itself, so the listed tests run once and not
            // again for this backend.
            if (test::currentBackend() == QLatin1String("postgresql")) QSKIP("no database needed");
            resetMunkamenet();
        } else {
            test::szerzodesMunkamenet();
        }
        // Clears what the previous test left. A leftover proba.xml would matter most, since the
        // XML loader takes the file by its fixed name.
        for (const QString& f : QDir(dir.path()).entryList(QDir::Files)) QFile::remove(dir.filePath(f));
    }

    void recordValues_data();
    void recordValues();
    void recordsOverLines();
    void xmlRowEscapes();
    void progressText();
    void textLoadStoresAndCopies();
    void alreadyLoadedQuestion();
    void failureMidFileLeavesEverything();
    void xmlLoaderRules();
    void xmlLoaderRefusesBrokenFile();
    void xmlPartsReadAsTheWhole_data();
    void xmlPartsReadAsTheWhole();
    void fuzzReaderAndXmlRows();
    void windowLoadsChosenFile();
    void rowConversions_data();
    void rowConversions();
    void gfbRowFillsEditorAndCreatesClient();
    void rowRefusals();
    void cascoRowTakesItsColumns();
    void manyRecords();

  private:
    // Column names are spliced into the statement because they can't be bound; the key is bound. A
    // null and an empty text both come back as "", so tests that must tell them apart read the
    // scalar themselves.
    QString value(const QString& column, const QString& where, const QVariant& key) {
        return munkamenet()
            .fo()
            .scalar(QStringLiteral("SELECT %1 FROM D_brokka WHERE %2 = ?").arg(column, where), {key})
            .toString();
    }
    int rows() { return munkamenet().fo().scalar(QStringLiteral("SELECT COUNT(*) FROM D_brokka")).toInt(); }
    QTemporaryDir dir;
};

void TestBrokka::recordValues_data() {
    QTest::addColumn<QString>("record");
    QTest::addColumn<QString>("expected");   // "column=value;..." of the stored values
    QTest::addColumn<QString>("keysAfter");  // "gfb|casco"
    QTest::newRow("plain") << "(neve)[Kiss](irszam)[1111]"
                           << "neve=Kiss;irszam=1111;"
                           << "|";
    // Names are compared with their case: KBIZT is not kbizt, so its value 1 is dropped and 2 is
    // stored.
    QTest::newRow("unknown and capital names ignored") << "(KBIZT)[1](foo)[x](kbizt)[2]"
                                                       << "kbizt=2;"
                                                       << "|";
    // The apostrophe is replaced by an acute accent, U+00B4. The XML loader has its own
    // replacement, a grave accent.
    QTest::newRow("apostrophe") << "(utca)[O'Neil]" << QString::fromUtf8("utca=O´Neil;") << "|";
    QTest::newRow("empty value") << "(tel)[]"
                                 << "tel=;"
                                 << "|";
    // The pair "](" ends one value and opens the next name, which is how a record is taken apart.
    QTest::newRow("cut at ](") << "(neve)[a](irszam)[b]"
                               << "neve=a;irszam=b;"
                               << "|";
    QTest::newRow("tariff 0 after kbizt is GFB")
        << "(kbizt)[3](TARIFALANDO M=\"0\")[G1](ELSODIJ M=\"G1\")[10](UTEMDIJ M=\"G1\")[5]"
        << "kbizt=3;ElsodijGFB=10;FizutemdijGFB=5;"
        << "G1|";
    // The same element as in the row before, but kbizt has not been read yet, so C1 becomes the
    // casco key. The order of the fields in the record therefore decides which columns the
    // premiums reach.
    QTest::newRow("tariff 0 before kbizt is casco")
        << "(TARIFALANDO M=\"0\")[C1](kbizt)[3](EVESDIJ M=\"C1\")[99](ONRESZ M=\"C1\")[7]"
        << "kbizt=3;EvesdijCasco=99;OnreszCasco=7;"
        << "|C1";
    // With both keys still empty, M="" equals either of them; GFB is the one that wins.
    QTest::newRow("empty keys: premium lands in GFB") << "(ELSODIJ M=\"\")[42]"
                                                      << "ElsodijGFB=42;"
                                                      << "|";
    QTest::newRow("tariff 1 and equal keys") << "(TARIFALANDO M=\"1\")[]"
                                             << ""
                                             << "|";
    // A record too short to hold a name and a value gives nothing and leaves the keys alone.
    QTest::newRow("short record") << "(a]"
                                  << ""
                                  << "|";
}

void TestBrokka::recordValues() {
    QFETCH(QString, record);
    QFETCH(QString, expected);
    QFETCH(QString, keysAfter);
    // Starts with both keys empty and is filled by the reader as it meets the tariff elements, so
    // a fresh object is needed per record.
    imports::BrokkaTarifaKulcsok keys;
    QString got;
    // The values are joined in the order the reader gives them, so the comparison checks the order
    // as well.
    for (const auto& v : imports::brokkaRekordErtekek(record, keys)) got += v.oszlop + '=' + v.ertek + ';';
    QCOMPARE(got, expected);
    QCOMPARE(keys.gfb + '|' + keys.casco, keysAfter);
    // 600 characters are cut to 500 after the apostrophe is replaced
    const QString longValue = QStringLiteral("'") + QString(599, QLatin1Char('x'));
    const auto v = imports::brokkaRekordErtekek(QStringLiteral("(neve)[") + longValue + ']', keys);
    QCOMPARE(v.size(), 1);
    QCOMPARE(v[0].ertek.size(), 500);
    QCOMPARE(v[0].ertek.at(0), QChar(0x00B4));
}

void TestBrokka::recordsOverLines() {
    const QString path = dir.filePath(QStringLiteral("a.txt"));
    // Three records in one file: a value broken over two lines and joined without the break, a
    // malformed one passed on as it is, and a last one that the end of the file closes. The
    // letters Ő and ő also show that the code page is applied.
    writeCp1250(path, QStringLiteral("(neve)[Ő\r\nő]\r\n(a]\r\n(neve)[utolsó"));
    imports::TextLines lines(path, imports::kBrokkaCodePage);
    QStringList records;
    while (const auto r = imports::BrokkaRekordOlvas(lines)) records << *r;
    QCOMPARE(records, (QStringList{QStringLiteral("(neve)[Őő]"), QStringLiteral("(a]"),
                                   QStringLiteral("(neve)[utolsó")}));
}

void TestBrokka::xmlRowEscapes() {
    // The record comes without its first "(" and last "]", so what remains splits cleanly at "]("
    // and ")[". In the values &, < and > are escaped, a quote turns into an apostrophe and "!"
    // into "_". The quotes of the M attribute become single, and an empty name is written as
    // ismeretlen.
    QCOMPARE(imports::XmlSorKepez(QStringLiteral("neve)[a&b<c>\"d!](TARIFALANDO M=\"0\")[k]()[x")),
             QStringLiteral("<sor><neve Value=\"a&amp;b&lt;c&gt;'d_\" /><TARIFALANDO M='0' Value=\"k\" "
                            "/><ismeretlen Value=\"x\" /></sor>"));
    // Reading back undoes the escapes, so these characters reach the table as they were in the
    // record.
    const auto rows = brokkaXmlSorok(QStringLiteral("<adatok>") +
                                     imports::XmlSorKepez(QStringLiteral("neve)[a&b<c>d](jfrsz)[A-1")) +
                                     QStringLiteral("</adatok>"));
    QVERIFY(rows);
    QCOMPARE(rows->size(), 1);
    QCOMPARE(rows->at(0).at(0).ertek, QStringLiteral("a&b<c>d"));
}

void TestBrokka::progressText() {
    // The last argument switches the percentage off. It is also missing for a total of 0, where
    // there is nothing to divide by; otherwise it has a decimal comma, as 3 of 8 gives 37,5.
    QCOMPARE(imports::brokkaFolyamatSzoveg(0, 8, false), QStringLiteral("0/8"));
    QCOMPARE(imports::brokkaFolyamatSzoveg(3, 8), QStringLiteral("3/8 (37,5 %)"));
    QCOMPARE(imports::brokkaFolyamatSzoveg(1, 3), QStringLiteral("1/3 (33,33334 %)"));
    QCOMPARE(imports::brokkaFolyamatSzoveg(2, 0), QStringLiteral("2/0"));
}

void TestBrokka::textLoadStoresAndCopies() {
    writeCp1250(dir.filePath(QStringLiteral("b1.txt")), sampleFile());
    test::ScriptedPrompter prompter;
    BrokkaProgress none;
    QVERIFY(brokkaSzovegBetolt(munkamenet().fo(), {dir.path(), QStringLiteral("b1.txt")}, none));
    QCOMPARE(prompter.lastText(), QStringLiteral("A betöltés befejeződött"));
    QCOMPARE(rows(), 2);
    // The two halves of the name stood on separate lines of the file; only the blank written
    // before the break is between them.
    QCOMPARE(value("neve", "AjanlatAzon", "A1"), QStringLiteral("Árvíztűrő Tükörfúrógép"));
    QCOMPARE(value("utca", "AjanlatAzon", "A1"), QString::fromUtf8("O´Neil utca"));
    QCOMPARE(value("ElsodijGFB", "AjanlatAzon", "A1"), QStringLiteral("1500"));
    QCOMPARE(value("EvesdijGFB", "AjanlatAzon", "A1"), QStringLiteral("6000"));
    QCOMPARE(value("EvesdijCasco", "AjanlatAzon", "A2"), QStringLiteral("90000"));
    QCOMPARE(value("OnreszCasco", "AjanlatAzon", "A2"), QStringLiteral("10%"));
    // IDs are given in file order from 1 in an empty table, so the second offer gets 2.
    QCOMPARE(value("ID", "AjanlatAzon", "A2"), QStringLiteral("2"));
    QCOMPARE(value("fileneve", "AjanlatAzon", "A2"), QStringLiteral("b1.txt"));
    // A column that the record doesn't mention stays null and is not filled with an empty text.
    // The check reads the scalar directly because value() would hide the difference.
    QVERIFY(munkamenet().fo().scalar(QStringLiteral("SELECT mobil FROM D_brokka WHERE ID = 1")).isNull());

    // the copy is Windows-1250 with the declaration as written, and loads back to the same values
    const QByteArray xml = readAll(dir.filePath(QStringLiteral("proba.xml")));
    QVERIFY(xml.startsWith("<?xml version=\"1.0\" encoding='UTF-8'?>\r\n<adatok>\r\n<sor>"));
    QStringEncoder enc("Windows-1250");
    const QByteArray letters = enc.encode(QStringLiteral("Tükörfúrógép"));
    // The name is compared as encoded bytes: in UTF-8 its accented letters would take two bytes
    // each and the search would fail.
    QVERIFY(xml.contains(letters));
    // Emptied so that the two rows counted after the next load can come from the XML copy alone.
    munkamenet().fo().execute(QStringLiteral("DELETE FROM D_brokka"));
    QVERIFY(brokkaXmlBetolt(munkamenet().fo(), dir.path(), none));
    QCOMPARE(prompter.lastText(), QStringLiteral("Az adatok bekerültek a d_brokka táblába."));
    QCOMPARE(rows(), 2);
    QCOMPARE(value("neve", "AjanlatAzon", "A1"), QStringLiteral("Árvíztűrő Tükörfúrógép"));
    // The file had AB-123; the XML loader stores the plate without its hyphen.
    QCOMPARE(value("jfrsz", "AjanlatAzon", "A1"), QStringLiteral("AB123"));
    // the XML loader takes premiums only from its own tariff elements, and keeps an apostrophe as
    // a grave accent
    QVERIFY(munkamenet()
                .fo()
                .scalar(QStringLiteral("SELECT EvesdijGFB FROM D_brokka WHERE AjanlatAzon = 'A1'"))
                .toString()
                .isEmpty());
    QCOMPARE(value("utca", "AjanlatAzon", "A1"), QStringLiteral("O`Neil utca"));
    QVERIFY(munkamenet()
                .fo()
                .scalar(QStringLiteral("SELECT ID FROM D_brokka WHERE AjanlatAzon = 'A1'"))
                .isNull());

    // a second file continues the numbering
    writeCp1250(dir.filePath(QStringLiteral("b2.txt")), QStringLiteral("(AjanlatAzon)[A3](neve)[X]\r\n"));
    // A row with ID 7 stands for an earlier file. The rows loaded from XML have no ID, so 7 is the
    // highest and the new record gets 8.
    munkamenet().fo().execute(QStringLiteral("INSERT INTO D_brokka (ID, fileneve) VALUES (7, 'regi.txt')"));
    QVERIFY(brokkaSzovegBetolt(munkamenet().fo(), {dir.path(), QStringLiteral("b2.txt")}, none));
    QCOMPARE(value("ID", "AjanlatAzon", "A3"), QStringLiteral("8"));
}

void TestBrokka::alreadyLoadedQuestion() {
    writeCp1250(dir.filePath(QStringLiteral("b.txt")), sampleFile());
    test::ScriptedPrompter prompter;
    BrokkaProgress none;
    db::Connection& c = munkamenet().fo();
    QVERIFY(brokkaSzovegBetolt(c, {dir.path(), QStringLiteral("b.txt")}, none));
    const QByteArray copy = readAll(dir.filePath(QStringLiteral("proba.xml")));
    // The same name now holds a single other offer, so the row count and the copy show whether the
    // old load or the new one is in place.
    writeCp1250(dir.filePath(QStringLiteral("b.txt")), QStringLiteral("(AjanlatAzon)[Z9]\r\n"));

    // Answers are queued before the call, as the loader asks while it runs.
    prompter.answer(Answer::No);
    QVERIFY(!brokkaSzovegBetolt(c, {dir.path(), QStringLiteral("b.txt")}, none));
    // The question is the last but one request, because the refusal message comes after it.
    QCOMPARE(prompter.requests().at(prompter.requests().size() - 2).text,
             QStringLiteral("A b.txt fájl már be lett töltve!\r\nKitörölhetem a betöltött sorokat?"));
    QCOMPARE(prompter.lastText(), QStringLiteral("A kiválasztott fájlt így nem lehet betölteni, csak ha "
                                                 "kitörlöd az előzőleg betöltött adatokat!"));
    QCOMPARE(rows(), 2);
    // After a No the copy must be byte for byte the earlier one, so table and proba.xml still
    // belong together.
    QCOMPARE(readAll(dir.filePath(QStringLiteral("proba.xml"))), copy);

    prompter.answer(Answer::Yes);
    QVERIFY(brokkaSzovegBetolt(c, {dir.path(), QStringLiteral("b.txt")}, none));
    // The Yes removes both old rows before the load, so one row remains and the numbering starts
    // again at 1.
    QCOMPARE(rows(), 1);
    QCOMPARE(value("ID", "AjanlatAzon", "Z9"), QStringLiteral("1"));

    // Without a file name the loader gives up with a message and returns false.
    QVERIFY(!brokkaSzovegBetolt(c, {dir.path(), QString()}, none));
    QCOMPARE(prompter.lastText(), QStringLiteral("A fájlt először ki kell választani!"));
}

void TestBrokka::failureMidFileLeavesEverything() {
    writeCp1250(dir.filePath(QStringLiteral("b.txt")), sampleFile());
    test::ScriptedPrompter prompter;
    BrokkaProgress none;
    db::Connection& c = munkamenet().fo();
    QVERIFY(brokkaSzovegBetolt(c, {dir.path(), QStringLiteral("b.txt")}, none));
    const QByteArray copy = readAll(dir.filePath(QStringLiteral("proba.xml")));
    // Passed to the loader as a hook that gets the number of the record, counted from 1. It throws
    // at the second one, when A1 has already been handled.
    const auto fail = [](qint64 record) {
        if (record == 2) throw std::runtime_error("lemez megtelt");
    };
    // No: nothing of the file, the earlier rows and copy kept
    prompter.answer(Answer::Yes);  // delete the earlier rows
    prompter.answer(Answer::No);   // the failing record
    QVERIFY(!brokkaSzovegBetolt(c, {dir.path(), QStringLiteral("b.txt")}, none, fail));
    QVERIFY(prompter.lastText().startsWith(QStringLiteral("Hiba történt.\r\nlemez megtelt\r\nMező neve: ")));
    // The deletion agreed to a moment ago is undone together with the new rows: both earlier
    // offers are back, A2 still with ID 2.
    QCOMPARE(rows(), 2);
    QCOMPARE(value("ID", "AjanlatAzon", "A2"), QStringLiteral("2"));
    QCOMPARE(readAll(dir.filePath(QStringLiteral("proba.xml"))), copy);
    // Yes: the failing record skipped, the others stored
    prompter.answer(Answer::Yes);
    prompter.answer(Answer::Yes);
    QVERIFY(brokkaSzovegBetolt(c, {dir.path(), QStringLiteral("b.txt")}, none, fail));
    QCOMPARE(rows(), 1);
    // A1 is the record before the failing one, kept with the first number.
    QCOMPARE(value("AjanlatAzon", "ID", 1), QStringLiteral("A1"));
}

void TestBrokka::xmlLoaderRules() {
    // X1 tests the mapping of names and tariffs: G7 names the GFB premiums, while M values of
    // CASC, CASCO and CASC1 all go to casco columns. X2 has 0 and an empty text as its insurers,
    // so it is not stored. X3 comes twice, first with an insurer code that has letters after the
    // digit, then with a plain one.
    const QString rows1 = QStringLiteral(
        "<?xml version=\"1.0\" encoding='UTF-8'?>\r\n<adatok>\r\n"
        "<sor><AjanlatAzon Value=\"X1\" /><kbizt Value=\"5\" /><usernev Value=\"uj\" />"
        "<FelhasznaloUserNev Value=\"regi\" /><FelhasznaloNev Value=\"Régi Név\" />"
        "<TARIFALANDO M='0' Value=\"t\" /><KGFB_BIZT_MODOZAT_ID Value=\"G7\" />"
        "<CASCO_BIZT_MODOZAT_ID Value=\"CASC\" /><TARIFALANDO M='0' Value=\"t\" />"
        "<EVESDIJ M='G7' Value=\"100\" /><EVESDIJ M='G7' Value=\"120\" /><ELSODIJ M='CASCO' Value=\"30\" />"
        "<EVESDIJ M='CASC' Value=\"900\" /><UTEMDIJ M='CASC1' Value=\"75\" />"
        "<nyil_igen_1 Value=\"1\" /><nyil_nem_1 Value=\"0\" /><neve Value=\"O'Neil\" /></sor>\r\n"
        "<sor><AjanlatAzon Value=\"X2\" /><kbizt Value=\"0\" /><cbizt Value=\"\" /></sor>\r\n"
        "<sor><AjanlatAzon Value=\"X3\" /><cbizt Value=\"2abc\" /><ELSODIJ M='' Value=\"11\" />"
        "<EVESDIJ M='' Value=\"\" /></sor>\r\n"
        "<sor><AjanlatAzon Value=\"X3\" /><cbizt Value=\"4\" /><neve Value=\"második\" /></sor>\r\n"
        "</adatok>\r\n");
    writeCp1250(dir.filePath(QStringLiteral("proba.xml")), rows1);
    db::Connection& c = munkamenet().fo();
    // An earlier X2, which shows that an offer named in the file is deleted from the table even
    // when its new row is not stored.
    c.execute(QStringLiteral("INSERT INTO D_brokka (ID, fileneve, AjanlatAzon) VALUES (1, 'f.txt', 'X2')"));
    test::ScriptedPrompter prompter;
    BrokkaProgress none;
    QVERIFY(brokkaXmlBetolt(c, dir.path(), none));
    QCOMPARE(rows(), 2);  // X2 deleted and not stored; X3 once, the later row
    // The names shift by one: usernev fills FelhasznaloUserNev, and the element FelhasznaloUserNev
    // fills FelhasznaloNev, where "regi" wins over the element of that very name.
    QCOMPARE(value("FelhasznaloUserNev", "AjanlatAzon", "X1"), QStringLiteral("uj"));
    QCOMPARE(value("FelhasznaloNev", "AjanlatAzon", "X1"), QStringLiteral("regi"));
    QCOMPARE(value("tarifalando1", "AjanlatAzon", "X1"), QStringLiteral("G7"));
    QCOMPARE(value("tarifalando2", "AjanlatAzon", "X1"), QStringLiteral("CASC"));
    // Two elements give this premium, 100 and then 120; the later one stays.
    QCOMPARE(value("EvesdijGFB", "AjanlatAzon", "X1"), QStringLiteral("120"));
    QCOMPARE(value("EvesdijCasco", "AjanlatAzon", "X1"), QStringLiteral("900"));
    QCOMPARE(value("ElsodijCasco", "AjanlatAzon", "X1"), QStringLiteral("30"));
    QCOMPARE(value("FizutemdijCasco", "AjanlatAzon", "X1"), QStringLiteral("75"));
    QCOMPARE(value("marketing_megker", "AjanlatAzon", "X1"), QStringLiteral("1"));
    QCOMPARE(value("neve", "AjanlatAzon", "X1"), QStringLiteral("O`Neil"));
    QCOMPARE(value("neve", "AjanlatAzon", "X3"), QStringLiteral("második"));
    // The surviving X3 row has no casco tariff element, so the column is null.
    QVERIFY(c.scalar(QStringLiteral("SELECT tarifalando2 FROM D_brokka WHERE AjanlatAzon = 'X3'")).isNull());
    QCOMPARE(value("marketing_megker", "AjanlatAzon", "X3"), QStringLiteral("0"));
}

void TestBrokka::xmlLoaderRefusesBrokenFile() {
    test::ScriptedPrompter prompter;
    BrokkaProgress none;
    db::Connection& c = munkamenet().fo();
    // The table holds an offer that the first broken text also names, so a loader that deleted
    // before reading the whole file would be caught by the row count.
    c.execute(QStringLiteral("INSERT INTO D_brokka (ID, AjanlatAzon) VALUES (1, 'X1')"));
    // One text ends in the middle of a tag, the other is well formed but has no rows. Both get the
    // same message and return false.
    for (const QString& text :
         {QStringLiteral("<adatok><sor><AjanlatAzon Value=\"X1\" /><kbizt Value=\"1\""),
          QStringLiteral("<?xml version=\"1.0\" encoding='UTF-8'?>\r\n<adatok>\r\n</adatok>")}) {
        writeCp1250(dir.filePath(QStringLiteral("proba.xml")), text);
        QVERIFY(!brokkaXmlBetolt(c, dir.path(), none));
        // The first line alone is compared, as what follows it in the message is not of interest
        // here.
        QCOMPARE(prompter.lastText().section(QLatin1Char('\n'), 0, 0),
                 QStringLiteral("Egy sor sincs a fájlban vagy hibás a fájl!"));
        QCOMPARE(rows(), 1);
    }
    // With no copy in the folder the loader must fail as well and leave the table as it was.
    QFile::remove(dir.filePath(QStringLiteral("proba.xml")));
    QVERIFY(!brokkaXmlBetolt(c, dir.path(), none));
    QCOMPARE(rows(), 1);
}

namespace {

// The rows of a text, each as "name=value/M" fields, for comparing two readings.
std::optional<QStringList> rowTexts(const QString& text) {
    const auto rows = brokkaXmlSorok(text);
    // A text that can't be read gives no list at all, which callers must keep apart from a
    // readable text with no rows.
    if (!rows) return std::nullopt;
    QStringList out;
    for (const BrokkaXmlSor& row : *rows) {
        QString t;
        // A missing M attribute is written as "-", so it differs from one that is there but empty.
        for (const BrokkaXmlElem& e : row)
            t += e.nev + QLatin1Char('=') + e.ertek + QLatin1Char('/') + e.m.value_or("-") + ';';
        out << t;
    }
    return out;
}

// Puts rows into the frame that the text loader's own copy has, with the first row at the start of
// a line.
QString xmlCopy(const QString& body) {
    return QStringLiteral("<?xml version=\"1.0\" encoding='UTF-8'?>\r\n<adatok>\r\n") + body +
           QStringLiteral("</adatok>\r\n");
}

// One call of arg fills all three %1 markers, so for 3 the offer is X3 and both the insurer and
// the premium are 3. The name carries an escape and accented letters, to be checked after the
// parts are decoded.
QString xmlRow(int i) {
    return QStringLiteral(
               "<sor><AjanlatAzon Value=\"X%1\" /><kbizt Value=\"%1\" /><neve Value=\"Árvíz &amp; "
               "tűrő\" /><EVESDIJ M='G' Value=\"%1\" /></sor>\r\n")
        .arg(i);
}

}  // namespace

// For each text, cut says whether it may be divided at all, and parts is the highest number of
// pieces asked for. The texts marked false have a shape in which a row's start can't be relied on,
// or too few rows.
void TestBrokka::xmlPartsReadAsTheWhole_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("cut");
    QTest::addColumn<int>("parts");
    QString rows;
    for (int i = 1; i <= 7; ++i) rows += xmlRow(i);
    QTest::newRow("the writer's shape") << xmlCopy(rows) << true << 3;
    QTest::newRow("rows deeper in the frame")
        << QStringLiteral("<a><b>\r\n") + rows + QStringLiteral("</b></a>") << true << 3;
    // a row spread over lines, one of its elements named like a row at a line's start
    QTest::newRow("a row inside a row")
        << xmlCopy(xmlRow(1) + xmlRow(2) +
                   QStringLiteral("<sor><AjanlatAzon Value=\"X3\" />\r\n<sor Value=\"b\" />"
                                  "<kbizt Value=\"3\" /></sor>\r\n") +
                   xmlRow(4) + xmlRow(5))
        << true << 20;
    // A single row leaves nothing to divide, and a result of one part is not given; the answer is
    // no cuts.
    QTest::newRow("one row") << xmlCopy(xmlRow(1)) << false << 3;
    QTest::newRow("a comment") << xmlCopy(rows + QStringLiteral("<!-- x -->")) << false << 3;
    // The "<sor>" inside the CDATA section is mere text, not a row. This row also has no offer
    // number, so it is read but not stored.
    QTest::newRow("CDATA") << xmlCopy(xmlRow(1) +
                                      QStringLiteral("<sor><neve><![CDATA[<sor>]]></neve></sor>\r\n") +
                                      xmlRow(2))
                           << false << 3;
    QTest::newRow("a processing instruction") << xmlCopy(rows + QStringLiteral("<?p x?>")) << false << 3;
    QTest::newRow("the first row in the frame")
        << QStringLiteral("<adatok>") + xmlRow(1) + xmlRow(2) + xmlRow(3) + QStringLiteral("</adatok>")
        << false << 3;
    // The opening tag is never closed before the rows begin, so the whole text is unreadable and
    // the loader has to refuse it.
    QTest::newRow("the frame broken inside a tag")
        << QStringLiteral("<adatok\r\n") + rows + QStringLiteral(">x</adatok>") << false << 3;
}

void TestBrokka::xmlPartsReadAsTheWhole() {
    QFETCH(QString, text);
    QFETCH(bool, cut);
    QFETCH(int, parts);
    QStringEncoder enc("Windows-1250");
    const QByteArray bytes = enc.encode(text);
    // Works on the encoded bytes, before any decoding, so the cuts are places in the file and not
    // in the text.
    const auto cuts = brokkaXmlReszek(bytes, parts);
    QCOMPARE(cuts.has_value(), cut);
    const auto whole = rowTexts(text);
    if (cuts) {
        // At least two parts, since otherwise no division is reported; at most as many as were
        // asked for.
        QVERIFY(cuts->size() >= 2 && cuts->size() <= parts);
        QByteArray joined;
        QStringList partRows;
        bool allRead = true;
        for (const QByteArrayView part : *cuts) {
            QVERIFY(part.startsWith("<sor"));
            joined += part.toByteArray();
            // A new decoder for each part is enough, because Windows-1250 has one byte per
            // character and a cut can't split a letter.
            QStringDecoder dec("Windows-1250");
            // A part is a run of rows without their frame, which is not a document yet; the <r>
            // element supplies the single root that the reader needs.
            const auto r = rowTexts(QStringLiteral("<r>") + dec.decode(part) + QStringLiteral("</r>"));
            if (r) partRows += *r;
            allRead = allRead && r.has_value();
        }
        // Joined again, the parts must be one unbroken stretch of the file: no byte lost between
        // two of them, and the order kept.
        QVERIFY(bytes.contains(joined));
        // a part cut inside a row does not read (the loader then reads the whole); every other
        // reading gives the whole's rows
        QCOMPARE(allRead, parts < 20);
        // The text asked for in 20 parts has an inner <sor at the start of a line, where a cut
        // falls inside a row. Its parts don't read, so there are no complete lists to compare.
        if (allRead) QCOMPARE(partRows, *whole);
    }
    // the loader reads the same rows either way
    writeCp1250(dir.filePath(QStringLiteral("proba.xml")), text);
    test::ScriptedPrompter prompter;
    BrokkaProgress none;
    const bool stored = brokkaXmlBetolt(munkamenet().fo(), dir.path(), none);
    QCOMPARE(stored, whole.has_value());
    if (stored) {
        // Counting the offer elements gives the number of stored rows, because the offers in a
        // text are all different and a row without one is not stored.
        const int expected = int(text.count(QStringLiteral("<AjanlatAzon")));
        QCOMPARE(rows(), expected);
        QCOMPARE(value("neve", "AjanlatAzon", "X1"), QStringLiteral("Árvíz & tűrő"));
    }
}

void TestBrokka::fuzzReaderAndXmlRows() {
    // Random records of the format's own pieces: the reader never fails, stores known columns only,
    // at most 500 characters; the XML row of plain names and values reads back to the same values.
    QRandomGenerator gen(2718);
    // The separators, known names, tariff elements and characters that need escaping are mixed at
    // random. The fixed seed makes the records the same on each run, so a failure can be repeated.
    const QStringList pieces = {
        "(", ")", "[", "]", "](", ")[", "neve", "kbizt", "TARIFALANDO M=\"0\"", "ELSODIJ M=\"\"",
        "x", "'", "&", "<", "\"", "!",  "é",    " "};
    QStringList known = brokkaOszlopok();
    for (int i = 0; i < 300; ++i) {
        QString s;
        // From 0 to 29 pieces, so the empty record is among the cases too.
        const int n = int(gen.bounded(30));
        for (int j = 0; j < n; ++j) s += pieces.at(int(gen.bounded(pieces.size())));
        imports::BrokkaTarifaKulcsok keys;
        for (const auto& v : imports::brokkaRekordErtekek(s, keys)) {
            QVERIFY(known.contains(v.oszlop));
            QVERIFY(v.ertek.size() <= 500);
        }
        // The result is dropped: such a record need not give readable XML, the call just has to
        // come back.
        imports::XmlSorKepez(s);
    }
    const QString valueChars = QStringLiteral("aá&<>' !\"x");
    for (int i = 0; i < 200; ++i) {
        QList<std::pair<QString, QString>> fields;
        // The bound is drawn again on each pass, here and in the loop for the characters. It still
        // keeps its range: one to five fields, with values of up to seven characters.
        for (int j = 0; j < 1 + int(gen.bounded(5)); ++j) {
            QString v;
            for (int k = 0; k < int(gen.bounded(8)); ++k)
                v += valueChars.at(int(gen.bounded(valueChars.size())));
            fields.push_back({known.at(int(gen.bounded(40))), v});
        }
        // Taking off the outer brackets gives the form that XmlSorKepez expects. The value
        // characters include no bracket, so the record can't be split in a wrong place.
        const QString rec = fieldsText(fields);
        const auto rows =
            brokkaXmlSorok(QStringLiteral("<adatok>") + imports::XmlSorKepez(rec.mid(1, rec.size() - 2)) +
                           QStringLiteral("</adatok>"));
        QVERIFY(rows);
        QCOMPARE(rows->size(), 1);
        QCOMPARE(rows->at(0).size(), fields.size());
        for (int j = 0; j < fields.size(); ++j) {
            QString expected = fields[j].second;
            // These two replacements can't be undone, so the expected text is changed in the same
            // way; the other characters come back as they were.
            expected.replace('!', '_').replace('"', '\'');
            QCOMPARE(rows->at(0).at(j).ertek, expected);
        }
    }
}

void TestBrokka::windowLoadsChosenFile() {
    writeCp1250(dir.filePath(QStringLiteral("w.txt")), sampleFile());
    // The folder setting has to be in the table before the window is used, as Command1 is expected
    // to lead to it.
    munkamenet().fo().execute(QStringLiteral("INSERT INTO D_Set (ID, Ertek) VALUES (?, ?)"),
                              {kBrokkaAlapMappaSor, dir.path()});
    test::ScriptedPrompter prompter;
    // Made by its name, as the program's windows are, which also proves the registration. The
    // pointer owns the window, and the cast below checks that the name gives the right class.
    std::unique_ptr<QWidget> w(WindowRegistry::create(QStringLiteral("frmBrokkaBetolt")));
    QVERIFY(w);
    auto* f = qobject_cast<frmBrokkaBetolt*>(w.get());
    QVERIFY(f);
    w->show();
    QCOMPARE(w->windowTitle(), QStringLiteral("Brokka fájl importálása"));
    for (QPushButton* b : w->findChildren<QPushButton*>())
        QVERIFY(b->width() >= b->fontMetrics().horizontalAdvance(b->text()));
    // Clicked before a file is chosen, to see that the window passes the loader's refusal on.
    f->cmdBetolt->click();
    QCOMPARE(prompter.lastText(), QStringLiteral("A fájlt először ki kell választani!"));
    f->Command1->click();
    QCOMPARE(QDir(f->mappa()), QDir(dir.path()));
    auto* model = qobject_cast<QFileSystemModel*>(f->File1->model());
    // QFileSystemModel reads folders in the background, so the file's index is valid only after
    // the event loop has run. Choosing it without this wait could select nothing.
    QTRY_VERIFY(model->index(dir.filePath(QStringLiteral("w.txt"))).isValid() &&
                model->rowCount(f->File1->rootIndex()) >= 1);
    f->File1->setCurrentIndex(model->index(dir.filePath(QStringLiteral("w.txt"))));
    QCOMPARE(f->valasztottFajl(), QStringLiteral("w.txt"));
    f->cmdBetolt->click();
    QCOMPARE(prompter.lastText(), QStringLiteral("A betöltés befejeződött"));
    QCOMPARE(rows(), 2);
    QVERIFY(!f->prbJelzo->isVisible());
    // Loads the copy that the text load has just written to the same folder. The count stays 2
    // because the stored offers are replaced, not added a second time.
    f->Command2->click();
    QCOMPARE(prompter.lastText(), QStringLiteral("Az adatok bekerültek a d_brokka táblába."));
    QCOMPARE(rows(), 2);
}

// The birth column holds two texts, the expected date and the input, with "|" between them. The
// frequency and method numbers are both the expected list row and the place of the code to be
// tried.
void TestBrokka::rowConversions_data() {
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("plate");
    QTest::addColumn<QString>("birth");
    QTest::addColumn<int>("frequency");
    QTest::addColumn<int>("method");
    QTest::newRow("plain") << "ABC-123"
                           << "ABC123"
                           << "1980-05-17|19800517" << 0 << 0;
    // A short plate is padded to the six-character shape from its own letters: AB1 followed by
    // B12, the first three and the last three. In the same way AB becomes ABAB. A birth date of 0
    // counts as none.
    QTest::newRow("four") << "AB12"
                          << "AB1B12"
                          << "|0" << 1 << 1;
    QTest::newRow("two") << "AB"
                         << "ABAB"
                         << "|" << 2 << 2;
    QTest::newRow("other codes") << ""
                                 << ""
                                 << "|abc" << 3 << 2;
}

void TestBrokka::rowConversions() {
    QFETCH(QString, value);
    QFETCH(QString, plate);
    QFETCH(QString, birth);
    QFETCH(int, frequency);
    QFETCH(int, method);
    QCOMPARE(brokkaRendszam(value), plate);
    const QStringList b = birth.split('|');
    // An input that is no date gives an empty optional, shown here as the empty text that stands
    // before the "|".
    QCOMPARE(brokkaSzuletesiDatum(b[1]).value_or(QString()), b[0]);
    const QString codes[] = {"0", "1", "2", "7"};
    // The codes 0, 1 and 2 map to the same rows; the unknown code 7 goes to row 3. For the method
    // an unknown code, such as 9 below, goes to row 2.
    QCOMPARE(brokkaFizetesiUtemSor(codes[frequency]), frequency);
    QCOMPARE(brokkaFizetesiModSor(codes[qMin(method, 2)]), method);
    QCOMPARE(brokkaFizetesiModSor(QStringLiteral("9")), 2);
}

namespace {

// Inserts one row with just the named columns, the others staying null. The names are spliced in
// and the values bound, in the same order, so each mark meets its own value.
void brokkaRow(db::Connection& c, const QList<std::pair<QString, QVariant>>& values) {
    QStringList cols;
    QStringList marks;
    QVariantList v;
    for (const auto& [k, x] : values) {
        cols << k;
        marks << QStringLiteral("?");
        v << x;
    }
    c.execute(QStringLiteral("INSERT INTO D_brokka (%1) VALUES (%2)").arg(cols.join(','), marks.join(',')),
              v);
}

int clientCount() {
    return munkamenet().fo().scalar(QStringLiteral("SELECT COUNT(*) FROM Ugyfel")).toInt();
}

}  // namespace

void TestBrokka::gfbRowFillsEditorAndCreatesClient() {
    db::Connection& c = munkamenet().fo();
    // Ties the fixture's insurer 6 to the code 12 that the row carries in kbizt, and gives the
    // mode 502 the type that the filter is expected to ask for. Without these the load would
    // report a missing insurer.
    c.execute(QStringLiteral("UPDATE \"főbiztosító\" SET brokka_id = 12 WHERE ID = 6"));
    c.execute(QStringLiteral("UPDATE Modozat SET MODTIP = 22 WHERE ModKod = 502"));
    brokkaRow(c, {{"ID", 1},
                  {"kajszam", "AHB123"},
                  {"kbizt", "12"},
                  {"FelhasznaloUserNev", "N2"},
                  {"neve", "Új Ügyfél"},
                  {"irszam", "11115"},
                  {"helyseg", "Budapest"},
                  {"SZERZODO_KTID_NEV", "Fő"},
                  {"hrsz", "1"},
                  {"lph", "A"},
                  {"em", "2"},
                  {"aj", "3"},
                  {"mobil", "30"},
                  {"tel", "1234"},
                  {"jfrsz", "AB12"},
                  {"kdijfizutem", "1"},
                  {"kdijfizmod", "0"},
                  {"EvesdijGFB", "60000"},
                  {"FizutemdijGFB", "15000"},
                  {"kkockdatum", "2026.01.01"},
                  {"kotvenyszama", "R-9"},
                  {"szuldat", "19800517"},
                  {"jogi", "1"},
                  {"marketing_megker", "1"}});
    test::ScriptedPrompter prompter;
    const int before = clientCount();
    // Read before the load, since the client to be created is expected to get the next number
    // after it.
    const int highest = c.scalar(QStringLiteral("SELECT MAX(UGKOD) FROM Ugyfel")).toInt();
    test::OfferRecorder r;
    r.number = QStringLiteral("bkahb123");  // the box keeps it in lower case
    ajanlatMegmutat(c, r);
    // Everything in this row can be resolved, so a question or message would mean that a lookup
    // failed.
    QVERIFY2(prompter.requests().isEmpty(), qPrintable(prompter.lastText()));
    QCOMPARE(r.fields.value(QStringLiteral("Ajánlatszám")), QStringLiteral("AHB123"));
    // The policy number is the offer number without its AHB prefix. The offer field above keeps
    // the full AHB123.
    QCOMPARE(r.fields.value(QStringLiteral("Kötvényszám")), QStringLiteral("123"));
    // The four-character AB12 of the row, lengthened by the plate conversion tested above.
    QCOMPARE(r.fields.value(QStringLiteral("Rendszám")), QStringLiteral("AB1B12"));
    QCOMPARE(r.fields.value(QStringLiteral("ÉvesDíj")), QStringLiteral("60000"));
    QCOMPARE(r.fields.value(QStringLiteral("Kezdete")), QStringLiteral("2026.01.01"));
    QCOMPARE(r.fields.value(QStringLiteral("Melléklet")), QStringLiteral("Előző kötvényszám: R-9"));
    QCOMPARE(r.lists.value(QStringLiteral("cmbFizUtem")), 1);
    QCOMPARE(r.lists.value(QStringLiteral("cmbFizMod")), 0);
    QCOMPARE(r.agent.toInt(), 12);
    QVERIFY(!r.insurers.isEmpty());
    // the insurer's modes limited to motor liability while it loads, lifted afterwards
    QCOMPARE(r.modeFilterType, QStringLiteral("22"));
    QVERIFY(!r.lists.contains(QStringLiteral("ModozatC")));
    QCOMPARE(r.state.ImportModozatTipus, QString());
    QCOMPARE(clientCount(), before + 1);
    // One new client takes both roles, and the insured is set first. The casco offer begins with
    // the policyholder instead.
    QCOMPARE(r.partyOrder, (QStringList{QStringLiteral("Biztosított=%1").arg(highest + 1),
                                        QStringLiteral("Szerződő=%1").arg(highest + 1)}));
    const db::ResultSet u =
        c.query(QStringLiteral("SELECT UGNEV, UGISZAM, UGUTCA FROM Ugyfel WHERE UGKOD = ?"), {highest + 1});
    QCOMPARE(u.at(0, 0).toString(), QStringLiteral("Új Ügyfél"));
    // The row had the postal code 11115, which is cut to four characters; the street, house,
    // staircase, floor and door are put together in one address.
    QCOMPARE(u.at(0, 1).toString(), QStringLiteral("1111"));
    QCOMPARE(u.at(0, 2).toString(), QStringLiteral("Fő 1A 2 3"));
    // The loading flag has to be down again at the end, so that the editor no longer behaves as if
    // an offer were being filled in.
    QCOMPARE(r.state.AjanlatBetoltes, 0);
}

void TestBrokka::rowRefusals() {
    db::Connection& c = munkamenet().fo();
    // Insurer 99 belongs to no record and no user name is given, which the third case below relies
    // on.
    brokkaRow(c, {{"ID", 1}, {"kajszam", "AHB77"}, {"kbizt", "99"}, {"neve", "Valaki"}});
    test::ScriptedPrompter prompter;
    const int before = clientCount();
    {
        // No row has the offer number 555, so the load stops before it touches the recorder.
        test::OfferRecorder r;
        r.number = QStringLiteral("bk555");
        ajanlatMegmutat(c, r);
        QCOMPARE(prompter.lastText(),
                 QStringLiteral("A megadott kötvényszámú szerződés nem létezik az állomány táblában!"));
        QVERIFY(r.fields.isEmpty());
    }
    // the policy number the row would give is already a contract's
    c.execute(QStringLiteral("INSERT INTO szerzek (KTVSZAM, SZERZEK_TIPUS) VALUES ('77', 0)"));
    {
        // AHB77 would give the policy number 77, which the contract inserted above already has;
        // again no field may be filled.
        test::OfferRecorder r;
        r.number = QStringLiteral("bkahb77");
        ajanlatMegmutat(c, r);
        QCOMPARE(prompter.lastText(), QStringLiteral("A kért kötvényszámú szerződés már rögzítve van!"));
        QVERIFY(r.fields.isEmpty());
    }
    // Removed so that the next load gets past the check for an existing policy number.
    c.execute(QStringLiteral("DELETE FROM szerzek WHERE KTVSZAM = '77'"));
    {
        // an unknown insurer is reported and the load goes on; no agent chosen ends it, no client
        test::OfferRecorder r;
        r.number = QStringLiteral("bkahb77");
        // Drops the two earlier messages, as the whole list is compared next.
        prompter.clear();
        ajanlatMegmutat(c, r);
        QCOMPARE(
            prompter.texts(),
            (QStringList{QStringLiteral("Nem sikerült a megfelelő biztosítót kiválasztani!\n(Biztosító: 99)"),
                         QStringLiteral("Az üzletkötő kiválasztása nélkül a szerződés nem betölthető!")}));
        QCOMPARE(r.pickerShown, 1);
        // The insurer box is set to no choice, and the mode box is not touched, since modes depend
        // on an insurer.
        QCOMPARE(r.lists.value(QStringLiteral("BiztositoCB")), -1);
        QVERIFY(!r.lists.contains(QStringLiteral("ModozatC")));
        // The client is looked for only after the agent is settled, so a load ended here leaves no
        // new client behind.
        QCOMPARE(clientCount(), before);
    }
}

void TestBrokka::cascoRowTakesItsColumns() {
    db::Connection& c = munkamenet().fo();
    c.execute(QStringLiteral("UPDATE \"főbiztosító\" SET brokka_id = 7 WHERE ID = 6"));
    // The GFB columns hold other values, K1 and 1, so taking an offer number or premium from the
    // wrong side would show in the fields.
    brokkaRow(c, {{"ID", 1},
                  {"cajszam", "C9"},
                  {"cbizt", "7"},
                  {"neve", "Kasko Kft"},
                  {"kajszam", "K1"},
                  {"EvesdijGFB", "1"},
                  {"EvesdijCasco", "90000"},
                  {"kotvenyszama", "AHB55"}});
    test::ScriptedPrompter prompter;
    test::OfferRecorder r;
    // The prefix bc asks for the casco columns where bk asked for the GFB ones, and the rest is
    // looked up in cajszam.
    r.number = QStringLiteral("bcC9");
    r.pickerChoice = 13;
    // Queues an existing client for the recorder to choose, so the load has no reason to create
    // one.
    r.existing.enqueue(qint32(c.scalar(QStringLiteral("SELECT MIN(UGKOD) FROM Ugyfel")).toInt()));
    const int before = clientCount();
    ajanlatMegmutat(c, r);
    // the insurer has no mode of type 21: reported, no restriction
    QVERIFY(prompter.lastText().startsWith(QStringLiteral("Nem sikerült a megfelelő módozatot")));
    QCOMPARE(r.lists.value(QStringLiteral("ModozatC")), -1);
    QCOMPARE(r.lists.value(QStringLiteral("BiztositoCB")), 0);
    // With no matching mode there is nothing to limit the list to, unlike in the GFB case.
    QCOMPARE(r.modeFilterType, QString());
    QCOMPARE(r.fields.value(QStringLiteral("ÉvesDíj")), QStringLiteral("90000"));
    QCOMPARE(r.fields.value(QStringLiteral("Ajánlatszám")), QStringLiteral("C9"));
    // A casco number has no AHB prefix to lose, so offer and policy number are the same.
    QCOMPARE(r.fields.value(QStringLiteral("Kötvényszám")), QStringLiteral("C9"));
    QCOMPARE(r.agent.toInt(), 13);
    QCOMPARE(clientCount(), before);  // the existing client was chosen
    QCOMPARE(r.partyOrder.first().section('=', 0, 0), QStringLiteral("Szerződő"));
}

void TestBrokka::manyRecords() {
    // A file of records of about a hundred fields each loads whole, and its XML rows copy back whole:
    // three of the loader's batches of 500 records, the last one short.
    const int n = 1100;
    // With 500 records to a batch the sizes are 500, 500 and 100, so both a full batch and the
    // rest at the end are written.
    writeCp1250(dir.filePath(QStringLiteral("big.txt")), test::brokkaRecords(n));
    db::Connection& c = munkamenet().fo();
    test::ScriptedPrompter prompter;
    BrokkaProgress none;
    QVERIFY(brokkaSzovegBetolt(c, {dir.path(), QStringLiteral("big.txt")}, none));
    QCOMPARE(rows(), n);
    // the records are numbered and copied in file order, batch after batch
    QStringList stored, copied;
    const db::ResultSet ids = c.query(QStringLiteral("SELECT AjanlatAzon, ID FROM D_brokka ORDER BY ID"));
    for (int r = 0; r < ids.recordCount(); ++r) {
        stored << ids.at(r, 0).toString();
        // The numbering must run on over the batch borders: record 500, the first of the second
        // batch, gets ID 501.
        QCOMPARE(ids.at(r, 1).toInt(), r + 1);
    }
    QStringDecoder dec("Windows-1250");
    // The bytes are decoded here and handed over as text, so the encoding named in the copy's
    // first line plays no part.
    const auto xmlRows = brokkaXmlSorok(dec.decode(readAll(dir.filePath(QStringLiteral("proba.xml")))));
    QVERIFY(xmlRows);
    // The first element of a row is the record's first field, which the generator fills with the
    // record's number from 0.
    for (const BrokkaXmlSor& row : *xmlRows) copied << row.front().ertek;
    QStringList expected;
    for (int i = 0; i < n; ++i) expected << QString::number(i);
    QCOMPARE(stored, expected);
    QCOMPARE(copied, expected);
    c.execute(QStringLiteral("DELETE FROM D_brokka"));
    // The insurer field is 1 in the generated records, so the XML loader has no reason to leave
    // one out and the full number is expected again.
    QVERIFY(brokkaXmlBetolt(c, dir.path(), none));
    QCOMPARE(rows(), n);
}

QTEST_MAIN(TestBrokka)
#include "tst_brokka.moc"
