/*
 * Turns report values into printed text and fills them into layout templates. expandTemplate scans
 * a text once from left to right, picks the source of each placeholder by its first characters,
 * and sends parameters, company fields and row columns through reportValueText. Formulas are
 * inserted as the ready texts they are. Unknown names print as nothing instead of failing, so a
 * wrong name in a layout shows up as a gap on the page.
 */
#include "reports/reportdata.h"

#include "common/rules/legacy.h"

#include <QDateTime>

namespace kelvora::reports {

const db::ResultSet* ReportData::subreport(const QString& name) const {
    // Keys are stored in lower case by setSubreport, so the name is folded the same way. The
    // returned pointer refers into the map and must not outlive it.
    auto it = subreports.constFind(name.toLower());
    return it == subreports.constEnd() ? nullptr : &*it;
}

QString reportValueText(const QVariant& value, const QString& pattern) {
    if (!value.isValid() || value.isNull()) return QString();
    switch (value.typeId()) {
        case QMetaType::QDate:
            return pattern.isEmpty() ? legacy::dateText(value.toDate())
                                     : legacy::format(value.toDate(), pattern);
        case QMetaType::QDateTime:
            return pattern.isEmpty() ? legacy::dateText(value.toDateTime().date())
                                     : legacy::format(value.toDateTime(), pattern);
        // The pattern is not applied to Booleans.
        case QMetaType::Bool:
            return value.toBool() ? QStringLiteral("Igen") : QStringLiteral("Nem");
        case QMetaType::Double:
        case QMetaType::Float:
        case QMetaType::Int:
        case QMetaType::LongLong:
        case QMetaType::UInt:
        case QMetaType::ULongLong:
        case QMetaType::Short:
            return pattern.isEmpty() ? legacy::generalText(value.toDouble())
                                     : legacy::format(value.toDouble(), pattern);
        default:
            return pattern.isEmpty() ? value.toString() : legacy::format(value, pattern);
    }
}

QString expandTemplate(const QString& text, const ReportData& data, const db::ResultSet* rows, int row,
                       int page, int pages) {
    if (!text.contains(QLatin1Char('{'))) return text;
    QString out;
    out.reserve(text.size() + 32);
    int i = 0;
    while (i < text.size()) {
        const int open = text.indexOf(QLatin1Char('{'), i);
        if (open < 0) {
            out += QStringView(text).mid(i);
            break;
        }
        const int close = text.indexOf(QLatin1Char('}'), open);
        // A brace that is never closed is no placeholder: the rest of the text, from the last
        // finished position, is copied as it stands.
        if (close < 0) {
            out += QStringView(text).mid(i);
            break;
        }
        // The text before the brace goes out first, then the placeholder's value. "{#page} /
        // {#pages}" on page 2 of 5 becomes "2 / 5".
        out += QStringView(text).mid(i, open - i);
        const QString key = text.mid(open + 1, close - open - 1);
        if (key.startsWith(QLatin1Char('@'))) {
            out += data.formula(key.mid(1));
        } else if (key.startsWith(QLatin1Char('?'))) {
            out += reportValueText(data.parameters.value(key.mid(1).toInt()));
        } else if (key == QLatin1String("#page")) {
            out += QString::number(page);
        } else if (key == QLatin1String("#pages")) {
            out += QString::number(pages);
        } else if (key.startsWith(QLatin1String("CEG."), Qt::CaseInsensitive)) {
            // Company keys are held in upper case, so "{ceg.nev}" looks up "NEV". This test must
            // come before the column branch, which would take the name for a column of the row.
            out += reportValueText(data.company.value(key.mid(4).toUpper()));
        } else {
            const QString field = key.section(QLatin1Char('|'), 0, 0);
            // Everything after the first bar is the pattern, further bars included. Without a bar
            // it is empty and the value gets its default text.
            const QString pattern = key.section(QLatin1Char('|'), 1);
            // Page headers and other texts without a current row pass -1 or no rows, and their
            // column placeholders then vanish.
            if (rows && row >= 0 && row < rows->recordCount()) {
                const int col = rows->fieldIndex(field);
                if (col >= 0) out += reportValueText(rows->at(row, col), pattern);
            }
        }
        // Scanning goes on behind the closing brace in the template, not in the output, so braces
        // inside an inserted value are not expanded again.
        i = close + 1;
    }
    return out;
}

}  // namespace kelvora::reports
