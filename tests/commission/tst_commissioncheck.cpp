// The loaded-commission check window on both backends: a loaded statement checked against the
// contracts and the modes' commission keys (base, rate and amount), the lists naming exactly their
// items, the rewrite of a candidate's policy number (a fleet line's own number for a vehicle
// line), and the window driven by QTest: the frame switch, the history of the clicked policy, the
// corrections through the block with their checks, the collapsible list frames and a list export.
#include "checkfixture.h"
#include "commission/checking/checkwindow.h"
#include "commission/checking/historyblock.h"
#include "commission/checking/historycorrections.h"
#include "commission/import/candidatesearch.h"
#include "commission/import/itemlistpanel.h"
#include "commission/import/itemlists.h"
#include "commission/import/statementwindow.h"
#include "common/rules/dateinput.h"
#include "common/rules/listexport.h"
#include "common/widgets/datefield.h"
#include "common/widgets/grid.h"
#include "common/widgets/gridfill.h"
#include "common/widgets/windowregistry.h"
#include "scriptedprompter.h"
#include "windowwaits.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

namespace tst_commissioncheck {

using namespace kelvora;
using namespace kelvora::commission;
using test::ex;
using test::fo;
using test::ScriptedPrompter;

namespace {

// The load date shared by every inserted item. detailRows is asked for this same date, so an item
// with another one would drop out of the checked statement.
const QDate kLoad(2024, 2, 1);

// Inserts one loaded statement line. Insurer GEN, agent UK1 and mode Casco are fixed because the
// queries and the seeded contracts meet on them; the caller varies only the policy, period, type
// and loaded figures.
void item(const QString& policy, const QDate& from, const QDate& to, const QString& type, double base,
          double rate, double amount, const QString& client = QStringLiteral("Kovács Ágnes"),
          const QString& plate = QString()) {
    ex(QStringLiteral(
           "INSERT INTO D_BiztJutalek (ktvszam, fobiztkod, ugnev, jutalap, jutszazal, jutosszeg, ervtol, "
           "ervig, uzletkotokod, juttipus, betoltes, rendszam, modozat) VALUES (?, 'GEN', ?, ?, ?, ?, ?, ?, "
           "'UK1', ?, ?, ?, 'Casco')"),
       {policy, client, base, rate, amount, from, to, type, kLoad, plate});
}

// Contracts of the Generali: K1 (premium 36000, mode 20 % / 10 %), the fleet FL with the vehicle
// line V1 (premium 12000), D1 a contract and also another fleet's vehicle line, and the client.
void seed() {
    // This changes a row for GEN instead of adding one. The long name set here is what detailRows
    // is called with and what the insurer is picked by in the list export.
    ex(QStringLiteral(
        "UPDATE \"főbiztosító\" SET FloppyLista = 1, \"BiztosítóNeve\" = 'Generali Biztosító' WHERE "
        "\"RövidNév\" = 'GEN'"));
    test::addInsurer(5, QStringLiteral("Generali Zrt."), QStringLiteral("GEN"));
    // The first-year rate 20 and the maintenance rate 10 of this mode are what the calculated
    // figures of the K1 items rest on.
    test::addMode(10, QStringLiteral("Casco"), 20.0, 10.0, QVariant(), 0);
    test::addClient(50, QStringLiteral("Kovács Ágnes"));
    test::addClosing(1, QStringLiteral("2023.12 december"));
    auto contract = [](int id, const QString& policy, int fleet, double premium, const QString& plate) {
        test::Szerzodes s;
        s.sorszam = id;
        s.ktv = policy;
        s.flotta = fleet;
        s.edij = premium;
        s.rendszam = plate;
        s.fizutem = 1;
        test::addContract(s);
    };
    contract(1, QStringLiteral("K1"), 0, 36000, QStringLiteral("ABC123"));
    // The fleet contract has a premium of 99999 on purpose: if a vehicle line were matched to its
    // contract's premium instead of its own 12000, the result would stand out at once.
    contract(2, QStringLiteral("FL"), 1, 99999, QString());
    contract(3, QStringLiteral("D1"), 0, 1000, QStringLiteral("XYZ999"));
    test::addFleetLine(1, 2, 0, QStringLiteral("V1"), QDate(2023, 1, 1), 12000);
    // D1 now exists both as contract 3 and as a line of the fleet, which makes it the one number
    // that cannot be matched to a single place.
    test::addFleetLine(2, 2, 0, QStringLiteral("D1"), QDate(2023, 1, 1), 500);
}

// Collects one column as text in the order of the result, with a null turning into an empty
// string.
QStringList field(db::ResultSet rs, const QString& name) {
    QStringList out;
    for (int i = 0; i < rs.recordCount(); ++i) out << rs.at(i, name).toString();
    return out;
}

}  // namespace

// Every test starts from the contracts of seed and adds the statement lines it needs with item.
// The first ones call the list queries directly, the rewrite test goes through the statement
// window's grids, and the rest drive the check window, whose load part and history block work on
// the policy number in Text1. Messages are caught by a ScriptedPrompter and exported files by
// opened_, so each check can look at what the user would have been told and at what was stored.
class TstCommissionCheck : public QObject {
    Q_OBJECT

