// Storing a new contract: the store's positions against the columns the opening reads, a contract
// stored and opened again, a save that fails midway, two workstations at once, the examples.
#include "contracts/core/contractfields.h"
#include "contracts/core/contractstorage.h"
#include "contracts/opening/contractopen.h"
#include "contracts/saving/afterstore.h"
#include "contracts/saving/contractchangeprocedure.h"
#include "contracts/saving/contractstore.h"
#include "contracts/saving/requiredattachments.h"
#include "db/error.h"
#include "db/procedures.h"
#include "db/schema.h"
#include "fieldtablecheck.h"
#include "openfixture.h"
#include "storefixture.h"

#include <QSet>
#include <QTest>
#include <QThread>

using namespace kelvora;
using namespace kelvora::contracts;

namespace {

// Positions count from 1 and the value list from 0, hence p - 1. User 77 and 25 February 2026 are
// fixed so that the stamp positions come out the same on each run. QList::value gives an invalid
// QVariant for an index past the end instead of asserting.
QVariant pozicio(const UjSzerzodes& sz, int p, int allapot = 1) {
    return szerzodesRogzitesErtekek(sz, 77, QDate(2026, 2, 25), allapot).value(p - 1);
}

// Opens by key with just the main connection set in the context; its other members stay at their
// defaults. The result is what the save tests compare with the record they typed in.
OpenedContract openStored(db::Connection& c, qint32 kulcs) {
    OpeningContext k;
    k.fo = &c;
    return szerzodesMegnyit(k, kulcs);
}

// Turns a thrown Error into its text, so that a test can compare the message. An empty result
// means that the work ran to its end. Exceptions of other types are not caught here and fail the
// test through Qt Test.
QString hiba(const std::function<void()>& munka) {
    try {
        munka();
    } catch (const Error& e) {
        return e.description();
    }
    return {};
}

}  // namespace

// Qt Test runs the private slots as tests, calls init() before each data row and takes the rows of
// a test from the slot of the same name ending in _data. Most save tests follow one pattern: take
// test::ujSzerzodes(), change the fields in question, run ujSzerzodesRogzit with test::kornyezet,
// then query the tables or open the contract again. Tests of a refused save compare
// test::mentettDarabok before and after.
class TestContractStore : public QObject {
    Q_OBJECT

  private slots:
    // Rows added here are global data: Qt Test repeats every test function, with all its own rows,
    // once for each of them. Expected values must therefore hold on each backend.
    void initTestCase_data() { test::addBackendRows(); }
    // Runs once, before the first init(), so the data folder and the registered modules are there
    // for all the tests, while the session is made anew for each row.
    void initTestCase() {
        test::freshDataFolder();
        test::registerStoreModules();
    }
    // The branches end in an early return, so a test named in one of them starts from a reset
    // session and must not use munkamenet().FoKapcsolat. A new test that needs no database has to
    // be added to the list by its exact function name; otherwise it goes through the full setup
    // below.
    void init() {
        // the online offers' status reads the online-sales databases alone
        if (QByteArrayView(QTest::currentTestFunction()) == "onlineOfferStatus") return resetMunkamenet();
        // the positions' values and the commission amount read no database: one backend
        static const QStringList adatbazisNelkul{QStringLiteral("positionValues"),
                                                 QStringLiteral("emptySecondAgent"),
                                                 QStringLiteral("commissionAmount")};
        if (adatbazisNelkul.contains(QString::fromLatin1(QTest::currentTestFunction()))) {
            // QSKIP inside init() skips the test function for this row, so these tests run on the
            // other backend and are not repeated on PostgreSQL.
            if (test::currentBackend() == QLatin1String("postgresql")) QSKIP("no database needed");
            return resetMunkamenet();
        }

        // The tests that follow reach the main connection through munkamenet().FoKapcsolat, so
        // this call has to come before the inserts and before the test body.
        db::Connection& c = test::szerzodesMunkamenet();
        // The opening shows a statement by its text: storeAndOpen expects 'Nyilatkozott', the text
        // of ID 1, after saving.
        c.execute(QStringLiteral(
            "INSERT INTO D_NyilatkozatTipusok (ID, Leiras) VALUES (1, 'Nyilatkozott'), (2, 'Nem')"));
        // The commission tests rest on these two values. The rate of 15 makes 210 x 15 / 100 =
        // 31.5 in storeAndOpen, and MODJALPRI is what optionalSteps changes to 1 to get no
        // commission row and to 5 to get one again.
        c.execute(QStringLiteral("UPDATE Modozat SET MODJUTKPRI = 15, MODJALPRI = 3 WHERE ModKod = 501"));
        // an issued proposal form of the contract's main insurer for its main mode (22)
        c.execute(
            QStringLiteral("INSERT INTO \"Nyomtatványtipusok\" (AjBiztosit, AjTipus, AjNeve) SELECT "
                           "\"RövidNév\", 22, 'Casco ajánlat' FROM \"főbiztosító\" WHERE ID = 6"));
        // AjKód is read back from the row inserted just before, so the form points at its type
        // whatever key that got. Form 7701 starts in state 2; storeAndOpen expects 6 after the
        // save, and optionalSteps expects it still at 2.
        c.execute(QStringLiteral(
            "INSERT INTO \"Nyomtatványok\" (NyBiztosit, \"NySzáma\", NyModozat, \"NyÁllapot\") "
            "SELECT AjBiztosit, 7701, \"AjKód\", 2 FROM \"Nyomtatványtipusok\""));
        // With setting 3 at 0 a new contract is stored in state 1, which storeAndOpen checks in
        // the Állapot column. contractState replaces this row with its own.
        test::beallitas(c, 3, 0);
    }

