// The list parameters window on both backends: the values its fields give the four lists, the
// list procedures, the spreadsheet and report ways, and its agent field.
#include "commission/entry/listparameters.h"
#include "commission/entry/listparametersfields.h"
#include "commission/entry/listparameterswindow.h"
#include "commissionfixture.h"
#include "common/rules/legacy.h"
#include "common/rules/listexport.h"
#include "common/widgets/multicombo.h"
#include "db/dberror.h"
#include "db/procedures.h"
#include "fieldtablecheck.h"
#include "reports/reportrunner.h"
#include "scriptedprompter.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStringDecoder>
#include <QTest>

namespace tst_listparameters {

using namespace kelvora;
using namespace kelvora::commission;
using test::ex;

namespace {
// One call to the report opener, as the recording handlers in the tests below keep it: the report
// code and the field values under their control names. A test can compare it at once or lay it out
// later with reportText.
struct Jelentes {
    int kod;
    QVariantMap parameterek;
};

// The texts of a report as the report layer lays it out for the fields the window handed over,
// blanks of every kind made one.
QString reportText(const Jelentes& j) {
    reports::ReportRequest r;
    r.code = j.kod;
    r.fields = j.parameterek;
    // The report is produced here and not when the button was clicked, so the rows a test expects
    // must still be in the database when it calls reportText.
    const reports::ProducedReport p = reports::produceReport(test::fo(), r);
    QStringList out;
    for (const reports::LaidPage& page : p.layout.pages)
        for (const reports::LaidText& t : page.texts) out << t.text;
    // Amounts may be grouped with a no-break or a narrow no-break space. Turning both into plain
    // blanks lets the tests look for "12 000 Ft" as ordinary text.
    return out.join(QLatin1Char(' '))
        .replace(QChar(0x00A0), QLatin1Char(' '))
        .replace(QChar(0x202F), QLatin1Char(' '));
}

// Sends the agent field's search key to the line edit inside the combo. keyClick presses and
// releases, so Control is already up again when Return arrives; the modifier passed with Return is
// what makes it Ctrl+Enter.
void ctrlEnter(Allomanylista& w) {
    QTest::keyClick(w.ÜK1->lineEdit(), Qt::Key_Control);
    QTest::keyClick(w.ÜK1->lineEdit(), Qt::Key_Return, Qt::ControlModifier);
}
}  // namespace

// The slots run once for each backend row, and init rebuilds the same small data set before each
// of them. The counts expected throughout rest on that set: three contracts, of which 1 and 3
// belong to agent 100 and 2 to the car dealer, one client and two main insurers. A row added to
// init can therefore change expectations in several tests.
class TestListParameters : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase_data() { test::addBackendRows(); }
    void initTestCase() { test::registerCommissionTestModules(); }
    void init() {
        test::freshCommissionSession();
        test::setInstallation(4, 1);
        test::addAgent(100, "Kovács Ödön", "K1", 0, {}, "dr.");
        // The date makes agent 101 one who has left: agentField finds two agents for "ko" at first
        // and only one once Beallitas4 is set.
        test::addAgent(101, "Kovácsné Éva", "K2", 0, QDate(2020, 1, 1));
        // Agent 102 is the car dealer. Its contract KTV-2 is listed when the first list parameter
        // is 1 and stays out when it is 2.
        test::addAgent(102, "Autóház Kft.", "A1", 4);
        test::addAgent(103, "O'Brien Pál", "B1");
        test::addClient(50, "Kiss Anna");
        // The client gets a recording date inside 2024 and agent 100, who is no dealer. The client
        // list calls below depend on both: the 2024 range finds the client, the dealers' list does
        // not.
        ex("UPDATE Ugyfel SET UGROGZDAT = ?, UGUZKOT = 100", {QDate(2024, 1, 10)});
        test::addInsurer(5, "Allianz", "AL");
        // The table is emptied first so that it holds exactly the two rows that follow. The window
        // test counts two entries in the insurer box and expects the second one to carry the ID 2.
        ex("DELETE FROM \"főbiztosító\"");
        ex("INSERT INTO \"főbiztosító\" (ID, \"RövidNév\", \"BiztosítóNeve\") VALUES (1, 'AL', 'Allianz "
           "Hungária')");
        ex("INSERT INTO \"főbiztosító\" (ID, \"RövidNév\", \"BiztosítóNeve\") VALUES (2, 'GE', 'Generali')");
        test::addMode(10, "Casco", 10.0, 4.0, 0, 0, 0, 21);
        test::addContract({});  // agent 100, start 2023.03.01
        test::Szerzodes b;
        b.sorszam = 2;
        b.ktv = QStringLiteral("KTV-2");
        b.uzkoto1 = 102;
        b.kezdet = QDate(2023, 9, 15);
        test::addContract(b);
        test::Szerzodes c;
        c.sorszam = 3;
        c.ktv = QStringLiteral("KTV-3");
        // Contract 3 keeps the default agent and start date, so the cancellation is what separates
        // it from KTV-1 in the lists: date kind 1 leaves it out, date kind 2 brings it in.
        c.storno = QDate(2024, 1, 1);
        test::addContract(c);
    }

