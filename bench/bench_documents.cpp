// Times the documents subsystem's two large jobs, each beside a bare baseline of the same run:
// the missing-attachment list over 1,000,000 contracts (10,000 of them recorded in the last week,
// 50 catalogue entries; baselines: a bare select of the week's contracts, and the bare read of the
// list's own statement), and the terms download of 100,000 terms from a loopback server (baseline: a bare
// prepared insert of as many rows). On the embedded database and, when KELVORA_TEST_PG is set, on PostgreSQL.
// Prints the median and the worst in milliseconds, the ratio of the medians and the terms stored per second;
// not a test.
#include "../tests/services/replyserver.h"
#include "benchbackends.h"
#include "clients/clientsregistration.h"
#include "common/invoicing/invoicingrules.h"
#include "common/procedures/commonregistration.h"
#include "common/rules/workstation.h"
#include "contracts/contractsregistration.h"
#include "db/coreschema.h"
#include "db/transaction.h"
#include "documents/attachments/attachmentcatalogue.h"
#include "documents/documentsregistration.h"
#include "documents/terms/termscatalogue.h"
#include "firstscreen.h"
#include "masterdata/masterdataregistration.h"
#include "services/servicesettings.h"
#include "services/servicesschema.h"

#include <QApplication>
#include <QDate>
#include <QTemporaryDir>

using namespace kelvora;
using kelvora::bench::out;

