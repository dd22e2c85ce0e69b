// The statement load on both backends: a statement of each kind (tab-separated, another separator,
// fixed-width, .xls, .xlsx) in Windows-1250 loads by its layout into exactly the expected items; a
// file with a bad line stores nothing, replaces nothing, names the line and is not moved; the
// replacement question, the holdings completion, the second window's rules, the move into the
// day's folder, the deletion with its dated copy and the layout editor's store.
#include "commission/import/europaload.h"
#include "commission/import/insureroperations.h"
#include "commission/import/itemdeletion.h"
#include "commission/import/statementlayout.h"
#include "commission/import/statementload.h"
#include "commission/import/statementreader.h"
#include "common/rules/rights.h"
#include "db/drivererror.h"
#include "db/paths.h"
#include "db/schema.h"
#include "imports/delimited.h"
#include "imports/importer.h"
#include "scriptedprompter.h"
#include "statementfixture.h"
#include "together.h"
#include "workbookwriter.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <latch>
#include <mutex>

namespace tst_statementload {

using namespace kelvora;
using namespace kelvora::commission::import;
using test::ScriptedLoadUi;
using test::ScriptedPrompter;

namespace {

// All loads and deletions here take this day as today. Both its month and its day have one digit,
// which shows how names are built: the folder of moved files pads them (Betoltve_20140805) and the
// deletion's copy does not (D_BiztJutalek_201485).
const QDate kToday(2014, 8, 5);

QString num(const QVariant& v) {
    return v.isNull() ? QStringLiteral("NULL") : QString::number(v.toDouble(), 'g', 15);
}
// A null date prints as NULL, so an item without an end date is told apart from one with a wrong
// date. The fixed format makes the same stored day compare equal on both backends.
QString date(const QVariant& v) {
    if (v.isNull()) return QStringLiteral("NULL");
    return v.toDate().toString(QStringLiteral("yyyy.MM.dd"));
}

// The items as "ktvszam|ugnev|jutalap|jutszazal|jutosszeg|ervtol|ervig|uzletkotokod|juttipus|
// feluljutalek|rendszam|modozat", in load order.
QStringList items(db::Connection& c, const QString& insurer = QString()) {
    // The first twelve columns are joined in this order into the item's text, and column 12, the
    // insurer's code, serves the filter below. Ordering by id gives the order in which the rows
    // were inserted, which for a load is the order of the statement's lines.
    const auto rs = c.query(QStringLiteral(
        "SELECT ktvszam, ugnev, jutalap, jutszazal, jutosszeg, ervtol, ervig, uzletkotokod, juttipus, "
        "feluljutalek, rendszam, modozat, fobiztkod, betoltes FROM D_BiztJutalek ORDER BY id"));
    QStringList out;
    for (int i = 0; i < rs.recordCount(); ++i) {
        if (!insurer.isEmpty() && rs.at(i, 12).toString() != insurer) continue;
        // toString() turns a null text into an empty one, so in this form a missing plate and an
        // empty plate look alike. Tests that must tell them apart use storedItems instead. Amounts
        // and dates do show NULL.
        QStringList f{rs.at(i, 0).toString(), rs.at(i, 1).toString(),  num(rs.at(i, 2)),
                      num(rs.at(i, 3)),       num(rs.at(i, 4)),        date(rs.at(i, 5)),
                      date(rs.at(i, 6)),      rs.at(i, 7).toString(),  rs.at(i, 8).toString(),
                      rs.at(i, 9).toString(), rs.at(i, 10).toString(), rs.at(i, 11).toString()};
        out << f.join(QLatin1Char('|'));
    }
    return out;
}

// Counts the items of all insurers in whatever state they are, so tests that insert rows of their
// own have to add these to the expected number.
int count(db::Connection& c) {
    return c.scalar(QStringLiteral("SELECT COUNT(*) FROM D_BiztJutalek")).toInt();
}

// The items a full deletion's dated copy holds; -1 when there is no copy of that name.
int copied(db::Connection& c, const QString& name) {
    // The copy's own row is looked for before its items are counted, because a full deletion of an
    // empty table leaves a copy holding 0 items. Without the -1 that case would look the same as
    // no copy at all.
    if (c.scalar(QStringLiteral("SELECT COUNT(*) FROM D_BiztJutalek_copy WHERE copy_name = ?"), {name})
            .toInt() == 0)
        return -1;
    return c
        .scalar(QStringLiteral("SELECT COUNT(*) FROM D_BiztJutalek_copy_item WHERE copy_name = ?"), {name})
        .toInt();
}

// The tab layout with a holdings file: policy number in its field 1, the name joined from fields
// 2 and 3, the plate in field 4.
QMap<QString, QVariant> holdingsLayout() {
    auto l = test::tabLayout();
    l[QStringLiteral("allomany")] = QStringLiteral("I");
    l[QStringLiteral("ktvszam2")] = QStringLiteral("1");
    l[QStringLiteral("nev2")] = QStringLiteral("2,3");
    l[QStringLiteral("rendszam2")] = QStringLiteral("4");
    return l;
}

const char* const kTabStatement =
    "Kötvényszám\tÜgyfél\tAlap\tSzázalék\tJutalék\tTól\tIg\tKód\tÜK\tRendszám\tTermék\r\n"
    "000123\tÁrvíztűrő Tükörfúrógép\t10000\t15\t1500\t2014-01-01\t2014-12-31\tksz\tUK01\tABC-123\tCasco "
    "Őrző\r\n"
    "AHB000456\tO'Brien Éva\t\t15\t1500\t2014.02.01\tn/a\tF\tUK02\t\tLakás\r\n"
    "789\tKis Ödön\t2000\t0,15\t0\t\t\t\tUK03\t\tGFB\r\n"
    "Összesen\t\t\t\t3000\t\t\t\t\t\t\r\n"
    "12Y00345\tNagy Ütő\t4000\t.25\t1000\t20140301\t20140331\tK\tUK03\tXYZ-987\tGFB\r\n";

// What the three good lines become for insurer GEN. AHB000456 is stored as 456 and 12Y00345 as
// 345. The missing base of the second line is worked out from the other two amounts: 1500 at 15
// percent gives 10000. The percentage ".25" is stored as 25, the date "n/a" as no date, and the
// apostrophe of O'Brien as an acute accent. The codes ksz and K give kind 1, F gives kind 2.
const QStringList kTabItems{
    QStringLiteral(
        "123|Árvíztűrő Tükörfúrógép|10000|15|1500|2014.01.01|2014.12.31|UK01|1||ABC-123|Casco Őrző"),
    QStringLiteral("456|O´Brien Éva|10000|15|1500|2014.02.01|NULL|UK02|2|||Lakás"),
    QStringLiteral("345|Nagy Ütő|4000|25|1000|2014.03.01|2014.03.31|UK03|1||XYZ-987|GFB")};

// The questions of workstations that run together, each answered by its kind and recorded per
// workstation (the thread's number).
class StationPrompter final : public Prompter {
  public:
    // One prompter serves both threads, so the thread-local number is what tells whose question is
    // being asked. Each thread must set it before its load can ask; a thread that does not would
    // record its questions as those of station 0.
    static inline thread_local int station = 0;
    Answer replace = Answer::No;  // "Kitöröljem ...?"
    Answer again = Answer::No;    // the statement was loaded today already
    // The object makes itself the program's prompter for as long as it lives and takes itself out
    // again in its destructor, so no later question reaches a destroyed object. It has to be built
    // before the threads start and must outlive them.
    StationPrompter() { setPrompter(this); }
    ~StationPrompter() override { setPrompter(nullptr); }
    // Called from both workstation threads. The lock covers the recording of the text; the two
    // answers are set before the threads start and are only read here.
    Answer ask(const PromptRequest& r) override {
        std::lock_guard lock(mutex_);
        texts_[station] << r.text;
        // A plain message has nothing to decide and gets Ok. Yes-no questions are told apart by
        // how their text begins, so a change in the wording of the load's questions has to be
        // followed here, or the question falls through to the last No.
        if (r.kind != PromptRequest::YesNo) return Answer::Ok;
        if (r.text.startsWith(QStringLiteral("Kitöröljem"))) return replace;
        if (r.text.startsWith(QStringLiteral("Ezt a jutalékfájlt ma már betöltötték"))) return again;
        return Answer::No;  // the file is not moved
    }
    // Returns a copy taken under the lock, so the caller can search it while the other thread
    // might still be adding a question. The number must be 0 or 1, the two entries that are held.
    QStringList texts(int n) {
        std::lock_guard lock(mutex_);
        return texts_[n];
    }

  private:
    std::mutex mutex_;
    // One list for each of the two workstations, indexed by the thread's station number. A third
    // workstation in a test would need a larger array as well as a latch with a higher count.
    QStringList texts_[2];
};

// A workstation's load side for loads run together: the load that stores first waits, before its
// first line, until every workstation has asked its questions and is about to take the job's
// lock, so that each one's questions are about the items before any load.
class GatedLoadUi final : public commission::import::LoadUi {
  public:
    // The latch is held by reference and shared by all the loads of the test, so it must outlive
    // them. The test creates it with the number of workstations as its count.
    GatedLoadUi(const QString& file, std::latch& gate) : file_(file), gate_(gate) {}
    std::optional<QString> chooseFile(const QString&) override { return file_; }
    QString chooseSheet(const QStringList&) override { return {}; }
    // Showing the progress is the sign that this workstation has asked its questions. The arrived_
    // flag lets it count down once even if the progress is shown again, since lowering a latch
    // below zero is undefined behaviour.
    void setProgressVisible(bool visible) override {
        if (visible && !arrived_) {
            arrived_ = true;
            gate_.count_down();
        }
    }
    // The first progress call blocks until the latch reaches zero; later calls pass straight
    // through. Every workstation must therefore get as far as showing its progress: if one of them
    // ended earlier, for example without a layout, the other would wait here for good.
    void progress(qint64) override {
        if (!passed_) {
            passed_ = true;
            gate_.wait();
        }
    }

  private:
    QString file_;
    std::latch& gate_;
    bool arrived_ = false;
    bool passed_ = false;
};

// Workstation `station`'s load of the statement at `path` for insurer GEN, on a connection of its own,
// gated with the others by `gate`.
LoadOutcome loadAsStation(int station, const QString& connection, const QString& path, std::latch& gate,
                          const QString& caption = QString()) {
    // The number is set first and on the thread that runs the load, because the prompter reads it
    // when the load asks something.
    StationPrompter::station = station;
    // A connection opened on this thread stands for a separate workstation. With one shared
    // connection the two loads would not meet at the database's lock, which is what these tests
    // are about.
    db::Connection own;
    own.open(connection);
    GatedLoadUi ui(path, gate);
    LoadRequest req;
    req.insurerCode = QStringLiteral("GEN");
    req.caption = caption;
    req.today = kToday;
    return loadStatement(own, req, ui);
}

// A stored text as "NULL" when the column holds none.
QString orNull(const QVariant& v) {
    // Unlike the texts in items(), a null and an empty text stay apart here: the first gives NULL
    // and the second nothing between the bars.
    return v.isNull() ? QStringLiteral("NULL") : v.toString();
}

// Every item as "ktvszam|ugnev|jutalap|jutszazal|jutosszeg|ervtol|ervig|uzletkotokod|juttipus|
// feluljutalek|rendszam|modozat", a null text as NULL, in load order.
QStringList storedItems(db::Connection& c) {
    // The same twelve columns as in items(), without the filter by insurer. The order of columns
    // has to match the list that readAlone builds, since the two results are compared text by
    // text.
    const auto rs = c.query(QStringLiteral(
        "SELECT ktvszam, ugnev, jutalap, jutszazal, jutosszeg, ervtol, ervig, uzletkotokod, juttipus, "
        "feluljutalek, rendszam, modozat FROM D_BiztJutalek ORDER BY id"));
    QStringList out;
    for (int i = 0; i < rs.recordCount(); ++i)
        out << QStringList{orNull(rs.at(i, 0)), orNull(rs.at(i, 1)),  num(rs.at(i, 2)),
                           num(rs.at(i, 3)),    num(rs.at(i, 4)),     date(rs.at(i, 5)),
                           date(rs.at(i, 6)),   orNull(rs.at(i, 7)),  orNull(rs.at(i, 8)),
                           orNull(rs.at(i, 9)), orNull(rs.at(i, 10)), orNull(rs.at(i, 11))}
                   .join(QLatin1Char('|'));
    return out;
}

// In Qt 6 a QVariant that holds a null QString does not count as null itself. The explicit empty
// QVariant is what makes a text missing from an item print as NULL, just as the database's null
// does.
QVariant textValue(const QString& s) {
    return s.isNull() ? QVariant() : QVariant(s);
}
// A date the reader left out becomes a null variant, which date() prints as NULL in the same way
// as an empty column.
QVariant dayValue(const std::optional<QDate>& d) {
    return d ? QVariant(*d) : QVariant();
}

// What the lines of a Windows-1250 statement give when each is read alone: decoded by a decoder
// of its own, cut into fresh fields and read into a fresh row of fields by the insurer's layout;
// the items in the form of storedItems, up to the first bad line, whose issue ends them.
struct ReadAlone {
    // Items gathered before a bad line stay in the list beside its issue, while the load itself
    // stores nothing in that case. The test therefore compares the items only when there is no
    // issue.
    QStringList items;
    std::optional<imports::Issue> issue;
};
// Serves as the yardstick for the load, using the same layout and the same line functions but
// nothing kept from one line to the next. The layout row of GEN must already be stored and must be
// free of faults, since both results are used without a check.
ReadAlone readAlone(db::Connection& c, const QByteArray& bytes, const QString& path) {
    ReadAlone out;
    const auto row = readLayout(c, QStringLiteral("GEN"));
    const PrepareResult prepared = prepareLayout(row->record, false);
    const PreparedLayout& layout = *prepared.layout;
    // The bytes can be cut at the line feed before they are decoded because Windows-1250 uses one
    // byte for each character and the line feed has its ASCII value.
    QList<QByteArray> lines = bytes.split('\n');
    // A file that ends with a line feed leaves one empty piece after the last split. It is no line
    // of the file and would otherwise be read as one with too few fields.
    if (lines.last().isEmpty()) lines.removeLast();
    for (int i = 0; i < lines.size(); ++i) {
        QByteArray b = lines[i];
        // Some lines of the varied statement end in a carriage return and a line feed, others in a
        // line feed alone. The return has to go, or it would stick to the last field.
        if (b.endsWith('\r')) b.chop(1);
        QStringDecoder decoder("windows-1250");
        imports::Row r;
        r.count = i;
        r.line = i + 1;
        r.raw = decoder.decode(b);
        r.cells = imports::splitFields(r.raw, layout.text.delimiter);
        // A line dropped by the first-line setting or by the skip column is left out before its
        // fields are interpreted, so a heading does not have to hold readable amounts.
        if (!imports::decideLine(layout.text, r).take) continue;
        QVector<StatementItem> items;
        // A returned value means the line is bad and carries the field and the message; the file
        // and the line number are added here to make the same issue the load reports. Reading
        // stops at the first such line, as the load does.
        if (auto e = readTextLine(layout, r, ReadContext{}, items)) {
            out.issue = imports::Issue{path, r.line, e->field, e->message};
            return out;
        }
        // A line may give no item, as one without commission does, so the number of items can be
        // smaller than the number of lines taken.
        for (const StatementItem& it : items)
            out.items << QStringList{orNull(textValue(it.ktvszam)),
                                     orNull(textValue(it.ugnev)),
                                     num(it.jutalap),
                                     num(it.jutszazal),
                                     num(it.jutosszeg),
                                     date(dayValue(it.ervtol)),
                                     date(dayValue(it.ervig)),
                                     orNull(textValue(it.uzletkotokod)),
                                     orNull(textValue(it.juttipus)),
                                     orNull(textValue(it.feluljutalek)),
                                     orNull(textValue(it.rendszam)),
                                     orNull(textValue(it.modozat))}
                             .join(QLatin1Char('|'));
    }
    return out;
}

// A statement whose lines differ from one another in every way the reader meets: accented and
// odd-case names (letters of the whole code page among them), blanks around and apostrophes,
// empty fields, amounts in every form, dates of each form, lines of more fields than the layout
// reads and of fields longer and shorter than the line before.
QString variedStatement(int lines) {
    // The lists have different lengths (6, 7, 6, 5, 6, 9, 6, 3 and 4 entries) and each is walked
    // round on its own, so the combinations of values keep changing from line to line. A null
    // QString in a list stands for an empty field.
    const QStringList policies{QStringLiteral("000123"),   QStringLiteral("AHB000456"),
                               QStringLiteral("12Y00345"), QStringLiteral("K-1/2"),
                               QStringLiteral(" 77 "),     QStringLiteral("")};
    const QStringList names{QStringLiteral("ÁRVÍZTŰRŐ tükörfúrógép"),
                            QStringLiteral("őszi BÁLINT"),
                            QStringLiteral("Šárka Žemlička ßäöü"),
                            QStringLiteral("O'Brien Éva"),
                            QStringLiteral("  Kis  Ödön "),
                            QString(),
                            QStringLiteral("x")};
    const QStringList bases{QStringLiteral("10000"),  QString(),
                            QStringLiteral("1500.5"), QStringLiteral(" 20 "),
                            QStringLiteral("-3000"),  QStringLiteral("12,5")};
    const QStringList percents{QStringLiteral("15"), QStringLiteral("0,15"), QStringLiteral(".25"),
                               QStringLiteral("10%"), QStringLiteral("0")};
    const QStringList amounts{QStringLiteral("1500"), QStringLiteral("0"), QStringLiteral("-20.5"),
                              QStringLiteral("12%"),  QString(),           QStringLiteral("333")};
    const QStringList days{QStringLiteral("2014-01-01"),
                           QStringLiteral("2014.02.01"),
                           QStringLiteral("20140301"),
                           QStringLiteral("n/a"),
                           QString(),
                           QStringLiteral("2014-13-01"),
                           QStringLiteral(" 2014-01-05"),
                           QStringLiteral("2014-01-06x"),
                           QStringLiteral("14.03.02")};
    const QStringList kinds{QStringLiteral("sz"), QStringLiteral("Sz "), QStringLiteral("k"), QString(),
                            QStringLiteral("F"),  QStringLiteral("ksz")};
    const QStringList plates{QStringLiteral("ABC-123"), QString(), QStringLiteral("őŐ-1")};
    const QStringList modes{QStringLiteral("Casco Őrző"), QStringLiteral("gfb"), QString(),
                            QStringLiteral("Nagyon hosszú módozatnév, amely ötven karakternél is hosszabb, "
                                           "így levágva kerül a tételbe")};
    // A heading of eleven fields, the number the layout reads. It is skipped by the first-line
    // setting, so the lines counted by the caller come on top of it.
    QString text = QStringLiteral(
        "Kötvényszám\tÜgyfél\tAlap\tSzázalék\tJutalék\tTól\tIg\tKód\tÜK\tRendszám\tTermék\r\n");
    for (int i = 0; i < lines; ++i) {
        // Three lines out of four get their index appended to the policy number: i = 1 gives
        // AHB0004561, while i = 4 leaves " 77 " with its blanks. The empty policy stands at i = 5,
        // 11, 17 and so on, all odd, so it gets a number each time. Amounts step at half speed; if
        // they stepped like the bases, which are also six, each base would meet the same amount
        // over and over.
        QStringList f{policies[i % policies.size()] + (i % 4 ? QString::number(i) : QString()),
                      names[i % names.size()],
                      bases[i % bases.size()],
                      percents[i % percents.size()],
                      amounts[(i / 2) % amounts.size()],
                      days[i % days.size()],
                      days[(i / 3) % days.size()],
                      kinds[i % kinds.size()],
                      QStringLiteral("UK%1").arg(i % 7),
                      plates[i % plates.size()],
                      modes[i % modes.size()]};
        // Every fifth line has two fields more than the eleven the layout reads, the last of them
        // empty. If the reader kept fields from the line before, a long line followed by a short
        // one would show it.
        if (i % 5 == 0) f << QStringLiteral("többlet") << QString();
        // Lines whose index is divisible by 3 end in a line feed alone and the others in a
        // carriage return and a line feed, so both endings stand side by side in one file.
        text += f.join(QLatin1Char('\t')) + (i % 3 ? QStringLiteral("\r\n") : QStringLiteral("\n"));
    }
    return text;
}

}  // namespace

// Qt Test runs the private slots one after another, for each backend row that initTestCase_data
// adds, and calls init() before each of them. Tests therefore count items from an empty table and
// share nothing but the folder the files are written to.
class TstStatementLoad : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;

