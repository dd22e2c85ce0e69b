#include "reports/reportlayout.h"

#include "common/rules/legacy.h"
#include "db/rowcursor.h"

#include <QFontMetricsF>
#include <QHash>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QRegularExpression>
#include <map>
#include <memory>
#include <vector>

namespace kelvora::reports {

// Lays a report out a part at a time: each run lays out until a number of pages are whole, or to
// the end. The laid pages are the same whether the report is laid out in one run or in many.
class LayoutBuilder {
  public:
    // `reading`: the data itself, when its main rows are still being read (else null).
    LayoutBuilder(const ReportData& data, ReportData* reading) : rowsOf_(data), reading_(reading) {}
    virtual ~LayoutBuilder() = default;
    // Lays out until `pages` pages are whole (0: to the end); true once the whole report is.
    virtual bool run(int pages) = 0;

    // Whether the main rows hold row `r`, read on as far as it when they are still being read.
    bool hasRow(int r) {
        while (r >= rowsOf_.main.recordCount() && readMore()) {
        }
        return r < rowsOf_.main.recordCount();
    }
    void readAll() {
        while (readMore()) {
        }
    }

  private:
    bool readMore() {
        if (!reading_ || !reading_->mainRest) return false;
        if (!reading_->mainRest->read(reading_->main, kReportRowsPerRead)) reading_->mainRest.reset();
        return true;
    }

    const ReportData& rowsOf_;
    ReportData* reading_;
};

namespace {

constexpr double kMarginX = 12;
constexpr double kMarginTop = 10;
constexpr double kMarginBottom = 12;
constexpr double kRowHeight = 4.5;
const QString kPagesMark = QStringLiteral("\x01#pages\x01");

// A value summed in totals: numbers, and texts that read as numbers.
bool numericValue(const QVariant& v, double& out) {
    if (!v.isValid() || v.isNull()) return false;
    switch (v.typeId()) {
        case QMetaType::Double:
        case QMetaType::Float:
        case QMetaType::Int:
        case QMetaType::LongLong:
        case QMetaType::UInt:
        case QMetaType::ULongLong:
        case QMetaType::Short:
            out = v.toDouble();
            return true;
        case QMetaType::QString: {
            const auto n = legacy::numericValue(v.toString());
            if (!n) return false;
            out = *n;
            return true;
        }
        default:
            return false;
    }
}

// Whether texts fit a width in one font. Shaping a text (what measuring it whole costs) is slow
// beside the rest of a list's layout, and most cells are far narrower than their column: a text
// whose letters' own advances add up to well inside the width fits without being shaped, as
// kerning and ligatures move a line of text by far less than that margin. Texts near the width,
// and texts with letters that shaping may join, stack or widen (marks, controls, tabs, letters
// outside the table), are measured whole, as before.
class CellMeasure {
  public:
    explicit CellMeasure(const QFont& font) : fm_(font), perMm_(fm_.fontDpi() / 25.4) {}

    bool fits(const QString& s, double widthMm) {
        const double sum = letterSum(s);
        if (sum >= 0 && sum / perMm_ <= widthMm * kSureShare) return true;
        return fm_.horizontalAdvance(s) / perMm_ <= widthMm;
    }

  private:
    static constexpr double kSureShare = 0.9;
    static constexpr char16_t kTableEnd = 0x0530;  // Latin, Greek and Cyrillic letters
    static constexpr double kUnknown = -1, kShaped = -2;

    // The sum of the letters' own advances in points, or a negative number when the text has a
    // letter that only shaping measures right.
    double letterSum(const QString& s) {
        if (advances_.empty()) advances_.assign(kTableEnd, kUnknown);
        double sum = 0;
        for (const QChar c : s) {
            const char16_t u = c.unicode();
            if (u >= kTableEnd) return kShaped;
            double& a = advances_[u];
            if (a == kUnknown) {
                const QChar::Category k = c.category();
                const bool plain = k != QChar::Mark_NonSpacing && k != QChar::Mark_SpacingCombining &&
                                   k != QChar::Mark_Enclosing && k != QChar::Other_Control &&
                                   k != QChar::Other_Format && k != QChar::Other_NotAssigned &&
                                   k != QChar::Separator_Line && k != QChar::Separator_Paragraph;
                a = plain ? fm_.horizontalAdvance(c) : kShaped;
            }
            if (a < 0) return kShaped;
            sum += a;
        }
        return sum;
    }