    // The field table alone decides where a stored field goes: every position of the store and of
    // the change is one field's or one the code fills, once each and none missing; every field
    // with a position has a column, declared for szerzek, and no column takes two of them.
    void storedFieldsComeFromTheTable() {
        const FieldTableRules rules = contractFieldRules();
        const QStringList problems = test::fieldTableCheck(contractFields(), rules);
        // The problems are joined into one message, so a single run shows all that the check found
        // and not just the first.
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
        // The counts that the rules were checked against must be those the store and the change
        // really use; otherwise a position past the rules' count would go unchecked.
        QCOMPARE(rules.storeCount, storePositionCount());
        QCOMPARE(rules.changeCount, changePositionCount());
        QHash<QString, QString> oszlopok;
        // The owner is the field's key, or the column's own name for a position filled by the
        // code.
        auto oszlop = [&](const QString& o, const QString& kie) {
            QVERIFY2(!db::Schema::columnDefinition(QStringLiteral("szerzek"), o).isEmpty(), qPrintable(kie));
            const QString kulcs = o.toLower();
            // A column may come up twice if the owner is the same, as when the code fills it both
            // in the store and in the change. Two different owners for one column fail. Keys are
            // lower-cased first, so two spellings that differ in case count as one column.
            QVERIFY2(!oszlopok.contains(kulcs) || oszlopok.value(kulcs) == kie,
                     qPrintable(kie + QStringLiteral(" / ") + oszlopok.value(kulcs)));
            oszlopok.insert(kulcs, kie);
        };
        for (const FieldSpec& f : contractFields()) {
            // A field with neither position is not saved from this table, so it is allowed to have
            // no column.
            if (f.storePosition == 0 && f.changePosition == 0) continue;
            QVERIFY2(*f.column, qPrintable(fieldKey(f)));
            oszlop(QString::fromUtf8(f.column), fieldKey(f));
        }
        for (const auto* kod : {&storePositionsByCode(), &changePositionsByCode()})
            for (const CodePosition& k : *kod) {
                // A code position has a column exactly when it has a conversion other than None.
                // The first character of the C string tells whether it is empty.
                QCOMPARE(*k.column != 0, k.kept != Conversion::None);
                if (*k.column) oszlop(QString::fromUtf8(k.column), QString::fromUtf8(k.column));
                // The name of the field a code position works from is a plain string that the
                // compiler cannot check; a renamed field would show up here.
                if (*k.field) QVERIFY2(fieldSpec(QString::fromUtf8(k.field)), k.field);
            }
        // the lists made from the table: a field at its positions, the code's where it fills them
        for (int p = 1; p <= storePositionCount(); ++p) {
            // Exactly one of the two lookups must succeed for a position: no field means a code
            // position, and a field means no code position. The column comparison below relies on
            // it, since it dereferences storeCodePosition(p) when there is no field.
            const FieldSpec* f = fieldAtStorePosition(p);
            QCOMPARE(!f, storeCodePosition(p) != nullptr);
            QCOMPARE(QString::fromUtf8(szerzodesRogzitesPoziciok().at(p - 1).oszlop),
                     QString::fromUtf8(f ? f->column : storeCodePosition(p)->column));
        }
        for (int p = 1; p <= changePositionCount(); ++p) {
            const FieldSpec* f = fieldAtChangePosition(p);
            QCOMPARE(!f, changeCodePosition(p) != nullptr);
            // For the change just the positions that belong to a field are compared, by the
            // field's key; the code's own have no field key to compare.
            if (f) QCOMPARE(modositasPozicio(p).mezo, fieldKey(*f));
        }
    }

    // Each position lands in the column the field of that position is loaded from, each column
    // once, every column declared for szerzek; the opening reads each of those columns into the
    // field that the store took it from.
    void positionsAndColumns() {
        const auto& t = szerzodesRogzitesPoziciok();
        QCOMPARE(t.size(), storePositionCount());
        QSet<QString> oszlopok;
        QHash<QString, QString> megnyitas;
        // Maps each column that the opening reads to the control it fills, for the round-trip
        // check further down.
        for (const OpeningField& m : megnyitasMezok()) megnyitas.insert(m.oszlop, m.vezerlo);
        for (int i = 0; i < t.size(); ++i) {
            // The list is indexed by position - 1 in other places, such as t[f.storePosition - 1]
            // below, so its order is part of the contract and a row put in the wrong place must
            // fail.
            QCOMPARE(t[i].pozicio, i + 1);
            const QString oszlop = QString::fromUtf8(t[i].oszlop);
            // A position may have no column of its own; it still takes up its place in the list.
            if (oszlop.isEmpty()) continue;
            QVERIFY2(!oszlopok.contains(oszlop), qPrintable(oszlop));
            oszlopok.insert(oszlop);
            QVERIFY2(!db::Schema::columnDefinition(QStringLiteral("szerzek"), oszlop).isEmpty(),
                     qPrintable(oszlop));
        }
        for (const FieldSpec& f : contractFields()) {
            if (f.storePosition <= 0) continue;
            const QString oszlop = QString::fromUtf8(t[f.storePosition - 1].oszlop);
            // The field table and the position list may spell a column with different letter case,
            // so case is ignored here.
            QVERIFY2(oszlop.compare(QString::fromUtf8(f.column), Qt::CaseInsensitive) == 0,
                     qPrintable(fieldKey(f) + QStringLiteral(" -> ") + oszlop));
            // This closes the circle: the field stored into the column must be the control that
            // the opening fills from it. Columns that the opening does not list are passed over.
            if (megnyitas.contains(oszlop)) QCOMPARE(megnyitas.value(oszlop), fieldKey(f));
        }
        // the positions no field names: the stamp, the state, the editor mode and the loan amounts
        const QStringList sajat{"ROGZDAT",       "ROGZUI",           "Állapot",
                                "SZERZEK_TIPUS", "HITEL_LTP_OSSZEG", "HITEL_ELET_OSSZEG"};
        for (const QString& o : sajat) QVERIFY2(oszlopok.contains(o), qPrintable(o));
    }

    // The values of the positions as the editor's fields give them.
    void positionValues_data() {
        QTest::addColumn<QString>("mezo");
        QTest::addColumn<QVariant>("ertek");
        QTest::addColumn<int>("poz");
        QTest::addColumn<QVariant>("vart");
        // An invalid QVariant as the expected value means that the position must be null. An empty
        // text or a 0 is a different expectation, and the rows below keep the three apart.
        const QVariant nincs;
        QTest::newRow("insured empty: null") << "Biztosított" << QVariant(QString()) << 13 << nincs;
        QTest::newRow("amount with point") << "ÉvesDíj" << QVariant("12345.50") << 8 << QVariant(12345.5);
        QTest::newRow("amount with comma") << "BiztÖsszeg" << QVariant("1 234,50") << 11 << QVariant(1234.5);
        // An empty amount becomes 0, unlike an empty date, which becomes null, and an empty text,
        // which stays an empty text.
        QTest::newRow("amount empty") << "BefDíj" << QVariant(QString()) << 9 << QVariant(0.0);
        // The list index is turned into payments a year: index 0 is 12 and index 3 is 1. With
        // nothing chosen (-1) the position is null.
        QTest::newRow("monthly") << "cmbFizUtem" << QVariant(0) << 15 << QVariant(12);
        QTest::newRow("yearly") << "cmbFizUtem" << QVariant(3) << 15 << QVariant(1);
        QTest::newRow("no frequency") << "cmbFizUtem" << QVariant(-1) << 15 << nincs;
        QTest::newRow("no financier") << "Finansz" << QVariant(-1) << 34 << nincs;
        // The term keeps its -1, while the same -1 in the financier or the frequency turns into
        // null.
        QTest::newRow("no term") << "Tartam" << QVariant(-1) << 23 << QVariant(-1);
        QTest::newRow("start as yymmdd")
            << "Kezdete" << QVariant("140501") << 7 << QVariant(QDate(2014, 5, 1));
        QTest::newRow("start as yyyymmdd")
            << "Kezdete" << QVariant("20140501") << 7 << QVariant(QDate(2014, 5, 1));
        QTest::newRow("optional date empty") << "DíjszKezd" << QVariant(QString()) << 26 << nincs;
        QTest::newRow("text empty") << "Rendszám" << QVariant(QString()) << 22 << QVariant(QString());
        // Twelve characters go in and the first ten are kept, without an error. The policy number
        // behaves differently: tooLongText shows that it stops the save.
        QTest::newRow("bonus-malus cut")
            << "BMbesorolas" << QVariant("123456789012") << 49 << QVariant("1234567890");
        QTest::newRow("claims as text") << "txtKarPerEv" << QVariant("3,5") << 65 << QVariant("3,5");
        QTest::newRow("first agent none") << "ÜK1" << QVariant() << 16 << nincs;
        // Position 17 is the share of the agent at position 16. Without an agent the share is null
        // too, even though only the agent field was cleared.
        QTest::newRow("first agent none: share") << "ÜK1" << QVariant() << 17 << nincs;
    }
    void positionValues() {
        QFETCH(QString, mezo);
        QFETCH(QVariant, ertek);
        QFETCH(int, poz);
        QFETCH(QVariant, vart);
        UjSzerzodes sz = test::ujSzerzodes();
        // One field is replaced in an otherwise complete contract, so the value at the position
        // can be traced to that field.
        sz.rekord.beallit(mezo, ertek);
        const QVariant v = pozicio(sz, poz);
        if (!vart.isValid()) {
            QVERIFY2(v.isNull(), qPrintable(v.toString()));
            return;
        }
        // This check is needed before the comparison: a null QVariant converts to 0.0 and to an
        // empty text, so it would pass as an expected 0 or "".
        QVERIFY(!v.isNull());
        // Amounts go through the floating-point QCOMPARE, which allows for rounding. Other types
        // are compared as text, so the integer 12 or a date matches whatever type the position
        // holds.
        if (vart.typeId() == QMetaType::Double)
            QCOMPARE(v.toDouble(), vart.toDouble());
        else
            QCOMPARE(v.toString(), vart.toString());
    }