    // The window is built from its field table and three option groups: every field made, named
    // and tagged inside the window; Tab goes from the period through the date kinds, the filters,
    // the list's owner and the summary's period to the spreadsheet box and the commands.
    void windowBuiltFromItsFieldTable() {
        // The table is checked on its own before a window is built from it, so a bad entry is
        // reported as such and not as a fault of the window. Both checks return a list of
        // problems, which is empty when all is well and is otherwise printed one per line.
        const QStringList table = test::fieldTableCheck(listParametersWindowFields());
        QVERIFY2(table.isEmpty(), qPrintable(table.join(QLatin1Char('\n'))));
        Allomanylista w;
        const QStringList window = test::windowFieldProblems(&w, w.form());
        QVERIFY2(window.isEmpty(), qPrintable(window.join(QLatin1Char('\n'))));
        QList<QWidget*> order = {w.Text1, w.Text2};
        for (QRadioButton* r : w.RDatra) order << r;
        order << w.Törölt << w.BiztositoCB << w.ModozatCB << w.ÜK1;
        for (QRadioButton* r : w.ÁllListTul) order << r;
        for (QRadioButton* r : w.optJutOsszesites) order << r;
        order << w.chkExcelbe << w.JutListNyom << w.cmbEvfordulosLista << w.cmdUgyfListNyomt
              << w.cmdJutalékok;
        // The expected list is also the argument, so a control that sits elsewhere in the tab
        // chain shows up as a difference at its position. A new field in the window needs its
        // place in this list too.
        QCOMPARE(test::inFocusOrder(&w, order), order);
        QCOMPARE(w.Label1->objectName(), QStringLiteral("Label1"));
        QCOMPARE(w.Label1->text(), QStringLiteral("Szerződés kezdete:"));
        QCOMPARE(w.Text1->text(), QStringLiteral("1980.01.01"));
        QCOMPARE(w.ÁllListTul[1]->text(), QStringLiteral("&Márkakereskedői"));
        QCOMPARE(w.optJutOsszesites[3]->property("index").toInt(), 3);
        // The starting choices matter to the other tests: a test that clicks no option gets date
        // kind 0 and list owner 0, and the summary period with index 2.
        QVERIFY(w.optJutOsszesites[2]->isChecked() && w.RDatra[0]->isChecked() &&
                w.ÁllListTul[0]->isChecked());
        QCOMPARE(w.findChild<QGroupBox*>(QStringLiteral("fraJutIdoszak"))->title(),
                 QStringLiteral("Időszakok jutalék összesítéshez"));
    }

