// The contract from an in-force row ("al"): its conversions, the insurer and mode by whole codes,
// the filled editor and the new holder, and the refusals, on both backends.

#include "contracts/inforcerow/inforcerowoffer.h"
#include "contracts/offers/offerloading.h"
#include "inforcerowfixture.h"
#include "scriptedprompter.h"

#include <QDate>
#include <QTest>

using namespace kelvora;
using namespace kelvora::contracts;
using kelvora::test::inForceMasterData;
using kelvora::test::kReasons;
using kelvora::test::recorder;

namespace {

// Writes one allomany row from column and value pairs. Names, placeholders and values are appended
// in the same pass, so the nth "?" always belongs to the nth column. Columns left out of the list
// are not mentioned in the INSERT and get the table's defaults.
void inForceRow(db::Connection& c, const QList<std::pair<QString, QVariant>>& values) {
    QStringList cols, marks;
    QVariantList v;
    for (const auto& [k, x] : values) {
        cols << k;
        marks << QStringLiteral("?");
        v << x;
    }
    // Only column names enter the SQL text; the values are bound, so accents, quotes and null
    // QVariants need no escaping.
    c.execute(QStringLiteral("INSERT INTO allomany (%1) VALUES (%2)").arg(cols.join(','), marks.join(',')),
              v);
}

// The row of policy KT555 that every case starts from. The order matters: tests replace entries by
// position, [2] being uzletkoto and [11] torlesoka, so a new column belongs at the end. Main
// insurer 6 is the one the master data gives to branches 1 and 2, which leaves the agent code to
// decide between them.
QList<std::pair<QString, QVariant>> fullRow() {
    return {{"ktvszam", "KT555"},
            {"fobiztkod", 6},
            {"uzletkoto", "12"},
            {"modozatkod", "B2"},
            {"ajanlatszam", "AJ1"},
            {"rendszam", "ABC123"},
            {"szerzodoneve", "Új Holder"},
            {"evesdij", 60000.0},
            {"fizutem", "Havi"},
            {"fizmod", "Átutalás"},
            {"szerzkezdet", QDate(2026, 1, 15)},
            {"torlesoka", "díjnemfizetés"},
            {"szerzirszam", "10555"},
            {"szerzvaros", "Budapest"},
            {"szerzutca", "Fő u. 2"},
            {"szerzszuldat", QDate(1980, 5, 17)},
            {"szerzodotelefonszama", "1234"},
            {"mobilszam", "3070"},
            {"email", "h@x.hu"},
            {"bm", "A00"},
            {"alvazszam", "VIN1"},
            {"modozatneve", "passed over"}};
}

// Counts every Ugyfel row, whatever its torolt value, through the session's main connection, the
// same one the tests pass to the loader. Tests compare it before and after a load to see whether a
// client was stored.
int clientCount() {
    return munkamenet().fo().scalar(QStringLiteral("SELECT COUNT(*) FROM Ugyfel")).toInt();
}

}  // namespace

// The backend rows are global test data, so every test function runs once for each of them.
// Modules are registered once, before the first init opens a database.
class TestInForceRow : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase_data() { test::addBackendRows(); }
    void initTestCase() { test::registerContractModules(); }
    // Runs before each test function and each of its data rows. The inner call must finish first,
    // because inForceMasterData updates branches it has already stored; the database set back each
    // time also keeps modes 504 and 505 from being inserted twice.
    void init() { inForceMasterData(test::szerzodesMunkamenet()); }

    void conversions_data();
    void conversions();
    void rowFillsEditorAndCreatesHolder();
    void refusals();
    void insurerAndModeNotFound();
    void columnFailureStopsWithoutClient();
};

// Each text goes to both conversions, so a frequency word also states what the method conversion
// gives for a text it does not know, and the reverse. Unknown texts yield frequency row 1 and
// method row 0: "heti" gives 1 and 0, "Átutalás" gives 1 and 1.
void TestInForceRow::conversions_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("frequency");
    QTest::addColumn<int>("method");
    QTest::newRow("yearly") << "Éves" << 3 << 0;
    QTest::newRow("1") << "1" << 3 << 0;
    QTest::newRow("half") << "féléves" << 2 << 0;
    QTest::newRow("2") << "2" << 2 << 0;
    QTest::newRow("quarter") << "NEGYEDÉVES" << 1 << 0;
    QTest::newRow("monthly") << "Havi" << 0 << 0;
    QTest::newRow("12") << "12" << 0 << 0;
    QTest::newRow("weekly") << "heti" << 1 << 0;
    QTest::newRow("empty") << "" << 1 << 0;
    QTest::newRow("cheque") << "Csekk" << 1 << 0;
    QTest::newRow("transfer") << "Átutalás" << 1 << 1;
    QTest::newRow("debit") << "inkasszó" << 1 << 2;
    QTest::newRow("e") << "E" << 1 << 3;
    QTest::newRow("cash") << "készpénz" << 1 << 0;
}

