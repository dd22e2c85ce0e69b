// The new-contract checks on both backends, without a screen: each check's message for its bad
// input in the fixed order with nothing written, the questions answered yes and no, the live-plate
// and pending-transfer questions; the proposal number to policy number rule, the KBE and TIR
// cheque numbers and their check digit, and the defaults of a new contract.
#include "common/rules/session.h"
#include "contractfixture.h"
#include "contracts/core/contractstate.h"
#include "contracts/core/newcontractdefaults.h"
#include "contracts/saving/firstpremiumcheque.h"
#include "contracts/saving/newcontractchecks.h"
#include "contracts/saving/newcontractlookups.h"
#include "contracts/saving/proposalnumber.h"
#include "db/dberror.h"
#include "scriptedprompter.h"

#include <QTest>

using namespace kelvora;
using namespace kelvora::contracts;

namespace {

const QString kStart = QStringLiteral("A szerződés kezdete mező kitöltése kötelező!");
// Two separate look-ups can give this same text, so one contract may show it twice in a row, as
// the test of several failures expects.
const QString kDuplicate = QStringLiteral("A kötvényszám már szerepel az adatbázisban!!!");

// A new contract that passes every check: client 1, agent 11, casco 501 of insurer 1.
NewContractInput jo() {
    NewContractInput in;
    in.mod = mod::Biztositas;
    ContractRecord& r = in.rekord;
    r.beallit("Kezdete", "2026.12.01");
    r.beallit("ChkJutment", 0);
    r.beallit("Szerződő", 1);
    r.beallit("ÜK1", 11);
    // A null value stands for an agent picker with nothing chosen. With no second agent the shares
    // entered for one are left out of the share sums.
    r.beallit("ÜK2", QVariant());
    r.beallit("ÜK3", QVariant());
    // The sole agent holds the whole of both shares. A test that adds a second agent has to lower
    // Jut1 or JutF1, or the sum passes 100.
    r.beallit("Jut1", "100");
    r.beallit("JutF1", "100");
    r.beallit("ModozatC", 501);
    r.beallit("BiztositoCB", 1);
    // The pending-transfer test lists this very number, while the contracts the tests store have
    // other numbers, so no duplicate is reported unless a test sets one up.
    r.beallit("Kötvényszám", "UJ-1");
    // The duplicate-proposal test writes 777 into a stored contract to clash with this value.
    r.beallit("Ajánlatszám", "777");
    r.beallit("EDCsekk", "");
    r.beallit("ÉvesDíj", "12000");
    r.beallit("txtSorszam", "");
    r.beallit("cmbFizMod", 0);
    r.beallit("cmbFizUtem", 1);
    r.beallit("SajátDíj", 0);
    r.beallit("DíjszKezd", "");
    r.beallit("FileName", "");
    r.beallit("chkSMSjut", 0);
    r.beallit("Rendszám", "NEW001");
    // The main mode of the contract. The plate question and the client's transfer question both
    // depend on it: the tests switch it to 32, or list a transfer under 32, to see the question
    // stay away.
    in.ModTipus = 22;
    in.SetErtek16 = 1;
    // The picker needs at least one line. With 0 the policyholder counts as missing even though
    // Szerződő holds 1.
    in.policyholderListRows = 1;
    // A constant day keeps the age of the start date independent of the clock: 2026.12.01 lies 16
    // days before it. Tests of the commission-free limit count back from this value.
    in.today = QDate(2026, 12, 17);
    in.title = QStringLiteral("Szerződés módosítás");
    return in;
}

}  // namespace

// QTest runs init before each test function and each data row, once for each backend. A typical
// test takes the input from jo(), spoils or adds one thing, passes it to checkNewContract with a
// scripted prompter in place of the clerk, then compares the texts shown and the outcome: Store to
// go on, Keep to stay on the form, Leave to abandon the contract.
class TestNewContractChecks : public QObject {
    Q_OBJECT

  private slots:
    // These are global rows: QTest repeats every test below for each of them, combined with the
    // test's own data rows, so a test must not hold SQL that only one backend accepts.
    void initTestCase_data() { test::addBackendRows(); }
    void initTestCase() {
        test::freshDataFolder();
        test::registerContractModules();
    }
    // Tests depend on starting from the state built here. One of them drops a table, and
    // eachCheckShowsItsMessage stores a contract for every row and still expects a count of
    // exactly 1.
    void init() {
        db::Connection& c = test::szerzodesMunkamenet();
        // Set anew each time because datesCheckedInTheInputsMode changes this session value and
        // would otherwise pass it on to the next test.
        munkamenet().BetoltesFolyamatban = mod::Biztositas;
        // Transfers and proposal form types are stored under the insurer's main insurer, not its
        // code. Reading the value from the table keeps the inserted rows matched to insurer 1
        // whatever the test data calls it.
        fo_ = c.scalar("SELECT \"Főbiztosító\" FROM Biztosit WHERE BiztKod = 1").toString();
    }

    // The dates are checked in the editor mode the input names, whatever the session holds: in a
    // loan entry the hand-in date holds plain text.
    void datesCheckedInTheInputsMode() {
        db::Connection& c = munkamenet().fo();
        for (const int mode : {mod::Biztositas, mod::Hitel}) {
            // The session gets the opposite of the input's mode, so a check that read the session
            // would give the reverse of both expected results.
            munkamenet().BetoltesFolyamatban = mode == mod::Hitel ? mod::Biztositas : mod::Hitel;
            NewContractInput in = jo();
            in.mod = mode;
            in.rekord.beallit("LeadasDatum", "jövő héten");
            test::ScriptedPrompter p;
            checkNewContract(c, in, p);
            // Only the presence of the date message is compared, so other messages that the loan
            // mode may bring do not matter here.
            QCOMPARE(p.texts().contains(QStringLiteral("Nem jó dátumot adott meg")), mode == mod::Biztositas);
        }
    }

