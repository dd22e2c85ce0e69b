/*
 * Qt Test suite for the rule that turns a tag string, a mode number and the session's right codes
 * into the enabled and visible state of a control, menu entry or toolbar button. Two table-driven
 * tests feed vezerloHatas and tagHatas directly with plain strings. The remaining tests mostly
 * build real widgets, put codes into the session's JogLista, run the apply functions and inspect
 * the widgets afterwards. The session is shared state, so it is reset before each test function
 * and each data row; within a test, the codes must be set before the apply call that should see
 * them.
 */
#include "common/rules/session.h"
#include "common/widgets/datefield.h"
#include "common/widgets/multicombo.h"
#include "common/widgets/rightsapply.h"
#include "windowwaits.h"

#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QToolBar>
#include <QVBoxLayout>

using namespace kelvora;

namespace {
// -1: visibility untouched; 0 hidden; 1 shown.
int visibilityCode(const std::optional<bool>& v) {
    // Folding the optional into one int lets a table column hold all three states; false becomes 0
    // and true becomes 1.
    return v ? int(*v) : -1;
}

// Replaces the whole session list, one row per code under a single JOG column. An empty argument
// leaves a list that has the column but no rows, which differs from the default-built ResultSet
// some tests assign to stand for no list.
void setRights(const QStringList& codes) {
    QVector<QVector<QVariant>> rows;
    for (const QString& c : codes) rows.append({QVariant(c)});
    munkamenet().JogLista = db::ResultSet({QStringLiteral("JOG")}, rows);
}
}  // namespace

// Qt Test runs the private slots in declaration order and pairs a slot with the one of the same
// name ending in _data, so both halves of a pair must keep matching names.
class TestRights : public QObject {
    Q_OBJECT
  private slots:
    // Runs before each data row as well as before each plain test, so codes set by one test cannot
    // leak into the next.
    void init() { resetMunkamenet(); }

    void controlRule_data();
    void controlRule();
    void listRule_data();
    void listRule();
    void markerReaders();
    void userRightsReadTheSessionList();
    void applyToWindow();
    void mirrorLabelOfAMultiColumnDropDown();
    void applyToMenusAndToolbar();
    void entryThatCannotBeHiddenIsDisabled();
    void featureWindowsInsideAreNotEntered();
    void focusOnAHiddenControlGoesToTheFirst_data();
    void focusOnAHiddenControlGoesToTheFirst();
};

