// The loaded-item lists on both backends: the summary per insurer, agent and load date with its
// unidentified part; the detail items beside the base, rate and amount their contract gives (whole
// 30-day months, the vehicle line's premium, the mode's rate by type) and the red differences in
// the window's grid; the comparison, error and duplicate lists; the candidate search and the
// policy-number rewrite.
#include "commission/import/candidatesearch.h"
#include "commission/import/itemlistpanel.h"
#include "commission/import/itemlists.h"
#include "commission/import/rowtablepanel.h"
#include "commission/import/statementwindow.h"
#include "common/rules/listexport.h"
#include "common/widgets/grid.h"
#include "common/widgets/gridfill.h"
#include "common/widgets/gridparts.h"
#include "db/rowcursor.h"
#include "partsread.h"
#include "scriptedprompter.h"
#include "statementfixture.h"
#include "windowwaits.h"

#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStringDecoder>
#include <QTableWidget>
#include <QTest>

namespace tst_itemlists {

using namespace kelvora;
using namespace kelvora::commission::import;
using test::ScriptedPrompter;

namespace {

const QDate kLoad(2014, 8, 5);

QString num(const QVariant& v) {
    return v.isNull() ? QStringLiteral("NULL") : QString::number(v.toDouble(), 'g', 12);
}

void item(db::Connection& c, const QString& policy, const QString& from, const QString& to,
          const QString& type, double base, double rate, double amount,
          const QString& agent = QStringLiteral("UK1"),
          const QVariant& state = QVariant(QMetaType::fromType<int>()), const QString& plate = QString()) {
    c.execute(
        QStringLiteral("INSERT INTO D_BiztJutalek (ktvszam, fobiztkod, ugnev, jutalap, jutszazal, jutosszeg, "
                       "ervtol, ervig, uzletkotokod, juttipus, betoltes, rendszam, modozat, betoltve) "
                       "VALUES (?, 'GEN', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 'Casco', ?)"),
        {policy, QStringLiteral("Kovács Ágnes"), base, rate, amount, QDate::fromString(from, Qt::ISODate),
         QDate::fromString(to, Qt::ISODate), agent, type, kLoad, plate, state});
}

void contract(db::Connection& c, int id, const QString& policy, int fleet, double premium,
              const QString& plate = QString()) {
    c.execute(
        QStringLiteral("INSERT INTO szerzek (\"Szerződéssorszám\", KTVSZAM, AJSZAM, flotta, EDIJ, MODOZAT, "
                       "BIZTOSIT, SZERZODO, RENDSZAM, KEZDET) VALUES (?, ?, ?, ?, ?, 901, 902, 903, ?, ?)"),
        {id, policy, QStringLiteral("AJ-%1").arg(id), fleet, premium, plate, QDate(2013, 1, 1)});
}

// Contracts and modes of the fixture: K1 a contract (premium 36000, mode 20 % / 10 %), FL a fleet
// contract with the vehicle line V1 (premium 12000), D1 both a contract and a vehicle line.
void seed(db::Connection& c) {
    c.execute(QStringLiteral("UPDATE \"főbiztosító\" SET FloppyLista = 1, \"BiztosítóNeve\" = ? WHERE "
                             "\"RövidNév\" = 'GEN'"),
              {QStringLiteral("Generali Biztosító")});
    c.execute(
        QStringLiteral("INSERT INTO Modozat (ModKod, ModNeve, MODJUTKPRI, MODFENPRI) VALUES (901, 'Casco', "
                       "20, 10)"));
    c.execute(
        QStringLiteral("INSERT INTO Biztosit (BiztKod, BiztNeve, \"Főbiztosító\") VALUES (902, "
                       "'Generali Zrt.', 'GEN')"));
    c.execute(QStringLiteral("INSERT INTO Ugyfel (UGKOD, UGNEV) VALUES (903, 'Kovács Ágnes')"));
    contract(c, 1, QStringLiteral("K1"), 0, 36000, QStringLiteral("ABC123"));
    contract(c, 2, QStringLiteral("FL"), 1, 99999);
    contract(c, 3, QStringLiteral("D1"), 0, 1000);
    c.execute(
        QStringLiteral("INSERT INTO d_gepj_szerz (id, szerz, edij, b_ktvszam) VALUES (1, 2, 12000, 'V1'), "
                       "(2, 2, 500, 'D1')"));
}

QStringList detail(db::Connection& c, bool onlyUnidentified = false,
                   const QString& agent = QStringLiteral("UK1")) {
    const auto rs = detailRows(c, QStringLiteral("Generali Biztosító"), agent, kLoad, onlyUnidentified);
    QStringList out;
    for (int i = 0; i < rs.recordCount(); ++i)
        out << QStringList{rs.at(i, QStringLiteral("ktvszam")).toString(),
                           rs.at(i, QStringLiteral("ervtol")).toDate().toString(Qt::ISODate),
                           num(rs.at(i, QStringLiteral("JutAlapKalk"))),
                           num(rs.at(i, QStringLiteral("JutSzazalKalk"))),
                           num(rs.at(i, QStringLiteral("JutOsszegKalk"))),
                           rs.at(i, QStringLiteral("ttt")).toString()}
                   .join(QLatin1Char('|'));
    return out;
}

QString fileText(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    QStringDecoder dec("windows-1250");
    return dec.decode(f.readAll());
}

}  // namespace

class TstItemLists : public QObject {
    Q_OBJECT

