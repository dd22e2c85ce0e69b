#pragma once

// Workbook sheets as rows: .xls through freexl, .xlsx through QuaZip and a streamed XML read. The
// file's form is told by its content (the shared spreadsheet module); the first row of a sheet is
// its header row, so the rows given start with the second row of the sheet, counted from 0.
// Cells are numbered from 0 (column A); empty cells are null.

#include "imports/source.h"

#include <QStringList>
#include <memory>

namespace kelvora::imports {

class WorkbookSource final : public RecordSource {
  public:
    // Opens the workbook; failure() tells when it is no workbook or cannot be read.
    explicit WorkbookSource(const QString& path, bool headerRow = true);
    ~WorkbookSource() override;

    // The sheet names in the workbook's order.
    const QStringList& sheets() const { return sheets_; }
    // Chooses the sheet to read; false (and failure()) for a name the workbook has not.
    bool selectSheet(const QString& name);
    bool next(Row& row) override;
    // The header row's texts, once the first row has been read (empty without a header row).
    const QStringList& headings() const { return headings_; }
    // The column (from 0) whose heading is that text, blanks around and letter case aside; -1 for
    // none.
    int headingColumn(const QString& heading) const;

    struct Reader;

  private:
    QStringList sheets_;
    QStringList headings_;
    std::unique_ptr<Reader> reader_;
    bool headerRow_ = true;
    qint64 count_ = 0;
    bool headerDone_ = false;
    int width_ = 0;
};

// The text of a number as a workbook cell shows it to a reader: plain digits, a decimal point.
QString cellNumberText(double value);

}  // namespace kelvora::imports
