// The in-force lists on both backends: the value rules on their tables of cases, the profile
// save, the load of a text list (new and known policies, the delete question, joined cells,
// amounts, dates, the cancellation condition, the anniversary), a No or a fault mid-load leaving
// the table as it was, the upkeep and the console's limits, and a bounded fuzz of the loader.
#include "db/transaction.h"
#include "imports/issue.h"
#include "insurerlists/inforceprofile.h"
#include "insurerlists/inforceupkeep.h"
#include "insurerlists/inforcevalues.h"
#include "insurerlists/reconciliation.h"
#include "insurerlistsfixture.h"
#include "together.h"
#include "workbookwriter.h"

#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <latch>

namespace tst_inforcelists {

using namespace kelvora;
using namespace kelvora::insurerlists;
using test::kInsurerA;
using test::kInsurerB;

namespace {

const QDate kToday(2014, 6, 15);

// The rows of the insurer as "ktvszam|column=value|...", the named columns in order.
QStringList rows(db::Connection& c, int insurer, const QStringList& columns) {
    const auto rs = c.query(QStringLiteral("SELECT %1 FROM allomany WHERE fobiztkod = ? ORDER BY ktvszam")
                                .arg((QStringList{QStringLiteral("ktvszam")} + columns).join(',')),
                            {insurer});
    QStringList out;
    for (int r = 0; r < rs.recordCount(); ++r) {
        QStringList f{rs.at(r, 0).toString()};
        for (int i = 0; i < columns.size(); ++i) {
            const QVariant v = rs.at(r, i + 1);
            f << (v.isNull() ? QStringLiteral("NULL") : differenceText(v));
        }
        out << f.join('|');
    }
    return out;
}

}  // namespace

class TestInForceLists : public QObject {
    Q_OBJECT

    QTemporaryDir dir;

    QString file(const QString& name, const QString& text) {
        const QString path = dir.filePath(name);
        test::writeAnsiFile(path, text);
        return path;
    }
    // No list stored, and a bare profile of insurer A: the policy number and the premium,
    // tab-separated, no heading line.
    static void emptyListWithBareProfile(db::Connection& c) {
        c.execute("DELETE FROM allomany");
        test::insertInForceProfile(c, kInsurerA, QString(),
                                   {{"ktvszam", "0"},
                                    {"evesdij", "1"},
                                    {"FajlTipus_rsz", "txt"},
                                    {"Elvalaszto_rsz", "TAB"},
                                    {"elsosor_rsz", "0"}});
    }
    // The standard profile of insurer A: tab-separated, one heading line, the zero switch on.
    void standardProfile(db::Connection& c, QMap<QString, QString> extra = {}) {
        QMap<QString, QString> p{{"ktvszam", "0"},          {"evesdij", "1"},
                                 {"rendszam", "2"},         {"levcutca", "3;4"},
                                 {"modozatkod", "3;4"},     {"lejar", "5"},
                                 {"szerzszuldat", "6"},     {"fizutemszerintidij", "7"},
                                 {"fizutem", "8"},          {"FajlTipus_rsz", "txt"},
                                 {"Elvalaszto_rsz", "tab"}, {"elsosor_rsz", "1"},
                                 {"NemKellNulla_rsz", "i"}};
        for (auto it = extra.constBegin(); it != extra.constEnd(); ++it) p[it.key()] = it.value();
        test::insertInForceProfile(c, kInsurerA, QString(), p);
    }
    // Whether a statement writes the text: as one bound value, or within a column's array of values.
    // Whether a statement writes new rows of allomany: an INSERT, or the rows' COPY on PostgreSQL.
    static bool addsRows(const QString& sql) {
        return sql.startsWith("INSERT INTO allomany") || sql.startsWith("COPY allomany");
    }
    static bool carries(const QVariantList& params, const QString& text) {
        const QString quoted = '"' + text + '"';
        for (const QVariant& v : params) {
            if (v.metaType().id() != QMetaType::QString) continue;
            const QString value = v.toString();
            if (value == text || value.contains(quoted)) return true;
        }
        return false;
    }
    InForceLoadOutcome load(db::Connection& c, test::ScriptedInForceUi& ui, int insurer = kInsurerA) {
        InForceLoadRequest r;
        r.insurer = insurer;
        r.insurerName = QStringLiteral("Alfa Teszt Biztosító");
        r.today = kToday;
        return loadInForceList(c, r, ui);
    }

    // Insurer A's profile of a tab-separated text list: policy number, yearly fee and holder's name.
    void insertNumberFeeNameProfile(db::Connection& c) {
        test::insertInForceProfile(c, kInsurerA, QString(),
                                   {{"ktvszam", "0"},
                                    {"evesdij", "1"},
                                    {"szerzodoneve", "2"},
                                    {"FajlTipus_rsz", "txt"},
                                    {"Elvalaszto_rsz", "TAB"},
                                    {"elsosor_rsz", "0"}});
    }

    // The embedded file's rows whose folded copies are not those of their texts.
    int staleFolds(db::Connection& c) {
        return c
            .scalar(
                "SELECT COUNT(*) FROM allomany WHERE ktvszam_fold IS NOT hu_fold(ktvszam) OR "
                "szerzodoneve_fold IS NOT hu_fold(szerzodoneve)")
            .toInt();
    }

  private slots:
    void initTestCase_data() { test::addBackendRows(); }
    void initTestCase() {
        QVERIFY(dir.isValid());
        test::registerInsurerListModules();
    }
    void init() {
        // the value rules read no database: one backend
        static const QStringList adatbazisNelkul{QStringLiteral("policyNumbers"), QStringLiteral("amounts"),
                                                 QStringLiteral("cancellationLiteral"),
                                                 QStringLiteral("fieldValues")};
        if (adatbazisNelkul.contains(QString::fromLatin1(QTest::currentTestFunction()))) {
            if (test::currentBackend() == QLatin1String("postgresql")) QSKIP("no database needed");
            return resetMunkamenet();
        }
        test::insurerListSession();
    }

    void policyNumbers_data() {
        QTest::addColumn<QString>("cell");
        QTest::addColumn<bool>("zeros");
        QTest::addColumn<QString>("expected");
        QTest::newRow("switch on") << "AHB 0012 34" << true << "1234";
        QTest::newRow("switch off") << "AHB 0012 34" << false << "001234";
        QTest::newRow("zeros only") << "000" << true << "0";
        QTest::newRow("small letters stay") << "ahb 12" << true << "ahb12";
    }
    void policyNumbers() {
        QFETCH(QString, cell);
        QFETCH(bool, zeros);
        QFETCH(QString, expected);
        QCOMPARE(normalisePolicyNumber(cell, zeros), expected);
        QCOMPARE(zeroSwitchOn(QStringLiteral("I")), true);
        QCOMPARE(zeroSwitchOn(QStringLiteral("n")), false);
    }

