/*
 * Turns a chart definition, a result set and a box into bars on a page. parseChartDef reads which
 * columns to use, chartOf sums the rows into a LaidChart, and paintChart draws from that alone,
 * without going back to the rows. The numbers sit in values[series][category], with seriesTitles
 * and categories running parallel to the two indexes. While filling the bars, paintChart collects
 * the extremes from which valueScale derives the axis.
 */
#include "reports/reportchart.h"

#include "reports/reportlayout.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QGraphicsScene>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QPainter>
#include <QValueAxis>
#include <algorithm>
#include <cmath>

namespace kelvora::reports {

ChartDef parseChartDef(const QJsonValue& value) {
    ChartDef d;
    // A missing or non-object value leaves `present` false, which tells a report without a chart
    // from one whose chart has no series.
    if (!value.isObject()) return d;
    const QJsonObject o = value.toObject();
    d.present = true;
    d.title = o.value(QLatin1String("title")).toString();
    d.category = o.value(QLatin1String("category")).toString();
    d.height = o.value(QLatin1String("height")).toDouble(d.height);
    for (const QJsonValue& v : o.value(QLatin1String("series")).toArray()) {
        const QJsonObject s = v.toObject();
        d.series.append(
            {s.value(QLatin1String("field")).toString(), s.value(QLatin1String("title")).toString()});
    }
    return d;
}

LaidChart chartOf(const ChartDef& def, const db::ResultSet& rows, const QString& title, const QRectF& box) {
    LaidChart c;
    c.box = box;
    c.title = title;
    // Column positions are looked up once, before the row loop. A negative position marks a column
    // the rows do not have: without a category column all rows fall into one bar place with an
    // empty name.
    const int category = rows.fieldIndex(def.category);
    QVector<int> columns;
    for (const ChartSeriesDef& s : def.series) {
        columns << rows.fieldIndex(s.field);
        c.seriesTitles << s.title;
    }
    c.values.resize(columns.size());
    for (int r = 0; r < rows.recordCount(); ++r) {
        const QString key = category >= 0 ? rows.at(r, category).toString() : QString();
        qsizetype at = c.categories.indexOf(key);
        if (at < 0) {
            c.categories << key;
            // A new category adds a zero to every series at once, so all inner vectors stay as
            // long as `categories` and values[s][at] is a valid place even for a series with no
            // number there.
            for (auto& v : c.values) v << 0.0;
            at = c.categories.size() - 1;
        }
        for (int s = 0; s < columns.size(); ++s) {
            bool ok = false;
            // `ok` stays false for an absent column, so that series keeps its zeros and its place
            // in the legend.
            const double d = columns[s] >= 0 ? rows.at(r, columns[s]).toDouble(&ok) : 0.0;
            if (ok) c.values[s][at] += d;
        }
    }
    return c;
}

// For 0 and 230 the rough step is 46, its power 10 and its share 4.6, giving steps of 50, an axis
// from 0 to 250 and 6 ticks. For -30 and 230 the share is 5.2, so the step becomes 100, the axis
// runs from -100 to 300 and has 5 ticks.
ValueScale valueScale(double least, double largest) {
    const double low = std::min(0.0, least);
    const double high = std::max(0.0, largest);
    ValueScale s;
    // No bars, or bars that are all zero, leave no range: the logarithm below would have no finite
    // result. The default scale of 0 to 1 with two ticks is used then, and also for an infinite
    // range.
    if (!(high > low) || !std::isfinite(high - low)) return s;
    const double rough = (high - low) / 5;
    const double power = std::pow(10.0, std::floor(std::log10(rough)));
    const double share = rough / power;
    s.step = (share <= 1 ? 1 : share <= 2 ? 2 : share <= 5 ? 5 : 10) * power;
    // The labels are printed without decimals, so half steps would repeat a number. A largest
    // value of 2 gives a step of 0.5, raised here to 1, with ticks at 0, 1 and 2.
    s.step = std::max(s.step, 1.0);  // amounts and counts: whole values on the axis
    s.low = std::floor(low / s.step) * s.step;
    s.high = std::ceil(high / s.step) * s.step;
    s.ticks = int(std::lround((s.high - s.low) / s.step)) + 1;
    return s;
}

void paintChart(QPainter& painter, const LaidChart& chart, double pixelsPerMm) {
    const QRectF target(chart.box.x() * pixelsPerMm, chart.box.y() * pixelsPerMm,
                        chart.box.width() * pixelsPerMm, chart.box.height() * pixelsPerMm);
    // drawn at screen size and scaled into the box, so the fonts keep their proportions on any device
    const QSizeF screen(chart.box.width() * 4, chart.box.height() * 4);
    // The scene takes over the chart at addItem, and the chart takes over its series and axes, so
    // the objects made with `new` below are released with this local.
    QGraphicsScene scene;
    auto* c = new QChart;
    c->setAnimationOptions(QChart::NoAnimation);
    c->setTitle(chart.title);
    c->setTitleFont(reportFont({kChartHeadingPoints, true}));
    auto* series = new QBarSeries;
    double top = 0;
    double bottom = 0;
    for (int s = 0; s < chart.values.size(); ++s) {
        auto* set = new QBarSet(chart.seriesTitles.value(s));
        for (double v : chart.values[s]) {
            *set << v;
            top = std::max(top, v);
            bottom = std::min(bottom, v);
        }
        series->append(set);
    }
    c->addSeries(series);
    auto* x = new QBarCategoryAxis;
    x->append(chart.categories);
    x->setLabelsFont(reportFont({kChartLabelPoints, false}));
    c->addAxis(x, Qt::AlignBottom);
    // An axis can be attached once both it and the series belong to the chart, hence addSeries and
    // addAxis come first.
    series->attachAxis(x);
    auto* y = new QValueAxis;
    const ValueScale scale = valueScale(bottom, top);
    y->setRange(scale.low, scale.high);
    y->setTickCount(scale.ticks);
    y->setLabelFormat(QStringLiteral("%.0f"));
    y->setLabelsFont(reportFont({kChartLabelPoints, false}));
    c->addAxis(y, Qt::AlignLeft);
    series->attachAxis(y);
    c->legend()->setFont(reportFont({kChartLabelPoints, false}));
    c->legend()->setAlignment(Qt::AlignBottom);
    scene.addItem(c);
    // the chart fills the scene that is drawn into the section's rectangle of the page: a place on
    // the printed page, not a window's control
    c->setGeometry(QRectF(QPointF(0, 0), screen));
    scene.setSceneRect(QRectF(QPointF(0, 0), screen));
    scene.render(&painter, target, scene.sceneRect(), Qt::IgnoreAspectRatio);
}

}  // namespace kelvora::reports
