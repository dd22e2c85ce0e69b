// A list shown in its grid before it is read to its end, on both backends: once the rest is in,
// the grid shows the rows, colours and order of the list filled at once, and keeps the row chosen
// and the rows marked while the rest was read; a new fill drops the rest of an earlier one; a list
// over the grid's limit is refused as the one-read fill refuses it.
#include "common/widgets/grid.h"
#include "common/widgets/gridfill.h"
#include "common/widgets/gridparts.h"
#include "db/connection.h"
#include "db/rowcursor.h"
#include "db/transaction.h"
#include "scriptedprompter.h"
#include "testdb.h"
#include "windowwaits.h"

#include <QTableWidget>
#include <QTest>

using namespace kelvora;

namespace {

const QString kList = QStringLiteral("SELECT ID, NEV, OSSZEG FROM proba_lista ORDER BY NEV, ID");
const QStringList kFields = {QStringLiteral("ID"), QStringLiteral("NEV"), QStringLiteral("OSSZEG")};
constexpr int kMark = 6;

void store(db::Connection& c, int rows) {
    c.execute(QStringLiteral(
        "CREATE TABLE proba_lista (ID INTEGER PRIMARY KEY, NEV VARCHAR(40), OSSZEG DOUBLE PRECISION)"));
    c.execute(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
                             "INSERT INTO proba_lista SELECT i, 'Ügyfél ' || CAST(i % 37 AS VARCHAR(5)), "
                             "i * 0.5 FROM n"),
              {rows});
}

std::unique_ptr<Racs> grid() {
    auto g = std::make_unique<Racs>();
    g->setCols(8);
    g->setRows(1);
    g->resize(900, 600);
    return g;
}

// The grid's rows as text: each cell's text and background.
QStringList described(const Racs& g) {
    QStringList out;
    for (int r = 0; r < g.rows(); ++r) {
        QString line;
        for (int c = 0; c < 3; ++c)
            line += g.textMatrix(r, c) + QLatin1Char('|') + g.cellBackColor(r, c).name() + QLatin1Char(' ');
        out << line;
    }
    return out;
}

}  // namespace

