#pragma once

// A list's first screen timed as the user sees it: a grid in a shown window of 1280x800 filled in
// parts (the first screen, then the rest once it is painted) and, before that, from the list read
// whole; beside the bare database reading one screen's rows of the list's own statement (the one
// it is read in parts by), and all of them; and the first screen beside a hand-written Qt program
// that reads the same screen's rows bare and shows them in a plain table to its first paint. The
// grid is checked to hold the whole list at the end of every run.

#include "benchbackends.h"
#include "benchgrowth.h"
#include "common/widgets/grid.h"
#include "common/widgets/gridparts.h"
#include "db/connection.h"
#include "db/servercursor.h"
#include "firstpaint.h"

#include <QHeaderView>
#include <QSqlDriver>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <functional>

namespace kelvora::bench {

// A statement and its values, as the connection ran it.
struct ListStatement {
    QString sql;
    QVariantList values;
};

// The bare database reading `rows` rows (0: all) of a statement as a hand-written program would:
// the statement prepared and run reading forward, each value taken and the row handed to `take`;
// on PostgreSQL declared as a cursor with its values in a transaction and read forward from it, as
// the program's row cursor reads (the driver reads a prepared statement's whole result before its
// first row). The field names go to `named` before the first row.
template <typename Named, typename Take>
int bareRows(db::Connection& c, const QString& sql, const QVariantList& values, int rows, Named&& named,
             Take&& take) {
    QSqlQuery q(c.database());
    q.setForwardOnly(true);
    bool server = c.backend() == db::Backend::PostgreSQL;
    if (server) {
        QSqlQuery(c.database()).exec(QStringLiteral("BEGIN"));
        // a value the cursor cannot send (as the program's own cursor then does): read as prepared
        server = db::declareServerCursor(c.database().driver()->handle(), QStringLiteral("bare_rows"), sql,
                                         values);
        if (!server) QSqlQuery(c.database()).exec(QStringLiteral("ROLLBACK"));
    }
    if (server) {
        const QString fetched = rows > 0 ? QString::number(rows) : QStringLiteral("ALL");
        if (!q.exec(QStringLiteral("FETCH %1 FROM bare_rows").arg(fetched)))
            qFatal("the bare list statement fails");
    } else {
        if (!q.prepare(sql)) qFatal("the bare list statement does not prepare");
        for (const QVariant& v : values) q.addBindValue(v);
        if (!q.exec()) qFatal("the bare list statement fails");
    }
    const QSqlRecord record = q.record();
    const int columns = record.count();
    named(record);
    int read = 0;
    QVector<QVariant> row(columns);
    while ((rows == 0 || read < rows) && q.next()) {
        for (int i = 0; i < columns; ++i) row[i] = q.value(i);
        take(row);
        ++read;
    }
    if (server) {
        q.finish();
        QSqlQuery(c.database()).exec(QStringLiteral("COMMIT"));
    }
    return read;
}

inline int bareScreenRows(db::Connection& c, const QString& sql, const QVariantList& values, int rows) {
    return bareRows(
        c, sql, values, rows, [](const QSqlRecord&) {}, [](const QVector<QVariant>&) {});
}

// The second baseline of a first screen: what a hand-written Qt program does for the same screen.
// It reads the rows bare (bareRows) and puts them into a plain QTableWidget of the list's columns
// (column j shows field j as its text, the headings are the field names) in a shown window of
// 1280x800, timed from the read to the end of the table's first paint, as the grid is timed.
class PlainTableScreen {
  public:
    PlainTableScreen(FirstPaintApp& app, int columns) : app_(app), table_(new QTableWidget(0, columns)) {
        auto* layout = new QVBoxLayout(&window_);
        layout->addWidget(table_);
        table_->verticalHeader()->hide();
        table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
        window_.resize(1280, 800);
        window_.show();
        app_.processEvents();
    }

