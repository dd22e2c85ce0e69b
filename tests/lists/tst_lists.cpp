// The lists on both backends: the annual report file byte by byte, the due-date lists per agent,
// the agent list's parameters, and each window opened from the main menu offscreen.
#include "../reports/pdftext.h"
#include "common/procedures/onlineoffers.h"
#include "common/rules/listexport.h"
#include "common/widgets/datefield.h"
#include "common/widgets/grid.h"
#include "common/widgets/modal.h"
#include "common/widgets/multicombo.h"
#include "contracts/editor/contracteditor.h"
#include "db/dberror.h"
#include "db/paths.h"
#include "db/procedures.h"
#include "db/schema.h"
#include "fieldtablecheck.h"
#include "layoutcheck.h"
#include "lists/agentlist.h"
#include "lists/agentlistwindow.h"
#include "lists/awaitingofferswindow.h"
#include "lists/clientlist.h"
#include "lists/clientlistwindow.h"
#include "lists/duedatelists.h"
#include "lists/duedatewindow.h"
#include "lists/forwardinglist.h"
#include "lists/forwardingwindow.h"
#include "lists/listsfields.h"
#include "lists/listsprocedures.h"
#include "lists/listwork.h"
#include "lists/statistics.h"
#include "lists/statisticswindow.h"
#include "lists/supervisoryreport.h"
#include "lists/supervisorywindow.h"
#include "listsfixture.h"
#include "reports/printconfirmation.h"
#include "reports/reportcatalogue.h"
#include "reports/reportoutput.h"
#include "reports/reportwindow.h"
#include "scriptedprompter.h"
#include "shell/mainwindow.h"
#include "windowwaits.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QHeaderView>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPrinter>
#include <QRadioButton>
#include <QRandomGenerator>
#include <QStringEncoder>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

using namespace kelvora;
using namespace kelvora::lists;
using test::fo;

namespace {

// Kinds of code the rows share: 901 and 902 are insurers (Biztosit.BiztKod), while the main
// insurers above them get ids 9901 and 9902 and are joined by short name. 9001 and 9002 are modes
// that the fixtures put under main modes 11 and 22. 9003 is inserted without a main mode, so that
// amounts booked on it can be shown to fall out of the report.
constexpr int kAlfa = 901;
constexpr int kBeta = 902;
constexpr int kLife = 9001;
constexpr int kMotor = 9002;
constexpr int kNoMainMode = 9003;

// Expected texts go through the same single-byte code page as the written files, so a comparison
// is byte by byte, accents included. encode() hands back a lazy object that still refers to the
// local encoder; the QByteArray return type makes the conversion happen before the encoder goes
// away, which an auto return type would not.
QByteArray ansi(const QString& s) {
    QStringEncoder e("windows-1250");
    return e.encode(s);
}

// A file that cannot be opened reads as empty, the same as an empty file, so a caller has to
// compare with a text that is not empty or check existence by itself. The file is opened without
// text mode, which keeps every \r\n as it stands on disk.
QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Two main insurers; 2013 brokered 2500 (life) and 3500 (non-life) at Alfa; Béta holds a contract
// from 2012 and had one cancelled within 2013.
void supervisoryFixture() {
    // The second argument pair matters here: addMainInsurer writes one main insurer and one
    // insurer that points to it by the short name (ALF, BET), and the contracts below name the
    // insurer's code alone. The report has to climb from 901 to "Alfa Zrt." through that short
    // name.
    test::addMainInsurer(9901, QStringLiteral("ALF"), QStringLiteral("Alfa Zrt."), kAlfa);
    test::addMainInsurer(9902, QStringLiteral("BET"), QStringLiteral("Béta Rt."), kBeta);
    test::addMode(kLife, 11);
    test::addMode(kMotor, 22);
    // This mode leaves MODTIP out, so it is neither life nor non-life. No contract of the fixture
    // uses it; addPeriodAndRows() books commission on it later.
    fo().execute(QStringLiteral("INSERT INTO Modozat (ModKod, MODNEVE) VALUES (?, 'nincs főmódozat')"),
                 {kNoMainMode});
    test::addContract({kAlfa, kLife, "2013-03-01", 2500});
    test::addContract({kAlfa, kMotor, "2013-05-01", 3500});
    test::addContract({kBeta, kMotor, "2012-06-01", 1000});
    // This contract was in force at the start of 2013 and ended in the middle of the year, so it
    // must be missing from the year-end stock. With it Béta would show 2 contracts and 5 thousand
    // instead of 1 and 1. It did not start in 2013 either, so it adds nothing to the first
    // section.
    test::addContract({kBeta, kMotor, "2012-01-01", 4000, "2013-06-30"});
    // A contract starting the day after the year ends must appear in neither section. Its 9000 is
    // large enough to change Béta's figures visibly if the upper bound of the year were read one
    // day too far.
    test::addContract({kBeta, kMotor, "2014-01-01", 9000});
}

// The two sections of the 2013 file as supervisoryFixture() must produce them: business of the
// year, four empty lines, then the stock at the end of the year. Premiums are in thousands, halves
// going to the even digit, so 2500 gives 2 and 3500 gives 4. Béta has no contract starting in 2013
// and is left out of the first section, while the second lists it with zeros for life. Each row
// ends with a TAB before the line break. The literal is UTF-8 and needs fromUtf8() and ansi()
// before it is compared with file bytes.
const char* kSections12 =
    "Főbiztosító\tÉlet db\tÉlet díj\tNem élet db\tNem élet díj\t\r\n"
    "Alfa Zrt.\t1\t2\t1\t4\t\r\n"
    "\r\n\r\n\r\n\r\n"
    "Főbiztosító\tÉlet db\tÉlet díj\tNem élet db\tNem élet díj\t\r\n"
    "Alfa Zrt.\t1\t2\t1\t4\t\r\n"
    "Béta Rt.\t0\t0\t1\t1\t\r\n";

// Replaces the whole rights list of the session with a one-column result of the given codes, held
// as text. Rights set earlier are dropped, not added to, so a test has to pass every code its menu
// entries need in one call.
void setRights(const QStringList& codes) {
    QVector<QVector<QVariant>> rows;
    for (const QString& c : codes) rows.append({QVariant(c)});
    munkamenet().JogLista = db::ResultSet({QStringLiteral("JOG")}, rows);
}

// Opens a window the way a user does, by triggering its menu action, and hands back the widget
// inside the subwindow that became active. The result is null when the entry does not exist, when
// it is not reachable with the present rights, or when the active subwindow holds another type
// than W. Callers therefore check the pointer before they use it. The events are processed first,
// because the activation may still be queued when trigger() returns.
template <typename W>
W* fromMenu(const char* entry) {
    FoAblak& main = FoAblak::peldany();
    QAction* a = main.entry(QString::fromUtf8(entry));
    if (!a || !main.isReachable(QString::fromUtf8(entry))) return nullptr;
    a->trigger();
    QApplication::processEvents();
    QMdiSubWindow* sub = main.mdiArea()->activeSubWindow();
    return sub ? qobject_cast<W*>(sub->widget()) : nullptr;
}

// The names come sorted by character code, not by Hungarian order, so "Álmos" follows "Nagy" in
// the expected lists. A folder that does not exist gives an empty list too; a test that must tell
// a missing folder from an empty one has to ask QDir::exists().
QStringList filesIn(const QString& folder) {
    return QDir(folder).entryList(QDir::Files, QDir::Name);
}

}  // namespace

// Each test slot runs against a session and database made just for it by init(), so the slots can
// run in any order and alone. A test may change session fields freely, but what lives outside the
// session, such as the file opener and the modal handler, it has to put back itself. dir_ holds
// the settings file for the whole run.
class TestLists : public QObject {
    Q_OBJECT
    QTemporaryDir dir_;

  private Q_SLOTS:
    // Rows added in initTestCase_data are global data in Qt Test: every test slot is run once for
    // each of them, with init() and cleanup() around each run. A test that applies to one database
    // alone has to ask the connection for its backend and return early.
    void initTestCase_data() { test::addBackendRows(); }
    // Points the program's settings at a file in the temporary folder before a window is made, so
    // the run does not read or write the settings of the person who starts it. The file is shared
    // by all slots, unlike the database and the data folder, which init() renews.
    void initTestCase() { qputenv("KELVORA_SETTINGS", (dir_.path() + QStringLiteral("/ws.conf")).toUtf8()); }
    void init() { test::freshListsSession(); }
    // The main window lives on as a single instance between calls, so it is removed after each
    // test; otherwise the next one would find the windows and menu state of a session that is
    // gone. Deleting is harmless when no main window was made, since delete on a null pointer does
    // nothing. Events still queued are then run before init() replaces the session.
    void cleanup() {
        delete FoAblak::instance();
        QApplication::processEvents();
    }

    // fieldTableCheck() returns its findings as a list, and comparing with an empty list, instead
    // of asking isEmpty(), lets a failure print from what it found. A new window of this module
    // with a field table should be added to this loop, which takes the tables by address and
    // copies none.
    void theFieldTablesAreSound() {
        for (const FieldTable* t : {&supervisoryFields(), &dueDateFields(), &agentListFields(),
                                    &clientListFields(), &forwardingFields()})
            QCOMPARE(test::fieldTableCheck(*t), QStringList());
    }

    // Exact halves go to the even thousand: 2500 to 2, 3500 to 4, 1500 to 2, and -2500 to -2. One
    // forint over the half already rounds up, 2501 to 3. The commission section of the same report
    // follows another rule, so the two roundings must not be merged into one helper.
    void premiumsGoToThousandsHalfToEven() {
        const struct {
            double forints;
            qint64 thousands;
        } cases[] = {{2500, 2}, {3500, 4}, {1500, 2}, {-2500, -2}, {2501, 3}, {0, 0}, {999, 1}};
        for (const auto& c : cases) QCOMPARE(premiumThousands(c.forints), c.thousands);
    }

    void theSupervisoryFileWithoutCommission() {
        // With no commission rows at all the file stops after the second section: neither the
        // third heading nor the empty lines before it are written.
        supervisoryFixture();
        makeSupervisoryReport(fo(), QStringLiteral("2013"));
        // The path is put together by hand here, while the other tests ask supervisoryFilePath().
        // This is what pins the folder and the file name themselves; with the helper on both sides
        // a changed name would go unnoticed.
        const QString path = QDir(KimenetiMappa()).absoluteFilePath(QStringLiteral("PSZAFjelentes2013.xls"));
        QCOMPARE(readAll(path), ansi(QString::fromUtf8(kSections12)));
    }

    void theSupervisoryFileWithCommission() {
        supervisoryFixture();
        const int may = addPeriodAndRows();
        Q_UNUSED(may);
        makeSupervisoryReport(fo(), QStringLiteral("2013"));
        // Commission rounds halves away from zero, unlike the premiums above: Alfa's -500 becomes
        // -1 and 2500 becomes 3, where the premium rule would give 0 and 2. Negative and positive
        // amounts are summed apart, so -500 and 1500 do not cancel out to 1000. Béta has one
        // commission row of zero, and that is enough to give it a line of zeros.
        const QByteArray expected =
            ansi(QString::fromUtf8(kSections12) +
                 QStringLiteral("\r\n\r\n\r\n\r\n"
                                "Biztosito\tÉletNegatív\tÉletPozitív\tNemÉletNegatív\t"
                                "NemÉletPozitív\t\r\n"
                                "Alfa Zrt.\t-1\t2\t0\t3\t\r\n"
                                "Béta Rt.\t0\t0\t0\t0\t\r\n"));
        QCOMPARE(readAll(supervisoryFilePath(QStringLiteral("2013"))), expected);
        // a second run replaces the file whole
        makeSupervisoryReport(fo(), QStringLiteral("2013"));
        QCOMPARE(readAll(supervisoryFilePath(QStringLiteral("2013"))), expected);
    }

    // A name holding a TAB or a line break keeps to its cell: the rows keep their columns.
    void theSupervisoryFileKeepsANameInItsCell() {
        supervisoryFixture();
        // Only the display name is changed. The insurer hangs on the short name ALF, so the
        // contracts of the fixture still reach this row after the update.
        fo().execute(QStringLiteral("UPDATE \"főbiztosító\" SET \"BiztosítóNeve\" = ? WHERE ID = 9901"),
                     {QStringLiteral("Alfa\tZrt.\r\nBudapest")});
        makeSupervisoryReport(fo(), QStringLiteral("2013"));
        // The TAB becomes one blank and the \r\n pair becomes one blank as well, not two:
        // "Alfa\tZrt.\r\nBudapest" is expected as "Alfa Zrt. Budapest". The replacement touches
        // both sections, since the name stands in each of them.
        QString expected = QString::fromUtf8(kSections12);
        expected.replace(QStringLiteral("Alfa Zrt."), QStringLiteral("Alfa Zrt. Budapest"));
        QCOMPARE(readAll(supervisoryFilePath(QStringLiteral("2013"))), ansi(expected));
    }

