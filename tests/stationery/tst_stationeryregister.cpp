// The stationery register on both backends: intake, reservation and issue with its confirmed print,
// state change, counts and take-back, the list file, green cards, the proposal-number upload and
// the register's procedures; two workstations at once, and faults injected half-way.
#include "common/rules/legacy.h"
#include "db/dberror.h"
#include "db/procedures.h"
#include "db/schema.h"
#include "procedurerecorder.h"
#include "reports/printconfirmation.h"
#include "reports/reportcatalogue.h"
#include "reports/reportrequest.h"
#include "stationery/greencard.h"
#include "stationery/proposalupload.h"
#include "stationery/stationerykinds.h"
#include "stationery/stationeryregister.h"
#include "stationery/stationeryschema.h"
#include "stationeryfixture.h"
#include "together.h"

#include <QTest>
#include <limits>

using namespace kelvora;
using namespace kelvora::stationery;
using test::fo;

namespace {

// Builds a valid intake so that a test changes only what it is about. The insurer's name is
// derived from the code, which is why NyomtBe is later expected to get the code followed by "
// Zrt.", and the closing 7 comes back as its fifth argument. Both serials stay text, so malformed
// ones can be handed in too.
IntakeRequest intake(const QString& insurer, int kind, const QString& from, const QString& to) {
    return {insurer, insurer + QStringLiteral(" Zrt."), kind, QStringLiteral("Ajánlat"), from, to, 7};
}

// A statement observer that fails the n-th statement whose text holds `marker`.
struct FailAt {
    // Matched as a plain, case-sensitive substring of the SQL text, so it must be spelt and quoted
    // just as the register writes the statement.
    QString marker;
    // Counted from 1, and only among the statements that hold the marker.
    int n;
    // The count lives in the object itself. The tests install it through std::ref, so the observer
    // works on their local variable, and they remove the observer again before going on.
    int seen = 0;
    void operator()(const QString& sql, const QVariantList&) {
        // The order of the two conditions matters: a statement without the marker never raises the
        // count. With n = 2 the first match passes, the second throws before returning, and a
        // third would pass again because the test is for equality.
        if (sql.contains(marker) && ++seen == n) throw db::DbError(QStringLiteral("injected fault"));
    }
};

}  // namespace

// Each test starts from the session that init() builds and shares it through fo(), so no test may
// count on rows left by another. Tests about two workstations open further connections to the same
// database, and expected row totals such as 11 or 15 hold only because the register starts empty.
class TestStationeryRegister : public QObject {
    Q_OBJECT

    QString all_;  // one main insurer
    // A second main insurer, used to show that a serial is told apart by insurer and kind as well
    // as by its number.
    QString other_;
    // The kind of the proposal form added for all_ in init(). The SQL below writes the fixed kinds
    // as plain numbers: -1 for green cards, -2 for receipt books and -3 for cheques.
    int type_ = 0;

  private Q_SLOTS:
    // Data given at this level is global in Qt Test: every test function runs once for each
    // backend row, and one with rows of its own runs for each pairing of the two.
    void initTestCase_data() { test::addBackendRows(); }

    // Runs before every test and every data row. The session has to come first, since the
    // insurers, the form type and the agents belong to the database it opens. Agents 100 and 200
    // are what later lookups turn back into names.
    void init() {
        test::freshStationerySession();
        all_ = test::mainInsurer(0);
        other_ = test::mainInsurer(1);
        type_ = test::addType(all_, QStringLiteral("Casco ajánlat"));
        test::addAgent(100, QStringLiteral("Kiss Anna"), QStringLiteral("K1"));
        test::addAgent(200, QStringLiteral("Nagy Béla"), QStringLiteral("N2"));
    }

    // Pins three readings of one text. "12ab" has the leading number 12 but is no whole serial,
    // while " 77 " passes both because outer spaces are ignored. One above the largest 64-bit
    // value gives nothing instead of wrapping round, and a minus sign is not a digit, so "-5"
    // gives nothing either.
    void serialsAreReadByTheirLeadingDigits() {
        const struct {
            const char* text;
            std::optional<qint64> leading;
            std::optional<qint64> whole;
        } cases[] = {
            {"1234", 1234, 1234},
            {" 77 ", 77, 77},
            {"12ab", 12, std::nullopt},
            {"abc", std::nullopt, std::nullopt},
            {"", std::nullopt, std::nullopt},
            {"1130300123400", 1130300123400LL, 1130300123400LL},
            {"9223372036854775807", std::numeric_limits<qint64>::max(), std::numeric_limits<qint64>::max()},
            {"9223372036854775808", std::nullopt, std::nullopt},
            {"-5", std::nullopt, std::nullopt},
        };
        for (const auto& c : cases) {
            const QString t = QString::fromUtf8(c.text);
            QCOMPARE(legacy::leadingDigits(t), c.leading);
            QCOMPARE(wholeSerial(t), c.whole);
            // serialOf needs no column of its own: it is the leading number, or 0 where there is
            // none, so "12ab" gives 12 and "abc" gives 0.
            QCOMPARE(serialOf(t), c.leading.value_or(0));
        }
    }