// The rows pin down the control rule: "<n>" lists usable modes, "(n)" lists blocked ones, "[code]"
// demands a held code, a leading "!" lets the mode drive visibility, and "$n@" names a label. Mode
// and code must both pass for the control to be enabled.
void TestRights::controlRule_data() {
    QTest::addColumn<QString>("tag");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QStringList>("codes");
    // When this is true, controlRule stops after checking it, so the columns to its right are only
    // fillers in that row.
    QTest::addColumn<bool>("untouched");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<int>("visible");
    QTest::addColumn<int>("label");  // -1: no label link

    const QStringList none;
    const QStringList some{QStringLiteral("44"), QStringLiteral("280003")};
    // tag, mode, codes, untouched, enabled, visibility, label
    QTest::newRow("empty tag") << "" << 0 << some << true << true << -1 << -1;
    // Text without markers is still a tag: the rule gives an answer, enabled, whereas the empty
    // tag above leaves the control alone.
    QTest::newRow("plain text") << "291450" << 0 << some << false << true << -1 << -1;
    QTest::newRow("<1><3> mode 2") << "<1><3>" << 2 << some << false << false << -1 << -1;
    // The same mode result as the row before, but "!" turns the block into hiding as well; without
    // it visibility stays at -1.
    QTest::newRow("!<1><3> mode 2") << "!<1><3>" << 2 << some << false << false << 0 << -1;
    QTest::newRow("<1><3> mode 3") << "<1><3>" << 3 << some << false << true << -1 << -1;
    QTest::newRow("!<1><3> mode 3") << "!<1><3>" << 3 << some << false << true << 1 << -1;
    QTest::newRow("(0)(12) mode 1") << "(0)(12)" << 1 << some << false << true << -1 << -1;
    QTest::newRow("(0)(12) mode 12") << "(0)(12)" << 12 << some << false << false << -1 << -1;
    // The number is matched with its brackets, so mode 2 does not find itself inside "(12)".
    QTest::newRow("(0)(12) mode 2 not 12") << "(0)(12)" << 2 << some << false << true << -1 << -1;
    QTest::newRow("<0>(4) mode 0") << "<0>(4)" << 0 << some << false << true << -1 << -1;
    // With "<" present only the listed modes are usable; "(4)" neither blocks nor frees mode 4.
    QTest::newRow("<0>(4) mode 4") << "<0>(4)" << 4 << some << false << false << -1 << -1;
    QTest::newRow("(4) alone mode 4") << "(4)" << 4 << some << false << false << -1 << -1;
    // A "<" anywhere makes the tag a list of usable modes, even if no number stands in it; mode 0
    // is not listed, so it is blocked.
    QTest::newRow("<A> mode 0") << "<A>" << 0 << some << false << false << -1 << -1;
    QTest::newRow("<-1> mode -1") << "<-1>" << -1 << some << false << true << -1 << -1;
    QTest::newRow("<-1> mode 1") << "<-1>" << 1 << some << false << false << -1 << -1;
    QTest::newRow("(-1) mode -1") << "(-1)" << -1 << some << false << false << -1 << -1;
    // Mode 0 passes "<0>", but only 44 is held and 280003 is required, so the control ends up
    // disabled. The next two rows supply the code and then break the mode instead.
    QTest::newRow("code, mode 0, no code")
        << "291450<0>[280003]" << 0 << QStringList{"44"} << false << false << -1 << -1;
    QTest::newRow("code, mode 0, code") << "291450<0>[280003]" << 0 << some << false << true << -1 << -1;
    QTest::newRow("code, mode 1, code") << "291450<0>[280003]" << 1 << some << false << false << -1 << -1;
    QTest::newRow("[44] held") << "[44]" << 0 << some << false << true << -1 << -1;
    // Codes are compared whole: holding 4 does not satisfy 44.
    QTest::newRow("[44] missing") << "[44]" << 0 << QStringList{"4"} << false << false << -1 << -1;
    QTest::newRow("[44] empty list") << "[44]" << 0 << none << false << false << -1 << -1;
    // Visibility follows the mode alone. Mode 0 is not blocked by "(3)", so the control is shown
    // (1), while the missing code 44 still disables it.
    QTest::newRow("!(3)[44] empty list") << "!(3)[44]" << 0 << none << false << false << 1 << -1;
    QTest::newRow("mode only, empty list") << "<0>" << 0 << none << false << true << -1 << -1;
    // A code is read only from a "[" with a "]" after it; otherwise the tag demands nothing and
    // even an empty list leaves the control enabled.
    QTest::newRow("[ without ]") << "[44" << 0 << none << false << true << -1 << -1;
    QTest::newRow("] before [") << "]44[" << 0 << none << false << true << -1 << -1;
    // Here empty brackets demand no code. The list rule treats the same tag the other way and
    // hides the entry.
    QTest::newRow("[] carries no code") << "[]" << 0 << none << false << true << -1 << -1;
    // This rule does not split at the comma: it looks for the single code "44,E7", so holding 44
    // does not help. The list rule does split it.
    QTest::newRow("list is one literal code") << "[44,E7]" << 0 << some << false << false << -1 << -1;
    QTest::newRow("label link mode 1") << "!<1>$25@" << 1 << some << false << true << 1 << 25;
    // The label index is reported even though mode 2 blocks and hides the control, which lets the
    // caller still copy the text.
    QTest::newRow("label link when blocked") << "!<1>$25@" << 2 << some << false << false << 0 << 25;
    QTest::newRow("$ without @") << "$25" << 0 << some << false << true << -1 << -1;
    QTest::newRow("@ before $") << "@25$" << 0 << some << false << true << -1 << -1;
    // Text that is no number yields index 0, not a missing link; the next row shows that leading
    // blanks are skipped and trailing letters dropped.
    QTest::newRow("label text not a number") << "$x@" << 0 << some << false << true << -1 << 0;
    QTest::newRow("label leading number") << "$ 7b@" << 0 << some << false << true << -1 << 7;
    // Slash and brace segments play no part in this rule, though slashes do matter to the list
    // rule.
    QTest::newRow("slash list ignored") << "328800/1001/" << 0 << none << false << true << -1 << -1;
    QTest::newRow("brace list ignored") << "328650{0,2}" << 0 << none << false << true << -1 << -1;
    QTest::newRow("! alone") << "!" << 0 << none << false << true << 1 << -1;
}

