// The contract window's rules that need no database: the layout table by mode type, the agents
// list, the commission amount, the checks, the date boxes, the size rule and the prints.
#include "common/invoicing/commissioninvoices.h"
#include "common/rules/dateinput.h"
#include "common/rules/dateleave.h"
#include "common/rules/rights.h"
#include "common/rules/session.h"
#include "contracts/core/contractagents.h"
#include "contracts/core/contractfields.h"
#include "contracts/core/contractlayout.h"
#include "contracts/core/contractschema.h"
#include "contracts/core/editorload.h"
#include "contracts/editor/fleetlines.h"
#include "contracts/saving/contractchecks.h"
#include "fieldtablecheck.h"
#include "scriptedprompter.h"

#include <QSet>
#include <QTest>
#include <climits>

using namespace kelvora;
using namespace kelvora::contracts;
using namespace kelvora::invoicing;

// Calls the contract window's rules as plain functions and value objects, without a window or a
// database. Where one rule has many cases, a slot ending in _data lists inputs with expected
// results and the slot of the same name runs once per row. The stateful tests, on the agents list,
// the invoice and the contract record, change one object step by step, so their lines depend on
// the order in which they stand. Rules that return a message give an empty optional when the input
// is accepted.
class TestContractRules : public QObject {
    Q_OBJECT
    test::ScriptedPrompter prompter_;

  private slots:
    void initTestCase() {
        // Installs a message handler that does nothing, so a rejected date shows only in the
        // results the tests compare.
        setDatumUzenetHook([](const QString&, const QString&) {});
    }

    // The rows must be sorted and touch each other: if one ends at 20, the next has to begin at
    // 21. With the two open ends at the integer limits, a mode type then falls into exactly one
    // row.
    void modeTypeTableCoversEveryNumberOnce() {
        const auto& t = modTipusTabla();
        QCOMPARE(t.first().tol, INT_MIN);
        QCOMPARE(t.last().ig, INT_MAX);
        // Adding 1 stays within range as long as only the last row reaches INT_MAX, since that
        // row's end is not used here.
        for (int i = 1; i < t.size(); ++i) QCOMPARE(t[i].tol, t[i - 1].ig + 1);
    }

    void modeTypeTable_data() {
        QTest::addColumn<int>("tipus");
        QTest::addColumn<bool>("jarmu");
        QTest::addColumn<bool>("kockazat");
        QTest::addColumn<bool>("racs");
        QTest::addColumn<bool>("evek40");
        // The types sit on both sides of the borders: 20 and 21 for vehicles, 98 and 99 for the
        // agents grid, 999 and 1000 for the forty-year terms. A border moved by one fails a row.
        QTest::newRow("20") << 20 << false << false << false << false;
        QTest::newRow("21 vehicle") << 21 << true << false << false << false;
        QTest::newRow("22 vehicle") << 22 << true << false << false << false;
        QTest::newRow("32 home") << 32 << false << true << false << false;
        QTest::newRow("55 vehicle") << 55 << true << false << false << false;
        QTest::newRow("56 vehicle") << 56 << true << false << false << false;
        QTest::newRow("98") << 98 << false << true << false << false;
        QTest::newRow("99 agents list") << 99 << false << true << true << false;
        QTest::newRow("899 agents list") << 899 << false << true << true << false;
        QTest::newRow("999 agents list") << 999 << false << true << true << false;
        QTest::newRow("1000 loan") << 1000 << false << true << false << true;
        QTest::newRow("1001 account") << 1001 << false << true << false << true;
    }
    void modeTypeTable() {
        QFETCH(int, tipus);
        QFETCH(bool, jarmu);
        QFETCH(bool, kockazat);
        QFETCH(bool, racs);
        QFETCH(bool, evek40);
        const ModeTypeRow& s = modTipusSor(tipus);
        QCOMPARE(s.jarmu, jarmu);
        QCOMPARE(s.kockazatHely, kockazat);
        QCOMPARE(uzletkotokRacsban(tipus), racs);
        QCOMPARE(s.tartam == TermList::Evek1tol40ig, evek40);
        // the agent slots and the vehicle fields after a mode choice follow the same row
        const ModeLayout e = modozatValasztasElrendezes(tipus, true);
        // The fixed agent slots and the grid exclude each other: the slots show just when the type
        // does not keep its agents in the grid.
        QCOMPARE(e.lathatoE("ÜK1"), !racs);
        QCOMPARE(e.lathatoE("JutF3"), !racs);
        QCOMPARE(e.lathatoE("Rendszám"), jarmu);
        QCOMPARE(e.lathatoE("Alvázszám"), jarmu);
        QCOMPARE(e.lathatoE("txtKockVisHelye"), kockazat);
        // One label serves both the plate number and the place of risk, so it shows when either
        // field does. Type 20 has neither: the label is hidden, yet its caption is still set to
        // the place of risk.
        QCOMPARE(e.lathatoE("Lbl(9)"), jarmu || kockazat);
        QCOMPARE(e.felirat.value("Lbl(9)"), jarmu ? QString("Rendszám:") : QString("Kockázatviselés helye:"));
        QCOMPARE(e.felirat.value("Lbl(24)"), jarmu ? QString("BM besorolás:") : QString());
    }

