// The premium arrears on both backends: the load of a delimited list and of a workbook read by its
// headings (policy numbers, amounts, paid-up dates, skipped lines, separators), a bad line leaving
// the items as they were, the refusals, the reporting deadline, the list with its filters, the
// handling, the deletion of a wrongly loaded list, D_InterLista, and a bounded fuzz of the loader.
#include "db/procedures.h"
#include "imports/issue.h"
#include "insurerlists/arrearsitems.h"
#include "insurerlists/arrearsload.h"
#include "insurerlistsfixture.h"
#include "together.h"
#include "workbookwriter.h"

#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

using namespace kelvora;
using namespace kelvora::insurerlists;

namespace {

// Read once at start-up, so the deadlines the tests build and the load day checked in items() rest
// on the same date.
const QDate kToday = QDate::currentDate();

// Plays the user for the loader: the test sets file, sheet and again beforehand, the loader asks,
// and messages and questions keep what was shown, in order, for the test to compare afterwards.
class ScriptedArrearsUi final : public ArrearsLoadUi {
  public:
    QString file;
    QString sheet;
    QStringList messages;
    QStringList questions;
    bool again = true;  // the answer to the question whether to load a list again
    std::optional<QString> chooseFile(const QString&) override {
        // An empty path stands for a cancelled dialog; the loader then ends with Cancelled and
        // shows no message.
        if (file.isEmpty()) return std::nullopt;
        return file;
    }
    QString chooseSheet(const QStringList&) override { return sheet; }
    void message(const QString& text, Icon) override { messages << text; }
    bool askYesNo(const QString& text) override {
        questions << text;
        return again;
    }
    void progress(qint64) override {}
    void setProgressVisible(bool) override {}
};

// Stores one insurer's load profile. The values must come in the order of arrearsProfileColumns()
// and number exactly 14, one for each placeholder, or the INSERT does not match its parameters.
void profile(db::Connection& c, const QString& code, const QStringList& values) {
    QStringList marks;
    for (int i = 0; i < 14; ++i) marks << QStringLiteral("?");
    QVariantList params;
    for (const QString& v : values) params << v;
    // Slot 10 holds the insurer code and is overwritten here, so that textProfile(), which carries
    // "TA" in that slot, can serve for "TB" too.
    params[10] = code;
    c.execute(QStringLiteral("INSERT INTO D_intervencio_param (%1) VALUES (%2)")
                  .arg(arrearsProfileColumns().join(','), marks.join(',')),
              params);
}

// The items as "KtvSzam|EDij|DijFizetveIg|NemFizNapok|DijHatralek|SzerzNeve|status|FoBiztKod".
QStringList items(db::Connection& c) {
    // Ordered by id so that the expected lists can be written in the order in which the items were
    // stored.
    const auto rs = c.query(
        "SELECT KtvSzam, EDij, DijFizetveIg, NemFizNapok, DijHatralek, SzerzNeve, ElintezesStatusz, "
        "FoBiztKod, "
        "Betoltve, BeszamolasiHI FROM d_intervencio ORDER BY id");
    QStringList out;
    for (const auto& r : rs.rows()) {
        QStringList f;
        for (int i = 0; i < 8; ++i)
            f << (r.value(i).isNull() ? QStringLiteral("NULL") : r.value(i).toString());
        if (r.value(2).isValid() && !r.value(2).isNull()) f[2] = r.value(2).toDate().toString("yyyy.MM.dd");
        // Numbers go through double so that the text does not depend on the column type a backend
        // returns. QString::number keeps six significant digits: 12345 and 1200.5 come out whole,
        // a seven-digit amount would turn into exponent form.
        if (!r.value(1).isNull()) f[1] = QString::number(r.value(1).toDouble());
        if (!r.value(4).isNull()) f[4] = QString::number(r.value(4).toDouble());
        out << f.join('|');
        // A wrong load day adds an extra element, which makes the comparison with the expected
        // list fail without every expected text having to contain today's date.
        if (r.value(8).toDate() != kToday) out << QStringLiteral("wrong load day");
    }
    return out;
}

}  // namespace

