// Times the grid fill: 10,000 records of 12 fields of mixed kinds laid into a shown grid, first
// into an empty grid, then over the rows of the first fill, then appended below them. Each figure
// includes the repaint that follows. Prints the figures in milliseconds.
#include "common/widgets/grid.h"
#include "common/widgets/gridfill.h"
#include "db/resultset.h"

#include <QApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QTextStream>

using namespace kelvora;

namespace {

db::ResultSet records(int count) {
    QStringList fields;
    for (int c = 0; c < 12; ++c) fields << QStringLiteral("f%1").arg(c);
    QVector<QVector<QVariant>> rows;
    rows.reserve(count);
    const QDate day(2014, 3, 5);
    for (int i = 0; i < count; ++i) {
        rows.append(
            {i, QStringLiteral("Ügyfél %1").arg(i), QStringLiteral("%1").arg(100000 + i, 8, 10, QChar('0')),
             i * 12.5, day.addDays(i % 400), QDateTime(day, QTime(i % 24, i % 60)),
             i % 7 == 0 ? QVariant(QMetaType(QMetaType::QString)) : QVariant(QStringLiteral("Budapest")),
             qlonglong(i) * 1000, QStringLiteral("12A-%1").arg(i), i % 3, QStringLiteral("Megjegyzés"),
             -i * 0.25});
    }
    return db::ResultSet(fields, rows);
}

double timeFill(Racs& racs, db::ResultSet& rs, const QStringList& fields, int mode) {
    QElapsedTimer t;
    t.start();
    RacsToltesRekordbol(mode, racs, rs, fields);
    QApplication::processEvents();  // the repaint after the fill
    return t.nsecsElapsed() / 1e6;
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    RacsSzinekBeallit();
    db::ResultSet rs = records(10000);
    const QStringList fields = rs.fields();

    QTextStream out(stdout);
    for (int round = 0; round < 3; ++round) {
        Racs racs;
        racs.resize(1000, 700);
        racs.setCols(12);
        racs.setRows(1);
        racs.setHeadings(fields);
        racs.show();
        QApplication::processEvents();
        const double first = timeFill(racs, rs, fields, 4);
        const double again = timeFill(racs, rs, fields, 3);
        const double append = timeFill(racs, rs, fields, 104);
        out << "bench_grid: 10000 rows x 12 columns: fill " << QString::number(first, 'f', 1)
            << " ms, refill over the same rows " << QString::number(again, 'f', 1)
            << " ms, appending 10000 more " << QString::number(append, 'f', 1) << " ms (" << racs.rows() - 1
            << " data rows)\n";
        out.flush();
    }
    return 0;
}