    // Follows intake from the first serial to the refusals: rows are stored one per serial, while
    // the procedure is called once per accepted range.
    void aRangeIsReceivedOnceWithItsProcedure() {
        test::ProcedureRecorder nyomtBe(QStringLiteral("NyomtBe"));
        // Equal ends are a valid range of one serial. With the ten of 501 to 510 that makes the 11
        // rows checked below.
        QCOMPARE(receive(fo(), intake(all_, type_, QStringLiteral("500"), QStringLiteral("500"))),
                 QStringLiteral("A nyomtatványok bevételezése megtörtént."));
        QCOMPARE(receive(fo(), intake(all_, type_, QStringLiteral("501"), QStringLiteral("510"))),
                 QStringLiteral("A nyomtatványok bevételezése megtörtént."));
        QCOMPARE(test::rowCount(), 11);
        // A fresh serial is in state 1, has its date of receipt and belongs to no agent;
        // reservation and issue build on that state.
        QCOMPARE(test::rowCount("\"NyÁllapot\" = 1 AND \"NyÜzletkötő\" IS NULL AND BevetDat IS NOT NULL"),
                 11);
        QCOMPARE(nyomtBe.calls().size(), 2);
        // The argument order is part of the contract with the procedure: names first, then the
        // serials as the text that was typed, and the insurer's code and the kind last.
        QCOMPARE(nyomtBe.lastCall(),
                 (QVariantList{all_ + QStringLiteral(" Zrt."), QStringLiteral("Ajánlat"),
                               QStringLiteral("501"), QStringLiteral("510"), 7, all_, type_}));
        // an overlap names its serial and stores nothing; the same numbers elsewhere are other serials
        QCOMPARE(receive(fo(), intake(all_, type_, QStringLiteral("505"), QStringLiteral("520"))),
                 QStringLiteral("A következő sorszámú ajánlat már bevételezve van: 505"));
        // The refused range 505 to 520 shares only 505 to 510 with the stock, yet 511 to 520 are
        // not stored either, and the procedure is not called for it.
        QCOMPARE(nyomtBe.calls().size(), 2);
        QCOMPARE(test::rowCount(), 11);
        // Two green cards for each of two insurers add four rows, 11 to 15, although 505 and 506
        // already exist as proposal forms.
        receive(fo(), intake(all_, kGreenCard, QStringLiteral("505"), QStringLiteral("506")));
        receive(fo(), intake(other_, kGreenCard, QStringLiteral("505"), QStringLiteral("506")));
        QCOMPARE(test::rowCount(), 15);
        // receipt books stand under "0", and a number is refused whatever its state
        IntakeRequest book{kBrokerCode,
                           kBrokerName,
                           kReceiptBook,
                           QStringLiteral("Nyugtatömb"),
                           QStringLiteral("1"),
                           QStringLiteral("3"),
                           7};
        receive(fo(), book);
        QCOMPARE(test::rowCount("NyBiztosit = '0' AND NyModozat = -2"), 3);
        // The sixth argument is the insurer. For the brokerage's own books it is expected to equal
        // the number 0, while the row keeps the text '0'.
        QCOMPARE(nyomtBe.lastCall().value(5), QVariant(0));
        // Moves the three books out of stock, to show that the duplicate check looks at the number
        // and not at the state: book 2 is still refused.
        fo().execute(QStringLiteral("UPDATE \"Nyomtatványok\" SET \"NyÁllapot\" = 9 WHERE NyModozat = -2"));
        book.from = book.to = QStringLiteral("2");
        QCOMPARE(receive(fo(), book), QStringLiteral("A következő sorszámú ajánlat már bevételezve van: 2"));
    }

    // Each request is checked twice: intakeRefusal must give the exact message, and receive must
    // throw for the same request without having sent a statement to the database.
    void badIntakesAreRefusedBeforeAnyStatement() {
        const struct {
            IntakeRequest r;
            QString message;
        } cases[] = {
            {intake(QString(), kGreenCard, QStringLiteral("1"), QStringLiteral("2")), kChooseInsurerText},
            {intake(all_, 0, QStringLiteral("1"), QStringLiteral("2")), QString()},
            {intake(all_, type_, QStringLiteral("12a"), QStringLiteral("20")), kNotANumberText},
            {intake(all_, type_, QString(), QStringLiteral("20")), kNotANumberText},
            {intake(all_, type_, QStringLiteral("99999999999999999999"), QStringLiteral("1")),
             kNotANumberText},
            {intake(all_, type_, QStringLiteral("20"), QStringLiteral("10")),
             QStringLiteral("A kezdő sorszámnak kisebbnek kell lenni, mint a befejezőnek.")},
            // more serials than a range may hold, up to more than the count's type holds
            {intake(all_, type_, QStringLiteral("1"), QStringLiteral("1000001")), rangeTooLargeText()},
            {intake(all_, type_, QStringLiteral("0"), QStringLiteral("9223372036854775807")),
             rangeTooLargeText()},
        };
        // The second case has no message and is skipped by the loop; it only serves as the base
        // here. A null kind is refused with the request to choose one.
        IntakeRequest noType = cases[1].r;
        noType.kind = QVariant();
        QCOMPARE(intakeRefusal(noType), std::optional<QString>(kChooseKindText));
        int statements = 0;
        // Installed only now, so the count covers just the checks in the loop below.
        fo().setStatementObserver([&](const QString&, const QVariantList&) { ++statements; });
        // The order of the checks shows in the case from 99999999999999999999 to 1: it is
        // backwards as well, but the start does not fit 64 bits, so it is refused as not being a
        // number before the ends are compared.
        for (const auto& c : cases) {
            if (c.message.isEmpty()) continue;
            QCOMPARE(intakeRefusal(c.r), std::optional<QString>(c.message));
            QVERIFY_THROWS_EXCEPTION(db::DbError, receive(fo(), c.r));
        }
        fo().setStatementObserver({});
        QCOMPARE(statements, 0);
        // Both ends count, so 1 to 10001 is 10001 serials and not 10000. That size is above
        // kLargeIntake but still far below the limit at which an intake is refused.
        QCOMPARE(intakeSize(intake(all_, type_, QStringLiteral("1"), QStringLiteral("10001"))), 10001);
        QVERIFY(intakeSize(intake(all_, type_, QStringLiteral("1"), QStringLiteral("10001"))) > kLargeIntake);
    }