// Every test function runs once for each backend row, and init() gives each of these runs a fresh
// database, so no test may count on profiles or items of another. Only the temporary folder is
// shared, which is why the list files have different names.
class TestArrears : public QObject {
    Q_OBJECT
    QTemporaryDir dir;

    QString file(const QString& name, const QString& text) {
        const QString path = dir.filePath(name);
        test::writeAnsiFile(path, text);
        return path;
    }
    // Loads a list with a valid deadline. Without a given window the messages are dropped and the
    // repeat question is answered Yes, so a second load of the same list goes through.
    ArrearsLoadOutcome load(const QString& path, const QString& insurer = QStringLiteral("TA"),
                            ScriptedArrearsUi* given = nullptr) {
        ScriptedArrearsUi own;
        ScriptedArrearsUi& ui = given ? *given : own;
        // The path is also left in the caller's window object, so a later load can name the same
        // list as ui.file.
        ui.file = path;
        ArrearsLoadRequest r;
        r.insurerCode = insurer;
        // Twenty days ahead lies inside the accepted range of 5 to 30 days, so the deadline is
        // never the reason for a refusal here.
        r.deadlineText = kToday.addDays(20).toString("yyyy.MM.dd");
        return loadArrearsList(munkamenet().fo(), r, ui);
    }
    static QStringList textProfile(const QString& separator) {
        // The digits are zero-based field positions: slots 0 to 5 point to the first six fields of
        // a line and slot 9 to the seventh, the telephone. A line must therefore have seven
        // fields, which is why the test lines end in a separator even when the telephone is empty.
        // Slot 11 is the file type and slot 12 the separator.
        return {"0", "1", "2", "3", "4", "5", "", "", "", "6", "TA", "txt", separator, "0"};
    }

  private slots:
    void initTestCase_data() { test::addBackendRows(); }
    void initTestCase() {
        QVERIFY(dir.isValid());
        test::registerInsurerListModules();
    }
    void init() { test::insurerListSession(); }

    void policyNumbersAndDeadlines() {
        // The AHB prefix and the blanks go, and so do square brackets; the prefix is matched by
        // case, so "ahb123" stays as it is.
        QCOMPARE(arrearsPolicyNumber("AHB 1234 567"), QString("1234567"));
        QCOMPARE(arrearsPolicyNumber("[12345]"), QString("12345"));
        QCOMPARE(arrearsPolicyNumber("ahb123"), QString("ahb123"));
        // A fixed day serves as today, so the limits are tested apart from the real date. Both
        // ends are allowed: 5 and 30 days pass, 4 and 31 are refused.
        const QDate t(2014, 6, 15);
        QVERIFY(!deadlineProblem(t.addDays(5), t));
        QVERIFY(!deadlineProblem(t.addDays(30), t));
        QCOMPARE(
            *deadlineProblem(t.addDays(4), t),
            QString(
                "A beszámolási határidőnek a mai naphoz képest legalább 5 nappal későbbinek kell lenni!"));
        QCOMPARE(*deadlineProblem(t.addDays(31), t),
                 QString("A beszámolási idő nem lehet 30 napnál későbbi!"));
        QVERIFY(deadlineProblem(t, t));
        // The number of parameters is pinned because longLists() reads the insurer code from a
        // procedure call by its position.
        QCOMPARE(arrearsInsertParameters().size(), 17);
    }