    void aFaultMidRunLeavesTheOldFile() {
        supervisoryFixture();
        makeSupervisoryReport(fo(), QStringLiteral("2013"));
        const QByteArray old = readAll(supervisoryFilePath(QStringLiteral("2013")));
        // This contract makes the next report differ from the one on disk. Without it the
        // interrupted run would have produced the same first two sections, and an overwritten file
        // could pass for the old one.
        test::addContract({kAlfa, kMotor, "2013-07-01", 8000});
        // The observer sees the text of a statement on its way to the database, so throwing from
        // it acts like a failure of that statement. It fires on the commission table alone, which
        // lets the reading of contracts go through and stops the run in its middle.
        fo().setStatementObserver([](const QString& sql, const QVariantList&) {
            if (sql.contains(QStringLiteral("jutprinc"))) throw db::DbError(QStringLiteral("injected fault"));
        });
        QVERIFY_THROWS_EXCEPTION(db::DbError, makeSupervisoryReport(fo(), QStringLiteral("2013")));
        // The fault must be taken off the connection before anything else reads from it, as the
        // observer stays in force until it is replaced.
        fo().setStatementObserver({});
        QCOMPARE(readAll(supervisoryFilePath(QStringLiteral("2013"))), old);
        QCOMPARE(QDir(KimenetiMappa()).entryList(QDir::Files).size(), 1);  // no temporary file left
    }

    void badYearsAreRefusedInTheWindow() {
        test::ScriptedPrompter prompter;
        supervisoryFixture();
        FrmPSZAFjelentes w;
        // The year offered is the one before the current year, read from the clock, so the
        // expected value is worked out here and not written as a number.
        QCOMPARE(w.txtJelentesEve->text(), QString::number(QDate::currentDate().year() - 1));
        QVERIFY(w.cmdExcelOpen->isHidden());
        // Each text fails in its own way: empty, too short, three digits and a blank, a letter
        // among digits, and a minus sign that brings the length to four. Counting characters alone
        // would accept the last three. The same message is expected for all of them.
        for (const char* year : {"", "13", "201 ", "20x3", "-201"}) {
            w.txtJelentesEve->setText(QString::fromLatin1(year));
            w.cmbJelentesKeszites_Click();
            QCOMPARE(prompter.lastText(), QStringLiteral("Az év négy számjegy legyen!"));
        }
        QCOMPARE(QDir(KimenetiMappa()).entryList(QDir::Files), QStringList());
        QVERIFY(w.cmdExcelOpen->isHidden());

        // The earlier refusals are cleared first, so that the empty list checked after the good
        // year proves that the successful run asked and reported nothing.
        prompter.clear();
        w.txtJelentesEve->setText(QStringLiteral("2013"));
        w.cmbJelentesKeszites_Click();
        QCOMPARE(prompter.texts(), QStringList());
        QVERIFY(!w.cmdExcelOpen->isHidden());
        // Row counts include the heading row: 2 is the heading and Alfa, 3 adds Béta, and 1 is a
        // heading alone because the fixture has no commission.
        QCOMPARE(w.grdTargyevebenKozvetitett->rows(), 2);
        QCOMPARE(w.grdEvvegiZaroAllomany->rows(), 3);
        QCOMPARE(w.grdJutalek->rows(), 1);
        QCOMPARE(w.grdEvvegiZaroAllomany->textMatrix(2, 0), QStringLiteral("Béta Rt."));
        QCOMPARE(w.grdEvvegiZaroAllomany->textMatrix(2, 3), QStringLiteral("1"));
        // The window and the file differ on purpose in this cell: Béta has no life contract, the
        // file says 0 there, and the grid leaves the cell empty.
        QCOMPARE(w.grdEvvegiZaroAllomany->textMatrix(2, 1), QString());  // no digit for zero
        QCOMPARE(w.grdEvvegiZaroAllomany->textMatrix(0, 4), QStringLiteral("Nem élet díj"));
        QVERIFY(QFileInfo::exists(supervisoryFilePath(QStringLiteral("2013"))));
    }

    void dueDateListsPerAgent() {
        test::addAgent(100, QStringLiteral("Kiss Anna"), QStringLiteral("dr."));
        // The quotes cannot stay in a file name, and the empty title leaves a trailing blank in
        // the agent's display text. Both show up in the names expected below: the quotes are
        // dropped and the blank is kept, giving "Nagy Béla _EsedLista0.xls".
        test::addAgent(200, QStringLiteral("Nagy \"Béla\""), QString());
        test::addAgent(300, QStringLiteral("Zöld Zoltán"), QStringLiteral("úr"));
        test::addAgent(400, QStringLiteral("Kilépett Kálmán"), QString(), "2013-01-01");
        test::addMainInsurer(9901, QStringLiteral("ALF"), QStringLiteral("Alfa Zrt."), kAlfa);
        test::addMode(kMotor, 22);
        // Of the four contracts two give instalments in the first quarter of 2014. The yearly
        // premium is split by the payments a year: 12000 in 12 parts is 1000, due on the 10th of
        // January, February and March. The cancelled contract belongs to an active agent, who is
        // thus visited but gets no file.
        test::addContract({kAlfa, kMotor, "2013-01-15", 40000, nullptr, 100, 4});
        test::addContract({kAlfa, kMotor, "2013-02-10", 12000, nullptr, 200, 12});
        test::addContract({kAlfa, kMotor, "2013-02-10", 12000, "2013-12-31", 300, 12});  // cancelled before
        test::addContract({kAlfa, kMotor, "2013-03-01", 12000, nullptr, 400, 12});       // agent gone

        QStringList seen;
        int contractReads = 0;  // the statements that read the contracts
        // Counts the readings of the contract table during the run. A version that asks for each
        // agent's contracts one by one would still write the same files, and only this count would
        // tell.
        fo().setStatementObserver([&](const QString& sql, const QVariantList&) {
            if (sql.contains(QStringLiteral("FROM szerzek"))) ++contractReads;
        });
        // The callback is told each active agent's place in the list, from 0, and it is called for
        // an agent who ends up without a file as well. Agent 400 left before the period and is not
        // visited at all, so three calls are expected.
        const DueDateRun run =
            writeDueDateLists(fo(), QStringLiteral("EsedLista"), QStringLiteral("2014.01.01"),
                              QStringLiteral("2014.03.31"), [&](int i, const ActiveAgent& a) {
                                  seen << QString::number(i) + QLatin1Char(':') + a.displayText();
                              });
        QCOMPARE(seen, (QStringList{QStringLiteral("0:Kiss Anna dr."), QStringLiteral("1:Nagy \"Béla\" "),
                                    QStringLiteral("2:Zöld Zoltán úr")}));
        QCOMPARE(run.agents, 3);
        // The observer comes off before the procedure calls below, which read the contracts too
        // and would raise the count checked on the next line.
        fo().setStatementObserver({});
        QCOMPARE(contractReads, 1);  // every agent's contracts in one reading, not one an agent
        // each agent's list is the rows its procedure gives
        const DueDateContracts all(fo(), QStringLiteral("2014.01.01"), QStringLiteral("2014.03.31"),
                                   {100, 200, 300});
        // The bulk reading is held against the procedure that serves one agent, in field names as
        // well as rows. Agent 300 belongs in the loop because his list is empty: an agent without
        // rows must still come back with the same fields.
        for (int agent : {100, 200, 300}) {
            const db::ResultSet one =
                db::Procedures::call(fo(), QStringLiteral("d_esedekessegilista"),
                                     {QStringLiteral("2014.01.01"), QStringLiteral("2014.03.31"), agent});
            QCOMPARE(all.listOf(agent).fields(), one.fields());
            QCOMPARE(all.listOf(agent).rows(), one.rows());
        }
        QCOMPARE(all.listOf(200).recordCount(), 3);
        const QString folder = QDir(dataFolder()).absoluteFilePath(QStringLiteral("EsedLista"));
        // Two files for three agents: Zöld Zoltán's only contract ended the day before the period,
        // and a list without rows is not written. The dot of "dr." is gone from the first name, so
        // the base name is not simply the display text.
        QCOMPARE(filesIn(folder), (QStringList{QStringLiteral("Kiss Anna dr_EsedLista0.xls"),
                                               QStringLiteral("Nagy Béla _EsedLista0.xls")}));
        const QList<QByteArray> lines =
            readAll(QDir(folder).absoluteFilePath(QStringLiteral("Nagy Béla _EsedLista0.xls"))).split('\n');
        // split() returns one more piece after the last line break, an empty one, which is the
        // fifth entry here.
        QCOMPARE(lines.size(), 5);  // a heading, three instalments, the end
        QVERIFY(lines.at(1).contains("2014.01.10"));
        QVERIFY(lines.at(1).contains("1000"));

        // A second run with the same folder keeps the lists already there and takes the next
        // number for each base name: Kiss Anna's 0 stays and 1 is added, so two files become four.
        writeDueDateLists(fo(), QStringLiteral("EsedLista"), QStringLiteral("2014.01.01"),
                          QStringLiteral("2014.03.31"));
        QCOMPARE(filesIn(folder).size(), 4);
        QVERIFY(filesIn(folder).contains(QStringLiteral("Kiss Anna dr_EsedLista1.xls")));

        // a bad date stops the run before any file
        QVERIFY_THROWS_EXCEPTION(db::DbError,
                                 writeDueDateLists(fo(), QStringLiteral("Masik"), QStringLiteral("x"),
                                                   QStringLiteral("2014.03.31")));
        QVERIFY(filesIn(QDir(dataFolder()).absoluteFilePath(QStringLiteral("Masik"))).isEmpty());
    }

    // Each agent's file holds, byte by byte, what the list export writes of the agent's procedure
    // rows: instalments of every frequency, a proposal without premium, a client's name holding a
    // TAB and a line break, a policy number read as a day, contracts in no order of their numbers;
    // two agents whose lists share a base name get its numbers in the agents' order.
    void dueDateFilesAreTheProceduresListsWritten() {
        // Without the quotes the first two names are equal, so both lists want the base name "Nagy
        // Béla _EsedLista". Agent 130 is active but has nothing due in the period, and agent 140
        // has left; neither gets a file, yet 130 still counts among the agents of the run.
        test::addAgent(100, QStringLiteral("Nagy \"Béla\""), QString());
        test::addAgent(110, QStringLiteral("Nagy Béla"), QString());
        test::addAgent(120, QStringLiteral("Álmos Ödön"), QStringLiteral("dr."));
        test::addAgent(130, QStringLiteral("Üres Ügynök"), QString());
        test::addAgent(140, QStringLiteral("Kilépett Kálmán"), QString(), "2013-01-01");
        fo().execute(QStringLiteral("INSERT INTO Ugyfel (UGKOD, UGNEV) VALUES (1, 'Bíró Béla'), (2, ?)"),
                     {QStringLiteral("Kovács\tÁgnes\r\nBudapest")});
        // Inserts one contract with its own number and policy number, which addContract() does not
        // allow. An invalid premium, client or end date means "none" and is bound as a null that
        // carries the type of its column, so {} in the calls below is a proposal without premium
        // or a contract without a client, not a zero.
        const auto contract = [](int number, int agent, const char* start, const QVariant& premium,
                                 int perYear, const QString& policy, const QVariant& client = {},
                                 const char* cancelled = nullptr) {
            fo().execute(
                QStringLiteral("INSERT INTO szerzek (\"Szerződéssorszám\", biztosit, modozat, KEZDET, "
                               "EDIJ, storno, UZKOTO1, FIZUTEM, KTVSZAM, SZERZODO) VALUES (?, ?, ?, ?, ?, "
                               "?, ?, ?, ?, ?)"),
                {number, kAlfa, kMotor, QDate::fromString(QString::fromLatin1(start), Qt::ISODate),
                 premium.isValid() ? premium : QVariant(QMetaType::fromType<double>()),
                 cancelled ? QVariant(QDate::fromString(QString::fromLatin1(cancelled), Qt::ISODate))
                           : QVariant(QMetaType::fromType<QDate>()),
                 agent, perYear, policy, client.isValid() ? client : QVariant(QMetaType::fromType<int>())});
        };
        contract(30, 100, "2013-11-30", 10001, 4, QStringLiteral("N-30"), 1);  // the end of February
        // The contracts go in as 30, 20, 25, so the order of insertion and the order of numbers
        // differ, and the file must follow the numbers. A quarterly contract from 30 November
        // falls due on 28 February, as that month has no 30th, and then on 30 May: the day is
        // taken from the start each time and not from the shortened date before it.
        contract(20, 100, "2014-02-01", {}, 12, QStringLiteral("N-20"));       // a proposal
        contract(25, 100, "2013-01-15", 1234.5, 2, QStringLiteral("2014-03-15"), 2);
        // Half of 1234.5 is 617.25, which the file shows as 617. The next half-yearly day, 15
        // July, lies after the period, so this contract gives a single line.
        contract(10, 110, "2013-03-10", 9999, 1, QStringLiteral("B-10"), 1);
        contract(11, 110, "2013-03-10", 9999, 12, QStringLiteral("B-11"), {}, "2013-12-31");  // ended before
        contract(12, 110, "2013-03-10", 1200, 12, QStringLiteral("B-12"), {}, "2014-02-15");  // ends within
        contract(50, 120, "2012-07-31", 5000, 2, QStringLiteral("A-50"));
        contract(40, 120, "2012-08-31", 5000, 2, QStringLiteral("A-40"));
        contract(60, 130, "2014-09-01", 5000, 12, QStringLiteral("U-60"));  // starts after the period
        contract(70, 140, "2013-01-01", 5000, 12, QStringLiteral("K-70"));  // of the agent gone
        const QString from = QStringLiteral("2014.01.01"), to = QStringLiteral("2014.06.30");

        // what the list export writes of each agent's procedure rows, in the agents' order
        const QString reference = QDir(dataFolder()).absoluteFilePath(QStringLiteral("Minta"));
        // The reference files are made by calling the procedure and the list export agent by
        // agent, in the order activeAgents() gives. The order counts: the first agent to claim a
        // shared base name gets number 0, so another order would swap the files of the two agents
        // named Nagy.
        QVERIFY(QDir().mkpath(reference));
        for (const ActiveAgent& a : activeAgents(fo())) {
            const db::ResultSet rows =
                db::Procedures::call(fo(), QStringLiteral("d_esedekessegilista"), {from, to, a.key});
            // An agent without rows leaves no file here either, as the equal file lists further
            // down show.
            ListaExportIr(ListRows(rows), dueDateBaseName(reference, a.displayText()));
        }
        const DueDateRun run = writeDueDateLists(fo(), QStringLiteral("EsedLista"), from, to);
        // Agents 100, 110, 120 and 130 are counted, though three files come out. The number tells
        // how many agents were looked at, not how many lists were written.
        QCOMPARE(run.agents, 4);
        const QString folder = dueDateFolder(QStringLiteral("EsedLista"));
        const QStringList files = filesIn(folder);
        QCOMPARE(files, (QStringList{QStringLiteral("Nagy Béla _EsedLista0.xls"),
                                     QStringLiteral("Nagy Béla _EsedLista1.xls"),
                                     QStringLiteral("Álmos Ödön dr_EsedLista0.xls")}));
        // The names are compared before the contents, so a file that exists on one side alone is
        // caught; the loop by itself would walk only the files of the tested run.
        QCOMPARE(filesIn(reference), files);
        for (const QString& f : files)
            QCOMPARE(readAll(QDir(folder).absoluteFilePath(f)), readAll(QDir(reference).absoluteFilePath(f)));
        // the first agent's list: its contracts by number, each contract's instalments by day
        const QList<QByteArray> lines = readAll(QDir(folder).absoluteFilePath(files.first())).split('\n');
        // The proposal, contract 20, is monthly from 1 February and gives five lines up to June
        // although it has no premium. Contract 25 gives one line, contract 30 gives two, and with
        // the heading and the empty piece after the last line break the total is 10. The fixed
        // positions used below, 1, 6, 7 and 8, follow from these counts.
        QCOMPARE(lines.size(), 1 + 5 + 1 + 2 + 1);  // a heading, contracts 20, 25 and 30, the end
        // The two TABs in a row after the policy number are the missing client, and those after
        // the day are the missing premium. Both cells stay empty and are not filled with 0.
        QVERIFY2(lines.at(1).startsWith("20\tN-20\t\t2014.02.01\t\t"), lines.at(1).constData());
        // the policy number as the backend reads it back: a day on the embedded database
        QVERIFY2(lines.at(6).startsWith("25\t2014"), lines.at(6).constData());
        // The client's name held a TAB and a line break; each became one blank, so day and amount
        // are still in their own columns.
        QVERIFY2(lines.at(6).contains(ansi(QStringLiteral("\tKovács Ágnes Budapest\t2014.01.15\t617\t"))),
                 lines.at(6).constData());
        QVERIFY2(lines.at(7).startsWith(ansi(QStringLiteral("30\tN-30\tBíró Béla\t2014.02.28\t"))),
                 lines.at(7).constData());
        QVERIFY2(lines.at(8).contains("\t2014.05.30\t"), lines.at(8).constData());
    }