void TestRights::controlRule() {
    QFETCH(QString, tag);
    QFETCH(int, mode);
    QFETCH(QStringList, codes);
    QFETCH(bool, untouched);
    QFETCH(bool, enabled);
    QFETCH(int, visible);
    QFETCH(int, label);
    const VezerloHatas h = vezerloHatas(tag, mode, codes);
    QCOMPARE(h.erintetlen, untouched);
    // An untouched result carries no meaningful state, so the other fields are not compared.
    if (untouched) return;
    QCOMPARE(h.engedelyezett, enabled);
    QCOMPARE(visibilityCode(h.lathato), visible);
    // An absent label index is mapped to -1 to match the table, and the optional is dereferenced
    // only when it is set.
    QCOMPARE(h.cimkeIndex ? *h.cimkeIndex : -1, label);
}

// The rows cover the rule for menu entries and toolbar buttons, which ignores modes. Items in the
// brackets are separated by commas; a missing plain code hides the entry, and a missing code
// flagged with E only disables it.
void TestRights::listRule_data() {
    QTest::addColumn<QString>("tag");
    QTest::addColumn<QStringList>("codes");
    QTest::addColumn<int>("effect");
    // The effects are stored as int because the table column and the comparison in listRule both
    // use int.
    const int show = int(TagHatas::Megjelenit), hide = int(TagHatas::Elrejt), disable = int(TagHatas::Letilt);

    QTest::newRow("no tag") << "" << QStringList{} << show;
    QTest::newRow("no segment") << "291450<0>" << QStringList{} << show;
    QTest::newRow("[44] held") << "[44]" << QStringList{"44"} << show;
    QTest::newRow("[44] missing") << "[44]" << QStringList{"4"} << hide;
    QTest::newRow("[44] empty list") << "[44]" << QStringList{} << hide;
    // Code 5 is held, so the check goes on to E7; 7 is missing and flagged, giving disable. In the
    // next row 5 itself is missing, so holding 7 cannot save the entry from being hidden.
    QTest::newRow("5 held, E7 missing") << "[5,E7]" << QStringList{"5"} << disable;
    QTest::newRow("5 missing") << "[5,E7]" << QStringList{"7"} << hide;
    QTest::newRow("both held") << "[5,E7]" << QStringList{"7", "5"} << show;
    // Both codes are missing here, and the flagged one standing first yields disable rather than
    // hide.
    QTest::newRow("first flagged, empty list") << "[E5,7]" << QStringList{} << disable;
    QTest::newRow("lower-case flag") << "[e9]" << QStringList{} << disable;
    QTest::newRow("spaces around items") << "[ 5 , E7 ]" << QStringList{"5"} << disable;
    // The flag with nothing after it is a flagged empty code, which is not held, so the entry is
    // disabled.
    QTest::newRow("flag letter alone") << "[E]" << QStringList{"5"} << disable;
    // An empty code counts as a missing plain one, so the entry is hidden.
    QTest::newRow("empty brackets") << "[]" << QStringList{"5"} << hide;
    QTest::newRow("[ without ]") << "[44" << QStringList{} << show;
    QTest::newRow("code with mode markers") << "291450<0>[280003]" << QStringList{"280003"} << show;
    QTest::newRow("braces have no effect") << "328650{0,2}" << QStringList{} << show;
    QTest::newRow("braces and a missing code") << "{1}[44]" << QStringList{} << hide;
    // A segment between two slashes hides the entry even when the number inside is held; the next
    // row shows that a held code in brackets does not outweigh it.
    QTest::newRow("slashes grant nothing") << "328800/1001/" << QStringList{"1001"} << hide;
    QTest::newRow("slashes before a held code") << "/0,2/[44]" << QStringList{"44", "0", "2"} << hide;
    // One slash opens no segment, so only "[44]" decides.
    QTest::newRow("single slash is no segment") << "a/b[44]" << QStringList{"44"} << show;
}

