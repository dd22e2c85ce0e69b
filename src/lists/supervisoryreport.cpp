/*
 * Builds the yearly supervisory report and writes it as one tab-separated text file. Two stored
 * procedures give the counts and premiums, and a query of its own gives the commission by main
 * insurer. The results are turned into one text, encoded in Windows-1250 and saved in a single
 * step. Amounts appear in thousands: premiums are divided while the text is made, commission
 * already in its result set. Failures to encode or save throw ListaExportHiba.
 */
#include "lists/supervisoryreport.h"

#include "common/rules/legacy.h"
#include "common/rules/listexport.h"
#include "db/connection.h"
#include "db/privatefiles.h"
#include "db/procedures.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStringEncoder>
#include <cmath>

namespace kelvora::lists {

namespace {

// Names both the result set and the file's section, so the order must follow the query: insurer,
// negative and positive sums of MODTIP 11, then negative and positive sums of the other modes.
const QStringList& commissionColumns() {
    static const QStringList c = {QStringLiteral("Biztosito"), QStringLiteral("ÉletNegatív"),
                                  QStringLiteral("ÉletPozitív"), QStringLiteral("NemÉletNegatív"),
                                  QStringLiteral("NemÉletPozitív")};
    return c;
}

// A cell of the file: numbers plain with a decimal comma, dates "yyyy.mm.dd", texts as stored,
// null as nothing.
QString cellText(const QVariant& v) {
    if (!v.isValid() || v.isNull()) return {};
    switch (v.typeId()) {
        case QMetaType::QString:
            return v.toString();
        case QMetaType::Double:
        case QMetaType::Float:
            return legacy::generalText(v.toDouble());
        case QMetaType::QDate:
            return legacy::dateText(v.toDate());
        case QMetaType::QDateTime:
            return legacy::dateText(v.toDateTime().date());
        case QMetaType::Bool:
            return v.toBool() ? QStringLiteral("Igaz") : QStringLiteral("Hamis");
        default:
            return v.toString();
    }
}

// The last cell gets a tab as well, so three cells a, b, c give a, tab, b, tab, c, tab and the
// line end.
void appendLine(QString& out, const QStringList& cells) {
    for (const QString& c : cells) {
        out += tabSeparatedCell(c);
        out += QLatin1Char('\t');
    }
    out += QStringLiteral("\r\n");
}

// A section of counts and premiums: the column names, then the rows with the premiums (positions
// 2 and 4) in thousands.
void appendCountsSection(QString& out, const db::ResultSet& rs) {
    appendLine(out, rs.fields());
    for (const auto& row : rs.rows()) {
        QStringList cells;
        for (int c = 0; c < row.size(); ++c) {
            const QVariant& v = row.at(c);
            // A null premium goes through cellText and leaves an empty cell; converting it would
            // print a number for a value that is missing.
            const bool premium = (c == 2 || c == 4) && !v.isNull() && v.isValid();
            cells << (premium ? QString::number(premiumThousands(v)) : cellText(v));
        }
        appendLine(out, cells);
    }
}

// The line before has already ended, so these four line ends show as four empty lines.
void appendEmptyLines(QString& out) {
    out += QStringLiteral("\r\n\r\n\r\n\r\n");
}

}  // namespace

// No value means the year is accepted. The functions below put the year into a LIKE pattern and a
// file name without checking it, so this has to be asked first.
std::optional<QString> supervisoryYearProblem(const QString& year) {
    static const QRegularExpression fourDigits(QStringLiteral("^[0-9]{4}$"));
    if (!fourDigits.match(year).hasMatch()) return QStringLiteral("Az év négy számjegy legyen!");
    return std::nullopt;
}

// An exact half goes to the even neighbour: 2500 gives 2 and 3500 gives 4. The commission rounds
// with std::round instead, where 2500 gives 3.
qint64 premiumThousands(const QVariant& forints) {
    return qint64(legacy::roundHalfEven(legacy::toDouble(forints) / 1000.0));
}

// The year 2024 becomes the pattern "2024.%" and picks the periods whose names begin so. Rounding
// comes after the last summing: two insurers of one main insurer with 400 each give 800 and so 1,
// where rounding each first would give 0. The joins are inner, so commission rows without a
// matching mode, insurer or main insurer are left out.
db::ResultSet commissionByMainInsurer(db::Connection& conn, const QString& year) {
    // Sums in forints by the database; the rounding to thousands is ours, the same on both backends.
    // The year's closings are found first (a handful of rows), and the commission rows are summed by
    // mode and insurer before the mode, insurer and main insurer are looked up once a group.
    const db::ResultSet sums =
        conn.query(QStringLiteral("SELECT F.\"BiztosítóNeve\", "
                                  "SUM(CASE WHEN M.MODTIP = 11 THEN J.negativ ELSE 0 END), "
                                  "SUM(CASE WHEN M.MODTIP = 11 THEN J.pozitiv ELSE 0 END), "
                                  "SUM(CASE WHEN M.MODTIP <> 11 THEN J.negativ ELSE 0 END), "
                                  "SUM(CASE WHEN M.MODTIP <> 11 THEN J.pozitiv ELSE 0 END) "
                                  "FROM (SELECT MODKOD, BIZTOSITO, "
                                  "SUM(CASE WHEN OSSZEG < 0 THEN OSSZEG ELSE 0 END) AS negativ, "
                                  "SUM(CASE WHEN OSSZEG > 0 THEN OSSZEG ELSE 0 END) AS pozitiv "
                                  "FROM jutprinc WHERE zaras_id IN "
                                  "(SELECT Zaras_ID FROM D_Zaras_idoszakok WHERE IdoszakNev LIKE ?) "
                                  "GROUP BY zaras_id, MODKOD, BIZTOSITO) J "
                                  "JOIN Modozat M ON M.ModKod = J.MODKOD "
                                  "JOIN Biztosit B ON B.BiztKod = J.BIZTOSITO "
                                  "JOIN \"főbiztosító\" F ON F.\"RövidNév\" = B.\"Főbiztosító\" "
                                  "GROUP BY F.\"BiztosítóNeve\" ORDER BY ") +
                       conn.dialect().orderByText(QStringLiteral("F.\"BiztosítóNeve\"")),
                   {year + QStringLiteral(".%")});
    QVector<QVector<QVariant>> rows;
    rows.reserve(sums.recordCount());
    for (const auto& r : sums.rows()) {
        QVector<QVariant> row{r.value(0)};
        for (int c = 1; c <= 4; ++c)
            row << QVariant(qint64(std::round(legacy::toDouble(r.value(c)) / 1000.0)));  // half away from 0
        rows << row;
    }
    return db::ResultSet(commissionColumns(), rows);
}

SupervisoryResults supervisoryResults(db::Connection& conn, const QString& year) {
    SupervisoryResults r;
    // Both procedures run under the time limit the connection came with; it is lifted only for the
    // commission query, which is why that one comes last.
    r.brokered = db::Procedures::call(conn, QStringLiteral("D_AlkJelentesTargyevbenKozvetitett"), {year});
    r.holdings = db::Procedures::call(conn, QStringLiteral("D_AlkJelentesEloAllomany"), {year});
    conn.setCommandTimeout(0);  // the commission query may run long; the connection keeps no time-out
    r.commission = commissionByMainInsurer(conn, year);
    return r;
}

QByteArray supervisoryFileBytes(const SupervisoryResults& results) {
    QString out;
    appendCountsSection(out, results.brokered);
    appendEmptyLines(out);
    appendCountsSection(out, results.holdings);
    // Without commission rows the whole section is left out, heading and gap included, whereas the
    // two sections above keep their headings even when empty.
    if (results.commission.recordCount() > 0) {
        appendEmptyLines(out);
        appendLine(out, commissionColumns());
        for (const auto& row : results.commission.rows()) {
            QStringList cells;
            // These sums are already in thousands, so they are written as they are;
            // appendCountsSection would divide some of them again.
            for (int c = 0; c < 5; ++c) cells << cellText(row.value(c));
            appendLine(out, cells);
        }
    }
    QStringEncoder encoder("windows-1250");
    // Not every Qt build knows this code page by name, so the encoder is checked before use.
    if (!encoder.isValid()) throw ListaExportHiba(QStringLiteral("A Windows-1250 kódlap nem érhető el."));
    return encoder.encode(out);
}

// The path depends only on the folder and the year, so a second report for a year replaces the
// first. The content is plain tab-separated text in spite of the extension.
QString supervisoryFilePath(const QString& year) {
    return QDir(KimenetiMappa()).absoluteFilePath(QStringLiteral("PSZAFjelentes%1.xls").arg(year));
}

// QSaveFile writes to a temporary file and puts it in place at commit, so a failure on the way
// leaves an earlier report whole. The folder has to exist before the file is opened.
void writeFileWhole(const QString& path, const QByteArray& bytes) {
    makePrivateFolder(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) throw ListaExportHiba(file.errorString());
    if (file.write(bytes) != bytes.size()) {
        // Taken before cancelWriting, which sets an error text of its own and would hide the real
        // cause.
        const QString why = file.errorString();
        file.cancelWriting();
        throw ListaExportHiba(why);
    }
    if (!file.commit()) throw ListaExportHiba(file.errorString());
    // Must follow the commit, since only then does the path name the new file.
    makeFilePrivate(path);
}

SupervisoryResults makeSupervisoryReport(db::Connection& conn, const QString& year) {
    SupervisoryResults r = supervisoryResults(conn, year);
    // The bytes are complete before the writing starts, so a failed encoding touches no file. If
    // saving fails, the exception also keeps the results from the caller.
    writeFileWhole(supervisoryFilePath(year), supervisoryFileBytes(r));
    return r;
}

}  // namespace kelvora::lists
