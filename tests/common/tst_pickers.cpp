// The shared pickers on both backends: the rows they build, the drop-downs they fill, their key
// triggers, the agent picker window and the duplicate-client dialog (offscreen).
#include "common/procedures/pickerschema.h"
#include "common/procedures/searchprocedures.h"
#include "common/rules/legacy.h"
#include "common/rules/session.h"
#include "common/widgets/agentpickerfields.h"
#include "common/widgets/agentpickerwindow.h"
#include "common/widgets/duplicateclient.h"
#include "common/widgets/duplicateclientdialog.h"
#include "common/widgets/grid.h"
#include "common/widgets/modal.h"
#include "common/widgets/multicombo.h"
#include "common/widgets/pickers.h"
#include "db/coreschema.h"
#include "db/dberror.h"
#include "db/procedures.h"
#include "fieldtablecheck.h"
#include "pickerfixture.h"
#include "scriptedprompter.h"
#include "testdb.h"
#include "windowwaits.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTest>

using namespace kelvora;

namespace {
using Sor = QVector<QVariant>;

// Null and invalid values turn into empty strings, so a row comparison with "" accepts either.
QStringList rowTexts(const Sor& sor) {
    QStringList out;
    for (const QVariant& v : sor) out << v.toString();
    return out;
}

QStringList columnTexts(const TobboszlopKombo& k, int col) {
    QStringList out;
    for (int r = 0; r < k.listCount(); ++r) out << k.listText(r, col);
    return out;
}

QList<double> widths(const TobboszlopKombo& k) {
    QList<double> out;
    for (int c = 0; c < k.columnCount(); ++c) out << k.columnWidth(c);
    return out;
}

// Records the values a picker passes to a procedure, and answers with no rows.
struct Felvevo {
    QVariantList args;
    int hivasok = 0;
    // Replaces the procedure by one that captures this object, so the recorder has to live as long
    // as the procedure may be called. cleanup() puts the real procedures back right after the
    // test.
    void bejegyez(const QString& nev) {
        // The parameter names are read from the definition about to be replaced, so callers still
        // match the same signature.
        const QStringList p = db::Procedures::parameters(nev);
        db::Procedures::define(nev, p, [this](db::Connection&, QVariantList& a) {
            args = a;
            ++hivasok;
            return db::ResultSet({QStringLiteral("x")}, {});
        });
    }
};
}  // namespace

// The tests run once for each backend row. init() gives every test a fresh session on a prepared
// register, the test drives a picker or a dialog against it, and cleanup() removes modal handlers
// and replaced procedures so that they do not reach the next test. Windows that would block are
// answered through setModalHandler.
class TestPickers : public QObject {
    Q_OBJECT

    db::Connection& db() { return munkamenet().fo(); }

    // A client drop-down set up as the calling windows do: text column 0, bound column 3.
    std::unique_ptr<TobboszlopKombo> ugyfelKombo(const QString& szoveg, int kotott = 3) {
        // Binding column 4 instead of 3 makes value() give the row number in place of the client
        // code.
        auto k = std::make_unique<TobboszlopKombo>();
        k->setTextColumn(0);
        k->setBoundColumn(kotott);
        k->setText(szoveg);
        return k;
    }
    std::unique_ptr<TobboszlopKombo> ugynokKombo(const QString& szoveg = QString()) {
        auto k = std::make_unique<TobboszlopKombo>();
        // Column 0 is shown, column 2 holds the agent key that value() gives back.
        k->setColumnCount(4);
        k->setTextColumn(0);
        k->setBoundColumn(2);
        k->setText(szoveg);
        return k;
    }

  private slots:
    // Rows added here are global data: Qt Test repeats the test functions for each of them.
    void initTestCase_data() { test::addBackendRows(); }
    void initTestCase() {
        test::freshDataFolder();
        // Schemas and procedures are registered once, before init() opens the first connection.
        db::registerCoreSchema();
        registerPickerSchema();
        registerPickerProcedures();
    }
    void init() {
        resetMunkamenet();
        // the register is written once and set back in place for each test
        munkamenet().FoKapcsolat =
            test::openPrepared(QStringLiteral("register"), [](db::Connection& c) { test::fillRegister(c); });
        // 1 lists agents by name and 2 by their visible code.
        munkamenet().Beallitas1 = 1;
        // 2 also lists departed agents, 1 hides them.
        munkamenet().Beallitas4 = 2;
        munkamenet().CsakSajatAdat = 0;
        munkamenet().SajatUkKod = 0;
        // The last answer of the duplicate check is shared state outside the session, so it needs
        // its own reset.
        letezoUgyfel() = LetezoUgyfelValasz{};
    }
    void cleanup() {
        // Handlers capture local variables of the finished test by reference and must not be
        // called again.
        setModalHandler({});
        registerPickerProcedures();  // a test may have replaced one by a recorder
        resetMunkamenet();
    }

    // ---- rows ----

    void clientRows() {
        // Five records, of which those with an empty or a null name are left out. The others try a
        // missing town, an empty postcode and street, and a missing client code.
        const db::ResultSet rs(
            {"UgKod", "UgNev", "UgIszam", "UgVaros", "UgUtca", "UgSzDat", "MegbízásiMegszűnt"},
            {{5, "Kovács János", "1011", "Budapest", "Fő u. 1.", QDate(1970, 5, 17),
              QVariant(QMetaType(QMetaType::QDate))},
             {6, "", "1011", "Budapest", "", QVariant(), QVariant()},
             {7, QVariant(QMetaType(QMetaType::QString)), "", "", "", QVariant(), QVariant()},
             {8, "Tóth Éva", "6720", "", "Kárász u. 2.", QVariant(), QDate(2023, 1, 31)},
             {QVariant(), "Kód nélkül", "", "Pécs", "", QDate(1980, 1, 1), QDate(2020, 1, 1)}});
        // false asks for the seven-column form, true further down for the six-column one of the
        // bank picker.
        const KomboSorok sorok = ugyfelValasztoSorok(rs, false);
        QCOMPARE(sorok.size(), 3);
        // Column 1 is postcode, blank, town, comma, blank, street. Empty parts leave their
        // separators behind, which is why the town alone gives " Pécs, " in the last row. Column 3
        // is the client code, column 4 the row number, 5 and 6 the two dates.
        QCOMPARE(rowTexts(sorok[0]),
                 (QStringList{"Kovács János ", "1011 Budapest, Fő u. 1.", "", "5", "0", "1970.05.17", ""}));
        // no town: no address; the row numbers have no gaps where rows were left out
        QCOMPARE(rowTexts(sorok[1]), (QStringList{"Tóth Éva ", "", "", "8", "1", "", "2023.01.31"}));
        // without a client code: no code and no dates
        QCOMPARE(rowTexts(sorok[2]), (QStringList{"Kód nélkül ", " Pécs, ", "", "", "2", "", ""}));

        const KomboSorok bank = ugyfelValasztoSorok(rs, true);
        QCOMPARE(rowTexts(bank[1]), (QStringList{"Tóth Éva ", "", "", "8", "1", ""}));
        // a result without the end-of-mandate column leaves column 6 empty
        const db::ResultSet resz({"UgKod", "UgNev", "UgIszam", "UgVaros", "UgUtca", "UgSzDat"},
                                 {{9, "Kis Anna", "1011", "Budapest", "Fő u. 1.", QDate(1990, 1, 2)}});
        QCOMPARE(ugyfelValasztoSorok(resz, false).value(0).value(6).toString(), QString());
    }

