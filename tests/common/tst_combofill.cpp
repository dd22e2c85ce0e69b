// The drop-down fillers and the record-to-control copy, on plain combo boxes and on the
// multi-column drop-down; the code-table and mode fillers on both backends.
#include "common/invoicing/invoicingrules.h"
#include "common/procedures/commonregistration.h"
#include "common/rules/legacy.h"
#include "common/rules/rights.h"
#include "common/rules/session.h"
#include "common/widgets/amountfield.h"
#include "common/widgets/combofill.h"
#include "common/widgets/datefield.h"
#include "common/widgets/multicombo.h"
#include "common/widgets/nullabledate.h"
#include "common/widgets/recordcontrols.h"
#include "db/coreschema.h"
#include "db/dberror.h"
#include "testdb.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <memory>

using namespace kelvora;

namespace {

// Rows of (key, name, short name).
db::ResultSet rows(const QList<QVariantList>& values) {
    // Each inner list becomes one row and must hold its values in the column order ID, NEV, ROVID.
    // An empty outer list gives a result that has the columns but no rows.
    QVector<QVector<QVariant>> r;
    for (const auto& v : values) r << QVector<QVariant>(v.begin(), v.end());
    return db::ResultSet({QStringLiteral("ID"), QStringLiteral("NEV"), QStringLiteral("ROVID")}, r);
}

// A null that still has a type: isValid() is true and isNull() is true. A plain QVariant() is
// invalid instead, which setD_Set11 reads as "write no row".
QVariant null() {
    return QVariant(QMetaType::fromType<QString>());
}

// Either kind of drop-down, seen the same way by the tests.
struct AnyCombo {
    // Owns the control; the pointers handed out by w(), qc() and tk() are borrowed and end with
    // this object.
    std::unique_ptr<QWidget> widget;
    explicit AnyCombo(bool multi) {
        if (multi)
            widget = std::make_unique<TobboszlopKombo>();
        else
            widget = std::make_unique<QComboBox>();
    }
    QWidget* w() const { return widget.get(); }
    // The cast gives null for the other kind of control. The helpers below test qc() first and
    // otherwise use tk(), so a third kind of widget would make them dereference null.
    QComboBox* qc() const { return qobject_cast<QComboBox*>(widget.get()); }
    TobboszlopKombo* tk() const { return qobject_cast<TobboszlopKombo*>(widget.get()); }
    int count() const { return qc() ? qc()->count() : tk()->listCount(); }
    int current() const { return qc() ? qc()->currentIndex() : tk()->listIndex(); }
    void setCurrent(int i) const {
        if (qc())
            qc()->setCurrentIndex(i);
        else
            tk()->setListIndex(i);
    }
    // For the multi-column control only column 0 is compared, as that is where the filler's text
    // is expected.
    QString text(int i) const { return qc() ? qc()->itemText(i) : tk()->listText(i, 0); }
    QStringList texts() const {
        QStringList out;
        for (int i = 0; i < count(); ++i) out << text(i);
        return out;
    }
    // On a plain combo box an item without data also reads as 0, because toInt() of an invalid
    // QVariant is 0.
    int data(int i) const { return qc() ? qc()->itemData(i).toInt() : tk()->itemData(i); }
    // Records only what is emitted after this call, so tests take the spy once their starting
    // selection is made. It comes in a pointer because a QSignalSpy cannot be copied.
    std::unique_ptr<QSignalSpy> spy() const {
        if (qc()) return std::make_unique<QSignalSpy>(qc(), &QComboBox::currentIndexChanged);
        return std::make_unique<QSignalSpy>(tk(), &TobboszlopKombo::listIndexChanged);
    }
};

// Takes the first argument of each recorded signal, which is the new index, in order of emission.
// {-1, 2} means the selection was cleared and then set to row 2.
QList<int> spyInts(const QSignalSpy& spy) {
    QList<int> out;
    for (const auto& args : spy) out << args.at(0).toInt();
    return out;
}

// Makes a test body run twice, once per kind of control. The column name must stay "multi", since
// the bodies fetch it by that string.
void addKinds() {
    QTest::addColumn<bool>("multi");
    QTest::newRow("combo box") << false;
    QTest::newRow("multi-column") << true;
}

}  // namespace