    void amounts_data() {
        QTest::addColumn<QString>("cell");
        QTest::addColumn<double>("expected");  // -1: left out
        QTest::newRow("grouping blank") << "12 345" << 12345.0;
        QTest::newRow("decimal comma ends the number") << "12345,67" << 12345.0;
        QTest::newRow("decimal point rounded down") << "1234.9" << 1234.0;
        QTest::newRow("no number") << "n.a." << -1.0;
        QTest::newRow("empty") << "" << -1.0;
    }
    void amounts() {
        QFETCH(QString, cell);
        QFETCH(double, expected);
        const auto v = wholeAmount(cell);
        QCOMPARE(v ? *v : -1.0, expected);
    }

    void cancellationLiteral_data() {
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("probe");
        QTest::addColumn<QString>("expected");
        QTest::newRow("no list: the first ten characters") << "2014.05.31 10:00"
                                                           << ""
                                                           << "x"
                                                           << "'2014.05.31'";
        QTest::newRow("no list, no date") << ""
                                          << ""
                                          << ""
                                          << "NULL";
        QTest::newRow("no list, n/a") << "n/a"
                                      << ""
                                      << "x"
                                      << "NULL";
        QTest::newRow("no list, not a date") << "holnap"
                                             << ""
                                             << ""
                                             << "NULL";
        QTest::newRow("no list, compact date") << "20140531"
                                               << ""
                                               << ""
                                               << "'2014.05.31'";
        QTest::newRow("probe is one of them") << "2014.05.31"
                                              << "TÖRÖLT,STORNO"
                                              << "STORNO"
                                              << "'2014.05.31'";
        QTest::newRow("probe in neither") << "2014.05.31"
                                          << "TÖRÖLT,STORNO"
                                          << "ÉL"
                                          << "null";
        QTest::newRow("probe part of one") << "2014.05.31"
                                           << "TÖRÖLT,STORNO"
                                           << "STOR"
                                           << "'2014.05.31'";
        QTest::newRow("empty probe") << "2014.05.31"
                                     << "TÖRÖLT,STORNO"
                                     << ""
                                     << "'2014.05.31'";
        QTest::newRow("letter case counts") << "2014.05.31"
                                            << "STORNO"
                                            << "storno"
                                            << "null";
        QTest::newRow("n/a is no date") << "n/a"
                                        << "A"
                                        << "A"
                                        << "NULL";
    }
    void cancellationLiteral() {
        QFETCH(QString, date);
        QFETCH(QString, list);
        QFETCH(QString, probe);
        QFETCH(QString, expected);
        QCOMPARE(TorlesDatumFormaz(date, list, probe), expected);
    }

    void fieldValues() {
        const QStringList cells{"a", "", "c", "d", "e", "20140531", "2014053", "abcdefgh", "HAVI"};
        auto tic = [&](const QString& field, const QString& entry) {
            return TranslateInsurerCode(field, entry, cells,
                                        [](const QString& f, const QString& code) -> std::optional<QString> {
                                            if (f == QLatin1String("fizutem") && code.toUpper() == "HAVI")
                                                return QStringLiteral("12");
                                            return std::nullopt;
                                        })
                .text;
        };
        QCOMPARE(tic("levcutca", "3;4"), QString("d e"));
        QCOMPARE(tic("levcutca", "3;1"), QString("d"));
        QCOMPARE(tic("levcutca", "1;4"), QString("e"));
        QCOMPARE(tic("levcutca", "1;1"), QString(""));
        QCOMPARE(runTogetherCells("modozatkod", "3;4", cells).text, QString("d e "));
        QCOMPARE(tic("fizutem", "8"), QString("12"));
        QCOMPARE(tic("fizmod", "8"), QString("HAVI"));
        QCOMPARE(tic("fizutem", "3;4"), QString("d e"));
        QCOMPARE(tic("EvforduloDatum", "5"), QString("2014.05.31"));
        QCOMPARE(tic("EvforduloDatum", "6"), QString(""));
        QCOMPARE(tic("EvforduloDatum", "7"), QString("abcd.ef.gh"));
        QCOMPARE(tic("fizutem", ""), QString());
        QVERIFY(TranslateInsurerCode("email", "12", cells).issue);
        QVERIFY(TranslateInsurerCode("email", "x", cells).issue);
        // the anniversary: before the day of the load one year on, once
        QCOMPARE(*anniversaryDate("2014.06.14", kToday), QDate(2015, 6, 14));
        QCOMPARE(*anniversaryDate("2014.06.15", kToday), QDate(2014, 6, 15));
        QCOMPARE(*anniversaryDate("2012.01.01", kToday), QDate(2013, 1, 1));
        QVERIFY(!anniversaryDate("nincs", kToday));
        // the typed cancellation value
        QCOMPARE(cancellationValue("''").value.toDate(), QDate(1900, 1, 1));
        QVERIFY(cancellationValue("null").value.isNull());
        QCOMPARE(cancellationValue("'2014.05.31'").value.toDate(), QDate(2014, 5, 31));
        QVERIFY(!cancellationValue("'abc'").error.isEmpty());
    }

    void profileSave() {
        db::Connection& c = munkamenet().fo();
        QStringList boxes;
        for (int i = 0; i < 34; ++i) boxes << QString();
        boxes[7] = QStringLiteral("3");  // box 7: the policy number
        // a named-only profile shown without the type list is updated, not doubled
        test::insertInForceProfile(c, kInsurerA, QStringLiteral("GFB"), {{"ktvszam", "0"}});
        QCOMPARE(saveInForceProfile(c, {kInsurerA, false, QString()}, boxes), 1);
        QCOMPARE(c.scalar("SELECT COUNT(*) FROM allomany_param WHERE fobiztkod = ?", {kInsurerA}).toInt(), 1);
        QCOMPARE(readInForceProfile(c, kInsurerA, std::nullopt)->value("ktvszam"), QString("3"));
        QCOMPARE(readInForceProfile(c, kInsurerA, std::nullopt)->typeName, QString("GFB"));
        // the boxes left empty are stored as empty texts, not as NULL
        QCOMPARE(c.scalar("SELECT COUNT(*) FROM allomany_param WHERE fobiztkod = ? AND evesdij = '' AND "
                          "EvforduloDatum = '' AND StornoAllapot = ''",
                          {kInsurerA})
                     .toInt(),
                 1);
        // with the type list: the chosen type, inserted when missing
        boxes[0] = QStringLiteral("9");
        QCOMPARE(saveInForceProfile(c, {kInsurerA, true, QStringLiteral("CASCO")}, boxes), 1);
        QCOMPARE(profileTypeNames(c, kInsurerA).size(), 2);
        QCOMPARE(
            c.scalar("SELECT COUNT(*) FROM allomany_param WHERE evesdij IS NULL OR lejar IS NULL").toInt(),
            0);
        QCOMPARE(readInForceProfile(c, kInsurerA, QStringLiteral("CASCO"))->value("evesdij"), QString("9"));
        QCOMPARE(readInForceProfile(c, kInsurerA, QStringLiteral("GFB"))->value("evesdij"), QString(""));
        // the save order puts box 29 into StornoAllOszlop and box 30 into StornoAllapot
        boxes[29] = QStringLiteral("4");
        boxes[30] = QStringLiteral("TÖRÖLT");
        saveInForceProfile(c, {kInsurerA, true, QStringLiteral("CASCO")}, boxes);
        const auto p = readInForceProfile(c, kInsurerA, QStringLiteral("CASCO"));
        QCOMPARE(p->value("StornoAllOszlop"), QString("4"));
        QCOMPARE(p->value("StornoAllapot"), QString("TÖRÖLT"));
        // insurers offered: with a profile, tipus 0, never PRAE
        const auto offered = insurersWithProfiles(c);
        QCOMPARE(offered.recordCount(), 1);
        QCOMPARE(offered.at(0, 0).toInt(), kInsurerA);
    }

