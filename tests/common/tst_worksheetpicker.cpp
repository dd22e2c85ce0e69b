// The worksheet picker and the e-mail recipient dialog, driven through the modal handler.
#include "common/rules/session.h"
#include "common/widgets/emailrecipient.h"
#include "common/widgets/emailrecipientfields.h"
#include "common/widgets/modal.h"
#include "common/widgets/worksheetpicker.h"
#include "common/widgets/worksheetpickerfields.h"
#include "db/coreschema.h"
#include "fieldtablecheck.h"
#include "testdb.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

using namespace kelvora;

// Builds the two dialogs directly or through their caller and reads the outcome from where they
// leave it: the picker in the session's KivalasztottFajl, the recipient dialog in the EmailAtadas
// it was given. Init resets the session before a test runs, so a hand-over text has to be set
// inside the test.
class TstWorksheetPicker : public QObject {
    Q_OBJECT

  private Q_SLOTS:
    // Rows added here are global to the class, so the test functions run once for each backend
    // row.
    void initTestCase_data() { test::addBackendRows(); }
    void initTestCase() { db::registerCoreSchema(); }
    void init() { resetMunkamenet(); }
    // The handler in loadersWay() refers to a local counter and outlives the function unless it is
    // taken off. Doing it here also covers a test that ended early on a failed comparison.
    void cleanup() { setModalHandler(nullptr); }

    void namesFromTheHandOver_data() {
        QTest::addColumn<QString>("handOver");
        QTest::addColumn<QStringList>("items");
        QTest::newRow("three names") << "Munka1;Munka2;Díjak" << QStringList{"Munka1", "Munka2", "Díjak"};
        // An empty name between two separators keeps its place in the list, while an empty
        // hand-over, in the next row, gives no item at all.
        QTest::newRow("two separators in a row") << "A;;B" << QStringList{"A", "", "B"};
        QTest::newRow("empty") << "" << QStringList{};
        QTest::newRow("one name") << "Egy" << QStringList{"Egy"};
    }
    void namesFromTheHandOver() {
        QFETCH(QString, handOver);
        QFETCH(QStringList, items);
        // The text has to be in place before the window is built, as the constructor reads and
        // clears it.
        munkamenet().KivalasztottFajl = handOver;
        FrmValaszt w;
        QCOMPARE(w.windowTitle(), QStringLiteral("Munkalap választ"));
        QStringList shown;
        for (int i = 0; i < w.Cmb->count(); ++i) shown << w.Cmb->itemText(i);
        QCOMPARE(shown, items);
        QCOMPARE(munkamenet().KivalasztottFajl, QString());  // emptied as soon as read
    }

    void pickerFromItsFieldTable() {
        const QStringList problems = test::fieldTableCheck(munkalapValasztoMezok());
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
        FrmValaszt w;
        const QStringList built = test::windowFieldProblems(&w, w.mezok());
        QVERIFY2(built.isEmpty(), qPrintable(built.join(QLatin1Char('\n'))));
        QVERIFY(w.Frame1->isAncestorOf(w.Cmb));
        // Nothing is preselected, so OK without a choice can be told from a choice of the first
        // item.
        QCOMPARE(w.Cmb->currentIndex(), -1);
    }

    void okCancelAndCloseBox() {
        // Set again before each window, because building one empties it and the buttons then write
        // their result into the same field.
        munkamenet().KivalasztottFajl = QStringLiteral("A;B;C");
        {
            FrmValaszt w;
            w.Cmb->setCurrentIndex(1);
            QTest::mouseClick(w.CmdB[0], Qt::LeftButton);
            QCOMPARE(munkamenet().KivalasztottFajl, QStringLiteral("B"));
        }
        munkamenet().KivalasztottFajl = QStringLiteral("A;B");
        {
            FrmValaszt w;  // OK without a choice hands back the empty text
            w.CmdB_Click(0);
            QCOMPARE(munkamenet().KivalasztottFajl, QString());
        }
        munkamenet().KivalasztottFajl = QStringLiteral("A;B");
        {
            FrmValaszt w;
            // A choice is made first, so that the empty result can be put down to the cancel
            // button and not to a missing selection.
            w.Cmb->setCurrentIndex(0);
            QTest::mouseClick(w.CmdB[1], Qt::LeftButton);
            QCOMPARE(munkamenet().KivalasztottFajl, QString());
        }
    }

    void loadersWay() {
        int shown = 0;
        setModalHandler([&](QDialog& d) {
            ++shown;
            // The cast is unchecked; it holds because munkalapotValaszt opens no other kind of
            // dialog in this test.
            auto& w = static_cast<FrmValaszt&>(d);
            w.Cmb->setCurrentIndex(w.Cmb->count() - 1);
            w.CmdB_Click(0);
        });
        // With no name or one name there is nothing to ask: the result is the empty text or that
        // name, and the counter shows that no dialog came up.
        QCOMPARE(munkalapotValaszt({}), QString());
        QCOMPARE(munkalapotValaszt({QStringLiteral("Egyetlen")}), QStringLiteral("Egyetlen"));
        QCOMPARE(shown, 0);
        QCOMPARE(munkalapotValaszt({QStringLiteral("A"), QStringLiteral("Díjak")}), QStringLiteral("Díjak"));
        QCOMPARE(shown, 1);
        setModalHandler([](QDialog& d) { d.close(); });  // the close box: cancel
        QCOMPARE(munkalapotValaszt({QStringLiteral("A"), QStringLiteral("B")}), QString());
    }