    // The dates of the rows are written as the general format writes them, for dates of every kind
    // of year and for values that are not dates of the table.
    void clientRowDates() {
        // Covers four-digit, shorter and negative years, an invalid date, a date with a time, and
        // texts with and without a date in them.
        const QVariantList values{QDate(1970, 5, 17),
                                  QDate(2000, 12, 31),
                                  QDate(1000, 1, 1),
                                  QDate(9999, 12, 31),
                                  QDate(999, 3, 4),
                                  QDate(1, 1, 1),
                                  QDate(-44, 3, 15),
                                  QDate(),
                                  QDateTime(QDate(2024, 2, 29), QTime(13, 45)),
                                  QStringLiteral("2024-02-29"),
                                  QStringLiteral("2024.02.29"),
                                  QStringLiteral("nem dátum")};
        QVector<QVector<QVariant>> rows;
        // Each record gets a name and a code from 1 up: without a name it would be left out, and
        // without a code its dates would stay empty.
        for (int i = 0; i < values.size(); ++i)
            rows.append({i + 1, QStringLiteral("Ügyfél %1").arg(i), "1011", "Budapest", "Fő u. 1.", values[i],
                         values[i]});
        const db::ResultSet rs(
            {"UgKod", "UgNev", "UgIszam", "UgVaros", "UgUtca", "UgSzDat", "MegbízásiMegszűnt"}, rows);
        const KomboSorok sorok = ugyfelValasztoSorok(rs, false);
        QCOMPARE(sorok.size(), values.size());
        for (int i = 0; i < values.size(); ++i) {
            // The general formatter supplies the expected text, so whatever way the rows write a
            // date has to agree with it for odd values too.
            const QString expected = legacy::format(values[i], QStringLiteral("yyyy.mm.dd"));
            QCOMPARE(sorok[i][5].toString(), expected);
            QCOMPARE(sorok[i][6].toString(), expected);
        }
        // Two written-out results pin the format itself, apart from the formatter; year 1000 is
        // the smallest one with four digits.
        QCOMPARE(sorok[0][5].toString(), QStringLiteral("1970.05.17"));
        QCOMPARE(sorok[2][5].toString(), QStringLiteral("1000.01.01"));
    }

    void policyRows_data() {
        QTest::addColumn<int>("setErtek26");
        QTest::addColumn<QString>("elso");
        // The setting picks the name that follows the policy number: modneve for 0, RovidNev for
        // 1.
        QTest::newRow("mode's name") << 0 << "KTV-1  -  Kötelező felelősség";
        QTest::newRow("short name") << 1 << "KTV-1  -  GFB";
    }
    void policyRows() {
        QFETCH(int, setErtek26);
        QFETCH(QString, elso);
        // The second record has neither a match nor a policy number and yields no row.
        const db::ResultSet rs(
            {"Talalat", "KtvSzam", "Szerződéssorszám", "Kezdet", "Storno", "D_GEPJ", "modneve", "RovidNev"},
            {{"KTV-1", "KTV-1", 12, QDate(2024, 1, 1), QDate(2024, 6, 30), 50, "Kötelező felelősség", "GFB"},
             {"", "", 13, QDate(2024, 1, 1), QVariant(), QVariant(), "x", "y"}});
        const KomboSorok sorok = kotvenySorok(rs, setErtek26);
        QCOMPARE(sorok.size(), 1);
        // After the text come the contract number, the two dates and the D_GEPJ value, which is
        // hidden by a zero width in the filled picker.
        QCOMPARE(rowTexts(sorok[0]), (QStringList{elso, "12", "2024.01.01", "2024.06.30", "50"}));
    }

    void agentRows() {
        // Agent 104 has no code and 101 no name. The row builder leaves out the one that lacks the
        // text it would show, so two of three remain in either mode, but not the same two.
        const db::ResultSet rs({"UKKOD", "UkNev", "ÜkKódRégi"},
                               {{100, "Nagy Ágnes", "A10"}, {104, "Névtelen", ""}, {101, "", "A11"}});
        QCOMPARE(uzletkotoSorok(rs, 1).size(), 2);
        QCOMPARE(rowTexts(uzletkotoSorok(rs, 1)[0]), (QStringList{"Nagy Ágnes", "A10", "100", "Nagy Ágnes"}));
        QCOMPARE(rowTexts(uzletkotoSorok(rs, 1)[1]), (QStringList{"Névtelen", "", "104", "Névtelen"}));
        // Mode 2 swaps the first two columns; the key in column 2 and the name in column 3 stay
        // where they are.
        const KomboSorok kod = uzletkotoSorok(rs, 2);
        QCOMPARE(kod.size(), 2);
        QCOMPARE(rowTexts(kod[0]), (QStringList{"A10", "Nagy Ágnes", "100", "Nagy Ágnes"}));
        QCOMPARE(rowTexts(kod[1]), (QStringList{"A11", "", "101", ""}));
    }

    // ---- client pickers ----