    QStringList opened_;

  private Q_SLOTS:
    void initTestCase_data() { test::addBackendRows(); }
    void initTestCase() {
        test::freshDataFolder();
        test::registerStatementModules();
        RacsSzinekBeallit();
        setListaFajlMegnyito([this](const QString& p) { opened_ << p; });
    }
    void cleanupTestCase() { setListaFajlMegnyito(nullptr); }
    void init() {
        opened_.clear();
        seed(test::statementSession());
    }

    void detailCalculatesBaseRateAndAmount() {
        db::Connection& c = munkamenet().fo();
        item(c, QStringLiteral("K1"), QStringLiteral("2013-01-01"), QStringLiteral("2013-12-31"),
             QStringLiteral("1"), 36000, 20, 7200);  // 364 days: 12 months, the whole premium
        item(c, QStringLiteral("K1"), QStringLiteral("2013-01-15"), QStringLiteral("2013-02-15"),
             QStringLiteral("2"), 3010, 10, 306);  // 31 days: one month, the maintenance rate
        item(c, QStringLiteral("K1"), QStringLiteral("2013-03-01"), QStringLiteral("2013-04-15"),
             QStringLiteral("2"), 6010.01, 10, 600);  // 45 days: two months
        item(c, QStringLiteral("K1"), QStringLiteral("2013-05-01"), QStringLiteral("2013-05-15"),
             QStringLiteral("2"), 0, 10, 0);  // 14 days: none
        item(c, QStringLiteral("V1"), QStringLiteral("2013-01-01"), QStringLiteral("2013-12-31"),
             QStringLiteral("1"), 12000, 20, 2400);  // the vehicle line's premium, no rate
        item(c, QStringLiteral("X9"), QStringLiteral("2013-01-01"), QStringLiteral("2013-12-31"),
             QStringLiteral("1"), 100, 20, 20);  // unidentified
        QCOMPARE(detail(c),
                 (QStringList{"K1|2013-01-01|36000|20|7200|K1", "K1|2013-01-15|3000|10|300|K1",
                              "K1|2013-03-01|6000|10|600|K1", "K1|2013-05-01|0|10|0|K1",
                              "V1|2013-01-01|12000|NULL|NULL|V1", "X9|2013-01-01|NULL|NULL|NULL|"}));
        QCOMPARE(detail(c, true), QStringList{"X9|2013-01-01|NULL|NULL|NULL|"});
        // A null load date or another agent matches nothing.
        QCOMPARE(detailRows(c, QStringLiteral("Generali Biztosító"), QStringLiteral("UK1"), QVariant(), false)
                     .recordCount(),
                 0);
        QCOMPARE(detail(c, false, QStringLiteral("UK9")), QStringList());
    }