// Runs the fillers against a database that init() opens and fills anew before each test row. The
// rows from initTestCase_data are global, so the tests are repeated for each backend on top of
// their own rows. The code under test reads the connection and settings from the shared session,
// not from arguments, which is why the session is reset both before and after a test.
class TstComboFill : public QObject {
    Q_OBJECT

    std::unique_ptr<db::Connection> db_;

    // Usable only between init() and cleanup(), because init() is what puts the connection into
    // the session.
    db::Connection& conn() { return *munkamenet().FoKapcsolat; }

    void fixture() {
        db::Connection& c = conn();
        for (int b : {7, 8}) c.execute(QStringLiteral("INSERT INTO Biztosit (BiztKod) VALUES (?)"), {b});
        // Values are ModKod, MODNEVE, MODROVNEV, MODBIZT, MODTIP and MODJKP2. The rows differ
        // where the filters look: only mode 2 has a MODJKP2 of 0, mode 1 has null there, mode 4
        // belongs to insurer 8, and mode 5 has no short name.
        const QList<QVariantList> modes = {{1, "Casco", "CAS", 7, 21, null()},
                                           {2, "Baleset", "BAL", 7, 30, 0},
                                           {3, "Lakás", "LAK", 7, 21, 1},
                                           {4, "Másik biztosító", "MAS", 8, 21, 1},
                                           {5, "Utas", null(), 7, 30, 1}};
        for (const auto& m : modes)
            c.execute(
                QStringLiteral("INSERT INTO Modozat (ModKod, MODNEVE, MODROVNEV, MODBIZT, MODTIP, MODJKP2) "
                               "VALUES (?, ?, ?, ?, ?, ?)"),
                m);
        // Chosen so that sorting shows. "alma" is in lower case and would come after "Dió" in
        // plain byte order, and in kind 5 the order by code (A1, B1) is the reverse of the order
        // by name (első, második).
        const QList<QVariantList> codes = {{45, "8", "C", "Citrom"}, {32, "8", "A", "alma"},
                                           {50, "8", "D", "Dió"},    {38, "8", "B", "Barack"},
                                           {60, "5", "B1", "első"},  {61, "5", "A1", "második"}};
        for (const auto& s : codes)
            c.execute(QStringLiteral("INSERT INTO szotar (AZON, TKOD, KOD, NEV) VALUES (?, ?, ?, ?)"), s);
    }
    void setD_Set11(const QVariant& ertek) {
        // Deleting first lets the helper be called whatever row is there; an invalid value then
        // leaves the setting absent, which is a different case from a stored "0".
        conn().execute(QStringLiteral("DELETE FROM D_Set WHERE ID = 11"));
        if (ertek.isValid())
            conn().execute(QStringLiteral("INSERT INTO D_Set (ID, Ertek) VALUES (11, ?)"), {ertek});
    }

  private Q_SLOTS:
    void initTestCase_data() { test::addBackendRows(); }
    void initTestCase() {
        test::freshDataFolder();
        db::registerCoreSchema();
        registerCommon();
        invoicing::registerInvoicingRules();
    }
    void init() {
        // The order matters: the reset drops what an earlier test left in the session, such as
        // CegKulcs or SetErtek26, then the connection is set, and only then can fixture() use it.
        resetMunkamenet();
        munkamenet().FoKapcsolat = test::openFresh();
        fixture();
    }
    void cleanup() { resetMunkamenet(); }

    // ---- KomboToltesRekordbol ----

