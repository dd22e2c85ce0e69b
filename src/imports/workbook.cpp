/*
 * Reads the rows of one worksheet of an .xls or .xlsx workbook as cells with a text and, where one
 * is stored, a number. WorkbookSource picks the reader by the file's format, selectSheet opens a
 * sheet in it, and next() then asks it for one sheet row after another, taking the heading row
 * first when there is one. The .xls reader can fetch a row by its index, while the .xlsx reader
 * streams the sheet's XML forward and fills in the rows left out. Readers report trouble through
 * an error text, which WorkbookSource turns into the source's failure.
 */
#include "imports/workbook.h"

#include "common/rules/spreadsheet.h"
#include "imports/conversions.h"

#include <freexl.h>
#include <quazip.h>
#include <quazipfile.h>

#include <QDate>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QXmlStreamReader>

#include <cmath>

namespace kelvora::imports {

namespace {
constexpr qint64 kPartMax = 64 * 1024 * 1024;  // shared strings and styles unpacked at most
constexpr int kMaxColumns = 16384;
constexpr qint64 kMaxRows = 1048576;
}  // namespace

QString cellNumberText(double value) {
    return plainNumberText(value);
}

// One row of the sheet at a time (0: the sheet's first row); false at the end.
struct WorkbookSource::Reader {
    virtual ~Reader() = default;
    virtual bool open(int sheetIndex, QString& error) = 0;
    // False with an empty error is the end of the sheet, false with a text is a failure. The index
    // must go up by one from 0 after each open, because XlsxReader cannot go back.
    virtual bool row(qint64 index, QVector<Cell>& cells, QString& error) = 0;
    // Columns of the whole sheet where the format tells them; 0 leaves the width to the heading
    // row.
    virtual int width() const { return 0; }
};

namespace {

// ---- .xls ---------------------------------------------------------------------------------------

class XlsReader final : public WorkbookSource::Reader {
  public:
    explicit XlsReader(const QString& path) : path_(path) {}
    ~XlsReader() override {
        if (handle_) freexl_close(handle_);
    }
    bool open(int sheetIndex, QString& error) override {
        // The workbook stays open from sheet to sheet, so a second call only selects another sheet
        // in the same handle.
        if (!handle_ && freexl_open(QFile::encodeName(path_).constData(), &handle_) != FREEXL_OK) {
            error = QStringLiteral("hibás Excel 97-2003 munkafüzet");
            return false;
        }
        if (freexl_select_active_worksheet(handle_, static_cast<unsigned short>(sheetIndex)) != FREEXL_OK ||
            freexl_worksheet_dimensions(handle_, &rows_, &columns_) != FREEXL_OK) {
            error = QStringLiteral("a munkalap nem olvasható");
            return false;
        }
        if (columns_ > kMaxColumns) columns_ = kMaxColumns;
        return true;
    }
    bool row(qint64 index, QVector<Cell>& cells, QString& error) override {
        if (index >= rows_) return false;
        cells.resize(columns_);
        for (unsigned short c = 0; c < columns_; ++c) {
            FreeXL_CellValue v;
            if (freexl_get_cell_value(handle_, static_cast<unsigned int>(index), c, &v) != FREEXL_OK) {
                error = QStringLiteral("a(z) %1. oszlop cellája nem olvasható").arg(c + 1);
                return false;
            }
            Cell& cell = cells[c];
            // The caller's cells still hold the row before, so a number or null mark from it must
            // be cleared first.
            cell = Cell{};
            switch (v.type) {
                case FREEXL_CELL_INT:
                    cell.number = v.value.int_value;
                    cell.text = QString::number(v.value.int_value);
                    break;
                case FREEXL_CELL_DOUBLE:
                    cell.number = v.value.double_value;
                    cell.text = cellNumberText(v.value.double_value);
                    break;
                case FREEXL_CELL_TEXT:
                case FREEXL_CELL_SST_TEXT:
                case FREEXL_CELL_DATE:
                case FREEXL_CELL_DATETIME:
                case FREEXL_CELL_TIME:
                    // Dates and times come from the library as text already, so they carry no
                    // number, just as the .xlsx reader leaves a date's number unset.
                    cell.text = QString::fromUtf8(v.value.text_value);
                    break;
                default:
                    cell.null = true;
            }
        }
        return true;
    }