    void summaryGroupsAndCountsTheUnidentified() {
        db::Connection& c = munkamenet().fo();
        item(c, QStringLiteral("K1"), QStringLiteral("2013-01-01"), QStringLiteral("2013-12-31"),
             QStringLiteral("1"), 36000, 20, 7200);
        item(c, QStringLiteral("X9"), QStringLiteral("2013-01-01"), QStringLiteral("2013-12-31"),
             QStringLiteral("1"), 100, 20, 20);
        item(c, QStringLiteral("K1"), QStringLiteral("2014-01-01"), QStringLiteral("2014-06-30"),
             QStringLiteral("1"), 0, 20, 0);  // amount 0: in no summary row
        item(c, QStringLiteral("V1"), QStringLiteral("2013-01-01"), QStringLiteral("2013-12-31"),
             QStringLiteral("1"), 1, 1, 5, QStringLiteral("UK2"), 3);  // posted
        item(c, QStringLiteral("Q1"), QStringLiteral("2013-01-01"), QStringLiteral("2013-12-31"),
             QStringLiteral("1"), 1, 1, 7, QStringLiteral("UK3"));
        c.execute(QStringLiteral("UPDATE D_BiztJutalek SET fobiztkod = 'NOPE' WHERE ktvszam = 'Q1'"));
        auto rows = [&](bool current) {
            const auto rs = summaryRows(c, current);
            QStringList out;
            for (int i = 0; i < rs.recordCount(); ++i)
                out << QStringList{rs.at(i, QStringLiteral("biztosítóneve")).toString(),
                                   rs.at(i, QStringLiteral("uzletkotokod")).toString(),
                                   rs.at(i, QStringLiteral("betoltes")).toDate().toString(Qt::ISODate),
                                   num(rs.at(i, QStringLiteral("osszeg"))),
                                   num(rs.at(i, QStringLiteral("osszeg1"))),
                                   num(rs.at(i, QStringLiteral("szam")))}
                           .join(QLatin1Char('|'));
            return out;
        };
        QCOMPARE(rows(false), (QStringList{"Generali Biztosító|UK1|2014-08-05|7220|20|2",
                                           "Generali Biztosító|UK2|2014-08-05|5|0|1"}));
        QCOMPARE(rows(true), QStringList{"Generali Biztosító|UK1|2014-08-05|7220|20|2"});
        // The zero item is still in its group's detail list.
        QCOMPARE(detail(c).size(), 3);
    }

    void windowGridsShowDifferencesInRed() {
        db::Connection& c = munkamenet().fo();
        item(c, QStringLiteral("K1"), QStringLiteral("2013-01-15"), QStringLiteral("2013-02-15"),
             QStringLiteral("2"), 3010, 10, 305);  // base 10 off, amount 5 off: neither red
        item(c, QStringLiteral("K1"), QStringLiteral("2013-03-01"), QStringLiteral("2013-04-15"),
             QStringLiteral("2"), 6010.01, 11,
             606);  // base 10.01 off, any rate difference, amount 6 off: all red
        item(c, QStringLiteral("X9"), QStringLiteral("2013-01-01"), QStringLiteral("2013-12-31"),
             QStringLiteral("1"), 100, 20, 20);  // no calculated values: never red
        StatementWindow w(StatementWindow::Kind::Check);
        Racs& summary = *w.lists->FGData[0];
        Racs& grid = *w.lists->FGData[1];
        QCOMPARE(summary.rows(), 2);
        QCOMPARE(summary.textMatrix(1, 0), QStringLiteral("Generali Biztosító"));
        QCOMPARE(grid.rows(), 4);
        const QColor red(255, 0, 0);
        const QList<QList<bool>> expected{{false, false, false}, {true, true, true}, {false, false, false}};
        for (int r = 1; r <= 3; ++r)
            for (int k = 0; k < 3; ++k) QCOMPARE(grid.cellForeColor(r, 5 + k) == red, expected[r - 1][k]);
        // Row colours: identified maintenance items in slate, the unidentified type-1 item in red.
        QCOMPARE(grid.cellBackColor(1, 0), QColor(0xBD, 0xE1, 0xF3));
        QCOMPARE(grid.cellBackColor(2, 0), QColor(0x99, 0xB5, 0xC3));
        QCOMPARE(grid.cellBackColor(3, 0), QColor(0xFF, 0xC0, 0xC0));
        // The filter leaves the unidentified item; a click puts its policy number into Text1.
        w.lists->chkBeazon->click();
        QCOMPARE(grid.rows(), 2);
        QCOMPARE(grid.textMatrix(1, 0), QStringLiteral("X9"));
        grid.setRow(1);
        w.lists->FGData_Click();
        QCOMPARE(w.Text1->text(), QStringLiteral("X9"));
    }