    void theDueDateFolderStaysUnderTheDataFolder() {
        // The expected folder is brought to the cleaned form, with forward slashes and no trailing
        // one, because every check below compares texts.
        const QString data = QDir::cleanPath(dataFolder());
        const struct {
            const char* typed;
            const char* folder;
        } cases[] = {{"EsedLista", "/EsedLista"},
                     {"EsedLista\\", "/EsedLista"},
                     {"", ""},
                     {"..\\..\\x", "/x"},
                     {"..", "/"}};
        // The folder column decides how much is checked. An empty one asks only that the result
        // stays under the data folder. "/" adds that it is exactly one level below. "/x" adds that
        // the last character of its name matches. So for ".." the test fixes where the folder lies
        // but not what it is called, except that it is not "..".
        for (const auto& c : cases) {
            const QString f = dueDateFolder(QString::fromLatin1(c.typed));
            QVERIFY2(f.startsWith(data), qPrintable(f));
            // The prefix test alone would also let through a neighbour whose name merely continues
            // that of the data folder. Comparing the parent folder rules this out, and deeper
            // nesting with it.
            if (*c.folder) QCOMPARE(QFileInfo(f).absolutePath(), data);  // one folder right under it
            if (*c.folder && c.folder[1])
                QCOMPARE(QFileInfo(f).fileName().right(1), QString::fromLatin1(c.folder).right(1));
            QVERIFY2(QFileInfo(f).fileName() != QStringLiteral(".."), qPrintable(f));
        }
        QCOMPARE(dueDateFolder(QString()), data);
    }

    void noActiveAgentWritesNothing() {
        test::ScriptedPrompter prompter;
        FrmEsedekessegiLista w;
        // The window offers "EsedLista" as the folder, and the test leaves it so: the checks below
        // look for exactly that folder under the data folder.
        QCOMPARE(w.Text3->text(), QStringLiteral("EsedLista"));
        w.Text1->setText(QStringLiteral("2014.01.01"));
        w.Text2->setText(QStringLiteral("2014.03.31"));
        w.Command1_Click();
        QCOMPARE(prompter.lastText(),
                 QStringLiteral("A listák elkészültek.\nNem készült lista: nincs aktív üzletkötő."));
        // With no active agent the folder itself must not appear, which is a stronger demand than
        // "no files" and so is asked with exists().
        QVERIFY(!QDir(QDir(dataFolder()).absoluteFilePath(QStringLiteral("EsedLista"))).exists());
        // The click returns when the run is over and the window is ready for the next one, which
        // the second click below relies on.
        QVERIFY(!w.running());
        // an agent with nothing due in the period: no list, and the message says why
        test::addAgent(100, QStringLiteral("Kiss Anna"), QString());
        // The same window is used again after an agent has been added, so the agents have to be
        // read at each run and not once when the window opens.
        w.Command1_Click();
        QCOMPARE(prompter.lastText(),
                 QStringLiteral("A listák elkészültek.\nNem készült lista: a(z) 1 "
                                "üzletkötő egyikének sincs esedékes díja az időszakban."));
        QVERIFY(filesIn(QDir(dataFolder()).absoluteFilePath(QStringLiteral("EsedLista"))).isEmpty());
    }

    void theAgentListParameters() {
        const Period p = agentListDefaultPeriod(QDate(2014, 8, 5));
        // The default period ends on the given day and begins 90 days earlier: 24 days left in May
        // after the 7th, 30 in June, 31 in July and 5 in August. The day is passed in, which keeps
        // this check independent of the clock.
        QCOMPARE(p.from, QDate(2014, 5, 7));
        QCOMPARE(p.to, QDate(2014, 8, 5));
        // The order is from, flag, to, as the procedure takes them. The flag is 1 when the box is
        // ticked and -1, not 0, when it is not.
        QCOMPARE(agentListParameters(p.from, true, p.to),
                 (QVariantList{QDate(2014, 5, 7), 1, QDate(2014, 8, 5)}));
        QCOMPARE(agentListParameters(p.from, false, p.to).at(1), QVariant(-1));
    }

    void theAgentListFile() {
        test::ScriptedPrompter prompter;
        test::addAgent(100, QStringLiteral("Kiss Anna"), QString());
        test::addAgent(400, QStringLiteral("Kilépett Kálmán"), QString(), "2013-01-01");
        test::addMainInsurer(9901, QStringLiteral("ALF"), QStringLiteral("Alfa Zrt."), kAlfa);
        test::addMode(kMotor, 22);
        // Of the two contracts only this one starts inside the period set below, so the agent's
        // row must show a count of 1 and a sum of 40000. Had the January contract been counted,
        // they would be 2 and 90000.
        test::addContract({kAlfa, kMotor, "2014-06-01", 40000, nullptr, 100});
        test::addContract({kAlfa, kMotor, "2014-01-01", 50000, nullptr, 100});  // before the period
        QStringList opened;
        // Catches the path that would be opened for the user, so no outside program starts. The
        // callback refers to the local list and has to be taken off before the test returns, which
        // the call with nullptr at the end does.
        setListaFajlMegnyito([&](const QString& path) { opened << path; });
        FrmUkLista w;
        QVERIFY(w.Check1->isChecked());
        QCOMPARE(w.Vege->value().toDate(), QDate::currentDate());
        QCOMPARE(w.Kezdete->value().toDate(), QDate::currentDate().addDays(-90));
        w.Kezdete->setValue(QDate(2014, 5, 7));
        w.Vege->setValue(QDate(2014, 8, 5));
        w.cmdListakeszites_Click();
        QCOMPARE(opened.size(), 1);
        QVERIFY(opened.at(0).endsWith(QStringLiteral("Uzletkotolista0.xls")));
        // This is a reference into the session, not a copy. The second click gives the session a
        // new result, so that one is read through the session again.
        const db::ResultSet& rs = munkamenet().MegosztottRekordhalmaz;
        QCOMPARE(rs.recordCount(), 1);
        QCOMPARE(rs.at(0, 4).toInt(), 1);
        QCOMPARE(rs.at(0, 5).toDouble(), 40000.0);
        // Without the tick the list also takes in the agent who has left, so the row count goes
        // from 1 to 2 although he has no contract.
        w.Check1->setChecked(false);
        w.cmdListakeszites_Click();
        QCOMPARE(munkamenet().MegosztottRekordhalmaz.recordCount(), 2);
        setListaFajlMegnyito(nullptr);
        QCOMPARE(prompter.texts(), QStringList());
    }

    void theClientListParametersOfAFreshWindow() {
        test::ScriptedPrompter prompter;
        test::addAgent(300, QStringLiteral("Zöld Zoltán"), QString());
        test::addAgent(100, QStringLiteral("Ábel Anna"), QString());
        test::addMainInsurer(9901, QStringLiteral("ALF"), QStringLiteral("Alfa Zrt."), kAlfa);
        FrmUgyfellistaSzurt w;
        // The fresh window's parameters are pinned place by place, since the procedure takes them
        // by position. -1 stands for "no restriction" in the number places, while unset values in
        // other places travel as nulls or as empty text.
        const QVariantList fresh = clientListParameters(w.filter());
        QCOMPARE(fresh.size(), 14);
        QCOMPARE(fresh.at(0).toInt(), 100);  // the picker's first agent
        QCOMPARE(fresh.at(1), QVariant(-1));
        QCOMPARE(fresh.at(2), QVariant(-1));
        QCOMPARE(fresh.at(3), QVariant(QStringLiteral("%")));
        QCOMPARE(fresh.at(4), QVariant(QString()));
        for (int i : {5, 6, 7, 8, 10, 11}) QVERIFY(fresh.at(i).isNull());
        QCOMPARE(fresh.at(9), QVariant(-1));
        QCOMPARE(fresh.at(12), QVariant(-1));
        QCOMPARE(fresh.at(13), QVariant(QString()));

        // Place 12 carries the value the "Magánszemély" column must have: 1 for persons alone, 0
        // for companies alone, and -1 when both boxes are ticked. With neither ticked nothing
        // could match, so the window refuses to run and no file is written.
        w.Check1[1]->setChecked(false);
        QCOMPARE(clientListParameters(w.filter()).at(12), QVariant(1));
        w.Check1[1]->setChecked(true);
        w.Check1[0]->setChecked(false);
        QCOMPARE(clientListParameters(w.filter()).at(12), QVariant(0));
        w.Check1[1]->setChecked(false);
        w.cmdLista_Click();
        QCOMPARE(prompter.lastText(),
                 QStringLiteral("A magánszemély és cég közül legalább az egyiket ki kell választani!!!"));
        QCOMPARE(QDir(KimenetiMappa()).entryList(QDir::Files), QStringList());

        // The three options send an empty text, "%" and "%%" in place 3. The middle value is what
        // the fresh window sends.
        w.Option1[2]->setChecked(true);
        QCOMPARE(clientListParameters(w.filter()).at(3), QVariant(QStringLiteral("%%")));
        w.Option1[0]->setChecked(true);
        QCOMPARE(clientListParameters(w.filter()).at(3), QVariant(QString()));
        // The sent value is the list index less one: index 5 sends 4, and index 0 sends the -1
        // seen on the fresh window. A new first entry in the list would shift every code.
        w.Osztályozás->setCurrentIndex(5);
        QCOMPARE(clientListParameters(w.filter()).at(9), QVariant(4));
        w.Üzletkötő->setListIndex(-1);
        QCOMPARE(clientListParameters(w.filter()).at(0), QVariant(-1));
        // The picker shows the full name, but the short name ALF is sent, because insurers refer
        // to their main insurer by it.
        w.cmbFobiztosito->setListIndex(w.cmbFobiztosito->findText(QStringLiteral("Alfa Zrt.")));
        QCOMPARE(clientListParameters(w.filter()).at(13), QVariant(QStringLiteral("ALF")));

        // The second postcode box appears once the first holds more than 1000; 1000 itself still
        // hides it. Hiding does not empty the box: the last line shows that its 1200 is still sent
        // after the first box went down to 999.
        w.Text2->setText(QStringLiteral("1000"));
        QVERIFY(w.Text3->isHidden());
        w.Text2->setText(QStringLiteral("1001"));
        QVERIFY(!w.Text3->isHidden());
        w.Text3->setText(QStringLiteral("1200"));
        w.Text2->setText(QStringLiteral("999"));
        QVERIFY(w.Text3->isHidden());
        QCOMPARE(clientListParameters(w.filter()).at(2), QVariant(QStringLiteral("1200")));
    }