    QFontMetricsF fm_;
    double perMm_;
    std::vector<double> advances_;  // by letter: its advance, unknown yet, or shaped only
};

class ListBuilder final : public LayoutBuilder {
  public:
    ListBuilder(const ReportDefinition& def, const ReportData& data, ReportData* reading, ReportLayout& out)
        : LayoutBuilder(data, reading), def_(def), data_(data), out_(out) {
        width_ = out_.pageSize.width() - 2 * kMarginX;
        bottom_ = out_.pageSize.height() - kMarginBottom - 6;
        normal_ = out_.style({8, false});
        bold_ = out_.style({8, true});
        title_ = out_.style({12, true});
        company_ = out_.style({10, true});
        small_ = out_.style({7, false});
        // a missing sub-report fails before any page is shown
        for (const SubreportDef& s : def_.subreports)
            if (!data_.subreport(s.name))
                throw ReportError(QStringLiteral("Hiányzó aljelentés: %1").arg(s.name));
    }

    bool run(int pages) override {
        const db::ResultSet& rows = data_.main;
        if (!started_) {
            // a chart shows every row above the first
            if (def_.chart.present) readAll();
            begin(rows);
        }
        const int groups = int(def_.groups.size());
        for (; hasRow(r_); ++r_) {
            // the pages before the last one started are whole
            if (pages > 0 && out_.pageCount() > pages) return false;
            const int r = r_;
            int changed = groups;
            for (int g = 0; g < groups; ++g) {
                const QVariant v = groupCol_[g] >= 0 ? rows.at(r, groupCol_[g]) : QVariant();
                if (r == 0 || v != current_[g]) {
                    changed = g;
                    break;
                }
            }
            if (changed < groups) {
                if (r > 0)
                    for (int g = groups - 1; g >= changed; --g)
                        groupFooter(cols_, g, groupTotals_[g], rows, groupStart_);
                for (int g = changed; g < groups; ++g) {
                    current_[g] = groupCol_[g] >= 0 ? rows.at(r, groupCol_[g]) : QVariant();
                    groupTotals_[g].fill(0);
                    // the heading takes a line of its own, kept on one page with the group's first row
                    ensureRoom(cols_, kRowHeight * 2.4);
                    text(kMarginX, width_, expandTemplate(def_.groups[g].heading, data_, &rows, r), bold_);
                    y_ += kRowHeight * 1.4;
                }
                groupStart_ = r;
            }
            row(rows, r);
        }
        end(rows);
        return true;
    }

  private:
    void begin(const db::ResultSet& rows) {
        started_ = true;
        cols_ = scaled(def_.columns);
        startPage(cols_);
        if (def_.chart.present) {
            const QRectF box(kMarginX, y_, width_, def_.chart.height);
            page().charts << chartOf(def_.chart, rows, expandTemplate(def_.chart.title, data_, &rows, 0),
                                     box);
            y_ += def_.chart.height + kRowHeight;
        }
        const int groups = int(def_.groups.size());
        groupCol_.resize(groups);
        for (int g = 0; g < groups; ++g) groupCol_[g] = rows.fieldIndex(def_.groups[g].field);
        for (const ColumnDef& c : cols_) colIndex_ << rows.fieldIndex(c.field);
        groupTotals_ = QVector<QVector<double>>(groups, QVector<double>(cols_.size(), 0));
        totals_ = QVector<double>(cols_.size(), 0);
        current_.resize(groups);
        if (rows.recordCount() == 0)
            text(kMarginX, width_, QStringLiteral("Nincs megjeleníthető adat."), normal_);
    }