    // A detail list longer than a screen comes in parts in the shown window: its first screen at
    // once, the rest once it is painted; then the grid (texts, colours, red differences, the
    // mode's alignment) and the list behind it are those of the list filled at once; the row
    // table made while the rest is still to come holds every item.
    void theDetailListInParts() {
        db::Connection& c = munkamenet().fo();
        const int count = 150;
        for (int i = 0; i < count; ++i) {
            const QString from = QDate(2013, 1, 1).addDays(i).toString(Qt::ISODate);
            const QString to = QDate(2013, 1, 1).addDays(i + 45).toString(Qt::ISODate);
            if (i % 10 == 0)  // the contract's items, some with their differences in red
                item(c, QStringLiteral("K1"), from, to, QStringLiteral("2"), 3000 + i, 10, 300 + i % 3);
            else
                item(c, QStringLiteral("P%1").arg(i, 4, 10, QLatin1Char('0')), from, to,
                     QStringLiteral("%1").arg(1 + i % 2), 1000 + i, 10, 100);
        }
        StatementWindow w(StatementWindow::Kind::Check);
        w.show();
        QVERIFY(test::waitExposed(&w));
        Racs& grid = *w.lists->FGData[1];
        db::ResultSet all =
            detailRows(c, QStringLiteral("Generali Biztosító"), QStringLiteral("UK1"), kLoad, false);
        QCOMPARE(all.recordCount(), count);
        Racs once;
        once.setCols(10);
        once.setRows(1);
        RacsToltesRekordbol(14, once, all,
                            {"ktvszam", "ugnev", "jutalap", "jutszazal", "jutosszeg", "JutAlapKalk",
                             "JutSzazalKalk", "JutOsszegKalk", "rendszam", "DBmod"});

        w.lists->JutTetelekReszletes();
        QCOMPARE(grid.rows(), 1 + kRacsElsoKepernyo);
        QTRY_COMPARE(grid.rows(), 1 + count);
        int red = 0;
        for (int r = 1; r <= count; ++r) {
            for (int k = 0; k < 10; ++k) {
                QCOMPARE(grid.textMatrix(r, k), once.textMatrix(r, k));
                QCOMPARE(grid.cellBackColor(r, k), once.cellBackColor(r, k));
                QCOMPARE(grid.cellForeColor(r, k), once.cellForeColor(r, k));
            }
            QCOMPARE(grid.cellAlignment(r, 9), Qt::AlignLeft | Qt::AlignVCenter);
            if (grid.cellForeColor(r, 5) == QColor(255, 0, 0)) ++red;
        }
        QVERIFY(red > 0);
        QCOMPARE(w.lists->ReszletesRekordhalmaz.rows(), all.rows());

        w.rowTable->fill(all);
        const int wholeTable = w.rowTable->SorTablaSorSzam;
        w.lists->JutTetelekReszletes();
        QCOMPARE(grid.rows(), 1 + kRacsElsoKepernyo);
        w.rowTable->cmdSorTablaTolt->click();
        QCOMPARE(w.rowTable->SorTablaSorSzam, wholeTable);
        QCOMPARE(grid.rows(), 1 + count);
    }