    void theClientListFiltersClients() {
        test::ScriptedPrompter prompter;
        test::addMainInsurer(9901, QStringLiteral("ALF"), QStringLiteral("Alfa Zrt."), kAlfa);
        test::addMode(kMotor, 22);
        // Each filter below must split these three rows in its own way. Two share the name Kovács,
        // two the town in different letter case, and two the agent. The postcodes 1111 and 1051
        // lie on either side of 1100, and only client 2 is a company.
        const struct {
            int key;
            const char* name;
            int postcode;
            const char* town;
            int agent;
            int person;
            int classification;
        } clients[] = {{1, "Kovács Péter", 1111, "Budapest", 100, 1, 4},
                       {2, "Kovács Kft.", 6720, "Szeged", 100, 0, 3},
                       {3, "Nagy Éva", 1051, "BUDAPEST", 200, 1, 0}};
        for (const auto& c : clients)
            fo().execute(QStringLiteral("INSERT INTO Ugyfel (UGKOD, UGNEV, UGISZAM, UGVAROS, UGUZKOT, "
                                        "\"Magánszemély\", UGOSZT) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                         {c.key, QString::fromUtf8(c.name), c.postcode, QString::fromUtf8(c.town), c.agent,
                          c.person, c.classification});
        // Client 2 is the only one with a contract, so a filter by main insurer, which reaches a
        // client through his contracts, has to leave exactly him.
        fo().execute(
            QStringLiteral("INSERT INTO szerzek (biztosit, modozat, SZERZODO, KEZDET) VALUES (?, ?, 2, ?)"),
            {kAlfa, kMotor, QDate(2014, 1, 1)});
        // Runs the real procedure with the parameters of a filter and returns the client keys
        // sorted and joined, so the expected value is one short text and does not depend on the
        // order of the rows. The filter is taken by value; the conditions that build up in the
        // test are those set on f outside.
        const auto keys = [](ClientFilter f) {
            QStringList out;
            const db::ResultSet rs =
                db::Procedures::call(fo(), QStringLiteral("D_Ugyfellista_szurt"), clientListParameters(f));
            for (int r = 0; r < rs.recordCount(); ++r) out << rs.at(r, 0).toString();
            out.sort();
            return out.join(QLatin1Char(','));
        };
        ClientFilter all;
        QCOMPARE(keys(all), QStringLiteral("1,2,3"));
        ClientFilter f = all;
        // Small letters find "Kovács", so the name compares without regard to letter case,
        // accented letters included. Adding persons = false then leaves the company alone.
        f.name = QStringLiteral("kovács");
        QCOMPARE(keys(f), QStringLiteral("1,2"));
        f.persons = false;
        QCOMPARE(keys(f), QStringLiteral("2"));
        f = all;
        f.town = QStringLiteral("budapest");
        QCOMPARE(keys(f), QStringLiteral("1,3"));
        // The two postcodes join the town already set: both clients of Budapest match the town,
        // and of 1111 and 1051 only the first lies between 1100 and 1200.
        f.postcodeFrom = QStringLiteral("1100");
        f.postcodeTo = QStringLiteral("1200");
        QCOMPARE(keys(f), QStringLiteral("1"));
        f = all;
        f.agent = 100;
        // The filter holds a place in the drop-down list, where the table holds the code, one
        // less. Place 4 therefore finds client 2 with code 3 and not client 1, whose code is 4.
        f.classification = 4;  // "Jó ügyfél", code 3
        QCOMPARE(keys(f), QStringLiteral("2"));
        f = all;
        f.mainInsurer = QStringLiteral("ALF");
        QCOMPARE(keys(f), QStringLiteral("2"));

        QStringList opened;
        setListaFajlMegnyito([&](const QString& path) { opened << path; });
        // the list's rows and file name go where the window points, not into the session
        db::ResultSet rows;
        QString name;
        // Emptied first, so that the later check on the session's file name shows that
        // writeClientList() left it alone and does not merely find an old value.
        munkamenet().ExportFajlNev.clear();
        QVERIFY(writeClientList(fo(), ListFileContext{rows, name}, all)
                    .endsWith(QStringLiteral("Ugyfellista0.xls")));
        QVERIFY(name.endsWith(QStringLiteral("Ugyfellista0.xls")));
        QCOMPARE(rows.recordCount(), 3);
        QVERIFY(munkamenet().ExportFajlNev.isEmpty());
        QCOMPARE(munkamenet().MegosztottRekordhalmaz.recordCount(), 0);
        setListaFajlMegnyito(nullptr);
    }

    void theForwardingListTicksAndHandsOver() {
        test::ScriptedPrompter prompter;
        // Loading the two pictures proves more than that the files exist: a null pixmap also comes
        // out when the image format cannot be read by the running Qt.
        QVERIFY(!QIcon(installPath(QStringLiteral("icons/yes.gif"))).pixmap(13).isNull());
        QVERIFY(!QIcon(installPath(QStringLiteral("icons/no.gif"))).pixmap(13).isNull());
        test::addMainInsurer(9901, QStringLiteral("ALF"), QStringLiteral("Alfa Zrt."), kAlfa);
        test::addMainInsurer(9902, QStringLiteral("BET"), QStringLiteral("Béta Rt."), kBeta);
        test::addMode(kMotor, 22);
        for (int k : {1, 2})
            fo().execute(
                QStringLiteral("INSERT INTO Ugyfel (UGKOD, UGNEV, UGISZAM, UGVAROS, UGUTCA) VALUES (?, ?, "
                               "1111, 'Budapest', 'Fő utca 1.')"),
                {k, k == 1 ? QStringLiteral("Bíró Béla") : QStringLiteral("Ács Anna")});
        // Inserts a contract in a given state with its hand-over time, where a null means that it
        // has not been handed over. The proposal number is made from the key, 34 giving "AJ34", so
        // a row of the grid can be traced back to its contract.
        const auto contract = [](int key, int insurer, int client, int state, const QVariant& handedOver) {
            fo().execute(
                QStringLiteral("INSERT INTO szerzek (\"Szerződéssorszám\", biztosit, modozat, SZERZODO, "
                               "\"Állapot\", LeadasDatuma, AJSZAM, KEZDET) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                {key, insurer, kMotor, client, state, handedOver, QStringLiteral("AJ%1").arg(key),
                 QDate(2014, 1, 1)});
        };
        fo().execute(
            QStringLiteral("INSERT INTO CEG (NEV, IRSZ, VAROS, CIM) VALUES ('Alkusz Kft.', '1111', "
                           "'Budapest', 'Fő utca 2.')"));
        contract(12, kAlfa, 1, 1, QVariant(QMetaType(QMetaType::QDateTime)));
        contract(34, kAlfa, 2, 1, QVariant(QMetaType(QMetaType::QDateTime)));
        contract(56, kBeta, 1, 1, QVariant(QMetaType(QMetaType::QDateTime)));
        FrmAjTovLista w;
        QCOMPARE(w.BiztositoCB->listCount(), 2);
        QCOMPARE(w.BiztositoCB->text(), QStringLiteral("Alfa Zrt."));
        QCOMPARE(w.cmbIdoszak->count(), 1);  // no earlier hand-over: "Új leadás" alone, not chosen
        QCOMPARE(w.cmbIdoszak->currentIndex(), -1);
        // the forwarding sheet by insurer (code 7) asks, and hands over, only while this list shows
        // "Új leadás"; without a period it asks nothing and records nothing
        reports::ReportRequest byInsurer;
        byInsurer.code = 7;
        byInsurer.fields = {{QStringLiteral("BiztositoCB"), kAlfa}};
        QCOMPARE(reports::confirmationFor(byInsurer), reports::Confirmation::None);
        w.cmbIdoszak->setCurrentIndex(0);
        QCOMPARE(reports::confirmationFor(byInsurer), reports::Confirmation::Ask);
        QCOMPARE(w.FGData->rows(), 3);
        // Ács Anna comes before Bíró Béla, so the accented letter sorts by the alphabet and not by
        // its character code, and contract 34 stands above contract 12. The joined list "34,12"
        // further down follows from this order.
        QCOMPARE(w.FGData->textMatrix(1, 2), QStringLiteral("Ács Anna"));  // by the policyholder's name
        QCOMPARE(w.FGData->textMatrix(1, 3), QStringLiteral("34"));
        QCOMPARE(w.FGData->textMatrix(2, 4), QStringLiteral("1111 Budapest, Fő utca 1."));
        QVERIFY(w.ticked(1) && w.ticked(2) && w.FGData->cellHasPicture(1, 0));
        QVERIFY(w.FGData->isEnabled());

        // Button 29 takes every tick off and button 30 puts them all back. Between the two, the
        // print button is tried with nothing ticked and must leave the session's print type at the
        // 0 set just before.
        w.CmdB_Click(29);
        QVERIFY(!w.ticked(1) && !w.ticked(2));
        munkamenet().NyomtatasTipus = 0;
        w.cmbAjTovNyomt_Click();  // nothing ticked: nothing happens
        QCOMPARE(munkamenet().NyomtatasTipus, 0);
        w.CmdB_Click(30);
        // The double click works on the grid's current row, so the row is chosen first. Two double
        // clicks bring the tick back, which leaves both contracts ticked for the printing below.
        w.FGData->setRow(1);
        w.FGData_DblClick();
        QVERIFY(!w.ticked(1));
        w.FGData_DblClick();
        QVERIFY(w.ticked(1));
        QCOMPARE(forwardingFilter({{QStringLiteral("34"), false}, {QStringLiteral("12"), true}}),
                 QStringLiteral("12"));
        // the ticked contracts go to the report window in grid order, joined by one comma
        w.cmbAjTovNyomt_Click();
        // The filter is handed over twice, in the session and in the pending report request, and
        // both must hold the same text.
        QCOMPARE(munkamenet().NyomtatasTipus, 22);
        QCOMPARE(munkamenet().JelentesSzuro, QStringLiteral("34,12"));
        QCOMPARE(reports::pendingReportRequest().text(QStringLiteral("JelentesSzuro")),
                 QStringLiteral("34,12"));
        closeReportWindow();

        // an earlier hand-over of the insurer
        fo().execute(QStringLiteral("UPDATE szerzek SET \"Állapot\" = 5, LeadasDatuma = ? WHERE "
                                    "\"Szerződéssorszám\" = 12"),
                     {QDateTime(QDate(2014, 2, 3), QTime(10, 30))});
        // The day is given without its time of 10:30, so contracts handed over at different hours
        // of one day fall under one entry.
        QCOMPARE(handOverDates(fo(), kAlfa), QStringList{QStringLiteral("2014.02.03")});
        // Choosing the other insurer and coming back makes the window read the periods again; the
        // update above went past the window, which still shows the old list.
        w.BiztositoCB->setListIndex(1);
        w.BiztositoCB->setListIndex(0);
        QCOMPARE(w.cmbIdoszak->count(), 2);
        QCOMPARE(w.cmbIdoszak->currentIndex(), 0);  // chosen at once
        // "Új leadás" now shows contract 34 alone under the heading, since contract 12 is in state
        // 5 with a hand-over time.
        QCOMPARE(w.FGData->rows(), 2);
        w.cmbIdoszak->setCurrentIndex(1);
        QCOMPARE(reports::confirmationFor(byInsurer), reports::Confirmation::None);
        QCOMPARE(w.FGData->rows(), 2);
        QCOMPARE(w.FGData->textMatrix(1, 3), QStringLiteral("12"));
        // An earlier hand-over is a record, not a choice: its contracts are shown ticked and the
        // grid is disabled, so the set that was handed over can be printed again but not altered.
        QVERIFY(!w.FGData->isEnabled());
        QVERIFY(w.ticked(1));

        // With this setting the earlier hand-over is no longer offered and only "Új leadás"
        // remains. The insurer is switched there and back again, because the setting takes effect
        // when the periods are read.
        munkamenet().CsakSajatAdat = 7;
        w.BiztositoCB->setListIndex(1);
        w.BiztositoCB->setListIndex(0);
        QCOMPARE(w.cmbIdoszak->count(), 1);
        munkamenet().CsakSajatAdat = 0;
        QVERIFY2(prompter.texts().isEmpty(), qPrintable(prompter.texts().join(QLatin1Char('\n'))));
    }

