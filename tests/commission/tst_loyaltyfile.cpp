// The loyalty-network transaction file: the record layouts by position (a table of cases), the
// trailer's count and total, the code page, the files that are not written, and on both backends
// the loyalty agent's items of a closing written to that closing's file (two closings of one day
// give two files).
#include "commission/closing/loyaltyfile.h"
#include "commission/commissionregistration.h"
#include "commissionfixture.h"
#include "common/rules/listexport.h"
#include "common/rules/session.h"
#include "common/rules/workstation.h"
#include "db/paths.h"
#include "scriptedprompter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

using namespace kelvora;
using namespace kelvora::commission::closing;
using test::ex;

namespace {

// The merchant block as the network issued it to the installation: merchant number, a blank, the
// address to 25 characters, ten zeros.
const QString kBlock = QStringLiteral("555666777 Győr, Fő utca 1.         0000000000");

// A complete set of settings that passes the checks: a partner number shorter than its 9 places,
// so that zero filling is seen, 9 digits of network constant, 14 letters and digits of access code
// and a merchant block of 45 characters. Tests that need a faulty value change one of them.
LoyaltySettings settings() {
    LoyaltySettings s;
    s.partnerSzam = QStringLiteral("123456");
    s.halozatiKod = QStringLiteral("987654321");
    s.hozzaferesiKod = QStringLiteral("AbCdEf12345678");
    s.kereskedoBlokk = kBlock;
    s.uzletkotoKod = QStringLiteral("100");
    return s;
}

LoyaltyItem loyaltyItem(const QVariant& member, const QVariant& policy, const QVariant& base,
                        const QVariant& start = QDate(2024, 1, 5)) {
    return {member, policy, base, start};
}

// Positions as the layout counts them: from 1, both ends included.
QString at(const QString& record, int from, int to) {
    // QString counts from 0, so position 3 to 5 becomes mid(2, 3).
    return record.mid(from - 1, to - from + 1);
}

// A file that cannot be opened reads as empty, so a comparison with the expected content fails
// instead of stopping the test.
QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A fixed time with one-digit month, day, minute and second, so the expected 20240305140709 also
// shows that each part is zero-filled.
const QDateTime kCreated(QDate(2024, 3, 5), QTime(14, 7, 9));

}  // namespace

// The temporary folder holds the settings file and the program folders the tests pretend to run
// from; it is removed together with the object. The data folder is separate and made new by init.
class TestLoyaltyFile : public QObject {
    Q_OBJECT
    QTemporaryDir dir;

    // Writes the settings under the keys loyaltySettings reads. notWritten_data uses the same key
    // names to spoil a single one.
    void storeSettings(const LoyaltySettings& s) {
        Workstation::setValue("HusegPartnerSzam", s.partnerSzam);
        Workstation::setValue("HusegHalozatiKod", s.halozatiKod);
        Workstation::setValue("HusegHozzaferesiKod", s.hozzaferesiKod);
        Workstation::setValue("HusegKereskedoBlokk", s.kereskedoBlokk);
        Workstation::setValue("HusegUzletkotoKod", s.uzletkotoKod);
    }
    QString todaysName() const { return "H123456_" + QDate::currentDate().toString("yyyyMMdd") + ".HUM"; }

  private slots:
    void initTestCase_data() { test::addBackendRows(); }
    void initTestCase() {
        // Points the workstation settings to a file in the temporary folder. It comes before the
        // registrations so that nothing there works with another settings file.
        qputenv("KELVORA_SETTINGS", (dir.path() + "/ws.conf").toUtf8());
        test::registerCommissionTestModules();
        commission::registerCommission();
    }
    void init() {
        test::freshDataFolder();
        // Each test and each data row starts from the good settings. Without this, the value
        // spoiled by one row of notWritten would still be there for the next, and the install
        // folder set by one test would steer the output folder of another.
        QFile::remove(dir.path() + "/ws.conf");
        storeSettings(settings());
        qunsetenv("KELVORA_INSTALL");
    }