    QStringList opened_;

  private Q_SLOTS:
    void initTestCase_data() { test::addBackendRows(); }
    void initTestCase() {
        test::registerCheckTestModules();
        RacsSzinekBeallit();
        // Exports hand their finished file to this function. Recording the path keeps a run from
        // starting a spreadsheet program and lets a test count the exports.
        setListaFajlMegnyito([this](const QString& p) { opened_ << p; });
    }
    // The function set above captures this, so it is removed before the test object goes away.
    void cleanupTestCase() { setListaFajlMegnyito(nullptr); }
    // The session comes before seed because seed writes through it. The paths are cleared too, so
    // the count of exports in a test covers that test alone.
    void init() {
        opened_.clear();
        test::freshCommissionSession();
        seed();
    }

    // A statement checked against the contracts: the examples of base, rate and amount.
    void statementCheckedAgainstContractsAndModeKeys() {
        // The four K1 items are worked out from a premium of 36000. The second was loaded as 3010
        // and 306 although 31 days make one month, 36000 / 12 = 3000 and 10 % of it 300; the
        // others were loaded exactly as calculated.
        item(QStringLiteral("K1"), {2013, 1, 1}, {2013, 12, 31}, QStringLiteral("1"), 36000, 20, 7200);
        item(QStringLiteral("K1"), {2013, 1, 15}, {2013, 2, 15}, QStringLiteral("2"), 3010, 10, 306);
        item(QStringLiteral("K1"), {2013, 3, 1}, {2013, 4, 15}, QStringLiteral("2"), 6000, 10, 600);
        item(QStringLiteral("K1"), {2013, 5, 1}, {2013, 5, 15}, QStringLiteral("2"), 0, 10, 0);
        item(QStringLiteral("V1"), {2013, 1, 1}, {2013, 12, 31}, QStringLiteral("1"), 12000, 20, 2400);
        item(QStringLiteral("X9"), {2013, 1, 1}, {2013, 12, 31}, QStringLiteral("1"), 100, 20, 20);
        const auto rs = import::detailRows(fo(), QStringLiteral("Generali Biztosító"), QStringLiteral("UK1"),
                                           kLoad, false);
        QStringList got;
        for (int i = 0; i < rs.recordCount(); ++i) {
            // A dash marks a null, so that "could not be calculated" stays distinct from a
            // calculated 0, which the 14-day K1 item really has.
            auto n = [&](const char* f) {
                const QVariant v = rs.at(i, QString::fromUtf8(f));
                return v.isNull() ? QStringLiteral("-") : QString::number(v.toDouble());
            };
            got << rs.at(i, QStringLiteral("ktvszam")).toString() + QLatin1Char('|') + n("JutAlapKalk") +
                       QLatin1Char('|') + n("JutSzazalKalk") + QLatin1Char('|') + n("JutOsszegKalk");
        }
        // V1 gets its base from the vehicle line's own premium of 12000 but no rate, hence no
        // amount. X9 belongs to no contract and has none of the three.
        QCOMPARE(got, (QStringList{"K1|36000|20|7200", "K1|3000|10|300", "K1|6000|10|600", "K1|0|10|0",
                                   "V1|12000|-|-", "X9|-|-|-"}));
        // The difference list stars exactly the items that differ at all.
        const auto diff = import::differenceRows(fo());
        // Columns 4, 7 and 10 hold the stars of base, rate and amount, and one star is enough to
        // count. An item whose figures could not be calculated is starred as well, which is why V1
        // and X9 are here next to the deviating K1 item.
        QStringList starred;
        for (int i = 0; i < diff.recordCount(); ++i)
            if (diff.at(i, 4).toString() == QLatin1String("*") ||
                diff.at(i, 7).toString() == QLatin1String("*") ||
                diff.at(i, 10).toString() == QLatin1String("*"))
                starred << diff.at(i, 0).toString() + QLatin1Char('/') +
                               diff.at(i, 11).toDate().toString(Qt::ISODate);
        starred.sort();
        QCOMPARE(starred, (QStringList{"K1/2013-01-15", "V1/2013-01-01", "X9/2013-01-01"}));
    }