    void offerIdentifiers() {
        // An identifier is a two-letter prefix and a number. The prefix carries two facts at once:
        // k6 and ke are the motor part, ca and ce the casco part, and ke and ce belong to the
        // second database. So "k6123" is number 123 and "k6" has no number at all. The refused
        // rows leave out the last two values, which are then false and are not looked at.
        const struct {
            const char* text;
            bool valid;
            bool motor;
            bool second;
        } cases[] = {{"k6123", true, true, false},
                     {"ca7", true, false, false},
                     {"ke42", true, true, true},
                     {"ce9", true, false, true},
                     {"K6123", false},
                     {"k6", false},
                     {"k6-1", false},
                     {"k61 ", false},
                     {"xx12", false},
                     {"", false},
                     {"k6 1", false}};
        for (const auto& c : cases) {
            const auto id = online::parseOfferId(QString::fromLatin1(c.text));
            QCOMPARE(id.has_value(), c.valid);
            if (!id) continue;
            QCOMPARE(id->part() == online::OfferPart::Motor, c.motor);
            QCOMPARE(id->inSecondDatabase(), c.second);
            // Turning the parsed value back into text must give the input again; the identifier is
            // stored and shown as text, so nothing may be lost on the way.
            QCOMPARE(id->text(), QString::fromLatin1(c.text));
        }
        // readers of identifiers never fail on what they are given
        QRandomGenerator random(38);
        // The alphabet is made of the prefixes' letters, digits and signs, so that many texts come
        // close to a valid identifier. Lengths go up to 23, enough for digit runs that no 64-bit
        // number holds; such a text may be refused but must not come out as a negative number.
        const QString alphabet = QStringLiteral("kcae6 0123456789-+.xÁ");
        for (int i = 0; i < 2000; ++i) {
            QString t;
            const int n = int(random.bounded(24));
            for (int j = 0; j < n; ++j) t += alphabet.at(int(random.bounded(alphabet.size())));
            if (const auto id = online::parseOfferId(t)) QVERIFY(id->number >= 0);
        }
    }

    void flagTextsByStatementAndByRule() {
        // The rule for setting a flag exists twice, as an SQL statement in setOfferFlag() and as
        // plain code in withFlag(). This test feeds both the same 120 random cases and demands the
        // same result, so a change to one has to be made in the other.
        auto first = test::onlineDatabase(QStringLiteral("online_a"));
        QRandomGenerator random(27);
        const QString alphabet = QStringLiteral("01a ");
        struct Case {
            QVariant flags;
            int position;
        };
        QVector<Case> cases;
        for (int i = 0; i < 120; ++i) {
            QVariant flags;
            // About one case in eight is a null, and the others have 0 to 7 characters. Texts
            // shorter than the flag's position, blanks and a letter are all among them, which is
            // where the statement and the plain code could part.
            if (random.bounded(8) != 0) {
                QString t = QStringLiteral("");  // an empty text, not a null one
                const int n = int(random.bounded(8));
                for (int j = 0; j < n; ++j) t += alphabet.at(int(random.bounded(alphabet.size())));
                flags = t;
            } else {
                flags = QVariant(QMetaType(QMetaType::QString));
            }
            cases.append({flags, 1 + int(random.bounded(3))});
            first->execute(QStringLiteral("INSERT INTO L_Forg2 (ID, kstatus, cstatus) VALUES (?, ?, ?)"),
                           {i + 1, flags, QStringLiteral("00000")});
        }
        // The flags are set after all rows are in and read back after all are set, so a statement
        // that changed more than its own row would show in the others. Row i of the result is case
        // i, because the identifiers run from 1 and the query sorts by them.
        for (int i = 0; i < cases.size(); ++i)
            online::setOfferFlag(first.get(), {QStringLiteral("k6"), i + 1}, cases.at(i).position);
        const db::ResultSet rs =
            first->query(QStringLiteral("SELECT ID, kstatus, cstatus FROM L_Forg2 ORDER BY ID"));
        for (int i = 0; i < cases.size(); ++i) {
            const QVariant expected = online::withFlag(cases.at(i).flags, cases.at(i).position);
            // Null is compared separately from the text: toString() gives an empty text for a null
            // as well, and the two would look equal.
            QCOMPARE(rs.at(i, 1).isNull(), expected.isNull());
            if (!expected.isNull()) QCOMPARE(rs.at(i, 1).toString(), expected.toString());
            QCOMPARE(rs.at(i, 2).toString(), QStringLiteral("00000"));  // the other part is left
        }
        // Positions count from 1, and the flag replaces the character in its place, so the text
        // keeps its length. Setting a flag that is already set changes nothing.
        QCOMPARE(online::withFlag(QStringLiteral("00000"), 1).toString(), QStringLiteral("10000"));
        QCOMPARE(online::withFlag(QStringLiteral("00000"), 2).toString(), QStringLiteral("01000"));
        QCOMPARE(online::withFlag(QStringLiteral("00000"), 3).toString(), QStringLiteral("00100"));
        QCOMPARE(online::withFlag(QStringLiteral("10000"), 1).toString(), QStringLiteral("10000"));
    }

    void offerRoutingAndHandOverStates() {
        auto first = test::onlineDatabase(QStringLiteral("online_a"));
        auto second = test::onlineDatabase(QStringLiteral("online_b"));
        online::OfferInstallation inst;
        inst.installationKey = QStringLiteral("Kulcs");
        const online::OfferId ke{QStringLiteral("ke"), 5};
        const online::OfferId k6{QStringLiteral("k6"), 5};
        QCOMPARE(online::readingConnection(ke, inst, first.get(), second.get()), second.get());
        QCOMPARE(online::readingConnection(k6, inst, first.get(), second.get()), first.get());
        // With the installation's own key in this field, even ke offers are read from the first
        // database. Marking does not take the installation as an argument and still sends ke to
        // the second, so reading and marking can go to different connections.
        inst.pelmiroKey = QStringLiteral("KULCS");  // the key compares without letter case
        QVERIFY(inst.pelmiro());
        QCOMPARE(online::readingConnection(ke, inst, first.get(), second.get()), first.get());
        QCOMPARE(online::markingConnection(ke, first.get(), second.get()), second.get());

        // Makes an offer with both parts untouched and the given hand-over state. Null and empty
        // text are told apart by the caller, as the tests below treat them as separate starting
        // points.
        const auto row = [&](int id, const QVariant& handOver) {
            first->execute(
                QStringLiteral("INSERT INTO L_Forg2 (ID, kstatus, cstatus, katad_statusz, statusz) VALUES "
                               "(?, '00000', '00000', ?, ?)"),
                {id, handOver, QStringLiteral("ajánlat")});
        };
        const QVariant null{QMetaType(QMetaType::QString)};
        // Recording an offer makes it ready for hand-over only if it has no hand-over state yet.
        // Null and empty both count as none and become "átadható", while the "kész" of row 3 must
        // survive.
        row(1, null);
        row(2, QStringLiteral(""));
        row(3, QStringLiteral("kész"));
        for (int id : {1, 2, 3})
            online::markRecordedByText(first.get(), second.get(), QStringLiteral("k6%1").arg(id));
        const auto handOver = [&](int id) {
            return first->scalar(QStringLiteral("SELECT katad_statusz FROM L_Forg2 WHERE ID = ?"), {id});
        };
        QCOMPARE(handOver(1).toString(), QStringLiteral("átadható"));
        QCOMPARE(handOver(2).toString(), QStringLiteral("átadható"));
        QCOMPARE(handOver(3).toString(), QStringLiteral("kész"));
        row(4, null);
        row(5, QStringLiteral(""));
        // The casco offer with a null state keeps the null, while the motor offer with an empty
        // one becomes "nem átadható". The overall status goes to "Törölt" in any case, as the
        // check on row 4 shows.
        online::cancelOffer(first.get(), {QStringLiteral("ca"), 4});
        online::cancelOffer(first.get(), {QStringLiteral("k6"), 5});
        QVERIFY(handOver(4).isNull());
        QCOMPARE(handOver(5).toString(), QStringLiteral("nem átadható"));
        QCOMPARE(first->scalar(QStringLiteral("SELECT statusz FROM L_Forg2 WHERE ID = 4")).toString(),
                 QStringLiteral("Törölt"));
        // Of the three texts only ca1 has a row to find here. ke1 belongs to the other database
        // and zz is no identifier, and neither may stop the marking of the rest. Handing over sets
        // the second flag, where recording sets the first.
        online::markHandedOver(first.get(),
                               {QStringLiteral("ca1"), QStringLiteral("ke1"), QStringLiteral("zz")});
        QCOMPARE(first->scalar(QStringLiteral("SELECT cstatus FROM L_Forg2 WHERE ID = 1")).toString(),
                 QStringLiteral("01000"));
        // a number no row has changes nothing and says nothing
        online::markRecorded(first.get(), {QStringLiteral("k6"), 999});
        // A missing connection is an error and is thrown, unlike a missing row just above, which
        // passes in silence.
        QVERIFY_THROWS_EXCEPTION(Error, online::markRecorded(nullptr, k6));
    }

    // The offers awaiting entry are read from an index of each part that holds only the offers not
    // yet recorded; an offer table made without those indexes gets them when the tables are checked.
    void theOffersAwaitingEntryHaveIndexesOfTheirOwn() {
        std::unique_ptr<db::Connection> c = test::onlineDatabase(QStringLiteral("online_ix"));
        // Counts the indexes by name in the catalogue of the backend. On PostgreSQL the count is
        // held to the current schema, since another schema of the same database may hold indexes
        // of the same name.
        const auto indexes = [&] {
            const QString catalogue =
                c->backend() == db::Backend::PostgreSQL
                    ? QStringLiteral(
                          "SELECT COUNT(*) FROM pg_indexes WHERE schemaname = current_schema() AND "
                          "indexname LIKE 'ix_l_forg2_%_waiting'")
                    : QStringLiteral(
                          "SELECT COUNT(*) FROM sqlite_master WHERE type = 'index' AND name LIKE "
                          "'ix_l_forg2_%_waiting'");
            return c->scalar(catalogue).toInt();
        };
        QCOMPARE(indexes(), 2);
        // Dropping both indexes and calling createOnlineSalesTables() again plays the part of an
        // offer table made before they existed. The table is already there at that point, so its
        // creation must not be what brings the indexes.
        c->execute(QStringLiteral("DROP INDEX ix_l_forg2_motor_waiting"));
        c->execute(QStringLiteral("DROP INDEX ix_l_forg2_casco_waiting"));
        contracts::createOnlineSalesTables(*c);
        QCOMPARE(indexes(), 2);
        // The rest reads a query plan through a helper for the embedded database, so the other
        // backend stops here.
        if (c->backend() != db::Backend::SQLite) return;
        QString statement;
        QVariantList values;
        // Keeps the last statement and its values, so the plan is asked for the very query that
        // awaitingOffers() runs and not for a copy of it written into the test.
        c->setStatementObserver([&](const QString& sql, const QVariantList& v) {
            statement = sql;
            values = v;
        });
        online::OfferInstallation inst;
        inst.installationKey = QStringLiteral("kulcs");
        online::awaitingOffers(c.get(), nullptr, inst, QStringLiteral("id"));
        // Has to come off before embeddedPlan() uses the same connection; a statement run there
        // would overwrite the two variables it is being given.
        c->setStatementObserver({});
        const QString text = test::embeddedPlan(*c, statement, values);
        QVERIFY2(text.contains(QLatin1String("ix_l_forg2_motor_waiting")) &&
                     text.contains(QLatin1String("ix_l_forg2_casco_waiting")),
                 qPrintable(text));
    }

