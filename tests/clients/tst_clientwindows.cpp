// The client editor and the duplicate-client window driven without a screen, on both backends.

#include "clientfixture.h"
#include "clients/clienteditor.h"
#include "clients/clientload.h"
#include "clients/clientsave.h"
#include "clients/mergefields.h"
#include "clients/mergewindow.h"
#include "common/rules/changedrecord.h"
#include "common/widgets/duplicateclientdialog.h"
#include "common/widgets/grid.h"
#include "common/widgets/keptvaluesdialog.h"
#include "common/widgets/modal.h"
#include "common/widgets/multicombo.h"
#include "common/widgets/requiredfield.h"
#include "common/widgets/rightsapply.h"
#include "common/widgets/windowregistry.h"
#include "db/rowversion.h"
#include "db/schema.h"
#include "fieldtablecheck.h"
#include "keptchoice.h"
#include "scriptedprompter.h"
#include "typing.h"
#include "windowwaits.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <memory>

using namespace kelvora;
using namespace kelvora::clients;

namespace {

QString tukor(QWidget* w, int n) {
    QLabel* l = labelArrayElement(w, n);
    return l ? l->text() : QStringLiteral("<nincs>");
}

bool lathato(QWidget* ablak, QWidget* w) {
    return w->isVisibleTo(ablak);
}

// Types the text into an agent chooser and presses Ctrl, then Enter, as a user would.
void uzletkotoValaszt(frmUjUgyfelModosito& w, int i, const QString& szoveg) {
    w.Üzletkötő[i]->setText(szoveg);
    w.Üzletkötő_KeyDown(i, 17, 2);
    w.Üzletkötő_KeyDown(i, 13, 2);
}

// Another workstation loads client 1 and stores one field changed.
void masikTarolja(const QString& mezo, const QString& ertek) {
    db::Connection masik;
    masik.open(munkamenet().fo().connectionText());
    const UgyfelBeallitasok b = UgyfelBeallitasok::munkamenetbol();
    UgyfelUrlap u;
    u.ÜgyfKód = QStringLiteral("1");
    QVERIFY(ugyfelKodKeres(masik, u, b));
    u.ertekBeallit(mezo, ertek);
    QVERIFY(UgyfelModositasMent(masik, u, b));
}

QString oszlop(const char* nev) {
    return munkamenet()
        .fo()
        .scalar(QStringLiteral("SELECT %1 FROM Ugyfel WHERE UGKOD = 1").arg(QString::fromUtf8(nev)))
        .toString();
}

void ujUgyfelKitolt(frmUjUgyfelModosito& w, const QString& nev) {
    w.CmdB_Click(0);
    w.Név->setText(nev);
    w.CímIrSzám->setText(QStringLiteral("1111"));
    uzletkotoValaszt(w, 0, QStringLiteral("Kiss"));
    w.Rész[0]->setText(QStringLiteral("100"));
}

}  // namespace

class TestClientWindows : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase_data() { test::addBackendRows(); }
    void initTestCase() { test::registerClientModules(); }
    void init() { test::ugyfelMunkamenet(); }
    void cleanup() { setModalHandler({}); }

    void formsAreRegistered();
    void opensInBrowseMode();
    void installationSwitchesHideFields();
    void newClientThroughTheWindow();
    void failedSaveStaysInEditMode();
    void fieldsTheSaveRequiresAreMarked();
    void cancelRestoresTheStoredClient();
    void aChangeStartsOnTheFirstField();
    void shareBoxesHaveRoomForAShare();
    void searchBoxFindsAndBrowsesClients();
    void mandateBoxTidiesAndLooksUp();
    void mirrorLabelsShowWhatTheFieldsHold();
    void textFieldsTakeWhatTheirColumnsHold();
    void gridLayoutAgentsTab();
    void duplicateNameCheck();
    void typingGoesOnOverTheDuplicateCheck_data();
    void typingGoesOnOverTheDuplicateCheck();
    void dateFieldsFillOnAKeyOnly();
    void tabGoesDownTheForm();
    void mergeWindow();
    void mergeWindowBuiltFromItsFieldTable();
    void twoWorkstationsOnOneClient();
    void commandButtonsSayWhatTheyDo();
    void anotherNameOrKindIsNotOverwrittenUnasked_data();
    void anotherNameOrKindIsNotOverwrittenUnasked();
    void bothChangeOneClientField_data();
    void bothChangeOneClientField();
    void stampBetweenLoadAndSave();
};

void TestClientWindows::formsAreRegistered() {
    QVERIFY(WindowRegistry::has(QStringLiteral("frmUjUgyfelModosito")));
    QVERIFY(WindowRegistry::has(QStringLiteral("frmUgyfelPartalanito")));
    std::unique_ptr<QWidget> w(WindowRegistry::create(QStringLiteral("frmUjUgyfelModosito")));
    QCOMPARE(w->windowTitle(), QStringLiteral("Ügyfél módosítás"));
}

void TestClientWindows::opensInBrowseMode() {
    frmUjUgyfelModosito w;
    w.show();
    QCOMPARE(w.Uzemmod, qint16(0));
    QVERIFY(lathato(&w, w.MagánszemélyAdatai));
    QVERIFY(!lathato(&w, w.Cégadatok));
    for (QComboBox* c : {w.CsaládiÁllapot, w.Osztályozás, w.AzonosítóTípusa})
        QCOMPARE(c->currentText(), QStringLiteral("Nem ismert"));
    QVERIFY(lathato(&w, w.CmdB[0]));
    QVERIFY(!lathato(&w, w.CmdB[1]));
    QVERIFY(!lathato(&w, w.Command1));
    QVERIFY(!lathato(&w, w.Command2));
    QVERIFY(!lathato(&w, w.Név));
    QVERIFY(labelArrayElement(&w, 7)->isVisibleTo(&w));
    QVERIFY(w.ÜgyfKód->isEnabled());
    QVERIFY(!w.Magánszemély->isEnabled());
    QVERIFY(lathato(&w, w.Magánszemély));
    QCOMPARE(tukor(&w, 0), QStringLiteral("Bejelentésének dátuma:"));
    QVERIFY(lathato(&w, w.ÜkDoboz));
    QVERIFY(!w.SSTab1->isTabEnabled(1));
    QCOMPARE(w.grdUzletkotok->rows(), 2);
    QCOMPARE(w.grdUzletkotok->textMatrix(0, 1), QStringLiteral("Jutalék mértéke %"));
}

