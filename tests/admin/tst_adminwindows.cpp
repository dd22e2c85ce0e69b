// The administration's windows offscreen: a new office's administrator reaches them from the main
// menu and the bar, makes a rights group and a user in the rights window, backs the database up and
// exports it; then the rights window's states, messages, trees and codes one by one.
#include "../shell/logintestkit.h"
#include "admin/adminschema.h"
#include "admin/backupwindow.h"
#include "admin/databaseexport.h"
#include "admin/exportwindow.h"
#include "admin/folderchoice.h"
#include "admin/grantfields.h"
#include "admin/grantrules.h"
#include "admin/grantwindow.h"
#include "admin/userstore.h"
#include "common/rules/changedrecord.h"
#include "common/rules/passwords.h"
#include "common/rules/session.h"
#include "common/widgets/formbuilder.h"
#include "common/widgets/grid.h"
#include "common/widgets/modal.h"
#include "common/widgets/multicombo.h"
#include "common/widgets/windowregistry.h"
#include "db/clock.h"
#include "db/databasebackup.h"
#include "db/paths.h"
#include "db/rowversion.h"
#include "fieldtablecheck.h"
#include "keptchoice.h"
#include "layoutcheck.h"
#include "scriptedprompter.h"
#include "shell/loginwindow.h"
#include "shell/mainwindow.h"
#include "shell/menutable.h"
#include "shell/registration.h"
#include "shell/startup.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

using namespace kelvora;
using namespace kelvora::admin;

namespace {

void press(QPushButton* b) {
    QVERIFY(b);
    QVERIFY2(b->isVisible() && b->isEnabled(), qPrintable(b->text()));
    QTest::mouseClick(b, Qt::LeftButton);
}

QLineEdit* line(FrmGrant& w, const char* key) {
    return w.form().as<QLineEdit>(QString::fromUtf8(key));
}

void typeIntoPicker(TobboszlopKombo* box, const QString& text) {
    box->lineEdit()->setFocus();
    box->lineEdit()->insert(text);
    QTest::keyClick(box->lineEdit(), Qt::Key_Return, Qt::ControlModifier);
}

// Every code of the rights list, for a window whose controls carry codes.
db::ResultSet rights(const QStringList& codes) {
    QVector<QVector<QVariant>> rows;
    for (const QString& c : codes) rows.append({c});
    return db::ResultSet({QStringLiteral("JOG")}, rows);
}

const QStringList kAllWindowCodes = {"410101", "410102", "410103", "410104", "410401", "410501", "410601"};

}  // namespace

class TestAdminWindows : public QObject {
    Q_OBJECT
    QTemporaryDir dir_;
    std::unique_ptr<db::Connection> db_;

    int count(const QString& sql, const QVariantList& values = {}) {
        return db_->scalar(sql, values).toInt();
    }
    void agent(int ukkod, const QString& name) {
        munkamenet().fo().execute(
            QStringLiteral("INSERT INTO Uzkot (UKKOD, UKNEV, \"ÜkKódRégi\", UKTITULUS) VALUES (?, ?, ?, '')"),
            {ukkod, name, QStringLiteral("K%1").arg(ukkod)});
    }
    // A fresh database as the session's main connection, the window's codes granted.
    void freshSession(const QStringList& codes = kAllWindowCodes) {
        resetMunkamenet();
        munkamenet().FoKapcsolat = test::openFresh();
        munkamenet().JogLista = rights(codes);
        munkamenet().Beallitas1 = 1;
    }

    // The codes the windows' controls, the menu entries and the toolbar buttons carry in their tags,
    // gathered once: the tags come from the program's tables, not from the database.
    QSet<QString> carried_;
    void gatherCarriedCodes() {
        test::ScriptedPrompter prompter;
        setModalHandler([](QDialog& d) { d.reject(); });
        QSet<QString>& carried = carried_;
        const auto collect = [&](QObject* root) {
            QList<QObject*> items{root};
            items << root->findChildren<QObject*>();
            for (QObject* o : items) {
                const QString tag = tagOf(o);
                const qsizetype open = tag.indexOf(QLatin1Char('['));
                const qsizetype close = tag.indexOf(QLatin1Char(']'), open);
                if (open < 0 || close < 0) continue;
                for (QString code : tag.mid(open + 1, close - open - 1).split(QLatin1Char(','))) {
                    code = code.trimmed();
                    if (code.size() > 1 && code.at(0).toUpper() == QLatin1Char('E') && code.at(1).isDigit())
                        code.remove(0, 1);
                    if (!code.isEmpty()) carried.insert(code);
                }
            }
        };
        for (const QString& name : WindowRegistry::formNames()) {
            std::unique_ptr<QWidget> w(WindowRegistry::create(name));
            if (w) collect(w.get());
        }
        {
            FoAblak main;
            collect(&main);
        }
        setModalHandler({});
    }