    // Writes into the test's own temporary folder, and a second call with the same name writes a
    // new file under it. A failure ends the program because QVERIFY leaves a function with a plain
    // return and cannot be used in one that gives a value.
    QString file(const QString& name, const QByteArray& bytes) {
        const QString p = dir_.filePath(name);
        if (!test::writeFile(p, bytes)) qFatal("cannot write %s", qPrintable(p));
        return p;
    }
    // The files are handed out in the order the load asks for them: the statement first, then the
    // holdings file when the layout wants one. An empty list stands for a user who closes the file
    // choice. Questions go to the prompter the test has set up, so a test queues its answers
    // before it calls this.
    LoadOutcome load(const QString& insurer, const QStringList& files, bool second = false,
                     const QString& sheet = {}, const QString& database = {}) {
        ScriptedLoadUi ui;
        ui.files = files;
        ui.sheet = sheet;
        LoadRequest req;
        req.insurerCode = insurer;
        req.secondWindow = second;
        req.databaseName = database;
        req.caption = QStringLiteral("Jutalék betöltés és ellenőrzés");
        req.today = kToday;
        return loadStatement(munkamenet().fo(), req, ui);
    }

  private Q_SLOTS:
    // Rows added in initTestCase_data are global data: Qt Test runs each test once for each of
    // them. A test with rows of its own runs for every pair of backend and row.
    void initTestCase_data() { test::addBackendRows(); }
    void initTestCase() {
        test::freshDataFolder();
        test::registerStatementModules();
    }
    // Qt Test calls this before each test and each of its data rows, so a test starts with a
    // session of its own rather than with what the test before it left.
    void init() {
        test::statementSession();
        // All tests use the same day and so the same folder of moved files. A file left there by
        // an earlier test would make the next move under that name fail, which
        // moveIntoTheDaysFolder shows.
        QDir(dataPath(QStringLiteral("JutalekListak"))).removeRecursively();
    }

    // The basic case: the statement of six lines loads into its three items, and the file stays
    // where it is because the move is declined.
    void tabSeparated() {
        auto& c = munkamenet().fo();
        test::insertLayout(c, QStringLiteral("GEN"), test::tabLayout());
        ScriptedPrompter p;
        // The table is empty, so neither the replacement nor the loaded-today question comes up
        // and the single answer goes to the move question.
        p.answer(Answer::No);  // not moved
        const auto o =
            load(QStringLiteral("GEN"),
                 {file(QStringLiteral("gen.txt"), test::cp1250(QString::fromUtf8(kTabStatement)))});
        QCOMPARE(o.result, LoadOutcome::Loaded);
        QCOMPARE(o.stored, 3);
        QCOMPARE(items(c), kTabItems);
        // Freshly loaded items carry the insurer's code and no posting state. A null state is one
        // of those the replacement question and the deletion of new items count as unposted.
        QCOMPARE(
            c.scalar(QStringLiteral(
                         "SELECT COUNT(*) FROM D_BiztJutalek WHERE fobiztkod = 'GEN' AND betoltve IS NULL"))
                .toInt(),
            3);
        QCOMPARE(date(c.scalar(QStringLiteral("SELECT MAX(betoltes) FROM D_BiztJutalek"))),
                 QStringLiteral("2014.08.05"));
        QCOMPARE(o.skipped, 3);  // the heading, the total line and the line without commission
        // The message continues with the full path of the day's folder, which differs from machine
        // to machine, so its beginning and its end are checked apart.
        QVERIFY2(p.lastText().startsWith(QStringLiteral("Betöltés vége!\n3 tétel betöltve, 3 sor kihagyva.\n"
                                                        "A kiválasztott fájlt áthelyezhetem a ")),
                 qPrintable(p.lastText()));
        QVERIFY(p.lastText().endsWith(QStringLiteral("Betoltve_20140805 mappába?")));
        QVERIFY(QFile::exists(dir_.filePath(QStringLiteral("gen.txt"))));
    }

    // A load that stores nothing says so, with the lines it skipped and the first-line setting,
    // and offers no move: a one-line file under the setting 1 (lines 0 and 1 are skipped).
    void loadThatStoresNothingSaysSo() {
        // A single data line has count 0, which the setting 1 still skips. The skipped number is 1
        // and not 2, since only lines that are really in the file are counted.
        auto& c = munkamenet().fo();
        auto l = test::tabLayout();
        l[QStringLiteral("Elsosor")] = QStringLiteral("1");
        test::insertLayout(c, QStringLiteral("GEN"), l);
        ScriptedPrompter p;
        const QString path =
            file(QStringLiteral("one.txt"),
                 test::cp1250(QStringLiteral("000123\tKis Ödön\t10000\t15\t1500\t2014-01-01\t2014-12-31\t"
                                             "ksz\tUK01\tABC-123\tCasco\r\n")));
        const auto o = load(QStringLiteral("GEN"), {path});
        QCOMPARE(o.result, LoadOutcome::Loaded);
        QCOMPARE(o.stored, 0);
        QCOMPARE(o.skipped, 1);
        // Exactly one request, and it is a message: no answer is queued for the prompter, and a
        // move question here would show up as a second request.
        QCOMPARE(p.requests().size(), 1);
        QCOMPARE(p.requests().last().kind, PromptRequest::Message);
        QCOMPARE(p.lastText(), nothingLoadedText(1, QStringLiteral("1")));
        QVERIFY(p.lastText().startsWith(
            QStringLiteral("A fájlból egy tétel sem került betöltésre: 1 sor kihagyva.")));
        QVERIFY(QFile::exists(path));  // not moved
        QVERIFY(!o.moved);

        // The same line under the setting -1 is stored, and the end message counts it.
        c.execute(QStringLiteral("UPDATE D_BiztJutalek_Param SET Elsosor = '-1'"));
        // The failed attempt stored nothing, so this second load of the same file on the same day
        // meets neither the replacement nor the loaded-today question. One answer, for the move,
        // is enough.
        p.clear();
        p.answer(Answer::No);
        const auto one = load(QStringLiteral("GEN"), {path});
        QCOMPARE(one.stored, 1);
        QVERIFY2(p.lastText().startsWith(QStringLiteral("Betöltés vége!\n1 tétel betöltve, 0 sor kihagyva.")),
                 qPrintable(p.lastText()));
    }

    // A text statement whose first-line setting is empty reads no line at all; a workbook's empty
    // setting counts as 0 and skips only the first data row.
    void emptyFirstLineSetting() {
        // The two kinds of file treat the same empty setting differently, and both halves are
        // checked here because a shared conversion of the setting to a number would change one of
        // them.
        auto& c = munkamenet().fo();
        auto l = test::tabLayout();
        l[QStringLiteral("Elsosor")] = QStringLiteral("");
        test::insertLayout(c, QStringLiteral("GEN"), l);
        ScriptedPrompter p;
        const auto text =
            load(QStringLiteral("GEN"),
                 {file(QStringLiteral("empty.txt"), test::cp1250(QString::fromUtf8(kTabStatement)))});
        QCOMPARE(text.result, LoadOutcome::Loaded);
        // All six lines of the statement are passed over, good ones included, and the load still
        // counts as done rather than failed.
        QCOMPARE(text.stored, 0);
        QCOMPARE(count(c), 0);

        workbookLayout(c, QStringLiteral("ARG"), QStringLiteral("xls"));
        c.execute(QStringLiteral("UPDATE D_BiztJutalek_Param SET Elsosor = '' WHERE FoBiztKod = 'ARG'"));
        p.answer(Answer::No);
        load(QStringLiteral("ARG"), {file(QStringLiteral("empty.xls"), test::xlsBytes(workbookSheets()))},
             false, QStringLiteral("Szerzési jutalék"));
        // The policy AB'12 stands in the first data row and is skipped. The rows XY (marked N/A)
        // and the one without a policy give no item under any setting, so CD 9 alone remains.
        QCOMPARE(items(c), QStringList{QStringLiteral("CD 9|Tóth Ödön|0|12.5|250|NULL|NULL||1|||GFB")});
    }

    // The same statement as a text file and as a workbook loads into the same items.
    void textAndWorkbookGiveTheSameItems() {
        // Both files are built from one table of rows, so a difference between the two results can
        // only come from the way text and workbook are read.
        auto& c = munkamenet().fo();
        // the tab-separated layout without its settings for zero amounts and holdings
        QMap<QString, QVariant> l = test::tabLayout();
        // Removing the settings leaves both layouts with the same defaults. The two then differ in
        // nothing but the file kind and the first-line setting.
        l.remove(QStringLiteral("NemKellNulla"));
        l.remove(QStringLiteral("allomany"));
        l[QStringLiteral("FajlTipus")] = QStringLiteral("txt");
        l[QStringLiteral("Elsosor")] = QStringLiteral("0");  // the heading line
        test::insertLayout(c, QStringLiteral("TXT"), l);
        l[QStringLiteral("FajlTipus")] = QStringLiteral("xls");
        l[QStringLiteral("Elsosor")] = QStringLiteral("-1");  // the header row never counts
        test::insertLayout(c, QStringLiteral("XLS"), l);

        // The workbook gets real numbers such as 10000 and the text file the same values as
        // digits. The last row has commission 0 and is expected to give no item on either side,
        // which is why two of the three data rows are stored.
        const test::SheetRows rows{
            {QStringLiteral("Kötvény"), QStringLiteral("Név"), QStringLiteral("Alap"),
             QStringLiteral("Százalék"), QStringLiteral("Jutalék"), QStringLiteral("Tól"),
             QStringLiteral("Ig"), QStringLiteral("Kód"), QStringLiteral("ÜK"), QStringLiteral("Rendszám"),
             QStringLiteral("Termék")},
            {QStringLiteral("A123"), QStringLiteral("Kovács O'Anna"), 10000, 15, 1500,
             QStringLiteral("2014.01.01"), QStringLiteral("2014.12.31"), QStringLiteral("K"),
             QStringLiteral("UK'1"), QStringLiteral("ABC-123"), QStringLiteral("Casco Őrző")},
            {QStringLiteral("B456"), QStringLiteral("Nagy Béla"), 2000, 25, 500, QStringLiteral("20140201"),
             QString(), QStringLiteral("F"), QStringLiteral("UK2"), QString(), QStringLiteral("Lakás")},
            {QStringLiteral("C789"), QStringLiteral("Tóth Ödön"), 1000, 10, 0, QString(), QString(),
             QStringLiteral("K"), QStringLiteral("UK3"), QString(), QStringLiteral("GFB")}};
        QString text;
        // An empty cell becomes an empty field through toString(), so each text line keeps all
        // eleven fields and none of the later ones moves to another column.
        for (const auto& row : rows) {
            QStringList cells;
            for (const QVariant& v : row) cells << v.toString();
            text += cells.join(QLatin1Char('\t')) + QStringLiteral("\r\n");
        }
        ScriptedPrompter p;
        p.answer(Answer::No);
        p.answer(Answer::No);
        QCOMPARE(load(QStringLiteral("TXT"), {file(QStringLiteral("same.txt"), test::cp1250(text))}).stored,
                 2);
        const QString xlsx = dir_.filePath(QStringLiteral("same.xlsx"));
        // The layout's kind is xls and the file is an .xlsx; the load takes it. The book has a
        // single sheet, and it loads although the helper hands in no sheet name. With two sheets
        // the same empty choice cancels the load.
        QVERIFY(test::writeXlsx(xlsx, {{QStringLiteral("Lap"), rows}}));
        const auto xls = load(QStringLiteral("XLS"), {xlsx});
        QCOMPARE(xls.stored, 2);
        // One expected list serves both insurers. It shows the apostrophe turned into an acute
        // accent in the name but dropped from the agent code (UK'1 gives UK1), and the date
        // 20140201 read without separators.
        const QStringList expected{
            QStringLiteral(
                "A123|Kovács O´Anna|10000|15|1500|2014.01.01|2014.12.31|UK1|1||ABC-123|Casco Őrző"),
            QStringLiteral("B456|Nagy Béla|2000|25|500|2014.02.01|NULL|UK2|2|||Lakás")};
        QCOMPARE(items(c, QStringLiteral("TXT")), expected);
        QCOMPARE(items(c, QStringLiteral("XLS")), expected);
    }