    // Ranges that end at the largest serial end: one serial, and the last three.
    void rangesAtTheTypesLimits() {
        // At this value a loop that runs while the serial is at most the end would never stop,
        // because the next step overflows. Any walk over a range has to leave after handling its
        // last serial.
        const qint64 last = std::numeric_limits<qint64>::max();
        const QString lastText = QString::number(last);
        QCOMPARE(receive(fo(), intake(all_, type_, lastText, lastText)),
                 QStringLiteral("A nyomtatványok bevételezése megtörtént."));
        QCOMPARE(test::rowCount(), 1);
        QCOMPARE(receive(fo(), intake(all_, kGreenCard, QString::number(last - 2), lastText)),
                 QStringLiteral("A nyomtatványok bevételezése megtörtént."));
        QCOMPARE(test::rowCount("NyModozat = -1"), 3);
        // Reading the maximum back shows that the column keeps all 64 bits of the serial on either
        // backend.
        QCOMPARE(fo().scalar(QStringLiteral("SELECT MAX(\"NySzáma\") FROM \"Nyomtatványok\"")).toLongLong(),
                 last);
        // The limit is inclusive: 1000000 serials are accepted here, while 1 to 1000001 is refused
        // in badIntakesAreRefusedBeforeAnyStatement.
        QCOMPARE(intakeSize(intake(all_, type_, QStringLiteral("1"), QStringLiteral("1000000"))), 1000000);
        QCOMPARE(intakeRefusal(intake(all_, type_, QStringLiteral("1"), QStringLiteral("1000000"))),
                 std::nullopt);
        // the upload of proposal numbers alike
        ProposalUpload u{QStringLiteral("AXA"), lastText, lastText, true, false, QStringLiteral("kulcs")};
        QCOMPARE(uploadProposalNumbers(fo(), u), 1);
        // From 0 to the largest value is 2^63 serials, one more than qint64 can count. The check
        // has to notice this without computing a size that wraps round to a negative number.
        u.from = QStringLiteral("0");
        QCOMPARE(uploadRefusal(u), std::optional<QString>(rangeTooLargeText() +
                                                          QStringLiteral(" Nem töltöttem fel sorszámot.")));
        QVERIFY_THROWS_EXCEPTION(db::DbError, uploadProposalNumbers(fo(), u));
        // The one number uploaded before is still there, and the refused range added none.
        QCOMPARE(fo().scalar(QStringLiteral("SELECT COUNT(*) FROM D_AjSzamok")).toInt(), 1);
    }

    void aFaultMidIntakeStoresNothing() {
        // The range is long enough to need more than one INSERT. The first has already succeeded
        // when the second fails, so the empty table afterwards proves that the whole intake is one
        // transaction.
        FailAt fault{QStringLiteral("INSERT INTO \"Nyomtatványok\""), 2};
        fo().setStatementObserver(std::ref(fault));
        QVERIFY_THROWS_EXCEPTION(
            db::DbError, receive(fo(), intake(all_, type_, QStringLiteral("1"), QStringLiteral("12000"))));
        fo().setStatementObserver({});
        QCOMPARE(test::rowCount(), 0);
    }

    // Checks which answer wins when several apply, and that a refused reservation leaves every
    // serial as it was.
    void theIssueChecksComeInTheirOrder() {
        receive(fo(), intake(all_, type_, QStringLiteral("100"), QStringLiteral("109")));
        // Reserving moves 100 to 104 from state 1 to state 5, and the later steps count on exactly
        // these five.
        QCOMPARE(reserve(fo(), all_, type_, 100, 104), Reservation::Reserved);
        QCOMPARE(test::rowCount("\"NyÁllapot\" = 5"), 5);
        // overlapping the reserved range: not issuable, even with serials missing
        QCOMPARE(reserve(fo(), all_, type_, 104, 115), Reservation::NotIssuable);
        // 108 and 109 are in stock and 110 to 112 were never received. With no serial in a wrong
        // state the answer is about the missing ones, and 108 and 109 are not reserved on their
        // own, as the unchanged count of 5 shows.
        QCOMPARE(reserve(fo(), all_, type_, 108, 112), Reservation::NotAllReceived);
        QCOMPARE(test::rowCount("\"NyÁllapot\" = 5"), 5);
        // the same numbers of another kind are not touched
        receive(fo(), intake(all_, kGreenCard, QStringLiteral("100"), QStringLiteral("104")));
        QCOMPARE(reserve(fo(), all_, kGreenCard, 100, 100), Reservation::Reserved);
        QCOMPARE(test::stateOf(all_, kGreenCard, 101), 1);
        // Six serials are reserved by now. Releasing the five proposal forms leaves one, the green
        // card with number 100, although its number lies in the released range.
        release(fo(), all_, type_, 100, 104);
        QCOMPARE(test::rowCount("\"NyÁllapot\" = 5"), 1);
    }

    // The ranges 1 to 150 and 100 to 200 share 100 to 150, so only one workstation can get what it
    // asks for. Checking and marking have to be one step for the other to see the result.
    void twoWorkstationsNeverReserveOneSerial() {
        receive(fo(), intake(all_, type_, QStringLiteral("1"), QStringLiteral("200")));
        // Each workstation opens its own connection from this text; sharing fo() would put both
        // into one session and there would be nothing to compete for.
        const QString text = test::lastConnectionText();
        QList<Reservation> outcomes{Reservation::NotIssuable, Reservation::NotIssuable};
        const QStringList failures = test::runTogether({
            [&] {
                db::Connection c;
                c.open(text);
                outcomes[0] = reserve(c, all_, type_, 1, 150);
            },
            [&] {
                db::Connection c;
                c.open(text);
                outcomes[1] = reserve(c, all_, type_, 100, 200);
            },
        });
        // The loser must get an ordinary answer. A lock or serialisation error that escaped from
        // reserve would appear here as a failure text.
        QCOMPARE(failures, (QStringList{QString(), QString()}));
        QCOMPARE(outcomes.count(Reservation::Reserved), 1);
        QCOMPARE(outcomes.count(Reservation::NotIssuable), 1);
        // The winner's full range and nothing else is reserved: 150 serials for the first, or 100
        // to 200, which is 101, for the second. A partly reserved loser would raise the total.
        QCOMPARE(test::rowCount("\"NyÁllapot\" = 5"), outcomes[0] == Reservation::Reserved ? 150 : 101);
    }

    // The ranges 1 to 3000 and 2000 to 5000 overlap in 2000 to 3000. Whichever is stored first,
    // the other must be refused as a whole.
    void twoWorkstationsNeverReceiveOneSerialTwice() {
        const QString text = test::lastConnectionText();
        QStringList messages{QString(), QString()};
        const QStringList failures = test::runTogether({
            [&] {
                db::Connection c;
                c.open(text);
                messages[0] = receive(c, intake(all_, type_, QStringLiteral("1"), QStringLiteral("3000")));
            },
            [&] {
                db::Connection c;
                c.open(text);
                messages[1] = receive(c, intake(all_, type_, QStringLiteral("2000"), QStringLiteral("5000")));
            },
        });
        // As with reservation, losing is reported by receive's message and not by an exception.
        QCOMPARE(failures, (QStringList{QString(), QString()}));
        QCOMPARE(messages.count(QStringLiteral("A nyomtatványok bevételezése megtörtént.")), 1);
        // Either side may lose, so the two messages are joined before looking for the refusal. The
        // serial it names is left out because it depends on who won.
        QVERIFY(messages.join(QString()).contains(QStringLiteral("már bevételezve van: ")));
        // 1 to 3000 gives 3000 rows and 2000 to 5000 gives 3001. Any other total would mean a
        // mixture of the two intakes.
        QVERIFY(test::rowCount() == 3000 || test::rowCount() == 3001);
    }