    // X9 matches neither a contract nor a vehicle line, and the last item has no number at all;
    // both count as missing. D1 is found twice, as a contract and as a vehicle line, so it is the
    // only duplicate.
    void errorAndDuplicateListsNameTheirItems() {
        item(QStringLiteral("K1"), {2013, 1, 1}, {2013, 12, 31}, QStringLiteral("1"), 1, 1, 1);
        item(QStringLiteral("V1"), {2013, 1, 1}, {2013, 12, 31}, QStringLiteral("1"), 1, 1, 1);
        item(QStringLiteral("D1"), {2013, 1, 1}, {2013, 12, 31}, QStringLiteral("1"), 1, 1, 1);
        item(QStringLiteral("X9"), {2013, 1, 1}, {2013, 12, 31}, QStringLiteral("1"), 1, 1, 1,
             QStringLiteral("Zöld Béla"));
        item(QString(), {2013, 1, 1}, {2013, 12, 31}, QStringLiteral("1"), 1, 1, 1,
             QStringLiteral("Árva Ödön"));
        QStringList missing = field(import::missingPolicyRows(fo()), QStringLiteral("ugnev"));
        // The plain sort goes by character code, which puts "Z" before "Á". The expected list
        // follows that and not Hungarian alphabetical order.
        missing.sort();
        QCOMPARE(missing, (QStringList{"Zöld Béla", "Árva Ödön"}));
        QCOMPARE(field(import::duplicateRows(fo()), QStringLiteral("ktvszam")), QStringList{"D1"});
    }