    void refillKeepsTheChoiceByItemData_data() { addKinds(); }
    void refillKeepsTheChoiceByItemData() {
        QFETCH(bool, multi);
        AnyCombo k(multi);
        auto first = rows({{5, "öt", "x"}, {17, "tizenhét", "y"}, {20, "húsz", "z"}});
        // ElsoSorNincs adds no row in front. The similar text "(Nincs)" belongs to ElsoSorSemmi.
        KomboToltesRekordbol(first, k.w(), "ID", ElsoSorNincs, "NEV");
        // The filler reads to the end and leaves the cursor there, so a caller that wants the rows
        // has to move back first.
        QVERIFY(first.eof());
        // A QComboBox selects the first item added to an empty list by itself; the filler must not
        // leave that choice standing.
        QCOMPARE(k.current(), -1);
        QCOMPARE(k.data(1), 17);
        k.setCurrent(1);
        auto spy = k.spy();
        // Index 1 held key 17 and now holds key 4, so keeping the index would silently select
        // another record. The choice has to follow the key to index 2.
        auto again = rows({{3, "három", ""}, {4, "négy", ""}, {17, "tizenhét", ""}});
        KomboToltesRekordbol(again, k.w(), "ID", ElsoSorNincs, "NEV");
        QCOMPARE(k.current(), 2);                      // the same key, at another index
        QCOMPARE(spyInts(*spy), (QList<int>{-1, 2}));  // cleared, then chosen again: nothing in between
        // Key 17 is no longer in the result, so the selection is dropped and does not fall to a
        // neighbouring row.
        auto gone = rows({{3, "három", ""}});
        KomboToltesRekordbol(gone, k.w(), "ID", ElsoSorNincs, "NEV");
        QCOMPARE(k.current(), -1);
        QCOMPARE(k.texts(), QStringList{"három"});
    }

    void nothingToKeep_data() { addKinds(); }
    void nothingToKeep() {
        QFETCH(bool, multi);
        AnyCombo k(multi);
        auto r = rows({{5, "öt", ""}, {17, "tizenhét", ""}});
        KomboToltesRekordbol(r, k.w(), "ID", ElsoSorNincs, "NEV");
        auto spy = k.spy();
        KomboToltesRekordbol(r, k.w(), "ID", ElsoSorNincs, "NEV");  // nothing selected before
        QCOMPARE(k.current(), -1);
        // No signal at all: a combo box's own jump to its first item during the fill must not
        // reach the handlers of a window.
        QCOMPARE(spyInts(*spy), QList<int>{});
        // Filled without an item-data field: a selection is not kept, and the items carry 0.
        k.setCurrent(1);
        // An empty field name means there is no key to find the old row by.
        KomboToltesRekordbol(r, k.w(), QString(), ElsoSorNincs, "NEV");
        QCOMPARE(k.current(), -1);
        QCOMPARE(k.data(1), 0);
    }

    void leadingRows_data() {
        QTest::addColumn<bool>("multi");
        QTest::addColumn<int>("option");
        QTest::addColumn<QStringList>("texts");
        for (bool multi : {false, true}) {
            const char* kind = multi ? "multi-column" : "combo box";
            // The option is passed by number: 0 adds nothing, and 1, 2 and 3 each put their own
            // text in front of the result's rows.
            QTest::addRow("%s none", kind) << multi << 0 << QStringList{"a"};
            QTest::addRow("%s Nincs", kind) << multi << 1 << QStringList{"(Nincs)", "a"};
            QTest::addRow("%s Mind", kind) << multi << 2 << QStringList{"(Mind)", "a"};
            QTest::addRow("%s Aktuális", kind) << multi << 3 << QStringList{"(Aktuális)", "a"};
            // An unknown option number counts as no leading row and raises no error.
            QTest::addRow("%s unknown option", kind) << multi << 9 << QStringList{"a"};
        }
    }
    void leadingRows() {
        QFETCH(bool, multi);
        QFETCH(int, option);
        QFETCH(QStringList, texts);
        AnyCombo k(multi);
        auto r = rows({{5, "a", ""}});
        KomboToltesRekordbol(r, k.w(), "ID", qint16(option), "NEV");
        QCOMPARE(k.texts(), texts);
        // Two texts mean that an option row was added, and it carries item data 0; otherwise index
        // 0 is the record with key 5.
        QCOMPARE(k.data(0), texts.size() == 2 ? 0 : 5);
        QCOMPARE(k.current(), -1);
    }

    void emptyResultLeavesTheOptionRow_data() { addKinds(); }
    void emptyResultLeavesTheOptionRow() {
        QFETCH(bool, multi);
        AnyCombo k(multi);
        auto r = rows({{5, "a", ""}});
        KomboToltesRekordbol(r, k.w(), "ID", ElsoSorMind, "NEV");
        k.setCurrent(0);  // "(Mind)", item data 0: but the result is empty, so nothing is kept
        auto empty = rows({});
        KomboToltesRekordbol(empty, k.w(), "ID", ElsoSorMind, "NEV");
        QCOMPARE(k.texts(), QStringList{"(Mind)"});
        QCOMPARE(k.current(), -1);
    }