    // One print may list several ranges: recordIssue stores a row for each and returns the single
    // id they share. The ranges need not be in stock for this, as nothing is received in this
    // test.
    void twoWorkstationsPrintingGetTwoIssueIds() {
        const QString text = test::lastConnectionText();
        QList<qint32> ids{0, 0};
        const IssueRange r{all_,
                           QStringLiteral("Casco ajánlat"),
                           QStringLiteral("1"),
                           QStringLiteral("2"),
                           QStringLiteral("Kiss Anna"),
                           100,
                           all_,
                           QString::number(type_)};
        const QStringList failures = test::runTogether({
            [&] {
                db::Connection c;
                c.open(text);
                // Two ranges in one print, so this id must end up on two rows.
                ids[0] = recordIssue(c, {r, r}, 7);
            },
            [&] {
                db::Connection c;
                c.open(text);
                ids[1] = recordIssue(c, {r}, 8);
            },
        });
        QCOMPARE(failures, (QStringList{QString(), QString()}));
        // Which workstation gets 1 and which gets 2 is open, so the ids are compared as a set. If
        // both had got the same id, the set would have one member and the comparison would fail.
        QCOMPARE(QSet<qint32>(ids.begin(), ids.end()), (QSet<qint32>{1, 2}));
        QCOMPARE(
            fo().scalar(QStringLiteral("SELECT COUNT(*) FROM NyomtKiadasok WHERE ID = ?"), {ids[0]}).toInt(),
            2);
        // past the 16-bit range
        fo().execute(QStringLiteral("UPDATE NyomtKiadasok SET ID = 40000 WHERE ID = ?"), {ids[0]});
        // The next id is one above the highest stored, wherever that came from: after 40000 it is
        // 40001.
        QCOMPARE(recordIssue(fo(), {r}, 7), 40001);
    }

    void aFaultMidPrintRecordsNoIssue() {
        const IssueRange r{all_,
                           QStringLiteral("Casco ajánlat"),
                           QStringLiteral("1"),
                           QStringLiteral("2"),
                           QStringLiteral("Kiss Anna"),
                           100,
                           all_,
                           QString::number(type_)};
        // Three ranges are to be recorded and the second INSERT fails. The row of the first range
        // has to vanish with it, or a later sheet would show an incomplete issue.
        FailAt fault{QStringLiteral("INSERT INTO NyomtKiadasok"), 2};
        fo().setStatementObserver(std::ref(fault));
        QVERIFY_THROWS_EXCEPTION(db::DbError, recordIssue(fo(), {r, r, r}, 7));
        fo().setStatementObserver({});
        QCOMPARE(fo().scalar(QStringLiteral("SELECT COUNT(*) FROM NyomtKiadasok")).toInt(), 0);
    }

    // Walks the whole way of an issue: serials are reserved, the issue is recorded, its sheet is
    // loaded by id, and only the confirmation of the print moves the serials to the agent.
    void aConfirmedPrintIssuesTheReservedSerials() {
        receive(fo(), intake(all_, type_, QStringLiteral("10"), QStringLiteral("14")));
        QCOMPARE(reserve(fo(), all_, type_, 10, 12), Reservation::Reserved);
        // Makes 14 spoilt while it still lies inside the range to be issued, so the range now
        // holds three different states.
        fo().execute(QStringLiteral("UPDATE \"Nyomtatványok\" SET \"NyÁllapot\" = 3 WHERE \"NySzáma\" = 14"));
        const IssueRange r{all_,
                           QStringLiteral("Casco ajánlat"),
                           QStringLiteral("10"),
                           QStringLiteral("14"),
                           QStringLiteral("Kiss Anna"),
                           100,
                           all_,
                           QString::number(type_)};
        // Recording the issue only yields the id under which the sheet is found; the serials
        // themselves are marked later by recordPaperwork.
        const qint32 id = recordIssue(fo(), {r}, 7);
        reports::ReportRequest s;
        s.code = 6;
        // The sheet is loaded by the issue's id alone. One range was recorded, so it has one
        // record.
        s.fields = {{QStringLiteral("j"), id}};
        const reports::LoadedReport sheet = reports::loadReport(fo(), s);
        QCOMPARE(sheet.data.main.recordCount(), 1);
        QCOMPARE(reports::recordPaperwork(fo(), nullptr, sheet, s).rows, 4);  // 10-12 reserved, 13 in stock
        // Issuing writes four things together: the state, the agent, the issue's id and the date.
        // The agent comes from the recorded range, as the request holds only the id.
        QCOMPARE(
            test::rowCount(
                "\"NyÁllapot\" = 2 AND \"NyÜzletkötő\" = 100 AND Kiad_ID = ? AND KiadDat IS NOT NULL", {id}),
            4);
        QCOMPARE(test::stateOf(all_, type_, 14), 3);  // spoilt stays spoilt
        // The confirmation also moves the issue's own row to state 2, so both tables agree that
        // the print succeeded.
        QCOMPARE(
            fo().scalar(QStringLiteral("SELECT \"Állapot\" FROM NyomtKiadasok WHERE ID = ?"), {id}).toInt(),
            2);
        // a take-back returns a serial to stock without its agent; the issue's marks stay
        QCOMPARE(takeBack(fo(), all_, 10, type_), 1);
        QCOMPARE(test::rowCount(
                     "\"NySzáma\" = 10 AND \"NyÁllapot\" = 1 AND \"NyÜzletkötő\" IS NULL AND Kiad_ID = ? "
                     "AND KiadDat IS NOT NULL",
                     {id}),
                 1);
    }

