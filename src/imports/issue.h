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
};

// A field-level failure that a row handler reports; the reader adds the file and the line.
struct FieldIssue {
    QString field;
    QString message;
};

using MaybeFieldIssue = std::optional<FieldIssue>;

}  // namespace kelvora::imports