void TestClientWindows::installationSwitchesHideFields() {
    munkamenet().fo().execute(QStringLiteral("DELETE FROM D_Set WHERE ID = 10"));
    munkamenet().SetErtek25 = 0;
    frmUjUgyfelModosito w;
    w.show();
    for (qint16 mod : {qint16(1), qint16(0)}) {
        if (mod == 1) w.CmdB_Click(0);
        QVERIFY(!lathato(&w, w.Email));
        QVERIFY(!lathato(&w, w.lblEmail));
        for (int i = 3; i < 6; ++i) QVERIFY(!lathato(&w, w.Rész[i]));
        QVERIFY(lathato(&w, w.txtKamaraiTagszam));  // shown in every installation, as the layout has it
    }
    QVERIFY(lathato(&w, w.Rész[0]));
    QVERIFY(labelArrayElement(&w, 18)->text().isEmpty());
}

void TestClientWindows::newClientThroughTheWindow() {
    test::ScriptedPrompter prompts;
    frmUjUgyfelModosito w;
    w.show();
    ujUgyfelKitolt(w, QStringLiteral("Ablakos Ödön"));
    QCOMPARE(w.Uzemmod, qint16(1));
    QVERIFY(w.UjUgyfel);
    QVERIFY(lathato(&w, w.Név) && w.Név->isEnabled());
    QVERIFY(!w.ÜgyfKód->isEnabled());
    QVERIFY(lathato(&w, w.Command1));
    QVERIFY(!lathato(&w, w.CmdB[0]));
    QCOMPARE(w.Állampolgársága->text(), QStringLiteral("magyar"));
    QVERIFY(lathato(&w, w.Cégadatok));  // the clearing unticks the private-person box
    QCOMPARE(w.Üzletkötő[0]->value().toString(), QStringLiteral("11"));

    w.Command1_Click();
    QCOMPARE(prompts.texts(), QStringList{QStringLiteral("Az ügyfél kódja: 1")});
    QCOMPARE(w.Uzemmod, qint16(0));
    QVERIFY(!w.UjUgyfel);
    QCOMPARE(w.MentesRendben, 0);
    QCOMPARE(w.ÜgyfKód->text(), QStringLiteral("1"));
    QCOMPARE(tukor(&w, 7), QStringLiteral("Ablakos Ödön"));
    QCOMPARE(tukor(&w, 65), QStringLiteral("Teszt Elek"));
    QVERIFY(lathato(&w, w.CmdB[1]));
    QCOMPARE(w.Keresett->text(), QStringLiteral("Ablakos Ödön"));
    QCOMPARE(w.Text2->text(), QStringLiteral("Ablakos Ödön"));
    QCOMPARE(test::ugyfelSzam(munkamenet().fo()), 1);
}

void TestClientWindows::failedSaveStaysInEditMode() {
    test::ScriptedPrompter prompts;
    frmUjUgyfelModosito w;
    w.show();
    w.CmdB_Click(0);
    w.Név->setText(QStringLiteral("Ügynök Nélküli"));
    w.CímIrSzám->setText(QStringLiteral("1111"));
    for (int i = 0; i < 2; ++i) w.Command1_Click();
    QCOMPARE(prompts.texts(), QStringList(2, QStringLiteral("Az üzletkötőt meg kell adni!")));
    QCOMPARE(w.Uzemmod, qint16(1));
    QVERIFY(w.UjUgyfel);
    QCOMPARE(w.Név->text(), QStringLiteral("Ügynök Nélküli"));
    QCOMPARE(test::ugyfelSzam(munkamenet().fo()), 0);
}

// The first agent and the postal code, which the saves of the page layout require and whose
// messages name them ("Az üzletkötőt meg kell adni!"), are marked as required while a client is
// entered; the grid layout requires neither, and marks neither.
void TestClientWindows::fieldsTheSaveRequiresAreMarked() {
    for (const int layout : {1, 3, 2}) {
        test::ugyfelMunkamenet(layout);
        frmUjUgyfelModosito w;
        w.show();
        w.CmdB_Click(0);
        const bool page = layout != 2;
        QCOMPARE(kotelezoJelolve(w.Üzletkötő[0]), page);
        QCOMPARE(kotelezoJelolve(w.CímIrSzám), page);
        QVERIFY(!kotelezoJelolve(w.Üzletkötő[1]));
        QVERIFY(!kotelezoJelolve(w.Név));
    }
}

// Every command button of the window says what it does in its caption, its tooltip and the
// status line, whichever of them are shown, after a save as before.
void TestClientWindows::commandButtonsSayWhatTheyDo() {
    test::ScriptedPrompter prompts;
    frmUjUgyfelModosito w;
    w.show();
    const auto check = [&] {
        for (QToolButton* b :
             {w.CmdB[0], w.CmdB[1], w.Command1, w.Command2, w.cmbRogzit, w.CmdModosit, w.cmbMegsem}) {
            if (!b->isVisibleTo(&w)) continue;
            QVERIFY2(!b->text().isEmpty() && b->toolButtonStyle() != Qt::ToolButtonIconOnly,
                     qPrintable(b->objectName()));
            QCOMPARE(b->toolTip(), b->text());
            QCOMPARE(b->statusTip(), b->text());
        }
    };
    check();
    QCOMPARE(w.CmdB[0]->text(), QStringLiteral("Új ügyfél"));
    ujUgyfelKitolt(w, QStringLiteral("Gombos Géza"));
    check();
    w.Command1_Click();
    check();
    QCOMPARE(w.CmdB[0]->text(), QStringLiteral("Új ügyfél"));
    QCOMPARE(w.CmdB[1]->text(), QStringLiteral("A kiválasztott ügyfél módosítása"));
}