    // The second agent empty while a share is typed for it: both null, the maintenance share kept.
    void emptySecondAgent() {
        UjSzerzodes sz = test::ujSzerzodes();
        sz.rekord.beallit(QStringLiteral("ÜK2"), QString());
        sz.rekord.beallit(QStringLiteral("Jut2"), QStringLiteral("20"));
        const QVariantList p = szerzodesRogzitesErtekek(sz, 77, QDate(2026, 2, 25), 1);
        // The list is indexed from 0: p[17] and p[18] are positions 18 and 19, the second agent
        // and its share. The typed 20 must not reach the table without an agent. Position 43, at
        // p[42], keeps its 40.
        QVERIFY(p[17].isNull());
        QVERIFY(p[18].isNull());
        QCOMPARE(p[42].toDouble(), 40.0);
        QCOMPARE(p.size(), storePositionCount());
        QCOMPARE(p[28].toString(), QString());
        QCOMPARE(p[50].toInt(), 0);
    }

    // Month 13 and day 45 cannot be read as a date. The message is compared by its start alone,
    // and the unchanged row counts show that the refusal left nothing behind.
    void badDateStops() {
        UjSzerzodes sz = test::ujSzerzodes();
        sz.rekord.beallit(QStringLiteral("LeadasDatum"), QStringLiteral("2026.13.45"));
        db::Connection& c = *munkamenet().FoKapcsolat;
        const auto elotte = test::mentettDarabok(c);
        QVERIFY(
            hiba([&] { ujSzerzodesRogzit(sz, test::kornyezet(c)); }).startsWith("Nem jó dátumot adott meg"));
        QCOMPARE(test::mentettDarabok(c), elotte);
    }

    // A text longer than its column stops the save on both backends alike, with the field's caption.
    void tooLongText() {
        db::Connection& c = *munkamenet().FoKapcsolat;
        // The argument is the policy number: 51 characters, one more than the 50 that the message
        // names.
        UjSzerzodes sz = test::ujSzerzodes(QString(51, QLatin1Char('K')));
        const auto elotte = test::mentettDarabok(c);
        QCOMPARE(hiba([&] { ujSzerzodesRogzit(sz, test::kornyezet(c)); }),
                 QStringLiteral("A(z) „Kötvényszám” mező legfeljebb 50 karakter hosszú lehet."));
        QCOMPARE(test::mentettDarabok(c), elotte);
    }

    // Setting 3: 0 (or no row) keeps a new contract for the hand-over (1); any other value, a
    // null too, stores it as handed over (5); never a user's code.
    void contractState_data() {
        QTest::addColumn<QVariant>("ertek");
        QTest::addColumn<bool>("sor");
        QTest::addColumn<int>("allapot");
        QTest::newRow("0") << QVariant(0) << true << 1;
        QTest::newRow("1") << QVariant(1) << true << 5;
        // Here the row exists and its value is null, which gives 5; a missing row gives 1. The sor
        // column keeps these two cases apart, as both have an invalid QVariant.
        QTest::newRow("null") << QVariant() << true << 5;
        QTest::newRow("no row") << QVariant() << false << 1;
    }
    void contractState() {
        QFETCH(QVariant, ertek);
        QFETCH(bool, sor);
        QFETCH(int, allapot);
        db::Connection& c = *munkamenet().FoKapcsolat;
        // init() has already stored a 0 for this setting, so the row must go first, or the "no
        // row" case would find it.
        c.execute(QStringLiteral("DELETE FROM D_Set WHERE ID = 3"));
        // The invalid QVariant of the data row is turned into a null of type QString, so that a
        // null is stored with a definite type.
        if (sor) test::beallitas(c, 3, ertek.isValid() ? ertek : QVariant(QMetaType(QMetaType::QString)));
        QCOMPARE(ujSzerzodesAllapot(c), allapot);
    }