    // Works on a ListaMezok filled by hand, with no window and no procedure call. The same object
    // is changed step by step, so each check depends on the assignments above it; moving one
    // changes the values expected further down.
    void valuesOfTheFields() {
        ListaMezok m;
        m.text1 = "2023.01.01";
        m.text2 = "2023.12.31";
        // The first value says whose contracts are listed: 2 for the brokers, 1 for the dealers,
        // or an agent's own number. Then come the period, the date kind and two zeros for no
        // insurer and no mode chosen. With true, for the spreadsheet way, the texts of the period
        // become real dates.
        QCOMPARE(allomanyListaParameterek(m, true),
                 (QVariantList{2, QDate(2023, 1, 1), QDate(2023, 12, 31), 1, 0, 0}));
        m.allListTul = 1;
        QCOMPARE(allomanyListaParameterek(m, false).value(0).toInt(), 1);
        // The client list marks the owner with -2 for dealers and -1 for brokers. While the start
        // date is the chosen kind, the typed period is passed over and the range runs from
        // 1990.01.01 to the day handed in; once rdatra is 1, the typed texts are used.
        QCOMPARE(ugyfelListaParameterek(m, QDate(2025, 5, 5)),
                 (QVariantList{-2, "1990.01.01", QDate(2025, 5, 5)}));
        m.allListTul = 0;
        QCOMPARE(ugyfelListaParameterek(m, QDate(2025, 5, 5)).value(0).toInt(), -1);
        m.rdatra = 1;
        m.torolt = true;
        // The three cases fit twice the option's index plus one, and one more when cancelled
        // contracts are included: index 1 with cancelled gives 2 + 1 + 1 = 4, index 2 without
        // gives 4 + 1 = 5, index 0 without gives 1.
        QCOMPARE(datumFajtaKod(m.rdatra, m.torolt), 4);
        QCOMPARE(datumFajtaKod(2, false), 5);
        QCOMPARE(datumFajtaKod(0, false), 1);
        QCOMPARE(ugyfelListaParameterek(m, QDate(2025, 5, 5)),
                 (QVariantList{-1, "2023.01.01", "2023.12.31"}));
        m.uk1Ertek = 100;
        m.uk1Szoveg = "Kovács Ödön dr.";
        // A chosen agent takes the place of the owner code in both lists, so the brokers' 2 and -1
        // both give way to 100.
        QCOMPARE(allomanyListaParameterek(m, true).value(0).toLongLong(), 100);
        QCOMPARE(ugyfelListaParameterek(m, QDate()).value(0).toLongLong(), 100);
        m.jutIdoszak = 3;
        // The summary takes the agent by the displayed text and not by number, unlike the two
        // lists above. The last value is the letter of the period option, here H for index 3.
        QCOMPARE(jutalekOsszesitoParameterek(m),
                 (QVariantList{"2023.01.01", "2023.12.31", "Kovács Ödön dr.", "", "", "H"}));
        QCOMPARE(idoszakBetu(0), QStringLiteral("É"));
        ListaMezok ures;
        bool hibas = false;
        try {
            allomanyListaParameterek(ures, true);
        } catch (const legacy::RuntimeError&) {
            hibas = true;
        }
        QVERIFY(hibas);  // an empty date cannot go the spreadsheet way
    }