// A stored client changed to another name or kind is overwritten only on Yes; the same name and
// kind save without a question.
void TestClientWindows::anotherNameOrKindIsNotOverwrittenUnasked_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("person");
    QTest::addColumn<bool>("asked");
    QTest::addColumn<int>("answer");
    QTest::newRow("same name and kind") << "Első Ügyfél" << false << false << int(Answer::Yes);
    QTest::newRow("blanks around the name") << " Első Ügyfél " << false << false << int(Answer::Yes);
    QTest::newRow("another name, No") << "Második Kft." << false << true << int(Answer::No);
    QTest::newRow("another name, Yes") << "Második Kft." << false << true << int(Answer::Yes);
    QTest::newRow("a person now, No") << "Első Ügyfél" << true << true << int(Answer::No);
}
void TestClientWindows::anotherNameOrKindIsNotOverwrittenUnasked() {
    QFETCH(QString, name);
    QFETCH(bool, person);
    QFETCH(bool, asked);
    QFETCH(int, answer);
    test::ScriptedPrompter prompts;
    frmUjUgyfelModosito w;
    w.show();
    ujUgyfelKitolt(w, QStringLiteral("Első Ügyfél"));
    QVERIFY(!w.Magánszemély->isChecked());
    w.Command1_Click();
    prompts.clear();
    QTest::mouseClick(w.CmdB[1], Qt::LeftButton);
    QCOMPARE(w.Uzemmod, qint16(1));
    w.Név->setText(name);
    w.Magánszemély->setChecked(person);
    if (asked) prompts.answer(Answer(answer));
    QTest::mouseClick(w.Command1, Qt::LeftButton);
    if (asked) {
        QCOMPARE(prompts.texts().size(), 1);
        QVERIFY2(prompts.texts().first().startsWith(
                     QStringLiteral("A(z) 1 kódú „Első Ügyfél” ügyfél adatait írja felül: ")),
                 qPrintable(prompts.texts().first()));
    } else {
        QCOMPARE(prompts.texts(), QStringList());
    }
    const bool stored = !asked || Answer(answer) == Answer::Yes;
    QCOMPARE(w.Uzemmod, qint16(stored ? 0 : 1));
    QCOMPARE(munkamenet().fo().scalar(QStringLiteral("SELECT UGNEV FROM Ugyfel WHERE UGKOD = 1")).toString(),
             stored ? name : QStringLiteral("Első Ügyfél"));
    QCOMPARE(test::ugyfelSzam(munkamenet().fo()), 1);
}

void TestClientWindows::cancelRestoresTheStoredClient() {
    test::ScriptedPrompter prompts;
    frmUjUgyfelModosito w;
    w.show();
    ujUgyfelKitolt(w, QStringLiteral("Eredeti Név"));
    w.Command1_Click();
    w.CmdB_Click(1);
    QCOMPARE(w.Uzemmod, qint16(1));
    QVERIFY(!w.UjUgyfel);
    w.Név->setText(QStringLiteral("Elrontott Név"));
    w.Command2_Click();
    QCOMPARE(w.Uzemmod, qint16(0));
    QCOMPARE(w.Név->text(), QStringLiteral("Eredeti Név"));

    // A change saved through the window is reloaded and shown with its modifier.
    w.CmdB_Click(1);
    w.Név->setText(QStringLiteral("Új Név"));
    prompts.answer(Answer::Yes);  // the new name of the stored client asked about
    w.Command1_Click();
    QCOMPARE(w.Uzemmod, qint16(0));
    QCOMPARE(tukor(&w, 7), QStringLiteral("Új Név"));
    QCOMPARE(w.Módosító->text(), QStringLiteral("Teszt Elek"));

    // Cancel of a new client with an empty code box: the message, an empty window, browse mode.
    w.ÜgyfKód->clear();
    w.CmdB_Click(0);
    prompts.clear();
    w.Command2_Click();
    QCOMPARE(prompts.texts(), QStringList{QStringLiteral("Nincs ilyen megbízási sorszám az adatbázisban!")});
    QVERIFY(w.Név->text().isEmpty());
    QCOMPARE(w.Uzemmod, qint16(0));
}

// "A kiválasztott ügyfél módosítása" starts the change on the client's name, the search line it was
// found by in view above it.
void TestClientWindows::aChangeStartsOnTheFirstField() {
    test::ScriptedPrompter prompts;
    frmUjUgyfelModosito w;
    w.show();
    QApplication::setActiveWindow(&w);
    QVERIFY(QTest::qWaitForWindowActive(&w));
    ujUgyfelKitolt(w, QStringLiteral("Eredeti Név"));
    w.Command1_Click();
    QCOMPARE(w.Uzemmod, qint16(0));
    w.ÜgyfKód->setFocus();
    w.CmdB[1]->click();
    QApplication::processEvents();
    QCOMPARE(w.Uzemmod, qint16(1));
    QCOMPARE(w.focusWidget(), w.Név);
    QCOMPARE(w.Text2->visibleRegion().boundingRect().size(), w.Text2->size());
}

