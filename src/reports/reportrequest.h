#pragma once

// What a caller hands the report layer: the report code, the values its own fields hold, and where
// the report goes. Field values are named as the caller's controls are:
//   "<field>"        a text box's text, a picker's value (agent code ...), a check box's value,
//                    an option array's chosen index, a combo's item data (absent: nothing chosen);
//   "<field>.text"   the shown text of a picker or combo;
//   "<field>.0", "<field>.1" ... the columns of an agent picker's chosen row.
// The keys a report takes its items by, and the other session values a report reads (the user, an
// invoice print's copy and credit values ...), are values its code declares, in the fields under
// their own session names (reports/invoicerequests.h, reports/sessionvalues.h); the report window
// adds those a caller left out from the session; the installation key that picks a code's variant
// is one of them (kInstallationKeyValue).

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>
#include <functional>

class QWidget;

namespace kelvora::reports {

struct ReportRequest {
    int code = 0;  // NyomtatasTipus
    QVariantMap fields;
    bool printNow = false;  // mvarAzonnalNyomtat: straight to the printer, no viewer, no export
    QString exportPath;     // code 24: the PDF's path without ".pdf" (ExportFajlNev)
    QVariant NyomtSzamaTol, NyomtSzamaIg;  // first and last serial (codes 16, 23)
    QVariant printedInsurer;               // code 16: the main insurer whose cheques were printed
    QWidget* caller = nullptr;
    bool toFront = true;  // the report window is brought to the front (else it opens behind)
    // Per-agent PDF files an earlier agent of the same run wrote: a file named alike gets a
    // running suffix instead of replacing one of them.
    QStringList takenPdfPaths;
    // Run after the paperwork states of a confirmed print are recorded (the stationery issue
    // window starts a new issue).
    std::function<void()> afterRecorded;

    bool has(const QString& field) const { return fields.contains(field); }
    QVariant value(const QString& field) const { return fields.value(field); }
    QString text(const QString& field) const { return fields.value(field).toString(); }
    QString shownText(const QString& field) const {
        return fields.value(field + QStringLiteral(".text")).toString();
    }
    // A combo's item data or an option array's index; -1 when nothing is chosen.
    int choice(const QString& field) const {
        const QVariant v = fields.value(field);
        return v.isValid() && !v.isNull() && !v.toString().isEmpty() ? v.toInt() : -1;
    }
    // A check box's value (1 ticked, 2 grayed, 0 clear).
    int check(const QString& field) const { return fields.value(field).toInt(); }
};

}  // namespace kelvora::reports