    // A contract stored and opened again shows every field as typed, its agents, statement,
    // commission row, attachments and stationery state.
    void storeAndOpen() {
        db::Connection& c = *munkamenet().FoKapcsolat;
        // Setting 5 switches the attachment checklist on; with 0 the save of attachments does
        // nothing, as the attachments test shows.
        test::beallitas(c, 5, 1);
        test::beallitas(c, 15, 1);
        UjSzerzodes sz = test::ujSzerzodes();
        // The last value tells whether the document is there: "A" and "1" both count, an empty one
        // does not. So IDs 3 and 5 are expected in the table and 4 is not. The apostrophes in the
        // third name must come through the save unchanged.
        sz.mellekletek = {{QStringLiteral("Forgalmi"), 1, 3, QStringLiteral("A")},
                          {QStringLiteral("Jogosítvány"), 0, 4, QString()},
                          {QStringLiteral("Kötvény 'másolat'"), 0, 5, QStringLiteral("1")}};
        // Collects the calls to outside services, so that the test can check what would have been
        // sent.
        test::KulsoNaplo naplo;
        const NewContractStoreOutcome e = ujSzerzodesRogzit(sz, test::kornyezet(c, &naplo));
        QVERIFY(e.kulcs > 0);
        QVERIFY(e.figyelmeztetesek.isEmpty());
        QCOMPARE(e.eredmenyUzenet.value_or(QString()),
                 QStringLiteral("A rögzített szerződés sorszáma: %1\nSzerződő kódja: 1").arg(e.kulcs));

        const OpenedContract m = openStored(c, e.kulcs);
        QVERIFY(m.megtalalt);
        // Goes through the opening's own field list, so a field added there is checked without a
        // change here. The two cancellation fields are left out of the comparison.
        for (const OpeningField& f : megnyitasMezok()) {
            if (f.vezerlo == QLatin1String("cmbTorlesOka") || f.vezerlo == QStringLiteral("TörlésDátuma"))
                continue;
            const QVariant tipus = sz.rekord.ertek(f.vezerlo);
            QString vart = sz.rekord.szoveg(f.vezerlo);
            // The insured amount is compared in the form the opening gives it, 1234,5, and not
            // with the text held in the typed record.
            if (f.vezerlo == QStringLiteral("BiztÖsszeg")) vart = QStringLiteral("1234,5");
            // The control's name is added to both sides so that a failed comparison tells which
            // field differed.
            QCOMPARE(m.rekord.szoveg(f.vezerlo) + QStringLiteral(" ") + f.vezerlo,
                     vart + QStringLiteral(" ") + f.vezerlo);
            Q_UNUSED(tipus);
        }
        for (const char* mezo : {"Tartam", "cmbFizMod", "cmbFizUtem", "ÉvesDíj"})
            QCOMPARE(m.rekord.szoveg(QString::fromUtf8(mezo)), sz.rekord.szoveg(QString::fromUtf8(mezo)));
        QCOMPARE(m.biztosito.toInt(), 1);
        QCOMPARE(m.modozat.toInt(), 501);
        QCOMPARE(m.szerzodoKod.toInt(), 1);
        QCOMPARE(m.nyilatkozat, QStringLiteral("Nyilatkozott"));
        // The three places hold the codes of the agents in the order of the fields ÜK1, ÜK2 and
        // ÜK3. The next lines check that a share stays with its own agent.
        QCOMPARE(m.uzletkotoHelyek[0].ukKod.toInt(), 11);
        QCOMPARE(m.uzletkotoHelyek[1].ukKod.toInt(), 12);
        QCOMPARE(m.uzletkotoHelyek[2].ukKod.toInt(), 13);
        QCOMPARE(m.uzletkotoHelyek[1].jut, QStringLiteral("30"));
        QCOMPARE(m.uzletkotoHelyek[2].jutF, QStringLiteral("10"));

        const db::ResultSet s = c.query(
            QStringLiteral("SELECT ROGZUI, ROGZDAT, \"Állapot\", SZERZEK_TIPUS, melleklet_old, BIZTOTT "
                           "FROM szerzek WHERE \"Szerződéssorszám\" = ?"),
            {e.kulcs});
        // The stamp is not typed by the user: it has to be user 77 and 25 February 2026, along
        // with state 1 and type 1 for an ordinary contract.
        QCOMPARE(s.at(0, 0).toInt(), 77);
        QCOMPARE(s.at(0, 1).toDate(), QDate(2026, 2, 25));
        QCOMPARE(s.at(0, 2).toInt(), 1);
        QCOMPARE(s.at(0, 3).toInt(), 1);
        // The old-style column holds the names of the attached documents in one text, each with ";
        // " before it, so the text also starts with the separator.
        QCOMPARE(s.at(0, 4).toString(), QStringLiteral("; Forgalmi; Kötvény 'másolat'"));
        QCOMPARE(s.at(0, 5).toInt(), 2);
        QCOMPARE(c.scalar(QStringLiteral("SELECT COUNT(*) FROM D_SzerzMellekletek WHERE Azonosito = ? AND "
                                         "Allapot = 1 AND MellekletID IN (3, 5)"),
                          {e.kulcs})
                     .toInt(),
                 2);
        // the commission row: 210 x 15 / 100 = 31.5, rounded up to 32
        const db::ResultSet j = c.query(
            QStringLiteral("SELECT MODKOD, KTVSZAM, EVESDIJ, SZAZALEK, OSSZEG, TERHKEZD, TERHVEGE, KOTOTTE, "
                           "KIFIZETVE, BIZTOSITO, JUTTIPUS, JUTALAP, AJSZAM, ROGZUI, \"SzerződésSorszáma\" "
                           "FROM jutprinc"));
        // One row and no more: a commission entered twice would be as wrong as a missing one. The
        // last column ties the row to the new contract's key.
        QCOMPARE(j.recordCount(), 1);
        QCOMPARE(j.at(0, 0).toInt(), 501);
        QCOMPARE(j.at(0, 1).toString(), QStringLiteral("K-900"));
        QCOMPARE(j.at(0, 3).toDouble(), 15.0);
        QCOMPARE(j.at(0, 4).toDouble(), 32.0);
        QCOMPARE(j.at(0, 5).toDate(), QDate(2026, 3, 1));
        QCOMPARE(j.at(0, 6).toDate(), QDate(2027, 3, 1));
        QCOMPARE(j.at(0, 7).toInt(), 11);
        QCOMPARE(j.at(0, 10).toInt(), 1);
        QCOMPARE(j.at(0, 12).toString(), QStringLiteral("7701"));
        QCOMPARE(j.at(0, 14).toInt(), e.kulcs);
        // The proposal number 7701 is also the number of the form made in init(), and saving the
        // contract moves that form from state 2 to 6.
        QCOMPARE(
            c.scalar(QStringLiteral("SELECT \"NyÁllapot\" FROM \"Nyomtatványok\" WHERE \"NySzáma\" = 7701"))
                .toInt(),
            6);
        // a contract typed in by hand: the tariff status call gets empty texts
        QCOMPARE(naplo.tarifa, QStringList{QStringLiteral("||1")});
        QVERIFY(naplo.feladas.isEmpty());
    }