    // The rewrite writes where the candidate's number lives: a vehicle line's own number on the
    // line, the fleet contract's number untouched; a contract's number on the contract.
    void rewriteWritesTheFleetLinesOwnNumber() {
        item(QStringLiteral("NEW77"), {2013, 1, 1}, {2013, 12, 31}, QStringLiteral("1"), 1, 1, 1);
        import::StatementWindow w(import::StatementWindow::Kind::Check);
        Racs& detail = *w.lists->FGData[1];
        // Row 0 is the heading, so row 1 is the single loaded item. The double click works on the
        // current row, which therefore has to be set first.
        detail.setRow(1);
        w.lists->FGData_DblClick();
        Racs& cand = *w.lists->grdSzerzodesek;
        QStringList numbers;
        for (int r = 1; r < cand.rows(); ++r) numbers << cand.textMatrix(r, 1);
        // D1 appears twice, once for the contract and once for the vehicle line. The fleet
        // contract FL itself is not offered, only its lines.
        QCOMPARE(numbers, (QStringList{"D1", "D1", "K1", "V1"}));
        // The list was gathered from row 1 on, so its index is one less than the grid row.
        const int v1 = numbers.indexOf(QStringLiteral("V1")) + 1;
        // Column 8 carries the key of the vehicle line and is empty for a contract. It decides
        // where the rewrite goes, so the two D1 rows can be told apart only by it.
        QCOMPARE(cand.textMatrix(v1, 8), QStringLiteral("1"));
        QCOMPARE(cand.textMatrix(numbers.indexOf(QStringLiteral("K1")) + 1, 8), QString());
        cand.setRow(v1);
        // The prompter has to be in place before the double click, because the rewrite asks its
        // question within that call.
        ScriptedPrompter prompts;
        prompts.answerAlways(kelvora::Answer::Yes);  // each question on the way answered Yes
        w.lists->grdSzerzodesek_DblClick();
        QCOMPARE(prompts.lastText(),
                 QStringLiteral("Átírhatom a jelenlegi (V1) kötvényszámot a következőre: NEW77"));
        // Three places are checked after the rewrite: the chosen line has the new number, its
        // fleet contract still has FL, and the other line of the same fleet is still D1.
        QCOMPARE(fo().scalar(QStringLiteral("SELECT b_ktvszam FROM d_gepj_szerz WHERE id = 1")).toString(),
                 QStringLiteral("NEW77"));
        QCOMPARE(fo().scalar(QStringLiteral("SELECT KTVSZAM FROM szerzek WHERE \"Szerződéssorszám\" = 2"))
                     .toString(),
                 QStringLiteral("FL"));
        QCOMPARE(fo().scalar(QStringLiteral("SELECT b_ktvszam FROM d_gepj_szerz WHERE id = 2")).toString(),
                 QStringLiteral("D1"));
        // The item is now matched to the vehicle line.
        QCOMPARE(w.lists->FGData[1]->textMatrix(1, 5), QStringLiteral("12000"));
        // A contract's own row writes the contract.
        QCOMPARE(import::rewritePolicyNumber(fo(), 1, QVariant(), QStringLiteral("K 1 B")), 1);
        // The number was passed as "K 1 B" and is stored as "K1B", so blanks are dropped on
        // writing. The null line key in that call is what directs it to the contract.
        QCOMPARE(fo().scalar(QStringLiteral("SELECT KTVSZAM FROM szerzek WHERE \"Szerződéssorszám\" = 1"))
                     .toString(),
                 QStringLiteral("K1B"));
        // A line key of another contract changes nothing.
        QCOMPARE(import::rewritePolicyNumber(fo(), 1, 1, QStringLiteral("X")), 0);
    }

    void windowSwitchesFramesAndShowsTheHistory() {
        // 7000 is received for a period whose calculated commission is 36000 at 20 %, or 7200. The
        // two differ so that the totals below cannot be mistaken for each other.
        test::addReceived(1, QStringLiteral("K1"), {2023, 1, 1}, {2023, 12, 31}, 1, 7000, 1, 36000, 20,
                          36000);
        item(QStringLiteral("K1"), {2023, 1, 1}, {2023, 12, 31}, QStringLiteral("1"), 36000, 20, 7200);
        // The window is made by its registered name, as a caller without its class would do, and
        // the cast proves that the name leads to the right type. The unique_ptr owns it, while w
        // is only a view of it.
        std::unique_ptr<QWidget> created(WindowRegistry::create(QStringLiteral("frmJutEll")));
        auto* w = qobject_cast<checking::LoadedCommissionCheckWindow*>(created.get());
        QVERIFY(w);
        w->show();
        // isVisible is true only once the window and its parents are shown, so the frame checks
        // wait for that.
        QVERIFY(test::waitExposed(w));
        QVERIFY(w->fraBetoltes->isVisible());
        QVERIFY(!w->fraEllenorzes->isVisible());
        // A click on the detail row puts its policy number into Text1.
        Racs& detail = *w->load->lists->FGData[1];
        QCOMPARE(detail.rows(), 2);
        detail.setRow(1);
        // The click handler reads the current row and puts its policy into Text1. The history
        // after the switch is loaded for that number, so this step has to come before the button.
        w->load->lists->FGData_Click();
        QCOMPARE(w->load->Text1->text(), QStringLiteral("K1"));

        QTest::mouseClick(w->cmbEllenorzes, Qt::LeftButton);
        QVERIFY(!w->fraBetoltes->isVisible());
        QVERIFY(w->fraEllenorzes->isVisible());
        Racs& hist = *w->block->grdKapottJutalek;
        // One heading row and one received commission. The heading text is checked as well,
        // because the columns below are addressed by number.
        QCOMPARE(hist.rows(), 2);
        QCOMPARE(hist.textMatrix(0, 11), QStringLiteral("Számolt jutalék"));
        QCOMPARE(hist.textMatrix(1, 0), QStringLiteral("2023.01.01"));
        // The closing appears under the name given in seed for closing 1, not by its number.
        QCOMPARE(hist.textMatrix(1, 7), QStringLiteral("2023.12 december"));
        QCOMPARE(hist.textMatrix(1, 11), QStringLiteral("7200"));
        // The calculated 7200 and the received 7000 stand in separate totals.
        QCOMPARE(w->block->lblKiadSzam->text(), QStringLiteral("7200"));
        QCOMPARE(w->block->lblBevSzam->text(), QStringLiteral("7000"));

        QTest::mouseClick(w->cmbBetolt, Qt::LeftButton);
        QVERIFY(w->fraBetoltes->isVisible());
        QVERIFY(!w->fraEllenorzes->isVisible());
    }