    // With the second argument false, the maintenance share is hidden while the acquisition share
    // beside it stays visible, for a type that shows both when it is true.
    void maintenanceSharesFollowTheirSetting() {
        const ModeLayout e = modozatValasztasElrendezes(32, false);
        QVERIFY(e.lathatoE("Jut1") && !e.lathatoE("JutF1"));
    }

    void captionsByModeType_data() {
        QTest::addColumn<int>("T");
        QTest::addColumn<QString>("cimke");
        QTest::addColumn<QString>("felirat");
        QTest::newRow("insurance insurer") << 0 << "Label36"
                                           << "Biztosító:";
        QTest::newRow("insurance annual") << 0 << "Lbl(12)"
                                          << "Évesdíj:";
        QTest::newRow("loan bank") << 1 << "Label36"
                                   << "Bank:";
        QTest::newRow("loan holder") << 1000 << "Lbl(15)"
                                     << "Adós:";
        // Here the expected caption is empty: the layout clears the label rather than leaving it
        // alone.
        QTest::newRow("loan chassis") << 1000 << "Lbl(30)"
                                      << "";
        QTest::newRow("account policy") << 1001 << "Label33"
                                        << "Folyószámla száma:";
        QTest::newRow("account holder") << 1001 << "Lbl(16)"
                                        << "Tulajdonostárs:";
    }
    void captionsByModeType() {
        QFETCH(int, T);
        QFETCH(QString, cimke);
        QFETCH(QString, felirat);
        const ModeLayout e = modozatTipusFeliratok(T, 1, 0);
        // Checked before the value, because value() also returns an empty string for a missing
        // key, and the loan chassis row would then pass without an entry.
        QVERIFY(e.felirat.contains(cimke));
        QCOMPARE(e.felirat.value(cimke), felirat);
    }

    void layoutStepsByModeType() {
        // a bank account leaves captions it has none for, and hides every typed field and label
        const ModeLayout bank = modozatTipusFeliratok(1001, 3, 0);
        QVERIFY(!bank.felirat.contains("Lbl(0)"));
        // The second argument true is the answer for a name without an entry, so a field the
        // layout forgot counts as visible and fails here.
        for (const QString& m : tipusMezok()) QVERIFY2(!bank.lathatoE(m, true), qPrintable(m));
        for (const QString& c : tipusCimkek()) QVERIFY2(!bank.lathatoE(c, true), qPrintable(c));
        // a loan shows its own fields in the insurance fields' places
        const ModeLayout hitel = modozatTipusFeliratok(1000, 3, 0);
        QVERIFY(hitel.lathatoE("CmbKamatTípus") && !hitel.lathatoE("txtNyugtaSzam", true));
        QVERIFY(hitel.lathatoE("Lejár") && hitel.lathatoE("Label22"));
        QVERIFY(!hitel.lathatoE("lblFizMod", true));
        // mode 0: the field step does not run; other mode types change no caption
        const ModeLayout nyugalom = modozatTipusFeliratok(0, 0, 22);
        QVERIFY(!nyugalom.lathato.contains("CmbLTPTípus"));
        QVERIFY(modozatTipusFeliratok(32, 1, 32).felirat.isEmpty());
        QVERIFY(!modozatTipusFeliratok(0, 1, 0).lathatoE("CmbÉvford", true));
        // The main insurer filter depends on the editor mode: 0 for mode 1, 1 for the loan mode 3,
        // and -1 for mode 12.
        QCOMPARE(biztositoSzures(1).fobiztositoTipus, 0);
        QCOMPARE(biztositoSzures(3).fobiztositoTipus, 1);
        QCOMPARE(biztositoSzures(12).fobiztositoTipus, -1);
    }