    void clientPickerKeys_data() {
        QTest::addColumn<int>("kod");
        QTest::addColumn<int>("shift");
        QTest::addColumn<bool>("keres");
        // The shift value is a mask of 1 for Shift and 2 for Ctrl. It has to equal 2 exactly: 3,
        // which contains the Ctrl bit, does not search.
        QTest::newRow("Enter") << 13 << 0 << false;
        QTest::newRow("Shift+Enter") << 13 << 1 << false;
        QTest::newRow("Ctrl+Shift+Enter") << 13 << 3 << false;
        QTest::newRow("Ctrl+A") << 65 << 2 << false;
        QTest::newRow("Ctrl+Enter") << 13 << 2 << true;
    }
    void clientPickerKeys() {
        QFETCH(int, kod);
        QFETCH(int, shift);
        QFETCH(bool, keres);
        auto k = ugyfelKombo(QStringLiteral("kovács j"));
        UgyfelValasztoTolt(*k, qint16(kod), qint16(shift));
        QCOMPARE(k->listCount() > 0, keres);
        QCOMPARE(k->columnCount(), keres ? 7 : 1);
    }

    void clientPickerFill() {
        auto k = ugyfelKombo(QStringLiteral("kov"));
        QSignalSpy valtozas(k.get(), &TobboszlopKombo::listIndexChanged);
        UgyfelValasztoTolt(*k, 13, 2);
        // unaccented "a" before "á": the same order as the database layer's ORDER BY
        QCOMPARE(columnTexts(*k, 0), (QStringList{"Kovacs Janos ", "Kovács Béla ", "Kovács János ",
                                                  "Kovács Jánosné ", "Kovács Jenő ", "KOVÁCS Péter "}));
        QCOMPARE(columnTexts(*k, 4), (QStringList{"0", "1", "2", "3", "4", "5"}));
        QCOMPARE(k->listText(2, 1), QStringLiteral("1011 Budapest, Fő u. 1."));
        QCOMPARE(k->listText(3, 6), QStringLiteral("2023.12.31"));
        QCOMPARE(k->columnCount(), 7);
        // Zero widths hide columns 2 and 3, so the client code is carried along unseen.
        QCOMPARE(widths(*k), (QList<double>{110, 200, 0, 0, 70, 70, 70}));
        QCOMPARE(k->listWidth(), 530.0);
        // the first row is chosen as a user's choice would, the completed part selected
        QCOMPARE(k->listIndex(), 0);
        QVERIFY(!valtozas.isEmpty());
        QCOMPARE(valtozas.last().at(0).toInt(), 0);
        QCOMPARE(k->text(), QStringLiteral("Kovacs Janos "));
        QCOMPARE(k->selStart(), 3);
        QCOMPARE(k->selText(), QStringLiteral("acs Janos "));
        // The bound column gives client code 3, not a row number.
        QCOMPARE(k->value().toString(), QStringLiteral("3"));
        QCOMPARE(munkamenet().MunkaRekordhalmaz1.recordCount(), 6);
    }

    void clientPickerByRowNumber() {
        // With column 4 bound, value() is the row number, 0, and the client code 6 is read back
        // through it from column 3.
        auto k = ugyfelKombo(QStringLiteral("árvai"), 4);
        UgyfelValasztoTolt(*k, 13, 2);
        QCOMPARE(k->value().toString(), QStringLiteral("0"));
        QCOMPARE(k->listText(k->value().toInt(), 3), QStringLiteral("6"));
    }

    void clientPickerFindsNobody() {
        auto k = ugyfelKombo(QStringLiteral("kovács j"));
        UgyfelValasztoTolt(*k, 13, 2);
        // The first search fills the list; the second, which finds nobody, must leave these rows
        // and the newly typed text alone.
        const int sorok = k->listCount();
        k->setText(QStringLiteral("Zöld"));
        UgyfelValasztoTolt(*k, 13, 2);
        QCOMPARE(k->listCount(), sorok);
        QCOMPARE(k->text(), QStringLiteral("Zöld"));
        QCOMPARE(k->columnCount(), 7);
    }

    void clientPickerPassesSessionValues() {
        Munkamenet& s = munkamenet();
        s.JogSzint = 5;
        s.CsakSajatAdat = 100;
        s.SajatUkKod = 0;
        Felvevo f;
        f.bejegyez(QStringLiteral("D_UgyfelTallozo_csoport"));
        // Ten characters more than the procedure is given, to show that the cut applies to the
        // argument and not to the text in the field.
        const QString hosszu = QString(60, QLatin1Char('x'));
        auto k = ugyfelKombo(hosszu);
        UgyfelValasztoTolt(*k, 13, 2);
        QCOMPARE(f.args.size(), 4);
        QCOMPARE(f.args[0].toInt(), 5);
        QCOMPARE(f.args[1].toInt(), 100);
        QCOMPARE(f.args[2].toString(), hosszu.left(50));
        QCOMPARE(f.args[3].toInt(), 0);
        QCOMPARE(k->text(), hosszu);  // the text part keeps all of it

        Felvevo b;
        b.bejegyez(QStringLiteral("D_UgyfelTallozo_Bank"));
        UgyfelValasztoBankTolt(*k, 13, 2);
        QCOMPARE(b.args.size(), 3);
        QCOMPARE(b.args[2].toString(), hosszu.left(50));
    }

    void clientPickerOwnData() {
        // The search is now limited to agent 100, which leaves two of the matching clients.
        munkamenet().CsakSajatAdat = 100;
        auto k = ugyfelKombo(QStringLiteral("kovács"));
        UgyfelValasztoTolt(*k, 13, 2);
        QCOMPARE(columnTexts(*k, 0), (QStringList{"Kovács Béla ", "Kovács János "}));
    }

    void bankPicker() {
        // These digits are not part of the name that is found, so a hit means the bank search
        // looks at more than names.
        auto k = ugyfelKombo(QStringLiteral("11773016"));
        UgyfelValasztoBankTolt(*k, 13, 2);
        QCOMPARE(k->columnCount(), 6);
        QCOMPARE(columnTexts(*k, 0), QStringList{"Bank Béla "});
        QCOMPARE(widths(*k), (QList<double>{110, 200, 0, 0, 0, 70}));
        QCOMPARE(k->listWidth(), 460.0);
        QCOMPARE(k->value().toString(), QStringLiteral("12"));
        auto enter = ugyfelKombo(QStringLiteral("bank"));
        UgyfelValasztoBankTolt(*enter, 13, 0);
        QCOMPARE(enter->listCount(), 0);
    }

