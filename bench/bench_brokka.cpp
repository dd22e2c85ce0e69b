// Times the Brokka text loader on records of about a hundred fields (KELVORA_BENCH_RECORDS sets
// the count, 50,000 for the figures; floor 10,000 records a second on the embedded database, 4,000
// on PostgreSQL) and the copy of its XML rows back into the table, each beside a bare prepared
// insert of the same rows in one transaction. On the embedded database and, when KELVORA_TEST_PG is
// set, on PostgreSQL; not a test.
#include "../tests/contracts/brokka/brokkarecords.h"
#include "benchcontracts.h"
#include "contracts/brokka/brokkatextload.h"
#include "contracts/brokka/brokkaxmlload.h"

#include <QDir>
#include <QFile>
#include <QStringEncoder>

using namespace kelvora;
using kelvora::bench::out;

namespace {

const int kRecords = bench::envOr("KELVORA_BENCH_RECORDS", 50000);

int rows(db::Connection& c) {
    return c.scalar(QStringLiteral("SELECT COUNT(*) FROM D_brokka")).toInt();
}

void run(const QString& title, const QString& text, bool create) {
    db::Connection& c = bench::szerzodesKapcsolat(title, text, create);
    QTemporaryDir dir;
    {
        QFile f(dir.filePath(QStringLiteral("big.txt")));
        if (!f.open(QIODevice::WriteOnly)) qFatal("cannot write the records");
        QStringEncoder enc("Windows-1250");
        f.write(enc.encode(test::brokkaRecords(kRecords)));
    }
    test::ScriptedPrompter prompter;  // answers the loaders' closing messages
    contracts::BrokkaProgress none;
    const bench::Eredmeny load = bench::mer(1, [&](int) {
        if (!contracts::brokkaSzovegBetolt(c, {dir.path(), QStringLiteral("big.txt")}, none))
            qFatal("the text load failed");
    });
    if (rows(c) != kRecords) qFatal("the text load stored %d rows", rows(c));
    c.execute(QStringLiteral("DELETE FROM D_brokka"));
    const bench::Eredmeny xml = bench::mer(1, [&](int) {
        if (!contracts::brokkaXmlBetolt(c, dir.path(), none)) qFatal("the XML load failed");
    });
    if (rows(c) != kRecords) qFatal("the XML load stored %d rows", rows(c));
    c.execute(QStringLiteral("DELETE FROM D_brokka"));

    const QStringList cols = imports::brokkaSzovegMezok();
    QStringList marks;
    for (int j = 0; j < cols.size() + 2; ++j) marks << QStringLiteral("?");
    const QString sql = QStringLiteral("INSERT INTO D_brokka (ID, fileneve, %1) VALUES (%2)")
                            .arg(cols.join(','), marks.join(','));
    const bench::Eredmeny bare = bench::mer(1, [&](int) {
        c.begin();
        for (int i = 0; i < kRecords; ++i) {
            QVariantList v{i, QStringLiteral("big.txt")};
            for (int j = 0; j < cols.size(); ++j) v << QStringLiteral("érték%1").arg(j);
            c.execute(sql, v);
        }
        c.commit();
    });
    out() << QStringLiteral("  %1 records: text load %2 rec/s, bare insert %3 rec/s\n")
                 .arg(kRecords)
                 .arg(kRecords / (load.median / 1000), 0, 'f', 0)
                 .arg(kRecords / (bare.median / 1000), 0, 'f', 0);
    bench::sor(QStringLiteral("text load"), load, bare, QStringLiteral("bare insert"));
    bench::sor(QStringLiteral("XML copy back"), xml, bare, QStringLiteral("bare insert"));
    resetMunkamenet();
}

}  // namespace

int main(int argc, char** argv) {
    return bench::szerzodesBench(argc, argv, QStringLiteral("kelvora_bench_brokka"), run);
}