    // Calls the procedures directly, without the window. The six parameters are the owner, the two
    // ends of the period, the date kind, the insurer and the mode, with 0 as no filter in the last
    // two. Dates are given both as text and as QDate, because the report way and the spreadsheet
    // way hand them over differently.
    void holdingsAndAnniversaryProcedures() {
        const auto kotvenyek = [](const db::ResultSet& rs) {
            QStringList k;
            for (int i = 0; i < rs.recordCount(); ++i) k << rs.at(i, "Kötvényszám").toString();
            return k;
        };
        db::Connection& c = test::fo();
        QCOMPARE(
            kotvenyek(db::Procedures::call(c, "Állománylista", {2, "2023.01.01", "2023.12.31", 1, 0, 0})),
            (QStringList{"KTV-1"}));
        // Date kind 2 looks at the start date like kind 1 but keeps cancelled contracts, so KTV-3
        // joins KTV-1.
        QCOMPARE(kotvenyek(db::Procedures::call(c, "Állománylista", {2, "2023.01.01", "2023.12.31", 2, 0, 0}))
                     .size(),
                 2);
        QCOMPARE(kotvenyek(db::Procedures::call(c, "Állománylista",
                                                {1, QDate(2023, 1, 1), QDate(2023, 12, 31), 1, 0, 0})),
                 (QStringList{"KTV-2"}));
        QCOMPARE(
            kotvenyek(db::Procedures::call(c, "Állománylista", {100, "2023.01.01", "2023.12.31", 2, 1, 21}))
                .size(),
            2);
        // Insurer 2 has no contract in the data set, so the result is empty although the same call
        // with insurer 1 finds two.
        QCOMPARE(
            kotvenyek(db::Procedures::call(c, "Állománylista", {100, "2023.01.01", "2023.12.31", 2, 2, 0}))
                .size(),
            0);
        QCOMPARE(
            kotvenyek(db::Procedures::call(c, "Állománylista", {100, "2023.01.01", "2023.12.31", 4, 0, 0}))
                .size(),
            2);
        // A contract gives one row for each anniversary in the range and not one row in all. KTV-1
        // started on 2023.03.01, so a range over 2024 and 2025 holds two of them.
        const db::ResultSet evf =
            db::Procedures::call(c, "D_Évfordulóslista", {2, "2024.01.01", "2025.12.31", 1, 0, 0});
        QCOMPARE(kotvenyek(evf), (QStringList{"KTV-1", "KTV-1"}));
        QCOMPARE(evf.at(0, "Évforduló").toDate(), QDate(2024, 3, 1));
        QCOMPARE(evf.at(1, "Évforduló").toDate(), QDate(2025, 3, 1));
        const db::ResultSet ugyfel =
            db::Procedures::call(c, "d_UgyfelLista", {100, "2024.01.01", "2024.12.31"});
        QCOMPARE(ugyfel.recordCount(), 1);
        QCOMPARE(ugyfel.at(0, "Név").toString(), QStringLiteral("Kiss Anna"));
        // The range covers the client's recording date, so it is the owner code -2 alone that
        // leaves the client out.
        QCOMPARE(
            db::Procedures::call(c, "d_UgyfelLista", {-2, "1990.01.01", QDate(2030, 1, 1)}).recordCount(), 0);
    }

    // An empty date leaves its side of the range open (the date fields accept an empty text); a
    // text that is no date stops the list with a message; anniversaries need both dates.
    void datesOfTheLists() {
        db::Connection& c = test::fo();
        const auto darab = [&](const char* eljaras, const QVariantList& p) {
            return db::Procedures::call(c, QString::fromUtf8(eljaras), p).recordCount();
        };
        QCOMPARE(darab("Állománylista", {2, "", "2023.12.31", 2, 0, 0}), 2);
        // KTV-2 starts on 2023.09.15. With the end left open it is found from 2023.06.01 and no
        // longer from 2023.10.01, which shows that the end that is given still counts.
        QCOMPARE(darab("Állománylista", {1, "2023.06.01", "", 1, 0, 0}), 1);
        QCOMPARE(darab("Állománylista", {1, "2023.10.01", "", 1, 0, 0}), 0);
        QCOMPARE(darab("d_UgyfelLista", {-1, "", ""}), 1);
        QCOMPARE(darab("D_JutalekBevEsKiad", {"", "", "", "", "", "É"}), 0);
        // One bad value for each end of the range: a text in the shape of a date with month 13 and
        // day 45, and a plain word. The message variable starts empty, so a call that throws
        // nothing fails the check as well.
        for (const QVariantList& p : {QVariantList{2, "2023.13.45", "2023.12.31", 1, 0, 0},
                                      QVariantList{2, "2023.01.01", "holnap", 1, 0, 0}}) {
            QString uzenet;
            try {
                db::Procedures::call(c, QStringLiteral("Állománylista"), p);
            } catch (const db::DbError& e) {
                uzenet = e.description();
            }
            QVERIFY2(uzenet.contains(QStringLiteral("nem dátum")), qPrintable(uzenet));
        }
        QVERIFY_THROWS_EXCEPTION(
            db::DbError, db::Procedures::call(c, "D_Évfordulóslista", {2, "", "2024.12.31", 1, 0, 0}));
    }