    // A statement cut at semicolons with every field in quotes, which belong to the file format
    // and must not reach the items.
    void otherSeparatorWithQuotes() {
        auto& c = munkamenet().fo();
        auto l = test::tabLayout();
        l[QStringLiteral("Elvalaszto")] = QStringLiteral(";");
        l[QStringLiteral("Elsosor")] = QStringLiteral("-1");
        // Field 3 is compared with the values X and Y, and a line that holds one of them is left
        // out. The comparison heeds case: the second line has "X" and is dropped, the third has
        // "x" and is loaded.
        l[QStringLiteral("KihagyOszlop")] = QStringLiteral("3");
        l[QStringLiteral("KihagyErtek")] = QStringLiteral("X,Y");
        // Two fields make up the policy number. Blanks inside a part are removed and the parts are
        // joined with one blank, so "AB 12" and "34" become "AB12 34".
        l[QStringLiteral("Ktvszam")] = QStringLiteral("0,1");
        l[QStringLiteral("UgNev")] = QStringLiteral("2");
        // A field number of -1 means that the statement does not have this value. The base is then
        // worked out where possible, while the end date, the agent code, the plate and the product
        // stay empty.
        l[QStringLiteral("JutAlap")] = QStringLiteral("-1");
        l[QStringLiteral("JutSzazal")] = QStringLiteral("4");
        l[QStringLiteral("JutOsszeg")] = QStringLiteral("5");
        l[QStringLiteral("ErvTol")] = QStringLiteral("6");
        l[QStringLiteral("ErvIg")] = QStringLiteral("-1");
        l[QStringLiteral("JutTipus")] = QStringLiteral("0");
        l[QStringLiteral("KotesiKodok")] = QStringLiteral("K");
        l[QStringLiteral("UzletkotoKod")] = QStringLiteral("-1");
        l[QStringLiteral("Rendszam")] = QStringLiteral("-1");
        l[QStringLiteral("Modozat")] = QStringLiteral("-1");
        l[QStringLiteral("NemKellNulla")] = QStringLiteral("N");
        test::insertLayout(c, QStringLiteral("AXA"), l);
        ScriptedPrompter p;
        p.answer(Answer::No);
        // The first line gives a base of 10000, from 1500 at 15 percent. In the third the
        // percentage is written "0,15": it is stored as 15, yet the base stays 0. Its date "0" is
        // stored as no date. The fourth line has three fields and does not even reach the skip
        // column; it is left out without failing the load.
        const QString text = QStringLiteral(
            "\"AB 12\";\"34\";\"Szűcs Gábor\";\"A\";\"15%\";\"1500\";\"2014-01-31\"\n"
            "\"CD\";\"56\";\"Kihagyott\";\"X\";\"15\";\"100\";\"\"\n"
            "\"EF\";\"78\";\"Kisbetűs x\";\"x\";\"0,15\";\"300\";\"0\"\n"
            "\"GH\";\"90\";\"Rövid\"\n");
        const auto o = load(QStringLiteral("AXA"), {file(QStringLiteral("axa.csv"), test::cp1250(text))});
        QCOMPARE(o.result, LoadOutcome::Loaded);
        QCOMPARE(items(c),
                 (QStringList{QStringLiteral("AB12 34|Szűcs Gábor|10000|15|1500|2014.01.31|NULL||1|||"),
                              QStringLiteral("EF 78|Kisbetűs x|0|15|300|NULL|NULL||1|||")}));
    }

    // Columns are given as a start position and a length, the first character being 1. The name,
    // for instance, takes characters 11 to 30.
    void fixedWidth() {
        auto& c = munkamenet().fo();
        // The ranges follow each other without a gap: 1-10, 11-30, 31-40, 41-46, 47-56, 57-66,
        // 67-76, 77-81 and 82-88. The padding in the line builder below must keep to these widths,
        // or all later columns shift.
        QMap<QString, QVariant> l{{QStringLiteral("Ktvszam"), QStringLiteral("1,10")},
                                  {QStringLiteral("UgNev"), QStringLiteral("11,20")},
                                  {QStringLiteral("JutAlap"), QStringLiteral("31,10")},
                                  {QStringLiteral("JutSzazal"), QStringLiteral("41,6")},
                                  {QStringLiteral("JutOsszeg"), QStringLiteral("47,10")},
                                  {QStringLiteral("ErvTol"), QStringLiteral("57,10")},
                                  {QStringLiteral("ErvIg"), QStringLiteral("67,10")},
                                  {QStringLiteral("JutTipus"), QStringLiteral("0")},
                                  {QStringLiteral("KotesiKodok"), QStringLiteral("K")},
                                  {QStringLiteral("Feluljutalek"), QStringLiteral("N")},
                                  {QStringLiteral("UzletkotoKod"), QStringLiteral("77,5")},
                                  {QStringLiteral("Rendszam"), QStringLiteral("82,7")},
                                  {QStringLiteral("Modozat"), QStringLiteral("-1")},
                                  {QStringLiteral("FajlTipus"), QStringLiteral("txt")},
                                  {QStringLiteral("Elvalaszto"), QStringLiteral("fix")},
                                  {QStringLiteral("Elsosor"), QStringLiteral("-1")},
                                  {QStringLiteral("KihagyOszlop"), QVariant()},
                                  {QStringLiteral("KihagyErtek"), QVariant()},
                                  {QStringLiteral("NemKellNulla"), QStringLiteral("I")}};
        test::insertLayout(c, QStringLiteral("UNI"), l);
        // Builds one line of the layout above. Texts are filled up on the right and numbers on the
        // left, as such files usually are, so the reader has to trim both sides.
        auto line = [](QString ktv, QString nev, QString alap, QString pct, QString ossz, QString tol,
                       QString ig, QString uk, QString rsz) {
            // The plate comes last and is not padded. With an empty plate the line ends after
            // character 81, before the plate's column begins, and still has to load.
            return ktv.leftJustified(10) + nev.leftJustified(20) + alap.rightJustified(10) +
                   pct.rightJustified(6) + ossz.rightJustified(10) + tol.leftJustified(10) +
                   ig.leftJustified(10) + uk.leftJustified(5) + rsz;
        };
        const QString text =
            line("0000012345", "Őszi Bálint", "0", "0", "1200", "2014.01.01", "2014.12.31", "UK'90",
                 "ÁBC-001") +
            "\n" + line("0000000077", "Fűz Örs", "10000", "0", "2000", "2014-02-01", "n/a", "UK001", "") +
            "\n" + line("0000000078", "Nulla Összeg", "10000", "10", "0", "", "", "", "") + "\n";
        ScriptedPrompter p;
        p.answer(Answer::No);
        const auto o = load(QStringLiteral("UNI"), {file(QStringLiteral("uni.txt"), test::cp1250(text))});
        QCOMPARE(o.result, LoadOutcome::Loaded);
        QCOMPARE(items(c),
                 (QStringList{
                     QStringLiteral("12345|Őszi Bálint|1200|100|1200|2014.01.01|2014.12.31|UK90|1||ÁBC-001|"),
                     QStringLiteral("77|Fűz Örs|10000|20|2000|2014.02.01|NULL|UK001|1|||")}));
    }

    // A helper, though it stands among the slots: Qt Test runs only slots without parameters that
    // return nothing. It stores the layout the workbook tests share for the given insurer and file
    // kind.
    void workbookLayout(db::Connection& c, const QString& code, const QString& kind) {
        // Both dates come from one cell: "6R1,10" is the ten characters of field 6 from the first
        // one, "6R14,10" those from the fourteenth. From "2014-01-01 - 2014-12-31" this takes the
        // two days and leaves out the three characters between them. The kind -2 is decided by the
        // name of the chosen sheet.
        QMap<QString, QVariant> l{{QStringLiteral("Ktvszam"), QStringLiteral("0,1")},
                                  {QStringLiteral("UgNev"), QStringLiteral("2")},
                                  {QStringLiteral("JutAlap"), QStringLiteral("3")},
                                  {QStringLiteral("JutSzazal"), QStringLiteral("4")},
                                  {QStringLiteral("JutOsszeg"), QStringLiteral("5")},
                                  {QStringLiteral("ErvTol"), QStringLiteral("6R1,10")},
                                  {QStringLiteral("ErvIg"), QStringLiteral("6R14,10")},
                                  {QStringLiteral("JutTipus"), QStringLiteral("-2")},
                                  {QStringLiteral("KotesiKodok"), QStringLiteral("")},
                                  {QStringLiteral("Feluljutalek"), QStringLiteral("7")},
                                  {QStringLiteral("UzletkotoKod"), QStringLiteral("8")},
                                  {QStringLiteral("Rendszam"), QStringLiteral("9")},
                                  {QStringLiteral("Modozat"), QStringLiteral("10")},
                                  {QStringLiteral("FajlTipus"), kind},
                                  {QStringLiteral("Elsosor"), QStringLiteral("-1")},
                                  {QStringLiteral("KihagyOszlop"), QStringLiteral("11")},
                                  {QStringLiteral("KihagyErtek"), QStringLiteral("0,N/A")},
                                  {QStringLiteral("juttop"), QStringLiteral("12")},
                                  {QStringLiteral("jutfoly"), QStringLiteral("13")},
                                  {QStringLiteral("Elvalaszto"), QStringLiteral("tab")}};
        test::insertLayout(c, code, l);
    }
    // Two sheets, so that there is a choice to make and to cancel. It returns a value, so Qt Test
    // does not take it for a test.
    QList<test::Sheet> workbookSheets() {
        // Longer than the fifty characters to which the load cuts the product of a normal item.
        // The expected values use left(50) of the same text.
        const QString longMode =
            QStringLiteral("Lakásbiztosítás Őrangyal Plusz Családi Csomag Kiegészítő Fedezetekkel");
        const QVector<QVariant> header{
            QStringLiteral("Kötvény"),  QStringLiteral("Szám"),     QStringLiteral("Név"),
            QStringLiteral("Alap"),     QStringLiteral("Százalék"), QStringLiteral("Jutalék"),
            QStringLiteral("Időszak"),  QStringLiteral("Felül"),    QStringLiteral("ÜK"),
            QStringLiteral("Rendszám"), QStringLiteral("Termék"),   QStringLiteral("Kihagy"),
            QStringLiteral("Top"),      QStringLiteral("Foly")};
        // The first row gives an item. The second is marked N/A in the skip column, and the third
        // has no policy number and ends after six cells. The fourth has "n/a" in small letters,
        // which is not the layout's "N/A", so it is loaded, with many of its cells empty.
        test::SheetRows rows{
            header,
            {QStringLiteral("AB'12"), 345, QStringLiteral("Kovács O'Ágnes"), 10000, QStringLiteral(".15"),
             1000, QStringLiteral("2014-01-01 - 2014-12-31"), QStringLiteral("F"), QStringLiteral("UK'7"),
             QStringLiteral("ABC123"), longMode, QStringLiteral("x"), 600, 400},
            {QStringLiteral("XY"), 1, QStringLiteral("Kihagyott"), 1, 1, 1, QVariant(), QVariant(),
             QVariant(), QVariant(), QVariant(), QStringLiteral("N/A"), 0, 0},
            {QVariant(), QVariant(), QStringLiteral("Kötvény nélkül"), 1, 1, 500},
            {QStringLiteral("CD"), 9, QStringLiteral("Tóth Ödön"), QVariant(), QStringLiteral("12,5"), 250,
             QVariant(), QVariant(), QVariant(), QVariant(), QStringLiteral("GFB"), QStringLiteral("n/a"), 0,
             0}};
        // The second sheet holds a heading and no data, so choosing it is a load that succeeds and
        // stores nothing.
        return {{QStringLiteral("Szerzési jutalék"), rows}, {QStringLiteral("Jutalék"), {header}}};
    }

    // The policy is joined from a text cell and a number cell, giving "AB12 345", and the
    // percentage ".15" is stored as 15. The last row has "12,5" as its percentage and no base; the
    // percentage is read, and the base stays 0.
    void xlsWorkbook() {
        auto& c = munkamenet().fo();
        workbookLayout(c, QStringLiteral("ARG"), QStringLiteral("xls"));
        ScriptedPrompter p;
        p.answer(Answer::No);
        const auto o =
            load(QStringLiteral("ARG"), {file(QStringLiteral("arg.xls"), test::xlsBytes(workbookSheets()))},
                 false, QStringLiteral("Szerzési jutalék"));
        QCOMPARE(o.result, LoadOutcome::Loaded);
        QCOMPARE(
            items(c),
            (QStringList{
                QStringLiteral(
                    "AB12 345|Kovács O´Ágnes|10000|15|1000|2014.01.01|2014.12.31|UK7|1|F|ABC123|") +
                    QStringLiteral("Lakásbiztosítás Őrangyal Plusz Családi Csomag Kiegészítő Fedezetekkel")
                        .left(50),
                QStringLiteral("CD 9|Tóth Ödön|0|12.5|250|NULL|NULL||1|||GFB")}));
        // The chosen name goes back to the caller through the outcome. It is an optional, so a
        // load that had no sheet to choose can be told from one that chose a sheet.
        QCOMPARE(o.chosenSheet, std::optional<QString>(QStringLiteral("Szerzési jutalék")));
    }