    // Two workstations saving one insurer's new profile at once store one row; on the server both
    // have found it missing before either stores it.
    void twoWorkstationsSaveOneProfile() {
        db::Connection& c = munkamenet().fo();
        QStringList boxes;
        for (int i = 0; i < 34; ++i) boxes << QString();
        const QString text = c.connectionText();
        const bool server = c.backend() == db::Backend::PostgreSQL;
        std::latch found(2);
        auto workstation = [&](const QString& number) {
            return [&, number] {
                db::Connection other;
                other.open(text);
                bool waited = !server;
                other.setStatementObserver([&](const QString& sql, const QVariantList&) {
                    if (waited || !sql.startsWith(QStringLiteral("INSERT"))) return;
                    waited = true;
                    found.arrive_and_wait();
                });
                QStringList mine = boxes;
                mine[7] = number;
                saveInForceProfile(other, {kInsurerB, false, QString()}, mine);
            };
        };
        QCOMPARE(test::runTogether({workstation(QStringLiteral("3")), workstation(QStringLiteral("4"))}),
                 (QStringList{QString(), QString()}));
        QCOMPARE(c.scalar("SELECT COUNT(*) FROM allomany_param WHERE fobiztkod = ?", {kInsurerB}).toInt(), 1);
    }

    void loadsNewAndKnownPolicies() {
        db::Connection& c = munkamenet().fo();
        standardProfile(c);
        c.execute(
            "INSERT INTO allomany_param_kod (fobiztkod, mezonev, kod, skod) VALUES ('TA', 'fizutem', 'havi', "
            "'12')");
        const QString list = file("a.txt",
                                  "Kötvény\tDíj\tRsz\tA\tB\tLejár\tSzül\tRészlet\tÜtem\n"
                                  "AHB 0012 34\t12 345\tABC-123\tFő\tutca 1\t20150101\tn/a\t1 000,50\tHAVI\n"
                                  "\"0099\"\t12345,67\tXYZ-999\t'Kis'\t\t2015.02.01\t19700102\t2000\tnegyed\n"
                                  "777\tnincs\t\t\t\t\t\t\t\n");
        test::ScriptedInForceUi ui;
        ui.file = list;
        const auto o = load(c, ui);
        QCOMPARE(o.result, InForceLoadOutcome::Loaded);
        QCOMPARE(o.lines, 4);
        QVERIFY(ui.questions.isEmpty());
        QCOMPARE(ui.messages.last(), QString("Betöltés vége!"));
        const QStringList cols{"evesdij", "rendszam",     "levcutca",           "modozatkod",
                               "lejar",   "szerzszuldat", "fizutemszerintidij", "fizutem"};
        QCOMPARE(rows(c, kInsurerA, cols),
                 (QStringList{"1234|12345|ABC-123|Fő utca 1|Fő utca 1 |2015.01.01|NULL|1000|12",
                              "777|NULL|||  |NULL|NULL|NULL|",
                              "99|12345|XYZ-999|Kis|Kis  |2015.02.01|1970.01.02|2000|negyed"}));
        // loaded again without the deletion: every row updated, none added
        c.execute("UPDATE allomany SET rendszam = 'RÉGI'");
        test::ScriptedInForceUi again;
        again.file = list;
        again.answers = {false};
        QCOMPARE(load(c, again).result, InForceLoadOutcome::Loaded);
        QCOMPARE(again.questions.size(), 1);
        QVERIFY(again.questions[0].startsWith("Kitöröljem a biztosítóhoz már bedolgozott tételeket?"));
        QCOMPARE(c.scalar("SELECT COUNT(*) FROM allomany").toInt(), 3);
        QCOMPARE(c.scalar("SELECT rendszam FROM allomany WHERE ktvszam = '777'").toString(), QString(""));
        QCOMPARE(c.scalar("SELECT rendszam FROM allomany WHERE ktvszam = '99'").toString(),
                 QString("XYZ-999"));
        // with the deletion: the log says so and the rows come again
        c.execute("INSERT INTO allomany (fobiztkod, ktvszam) VALUES (?, 'ELTŰNIK'), (?, 'MARAD')",
                  {kInsurerA, kInsurerB});
        test::ScriptedInForceUi third;
        third.file = list;
        third.answers = {true};
        QCOMPARE(load(c, third).result, InForceLoadOutcome::Loaded);
        QVERIFY(third.logText.join(QString()).contains("Alfa Teszt Biztosító törlése állomány táblából"));
        QCOMPARE(c.scalar("SELECT COUNT(*) FROM allomany WHERE fobiztkod = ?", {kInsurerA}).toInt(), 3);
        QCOMPARE(c.scalar("SELECT COUNT(*) FROM allomany WHERE fobiztkod = ?", {kInsurerB}).toInt(), 1);
    }