    void settingsComeFromTheWorkstation() {
        const LoyaltySettings s = loyaltySettings();
        QCOMPARE(s.partnerSzam, QString("123456"));
        QCOMPARE(s.halozatiKod, QString("987654321"));
        QCOMPARE(s.kereskedoBlokk, kBlock);  // its blanks kept
        QCOMPARE(s.uzletkotoKod, QString("100"));
    }

    void headerPositions() {
        const QString h = loyaltyHeader(settings(), kCreated);
        // The fields checked below follow each other without a gap: 2 + 3 + 9 + 9 + 1 + 14 + 14 =
        // 52. A change to one width moves everything behind it.
        QCOMPARE(h.size(), 52);
        QCOMPARE(at(h, 1, 2), QString("UK"));
        QCOMPARE(at(h, 3, 5), QString("001"));
        QCOMPARE(at(h, 6, 14), QString("000123456"));
        QCOMPARE(at(h, 15, 23), QString("987654321"));
        QCOMPARE(at(h, 24, 24), QString("7"));
        QCOMPARE(at(h, 25, 38), QString("AbCdEf12345678"));
        QCOMPARE(at(h, 39, 52), QString("20240305140709"));
    }

    void itemPositions_data() {
        // Each row builds a whole item line but looks at one slice of it, from and to both counted
        // from 1. The values that do not matter to a row are kept as short as possible.
        QTest::addColumn<QVariant>("member");
        QTest::addColumn<QVariant>("policy");
        QTest::addColumn<QVariant>("base");
        QTest::addColumn<QVariant>("start");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<QString>("expected");
        const QVariant d(QDate(2024, 1, 5));
        QTest::newRow("kind") << QVariant("4711") << QVariant("KTV-1") << QVariant(1234) << d << 1 << 4
                              << "UU00";
        QTest::newRow("member zero-filled")
            << QVariant("4711") << QVariant("KTV-1") << QVariant(1234) << d << 5 << 17 << "0000000004711";
        // Sixteen letters in a field of 13: the first three, ABC, are cut off. Long identifiers
        // lose their beginning and not their end.
        QTest::newRow("member longer than 13 keeps its last 13")
            << QVariant("ABCDEFGHIJKLMNOP") << QVariant("KTV-1") << QVariant(1234) << d << 5 << 17
            << "DEFGHIJKLMNOP";
        QTest::newRow("partner") << QVariant("1") << QVariant("K") << QVariant(1) << d << 18 << 26
                                 << "000123456";
        QTest::newRow("merchant block")
            << QVariant("1") << QVariant("K") << QVariant(1) << d << 27 << 71 << kBlock;
        QTest::newRow("policy zero-filled")
            << QVariant("1") << QVariant("KTV-1") << QVariant(1) << d << 72 << 93 << "00000000000000000KTV-1";
        // The policy number has 25 characters, so X12 is dropped and the last 22 stay.
        QTest::newRow("policy longer than 22 keeps its last 22")
            << QVariant("1") << QVariant("X123456789012345678901234") << QVariant(1) << d << 72 << 93
            << "3456789012345678901234";
        // The base is written in hundredths, in ten places and without a decimal sign: 1234
        // becomes 123400, filled with zeros on the left.
        QTest::newRow("base 1234") << QVariant("1") << QVariant("K") << QVariant(1234) << d << 94 << 103
                                   << "0000123400";
        QTest::newRow("base stored as a decimal text")
            << QVariant("1") << QVariant("K") << QVariant("1234.0000") << d << 94 << 103 << "0000123400";
        QTest::newRow("fractional base in hundredths")
            << QVariant("1") << QVariant("K") << QVariant(1234.5) << d << 94 << 103 << "0000123450";
        // 0.125 is 12.5 hundredths, which goes to the even 12; rounding halves up would give 13.
        // The number is exact in binary, so the half really is a half.
        QTest::newRow("fraction of a hundredth, half to even")
            << QVariant("1") << QVariant("K") << QVariant(0.125) << d << 94 << 103 << "0000000012";
        QTest::newRow("zero base") << QVariant("1") << QVariant("K") << QVariant(0) << d << 94 << 103
                                   << "0000000000";
        QTest::newRow("start year") << QVariant("1") << QVariant("K") << QVariant(1) << d << 104 << 107
                                    << "2024";
        QTest::newRow("start month") << QVariant("1") << QVariant("K") << QVariant(1) << d << 108 << 109
                                     << "01";
        QTest::newRow("start day") << QVariant("1") << QVariant("K") << QVariant(1) << d << 110 << 111
                                   << "05";
        // The start may also arrive as text in the form year-month-day and must give the same
        // eight digits as a date value would.
        QTest::newRow("start as the database's text") << QVariant("1") << QVariant("K") << QVariant(1)
                                                      << QVariant("2023-11-30") << 104 << 111 << "20231130";
        QTest::newRow("time") << QVariant("1") << QVariant("K") << QVariant(1) << d << 112 << 117 << "000000";
    }
    void itemPositions() {
        QFETCH(QVariant, member);
        QFETCH(QVariant, policy);
        QFETCH(QVariant, base);
        QFETCH(QVariant, start);
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(QString, expected);
        const QString line = loyaltyItemLine(settings(), loyaltyItem(member, policy, base, start));
        // The length is checked for every row, long and short values alike: 4 + 13 + 9 + 45 + 22 +
        // 10 + 8 + 6 = 117.
        QCOMPARE(line.size(), 117);
        QCOMPARE(at(line, from, to), expected);
    }