    // A text file whose layout takes the kind from the chosen name (JutTipus -2) reads the name
    // the window hands in, not the one the session holds; it chooses no sheet.
    void textFileReadByTheWindowsChosenName() {
        // The two cases set the window's name and the session's name against each other, so a load
        // that read the wrong one would give the opposite kind.
        auto& c = munkamenet().fo();
        auto l = test::tabLayout();
        l[QStringLiteral("JutTipus")] = QStringLiteral("-2");
        test::insertLayout(c, QStringLiteral("GEN"), l);
        const QString path = file(QStringLiteral("gen.txt"), test::cp1250(QString::fromUtf8(kTabStatement)));
        struct Case {
            QString chosen, session, kinds;
        };
        // "Szerzési jutalék" means kind 1 for all three items and "Jutalék" kind 2. In the second
        // case the session holds the first name, so a result of 1,1,1 there would show that the
        // session was read.
        for (const Case& k :
             {Case{QStringLiteral("Szerzési jutalék"), QString(), QStringLiteral("1,1,1")},
              Case{QStringLiteral("Jutalék"), QStringLiteral("Szerzési jutalék"), QStringLiteral("2,2,2")}}) {
            // The items of the case before are of the same file and day. Left in place they would
            // bring up the replacement and the loaded-today questions, for which no answer is
            // queued.
            c.execute(QStringLiteral("DELETE FROM D_BiztJutalek"));
            munkamenet().KivalasztottFajl = k.session;
            ScriptedPrompter p;
            p.answer(Answer::No);
            ScriptedLoadUi ui;
            ui.files = {path};
            LoadRequest req;
            req.insurerCode = QStringLiteral("GEN");
            req.today = kToday;
            req.lastChosenName = k.chosen;
            const LoadOutcome o = loadStatement(c, req, ui);
            QCOMPARE(o.result, LoadOutcome::Loaded);
            QVERIFY(!o.chosenSheet);
            QStringList kinds;
            const db::ResultSet rs =
                c.query(QStringLiteral("SELECT juttipus FROM D_BiztJutalek ORDER BY ktvszam"));
            for (int r = 0; r < rs.recordCount(); ++r) kinds << rs.at(r, 0).toString();
            QCOMPARE(kinds.join(QLatin1Char(',')), k.kinds);
        }
    }

    // The kind "xla" reads the two further amount columns as well. One row can then give three
    // items: the commission itself, the amount of column 12 as kind 1 and that of column 13 as
    // kind 2.
    void xlsxWorkbookWithExtraAmounts() {
        auto& c = munkamenet().fo();
        workbookLayout(c, QStringLiteral("KBE"), QStringLiteral("xla"));
        const QString path = dir_.filePath(QStringLiteral("kbe.xlsx"));
        QVERIFY(test::writeXlsx(path, workbookSheets()));
        ScriptedPrompter p;
        const auto o = load(QStringLiteral("KBE"), {path}, false, QStringLiteral("Jutalék"));
        QCOMPARE(o.result, LoadOutcome::Loaded);
        QCOMPARE(o.stored, 0);  // the sheet "Jutalék" has only its header row: nothing to move
        // Queued here and not at the start, since the load of the empty sheet asks nothing and
        // this answer belongs to the second load's move question.
        p.answer(Answer::No);
        load(QStringLiteral("KBE"), {path}, false, QStringLiteral("Szerzési jutalék"));
        const QString mode =
            QStringLiteral("Lakásbiztosítás Őrangyal Plusz Családi Csomag Kiegészítő Fedezetekkel");
        // The row with 1000, 600 and 400 gives three items. The extra two keep the name with its
        // apostrophe and the whole product text, while the main item has the accent and the cut to
        // fifty characters. The last row has 0 in both extra columns and gives a single item.
        QCOMPARE(
            items(c),
            (QStringList{
                QStringLiteral(
                    "AB12 345|Kovács O´Ágnes|10000|15|1000|2014.01.01|2014.12.31|UK7|1|F|ABC123|") +
                    mode.left(50),
                QStringLiteral("AB12 345|Kovács O'Ágnes|10000|15|600|2014.01.01|2014.12.31|UK7|1|F|ABC123|") +
                    mode,
                QStringLiteral("AB12 345|Kovács O'Ágnes|10000|15|400|2014.01.01|2014.12.31|UK7|2|F|ABC123|") +
                    mode,
                QStringLiteral("CD 9|Tóth Ödön|0|12.5|250|NULL|NULL||1|||GFB")}));
    }

    // The empty sheet name stands for a user who closes the choice. That is no failure: nothing is
    // stored and no message or question appears.
    void cancelledSheetStoresNothing() {
        auto& c = munkamenet().fo();
        workbookLayout(c, QStringLiteral("ARG"), QStringLiteral("xls"));
        ScriptedPrompter p;
        const auto o =
            load(QStringLiteral("ARG"), {file(QStringLiteral("c.xls"), test::xlsBytes(workbookSheets()))},
                 false, QString());
        QCOMPARE(o.result, LoadOutcome::SheetCancelled);
        QCOMPARE(count(c), 0);
        QVERIFY(p.requests().isEmpty());
    }

    // A workbook with no sheet to read ends in the failure message naming the file, not silently
    // as if the sheet choice had been cancelled.
    void workbookWithoutSheetIsRefused() {
        // A book without any sheet gives the user nothing to choose, so it has to be told apart
        // from the cancelled choice above, which ends without a word.
        auto& c = munkamenet().fo();
        workbookLayout(c, QStringLiteral("ARG"), QStringLiteral("xls"));
        const QString path = dir_.filePath(QStringLiteral("ures.xlsx"));
        QVERIFY(test::writeXlsx(path, {}));
        ScriptedPrompter p;
        const auto o = load(QStringLiteral("ARG"), {path}, false, QString());
        QCOMPARE(o.result, LoadOutcome::Failed);
        QCOMPARE(count(c), 0);
        QCOMPARE(p.requests().size(), 1);
        QVERIFY2(p.lastText().startsWith(QStringLiteral("Hiba történt a lista betöltése közben!")),
                 qPrintable(p.lastText()));
        QVERIFY2(p.lastText().contains(QStringLiteral("ures.xlsx")), qPrintable(p.lastText()));
    }

    // The user has already agreed to the replacement when the bad line is met. The earlier item
    // must still be there afterwards, which means that its deletion and the storing of the new
    // ones stand or fall together.
    void badLineStoresNothingAndNamesTheLine() {
        auto& c = munkamenet().fo();
        test::insertLayout(c, QStringLiteral("GEN"), test::tabLayout());
        // Inserted without a posting state, so it counts as unposted and makes the load ask about
        // replacing it.
        c.execute(QStringLiteral(
            "INSERT INTO D_BiztJutalek (ktvszam, fobiztkod, jutosszeg) VALUES ('régi', 'GEN', 5)"));
        QString text = QString::fromUtf8(kTabStatement);
        text += QStringLiteral("999\tCsonka Sor\t100\r\n");  // line 7: too few fields
        ScriptedPrompter p;
        p.answer(Answer::Yes);  // replace the earlier item
        const QString path = file(QStringLiteral("rossz.txt"), test::cp1250(text));
        const auto o = load(QStringLiteral("GEN"), {path});
        QCOMPARE(o.result, LoadOutcome::Failed);
        QVERIFY(o.issue);
        QCOMPARE(o.issue->line, 7);
        // The field named is the last one the layout reads, not the first that is missing. It is
        // field 10 counted from 0, which the message gives as the 11th, and the line has three.
        QCOMPARE(o.issue->field, QStringLiteral("Módozat"));
        QCOMPARE(p.lastText(), QStringLiteral("Hiba történt a lista betöltése közben!\nrossz.txt, 7. sor, "
                                              "Módozat: a sorban nincs 11. mező (a sor 3 mezőből áll)"));
        QCOMPARE(p.requests().last().icon, Icon::Critical);
        QCOMPARE(items(c), QStringList{QStringLiteral(
                               "régi||NULL|NULL|5|NULL|NULL|||||")});  // nothing stored, nothing replaced
        QVERIFY(QFile::exists(path));                                  // not moved
        QVERIFY(!QDir(loadedStatementsFolder(kToday)).exists(QStringLiteral("rossz.txt")));
    }

    // The load reads its lines through buffers it keeps from line to line; each line stores the
    // same items as the line read alone, and a bad line is named as when it is read alone.
    void everyLineStoresWhatItGivesReadAlone_data() {
        QTest::addColumn<bool>("badLastLine");
        QTest::newRow("every line good") << false;
        QTest::newRow("a bad last line") << true;
    }
    // Compares the load with readAlone on the same bytes. If something of one line leaked into the
    // next through a kept buffer, the lines of differing length and content would give different
    // items.
    void everyLineStoresWhatItGivesReadAlone() {
        QFETCH(bool, badLastLine);
        auto& c = munkamenet().fo();
        test::insertLayout(c, QStringLiteral("GEN"), test::tabLayout());
        QString text = variedStatement(600);
        if (badLastLine) text += QStringLiteral("999\tCsonka Sör\t100\r\n");
        const QByteArray bytes = test::cp1250(text);
        const QString path = file(QStringLiteral("vegyes.txt"), bytes);
        // Read before the load, from the bytes and the stored layout alone, so it neither sees nor
        // changes the items.
        const ReadAlone alone = readAlone(c, bytes, path);
        ScriptedPrompter p;
        if (!badLastLine) p.answer(Answer::No);  // not moved (a failed load does not ask)
        const auto o = load(QStringLiteral("GEN"), {path});
        if (badLastLine) {
            QCOMPARE(o.result, LoadOutcome::Failed);
            QVERIFY(alone.issue);
            // The whole text is compared, so file, line, field and message must all agree with
            // those of the line read alone.
            QCOMPARE(o.issue->text(), alone.issue->text());
            QCOMPARE(count(c), 0);
            return;
        }
        QVERIFY(!alone.issue);
        QCOMPARE(o.result, LoadOutcome::Loaded);
        // Guards against a test that proves little: if most of the 600 lines were skipped or
        // empty, two short lists would agree without meaning much.
        QVERIFY(alone.items.size() > 300);
        QCOMPARE(o.stored, alone.items.size());
        QCOMPARE(storedItems(c), alone.items);  // a missing text stays no value on both backends
    }

    // A statement of several thousand lines: every line's progress in the file's order, the items
    // in the order of their lines, and a bad line far down (at the edge of a few thousand lines
    // and beyond it) stores nothing and is named.
    void longStatementInLineOrder_data() {
        QTest::addColumn<int>("badLine");  // 0: none
        QTest::newRow("no bad line") << 0;
        QTest::newRow("first of a later thousand") << 2050;
        QTest::newRow("last line") << 6001;
        QTest::newRow("in the file's second part") << 5900;  // past the first quarter megabyte
    }
    // The statement is long enough to be read and stored in several parts, and each line's policy
    // number is its own line number, so order and gaps can be checked from the stored items alone.
    void longStatementInLineOrder() {
        QFETCH(int, badLine);
        auto& c = munkamenet().fo();
        test::insertLayout(c, QStringLiteral("GEN"), test::tabLayout());
        // Takes the heading alone from the shared statement; section() drops the line end, so it
        // is put back.
        QString text =
            QString::fromUtf8(kTabStatement).section(QStringLiteral("\r\n"), 0, 0) + QStringLiteral("\r\n");
        for (int line = 2; line <= 6001; ++line) {
            if (line == badLine)
                text += QStringLiteral("%1\tCsonka Sor\t100\r\n").arg(line);
            else if (line % 10 == 0)  // a line without commission gives no item
                text += QStringLiteral("%1\tNulla\t100\t15\t0\t\t\t\tUK\t\tGFB\r\n").arg(line);
            else
                text += QStringLiteral("%1\tÜgyfél %1\t%1\t10\t%2\t2014-01-01\t\tF\tUK\t\tGFB\r\n")
                            .arg(line)
                            .arg(line / 10.0);
        }
        // Records each progress call in the order it comes. The load runs on this thread, so the
        // list needs no lock.
        class CountingUi final : public LoadUi {
          public:
            QString path;
            QList<qint64> counts;
            std::optional<QString> chooseFile(const QString&) override { return path; }
            QString chooseSheet(const QStringList& s) override { return s.value(0); }
            void progress(qint64 n) override { counts << n; }
        } ui;
        ui.path = file(QStringLiteral("hosszu.txt"), test::cp1250(text));
        ScriptedPrompter p;
        if (!badLine) p.answer(Answer::No);  // not moved (a failed load does not ask)
        LoadRequest req;
        req.insurerCode = QStringLiteral("GEN");
        req.today = kToday;
        const auto o = loadStatement(c, req, ui);
        if (badLine) {
            QCOMPARE(o.result, LoadOutcome::Failed);
            QCOMPARE(o.issue->line, badLine);
            QCOMPARE(o.issue->field, QStringLiteral("Módozat"));
            QCOMPARE(count(c), 0);
            QCOMPARE(ui.counts.size(), badLine);  // the lines up to the bad one, each once
        } else {
            QCOMPARE(o.result, LoadOutcome::Loaded);
            QCOMPARE(o.stored, 5400);
            QCOMPARE(o.skipped, 601);  // the heading and the lines without commission
            const auto rs =
                c.query(QStringLiteral("SELECT ktvszam, jutosszeg FROM D_BiztJutalek ORDER BY id"));
            QCOMPARE(rs.recordCount(), 5400);
            // Follows the policy numbers that should come: it is raised before each comparison, so
            // the first is 2, and a number divisible by 10 is stepped over, as from 9 to 11.
            int expected = 1;
            for (int i = 0; i < rs.recordCount(); ++i) {
                if (++expected % 10 == 0) ++expected;
                QCOMPARE(rs.at(i, 0).toString(), QString::number(expected));
                QCOMPARE(rs.at(i, 1).toDouble(), expected / 10.0);
            }
            QCOMPARE(ui.counts.size(), 6001);
        }
        // Equal index and value mean that the counts start at 0 and go up by one, so no line is
        // reported twice, out of turn or not at all.
        for (int i = 0; i < ui.counts.size(); ++i) QCOMPARE(ui.counts[i], qint64(i));
    }

    // Two related checks: texts with special characters come back unchanged, and a row refused by
    // the server is traced back to its line in the file.
    void quotesAndBackslashesKeptAndARefusedRowNamesItsLine() {
        auto& c = munkamenet().fo();
        test::insertLayout(c, QStringLiteral("GEN"), test::tabLayout());
        const QString head = QString::fromUtf8(kTabStatement).section(QStringLiteral("\r\n"), 0, 0);
        QString text = head + QStringLiteral("\r\n");
        // A backslash, a comma, the word NULL and braces all have a meaning in the text forms
        // PostgreSQL takes for many values at once, such as array literals. Here they are plain
        // text and must be stored as they stand.
        text += QStringLiteral("1\tA \\ B, NULL\t100\t15\t15\t2014-01-01\t2014-12-31\tK\tUK\t\tX{}\r\n");
        ScriptedPrompter p;
        p.answerAlways(kelvora::Answer::Yes);  // each question on the way answered Yes
        auto o = load(QStringLiteral("GEN"), {file(QStringLiteral("jel.txt"), test::cp1250(text))});
        QCOMPARE(o.result, LoadOutcome::Loaded);
        QCOMPARE(c.scalar(QStringLiteral("SELECT ugnev FROM D_BiztJutalek")).toString(),
                 QStringLiteral("A \\ B, NULL"));
        QCOMPARE(c.scalar(QStringLiteral("SELECT modozat FROM D_BiztJutalek")).toString(),
                 QStringLiteral("X{}"));
        // The embedded database does not enforce the length of a text column, so the refusal below
        // cannot be brought about there and the test ends for it.
        if (test::currentBackend() != QLatin1String("postgresql")) return;
        // The server refuses an agent code longer than its column: the refusal names the line.
        c.execute(QStringLiteral("DELETE FROM D_BiztJutalek"));
        text = head + QStringLiteral("\r\n");
        for (int i = 0; i < 5; ++i)
            text += QStringLiteral("%1\tNév\t100\t15\t15\t2014-01-01\t2014-12-31\tK\t%2\t\tX\r\n")
                        .arg(i)
                        .arg(i == 3 ? QString(300, QLatin1Char('U')) : QStringLiteral("UK"));
        p.clear();
        o = load(QStringLiteral("GEN"), {file(QStringLiteral("hosszu.txt"), test::cp1250(text))});
        QCOMPARE(o.result, LoadOutcome::Failed);
        QVERIFY(o.issue);
        // The rows before the refused one had no fault, and the table is still empty afterwards:
        // the refusal undoes the whole load.
        QCOMPARE(o.issue->line, 5);
        QCOMPARE(count(c), 0);
    }