void TestInForceRow::conversions() {
    QFETCH(QString, text);
    QFETCH(int, frequency);
    QFETCH(int, method);
    // The results are row positions in cmbFizUtem and cmbFizMod, the lists the loader sets from
    // them.
    QCOMPARE(allomanyFizetesiUtemSor(text), frequency);
    QCOMPARE(allomanyFizetesiModSor(text), method);
    // whole codes of a list each ended by ";"
    QVERIFY(kodListaTartalmaz(QStringLiteral("5;12;"), QStringLiteral("12")));
    QVERIFY(kodListaTartalmaz(QStringLiteral("12;5;"), QStringLiteral("12")));
    // "112;" contains the characters "12;", so a plain substring search would wrongly accept it.
    QVERIFY(!kodListaTartalmaz(QStringLiteral("112;"), QStringLiteral("12")));
    // The last code needs its closing ";" too. Mode 504 relies on this: its "C3;B2" must not match
    // B2.
    QVERIFY(!kodListaTartalmaz(QStringLiteral("5;12"), QStringLiteral("12")));
    QVERIFY(!kodListaTartalmaz(QString(), QStringLiteral("12")));
}

void TestInForceRow::rowFillsEditorAndCreatesHolder() {
    db::Connection& c = munkamenet().fo();
    inForceRow(c, fullRow());
    test::ScriptedPrompter prompter;
    const int before = clientCount();
    // The key expected for the new client, read before the load: the master data ends at 3, so
    // this gives 4.
    const int code = c.scalar(QStringLiteral("SELECT MAX(UGKOD) FROM Ugyfel")).toInt() + 1;
    // After the "al" prefix, "kt555" has to find the stored "KT555" in spite of the letter case.
    test::OfferRecorder r = recorder(QStringLiteral("alkt555"));
    // Differs from the row's agent code 12 on purpose, so the checks can tell that the contract's
    // and the new client's agent come from the picker.
    r.pickerChoice = 13;
    ajanlatMegmutat(c, r);
    QVERIFY2(prompter.requests().isEmpty(), qPrintable(prompter.lastText()));
    // the branch whose agent codes hold 12 whole, its mode whose codes hold B2 whole
    QCOMPARE(r.insurers, QStringList{QStringLiteral("Béta Biztosító")});
    QCOMPARE(r.modeFilterCode, 505);
    QCOMPARE(r.state.ImportModozatKod, 0);  // lifted by the end of load
    QCOMPARE(r.pickerShown, 1);
    QCOMPARE(r.agent.toInt(), 13);
    const QHash<QString, QString> fields{
        {"Ajánlatszám", "AJ1"},    {"Kötvényszám", "KT555"}, {"Rendszám", "ABC123"}, {"ÉvesDíj", "60000"},
        {"Kezdete", "2026.01.15"}, {"BMbesorolas", "A00"},   {"Alvázszám", "VIN1"}};
    // A field that was never filled yields an empty text and fails here, since no expected value
    // is empty.
    for (auto it = fields.cbegin(); it != fields.cend(); ++it) QCOMPARE(r.fields.value(it.key()), it.value());
    QCOMPARE(r.lists.value(QStringLiteral("cmbFizUtem")), 0);
    QCOMPARE(r.lists.value(QStringLiteral("cmbFizMod")), 1);
    // Position of "díjnemfizetés" in kReasons, counted from 0.
    QCOMPARE(r.lists.value(QStringLiteral("cmbTorlesOka")), 3);
    QCOMPARE(r.checkedNames, QStringList{QStringLiteral("Új Holder")});
    QCOMPARE(clientCount(), before + 1);
    // The new client becomes the holder first and then the insured, under the same key.
    QCOMPARE(r.partyOrder, (QStringList{QStringLiteral("Szerződő=%1").arg(code),
                                        QStringLiteral("Biztosított=%1").arg(code)}));
    const db::ResultSet u =
        c.query(QStringLiteral("SELECT UGNEV, UGISZAM, UGVAROS, UGUTCA, UGSZDAT, UGPRTEL, "
                               "UGRTEL, Email, UGUZKOT, UGROGZIT FROM Ugyfel WHERE UGKOD = ?"),
                {code});
    QCOMPARE(u.at(0, 0).toString(), QStringLiteral("Új Holder"));
    // The row's "10555" is stored as its first four characters.
    QCOMPARE(u.at(0, 1).toString(), QStringLiteral("1055"));
    QCOMPARE(u.at(0, 2).toString(), QStringLiteral("Budapest"));
    QCOMPARE(u.at(0, 3).toString(), QStringLiteral("Fő u. 2"));
    QCOMPARE(u.at(0, 4).toDate(), QDate(1980, 5, 17));
    QCOMPARE(u.at(0, 5).toString(), QStringLiteral("1234"));
    QCOMPARE(u.at(0, 6).toString(), QStringLiteral("3070"));
    QCOMPARE(u.at(0, 7).toString(), QStringLiteral("h@x.hu"));
    QCOMPARE(u.at(0, 8).toInt(), 13);
    // The signed-in user set by szerzodesBeallitasok.
    QCOMPARE(u.at(0, 9).toInt(), 77);

    // the same row again with the holder chosen among the existing clients: no client stored
    test::OfferRecorder again = recorder(QStringLiteral("alkt555"));
    again.pickerChoice = 12;
    // Client 2 answers the search for an existing holder; in the first load the queue was empty
    // and a client was created.
    again.existing.enqueue(2);
    ajanlatMegmutat(c, again);
    QCOMPARE(clientCount(), before + 1);
    QCOMPARE(again.parties.value(QStringLiteral("Szerződő")), 2);
    QCOMPARE(again.parties.value(QStringLiteral("Biztosított")), 2);
}