    void clientOfAgent_data() {
        QTest::addColumn<int>("kod");
        QTest::addColumn<QVariant>("csakSajat");
        QTest::addColumn<QString>("szoveg");
        QTest::newRow("a client") << 2 << QVariant(0) << "Kovács Jánosné";
        // The old row's text is expected where the client may not be shown: deleted, belonging to
        // another agent, or unknown.
        QTest::newRow("deleted") << 10 << QVariant(0) << "előző";
        QTest::newRow("other agent's client") << 2 << QVariant(100) << "előző";
        QTest::newRow("own client by agent link") << 11 << QVariant(100) << "Kovács Béla";
        QTest::newRow("no such client") << 99 << QVariant(0) << "előző";
    }
    void clientOfAgent() {
        QFETCH(int, kod);
        QFETCH(QVariant, csakSajat);
        QFETCH(QString, szoveg);
        munkamenet().CsakSajatAdat = csakSajat;
        auto k = ugyfelKombo(QString());
        k->setColumnCount(7);
        // A chosen row from before, so that a refused client can be recognised by what is still
        // there.
        k->addRow({QStringLiteral("előző"), QString(), QString(), QStringLiteral("77")});
        k->setListIndex(0);
        // Looks up one client by code. If found, its row replaces the list; if not, list and text
        // stay as they were.
        UgyfelValasztoUzletkotoreTolt(kod, *k);
        QCOMPARE(k->text(), szoveg);
        QCOMPARE(k->listCount(), 1);
        if (szoveg == QStringLiteral("előző")) return;
        QCOMPARE(k->value().toString(), QString::number(kod));
        // No completion takes place: the caret stands behind the whole text and nothing is
        // selected.
        QCOMPARE(k->selStart(), int(szoveg.size()));
        QCOMPARE(k->selLength(), 0);
        QCOMPARE(widths(*k), (QList<double>{110, 200, 0, 0, 70, 70, 70}));
        // This fill puts town and street into columns 1 and 2 separately, where the typed search
        // joins them in column 1.
        if (kod == 2) {
            QCOMPARE(k->listText(0, 1), QStringLiteral("Szeged"));
            QCOMPARE(k->listText(0, 2), QStringLiteral("Tisza L. krt. 2."));
            QCOMPARE(k->listText(0, 5), QStringLiteral("1972.02.29"));
            QCOMPARE(k->listText(0, 6), QStringLiteral("2023.12.31"));
        }
    }

    // ---- agent picker ----

    void agentPicker_data() {
        QTest::addColumn<int>("beallitas1");
        QTest::addColumn<int>("beallitas4");
        QTest::addColumn<QVariant>("csakSajat");
        QTest::addColumn<QVariant>("sajatUk");
        QTest::addColumn<QString>("szoveg");
        QTest::addColumn<int>("kulcs");
        QTest::addColumn<QStringList>("sorok");
        const QVariant n = 0;
        QTest::newRow("by name") << 1 << 2 << n << n << "nagy" << 0 << QStringList{"Nagy Ágnes", "Nagy Béla"};
        QTest::newRow("departed hidden") << 1 << 1 << n << n << "nagy" << 0 << QStringList{"Nagy Ágnes"};
        // Key 103 is a departed agent, whom the setting hides from a search by text but not from
        // one by key.
        QTest::newRow("by key lists a departed agent")
            << 1 << 1 << n << n << "" << 103 << QStringList{"Nagy Béla"};
        QTest::newRow("by visible code") << 2 << 2 << n << n << "A1" << 0 << QStringList{"A10", "A11", "A12"};
        // The empty text finds the filled codes; A12 of the row above is missing because departed
        // agents are hidden here.
        QTest::newRow("empty code not listed")
            << 2 << 1 << n << n << "" << 0 << QStringList{"A10", "A11", "B20"};
        // Codes are shown but the order is by name: A11 is Kis Péter and A10 is Nagy Ágnes.
        QTest::newRow("own and subordinates, by name")
            << 2 << 2 << n << QVariant(100) << "" << 0 << QStringList{"A11", "A10"};
        // Under this restriction the text decides and key 102 has no effect.
        QTest::newRow("own and subordinates ignore the key")
            << 1 << 2 << n << QVariant(100) << "Nagy" << 102 << QStringList{"Nagy Ágnes"};
        // The agent list follows SajatUkKod; CsakSajatAdat at 100 leaves Kis Péter, key 101, in
        // it.
        QTest::newRow("own data alone does not restrict")
            << 1 << 2 << QVariant(100) << n << "k" << 0 << QStringList{"Kis Péter"};
    }
    void agentPicker() {
        QFETCH(int, beallitas1);
        QFETCH(int, beallitas4);
        QFETCH(QVariant, csakSajat);
        QFETCH(QVariant, sajatUk);
        QFETCH(QString, szoveg);
        QFETCH(int, kulcs);
        QFETCH(QStringList, sorok);
        Munkamenet& s = munkamenet();
        s.Beallitas1 = beallitas1;
        s.Beallitas4 = beallitas4;
        s.CsakSajatAdat = csakSajat;
        s.SajatUkKod = sajatUk;
        auto k = ugynokKombo(szoveg);
        // The third argument says whether to search by key, the fourth gives the key; false asks
        // for the list without completion.
        UzletkotoValasztoTolt(*k, false, kulcs != 0 ? 1 : 0, kulcs);
        QCOMPARE(columnTexts(*k, 0), sorok);
        // not complete: the text and the choice are left alone
        QCOMPARE(k->text(), szoveg);
        QCOMPARE(k->listIndex(), -1);
    }