    void optionRowIsChosenAgain_data() { addKinds(); }
    void optionRowIsChosenAgain() {
        QFETCH(bool, multi);
        AnyCombo k(multi);
        auto r = rows({{5, "a", ""}, {6, "b", ""}});
        KomboToltesRekordbol(r, k.w(), "ID", ElsoSorSemmi, "NEV");
        k.setCurrent(0);
        // The option row's 0 is treated as a key like the others as long as the result has rows.
        // The same result is passed again with its cursor still at the end from the first fill;
        // the caller does not rewind it.
        KomboToltesRekordbol(r, k.w(), "ID", ElsoSorSemmi, "NEV");
        QCOMPARE(k.current(), 0);
        QCOMPARE(k.text(0), QStringLiteral("(Nincs)"));
    }

    void itemTexts_data() {
        QTest::addColumn<bool>("multi");
        QTest::addColumn<QString>("cegKulcs");
        QTest::addColumn<QString>("second");
        QTest::addColumn<QStringList>("texts");
        for (bool multi : {false, true}) {
            const char* kind = multi ? "multi-column" : "combo box";
            QTest::addRow("%s one field", kind) << multi << ""
                                                << "" << QStringList{"Casco", "???", "Utas"};
            QTest::addRow("%s two fields", kind) << multi << ""
                                                 << "ROVID" << QStringList{"Casco (CAS)", "???", "Utas ()"};
            // With this CegKulcs the second field is dropped even though it was asked for; the
            // next row shows that letter case does not matter.
            QTest::addRow("%s XQJ never shows the second", kind)
                << multi << "XQJ"
                << "ROVID" << QStringList{"Casco", "???", "Utas"};
            QTest::addRow("%s XQJ in lower case", kind) << multi << "xqj"
                                                        << "ROVID" << QStringList{"Casco", "???", "Utas"};
            QTest::addRow("%s other key", kind) << multi << "Kelvo"
                                                << "ROVID" << QStringList{"Casco (CAS)", "???", "Utas ()"};
        }
    }
    void itemTexts() {
        QFETCH(bool, multi);
        QFETCH(QString, cegKulcs);
        QFETCH(QString, second);
        QFETCH(QStringList, texts);
        // Must be set before the fill, since the filler takes it from the session and has no
        // parameter for it.
        munkamenet().CegKulcs = cegKulcs;
        AnyCombo k(multi);
        auto r = rows({{1, "Casco", "CAS"}, {2, null(), "X"}, {3, "Utas", null()}});
        KomboToltesRekordbol(r, k.w(), "ID", ElsoSorNincs, "NEV", second);
        QCOMPARE(k.texts(), texts);
        QCOMPARE(k.data(1), 2);  // the row without a text still carries its key
    }

    void failurePartWay_data() { addKinds(); }
    void failurePartWay() {
        QFETCH(bool, multi);
        AnyCombo k(multi);
        auto r = rows({{5, "a", ""}});
        KomboToltesRekordbol(r, k.w(), "ID", ElsoSorNincs, "NEV");
        k.setCurrent(0);
        // 5e10 does not fit the 32-bit item data, whose largest value is 2147483647, so the second
        // row fails after the first was already added.
        auto bad = rows({{1, "egy", ""}, {5e10, "túl nagy", ""}, {3, "három", ""}});
        QVERIFY_THROWS_EXCEPTION(legacy::RuntimeError,
                                 KomboToltesRekordbol(bad, k.w(), "ID", ElsoSorNincs, "NEV"));
        QCOMPARE(k.current(), -1);
        // A failed fill is not rolled back: "egy" stays. Whether the failing row is there too is
        // left open, hence one or two items. The old selection is gone in either case.
        QVERIFY(k.count() >= 1 && k.count() <= 2);
        // A field that the result does not have raises the database layer's error, not the
        // RuntimeError of a value that cannot be converted.
        auto missing = rows({{1, "egy", ""}});
        QVERIFY_THROWS_EXCEPTION(db::DbError,
                                 KomboToltesRekordbol(missing, k.w(), "ID", ElsoSorNincs, "NINCS"));
    }