void TestRights::listRule() {
    QFETCH(QString, tag);
    QFETCH(QStringList, codes);
    QFETCH(int, effect);
    QCOMPARE(int(tagHatas(tag, codes)), effect);
}

void TestRights::markerReaders() {
    // With several pairs of brackets the first one wins; the label reader below does the same with
    // "$12@b$3@".
    QCOMPARE(jogKodTagbol(QStringLiteral("x[12]y[13]")), QStringLiteral("12"));
    QCOMPARE(jogKodTagbol(QStringLiteral("x[12")), QString());
    // The reader returns an empty optional without the closing "@", and only the next check, on a
    // complete marker, may dereference the result.
    QVERIFY(!cimkeIndexTagbol(QStringLiteral("$12")));
    QCOMPARE(*cimkeIndexTagbol(QStringLiteral("a$12@b$3@")), 12);
    QVERIFY(modBlokkol(QStringLiteral("<10>"), 1));  // "<1" is not "<1>"
    QVERIFY(!modBlokkol(QStringLiteral("<10>"), 10));
    // An empty code is not held, which is what makes empty brackets hide an entry in the list
    // rule.
    QVERIFY(!jogListabanVan({}, QString()));
    // Trailing blanks in a stored code are ignored, so padded values still match.
    QVERIFY(jogListabanVan({QStringLiteral("10 ")}, QStringLiteral("10")));
}

void TestRights::userRightsReadTheSessionList() {
    QVERIFY(!UserRights::munkamenetbol().has(QStringLiteral("10")));  // no list at all
    setRights({QStringLiteral("1"), QStringLiteral("10")});
    QVERIFY(UserRights::munkamenetbol().has(QStringLiteral("10")));
    QVERIFY(UserRights::munkamenetbol().has(QStringLiteral("1")));
    // Neither 1 nor 10 may match as a prefix of 100.
    QVERIFY(!UserRights::munkamenetbol().has(QStringLiteral("100")));
    QVERIFY(!UserRights::munkamenetbol().has(QString()));
    // Codes may come back as numbers from the database: compared as text.
    munkamenet().JogLista = db::ResultSet({QStringLiteral("jog")}, {{QVariant(44)}, {QVariant()}});
    // The column is found although it is spelled in lower case here, and a null row stands in the
    // list beside the numeric one.
    QVERIFY(UserRights::munkamenetbol().has(QStringLiteral("44")));
    QVERIFY(!UserRights::munkamenetbol().has(QStringLiteral("4")));
    // A list without the JOG column holds nothing.
    munkamenet().JogLista = db::ResultSet({QStringLiteral("KOD")}, {{QVariant(44)}});
    QVERIFY(!UserRights::munkamenetbol().has(QStringLiteral("44")));
    // The rights taken stay as they were taken; a list of codes handed in is asked the same way.
    setRights({QStringLiteral("7")});
    const UserRights taken = UserRights::munkamenetbol();
    // Emptying the session after the copy was taken proves that has() asks the copy: reading the
    // session again would lose code 7.
    setRights({});
    QVERIFY(taken.has(QStringLiteral("7")));
    QVERIFY(UserRights{{QStringLiteral("7 ")}}.has(QStringLiteral("7")));
    QVERIFY(!UserRights().has(QString()));
}