// The agents' share boxes, and the agents tab's share box, have room for a share ("33.33") however
// narrow their layout makes them, in the program's font and a larger one, before they hold one.
void TestClientWindows::shareBoxesHaveRoomForAShare() {
    munkamenet().SetErtek25 = 1;
    const QFont was = QApplication::font();
    for (int points : {9, 14}) {
        QFont f = was;
        f.setPointSize(points);
        QApplication::setFont(f);
        frmUjUgyfelModosito w;
        w.show();
        w.CmdB_Click(0);
        QList<QLineEdit*> boxes(w.Rész.begin(), w.Rész.end());
        boxes << w.txtSzazalek;
        for (QLineEdit* e : boxes) {
            const int narrowest = e->minimumWidth() > 0 ? e->minimumWidth() : e->minimumSizeHint().width();
            const int room = narrowest -
                             2 * e->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, e) -
                             e->textMargins().left() - e->textMargins().right() - 4;
            const int need = e->fontMetrics().horizontalAdvance(QStringLiteral("33.33"));
            QVERIFY2(room >= need, qPrintable(QStringLiteral("%1(%2) at %3 pt: room %4 for %5")
                                                  .arg(e->objectName())
                                                  .arg(e->property("index").toString())
                                                  .arg(points)
                                                  .arg(room)
                                                  .arg(need)));
        }
    }
    QApplication::setFont(was);
}

void TestClientWindows::searchBoxFindsAndBrowsesClients() {
    db::Connection& c = munkamenet().fo();
    c.execute(
        QStringLiteral("INSERT INTO Ugyfel (UGKOD, UGNEV, torolt) VALUES (1, 'Keres Anna', 0), "
                       "(2, 'Keres Béla', 0), (3, 'Más Mária', 0)"));
    frmUjUgyfelModosito w;
    w.show();
    w.Text2->setText(QStringLiteral("keres"));
    QCOMPARE(w.Keresett->text(), QStringLiteral("keres"));
    w.Text2_KeyDown(13, 2);
    QCOMPARE(w.Keresett->listCount(), 2);
    QCOMPARE(w.ÜgyfKód->text(), QStringLiteral("1"));
    QCOMPARE(w.Név->text(), QStringLiteral("Keres Anna"));
    w.Text2_KeyDown(40, 0);
    QCOMPARE(w.Név->text(), QStringLiteral("Keres Béla"));
    w.Text2_KeyDown(40, 0);  // at the last entry: nothing
    QCOMPARE(w.ÜgyfKód->text(), QStringLiteral("2"));
    w.Text2_KeyDown(38, 0);
    QCOMPARE(w.ÜgyfKód->text(), QStringLiteral("1"));
    QVERIFY(lathato(&w, w.CmdB[1]));
}

void TestClientWindows::mandateBoxTidiesAndLooksUp() {
    db::Connection& c = munkamenet().fo();
    c.execute(QStringLiteral(
        "INSERT INTO Ugyfel (UGKOD, UGNEV, \"MegbízásiSorszáma\", torolt) VALUES (5, 'Megbízott "
        "Margit', 12, 0)"));
    test::ScriptedPrompter prompts;
    frmUjUgyfelModosito w;
    w.show();
    w.MegbSorsz_Ker->setFocus();
    QTest::keyClicks(w.MegbSorsz_Ker, QStringLiteral("12x"));
    QTest::keyClick(w.MegbSorsz_Ker, Qt::Key_Return);
    QCOMPARE(w.MegbSorsz_Ker->text(), QStringLiteral("12"));
    QCOMPARE(w.ÜgyfKód->text(), QStringLiteral("5"));
    QCOMPARE(w.Név->text(), QStringLiteral("Megbízott Margit"));
    QVERIFY(prompts.requests().isEmpty());
    // Ctrl+Insert in the mandate field proposes the next number.
    w.CmdB_Click(1);
    QTest::keyClick(w.MegbSorszáma, Qt::Key_Insert, Qt::ControlModifier);
    QCOMPARE(w.MegbSorszáma->text(), QStringLiteral("13"));
}

// In browse mode the mirror labels show what the fields hold: after a look-up by client code or
// by mandate number, after a cancelled edit, after a look-up that found nothing, and for the
// three agents.
void TestClientWindows::mirrorLabelsShowWhatTheFieldsHold() {
    db::Connection& c = munkamenet().fo();
    c.execute(QStringLiteral(
        "INSERT INTO Ugyfel (UGKOD, UGNEV, UGVAROS, \"MegbízásiSorszáma\", UGUZKOT, UGUZKOT2, UGUZKOT3, "
        "torolt) VALUES (1, 'Első Ede', 'Eger', NULL, 11, 12, 13, 0), "
        "(2, 'Második Mária', 'Miskolc', 12, NULL, NULL, NULL, 0)"));
    test::ScriptedPrompter prompts;
    frmUjUgyfelModosito w;
    w.show();
    auto keresKodra = [&](const QString& kod) {
        w.ÜgyfKód->setText(kod);
        w.ÜgyfKód_KeyDown(13, 0);
    };

    keresKodra(QStringLiteral("1"));
    QCOMPARE(w.Név->text(), QStringLiteral("Első Ede"));
    QCOMPARE(tukor(&w, 7), QStringLiteral("Első Ede"));
    QCOMPARE(tukor(&w, 9), QStringLiteral("Eger"));
    // the three agents' names
    const QStringList ugynokok{QStringLiteral("Kiss Anna"), QStringLiteral("Nagy Béla"),
                               QStringLiteral("Szabó Éva")};
    for (int i = 0; i < 3; ++i) {
        QVERIFY2(w.Üzletkötő[i]->text().contains(ugynokok[i]), qPrintable(w.Üzletkötő[i]->text()));
        QCOMPARE(tukor(&w, 25 + i), w.Üzletkötő[i]->text());
    }

    // by mandate number: the other client, and no agent names left from the first one
    w.MegbSorsz_Ker->setText(QStringLiteral("12"));
    w.MegbSorsz_Ker_KeyDown(13, 0);
    QCOMPARE(w.ÜgyfKód->text(), QStringLiteral("2"));
    QCOMPARE(tukor(&w, 7), QStringLiteral("Második Mária"));
    QCOMPARE(tukor(&w, 9), QStringLiteral("Miskolc"));
    QCOMPARE(tukor(&w, 23), QStringLiteral("12"));
    for (int i = 0; i < 3; ++i) QCOMPARE(tukor(&w, 25 + i), w.Üzletkötő[i]->text());

    // a cancelled edit: the labels show the stored client again, not the discarded text
    w.CmdB_Click(1);
    w.Név->setText(QStringLiteral("Eldobott Név"));
    w.Command2_Click();
    QCOMPARE(w.Uzemmod, qint16(0));
    QCOMPARE(tukor(&w, 7), QStringLiteral("Második Mária"));

    // a look-up that finds nothing empties the window, labels included
    prompts.clear();
    keresKodra(QStringLiteral("99"));
    QVERIFY(!prompts.requests().isEmpty());
    QCOMPARE(w.Név->text(), QString());
    QCOMPARE(tukor(&w, 7), QString());
    QCOMPARE(tukor(&w, 9), QString());
    for (int i = 0; i < 3; ++i) QCOMPARE(tukor(&w, 25 + i), w.Üzletkötő[i]->text());
}

