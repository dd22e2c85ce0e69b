// The loyalty-network transaction file: record layouts, the trailer's count and total, the code
// page, and the files that are not written.
#include "common/rules/loyaltyfile.h"
#include "common/rules/session.h"
#include "common/rules/workstation.h"
#include "db/paths.h"
#include "scriptedprompter.h"
#include "testdb.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

using namespace kelvora;

namespace {
// A set that passes every check: 6 digits for the partner, 10 for the header code, 9 for the
// trailer code and the shop, 14 letters or digits for the access code. Tests spoil one value at a
// time, so a refusal can have only one cause.
HusegBeallitasok settings() {
    HusegBeallitasok b;
    b.PartnerSzam = "123456";
    b.FejlecKod = "1234567890";
    b.ZaroKod = "987654321";
    b.KereskedoSzam = "555666777";
    b.UzletCim = "Győr, Fő utca 1.";
    b.HozzaferesiKod = "AbCdEf12345678";
    return b;
}

// The detail record of the fixture's shop, in Windows-1250 bytes.
QByteArray detailBytes(const char* member13, const char* policy22, const char* amount10, const char* date8) {
    // The arguments come already padded; the number in each name is the width of the field. In
    // Windows-1250 each character is one byte, so ő is F5 and the record's 117 characters are also
    // 117 bytes.
    return QByteArray("UU00") + member13 + "000123456" + "555666777" + " Gy\xF5r, F\xF5 utca 1.         " +
           "0000000000" + policy22 + amount10 + date8 + "000000";
}

// Only the record text and the base differ between tests, the other columns are fillers. The pairs
// hold variants so that a null record or a null base can be passed.
db::ResultSet rows(const QList<QPair<QVariant, QVariant>>& detailAndBase) {
    QVector<QVector<QVariant>> r;
    for (const auto& p : detailAndBase) r.append({p.first, QString("K-1"), p.second, 0, 1, 0});
    return db::ResultSet({"rekord", "juktvkod", "jualap", "juossz", "zaras_id", "edij"}, r);
}

// Policy and start date are fixed, so records differ only in member number and amount. They match
// the last arguments given to detailBytes in the golden file.
QString detail(qint64 jualap, const QString& member = "4711") {
    return husegReszletRekord(settings(), member, "KTV-1", jualap, QDate(2024, 1, 15));
}

// A missing file reads as empty, which fails the comparisons below since each of them expects some
// content.
QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
}  // namespace

// The tests climb in three steps: the text of one detail record, the bytes of a whole file built
// from a result set, then HusegFajlIr, which takes rows and settings from the session and the
// workstation and reports by message. The temporary folder with the settings file lasts for the
// whole run, while the data folder is new for each test.
class TestLoyaltyFile : public QObject {
    Q_OBJECT
    QTemporaryDir dir;
    // The current test's data folder, set in init(); todaysPath() depends on it.
    QString data;

    // Writes the keys that husegBeallitasok() reads. The refusal tests use the same keys to
    // overwrite a single setting afterwards.
    void storeSettings(const HusegBeallitasok& b) {
        Workstation::setValue("HusegPartnerSzam", b.PartnerSzam);
        Workstation::setValue("HusegFejlecKod", b.FejlecKod);
        Workstation::setValue("HusegZaroKod", b.ZaroKod);
        Workstation::setValue("HusegKereskedoSzam", b.KereskedoSzam);
        Workstation::setValue("HusegUzletCim", b.UzletCim);
        Workstation::setValue("HusegHozzaferesiKod", b.HozzaferesiKod);
    }
    // The number in the name is the partner number of settings() and has to change along with it.
    // There is no running number, so a second export on the same day meets the same file.
    QString todaysPath() const {
        return QDir(data).absoluteFilePath("H123456_" + QDate::currentDate().toString("yyyyMMdd") + ".HUM");
    }

  private slots:
    // Set once, before any test touches the workstation settings, so that they are kept in the
    // temporary folder.
    void initTestCase() { qputenv("KELVORA_SETTINGS", (dir.path() + "/ws.conf").toUtf8()); }
    void init() {
        resetMunkamenet();
        data = test::freshDataFolder();
        // Removed before the settings are stored, so that a value spoiled by the previous test or
        // data row does not carry over.
        QFile::remove(dir.path() + "/ws.conf");
        storeSettings(settings());
        qunsetenv("KELVORA_INSTALL");
    }

    void settingsComeFromTheWorkstation() {
        const HusegBeallitasok b = husegBeallitasok();
        QCOMPARE(b.PartnerSzam, QString("123456"));
        QCOMPARE(b.UzletCim, QString("Győr, Fő utca 1."));
        QCOMPARE(b.HozzaferesiKod, QString("AbCdEf12345678"));
    }