    // Read a part at a time, the detail list has the rows, sums and order of the list read at once:
    // items of one policy, period start and client that differ in their rate (listed apart) or not
    // at all (summed), names in Hungarian order and none, no period start, a policy on two
    // contracts of one premium (summed twice) and on a contract and a vehicle line, and beside
    // them another agent's, no agent's and another insurer's items. Lone items besides: a policy
    // on contracts of two premiums (listed apart), on two contracts whose modes give one rate
    // (summed twice) beside a third of another rate, on two vehicle lines of one premium of a
    // contract outside a fleet (summed twice, unidentified), no policy number, no base. The
    // insurer's name may have two short names, whose items the list shows together. A null load
    // date matches none.
    void theDetailListInPartsHasTheRowsOfTheListAtOnce_data() {
        QTest::addColumn<QVariant>("agent");
        QTest::addColumn<bool>("onlyUnidentified");
        QTest::addColumn<bool>("twoShortNames");
        QTest::addRow("an agent's items") << QVariant(QStringLiteral("UK1")) << false << false;
        QTest::addRow("the unidentified ones") << QVariant(QStringLiteral("UK1")) << true << false;
        QTest::addRow("no agent") << QVariant() << false << false;
        QTest::addRow("two short names of one insurer") << QVariant(QStringLiteral("UK1")) << false << true;
    }
    void theDetailListInPartsHasTheRowsOfTheListAtOnce() {
        QFETCH(QVariant, agent);
        QFETCH(bool, onlyUnidentified);
        QFETCH(bool, twoShortNames);
        db::Connection& c = munkamenet().fo();
        contract(c, 4, QStringLiteral("K2"), 0, 5000);
        contract(c, 5, QStringLiteral("K2"), 0, 5000);
        const QString other =
            c.scalar(
                 QStringLiteral("SELECT MIN(\"RövidNév\") FROM \"főbiztosító\" WHERE \"RövidNév\" <> 'GEN'"))
                .toString();
        QVERIFY(!other.isEmpty());
        if (twoShortNames)
            c.execute(
                QStringLiteral("UPDATE \"főbiztosító\" SET \"BiztosítóNeve\" = ? WHERE \"RövidNév\" = ?"),
                {QStringLiteral("Generali Biztosító"), other});
        const QStringList policies = {"K1", "K2", "D1", "V1", "X9", "A0"};
        const QStringList names = {"Kovács Ágnes", "Kovacs Agnes", "Ábel Éva", "Zord Zoltán"};
        for (int i = 0; i < 90; ++i) {
            const QVariant agentOf = i % 11 == 0  ? QVariant(QMetaType::fromType<QString>())
                                     : i % 7 == 0 ? QVariant(QStringLiteral("UK2"))
                                                  : QVariant(QStringLiteral("UK1"));
            c.execute(
                QStringLiteral(
                    "INSERT INTO D_BiztJutalek (ktvszam, fobiztkod, ugnev, jutalap, jutszazal, jutosszeg, "
                    "ervtol, ervig, uzletkotokod, juttipus, betoltes, rendszam, modozat) VALUES (?, ?, ?, ?, "
                    "?, "
                    "?, ?, ?, ?, ?, ?, '', 'Casco')"),
                {policies[i % 6], i % 5 == 4 ? other : QStringLiteral("GEN"),
                 i % 13 == 0 ? QVariant(QMetaType::fromType<QString>()) : QVariant(names[i % 4]),
                 1000 + i % 3 * 250, i % 4 == 0 ? 20 : 10, 100 + i % 3 * 25,
                 i % 17 == 0 ? QVariant(QMetaType::fromType<QDate>())
                             : QVariant(QDate(2013, 1, 1).addMonths(i % 4)),
                 QDate(2013, 12, 31), agentOf, QStringLiteral("%1").arg(1 + i % 2), kLoad});
        }
        contract(c, 6, QStringLiteral("K3"), 0, 5000);
        contract(c, 7, QStringLiteral("K3"), 0, 6000);
        for (const int id : {8, 9, 10}) contract(c, id, QStringLiteral("K4"), 0, 5000);
        c.execute(
            QStringLiteral("INSERT INTO Modozat (ModKod, ModNeve, MODJUTKPRI, MODFENPRI) VALUES (904, "
                           "'Casco 2', 20, 10), (905, 'Casco 3', 30, 15)"));
        c.execute(QStringLiteral("UPDATE szerzek SET MODOZAT = 904 WHERE \"Szerződéssorszám\" = 9"));
        c.execute(QStringLiteral("UPDATE szerzek SET MODOZAT = 905 WHERE \"Szerződéssorszám\" = 10"));
        c.execute(
            QStringLiteral("INSERT INTO d_gepj_szerz (id, szerz, edij, b_ktvszam) VALUES (3, 3, 700, 'V2'), "
                           "(4, 3, 700, 'V2')"));
        const QVariant none(QMetaType::fromType<QString>());
        for (const QVariant& agentOf : {QVariant(QStringLiteral("UK1")), none})
            for (const QVariant& policy : {QVariant(QStringLiteral("K3")), QVariant(QStringLiteral("K4")),
                                           QVariant(QStringLiteral("V2")), none, none})
                c.execute(
                    QStringLiteral(
                        "INSERT INTO D_BiztJutalek (ktvszam, fobiztkod, ugnev, jutalap, jutszazal, "
                        "jutosszeg, ervtol, ervig, uzletkotokod, juttipus, betoltes, rendszam, modozat) "
                        "VALUES (?, 'GEN', 'Kovács Ágnes', ?, 10, 30, ?, ?, ?, '2', ?, '', 'Casco')"),
                    {policy, policy.isNull() ? QVariant(QMetaType::fromType<double>()) : QVariant(300.5),
                     QDate(2013, 2, 1), QDate(2013, 12, 31), agentOf, kLoad});
        const db::ResultSet once =
            detailRows(c, QStringLiteral("Generali Biztosító"), agent, kLoad, onlyUnidentified);
        QVERIFY(once.recordCount() > 5);
        QCOMPARE(db::readAll(*detailItemRows(c, QStringLiteral("Generali Biztosító"), agent, QVariant(),
                                             onlyUnidentified))
                     .recordCount(),
                 0);
        for (const int part : {1, 7, 60, 0}) {
            const auto cursor =
                detailItemRows(c, QStringLiteral("Generali Biztosító"), agent, kLoad, onlyUnidentified);
            const QString differ = test::rowsDiffer(once, test::readInParts(*cursor, part));
            QVERIFY2(differ.isEmpty(), qPrintable(QStringLiteral("part %1, %2").arg(part).arg(differ)));
        }
    }