    // A stored field whose column the contract row does not declare brings its column, typed by
    // its conversion; declared columns (any letter case) and fields not stored bring none.
    void storedFieldsBringTheirColumns() {
        // One entry for each conversion, then the exceptions. Entry b has no length and only a
        // change position: it still counts as stored and gets VARCHAR(255). Entry i has no
        // position at all, and entry j brings no column although it has a change position.
        const FieldTable t = {
            {.control = "a",
             .column = "UjSzoveg",
             .storePosition = 74,
             .conversion = Conversion::Text,
             .maxLength = 30},
            {.control = "b",
             .column = "UjSzoveg2",
             .changePosition = 78,
             .conversion = Conversion::TextOrNull},
            {.control = "c", .column = "UjDatum", .storePosition = 75, .conversion = Conversion::Date},
            {.control = "d", .column = "UjIdo", .storePosition = 76, .conversion = Conversion::DateTime},
            {.control = "e", .column = "UjOsszeg", .storePosition = 77, .conversion = Conversion::Number},
            {.control = "f", .column = "UjJelolo", .storePosition = 78, .conversion = Conversion::Check},
            {.control = "g",
             .column = "UjValasztas",
             .storePosition = 79,
             .conversion = Conversion::ComboBound},
            {.control = "h", .column = "ktvszam", .storePosition = 4, .conversion = Conversion::Text},
            {.control = "i", .column = "NemTarolt", .conversion = Conversion::Text},
            {.control = "j",
             .column = "ChangeValidFrom",
             .changePosition = 53,
             .conversion = Conversion::Date},
        };
        // The second argument lists the columns already declared. "KTVSZAM VARCHAR(50)" covers
        // entry h, written ktvszam, so the comparison takes the name alone and ignores case. The
        // result keeps the order of the table.
        QCOMPARE(
            storedFieldColumns(t, {QStringLiteral("KTVSZAM VARCHAR(50)")}),
            QStringList({"UjSzoveg VARCHAR(30)", "UjSzoveg2 VARCHAR(255)", "UjDatum DATE", "UjIdo TIMESTAMP",
                         "UjOsszeg DOUBLE PRECISION", "UjJelolo INTEGER", "UjValasztas INTEGER"}));
        // every stored field of the contract window has its column in the contract row
        QVERIFY(storedFieldColumns(contractFields(), szerzekOszlopok()).isEmpty());
    }

    void fieldTableIsConsistent() {
        // the shared rules: unique keys, store positions once each, tags the rights engine reads,
        // mirrors once each and named by their tags
        jogKodokRegisztral(contractRightCodes());
        const FieldTableRules rules = contractFieldRules();
        const QStringList problems = test::fieldTableCheck(contractFields(), rules);
        // All problems are joined into one message, so a single run lists them together.
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
        // the new-contract store: positions 3-73, the first two (the key, the stamp) by the code
        QVERIFY(rules.positionsFilledByCode.contains(1) && rules.positionsFilledByCode.contains(2));
        // Positions filled by code are exempt from needing a field. Keeping that list under ten
        // stops it from covering up fields that are really missing.
        QVERIFY(rules.positionsFilledByCode.size() < 10);
        QSet<QString> kulcsok;
        for (const FieldSpec& f : contractFields()) {
            kulcsok << fieldKey(f);
            // Position 0 means the field is not stored; any other position needs a column name to
            // write to.
            if (f.storePosition) QVERIFY2(!QString::fromUtf8(f.column).isEmpty(), qPrintable(fieldKey(f)));
            // A negative mirror number means none. A field with a mirror must be of a kind that
            // holds a value.
            if (f.mirror >= 0) QVERIFY2(fieldHasValue(f.kind), qPrintable(fieldKey(f)));
        }
        QVERIFY(contractFields().size() >= 150);
        // The layout rules name controls as plain strings, so a name without a field entry has to
        // be a label; otherwise a renamed control would go unnoticed.
        for (const QString& m : tipusMezok() + uzletkotoMezok())
            QVERIFY2(kulcsok.contains(m) || m.startsWith("Label"), qPrintable(m));
        // control arrays keep their element numbers
        QCOMPARE(fieldSpec("Cmm(17)")->index, 17);
        QCOMPARE(QString::fromUtf8(fieldSpec("Cmm(17)")->control), QString("Cmm"));
        QCOMPARE(fieldSpec("TxtIdőszak")->captionIndex, 25);
        QCOMPARE(QString::fromUtf8(fieldSpec("Label39")->captionName), QString("Label38"));
        QCOMPARE(fieldSpec("cmbFizUtem")->conversion, Conversion::PaymentsPerYear);
        QCOMPARE(fulFeliratok().size(), 10);
    }

