#include "imports/delimited.h"

namespace kelvora::imports {

void splitFieldsInto(const QString& line, const QString& delimiter, QVector<Cell>& cells) {
    cells.clear();
    if (line.isEmpty()) return;
    if (delimiter.isEmpty()) {
        cells.append(Cell{line});
        return;
    }
    const bool single = delimiter.size() == 1;
    const QChar one = delimiter[0];
    qsizetype from = 0;
    for (;;) {
        const qsizetype at = single ? line.indexOf(one, from) : line.indexOf(delimiter, from);
        if (at < 0) {
            cells.append(Cell{line.mid(from)});
            break;
        }
        cells.append(Cell{line.mid(from, at - from)});
        from = at + delimiter.size();
    }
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