    void rowTableSortsTheDetailItems() {
        db::Connection& c = munkamenet().fo();
        item(c, QStringLiteral("X9"), QStringLiteral("2013-01-01"), QStringLiteral("2013-12-31"),
             QStringLiteral("1"), 100, 20, 20);
        item(c, QStringLiteral("K1"), QStringLiteral("2013-01-01"), QStringLiteral("2013-12-31"),
             QStringLiteral("2"), 900, 10, 90);
        StatementWindow w(StatementWindow::Kind::Electronic);
        RowTablePanel& t = *w.rowTable;
        t.cmdSorTablaTolt->click();
        QCOMPARE(t.SorTablaSorSzam, 3);
        QTableWidget& g = *t.grdSorTabla;
        QCOMPARE(g.item(1, 0)->text(), QStringLiteral("K1"));
        // By the client's base: 100 before 900, each line in its item's colour.
        g.setCurrentCell(1, 2);
        t.cmdRendez->click();
        QCOMPARE(g.item(1, 0)->text(), QStringLiteral("X9"));
        QCOMPARE(g.item(2, 0)->text(), QStringLiteral("K1"));
        QCOMPARE(g.item(1, 0)->background().color(), QColor(0xFF, 0xE0, 0xE0));
        QCOMPARE(g.item(2, 8)->background().color(), QColor(0x99, 0xB5, 0xC3));
        QVERIFY(t.pbRendezes->isHidden());
    }

    void differenceListMarksExactly() {
        db::Connection& c = munkamenet().fo();
        item(c, QStringLiteral("K1"), QStringLiteral("2013-01-15"), QStringLiteral("2013-02-15"),
             QStringLiteral("2"), 3010, 10, 300);
        item(c, QStringLiteral("X9"), QStringLiteral("2013-01-01"), QStringLiteral("2013-12-31"),
             QStringLiteral("7"), 100, 20, 20);
        item(c, QString(), QStringLiteral("2013-01-01"), QStringLiteral("2013-12-31"), QStringLiteral("1"), 1,
             1, 1);
        const auto rs = differenceRows(c);
        QCOMPARE(rs.fieldCount(), 20);
        QCOMPARE(rs.fieldName(9).toLower(), QStringLiteral("jutosszegkalk"));
        QCOMPARE(rs.fieldName(10).toLower(), QStringLiteral("jutosszegkalk"));
        QCOMPARE(rs.recordCount(), 2);
        QMap<QString, QStringList> marks;
        for (int i = 0; i < rs.recordCount(); ++i)
            marks[rs.at(i, 0).toString()] = {rs.at(i, 4).toString(), rs.at(i, 7).toString(),
                                             rs.at(i, 10).toString(), rs.at(i, 13).toString()};
        QCOMPARE(marks.value(QStringLiteral("K1")), (QStringList{"*", "", "", "fenntartási"}));
        QCOMPARE(marks.value(QStringLiteral("X9")), (QStringList{"*", "*", "*", "egyéb"}));

        StatementWindow w(StatementWindow::Kind::Electronic);
        w.lists->cmbJutListaExcelbe->click();
        QCOMPARE(opened_.size(), 1);
        QVERIFY(opened_[0].contains(QStringLiteral("JutalékeltérésLista")));
        QVERIFY(fileText(opened_[0]).contains(QStringLiteral("X9")));
    }

    void errorAndDuplicateLists() {
        db::Connection& c = munkamenet().fo();
        for (const char* p : {"K1", "V1", "D1", "X9"})
            item(c, QString::fromLatin1(p), QStringLiteral("2013-01-01"), QStringLiteral("2013-12-31"),
                 QStringLiteral("1"), 1, 1, 1);
        item(c, QString(), QStringLiteral("2013-01-01"), QStringLiteral("2013-12-31"), QStringLiteral("1"), 1,
             1, 1);
        auto policies = [](db::ResultSet rs) {
            QStringList out;
            for (int i = 0; i < rs.recordCount(); ++i) out << rs.at(i, QStringLiteral("ktvszam")).toString();
            out.sort();
            return out;
        };
        QCOMPARE(policies(missingPolicyRows(c)), (QStringList{"", "X9"}));
        // D1 is a contract and a vehicle line at once.
        QCOMPARE(policies(duplicateRows(c)), QStringList{"D1"});

        StatementWindow w(StatementWindow::Kind::Check);
        w.lists->chkHibaListaExcelbe->setChecked(true);
        w.lists->CmdB[0]->click();
        w.lists->cmdDuplaTetelek->click();
        QCOMPARE(opened_.size(), 2);
        QVERIFY(opened_[0].contains(QStringLiteral("jutalék_hibalista")));
        QVERIFY(fileText(opened_[0]).contains(QStringLiteral("X9")));
        QVERIFY(opened_[1].contains(QStringLiteral("DuplaTetelek")));
        QVERIFY(fileText(opened_[1]).contains(QStringLiteral("D1")));
    }