    void agentsListRules() {
        AgentList l;
        QCOMPARE(*l.hozzaad(QString(), QVariant(), "10"), uzletkotoNincsValasztva());
        QVERIFY(!l.hozzaad("Kiss Anna", 11, "60"));
        QCOMPARE(*l.hozzaad("Kiss Anna", 11, "10"), uzletkotoMarListaban());
        QVERIFY(!l.hozzaad("Nagy Béla", 12, "40"));
        QCOMPARE(l.osszesen(), 100);
        // The limit works on the exact sum: 60 + 40 + 0.5 = 100.5 is refused, and the list keeps
        // its two rows.
        QCOMPARE(*l.hozzaad("Szabó Éva", 13, "0.5"), hozzaadasTulSzaz());
        QCOMPARE(l.sorok.size(), 2);
        // stored rows: marked deleted once, the total falls once
        for (auto& s : l.sorok) s.allapot = kAllapotElo;
        QVERIFY(!l.eltavolit("Nagy Béla", 12, false));
        QCOMPARE(l.sorok[1].allapot, QString(kAllapotTorolt));
        QCOMPARE(l.osszesen(), 60);
        // A second removal is accepted but must not subtract the 40 again.
        QVERIFY(!l.eltavolit("Nagy Béla", 12, false));
        QCOMPARE(l.osszesen(), 60);
        // restoring over 100 is refused, at 100 accepted
        QCOMPARE(*l.modosit("Nagy Béla", 12, "41", [] { return true; }), modositasTulSzaz());
        QCOMPARE(l.sorok[1].allapot, QString(kAllapotTorolt));
        // The callback is the question whether to restore the row. A refusal gives no error
        // message, and the row stays deleted with the total at 60.
        QVERIFY(!l.modosit("Nagy Béla", 12, "40", [] { return false; }));
        QCOMPARE(l.osszesen(), 60);
        QVERIFY(!l.modosit("Nagy Béla", 12, "40", [] { return true; }));
        QCOMPARE(l.sorok[1].allapot, QString(kAllapotModositva));
        QCOMPARE(l.osszesen(), 100);
        // The row is live again, so no question is needed and an empty callback will do. Its old
        // share is left out of the sum: 60 + 50 = 110 is refused, 60 + 30 = 90 accepted.
        QCOMPARE(*l.modosit("Nagy Béla", 12, "50", {}), modositasTulSzaz());
        QVERIFY(!l.modosit("Nagy Béla", 12, "30", {}));
        QCOMPARE(l.osszesen(), 90);
        // halves go to the even neighbour
        QVERIFY(!l.modosit("Nagy Béla", 12, "20.5", {}));
        QCOMPARE(l.osszesen(), 80);
        QCOMPARE(l.osszesenFelirat(), QString("A kiosztásra kerülő jutalék (alap): 80"));
        // a row added by hand is removed, as is every row of a new contract in work
        QVERIFY(!l.hozzaad("Szabó Éva", 13, "10"));
        QVERIFY(!l.eltavolit("Szabó Éva", 13, false));
        QCOMPARE(l.sorok.size(), 2);
        // True says the contract is new and still in work, so this row leaves the list outright
        // although it carries the stored state.
        QVERIFY(!l.eltavolit("Kiss Anna", 11, true));
        QCOMPARE(l.sorok.size(), 1);
        QCOMPARE(*l.eltavolit(QString(), QVariant(), false), uzletkotoNincsValasztva());
        // shares shown with a decimal comma keep their fraction in the total and in the limit
        AgentList v;
        // 33.5 + 33.5 = 67, where dropping the fractions would give 66. A third such share makes
        // 100.5 and is refused, though without fractions it would pass as 99.
        QVERIFY(!v.hozzaad("Kiss Anna", 11, "33,5"));
        QVERIFY(!v.hozzaad("Nagy Béla", 12, "33,5"));
        QCOMPARE(v.osszesen(), 67);
        QCOMPARE(*v.hozzaad("Szabó Éva", 13, "33,5"), hozzaadasTulSzaz());
        // 33.5 + 66.6 = 100.1 is just over the limit; cut to whole numbers, 33 + 66 = 99 would be
        // let through.
        QCOMPARE(*v.modosit("Nagy Béla", 12, "66,6", {}), modositasTulSzaz());
    }