    void loadsADelimitedList() {
        db::Connection& c = munkamenet().fo();
        profile(c, "TA", textProfile("tab"));
        ScriptedArrearsUi ui;
        // Of the seven lines four become items: the heading, the blank line and the "Mindösszesen"
        // total are skipped, while the last line is kept although its policy number is empty. The
        // dates come in three forms, one with a time that is dropped, and "Nincs adat" gives NULL.
        const auto o = load(file("a.txt",
                                 "Kötvény\tDíj\tRendezve\tNap\tHátralék\tNév\tTelefon\n"
                                 "AHB 1234 567\t12 345,67\t2014-05-31\t30\t12,50\tKiss Anna\t+36 1\n"
                                 "\n"
                                 "Mindösszesen\t1\t\t\t1\t\t\n"
                                 "[12345]\tabc\t2014.05.31 10:00\t10\t1234,60\t\"Nagy\"\t\n"
                                 "ahb123\t1\t20140531\t5\t0\tX\tY\n"
                                 "\t1\tNincs adat\t1\t1\t\t\n"),
                            "TA", &ui);
        QCOMPARE(o.result, ArrearsLoadOutcome::Loaded);
        QCOMPARE(ui.messages, QStringList{"Betöltés vége!"});
        // Amounts lose their fraction and are not rounded: 12 345,67 becomes 12345 and 1234,60
        // becomes 1234. A premium that is no number ("abc") becomes 0 and does not stop the load,
        // unlike such an arrears amount. Quotation marks stay part of the name.
        QCOMPARE(items(c), (QStringList{"1234567|12345|2014.05.31|30|12|Kiss Anna|0|TA",
                                        "12345|0|2014.05.31|10|1234|\"Nagy\"|0|TA",
                                        "ahb123|1|2014.05.31|5|0|X|0|TA", "|1|NULL|1|1||0|TA"}));
        // The deadline is not in the file; it comes from the request and is written to the items.
        QCOMPARE(c.scalar("SELECT BeszamolasiHI FROM d_intervencio WHERE KtvSzam = 'ahb123'").toDate(),
                 kToday.addDays(20));
        // the same list again: asked first; No leaves the items as they were, Yes gives every item twice
        ScriptedArrearsUi no;
        no.again = false;
        QCOMPARE(load(ui.file, "TA", &no).result, ArrearsLoadOutcome::AlreadyLoaded);
        QCOMPARE(no.questions, QStringList{arrearsLoadedTodayQuestion()});
        QCOMPARE(c.scalar("SELECT COUNT(*) FROM d_intervencio").toInt(), 4);
        ScriptedArrearsUi yes;
        QCOMPARE(load(ui.file, "TA", &yes).result, ArrearsLoadOutcome::Loaded);
        QCOMPARE(yes.questions, QStringList{arrearsLoadedTodayQuestion()});
        QCOMPARE(c.scalar("SELECT COUNT(*) FROM d_intervencio").toInt(), 8);
        // another insurer's items do not count as loaded
        profile(c, "TB", textProfile("tab"));
        ScriptedArrearsUi other;
        QCOMPARE(load(ui.file, "TB", &other).result, ArrearsLoadOutcome::Loaded);
        QVERIFY(other.questions.isEmpty());
    }