void TestClientWindows::textFieldsTakeWhatTheirColumnsHold() {
    frmUjUgyfelModosito w;
    w.show();
    QCOMPARE(w.Név->maxLength(), 255);
    QCOMPARE(w.Adoszam->maxLength(), 30);
    QCOMPARE(w.CímIrSzám->maxLength(),
             db::Schema::columnLength(QStringLiteral("Ugyfel"), QStringLiteral("UGISZAM")) > 0
                 ? db::Schema::columnLength(QStringLiteral("Ugyfel"), QStringLiteral("UGISZAM"))
                 : 32767);
    w.CmdB_Click(0);
    w.Név->setFocus();
    QTest::keyClicks(w.Név, QString(300, QLatin1Char('x')));
    QCOMPARE(w.Név->text().size(), 255);
}

void TestClientWindows::gridLayoutAgentsTab() {
    munkamenet().SetErtek16 = 2;
    test::ScriptedPrompter prompts;
    frmUjUgyfelModosito w;
    w.show();
    QVERIFY(!lathato(&w, w.ÜkDoboz));
    QVERIFY(w.SSTab1->isTabEnabled(1));
    QVERIFY(!w.Kiválasztott->isEnabled());
    w.CmdB_Click(0);
    QVERIFY(w.Kiválasztott->isEnabled());
    w.Név->setText(QStringLiteral("Rácsos Rozália"));
    w.Kiválasztott->setText(QStringLiteral("Kiss"));
    w.Kiválasztott_KeyDown(13, 2);
    QCOMPARE(w.Kiválasztott->text(), QStringLiteral("Kiss Anna dr."));
    w.txtSzazalek->setText(QStringLiteral("70"));
    w.cmbRogzit_Click();
    QCOMPARE(w.grdUzletkotok->rows(), 3);
    QCOMPARE(w.grdUzletkotok->textMatrix(1, 0), QStringLiteral("Kiss Anna dr."));
    QCOMPARE(w.grdUzletkotok->textMatrix(1, 2), QStringLiteral("Új"));
    QCOMPARE(w.grdUzletkotok->textMatrix(1, 5), QStringLiteral("11"));
    QCOMPARE(w.OsszSzazalek(), 70.0);
    w.Command1_Click();
    QCOMPARE(prompts.texts(), QStringList{QStringLiteral("Az ügyfél kódja: 1")});
    QCOMPARE(w.grdUzletkotok->textMatrix(1, 2), QStringLiteral("Élő"));
    QCOMPARE(w.grdUzletkotok->textMatrix(1, 0), QStringLiteral("Kiss Anna"));
    // In browse mode the buttons still act on the grid with the picker's current choice.
    w.cmbMegsem_Click();
    QCOMPARE(w.grdUzletkotok->textMatrix(1, 2), QStringLiteral("Törölt"));
    QCOMPARE(w.OsszSzazalek(), 0.0);
}

void TestClientWindows::duplicateNameCheck() {
    munkamenet().fo().execute(
        QStringLiteral("INSERT INTO Ugyfel (UGKOD, UGNEV, torolt) VALUES (9, 'Kettős Károly', 0)"));
    frmUjUgyfelModosito w;
    w.show();
    int dialogok = 0;
    bool szerepel = true;
    setModalHandler([&](QDialog& d) {
        ++dialogok;
        auto* ablak = qobject_cast<LetezoUgyfelAblak*>(&d);
        QVERIFY(ablak);
        QCOMPARE(d.windowTitle(), QStringLiteral("Létező ügyfelek"));
        if (szerepel)
            ablak->SzerepelAListan();
        else
            ablak->NincsAListaban();
    });
    // Changing an existing client runs no check.
    w.Név->setText(QStringLiteral("KETTŐS KÁROLY"));
    w.Név_LostFocus();
    QCOMPARE(dialogok, 0);
    w.CmdB_Click(0);
    w.Név_LostFocus();  // empty name: no check
    QCOMPARE(dialogok, 0);
    w.Név->setText(QStringLiteral("kettős károly"));
    w.Név_LostFocus();
    QCOMPARE(dialogok, 1);
    QCOMPARE(w.Név->selectedText(), QStringLiteral("kettős károly"));
    szerepel = false;
    w.Név->deselect();
    w.Név_LostFocus();
    QCOMPARE(dialogok, 2);
    QVERIFY(w.Név->selectedText().isEmpty());
    w.Név->setText(QStringLiteral("Senki Sándor"));
    w.Név_LostFocus();
    QCOMPARE(dialogok, 2);
}