    void row(const db::ResultSet& rows, int r) {
        const QList<ColumnDef>& cols = cols_;
        const int groups = int(def_.groups.size());
        // A text wider than its column goes on to further lines of the row.
        QVector<QStringList> lines(cols.size());
        int rowLines = 1;
        for (int c = 0; c < cols.size(); ++c) {
            const QVariant v = colIndex_[c] >= 0 ? rows.at(r, colIndex_[c]) : QVariant();
            lines[c] = wrapped(reportValueText(v, cols[c].format), cols[c].width - 1, normal_);
            rowLines = qMax(rowLines, int(lines[c].size()));
        }
        ensureRoom(cols, kRowHeight * rowLines);
        double x = kMarginX;
        for (int c = 0; c < cols.size(); ++c) {
            const QVariant v = colIndex_[c] >= 0 ? rows.at(r, colIndex_[c]) : QVariant();
            for (int l = 0; l < lines[c].size(); ++l) {
                y_ += kRowHeight * l;
                cell(x, cols[c], lines[c][l], normal_);
                y_ -= kRowHeight * l;
            }
            if (cols[c].total) {
                double d;
                if (numericValue(v, d)) {
                    totals_[c] += d;
                    for (int g = 0; g < groups; ++g) groupTotals_[g][c] += d;
                }
            }
            x += cols[c].width;
        }
        y_ += kRowHeight * rowLines;
    }

    void end(const db::ResultSet& rows) {
        const int groups = int(def_.groups.size());
        const int n = rows.recordCount();
        if (n > 0)
            for (int g = groups - 1; g >= 0; --g) groupFooter(cols_, g, groupTotals_[g], rows, groupStart_);
        if (n > 0 && hasTotals(cols_)) totalLine(cols_, totals_, def_.totalLabel);
        if (!def_.footer.isEmpty()) {
            ensureRoom(cols_, kRowHeight * 2);
            y_ += kRowHeight * 0.5;
            text(kMarginX, width_, expandTemplate(def_.footer, data_, &rows, n - 1), normal_);
        }
        for (const SubreportDef& s : def_.subreports) subreport(s);
        finish();
    }

    // The text in lines of at most `width` mm in the style, broken at blanks (at most three lines;
    // what still does not fit is cut when painted).
    QStringList wrapped(const QString& t, double width, int style) {
        if (t.isEmpty()) return {t};
        // the style's measure is made once per layout: a list of many rows measures every cell
        auto known = measures_.find(style);
        if (known == measures_.end())
            known =
                measures_.emplace(style, std::make_unique<CellMeasure>(reportFont(out_.styles[style]))).first;
        CellMeasure& measure = *known->second;
        auto fits = [&](const QString& s) { return measure.fits(s, width); };
        if (fits(t)) return {t};
        QStringList out;
        QString line;
        const QStringList words = t.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        for (const QString& word : words) {
            const QString candidate = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
            if (line.isEmpty() || fits(candidate)) {
                line = candidate;
                continue;
            }
            out << line;
            line = word;
        }
        if (!line.isEmpty()) out << line;
        while (out.size() > 3) out[2] += QLatin1Char(' ') + out.takeAt(3);  // the last line takes the rest
        return out;
    }

    std::map<int, std::unique_ptr<CellMeasure>> measures_;  // by style

    QList<ColumnDef> scaled(QList<ColumnDef> cols) const {
        double sum = 0;
        for (const ColumnDef& c : cols) sum += c.width;
        if (sum > width_ && sum > 0)
            for (ColumnDef& c : cols) c.width *= width_ / sum;
        return cols;
    }
    static bool hasTotals(const QList<ColumnDef>& cols) {
        for (const ColumnDef& c : cols)
            if (c.total) return true;
        return false;
    }

    void text(double x, double w, const QString& t, int style, bool right = false, double h = kRowHeight) {
        page().texts.append({QRectF(x, y_, w, h), t, style, right});
    }
    void cell(double x, const ColumnDef& c, const QString& t, int style) {
        if (!t.isEmpty()) page().texts.append({QRectF(x, y_, c.width - 1, kRowHeight), t, style, c.right});
    }
    LaidPage& page() { return out_.pages.last(); }

    void headings(const QList<ColumnDef>& cols) {
        double x = kMarginX;
        for (const ColumnDef& c : cols) {
            cell(x, c, c.heading, bold_);
            x += c.width;
        }
        y_ += kRowHeight;
        page().lines.append(QLineF(kMarginX, y_, kMarginX + width_, y_));
        y_ += 1;
    }