    // ---- Item data ----

    void itemDataSelectAndRead_data() { addKinds(); }
    void itemDataSelectAndRead() {
        QFETCH(bool, multi);
        AnyCombo k(multi);
        KomboItemDataKivalaszt(k.w(), 5);  // an empty list
        QCOMPARE(k.current(), -1);
        QCOMPARE(KomboItemDataOlvas(k.w()), -1);
        // Key 9 appears twice to show that the first match wins, and key 0 shows that 0 is a real
        // key, distinct from the -1 that stands for no selection.
        auto r = rows({{5, "a", ""}, {9, "b", ""}, {9, "c", ""}, {0, "d", ""}});
        KomboToltesRekordbol(r, k.w(), "ID", ElsoSorNincs, "NEV");
        QCOMPARE(KomboItemDataOlvas(k.w()), -1);  // nothing selected
        KomboItemDataKivalaszt(k.w(), 9);
        QCOMPARE(k.current(), 1);  // the upper of the two
        QCOMPARE(KomboItemDataOlvas(k.w()), 9);
        KomboItemDataKivalaszt(k.w(), 0);
        QCOMPARE(KomboItemDataOlvas(k.w()), 0);
        // A key that is not in the list clears the selection; it does not leave the earlier choice
        // (key 0) in place.
        KomboItemDataKivalaszt(k.w(), 42);
        QCOMPARE(k.current(), -1);
    }

    void notADropDown() {
        QLineEdit e;
        // A control of the wrong kind is an error, so it cannot be mistaken for a drop-down with
        // nothing selected, which reads as -1.
        QVERIFY_THROWS_EXCEPTION(legacy::RuntimeError, KomboItemDataOlvas(&e));
        QVERIFY_THROWS_EXCEPTION(legacy::RuntimeError, KomboItemDataKivalaszt(&e, 1));
    }

    // ---- Code table ----

    void codeTable_data() { addKinds(); }
    void codeTable() {
        QFETCH(bool, multi);
        AnyCombo k(multi);
        db::ResultSet rs = KomboToltesSzotarbol(k.w(), "8", "NEV", ElsoSorNincs);
        QCOMPARE(k.texts(), (QStringList{"alma", "Barack", "Citrom", "Dió"}));
        QCOMPARE(k.data(0), 32);
        QCOMPARE(rs.recordCount(), 4);
        QVERIFY(rs.eof());  // the caller moves it first
        rs.moveFirst();
        // The returned result holds KOD as well, although the list was filled from NEV, so a
        // caller can read further fields without a second query.
        QCOMPARE(rs.value("KOD").toString(), QStringLiteral("A"));

        // Kind 5 shows the code; the extra condition takes its values bound.
        KomboToltesSzotarbol(k.w(), "5", "KOD", ElsoSorMind);
        QCOMPARE(k.texts(), (QStringList{"(Mind)", "A1", "B1"}));
        // The three placeholders take 32, 38 and 45 in order. Key 50 is left out, so "Dió" is
        // missing from the list.
        KomboToltesSzotarbol(k.w(), "8", "KOD", ElsoSorNincs, "AZON IN (?, ?, ?)", {32, 38, 45});
        QCOMPARE(k.texts(), (QStringList{"alma", "Barack", "Citrom"}));
        // The windows' form with its two idle values, and a condition written as text.
        KomboToltesSzotarbol(k.w(), "8", -1, true, "NEV", ElsoSorSemmi, "AZON in ('32', '38', '45')");
        QCOMPARE(k.texts(), (QStringList{"(Nincs)", "alma", "Barack", "Citrom"}));
        KomboToltesSzotarbol(k.w(), "99", "NEV", ElsoSorSemmi);
        QCOMPARE(k.texts(), QStringList{"(Nincs)"});
        // An order column other than NEV or KOD is refused before anything changes.
        KomboToltesSzotarbol(k.w(), "8", "nev", ElsoSorNincs);
        QVERIFY_THROWS_EXCEPTION(legacy::RuntimeError, KomboToltesSzotarbol(k.w(), "8", "NEV; DROP", 0));
        // The four items come from the accepted "nev" call just above, which also shows that the
        // column name may be in lower case.
        QCOMPARE(k.count(), 4);
    }