    void aConfirmedChequePrintMarksOnlyThatInsurersCheques() {
        // Number 700 is used on purpose by a cheque of each insurer and by a proposal form; only
        // the two cheques in state 7 are waiting for their print.
        fo().execute(
            QStringLiteral(
                "INSERT INTO \"Nyomtatványok\" (NyBiztosit, \"NySzáma\", NyModozat, "
                "\"NyÁllapot\") VALUES (?, 700, -3, 7), (?, 711, -3, 7), (?, 700, -3, 1), (?, 700, ?, 1)"),
            {all_, all_, other_, all_, type_});
        reports::ReportRequest r;
        r.code = 16;
        r.NyomtSzamaTol = QStringLiteral("700");  // cheque forms go by their payer identifiers
        r.NyomtSzamaIg = QStringLiteral("711");
        // From here on the proposal form is the only other row with a cheque's number, so what is
        // checked is that the kind limits the marking. Cheques of another insurer are the subject
        // of the next test.
        fo().execute(QStringLiteral("DELETE FROM \"Nyomtatványok\" WHERE NyBiztosit = ? AND NyModozat = -3"),
                     {other_});
        const reports::LoadedReport printed = reports::loadReport(fo(), r);
        // The rows marked are 700 and 711 of kind -3. The form with number 700 keeps state 1.
        QCOMPARE(reports::recordPaperwork(fo(), nullptr, printed, r).rows, 2);
        QCOMPARE(test::stateOf(all_, kCheque, 700), 2);
        QCOMPARE(test::stateOf(all_, kCheque, 711), 2);
        QCOMPARE(test::stateOf(all_, type_, 700), 1);
    }

    // A print of cheque forms without its insurer named (the report asked for its range alone):
    // the range's forms still being printed are issued, another insurer's cheques in the range
    // (in stock, spoilt) keep their state.
    void anUnnamedChequePrintMarksOnlyTheFormsBeingPrinted_data() {
        // Both rows expect the same outcome, so naming the insurer must make no difference to
        // which cheques are marked.
        QTest::addColumn<bool>("named");
        QTest::newRow("insurer named") << true;
        QTest::newRow("no insurer named") << false;
    }
    void anUnnamedChequePrintMarksOnlyTheFormsBeingPrinted() {
        QFETCH(bool, named);
        // Cheques 705 and 706 of the other insurer lie between 700 and 711, so the range alone
        // would catch all four. They are in states 1 and 3, and only the two being printed are in
        // state 7.
        fo().execute(
            QStringLiteral("INSERT INTO \"Nyomtatványok\" (NyBiztosit, \"NySzáma\", NyModozat, "
                           "\"NyÁllapot\") VALUES (?, 700, -3, 7), (?, 711, -3, 7), (?, 705, -3, 1), "
                           "(?, 706, -3, 3)"),
            {all_, all_, other_, other_});
        reports::ReportRequest r;
        r.code = 16;
        r.NyomtSzamaTol = QStringLiteral("700");
        r.NyomtSzamaIg = QStringLiteral("711");
        // When this is left unset, the state of a cheque is what separates the printed ones from
        // the others in the range.
        if (named) r.printedInsurer = all_;
        const reports::LoadedReport printed = reports::loadReport(fo(), r);
        QCOMPARE(reports::recordPaperwork(fo(), nullptr, printed, r).rows, 2);
        QCOMPARE(test::stateOf(all_, kCheque, 700), 2);
        QCOMPARE(test::stateOf(all_, kCheque, 711), 2);
        QCOMPARE(test::stateOf(other_, kCheque, 705), 1);
        QCOMPARE(test::stateOf(other_, kCheque, 706), 3);
    }

    // The old state acts as a filter on the range, and the return value is the number of serials
    // that really moved.
    void aStateChangeMovesOnlyTheOldState() {
        receive(fo(), intake(all_, type_, QStringLiteral("1"), QStringLiteral("5")));
        fo().execute(
            QStringLiteral("UPDATE \"Nyomtatványok\" SET \"NyÁllapot\" = 2, \"NyÜzletkötő\" = 100 WHERE "
                           "\"NySzáma\" IN (2, 3)"));
        StateChange c{all_, type_, QStringLiteral("1"), QStringLiteral("5"), Issued, WronglyReceived};
        // The range has five serials, but only 2 and 3 are issued, so two move and the three in
        // stock stay in state 1.
        QCOMPARE(changeState(fo(), c), 2);
        // A state change leaves the agent on the serial, unlike a take-back, which clears it.
        QCOMPARE(test::rowCount("\"NyÁllapot\" = 9 AND \"NyÜzletkötő\" = 100"), 2);
        QCOMPARE(test::rowCount("\"NyÁllapot\" = 1"), 3);
        QCOMPARE(changeState(fo(), c), 0);  // none left in the old state
        // The listing takes a state as well. Column 1 of its rows is the state and column 3 the
        // agent's name, looked up from the number 100.
        const db::ResultSet listed = rangeRows(fo(), all_, type_, 1, 5, WronglyReceived);
        QCOMPARE(listed.recordCount(), 2);
        // State 9 has no name of its own in the listing and falls back to the text for an unknown
        // one.
        QCOMPARE(listedStateName(listed.at(0, 1).toInt()), QStringLiteral("nem ismert"));
        QCOMPARE(listed.at(0, 3).toString(), QStringLiteral("Kiss Anna"));
        // The same state is worded differently depending on where it is shown: the short form is
        // the default, and the issue wording also mentions a failed print.
        QCOMPARE(listedStateName(Printing), QStringLiteral("Nyomtatás alatt"));
        QCOMPARE(listedStateName(Printing, StateWording::Issue),
                 QStringLiteral("Nyomtatás alatt vagy sikertelen nyomtatás"));
        QCOMPARE(stateFilterNames().at(6), QStringLiteral("Sikertelen nyomtatás"));
        // refused: no new state, a text serial, a range backwards
        StateChange bad = c;
        // Each bad request starts again from the valid change, so just one thing is wrong in it
        // and the message can be tied to that.
        bad.newState = 0;
        QCOMPARE(stateChangeRefusal(bad), std::optional<QString>(kChooseNewStateText));
        bad = c;
        bad.from = QStringLiteral("x1");
        QCOMPARE(stateChangeRefusal(bad), std::optional<QString>(kNotANumberText));
        bad = c;
        bad.from = QStringLiteral("9");
        QCOMPARE(stateChangeRefusal(bad), std::optional<QString>(kRangeOrderText));
        // changeState makes the same check itself and throws, so a caller that skips
        // stateChangeRefusal still changes nothing.
        QVERIFY_THROWS_EXCEPTION(db::DbError, changeState(fo(), bad));
        QCOMPARE(test::rowCount("\"NyÁllapot\" = 9"), 2);
    }