    // A long list: a bad line near its end leaves nothing; the good list stores every line; a
    // replaced procedure body is still called once per line with the line's values.
    void longLists() {
        db::Connection& c = munkamenet().fo();
        c.execute("DELETE FROM d_intervencio");
        profile(c, "TA", textProfile("tab"));
        QString good = "fej\n", bad = "fej\n";
        for (int i = 1; i <= 4500; ++i) {
            const QString line =
                QStringLiteral("%1\t%2\t2014.05.31\t%3\t%2,40\tNév %1\t\n").arg(i).arg(i % 7 + 1).arg(i % 30);
            good += line;
            bad += i == 4400 ? QStringLiteral("%1\t1\t\t1\tn.a.\tB\t\n").arg(i) : line;
        }
        QCOMPARE(load(file("long-bad.txt", bad)).result, ArrearsLoadOutcome::Failed);
        // The 4399 good lines before the bad one must be gone as well, so the load has to be
        // undone as a whole.
        QCOMPARE(c.scalar("SELECT COUNT(*) FROM d_intervencio").toInt(), 0);
        QCOMPARE(load(file("long.txt", good)).result, ArrearsLoadOutcome::Loaded);
        QCOMPARE(c.scalar("SELECT COUNT(*) FROM d_intervencio").toInt(), 4500);
        double sum = 0;
        // The loader drops the ",40" of each arrears amount, so the sum is that of the whole
        // parts: 642 full rounds of 28 and a rest of 27, 18003 in all. With the fractions it would
        // be 19803.
        for (int i = 1; i <= 4500; ++i) sum += i % 7 + 1;
        QCOMPARE(c.scalar("SELECT SUM(DijHatralek) FROM d_intervencio").toDouble(), sum);
        QCOMPARE(
            c.scalar("SELECT COUNT(*) FROM d_intervencio WHERE DijFizetveIg = ? AND SzerzNeve = 'Név 4500' "
                     "AND KtvSzam = '4500'",
                     {QDate(2014, 5, 31)})
                .toInt(),
            1);
        int calls = 0;
        QVariantList last;
        db::ProcedureBody own;
        // The replacement counts the calls and passes them on to the body it replaced. That body
        // is known only after replaceBody returns, so "own" has to be captured by reference; a
        // copy would still be empty.
        own = db::Procedures::replaceBody("d_intervencio_insert", [&](db::Connection& conn, QVariantList& a) {
            ++calls;
            last = a;
            return own(conn, a);
        });
        const auto o = load(file("long.txt", good));
        // Put back before the checks: a failing QCOMPARE leaves the function at once, and the
        // replacement, which refers to local variables, would stay registered for the tests that
        // follow.
        db::Procedures::replaceBody("d_intervencio_insert", own);
        QCOMPARE(o.result, ArrearsLoadOutcome::Loaded);
        QCOMPARE(calls, 4500);
        // The last call carries the last line of the file: the policy number is the first
        // parameter, the insurer code the sixteenth.
        QCOMPARE(last.value(0).toString(), QString("4500"));
        QCOMPARE(last.value(15).toString(), QString("TA"));
        // The list was already loaded above, and the default window answers Yes to the question,
        // so the 4500 items are there twice.
        QCOMPARE(c.scalar("SELECT COUNT(*) FROM d_intervencio").toInt(), 9000);
    }

    void separatorsAndBadLines() {
        db::Connection& c = munkamenet().fo();
        // The two profiles differ only in the case of the separator: "TAB" for TA, "tab" for TB,
        // where it means the tab character.
        profile(c, "TA", textProfile("TAB"));
        profile(c, "TB", textProfile("tab"));
        // an upper-case TAB is those three letters
        QCOMPARE(load(file("b.txt", "fej\n7TAB1TAB2014.01.01TAB3TAB4TABNév\tx\n")).result,
                 ArrearsLoadOutcome::Failed);
        // With one more TAB the line has its seventh field and loads.
        QCOMPARE(load(file("c.txt", "fej\n7TAB1TAB2014.01.01TAB3TAB4TABNévTABtel\n")).result,
                 ArrearsLoadOutcome::Loaded);
        QCOMPARE(items(c), QStringList{"7|1|2014.01.01|3|4|Név|0|TA"});
        // an arrears amount that is no number stops the load; nothing of it stays
        ScriptedArrearsUi ui;
        // The first item line is good and the second is not, so this also shows that the item with
        // number 8 is taken back.
        QCOMPARE(load(file("d.txt", "fej\n8\t1\t\t1\t5\tA\t\n9\t1\t\t1\tn.a.\tB\t\n"), "TB", &ui).result,
                 ArrearsLoadOutcome::Failed);
        QCOMPARE(ui.messages.size(), 1);
        QCOMPARE(ui.messages[0].section('\n', 0, 1),
                 QString("A díjhátralék mezőben szereplő érték nem szám!\nA betöltés nem folytatódik!"));
        QCOMPARE(ui.messages[0].section('\n', 2), imports::fileLineText(dir.filePath("d.txt"), 3));
        // a line shorter than a pointer: the general message
        ScriptedArrearsUi shortLine;
        // The last line has two fields only, so already the date's position 2 points past its end.
        QCOMPARE(load(file("e.txt", "fej\n8\t1\t\t1\t5\tA\t\n9\t1\n"), "TB", &shortLine).result,
                 ArrearsLoadOutcome::Failed);
        QVERIFY(shortLine.messages.last().startsWith("Hiba történt a lista betöltése közben!\n"));
        // Only the TA item from the successful load is left; neither failed TB load added
        // anything.
        QCOMPARE(items(c), QStringList{"7|1|2014.01.01|3|4|Név|0|TA"});
    }

