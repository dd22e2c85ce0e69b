// Times the list export: 100,000 records of 10 fields of mixed kinds (texts with accented letters
// and line breaks, whole numbers, fractions, dates, a running-number column and an apostrophe
// column) written into a new list file in a temporary data folder. Prints the figures in
// milliseconds and the file's size.
#include "common/rules/listexport.h"
#include "db/resultset.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTextStream>

using namespace kelvora;

namespace {

db::ResultSet records(int count) {
    const QStringList fields = {QStringLiteral("SajatID"),    QStringLiteral("UkNev"),
                                QStringLiteral("UgNev"),      QStringLiteral("JuKtvKod"),
                                QStringLiteral("Csekkazon"),  QStringLiteral("JuAlap"),
                                QStringLiteral("JuSzazal"),   QStringLiteral("SzKezdet"),
                                QStringLiteral("Megjegyzés"), QStringLiteral("Rendszam")};
    QVector<QVector<QVariant>> rows;
    rows.reserve(count);
    const QDate day(2014, 3, 5);
    for (int i = 0; i < count; ++i) {
        rows.append({i, QStringLiteral("Üzletkötő Árvíztűrő %1").arg(i % 500),
                     QStringLiteral("Ügyfél Kft. %1").arg(i),
                     QStringLiteral("%1").arg(100000 + i, 10, 10, QChar('0')),
                     QStringLiteral("%1").arg(qlonglong(12345678901234) + i), qlonglong(i) * 1000, i * 0.125,
                     day.addDays(i % 400),
                     i % 5 == 0 ? QVariant(QStringLiteral("első sor\r\nmásodik sor"))
                                : QVariant(QMetaType(QMetaType::QString)),
                     QStringLiteral("ABC-%1").arg(i % 1000, 3, 10, QChar('0'))});
    }
    return db::ResultSet(fields, rows);
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    qputenv("KELVORA_DATA", dir.path().toUtf8());
    db::ResultSet rs = records(100000);

    QTextStream out(stdout);
    for (int round = 0; round < 3; ++round) {
        QElapsedTimer t;
        t.start();
        const QString path = ListaExportIr(rs, QStringLiteral("Ugyfellista"));
        const double ms = t.nsecsElapsed() / 1e6;
        out << "list export, 100000 records x 10 fields: " << QString::number(ms, 'f', 1) << " ms ("
            << QFileInfo(path).size() << " bytes, " << QFileInfo(path).fileName() << ")\n";
    }
    return 0;
}