    void startPage(const QList<ColumnDef>& cols) {
        out_.pages.append(LaidPage());
        const int number = int(out_.pages.size());
        y_ = kMarginTop;
        if (def_.companyHeader) {
            text(kMarginX, width_ * 0.7, reportValueText(data_.company.value(QStringLiteral("NEV"))),
                 company_, false, 5);
            text(kMarginX + width_ * 0.6, width_ * 0.4,
                 QStringLiteral("Kelt: ") + legacy::dateText(data_.printDate), normal_, true);
            y_ += 5;
            QStringList addr;
            for (const char* f : {"IRSZ", "VAROS"}) {
                const QString v = reportValueText(data_.company.value(QString::fromLatin1(f))).trimmed();
                if (!v.isEmpty()) addr << v;
            }
            QString line = addr.join(QLatin1Char(' '));
            const QString street = reportValueText(data_.company.value(QStringLiteral("CIM"))).trimmed();
            if (!street.isEmpty()) line += (line.isEmpty() ? QString() : QStringLiteral(", ")) + street;
            text(kMarginX, width_ * 0.7, line, normal_);
            const QString tax = reportValueText(data_.company.value(QStringLiteral("ADOSZAM"))).trimmed();
            if (!tax.isEmpty())
                text(kMarginX + width_ * 0.6, width_ * 0.4, QStringLiteral("Adószám: ") + tax, normal_, true);
            y_ += kRowHeight + 1;
        }
        const QString title = expandTemplate(def_.title, data_, &data_.main, 0);
        if (!title.isEmpty()) {
            text(kMarginX, width_, title, title_, false, 7);
            y_ += 7;
        }
        const QString subtitle = expandTemplate(def_.subtitle, data_, &data_.main, 0);
        if (!subtitle.isEmpty()) {
            text(kMarginX, width_, subtitle, normal_);
            y_ += kRowHeight;
        }
        y_ += 1;
        text(kMarginX, width_, QStringLiteral("Oldal: %1 / %2").arg(number).arg(kPagesMark), small_, true,
             kRowHeight);
        page().texts.last().box.moveTop(out_.pageSize.height() - kMarginBottom);
        if (!cols.isEmpty()) headings(cols);
    }

    void ensureRoom(const QList<ColumnDef>& cols, double h) {
        if (y_ + h > bottom_) startPage(cols);
    }

    void totalLine(const QList<ColumnDef>& cols, const QVector<double>& sums, const QString& label) {
        ensureRoom(cols, kRowHeight + 1);
        page().lines.append(QLineF(kMarginX, y_, kMarginX + width_, y_));
        y_ += 0.5;
        double x = kMarginX;
        bool labelled = false;
        for (int c = 0; c < cols.size(); ++c) {
            if (cols[c].total) {
                cell(x, cols[c], reportValueText(sums[c], cols[c].format), bold_);
            } else if (!labelled && (c + 1 < cols.size())) {
                cell(x, cols[c], label, bold_);
                labelled = true;
            }
            x += cols[c].width;
        }
        y_ += kRowHeight + 1;
    }

    void groupFooter(const QList<ColumnDef>& cols, int g, const QVector<double>& sums,
                     const db::ResultSet& rows, int groupStart) {
        if (hasTotals(cols))
            totalLine(cols, sums, expandTemplate(def_.groups[g].footer, data_, &rows, groupStart));
        y_ += kRowHeight * 0.3;
    }

