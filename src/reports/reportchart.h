#pragma once

// The chart section of a report: bars of one or more value columns over the distinct values of a
// category column, drawn with Qt Charts on the page painter, so the viewer, the printer and the PDF
// show one picture.

#include "db/resultset.h"

#include <QList>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <QVector>

class QJsonValue;
class QPainter;

namespace kelvora::reports {

struct ChartSeriesDef {
    QString field;
    QString title;
};

struct ChartDef {
    bool present = false;
    QString title;     // template
    QString category;  // the column whose distinct values, in row order, are the bars' places
    QList<ChartSeriesDef> series;
    double height = 110;  // millimetres
};

ChartDef parseChartDef(const QJsonValue& value);

// A chart laid out on a page: its box in millimetres and its data, summed per category.
struct LaidChart {
    QRectF box;
    QString title;
    QStringList categories;
    QStringList seriesTitles;
    QVector<QVector<double>> values;  // per series, per category
};

// The chart of the rows: per category (in the order of first appearance) the sum of each series'
// column; a value that is not a number counts 0.
LaidChart chartOf(const ChartDef& def, const db::ResultSet& rows, const QString& title, const QRectF& box);

// The value axis of a chart: from 0 (or the round value below the least, when a value is negative)
// to the first round value at or above the largest, in whole steps of 1, 2 or 5 times a power of
// ten, about five of them; `ticks` counts the marked values, both ends included.
struct ValueScale {
    double low = 0;
    double high = 1;
    double step = 1;
    int ticks = 2;
};
ValueScale valueScale(double least, double largest);

// The sizes of a chart's texts on the page, in points: its heading, and its axis labels and legend,
// which read at about the size of a list's own text.
inline constexpr double kChartHeadingPoints = 11;
inline constexpr double kChartLabelPoints = 9;

// Paints a laid chart with Qt Charts; the box is in millimetres, the painter's device `pixelsPerMm`
// pixels to the millimetre.
void paintChart(QPainter& painter, const LaidChart& chart, double pixelsPerMm);

}  // namespace kelvora::reports