    void commissionSummary() {
        ex("INSERT INTO jutprinc (\"SzerződésSorszáma\", SZAMFDAT, OSSZEG, KOTOTTE) VALUES (1, ?, 1000, 100)",
           {QDate(2024, 2, 1)});
        ex("INSERT INTO jutprinc (\"SzerződésSorszáma\", SZAMFDAT, OSSZEG, KOTOTTE) VALUES (1, ?, 500, 100)",
           {QDate(2024, 5, 1)});
        ex("INSERT INTO Jutalek (\"szerződéssorszáma\", JuKifDat, JuOssz, JuUkKod) VALUES (1, ?, 400, 100)",
           {QDate(2024, 3, 1)});
        db::Connection& c = test::fo();
        // With N the rows are quarters: the first has the 1000 received in February and the 400
        // paid in March, the second the 500 of May. Column 0 is the label, 1 the amount received
        // and 2 the amount paid out.
        db::ResultSet rs =
            db::Procedures::call(c, "D_JutalekBevEsKiad", {"2024.01.01", "2024.12.31", "", "", "", "N"});
        QCOMPARE(rs.recordCount(), 2);
        QCOMPARE(rs.at(0, 0).toString(), QStringLiteral("2024. 1. negyedév"));
        QCOMPARE(rs.at(0, 1).toDouble(), 1000.0);
        QCOMPARE(rs.at(0, 2).toDouble(), 400.0);
        QCOMPARE(rs.at(1, 1).toDouble(), 500.0);
        // With É the whole year is one row, 1000 + 500 = 1500. The agent's name is given in small
        // letters on purpose: it must match whatever the letter case.
        rs = db::Procedures::call(
            c, "D_JutalekBevEsKiad",
            {"2024.01.01", "2024.12.31", "kovács ödön dr.", "Allianz Hungária", "Casco", "É"});
        QCOMPARE(rs.recordCount(), 1);
        QCOMPARE(rs.at(0, 1).toDouble(), 1500.0);
        rs = db::Procedures::call(c, "D_JutalekBevEsKiad",
                                  {"2024.01.01", "2024.12.31", "Nagy Éva", "", "", "É"});
        QCOMPARE(rs.recordCount(), 0);
    }