    // A row the server refuses wherever it stands in a long statement (its rows go to the server
    // while the file is read): the load stores nothing and names the refused row's line, with the
    // text the server's refusal of that row gives.
    void refusedRowNamesItsLineWhereverItStands_data() {
        QTest::addColumn<int>("lines");
        QTest::addColumn<int>("refused");
        QTest::newRow("in the first thousands") << 9001 << 2;
        QTest::newRow("several thousands down") << 9001 << 8002;
        QTest::newRow("the last line") << 9001 << 9001;
    }
    // The length of the agent code is a rule of the database and not of the reader, so the fault
    // comes to light when the row is stored. By then the reading may be further on, and the number
    // named must be that of the refused row.
    void refusedRowNamesItsLineWhereverItStands() {
        QFETCH(int, lines);
        QFETCH(int, refused);
        if (test::currentBackend() != QLatin1String("postgresql"))
            QSKIP("the embedded database keeps a long text whole");
        auto& c = munkamenet().fo();
        test::insertLayout(c, QStringLiteral("GEN"), test::tabLayout());
        QString text =
            QString::fromUtf8(kTabStatement).section(QStringLiteral("\r\n"), 0, 0) + QStringLiteral("\r\n");
        for (int line = 2; line <= lines; ++line)
            text += QStringLiteral("%1\tNév\t100\t15\t15\t2014-01-01\t2014-12-31\tK\t%2\t\tX\r\n")
                        .arg(line)
                        .arg(line == refused ? QString(300, QLatin1Char('U')) : QStringLiteral("UK"));
        ScriptedPrompter p;
        // No answer is queued, since the table is empty and a failed load does not get as far as
        // the move question.
        const auto o = load(QStringLiteral("GEN"), {file(QStringLiteral("hosszu.txt"), test::cp1250(text))});
        QCOMPARE(o.result, LoadOutcome::Failed);
        QVERIFY(o.issue);
        QCOMPARE(o.issue->line, refused);
        QCOMPARE(count(c), 0);
        QCOMPARE(p.lastText(), loadFailureText(*o.issue));
        QVERIFY2(p.lastText().contains(QStringLiteral("hosszu.txt, %1. sor").arg(refused)),
                 qPrintable(p.lastText()));
        // 22001 is the SQL state for a text too long for its column. The message is compared by
        // its beginning, so details the server adds after it do not matter.
        QVERIFY2(o.issue->message.startsWith(
                     db::driverErrorDescription(db::Backend::PostgreSQL, QStringLiteral("22001"))),
                 qPrintable(o.issue->message));
    }

    // The embedded database refuses a row within one of its statements of many rows, or among the
    // last rows stored one by one: the load stores nothing and names the refused row's line.
    void embeddedRefusalNamesItsLine_data() {
        QTest::addColumn<int>("refused");
        QTest::newRow("first row of the first statement") << 2;
        QTest::newRow("within a later statement") << 100;
        QTest::newRow("among the last rows") << 290;
        QTest::newRow("the last line") << 301;
    }
    // The counterpart on the embedded database, which does not refuse long texts; a trigger
    // refuses one chosen row in their place.
    void embeddedRefusalNamesItsLine() {
        QFETCH(int, refused);
        if (test::currentBackend() == QLatin1String("postgresql"))
            QSKIP("the server's refusals are checked above");
        auto& c = munkamenet().fo();
        test::insertLayout(c, QStringLiteral("GEN"), test::tabLayout());
        // The trigger stops the insert of the row whose policy number is the chosen line. Being
        // temporary it belongs to this connection, which is also the one the load uses.
        c.execute(QStringLiteral("CREATE TEMP TRIGGER refuse_one BEFORE INSERT ON D_BiztJutalek WHEN "
                                 "NEW.ktvszam = '%1' BEGIN SELECT RAISE(ABORT, 'a tétel nem tárolható'); END")
                      .arg(refused));
        QString text =
            QString::fromUtf8(kTabStatement).section(QStringLiteral("\r\n"), 0, 0) + QStringLiteral("\r\n");
        for (int line = 2; line <= 301; ++line)
            text += QStringLiteral("%1\tNév\t100\t15\t15\t2014-01-01\t2014-12-31\tK\tUK\t\tX\r\n").arg(line);
        ScriptedPrompter p;
        const auto o =
            load(QStringLiteral("GEN"), {file(QStringLiteral("elutasitott.txt"), test::cp1250(text))});
        // Dropped before the checks, because a failed QCOMPARE returns at once and would leave the
        // trigger behind.
        c.execute(QStringLiteral("DROP TRIGGER temp.refuse_one"));
        QCOMPARE(o.result, LoadOutcome::Failed);
        QVERIFY(o.issue);
        QCOMPARE(o.issue->line, refused);
        QVERIFY2(o.issue->message.contains(QStringLiteral("a tétel nem tárolható")),
                 qPrintable(o.issue->message));
        QCOMPARE(count(c), 0);
    }

    // The statement itself is good; the fault is in the layout. The message names the column that
    // has to be filled in, and no item is stored.
    void faultyLayoutFails() {
        auto& c = munkamenet().fo();
        auto l = test::tabLayout();
        l[QStringLiteral("Modozat2")] = QVariant();  // a list column left null
        test::insertLayout(c, QStringLiteral("GEN"), l);
        ScriptedPrompter p;
        const auto o = load(QStringLiteral("GEN"),
                            {file(QStringLiteral("g.txt"), test::cp1250(QString::fromUtf8(kTabStatement)))});
        QCOMPARE(o.result, LoadOutcome::Failed);
        QVERIFY(p.lastText().contains(QStringLiteral("Módozat2")));
        QCOMPARE(count(c), 0);
    }

    // Posting state 3 is posted; a null, 0 or 1 is not. The question, the deletion and the
    // deletion command all have to use that same line between the two.
    void replacementCountsEveryUnpostedState() {
        auto& c = munkamenet().fo();
        test::insertLayout(c, QStringLiteral("GEN"), test::tabLayout());
        // Two unposted items in state 1 only: the question is asked (one definition of unposted).
        const QString ins = QStringLiteral(
            "INSERT INTO D_BiztJutalek (ktvszam, fobiztkod, jutosszeg, betoltve) VALUES (?, ?, 1, ?)");
        c.execute(ins, {QStringLiteral("egy"), QStringLiteral("GEN"), 1});
        c.execute(ins, {QStringLiteral("kettő"), QStringLiteral("GEN"), 1});
        c.execute(ins, {QStringLiteral("könyvelt"), QStringLiteral("GEN"), 3});
        c.execute(ins, {QStringLiteral("más"), QStringLiteral("AXA"), 0});
        ScriptedPrompter p;
        // The first answer goes to the replacement question and the second to the move. No
        // loaded-today question comes between them, because the inserted rows are not the items of
        // the file.
        p.answer(Answer::Yes);
        p.answer(Answer::No);
        load(QStringLiteral("GEN"),
             {file(QStringLiteral("r.txt"), test::cp1250(QString::fromUtf8(kTabStatement)))});
        QCOMPARE(p.requests().first().text,
                 QStringLiteral("Kitöröljem a biztosítóhoz már bedolgozott jutalék tételeket?"));
        QCOMPARE(p.requests().first().title, QStringLiteral("Jutalék betöltés és ellenőrzés"));
        // The two items in state 1 are gone. The posted one of the same insurer and the unposted
        // one of another insurer stay, so the deletion heeds both the state and the insurer.
        const auto left =
            c.query(QStringLiteral("SELECT ktvszam FROM D_BiztJutalek WHERE ktvszam IN "
                                   "('egy','kettő','könyvelt','más') ORDER BY id"));
        QCOMPARE(left.recordCount(), 2);
        QCOMPARE(left.at(0, 0).toString(), QStringLiteral("könyvelt"));
        QCOMPARE(left.at(1, 0).toString(), QStringLiteral("más"));
        // One posted item and the three of the statement.
        QCOMPARE(items(c, QStringLiteral("GEN")).size(), 4);

        // No: the earlier items stay beside the new ones (the same statement again, as the user
        // says); no unposted items: no replacement question.
        p.clear();
        // The answers go to the questions in order: replace, loaded today, move. With the earlier
        // items kept, the total goes from 4 to 7.
        p.answer(Answer::No);
        p.answer(Answer::Yes);  // loaded today already: again
        p.answer(Answer::No);
        const QString r2 = file(QStringLiteral("r2.txt"), test::cp1250(QString::fromUtf8(kTabStatement)));
        load(QStringLiteral("GEN"), {r2});
        QCOMPARE(p.requests().at(1).text, loadedTodayQuestion(r2));
        QCOMPARE(items(c, QStringLiteral("GEN")).size(), 7);
        // With all the items posted there is nothing to replace, yet they are still items of
        // today. The next load therefore skips the first question and asks the second.
        c.execute(QStringLiteral("UPDATE D_BiztJutalek SET betoltve = 3"));
        p.clear();
        p.answer(Answer::Yes);  // again
        p.answer(Answer::No);
        const QString r3 = file(QStringLiteral("r3.txt"), test::cp1250(QString::fromUtf8(kTabStatement)));
        load(QStringLiteral("GEN"), {r3});
        QCOMPARE(p.requests().size(), 2);  // only the loaded-today and the move questions
        QCOMPARE(p.requests().first().text, loadedTodayQuestion(r3));
        QCOMPARE(items(c, QStringLiteral("GEN")).size(), 10);
    }

    // Two workstations load one statement at once: the second waits for the first; finding every
    // item of the file among the insurer's items of today, it asks before storing them again, and
    // No stores nothing and deletes nothing. The replacement of the insurer's unposted items takes
    // the items there were when it was asked for, not those the first workstation stored meanwhile.
    void twoWorkstationsLoadOneStatement_data() {
        // The columns describe the state before (earlier), the two answers (replace, again) and
        // what is to come out (times, asked).
        QTest::addColumn<bool>("earlier");  // an unposted item of an earlier day
        QTest::addColumn<bool>("replace");
        QTest::addColumn<bool>("again");
        QTest::addColumn<int>("times");  // how many times the file's items are stored
        QTest::addColumn<bool>("asked");
        QTest::newRow("the second stores nothing") << false << false << false << 1 << true;
        QTest::newRow("the second stores it again when told to") << false << false << true << 2 << true;
        QTest::newRow("both replace the earlier items") << true << true << false << 1 << true;
        QTest::newRow("earlier items kept, the second stores nothing") << true << false << false << 1 << true;
    }
    // Both threads load the same file. Which of them comes first is left open, so the checks count
    // results instead of expecting them of a given workstation.
    void twoWorkstationsLoadOneStatement() {
        QFETCH(bool, earlier);
        QFETCH(bool, replace);
        QFETCH(bool, again);
        QFETCH(int, times);
        QFETCH(bool, asked);
        auto& c = munkamenet().fo();
        test::insertLayout(c, QStringLiteral("GEN"), test::tabLayout());
        // Dated the day before, so it is an item the replacement question is about but not one of
        // today's, which the loaded-today question looks through.
        if (earlier)
            c.execute(QStringLiteral("INSERT INTO D_BiztJutalek (ktvszam, fobiztkod, jutosszeg, betoltes) "
                                     "VALUES ('régi', 'GEN', 5, ?)"),
                      {kToday.addDays(-1)});
        // a statement of some hundred lines: the gate holds the first load in its first line until
        // the second is at the job's lock, so the two overlap whatever the length
        QString text = QString::fromUtf8(kTabStatement);
        // These 300 items and the 3 of the shared statement make the 303 that the count below is
        // built on.
        for (int i = 1; i <= 300; ++i)
            text +=
                QStringLiteral("H%1\tNév\t1000\t10\t100\t2014.01.01\t2014.12.31\tK\tUK09\t\tGFB\r\n").arg(i);
        const QString path = file(QStringLiteral("together.txt"), test::cp1250(text));
        const QString connection = test::lastConnectionText();
        StationPrompter prompter;
        // Both workstations give the same answers, and they are fixed before the threads start.
        prompter.replace = replace ? Answer::Yes : Answer::No;
        prompter.again = again ? Answer::Yes : Answer::No;
        LoadOutcome outcomes[2];
        // The count is the number of workstations. A higher one would leave the first load waiting
        // in its first line, and a lower one would let it go before the other has asked its
        // questions.
        std::latch gate(2);
        // The number is captured by value because the parameter is gone once this function
        // returns, while the returned job runs later. The rest is captured by reference and lives
        // until the jobs have ended.
        auto workstation = [&](int n) {
            return [&, n] {
                outcomes[n] = loadAsStation(n, connection, path, gate,
                                            QStringLiteral("Jutalék betöltés és ellenőrzés"));
            };
        };
        // The two empty texts mean that neither job ended in an error of its own. Only after this
        // call may the outcomes be read, as both threads have written to them.
        QCOMPARE(test::runTogether({workstation(0), workstation(1)}), (QStringList{QString(), QString()}));
        const QString question = loadedTodayQuestion(path);
        int askedStations = 0;
        for (int n = 0; n < 2; ++n) {
            const bool wasAsked = prompter.texts(n).contains(question);
            askedStations += wasAsked ? 1 : 0;
            // The workstation that was asked and answered No ends as AlreadyLoaded; the other, or
            // both when the answer was Yes, as Loaded.
            QCOMPARE(outcomes[n].result,
                     wasAsked && !again ? LoadOutcome::AlreadyLoaded : LoadOutcome::Loaded);
            QVERIFY(outcomes[n].refreshLists);
        }
        QCOMPARE(askedStations, asked ? 1 : 0);
        QVERIFY(question.contains(QDir::toNativeSeparators(path)));
        // Storing twice gives 606 items, once gives 303, and an earlier item that was kept adds
        // one, making 304. If the second workstation's agreed replacement reached the first one's
        // new items, the third row would not give 303.
        QCOMPARE(count(c), times * 303 + (earlier && !replace ? 1 : 0));
        // A load gives its items one identifier of their own, so the number of different ones is
        // the number of loads that stored something. The item inserted by hand has none and is
        // left out.
        QCOMPARE(c.scalar(QStringLiteral("SELECT COUNT(DISTINCT betoltesazon) FROM D_BiztJutalek WHERE "
                                         "betoltesazon IS NOT NULL"))
                     .toInt(),
                 times);
        QCOMPARE(
            c.scalar(QStringLiteral("SELECT COUNT(*) FROM D_BiztJutalek WHERE ktvszam = 'régi'")).toInt(),
            earlier && !replace ? 1 : 0);
    }