    // The embedded file's folded copies of the number and the contracting party's name hold the
    // folded values of what the load writes, new rows (written many to a statement) and known rows
    // (updated) alike.
    void foldedCopiesFollowTheLoad() {
        db::Connection& c = munkamenet().fo();
        if (c.backend() == db::Backend::PostgreSQL) QSKIP("the server folds in its indexes");
        c.execute("DELETE FROM allomany");
        standardProfile(c, {{"szerzodoneve", "9"}});
        const auto list = [&](const QString& fileName, const QString& name, const QString& suffix) {
            QString text = "Kötvény\tDíj\tRsz\tA\tB\tLejár\tSzül\tRészlet\tÜtem\tNév\n";
            for (int i = 0; i < 300; ++i)
                text += QStringLiteral("%1\t100\tABC\t\t\t\t\t\t\t%2%3\n")
                            .arg(i + 1)
                            .arg(i % 7 ? name : QString(), suffix);
            return file(fileName, text);
        };
        test::ScriptedInForceUi ui;
        ui.file = list("folded1.txt", "Árvíztűrő TÜKÖRFÚRÓGÉP", "");
        QCOMPARE(load(c, ui).result, InForceLoadOutcome::Loaded);
        QCOMPARE(c.scalar("SELECT COUNT(*) FROM allomany").toInt(), 300);
        QCOMPARE(c.scalar("SELECT COUNT(*) FROM allomany WHERE szerzodoneve_fold = ?",
                          {db::foldText("Árvíztűrő TÜKÖRFÚRÓGÉP")})
                     .toInt(),
                 257);
        QCOMPARE(staleFolds(c), 0);
        test::ScriptedInForceUi again;
        again.file = list("folded2.txt", "Őszi Ödön", " Jr");
        again.answers = {false};  // the known rows updated
        QCOMPARE(load(c, again).result, InForceLoadOutcome::Loaded);
        QCOMPARE(c.scalar("SELECT COUNT(*) FROM allomany").toInt(), 300);
        QCOMPARE(c.scalar("SELECT COUNT(*) FROM allomany WHERE szerzodoneve_fold = ?",
                          {db::foldText("Őszi Ödön Jr")})
                     .toInt(),
                 257);
        QCOMPARE(staleFolds(c), 0);
    }

    void cancellationAndAnniversary() {
        db::Connection& c = munkamenet().fo();
        test::insertInForceProfile(c, kInsurerA, QString(),
                                   {{"ktvszam", "0"},
                                    {"torlesdatum", "1"},
                                    {"StornoAllOszlop", "2"},
                                    {"StornoAllapot", "TÖRÖLT,STORNO"},
                                    {"EvforduloDatum", "3"},
                                    {"FajlTipus_rsz", "csv"},
                                    {"Elvalaszto_rsz", ";"},
                                    {"elsosor_rsz", "0"}});
        test::ScriptedInForceUi ui;
        ui.file = file("b.csv",
                       "1;2014.03.01;STORNO;20140614\n"
                       "2;2014.03.02;ÉL;2014.06.15\n"
                       "3;0;STORNO;\n"
                       "4;2014.03.04;;2012.01.01\n");
        QCOMPARE(load(c, ui).result, InForceLoadOutcome::Loaded);
        QCOMPARE(rows(c, kInsurerA, {"torlesdatum", "EvforduloDatum"}),
                 (QStringList{"1|2014.03.01|2015.06.14", "2|NULL|2014.06.15", "3|NULL|NULL",
                              "4|2014.03.04|2013.01.01"}));
        // the same condition for a known row (one argument order for both)
        test::ScriptedInForceUi again;
        again.file = ui.file;
        again.answers = {false};
        QCOMPARE(load(c, again).result, InForceLoadOutcome::Loaded);
        QCOMPARE(rows(c, kInsurerA, {"torlesdatum"}),
                 (QStringList{"1|2014.03.01", "2|NULL", "3|NULL", "4|2014.03.04"}));
    }

    void badLinesAndStops() {
        db::Connection& c = munkamenet().fo();
        test::insertInForceProfile(c, kInsurerA, QString(),
                                   {{"ktvszam", "0"},
                                    {"evesdij", "1"},
                                    {"rendszam", "9"},
                                    {"email", "9"},
                                    {"FajlTipus_rsz", "txt"},
                                    {"Elvalaszto_rsz", "TAB"},
                                    {"elsosor_rsz", "1"}});
        c.execute("INSERT INTO allomany (fobiztkod, ktvszam) VALUES (?, 'RÉGI')", {kInsurerA});
        const QString list = file("c.txt", "fej\n1\t100\n2\t200\n3\t300\n");
        // a line shorter than the e-mail's position asks; No on the third line rolls everything back
        test::ScriptedInForceUi ui;
        ui.file = list;
        ui.answers = {true, true, true, false};  // delete first: yes; lines 2, 3: go on; line 4: stop
        QCOMPARE(load(c, ui).result, InForceLoadOutcome::Stopped);
        QCOMPARE(ui.questions.size(), 4);
        QCOMPARE(ui.questions[1].section("\r\n", 1, 1), QString("A hibás mező: email, a hibás érték: "));
        QCOMPARE(rows(c, kInsurerA, {}), QStringList{"RÉGI"});
        // Yes throughout: the lines are stored without the e-mail, the registration number skipped
        test::ScriptedInForceUi yes;
        yes.file = list;
        yes.answers = {false};
        QCOMPARE(load(c, yes).result, InForceLoadOutcome::Loaded);
        QCOMPARE(rows(c, kInsurerA, {"evesdij"}), (QStringList{"1|100", "2|200", "3|300", "RÉGI|NULL"}));

        // a statement that fails mid-load (the second insert) and No: the table as it was
        c.execute("DELETE FROM allomany");
        c.execute("INSERT INTO allomany (fobiztkod, ktvszam) VALUES (?, 'RÉGI')", {kInsurerA});
        c.setStatementObserver([&](const QString& sql, const QVariantList& params) {
            if (addsRows(sql) && carries(params, "2")) throw db::DbError("megszakadt a kapcsolat");
        });
        test::ScriptedInForceUi fault;
        fault.file = file("d.txt", "fej\n1\t100\n2\t200\n");
        fault.answers = {true, true, true,
                         false};  // delete first; the e-mail of both lines; the failed insert
        QCOMPARE(load(c, fault).result, InForceLoadOutcome::Stopped);
        c.setStatementObserver({});
        QVERIFY(fault.questions.last().contains("A hibás mező: execSQL"));
        QVERIFY(fault.questions.last().endsWith("megszakadt a kapcsolat\r\n" +
                                                imports::fileLineText(dir.filePath("d.txt"), 3)));
        QCOMPARE(rows(c, kInsurerA, {}), QStringList{"RÉGI"});
    }

    // An entry that is no cell number is asked about on each line it is read for, naming the field
    // and the entry, the status column of a cancellation among them; blanks around a number count.
    void entriesThatAreNoCellNumbers() {
        db::Connection& c = munkamenet().fo();
        test::insertInForceProfile(c, kInsurerA, QString(),
                                   {{"ktvszam", "0"},
                                    {"evesdij", " 1 "},
                                    {"szerzodoneve", "név"},
                                    {"torlesdatum", "2"},
                                    {"StornoAllOszlop", "x"},
                                    {"StornoAllapot", "STORNO"},
                                    {"FajlTipus_rsz", "csv"},
                                    {"Elvalaszto_rsz", ";"},
                                    {"elsosor_rsz", "0"}});
        test::ScriptedInForceUi ui;
        ui.file = file("e.csv", "1;100;2014.03.01\n2;200;2014.03.02\n");
        QCOMPARE(load(c, ui).result, InForceLoadOutcome::Loaded);
        QCOMPARE(ui.questions.size(), 4);
        for (int q = 0; q < 4; ++q) {
            const bool name = q % 2 == 0;
            QCOMPARE(ui.questions[q].section("\r\n", 1, 1),
                     name ? QString("A hibás mező: szerzodoneve, a hibás érték: ")
                          : QString("A hibás mező: StornoAllOszlop, a hibás érték: "));
            QVERIFY(ui.questions[q].contains(name ? QString("a(z) \"név\" nem oszlopszám")
                                                  : QString("a(z) \"x\" nem oszlopszám")));
        }
        QCOMPARE(rows(c, kInsurerA, {"evesdij", "szerzodoneve", "torlesdatum"}),
                 (QStringList{"1|100|NULL|NULL", "2|200|NULL|NULL"}));
    }

