// The working payer list of the bank lists window: the typed payments and their checks, the two
// procedures, the load of the current postal list into a bank item (also from two workstations
// at once), the two lists, the completion from contracts and online offers with the insurer
// names, and the road through the window's payer-list tab from the main menu.
#include "bankfixture.h"
#include "common/rules/changedrecord.h"
#include "common/rules/legacy.h"
#include "common/rules/listexport.h"
#include "common/rules/session.h"
#include "common/widgets/amountfield.h"
#include "common/widgets/datefield.h"
#include "common/widgets/formbuilder.h"
#include "common/widgets/grid.h"
#include "common/widgets/keptvaluesdialog.h"
#include "common/widgets/modal.h"
#include "common/widgets/multicombo.h"
#include "db/claim.h"
#include "db/dberror.h"
#include "db/procedures.h"
#include "db/rowversion.h"
#include "layoutcheck.h"
#include "payments/bank/bankwindow.h"
#include "payments/bank/olderbankwindow.h"
#include "payments/cheques/chequesources.h"
#include "payments/cheques/payercompletion.h"
#include "payments/cheques/payeridentifier.h"
#include "payments/cheques/payerlist.h"
#include "scriptedprompter.h"
#include "shell/mainwindow.h"
#include "shell/registration.h"
#include "testdb.h"
#include "together.h"

#include <QAction>
#include <QComboBox>
#include <QDateTime>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <barrier>

namespace tst_payerlist {

using namespace kelvora;
using namespace kelvora::payments;
using test::count;
using test::ex;
using test::one;

namespace {

// A well-formed identifier: the twelve digits 102010000001 followed by the check digit 4. The
// refused cases below are this number with its last digit changed, one character removed or added,
// or a letter put in.
const QString kValid = QStringLiteral("1020100000014");
// Handed to recordTypedPayment as the current day, so the date limits are measured from here and
// the results do not depend on the day the tests run.
const QDate kToday(2014, 6, 30);

// The current postal list: one line per payer and amount.
void pendingList(const QList<QPair<QString, qint64>>& payments) {
    // Numbered from 1 in the order of the argument, so a test can address a line afterwards:
    // listLoad corrects its second payment through RekordID = 2.
    int record = 0;
    for (const auto& [payer, amount] : payments)
        ex("INSERT INTO BefizLista (RekordID, BefizAzon, BefizOsszeg, BefizetsDatuma, FileNeve) VALUES (?, "
           "?, ?, "
           "'20140305', 'p.pek')",
           {++record, payer, amount});
    // Carries the same file name as the FileNeve of the lines above, which ties the list lines to
    // the file named here.
    ex("INSERT INTO D_Set (ID, megj2) VALUES (23, 'p.pek')");
}

// Puts one item of the given amount on a new statement and returns the item's ID. The statement is
// of 5 March 2014 and the item of 6 March; the second date is the one the list loads pass on and
// the one up to which the pile in tabFieldsAndPile reaches. A test that needs another kind of item
// passes its title.
qint64 itemOf(double amount, int title = 26) {
    const qint64 statement = test::addStatement(1, QStringLiteral("5"), QDate(2014, 3, 5));
    return test::addItem(statement, 1, amount, title, QDate(2014, 3, 6));
}

// A client with an invoice and a premium-notice cheque, and a second client with an invoice of the
// same number.
void documents() {
    ex("INSERT INTO ugyfel (UGKOD, UGNEV, UGISZAM, UGVAROS, UGUTCA) VALUES (50, 'Nagy Béla', '1011', "
       "'Budapest', 'Fő u. 2')");
    ex("INSERT INTO ugyfel (UGKOD, UGNEV) VALUES (51, 'Kis Ede')");
    // An invoice names its client by the negated code, -50 for client 50, while the cheque below
    // holds the plain 50. SZ-12 belongs to client 50, the payer that entry() fills in, and SZ-13
    // to client 51, so it can serve as somebody else's document.
    ex("INSERT INTO SZLA (AZON, PARTNER, SZLASZAM) VALUES (700, -50, 'SZ-12')");
    ex("INSERT INTO SZLA (AZON, PARTNER, SZLASZAM) VALUES (701, -51, 'SZ-13')");
    ex("INSERT INTO CSEKK_FEJ (AZON, UGYFELKOD, CSEKK_AZON) VALUES (800, 50, 'CS-1')");
}

// Builds a payment that passes the checks as it stands for the two kinds without a document, so a
// test can spoil one field and know which check answered. An invoice or cheque still needs its
// document number, because the identifier is filled for the unreadable kind alone. The payer is
// client 50 of documents().
TypedPayment entry(PayerEntryKind kind, qint64 item) {
    TypedPayment e;
    e.kind = kind;
    e.identifier = kind == PayerEntryKind::Unreadable ? kValid : QString();
    e.amountText = QStringLiteral("5000");
    e.date = kToday;
    e.insurer = QStringLiteral("Allianz");
    e.mode = QStringLiteral("GFB");
    e.plate = QStringLiteral("ABC123");
    e.payerChosen = true;
    e.payerName = QStringLiteral("Nagy Béla");
    e.payerAddress = QStringLiteral("1011 Budapest, Fő u. 2");
    e.payerCode = 50;
    e.item = item;
    e.itemNumber = QStringLiteral("K-5");
    return e;
}

// The older bank window as its menu entry opens it.
OlderBankWindow* olderBankWindowFromMenu() {
    // Goes through the menu action, so the entry's wiring is tested too. The cast gives null when
    // no such window is open, and the callers check that before using it. Items and the session's
    // rights have to be set before this call, since the window shows its lists as soon as it is
    // open.
    FoAblak& main = FoAblak::peldany();
    main.entry(QStringLiteral("BankiOsszevezetes"))->trigger();
    return qobject_cast<OlderBankWindow*>(main.openWindow(BankWindow::formName(BankWindowKind::Older)));
}

}  // namespace

// Tests the payer list on two levels: the functions that record, load, link, list and complete
// rows are called directly on the database, and the same work is then driven through the window's
// buttons and keys. Both levels check the outcome in D_BefizetokOsszevontLista. Tests about two
// workstations use separate connections to one database. Dialogs are answered by the modal handler
// and questions by a ScriptedPrompter, so no test waits for a person.
class TestPayerList : public QObject {
    Q_OBJECT

    QTemporaryDir settings_;
    // Paths of the exported lists, collected by the file opener that initTestCase installs. init()
    // empties it, so a test sees its own exports.
    QStringList opened_;

  private slots:
    // Rows added here are global test data: Qt Test repeats each test function, with all its own
    // rows, for each of them. The tests below therefore have to hold on each backend, without
    // counting on one server's behaviour.
    void initTestCase_data() { test::addBackendRows(); }
    void initTestCase() {
        // Set before the registration and before any window opens, so that the settings go to the
        // temporary directory, which is removed together with the test object.
        qputenv("KELVORA_SETTINGS", (settings_.path() + QStringLiteral("/Kelvora.conf")).toUtf8());
        test::freshDataFolder();
        programRegisztracio();
        // The standing answer to dialogs for the whole run. A test that installs its own handler
        // has to put this one back, or the tests after it would run with the wrong answers.
        setModalHandler([](QDialog& d) { d.accept(); });
        // Exports are noted instead of being opened in another program; windowRoad reads the
        // written file through the noted path.
        setListaFajlMegnyito([this](const QString& path) { opened_ << path; });
    }
    // Runs before each data row, not just once per function. The tests rely on this: many of them
    // count all rows of the payer list or read its one row without a condition.
    void init() {
        test::freshDataFolder();
        test::freshBankSession();
        test::bankBasics();
        opened_.clear();
    }
    // Runs after a failed check as well, so a window left open by a test that returned early does
    // not reach the next one with its old lists and entry mode.
    void cleanup() { delete FoAblak::instance(); }

    // Each entry kind's checks, in their order, by the cases of the typed payments.
    // An amount is stored as typed: a decimal comma or point keeps its decimals, blanks between
    // the thousands and a trailing currency leave the number they follow.
    void typedAmountStoredAsTyped_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<double>("stored");
        // Two kinds with four spellings make eight rows. The kind travels as an int, which needs
        // no metatype registration, and the test casts it back.
        for (const PayerEntryKind kind : {PayerEntryKind::Unreadable, PayerEntryKind::WithoutIdentifier}) {
            const char* k = kind == PayerEntryKind::Unreadable ? "unreadable" : "without identifier";
            QTest::addRow("%s, decimal comma", k) << int(kind) << "7000,5" << 7000.5;
            QTest::addRow("%s, decimal point", k) << int(kind) << "7000.5" << 7000.5;
            QTest::addRow("%s, whole", k) << int(kind) << "7000" << 7000.0;
            QTest::addRow("%s, blanks between thousands", k) << int(kind) << "7 000" << 7000.0;
        }
    }
    void typedAmountStoredAsTyped() {
        QFETCH(int, kind);
        QFETCH(QString, typed);
        QFETCH(double, stored);
        TypedPayment e = entry(PayerEntryKind(kind), itemOf(20000));
        e.amountText = typed;
        // The -1 stands where the version of an edited row would go, as a new payment has none.
        // The empty callback is enough because the list is empty and no duplicate question can
        // arise. The message is shown on failure to tell which check refused.
        const TypedPaymentOutcome out = recordTypedPayment(test::fo(), {e, -1}, {}, kToday);
        QVERIFY2(out.recorded, qPrintable(out.message));
        QCOMPARE(one("SELECT dijeloleg FROM D_BefizetokOsszevontLista").toDouble(), stored);
    }