// Runs one window through modes 2, 1, 12 and 0 in turn, so it checks that states are restored as
// well as taken away.
void TestRights::applyToWindow() {
    QWidget window;
    window.setObjectName(QStringLiteral("frmTeszt"));
    auto* usable13 = new QPushButton(QStringLiteral("Mentés"), &window);
    setTag(usable13, QStringLiteral("!<1><3>"));
    auto* group = new QGroupBox(QStringLiteral("Adatok"), &window);
    auto* notIn12 = new QLineEdit(group);  // nested: reached through its group box
    setTag(notIn12, QStringLiteral("(0)(12)"));
    auto* coded = new QPushButton(QStringLiteral("Törlés"), &window);
    setTag(coded, QStringLiteral("291450<0>[280003]"));
    auto* untagged = new QPushButton(QStringLiteral("Súgó"), &window);
    // Disabled beforehand so that a rule which enabled untagged controls would be noticed.
    untagged->setEnabled(false);
    auto* label25 = new QLabel(QStringLiteral("régi"), &window);
    // Both labels share the name Lbl and differ only in their array index, which is what "$25@"
    // and labelArrayElement look up.
    setControlName(label25, QStringLiteral("Lbl"));
    setArrayIndex(label25, 25);
    auto* label3 = new QLabel(QStringLiteral("három"), &window);
    setControlName(label3, QStringLiteral("Lbl"));
    setArrayIndex(label3, 3);
    auto* linked = new QLineEdit(QStringLiteral("Kötvényszám"), &window);
    setTag(linked, QStringLiteral("!<1>$25@"));

    QCOMPARE(labelArrayElement(&window, 3), label3);
    QCOMPARE(labelArrayElement(&window, 4), nullptr);

    setRights({QStringLiteral("280003")});
    // Mode 2 is in neither "<1><3>" nor "<0>", so those controls are blocked although 280003 is
    // held; "(0)(12)" does not name it, so that field stays usable.
    VezerloJogAlkalmaz(&window, 2);
    QVERIFY(!usable13->isEnabled());
    // The window is not shown in this test, so isVisible() would be false for its children in any
    // case; isHidden() tells whether the control itself was hidden.
    QVERIFY(usable13->isHidden());
    QVERIFY(notIn12->isEnabled());
    QVERIFY(!coded->isEnabled());
    QVERIFY(!coded->isHidden());                               // a code never touches visibility
    QVERIFY(!untagged->isEnabled());                           // untagged: left as it was
    QCOMPARE(label25->text(), QStringLiteral("Kötvényszám"));  // copied whatever the mode gave
    QVERIFY(linked->isHidden());
    QCOMPARE(label3->text(), QStringLiteral("három"));

    // the label follows its control from then on, without the rule applied again
    linked->setText(QStringLiteral("Másik ügyfél"));
    QCOMPARE(label25->text(), QStringLiteral("Másik ügyfél"));
    linked->clear();
    QCOMPARE(label25->text(), QString());

    linked->setText(QStringLiteral("Ügyfél"));
    VezerloJogAlkalmaz(&window, 1);
    QVERIFY(usable13->isEnabled());
    QVERIFY(!usable13->isHidden());
    QVERIFY(!linked->isHidden());
    QCOMPARE(label25->text(), QStringLiteral("Ügyfél"));

    VezerloJogAlkalmaz(&window, 12);
    QVERIFY(!notIn12->isEnabled());

    VezerloJogAlkalmaz(&window, 0);
    // Mode 0 is listed in "<0>" and 280003 is held, so both conditions hold for the first time in
    // this test.
    QVERIFY(coded->isEnabled());
    QVERIFY(usable13->isHidden());

    // With no codes at all every coded control is disabled, in any mode.
    munkamenet().JogLista = db::ResultSet();
    VezerloJogAlkalmaz(&window, 0);
    QVERIFY(!coded->isEnabled());
    QVERIFY(!notIn12->isEnabled());  // mode 0 is listed in "(0)(12)"
    QVERIFY(!untagged->isEnabled());

    // A link to a label the window does not have is reported, and the rest still applies.
    auto* missingLabel = new QPushButton(QStringLiteral("Nincs"), &window);
    setTag(missingLabel, QStringLiteral("<1>$99@"));
    // Starts enabled, so finding it disabled later shows that the rule was still applied despite
    // the label that is not found.
    missingLabel->setEnabled(true);
    // Must come before the call that logs. The text has to match exactly, including the window's
    // object name, and the test fails if the warning does not appear.
    QTest::ignoreMessage(QtWarningMsg, "Rights: label 99 of frmTeszt does not exist");
    VezerloJogAlkalmaz(&window, 0);
    QVERIFY(!missingLabel->isEnabled());
}

