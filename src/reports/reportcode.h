#pragma once

// One registration per report code: the report files it may print on, the caller fields it reads,
// the filler that prepares its rows and formula values, where it goes, and what a confirmed print
// records. The folder whose data a code shows registers it at start-up (as its windows and
// procedures); the report layer looks codes up here and knows no code by number.

#include "reports/reportcase.h"
#include "reports/reportparameters.h"

#include <QList>
#include <QMetaType>
#include <QString>
#include <QStringList>
#include <functional>

class QPrinter;

namespace kelvora::db {
class Connection;
class ResultSet;
}  // namespace kelvora::db

namespace kelvora::reports {

// Where a report goes when it is not printed at once.
enum class ReportOutput {
    Viewer,     // the report window
    AgentPdf,   // one PDF per agent and statement (commissionPdfPath); nothing when the filler left it empty
    ExportPdf,  // the request's export path with ".pdf"; nothing without main rows
};

// What the report window's print button does after a good print.
enum class Confirmation {
    None,    // records nothing
    Ask,     // asks the question; records on Yes
    Silent,  // records without asking
};

// What a confirmed print records: the printed rows and the caller fields, inside the main database's
// transaction; online offer keys to mark afterwards go to `offers`.
struct PaperworkContext {
    db::Connection& conn;
    const db::ResultSet& rows;
    const ReportParameters& fields;
    QString now;          // the backend's current-time expression
    QVariantList offers;  // online offer keys ("ca..." or "k6...") to mark
};

// A value the caller hands over by its session name (the invoice and cheque keys, the invoice
// list, the user's name, the listed contracts: reports/sessionvalues.h), carried in the request's
// fields under that name: the report reads it from the request, never from the session.
struct ReportValue {
    QString name;
    QMetaType::Type type = QMetaType::Int;
};

struct ReportCode {
    int code = 0;
    // Every report file the code may print on; the first unless `chooseFile` or the filler picks
    // another of them.
    QStringList files;
    std::function<QString(const ReportParameters&)> chooseFile;
    // The caller fields the filler (and the output, confirmation and recording) reads.
    QStringList parameters;
    // The handed-over values the code reads, by name and type.
    QList<ReportValue> values;
    // Fills the formula table and the procedure call, or the rows themselves.
    std::function<void(db::Connection&, const ReportParameters&, ReportCase&)> fill;
    ReportOutput output = ReportOutput::Viewer;
    // The definition's formulas get their empty values, the formula table is applied and the
    // procedure of the case runs; else only the filler's own rows, parameters and sub-reports count.
    bool formulas = true;
    // False when there is no report at all for the request (checked before the filler runs).
    std::function<bool(const ReportParameters&)> available;
    std::function<Confirmation(const ReportParameters&)> confirmation;  // none: Confirmation::None
    std::function<int(PaperworkContext&)> record;                       // rows changed
    // A code with a preparation of its own, instead of file, filler and formulas.
    std::function<LoadedReport(db::Connection&, const ReportParameters&)> prepare;
    // A print of its own from the report window, instead of the laid-out pages and the paperwork
    // (the invoice takes its number); the window closes after it. Before it paints, it hands the
    // document's name (the invoice's number) to `beforePrint`, the print into a PDF file's step;
    // false there ends the print, and the print returns false. The values it puts in `leaves`, by
    // their session names, the report window stores in the session (also after a failure).
    std::function<bool(db::Connection&, const ReportParameters&, QPrinter&,
                       const std::function<bool(const QString&)>& beforePrint, QVariantMap& leaves)>
        print;
};

// Every name a code's reader may be asked for: its caller fields and its handed-over values.
QStringList declaredNames(const ReportCode& code);
// The request's values for the code: only its declared names; a handed-over value the request
// holds in a form its type does not take fails (ReportError) before anything is read.
ReportParameters reportParameters(const ReportCode& code, const ReportRequest& request,
                                  QSet<QString>* reads = nullptr);

// Adds a code to the catalogue; a code registered twice is a fault (ReportError).
void registerReportCode(ReportCode code);
// The registration of a code; throws ReportError "Ismeretlen jelentéskód: <code>" for another one.
const ReportCode& reportCode(int code);
bool isReportCode(int code);
QList<int> reportCodes();  // ascending

}  // namespace kelvora::reports
