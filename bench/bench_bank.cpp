// Times the two bank operations with a stated budget: the newer window's open-payment list over
// 1,000,000 payment rows (by client name, by insurer and by cheque), each beside a bare query of
// the same payment rows, and four lists as the user sees them (the insurer's open payments, the
// payment search by a name's beginning, the cheque balance list of 20 days and the older window's
// payer list of an insurer): each one's first screen painted in a
// shown grid, read in parts as the window reads it and, before that, read whole first, beside the
// bare database reading one screen's rows of the statement it is read by (and all of its rows); and the
// general-ledger export of 100,000 bank items, written and stamped, beside the same export by hand (the
// ledger rows read, written to a file, stamped by one statement) and the bare read of its rows, with its
// records per second. On the embedded database and, when KELVORA_TEST_PG is set, on PostgreSQL; not a test.
// The argument "growth" runs half, the whole and twice the rows in turn and shows how each figure grows.
#include "benchbackends.h"
#include "benchgrowth.h"
#include "benchpayments.h"
#include "clients/clientsregistration.h"
#include "common/invoicing/codetableschema.h"
#include "common/invoicing/invoicingrules.h"
#include "common/procedures/chequemoney.h"
#include "common/procedures/commonregistration.h"
#include "common/widgets/grid.h"
#include "common/widgets/gridfill.h"
#include "common/widgets/gridparts.h"
#include "contracts/core/contractschema.h"
#include "db/coreschema.h"
#include "db/dialect.h"
#include "db/rowcursor.h"
#include "db/servercursor.h"
#include "db/transaction.h"
#include "firstscreen.h"
#include "masterdata/masterdataregistration.h"
#include "payments/bank/breakdown.h"
#include "payments/bank/differences.h"
#include "payments/bank/ledgerexport.h"
#include "payments/cheques/paymentsearch.h"
#include "payments/paymentsregistration.h"
#include "reports/reportsregistration.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlDriver>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringEncoder>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <memory>

using namespace kelvora;
using kelvora::bench::envOr;
using kelvora::bench::out;
using namespace kelvora::payments;