    void theOffersAwaitingEntry() {
        test::ScriptedPrompter prompter;
        Munkamenet& m = munkamenet();
        m.CegKulcs = QStringLiteral("kulcs");
        m.MasodikKapcsolat = test::onlineDatabase(QStringLiteral("online_a"));
        m.HarmadikKapcsolat = test::onlineDatabase(QStringLiteral("online_b"));
        // Writes an offer with both parts filled in. The casco flags are always '00000', so the
        // casco part waits in each row unless the test changes it, and the motor part depends on
        // the flags passed in. The premiums are 1000 for motor and 2000 for casco, which tells the
        // two apart in the grid.
        const auto offer = [](db::Connection& c, int id, const char* hivo, const char* status,
                              const QVariant& k, const char* plate, const char* name) {
            c.execute(QStringLiteral(
                          "INSERT INTO L_Forg2 (ID, FTLID, hivo, statusz, kstatus, cstatus, kbiztkod, "
                          "cbiztkod, txtkbiztkod, txtcbiztkod, kevesdij, cevesdij, rendszam, kszerznev, "
                          "cszerznev, kszerzvaros, cszerzvaros, kszerzcimvaros, cszerzcimvaros) VALUES "
                          "(?, ?, ?, ?, ?, '00000', '12', '12', 'Alfa', 'Alfa', '1000', '2000', ?, ?, ?, "
                          "'Pécs', 'Pécs', 'Pécs', 'Pécs')"),
                      {id, id, QString::fromUtf8(hivo), QString::fromUtf8(status), k,
                       QString::fromLatin1(plate), QString::fromUtf8(name), QString::fromUtf8(name)});
        };
        db::Connection& a = *m.MasodikKapcsolat;
        // Three lines are expected from five offers. Offer 11 gives two, ca11 and k611, its broker
        // key matching in capitals as well. Offer 12 gives ca12 alone, as its motor part is
        // recorded. Offer 13 is another broker's and offer 14 is cancelled. Offer 15 has null in
        // both flags once the update below has run, and a null does not count as waiting.
        offer(a, 11, "KULCS", "ajánlat", QStringLiteral("00000"), "BBB-222", "Zorró Zoltán");
        offer(a, 12, "kulcs", "átadva", QStringLiteral("10000"), "AAA-111", "Ács Anna");  // motor recorded
        offer(a, 13, "mas", "ajánlat", QStringLiteral("00000"), "CCC-333", "Más Márta");  // another broker's
        offer(a, 14, "kulcs", "Törölt", QStringLiteral("00000"), "DDD-444", "Dénes");
        offer(a, 15, "kulcs", "ajánlat", QVariant(QMetaType(QMetaType::QString)), "EEE-555", "Ernő");
        a.execute(QStringLiteral("UPDATE L_Forg2 SET cstatus = NULL WHERE ID = 15"));

        FrmBedolgozando w;
        QCOMPARE(w.sortOrder(), 1);
        QStringList ids;
        for (int r = 1; r < w.FGData->rows(); ++r) ids << w.FGData->textMatrix(r, 1);
        // Order 1 sorts by the identifier as text, which puts all ca lines before the k6 lines and
        // not the parts of one offer side by side.
        QCOMPARE(ids, (QStringList{QStringLiteral("ca11"), QStringLiteral("ca12"), QStringLiteral("k611")}));
        QCOMPARE(w.FGData->textMatrix(1, 2), QStringLiteral("CASCO"));
        // The premium shown belongs to the part of the line: 2000 is the casco one.
        QCOMPARE(w.FGData->textMatrix(1, 4), QStringLiteral("2000"));
        w.headingClick(6);
        QCOMPARE(w.FGData->textMatrix(1, 6), QStringLiteral("AAA-111"));
        w.headingClick(2);  // other headings do not sort
        QCOMPARE(w.sortOrder(), 6);
        // Back to the order by identifier, which the row numbers used below depend on.
        w.headingClick(1);

        // the casco part marked recorded leaves the motor part waiting
        w.FGData->setRow(1);
        prompter.answer(Answer::Yes);
        w.CmdB_Click(3);
        QCOMPARE(prompter.lastText(),
                 QStringLiteral("Biztos, hogy rögzített állpotba akarja állítani az ajánlatot?"));
        QCOMPARE(w.FGData->rows(), 3);
        QCOMPARE(w.FGData->textMatrix(1, 1), QStringLiteral("ca12"));
        // cancelling takes both parts out
        w.FGData->setRow(2);
        QCOMPARE(w.FGData->textMatrix(2, 1), QStringLiteral("k611"));
        // The answer No comes first: the list keeps its three rows, so asking is shown to come
        // before the cancelling.
        prompter.answer(Answer::No);
        w.CmdB_Click(0);
        QCOMPARE(w.FGData->rows(), 3);
        prompter.answer(Answer::Yes);
        w.CmdB_Click(0);
        QCOMPARE(w.FGData->rows(), 2);
        QCOMPARE(a.scalar(QStringLiteral("SELECT statusz FROM L_Forg2 WHERE ID = 11")).toString(),
                 QStringLiteral("Törölt"));

        // the Nortavelmo installation also lists the second database's offers
        fo().execute(QStringLiteral("INSERT INTO D_Set (ID, Ertek) VALUES (?, ?)"),
                     {online::kNortavelmoKeySetting, QStringLiteral("KULCS")});
        offer(*m.HarmadikKapcsolat, 21, "kulcs", "ajánlat", QStringLiteral("00000"), "FFF-666", "Ferenc");
        w.CmdB_Click(1);
        ids.clear();
        for (int r = 1; r < w.FGData->rows(); ++r) ids << w.FGData->textMatrix(r, 1);
        QCOMPARE(ids, (QStringList{QStringLiteral("ca12"), QStringLiteral("ce21"), QStringLiteral("ke21")}));

        // "Betölt" hands the offer back and closes
        m.KivalasztottFajl.clear();
        // Row 3 is ke21 in the list just checked. The choice travels back through the session
        // field, emptied beforehand so that an old value cannot pass.
        w.FGData->setRow(3);
        w.CmdB_Click(2);
        QCOMPARE(m.KivalasztottFajl, QStringLiteral("ke21"));
        QCOMPARE(w.result(), int(QDialog::Accepted));
        m.KivalasztottFajl.clear();
        // The reference a, taken from this connection above, is no longer valid after this line.
        m.MasodikKapcsolat.reset();
        m.HarmadikKapcsolat.reset();
    }

    // The heading cells of the offers awaiting entry: a click on heading 1, 6 or 7 sorts by it, a
    // double click there sorts and then loads the offer of the first row.
    void headingClicksOfTheOffersAwaitingEntry() {
        test::ScriptedPrompter prompter;
        Munkamenet& m = munkamenet();
        m.CegKulcs = QStringLiteral("kulcs");
        m.MasodikKapcsolat = test::onlineDatabase(QStringLiteral("online_a"));
        m.HarmadikKapcsolat = test::onlineDatabase(QStringLiteral("online_b"));
        // The casco flags '11111' mark that part as recorded, so each offer gives one motor line.
        // The plates run against the identifiers, 31 having BBB-222, so the first row shows which
        // order is in force.
        for (const auto& [id, plate] : {std::pair{31, "BBB-222"}, std::pair{32, "AAA-111"}})
            m.MasodikKapcsolat->execute(
                QStringLiteral(
                    "INSERT INTO L_Forg2 (ID, FTLID, hivo, statusz, kstatus, cstatus, kbiztkod, "
                    "txtkbiztkod, kevesdij, rendszam, kszerznev, kszerzvaros) VALUES (?, ?, 'kulcs', "
                    "'ajánlat', '00000', '11111', '12', 'Alfa', '1000', ?, 'Kiss', 'Pécs')"),
                {id, id, QString::fromLatin1(plate)});
        FrmBedolgozando w;
        w.show();
        // The clicks below go to real places in the heading, so the window has to be on screen and
        // laid out first; the other tests call the handlers directly and need no display.
        QVERIFY(test::waitExposed(&w));
        QHeaderView* heading = w.FGData->table()->horizontalHeader();
        // The middle of a heading cell, in the coordinates of the heading's viewport. Clicking
        // near an edge could be taken for resizing the column.
        const auto at = [&](int col) {
            return QPoint(heading->sectionViewportPosition(col) + heading->sectionSize(col) / 2,
                          heading->height() / 2);
        };
        QCOMPARE(w.FGData->textMatrix(1, 6), QStringLiteral("BBB-222"));
        QTest::mouseClick(heading->viewport(), Qt::LeftButton, {}, at(6));
        QCOMPARE(w.sortOrder(), 6);
        QCOMPARE(w.FGData->textMatrix(1, 6), QStringLiteral("AAA-111"));
        QTest::mouseClick(heading->viewport(), Qt::LeftButton, {}, at(2));  // no sort by this heading
        QCOMPARE(w.sortOrder(), 6);
        m.KivalasztottFajl.clear();
        // a double click: the first press and release, then the double click
        QTest::mouseClick(heading->viewport(), Qt::LeftButton, {}, at(1));
        QTest::mouseDClick(heading->viewport(), Qt::LeftButton, {}, at(1));
        // The first press and release sort by heading 1, and the double click then loads the first
        // row of that new order. k631 proves it: in the order by plate, in force until then, the
        // first row was offer 32.
        QCOMPARE(w.sortOrder(), 1);
        QCOMPARE(m.KivalasztottFajl, QStringLiteral("k631"));
        QCOMPARE(w.result(), int(QDialog::Accepted));
        m.KivalasztottFajl.clear();
        m.MasodikKapcsolat.reset();
        m.HarmadikKapcsolat.reset();
    }

    void theEditorButtonShowsTheOffersAwaitingEntry() {
        test::ScriptedPrompter prompter;
        Munkamenet& m = munkamenet();
        m.CegKulcs = QStringLiteral("kulcs");
        m.MasodikKapcsolat = test::onlineDatabase(QStringLiteral("online_a"));
        m.MasodikKapcsolat->execute(QStringLiteral(
            "INSERT INTO L_Forg2 (ID, hivo, statusz, kstatus, cstatus, kbiztkod, cbiztkod) VALUES "
            "(31, 'kulcs', 'átadva', '00000', '10000', '7', '')"));
        {
            // Without TarifaSzorzo the editor hides the button. The value is set before each
            // editor is made, and the two editors are separate windows, the first gone before the
            // second is built.
            m.TarifaSzorzo = 0;
            contracts::frmSzerzModosito without;
            QVERIFY(without.v<QPushButton>(QStringLiteral("CmdB(7)"))->isHidden());
        }
        m.TarifaSzorzo = 1;
        contracts::frmSzerzModosito w;
        w.show();
        auto* button = w.v<QPushButton>(QStringLiteral("CmdB(7)"));
        QVERIFY(!button->isHidden() && button->isEnabled());
        QString shown;
        // Stands in for the user while the dialog is open: it checks the layout, notes the first
        // identifier and loads it. QVERIFY leaves only this function when it fails, so the checks
        // after the click are still reached.
        setModalHandler([&](QDialog& d) {
            auto* list = qobject_cast<FrmBedolgozando*>(&d);
            QVERIFY(list);
            QVERIFY2(test::clippedTextsWhenShown(list).isEmpty(),
                     qPrintable(test::clippedTextsWhenShown(list).join('\n')));
            shown = list->FGData->textMatrix(1, 1);
            list->FGData->setRow(1);
            list->CmdB_Click(2);
        });
        QTest::mouseClick(button, Qt::LeftButton);
        setModalHandler({});
        QCOMPARE(shown, QStringLiteral("k631"));
        QCOMPARE(w.v<QLineEdit>(QStringLiteral("txtSorszam"))->text(), QStringLiteral("k631"));
        // The editor takes the identifier out of the session once it has read it, so a later
        // dialog closed without a choice cannot load it again.
        QCOMPARE(m.KivalasztottFajl, QString());
        m.MasodikKapcsolat.reset();
        m.TarifaSzorzo = 0;
    }

    // A month whose new business has no agent yet (a new office's first contracts) is a period
    // offered for the chart, and the company's chart shows it; an agent's chart stays his own.
    void theStatisticsPeriodsOfferEveryMonthOfNewBusiness() {
        statisticsFixture();
        // Both contracts have no agent, since addContract() puts 0 there when none is given. The
        // second starts and ends in the same month, so it counts fully as new business, 5000 +
        // 6000 = 11000, and its 6000 counts as cancelled too.
        test::addContract({kAlfa, kMotor, "2014-12-05", 5000});
        test::addContract({kAlfa, kMotor, "2014-12-18", 6000, "2014-12-20"});
        QCOMPARE(statisticsPeriods(fo()).value(0), QStringLiteral("2014.12"));
        // The second argument is the first period to offer, and the list runs from the newest back
        // to it; with the newest month given, that month alone remains.
        QCOMPARE(statisticsPeriods(fo(), QStringLiteral("2014.12")), QStringList{QStringLiteral("2014.12")});
        const db::ResultSet company = statisticsRows(
            fo(), StatisticsLevel::Company, QStringLiteral("2014.12"), QStringLiteral("2014.12"), QVariant());
        QCOMPARE(company.recordCount(), 1);
        QCOMPARE(company.at(0, QStringLiteral("UjEvesDij")).toDouble(), 11000.0);
        QCOMPARE(company.at(0, QStringLiteral("toroltdij")).toDouble(), 6000.0);
        QCOMPARE(statisticsRows(fo(), StatisticsLevel::Agent, QStringLiteral("2014.12"),
                                QStringLiteral("2014.12"), 100)
                     .recordCount(),
                 0);
        // a database whose view still counted only the contracts with an agent is mended at start
        fo().execute(QStringLiteral("DROP VIEW D_stat_alap1"));
        fo().execute(
            QStringLiteral("CREATE VIEW D_stat_alap1 AS SELECT F.\"BiztosítóNeve\" AS \"BiztosítóNeve\", "
                           "K.UKKOD AS ukkod, K.UKNEV AS uknev, K.UKBELEP AS ukbelep, '2014.01' AS "
                           "idoszak, S.EDIJ AS evesdij, 1 AS darab FROM szerzek S JOIN Biztosit B ON "
                           "B.BiztKod = S.biztosit JOIN \"főbiztosító\" F ON F.\"RövidNév\" = "
                           "B.\"Főbiztosító\" JOIN Uzkot K ON K.UKKOD = S.UZKOTO1"));
        QCOMPARE(statisticsPeriods(fo()), QStringList{QStringLiteral("2014.01")});
        db::Schema::ensure(fo());
        QCOMPARE(statisticsPeriods(fo()).value(0), QStringLiteral("2014.12"));
    }