    // A blank as the thousands separator of an arrears amount; a premium beyond the number range
    // stops the load naming the file and its line.
    void blankThousandsAndOverflows() {
        db::Connection& c = munkamenet().fo();
        profile(c, "TB", textProfile("tab"));
        // "1 234" is read as 1234 and "12 345,60" as 12345, so a blank inside the amount does not
        // make it a non-number. The empty date field gives NULL.
        QCOMPARE(load(file("g.txt", "fej\n1\t1\t\t1\t1 234\tA\t\n2\t1\t\t1\t12 345,60\tB\t\n"), "TB").result,
                 ArrearsLoadOutcome::Loaded);
        QCOMPARE(items(c), (QStringList{"1|1|NULL|1|1234|A|0|TB", "2|1|NULL|1|12345|B|0|TB"}));
        ScriptedArrearsUi ui;
        // 1e400 is beyond the range of a double, whose largest value is about 1.8e308. Unlike
        // "abc", which is taken as 0, it stops the load, and the good line before it is not kept
        // either.
        QCOMPARE(load(file("h.txt", "fej\n3\t1\t\t1\t5\tC\t\n4\t1e400\t\t1\t5\tD\t\n"), "TB", &ui).result,
                 ArrearsLoadOutcome::Failed);
        QCOMPARE(ui.messages.size(), 1);
        QCOMPARE(ui.messages[0], QString("Hiba történt a lista betöltése közben!\nTúlcsordulás\n") +
                                     imports::fileLineText(dir.filePath("h.txt"), 3));
        QCOMPARE(c.scalar("SELECT COUNT(*) FROM d_intervencio").toInt(), 2);
    }

    void refusals() {
        db::Connection& c = munkamenet().fo();
        ScriptedArrearsUi ui;
        // Cancelling the dialog is no error: it has its own result and leaves no message.
        QCOMPARE(load(QString(), "TA", &ui).result, ArrearsLoadOutcome::Cancelled);
        QVERIFY(ui.messages.isEmpty());
        const QString any = file("f.txt", "fej\n1\t1\t\t1\t1\t\t\n");
        QCOMPARE(load(any, QString(), &ui).result, ArrearsLoadOutcome::Refused);
        QCOMPARE(ui.messages.last(), QString("Nincs kiválasztva biztosító!"));
        // The database is fresh and no profile has been stored yet, so TA is refused for lack of
        // one.
        QCOMPARE(load(any, "TA", &ui).result, ArrearsLoadOutcome::Refused);
        QCOMPARE(ui.messages.last(), QString("A biztosítónak nincs betöltési paramétere!"));
        QStringList odd = textProfile("tab");
        // Slot 11 is the file type; a type the loader does not know is refused before anything is
        // stored.
        odd[11] = "pdf";
        profile(c, "TA", odd);
        QCOMPARE(load(any, "TA", &ui).result, ArrearsLoadOutcome::Refused);
        QVERIFY(ui.messages.last().startsWith("Ismeretlen fájltípus"));
        profile(c, "TB", textProfile("tab"));
        // The request is built by hand because load() sets a valid deadline of its own.
        ArrearsLoadRequest r;
        r.insurerCode = "TB";
        r.deadlineText = kToday.addDays(31).toString("yyyy.MM.dd");
        ui.file = any;
        QCOMPARE(loadArrearsList(c, r, ui).result, ArrearsLoadOutcome::Refused);
        QCOMPARE(ui.messages.last(), QString("A beszámolási idő nem lehet 30 napnál későbbi!"));
        QCOMPARE(c.scalar("SELECT COUNT(*) FROM d_intervencio").toInt(), 0);
    }