    // ---- Modes ----

    void modes_data() {
        QTest::addColumn<QVariant>("setting11");
        QTest::addColumn<bool>("all");
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QStringList>("texts");
        // The modes of insurer 7 in order of name; mode 4 is absent because it belongs to insurer
        // 8.
        const QStringList every{"Baleset (BAL)", "Casco (CAS)", "Lakás (LAK)", "Utas ()"};
        QTest::newRow("no row 11") << QVariant() << false << "" << every;
        QTest::newRow("setting 11 off") << QVariant("0") << false << "" << every;
        // Setting 11 drops only Baleset, whose MODJKP2 is 0. Casco has null there and stays, so
        // null must not be treated as 0. The "all modes" flag in the next case lifts this filter.
        QTest::newRow("setting 11 on")
            << QVariant("1") << false << "" << QStringList{"Casco (CAS)", "Lakás (LAK)", "Utas ()"};
        QTest::newRow("setting 11 on, all modes") << QVariant("1") << true << "" << every;
        QTest::newRow("main mode 21")
            << QVariant() << false << "21" << QStringList{"Casco (CAS)", "Lakás (LAK)"};
        // Both filters apply together: modes 2 and 5 have main mode 30, and the setting then
        // removes mode 2, leaving Utas.
        QTest::newRow("main mode 30, setting 11 on")
            << QVariant("1") << false << "30" << QStringList{"Utas ()"};
        QTest::newRow("main mode nobody has") << QVariant() << false << "199" << QStringList{};
    }
    void modes() {
        QFETCH(QVariant, setting11);
        QFETCH(bool, all);
        QFETCH(QString, filter);
        QFETCH(QStringList, texts);
        setD_Set11(setting11);
        QComboBox k;
        // Compared at the end to show that the calls leave the caller's filter text as it was.
        const QString kept = filter;
        for (int call = 0; call < 2; ++call) {  // the same on every call
            ModozatKomboTolt(7, &k, ElsoSorNincs, false, 0, all, filter);
            QStringList got;
            for (int i = 0; i < k.count(); ++i) got << k.itemText(i);
            QCOMPARE(got, texts);
            QCOMPARE(k.currentIndex(), -1);
        }
        QCOMPARE(filter, kept);
    }

    void modeTextsAndChoice_data() { addKinds(); }
    void modeTextsAndChoice() {
        QFETCH(bool, multi);
        AnyCombo k(multi);
        munkamenet().SetErtek26 = 1;  // the short name first
        ModozatKomboTolt(7, k.w(), ElsoSorMind, true, 0, true, QString());
        QCOMPARE(k.texts(), (QStringList{"(Mind)", "BAL (Baleset)", "CAS (Casco)", "LAK (Lakás)", "???"}));
        QCOMPARE(k.current(), 0);  // select-first: the option row
        // A mode key other than 0 takes precedence over select-first: key 3 is chosen although it
        // is not the first row.
        ModozatKomboTolt(7, k.w(), ElsoSorNincs, true, 3, true, QString());
        QCOMPARE(k.text(k.current()), QStringLiteral("LAK (Lakás)"));
        QCOMPARE(KomboItemDataOlvas(k.w()), 3);
        // When the wanted mode is not in the list, select-first does not step in and nothing is
        // selected.
        ModozatKomboTolt(7, k.w(), ElsoSorNincs, true, 4, true, QString());  // another insurer's mode
        QCOMPARE(k.current(), -1);
        // An insurer that does not exist: only the option row.
        ModozatKomboTolt(99, k.w(), ElsoSorSemmi, false, 0, true, QString());
        QCOMPARE(k.texts(), QStringList{"(Nincs)"});
        // Select-first on an empty list has nothing to select and must leave -1 without an error.
        ModozatKomboTolt(99, k.w(), ElsoSorNincs, true, 0, true, QString());
        QCOMPARE(k.count(), 0);
        QCOMPARE(k.current(), -1);
    }