    void theStatisticsPerLevel() {
        statisticsFixture();
        QCOMPARE(statisticsPeriods(fo()), (QStringList{QStringLiteral("2014.03"), QStringLiteral("2014.02"),
                                                       QStringLiteral("2014.01")}));
        QCOMPARE(statisticsPeriods(fo(), QStringLiteral("2014.02")),
                 (QStringList{QStringLiteral("2014.03"), QStringLiteral("2014.02")}));
        // Without an agent all groups are listed by name, even Észak, which has no member. With an
        // agent given, his own group is the only one.
        QCOMPARE(statisticsGroups(fo(), QVariant()),
                 (QStringList{QStringLiteral("Dél"), QStringLiteral("Észak")}));
        QCOMPARE(statisticsGroups(fo(), 200), QStringList{QStringLiteral("Dél")});

        // Turns each row into one line of text: name, period, insurer, then new premium/count and
        // cancelled premium/count. A failed comparison then shows the row itself.
        const auto summary = [](const db::ResultSet& rs) {
            QStringList out;
            for (int r = 0; r < rs.recordCount(); ++r)
                out << QStringLiteral("%1 %2 %3 %4/%5 %6/%7")
                           .arg(rs.at(r, QStringLiteral("uknev")).toString(),
                                rs.at(r, QStringLiteral("idoszak")).toString(),
                                rs.at(r, QStringLiteral("BiztosítóNeve")).toString())
                           .arg(rs.at(r, QStringLiteral("UjEvesDij")).toDouble())
                           .arg(rs.at(r, QStringLiteral("UjDarab")).toInt())
                           .arg(rs.at(r, QStringLiteral("toroltdij")).toDouble())
                           .arg(rs.at(r, QStringLiteral("toroltdd")).toInt());
            return out;
        };
        const QString a = QStringLiteral("2014.01");
        const QString b = QStringLiteral("2014.03");
        // February holds 2000 and 3000 of new business and the cancelled 1000 of the January
        // contract. A cancellation counts in the month it took effect, and January keeps its 1000
        // as new business.
        QCOMPARE(summary(statisticsRows(fo(), StatisticsLevel::Company, a, b, {})),
                 (QStringList{QStringLiteral("Cég 2014.01 Alfa Zrt. 1000/1 0/0"),
                              QStringLiteral("Cég 2014.02 Alfa Zrt. 5000/2 1000/1"),
                              QStringLiteral("Cég 2014.03 Alfa Zrt. 4000/1 0/0")}));
        QCOMPARE(summary(statisticsRows(fo(), StatisticsLevel::Group, a, b, QStringLiteral("Dél"))),
                 (QStringList{QStringLiteral("Dél 2014.02 Alfa Zrt. 3000/1 0/0"),
                              QStringLiteral("Dél 2014.03 Alfa Zrt. 4000/1 0/0")}));
        const db::ResultSet agent = statisticsRows(fo(), StatisticsLevel::Agent, a, b, 100);
        QCOMPARE(summary(agent), (QStringList{QStringLiteral("Kiss Anna 2014.01 Alfa Zrt. 1000/1 0/0"),
                                              QStringLiteral("Kiss Anna 2014.02 Alfa Zrt. 2000/1 1000/1")}));
        QCOMPARE(agent.at(0, QStringLiteral("ukbelep")).toDate(), QDate(2010, 5, 1));
        QVERIFY(statisticsRows(fo(), StatisticsLevel::Group, a, b, QStringLiteral("Észak")).recordCount() ==
                0);
        // A missing choice is reported as a message and not by running the query. The agent is
        // asked for at the level of agents; at company level, where no agent is needed, the empty
        // end of the period is what is missed.
        QCOMPARE(statisticsProblem(StatisticsLevel::Agent, a, b, QVariant()),
                 QStringLiteral("Válasszon üzletkötőt!"));
        QCOMPARE(statisticsProblem(StatisticsLevel::Company, a, QString(), QVariant()),
                 QStringLiteral("Válassza ki az időszak elejét és végét!"));
    }

    // The company's chart sums the contracts of the periods by insurer and month before it looks up
    // the main insurers: it gives the rows its views give, at the edges of the periods as well.
    void theCompanyChartGivesTheRowsOfItsViews() {
        statisticsFixture();
        // a second insurer of the same main insurer, and one without a main insurer
        fo().execute(QStringLiteral(
            "INSERT INTO Biztosit (BiztKod, BiztNeve, \"Főbiztosító\") VALUES (905, 'Alfa 2', 'ALF'), "
            "(906, 'Magános', 'NINCS')"));
        // These contracts sit on the edges: the last day of February and the first of January,
        // ends on the last day of March and the first of April, and a quarter of a forint, which
        // would vanish if sums were rounded too early. Insurer 906 names a main insurer that does
        // not exist, so its 900 must appear nowhere.
        test::addContract({905, kMotor, "2014-02-28", 700, "2014-03-31"});
        test::addContract({905, kMotor, "2014-01-01", 0.25, "2014-04-01"});
        test::addContract({906, kMotor, "2014-02-15", 900, "2014-02-16"});
        test::addContract({kAlfa, kMotor, "2013-12-31", 50, "2014-01-01"});
        test::addContract({kAlfa, kMotor, "2014-04-01", 60});
        // addContract() takes the premium as a number and cannot leave it out, so the 60 serves as
        // a mark by which this one contract is found and its premium set to null.
        fo().execute(QStringLiteral("UPDATE szerzek SET EDIJ = NULL WHERE EDIJ = 60"));
        const auto rowsOf = [](const db::ResultSet& rs) {
            QStringList out;
            for (int r = 0; r < rs.recordCount(); ++r)
                out << QStringLiteral("%1 %2 %3 %4 %5/%6 %7/%8")
                           .arg(rs.at(r, QStringLiteral("ukkod")).toString(),
                                rs.at(r, QStringLiteral("uknev")).toString(),
                                rs.at(r, QStringLiteral("idoszak")).toString(),
                                rs.at(r, QStringLiteral("BiztosítóNeve")).toString())
                           .arg(rs.at(r, QStringLiteral("UjEvesDij")).toDouble())
                           .arg(rs.at(r, QStringLiteral("UjDarab")).toInt())
                           .arg(rs.at(r, QStringLiteral("toroltdij")).toDouble())
                           .arg(rs.at(r, QStringLiteral("toroltdd")).toInt());
            return out;
        };
        // The same figures taken the plain way from the two views. The cancellations are stored
        // with a minus sign there, hence the changed sign in the sums. They are joined to the new
        // business from the left, so a month with cancellations but no new contract gives no row,
        // and a month without cancellations gives 0.
        const QString viaViews = QStringLiteral(
            "SELECT N.\"BiztosítóNeve\", N.ukkod, N.uknev, N.idoszak, N.d AS \"UjEvesDij\", N.n AS "
            "\"UjDarab\", COALESCE(T.d, 0) AS toroltdij, COALESCE(T.n, 0) AS toroltdd FROM (SELECT "
            "\"BiztosítóNeve\", ukkod, uknev, idoszak, SUM(evesdij) AS d, SUM(darab) AS n FROM "
            "D_stat_alap_ceg1 WHERE idoszak >= ? AND idoszak <= ? GROUP BY \"BiztosítóNeve\", ukkod, uknev, "
            "idoszak) N LEFT JOIN (SELECT \"BiztosítóNeve\", idoszak, SUM(-evesdij) AS d, SUM(-darab) AS n "
            "FROM D_stat_alap_ceg2 WHERE idoszak >= ? AND idoszak <= ? GROUP BY \"BiztosítóNeve\", idoszak) "
            "T ON T.idoszak = N.idoszak AND T.\"BiztosítóNeve\" = N.\"BiztosítóNeve\" ORDER BY N.idoszak");
        // A quarter, a single month, and a range wide enough to take in the contracts of December
        // and April. The range is bound twice, once for each view.
        for (const auto& [from, to] : {std::pair{"2014.01", "2014.03"}, std::pair{"2014.02", "2014.02"},
                                       std::pair{"2013.12", "2014.04"}}) {
            const QString a = QString::fromLatin1(from), b = QString::fromLatin1(to);
            const QStringList expected = rowsOf(fo().query(viaViews, {a, b, a, b}));
            // Two empty lists would be equal, so the reference must have rows before it says
            // anything.
            QVERIFY(!expected.isEmpty());
            QCOMPARE(rowsOf(statisticsRows(fo(), StatisticsLevel::Company, a, b, {})), expected);
        }
        // Written out by hand, so that the test does not rest on the views alone: 2000, 3000 and
        // the 700 of the second insurer make 5700 from three contracts, gathered under the one
        // main insurer.
        QCOMPARE(rowsOf(statisticsRows(fo(), StatisticsLevel::Company, QStringLiteral("2014.02"),
                                       QStringLiteral("2014.02"), {})),
                 (QStringList{QStringLiteral("0 Cég 2014.02 Alfa Zrt. 5700/3 1000/1")}));
    }