    int width() const override { return columns_; }

  private:
    QString path_;
    const void* handle_ = nullptr;
    unsigned int rows_ = 0;
    unsigned short columns_ = 0;
};

// ---- .xlsx --------------------------------------------------------------------------------------

QByteArray readPart(QuaZip& zip, const QString& name, bool& ok) {
    // An empty result alone does not tell an unreadable part from an empty one; ok does.
    ok = false;
    if (!zip.setCurrentFile(name)) return {};
    QuaZipFile f(&zip);
    if (!f.open(QIODevice::ReadOnly)) return {};
    // One byte more than the limit is asked for, so that a part that is too large shows by its
    // size and is refused, not cut off unnoticed.
    const QByteArray data = f.read(kPartMax + 1);
    f.close();
    if (data.size() > kPartMax || f.getZipError() != UNZ_OK) return {};
    ok = true;
    return data;
}

// Resolves a relationship's target against the part that names it. From "xl/workbook.xml",
// "worksheets/sheet1.xml" gives "xl/worksheets/sheet1.xml", "../a.xml" gives "a.xml", and
// "/xl/styles.xml" counts from the root and gives "xl/styles.xml". A ".." above the root is
// dropped.
QString joinPath(const QString& base, const QString& target) {
    if (target.startsWith(QLatin1Char('/'))) return target.mid(1);
    QString dir = base.left(base.lastIndexOf(QLatin1Char('/')) + 1);
    QStringList parts = (dir + target).split(QLatin1Char('/'), Qt::SkipEmptyParts);
    QStringList out;
    for (const QString& p : parts) {
        if (p == QLatin1String("..")) {
            if (!out.isEmpty()) out.removeLast();
        } else if (p != QLatin1String(".")) {
            out << p;
        }
    }
    return out.join(QLatin1Char('/'));
}

bool isDateFormat(int id, const QString& code) {
    // The built-in date and time formats are known by their ids alone; a workbook need not list a
    // code for them.
    if ((id >= 14 && id <= 22) || (id >= 45 && id <= 47)) return true;
    if (code.isEmpty()) return false;
    QString c = code.toLower();
    // Literal text and colours do not count.
    QString bare;
    bool quoted = false;
    for (QChar ch : c) {
        if (ch == QLatin1Char('"'))
            quoted = !quoted;
        else if (!quoted)
            bare += ch;
    }
    // Without this the d in "[Red]0.00" would make an amount a date. Only y and d are looked for,
    // since m can also mean minutes, so a custom "hh:mm" stays a number.
    bare.remove(QRegularExpression(QStringLiteral("\\[[^\\]]*\\]")));
    return bare.contains(QLatin1Char('y')) || bare.contains(QLatin1Char('d'));
}

class XlsxReader final : public WorkbookSource::Reader {
  public:
    XlsxReader(const QString& path, QStringList sheetNames) : zip_(path), names_(std::move(sheetNames)) {}
    ~XlsxReader() override {
        // The open part reads through zip_, so it has to go before the archive is closed.
        file_.reset();
        if (zip_.isOpen()) zip_.close();
    }

