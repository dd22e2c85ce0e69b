#pragma once

// The pages of a report, laid out once in millimetres from its definition and data, then painted
// on any paged device (the viewer's printer, a printer, a PDF writer) through one paint path.

#include "reports/reportdata.h"
#include "reports/reportdefinition.h"

#include <QFont>
#include <QLineF>
#include <QRectF>
#include <QSizeF>
#include <QVector>
#include <memory>

class QPainter;
class QPagedPaintDevice;

namespace kelvora::reports {

struct TextStyle {
    double size = 8;
    bool bold = false;
    bool operator==(const TextStyle& o) const { return size == o.size && bold == o.bold; }
};

struct LaidText {
    QRectF box;  // millimetres
    QString text;
    int style = 0;  // index into ReportLayout::styles
    bool right = false;
};

struct LaidPage {
    QVector<LaidText> texts;
    QVector<QLineF> lines;  // millimetres
    QVector<LaidChart> charts;
};

struct ReportLayout {
    QSizeF pageSize{210, 297};  // millimetres
    bool landscape = false;
    QVector<TextStyle> styles;
    QVector<LaidPage> pages;
    // False while the report's later pages are still to be laid out: its pages show their count
    // as "…" until then.
    bool pagesKnown = true;

    int style(TextStyle s);
    int pageCount() const { return int(pages.size()); }
};

// The font every report prints in: one that has every Hungarian letter (DejaVu Sans, installed with
// the program's packages).
QFont reportFont(const TextStyle& style);

// Lays a report out; throws ReportError for a definition that names a sub-report the data lacks.
ReportLayout layoutReport(const ReportDefinition& def, const ReportData& data);
// The same for data whose main rows may still be being read (ReportData::mainRest): they are read
// to their end.
ReportLayout layoutReport(const ReportDefinition& def, ReportData& data);
// The rows a report reads at a time from the main rows still to be read.
inline constexpr int kReportRowsPerRead = 256;

class LayoutBuilder;

// Lays a report out into `out` a part at a time, so that a viewer can show the first pages before
// the others are laid out; the pages are the same as layoutReport's. The definition, the data and
// `out` stay where they are until it is done. Its constructor throws what layoutReport throws.
//
// Data whose main rows are still being read (ReportData::mainRest) is laid out as they come: the
// constructor reads the first part, and each run reads on only as far as its pages need, so the
// first pages come from the first rows. A report that needs every row before its first page (a
// chart over the rows) reads them all first. The const data of the first constructor has all its
// rows at hand (ReportError otherwise).
class ReportLayouter {
  public:
    ReportLayouter(const ReportDefinition& def, const ReportData& data, ReportLayout& out);
    ReportLayouter(const ReportDefinition& def, ReportData& data, ReportLayout& out);
    ~ReportLayouter();
    ReportLayouter(const ReportLayouter&) = delete;
    ReportLayouter& operator=(const ReportLayouter&) = delete;

    // Lays out until the first `pages` pages are whole, or the report is (0: all of it); true
    // once the whole report is laid out.
    bool layOut(int pages);
    void finish() { layOut(0); }
    bool done() const { return done_; }

  private:
    void start(const ReportDefinition& def, const ReportData& data, ReportData* reading, ReportLayout& out);

    std::unique_ptr<LayoutBuilder> builder_;
    bool done_ = false;
};

// Paints page `index` (0-based) on a painter whose device is `pixelsPerMm` device pixels to the mm,
// with the device's origin at the paper's top left corner.
void paintPage(QPainter& painter, const ReportLayout& layout, int index, double pixelsPerMm);

// Paints every page on a paged device that is already set up for the layout's page size and
// orientation (one newPage between pages); `first`/`last` (1-based, 0 for all) choose a range.
void paintReport(QPagedPaintDevice& device, const ReportLayout& layout, int first = 0, int last = 0);

}  // namespace kelvora::reports