    void subreport(const SubreportDef& s) {
        const db::ResultSet* rows = data_.subreport(s.name);
        if (!rows) throw ReportError(QStringLiteral("Hiányzó aljelentés: %1").arg(s.name));
        const QList<ColumnDef> cols = scaled(s.columns);
        ensureRoom({}, kRowHeight * 4);
        y_ += kRowHeight;
        if (!s.title.isEmpty()) {
            text(kMarginX, width_, expandTemplate(s.title, data_, rows, 0), bold_);
            y_ += kRowHeight;
        }
        headings(cols);
        QVector<double> sums(cols.size(), 0);
        QVector<int> idx;
        for (const ColumnDef& c : cols) idx << rows->fieldIndex(c.field);
        for (int r = 0; r < rows->recordCount(); ++r) {
            if (y_ + kRowHeight > bottom_) {
                startPage({});
                headings(cols);
            }
            double x = kMarginX;
            for (int c = 0; c < cols.size(); ++c) {
                const QVariant v = idx[c] >= 0 ? rows->at(r, idx[c]) : QVariant();
                cell(x, cols[c], reportValueText(v, cols[c].format), normal_);
                double d;
                if (cols[c].total && numericValue(v, d)) sums[c] += d;
                x += cols[c].width;
            }
            y_ += kRowHeight;
        }
        if (rows->recordCount() > 0 && hasTotals(cols)) totalLine(cols, sums, QStringLiteral("Összesen:"));
    }

    void finish() {
        out_.pagesKnown = true;
        const QString count = QString::number(out_.pages.size());
        for (LaidPage& p : out_.pages)
            for (LaidText& t : p.texts)
                if (t.text.contains(kPagesMark)) t.text.replace(kPagesMark, count);
    }

    const ReportDefinition& def_;
    const ReportData& data_;
    ReportLayout& out_;
    double width_ = 0, bottom_ = 0, y_ = 0;
    int normal_ = 0, bold_ = 0, title_ = 0, company_ = 0, small_ = 0;
    // where a run stopped: the next row and what the rows before it left
    bool started_ = false;
    int r_ = 0;
    QList<ColumnDef> cols_;
    QVector<int> groupCol_, colIndex_;
    QVector<QVector<double>> groupTotals_;
    QVector<double> totals_;
    QVector<QVariant> current_;
    int groupStart_ = 0;
};

// The lines of a text: CR LF, LF CR, a lone CR or LF each end one.
QStringList formLines(const QString& text) {
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\n\r|\r|\n"));
    return text.split(lineBreak);
}

// The distance of two lines of a form field, in millimetres.
double lineStep(double points) {
    return points * 0.45;
}

// A form: one page for each row, each page whole once laid.
class FormBuilder final : public LayoutBuilder {
  public:
    FormBuilder(const ReportDefinition& def, const ReportData& data, ReportData* reading, ReportLayout& out)
        : LayoutBuilder(data, reading), def_(def), data_(data), out_(out) {
        bold_ = out.style({8, true});
        normal_ = out.style({8, false});
        // a missing sub-report fails before any page is shown (a form without rows shows none)
        for (const FormTableDef& t : def.tables)
            if (data.main.recordCount() > 0 && !data.subreport(t.subreport))
                throw ReportError(QStringLiteral("Hiányzó aljelentés: %1").arg(t.subreport));
    }

    bool run(int pages) override {
        // a form without rows has one page that says so
        const bool empty = !hasRow(0);
        for (; empty ? r_ < 1 : hasRow(r_); ++r_) {
            if (pages > 0 && out_.pageCount() >= pages) return false;
            page(r_);
        }
        out_.pagesKnown = true;
        return true;
    }

