// What a clerk typed survives a refused store that is read again: of each stored field, hers where
// only she changed it, the stored one where only the other workstation did (or both alike), and a
// choice where both changed it differently; the choice dialog shows both values of each such
// field, starts at hers, and gives what was ticked, whichever way it is closed.
#include "common/rules/changedrecord.h"
#include "common/rules/keptedits.h"
#include "common/rules/recordeditor.h"
#include "common/widgets/editorturn.h"
#include "common/widgets/keptvaluesdialog.h"
#include "common/widgets/modal.h"
#include "db/rowversion.h"
#include "layoutcheck.h"
#include "scriptedprompter.h"

#include <QApplication>
#include <QDate>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QTest>

using namespace kelvora;

namespace {
// A table of text fields by their keys.
FieldTable textFields(std::initializer_list<const char*> keys) {
    FieldTable t;
    // The key serves as both control name and column, and no conversion is set, so the values are
    // compared as plain text.
    for (const char* k : keys) t.push_back({.control = k, .kind = FieldKind::Text, .column = k});
    return t;
}
}  // namespace

// The tests climb from the bare comparison of values, through the three-way decision and the
// editor's turn that uses it, to the dialog that asks about the clashes. Each test builds its own
// tables, values and dialogs, and no fixture is shared between them.
class TestKeptEdits : public QObject {
    Q_OBJECT

  private slots:
    // Base is the value as loaded, mine what the form holds now, stored what the second reading
    // found. Hers counts as a change only if mine differs from base, and the other's only if
    // stored differs from base.
    void threeWay_data() {
        QTest::addColumn<QVariant>("base");
        QTest::addColumn<QVariant>("mine");
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QString>("outcome");  // "stored", "mine" (kept), "clash"
        QTest::newRow("nobody changed it") << QVariant("a") << QVariant("a") << QVariant("a") << "stored";
        QTest::newRow("only the other") << QVariant("a") << QVariant("a") << QVariant("b") << "stored";
        QTest::newRow("only hers") << QVariant("a") << QVariant("c") << QVariant("a") << "mine";
        QTest::newRow("both to one value") << QVariant("a") << QVariant("b") << QVariant("b") << "stored";
        QTest::newRow("both, differently") << QVariant("a") << QVariant("c") << QVariant("b") << "clash";
        QTest::newRow("hers emptied") << QVariant("a") << QVariant("") << QVariant("a") << "mine";
        // Base null and mine "" count as equal, so she changed nothing and the other's "x" stands.
        // Were they different, this would be a clash.
        QTest::newRow("null and empty are one") << QVariant() << QVariant("") << QVariant("x") << "stored";
        QTest::newRow("a number and its text are one")
            << QVariant(2) << QVariant("2") << QVariant(3) << "stored";
        QTest::newRow("a combo's position") << QVariant(1) << QVariant(3) << QVariant(1) << "mine";
        // Emptying a field is a change like any other, so it is not silently overruled by the
        // other workstation's value.
        QTest::newRow("emptied by her, changed by the other")
            << QVariant("a") << QVariant("") << QVariant("b") << "clash";
    }
    void threeWay() {
        QFETCH(QVariant, base);
        QFETCH(QVariant, mine);
        QFETCH(QVariant, stored);
        QFETCH(QString, outcome);
        const KeptEdits k =
            keepTypedEdits(textFields({"f"}), {"f"}, {{"f", base}}, {{"f", mine}}, {{"f", stored}});
        // The outcome "stored" has no list of its own: it shows as a field that is neither kept
        // nor among the clashes.
        QCOMPARE(k.kept.contains("f"), outcome == "mine");
        QCOMPARE(k.clashes.size(), outcome == "clash" ? 1 : 0);
        if (outcome == "mine") QCOMPARE(k.kept.value("f"), mine);
        if (outcome == "clash") {
            QCOMPARE(k.clashes[0].mine, mine);
            QCOMPARE(k.clashes[0].stored, stored);
        }
    }

