// The financier register "Finanszírozó cégek karbantartása", kept from the keyboard on its list,
// on both backends.
#include "common/rules/changedrecord.h"
#include "common/rules/prompt.h"
#include "common/rules/session.h"
#include "common/widgets/grid.h"
#include "common/widgets/windowregistry.h"
#include "db/dberror.h"
#include "db/procedures.h"
#include "db/rowversion.h"
#include "masterdata/financierschema.h"
#include "masterdata/financierwindow.h"
#include "masterdatafixture.h"
#include "scriptedprompter.h"
#include "testdb.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

using namespace kelvora;
using namespace kelvora::masterdata;

namespace {
using test::conn;

// Counts in the database rather than in the window's list, so a test sees what was really stored.
int darab() {
    return conn().scalar(QStringLiteral("SELECT COUNT(*) FROM Finanszirozok")).toInt();
}

// Stores a financier through the procedure, past any window. A window that is already open is not
// told, which is why the tests call this before they create the window that should list it.
void felvesz(const QString& nev, const QString& cim) {
    db::Procedures::call(conn(), QStringLiteral("FinanszRögz"), {nev, cim});
}

// Looks the key up by name, so the tests using it keep their names unique.
qint32 azonositoja(const QString& nev) {
    return conn().scalar(QStringLiteral("SELECT ID FROM Finanszirozok WHERE FinNeve = ?"), {nev}).toInt();
}

// Sends the key to the table inside the list, the widget that has the keyboard in real use.
void billentyu(FinanszRogz& w, Qt::Key key) {
    QTest::keyClick(w.Lista->table(), key);
}
}  // namespace