    void loadsAWorkbookByHeadings() {
        db::Connection& c = munkamenet().fo();
        // For a workbook the profile holds heading texts in place of field positions. The sheet
        // has its columns in another order, so the values can only arrive by heading; fields with
        // an empty heading, here the date and the days, are stored as NULL.
        profile(c, "TA",
                {"Kötvényszám", "Díj", "", "", "Hátralék", "Név", "", "", "", "", "TA", "xls_sp", "", "0"});
        const QString path = dir.filePath("g.xlsx");
        // Two of the four rows become items; the one with policy number "0" and the one without a
        // number do not. Unlike in a delimited list, the premium keeps its fraction, and amounts
        // that are text ("sok", "kevés") become NULL and do not stop the load.
        QVERIFY(test::writeXlsx(path, {{"Lap1",
                                        {{"Név", "Kötvényszám", "Díj", "Hátralék"},
                                         {"első sor", "0", 1, 1},
                                         {"Kiss", "AHB 55", 1200.5, 300},
                                         {"Üres", QVariant(), 1, 1},
                                         {"Szöveg", "56", "sok", "kevés"}}}}));
        QCOMPARE(load(path).result, ArrearsLoadOutcome::Loaded);
        QCOMPARE(items(c),
                 (QStringList{"55|1200.5|NULL|NULL|300|Kiss|0|TA", "56|NULL|NULL|NULL|NULL|Szöveg|0|TA"}));
        // a heading the sheet lacks stops the load
        c.execute("UPDATE D_intervencio_param SET EDij = 'Nincs ilyen'");
        ScriptedArrearsUi ui;
        QCOMPARE(load(path, "TA", &ui).result, ArrearsLoadOutcome::Failed);
        // The two items of the first load are still there and the failed one added none.
        QCOMPARE(c.scalar("SELECT COUNT(*) FROM d_intervencio").toInt(), 2);
    }