    // Several fields at once: the clashes in the order of the keys, the choice per clash; a key the
    // table lacks ("e") compares as text.
    void choiceDecidesEachClash() {
        const FieldTable t = textFields({"a", "b", "c", "d"});
        const EditValues base{{"a", "1"}, {"b", "1"}, {"c", "1"}, {"d", "1"}};
        const EditValues mine{{"a", "2"}, {"b", "2"}, {"c", "2"}, {"d", "1"}};
        const EditValues stored{{"a", "1"}, {"b", "3"}, {"c", "3"}, {"d", "3"}};
        // Field a was changed by her only and is kept; b and c went from 1 to 2 on her side and to
        // 3 on the other, so they clash; d was changed by the other only. Key e has no value in
        // any of the three sets, so it counts as unchanged. The clashes follow the key list, c
        // before b, not the table.
        const KeptEdits k = keepTypedEdits(t, {"d", "c", "b", "a", "e"}, base, mine, stored);
        QCOMPARE(k.kept, (EditValues{{"a", "2"}}));
        QCOMPARE(k.clashes.size(), 2);
        QCOMPARE(k.clashes[0].key, QString("c"));
        QCOMPARE(k.clashes[1].key, QString("b"));
        // The choices go by the position of the clash, true meaning hers: here c takes the stored
        // value and drops out, while b stays with her 2. The kept a is there whatever she chooses.
        QCOMPARE(valuesToKeep(k, {false, true}), (EditValues{{"a", "2"}, {"b", "2"}}));
        QCOMPARE(valuesToKeep(k, {true, false}), (EditValues{{"a", "2"}, {"c", "2"}}));
        // no choice given: hers throughout
        QCOMPARE(valuesToKeep(k, {}), (EditValues{{"a", "2"}, {"b", "2"}, {"c", "2"}}));
        // A field that only the other changed leaves nothing to keep and nothing to ask.
        QVERIFY(keepTypedEdits(t, {"d"}, base, mine, stored).isEmpty());
        // With an empty table the keys still work, compared as text: an unchanged value gives
        // nothing, a changed one is kept.
        QVERIFY(keepTypedEdits({}, {"a"}, base, base, stored).isEmpty());
        QCOMPARE(keepTypedEdits({}, {"a"}, base, mine, base).kept, (EditValues{{"a", "2"}}));
    }