    // Mode type 99: the agents list becomes D_SzerzUzkot rows (a share of 0 too), a deleted row
    // does not; the opening shows them.
    void agentsList() {
        db::Connection& c = *munkamenet().FoKapcsolat;
        UjSzerzodes sz = test::ujSzerzodes();
        sz.rekord.beallit(QStringLiteral("ModozatC"), 503);
        // The three agent slots are cleared so that whatever agents are found later can have come
        // from the list alone.
        for (const char* m : {"ÜK1", "ÜK2", "ÜK3"}) sz.rekord.beallit(QString::fromUtf8(m), QVariant());
        sz.modTipus = 99;
        auto sor = [](const char* nev, const char* resz, const char* allapot, int uk) {
            AgentRow u;
            u.nev = QString::fromUtf8(nev);
            u.resz = QString::fromUtf8(resz);
            u.allapot = QString::fromUtf8(allapot);
            u.ukKod = uk;
            return u;
        };
        // Four rows go in and the one marked as deleted must drop out. Tóth Tibor's share of 0 is
        // there to show that a zero is stored and not taken for a missing share.
        sz.uzletkotok.sorok = {sor("Szabó Éva", "60", kAllapotUj, 13), sor("Tóth Tibor", "0", kAllapotUj, 14),
                               sor("Kiss Anna", "40", kAllapotUj, 11),
                               sor("Nagy Béla", "20", kAllapotTorolt, 12)};
        const qint32 kulcs = ujSzerzodesRogzit(sz, test::kornyezet(c)).kulcs;
        const db::ResultSet rs =
            c.query(QStringLiteral(
                        "SELECT UkKod, UkResz, Allapot FROM d_szerzuzkot WHERE SzerzID = ? ORDER BY Sorszam"),
                    {kulcs});
        // Sorszam keeps the order of the list, so row 1 is Tóth Tibor, code 14, with the share 0.
        QCOMPARE(rs.recordCount(), 3);
        QCOMPARE(rs.at(1, 0).toInt(), 14);
        QCOMPARE(rs.at(1, 1).toDouble(), 0.0);
        // The table keeps the state as the number 1, not as the list's own mark for a new row.
        for (int i = 0; i < 3; ++i) QCOMPARE(rs.at(i, 2).toInt(), 1);
        const OpenedContract m = openStored(c, kulcs);
        // The opened contract must ask for the agents grid, besides filling the list behind it.
        QVERIFY(m.uzletkotoRacs);
        QCOMPARE(m.uzletkotoLista.sorok.size(), 3);
        QCOMPARE(m.uzletkotoLista.sorok[0].resz, QStringLiteral("60"));
        // the slots stay empty
        QVERIFY(
            c.scalar(QStringLiteral("SELECT UZKOTO1 FROM szerzek WHERE \"Szerződéssorszám\" = ?"), {kulcs})
                .isNull());
    }

    // A loan contract: the expiry and settled-until boxes hold its two amounts, which are stored
    // and shown again; the contract reads back as a loan.
    void loanContract() {
        db::Connection& c = *munkamenet().FoKapcsolat;
        UjSzerzodes sz = test::ujSzerzodes(QStringLiteral("H-901"));
        sz.betoltesMod = mod::Hitel;
        sz.modTipus = 1000;
        sz.rekord.beallit(QStringLiteral("ModozatC"), 601);
        sz.rekord.beallit(QStringLiteral("BiztositoCB"), 3);
        // The boxes that hold dates in other contracts hold amounts here, so "150000" must not be
        // read as a date.
        sz.rekord.beallit(QStringLiteral("Lejár"), QStringLiteral("150000"));
        sz.rekord.beallit(QStringLiteral("DijRendezveIg"), QStringLiteral("20000,5"));
        sz.rekord.beallit(QStringLiteral("CmbHitelCél"), 2);
        sz.rekord.beallit(QStringLiteral("CmbValuta"), 1);
        const QVariantList p = szerzodesRogzitesErtekek(sz, 77, QDate(2026, 2, 25), 1);
        // p[30] and p[46] are positions 31 and 47. They have to be null, because the boxes hold
        // amounts in a loan contract. p[59], position 60, is the contract type: 3 here, 1 in
        // storeAndOpen.
        QVERIFY(p[30].isNull());
        QVERIFY(p[46].isNull());
        QCOMPARE(p[59].toInt(), 3);
        const qint32 kulcs = ujSzerzodesRogzit(sz, test::kornyezet(c)).kulcs;
        const OpenedContract m = openStored(c, kulcs);
        QCOMPARE(m.rekord.szoveg(QStringLiteral("Lejár")), QStringLiteral("150000"));
        // The amount is typed with a decimal comma and must come back as typed, with its half
        // kept.
        QCOMPARE(m.rekord.szoveg(QStringLiteral("DijRendezveIg")), QStringLiteral("20000,5"));
        QCOMPARE(m.rekord.index(QStringLiteral("CmbHitelCél")), 2);
        QCOMPARE(m.rekord.index(QStringLiteral("CmbValuta")), 1);
        QCOMPARE(c.scalar(QStringLiteral("SELECT SZERZEK_TIPUS FROM szerzek WHERE \"Szerződéssorszám\" = ?"),
                          {kulcs})
                     .toInt(),
                 3);
    }

    // The statement of a policy number goes to the newest contract of that number, found whatever
    // its letter case; a number without a contract stores nothing and is named.
    void statementOfPolicyNumber_data() {
        QTest::addColumn<QString>("szam");
        QTest::addColumn<int>("melyik");  // the contract (1 to 3) that gets it; 0: none
        QTest::newRow("newest of two") << "NY-1" << 2;
        QTest::newRow("other letter case") << "ny-1" << 2;
        QTest::newRow("the only one") << "NY-2" << 3;
        QTest::newRow("no such number") << "NY-9" << 0;
    }
    void statementOfPolicyNumber() {
        QFETCH(QString, szam);
        QFETCH(int, melyik);
        db::Connection& c = *munkamenet().FoKapcsolat;
        // The rows are inserted directly, without the store, because the store refuses a policy
        // number that is already there, and this test needs NY-1 twice. The keys are kept in the
        // order of insertion.
        QVector<int> kulcsok;
        for (const char* k : {"NY-1", "NY-1", "NY-2"})
            kulcsok << c.query(QStringLiteral(
                                   "INSERT INTO szerzek (KTVSZAM, modozat, biztosit, SZERZODO) VALUES "
                                   "(?, 501, 3, 1) RETURNING \"Szerződéssorszám\""),
                               {QString::fromUtf8(k)})
                           .at(0, 0)
                           .toInt();
        // The arguments are the policy number, the statement and the user. A refused number is
        // reported as an Error, whose text hiba() returns.
        const QString uzenet = hiba([&] {
            db::Procedures::call(c, QStringLiteral("D_NyilatkozatRogz"), QVariantList{szam, 2, 77});
        });
        const db::ResultSet rs = c.query(QStringLiteral("SELECT szerzid, allapot FROM d_szerznyilatkozat"));
        if (melyik == 0) {
            QCOMPARE(uzenet, QStringLiteral("Nincs ilyen kötvényszámú szerződés: NY-9"));
            QCOMPARE(rs.recordCount(), 0);
            return;
        }
        QCOMPARE(uzenet, QString());
        QCOMPARE(rs.recordCount(), 1);
        // melyik counts from 1. For "NY-1" it is 2, so kulcsok[1] is expected: the later of the
        // two contracts with that number.
        QCOMPARE(rs.at(0, 0).toInt(), kulcsok[melyik - 1]);
        QCOMPARE(rs.at(0, 1).toInt(), 2);
    }