    void listHandlingAndDeletion() {
        db::Connection& c = munkamenet().fo();
        c.execute(
            "INSERT INTO Uzkot (UKKOD, \"ÜkKódRégi\", UKNEV) VALUES (5, 'U5', 'Ügynök Öt'), (6, 'U6', "
            "'Ügynök Hat')");
        c.execute("INSERT INTO Ugyfel (UGKOD, UGNEV, UGRTEL) VALUES (1, 'Kiss Anna', '30')");
        c.execute("INSERT INTO Szerzek (KTVSZAM, SZERZODO, UZKOTO1) VALUES ('1234567', 1, 5)");
        const QString later = kToday.addDays(10).toString("yyyy.MM.dd");
        // Stores an item through the insert procedure directly, past the loader, so the policy
        // number keeps its AHB prefix and status and deadline can be chosen freely.
        auto add = [&](const QString& number, const QString& insurer, const QDate& deadline, int status) {
            db::Procedures::callNamed(c, "d_intervencio_insert",
                                      {{"@KtvSzam", number},
                                       {"@DijHatralek", 100},
                                       {"@Betoltve", kToday},
                                       {"@ElintezesStatusz", status},
                                       {"@FoBiztKod_rsz", insurer},
                                       {"@BeszamolasiHI", deadline}});
        };
        // Stored with the prefix, while the contract above is 1234567: the list has to find the
        // contract in spite of it.
        add("AHB1234567", "TA", kToday.addDays(10), 0);
        add("B", "TA", kToday, 0);  // today's deadline has passed for the standard list
        add("C", "TB", kToday.addDays(10), 1);
        ArrearsFilter f;
        f.status = 0;
        auto numbers = [&](const ArrearsFilter& filter) {
            QStringList out;
            for (const auto& r : arrearsList(c, filter).rows()) out << r.value(0).toString();
            return out;
        };
        // B is left out for its deadline and C for its status 1.
        QCOMPARE(numbers(f), QStringList{"AHB1234567"});
        const auto first = arrearsList(c, f);
        QCOMPARE(first.value("ktvszam").toString(), QString("1234567"));
        QCOMPARE(first.value("szerzneve").toString(), QString("Kiss Anna"));
        QCOMPARE(first.value("kintezonev").toString(), QString("Ügynök Öt"));  // no handler: the first agent
        f.passedToo = true;
        QCOMPARE(numbers(f), (QStringList{"AHB1234567", "B"}));
        // Status -1 lifts the status condition. The agent then selects by the contract: only the
        // first item has one, and its first agent is 5.
        f.status = -1;
        f.agent = 5;
        QCOMPARE(numbers(f), QStringList{"AHB1234567"});
        ArrearsFilter button;
        // With the filter button the date range decides: B, due today, is listed without passedToo
        // being set, and C drops out as another insurer's item.
        button.filterButton = true;
        button.deadlineFrom = kToday;
        button.insurerCode = "TA";
        QCOMPARE(numbers(button), (QStringList{"AHB1234567", "B"}));
        QCOMPARE(arrearsListLimit(false), 100);
        QCOMPARE(arrearsListLimit(true), 300);

        // the handling: each refusal in order, then the store
        db::Versioned<Handling> v{{first.value("id"), QVariant(), QString(), -1}, db::rowVersionOf(first)};
        // A reference into the versioned record, so each field filled in below reaches
        // storeHandling together with the row version read from the list.
        Handling& h = v.record;
        // One missing value is reported at a time, in the order date, agent, status; a status of
        // -1 counts as not given. An empty result means that the handling was stored.
        QCOMPARE(*storeHandling(c, v), QString("Dátum nincs megadva!"));
        h.date = later;
        QCOMPARE(*storeHandling(c, v), QString("Elintéző nincs megadva!"));
        h.agent = 6;
        QCOMPARE(*storeHandling(c, v), QString("Státusz nincs megadva!"));
        h.status = 3;
        QVERIFY(!storeHandling(c, v));
        const auto handled = arrearsList(c, ArrearsFilter{3, true});
        // Once a handler is stored, his name takes the place of the contract's first agent: 6
        // instead of 5.
        QCOMPARE(handled.value("kintezonev").toString(), QString("Ügynök Hat"));
        QCOMPARE(handled.value("elintezesdatum").toDate(), kToday.addDays(10));

        // D_InterLista: the unhandled items; one contract's items by its policy number
        QCOMPARE(db::Procedures::call(c, "D_InterLista", {0, -1}).recordCount(), 1);
        // The contract's key is given by the database at the INSERT, so it is read back.
        const int key =
            c.scalar(QStringLiteral("SELECT %1 FROM Szerzek").arg(db::Schema::quoteIdent("Szerződéssorszám")))
                .toInt();
        // Here -1 stands for any status, so the handled item is found too, again through a policy
        // number that differs by the prefix.
        const auto ofContract = db::Procedures::call(c, "D_InterLista", {-1, key});
        QCOMPARE(ofContract.recordCount(), 1);
        QCOMPARE(ofContract.value("bktv").toString(), QString("AHB1234567"));
        QCOMPARE(ofContract.value("elintezesstatusz").toInt(), 3);

        // deleting a wrongly loaded list: the insurer's status-0 items only
        QCOMPARE(deletableItems(c, "TA"), 1);
        QCOMPARE(deleteLoadedItems(c, "TA"), 1);
        QCOMPARE(c.scalar("SELECT COUNT(*) FROM d_intervencio").toInt(), 2);
    }

