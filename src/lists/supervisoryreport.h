#pragma once

// The annual report to the financial supervisory authority: contracts brokered in a year, the
// holdings on its last day and the commission income by main insurer, shown in three grids and
// written into one tab-separated file for a spreadsheet program.

#include "db/resultset.h"

#include <QByteArray>
#include <QString>
#include <optional>

namespace kelvora::db {
class Connection;
}

namespace kelvora::lists {

// The three results of one year: the two counts-and-premiums results of the procedures, and the
// commission by main insurer (already in thousands).
struct SupervisoryResults {
    db::ResultSet brokered;
    db::ResultSet holdings;
    db::ResultSet commission;
};

// Why a year text cannot be reported on ("Az év négy számjegy legyen!"), or nothing.
std::optional<QString> supervisoryYearProblem(const QString& year);

// Runs the two procedures and the commission query for the year (four digits; see
// supervisoryYearProblem). Reads only.
SupervisoryResults supervisoryResults(db::Connection& conn, const QString& year);

// The commission of the closing periods whose name begins with the year and a point, one row per
// main insurer by name: life negative, life positive, non-life negative, non-life positive, each
// summed in forints and rounded to thousands half away from zero.
db::ResultSet commissionByMainInsurer(db::Connection& conn, const QString& year);

// A premium in thousands: divided by 1000, an exact half to the even neighbour (2500 -> 2, 3500 -> 4).
qint64 premiumThousands(const QVariant& forints);

// The file's bytes: Windows-1250, every cell followed by a TAB, CR LF line ends; section 1, four
// empty lines, section 2, and only with commission rows four empty lines and section 3.
QByteArray supervisoryFileBytes(const SupervisoryResults& results);

// The file of a year in the output folder: "PSZAFjelentes<year>.xls".
QString supervisoryFilePath(const QString& year);

// Writes the bytes to a temporary file beside the path and renames it over the old file when it is
// complete: a failure leaves the old file as it was. Throws ListaExportHiba.
void writeFileWhole(const QString& path, const QByteArray& bytes);

// A whole run: the results of the year, then its file written whole (the old file stays when any
// step fails). Gives the results for the grids.
SupervisoryResults makeSupervisoryReport(db::Connection& conn, const QString& year);

}  // namespace kelvora::lists
