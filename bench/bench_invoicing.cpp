// Times the invoice editor's work among many invoices, each beside its bare baseline: opening a
// 200-line invoice (< 150 ms), the client buyer list (< 300 ms), storing a line (< 10 ms median;
// beside the same rows written by hand under the same locks, and beside one INSERT alone),
// numbering and printing a 200-line invoice in two copies to PDF (< 1 s; beside the same print by
// hand: the totals stored, the number drawn, the rows read and both copies painted as the form
// lays them out; median of five), and eight workstations
// numbering at once (>= 300 numbers/s on PostgreSQL; KELVORA_BENCH_NUMBERS_EACH per workstation,
// 1,000; timed with the invoices made alongside and the numbering alone, with the workstations'
// retries, Connection::retries(); the numbers checked for gaps and duplicates). Sizes: KELVORA_BENCH_INVOICES
// (10^6), KELVORA_BENCH_LINES (3 * 10^6), KELVORA_BENCH_CLIENTS (300,000). The filled tables are vacuumed and
// analysed before anything is timed, as the server's maintenance would have done. On the embedded database
// and, when KELVORA_TEST_PG is set, on PostgreSQL; not a test.
#include "bareinvoiceprint.h"
#include "benchbackends.h"
#include "benchsetup.h"
#include "clients/clientsregistration.h"
#include "common/invoicing/invoicenumbers.h"
#include "common/invoicing/invoicingrules.h"
#include "common/procedures/commonregistration.h"
#include "common/widgets/contentcombo.h"
#include "db/coreschema.h"
#include "invoicing/buyerlistmodel.h"
#include "invoicing/invoicestore.h"
#include "invoicing/invoicingjobs.h"
#include "invoicing/invoicingregistration.h"
#include "masterdata/masterdataregistration.h"
#include "reports/invoiceprinting.h"
#include "reports/reportsregistration.h"

#include <QApplication>
#include <QHash>
#include <QPageLayout>
#include <QPrinter>
#include <QTemporaryDir>
#include <algorithm>
#include <functional>
#include <mutex>
#include <thread>

using namespace kelvora;
using kelvora::bench::envOr;
using namespace kelvora::invoicing;