    void aGoodContractPassesSilently() {
        test::ScriptedPrompter p;
        const NewContractCheck r = checkNewContract(munkamenet().fo(), jo(), p);
        QCOMPARE(p.texts(), QStringList());
        QCOMPARE(r.outcome, NewContractOutcome::Store);
        QCOMPARE(r.transfer.kind, PolicyTransfer::None);
        // The result carries its own copy of the record, which the checks may alter, as Yes to the
        // commission-free question does. Here it has to come back unchanged.
        QVERIFY(r.rekord == jo().rekord);
    }

    void eachCheckShowsItsMessage_data() {
        QTest::addColumn<QString>("mezo");
        QTest::addColumn<QVariant>("ertek");
        QTest::addColumn<QStringList>("uzenetek");
        // The row helper converts the field name from UTF-8 because the names hold accented
        // letters. The same name later serves as the field to spoil and as the expected focus.
        const auto row = [](const char* nev, const char* mezo, QVariant v, QStringList u) {
            QTest::newRow(nev) << QString::fromUtf8(mezo) << v << u;
        };
        // One missing policyholder breaks two checks, so two messages come in this order. The text
        // "0" counts as missing just like a null value.
        row("policyholder", "Szerződő", QVariant(),
            {"Nincs megadva a szerződő! A rögzítés nem sikerült!", "A szerződő kiválasztása kötelező!"});
        row("policyholder 0", "Szerződő", "0",
            {"Nincs megadva a szerződő! A rögzítés nem sikerült!", "A szerződő kiválasztása kötelező!"});
        row("first agent", "ÜK1", QVariant(), {"Nincs megadva az első üzletkötő! A rögzítés nem sikerült!"});
        row("mode", "ModozatC", -1, {"A módozatot meg kell adni!!!"});
        row("policy number", "Kötvényszám", "", {"A kötvényszám mező kitöltése kötelező!!!"});
        row("annual premium", "ÉvesDíj", "", {"Az éves díj mező kitöltése kötelező!"});
        // Text that is no number is treated as a missing premium and gets the same message as an
        // empty field.
        row("annual premium letters", "ÉvesDíj", "abc", {"Az éves díj mező kitöltése kötelező!"});
        row("insurer", "BiztositoCB", -1, {"A biztosító kiválasztása kötelező!"});
        // The form number passes two checks with different messages: prefix and length here, and
        // the place of the slash in the k9 row below.
        row("offer number", "txtSorszam", "la123",
            {"A betöltendő nyomtatvány sorszáma mező kitöltése helytelen!"});
        row("offer number capitals", "txtSorszam", "LA12345",
            {"A betöltendő nyomtatvány sorszáma mező kitöltése helytelen!"});
        row("k9 form number", "txtSorszam", "k9a/12345678", {"Hibás nyomtatványszám!"});
        row("payment mode", "cmbFizMod", -1, {"Fizetési mód megadása kötelező!"});
        row("payment frequency", "cmbFizUtem", -1, {"Fizetési ütem megadása kötelező!"});
        // The text has the right shape but February 2027 has 28 days, so the date must be refused
        // by the calendar and not by its pattern.
        row("a date", "Lejár", "2027.02.30", {"Nem jó dátumot adott meg"});
    }
    void eachCheckShowsItsMessage() {
        QFETCH(QString, mezo);
        QFETCH(QVariant, ertek);
        QFETCH(QStringList, uzenetek);
        db::Connection& c = munkamenet().fo();
        // One contract is stored beforehand so that the count below can show that a refused
        // contract adds no row and removes none.
        test::taroltSzerzodes(c);
        NewContractInput in = jo();
        in.rekord.beallit(mezo, ertek);
        test::ScriptedPrompter p;
        const NewContractCheck r = checkNewContract(c, in, p);
        // The whole list is compared, so an additional message from any other check fails the row
        // too.
        QCOMPARE(p.texts(), uzenetek);
        QCOMPARE(r.outcome, NewContractOutcome::Keep);
        QCOMPARE(r.focus, mezo);  // the clerk finds the focus on the field the check is about
        QCOMPARE(c.scalar("SELECT COUNT(*) FROM szerzek").toInt(), 1);
        // Failed checks only inform: each request must be a plain message without an icon. A
        // question here would wait for an answer the script does not hold.
        for (const PromptRequest& q : p.requests()) {
            QCOMPARE(q.kind, PromptRequest::Message);
            QCOMPARE(q.icon, Icon::None);
        }
    }

    // A missing start date ends the checking, unlike the other failures, which are collected one
    // after another. Policyholder and policy number are blank as well, yet only the start date's
    // message may appear.
    void startDateEndsAtOnce() {
        NewContractInput in = jo();
        in.rekord.beallit("Kezdete", "");
        in.rekord.beallit("Szerződő", QVariant());
        in.rekord.beallit("Kötvényszám", "");
        test::ScriptedPrompter p;
        const NewContractCheck r = checkNewContract(munkamenet().fo(), in, p);
        QCOMPARE(p.texts(), QStringList{kStart});
        QCOMPARE(r.outcome, NewContractOutcome::Keep);
        QCOMPARE(r.focus, QString("Kezdete"));
    }