    void theCountsComeInFourBlocks() {
        // A second proposal type for the same insurer, to show that proposal forms are counted per
        // type and not as one sum.
        const int second = test::addType(all_, QStringLiteral("Lakás ajánlat"), 32);
        // The five intakes have the sizes 3, 2, 4, 5 and 6, all different, so a count that lands
        // in the wrong block is noticed.
        receive(fo(), intake(all_, type_, QStringLiteral("1"), QStringLiteral("3")));
        receive(fo(), intake(all_, second, QStringLiteral("1"), QStringLiteral("2")));
        receive(fo(), intake(all_, kGreenCard, QStringLiteral("1"), QStringLiteral("4")));
        receive(fo(), intake(all_, kCheque, QStringLiteral("1"), QStringLiteral("5")));
        receive(fo(), {kBrokerCode, kBrokerName, kReceiptBook, QStringLiteral("Nyugtatömb"),
                       QStringLiteral("1"), QStringLiteral("6"), 7});
        // a kind without a type and an insurer without a row are counted nowhere
        fo().execute(QStringLiteral(
                         "INSERT INTO \"Nyomtatványok\" (NyBiztosit, \"NySzáma\", NyModozat, \"NyÁllapot\") "
                         "VALUES (?, 1, 999, 1), ('NINCS', 1, -1, 1)"),
                     {all_});
        // A null agent means no restriction by agent, not serials without one; the count of 3
        // further down, over two agents, relies on this.
        const QVector<CountRow> rows = counts(fo(), Received, QVariant());
        QStringList seen;
        for (const CountRow& r : rows)
            seen << QStringLiteral("%1|%2|%3").arg(r.insurerCode, r.kindName).arg(r.count);
        // The order is part of the result: proposal forms by type, then green cards, receipt books
        // and cheques. It is not the order of intake, where the cheques came before the receipt
        // books.
        QCOMPARE(seen, (QStringList{all_ + QStringLiteral("|Casco ajánlat|3"),
                                    all_ + QStringLiteral("|Lakás ajánlat|2"),
                                    all_ + QStringLiteral("|Zöldkártya|4"), QStringLiteral("0|Nyugtatömb|6"),
                                    all_ + QStringLiteral("|Elsődíjas csekk|5")}));
        // The fourth row is the receipt books. Their insurer code is "0", and the name shown for
        // it is the brokerage's.
        QCOMPARE(rows.at(3).insurerName, QStringLiteral("Alkuszcég"));
        // one agent's issued serials
        fo().execute(
            QStringLiteral("UPDATE \"Nyomtatványok\" SET \"NyÁllapot\" = 2, \"NyÜzletkötő\" = 100 WHERE "
                           "NyModozat = -1 AND \"NySzáma\" <= 2"));
        fo().execute(
            QStringLiteral("UPDATE \"Nyomtatványok\" SET \"NyÁllapot\" = 2, \"NyÜzletkötő\" = 200 WHERE "
                           "NyModozat = -1 AND \"NySzáma\" = 3"));
        // Three green cards are now issued, two to agent 100 and one to agent 200; asking for
        // agent 100 must give only the two.
        const QVector<CountRow> issued = counts(fo(), Issued, 100);
        QCOMPARE(issued.size(), 1);
        QCOMPARE(issued.at(0).count, 2);
        QCOMPARE(issued.at(0).agent.toInt(), 100);
        // A count row can be handed straight back to list the serials behind it. It carries the
        // insurer, kind and agent, and only the state has to be given again.
        const db::ResultSet serials = countSerials(fo(), issued.at(0), Issued);
        QCOMPARE(serials.recordCount(), 2);
        QCOMPARE(serials.at(1, QStringLiteral("UzKotNeve")).toString(), QStringLiteral("Kiss Anna"));
        // Without an agent the two of agent 100 and the one of agent 200 are added up in a single
        // row.
        QCOMPARE(counts(fo(), Issued, QVariant()).at(0).count, 3);
        // the list file: the insurer's proposal forms in every state, with the state's name
        const db::ResultSet list = stationeryListRows(fo(), all_);
        // Three and two proposal forms give five rows; the green cards, the cheques and the row of
        // kind 999 stay out although they belong to the same insurer.
        QCOMPARE(list.recordCount(), 5);
        QCOMPARE(list.at(0, 2).toString(), QStringLiteral("Bevételezve"));
        QCOMPARE(listFileName(all_), QStringLiteral("Nyomtatványlista ") + all_);
        // Without an insurer the list is empty; it does not widen to all insurers.
        QCOMPARE(stationeryListRows(fo(), QString()).recordCount(), 0);
    }

