#pragma once

// Small workbooks written by the tests themselves: .xlsx through QuaZip, and .xls as a minimal
// BIFF8 workbook inside a compound document. A cell is a QVariant: invalid for an empty cell, a
// QString for text, a double (or int) for a number.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QVariant>
#include <QVector>

namespace kelvora::test {

using SheetRows = QVector<QVector<QVariant>>;
struct Sheet {
    QString name;
    SheetRows rows;
};

QByteArray xlsBytes(const QList<Sheet>& sheets);
bool writeXlsx(const QString& path, const QList<Sheet>& sheets);
bool writeFile(const QString& path, const QByteArray& bytes);

}  // namespace kelvora::test