    void trailerPositions() {
        // The trailer takes the count and the total ready made. The total is in whole units on 12
        // places, followed by two fixed zeros, so the last 14 characters read as hundredths, like
        // the bases in the items.
        const QString t = loyaltyTrailer(settings(), kCreated, 3, 3540);
        QCOMPARE(t.size(), 58);
        QCOMPARE(at(t, 1, 2), QString("UF"));
        QCOMPARE(at(t, 3, 5), QString("001"));
        QCOMPARE(at(t, 6, 14), QString("000123456"));
        QCOMPARE(at(t, 15, 23), QString("987654321"));
        QCOMPARE(at(t, 24, 37), QString("20240305140709"));
        QCOMPARE(at(t, 38, 44), QString("0000003"));
        QCOMPARE(at(t, 45, 56), QString("000000003540"));
        QCOMPARE(at(t, 57, 58), QString("00"));
        // a total of 1234: eight zeros, 1234 and two zeros
        QCOMPARE(at(loyaltyTrailer(settings(), kCreated, 1, 1234), 45, 58), QString("00000000123400"));
    }

    void wholeFileInTheCodePage() {
        const QByteArray got =
            loyaltyFileContent(settings(),
                               {loyaltyItem("4711", "KTV-1", 1000), loyaltyItem("4712", "KTV-2", 2500),
                                loyaltyItem("4713", "KTV-3", 40.5)},
                               kCreated);
        const QList<QByteArray> lines = got.split('\n');
        QCOMPARE(lines.size(), 6);  // five records and the empty rest after the last CR LF
        for (int i = 0; i < 5; ++i) QVERIFY(lines[i].endsWith('\r'));
        // Splitting at the line feed leaves the carriage return on each record, so the sizes are
        // one more than the record lengths: 52 + 1, 117 + 1 and 58 + 1.
        QCOMPARE(lines[0].size(), 53);
        QCOMPARE(lines[1].size(), 118);
        QCOMPARE(lines[4].size(), 59);
        // the address of the merchant block in Windows-1250 bytes
        QVERIFY(lines[1].mid(26, 45) == QByteArray("555666777 Gy\xF5r, F\xF5 utca 1.         0000000000"));
        // the count and the total of the bases in whole units (1000 + 2500 + 40.50, the half to the
        // even neighbour)
        QCOMPARE(lines[4].mid(37, 21), QByteArray("000000300000000354000"));
        QCOMPARE(lines[0].mid(38, 14), lines[4].mid(23, 14));  // one creation time in header and trailer
    }