    void agentPickerComplete() {
        // Four typed characters stay, and the rest of the first match is added as a selection from
        // position 4.
        auto k = ugynokKombo(QStringLiteral("Nagy"));
        UzletkotoValasztoTolt(*k, true, 0, 0);
        QCOMPARE(k->text(), QStringLiteral("Nagy Ágnes"));
        QCOMPARE(k->selStart(), 4);
        QCOMPARE(k->selText(), QStringLiteral(" Ágnes"));
        QCOMPARE(k->value().toString(), QStringLiteral("100"));
        QCOMPARE(rowTexts({k->list(0, 0), k->list(0, 1), k->list(0, 2), k->list(0, 3)}),
                 (QStringList{"Nagy Ágnes", "A10", "100", "Nagy Ágnes"}));
        // nobody found: unchanged
        k->setText(QStringLiteral("Zsák"));
        UzletkotoValasztoTolt(*k, true, 0, 0);
        QCOMPARE(k->listCount(), 2);
        QCOMPARE(k->text(), QStringLiteral("Zsák"));
    }

    // Typing narrows the list and completes from it; the arrow of an empty list shows the agents.
    void agentPickerWhileTyping() {
        auto k = ugynokKombo();
        uzletkotoValasztoElo(*k);
        k->show();
        k->showPopup();
        QCOMPARE(columnTexts(*k, 0).size(), 5);
        k->hidePopup();
        // Each key searches again and selects the part it completes, so the next key overwrites
        // that part. After this step the field reads Nagy Ágnes with the last name part selected.
        QTest::keyClicks(k->lineEdit(), QStringLiteral("Nagy"));
        QCOMPARE(columnTexts(*k, 0), (QStringList{"Nagy Ágnes", "Nagy Béla"}));
        QCOMPARE(k->text(), QStringLiteral("Nagy Ágnes"));
        // The blank replaces the selected rest and is completed to Nagy Ágnes again; B then gives
        // Nagy B, which fits just Nagy Béla, key 103.
        QTest::keyClicks(k->lineEdit(), QStringLiteral(" B"));
        QCOMPARE(columnTexts(*k, 0), (QStringList{"Nagy Béla"}));
        QCOMPARE(k->value().toString(), QStringLiteral("103"));
        QTest::keyClicks(k->lineEdit(), QStringLiteral("x"));
        // While typing, a text without a match empties the list and drops the choice, unlike a
        // direct call of the fill, which keeps the old rows.
        QCOMPARE(k->listCount(), 0);
        QCOMPARE(k->listIndex(), -1);
    }

    void clientPickerWhileTyping() {
        auto k = ugyfelKombo(QString());
        ugyfelValasztoElo(*k);
        k->show();
        k->showPopup();  // nothing typed: nobody
        QCOMPARE(k->listCount(), 0);
        k->hidePopup();
        QTest::keyClicks(k->lineEdit(), QStringLiteral("kov"));
        QCOMPARE(columnTexts(*k, 0).size(), 6);
        QCOMPARE(k->listIndex(), 0);
        QCOMPARE(k->text(), QStringLiteral("Kovacs Janos "));
        QCOMPARE(k->value().toString(), QStringLiteral("3"));
    }

    void agentPickerApostrophe() {
        test::addAgent(db(), 110, QStringLiteral("D'Artagnan Bt."), QStringLiteral("C1"));
        // The apostrophe has to reach the search as part of the value; inside a quoted SQL text it
        // would end the literal. Lower case finds the name as well.
        auto k = ugynokKombo(QStringLiteral("d'art"));
        UzletkotoValasztoTolt(*k, true, 0, 0);
        QCOMPARE(k->text(), QStringLiteral("D'Artagnan Bt."));
        QCOMPARE(db().scalar(QStringLiteral("SELECT COUNT(*) FROM Uzkot")).toInt(), 6);
    }

    // ---- policy-number picker ----

    void policyPickerKeys_data() {
        QTest::addColumn<int>("kod");
        QTest::addColumn<int>("shift");
        QTest::addColumn<bool>("keres");
        // Enter searches with shift 0, 1 and 2 alike, unlike in the client picker, and the shift
        // value is passed on as the procedure's sixth argument.
        QTest::newRow("Enter") << 13 << 0 << true;
        QTest::newRow("Shift+Enter") << 13 << 1 << true;
        QTest::newRow("Ctrl+Enter") << 13 << 2 << true;
        QTest::newRow("a letter") << 65 << 0 << false;
        QTest::newRow("Escape") << 27 << 2 << false;
    }
    void policyPickerKeys() {
        QFETCH(int, kod);
        QFETCH(int, shift);
        QFETCH(bool, keres);
        Munkamenet& s = munkamenet();
        s.CsakSajatAdat = 100;
        s.SajatUkKod = 0;
        s.FelhasznaloKod = 7;
        Felvevo f;
        f.bejegyez(QStringLiteral("D_Kotvenyszamok"));
        TobboszlopKombo k;
        k.setText(QStringLiteral("KTV'1"));
        KotvenyszamValasztoTolt(k, qint16(kod), qint16(shift), 3);
        QCOMPARE(f.hivasok, keres ? 1 : 0);
        if (!keres) return;
        QCOMPARE(f.args.size(), 8);
        QCOMPARE(f.args[0].toInt(), 1);
        QCOMPARE(f.args[1].toInt(), 100);
        QCOMPARE(f.args[2].toInt(), 3);
        QCOMPARE(f.args[3].toString(), QStringLiteral("KTV'1"));
        // The search asks for the first screen of rows and not for the whole result.
        QCOMPARE(f.args[4].toInt(), kKotvenyElsoKepernyo);
        QCOMPARE(f.args[5].toInt(), shift);
        QCOMPARE(f.args[6].toInt(), 7);
        QCOMPARE(f.args[7].toInt(), 0);
    }

