// The statement panel of the bank and refund windows: which statement its typing stores, its
// fields' captions and their locking, without a database.
#include "common/widgets/formbuilder.h"
#include "payments/bank/statementpanel.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace tst_statementpanel {

using namespace kelvora;
using namespace kelvora::payments;

class TestStatementPanel : public QObject {
    Q_OBJECT
  private slots:
    // The key that "Rögzít" stores under: the shown statement, unless a new one is being entered
    // or none is shown.
    void storedKey_data() {
        QTest::addColumn<QString>("steps");  // n: beginNew, c: beginChange, e: endEntry
        QTest::addColumn<qint64>("shown");
        QTest::addColumn<qint64>("key");
        QTest::newRow("shown statement") << "" << qint64(7) << qint64(7);
        QTest::newRow("none shown") << "" << qint64(-1) << qint64(0);
        QTest::newRow("new") << "n" << qint64(7) << qint64(0);
        QTest::newRow("new given up") << "ne" << qint64(7) << qint64(7);
        QTest::newRow("new, then a change") << "nc" << qint64(7) << qint64(7);
        QTest::newRow("change, then new") << "cn" << qint64(7) << qint64(0);
    }
    void storedKey() {
        QFETCH(QString, steps);
        QFETCH(qint64, shown);
        QFETCH(qint64, key);
        StatementPanel panel(false);
        for (const QChar s : steps) {
            if (s == QLatin1Char('n')) panel.beginNew();
            if (s == QLatin1Char('c')) panel.beginChange();
            if (s == QLatin1Char('e')) panel.endEntry();
        }
        const StatementEntry e = panel.entry(shown, 3).record;
        QCOMPARE(e.key, key);
        QCOMPARE(e.account, qint64(3));
    }

    // A new statement starts from empty, open fields; what is typed is what is stored.
    void newStatementTyped() {
        StatementPanel panel(true);
        panel.showStatement(
            {QStringLiteral("K1"), QStringLiteral("2021.03.01"), QStringLiteral("0"), QStringLiteral("100")});
        panel.setEditable(false);
        QVERIFY(!panel.isEditable());
        panel.beginNew();
        QVERIFY(panel.isEditable());
        QCOMPARE(panel.form().value(QStringLiteral("TxtKivonat")).toString(), QString());
        QCOMPARE(panel.form().value(QStringLiteral("TxtZáró")).toString(), QString());
        panel.form().setValue(QStringLiteral("TxtKivonat"), QStringLiteral("K2"));
        panel.form().setValue(QStringLiteral("TxtKDátum"), QStringLiteral("2021.03.05"));
        panel.form().setValue(QStringLiteral("TxtNyitó"), QStringLiteral("100"));
        panel.form().setValue(QStringLiteral("TxtZáró"), QStringLiteral("500"));
        const StatementEntry e = panel.entry(7, 1).record;
        QCOMPARE(e.number, QStringLiteral("K2"));
        QCOMPARE(e.date, QStringLiteral("2021.03.05"));
        QCOMPARE(e.opening, QStringLiteral("100"));
        QCOMPARE(e.closing, QStringLiteral("500"));
        QCOMPARE(e.key, qint64(0));
        // fewer texts than fields: the rest are emptied
        panel.showStatement({QStringLiteral("K3")});
        QCOMPARE(panel.form().value(QStringLiteral("TxtKivonat")).toString(), QStringLiteral("K3"));
        QCOMPARE(panel.form().value(QStringLiteral("TxtNyitó")).toString(), QString());
    }

    // The captions with or without their colon, and the five commands.
    void captionsAndCommands() {
        for (const bool plain : {false, true}) {
            StatementPanel panel(plain);
            QCOMPARE(panel.form().caption(QStringLiteral("TxtKivonat"))->text(),
                     plain ? QStringLiteral("Kivonat szám") : QStringLiteral("Kivonat szám:"));
            QCOMPARE(panel.form().caption(QStringLiteral("TxtZáró"))->text(),
                     plain ? QStringLiteral("Záró") : QStringLiteral("Záró:"));
            QStringList captions;
            for (int i = 10; i <= 14; ++i) captions << panel.button(i)->text();
            QCOMPARE(captions,
                     (QStringList{QStringLiteral("Új"), QStringLiteral("Módosít"), QStringLiteral("Törlés"),
                                  QStringLiteral("Mégsem"), QStringLiteral("Rögzít")}));
            QVERIFY(!panel.button(9));
            QVERIFY(!panel.button(15));
        }
    }

    // Each command button runs the command handed for it and only that; a button outside the
    // panel runs nothing, and a command not handed is skipped.
    void commandsByButton() {
        StatementPanel panel(false);
        QStringList ran;
        const auto note = [&ran](const char* name) {
            return [&ran, name] { ran << QString::fromLatin1(name); };
        };
        panel.bindCommands({.create = note("create"),
                            .change = note("change"),
                            .remove = note("remove"),
                            .cancel = note("cancel"),
                            .store = note("store")});
        for (int i = 14; i >= 9; --i) QCOMPARE(panel.run(i), StatementPanel::isCommand(i));
        QVERIFY(!panel.run(15));
        QCOMPARE(ran,
                 (QStringList{QStringLiteral("store"), QStringLiteral("cancel"), QStringLiteral("remove"),
                              QStringLiteral("change"), QStringLiteral("create")}));
        panel.bindCommands({.store = note("store")});
        ran.clear();
        QVERIFY(panel.run(10));
        QVERIFY(panel.run(14));
        QCOMPARE(ran, QStringList{QStringLiteral("store")});
    }
};

}  // namespace tst_statementpanel

QTEST_MAIN(tst_statementpanel::TestStatementPanel)
#include "tst_statementpanel.moc"