  private slots:
    void initTestCase_data() { test::addBackendRows(); }
    void initTestCase() {
        qputenv("KELVORA_SETTINGS", (dir_.path() + "/ws.conf").toUtf8());
        programRegisztracio();
    }
    void cleanup() {
        setModalHandler({});
        setFolderChooser({});
    }

    // The administrator of a new office, from the login through the three windows.
    void newOfficeRoad() {
        test::freshDataFolder();
        db_ = test::firstStartDatabase(QStringLiteral("Első jelszó"));
        QVERIFY(Main(QString()));
        frmLogin* login = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* l = qobject_cast<frmLogin*>(w); l && l->isVisible()) login = l;
        QVERIFY(login);
        login->txtPassword->setText(QStringLiteral("Első jelszó"));
        QTest::mouseClick(login->cmdOK, Qt::LeftButton);
        FoAblak* main = FoAblak::instance();
        QVERIFY(main && main->isVisible());
        test::lookWithoutDrawing(main);  // the road reads its windows, it never looks at a drawn one
        for (const char* entry : {"Grant", "ExportDatabase", "bkp"})
            QVERIFY2(main->isReachable(entry), entry);
        agent(500, QStringLiteral("Szabó Kata"));

        test::ScriptedPrompter p;
        int groupNumber = 0;
        setModalHandler([&](QDialog& d) {
            auto* w = d.findChild<FrmGrant*>();
            QVERIFY(w);
            QCOMPARE(test::clippedTextsWhenShown(&d), QStringList());
            // a group with the contracts' menu and everything below it
            w->tabs()->setCurrentIndex(1);
            press(w->button(kBtnNewGroup));
            QCOMPARE(w->state(), int(kNewGroup));
            line(*w, "TxtCsoportnév")->setText(QStringLiteral("Üzletkötők"));
            w->rightsTree()->setCurrentItem(w->rightsNode(QStringLiteral("1")));
            w->tickBranch(false);
            press(w->button(kBtnOk));
            QCOMPARE(w->state(), int(kBrowsing));
            groupNumber = count(QStringLiteral("SELECT MIN(UkJogSzint) FROM felhaszn"));
            // a user for the agent, in that group
            w->tabs()->setCurrentIndex(0);
            press(w->button(kBtnNewUser));
            auto* picker = w->form().as<TobboszlopKombo>(QStringLiteral("Kiválasztott"));
            QVERIFY(picker->isVisible());
            QVERIFY(w->button(kBtnOk)->isDefault());
            picker->lineEdit()->setFocus();
            QVERIFY(!w->button(kBtnOk)->isDefault());  // Ctrl+Enter is the picker's
            typeIntoPicker(picker, QStringLiteral("Sza"));
            QCOMPARE(picker->text(), QStringLiteral("Szabó Kata "));
            line(*w, "TxtNév")->setText(QStringLiteral("kata"));
            auto* group = w->form().as<QComboBox>(QStringLiteral("CmbJogosultság"));
            group->setCurrentIndex(group->findText(QStringLiteral("Üzletkötők")));
            line(*w, "TxtJelszó1")->setText(QStringLiteral("Kata jelszava"));
            line(*w, "TxtJelszó2")->setText(QStringLiteral("Kata jelszava"));
            press(w->button(kBtnOk));
            QCOMPARE(w->state(), int(kBrowsing));
            QCOMPARE(w->userList()->textMatrix(w->userList()->row(), 0), QStringLiteral("Szabó Kata"));
            QCOMPARE(w->userList()->textMatrix(w->userList()->row(), 2), QStringLiteral("Üzletkötők"));
            d.close();
        });
        main->openForm(QStringLiteral("FrmGrant"));
        QVERIFY2(p.requests().isEmpty(), qPrintable(p.texts().join('|')));
        QVERIFY(groupNumber < 0);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM JOGALAP WHERE CSOPORT = ? AND JOG = '10'"),
                       {groupNumber}),
                 1);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM JOGALAP WHERE CSOPORT = ? AND JOG = '55'"),
                       {groupNumber}),
                 0);
        QCOMPARE(count(QStringLiteral("SELECT UkJogSzint FROM felhaszn WHERE UkUserID = 'kata'")),
                 -groupNumber);
        QVERIFY(
            JelszoEgyezik(QStringLiteral("Kata jelszava"),
                          db_->scalar(QStringLiteral("SELECT UkPSW FROM felhaszn WHERE UkUserID = 'kata'"))));

        // the backup into the folder the user chooses; no setting 38, no move
        const QString folder = dir_.path() + QStringLiteral("/mentes_") + test::currentBackend();
        QDir(folder).removeRecursively();
        QDir().mkpath(folder);
        setFolderChooser([&](QWidget*, const QString&) { return folder; });
        setModalHandler([&](QDialog& d) {
            auto* w = d.findChild<FrmBackup*>();
            QVERIFY(w);
            QCOMPARE(test::clippedTextsWhenShown(&d), QStringList());
            QVERIFY(!w->cmbAttetel->isVisible());
            // it opens on the data folder's backups
            QCOMPARE(w->Dir1->text(), QDir::toNativeSeparators(db::dataBackupFolder()));
            press(w->cmdDir);
            QVERIFY(w->Label2->text().startsWith(QStringLiteral("A mentett fájl: ")));
            p.answer(Answer::Yes);
            press(w->OKButton);
            d.close();
        });
        main->openForm(QStringLiteral("frmBackup"));
        QCOMPARE(p.texts(), (QStringList{"indulhat a mentés?", "Az adatbázismentés megtörtént!"}));
        const QString file = QDir(folder).filePath(QStringLiteral("kelvora_%1%2%3.bak")
                                                       .arg(QDate::currentDate().year())
                                                       .arg(QDate::currentDate().month())
                                                       .arg(QDate::currentDate().day()));
        QVERIFY2(QFileInfo(file).size() > 0, qPrintable(file));
        p.clear();

        // the export into another chosen folder
        const QString exportFolder = dir_.path() + QStringLiteral("/export_") + test::currentBackend();
        QDir(exportFolder).removeRecursively();
        QDir().mkpath(exportFolder);
        setFolderChooser([&](QWidget*, const QString&) { return exportFolder; });
        auto* e = qobject_cast<FrmAdatbazisExport*>(main->openForm(QStringLiteral("frmAdatbazisExport")));
        QVERIFY(e);
        QCOMPARE(test::clippedTexts(e), QStringList());
        QCOMPARE(e->Dir1->text(), QDir::toNativeSeparators(dataExportFolder()));
        press(e->cmdDir);
        press(e->cmdExport);
        QVERIFY2(p.requests().isEmpty(), qPrintable(p.texts().join('|')));
        QVERIFY(QFileInfo::exists(exportFolder + QStringLiteral("/felhaszn0.xls")));
        QVERIFY(QFileInfo::exists(exportFolder + QStringLiteral("/JOG0.xls")));
        QVERIFY(e->cmdExport->isEnabled());
        main->close();
        delete main;
        db_.reset();
    }

    // Every code that a window's control, a menu entry or a toolbar button carries in its tag has an
    // entry marked "+" in the catalogue of a new database.
    void everyCarriedCodeInTheCatalogue() {
        freshSession();
        if (carried_.isEmpty()) gatherCarriedCodes();
        const QSet<QString>& carried = carried_;
        QVERIFY(carried.contains(QStringLiteral("55")));
        QVERIFY(carried.contains(QStringLiteral("410501")));
        QStringList missing;
        for (const QString& code : carried)
            if (munkamenet()
                    .fo()
                    .scalar(QStringLiteral("SELECT COUNT(*) FROM JOG WHERE AZON = ? AND ENG = '+'"), {code})
                    .toInt() == 0)
                missing << code;
        QVERIFY2(missing.isEmpty(), qPrintable(missing.join(QLatin1Char(' '))));
    }

    // The window's field table as data, and the window made from it.
    void fieldTableAndWindow() {
        freshSession();
        QCOMPARE(test::fieldTableCheck(grantFields()), QStringList());
        FrmGrant w;
        QCOMPARE(test::windowFieldProblems(&w, w.form()), QStringList());
    }

    // The messages of "OK" in their order, the empty list's buttons, and Esc while editing.
    void userEditorChecks() {
        freshSession();
        test::ScriptedPrompter p;
        FrmGrant w;
        w.show();
        QVERIFY(!w.button(kBtnChangeUser)->isEnabled());  // nobody in the list
        QVERIFY(!w.button(kBtnNewPassword)->isEnabled());
        press(w.button(kBtnNewUser));
        press(w.button(kBtnOk));
        auto* group = w.form().as<QComboBox>(QStringLiteral("CmbJogosultság"));
        line(w, "TxtNév")->setText(QStringLiteral("anna"));
        press(w.button(kBtnOk));
        group->setCurrentIndex(0);
        press(w.button(kBtnOk));
        QCOMPARE(p.texts(), (QStringList{"Nincs megadva felhasználó név!", "Nincs megadva jogosultság!",
                                         "Nincs kiválasztva az üzletkötő!"}));
        QCOMPARE(p.requests().first().icon, Icon::Critical);
        QCOMPARE(p.requests().first().title, QStringLiteral("Felhasználói jogosultságok"));
        QTest::keyClick(&w, Qt::Key_Escape);
        QVERIFY(w.isVisible());  // Esc does not close an edit
        QCOMPARE(w.state(), int(kUserEdit));
        press(w.button(kBtnCancel));
        QCOMPARE(w.state(), int(kBrowsing));
    }

    // A taken login name is refused; after a save the list stands on the saved user.
    void savingUsers() {
        freshSession();
        agent(601, QStringLiteral("Bíró Aladár"));
        agent(602, QStringLiteral("Ács Zoltán"));
        db::Connection& fo = munkamenet().fo();
        UserFields f;
        f.login = QStringLiteral("zoli");
        f.group = 6;
        insertUser(fo, 602, QStringLiteral("Ács Zoltán "), f, QStringLiteral("x"));
        test::ScriptedPrompter p;
        FrmGrant w;
        w.show();
        press(w.button(kBtnNewUser));
        typeIntoPicker(w.form().as<TobboszlopKombo>(QStringLiteral("Kiválasztott")), QStringLiteral("Bí"));
        line(w, "TxtNév")->setText(QStringLiteral("ZOLI"));
        w.form().as<QComboBox>(QStringLiteral("CmbJogosultság"))->setCurrentIndex(0);
        line(w, "TxtJelszó1")->setText(QStringLiteral("a"));
        line(w, "TxtJelszó2")->setText(QStringLiteral("b"));
        press(w.button(kBtnOk));
        QVERIFY(line(w, "TxtJelszó1")->text().isEmpty());
        line(w, "TxtJelszó1")->setText(QStringLiteral("a"));
        line(w, "TxtJelszó2")->setText(QStringLiteral("a"));
        press(w.button(kBtnOk));
        line(w, "TxtNév")->setText(QStringLiteral("aladar"));
        press(w.button(kBtnOk));
        QCOMPARE(p.texts(), (QStringList{"A két jelszó nem egyezik meg!", "A felhasználónév már foglalt!"}));
        QCOMPARE(w.state(), int(kBrowsing));
        // "Ács Zoltán " sorts first; the saved user is current nevertheless
        QCOMPARE(w.userList()->textMatrix(w.userList()->row(), 1), QStringLiteral("601"));
        QCOMPARE(line(w, "TxtNév")->text(), QStringLiteral("aladar"));
        // a new password for him
        press(w.button(kBtnNewPassword));
        QVERIFY(line(w, "TxtNév")->text().isEmpty());
        line(w, "TxtJelszó1")->setText(QStringLiteral("új"));
        line(w, "TxtJelszó2")->setText(QStringLiteral("új"));
        press(w.button(kBtnOk));
        QVERIFY(JelszoEgyezik(QStringLiteral("új"),
                              fo.scalar(QStringLiteral("SELECT UkPSW FROM felhaszn WHERE UKKOD = 601"))));
        QVERIFY(JelszoEgyezik(QStringLiteral("x"),
                              fo.scalar(QStringLiteral("SELECT UkPSW FROM felhaszn WHERE UKKOD = 602"))));
    }

    // A user of a group that sorts after the administrators' is shown in her own group, and two
    // saves that change only her e-mail address change nothing else of her row.
    void changeStoresOnlyWhatWasTyped() {
        freshSession();
        agent(601, QStringLiteral("Bíró Anna"));
        db::Connection& fo = munkamenet().fo();
        const int group = -saveGroup(fo, std::nullopt, QStringLiteral("Üzletkötők"), {});
        QVERIFY(group > kAdministratorGroup);
        UserFields f;
        f.login = QStringLiteral("anna");
        f.group = group;
        f.csakSajat = 2;
        f.ctarifa = 1;
        f.emailNev = QStringLiteral("Anna");
        f.emailCim = QStringLiteral("anna@példa.hu");
        insertUser(fo, 601, QStringLiteral("Bíró Anna "), f, QStringLiteral("x"));
        const auto row = [&] {
            return fo.query(QStringLiteral("SELECT * FROM felhaszn WHERE UKKOD = 601")).rows().value(0);
        };
        const QVariantList before = row();
        const int mailColumn =
            fo.query(QStringLiteral("SELECT * FROM felhaszn WHERE UKKOD = 601")).fieldIndex("EmailCim");
        const int versionColumn = fo.query(QStringLiteral("SELECT * FROM felhaszn WHERE UKKOD = 601"))
                                      .fieldIndex(db::rowVersionColumn());
        QVERIFY(mailColumn >= 0 && versionColumn >= 0);
        test::ScriptedPrompter p;
        FrmGrant w;
        w.show();
        auto* groups = w.form().as<QComboBox>(QStringLiteral("CmbJogosultság"));
        QCOMPARE(groups->currentText(), QStringLiteral("Üzletkötők"));
        for (const QString& mail : {QStringLiteral("anna@uj.hu"), QStringLiteral("anna@masik.hu")}) {
            press(w.button(kBtnChangeUser));
            line(w, "TxtEmailcím")->setText(mail);
            press(w.button(kBtnOk));
            QCOMPARE(p.texts(), QStringList());
            QCOMPARE(groups->currentText(), QStringLiteral("Üzletkötők"));
            QVariantList expected = before;
            expected[mailColumn] = mail;
            expected[versionColumn] = row().value(versionColumn);
            QCOMPARE(row(), expected);
        }
    }

    // Two workstations on one user or group: this window read them before the other stored the
    // user's e-mail address and renamed the administrators' group. The window's change of the user,
    // its new password for her and its rename of the group are each refused over the version read,
    // nothing of them stored (No keeps the edit on screen). Yes shows what is stored with what was
    // typed here kept (her e-mail name, the passwords; the group's name, which both changed, as she
    // chooses it), stored together with the other's address.
    void twoWorkstationsOnOneUserOrGroup_data() {
        QTest::addColumn<int>("edit");
        QTest::addColumn<QString>("record");
        QTest::newRow("user") << int(kUserEdit) << QString::fromUtf8("„anna” felhasználó");
        QTest::newRow("password") << int(kPasswordEdit) << QString::fromUtf8("„anna” felhasználó");
        QTest::newRow("group") << int(kGroupEdit) << QString::fromUtf8("„Rendszergazdák” csoport");
    }
    void twoWorkstationsOnOneUserOrGroup() {
        QFETCH(int, edit);
        QFETCH(QString, record);
        freshSession();
        agent(601, QStringLiteral("Bíró Anna"));
        db::Connection& fo = munkamenet().fo();
        UserFields f;
        f.login = QStringLiteral("anna");
        f.group = kAdministratorGroup;
        f.emailCim = QStringLiteral("anna@regi.hu");
        insertUser(fo, 601, QStringLiteral("Bíró Anna "), f, QStringLiteral("x"));
        test::ScriptedPrompter p;
        FrmGrant w;
        w.show();
        db::Connection other;
        other.open(fo.connectionText());
        UserFields theirs = f;
        theirs.emailCim = QStringLiteral("anna@masik.hu");
        updateUser(other, loadUsers(other).first(), theirs);
        const auto groups = loadGroups(other);
        saveGroup(other, groups.first(), QStringLiteral("Gazdák"), {});
        const auto stored = [&] {
            return fo.query(QStringLiteral("SELECT * FROM felhaszn ORDER BY FKODJA")).rows();
        };
        const auto before = stored();
        const auto typeIn = [&] {
            if (edit == kUserEdit) {
                w.tabs()->setCurrentIndex(0);
                press(w.button(kBtnChangeUser));
                line(w, "TxtEmailNév")->setText(QStringLiteral("Anna B."));
            } else if (edit == kPasswordEdit) {
                w.tabs()->setCurrentIndex(0);
                press(w.button(kBtnNewPassword));
                line(w, "TxtJelszó1")->setText(QStringLiteral("új"));
                line(w, "TxtJelszó2")->setText(QStringLiteral("új"));
            } else {
                w.tabs()->setCurrentIndex(1);
                press(w.button(kBtnChangeGroup));
                line(w, "TxtCsoportnév")->setText(QStringLiteral("Adminok"));
            }
            press(w.button(kBtnOk));
        };
        const QStringList question{reloadKeepingEditsQuestion(record)};
        QStringList offered;
        test::answerKeptValues(offered, true);
        p.answer(Answer::No);
        typeIn();
        QCOMPARE(p.texts(), question);
        QCOMPARE(w.state(), edit);
        QCOMPARE(stored(), before);
        p.clear();
        p.answer(Answer::Yes);
        press(w.button(kBtnOk));
        QCOMPARE(p.texts(), question);
        QCOMPARE(offered,
                 edit == kGroupEdit ? QStringList{QStringLiteral("Adminok / Gazdák")} : QStringList());
        // read again with hers kept and stored by that store: she is out of her change
        setModalHandler({});
        QCOMPARE(w.state(), int(kBrowsing));
        QVERIFY(stored() != before);
        const UserRow u = loadUsers(fo).first().record;
        QCOMPARE(u.emailCim, QStringLiteral("anna@masik.hu"));
        QCOMPARE(u.emailNev, edit == kUserEdit ? QStringLiteral("Anna B.") : f.emailNev);
        QCOMPARE(JelszoEgyezik(QStringLiteral("új"),
                               fo.scalar(QStringLiteral("SELECT UkPSW FROM felhaszn WHERE UKKOD = 601"))),
                 edit == kPasswordEdit);
        QCOMPARE(loadGroups(fo).first().record.name,
                 edit == kGroupEdit ? QStringLiteral("Adminok") : QStringLiteral("Gazdák"));
    }

    // The grants ticked here are kept over another workstation's rename of the group, and the other's
    // grant over hers: her store is refused, Yes reads the group again with her tick put back (nothing
    // to choose, the two changed different things), and the group ends stored with the other's name,
    // the other's grant and hers.
    void groupGrantsKeptOverAnotherRename() {
        freshSession();
        db::Connection& fo = munkamenet().fo();
        fo.execute(
            QStringLiteral("INSERT INTO JOG (AZON, TIPUS, HELY, NYELV1, ENG) VALUES "
                           "('901', 'A', '', 'Próba', '+'), ('902', 'A', '', 'Másik', '+')"));
        test::ScriptedPrompter p;
        QStringList offered;
        test::answerKeptValues(offered);
        FrmGrant w;
        w.show();
        w.tabs()->setCurrentIndex(1);
        press(w.button(kBtnChangeGroup));
        const QStringList before =
            loadGrants(fo, w.groupTree()->topLevelItem(0)->data(0, kGroupTagRole).toInt());
        w.rightsNode(QStringLiteral("901"))->setCheckState(0, Qt::Checked);
        {
            db::Connection other;
            other.open(fo.connectionText());
            const auto groups = loadGroups(other);
            saveGroup(other, groups.first(), QStringLiteral("Gazdák"),
                      before + QStringList{QStringLiteral("902")});
        }
        p.answerAlways(Answer::Yes);
        press(w.button(kBtnOk));
        QCOMPARE(offered, QStringList());
        // read again with her tick kept and stored by that store: she is out of her change
        setModalHandler({});
        QCOMPARE(w.state(), int(kBrowsing));
        QCOMPARE(p.requests().size(), 1);
        const auto groups = loadGroups(fo);
        QCOMPARE(groups.first().record.name, QStringLiteral("Gazdák"));
        const QStringList grants = loadGrants(fo, groups.first().record.number);
        QVERIFY2(grants.contains(QStringLiteral("901")) && grants.contains(QStringLiteral("902")),
                 qPrintable(grants.join(' ')));
        QCOMPARE(grants.size(), before.size() + 2);
    }

    // The rights tree: the places, the pictures, ticks only while a group is changed, the right
    // button by the tree, and the codes a save needs.
    void rightsTree() {
        freshSession();
        db::Connection& fo = munkamenet().fo();
        fo.execute(
            QStringLiteral("INSERT INTO JOG (AZON, TIPUS, HELY, NYELV1, ENG) VALUES "
                           "('901', 'A', '', 'Próba', '+'), ('902', 'A', '', 'Próba bővebb', '+'), "
                           "('903', 'M', '901', 'Alatta', '+'), ('904', 'M', '901', 'Rejtett', '-')"));
        fo.execute(QStringLiteral("INSERT INTO JOGALAP (CSOPORT, JOG) VALUES (-6, '903'), (-6, 'NINCS')"));
        test::ScriptedPrompter p;
        FrmGrant w;
        w.show();
        QTreeWidgetItem* jog = w.rightsNode(QStringLiteral("55"));
        QTreeWidgetItem* ujCsoport = w.rightsNode(QStringLiteral("410101"));
        QVERIFY(jog && ujCsoport);
        QCOMPARE(ujCsoport->parent(), jog);
        QCOMPARE(w.rightsNode(QStringLiteral("903"))->parent(), w.rightsNode(QStringLiteral("901")));
        QVERIFY(!w.rightsNode(QStringLiteral("904")));
        QCOMPARE(w.rightsNode(QStringLiteral("1"))->data(0, kNodePictureRole).toInt(), 2);
        QCOMPARE(ujCsoport->data(0, kNodePictureRole).toInt(), 6);
        QCOMPARE(w.rightsNode(QStringLiteral("903"))->data(0, kNodePictureRole).toInt(), 3);  // granted
        QVERIFY(!(ujCsoport->flags() & Qt::ItemIsUserCheckable));
        w.tabs()->setCurrentIndex(1);
        press(w.button(kBtnChangeGroup));
        QVERIFY(ujCsoport->flags() & Qt::ItemIsUserCheckable);
        ujCsoport->setCheckState(0, Qt::Checked);
        QCOMPARE(ujCsoport->data(0, kNodePictureRole).toInt(), 5);
        w.rightsTree()->setCurrentItem(w.rightsNode(QStringLiteral("901")));
        w.tickBranch(false);
        QCOMPARE(w.rightsNode(QStringLiteral("903"))->checkState(0), Qt::Checked);
        QCOMPARE(w.rightsNode(QStringLiteral("902"))->checkState(0), Qt::Unchecked);  // a label alike
        w.rightsNode(QStringLiteral("901"))->setExpanded(true);
        w.tickBranch(true);
        QCOMPARE(w.rightsNode(QStringLiteral("903"))->checkState(0), Qt::Unchecked);
        QVERIFY(!w.rightsNode(QStringLiteral("901"))->isExpanded());
        w.rightsNode(QStringLiteral("901"))->setExpanded(true);
        QVERIFY(!w.rightsNode(QStringLiteral("901"))->isExpanded());  // not granted: stays closed
        // the save is checked against the code again
        munkamenet().JogLista = rights({"410101"});
        press(w.button(kBtnOk));
        QCOMPARE(p.lastText(), QStringLiteral("Nincs jogosultsága ehhez a művelethez!"));
        munkamenet().JogLista = rights(kAllWindowCodes);
        press(w.button(kBtnOk));
        QCOMPARE(w.state(), int(kBrowsing));
        const db::ResultSet g =
            fo.query(QStringLiteral("SELECT JOG FROM JOGALAP WHERE CSOPORT = -6 ORDER BY JOG"));
        QCOMPARE(g.recordCount(), 1);  // the code without an entry is dropped
        QCOMPARE(g.at(0, 0).toString(), QStringLiteral("410101"));
    }

    // A new group gets a working menu from the window's own buttons: the hint says that a tick
    // grants one right, "Ág bejelölése" ticks the chosen menu with everything below it, and the
    // save stores every entry of that menu; "Ág törlése" takes a branch back.
    void branchButtons() {
        freshSession();
        const auto count = [](const QString& sql, const QVariantList& values = {}) {
            return munkamenet().fo().scalar(sql, values).toInt();
        };
        test::ScriptedPrompter p;
        FrmGrant w;
        w.show();
        w.tabs()->setCurrentIndex(1);
        QVERIFY(w.branchHint()->isVisible());
        QVERIFY(w.branchHint()->text().contains(w.branchButton(false)->text()));
        QVERIFY(!w.branchButton(false)->isEnabled());  // ticks only while a group is changed
        press(w.button(kBtnNewGroup));
        QVERIFY(w.branchButton(false)->isEnabled() && w.branchButton(true)->isEnabled());
        line(w, "TxtCsoportnév")->setText(QStringLiteral("Üzletkötők"));
        const MenuDef& contracts = foMenuk().at(0);
        QCOMPARE(contracts.vezerlo, QStringLiteral("Szerződések"));
        w.rightsTree()->setCurrentItem(w.rightsNode(QString::number(contracts.jogKod)));
        press(w.branchButton(false));
        w.rightsTree()->setCurrentItem(w.rightsNode(QStringLiteral("16")));
        press(w.branchButton(true));
        QCOMPARE(w.rightsNode(QStringLiteral("16"))->checkState(0), Qt::Unchecked);
        press(w.button(kBtnOk));
        QVERIFY2(p.requests().isEmpty(), qPrintable(p.texts().join('|')));
        const int group = count(QStringLiteral("SELECT MIN(UkJogSzint) FROM felhaszn"));
        for (const MenuBejegyzes& e : contracts.bejegyzesek)
            QVERIFY2(count(QStringLiteral("SELECT COUNT(*) FROM JOGALAP WHERE CSOPORT = ? AND JOG = ?"),
                           {group, QString::number(e.jogKod)}) == (e.jogKod == 16 ? 0 : 1),
                     qPrintable(e.felirat));
    }

    // New group, subgroup and deletion.
    void groupButtons() {
        freshSession();
        db::Connection& fo = munkamenet().fo();
        fo.execute(QStringLiteral("INSERT INTO JOGALAP (CSOPORT, JOG) VALUES (-6, '10'), (-6, '19')"));
        agent(700, QStringLiteral("Tag Tamás"));
        test::ScriptedPrompter p;
        FrmGrant w;
        w.show();
        w.tabs()->setCurrentIndex(1);
        press(w.button(kBtnNewSubgroup));
        QCOMPARE(w.state(), int(kNewGroup));
        QVERIFY(line(w, "TxtCsoportnév")->text().isEmpty());
        QCOMPARE(w.rightsNode(QStringLiteral("10"))->checkState(0), Qt::Checked);  // the group's ticks
        press(w.button(kBtnOk));
        QCOMPARE(p.lastText(), QStringLiteral("Csoport neve nincs megadva!"));
        line(w, "TxtCsoportnév")->setText(QStringLiteral("Alcsoport"));
        press(w.button(kBtnOk));
        QCOMPARE(w.groupTree()->topLevelItemCount(), 2);
        QCOMPARE(
            fo.query(QStringLiteral("SELECT JOG FROM JOGALAP WHERE CSOPORT = -7 ORDER BY JOG")).recordCount(),
            2);
        QCOMPARE(w.groupTree()->currentItem()->text(0), QStringLiteral("Alcsoport"));
        press(w.button(kBtnNewGroup));
        QCOMPARE(w.rightsNode(QStringLiteral("10"))->checkState(0), Qt::Unchecked);  // no ticks
        press(w.button(kBtnCancel));
        // a member keeps the group; without members it goes after the question
        UserFields f;
        f.login = QStringLiteral("tamas");
        f.group = 7;
        insertUser(fo, 700, QStringLiteral("Tag Tamás "), f, QStringLiteral("x"));
        p.clear();
        p.answer(Answer::Yes);
        press(w.button(kBtnDeleteGroup));
        QCOMPARE(p.lastText(), QStringLiteral("A csoport nem törölhető, mert felhasználók tartoznak hozzá!"));
        fo.execute(QStringLiteral("DELETE FROM felhaszn WHERE UKKOD = 700"));
        p.clear();
        p.answer(Answer::Yes);
        press(w.button(kBtnDeleteGroup));
        QCOMPARE(p.texts().size(), 1);
        QCOMPARE(w.groupTree()->topLevelItemCount(), 1);
        QCOMPARE(fo.scalar(QStringLiteral("SELECT COUNT(*) FROM JOGALAP WHERE CSOPORT = -7")).toInt(), 0);
    }

    // A folder typed into the folder box is where the backup goes.
    void typedFolderTakesTheBackup() {
        freshSession();
        const QString folder = dir_.path() + QStringLiteral("/beirt_") + test::currentBackend();
        QDir(folder).removeRecursively();
        QDir().mkpath(folder);
        test::ScriptedPrompter p;
        FrmBackup b;
        b.show();
        QVERIFY(!b.Dir1->isReadOnly());
        b.Dir1->selectAll();  // the folder it opened on, typed over
        QTest::keyClicks(b.Dir1, QDir::toNativeSeparators(folder));
        QVERIFY(b.Label2->text().startsWith(QStringLiteral("A mentett fájl: ") +
                                            QDir::toNativeSeparators(folder)));
        p.answer(Answer::Yes);
        press(b.OKButton);
        QCOMPARE(p.texts(), (QStringList{"indulhat a mentés?", "Az adatbázismentés megtörtént!"}));
        QCOMPARE(QDir(folder).entryList(QDir::Files).size(), 1);
    }

    // Without the codes the buttons stay off; with setting 38 the move asks first, naming the target.
    void codesAndTheMoveQuestion() {
        freshSession({QStringLiteral("410601")});
        FrmGrant w;
        w.show();
        QVERIFY(!w.button(kBtnNewUser)->isEnabled());
        QVERIFY(!w.button(kBtnChangeGroup)->isEnabled());
        munkamenet().fo().execute(QStringLiteral("INSERT INTO D_Set (ID, megj2) VALUES (38, 'masolat')"));
        test::ScriptedPrompter p;
        FrmBackup b;
        b.show();
        QVERIFY(b.cmbAttetel->isVisible());
        QCOMPARE(b.cmbAttetel->text(), QStringLiteral("Adatbázis áttétele a masolat adatbázisba."));
        p.answer(Answer::No);
        press(b.cmbAttetel);
        QCOMPARE(p.texts().size(), 1);
        QVERIFY(p.lastText().contains(QStringLiteral("masolat")));
        // the folder box emptied: no folder to back up into
        b.Dir1->selectAll();
        QTest::keyClick(b.Dir1, Qt::Key_Delete);
        press(b.OKButton);
        QCOMPARE(p.lastText(), QStringLiteral("Válassza ki a mappát, ahová a mentés kerüljön!"));
    }

    // A new office's first backup and export need no folder chosen: the backup window opens on the
    // data folder's backups, shows the file it will write there, and its folder dialog starts there;
    // the export window opens on the data folder's export folder and writes its lists there.
    void backupAndExportStartInTheDataFolder() {
        test::freshDataFolder();
        freshSession();
        test::ScriptedPrompter p;
        FrmBackup b;
        b.show();
        const QString backups = QDir(dataFolder()).filePath(QStringLiteral("Backups"));
        QVERIFY(QFileInfo(backups).isDir());
        QCOMPARE(b.Dir1->text(), QDir::toNativeSeparators(backups));
        QCOMPARE(b.Label2->text(), QStringLiteral("A mentett fájl: ") +
                                       QDir::toNativeSeparators(
                                           QDir(backups).filePath(db::folderBackupFileName(clock::today()))));
        QString offered;
        setModalHandler([&](QDialog& d) {
            auto* files = qobject_cast<QFileDialog*>(&d);
            QVERIFY(files);
            offered = files->directory().absolutePath();
            d.reject();
        });
        press(b.cmdDir);
        QCOMPARE(offered, QDir(backups).absolutePath());
        QCOMPARE(b.Dir1->text(), QDir::toNativeSeparators(backups));  // cancelled: the folder stays
        p.answer(Answer::Yes);
        press(b.OKButton);
        QCOMPARE(p.texts(), (QStringList{"indulhat a mentés?", "Az adatbázismentés megtörtént!"}));
        QCOMPARE(QDir(backups).entryList(QDir::Files), QStringList{db::folderBackupFileName(clock::today())});
        p.clear();

        FrmAdatbazisExport e;
        e.show();
        const QString exports = QDir(dataFolder()).filePath(QStringLiteral("Export"));
        QCOMPARE(e.Dir1->text(), QDir::toNativeSeparators(exports));
        press(e.cmdExport);
        QVERIFY2(p.requests().isEmpty(), qPrintable(p.texts().join('|')));
        QVERIFY(QFileInfo::exists(QDir(exports).filePath(QStringLiteral("JOG0.xls"))));
    }
};

QTEST_MAIN(TestAdminWindows)
#include "tst_adminwindows.moc"
