#include "imports/delimited.h"

#include <cstring>

namespace kelvora::imports {

namespace {
// A cell's text written over the text it held on the line before, in its room when no one else
// holds that text; the cell's other marks as a text line's cell has them.
void setCell(QVector<Cell>& cells, qsizetype index, const QString& line, qsizetype from, qsizetype length) {
    if (index == cells.size()) {
        cells.append(Cell{line.mid(from, length)});
        return;
    }
    Cell& c = cells[index];
    c.null = false;
    c.number.reset();
    if (c.text.isNull() || !c.text.isDetached() || c.text.capacity() < length) {
        c.text = line.mid(from, length);
        return;
    }
    c.text.resize(length);
    std::memcpy(c.text.data(), line.constData() + from, size_t(length) * sizeof(QChar));
}
}  // namespace

void splitFieldsInto(const QString& line, const QString& delimiter, QVector<Cell>& cells) {
    qsizetype n = 0;
    if (line.isEmpty()) {
        cells.clear();
        return;
    }
    if (delimiter.isEmpty()) {
        setCell(cells, n++, line, 0, line.size());
        cells.resize(n);
        return;
    }
    const bool single = delimiter.size() == 1;
    const QChar one = delimiter[0];
    qsizetype from = 0;
    for (;;) {
        const qsizetype at = single ? line.indexOf(one, from) : line.indexOf(delimiter, from);
        if (at < 0) {
            setCell(cells, n++, line, from, line.size() - from);
            break;
        }
        setCell(cells, n++, line, from, at - from);
        from = at + delimiter.size();
    }
    cells.resize(n);
}

QVector<Cell> splitFields(const QString& line, const QString& delimiter) {
    QVector<Cell> cells;
    splitFieldsInto(line, delimiter, cells);
    return cells;
}

bool DelimitedSource::next(Row& row) {
    if (!nextLine(row)) return false;
    splitFieldsInto(row.raw, delimiter_, row.cells);
    return true;
}

}  // namespace kelvora::imports
