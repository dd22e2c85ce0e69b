// The agent-share grid of a client: add, change, remove and restore with the 100 % rule.

#include "clients/agentgrid.h"
#include "scriptedprompter.h"

#include <QTest>

using namespace kelvora;
using namespace kelvora::clients;

namespace {
// Expected when an add would push the total over 100. A refused change or restore is expected to
// show the differently worded text below, so comparing texts also shows which check refused.
const QString kHozzaadUzenet = QStringLiteral("A jutalék %-ok összesenje nem lehet 100-nál nagyobb!");
const QString kModositUzenet = QStringLiteral("A jutalék %-ok összesenje nem lehet nagyobb mint 100!");

// Two stored rows: agent 1 "Első" 60 and agent 2 "Második" 30 (total 90).
UzletkotoRacs ketSor() {
    // betoltott enters rows as already stored, so they start in state "Élő", while hozzaad gives
    // "Új". The difference matters on removal: a stored row stays in the grid marked "Törölt", an
    // added one disappears.
    UzletkotoRacs r;
    r.betoltott(QStringLiteral("Első"), QStringLiteral("1"), 60);
    r.betoltott(QStringLiteral("Második"), QStringLiteral("2"), 30);
    return r;
}

// Flattens each row to "code:share:state", for example "1:60:Élő", so a single comparison covers
// row order, share text and state together.
QStringList allapotok(const UzletkotoRacs& r) {
    QStringList out;
    for (const UzletkotoSor& s : r.sorok())
        out << s.kod + QLatin1Char(':') + s.resz + QLatin1Char(':') + s.allapot;
    return out;
}
}  // namespace

// Qt Test pairs each slot with the _data slot of the same name and runs it once per data row, so
// renaming one means renaming the other.
class TestAgentGrid : public QObject {
    Q_OBJECT

  private slots:
    void operations_data();
    void operations();
    void restore_data();
    void restore();
    void addNeedsAnAgentOnce();
};

void TestAgentGrid::operations_data() {
    QTest::addColumn<QString>("muvelet");  // h add, m change, t remove
    QTest::addColumn<QString>("kod");
    QTest::addColumn<QString>("resz");
    QTest::addColumn<QStringList>("utana");
    QTest::addColumn<double>("osszes");
    QTest::addColumn<QString>("uzenet");

    const QStringList eredeti{QStringLiteral("1:60:Élő"), QStringLiteral("2:30:Élő")};
    // 90 + 20 = 110 is over the limit, so the rows and the total must stay as they were.
    QTest::newRow("add 20 over 100") << "h"
                                     << "3"
                                     << "20" << eredeti << 90.0 << kHozzaadUzenet;
    // 90 + 10 is exactly 100, which is still accepted: the limit is inclusive.
    QTest::newRow("add 10 reaches 100")
        << "h"
        << "3"
        << "10" << (eredeti + QStringList{QStringLiteral("3:10:Új")}) << 100.0 << QString();
    // The share is kept as the typed text and only counts as 0 in the total, so the row shows
    // "abc" while the sum stays 90.
    QTest::newRow("add abc counts 0")
        << "h"
        << "3"
        << "abc" << (eredeti + QStringList{QStringLiteral("3:abc:Új")}) << 90.0 << QString();
    // The old share leaves the sum before the new one is checked: 90 - 60 + 70 = 100 passes, while
    // 71 in the next row gives 101 and is refused.
    QTest::newRow("change 60 to 70") << "m"
                                     << "1"
                                     << "70"
                                     << QStringList{QStringLiteral("1:70:Módosítva"),
                                                    QStringLiteral("2:30:Élő")}
                                     << 100.0 << QString();
    QTest::newRow("change 60 to 71 refused") << "m"
                                             << "1"
                                             << "71" << eredeti << 90.0 << kModositUzenet;
    // The removed row keeps its share text "30", but no longer counts: 90 - 30 = 60.
    QTest::newRow("remove a stored row")
        << "t"
        << "2"
        << "" << QStringList{QStringLiteral("1:60:Élő"), QStringLiteral("2:30:Törölt")} << 60.0 << QString();
    // An unknown code is ignored silently: no row is created and no message appears.
    QTest::newRow("change an agent without a row") << "m"
                                                   << "9"
                                                   << "10" << eredeti << 90.0 << QString();
    QTest::newRow("remove an agent without a row") << "t"
                                                   << "9"
                                                   << "" << eredeti << 90.0 << QString();
}