    void policyPickerFill() {
        Munkamenet& s = munkamenet();
        s.SetErtek26 = 1;
        // Not zero, so that the fill has to set it to 0 and bring it back.
        s.BetoltesFolyamatban = 3;
        TobboszlopKombo k;
        k.setBoundColumn(1);
        k.setText(QStringLiteral("ktv-1"));
        // Keeps the counter as a listener sees it at the moment the first row is chosen; -1 would
        // mean that no such signal came.
        int betoltesValasztaskor = -1;
        connect(&k, &TobboszlopKombo::listIndexChanged, &k, [&](int i) {
            if (i == 0) betoltesValasztaskor = munkamenet().BetoltesFolyamatban;
        });
        KotvenyszamValasztoTolt(k, 13, 0, 0);
        QCOMPARE(columnTexts(k, 0), (QStringList{"KTV-100  -  GFB", "KTV-101  -  GFB", "KTV-1F1  -  GFB"}));
        QCOMPARE(columnTexts(k, 1), (QStringList{"1", "2", "3"}));
        QCOMPARE(columnTexts(k, 2), (QStringList{"2024.01.01", "2024.01.01", "2024.03.01"}));
        QCOMPARE(columnTexts(k, 3), (QStringList{"", "2024.06.30", ""}));
        QCOMPARE(columnTexts(k, 4), (QStringList{"", "", "50"}));
        QCOMPARE(k.columnCount(), 5);
        QCOMPARE(widths(k), (QList<double>{200, 40, 60, 60, 0}));
        QCOMPARE(k.listWidth(), 360.0);
        QCOMPARE(k.value().toString(), QStringLiteral("1"));
        QCOMPARE(k.text(), QStringLiteral("KTV-100  -  GFB"));
        // The typed ktv-1 has five characters, so the completion starts at 5 even though the
        // letters are shown in capitals.
        QCOMPARE(k.selStart(), 5);
        // The counter must read 0 during the choice, or a listener that ignores changes while
        // loading would miss it; the next line checks that 3 is restored.
        QCOMPARE(betoltesValasztaskor, 0);
        QCOMPARE(s.BetoltesFolyamatban, 3);
        QCOMPARE(s.MunkaRekordhalmaz7.recordCount(), 3);
    }

    // A search with more matches than a screen lists its first screen, and the rest when the list is
    // scrolled to its end: in the end the rows, in the order, of the whole search.
    void policyPickerFetchesRest() {
        // Adds 250 contracts, keys 1001 to 1250 with policy numbers M-1 to M-250, through a
        // recursive query that counts from 1.
        db().execute(QStringLiteral(
            "INSERT INTO Szerzek (\"Szerződéssorszám\", KTVSZAM) SELECT 1000 + i, 'M-' || CAST(i AS "
            "VARCHAR(10)) FROM (WITH RECURSIVE r(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM r WHERE i < "
            "250) "
            "SELECT i FROM r) n"));
        TobboszlopKombo k;
        k.setBoundColumn(1);
        k.setText(QStringLiteral("m-"));
        KotvenyszamValasztoTolt(k, 13, 0, 0);
        QCOMPARE(k.listCount(), kKotvenyElsoKepernyo);
        QCOMPARE(k.value().toString(), QStringLiteral("1001"));
        QStringList egesz;  // the contract keys of the whole search, as the picker lists them
        // Calls the procedure directly with 0 as its fifth argument, the limit, to get the full
        // result to compare with.
        for (const auto& sor : kotvenySorok(db::Procedures::call(db(), QStringLiteral("D_Kotvenyszamok"),
                                                                 {1, 0, 0, QStringLiteral("m-"), 0, 0, 0, 0}),
                                            1))
            egesz << sor.value(1).toString();
        QCOMPARE(egesz.size(), 250);
        // The first screen has to be the beginning of the full result; otherwise the rest could
        // repeat or skip contracts.
        QCOMPARE(columnTexts(k, 1), egesz.mid(0, kKotvenyElsoKepernyo));
        // Stands for scrolling to the end of the list. The rows are added below, and the chosen
        // contract 1001 stays chosen.
        k.fetchMoreRows();
        QCOMPARE(columnTexts(k, 1), egesz);
        QCOMPARE(k.value().toString(), QStringLiteral("1001"));
        k.fetchMoreRows();  // asked once only
        QCOMPARE(k.listCount(), 250);
    }

    void policyPickerFindsNothing() {
        TobboszlopKombo k;
        // An old row and, below, a lock, both of which have to be gone after a search without a
        // match. The client picker keeps its old rows in this case.
        k.addRow({QStringLiteral("régi"), QStringLiteral("9")});
        k.setText(QStringLiteral("nincs ilyen"));
        k.setLocked(true);
        KotvenyszamValasztoTolt(k, 13, 0, 0);
        QCOMPARE(k.listCount(), 0);
        QCOMPARE(k.text(), QStringLiteral("nincs ilyen"));
        QVERIFY(!k.isLocked());
    }

    void policyPickerFailure() {
        // Takes the place of the real procedure and fails on the call, as a driver would;
        // cleanup() restores the original.
        db::Procedures::define(
            QStringLiteral("D_Kotvenyszamok"), db::Procedures::parameters(QStringLiteral("D_Kotvenyszamok")),
            [](db::Connection&, QVariantList&) -> db::ResultSet {
                throw db::DbError(QStringLiteral("Hibás lekérdezés"), QStringLiteral("42P01"));
            });
        test::ScriptedPrompter p;
        // The counter must come back to 2 even when the search ends in an exception.
        munkamenet().BetoltesFolyamatban = 2;
        TobboszlopKombo k;
        k.addRow({QStringLiteral("marad"), QStringLiteral("9")});
        k.setText(QStringLiteral("ktv"));
        KotvenyszamValasztoTolt(k, 13, 0, 0);
        // the driver's failure names the procedure it came from
        QCOMPARE(p.texts(), QStringList{"Hibás lekérdezés (a(z) D_Kotvenyszamok eljárásban) (42P01)"});
        QCOMPARE(p.requests().first().icon, Icon::Critical);
        // A failed search leaves the old row, whereas one that finds nothing clears the list.
        QCOMPARE(k.listCount(), 1);
        QCOMPARE(munkamenet().BetoltesFolyamatban, 2);
    }

    // ---- the agent picker window ----

    void agentWindowKeys() {
        TobboszlopKombo szerkeszto;
        frmUzletkotoValaszt ablak(&szerkeszto);
        ablak.show();
        QVERIFY(test::waitExposed(&ablak));
        QCOMPARE(ablak.windowTitle(), QStringLiteral("Üzletkötő kiválasztása"));
        QLineEdit* szoveg = ablak.UK1->lineEdit();
        QTest::keyClicks(szoveg, QStringLiteral("Nagy"));
        QTest::keyClick(szoveg, Qt::Key_Return);
        QTest::keyClick(szoveg, Qt::Key_Return, Qt::ShiftModifier);
        QCOMPARE(ablak.UK1->listCount(), 0);
        QTest::keyClick(szoveg, Qt::Key_Return, Qt::ControlModifier);
        // a departed agent is never listed, whatever Kód 4 says (here: departed shown)
        QCOMPARE(columnTexts(*ablak.UK1, 0), QStringList{"Nagy Ágnes"});
        QCOMPARE(ablak.UK1->text(), QStringLiteral("Nagy Ágnes"));
        QCOMPARE(ablak.UK1->selStart(), 4);
    }