namespace {

const int kWholePayments = envOr("KELVORA_BENCH_ROWS", 1000000);
const int kWholeItems = envOr("KELVORA_BENCH_ITEMS", 100000);
// The rows are divided by this: 2 for half of them, 0.5 for twice as many ("growth").
double divisor = 1;
int payments() {
    return int(kWholePayments / divisor);
}
int items() {
    return int(kWholeItems / divisor);
}
bench::Growth growth;
constexpr int kRuns = 11;

void load(db::Connection& c) {
    db::Transaction tx(c);
    c.execute(
        QStringLiteral("INSERT INTO szotar (AZON, TKOD, KOD, NEV, ERTEK) VALUES (500, '10', 'OTP', "
                       "'OTP Bank', 0)"));
    c.execute(QStringLiteral("INSERT INTO bankszla (AZON, BANK, BSZLASZ) VALUES (1, 500, '11700000-1')"));
    // the bank items' title is the first premium by transfer (26) a new database brings; it gets
    // its ledger accounts
    if (c.execute(QStringLiteral("UPDATE szotar SET TartozikSzamla = '384', KovetelSzamla = '455' WHERE "
                                 "AZON = 26 AND TKOD = '8'")) != 1)
        qFatal("the new database has no bank title 26");
    // five payments per cheque, 100 insurers, 50,000 clients; a fifth of the cheques partly forwarded
    // each cheque's payments on one day of 1,000 (the cheque balance list's date range)
    const QString day = c.backend() == db::Backend::PostgreSQL
                            ? QStringLiteral("CAST('2014-01-01' AS DATE) + (i % %1) % 1000")
                            : QStringLiteral("date('2014-01-01', ((i % %1) % 1000) || ' days')");
    c.execute(QStringLiteral(
                  "INSERT INTO d_befizetesek (CsekkAzon, Befizetett, Tipus, SzerzodoNeve, Biztosito, "
                  "BankkivonatID, Felad, Lezart, BefizetesDatum) SELECT 'CS' || CAST(i % %1 AS VARCHAR(10)), "
                  "1000, 'D', 'Ügyfél ' || CAST(i % 50000 AS VARCHAR(10)), 'Biztosító ' || CAST(i % 100 AS "
                  "VARCHAR(10)), 1, 0, 0, %3 FROM (%2) n")
                  .arg(payments() / 5)
                  .arg(bench::szamsor(c, payments()))
                  .arg(day.arg(payments() / 5)));
    // the working payer list: two rows a payer identifier, 100 insurers; a fifth of the
    // identifiers forwarded whole
    c.execute(
        QStringLiteral(
            "INSERT INTO D_BefizetokOsszevontLista (oszlop2, Tipus, biztosito, szerzodoneve, dijeloleg, "
            "elutaltosszeg) SELECT 'P' || CAST(i % %1 AS VARCHAR(10)), 2, 'Biztosító ' || CAST(i % 100 "
            "AS VARCHAR(10)), 'Ügyfél ' || CAST(i % 50000 AS VARCHAR(10)), 1000, CASE WHEN (i % %1) % "
            "5 = 0 THEN 1000 END FROM (%2) n")
            .arg(payments() / 10)
            .arg(bench::szamsor(c, payments() / 5)));
    c.execute(QStringLiteral("INSERT INTO D_tovabbutalasok (CsekkAzon, elutaltosszeg, Tipus, Felad, Lezart) "
                             "SELECT 'CS' || CAST(i * 5 AS VARCHAR(10)), 2500, 'D', 2, 0 FROM (%1) n")
                  .arg(bench::szamsor(c, payments() / 25)));
    // the bank items of the ledger export: 100 items a statement
    c.execute(QStringLiteral("INSERT INTO D_Bank_Kivonat (kivonat, datum, nyito, zaro, bankszla_id) SELECT "
                             "'K' || CAST(i AS VARCHAR(10)), ?, 0, 0, 1 FROM (%1) n")
                  .arg(bench::szamsor(c, items() / 100)),
              {QDate(2014, 3, 3)});
    c.execute(
        QStringLiteral("INSERT INTO D_BankSzamlaDijszedeshez (Szamlaszam, KivonatSzam, Sorszam, Osszeg, "
                       "UjEgyenleg, Rogzitette, Erteknap, Betoltve, Jogcim) SELECT 1 + (i - 1) / 100, '', "
                       "1 + (i - 1) % 100, 1000 + i, 0, 1, ?, 1, 26 FROM (%1) n")
            .arg(bench::szamsor(c, items())),
        {QDate(2014, 3, 3)});
    tx.commit();
    // the state the server's own vacuum keeps a settled table in
    bench::settleServerTables(c);
}

int rowsOf(const db::ResultSet& rs) {
    return rs.recordCount();
}

using bench::ms;
using App = bench::FirstPaintApp;
App* app = nullptr;

// The plan of a statement as the first-screen benches print it.
void plan(db::Connection& c, const QString& title, const QString& sql, const QVariantList& values) {
    bench::printPlan(c, title, {sql, values});
}

// With KELVORA_BENCH_PLAN set, the plan of the list's own statement.
void listPlan(db::Connection& c, const QString& title, PartnerType type, const QString& text) {
    if (!qEnvironmentVariableIsSet("KELVORA_BENCH_PLAN")) return;
    QString sql;
    QVariantList values;
    c.setStatementObserver([&](const QString& s, const QVariantList& v) {
        sql = s;
        values = v;
    });
    openPayments(c, type, text);
    c.setStatementObserver({});
    plan(c, title, sql, values);
}

void openPaymentLists(const QString& title, db::Connection& c) {
    struct Case {
        const char* name;
        PartnerType type;
        QString text;
        QString bare;
    };
    const db::Dialect& d = c.dialect();
    const QString bare = QStringLiteral(
        "SELECT ID, CsekkAzon, Biztosito, SzerzodoNeve, Befizetett FROM d_befizetesek B WHERE ");
    const QList<Case> cases = {
        {"by client name", PartnerType::Client, QStringLiteral("Ügyfél1234"),
         bare + d.derivedColumn(QStringLiteral("SzerzodoNeve_blankless_fold"), QStringLiteral("B")) +
             QStringLiteral(" = hu_fold(CAST(? AS TEXT))")},
        {"by insurer", PartnerType::Insurer, QStringLiteral("Biztosító 42"),
         bare + d.textEquals(db::IndexedColumn{QStringLiteral("Biztosito"), QStringLiteral("B")})},
        {"by cheque", PartnerType::Cheque, QStringLiteral("CS1235"),
         bare + QStringLiteral("B.CsekkAzon = ?")},
    };
    for (const Case& k : cases) {
        listPlan(c, QString::fromUtf8(k.name), k.type, k.text);
        int listed = 0, bareRows = 0;
        const bench::Eredmeny bare =
            bench::mer(kRuns, [&](int) { bareRows = rowsOf(c.query(k.bare, {k.text})); });
        const bench::Eredmeny list =
            bench::mer(kRuns, [&](int) { listed = rowsOf(openPayments(c, k.type, k.text)); });
        bench::sor(QStringLiteral("open-payment list %1 (%2 open of %3 rows)")
                       .arg(QString::fromUtf8(k.name))
                       .arg(listed)
                       .arg(bareRows),
                   list, bare);
        growth.keep(QStringLiteral("%1: open-payment list %2").arg(title, QString::fromUtf8(k.name)),
                    list.median, bare.median);
        out() << QStringLiteral("    within 1 s: %1\n").arg(list.legrosszabb < 1000 ? "yes" : "NO");
    }
}

// The columns of the open-payment list as the newer window's grid shows them.
const QStringList kListColumns = {QStringLiteral("ID"),        QStringLiteral("SEMMI"),
                                  QStringLiteral("csekkazon"), QStringLiteral("SzerzodoNeve"),
                                  QStringLiteral("pos"),       QStringLiteral("neg"),
                                  QStringLiteral("kivalaszt"), QStringLiteral("Egyenleg"),
                                  QStringLiteral("ID"),        QStringLiteral("Tipus")};

// A list as a window shows it: its grid's fill mode and columns, the list read whole, and the
// same rows as they are read.
struct ShownList {
    QString name;
    int mode = 4;
    QStringList columns;
    int checkedColumn = 2;  // the grid column compared with the list, a row in 97
    std::function<db::ResultSet()> whole;
    std::function<std::shared_ptr<db::RowCursor>()> rows;
    // the window's own fills, where it does more than fill the grid from the list (read whole
    // first, and in parts); none: the grid filled from `whole` and from `rows`
    std::function<void(Racs&)> fillWhole, fillInParts;
    int runs = kRuns;
};

// A list in a shown grid of the window's size: the time until its first screen is painted, read in
// parts (the window's way) and read whole before the fill (the way before it), and until the whole
// list is in the grid; beside the bare database reading one screen's rows of the list's statement,
// and all of them, and beside the same screen's rows read bare and shown in a plain table.
void firstScreen(const QString& title, db::Connection& c, const ShownList& l) {
    // the statements of the list read whole: the list's own statement last
    QVector<QPair<QString, QVariantList>> statements;
    c.setStatementObserver([&](const QString& s, const QVariantList& v) { statements.append({s, v}); });
    db::ResultSet whole = l.whole();
    c.setStatementObserver({});
    const QString sql = statements.last().first;
    const QVariantList values = statements.last().second;
    if (qEnvironmentVariableIsSet("KELVORA_BENCH_PLAN")) plan(c, l.name, sql, values);
    // the statements of the list read in parts: the list's own last (the insurer's open payments
    // are read in parts by a statement of their own)
    QVector<QPair<QString, QVariantList>> partStatements;
    c.setStatementObserver([&](const QString& s, const QVariantList& v) { partStatements.append({s, v}); });
    if (db::readAll(*l.rows()).recordCount() != whole.recordCount())
        qFatal("the list read in parts differs from the list read whole");
    c.setStatementObserver({});
    if (qEnvironmentVariableIsSet("KELVORA_BENCH_PLAN") && partStatements.last().first != sql)
        plan(c, l.name + QStringLiteral(", read in parts"), partStatements.last().first,
             partStatements.last().second);
    // a hand-written program runs the statements before the list's own, then the list's own
    const auto bare = [&](const QPair<QString, QVariantList>& own, int rows) {
        for (int i = 0; i + 1 < statements.size(); ++i)
            bench::bareScreenRows(c, statements[i].first, statements[i].second, 0);
        bench::bareScreenRows(c, own.first, own.second, rows);
    };
    if (whole.recordCount() <= kRacsElsoKepernyo || whole.recordCount() > kRacsMaxRekord)
        qFatal("the list has %d rows", whole.recordCount());
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* grid = new Racs(&window);
    layout->addWidget(grid);
    grid->setCols(l.columns.size());
    grid->setRows(1);
    window.resize(1280, 800);
    window.show();
    app->processEvents();
    int shown = 0;
    auto timeFill = [&](bool inParts, double* wholeMs) {
        grid->setRows(grid->fixedRows());
        app->processEvents();
        QElapsedTimer t;
        t.start();
        app->paintedAt = -1;
        app->watched = grid->table()->viewport();
        app->clock = &t;
        if (inParts && l.fillInParts) {
            l.fillInParts(*grid);
        } else if (inParts) {
            RacsToltesReszenkent(l.mode, *grid, l.rows(), l.columns, std::make_shared<db::ResultSet>(),
                                 [](int, int) {});
        } else if (l.fillWhole) {
            l.fillWhole(*grid);
        } else {
            db::ResultSet rs = l.whole();
            RacsToltesRekordbol(l.mode, *grid, rs, l.columns);
        }
        while (app->paintedAt < 0) app->processEvents(QEventLoop::WaitForMoreEvents);
        const double first = app->paintedAt;
        app->watched = nullptr;
        while (grid->rows() - grid->fixedRows() < whole.recordCount())
            app->processEvents(QEventLoop::WaitForMoreEvents);
        if (wholeMs) *wholeMs = ms(t);
        shown = grid->rows() - grid->fixedRows();
        return first;
    };
    QVector<double> firstInParts, wholeInParts, firstWhole;
    for (int i = 0; i < l.runs; ++i) {
        double w = 0;
        firstInParts << timeFill(true, &w);
        wholeInParts << w;
        firstWhole << timeFill(false, nullptr);
    }
    if (shown != whole.recordCount()) qFatal("the grid shows %d of %d rows", shown, whole.recordCount());
    const int field = whole.fieldIndex(l.columns[l.checkedColumn]);
    for (int r = 0; r < whole.recordCount(); r += 97)
        if (grid->textMatrix(r + 1, l.checkedColumn) != RacsCellaFormaz(whole.at(r, field)).szoveg)
            qFatal("the grid's row %d differs", r);
    auto median = [](QVector<double> v) {
        std::sort(v.begin(), v.end());
        return bench::Eredmeny{v[v.size() / 2], v.last()};
    };
    const bench::Eredmeny bareScreen =
        bench::mer(l.runs, [&](int) { bare(partStatements.last(), kRacsElsoKepernyo); });
    const bench::Eredmeny bareParts = bench::mer(l.runs, [&](int) { bare(partStatements.last(), 0); });
    const bench::Eredmeny bareWhole = bench::mer(l.runs, [&](int) { bare(statements.last(), 0); });
    const bench::Eredmeny inParts = median(firstInParts);
    window.hide();
    const bench::Eredmeny plainScreen =
        bench::PlainTableScreen(*app, int(l.columns.size()))
            .measure(l.runs, c, {partStatements.last().first, partStatements.last().second},
                     kRacsElsoKepernyo, [&] {
                         for (int i = 0; i + 1 < statements.size(); ++i)
                             bench::bareScreenRows(c, statements[i].first, statements[i].second, 0);
                     });
    bench::sor(QStringLiteral("%1, first screen painted (%2 of %3 rows first)")
                   .arg(l.name)
                   .arg(kRacsElsoKepernyo)
                   .arg(whole.recordCount()),
               inParts, bareScreen, QStringLiteral("bare read of one screen's rows"));
    bench::sor(QStringLiteral("  the same first screen"), inParts, plainScreen,
               QStringLiteral("bare read of one screen's rows shown in a plain table"));
    growth.keep(QStringLiteral("%1: %2, first screen").arg(title, l.name), inParts.median, bareScreen.median);
    bench::sor(QStringLiteral("  the same list read whole before its first screen"), median(firstWhole),
               bareWhole, QStringLiteral("bare read of the whole list"));
    growth.keep(QStringLiteral("%1: %2, read whole before its first screen").arg(title, l.name),
                median(firstWhole).median, bareWhole.median);
    bench::sor(QStringLiteral("  the whole list in the grid, read in parts"), median(wholeInParts), bareParts,
               QStringLiteral("bare read of the whole list by the same statement"));
    growth.keep(QStringLiteral("%1: %2, whole in parts").arg(title, l.name), median(wholeInParts).median,
                bareParts.median);
    out() << QStringLiteral("    first screen within 50 ms: %1\n").arg(inParts.median <= 50 ? "yes" : "NO");
}

// The lists timed to their first screen: the newer window's open payments of an insurer, its
// payment search by a name's beginning, its cheque balance list of 20 days' first payments, and
// the older window's payer list of an insurer while an outgoing item is entered.
void firstScreens(const QString& title, db::Connection& c) {
    const QString insurer = QStringLiteral("Biztosító 42");
    firstScreen(title, c,
                {QStringLiteral("open-payment list by insurer"), 4, kListColumns, 2,
                 [&] { return openPayments(c, PartnerType::Insurer, insurer); },
                 [&] { return openPaymentRows(c, PartnerType::Insurer, insurer); }});
    // the payment search by the beginning of a name, its selection form: the tab's work, the
    // payments read whole with the forwardings and written cell by cell before (the search read at
    // once), and the forwardings, the payments' existence, then the payments in parts
    const QString prefix = QStringLiteral("Ügyfél 123");
    const QStringList paymentFields = {QStringLiteral("BefizetesDatum"), QStringLiteral("FNEVE"),
                                       QStringLiteral("DijEloleg"),      QStringLiteral("Jogcim"),
                                       QStringLiteral("Erteknap"),       QStringLiteral("Tipus"),
                                       QStringLiteral("Kivonat")};
    const auto layOut = [](Racs& g, const MoneyGrid& m) {
        g.setRows(1);
        g.setCols(int(m.fejlec.size()));
        g.setHeadings(m.fejlec);
        for (int col = 0; col < m.szelesseg.size(); ++col) g.setColWidthTwips(col, m.szelesseg[col]);
    };
    ShownList search{QStringLiteral("payment search by a name's beginning"),
                     1,
                     paymentFields,
                     2,
                     [&] {
                         moneyForwardings(c, MoneyKey::PayerName, prefix);
                         return moneyPayments(c, MoneyKey::PayerName, prefix);
                     },
                     [&] { return moneyPaymentRows(c, MoneyKey::PayerName, prefix); }};
    search.fillWhole = [&](Racs& g) {
        const PaymentSearchOutcome o = searchPayments(c, SearchByClient, prefix, SearchStart::Choice);
        layOut(g, o.payments);
        g.setRows(1 + int(o.payments.sorok.size()));
        for (int i = 0; i < o.payments.sorok.size(); ++i)
            for (int col = 0; col < o.payments.sorok[i].size(); ++col)
                g.setTextMatrix(i + 1, col, o.payments.sorok[i][col]);
    };
    search.fillInParts = [&](Racs& g) {
        PaymentSearchInParts found = searchPaymentsInParts(c, SearchByClient, prefix, SearchStart::Choice);
        layOut(g, found.outcome.payments);
        auto rows = std::make_shared<db::ResultSet>();
        auto total = std::make_shared<qint32>(0);
        RacsToltesReszenkent(
            1, g, std::move(found.payments), paymentFields, rows, [&g, rows, total](int first, int last) {
                for (int r = first; r <= last; ++r) {
                    const QVector<QVariant>& payment = rows->rows().at(r - 1);
                    const QStringList cells = paymentCells(payment, searchTypeWord);
                    for (int col = 0; col < cells.size(); ++col)
                        g.setCell(r, col, cells[col], Qt::AlignLeft | Qt::AlignVCenter, QColor());
                    addPaymentAmount(*total, payment);
                }
            });
    };
    firstScreen(title, c, search);
    DifferenceFilter days;
    days.from = QDate(2014, 1, 1);
    days.to = QDate(2014, 1, 20);
    firstScreen(title, c,
                {QStringLiteral("cheque balance list of 20 days"),
                 11,
                 {QStringLiteral("ugnev"), QStringLiteral("Módozat"), QStringLiteral("rendszam"),
                  QStringLiteral("biztneve"), QStringLiteral("csekkazon"), QStringLiteral("befiz"),
                  QStringLiteral("elutalt"), QStringLiteral("egyenleg"), QStringLiteral("ajszam")},
                 4,
                 [&] { return chequeBalanceList(c, days); },
                 [&] { return chequeBalanceRows(c, days); },
                 {},
                 {},
                 5});
    PayerListRequest forward;
    forward.editing = true;
    forward.newItem = true;
    forward.chosenTitle = 24;
    forward.chosenClass = 1;
    forward.insurerShown = true;
    forward.insurer = insurer;
    firstScreen(title, c,
                {QStringLiteral("older window's payer list by insurer"),
                 4,
                 {QStringLiteral("ID"), QStringLiteral("SEMMI"), QStringLiteral("oszlop2"),
                  QStringLiteral("SzerzodoNeve"), QStringLiteral("pos"), QStringLiteral("neg"),
                  QStringLiteral("KIVALASZT"), QStringLiteral("kulonbseg")},
                 2,
                 [&] { return payerBalanceList(c, forward); },
                 [&] { return payerBalanceRows(c, forward); },
                 {},
                 {},
                 5});
}

// The ledger rows of the account's unstamped bank items, as the export reads them.
const QString kLedgerRows = QStringLiteral(
    "SELECT * FROM D_BriselKonyvelesiFajl WHERE FOKKONYV_AZON IS NULL AND Bankszla_id = ? ORDER BY datum, "
    "id");

// The export's work by hand, in one transaction: the ledger rows read, written as the file's
// records (each value as its variant's text) in the file's code page, and every exported item
// stamped with the export's number by one statement.
int bareLedgerExport(db::Connection& c, const QString& path, int number) {
    db::Transaction tx(c);
    const db::ResultSet rows = c.query(kLedgerRows, {1});
    const int written = rows.fieldCount() - 4;
    QString text;
    for (int i = 0; i < rows.recordCount(); ++i) {
        text += QLatin1String("^startrecord\r\n^type  1\r\n^field sorszam   ");
        text += QString::number(i + 1);
        text += QLatin1String("\r\n");
        for (int f = 0; f < written; ++f) {
            text += QLatin1String("^field ");
            text += rows.fieldName(f);
            text += QLatin1Char(' ');
            text += rows.at(i, f).toString();
            text += QLatin1String("\r\n");
        }
        text += QLatin1String("^endrecord\r\n");
    }
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        qFatal("the bare export cannot write its file");
    QStringEncoder enc("windows-1250");
    file.write(enc.encode(text));
    file.close();
    const int stamped =
        c.execute(QStringLiteral(
                      "UPDATE D_BankSzamlaDijszedeshez SET FOKKONYV_AZON = ? WHERE FOKKONYV_AZON IS NULL AND "
                      "Szamlaszam IN (SELECT ID FROM D_Bank_Kivonat WHERE bankszla_id = ?)"),
                  {number, 1});
    tx.commit();
    return stamped;
}

// The next run exports the same items again: their stamps are taken off, outside the timing.
void unstamp(db::Connection& c) {
    c.execute(QStringLiteral("UPDATE D_BankSzamlaDijszedeshez SET FOKKONYV_AZON = NULL"));
}

// The median and the worst of `runs` runs of `work`, each followed by `after` outside the timing.
bench::Eredmeny timedRuns(int runs, const std::function<void()>& work, const std::function<void()>& after) {
    QVector<double> ms;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        work();
        ms << t.nsecsElapsed() / 1e6;
        after();
    }
    std::sort(ms.begin(), ms.end());
    return {ms[ms.size() / 2], ms.last()};
}