    bool open(int sheetIndex, QString& error) override {
        // Another sheet of the same workbook: start afresh.
        xml_.clear();
        file_.reset();
        if (zip_.isOpen()) zip_.close();
        shared_.clear();
        dateStyles_.clear();
        // The row state belongs to the sheet left behind: a kept lastRow_ would make the new
        // sheet's first rows look out of order, and a kept pending row would turn up among them.
        lastRow_ = -1;
        pendingIndex_ = -1;
        pending_.clear();
        ended_ = false;
        if (!zip_.open(QuaZip::mdUnzip)) {
            error = QStringLiteral("a tömörített állomány nem nyitható meg");
            return false;
        }
        bool ok = false;
        const QString workbook = workbookPart();
        const QByteArray wb = readPart(zip_, workbook, ok);
        if (!ok) {
            error = QStringLiteral("a munkafüzet leírása nem olvasható");
            return false;
        }
        // The sheet's relationship id, by position among the <sheet> elements.
        QString rid;
        {
            QXmlStreamReader x(wb);
            int n = 0;
            while (!x.atEnd()) {
                if (x.readNext() == QXmlStreamReader::StartElement && x.name() == QLatin1String("sheet")) {
                    if (n++ == sheetIndex) {
                        // The attribute is compared by its local name, so the prefix the workbook
                        // gives the relationship namespace does not matter; "sheetId" is another
                        // name and does not match.
                        for (const auto& a : x.attributes())
                            if (a.name() == QLatin1String("id")) rid = a.value().toString();
                        break;
                    }
                }
            }
        }
        const QString relsName =
            joinPath(workbook, QStringLiteral("_rels/") + workbook.mid(workbook.lastIndexOf('/') + 1) +
                                   QStringLiteral(".rels"));
        QString sheetPart;
        // The usual places of the two parts, used when the relationships cannot be read or do not
        // name them.
        QString sharedPart = joinPath(workbook, QStringLiteral("sharedStrings.xml"));
        QString stylesPart = joinPath(workbook, QStringLiteral("styles.xml"));
        const QByteArray rels = readPart(zip_, relsName, ok);
        if (ok) {
            QXmlStreamReader x(rels);
            while (!x.atEnd()) {
                if (x.readNext() != QXmlStreamReader::StartElement ||
                    x.name() != QLatin1String("Relationship"))
                    continue;
                const auto a = x.attributes();
                const QString target = joinPath(workbook, a.value(QLatin1String("Target")).toString());
                const auto type = a.value(QLatin1String("Type"));
                if (a.value(QLatin1String("Id")) == rid) sheetPart = target;
                // Only the end of the type is compared, because the address before it differs
                // between the variants of the format.
                if (type.endsWith(QLatin1String("/sharedStrings"))) sharedPart = target;
                if (type.endsWith(QLatin1String("/styles"))) stylesPart = target;
            }
        }
        // Without a relationship the sheet is looked for by its position: index 0 gives
        // sheet1.xml.
        if (sheetPart.isEmpty()) sheetPart = QStringLiteral("xl/worksheets/sheet%1.xml").arg(sheetIndex + 1);
        // The archive has one current part at a time, so shared strings and styles are read whole
        // before the sheet is made current and streamed. Both must be there before the first cell,
        // which refers to them by index.
        readSharedStrings(sharedPart);
        readStyles(stylesPart);
        if (!zip_.setCurrentFile(sheetPart)) {
            error = QStringLiteral("hiányzik a munkalap (%1)").arg(sheetPart);
            return false;
        }
        file_ = std::make_unique<QuaZipFile>(&zip_);
        if (!file_->open(QIODevice::ReadOnly)) {
            error = QStringLiteral("a munkalap nem bontható ki");
            return false;
        }
        xml_.setDevice(file_.get());
        return true;
    }