    void agentWindowFromItsFieldTable() {
        // Checks the table on its own first, then the window built from it, so a fault in the
        // table is reported as such.
        const QStringList problems = test::fieldTableCheck(uzletkotoValasztoMezok());
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
        frmUzletkotoValaszt ablak(nullptr);
        const QStringList built = test::windowFieldProblems(&ablak, ablak.mezok());
        QVERIFY2(built.isEmpty(), qPrintable(built.join(QLatin1Char('\n'))));
        // The object name keeps the accent that the C++ member name UK1 lacks.
        QCOMPARE(ablak.UK1->objectName(), QStringLiteral("ÜK1"));
        QCOMPARE(ablak.Label17->objectName(), QStringLiteral("Label17"));
        QCOMPARE(ablak.Label17->buddy(), ablak.UK1);
        QCOMPARE(ablak.UK1->boundColumn(), 2);
    }

    void agentWindowByCode() {
        munkamenet().Beallitas1 = 2;
        frmUzletkotoValaszt ablak(nullptr);
        // Runs the search directly with nothing typed; A12 is absent because this window leaves
        // departed agents out.
        ablak.Kereses();
        QCOMPARE(columnTexts(*ablak.UK1, 0), (QStringList{"A10", "A11", "B20"}));
        QCOMPARE(columnTexts(*ablak.UK1, 3), (QStringList{"Nagy Ágnes", "Kis Péter", "Ónodi Ákos"}));
    }

    void agentWindowChoice() {
        TobboszlopKombo szerkeszto;
        szerkeszto.setColumnCount(4);
        szerkeszto.setBoundColumn(2);
        // The target starts with a row of its own, which must survive until a choice is made and
        // then be replaced.
        szerkeszto.addRow({QStringLiteral("régi"), QString(), QStringLiteral("1")});
        int visszaadva = -1;
        bool nyitvaMaradt = false;
        setModalHandler([&](QDialog& d) {
            auto* ablak = qobject_cast<frmUzletkotoValaszt*>(&d);
            QVERIFY(ablak);
            ablak->UK1->setText(QStringLiteral("Kis"));
            // typed text, no row chosen: nothing happens
            QTest::mouseClick(ablak->cmbKivalaszt, Qt::LeftButton);
            // Still open, no result accepted and the target untouched: the button needs a chosen
            // row, not just a text.
            nyitvaMaradt =
                ablak->isVisible() && ablak->result() == QDialog::Rejected && szerkeszto.listCount() == 1;
            // The search completes Kis to Kis Péter and chooses that row, which the second click
            // can then hand over.
            ablak->Kereses();
            QTest::mouseClick(ablak->cmbKivalaszt, Qt::LeftButton);
        });
        visszaadva = UzletkotoValasztas(&szerkeszto);
        QVERIFY(nyitvaMaradt);
        QCOMPARE(visszaadva, 101);
        QCOMPARE(munkamenet().ValasztottUkKod, 101);
        QCOMPARE(szerkeszto.listCount(), 1);
        QCOMPARE(rowTexts({szerkeszto.list(0, 0), szerkeszto.list(0, 1), szerkeszto.list(0, 2),
                           szerkeszto.list(0, 3)}),
                 (QStringList{"Kis Péter", "A11", "101", "Kis Péter"}));
        QCOMPARE(szerkeszto.listIndex(), 0);
        QCOMPARE(szerkeszto.value().toString(), QStringLiteral("101"));
    }

    void agentWindowClosed() {
        // A key from an earlier choice, which must not come back when the window is closed without
        // one.
        munkamenet().ValasztottUkKod = 55;
        TobboszlopKombo szerkeszto;
        szerkeszto.addRow({QStringLiteral("marad")});
        setModalHandler([](QDialog& d) {
            auto* ablak = qobject_cast<frmUzletkotoValaszt*>(&d);
            ablak->Kereses();
            // A row is chosen but the button is not pressed, so closing counts as no choice.
            ablak->UK1->setListIndex(0);
            d.close();
        });
        QCOMPARE(UzletkotoValasztas(&szerkeszto), 0);
        QCOMPARE(szerkeszto.listCount(), 1);
        QCOMPARE(szerkeszto.listText(0, 0), QStringLiteral("marad"));
    }

    // ---- the duplicate-client check ----

    void duplicateNobody() {
        bool megjelent = false;
        setModalHandler([&](QDialog&) { megjelent = true; });
        // An earlier answer that the check has to overwrite with -1, though no dialog appears.
        letezoUgyfel().Kivalasztott = 7;
        D_Kapcsolat k;
        k.Adatok = &db();
        k.UFNev = QStringLiteral("Zöld Zoltán");
        k.LetezoUgyfel();
        QVERIFY(!megjelent);
        QCOMPARE(k.UGKod, -1);
        QCOMPARE(k.UGadatok, QString());
        QCOMPARE(letezoUgyfel().Kivalasztott, -1);
    }

    // The check searches under the scope it is given, whatever the session holds; munkamenetbol()
    // gives the session's connection and scope.
    void duplicateUnderItsScope() {
        Munkamenet& s = munkamenet();
        // These differ from the scope set on the object below, so the recorded arguments show
        // which of the two was used.
        s.JogSzint = 5;
        s.CsakSajatAdat = 100;
        s.SajatUkKod = 7;
        Felvevo f;
        f.bejegyez(QStringLiteral("D_UgyfelTallozo_csoport"));
        D_Kapcsolat k;
        k.Adatok = &db();
        k.JogSzint = 2;
        k.CsakSajatAdat = 300;
        k.SajatUkKod = 0;
        k.UFNev = QStringLiteral("Kovács János");
        k.LetezoUgyfel();
        QCOMPARE(f.args, (QVariantList{qint16(2), 300, QStringLiteral("Kovács János"), 0}));
        QCOMPARE(k.UGKod, -1);
        D_Kapcsolat m = D_Kapcsolat::munkamenetbol();
        QCOMPARE(m.Adatok, &db());
        m.UFNev = QStringLiteral("Kovács");
        m.LetezoUgyfel();
        QCOMPARE(f.args, (QVariantList{qint16(5), 100, QStringLiteral("Kovács"), 7}));
    }