    // Two workstations load two statements of one insurer at once, both replacing the insurer's
    // unposted items: the earlier items go, the items of both statements stay.
    void twoWorkstationsLoadTwoStatementsOfAnInsurer() {
        // Here the files differ, so neither load may take the other for a repetition. Both agreed
        // to the replacement when the older item was the only one there.
        auto& c = munkamenet().fo();
        test::insertLayout(c, QStringLiteral("GEN"), test::tabLayout());
        c.execute(QStringLiteral("INSERT INTO D_BiztJutalek (ktvszam, fobiztkod, jutosszeg, betoltes) "
                                 "VALUES ('régi', 'GEN', 5, ?)"),
                  {kToday.addDays(-1)});
        QString paths[2];
        for (int n = 0; n < 2; ++n) {
            // A heading of one field is enough, because the line is skipped before its fields are
            // looked at.
            QString text = QStringLiteral("Kötvényszám\r\n");  // the heading
            // The first figure is the workstation's, followed by five digits: 100001 to 100200 in
            // one file and 200001 to 200200 in the other. The statements share no policy, and no
            // number begins with a zero that the load would strip.
            for (int i = 1; i <= 200; ++i)
                text += QStringLiteral("%1%2\tNév\t1000\t10\t100\t2014.01.01\t2014.12.31\tK\tUK09\t\tGFB\r\n")
                            .arg(n + 1)
                            .arg(i, 5, 10, QLatin1Char('0'));
            paths[n] = file(QStringLiteral("statement%1.txt").arg(n), test::cp1250(text));
        }
        const QString connection = test::lastConnectionText();
        StationPrompter prompter;
        prompter.replace = Answer::Yes;
        LoadOutcome outcomes[2];
        std::latch gate(2);
        auto workstation = [&](int n) {
            return [&, n] { outcomes[n] = loadAsStation(n, connection, paths[n], gate); };
        };
        QCOMPARE(test::runTogether({workstation(0), workstation(1)}), (QStringList{QString(), QString()}));
        for (int n = 0; n < 2; ++n) {
            QCOMPARE(outcomes[n].result, LoadOutcome::Loaded);
            QCOMPARE(outcomes[n].stored, 200);
        }
        // The second load deletes under its own Yes after the first has stored 200 items. Were
        // these counted among the insurer's unposted items at that moment, 200 would be left
        // instead of 400.
        QCOMPARE(count(c), 400);
        QCOMPARE(
            c.scalar(QStringLiteral("SELECT COUNT(*) FROM D_BiztJutalek WHERE ktvszam = 'régi'")).toInt(), 0);
    }

    // Loading a statement again on the day it was loaded: asked, also after its items were posted;
    // No leaves everything as it was (the replaced items too), another day's load is not asked.
    void statementLoadedTodayIsAskedAbout() {
        // Three rounds on the same data: the same items again today, a file with one more item,
        // and the same items after their date was moved to the day before.
        auto& c = munkamenet().fo();
        test::insertLayout(c, QStringLiteral("GEN"), test::tabLayout());
        const QByteArray bytes = test::cp1250(QString::fromUtf8(kTabStatement));
        ScriptedPrompter p;
        p.answer(Answer::No);  // not moved
        QCOMPARE(load(QStringLiteral("GEN"), {file(QStringLiteral("a.txt"), bytes)}).result,
                 LoadOutcome::Loaded);
        // Posting the items takes them out of the replacement question but not out of the
        // loaded-today one. The item inserted next is unposted and brings the replacement question
        // back.
        c.execute(QStringLiteral("UPDATE D_BiztJutalek SET betoltve = 3"));
        c.execute(QStringLiteral("INSERT INTO D_BiztJutalek (ktvszam, fobiztkod, jutosszeg, betoltes) VALUES "
                                 "('régi', 'GEN', 5, ?)"),
                  {kToday.addDays(-3)});
        p.clear();
        p.answer(Answer::Yes);  // replace the unposted item
        p.answer(Answer::No);   // not again
        // The same bytes under another name. A statement is recognised by its items and not by its
        // file name.
        const QString again = file(QStringLiteral("b.txt"), bytes);
        const auto o = load(QStringLiteral("GEN"), {again});
        // Answering No here also undoes the replacement agreed to in the question before, so the
        // user does not lose the old item for a load that did not take place.
        QCOMPARE(o.result, LoadOutcome::AlreadyLoaded);
        QCOMPARE(o.stored, 0);
        QVERIFY(o.refreshLists);
        QCOMPARE(p.texts(), (QStringList{QStringLiteral("Kitöröljem a biztosítóhoz már bedolgozott jutalék "
                                                        "tételeket?"),
                                         loadedTodayQuestion(again)}));
        QCOMPARE(p.requests().last().title, QStringLiteral("Jutalék betöltés és ellenőrzés"));
        QCOMPARE(loadedTodayQuestion(again),
                 QStringLiteral("Ezt a jutalékfájlt ma már betöltötték: minden tétele szerepel a biztosító "
                                "mai tételei között.\nA fájl: ") +
                     QDir::toNativeSeparators(again) + QStringLiteral("\nBetöltsem még egyszer?"));
        QCOMPARE(count(c), 4);  // the replaced item is back
        QVERIFY(QFile::exists(again));

        // A file with one item more is a statement of its own: not asked.
        p.clear();
        p.answer(Answer::No);  // keep
        p.answer(Answer::No);  // not moved
        const QString more =
            file(QStringLiteral("c.txt"),
                 bytes + test::cp1250(QStringLiteral("999\tÚj\t100\t10\t10\t\t\tK\tUK04\t\t\r\n")));
        // The three known items and a fourth that is not yet stored. One item missing from today's
        // is enough for the file to count as a new statement, and all four are stored: 4 and 4
        // make 8.
        QCOMPARE(load(QStringLiteral("GEN"), {more}).result, LoadOutcome::Loaded);
        QCOMPARE(p.requests().size(), 2);
        QCOMPARE(count(c), 8);

        // Another day: a statement of that day, not asked.
        c.execute(QStringLiteral("UPDATE D_BiztJutalek SET betoltes = ?"), {kToday.addDays(-1)});
        p.clear();
        p.answer(Answer::No);  // keep
        p.answer(Answer::No);  // not moved
        QCOMPARE(load(QStringLiteral("GEN"), {file(QStringLiteral("d.txt"), bytes)}).result,
                 LoadOutcome::Loaded);
        QCOMPARE(p.requests().size(), 2);
        // The eight items kept and three new ones. The items are the same as before, but their
        // date is now the day before, so they do not count as loaded today.
        QCOMPARE(count(c), 11);
    }

    // The chosen file was moved into the day's folder by another workstation's load meanwhile: the
    // file cannot be read, the message names it, and nothing is replaced or stored.
    void fileMovedAwayMeanwhileIsNamed() {
        // The first load with its move stands for what another workstation did after this one had
        // chosen the file.
        auto& c = munkamenet().fo();
        test::insertLayout(c, QStringLiteral("GEN"), test::tabLayout());
        ScriptedPrompter p;
        const QString path = file(QStringLiteral("el.txt"), test::cp1250(QString::fromUtf8(kTabStatement)));
        p.answer(Answer::Yes);  // moved
        QVERIFY(load(QStringLiteral("GEN"), {path}).moved);
        p.clear();
        // The replacement is asked and agreed to before the file turns out to be gone, and the
        // stored items must come through that unharmed.
        p.answer(Answer::Yes);  // replace the insurer's unposted items
        const auto o = load(QStringLiteral("GEN"), {path});
        QCOMPARE(o.result, LoadOutcome::Failed);
        // The reason after the last colon comes from the operating system, so the comparison ends
        // before it.
        QVERIFY2(p.lastText().startsWith(QStringLiteral("Hiba történt a lista betöltése közben!\n"
                                                        "el.txt: A fájl nem olvasható: ")),
                 qPrintable(p.lastText()));
        QCOMPARE(p.requests().last().icon, Icon::Critical);
        QCOMPARE(items(c), kTabItems);
    }

    // Three ways to end before any reading: no file, no insurer and an insurer without a layout.
    // The first two say nothing and the third gives one message.
    void endsQuietlyWithoutFileOrInsurer() {
        auto& c = munkamenet().fo();
        test::insertLayout(c, QStringLiteral("GEN"), test::tabLayout());
        ScriptedPrompter p;
        QCOMPARE(load(QStringLiteral("GEN"), {}).result, LoadOutcome::Cancelled);
        const QString path = file(QStringLiteral("n.txt"), test::cp1250(QString::fromUtf8(kTabStatement)));
        const auto none = load(QString(), {path});
        QCOMPARE(none.result, LoadOutcome::NoInsurer);
        // The caller is told to rebuild its lists even though no insurer was chosen and nothing
        // was stored.
        QVERIFY(none.refreshLists);
        QVERIFY(p.requests().isEmpty());  // no move question either
        const auto noLayout = load(QStringLiteral("AXA"), {path});
        QCOMPARE(noLayout.result, LoadOutcome::NoLayout);
        QCOMPARE(p.requests().size(), 1);
        QCOMPARE(count(c), 0);
        QVERIFY(QFile::exists(path));
    }

    // The name ends in .xls, but the content is tab-separated text, as some programs export it.
    // The layout's kind "txt;xls" lets the load read it as text, with the same items as from the
    // text file.
    void textFallbackOfWorkbookKind() {
        auto& c = munkamenet().fo();
        auto l = test::tabLayout();
        l[QStringLiteral("FajlTipus")] = QStringLiteral("txt;xls");
        test::insertLayout(c, QStringLiteral("GEN"), l);
        ScriptedPrompter p;
        p.answer(Answer::No);
        load(QStringLiteral("GEN"),
             {file(QStringLiteral("fb.xls"), test::cp1250(QString::fromUtf8(kTabStatement)))});
        QCOMPARE(items(c), kTabItems);
    }

    void holdingsCompletionTouchesThisLoadOnly() {
        auto& c = munkamenet().fo();
        test::insertLayout(c, QStringLiteral("GEN"), holdingsLayout());
        // Already posted and with the same policy number as the statement's first item. It must
        // keep its name, since the completion is for the items being loaded and not for all items
        // of that policy.
        c.execute(
            QStringLiteral("INSERT INTO D_BiztJutalek (ktvszam, fobiztkod, ugnev, jutosszeg, betoltve) "
                           "VALUES ('123', 'GEN', 'Régi Név', 1, 3)"));
        // The policy is compared as it stands after the statement's own number has been shortened:
        // the statement's 000123 is stored as 123 and matches the second line. The last line,
        // 000123, matches nothing.
        const QString holdings = QStringLiteral(
            "fej\n"
            "x\t123\tÚj\tNév\tRSZ-111\n"
            "x\t456\t\"Idéző\"\tJel\t\n"  // no plate: the statement's stays; quotes stay
            "x\t345\t\t\t\n"              // nothing to write
            "x\t000123\tNem\tEgyezik\tQ\n");
        ScriptedPrompter p;
        p.answer(Answer::No);
        ScriptedLoadUi ui;
        // The order matters: the statement is asked for first and the holdings file second, which
        // the recorded titles confirm.
        ui.files = {file(QStringLiteral("s.txt"), test::cp1250(QString::fromUtf8(kTabStatement))),
                    file(QStringLiteral("h.txt"), test::cp1250(holdings))};
        LoadRequest req;
        req.insurerCode = QStringLiteral("GEN");
        req.today = kToday;
        const auto o = loadStatement(c, req, ui);
        QCOMPARE(o.result, LoadOutcome::Loaded);
        QCOMPARE(ui.titles, (QStringList{QStringLiteral("Jutalékfájl kiválasztása"),
                                         QStringLiteral("Állomány-fájl kiválasztása")}));
        // The item inserted before the load has the lowest id and comes first, so the statement's
        // items start at index 1.
        const QStringList got = items(c);
        QCOMPARE(got.at(0),
                 QStringLiteral("123|Régi Név|NULL|NULL|1|NULL|NULL|||||"));  // an earlier load's item
        QCOMPARE(got.at(1),
                 QStringLiteral("123|Új Név|10000|15|1500|2014.01.01|2014.12.31|UK01|1||RSZ-111|Casco Őrző"));
        QCOMPARE(got.at(2), QStringLiteral("456|\"Idéző\" Jel|10000|15|1500|2014.02.01|NULL|UK02|2|||Lakás"));
        QCOMPARE(got.at(3),
                 QStringLiteral("345|Nagy Ütő|4000|25|1000|2014.03.01|2014.03.31|UK03|1||XYZ-987|GFB"));

        // Cancelling the holdings file stores nothing.
        p.clear();
        // The empty second name is a holdings choice closed without a file. Unlike closing the
        // statement's choice, it ends the load as failed, because the layout requires that file.
        ScriptedLoadUi cancel;
        cancel.files = {file(QStringLiteral("s2.txt"), test::cp1250(QString::fromUtf8(kTabStatement))),
                        QString()};
        // This answer is for the replacement question: the three items of the first load are
        // unposted by now.
        p.answer(Answer::No);
        QCOMPARE(loadStatement(c, req, cancel).result, LoadOutcome::Failed);
        // The older item and the three of the first load, as before the cancelled attempt.
        QCOMPARE(count(c), 4);
    }

    // Several holdings lines of one policy: each gives the item what it names, a later line
    // overwriting only the values it has.
    void holdingsLinesOfOnePolicy_data() {
        QTest::addColumn<QString>("lines");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("plate");
        QTest::newRow("a later line fills what an earlier one leaves")
            << "x\t123\tÚj\tNév\t\nx\t123\t\t\tRSZ-2\n"
            << "Új Név"
            << "RSZ-2";
        QTest::newRow("the last name and plate") << "x\t123\tA\tB\tP-1\nx\t123\tC\tD\tP-2\n"
                                                 << "C D"
                                                 << "P-2";
        QTest::newRow("a line without a plate keeps the earlier one") << "x\t123\tA\tB\tP-1\nx\t123\tC\tD\t\n"
                                                                      << "C D"
                                                                      << "P-1";
        QTest::newRow("a line without values keeps the statement's") << "x\t123\t\t\t\n"
                                                                     << "Árvíztűrő Tükörfúrógép"
                                                                     << "ABC-123";
    }
    // The rows give the holdings lines after the heading and the name and plate the first item
    // should end with. The lines are applied from top to bottom, and an empty value does not erase
    // one that is already there.
    void holdingsLinesOfOnePolicy() {
        QFETCH(QString, lines);
        QFETCH(QString, name);
        QFETCH(QString, plate);
        auto& c = munkamenet().fo();
        test::insertLayout(c, QStringLiteral("GEN"), holdingsLayout());
        ScriptedPrompter p;
        p.answer(Answer::No);
        ScriptedLoadUi ui;
        ui.files = {file(QStringLiteral("s.txt"), test::cp1250(QString::fromUtf8(kTabStatement))),
                    file(QStringLiteral("h.txt"), test::cp1250(QStringLiteral("fej\n") + lines))};
        LoadRequest req;
        req.insurerCode = QStringLiteral("GEN");
        req.today = kToday;
        QCOMPARE(loadStatement(c, req, ui).result, LoadOutcome::Loaded);
        // value() gives an empty text where at() would stop the program, so a load that stored
        // nothing shows up as a failed comparison.
        const QStringList first = items(c).value(0).split(QLatin1Char('|'));
        QCOMPARE(first.value(0), QStringLiteral("123"));
        QCOMPARE(first.value(1), name);
        // The plate is the eleventh of the twelve values in the item's text, the name the second.
        QCOMPARE(first.value(10), plate);
    }

