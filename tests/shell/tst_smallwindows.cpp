// The shell's small windows on both backends: changing one's own password, the personal settings
// and the maintenance of the update rows.
#include "common/rules/passwords.h"
#include "common/rules/session.h"
#include "common/rules/workstation.h"
#include "common/widgets/qttranslations.h"
#include "common/widgets/windowregistry.h"
#include "fieldtablecheck.h"
#include "scriptedprompter.h"
#include "shell/beallitasokfrm.h"
#include "shell/frmdbupdtsql.h"
#include "shell/jelszovaltfrm.h"
#include "shell/passwordchangefields.h"
#include "shell/registration.h"
#include "shell/settingsfields.h"
#include "shell/updaterowfields.h"
#include "testdb.h"
#include "windowwaits.h"

#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <map>

using namespace kelvora;

namespace {

// Drives three small windows through their buttons, keys and click methods and checks what they
// leave in the database, the session and their own fields. Each test starts with a reset session,
// a fresh database and user 5 logged in; a scripted prompter takes the messages that would
// otherwise wait for an answer. The password and settings windows work on the session's main
// connection. The maintenance window works on the second one, so its tests move the main
// connection over before they build it.
const QString kNemValtoztathato = QStringLiteral("A jelszó nem változtatható meg!");
const QString kMegvaltozott = QStringLiteral("A jelszó megváltozott.");

// Gives the column as it is stored, so a test can look at the form of the password and not just at
// whether it matches.
QVariant storedPassword(int user) {
    return munkamenet().fo().scalar(QStringLiteral("SELECT UkPSW FROM felhaszn WHERE FKODJA = ?"), {user});
}

// Stores the password as given, without hashing it. The caller decides between a hashed form and
// an old plain one. Code 5 gets the user name "user5".
void addUser(int code, const QVariant& password) {
    munkamenet().fo().execute(
        QStringLiteral("INSERT INTO felhaszn (FKODJA, UkUserID, UkPSW) VALUES (?, ?, ?)"),
        {code, QStringLiteral("user%1").arg(code), password});
}

// Kód -> Érték of a user's settings rows.
std::map<int, int> settingsOf(int user) {
    const db::ResultSet rs = munkamenet().fo().query(
        QStringLiteral("SELECT \"Kód\", \"Érték\" FROM \"Beállítások\" WHERE FelhID = ? ORDER BY \"Kód\""),
        {user});
    // Two rows with the same Kód would fall together here, so a test that must rule out duplicates
    // counts the rows as well. A null value reads as 0.
    std::map<int, int> out;
    for (int r = 0; r < rs.recordCount(); ++r) out[rs.at(r, 0).toInt()] = rs.at(r, 1).toInt();
    return out;
}

// The element numbers don't follow the order on the window: 1 is the old password, 0 the new one
// and 2 its repetition.
void type(JelszoValtFrm& w, const QString& old, const QString& neu, const QString& again) {
    w.txtPassword[1]->setText(old);
    w.txtPassword[0]->setText(neu);
    w.txtPassword[2]->setText(again);
}

// The pieces are variants because a null piece and an empty one are different contents of the
// table.
struct UpdateRow {
    int id;
    QVariant sql, sql2, sql3;
};

// Takes the connection as a parameter, since the maintenance tests no longer have one in the
// session's main place.
void addUpdateRows(db::Connection& c, const QList<UpdateRow>& rows) {
    for (const UpdateRow& r : rows)
        c.execute(QStringLiteral("INSERT INTO dbupdt (ID, sql, sql2, sql3) VALUES (?, ?, ?, ?)"),
                  {r.id, r.sql, r.sql2, r.sql3});
}

// The row number comes first, then pieces 1 to 3. A null piece and an empty one both appear as "",
// so the difference has to be checked in the table.
QStringList shownPieces(const frmDBUPDTsql& w) {
    return {w.Label1->text(), w.txtCommand[1]->toPlainText(), w.txtCommand[2]->toPlainText(),
            w.txtCommand[3]->toPlainText()};
}

// A null that has the text type. A variant holding an empty QString would not be null in Qt 6.
QVariant nullText() {
    return QVariant(QMetaType(QMetaType::QString));
}

}  // namespace