    void aGreenCardIsRecordedForAMotorLiabilityContract() {
        // Insurer 5 is tied to the main insurer all_. The register knows only main insurers, so a
        // contract of insurer 5 must lead to all_ when its card is looked up.
        fo().execute(
            QStringLiteral("INSERT INTO Biztosit (BiztKod, BiztNeve, \"Főbiztosító\") VALUES (5, 'Alfa', ?)"),
            {all_});
        fo().execute(
            QStringLiteral("INSERT INTO Modozat (ModKod, MODNEVE, MODTIP) VALUES (22, 'KGFB', 22), (21, "
                           "'Casco', 21)"));
        fo().execute(
            QStringLiteral("INSERT INTO Ugyfel (UGKOD, UGNEV, UGISZAM, UGVAROS, UGUTCA, torolt) VALUES (50, "
                           "'Szabó Ágnes', '9021', 'Győr', 'Fő u. 1.', 0)"));
        // Contract 1 is of the motor liability type and contract 2 is casco, both of client 50;
        // only the first may get a green card.
        fo().execute(QStringLiteral(
            "INSERT INTO szerzek (\"Szerződéssorszám\", KTVSZAM, szerzodo, BIZTOTT, biztosit, "
            "modozat, Rendszam) VALUES (1, 'KGFB-1', 50, 50, 5, 22, NULL), (2, 'CAS-2', 50, 50, 5, "
            "21, 'ABC-123')"));
        fo().execute(QStringLiteral("UPDATE szerzek SET Rendszam = 'ABC-123'"));
        // Two premium periods for contract 1. The later end, 31 March 2024, decides the proposed
        // end, 30 April 2024; the earlier one must not.
        fo().execute(
            QStringLiteral("INSERT INTO jutprinc (\"SzerződésSorszáma\", TERHVEGE) VALUES (1, ?), (1, ?)"),
            {QDate(2024, 3, 31), QDate(2023, 12, 31)});
        QVERIFY(!loadGreenCardContract(fo(), 2));  // casco: nothing
        const auto c = loadGreenCardContract(fo(), 1);
        QVERIFY(c);
        QCOMPARE(c->insurerCode, all_);
        QCOMPARE(c->proposedEnd, std::optional<QDate>(QDate(2024, 4, 30)));
        // No card has been recorded yet, so the text ends without a date. After the recording
        // below the same text closes with the card's end.
        QCOMPARE(c->lastCardText,
                 QStringLiteral("Az utoljára erre a kötvényszámra kiadott zöldkártya érvényessége: "));
        QCOMPARE(c->plate, QStringLiteral("ABC-123"));
        fo().execute(
            QStringLiteral("INSERT INTO Modozat (ModKod, MODNEVE, MODTIP) VALUES (32, 'Lakás', 32)"));
        // Contract 3 has client 51 as its holder and client 50 only as the insured, and it is a
        // home contract. It therefore appears for client 50 just when the list is not limited to
        // motor contracts.
        fo().execute(
            QStringLiteral("INSERT INTO szerzek (\"Szerződéssorszám\", KTVSZAM, szerzodo, BIZTOTT, biztosit, "
                           "modozat) VALUES (3, 'LAK-3', 51, 50, 5, 32)"));
        QCOMPARE(clientContracts(fo(), 50, true).recordCount(), 2);   // rights group 4: motor contracts alone
        QCOMPARE(clientContracts(fo(), 50, false).recordCount(), 3);  // the insured's contract too

        // One card for each state: 801 is in state 1, 802 in state 2 and so on to 809, so the last
        // digit of a serial tells its state.
        for (int s = 1; s <= 9; ++s)
            fo().execute(QStringLiteral("INSERT INTO \"Nyomtatványok\" (NyBiztosit, \"NySzáma\", NyModozat, "
                                        "\"NyÁllapot\") VALUES (?, ?, -1, ?)"),
                         {all_, 800 + s, s});
        fo().execute(QStringLiteral(
                         "INSERT INTO \"Nyomtatványok\" (NyBiztosit, \"NySzáma\", NyModozat, \"NyÁllapot\") "
                         "VALUES (?, 900, -1, 1)"),
                     {other_});
        // Placed before the refusals, so that it can show that none of them reached the procedure.
        test::ProcedureRecorder rec(QStringLiteral("D_ZoldkRogzit"));
        GreenCard card{c->key,
                       c->insurerCode,
                       c->client,
                       c->policy,
                       c->plate,
                       QStringLiteral("2024.04.01"),
                       QStringLiteral("2024.04.30"),
                       QString(),
                       7};
        // The numbers are states and the serials follow from them, for example 803 for state 3.
        // Every one of these cards belongs to the right insurer, so it is the state that refuses
        // it.
        for (int refused : {2, 3, 4, 6, 8, 9}) {
            card.serial = QString::number(800 + refused);
            QCOMPARE(recordGreenCard(fo(), card), std::optional<QString>(kCardRefusedText));
        }
        card.serial = QStringLiteral("900");  // another insurer's card
        QCOMPARE(recordGreenCard(fo(), card), std::optional<QString>(kCardRefusedText));
        QCOMPARE(rec.calls().size(), 0);
        // State 1 and the contract's own main insurer: the card is accepted, which recordGreenCard
        // reports by returning no message.
        card.serial = QStringLiteral("801");
        QCOMPARE(recordGreenCard(fo(), card), std::nullopt);
        QCOMPARE(rec.calls().size(), 1);
        QCOMPARE(rec.lastCall().size(), 9);
        // The card was filled with the text 2024.04.01, but the procedure gets a real date.
        QCOMPARE(rec.lastCall().at(5), QVariant(QDate(2024, 4, 1)));
        // Recording also moves the card to state 6 in the register, which is why a second attempt
        // with the same serial is refused at the end.
        QCOMPARE(test::stateOf(all_, kGreenCard, 801), 6);
        QCOMPARE(
            loadGreenCardContract(fo(), 1)->lastCardText,
            QStringLiteral("Az utoljára erre a kötvényszámra kiadott zöldkártya érvényessége: 2024.04.30"));
        QCOMPARE(recordGreenCard(fo(), card), std::optional<QString>(kCardRefusedText));  // filled in now
    }

    // The procedure gets only the contract's number and has to find the form from the contract:
    // its proposal number, its type and the main insurer behind its insurer.
    void aContractWrittenOnAFormMarksItFilledIn() {
        fo().execute(
            QStringLiteral("INSERT INTO Biztosit (BiztKod, BiztNeve, \"Főbiztosító\") VALUES (5, 'Alfa', ?)"),
            {all_});
        fo().execute(QStringLiteral("INSERT INTO Modozat (ModKod, MODNEVE, MODTIP) VALUES (22, 'KGFB', 22)"));
        fo().execute(
            QStringLiteral("INSERT INTO szerzek (\"Szerződéssorszám\", KTVSZAM, biztosit, modozat, AJSZAM) "
                           "VALUES (1, 'K', 5, 22, '300')"));
        const int other = test::addType(other_, QStringLiteral("Más"), 22);
        // Three serials numbered 300, all in state 2: the contract's own form, a green card of the
        // same insurer and a form of another insurer. Only the first may move to state 6.
        fo().execute(QStringLiteral(
                         "INSERT INTO \"Nyomtatványok\" (NyBiztosit, \"NySzáma\", NyModozat, \"NyÁllapot\") "
                         "VALUES (?, 300, ?, 2), (?, 300, -1, 2), (?, 300, ?, 2)"),
                     {all_, type_, all_, other_, other});
        db::Procedures::call(fo(), QStringLiteral("d_nyomtvisszavet"), QVariantList{1});
        QCOMPARE(test::stateOf(all_, type_, 300), 6);
        QCOMPARE(test::stateOf(all_, kGreenCard, 300), 2);
        QCOMPARE(test::stateOf(other_, other, 300), 2);
    }