    // The running total is brought to a whole number after each base is added, a half to the even
    // neighbour.
    void runningTotalRoundsEachSum_data() {
        QTest::addColumn<QVariantList>("bases");
        QTest::addColumn<QByteArray>("total");
        // 2.5 goes to 2, then 2 + 0.5 = 2.5 goes to 2 again. Rounding only the final sum would
        // give 3, so this row tells the two ways apart.
        QTest::newRow("2.5 then 0.5") << QVariantList{2.5, 0.5} << QByteArray("000000000002");
        // 1.5 goes to 2, then 2 + 1.5 = 3.5 goes to 4, where the plain sum is 3.
        QTest::newRow("1.5 then 1.5") << QVariantList{1.5, 1.5} << QByteArray("000000000004");
        // Each half is lost in turn, so two bases of 0.5 add up to 0 and not to 1.
        QTest::newRow("0.5 then 0.5") << QVariantList{0.5, 0.5} << QByteArray("000000000000");
        QTest::newRow("whole bases") << QVariantList{1000, 2500, 40} << QByteArray("000000003540");
    }
    void runningTotalRoundsEachSum() {
        QFETCH(QVariantList, bases);
        QFETCH(QByteArray, total);
        QVector<LoyaltyItem> items;
        for (const QVariant& b : bases) items << loyaltyItem("4711", "KTV-1", b);
        const QList<QByteArray> lines = loyaltyFileContent(settings(), items, kCreated).split('\n');
        // The last piece of the split is the empty rest behind the final CR LF, so the trailer is
        // the one before it.
        const QByteArray trailer = lines.value(lines.size() - 2);
        QCOMPARE(trailer.mid(44, 14), total + "00");
    }

    // Each row has one reason for refusal. An empty setting name leaves the good settings alone;
    // otherwise the named setting gets the value. Members and bases are parallel lists with one
    // entry for each item, and the message is the part of the error text that must appear.
    void notWritten_data() {
        QTest::addColumn<QString>("setting");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QVariantList>("members");
        QTest::addColumn<QVariantList>("bases");
        QTest::addColumn<QString>("message");
        QTest::newRow("no items") << ""
                                  << "" << QVariantList{} << QVariantList{} << "Nincs átadandó adat!";
        QTest::newRow("no partner number") << "HusegPartnerSzam"
                                           << "" << QVariantList{"1"} << QVariantList{1}
                                           << "Hiányzik a hűségprogram fájl beállítása: HusegPartnerSzam.";
        QTest::newRow("partner number of 10 digits") << "HusegPartnerSzam"
                                                     << "1234567890" << QVariantList{"1"} << QVariantList{1}
                                                     << "HusegPartnerSzam (legfeljebb 9 számjegy)";
        QTest::newRow("network constant with a letter")
            << "HusegHalozatiKod"
            << "98765432X" << QVariantList{"1"} << QVariantList{1} << "HusegHalozatiKod (9 számjegy kell)";
        QTest::newRow("access code with a blank")
            << "HusegHozzaferesiKod"
            << "AbCdEf 2345678" << QVariantList{"1"} << QVariantList{1} << "14 betű vagy számjegy";
        QTest::newRow("merchant block too short")
            << "HusegKereskedoBlokk"
            << "555666777" << QVariantList{"1"} << QVariantList{1} << "HusegKereskedoBlokk (pontosan 45";
        // The first item is complete and only the second lacks its identifier, which shows that
        // one bad item stops the whole file and not just its own line.
        QTest::newRow("item without member identifier")
            << ""
            << "" << QVariantList{"1", QVariant()} << QVariantList{1, 2}
            << "Hiányzik a szerződés lízingazonosítója (kötvényszám: KTV-1).";
        QTest::newRow("item without base") << ""
                                           << "" << QVariantList{"1"} << QVariantList{QVariant()}
                                           << "Hiányzik a jutalékalap (kötvényszám: KTV-1).";
        QTest::newRow("negative base")
            << ""
            << "" << QVariantList{"1"} << QVariantList{-5} << "nem írható a hűségprogram fájlba";
        // A Cyrillic letter has no place in Windows-1250. The file is refused rather than written
        // with a substitute character.
        QTest::newRow("character outside the code page")
            << ""
            << "" << QVariantList{QString(QChar(0x416))} << QVariantList{1} << "Windows-1250";
    }
    void notWritten() {
        QFETCH(QString, setting);
        QFETCH(QString, value);
        QFETCH(QVariantList, members);
        QFETCH(QVariantList, bases);
        QFETCH(QString, message);
        LoyaltySettings s = settings();
        // The faulty value goes through the workstation settings and is read back, so the row also
        // covers the way a real setting takes.
        if (!setting.isEmpty()) {
            Workstation::setValue(setting, value);
            s = loyaltySettings();
        }
        QVector<LoyaltyItem> items;
        for (int i = 0; i < members.size(); ++i) items << loyaltyItem(members[i], "KTV-1", bases[i]);
        const QString folder = dataPath("out");
        QDir().mkpath(folder);
        const QString path = QDir(folder).filePath(todaysName());
        {
            // A file of the name the writer would use today is already there. Its own block closes
            // it, and so puts its content on disk, before the writer runs.
            QFile old(path);
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write("korábbi");
        }
        try {
            HusegFajlIr(s, items, folder, QDateTime::currentDateTime());
            // Reached only if no error was thrown, which means that a file was written from bad
            // data.
            QFAIL("written");
        } catch (const LoyaltyDataError& e) {
            QVERIFY2(e.description().contains(message), qPrintable(e.description()));
        }
        QCOMPARE(readAll(path), QByteArray("korábbi"));
        // The earlier file is still the only one, so the refused attempt has left no partial or
        // temporary file beside it.
        QCOMPARE(QDir(folder).entryList(QDir::Files).size(), 1);
    }

