// Field tables as data, their conversions, and the form builder that makes a window from one.
#include "common/rules/fieldtable.h"
#include "common/rules/legacy.h"
#include "common/rules/rights.h"
#include "common/widgets/datefield.h"
#include "common/widgets/formbuilder.h"
#include "common/widgets/multicombo.h"
#include "common/widgets/rightsapply.h"
#include "common/widgets/textroom.h"
#include "layoutcheck.h"
#include "windowwaits.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QVBoxLayout>

using namespace kelvora;

namespace {

// Used as the item source of the combos and the grid below. The function itself goes into the
// table, not a list. The number of entries matters to the tests: a combo made from it must count
// 3, position 2 must show the last entry, and a stored 7 falls outside it.
QStringList harom() {
    return {QStringLiteral("egy"), QStringLiteral("kettő"), QStringLiteral("három")};
}

// A small editor: two tabs, a mirror label, a date field, a combo, a check box, a picker, an
// array of two share fields, and captions with the accented capitals.
FieldTable mintaTabla() {
    // Store positions 2 to 8 are each used once, and position 1 is left to the code, so the
    // matching rules are a store count of 8 with position 1 filled by code. The tests that break
    // the table reach its fields by index (0 Név, 1 Kelte, 2 Fajta, 3 Aktív), so a new field
    // belongs after these four. Every call builds a fresh table, so a test may change its own
    // without touching another's.
    return {
        {.control = "Név",
         .kind = FieldKind::Text,
         .caption = "ŐSZI ŰRLAP NÉV:",
         .tag = "!<1>$3@",
         .mirror = 3,
         .place = {.row = 0},
         .column = "NEV",
         .storePosition = 2,
         .conversion = Conversion::Text},
        {.control = "Kelte",
         .kind = FieldKind::Date,
         .caption = "Kelte:",
         .tag = "<1>",
         .place = {.row = 0, .column = 1},
         .column = "KELT",
         .storePosition = 3,
         .conversion = Conversion::Date,
         .date = {.fillToday = DateFill::OnKey, .deleteClears = true}},
        {.control = "Fajta",
         .kind = FieldKind::CodeCombo,
         .caption = "Fajta:",
         .place = {.row = 1},
         .column = "FAJTA",
         .storePosition = 4,
         .conversion = Conversion::ComboPosition,
         .items = harom},
        {.control = "Aktív",
         .kind = FieldKind::Check,
         .caption = "Aktív ügyfél",
         .place = {.row = 1, .column = 1},
         .column = "AKTIV",
         .storePosition = 5,
         .conversion = Conversion::Check},
        {.control = "Rész",
         .index = 0,
         .kind = FieldKind::Text,
         .caption = "Részesedés:",
         .place = {.tab = 1, .row = 0},
         .column = "RESZ1",
         .storePosition = 6,
         .conversion = Conversion::AmountComma,
         .suffix = "%",
         .widthChars = 6},
        {.control = "Rész",
         .index = 1,
         .kind = FieldKind::Text,
         .place = {.tab = 1, .row = 0, .column = 1},
         .column = "RESZ2",
         .storePosition = 7,
         .conversion = Conversion::AmountPoint,
         .suffix = "%"},
        {.control = "Üzletkötő",
         .kind = FieldKind::Picker,
         .caption = "Üzletkötő:",
         .place = {.tab = 1, .row = 1, .span = 2},
         .column = "UK",
         .storePosition = 8,
         .conversion = Conversion::ComboBound,
         .picker = {3, 0, 2, "100 pt;40 pt;0 pt"}},
    };
}

}  // namespace

// Checks a form described as data from the bare table up to the shown window. The first tests need
// no widgets: they look fields up by key, ask for the table's problems and run values to and from
// storage. The later ones build a FieldForm on a plain widget, lay it out, and send it values,
// keys and focus. A slot ending in _data gives the rows for the slot of the same name, which Qt
// Test runs once per row. The tests share no state, since each makes its own table and window.
class TstFieldTable : public QObject {
    Q_OBJECT

  private Q_SLOTS:
    // The baseline for problemsAreFound: the unchanged table with these rules gives an empty list,
    // so whatever is reported there comes from the one change made. Positions 2 to 8 from the
    // fields and 1 from the code cover 1 to 8 with no gap and no clash.
    void soundTableHasNoProblems() {
        QCOMPARE(fieldTableProblems(mintaTabla(), {.storeCount = 8, .positionsFilledByCode = {1}}),
                 QStringList());
    }