    void severalFailuresInTheirOrderWithFocus() {
        db::Connection& c = munkamenet().fo();
        const int k = test::taroltSzerzodes(c, "DUP-1");
        c.execute(
            "UPDATE szerzek SET \"FájlAzonosító\" = 'F-9', EDCsekk = '555' WHERE \"Szerződéssorszám\" = ?",
            {k});
        // The fleet line carries the number in small letters while the input has DUP-1, so this
        // look-up must ignore case. It gives the second of the two duplicate messages, the stored
        // contract itself the first or the other way round.
        c.execute("INSERT INTO d_gepj_szerz (id, szerz, d_gepj, b_ktvszam) VALUES (1, ?, 1, 'dup-1')", {k});
        NewContractInput in = jo();
        in.rekord.beallit("Kötvényszám", "DUP-1");
        in.rekord.beallit("EDCsekk", "555");
        in.rekord.beallit("FileName", "F-9");
        in.rekord.beallit("ÜK1", "0");
        // Once SajátDíj is ticked, the start of premium payment becomes compulsory. DíjszKezd is
        // still empty from jo(), which brings the fifth message.
        in.rekord.beallit("SajátDíj", 1);
        test::ScriptedPrompter p;
        const NewContractCheck r = checkNewContract(c, in, p);
        QCOMPARE(
            p.texts(),
            (QStringList{"Nincs megadva az első üzletkötő! A rögzítés nem sikerült!", kDuplicate, kDuplicate,
                         "Az elsődíjas csekk már szerepel az adatbázisban!!! Így nem rögzíthető!",
                         "Díjfizetés kezdetének megadása kötelező!",
                         "Ilyen fájlazonosító (F-9) már létezik a következő azonosítójú "
                         "kötvénynél: DUP-1"}));
        QCOMPARE(r.outcome, NewContractOutcome::Keep);
        // With six messages shown, the focus goes to the field of the first one and later failures
        // do not move it.
        QCOMPARE(r.focus, QString("ÜK1"));
        // an agent in the agents list stands for the first agent
        in = jo();
        in.rekord.beallit("ÜK1", QVariant());
        // The first agent's field stays null here; a single line in the agents list is enough for
        // the contract to be stored.
        in.agentRows = 1;
        p.clear();
        QCOMPARE(checkNewContract(c, in, p).outcome, NewContractOutcome::Store);
        // a policyholder picker without lines
        in.policyholderListRows = 0;
        p.clear();
        const NewContractCheck r2 = checkNewContract(c, in, p);
        // Szerződő still holds 1, so only the first of the two policyholder messages comes: the
        // second one depends on the field, this one also on the lines of the picker.
        QCOMPARE(p.texts(), QStringList{"Nincs megadva a szerződő! A rögzítés nem sikerült!"});
        QCOMPARE(r2.focus, QString("Szerződő"));
    }

    void duplicateProposalAsks() {
        db::Connection& c = munkamenet().fo();
        const int k = test::taroltSzerzodes(c);
        c.execute("UPDATE szerzek SET AJSZAM = '777' WHERE \"Szerződéssorszám\" = ?", {k});
        test::ScriptedPrompter p;
        // Answers are queued before the call, since the prompter hands them out while the checks
        // run.
        p.answer(Answer::Yes);
        QCOMPARE(checkNewContract(c, jo(), p).outcome, NewContractOutcome::Store);
        QCOMPARE(p.texts(),
                 QStringList{"Az ajánlatszám már szerepel az adatbázisban! Rögzítsük ennek ellenére?"});
        QCOMPARE(p.requests().value(0).kind, PromptRequest::YesNo);
        p.clear();
        p.answer(Answer::No);
        // No keeps the clerk on the form so that the number can be changed. This differs from No
        // to the live-plate question, which leaves the contract.
        QCOMPARE(checkNewContract(c, jo(), p).outcome, NewContractOutcome::Keep);
        QCOMPARE(p.texts().size(), 1);  // no further message
    }

    void amountsTakeADecimalComma() {
        NewContractInput in = jo();
        in.SetErtek16 = 0;
        // A blank between the thousands and a decimal comma must still read as 1234.5. Read as
        // text, the amount would be refused as a missing premium.
        in.rekord.beallit("ÉvesDíj", "1 234,50");
        in.rekord.beallit("ÜK2", 12);
        in.rekord.beallit("Jut1", "60,5");
        // 60.5 + 39.5 = 100.0 just meets the limit. The 39,6 below makes 100.1 and fails, which
        // shows that the fractions are added and not cut off: 60 + 39 would pass both times.
        in.rekord.beallit("Jut2", "39,5");
        test::ScriptedPrompter p;
        QCOMPARE(checkNewContract(munkamenet().fo(), in, p).outcome, NewContractOutcome::Store);
        QCOMPARE(p.texts(), QStringList());
        in.rekord.beallit("Jut2", "39,6");
        QCOMPARE(checkNewContract(munkamenet().fo(), in, p).outcome, NewContractOutcome::Keep);
        QCOMPARE(p.lastText(), QString("A kötési jutalék megosztásának összege maximum 100 lehet!"));
    }

