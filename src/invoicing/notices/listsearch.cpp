/*
 * Finds a row by the start of its text, in a sorted or an unsorted column.
 */
#include "invoicing/notices/listsearch.h"

namespace kelvora::invoicing::notices {

int sortedPrefixSearch(const QStringList& cells, int current, const QString& text, bool foldCase) {
    QString s = text.trimmed();
    if (cells.isEmpty() || s.isEmpty()) return -1;
    if (foldCase) s = s.toUpper();
    const auto prefix = [&](int r) {
        const QString p = cells.at(r).trimmed().left(s.size());
        return foldCase ? p.toUpper() : p;
    };
    int r = qBound(0, current, int(cells.size()) - 1);
    // For cells 12, 34, 56 and text 40 from row 0, the loop stops at 56 and the step back gives
    // row 1, the 34.
    if (QString::compare(prefix(r), s) > 0) r = 0;
    while (QString::compare(prefix(r), s) < 0 && r < cells.size() - 1) ++r;
    if (r > 0 && QString::compare(prefix(r), s) > 0) --r;
    return r;
}

int cyclicPrefixSearch(const QStringList& cells, int current, const QString& text, bool next) {
    const QString s = text.trimmed();
    const int n = int(cells.size());
    if (n == 0 || s.isEmpty()) return -1;
    int r = qBound(0, current, n - 1);
    if (next) r = (r + 1) % n;
    // Tests n rows at most, wrapping at the end; with next the current row comes last, so a sole
    // match is found again.
    for (int i = 0; i < n; ++i, r = (r + 1) % n)
        if (cells.at(r).trimmed().left(s.size()).compare(s, Qt::CaseInsensitive) == 0) return r;
    return -1;
}

}  // namespace kelvora::invoicing::notices
