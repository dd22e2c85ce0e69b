// The anniversary commission check on both backends: the acquisition and maintenance lists of a
// mode and month against the closings of a period range, and the complaints recorded from them
// (once per contract and range, however often the button is pressed).
#include "commission/checking/anniversary.h"
#include "commission/checking/anniversaryfields.h"
#include "commission/checking/anniversarywindow.h"
#include "commission/checking/contractcheck.h"
#include "commission/checking/historycorrections.h"
#include "commission/checking/historyschema.h"
#include "commissionfixture.h"
#include "common/widgets/amountfield.h"
#include "common/widgets/datefield.h"
#include "common/widgets/grid.h"
#include "db/procedures.h"
#include "fieldtablecheck.h"
#include "scriptedprompter.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace tst_anniversarycheck {

using namespace kelvora;
using namespace kelvora::commission;
using namespace kelvora::commission::checking;
using test::ex;

namespace {

const QDate kD0(2014, 2, 1);  // the first day of the first period, "2014.02"

void contract(int sorszam, const QString& ktv, int modozat, const QDate& kezdet, double edij,
              const QVariant& storno = {}, int evfordHonap = 2) {
    test::Szerzodes s;
    s.sorszam = sorszam;
    s.ktv = ktv;
    s.modozat = modozat;
    s.kezdet = kezdet;
    s.edij = edij;
    s.storno = storno;
    test::addContract(s);
    ex("UPDATE szerzek SET EvforduloDatum = ? WHERE \"Szerződéssorszám\" = ?",
       {QDate(2015, evfordHonap, 10), sorszam});
}

void received(int szerz, double osszeg, int zaras) {
    ex("INSERT INTO jutprinc (\"SzerződésSorszáma\", KTVSZAM, JUTTIPUS, EVESDIJ, JUTALAP, SZAZALEK, OSSZEG, "
       "TERHKEZD, "
       "TERHVEGE, zaras_id) VALUES (?, 'K', 1, 100000, 100000, 20, ?, ?, ?, ?)",
       {szerz, osszeg, QDate(2014, 2, 1), QDate(2015, 1, 31), zaras});
}

AnniversaryFilter filter(int modozat, qint64 a = 14, qint64 b = 16) {
    AnniversaryFilter f;
    f.elsoIdoszak = a;
    f.utolsoIdoszak = b;
    f.honap = 2;
    f.modozat = modozat;
    f.elsoNap = kD0;
    return f;
}

// The rows of a list by contract serial: serial -> {expected, received}.
QMap<int, QPair<double, double>> bySerial(const db::ResultSet& rs) {
    QMap<int, QPair<double, double>> out;
    for (int i = 0; i < rs.recordCount(); ++i)
        out.insert(rs.at(i, QStringLiteral("SzerzID")).toInt(),
                   {rs.at(i, QStringLiteral("Jutalek")).toDouble(),
                    rs.at(i, QStringLiteral("KapottJut")).toDouble()});
    return out;
}

int gridRow(const Racs& g, int szerz) {
    for (int r = 1; r < g.rows(); ++r)
        if (g.textMatrix(r, 6) == QString::number(szerz)) return r;
    return -1;
}

QList<int> gridSerials(const Racs& g) {
    QList<int> out;
    for (int r = 1; r < g.rows(); ++r) out << g.textMatrix(r, 6).toInt();
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace

class TestAnniversaryCheck : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase_data() { test::addBackendRows(); }
    void initTestCase() {
        test::registerCommissionTestModules();
        registerCommissionHistorySchema();
        registerContractCheckSchema();
        registerAnniversarySchema();
    }
    void init() {
        test::freshCommissionSession();
        test::addInsurer(5, "Allianz");
        test::addInsurer(6, "Generali");  // no modes: not offered
        test::addMode(20, "Casco 90", 20.0, 5.0, 6);
        test::addMode(21, "Casco 85", 20.0, 5.0, 7);
        test::addMode(22, "Casco", 20.0, 5.0, 1);
        test::addMode(23, "Lakás", 20.0, 5.0, QVariant());
        ex("UPDATE Modozat SET MODBIZT = 5");
        // Sixteen closing periods, 2013.01 (1) to 2014.04 (16).
        for (int i = 1; i <= 16; ++i)
            ex("INSERT INTO D_Zaras_idoszakok (Zaras_ID, IdoszakNev) VALUES (?, ?)",
               {i, QStringLiteral("%1.%2 zárás")
                       .arg(i <= 12 ? 2013 : 2014)
                       .arg((i - 1) % 12 + 1, 2, 10, QLatin1Char('0'))});
    }

    void periodHelpers() {
        QCOMPARE(lastPeriodPosition(5), 0);
        QCOMPARE(lastPeriodPosition(11), 0);
        QCOMPARE(lastPeriodPosition(12), 1);
        QCOMPARE(lastPeriodPosition(15), 4);
        QCOMPARE(periodFirstDay(QStringLiteral("2014.02 zárás")), kD0);
        QVERIFY(!periodFirstDay(QStringLiteral("február")).isValid());
        QCOMPARE(baseKindFactor(6), 0.9);
        QCOMPARE(baseKindFactor(7), 0.85);
        QCOMPARE(baseKindFactor(1), 1.0);
        QCOMPARE(baseKindFactor(QVariant()), 1.0);
    }

    void expectedAcquisitionByBaseKind_data() {
        QTest::addColumn<int>("modozat");
        QTest::addColumn<double>("expected");
        QTest::newRow("90 %") << 20 << 18000.0;
        QTest::newRow("85 %") << 21 << 17000.0;
        QTest::newRow("whole") << 22 << 20000.0;
        QTest::newRow("empty kind") << 23 << 20000.0;
    }
    void expectedAcquisitionByBaseKind() {
        QFETCH(int, modozat);
        QFETCH(double, expected);
        contract(1, "KTV-1", modozat, QDate(2014, 2, 10), 100000);
        const auto rows = bySerial(acquisitionCheck(test::fo(), filter(modozat)));
        QCOMPARE(rows.value(1), qMakePair(expected, 0.0));
    }

    void firstYearBaseOfACancelledContract() {
        contract(1, "KTV-1", 22, QDate(2014, 1, 15), 100000, QDate(2014, 7, 15));  // six months
        contract(2, "KTV-2", 22, QDate(2014, 1, 15), 100000, QDate(2015, 3, 1));   // after the first year
        const db::ResultSet rs = acquisitionCheck(test::fo(), filter(22));
        QCOMPARE(rs.recordCount(), 2);
        for (int i = 0; i < 2; ++i) {
            const int s = rs.at(i, QStringLiteral("SzerzID")).toInt();
            QCOMPARE(rs.at(i, QStringLiteral("edij")).toDouble(), s == 1 ? 50000.0 : 100000.0);
            QCOMPARE(rs.at(i, QStringLiteral("Jutalek")).toDouble(), s == 1 ? 10000.0 : 20000.0);
        }
    }

    void differenceOverTenIsListed() {
        const QList<double> kapott{19990, 20010, 19989.5, 20011};
        for (int i = 0; i < kapott.size(); ++i) {
            contract(i + 1, QStringLiteral("KTV-%1").arg(i + 1), 22, QDate(2014, 2, 10), 100000);
            received(i + 1, kapott[i], 15);
        }
        contract(9, "KTV-9", 22, QDate(2014, 2, 10), 100000);
        received(9, 20000, 3);                                  // booked outside the range: not counted
        contract(10, "KTV-10", 22, QDate(2013, 8, 1), 100000);  // started too early
        contract(11, "KTV-11", 22, QDate(2014, 3, 1), 100000);  // started too late
        contract(12, "KTV-12", 22, QDate(2014, 2, 10), 100000, {}, 3);  // another anniversary month
        const auto rows = bySerial(acquisitionCheck(test::fo(), filter(22)));
        QCOMPARE(rows.keys(), (QList<int>{3, 4, 9}));
        QCOMPARE(rows.value(3), qMakePair(20000.0, 19989.5));
        QCOMPARE(rows.value(9), qMakePair(20000.0, 0.0));
        // A last period older than the first counts nothing received.
        QCOMPARE(bySerial(acquisitionCheck(test::fo(), filter(22, 14, 2))).size(), 5);
        QVERIFY(acquisitionCheck(test::fo(), filter(-1)).recordCount() == 0);
    }

    void maintenanceList() {
        contract(1, "KTV-1", 20, QDate(2012, 5, 1), 100000);                     // running: 5000 expected
        contract(2, "KTV-2", 20, QDate(2012, 5, 1), 100000, QDate(2014, 1, 1));  // cancelled before D0
        contract(3, "KTV-3", 20, QDate(2012, 5, 1), 100000, QDate(2014, 6, 1));  // cancelled after D0
        contract(4, "KTV-4", 20, QDate(2014, 2, 1), 100000);                     // not started before D0
        contract(5, "KTV-5", 20, QDate(2012, 5, 1), 100000);
        received(5, 4990, 14);
        const db::ResultSet rs = maintenanceCheck(test::fo(), filter(20));
        const auto rows = bySerial(rs);
        QCOMPARE(rows.keys(), (QList<int>{1, 3}));
        QCOMPARE(rows.value(1), qMakePair(5000.0, 0.0));  // no base-kind factor in maintenance
        QCOMPARE(rs.at(0, QStringLiteral("MODFENPRI")).toDouble(), 5.0);
    }

    // The window is built from its field table: every field made, named and tagged inside the
    // window, the two closing periods as elements 1 and 2 of cmbZarasID, the premium's fields in
    // their frame, and Tab going through the fields in the table's order.
    void windowBuiltFromItsFieldTable() {
        const QStringList table = test::fieldTableCheck(anniversaryWindowFields());
        QVERIFY2(table.isEmpty(), qPrintable(table.join(QLatin1Char('\n'))));
        JutEllTavrin w;
        const QStringList window = test::windowFieldProblems(&w, w.mezok());
        QVERIFY2(window.isEmpty(), qPrintable(window.join(QLatin1Char('\n'))));
        QCOMPARE(test::inFocusOrder(&w, test::controlsInTableOrder(w.mezok())),
                 test::controlsInTableOrder(w.mezok()));
        QCOMPARE(w.cmbZarasID2->objectName(), QStringLiteral("cmbZarasID"));
        QCOMPARE(w.cmbZarasID2->property("index").toInt(), 2);
        QCOMPARE(w.cmbEvfordulo->count(), 12);
        QCOMPARE(w.txtEvesDijErv->text(), QStringLiteral("1980.01.01"));
        for (QWidget* c : {static_cast<QWidget*>(w.ÉvesDíj), static_cast<QWidget*>(w.txtEvesDijErv),
                           static_cast<QWidget*>(w.cmbEvesDij)})
            QVERIFY2(w.Frame5->isAncestorOf(c), qPrintable(c->objectName()));
        QVERIFY(w.fraReklamacio->isAncestorOf(w.grdReklamacio));
    }

    void complaintsOncePerContractAndRange() {
        contract(1, "KTV-A", 22, QDate(2014, 1, 15), 100000);  // in both lists
        contract(2, "KTV-D", 22, QDate(2014, 2, 10), 100000);  // one policy number on two contracts
        contract(3, "KTV-D", 22, QDate(2014, 2, 12), 100000);
        test::ScriptedPrompter prompter;
        JutEllTavrin w;
        QCOMPARE(w.cmbBiztosito->count(), 1);
        QCOMPARE(w.cmbBiztosito->currentIndex(), -1);
        QCOMPARE(w.cmbZarasID1->count(), 16);
        QCOMPARE(w.cmbZarasID1->currentText(), QStringLiteral("2014.04 zárás"));
        QVERIFY(w.fraReklamacio->isHidden());

        w.cmbEvfordulo->setCurrentIndex(1);  // február
        w.cmbBiztosito->setCurrentIndex(0);
        QCOMPARE(w.cmbModozat->count(), 4);
        w.cmbModozat->setCurrentIndex(w.cmbModozat->findData(22));
        w.cmbZarasID1->setCurrentIndex(15);
        QCOMPARE(w.cmbZarasID2->currentIndex(), 4);
        w.cmbZarasID1->setCurrentIndex(2);  // 2014.02
        QCOMPARE(w.cmbZarasID2->currentIndex(), 0);
        w.cmdSzures->click();
        QCOMPARE(gridSerials(*w.grdKotesiJutalek), (QList<int>{1, 2, 3}));
        QCOMPARE(gridSerials(*w.grdFenntJutalek), (QList<int>{1}));
        QCOMPARE(w.grdKotesiJutalek->colWidth(6), 0);

        // Text1 naming neither current row: nothing recorded, nothing said.
        w.Text1->setText(QStringLiteral("MÁS"));
        w.cmdRosszJut->click();
        QCOMPARE(test::count("D_JutReklamacio"), 0);
        QVERIFY(prompter.requests().isEmpty());

        // The same policy in the current rows of both lists: the acquisition row, once however often.
        w.grdKotesiJutalek->setRow(gridRow(*w.grdKotesiJutalek, 1));
        w.grdFenntJutalek->setRow(gridRow(*w.grdFenntJutalek, 1));
        w.grdKotesiJutalek_DblClick();
        QCOMPARE(w.Text1->text(), QStringLiteral("KTV-A"));
        for (int i = 0; i < 3; ++i) w.cmdRosszJut->click();
        QCOMPARE(prompter.lastText(), QStringLiteral("A tételt rögzítettem."));
        w.grdKotesiJutalek->setRow(gridRow(*w.grdKotesiJutalek, 2));
        w.cmdRosszJut->click();  // from the maintenance list: the same contract and range
        QCOMPARE(test::count("D_JutReklamacio"), 1);
        QCOMPARE(test::count("D_JutReklamacio",
                             "SzerzID = 1 AND IdoszakKezd = 14 AND IdoszakVege = 16 AND "
                             "VartJutSz = 20 AND SzamoltJut = 20000 AND KapottJut = 0 AND "
                             "Statusz = 0 AND Felhasznalo = 7"),
                 1);
        // A second workstation's recording of the same item adds nothing either.
        Complaint c;
        c.szerzodes = 1;
        c.ktvszam = QStringLiteral("KTV-A");
        c.elsoIdoszak = 14;
        c.utolsoIdoszak = 16;
        QVERIFY(!recordComplaint(test::fo(), c, 8));
        QCOMPARE(test::count("D_JutReklamacio"), 1);

        // One of two contracts with the same policy number.
        w.grdKotesiJutalek->setRow(gridRow(*w.grdKotesiJutalek, 3));
        w.grdKotesiJutalek_DblClick();
        QCOMPARE(w.Text1->text(), QStringLiteral("KTV-D"));
        w.cmdRosszJut->click();
        QCOMPARE(test::count("D_JutReklamacio", "Ktvszam = 'KTV-D'"), 1);
        QCOMPARE(test::count("D_JutReklamacio", "SzerzID = 3"), 1);

        // Filtered again: the complained contracts leave the acquisition list only.
        w.cmdSzures->click();
        QCOMPARE(gridSerials(*w.grdKotesiJutalek), (QList<int>{2}));
        QCOMPARE(gridSerials(*w.grdFenntJutalek), (QList<int>{1}));
        // The other contract of the policy number gets its own complaint, with the periods chosen now.
        w.grdKotesiJutalek->setRow(1);
        w.grdKotesiJutalek_DblClick();
        w.cmbZarasID2->setCurrentIndex(1);
        w.cmdRosszJut->click();
        QCOMPARE(test::count("D_JutReklamacio", "SzerzID = 2 AND IdoszakVege = 15"), 1);
        QCOMPARE(test::count("D_JutReklamacio"), 3);

        // The complaint view: newest first, with the period names.
        w.cmbValtas->click();
        QVERIFY(w.fraJutEll->isHidden());
        QVERIFY(!w.fraReklamacio->isHidden());
        QCOMPARE(w.cmbValtas->text(), QStringLiteral("Jutalék ellenőrzés"));
        Racs& g = *w.grdReklamacio;
        QCOMPARE(g.rows(), 4);
        QCOMPARE(g.textMatrix(1, 7), QStringLiteral("2"));
        QCOMPARE(g.textMatrix(1, 1), QStringLiteral("2014.02 zárás"));
        QCOMPARE(g.textMatrix(1, 2), QStringLiteral("2014.03 zárás"));
        QCOMPARE(g.textMatrix(1, 9), QStringLiteral("20000"));  // missing commission
        QCOMPARE(g.textMatrix(3, 7), QStringLiteral("1"));
        QCOMPARE(g.colWidth(7), 0);
        // the complaint list report prints the same complaints
        const db::ResultSet lista = db::Procedures::call(test::fo(), QStringLiteral("D_JutReklamacio_SP"));
        QCOMPARE(lista.recordCount(), 3);
        QCOMPARE(lista.at(0, "IdoszakKezd").toString(), QStringLiteral("2014.02 zárás"));
        w.cmbValtas->click();
        QVERIFY(!w.fraJutEll->isHidden());
        QCOMPARE(w.cmbValtas->text(), QStringLiteral("Reklamált jutalékok"));
        QCOMPARE(gridSerials(*w.grdKotesiJutalek), (QList<int>{2}));  // the lists kept their rows
    }

    void annualPremiumsOfTheChosenContract() {
        contract(1, "KTV-A", 22, QDate(2014, 2, 5), 100000);
        contract(2, "KTV-D", 22, QDate(2014, 2, 10), 100000);
        contract(3, "KTV-D", 22, QDate(2014, 2, 12), 100000);
        test::ScriptedPrompter prompter;
        JutEllTavrin w;
        w.cmbEvfordulo->setCurrentIndex(1);
        w.cmbBiztosito->setCurrentIndex(0);
        w.cmbModozat->setCurrentIndex(w.cmbModozat->findData(22));
        w.cmbZarasID1->setCurrentIndex(2);
        w.cmdSzures->click();
        QCOMPARE(gridSerials(*w.grdKotesiJutalek), (QList<int>{1, 2, 3}));

        // The premium goes to the contract of the row, not to the first one with its policy number.
        w.grdKotesiJutalek->setRow(gridRow(*w.grdKotesiJutalek, 3));
        w.grdKotesiJutalek_DblClick();
        QCOMPARE(w.txtEvesDijErv->text(),
                 QDate::currentDate().addMonths(12).toString(QStringLiteral("yyyy.MM.dd")));
        QCOMPARE(w.grdEvesDijak->rows(), 1);
        w.ÉvesDíj->setText(QStringLiteral("120000"));
        w.txtEvesDijErv->setText(QStringLiteral("2015.02.12"));
        w.cmbEvesDij->click();
        w.ÉvesDíj->setText(QStringLiteral("130000"));
        w.txtEvesDijErv->setText(QStringLiteral("2016.02.12"));
        w.cmbEvesDij->click();
        QCOMPARE(test::count("SzerzodesEvesdij", "SzerzID = 3"), 2);
        QVERIFY(prompter.requests().isEmpty());

        // A typed policy number of several contracts is not guessed at; one of a single contract is.
        w.grdKotesiJutalek->setRow(gridRow(*w.grdKotesiJutalek, 1));
        w.grdKotesiJutalek_DblClick();
        w.Text1->setText(QStringLiteral("KTV-D"));
        w.cmbEvesDij->click();
        QCOMPARE(prompter.lastText(), severalContractsMessage());
        QCOMPARE(test::count("SzerzodesEvesdij"), 2);
        w.Text1->setText(QStringLiteral("KTV-A"));
        w.cmbEvesDij->click();
        QCOMPARE(test::count("SzerzodesEvesdij", "SzerzID = 1"), 1);
        w.ÉvesDíj->setText(QStringLiteral("0"));
        w.cmbEvesDij->click();
        QCOMPARE(prompter.lastText(), premiumRequiredMessage());
        QCOMPARE(test::count("SzerzodesEvesdij"), 3);

        // The history of the clicked row, each record up to the next one's first day.
        w.grdKotesiJutalek->setRow(gridRow(*w.grdKotesiJutalek, 3));
        w.grdKotesiJutalek_Click();
        Racs& h = *w.grdEvesDijak;
        QCOMPARE(h.rows(), 3);
        QCOMPARE(h.colWidth(0), 0);
        QCOMPARE(h.textMatrix(1, 1), QStringLiteral("2015.02.12"));
        QCOMPARE(h.textMatrix(1, 2), QStringLiteral("2016.02.12"));
        QCOMPARE(h.textMatrix(2, 2), QString());
        QCOMPARE(h.textMatrix(2, 3), QStringLiteral("130000"));

        // Delete asks first; No keeps the record.
        h.setRow(1);
        prompter.answer(Answer::No);
        w.grdEvesDijak_KeyDown(46);
        QCOMPARE(prompter.lastText(), QStringLiteral("Kitöröljem a kijelölt sort?"));
        QCOMPARE(test::count("SzerzodesEvesdij", "SzerzID = 3"), 2);
        prompter.answer(Answer::Yes);
        w.grdEvesDijak_KeyDown(46);
        QCOMPARE(test::count("SzerzodesEvesdij", "SzerzID = 3"), 1);
        QCOMPARE(h.rows(), 2);
        QCOMPARE(h.textMatrix(1, 1), QStringLiteral("2016.02.12"));
    }

    void itemisedReceivedOfARow() {
        contract(1, "KTV-1", 22, QDate(2014, 2, 10), 100000);
        received(1, 5000, 14);
        received(1, 4000, 14);
        received(1, 3000, 16);
        received(1, 900, 2);  // outside the range
        const db::ResultSet rs = itemisedReceived(test::fo(), 1, 14, 16);
        QCOMPARE(rs.recordCount(), 2);
        QCOMPARE(rs.at(0, QStringLiteral("osszeg")).toDouble(), 9000.0);
        QCOMPARE(rs.at(0, QStringLiteral("IdoszakNev")).toString(), QStringLiteral("2014.02 zárás"));
        QCOMPARE(rs.at(1, QStringLiteral("osszeg")).toDouble(), 3000.0);
    }
};

}  // namespace tst_anniversarycheck

QTEST_MAIN(tst_anniversarycheck::TestAnniversaryCheck)
#include "tst_anniversarycheck.moc"