    void writeFailureReachesTheCaller() {
        const QString notAFolder = dataPath("file");
        QFile f(notAFolder);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        // The parent of the target folder is an ordinary file, so the folder cannot be made on any
        // platform. The failure comes as LoyaltyFileError and not as the LoyaltyDataError of bad
        // content, so a caller can tell the two apart.
        QVERIFY_THROWS_EXCEPTION(LoyaltyFileError,
                                 HusegFajlIr(settings(), {loyaltyItem("1", "K", 1)}, notAFolder + "/sub",
                                             QDateTime::currentDateTime()));
    }

    void rudorerudovInstallationWritesToItsFixedFolder() {
        const QString program = dir.path() + "/D/Rudorerudov/Kelvora";
        QDir().mkpath(program);
        qputenv("KELVORA_INSTALL", program.toUtf8());
        // The folder is chosen by a directory name within the install path, and the dot is dropped
        // from the closing's name: 2014.03 gives 201403. With the small first letter below, the
        // ordinary data folder is used.
        QCOMPARE(loyaltyFolder("2014.03"), QDir(dataPath("KelvoraVB")).filePath("201403"));
        qputenv("KELVORA_INSTALL", (dir.path() + "/D/rudorerudov").toUtf8());  // the letter case counts
        QCOMPARE(loyaltyFolder("2014.03"), QDir(dataFolder()).filePath("201403"));
    }