    // The amount is multiplied by the rate and the percentage, divided by 100 and rounded to a
    // whole number with halves going to the even neighbour. 1000 at 12.345 % is 123.45, so 123; 1
    // at 50 % is 0.5, so 0; 1 at 150 % is 1.5, so 2. Text that is not a number counts as 0.
    void commissionAmount_data() {
        QTest::addColumn<QString>("osszeg");
        QTest::addColumn<QString>("arfolyam");
        QTest::addColumn<QString>("szazalek");
        QTest::addColumn<QString>("jutalek");
        QTest::newRow("12.5") << "1000"
                              << "1"
                              << "12.5"
                              << "125";
        QTest::newRow("12.345") << "1000"
                                << "1"
                                << "12.345"
                                << "123";
        QTest::newRow("half down") << "1"
                                   << "1"
                                   << "50"
                                   << "0";
        QTest::newRow("half up") << "1"
                                 << "1"
                                 << "150"
                                 << "2";
        QTest::newRow("rate 300") << "10"
                                  << "300"
                                  << "10"
                                  << "300";
        QTest::newRow("letters") << "abc"
                                 << "1"
                                 << "10"
                                 << "0";
    }
    void commissionAmount() {
        QFETCH(QString, osszeg);
        QFETCH(QString, arfolyam);
        QFETCH(QString, szazalek);
        QFETCH(QString, jutalek);
        // The rate comes first in the call, although the data table lists the amount first.
        QCOMPARE(jutalekOsszeg(arfolyam, osszeg, szazalek), jutalek);
        // An empty or zero rate becomes 1, so the amount is taken as it is instead of being
        // multiplied away.
        QCOMPARE(arfolyamIgazit(QString()), QString("1"));
        QCOMPARE(arfolyamIgazit("0"), QString("1"));
        QCOMPARE(arfolyamIgazit("2.5"), QString("2.5"));
    }

    // Each step repairs only the field just complained about, so the next message proves which
    // check follows. Moving a check changes the first message the user sees and fails here.
    void invoiceChecksInOrder() {
        InvoiceFields m;
        // A number made of spaces counts as missing.
        m.szlaszam = "   ";
        QCOMPARE(*szamlaEllenorzes(m), QString("Számlaszám nincs megadva!"));
        m.szlaszam = "A-1";
        QCOMPARE(*szamlaEllenorzes(m), QString("Időszak kezdete nincs megadva!"));
        m.idoszaktol = "2014.05.01";
        QCOMPARE(*szamlaEllenorzes(m), QString("Időszak vége nincs megadva!"));
        m.idoszakig = "2014.04.30";
        QCOMPARE(*szamlaEllenorzes(m), QString("Időszak vége nem lehet korábbi időszak kezdeténél!"));
        // A period that starts and ends on the same day is valid, so the check moves on to the
        // amount.
        m.idoszakig = "2014.05.01";
        m.osszeg = "0";
        QCOMPARE(*szamlaEllenorzes(m), QString("Számla összege 0!"));
        m.osszeg = "1000";
        QCOMPARE(*szamlaEllenorzes(m), QString("Pénznem nincs megadva!"));
        m.valuta = 3;
        QCOMPARE(*szamlaEllenorzes(m), QString("Jutalék % nem lehet nulla!"));
        m.jutszaz = "10";
        QVERIFY(!szamlaEllenorzes(m));
        QCOMPARE(szamlaGombok(true, true, true).storno, false);
        QCOMPARE(szamlaGombok(false, true, false).uj, false);
        QCOMPARE(szamlaGombok(true, false, false).modosit, false);
    }

