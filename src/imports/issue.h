#pragma once

#include <QString>
#include <optional>

namespace kelvora::imports {

// What went wrong while reading an outside file: the file, the line (1 for the first line of a
// text file, the sheet's row number for a workbook; 0 when the file as a whole failed), the field
// (empty when no one field is to blame) and the reason, in Hungarian.
struct Issue {
    QString file;
    qint64 line = 0;
    QString field;
    QString message;

    // "<file>, 12. sor, Jutalék összeg: <message>" (parts left out when they are not known).
    QString text() const;
    // Where it went wrong, as the line a loader adds under its own message (fileLineText).
    QString place() const;
};

// The line a loader adds under its refusal of an outside file: "A fájl: <path>" and, where the
// file has lines, ", 12. sor" (the line or the sheet's row, from 1; 0 leaves it out).
QString fileLineText(const QString& file, qint64 line = 0);
// The text of a file that cannot be read: "A fájl nem olvasható" and, when known, the reason.
QString unreadableFileText(const QString& reason = {});

// A field-level failure that a row handler reports; the reader adds the file and the line.
struct FieldIssue {
    QString field;
    QString message;
};

using MaybeFieldIssue = std::optional<FieldIssue>;

}  // namespace kelvora::imports