    // One body per list serves both ways: the report definitions of codes 3, 12, 8 and 11 render the
    // rows the window's fields ask for, and the list files carry the same columns as headings.
    void reportDefinitionsAndListFilesReadTheSameLists() {
        ex("INSERT INTO jutprinc (\"SzerződésSorszáma\", SZAMFDAT, OSSZEG, KOTOTTE) VALUES (1, ?, 1000, 100)",
           {QDate(2023, 4, 1)});
        ex("INSERT INTO Jutalek (\"szerződéssorszáma\", JuKifDat, JuOssz, JuUkKod) VALUES (1, ?, 400, 100)",
           {QDate(2023, 5, 1)});
        // The handler only records the calls. The order of the clicks below therefore fixes the
        // indexes used later: 0 is the holdings list, 1 the clients, 2 the commission summary and
        // 3 the anniversaries.
        QList<Jelentes> jelentesek;
        setJelentesMegnyito([&](int kod, const QVariantMap& p) { jelentesek.append({kod, p}); });
        Allomanylista w;
        w.Text1->setText("2023.01.01");
        w.Text2->setText("2023.12.31");
        w.optJutOsszesites[0]->click();
        w.JutListNyom->click();
        w.cmdUgyfListNyomt->click();
        w.cmdJutalékok->click();
        // The period moves to 2024 for the last click, because a contract begun in 2023 has its
        // first anniversary a year later. The three calls already recorded keep the 2023 period.
        w.Text1->setText("2024.01.01");
        w.Text2->setText("2024.12.31");
        w.cmbEvfordulosLista->click();
        QCOMPARE(jelentesek.size(), 4);

        const QString allomany = reportText(jelentesek[0]);
        for (const char* e : {"Alkuszi állománylista", "Szerződések kezdete: 2023.01.01-2023.12.31", "KTV-1",
                              "Kiss Anna", "Allianz", "Casco", "Üzletkötő: Kovács Ödön", "12 000 Ft"})
            QVERIFY2(allomany.contains(QString::fromUtf8(e)),
                     qPrintable(QString::fromUtf8(e) + " in " + allomany));
        QVERIFY(!allomany.contains("KTV-2"));  // a car dealer's contract
        QVERIFY(!allomany.contains("KTV-3"));  // cancelled
        const QString ugyfel = reportText(jelentesek[1]);
        for (const char* e :
             {"Ügyféllista: alkuszok", "Kiss Anna", "9021", "Győr", "Fő u. 1.", "Üzletkötő: Kovács Ödön"})
            QVERIFY2(ugyfel.contains(QString::fromUtf8(e)),
                     qPrintable(QString::fromUtf8(e) + " in " + ugyfel));
        const QString jutalek = reportText(jelentesek[2]);
        for (const char* e : {"2023", "1 000 Ft", "400 Ft"})
            QVERIFY2(jutalek.contains(QString::fromUtf8(e)),
                     qPrintable(QString::fromUtf8(e) + " in " + jutalek));
        const QString evfordulo = reportText(jelentesek[3]);
        QVERIFY2(evfordulo.contains("KTV-1") &&
                     evfordulo.contains(QStringLiteral("Évfordulós szerződések listája (alkusz)")),
                 qPrintable(evfordulo));

        // the spreadsheet way of the same holdings list: the columns as headings, the same rows
        QStringList megnyitott;
        setListaFajlMegnyito([&](const QString& f) { megnyitott << f; });
        w.Text1->setText("2023.01.01");
        w.Text2->setText("2023.12.31");
        w.chkExcelbe->setChecked(true);
        w.JutListNyom->click();
        QCOMPARE(megnyitott.size(), 1);
        QFile f(megnyitott[0]);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // The list file is in Windows-1250 with records ended by CR LF, so it has to be decoded
        // before accented headings can be compared. Section 0 is the heading line.
        const QString szoveg = QStringDecoder("windows-1250").decode(f.readAll());
        const QString fejlec = szoveg.section(QStringLiteral("\r\n"), 0, 0);
        // The line is split at the tabs so that a heading must match a whole column name, not just
        // a part of a longer one.
        for (const char* e :
             {"Kötvényszám", "Szerződő", "Biztosító", "Módozat", "Üzletkötő", "Kezdet", "ÉvesDíj"})
            QVERIFY2(fejlec.split(QLatin1Char('\t')).contains(QString::fromUtf8(e)), qPrintable(fejlec));
        QVERIFY(szoveg.contains("KTV-1") && !szoveg.contains("KTV-2"));
        // Both handlers refer to lists that are local to this function, so they are taken out
        // before the lists go out of scope.
        setJelentesMegnyito(nullptr);
        setListaFajlMegnyito(nullptr);
    }

    void loadingFromTheSettings() {
        Allomanylista w;
        QCOMPARE(w.Text1->text(), QStringLiteral("1980.01.01"));
        QCOMPARE(w.Text2->text(), legacy::dateText(QDate::currentDate()));
        // The first window is made with the settings of init. They are read while a window is
        // being built, which is why the changed settings further down are tried on a second
        // window.
        QVERIFY(w.RDatra[2]->isHidden());  // setting 1 missing
        QVERIFY(!w.chkExcelbe->isHidden());
        QCOMPARE(w.BiztositoCB->count(), 2);
        // No insurer is chosen at the start. This is the state in which the window leaves the
        // field out of what it hands over, so the list is not filtered.
        QCOMPARE(w.BiztositoCB->currentIndex(), -1);
        QVERIFY(w.ModozatCB->count() > 0);
        QVERIFY(w.ÁllListTul[0]->isEnabled());
        w.RDatra[1]->click();
        QCOMPARE(w.Label1->text(), QStringLiteral("Rögzítés dátuma:"));
        test::setInstallation(1, 1);
        test::setInstallation(4, 0);
        munkamenet().JogSzint = 4;
        Allomanylista v;
        QVERIFY(!v.RDatra[2]->isHidden());
        QVERIFY(v.chkExcelbe->isHidden());
        QVERIFY(!v.ÁllListTul[0]->isEnabled());
        // The brokers' option is locked but still chosen, so the lists keep a definite owner even
        // when the user cannot change it.
        QVERIFY(v.ÁllListTul[0]->isChecked());
    }