    void shareSums_data() {
        QTest::addColumn<bool>("sms");
        QTest::addColumn<QString>("uk2");
        QTest::addColumn<QString>("jut1");
        QTest::addColumn<QString>("jut2");
        QTest::addColumn<QString>("jutF2");
        QTest::addColumn<QString>("uzenet");
        QTest::newRow("60+40") << false << "12"
                               << "60"
                               << "40"
                               << ""
                               << "";
        QTest::newRow("60+41") << false << "12"
                               << "60"
                               << "41"
                               << ""
                               << "A kötési jutalék megosztásának összege maximum 100 lehet!";
        // The acquisition shares come to 100 and pass. JutF1 is 100 for the rows without sms, so a
        // maintenance share of 1 for the second agent makes 101.
        QTest::newRow("maintenance") << false << "12"
                                     << "60"
                                     << "40"
                                     << "1"
                                     << "A fenntartási jutalék megosztásának összege maximum 100 lehet!";
        QTest::newRow("80+40") << false << "12"
                               << "80"
                               << "40"
                               << ""
                               << "A kötési jutalék megosztásának összege maximum 100 lehet!";
        // Without a second agent the shares in the second fields are ignored. Counted in, they
        // would break both limits: 60 + 41 = 101 and 100 + 50 = 150.
        QTest::newRow("no second agent") << false << ""
                                         << "60"
                                         << "41"
                                         << "50"
                                         << "";
        // With chkSMSjut ticked the limit for the acquisition shares falls from 100 to 30,
        // inclusive: 20 + 10 = 30 passes and 20 + 11 = 31 does not.
        QTest::newRow("sms 20+10") << true << "12"
                                   << "20"
                                   << "10"
                                   << ""
                                   << "";
        QTest::newRow("sms 20+11")
            << true << "12"
            << "20"
            << "11"
            << ""
            << "A jutalékmegosztás összege (kötési jutalék) meghaladja a 30-at. Kérem javítsa!";
    }
    void shareSums() {
        QFETCH(bool, sms);
        QFETCH(QString, uk2);
        QFETCH(QString, jut1);
        QFETCH(QString, jut2);
        QFETCH(QString, jutF2);
        QFETCH(QString, uzenet);
        NewContractInput in = jo();
        in.SetErtek16 = 0;
        in.rekord.beallit("chkSMSjut", sms ? 1 : 0);
        // An empty cell of the data table becomes a null value, the same as a picker with nothing
        // chosen.
        in.rekord.beallit("ÜK2", uk2.isEmpty() ? QVariant() : QVariant(uk2));
        in.rekord.beallit("Jut1", jut1);
        in.rekord.beallit("Jut2", jut2);
        // In the sms rows both maintenance shares are zero or empty, so a message there can only
        // come from the acquisition shares.
        in.rekord.beallit("JutF1", sms ? "0" : "100");
        in.rekord.beallit("JutF2", jutF2);
        test::ScriptedPrompter p;
        checkNewContract(munkamenet().fo(), in, p);
        QCOMPARE(p.texts(), uzenet.isEmpty() ? QStringList() : QStringList{uzenet});
        // the same with installation setting 16 at 1 (the agents on the contract's page)
        in.SetErtek16 = 1;
        p.clear();
        checkNewContract(munkamenet().fo(), in, p);
        QCOMPARE(p.texts(), uzenet.isEmpty() ? QStringList() : QStringList{uzenet});
    }

    void commissionFreeQuestion() {
        NewContractInput in = jo();
        in.JutalekmentesNapok = 30;
        // The limit itself counts: 30 days before 2026.12.17 is 2026.11.17, and that start date
        // already brings the question. The 29 days tried further down do not.
        in.rekord.beallit("Kezdete", in.today.addDays(-30).toString("yyyy.MM.dd"));
        test::ScriptedPrompter p;
        p.answer(Answer::Yes);
        NewContractCheck r = checkNewContract(munkamenet().fo(), in, p);
        QCOMPARE(p.texts(), QStringList{"Jutalékmentesen akarja rögzíteni a szerződést?"});
        QCOMPARE(p.requests().value(0).icon, Icon::Question);
        QCOMPARE(p.requests().value(0).title, QString("Szerződés módosítás"));
        // Yes ticks the box in the returned record only. The input keeps 0, which is why the
        // second call with the same input asks again and can return 0.
        QCOMPARE(r.rekord.ertek("ChkJutment").toInt(), 1);
        QCOMPARE(r.outcome, NewContractOutcome::Store);
        // No changes nothing and does not stop the save
        p.clear();
        p.answer(Answer::No);
        r = checkNewContract(munkamenet().fo(), in, p);
        QCOMPARE(r.rekord.ertek("ChkJutment").toInt(), 0);
        QCOMPARE(r.outcome, NewContractOutcome::Store);
        // 29 days, a ticked box, the question switched off
        p.clear();
        in.rekord.beallit("Kezdete", in.today.addDays(-29).toString("yyyy.MM.dd"));
        checkNewContract(munkamenet().fo(), in, p);
        // 40 days is well past the limit, so in the next two calls only the ticked box and then
        // the setting of 0 can keep the question away. No answers are queued for them.
        in.rekord.beallit("Kezdete", in.today.addDays(-40).toString("yyyy.MM.dd"));
        in.rekord.beallit("ChkJutment", 1);
        checkNewContract(munkamenet().fo(), in, p);
        in.rekord.beallit("ChkJutment", 0);
        in.JutalekmentesNapok = 0;
        checkNewContract(munkamenet().fo(), in, p);
        QCOMPARE(p.texts(), QStringList());
    }

