#pragma once

// The postal payment file (".pek"): one payment a line, fifteen fixed-width fields, 127 characters
// in the Windows-1250 code page, lines ending in CR LF. Reading only; the load is pekload.h.

#include "imports/issue.h"
#include "imports/profile.h"

#include <QString>
#include <QVariantList>
#include <QVector>
#include <functional>
#include <optional>

namespace kelvora::payments {

struct PekField {
    const char* column;  // the BefizLista column
    int start;           // from 1
    int width;
    bool number;  // stored as the number its digits give
};

inline constexpr int kPekLineLength = 127;

// The fifteen fields in their file order.
const QVector<PekField>& pekFields();
// The reading profile of the file: fixed width, Windows-1250, every line read.
const imports::Profile& pekProfile();

// The fifteen values of one line in field order (texts as cut, numbers as qint64, an all-blank
// number field as null), or the field that is wrong: a line shorter than 127 characters names the
// first field it cuts short; a number field holding anything but digits (blanks around them
// aside); a payment date of eight digits that is no date.
struct PekLine {
    QVariantList values;
    std::optional<imports::FieldIssue> issue;
};
PekLine readPekLine(const QString& line);

// Whether a payment-date text has the shape the view pek reads as a date (yyyymmdd in range).
bool pekDateShaped(const QString& text);

// Reads the whole file; `line` is called with each line's values in order (the list is the
// caller's to extend). The first bad line, or a file that cannot be read, ends the reading with
// its issue.
std::optional<imports::Issue> readPekFile(const QString& path, const std::function<void(QVariantList&)>& line,
                                          const std::function<void(qint64)>& progress = {});

}  // namespace kelvora::payments