// The blocks share one database and build on each other: no row yet, then a row whose policy is
// already recorded, then the row alone with no agent picked.
void TestInForceRow::refusals() {
    db::Connection& c = munkamenet().fo();
    test::ScriptedPrompter prompter;
    const int before = clientCount();
    {
        test::OfferRecorder r = recorder(QStringLiteral("alkt555"));
        ajanlatMegmutat(c, r);
        QCOMPARE(prompter.lastText(),
                 QStringLiteral("A megadott kötvényszámú szerződés nem létezik az állomány táblában!"));
        QVERIFY(r.fields.isEmpty());
        QCOMPARE(r.pickerShown, 0);
    }
    inForceRow(c, fullRow());
    c.execute(QStringLiteral("INSERT INTO szerzek (KTVSZAM, SZERZEK_TIPUS) VALUES ('KT555', 0)"));
    {
        test::OfferRecorder r = recorder(QStringLiteral("alkt555"));
        ajanlatMegmutat(c, r);
        QCOMPARE(prompter.lastText(), QStringLiteral("A kért kötvényszámú szerződés már rögzítve van!"));
        QVERIFY(r.fields.isEmpty());
        // The recorded policy is refused before an insurer is chosen.
        QVERIFY(r.insurers.isEmpty());
    }
    // Without this the next block would stop at the same refusal and never reach the picker.
    c.execute(QStringLiteral("DELETE FROM szerzek WHERE KTVSZAM = 'KT555'"));
    {
        // the picker closed without a choice: the insurer stays chosen, nothing else, no client
        prompter.clear();
        test::OfferRecorder r = recorder(QStringLiteral("alkt555"));
        ajanlatMegmutat(c, r);
        QCOMPARE(prompter.texts(),
                 QStringList{QStringLiteral("Az üzletkötő kiválasztása nélkül a szerződés nem betölthető!")});
        QCOMPARE(r.insurers, QStringList{QStringLiteral("Béta Biztosító")});
        QVERIFY(r.fields.isEmpty());
        QCOMPARE(clientCount(), before);
    }
}

