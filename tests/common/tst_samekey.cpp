// Keys and names are one whatever their letter case, accents kept; the installation key of the
// session likewise, blanks around it left out.
#include "common/rules/samekey.h"
#include "common/rules/session.h"

#include <QTest>

using namespace kelvora;

// Runs sameKey over pairs of spellings with the expected answer, then isInstallation over keys
// with blanks and capitals. The pairs come from keys_data, which Qt Test calls before keys and
// whose rows it hands over one by one. The installation test has no table, as it first writes a
// key into the shared session.
class TestSameKey : public QObject {
    Q_OBJECT
  private slots:
    void keys_data() {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<bool>("same");
        QTest::newRow("one spelling") << "brisel"
                                      << "brisel" << true;
        QTest::newRow("capital first") << "Brisel"
                                       << "brisel" << true;
        QTest::newRow("all capitals") << "BRISEL"
                                      << "Brisel" << true;
        QTest::newRow("broker name") << "KELVO"
                                     << "Kelvo" << true;
        QTest::newRow("accented capital") << "ÁRMIN"
                                          << "ármin" << true;
        QTest::newRow("accent counts") << "Ármin"
                                       << "Armin" << false;
        // ő and ö are two different letters, so folding the case of K and Ö still leaves the pair
        // unequal.
        QTest::newRow("long and short o") << "Kő"
                                          << "KÖ" << false;
        QTest::newRow("another key") << "brisel"
                                     << "brise" << false;
        QTest::newRow("both empty") << ""
                                    << "" << true;
    }
    void keys() {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(bool, same);
        QCOMPARE(sameKey(a, b), same);
        // The answer must not depend on which of the two is handed in first.
        QCOMPARE(sameKey(b, a), same);
    }

    // The key handed in is compared, blanks around it left out; the session's is not looked at.
    void installation() {
        // The session gets a key unlike Brisel on purpose: were it consulted, the XQJ checks for
        // Brisel and for the empty key would come out true.
        munkamenet().CegKulcs = QStringLiteral("xqj");
        QVERIFY(isInstallation(QStringLiteral(" Brisel "), QStringLiteral("brisel")));
        QVERIFY(isInstallation(QStringLiteral(" Brisel "), QStringLiteral("BRISEL")));
        QVERIFY(!isInstallation(QStringLiteral(" Brisel "), QStringLiteral("XQJ")));
        QVERIFY(isInstallation(QStringLiteral("xqj"), QStringLiteral("XQJ")));
        QVERIFY(!isInstallation(QString(), QStringLiteral("XQJ")));
    }
};

QTEST_GUILESS_MAIN(TestSameKey)
#include "tst_samekey.moc"