void ledger(const QString& title, db::Connection& c) {
    LedgerRequest r;
    r.account = 1;
    r.firm = QStringLiteral("1");
    r.user = QStringLiteral("1");
    int written = 0;
    const bench::Eredmeny bareRead = bench::mer(3, [&](int) { written = rowsOf(c.query(kLedgerRows, {1})); });
    const QString barePath =
        QDir(QString::fromLocal8Bit(qgetenv("KELVORA_DATA"))).filePath(QStringLiteral("bare.txt"));
    int bareStamped = 0;
    const bench::Eredmeny bare = timedRuns(
        3, [&] { bareStamped = bareLedgerExport(c, barePath, 999999); }, [&] { unstamp(c); });
    if (bareStamped != written) qFatal("the bare export stamped %d of %d items", bareStamped, written);
    QFile::remove(barePath);
    if (qEnvironmentVariableIsSet("KELVORA_BENCH_TRACE")) {
        // the statements of one export with the time up to the next one
        auto t = std::make_shared<QElapsedTimer>();
        auto last = std::make_shared<QString>();
        t->start();
        c.setStatementObserver([t, last](const QString& sql, const QVariantList&) {
            out() << QStringLiteral("    %1 ms  %2\n")
                         .arg(t->nsecsElapsed() / 1e6, 0, 'f', 2)
                         .arg(last->left(100));
            *last = sql;
            t->restart();
        });
        const LedgerOutcome o = exportBankItems(c, r, [](const QString&) { return true; });
        out()
            << QStringLiteral("    %1 ms  %2\n").arg(t->nsecsElapsed() / 1e6, 0, 'f', 2).arg(last->left(100));
        c.setStatementObserver({});
        unstamp(c);
        QFile::remove(o.path);
    }
    QVector<double> rates;
    LedgerOutcome o;
    const bench::Eredmeny run = timedRuns(
        3,
        [&] {
            QElapsedTimer t;
            t.start();
            o = exportBankItems(c, r, [](const QString&) { return true; });
            rates << o.records / (t.nsecsElapsed() / 1e9);
            if (o.records != written) qFatal("the export wrote %d of %d records", o.records, written);
        },
        [&] {
            unstamp(c);
            QFile::remove(o.path);
        });
    bench::sor(QStringLiteral("ledger export of %1 items, written and stamped").arg(written), run, bare,
               QStringLiteral("bare export (read, file, stamp)"));
    growth.keep(title + QStringLiteral(": ledger export"), run.median, bare.median);
    out() << QStringLiteral("    the bare read alone: median %1 ms\n").arg(bareRead.median, 0, 'f', 2);
    std::sort(rates.begin(), rates.end());
    out() << QStringLiteral("    %1 records/s (slowest run %2); at least 50,000/s: %3\n")
                 .arg(rates[rates.size() / 2], 0, 'f', 0)
                 .arg(rates.first(), 0, 'f', 0)
                 .arg(rates.first() >= 50000 ? "yes" : "NO");
    out().flush();
}