    void livePlateQuestion() {
        db::Connection& c = munkamenet().fo();
        const int k = test::taroltSzerzodes(c, "K-100");
        c.execute("UPDATE szerzek SET RENDSZAM = 'ABC123' WHERE \"Szerződéssorszám\" = ?", {k});
        const int f = test::taroltSzerzodes(c, "FL-1");
        // The plate of this line comes from vehicle 1 in the test data, not from the contract FL-1
        // itself, so the search has to follow the line to its vehicle.
        c.execute("INSERT INTO d_gepj_szerz (id, szerz, d_gepj, b_ktvszam) VALUES (1, ?, 1, 'FL-1/3')", {f});
        // a cancelled contract and a cancelled line are not live
        const int s = test::taroltSzerzodes(c, "K-OLD");
        c.execute("UPDATE szerzek SET RENDSZAM = 'ABC123', storno = ? WHERE \"Szerződéssorszám\" = ?",
                  {QDate(2025, 1, 1), s});
        // This line belongs to the same live contract and the same vehicle as FL-1/3. Its own
        // cancellation date is the only thing that keeps FL-1/4 out of the question.
        c.execute(
            "INSERT INTO d_gepj_szerz (id, szerz, d_gepj, b_ktvszam, storno) VALUES (2, ?, 1, 'FL-1/4', ?)",
            {f, QDate(2025, 1, 1)});
        NewContractInput in = jo();
        // Small letters against the stored ABC123: the plates are compared without regard to case.
        in.rekord.beallit("Rendszám", "abc123");
        // Each hit is written as the contract's number with the fleet line's number in brackets.
        // K-100 bears the plate itself, so its brackets are empty; FL-1 is found through its line
        // FL-1/3.
        const QString kerdes = QStringLiteral(
            "A rögzíteni kívánt rendszámon már van élő szerződés rögzítve!\n(kötvényszám(ok)K-100(), "
            "FL-1(FL-1/3))\nEnnek ellenére rögzítsem a szerződést?");
        test::ScriptedPrompter p;
        p.answer(Answer::Yes);
        QCOMPARE(checkNewContract(c, in, p).outcome, NewContractOutcome::Store);
        QCOMPARE(p.texts(), QStringList{kerdes});
        QCOMPARE(p.requests().value(0).kind, PromptRequest::YesNo);
        QCOMPARE(p.requests().value(0).icon, Icon::None);
        // No leaves the contract even after failed checks
        p.clear();
        p.answer(Answer::No);  // the question; the message before it takes no answer
        in.rekord.beallit("ÉvesDíj", "");
        QCOMPARE(checkNewContract(c, in, p).outcome, NewContractOutcome::Leave);
        QCOMPARE(p.texts(), (QStringList{"Az éves díj mező kitöltése kötelező!", kerdes}));
        // a plate of seven characters, a mode that is not a vehicle mode
        p.clear();
        in = jo();
        in.rekord.beallit("Rendszám", "ABC1234");
        checkNewContract(c, in, p);
        in.rekord.beallit("Rendszám", "ABC123");
        // The plate ABC123 is live and would be asked about under main mode 22; changing the mode
        // to 32 alone silences the question.
        in.ModTipus = 32;
        checkNewContract(c, in, p);
        QCOMPARE(p.texts(), QStringList());
        QCOMPARE(c.scalar("SELECT COUNT(*) FROM szerzek").toInt(), 3);
    }

    void pendingTransferOfThePolicy() {
        db::Connection& c = munkamenet().fo();
        // This pending row (Állapot 1) fits the policy number, but also client 1, main mode 22 and
        // the main insurer, so the client's rule would match it as well. A single text in both
        // halves of the test shows that the policy's question shuts the client's out, after No as
        // after Yes.
        c.execute(
            "INSERT INTO \"Örökítések\" (ktvszam, \"Rendszám\", UgKod, \"FőModKód\", \"Állapot\", "
            "\"Főbiztosító\") VALUES ('UJ-1', 'ABC123', 1, 22, 1, ?)",
            {fo_});
        test::ScriptedPrompter p;
        p.answer(Answer::No);
        NewContractCheck r = checkNewContract(c, jo(), p);
        QCOMPARE(p.texts(), QStringList{"Ez a kötvényszám szerepel az örökítendő szerződések listáján. "
                                        "Átállítható örökítettre?"});
        QCOMPARE(r.outcome, NewContractOutcome::Store);
        QCOMPARE(r.transfer.kind, PolicyTransfer::None);
        // Applying a transfer of kind None must leave the row in state 1, so the caller can pass
        // on the result without looking at its kind.
        applyPolicyTransfer(c, r.transfer);
        QCOMPARE(c.scalar("SELECT \"Állapot\" FROM \"Örökítések\"").toInt(), 1);
        // the checks write nothing; Yes hands the marking to the store
        p.clear();
        p.answer(Answer::Yes);
        r = checkNewContract(c, jo(), p);
        QCOMPARE(r.transfer.kind, PolicyTransfer::Policy);
        QCOMPARE(c.scalar("SELECT \"Állapot\" FROM \"Örökítések\"").toInt(), 1);
        // Marking is a separate step that the caller takes with the returned transfer. Until then
        // the row stays at 1, so a save that stops midway has not used up the pending transfer;
        // this call moves it to 2.
        applyPolicyTransfer(c, r.transfer);
        QCOMPARE(c.scalar("SELECT \"Állapot\" FROM \"Örökítések\"").toInt(), 2);
        QCOMPARE(p.texts().size(), 1);  // only the policy's question: the client's is skipped
    }