  private:
    void page(int r) {
        const ReportDefinition& def = def_;
        const ReportData& data = data_;
        ReportLayout& out = out_;
        const db::ResultSet& rows = data.main;
        const int n = rows.recordCount();
        const int bold = bold_;
        const int normal = normal_;
        const double bottom = out.pageSize.height() - kMarginBottom;
        out.pages.append(LaidPage());
        LaidPage& page = out.pages.last();
        if (n == 0) {
            page.texts.append({QRectF(kMarginX, kMarginTop, 120, kRowHeight),
                               QStringLiteral("Nincs megjeleníthető adat."), normal, false});
            return;
        }
        // A field's text keeps its line breaks: each line goes under the one before it, and what
        // the form places lower moves down by the lines added above it.
        QVector<QStringList> fieldLines;
        QVector<std::pair<double, double>> added;  // (field's top, millimetres added under it)
        for (const FormFieldDef& f : def.fields) {
            fieldLines << formLines(expandTemplate(f.text, data, &rows, r));
            if (fieldLines.last().size() > 1)
                added.append({f.y, (fieldLines.last().size() - 1) * lineStep(f.size)});
        }
        const auto movedDown = [&added](double y) {
            double by = 0;
            for (const auto& [top, mm] : added)
                if (top < y) by += mm;
            return by;
        };
        for (int i = 0; i < def.fields.size(); ++i) {
            const FormFieldDef& f = def.fields[i];
            const double top = f.y + movedDown(f.y);
            for (int l = 0; l < fieldLines[i].size(); ++l)
                if (!fieldLines[i][l].isEmpty())
                    page.texts.append({QRectF(f.x, top + l * lineStep(f.size), f.width, f.size * 0.55),
                                       fieldLines[i][l], out.style({f.size, f.bold}), f.right});
        }
        for (const FormTableDef& t : def.tables) {
            const db::ResultSet* sub = data.subreport(t.subreport);
            if (!sub) throw ReportError(QStringLiteral("Hiányzó aljelentés: %1").arg(t.subreport));
            double y = t.y + movedDown(t.y);
            double x = t.x;
            for (const ColumnDef& c : t.columns) {
                page.texts.append({QRectF(x, y, c.width - 1, t.rowHeight), c.heading, bold, c.right});
                x += c.width;
            }
            y += t.rowHeight;
            const int child = sub->fieldIndex(t.childField);
            const QVariant key = t.parentField.isEmpty() ? QVariant() : rows.at(r, t.parentField);
            QVector<int> idx;
            for (const ColumnDef& c : t.columns) idx << sub->fieldIndex(c.field);
            for (int s = 0; s < sub->recordCount() && y + t.rowHeight <= bottom; ++s) {
                if (child >= 0 && !t.parentField.isEmpty() && sub->at(s, child).toString() != key.toString())
                    continue;
                x = t.x;
                for (int c = 0; c < t.columns.size(); ++c) {
                    const QString v =
                        reportValueText(idx[c] >= 0 ? sub->at(s, idx[c]) : QVariant(), t.columns[c].format);
                    if (!v.isEmpty())
                        page.texts.append({QRectF(x, y, t.columns[c].width - 1, t.rowHeight), v, normal,
                                           t.columns[c].right});
                    x += t.columns[c].width;
                }
                y += t.rowHeight;
            }
        }
    }

    const ReportDefinition& def_;
    const ReportData& data_;
    ReportLayout& out_;
    int bold_ = 0, normal_ = 0;
    int r_ = 0;  // the next row
};

}  // namespace

int ReportLayout::style(TextStyle s) {
    for (int i = 0; i < styles.size(); ++i)
        if (styles[i] == s) return i;
    styles.append(s);
    return int(styles.size()) - 1;
}

QFont reportFont(const TextStyle& style) {
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPointSizeF(style.size);
    f.setBold(style.bold);
    return f;
}

ReportLayouter::ReportLayouter(const ReportDefinition& def, const ReportData& data, ReportLayout& out) {
    if (data.mainRest)
        throw ReportError(QStringLiteral("Belső hiba: a jelentés sorai még nincsenek beolvasva."));
    start(def, data, nullptr, out);
}

ReportLayouter::ReportLayouter(const ReportDefinition& def, ReportData& data, ReportLayout& out) {
    // the first part now: what the layout checks before its first page needs the first rows
    if (data.mainRest && !data.mainRest->read(data.main, kReportRowsPerRead)) data.mainRest.reset();
    start(def, data, data.mainRest ? &data : nullptr, out);
}

void ReportLayouter::start(const ReportDefinition& def, const ReportData& data, ReportData* reading,
                           ReportLayout& out) {
    out = ReportLayout();
    out.landscape = def.landscape;
    if (def.landscape) out.pageSize = QSizeF(297, 210);
    out.pagesKnown = false;
    if (def.form)
        builder_ = std::make_unique<FormBuilder>(def, data, reading, out);
    else
        builder_ = std::make_unique<ListBuilder>(def, data, reading, out);
}

ReportLayouter::~ReportLayouter() = default;

bool ReportLayouter::layOut(int pages) {
    if (!done_) done_ = builder_->run(pages);
    return done_;
}

ReportLayout layoutReport(const ReportDefinition& def, const ReportData& data) {
    ReportLayout out;
    ReportLayouter(def, data, out).finish();
    return out;
}

ReportLayout layoutReport(const ReportDefinition& def, ReportData& data) {
    ReportLayout out;
    ReportLayouter(def, data, out).finish();
    return out;
}

namespace {

// What painting a report's pages on one device keeps from page to page: each style's font and its
// metrics on the device, and the advance of each text already measured in a style (a list repeats
// its insurers, dates and amounts on many rows).
class PagePainter {
  public:
    PagePainter(QPainter& painter, const ReportLayout& layout) : painter_(painter), layout_(layout) {
        for (const TextStyle& s : layout.styles) {
            fonts_ << reportFont(s);
            metrics_ << QFontMetricsF(fonts_.last(), painter.device());
        }
        advances_.resize(fonts_.size());
    }