class TestGridParts : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase_data() { test::addBackendRows(); }
    void initTestCase() {
        test::freshDataFolder();
        RacsSzinekBeallit();
    }

    void wholeListEqualsTheListFilledAtOnce_data() {
        QTest::addColumn<int>("rows");
        QTest::newRow("many screens") << 700;
        QTest::newRow("one screen and a row") << kRacsElsoKepernyo + 1;
        QTest::newRow("exactly one screen") << kRacsElsoKepernyo;
        QTest::newRow("a few rows") << 7;
        QTest::newRow("no rows") << 0;
    }
    void wholeListEqualsTheListFilledAtOnce() {
        QFETCH(int, rows);
        auto c = test::openFresh(false);
        store(*c, rows);
        auto once = grid();
        db::ResultSet all = c->query(kList);
        RacsToltesRekordbol(4, *once, all, kFields);

        auto g = grid();
        g->show();
        QVERIFY(test::waitExposed(g.get()));
        auto read = std::make_shared<db::ResultSet>();
        QList<QPair<int, int>> steps;
        RacsToltesReszenkent(4, *g, std::make_shared<db::RowCursor>(*c, kList), kFields, read,
                             [&](int from, int to) {
                                 steps.append({from, to});
                             });
        const int first = qMin(rows, kRacsElsoKepernyo);
        QCOMPARE(g->rows(), rows == 0 ? once->rows() : 1 + first);
        const bool rest = rows > kRacsElsoKepernyo;
        if (rest) {
            // while the rest is read the user chooses a row and marks another
            g->setRow(5);
            read->moveTo(4);  // as the window follows the chosen row
            g->setTextMatrix(3, kMark, QStringLiteral("A"));
        }
        QTRY_COMPARE(g->rows(), once->rows());
        QCOMPARE(described(*g), described(*once));
        QCOMPARE(read->rows(), all.rows());
        // each row handed to the window once, the first screen first
        QCOMPARE(steps.first(),
                 qMakePair(1, rows == 0 ? once->rows() - 1 : first));  // an empty grid keeps a row
        if (rest) {
            QCOMPARE(steps.size(), 2);
            QCOMPARE(steps.last(), qMakePair(first + 1, rows));
            QCOMPARE(g->row(), 5);
            QCOMPARE(read->position(), 4);
            QCOMPARE(g->textMatrix(3, kMark), QStringLiteral("A"));
        } else {
            QCOMPARE(steps.size(), 1);
        }
    }

    // A list asked for whole at once (every row marked), a grid not on the screen, a new fill
    // before the rest, a list over the grid's limit, and one that takes no limit.
    void theRestOfTheList_data() {
        QTest::addColumn<int>("kind");
        QTest::newRow("finished at once") << 0;
        QTest::newRow("grid not shown") << 1;
        QTest::newRow("filled again meanwhile") << 2;
        QTest::newRow("over the limit") << 3;
        QTest::newRow("over the limit, unlimited list") << 4;
        QTest::newRow("emptied meanwhile") << 5;
        QTest::newRow("emptied and written by hand meanwhile") << 6;
    }
    void theRestOfTheList() {
        QFETCH(int, kind);
        test::ScriptedPrompter prompts;
        auto c = test::openFresh(false);
        const int rows = kind >= 3 ? kRacsMaxRekord + 1 : 500;
        store(*c, rows);
        QWidget hidden;  // the window of a grid not on the screen
        auto g = grid();
        if (kind == 1) {
            g->setParent(&hidden);
        } else {
            g->show();
            QVERIFY(test::waitExposed(g.get()));
        }
        int lastStepEnd = -1;
        RacsToltesReszenkent(
            4, *g, std::make_shared<db::RowCursor>(*c, kList), kFields, std::make_shared<db::ResultSet>(),
            [&](int, int to) { lastStepEnd = to; }, kind == 4 ? GridRowLimit::None : GridRowLimit::Racs);
        switch (kind) {
            case 0:
                RacsToltesBefejezese(*g);
                QCOMPARE(g->rows(), 1 + rows);
                QCOMPARE(lastStepEnd, rows);
                break;
            case 1:
                QCOMPARE(g->rows(), 1 + rows);
                break;
            case 2: {
                db::ResultSet other = c->query(kList + QStringLiteral(" LIMIT 3"));
                RacsToltesRekordbol(4, *g, other, kFields);
                for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
                RacsToltesBefejezese(*g);
                QCOMPARE(g->rows(), 4);
                QCOMPARE(lastStepEnd, kRacsElsoKepernyo);
                break;
            }
            case 3:
                QTRY_COMPARE(prompts.requests().size(), 1);
                QCOMPARE(
                    prompts.requests().first().text,
                    QStringLiteral("Túl sok adatot válogatott le, nem sikerült betölteni a táblázatba!"));
                QCOMPARE(g->rows(), 1);
                QCOMPARE(lastStepEnd, 0);  // the window totals an empty list
                break;
            case 4:
                QTRY_COMPARE(g->rows(), 1 + rows);
                QCOMPARE(lastStepEnd, rows);
                break;
            case 5:
            case 6: {
                // the window empties the grid (a new entry, a search with nothing to look for) and
                // perhaps writes rows of its own: the earlier list's rest comes no more
                g->setRows(g->fixedRows());
                if (kind == 6) {
                    g->setRows(2);
                    g->setTextMatrix(1, 1, QStringLiteral("saját"));
                }
                for (int i = 0; i < 5; ++i) {
                    g->table()->viewport()->repaint();
                    QTest::qWait(5);
                }
                RacsToltesBefejezese(*g);
                QCOMPARE(g->rows(), kind == 5 ? 1 : 2);
                QCOMPARE(lastStepEnd, kRacsElsoKepernyo);
                break;
            }
        }
        QVERIFY(kind == 3 || prompts.requests().isEmpty());
    }
};

QTEST_MAIN(TestGridParts)
#include "tst_gridparts.moc"