void TestRights::applyToMenusAndToolbar() {
    QMainWindow window;
    auto* menu = new QMenu(QStringLiteral("&Szerződések"), window.menuBar());
    // A submenu carries its tag on its menuAction, since that action is what gets shown or hidden
    // in the bar.
    setTag(menu->menuAction(), QStringLiteral("[1]"));
    window.menuBar()->addMenu(menu);
    auto* held = new QAction(QStringLiteral("Kezelés"), menu);
    setTag(held, QStringLiteral("[10]"));
    menu->addAction(held);
    auto* missing = new QAction(QStringLiteral("Flotta"), menu);
    setTag(missing, QStringLiteral("[11]"));
    menu->addAction(missing);
    auto* flagged = new QAction(QStringLiteral("Zárás"), menu);
    setTag(flagged, QStringLiteral("[10,E30]"));
    menu->addAction(flagged);
    auto* plain = new QAction(QStringLiteral("Névjegy"), menu);
    // Hidden beforehand, so that its visibility after the menu rule proves the rule actively shows
    // unmarked entries.
    plain->setVisible(false);
    menu->addAction(plain);
    auto* barCommand = new QAction(QStringLiteral("Szkennelés"), window.menuBar());
    setTag(barCommand, QStringLiteral("[9]"));
    window.menuBar()->addAction(barCommand);

    auto* toolbar = window.addToolBar(QStringLiteral("Toolbar1"));
    auto* button = new QAction(QStringLiteral("Banki összevezetés"), toolbar);
    setTag(button, QStringLiteral("[44]"));
    toolbar->addAction(button);

    // The two predicates tell entries apart by where the action sits: menu, menu bar or toolbar.
    QVERIFY(isMenuEntry(menu->menuAction()));
    QVERIFY(isMenuEntry(held));
    QVERIFY(isMenuEntry(barCommand));
    QVERIFY(!isMenuEntry(button));
    QVERIFY(isToolbarButton(button));

    // Leaves out 11, 9 and 30, so one entry and the bar command lose a plain code and the flagged
    // entry loses only its E code.
    setRights({QStringLiteral("1"), QStringLiteral("10"), QStringLiteral("44")});
    // The control rule leaves toolbar buttons to the list rule.
    button->setEnabled(false);
    VezerloJogAlkalmaz(&window, 0);
    QVERIFY(!button->isEnabled());
    QVERIFY(held->isEnabled());
    // The control rule only disables the entry whose code is missing; the menu rule further down
    // is what hides it.
    QVERIFY(!missing->isEnabled());

    MenuJogAlkalmaz(&window);
    QVERIFY(menu->menuAction()->isVisible());
    QVERIFY(held->isVisible());
    QVERIFY(!missing->isVisible());
    QVERIFY(flagged->isVisible());
    QVERIFY(!flagged->isEnabled());
    QVERIFY(plain->isVisible());  // no marker: made visible
    QVERIFY(!barCommand->isVisible());

    button->setVisible(false);
    TagJogAlkalmaz(button);
    QVERIFY(button->isVisible());

    // With no list at all, entries that were shown a moment ago must be hidden again.
    munkamenet().JogLista = db::ResultSet();
    MenuJogAlkalmaz(&window);
    TagJogAlkalmaz(button);
    QVERIFY(!menu->menuAction()->isVisible());
    QVERIFY(!held->isVisible());
    QVERIFY(!button->isVisible());
    // A menu given by itself is handled through its action.
    menu->menuAction()->setVisible(true);
    TagJogAlkalmaz(menu);
    QVERIFY(!menu->menuAction()->isVisible());
}