    // The duplicate list counts, for each policy number of the items, its non-fleet contracts and
    // its vehicle lines together: each item of a number counted more than once is listed once by
    // insurer, number and name, in the order of the number.
    void duplicateListCountsContractsAndLines() {
        db::Connection& c = munkamenet().fo();
        // beside the fixture's K1 (a contract), FL (a fleet), V1 (a line) and D1 (both)
        contract(c, 11, QStringLiteral("T2"), 0, 1);  // two contracts
        contract(c, 12, QStringLiteral("T2"), 0, 1);
        contract(c, 13, QStringLiteral("FL"), 0, 1);  // the fleet does not count beside it
        contract(c, 14, QStringLiteral("F2"), 1, 1);  // two fleets
        contract(c, 15, QStringLiteral("F2"), 1, 1);
        contract(c, 16, QStringLiteral("N2"), 0, 1);
        c.execute(QStringLiteral("UPDATE szerzek SET flotta = NULL WHERE \"Szerződéssorszám\" = 16"));
        contract(c, 17, QStringLiteral("N2"), 0, 1);  // no fleet flag: a contract
        c.execute(
            QStringLiteral("INSERT INTO d_gepj_szerz (id, szerz, edij, b_ktvszam) VALUES (3, 2, 1, 'L2'), "
                           "(4, 14, 1, 'L2'), (5, 2, 1, NULL), (6, 2, 1, NULL)"));
        c.execute(QStringLiteral("UPDATE szerzek SET KTVSZAM = NULL WHERE \"Szerződéssorszám\" IN (1, 3)"));
        contract(c, 18, QStringLiteral("D1"), 0, 1);
        for (const char* p : {"K1", "V1", "D1", "T2", "FL", "F2", "N2", "L2", "X9"})
            item(c, QString::fromLatin1(p), QStringLiteral("2013-01-01"), QStringLiteral("2013-12-31"),
                 QStringLiteral("1"), 1, 1, 1);
        item(c, QStringLiteral("T2"), QStringLiteral("2013-02-01"), QStringLiteral("2013-12-31"),
             QStringLiteral("2"), 1, 1, 1);  // a second item of the same name: listed once
        item(c, QString(), QStringLiteral("2013-01-01"), QStringLiteral("2013-12-31"), QStringLiteral("1"), 1,
             1, 1);
        c.execute(QStringLiteral("UPDATE D_BiztJutalek SET ktvszam = NULL WHERE ktvszam = ''"));
        c.execute(
            QStringLiteral("INSERT INTO D_BiztJutalek (ktvszam, fobiztkod, ugnev, jutosszeg) VALUES "
                           "('T2', 'GEN', 'Ábel Béla', 1), ('L2', 'GEN', 'Kovács Ágnes', 2)"));
        const db::ResultSet rs = duplicateRows(c);
        QStringList got;
        for (int i = 0; i < rs.recordCount(); ++i)
            got << QStringList{rs.at(i, 0).toString(), rs.at(i, 1).toString(), rs.at(i, 2).toString()}.join(
                QLatin1Char('|'));
        QStringList numbers;
        for (int i = 0; i < rs.recordCount(); ++i) numbers << rs.at(i, 1).toString();
        QVERIFY(std::is_sorted(numbers.begin(), numbers.end()));
        got.sort();
        QCOMPARE(got, (QStringList{"Generali Biztosító|D1|Kovács Ágnes", "Generali Biztosító|L2|Kovács Ágnes",
                                   "Generali Biztosító|N2|Kovács Ágnes", "Generali Biztosító|T2|Kovács Ágnes",
                                   "Generali Biztosító|T2|Ábel Béla"}));
    }

    // The error list asks the contracts and fleet lines for the numbers the holdings view lists, and
    // lists the same items as the view would: a fleet line whose contract is gone holds no number,
    // an empty or unknown number is held nowhere.
    void errorListHoldsTheHoldingsViewsNumbers() {
        db::Connection& c = munkamenet().fo();
        contract(c, 4, QStringLiteral("-"), 0, 100);
        c.execute(QStringLiteral("UPDATE szerzek SET KTVSZAM = NULL WHERE KTVSZAM = '-'"));  // no number
        c.execute(
            QStringLiteral("INSERT INTO d_gepj_szerz (id, szerz, edij, b_ktvszam) VALUES (3, 99, 100, "
                           "'O1'), (4, 2, 100, NULL)"));
        for (const char* p : {"K1", "FL", "V1", "D1", "O1", "X9", ""})
            item(c, QString::fromLatin1(p), QStringLiteral("2013-01-01"), QStringLiteral("2013-12-31"),
                 QStringLiteral("1"), 1, 1, 1);
        item(c, QString(), QStringLiteral("2013-01-01"), QStringLiteral("2013-12-31"), QStringLiteral("1"), 1,
             1, 1);
        c.execute(
            QStringLiteral("UPDATE D_BiztJutalek SET ktvszam = NULL WHERE ktvszam IS NULL OR id = (SELECT "
                           "MAX(id) FROM D_BiztJutalek)"));
        const auto ids = [](const db::ResultSet& rs) {
            QStringList out;
            for (int i = 0; i < rs.recordCount(); ++i)
                out << rs.at(i, QStringLiteral("ktvszam")).toString() +
                           (rs.at(i, QStringLiteral("ktvszam")).isNull() ? QStringLiteral("<null>")
                                                                         : QString());
            out.sort();
            return out;
        };
        const db::ResultSet byView =
            c.query(QStringLiteral("SELECT D.ktvszam FROM D_BiztJutalek D WHERE NOT EXISTS (SELECT 1 FROM "
                                   "D_Allomanylista_Komplex_V H "
                                   "WHERE H.k_ktvszam = D.ktvszam)"));
        QCOMPARE(ids(missingPolicyRows(c)), (QStringList{"", "<null>", "O1", "X9"}));
        QCOMPARE(ids(missingPolicyRows(c)), ids(byView));
    }