    // The statement is read and its failure told first; the holdings file's failure is told, with
    // that file's name and line, only when the statement loaded without one. Either failure
    // stores nothing and replaces nothing.
    void holdingsFailureAfterTheStatements_data() {
        QTest::addColumn<bool>("badStatement");  // line 7 of the statement too short
        QTest::addColumn<QString>("holdings");   // the holdings file; null: a file that is not there
        QTest::addColumn<QString>("file");       // the file the failure names
        QTest::addColumn<int>("line");
        const QString shortLine = QStringLiteral("fej\nx\t123\tÚj\tNév\tR-1\nx\t456\n");
        QTest::newRow("both bad: the statement's line") << true << shortLine << "s.txt" << 7;
        QTest::newRow("holdings file not there, statement bad") << true << QString() << "s.txt" << 7;
        QTest::newRow("statement good: the holdings file's line") << false << shortLine << "h.txt" << 3;
        // A file that cannot be opened has no line to blame, so the number is 0.
        QTest::newRow("statement good, holdings file not there") << false << QString() << "nincs.txt" << 0;
    }
    // Crosses a good or bad statement with a short or absent holdings file. When both files are at
    // fault the statement's fault is the one told, so the user mends the main file first.
    void holdingsFailureAfterTheStatements() {
        QFETCH(bool, badStatement);
        QFETCH(QString, holdings);
        QFETCH(QString, file);
        QFETCH(int, line);
        auto& c = munkamenet().fo();
        test::insertLayout(c, QStringLiteral("GEN"), holdingsLayout());
        c.execute(QStringLiteral(
            "INSERT INTO D_BiztJutalek (ktvszam, fobiztkod, jutosszeg) VALUES ('régi', 'GEN', 5)"));
        QString statement = QString::fromUtf8(kTabStatement);
        if (badStatement) statement += QStringLiteral("999\tCsonka Sor\t100\r\n");
        ScriptedPrompter p;
        p.answer(Answer::Yes);  // replace the earlier item
        ScriptedLoadUi ui;
        // The column of the test data named file hides the member function of the same name here,
        // hence the explicit this.
        ui.files = {this->file(QStringLiteral("s.txt"), test::cp1250(statement)),
                    holdings.isNull() ? dir_.filePath(QStringLiteral("nincs.txt"))
                                      : this->file(QStringLiteral("h.txt"), test::cp1250(holdings))};
        LoadRequest req;
        req.insurerCode = QStringLiteral("GEN");
        req.today = kToday;
        const auto o = loadStatement(c, req, ui);
        QCOMPARE(o.result, LoadOutcome::Failed);
        QVERIFY(o.issue);
        QCOMPARE(QFileInfo(o.issue->file).fileName(), file);
        QCOMPARE(o.issue->line, line);
        QCOMPARE(p.lastText(), loadFailureText(*o.issue));
        // The user said Yes to the replacement in all four rows, and the earlier item is back in
        // all four.
        QCOMPARE(items(c), QStringList{QStringLiteral("régi||NULL|NULL|5|NULL|NULL|||||")});
    }

    // A name or plate of the holdings file longer than its column: the server refuses it for an
    // item of the statement, naming the holdings file's first such line, as it refuses the text
    // anywhere; the embedded database stores it whole.
    void tooLongHoldingsValue_data() {
        QTest::addColumn<QString>("lines");  // the holdings file's lines after its heading
        QTest::addColumn<bool>("badStatement");
        QTest::addColumn<QString>("file");      // the file a failure names
        QTest::addColumn<int>("serverLine");    // the line the server's failure names; 0: loaded
        QTest::addColumn<int>("embeddedLine");  // the same on the embedded database
        // The column holds 255 characters, so 256 is the shortest length that is refused.
        const QString tooLong(256, QLatin1Char('N'));
        const QString name = QStringLiteral("x\t123\t%1\t\t\n").arg(tooLong);
        QTest::newRow("a name one longer than the column")
            << "x\t456\tA\tB\t\n" + name << false << "h.txt" << 3 << 0;
        QTest::newRow("a plate longer than the column")
            << QStringLiteral("x\t123\tA\tB\t%1\n").arg(tooLong) << false << "h.txt" << 2 << 0;
        QTest::newRow("the first of two such lines")
            << QStringLiteral("x\t456\t%1\t\t\n").arg(tooLong) + name << false << "h.txt" << 2 << 0;
        QTest::newRow("a later line of the policy does not mend it") << name + "x\t123\tC\tD\tP\n"
                                                                     << false << "h.txt" << 2 << 0;
        QTest::newRow("before a bad line of the holdings file") << name + "x\t456\n"
                                                                << false << "h.txt" << 2 << 3;
        QTest::newRow("the statement's failure first") << name << true << "s.txt" << 7 << 7;
        // No item receives this value, so there is no refusal although the text would not fit.
        QTest::newRow("a policy the statement does not have")
            << QStringLiteral("x\t999\t%1\t\t\n").arg(tooLong) << false << QString() << 0 << 0;
        // The limit counts characters and not bytes. This letter takes two bytes in UTF-8, so the
        // 255 of them are 510 bytes and still fit.
        QTest::newRow("as many letters of two bytes as the column holds")
            << QStringLiteral("x\t123\t%1\t\t\n").arg(QString(255, QChar(0x0150))) << false << QString() << 0
            << 0;
        // PostgreSQL cuts blanks beyond the length of a varchar column without an error, so a
        // check made before storing must not refuse what the server would accept.
        QTest::newRow("spaces beyond the column, which the server cuts")
            << QStringLiteral("x\t123\tA\tB\tP%1\n").arg(QString(300, QLatin1Char(' '))) << false << QString()
            << 0 << 0;
    }
    void tooLongHoldingsValue() {
        QFETCH(QString, lines);
        QFETCH(bool, badStatement);
        QFETCH(QString, file);
        QFETCH(int, serverLine);
        QFETCH(int, embeddedLine);
        auto& c = munkamenet().fo();
        // One number drives the rest of the test: 0 means that the load succeeds on this backend,
        // anything else is the line the failure names.
        const int line = c.backend() == db::Backend::PostgreSQL ? serverLine : embeddedLine;
        test::insertLayout(c, QStringLiteral("GEN"), holdingsLayout());
        QString statement = QString::fromUtf8(kTabStatement);
        if (badStatement) statement += QStringLiteral("999\tCsonka Sor\t100\r\n");
        ScriptedPrompter p;
        if (line == 0) p.answer(Answer::No);  // not moved (a failed load does not ask)
        ScriptedLoadUi ui;
        ui.files = {this->file(QStringLiteral("s.txt"), test::cp1250(statement)),
                    this->file(QStringLiteral("h.txt"), test::cp1250(QStringLiteral("fej\n") + lines))};
        LoadRequest req;
        req.insurerCode = QStringLiteral("GEN");
        req.today = kToday;
        const auto o = loadStatement(c, req, ui);
        if (line == 0) {
            QCOMPARE(o.result, LoadOutcome::Loaded);
            QCOMPARE(count(c), 3);
            return;
        }
        QCOMPARE(o.result, LoadOutcome::Failed);
        QVERIFY(o.issue);
        QCOMPARE(QFileInfo(o.issue->file).fileName(), file);
        QCOMPARE(o.issue->line, line);
        // The length message is expected where the server refuses what the embedded database takes
        // or gets past. The row with the statement's own failure has 7 for both and is left out by
        // this condition.
        if (line == serverLine && line != embeddedLine)
            QCOMPARE(o.issue->message,
                     db::driverErrorDescription(db::Backend::PostgreSQL, QStringLiteral("22001")));
        QCOMPARE(count(c), 0);
    }

    // The items are completed from the holdings file before they are stored, so nothing seeks a
    // load's items by policy number any more: an older database's index for it, which every load
    // would fill for each item, is dropped when the schema is brought up to date.
    void olderDatabaseDropsTheLoadPolicyIndex() {
        // Each backend keeps its list of indexes in a catalogue of its own, hence the two queries.
        // On PostgreSQL the search is limited to the current schema, so an index of another schema
        // is not counted.
        auto& c = munkamenet().fo();
        const auto held = [&c] {
            return c
                .scalar(c.backend() == db::Backend::PostgreSQL
                            ? QStringLiteral("SELECT COUNT(*) FROM pg_indexes WHERE schemaname = "
                                             "current_schema() AND indexname = ?")
                            : QStringLiteral(
                                  "SELECT COUNT(*) FROM sqlite_master WHERE type = 'index' AND name = ?"),
                        {QStringLiteral("ix_d_biztjutalek_azon")})
                .toInt();
        };
        c.execute(QStringLiteral(
            "CREATE INDEX IF NOT EXISTS ix_d_biztjutalek_azon ON D_BiztJutalek (betoltesazon, ktvszam)"));
        // Makes sure that the index is there first; without this the 0 after the schema update
        // would prove nothing.
        QCOMPARE(held(), 1);
        db::Schema::ensure(c);
        QCOMPARE(held(), 0);
    }

    // The second window splits a line by its two amount fields when the database's name is exactly
    // "harmulek". The same layout and the same file are loaded three times to show the switch off,
    // on, and the first window.
    void secondWindowAmounts() {
        auto& c = munkamenet().fo();
        auto l = test::tabLayout();
        // Two amount fields, 4 and 5, parted by a semicolon. The first window, which knows a
        // single amount, takes the 4.
        l[QStringLiteral("JutOsszeg")] = QStringLiteral("4;5");
        l[QStringLiteral("Elvalaszto")] = QStringLiteral(";");
        l[QStringLiteral("Elsosor")] = QStringLiteral("-1");
        l[QStringLiteral("NemKellNulla")] = QStringLiteral("N");
        l[QStringLiteral("ErvTol")] = QStringLiteral("-1");
        l[QStringLiteral("ErvIg")] = QStringLiteral("-1");
        l[QStringLiteral("JutTipus")] = QStringLiteral("-1");
        l[QStringLiteral("UzletkotoKod")] = QStringLiteral("-1");
        l[QStringLiteral("Rendszam")] = QStringLiteral("-1");
        l[QStringLiteral("Modozat")] = QStringLiteral("-1");
        test::insertLayout(c, QStringLiteral("EUR"), l);
        // The base has a decimal comma, which the second window reads as 10000.5 and the first as
        // 10000. In the second line the first amount is 0, so an item for it comes only from the
        // second amount.
        const QByteArray text =
            test::cp1250(QStringLiteral("P1;Első Ügyfél;10000,5;10;1000;250\nP2;Második;10000;10;0;250\n"));
        ScriptedPrompter p;
        p.answer(Answer::No);
        load(QStringLiteral("EUR"), {file(QStringLiteral("e1.txt"), text)}, true, {},
             QStringLiteral("Harmulek"));
        // The switch is off ("Harmulek" is not "harmulek"): one item of the first amount, a decimal comma
        // read.
        QCOMPARE(items(c), (QStringList{QStringLiteral("P1|Első Ügyfél|10000.5|10|1000|NULL|NULL||2|||")}));
        c.execute(QStringLiteral("DELETE FROM D_BiztJutalek"));
        p.answer(Answer::No);
        load(QStringLiteral("EUR"), {file(QStringLiteral("e2.txt"), text)}, true, {},
             QStringLiteral("harmulek"));
        // With the switch on, the first amount gives an item of kind 1 on the line's base. The
        // second gives one of kind 2 whose base is the amount itself: 250 and not 10000.5. P2 has
        // 0 as its first amount and gives the second item alone.
        QCOMPARE(items(c), (QStringList{QStringLiteral("P1|Első Ügyfél|10000.5|10|1000|NULL|NULL||1|||"),
                                        QStringLiteral("P1|Első Ügyfél|250|10|250|NULL|NULL||2|||"),
                                        QStringLiteral("P2|Második|250|10|250|NULL|NULL||2|||")}));
        // The first window reads the same layout's amount field 4 and no decimal comma.
        c.execute(QStringLiteral("DELETE FROM D_BiztJutalek"));
        p.answer(Answer::No);
        load(QStringLiteral("EUR"), {file(QStringLiteral("e3.txt"), text)});
        QCOMPARE(items(c), (QStringList{QStringLiteral("P1|Első Ügyfél|10000|10|1000|NULL|NULL||2|||")}));
    }

    // The move comes after the items are stored. The second half shows that its failure does not
    // undo the load.
    void moveIntoTheDaysFolder() {
        auto& c = munkamenet().fo();
        test::insertLayout(c, QStringLiteral("GEN"), test::tabLayout());
        ScriptedPrompter p;
        p.answerAlways(kelvora::Answer::Yes);  // each question on the way answered Yes
        const QString a = file(QStringLiteral("mozgat.txt"), test::cp1250(QString::fromUtf8(kTabStatement)));
        p.answer(Answer::Yes);  // move
        QVERIFY(load(QStringLiteral("GEN"), {a}).moved);
        QVERIFY(!QFile::exists(a));
        QVERIFY(QFile::exists(QDir(loadedStatementsFolder(kToday)).filePath(QStringLiteral("mozgat.txt"))));
        QVERIFY(loadedStatementsFolder(kToday).endsWith(QStringLiteral("JutalekListak/Betoltve_20140805")));

        // The same name again: the items stay stored, the failed move is told as a failed move.
        const QString b = file(QStringLiteral("mozgat.txt"), test::cp1250(QString::fromUtf8(kTabStatement)));
        // The statement was loaded a moment ago, so three questions come: replace, loaded today
        // and move. The first gets No and the others Yes, which stores the three items a second
        // time.
        p.answer(Answer::No);  // keep the earlier items
        p.answer(Answer::Yes);
        const auto o = load(QStringLiteral("GEN"), {b});
        QCOMPARE(o.result, LoadOutcome::Loaded);
        QVERIFY(!o.moved);
        QVERIFY(p.lastText().startsWith(QStringLiteral("A betöltés sikerült, de a fájl áthelyezése nem.")));
        // Three from each load, so the failed move has cost none of them.
        QCOMPARE(count(c), 6);
    }

    void deletionKeepsWhatWasNotCopied() {
        auto& c = munkamenet().fo();
        const QString ins = QStringLiteral(
            "INSERT INTO D_BiztJutalek (ktvszam, fobiztkod, jutosszeg, betoltve) VALUES (?, 'GEN', 1, ?)");
        // A null with the type int, so that the parameter is bound as a number column's null.
        c.execute(ins, {QStringLiteral("null"), QVariant(QMetaType::fromType<int>())});
        c.execute(ins, {QStringLiteral("nulla"), 0});
        c.execute(ins, {QStringLiteral("egy"), 1});
        c.execute(ins, {QStringLiteral("könyvelt"), 3});
        // Month and day are written without leading zeros. The name is short but not unique: 12
        // January and 2 November both give D_BiztJutalek_2014112, which the last part of this test
        // uses.
        QCOMPARE(datedCopyName(QDate(2014, 8, 5)), QStringLiteral("D_BiztJutalek_201485"));
        QCOMPARE(datedCopyName(QDate(2014, 12, 15)), QStringLiteral("D_BiztJutalek_20141215"));

        auto r = deleteNewItems(c);
        QVERIFY(r.error.isEmpty());
        // The states null, 0 and 1 are deleted as new; the posted item stays.
        QCOMPARE(r.deleted, 3);
        QCOMPARE(count(c), 1);

        c.execute(ins, {QStringLiteral("új"), 0});
        r = deleteAllWithCopy(c, QDate(2014, 1, 12));
        QVERIFY2(r.error.isEmpty(), qPrintable(r.error));
        // This deletion takes the posted item as well as the new one, and both must be in the copy
        // before they go.
        QCOMPARE(r.deleted, 2);
        QCOMPARE(count(c), 0);
        QCOMPARE(copied(c, QStringLiteral("D_BiztJutalek_2014112")), 2);
        QCOMPARE(c.scalar(QStringLiteral("SELECT betoltve FROM D_BiztJutalek_copy_item WHERE copy_name = ? "
                                         "AND ktvszam = ?"),
                          {QStringLiteral("D_BiztJutalek_2014112"), QStringLiteral("könyvelt")})
                     .toInt(),
                 3);  // the copy keeps the item's columns
        // 2 November gives the same name: nothing is deleted.
        c.execute(ins, {QStringLiteral("marad"), 0});
        // The copy of that name is in the way. The deletion must stop before it touches an item,
        // as the items would otherwise go without being copied.
        r = deleteAllWithCopy(c, QDate(2014, 11, 2));
        QVERIFY(!r.error.isEmpty());
        QCOMPARE(count(c), 1);
    }

