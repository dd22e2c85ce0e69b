// The administration's rules as tables: the rights catalogue made from the registered codes, the
// place of each entry in the rights tree, its pictures, the numbering of new groups, the checks of
// the rights window's saves, and the backup file names.
#include "admin/databaseexport.h"
#include "admin/grantrules.h"
#include "admin/rightscatalogue.h"
#include "db/databasebackup.h"

#include <QTest>

using namespace kelvora;
using namespace kelvora::admin;

// Lets QFETCH and addColumn carry the entry list in a QVariant. It specializes a Qt template, so
// it stands outside any namespace and before the first use.
Q_DECLARE_METATYPE(QList<kelvora::admin::CatalogueEntry>)

namespace {
// Builds a catalogue row for the tree tables; the code also fills the last field, so a row needs
// only its code, type and HELY. An empty HELY names no parent.
CatalogueEntry entry(const char* code, const char* tipus, const char* hely = "") {
    return {QString::fromUtf8(code), QString::fromUtf8(tipus), QString::fromUtf8(hely),
            QString::fromUtf8(code)};
}
}  // namespace

// Each private slot is a test of its own and shares no state with the others. A slot ending in
// _data fills the table for the slot of the same name, which then runs once per row.
class TestAdminRules : public QObject {
    Q_OBJECT

  private slots:
    // Registered codes become catalogue rows: trimmed, each once (a label given later fills a bare
    // code), labelled by themselves without a label, typed by their shape unless given.
    void catalogueFromRegisteredCodes() {
        // The fields are the code, the label, the HELY and the type. The order of the rows
        // matters, because the three rows for 410101 test which of them supplies the label.
        const QList<JogBejegyzes> registered = {
            {" 410101 ", {}, {}, {}},                 // bare first
            {"55", "Jog", "", "A"},                   // a menu entry of a menu without code
            {"410101", "Jog: Új csoport", "55", {}},  // its label later
            {"410101", "Másik felirat", "1", {}},     // a second label does not win
            {"410000", "Jogok ablaka", "55", {}},     // a window code
            {"JUTZARAS", {}, {}, {}},                 // an odd length, no label
            {"", "üres", {}, {}},                     // no code: left out
            {"7", "Számlázás", {}, {}},               // a short code
        };
        const QList<CatalogueEntry> c = catalogueFromRegistered(registered);
        // Eight registrations leave five rows: the three for 410101 merge into one and the empty
        // code is dropped.
        QCOMPARE(c.size(), 5);
        // The merged row keeps the place of its first, bare registration, while its label and HELY
        // come from the second one; "Másik felirat" and HELY "1" are ignored.
        QCOMPARE(c[0].azon, QStringLiteral("410101"));
        QCOMPARE(c[0].nyelv1, QStringLiteral("Jog: Új csoport"));
        QCOMPARE(c[0].hely, QStringLiteral("55"));
        QCOMPARE(c[0].tipus, QStringLiteral("T"));
        // Only this type was given in the registration. The others follow from the code: 410000
        // becomes "R", the short "7" becomes "M", and 410101 and JUTZARAS become "T".
        QCOMPARE(c[1].tipus, QStringLiteral("A"));
        QCOMPARE(c[2].tipus, QStringLiteral("R"));
        QCOMPARE(c[3].azon, QStringLiteral("JUTZARAS"));
        QCOMPARE(c[3].nyelv1, QStringLiteral("JUTZARAS"));
        QCOMPARE(c[3].tipus, QStringLiteral("T"));
        QCOMPARE(c[4].tipus, QStringLiteral("M"));
    }