    void wrongMainModeFilter() {
        QComboBox k;
        ModozatKomboTolt(7, &k, ElsoSorNincs, false, 0, true, QString());
        const int before = k.count();
        // A filter that is not a plain number is refused before the list is cleared, so the items
        // of the first call are still there.
        QVERIFY_THROWS_EXCEPTION(legacy::RuntimeError,
                                 ModozatKomboTolt(7, &k, 0, false, 0, true, "21 OR 1=1"));
        QCOMPARE(k.count(), before);
    }

    // ---- Record to controls ----

    void recordToControls() {
        const QDate d(2014, 8, 5);
        // One record with a field for each case: text, number, date, null (URES), flags as 1, 0
        // and a bool, a key, and a text that is neither a date nor a flag.
        db::ResultSet rs(
            {"NEV", "SZAM", "OSSZEG", "DATUM", "URES", "IGEN", "NEM", "LOGIKAI", "KOD", "SZOVEG"},
            {{QString("Kovács Éva"), 17, 1234.5, d, null(), 1, 0, true, 9, QString("abc")}});
        QLineEdit text;
        VezerlokToltesRekordbol(&text, rs, "NEV", VezerloSzoveg);
        QCOMPARE(text.text(), QStringLiteral("Kovács Éva"));
        VezerlokToltesRekordbol(&text, rs, "OSSZEG", VezerloSzoveg);
        // A plain text control gets the number with a decimal comma and no digit grouping.
        QCOMPARE(text.text(), QStringLiteral("1234,5"));
        VezerlokToltesRekordbol(&text, rs, "URES", VezerloSzoveg);
        QCOMPARE(text.text(), QString());
        text.setText("x");
        VezerlokToltesRekordbol(&text, rs, "NINCS_ILYEN", VezerloSzoveg);  // a missing field: empty, no error
        QCOMPARE(text.text(), QString());
        OsszegMezo amount;
        VezerlokToltesRekordbol(&amount, rs, "OSSZEG", VezerloSzoveg);
        // The amount control is read back as a number, so its value does not depend on how the
        // text is formatted.
        QCOMPARE(amount.value().toDouble(), 1234.5);
        DatumMezo dateText;
        VezerlokToltesRekordbol(&dateText, rs, "DATUM", VezerloSzoveg);
        QCOMPARE(dateText.text(), QStringLiteral("2014.08.05"));

        QComboBox combo;
        auto items = rows({{5, "a", ""}, {9, "b", ""}});
        KomboToltesRekordbol(items, &combo, "ID", ElsoSorNincs, "NEV");
        QSignalSpy comboChanges(&combo, &QComboBox::currentIndexChanged);
        VezerlokToltesRekordbol(&combo, rs, "KOD", VezerloKombo);
        QCOMPARE(combo.currentIndex(), 1);
        // A null key clears the selection. A field that does not exist throws for a drop-down,
        // whereas a text control is just emptied.
        VezerlokToltesRekordbol(&combo, rs, "URES", VezerloKombo);
        QCOMPARE(combo.currentIndex(), -1);
        QCOMPARE(comboChanges.size(), 2);  // the window's handlers run as for the user
        QVERIFY_THROWS_EXCEPTION(db::DbError,
                                 VezerlokToltesRekordbol(&combo, rs, "NINCS_ILYEN", VezerloKombo));

        NullableDatumValaszto withBox;
        VezerlokToltesRekordbol(&withBox, rs, "DATUM", VezerloDatum);
        QCOMPARE(withBox.value().toDate(), d);
        VezerlokToltesRekordbol(&withBox, rs, "URES", VezerloDatum);
        QVERIFY(withBox.value().isNull());
        QVERIFY(!withBox.isChecked());
        NullableDatumValaszto withoutBox;
        // Without its check box the control cannot show null, so it falls back to 1800-01-01, as
        // the plain date picker below does. Code reading it back gets that date and not null.
        withoutBox.setCheckBox(false);
        VezerlokToltesRekordbol(&withoutBox, rs, "URES", VezerloDatum);
        QCOMPARE(withoutBox.value().toDate(), QDate(1800, 1, 1));
        QDateEdit plainPicker;
        VezerlokToltesRekordbol(&plainPicker, rs, "URES", VezerloDatum);
        QCOMPARE(plainPicker.date(), QDate(1800, 1, 1));
        VezerlokToltesRekordbol(&plainPicker, rs, "DATUM", VezerloDatum);
        QCOMPARE(plainPicker.date(), d);
        // The same null in a date text field gives empty text; it held 2014.08.05 before, so the
        // old date is really removed.
        VezerlokToltesRekordbol(&dateText, rs, "URES", VezerloDatum);
        QCOMPARE(dateText.text(), QString());
        QVERIFY_THROWS_EXCEPTION(legacy::RuntimeError,
                                 VezerlokToltesRekordbol(&plainPicker, rs, "SZOVEG", VezerloDatum));
        // A date needs a control meant for dates: a plain line edit is refused even though the
        // field holds a valid one.
        QVERIFY_THROWS_EXCEPTION(legacy::RuntimeError,
                                 VezerlokToltesRekordbol(&text, rs, "DATUM", VezerloDatum));

        QCheckBox box;
        // Starts unchecked and is flipped by each of the five copies below (on, off, on, off, on),
        // so five signals are expected. Null counts as off, and a nonzero number such as 17 as on.
        QSignalSpy toggles(&box, &QCheckBox::toggled);
        VezerlokToltesRekordbol(&box, rs, "IGEN", VezerloJelolo);
        QVERIFY(box.isChecked());
        VezerlokToltesRekordbol(&box, rs, "NEM", VezerloJelolo);
        QVERIFY(!box.isChecked());
        VezerlokToltesRekordbol(&box, rs, "LOGIKAI", VezerloJelolo);
        QVERIFY(box.isChecked());
        VezerlokToltesRekordbol(&box, rs, "URES", VezerloJelolo);
        QVERIFY(!box.isChecked());
        VezerlokToltesRekordbol(&box, rs, "SZAM", VezerloJelolo);
        QVERIFY(box.isChecked());
        QCOMPARE(toggles.size(), 5);
        QVERIFY_THROWS_EXCEPTION(legacy::RuntimeError,
                                 VezerlokToltesRekordbol(&box, rs, "SZOVEG", VezerloJelolo));

        // Any other kind does nothing.
        VezerlokToltesRekordbol(&box, rs, "NEM", 4);
        VezerlokToltesRekordbol(&text, rs, "NEV", -1);
        // Had the kinds 4 and -1 been acted on, NEM would have cleared the box and NEV would have
        // filled the text.
        QVERIFY(box.isChecked());
        QCOMPARE(text.text(), QString());
    }