// Tests may rely on nothing in the session or the database from an earlier one, as init renews
// both. The registered windows, the loaded translations and the workstation settings do last
// through the whole run.
class TstSmallWindows : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;

  private Q_SLOTS:
    // Qt repeats each test for each of these rows, and a test with data rows of its own runs them
    // all for each backend.
    void initTestCase_data() { test::addBackendRows(); }

    void initTestCase() {
        qputenv("KELVORA_SETTINGS", (dir_.path() + QStringLiteral("/ws.conf")).toUtf8());
        // Needed once, before the first window is asked for by name in the registry.
        programRegisztracio();
        // The password window takes the captions of its buttons from Qt; without the translation
        // its cancel button would not read "Mégse".
        QVERIFY(loadQtTranslations());
    }

    void init() {
        // the registrations, the windows' make-up and their field tables read no database: one backend
        static const QStringList adatbazisNelkul{QStringLiteral("formsAreRegistered"),
                                                 QStringLiteral("passwordWindowLayout"),
                                                 QStringLiteral("passwordFieldsFromTheirTable"),
                                                 QStringLiteral("settingsWindowLayout"),
                                                 QStringLiteral("settingsSwitchesFromTheirTable"),
                                                 QStringLiteral("maintenanceFieldsFromTheirTable")};
        // A skip in init leaves out the test itself. The names are compared as text, so a renamed
        // test has to be renamed in the list too, or it runs on both backends again.
        if (test::currentBackend() == QLatin1String("postgresql") &&
            adatbazisNelkul.contains(QString::fromLatin1(QTest::currentTestFunction())))
            QSKIP("no database needed");
        // Reset first and then filled: the connection and the user code belong to the new session
        // state. Code 5 is the user whose rows the windows may change.
        resetMunkamenet();
        munkamenet().FoKapcsolat = test::openFresh();
        munkamenet().FelhasznaloKod = 5;
    }

    void formsAreRegistered() {
        for (const char* form : {"JelszoValtFrm", "Beállítások", "frmDBUPDTsql"}) {
            QVERIFY2(WindowRegistry::has(QString::fromUtf8(form)), form);
            // None of the three is modal, so each can stay open beside other windows.
            QVERIFY(!WindowRegistry::isModal(QString::fromUtf8(form)));
        }
        // The test owns the created window and deletes it through the pointer.
        std::unique_ptr<QWidget> w(WindowRegistry::create(QStringLiteral("JelszoValtFrm")));
        QVERIFY(qobject_cast<JelszoValtFrm*>(w.get()));
    }

    // ---- own password ----

    void passwordWindowLayout() {
        JelszoValtFrm w;
        QCOMPARE(w.windowTitle(), QStringLiteral("Login"));
        QCOMPARE(w.lblLabels[1]->text(), QStringLiteral("Régi jelszó:"));
        QCOMPARE(w.lblLabels[0]->text(), QStringLiteral("Új jelszó:"));
        QCOMPARE(w.lblLabels[2]->text(), QStringLiteral("Új jelszó mégegyszer:"));
        for (QLineEdit* f : w.txtPassword) QCOMPARE(f->echoMode(), QLineEdit::Password);
        // Qt's own buttons, in Hungarian
        QCOMPARE(w.cmdOK->text(), QStringLiteral("OK"));
        QCOMPARE(w.cmdCancel->text(), QStringLiteral("Mégse"));
    }

    // Enter in the last field changes the password; Esc hides the window, which keeps its texts.
    void passwordWindowKeys() {
        addUser(5, JelszoTaroltForma(QStringLiteral("Régi jelszó")));
        test::ScriptedPrompter prompter;
        QMdiArea area;
        // Made with new because the MDI area takes it over with its sub-window and deletes it at
        // the end.
        auto* w = new JelszoValtFrm;
        QMdiSubWindow* sub = area.addSubWindow(w);
        area.show();
        sub->show();
        // The keys below need a window that is really on the screen.
        QVERIFY(test::waitExposed(&area));
        type(*w, QStringLiteral("Régi jelszó"), QStringLiteral("Új jelszó"), QStringLiteral("Új jelszó"));
        w->txtPassword[2]->setFocus();
        QTest::keyClick(w->txtPassword[2], Qt::Key_Return);
        QCOMPARE(prompter.texts(), QStringList{kMegvaltozott});
        QVERIFY(JelszoEgyezik(QStringLiteral("Új jelszó"), storedPassword(5).toString()));
        QTest::keyClick(w->txtPassword[2], Qt::Key_Escape);
        // The surrounding sub-window has to be hidden, not just the form in it, or an empty frame
        // would stay in the area.
        QVERIFY(sub->isHidden());
        QCOMPARE(w->txtPassword[1]->text(), QStringLiteral("Régi jelszó"));
    }

    void passwordFieldsFromTheirTable() {
        // Two checks: the table by itself first, then the built window against it. The problems
        // are joined so that a failure prints them all.
        const QStringList problems = test::fieldTableCheck(jelszoValtasMezok());
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
        JelszoValtFrm w;
        const QStringList built = test::windowFieldProblems(&w, w.mezok());
        QVERIFY2(built.isEmpty(), qPrintable(built.join(QLatin1Char('\n'))));
        // the caption array and the field array keep their element numbers
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(w.txtPassword[size_t(i)]->property(kIndexProperty).toInt(), i);
            QCOMPARE(w.lblLabels[size_t(i)]->objectName(), QStringLiteral("lblLabels"));
            QCOMPARE(w.lblLabels[size_t(i)]->buddy(), w.txtPassword[size_t(i)]);
        }
    }

    void passwordRefused_data() {
        QTest::addColumn<QString>("old");
        QTest::addColumn<QString>("neu");
        QTest::addColumn<QString>("again");
        // Each row breaks one condition and keeps the other. In the first two the new passwords
        // agree but the old one is wrong; in the last two the old one is right but "Új" meets "Úf"
        // or "új".
        QTest::newRow("wrong old password") << "rossz"
                                            << "Új"
                                            << "Új";
        QTest::newRow("old in other letter case") << "régi jelszó"
                                                  << "Új"
                                                  << "Új";
        QTest::newRow("new ones differ") << "Régi jelszó"
                                         << "Új"
                                         << "Úf";
        QTest::newRow("new ones differ in letter case") << "Régi jelszó"
                                                        << "Új"
                                                        << "új";
    }
    void passwordRefused() {
        QFETCH(QString, old);
        QFETCH(QString, neu);
        QFETCH(QString, again);
        // Kept in a variable because the row must still hold exactly this text afterwards. Hashing
        // the same password again could give another text with another salt.
        const QString stored = JelszoTaroltForma(QStringLiteral("Régi jelszó"));
        addUser(5, stored);
        test::ScriptedPrompter prompter;
        JelszoValtFrm w;
        type(w, old, neu, again);
        QTest::mouseClick(w.cmdOK, Qt::LeftButton);
        // The same text for each reason, so the user isn't told which of the fields was wrong.
        QCOMPARE(prompter.texts(), QStringList{kNemValtoztathato});
        QCOMPARE(prompter.requests().at(0).title, programTitle());
        QCOMPARE(storedPassword(5).toString(), stored);
        QCOMPARE(w.txtPassword[1]->text(), old);  // the fields keep their texts
    }

    void passwordChanged() {
        addUser(5, JelszoTaroltForma(QStringLiteral("Régi jelszó")));
        // The same password in another user's row. A change that looked for the password and not
        // for the user would alter this row too.
        addUser(6, QStringLiteral("Régi jelszó"));
        test::ScriptedPrompter prompter;
        JelszoValtFrm w;
        type(w, QStringLiteral("Régi jelszó"), QStringLiteral("Új jelszó"), QStringLiteral("Új jelszó"));
        QTest::mouseClick(w.cmdOK, Qt::LeftButton);
        QCOMPARE(prompter.texts(), QStringList{kMegvaltozott});
        const QString stored = storedPassword(5).toString();
        QVERIFY(stored.startsWith(QStringLiteral("$argon2id$")));
        QVERIFY(!stored.contains(QStringLiteral("Új jelszó")));
        QVERIFY(JelszoEgyezik(QStringLiteral("Új jelszó"), stored));
        QVERIFY(!JelszoEgyezik(QStringLiteral("Régi jelszó"), stored));
        QCOMPARE(storedPassword(6).toString(), QStringLiteral("Régi jelszó"));  // only the user's own row

        // the fields still hold the old password: a second OK at once is refused
        QCOMPARE(w.txtPassword[0]->text(), QStringLiteral("Új jelszó"));
        // Cleared so that the comparison below sees the second answer alone.
        prompter.clear();
        QTest::mouseClick(w.cmdOK, Qt::LeftButton);
        QCOMPARE(prompter.texts(), QStringList{kNemValtoztathato});
        QCOMPARE(storedPassword(5).toString(), stored);
    }

    void legacyPlainAndEmptyPasswords() {
        // Stored without hashing, as an old row would be. It is accepted as the old password, and
        // the change replaces it with a hashed form.
        addUser(5, QStringLiteral("titok"));
        test::ScriptedPrompter prompter;
        JelszoValtFrm w;
        type(w, QStringLiteral("titok"), QString(), QString());  // an empty new password is accepted
        w.cmdOK_Click();
        QCOMPARE(prompter.texts(), QStringList{kMegvaltozott});
        const QString stored = storedPassword(5).toString();
        QVERIFY(stored.startsWith(QStringLiteral("$argon2id$")));
        QVERIFY(JelszoEgyezik(QString(), stored));
        // the same password again is accepted: old and new are both empty now
        type(w, QString(), QString(), QString());
        w.cmdOK_Click();
        // The prompter wasn't cleared, so its list holds both answers and the last one belongs to
        // this click.
        QCOMPARE(prompter.texts().last(), kMegvaltozott);
    }

    // No row is added for user 5 here. The old password field is empty, yet a missing row must not
    // pass for a user with an empty password.
    void userWithoutRowIsRefused() {
        test::ScriptedPrompter prompter;
        JelszoValtFrm w;
        type(w, QString(), QStringLiteral("a"), QStringLiteral("a"));
        w.cmdOK_Click();
        QCOMPARE(prompter.texts(), QStringList{kNemValtoztathato});
    }

    void failureIsShownWithoutThePassword() {
        addUser(5, QStringLiteral("titok"));
        // Without the table the statement fails, which is the way to reach the error message.
        munkamenet().fo().execute(QStringLiteral("DROP TABLE felhaszn"));
        test::ScriptedPrompter prompter;
        JelszoValtFrm w;
        type(w, QStringLiteral("titok"), QStringLiteral("TitkosÚj"), QStringLiteral("TitkosÚj"));
        w.cmdOK_Click();
        QCOMPARE(prompter.requests().size(), 1);
        // The fixed first line is followed by more text after the line break. That part must not
        // carry the old or the new password.
        QVERIFY(prompter.lastText().startsWith(QStringLiteral("A jelszó megváltoztatása nem sikerült.\n")));
        QVERIFY(!prompter.lastText().contains(QStringLiteral("TitkosÚj")));
        QVERIFY(!prompter.lastText().contains(QStringLiteral("titok")));
    }

    void cancelOnlyHides() {
        QMdiArea mdi;
        auto* w = new JelszoValtFrm;
        QMdiSubWindow* sub = mdi.addSubWindow(w);
        mdi.show();
        sub->show();
        w->txtPassword[1]->setText(QStringLiteral("félig"));
        QTest::mouseClick(w->cmdCancel, Qt::LeftButton);
        QVERIFY(sub->isHidden());
        // Still in the list, so the window was hidden and not closed. That is why the half-typed
        // text is there when it is shown again.
        QCOMPARE(mdi.subWindowList().size(), 1);
        sub->show();
        QCOMPARE(w->txtPassword[1]->text(), QStringLiteral("félig"));
    }

    // ---- personal settings ----

    void settingsWindowLayout() {
        BeallitasokFrm w;
        QCOMPARE(w.windowTitle(), QStringLiteral("Beállítások"));
        // The session holds no choices yet. Three of the switches then start on their second
        // button, while Option2 starts with neither chosen.
        QVERIFY(w.Option1[1]->isChecked());
        QVERIFY(!w.Option2[0]->isChecked() && !w.Option2[1]->isChecked());
        QVERIFY(w.CsakÉlőJutalék[1]->isChecked());
        QVERIFY(w.CsakÉlőÜK[1]->isChecked());
        QCOMPARE(w.Option2[1]->text(), QStringLiteral("CTRL + Enter  -re"));
        QCOMPARE(w.OK->text(), QStringLiteral("&Rendben"));
        QCOMPARE(w.Mégsem->text(), QStringLiteral("&Mégsem"));
        QCOMPARE(w.cmdDbBackup->text(), QStringLiteral("Adatbázisok mentése"));
    }

    void settingsSwitchesFromTheirTable() {
        const QStringList problems = test::fieldTableCheck(beallitasMezok());
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
        BeallitasokFrm w;
        // In the order of the rows in the field table, since one index runs through both. A switch
        // moved in the table has to move here too.
        const std::array<std::array<QRadioButton*, 2>*, 4> kapcsolok = {&w.Option1, &w.Option2,
                                                                        &w.CsakÉlőJutalék, &w.CsakÉlőÜK};
        for (int k = 0; k < 4; ++k) {
            const FieldSpec& f = beallitasMezok().at(k);
            for (int i = 0; i < 2; ++i) {
                QRadioButton* o = (*kapcsolok[size_t(k)])[size_t(i)];
                QCOMPARE(o->objectName(), QString::fromUtf8(f.control));
                QCOMPARE(o->property(kIndexProperty).toInt(), i);
                QCOMPARE(o->text(), f.items().at(i));
                QVERIFY(w.isAncestorOf(o));
            }
        }
    }

    // The second button of a pair stands for 2. Option2 has no button chosen and is stored as 2 as
    // well.
    void settingsUntouchedStoreTwoEverywhere() {
        test::ScriptedPrompter prompter;
        BeallitasokFrm w;
        w.show();
        QTest::mouseClick(w.OK, Qt::LeftButton);
        QCOMPARE(settingsOf(5), (std::map<int, int>{{1, 2}, {2, 2}, {3, 2}, {4, 2}}));
        // The session has to follow the table at once, since the rows aren't read again here.
        const Munkamenet& m = munkamenet();
        QCOMPARE(m.Beallitas1, 2);
        QCOMPARE(m.Beallitas2, 2);
        QCOMPARE(m.Beallitas3, 2);
        QCOMPARE(m.Beallitas4.toInt(), 2);
        QVERIFY(w.isHidden());
        QVERIFY(prompter.requests().isEmpty());
    }

    void settingsChangedRowsUpdated() {
        db::Connection& c = munkamenet().fo();
        for (int kod = 1; kod <= 4; ++kod)
            c.execute(
                QStringLiteral("INSERT INTO \"Beállítások\" (\"Kód\", FelhID, \"Érték\") VALUES (?, ?, ?)"),
                {kod, 5, 2});
        // The same Kód for user 9. An update that filtered by Kód alone would change this row as
        // well.
        c.execute(
            QStringLiteral("INSERT INTO \"Beállítások\" (\"Kód\", FelhID, \"Érték\") VALUES (1, 9, 2)"));
        BeallitasokFrm w;
        // The first button stands for 1. Three switches are moved to it and the fourth is left
        // alone, so the rows end as 1, 1, 1 and 2.
        w.Option1[0]->setChecked(true);
        w.Option2[0]->setChecked(true);
        w.CsakÉlőJutalék[0]->setChecked(true);
        w.OK_Click();
        QCOMPARE(settingsOf(5), (std::map<int, int>{{1, 1}, {2, 1}, {3, 1}, {4, 2}}));
        QCOMPARE(settingsOf(9), (std::map<int, int>{{1, 2}}));  // another user's row untouched
        // Four rows of user 5 and one of user 9: the existing rows were updated and none was added
        // beside them.
        QCOMPARE(c.scalar(QStringLiteral("SELECT COUNT(*) FROM \"Beállítások\"")).toInt(), 5);
        QCOMPARE(munkamenet().Beallitas1, 1);
        QCOMPARE(munkamenet().Beallitas4.toInt(), 2);
    }

    void settingsWindowShowsTheStoredChoices() {
        Munkamenet& m = munkamenet();
        // Set before the window is built, because it takes its choices from the session when it is
        // created. The table has no rows here.
        m.Beallitas1 = 1;
        m.Beallitas2 = 1;
        m.Beallitas3 = 2;
        m.Beallitas4 = 1;
        BeallitasokFrm w;
        QVERIFY(w.Option1[0]->isChecked());
        QVERIFY(w.Option2[0]->isChecked());
        QVERIFY(w.CsakÉlőJutalék[1]->isChecked());
        QVERIFY(w.CsakÉlőÜK[0]->isChecked());
        w.OK_Click();  // Rendben without a change keeps what was stored
        QCOMPARE(settingsOf(5), (std::map<int, int>{{1, 1}, {2, 1}, {3, 2}, {4, 1}}));
    }

    void settingsMissingRowsAreAdded() {
        db::Connection& c = munkamenet().fo();
        // One row out of four exists. OK has to update code 2 from 1 to 2 and add 1, 3 and 4 in
        // the same pass.
        c.execute(
            QStringLiteral("INSERT INTO \"Beállítások\" (\"Kód\", FelhID, \"Érték\") VALUES (2, 5, 1)"));
        BeallitasokFrm w;
        w.Option2[1]->setChecked(true);
        w.OK_Click();
        QCOMPARE(settingsOf(5), (std::map<int, int>{{1, 2}, {2, 2}, {3, 2}, {4, 2}}));
    }

    void settingsCancelStoresNothing() {
        BeallitasokFrm w;
        w.show();
        w.Option1[0]->setChecked(true);
        QTest::mouseClick(w.Mégsem, Qt::LeftButton);
        QVERIFY(w.isHidden());
        QVERIFY(settingsOf(5).empty());
        // Neither the table nor the session may take over the choice, so the session still has the
        // 0 it was reset to.
        QCOMPARE(munkamenet().Beallitas1, 0);
        w.show();  // the still-loaded window shows the changed selection
        QVERIFY(w.Option1[0]->isChecked());
    }

    void backupButton_data() {
        QTest::addColumn<QString>("setting");
        QTest::addColumn<QString>("database");
        QTest::addColumn<bool>("shown");
        // The button shows when the current database has exactly the name in the setting, letter
        // case included. An empty setting stands for a built-in name, and a setting replaces that
        // name: the built-in one no longer counts then.
        QTest::newRow("no setting") << ""
                                    << "Kelvora" << false;
        QTest::newRow("no setting, the maker's own database") << ""
                                                              << "quorvant_kelvora" << true;
        QTest::newRow("a setting moves it") << "KelvoraGyarto"
                                            << "quorvant_kelvora" << false;
        QTest::newRow("the maker's database") << "KelvoraGyarto"
                                              << "KelvoraGyarto" << true;
        QTest::newRow("other letter case") << "KelvoraGyarto"
                                           << "kelvoragyarto" << false;
        QTest::newRow("another database") << "KelvoraGyarto"
                                          << "Iroda" << false;
    }
    void backupButton() {
        QFETCH(QString, setting);
        QFETCH(QString, database);
        QFETCH(bool, shown);
        // Written before the window is built, like the database name, so that both are in place
        // when it decides about the button.
        Workstation::setValue(QStringLiteral("MentoAdatbazis"), setting);
        munkamenet().AktAdatbazis = database;
        BeallitasokFrm w;
        // A child of a window that isn't shown counts as not visible, so without this the button
        // would look hidden in each row.
        w.show();
        QCOMPARE(w.cmdDbBackup->isVisible(), shown);
        QVERIFY(w.cmdDbBackup->isEnabled());  // the all-database backup runs from here
        QVERIFY(!w.Label1->isVisible());      // its progress line shows only while it runs
        // This value isn't part of the session, so init would not remove it for the tests that
        // follow.
        Workstation::setValue(QStringLiteral("MentoAdatbazis"), QString());
    }

    // ---- update-row maintenance ----

    void maintenanceFieldsFromTheirTable() {
        const QStringList problems = test::fieldTableCheck(frissitoSorMezok());
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
        test::ScriptedPrompter prompter;  // without an online connection the window says so
        // With neither a second connection nor a text to open one, the fields can be checked
        // without any row to show.
        munkamenet().MasodlagosKapcsolatiSzoveg.clear();
        frmDBUPDTsql w;
        const QStringList built = test::windowFieldProblems(&w, w.mezok());
        QVERIFY2(built.isEmpty(), qPrintable(built.join(QLatin1Char('\n'))));
        // Counted from 1, because the three pieces of a row have the element numbers 1 to 3.
        for (int i = 1; i <= 3; ++i) {
            QCOMPARE(w.txtCommand[size_t(i)]->property(kIndexProperty).toInt(), i);
            QCOMPARE(w.txtCommand[size_t(i)]->lineWrapMode(), QPlainTextEdit::NoWrap);
        }
    }

    void maintenanceSteps() {
        std::unique_ptr<db::Connection>& online = munkamenet().MasodikKapcsolat;
        // The window looks for its rows on the second connection. The move leaves the main one
        // empty, so the rest of the test goes through online, which refers to the session's own
        // pointer.
        online = std::move(munkamenet().FoKapcsolat);
        addUpdateRows(*online,
                      {{1, QStringLiteral("ALTER TABLE a "), QStringLiteral("ADD b "), QStringLiteral("int")},
                       {2, QStringLiteral("CREATE TABLE x "), QString(), QString()},
                       {3, QStringLiteral("UPDATE alap "), nullText(), QStringLiteral("SET x = 1")},
                       {4, QStringLiteral("DROP TABLE y"), nullText(), nullText()}});
        frmDBUPDTsql w;
        // Opens on the highest number, not on the first row.
        QCOMPARE(w.AktualisAzon, 4);
        QCOMPARE(shownPieces(w), (QStringList{"4", "DROP TABLE y", "", ""}));
        // The shared record set holds just the row shown, not the whole table.
        QCOMPARE(munkamenet().MegosztottRekordhalmaz.recordCount(), 1);

        w.cmdGomb_Click(1);  // no row 5: nothing changes
        QCOMPARE(w.AktualisAzon, 4);
        w.cmdGomb_Click(0);
        QCOMPARE(w.AktualisAzon, 3);
        QCOMPARE(shownPieces(w), (QStringList{"3", "UPDATE alap ", "", "SET x = 1"}));
        // From 3 the first two clicks lead to 2 and 1, and the third has nowhere to go.
        for (int i = 0; i < 3; ++i) QTest::mouseClick(w.cmdGomb[0], Qt::LeftButton);
        QCOMPARE(w.AktualisAzon, 1);  // never below 1
        QCOMPARE(shownPieces(w).at(1), QStringLiteral("ALTER TABLE a "));

        // a gap stops the stepping
        online->execute(QStringLiteral("DELETE FROM dbupdt WHERE ID = 2"));
        // The step looks for the number plus one. Rows 3 and 4 are still there, but 2 is missing,
        // so the window stays at 1.
        w.cmdGomb_Click(1);
        QCOMPARE(w.AktualisAzon, 1);
        QCOMPARE(shownPieces(w).at(0), QStringLiteral("1"));
    }

    void maintenanceStores() {
        std::unique_ptr<db::Connection>& online = munkamenet().MasodikKapcsolat;
        online = std::move(munkamenet().FoKapcsolat);
        addUpdateRows(*online,
                      {{1, QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")},
                       {2, QStringLiteral("UPDATE alap "), nullText(), QStringLiteral("SET x = 1")}});
        test::ScriptedPrompter prompter;
        frmDBUPDTsql w;
        QCOMPARE(w.AktualisAzon, 2);
        // Piece 2 is null in the table. The two fields around it stay as they were loaded and must
        // come back unchanged.
        w.txtCommand[2]->setPlainText(QStringLiteral("/* kiegészítve */ "));
        QTest::mouseClick(w.cmdGomb[2], Qt::LeftButton);  // Módosít
        db::ResultSet r = online->query(QStringLiteral("SELECT sql, sql2, sql3 FROM dbupdt WHERE ID = 2"));
        QCOMPARE(r.at(0, 0).toString(), QStringLiteral("UPDATE alap "));
        QCOMPARE(r.at(0, 1).toString(), QStringLiteral("/* kiegészítve */ "));
        QCOMPARE(r.at(0, 2).toString(), QStringLiteral("SET x = 1"));

        // a field showing a null piece sends the empty text
        w.cmdGomb_Click(0);
        w.txtCommand[1]->setPlainText(QStringLiteral("ELSO"));
        w.txtCommand[2]->clear();
        w.txtCommand[3]->clear();
        w.cmdGomb_Click(2);
        r = online->query(QStringLiteral("SELECT sql, sql2, sql3 FROM dbupdt WHERE ID = 1"));
        QCOMPARE(r.at(0, 0).toString(), QStringLiteral("ELSO"));
        // Not null: a cleared field is stored as an empty text.
        QVERIFY(!r.at(0, 1).isNull());
        QCOMPARE(r.at(0, 1).toString(), QString());

        // Új: a new row numbered above the highest; the window stays where it was
        w.txtCommand[1]->setPlainText(QStringLiteral("UJ SOR"));
        // Takes the contents of the fields as they stand, so the new row gets "UJ SOR" and two
        // empty pieces. The highest number is 2, which makes the new one 3.
        QTest::mouseClick(w.cmdGomb[3], Qt::LeftButton);
        QCOMPARE(w.AktualisAzon, 1);
        QCOMPARE(w.Label1->text(), QStringLiteral("1"));
        // Sorted by ID, so the new row is the last one, at index 2.
        r = online->query(QStringLiteral("SELECT ID, sql, sql2, sql3 FROM dbupdt ORDER BY ID"));
        QCOMPARE(r.recordCount(), 3);
        QCOMPARE(r.at(2, 0).toInt(), 3);
        QCOMPARE(r.at(2, 1).toString(), QStringLiteral("UJ SOR"));
        QCOMPARE(r.at(2, 2).toString(), QString());
        QVERIFY(prompter.requests().isEmpty());  // no question, no message
    }

    void maintenanceOnAnEmptyTableAndWithoutConnection() {
        std::unique_ptr<db::Connection>& online = munkamenet().MasodikKapcsolat;
        online = std::move(munkamenet().FoKapcsolat);
        {
            frmDBUPDTsql w;
            // With no row there is no highest number, and 0 stands for that.
            QCOMPARE(w.AktualisAzon, 0);
            QCOMPARE(shownPieces(w), (QStringList{"0", "", "", ""}));
        }
        // the session's connection closed: the window opens its own with the connection text
        addUpdateRows(*online, {{7, QStringLiteral("X"), nullText(), nullText()}});
        // Closed after the row has been written. The connection text leads to the same database,
        // so the window finds row 7 on its own.
        online.reset();
        munkamenet().MasodlagosKapcsolatiSzoveg = test::lastConnectionText();
        {
            frmDBUPDTsql w;
            QCOMPARE(w.AktualisAzon, 7);
        }
        // no connection at all: a message, and the buttons do nothing
        munkamenet().MasodlagosKapcsolatiSzoveg.clear();
        // Has to exist before the window, which gives its message while it is being built.
        test::ScriptedPrompter prompter;
        frmDBUPDTsql w;
        QCOMPARE(w.AktualisAzon, 0);
        QCOMPARE(prompter.requests().size(), 1);
        // The button for a new row gives the message once more, which makes two in all.
        w.cmdGomb_Click(3);
        QCOMPARE(prompter.requests().size(), 2);
    }
};

// Creates the widget application and runs the slots. The moc output is included after it because
// the class is declared in a source file and not in a header.
QTEST_MAIN(TstSmallWindows)
#include "tst_smallwindows.moc"