    bool row(qint64 index, QVector<Cell>& cells, QString& error) override {
        // Rows the sheet leaves out are empty rows.
        if (pendingIndex_ > index) {
            cells.clear();
            return true;
        }
        if (pendingIndex_ == index) {
            cells = pending_;
            pendingIndex_ = -1;
            return true;
        }
        if (ended_) return false;
        QVector<Cell> current;
        qint64 rowIndex = -1;
        int nextColumn = 0;
        while (!xml_.atEnd()) {
            const auto t = xml_.readNext();
            if (broken(error)) return false;
            if (t == QXmlStreamReader::StartElement) {
                if (xml_.name() == QLatin1String("row")) {
                    const auto r = xml_.attributes().value(QLatin1String("r"));
                    // The sheet numbers its rows from 1, so r="5" is index 4; a row without a
                    // number follows the one before. A number that cannot be read becomes -1 and
                    // fails the check below.
                    rowIndex = r.isEmpty() ? lastRow_ + 1 : r.toLongLong() - 1;
                    // Rows must rise, since those already given cannot be taken back. The upper
                    // limit also bounds how many empty rows one large number can call for.
                    if (rowIndex <= lastRow_ || rowIndex >= kMaxRows) {
                        error = QStringLiteral("hibás sorszám a munkalapon (%1)").arg(r.toString());
                        return false;
                    }
                    current.clear();
                    nextColumn = 0;
                } else if (xml_.name() == QLatin1String("c") && rowIndex >= 0) {
                    int column = nextColumn;
                    const auto ref = xml_.attributes().value(QLatin1String("r"));
                    // Empty cells may be left out of the XML, so the reference decides the column;
                    // a cell without one stands right after the cell before it.
                    if (!ref.isEmpty()) column = columnOf(ref);
                    if (column < 0 || column >= kMaxColumns) {
                        error = QStringLiteral("hibás cellahivatkozás (%1)").arg(ref.toString());
                        return false;
                    }
                    const QString type = xml_.attributes().value(QLatin1String("t")).toString();
                    const int style = xml_.attributes().value(QLatin1String("s")).toInt();
                    Cell cell;
                    // This reads on past the cell's end tag, so the loop goes on with the next
                    // cell or the end of the row.
                    if (!readCell(type, style, cell, error)) return false;
                    // Columns skipped before this cell are filled with null cells: with A and D
                    // given, B and C become null.
                    if (current.size() <= column)
                        current.resize(column + 1, Cell{QString(), true, std::nullopt});
                    current[column] = cell;
                    nextColumn = column + 1;
                }
            } else if (t == QXmlStreamReader::EndElement && xml_.name() == QLatin1String("row")) {
                lastRow_ = rowIndex;
                if (rowIndex == index) {
                    cells = current;
                    return true;
                }
                // The row read lies further down than the one asked for, so it waits here. With
                // only sheet rows 1 and 4 present, index 1 reads row 4 and gives an empty row,
                // index 2 gives another, and index 3 gives the waiting row.
                pending_ = current;
                pendingIndex_ = rowIndex;
                cells.clear();
                return true;
            }
        }
        // A reader already in error counts as being at its end and skips the loop, so the error is
        // looked at before the end is taken as a regular one.
        if (xml_.hasError()) {
            error = QStringLiteral("a munkalap leírása hibás: %1").arg(xml_.errorString());
            return false;
        }
        ended_ = true;
        return false;
    }

  private:
    // A damaged part or XML that cannot go on: a read of a broken zip part would otherwise be
    // retried for ever.
    bool broken(QString& error) {
        if (file_ && file_->getZipError() != UNZ_OK) {
            error = QStringLiteral("a munkalap sérült (tömörítési hiba %1)").arg(file_->getZipError());
            return true;
        }
        if (xml_.hasError()) {
            error = QStringLiteral("a munkalap leírása hibás: %1").arg(xml_.errorString());
            return true;
        }
        return false;
    }

    // Reads the letters as a number in base 26 with A as 1, then counts from 0: "AB12" gives 1 *
    // 26 + 2 - 1 = 27. No capital letter at the start, or more than three of them, gives -1, which
    // the caller refuses.
    static int columnOf(QStringView ref) {
        int c = 0;
        int letters = 0;
        for (QChar ch : ref) {
            if (ch >= QLatin1Char('A') && ch <= QLatin1Char('Z')) {
                c = c * 26 + (ch.unicode() - 'A' + 1);
                if (++letters > 3) return -1;
            } else {
                break;
            }
        }
        return letters == 0 ? -1 : c - 1;
    }

    QString workbookPart() {
        bool ok = false;
        const QByteArray rels = readPart(zip_, QStringLiteral("_rels/.rels"), ok);
        if (ok) {
            QXmlStreamReader x(rels);
            while (!x.atEnd()) {
                if (x.readNext() != QXmlStreamReader::StartElement ||
                    x.name() != QLatin1String("Relationship"))
                    continue;
                const auto a = x.attributes();
                if (a.value(QLatin1String("Type")).endsWith(QLatin1String("/officeDocument"))) {
                    QString t = a.value(QLatin1String("Target")).toString();
                    while (t.startsWith(QLatin1Char('/'))) t.remove(0, 1);
                    if (!t.isEmpty()) return t;
                }
            }
        }
        return QStringLiteral("xl/workbook.xml");
    }

