// Times the report layer: a 10,000-row list report written as PDF, the first page of its preview
// (its rows at hand, then read from the embedded database and from PostgreSQL when KELVORA_TEST_PG
// is set, as the layout takes them and all read first), and the per-agent holdings PDF run over 200 agents
// and 100,000 contracts (embedded database). Each figure stands beside a bare baseline of the same work in
// the same run: the same text lines painted plainly, one line per row, on the same kind of device (the
// first preview page: the same first pages painted so into a plain preview widget, until it has
// painted its first page on the screen); the per-agent PDFs beside the same rows read by the program's own
// statements (prepared once) and painted as plain tables of the report's columns, a heading line on each
// page.
#include "benchbackends.h"
#include "benchprepared.h"
#include "benchreplay.h"
#include "benchsetup.h"
#include "clients/clientsregistration.h"
#include "common/invoicing/invoicingrules.h"
#include "common/procedures/commonregistration.h"
#include "common/rules/session.h"
#include "db/connection.h"
#include "db/coreschema.h"
#include "db/rowcursor.h"
#include "db/schema.h"
#include "db/transaction.h"
#include "firstpaint.h"
#include "masterdata/masterdataregistration.h"
#include "plainpages.h"
#include "reports/holdingsoutputs.h"
#include "reports/reportdefinition.h"
#include "reports/reportlayout.h"
#include "reports/reportoutput.h"
#include "reports/reportrunner.h"
#include "reports/reportsregistration.h"
#include "reports/reportwindow.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QGraphicsView>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTextStream>

using namespace kelvora;
using namespace kelvora::reports;

namespace {

QTextStream& out() {
    static QTextStream s(stdout);
    return s;
}

const QByteArray kDefinition = R"({
 "title": "Állománylista", "subtitle": "Szerződések kezdete: 2014.01.01-2014.12.31",
 "groups": [{"field": "uknev", "heading": "Üzletkötő: {uknev}"}],
 "columns": [{"field": "ktvszam", "heading": "Kötvényszám", "width": 28},
             {"field": "ugnev", "heading": "Ügyfél", "width": 45},
             {"field": "biztneve", "heading": "Biztosító", "width": 35},
             {"field": "kezdet", "heading": "Kezdet", "width": 22},
             {"field": "evesdij", "heading": "Éves díj", "width": 28, "format": "#,##0 Ft", "align": "right", "total": true}]
})";

ReportData rows(int n) {
    ReportData d;
    d.company = {{QStringLiteral("NEV"), QStringLiteral("Árvíztűrő Alkusz Kft.")}};
    QVector<QVector<QVariant>> r;
    r.reserve(n);
    for (int i = 0; i < n; ++i)
        r.append({QStringLiteral("Üzletkötő %1").arg(i / 500), QStringLiteral("KTV-%1").arg(100000 + i),
                  QStringLiteral("Ügyfél Tükörfúrógép %1").arg(i), QStringLiteral("Allianz Hungária Zrt."),
                  QDate(2014, 1, 1).addDays(i % 365), 1000.0 * (i % 97 + 1)});
    d.main = db::ResultSet({QStringLiteral("uknev"), QStringLiteral("ktvszam"), QStringLiteral("ugnev"),
                            QStringLiteral("biztneve"), QStringLiteral("kezdet"), QStringLiteral("evesdij")},
                           r);
    return d;
}

using bench::plainLines;

using bench::ms;
using App = bench::FirstPaintApp;

void ratio(const QString& what, double figure, double base, double goal) {
    out() << what << ": " << QString::number(figure, 'f', 1) << " ms (baseline "
          << QString::number(base, 'f', 1) << " ms, ratio "
          << QString::number(figure / qMax(base, 0.001), 'f', 2) << ", goal < " << goal << " ms)\n";
    out().flush();
}

// The list's rows as the database hands them, in the list's order.
const QString kListQuery = QStringLiteral(
    "SELECT uknev, ktvszam, ugnev, biztneve, kezdet, evesdij FROM bench_lista ORDER BY uknev, ktvszam");