    void reportWayHandsTheFields() {
        QList<Jelentes> jelentesek;
        setJelentesMegnyito([&](int kod, const QVariantMap& p) { jelentesek.append({kod, p}); });
        Allomanylista w;
        w.Text1->setText("2023.01.01");
        w.Text2->setText("2023.12.31");
        w.optJutOsszesites[3]->click();
        w.JutListNyom->click();
        w.cmbEvfordulosLista->click();
        w.cmdUgyfListNyomt->click();
        w.chkExcelbe->setChecked(true);
        QStringList megnyitott;
        setListaFajlMegnyito([&](const QString& f) { megnyitott << f; });
        w.cmdJutalékok->click();  // always the report way
        QCOMPARE(jelentesek.size(), 4);
        QCOMPARE(jelentesek[0].kod, 3);
        QCOMPARE(jelentesek[1].kod, 12);
        QCOMPARE(jelentesek[2].kod, 8);
        QCOMPARE(jelentesek[3].kod, 11);
        QCOMPARE(munkamenet().NyomtatasTipus, 0);  // the report layer sets the code it opens
        const QVariantMap& f = jelentesek[0].parameterek;
        // A combo with nothing chosen is missing from the map altogether, while the options and
        // the check box are always there, with 0 for the first option or for not ticked. A report
        // definition can thus tell no choice from a zero.
        QVERIFY(!f.contains("ÜK1"));  // no agent chosen
        QCOMPARE(f.value("ÁllListTul").toInt(), 0);
        QCOMPARE(f.value("Text1").toString(), QStringLiteral("2023.01.01"));
        QCOMPARE(f.value("Text2").toString(), QStringLiteral("2023.12.31"));
        QCOMPARE(f.value("RDatra").toInt(), 0);
        QCOMPARE(f.value("Törölt").toInt(), 0);
        QVERIFY(!f.contains("BiztositoCB") && !f.contains("ModozatCB"));
        QCOMPARE(jelentesek[3].parameterek.value("optJutOsszesites").toInt(), 3);
        w.chkExcelbe->setChecked(false);
        w.BiztositoCB->setCurrentIndex(1);
        // The row is put in by hand in place of a search. Column 2 holds the agent's number, which
        // becomes the field's value, and column 3 the full name, which goes out under the key with
        // the .text ending.
        w.ÜK1->setRows({{"Kovács Ödön", "K1", "100", "Kovács Ödön dr.", "0"}});
        w.ÜK1->setListIndex(0);
        w.Törölt->setChecked(true);
        w.JutListNyom->click();
        const QVariantMap& g = jelentesek.last().parameterek;
        QCOMPARE(g.value("ÜK1").toInt(), 100);
        QCOMPARE(g.value("ÜK1.text").toString(), QStringLiteral("Kovács Ödön dr."));
        // The value handed over is the insurer's ID, not its place in the box: index 1 gives 2.
        QCOMPARE(g.value("BiztositoCB").toInt(), 2);
        QCOMPARE(g.value("BiztositoCB.text").toString(), QStringLiteral("Generali"));
        QCOMPARE(g.value("Törölt").toInt(), 1);
        QVERIFY(megnyitott.isEmpty());
        setJelentesMegnyito(nullptr);
        setListaFajlMegnyito(nullptr);
    }

