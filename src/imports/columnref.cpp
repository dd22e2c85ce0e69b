#include "imports/columnref.h"

#include "common/rules/legacy.h"

#include <cmath>

namespace kelvora::imports {

double layoutNumber(const QString& text) {
    try {
        return legacy::val(text);
    } catch (const legacy::RuntimeError&) {
        return 0;  // a number beyond every range names no column
    }
}

int wholeLayoutNumber(const QString& text) {
    const double n = layoutNumber(text);
    const double v = n == std::floor(n) ? n : legacy::roundHalfEven(n);
    if (v > 1e9) return 1000000000;
    if (v < -1e9) return -1000000000;
    return static_cast<int>(v);
}

namespace {
// A list entry that names a column: digits with an optional sign, blanks around allowed.
std::optional<int> wholeEntry(const QString& entry) {
    const QString t = entry.trimmed();
    if (t.isEmpty()) return std::nullopt;
    bool ok = false;
    const double d = t.toDouble(&ok);
    if (!ok || std::isnan(d) || std::fabs(d) > 1e9) return std::nullopt;
    return static_cast<int>(legacy::roundHalfEven(d));
}
}  // namespace

ColumnRef ColumnRef::parse(const QString& text, QChar separator) {
    ColumnRef r;
    r.present = true;
    r.text = text;
    // An empty text is an empty list (no entries at all), as the layouts have always read it.
    if (!text.isEmpty()) r.entries = text.split(separator);
    r.number = layoutNumber(text);
    std::vector<int> cols;
    for (const QString& e : r.entries) {
        const auto n = wholeEntry(e);
        if (!n) {
            r.columns_.reset();
            return r;
        }
        cols.push_back(*n);
    }
    r.columns_ = std::move(cols);
    return r;
}

std::optional<ColumnRef::Span> ColumnRef::span() const {
    if (entries.size() < 2) return std::nullopt;
    const int start = wholeLayoutNumber(entries.at(0));
    const int length = wholeLayoutNumber(entries.at(1));
    if (start <= 0 || length < 0) return std::nullopt;
    return Span{start, length};
}

std::optional<ColumnRef::Span> ColumnRef::substring() const {
    const int r = text.indexOf(QLatin1Char('R'));
    if (r < 0) return std::nullopt;
    const QStringList parts = text.mid(r + 1).split(QLatin1Char(','));
    Span s;
    s.start = wholeLayoutNumber(parts.value(0));
    s.length = wholeLayoutNumber(parts.value(1));
    return s;
}

}  // namespace kelvora::imports