// A new client typed as a clerk types: the name, Tab past the private-person box to the postal code
// and on. The list of similar clients comes up as the name field is left; what she types on
// meanwhile reaches neither its list nor its buttons and lands in the fields she was typing into,
// whichever answer she then clicks ("Szerepel" puts her back on the name, the whole of it chosen).
void TestClientWindows::typingGoesOnOverTheDuplicateCheck_data() {
    QTest::addColumn<bool>("onTheList");
    QTest::newRow("not in the list") << false;
    QTest::newRow("on the list") << true;
}

void TestClientWindows::typingGoesOnOverTheDuplicateCheck() {
    QFETCH(bool, onTheList);
    munkamenet().fo().execute(
        QStringLiteral("INSERT INTO Ugyfel (UGKOD, UGNEV, torolt) VALUES (9, 'Kettős Károly', 0)"));
    frmUjUgyfelModosito w;
    w.show();
    w.activateWindow();
    QVERIFY(test::waitActive(&w));
    QTest::mouseClick(w.CmdB[0], Qt::LeftButton);
    QTest::mouseClick(w.Név, Qt::LeftButton);
    test::typeText(w.Név, QStringLiteral("Kettős Károly"));
    int shown = 0;
    bool stillOpen = false;
    setModalHandler([&](QDialog& d) {
        auto* list = qobject_cast<LetezoUgyfelAblak*>(&d);
        QVERIFY(list);
        ++shown;
        d.activateWindow();
        QVERIFY(test::waitActive(&d));
        // she types on, into whatever has the focus now: the Tab that left the name went on to the
        // postal code
        const auto focused = [&] { return QApplication::focusWidget() ? QApplication::focusWidget() : &d; };
        test::typeText(focused(), QStringLiteral("2400"));
        QTest::keyClick(focused(), Qt::Key_Tab);
        test::typeText(focused(), QStringLiteral("Dunaújváros út"));
        QTest::keyClick(focused(), Qt::Key_Backspace);
        QTest::keyClick(focused(), Qt::Key_Backspace);
        QTest::keyClick(focused(), Qt::Key_Backspace);
        stillOpen = d.isVisible() && !list->valaszolt();
        QCOMPARE(list->UgyfelLista->row(), 1);
        QTest::mouseClick(onTheList ? list->CancelButton : list->OKButton, Qt::LeftButton);
    });
    QTest::keyClick(w.Név, Qt::Key_Tab);
    QApplication::processEvents();
    QCOMPARE(shown, 1);
    QVERIFY2(stillOpen, "the typing answered the list");
    QCOMPARE(w.Név->text(), QStringLiteral("Kettős Károly"));
    QCOMPARE(w.CímIrSzám->text(), QStringLiteral("2400"));
    QCOMPARE(w.CímVáros->text(), QStringLiteral("Dunaújváros"));
    if (onTheList) {
        QCOMPARE(w.focusWidget(), w.Név);
        QCOMPARE(w.Név->selectedText(), QStringLiteral("Kettős Károly"));
    } else {
        QCOMPARE(w.focusWidget(), w.CímVáros);
    }
}

// Tab goes through the client's data as the clerk reads it: from the name down to the permanent
// address (not into the private-person box beside the name, which would swallow what she types
// next), through its postal code, town, street and date of registration to the mailing address,
// the phones and the identity document; the boxes and fields beside them after.
void TestClientWindows::tabGoesDownTheForm() {
    test::ScriptedPrompter prompts;
    frmUjUgyfelModosito w;
    w.show();
    ujUgyfelKitolt(w, QStringLiteral("Eredeti Név"));
    w.Command1_Click();
    QVERIFY(test::waitActive(&w));
    QTest::mouseClick(w.CmdB[1], Qt::LeftButton);
    QCOMPARE(w.Uzemmod, qint16(1));
    const bool magan = w.Magánszemély->isChecked();
    QTest::mouseClick(w.Név, Qt::LeftButton);
    QTest::keyClick(w.Név, Qt::Key_Tab);
    test::typeText(QApplication::focusWidget(), QStringLiteral("2222"));  // over the code Tab selected
    QCOMPARE(w.CímIrSzám->text(), QStringLiteral("2222"));
    QCOMPARE(w.Magánszemély->isChecked(), magan);
    QStringList order;
    for (int i = 0; i < 12; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        order << QApplication::focusWidget()->objectName();
    }
    QCOMPARE(order, (QStringList{"CímVáros", "CímUtca", "TxtCim_bejelent", "LevcISz", "LevCVaros", "LevCUtca",
                                 "PrivátTel", "RádióTel", "AzonosítóTípusa", "AzonosítóSzáma",
                                 "AzonosítóKiállító", "Magánszemély"}));
}

void TestClientWindows::dateFieldsFillOnAKeyOnly() {
    frmUjUgyfelModosito w;
    w.show();
    w.CmdB_Click(0);
    const QString ma = QDate::currentDate().toString(QStringLiteral("yyyy.MM.dd"));
    for (QLineEdit* mezo : {w.MegbStorno, w.SzületésiIdő}) {
        QFocusEvent be(QEvent::FocusIn, Qt::TabFocusReason);
        QCoreApplication::sendEvent(mezo, &be);
        QVERIFY(mezo->text().isEmpty());  // passing through leaves an unknown date unknown
        QTest::keyClick(mezo, Qt::Key_Delete);
        QVERIFY(mezo->text().isEmpty());
        QTest::keyClick(mezo, Qt::Key_Right);
        QCOMPARE(mezo->text(), ma);  // any other key puts today's date first
        QTest::keyClick(mezo, Qt::Key_Delete);
        QVERIFY(mezo->text().isEmpty());
    }
    w.Megbízási->setText(QStringLiteral("2020.01.02"));
    QFocusEvent be(QEvent::FocusIn, Qt::TabFocusReason);
    QCoreApplication::sendEvent(w.Megbízási, &be);
    QCOMPARE(w.Megbízási->text(), QStringLiteral("2020.01.02"));
}