void run(const QString& title, const QString& connection, bool create) {
    bench::foKapcsolatNyitasa(title, connection, create);
    Munkamenet& s = munkamenet();
    s.FelhasznaloKod = 1;
    QElapsedTimer t;
    t.start();
    load(*s.FoKapcsolat);
    out() << QStringLiteral("  %1 payment rows and %2 bank items loaded in %3 s\n")
                 .arg(payments())
                 .arg(items())
                 .arg(t.elapsed() / 1000.0, 0, 'f', 1);
    openPaymentLists(title, *s.FoKapcsolat);
    firstScreens(title, *s.FoKapcsolat);
    ledger(title, *s.FoKapcsolat);
    s.FoKapcsolat.reset();
}

}  // namespace

int main(int argc, char** argv) {
    App application(argc, argv);
    app = &application;
    QTemporaryDir data;
    qputenv("KELVORA_DATA", data.path().toUtf8());
    bench::registerPaymentsBase();
    if (argc > 1 && QString::fromLocal8Bit(argv[1]) == QLatin1String("growth")) {
        growth.halfWholeDouble(divisor,
                               [] { bench::mindketAdatbazison(QStringLiteral("kelvora_bench_bank"), run); });
        return 0;
    }
    return bench::mindketAdatbazison(QStringLiteral("kelvora_bench_bank"), run);
}