    void anOlderRegisterGetsTheShortCodes() {
        // A connection of its own, because the old tables have to be created by hand before the
        // schema code sees them.
        std::unique_ptr<db::Connection> c = test::openFresh(false);
        c->execute(
            QStringLiteral("CREATE TABLE \"főbiztosító\" (ID INTEGER, \"RövidNév\" VARCHAR(20), "
                           "\"BiztosítóNeve\" VARCHAR(255))"));
        // One insurer has the ID 0, the same number the old table uses for the brokerage, so the
        // number alone cannot decide what a row means.
        c->execute(
            QStringLiteral("INSERT INTO \"főbiztosító\" VALUES (6, 'GEN', 'Generali'), (0, 'NUL', 'Nulla')"));
        c->execute(QStringLiteral(
            "CREATE TABLE \"Nyomtatványok\" (\"NySzáma\" BIGINT, NyBiztosit INTEGER, NyModozat "
            "INTEGER, \"NyÁllapot\" INTEGER)"));
        // The kind decides for the two rows with 0: the receipt book of kind -2 becomes "0", and
        // the cheque of kind -3 takes the short code of the insurer with ID 0.
        c->execute(QStringLiteral(
            "INSERT INTO \"Nyomtatványok\" VALUES (1, 6, -1, 1), (2, 0, -2, 1), (3, 0, -3, 1)"));
        // Runs on a database that already holds the register. The rows must survive, with the
        // integer insurer replaced by its short code.
        db::Schema::createNew(*c);
        const db::ResultSet rs =
            c->query(QStringLiteral("SELECT NyBiztosit FROM \"Nyomtatványok\" ORDER BY \"NySzáma\""));
        QCOMPARE(rs.at(0, 0).toString(), QStringLiteral("GEN"));
        QCOMPARE(rs.at(1, 0).toString(), QStringLiteral("0"));  // a receipt book stays the brokerage's
        QCOMPARE(rs.at(2, 0).toString(), QStringLiteral("NUL"));
        db::Schema::ensure(*c);  // once mended, nothing more changes
        QCOMPARE(c->scalar(QStringLiteral("SELECT NyBiztosit FROM \"Nyomtatványok\" WHERE \"NySzáma\" = 1"))
                     .toString(),
                 QStringLiteral("GEN"));
    }

    void proposalNumbersGoUpToTheOnlineSalesDatabase() {
        // Each product is closed by a semicolon, the last one too, and casco comes first whenever
        // both are chosen.
        QCOMPARE(productList(false, false), QString());
        QCOMPARE(productList(true, false), QStringLiteral("cas;"));
        QCOMPARE(productList(false, true), QStringLiteral("GFB;"));
        QCOMPARE(productList(true, true), QStringLiteral("cas;GFB;"));
        // "0" is a valid insurer number, while an empty text means that the code is unknown, so
        // the two must not be confused. Codes are matched with their exact case: the lower-case
        // one finds nothing.
        QCOMPARE(onlineInsurerNumber(QStringLiteral("GAR")), QStringLiteral("0"));
        QCOMPARE(onlineInsurerNumber(QStringLiteral("ÁB")), QStringLiteral("6"));
        QCOMPARE(onlineInsurerNumber(QStringLiteral("TIR")), QStringLiteral("11"));
        QCOMPARE(onlineInsurerNumber(QStringLiteral("áb")), QString());
        db::Connection& online = fo();  // the online-sales tables of a test live beside the main ones
        ProposalUpload u{QStringLiteral("AXA"),  QStringLiteral("10"), QStringLiteral("12"), true, true,
                         QStringLiteral("kulcs")};
        // 10 to 12 includes both ends, so three rows are written and the return value is their
        // number.
        QCOMPARE(uploadProposalNumbers(online, u), 3);
        const db::ResultSet rows = online.query(
            QStringLiteral("SELECT HIVO, BIZTKOD, SORSZ, STATUS, TERMEK FROM D_AjSzamok ORDER BY SORSZ"));
        QCOMPARE(rows.recordCount(), 3);
        // The row of serial 12: the caller's key, the insurer's number as text, the serial, status
        // 0 and the product list for both products.
        QCOMPARE(rows.rows().at(2), (QVector<QVariant>{QStringLiteral("kulcs"), QStringLiteral("2"), 12, 0,
                                                       QStringLiteral("cas;GFB;")}));
        // nothing to write: said, nothing written
        for (const ProposalUpload& bad :
             {ProposalUpload{QString(), QStringLiteral("1"), QStringLiteral("2")},
              ProposalUpload{QStringLiteral("XYZ"), QStringLiteral("1"), QStringLiteral("2")},
              ProposalUpload{QStringLiteral("AXA"), QStringLiteral("5"), QStringLiteral("2")},
              ProposalUpload{QStringLiteral("AXA"), QString(), QString()}}) {
            // The four uploads have no insurer, an unknown one, a range backwards and no serials.
            // Each is refused by the check, and the upload itself throws as well.
            QVERIFY(uploadRefusal(bad));
            QVERIFY_THROWS_EXCEPTION(db::DbError, uploadProposalNumbers(online, bad));
        }
        // The marker is just the table's name, so the first statement of any sort that touches the
        // table fails.
        FailAt fault{QStringLiteral("D_AjSzamok"), 1};
        online.setStatementObserver(std::ref(fault));
        u.from = QStringLiteral("20");
        u.to = QStringLiteral("25");
        QVERIFY_THROWS_EXCEPTION(db::DbError, uploadProposalNumbers(online, u));
        online.setStatementObserver({});
        // Only the three numbers of the first upload are left; none of 20 to 25 was written.
        QCOMPARE(online.scalar(QStringLiteral("SELECT COUNT(*) FROM D_AjSzamok")).toInt(), 3);
    }
};

// Supplies main() for the test. Since the class with Q_OBJECT is declared in a source file, its
// generated moc code has to be included after it.
QTEST_MAIN(TestStationeryRegister)
#include "tst_stationeryregister.moc"