    void windowCorrectionsAreCheckedAndStored() {
        checking::LoadedCommissionCheckWindow w;
        w.show();
        QVERIFY(test::waitExposed(&w));
        checking::CommissionHistoryBlock& b = *w.block;
        // No answers are scripted at first, because the early steps raise messages only. The
        // answers needed for the termination question are queued just before each click.
        ScriptedPrompter prompts;
        // No contract in view.
        w.load->Text1->setText(QStringLiteral("NINCS"));
        QTest::mouseClick(b.cmbEvesDij, Qt::LeftButton);
        QCOMPARE(prompts.lastText(), checking::noContractMessage());

        w.load->Text1->setText(QStringLiteral("K1"));
        b.ÉvesDíj->clear();
        // Real key strokes are sent because the field corrects its input as it is typed: the comma
        // becomes a point and the letter is dropped, so "48000,5x" ends as 48000.5. Setting the
        // text directly might not pass through that handling.
        QTest::keyClicks(b.ÉvesDíj, QStringLiteral("48000,5x"));
        QCOMPARE(b.ÉvesDíj->text(), QStringLiteral("48000.5"));
        b.txtEvesDijErv->setText(QStringLiteral("2024.01.01"));
        QTest::mouseClick(b.cmbEvesDij, Qt::LeftButton);
        // The new premium goes into a table of its own with a starting date, tied to contract 1,
        // which was found through the K1 in Text1.
        QCOMPARE(test::count(QStringLiteral("SzerzodesEvesdij"),
                             QStringLiteral("SzerzID = ? AND EvesDij = ?"), {1, 48000.5}),
                 1);

        b.KotesiSzazalek->setText(QStringLiteral("25"));
        // Both rates are needed together. With the maintenance rate empty, a message comes and
        // nothing is stored, not even the valid 25.
        b.FenntartasiSzazalek->setText(QString());
        QTest::mouseClick(b.cmbJutSzazal, Qt::LeftButton);
        QCOMPARE(prompts.lastText(), checking::ratesMessage());
        QCOMPARE(test::count(QStringLiteral("SzerzodesJutszazalek")), 0);
        b.FenntartasiSzazalek->setText(QStringLiteral("7.5"));
        QTest::mouseClick(b.cmbJutSzazal, Qt::LeftButton);
        QCOMPARE(test::count(QStringLiteral("SzerzodesJutszazalek"),
                             QStringLiteral("FenntartasiSzazalek = ?"), {7.5}),
                 1);

        // Termination: without a reason nothing is asked or stored; with one, asked, then stored.
        b.txtSztornoDatum->setText(QStringLiteral("2024.03.31"));
        // Index -1 means that no reason is chosen.
        b.cmbTorlesOka->setCurrentIndex(-1);
        // Clearing the recorded texts lets the next check compare the whole list, which proves
        // that only the reason message came and the question was not asked.
        prompts.clear();
        QTest::mouseClick(b.cmbTorles, Qt::LeftButton);
        QCOMPARE(prompts.texts(), QStringList{checking::reasonRequiredMessage()});
        QCOMPARE(test::count(QStringLiteral("szerzek"), QStringLiteral("storno IS NOT NULL")), 0);
        b.cmbTorlesOka->setCurrentIndex(b.cmbTorlesOka->findText(QStringLiteral("díjnemfizetés")));
        prompts.clear();
        // With a reason chosen, the question comes and No must leave the contract unterminated.
        // The click is then repeated with Yes to show that the answer alone makes the difference.
        prompts.answer(Answer::No);
        QTest::mouseClick(b.cmbTorles, Qt::LeftButton);
        QCOMPARE(prompts.texts(), QStringList{checking::terminationQuestion()});
        QCOMPARE(test::count(QStringLiteral("szerzek"), QStringLiteral("storno IS NOT NULL")), 0);
        prompts.answer(Answer::Yes);
        QTest::mouseClick(b.cmbTorles, Qt::LeftButton);
        // The date and the reason are stored on the contract itself, and the reason as the data
        // behind the list entry, not as its visible text.
        QCOMPARE(test::count(QStringLiteral("szerzek"),
                             QStringLiteral("\"Szerződéssorszám\" = 1 AND storno = ? AND TorlesOka = ?"),
                             {QDate(2024, 3, 31), b.cmbTorlesOka->currentData()}),
                 1);
    }