    // A line the database itself refuses, deep in a long list: Yes skips it and every other line
    // stands, on PostgreSQL too (where a failed statement gives up the transaction).
    void refusedLineInALongList() {
        db::Connection& c = munkamenet().fo();
        emptyListWithBareProfile(c);
        QString text;
        for (int i = 1; i <= 1200; ++i) text += QStringLiteral("P%1\t%2\n").arg(i, 4, 10, QChar('0')).arg(i);
        // just before line 1100 goes in, a row of the same number appears: its insert is refused
        bool inside = false;
        c.setStatementObserver([&](const QString& sql, const QVariantList& params) {
            if (inside || !addsRows(sql) || !carries(params, "P1100")) return;
            inside = true;
            c.execute("INSERT INTO allomany (fobiztkod, ktvszam) VALUES (?, 'P1100')", {kInsurerA});
            inside = false;
        });
        test::ScriptedInForceUi ui;
        ui.file = file("long.txt", text);
        ui.answers = {true};
        const auto outcome = load(c, ui);
        c.setStatementObserver({});
        QCOMPARE(outcome.result, InForceLoadOutcome::Loaded);
        QCOMPARE(outcome.stored, qint64(1199));
        QCOMPARE(ui.questions.size(), 1);
        QVERIFY(ui.questions[0].contains("A hibás mező: execSQL"));
        QCOMPARE(
            c.scalar("SELECT COUNT(*) FROM allomany WHERE fobiztkod = ? AND evesdij IS NOT NULL", {kInsurerA})
                .toInt(),
            1199);
        QCOMPARE(c.scalar("SELECT SUM(evesdij) FROM allomany WHERE fobiztkod = ?", {kInsurerA}).toDouble(),
                 1200.0 * 1201 / 2 - 1100);
        QVERIFY(
            c.scalar("SELECT evesdij FROM allomany WHERE fobiztkod = ? AND ktvszam = 'P1100'", {kInsurerA})
                .isNull());
    }

    // Lines the database refuses in a list of several segments (on PostgreSQL each segment's
    // lines go by one COPY, answered at the segment's end): each refused line is asked about once,
    // in the file's order, Yes leaves it out, and every other line of its segment stands.
    void refusedLinesAcrossSegments_data() {
        QTest::addColumn<QList<int>>("refused");
        QTest::addColumn<int>("lines");
        // the loader sends batches of 2,000 lines, and segments of 20,000: the refused lines' batch
        // and a further one of their segment, or a segment and a hundred lines past the last
        // refused line
        QTest::newRow("the first line") << QList<int>{1} << 2100;
        QTest::newRow("two in one batch") << QList<int>{700, 1500} << 2100;
        QTest::newRow("one in a later segment") << QList<int>{20500} << 20600;
        QTest::newRow("in two segments") << QList<int>{3, 20001, 20002} << 20600;
    }
    void refusedLinesAcrossSegments() {
        QFETCH(QList<int>, refused);
        QFETCH(int, lines);
        db::Connection& c = munkamenet().fo();
        emptyListWithBareProfile(c);
        QString text;
        for (int i = 1; i <= lines; ++i) text += QStringLiteral("P%1\t%2\n").arg(i, 5, 10, QChar('0')).arg(i);
        // just before a refused line goes in, a row of the same number appears
        bool inside = false;
        c.setStatementObserver([&](const QString& sql, const QVariantList& params) {
            if (inside || !addsRows(sql)) return;
            for (int r : refused) {
                const QString number = QStringLiteral("P%1").arg(r, 5, 10, QChar('0'));
                if (!carries(params, number)) continue;
                inside = true;
                c.execute("INSERT INTO allomany (fobiztkod, ktvszam) VALUES (?, ?)", {kInsurerA, number});
                inside = false;
            }
        });
        test::ScriptedInForceUi ui;
        ui.file = file("segments.txt", text);
        for (int i = 0; i < refused.size(); ++i) ui.answers << true;
        // a rollback takes the conflicting row back: the line's own insert makes it again
        const auto outcome = load(c, ui);
        c.setStatementObserver({});
        QCOMPARE(outcome.result, InForceLoadOutcome::Loaded);
        QCOMPARE(outcome.stored, qint64(lines - refused.size()));
        QCOMPARE(ui.questions.size(), refused.size());
        for (int q = 0; q < refused.size(); ++q) {
            QVERIFY(ui.questions[q].contains("A hibás mező: execSQL"));
            QVERIFY2(ui.questions[q].endsWith(imports::fileLineText(ui.file, refused[q])),
                     qPrintable(ui.questions[q]));
        }
        qint64 sum = qint64(lines) * (lines + 1) / 2;
        for (int r : refused) sum -= r;
        QCOMPARE(
            c.scalar("SELECT COUNT(*) FROM allomany WHERE fobiztkod = ? AND evesdij IS NOT NULL", {kInsurerA})
                .toInt(),
            lines - int(refused.size()));
        QCOMPARE(c.scalar("SELECT SUM(evesdij) FROM allomany WHERE fobiztkod = ?", {kInsurerA}).toLongLong(),
                 sum);
    }