// The same 10,000 rows in a table of their own.
void storeRows(db::Connection& conn, const db::ResultSet& rs) {
    conn.execute(
        QStringLiteral("CREATE TABLE bench_lista (uknev VARCHAR(50), ktvszam VARCHAR(20), ugnev "
                       "VARCHAR(60), biztneve VARCHAR(60), kezdet DATE, evesdij DOUBLE PRECISION)"));
    db::Transaction tx(conn);
    for (int r = 0; r < rs.recordCount(); ++r)
        conn.execute(QStringLiteral("INSERT INTO bench_lista VALUES (?, ?, ?, ?, ?, ?)"),
                     {rs.at(r, 0), rs.at(r, 1), rs.at(r, 2), rs.at(r, 3), rs.at(r, 4), rs.at(r, 5)});
    tx.commit();
}

// The time from the window shown until its viewer has painted the first preview page of the list
// read from the database: its rows read as the layout takes them (the first pages from the first
// rows, the rest after the paint) or, with `whole`, all read before the layout begins. `pages`
// gets the report's page count once the rest is laid out.
double previewOnce(App& app, const ReportDefinition& def, db::Connection& conn, bool whole, int* pages) {
    Nyomtat window;
    window.resize(900, 1000);
    auto* viewport = window.crv->findChild<QGraphicsView*>()->viewport();
    QElapsedTimer t;
    t.start();
    window.show();
    auto produced = std::make_unique<ProducedReport>();
    produced->report.definition = &def;
    produced->report.data.company = {{QStringLiteral("NEV"), QStringLiteral("Árvíztűrő Alkusz Kft.")}};
    if (whole)
        produced->report.data.main = conn.query(kListQuery);
    else
        produced->report.data.mainRest = std::make_shared<db::RowCursor>(conn, kListQuery);
    beginLayout(*produced, Nyomtat::kFirstPages);
    window.showReport(std::move(produced));
    app.paintedAt = -1;
    app.watched = viewport;
    app.clock = &t;
    while (app.paintedAt < 0) app.processEvents(QEventLoop::WaitForMoreEvents);
    app.watched = nullptr;
    const double figure = app.paintedAt;
    while (window.shown()->rest || !window.shown()->layout.pagesKnown)
        app.processEvents(QEventLoop::WaitForMoreEvents);
    *pages = window.shown()->layout.pageCount();
    return figure;
}