void TestInForceRow::insurerAndModeNotFound() {
    db::Connection& c = munkamenet().fo();
    test::ScriptedPrompter prompter;
    {
        // agent code 2 is held by no branch whole ("12;" and "112;" do not hold it)
        QList<std::pair<QString, QVariant>> row = fullRow();
        // "2" is the last character of both "12" and "112", so only whole-code matching leaves the
        // insurer unfound.
        row[2].second = QStringLiteral("2");
        inForceRow(c, row);
        test::OfferRecorder r = recorder(QStringLiteral("alkt555"));
        r.pickerChoice = 11;
        ajanlatMegmutat(c, r);
        QCOMPARE(prompter.requests().value(0).text,
                 QStringLiteral("Nem sikerült a megfelelő biztosítót kiválasztani!\n(Biztosító: 2)"));
        QCOMPARE(r.lists.value(QStringLiteral("BiztositoCB")), -1);
        // A missing insurer is reported, yet the remaining columns and the agent are still filled
        // in.
        QCOMPARE(r.fields.value(QStringLiteral("Kötvényszám")), QStringLiteral("KT555"));
        QCOMPARE(r.agent.toInt(), 11);
        // The next block stores KT555 again with another agent code and must find only that row.
        c.execute(QStringLiteral("DELETE FROM allomany"));
    }
    {
        // an empty agent code takes every branch of the main insurer; the first has no mode "B2"
        prompter.clear();
        QList<std::pair<QString, QVariant>> row = fullRow();
        row[2].second = QVariant();
        inForceRow(c, row);
        test::OfferRecorder r = recorder(QStringLiteral("alkt555"));
        r.pickerChoice = 11;
        ajanlatMegmutat(c, r);
        QCOMPARE(prompter.requests().value(0).text,
                 QStringLiteral("Nem sikerült a megfelelő módozatot kiválasztani a módozatok táblából. A "
                                "betöltés nem sikerült.\n(Módozat: B2 - Biztosító: )"));
        // Both branches of main insurer 6 are offered; branch 3 belongs to BNK and stays out.
        QCOMPARE(r.insurers,
                 (QStringList{QStringLiteral("Alfa Biztosító"), QStringLiteral("Béta Biztosító")}));
        QCOMPARE(r.modeFilterCode, 0);
        QCOMPARE(r.lists.value(QStringLiteral("ModozatC")), -1);
        QCOMPARE(r.fields.value(QStringLiteral("Ajánlatszám")), QStringLiteral("AJ1"));
    }
}

// A column that cannot be loaded must end the load with a message naming it and its value, before
// any client or party is set, and with AjanlatBetoltes back at 0.
void TestInForceRow::columnFailureStopsWithoutClient() {
    db::Connection& c = munkamenet().fo();
    test::ScriptedPrompter prompter;
    const int before = clientCount();
    struct Case {
        const char* column;
        QVariant value;
        QString shown;
        QStringList reasons;  // the rows of cmbTorlesOka
    };
    const QList<Case> cases{
        {"evesdij", QVariant(), QString(), kReasons},
        // a stored reason that the window's list does not show (its letter case differs)
        {"torlesoka",
         QStringLiteral("díjnemfizetés"),
         QStringLiteral("díjnemfizetés"),
         {QStringLiteral("Díjnemfizetés")}},
    };
    for (const Case& k : cases) {
        c.execute(QStringLiteral("DELETE FROM allomany"));
        QList<std::pair<QString, QVariant>> row = fullRow();
        // Bound by reference, so the assignment changes the row itself.
        for (auto& [n, v] : row)
            if (n == QLatin1String(k.column)) v = k.value;
        inForceRow(c, row);
        prompter.clear();
        test::OfferRecorder r = recorder(QStringLiteral("alkt555"));
        // Replaces the list that recorder() put under this key. In the second case the row is
        // unchanged and only this list makes the load fail.
        r.listTexts.insert(QStringLiteral("cmbTorlesOka"), k.reasons);
        // An agent is picked so that the load cannot end at the agent refusal instead.
        r.pickerChoice = 13;
        ajanlatMegmutat(c, r);
        QCOMPARE(prompter.lastText(),
                 QStringLiteral("A betöltés közben hiba lépett fel.\nA hibás mező neve: ") +
                     QLatin1String(k.column) + QStringLiteral(" a mezőben tárolt érték: ") + k.shown);
        QCOMPARE(clientCount(), before);
        QVERIFY(r.parties.isEmpty());
        QCOMPARE(r.state.AjanlatBetoltes, 0);
    }
    // a reason that D_TorlesOkok does not hold leaves the list without a choice
    c.execute(QStringLiteral("DELETE FROM allomany"));
    QList<std::pair<QString, QVariant>> row = fullRow();
    row[11].second = QStringLiteral("ismeretlen ok");
    inForceRow(c, row);
    test::OfferRecorder r = recorder(QStringLiteral("alkt555"));
    r.pickerChoice = 13;
    ajanlatMegmutat(c, r);
    QCOMPARE(r.lists.value(QStringLiteral("cmbTorlesOka")), -1);
    // An unknown reason does not stop the load. The failed cases stored nothing, so this client is
    // the only addition.
    QCOMPARE(clientCount(), before + 1);
}

// The class with Q_OBJECT is declared in this source file, so its moc output has to be included
// after it.
QTEST_MAIN(TestInForceRow)
#include "tst_inforcerow.moc"