    void spreadsheetWayWritesAListFile() {
        QList<Jelentes> jelentesek;
        setJelentesMegnyito([&](int kod, const QVariantMap& p) { jelentesek.append({kod, p}); });
        QStringList megnyitott;
        setListaFajlMegnyito([&](const QString& f) { megnyitott << f; });
        // Takes the messages the window would show, so that the test can read the last one and no
        // dialog waits for an answer.
        test::ScriptedPrompter p;
        Allomanylista w;
        w.chkExcelbe->setChecked(true);
        w.Text1->setText("2023.01.01");
        w.Text2->setText("2023.12.31");
        w.JutListNyom->click();
        QCOMPARE(megnyitott.size(), 1);
        QVERIFY(megnyitott[0].contains("KelvoraAdatok") && megnyitott[0].endsWith(".xls"));
        QFile f(megnyitott[0]);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QVERIFY(f.readAll().contains("KTV-1"));
        // The period still says 2023 and the client was recorded in 2024, yet a file is written:
        // with the start date chosen the client list does not use the typed period.
        w.cmdUgyfListNyomt->click();
        QCOMPARE(megnyitott.size(), 2);
        // an empty result writes nothing
        w.Text1->setText("1990.01.01");
        w.Text2->setText("1990.12.31");
        w.cmbEvfordulosLista->click();
        QCOMPARE(p.lastText(), QStringLiteral("Nincs átadandó adat!"));
        QCOMPARE(megnyitott.size(), 2);
        // an empty date ends the action with a message
        w.Text1->clear();
        w.JutListNyom->click();
        QVERIFY(p.lastText().contains(QStringLiteral("Nem jó dátumot adott meg")));
        // None of these clicks fell back to the report way, not even the two that ended in a
        // message.
        QVERIFY(jelentesek.isEmpty());
        setJelentesMegnyito(nullptr);
        setListaFajlMegnyito(nullptr);
    }

    void agentField() {
        Allomanylista w;
        w.ÜK1->setText("ko");
        QTest::keyClick(w.ÜK1->lineEdit(), Qt::Key_Return);
        QCOMPARE(w.ÜK1->listCount(), 0);  // Enter alone does not search
        ctrlEnter(w);
        // The search ignores letter case and matches the beginning of the name, so "ko" finds
        // agents 100 and 101. The first match is filled in, and the selection starts at 2, right
        // behind the typed letters, so further typing replaces the completed part.
        QCOMPARE(w.ÜK1->listCount(), 2);
        QCOMPARE(w.ÜK1->text(), QStringLiteral("Kovács Ödön dr."));
        QCOMPARE(w.ÜK1->value().toInt(), 100);
        QCOMPARE(w.ÜK1->selStart(), 2);
        QCOMPARE(w.mezok().uk1Ertek.toInt(), 100);
        // agents who have left are not offered with setting 4
        munkamenet().Beallitas4 = 1;
        // The text has to be typed again before each search, because the last one left the
        // completed name in the field.
        w.ÜK1->setText("ko");
        ctrlEnter(w);
        QCOMPARE(w.ÜK1->listCount(), 1);
        // car dealers only with the dealers' option
        w.ÁllListTul[1]->click();
        w.ÜK1->setText("a");
        QCOMPARE(w.mezok().allListTul, 1);
        ctrlEnter(w);
        QCOMPARE(w.ÜK1->listText(0, 2).toInt(), 102);
        // an apostrophe is only a letter
        w.ÁllListTul[0]->click();
        w.ÜK1->setText("O'B");
        ctrlEnter(w);
        QCOMPARE(w.ÜK1->value().toInt(), 103);
        // by the old code
        munkamenet().Beallitas1 = 0;
        // The search now goes by the agent's old code, and the code also moves to column 0. The
        // full name stays in column 3, where the window reads it.
        w.ÜK1->setText("K");
        ctrlEnter(w);
        QCOMPARE(w.ÜK1->listText(0, 0), QStringLiteral("K1"));
        QCOMPARE(w.ÜK1->listText(0, 3), QStringLiteral("Kovács Ödön dr."));
    }

    // The session's restriction must be set before the window is built, since the constructor
    // fills and locks the agent field. The holdings list then gets the agent's number as its
    // owner, never the code for all brokers.
    void ownAgentIsFixed() {
        munkamenet().CsakSajatAdat = 100;
        Allomanylista w;
        QCOMPARE(w.ÜK1->value().toInt(), 100);
        QVERIFY(!w.ÜK1->isEnabled());
        QVERIFY(!w.ÁllListTul[1]->isEnabled());
        QCOMPARE(allomanyListaParameterek(w.mezok(), false).value(0).toInt(), 100);
    }
};

}  // namespace tst_listparameters

// The test class is declared in this source file, so the output of moc has to be included here,
// after the class.
QTEST_MAIN(tst_listparameters::TestListParameters)
#include "tst_listparameters.moc"