// The tests call rogzit() and megsem() directly for saving and abandoning, and send Insert, Return
// and Delete as real key presses. Each one starts with a new database and session from init.
class TestFinancierRegister : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase_data() { test::addBackendRows(); }
    void initTestCase() { test::masterdataRegisztral(); }
    // The session is reset before the database is set up, so nothing left from an earlier test is
    // carried into the new one.
    void init() {
        resetMunkamenet();
        // the tests bring their own main insurers in place of the catalogue a new database starts with
        test::frissAdatbazisFoBiztositokNelkul();
    }
    // failingSaveLeavesNothing replaces a procedure in the shared registry. Registering again here
    // restores it for later tests, and Qt Test runs cleanup even when a test has failed.
    void cleanup() {
        registerFinancierProcedures();
        resetMunkamenet();
    }

    // Another workstation changes the financier while the window changes its address: its name
    // (a field the window stores) refuses the save, and Yes reads the financier as stored keeping
    // the typed address, and both end stored; a statement that moved the version over no stored
    // column refuses nothing.
    void changedMeanwhile_data() {
        // A piece of the SET clause, put into the other workstation's UPDATE; the version bump is
        // added to it in either case.
        QTest::addColumn<QString>("meanwhile");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<QString>("name");  // stored in the end
        QTest::newRow("the name") << "FinNeve = 'Béta Lízing'" << true << "Béta Lízing";
        // Setting ID to itself alters no value, so only the version moves. The save must then
        // compare the stored columns and go through without a question.
        QTest::newRow("the version alone") << "ID = ID" << false << "Alfa Lízing";
    }
    void changedMeanwhile() {
        QFETCH(QString, meanwhile);
        QFETCH(bool, asked);
        QFETCH(QString, name);
        test::ScriptedPrompter p;
        felvesz(QStringLiteral("Alfa Lízing"), QStringLiteral("Pécs"));
        FinanszRogz w;
        // Row 0 is the heading, so the only financier is in row 1.
        w.Lista->setRow(1);
        billentyu(w, Qt::Key_Return);
        w.BCíme->setText(QStringLiteral("Szeged"));
        {
            // A second connection with the same connection text plays the other workstation. Its
            // block ends before the window saves, so it is no longer open then.
            db::Connection masik;
            masik.open(conn().connectionText());
            // The UPDATE needs no WHERE because the table holds a single financier.
            masik.execute(
                QStringLiteral("UPDATE Finanszirozok SET %1, %2").arg(meanwhile, db::rowVersionBump()));
        }
        // The answer has to be queued before rogzit(), since the question is asked inside that
        // call.
        if (asked) p.answer(Answer::Yes);
        w.rogzit();
        QCOMPARE(p.requests().size(), asked ? 1 : 0);
        if (asked) {
            // The question uses the name the window had read, "Alfa Lízing", although the stored
            // name is already "Béta Lízing".
            QCOMPARE(p.lastText(), reloadKeepingEditsQuestion(QStringLiteral("„Alfa Lízing” finanszírozó")));
        }
        // read again with the typed address kept, stored by that store
        QVERIFY(!w.Bevitel->isVisibleTo(&w));
        QCOMPARE(darab(), 1);
        // The two changes are merged: the name comes from the other workstation and the address
        // "Szeged" from the window.
        QCOMPARE(conn().scalar(QStringLiteral("SELECT FinNeve FROM Finanszirozok")).toString(), name);
        QCOMPARE(conn().scalar(QStringLiteral("SELECT FinCime FROM Finanszirozok")).toString(),
                 QStringLiteral("Szeged"));
    }

    void registered() {
        QVERIFY(WindowRegistry::has(QStringLiteral("FinanszRögz")));
        // The counts fix the calling convention: felvesz passes exactly two values, and a call
        // with another number of them would no longer match.
        QCOMPARE(db::Procedures::parameters(QStringLiteral("FinanszRögz")).size(), 2);
        QCOMPARE(db::Procedures::parameters(QStringLiteral("FinanszMódosítás")).size(), 3);
    }

    void emptyList() {
        test::ScriptedPrompter p;
        FinanszRogz w;
        QCOMPARE(w.windowTitle(), QStringLiteral("Finanszírozó cégek karbantartása"));
        QCOMPARE(w.Lista->rows(), 2);  // the heading row and one empty row
        QCOMPARE(w.Lista->textMatrix(0, 0), QStringLiteral("Finanszírozó cég neve"));
        // isVisibleTo(&w) tells whether the panel would be visible if the window were, so the
        // check works without showing the window.
        QVERIFY(!w.Bevitel->isVisibleTo(&w));
        // The empty row is no financier: Return must not open the entry fields and Delete must not
        // ask anything.
        billentyu(w, Qt::Key_Return);
        billentyu(w, Qt::Key_Delete);
        QVERIFY(!w.Bevitel->isVisibleTo(&w));
        QVERIFY(p.requests().isEmpty());
    }

    void recordChangeDelete() {
        test::ScriptedPrompter p;
        FinanszRogz w;
        // Insert: a new financier; texts stored exactly as typed.
        billentyu(w, Qt::Key_Insert);
        QVERIFY(w.Bevitel->isVisibleTo(&w));
        // The list is locked while the entry fields are open, so the selection cannot change under
        // an unfinished entry.
        QVERIFY(!w.Lista->isEnabled());
        // The apostrophe would break a statement put together from text, and the outer blanks
        // would be lost by trimming. Both have to come back unchanged.
        const QString nev = QStringLiteral(" O'Neill Lízing Kft. ");
        const QString cim = QStringLiteral("Győr, Ősz utca 1.  ");
        w.BNeve->setText(nev);
        w.BCíme->setText(cim);
        w.rogzit();
        QCOMPARE(darab(), 1);
        QCOMPARE(conn()
                     .scalar(QStringLiteral("SELECT FinCime FROM Finanszirozok WHERE FinNeve = ?"), {nev})
                     .toString(),
                 cim);
        QVERIFY(!w.Bevitel->isVisibleTo(&w));
        QVERIFY(w.Lista->isEnabled());
        QVERIFY(w.BNeve->text().isEmpty());
        // Still two rows, as in the empty list, but the new financier has taken the place of the
        // empty one.
        QCOMPARE(w.Lista->rows(), 2);
        QCOMPARE(w.Lista->textMatrix(1, 0), nev);
        QCOMPARE(w.Lista->textMatrix(1, 1), cim);
        // Column 2 carries the ID, which ties a list row to its record.
        QCOMPARE(w.Lista->textMatrix(1, 2), QString::number(azonositoja(nev)));

        // A second one, listed by name (the leading blank sorts first).
        felvesz(QStringLiteral("Alfa Hitel Zrt."), QStringLiteral("Pécs"));
        // A new window is opened because felvesz wrote past the first one; its list is read afresh
        // and has the heading plus two financiers.
        FinanszRogz w2;
        QCOMPARE(w2.Lista->rows(), 3);
        QCOMPARE(w2.Lista->textMatrix(1, 0), nev);
        QCOMPARE(w2.Lista->textMatrix(2, 0), QStringLiteral("Alfa Hitel Zrt."));

        // Enter: change the selected financier.
        w2.Lista->setRow(1);
        billentyu(w2, Qt::Key_Return);
        QCOMPARE(w2.BNeve->text(), nev);
        // modositott() gives the ID of the financier being changed, so the save updates that
        // record: the count stays 2 and the address is kept.
        QCOMPARE(w2.modositott(), azonositoja(nev));
        w2.BNeve->setText(QStringLiteral("Béta Lízing"));
        w2.rogzit();
        QCOMPARE(darab(), 2);
        QCOMPARE(conn()
                     .scalar(QStringLiteral("SELECT FinCime FROM Finanszirozok WHERE FinNeve = ?"),
                             {QStringLiteral("Béta Lízing")})
                     .toString(),
                 cim);

        // Delete: asks first.
        w2.Lista->setRow(1);
        // After the rename, "Alfa Hitel Zrt." sorts before "Béta Lízing" and has moved up to row
        // 1, so it is the one the question names. No must leave both records in place.
        p.answer(Answer::No);
        billentyu(w2, Qt::Key_Delete);
        QCOMPARE(p.lastText(), QStringLiteral("Valóban törölni kell a Alfa Hitel Zrt.-t?"));
        QCOMPARE(darab(), 2);
        p.answer(Answer::Yes);
        billentyu(w2, Qt::Key_Delete);
        QCOMPARE(darab(), 1);
        QCOMPARE(w2.Lista->rows(), 2);
        QCOMPARE(w2.Lista->textMatrix(1, 0), QStringLiteral("Béta Lízing"));
    }

    void abandonedChangeSavedAsNew() {
        test::ScriptedPrompter p;
        felvesz(QStringLiteral("Alfa"), QStringLiteral("Pécs"));
        FinanszRogz w;
        // Return is pressed without choosing a row first, so this also relies on a new window
        // starting on its first financier.
        billentyu(w, Qt::Key_Return);
        w.BNeve->setText(QStringLiteral("Alfa 2"));
        w.megsem();
        QVERIFY(!w.Bevitel->isVisibleTo(&w));
        QVERIFY(w.Lista->isEnabled());
        billentyu(w, Qt::Key_Insert);  // the abandoned values stay in the fields
        QCOMPARE(w.BNeve->text(), QStringLiteral("Alfa 2"));
        // 0 means that no record is being changed. If the ID of "Alfa" were still held after
        // megsem(), the save would overwrite it instead of adding a second financier.
        QCOMPARE(w.modositott(), 0);
        w.rogzit();
        QCOMPARE(darab(), 2);
        // "Pécs" was never typed here: it was loaded for the abandoned change and stayed in the
        // address field.
        QCOMPARE(conn()
                     .scalar(QStringLiteral("SELECT FinCime FROM Finanszirozok WHERE FinNeve = 'Alfa 2'"))
                     .toString(),
                 QStringLiteral("Pécs"));
    }

    void emptyNameIsStored() {
        test::ScriptedPrompter p;
        FinanszRogz w;
        // Nothing is typed before saving, and the record is stored without a message; the window
        // does not require a name.
        billentyu(w, Qt::Key_Insert);
        w.rogzit();
        QVERIFY(p.requests().isEmpty());
        QCOMPARE(darab(), 1);
        QCOMPARE(conn().scalar(QStringLiteral("SELECT FinNeve FROM Finanszirozok")).toString(), QString());
    }

    void failingSaveLeavesNothing() {
        test::ScriptedPrompter p;
        // Replaces the procedure under the same name and parameters, so the window calls it as
        // usual.
        db::Procedures::define(QStringLiteral("FinanszRögz"), db::Procedures::parameters("FinanszRögz"),
                               [](db::Connection& c, QVariantList& a) -> db::ResultSet {
                                   // The row is inserted before the error is thrown. The count of
                                   // 0 further down therefore shows that the insert was rolled
                                   // back, not that it never ran.
                                   c.execute(QStringLiteral("INSERT INTO Finanszirozok (FinNeve) VALUES (?)"),
                                             {a[0]});
                                   throw db::DbError(QStringLiteral("a szerver nem válaszol"));
                               });
        FinanszRogz w;
        billentyu(w, Qt::Key_Insert);
        w.BNeve->setText(QStringLiteral("Félkész"));
        w.rogzit();
        QCOMPARE(p.requests().size(), 1);
        QVERIFY(p.lastText().contains(QStringLiteral("A hiba leírása: a szerver nem válaszol")));
        QCOMPARE(darab(), 0);
        // After the failure the entry stays open with its text, so the user can try again without
        // typing it anew.
        QVERIFY(w.Bevitel->isVisibleTo(&w));
        QCOMPARE(w.BNeve->text(), QStringLiteral("Félkész"));
    }
};

QTEST_MAIN(TestFinancierRegister)
#include "tst_financierregister.moc"