    // Each row changes at most one field of a valid entry; an empty field name leaves it as built.
    // For a date the value is the number of days from kToday, and for "item" and "payer" it is not
    // read. Refused and recorded are separate columns because there is a third outcome, neither of
    // the two.
    void typedPaymentChecks_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("refused");
        QTest::addColumn<bool>("recorded");
        const int id = int(PayerEntryKind::Unreadable);
        const int without = int(PayerEntryKind::WithoutIdentifier);
        const int invoice = int(PayerEntryKind::Invoice);
        const int cheque = int(PayerEntryKind::Cheque);
        QTest::newRow("valid identifier") << id << ""
                                          << ""
                                          << "" << false << true;
        QTest::newRow("wrong check digit") << id << "identifier"
                                           << "1020100000015" << wrongCheckDigitText() << true << false;
        QTest::newRow("12 characters") << id << "identifier"
                                       << "102010000001" << wrongLengthText() << true << false;
        QTest::newRow("14 characters") << id << "identifier"
                                       << "10201000000140" << wrongLengthText() << true << false;
        // Thirteen characters long, so it passes the length check and is caught by the check digit
        // instead.
        QTest::newRow("letter") << id << "identifier"
                                << "10201000000A4" << wrongCheckDigitText() << true << false;
        // The third outcome: zero stores no row, but it is not an error either, so there is no
        // message and refused stays false.
        QTest::newRow("amount 0 records nothing") << id << "amount"
                                                  << "0"
                                                  << "" << false << false;
        // The lower limit of 100 does not apply to an unreadable identifier, so even 7 is
        // recorded. The kinds without identifier and invoice are held to it further down.
        QTest::newRow("any other amount") << id << "amount"
                                          << "7"
                                          << "" << false << true;
        QTest::newRow("no bank item") << id << "item"
                                      << "0" << noBankItemText() << true << false;
        QTest::newRow("without identifier") << without << ""
                                            << ""
                                            << "" << false << true;
        QTest::newRow("no insurer") << without << "insurer"
                                    << ""
                                    << "Válaszd ki a biztosítót!" << true << false;
        QTest::newRow("no mode") << without << "mode"
                                 << ""
                                 << "Válassz módozatot!" << true << false;
        const QString plate =
            QStringLiteral("Nem jól adtad meg a rendszámot. A rendszám csak 6 karakterből állhat!");
        QTest::newRow("plate of 5") << without << "plate"
                                    << "ABC12" << plate << true << false;
        QTest::newRow("plate of 7") << without << "plate"
                                    << "ABC1234" << plate << true << false;
        QTest::newRow("no payer") << without << "payer"
                                  << ""
                                  << "Válaszd ki a befizetőt a listából!" << true << false;
        const QString small = QStringLiteral("A befizetés összege nem lehet 100-nál kisebb!");
        QTest::newRow("99") << without << "amount"
                            << "99" << small << true << false;
        // The limit itself is accepted: 99 is refused and 100 recorded.
        QTest::newRow("100") << without << "amount"
                             << "100"
                             << "" << false << true;
        const QString range =
            QStringLiteral("A befizetés napja nem lehet a mai napnál későbbi, vagy 300 napnál régebbi.");
        QTest::newRow("today") << without << "date"
                               << "0"
                               << "" << false << true;
        // Both ends of the range belong to it. Counted from 30 June 2014, 300 days back is 3
        // September 2013 and still accepted; 2 September is refused, as is 1 July 2014.
        QTest::newRow("300 days back") << without << "date"
                                       << "-300"
                                       << "" << false << true;
        QTest::newRow("tomorrow") << without << "date"
                                  << "1" << range << true << false;
        // Uses the invoice kind on purpose, so the date limit is seen to hold for more than the
        // kind without identifier.
        QTest::newRow("301 days back") << invoice << "date"
                                       << "-301" << range << true << false;
        QTest::newRow("no item without identifier") << without << "item"
                                                    << "0" << noBankItemText() << true << false;
        // The number is stored as SZ-12, so the lookup has to disregard case. The cheque row does
        // the same with cs-1.
        QTest::newRow("invoice in small letters") << invoice << "identifier"
                                                  << "sz-12"
                                                  << "" << false << true;
        // SZ-13 exists, but under client 51 while the payer is client 50. The invoice has to match
        // both number and payer, or a payment could be booked on another client's document.
        QTest::newRow("another client's invoice") << invoice << "identifier"
                                                  << "SZ-13"
                                                  << "Érvénytelen számla!" << true << false;
        QTest::newRow("invoice 99") << invoice << "amount"
                                    << "99" << small << true << false;
        QTest::newRow("cheque") << cheque << "identifier"
                                << "cs-1"
                                << "" << false << true;
        QTest::newRow("unknown cheque") << cheque << "identifier"
                                        << "CS-2"
                                        << "Érvénytelen csekk!" << true << false;
    }
    void typedPaymentChecks() {
        QFETCH(int, kind);
        QFETCH(QString, field);
        QFETCH(QString, value);
        QFETCH(QString, message);
        QFETCH(bool, refused);
        QFETCH(bool, recorded);
        documents();
        const qint64 item = itemOf(20000);
        TypedPayment e = entry(PayerEntryKind(kind), item);
        // The document numbers come before the field changes: entry() leaves them empty for these
        // kinds, and a case that tests the identifier then writes its own value over them.
        if (e.kind == PayerEntryKind::Invoice) e.identifier = QStringLiteral("SZ-12");
        if (e.kind == PayerEntryKind::Cheque) e.identifier = QStringLiteral("CS-1");
        if (field == QLatin1String("identifier")) e.identifier = value;
        if (field == QLatin1String("amount")) e.amountText = value;
        if (field == QLatin1String("item")) e.item = 0;
        if (field == QLatin1String("insurer")) e.insurer.clear();
        if (field == QLatin1String("mode")) e.mode.clear();
        if (field == QLatin1String("plate")) e.plate = value;
        if (field == QLatin1String("payer")) e.payerChosen = false;
        if (field == QLatin1String("date")) e.date = kToday.addDays(value.toInt());
        // The callback notes that it was called and answers yes, because the assignment is also
        // its return value. A question asked by mistake would therefore not stop the recording,
        // and only this flag would show it.
        bool asked = false;
        const TypedPaymentOutcome out = recordTypedPayment(
            test::fo(), {e, -1}, [&](const QString&) { return asked = true; }, kToday);
        QCOMPARE(out.message, message);
        QCOMPARE(out.refused, refused);
        QCOMPARE(out.recorded, recorded);
        QVERIFY(!asked);
        // Checked for the refused cases too: a message alone would not prove that nothing was
        // written.
        QCOMPARE(count("D_BefizetokOsszevontLista"), recorded ? 1 : 0);
        if (!recorded) return;
        // the row belongs to the item's payer list with its kind, the document and the amount
        const db::ResultSet rs = test::fo().query(
            QStringLiteral("SELECT Tipus, AZONOSITO, dijeloleg, BANKKIVONATID, oszlop2, szerzodoneve, "
                           "biztosito, BankkivonatDatum FROM D_BefizetokOsszevontLista"));
        // Indexed by the kind's number. Kinds 0 and 1 are stored swapped, as Tipus 1 and 0, while
        // 2 and 3 keep their numbers. A new kind needs a further entry here, or the lookup runs
        // past the end.
        const int stored[] = {1, 0, 2, 3};
        QCOMPARE(rs.at(0, 0).toInt(), stored[kind]);
        // The row refers to the document by its key, not by the typed number: invoice SZ-12
        // becomes 700 and cheque CS-1 becomes 800. The other kinds have no document and read as 0,
        // which toInt() gives for a null as well.
        QCOMPARE(rs.at(0, 1).toInt(), kind == invoiceKind()                 ? 700
                                      : kind == int(PayerEntryKind::Cheque) ? 800
                                                                            : 0);
        QCOMPARE(rs.at(0, 2).toDouble(), legacy::val(e.amountText));
        QCOMPARE(rs.at(0, 3).toLongLong(), item);
        QCOMPARE(rs.at(0, 7).toDate(), e.date);
        if (e.kind == PayerEntryKind::Unreadable) {
            QCOMPARE(rs.at(0, 4).toString(), e.identifier);
            QVERIFY(rs.at(0, 5).isNull());  // the payer passes only with a forwarding
        } else {
            QCOMPARE(rs.at(0, 5).toString(), QStringLiteral("Nagy Béla"));
        }
        // The insurer is kept just for a payment without identifier, although entry() fills it for
        // each kind. For the others the column reads as empty text.
        QCOMPARE(rs.at(0, 6).toString(), e.kind == PayerEntryKind::WithoutIdentifier ? e.insurer : QString());
        // The item had no rows before, so its recorded total has to equal this one amount.
        QCOMPARE(recordedTotal(test::fo(), item), legacy::val(e.amountText));
    }

    // A second row with the same identifier is asked about; editing a row does not ask about itself;
    // a forwarding carries its amount out of the item and the payer from the picker.
    void duplicatesAndForwarding() {
        const qint64 item = itemOf(20000);
        test::ScriptedPrompter prompts;
        QVERIFY(recordTypedPayment(test::fo(), {entry(PayerEntryKind::Unreadable, item), -1}, {}, kToday)
                    .recorded);
        QStringList asked;
        // Notes the question and answers no. The list tells whether a question came, and the no
        // shows that the answer is obeyed.
        const auto no = [&](const QString& q) {
            asked << q;
            return false;
        };
        TypedPaymentOutcome out =
            recordTypedPayment(test::fo(), {entry(PayerEntryKind::Unreadable, item), -1}, no, kToday);
        QVERIFY(out.refused);
        QCOMPARE(asked, QStringList{duplicateIdentifierQuestion()});
        QCOMPARE(count("D_BefizetokOsszevontLista"), 1);
        // The same identifier as the stored row, but with editedRow set. That makes it a change of
        // this row, which must not be taken for a duplicate of itself.
        TypedPayment edit = entry(PayerEntryKind::Unreadable, item);
        edit.editedRow = one("SELECT ID FROM D_BefizetokOsszevontLista");
        // The version is read before the change and handed over with it, as a window does with the
        // row it listed. If somebody had stored the row in between, the versions would differ and
        // the change would be refused, which typedPaymentChangedMeanwhile plays through.
        const qint64 listed = db::readRowVersion(
            test::fo(),
            {QStringLiteral("D_BefizetokOsszevontLista"), {QStringLiteral("ID")}, {edit.editedRow}, {}});
        edit.amountText = QStringLiteral("6000");
        // Emptied so that the check after the change speaks of the change alone and not of the
        // question asked above.
        asked.clear();
        QVERIFY(recordTypedPayment(test::fo(), {edit, listed}, no, kToday).recorded);
        QVERIFY(asked.isEmpty());
        QCOMPARE(one("SELECT dijeloleg FROM D_BefizetokOsszevontLista").toDouble(), 6000.0);
        TypedPayment forward = entry(PayerEntryKind::Unreadable, item);
        // Another identifier than kValid, completed with its own check digit, so neither the
        // duplicate question nor the digit check gets in the way of the forwarding.
        forward.identifier = withCheckDigit(QStringLiteral("102010000002"));
        forward.forwarding = true;
        QVERIFY(recordTypedPayment(test::fo(), {forward, -1}, no, kToday).recorded);
        const db::ResultSet rs = test::fo().query(
            QStringLiteral(
                "SELECT dijeloleg, elutaltosszeg, FELAD, szerzodoneve, szerzcimirszam, szerzcimvaros, "
                "ugyfelid FROM D_BefizetokOsszevontLista WHERE oszlop2 = ?"),
            {forward.identifier});
        // A forwarding leaves dijeloleg null and puts its amount into elutaltosszeg, and the item
        // goes into FELAD. Incoming and outgoing money are thus kept in different columns, and a
        // sum over one cannot pick up the other.
        QVERIFY(rs.at(0, 0).isNull());
        QCOMPARE(rs.at(0, 1).toDouble(), 5000.0);
        QCOMPARE(rs.at(0, 2).toLongLong(), item);
        QCOMPARE(rs.at(0, 3).toString(), QStringLiteral("Nagy Béla"));
        // The picker gives one address text, "1011 Budapest, Fő u. 2". It is split after the
        // postcode: 1011 is stored as the number and the rest, town and street together, goes into
        // the town column.
        QCOMPARE(rs.at(0, 4).toInt(), 1011);
        QCOMPARE(rs.at(0, 5).toString(), QStringLiteral("Budapest, Fő u. 2"));
        QCOMPARE(rs.at(0, 6).toInt(), 50);
        // the recorded total counts only what came in
        QCOMPARE(recordedTotal(test::fo(), item), 6000.0);
        // Four digits in front are not enough for a postcode: 0999 is not accepted as one, and the
        // postcode comes back empty.
        QCOMPARE(splitPickerAddress(QStringLiteral("0999 Sehol")).postcode, QString());
    }

    // The postal list loads into the item only when it accounts for the rest of the item, asks
    // before a second load, and two workstations loading it at once store it once.
    void listLoad() {
        // The item of 10000 has 3000 typed in, so 7000 is left for the postal list. The list below
        // adds up to 4000 + 2999 = 6999 and is refused for the missing 1.
        const qint64 item = itemOf(10000);
        TypedPayment typed = entry(PayerEntryKind::Unreadable, item);
        typed.amountText = QStringLiteral("3000");
        QVERIFY(recordTypedPayment(test::fo(), {typed, -1}, {}, kToday).recorded);
        // The second identifier has leading blanks. After the load it is looked up without them,
        // so the load has to trim what it stores.
        pendingList({{QStringLiteral("1020100000022"), 4000}, {QStringLiteral("  1020100000030"), 2999}});
        PayerListLoad load{item, QStringLiteral("5"), QDate(2014, 3, 6)};
        QCOMPARE(loadPayerList(test::fo(), load, {}).message, unbalancedPayerLoadText());
        // Still the typed row alone: a list that does not balance is refused as a whole, and not
        // even its first line is stored.
        QCOMPARE(count("D_BefizetokOsszevontLista"), 1);
        // Now 4000 + 3000 = 7000 covers the rest exactly and the same load goes through.
        ex("UPDATE BefizLista SET BefizOsszeg = 3000 WHERE RekordID = 2");
        PayerListLoadOutcome out = loadPayerList(test::fo(), load, {});
        QVERIFY(out.loaded);
        QCOMPARE(count("D_BefizetokOsszevontLista", "BANKKIVONATID = ?", {item}), 3);
        QCOMPARE(
            one("SELECT dijeloleg FROM D_BefizetokOsszevontLista WHERE oszlop2 = '1020100000030'").toDouble(),
            3000.0);
        // The loaded rows get the date passed with the load, 6 March, and not the payment day 5
        // March that the list lines carry.
        QCOMPARE(
            one("SELECT BANKDATUM FROM D_BefizetokOsszevontLista WHERE oszlop2 = '1020100000030'").toDate(),
            QDate(2014, 3, 6));
        QCOMPARE(recordedTotal(test::fo(), item), 10000.0);
        // the same list into a second item of the same amount: asked, No loads nothing
        const qint64 second = itemOf(7000);
        QStringList asked;
        out = loadPayerList(test::fo(), {second, QStringLiteral("5"), QDate(2014, 3, 6)},
                            [&](const QString& q) {
                                asked << q;
                                return false;
                            });
        QVERIFY(!out.loaded);
        QCOMPARE(asked, QStringList{alreadyLoadedPayerListQuestion()});
        QCOMPARE(count("D_BefizetokOsszevontLista"), 3);
        QCOMPARE(loadPayerList(test::fo(), {0, QString(), QDate()}, {}).message, noBankItemText());

        // two workstations load the list into the second item at once: once, the other is told
        const QString text = test::lastConnectionText();
        QString messages[2];
        // Each workstation opens a connection of its own, as two machines would, and writes to its
        // own element of messages, so the two need no lock between them. The index is captured by
        // value because the returned function runs after this call has ended.
        auto workstation = [&](int n) {
            return [&, n] {
                db::Connection c;
                c.open(text);
                messages[n] =
                    loadPayerList(c, {second, QStringLiteral("5"), QDate(2014, 3, 6)}, [](const QString&) {
                        // Yes to the repeated load, so the question stops neither of them. What
                        // holds back the second is the balance: once the first has stored 7000,
                        // the rest of the item is 0 and the same list no longer fits.
                        return true;
                    }).message;
            };
        };
        const QStringList failures = test::runTogether({workstation(0), workstation(1)});
        // One text per workstation, empty when it ended without an exception. Losing the race is
        // an ordinary refusal here, reported through the message and not thrown.
        QCOMPARE(failures, (QStringList{QString(), QString()}));
        QCOMPARE(count("D_BefizetokOsszevontLista", "BANKKIVONATID = ?", {second}), 2);
        QCOMPARE(QStringList({messages[0], messages[1]}).count(unbalancedPayerLoadText()), 1);
    }

    // Two workstations link the same unassigned row, from lists read before either linked, to two
    // items at once: it is linked once and does not move to the second item; the other workstation
    // is told and links nothing.
    void payerLinkTwoWorkstations() {
        const qint64 first = itemOf(5000);
        const qint64 second = itemOf(5000);
        // A row without BANKKIVONATID, that is, not yet linked to an item. Its ID is all that
        // either workstation knows of it, just like a line in a list read earlier.
        const qint64 row = one("INSERT INTO D_BefizetokOsszevontLista (oszlop2, dijeloleg, BANKDATUM) VALUES "
                               "('1020100000022', 5000, ?) RETURNING ID",
                               {QDate(2014, 3, 1)})
                               .toLongLong();
        const QString text = test::lastConnectionText();
        auto linker = [&](qint64 item) {
            return [&, item] {
                db::Connection c;
                c.open(text);
                linkPayerRows(c, item, {row});
            };
        };
        const QStringList failures = test::runTogether({linker(first), linker(second)});
        // One success and one lost claim, in either order. Unlike the list load, linkPayerRows
        // reports the loss by an exception, so its text turns up among the failures.
        QCOMPARE(failures.count(QString()), 1);
        QCOMPARE(failures.count(db::claimLostText()), 1);
        // The failures stand in the order of the functions passed, so an empty first text means
        // that the first item got the row. Which one wins is left to chance, and the checks below
        // follow the winner.
        const qint64 winner = failures.at(0).isEmpty() ? first : second;
        QCOMPARE(count("D_BefizetokOsszevontLista", "ID = ? AND BANKKIVONATID = ?", {row, winner}), 1);
        // linked afterwards from the same stale list: refused, the row stays where it is
        QVERIFY_THROWS_EXCEPTION(db::DbError,
                                 linkPayerRows(test::fo(), winner == first ? second : first, {row}));
        QCOMPARE(count("D_BefizetokOsszevontLista", "ID = ? AND BANKKIVONATID = ?", {row, winner}), 1);
    }

    // Two workstations type the same new identifier at once: it is stored once; the other
    // workstation is told and stores nothing.
    void typedIdentifierTwoWorkstations() {
        const qint64 first = itemOf(5000);
        const QString text = test::lastConnectionText();
        TypedPaymentOutcome outcomes[2];
        int asked[2] = {0, 0};
        // The count has to match the number of typists, because the wait ends when that many have
        // arrived. Without it one could finish before the other had connected, and the race would
        // not take place.
        std::barrier opened(2);  // both connections open before either looks for the identifier
        auto typist = [&](int n) {
            return [&, n] {
                db::Connection c;
                c.open(text);
                opened.arrive_and_wait();
                // The question is counted and answered with no. Each typist writes to its own
                // elements of outcomes and asked.
                outcomes[n] = recordTypedPayment(
                    c, {entry(PayerEntryKind::Unreadable, first), -1},
                    [&, n](const QString&) {
                        ++asked[n];
                        return false;
                    },
                    kToday);
            };
        };
        const QStringList failures = test::runTogether({typist(0), typist(1)});
        QCOMPARE(failures, (QStringList{QString(), QString()}));
        QCOMPARE(count("D_BefizetokOsszevontLista", "oszlop2 = ?", {kValid}), 1);
        // The sum covers both orders: exactly one is recorded, whichever it is.
        QCOMPARE(int(outcomes[0].recorded) + int(outcomes[1].recorded), 1);
        // the other one is told: under the lock it finds the identifier stored meanwhile, or, when
        // it looked only after the first one had stored it, it was asked the duplicate question
        const int other = outcomes[0].recorded ? 1 : 0;
        QVERIFY(outcomes[other].refused);
        QVERIFY(outcomes[other].message == db::claimLostText() || asked[other] == 1);
        // The winner saw no question, since nothing with this identifier was stored when it
        // looked.
        QCOMPARE(asked[1 - other], 0);
        // Typist 0 may have been the one asked above, so its counter starts again before the
        // repeated entry is counted.
        asked[0] = 0;
        // typed again, the duplicate question comes
        QVERIFY(!recordTypedPayment(
                     test::fo(), {entry(PayerEntryKind::Unreadable, first), -1},
                     [&](const QString&) {
                         ++asked[0];
                         return false;
                     },
                     kToday)
                     .recorded);
        QCOMPARE(asked[0], 1);
    }

    // The two lists of the tab: payments without contract, and the payments completed on a day.
    void lists() {
        ex("INSERT INTO szotar (AZON, TKOD, KOD, NEV, ERTEK) VALUES (37, '8', 'EL2', 'Első díj 2', 0)");
        const qint64 item = itemOf(30000, 37);
        // The items differ in their title: 37 is the one added to szotar above, and the row linked
        // to the item with title 40 does not appear in the list of completed payments.
        const qint64 other = itemOf(5000, 40);
        // A contract with a KTVSZAM; the next one has none. This is what separates the marks in
        // the Rögzítve_Kelvoraban column below: 1 for the first row and empty for the second.
        ex("INSERT INTO szerzek (EDCsekk, KTVSZAM, KEZDET) VALUES ('1020100000014', 'K-9', ?)",
           {QDate(2014, 3, 1)});
        ex("INSERT INTO szerzek (EDCsekk, KEZDET) VALUES ('1020100000022', ?)", {QDate(2014, 3, 2)});
        // Inserts a row that differs from the others just in identifier, item and completion. The
        // handling fee is null on purpose, so the lists have to cope with a missing fee.
        const auto row = [&](const char* id, qint64 bankItem, const QVariant& done) {
            ex("INSERT INTO D_BefizetokOsszevontLista (oszlop2, dijeloleg, MABISZdij, UgyintezesiDij, "
               "BANKKIVONATID, "
               "BANKDATUM, kitoltesdatuma) VALUES (?, 10000, 1000, NULL, ?, ?, ?)",
               {QString::fromLatin1(id), bankItem, QDate(2014, 3, 6), done});
        };
        // One minute before midnight: the day has to include its whole length, so comparing the
        // stamp with midnight alone would lose this row and the one at eight o'clock.
        row("1020100000014", item, QDateTime(QDate(2014, 3, 10), QTime(23, 59)));
        row("1020100000022", item, QDateTime(QDate(2014, 3, 10), QTime(8, 0)));
        row("1020100000030", item, QDate(2014, 3, 10));
        row("1020100000048", item, QDate(2013, 3, 10));
        row("1020100000055", other, QDate(2014, 3, 10));
        row("1020100000063", item, QVariant());
        const db::ResultSet done = payerRowsCompletedOn(test::fo(), QDate(2014, 3, 10));
        // Three of the six rows remain. Left out are the one completed a year earlier, the one on
        // the other item and the one not completed.
        QCOMPARE(done.recordCount(), 3);
        QCOMPARE(done.fields().at(0), QStringLiteral("Sorszám"));
        QCOMPARE(done.at(0, QStringLiteral("BefizetőAzonosító")).toString(), QStringLiteral("1020100000014"));
        QCOMPARE(done.at(0, QStringLiteral("Rögzítve_Kelvoraban")).toString(), QStringLiteral("1"));
        QCOMPARE(done.at(1, QStringLiteral("Rögzítve_Kelvoraban")).toString(), QString());
        QVERIFY(done.at(2, QStringLiteral("KockázatviselésKezdete")).isNull());  // no contract
        // The missing fee counts as 0 and does not make the sums null: 10000 less the MABISZdij of
        // 1000 gives 9000, and the amount to be transferred stays 10000.
        QCOMPARE(done.at(0, QStringLiteral("BiztositasiDij")).toDouble(), 9000.0);
        QCOMPARE(done.at(0, QStringLiteral("ÜgyintézésiDíj")).toDouble(), 0.0);
        QCOMPARE(done.at(0, QStringLiteral("BiztositonakUtalandoDij")).toDouble(), 10000.0);
        const db::ResultSet open = payerRowsWithoutContract(test::fo());
        // Just the row without a completion stamp. The row ending in 30 has no contract either,
        // but it is completed and therefore does not appear here.
        QCOMPARE(open.recordCount(), 1);
        QCOMPARE(open.fields().size(), 13);
        QCOMPARE(open.at(0, QStringLiteral("BefizetőAzonosító")).toString(), QStringLiteral("1020100000063"));
    }

    // The completion: contracts in one statement, the online GFB offers row by row (with their
    // number limits), the status marks of the second database, the insurer names.
    void completion() {
        ex("INSERT INTO Biztosit (BiztKod, BiztNeve) VALUES (90, 'Garancia Zrt.')");
        ex("INSERT INTO Ugyfel (UGKOD, UGNEV, UGISZAM, UGVAROS, UGUTCA) VALUES (92, 'Kiss Anna', '1111', "
           "'Budapest', "
           "'Fő u. 1')");
        // The contract is found through EDCsekk, which equals the payer's identifier. Its premium
        // of 50000 less the fee of 2000 should arrive as 48000, while the 3000 is carried over in
        // a column of its own.
        ex("INSERT INTO szerzek (biztosit, SZERZODO, EDCsekk, BEFDIJ, MABISZdij, UgyintDij, AJSZAM, "
           "RENDSZAM) VALUES "
           "(90, 92, '1020100000014', 50000, 3000, 2000, 'A-1', 'ABC123')");
        // the online-sales database of another system
        const std::unique_ptr<db::Connection> outside = test::openOutside();
        db::Connection& online = *outside;
        createPayerOfferColumns(online);
        // Clears the offers in the other database, so that rows left by an earlier test or data
        // row cannot be matched or counted here.
        online.execute(QStringLiteral("DELETE FROM l_forg2"));
        // Offer 400001 is matched by the identifier 202020400001 plus check digit, whose last
        // digits are the offer's ID. Its premium has a blank between the thousands and its fee is
        // empty, to test how such texts become numbers.
        online.execute(
            QStringLiteral("INSERT INTO l_forg2 (ID, txtkbiztkod, Rendszam, kszerznev, kszerzirsz, "
                           "kszerzvaros, kszerzutca, kdijeloleg, kAjszam, MabiszDij, megbizasidij) VALUES "
                           "(400001, '3', 'abc111', 'Első Ede', '2000', 'Vác', 'Kő u. 3', '12 500', "
                           "'AJ-1', '1000', '')"));
        online.execute(QStringLiteral("INSERT INTO l_forg2 (ID, txtkbiztkod) VALUES (400000, '3')"));
        // The second sort of offer is found by FTLID: 500 matches the identifier 302020000500. It
        // keeps the address in separate parts and has a kstatus, which the completion is to mark.
        online.execute(
            QStringLiteral(
                "INSERT INTO l_forg2 (FTLID, kbiztkod, Rendszam, kszerznev, kszerzcimirsz, kszerzcimvaros, "
                "kszerzcimkozternev, kszerzcimkozterjelleg, kszerzcimkozterhsz, kdijeloleg, kAjszam, "
                "MabiszDij, "
                "megbizasidij, kluhn, kstatus) VALUES (500, '24', 'xyz222', 'Harmadik Hugó', '3000', 'Eger', "
                "'Fő', 'tér', "
                "'1', '', 'AJ-3', '500', '', ?, '00000')"),
            {withCheckDigit(QStringLiteral("302020000500"))});
        online.execute(QStringLiteral("INSERT INTO l_forg2 (FTLID, kbiztkod) VALUES (400, '1')"));
        // The identifiers and the offers that stand on either side of the limits. IDs 400000 and
        // 400 have an offer too, yet stay uncompleted, while 400001 and 500 are taken. The casco
        // one ends in 400001 like the first but differs in its front digits, so the match must not
        // look at the end alone.
        const QString contract = QStringLiteral("1020100000014");
        const QString first = withCheckDigit(QStringLiteral("202020400001"));
        const QString firstLow = withCheckDigit(QStringLiteral("202020400000"));
        const QString second = withCheckDigit(QStringLiteral("302020000500"));
        const QString secondLow = withCheckDigit(QStringLiteral("302020000400"));
        const QString casco = withCheckDigit(QStringLiteral("202010400001"));
        for (const QString& id : {contract, first, firstLow, second, secondLow, casco})
            ex("INSERT INTO D_BefizetokOsszevontLista (oszlop2, dijeloleg) VALUES (?, 1000)", {id});
        // These two rows are already completed, so they test just the insurer names. Neither can
        // be matched by an identifier, as x and y are not numbers.
        ex("INSERT INTO D_BefizetokOsszevontLista (oszlop2, biztosito, kitoltesdatuma) VALUES ('x', "
           "'Garancia', ?)",
           {QDate(2009, 5, 1)});
        ex("INSERT INTO D_BefizetokOsszevontLista (oszlop2, biztosito, kitoltesdatuma) VALUES ('y', 'Wabard "
           "Kft', ?)",
           {QDate(2009, 5, 1)});
        // Collects the maximum from each progress report; one of the steps has to announce 14.
        QVector<int> maxima;
        const PayerCompletionOutcome out =
            completePayerList(test::fo(), &online, &online, [&](int, int maximum) { maxima << maximum; });
        QCOMPARE(out.fromContracts, 1);
        // The offers 400001 and 500. One of them is marked, since a mark is written for the sort
        // found by FTLID.
        QCOMPARE(out.fromOffers, 2);
        QCOMPARE(out.marked, 1);
        QVERIFY(maxima.contains(14));
        // Reads a row back by its identifier. The checks below address the columns by position, so
        // a column added in the middle of this list shifts their numbers.
        const auto payer = [](const QString& id) {
            return test::fo().query(
                QStringLiteral(
                    "SELECT biztosito, modozat, rendszam, szerzodoneve, szerzcimirszam, szerzcimutca, "
                    "DijElolegKelvoraban, ajanlatszam, MABISZdij, UgyintezesiDij, lezart, kitoltesdatuma "
                    "FROM D_BefizetokOsszevontLista WHERE oszlop2 = ?"),
                {id});
        };
        db::ResultSet rs = payer(contract);
        QCOMPARE(rs.at(0, 0).toString(), QStringLiteral("Groupama-Garancia Biztosító Zrt."));
        QCOMPARE(rs.at(0, 1).toString(), QStringLiteral("casco"));
        QCOMPARE(rs.at(0, 3).toString(), QStringLiteral("Kiss Anna"));
        QCOMPARE(rs.at(0, 4).toInt(), 1111);
        // 50000 less the fee of 2000. The MABISZdij of 3000 is not deducted here, and the next
        // check finds it in its own column.
        QCOMPARE(rs.at(0, 6).toDouble(), 48000.0);
        QCOMPARE(rs.at(0, 8).toDouble(), 3000.0);
        QCOMPARE(rs.at(0, 10).toInt(), 1);
        QVERIFY(!rs.at(0, 11).isNull());
        rs = payer(first);
        QCOMPARE(rs.at(0, 0).toString(), QStringLiteral("Generali-Providencia Biztosító Zrt."));
        QCOMPARE(rs.at(0, 2).toString(), QStringLiteral("abc111"));
        QCOMPARE(rs.at(0, 5).toString(), QStringLiteral("Kő u. 3"));
        // The text '12 500' is read as 12500, and the empty fee as 0.
        QCOMPARE(rs.at(0, 6).toDouble(), 12500.0);
        QCOMPARE(rs.at(0, 9).toDouble(), 0.0);
        rs = payer(second);
        QCOMPARE(rs.at(0, 0).toString(), QStringLiteral("Groupama-Garancia Biztosító Zrt."));
        // The plate of this sort of offer is turned into capitals, while the first sort keeps
        // abc111 as it was written.
        QCOMPARE(rs.at(0, 2).toString(), QStringLiteral("XYZ222"));
        // The name, kind and number of the street are joined without blanks.
        QCOMPARE(rs.at(0, 5).toString(), QStringLiteral("Főtér1"));
        QCOMPARE(rs.at(0, 6).toDouble(), 0.0);
        // No completion stamp means that the row was not touched, so a later run can still
        // complete it.
        for (const QString& id : {firstLow, secondLow, casco}) QVERIFY(payer(id).at(0, 11).isNull());
        // One position of the status changes and the other four keep their value.
        QCOMPARE(online.scalar(QStringLiteral("SELECT kstatus FROM l_forg2 WHERE FTLID = 500")).toString(),
                 QStringLiteral("00100"));
        // a Garancia row completed on 2009.05.01 keeps its text; Wabard by its beginning
        QCOMPARE(one("SELECT biztosito FROM D_BefizetokOsszevontLista WHERE oszlop2 = 'x'").toString(),
                 QStringLiteral("Garancia"));
        QCOMPARE(one("SELECT biztosito FROM D_BefizetokOsszevontLista WHERE oszlop2 = 'y'").toString(),
                 QStringLiteral("WABARD Biztosító Zrt."));
        // a second run marks again and changes nothing else
        const PayerCompletionOutcome again = completePayerList(test::fo(), &online, &online);
        // The completed rows are not taken again, so both counts are 0. The mark is written a
        // second time, but it sets the same position and leaves 00100.
        QCOMPARE(again.fromContracts + again.fromOffers, 0);
        QCOMPARE(online.scalar(QStringLiteral("SELECT kstatus FROM l_forg2 WHERE FTLID = 500")).toString(),
                 QStringLiteral("00100"));
    }

    // The completion's stamp is a time. An offer completed 7 days less 2 minutes ago is still
    // marked, one completed 7 days and 2 minutes ago is not; a Garancia row completed at exactly
    // 2009.05.01 00:00 keeps its text, one completed a minute later gets the full name.
    void completionStampIsATime() {
        // the online-sales database of another system
        const std::unique_ptr<db::Connection> outside = test::openOutside();
        db::Connection& online = *outside;
        createPayerOfferColumns(online);
        online.execute(QStringLiteral("DELETE FROM l_forg2"));
        const QString fresh = withCheckDigit(QStringLiteral("302020000501"));
        const QString old = withCheckDigit(QStringLiteral("302020000502"));
        // Two offers that differ only in their number, so the different marks below can come from
        // nothing but the age of the completion.
        for (const auto& [serial, id] : {std::pair{501, fresh}, std::pair{502, old}})
            online.execute(
                QStringLiteral(
                    "INSERT INTO l_forg2 (FTLID, kbiztkod, kluhn, kstatus) VALUES (?, '3', ?, '00000')"),
                {serial, id});
        // The time comes from the database and not from this machine, whose clock may run
        // differently. The limit is only two minutes away, so even a small difference could move a
        // row to the other side.
        const QDateTime now = one(QStringLiteral("SELECT ") + test::fo().dialect().now()).toDateTime();
        const QString insert = QStringLiteral(
            "INSERT INTO D_BefizetokOsszevontLista (oszlop2, biztosito, kitoltesdatuma) VALUES (?, ?, ?)");
        // 6 days, 23 hours and 58 minutes old, hence still inside the 7 days. The two minutes also
        // leave room for the time the test itself takes.
        ex(insert, {fresh, QStringLiteral("Generali"), now.addDays(-7).addSecs(120)});
        ex(insert, {old, QStringLiteral("Generali"), now.addDays(-7).addSecs(-120)});
        const QDateTime midnight(QDate(2009, 5, 1), QTime(0, 0));
        ex(insert, {QStringLiteral("x"), QStringLiteral("Garancia"), midnight});
        // A single minute past midnight is enough for the full name. A comparison by day would
        // treat both rows alike and miss this.
        ex(insert, {QStringLiteral("y"), QStringLiteral("Garancia"), midnight.addSecs(60)});

        const PayerCompletionOutcome out = completePayerList(test::fo(), &online, &online);
        QCOMPARE(out.marked, 1);
        const auto status = [&online](int serial) {
            return online.scalar(QStringLiteral("SELECT kstatus FROM l_forg2 WHERE FTLID = ?"), {serial})
                .toString();
        };
        QCOMPARE(status(501), QStringLiteral("00100"));
        QCOMPARE(status(502), QStringLiteral("00000"));
        QCOMPARE(one("SELECT biztosito FROM D_BefizetokOsszevontLista WHERE oszlop2 = 'x'").toString(),
                 QStringLiteral("Garancia"));
        QCOMPARE(one("SELECT biztosito FROM D_BefizetokOsszevontLista WHERE oszlop2 = 'y'").toString(),
                 QStringLiteral("Groupama-Garancia Biztosító Zrt."));
    }

    // A payment typed in the window with a decimal comma keeps its decimals, as typed key by key.
    void windowTypedAmountKeepsItsDecimals() {
        const qint64 item = itemOf(10000);
        // The rights of the logged-in user, reduced to the one numbered 44. They are set before
        // the window opens.
        munkamenet().JogLista = db::ResultSet({QStringLiteral("JOG")}, {{QVariant(QStringLiteral("44"))}});
        auto* w = olderBankWindowFromMenu();
        QVERIFY(w);
        w->tabs()->setCurrentIndex(1);
        FieldForm& f = w->form();
        test::ScriptedPrompter prompts;
        QTest::mouseClick(f.as<QPushButton>(fieldKey("CmdB", 0)), Qt::LeftButton);
        QCOMPARE(w->payerMode(), 2);
        f.setValue(fieldKey("txtBefizAzon"), kValid);
        auto* amount = f.as<QLineEdit>(fieldKey("txtBefizOsszegAzonNelk"));
        // The old content is selected so that the keys replace it. Typing sends each character
        // through the field's own key handling, which setValue would bypass, and it is there that
        // a decimal comma could get lost.
        amount->setFocus();
        amount->selectAll();
        QTest::keyClicks(amount, QStringLiteral("4999,5"));
        QTest::mouseClick(f.as<QPushButton>(fieldKey("CmdB", 9)), Qt::LeftButton);
        // Mode 0 means that the entry has ended and the payment is stored. After a refusal the
        // mode stays at 2, and the collected messages tell the reason.
        QVERIFY2(w->payerMode() == 0, qPrintable(prompts.texts().join(QStringLiteral(" | "))));
        QCOMPARE(
            one("SELECT dijeloleg FROM D_BefizetokOsszevontLista WHERE BANKKIVONATID = ?", {item}).toDouble(),
            4999.5);
    }

    // The road of a new office: the bank lists window from the menu, an item chosen, a payment
    // typed in and recorded, the postal list loaded, the lists written, the completion run.
    void windowRoad() {
        const qint64 item = itemOf(10000);
        // The 5000 of the list and the 5000 typed in below make up the item's 10000. The load
        // later on works only because the typed payment is already recorded.
        pendingList({{QStringLiteral("1020100000022"), 5000}});
        munkamenet().JogLista = db::ResultSet({QStringLiteral("JOG")}, {{QVariant(QStringLiteral("44"))}});
        auto* w = olderBankWindowFromMenu();
        QVERIFY(w);
        w->tabs()->setCurrentIndex(1);
        QCOMPARE(test::clippedTextsWhenShown(w), QStringList());
        // The single item is chosen by the window itself, without a click, and what follows refers
        // to it.
        QCOMPARE(w->chosenItemValue(QStringLiteral("ID")).toLongLong(), item);
        FieldForm& f = w->form();
        // The names come from arrays of controls, where the index picks one; -1 stands for a
        // control that is not part of an array.
        const auto button = [&](const char* name, int index = -1) {
            return f.as<QPushButton>(fieldKey(name, index));
        };
        QCOMPARE(f.as<QLabel>(fieldKey("Label6", 2))->text(), QStringLiteral("10 000 Ft"));
        QCOMPARE(f.caption(fieldKey("txtBefizAzon"))->text(), QStringLiteral("Biz.szám:"));
        test::ScriptedPrompter prompts;
        // The buttons follow the mode. With no entry open a new one can be started but nothing
        // recorded; once it is open the two swap, and the first tab is locked so that the item
        // cannot be changed under a half-typed payment.
        QVERIFY(button("CmdB", 0)->isEnabled());
        QVERIFY(!button("CmdB", 9)->isEnabled());
        QTest::mouseClick(button("CmdB", 0), Qt::LeftButton);
        QCOMPARE(w->payerMode(), 2);
        QVERIFY(button("CmdB", 9)->isEnabled());
        QVERIFY(!button("CmdB", 0)->isEnabled());
        QVERIFY(!w->tabs()->isTabEnabled(0));
        QCOMPARE(f.as<QComboBox>(fieldKey("CmbTípus"))->currentText(), QStringLiteral("Nem olvasható"));
        // An unreadable payment has no use for an insurer, so the box is hidden. isVisibleTo asks
        // about the box in relation to the window and does not depend on the window being on
        // screen.
        QVERIFY(!f.control(fieldKey("BiztositoCB"))->isVisibleTo(w));
        f.setValue(fieldKey("txtBefizAzon"), QStringLiteral("1020100000015"));
        f.setValue(fieldKey("txtBefizOsszegAzonNelk"), QStringLiteral("5000"));
        QTest::mouseClick(button("CmdB", 9), Qt::LeftButton);
        QCOMPARE(prompts.lastText(), wrongCheckDigitText());
        QCOMPARE(w->payerMode(), 2);  // refused: everything stays for correction
        QCOMPARE(f.value(fieldKey("txtBefizAzon")).toString(), QStringLiteral("1020100000015"));
        f.setValue(fieldKey("txtBefizAzon"), kValid);
        // Just the identifier was corrected. The amount is still there from the refused attempt,
        // so this also proves that nothing had been cleared.
        QTest::mouseClick(button("CmdB", 9), Qt::LeftButton);
        QCOMPARE(w->payerMode(), 0);
        QCOMPARE(count("D_BefizetokOsszevontLista", "oszlop2 = ? AND BANKKIVONATID = ?", {kValid, item}), 1);
        // The heading and one payment: rows() counts the heading too. The label checked below
        // shows the recorded total, which has to follow the new row at once.
        QCOMPARE(w->grid(2)->rows(), 2);
        QCOMPARE(w->grid(2)->textMatrix(1, 0), kValid);
        QCOMPARE(f.as<QLabel>(fieldKey("Label6", 3))->text(), QStringLiteral("5 000 Ft"));
        QVERIFY(button("CmdB", 1)->isEnabled());
        // the postal list accounts for the rest of the item
        QTest::mouseClick(button("cmdBetoltes"), Qt::LeftButton);
        QCOMPARE(count("D_BefizetokOsszevontLista", "BANKKIVONATID = ?", {item}), 2);
        QCOMPARE(w->grid(2)->rows(), 3);
        QCOMPARE(f.as<QLabel>(fieldKey("Label6", 3))->text(), QStringLiteral("10 000 Ft"));
        // the list of payments without contract: the loaded row has a bank day, no completion
        QTest::mouseClick(button("cmdBeNemFizetettek"), Qt::LeftButton);
        QCOMPARE(opened_.size(), 1);
        QVERIFY(opened_.last().contains(payerRowsWithoutContractExportName()));
        QFile file(opened_.last());
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The list is read from the written file, so the export is tested and not just the query
        // behind it.
        QVERIFY(file.readAll().contains("1020100000022"));
        // the completion runs and reports
        prompts.clear();
        QTest::mouseClick(button("cmbFeldolgoz"), Qt::LeftButton);
        QCOMPARE(prompts.lastText(), completionDoneText());
        // deleting the typed row after the question
        w->grid(2)->setRow(1);
        // The answer has to be prepared before the click, because the question is asked and
        // answered while the click is being handled.
        prompts.answer(Answer::Yes);
        QTest::mouseClick(button("CmdB", 2), Qt::LeftButton);
        // The row loaded from the postal list is left, so the deletion took the chosen row alone.
        QCOMPARE(count("D_BefizetokOsszevontLista", "BANKKIVONATID = ?", {item}), 1);
    }

    // Another workstation changes a typed payment's amount after this window listed it: the
    // window's change (the amount and the payment day) is refused with the shared question instead
    // of storing over it; No keeps the entry as typed. Yes reads the list again: the day only she
    // changed goes back, the amount both changed is offered alone, and what she keeps is stored at
    // once. The next change goes through.
    void typedPaymentChangedMeanwhile() {
        const qint64 item = itemOf(10000);
        QVERIFY(recordTypedPayment(test::fo(), {entry(PayerEntryKind::Unreadable, item), -1}, {}, kToday)
                    .recorded);
        munkamenet().JogLista = db::ResultSet({QStringLiteral("JOG")}, {{QVariant(QStringLiteral("44"))}});
        auto* w = olderBankWindowFromMenu();
        QVERIFY(w);
        w->tabs()->setCurrentIndex(1);
        FieldForm& f = w->form();
        const auto button = [&](const char* name, int index = -1) {
            return f.as<QPushButton>(fieldKey(name, index));
        };
        QCOMPARE(w->grid(2)->rows(), 2);
        const QVariant id = one("SELECT ID FROM D_BefizetokOsszevontLista");
        // The second workstation. It changes the row after the window has listed it, so the
        // version the window holds is out of date from then on.
        db::Connection other;
        other.open(test::fo().connectionText());
        TypedPayment changed = entry(PayerEntryKind::Unreadable, item);
        changed.editedRow = id;
        const qint64 listed = db::readRowVersion(
            other, {QStringLiteral("D_BefizetokOsszevontLista"), {QStringLiteral("ID")}, {id}, {}});
        // Only the amount differs from what is stored, and the day stays kToday. That makes the
        // amount a conflict, while the day the window changes later is changed on one side only.
        changed.amountText = QStringLiteral("7000");
        QVERIFY(recordTypedPayment(other, {changed, listed}, {}, kToday).recorded);
        const auto amount = [] { return one("SELECT dijeloleg FROM D_BefizetokOsszevontLista").toDouble(); };
        const auto day = [] {
            return one("SELECT BankkivonatDatum FROM D_BefizetokOsszevontLista").toDate();
        };

        QStringList offered;
        // Plays the user in the dialog of differing values: it notes the field names, going on
        // until there is no further button, and chooses the stored value for the first field. Any
        // other dialog is just accepted.
        setModalHandler([&](QDialog& dlg) {
            if (auto* k = qobject_cast<KeptValuesDialog*>(&dlg)) {
                for (int i = 0; k->mineButton(i); ++i)
                    offered << k->findChild<QLabel*>(QStringLiteral("field%1").arg(i))->text();
                k->storedButton(0)->setChecked(true);
            }
            dlg.accept();
        });
        // The handler refers to local variables of this test. A failed check returns at once, so
        // the guard restores the standing handler on each way out, before those variables are
        // gone.
        auto acceptAll = qScopeGuard([] { setModalHandler([](QDialog& d) { d.accept(); }); });
        test::ScriptedPrompter prompts;
        const QStringList question{
            reloadKeepingEditsQuestion(QStringLiteral("%1 számú befizetés").arg(id.toLongLong()))};
        // Opens the listed payment for change and types 6000. It is used twice, first against an
        // out-of-date row and at the end against a freshly read one.
        const auto change = [&] {
            w->grid(2)->setRow(1);
            QTest::mouseClick(button("CmdB", 1), Qt::LeftButton);
            QCOMPARE(w->payerMode(), 2);
            f.setValue(fieldKey("txtBefizOsszegAzonNelk"), QStringLiteral("6000"));
        };
        change();
        f.setValue(fieldKey("txtBefizDat"), QStringLiteral("2014.06.20"));
        prompts.answer(Answer::No);
        QTest::mouseClick(button("CmdB", 9), Qt::LeftButton);
        QCOMPARE(prompts.texts(), question);
        // After No the database holds what the other workstation stored, for the amount as well as
        // the day, and no dialog of differing values has appeared.
        QCOMPARE(amount(), 7000.0);
        QCOMPARE(day(), kToday);
        QCOMPARE(w->payerMode(), 2);  // the entry stays as typed
        QCOMPARE(f.value(fieldKey("txtBefizOsszegAzonNelk")).toString(), QStringLiteral("6000"));
        QCOMPARE(offered, QStringList());
        prompts.clear();
        prompts.answer(Answer::Yes);
        QTest::mouseClick(button("CmdB", 9), Qt::LeftButton);
        QCOMPARE(prompts.texts(), question);
        // Only the amount is offered. The day was changed in this window alone, so there is
        // nothing to choose and it is taken over without asking.
        QCOMPARE(offered, QStringList{QStringLiteral("A befizetett összeg")});
        QCOMPARE(w->payerMode(), 0);
        // The handler chose the stored amount, hence 7000 and not the typed 6000. The day typed
        // here, 20 June, is stored by the same click.
        QCOMPARE(amount(), 7000.0);
        QCOMPARE(day(), QDate(2014, 6, 20));
        prompts.clear();
        change();
        QTest::mouseClick(button("CmdB", 9), Qt::LeftButton);
        // The window now holds the current version, so the same change goes through without a
        // question.
        QCOMPARE(prompts.texts(), QStringList());
        QCOMPARE(amount(), 6000.0);
    }

    // F2 in the identifier box offers the payer's open invoices or cheques: the chosen row's number
    // and amount come back; the other entry kinds and a search closed without a choice change
    // nothing.
    void documentSearchKey_data() {
        // The position in the type box: 0 without identifier, 1 unreadable, 2 invoice, 3 cheque.
        // With the first two the key must open no search, so their chosen row is not used and the
        // texts stay as they were.
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("row");  // the row chosen; 0 closes the search
        QTest::addColumn<int>("searches");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("amount");
        QTest::newRow("second cheque") << 3 << 2 << 1 << "CS-2"
                                       << "6000";
        QTest::newRow("open invoice") << 2 << 1 << 1 << "SZ-12"
                                      << "12000";
        QTest::newRow("closed search") << 3 << 0 << 1 << "kept"
                                       << "1";
        QTest::newRow("unreadable") << 1 << 1 << 0 << "kept"
                                    << "1";
        QTest::newRow("without identifier") << 0 << 1 << 0 << "kept"
                                            << "1";
    }
    void documentSearchKey() {
        QFETCH(int, kind);
        QFETCH(int, row);
        QFETCH(int, searches);
        QFETCH(QString, number);
        QFETCH(QString, amount);
        documents();
        ex("INSERT INTO szotar (AZON, TKOD, KOD, NEV, ERTEK) VALUES (960, '5', 'HUF', 'Forint', 0)");
        ex("INSERT INTO szotar (AZON, TKOD, KOD, NEV, ERTEK) VALUES (961, '4', 'U', 'Átutalás', 0)");
        // Both invoices get the same values, so if only one of them is offered it is because of
        // the client and not because of the amount or currency.
        ex("UPDATE SZLA SET VALUTA = 960, FIZMOD = 961, GEP = '1', KOVETEL = 12000 WHERE AZON IN (700, 701)");
        ex("UPDATE CSEKK_FEJ SET OSSZEG = 4500 WHERE AZON = 800");
        ex("INSERT INTO CSEKK_FEJ (AZON, UGYFELKOD, CSEKK_AZON, OSSZEG) VALUES (801, 50, 'CS-2', 6000)");
        // A cheque of client 51, which must be missing from the search for client 50.
        ex("INSERT INTO CSEKK_FEJ (AZON, UGYFELKOD, CSEKK_AZON, OSSZEG) VALUES (802, 51, 'CS-3', 7000)");
        itemOf(10000);
        munkamenet().JogLista = db::ResultSet({QStringLiteral("JOG")}, {{QVariant(QStringLiteral("44"))}});
        test::ScriptedPrompter prompts;
        auto* w = olderBankWindowFromMenu();
        QVERIFY(w);
        w->tabs()->setCurrentIndex(1);
        FieldForm& f = w->form();
        QTest::mouseClick(f.as<QPushButton>(fieldKey("CmdB", 0)), Qt::LeftButton);
        QCOMPARE(w->payerMode(), 2);
        f.as<QComboBox>(fieldKey("CmbTípus"))->setCurrentIndex(kind);
        f.as<TobboszlopKombo>(fieldKey("Keresett"))->setValue(50);
        auto* box = f.as<QLineEdit>(fieldKey("txtBefizAzon"));
        // Recognisable contents to be kept or replaced. They are written after the kind and the
        // payer are chosen, so nothing that those choices put into the fields can remain.
        box->setText(QStringLiteral("kept"));
        f.setValue(fieldKey("txtBefizOsszegAzonNelk"), QStringLiteral("1"));
        int shown = 0;
        int listed = -1;
        // Notes that a search opened and how many documents it lists, less the heading. Then it
        // either closes the search without a choice or picks the row and presses the dialog's own
        // button, as a user would.
        setModalHandler([&](QDialog& d) {
            ++shown;
            auto* grid = d.findChild<Racs*>();
            listed = grid ? grid->rows() - 1 : -1;
            if (row == 0 || !grid) return d.reject();
            grid->setRow(row);
            d.findChild<QPushButton*>(QStringLiteral("CmdB"))->click();
        });
        QTest::keyClick(box, Qt::Key_F2);
        // The key press returns after the search is closed, so the standing handler can be put
        // back here, ahead of the checks that might end the test.
        setModalHandler([](QDialog& d) { d.accept(); });
        QCOMPARE(shown, searches);
        // Client 50 has one invoice, SZ-12, and two cheques, CS-1 and CS-2.
        if (searches) QCOMPARE(listed, kind == 2 ? 1 : 2);  // the payer's own documents only
        QCOMPARE(box->text(), number);
        QCOMPARE(f.value(fieldKey("txtBefizOsszegAzonNelk")).toString(), amount);
        QCOMPARE(prompts.texts(), QStringList());
    }

    // The entry fields follow the chosen payer row and the insurer; the pile of unassigned rows is
    // linked to the item without the lines taken out.
    void tabFieldsAndPile() {
        ex("INSERT INTO Biztosit (BiztKod, BiztNeve) VALUES (90, 'Axa')");
        ex("INSERT INTO Biztosit (BiztKod, BiztNeve) VALUES (93, 'Bizt2')");
        // One mode for the first insurer and two for the second, to show when the window can
        // choose a mode by itself.
        ex("INSERT INTO Modozat (ModKod, MODBIZT, MODNEVE, MODROVNEV) VALUES (91, 90, 'Casco', 'C')");
        ex("INSERT INTO Modozat (ModKod, MODBIZT, MODNEVE, MODROVNEV) VALUES (94, 93, 'GFB', 'G')");
        ex("INSERT INTO Modozat (ModKod, MODBIZT, MODNEVE, MODROVNEV) VALUES (95, 93, 'Lakás', 'L')");
        const qint64 item = itemOf(5000, 32);  // a forwarding item: its class is 1
        // A forwarding that belongs to the item through FELAD and has no BANKKIVONATID. The last
        // count of this test has to reckon with it.
        ex("INSERT INTO D_BefizetokOsszevontLista (oszlop2, elutaltosszeg, FELAD) VALUES (?, 5000, ?)",
           {kValid, item});
        // The item's date is 6 March, so the first two rows belong in the pile and the one of 1
        // April does not.
        const QDate days[] = {QDate(2014, 3, 1), QDate(2014, 3, 2), QDate(2014, 4, 1)};
        for (int i = 0; i < 3; ++i)
            ex("INSERT INTO D_BefizetokOsszevontLista (oszlop2, dijeloleg, BANKDATUM) VALUES (?, 100, ?)",
               {QStringLiteral("P%1").arg(i), days[i]});
        munkamenet().JogLista = db::ResultSet({QStringLiteral("JOG")}, {{QVariant(QStringLiteral("44"))}});
        munkamenet().SetErtek26 = 1;  // the modes by their full names
        test::ScriptedPrompter prompts;
        auto* w = olderBankWindowFromMenu();
        QVERIFY(w);
        QCOMPARE(prompts.texts(), QStringList());
        FieldForm& f = w->form();
        const auto combo = [&](const char* name) { return f.as<QComboBox>(fieldKey(name)); };
        QCOMPARE(w->grid(2)->rows(), 2);
        // no payer name on a forwarding item: still "Azonosító nélküli", with the identifier shown
        QCOMPARE(combo("CmbTípus")->currentText(), QStringLiteral("Azonosító nélküli"));
        QCOMPARE(f.value(fieldKey("txtBefizAzon")).toString(), kValid);
        QCOMPARE(combo("CmbRTípus")->currentText(), QStringLiteral("Továbbutalás"));
        // isHidden tells whether the box itself was hidden, whichever tab is in front.
        QVERIFY(!f.control(fieldKey("BiztositoCB"))->isHidden());
        combo("BiztositoCB")->setCurrentIndex(combo("BiztositoCB")->findText(QStringLiteral("Axa")));
        // A single mode is chosen at once. With two, the box is left at -1, so that the user
        // decides and no mode is recorded by accident.
        QCOMPARE(combo("ModozatC")->count(), 1);
        QCOMPARE(combo("ModozatC")->currentText(), QStringLiteral("Casco"));
        combo("BiztositoCB")->setCurrentIndex(combo("BiztositoCB")->findText(QStringLiteral("Bizt2")));
        QCOMPARE(combo("ModozatC")->count(), 2);
        QCOMPARE(combo("ModozatC")->currentIndex(), -1);
        // The field turns the plate into capitals even when the text is set by the program and not
        // typed.
        f.as<QLineEdit>(fieldKey("txtRendszam"))->setText(QStringLiteral("abc123"));
        QCOMPARE(f.value(fieldKey("txtRendszam")).toString(), QStringLiteral("ABC123"));
        // the pile: the rows without item up to the value date; one taken out, the rest linked
        QTest::mouseClick(f.as<QPushButton>(fieldKey("CmdB1", 0)), Qt::LeftButton);
        QCOMPARE(w->payerMode(), 4);
        // The heading and the two rows dated up to 6 March. Mode 4 is the pile, in which a new
        // payment cannot be started but the linking button is available.
        QCOMPARE(w->grid(2)->rows(), 3);
        QVERIFY(!f.as<QPushButton>(fieldKey("CmdB", 0))->isEnabled());
        QVERIFY(f.as<QPushButton>(fieldKey("CmdB1", 2))->isEnabled());
        w->grid(2)->setRow(1);
        // Read before the row is taken out, as the same position shows another payment afterwards.
        const QString out = w->grid(2)->textMatrix(1, 0);
        QTest::mouseClick(f.as<QPushButton>(fieldKey("CmdB1", 1)), Qt::LeftButton);
        QCOMPARE(w->grid(2)->rows(), 2);
        QTest::mouseClick(f.as<QPushButton>(fieldKey("CmdB1", 2)), Qt::LeftButton);
        QCOMPARE(w->payerMode(), 0);
        QCOMPARE(count("D_BefizetokOsszevontLista", "BANKKIVONATID = ?", {item}), 1);
        QCOMPARE(count("D_BefizetokOsszevontLista", "BANKKIVONATID IS NULL AND oszlop2 = ?", {out}), 1);
        // Three rows are left without BANKKIVONATID: the one taken out, the one of 1 April, and
        // the forwarding, which is tied to the item by FELAD alone.
        QCOMPARE(count("D_BefizetokOsszevontLista", "BANKKIVONATID IS NULL"), 3);
        QCOMPARE(prompts.texts(), QStringList());
    }

  private:
    // The invoice kind as a number, for comparison with the int that the data table delivers.
    static int invoiceKind() { return int(PayerEntryKind::Invoice); }
};

}  // namespace tst_payerlist

// Unlike the test of the marked rows, this one opens windows and sends clicks and keys, so it
// needs a full application object with widgets.
QTEST_MAIN(tst_payerlist::TestPayerList)
#include "tst_payerlist.moc"