    // An empty found means that no field may be returned. The rows come in near misses on purpose:
    // a lookup that matched by beginning, ignored case or dropped the index would pass the first
    // two rows and fail the later ones.
    void findFieldTakesTheWholeKey_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("found");
        QTest::newRow("plain name") << QStringLiteral("Aktív") << QStringLiteral("AKTIV");
        QTest::newRow("element") << QStringLiteral("Rész(1)") << QStringLiteral("RESZ2");
        QTest::newRow("array name alone") << QStringLiteral("Rész") << QString();
        QTest::newRow("element of a plain field") << QStringLiteral("Aktív(0)") << QString();
        // Read as a number, 01 is 1 and would reach the second share field. The key has to match
        // as text, so that one field has exactly one spelling.
        QTest::newRow("index written otherwise") << QStringLiteral("Rész(01)") << QString();
        QTest::newRow("no such element") << QStringLiteral("Rész(2)") << QString();
        QTest::newRow("unclosed") << QStringLiteral("Rész(1") << QString();
        QTest::newRow("name's beginning") << QStringLiteral("Akt") << QString();
        QTest::newRow("other case") << QStringLiteral("aktív") << QString();
    }

    void findFieldTakesTheWholeKey() {
        QFETCH(QString, key);
        QFETCH(QString, found);
        const FieldTable t = mintaTabla();
        // The result is a pointer and is read after the call, so the table is kept in a named
        // variable and not passed as a temporary.
        const FieldSpec* f = findField(t, key);
        QCOMPARE(f ? QString::fromUtf8(f->column) : QString(), found);
        // The way back: the key made from the field found must be the very key asked for.
        // Otherwise values stored under fieldKey could not be found again by the same text.
        if (f) QCOMPARE(fieldKey(*f), key);
    }

    // The number picks the change made to the sound table in the switch of the test, and the text
    // is a piece of the message expected from it. Some numbers come twice, because one change has
    // to give both the clash and the hint about free positions.
    void problemsAreFound_data() {
        QTest::addColumn<int>("hibaFajta");
        QTest::addColumn<QString>("resz");
        QTest::newRow("name twice") << 0 << QStringLiteral("Név: the name is used twice");
        QTest::newRow("position twice") << 1 << QStringLiteral("store position 3 is also Kelte");
        QTest::newRow("position unused") << 2 << QStringLiteral("store position 9 is not used");
        QTest::newRow("bad tag") << 3 << QStringLiteral("the tag \"<1\" is not accepted");
        QTest::newRow("mirror twice") << 4 << QStringLiteral("mirror 3 is also Név");
        QTest::newRow("tag names another mirror") << 5 << QStringLiteral("the tag does not name mirror 3");
        QTest::newRow("stored without conversion") << 6 << QStringLiteral("stored at 5 without a conversion");
        QTest::newRow("refused by the rights engine")
            << 7 << QStringLiteral("the tag \"<1>[X9]\" is not accepted");
        QTest::newRow("change position twice") << 8 << QStringLiteral("change position 2 is also");
        QTest::newRow("change position of the code") << 9 << QStringLiteral("change position 1 is also (the");
        QTest::newRow("change position unused") << 10 << QStringLiteral("change position 3 is not used");
        // where the clashing field goes: the gaps, then after the last position
        QTest::newRow("free positions after a clash")
            << 1 << QStringLiteral("free store positions: 4, from 9 on");
        // With the store count raised to 9, positions 1 to 8 are taken and 9 is empty. So 9 is
        // offered as a gap and the open range starts at 10, not at 9.
        QTest::newRow("free positions with one unused")
            << 2 << QStringLiteral("free store positions: 9, from 10 on");
        QTest::newRow("free change positions") << 8 << QStringLiteral("free change positions: from 3 on");
    }

    void problemsAreFound() {
        QFETCH(int, hibaFajta);
        QFETCH(QString, resz);
        FieldTable t = mintaTabla();
        // These are the rules under which the unchanged table is sound. Each case below changes
        // the table, the rules or both.
        FieldTableRules rules{.storeCount = 8, .positionsFilledByCode = {1}};
        switch (hibaFajta) {
            case 0:
                t.append(FieldSpec{.control = "Név"});
                break;
            // Fajta moves from position 4 to 3, where Kelte already stands. That makes the clash
            // and also leaves 4 empty, hence the hint "4, from 9 on".
            case 1:
                t[2].storePosition = 3;
                break;
            case 2:
                rules.storeCount = 9;
                break;
            case 3:
                t[1].tag = "<1";
                break;
            // The mirror and the tag change together. With the mirror alone changed, the tag would
            // not name it, and the row would also run into the problem that case 5 is for.
            case 4:
                t[1].mirror = 3;
                t[1].tag = "<1>$3@";
                break;
            // Only the tag changes: the field still has mirror 3 while its tag now says 4.
            case 5:
                t[0].tag = "!<1>$4@";
                break;
            case 6:
                t[3].conversion = Conversion::None;
                break;
            // The rules can carry a further test for tags. Here a tag counts as accepted when
            // jogKodTagbol returns an empty result for it, so the table check refuses what the
            // rights code refuses.
            case 7:
                t[1].tag = "<1>[X9]";
                rules.tagAccepted = [](const QString& tag) { return jogKodTagbol(tag).isEmpty(); };
                break;
            // The three cases share a setup in which the code holds change position 1 and Fajta
            // holds 2. Case 8 puts Aktív on 2 as well, case 9 puts it on the code's 1, and case 10
            // raises the count to 3 so that nothing fills the last position.
            case 8:
            case 9:
            case 10:
                // a change taking its own order: the code fills its first position
                rules.changeCount = hibaFajta == 10 ? 3 : 2;
                rules.positionsChangedByCode = {1};
                t[2].changePosition = 2;
                if (hibaFajta == 8) t[3].changePosition = 2;
                if (hibaFajta == 9) t[3].changePosition = 1;
                break;
        }
        // The messages are joined and searched for the expected piece, so further messages do not
        // fail a row. They are needed: a clash of positions brings a line about the free ones too.
        // On failure the whole list is printed.
        const QStringList problems = fieldTableProblems(t, rules);
        QVERIFY2(problems.join(QLatin1Char('\n')).contains(resz),
                 qPrintable(problems.join(QLatin1Char('\n'))));
    }

    // The rows give the conversion, the value as the control holds it, and the value to be stored.
    // The conversion travels as an int, so the enum need not be known to the meta-type system for
    // QFETCH.
    void conversions_data() {
        QTest::addColumn<int>("conversion");
        QTest::addColumn<QVariant>("in");
        QTest::addColumn<QVariant>("out");
        const auto c = [](Conversion k) { return int(k); };
        // These are nulls that still carry a type, unlike a plain QVariant(), which has none. A
        // row expecting one of them also fixes the type of the null, a row expecting QVariant()
        // only asks for some null.
        const QVariant nullInt{QMetaType(QMetaType::Int)}, nullDouble{QMetaType(QMetaType::Double)},
            nullDate{QMetaType(QMetaType::QDate)};
        QTest::newRow("text") << c(Conversion::Text) << QVariant(QStringLiteral(" a "))
                              << QVariant(QStringLiteral(" a "));
        QTest::newRow("text or null, empty")
            << c(Conversion::TextOrNull) << QVariant(QString()) << QVariant();
        QTest::newRow("whole number")
            << c(Conversion::WholeNumber) << QVariant(QStringLiteral("42")) << QVariant(42);
        QTest::newRow("whole number, empty") << c(Conversion::WholeNumber) << QVariant(QString()) << nullInt;
        // Number reads as far as it can: "12.5kg" gives 12.5, "12,5" stops at the comma and gives
        // 12, and "x" gives 0. The other numeric conversions raise an error on text they cannot
        // read, as unreadableTextIsATypeMismatch shows.
        QTest::newRow("number, leading")
            << c(Conversion::Number) << QVariant(QStringLiteral("12.5kg")) << QVariant(12.5);
        QTest::newRow("number, a comma ends it")
            << c(Conversion::Number) << QVariant(QStringLiteral("12,5")) << QVariant(12.0);
        QTest::newRow("number, none")
            << c(Conversion::Number) << QVariant(QStringLiteral("x")) << QVariant(0.0);
        QTest::newRow("amount comma")
            << c(Conversion::AmountComma) << QVariant(QStringLiteral("1 234,50")) << QVariant(1234.5);
        QTest::newRow("amount point")
            << c(Conversion::AmountPoint) << QVariant(QStringLiteral("1234.5")) << QVariant(1234.5);
        QTest::newRow("amount, empty")
            << c(Conversion::AmountComma) << QVariant(QStringLiteral(" ")) << nullDouble;
        QTest::newRow("date") << c(Conversion::Date) << QVariant(QStringLiteral("2024.02.29"))
                              << QVariant(QDate(2024, 2, 29));
        // A time in the text is kept, so the same conversion gives a QDate for a bare date and a
        // QDateTime here. The type check in the test tells the two apart.
        QTest::newRow("date with time") << c(Conversion::Date) << QVariant(QStringLiteral("2024.02.29 10:30"))
                                        << QVariant(QDateTime(QDate(2024, 2, 29), QTime(10, 30)));
        QTest::newRow("date, empty") << c(Conversion::Date) << QVariant(QString()) << nullDate;
        // Whatever the non-zero value, a ticked box is stored as 1.
        QTest::newRow("check") << c(Conversion::Check) << QVariant(5) << QVariant(1);
        // With nothing chosen a combo stands at -1. ComboPosition stores that as null, while
        // ComboCode, two rows down, stores the -1 itself, so the two cannot be exchanged for one
        // another.
        QTest::newRow("combo position, none") << c(Conversion::ComboPosition) << QVariant(-1) << QVariant();
        QTest::newRow("combo position") << c(Conversion::ComboPosition) << QVariant(2) << QVariant(2);
        QTest::newRow("combo code, none") << c(Conversion::ComboCode) << QVariant(-1) << QVariant(-1);
        QTest::newRow("bound, empty")
            << c(Conversion::ComboBound) << QVariant(QStringLiteral(" ")) << QVariant();
        QTest::newRow("bound") << c(Conversion::ComboBound) << QVariant(QStringLiteral("17"))
                               << QVariant(QStringLiteral("17"));
    }

    void conversions() {
        QFETCH(int, conversion);
        QFETCH(QVariant, in);
        QFETCH(QVariant, out);
        const QVariant got = storedValue(Conversion(conversion), in);
        // Null is compared first, since the value comparison at the end is skipped for a null. The
        // type is compared whenever the expected value has one, which covers the typed nulls: an
        // empty whole number must give a null int, not just any null.
        QCOMPARE(got.isNull(), out.isNull());
        if (out.isValid()) QCOMPARE(got.typeId(), out.typeId());
        if (!out.isNull()) QCOMPARE(got, out);
    }

    // A field left empty shows empty again once stored and read back, whatever its conversion
    // stores for it (a number's 0 too); a number stored shows as it was typed.
    void anEmptyFieldReadBackIsEmpty_data() {
        QTest::addColumn<int>("conversion");
        for (const Conversion c :
             {Conversion::Text, Conversion::TextOrNull, Conversion::WholeNumber, Conversion::Number,
              Conversion::AmountComma, Conversion::AmountPoint, Conversion::Date, Conversion::DateTime})
            QTest::addRow("conversion %d", int(c)) << int(c);
    }
    void anEmptyFieldReadBackIsEmpty() {
        QFETCH(int, conversion);
        // The field has no more than a name and a conversion, which is all that the way back from
        // the column needs here. The expected text is empty for each conversion.
        const FieldSpec f{.control = "Mező", .conversion = Conversion(conversion)};
        const QVariant stored = storedValue(f.conversion, QString());
        QCOMPARE(fieldValueFromColumn(f, stored).toString(), QString());
        // Reading a stored 0 as empty must not empty other numbers. So 12.5 has to come back as
        // typed, and the negative -3.0 as "-3", without a decimal part.
        if (f.conversion == Conversion::Number) {
            QCOMPARE(fieldValueFromColumn(f, storedValue(f.conversion, QStringLiteral("12.5"))).toString(),
                     QStringLiteral("12.5"));
            QCOMPARE(fieldValueFromColumn(f, -3.0).toString(), QStringLiteral("-3"));
        }
    }

    void unreadableTextIsATypeMismatch_data() {
        QTest::addColumn<int>("conversion");
        QTest::addColumn<QString>("in");
        QTest::newRow("date") << int(Conversion::Date) << QStringLiteral("2024.13.01");
        QTest::newRow("whole number") << int(Conversion::WholeNumber) << QStringLiteral("tíz");
        // Each amount conversion takes only its own decimal separator. "1.5" under AmountComma and
        // "1,5" under AmountPoint are errors and not a silent 15 or 1.
        QTest::newRow("amount with the other separator")
            << int(Conversion::AmountComma) << QStringLiteral("1.5");
        QTest::newRow("amount point with a comma") << int(Conversion::AmountPoint) << QStringLiteral("1,5");
    }

    void unreadableTextIsATypeMismatch() {
        QFETCH(int, conversion);
        QFETCH(QString, in);
        try {
            // The returned value is of no interest, only the throw. If the call comes back, QFAIL
            // ends the test, and an exception of another type is not caught here and so fails the
            // row as well.
            storedValue(Conversion(conversion), in);
            QFAIL("no error");
        } catch (const legacy::RuntimeError& e) {
            QCOMPARE(int(e.kind()), int(legacy::RuntimeError::TypeMismatch));
        }
    }

    void storeListPutsEachFieldAtItsPosition() {
        const FieldTable t = mintaTabla();
        const QHash<QString, QVariant> v = {{"Név", "Kiss Éva"}, {"Kelte", "2024.01.02"}, {"Fajta", 1},
                                            {"Aktív", 1},        {"Rész(0)", "50,5"},     {"Rész(1)", "49.5"},
                                            {"Üzletkötő", "7"}};
        // The list is built from the table, and the callback only supplies the raw value for a
        // field by its key. Positions count from 1 and the list from 0, so position 2 lands in
        // p[1]. Each value passes through its field's conversion on the way: "50,5" with a comma
        // and "49.5" with a point both arrive as doubles.
        const QVariantList p = storeList(t, 8, [&v](const FieldSpec& f) { return v.value(fieldKey(f)); });
        QCOMPARE(p.size(), 8);
        QVERIFY(!p[0].isValid());  // the caller's position
        QCOMPARE(p[1], QVariant(QStringLiteral("Kiss Éva")));
        QCOMPARE(p[2], QVariant(QDate(2024, 1, 2)));
        QCOMPARE(p[3], QVariant(1));
        QCOMPARE(p[4], QVariant(1));
        QCOMPARE(p[5], QVariant(50.5));
        QCOMPARE(p[6], QVariant(49.5));
        QCOMPARE(p[7], QVariant(QStringLiteral("7")));
    }

    // The row holds values that do not fit their controls, 7 for a combo of three entries and 2
    // for a check box, and it has no RESZ2 at all.
    void loadFieldsReadsTheColumnsAndSkipsMissingOnes() {
        const QHash<QString, QVariant> row = {
            {"NEV", "Nagy Ödön"}, {"KELT", QDate(2023, 5, 6)}, {"FAJTA", 7}, {"AKTIV", 2}, {"RESZ1", 12.5}};
        FieldValues got;
        loadFields(
            mintaTabla(),
            [&row](const QString& c) {
                // Throwing on an unknown name keeps a missing column apart from a column holding
                // null. loadFields has to absorb this error and go on with the next field; if it
                // let it through, the test would end here.
                if (!row.contains(c)) throw legacy::RuntimeError(legacy::RuntimeError::InvalidArgument, c);
                return row.value(c);
            },
            [&got](const FieldSpec& f, const QVariant& v) { got.insert(fieldKey(f), v); });
        QCOMPARE(got.value("Név"), QVariant(QStringLiteral("Nagy Ödön")));
        QCOMPARE(got.value("Kelte").toString(), legacy::shortDateText(QDate(2023, 5, 6)));
        QCOMPARE(got.value("Fajta"), QVariant(0));  // a position outside the entries
        // Any non-zero column value ticks the box, so the 2 in the row arrives as 1.
        QCOMPARE(got.value("Aktív"), QVariant(1));
        QCOMPARE(got.value("Rész(0)"), QVariant(QStringLiteral("12.5")));
        // A skipped column must not reach the setter even with an empty value, because that would
        // wipe what the control already shows.
        QVERIFY(!got.contains("Rész(1)"));
        QVERIFY(!got.contains("Üzletkötő"));  // no conversion reads a picker's rows
    }

    // Each check follows one table entry to what the builder made of it: the object name and tag,
    // the widget class for the kind, the item count, the index kept as a property, and the suffix
    // label beside the field.
    void builderMakesNamedTaggedControls() {
        QWidget w;
        FieldForm form(&w, mintaTabla());
        auto* nev = form.as<QLineEdit>("Név");
        QVERIFY(nev);
        QCOMPARE(nev->objectName(), QStringLiteral("Név"));
        QCOMPARE(tagOf(nev), QStringLiteral("!<1>$3@"));
        QVERIFY(qobject_cast<DatumMezo*>(form.control("Kelte")));
        QCOMPARE(form.as<QComboBox>("Fajta")->count(), 3);
        QCOMPARE(form.as<QCheckBox>("Aktív")->text(), QStringLiteral("Aktív ügyfél"));
        QCOMPARE(form.control("Rész(1)")->property(kIndexProperty).toInt(), 1);
        QCOMPARE(form.as<TobboszlopKombo>("Üzletkötő")->boundColumn(), 2);
        QCOMPARE(form.suffix("Rész(0)")->text(), QStringLiteral("%"));
        QLabel* mirror = form.mirror("Név");
        QVERIFY(mirror);
        // The mirror can be reached in two ways, by the field's key in the form and by its number
        // in the label array of the window. Both must give the same label, otherwise code using
        // the number would write into another one.
        QCOMPARE(mirror, labelArrayElement(&w, 3));
        QCOMPARE(form.caption("Név")->buddy(), nev);
    }

    // Only the keys that were set are compared, so the fields left out, the second share and the
    // picker, may return what they like. The last check makes sure that position 2 really chose
    // the third entry and was not merely remembered.
    void valuesGoBothWays() {
        QWidget w;
        FieldForm form(&w, mintaTabla());
        FieldValues v = {
            {"Név", "Kovács Ödön"}, {"Kelte", "2024.03.04"}, {"Fajta", 2}, {"Aktív", 1}, {"Rész(0)", "10"}};
        form.setValues(v);
        const FieldValues got = form.values();
        for (auto it = v.cbegin(); it != v.cend(); ++it) QCOMPARE(got.value(it.key()), it.value());
        QCOMPARE(form.as<QComboBox>("Fajta")->currentText(), QStringLiteral("három"));
    }

    void dateOptionsFillOnKeyAndDeleteClears() {
        QWidget w;
        auto* layout = new QVBoxLayout(&w);
        // The form makes the controls but places none by itself. Only the two fields needed here
        // go into the layout by hand.
        FieldForm form(&w, mintaTabla());
        auto* kelte = form.as<QLineEdit>("Kelte");
        auto* nev = form.as<QLineEdit>("Név");
        layout->addWidget(nev);
        layout->addWidget(kelte);
        w.show();
        QApplication::setActiveWindow(&w);
        // Focus and key handling depend on the window being active, so the test waits for that
        // before it sets the focus.
        QVERIFY(test::waitActive(&w));
        kelte->setFocus();
        QApplication::processEvents();
        QVERIFY(kelte->text().isEmpty());  // the focus alone leaves an unknown date empty
        // An arrow key types nothing, so the date that appears can only come from the OnKey
        // option. Delete then has to empty the whole field at one stroke, not remove a single
        // character.
        QTest::keyClick(kelte, Qt::Key_Right);
        QCOMPARE(kelte->text(), legacy::dateText(QDate::currentDate()));
        QTest::keyClick(kelte, Qt::Key_Delete);
        QVERIFY(kelte->text().isEmpty());
    }

    // Tab goes through the fields in the order of the table, wherever they stand: a group's own
    // grid or shared cells, laid out after another group, a field in a later column before one in
    // the first.
    void tabFollowsTheTable_data() {
        QTest::addColumn<bool>("cells");
        QTest::newRow("grid") << false;
        QTest::newRow("shared cells") << true;
    }
    // The table mixes its two groups: Üzletkötő of group b stands before Magán of group a. An
    // order taken group by group would therefore differ from the one expected.
    void tabFollowsTheTable() {
        QFETCH(bool, cells);
        const auto T = FieldKind::Text;
        const FieldTable t = {
            {.control = "Név", .kind = T, .caption = "Neve:", .place = {.group = "a", .row = 0}},
            {.control = "IrSz", .kind = T, .caption = "Címe:", .place = {.group = "a", .row = 1}},
            {.control = "Város", .kind = T, .place = {.group = "a", .row = 1, .column = 1}},
            {.control = "Üzletkötő",
             .kind = FieldKind::Picker,
             .caption = "Üzletkötő:",
             .place = {.group = "b"}},
            {.control = "Magán",
             .kind = FieldKind::Check,
             .caption = "Magánszemély",
             .place = {.group = "a", .row = 0, .column = 1}},
            {.control = "Kelte",
             .kind = FieldKind::Date,
             .caption = "Kelte:",
             .place = {.group = "b", .row = 1},
             .date = {.fillToday = DateFill::Never}},
        };
        QWidget w;
        auto* v = new QVBoxLayout(&w);
        FieldForm form(&w, t);
        // Group b is laid out first although the table starts with a, so neither the order of the
        // layout calls nor the position on screen can give the right result by accident.
        for (const char* group : {"b", "a"}) {
            auto* grid = new QGridLayout;
            v->addLayout(grid);
            if (cells)
                form.layOutCells(grid, 0, QString::fromLatin1(group));
            else
                form.layOut(grid, 0, QString::fromLatin1(group));
        }
        w.show();
        QVERIFY(test::waitActive(&w));
        form.control("Név")->setFocus(Qt::MouseFocusReason);
        QStringList order;
        // Six fields and a start on the first make five steps. Each Tab goes to the widget that
        // has the focus at that moment, since the previous step has moved it.
        for (int i = 0; i < 5; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QWidget* at = QApplication::focusWidget();
            while (at && at->objectName().isEmpty()) at = at->parentWidget();  // a picker's typing part
            order << (at ? at->objectName() : QStringLiteral("nothing"));
        }
        QCOMPARE(order, (QStringList{"IrSz", "Város", "Üzletkötő", "Magán", "Kelte"}));
    }

    // The kinds of a large window, and fields sharing cells: stacked on one sub-position, side by
    // side on others, a later field's caption inside the cell.
    void largeWindowKindsAndSharedCells() {
        const FieldTable t = {
            {.control = "Bizt",
             .kind = FieldKind::ListCombo,
             .caption = "Biztosító:",
             .captionName = "Label36"},
            {.control = "Tol", .kind = FieldKind::Date, .caption = "Időszak", .place = {.row = 1}},
            {.control = "Ig", .kind = FieldKind::Date, .caption = "-", .place = {.row = 1, .sub = 1}},
            {.control = "Rendszám", .kind = FieldKind::Text, .caption = "Rendszám:", .place = {.row = 2}},
            {.control = "Hely", .kind = FieldKind::Text, .place = {.row = 2}},
            {.control = "Díj", .kind = FieldKind::Number, .place = {.row = 3}},
            {.control = "Lbl",
             .index = 5,
             .kind = FieldKind::Display,
             .caption = "%, min.",
             .place = {.row = 3, .sub = 1}},
            {.control = "Cím",
             .kind = FieldKind::Display,
             .caption = "Címe:",
             .place = {.row = 4},
             .captionIndex = 12},
            {.control = "Saját",
             .kind = FieldKind::Check,
             .caption = "Saját díjszedés",
             .place = {.row = 5},
             .captionName = "Label41"},
            {.control = "Racs", .index = 1, .kind = FieldKind::Grid, .place = {.row = 6}, .items = harom},
            {.control = "Cmm",
             .index = 0,
             .kind = FieldKind::Button,
             .caption = "Új szerződés",
             .place = {.row = 7}},
        };
        // The table is checked first, so that a failure further down points to the builder and not
        // to a mistake in this table.
        QVERIFY2(fieldTableProblems(t).isEmpty(), qPrintable(fieldTableProblems(t).join(' ')));
        QWidget w;
        auto* grid = new QGridLayout(&w);
        FieldForm form(&w, t);
        form.layOutCells(grid, 0, QString());
        // one cell per row, the caption of its first captioned field in the caption column
        QCOMPARE(grid->rowCount(), 8);
        QCOMPARE(grid->itemAtPosition(0, 0)->widget(), form.caption("Bizt"));
        QCOMPARE(form.caption("Bizt")->objectName(), QStringLiteral("Label36"));
        QCOMPARE(grid->itemAtPosition(1, 0)->widget(), form.caption("Tol"));
        // Row 1 holds two dates and the dash between them in a single grid cell. The cell's widget
        // is their holder, so the second date and its caption must be children of it and not of
        // the window.
        QWidget* period = grid->itemAtPosition(1, 1)->widget();
        QCOMPARE(form.caption("Ig")->parentWidget(), period);
        QCOMPARE(form.control("Ig")->parentWidget(), period);
        // the two of one place lie on one another, in one holder
        QCOMPARE(form.control("Rendszám")->parentWidget(), form.control("Hely")->parentWidget());
        // Sharing a parent would prove nothing if that parent were the window itself, which is why
        // it is ruled out here.
        QVERIFY(form.control("Rendszám")->parentWidget() != &w);
        // own texts: a display label without a caption label, a command, a check box with a
        // named caption label has none
        QCOMPARE(qobject_cast<QLabel*>(form.control("Lbl(5)"))->text(), QStringLiteral("%, min."));
        // A Display field with an index is itself the element of the label array. One with a
        // captionIndex, as Cím below, gives that number to its caption and keeps its own label
        // empty for a value.
        QCOMPARE(labelArrayElement(&w, 5), form.control("Lbl(5)"));
        QCOMPARE(qobject_cast<QLabel*>(form.control("Cím"))->text(), QString());
        QCOMPARE(form.caption("Cím"), labelArrayElement(&w, 12));
        QCOMPARE(form.as<QCheckBox>("Saját")->text(), QString());
        QCOMPARE(form.caption("Saját")->text(), QStringLiteral("Saját díjszedés"));
        QCOMPARE(form.as<QPushButton>("Cmm(0)")->text(), QStringLiteral("Új szerződés"));
        QCOMPARE(form.control("Racs(1)")->property(kIndexProperty).toInt(), 1);
        // values: item data of the list combo, the number as typed; none for labels, grids, commands
        auto* bizt = form.as<QComboBox>("Bizt");
        bizt->addItem(QStringLiteral("Alfa"), 7);
        bizt->addItem(QStringLiteral("Béta"), 9);
        // The 9 is looked up among the item data, not taken as a position; with two entries there
        // is no position 9. The entries come after the form was built, so the form has to look at
        // the combo's present content.
        form.setValues({{"Bizt", 9}, {"Díj", "12.5"}});
        QCOMPARE(bizt->currentText(), QStringLiteral("Béta"));
        const FieldValues v = form.values();
        QCOMPARE(v.value("Bizt"), QVariant(9));
        QCOMPARE(v.value("Díj"), QVariant(QStringLiteral("12.5")));
        // These three kinds hold nothing the user enters, so their keys are absent from the values
        // altogether, not present with an empty value.
        QVERIFY(!v.contains("Lbl(5)") && !v.contains("Racs(1)") && !v.contains("Cmm(0)"));
        form.setValue("Bizt", QVariant());
        QCOMPARE(bizt->currentIndex(), -1);
        // a list keyed by texts (main insurers by their short codes): the chosen entry's key
        bizt->clear();
        bizt->addItem(QStringLiteral("Allianz"), QStringLiteral("AHB"));
        bizt->addItem(QStringLiteral("Generali"), QStringLiteral("GEN"));
        bizt->setCurrentIndex(1);
        QCOMPARE(form.value("Bizt"), QVariant(QStringLiteral("GEN")));
        form.setValue("Bizt", QStringLiteral("AHB"));
        QCOMPARE(bizt->currentText(), QStringLiteral("Allianz"));
        // The text is asked for a value other than the one chosen: the combo stands on AHB while
        // GEN is looked up. So the answer must come from the entries and not from the current
        // text.
        QCOMPARE(form.valueText("Bizt", QStringLiteral("GEN")), QStringLiteral("Generali"));
        form.setValue("Bizt", QVariant());
        QCOMPARE(bizt->currentIndex(), -1);
        // With nothing chosen the value is -1 even though this list is keyed by texts, so callers
        // have to expect a number here.
        QCOMPARE(form.value("Bizt"), QVariant(-1));
    }

    void paymentsPerYear_data() {
        QTest::addColumn<QVariant>("position");
        QTest::addColumn<QVariant>("stored");
        // The combo's position and the number stored are unrelated in order: position 0 stores 12,
        // 1 stores 4 and 3 stores 1. With nothing chosen the column gets null.
        QTest::newRow("monthly") << QVariant(0) << QVariant(12);
        QTest::newRow("quarterly") << QVariant(1) << QVariant(4);
        QTest::newRow("yearly") << QVariant(3) << QVariant(1);
        QTest::newRow("none chosen") << QVariant(-1) << QVariant();
    }
    void paymentsPerYear() {
        QFETCH(QVariant, position);
        QFETCH(QVariant, stored);
        QCOMPARE(storedValue(Conversion::PaymentsPerYear, position), stored);
        const FieldSpec f{
            .control = "Ütem", .kind = FieldKind::CodeCombo, .conversion = Conversion::PaymentsPerYear};
        // The way back is checked only where something was stored. From 12 the combo must return
        // to position 0, from 4 to 1.
        if (stored.isValid()) QCOMPARE(fieldValueFromColumn(f, stored), position);
        // another stored number leaves the combo as it was: loading does not touch it
        QVERIFY(!fieldValueFromColumn(f, 3).isValid());
        int set = 0;
        loadFields(
            {{.control = "Ütem", .column = "FIZUTEM", .conversion = Conversion::PaymentsPerYear}},
            [](const QString&) { return QVariant(3); }, [&set](const FieldSpec&, const QVariant&) { ++set; });
        QCOMPARE(set, 0);
    }

    // The check itself finds a label (its width and its accents), a check box and a grid heading that
    // are cut off.
    void clippedTextsAreFound() {
        QWidget w;
        auto* v = new QVBoxLayout(&w);
        auto* label = new QLabel(QStringLiteral("ŐRZÖTT ÜGYFÉL HOSSZÚ FELIRATA"));
        label->setObjectName(QStringLiteral("hosszu"));
        // Limiting the width to half of what the text needs makes the cut certain in whatever font
        // the test runs with. A limit is needed because the layout would otherwise give the label
        // its full size hint.
        label->setMaximumWidth(label->fontMetrics().horizontalAdvance(label->text()) / 2);
        auto* check = new QCheckBox(QStringLiteral("Marketing célú megkeresés"));
        check->setMaximumWidth(check->fontMetrics().horizontalAdvance(check->text()) / 2);
        auto* table = new QTableWidget(1, 1);
        table->setHorizontalHeaderLabels({QStringLiteral("Jutalék mértéke %")});
        table->horizontalHeader()->resizeSection(0, 5);
        v->addWidget(label);
        v->addWidget(check);
        v->addWidget(table);
        const QStringList clipped = test::clippedTextsWhenShown(&w);
        // The four are the label twice, then the check box and the heading once each. The label's
        // two messages come first, the one on width before the one on accents.
        QCOMPARE(clipped.size(), 4);  // the label is cut in width and in the accents of its capitals
        QVERIFY(clipped[0].startsWith(QStringLiteral("hosszu: ")));
        QVERIFY(clipped[1].startsWith(QStringLiteral("hosszu: ")));
        QVERIFY(clipped[1].contains(QStringLiteral("accents")));
    }

    // The check itself finds a drop-down that grows with a long entry chosen in it and moves the
    // field beside it.
    void dropDownMovingItsNeighbourIsFound() {
        QWidget w;
        auto* g = new QGridLayout(&w);
        auto* c = new QComboBox;
        c->setObjectName(QStringLiteral("noveklvo"));
        // This policy makes the combo's size hint follow its entries, which is the very behaviour
        // the check has to notice. The line edit in the next column is the neighbour that gets
        // pushed.
        c->setSizeAdjustPolicy(QComboBox::AdjustToContents);
        c->addItems(harom());
        g->addWidget(c, 0, 0);
        g->addWidget(new QLineEdit, 0, 1);
        // The returned list is ignored; the call is there to have the window shown and laid out
        // before the positions of the neighbours are compared.
        test::clippedTextsWhenShown(&w);
        const QStringList moved = test::dropDownsMovingNeighbours(&w);
        QVERIFY2(!moved.isEmpty(), "not found");
        QVERIFY2(moved[0].contains(QStringLiteral("a long entry in noveklvo")), qPrintable(moved[0]));
        // and the drop-down is as it was
        QCOMPARE(c->count(), 3);
        // The check adds a long entry and chooses it, so it has to take the entry out again and
        // restore the choice. Otherwise a later check on the same window would start from a
        // changed one.
        QCOMPARE(c->currentIndex(), 0);
    }

    // Text fields side by side in a column, each with its mirror, in edit mode, as a registered
    // window has them: a long name typed into one, through a key filter that rewrites what is
    // typed or not, moves nothing beside it and grows no window; the same name given to a field
    // by the window widens it, so that a value loaded shows in full.
    void typingIntoAFieldMovesNothing() {
        const FieldTable table = {
            {.control = "Nev", .caption = "Név:", .tag = "!<1>$1@", .mirror = 1, .place = {.row = 0}},
            {.control = "Nagybetus",
             .caption = "Rendszám:",
             .tag = "!<1>$2@",
             .mirror = 2,
             .place = {.row = 0, .column = 1}},
            // a field that stays in view in every mode, its mirror under it
            {.control = "Alatta", .caption = "Cím:", .tag = "<1>$3@", .mirror = 3, .place = {.row = 1}},
        };
        QWidget w;
        auto* grid = new QGridLayout(&w);
        FieldForm form(&w, table);
        form.layOut(grid, 0, QString());
        // a field that puts what is typed into capitals, as the contract window's plate does
        auto* nagybetus = form.as<QLineEdit>(QStringLiteral("Nagybetus"));
        // Calling setText in the handler emits textChanged again, and the comparison ends that:
        // "ab" becomes "AB", and the second call finds nothing to change. The rewriting also means
        // that setText runs in the middle of typing, so a programmatic change alone cannot be
        // taken as a value loaded by the window.
        connect(nagybetus, &QLineEdit::textChanged, nagybetus, [nagybetus](const QString& t) {
            if (t.toUpper() != t) nagybetus->setText(t.toUpper());
        });
        // Both calls come before show, so the widths and the mode are settled when the window
        // first appears and the typing check starts from its final layout.
        giveTextsTheirRoom(&w);
        VezerloJogAlkalmaz(&w, 1);
        w.show();
        QVERIFY(test::waitActive(&w));
        const QStringList moved = test::typingMovingNeighbours(&w);
        QVERIFY2(moved.isEmpty(), qPrintable(moved.join(QLatin1Char('\n'))));
        auto* nev = form.as<QLineEdit>(QStringLiteral("Nev"));
        // The width is taken after the typing check and before the new text, so the growth
        // measured below is due to setText alone.
        const int opened = nev->width();
        nev->setText(QStringLiteral("Generali Biztosító Zrt. Budapesti Fiókiroda Ügyfélszolgálat"));
        // A layout reacts to a new size hint through posted events. Without letting these run, the
        // width read next would still be the old one.
        test::settleLayouts(&w);
        QVERIFY2(nev->width() > opened, qPrintable(QString::number(nev->width())));
    }

    // The form's drop-downs, each with a field beside it, as a registered window has them: a long
    // name typed or chosen in any of them, after the window opened, moves nothing and grows no
    // window; a list drop-down's dropped list is as wide as its long entry.
    void longEntryInADropDownMovesNothing() {
        // The table has one drop-down of each kind that takes entries, with the picker both free
        // in width and limited by widthChars. Mellette stands beside the first and Alatta under
        // the last, so a growth in either direction has something to move.
        const FieldTable table = {
            {.control = "Kod",
             .kind = FieldKind::CodeCombo,
             .caption = "Kód:",
             .place = {.row = 0},
             .items = harom},
            {.control = "Lista", .kind = FieldKind::ListCombo, .caption = "Biztosító:", .place = {.row = 1}},
            {.control = "Valaszto",
             .kind = FieldKind::Picker,
             .caption = "Módozat:",
             .place = {.row = 2},
             .picker = {2, 0, 1}},
            {.control = "Korlatos",
             .kind = FieldKind::Picker,
             .caption = "Ügyfél:",
             .place = {.row = 3},
             .picker = {2, 0, 1},
             .widthChars = 12},
            {.control = "Mellette",
             .kind = FieldKind::Text,
             .caption = "Megjegyzés:",
             .place = {.row = 0, .column = 1}},
            {.control = "Alatta", .kind = FieldKind::Text, .caption = "Név:", .place = {.row = 4}},
        };
        QWidget w;
        auto* grid = new QGridLayout(&w);
        FieldForm form(&w, table);
        form.layOut(grid, 0, QString());
        auto* valaszto = form.as<TobboszlopKombo>(QStringLiteral("Valaszto"));
        valaszto->setText(QStringLiteral("Casco"));  // loaded before the window opens
        giveTextsTheirRoom(&w);
        // The text loaded beforehand must fit at the first showing. This call also brings the
        // window up for the comparison that follows.
        QVERIFY(test::clippedTextsWhenShown(&w).isEmpty());
        const QStringList moved = test::dropDownsMovingNeighbours(&w);
        QVERIFY2(moved.isEmpty(), qPrintable(moved.join(QLatin1Char('\n'))));
        // a drop-down without a width of its own has room for a name, one with a limit keeps it
        const QFontMetrics fm(valaszto->font());
        QVERIFY(valaszto->width() >= fm.horizontalAdvance(QStringLiteral("Generali Biztosító Zrt.")));
        auto* korlatos = form.as<TobboszlopKombo>(QStringLiteral("Korlatos"));
        // The limit given by widthChars reaches the picker as its maximum width, and the room
        // given for a name must not override it.
        QVERIFY(korlatos->width() <= korlatos->maximumWidth());
        // the long entry is readable in the dropped list
        auto* lista = form.as<QComboBox>(QStringLiteral("Lista"));
        const QString hosszu = QStringLiteral("Generali Biztosító Zrt. Budapesti Fiókiroda Ügyfélszolgálat");
        lista->addItem(hosszu);
        // Both sides are needed: the closed drop-down stays narrower than the long text, while its
        // list is at least as wide as the text.
        QVERIFY2(lista->width() < fm.horizontalAdvance(hosszu), qPrintable(QString::number(lista->width())));
        QVERIFY2(lista->view()->minimumWidth() >= fm.horizontalAdvance(hosszu),
                 qPrintable(QString::number(lista->view()->minimumWidth())));
        // A minimum width on the view does not show how wide the list really opens, so it is
        // opened and measured, then closed again before the window goes away.
        lista->showPopup();
        QVERIFY(lista->view()->isVisible());
        QVERIFY2(lista->view()->width() >= fm.horizontalAdvance(hosszu),
                 qPrintable(QString::number(lista->view()->width())));
        lista->hidePopup();
    }

    // The dropped list of a list drop-down is as wide as its widest entry after every change of its
    // entries, however they came: entry by entry, with item data, after the widest was taken out or
    // shortened, and in a larger font, it is as wide as the list of the same entries given at once.
    void listWidthFollowsItsEntriesOneByOne() {
        QComboBox box;
        // Called while the box is still empty, so the width of the list has to follow entries that
        // arrive later by any route.
        keepOpeningWidth(&box);
        QStringList entries;
        // Compares the box with a second one that gets the same entries in a single call. The font
        // is copied first, as the widths depend on it. A failing QVERIFY2 returns only from this
        // lambda, so the later steps still run, and the step's name tells which one failed.
        const auto sameAsAtOnce = [&](const char* step) {
            QComboBox atOnce;
            atOnce.setFont(box.font());
            keepOpeningWidth(&atOnce);
            atOnce.addItems(entries);
            QVERIFY2(box.view()->minimumWidth() == atOnce.view()->minimumWidth(),
                     qPrintable(QStringLiteral("%1: %2, at once %3")
                                    .arg(QLatin1String(step))
                                    .arg(box.view()->minimumWidth())
                                    .arg(atOnce.view()->minimumWidth())));
        };
        const QString longest = QStringLiteral("Generali Biztosító Zrt. Budapesti Fiókiroda");
        for (const QString& e : {QStringLiteral("Allianz"), longest, QStringLiteral("Groupama Biztosító")}) {
            box.addItem(e);
            // Setting item data reports a change of the entry although its text stays the same.
            // The width must come through that unchanged.
            box.setItemData(box.count() - 1, int(entries.size()), Qt::UserRole);
            entries << e;
        }
        sameAsAtOnce("entry by entry");
        // The entry at 1 is the widest, so the list has to become narrower. A width that only ever
        // grew would pass the first step and fail here. The entries list is changed in step with
        // the box, since it feeds the comparison.
        box.removeItem(1);
        entries.removeAt(1);
        box.addItem(QStringLiteral("K&H"));
        entries << QStringLiteral("K&H");
        sameAsAtOnce("after the widest was taken out");
        // After the removal the entry at 1 is another one, now the widest of the three. This time
        // its text shrinks in place, with no entry coming or going.
        box.setItemText(1, QStringLiteral("Groupama"));
        entries[1] = QStringLiteral("Groupama");
        sameAsAtOnce("after the widest was shortened");
        QFont larger = box.font();
        // A new font changes the width of every entry, not just of the one added after it. Widths
        // remembered from the smaller font would leave the list too narrow.
        larger.setPointSize(larger.pointSize() + 6);
        box.setFont(larger);
        box.addItem(QStringLiteral("Uniqa"));
        entries << QStringLiteral("Uniqa");
        sameAsAtOnce("in a larger font");
    }

    void laidOutFormShowsEveryTextInFull() {
        QWidget w;
        auto* v = new QVBoxLayout(&w);
        auto* tabs = new QTabWidget;
        v->addWidget(tabs);
        FieldForm form(&w, mintaTabla());
        // The two titles match tabs 0 and 1 of the table. The first is in accented capitals, which
        // need the most height, so the tab bar is put to the test along with the fields.
        form.buildTabs(tabs, {QStringLiteral("ÁLTALÁNOS ŐRZŐ ADATOK"), QStringLiteral("Üzletkötők")});
        for (int size : {8, 12, 20}) {
            QFont f = w.font();
            f.setPointSize(size);
            w.setFont(f);
            // The window is still shown from the previous round. It is hidden and resized to the
            // hint of the new font, so that each size is measured as a window opened afresh and
            // not one squeezed into the old size.
            w.hide();
            w.resize(w.sizeHint());
            const QStringList clipped = test::clippedTextsWhenShown(&w);
            QVERIFY2(clipped.isEmpty(), qPrintable(clipped.join(QLatin1Char('\n'))));
        }
    }
};

// Supplies a main with a QApplication, which the widget tests need. The moc include after it is
// required because the class with Q_OBJECT is declared in a source file and not in a header.
QTEST_MAIN(TstFieldTable)
#include "tst_fieldtable.moc"