    void parentByCode_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("parent");
        // A control's parent is its first four characters followed by "00": 410101 gives 4101 and
        // so 410100.
        QTest::newRow("control") << "410101"
                                 << "410100";
        // A code ending in "00" goes up one level further, keeping two characters: 410100 gives
        // 410000.
        QTest::newRow("group") << "410100"
                               << "410000";
        QTest::newRow("window") << "410000"
                                << "";
        QTest::newRow("short") << "55"
                               << "";
        // Five characters are too few for a parent by code, while seven, as in the next row, are
        // enough.
        QTest::newRow("five characters") << "12345"
                                         << "";
        QTest::newRow("longer control") << "4101011"
                                        << "410100";
        // The control's cut still works when the group part is 00: 4100 followed by "00" is
        // 410000, so the control hangs directly under the window.
        QTest::newRow("group code 00 in the middle") << "410010"
                                                     << "410000";
        // An empty result leaves the choice to the entry's HELY in treeParents.
        QTest::newRow("00 in third and fourth, ends in 00: by HELY") << "4100100"
                                                                     << "";
    }
    void parentByCode() {
        QFETCH(QString, code);
        QFETCH(QString, parent);
        QCOMPARE(admin::parentByCode(code), parent);
    }

    // The tree's places: "A" at the top; by code when that node is in; else by HELY; else at the top;
    // a second row of a code left out.
    void treeParents_data() {
        QTest::addColumn<QList<CatalogueEntry>>("entries");
        QTest::addColumn<QVector<int>>("parents");
        // The results are indexes into the entry list, with -1 for the top. 410100 goes under
        // 410000 at index 2 although its HELY says "1", and 410101 under index 3 despite HELY
        // "55": a parent found by code wins. 410000 has no parent by code, so its HELY "55" puts
        // it under index 1.
        QTest::newRow("menu, entry, window, group, control")
            << QList<CatalogueEntry>{entry("4", "A"), entry("55", "M", "4"), entry("410000", "R", "55"),
                                     entry("410100", "T", "1"), entry("410101", "T", "55")}
            << QVector<int>{-1, 0, 1, 2, 3};
        // 410101 would belong under 410100, which is not in the list, so HELY "4" puts it at index
        // 0. For 520101 neither 520100 nor 99 is present, and 66 has no HELY, so both go to the
        // top.
        QTest::newRow("missing parents: by HELY, then the top")
            << QList<CatalogueEntry>{entry("4", "A"), entry("410101", "T", "4"), entry("520101", "T", "99"),
                                     entry("66", "M", "")}
            << QVector<int>{-1, 0, -1, -1};
        QTest::newRow("an A entry stays at the top whatever its HELY")
            << QList<CatalogueEntry>{entry("4", "A"), entry("5", "A", "4")} << QVector<int>{-1, -1};
        // The second "10" gets kLeftOut but keeps its position in the result, so the indexes still
        // match the entries. 100101 finds no 100100 and goes by HELY to the first "10", at index
        // 1.
        QTest::newRow("duplicate codes")
            << QList<CatalogueEntry>{entry("4", "A"), entry("10", "M", "4"), entry("10", "M", "4"),
                                     entry("100101", "T", "10")}
            << QVector<int>{-1, 0, kLeftOut, 1};
        // Both codes are long enough for a parent by code, JUTZ00 and 123400, but neither is in
        // the list, so HELY decides.
        QTest::newRow("odd lengths") << QList<CatalogueEntry>{entry("4", "A"), entry("JUTZARAS", "T", "4"),
                                                              entry("1234567", "T", "4")}
                                     << QVector<int>{-1, 0, 0};
    }
    void treeParents() {
        QFETCH(QList<CatalogueEntry>, entries);
        QFETCH(QVector<int>, parents);
        QCOMPARE(admin::treeParents(entries), parents);
    }

    void pictures() {
        // Each type has a pair of picture numbers, the ticked one being one lower than the
        // unticked.
        const struct {
            const char* tipus;
            int unticked, ticked;
        } rows[] = {{"A", 2, 1}, {"M", 4, 3}, {"T", 6, 5}, {"R", 8, 7}};
        for (const auto& r : rows) {
            QCOMPARE(treePicture(QString::fromLatin1(r.tipus), false), r.unticked);
            QCOMPARE(treePicture(QString::fromLatin1(r.tipus), true), r.ticked);
        }
    }

    void groupNumbering() {
        // The result is one below a negative number and -1 for anything else, null included: 5 and
        // 0 give -1, -3 gives -4. New numbers therefore stay negative.
        QCOMPARE(newGroupNumber(QVariant()), -1);
        QCOMPARE(newGroupNumber(5), -1);
        QCOMPARE(newGroupNumber(0), -1);
        QCOMPARE(newGroupNumber(-1), -2);
        QCOMPARE(newGroupNumber(-3), -4);
    }

    // The checks of "OK" for users and passwords, in their order.
    void userSaveChecks_data() {
        QTest::addColumn<int>("state");
        QTest::addColumn<bool>("isNew");
        QTest::addColumn<QString>("login");
        QTest::addColumn<bool>("group");
        QTest::addColumn<bool>("agent");
        QTest::addColumn<QString>("pw1");
        QTest::addColumn<QString>("pw2");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focus");
        // Login, group and agent are all missing here; the expected message shows which check
        // wins.
        QTest::newRow("no login comes first") << 1 << true << "" << false << false << ""
                                              << ""
                                              << "Nincs megadva felhasználó név!"
                                              << "TxtNév";
        QTest::newRow("no group") << 1 << true << "anna" << false << false << ""
                                  << ""
                                  << "Nincs megadva jogosultság!"
                                  << "CmbJogosultság";
        QTest::newRow("no agent") << 1 << true << "anna" << true << false << "a"
                                  << "a"
                                  << "Nincs kiválasztva az üzletkötő!"
                                  << "Kiválasztott";
        // The two passwords are equal, yet a new user may not have an empty one; the refusal uses
        // the same text as a mismatch.
        QTest::newRow("new user, empty passwords") << 1 << true << "anna" << true << true << ""
                                                   << ""
                                                   << "A két jelszó nem egyezik meg!"
                                                   << "TxtJelszó1";
        QTest::newRow("new user, passwords differ") << 1 << true << "anna" << true << true << "a"
                                                    << "b"
                                                    << "A két jelszó nem egyezik meg!"
                                                    << "TxtJelszó1";
        QTest::newRow("new user accepted") << 1 << true << "anna" << true << true << "a"
                                           << "a"
                                           << ""
                                           << "";
        // The missing agent and the differing passwords are both accepted, because these checks
        // apply to a new user only.
        QTest::newRow("change ignores passwords") << 1 << false << "anna" << true << false << "x"
                                                  << ""
                                                  << ""
                                                  << "";
        // In this state only the passwords count: login, group and agent are all empty and the
        // save still passes.
        QTest::newRow("password change without agent") << 4 << true << "" << false << false << "x"
                                                       << "x"
                                                       << ""
                                                       << "";
        QTest::newRow("password change, differing") << 4 << true << "" << false << false << "x"
                                                    << "y"
                                                    << "A két jelszó nem egyezik meg!"
                                                    << "TxtJelszó1";
    }
    void userSaveChecks() {
        QFETCH(int, state);
        QFETCH(bool, isNew);
        QFETCH(QString, login);
        QFETCH(bool, group);
        QFETCH(bool, agent);
        QFETCH(QString, pw1);
        QFETCH(QString, pw2);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        // The third field is fixed to true, meaning that there is a current user; noCurrentUser
        // covers false. An empty expected message stands for an accepted save.
        const std::optional<SaveRefusal> r =
            userSaveRefusal({state, isNew, true, login, group, agent, pw1, pw2});
        QCOMPARE(r ? r->message : QString(), message);
        QCOMPARE(r ? r->focus : QString(), focus);
        // Only the password mismatch asks for the password fields to be cleared; the other
        // refusals leave what was typed.
        if (r) QCOMPARE(r->clearPasswords, message.startsWith(QStringLiteral("A két jelszó")));
    }

    // A change or a password with no current user is refused rather than run without a user.
    void noCurrentUser() {
        // Login and group are filled in, so the refusal can come only from the false third field.
        QVERIFY(userSaveRefusal({kUserEdit, false, false, "anna", true, false, {}, {}}));
        QVERIFY(userSaveRefusal({kPasswordEdit, true, false, {}, false, false, "x", "x"}));
        // The same false is accepted for a new user, who does not exist yet and so cannot be the
        // current one.
        QVERIFY(!userSaveRefusal({kUserEdit, true, false, "anna", true, true, "x", "x"}));
    }

    void groupNameCheck() {
        // Three spaces count as no name, while the spaces around a real name below cause no
        // refusal.
        QCOMPARE(groupSaveRefusal(QStringLiteral("   "))->message,
                 QStringLiteral("Csoport neve nincs megadva!"));
        QVERIFY(!groupSaveRefusal(QStringLiteral(" Üzletkötők ")));
    }

    void codesOfTheSaves() {
        // The second argument separates a new user (410501) from a changed one (410601), and the
        // third separates the two codes of kNewGroup. Browsing saves nothing and has no code.
        QCOMPARE(saveRightsCode(kUserEdit, true, false), QStringLiteral("410501"));
        QCOMPARE(saveRightsCode(kUserEdit, false, false), QStringLiteral("410601"));
        QCOMPARE(saveRightsCode(kPasswordEdit, true, false), QStringLiteral("410401"));
        QCOMPARE(saveRightsCode(kGroupEdit, false, false), QStringLiteral("410103"));
        QCOMPARE(saveRightsCode(kNewGroup, false, false), QStringLiteral("410101"));
        QCOMPARE(saveRightsCode(kNewGroup, false, true), QStringLiteral("410102"));
        QCOMPARE(saveRightsCode(kBrowsing, false, false), QString());
    }

    // The folder backup's file name: the month and day without leading zeros.
    void folderBackupNames() {
        // Year, month and day are simply joined: 2026, 3 and 5 give 202635, and 2025, 11 and 15
        // give 20251115.
        QCOMPARE(db::folderBackupFileName(QDate(2026, 3, 5)), QStringLiteral("kelvora_202635.bak"));
        QCOMPARE(db::folderBackupFileName(QDate(2025, 11, 15)), QStringLiteral("kelvora_20251115.bak"));
    }

    void secretColumns() {
        // Table and column names match in any letter case, and both must match: another column of
        // felhaszn is not secret.
        QVERIFY(isSecretColumn(QStringLiteral("felhaszn"), QStringLiteral("UkPSW")));
        QVERIFY(isSecretColumn(QStringLiteral("FELHASZN"), QStringLiteral("ukpsw")));
        QVERIFY(!isSecretColumn(QStringLiteral("felhaszn"), QStringLiteral("UkUserID")));
        const QStringList cols = {QStringLiteral("ID"), QStringLiteral("KOD"), QStringLiteral("NEV")};
        // In szotar the secret depends on the row: KOD "jelszo" is what makes NEV a password, and
        // removeSecrets nulls it in place.
        QVector<QVariant> row = {1, QStringLiteral("jelszo"), QStringLiteral("titok")};
        removeSecrets(QStringLiteral("szotar"), cols, row);
        QVERIFY(row[2].isNull());
        // Here the password is part of a connection string in Ertek; the test asks only that its
        // text is gone.
        QVector<QVariant> d = {14, QStringLiteral("Provider=QPSQL;Data Source=h;Password=titok;")};
        removeSecrets(QStringLiteral("D_Set"), {QStringLiteral("ID"), QStringLiteral("Ertek")}, d);
        QVERIFY(!d[1].toString().contains(QStringLiteral("titok")));
    }
};

QTEST_GUILESS_MAIN(TestAdminRules)
#include "tst_adminrules.moc"