    // Two values of a field are one as its kind holds them, however either is shown or typed.
    void valuesCompareAsTheirKindHoldsThem_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QVariant>("a");
        QTest::addColumn<QVariant>("b");
        QTest::addColumn<bool>("same");
        QTest::addColumn<int>("conversion");
        // The two enums travel through the data table as int, and the test turns them back.
        const auto row = [](const char* name, FieldKind k, const QVariant& a, const QVariant& b, bool same,
                            Conversion c = Conversion::None) {
            QTest::newRow(name) << int(k) << a << b << same << int(c);
        };
        // Amounts are equal by their number, whatever the grouping, the decimal sign or the
        // trailing zeros.
        row("amount shown and typed", FieldKind::Amount, "5 000,00", "5000", true);
        row("amount and its number", FieldKind::Amount, "6 000,00", 6000.0, true);
        row("amount, decimal point", FieldKind::Amount, "1234.5", "1 234,50", true);
        row("amount changed", FieldKind::Amount, "5 000,00", "6000", false);
        row("amount emptied", FieldKind::Amount, "5000", "", false);
        row("number, decimal comma", FieldKind::Number, "1234,5", 1234.5, true);
        row("date text and date", FieldKind::Date, "2014.03.05", QDate(2014, 3, 5), true);
        row("date in another form", FieldKind::Date, "2014-03-05", "2014.03.05.", true);
        row("date changed", FieldKind::Date, "2014.03.05", "2014.03.06", false);
        row("combo key and its text", FieldKind::CodeCombo, 2, "2", true);
        // A combo with nothing selected holds -1, which must equal a null in the database. Only -1
        // means none: -5 in the rows below is a real key.
        row("combo: none", FieldKind::CodeCombo, -1, QVariant(), true);
        row("combo changed", FieldKind::ListCombo, 26, 41, false);
        row("combo: a negative key", FieldKind::ListCombo, -5, "-5", true);
        row("combo: a negative key and none", FieldKind::ListCombo, -5, -1, false);
        row("picker key", FieldKind::Picker, "11", 11, true);
        row("check", FieldKind::Check, 1, "1", true);
        row("check changed", FieldKind::Check, 0, 1, false);
        row("text trimmed", FieldKind::Text, "Kiss Anna ", "Kiss Anna", true);
        row("text empty and null", FieldKind::Text, "", QVariant(), true);
        row("text changed", FieldKind::Text, "Kiss Anna", "Kiss Ann", false);
        // The kind of a field is not enough for text fields: with the amount conversion "16 000"
        // equals the number 16000, while without it, three rows below, the space makes "16 000"
        // and "16000" two different texts.
        row("text holding an amount", FieldKind::Text, "16 000", 16000.0, true, Conversion::AmountComma);
        row("text holding an amount, changed", FieldKind::Text, "16000", "16001", false,
            Conversion::AmountComma);
        row("text holding a text", FieldKind::Text, "16 000", "16000", false);
        row("text holding a date", FieldKind::Text, "2014.03.05", QDate(2014, 3, 5), true, Conversion::Date);
    }
    void valuesCompareAsTheirKindHoldsThem() {
        QFETCH(int, kind);
        QFETCH(QVariant, a);
        QFETCH(QVariant, b);
        QFETCH(bool, same);
        QFETCH(int, conversion);
        FieldSpec f;
        f.kind = FieldKind(kind);
        f.conversion = Conversion(conversion);
        // Checked in both directions, since the answer must not depend on which of the two values
        // came from the form and which from the database.
        QCOMPARE(sameHeldValue(&f, a, b), same);
        QCOMPARE(sameHeldValue(&f, b, a), same);
    }

    // A field she did not change is never hers, whatever it shows: the three-way comparison of a
    // field table compares by kind (the amount loaded as "5 000,00" and shown "5000" is no change).
    void unchangedFieldShownOtherwiseIsNotHers() {
        // The second field has a control name unlike its column, so the test can tell keys from
        // columns: the keys are control names, and fieldColumns() translates them for the
        // database.
        const FieldTable t = {
            {.control = "Osszeg", .kind = FieldKind::Amount, .caption = "Összeg:", .column = "Osszeg"},
            {.control = "Nap", .kind = FieldKind::Date, .caption = "Értéknap:", .column = "Erteknap"}};
        const QStringList keys = storedFieldKeys(t);
        QCOMPARE(keys, (QStringList{"Osszeg", "Nap"}));
        QCOMPARE(fieldColumns(t, keys), (QStringList{"Osszeg", "Erteknap"}));
        const EditValues base{{"Osszeg", "5 000,00"}, {"Nap", "2014.03.04"}};
        const EditValues mine{{"Osszeg", "5000"}, {"Nap", "2014.03.05"}};
        const EditValues stored{{"Osszeg", "6 000,00"}, {"Nap", "2014.03.04"}};
        // Amount: "5 000,00" and "5000" are one number, so only the other workstation changed it,
        // and its 6 000,00 stands without a question. Date: the stored one still equals the base,
        // so her 5 March is kept. Compared as text, the amount would have been a clash.
        const KeptEdits k = keepTypedEdits(t, keys, base, mine, stored);
        QVERIFY(k.clashes.isEmpty());
        QCOMPARE(k.kept, (EditValues{{"Nap", "2014.03.05"}}));
        RecordEditor e(t);
        QVERIFY(e.isNew());
        // The number given to load() is the version that over() hands on with the values to be
        // stored.
        e.load(3, {}, base);
        QCOMPARE(e.over(QString("x")).version, 3);
        // The editor judges changes by the same rule: the amount that merely looks different is
        // not reported.
        QCOMPARE(e.changedKeys(mine), QStringList{"Nap"});
    }

    // A refused store read again finds the record gone: she is told so (unless the window's reload
    // told her why itself), nothing is stored and the turn leaves her where she was.
    void aRecordGoneMeanwhileIsTold_data() {
        QTest::addColumn<bool>("reloadTellsWhy");
        QTest::newRow("the turn tells") << false;
        QTest::newRow("the reload told") << true;
    }
    // The path under test: the store throws RowChanged, she is asked whether to read again, the
    // scripted Yes starts the reload, and the reload answers false because the record is gone. The
    // turn must then end without a second store.
    void aRecordGoneMeanwhileIsTold() {
        QFETCH(bool, reloadTellsWhy);
        test::ScriptedPrompter prompts;
        // A Yes to each question is what takes the turn as far as the reload.
        prompts.answerAlways(Answer::Yes);
        RecordEditor e(textFields({"f"}));
        e.load(3, {}, {{"f", "a"}});
        int stores = 0;
        const StoreOutcome out = storeKeepingTyping(e, nullptr,
                                                    {.store =
                                                         [&] {
                                                             ++stores;
                                                             throw db::RowChanged("7 számú tétel");
                                                         },
                                                     .reload = [] { return false; },
                                                     .values =
                                                         [] {
                                                             return EditValues{{"f", "b"}};
                                                         },
                                                     .reloadTellsWhy = reloadTellsWhy},
                                                    "Próba");
        QCOMPARE(out, StoreOutcome::Left);
        QCOMPARE(stores, 1);
        // The question is the general one plus a sentence promising that her changes are kept. The
        // note that the record is gone follows only if the reload did not give the reason itself.
        QStringList expected{db::rowChangedReloadQuestion("7 számú tétel") +
                             " Az Ön módosításai megmaradnak; ahol a másik munkaállomás is módosította "
                             "ugyanazt a mezőt, választhat."};
        if (!reloadTellsWhy) expected << recordGoneText("7 számú tétel");
        QCOMPARE(prompts.texts(), expected);
        QVERIFY(recordGoneText("7 számú tétel").contains("törölte"));
    }

    // The dialog names each field by the caption it is given and spells its headings; its rows fit
    // without a text cut short, and many rows scroll inside it instead of being squeezed.
    void dialogFitsItsRows_data() {
        QTest::addColumn<int>("count");
        QTest::newRow("one") << 1;
        QTest::newRow("forty") << 40;
    }
    // One row and forty rows are the two ends: the single row must fit without scrolling, and the
    // forty must not push the dialog beyond the size limit.
    void dialogFitsItsRows() {
        QFETCH(int, count);
        QVector<KeptValueRow> rows;
        for (int i = 0; i < count; ++i)
            rows.append({QString("Terhelt/jóváírt összeg %1").arg(i), "5 000,00",
                         QString("Hosszabb tárolt szöveg, amely sok helyet kér %1").arg(i)});
        KeptValuesDialog d(rows, "Első díjak banki kezelése");
        QStringList headings;
        for (const QLabel* l : d.findChildren<QLabel*>()) headings << l->text();
        QVERIFY(headings.contains("Az Ön értéke"));
        QVERIFY(headings.contains("A tárolt érték"));
        // The widgets of a row are found by object name with the row's index, counted from 0, so
        // these names must stay as they are.
        QCOMPARE(d.findChild<QLabel*>("field0")->text(), rows[0].field);
        QVERIFY(KeptValuesDialog::introText().startsWith("Az Ön többi módosítása"));
        QCOMPARE(d.findChild<QLabel*>("intro")->text(), KeptValuesDialog::introText());
        // the editor's turn stores the choice itself, and the dialog says so
        QVERIFY(KeptValuesDialog::introText().endsWith("A „Rendben” a kiválasztott értékekkel rögzíti."));
        QVERIFY(!KeptValuesDialog::introText().contains("újra"));
        // This shows the dialog, so the sizes read below are those of a finished layout.
        const QStringList clipped = test::clippedTextsWhenShown(&d);
        QVERIFY2(clipped.isEmpty(), qPrintable(clipped.join(" | ")));
        // Forty rows at their full height can keep within these limits only by scrolling inside
        // the dialog.
        QVERIFY(d.height() <= 800 && d.width() <= 1280);
        // each row as tall as its parts ask
        for (int i = 0; i < count; ++i)
            QVERIFY(d.mineButton(i)->height() >= d.mineButton(i)->sizeHint().height());
        auto* scroll = d.findChild<QScrollArea*>("rows");
        QVERIFY(scroll);
        if (count == 1) QVERIFY(scroll->widget()->height() <= scroll->viewport()->height());
    }

    // All three ways of closing must give the same result, because the choice is read from the
    // buttons and not from how the dialog ended.
    void dialogShowsBothValues_data() {
        QTest::addColumn<QString>("close");
        QTest::newRow("Rendben") << "ok";
        QTest::newRow("Enter") << "enter";
        QTest::newRow("closed") << "reject";
    }
    void dialogShowsBothValues() {
        QFETCH(QString, close);
        const QVector<KeptValueRow> rows{{"Éves díj", "150000", "140000"}, {"Rendszám", "", "ABC-123"}};
        QStringList seen;
        // The handler gets the dialog in place of a real modal loop and acts as the clerk. A
        // failed check in here leaves only the lambda, so the checks after chooseKeptValues()
        // still run.
        setModalHandler([&](QDialog& d) {
            // The cast is to a reference, so any other kind of dialog throws instead of passing
            // unnoticed.
            auto& k = dynamic_cast<KeptValuesDialog&>(d);
            QCOMPARE(k.windowTitle(), QString("Szerződés módosítás"));
            for (int i = 0; i < 2; ++i) {
                seen << k.mineButton(i)->text() << k.storedButton(i)->text();
                // Both rows start at her value, so closing without a click keeps everything she
                // typed.
                QVERIFY(k.mineButton(i)->isChecked());
                QVERIFY(!k.storedButton(i)->isChecked());
            }
            k.show();
            // Only the second row is switched to the stored value; the first is left alone to show
            // that the rows are independent. Ticking one button must clear its partner.
            QTest::mouseClick(k.findChild<QRadioButton*>("stored1"), Qt::LeftButton);
            QVERIFY(!k.mineButton(1)->isChecked());
            if (close == "ok")
                QTest::mouseClick(k.findChild<QPushButton*>("OKButton"), Qt::LeftButton);
            else if (close == "enter")
                QTest::keyClick(&k, Qt::Key_Return);
            else
                k.reject();
            QVERIFY(!k.isVisible());
        });
        const QVector<bool> choice = chooseKeptValues(rows, "Szerződés módosítás");
        // The handler refers to local variables of this test, so it must be removed before they go
        // out of scope.
        setModalHandler(nullptr);
        // Her empty plate number is spelled out as "(üres)", since a radio button without text
        // would look like a fault.
        QCOMPARE(seen, (QStringList{"150000", "140000", "(üres)", "ABC-123"}));
        // True means hers: the fee keeps her 150000, and the plate takes the stored ABC-123.
        QCOMPARE(choice, (QVector<bool>{true, false}));
        // nothing to choose: nothing shown
        bool shown = false;
        // This handler would note any dialog opened, which proves that an empty list returns at
        // once.
        setModalHandler([&](QDialog&) { shown = true; });
        QVERIFY(chooseKeptValues({}, "x").isEmpty());
        setModalHandler(nullptr);
        QVERIFY(!shown);
    }
};

// The dialogs are real widgets, so this test needs a full QApplication.
QTEST_MAIN(TestKeptEdits)
#include "tst_keptedits.moc"