    void pendingTransferOfTheClient() {
        db::Connection& c = munkamenet().fo();
        const QString ins = QStringLiteral(
            "INSERT INTO \"Örökítések\" (ktvszam, \"Rendszám\", UgKod, \"FőModKód\", \"Állapot\", "
            "\"Főbiztosító\") VALUES (?, ?, ?, ?, 1, ?)");
        // Only R-1 agrees in client, main mode and main insurer. Each of the next three rows
        // differs in exactly one of these, so dropping any one condition would bring a wrong row
        // into play.
        c.execute(ins, {"R-1", "XYZ789", 1, 22, fo_});
        c.execute(ins, {"R-2", "XYZ790", 2, 22, fo_});    // another client
        c.execute(ins, {"R-3", "XYZ791", 1, 32, fo_});    // another main mode
        c.execute(ins, {"R-4", "XYZ792", 1, 22, "MÁS"});  // another main insurer
        test::ScriptedPrompter p;
        p.answer(Answer::Yes);
        const NewContractCheck r = checkNewContract(c, jo(), p);
        QCOMPARE(
            p.texts(),
            QStringList{"Ennek az ügyfélnek az örökítendő szerződések listáján szerepel egy szerződése "
                        "(kötvényszám: 'R-1', rendszám: 'XYZ789'), ennek a módozatkódja megegyezik a most "
                        "rögzítettével. Átállítható örökítettre?"});
        QCOMPARE(r.transfer.kind, PolicyTransfer::Client);
        QCOMPARE(c.scalar("SELECT COUNT(*) FROM \"Örökítések\" WHERE \"Állapot\" = 2").toInt(), 0);
        applyPolicyTransfer(c, r.transfer);
        QCOMPARE(c.scalar("SELECT ktvszam FROM \"Örökítések\" WHERE \"Állapot\" = 2").toString(),
                 QString("R-1"));
        QCOMPARE(c.scalar("SELECT COUNT(*) FROM \"Örökítések\" WHERE \"Állapot\" = 2").toInt(), 1);
        // the second rule records the day of the transfer
        QCOMPARE(c.scalar("SELECT \"ÖrökDátum\" FROM \"Örökítések\" WHERE \"Állapot\" = 2").toDate(),
                 QDate::currentDate());
    }

    void aFailingLookUpStopsTheSave() {
        db::Connection& c = munkamenet().fo();
        c.execute("DROP TABLE d_gepj_szerz");
        test::ScriptedPrompter p;
        // The error must reach the caller. If it were swallowed, the look-up would seem to have
        // found nothing and the contract could be stored as if it had passed.
        QVERIFY_THROWS_EXCEPTION(db::DbError, checkNewContract(c, jo(), p));
        QCOMPARE(p.texts(), QStringList());
    }

    void offerNumberFormat_data() {
        QTest::addColumn<QString>("szam");
        QTest::addColumn<bool>("jo");
        // The least length goes by prefix. The rows show la accepted at 7 characters and refused
        // at 5, le and ke accepted at 6, and l9 with a slash accepted at 9 but refused at 8.
        QTest::newRow("la 7") << "la12345" << true;
        QTest::newRow("la 5") << "la123" << false;
        QTest::newRow("le 6") << "le1234" << true;
        QTest::newRow("LA capitals") << "LA12345" << false;
        QTest::newRow("cc alone") << "cc" << true;
        // This text has 12 characters, enough for k9, and is refused only for the missing slash.
        // The next row has the slash but just 11 characters.
        QTest::newRow("k9 no slash") << "k9abcdefghij" << false;
        QTest::newRow("k9 11") << "k9abc/12345" << false;
        QTest::newRow("k9 12") << "k9abc/123456" << true;
        QTest::newRow("c9 12") << "c9abc/123456" << true;
        QTest::newRow("l9 9") << "l9ab/1234" << true;
        QTest::newRow("l9 8") << "l9ab/123" << false;
        QTest::newRow("ke 6") << "ke1234" << true;
        QTest::newRow("kw 5") << "kw123" << false;
        QTest::newRow("other") << "zz123456" << false;
        QTest::newRow("empty") << "" << true;
    }
    void offerNumberFormat() {
        QFETCH(QString, szam);
        // The local variable hides the function jo() for the rest of this method, so the input
        // cannot be built here under that name.
        QFETCH(bool, jo);
        QCOMPARE(offerNumberFormatValid(szam), jo);
    }

    void k9FormNumber() {
        // checked with the other checks: a stored contract never waits for it
        for (const char* ok : {"k9ab/1234567", "c9a/12345678"}) {
            NewContractInput in = jo();
            in.rekord.beallit("txtSorszam", ok);
            test::ScriptedPrompter p;
            QCOMPARE(checkNewContract(munkamenet().fo(), in, p).outcome, NewContractOutcome::Store);
        }
        // Both numbers are 12 characters long with a slash and pass the format check, so just the
        // second check speaks. Counting from 0, the slash stands at 3 and 2; k9ab/1234567 has it
        // at 4. The accepted c9a/12345678 shows that a slash at 3 is refused for k9 but not for
        // c9.
        for (const char* rossz : {"k9a/12345678", "k9/123456789"}) {
            NewContractInput in = jo();
            in.rekord.beallit("txtSorszam", rossz);
            test::ScriptedPrompter p;
            const NewContractCheck r = checkNewContract(munkamenet().fo(), in, p);
            QCOMPARE(p.texts(), QStringList{"Hibás nyomtatványszám!"});
            QCOMPARE(r.focus, QString("txtSorszam"));
        }
    }