    void detailRecord() {
        const QString r = detail(12345);
        // The field widths add up: 4 + 13 + 9 + 9 + 26 + 10 + 22 + 10 + 8 + 6 = 117.
        QCOMPARE(r.size(), 117);
        // The amount starts after the first 93 characters and is the base times one hundred in ten
        // digits: 12345 gives 1234500, padded to 0001234500.
        QCOMPARE(r.mid(93, 10), QString("0001234500"));
        // Numbers and the policy are filled with zeros from the left; the address follows one
        // blank and is filled with blanks from the right to 25 characters.
        QCOMPARE(r, QString("UU00"
                            "0000000004711"
                            "000123456"
                            "555666777"
                            " Győr, Fő utca 1.         "
                            "0000000000"
                            "00000000000000000KTV-1"
                            "0001234500"
                            "20240115"
                            "000000"));
    }

    // Each row has one bad value among good ones, and "message" is a part of the text that only
    // this refusal should give.
    void detailRecordRefused_data() {
        QTest::addColumn<QString>("member");
        QTest::addColumn<QString>("policy");
        QTest::addColumn<qint64>("base");
        QTest::addColumn<QDate>("start");
        QTest::addColumn<QString>("message");
        const QDate d(2024, 1, 15);
        QTest::newRow("no member") << ""
                                   << "K" << qint64(1) << d << "Hiányzik a szerződés lízingazonosítója.";
        // Fourteen digits for a field of 13; the value is refused, not cut. The policy below is
        // one over its 22 in the same way.
        QTest::newRow("member too long") << "12345678901234"
                                         << "K" << qint64(1) << d << "13 karakternél";
        QTest::newRow("policy too long") << "1" << QString(23, 'K') << qint64(1) << d << "22 karakternél";
        QTest::newRow("negative base") << "1"
                                       << "K" << qint64(-1) << d << "99 999 999";
        // The first base that no longer fits: times one hundred it needs eleven digits, while 99
        // 999 999 still gives ten.
        QTest::newRow("base too large") << "1"
                                        << "K" << qint64(100000000) << d << "99 999 999";
        QTest::newRow("no start date") << "1"
                                       << "K" << qint64(1) << QDate() << "a szerződés kezdete";
    }
    void detailRecordRefused() {
        QFETCH(QString, member);
        QFETCH(QString, policy);
        QFETCH(qint64, base);
        QFETCH(QDate, start);
        QFETCH(QString, message);
        // Caught by hand because the text of the error is checked too, not only its type.
        try {
            husegReszletRekord(settings(), member, policy, base, start);
            QFAIL("no error");
        } catch (const HusegAdatHiba& e) {
            QVERIFY2(e.uzenet().contains(message), qPrintable(e.uzenet()));
        }
    }

    void detailNeedsItsSettings() {
        HusegBeallitasok b = settings();
        // An empty shop number is refused although the record could be filled up with zeros.
        b.KereskedoSzam.clear();
        QVERIFY_THROWS_EXCEPTION(HusegAdatHiba, husegReszletRekord(b, "1", "K", 1, QDate(2024, 1, 1)));
        // Starts again from good settings, so that the address alone, one character over its 25,
        // causes the second refusal.
        b = settings();
        b.UzletCim = QString(26, 'x');
        QVERIFY_THROWS_EXCEPTION(HusegAdatHiba, husegReszletRekord(b, "1", "K", 1, QDate(2024, 1, 1)));
    }

