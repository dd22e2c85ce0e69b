#pragma once

// RecordSource: the rows of an outside file, one at a time, as cells. The delimited, fixed-width
// and workbook readers are sources; openSource() picks one by the profile's file kind, and falls
// back to a text profile when a file expected as a workbook is none.

#include "imports/columnref.h"
#include "imports/issue.h"
#include "imports/profile.h"

#include <QString>
#include <QVector>
#include <memory>
#include <optional>

namespace kelvora::imports {

struct Cell {
    QString text;                  // the cell's text ("" for an empty cell)
    bool null = false;             // the file has nothing in this cell (workbooks)
    std::optional<double> number;  // the cell's number when the file stores it as a number
};

struct Row {
    qint64 count = 0;  // 0 for the first line (or the first row after a workbook's header row)
    qint64 line = 0;   // the line's or row's number in the file, from 1
    QString raw;       // text files: the line as decoded (quotes dropped when the profile says so)
    QVector<Cell> cells;
    // Workbooks: the sheet's width (the header row's or the sheet's own); a cell below it that the
    // row leaves out is null, one at or beyond it does not exist. -1 for text files.
    int width = -1;

    // The cell with that number (from 0), or nullptr when the line has none.
    const Cell* cell(int index) const { return index >= 0 && index < cells.size() ? &cells[index] : nullptr; }
    // Workbooks: whether the sheet has that column at all.
    bool hasColumn(int index) const { return index >= 0 && (index < cells.size() || index < width); }
    // Characters of the raw line from `start` (from 1) for `length`: shorter when the line ends
    // earlier, empty when it is shorter than the start.
    QString slice(const ColumnRef::Span& span) const { return raw.mid(span.start - 1, span.length); }
};

class RecordSource {
  public:
    virtual ~RecordSource() = default;
    // The next row; false at the end of the file or after a failure (see failure()).
    virtual bool next(Row& row) = 0;
    const std::optional<Issue>& failure() const { return failure_; }
    const QString& file() const { return file_; }

  protected:
    explicit RecordSource(const QString& file) : file_(file) {}
    void fail(qint64 line, const QString& message) { failure_ = Issue{file_, line, QString(), message}; }

  private:
    QString file_;
    std::optional<Issue> failure_;
};

// A source for the file by the profile's kind. A file that cannot be opened gives a source whose
// failure() says why and whose next() gives nothing. Workbooks open on the profile's sheet.
std::unique_ptr<RecordSource> openSource(const Profile& profile, const QString& path);

class WorkbookSource;
struct OpenedSource {
    std::unique_ptr<RecordSource> source;
    const Profile* profile = nullptr;    // the profile the source reads by
    WorkbookSource* workbook = nullptr;  // the source when it is a workbook (its sheets), else nullptr
};
// The same, where a workbook profile may name a text profile to read by when the file cannot be
// opened as a workbook (a text file under a workbook's name). Without a fallback, or when the file
// opens, the profile's source; a workbook opens on the profile's sheet, or on none when the profile
// names none (the loader then offers the sheets and selects one).
OpenedSource openSource(const Profile& profile, const QString& path, const Profile* textFallback);

}  // namespace kelvora::imports