    // `before` runs the statements the window runs before the list's own (timed with it), then the
    // list's own statement's first `rows` rows go to the table.
    double once(db::Connection& c, const ListStatement& s, int rows,
                const std::function<void()>& before = {}) {
        table_->setRowCount(0);
        app_.processEvents();
        QElapsedTimer t;
        t.start();
        app_.paintedAt = -1;
        app_.watched = table_->viewport();
        app_.clock = &t;
        if (before) before();
        QVector<QVector<QVariant>> read;
        QStringList names;
        bareRows(
            c, s.sql, s.values, rows,
            [&](const QSqlRecord& r) {
                for (int i = 0; i < r.count(); ++i) names << r.fieldName(i);
            },
            [&](const QVector<QVariant>& row) { read.append(row); });
        const int columns = table_->columnCount();
        if (headings_ != names) {
            headings_ = names;
            table_->setHorizontalHeaderLabels(names.mid(0, columns));
        }
        table_->setRowCount(int(read.size()));
        for (int r = 0; r < read.size(); ++r)
            for (int j = 0; j < std::min(columns, int(read[r].size())); ++j)
                table_->setItem(r, j, new QTableWidgetItem(read[r][j].toString()));
        while (app_.paintedAt < 0) app_.processEvents(QEventLoop::WaitForMoreEvents);
        app_.watched = nullptr;
        return app_.paintedAt;
    }

    // The median and the worst of `runs` first screens.
    Eredmeny measure(int runs, db::Connection& c, const ListStatement& s, int rows,
                     const std::function<void()>& before = {}) {
        QVector<double> v;
        for (int i = 0; i < runs; ++i) v << once(c, s, rows, before);
        std::sort(v.begin(), v.end());
        return {v[v.size() / 2], v.last()};
    }