    // Long lists (on the embedded file their table's indexes are made again at their end) into a
    // table holding another insurer's rows of the same numbers, with names whose folding takes the
    // slow way: a line the database refuses, answered Yes, leaves the other lines and the other
    // insurer's rows as they are, and every row written holds its folded copies, the lines written
    // again after the refusal among them; a refusal answered No leaves the table, its indexes
    // among it, as it was.
    void longListsBesideAnotherInsurersRows() {
        db::Connection& c = munkamenet().fo();
        const bool embedded = c.backend() == db::Backend::SQLite;
        c.execute("DELETE FROM allomany");
        insertNumberFeeNameProfile(c);
        const auto number = [](const char* prefix, int i) {
            return QLatin1String(prefix) + QStringLiteral("%1").arg(i, 5, 10, QChar('0'));
        };
        // the euro sign lies beyond the fast table's characters (the list's code page has it)
        const auto name = [](int i) {
            return i % 3 ? QStringLiteral("Kovács ÖDÖN %1").arg(i) : QStringLiteral("ÁRVÍZ € %1").arg(i);
        };
        {
            db::Transaction t(c);
            for (int i = 1; i <= 300; ++i)
                c.execute(
                    "INSERT INTO allomany (fobiztkod, ktvszam, szerzodoneve, evesdij) VALUES (?, ?, ?, ?)",
                    {kInsurerB, number("P", i), name(i + 1), i});
            t.commit();
        }
        const auto rows = [&](int insurer) {
            const QString folds = embedded ? QStringLiteral(", ktvszam_fold, szerzodoneve_fold") : QString();
            const auto rs =
                c.query(QStringLiteral("SELECT ktvszam, evesdij, szerzodoneve%1 FROM allomany WHERE "
                                       "fobiztkod = ? ORDER BY ktvszam")
                            .arg(folds),
                        {insurer});
            QStringList out;
            for (int r = 0; r < rs.recordCount(); ++r)
                for (int f = 0; f < rs.fieldCount(); ++f) out << rs.at(r, f).toString();
            return out;
        };
        const auto list = [&](const char* prefix, int lines) {
            QString text;
            for (int i = 1; i <= lines; ++i)
                text += number(prefix, i) + QStringLiteral("\t%1\t").arg(i) + name(i) + QLatin1Char('\n');
            return file(QStringLiteral("beside%1.txt").arg(QLatin1String(prefix)), text);
        };
        // just before the line `refused` goes in, a row of the same number appears
        const auto refuse = [&](const QString& refused) {
            c.setStatementObserver([&c, refused, inside = false](const QString& sql,
                                                                 const QVariantList& params) mutable {
                if (inside || !addsRows(sql) || !carries(params, refused)) return;
                inside = true;
                c.execute("INSERT INTO allomany (fobiztkod, ktvszam) VALUES (?, ?)", {kInsurerA, refused});
                inside = false;
            });
        };
        const QStringList other = rows(kInsurerB);

        test::ScriptedInForceUi ui;
        ui.file = list("P", 2100);
        ui.answers = {true};
        refuse(number("P", 1500));
        const auto outcome = load(c, ui);
        c.setStatementObserver({});
        QCOMPARE(outcome.result, InForceLoadOutcome::Loaded);
        QCOMPARE(outcome.stored, qint64(2099));
        QCOMPARE(ui.questions.size(), 1);
        QCOMPARE(rows(kInsurerB), other);
        QCOMPARE(c.scalar("SELECT SUM(evesdij) FROM allomany WHERE fobiztkod = ?", {kInsurerA}).toLongLong(),
                 qint64(2100) * 2101 / 2 - 1500);
        QCOMPARE(c.scalar("SELECT COUNT(*) FROM allomany WHERE fobiztkod = ? AND szerzodoneve = ?",
                          {kInsurerA, name(1501)})
                     .toInt(),
                 1);
        if (embedded) {
            QCOMPARE(staleFolds(c), 0);
            QCOMPARE(c.scalar("SELECT szerzodoneve_fold FROM allomany WHERE fobiztkod = ? AND ktvszam = ?",
                              {kInsurerA, number("P", 1503)})
                         .toString(),
                     db::foldText(name(1503)));
        }

        const QStringList mine = rows(kInsurerA);
        const QString indexes = QStringLiteral(
            "SELECT COUNT(*) FROM sqlite_master WHERE type = 'index' AND "
            "tbl_name = 'allomany'");
        const int indexCount = embedded ? c.scalar(indexes).toInt() : 0;
        test::ScriptedInForceUi stopped;
        stopped.file = list("Q", 5000);
        stopped.answers = {false, false};  // the rows held stay; No at the refusal
        refuse(number("Q", 1500));         // in the first batch, before any COPY is open
        const auto refusedLoad = load(c, stopped);
        c.setStatementObserver({});
        QCOMPARE(refusedLoad.result, InForceLoadOutcome::Stopped);
        QCOMPARE(stopped.questions.size(), 2);
        QCOMPARE(rows(kInsurerA), mine);
        QCOMPARE(rows(kInsurerB), other);
        if (embedded) QCOMPARE(c.scalar(indexes).toInt(), indexCount);
    }

    // A long list: the questions of its faulty lines come in the file's order, each naming its
    // line, wherever in the list it stands; No at one of them stores nothing, Yes throughout
    // stores every line; the counter shows each line once, in order.
    void longListAsksInLineOrder_data() {
        QTest::addColumn<int>("noAt");   // the question answered No, from 1 (0: none)
        QTest::addColumn<int>("lines");  // 12000: the file is read in more than one part
        QTest::newRow("yes throughout") << 0 << 3000;
        QTest::newRow("no at the third") << 3 << 3000;
        QTest::newRow("no at the last") << 4 << 3000;
        QTest::newRow("yes throughout, a longer file") << 0 << 12000;
        QTest::newRow("no at the last, in a later part") << 4 << 12000;
    }
    void longListAsksInLineOrder() {
        QFETCH(int, noAt);
        QFETCH(int, lines);
        db::Connection& c = munkamenet().fo();
        c.execute("DELETE FROM allomany");
        test::insertInForceProfile(c, kInsurerA, QString(),
                                   {{"ktvszam", "0"},
                                    {"evesdij", "1"},
                                    {"email", "2"},
                                    {"FajlTipus_rsz", "txt"},
                                    {"Elvalaszto_rsz", "TAB"},
                                    {"elsosor_rsz", "0"}});
        const QList<int> faulty{5, 1024, 1025, lines - 1};  // lines without the e-mail's cell
        QString text;
        for (int i = 1; i <= lines; ++i)
            text += faulty.contains(i) ? QStringLiteral("P%1\t%1\n").arg(i)
                                       : QStringLiteral("P%1\t%1\tp%1@example.hu\n").arg(i);
        test::ScriptedInForceUi ui;
        ui.file = file("long-faulty.txt", text);
        for (int q = 1; q <= faulty.size(); ++q) ui.answers << (q != noAt);
        const auto outcome = load(c, ui);
        const int asked = noAt ? noAt : int(faulty.size());
        QCOMPARE(ui.questions.size(), asked);
        for (int q = 0; q < asked; ++q) {
            QVERIFY(ui.questions[q].contains("A hibás mező: email"));
            QVERIFY(ui.questions[q].endsWith(imports::fileLineText(ui.file, faulty[q])));
        }
        if (noAt) {
            QCOMPARE(outcome.result, InForceLoadOutcome::Stopped);
            QCOMPARE(c.scalar("SELECT COUNT(*) FROM allomany").toInt(), 0);
            QCOMPARE(ui.counts.size(), faulty[noAt - 1]);
        } else {
            QCOMPARE(outcome.result, InForceLoadOutcome::Loaded);
            QCOMPARE(outcome.stored, qint64(lines));
            QCOMPARE(c.scalar("SELECT COUNT(*) FROM allomany WHERE email IS NULL").toInt(), 4);
            QCOMPARE(
                c.scalar("SELECT SUM(evesdij) FROM allomany WHERE fobiztkod = ?", {kInsurerA}).toDouble(),
                double(lines) * (lines + 1) / 2);
            QCOMPARE(ui.counts.size(), lines);
        }
        for (int i = 0; i < ui.counts.size(); ++i) QCOMPARE(ui.counts[i], qint64(i + 1));
    }