    void duplicateChoice_data() {
        QTest::addColumn<QString>("muvelet");
        QTest::addColumn<int>("kulcs");
        QTest::addColumn<QString>("adatok");
        // 2 is the client code of Kovács Jánosné, who also happens to stand in grid row 2. This
        // button hands over the code without the data.
        QTest::newRow("in the list, second row") << "cancel" << 2 << "";
        QTest::newRow("not in the list") << "ok" << -1 << "";
        // The data are joined by semicolons, and an empty field keeps its place, as after the
        // name.
        QTest::newRow("double-click") << "dbl" << 2 << "Kovács Jánosné;;Szeged;Tisza L. krt. 2.;1972.02.29;";
    }
    void duplicateChoice() {
        QFETCH(QString, muvelet);
        QFETCH(int, kulcs);
        QFETCH(QString, adatok);
        // Left over from before: the two button cases expect an empty text, so it has to be
        // cleared.
        letezoUgyfel().KivAdatai = QStringLiteral("egy korábbi választás");
        QStringList nevek;
        int kijeloltSor = -1;
        setModalHandler([&](QDialog& d) {
            auto* ablak = qobject_cast<LetezoUgyfelAblak*>(&d);
            QVERIFY(ablak);
            QCOMPARE(ablak->windowTitle(), QStringLiteral("Létező ügyfelek"));
            Racs* lista = ablak->UgyfelLista;
            for (int r = 1; r < lista->rows(); ++r) nevek << lista->textMatrix(r, 0);
            kijeloltSor = lista->row();
            if (muvelet == QLatin1String("cancel")) {
                lista->setRow(2);
                QTest::mouseClick(ablak->CancelButton, Qt::LeftButton);
            } else if (muvelet == QLatin1String("ok")) {
                // A row is chosen here too, to show that the button decides and not the selection.
                lista->setRow(2);
                QTest::mouseClick(ablak->OKButton, Qt::LeftButton);
            } else {
                QVERIFY(test::waitExposed(ablak));
                QTableWidget* t = lista->table();
                // The table counts its rows without the headings, so item row 1 is grid row 2.
                const QPoint cella = t->visualItemRect(t->item(1, 0)).center();
                // the user picks the row, then double-clicks it
                QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, cella);
                // Waits out the double-click time; otherwise this click and the next press could
                // be taken together as a double-click too early.
                QTest::qWait(QApplication::doubleClickInterval() + 50);
                QTest::mouseDClick(t->viewport(), Qt::LeftButton, {}, cella);
            }
        });
        D_Kapcsolat k;
        k.Adatok = &db();
        k.UFNev = QStringLiteral("Kovács János");
        k.LetezoUgyfel();
        // The unaccented Kovacs Janos is found as well and comes last, whereas the client picker
        // lists it first.
        QCOMPARE(nevek, (QStringList{"Kovács János", "Kovács Jánosné", "Kovacs Janos"}));
        QCOMPARE(kijeloltSor, 1);
        QCOMPARE(k.UGKod, kulcs);
        QCOMPARE(letezoUgyfel().Kivalasztott, kulcs);
        QCOMPARE(k.UGadatok, adatok);
    }

    void duplicateDialogLayout() {
        LetezoUgyfelAblak ablak;
        QCOMPARE(ablak.UgyfelLista->rows(), 2);
        QCOMPARE(ablak.UgyfelLista->cols(), 6);
        QStringList fejlec;
        for (int c = 0; c < 6; ++c) fejlec << ablak.UgyfelLista->textMatrix(0, c);
        QCOMPARE(fejlec, (QStringList{"Ügyfél neve", "Irányítószám", "Város", "Utca, házszám", "Szül. dátum",
                                      "Sorszáma"}));
        QCOMPARE(ablak.CancelButton->text(), QStringLiteral("&Szerepel a listán, nem rögzítem"));
        QCOMPARE(ablak.OKButton->text(), QStringLiteral("&Nincs a listában"));
        // A zero width hides the last column from the user while its number stays in the grid.
        QCOMPARE(ablak.UgyfelLista->colWidth(5), 0);
    }

    void duplicateSecondCheck() {
        // a first check of three rows, answered by a double-click
        setModalHandler([](QDialog& d) { qobject_cast<LetezoUgyfelAblak*>(&d)->SorDuplaKattintas(); });
        D_Kapcsolat elso;
        elso.Adatok = &db();
        elso.UFNev = QStringLiteral("Kovács János");
        elso.LetezoUgyfel();
        QCOMPARE(elso.UGKod, 1);
        // the second shows its one row; closing without an answer hands over no earlier client
        int sorok = 0;
        // Becomes true if the window is still visible after both a close request and Escape: the
        // dialog insists on an answer.
        bool zarvaMaradt = false;
        setModalHandler([&](QDialog& d) {
            auto* ablak = qobject_cast<LetezoUgyfelAblak*>(&d);
            sorok = ablak->UgyfelLista->rows();
            ablak->close();
            zarvaMaradt = ablak->isVisible();
            QTest::keyClick(ablak, Qt::Key_Escape);
            zarvaMaradt = zarvaMaradt && ablak->isVisible();
        });
        D_Kapcsolat masodik;
        masodik.Adatok = &db();
        masodik.UFNev = QStringLiteral("Őry Ügyész");
        masodik.LetezoUgyfel();
        QCOMPARE(sorok, 2);
        QVERIFY(zarvaMaradt);
        // Without an answer the result is -1, and the client handed over by the first check must
        // not show up here.
        QCOMPARE(masodik.UGKod, -1);
        QCOMPARE(masodik.UGadatok, QString());
    }
};

QTEST_MAIN(TestPickers)
#include "tst_pickers.moc"