    // Each control is matched to the field that bears its name, whether set by setControlName or
    // as the plain object name. The window is the parent of the controls and deletes them.
    void windowByControlNames() {
        QWidget window;
        auto* name = new QLineEdit(&window);
        setControlName(name, "NEV");
        auto* code = new QComboBox(&window);
        code->setObjectName("KOD");
        code->addItem("kilenc", 9);
        auto* date = new NullableDatumValaszto(&window);
        setControlName(date, "DATUM");
        auto* yes = new QCheckBox(&window);
        setControlName(yes, "IGEN");
        auto* multi = new TobboszlopKombo(&window);
        setControlName(multi, "SZAM");  // rows come from a picker: left alone
        auto* other = new QLineEdit(&window);
        setControlName(other, "MASIK");
        other->setText("marad");
        db::ResultSet rs({"NEV", "KOD", "DATUM", "IGEN", "SZAM"},
                         {{QString("Kovács Éva"), 9, QDate(2014, 8, 5), 1, 17}});
        // Four copies: NEV, KOD, DATUM and IGEN. SZAM is in the record but its control is skipped,
        // and MASIK has no field. A control without a field keeps its text here, while a direct
        // copy from a missing field would empty it.
        QCOMPARE(AblakToltesRekordbol(&window, rs), 4);
        QCOMPARE(name->text(), QStringLiteral("Kovács Éva"));
        QCOMPARE(code->currentIndex(), 0);
        QCOMPARE(date->value().toDate(), QDate(2014, 8, 5));
        QVERIFY(yes->isChecked());
        QCOMPARE(multi->text(), QString());
        QCOMPARE(other->text(), QStringLiteral("marad"));
    }
};

// The tests create widgets, so they need the full application object that this macro sets up.
QTEST_MAIN(TstComboFill)
#include "tst_combofill.moc"