    void emailAddressesOffered() {
        auto conn = test::openFresh();
        conn->execute(
            QStringLiteral("CREATE TABLE Ugyfel (UgKod INTEGER, UgNev VARCHAR(100), email VARCHAR(100))"));
        // Three of the seven are offered. Béla's address lacks the @, Cecil's has no dot after it,
        // Dénes has null and Edit an empty text. Bence and Zoltán share an address, which is
        // listed twice.
        const QList<QVariantList> rows = {
            {1, QStringLiteral("Zoltán"), QStringLiteral("z@pelda.hu")},
            {2, QStringLiteral("anna"), QStringLiteral("anna@pelda.hu")},
            {3, QStringLiteral("Béla"), QStringLiteral("bela-pelda.hu")},
            {4, QStringLiteral("Cecil"), QStringLiteral("cecil@pelda")},
            {5, QStringLiteral("Dénes"), QVariant(QMetaType(QMetaType::QString))},
            {6, QStringLiteral("Edit"), QString()},
            {7, QStringLiteral("Bence"), QStringLiteral("z@pelda.hu")}};
        for (const QVariantList& r : rows)
            conn->execute(QStringLiteral("INSERT INTO Ugyfel (UgKod, UgNev, email) VALUES (?, ?, ?)"), r);
        // The dialog takes its addresses from the session's connection, so this must come before
        // it is built. After the move conn must not be used any more.
        munkamenet().FoKapcsolat = std::move(conn);

        // The dialog keeps working on this object, so it has to outlive the window; its fields are
        // checked after the click.
        EmailAtadas a;
        a.EmailTargy = QStringLiteral("Kötvény");
        frmEmailCimzettje w(a);
        QCOMPARE(w.windowTitle(), QStringLiteral("E-mail küldés"));
        QStringList offered;
        for (int i = 0; i < w.cmbEmailCim->count(); ++i) offered << w.cmbEmailCim->itemText(i);
        QCOMPARE(offered, (QStringList{"anna@pelda.hu", "z@pelda.hu", "z@pelda.hu"}));
        QCOMPARE(w.txtTargy->text(), QStringLiteral("Kötvény"));
        QCOMPARE(w.cmbEmailCim->currentText(), QString());
        // the dialog's fields come from its table, sound as data
        QVERIFY(test::fieldTableCheck(emailCimzettMezok()).isEmpty());
        QVERIFY2(test::windowFieldProblems(&w, w.mezok()).isEmpty(),
                 qPrintable(test::windowFieldProblems(&w, w.mezok()).join(QLatin1Char('\n'))));
        QCOMPARE(w.lblUzenet->text(), QStringLiteral("Az e-mail szövege:"));

        // "Kilép": the subject stays as proposed, nothing is sent
        w.txtTargy->setText(QStringLiteral("Más"));
        QTest::mouseClick(w.cmdMegsem, Qt::LeftButton);
        // The changed subject stayed in the dialog: a still has the proposed one, and
        // EmailKuldheto is still 0.
        QCOMPARE(a.EmailTargy, QStringLiteral("Kötvény"));
        QCOMPARE(a.EmailKuldheto, 0);

        // a typed address in no client's row is handed over as typed
        frmEmailCimzettje w2(a);
        w2.cmbEmailCim->setEditText(QStringLiteral("uj@cim.hu"));
        w2.txtTargy->setText(QStringLiteral("Tárgy"));
        w2.txtUzenet->setPlainText(QStringLiteral("Szöveg\nmásodik sor"));
        QTest::mouseClick(w2.cmdKuldes, Qt::LeftButton);
        QCOMPARE(a.CimzettEmailCim, QStringLiteral("uj@cim.hu"));
        QCOMPARE(a.EmailTargy, QStringLiteral("Tárgy"));
        QCOMPARE(a.EmailSzoveg, QStringLiteral("Szöveg\nmásodik sor"));
        QCOMPARE(a.EmailKuldheto, 1);

        // the close box writes nothing
        EmailAtadas b;
        b.EmailTargy = QStringLiteral("X");
        frmEmailCimzettje w3(b);
        // An address is picked first, so the checks below prove that closing drops a choice
        // already made.
        w3.cmbEmailCim->setCurrentIndex(0);
        w3.close();
        QCOMPARE(b.CimzettEmailCim, QString());
        QCOMPARE(b.EmailKuldheto, 0);
    }
};

QTEST_MAIN(TstWorksheetPicker)
#include "tst_worksheetpicker.moc"