    // A failure at any step of the save leaves no part of it stored.
    void faultLeavesNothing_data() {
        // Most names are registered procedures whose body gets replaced. "agents" and
        // "attachments" are labels for steps that are made to fail in another way.
        QTest::addColumn<QString>("hol");
        QTest::newRow("statement") << "D_NyilatkozatRogz";
        QTest::newRow("commission row") << "JutalékRögzítés";
        QTest::newRow("stationery") << "d_nyomtvisszavet";
        QTest::newRow("received commission") << "D_JutPrinc_insert";
        QTest::newRow("agents") << "agents";
        QTest::newRow("attachments") << "attachments";
    }
    void faultLeavesNothing() {
        QFETCH(QString, hol);
        db::Connection& c = *munkamenet().FoKapcsolat;
        // The contract is set up so that every step has something to do: the checklist is on with
        // one attached document, and mode type 99 with an agent brings in the agents step. A step
        // that is skipped could not fail.
        test::beallitas(c, 5, 1);
        UjSzerzodes sz = test::ujSzerzodes();
        sz.mellekletek = {{QStringLiteral("Forgalmi"), 1, 3, QStringLiteral("A")}};
        sz.modTipus = 99;
        AgentRow u;
        u.nev = QStringLiteral("Kiss Anna");
        // "sok" is not a number, so the agents step fails on the data itself.
        u.resz = hol == QLatin1String("agents") ? QStringLiteral("sok") : QStringLiteral("100");
        u.allapot = QString::fromUtf8(kAllapotUj);
        u.ukKod = 11;
        sz.uzletkotok.sorok = {u};
        std::optional<db::ProcedureBody> regi;
        // replaceBody returns the earlier body, kept in regi. The procedures are reached through
        // static calls and outlive this row, so the body must be put back for the tests that
        // follow.
        if (db::Procedures::exists(hol))
            regi = db::Procedures::replaceBody(hol, [](db::Connection&, QVariantList&) -> db::ResultSet {
                throw Error(QStringLiteral("beinjektált hiba"));
            });
        // The attachments are written by a plain INSERT, so the fault is thrown from the observer
        // when that statement comes up; other statements pass.
        if (hol == QLatin1String("attachments"))
            c.setStatementObserver([](const QString& sql, const QVariantList&) {
                if (sql.startsWith(QStringLiteral("INSERT INTO D_SzerzMellekletek")))
                    throw Error(QStringLiteral("beinjektált hiba"));
            });
        // The counts are taken after all the setup, so any difference later comes from the save.
        const auto elotte = test::mentettDarabok(c);
        const QString h = hiba([&] { ujSzerzodesRogzit(sz, test::kornyezet(c)); });
        // Both faults are removed before the first check, because a failed QVERIFY or QCOMPARE
        // returns from the function at once and would leave them in place for the next row.
        c.setStatementObserver({});
        if (regi) db::Procedures::replaceBody(hol, *regi);
        QVERIFY(!h.isEmpty());
        QCOMPARE(test::mentettDarabok(c), elotte);
        // and the same save goes through once the fault is gone
        if (hol != QLatin1String("agents")) {
            ujSzerzodesRogzit(sz, test::kornyezet(c));
            QCOMPARE(test::darab(c, "szerzek"), elotte[0] + 1);
        }
    }

    // The outside calls run after the commit; a failing one is reported beside the stored contract.
    void outsideFailureKeepsContract() {
        db::Connection& c = *munkamenet().FoKapcsolat;
        UjSzerzodes sz = test::ujSzerzodes();
        // A number starting with k6 also asks for a status update in an online sales database,
        // which this session does not have; that gives the second warning.
        sz.rekord.beallit(QStringLiteral("txtSorszam"), QStringLiteral("k6815"));
        NewContractStoreContext k = test::kornyezet(c);
        // One service of the ready-made context is replaced by a failing one; the rest stay as the
        // fixture made them.
        k.szolgaltatasok.tarifaStatusz = [](db::Connection&, const QString&, const QString&, bool) {
            throw Error(QStringLiteral("A tarifáló nem válaszol."));
        };
        const NewContractStoreOutcome e = ujSzerzodesRogzit(sz, k);
        QVERIFY(e.kulcs > 0);
        // the tariff service and the missing online sales database
        QCOMPARE(e.figyelmeztetesek.size(), 2);
        // The order of the warnings is checked as well: the tariff service comes first.
        QCOMPARE(e.figyelmeztetesek[0], QStringLiteral("A tarifáló nem válaszol."));
        QCOMPARE(test::darab(c, "jutprinc"), 1);
    }

    // Offer numbers of the online sales databases: the offer's status is marked as recorded.
    void onlineOfferStatus_data() {
        QTest::addColumn<QString>("sorszam");
        QTest::addColumn<bool>("masodik");
        QTest::addColumn<QString>("kstatus");
        QTest::addColumn<QString>("cstatus");
        QTest::addColumn<QString>("atad");
        // The digits after the two-character prefix are the offer's ID, 815. In the expected
        // values the first two characters give way to a single 1: 000234 becomes 10234 and 012345
        // becomes 12345. k6 and ke change kstatus and the hand-over text, ca and ce change
        // cstatus. k6 and ca go to one database, ke and ce to the other.
        QTest::newRow("k6") << "k6815" << true << "10234"
                            << "012345"
                            << "átadható";
        QTest::newRow("ca") << "ca815" << true << "000234"
                            << "12345"
                            << "";
        QTest::newRow("ke") << "ke815" << false << "10234"
                            << "012345"
                            << "átadható";
        QTest::newRow("ce") << "ce815" << false << "000234"
                            << "12345"
                            << "";
        // The prefix is matched with its letter case: K6 is not k6, so all three columns keep
        // their starting values.
        QTest::newRow("K6 capital") << "K6815" << true << "000234"
                                    << "012345"
                                    << "";
    }
    void onlineOfferStatus() {
        QFETCH(QString, sorszam);
        QFETCH(bool, masodik);
        QFETCH(QString, kstatus);
        QFETCH(QString, cstatus);
        QFETCH(QString, atad);
        const auto fo = test::openWithOnlineDatabases({QStringLiteral("online2"), QStringLiteral("online3")});
        auto m = test::onlineKapcsolat(QStringLiteral("online2"));
        auto h = test::onlineKapcsolat(QStringLiteral("online3"));
        // The rows go into the database that the prefix should lead to. The call below gets both
        // connections, so choosing the right one is left to the code under test.
        db::Connection& cel = masodik ? *m : *h;
        cel.execute(
            QStringLiteral("INSERT INTO L_Forg2 (ID, FTLID, kstatus, cstatus, katad_statusz) VALUES "
                           "(815, 815, '000234', '012345', ''), (816, 816, '000234', '012345', 'kész')"));
        onlineAjanlatStatusz(m.get(), h.get(), sorszam);
        const db::ResultSet rs =
            cel.query(QStringLiteral("SELECT kstatus, cstatus, katad_statusz FROM L_Forg2 WHERE ID = 815"));
        QCOMPARE(rs.at(0, 0).toString(), kstatus);
        QCOMPARE(rs.at(0, 1).toString(), cstatus);
        QCOMPARE(rs.at(0, 2).toString(), atad);
        // Offer 816 stands beside 815 to show that the update is limited to one ID; its hand-over
        // text must still be 'kész'.
        QCOMPARE(cel.query(QStringLiteral("SELECT kstatus, katad_statusz FROM L_Forg2 WHERE ID = 816"))
                     .at(0, 1)
                     .toString(),
                 QStringLiteral("kész"));
    }

