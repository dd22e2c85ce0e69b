// What a clerk typed survives a refused store that is read again: of each stored field, hers where
// only she changed it, the stored one where only the other workstation did (or both alike), and a
// choice where both changed it differently; the choice dialog shows both values of each such
// field, starts at hers, and gives what was ticked, whichever way it is closed.
#include "common/rules/keptedits.h"
#include "common/widgets/keptvaluesdialog.h"
#include "common/widgets/modal.h"

#include <QApplication>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using namespace kelvora;

class TestKeptEdits : public QObject {
    Q_OBJECT

  private slots:
    void threeWay_data() {
        QTest::addColumn<QVariant>("base");
        QTest::addColumn<QVariant>("mine");
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QString>("outcome");  // "stored", "mine" (kept), "clash"
        QTest::newRow("nobody changed it") << QVariant("a") << QVariant("a") << QVariant("a") << "stored";
        QTest::newRow("only the other") << QVariant("a") << QVariant("a") << QVariant("b") << "stored";
        QTest::newRow("only hers") << QVariant("a") << QVariant("c") << QVariant("a") << "mine";
        QTest::newRow("both to one value") << QVariant("a") << QVariant("b") << QVariant("b") << "stored";
        QTest::newRow("both, differently") << QVariant("a") << QVariant("c") << QVariant("b") << "clash";
        QTest::newRow("hers emptied") << QVariant("a") << QVariant("") << QVariant("a") << "mine";
        QTest::newRow("null and empty are one") << QVariant() << QVariant("") << QVariant("x") << "stored";
        QTest::newRow("a number and its text are one")
            << QVariant(2) << QVariant("2") << QVariant(3) << "stored";
        QTest::newRow("a combo's position") << QVariant(1) << QVariant(3) << QVariant(1) << "mine";
        QTest::newRow("emptied by her, changed by the other")
            << QVariant("a") << QVariant("") << QVariant("b") << "clash";
    }
    void threeWay() {
        QFETCH(QVariant, base);
        QFETCH(QVariant, mine);
        QFETCH(QVariant, stored);
        QFETCH(QString, outcome);
        const KeptEdits k = keepTypedEdits({"f"}, {{"f", base}}, {{"f", mine}}, {{"f", stored}});
        QCOMPARE(k.kept.contains("f"), outcome == "mine");
        QCOMPARE(k.clashes.size(), outcome == "clash" ? 1 : 0);
        if (outcome == "mine") QCOMPARE(k.kept.value("f"), mine);
        if (outcome == "clash") {
            QCOMPARE(k.clashes[0].mine, mine);
            QCOMPARE(k.clashes[0].stored, stored);
        }
    }

    // Several fields at once: the clashes in the order of the keys, the choice per clash.
    void choiceDecidesEachClash() {
        const EditValues base{{"a", "1"}, {"b", "1"}, {"c", "1"}, {"d", "1"}};
        const EditValues mine{{"a", "2"}, {"b", "2"}, {"c", "2"}, {"d", "1"}};
        const EditValues stored{{"a", "1"}, {"b", "3"}, {"c", "3"}, {"d", "3"}};
        const KeptEdits k = keepTypedEdits({"d", "c", "b", "a", "e"}, base, mine, stored);
        QCOMPARE(k.kept, (EditValues{{"a", "2"}}));
        QCOMPARE(k.clashes.size(), 2);
        QCOMPARE(k.clashes[0].key, QString("c"));
        QCOMPARE(k.clashes[1].key, QString("b"));
        QCOMPARE(valuesToKeep(k, {false, true}), (EditValues{{"a", "2"}, {"b", "2"}}));
        QCOMPARE(valuesToKeep(k, {true, false}), (EditValues{{"a", "2"}, {"c", "2"}}));
        // no choice given: hers throughout
        QCOMPARE(valuesToKeep(k, {}), (EditValues{{"a", "2"}, {"b", "2"}, {"c", "2"}}));
        QVERIFY(keepTypedEdits({"d"}, base, mine, stored).isEmpty());
    }

    void dialogShowsBothValues_data() {
        QTest::addColumn<QString>("close");
        QTest::newRow("Rendben") << "ok";
        QTest::newRow("Enter") << "enter";
        QTest::newRow("closed") << "reject";
    }
    void dialogShowsBothValues() {
        QFETCH(QString, close);
        const QVector<KeptValueRow> rows{{"Éves díj", "150000", "140000"}, {"Rendszám", "", "ABC-123"}};
        QStringList seen;
        setModalHandler([&](QDialog& d) {
            auto& k = dynamic_cast<KeptValuesDialog&>(d);
            QCOMPARE(k.windowTitle(), QString("Szerződés módosítás"));
            for (int i = 0; i < 2; ++i) {
                seen << k.mineButton(i)->text() << k.storedButton(i)->text();
                QVERIFY(k.mineButton(i)->isChecked());
                QVERIFY(!k.storedButton(i)->isChecked());
            }
            k.show();
            QTest::mouseClick(k.findChild<QRadioButton*>("stored1"), Qt::LeftButton);
            QVERIFY(!k.mineButton(1)->isChecked());
            if (close == "ok")
                QTest::mouseClick(k.findChild<QPushButton*>("OKButton"), Qt::LeftButton);
            else if (close == "enter")
                QTest::keyClick(&k, Qt::Key_Return);
            else
                k.reject();
            QVERIFY(!k.isVisible());
        });
        const QVector<bool> choice = chooseKeptValues(rows, "Szerződés módosítás");
        setModalHandler(nullptr);
        QCOMPARE(seen, (QStringList{"150000", "140000", "(üres)", "ABC-123"}));
        QCOMPARE(choice, (QVector<bool>{true, false}));
        // nothing to choose: nothing shown
        bool shown = false;
        setModalHandler([&](QDialog&) { shown = true; });
        QVERIFY(chooseKeptValues({}, "x").isEmpty());
        setModalHandler(nullptr);
        QVERIFY(!shown);
    }
};

QTEST_MAIN(TestKeptEdits)
#include "tst_keptedits.moc"