    void paint(int index, double pixelsPerMm) {
        if (index < 0 || index >= layout_.pages.size()) return;
        const LaidPage& page = layout_.pages[index];
        for (const LaidChart& c : page.charts) {
            painter_.save();
            paintChart(painter_, c, pixelsPerMm);
            painter_.restore();
        }
        painter_.setPen(QPen(Qt::black, qMax(1.0, pixelsPerMm * 0.2)));
        for (const QLineF& l : page.lines)
            painter_.drawLine(QLineF(l.p1() * pixelsPerMm, l.p2() * pixelsPerMm));
        int current = -1;
        for (const LaidText& t : page.texts) {
            if (t.style != current) {
                current = t.style;
                painter_.setFont(fonts_[current]);
            }
            const QRectF box(t.box.x() * pixelsPerMm, t.box.y() * pixelsPerMm, t.box.width() * pixelsPerMm,
                             t.box.height() * pixelsPerMm);
            const QFontMetricsF& fm = metrics_[current];
            // Drawn at a point on the baseline: no text layout per cell, which keeps long lists fast.
            // A line break in a one-line cell is drawn as a blank, so that its words stay apart.
            QString text = t.text;
            // the page count of a report still being laid out is not known yet
            if (!layout_.pagesKnown) text.replace(kPagesMark, QStringLiteral("…"));
            if (text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r')))
                text = formLines(text).join(QLatin1Char(' '));
            double advance = this->advance(current, text);
            if (advance > box.width()) {
                text = fm.elidedText(text, Qt::ElideRight, box.width());
                advance = fm.horizontalAdvance(text);
            }
            const double x = t.right ? box.right() - advance : box.left();
            const double y = box.center().y() + (fm.ascent() - fm.descent()) / 2;
            painter_.drawText(QPointF(x, y), text);
        }
    }

  private:
    double advance(int style, const QString& text) {
        QHash<QString, double>& known = advances_[style];
        const auto found = known.constFind(text);
        if (found != known.constEnd()) return *found;
        const double a = metrics_[style].horizontalAdvance(text);
        // at most so many texts of a style are kept: a long list's unique ones need not stay
        if (known.size() < 20000) known.insert(text, a);
        return a;
    }

    QPainter& painter_;
    const ReportLayout& layout_;
    QVector<QFont> fonts_;
    QVector<QFontMetricsF> metrics_;
    QVector<QHash<QString, double>> advances_;
};

}  // namespace

void paintPage(QPainter& painter, const ReportLayout& layout, int index, double pixelsPerMm) {
    PagePainter(painter, layout).paint(index, pixelsPerMm);
}

void paintReport(QPagedPaintDevice& device, const ReportLayout& layout, int first, int last) {
    QPainter painter(&device);
    if (!painter.isActive()) throw ReportError(QStringLiteral("A nyomtatás nem indítható el."));
    const double ppm = device.logicalDpiX() / 25.4;
    const int from = first > 0 ? first - 1 : 0;
    const int to = last > 0 ? qMin(last, layout.pageCount()) - 1 : layout.pageCount() - 1;
    PagePainter pages(painter, layout);
    for (int i = from; i <= to; ++i) {
        if (i > from) device.newPage();
        pages.paint(i, ppm);
    }
}

}  // namespace kelvora::reports