    // "k9" numbers: a form number without its form code stops the save before anything is stored;
    // a good one is reported to the data service with the form code and the offer number.
    void formNumbers_data() {
        QTest::addColumn<QString>("sorszam");
        QTest::addColumn<QString>("hiba");
        QTest::addColumn<QString>("ajanlat");
        // After k9 a form code of two letters and then a slash are expected. With the slash third
        // there is no code, with the slash fourth just one letter, and both are refused.
        QTest::newRow("slash third") << "k9/123"
                                     << "Hibás nyomtatványszám!"
                                     << "";
        QTest::newRow("slash fourth") << "k9A/123"
                                      << "Hibás nyomtatványszám!"
                                      << "";
        QTest::newRow("no slash") << "k9AB123"
                                  << "Hibás nyomtatványszám!"
                                  << "";
        QTest::newRow("two letters") << "k9AB/98765"
                                     << ""
                                     << "98765";
        // A c9 number has no form code, and its slash straight after the prefix is accepted.
        QTest::newRow("casco") << "c9/555"
                               << ""
                               << "555";
    }
    void formNumbers() {
        QFETCH(QString, sorszam);
        // This local hides the helper function hiba() for the rest of the test, so the helper
        // cannot be called here.
        QFETCH(QString, hiba);
        QFETCH(QString, ajanlat);
        QCOMPARE(nyomtatvanySzamHiba(sorszam).value_or(QString()), hiba);
        // The bad numbers end here, after the check of the message; badFormNumberStoresNothing
        // runs a whole save with one of them.
        if (!hiba.isEmpty()) return;
        QCOMPARE(tarifaAjanlatszam(sorszam), ajanlat);
        db::Connection& c = *munkamenet().FoKapcsolat;
        // The data service call is expected to carry this name, 'ceg1', as its first value.
        c.execute(
            QStringLiteral("INSERT INTO szotar (AZON, TKOD, KOD, NEV) VALUES (10, 'X', 'BETOLT', 'ceg1')"));
        UjSzerzodes sz = test::ujSzerzodes();
        sz.rekord.beallit(QStringLiteral("txtSorszam"), sorszam);
        test::KulsoNaplo naplo;
        ujSzerzodesRogzit(sz, test::kornyezet(c, &naplo));
        // For "k9AB/98765" this is "k9|98765|1": the form code is left out of the tariff call, and
        // just the data service gets it.
        QCOMPARE(naplo.tarifa,
                 QStringList{sorszam.left(2) + QLatin1Char('|') + ajanlat + QStringLiteral("|1")});
        if (sorszam.startsWith(QLatin1String("k9"))) {
            // One call with six values: AB and 98765 are the two halves of the typed number. A c9
            // number makes no such call.
            QCOMPARE(naplo.feladas.size(), 1);
            const QStringList p = naplo.feladas[0];
            QCOMPARE(p.size(), 6);
            QCOMPARE(p[0], QStringLiteral("ceg1"));
            QCOMPARE(p[2], QStringLiteral("user"));
            QCOMPARE(p[3], QStringLiteral("AB"));
            QCOMPARE(p[4], QStringLiteral("98765"));
            QCOMPARE(p[5], QStringLiteral("kgfb"));
        } else {
            QVERIFY(naplo.feladas.isEmpty());
        }
    }
    void badFormNumberStoresNothing() {
        db::Connection& c = *munkamenet().FoKapcsolat;
        UjSzerzodes sz = test::ujSzerzodes();
        sz.rekord.beallit(QStringLiteral("txtSorszam"), QStringLiteral("k9/123"));
        // The number is checked before anything is written, so the counts must be the same after
        // the refusal.
        const auto elotte = test::mentettDarabok(c);
        QCOMPARE(hiba([&] { ujSzerzodesRogzit(sz, test::kornyezet(c)); }),
                 QStringLiteral("Hibás nyomtatványszám!"));
        QCOMPARE(test::mentettDarabok(c), elotte);
    }

    // The commission amount: premium x rate / 100, a half up.
    void commissionAmount_data() {
        QTest::addColumn<double>("dij");
        QTest::addColumn<QVariant>("kulcs");
        QTest::addColumn<QVariant>("osszeg");
        // 210 x 15 / 100 = 31.5 goes up to 32, while 203 x 15 / 100 = 30.45 goes down to 30:
        // rounding is to the nearest whole, not always upwards.
        QTest::newRow("31.5 up") << 210.0 << QVariant(15) << QVariant(32.0);
        QTest::newRow("30.45 down") << 203.0 << QVariant(15) << QVariant(30.0);
        QTest::newRow("whole") << 1000.0 << QVariant(12.5) << QVariant(125.0);
        // Without a rate the amount is null and not 0, so an unknown commission stays apart from
        // one that is really nothing.
        QTest::newRow("no rate") << 1000.0 << QVariant() << QVariant();
    }
    void commissionAmount() {
        QFETCH(double, dij);
        QFETCH(QVariant, kulcs);
        QFETCH(QVariant, osszeg);
        const QVariant v = jutalekOsszeg(dij, kulcs);
        if (!osszeg.isValid())
            QVERIFY(v.isNull());
        else
            QCOMPARE(v.toDouble(), osszeg.toDouble());
    }