// The merge window is built from its field table and the collection rules' option group: every
// field made, named and tagged inside the window; Tab goes through the letters in alphabetical
// order, the free beginning, the clients, the three rules, the collection's beginning, the
// candidates and the two commands.
void TestClientWindows::mergeWindowBuiltFromItsFieldTable() {
    const QStringList table = test::fieldTableCheck(mergeWindowFields());
    QVERIFY2(table.isEmpty(), qPrintable(table.join(QLatin1Char('\n'))));
    frmUgyfelPartalanito w;
    const QStringList window = test::windowFieldProblems(&w, w.mezok());
    QVERIFY2(window.isEmpty(), qPrintable(window.join(QLatin1Char('\n'))));
    const QStringList b = frmUgyfelPartalanito::betuk();
    QList<QWidget*> order = {w.LabelA[b.indexOf(QStringLiteral("A"))],
                             w.LabelA[b.indexOf(QStringLiteral("Á"))],
                             w.LabelA[b.indexOf(QStringLiteral("B"))],
                             w.LabelA[b.indexOf(QStringLiteral("Z"))],
                             w.LabelA[35],
                             w.Text1,
                             w.grdParok};
    for (QRadioButton* r : w.Option1) order << r;
    order << w.txtNevKezdet << w.grdHasonloak << w.cmdKijelol << w.cmdOsszevonas;
    QCOMPARE(test::inFocusOrder(&w, order), order);
    QCOMPARE(w.Option1[2]->objectName(), QStringLiteral("Option1"));
    QCOMPARE(w.Option1[2]->property("index").toInt(), 2);
    QCOMPARE(w.Option1[2]->text(), QStringLiteral("A következő kezdetű neveket gyűjtse:"));
    QVERIFY(w.Option1[2]->isChecked());
}

void TestClientWindows::mergeWindow() {
    db::Connection& c = munkamenet().fo();
    const QString ins =
        QStringLiteral("INSERT INTO Ugyfel (UGKOD, UGNEV, UGISZAM, UGVAROS, torolt) VALUES (?, ?, ?, ?, 0)");
    c.execute(ins, {1, QStringLiteral("Kovács János"), QStringLiteral("1111"), QStringLiteral("Budapest")});
    c.execute(ins, {2, QStringLiteral("kovács jános"), QStringLiteral("2222"), QStringLiteral("Pécs")});
    c.execute(ins, {3, QStringLiteral("Kovács Jánosné"), QStringLiteral("3333"), QStringLiteral("Győr")});
    c.execute(
        QStringLiteral("INSERT INTO szerzek (\"Szerződéssorszám\", SZERZODO, BIZTOTT) VALUES (100, 2, 3)"));
    test::ScriptedPrompter prompts;
    frmUgyfelPartalanito w;
    w.show();
    QVERIFY(w.Option1[2]->isChecked());
    QCOMPARE(w.grdParok->rows(), 1);  // nobody begins with "AA"
    QCOMPARE(w.grdHasonloak->colWidth(6) > 0, true);

    w.LabelA_Click(int(frmUgyfelPartalanito::betuk().indexOf(QStringLiteral("K"))));
    QCOMPARE(w.grdParok->rows(), 4);
    QCOMPARE(w.grdHasonloak->colWidth(6), 0);
    w.grdParok->setRow(1);
    w.grdParok_Click();  // rule 2 with an empty beginning collects nothing
    QCOMPARE(w.grdHasonloak->rows(), 2);
    QVERIFY(w.grdHasonloak->textMatrix(1, 1).isEmpty());

    w.Option1[0]->setChecked(true);
    w.Option1_Click(0);
    const int kept = w.grdParok->textMatrix(1, 5).toInt();
    QCOMPARE(w.grdHasonloak->rows(), 3);  // the other two, not the kept one
    w.cmdKijelol_Click();
    w.cmdKijelol_Click();
    QVERIFY(!w.jelolt(1) && !w.jelolt(2));
    w.cmdKijelol_Click();
    QVERIFY(w.jelolt(1) && w.jelolt(2));
    w.jelolesValt(2);
    QVERIFY(!w.jelolt(2));

    prompts.answer(Answer::No);
    w.cmdOsszevonas_Click();
    QCOMPARE(c.scalar(QStringLiteral("SELECT COUNT(*) FROM Ugyfel WHERE torolt = 1")).toInt(), 0);
    QVERIFY(prompts.lastText().startsWith(
        QStringLiteral("Az adatbázisban csak a felső táblázatban kiválasztott ügyfél (")));
    QVERIFY(prompts.lastText().contains(w.grdParok->textMatrix(1, 0) + QStringLiteral(" - ")));

    const int merged = w.grdHasonloak->textMatrix(1, 6).toInt();
    prompts.answer(Answer::Yes);
    w.cmdOsszevonas_Click();
    QCOMPARE(c.scalar(QStringLiteral("SELECT COUNT(*) FROM Ugyfel WHERE torolt = 1")).toInt(), 1);
    QCOMPARE(
        c.scalar(QStringLiteral("SELECT COALESCE(torolt, 0) FROM Ugyfel WHERE UGKOD = ?"), {merged}).toInt(),
        1);
    QCOMPARE(c.scalar(QStringLiteral("SELECT COUNT(*) FROM szerzek WHERE SZERZODO = ? OR BIZTOTT = ?"),
                      {merged, merged})
                 .toInt(),
             0);
    QCOMPARE(c.scalar(QStringLiteral("SELECT COUNT(*) FROM D_log")).toInt(), 1);
    QVERIFY(kept != merged);
    QVERIFY(w.jelolt(1));  // the marks stay on screen

    // A search that finds nobody leaves no marks behind for the next client to keep.
    w.Option1[2]->setChecked(true);
    w.txtNevKezdet->setText(QStringLiteral("Zzz"));
    w.txtNevKezdet_KeyPress(13);
    QCOMPARE(w.grdHasonloak->rows(), 2);
    QVERIFY(!w.jelolt(1));
}