    void proposalToPolicyNumber_data() {
        QTest::addColumn<QString>("elotag");
        QTest::addColumn<QString>("utotag");
        QTest::addColumn<bool>("luhn");
        QTest::addColumn<QString>("ajanlat");
        QTest::addColumn<QString>("kotveny");
        QTest::newRow("K-/A 1") << "K-"
                                << "/A" << false << "1"
                                << "K-1/A";
        QTest::newRow("K-/A 12") << "K-"
                                 << "/A" << false << "12"
                                 << "K-12/A";
        QTest::newRow("K-/A 12345") << "K-"
                                    << "/A" << false << "12345"
                                    << "K-12345/A";
        // The digit follows the Luhn rule. From the right every second digit of 12345 is doubled,
        // and a result above 9 loses 9: 1 + 4 + 6 + 2 + 2 = 15, so 5 brings the sum to 20.
        QTest::newRow("check digit") << ""
                                     << "" << true << "12345"
                                     << "123455";
        // A numeric prefix takes part in the sum: 912345 gives 24, so the digit is 6. With the
        // letter K in front no digit is added at all, as the next row shows.
        QTest::newRow("numeric prefix") << "9"
                                        << "" << true << "12345"
                                        << "9123456";
        QTest::newRow("letter prefix") << "K"
                                       << "" << true << "12345"
                                       << "K12345";
    }
    void proposalToPolicyNumber() {
        QFETCH(QString, elotag);
        QFETCH(QString, utotag);
        QFETCH(bool, luhn);
        QFETCH(QString, ajanlat);
        QFETCH(QString, kotveny);
        QCOMPARE(policyNumberFromProposal(PolicyNumberRule{elotag, utotag, luhn}, ajanlat), kotveny);
        // without a mode the proposal number as it is
        QCOMPARE(policyNumberFromProposal(std::nullopt, ajanlat), ajanlat);
    }

    void modeRuleAndStationery() {
        db::Connection& c = munkamenet().fo();
        c.execute("UPDATE Modozat SET MODktvszelotag = 'K-', MODktvszutotag = '/A' WHERE ModKod = 501");
        c.execute("UPDATE Modozat SET LUHNkell = 1 WHERE ModKod = 502");
        QCOMPARE(policyNumberFromProposal(policyNumberRule(c, 501), "12345"), QString("K-12345/A"));
        QCOMPARE(policyNumberFromProposal(policyNumberRule(c, 502), "12345"), QString("123455"));
        // -1 is a picker with nothing chosen and 999 a mode that is not in the table. Both give no
        // rule, and policyNumberFromProposal then returns the proposal number unchanged.
        QVERIFY(!policyNumberRule(c, -1));
        QVERIFY(!policyNumberRule(c, 999));
        // proposal forms of casco (main mode 22) at the insurer's main insurer
        const int tip =
            c.query(
                 "INSERT INTO \"Nyomtatványtipusok\" (AjBiztosit, AjTipus, AjNeve) VALUES (?, 22, 'Casco') "
                 "RETURNING \"AjKód\"",
                 {fo_})
                .at(0, 0)
                .toInt();
        c.execute(
            "INSERT INTO \"Nyomtatványok\" (\"NySzáma\", NyModozat, \"NyÁllapot\") VALUES (1001, ?, 2), "
            "(1002, ?, 1)",
            {tip, tip});
        QCOMPARE(proposalStockMark(c, 1, 501, "1001"), std::optional(StockMark::Issued));
        // Leading zeros do not matter because the number is compared by value: 001002 finds form
        // 1002, which is in state 1 and so not issued.
        QCOMPARE(proposalStockMark(c, 1, 501, "001002"), std::optional(StockMark::OtherState));
        QCOMPARE(proposalStockMark(c, 1, 501, "1003"), std::optional(StockMark::NotInStock));
        QCOMPARE(proposalStockMark(c, 1, 502, "1001"),
                 std::optional(StockMark::NotInStock));  // another main mode
        QCOMPARE(proposalStockMark(c, 1, -1, "1001"), std::optional(StockMark::NotInStock));  // no mode
        // An empty result means that the field gets no mark, which differs from NotInStock, the
        // answer for a valid number that is not found.
        QVERIFY(!proposalStockMark(c, 1, 501, "A-1001"));  // not a number: not marked
    }

    void chequeNumbers() {
        // The last digit is again a Luhn digit: the thirteen digits before it give 31, so 9
        // completes 40. For the TIR number below the sum is 30 and the digit 0.
        QCOMPARE(kbeChequeNumber("1234"), QString("11303001234009"));
        QCOMPARE(kbeChequeNumber("1234").size(), 14);
        QCOMPARE(tirChequeNumber("7", "1234"), QString("007201001234100"));
        QCOMPARE(tirChequeNumber("7", "1234").size(), 15);
        db::Connection& c = munkamenet().fo();
        c.execute(
            "INSERT INTO \"főbiztosító\" (ID, \"RövidNév\", \"BiztosítóNeve\", tipus) VALUES "
            "(91, 'KBE', 'KBE Zrt.', 0), (92, 'TIR', 'TIR Zrt.', 0)");
        c.execute(
            "INSERT INTO Biztosit (BiztKod, BiztNeve, \"Főbiztosító\", UGYNOKKOD) VALUES "
            "(4, 'KBE Biztosító', 'KBE', NULL), (5, 'TIR Biztosító', 'TIR', ' 7 '), "
            "(6, 'TIR Kettő', 'TIR', '  ')");
        QCOMPARE(chequeFromProposal(c, 4, "1234").number, QString("11303001234009"));
        // The agent code is stored as ' 7 ' and gives the same number as a plain 7, so blanks
        // around it are dropped. Insurer 6 has blanks only, which counts as no code and gives a
        // message in place of a number.
        QCOMPARE(chequeFromProposal(c, 5, "1234").number, QString("007201001234100"));
        const ChequeFromProposal nincs = chequeFromProposal(c, 6, "1234");
        QCOMPARE(nincs.number, QString());
        QCOMPARE(nincs.message, QString("TIR-es ügynökkód nincs megadva!"));
        const ChequeFromProposal mas = chequeFromProposal(c, 1, "1234");
        // For an insurer with neither numbering rule both parts stay empty: no number to fill in,
        // but nothing to complain about either.
        QVERIFY(mas.number.isEmpty() && mas.message.isEmpty());
        // a proposal number with letters gives a message, not a failure
        const ChequeFromProposal betu = chequeFromProposal(c, 4, "12A4");
        QVERIFY(betu.number.isEmpty() && !betu.message.isEmpty());
    }