void TestRights::entryThatCannotBeHiddenIsDisabled() {
    QMainWindow window;
    auto* menu = window.menuBar()->addMenu(QStringLiteral("Egyebek"));
    auto* fixed = new QAction(QStringLiteral("Rendszer"), menu);
    setTag(fixed, QStringLiteral("[77]"));
    // This property marks an entry that must stay visible; the missing code 77 then disables it
    // instead of hiding it.
    fixed->setProperty(kCannotHideProperty, true);
    menu->addAction(fixed);
    auto* next = new QAction(QStringLiteral("Következő"), menu);
    setTag(next, QStringLiteral("[78]"));
    menu->addAction(next);
    setRights({QStringLiteral("1")});
    MenuJogAlkalmaz(&window);
    QVERIFY(fixed->isVisible());
    QVERIFY(!fixed->isEnabled());
    QVERIFY(!next->isVisible());  // the entries after it are still processed
}

// Windows placed in the MDI area are descendants of the frame in Qt's object tree, so the walk
// over the frame's controls has to stop at them; each gets its own call with its own mode.
void TestRights::featureWindowsInsideAreNotEntered() {
    QMainWindow frame;
    auto* area = new QMdiArea(&frame);
    frame.setCentralWidget(area);
    auto* own = new QPushButton(QStringLiteral("Saját"), &frame);
    setTag(own, QStringLiteral("<1>"));
    auto* child = new QWidget;
    auto* inner = new QPushButton(QStringLiteral("Belső"), child);
    setTag(inner, QStringLiteral("<1>"));
    area->addSubWindow(child);
    VezerloJogAlkalmaz(&frame, 0);
    QVERIFY(!own->isEnabled());
    QVERIFY(inner->isEnabled());
    // The same call started from the inner window does reach its button, which shows that the
    // boundary lies at the subwindow and not in the button's tag.
    VezerloJogAlkalmaz(child, 0);
    QVERIFY(!inner->isEnabled());
}

void TestRights::mirrorLabelOfAMultiColumnDropDown() {
    // an agent name picked in a drop-down shows in its viewing-mode label, and follows it
    QWidget window;
    auto* label = new QLabel(&window);
    setControlName(label, QStringLiteral("Lbl"));
    setArrayIndex(label, 7);
    auto* kombo = new TobboszlopKombo(&window);
    kombo->setText(QStringLiteral("Kiss Anna"));
    setTag(kombo, QStringLiteral("<1>$7@"));
    // Mode 0 is not in "<1>", so the drop-down is blocked, yet its text is still copied to label
    // 7.
    VezerloJogAlkalmaz(&window, 0);
    QCOMPARE(label->text(), QStringLiteral("Kiss Anna"));
    kombo->setText(QStringLiteral("Nagy Béla"));
    QCOMPARE(label->text(), QStringLiteral("Nagy Béla"));
}