namespace {

// The load of fill and the rates printed at the end follow from these counts. kThisWeek must stay
// at or below kContracts, because the first kThisWeek contract numbers are the ones dated today.
constexpr int kContracts = 1000000;
constexpr int kThisWeek = 10000;
constexpr int kEntries = 50;
constexpr int kTerms = 100000;
// Used by the missing-attachment timings only; the terms download and its baseline run three times
// each.
constexpr int kRuns = 7;

// Loads everything in one transaction. The rows are computed from their running number, so two
// loads on the same day give the same data and both backends time the same work.
void fill(db::Connection& c) {
    db::Transaction tx(c);
    const QStringList main{"AHB", "GEN", "GAR", "AXA", "Pos"};
    for (int b = 1; b <= 10; ++b)
        c.execute(
            QStringLiteral("INSERT INTO Biztosit (BiztKod, BiztNeve, \"Főbiztosító\") VALUES (?, ?, ?)"),
            {b, QStringLiteral("Biztosító %1").arg(b), main[b % main.size()]});
    // Modes take these types in turn by m % 4: mode 1 gets 21, mode 4 gets 11. Their insurer is m
    // % 10 + 1, so mode 10 belongs to insurer 1.
    const int mainModes[] = {11, 21, 22, 32};
    for (int m = 1; m <= 20; ++m)
        c.execute(
            QStringLiteral("INSERT INTO Modozat (ModKod, MODNEVE, MODTIP, ModBizt) VALUES (?, ?, ?, ?)"),
            {m, QStringLiteral("Módozat %1").arg(m), mainModes[m % 4], (m % 10) + 1});
    const QString series = bench::szamsor(c, 10000);
    c.execute(QStringLiteral(
                  "INSERT INTO Ugyfel (UGKOD, UGNEV, UGISZAM, UGVAROS, UGUTCA) SELECT i, "
                  "'Ügyfél ' || CAST(i AS VARCHAR(10)), 1000 + i % 100, 'Budapest', 'Fő utca' FROM (%1) n")
                  .arg(series));
    const QString today = QDate::currentDate().toString(Qt::ISODate);
    // Sixty days back lies well outside the seven-day window that the baseline in missingList
    // selects, so these contracts are passed over.
    const QString old = QDate::currentDate().addDays(-60).toString(Qt::ISODate);
    // Contract 10000 is the last one dated today and 10001 the first with the old date. The two
    // dates are bound in the order of the CASE branches. PostgreSQL needs the casts, since a CASE
    // over bare parameters would be typed as text there.
    c.execute(QStringLiteral(
                  "INSERT INTO szerzek (\"Szerződéssorszám\", KTVSZAM, ROGZDAT, BIZTOSIT, MODOZAT, SZERZODO) "
                  "SELECT i, 'K-' || CAST(i AS VARCHAR(10)), CASE WHEN i <= %2 THEN %3 "
                  "ELSE %3 END, 1 + i % 10, 1 + i % 20, 1 + i % 10000 FROM (%1) n")
                  .arg(bench::szamsor(c, kContracts))
                  .arg(kThisWeek)
                  .arg(c.dialect().isPostgres() ? QStringLiteral("CAST(? AS DATE)") : QStringLiteral("?")),
              {today, old});
    // Mixes entries with and without an insurer or a mode. Entry 1 names GEN and type 21, entry 3
    // has no insurer, entry 4 no mode, and entry 12 neither. Type 11 is never named, because e % 4
    // == 0 takes the null branch.
    for (int e = 1; e <= kEntries; ++e) {
        const QVariant insurer = e % 3 == 0 ? QVariant() : QVariant(main[e % main.size()]);
        const QVariant mode = e % 4 == 0 ? QVariant() : QVariant(mainModes[e % 4]);
        documents::storeAttachmentEntry(
            c, {insurer, mode, QStringLiteral("Melléklet %1").arg(e), e % 2 == 0, e == 1});
    }
    // Contracts 1 to 5000, half of those dated today, get a row for attachment 2, so the list
    // meets contracts both with and without a recorded attachment.
    c.execute(
        QStringLiteral(
            "INSERT INTO D_SzerzMellekletek (Azonosito, MellekletID, Allapot) SELECT i, 2, 1 FROM (%1) n")
            .arg(bench::szamsor(c, kThisWeek / 2)));
    tx.commit();
    // Done after the commit and before any timing, so that the planner chooses its plans for the
    // loaded tables and not for nearly empty ones.
    for (const char* t : {"szerzek", "Biztosit", "Modozat", "Ugyfel", "D_Mellekletek", "D_SzerzMellekletek"})
        c.refreshStatistics(QString::fromLatin1(t));
    // The statement has to be built first, because that call also fills params. EXPLAIN ANALYZE
    // really runs the query, so with this switch set the data may already be cached when the
    // timing starts.
    if (qEnvironmentVariableIsSet("KELVORA_BENCH_PLAN") && c.dialect().isPostgres()) {
        QVariantList params;
        const QString sql = documents::missingAttachmentsStatement(c, {}, {}, params);
        const auto plan = c.query(QStringLiteral("EXPLAIN ANALYZE ") + sql, params);
        for (int r = 0; r < plan.recordCount(); ++r) out() << "    " << plan.at(r, 0).toString() << "\n";
    }
}

// Builds the whole reply in memory: a heading, then records closed by a bar with their fields
// parted by semicolons. The first arg fills all four places of %1. Term 29 becomes "29;Biztosító
// 9;Módozat 9;Feltétel 29 leírása;NY-29;2024.01.02;x;f29.pdf|", its day being 1 + 29 % 28 padded
// to two digits.
QByteArray termsReply() {
    QByteArray r = "fej|";
    for (int i = 1; i <= kTerms; ++i)
        r += QStringLiteral("%1;Biztosító %2;Módozat %3;Feltétel %1 leírása;NY-%1;2024.01.%4;x;f%1.pdf|")
                 .arg(i)
                 .arg(i % 10)
                 .arg(i % 20)
                 .arg(1 + i % 28, 2, 10, QLatin1Char('0'))
                 .toUtf8();
    return r;
}

// Compares the list with two baselines: a plain select of the same week, which shows what the
// search for missing attachments adds, and the list's own SQL, which shows what the code around
// the statement adds.
void missingList(db::Connection& c) {
    int rows = 0;
    const auto work =
        bench::mer(kRuns, [&](int) { rows = documents::missingAttachments(c, {}, {}).recordCount(); });
    const auto base = bench::mer(kRuns, [&](int) {
        c.query(QStringLiteral("SELECT s.KTVSZAM FROM szerzek s WHERE s.ROGZDAT > ") +
                c.dialect().nowLessDays(7));
    });
    bench::sor(QStringLiteral("missing-attachment list (%1 rows)").arg(rows), work, base,
               QStringLiteral("bare select of the week's contracts"));
    // the same work: the list's own statement, its rows read bare
    QVariantList params;
    // Built once, outside the timing, and run again with the same params, so the second baseline
    // leaves out the cost of putting the statement together.
    const QString sql = documents::missingAttachmentsStatement(c, {}, {}, params);
    const auto same = bench::mer(kRuns, [&](int) { bench::bareScreenRows(c, sql, params, 0); });
    bench::sor(QStringLiteral("  the same list"), work, same,
               QStringLiteral("bare read of the same statement"));
}

// Needs the terms tables to exist already, and the server to live until the last run has ended.
// The reply is built before the timing starts, so its cost is not counted.
void termsDownload(db::Connection& c, test::ReplyServer& server) {
    const QByteArray reply = termsReply();
    Workstation::setValue(services::settingKey::termsCatalogueAddress, server.url(QString()));
    const auto work = bench::mer(3, [&](int) {
        // Emptying the table is part of the timed run here and in the baseline, so its cost falls
        // on both sides.
        c.execute(QStringLiteral("DELETE FROM T_Feltetelek"));
        // Answers are queued afresh for each run: two empty bodies first, then the terms as the
        // third.
        server.answer("", 200, "text/plain");
        server.answer("", 200, "text/plain");
        server.answer(reply, 200, "text/plain");
        const auto d = documents::downloadTerms(c, documents::fetchFromCatalogue);
        // Stops the program if the count differs, so that a download cut short cannot pass for a
        // fast one.
        if (d.terms != kTerms) qFatal("stored %d terms", d.terms);
    });
    const auto base = bench::mer(3, [&](int) {
        c.execute(QStringLiteral("DELETE FROM T_Feltetelek"));
        // One transaction around all the inserts; without it each row would be committed on its
        // own and the baseline would mostly measure commits.
        db::Transaction tx(c);
        for (int i = 1; i <= kTerms; ++i)
            c.execute(
                QStringLiteral("INSERT INTO T_Feltetelek (FeltKod, BiztKod, ModKod, FeltMegnevezes, "
                               "FeltNyomtSzama, FeltErvKezdet, FileNev) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                {i, QStringLiteral("Biztosító 1"), QStringLiteral("Módozat 1"), QStringLiteral("Feltétel"),
                 QStringLiteral("NY"), QStringLiteral("2024.01.01"), QStringLiteral("f.pdf")});
        tx.commit();
    });
    bench::sor(QStringLiteral("terms download of %1 terms").arg(kTerms), work, base,
               QStringLiteral("bare prepared insert"));
    // The medians are in milliseconds, hence the division by 1000: a median of 2000 ms for 100,000
    // terms gives 50000 records/s.
    out() << QStringLiteral("  terms stored: %1 records/s (bare insert %2 records/s)\n")
                 .arg(kTerms / (work.median / 1000.0), 0, 'f', 0)
                 .arg(kTerms / (base.median / 1000.0), 0, 'f', 0);
    out().flush();
}

// Runs the whole benchmark on one database. The list is timed before the terms tables are created,
// and those must be there before termsDownload empties T_Feltetelek. The connection is released
// last, after which c must not be used.
void run(const QString& title, const QString& text, bool create) {
    db::Connection& c = bench::foKapcsolatNyitasa(title, text, create);
    QElapsedTimer t;
    t.start();
    fill(c);
    out() << QStringLiteral("  %1 contracts loaded in %2 s\n")
                 .arg(kContracts)
                 .arg(t.elapsed() / 1000.0, 0, 'f', 1);
    missingList(c);
    documents::createTermsTables(c);
    test::ReplyServer server;
    termsDownload(c, server);
    munkamenet().FoKapcsolat.reset();
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QTemporaryDir settings;
    // Set before any registration or settings access, so that the server address stored by
    // termsDownload goes to a temporary file. The directory is removed when main returns, so it
    // has to outlive the runs.
    qputenv("KELVORA_SETTINGS", (settings.path() + QStringLiteral("/ws.conf")).toUtf8());
    db::registerCoreSchema();
    registerCommon();
    invoicing::registerInvoicingRules();
    services::registerServicesSchema();
    masterdata::registerMasterdata();
    clients::registerClients();
    contracts::registerContracts();
    documents::registerDocuments();
    return bench::mindketAdatbazison(QStringLiteral("kelvora_bench_documents"), run);
}