void TestAgentGrid::operations() {
    QFETCH(QString, muvelet);
    QFETCH(QString, kod);
    QFETCH(QString, resz);
    QFETCH(QStringList, utana);
    QFETCH(double, osszes);
    QFETCH(QString, uzenet);
    test::ScriptedPrompter prompts;
    UzletkotoRacs r = ketSor();
    // This name differs from the loaded ones ("Ügynök 1" against "Első"), so changes and removals
    // succeed only if the row is found by its code.
    const QString nev = QStringLiteral("Ügynök %1").arg(kod);
    if (muvelet == QLatin1String("h")) r.hozzaad(nev, kod, resz);
    if (muvelet == QLatin1String("m")) r.modosit(nev, kod, resz);
    if (muvelet == QLatin1String("t")) r.torol(nev, kod);
    QCOMPARE(allapotok(r), utana);
    QCOMPARE(r.OsszSzazalek, osszes);
    // An empty uzenet means that no prompt at all may appear, not that the text goes unchecked.
    QCOMPARE(prompts.texts(), uzenet.isEmpty() ? QStringList() : QStringList{uzenet});
}

// Each case starts at 70, after the 30 of agent 2 was removed. The question comes before the limit
// check: 70 + 40 = 110 is refused only after a yes, hence two texts, and a no ends with the
// question alone.
void TestAgentGrid::restore_data() {
    QTest::addColumn<QString>("resz");
    QTest::addColumn<bool>("igen");
    QTest::addColumn<QString>("allapot");
    QTest::addColumn<double>("osszes");
    QTest::addColumn<QStringList>("uzenetek");
    const QString kerdes = QStringLiteral("Visszaállítja élőre ezt a tételt?");
    QTest::newRow("restore 30 into 70") << "30" << true << "Módosítva" << 100.0 << QStringList{kerdes};
    QTest::newRow("restore 40 refused")
        << "40" << true << "Törölt" << 70.0 << QStringList{kerdes, kModositUzenet};
    QTest::newRow("answered no") << "30" << false << "Törölt" << 70.0 << QStringList{kerdes};
}

void TestAgentGrid::restore() {
    QFETCH(QString, resz);
    QFETCH(bool, igen);
    QFETCH(QString, allapot);
    QFETCH(double, osszes);
    QFETCH(QStringList, uzenetek);
    UzletkotoRacs r;
    r.betoltott(QStringLiteral("Első"), QStringLiteral("1"), 40);
    r.betoltott(QStringLiteral("Második"), QStringLiteral("2"), 30);
    r.hozzaad(QStringLiteral("Harmadik"), QStringLiteral("3"), QStringLiteral("30"));
    test::ScriptedPrompter prompts;
    r.torol(QString(), QStringLiteral("2"));
    QCOMPARE(r.OsszSzazalek, 70.0);
    r.torol(QString(), QStringLiteral("2"));  // removing again changes nothing
    QCOMPARE(r.OsszSzazalek, 70.0);
    // The answer has to be queued before modosit, because changing a "Törölt" row asks the
    // question during the call.
    prompts.answer(igen ? Answer::Yes : Answer::No);
    r.modosit(QStringLiteral("Második"), QStringLiteral("2"), resz);
    QCOMPARE(r.sorok().at(1).allapot, allapot);
    QCOMPARE(r.OsszSzazalek, osszes);
    QCOMPARE(prompts.texts(), uzenetek);

    // An added row leaves the grid when removed; a changed added row stays "Új".
    r.modosit(QStringLiteral("Harmadik"), QStringLiteral("3"), QStringLiteral("20"));
    // Going from 30 to 20 lowers the total in every data row, so the limit cannot refuse this
    // change.
    QCOMPARE(r.sorok().at(2).allapot, kUj);
    r.torol(QString(), QStringLiteral("3"));
    // The two loaded rows remain, even where agent 2 is still "Törölt"; only the added row is
    // gone.
    QCOMPARE(r.sorok().size(), 2);
}

// Both adds would fit the limit (90 + 5 = 95), so the refusals come from the empty code and from
// the code already listed, the latter despite a different name.
void TestAgentGrid::addNeedsAnAgentOnce() {
    test::ScriptedPrompter prompts;
    UzletkotoRacs r = ketSor();
    r.hozzaad(QStringLiteral("Valaki"), QString(), QStringLiteral("5"));
    r.hozzaad(QStringLiteral("Első dr."), QStringLiteral("1"), QStringLiteral("5"));
    QCOMPARE(r.sorok().size(), 2);
    QCOMPARE(r.OsszSzazalek, 90.0);
    QCOMPARE(prompts.texts(), (QStringList{QStringLiteral("Először ki kell választani az üzletkötőt!"),
                                           QStringLiteral("Ez az üzletkötő már szerepel a listában!")}));
    // A loaded row carries the bare name; the agent is found by code all the same.
    QCOMPARE(r.keres(QStringLiteral("Első dr."), QStringLiteral("1")), 0);
    // With an empty code the search falls back to the name.
    QCOMPARE(r.keres(QStringLiteral("Második"), QString()), 1);
    QCOMPARE(r.elsoUzletkotoKod(), QStringLiteral("1"));
    r.torol(QString(), QStringLiteral("1"));
    // The first agent is taken from rows not removed, so taking out agent 1 moves the result on to
    // agent 2.
    QCOMPARE(r.elsoUzletkotoKod(), QStringLiteral("2"));
}

QTEST_MAIN(TestAgentGrid)
#include "tst_agentgrid.moc"