// Two clerks change different fields of one client: the window's change of the name, begun before
// another workstation stored a new phone number, is refused over the version the window loaded;
// No keeps the typed change, Yes reads the client as stored, keeps the typed name over it (no
// choice asked) and stores both.
void TestClientWindows::twoWorkstationsOnOneClient() {
    test::ScriptedPrompter prompts;
    frmUjUgyfelModosito w;
    w.show();
    ujUgyfelKitolt(w, QStringLiteral("Eredeti Név"));
    w.Command1_Click();
    w.CmdB_Click(1);
    masikTarolja(QStringLiteral("PrivátTel"), QStringLiteral("06-1-111"));
    int dialogs = 0;
    setModalHandler([&](QDialog&) { ++dialogs; });

    // (each change of the name is asked about first, and answered Yes)
    const QString overwrite = QStringLiteral("A(z) 1 kódú „Eredeti Név” ügyfél adatait írja felül: ");
    w.Név->setText(QStringLiteral("Ablak Név"));
    prompts.clear();
    prompts.answer(Answer::Yes);
    prompts.answer(Answer::No);
    w.Command1_Click();
    QCOMPARE(prompts.texts().size(), 2);
    QVERIFY(prompts.texts().first().startsWith(overwrite));
    QCOMPARE(prompts.texts().last(), reloadKeepingEditsQuestion(QStringLiteral("„Eredeti Név” ügyfél")));
    QCOMPARE(oszlop("UGNEV"), QStringLiteral("Eredeti Név"));
    QCOMPARE(w.Uzemmod, qint16(1));
    QCOMPARE(w.Név->text(), QStringLiteral("Ablak Név"));

    prompts.clear();
    prompts.answer(Answer::Yes);
    prompts.answer(Answer::Yes);
    w.Command1_Click();
    QCOMPARE(prompts.texts().size(), 2);
    QCOMPARE(dialogs, 0);
    QCOMPARE(w.Uzemmod, qint16(0));
    QCOMPARE(w.Név->text(), QStringLiteral("Ablak Név"));
    QCOMPARE(w.PrivátTel->text(), QStringLiteral("06-1-111"));
    QCOMPARE(oszlop("UGNEV"), QStringLiteral("Ablak Név"));
    QCOMPARE(oszlop("UGPRTEL"), QStringLiteral("06-1-111"));
}

void TestClientWindows::bothChangeOneClientField_data() {
    QTest::addColumn<bool>("mine");
    QTest::newRow("her value") << true;
    QTest::newRow("the stored value") << false;
}

// Both change the phone number (she the street too): read again, the dialog shows the phone number
// alone with both values; her choice is shown and stored, and her street with it.
void TestClientWindows::bothChangeOneClientField() {
    QFETCH(bool, mine);
    test::ScriptedPrompter prompts;
    frmUjUgyfelModosito w;
    w.show();
    ujUgyfelKitolt(w, QStringLiteral("Eredeti Név"));
    w.Command1_Click();
    w.CmdB_Click(1);
    masikTarolja(QStringLiteral("PrivátTel"), QStringLiteral("06-1-111"));
    w.PrivátTel->setText(QStringLiteral("06-1-222"));
    w.CímUtca->setText(QStringLiteral("Ablak utca 2."));
    QStringList rows;
    test::answerKeptValues(rows, mine);
    prompts.answer(Answer::Yes);
    w.Command1_Click();
    QCOMPARE(rows, QStringList{"06-1-222 / 06-1-111"});
    const QString chosen = mine ? QStringLiteral("06-1-222") : QStringLiteral("06-1-111");
    QCOMPARE(w.PrivátTel->text(), chosen);
    QCOMPARE(w.CímUtca->text(), QStringLiteral("Ablak utca 2."));
    QCOMPARE(w.Uzemmod, qint16(0));
    QCOMPARE(oszlop("UGPRTEL"), chosen);
    QCOMPARE(oszlop("UGUTCA"), QStringLiteral("Ablak utca 2."));
}

// A job that stamps the client's row (and moves its version) while the window holds a change
// refuses nothing, before the window's first save and after it.
void TestClientWindows::stampBetweenLoadAndSave() {
    test::ScriptedPrompter prompts;
    frmUjUgyfelModosito w;
    w.show();
    ujUgyfelKitolt(w, QStringLiteral("Eredeti Név"));
    w.Command1_Click();
    for (const char* utca : {"Első utca 1.", "Második utca 2."}) {
        w.CmdB_Click(1);
        db::Connection masik;
        masik.open(munkamenet().fo().connectionText());
        masik.execute(
            QStringLiteral("UPDATE Ugyfel SET UGUTMOD = 99, %1 WHERE UGKOD = 1").arg(db::rowVersionBump()));
        w.CímUtca->setText(QString::fromUtf8(utca));
        prompts.clear();
        w.Command1_Click();
        QVERIFY2(prompts.texts().isEmpty(), qPrintable(prompts.texts().join(" | ")));
        QCOMPARE(w.Uzemmod, qint16(0));
        QCOMPARE(oszlop("UGUTCA"), QString::fromUtf8(utca));
    }
}

QTEST_MAIN(TestClientWindows)
#include "tst_clientwindows.moc"