    // A long list beside the rows of another insurer, few or more than the list's: the table ends
    // with the same indexes, each holding every row, and the folded copies of every row; a list
    // stopped at a late line leaves the table and its indexes as they were. The last lines repeat
    // earlier policies, whose rows they update.
    void longListKeepsTheTableIndexes_data() {
        QTest::addColumn<int>("others");  // insurer B's rows
        QTest::addColumn<bool>("stop");   // No at the faulty line
        QTest::newRow("a table without rows") << 0 << false;
        QTest::newRow("beside a few rows") << 500 << false;
        QTest::newRow("beside more rows than the list") << 4000 << false;
        QTest::newRow("stopped late") << 500 << true;
    }
    void longListKeepsTheTableIndexes() {
        QFETCH(int, others);
        QFETCH(bool, stop);
        db::Connection& c = munkamenet().fo();
        c.execute("DELETE FROM allomany");
        if (others > 0)
            c.execute(
                "WITH RECURSIVE s(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM s WHERE i < ?) INSERT INTO "
                "allomany (fobiztkod, ktvszam, szerzodoneve, evesdij) SELECT ?, 'B' || i, 'Név ' || i, 1 "
                "FROM s",
                {others, kInsurerB});
        insertNumberFeeNameProfile(c);
        const auto indexes = [&] {
            const bool embedded = c.backend() == db::Backend::SQLite;
            const auto rs =
                c.query(embedded ? "SELECT name, sql FROM sqlite_master WHERE type = 'index' AND "
                                   "lower(tbl_name) = 'allomany' ORDER BY name"
                                 : "SELECT indexname, indexdef FROM pg_indexes WHERE tablename = "
                                   "'allomany' AND schemaname = current_schema() ORDER BY indexname");
            QStringList out;
            for (int i = 0; i < rs.recordCount(); ++i)
                out << rs.at(i, 0).toString() + ": " + rs.at(i, 1).toString();
            return out;
        };
        const QStringList before = indexes();
        QVERIFY(before.size() >= 4);
        const int lines = 3000, repeated = 100, faulty = 2950;
        QString text;
        for (int i = 1; i <= lines; ++i) {
            const int number = i > lines - repeated ? i - (lines - repeated) : i;
            text += i == faulty ? QStringLiteral("P%1\t%2\n").arg(number).arg(i)
                                : QStringLiteral("P%1\t%2\tŐrző Név %1\n").arg(number).arg(i);
        }
        test::ScriptedInForceUi ui;
        ui.file = file("indexed.txt", text);
        ui.answers = {!stop};
        const auto outcome = load(c, ui);
        QCOMPARE(ui.questions.size(), 1);
        QCOMPARE(indexes(), before);
        if (c.backend() == db::Backend::SQLite) {
            QCOMPARE(c.scalar("PRAGMA integrity_check").toString(), QStringLiteral("ok"));
            QCOMPARE(staleFolds(c), 0);
        }
        QCOMPARE(c.scalar("SELECT COUNT(*) FROM allomany WHERE fobiztkod = ?", {kInsurerB}).toInt(), others);
        if (stop) {
            QCOMPARE(outcome.result, InForceLoadOutcome::Stopped);
            QCOMPARE(c.scalar("SELECT COUNT(*) FROM allomany WHERE fobiztkod = ?", {kInsurerA}).toInt(), 0);
            return;
        }
        QCOMPARE(outcome.result, InForceLoadOutcome::Loaded);
        QCOMPARE(outcome.stored, qint64(lines));
        QCOMPARE(c.scalar("SELECT COUNT(*) FROM allomany WHERE fobiztkod = ?", {kInsurerA}).toInt(),
                 lines - repeated);
        // the repeated policies hold their last lines' premiums
        QCOMPARE(c.scalar("SELECT SUM(evesdij) FROM allomany WHERE fobiztkod = ?", {kInsurerA}).toLongLong(),
                 qint64(lines) * (lines + 1) / 2 - qint64(repeated) * (repeated + 1) / 2);
        QCOMPARE(
            c.scalar("SELECT szerzodoneve FROM allomany WHERE fobiztkod = ? AND ktvszam = 'P7'", {kInsurerA})
                .toString(),
            QStringLiteral("Őrző Név 7"));
    }

    // Two workstations load the same list at once: the second waits for the first, then finds
    // its rows held and (No to the deletion) updates them; every policy once, no line refused.
    void twoWorkstationsLoadOneList() {
        db::Connection& c = munkamenet().fo();
        emptyListWithBareProfile(c);
        QString text;
        for (int i = 1; i <= 3000; ++i) text += QStringLiteral("P%1\t%2\n").arg(i).arg(i);
        const QString list = file("together.txt", text);
        const QString connection = test::lastConnectionText();
        test::ScriptedInForceUi uis[2];
        InForceLoadOutcome outcomes[2];
        auto workstation = [&](int n) {
            return [&, n] {
                db::Connection own;
                own.open(connection);
                uis[n].file = list;
                uis[n].answers = {false};  // keep the rows held: they are updated
                outcomes[n] = load(own, uis[n]);
            };
        };
        QCOMPARE(test::runTogether({workstation(0), workstation(1)}), (QStringList{QString(), QString()}));
        QCOMPARE(outcomes[0].result, InForceLoadOutcome::Loaded);
        QCOMPARE(outcomes[1].result, InForceLoadOutcome::Loaded);
        const QStringList questions = uis[0].questions + uis[1].questions;
        QCOMPARE(questions.size(), 1);
        QVERIFY(questions[0].startsWith("Kitöröljem a biztosítóhoz már bedolgozott tételeket?"));
        QCOMPARE(c.scalar("SELECT COUNT(*) FROM allomany WHERE fobiztkod = ?", {kInsurerA}).toInt(), 3000);
        QCOMPARE(c.scalar("SELECT SUM(evesdij) FROM allomany WHERE fobiztkod = ?", {kInsurerA}).toDouble(),
                 3000.0 * 3001 / 2);
    }