    void windowListFramesAndExport() {
        checking::LoadedCommissionCheckWindow w;
        w.show();
        QVERIFY(test::waitExposed(&w));
        w.cmbEllenorzes_Click();
        checking::CommissionHistoryBlock& b = *w.block;
        // The title tells what a double click will do next, so a closed frame offers to show its
        // content and an open one to fold it.
        QCOMPARE(b.fraRosszTetelek->title(), QStringLiteral("Kattints duplán a megjelenítéshez"));
        QVERIFY(!b.cmbNegativVagyNemjott->isVisible());
        // The point near the top left corner lies on the frame itself and not on a control inside
        // it, which would take the double click.
        QTest::mouseDClick(b.fraRosszTetelek, Qt::LeftButton, {}, QPoint(6, 4));
        QCOMPARE(b.fraRosszTetelek->title(), QStringLiteral("Kattints duplán az összecsukáshoz"));
        QVERIFY(b.cmbNegativVagyNemjott->isVisible());
        // Opening one list frame hides the other, and folding it brings the other back.
        QVERIFY(!b.fraRosszTetelek2->isVisible());
        QTest::mouseDClick(b.fraRosszTetelek, Qt::LeftButton, {}, QPoint(6, 4));
        QCOMPARE(b.fraRosszTetelek->title(), QStringLiteral("Kattints duplán a megjelenítéshez"));
        QVERIFY(b.fraRosszTetelek2->isVisible());
        QTest::mouseDClick(b.fraRosszTetelek2, Qt::LeftButton, {}, QPoint(6, 4));
        QCOMPARE(b.fraRosszTetelek2->title(), QStringLiteral("Kattints duplán az összecsukáshoz"));

        // The no-or-negative list of the Generali: the three contracts without commission.
        QTest::mouseDClick(b.fraRosszTetelek, Qt::LeftButton, {}, QPoint(6, 4));
        b.BiztositoCB->setCurrentIndex(b.BiztositoCB->findText(QStringLiteral("Generali Biztosító")));
        // The range is wide enough to take in every seeded contract, so the dates filter nothing
        // out.
        b.txtSzerzKezdTol->setText(QStringLiteral("2000.01.01"));
        b.txtSzerzKezdIg->setText(QStringLiteral("2030.12.31"));
        ScriptedPrompter prompts;
        QTest::mouseClick(b.cmbNegativVagyNemjott, Qt::LeftButton);
        QCOMPARE(opened_.size(), 1);
        QVERIFY(opened_[0].contains(QRegularExpression(QStringLiteral("RosszJutalékok\\d+\\.xls$"))));
        // The three are K1, FL and D1. The fleet's vehicle lines are not counted as rows of their
        // own.
        QCOMPARE(munkamenet().MegosztottRekordhalmaz.recordCount(), 3);
        // A wrong date gets its message and writes nothing.
        b.txtSzerzKezdIg->setText(QStringLiteral("2030.13.31"));
        QTest::mouseClick(b.cmbNegativVagyNemjott, Qt::LeftButton);
        QCOMPARE(prompts.lastText(), hibasDatumSzoveg());
        // The count is still 1 from the earlier export: month 13 stops the second one before a
        // file is written.
        QCOMPARE(opened_.size(), 1);
    }
};

}  // namespace tst_commissioncheck

// The windows are real widgets, so this main has to create a QApplication.
QTEST_MAIN(tst_commissioncheck::TstCommissionCheck)
#include "tst_commissioncheck.moc"