    // On the database: the loyalty agent's items of each closing; a second closing of the same day
    // gets its own file, a repeat of one closing replaces its file.
    void closingsOfOneDayGiveTwoFiles() {
        test::freshCommissionSession();
        ex("INSERT INTO szerzek (\"Szerződéssorszám\", KTVSZAM, KEZDET, \"LízingAzonosító\") VALUES "
           "(5000, 'KTV-5000', ?, 'L-77')",
           {QDate(2014, 2, 1)});
        // Adds one commission row for the contract above. The amount paid is a constant 100 that
        // differs from each base used here, so a file built from the wrong column would be
        // noticed.
        auto commission = [](int agent, int closing, double base) {
            ex("INSERT INTO Jutalek (JuUkKod, JuKtvKod, JuAlap, JuOssz, \"szerződéssorszáma\", zaras_id) "
               "VALUES (?, 'KTV-5000', ?, 100, 5000, ?)",
               {agent, base, closing});
        };
        commission(100, 7, 1234);
        commission(100, 7, 99.5);
        commission(200, 7, 5000);  // not the loyalty agent
        commission(100, 8, 42);
        test::ScriptedPrompter prompter;
        const QString first = writeLoyaltyFileOfClosing(test::fo(), 7, "2014.03 - március");
        QVERIFY(!first.isEmpty());
        QCOMPARE(QFileInfo(first).fileName(), todaysName());
        // The closing's name becomes the folder name without its dot and blanks, so "2014.03 -
        // március" gives 201403-március.
        QCOMPARE(QFileInfo(first).absolutePath(), QDir(KimenetiMappa()).filePath("201403-március"));
        const QString second = writeLoyaltyFileOfClosing(test::fo(), 8, "2014.04 - április");
        QVERIFY(!second.isEmpty());
        // Both files carry the same name, made of the partner number and today's date. Only the
        // folder of the closing keeps the second from overwriting the first.
        QVERIFY(first != second);
        const QList<QByteArray> a = readAll(first).split('\n');
        const QList<QByteArray> b = readAll(second).split('\n');
        QCOMPARE(a.size(), 5);  // header, two items, trailer
        QCOMPARE(b.size(), 4);
        // The member identifier comes from the contract and not from the commission row: L-77
        // filled with nine zeros to 13 places.
        QCOMPARE(a[1].mid(4, 13), QByteArray("000000000L-77"));
        QCOMPARE(a[1].mid(93, 10), QByteArray("0000123400"));
        QCOMPARE(a[2].mid(93, 10), QByteArray("0000009950"));
        QCOMPARE(a[3].mid(37, 21), QByteArray("000000200000000133400"));  // 1333.5: to the even 1334
        // Closing 8 has its own count and total, 1 item and 42, with nothing carried over from
        // closing 7.
        QCOMPARE(b[2].mid(37, 21), QByteArray("000000100000000004200"));
        // the first closing again: its own file replaced, the other closing's file kept
        commission(100, 7, 1);
        // The row added just before gives closing 7 a third item. The same path comes back, and
        // the file now splits into six pieces: header, three items, trailer and the empty rest.
        QCOMPARE(writeLoyaltyFileOfClosing(test::fo(), 7, "2014.03 - március"), first);
        QCOMPARE(readAll(first).split('\n').size(), 6);
        QCOMPARE(readAll(second).split('\n').size(), 4);
        // Success is silent: none of the three writings so far has asked or told the user
        // anything. This must be checked before the calls below, which do bring up messages.
        QVERIFY(prompter.requests().isEmpty());

        // no closing chosen: nothing selected, the message, no file, no path
        QCOMPARE(writeLoyaltyFileOfClosing(test::fo(), -1, QString()), QString());
        QCOMPARE(prompter.lastText(), QString("Nincs átadandó adat!\nNincs kiválasztott zárás."));
        // a closing without the loyalty agent's commission: the message names the closing and the agent
        QCOMPARE(writeLoyaltyFileOfClosing(test::fo(), 9, "2014.05 - május"), QString());
        // The agent's number in the message is the one from the settings, so the user can see
        // which agent the closing was searched for.
        QCOMPARE(
            prompter.lastText(),
            QString(
                "Nincs átadandó adat!\nZárás: 2014.05 - május\nÜzletkötő: 100 (a hűségprogram üzletkötője)"));
    }
};

// Supplies the main function, which runs the private slots once for each backend row. The moc
// output below is needed because the class with Q_OBJECT stands in this source file.
QTEST_MAIN(TestLoyaltyFile)
#include "tst_loyaltyfile.moc"