    // Cells name these strings by position, so each <si> adds one entry, even an empty one. If the
    // part cannot be read the list stays empty, and a cell that refers to it fails in readCell.
    void readSharedStrings(const QString& part) {
        bool ok = false;
        const QByteArray data = readPart(zip_, part, ok);
        if (!ok) return;
        QXmlStreamReader x(data);
        QString current;
        bool inSi = false;
        int depthRph = 0;
        while (!x.atEnd()) {
            const auto t = x.readNext();
            if (t == QXmlStreamReader::StartElement) {
                if (x.name() == QLatin1String("si")) {
                    inSi = true;
                    current.clear();
                } else if (x.name() == QLatin1String("rPh")) {
                    ++depthRph;
                } else if (inSi && depthRph == 0 && x.name() == QLatin1String("t")) {
                    // Formatted text is split into several <t> runs, which are joined here. Those
                    // inside <rPh> are reading aids for the text and are left out.
                    current += x.readElementText(QXmlStreamReader::IncludeChildElements);
                }
            } else if (t == QXmlStreamReader::EndElement) {
                if (x.name() == QLatin1String("si")) {
                    shared_ << current;
                    inSi = false;
                } else if (x.name() == QLatin1String("rPh")) {
                    --depthRph;
                }
            }
        }
    }

    // Fills dateStyles_ so that a cell's style index tells at once whether its number is a date.
    // If the part cannot be read the list stays empty and dates come out as plain numbers.
    void readStyles(const QString& part) {
        bool ok = false;
        const QByteArray data = readPart(zip_, part, ok);
        if (!ok) return;
        QHash<int, QString> formats;
        QXmlStreamReader x(data);
        bool inXfs = false;
        while (!x.atEnd()) {
            const auto t = x.readNext();
            if (t == QXmlStreamReader::StartElement) {
                if (x.name() == QLatin1String("numFmt"))
                    formats.insert(x.attributes().value(QLatin1String("numFmtId")).toInt(),
                                   x.attributes().value(QLatin1String("formatCode")).toString());
                else if (x.name() == QLatin1String("cellXfs"))
                    inXfs = true;
                else if (inXfs && x.name() == QLatin1String("xf")) {
                    const int id = x.attributes().value(QLatin1String("numFmtId")).toInt();
                    // Only the <xf> entries of cellXfs are counted, since a cell's style is an
                    // index into that list; those of cellStyleXfs would shift it. The number
                    // formats stand earlier in the part, so their codes are known by now.
                    dateStyles_ << isDateFormat(id, formats.value(id));
                }
            } else if (t == QXmlStreamReader::EndElement && x.name() == QLatin1String("cellXfs")) {
                inXfs = false;
            }
        }
    }

    // Collects the cell's <v> and <t> texts up to its end tag, then reads them by the cell's type.
    // A formula's own text is passed over, and its stored result in <v> is used.
    bool readCell(const QString& type, int style, Cell& cell, QString& error) {
        QString value;
        QString inline_;
        bool hasValue = false;
        while (!xml_.atEnd()) {
            const auto t = xml_.readNext();
            if (broken(error)) return false;
            if (t == QXmlStreamReader::StartElement) {
                if (xml_.name() == QLatin1String("v")) {
                    value = xml_.readElementText();
                    hasValue = true;
                } else if (xml_.name() == QLatin1String("t")) {
                    inline_ += xml_.readElementText(QXmlStreamReader::IncludeChildElements);
                    hasValue = true;
                }
            } else if (t == QXmlStreamReader::EndElement && xml_.name() == QLatin1String("c")) {
                break;
            }
        }
        if (xml_.hasError()) {
            error = QStringLiteral("a munkalap leírása hibás: %1").arg(xml_.errorString());
            return false;
        }
        cell = Cell{};
        if (!hasValue) {
            cell.null = true;
            return true;
        }
        if (type == QLatin1String("s")) {
            bool ok = false;
            const int i = value.toInt(&ok);
            if (!ok || i < 0 || i >= shared_.size()) {
                error = QStringLiteral("hibás közös szöveg hivatkozás (%1)").arg(value);
                return false;
            }
            cell.text = shared_.at(i);
        } else if (type == QLatin1String("inlineStr")) {
            cell.text = inline_;
        } else if (type == QLatin1String("str") || type == QLatin1String("e")) {
            cell.text = value;
        } else if (type == QLatin1String("b")) {
            cell.text = value == QLatin1String("1") ? QStringLiteral("1") : QStringLiteral("0");
            cell.number = value == QLatin1String("1") ? 1 : 0;
        } else {
            bool ok = false;
            const double d = value.toDouble(&ok);
            // Texts such as "nan" and "inf" also convert to a double, so they are refused
            // separately.
            if (!ok || !std::isfinite(d)) {
                error = QStringLiteral("hibás számérték a cellában (%1)").arg(value.left(40));
                return false;
            }
            // A date style counts only for a day number up to 9999-12-31; a value outside the
            // range stays a number. 44927.75 gives 2023-01-01, the time of day being dropped by
            // the floor.
            if (style >= 0 && style < dateStyles_.size() && dateStyles_.at(style) && d > -1 && d < 2958466) {
                // Days since 1899-12-30 (the workbook's serial dates).
                const QDate date = QDate(1899, 12, 30).addDays(static_cast<qint64>(std::floor(d)));
                cell.text = date.toString(QStringLiteral("yyyy-MM-dd"));
            } else {
                cell.number = d;
                cell.text = cellNumberText(d);
            }
        }
        // A cell holding an empty string counts as empty, like one without a value.
        if (cell.text.isEmpty() && !cell.number) cell.null = true;
        return true;
    }

