// Times the invoice register's refill (the list and the four summary queries of the default
// filters) among many invoices, beside the bare query of the same invoices' keys (< 300 ms), and
// the list's first screen painted in a shown grid, read in parts as the window reads it and read
// whole, beside the bare database reading one screen's rows of the list's statement and all of
// them. Sizes: KELVORA_BENCH_INVOICES (10^6), KELVORA_BENCH_LINES (3 * 10^6), the invoices'
// fulfilment dates spread over twenty years. On the embedded database and, when KELVORA_TEST_PG is
// set, on PostgreSQL; not a test. The argument "growth" runs half, the whole and twice the
// invoices and lines in turn (the whole then 600,000 invoices, so that twice the list still fits
// the grid) and shows how each figure grows.
#include "benchbackends.h"
#include "benchgrowth.h"
#include "benchsetup.h"
#include "common/invoicing/invoicingrules.h"
#include "common/procedures/commonregistration.h"
#include "common/widgets/gridfill.h"
#include "db/coreschema.h"
#include "db/rowcursor.h"
#include "firstscreen.h"
#include "invoicing/invoicingregistration.h"
#include "invoicing/register/registerstore.h"
#include "invoicing/register/registerwindow.h"
#include "masterdata/masterdataregistration.h"

#include <QTemporaryDir>

using namespace kelvora;
using kelvora::bench::envOr;
using namespace kelvora::invoicing;

namespace {

int wholeInvoices = envOr("KELVORA_BENCH_INVOICES", 1000000);
// The rows are divided by this: 2 for half of them, 0.5 for twice as many ("growth").
double divisor = 1;
int invoices() {
    return int(wholeInvoices / divisor);
}
int lines() {
    return int(envOr("KELVORA_BENCH_LINES", wholeInvoices * 3) / divisor);
}
bench::Growth growth;
bench::FirstPaintApp* app = nullptr;

void fill(db::Connection& c) {
    c.execute(
        QStringLiteral("INSERT INTO szotar (AZON, TKOD, KOD, NEV, ERTEK) VALUES (10, '1', '27', '27%', "
                       "'27'), (20, '2', 'db', 'darab', NULL), (30, '4', 'U', 'Átutalás', '0'), (50, '5', "
                       "'HUF', 'Forint', '0')"));
    // one invoice a day and a half or so, back from today over twenty years
    const QString dayOf = c.backend() == db::Backend::PostgreSQL
                              ? QStringLiteral("CAST(? AS DATE) - (i %% 7300)")
                              : QStringLiteral("date(?, '-' || (i %% 7300) || ' days')");
    c.execute(
        QStringLiteral("INSERT INTO SZLA (AZON, SZLATIP, SZLASZAM, PARTNER, PNEV, SZKELT, SZTELJ, FIZHAT, "
                       "FIZMOD, VALUTA, ARFOLYAM, NERT, AFA, BERT, GEP) SELECT i, 0, 'SZ/' || i, 7, "
                       "'Biztos Zrt.', %2, %2, %2, 30, 50, 1, 300, 81, 381, '1' FROM (%1) s")
            .arg(bench::szamsor(c, invoices()), dayOf)
            .replace(QStringLiteral("%%"), QStringLiteral("%")),
        {QDate::currentDate(), QDate::currentDate(), QDate::currentDate()});
    c.execute(
        QStringLiteral("INSERT INTO SZLASOR (AZON, SZLA, MEGN, ME, MENNY, AR, AFA, NERT, AERT, BERT, "
                       "ALAPNERT, ALAPAERT) SELECT i, 1 + (i %% %2), 'Díj', 20, 1, 100, 10, 100, 27, 127, "
                       "100, 27 FROM (%1) s")
            .arg(bench::szamsor(c, lines()))
            .arg(invoices())
            .replace(QStringLiteral("%%"), QStringLiteral("%")));
    if (c.backend() == db::Backend::PostgreSQL) c.execute(QStringLiteral("ANALYZE"));
}

void run(const QString& title, const QString& text, bool create) {
    db::Connection& c = bench::foKapcsolatNyitasa(title, text, create);
    fill(c);
    RegisterFilter f;
    f.from = QDate::currentDate().addDays(-45);
    f.to = QDate::currentDate().addDays(11);
    int listed = 0;
    const bench::Eredmeny refill = bench::mer(7, [&](int) {
        listed = registerList(c, f).recordCount();
        turnoverSummary(c, f);
    });
    const bench::Eredmeny bare = bench::mer(7, [&](int) {
        c.query(QStringLiteral("SELECT AZON FROM SZLA WHERE SZTELJ >= ? AND SZTELJ <= ?"), {f.from, f.to});
    });
    bench::sor(QStringLiteral("register refill, %1 of %2 invoices, %3 lines")
                   .arg(listed)
                   .arg(invoices())
                   .arg(lines()),
               refill, bare);
    growth.keep(title + QStringLiteral(": register refill"), refill.median, bare.median);

    // the list's first screen in the register's grid
    const db::ResultSet whole = registerList(c, f);
    bench::FirstScreenCase k;
    k.name = QStringLiteral("invoice register list");
    k.columns = 12;
    k.rows = whole.recordCount();
    k.sql = bench::lastStatement(c, [&] { registerList(c, f); });
    k.partsSql = bench::lastStatement(c, [&] { db::readAll(*registerListRows(c, f)); });
    k.inParts = [&](Racs& g) {
        RacsToltesReszenkent(7, g, registerListRows(c, f), registerGridFields(),
                             std::make_shared<db::ResultSet>(), [](int, int) {});
    };
    k.whole = [&](Racs& g) {
        db::ResultSet rs = registerList(c, f);
        RacsToltesRekordbol(7, g, rs, registerGridFields());
    };
    k.expected = [&](int r) { return whole.at(r, QStringLiteral("SZSZLASZAM")).toString(); };
    bench::firstScreen(*app, title, c, k, growth);
    munkamenet().FoKapcsolat.reset();
}

}  // namespace

int main(int argc, char** argv) {
    bench::FirstPaintApp application(argc, argv);
    app = &application;
    QTemporaryDir data;
    qputenv("KELVORA_DATA", data.path().toUtf8());
    bench::registerInvoicingBase();
    registerInvoicing();
    registerInvoiceRegisterWindows();
    RacsSzinekBeallit();
    if (argc > 1 && QString::fromLocal8Bit(argv[1]) == QLatin1String("growth")) {
        wholeInvoices = envOr("KELVORA_BENCH_INVOICES", 600000);
        growth.halfWholeDouble(
            divisor, [] { bench::mindketAdatbazison(QStringLiteral("kelvora_bench_register"), run); });
        return 0;
    }
    return bench::mindketAdatbazison(QStringLiteral("kelvora_bench_register"), run);
}
