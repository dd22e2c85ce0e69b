// The cheque payments on both backends: the payer identifier, the postal payment file and its
// load into the current list, the cheque-form numbering, two workstations at once, and the two
// cheque windows opened offscreen.
#include "bankfixture.h"
#include "common/widgets/formbuilder.h"
#include "common/widgets/grid.h"
#include "common/widgets/multicombo.h"
#include "common/widgets/windowregistry.h"
#include "fieldtablecheck.h"
#include "layoutcheck.h"
#include "payments/bank/bankwindow.h"
#include "payments/cheques/chequeissue.h"
#include "payments/cheques/chequeload.h"
#include "payments/cheques/chequewindowfields.h"
#include "payments/cheques/chequewindows.h"
#include "payments/cheques/forwardpanel.h"
#include "payments/cheques/forwardpanelfields.h"
#include "payments/cheques/payeridentifier.h"
#include "payments/cheques/pekfile.h"
#include "payments/cheques/pekload.h"
#include "payments/cheques/pendinglistpanel.h"
#include "scriptedprompter.h"
#include "together.h"
#include "windowwaits.h"

#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QRandomGenerator>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

using namespace kelvora;
using namespace kelvora::payments;
using test::count;
using test::ex;
using test::one;

namespace {

// One 127-character line: the payer field holds the identifier after blanks, the payment date
// "20140305", the amount with its leading zeros.
QString pekLine(int record, const QString& payer, qint64 amount,
                const QString& extra = QStringLiteral("Éva")) {
    // Fifteen pieces are appended in file order, so readPekLine() gives them back as values[0] to
    // values[14]: the record is values[2], the amount values[5]. Padding does not cut: a record
    // above 999999, an amount above 999999999 or an extra longer than 8 characters would push the
    // later fields out of place.
    QString l;
    l += QStringLiteral("140305");                                     // 1-6
    l += QStringLiteral("117000001234567800000000");                   // 7-30
    l += QString::number(record).rightJustified(6, QLatin1Char('0'));  // 31-36
    l += QString(payer).rightJustified(24, QLatin1Char(' '));          // 37-60
    l += QStringLiteral("0");                                          // 61
    l += QString::number(amount).rightJustified(9, QLatin1Char('0'));  // 62-70
    l += QStringLiteral("1011");                                       // 71-74
    l += QStringLiteral("140304");                                     // 75-80
    l += QStringLiteral("12");                                         // 81-82
    l += QStringLiteral("003");                                        // 83-85
    l += QString(extra).leftJustified(8, QLatin1Char(' '));            // 86-93
    l += QStringLiteral("01");                                         // 94-95
    l += QStringLiteral("BELSO-AZON-12345");                           // 96-111
    l += QStringLiteral("20140305");                                   // 112-119
    l += QStringLiteral("20140305");                                   // 120-127
    return l;
}

// Writes the lines in Windows-1250 with CR LF endings, replacing a file of that name, and returns
// the path so that the call can stand inside another one.
QString writePek(const QString& path, const QStringList& lines) {
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    QStringEncoder enc("windows-1250");
    for (const QString& l : lines) f.write(enc.encode(l + QStringLiteral("\r\n")));
    return path;
}

// Inserts just the agent with key 5, the one request() names; the insurer's key is read by
// request() from "főbiztosító".
void agentAndInsurer() {
    ex("INSERT INTO Uzkot (UKKOD, UKNEV, \"ÜkKódRégi\", UKTITULUS) VALUES (5, 'Kovács Péter', 'K5', 'úr')");
}

// Builds a request that differs from test to test in insurer, mode and count alone. The count
// stays text, as typed into the window, so that "1,5" or an empty field can reach
// issueChequeForms().
ChequeIssueRequest request(const QString& code, int mode, const QString& n) {
    ChequeIssueRequest r;
    r.shortCode = code;
    r.insurerKey = one("SELECT ID FROM \"főbiztosító\" WHERE \"RövidNév\" = ?", {code});
    r.mainMode = mode;
    r.agent = 5;
    r.count = n;
    r.user = 7;
    return r;
}

}  // namespace