    void contractChecks() {
        EditorState a;
        a.setMod(1);
        // The record starts with the defaults of a new contract, and the steps below fill in what
        // those leave open.
        ContractRecord r = ujSzerzodesAlapertek();
        r.beallit("AlairasDatum", "2024.02.31");
        QCOMPARE(*ellenorzes(r, a), QString("Nem jó dátumot adott meg"));
        // 2024 is a leap year, so 29 February passes where the 31st was refused, and the next
        // check, for the client, speaks up.
        r.beallit("AlairasDatum", "2024.02.29");
        QCOMPARE(*ellenorzes(r, a), QString("Nincs megadva a szerződő! A rögzítés nem sikerült!"));
        r.beallit("Szerződő", 5);
        QCOMPARE(*ellenorzes(r, a), QString("Az éves díj mező kitöltése kötelező!"));
        r.beallit("ÉvesDíj", "12000");
        // The default shares leave no room for 10 more. The field is emptied again afterwards,
        // because the acquisition shares are checked before the maintenance shares and would hide
        // their message.
        r.beallit("Jut2", "10");
        QCOMPARE(*ellenorzes(r, a), QString("A kötési jutalék megosztásának összege maximum 100 lehet!"));
        r.beallit("Jut2", "");
        r.beallit("JutF2", "0.5");
        QCOMPARE(*ellenorzes(r, a),
                 QString("A fenntartási jutalék megosztásának összege maximum 100 lehet!"));
        r.beallit("JutF2", "");
        QVERIFY(!ellenorzes(r, a));
        // a share with a decimal comma counts with its fraction
        r.beallit("Jut1", "99,5");
        r.beallit("Jut2", "0,6");
        QCOMPARE(*ellenorzes(r, a), QString("A kötési jutalék megosztásának összege maximum 100 lehet!"));
        r.beallit("Jut1", "100");
        r.beallit("Jut2", "");
        // a loan: the dates of kind B are plain text, the annual premium is not asked
        a.setMod(3);
        r.beallit("AlairasDatum", "abc");
        r.beallit("ÉvesDíj", "");
        QVERIFY(!ellenorzes(r, a));
        a.setMod(0);
    }