    void goldenFile() {
        // The second column is what the trailer adds up: 1000 + 2500 + 40 = 3540. The amounts
        // inside the record texts are a hundred times as large.
        db::ResultSet rs =
            rows({{detail(1000), 1000}, {detail(2500, "4712"), 2500}, {detail(40, "4713"), 40}});
        const QByteArray got =
            husegFajlTartalom(settings(), rs, QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9)));
        const QByteArray header =
            "20240305140709"
            "UK"
            "001"
            "000123456"
            "1234567890"
            "AbCdEf12345678";
        // After the codes come the number of records in seven digits, the total in twelve and then
        // 00. The stamp is the one of the header.
        const QByteArray trailer =
            "20240305140709"
            "UF"
            "001"
            "000123456"
            "987654321"
            "0000003"
            "000000003540"
            "00";
        // Checks the expected text itself first, so that a slip in these literals is not taken for
        // an error of the writer.
        QCOMPARE(header.size(), 52);
        QCOMPARE(trailer.size(), 58);
        const QByteArray expected =
            header + "\r\n" +
            detailBytes("0000000004711", "00000000000000000KTV-1", "0000100000", "20240115") + "\r\n" +
            detailBytes("0000000004712", "00000000000000000KTV-1", "0000250000", "20240115") + "\r\n" +
            detailBytes("0000000004713", "00000000000000000KTV-1", "0000004000", "20240115") + "\r\n" +
            trailer + "\r\n";
        QCOMPARE(got, expected);
        // Building the file moves the caller's result set to its end, so the same rows can't be
        // written again without moving back.
        QVERIFY(rs.eof());
    }

    // The running total is brought to a whole number at each row, halves to the even neighbour.
    void totalRoundsHalfToEvenAtEachRow() {
        // Traced: 2.5 becomes 2; 2 + 0.5 = 2.5 becomes 2; 2 + 1.5 = 3.5 becomes 4; the null adds
        // nothing. Rounding halves up would give 6. The row with the null still counts, so the
        // trailer says 4 records.
        db::ResultSet rs =
            rows({{detail(2), 2.5}, {detail(0), 0.5}, {detail(1), 1.5}, {detail(0), QVariant()}});
        const QByteArray got =
            husegFajlTartalom(settings(), rs, QDateTime(QDate(2024, 3, 5), QTime(1, 2, 3)));
        QVERIFY(
            got.endsWith("0000004"
                         "000000000004"
                         "00\r\n"));
    }

    void fileInTheDataFolderReplacedTheSameDay() {
        test::ScriptedPrompter prompter;
        Munkamenet& m = munkamenet();
        // HusegFajlIr takes no arguments: it reads the rows from the session and leaves the path
        // of the written file there.
        m.MegosztottRekordhalmaz = rows({{detail(1000), 1000}});
        QVERIFY(HusegFajlIr());
        QCOMPARE(m.ExportFajlNev, todaysPath());
        const QByteArray first = readAll(todaysPath());
        const QList<QByteArray> lines = first.split('\n');
        QCOMPARE(lines.size(), 4);  // three records and the empty rest after the last CR LF
        QCOMPARE(lines[0].left(14), lines[2].left(14));  // the same stamp opens header and trailer
        QCOMPARE(lines[0].left(8), QDate::currentDate().toString("yyyyMMdd").toLatin1());
        QVERIFY(m.MegosztottRekordhalmaz.eof());

        // The first export has used up its rows, so new ones are set. The name is cleared to show
        // that the second call fills it again.
        m.MegosztottRekordhalmaz = rows({{detail(5), 5}, {detail(6), 6}});
        m.ExportFajlNev.clear();
        QVERIFY(HusegFajlIr());
        QCOMPARE(m.ExportFajlNev, todaysPath());
        // The trailer's count and total stand side by side: 0000002 for two records, then
        // 000000000011 for 5 + 6.
        QVERIFY(readAll(todaysPath()).contains("0000002000000000011"));
        // Still one file: the second export replaced the first and left no helper file.
        QCOMPARE(QDir(data).entryList(QDir::Files), QStringList{QFileInfo(todaysPath()).fileName()});
        QVERIFY(prompter.requests().isEmpty());
    }

    void rudorerudovInstallationWritesToItsFixedFolder() {
        // The folder that matters is in the middle of the path, so the rule has to look at every
        // part and not only at the last.
        const QString program = dir.path() + "/D/Rudorerudov/Kelvora";
        QDir().mkpath(program);
        qputenv("KELVORA_INSTALL", program.toUtf8());
        QCOMPARE(husegKimenetiMappa(), dataPath("KelvoraVB"));
        munkamenet().MegosztottRekordhalmaz = rows({{detail(1), 1}});
        QVERIFY(HusegFajlIr());
        QCOMPARE(QFileInfo(munkamenet().ExportFajlNev).absolutePath(), dataPath("KelvoraVB"));
        // The same folder in small letters does not match, so the output goes back to the data
        // folder.
        qputenv("KELVORA_INSTALL", (dir.path() + "/D/rudorerudov").toUtf8());  // the letter case counts
        QCOMPARE(husegKimenetiMappa(), dataFolder());
    }

    // Nothing that cannot make a valid file is written: the message, an empty ExportFajlNev and the
    // day's earlier file as it was.
    void notWritten_data() {
        // An empty "setting" leaves the stored ones as they are. "details" and "bases" belong
        // together by index and need the same length, because the test pairs them up.
        QTest::addColumn<QString>("setting");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QVariantList>("details");
        QTest::addColumn<QVariantList>("bases");
        QTest::addColumn<QString>("message");
        const QVariantList one{detail(1)};
        QTest::newRow("no rows") << ""
                                 << "" << QVariantList{} << QVariantList{} << "Nincs átadandó adat!";
        QTest::newRow("no partner number")
            << "HusegPartnerSzam"
            << "" << one << QVariantList{1} << "Hiányzik a hűségprogram fájl beállítása: HusegPartnerSzam.";
        QTest::newRow("partner number of 5 digits")
            << "HusegPartnerSzam"
            << "12345" << one << QVariantList{1}
            << "Hibás a hűségprogram fájl beállítása: HusegPartnerSzam (6 számjegy kell).";
        QTest::newRow("header code with a letter")
            << "HusegFejlecKod"
            << "123456789X" << one << QVariantList{1} << "HusegFejlecKod (10 számjegy kell)";
        QTest::newRow("no trailer code") << "HusegZaroKod"
                                         << "" << one << QVariantList{1} << "HusegZaroKod.";
        // The length of 14 is right; only the blank makes the code invalid.
        QTest::newRow("access code with a blank")
            << "HusegHozzaferesiKod"
            << "AbCdEf 2345678" << one << QVariantList{1} << "14 betű vagy számjegy";
        // The message counts the rows from 1, so the null record at index 1 is named as the
        // second.
        QTest::newRow("detail record empty")
            << ""
            << "" << QVariantList{detail(1), QVariant(QMetaType(QMetaType::QString))} << QVariantList{1, 2}
            << "A(z) 2. tétel rekordja üres";
        QTest::newRow("detail record too short")
            << ""
            << "" << QVariantList{QString("UU00")} << QVariantList{1}
            << "A(z) 1. tétel rekordja 4 karakter hosszú, 117 karakter kell";
        // A Cyrillic letter takes the place of one character. The record keeps its 117 characters,
        // so the length check passes and only the conversion can fail.
        QTest::newRow("character outside the code page")
            << ""
            << "" << QVariantList{detail(1).replace(40, 1, QChar(0x416))} << QVariantList{1}
            << "Windows-1250";
        // 999999999999 still fills the twelve digits and one more makes thirteen. Both record
        // texts say 1, which shows that the total comes from the base column and not from the
        // records.
        QTest::newRow("total beyond 12 digits")
            << ""
            << "" << QVariantList{detail(1), detail(1)} << QVariantList{999999999999.0, 1}
            << "A jutalékalapok összege (1000000000000) nem fér el a fájl 12 jegyű mezőjében; a fájl nem "
               "készült el.";
        QTest::newRow("negative total")
            << ""
            << "" << QVariantList{detail(1)} << QVariantList{-5} << "A jutalékalapok összege negatív (-5)";
    }
    void notWritten() {
        QFETCH(QString, setting);
        QFETCH(QString, value);
        QFETCH(QVariantList, details);
        QFETCH(QVariantList, bases);
        QFETCH(QString, message);
        if (!setting.isEmpty()) Workstation::setValue(setting, value);
        {
            // Puts a file of known content where today's export would go. The block closes it
            // before the export runs.
            QFile old(todaysPath());
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write("korábbi");
        }
        QList<QPair<QVariant, QVariant>> r;
        for (int i = 0; i < details.size(); ++i) r << qMakePair(details[i], bases[i]);
        test::ScriptedPrompter prompter;
        Munkamenet& m = munkamenet();
        m.MegosztottRekordhalmaz = rows(r);
        // A leftover name has to be cleared on refusal, or the caller would take it for a written
        // file.
        m.ExportFajlNev = "Lista";
        QVERIFY(!HusegFajlIr());
        QCOMPARE(prompter.requests().size(), 1);
        QVERIFY2(prompter.lastText().contains(message), qPrintable(prompter.lastText()));
        QCOMPARE(m.ExportFajlNev, QString());
        QCOMPARE(readAll(todaysPath()), QByteArray("korábbi"));
        // The earlier file is the only one left, so a refused export leaves no half-written file
        // beside it.
        QCOMPARE(QDir(data).entryList(QDir::Files).size(), 1);
    }

    void writeFailureReachesTheCaller() {
        // A plain file stands where a folder is expected. No folder can be made below it and no
        // file opened in it, so both calls have to fail.
        const QString notAFolder = data + "/file";
        QFile f(notAFolder);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        db::ResultSet rs = rows({{detail(1), 1}});
        // A failed write is thrown to the caller, unlike the refusals above, which HusegFajlIr
        // turns into a message and false.
        QVERIFY_THROWS_EXCEPTION(
            HusegFajlHiba, husegFajlIr(settings(), rs, notAFolder + "/sub", QDateTime::currentDateTime()));
        QVERIFY_THROWS_EXCEPTION(HusegFajlHiba,
                                 husegFajlIr(settings(), rs, notAFolder, QDateTime::currentDateTime()));
    }
};

QTEST_GUILESS_MAIN(TestLoyaltyFile)
#include "tst_loyaltyfile.moc"