// The bare work of a first page: `rows` rows of the list's statement read forward (0: all of
// them), and the first page's lines of them painted plainly.
void barePage(db::Connection& conn, int rows) {
    QSqlQuery q(conn.database());
    q.setForwardOnly(true);
    if (!q.exec(kListQuery)) qFatal("the bare list statement fails");
    const int columns = q.record().count();
    QVector<QStringList> lines;
    int read = 0;
    QVector<QVariant> row(columns);
    while ((rows == 0 || read < rows) && q.next()) {
        for (int c = 0; c < columns; ++c) row[c] = q.value(c);
        if (lines.size() < 55) {
            QStringList texts;
            for (const QVariant& v : row) texts << reportValueText(v);
            lines << texts;
        }
        ++read;
    }
    QImage img(int(210 / 25.4 * 96), int(297 / 25.4 * 96), QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    p.setFont(reportFont({8, false}));
    for (int r = 0; r < lines.size(); ++r)
        p.drawText(QPointF(40, 90 + r * 17), lines[r].join(QLatin1Char(' ')));
}

double medianOf(QVector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// The first preview page of the list read from the database, read as the layout takes its rows and
// read whole first, each the median of five runs; beside the bare work: one page's rows read and
// painted plainly (and all the rows read, the first page painted).
void previewFromDatabase(App& app, const ReportDefinition& def, db::Connection& conn, int expectedPages) {
    constexpr int kRuns = 5;
    QVector<double> inParts, whole, bareOne, bareAll;
    int pages = 0, wholePages = 0;
    for (int i = 0; i < kRuns; ++i) {
        inParts << previewOnce(app, def, conn, false, &pages);
        whole << previewOnce(app, def, conn, true, &wholePages);
        QElapsedTimer t;
        t.start();
        barePage(conn, 55);
        bareOne << ms(t);
        t.restart();
        barePage(conn, 0);
        bareAll << ms(t);
    }
    if (pages != expectedPages || wholePages != expectedPages)
        qFatal("the preview has %d and %d pages, not %d", pages, wholePages, expectedPages);
    const int rows = conn.scalar(QStringLiteral("SELECT COUNT(*) FROM bench_lista")).toInt();
    ratio(QStringLiteral("  first preview page of %1 rows read from the database, rows read as laid out")
              .arg(rows),
          medianOf(inParts), medianOf(bareOne), 100);
    out() << "    (bare: one page's rows read and painted; all rows read and the page painted: "
          << QString::number(medianOf(bareAll), 'f', 1) << " ms)\n";
    ratio(QStringLiteral("  the same, every row read before the layout"), medianOf(whole), medianOf(bareAll),
          100);
}

}  // namespace

int main(int argc, char** argv) {
    App app(argc, argv);
    QTemporaryDir dir;
    qputenv("KELVORA_DATA", dir.path().toUtf8());
    const ReportDefinition def = parseReportDefinition(kDefinition, QStringLiteral("bench"));

    // 1. 10,000 rows to PDF
    const ReportData data = rows(10000);
    QElapsedTimer t;
    t.start();
    const ReportLayout layout = layoutReport(def, data);
    writePdf(layout, dir.filePath(QStringLiteral("lista.pdf")));
    const double pdfMs = ms(t);
    t.restart();
    {
        QPdfWriter w(dir.filePath(QStringLiteral("alap.pdf")));
        w.setResolution(1200);
        plainLines(w, data.main);
    }
    ratio(QStringLiteral("10000-row list report to PDF (%1 pages)").arg(layout.pageCount()), pdfMs, ms(t),
          2000);

    // 2. the first preview page: the window shown and filled in one turn of the event loop, as its
    // constructor does, then the time until the viewer has painted its first page on the screen
    // (the report's rows are at hand as the database handed them; the window lays out what it shows
    // as its load does: the first pages now, the rest after their paint)
    Nyomtat window;  // no report code is set: it prepares nothing itself
    window.resize(900, 1000);
    auto* viewport = window.crv->findChild<QGraphicsView*>()->viewport();
    auto produced = std::make_unique<ProducedReport>();
    produced->report.definition = &def;
    produced->report.data = data;
    t.restart();
    window.show();
    beginLayout(*produced, Nyomtat::kFirstPages);
    const double layoutMs = ms(t);
    window.showReport(std::move(produced));
    const double shownMs = ms(t);
    app.paintedAt = -1;
    app.watched = viewport;
    app.clock = &t;
    while (app.paintedAt < 0) app.processEvents(QEventLoop::WaitForMoreEvents);
    const double previewMs = app.paintedAt;
    out() << "  (first pages laid out in " << QString::number(layoutMs, 'f', 1)
          << " ms, handed to the viewer in " << QString::number(shownMs - layoutMs, 'f', 1)
          << " ms, first page painted " << QString::number(previewMs - shownMs, 'f', 1) << " ms later, "
          << window.crv->pageCount() << " pages in the viewer then)\n";
    t.restart();
    {
        QImage img(int(210 / 25.4 * 96), int(297 / 25.4 * 96), QImage::Format_RGB32);
        img.fill(Qt::white);
        QPainter p(&img);
        p.setFont(reportFont({8, false}));
        for (int r = 0; r < 55; ++r) {
            QString line;
            for (int c = 0; c < data.main.fieldCount(); ++c)
                line += reportValueText(data.main.at(r, c)) + QLatin1Char(' ');
            p.drawText(QPointF(40, 90 + r * 17), line);
        }
    }
    const double imageMs = ms(t);
    t.restart();
    while (window.crv->pageCount() < layout.pageCount()) app.processEvents(QEventLoop::WaitForMoreEvents);
    out() << "  (the whole preview followed in " << QString::number(ms(t), 'f', 1) << " ms more)\n";
    // the same first pages shown by plain Qt: a preview widget of the same size whose pages are the
    // rows' lines painted plainly, until its first page is painted on the screen
    double baseMs = 0;
    {
        QPrintPreviewWidget plain;
        plain.resize(900, 1000);
        QObject::connect(&plain, &QPrintPreviewWidget::paintRequested, [&](QPrinter* printer) {
            db::ResultSet shown(data.main.fields(), data.main.rows().mid(0, 55 * Nyomtat::kFirstPages));
            plainLines(*printer, shown);
        });
        app.paintedAt = -1;
        app.watched = plain.findChild<QGraphicsView*>()->viewport();
        app.clock = &t;
        t.restart();
        plain.show();
        while (app.paintedAt < 0) app.processEvents(QEventLoop::WaitForMoreEvents);
        baseMs = app.paintedAt;
        app.watched = nullptr;
    }
    out() << "  (the first page's lines painted into an image alone: " << QString::number(imageMs, 'f', 1)
          << " ms)\n";
    ratio(QStringLiteral("first preview page of the 10000-row report (%1 pages)").arg(layout.pageCount()),
          previewMs, baseMs, 100);

    bench::registerInvoicingBase();
    clients::registerClients();
    registerReports();

    // 2b. the same first page, its rows read from each database
    bench::mindketAdatbazison(QStringLiteral("kelvora_bench_reports"),
                              [&](const QString& title, const QString& connection, bool create) {
                                  db::Connection& c = bench::foKapcsolatNyitasa(title, connection, create);
                                  storeRows(c, data.main);
                                  previewFromDatabase(app, def, c, layout.pageCount());
                                  munkamenet().FoKapcsolat.reset();
                              });

    // 3. per-agent holdings PDFs: 200 agents, 100,000 contracts
    Munkamenet& s = munkamenet();
    s.FoKapcsolat = std::make_unique<db::Connection>();
    s.FoKapcsolat->open(
        QStringLiteral("Provider=QSQLITE;Initial Catalog=") + dir.filePath(QStringLiteral("b.sqlite")), true);
    db::Connection& conn = *s.FoKapcsolat;
    db::Schema::createNew(conn);
    {
        db::Transaction tx(conn);
        conn.execute(
            QStringLiteral("INSERT INTO Biztosit (BiztKod, BiztNeve) VALUES (1, 'Allianz Hungária Zrt.')"));
        for (int a = 1; a <= 200; ++a)
            conn.execute(QStringLiteral("INSERT INTO Uzkot (UKKOD, UKNEV, UKTITULUS) VALUES (?, ?, '')"),
                         {a, QStringLiteral("Üzletkötő %1").arg(a, 3, 10, QLatin1Char('0'))});
        for (int i = 0; i < 100000; ++i) {
            if (i % 200 == 0)
                conn.execute(QStringLiteral("INSERT INTO Ugyfel (UGKOD, UGNEV) VALUES (?, ?)"),
                             {i / 200, QStringLiteral("Ügyfél %1").arg(i / 200)});
            conn.execute(
                QStringLiteral(
                    "INSERT INTO Szerzek (\"Szerződéssorszám\", KTVSZAM, SZERZODO, BIZTOSIT, UZKOTO1, "
                    "KEZDET, EDIJ) VALUES (?, ?, ?, 1, ?, ?, ?)"),
                {i, QStringLiteral("KTV-%1").arg(i), i / 200, i % 200 + 1, QDate(2014, 1, 1).addDays(i % 365),
                 1000.0 * (i % 97)});
        }
        tx.commit();
    }
    // the statements the program reads each agent's rows with, taken down as it runs
    QVector<bench::Statement> reads;
    conn.setStatementObserver([&](const QString& sql, const QVariantList& v) {
        if (sql.startsWith(QStringLiteral("SELECT S.\"Szerződéssorszám\" AS szerzid")))
            reads.append({sql, v});
    });
    t.restart();
    const QStringList files =
        holdingsPerAgent(conn, ListWindowContext::munkamenetbol(), ReportRequest(), true);
    const double runMs = ms(t);
    conn.setStatementObserver({});
    if (reads.size() != files.size()) qFatal("%d reads for %d files", int(reads.size()), int(files.size()));
    t.restart();
    {
        // the same rows read by the same statements, prepared once, and each agent's PDF painted as a
        // plain table of the report's columns on the same kind of device
        const ReportDefinition& def = loadReportDefinition(QStringLiteral("CRepRogzitett"));
        QDir().mkpath(dir.filePath(QStringLiteral("alap")));
        std::unique_ptr<bench::BareRead> read;
        QString readSql;
        for (int a = 0; a < reads.size(); ++a) {
            if (!read || readSql != reads[a].sql) {
                read = std::make_unique<bench::BareRead>(conn, reads[a].sql);
                readSql = reads[a].sql;
            }
            const QVector<QVector<QVariant>>& rs = read->run(reads[a].values);
            QVector<bench::PlainColumn> columns;
            for (const ColumnDef& c : def.columns)
                columns.append({c.heading, c.width, read->column(c.field)});
            QPdfWriter w(dir.filePath(QStringLiteral("alap/%1.pdf").arg(a)));
            w.setResolution(1200);
            w.setPageOrientation(def.landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
            bench::plainTable(w, def.title, columns, rs);
        }
    }
    ratio(
        QStringLiteral("per-agent holdings PDFs, 200 agents, 100000 contracts (%1 files)").arg(files.size()),
        runMs, ms(t), 20000);
    return 0;
}