    void candidateSearchByNameAndPlate() {
        db::Connection& c = munkamenet().fo();
        QCOMPARE(nameFragment(QStringLiteral("KOVÁCS Á'GNES Kft.")), QStringLiteral("kovácság"));
        QCOMPARE(nameFragment(QStringLiteral("Kis Ő")), QStringLiteral("kiső"));
        auto found = [&](const QString& client, const QString& plate) {
            const auto rs = candidateContracts(c, QStringLiteral("Generali Biztosító"), client, plate);
            QStringList out;
            for (int i = 0; i < rs.recordCount(); ++i) out << rs.at(i, QStringLiteral("ktvszam")).toString();
            return out;
        };
        // A fleet contract gives a row per vehicle line, with the line's own number.
        QCOMPARE(found(QStringLiteral("KOVÁCS ÁGNES Kft."), QString()),
                 (QStringList{"D1", "D1", "K1", "V1"}));
        QCOMPARE(found(QStringLiteral("kovács ágnes"), QStringLiteral("ABC 123")), QStringList{"K1"});
        QCOMPARE(found(QStringLiteral("kovács ágnes"), QStringLiteral("XYZ")), QStringList());
        QCOMPARE(found(QStringLiteral("Kovacs Agnes"), QString()), QStringList());  // accents count
        QCOMPARE(found(QStringLiteral("100%"), QString()), QStringList());
    }

    void rewriteAsksAndWritesTheNumberWithoutBlanks() {
        db::Connection& c = munkamenet().fo();
        item(c, QStringLiteral("NEW 77"), QStringLiteral("2013-01-01"), QStringLiteral("2013-12-31"),
             QStringLiteral("1"), 36000, 20, 7200, QStringLiteral("UK1"),
             QVariant(QMetaType::fromType<int>()), QStringLiteral("ABC123"));
        QCOMPARE(rewriteQuestion(QStringLiteral("K 1"), QStringLiteral("NEW 77")),
                 QStringLiteral("Átírhatom a jelenlegi (K1) kötvényszámot a következőre: NEW77"));
        StatementWindow w(StatementWindow::Kind::Check);
        Racs& detailGrid = *w.lists->FGData[1];
        QCOMPARE(detailGrid.textMatrix(1, 7), QString());  // not matched yet
        detailGrid.setRow(1);
        w.lists->FGData_DblClick();
        Racs& cand = *w.lists->grdSzerzodesek;
        QCOMPARE(cand.rows(), 2);
        QCOMPARE(cand.textMatrix(1, 1), QStringLiteral("K1"));
        cand.setRow(1);

        ScriptedPrompter prompts;
        prompts.answer(Answer::No);
        w.lists->grdSzerzodesek_DblClick();
        auto policyOf = [&] {
            return c.scalar(QStringLiteral("SELECT KTVSZAM FROM szerzek WHERE \"Szerződéssorszám\" = 1"))
                .toString();
        };
        QCOMPARE(policyOf(), QStringLiteral("K1"));
        QCOMPARE(prompts.lastText(),
                 QStringLiteral("Átírhatom a jelenlegi (K1) kötvényszámot a következőre: NEW77"));
        QCOMPARE(cand.rows(), 2);  // nothing changed on No

        prompts.answer(Answer::Yes);
        w.lists->grdSzerzodesek_DblClick();
        QCOMPARE(policyOf(), QStringLiteral("NEW77"));
        QCOMPARE(cand.rows(), 1);  // emptied; the lists were rebuilt
        QCOMPARE(w.lists->FGData[0]->rows(), 2);
    }
};

}  // namespace tst_itemlists

QTEST_MAIN(tst_itemlists::TstItemLists)
#include "tst_itemlists.moc"