    // A workbook: the sheet is chosen, the first row is the heading and the rows under it count
    // from 0 (the first-row setting 0 leaves out the first of them); cells by the text rules and
    // positions; a whole-number cell reads as its digits.
    void loadsAWorkbook() {
        db::Connection& c = munkamenet().fo();
        c.execute("DELETE FROM allomany");
        test::insertInForceProfile(c, kInsurerA, QString(),
                                   {{"ktvszam", "0"},
                                    {"evesdij", "1"},
                                    {"szerzkezdet", "2"},
                                    {"szerzodoneve", "3"},
                                    {"FajlTipus_rsz", "xls"},
                                    {"elsosor_rsz", "0"}});
        const QString path = dir.filePath("allomany.xlsx");
        QVERIFY(test::writeXlsx(path, {{"Elso", {{"nem ez"}}},
                                       {"Allomany",
                                        {{"Kötvény", "Díj", "Kezdet", "Név"},
                                         {"K0", "nem adat", "", ""},
                                         {"K1", 1200, "2014.01.01", "Kiss Anna"},
                                         {"K2", "12 345", "2014.02.01", "Nagy Béla"}}}}));
        test::ScriptedInForceUi ui;
        ui.file = path;
        ui.sheet = "Allomany";
        ui.answers = {false};
        const auto o = load(c, ui);
        QCOMPARE(o.result, InForceLoadOutcome::Loaded);
        QCOMPARE(o.stored, qint64(2));
        QCOMPARE(rows(c, kInsurerA, {"evesdij", "szerzkezdet", "szerzodoneve"}),
                 (QStringList{"K1|1200|2014.01.01|Kiss Anna", "K2|12345|2014.02.01|Nagy Béla"}));
        // no sheet chosen: nothing happens
        test::ScriptedInForceUi none;
        none.file = path;
        QCOMPARE(load(c, none).result, InForceLoadOutcome::SheetCancelled);
        QCOMPARE(rows(c, kInsurerA, {}), (QStringList{"K1", "K2"}));
    }

    void refusals() {
        db::Connection& c = munkamenet().fo();
        test::ScriptedInForceUi ui;
        QCOMPARE(load(c, ui).result, InForceLoadOutcome::NoPolicyField);
        QCOMPARE(ui.messages.last(),
                 QString("A kötvényszám mező nincs megadva, így a betöltés nem folytatható!"));
        standardProfile(c);
        QCOMPARE(load(c, ui).result, InForceLoadOutcome::Cancelled);
        QCOMPARE(ui.messages.last(), QString("A mégsem lehetőséget választotta."));
        QCOMPARE(ui.filters.last(), QString("Szövegfájlok, elválasztó karakter: tab (*.txt *.csv)"));
        InForceLoadRequest r;
        r.insurer = kInsurerA;
        r.typeShown = true;
        QCOMPARE(loadInForceList(c, r, ui).result, InForceLoadOutcome::NoType);
        QCOMPARE(ui.messages.last(),
                 QString("Először ki kell választani a listából, hogy melyik típust akarod betölteni!"));
    }

    void upkeepAndConsole() {
        db::Connection& c = munkamenet().fo();
        c.execute(
            "INSERT INTO allomany (fobiztkod, ktvszam, torlesdatum) VALUES (?, '1', ?), (?, '2', ?), (?, "
            "'3', "
            "NULL), (?, '4', NULL), (999, '5', NULL)",
            {kInsurerA, QDate(2011, 3, 31), kInsurerA, QDate(2011, 4, 1), kInsurerA, kInsurerB});
        const auto counts = insurerRowCounts(c);
        QCOMPARE(counts.recordCount(), 2);
        QCOMPARE(counts.at(0, 0).toString(), QString("Alfa Teszt Biztosító"));
        QCOMPARE(counts.at(0, 1).toInt(), 3);
        QCOMPARE(insurerRows(c, "Alfa Teszt Biztosító").recordCount(), 3);
        QCOMPARE(deleteCancelledBefore(c, QDate(2011, 4, 1)), 1);
        QCOMPARE(deleteInsurerInForceRows(c, kInsurerB), 1);
        QCOMPARE(runConsoleStatement(c, "select ktvszam from allomany order by ktvszam").recordCount(), 3);
        QCOMPARE(
            runConsoleStatement(c, "update allomany set bm = 'B10' where ktvszam = '2'").at(0, 0).toInt(), 1);
        for (const char* refused : {"select * from szerzek", "delete from allomany; drop table szerzek",
                                    "select * from allomany where ktvszam in (select ktvszam from Szerzek)",
                                    "drop table allomany", "select pg_read_file('x') from allomany",
                                    "select * from \"felhasznalok\"", "select * from sqlite_master"})
            QVERIFY2(!consoleRefusal(QString::fromUtf8(refused)).isEmpty(), refused);
        QVERIFY_THROWS_EXCEPTION(db::DbError, runConsoleStatement(c, "delete from Szerzek"));
        // a table the word check does not know is still out of reach: the database refuses it
        c.execute("CREATE TABLE konzol_titok (a INTEGER)");
        c.execute("INSERT INTO konzol_titok (a) VALUES (7)");
        for (const char* refused : {"select a from konzol_titok", "delete from konzol_titok",
                                    "insert into konzol_titok (a) values (1)",
                                    "update allomany set bm = (select max(a) from konzol_titok)"}) {
            QVERIFY2(consoleRefusal(QString::fromUtf8(refused)).isEmpty(), refused);
            QVERIFY_THROWS_EXCEPTION(db::DbError, runConsoleStatement(c, QString::fromUtf8(refused)));
        }
        QCOMPARE(c.scalar("SELECT COUNT(*) FROM konzol_titok").toInt(), 1);
        QCOMPARE(c.scalar("SELECT COUNT(*) FROM allomany WHERE bm IS NOT NULL AND bm <> 'B10'").toInt(), 0);
        c.execute("DROP TABLE konzol_titok");
        // the console's own limits end with its statement
        QCOMPARE(c.scalar("SELECT COUNT(*) FROM Szerzek").toInt() >= 0, true);
        QCOMPARE(runConsoleStatement(c, "select count(*) from allomany").at(0, 0).toInt(), 3);
        QCOMPARE(deleteAllInForceRows(c), 3);
    }

    void fuzzedListsNeverBreakTheLoader() {
        db::Connection& c = munkamenet().fo();
        standardProfile(c, {{"torlesdatum", "3"},
                            {"StornoAllOszlop", "4"},
                            {"StornoAllapot", "X"},
                            {"EvforduloDatum", "5"},
                            {"szerzutca", "1;2"}});
        QRandomGenerator rng(20141);
        const QString alphabet = QStringLiteral("0123456789\t;,.-'\"AHB őű\n/ ");
        for (int round = 0; round < 25; ++round) {
            QString text;
            const int n = int(rng.bounded(400));
            for (int i = 0; i < n; ++i) text += alphabet[int(rng.bounded(alphabet.size()))];
            test::ScriptedInForceUi ui;
            ui.file = file(QStringLiteral("fuzz%1.txt").arg(round), text);
            for (int i = 0; i < 200; ++i) ui.answers << (rng.bounded(4) != 0);
            const auto o = load(c, ui);
            QVERIFY(o.result == InForceLoadOutcome::Loaded || o.result == InForceLoadOutcome::Stopped);
        }
    }
};

}  // namespace tst_inforcelists

QTEST_MAIN(tst_inforcelists::TestInForceLists)
#include "tst_inforcelists.moc"