    void chequeCheckDigit_data() {
        QTest::addColumn<QString>("csekk");
        QTest::addColumn<int>("eredmeny");
        QTest::newRow("right") << "11303001234009" << int(ChequeDigit::Right);
        QTest::newRow("wrong") << "11303001234008" << int(ChequeDigit::Wrong);
        QTest::newRow("empty") << "" << int(ChequeDigit::Empty);
        QTest::newRow("letters") << "1130300A234009" << int(ChequeDigit::NotDigits);
        QTest::newRow("blank") << "11303 01234009" << int(ChequeDigit::NotDigits);
        // Nothing stands before the digit, so the sum is 0 and 0 is the right check digit. This is
        // the shortest cheque number that passes.
        QTest::newRow("one digit") << "0" << int(ChequeDigit::Right);
    }
    void chequeCheckDigit() {
        QFETCH(QString, csekk);
        QFETCH(int, eredmeny);
        QCOMPARE(int(chequeDigit(csekk)), eredmeny);
        // A right digit is the one result without a question; empty, wrong and non-numeric cheques
        // each have one.
        QCOMPARE(bool(chequeDigitQuestion(chequeDigit(csekk))), eredmeny != int(ChequeDigit::Right));
    }

    void chequeInTheStock() {
        db::Connection& c = munkamenet().fo();
        c.execute(
            "INSERT INTO \"főbiztosító\" (ID, \"RövidNév\", \"BiztosítóNeve\", tipus) VALUES "
            "(91, 'KBE', 'KBE Zrt.', 0)");
        c.execute(
            "INSERT INTO Biztosit (BiztKod, BiztNeve, \"Főbiztosító\") VALUES (4, 'KBE Biztosító', 'KBE')");
        // Form mode -3 marks the first-premium cheques. 5004 has another mode and 5005 another
        // main insurer, so each of them misses on one condition alone.
        c.execute(
            "INSERT INTO \"Nyomtatványok\" (\"NySzáma\", NyBiztosit, NyModozat, \"NyÁllapot\") VALUES "
            "(5001, 'KBE', -3, 1), (5002, 'KBE', -3, 2), (5003, 'KBE', -3, 4), (5004, 'KBE', 7, 1), (5005, "
            "'ALL', -3, 1)");
        QCOMPARE(chequeStockState(c, 4, "5001"), std::optional(1));
        QCOMPARE(chequeStockState(c, 4, "5002"), std::optional(2));
        QCOMPARE(chequeStockState(c, 4, "5003"), std::optional(4));
        QVERIFY(!chequeStockState(c, 4, "5004"));  // not a first-premium cheque
        QVERIFY(!chequeStockState(c, 4, "5005"));  // another main insurer's
        QVERIFY(!chequeStockState(c, 4, "50A1"));
        // At 14 digits this value is far beyond a 32-bit integer, whose largest value is
        // 2147483647. It must come back as not found, without a database error.
        QVERIFY(!chequeStockState(c, 4, "11303001234009"));  // a long number not in the stock
        QCOMPARE(chequeStockTooltip(std::nullopt),
                 QString("Ez az elsődíjas csekk nem szerepel a nyilvántartásban!"));
        QCOMPARE(chequeStockTooltip(1), QString("Az elsődíjas csekk állapota 1"));
        QCOMPARE(chequeStockTooltip(2), QString("Az elsődíjas csekk állapota 2"));
        // States other than 1 and 2 share one word in the tooltip, though chequeStockState still
        // returns the number itself, such as 4 for cheque 5003.
        QCOMPARE(chequeStockTooltip(3), QString("Az elsődíjas csekk állapota EGYÉB"));
    }

    void defaultsOfANewContract() {
        QHash<QString, QVariant> v;
        // The hash has no order, so the field names are also gathered in a list. The list would
        // show a field given twice in its size, where the hash would merge the two.
        QStringList sorrend;
        for (const DefaultValue& d : UjSzerzodesAlapertekek()) {
            v.insert(d.field, d.value);
            sorrend << d.field;
        }
        QCOMPARE(sorrend.size(), 51);
        QCOMPARE(sorrend.first(), QString("BiztositoCB"));
        QCOMPARE(sorrend.last(), QString("txtFenykepErkezett"));
        QCOMPARE(v.value("Jut1").toString(), QString("100"));
        QCOMPARE(v.value("cmbFizMod").toInt(), 0);
        QCOMPARE(v.value("cmbFizUtem").toInt(), 1);
        // -1 is the value the checks refuse as no insurer chosen, so a new contract cannot be
        // stored until the clerk picks one.
        QCOMPARE(v.value("BiztositoCB").toInt(), -1);
        QCOMPARE(v.value("ChkJutment").toInt(), 0);
        QVERIFY(v.value("ÜK1").isNull());
        QCOMPARE(v.value("Kezdete").toString(), QString(""));
        // These fields have no default and must be named by keptByNewContract, so that starting a
        // new contract leaves their present values standing.
        for (const char* f : {"JutF1", "JutF2", "JutF3", "TxtModDat", "txtSorszam"}) {
            QVERIFY(!v.contains(f));
            QVERIFY(keptByNewContract(f));
        }
    }

  private:
    // The main insurer of insurer 1, read again in init before each test and used as the key of
    // the transfers and form types that tests insert.
    QString fo_;
};

// Supplies main() and runs the class. The moc file is included after it because a class with
// Q_OBJECT defined in a source file needs its generated code in the same unit, below the class.
QTEST_MAIN(TestNewContractChecks)
#include "tst_newcontractchecks.moc"