// The tests climb from pure functions (identifier, line reader) through loading and numbering on
// the database to the windows. The backend rows are global test data, so each test runs once per
// row, and init() starts a fresh bank session before every run; a test therefore stores the agent
// or file it needs itself.
class TestCheques : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;

  private slots:
    void initTestCase_data() { test::addBackendRows(); }
    void initTestCase() { test::registerBankTestModules(); }
    void init() { test::freshBankSession(); }

    void checkDigits_data() {
        QTest::addColumn<QString>("identifier");
        QTest::addColumn<QString>("problem");
        // An empty problem text means that the identifier is accepted.
        QTest::newRow("first AXA casco form") << "1020100000014"
                                              << "";
        QTest::newRow("wrong check digit") << "1020100000015" << wrongCheckDigitText();
        QTest::newRow("twelve characters") << "102010000001" << wrongLengthText();
        QTest::newRow("fourteen characters") << "10201000000140" << wrongLengthText();
        // Thirteen characters long, so it passes the length check and fails as a wrong check
        // digit; a letter has no message of its own.
        QTest::newRow("a letter") << "10201000A0014" << wrongCheckDigitText();
        QTest::newRow("sum of ten: 0") << "1000000000009"
                                       << "";
    }
    void checkDigits() {
        QFETCH(QString, identifier);
        QFETCH(QString, problem);
        QCOMPARE(payerIdentifierProblem(identifier), problem);
        // These checks do not depend on the data row, so they are tied to one tag instead of being
        // repeated for all six.
        if (QTest::currentDataTag() == QByteArray("first AXA casco form")) {
            // The expected digits fit the Luhn rule. For 102010000001 the digits 1, 2 and 1 count
            // once and the last 1 is doubled: 1+2+1+2 = 6, and 4 completes the ten. With a letter
            // among the digits there is no check digit at all.
            QCOMPARE(payerCheckDigit(QStringLiteral("102010000001")), QChar(u'4'));
            QCOMPARE(payerCheckDigit(QStringLiteral("10201x")), std::nullopt);
            QCOMPARE(payerFamily(identifier), PayerFamily::IssuedForm);
            QCOMPARE(ownModeName(modeDigits(identifier)), QStringLiteral("casco"));
            QCOMPARE(tariffModeName(QStringLiteral("01")), QStringLiteral("GFB"));
            // An unlisted mode gives a word for "unknown", not an empty name.
            QCOMPARE(tariffModeName(QStringLiteral("07")), QStringLiteral("ismeretlen"));
            QCOMPARE(payerSerial(identifier), 1);
            // The first digit alone does not settle the family: 1 begins both issued forms and
            // premium notices, 3 both premium notices and second online payments.
            QCOMPARE(payerFamily(QStringLiteral("1999000000123")), PayerFamily::PremiumNotice);
            QCOMPARE(payerFamily(QStringLiteral("3999000000123")), PayerFamily::PremiumNotice);
            QCOMPARE(payerFamily(QStringLiteral("3010100000123")), PayerFamily::SecondOnline);
            QCOMPARE(chequePrefix(QStringLiteral("EUR"), 22).prefix, QStringLiteral("10702"));
            // The refusal is about the insurer even with mode 99, while a known insurer with mode
            // 32 is refused for its mode.
            QCOMPARE(chequePrefix(QStringLiteral("KBE"), 99).refusal, insurerRefusedText());
            QCOMPARE(chequePrefix(QStringLiteral("AXA"), 32).refusal, modeRefusedText());
        }
    }

    // The fields at their positions; a short line and a number field with a letter are refused
    // naming the field.
    void pekLines() {
        const PekLine ok = readPekLine(pekLine(7, QStringLiteral("1020100000014"), 12000));
        QVERIFY(!ok.issue);
        QCOMPARE(ok.values.size(), 15);
        QCOMPARE(ok.values[2].toLongLong(), 7);
        // The reader keeps the blanks: 24 places less 13 digits leave 11 in front. Bringing the
        // payer down to its 13 digits is left to the pek view, which pekLoad() checks.
        QCOMPARE(ok.values[3].toString(), QStringLiteral("           1020100000014"));
        QCOMPARE(ok.values[5].toLongLong(), 12000);
        QCOMPARE(ok.values[10].toString(), QStringLiteral("Éva     "));
        QCOMPARE(ok.values[14].toString(), QStringLiteral("20140305"));
        // A cut at 100 characters falls inside positions 96-111, so the field named is the first
        // one that is incomplete.
        const PekLine shortLine = readPekLine(pekLine(7, QStringLiteral("1"), 1).left(100));
        QCOMPARE(shortLine.issue->field, QStringLiteral("BelsoAzon"));
        QString letter = pekLine(7, QStringLiteral("1"), 1);
        // Index 65 is position 66, in the middle of the amount at 62-70.
        letter[65] = QLatin1Char('x');
        QCOMPARE(readPekLine(letter).issue->field, QStringLiteral("BefizOsszeg"));
        QString badDay = pekLine(7, QStringLiteral("1"), 1);
        // Index 119 is position 120, the start of the last field. 30 February has eight good
        // digits but is no date, so the digits alone are not enough.
        badDay.replace(119, 8, QStringLiteral("20140230"));
        QCOMPARE(readPekLine(badDay).issue->field, QStringLiteral("BefizetsDatuma"));
    }

    // Random bytes and cut lines never crash the reader; every failure names a line.
    void pekFuzz() {
        // The fixed seed gives the same sequence on every run, so a failing round can be repeated.
        QRandomGenerator rng(29);
        const QString base = pekLine(1, QStringLiteral("1020100000014"), 500);
        for (int round = 0; round < 300; ++round) {
            // Lengths run from 0 to 139 while the base has 127 characters; from 127 upwards left()
            // returns the line whole, so complete lines are tried too.
            QString l = base.left(int(rng.bounded(140)));
            // Up to three characters are replaced by codes 32 to 399, some of them beyond
            // Windows-1250. The test for an empty line keeps bounded() from being called with 0.
            for (int k = int(rng.bounded(4)); k > 0 && !l.isEmpty(); --k)
                l[int(rng.bounded(l.size()))] = QChar(ushort(rng.bounded(32, 400)));
            const PekLine r = readPekLine(l);
            // The reader's contract: either a problem or the full fifteen values, never a shorter
            // list without a problem.
            QVERIFY(r.issue || r.values.size() == 15);
        }
        const QString path = dir_.filePath(QStringLiteral("fuzz.pek"));
        for (int round = 0; round < 20; ++round) {
            QByteArray bytes;
            for (int i = int(rng.bounded(600)); i > 0; --i) bytes.append(char(rng.bounded(256)));
            QFile f(path);
            f.open(QIODevice::WriteOnly);
            f.write(bytes);
            f.close();
            int lines = 0;
            const auto issue = readPekFile(path, [&](const QVariantList&) { ++lines; });
            // Lines are counted from 1, so 0 would mean a failure that names no line.
            QVERIFY(!issue || issue->line > 0);
        }
    }

    // A Windows-1250 file loads whole and becomes the current list; the view gives the payer's
    // 13 digits and the date; loading it again stores nothing; a bad file stores nothing and keeps
    // the current list.
    void pekLoad() {
        // The second payer has three extra zeros in front, 16 digits in all, to show that the view
        // takes the last 13. "Ő ű" checks the encoding: read as another one, the letters would
        // come back changed.
        const QString good =
            writePek(dir_.filePath(QStringLiteral("a1.pek")),
                     {pekLine(1, QStringLiteral("1020100000014"), 12000),
                      pekLine(2, QStringLiteral("0001020100000022"), 3000, QStringLiteral("Ő ű"))});
        const PekLoadOutcome out = loadPekFile(test::fo(), good);
        QCOMPARE(out.kind, PekLoadOutcome::Kind::Loaded);
        QCOMPARE(out.lines, 2);
        QCOMPARE(currentPekList(test::fo()), QStringLiteral("a1.pek"));
        QCOMPARE(count("BefizLista", "FileNeve = 'a1.pek'"), 2);
        QCOMPARE(one("SELECT Bizonylatszam FROM BefizLista WHERE RekordID = 2").toString(),
                 QStringLiteral("Ő ű     "));
        const db::ResultSet v = test::fo().query(
            QStringLiteral("SELECT befizeto, BefizOsszeg, befizetsdatuma FROM pek ORDER BY RekordID"));
        QCOMPARE(v.recordCount(), 2);
        QCOMPARE(v.at(0, 0).toString(), QStringLiteral("1020100000014"));
        QCOMPARE(v.at(1, 0).toString(), QStringLiteral("1020100000022"));
        QCOMPARE(v.at(1, 1).toLongLong(), 3000);
        QCOMPARE(v.at(0, 2).toDate(), QDate(2014, 3, 5));

        // Compared by kind and by row count: the second load of a1.pek is recognised and the two
        // rows do not become four.
        QCOMPARE(loadPekFile(test::fo(), good).kind, PekLoadOutcome::Kind::AlreadyLoaded);
        QCOMPARE(count("BefizLista"), 2);

        QString bad = pekLine(2, QStringLiteral("1"), 1);
        bad[30] = QLatin1Char('?');
        const QString badPath = writePek(dir_.filePath(QStringLiteral("b2.pek")),
                                         {pekLine(1, QStringLiteral("1020100000014"), 5), bad});
        const PekLoadOutcome refused = loadPekFile(test::fo(), badPath);
        QCOMPARE(refused.kind, PekLoadOutcome::Kind::Refused);
        QCOMPARE(refused.issue->line, 2);
        QCOMPARE(refused.issue->field, QStringLiteral("RekordID"));
        QCOMPARE(count("BefizLista", "FileNeve = 'b2.pek'"), 0);
        QCOMPARE(currentPekList(test::fo()), QStringLiteral("a1.pek"));
        // A file that is not there has its own outcome, apart from a file refused for its content.
        QCOMPARE(loadPekFile(test::fo(), dir_.filePath(QStringLiteral("none.pek"))).kind,
                 PekLoadOutcome::Kind::Missing);
    }

    // The numbering by the worked examples; refusals write nothing; the serial counts per prefix.
    void chequeNumbering() {
        agentAndInsurer();
        const ChequeIssueResult first = issueChequeForms(test::fo(), request(QStringLiteral("AXA"), 21, "1"));
        QVERIFY2(bool(first), qPrintable(first.refusal));
        QCOMPARE(first.first, 1020100000014);
        QCOMPARE(first.last, first.first);
        // Serial 5 is put in by hand, in another state and with 2 to 4 left free. The next batch
        // must go on after the highest serial, whatever the state, and not fill the gap.
        ex("INSERT INTO \"Nyomtatványok\" (\"NySzáma\", NyBiztosit, NyModozat, \"NyÁllapot\") VALUES "
           "(1020100000055, ?, "
           "-3, 2)",
           {QStringLiteral("AXA")});
        const ChequeIssueResult three = issueChequeForms(test::fo(), request(QStringLiteral("AXA"), 21, "3"));
        // Serials 6, 7 and 8 get the check digits 3, 1 and 9. For 6: 1+2+1 = 4, the doubled 6 is
        // 12 and counts as 1+2 = 3, together 7, and 3 completes the ten.
        QCOMPARE(three.first, 1020100000063);
        QCOMPARE(three.last, 1020100000089);
        QCOMPARE(count("\"Nyomtatványok\"",
                       "\"NySzáma\" = 1020100000071 AND \"NyÁllapot\" = 7 AND NyModozat = -3 "
                       "AND \"NyÜzletkötő\" = 5 AND Kiad_ID = 7 AND KiadDat IS NOT NULL"),
                 1);
        // GAR and OTP share the insurer digits: OTP's batch goes on after GAR's.
        const ChequeIssueResult gar = issueChequeForms(test::fo(), request(QStringLiteral("GAR"), 22, "2"));
        const ChequeIssueResult otp = issueChequeForms(test::fo(), request(QStringLiteral("OTP"), 22, "1"));
        // Dividing by 10 drops the check digit, so what is compared is prefix and serial: OTP's
        // single form must be the very next one after GAR's second.
        QCOMPARE(otp.first / 10, gar.last / 10 + 1);

        const int before = count("\"Nyomtatványok\"");
        QCOMPARE(issueChequeForms(test::fo(), request(QStringLiteral("KBE"), 21, "1")).refusal,
                 insurerRefusedText());
        QCOMPARE(issueChequeForms(test::fo(), request(QStringLiteral("AXA"), 32, "1")).refusal,
                 modeRefusedText());
        // Empty, zero, negative, with a decimal comma, and a word: each gets the same refusal, and
        // the row count at the end shows that none of them stored a form.
        for (const char* n : {"", "0", "-2", "1,5", "két"})
            QCOMPARE(issueChequeForms(test::fo(), request(QStringLiteral("AXA"), 21, n)).refusal,
                     countRefusedText());
        ChequeIssueRequest noAgent = request(QStringLiteral("AXA"), 21, "1");
        // An invalid QVariant stands for an agent field in which nobody was found.
        noAgent.agent = QVariant();
        QCOMPARE(issueChequeForms(test::fo(), noAgent).refusal, agentRefusedText());
        QCOMPARE(count("\"Nyomtatványok\""), before);
    }

    // Two workstations load the same file and issue forms under one prefix at once: the file is
    // stored once, the other is told it was loaded; every number is given once.
    void twoWorkstations() {
        agentAndInsurer();
        QStringList lines;
        for (int i = 1; i <= 200; ++i) lines << pekLine(i, QStringLiteral("1020100000014"), i);
        const QString path = writePek(dir_.filePath(QStringLiteral("same.pek")), lines);
        // The request and the connection text are made before the threads start, because request()
        // queries through the test's own connection; the workstations then just read them.
        const ChequeIssueRequest r = request(QStringLiteral("AXA"), 21, "20");
        const QString text = test::lastConnectionText();
        // Each workstation writes its own element and the test reads them after runTogether() has
        // returned, so no lock is needed.
        PekLoadOutcome::Kind kinds[2];
        auto workstation = [&](int n) {
            // n is copied because it is a parameter of the outer lambda and is gone once that
            // returns; the other captures are locals of the test and outlive both runs.
            return [&, n] {
                db::Connection c;
                c.open(text);
                kinds[n] = loadPekFile(c, path).kind;
                issueChequeForms(c, r);
            };
        };
        const QStringList failures = test::runTogether({workstation(0), workstation(1)});
        // One entry per workstation, empty when it ended without an error.
        QCOMPARE(failures, QStringList({QString(), QString()}));
        QCOMPARE(count("BefizLista"), 200);
        QCOMPARE(
            int(kinds[0] == PekLoadOutcome::Kind::Loaded) + int(kinds[1] == PekLoadOutcome::Kind::Loaded), 1);
        QCOMPARE(int(kinds[0] == PekLoadOutcome::Kind::AlreadyLoaded) +
                     int(kinds[1] == PekLoadOutcome::Kind::AlreadyLoaded),
                 1);
        // The results of issueChequeForms() are not looked at in the threads, so the table must
        // tell: 40 rows mean that both batches of 20 were stored, 40 different numbers that no
        // serial was given twice.
        QCOMPARE(count("\"Nyomtatványok\""), 40);
        QCOMPARE(one("SELECT COUNT(DISTINCT \"NySzáma\") FROM \"Nyomtatványok\"").toInt(), 40);
    }

    // Both windows open from the registry offscreen without cut-off text; the picker loads a
    // chosen file after its question, the issue window numbers a batch.
    void windows() {
        agentAndInsurer();
        test::ScriptedPrompter prompts;
        prompts.answerAlways(kelvora::Answer::Yes);  // each question on the way answered Yes
        std::unique_ptr<QWidget> picker(WindowRegistry::create(PekFilePicker::formName()));
        QVERIFY(picker);
        QVERIFY(WindowRegistry::isModal(PekFilePicker::formName()));
        QCOMPARE(test::clippedTextsWhenShown(picker.get()), QStringList());
        auto* p = qobject_cast<PekFilePicker*>(picker.get());
        const QString path = writePek(dir_.filePath(QStringLiteral("w.pek")),
                                      {pekLine(1, QStringLiteral("1020100000014"), 700)});
        p->selectFile(path);
        p->cmdKivalaszt_Click();
        // The full list of prompts is compared, so the order counts as well: first the question
        // about copying, then the message that the file is loaded.
        QCOMPARE(prompts.texts(), QStringList({pekCopyQuestion(QStringLiteral("w.pek")), pekLoadedText()}));
        QCOMPARE(currentPekList(test::fo()), QStringLiteral("w.pek"));

        std::unique_ptr<QWidget> issue(WindowRegistry::create(ChequeFormIssue::formName()));
        QVERIFY(issue);
        QVERIFY(!WindowRegistry::isModal(ChequeFormIssue::formName()));
        QCOMPARE(test::clippedTextsWhenShown(issue.get()), QStringList());
        auto* w = qobject_cast<ChequeFormIssue*>(issue.get());
        prompts.clear();
        // The count is good and no insurer is chosen yet, so the refusal shows which check answers
        // first.
        w->count()->setText(QStringLiteral("2"));
        w->cmbNyomtat_Click();
        QCOMPARE(prompts.lastText(), insurerRefusedText());
        prompts.clear();
        QTest::keyClick(w->count(), Qt::Key_Return);  // Enter in a field issues as the button does
        QCOMPARE(prompts.texts(), QStringList{insurerRefusedText()});
        w->insurer()->setCurrentIndex(w->insurer()->findText(QStringLiteral("AXA"), Qt::MatchEndsWith));
        w->mode()->setCurrentIndex(w->mode()->findData(21));
        munkamenet().Beallitas1 = 1;
        w->agent()->setText(QStringLiteral("Kov"));
        w->agentSearch();
        // value() gives the key of the agent found, while text() holds the name shown; the key is
        // what ends up in the stored rows.
        QCOMPARE(w->agent()->value().toInt(), 5);
        // Nothing is stored in this test: both attempts to issue were refused, and after the
        // choices just the agent search ran.
        QCOMPARE(count("\"Nyomtatványok\""), 0);
    }

    // The issue window and the forward frame are built from their field tables: every field made,
    // named and tagged as its row says, and Tab reaches them in the order of the table.
    void windowsBuiltFromTheirFieldTables() {
        for (const FieldTable* t : {&chequeIssueFields(), &forwardPanelFields()}) {
            const QStringList table = test::fieldTableCheck(*t);
            QVERIFY2(table.isEmpty(), qPrintable(table.join(QLatin1Char('\n'))));
        }
        ChequeFormIssue issue;
        ForwardPanel forward;
        // Pairs each window with the form that built it, so that both go through the same checks.
        for (const auto& [w, form] : {std::pair<QWidget*, const FieldForm*>{&issue, &issue.mezok()},
                                      std::pair<QWidget*, const FieldForm*>{&forward, &forward.mezok()}}) {
            const QStringList problems = test::windowFieldProblems(w, *form);
            QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
            const QList<QWidget*> order = test::controlsInTableOrder(*form);
            // Compares the table's order with the order in which the focus really travels; a field
            // added to a table in the wrong place shows up here.
            QCOMPARE(test::inFocusOrder(w, order), order);
        }
        // The number in the key tells apart fields of the same name within the table; the
        // control's object name goes without it.
        QCOMPARE(forward.mezok().control(fieldKey("cmbFeldolgozasExcelbe", 2))->objectName(),
                 QStringLiteral("cmbFeldolgozasExcelbe"));
    }

    // "Cancel" of the postal file list closes the picker; shown again, it shows its list.
    void pickerCancelClosesIt() {
        QDialog frame;
        // No delete is needed: adding the picker to the frame's layout makes it a child of the
        // frame, which lives on the stack.
        auto* picker = new PekFilePicker;
        (new QVBoxLayout(&frame))->addWidget(picker);
        frame.show();
        QVERIFY(test::waitExposed(&frame));
        auto* files = picker->findChild<QFileDialog*>(QStringLiteral("File1"));
        QVERIFY(files);
        // The button is found by its standard role, not by its text, which may be translated.
        files->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel)->click();
        QVERIFY(!frame.isVisible());
        QCOMPARE(frame.result(), int(QDialog::Rejected));
        // isVisibleTo() asks whether the list would show if the picker did; isVisible() would be
        // false in any case, since the frame is closed. A QFileDialog hides itself on Cancel, so
        // the picker has to bring it back.
        QVERIFY(files->isVisibleTo(picker));
    }

    // The list's own Open (its button, Enter on a file) loads the file; the picker stays whole
    // on screen with its list, and the list's Cancel still closes it.
    void pickerOpenLoadsAndKeepsTheList() {
        test::ScriptedPrompter prompts;
        prompts.answerAlways(kelvora::Answer::Yes);  // each question on the way answered Yes
        writePek(dir_.filePath(QStringLiteral("o.pek")), {pekLine(1, QStringLiteral("1020100000014"), 700)});
        writePek(dir_.filePath(QStringLiteral("e.pek")), {pekLine(1, QStringLiteral("1020100000022"), 800)});
        QDialog frame;
        auto* picker = new PekFilePicker;
        (new QVBoxLayout(&frame))->addWidget(picker);
        frame.show();
        QVERIFY(test::waitExposed(&frame));
        auto* files = picker->findChild<QFileDialog*>(QStringLiteral("File1"));
        QVERIFY(files);
        files->setDirectory(dir_.path());
        // This is the object name Qt gives the name box in its own widget-based file dialog. A
        // native dialog would have no such child, so the picker has to keep to Qt's dialog.
        auto* name = files->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        QVERIFY(name);
        name->setText(QStringLiteral("o.pek"));
        QPushButton* open = files->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Open);
        QVERIFY(open->isEnabled());
        open->click();
        QCOMPARE(prompts.texts(), QStringList({pekCopyQuestion(QStringLiteral("o.pek")), pekLoadedText()}));
        QCOMPARE(currentPekList(test::fo()), QStringLiteral("o.pek"));
        QVERIFY(frame.isVisible());
        // A QFileDialog normally closes itself after Open; inside the picker it must remain, or
        // the user would face an empty frame.
        QVERIFY(files->isVisibleTo(picker));
        // Enter in the list's name box loads the next file the same way
        prompts.clear();
        name->setText(QStringLiteral("e.pek"));
        QTest::keyClick(name, Qt::Key_Return);
        QCOMPARE(prompts.texts(), QStringList({pekCopyQuestion(QStringLiteral("e.pek")), pekLoadedText()}));
        QVERIFY(files->isVisibleTo(picker));
        // Cancel is tried once more after two loads, as keeping the list open must not take away
        // its way of closing the frame.
        files->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel)->click();
        QVERIFY(!frame.isVisible());
    }

    // Both bank windows show the current list on their second tab with its total; the newer one
    // refuses a load without a chosen item, keeping the list.
    void bankWindowPanels() {
        const QString path = writePek(dir_.filePath(QStringLiteral("p.pek")),
                                      {pekLine(1, QStringLiteral("1020100000014"), 45000),
                                       pekLine(2, QStringLiteral("1020100000022"), 3000)});
        // Loaded before either window is made, so both find the list as they open.
        QCOMPARE(loadPekFile(test::fo(), path).kind, PekLoadOutcome::Kind::Loaded);
        test::ScriptedPrompter prompts;
        for (const BankWindowKind kind : {BankWindowKind::Newer, BankWindowKind::Older}) {
            std::unique_ptr<QWidget> w(WindowRegistry::create(BankWindow::formName(kind)));
            auto* bank = qobject_cast<BankWindow*>(w.get());
            QVERIFY(bank);
            auto* panel = bank->findChild<PendingListPanel*>();
            QVERIFY(panel);
            // A heading and two payments; 45000 + 3000 gives the 48000 below.
            QCOMPARE(panel->grid()->rows(), 3);
            QCOMPARE(panel->pendingTotal(), 48000.0);
            QCOMPARE(panel->findChild<QLabel*>(QStringLiteral("lblPekOsszeg"))->text(),
                     QStringLiteral("48 000 Ft"));
            bank->tabs()->setCurrentIndex(1);
            QCOMPARE(test::clippedTextsWhenShown(w.get()), QStringList());
            QCOMPARE(bool(bank->findChild<ForwardPanel*>()), kind == BankWindowKind::Newer);
            if (kind == BankWindowKind::Newer) {
                auto* forward = bank->findChild<ForwardPanel*>();
                forward->cmbFeldolgoz_Click();
                // Just the heading: nothing was loaded, so no payment waits for forwarding.
                QCOMPARE(forward->premiums()->rows(), 1);
                // The fresh session has no statement item to choose. The load must stop with its
                // message before it stores a payment or empties the pending list, which the next
                // lines check.
                panel->cmdBetoltes_Click();
                QCOMPARE(prompts.lastText(), unbalancedText());
                QCOMPARE(count("d_befizetesek"), 0);
                QCOMPARE(panel->grid()->rows(), 3);
            }
        }
    }

    // The pending list's total and last payer as each window orders it, and the first-premium
    // window's insurer box refilled (or the message without insurers).
    void pendingGridsAndInsurers() {
        // The payers are out of order on purpose, ...0030, ...0014, ...0022, so that sorting by
        // payer and keeping the file's order give different first and last rows.
        const QString path = writePek(dir_.filePath(QStringLiteral("t.pek")),
                                      {pekLine(1, QStringLiteral("1020100000030"), 5000),
                                       pekLine(2, QStringLiteral("1020100000014"), 12345),
                                       pekLine(3, QStringLiteral("1020100000022"), 250)});
        QCOMPARE(loadPekFile(test::fo(), path).kind, PekLoadOutcome::Kind::Loaded);
        test::ScriptedPrompter prompts;
        const auto open = [](BankWindowKind kind) {
            return std::unique_ptr<QWidget>(WindowRegistry::create(BankWindow::formName(kind)));
        };
        {
            const std::unique_ptr<QWidget> w = open(BankWindowKind::Newer);
            auto* panel = w->findChild<PendingListPanel*>();
            QCOMPARE(panel->pendingTotal(), 17595.0);
            QCOMPARE(panel->findChild<QLabel*>(QStringLiteral("lblPekOsszeg"))->text(),
                     QStringLiteral("17 595 Ft"));
            // The newer window sorts by payer: ...0014 comes first although it is record 2, and
            // ...0030 last.
            QCOMPARE(panel->grid()->textMatrix(1, 1), QStringLiteral("1020100000014"));
            QCOMPARE(panel->lastPendingPayer(), QStringLiteral("1020100000030"));
            // Opening the window without a stored insurer brings up this message. The block ends
            // here so that this window is gone before the insurers are inserted.
            QCOMPARE(prompts.lastText(), QStringLiteral("Először a biztosítókat kell rögzíteni!"));
        }
        // Inserted in mixed order and with key 0 among them: the box must leave out key 0, which
        // makes two entries of three, and start with Allianz, the last one inserted.
        ex("INSERT INTO Biztosit (BiztKod, BiztNeve) VALUES (0, 'Nincs'), (2, 'Generali'), (1, 'Allianz')");
        prompts.clear();
        const std::unique_ptr<QWidget> w = open(BankWindowKind::Newer);
        QCOMPARE(prompts.requests().size(), 0);
        auto* insurers =
            qobject_cast<BankWindow*>(w.get())->form().as<QComboBox>(QStringLiteral("BiztositoCB"));
        QCOMPARE(insurers->count(), 2);
        QCOMPARE(insurers->currentText(), QStringLiteral("Allianz"));
        QCOMPARE(insurers->currentData().toInt(), 1);
        const std::unique_ptr<QWidget> older = open(BankWindowKind::Older);
        auto* panel = older->findChild<PendingListPanel*>();
        // The older window keeps the order of the records: ...0030 first and ...0022 last. The
        // total is the same 5000 + 12345 + 250 = 17595, whatever the order.
        QCOMPARE(panel->grid()->textMatrix(1, 1), QStringLiteral("1020100000030"));
        QCOMPARE(panel->lastPendingPayer(), QStringLiteral("1020100000022"));
        QCOMPARE(panel->pendingTotal(), 17595.0);
    }
};

// Builds main() around the class and runs its tests in the order of their declaration, each for
// the backend rows given by initTestCase_data().
QTEST_MAIN(TestCheques)
#include "tst_cheques.moc"