namespace {

const int kInvoices = envOr("KELVORA_BENCH_INVOICES", 1000000);
const int kLines = envOr("KELVORA_BENCH_LINES", 3000000);
const int kClients = envOr("KELVORA_BENCH_CLIENTS", 300000);
constexpr int kBig = 200;  // lines of the invoice opened and printed

void fill(db::Connection& c) {
    c.execute(
        QStringLiteral("INSERT INTO szotar (AZON, TKOD, KOD, NEV, ERTEK) VALUES (10, '1', '27', '27%', "
                       "'27'), (20, '2', 'db', 'darab', NULL), (30, '4', 'U', 'Átutalás', '0'), (50, '5', "
                       "'HUF', 'Forint', '0'), (40, '3', 'OTP', 'OTP', NULL)"));
    c.execute(QStringLiteral("INSERT INTO bankszla (AZON, BANK, BSZLASZ) VALUES (1, 40, '11773016')"));
    c.execute(QStringLiteral(
        "INSERT INTO CEG (NEV, VALUTA, PNZ, KEZDO, SZLPLD) VALUES ('Alkusz Kft.', 50, 'Ft', 0, "
        "2)"));
    c.execute(
        QStringLiteral("INSERT INTO Biztosit (BiztKod, BiztNeve, LevCim, FIDO) VALUES (7, 'Biztos Zrt.', "
                       "'Budapest', 8)"));
    c.execute(
        QStringLiteral("INSERT INTO UGYFEL (UGKOD, UGNEV, UGVAROS) SELECT i, 'Ügyfél ' || i, 'Budapest' FROM "
                       "(%1) s")
            .arg(bench::szamsor(c, kClients)));
    c.execute(
        QStringLiteral("INSERT INTO SZLA (AZON, SZLATIP, PARTNER, PNEV, SZKELT, SZTELJ, FIZHAT, FIZMOD, "
                       "VALUTA, ARFOLYAM, BANKSZLA, GEP) SELECT i, 0, 7, 'Biztos Zrt.', ?, ?, ?, 30, 50, 1, "
                       "1, '1' FROM (%1) s")
            .arg(bench::szamsor(c, kInvoices)),
        {QDate(2014, 1, 1), QDate(2014, 1, 1), QDate(2014, 1, 9)});
    c.execute(
        QStringLiteral("INSERT INTO SZLASOR (AZON, SZLA, MEGN, ME, MENNY, AR, AFA, NERT, AERT, BERT, "
                       "ALAPNERT, ALAPAERT) SELECT i, 1 + (i %% %2), 'Díj', 20, 1, 100, 10, 100, 27, 127, "
                       "100, 27 FROM (%1) s")
            .arg(bench::szamsor(c, kLines))
            .arg(kInvoices)
            .replace(QStringLiteral("%%"), QStringLiteral("%")));
    // The tables as an office works with them: on PostgreSQL a table just filled in bulk has no
    // statistics and no visibility map until the server's own maintenance comes by, and an index
    // read then visits every row's page as well; when that happens would decide the figures.
    if (c.dialect().isPostgres())
        bench::settleServerTables(
            c, {QStringLiteral("UGYFEL"), QStringLiteral("SZLA"), QStringLiteral("SZLASOR"),
                QStringLiteral("Biztosit"), QStringLiteral("szotar")});
    else
        c.execute(QStringLiteral("ANALYZE"));
}

void run(const QString& title, const QString& text, bool create) {
    db::Connection& c = bench::foKapcsolatNyitasa(title, text, create);
    fill(c);
    const int big = createInvoice(c, QDate::currentDate(), QStringLiteral("bench"));
    qint64 bigVersion = 0;  // the editor's version of the invoice just made
    storeBuyer(c, big, bigVersion, *buyerRow(c, 7));
    storeHeader(c, big, bigVersion, HeaderField::FizMod, 30);
    SzamlaTetelRekord t;
    t.MEGN = QStringLiteral("Díjbeszedés");
    t.ME = 20;
    t.AFA = 10;
    t.AR = 10.5;
    t.MENNY = 3;
    for (int i = 0; i < kBig; ++i) storeLine(c, big, bigVersion, 50, 1, t, true);

    const bench::Eredmeny open = bench::mer(9, [&](int) {
        invoiceRow(c, big);
        invoiceLines(c, big);
        invoiceTotals(c, big);
    });
    const bench::Eredmeny openBare =
        bench::mer(9, [&](int) { c.query(QStringLiteral("SELECT * FROM SZLASOR WHERE SZLA = ?"), {big}); });
    bench::sor(QStringLiteral("editor open, %1 lines").arg(kBig), open, openBare);

    const bench::Eredmeny buyers = bench::mer(5, [&](int) { buyerChoices(c, 1); });
    const bench::Eredmeny buyersBare =
        bench::mer(5, [&](int) { c.query(QStringLiteral("SELECT UGKOD FROM UGYFEL")); });
    bench::sor(QStringLiteral("client buyer list read whole, %1 clients").arg(kClients), buyers, buyersBare);

    // The window's drop-down: the list put into a shown box and painted, read a part at a time,
    // beside its length and its first part read bare by the same statements.
    const QString firstPartSql =
        QStringLiteral("SELECT UGNEV, UGKOD FROM UGYFEL ORDER BY ") +
        c.dialect().orderByKeys(c.dialect().orderKeys(db::IndexedColumn{QStringLiteral("UGNEV")})) +
        QStringLiteral(", UGKOD LIMIT ?");
    ContentCombo box;
    box.show();
    QCoreApplication::processEvents();
    const bench::Eredmeny shown = bench::mer(9, [&](int) {
        setBuyerList(&box, new BuyerListModel(c, 1, &box));
        box.repaint();
    });
    const bench::Eredmeny shownBare = bench::mer(9, [&](int) {
        c.scalar(QStringLiteral("SELECT COUNT(*) FROM UGYFEL"));
        c.query(firstPartSql, {BuyerListModel::kPartRows});
    });
    bench::sor(QStringLiteral("client buyer list to its first screen, %1 clients").arg(kClients), shown,
               shownBare);
    // a typed beginning sought in the shown list, beside the count of the names before it
    const QStringList typed{QStringLiteral("Ügyfél 2"), QStringLiteral("Ügyfél 77"),
                            QStringLiteral("ügyfél 15")};
    const bench::Eredmeny sought = bench::mer(9, [&](int i) {
        auto* list = static_cast<BuyerListModel*>(box.model());
        list->match(list->index(0), Qt::DisplayRole, typed[i % typed.size()], 1,
                    Qt::MatchStartsWith | Qt::MatchWrap);
    });
    const bench::Eredmeny soughtBare = bench::mer(9, [&](int i) {
        const QString key = c.dialect().orderKeys(db::IndexedColumn{QStringLiteral("UGNEV")}).value(0);
        c.scalar(
            QStringLiteral("SELECT (SELECT COUNT(*) FROM UGYFEL WHERE %1 IS NULL) + (SELECT COUNT(*) FROM "
                           "UGYFEL WHERE %1 < %2)")
                .arg(key, c.dialect().orderKeys(QStringLiteral("CAST(? AS TEXT)")).value(0)),
            {typed[i % typed.size()]});
    });
    bench::sor(QStringLiteral("typed beginning sought in the list"), sought, soughtBare);
    // the part from a typed beginning and from an invoice's buyer, sought by the order keys,
    // beside one row read by its key
    const bench::Eredmeny fromPrefix = bench::mer(
        9, [&](int i) { buyerChoicesFromPrefix(c, 1, typed[i % typed.size()], BuyerListModel::kPartRows); });
    const bench::Eredmeny fromBuyer = bench::mer(
        9, [&](int i) { buyerChoicesFromBuyer(c, 1, -(kClients - 1000 * i), BuyerListModel::kPartRows); });
    const bench::Eredmeny byKey = bench::mer(9, [&](int i) {
        c.query(QStringLiteral("SELECT UGNEV FROM UGYFEL WHERE UGKOD = ?"), {kClients - 1000 * i});
    });
    bench::sor(QStringLiteral("list part from a typed beginning"), fromPrefix, byKey,
               QStringLiteral("one row by its key"));
    bench::sor(QStringLiteral("list part from an invoice's buyer"), fromBuyer, byKey,
               QStringLiteral("one row by its key"));
    box.hide();

    const int small = createInvoice(c, QDate::currentDate(), QStringLiteral("bench"));
    qint64 smallVersion = 0;
    const bench::Eredmeny line =
        bench::mer(51, [&](int) { storeLine(c, small, smallVersion, 50, 1, t, true); });
    // The same work by hand: one transaction under the job's and the line table's locks, the line
    // inserted at the highest key plus one with its amounts, the invoice's total written over the
    // version read while the invoice has no number (the editor's claim), its new version read back.
    const int bareInvoice = createInvoice(c, QDate::currentDate(), QStringLiteral("bench"));
    qint64 bareVersion =
        c.scalar(QStringLiteral("SELECT row_version FROM SZLA WHERE AZON = ?"), {bareInvoice}).toLongLong();
    const bench::Eredmeny lineBare = bench::mer(51, [&](int) {
        c.beginWrite();
        if (c.dialect().isPostgres()) {
            c.execute(QStringLiteral("SELECT pg_advisory_xact_lock(1)"));
            c.execute(QStringLiteral("LOCK TABLE SZLASOR IN SHARE ROW EXCLUSIVE MODE"));
        }
        c.execute(
            QStringLiteral("INSERT INTO SZLASOR (AZON, SZLA, MEGN, ME, MENNY, AR, AFA, NERT, AERT, BERT, "
                           "ALAPNERT, ALAPAERT) VALUES ((SELECT COALESCE(MAX(AZON), 0) + 1 FROM SZLASOR), ?, "
                           "'Díjbeszedés', 20, 3, 11, 10, 33, 9, 42, 33, 9)"),
            {bareInvoice});
        const db::ResultSet claimed = c.query(
            QStringLiteral(
                "UPDATE SZLA SET KOVETEL = (SELECT SUM(ALAPNERT + ALAPAERT) FROM SZLASOR WHERE SZLA = "
                "?), row_version = row_version + 1 WHERE AZON = ? AND row_version = ? AND (SZLASZAM "
                "IS NULL OR TRIM(SZLASZAM) = '') RETURNING row_version"),
            {bareInvoice, bareInvoice, bareVersion});
        if (claimed.recordCount() != 1) qFatal("the bare line store lost its claim");
        bareVersion = claimed.at(0, 0).toLongLong();
        c.commit();
    });
    const bench::Eredmeny lineInsert = bench::mer(51, [&](int i) {
        c.execute(QStringLiteral("INSERT INTO SZLASOR (AZON, SZLA, MEGN) VALUES (?, -1, 'x')"), {-1 - i});
    });
    bench::sor(QStringLiteral("line stored"), line, lineBare);
    bench::sor(QStringLiteral("line stored, beside one INSERT alone"), line, lineInsert);

    // The print, five times over, each beside the same print by hand: the invoice's number taken
    // away and the editor's version read again between the runs, untimed.
    QTemporaryDir dir;
    Munkamenet& m = munkamenet();
    const auto unnumbered = [&] {
        c.execute(QStringLiteral("UPDATE SZLA SET SZLASZAM = NULL WHERE AZON = ?"), {big});
        bigVersion =
            c.scalar(QStringLiteral("SELECT row_version FROM SZLA WHERE AZON = ?"), {big}).toLongLong();
    };
    QVector<double> printMs, bareMs;
    for (int run = 0; run < 5; ++run) {
        unnumbered();
        printMs << bench::mer(1, [&](int) {
                       storePrintTotals(c, big, bigVersion, QString(), false);
                       m.SzamlaErtek2 = 0;
                       m.SzamlaPeldany = 0;
                       QPrinter printer;
                       printer.setOutputFileName(dir.filePath(QStringLiteral("big.pdf")));
                       reports::InvoiceSelection selection;
                       selection.invoice = big;
                       reports::printInvoice(c, selection, printer);
                   }).median;
        unnumbered();
        bareMs << bench::mer(1, [&](int) {
                      QPrinter printer;
                      printer.setOutputFileName(dir.filePath(QStringLiteral("bare.pdf")));
                      printer.setFullPage(true);
                      printer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                                        QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter));
                      bigVersion = bench::bareInvoicePrint(c, big, 7, bigVersion,
                                                           db::jobLockKey(kInvoiceEditingJob), printer);
                  }).median;
    }
    const auto ofRuns = [](QVector<double> ms) {
        std::sort(ms.begin(), ms.end());
        return bench::Eredmeny{ms[ms.size() / 2], ms.last()};
    };
    bench::sor(QStringLiteral("number and PDF, 2 copies of %1 lines").arg(kBig), ofRuns(printMs),
               ofRuns(bareMs), QStringLiteral("the same print by hand"));

    constexpr int kStations = 8;
    const int kEach = envOr("KELVORA_BENCH_NUMBERS_EACH", 1000);
    // A workstation that failed: at which step, the program's message with its native code, and how
    // many times its connection had begun a transaction again or repeated one after a conflict.
    QStringList failures;
    std::mutex failuresLock;
    // how many times the workstations of each run waited for a lock or repeated a transaction after a
    // conflict (Connection::retries()), beside its figures
    QHash<QString, int> retried;
    // Eight workstations at once, twice: each making its invoices and numbering each at once, then
    // each numbering invoices made beforehand (the numbering alone).
    const auto together = [&](const QString& what,
                              const std::function<void(db::Connection&, int, QString&)>& job) {
        return bench::mer(1, [&](int) {
            std::vector<std::thread> threads;
            for (int w = 0; w < kStations; ++w)
                threads.emplace_back([&, what, w] {
                    db::Connection own;
                    QString step = QStringLiteral("opening");
                    try {
                        own.open(text);
                        job(own, w, step);
                    } catch (...) {
                        const std::exception_ptr failure = std::current_exception();
                        QString code;
                        try {
                            std::rethrow_exception(failure);
                        } catch (const Error& e) {
                            code = e.nativeCode();
                        } catch (...) {
                        }
                        const std::lock_guard<std::mutex> held(failuresLock);
                        failures << QStringLiteral("%1, workstation %2, %6: %3 (code %4; %5 retries)")
                                        .arg(what)
                                        .arg(w)
                                        .arg(describeFailure(failure),
                                             code.isEmpty() ? QStringLiteral("-") : code)
                                        .arg(own.retries())
                                        .arg(step);
                    }
                    const std::lock_guard<std::mutex> held(failuresLock);
                    retried[what] += own.retries();
                });
            for (std::thread& th : threads) th.join();
        });
    };
    const auto number = [](db::Connection& own, int szamla) {
        SzamlaszamKeres k;
        k.ev = QStringLiteral("2030");
        k.szamla = szamla;
        szamlaszamKioszt(own, k);
    };
    const bench::Eredmeny made =
        together(QStringLiteral("made and numbered"), [&](db::Connection& own, int w, QString& step) {
            for (int i = 0; i < kEach; ++i) {
                step = QStringLiteral("making its invoice %1").arg(i + 1);
                const int szamla = createInvoice(own, QDate(2030, 1, 1), QString::number(w));
                step = QStringLiteral("numbering its invoice %1").arg(i + 1);
                number(own, szamla);
            }
        });
    QVector<QVector<int>> waiting(kStations);
    for (int w = 0; w < kStations; ++w)
        for (int i = 0; i < kEach; ++i)
            waiting[w] << createInvoice(c, QDate(2030, 1, 1), QStringLiteral("w%1").arg(w));
    const bench::Eredmeny numbered =
        together(QStringLiteral("numbered"), [&](db::Connection& own, int w, QString& step) {
            for (int szamla : waiting[w]) {
                step = QStringLiteral("numbering invoice %1").arg(szamla);
                number(own, szamla);
            }
        });
    for (const auto& [what, e] : {std::pair{QStringLiteral("made and numbered"), made},
                                  std::pair{QStringLiteral("numbered"), numbered}})
        bench::out() << QStringLiteral(
                            "  eight workstations, %1: %2 numbers in %3 ms, %4 numbers/s, %5 retries\n")
                            .arg(what)
                            .arg(kStations * kEach)
                            .arg(e.median, 0, 'f', 1)
                            .arg(kStations * kEach * 1000.0 / qMax(1.0, e.median), 0, 'f', 0)
                            .arg(retried.value(what));
    bench::out() << QStringLiteral("  eight workstations: %1 failed\n").arg(failures.size());
    for (const QString& failure : failures) bench::out() << QStringLiteral("    %1\n").arg(failure);
    const int distinct =
        c.scalar(QStringLiteral("SELECT COUNT(DISTINCT SZLASZAM) FROM SZLA WHERE SZLASZAM LIKE 'SZ/2030/%'"))
            .toInt();
    const int highest =
        c.scalar(QStringLiteral("SELECT SZLASZAM FROM SZLATOMB WHERE EV = '2030' AND SZLATOMB = 0")).toInt();
    bench::out() << QStringLiteral("  numbers of 2030: %1 distinct, the block at %2 (%3)\n")
                        .arg(distinct)
                        .arg(highest)
                        .arg(distinct == highest ? QStringLiteral("no gap, no duplicate")
                                                 : QStringLiteral("GAP OR DUPLICATE"));
    bench::out().flush();
    resetMunkamenet();
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QTemporaryDir data;
    qputenv("KELVORA_DATA", data.path().toUtf8());
    bench::registerInvoicingBase();
    clients::registerClients();
    reports::registerReports();
    invoicing::registerInvoicing();
    return bench::mindketAdatbazison(QStringLiteral("kelvora_bench_invoicing"), run);
}