    // Two workstations load the same list at once: the second waits for the first, then is told
    // that the list is loaded already; every item is there once.
    void twoWorkstationsLoadOneList() {
        db::Connection& c = munkamenet().fo();
        profile(c, "TA", textProfile("tab"));
        QString text = "fej\n";
        for (int i = 1; i <= 3000; ++i) text += QStringLiteral("K%1\t1\t2014.05.31\t3\t4\tNév\t\n").arg(i);
        const QString path = file("together.txt", text);
        const QString connection = test::lastConnectionText();
        ScriptedArrearsUi uis[2];
        ArrearsLoadOutcome outcomes[2];
        // Returns the work of one side. The number is captured by value because the returned
        // function outlives this call; the results go to separate array elements, so the two sides
        // never write to the same one.
        auto workstation = [&](int n) {
            return [&, n] {
                // Each side opens its own connection to the same database, as two separate
                // programs would; sharing the session's connection would not test the waiting.
                db::Connection own;
                own.open(connection);
                uis[n].file = path;
                // The side that comes second answers No and ends with AlreadyLoaded; a Yes would
                // store the list again and give 6000 items.
                uis[n].again = false;
                ArrearsLoadRequest r;
                r.insurerCode = "TA";
                r.deadlineText = kToday.addDays(20).toString("yyyy.MM.dd");
                outcomes[n] = loadArrearsList(own, r, uis[n]);
            };
        };
        QCOMPARE(test::runTogether({workstation(0), workstation(1)}), (QStringList{QString(), QString()}));
        // Either side may win, so the loser is worked out from the results and the checks do not
        // depend on the order.
        const int second = outcomes[0].result == ArrearsLoadOutcome::Loaded ? 1 : 0;
        QCOMPARE(outcomes[1 - second].result, ArrearsLoadOutcome::Loaded);
        QCOMPARE(outcomes[second].result, ArrearsLoadOutcome::AlreadyLoaded);
        QCOMPARE(uis[second].questions, QStringList{arrearsLoadedTodayQuestion()});
        QVERIFY(uis[1 - second].questions.isEmpty());
        QCOMPARE(c.scalar("SELECT COUNT(*) FROM d_intervencio").toInt(), 3000);
        // The total and the distinct count together show that no item is missing and none is
        // doubled.
        QCOMPARE(c.scalar("SELECT COUNT(DISTINCT KtvSzam) FROM d_intervencio").toInt(), 3000);
    }

    void fuzzedListsNeverBreakTheLoader() {
        db::Connection& c = munkamenet().fo();
        profile(c, "TA", textProfile("tab"));
        // A fixed seed gives the same 25 texts in every run, so a failure can be repeated.
        QRandomGenerator rng(2504);
        const QString alphabet = QStringLiteral("0123456789\t,. -[]AHBÖsszenn/a\n");
        for (int round = 0; round < 25; ++round) {
            QString text;
            // Between 0 and 299 characters, so an empty file is possible; tabs and line ends in
            // the alphabet produce fields and lines of random number.
            const int n = int(rng.bounded(300));
            for (int i = 0; i < n; ++i) text += alphabet[int(rng.bounded(alphabet.size()))];
            const int before = c.scalar("SELECT COUNT(*) FROM d_intervencio").toInt();
            const auto o = load(file(QStringLiteral("fuzz%1.txt").arg(round), text));
            // Items of an earlier round may bring up the repeat question, but the default window
            // answers Yes, so AlreadyLoaded cannot occur. A random list may load or fail; a failed
            // one must leave the count unchanged.
            QVERIFY(o.result == ArrearsLoadOutcome::Loaded || o.result == ArrearsLoadOutcome::Failed);
            if (o.result == ArrearsLoadOutcome::Failed)
                QCOMPARE(c.scalar("SELECT COUNT(*) FROM d_intervencio").toInt(), before);
        }
    }
};

// The class with Q_OBJECT is defined in this source file, so its generated moc code has to be
// included after it.
QTEST_MAIN(TestArrears)
#include "tst_arrears.moc"