  private:
    FirstPaintApp& app_;
    QWidget window_;
    QTableWidget* table_;
    QStringList headings_;
};

// The last statement `work` runs on the connection (the list's own).
inline ListStatement lastStatement(db::Connection& c, const std::function<void()>& work) {
    ListStatement s;
    c.setStatementObserver([&](const QString& sql, const QVariantList& v) {
        s.sql = sql;
        s.values = v;
    });
    work();
    c.setStatementObserver({});
    return s;
}

// With KELVORA_BENCH_PLAN set, the plan of the list's statement, its values written into it (a
// plan is asked for a statement without parameters; the values here are the benchmark's own).
inline void printPlan(db::Connection& c, const QString& title, const ListStatement& s) {
    if (!qEnvironmentVariableIsSet("KELVORA_BENCH_PLAN")) return;
    QString sql = s.sql;
    for (const QVariant& v : s.values) {
        const QString text = v.metaType().id() == QMetaType::QString
                                 ? QLatin1Char('\'') + v.toString() + QLatin1Char('\'')
                             : v.metaType().id() == QMetaType::QDate
                                 ? QStringLiteral("CAST('%1' AS DATE)").arg(v.toDate().toString(Qt::ISODate))
                                 : v.toString();
        sql.replace(sql.indexOf(QLatin1Char('?')), 1, text);
    }
    const db::ResultSet rs =
        c.query((c.backend() == db::Backend::PostgreSQL ? QStringLiteral("EXPLAIN ANALYZE ")
                                                        : QStringLiteral("EXPLAIN QUERY PLAN ")) +
                sql);
    out() << "  plan of " << title << ":\n";
    for (int r = 0; r < rs.recordCount(); ++r)
        out() << "    " << rs.at(r, rs.fieldCount() - 1).toString() << "\n";
    if (c.backend() == db::Backend::PostgreSQL) {
        c.execute(QStringLiteral("SET max_parallel_workers_per_gather = 0"));
        const db::ResultSet one = c.query(QStringLiteral("EXPLAIN ANALYZE ") + sql);
        c.execute(QStringLiteral("RESET max_parallel_workers_per_gather"));
        out() << "  without parallel workers:\n";
        for (int r = 0; r < one.recordCount(); ++r) out() << "    " << one.at(r, 0).toString() << "\n";
    }
}

struct FirstScreenCase {
    QString name;       // the figure's name
    int columns = 0;    // the grid's columns
    int rows = 0;       // the whole list's rows
    ListStatement sql;  // the list's statement
    // The statement the list is read in parts by, where it has one of its own (empty: `sql`).
    ListStatement partsSql;
    // Fills the grid in parts (RacsToltesReszenkent) or from the list read whole.
    std::function<void(Racs&)> inParts, whole;
    // The whole list's text of row r (0-based) in grid column `checkColumn`.
    int checkColumn = 0;
    std::function<QString(int)> expected;
};

// Times the case `runs` times each way and prints its figures; the first screen read in parts is
// kept in `growth` under "title: name, first screen".
inline void firstScreen(FirstPaintApp& app, const QString& title, db::Connection& c, const FirstScreenCase& k,
                        Growth& growth, int runs = 11) {
    printPlan(c, k.name, k.sql);
    const ListStatement& parts = k.partsSql.sql.isEmpty() ? k.sql : k.partsSql;
    if (!k.partsSql.sql.isEmpty()) printPlan(c, k.name + QStringLiteral(", read in parts"), parts);
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* grid = new Racs(&window);
    layout->addWidget(grid);
    grid->setCols(k.columns);
    grid->setRows(1);
    window.resize(1280, 800);
    window.show();
    app.processEvents();
    auto timeFill = [&](bool inParts, double* wholeMs) {
        grid->setRows(grid->fixedRows());
        app.processEvents();
        QElapsedTimer t;
        t.start();
        app.paintedAt = -1;
        app.watched = grid->table()->viewport();
        app.clock = &t;
        (inParts ? k.inParts : k.whole)(*grid);
        while (app.paintedAt < 0) app.processEvents(QEventLoop::WaitForMoreEvents);
        const double first = app.paintedAt;
        app.watched = nullptr;
        while (grid->rows() - grid->fixedRows() < k.rows) app.processEvents(QEventLoop::WaitForMoreEvents);
        if (wholeMs) *wholeMs = ms(t);
        if (grid->rows() - grid->fixedRows() != k.rows)
            qFatal("the grid shows %d of %d rows", grid->rows() - grid->fixedRows(), k.rows);
        for (int r = 0; r < k.rows; r += 97)
            if (grid->textMatrix(r + 1, k.checkColumn) != k.expected(r))
                qFatal("the grid's row %d differs", r);
        return first;
    };
    QVector<double> firstInParts, wholeInParts, firstWhole;
    for (int i = 0; i < runs; ++i) {
        double w = 0;
        firstInParts << timeFill(true, &w);
        wholeInParts << w;
        firstWhole << timeFill(false, nullptr);
    }
    auto median = [](QVector<double> v) {
        std::sort(v.begin(), v.end());
        return Eredmeny{v[v.size() / 2], v.last()};
    };
    const Eredmeny bareScreen =
        mer(runs, [&](int) { bareScreenRows(c, parts.sql, parts.values, kRacsElsoKepernyo); });
    const Eredmeny bareParts = mer(runs, [&](int) { bareScreenRows(c, parts.sql, parts.values, 0); });
    const Eredmeny bareWhole = mer(runs, [&](int) { bareScreenRows(c, k.sql.sql, k.sql.values, 0); });
    const Eredmeny inParts = median(firstInParts);
    window.hide();
    const Eredmeny plainScreen = PlainTableScreen(app, k.columns).measure(runs, c, parts, kRacsElsoKepernyo);
    sor(QStringLiteral("%1, first screen painted (%2 of %3 rows first)")
            .arg(k.name)
            .arg(std::min(k.rows, kRacsElsoKepernyo))
            .arg(k.rows),
        inParts, bareScreen, QStringLiteral("bare read of one screen's rows"));
    sor(QStringLiteral("  the same first screen"), inParts, plainScreen,
        QStringLiteral("bare read of one screen's rows shown in a plain table"));
    growth.keep(QStringLiteral("%1: %2, first screen").arg(title, k.name), inParts.median, bareScreen.median);
    sor(QStringLiteral("  the same list read whole before its first screen"), median(firstWhole), bareWhole,
        QStringLiteral("bare read of the whole list"));
    sor(QStringLiteral("  the whole list in the grid, read in parts"), median(wholeInParts), bareParts,
        QStringLiteral("bare read of the whole list by the same statement"));
    growth.keep(QStringLiteral("%1: %2, whole in parts").arg(title, k.name), median(wholeInParts).median,
                bareParts.median);
    out() << QStringLiteral("    first screen within 50 ms: %1\n").arg(inParts.median <= 50 ? "yes" : "NO");
    out().flush();
}

}  // namespace kelvora::bench