// The control holding the focus, hidden or disabled as the mode changes (a save button clicked,
// a field typed in), gives the focus straight to the window's first control that can take it: it
// does not pass through the fields being hidden after it (an empty date field among them would
// take today's date) nor end at the bottom of the window. A control that stays keeps the focus.
void TestRights::focusOnAHiddenControlGoesToTheFirst_data() {
    QTest::addColumn<QString>("focused");
    QTest::addColumn<QString>("after");
    QTest::newRow("the save button") << "Rögz"
                                     << "Keresett";
    QTest::newRow("a field") << "Név"
                             << "Keresett";
    QTest::newRow("a field inside a frame") << "Utca"
                                            << "Keresett";
    // This control has no tag and stays usable in mode 0, so it is expected to keep the focus.
    QTest::newRow("an untagged box") << "Jelzés"
                                     << "Jelzés";
}

void TestRights::focusOnAHiddenControlGoesToTheFirst() {
    QFETCH(QString, focused);
    QFETCH(QString, after);
    QStringList entered;  // the controls the focus went to, outliving the window that reports them
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    // Controls are added in the order the focus would travel, so Keresett comes first and the date
    // field lies between the fields being hidden. The name set here must also work as the object
    // name, because findChild and the focus log rely on it.
    const auto add = [&](QWidget* w, const char* name, const char* tag) {
        setControlName(w, QString::fromUtf8(name));
        setTag(w, QString::fromUtf8(tag));
        layout->addWidget(w);
        return w;
    };
    // Usable only in mode 0, the reverse of the "<1>" controls: it is blocked while the focus is
    // being placed and has to be enabled before it can receive the focus.
    add(new QLineEdit, "Keresett", "<0>");
    add(new QPushButton(QStringLiteral("Rögzítés")), "Rögz", "!<1>");
    add(new QLineEdit, "Név", "!<1>");
    auto* belepes = static_cast<DatumMezo*>(add(new DatumMezo, "Belépés", "!<1>"));
    auto* frame = new QGroupBox(QStringLiteral("Cím"));
    auto* inFrame = new QVBoxLayout(frame);
    auto* utca = new QLineEdit;
    // Carries no tag of its own; it disappears only because its group box is hidden, so the rule
    // has to notice that the focus lies inside a hidden container.
    setControlName(utca, QStringLiteral("Utca"));
    inFrame->addWidget(utca);
    add(frame, "Keret", "!<1>");
    add(new QLineEdit, "Jelzés", "");
    window.show();
    // Keyboard focus is given only in an active window, so the test cannot go on before
    // activation.
    QVERIFY(test::waitActive(&window));
    // Mode 1 makes the tagged fields usable, so that the one named by the row can take the focus.
    VezerloJogAlkalmaz(&window, 1);
    window.findChild<QWidget*>(focused)->setFocus(Qt::MouseFocusReason);
    // Connected after the initial setFocus, so only moves caused by the mode change are recorded.
    // With the window as context, the connection ends with it.
    connect(qApp, &QApplication::focusChanged, &window, [&](QWidget*, QWidget* now) {
        entered << (now ? now->objectName() : QStringLiteral("nothing"));
    });
    VezerloJogAlkalmaz(&window, 0);
    // Lets queued events run first, so that a delayed focus change would be recorded too.
    QApplication::processEvents();
    // The date field fills in a date when the focus passes through it, so an empty text confirms
    // that it was skipped.
    QCOMPARE(belepes->text(), QString());
    QVERIFY(QApplication::focusWidget());
    QCOMPARE(QApplication::focusWidget()->objectName(), after);
    // A move must show as exactly two steps, the focus cleared and then given to the target; for
    // "Név" that is "nothing", "Keresett". When the control keeps the focus, no step at all may be
    // recorded.
    const QStringList way = after == focused ? QStringList() : QStringList{QStringLiteral("nothing"), after};
    QCOMPARE(entered, way);
}

// Supplies a main() that creates the QApplication the widgets need. The class is declared in a
// source file, so its moc output has to be included here.
QTEST_MAIN(TestRights)
#include "tst_rights.moc"