    void theChartWindowDrawsThroughTheReportLayer() {
        test::ScriptedPrompter prompter;
        statisticsFixture();
        FrmStatisztika w;
        QCOMPARE(w.cmbIdoszak[0]->count(), 3);
        QVERIFY(w.cmbIdoszak[1]->isHidden());
        w.cmbReportkeszit_Click();  // no period yet: a message, no chart
        QCOMPARE(prompter.lastText(), QStringLiteral("Válassza ki az időszak elejét és végét!"));
        QVERIFY(!w.shownLayout());
        // The periods run from the newest back, so index 2 of three is the oldest. Choosing it
        // brings up the box for the end, which offers the periods from there on, all three here;
        // index 0 below is then 2014.03.
        w.cmbIdoszak[0]->setCurrentIndex(2);  // 2014.01
        QVERIFY(!w.cmbIdoszak[1]->isHidden());
        QCOMPARE(w.cmbIdoszak[1]->count(), 3);
        w.cmbIdoszak[1]->setCurrentIndex(0);
        // -1 keeps the level the window opened with. For the others the click handler is called as
        // well, because setChecked() on a button does not count as a click.
        for (int level : {-1, 1, 2}) {
            if (level >= 0) {
                w.optSzint[level]->setChecked(true);
                w.optSzint_Click(level);
            }
            w.cmbReportkeszit_Click();
            QVERIFY(w.shownLayout());
            const auto& charts = w.shownLayout()->pages.at(0).charts;
            QCOMPARE(charts.size(), 1);
            QVERIFY(!charts.at(0).categories.isEmpty());
        }
        // The last round was the agents' level, where Kiss Anna is the one chosen. She has no
        // business in March, and the chart shows only the months with rows, not each month of the
        // chosen range.
        QCOMPARE(w.shownLayout()->pages.at(0).charts.at(0).categories,
                 (QStringList{QStringLiteral("2014.01"), QStringLiteral("2014.02")}));  // Kiss Anna's periods
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("chart.pdf"));
        reports::writePdf(*w.shownLayout(), pdf);
        const test::PdfText text = test::readPdf(pdf);
        // the chart's own title and legend are drawn on the page
        QVERIFY2(text.all().contains(QStringLiteral("Új és törölt éves díj időszakonként")),
                 qPrintable(text.all()));
        QVERIFY(text.all().contains(QStringLiteral("Törölt éves díj")));
        QVERIFY(text.all().contains(QStringLiteral("Termelési statisztika")));
        // The one message is that of the first, refused attempt, so none of the three charts asked
        // or reported anything.
        QCOMPARE(prompter.texts().size(), 1);
    }

    void theFormulaRulesOfTheReportLayer() {
        reports::ReportDefinition def;
        // Three cases: the formula whose flag is true and which has no text comes out as "0", the
        // one with a default is overwritten by the table, and the one with neither stays empty.
        // The table's name is written with its {@...} frame and in capitals, and must still find
        // "Fejléc".
        def.formulas = {{QStringLiteral("Darab"), true, QString()},
                        {QStringLiteral("Fejléc"), false, QStringLiteral("x")},
                        {QStringLiteral("Cím"), false, QString()}};
        reports::ReportData data;
        for (const auto& f : def.formulas) data.setFormula(f.name, f.defaultText);
        reports::applyFormulaTable(def, data, {{QStringLiteral("{@FEJLÉC}"), QStringLiteral("Cím")}});
        QCOMPARE(data.formula(QStringLiteral("Darab")), QStringLiteral("0"));
        QCOMPARE(data.formula(QStringLiteral("Fejléc")), QStringLiteral("Cím"));
        QCOMPARE(data.formula(QStringLiteral("Cím")), QString());
    }

    void theWindowsOpenFromTheMenu() {
        test::ScriptedPrompter prompter;
        // The rights go in before the first window is asked for: fromMenu() gives null for an
        // entry that is not reachable, and each pointer below is checked.
        setRights({QStringLiteral("1"), QStringLiteral("16"), QStringLiteral("61"), QStringLiteral("60"),
                   QStringLiteral("67"), QStringLiteral("68"), QStringLiteral("71"), QStringLiteral("54")});
        FoAblak& main = FoAblak::peldany();
        // The size leaves the subwindows room, so a cut text found below comes from the window's
        // own layout and not from a small main window.
        main.resize(1400, 900);
        main.show();
        // QMdiArea treats its subwindows like top-level windows: with the main window inactive
        // there may be no active subwindow, and fromMenu() would then find nothing.
        QApplication::setActiveWindow(&main);
        auto* report = fromMenu<FrmPSZAFjelentes>("PSZAFjel");
        QVERIFY(report);
        QVERIFY2(test::clippedTexts(report).isEmpty(), qPrintable(test::clippedTexts(report).join('\n')));
        auto* due = fromMenu<FrmEsedekessegiLista>("EsedLista");
        QVERIFY(due);
        QVERIFY2(test::clippedTexts(due).isEmpty(), qPrintable(test::clippedTexts(due).join('\n')));
        auto* agents = fromMenu<FrmUkLista>("mnuUzletkotolista");
        QVERIFY(agents);
        QVERIFY2(test::clippedTexts(agents).isEmpty(), qPrintable(test::clippedTexts(agents).join('\n')));
        // Asking for the same entry again brings back the window already open, at the same
        // address, although another call has created it.
        QCOMPARE(fromMenu<FrmUkLista>("mnuUzletkotolista"), agents);  // one instance
        auto* forwarding = fromMenu<FrmAjTovLista>("AjTovLap");
        QVERIFY(forwarding);
        QVERIFY2(test::clippedTexts(forwarding).isEmpty(),
                 qPrintable(test::clippedTexts(forwarding).join('\n')));
        auto* chart = fromMenu<FrmStatisztika>("mnuGrafikonok");
        QVERIFY(chart);
        QVERIFY2(test::clippedTexts(chart).isEmpty(), qPrintable(test::clippedTexts(chart).join('\n')));
        auto* clients = fromMenu<FrmUgyfellistaSzurt>("mnuUgyfellistaszurt");
        QVERIFY(clients);
        QVERIFY2(test::clippedTexts(clients).isEmpty(), qPrintable(test::clippedTexts(clients).join('\n')));
    }

    // A new office walks the lists from the main menu on a fresh database: the supervisory file,
    // a due-date list, the forwarding list printed to PDF and its question answered, the client and
    // agent list files, and the chart to PDF.
    void aNewOfficeWalksTheLists() {
        test::ScriptedPrompter prompter;
        prompter.answerAlways(kelvora::Answer::Yes);  // each question on the way answered Yes
        QTemporaryDir pdfs;
        supervisoryFixture();
        test::addAgent(100, QStringLiteral("Kiss Anna"), QString());
        // Monthly from 10 January with 1000 each, this gives three instalments in the first
        // quarter of 2014. It starts after 2013, so the supervisory file is still expected to
        // equal kSections12.
        test::addContract({kAlfa, kMotor, "2014-01-10", 12000, nullptr, 100, 12});
        fo().execute(QStringLiteral(
            "INSERT INTO Ugyfel (UGKOD, UGNEV, UGISZAM, UGVAROS, UGUTCA, UGUZKOT, \"Magánszemély\") "
            "VALUES (1, 'Bíró Béla', 1111, 'Budapest', 'Fő utca 1.', 100, 1)"));
        fo().execute(
            QStringLiteral("INSERT INTO CEG (NEV, IRSZ, VAROS, CIM) VALUES ('Alkusz Kft.', '1111', "
                           "'Budapest', 'Fő utca 2.')"));
        // A proposal in state 1, with neither premium nor number of payments. It serves two steps
        // of the walk: the fourth line of the due-date list, and the one contract waiting to be
        // forwarded.
        fo().execute(
            QStringLiteral("INSERT INTO szerzek (\"Szerződéssorszám\", biztosit, modozat, SZERZODO, "
                           "\"Állapot\", AJSZAM, KEZDET, UZKOTO1) VALUES (12, ?, ?, 1, 1, 'AJ12', ?, 100)"),
            {kAlfa, kMotor, QDate(2014, 2, 1)});
        QStringList opened;
        setListaFajlMegnyito([&](const QString& path) { opened << path; });
        setRights({QStringLiteral("1"), QStringLiteral("16"), QStringLiteral("61"), QStringLiteral("60"),
                   QStringLiteral("67"), QStringLiteral("68"), QStringLiteral("71"), QStringLiteral("54")});
        FoAblak& main = FoAblak::peldany();
        main.resize(1400, 900);
        main.show();
        QApplication::setActiveWindow(&main);

        auto* report = fromMenu<FrmPSZAFjelentes>("PSZAFjel");
        QVERIFY(report);
        report->txtJelentesEve->setText(QStringLiteral("2013"));
        report->cmbJelentesKeszites_Click();
        QCOMPARE(readAll(supervisoryFilePath(QStringLiteral("2013"))), ansi(QString::fromUtf8(kSections12)));

        auto* due = fromMenu<FrmEsedekessegiLista>("EsedLista");
        QVERIFY(due);
        due->Text1->setText(QStringLiteral("2014.01.01"));
        due->Text2->setText(QStringLiteral("2014.03.31"));
        due->Command1_Click();
        const QString dueFolder = QDir(dataFolder()).absoluteFilePath(QStringLiteral("EsedLista"));
        // the message says where the lists are
        QCOMPARE(prompter.lastText(), QStringLiteral("A listák elkészültek.\n1 lista ebben a mappában:\n") +
                                          QDir::toNativeSeparators(dueFolder));
        QCOMPARE(filesIn(dueFolder), QStringList{QStringLiteral("Kiss Anna _EsedLista0.xls")});
        // three monthly instalments and the proposal without premium, due on its start
        const QByteArray dueText =
            readAll(QDir(dueFolder).absoluteFilePath(QStringLiteral("Kiss Anna _EsedLista0.xls")));
        // Counts the start of a date, which occurs once a line: 10 January, 10 February, 10 March
        // and the proposal's 1 February.
        QCOMPARE(dueText.count("2014.0"), 4);
        QVERIFY2(dueText.contains("2014.02.01"), dueText.constData());

        auto* forwarding = fromMenu<FrmAjTovLista>("AjTovLap");
        QVERIFY(forwarding);
        QCOMPARE(forwarding->BiztositoCB->text(), QStringLiteral("Alfa Zrt."));
        forwarding->cmbIdoszak->setCurrentIndex(0);
        QCOMPARE(forwarding->FGData->rows(), 2);
        forwarding->cmbAjTovNyomt_Click();
        auto* print = qobject_cast<reports::Nyomtat*>(main.openWindow(QStringLiteral("Nyomtat")));
        QVERIFY(print && print->shown());
        // The printer of the report window is turned to a PDF file before the button is pressed,
        // so the normal print path runs to its end without a device and its output can be read
        // back.
        const QString forwardingPdf = pdfs.filePath(QStringLiteral("tovabbito.pdf"));
        print->printer()->setOutputFormat(QPrinter::PdfFormat);
        print->printer()->setOutputFileName(forwardingPdf);
        // Cleared so that the last text after printing is the question of the print itself and not
        // a message from the due-date step.
        prompter.clear();
        print->printClicked();
        QCOMPARE(prompter.lastText(), reports::kPrintQuestion);
        QVERIFY2(test::readPdf(forwardingPdf).all().contains(QStringLiteral("Bíró Béla")),
                 qPrintable(test::readPdf(forwardingPdf).all()));
        // The question was answered Yes, and that answer is what writes the hand-over date; with
        // printing alone the column would still be null.
        QVERIFY(
            !fo().scalar(QStringLiteral("SELECT LeadasDatuma FROM szerzek WHERE \"Szerződéssorszám\" = 12"))
                 .isNull());
        closeReportWindow();

        auto* clients = fromMenu<FrmUgyfellistaSzurt>("mnuUgyfellistaszurt");
        QVERIFY(clients);
        clients->cmdLista_Click();
        // The count is 1 although two kinds of files were already written: the supervisory and
        // due-date lists are not passed to the opener, the client list is the first that is.
        QCOMPARE(opened.size(), 1);
        QVERIFY2(opened.at(0).endsWith(QStringLiteral("Ugyfellista0.xls")), qPrintable(opened.at(0)));
        QVERIFY(readAll(opened.at(0)).contains(ansi(QStringLiteral("Bíró Béla"))));

        auto* agents = fromMenu<FrmUkLista>("mnuUzletkotolista");
        QVERIFY(agents);
        // The default period is the last 90 days, which would not reach the contracts of 2014, so
        // both ends are set.
        agents->Kezdete->setValue(QDate(2014, 1, 1));
        agents->Vege->setValue(QDate(2014, 3, 31));
        agents->cmdListakeszites_Click();
        QCOMPARE(opened.size(), 2);
        QVERIFY2(opened.at(1).endsWith(QStringLiteral("Uzletkotolista0.xls")), qPrintable(opened.at(1)));
        QVERIFY(readAll(opened.at(1)).contains(ansi(QStringLiteral("Kiss Anna"))));

        auto* chart = fromMenu<FrmStatisztika>("mnuGrafikonok");
        QVERIFY(chart);
        QVERIFY(chart->cmbIdoszak[0]->count() > 0);
        // The last start is the oldest period and the first end is the newest, which gives the
        // widest range whatever months the fixture holds.
        chart->cmbIdoszak[0]->setCurrentIndex(chart->cmbIdoszak[0]->count() - 1);
        QVERIFY(chart->cmbIdoszak[1]->count() > 0);
        chart->cmbIdoszak[1]->setCurrentIndex(0);
        chart->cmbReportkeszit_Click();
        QVERIFY(chart->shownLayout());
        const QString chartPdf = pdfs.filePath(QStringLiteral("grafikon.pdf"));
        reports::writePdf(*chart->shownLayout(), chartPdf);
        QVERIFY(test::readPdf(chartPdf).all().contains(QStringLiteral("Termelési statisztika")));
        setListaFajlMegnyito(nullptr);
        // The texts were cleared before printing, so this looks at the messages from the print
        // step on.
        QVERIFY2(!prompter.texts().contains(QStringLiteral("Hiba")), qPrintable(prompter.texts().join('\n')));
    }

  private:
    // Two groups and three agents; new business in 2014.01-03, one contract cancelled in 2014.02.
    void statisticsFixture() {
        // The numbers behind the statistics tests. Nagy Béla alone belongs to Dél, Kiss Anna to no
        // group, and Észak stays empty. The group's id is given by the database, so it is read
        // back by name and not assumed to be 2.
        test::addMainInsurer(9901, QStringLiteral("ALF"), QStringLiteral("Alfa Zrt."), kAlfa);
        test::addMode(kMotor, 22);
        fo().execute(QStringLiteral("INSERT INTO d_csoport (nev) VALUES ('Észak')"));
        fo().execute(QStringLiteral("INSERT INTO d_csoport (nev) VALUES ('Dél')"));
        const QVariant south = fo().scalar(QStringLiteral("SELECT id FROM d_csoport WHERE nev = 'Dél'"));
        test::addAgent(100, QStringLiteral("Kiss Anna"), QString());
        test::addAgent(200, QStringLiteral("Nagy Béla"), QString());
        fo().execute(QStringLiteral("UPDATE Uzkot SET UKBELEP = ? WHERE UKKOD = 100"), {QDate(2010, 5, 1)});
        fo().execute(QStringLiteral("UPDATE Uzkot SET ukhiercim = ? WHERE UKKOD = 200"), {south});
        // By month the new business is 1000, then 2000 + 3000, then 4000, and the 1000 is
        // cancelled in February. All three levels follow from this: the company's February shows
        // 5000 from two contracts, Dél has 3000 and 4000, and Kiss Anna has 1000 and 2000.
        test::addContract({kAlfa, kMotor, "2014-01-10", 1000, "2014-02-20", 100});
        test::addContract({kAlfa, kMotor, "2014-02-10", 2000, nullptr, 100});
        test::addContract({kAlfa, kMotor, "2014-02-11", 3000, nullptr, 200});
        test::addContract({kAlfa, kMotor, "2014-03-01", 4000, nullptr, 200});
    }

    // A period of 2013 with Alfa's commission (life -500 and +1500, non-life +2500, one row of a
    // mode without main mode, one of zero) and Béta's row of zero; a period of 2014 whose text
    // names 2013 does not count.
    int addPeriodAndRows() {
        // The year of a period is told by the beginning of its name, and the second name is built
        // to mislead a search anywhere in the text. Its 100000 would swamp Alfa's non-life figure
        // of 3 if it were counted.
        const int may = test::addPeriod(QStringLiteral("2013.05 - május"));
        const int later = test::addPeriod(QStringLiteral("2014.01 - 2013. évi pótlás"));
        test::addCommission(may, kLife, kAlfa, -500);
        test::addCommission(may, kLife, kAlfa, 1500);
        test::addCommission(may, kMotor, kAlfa, 2500);
        // With no main mode this 7000 belongs to neither the life nor the non-life columns, and it
        // must not fall into one of them by default: Alfa's positive figures stay 2 and 3.
        test::addCommission(may, kNoMainMode, kAlfa, 7000);
        test::addCommission(may, kMotor, kBeta, 0);
        test::addCommission(later, kMotor, kAlfa, 100000);
        return may;
    }
};

// QTEST_MAIN creates a QApplication, which the windows of these tests need; the variant without a
// GUI, enough for tests that only read sources, would not do here.
QTEST_MAIN(TestLists)
#include "tst_lists.moc"