    // Modes not computed at recording get no commission row; no statement chosen, none stored;
    // a proposal number with a letter runs no stationery step.
    void optionalSteps() {
        db::Connection& c = *munkamenet().FoKapcsolat;
        // With MODJALPRI at 1 the mode is not computed at recording, though its rate of 15 is
        // still there.
        c.execute(QStringLiteral("UPDATE Modozat SET MODJALPRI = 1 WHERE ModKod = 501"));
        UjSzerzodes sz = test::ujSzerzodes();
        sz.rekord.beallit(QStringLiteral("cmbNyiltkozat"), QVariant());
        // A letter among the digits is enough to skip the stationery step, so form 7701 must still
        // be in state 2 at the end.
        sz.rekord.beallit(QStringLiteral("Ajánlatszám"), QStringLiteral("77A1"));
        test::KulsoNaplo naplo;
        sz.faxbolRogzites = true;
        const qint32 kulcs = ujSzerzodesRogzit(sz, test::kornyezet(c, &naplo)).kulcs;
        QCOMPARE(test::darab(c, "jutprinc"), 0);
        QCOMPARE(test::darab(c, "d_szerznyilatkozat"), 0);
        QCOMPARE(c.scalar(QStringLiteral("SELECT \"NyÁllapot\" FROM \"Nyomtatványok\"")).toInt(), 2);
        // A contract recorded from a fax is reported once, with the key it has just got.
        QCOMPARE(naplo.fax, QList<qint32>{kulcs});
        // empty start and expiry: the commission row is dated today
        c.execute(QStringLiteral("UPDATE Modozat SET MODJALPRI = 5 WHERE ModKod = 501"));
        // Another policy number is needed, because the first save has already taken the default
        // one and a repeated number is refused.
        UjSzerzodes sz2 = test::ujSzerzodes(QStringLiteral("K-902"));
        sz2.rekord.beallit(QStringLiteral("Lejár"), QString());
        ujSzerzodesRogzit(sz2, test::kornyezet(c));
        // The first save left no commission row, so the query needs no condition. Today is the
        // fixed 25 February 2026, not the clock of the machine.
        QCOMPARE(c.scalar(QStringLiteral("SELECT TERHVEGE FROM jutprinc")).toDate(), QDate(2026, 2, 25));
    }

    // The attachment checklist of a changed contract replaces the stored rows; with the checklist
    // off, or without rows, nothing changes.
    void attachments() {
        db::Connection& c = *munkamenet().FoKapcsolat;
        const int kulcs = test::taroltSzerzodes(c);
        auto sor = [](const char* nev, int id, const char* allapot) {
            return AttachmentRow{QString::fromUtf8(nev), 0, id, QString::fromUtf8(allapot)};
        };
        // Reads the stored IDs back in sorted order, so the comparisons do not depend on the order
        // of writing.
        auto tarolt = [&] {
            QList<int> ids;
            for (const auto& r : c.query(QStringLiteral("SELECT MellekletID FROM D_SzerzMellekletek WHERE "
                                                        "Azonosito = ? ORDER BY MellekletID"),
                                         {kulcs})
                                     .rows())
                ids << r.value(0).toInt();
            return ids;
        };
        auto regi = [&] {
            return c
                .scalar(QStringLiteral("SELECT melleklet_old FROM szerzek WHERE \"Szerződéssorszám\" = ?"),
                        {kulcs})
                .toString();
        };
        test::beallitas(c, 5, 0);
        // With the setting at 0 the ticked row must not be stored.
        MellekletekMent(c, kulcs, {sor("A", 1, "A")}, false);
        QVERIFY(tarolt().isEmpty());
        test::beallitas(c, 5, 1);
        MellekletekMent(c, kulcs, {sor("A", 1, "A"), sor("B", 2, "A"), sor("C", 3, "")}, true);
        QCOMPARE(tarolt(), (QList<int>{1, 2}));
        QCOMPARE(regi(), QStringLiteral("; A; B"));
        // The list replaces what was stored: A stays, B is no longer ticked and goes, C comes in.
        // The states "1" and "A" have the same effect.
        MellekletekMent(c, kulcs, {sor("A", 1, "1"), sor("B", 2, ""), sor("C", 3, "A")}, false);
        QCOMPARE(tarolt(), (QList<int>{1, 3}));
        QCOMPARE(regi(), QStringLiteral("; A; C"));
        // An empty list means that no checklist was given and leaves the rows alone. The next call
        // has rows with none ticked, and that does clear them.
        MellekletekMent(c, kulcs, {}, false);
        QCOMPARE(tarolt(), (QList<int>{1, 3}));
        MellekletekMent(c, kulcs, {sor("A", 1, ""), sor("C", 3, "")}, false);
        QVERIFY(tarolt().isEmpty());
        QCOMPARE(regi(), QString());
    }

    // Two workstations storing at once: distinct keys; one policy number is stored once.
    void twoWorkstations() {
        const QString szoveg = test::lastConnectionText();
        constexpr int kDarab = 8;
        // Each thread writes just the lists at its own index, so they need no lock. They are read
        // after both threads have ended.
        QStringList hibak[2];
        QList<qint32> kulcsok[2];
        auto munka = [&](int n) {
            // Each thread opens a connection of its own from the text of the last one, as two
            // separate workstations would.
            db::Connection c;
            c.open(szoveg);
            for (int i = 0; i < kDarab; ++i) {
                // Each round saves one number that belongs to this thread and one, KOZOS-i, that
                // the other thread also tries to save.
                for (const QString& szam :
                     {QStringLiteral("P-%1-%2").arg(n).arg(i), QStringLiteral("KOZOS-%1").arg(i)}) {
                    // The refusal is caught inside the loop, so the thread goes on with its next
                    // number; an exception leaving the thread's function would end the whole
                    // program.
                    try {
                        kulcsok[n] << ujSzerzodesRogzit(test::ujSzerzodes(szam), test::kornyezet(c)).kulcs;
                    } catch (const Error& e) {
                        hibak[n] << e.description();
                    }
                }
            }
        };
        std::unique_ptr<QThread> t1(QThread::create(munka, 0));
        std::unique_ptr<QThread> t2(QThread::create(munka, 1));
        t1->start();
        t2->start();
        // The time limit of two minutes turns a deadlock between the two saves into a failed test
        // instead of an endless wait.
        QVERIFY(t1->wait(120000));
        QVERIFY(t2->wait(120000));
        QSet<qint32> mind;
        for (int n = 0; n < 2; ++n)
            for (qint32 k : kulcsok[n]) mind.insert(k);
        // The set drops repeated keys, so equal sizes mean that no key was given out twice.
        QCOMPARE(mind.size(), kulcsok[0].size() + kulcsok[1].size());
        // Of 32 attempts 24 succeed: 8 own numbers from each thread and 8 shared ones stored once.
        // The other 8 are the refused second saves, whichever thread they fell to.
        QCOMPARE(mind.size(), 3 * kDarab);
        QCOMPARE(hibak[0].size() + hibak[1].size(), kDarab);
        for (int n = 0; n < 2; ++n)
            for (const QString& h : hibak[n])
                QCOMPARE(h, QStringLiteral("A kötvényszám már szerepel az adatbázisban!!!"));
        db::Connection& c = *munkamenet().FoKapcsolat;
        QCOMPARE(c.scalar(QStringLiteral(
                              "SELECT COUNT(DISTINCT KTVSZAM) FROM szerzek WHERE KTVSZAM LIKE 'KOZOS-%'"))
                     .toInt(),
                 kDarab);
        // One commission row for each stored contract, so a refused save has left none behind.
        QCOMPARE(test::darab(c, "jutprinc"), 3 * kDarab);
    }
};

// Makes a main() without a GUI application. The moc file is included below because the class with
// Q_OBJECT is defined in a .cpp file and not in a header.
QTEST_GUILESS_MAIN(TestContractStore)
#include "tst_contractstore.moc"