    // Two workstations deleting everything at once: the second waits, finds the first one's copy
    // of the day and deletes nothing; the copy holds every item once.
    void twoWorkstationsDeleteEverything() {
        auto& c = munkamenet().fo();
        // Enough rows for the two deletions to overlap for some time.
        for (int i = 0; i < 500; ++i)
            c.execute(QStringLiteral("INSERT INTO D_BiztJutalek (ktvszam, fobiztkod, jutosszeg) VALUES (?, "
                                     "'GEN', 1)"),
                      {QStringLiteral("T%1").arg(i)});
        const QString connection = test::lastConnectionText();
        DeletionResult results[2];
        auto workstation = [&](int n) {
            return [&, n] {
                db::Connection own;
                own.open(connection);
                results[n] = deleteAllWithCopy(own, kToday);
            };
        };
        QCOMPARE(test::runTogether({workstation(0), workstation(1)}), (QStringList{QString(), QString()}));
        // The workstation without an error was the first, whichever of the two that is. Had both
        // succeeded or both failed, one of the comparisons below would not hold.
        const int second = results[0].error.isEmpty() ? 1 : 0;
        QCOMPARE(results[1 - second].error, QString());
        QCOMPARE(results[1 - second].deleted, 500);
        QCOMPARE(
            results[second].error,
            QStringLiteral("A(z) D_BiztJutalek_201485 másolat már létezik, ezért egy tétel sem törlődött."));
        // The refusal leaves its count at 0, so the two workstations together report each item as
        // deleted once.
        QCOMPARE(results[second].deleted, 0);
        QCOMPARE(count(c), 0);
        QCOMPARE(copied(c, QStringLiteral("D_BiztJutalek_201485")), 500);
    }

    // Three barriers in a row: the right, the confirmation, and the choice between new and all
    // items. Each stops the deletion before the next is reached.
    void deletionAsksAndNeedsItsRight() {
        auto& c = munkamenet().fo();
        c.execute(QStringLiteral(
            "INSERT INTO D_BiztJutalek (ktvszam, fobiztkod, jutosszeg) VALUES ('x', 'GEN', 1)"));
        ScriptedPrompter p;
        int asked = 0;
        // Stands for the window with two buttons. It returns 1, the first button, only when the
        // labels come in the expected order, and -1 otherwise, so exchanged buttons would not pass
        // unseen.
        auto two = [&asked](const QString&, const QString&, const QString& a, const QString& b) {
            ++asked;
            return a == QStringLiteral("csak az újakat") && b == QStringLiteral("mindent") ? 1 : -1;
        };
        // no right among the clerk's, though the session holds it
        munkamenet().JogLista = db::ResultSet({QStringLiteral("JOG")}, {{itemDeletionRight()}});
        // The rights handed in decide. The session's list holds the right at this moment and must
        // not help.
        QVERIFY(!runItemDeletion(c, UserRights(), kToday, QStringLiteral("t"), two));
        QCOMPARE(asked, 0);
        QCOMPARE(count(c), 1);
        const UserRights rights{{itemDeletionRight()}};
        p.answer(Answer::No);
        QVERIFY(!runItemDeletion(c, rights, kToday, QStringLiteral("t"), two));
        QCOMPARE(count(c), 1);
        p.answer(Answer::Yes);
        QVERIFY(runItemDeletion(c, rights, kToday, QStringLiteral("t"), two));
        // Still one after three attempts: neither the missing right nor the No to the confirmation
        // led to the choice.
        QCOMPARE(asked, 1);
        QCOMPARE(count(c), 0);
    }

    void deletionWithoutChoiceAndOfAnEmptyTable() {
        auto& c = munkamenet().fo();
        const UserRights rights{{itemDeletionRight()}};
        c.execute(QStringLiteral(
            "INSERT INTO D_BiztJutalek (ktvszam, fobiztkod, jutosszeg) VALUES ('x', 'GEN', 1)"));
        ScriptedPrompter p;
        p.answerAlways(kelvora::Answer::Yes);  // each question on the way answered Yes
        // Makes a choice window that gives a fixed answer: 0 for closed without a choice, 1 for
        // the new items, 2 for everything.
        auto answer = [](int a) {
            return [a](const QString&, const QString&, const QString&, const QString&) { return a; };
        };
        // Closed without a choice: nothing deleted, the lists are still rebuilt.
        QVERIFY(runItemDeletion(c, rights, kToday, QStringLiteral("t"), answer(0)));
        QCOMPARE(count(c), 1);
        c.execute(QStringLiteral("DELETE FROM D_BiztJutalek"));
        QVERIFY(runItemDeletion(c, rights, kToday, QStringLiteral("t"), answer(2)));
        // The copy exists with no items in it. That is a 0 and not a -1, and it is what blocks the
        // second full deletion of the day.
        QCOMPARE(copied(c, QStringLiteral("D_BiztJutalek_201485")), 0);
        // A second full deletion that day meets the copy: told, nothing rebuilt.
        QVERIFY(!runItemDeletion(c, rights, kToday, QStringLiteral("t"), answer(2)));
        QVERIFY(p.lastText().contains(QStringLiteral("D_BiztJutalek_201485")));
    }

    // The imported sheet is a table whose very name contains the single quotes and the dollar
    // sign, so it has to be written in double quotes in each statement.
    void europaSheetLoad() {
        auto& c = munkamenet().fo();
        QVERIFY(loadEuropaSheet(c, kToday).error.contains(QStringLiteral("'B 340$'")));  // no sheet
        QStringList cols;
        // Seventeen columns: 1 to 3 and 16 to 17 are text, and the twelve between them are
        // numbers. The row builder below relies on this split.
        for (int i = 1; i <= 17; ++i)
            cols << QStringLiteral("c%1 %2").arg(i).arg(
                i <= 3 || i >= 16 ? QStringLiteral("VARCHAR(50)") : QStringLiteral("DOUBLE PRECISION"));
        c.execute(QStringLiteral("CREATE TABLE \"'B 340$'\" (%1)").arg(cols.join(QStringLiteral(", "))));
        // Fills all seventeen columns: a text, the policy number, a text, the twelve numbers and
        // two texts. The list of numbers must have exactly twelve entries to match the seventeen
        // marks.
        auto row = [&](const QString& policy, const QVariantList& numbers) {
            QVariantList v{QStringLiteral("a"), policy, QStringLiteral("b")};
            v << numbers << QStringLiteral("p") << QStringLiteral("q");
            QStringList marks(17, QStringLiteral("?"));
            c.execute(QStringLiteral("INSERT INTO \"'B 340$'\" VALUES (%1)").arg(marks.join(',')), v);
        };
        // Acquisition 10 + 5 + 0 on 200 + 100 + 0; a row of zeros; maintenance on a policy without contract.
        row(QStringLiteral("EU-1"), {200, 10, 100, 5, 0, 0, 0, 0, 0, 0, 0, 0});
        row(QStringLiteral("EU-2"), {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
        // The bases and amounts come in pairs, the first six numbers for acquisition and the last
        // six for maintenance. Here 3 and -1 give kind 2 and -33.333... percent, which is stored
        // rounded downward as -33.34.
        row(QStringLiteral("EU-3"), {0, 0, 0, 0, 0, 0, 3, -1, 0, 0, 0, 0});
        c.execute(QStringLiteral("INSERT INTO szerzek (KTVSZAM, EDIJ, KEZDET) VALUES ('EU-1', 36500, ?)"),
                  {QDate(2014, 1, 1)});
        // Run twice to show that a load replaces the rows of the one before: three rows after both
        // runs and not six.
        for (int run = 0; run < 2; ++run) {
            const auto o = loadEuropaSheet(c, kToday);
            QVERIFY2(o.error.isEmpty(), qPrintable(o.error));
            QCOMPARE(o.rows, 3);
        }
        const auto rs =
            c.query(QStringLiteral("SELECT oszlop2, oszlop16, juttipus, jutszazal, jutosszeg, jutalap, "
                                   "ervtol, ervig FROM EuropaJut ORDER BY oszlop2"));
        QStringList got;
        for (int i = 0; i < rs.recordCount(); ++i) {
            QStringList f;
            // The first six columns are texts and amounts, printed as they come with nulls marked;
            // the two dates after them go through date().
            for (int k = 0; k < 6; ++k)
                f << (rs.at(i, k).isNull() ? QStringLiteral("NULL") : rs.at(i, k).toString());
            f << date(rs.at(i, 6)) << date(rs.at(i, 7));
            got << f.join(QLatin1Char('|'));
        }
        // 300 of an annual 36500 covers 3 days from the contract's start; without a contract, today.
        QCOMPARE(got, (QStringList{"EU-1|p|1|5|15|300|2014.01.01|2014.01.04",
                                   "EU-2|p|NULL|NULL|NULL|NULL|NULL|NULL",
                                   "EU-3|p|2|-33.34|-1|3|2014.08.05|2014.08.05"}));
    }

    // Two workstations load the sheet at once: the second waits, then replaces the first one's rows.
    void twoWorkstationsLoadTheEuropaSheet() {
        auto& c = munkamenet().fo();
        QStringList cols;
        // All columns are text here and hold "1", since this test is about the number of rows and
        // not about their amounts.
        for (int i = 1; i <= 17; ++i) cols << QStringLiteral("c%1 VARCHAR(50)").arg(i);
        c.execute(QStringLiteral("CREATE TABLE \"'B 340$'\" (%1)").arg(cols.join(QStringLiteral(", "))));
        QStringList marks(17, QStringLiteral("?"));
        for (int r = 0; r < 400; ++r) {
            QVariantList v{QStringLiteral("a"), QStringLiteral("EU-%1").arg(r)};
            // Two values stand before the loop and it adds those for columns 3 to 17, which makes
            // the seventeen the statement has marks for.
            for (int k = 3; k <= 17; ++k) v << QStringLiteral("1");
            c.execute(QStringLiteral("INSERT INTO \"'B 340$'\" VALUES (%1)").arg(marks.join(',')), v);
        }
        // A row from before both loads; it has to disappear as well, or the count would be 401.
        c.execute(QStringLiteral("INSERT INTO EuropaJut (oszlop2) VALUES ('régi')"));
        const QString connection = test::lastConnectionText();
        QString errors[2];
        auto workstation = [&](int n) {
            return [&, n] {
                db::Connection own;
                own.open(connection);
                errors[n] = loadEuropaSheet(own, kToday).error;
            };
        };
        QCOMPARE(test::runTogether({workstation(0), workstation(1)}), (QStringList{QString(), QString()}));
        QCOMPARE(errors[0], QString());
        QCOMPARE(errors[1], QString());
        QCOMPARE(c.scalar(QStringLiteral("SELECT COUNT(*) FROM EuropaJut")).toInt(), 400);
        // The plain count rules out lost and left-over rows, and the count of different policies
        // rules out that some came twice while others are missing.
        QCOMPARE(c.scalar(QStringLiteral("SELECT COUNT(DISTINCT oszlop2) FROM EuropaJut")).toInt(), 400);
    }

    void insurerOperations() {
        auto& c = munkamenet().fo();
        ScriptedPrompter p;
        // A standing Yes with one No queued before it: the first question gets the No, and the
        // calls further down are answered with Yes.
        p.answerAlways(kelvora::Answer::Yes);  // each question on the way answered Yes
        p.answer(Answer::No);
        runInsurerListLoad(c, QStringLiteral("AXA"), QStringLiteral("AXA Biztosító"), QStringLiteral("t"));
        // The single text shows that after the No nothing was run and nothing more was said.
        QCOMPARE(
            p.texts(),
            QStringList{QStringLiteral("Indulhat a AXA Biztosító jutaléklistájának adatbázisba betöltése?")});
        // Among codes without a list are "axa" in small letters and the empty one, so the code is
        // compared exactly as it is written.
        for (const char* code : {"GEN", "EUR", "AHB", "axa", ""}) {
            p.clear();
            runInsurerListLoad(c, QString::fromUtf8(code), QStringLiteral("x"), QStringLiteral("t"));
            QCOMPARE(p.lastText(), QStringLiteral("Ennek a biztosítónak nincs jutaléklistája."));
        }
        QCOMPARE(insurerListProcedure(QStringLiteral("AXA")), QStringLiteral("D_UniqaJutHozzáad"));
        // The installation has no body for the insurers' procedures here: the failure is told.
        p.clear();
        runInsurerListLoad(c, QStringLiteral("AXA"), QStringLiteral("AXA"), QStringLiteral("t"));
        QVERIFY(p.lastText().startsWith(QStringLiteral("A betöltés közben a következő hiba lépett fel: ")));
        // Gives back the error text instead of showing it, so a non-empty result is the failure;
        // runAhbCommissionUpdate is the one that tells the user.
        QVERIFY(!runAhbGeneraliUpdate(c).isEmpty());
        p.clear();
        runAhbCommissionUpdate(c, QStringLiteral("t"));
        QVERIFY(p.lastText().startsWith(QStringLiteral("A betöltés közben a következő hiba lépett fel: ")));
    }

    void layoutStore() {
        auto& c = munkamenet().fo();
        auto l = test::tabLayout();
        l[QStringLiteral("MunkalapNev")] = QVariant();
        test::insertLayout(c, QStringLiteral("GEN"), l);
        const auto row = readLayout(c, QStringLiteral("GEN"));
        QVERIFY(row);
        // The layout as the editor shows it, a list of texts with fixed positions: 9 is the
        // insurer's code, 13 the sheet name, 14 the separator and 15 the first line. Adding a
        // field in between would shift all of these.
        auto texts = layoutTexts(row->record);
        QCOMPARE(texts[13], QString());  // a null shows empty
        QCOMPARE(texts[14], QStringLiteral("tab"));
        QVERIFY(!readLayout(c, QStringLiteral("AXA")));
        // The blanks must survive the way to the database and back; the editor neither trims nor
        // checks what was typed.
        texts[15] = QStringLiteral(" 2 ");  // stored as typed
        QVERIFY(saveLayout(c, QStringLiteral("GEN"), texts));
        QCOMPARE(c.scalar(QStringLiteral("SELECT Elsosor FROM D_BiztJutalek_Param WHERE FoBiztKod = 'GEN'"))
                     .toString(),
                 QStringLiteral(" 2 "));
        // This compares the shown text only: toString() gives an empty text for a null and for a
        // stored empty text alike.
        QCOMPARE(
            c.scalar(QStringLiteral("SELECT MunkalapNev FROM D_BiztJutalek_Param WHERE FoBiztKod = 'GEN'"))
                .toString(),
            QString());
        // Saving changes an existing row and does not create one, so an unknown insurer gives
        // false.
        QVERIFY(!saveLayout(c, QStringLiteral("AXA"), texts));  // no row, nothing stored
        texts[kLayoutKeyIndex] = QStringLiteral("GEX");         // a new key moves the layout
        // The row is found by the old code and gets the new one with the rest of the texts, so
        // afterwards nothing is left under GEN.
        QVERIFY(saveLayout(c, QStringLiteral("GEN"), texts));
        QVERIFY(!readLayout(c, QStringLiteral("GEN")));
        QVERIFY(readLayout(c, QStringLiteral("GEX")));
        const auto fetched = fetchLayout(c, QStringLiteral("GEX"));
        QVERIFY(fetched);
        QCOMPARE((*fetched)[9], QStringLiteral("GEX"));
    }
};

}  // namespace tst_statementload

// Runs without a graphical application object, so the tests need no display. The test class is
// declared in this source file, so the meta-object code generated for its slots has to be included
// after it.
QTEST_GUILESS_MAIN(tst_statementload::TstStatementLoad)
#include "tst_statementload.moc"