    QuaZip zip_;
    QStringList names_;
    std::unique_ptr<QuaZipFile> file_;
    QXmlStreamReader xml_;
    QStringList shared_;
    QList<bool> dateStyles_;
    qint64 lastRow_ = -1;
    // Index of the row in pending_, read ahead of its turn; -1 when none waits.
    qint64 pendingIndex_ = -1;
    QVector<Cell> pending_;
    bool ended_ = false;
};

}  // namespace

WorkbookSource::WorkbookSource(const QString& path, bool headerRow)
    : RecordSource(path), headerRow_(headerRow) {
    // The sheet names and the format come from Tablazat, which throws on a workbook it cannot
    // take. The failure then stands in for the missing reader, and the methods that use reader_
    // check it first.
    try {
        Tablazat t(path);
        sheets_ = t.munkalapok();
        if (t.formatum() == Tablazat::Formatum::Xls)
            reader_ = std::make_unique<XlsReader>(path);
        else
            reader_ = std::make_unique<XlsxReader>(path, sheets_);
    } catch (const TablazatHiba& e) {
        fail(0, e.description());
    }
}

// Defined here because Reader is a complete type only in this file, and the unique_ptr needs that
// to delete it.
WorkbookSource::~WorkbookSource() = default;

bool WorkbookSource::selectSheet(const QString& name) {
    if (failure()) return false;
    // The position in the name list is also the sheet's index in the reader, so the names must
    // stay in the workbook's order.
    const int index = sheets_.indexOf(name);
    if (index < 0) {
        fail(0, QStringLiteral("nincs ilyen munkalap: %1").arg(name));
        return false;
    }
    QString error;
    if (!reader_->open(index, error)) {
        fail(0, error);
        return false;
    }
    count_ = 0;
    headerDone_ = !headerRow_;
    return true;
}

// The headings are filled by the first next() on a sheet with a heading row, so a search before
// that does not find the new sheet's columns. Of equal headings the leftmost wins.
int WorkbookSource::headingColumn(const QString& heading) const {
    const QString wanted = heading.trimmed();
    for (int i = 0; i < headings_.size(); ++i)
        if (headings_[i].trimmed().compare(wanted, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

bool WorkbookSource::next(Row& row) {
    if (failure() || !reader_) return false;
    QString error;
    qint64 sheetRow = count_ + (headerRow_ ? 1 : 0);
    if (!headerDone_) {
        QVector<Cell> header;
        if (!reader_->row(0, header, error)) {
            if (!error.isEmpty()) fail(1, error);
            return false;
        }
        width_ = std::max<int>(reader_->width(), header.size());
        headings_.clear();
        for (const Cell& c : header) headings_ << c.text;
        headerDone_ = true;
    }
    if (!reader_->row(sheetRow, row.cells, error)) {
        // An empty error is just the end of the sheet and must not become a failure.
        if (!error.isEmpty()) fail(sheetRow + 1, error);
        return false;
    }
    row.count = count_++;
    row.line = sheetRow + 1;
    row.raw.clear();
    // The .xlsx reader gives width 0, so there the heading row alone sets it.
    row.width = std::max<int>(width_, reader_->width());
    return true;
}

}  // namespace kelvora::imports