    // Leaving a date box by its options in the table (the box named; the editor mode).
    void dateBoxesOnLeaving_data() {
        QTest::addColumn<QString>("mezo");
        QTest::addColumn<QString>("szoveg");
        QTest::addColumn<int>("mod");
        QTest::addColumn<QString>("utana");
        QTest::addColumn<bool>("elutasitva");
        // Digits without separators are split into year, month and day.
        QTest::newRow("eight digits") << "AlairasDatum"
                                      << "20240131" << 1 << "2024.01.31" << false;
        QTest::newRow("31 February") << "AlairasDatum"
                                     << "2024.02.31" << 1 << "2024.02.31" << true;
        QTest::newRow("loan letters") << "AlairasDatum"
                                      << "abc" << 3 << "abc" << false;
        // Mode 3 lifts the check only for boxes treated as plain text there. This box keeps its
        // check on leaving, so the same "abc" that passes in the row above is rejected.
        QTest::newRow("loan: a leave-only box checks") << "JutJog"
                                                       << "abc" << 3 << "abc" << true;
        QTest::newRow("month 13 leave check") << "JutJog"
                                              << "2024.13.01" << 1 << "2024.13.01" << true;
        QTest::newRow("leave check rewrites") << "JutJog"
                                              << "2024.1.5" << 1 << "2024.01.05" << false;
        // Six digits are read as a two-digit year, month and day, so 240131 becomes 2024.01.31
        // before the check sees it.
        QTest::newRow("normalised, then checked") << "DijRendezveIg"
                                                  << "240131" << 1 << "2024.01.31" << false;
        // An empty box can be left; whether a date is required is not decided here.
        QTest::newRow("empty") << "Kezdete"
                               << "" << 1 << "" << false;
    }
    void dateBoxesOnLeaving() {
        QFETCH(QString, mezo);
        QFETCH(QString, szoveg);
        QFETCH(int, mod);
        QFETCH(QString, utana);
        QFETCH(bool, elutasitva);
        const FieldSpec* f = fieldSpec(mezo);
        // Stops on an unknown name before the pointer is used, and makes sure the box really is a
        // date field.
        QVERIFY(f && f->kind == FieldKind::Date);
        TextFieldState state;
        state.setText(szoveg);
        // The function returns true when the box may be left, the opposite of the column that says
        // the text was rejected.
        const bool elhagyhato = dateFieldLeave(state, f->date, mod);
        QCOMPARE(!elhagyhato, elutasitva);
        QCOMPARE(state.text, utana);
        // A rejected text stays as typed and is selected in full, so the next key press replaces
        // it.
        if (elutasitva) QCOMPARE(state.selectionLength, int(szoveg.size()));
    }

    void scrollBars_data() {
        QTest::addColumn<int>("W");
        QTest::addColumn<bool>("lathato");
        QTest::addColumn<int>("maximum");
        // The bar disappears at a width of 16000 and shows one below it. The maxima fit one step
        // per 100 units under 12500 with halves to even: 12000 gives 5, 12350 gives 1.5 and so 2,
        // 12450 gives 0.5 and so 0. Wider windows stay at 0.
        QTest::newRow("16000") << 16000 << false << 0;
        QTest::newRow("15999") << 15999 << true << 0;
        QTest::newRow("12500") << 12500 << true << 0;
        QTest::newRow("12000") << 12000 << true << 5;
        QTest::newRow("12450") << 12450 << true << 0;
        QTest::newRow("12350") << 12350 << true << 2;
    }
    void scrollBars() {
        QFETCH(int, W);
        QFETCH(bool, lathato);
        QFETCH(int, maximum);
        const ScrollBarState g = vizszintesGorgeto(W, 255);
        QCOMPARE(g.lathato, lathato);
        QCOMPARE(g.maximum, maximum);
        // These checks do not use the row's data. A very narrow window gets a bar of length 0, and
        // the vertical maximum may be negative, -4 at a height of 10395, while the horizontal one
        // above stops at 0.
        QCOMPARE(vizszintesGorgeto(300, 255).hossz, 0);
        QCOMPARE(fuggolegesGorgeto(10395, 255).maximum, -4);
        QVERIFY(!fuggolegesGorgeto(11000, 255).lathato);
    }

    void printsAndTypedTexts() {
        QCOMPARE(csekkNyomtatas(QString()).hiba, QString("Szerződés nincs megadva!"));
        QCOMPARE(csekkNyomtatas(1234).kulcs, 1234);
        QCOMPARE(csekkNyomtatas(1234).jelentes, 504);
        // Key 0 is accepted: only an empty value counts as no contract. The first letter's second
        // argument works differently, since 0 there brings the message that nothing is selected.
        QCOMPARE(csekkNyomtatas(0).jelentes, 504);
        QCOMPARE(elsoLevelNyomtatas("x", 0).hiba, QString("Szerződés nincs kiválasztva!"));
        QCOMPARE(elsoLevelNyomtatas("x", 7).jelentes, 17);
        // With the last argument true the plate number is put in capitals and cut to six
        // characters, losing the final 4; with false it is returned as typed.
        QCOMPARE(rendszamIgazit("abc1234", 1, true), QString("ABC123"));
        QCOMPARE(rendszamIgazit("abc1234", 1, false), QString("abc1234"));
        QCOMPARE(alvazszamIgazit("wvw1"), QString("WVW1"));
    }
};

QTEST_MAIN(TestContractRules)
#include "tst_contractrules.moc"
